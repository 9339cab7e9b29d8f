// The map manager's marks: the sizes and pictures of the icon types, the
// queue of pawns that still need a mark and its 4-second tick (found and
// loaded: handed on; gone: dropped; still loading: kept).
#include <gtest/gtest.h>

#include <vector>

#include "ChatWindowLines.h"
#include "GameTestFixture.h"
#include "base/MapRecords.h"
#include "base/StringInfoManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "team/BattleGroundManager.h"
#include "world/NPCManager.h"
#include "world/MapManager.h"
#include "maps/MapMarkIcons.h"

namespace {

// A bare actor whose load state the test sets by hand: PossessResource hands back m_bLoaded, so
// changing the field between two ticks turns a loading pawn into a loaded one.
class MarkActor : public KActor {
public:
    // Cleared so that the actor counts as live while a test uses it; the destructor sets the flag
    // again.
    MarkActor() { m_bDestroyed = 0; }
    ~MarkActor() noexcept(false) override { m_bDestroyed = 1; }
    int PossessResource() override { return m_bLoaded; }
    int m_bLoaded = 1;
};

// A player that counts as live and loaded without being created through the game, so its mark can
// be handed on at the first tick.
class LiveMarkPlayer : public KPlayerBase {
public:
    LiveMarkPlayer() {
        m_bDestroyed = 0;
        m_bPossessResource = 1;  // loaded
    }
    ~LiveMarkPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class MapMarksTest : public GameTestFixture {
protected:
    // The test framework builds a new fixture for each test, so every test asks for its own
    // manager and starts with empty mark lists.
    MapMarksTest() { m_pMaps = Singletons().Fresh<CMapManager>(); }
    // The bound actors are locals of the test bodies and already gone when this runs, so the
    // bridge has to let go of its pointers here.
    ~MapMarksTest() noexcept override { Bridge().UnBindAllKActor(); }
    // Makes the actor findable by id. The bridge takes the id as its low and high 32-bit halves,
    // and the actor carries the same id whole: 0x4400 becomes low 0x4400, high 0.
    void Bind(KActor& actor, uint64_t id) {
        actor.m_nObjectID = int64_t(id);
        Bridge().BindKActor(uint32_t(id), uint32_t(id >> 32), &actor);
    }
    // Builds an entry as the queue holds it: low half, high half, icon type, and the index -1 that
    // UpdateMap_AddPawn also gives.
    static CMapManager::SPendingPawnMark Mark(uint64_t id, int32_t type) {
        return CMapManager::SPendingPawnMark{uint32_t(id), uint32_t(id >> 32), type, -1};
    }
    CMapManager* m_pMaps = nullptr;
};

TEST_F(MapMarksTest, MarkSizesAndPicturesByIconType) {
    // The types are single bits. 16 and 2048 are absent because they are the NPC types, whose size
    // GetPawnMarkSize works out from the pawn.
    const struct {
        int32_t type;
        int32_t w, h;
        const char16_t* picture;
    } cases[] = {{1, 10, 10, u"NMINIMAP.SYM001"},    {2, 10, 10, u"NMINIMAP.SYM002"},   {4, 10, 10, u"NMINIMAP.SYM003"},
                 {8, 12, 13, u"NMINIMAP.TEST09"},    {32, 15, 20, u"NMINIMAP.MAPB06"},  {64, 11, 11, u"NMINIMAP.MAPB05"},
                 {128, 16, 16, u"MISSION.MIS008"},   {256, 16, 16, u"MINIMAP.TEST11"},  {512, 16, 16, u"NMINIMAP.MAPWARP"},
                 {1024, 33, 24, u"LARGEMAP.LAM012"}, {4096, 11, 12, u"NMINIMAP.TEST04"}, {8192, 11, 12, u"NMINIMAP.NPC017"},
                 {16384, 11, 12, u"NMINIMAP.NPC018"}, {32768, 11, 12, u"NMINIMAP.NPC016"}, {65536, 16, 16, u"NMINIMAP.SYM004"}};
    for (const auto& c : cases) {
        int32_t w = 0, h = 0;
        EXPECT_EQ(CMapManager::GetPawnMarkSizeByType(c.type, w, h), 0) << c.type;
        EXPECT_EQ(w, c.w) << c.type;
        EXPECT_EQ(h, c.h) << c.type;
        // Both sides become strings so that the text is compared and not the two pointers.
        EXPECT_EQ(std::u16string(CMapManager::GetSymbolPicture(c.type, 0, 0)), std::u16string(c.picture)) << c.type;
    }
    int32_t w = 0, h = 0;
    // 3 is the bits 1 and 2 together: a combination is no type of its own and answers -1.
    EXPECT_EQ(CMapManager::GetPawnMarkSizeByType(3, w, h), -1);
    // The later arguments choose another picture for the same type: 512 gave MAPWARP with zeros
    // above and gives WARPCN with 4.
    EXPECT_EQ(std::u16string(CMapManager::GetSymbolPicture(512, 4, 0)), u"MINIMAP.WARPCN");
    EXPECT_EQ(std::u16string(CMapManager::GetSymbolPicture(128, 0, 1)), u"MINIMAP.MIS02CN");
    EXPECT_EQ(CMapManager::GetFlashMarkSize(16, w, h), 0);
    EXPECT_EQ(w, 14);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(CMapManager::GetFlashMarkSize(5, w, h), 0);
    EXPECT_EQ(w, 11);
    EXPECT_EQ(h, 12);
    for (int32_t type : {1, 2, 4}) {
        EXPECT_EQ(CMapManager::GetCircleMarkSize(type, w, h), 0);
        EXPECT_EQ(w, 32);
        EXPECT_EQ(h, 32);
    }
}

// The NPC marks' debug lines name their case: a mark of an NPC type whose
// actor in sight is no NPC, and a mark whose NPC is gone and whose NPC id
// the table lacks.
TEST_F(MapMarksTest, NpcMarksWithoutTheirNpcNameTheirCase) {
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    // Must come before the calls below, since debug lines reach the chat only while debug output
    // is on.
    DebugLevel().Show(true);
    MarkActor stone;
    // Only 0x4400 is bound, to an actor that is no NPC. 0x4401 stays unbound and stands for a pawn
    // out of sight.
    Bind(stone, 0x4400);
    int32_t w = 0, h = 0;
    EXPECT_EQ(CMapManager::GetPawnMarkSize(16, 0x4400, w, h), -1);
    EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"Debug：CMapManager::GetPawnMarkSize() eKNPCBase_Role"}));
    EXPECT_EQ(CMapManager::GetPawnMarkSize(2048, 0x4401, w, h), 0) << "not in sight: the NPC size";
    EXPECT_EQ(w, 13);
    SPAWNICON2 icon;
    icon.eIconType = 16;
    icon.UID = 0x4401;
    icon.NpcID = 555;
    EXPECT_EQ(CMapManager::RefreshSymbolIcon2(icon), -1);
    // Take empties the list as it reads it, so this also shows that the size call for 0x4401 wrote
    // no line.
    EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"Debug：CMapManager::RefreshSymbolIcon2() GetNPCData 2"}));
}

