// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/aids/help_text_window.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/linux/qt/qt_text.h"
#include "platform/text.h"
#include "platform/widget_names.h"

namespace ui = orvoca::widget_names::help_text;

namespace orvoca {

HelpTextWindow::HelpTextWindow(const std::filesystem::path& helpText, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("说明"));
    setModal(true);
    setFixedSize(540, 393);
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(q(ui::kText));
    text->setGeometry(10, 8, 520, 352);
    text->setReadOnly(true);
    // The help text lines its examples up in columns.
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QStringList lines;
    for (const auto& line : splitLines(readDataTextFile(helpText).value_or("")))
        lines << QString::fromStdString(line);
    text->setPlainText(lines.join(QLatin1Char('\n')));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(q(ui::kClose));
    close->setGeometry(230, 364, 80, 26);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace orvoca
