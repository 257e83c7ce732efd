// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "语音识别引擎下载提示:": how to get the speech engine when none was found.

#include <QDialog>

namespace orvoca {

class EngineDownloadWindow final : public QDialog {
    Q_OBJECT
public:
    explicit EngineDownloadWindow(QWidget* parent = nullptr);
};

}  // namespace orvoca
