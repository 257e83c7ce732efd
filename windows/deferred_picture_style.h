// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's style with the pictures of the menu and tool bars' extension button read only
// when one is first drawn. Qt reads a style's picture through its image reader, which the first
// time loads every image-format plugin installed to ask each whether it reads the file (a few
// milliseconds), and a menu bar asks for that picture when it is made, although the button shows
// only on a window too narrow for its menus.

#include <QProxyStyle>

namespace orvoca {

class DeferredPictureStyle final : public QProxyStyle {
public:
    // Over a new instance of the style the application uses now (its name).
    DeferredPictureStyle();

    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes it the application's style: after the QApplication, before the first widget.
void useDeferredStylePictures();

}  // namespace orvoca
