// The player's guild records: forge names and guild capes by index, with
// holes after deletes; the replace-all messages' counts, long names and
// worn links; the single updates' debug lines and cut messages; the guild
// name update and the equipment-disable request it makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameMessageTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "base/SocialWindowHooks.h"
#include "base/StringInfoManager.h"
#include "guild/GuildManager.h"
#include "guild/GuildMessages.h"
#include "guild/KGuildPage.h"
#include "items/PlayerItemState.h"
#include "guild/PlayerGuildState.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"

namespace {

// Stores v low byte first at offset at, first growing the buffer with zeros when it is too short.
// ForgeName relies on that growth to append a name behind its fixed 16 bytes. With v 0x0777 at
// offset 10, byte 10 becomes 0x77 and byte 11 becomes 0x07.
void GuildRecordPut16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
// The 64-bit form, also low byte first: 0x100000777 is stored as 77 07 00 00 01 00 00 00, so the
// upper half of a guild ID starts at at + 4.
void GuildRecordPut64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    if (b.size() < at + 8) b.resize(at + 8, 0);
    for (size_t i = 0; i < 8; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

class PlayerGuildRecordsTest : public GameTestFixture {
protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        Singletons().Fresh<CGuildManager>();
        m_pPlayer = std::make_unique<KPlayerBase>();
        // Slots 3, 4 and 5 are the filled ones the tests link records to. Slot 9 lies within the
        // 40 but stays empty, and the tests use it as the empty-slot failure; filling it here
        // would break those rows.
        m_pPlayer->GetItemAreaMain()->SetMaxArea(40);
        for (int32_t slot : {3, 4, 5}) m_pPlayer->GetItemAreaMain()->PutItem(slot, 1001, 1);
    }
    void TearDown() override {
        // The player goes before the base fixture is torn down, the reverse of the order in SetUp.
        m_pPlayer.reset();
        GameTestFixture::TearDown();
    }
    // 46/35: add (type 0) or delete (type 1).
    int ForgeName(uint8_t type, uint8_t place, uint16_t slotOrIndex, const std::u16string& name) {
        // The first 16 bytes are fixed: type at 8, place at 9, slot (add) or record index (delete)
        // at 10, name length at 12. The characters follow from 16, two bytes each. Bytes not set
        // here stay 0.
        std::vector<uint8_t> p(16, 0);
        p[8] = type;
        p[9] = place;
        GuildRecordPut16(p, 10, slotOrIndex);
        // The length is a single byte, so this helper can describe names of at most 255
        // characters.
        p[12] = uint8_t(name.size());
        for (size_t i = 0; i < name.size(); ++i) GuildRecordPut16(p, 16 + 2 * i, uint16_t(name[i]));
        CMessageReader reader(p.data(), p.size());
        return m_pPlayer->S2CUpdateForgeNameData(reader);
    }
    // Gives null when the lookup sets nothing. The tests dereference the result unchecked, so ask
    // only for a slot that SetUp filled.
    CCompItemData* Item(int32_t slot) {
        CCompItemData* item = nullptr;
        m_pPlayer->GetItemAreaMain()->GetItemByIdx(slot, item);
        return item;
    }
    std::unique_ptr<KPlayerBase> m_pPlayer;
};

TEST_F(PlayerGuildRecordsTest, ForgeNamesOf1To16AreTakenAndDeletesLeaveHoles) {
    struct Case {
        const char* what;
        std::u16string name;
        uint8_t place;
        uint16_t slot;
        int result;
    } const cases[] = {
        {"16 characters", u"ABCDEFGHIJKLMNOP", 0, 3, 0},
        {"17 characters", u"ABCDEFGHIJKLMNOPQ", 0, 4, -1},
        {"no name", u"", 0, 4, -1},
        {"an empty slot", u"Smith", 0, 9, -1},
        {"another place", u"Smith", 7, 4, -1},
        {"one character", u"S", 0, 4, 0},
    };
    // The rows share one player and their order matters. Only the first and last succeed, so slot
    // 3 gets record 0 and slot 4 record 1; a refused row that still added an entry would make the
    // size below more than 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ForgeName(0, c.place, c.slot, c.name), c.result);
    }
    ASSERT_EQ(m_pPlayer->ItemState().m_vecForgeNameData.size(), 2u);
    EXPECT_EQ(Item(3)->nForgeNameIdx, 0);
    EXPECT_EQ(Item(4)->nForgeNameIdx, 1);
    // Building the string from m_szName reads up to a zero, so this also requires a terminator
    // behind the sixteenth character.
    EXPECT_EQ(std::u16string(m_pPlayer->GetForgeNameData(0, 0)->m_szName), u"ABCDEFGHIJKLMNOP");
    // Deleting keeps the length; a later add goes after the hole.
    EXPECT_EQ(ForgeName(1, 0, 0, u""), 0);
    // Items hold a record's position. If the delete closed the gap, the record of slot 4 would
    // move to 0 while its item still said 1.
    EXPECT_EQ(m_pPlayer->ItemState().m_vecForgeNameData.size(), 2u);
    EXPECT_EQ(m_pPlayer->GetForgeNameData(0, 0), nullptr);
    EXPECT_NE(m_pPlayer->GetForgeNameData(0, 1), nullptr);
    EXPECT_EQ(ForgeName(1, 0, 0, u""), 0);   // an empty entry: nothing to free
    EXPECT_EQ(ForgeName(1, 0, 7, u""), -1);  // past the list
    EXPECT_EQ(ForgeName(2, 0, 0, u""), -1);  // an unknown type
    EXPECT_EQ(ForgeName(0, 0, 5, u"Ann"), 0);
    // The list held two entries, one of them a hole, so the new record is number 2; hole 0 is not
    // filled again.
    EXPECT_EQ(Item(5)->nForgeNameIdx, 2);
    EXPECT_EQ(m_pPlayer->GetForgeNameData(3, 0), nullptr);  // no list of place 3
}

