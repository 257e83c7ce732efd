// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace orvoca {

// Qt's own texts (standard buttons, file dialogs, context menus) in Simplified Chinese, from the
// translations the system installs (Debian's qt6-translations-l10n). False when they are not
// installed; the few buttons of our dialogs carry their Chinese texts anyway.
bool installChineseQtTranslations(QCoreApplication& application);

}  // namespace orvoca
