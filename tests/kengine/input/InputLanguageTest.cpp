// The input-language word, its accessors, the reading-string stub and the
// cut-picture size fill.
#include <gtest/gtest.h>

#include <cstdint>

#include "input/InputLocale.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowBase.h"
#include "PlatformLocale.h"

namespace {

// The tests drive the engine through shared global state: a locale override is turned into the
// language word by CheckInputLocale, and the accessors then read whatever word is current. Because
// that word and the override outlive a single test, the fixture resets both after each one. The
// cut-picture test touches neither, so it runs without the fixture.
class InputLanguageTest : public ::testing::Test {
protected:
    void TearDown() override {
        CurrentInputLocale = 0;
        Platform::SetInputLocaleOverride("");
    }
};

TEST_F(InputLanguageTest, AccessorsSplitTheWordAlongTheLanguageIdentifier) {
    CurrentInputLocale = 0;
    EXPECT_EQ(GetLanguage(), 0);
    EXPECT_EQ(GetPrimaryLanguage(), 0u);
    EXPECT_EQ(GetSubLanguage(), 0u);
    // Only the low 16 bits count: 0xE0080404 and 0x04040404 both give 0x0404. Its low ten bits are
    // the primary language and the six above them the sublanguage, so 0x0C04 splits into 4 and 3.
    struct Case {
        uint32_t word;
        uint16_t language;
        uint32_t primary, sub;
    } const cases[] = {
        {0x04040404u, 1028, 4, 1}, {0xE0080404u, 1028, 4, 1}, {0xE00E0804u, 2052, 4, 2},
        {0x04110411u, 1041, 17, 1}, {0x04120412u, 1042, 18, 1}, {0x0C040C04u, 0x0C04, 4, 3},
    };
    for (const Case& c : cases) {
        CurrentInputLocale = c.word;
        EXPECT_EQ(GetLanguage(), c.language) << std::hex << c.word;
        EXPECT_EQ(GetPrimaryLanguage(), c.primary) << std::hex << c.word;
        EXPECT_EQ(GetSubLanguage(), c.sub) << std::hex << c.word;
    }
}

TEST_F(InputLanguageTest, TheWordComesFromTheLocaleInTheWindowsLayout) {
    // The identifier fills both halves of the word, as 0x0411 becomes 0x04110411. C, POSIX and an
    // unknown locale fall back to 0x0409.
    struct Case {
        const char* locale;
        uint32_t word;
    } const cases[] = {
        {"zh_TW.UTF-8", 0x04040404u}, {"zh_CN.UTF-8", 0x08040804u}, {"zh_HK", 0x0C040C04u},
        {"ja_JP.UTF-8", 0x04110411u}, {"ko_KR", 0x04120412u},       {"en_US.UTF-8", 0x04090409u},
        {"C", 0x04090409u},          {"POSIX", 0x04090409u},        {"xx_YY", 0x04090409u},
    };
    for (const Case& c : cases) {
        Platform::SetInputLocaleOverride(c.locale);
        CheckInputLocale();
        EXPECT_EQ(CurrentInputLocale, c.word) << c.locale;
    }
    EXPECT_EQ(Platform::LanguageIdOfLocale("de_DE@euro"), 0x0407);
    // The accessors never refresh the word.
    Platform::SetInputLocaleOverride("ja_JP");
    // The word is still 0x04090409 from the last case, hence 9; a refresh would have given 17 for
    // Japanese.
    EXPECT_EQ(GetPrimaryLanguage(), 9u);
}

TEST_F(InputLanguageTest, ReadingStringStubAnswersZeroAndWritesNothing) {
    EXPECT_EQ(g_pfnGetReadingString, &GetReadingStringStub);
    EXPECT_EQ(GetReadingStringStub(nullptr, 0, nullptr, nullptr, nullptr, nullptr), 0u);
    // Nonzero starting values make even a write of zero show up.
    char16_t buffer[4] = {u'x', u'y', u'z', 0};
    int32_t error = 7;
    uint32_t vertical = 8, maxLength = 9;
    EXPECT_EQ(g_pfnGetReadingString(&error, 4, buffer, &error, &vertical, &maxLength), 0u);
    EXPECT_EQ(buffer[0], u'x');
    EXPECT_EQ(error, 7);
    EXPECT_EQ(vertical, 8u);
    EXPECT_EQ(maxLength, 9u);
}

TEST(CutPictureTest, FillCutPicSizeTakesTheWindowSizeOnlyWhereTheSizeIsZero) {
    // Declared before the painter that will point to it, so it is destroyed after it.
    KWindowBase window;
    window.m_nWidth = 300;
    window.m_nHeight = 40;
    KSpellTileFun painter;
    SCutPicData record;
    record.m_fSrcHeight = 20.0f;
    painter.FillCutPicSize(record);  // no owner window: unchanged
    EXPECT_EQ(record.m_fSrcWidth, 0.0f);

    painter.m_pOwner = &window;
    painter.FillCutPicSize(record);
    EXPECT_EQ(record.m_fSrcWidth, 300.0f);
    EXPECT_EQ(record.m_fSrcHeight, 20.0f);
    window.m_nWidth = 500;  // once filled, the record keeps its size
    painter.FillCutPicSize(record);
    EXPECT_EQ(record.m_fSrcWidth, 300.0f);

    SCutPicData negative;
    // Only an exact zero counts as unset, so a negative width stays.
    negative.m_fSrcWidth = -5.0f;
    window.m_nHeight = 0;
    painter.FillCutPicSize(negative);
    EXPECT_EQ(negative.m_fSrcWidth, -5.0f);
    EXPECT_EQ(negative.m_fSrcHeight, 0.0f);  // a window of height 0 leaves 0

    // New records are filled from the owner too, whose width is 500 by now.
    painter.CreateCutPicDataSize(2);
    ASSERT_EQ(painter.m_vecCutPic.Count(), 2);
    EXPECT_EQ(painter.m_vecCutPic[1]->m_fSrcWidth, 500.0f);
    EXPECT_TRUE(painter.m_vecCutPic[1]->m_strPicName.IsEmpty());
    // The argument is an index: asking for 3 grows the list from two records to four, while a
    // negative index is refused.
    EXPECT_EQ(painter.CheckSize(3), 1);
    EXPECT_EQ(painter.m_vecCutPic.Count(), 4);
    EXPECT_EQ(painter.CheckSize(-1), 0);
}

}  // namespace
