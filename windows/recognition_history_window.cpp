// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/recognition_history_window.h"
#include "platform/linux/qt/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvoca {
// Shows the heard phrases as a table and keeps it current for as long as the dialog lives. The
// constructor builds the widgets, fills the list once and registers refill as the history's
// changed handler; refill then rebuilds the rows from the records at each change. The copy button
// takes its text from the history itself, not from the rows on show. The destructor takes the
// handler away again.
RecognitionHistoryWindow::RecognitionHistoryWindow(RecognitionHistory& history, QWidget* parent)
    : QDialog(parent), history_(history) {
    setObjectName(QStringLiteral("识别记录"));
    setWindowTitle(QStringLiteral("识别记录"));
    auto* hint = new QLabel(
        QStringLiteral(
            "最近听到的 %1 句话，最新的在最上面。误执行的，可以重新训练或换一个语音文字；"
            "没听懂的，看“执行”一栏的原因。")
            .arg(RecognitionHistory::kCapacity),
        this);
    hint->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("记录列表"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("听到的话"),
                            QStringLiteral("得分"), QStringLiteral("方案"),
                            QStringLiteral("执行")});
    list_->header()->setStretchLastSection(true);
    auto* copy = new QPushButton(QStringLiteral("复制"), this);
    copy->setObjectName(QStringLiteral("复制"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("关闭"));
    connect(copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(q(historyText(history_))); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(720, 420);
    refill();
    // Phrases keep arriving while the window is open: the list follows them.
    history_.setChangedHandler([this] { refill(); });
}

RecognitionHistoryWindow::~RecognitionHistoryWindow() {
    // The handler captures this window, so a change in the history after the window is gone would
    // call into a destroyed object.
    history_.setChangedHandler(nullptr);
}

// Starts from an empty list each time, so a selected row does not stay selected when a new phrase
// arrives.
void RecognitionHistoryWindow::refill() {
    list_->clear();
    for (const HeardRecord& r : history_.records()) {
        // The list given as parent appends the row and owns it, so the rows keep the order of the
        // records; the column numbers below follow the header labels.
        auto* row = new QTreeWidgetItem(list_);
        row->setText(0, q(heardTimeText(r.time)));
        row->setText(1, q(r.text));
        row->setText(2, q(heardScoreText(r.score)));
        row->setText(3, q(r.scheme));
        row->setText(4, q(heardOutcomeText(r)));
    }
}

}  // namespace orvoca
