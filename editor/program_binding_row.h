// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's "适用程序" row: the window classes whose programs bring this scheme along, kept
// in the bindings file beside the schemes. A class can be typed or taken from a window chosen
// with the window-information tool.

#include <QWidget>
#include <string>
#include <vector>

#include "editor/scheme_editor_services.h"

class QLineEdit;
class QPushButton;

namespace orvoca {

// The classes of the field's text: separated by commas (also the full-width one), blanks
// around them dropped.
std::vector<std::string> classesOfFieldText(const std::string& text);

class ProgramBindingRow final : public QWidget {
    Q_OBJECT
public:
    // window: the editor, hidden with its openers while the tool runs.
    ProgramBindingRow(const SchemeEditorServices& services, const EditedScheme& scheme,
                      QWidget* window);

private:
    void load();
    // Writes the field's classes when they differ from the file's.
    void save();
    void takeFromWindow();

    SchemeEditorServices services_;
    EditedScheme scheme_;
    QWidget* window_;
    QLineEdit* field_ = nullptr;
    QPushButton* button_ = nullptr;
};

}  // namespace orvoca
