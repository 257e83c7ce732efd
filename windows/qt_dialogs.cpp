// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/qt_dialogs.h"
#include "platform/linux/qt/qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace orvoca {
namespace {

// Modal over whatever window is active, so the box never hides behind it.
QWidget* owner() {
    return QApplication::activeWindow();
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

MessageAnswer answerOf(int button) {
    switch (button) {
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        default:
            return MessageAnswer::Ok;
    }
}

std::optional<std::string> chosen(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

// Our buttons read Chinese also where Qt's translations are not installed.
constexpr std::pair<QMessageBox::StandardButton, const char*> kButtonCaptions[] = {
    {QMessageBox::Ok, "确定"},
    {QMessageBox::Cancel, "取消"},
    {QMessageBox::Yes, "是"},
    {QMessageBox::No, "否"},
};

}  // namespace

QString qtFileFilter(const std::string& filter) {
    const QStringList parts = q(filter).split(QLatin1Char('|'));
    QStringList lines;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        lines << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    }
    if (lines.isEmpty() && !filter.empty()) lines << q(filter);
    return lines.join(QStringLiteral(";;"));
}

namespace {

QString boxTitle(const std::string& title) {
    return title.empty() ? QString::fromUtf8(kUntitledBoxTitle) : q(title);
}

// A run of letters without a space (a long scheme name, a path) cannot wrap and would be cut at
// the edge of the box: it may break anywhere.
QString breakable(const QString& text) {
    constexpr qsizetype kLongestUnbrokenRun = 24;
    QString result;
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestUnbrokenRun && !c.isLowSurrogate()) {
            result += QChar(0x200B);  // zero-width space: a line may break here
        }
        result += c;
    }
    return result;
}

// The box takes the width its text needs; a short text ("100，50") would leave too little room
// for the title bar's title beside its icon and buttons, and the window manager would cut it.
void keepTitleWhole(QMessageBox& box) {
    constexpr int kTitleBarAllowance = 160;  // the window manager's icon and buttons
    const int wanted =
        box.fontMetrics().horizontalAdvance(box.windowTitle()) * 5 / 4 + kTitleBarAllowance;
    const QScreen* screen = box.screen();
    const int widest = screen == nullptr ? wanted : screen->availableGeometry().width() * 9 / 10;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(std::min(wanted, widest), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

}  // namespace

MessageAnswer QtDialogs::message(const std::string& text, const std::string& title,
                                 MessageButtons buttons, MessageIcon icon, MessageLayer layer) {
    QMessageBox box(qtIcon(icon), boxTitle(title), breakable(q(text)), qtButtons(buttons), owner());
    box.setTextFormat(Qt::PlainText);  // a name such as "<b>" is shown, not rendered
    for (const auto& [button, caption] : kButtonCaptions) {
        if (QAbstractButton* shown = box.button(button)) shown->setText(QString::fromUtf8(caption));
    }
    keepTitleWhole(box);
    if (layer == MessageLayer::AboveAll) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        // Once it is up: to the front, with the keyboard, whatever window was active before.
        QTimer::singleShot(0, &box, [&box] {
            box.raise();
            box.activateWindow();
        });
    }
    return answerOf(box.exec());
}

std::optional<std::string> QtDialogs::input(const std::string& prompt, const std::string& title,
                                            const std::string& proposed) {
    QInputDialog dialog(owner());
    dialog.setWindowTitle(boxTitle(title));
    dialog.setLabelText(q(prompt));
    dialog.setTextValue(q(proposed));
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

std::optional<std::string> QtDialogs::openFile(const std::string& title, const std::string& folder,
                                               const std::string& filter) {
    return chosen(QFileDialog::getOpenFileName(owner(), q(title), q(folder), qtFileFilter(filter)));
}

std::optional<std::string> QtDialogs::saveFile(const std::string& title, const std::string& folder,
                                               const std::string& filter) {
    return chosen(QFileDialog::getSaveFileName(owner(), q(title), q(folder), qtFileFilter(filter)));
}

}  // namespace orvoca
