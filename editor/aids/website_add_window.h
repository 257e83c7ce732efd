// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "添加推荐网站": adds sites to site.ini one after another until it is closed.

#include <QDialog>

#include "schemes/site_list.h"

class QLineEdit;

namespace orvoca {

class Dialogs;

class WebsiteAddWindow final : public QDialog {
    Q_OBJECT
public:
    WebsiteAddWindow(const SiteList& sites, Dialogs& dialogs, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addSite();

    const SiteList& sites_;
    Dialogs& dialogs_;
    QLineEdit* name_;
    QLineEdit* address_;
};

}  // namespace orvoca
