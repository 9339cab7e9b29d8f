// The shortcut set's sixty links: which links the bar admits and what picture
// each shows, which slots match an item or skill, the 51/0 requests byte by
// byte, the server's replies (short, bad and the swap echo), and the refresh
// masks kept per slot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "skills/PlayerSkillState.h"
#include "ui/KDragDrop.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/MotionManager.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"

namespace {

constexpr uint64_t kShortcutPlayerId = 0x0102030405060708ull;

// A player the bridge finds (made live without a level).
class ShortcutLivePlayer : public KPlayerBase {
public:
    ShortcutLivePlayer() { m_bDestroyed = 0; }
    ~ShortcutLivePlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class ShortcutDataTest : public GameTestFixture {
public:
    ~ShortcutDataTest() noexcept override { Bridge().UnBindAllKActor(); }

protected:
    ShortcutDataTest() {
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(kItemIdSlots);
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = 70;
        attr->strIconName = KBasicString(u"ITEM.070");
        m_pItems->m_arrpItemAttr[70] = std::move(attr);
        m_pSkills = Singletons().Fresh<CSkillManager>();
        auto* skill = new SSkillAttr;
        skill->wSkillID = 300;
        skill->byLev = 4;
        skill->wCostFlag = 0x40;
        skill->strIconName = KBasicString(u"SKILL.300");
        m_pSkills->m_mapSkill.InsertUnique((uint32_t(300) << 4) | 4, skill);
        m_pMotions = Singletons().Fresh<CMotionManager>();
        SMotionData motion;
        motion.m_unMotionID = 12;
        motion.m_strIconName = KBasicString(u"EMOTE.012");
        m_pMotions->AddMotionData(motion);
        m_Main.m_bMainPlayer = 1;
        m_Main.CreateUnfixDBData();
        m_Main.SetGameFunctionFlag(3, 12, 1);  // the emotion is unlocked
        Bridge().BindKActor(uint32_t(kShortcutPlayerId), uint32_t(kShortcutPlayerId >> 32), &m_Main);
    }
    CPlayerShortcut& Set() { return *m_Main.GetPlayerShortcut(); }
    // A reply payload: the player's id, then the bytes.
    int Reply(const std::vector<uint8_t>& bytes) {
        CMessageWriter out;
        for (int i = 0; i < 8; ++i) out.WriteU8(uint8_t(kShortcutPlayerId >> (8 * i)));
        for (uint8_t b : bytes) out.WriteU8(b);
        return Dispatch(51, 0, out);
    }
    std::vector<SShortcutData> Entries() {
        std::vector<SShortcutData> out;
        for (int32_t slot = 0; slot < CPlayerShortcut::kSlotCount; ++slot) out.push_back(Set().Entry(slot));
        return out;
    }

    CItemManager* m_pItems = nullptr;
    CSkillManager* m_pSkills = nullptr;
    CMotionManager* m_pMotions = nullptr;
    ShortcutLivePlayer m_Main;
    MainPlayerScope m_MainScope{&m_Main};
};

TEST_F(ShortcutDataTest, AdmissionAndPicturePerDragType) {
    struct Case {
        uint8_t type;
        uint32_t id;
        uint8_t index;
        int32_t admitted;
        int32_t shown;
        const char16_t* picture;  // null: left as it was
    };
    const Case cases[] = {
        {1, 70, 3, 0, 1, u"ITEM.070"},      {1, 71, 3, -1, 0, nullptr},       {2, 70, 5, 0, 1, u"ITEM.070"},
        {2, 99, 5, -1, 0, nullptr},         {3, 300, 4, 0, 1, u"SKILL.300"}, {3, 300, 5, -1, 0, nullptr},
        {5, 12, 0, 0, 1, u"EMOTE.012"},     {5, 13, 0, -1, 1, u""},          {6, 12, 0, 0, 1, u"EMOTE.012"},
        {22, 12, 0, 0, 1, u"EMOTE.012"},    {22, 13, 0, -1, 0, nullptr},     {15, 0, 0, 0, 1, u"EMOTE.ATK01"},
        {15, 9, 0, 0, 1, u"SKILL10.049"},   {15, 10, 0, 0, 0, nullptr},      {11, 1, 0, -1, 1, nullptr},
        {14, 1, 0, -1, 1, nullptr},         {7, 1, 0, -1, 0, nullptr},       {29, 1, 0, -1, 0, nullptr},
        {0, 70, 0, -1, 1, nullptr},         {4, 70, 0, -1, 0, nullptr},      {200, 70, 0, -1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " id " << c.id << " index " << int(c.index));
        EXPECT_EQ(CPlayerShortcut::CheckAddShortcutData(c.type, c.id, c.index), c.admitted);
        KBasicString picture(u"UNTOUCHED");
        EXPECT_EQ(CPlayerShortcut::GetShortcutPic(SShortcutData{c.type, c.index, {}, c.id}, picture), c.shown);
        if (c.picture) EXPECT_EQ(std::u16string(picture.c_str()), std::u16string(c.picture));
        else if (c.shown) EXPECT_EQ(std::u16string(picture.c_str()), u"UNTOUCHED");
    }
}

TEST_F(ShortcutDataTest, QueryDragItemMatchesByTypeIdAndIndex) {
    Set().AddLinkData(0, 0, 1, 70, 3);
    Set().AddLinkData(0, 5, 1, 70, 8);
    Set().AddLinkData(1, 2, 1, 71, 3);
    Set().AddLinkData(2, 0, 3, 300, 4);
    Set().AddLinkData(2, 1, 3, 300, 5);
    Set().AddLinkData(3, 3, 2, 70, 3);
    Set().AddLinkData(4, 4, 1, 70, 3);
    Set().DelLinkData(4, 4);  // an empty entry never matches, whatever it holds
    struct Case {
        uint16_t type;
        uint32_t id;
        uint8_t index;
        std::vector<uint8_t> slots;
    };
    const Case cases[] = {
        {1, 70, 255, {0, 5}},  {1, 70, 3, {0}},  {1, 0, 3, {0, 12}}, {1, 0, 255, {0, 5, 12}},
        {2, 70, 3, {33}},      {3, 300, 4, {20}}, {3, 300, 255, {}},  {3, 0, 4, {}},
        {1, 72, 255, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " id " << c.id << " index " << int(c.index));
        KVector<uint8_t> slots;
        slots.PushBack(99);
        Set().QueryDragItem(slots, c.type, c.id, c.index);
        EXPECT_EQ(std::vector<uint8_t>(slots.begin(), slots.end()), c.slots);
    }
    // A type 0, or id and index both 0, leaves the list as it was.
    for (auto [type, id, index] : {std::tuple{0, 70u, 3}, std::tuple{1, 0u, 0}}) {
        KVector<uint8_t> slots;
        slots.PushBack(99);
        Set().QueryDragItem(slots, uint16_t(type), id, uint8_t(index));
        EXPECT_EQ(std::vector<uint8_t>(slots.begin(), slots.end()), (std::vector<uint8_t>{99}));
    }
}

TEST_F(ShortcutDataTest, RequestsApplyLocallyAndSendTheirBytesOnceLoaded) {
    // Before the server's list is in nothing is sent, nothing changes.
    EXPECT_EQ(Set().C2SAddShortCut(0, 3, 1, 70, 6), 0);
    EXPECT_EQ(Set().C2SSwapShortCut(0, 3, 1, 4), 0);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(Set().Entry(3).byType, 0);

    Set().m_bLoadedShortcut = 1;
    EXPECT_EQ(Set().C2SAddShortCut(0, 3, 1, 70, 6), 0);
    EXPECT_EQ(Set().Entry(3), (SShortcutData{1, 6, {}, 70}));
    EXPECT_EQ(Set().C2SAddShortCut(1, 4, 3, 300, 4), 0);
    EXPECT_EQ(Set().C2SSwapShortCut(0, 3, 1, 4), 0);
    EXPECT_EQ(Set().Entry(3), (SShortcutData{3, 4, {}, 300}));
    EXPECT_EQ(Set().Entry(14), (SShortcutData{1, 6, {}, 70}));
    EXPECT_EQ(Set().C2SDelShortCut(1, 4, 1, 70, 6, 1), 0);
    EXPECT_EQ(Set().Entry(14).byType, 0);
    const std::vector<uint8_t> zeros(8, 0);
    auto with = [&](std::vector<uint8_t> tail) {
        std::vector<uint8_t> out = zeros;
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    EXPECT_EQ(Sent().Sent(),
              (std::vector<SSentGameMessage>{
                  {3, 51, 0, with({1, 1, 6, 3, 0, 0, 0, 0, 70, 0, 0, 0})},
                  {3, 51, 0, with({1, 3, 4, 14, 0, 0, 0, 0, 0x2C, 1, 0, 0})},
                  {3, 51, 0, with({3, 3, 4, 14, 1, 6, 3, 0})},
                  {3, 51, 0, with({2, 1, 6, 14, 0, 0, 0, 0, 70, 0, 0, 0})},
              }));
    // Refusals: a bad place, an unknown item.
    Sent().Clear();
    EXPECT_EQ(Set().C2SAddShortCut(6, 0, 1, 70, 6), -1);
    EXPECT_EQ(Set().C2SAddShortCut(0, 10, 1, 70, 6), -1);
    EXPECT_EQ(Set().C2SAddShortCut(0, 1, 1, 71, 6), -1);
    EXPECT_EQ(Set().C2SSwapShortCut(0, 0, 6, 0), 0);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(ShortcutDataTest, TheUpdateFillsAllSixtyAndShortOrBadRepliesChangeNothing) {
    std::vector<uint8_t> update = {0, 0, 0, 0};
    for (int32_t slot = 0; slot < 60; ++slot) {
        const std::vector<uint8_t> entry = {uint8_t(slot % 2 ? 15 : 0), uint8_t(slot), 0, 0, uint8_t(slot % 10), 0, 0, 0};
        update.insert(update.end(), entry.begin(), entry.end());
    }
    // One byte short: dropped with a line, not loaded.
    {
        KLogCapture log;
        std::vector<uint8_t> shorter(update.begin(), update.end() - 1);
        EXPECT_EQ(Reply(shorter), -1);
        EXPECT_EQ(log.Count(u"payload of 491 bytes, 492 needed"), 1u) << log.Dump();
        EXPECT_EQ(Set().m_bLoadedShortcut, 0);
        EXPECT_EQ(Set().Entry(1).byType, 0);
    }
    EXPECT_EQ(Reply(update), 0);
    EXPECT_EQ(Set().m_bLoadedShortcut, 1);
    EXPECT_EQ(Set().Entry(59), (SShortcutData{15, 59, {}, 9}));
    EXPECT_EQ(Set().Entry(58).byType, 0);
    const std::vector<SShortcutData> loaded = Entries();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
        const char16_t* line;
    };
    const Case cases[] = {
        {"add under 20 bytes", {1, 15, 0, 4, 1, 0, 0, 0, 3, 0, 0}, -1, u"payload of 19 bytes, 20 needed"},
        {"delete under 20 bytes", {2, 15, 0, 3, 1, 0, 0}, -1, u"payload of 15 bytes, 20 needed"},
        {"swap under 16 bytes", {3, 15, 0, 3, 15, 0}, -1, u"payload of 14 bytes, 16 needed"},
        {"add to slot 60", {1, 15, 0, 60, 1, 0, 0, 0, 3, 0, 0, 0}, -1, u"CPlayerShortcut::S2CAddShortcut slot 60 out of range"},
        {"delete of slot 60", {2, 15, 0, 60, 1, 0, 0, 0, 3, 0, 0, 0}, -1, u"CPlayerShortcut::S2CDelShortcut slot 60 out of range"},
        {"swap with slot 60", {3, 15, 0, 60, 15, 0, 1, 1}, -1, u"CPlayerShortcut::S2CSwapShortcut slot 60 out of range"},
        {"add with result 0", {1, 15, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}, 0, nullptr},
        {"an unknown action", {4, 15, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0}, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KLogCapture log;
        EXPECT_EQ(Reply(c.bytes), c.result);
        if (c.line) EXPECT_GE(log.Count(c.line), 1u) << log.Dump();
        EXPECT_EQ(Entries(), loaded);
    }
    {
        // A swap reply whose result is 0 asks for nothing, so its slots
        // are never taken: slot 60 there is no bad slot to refuse.
        KLogCapture log;
        EXPECT_EQ(Reply({3, 15, 0, 60, 15, 0, 1, 0}), 0);
        EXPECT_EQ(log.Count(u"out of range"), 0u) << log.Dump();
        EXPECT_EQ(Entries(), loaded);
    }
}

TEST_F(ShortcutDataTest, ASwapReplyNeverUndoesTheClientsOwnSwap) {
    Set().m_bLoadedShortcut = 1;
    Set().AddLinkData(0, 1, 1, 70, 2);
    Set().AddLinkData(2, 5, 3, 300, 4);
    ASSERT_EQ(Set().C2SSwapShortCut(0, 1, 2, 5), 0);
    const std::vector<SShortcutData> swapped = Entries();
    ASSERT_EQ(Set().Entry(1), (SShortcutData{3, 4, {}, 300}));
    // The server's echo of that swap (applied), in either order of the pair.
    EXPECT_EQ(Reply({3, 3, 4, 25, 1, 2, 1, 1}), 0);
    EXPECT_EQ(Entries(), swapped) << "the echo only clears the remembered swap";
    // A second echo is no longer ours: a server-made swap of the same pair.
    EXPECT_EQ(Reply({3, 1, 2, 1, 3, 4, 25, 1}), 0);
    EXPECT_EQ(Set().Entry(1), (SShortcutData{1, 2, {}, 70}));
    EXPECT_EQ(Set().Entry(25), (SShortcutData{3, 4, {}, 300}));
    // A pair the client never swapped, result 0: nothing.
    EXPECT_EQ(Reply({3, 0, 0, 7, 0, 0, 8, 0}), 0);
    EXPECT_EQ(Set().Entry(1), (SShortcutData{1, 2, {}, 70}));
    // Add and delete replies apply when their result says so.
    EXPECT_EQ(Reply({1, 15, 0, 59, 1, 0, 0, 0, 4, 0, 0, 0}), 0);
    EXPECT_EQ(Set().Entry(59), (SShortcutData{15, 0, {}, 4}));
    EXPECT_EQ(Reply({2, 15, 0, 59, 1, 0, 0, 0, 4, 0, 0, 0}), 0);
    EXPECT_EQ(Set().Entry(59).byType, 0);
}

TEST_F(ShortcutDataTest, RefreshMasksBelongToTheSlotAndSpawnClearsLinksNotTimers) {
    Set().AddLinkData(0, 2, 3, 300, 4);
    Set().AddLinkData(1, 2, 1, 70, 9);
    Set().AddLinkData(2, 2, 15, 4, 0);
    EXPECT_EQ(Set().GetSlotUpdateType(2), 0x47);
    EXPECT_EQ(Set().GetSlotUpdateType(12), 2) << "another page's entry at the same icon keeps its own mask";
    EXPECT_EQ(Set().GetSlotUpdateType(22), 0);
    ASSERT_EQ(Set().SetAccelCountDown(8, 5.0f, 1), 0);
    Set().SetLoadedPageData(3);
    Set().ClearAllShortcutData();
    EXPECT_EQ(Entries(), std::vector<SShortcutData>(60));
    EXPECT_EQ(Set().IsLoadedPageData(3), 0);
    SAccelCountDown timer;
    EXPECT_EQ(Set().GetCoolDownData(8, timer), CPlayerShortcut::kTimerFound);
}

TEST_F(ShortcutDataTest, EntryAccessRefusesBadPlaces) {
    Set().AddLinkData(0, 0, 1, 70, 2);
    const std::vector<SShortcutData> before = Entries();
    Set().AddLinkData(6, 0, 1, 70, 2);
    Set().AddLinkData(0, 10, 1, 70, 2);
    Set().AddLinkData(-1, 0, 1, 70, 2);
    Set().DelLinkData(0, -1);
    Set().SwapLinkData(0, 0, 5, 10);
    Set().SwapLinkData(0, 0, 0, 0);
    EXPECT_EQ(Entries(), before);
    SDragData drag;
    drag.m_wSourceKind = 7;
    EXPECT_EQ(Set().GetShortcutData(0, 0, drag), 0);
    EXPECT_EQ(drag.m_wDragType, 1);
    EXPECT_EQ(drag.m_dwItemId, 70u);
    EXPECT_EQ(drag.m_wSlotIndex, 2);
    EXPECT_EQ(drag.m_wSourceKind, 7) << "the other fields stay";
    EXPECT_EQ(Set().GetShortcutData(6, 0, drag), -1);
}

// The per-slot reads answer for a slot outside the sixty as for an empty,
// fresh slot, whatever the set holds around its tables.
TEST_F(ShortcutDataTest, SlotReadsOutsideTheSixtyAnswerAnEmptySlot) {
    Set().SetAccelCountDown(0x0303, 5.0f, 1);
    for (int32_t slot : {-1, CPlayerShortcut::kSlotCount}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(Set().Entry(slot), SShortcutData{});
        EXPECT_EQ(Set().GetSlotUpdateType(slot), 0);
        EXPECT_EQ(Set().SlotState(slot), CPlayerShortcut::SSlotState{});
    }
}

// A stackable item used up in one slot: its links move to another slot
// holding it, and the moved slots (not the backpack slot's number taken as
// an icon position) are refreshed with the new count.
TEST_F(ShortcutDataTest, LinksOfAUsedUpStackFollowTheItemAndTheirSlotsRefresh) {
    m_pItems->m_arrpItemAttr[70]->dwSystemFunctionFlag |= 8;
    CItemAreaMain& pack = *m_Main.GetItemAreaMain();
    pack.PutItem(4, 70, 2);
    pack.PutItem(30, 70, 3);
    Set().AddLinkData(0, 0, 1, 70, 4);
    Set().AddLinkData(1, 7, 1, 70, 4);
    Set().AddLinkData(0, 5, 1, 70, 30);
    EXPECT_EQ(Set().SlotState(17).nCount, 5);
    pack.RemoveItem(4);
    Set().OutOfDragItemInPack(70, 4);
    EXPECT_EQ(Set().Entry(0), (SShortcutData{1, 30, {}, 70}));
    EXPECT_EQ(Set().Entry(17), (SShortcutData{1, 30, {}, 70}));
    EXPECT_EQ(Set().SlotState(17).nCount, 3);
    EXPECT_EQ(Set().SlotState(0).nCount, 3);
    EXPECT_TRUE(Sent().Sent().empty()) << "the move is not a request";
    // A link whose item left the backpack altogether shows damage kind 3.
    pack.RemoveItem(30);
    Set().RefreshShortcutState(1, 7);
    EXPECT_EQ(Set().SlotState(17).nEquipPicShowType, 3);
}

// A link put over another keeps nothing of the one before: a skill link
// over a used-up stack's link shows neither the stack's count (its count is
// its level, set by the redraw) nor the damage picture of the vanished item,
// at every later refresh of its state.
TEST_F(ShortcutDataTest, ALinkPutOverAnotherKeepsNoneOfItsStateAtLaterRefreshes) {
    m_pItems->m_arrpItemAttr[70]->dwSystemFunctionFlag |= 8;
    CItemAreaMain& pack = *m_Main.GetItemAreaMain();
    pack.PutItem(4, 70, 5);
    Set().AddLinkData(0, 3, 1, 70, 4);
    ASSERT_EQ(Set().SlotState(3).nCount, 5);
    pack.RemoveItem(4);
    Set().RefreshShortcutState(0, 3);
    ASSERT_EQ(Set().SlotState(3).nEquipPicShowType, 3);
    Set().AddLinkData(0, 3, 3, 300, 4);
    Set().RefreshShortcutStateAll(0);
    EXPECT_EQ(Set().SlotState(3).nCount, -1) << "no count of the state over the skill's level";
    EXPECT_EQ(Set().SlotState(3).nEquipPicShowType, 0);
}

// The talent macro 2 is usable only with a talent value of kind 16 (its
// value plus 60 above 60); the other macros 4-9 always.
TEST_F(ShortcutDataTest, TheTalentMacroWaitsForItsTalentValue) {
    const struct {
        uint32_t macro;
        uint8_t talent;
        int32_t usable;
    } cases[] = {{2, 0, 5}, {2, 3, 1}, {4, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "macro " << c.macro << " talent " << int(c.talent));
        m_Main.SkillAreaState().m_byTalentValueA = c.talent;
        Set().AddLinkData(0, 0, 15, c.macro, 0);
        Set().RefreshShortcutState(0, 0);
        EXPECT_EQ(Set().SlotState(0).nUsable, c.usable);
    }
}

// Item links moved to another place keep their own items; only the second
// form gives them a new id. Item id 0 asks for the links of any item at the
// old place: both links there move and still name items 70 and 71.
TEST_F(ShortcutDataTest, MovedItemLinksKeepTheirItemsUnlessGivenANewId) {
    const struct {
        const char* what;
        uint32_t asked;  // the item asked for (0: any)
        uint8_t newType;
        bool newId;      // UpdateDragItem2 with id 80
        SShortcutData first, second;
    } cases[] = {
        {"one item", 70, 1, false, {1, 9, {}, 70}, {1, 4, {}, 71}},
        {"any item", 0, 2, false, {2, 9, {}, 70}, {2, 9, {}, 71}},
        {"a new id", 0, 1, true, {1, 9, {}, 80}, {1, 9, {}, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Set().AddLinkData(0, 2, 1, 70, 4);
        Set().AddLinkData(4, 6, 1, 71, 4);
        if (c.newId)
            Set().UpdateDragItem2(1, c.asked, 4, c.newType, 80, 9, 0);
        else
            Set().UpdateDragItem(c.asked, 1, 4, c.newType, 9, 0);
        EXPECT_EQ(Set().Entry(2), c.first);
        EXPECT_EQ(Set().Entry(46), c.second);
    }
}

// A skill link follows a relearned skill at an exact level only.
TEST_F(ShortcutDataTest, SkillLinksMoveByExactLevel) {
    auto* next = new SSkillAttr;
    next->wSkillID = 300;
    next->byLev = 5;
    m_pSkills->m_mapSkill.InsertUnique((uint32_t(300) << 4) | 5, next);
    Set().AddLinkData(0, 1, 3, 300, 4);
    Set().AddLinkData(3, 1, 3, 300, 5);
    Set().UpdateDragSkill(300, 4, 300, 5, 0);
    EXPECT_EQ(Set().Entry(1), (SShortcutData{3, 5, {}, 300}));
    EXPECT_EQ(Set().Entry(31), (SShortcutData{3, 5, {}, 300}));
    Set().UpdateDragSkill(300, 4, 301, 1, 0);
    EXPECT_EQ(Set().Entry(1).unID, 300u) << "no link at level 4 is left";
}

}  // namespace
