// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/fake/memory_settings.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/scripted_dialogs.h"
#include "windows/startup.h"
#include "windows/windows_extension_offer.h"

namespace orvoca::test {
namespace {

using Argv = std::vector<std::string>;
// Checks when the user is asked to turn on a GNOME Shell extension that is installed but off, and
// what follows each answer. A test builds an Offer, scripts the dialog answers, runs the offer for
// one extension state, then reads the recorded boxes, the started commands and the stored "asked"
// setting. Settings and recordings last as long as their Offer, so a second run on the same one
// acts as a later start of the program.
const Argv kEnable = {"gnome-extensions", "enable", "windows@orvoca"};

struct Offer {
    MemorySettings settings;
    ScriptedDialogs dialogs;
    RecordingDesktopShell shell;
    // The command line tool counts as installed by default; the test for a desktop without it
    // clears this list first.
    Offer() { shell.installed = {"gnome-extensions"}; }
    void run(ExtensionState state) { offerWindowsExtension(state, settings, dialogs, shell); }
};

TEST(WindowsExtensionOffer, AnInstalledExtensionThatIsOffIsOfferedOnceAndYesTurnsItOn) {
    Offer offer;
    offer.dialogs.answers = {MessageAnswer::Yes};
    offer.run(ExtensionState::Off);
    ASSERT_EQ(offer.dialogs.shown.size(), 1U);
    const auto& question = offer.dialogs.shown.front();
    EXPECT_NE(question.text.find("GNOME Shell 扩展“windows@orvoca”"), std::string::npos);
    EXPECT_NE(question.text.find("现在打开它吗？"), std::string::npos);
    EXPECT_EQ(question.title, windowTitle());
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::Question);
    // Comparing the whole list also fails when a second command is started beside the expected
    // one.
    EXPECT_EQ(offer.shell.started, std::vector<Argv>{kEnable});
    EXPECT_TRUE(offer.settings.yes(Setting::WindowsExtensionAsked));
    // A later start that still finds it off (turned off again by the user) does not ask.
    offer.run(ExtensionState::Off);
    EXPECT_EQ(offer.dialogs.shown.size(), 1U);
    EXPECT_EQ(offer.shell.started.size(), 1U);
}

TEST(WindowsExtensionOffer, NoIsKeptAndTurnsNothingOn) {
    Offer offer;
    offer.dialogs.answers = {MessageAnswer::No};
    offer.run(ExtensionState::Off);
    EXPECT_EQ(offer.dialogs.shown.size(), 1U);
    EXPECT_TRUE(offer.shell.started.empty());
    offer.run(ExtensionState::Off);
    // The count covers both runs, so still one box means that a refusal also ends the asking.
    EXPECT_EQ(offer.dialogs.shown.size(), 1U);
}

TEST(WindowsExtensionOffer, WithoutGnomeExtensionsTheUserIsToldWhereToTurnItOn) {
    Offer offer;
    offer.shell.installed.clear();
    offer.dialogs.answers = {MessageAnswer::Yes};
    offer.run(ExtensionState::Off);
    // Stops the test here if the second box is absent, because shown[1] is read next. The first
    // box is the question, the second the hint after Yes.
    ASSERT_EQ(offer.dialogs.shown.size(), 2U);
    EXPECT_NE(offer.dialogs.shown[1].text.find("请在“扩展”程序里打开“windows@orvoca”"),
              std::string::npos);
    EXPECT_EQ(offer.dialogs.shown[1].icon, MessageIcon::Warning);
}

TEST(WindowsExtensionOffer, NothingIsAskedWhenItIsOnMissingOrNotNeeded) {
    for (const ExtensionState state :
         {ExtensionState::On, ExtensionState::Missing, ExtensionState::NotHere}) {
        // A new Offer for each state keeps a setting stored by one state from silencing the next.
        Offer offer;
        offer.run(state);
        EXPECT_TRUE(offer.dialogs.shown.empty()) << static_cast<int>(state);
        EXPECT_TRUE(offer.shell.started.empty()) << static_cast<int>(state);
        // A later start where it is installed and off still asks.
        EXPECT_FALSE(offer.settings.yes(Setting::WindowsExtensionAsked)) << static_cast<int>(state);
    }
}

}  // namespace
}  // namespace orvoca::test
