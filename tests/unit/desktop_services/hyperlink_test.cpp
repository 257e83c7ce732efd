// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/linux/qt/qt_hyperlink.h"

namespace orvoca {
namespace {

// Checks which address hyperlinkUrl builds from a link's kind and its target text. Each LinkCase
// in the list becomes a separate run of the one parameterized test, which compares the encoded
// bytes.
struct LinkCase {
    LinkKind kind;
    std::string target;
    QString url;  // as the desktop receives it, fully encoded
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in LinkCase's namespace; a
// failure then names the target instead of dumping bytes.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.target;
}

class HyperlinkUrl : public ::testing::TestWithParam<LinkCase> {};

// A leading slash makes a local file, where a backslash is an ordinary character and becomes %5C.
// Two leading slashes or backslashes name a server instead, and there backslashes turn into
// slashes.
INSTANTIATE_TEST_SUITE_P(
    QtHyperlink, HyperlinkUrl,
    ::testing::Values(
        LinkCase{LinkKind::WebAddress, "http://www.example.com/a?b=1#c",
                 "http://www.example.com/a?b=1#c"},
        LinkCase{LinkKind::WebAddress, "https://例子.cn/路径",
                 "https://xn--fsqu00a.cn/%E8%B7%AF%E5%BE%84"},
        LinkCase{LinkKind::WebAddress, "ftp://files.example.com/x.zip",
                 "ftp://files.example.com/x.zip"},
        // An address without a scheme is a web address, not a file name.
        LinkCase{LinkKind::WebAddress, "www.example.com", "http://www.example.com"},
        LinkCase{LinkKind::WebAddress, "www.example.com/路径?a=1",
                 "http://www.example.com/%E8%B7%AF%E5%BE%84?a=1"},
        LinkCase{LinkKind::WebAddress, "", ""},
        LinkCase{LinkKind::WebAddress, "/home/用户/页面 1.html",
                 "file:///home/%E7%94%A8%E6%88%B7/%E9%A1%B5%E9%9D%A2%201.html"},
        LinkCase{LinkKind::WebAddress, "/tmp/a\\b.html", "file:///tmp/a%5Cb.html"},
        LinkCase{LinkKind::WebAddress, "//server/share/c.doc", "file://server/share/c.doc"},
        LinkCase{LinkKind::WebAddress, "\\\\server\\share\\c.doc", "file://server/share/c.doc"},
        LinkCase{LinkKind::EmailAddress, "someone@example.com", "mailto:someone@example.com"},
        LinkCase{LinkKind::EmailAddress, "", "mailto:"}));

TEST_P(HyperlinkUrl, IsWhatAClickOnTheLinkOpens) {
    const LinkCase& c = GetParam();
    // The encoded form is compared because a decoded one could hide a missing percent escape.
    EXPECT_EQ(hyperlinkUrl(c.kind, c.target).toEncoded(), c.url.toUtf8());
}

}  // namespace
}  // namespace orvoca