TEST_F(MapMarksTest, TheTickHandsOnLoadedPawnsDropsGoneOnesAndKeepsLoadingOnes) {
    MarkActor loaded, loading;
    loading.m_bLoaded = 0;
    Bind(loaded, 0x10);
    Bind(loading, 0x20);
    m_pMaps->m_vecPendingMark.push_back(Mark(0x10, 2));
    m_pMaps->m_vecPendingMark.push_back(Mark(0x20, 2));
    m_pMaps->m_vecPendingMark.push_back(Mark(0x30, 2));  // never bound: gone
    // 4.0 seconds fill the interval in one step. Of the three entries 0x10 is placed, 0x20 stays
    // queued and 0x30 ends up in neither list.
    m_pMaps->Tick(4.0, 0);
    EXPECT_EQ(m_pMaps->m_vecPlacedMark,
              (std::vector<CMapManager::SPendingPawnMark>{Mark(0x10, 2)}));
    EXPECT_EQ(m_pMaps->m_vecPendingMark,
              (std::vector<CMapManager::SPendingPawnMark>{Mark(0x20, 2)}));
    // Loaded by the next tick: marked then, once.
    loading.m_bLoaded = 1;
    m_pMaps->Tick(4.0, 0);
    EXPECT_EQ(m_pMaps->m_vecPendingMark.size(), 0u);
    EXPECT_EQ(m_pMaps->m_vecPlacedMark.size(), 2u);
    m_pMaps->Tick(4.0, 0);
    EXPECT_EQ(m_pMaps->m_vecPlacedMark.size(), 2u);
}

TEST_F(MapMarksTest, PlayersAreQueuedByKindAndTheirMarksGoWithThem) {
    LiveMarkPlayer main, other;
    main.m_bMainPlayer = 1;
    // Declared after the players, so it ends before the player it points to is destroyed.
    MainPlayerScope scope(&main);
    Bind(main, 0x100);
    Bind(other, 0x200);
    m_pMaps->UpdateMap_AddPawn(&main);
    m_pMaps->UpdateMap_AddPawn(&other);
    // Adding the same pawn again is not filtered out: the queue then holds main, other, other.
    m_pMaps->UpdateMap_AddPawn(&other);
    ASSERT_EQ(m_pMaps->m_vecPendingMark.size(), 3u);
    EXPECT_EQ(m_pMaps->m_vecPendingMark[0].nIconType, 32);
    EXPECT_EQ(m_pMaps->m_vecPendingMark[1].nIconType, 2);
    EXPECT_EQ(m_pMaps->m_vecPendingMark[1].nIndex, -1);
    // Only the first queued entry of the pawn goes.
    m_pMaps->UpdateMap_DelPawn(&other);
    EXPECT_EQ(m_pMaps->m_vecPendingMark.size(), 2u);
    m_pMaps->Tick(4.0, 0);
    EXPECT_EQ(m_pMaps->m_vecPlacedMark.size(), 2u);
    // The same call works on marks already handed on: the tick emptied the queue, so this time the
    // entry leaves the placed list.
    m_pMaps->UpdateMap_DelPawn(&other);
    EXPECT_EQ(m_pMaps->m_vecPlacedMark.size(), 1u);
    // A map change clears the marks of the old map.
    m_pMaps->UpdateMap_Reload();
    EXPECT_EQ(m_pMaps->m_vecPlacedMark.size(), 0u);
}

