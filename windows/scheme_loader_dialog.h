// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog "加载方案": lists the schemes of the current language, creates, deletes and loads
// them, and keeps the start-up settings "load" and "start".

#include <QDialog>
#include <QIcon>

#include "windows/row_marks.h"
#include "windows/scheme_loading.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace orvoca {

class SchemeLoaderDialog final : public QDialog {
    Q_OBJECT
public:
    SchemeLoaderDialog(const SchemeLoaderServices& services, QWidget* parent = nullptr);

    // The button and check box actions, as the controls trigger them.
    void createScheme();
    void deleteScheme();
    void loadSelected();
    void makeStartupScheme();
    void clearStartupScheme();
    void autoStartClicked(bool ticked);

private:
    void fill();
    QListWidgetItem* selectedRow() const;
    QListWidgetItem* rowNamed(const QString& name) const;
    void setMark(QListWidgetItem* row, RowMark mark) const;
    void demoteStartupRows() const;

    SchemeLoaderServices services_;
    QListWidget* list_;
    QLineEdit* startupValue_;
    QCheckBox* autoStart_;
};

// The icon of a row mark.
QIcon rowMarkIcon(RowMark mark);
// The mark a row carries.
RowMark rowMarkOf(const QListWidgetItem* row);

}  // namespace orvoca
