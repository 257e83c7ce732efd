// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/program_binding_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "editor/editor_widgets.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/widget_names.h"
#include "schemes/program_bindings.h"

namespace ui = orvoca::widget_names::scheme_editor;

namespace orvoca {
namespace {

// Binds window classes to the edited scheme through one line of text. On the way out the text is
// split into a list, compared with the bindings just read from the file, checked class by class
// and written; on the way in the list is joined again. Typing and picking a window both end in
// save(), so there is one path to the file. The bindings are read anew for each load and save, and
// the row keeps no copy.
constexpr const char* kSeparator = ", ";
constexpr const char* kNotWritten = "适用程序无法保存：绑定文件无法写入。";
constexpr const char* kBadClass = "窗口类名不能含制表符，首尾的空格会被去掉。";

std::string joined(const std::vector<std::string>& classes) {
    std::string text;
    for (const std::string& c : classes) text += (text.empty() ? "" : kSeparator) + c;
    return text;
}

// Strips only the space character, so a tab stays in the class for save() to check. For " ab "
// first is 1 and the last non-space is 2, which gives a length of 2.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Full-width commas become plain ones first, so one split serves both; the 3 is that comma's
// length in UTF-8 bytes. "A， B,,C" gives A, B and C: empty pieces are dropped, order and
// duplicates are kept.
std::vector<std::string> classesOfFieldText(const std::string& text) {
    std::string commas = text;
    for (std::size_t at; (at = commas.find("，")) != std::string::npos;) commas.replace(at, 3, ",");
    std::vector<std::string> classes;
    std::size_t start = 0;
    // The <= lets the piece after the last comma through, even an empty one; end is then size()
    // and start moves past it, which ends the loop.
    while (start <= commas.size()) {
        const auto end = std::min(commas.find(',', start), commas.size());
        if (auto c = trimmed(commas.substr(start, end - start)); !c.empty())
            classes.push_back(std::move(c));
        start = end + 1;
    }
    return classes;
}

ProgramBindingRow::ProgramBindingRow(const SchemeEditorServices& services,
                                     const EditedScheme& scheme, QWidget* window)
    : QWidget(window), services_(services), scheme_(scheme), window_(window) {
    auto* label = addLabel(this, ui::kProgramsLabel, "适用程序");
    field_ = addField(this, "适用程序");
    field_->setPlaceholderText(
        QStringLiteral("窗口类名，多个用逗号隔开，如 Gnome-terminal, XTerm"));
    button_ = addButton(this, ui::kPickWindow, "选取窗口");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addWidget(field_, 1);
    row->addWidget(button_);
    // Without an open scheme there is nothing to bind.
    const bool open = services_.store.isOpen();
    field_->setEnabled(open);
    button_->setEnabled(open);
    connect(field_, &QLineEdit::editingFinished, this, &ProgramBindingRow::save);
    connect(button_, &QPushButton::clicked, this, &ProgramBindingRow::takeFromWindow);
    if (open) load();
}

void ProgramBindingRow::load() {
    const auto bindings = readProgramBindings(services_.store.paths(), scheme_.languageCode);
    field_->setText(q(joined(classesBoundTo(bindings, scheme_.name))));
}

void ProgramBindingRow::save() {
    const auto& paths = services_.store.paths();
    const auto bindings = readProgramBindings(paths, scheme_.languageCode);
    const auto classes = classesOfFieldText(fieldText(field_));
    // Order counts in this comparison. It keeps a mere loss of focus, which also emits
    // editingFinished, from rewriting the file.
    if (classes == classesBoundTo(bindings, scheme_.name)) return;
    // One refused class stops the save before anything is written, and the text stays in the field
    // to be corrected.
    for (const std::string& c : classes) {
        if (!isWindowClass(c)) {
            services_.dialogs.message(kBadClass, "");
            return;
        }
    }
    if (!writeProgramBindings(paths, scheme_.languageCode,
                              rebind(bindings, scheme_.name, classes))) {
        services_.dialogs.message(kNotWritten, "", MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // A class that another scheme had is now this one's alone: the field shows the file.
    load();
}

void ProgramBindingRow::takeFromWindow() {
    const auto chosen = services_.aids.chooseWindowClass(windowAndOpeners(window_));
    if (!chosen || chosen->empty()) return;
    auto classes = classesOfFieldText(fieldText(field_));
    if (std::find(classes.begin(), classes.end(), *chosen) == classes.end())
        classes.push_back(*chosen);
    // setText does not emit editingFinished, so save() has to be called here.
    field_->setText(q(joined(classes)));
    save();
}

}  // namespace orvoca
