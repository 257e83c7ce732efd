// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

#include "platform/desktop_shell.h"

namespace orvoca {

// What a click on a link of that kind opens: a web address as given (a path without a scheme,
// local or network, as that file), an e-mail address as a new message to it.
QUrl hyperlinkUrl(LinkKind kind, const std::string& target);

// The hidden hyperlink control: hands the link to the desktop (the default browser or mailer).
class QtHyperlink final : public Hyperlink {
public:
    void open(LinkKind kind, const std::string& target) override;
};

}  // namespace orvoca
