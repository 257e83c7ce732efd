// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces both editor windows are built from.

#include <QString>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace orvoca {

std::string fieldText(const QLineEdit* field);

// Widgets named after their control, as tests find them.
QPushButton* addButton(QWidget* parent, const char* objectName, const char* caption);
QLineEdit* addField(QWidget* parent, const char* objectName);
QLabel* addLabel(QWidget* parent, const char* objectName, const char* caption);
QRadioButton* addRadio(QWidget* parent, const char* objectName, const char* caption);
// A drop-down list of names that starts with none chosen.
QComboBox* addNameList(QWidget* parent, const char* objectName,
                       const std::vector<std::string_view>& names);

// The window and those that opened it, innermost first: what the window-information tool
// hides while it runs.
std::vector<QWidget*> windowAndOpeners(QWidget* window);

// The browse buttons' file type. "Any file" on Linux: most programs have no extension, so the
// pattern is *, not *.*.
inline constexpr const char* kAnyFileFilter = "所有文件|*";

// The note of the paste-text kind, shown by both editors.
inline constexpr const char* kPasteTextNote =
    "本命令实际上是将文本以 “ 复制->粘贴 ” 的方式复制到当前的窗口或控件中，\n"
    "所以，对于不支持粘贴操作的窗口或控件将不起作用！";

}  // namespace orvoca
