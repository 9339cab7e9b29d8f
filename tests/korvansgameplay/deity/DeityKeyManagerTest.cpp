// Deity key data and the composed key descriptions.
#include <gtest/gtest.h>

#include "../character/CharacterTableFixture.h"
#include "deity/DeityKeyManager.h"
#include "base/SysFunctionManager.h"
#include "deity/PlayerDeityState.h"
#include "pawn/KPlayerBase.h"
#include "ui/KOrvanTipReferenceData.h"

namespace {

std::string DeityKeyRow(int id, int flag, int kind) {
    WorldRow r(17, "0");
    r.Set(0, std::to_string(id)).Set(1, "k").Set(2, "10").Set(3, "11").Set(5, std::to_string(flag)).Set(8, std::to_string(kind));
    return r.Line();
}

// Templates s1 to s10 print their arguments in order, separated by "|".
const std::map<int32_t, std::u16string> kDeityTemplates = {
    {20, u"FIRE"},          {21, u"%s|%s|%d|%d"}, {22, u"%d"},          {23, u"%s"},       {24, u"%s|%d|%d"},
    {25, u"%s|%d"},         {26, u"%s|%s|%d|%d"}, {27, u"%s|%d|%d"},    {28, u"%s|%d|%d"}, {29, u"%s|%d|%d"},
    {30, u"%s|%d|%d"},
};

int DeityLookup(int32_t id, KBasicString& out) {
    auto it = kDeityTemplates.find(id);
    if (it == kDeityTemplates.end()) out.sprintf(u"T%d", id);
    else out = KBasicString(std::u16string_view(it->second));
    return 0;
}

class DeityKeyManagerTest : public CharacterTableTest {
protected:
    CDeityKeyManager* Keys() { return CDeityKeyManager::Instance(); }
    void WriteTables() {
        Write("RiriData/Common1/DeityKeyElfAttr.KDat", "# elves\n" + [] {
            WorldRow r(14, "0");
            r.Set(0, "3").Set(5, "900,2").Set(13, "ELF");
            return r.Line();
        }());
        Write("RiriData/Common1/KeyAttr.KDat", DeityKeyRow(0, 0, 1) + DeityKeyRow(1, 1, 4) + DeityKeyRow(2, 1, 2) +
                                                   DeityKeyRow(3, 1, 9) + DeityKeyRow(4, 1, 3) + DeityKeyRow(5, 1, 10) +
                                                   DeityKeyRow(6, 1, 5) + DeityKeyRow(7, 1, 8) + DeityKeyRow(8, 0, 1) +
                                                   DeityKeyRow(32, 1, 6) + DeityKeyRow(33, 1, 7) + DeityKeyRow(34, 1, 1));
        std::string des;
        for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 32, 33, 34}) {
            WorldRow r(13, "0");
            r.Set(0, std::to_string(k)).Set(1, "d");
            for (int i = 0; i < 11; ++i) r.Set(2 + i, std::to_string(20 + i));
            des += r.Line();
        }
        Write("RiriData/ClientSide1/DeityKeyDes.KDat", des);
        WorldRow v(35, "0");
        v.Set(0, "2").Set(1, "v").Set(2, "12").Set(3, "13").Set(4, "1.5").Set(5, "15").Set(6, "2.25");
        for (int c = 7; c <= 34; ++c) v.Set(c, std::to_string(c * 10));
        v.Set(18, "12");
        WorldRow zero(35, "0");
        Write("RiriData/ClientSide1/DeityKeyValue.KDat", zero.Line() + v.Line());
    }
};