// In a camp battleground (a map of instance type 1 or 12, battleground
// type 3, 8 or 13) the NPCs of the player's own camp get no mark: same camp
// mask, neither in fight-id mode, no owner. Any other case marks them.
TEST_F(MapMarksTest, ACampBattlegroundLeavesTheOwnCampsNpcsUnmarked) {
    // Each marked row breaks one condition of an unmarked one: {1, 8, 4} differs from {1, 8, 2} in
    // the camp, {16, 3, 2} from {1, 3, 2} in the instance type, and the last row in the owner.
    const struct {
        int32_t instance;
        uint8_t battle;
        int32_t npcCamp;  // 0: the NPC is in fight-id mode
        uint64_t owner;
        bool marked;
    } cases[] = {{1, 3, 2, 0, false},  {12, 13, 2, 0, false}, {1, 8, 2, 0, false}, {1, 8, 4, 0, true},
                 {16, 3, 2, 0, true},  {1, 5, 2, 0, true},    {1, 3, 0, 0, true},  {1, 3, 2, 0x99, true}};
    auto* battle = Singletons().Fresh<CBattleGroundManager>();
    LiveMarkPlayer main;
    main.m_bMainPlayer = 1;
    MainPlayerScope scope(&main);
    main.SetCampMask(2);
    SMapData map;
    main.m_pNowMapData = &map;
    SNPCData data;
    data.m_strName68 = u"NMINIMAP.NPC001";
    for (const auto& c : cases) {
        // The battleground type is a byte and would print as a character without the cast.
        SCOPED_TRACE(testing::Message() << c.instance << "/" << int(c.battle) << "/" << c.npcCamp << "/" << c.owner);
        map.m_eInstanceType = c.instance;
        battle->m_byBattleGroundType = c.battle;
        // A new NPC for each case, so that no camp mask, fight-id mode or owner carries over from
        // the case before.
        KNPCBase npc;
        npc.m_bDestroyed = 0;
        npc.m_pNPCData = &data;
        npc.m_byNPCKind = 12;  // a monster: mark type 1
        npc.m_nObjectID = 0x500;
        if (c.npcCamp) npc.SetCampMask(c.npcCamp);
        npc.m_qwOwnerID = c.owner;
        // Without this an entry queued by an earlier marked case would be counted again.
        m_pMaps->m_vecPendingMark.clear();
        m_pMaps->UpdateMap_AddPawn(&npc);
        EXPECT_EQ(m_pMaps->m_vecPendingMark.size(), c.marked ? 1u : 0u);
        npc.m_pNPCData = nullptr;
    }
    // The map record is destroyed before the player, so the player must not keep pointing at it.
    main.m_pNowMapData = nullptr;
}

// A map change asks for the extension data of every backpack item again.
TEST_F(MapMarksTest, AMapChangeMarksTheBackpacksItemsForTheirExtensionData) {
    LiveMarkPlayer main;
    main.m_bMainPlayer = 1;
    MainPlayerScope scope(&main);
    CItemAreaMain* backpack = main.GetItemAreaMain();
    ASSERT_NE(backpack, nullptr);
    backpack->SetMaxArea(40);
    ASSERT_GE(backpack->GetPageCount(), 1);
    // Walks every slot of every page, skips those without an item and returns how many items it
    // visited.
    auto forEachItem = [&](auto&& visit) {
        int32_t items = 0;
        for (int32_t page = 0; page < backpack->GetPageCount(); ++page)
            for (int32_t slot = 0; slot < backpack->GetPage(page)->GetCapacity(); ++slot)
                if (SITEMSTATUS* status = backpack->GetPage(page)->Slot(slot); status && status->pItem) {
                    visit(*status->pItem);
                    ++items;
                }
        return items;
    };
    // Clears the flag on all items and also proves that there are some; with an empty backpack the
    // item check after the reload would pass without testing anything.
    ASSERT_GT(forEachItem([](CCompItemData& item) { item.SetNeedExtension(0); }), 0);
    // The pages start clean, so the 1 read from page 0 at the end can only come from the reload.
    for (int32_t page = 0; page < backpack->GetPageCount(); ++page) ASSERT_EQ(backpack->IsNeedReceiveDirty(page), 0);
    m_pMaps->UpdateMap_Reload();
    forEachItem([](CCompItemData& item) { EXPECT_EQ(item.IsNeedReceiveDirty(), 1u); });
    EXPECT_EQ(backpack->IsNeedReceiveDirty(0), 1);
}

}  // namespace
