// SPDX-License-Identifier: GPL-3.0-or-later
// Two figures of the desktop-following parts, through the real core on a real X server:
// - the mouse grid: from the phrase 鼠标网格 reaching the core to the grid's window painted,
//   against a plain window of the same size from show() to painted (the baseline);
// - schemes that follow the program: from asking the window manager to activate a window to the
//   recognizer being handed the phrase list of that window's scheme, against the window
//   manager's own activation as a bare Xlib client sees it (the baseline).
// Each is repeated; medians and 95th percentiles in milliseconds.

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/median_p95.h"
#include "core/core_assembly.h"
#include "platform/fake/fake_recognizer.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/memory_settings.h"
#include "platform/fake/queued_step_scheduler.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/linux/x11/x11_active_window_watch.h"
#include "schemes/program_bindings.h"
#include "windows/mouse_grid_window.h"

// Xlib last: its macros (None, Bool, Status) break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace orvoca;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 40;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

using orvoca::bench::MedianAndP95;
using orvoca::bench::medianAndP95;

void report(const char* what, const MedianAndP95& f, const MedianAndP95& baseline) {
    std::printf("%-58s median %7.2f ms  p95 %7.2f ms  median/baseline %.2f\n", what, f.median,
                f.p95, baseline.median > 0 ? f.median / baseline.median : 0.0);
}

class NullView final : public VoiceControlView {
public:
    void showLanguage(RecognitionLanguage) override {}
    void showOperatingMode(OperatingMode) override {}
    void showControlState(const std::string&) override {}
    void showRecognitionState(const std::string&) override {}
    void showSchemeName(const std::string&) override {}
    void setBlinkTimerPeriod(int) override {}
    void showTrayIcon(TrayIconImage) override {}
    void showMessage(const std::string&, const std::string&) override {}
    void openEngineDownloadWindow() override {}
};

class NoBuiltIns final : public BuiltInRunner {
public:
    void runBuiltIn(const std::string&) override {}
};

// Counts the paints of a window.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

bool processUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

// The time from `start` until the counted window has painted (its paint is flushed to the server in
// the same turn of the event loop).
double untilPainted(PaintCounter& counter, const std::function<void()>& start) {
    const int before = counter.paints;
    const auto t0 = Clock::now();
    start();
    processUntil([&] { return counter.paints > before; });
    return ms(Clock::now() - t0);
}

// A plain managed top-level window of that class, mapped and waited for.
Window makeClassWindow(Display* d, const char* windowClass) {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 100, 100, 300, 200, 0, 0,
                                         WhitePixel(d, DefaultScreen(d)));
    XClassHint hint{const_cast<char*>(windowClass), const_cast<char*>(windowClass)};
    XSetClassHint(d, w, &hint);
    XSelectInput(d, w, StructureNotifyMask);
    XMapWindow(d, w);
    for (XEvent e;;) {
        XNextEvent(d, &e);
        if (e.type == MapNotify && e.xmap.window == w) break;
    }
    return w;
}

void requestActivation(Display* d, Window w) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(d);
}

Window activeWindow(Display* d) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    Window w = None;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), 0,
                           1, False, XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        data != nullptr && items == 1)
        w = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr) XFree(data);
    return w;
}