TEST_F(DeityKeyManagerTest, DescriptionsPerKindAndRegion) {
    WorldTables::FStringLookup previous = WorldTables::SetStringLookup(&DeityLookup);
    WriteTables();
    Switches().Set(FO_ENABLENEWDEITYKEYTIP, 1);
    ASSERT_EQ(Keys()->Init(), 0);
    struct SCase {
        int region, key;
        const char16_t* text;  // null: nothing written
        bool options = false;
        const char16_t* tmpl = nullptr;  // the key's template for this case (the regions' own wording)
    };
    const float multiplier = 2.0f;
    const uint16_t count = 9;
    const SCase cases[] = {
        {0, 1, u"3.0|FIRE|12|2"},
        {3, 1, u"12|FIRE|3.0|2", false, u"%d|%s|%s|%d"},
        {7, 1, u"12|FIRE|3.0|2", false, u"%d|%s|%s|%d"},
        {6, 1, u"3.0|FIRE|12|2", false, u"%s|%s|%d|%d"},
        {0, 1, u"2.0|FIRE|12|9", true, u"%s|%s|%d|%d"},
        {0, 2, u"13"},
        {0, 3, u"2.2|5"},  // kind 9: %2.1f of 2.25
        {0, 4, u"3.0|270|280"},
        {0, 5, u"3.0|2", false, u"%s|%d"},  // kind 10, key 5: 12 * 0.2 truncated
        {3, 5, u"2|3.0", false, u"%d|%s"},
        {0, 6, u"3.0|FIRE|70|5"},
        {3, 6, u"FIRE|70|3.0|5", false, u"%s|%d|%s|%d"},
        {0, 7, u"FIRE|90|5"},
        {3, 7, u"90|FIRE|5", false, u"%d|%s|%d"},
        {0, 32, u"FIRE|15|5"},
        {0, 33, u"FIRE|80|5"},
        {0, 34, u"1.5"},
        // A template asking for other kinds than the rule gives prints the
        // conversions it cannot fill as they are, and reads nothing more.
        {3, 6, u"%d|%s|3.0|5|%d", false, u"%d|%s|%s|%d|%d"},
        {0, 8, nullptr},   // function flag 0
        {0, 40, nullptr},  // no key
    };
    static constexpr int kTemplateOfKey[35] = {0, 1, 2, 5, 10, 9, 6, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 7, 3};
    for (const SCase& c : cases) {
        Region().Set(c.region);
        SDeityKeyDes* des = nullptr;
        if (c.tmpl && Keys()->GetDeityKeyDes(c.key, des) == 0) des->s[kTemplateOfKey[c.key]] = c.tmpl;
        KBasicString out(u"old");
        const int rc = Keys()->ComposeDeityKeyDes(c.key, 2, out, c.options ? &multiplier : nullptr, c.options ? &count : nullptr);
        if (!c.text) {
            EXPECT_EQ(rc, -1) << c.key;
            EXPECT_TRUE(out.IsEmpty());
            continue;
        }
        EXPECT_EQ(rc, 0) << "region " << c.region << " key " << c.key;
        EXPECT_EQ(out.View(), std::u16string_view(c.text)) << "region " << c.region << " key " << c.key;
    }
    KBasicString out;
    EXPECT_EQ(Keys()->ComposeDeityKeyDes(1, 3, out), -1);  // no value row for level 3
    SDeityKeyValue* value = nullptr;
    EXPECT_EQ(Keys()->GetDeityKeyValue(0, value), -1);  // loaded, never handed out
    SDeityKeyAttr* key = nullptr;
    EXPECT_EQ(Keys()->GetKeyAttr(0, key), 0);
    SDeityKeyElfAttr* elf = nullptr;
    ASSERT_EQ(Keys()->GetKeyElfAttr(3, elf), 0);
    EXPECT_EQ(elf->nItemID, 900);
    EXPECT_EQ(elf->nCount, 2);
    EXPECT_EQ(Keys()->GetUIEmitterName(9).View(), u"UIEM02.B001");
    EXPECT_EQ(Keys()->GetUIEmitterName(6).View(), u"UIEM03.022");
    EXPECT_EQ(Keys()->GetKeyLevelExp(1), 10);
    EXPECT_EQ(Keys()->GetKeyLevelExp(10), 255);
    EXPECT_EQ(Keys()->GetKeyLevelExp(66), 214000);
    WorldTables::SetStringLookup(previous);
}