TEST_F(PlayerGuildRecordsTest, CapesByIndexWithHolesAndWornCapesOnlyThroughTheWholeList) {
    EXPECT_EQ(m_pPlayer->AddGuildCapeData(0, 3, 0x777, 1), 0);
    EXPECT_EQ(m_pPlayer->AddGuildCapeData(1, 12, 0x777, 1), -1);  // worn: only the whole list links it
    EXPECT_EQ(m_pPlayer->AddGuildCapeData(0, 9, 0x777, 1), -1);   // an empty slot
    // Still 0 after the two refused adds: neither of them touched the link made by the first.
    EXPECT_EQ(Item(3)->nSpecialListIdx, 0);
    ASSERT_NE(m_pPlayer->GetGuildCapeData(0), nullptr);
    // The last two arguments of the add are the low and high halves of the ID: 1 shifted up by 32
    // bits plus 0x777 gives 0x100000777.
    EXPECT_EQ(m_pPlayer->GetGuildCapeData(0)->qwGuildID, 0x100000777ull);
    EXPECT_EQ(m_pPlayer->DelGuildCapeData(0), 0);
    // Deleting a cape hole again is an error, unlike a forge name, where the same repeat answers
    // 0.
    EXPECT_EQ(m_pPlayer->DelGuildCapeData(0), -1);
    EXPECT_EQ(m_pPlayer->GuildState().m_vecGuildCape.size(), 1u);
    EXPECT_EQ(m_pPlayer->AddGuildCapeData(0, 4, 5, 0), 0);
    // The deleted entry still counts in the length of 1, so this cape becomes record 1.
    EXPECT_EQ(Item(4)->nSpecialListIdx, 1);
    EXPECT_EQ(m_pPlayer->GetGuildCapeData(-1), nullptr);
    // The list now has two entries, 0 and 1, so index 2 is the first one past its end.
    EXPECT_EQ(m_pPlayer->GetGuildCapeData(2), nullptr);
}

