// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/aids/website_add_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "editor/editor_widgets.h"
#include "platform/dialogs.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/widget_names.h"

namespace ui = orvoca::widget_names::website_add;

namespace orvoca {
namespace {

// Builds a small modal form for one name and one address and hands both to the site list, which
// decides whether they can be stored. Enter moves from the name to the address and submits from
// there, just as the add button does. A successful add resets the fields and leaves the window
// open for the next site, while a refusal only shows its message and keeps what was typed.
const QString kAddressStart = QStringLiteral("http://");

}  // namespace

WebsiteAddWindow::WebsiteAddWindow(const SiteList& sites, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), sites_(sites), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("添加推荐网站"));
    setModal(true);
    auto* nameLabel = new QLabel(QStringLiteral("网站名称:"), this);
    nameLabel->setObjectName(q(ui::kNameLabel));
    auto* addressLabel = new QLabel(QStringLiteral("网站地址:"), this);
    addressLabel->setObjectName(q(ui::kAddressLabel));
    name_ = new QLineEdit(this);
    name_->setObjectName(q(ui::kName));
    address_ = new QLineEdit(kAddressStart, this);
    address_->setObjectName(q(ui::kAddress));
    address_->installEventFilter(this);
    auto* add = addButton(this, ui::kAdd, "加入");
    auto* cancel = addButton(this, ui::kCancel, "取消");

    auto* grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(addressLabel, 1, 0);
    grid->addWidget(address_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    resize(360, 136);

    connect(name_, &QLineEdit::returnPressed, address_, [this] { address_->setFocus(); });
    connect(address_, &QLineEdit::returnPressed, this, &WebsiteAddWindow::addSite);
    connect(add, &QPushButton::clicked, this, &WebsiteAddWindow::addSite);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    name_->setFocus();
}

// The zero timer runs its lambda once control is back in the event loop; with address_ as its
// context, the call is dropped if the field is destroyed first.
bool WebsiteAddWindow::eventFilter(QObject* watched, QEvent* event) {
    // Typing goes on after "http://": the caret goes to the end once the field has settled its
    // own focus handling (which may select the whole text).
    if (watched == address_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, address_, [this] { address_->end(false); });
    // The event is only observed, not consumed, so the field still gets its normal focus handling.
    return QDialog::eventFilter(watched, event);
}

void WebsiteAddWindow::addSite() {
    const std::string title = "添加推荐网站";
    // The texts go over untrimmed; this window checks nothing itself and picks the message from
    // the result alone.
    switch (sites_.add(name_->text().toStdString(), address_->text().toStdString())) {
        case SiteWrite::Written:
            name_->clear();
            address_->setText(kAddressStart);
            name_->setFocus();
            dialogs_.message("该网站已经添加完毕!", "成功添加：");
            break;
        case SiteWrite::InvalidName:
            dialogs_.message("网站名称不能为空，首尾不能有空格，也不能含有“[”、“]”、“=”或换行。",
                             title, MessageButtons::Ok, MessageIcon::Warning);
            break;
        case SiteWrite::InvalidAddress:
            dialogs_.message("网站地址不能含有换行。", title, MessageButtons::Ok,
                             MessageIcon::Warning);
            break;
        case SiteWrite::Failed:
            // The fields keep their text for another try.
            dialogs_.message("网站没有加入：site.ini 无法读出或写入。", title, MessageButtons::Ok,
                             MessageIcon::Warning);
            break;
    }
}

}  // namespace orvoca
