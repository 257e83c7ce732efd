// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch file editor "批处理文件编辑": composes a batch file line by line, each "添 加" button
// inserting a prefixed command at the caret, and opens and saves files of the batch folder.

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>

#include "editor/editor_aids.h"
#include "editor/entry_field_widgets.h"
#include "platform/dialogs.h"
#include "schemes/command_type.h"
#include "schemes/data_paths.h"

class QPlainTextEdit;

namespace orvoca {

struct BatchEditorServices {
    DataPaths paths;
    Dialogs& dialogs;
    EditorAids& aids;
    // Gets the bare name of every file opened or saved: the opener's batch name field.
    std::function<void(const std::string& name)> reportBatchName;
};

class BatchEditorWindow final : public QDialog {
    Q_OBJECT
public:
    // currentBatchPath: the file to edit, or empty for a new one. An unreadable file gives an
    // empty text, which saving then creates.
    BatchEditorWindow(BatchEditorServices services, std::filesystem::path currentBatchPath,
                      QWidget* parent = nullptr);

    const std::filesystem::path& currentBatchPath() const { return currentBatchPath_; }

protected:
    // Closing with unsaved text asks first.
    void reject() override;

private:
    void buildWindow();
    void insertCommandLine(CommandType type);
    void openBatchFile();
    // True when the text was written.
    bool save();
    // True when the text may go: nothing unsaved, saved now, or the user let it go.
    bool mayDiscardText();
    void showFile(const std::filesystem::path& file);
    void tell(const std::string& message);

    BatchEditorServices services_;
    std::filesystem::path currentBatchPath_;
    QPlainTextEdit* text_ = nullptr;
    EntryFieldWidgets fields_;
};

}  // namespace orvoca
