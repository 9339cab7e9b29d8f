// The chat manager's code parser and its item-link strings: one row per
// code case, the state codes in sequence, the item link's split and join
// with the forger and level fields, and the per-text reset of the colour
// override and bracket switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatTestSupport.h"
#include "audio/KAudioManager.h"

namespace {

class ChatCodeParserTest : public ChatWorldFixture {
protected:
    int Parse(const std::u16string& body, SHyperLinkData& link, KColor color = KColor{255, 255, 255, 255}) {
        return m_pChat->ParseSingleHyperLink(std::u16string_view(body), &link, color);
    }
};

TEST_F(ChatCodeParserTest, EachCodeCaseParsesToItsRecord) {
    const KColor white{255, 255, 255, 255};
    struct Case {
        std::u16string body;
        int result;
        uint16_t kind;
        std::u16string text;
        int32_t value;
    } const cases[] = {
        {u"N", 1, HyperLinkName, u"[Hero]", 0},                     // empty name: the main player's
        {u"NBob", 1, HyperLinkName, u"[Bob]", 0},
        {u"MHarbour", 1, HyperLinkMap, u"[Harbour]", 0},
        {u"P12", 1, HyperLinkNPC, u"[Guard]", 12},
        {u"P13", 0, 0, u"", 0},                                     // an NPC the table does not hold
        {u"P65548", 1, HyperLinkNPC, u"[Guard]", 12},               // 65536 + 12: its low 16 bits
        {u"I7001C5", 1, HyperLinkItem, u"[Sword]", 7001},
        {u"I7002", 0, 0, u"", 0},                                   // no link flag
        {u"L12SLabel", 1, HyperLinkNumberedText, u"[Label]", 12},
        {u"LSLabel", 0, 0, u"", 0},                                 // no id before "S"
        {u"L12", 0, 0, u"", 0},
        {u"m10010X120Y45", 1, HyperLinkMapPosition, u"Harbour", 10010},
        {u"m10010X120Y45SQuay", 1, HyperLinkMapPosition, u"Quay", 10010},
        {u"m10010X120", 0, HyperLinkMapPosition, u"Harbour", 10010},  // "m" without "Y"
        {u"m99X1Y2", 0, 0, u"", 0},                                 // no such map
        {u"n", 0, 0, u"", 0},
        {u"nBob", 0, 0, u"", 0},
        {u"Q1", 0, 0, u"", 0},                                      // an unknown letter
        {u"/N", 0, 0, u"", 0},
        {u"T", 0, 0, u"", 0},                                       // no pending pack
        {u"Scharge", 1, HyperLinkSocialMotion, u"[S]", 40},         // battle message by its code
        {u"SCharge", 1, HyperLinkSocialMotion, u"[S]", 40},         // and by its name
        {u"Sretreat", 0, 0, u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body.begin(), c.body.end()));
        SHyperLinkData link;
        EXPECT_EQ(Parse(c.body, link), c.result);
        EXPECT_EQ(link.m_wKind, c.kind);
        EXPECT_EQ(U(link.m_strText), c.text);
        EXPECT_EQ(link.m_nValue, c.value);
    }
    SHyperLinkData item;
    ASSERT_EQ(Parse(u"I7001C5", item), 1);
    EXPECT_EQ(item.m_wCount, 5);
    EXPECT_EQ(item.m_Color, kSwordColor);
    SHyperLinkData position;
    ASSERT_EQ(Parse(u"m10010X120Y45", position), 1);
    EXPECT_EQ(position.m_nX, 120);
    EXPECT_EQ(position.m_nY, 45);
    EXPECT_EQ(position.m_Color, (KColor{255, 255, 140, 255}));
    SHyperLinkData numbered;
    ASSERT_EQ(Parse(u"L12SLabel", numbered), 1);
    EXPECT_EQ(numbered.m_Color, (KColor{255, 0, 0, 255}));
    SHyperLinkData name;
    ASSERT_EQ(Parse(u"NBob", name, KColor{255, 1, 2, 3}), 1);
    EXPECT_EQ(name.m_Color, (KColor{255, 1, 2, 3}));  // the caller's default
    EXPECT_EQ(m_pChat->ParseSingleHyperLink(KBasicString(u"NBob"), nullptr, white), -1);
}