TEST_F(DeityKeyManagerTest, WithoutTheNewTipsDescriptionsStayEmpty) {
    WriteTables();
    ASSERT_EQ(Keys()->Init(), 0);
    KBasicString out;
    EXPECT_EQ(Keys()->ComposeDeityKeyDes(1, 2, out), -1);
    SDeityKeyDes* des = nullptr;
    EXPECT_EQ(Keys()->GetDeityKeyDes(1, des), -1);
}

TEST_F(DeityKeyManagerTest, MaxComposeNumFollowsTheKeyLevel) {
    KPlayerBase player;
    MainPlayerScope main;
    EXPECT_EQ(Keys()->GetMaxComposeNum(1), 0);
    main.Set(&player);
    for (auto [level, expected] : std::vector<std::pair<int, int>>{{0, 1}, {19, 1}, {20, 2}, {49, 2}, {50, 3}, {80, 4}, {255, 4}}) {
        player.DeityState().m_vecDeityKey.Resize(0);
        player.DeityState().m_vecDeityKey.PushBack(SDeityKeyData{1, uint8_t(level), 0});
        EXPECT_EQ(Keys()->GetMaxComposeNum(1), expected) << level;
    }
    EXPECT_EQ(Keys()->GetMaxComposeNum(2), 0);
}

