// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "语音识别引擎下载提示:": what the speech engine has and lacks, how to install what is missing,
// and the download of the Mandarin model into the user's data folder.

#include <QDialog>
#include <memory>
#include <optional>

#include "platform/desktop_shell.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "platform/settings.h"
#include "platform/speech_setup_check.h"

class QGroupBox;
class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;

namespace orvoca {

class MandarinModelDownload;

// What the window is told about the engine; nothing known: nothing is said to be there.
struct EngineStatus {
    SpeechAvailability available;
    bool mandarinModel = false;  // a Mandarin model folder is in place
};

// Where the package pages open, and who says so when no browser takes them.
struct LinkOpening {
    Hyperlink& hyperlink;
    Dialogs& dialogs;
};

class EngineDownloadWindow final : public QDialog {
    Q_OBJECT
public:
    // Without settings and a client the Mandarin model is not offered for download; without
    // links, Qt opens the package pages itself.
    explicit EngineDownloadWindow(EngineStatus status = {}, Settings* settings = nullptr,
                                  HttpClient* http = nullptr, QWidget* parent = nullptr,
                                  std::optional<LinkOpening> links = std::nullopt);
    ~EngineDownloadWindow() override;

    void reject() override;

private:
    void startDownload();
    void finishDownload(int outcome, const std::string& message);
    QLabel* addText(QWidget* parent, QLayout* layout, const QString& text);
    QGroupBox* addGroup(QWidget* parent, const QString& caption, const QStringList& lines,
                        const std::initializer_list<const char*>& packages);

    Settings* settings_;
    HttpClient* http_;
    std::optional<LinkOpening> links_;
    QPushButton* download_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* downloadState_ = nullptr;
    std::unique_ptr<MandarinModelDownload> running_;
};

// The sentence of the heading that says what is there and what is missing.
QString engineStatusText(const EngineStatus& status);

}  // namespace orvoca
