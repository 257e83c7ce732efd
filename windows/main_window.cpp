// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <vector>

#include "editor/scheme_editor_window.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/program_folder.h"
#include "platform/user_data_folder.h"
#include "platform/widget_names.h"
#include "windows/autostart_entry.h"
#include "windows/dictation_notice.h"
#include "windows/engine_download_window.h"
#include "windows/help_page_window.h"
#include "windows/png_picture.h"
#include "windows/recognition_history_window.h"
#include "windows/scheme_loader_dialog.h"
#include "windows/setup_wizard.h"
#include "windows/startup.h"
#include "windows/user_management.h"

namespace ui = orvoca::widget_names::main_window;

// Builds the main window and joins it to the voice control core in both directions. Radio buttons,
// menu entries and tray entries call into services_.voiceControl, and the show functions, which
// the core calls through its view, write the state back into the widgets. The constructor makes
// the services first and builds the widgets after them, so the maps and pointers the show
// functions rely on are filled only once the build functions have run. Requests to leave the
// program go out as exitRequested, while closing a visible window only puts it away.
static void initWindowIcons() {
    static bool done = false;
    if (done) return;
    // The macro declares a function of the global namespace and cannot be used inside another one,
    // which is why this function stands before namespace orvoca.
    Q_INIT_RESOURCE(window_icons);
    done = true;
}

namespace orvoca {
namespace {

// The base name leads to two resources: "tray_normal" asks for ":/windows/tray_normal_16.png" and
// ":/windows/tray_normal_32.png". The resources have to be registered by then, so the constructor
// calls initWindowIcons() first.
QIcon trayPicture(const char* base) {
    QIcon icon;
    for (int size : {16, 32})
        addPngPicture(icon, QStringLiteral(":/windows/%1_%2.png").arg(base).arg(size));
    return icon;
}

// Object name and caption are separate because they can differ: the button named "命令模式" is
// captioned "语音控制".
QRadioButton* addRadio(QWidget* parent, const QString& objectName, const QString& caption) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(objectName);
    return button;
}

// The stretch is the field's share of the bar's spare width, relative to the other fields that are
// visible.
QLabel* addField(QStatusBar* bar, const QString& objectName, const QString& text,
                 const QString& tooltip, int stretch) {
    auto* field = new QLabel(text, bar);
    field->setObjectName(objectName);
    field->setToolTip(tooltip);
    bar->addWidget(field, stretch);
    return field;
}

}  // namespace

// services_ is the first data member, so makeServices runs while the button maps, the labels and
// the tray icon do not exist yet. The maker may hand the view reference on, but a call through it
// at this point would reach members that are not constructed.
MainWindow::MainWindow(const ServicesMaker& makeServices) : services_(makeServices(*this)) {
    initWindowIcons();
    // Each picture the core can ask for needs an entry here, as showTrayIcon() looks it up with
    // at(), which throws for a missing key.
    trayImages_ = {{TrayIconImage::Normal, trayPicture("tray_normal")},
                   {TrayIconImage::Active1, trayPicture("tray_active1")},
                   {TrayIconImage::Active2, trayPicture("tray_active2")}};
    setWindowIcon(trayImages_[TrayIconImage::Normal]);
    blinkTimer_ = new QTimer(this);
    blinkTimer_->setObjectName(QStringLiteral("时钟1"));
    // The timer is connected but not started: ticks begin with the first positive period given to
    // setBlinkTimerPeriod().
    connect(blinkTimer_, &QTimer::timeout, this, [this] { services_.voiceControl.blinkTick(); });
    buildCentralWidget();
    buildStatusBar();
    buildMainMenu();
    buildTrayMenu();
    connect(&tray_, &QSystemTrayIcon::activated, this, &MainWindow::trayActivated);
    // The recognizer's own troubles (no microphone, a vanished device) reach the user here.
    services_.recognizer.setProblemHandler(
        [this](const std::string& message) { showMessage(message, ""); });
    // After the first message the user still sees why nothing is heard.
    services_.recognizer.setMicrophoneHandler([this] { showMicrophoneState(); });
    // Fetches the state once by hand, for the handler above reports only from now on. It writes to
    // microphoneField_ and so has to come after buildStatusBar().
    showMicrophoneState();
}

// Both handlers hold this window's address. They are taken off before the members go, or a later
// report of the recognizer would call into a destroyed window.
MainWindow::~MainWindow() {
    services_.recognizer.setProblemHandler(nullptr);
    services_.recognizer.setMicrophoneHandler(nullptr);
}

