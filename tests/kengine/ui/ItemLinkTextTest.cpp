// The item link text form: split and join round trips with the forger and
// level switches off and on, the fields read only where writers put them,
// and the link builder with the player's lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFeatureSwitchesScope.h"
#include "ui/KItemLinkText.h"

namespace {

// The feature switches of one test (put back at its end).
class ItemLinkSwitches : public EngineFeatureSwitchesScope {
public:
    ItemLinkSwitches(int32_t forgeName, int32_t lowerLevel)
        : EngineFeatureSwitchesScope({.bForgeName = forgeName != 0, .bEquipLowerLevel = lowerLevel != 0}) {}
};

std::u16string LinkData(char16_t first = 0x0100) {
    std::u16string data;
    for (int i = 0; i < 116; ++i) data += char16_t(first + i);
    return data;
}

KBasicString S(const std::u16string& text) { return KBasicString(std::u16string_view(text)); }
std::u16string U(const KBasicString& text) { return std::u16string(text.View()); }

}  // namespace

TEST(ItemLinkText, TextsWithoutALinkOrWithACutLinkAreNotSplit) {
    ItemLinkSwitches switches(1, 1);
    SItemLinkSplitRecord record;
    KBasicString plain, out;
    EXPECT_EQ(KItemLinkText::Separate(S(u"plain text"), plain, record), KItemLinkText::kNoLink);
    EXPECT_EQ(U(plain), u"plain text");
    EXPECT_EQ(KItemLinkText::Compose(S(u"plain text"), out, record), KItemLinkText::kNoLink);
    EXPECT_EQ(U(out), u"plain text");
    struct Case {
        std::u16string text;
        int result;
    } const cases[] = {
        {u"ab\\T", -1},
        {u"\\T" + LinkData().substr(0, 115), -1},
        {u"\\T" + LinkData(), 0},  // exactly the data, nothing behind it
        {u"\\T" + LinkData() + u"L123\\", -1},  // a level of three digits
        {u"\\T" + LinkData() + u"L\\", -1},     // "L" with nothing behind it
        {u"\\T" + LinkData() + u"L12", -1},      // no closing backslash
        {u"\\T" + LinkData().substr(0, 60) + std::u16string(1, u'\0') + LinkData().substr(61) + u"\\",
         -1},  // a 0 unit in the data
    };
    for (const Case& c : cases) EXPECT_EQ(KItemLinkText::Separate(S(c.text), plain, record), c.result) << c.text.size();
    // A record that is not terminated, or a marker at the very end, is refused.
    out = S(u"untouched");
    record.m_wTerminator = 1;
    EXPECT_EQ(KItemLinkText::Compose(S(u"a\\T\\"), out, record), -1);
    record.m_wTerminator = 0;
    EXPECT_EQ(KItemLinkText::Compose(S(u"a\\T"), out, record), -1);
    EXPECT_EQ(U(out), u"untouched");
}

TEST(ItemLinkText, SplitAndJoinRoundTripWithTheSwitchesOffAndOn) {
    const std::u16string data = LinkData();
    struct Case {
        int32_t forge, level;
        std::u16string fields;
        int32_t nameLength;
        int32_t lowerLevel;
    };
    std::vector<Case> cases = {{0, 0, u"", 0, 0}, {1, 1, u"", 0, 0}};
    for (int n = 1; n <= 16; ++n) cases.push_back({1, 0, u"F" + std::u16string(size_t(n), u'N') + u"F;", n, 0});
    for (int32_t level : {1, 12, 99}) {
        const std::string ascii = std::to_string(level);
        const std::u16string digits(ascii.begin(), ascii.end());
        cases.push_back({0, 1, u"L" + digits, 0, level});
        cases.push_back({1, 1, u"FSmithF;L" + digits, 5, level});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fields.begin(), c.fields.end()));
        ItemLinkSwitches switches(c.forge, c.level);
        const std::u16string text = u"ab\\T" + data + c.fields + u"\\cd";
        SItemLinkSplitRecord record;
        KBasicString plain, joined;
        ASSERT_EQ(KItemLinkText::Separate(S(text), plain, record), 0);
        EXPECT_EQ(U(plain), u"ab\\T\\cd");
        EXPECT_EQ(std::u16string(record.m_awPackData, 116), data);
        EXPECT_EQ(record.m_nForgeNameLength, c.nameLength);
        EXPECT_EQ(record.m_nLowerLevel, c.lowerLevel);
        ASSERT_EQ(KItemLinkText::Compose(plain, joined, record), 0);
        EXPECT_EQ(U(joined), text);
    }
}

