// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "推荐网站列表：": the sites of site.ini; choosing one closes the window with it.

#include <QDialog>
#include <optional>

#include "editor/editor_aids.h"
#include "schemes/site_list.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace orvoca {

class Dialogs;

class WebsiteListWindow final : public QDialog {
    Q_OBJECT
public:
    WebsiteListWindow(const SiteList& sites, Dialogs& dialogs, QWidget* parent);

    // The site chosen with "选定" or a double click; nothing after any other close.
    const std::optional<WebsiteChoice>& choice() const { return choice_; }

private:
    void fill();
    void addSites();
    void removeSelected();
    void chooseSelected();
    QTreeWidgetItem* selectedRow() const;

    const SiteList& sites_;
    Dialogs& dialogs_;
    QTreeWidget* list_;
    std::optional<WebsiteChoice> choice_;
};

}  // namespace orvoca