void MainWindow::buildCentralWidget() {
    auto* central = new QWidget(this);
    auto* banner = new QLabel(QStringLiteral("Orvoca 语音控制"), central);
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral(
        "font-size: 22px; font-weight: bold; color: white;"
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #2c5fb3, stop:1 #1e9646);"));
    banner->setMinimumHeight(120);

    // Radio buttons with the same parent exclude one another by default, and all five here are
    // children of central. Without the two groups, choosing a language would clear the operating
    // mode.
    auto* languages = new QButtonGroup(central);
    auto* chinese = addRadio(central, QStringLiteral("中文"), QStringLiteral("中文"));
    auto* english = addRadio(central, QStringLiteral("英文"), QStringLiteral("英文"));
    languages->addButton(chinese);
    languages->addButton(english);
    languageButtons_ = {{RecognitionLanguage::Chinese, chinese},
                        {RecognitionLanguage::English, english}};
    // The connection is to clicked, which setChecked() does not emit. So showLanguage() can check
    // a button on the core's behalf without the choice being sent back to the core.
    for (auto [language, button] : languageButtons_) {
        // The init-capture copies the key into the closure, which lives as long as the connection
        // and thus far longer than the loop variable.
        connect(button, &QRadioButton::clicked, this, [this, language = language] {
            services_.voiceControl.setRecognitionLanguage(language);
        });
    }

    auto* modes = new QButtonGroup(central);
    auto* modeHeading = new QLabel(QStringLiteral("操作模式"), central);
    modeHeading->setObjectName(q(ui::kModeHeading));
    auto* command = addRadio(central, QStringLiteral("命令模式"), QStringLiteral("语音控制"));
    auto* text = addRadio(central, QStringLiteral("文本模式"), QStringLiteral("语音打字"));
    text->setToolTip(QString::fromUtf8(kChineseDictationNotice));
    auto* mixed = addRadio(central, QStringLiteral("混合模式"), QStringLiteral("混合模式"));
    for (auto* b : {command, text, mixed}) modes->addButton(b);
    modeButtons_ = {{OperatingMode::CommandMode, command},
                    {OperatingMode::TextMode, text},
                    {OperatingMode::MixedMode, mixed}};
    // Follows the same pattern as the languages: a click tells the core, showOperatingMode() only
    // moves the mark.
    for (auto [mode, button] : modeButtons_) {
        connect(button, &QRadioButton::clicked, this,
                [this, mode = mode] { services_.voiceControl.setOperatingMode(mode); });
    }

    auto* strip = new QHBoxLayout;
    auto* languageColumn = new QVBoxLayout;
    languageColumn->addWidget(chinese);
    languageColumn->addWidget(english);
    strip->addLayout(languageColumn);
    strip->addStretch();
    auto* modeColumn = new QGridLayout;
    // The heading spans the three columns that the mode buttons fill in the row below.
    modeColumn->addWidget(modeHeading, 0, 0, 1, 3);
    modeColumn->addWidget(command, 1, 0);
    modeColumn->addWidget(text, 1, 1);
    modeColumn->addWidget(mixed, 1, 2);
    strip->addLayout(modeColumn);

    auto* layout = new QVBoxLayout(central);
    // The banner alone has a stretch, so it takes the extra height when the window grows and the
    // strip of buttons keeps its own.
    layout->addWidget(banner, 1);
    layout->addLayout(strip);
    // The window takes ownership of central, and with it of the widgets and button groups made as
    // its children.
    setCentralWidget(central);
}

void MainWindow::buildStatusBar() {
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("状态条"));
    bar->setSizeGripEnabled(false);
    // The stretches add up to 9 while the microphone field is hidden and to 11 once it shows, so
    // the other fields give up some width then.
    addField(bar, QStringLiteral("状态条字段0"), QStringLiteral("Orvoca 开发组"),
             QStringLiteral("本软件由 Orvoca 开发组制作"), 2);
    addField(bar, QStringLiteral("状态条字段1"), QStringLiteral("联系：orvoca@example.org"),
             QStringLiteral("联系我们：orvoca@example.org"), 3);
    // From here on the labels are kept in members, since the show functions replace their texts;
    // the first two fields never change.
    controlStateField_ = addField(bar, QStringLiteral("状态条字段2"), QStringLiteral("未开始"),
                                  QStringLiteral("当前控制状态"), 1);
    recognitionStateField_ = addField(bar, QStringLiteral("状态条字段3"), QStringLiteral("空闲中"),
                                      QStringLiteral("当前识别状态"), 1);
    schemeField_ = addField(bar, QStringLiteral("状态条字段4"), QStringLiteral("方案:无"),
                            QStringLiteral("当前加载方案"), 2);
    microphoneField_ =
        addField(bar, QStringLiteral("状态条字段5"), QString(), QStringLiteral("麦克风"), 2);
    // Hidden until showMicrophoneState() finds a text for it, so that no empty field takes up room
    // in the bar.
    microphoneField_->hide();
    setStatusBar(bar);
}

