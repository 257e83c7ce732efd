// SPDX-License-Identifier: GPL-3.0-or-later
// The stored codes of mode and language, read back as start-up reads them.

#include <gtest/gtest.h>

#include <string>

#include "core/voice_control_types.h"

namespace orvoca {
namespace {

// Pins the codes that stand for operating mode and recognition language, in both directions. Each
// mode goes out to its code and back, and the codes are also compared with literal strings, so a
// change made to both directions together still fails. Two parameterized suites feed single codes
// to the reading functions, malformed ones among them. Input that matches no known code is no
// error: it reads as MixedMode for the mode and as English for the language.
TEST(ControlTypes, ModeCodesRoundTrip) {
    for (OperatingMode mode :
         {OperatingMode::CommandMode, OperatingMode::TextMode, OperatingMode::MixedMode}) {
        EXPECT_EQ(operatingModeFromCode(operatingModeCode(mode)), mode);
    }
    EXPECT_EQ(operatingModeCode(OperatingMode::CommandMode), "1");
    EXPECT_EQ(operatingModeCode(OperatingMode::TextMode), "2");
    EXPECT_EQ(operatingModeCode(OperatingMode::MixedMode), "3");
}

struct ModeRead {
    const char* code;
    OperatingMode mode;
};

class ModeFromCode : public ::testing::TestWithParam<ModeRead> {};

// The match is exact, without trimming or digit folding: "1 " with its trailing space and the
// full-width "２" give MixedMode, just as "" and "0" do.
TEST_P(ModeFromCode, EveryOtherValueIsMixed) {
    EXPECT_EQ(operatingModeFromCode(GetParam().code), GetParam().mode) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(Codes, ModeFromCode,
                         ::testing::Values(ModeRead{"1", OperatingMode::CommandMode},
                                           ModeRead{"2", OperatingMode::TextMode},
                                           ModeRead{"3", OperatingMode::MixedMode},
                                           ModeRead{"", OperatingMode::MixedMode},
                                           ModeRead{"0", OperatingMode::MixedMode},
                                           ModeRead{"1 ", OperatingMode::MixedMode},
                                           ModeRead{"２", OperatingMode::MixedMode}));

struct LanguageRead {
    const char* code;
    RecognitionLanguage language;
};

class LanguageFromCode : public ::testing::TestWithParam<LanguageRead> {};

// The code is compared as text, not as a number: "00" and " 0" would both parse to zero, yet they
// read as English.
TEST_P(LanguageFromCode, OnlyZeroIsChinese) {
    EXPECT_EQ(recognitionLanguageFromCode(GetParam().code), GetParam().language) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(Codes, LanguageFromCode,
                         ::testing::Values(LanguageRead{"0", RecognitionLanguage::Chinese},
                                           LanguageRead{"1", RecognitionLanguage::English},
                                           LanguageRead{"", RecognitionLanguage::English},
                                           LanguageRead{"2", RecognitionLanguage::English},
                                           LanguageRead{"00", RecognitionLanguage::English},
                                           LanguageRead{" 0", RecognitionLanguage::English}));

TEST(ControlTypes, LanguageCodesNameTheSchemeFolders) {
    EXPECT_EQ(languageCode(RecognitionLanguage::Chinese), "0");
    EXPECT_EQ(languageCode(RecognitionLanguage::English), "1");
    // Chinese needs no round trip here, as the "0" pinned above is also a row of the Codes suite.
    EXPECT_EQ(recognitionLanguageFromCode(languageCode(RecognitionLanguage::English)),
              RecognitionLanguage::English);
}

}  // namespace
}  // namespace orvoca