TEST_F(ChatCodeParserTest, BattleMessagesOnlyOnBattleMapsAndTheirSoundPlaysOnce) {
    SHyperLinkData link;
    m_pMap->m_eInstanceType = 3;
    EXPECT_EQ(Parse(u"Scharge", link), 0);
    m_pMap->m_eInstanceType = 1;
    std::vector<std::u16string> played;
    KAudioManager::Instance()->Set2DPlayRequestObserver(
        [&](const KBasicString& package, const KBasicString& object, int32_t) {
            played.push_back(U(package) + u"." + U(object));
        });
    m_pChat->m_bPlayBattleMessageSound = 1;
    Region().Set(3);
    EXPECT_EQ(Parse(u"Scharge", link), 1);
    EXPECT_EQ(Parse(u"Scharge", link), 1);
    KAudioManager::Instance()->Set2DPlayRequestObserver(nullptr);
    EXPECT_EQ(played, std::vector<std::u16string>{u"VOICEEN.CHARGE"});
    EXPECT_EQ(m_pChat->m_bPlayBattleMessageSound, 0);
    // Without brackets the row's name shows.
    m_pChat->m_bBracketMode = 1;
    ASSERT_EQ(Parse(u"Scharge", link), 1);
    EXPECT_EQ(U(link.m_strText), u"Charge");
}

TEST_F(ChatCodeParserTest, StateCodesInSequence) {
    SHyperLinkData link;
    const KColor white{255, 255, 255, 255};
    // "C" red until "/C".
    ASSERT_EQ(Parse(u"CR255G000B000", link), 1);
    EXPECT_EQ(link.m_wKind, HyperLinkNone);
    EXPECT_TRUE(link.m_strText.IsEmpty());
    for (const std::u16string body : {u"NBob", u"P12", u"I7001", u"L1SA", u"m10010X1Y2"}) {
        SHyperLinkData coloured;
        ASSERT_EQ(Parse(body, coloured), 1);
        EXPECT_EQ(coloured.m_Color, (KColor{255, 255, 0, 0})) << std::string(body.begin(), body.end());
    }
    ASSERT_EQ(Parse(u"/C", link), 1);
    SHyperLinkData after;
    ASSERT_EQ(Parse(u"NBob", after), 1);
    EXPECT_EQ(after.m_Color, white);
    // "C" without "B": not a code, the override stays open with its colour.
    ASSERT_EQ(Parse(u"CR000G255B000", link), 1);
    EXPECT_EQ(Parse(u"CR255G255", link), 0);
    EXPECT_EQ(m_pChat->m_bColorOverride, 1);
    EXPECT_EQ(m_pChat->m_dwOverrideColor, (KColor{255, 0, 255, 0}));
    // "c" colours its own record only.
    SHyperLinkData marker;
    ASSERT_EQ(Parse(u"cR010G020B030", marker), 1);
    EXPECT_EQ(marker.m_wKind, HyperLinkNormalColor);
    EXPECT_EQ(marker.m_nValue, 1);
    EXPECT_EQ(marker.m_Color, (KColor{255, 10, 20, 30}));
    ASSERT_EQ(Parse(u"/c", marker), 1);
    EXPECT_EQ(marker.m_nValue, 0);
    EXPECT_EQ(Parse(u"cR010", marker), 0);
    // "X0" drops the brackets until "/X".
    KBasicString text(u"\\X0\\\\NBob\\\\/X\\\\NAl\\");
    m_pChat->ReplaceHyperLinkString(text, 1);
    EXPECT_EQ(U(text), u"Bob[Al]");
    KBasicString keep(u"\\X1\\\\NBob\\");
    m_pChat->ReplaceHyperLinkString(keep, 1);
    EXPECT_EQ(U(keep), u"[Bob]");
    // Only the value 0 drops them: any other digit keeps them.
    KBasicString two(u"\\X2\\\\NBob\\\\/X\\\\X0\\\\NAl\\");
    m_pChat->ReplaceHyperLinkString(two, 1);
    EXPECT_EQ(U(two), u"[Bob]Al");
}

TEST_F(ChatCodeParserTest, TheStateOfOneTextNeverReachesTheNext) {
    // One player's line leaves the colour override and the bracket switch
    // open; the next line is parsed as if they had been closed.
    KBasicString first(u"\\CR255G000B000\\\\X0\\\\NBob\\");
    m_pChat->ReplaceHyperLinkString(first, 1);
    EXPECT_EQ(U(first), u"Bob");
    EXPECT_EQ(m_pChat->m_bColorOverride, 0);
    EXPECT_EQ(m_pChat->m_bBracketMode, 0);
    KBasicString second(u"\\NAl\\");
    m_pChat->ReplaceHyperLinkString(second, 1);
    EXPECT_EQ(U(second), u"[Al]");
    // A refused candidate's closing backslash opens the next attempt.
    KBasicString refused(u"a\\y\\NBob\\ b\\");
    m_pChat->ReplaceHyperLinkString(refused, 1);
    EXPECT_EQ(U(refused), u"a\\y[Bob] b\\");
}