// Turns a core method without arguments into an action that the main menu and the tray menu can
// both connect. The result refers to the core and does not keep it alive, so it must not be called
// once the core is gone.
std::function<void()> MainWindow::onControl(void (VoiceControl::*action)()) {
    // The core is captured by reference, not through `this`: g++ 12 with -fsanitize=vptr
    // miscompiles a member-pointer call on a member reached through a lambda's captured `this`.
    return [&control = services_.voiceControl, action] { (control.*action)(); };
}

// Builds one menu from its entries in order. The visible text is also the object name and the key
// in mainEntries_, so a text must be unique among the entries of all main menus, or the later
// action would replace the earlier one in the map.
QMenu* MainWindow::addMainMenu(const char* title, const std::vector<MenuEntry>& entries) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(title));
    menu->setObjectName(QString::fromUtf8(title));
    for (const auto& entry : entries) {
        // A separator has no action and gets no key in mainEntries_.
        if (entry.text == nullptr) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(entry.text));
        action->setObjectName(QString::fromUtf8(entry.text));
        // Passing this as the context ends the connection when the window is destroyed, so the
        // captured pointers cannot be used after that.
        connect(action, &QAction::triggered, this, entry.action);
        mainEntries_[action->text()] = action;
    }
    return menu;
}

// Entries that are plain core commands go through onControl(); those that open a window or need
// other services use a lambda on this window. The texts of the entries that need an engine are
// repeated in disableEngineMenuEntries() and have to be changed in both places.
void MainWindow::buildMainMenu() {
    addMainMenu("方案设置", {{"加载方案", [this] { openSchemeLoader(); }},
                             {"编辑方案", [this] { openSchemeEditor(); }},
                             {"卸载方案", onControl(&VoiceControl::unloadScheme)}});
    addMainMenu("语音控制", {{"开始控制", onControl(&VoiceControl::startControl)},
                             {"暂停控制", onControl(&VoiceControl::pauseControl)},
                             {"继续控制", onControl(&VoiceControl::resumeControl)},
                             {"停止控制", onControl(&VoiceControl::stopControl)},
                             {nullptr, {}},
                             {"识别记录", [this] {
                                  RecognitionHistoryWindow window(services_.voiceControl.history(),
                                                                  this);
                                  // exec() returns only when the window is closed, so it can live
                                  // on the stack of the action.
                                  window.exec();
                              }}});
    // The menu is kept because the autostart entry is appended to it afterwards. That entry does
    // not pass through addMainMenu() and therefore has no key in mainEntries_.
    QMenu* extras =
        addMainMenu("附加功能", {{"用户管理", [this] { manageUsers(services_); }},
                                 {"语音训练", onControl(&VoiceControl::voiceTraining)},
                                 {nullptr, {}},
                                 {"数据备份", [this] { dataBackup(); }},
                                 {nullptr, {}},
                                 {"语音朗读", [this] { services_.openReaderWindow(*this); }}});
    addAutostartEntry(*extras, services_.autostart, services_.dialogs);
    addMainMenu("系统帮助", {{"使用向导",
                              [this] {
                                  // runSetupWizard() blocks until the wizard is closed, so the
                                  // main window stays hidden for exactly that time and then comes
                                  // back in front.
                                  hide();
                                  runSetupWizard();
                                  restoreWindow();
                              }},
                             {nullptr, {}},
                             {"使用说明", [this] { openHelpPage(); }},
                             {"升级检测", [this] { checkForUpdate(updateServices()); }},
                             {"引擎下载", [this] { openEngineDownloadWindow(); }},
                             {nullptr, {}},
                             {"官方网站", [this] {
                                  openOfficialSite(services_.settings, services_.hyperlink,
                                                   services_.dialogs);
                              }}});
    addMainMenu("退出系统",
                {{"隐藏窗口", [this] { putAway(); }}, {"退出系统", [this] { endProgram(); }}});
}

