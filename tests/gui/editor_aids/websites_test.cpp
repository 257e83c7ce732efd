// SPDX-License-Identifier: GPL-3.0-or-later
// "推荐网站列表：" and "添加推荐网站" over a real site.ini.

#include <QLineEdit>
#include <QTreeWidget>

#include "platform/linux/qt/qt_text.h"
#include "platform/text.h"
#include "platform/widget_names.h"
#include "schemes/site_list.h"
#include "tests/gui/editor_aids/aids_fixture.h"

namespace orvoca::test {
namespace {

// Drives the site list window and the add window it opens through their real widgets, with
// site.ini in the fixture's folder as the store behind both. The windows are modal, so a test
// hands whenModal its handler before the call that opens the window: the list's handler before
// chooseWebsite, the add window's before the click on the list's add button. The handler acts
// while that call is blocked and has to get the window closed, by a choice or by close(), for the
// test to go on. The result is then checked in the returned choice, in the list's rows and in
// site.ini.
class WebsitesTest : public AidsFixture {
protected:
    // Builds a new SiteList on each call, so sites added through one object are read back through
    // another over the same site.ini.
    SiteList sites() const { return SiteList(folder.path() / "site.ini"); }

    // Reads the rows from top to bottom, column 0 as the name and column 1 as the address.
    // Comparisons with the result therefore check the order of the sites too.
    static std::vector<Site> rows(QWidget& list) {
        std::vector<Site> result;
        auto* view = child<QTreeWidget>(list, widget_names::website_list::kSites);
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            const auto* item = view->topLevelItem(i);
            result.push_back({item->text(0).toStdString(), item->text(1).toStdString()});
        }
        return result;
    }
    // Makes the row current without a mouse event. The row must exist: topLevelItem gives null
    // outside the range, and the list would then have no current item.
    static void select(QWidget& list, int row) {
        auto* view = child<QTreeWidget>(list, widget_names::website_list::kSites);
        view->setCurrentItem(view->topLevelItem(row));
    }
};

TEST_F(WebsitesTest, AddsAChineseNamedSiteWithTheKeyboardAndChoosesIt) {
    // Filled inside the handler, because the rows have to be read while the list window is still
    // open.
    std::vector<Site> listed;
    whenModal("推荐网站列表：", [&](QWidget& list) {
        EXPECT_TRUE(rows(list).empty());
        auto* header = child<QTreeWidget>(list, widget_names::website_list::kSites)->headerItem();
        EXPECT_EQ(header->text(0), q("网站名称"));
        EXPECT_EQ(header->text(1), q("网址"));
        // Only registered here; it runs during the click on the list's add button further down.
        whenModal("添加推荐网站", [&](QWidget& add) {
            auto* name = child<QLineEdit>(add, widget_names::website_add::kName);
            auto* address = child<QLineEdit>(add, widget_names::website_add::kAddress);
            EXPECT_EQ(address->text(), QStringLiteral("http://"));
            name->setFocus();
            name->insert(q("百度一下"));  // typed through an input method
            // Return in the name field moves on to the address and does not submit a half-filled
            // form.
            QTest::keyClick(name, Qt::Key_Return);
            EXPECT_EQ(add.focusWidget(), address);  // the window's focus, active or not
            QApplication::processEvents();          // the caret goes to the end once focused
            QTest::keyClicks(address, QStringLiteral("www.baidu.com"));
            QTest::keyClick(address, Qt::Key_Return);
            EXPECT_EQ(name->text(), QString());
            EXPECT_EQ(address->text(), QStringLiteral("http://"));
            EXPECT_EQ(add.focusWidget(), name);
            // The window stays for the next site.
            // Tab selects a field's whole text; here typing still goes on after "http://".
            name->setText(QStringLiteral("Example"));
            QTest::keyClick(name, Qt::Key_Tab);
            QApplication::processEvents();
            QTest::keyClicks(address, QStringLiteral("example.org"));
            click(add, widget_names::website_add::kAdd);
            // Cancel ends the add window but takes nothing back: both sites are in the rows read
            // next.
            click(add, widget_names::website_add::kCancel);
        });
        click(list, widget_names::website_list::kAdd);
        listed = rows(list);
        select(list, 0);
        click(list, widget_names::website_list::kChoose);
    });
    const auto choice = aids.chooseWebsite(&owner);

    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->name, "百度一下");
    EXPECT_EQ(choice->address, "http://www.baidu.com");
    EXPECT_EQ(listed, (std::vector<Site>{{"百度一下", "http://www.baidu.com"},
                                         {"Example", "http://example.org"}}));
    // One message for each added site, so two here; cancelling adds none.
    EXPECT_EQ(dialogs.messages(),
              (std::vector<std::string>{"该网站已经添加完毕!", "该网站已经添加完毕!"}));
    EXPECT_EQ(dialogs.shown.front().title, "成功添加：");
    // Sections stand in the order of adding, each with a single site key and CR LF line ends.
    EXPECT_EQ(
        readDataTextFile(folder.path() / "site.ini"),
        "[百度一下]\r\nsite=http://www.baidu.com\r\n[Example]\r\nsite=http://example.org\r\n");
}