TEST_F(PlayerGuildRecordsTest, WholeListsCheckTheirCountAndCutLongNames) {
    // count is what the message claims and entries is what it really carries; making them differ
    // gives a message too short for its count. bytes also picks the layout: 38 is a forge name
    // (place, length, slot, 17 characters), 12 is a cape (place, slot at 2, ID at 4).
    auto list = [](uint8_t count, uint8_t length, size_t entries, size_t bytes) {
        std::vector<uint8_t> p(12 + entries * bytes, 0);
        p[8] = count;
        for (size_t k = 0; k < entries; ++k) {
            const size_t at = 12 + k * bytes;
            p[at] = 0;  // backpack
            if (bytes == 38) {
                p[at + 1] = length;
                // Entry k names slot 3 + k, so two entries reach the filled slots 3 and 4.
                GuildRecordPut16(p, at + 2, uint16_t(3 + k));
                // All 17 characters are written whatever the length says, so the field has no
                // terminator and the cut to 16 has to come from the reading side.
                for (size_t i = 0; i < 17; ++i) GuildRecordPut16(p, at + 4 + 2 * i, uint16_t(u'a' + i));
            } else {
                GuildRecordPut16(p, at + 2, uint16_t(3 + k));
                GuildRecordPut64(p, at + 4, 0x777);
            }
        }
        return p;
    };
    // Forge names: a length of 17 is cut to 16; the entry keeps its place.
    std::vector<uint8_t> names = list(2, 17, 2, 38);
    CMessageReader reader(names.data(), names.size());
    EXPECT_EQ(m_pPlayer->S2CUpdateAllForgeNameData(reader), 0);
    ASSERT_EQ(m_pPlayer->ItemState().m_vecForgeNameData.size(), 2u);
    EXPECT_EQ(m_pPlayer->GetForgeNameData(0, 1)->byLength, 16);
    EXPECT_EQ(std::u16string(m_pPlayer->GetForgeNameData(0, 1)->m_szName), u"abcdefghijklmnop");
    EXPECT_EQ(Item(4)->nForgeNameIdx, 1);
    // A count past the message: nothing changes.
    std::vector<uint8_t> over = list(3, 5, 2, 38);
    CMessageReader overReader(over.data(), over.size());
    KLogCapture log;
    EXPECT_EQ(m_pPlayer->S2CUpdateAllForgeNameData(overReader), -1);
    // The two records of the earlier good list survive, so the count has to be checked before the
    // old list is dropped.
    EXPECT_EQ(m_pPlayer->ItemState().m_vecForgeNameData.size(), 2u);
    std::vector<uint8_t> storage = list(4, 5, 1, 38);
    CMessageReader storageReader(storage.data(), storage.size());
    EXPECT_EQ(m_pPlayer->S2CUpdateAllStorageForgeNameData(storageReader), -1);
    std::vector<uint8_t> guildStorage = list(2, 5, 1, 38);
    CMessageReader guildReader(guildStorage.data(), guildStorage.size());
    EXPECT_EQ(m_pPlayer->S2CUpdateAllGuildStorageForgeNameData(guildReader), -1);
    // Capes: the whole list links the backpack's items.
    std::vector<uint8_t> capes = list(2, 0, 2, 12);
    CMessageReader capeReader(capes.data(), capes.size());
    EXPECT_EQ(m_pPlayer->S2CUpdateAllGuildCapeData(capeReader), 0);
    EXPECT_EQ(Item(3)->nSpecialListIdx, 0);
    EXPECT_EQ(Item(4)->nSpecialListIdx, 1);
    // Nine capes would need 12 + 9 * 12 = 120 bytes against the 36 present; the two records just
    // loaded must remain.
    std::vector<uint8_t> capeOver = list(9, 0, 2, 12);
    CMessageReader capeOverReader(capeOver.data(), capeOver.size());
    EXPECT_EQ(m_pPlayer->S2CUpdateAllGuildCapeData(capeOverReader), -1);
    EXPECT_EQ(m_pPlayer->GuildState().m_vecGuildCape.size(), 2u);
}

