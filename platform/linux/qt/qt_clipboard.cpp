// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/qt_clipboard.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

namespace orvoca {
namespace {

// Once one program has read the text, another that asks right after it (a clipboard manager
// took the first turn) is still served for this long.
constexpr std::chrono::milliseconds kSettle{100};

QClipboard* desktopClipboard() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
    return QGuiApplication::clipboard();
}

// Text that notes when its content is asked for: on X11 a program that pastes asks the owner
// for the text, and Qt answers from here.
class WatchedText final : public QMimeData {
public:
    WatchedText(const QString& text, std::shared_ptr<bool> read) : read_(std::move(read)) {
        setText(text);
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        *read_ = true;
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    std::shared_ptr<bool> read_;
};

std::string textOf(QClipboard::Mode mode) {
    QClipboard* clipboard = desktopClipboard();
    return clipboard != nullptr ? clipboard->text(mode).toStdString() : std::string();
}

}  // namespace

std::string QtClipboard::text() const {
    return textOf(QClipboard::Clipboard);
}

std::string QtClipboard::selectionText() const {
    return textOf(QClipboard::Selection);
}

void QtClipboard::setText(std::string_view text) {
    QClipboard* clipboard = desktopClipboard();
    if (clipboard == nullptr) return;
    read_ = std::make_shared<bool>(false);
    clipboard->setMimeData(new WatchedText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), read_));
}

void QtClipboard::setSelectionText(std::string_view text) {
    QClipboard* clipboard = desktopClipboard();
    if (clipboard == nullptr || !clipboard->supportsSelection()) return;
    read_ = std::make_shared<bool>(false);
    clipboard->setMimeData(
        new WatchedText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), read_),
        QClipboard::Selection);
}

bool QtClipboard::waitUntilRead(std::chrono::milliseconds limit) {
    if (desktopClipboard() == nullptr) return false;
    const std::shared_ptr<bool> read = read_;
    QDeadlineTimer deadline(limit);
    while (!*read && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    if (!*read) return false;
    QDeadlineTimer settle(kSettle);
    while (!settle.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace orvoca
