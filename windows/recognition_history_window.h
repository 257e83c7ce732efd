// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 识别记录: what was heard, newest first, following the history while it is open; 复制 puts the
// list on the clipboard as text.

#include <QDialog>

#include "core/recognition_history.h"

class QTreeWidget;

namespace orvoca {

class RecognitionHistoryWindow final : public QDialog {
    Q_OBJECT
public:
    RecognitionHistoryWindow(RecognitionHistory& history, QWidget* parent = nullptr);
    ~RecognitionHistoryWindow() override;

private:
    void refill();

    RecognitionHistory& history_;
    QTreeWidget* list_ = nullptr;
};

}  // namespace orvoca
