// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/aids/website_list_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include "editor/aids/website_add_window.h"
#include "editor/editor_widgets.h"
#include "platform/dialogs.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/widget_names.h"

namespace ui = orvoca::widget_names::website_list;

namespace orvoca {

WebsiteListWindow::WebsiteListWindow(const SiteList& sites, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), sites_(sites), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("推荐网站列表："));
    setModal(true);
    list_ = new QTreeWidget(this);
    list_->setObjectName(q(ui::kSites));
    list_->setHeaderLabels({QStringLiteral("网站名称"), QStringLiteral("网址")});
    list_->setColumnWidth(0, 80);
    list_->setColumnWidth(1, 250);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* add = addButton(this, ui::kAdd, "添加");
    auto* remove = addButton(this, ui::kRemove, "删除");
    auto* choose = addButton(this, ui::kChoose, "选定");
    auto* hint = new QLabel(QStringLiteral("双击可选定"), this);
    hint->setObjectName(q(ui::kHint));
    auto* picture = new QLabel(this);
    picture->setObjectName(q(ui::kPicture));
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));

    auto* grid = new QGridLayout(this);
    grid->addWidget(list_, 0, 0, 5, 1);
    grid->addWidget(picture, 0, 1, Qt::AlignHCenter);
    grid->addWidget(add, 1, 1);
    grid->addWidget(remove, 2, 1);
    grid->addWidget(choose, 3, 1);
    grid->addWidget(hint, 4, 1, Qt::AlignHCenter | Qt::AlignBottom);
    resize(440, 215);

    connect(add, &QPushButton::clicked, this, &WebsiteListWindow::addSites);
    connect(remove, &QPushButton::clicked, this, &WebsiteListWindow::removeSelected);
    connect(choose, &QPushButton::clicked, this, &WebsiteListWindow::chooseSelected);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &WebsiteListWindow::chooseSelected);
    fill();
}

// Clearing deletes the old items and with them the selection, so an item pointer from selectedRow
// must not be used after this call.
void WebsiteListWindow::fill() {
    list_->clear();
    for (const auto& site : sites_.sites()) {
        // The constructor appends the item to list_, which owns it from then on.
        new QTreeWidgetItem(
            list_, {QString::fromStdString(site.name), QString::fromStdString(site.address)});
    }
}

// The list shows what the file holds after every change, so a deleted site cannot be chosen.
void WebsiteListWindow::addSites() {
    WebsiteAddWindow window(sites_, dialogs_, this);
    window.exec();
    fill();
}

// The selected row, not the current one: the view makes a row current on focus alone.
QTreeWidgetItem* WebsiteListWindow::selectedRow() const {
    const auto selected = list_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void WebsiteListWindow::removeSelected() {
    auto* item = selectedRow();
    if (item == nullptr) return;
    // The site to remove is named by column 0 alone; the address plays no part. The refill below
    // runs after a failure too, so the rows show what the site list reports either way.
    if (!sites_.remove(item->text(0).toStdString())) {
        dialogs_.message("网站没有删除：site.ini 无法读出或写入。", "推荐网站", MessageButtons::Ok,
                         MessageIcon::Warning);
    }
    fill();
}

void WebsiteListWindow::chooseSelected() {
    auto* item = selectedRow();
    if (item == nullptr) return;
    // Set before accept, because accept ends exec and the opener may read the choice right after.
    choice_ = WebsiteChoice{item->text(0).toStdString(), item->text(1).toStdString()};
    accept();
}

}  // namespace orvoca
