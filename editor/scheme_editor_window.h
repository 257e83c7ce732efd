// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scheme editor window: the entries of the open scheme, added, changed, deleted and tried.
// Every change goes to the scheme file at once.

#include <QDialog>
#include <optional>
#include <string>

#include "editor/entry_field_widgets.h"
#include "editor/scheme_editor_services.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvoca {

class SchemeEditorWindow final : public QDialog {
    Q_OBJECT
public:
    SchemeEditorWindow(const SchemeEditorServices& services, EditedScheme scheme,
                       QWidget* parent = nullptr);

    // The rows anew from the open scheme, then the phrase list follows.
    void refill();

protected:
    // Closing with a change loaded and edited but not saved asks first.
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    // The last row when 保证显示 is ticked, else the top of the list.
    void showListEnd();
    QWidget* buildPage(CommandType type);
    void connectActions();

    bool changing() const;
    void enterAddingMode();
    CommandType currentType() const;
    // The command of the current page; a mouse coordinate left empty becomes a space in its box.
    // Nothing when the page input is empty; `batchMissing` tells the batch page's refusal.
    std::optional<std::string> buildCommand(bool& batchMissing);
    void clearCoordinates();
    bool commandFits(const std::string& command);
    void tell(const std::string& message);

    void add();
    void cancelChange();
    void deleteSelected();
    void loadSelectedForChange();
    // True when the change was written (or there was nothing to write).
    bool saveChange();
    void runEntry(QTreeWidgetItem* row);
    void browseFile();
    void chooseWebsite();
    void proposeBuiltInVoiceText(int index);
    void proposeBatchName(int page);
    void editBatchFile();
    bool unsavedChange() const;

    SchemeEditorServices services_;
    EditedScheme scheme_;
    // The fields as 修改 filled them; empty in adding mode.
    std::optional<EntryFields> loadedFields_;

    QTreeWidget* list_ = nullptr;
    QCheckBox* scrollToEnd_ = nullptr;
    QLineEdit* voiceText_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* changeButton_ = nullptr;
    EntryFieldWidgets fields_;
    QPushButton* browseButton_ = nullptr;
    QPushButton* websitesButton_ = nullptr;
    QPushButton* keyboardButton_ = nullptr;
    QPushButton* monitorButton_ = nullptr;
    QPushButton* pasteNoteButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QPushButton* batchEditButton_ = nullptr;
};

}  // namespace orvoca
