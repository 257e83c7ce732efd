// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scheme editor window: the entries of the open scheme, added, changed, deleted and tried.
// Every change goes to the scheme file at once.

#include <QDialog>
#include <string>

#include "editor/entry_field_widgets.h"
#include "editor/scheme_editor_services.h"
#include "editor/scheme_editor_state.h"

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

    // The mode's caption, save button and voice text box.
    void render();
    bool changing() const;
    PageInput pageInput() const;
    // Refills the list, tells the message and empties the coordinates, as the outcome says.
    void showOutcome(const EditorOutcome& outcome);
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

    SchemeEditorServices services_;
    EditedScheme scheme_;
    SchemeEditorState state_;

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
