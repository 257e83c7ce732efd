// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMouseEvent>
#include <QTemporaryDir>
#include <fstream>

#include "platform/fake/memory_settings.h"
#include "platform/fake/recording_text_to_speech.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/linux/os/desktop_entry_menu.h"
#include "reader/compact_reader.h"
#include "tests/wayland/own_windows/own_windows_fixture.h"

namespace orvoca::test {
namespace {

constexpr int kScreenWidth = 1280;  // the harness's output
constexpr const char* kTitle = "语音朗读 - 朗读.txt";

// Counts the events of a type that reach a widget or its children.
class EventCounter final : public QObject {
public:
    // A filter on the application sees the events of every object in the process, so presses on
    // the reader's child widgets are caught without a filter on each.
    EventCounter(QWidget& watched, QEvent::Type type) : watched_(watched), type_(type) {
        QApplication::instance()->installEventFilter(this);
    }
    ~EventCounter() override { QApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    // Counts deliveries, not clicks: a press that a child ignores goes on to its parent and is
    // counted again. Callers should therefore test for more than zero, not for an exact number.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == type_ && widget != nullptr &&
            (widget == &watched_ || watched_.isAncestorOf(widget)))
            ++count;
        // False lets the event go on to its receiver, so counting changes nothing for the widget.
        return false;
    }

private:
    QWidget& watched_;
    QEvent::Type type_;
};

class CompactReaderOnWayland : public OwnWindowsFixture {
protected:
    // The voice factory captures this fixture, so a reader must not outlive it. Each call makes a
    // new voice, and all of them write to the one shared journal.
    ReaderServices services() {
        return {settings, dialogs, menu, [this]() -> std::unique_ptr<TextToSpeechVoice> {
                    return std::make_unique<RecordingTextToSpeech>(
                        journal, std::vector<std::string>{std::string(kMandarinVoiceName)});
                }};
    }
    std::filesystem::path textFile() const {
        const auto file = std::filesystem::path(files.path().toStdString()) / "朗读.txt";
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the path is returned.
        std::ofstream(file) << "text to read";
        return file;
    }

    QTemporaryDir files;
    QTemporaryDir applications;
    MemorySettings settings;
    ScriptedDialogs dialogs;
    // Built from the path of applications, which must therefore stay declared above it.
    DesktopEntryMenu menu{"/opt/orvoca/voicecontrol", applications.path().toStdString()};
    std::shared_ptr<RecordingTextToSpeech::Journal> journal =
        std::make_shared<RecordingTextToSpeech::Journal>();
};

TEST_F(CompactReaderOnWayland, ShowsAsTheActiveWindowThroughXWaylandWhereTheSessionHasIt) {
    EXPECT_EQ(QGuiApplication::platformName().toStdString(), withXWayland() ? "xcb" : "wayland");
    CompactReader reader(services(), textFile());
    reader.show();
    EXPECT_TRUE(processEventsUntil([&] { return automation.winGetActiveTitle() == kTitle; }))
        << "active: " << automation.winGetActiveTitle();
}

TEST_F(CompactReaderOnWayland, StaysAtTheTopRightAboveAMaximizedWindow) {
    if (!withXWayland())
        GTEST_SKIP() << "a Wayland window can neither place itself nor stay above the others";
    CompactReader reader(services(), textFile());
    reader.show();
    ASSERT_TRUE(processEventsUntil([&] { return automation.winGetActiveTitle() == kTitle; }));
    // Where the window manager put it, as the X server tells Qt.
    EXPECT_EQ(reader.frameGeometry().topLeft(), QPoint(kScreenWidth - reader.width(), 0));

    // The condition is never true, so this runs the reader's events for the whole 300 ms.
    processEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    automation.winMaximize(kClientTitle);
    ASSERT_TRUE(
        client->waitFor([&] { return client->state() == "maximized" && client->active(); }));
    ASSERT_EQ(automation.winGetActiveTitle(), kClientTitle);
    // Clicks counted from the maximized window, at the screen's corner: one beside the reader
    // reaches that window; one on the reader's text reaches the reader above it.
    automation.leftClick(100, 100);
    ASSERT_TRUE(client->waitFor([&] { return client->clicks().size() == 1; }));
    // Made after the first click, so only the second can count. Declared after the reader, it is
    // destroyed first, before its reference to the reader could dangle.
    EventCounter presses(reader, QEvent::MouseButtonPress);
    // With the reader's corner at (1000, 0) this is (1141, 44), the same point on the screen and
    // in the maximized window.
    const QPoint onReader = reader.frameGeometry().topLeft() + QPoint(141, 44);
    automation.leftClick(onReader.x(), onReader.y());
    // The reader lives in this process and gets the press only while Qt's events run, so waiting
    // on the client alone would not do.
    EXPECT_TRUE(processEventsUntil([&] { return presses.count > 0; }));
    // Here running out of time is the pass: the client keeps its one earlier click for half a
    // second. That click also means back() has an element to print.
    EXPECT_FALSE(client->waitFor([&] { return client->clicks().size() > 1; },
                                 std::chrono::milliseconds(500)))
        << "the maximized window got it at " << client->clicks().back().x << ", "
        << client->clicks().back().y;
}

}  // namespace
}  // namespace orvoca::test