TEST_F(PlayerGuildRecordsTest, AGuildNameUpdateSetsOrClearsTheGuildIdentity) {
    std::vector<uint8_t> p(GuildWire::kPgdBytes, 0);
    p[GuildWire::kPgdState] = GuildWire::kInGuildState;
    p[GuildWire::kPgdLevel] = 3;
    GuildRecordPut64(p, GuildWire::kPgdGuild, 0x100000777ull);
    // An unterminated name keeps 16 characters.
    for (size_t i = 0; i < 17; ++i) GuildRecordPut16(p, GuildWire::kPgdName + 2 * i, uint16_t(u'A' + i));
    EXPECT_EQ(m_pPlayer->S2CUpdateGuildName(p.data(), p.size()), 0);
    EXPECT_EQ(m_pPlayer->GuildState().m_bInGuild, 1);
    EXPECT_EQ(m_pPlayer->GuildState().m_strGuildName, KBasicString(u"ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(m_pPlayer->GuildState().m_nGuildLevel, 3);
    EXPECT_EQ(m_pPlayer->m_qwGuildID, 0x100000777ull);
    // Gives the cape ID a value other than 0, so that the check after the clearing update shows a
    // real reset.
    SGuildIcon icon{4, nullptr};
    m_pPlayer->SetGuildCapeIcon(&icon);
    EXPECT_EQ(m_pPlayer->GuildState().m_wGuildCapeID, 4);
    // Another state clears name, level, UID and the badge version.
    p[GuildWire::kPgdState] = 0;
    EXPECT_EQ(m_pPlayer->S2CUpdateGuildName(p.data(), p.size()), 0);
    EXPECT_EQ(m_pPlayer->GuildState().m_bInGuild, 0);
    EXPECT_TRUE(m_pPlayer->GuildState().m_strGuildName.IsEmpty());
    EXPECT_EQ(m_pPlayer->GuildState().m_nGuildLevel, 0);
    EXPECT_EQ(m_pPlayer->m_qwGuildID, 0u);
    EXPECT_EQ(m_pPlayer->GuildState().m_wGuildCapeID, 0);
    // A message cut before the name changes nothing.
    EXPECT_EQ(m_pPlayer->S2CUpdateGuildName(p.data(), 20), -1);
}

// The main player's guild name reaches the social window's guild page; another
// player's does not.
TEST_F(PlayerGuildRecordsTest, TheMainPlayersGuildNameReachesTheGuildPage) {
    // The hook is a plain function pointer, so its lambda cannot capture the local page and
    // reaches it through this static instead.
    static KGuildPage* s_pPage = nullptr;
    KGuildPage page;
    s_pPage = &page;
    ValueScope<KGuildPage* (*)()> guildPage(SSocialWindowHooks::s_pfnGuildPage, +[] { return s_pPage; });
    std::vector<uint8_t> p(GuildWire::kPgdBytes, 0);
    p[GuildWire::kPgdState] = GuildWire::kInGuildState;
    // The bytes behind the four characters are still 0 and end the name.
    for (size_t i = 0; i < 4; ++i) GuildRecordPut16(p, GuildWire::kPgdName + 2 * i, uint16_t(u"Owls"[i]));
    page.m_strCaption.Empty();
    EXPECT_EQ(m_pPlayer->S2CUpdateGuildName(p.data(), p.size()), 0);
    EXPECT_TRUE(page.m_strCaption.IsEmpty()) << "another player's guild";
    // The same message is sent again with only the main player changed, so the difference in the
    // caption comes from that alone.
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, m_pPlayer.get());
    EXPECT_EQ(m_pPlayer->S2CUpdateGuildName(p.data(), p.size()), 0);
    EXPECT_NE(std::u16string(page.m_strCaption.View()).find(u"Owls"), std::u16string::npos);
    // The static outlives the local page and must not keep pointing at it.
    s_pPage = nullptr;
}

// A guild name update of the main player asks for the disabled equipment
// once, at the first worn item of slots 0-16 with use flag 0x400, 0x800 or
// 0x1000; another player's update, other flags and slots past 16 ask nothing.
TEST_F(PlayerGuildRecordsTest, TheMainPlayersGuildChangeAsksOnceForItsDisabledEquipment) {
    CItemManager* items = Singletons().Fresh<CItemManager>();
    // The table is indexed by item ID, so the 100 entries have to cover every ID added below, 50
    // to 54.
    items->m_arrpItemAttr.resize(100);
    auto addItem = [&](uint32_t id, uint32_t useFlags) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->dwItemUseFlag = useFlags;
        items->m_arrpItemAttr[id] = std::move(attr);
    };
    addItem(50, 0x400);
    addItem(51, 0x800);
    addItem(52, 0x1000);
    // 0x200 and 0x2000 are the bits directly below and above the three that count, so a mask one
    // bit too wide on either side would show up here.
    addItem(53, 0x2000 | 0x200);
    addItem(54, 0);
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, uint32_t>> worn;  // slot, item id
        bool main;
        size_t requests;
    } const cases[] = {
        {"flag 0x400 in slot 0", {{0, 50}}, true, 1},
        {"flag 0x800 in slot 5", {{5, 51}}, true, 1},
        {"flag 0x1000 in slot 16, the last slot", {{16, 52}}, true, 1},
        {"two flagged items ask once", {{2, 50}, {9, 52}}, true, 1},
        {"other flags", {{3, 53}, {7, 54}}, true, 0},
        {"nothing worn", {}, true, 0},
        {"another player", {{0, 50}}, false, 0},
    };
    std::vector<uint8_t> p(GuildWire::kPgdBytes, 0);
    p[GuildWire::kPgdState] = GuildWire::kInGuildState;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own player, so nothing worn in an earlier row can cause a request.
        auto player = std::make_unique<KPlayerBase>();
        player->m_qwObjectId = 0x0000000500000007ull;
        player->CreateUnfixDBData_NonLogin();  // the worn slots
        for (const auto& [slot, id] : c.worn) {
            CCompItemData item;
            item.SetItemID(id);
            ASSERT_EQ(player->SetDollEquip(slot, &item, 0), 0);
        }
        ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, c.main ? player.get() : nullptr);
        // Cleared after the items are put on, so that only what the guild name update sends is
        // counted.
        Sent().Clear();
        EXPECT_EQ(player->S2CUpdateGuildName(p.data(), p.size()), 0);
        size_t requests = 0;
        for (const SSentGameMessage& m : Sent().Sent()) {
            if (m.mainType != eMainFuncType_Backpack || m.byCmdType != 17) continue;
            ++requests;
            std::vector<uint8_t> id(8, 0);
            // The payload is the object ID in eight bytes, low byte first: 07 00 00 00 05 00 00
            // 00. The ID has a filled upper half, so a request carrying only 32 bits would not
            // match.
            GuildRecordPut64(id, 0, player->m_qwObjectId);
            EXPECT_EQ(m.payload, id);
        }
        EXPECT_EQ(requests, c.requests);
    }
}