TEST(ItemLinkText, FieldsAreReadOnlyRightBehindTheDataSoUserTextStaysTheUsers) {
    const std::u16string link = u"\\T" + LinkData() + u"\\";
    ItemLinkSwitches switches(1, 1);
    for (const std::u16string& user : {std::u16string(u"F"), std::u16string(u"Fred F; ok"), std::u16string(u"L5"),
                                       std::u16string(u"xF;yL12"), std::u16string(u"FF;L1")}) {
        SCOPED_TRACE(std::string(user.begin(), user.end()));
        SItemLinkSplitRecord record;
        KBasicString plain, joined;
        ASSERT_EQ(KItemLinkText::Separate(S(link + user), plain, record), 0);
        EXPECT_EQ(U(plain), u"\\T\\" + user);
        EXPECT_EQ(record.m_nForgeNameLength, 0);
        EXPECT_EQ(record.m_nLowerLevel, 0);
        ASSERT_EQ(KItemLinkText::Compose(plain, joined, record), 0);
        EXPECT_EQ(U(joined), link + user);
    }
    // A name of 17 units is not copied, but its field is still taken out.
    SItemLinkSplitRecord record;
    KBasicString plain;
    const std::u16string longName = u"F" + std::u16string(17, u'N') + u"F;";
    ASSERT_EQ(KItemLinkText::Separate(S(u"\\T" + LinkData() + longName + u"\\x"), plain, record), 0);
    EXPECT_EQ(record.m_nForgeNameLength, 0);
    EXPECT_EQ(U(plain), u"\\T\\x");
    // A second marker behind the first link stays in the plain text.
    ASSERT_EQ(KItemLinkText::Separate(S(link + u"a\\Tb"), plain, record), 0);
    EXPECT_EQ(U(plain), u"\\T\\a\\Tb");
}

TEST(ItemLinkText, TheBuilderWritesTheFieldsOfThePlayersRecordsByTheSwitches) {
    std::vector<uint8_t> packed(232);
    for (size_t i = 0; i < packed.size(); ++i) packed[i] = uint8_t(i % 2 ? 0x01 : 0x20 + i / 2);
    KBasicString out;
    KItemLinkText::SetPlayerLookups(nullptr, nullptr);
    {
        ItemLinkSwitches switches(1, 1);
        ASSERT_EQ(KItemLinkText::BuildLinkText(packed.data(), packed.size(), 7, 7, out), 0);
        EXPECT_EQ(out.Length(), 2 + 116 + 1);  // no lookups: no records
        EXPECT_EQ(out[2], char16_t(0x0120));
        KItemLinkText::SetPlayerLookups([](uint32_t key) -> const char16_t* { return key == 7 ? u"Smith" : nullptr; },
                                        [](uint32_t key) -> int32_t { return key == 7 ? 12 : -1; });
        ASSERT_EQ(KItemLinkText::BuildLinkText(packed.data(), packed.size(), 7, 7, out), 0);
        EXPECT_EQ(U(out).substr(118), u"FSmithF;L12\\");
        KItemLinkText::SetPlayerLookups([](uint32_t) -> const char16_t* { return nullptr; },
                                        [](uint32_t) -> int32_t { return 100; });
        ASSERT_EQ(KItemLinkText::BuildLinkText(packed.data(), packed.size(), 7, 7, out), 0);
        EXPECT_EQ(U(out).substr(118), u"\\");  // a level the split could not read is not written
        ASSERT_EQ(KItemLinkText::BuildLinkText(packed.data(), packed.size(), 8, 8, out), 0);
        EXPECT_EQ(U(out).substr(118), u"\\");
        // A maker's name holding the link's own marks is left out, the
        // level stays: the split then gives back exactly the item.
        KItemLinkText::SetPlayerLookups(
            [](uint32_t key) -> const char16_t* { return key == 1 ? u"Sm\\ith" : key == 2 ? u"AF;B" : u"F"; },
            [](uint32_t) -> int32_t { return 7; });
        const struct {
            uint32_t key;
            std::u16string tail;
        } names[] = {{1, u"L7\\"}, {2, u"L7\\"}, {3, u"FFF;L7\\"}};
        for (const auto& n : names) {
            ASSERT_EQ(KItemLinkText::BuildLinkText(packed.data(), packed.size(), n.key, n.key, out), 0) << n.key;
            EXPECT_EQ(U(out).substr(118), n.tail) << n.key;
            KBasicString plain;
            SItemLinkSplitRecord record;
            EXPECT_EQ(KItemLinkText::Separate(out, plain, record), 0) << n.key;
            EXPECT_EQ(record.m_nLowerLevel, 7) << n.key;
        }
    }
    {
        ItemLinkSwitches switches(0, 0);
        ASSERT_EQ(KItemLinkText::BuildLinkText(packed.data(), packed.size(), 7, 7, out), 0);
        EXPECT_EQ(U(out).substr(118), u"\\");
    }
    out = S(u"kept");
    EXPECT_EQ(KItemLinkText::BuildLinkText(packed.data(), 231, 7, 7, out), -1);
    packed[10] = 0;
    packed[11] = 0;  // a zero unit cannot travel in a text
    EXPECT_EQ(KItemLinkText::BuildLinkText(packed.data(), packed.size(), 7, 7, out), -1);
    EXPECT_EQ(U(out), u"kept");
    KItemLinkText::SetPlayerLookups(nullptr, nullptr);
}