TEST_F(ChatCodeParserTest, APackServesOneTCodeAndCarriesItsFields) {
    Switches().Set(FO_ENABLEFORGENAME, 1);
    Switches().Set(FO_ENABLEEQUIPLOWERLEV, 1);
    KBasicString text = S(u"look \\T" + PackOf() + u"FSmithF;L12\\ twice \\T\\");
    ASSERT_EQ(m_pChat->SeparateItemPackdata4String(text), 0);
    EXPECT_EQ(U(text), u"look \\T\\ twice \\T\\");
    SHyperLinkData link;
    ASSERT_EQ(Parse(u"T", link), 1);
    EXPECT_EQ(link.m_wKind, HyperLinkPackedItem);
    EXPECT_EQ(U(link.m_strText), u"[Sword]");
    EXPECT_EQ(link.m_dwItemId, kSwordId);
    EXPECT_EQ(U(link.m_strForgeName), u"Smith");
    EXPECT_EQ(link.m_nLowerLevel, 12);
    EXPECT_EQ(link.m_abyItemPack[0], uint8_t(kSwordId & 0xFF));
    SHyperLinkData second;
    EXPECT_EQ(Parse(u"T", second), 0);  // the pack served the first "T"
    // A pack of an item without its link flag is refused.
    KBasicString other = S(u"\\T" + PackOf(kUnlinkedId) + u"\\");
    ASSERT_EQ(m_pChat->SeparateItemPackdata4String(other), 0);
    EXPECT_EQ(Parse(u"T", second), 0);
}

TEST_F(ChatCodeParserTest, ItemLinkStringsSplitAndJoin) {
    Switches().Set(FO_ENABLEFORGENAME, 1);
    Switches().Set(FO_ENABLEEQUIPLOWERLEV, 1);
    const std::u16string pack = PackOf();
    // 116 units, a forger and a two-digit level round-trip.
    const std::u16string whole = u"see \\T" + pack + u"FSmithF;L12\\ ok";
    KBasicString plain, joined;
    SChatItemPack record;
    ASSERT_EQ(m_pChat->SeparateItemPackdata4String(S(whole), plain, record), 0);
    EXPECT_EQ(U(plain), u"see \\T\\ ok");
    EXPECT_EQ(std::u16string(record.m_awPackData, 116), pack);
    EXPECT_EQ(record.m_nForgeNameLength, 5);
    EXPECT_EQ(record.m_nLowerLevel, 12);
    ASSERT_EQ(m_pChat->ComposeItemPackdata2String(plain, joined, record), 0);
    EXPECT_EQ(U(joined), whole);
    struct Case {
        std::u16string text;
        int result;
        std::u16string plain;
        int32_t forgeLength;
    } const cases[] = {
        {u"\\T" + pack.substr(0, 100), -1, u"", 0},                                   // 100 units
        {u"\\T" + pack + u"F" + std::u16string(20, u'N') + u"F;\\x", 0, u"\\T\\x", 0},  // a 20-character forger
        {u"\\T" + pack + u"L123\\", -1, u"", 0},                                      // a level of three digits
        {u"\\T" + pack + u"\\ LOL", 0, u"\\T\\ LOL", 0},                               // a capital L later
        {u"\\T" + pack + u"\\ aFredF; L5", 0, u"\\T\\ aFredF; L5", 0},                 // fields later in the line
        {u"no link", 101, u"no link", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        SChatItemPack one;
        KBasicString out;
        EXPECT_EQ(m_pChat->SeparateItemPackdata4String(S(c.text), out, one), c.result);
        if (c.result == -1) continue;
        EXPECT_EQ(U(out), c.plain);
        EXPECT_EQ(one.m_nForgeNameLength, c.forgeLength);
        KBasicString back;
        EXPECT_EQ(m_pChat->ComposeItemPackdata2String(out, back, one), c.result);
    }
    SChatItemPack broken;
    broken.m_wTerminator = 1;
    EXPECT_EQ(m_pChat->ComposeItemPackdata2String(S(u"a\\T\\"), joined, broken), -1);
}

TEST_F(ChatCodeParserTest, BracketAndWrapHelpers) {
    struct Case {
        std::u16string in, brackets, wrapped;
    } const cases[] = {
        {u"[Bob]", u"Bob", u"\\X0\\[Bob] \\/X\\"},
        {u"Bob]", u"Bob]", u"\\X0\\Bob] \\/X\\"},
        {u"]x[", u"]x[", u"\\X0\\]x[ \\/X\\"},  // "]" first: no bracketed part
        {u"a[Bob]c]", u"Bob", u"\\X0\\a[Bob]c] \\/X\\"},
        {u"Sword", u"Sword", u"\\X0\\ Sword \\/X\\"},
        {u"\\X0\\a", u"\\X0\\a", u"\\X0\\a"},
    };
    for (const Case& c : cases) {
        KBasicString a = S(c.in), b = S(c.in);
        CChatManager::RemoveBrackets(a);
        CChatManager::AddFormatTxt_AttachNoBrackets(b);
        EXPECT_EQ(U(a), c.brackets);
        EXPECT_EQ(U(b), c.wrapped);
    }
    static_assert(sizeof(SChatItemPack) == 276);
}

}  // namespace