// A failed single update says why in a debug line (only while debug output
// is on) and answers -1.
TEST_F(PlayerGuildRecordsTest, AFailedSingleUpdateSaysWhyInADebugLine) {
    // The forge-name rows use this builder too, because type, place and slot sit at the same
    // offsets 8, 9 and 10 in both messages.
    auto capeMessage = [](uint8_t type, uint8_t place, uint16_t slot) {
        std::vector<uint8_t> p(20, 0);
        p[8] = type;
        p[9] = place;
        GuildRecordPut16(p, 10, slot);
        return p;
    };
    struct Case {
        const char* what;
        bool cape;
        std::vector<uint8_t> payload;
        const char16_t* line;
    };
    // Type and place stay 0, an add to the backpack. All 17 characters have room, so the message
    // is not refused as short.
    std::vector<uint8_t> longName(16 + 2 * 17, 0);
    longName[12] = 17;
    const Case cases[] = {
        {"a cape in an empty slot", true, capeMessage(0, 0, 9),
         u"Debug: S2CUpdateGuildCapeData() AddGuildCapeData error"},
        {"a cape record that is not there", true, capeMessage(1, 0, 4),
         u"Debug: S2CUpdateGuildCapeData() DelGuildCapeData error"},
        {"an unknown cape update", true, capeMessage(2, 0, 3),
         u"Debug: S2CUpdateGuildCapeData() Unknown byUpdateType"},
        {"a forge name of 17 characters", false, longName,
         u"Debug: S2CUpdateForgeNameData() AddForgeNameData error"},
        {"a forge name of another place", false, capeMessage(1, 5, 0),
         u"Debug: S2CUpdateForgeNameData() DelForgeNameData error"},
        {"an unknown forge-name update", false, capeMessage(3, 0, 3),
         u"Debug: S2CUpdateForgeNameData() Unknown byUpdateType"},
    };
    Singletons().Fresh<CStringInfoManager>();  // no chat window: the lines go to the log
    // Every row runs twice and must answer -1 both times; debug output decides only whether the
    // line appears. The second pass can reuse the player because a failed update leaves no record
    // behind.
    for (const bool shown : {true, false}) {
        DebugLevel().Show(shown);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (shown ? ", debug on" : ", debug off"));
            // A new capture for each row keeps a line logged by an earlier row from satisfying
            // this one.
            KLogCapture log;
            CMessageReader reader(c.payload.data(), c.payload.size());
            const int result =
                c.cape ? m_pPlayer->S2CUpdateGuildCapeData(reader) : m_pPlayer->S2CUpdateForgeNameData(reader);
            EXPECT_EQ(result, -1);
            EXPECT_EQ(log.Contains(c.line), shown) << log.Dump();
        }
    }
    EXPECT_TRUE(m_pPlayer->GuildState().m_vecGuildCape.empty());
    EXPECT_TRUE(m_pPlayer->ItemState().m_vecForgeNameData.empty());
}