void MainWindow::buildTrayMenu() {
    // QSystemTrayIcon does not take ownership of its context menu, so the window is made the
    // parent and deletes it.
    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName(QStringLiteral("托盘菜单"));
    auto add = [this](const char* text, std::function<void()> action) {
        QAction* entry = trayMenu_->addAction(QString::fromUtf8(text));
        entry->setObjectName(QString::fromUtf8(text));
        // The action is moved into the connection, which keeps it after this helper has returned.
        connect(entry, &QAction::triggered, this, std::move(action));
    };
    add("还原窗口", [this] { restoreWindow(); });
    trayMenu_->addSeparator();
    add("开始控制", onControl(&VoiceControl::startControl));
    add("暂停控制", onControl(&VoiceControl::pauseControl));
    add("继续控制", onControl(&VoiceControl::resumeControl));
    add("停止控制", onControl(&VoiceControl::stopControl));
    trayMenu_->addSeparator();
    add("退出软件", [this] { endProgram(); });
    tray_.setContextMenu(trayMenu_);
}

// Checking one button clears the other through their group. The language must be one that
// buildCentralWidget() entered in the map, as at() throws std::out_of_range for any other.
void MainWindow::showLanguage(RecognitionLanguage language) {
    languageButtons_.at(language)->setChecked(true);
}

void MainWindow::showOperatingMode(OperatingMode mode) {
    modeButtons_.at(mode)->setChecked(true);
}

void MainWindow::showControlState(const std::string& text) {
    controlStateField_->setText(q(text));
}

// The recognizer's report carries no text, so the state is asked for anew each time. An empty one
// hides the field, and a later text brings it back.
void MainWindow::showMicrophoneState() {
    const std::string state = services_.recognizer.microphoneState();
    microphoneField_->setText(q(state));
    microphoneField_->setVisible(!state.empty());
}

void MainWindow::showRecognitionState(const std::string& text) {
    recognitionStateField_->setText(q(text));
    // "识别中" is followed by a command that may hold the event loop for seconds: paint it now.
    recognitionStateField_->repaint();
}

void MainWindow::showSchemeName(const std::string& text) {
    schemeField_->setText(q(text));
}

// Zero or less stops the ticks. A positive period also restarts a timer that is running, so going
// from 500 to 250 takes effect at once and the next tick comes 250 ms from now.
void MainWindow::setBlinkTimerPeriod(int milliseconds) {
    if (milliseconds <= 0) {
        blinkTimer_->stop();
        return;
    }
    blinkTimer_->start(milliseconds);
}

void MainWindow::showTrayIcon(TrayIconImage image) {
    tray_.setIcon(trayImages_.at(image));
    // The tooltip is set anew with each picture, so a changed window title reaches the tray at the
    // next change of icon.
    tray_.setToolTip(q(orvoca::windowTitle()));
}

void MainWindow::showMessage(const std::string& text, const std::string& title) {
    services_.dialogs.message(text, title, MessageButtons::Ok, MessageIcon::None);
}

// Tells the window which engines are there before it opens: the recognizer answers for its own
// availability, the file system for the Mandarin model.
void MainWindow::openEngineDownloadWindow() {
    EngineStatus status{services_.recognizer.availability(), false};
    const std::string chosen = services_.settings.value(Setting::MandarinModel);
    std::error_code error;
    // An empty setting means the default folder in the user's data. With the error_code overload a
    // folder that is missing or cannot be examined counts as "no model" and does not throw.
    status.mandarinModel = std::filesystem::is_directory(
        chosen.empty() ? userMandarinModelFolder() : std::filesystem::path(chosen), error);
    EngineDownloadWindow window(status, &services_.settings, &services_.http, this,
                                LinkOpening{services_.hyperlink, services_.dialogs});
    window.exec();
}

// Looks the actions up by their visible text, so it can run only after the constructor, and a text
// that matches no entry makes at() throw.
void MainWindow::disableEngineMenuEntries() {
    for (const char* text : {"用户管理", "开始控制", "暂停控制", "继续控制", "停止控制", "语音训练",
                             "数据备份", "语音朗读"}) {
        mainEntries_.at(QString::fromUtf8(text))->setEnabled(false);
    }
}

