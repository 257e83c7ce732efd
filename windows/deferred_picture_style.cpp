// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/deferred_picture_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QWidget>
#include <memory>
#include <optional>

namespace orvoca {
namespace {

// A picture of the base style, asked for when it is first drawn or measured; of the
// application's style by then when the base style or the widget has gone meanwhile.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap picture, const QWidget* widget)
        : style_(const_cast<QStyle*>(style)),
          picture_(picture),
          widget_(const_cast<QWidget*>(widget)),
          made_(std::make_shared<std::optional<QIcon>>()) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Said without reading it: only pictures every style has are deferred.
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon() {
        if (!*made_) {
            const QStyle* style = style_ ? style_.data() : QApplication::style();
            *made_ = style->standardIcon(picture_, nullptr, widget_.data());
        }
        return **made_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap picture_;
    QPointer<QWidget> widget_;
    std::shared_ptr<std::optional<QIcon>> made_;  // shared by the copies
};

}  // namespace

DeferredPictureStyle::DeferredPictureStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

QIcon DeferredPictureStyle::standardIcon(StandardPixmap picture, const QStyleOption* option,
                                         const QWidget* widget) const {
    // Every style has these; an option is gone by the time the picture is drawn.
    const bool extensionButton = picture == SP_ToolBarHorizontalExtensionButton ||
                                 picture == SP_ToolBarVerticalExtensionButton;
    if (!extensionButton || option != nullptr)
        return QProxyStyle::standardIcon(picture, option, widget);
    return QIcon(new DeferredIconEngine(baseStyle(), picture, widget));
}

void useDeferredStylePictures() {
    QApplication::setStyle(new DeferredPictureStyle);
}

}  // namespace orvoca