// A forge-name message cut before its slot changes no record: it would
// otherwise read as a delete of record 0 or an add at slot 0.
TEST_F(PlayerGuildRecordsTest, ACutForgeNameMessageChangesNoRecord) {
    ASSERT_EQ(ForgeName(0, 0, 3, u"Smith"), 0);
    Singletons().Fresh<CStringInfoManager>();
    DebugLevel().Show(true);
    // 0 bytes hold nothing, 9 end right after the type, and 11 end between the two bytes of the
    // slot.
    for (size_t bytes : {0u, 9u, 11u}) {
        SCOPED_TRACE(bytes);
        std::vector<uint8_t> p(bytes, 0);
        // The guard keeps the write inside the buffer, which is empty in the first round.
        if (bytes > 8) p[8] = 1;  // a delete
        KLogCapture log;
        CMessageReader reader(p.data(), p.size());
        EXPECT_EQ(m_pPlayer->S2CUpdateForgeNameData(reader), -1);
        EXPECT_TRUE(log.Contains(u"Debug: S2CUpdateForgeNameData() a short message")) << log.Dump();
        ASSERT_NE(m_pPlayer->GetForgeNameData(0, 0), nullptr);
        EXPECT_EQ(std::u16string(m_pPlayer->GetForgeNameData(0, 0)->m_szName), u"Smith");
    }
    EXPECT_EQ(m_pPlayer->ItemState().m_vecForgeNameData.size(), 1u);
}

// The whole forge-name list links places 3-8 to the items worn in slots 6,
// 4, 7, 8, 9 and 10, and only those whose equipment rank is 2 or more;
// places 1, 2 and 9 link no worn item.
TEST_F(PlayerGuildRecordsTest, TheWholeForgeNameListLinksWornEquipmentOfRankTwoOrMore) {
    CItemManager* items = Singletons().Fresh<CItemManager>();
    items->m_arrpEquipmentAttr.resize(100);
    auto equipment = [&](uint32_t id, uint8_t rank) {
        auto attr = std::make_unique<SEQUIPMENTATTR>();
        attr->unItemID = id;
        attr->byEquipRank = rank;
        items->m_arrpEquipmentAttr[id] = std::move(attr);
    };
    // The three ranks are the limit itself (2), just below it (1) and well above it (7).
    equipment(60, 2);
    equipment(61, 1);
    equipment(62, 7);
    m_pPlayer->CreateUnfixDBData_NonLogin();
    struct Case {
        uint8_t place;
        int32_t wornSlot;
        uint32_t item;
        // An entry keeps its place in the list even when it links nothing: the third row links no
        // item, yet the fourth expects index 3.
        int32_t linked;  // the record's index, or -1
    } const cases[] = {
        {3, 6, 60, 0}, {4, 4, 62, 1}, {5, 7, 61, -1}, {6, 8, 60, 3}, {7, 9, 60, 4},
        {8, 10, 62, 5}, {1, 11, 60, -1}, {2, 5, 60, -1}, {9, 12, 60, -1},
    };
    std::vector<uint8_t> p(12 + 38 * std::size(cases), 0);
    p[8] = uint8_t(std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        const size_t at = 12 + 38 * k;
        p[at] = cases[k].place;
        p[at + 1] = 1;
        GuildRecordPut16(p, at + 4, u'M');
        CCompItemData item;
        item.SetItemID(cases[k].item);
        // Index 0 is a valid link, so the items start at -1 to make an untouched one recognisable.
        item.nForgeNameIdx = -1;
        ASSERT_EQ(m_pPlayer->SetDollEquip(cases[k].wornSlot, &item, 0), 0);
    }
    // The items have to be worn before this point, since the links are made while the list is
    // read.
    CMessageReader reader(p.data(), p.size());
    EXPECT_EQ(m_pPlayer->S2CUpdateAllForgeNameData(reader), 0);
    EXPECT_EQ(m_pPlayer->ItemState().m_vecForgeNameData.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "place " << int(c.place) << ", slot " << c.wornSlot);
        CCompItemData* worn = nullptr;
        // This lookup answers 100 for a worn item, where SetDollEquip answers 0. The assertion
        // also guards the dereference of worn below.
        ASSERT_EQ(m_pPlayer->GetDollEquip(c.wornSlot, worn), 100);
        EXPECT_EQ(worn->nForgeNameIdx, c.linked);
    }
}

}  // namespace