void MainWindow::putTrayIcon() {
    // The picture comes before show(), because a tray icon without one cannot be displayed.
    showTrayIcon(TrayIconImage::Normal);
    tray_.show();
}

// showNormal() undoes both ways in which putAway() leaves the window, hidden and minimised.
// raise() and activateWindow() then bring it above the others and ask for the focus.
void MainWindow::restoreWindow() {
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::trayActivated(QSystemTrayIcon::ActivationReason reason) {
    // The context menu pops up by itself on the other button; every other action does nothing.
    if (reason == QSystemTrayIcon::Trigger) restoreWindow();
}

void MainWindow::openSchemeLoader() {
    SchemeLoaderDialog dialog(
        {services_.voiceControl, services_.store, services_.settings, services_.dialogs}, this);
    dialog.exec();
}

// The wizard reaches the other windows only through these callbacks. They run while exec() is on
// this stack, and control refers to the core itself, not to a local copy.
void MainWindow::runSetupWizard() {
    VoiceControl& control = services_.voiceControl;
    SetupWizard wizard(control, services_.settings, services_.dialogs,
                       {[this] { manageUsers(services_); }, [&control] { control.voiceTraining(); },
                        [this] { openSchemeLoader(); }, [this] { showSchemeEditor(); }},
                       this);
    wizard.exec();
}

void MainWindow::dataBackup() {
    // Nothing has been changed when the question appears, so any answer but Ok simply returns to
    // the running program.
    if (services_.dialogs.message("数据备份与恢复需要退出本软件才能执行！\r\n"
                                  "你想现在就退出并执行数据备份与恢复么？",
                                  "", MessageButtons::OkCancel,
                                  MessageIcon::Question) != MessageAnswer::Ok) {
        return;
    }
    // A missing tool is not reported: the program ends all the same.
    services_.desktopShell.start({utf8FromPath(runningProgramFolder() / kBackupToolName)});
    tray_.hide();
    emit exitRequested(0);
}

void MainWindow::openSchemeEditor() {
    VoiceControl& control = services_.voiceControl;
    if (control.currentSchemeName().empty()) {
        showMessage("您目前未加载任何方案，系统无法进行编辑！", "");
        return;
    }
    // showSchemeEditor() returns only when the editor is closed, so the pause lasts as long as the
    // editor is open.
    control.whilePaused([this] { showSchemeEditor(); });
}

// The language code and the scheme name are read once, when the editor opens. The callback lets
// the editor have the core refresh its phrase list.
void MainWindow::showSchemeEditor() {
    VoiceControl& control = services_.voiceControl;
    SchemeEditorWindow editor(
        {services_.store, services_.dispatcher, services_.dialogs, services_.editorAids,
         [&control] { control.refreshPhraseList(); }},
        {languageCode(control.language()), control.currentSchemeName(), "编辑方案"}, this);
    editor.exec();
}

void MainWindow::openHelpPage() {
    HelpPageWindow window(services_.store.paths().helpPage(), services_.hyperlink,
                          services_.dialogs, this);
    window.exec();
}

// Bundles the services once for both users, the menu entry "升级检测" and the background check, so
// that they work with the same settings and dialogs.
UpdateServices MainWindow::updateServices() const {
    return {services_.http, services_.dialogs, services_.hyperlink, services_.settings};
}

void MainWindow::startBackgroundUpdateCheck() {
    backgroundUpdateCheck_.start(updateServices(), *this);
}

// Common way out for the main menu, the tray menu and the closing of a hidden window. The signal
// only asks for the end, so control comes back to the caller and the window must still be usable
// then.
void MainWindow::endProgram() {
    services_.store.closeScheme();
    services_.recognizer.stopRecognition();
    tray_.hide();
    emit exitRequested(0);
}

void MainWindow::putAway() {
    // Without a tray a hidden window would leave nothing to click: it goes to the task bar.
    if (trayAvailable_()) {
        hide();
    } else {
        showMinimized();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The program goes on in the tray; only a close of the hidden window ends it.
    if (isVisible()) {
        putAway();
        // Ignoring the event keeps Qt from closing the window after putAway() has dealt with it. A
        // minimised window still counts as visible, so closing it from the task bar leads here
        // again and does not end the program.
        event->ignore();
        return;
    }
    event->accept();
    endProgram();
}

}  // namespace orvoca
