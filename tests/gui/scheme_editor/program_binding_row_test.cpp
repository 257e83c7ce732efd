// SPDX-License-Identifier: GPL-3.0-or-later
// The scheme editor's 适用程序 row over the real bindings file: typed classes are written when
// the field is left, a class chosen with the window-information tool joins them, and the core
// follows the binding once that program's window is active.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "editor/program_binding_row.h"
#include "editor/scheme_editor_window.h"
#include "platform/widget_names.h"
#include "schemes/program_bindings.h"
#include "tests/gui/support/recording_editor_aids.h"
#include "tests/gui/support/widget_lookup.h"
#include "tests/gui/support/window_harness.h"

namespace ui = orvoca::widget_names::scheme_editor;

namespace orvoca::test {
namespace {

using Bindings = std::vector<ProgramBinding>;
using Texts = std::vector<std::string>;

class ProgramBindingRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.createScheme("0", "终端", {{"复制", "key_^+c"}});
        h.createScheme("0", "网页", {{"后退", "key_!{LEFT}"}});
        ASSERT_TRUE(writeProgramBindings(h.store.paths(), "0", {{"firefox", "网页"}}));
        h.loadChinese("终端");
    }
    std::unique_ptr<SchemeEditorWindow> open(const std::string& name = "终端") {
        auto window = std::make_unique<SchemeEditorWindow>(
            SchemeEditorServices{h.store, h.dispatcher, h.dialogs, aids, [] {}},
            EditedScheme{"0", name, "编辑方案"}, &h.window);
        window->show();
        return window;
    }
    static QLineEdit* classes(const QWidget& w) { return child<QLineEdit>(w, "适用程序"); }
    // Types into the field and leaves it, as the user does.
    static void type(const QWidget& w, const std::string& text) {
        classes(w)->setText(QString::fromStdString(text));
        emit classes(w)->editingFinished();
    }
    Bindings stored() const { return readProgramBindings(h.store.paths(), "0"); }

    WindowHarness h;
    RecordingEditorAids aids;
};

TEST(ProgramClassesField, CommasOfEitherWidthSeparateAndBlanksAroundGo) {
    EXPECT_EQ(classesOfFieldText(" XTerm ,kitty，Gnome-terminal,, "),
              (Texts{"XTerm", "kitty", "Gnome-terminal"}));
    EXPECT_EQ(classesOfFieldText("org.wezfurlong.wezterm"), (Texts{"org.wezfurlong.wezterm"}));
    EXPECT_TRUE(classesOfFieldText(" , ").empty());
}

TEST_F(ProgramBindingRowTest, TypedClassesAreWrittenAndAClassOfAnotherSchemeMovesHere) {
    auto w = open();
    EXPECT_EQ(classes(*w)->text().toStdString(), "");
    type(*w, "XTerm， kitty, Firefox");
    EXPECT_EQ(stored(), (Bindings{{"XTerm", "终端"}, {"kitty", "终端"}, {"Firefox", "终端"}}));
    EXPECT_EQ(classes(*w)->text().toStdString(), "XTerm, kitty, Firefox");

    auto other = open("网页");
    EXPECT_EQ(classes(*other)->text().toStdString(), "") << "its class went to 终端";
    type(*w, "kitty");
    EXPECT_EQ(stored(), (Bindings{{"kitty", "终端"}}));
    EXPECT_TRUE(h.dialogs.messages().empty());
}

TEST_F(ProgramBindingRowTest, TheChosenWindowsClassJoinsAndTheCoreFollowsIt) {
    auto w = open();
    type(*w, "XTerm");
    aids.chosenClass = "Gnome-terminal";
    press(*w, ui::kPickWindow);
    EXPECT_EQ(aids.calls, (Texts{"chooseWindowClass"}));
    ASSERT_FALSE(aids.hidden.empty());
    EXPECT_EQ(aids.hidden.front(), w.get()) << "the editor and its openers make way";
    EXPECT_EQ(classes(*w)->text().toStdString(), "XTerm, Gnome-terminal");
    EXPECT_EQ(stored(),
              (Bindings{{"firefox", "网页"}, {"XTerm", "终端"}, {"Gnome-terminal", "终端"}}));

    aids.chosenClass.reset();  // cancelled in the tool
    press(*w, ui::kPickWindow);
    EXPECT_EQ(stored().size(), 3u);

    // With another scheme loaded, the program's window becomes active: its scheme joins in.
    w.reset();
    h.loadChinese("网页");
    h.activeWindow.activate("gnome-terminal");
    EXPECT_EQ(h.control.programSchemeName(), "终端");
}

TEST_F(ProgramBindingRowTest, WithoutAnOpenSchemeTheRowIsOff) {
    h.store.closeScheme();
    auto w = open();
    EXPECT_FALSE(classes(*w)->isEnabled());
    EXPECT_FALSE(child<QWidget>(*w, ui::kPickWindow)->isEnabled());
}

}  // namespace
}  // namespace orvoca::test