TEST_F(DeityKeyManagerTest, BadTablesFailTheLoad) {
    struct SCase {
        const char* name;
        std::string keys;
        const char16_t* line;
    };
    const SCase cases[] = {
        {"function key without its flag", DeityKeyRow(40, 0, 1), u"nKeyID[40] >= eDKID_Function_DeityKey_StartID[32]"},
        {"id 255", DeityKeyRow(255, 1, 1), u"CDeityKeyManager::LoadDeityKey() nKeyID=255 outside 0 to 254"},
        {"negative id", DeityKeyRow(-1, 1, 1), u"nKeyID=-1 outside 0 to 254"},
        {"16 columns", WorldRow(16).Line(), u"CDeityKeyManager::LoadDeityKey() nTokenCount=16, MAX=17!!!"},
        {"20 columns", WorldRow(20).Line(), u"CDeityKeyManager::LoadDeityKey() nTokenCount=20, MAX=17!!!"},
        {"over-long", DeityKeyRow(1, 1, 1) + OverLongLine(), u"longer than"},
    };
    WriteTables();
    for (const SCase& c : cases) {
        Write("RiriData/Common1/KeyAttr.KDat", c.keys);
        KLogCapture log;
        EXPECT_EQ(Keys()->Init(), -1) << c.name;
        EXPECT_TRUE(log.Contains(c.line)) << c.name << log.Dump();
    }
    Write("RiriData/Common1/KeyAttr.KDat", DeityKeyRow(2, 1, 1) + DeityKeyRow(1, 1, 1));
    EXPECT_ANY_THROW(Keys()->Init());
    WriteTables();
    MissingIds().insert(900);
    KLogCapture log;
    EXPECT_EQ(Keys()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CDeityKeyElfManager::GetItem=900 error..."));
}

// Elf and description rows name the column that failed: the elf's three
// texts are resolved trade name first (the record's order), the trade name's
// line printing the string id and the others the elf id.
TEST_F(DeityKeyManagerTest, ElfAndDescriptionRowsNameTheirFailingColumn) {
    auto elf = [](const char* itemAndCount, int columns = 14) {
        WorldRow r(columns, "0");
        r.Set(0, "3").Set(1, "e").Set(2, "41").Set(3, "42").Set(4, "43").Set(5, itemAndCount);
        return r.Line();
    };
    struct SCase {
        const char* name;
        std::string elves;
        std::set<int32_t> missing;  // string ids that do not resolve
        const char16_t* line;
    };
    const SCase cases[] = {
        {"trade name", elf("900,2"), {42}, u"CDeityKeyElfManager::GetParserToken ElfTradeName ID=42"},
        {"trade name before name", elf("900,2"), {41, 42}, u"CDeityKeyElfManager::GetParserToken ElfTradeName ID=42"},
        {"name", elf("900,2"), {41}, u"CDeityKeyElfManager::GetParserToken A1 rKeyAttr.nKeyID=3"},
        {"third text", elf("900,2"), {43}, u"CDeityKeyElfManager::GetParserToken A2 rKeyAttr.nKeyID=3"},
        {"one number in column 5", elf("900"), {}, u"CDeityKeyElfManager::GetParserToken() A3 rKeyAttr.nKeyID=3"},
        {"13 columns", elf("900,2", 13), {}, u"CDeityKeyManager::LoadDeityKeyElf() nTokenCount=13, MAX=14!!!"},
    };
    WriteTables();
    for (const SCase& c : cases) {
        Write("RiriData/Common1/DeityKeyElfAttr.KDat", c.elves);
        MissingStrings() = c.missing;
        KLogCapture log;
        EXPECT_EQ(Keys()->Init(), -1) << c.name;
        EXPECT_TRUE(log.Contains(c.line)) << c.name << log.Dump();
    }
    MissingStrings().clear();
    WriteTables();
    Switches().Set(FO_ENABLENEWDEITYKEYTIP, 1);
    auto des = [](int key) {
        WorldRow r(13, "0");
        r.Set(0, std::to_string(key)).Set(1, "d");
        for (int i = 0; i < 11; ++i) r.Set(2 + i, std::to_string(60 + i));
        return r.Line();
    };
    {
        Write("RiriData/ClientSide1/DeityKeyDes.KDat", des(9));  // no key 9 in the key table
        KLogCapture log;
        EXPECT_EQ(Keys()->Init(), -1);
        EXPECT_TRUE(log.Contains(u"CDeityKeyManager::GetParserTokenKeyDes() rDeityKeyDes.nKeyID=9  ERROR")) << log.Dump();
    }
    {
        Write("RiriData/ClientSide1/DeityKeyDes.KDat", des(1));
        MissingStrings() = {65};
        KLogCapture log;
        EXPECT_EQ(Keys()->Init(), -1);
        EXPECT_TRUE(log.Contains(u"CDeityKeyManager::GetParserTokenKeyDes() rDeityKeyDes.nKeyID=1, StringInfoID=65"))
            << log.Dump();
    }
}

// A player pawn that the test owns.
class ComposeTipPlayer : public KPlayerBase {
public:
    ComposeTipPlayer() { m_bDestroyed = 0; }
    ~ComposeTipPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

std::u16string ComposeTipTexts(const KFormattedTextData& tip) {
    std::u16string all;
    for (const SFormattedTextItem* item : tip.m_vecItems)
        if (item && !item->m_strText.IsEmpty()) all += std::u16string(item->m_strText.View()) + u"\n";
    return all;
}

TEST_F(DeityKeyManagerTest, TheCompositionTipReadsThePlayersComposedKeys) {
    WorldTables::FStringLookup previous = WorldTables::SetStringLookup(&DeityLookup);
    WriteTables();
    Switches().Set(FO_ENABLENEWDEITYKEYTIP, 1);
    ASSERT_EQ(Keys()->Init(), 0);
    SDeityKeyAttr *multiplierKey = nullptr, *countKey = nullptr, *otherKey = nullptr;
    ASSERT_EQ(Keys()->GetKeyAttr(34, multiplierKey), 0);
    ASSERT_EQ(Keys()->GetKeyAttr(2, countKey), 0);
    ASSERT_EQ(Keys()->GetKeyAttr(33, otherKey), 0);
    ComposeTipPlayer player;
    MainPlayerScope main(&player);
    // Element key 5 holds 34 and 2 (held, level 2) and 33 (not held).
    player.DeityState().m_vecDeityKey.PushBack(SDeityKeyData{5, 2, 0, 0, 0});
    player.DeityState().m_vecDeityKey.PushBack(SDeityKeyData{34, 2, 5, 0, 0});
    player.DeityState().m_vecDeityKey.PushBack(SDeityKeyData{2, 2, 5, 0, 0});
    player.DeityState().m_vecComposeKeyInfo.push_back(SComposeKeyInfo{5, {{34, multiplierKey}, {33, otherKey}, {2, countKey}}});
    // Each held composed key's line, its name first, carries the multiplier
    // (1.5, level 2's c4, for key 34 of description kind 1) and the count
    // (13, level 2's c3, for key 2 of kind 2) the element key's composed
    // keys give; key 33, not held, has no line.
    KOrvanTipReferenceData tip;
    tip.GenerateDeityKeyComposeTipData(5);
    EXPECT_EQ(ComposeTipTexts(tip), std::u16string(multiplierKey->strName.View()) + u"-1.5\n" +
                                        std::u16string(countKey->strName.View()) + u"-13\n");
    // A key with nothing composed, or without its record, adds nothing.
    KOrvanTipReferenceData none;
    none.GenerateDeityKeyComposeTipData(34);
    player.DeityState().m_vecComposeKeyInfo.push_back(SComposeKeyInfo{6, {}});
    none.GenerateDeityKeyComposeTipData(6);
    EXPECT_EQ(none.IsEmpty(), 1);
    WorldTables::SetStringLookup(previous);
}

}  // namespace

TEST_F(DeityKeyManagerTest, ComposedKeysGiveMultiplierAndCountByDescriptionKind) {
    WorldTables::FStringLookup previous = WorldTables::SetStringLookup(&DeityLookup);
    WriteTables();
    Switches().Set(FO_ENABLENEWDEITYKEYTIP, 1);
    ASSERT_EQ(Keys()->Init(), 0);
    SDeityKeyAttr *multiplierKey = nullptr, *countKey = nullptr, *otherKey = nullptr;
    ASSERT_EQ(Keys()->GetKeyAttr(34, multiplierKey), 0);  // description kind 1
    ASSERT_EQ(Keys()->GetKeyAttr(2, countKey), 0);        // description kind 2
    ASSERT_EQ(Keys()->GetKeyAttr(33, otherKey), 0);       // description kind 7
    using Keys_ = std::vector<std::pair<int32_t, const SDeityKeyAttr*>>;
    struct SCase {
        const char* name;
        Keys_ keys;
        std::map<int32_t, int32_t> levels;  // missing: not held
        bool multiplier, count;
    };
    const SCase cases[] = {
        {"both, after another kind", {{33, otherKey}, {34, multiplierKey}, {2, countKey}}, {{33, 2}, {34, 2}, {2, 2}}, true, true},
        {"none composed", {}, {}, false, false},
        {"only the other kind", {{33, otherKey}}, {{33, 2}}, false, false},
        // The first key of a kind decides: its level has no value row, so
        // the later key of the same kind is not looked at.
        {"first of the kind without a row", {{34, multiplierKey}, {34, multiplierKey}, {2, countKey}},
         {{34, 3}, {2, 2}}, false, true},
        {"not held", {{34, multiplierKey}, {2, countKey}}, {}, false, false},
        {"no record", {{34, nullptr}, {2, countKey}}, {{2, 2}}, false, true},
    };
    for (const SCase& c : cases) {
        const auto options = Keys()->ComposeOptions(c.keys, [&](int32_t id) {
            auto it = c.levels.find(id);
            return it == c.levels.end() ? 0 : it->second;
        });
        ASSERT_EQ(options.Multiplier() != nullptr, c.multiplier) << c.name;
        ASSERT_EQ(options.Count() != nullptr, c.count) << c.name;
        if (c.multiplier) EXPECT_FLOAT_EQ(*options.Multiplier(), 1.5f) << c.name;  // level 2's c4
        if (c.count) EXPECT_EQ(*options.Count(), 13) << c.name;                    // level 2's c3
    }
    // A composed key's rule by element takes the element key's columns: key
    // 4 (kind 3) composed into element key 5 reads c29 and c30; an element
    // id outside 1 to 8 writes nothing.
    KBasicString out;
    ASSERT_EQ(Keys()->ComposeDeityKeyDes(5, 4, 2, out, nullptr, nullptr), 0);
    EXPECT_EQ(out.View(), u"3.0|290|300");
    const float multiplier = 1.5f;
    const uint16_t count = 13;
    ASSERT_EQ(Keys()->ComposeDeityKeyDes(5, 6, 2, out, &multiplier, &count), 0);  // kind 5
    EXPECT_EQ(out.View(), u"1.5|FIRE|70|13");
    EXPECT_EQ(Keys()->ComposeDeityKeyDes(40, 4, 2, out, nullptr, nullptr), -1);
    EXPECT_TRUE(out.IsEmpty());
    // The words are the element key's: its description's s0 and templates,
    // whatever the function key's own description says.
    SDeityKeyDes *element = nullptr, *function = nullptr;
    ASSERT_EQ(Keys()->GetDeityKeyDes(5, element), 0);
    ASSERT_EQ(Keys()->GetDeityKeyDes(6, function), 0);
    element->s[0] = u"WATER";
    function->s[0] = u"EARTH";
    function->s[6] = u"%s/%s/%d/%d";
    ASSERT_EQ(Keys()->ComposeDeityKeyDes(5, 6, 2, out, &multiplier, &count), 0);
    EXPECT_EQ(out.View(), u"1.5|WATER|70|13");
    WorldTables::SetStringLookup(previous);
}

TEST_F(DeityKeyManagerTest, TheFunctionKeyTipDescribesTheHeldFunctionKeyForEachElementKey) {
    WorldTables::FStringLookup previous = WorldTables::SetStringLookup(&DeityLookup);
    WriteTables();
    Switches().Set(FO_ENABLENEWDEITYKEYTIP, 1);
    ASSERT_EQ(Keys()->Init(), 0);
    ComposeTipPlayer player;
    MainPlayerScope main(&player);
    // Function key 32 (description kind 6) held at level 2.
    player.DeityState().m_vecDeityKey.PushBack(SDeityKeyData{32, 2, 0, 0, 0});
    // Each element key 1 to 8 gets the function key's rule at its level
    // (kind 6: s0, c5, the default count 5), in that element's words; the
    // element key's own rule and function flag play no part (key 8 is no
    // function key, key 1's own kind is 4).
    for (int32_t id = 1; id <= 8; ++id) {
        SDeityKeyDes* des = nullptr;
        ASSERT_EQ(Keys()->GetDeityKeyDes(id, des), 0);
        des->s[0].sprintf(u"E%d", id);
    }
    KOrvanTipReferenceData tip;
    tip.GenerateDeityKeyFuncKeyTipData(32);
    std::u16string expected;
    for (int32_t id = 1; id <= 8; ++id) {
        SDeityKeyAttr* element = nullptr;
        ASSERT_EQ(Keys()->GetKeyAttr(id, element), 0);
        KBasicString line;
        line.sprintf(u"%s-E%d|15|5\n", element->strName, id);
        expected += std::u16string(line.View());
    }
    EXPECT_EQ(ComposeTipTexts(tip), expected);
    // A key that is no function key, or one the player does not hold, adds nothing.
    KOrvanTipReferenceData none;
    none.GenerateDeityKeyFuncKeyTipData(8);
    none.GenerateDeityKeyFuncKeyTipData(33);
    EXPECT_EQ(none.IsEmpty(), 1);
    WorldTables::SetStringLookup(previous);
}