TEST_F(WebsitesTest, ADoubleClickChoosesAndClosingChoosesNothing) {
    ASSERT_EQ(sites().add("甲站", "http://a.example"), SiteWrite::Written);
    ASSERT_EQ(sites().add("乙站", "http://b.example"), SiteWrite::Written);
    whenModal("推荐网站列表：", [](QWidget& list) {
        auto* view = child<QTreeWidget>(list, widget_names::website_list::kSites);
        // visualItemRect answers in viewport coordinates, so the clicks below go to the viewport
        // and not to the tree widget itself.
        const QRect row = view->visualItemRect(view->topLevelItem(1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());
        // A window still open here would keep chooseWebsite blocked for good, so the failure is
        // recorded and the window closed by hand.
        if (list.isVisible()) {
            ADD_FAILURE() << "a double click did not choose";
            list.close();
        }
    });
    const auto choice = aids.chooseWebsite(&owner);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->name, "乙站");
    EXPECT_EQ(choice->address, "http://b.example");

    whenModal("推荐网站列表：", [](QWidget& list) {
        // A row is selected on purpose: closing must give no value even when there is something to
        // choose.
        select(list, 0);
        list.close();
    });
    EXPECT_FALSE(aids.chooseWebsite(&owner).has_value());
    // Nothing selected: choosing does nothing and the window stays.
    whenModal("推荐网站列表：", [](QWidget& list) {
        click(list, widget_names::website_list::kChoose);
        EXPECT_TRUE(list.isVisible());
        // The refused choice left the window open, so it needs its own close before chooseWebsite
        // can return.
        list.close();
    });
    EXPECT_FALSE(aids.chooseWebsite(&owner).has_value());
}

TEST_F(WebsitesTest, DeletingRemovesTheSiteFromFileAndListAndReplacingKeepsItsPlace) {
    ASSERT_EQ(sites().add("甲站", "http://a.example"), SiteWrite::Written);
    ASSERT_EQ(sites().add("乙站", "http://b.example"), SiteWrite::Written);
    ASSERT_EQ(sites().add("丙站", "http://c.example"), SiteWrite::Written);
    whenModal("推荐网站列表：", [](QWidget& list) {
        // Row 1 is the second of the three sites; the first and third must close up in their old
        // order.
        select(list, 1);
        click(list, widget_names::website_list::kRemove);
        EXPECT_EQ(rows(list),
                  (std::vector<Site>{{"甲站", "http://a.example"}, {"丙站", "http://c.example"}}));
        whenModal("添加推荐网站", [](QWidget& add) {
            child<QLineEdit>(add, widget_names::website_add::kName)->setText(q("甲站"));
            child<QLineEdit>(add, widget_names::website_add::kAddress)
                ->setText(QStringLiteral("a.example"));
            click(add, widget_names::website_add::kAdd);
            // Adding leaves this window open, so the click on the list's add button returns only
            // after this close.
            add.close();
        });
        click(list, widget_names::website_list::kAdd);
        EXPECT_EQ(rows(list),
                  (std::vector<Site>{{"甲站", "a.example"}, {"丙站", "http://c.example"}}));
        list.close();
    });
    aids.chooseWebsite(&owner);
    // Reads the file again after the window has gone, which shows that the removal and the
    // replacement were both stored.
    EXPECT_EQ(sites().sites(),
              (std::vector<Site>{{"甲站", "a.example"}, {"丙站", "http://c.example"}}));
}

TEST_F(WebsitesTest, ANameThatCannotBeASectionIsRefusedAndTheFieldsKeepTheirText) {
    whenModal("推荐网站列表：", [](QWidget& list) {
        whenModal("添加推荐网站", [](QWidget& add) {
            // Square brackets mark a section header in an ini file, and each site's name is used
            // as its section name.
            child<QLineEdit>(add, widget_names::website_add::kName)->setText(q("[新闻]"));
            child<QLineEdit>(add, widget_names::website_add::kAddress)
                ->setText(QStringLiteral("http://news.example"));
            click(add, widget_names::website_add::kAdd);
            EXPECT_EQ(child<QLineEdit>(add, widget_names::website_add::kName)->text(), q("[新闻]"));
            add.close();
        });
        click(list, widget_names::website_list::kAdd);
        EXPECT_TRUE(rows(list).empty());
        list.close();
    });
    aids.chooseWebsite(&owner);
    // Must hold before front() is called. The single message has to name the field at fault.
    ASSERT_EQ(dialogs.messages().size(), 1U);
    EXPECT_NE(dialogs.messages().front().find("网站名称"), std::string::npos);
    // The refusal comes before any write: not even an empty site.ini is left behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "site.ini"));
}

}  // namespace
}  // namespace orvoca::test
