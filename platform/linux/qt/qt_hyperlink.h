// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

#include "platform/desktop_shell.h"
#include "platform/linux/qt/qt_desktop_shell.h"

namespace orvoca {

// What a click on a link of that kind opens: a web address as given (a path without a scheme,
// local or network, as that file), an e-mail address as a new message to it.
QUrl hyperlinkUrl(LinkKind kind, const std::string& target);

// The hidden hyperlink control: hands the link to the desktop (the default browser or mailer).
// A web address counts as opened only when a browser is there: the desktop's opener takes it
// without a word either way.
class QtHyperlink final : public Hyperlink {
public:
    bool open(LinkKind kind, const std::string& target) override;

private:
    QtDesktopShell shell_;
};

}  // namespace orvoca