// The window manager's activation as a bare client sees it: from the request to the root's
// property naming the window, read on the property change event.
double wmActivation(Display* d, Window w) {
    XSelectInput(d, DefaultRootWindow(d), PropertyChangeMask);
    const auto t0 = Clock::now();
    requestActivation(d, w);
    while (activeWindow(d) != w) {
        XEvent e;
        XNextEvent(d, &e);
    }
    return ms(Clock::now() - t0);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    const auto folder = std::filesystem::temp_directory_path() /
                        ("orvoca-desktop-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "fangan" / "0");

    MemoryClipboard clipboard;
    RecordingDesktopShell shell;
    RecordingHyperlink hyperlink;
    MemorySettings settings;
    QueuedStepScheduler steps;
    ScriptedDialogs dialogs;
    CoreAssembly parts(folder, {clipboard, shell, hyperlink, settings, steps, dialogs},
                       [](const AutomationBinding&) { return std::make_unique<NoBuiltIns>(); });
    NullView view;
    FakeRecognizer recognizer;
    VoiceControl core(parts.services(recognizer, view));
    NoPointerInput pointer;
    MouseGridWindow gridWindow;
    MouseGrid grid(gridWindow, pointer);
    core.attachMouseGrid(&grid);

    for (const char* name : {"办公", "终端"}) {
        parts.store.createScheme("0", name);
        SchemeStore writer(parts.paths);
        writer.openScheme(parts.paths.schemeFile("0", name));
        for (int i = 0; i < 30; ++i)
            writer.appendEntry(std::string(name) + std::to_string(i), "key_^c");
    }
    writeProgramBindings(parts.paths, "0", {{"BenchTerminal", "终端"}});
    parts.store.openScheme(parts.paths.schemeFile("0", "办公"));
    core.setCurrentSchemeName("办公");
    core.startControl();

    // The grid.
    PaintCounter gridPaints, plainPaints;
    gridWindow.installEventFilter(&gridPaints);
    QWidget plain(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    plain.setGeometry(gridWindow.screenArea().x, gridWindow.screenArea().y,
                      gridWindow.screenArea().width, gridWindow.screenArea().height);
    plain.installEventFilter(&plainPaints);
    std::vector<double> gridTimes, plainTimes;
    for (int i = 0; i < kRounds; ++i) {
        gridTimes.push_back(untilPainted(gridPaints, [&] { recognizer.deliver("鼠标网格"); }));
        recognizer.deliver("取消");
        processUntil([&] { return !gridWindow.isVisible(); });
        plainTimes.push_back(untilPainted(plainPaints, [&] { plain.show(); }));
        plain.hide();
        QCoreApplication::processEvents();
    }

    // The program's scheme.
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 1;
    const auto watch = connectX11ActiveWindowWatch();
    if (!watch) return 1;
    watch->setChangeHandler([&](const std::string& c) { core.followActiveWindow(c); });
    const Window terminal = makeClassWindow(d, "BenchTerminal");
    const Window other = makeClassWindow(d, "BenchOther");
    std::vector<double> switchTimes, wmTimes;
    bool allFollowed = true;
    for (int i = 0; i < kRounds; ++i) {
        const Window target = i % 2 == 0 ? terminal : other;
        const std::string wanted = i % 2 == 0 ? "终端" : "";
        const std::size_t lists = recognizer.phraseLists.size();
        const auto t0 = Clock::now();
        requestActivation(d, target);
        allFollowed &= processUntil([&] {
            return recognizer.phraseLists.size() > lists && core.programSchemeName() == wanted;
        });
        switchTimes.push_back(ms(Clock::now() - t0));
    }
    // The same activations without the program, for the window manager's share.
    watch->setChangeHandler(nullptr);
    for (int i = 0; i < kRounds; ++i) wmTimes.push_back(wmActivation(d, i % 2 ? terminal : other));
    XCloseDisplay(d);

    std::printf("%d rounds each, on a private X server with openbox\n", kRounds);
    const MedianAndP95 plainFigures = medianAndP95(plainTimes);
    report("plain full-screen window: show() to painted (baseline)", plainFigures, plainFigures);
    report("mouse grid: phrase to grid painted", medianAndP95(gridTimes), plainFigures);
    const MedianAndP95 wmFigures = medianAndP95(wmTimes);
    report("window manager: activation request to property (baseline)", wmFigures, wmFigures);
    report("program scheme: activation request to new phrase list", medianAndP95(switchTimes),
           wmFigures);
    core.stopControl();
    std::filesystem::remove_all(folder);
    return allFollowed ? 0 : 1;
}
