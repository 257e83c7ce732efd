// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/scheme_name_order.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>

namespace orvoca {

void sortSchemeNames(std::vector<std::string>& names) {
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return collator.compare(QString::fromStdString(a), QString::fromStdString(b)) < 0;
    });
}

}  // namespace orvoca
