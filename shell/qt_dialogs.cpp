// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

namespace orvoca {
namespace {

// Answers the program's dialog requests with Qt's message box, input box and file choosers. A
// request arrives as UTF-8 strings and the program's own enums; small converters turn these into
// Qt's strings, icons, buttons and filters, and turn the pressed button or chosen path back for
// the caller. Each call blocks in a modal dialog until the user answers. A cancelled input or file
// choice comes back as nullopt.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}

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
    // None and a value outside the enum both end here, as a box without a picture.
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
    // Ok and an unknown value both give a single Ok button, so no box is left without an answer.
    return QMessageBox::Ok;
}

// Closing a box with Escape needs no case of its own: Qt reports it as Cancel where there is one,
// as No in a Yes/No box, and as Ok when that button stands alone.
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
    // The file choosers report a cancelled choice as an empty path.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

}  // namespace

// Takes the parts two at a time: "Text|*.txt;*.log|All|*" becomes "Text (*.txt *.log);;All (*)". A
// last description without a pattern is dropped.
QString qtFileFilter(const std::string& filter) {
    const QStringList parts = q(filter).split(QLatin1Char('|'));
    QStringList lines;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Both strings go into one arg() call, so a "%2" inside a description is not taken for a
        // placeholder.
        lines << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    }
    // A filter without any "|" forms no pair and is handed on unchanged.
    if (lines.isEmpty() && !filter.empty()) lines << q(filter);
    return lines.join(QStringLiteral(";;"));
}

MessageAnswer QtDialogs::message(const std::string& text, const std::string& title,
                                 MessageButtons buttons, MessageIcon icon) {
    QMessageBox box(qtIcon(icon), q(title), q(text), qtButtons(buttons), owner());
    return answerOf(box.exec());
}

std::optional<std::string> QtDialogs::input(const std::string& prompt, const std::string& title,
                                            const std::string& proposed) {
    bool ok = false;
    QString text =
        QInputDialog::getText(owner(), q(title), q(prompt), QLineEdit::Normal, q(proposed), &ok);
    if (!ok) return std::nullopt;
    return text.toStdString();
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
