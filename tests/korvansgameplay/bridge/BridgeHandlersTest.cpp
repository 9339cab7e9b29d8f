// The bridge's handlers of actors, movement, fights, items, trade, missions,
// DNA, deity keys, the monster book, mob control, PvP, guides and system
// notices, driven through the dispatcher with payloads built by the writer:
// per main type a table of (sub command, payload) -> the operation reached
// (its "not built yet" line, or the state kept), and what is dropped with
// one log line and nothing applied.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ChatWindowLines.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "PublishTestSupport.h"
#include "WindowTestSupport.h"
#include "activity/KOrvanFacebookLinkPublishDlg.h"
#include "bridge/GameClientBridge.h"
#include "core/KMissingNames.h"
#include "GameFolderTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "HelpTestTables.h"
#include "ValueScope.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "deity/PlayerDeityState.h"
#include "guild/PlayerGuildState.h"
#include "pawn/PlayerPawnState.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/KPlayerBase.h"
#include "trade/NpcTradeManager.h"
#include "world/KInteractiveActor.h"
#include "world/NPCManager.h"
#include "pawn/KGhostManager.h"
#include "items/KOrvanBuyRightNowConfirmDlg.h"
#include "EngineScopes.h"
#include "engine/KGamePlayEngine.h"
#include "scene/KLevel.h"
#include "scene/KWeatherController.h"
#include "base/BroadcastTextHooks.h"
#include "base/StringInfoManager.h"

namespace {

constexpr uint64_t kMainId = 0x0102030405060708ull;
constexpr uint64_t kOtherId = 0x1112131415161718ull;
constexpr uint64_t kUnknownId = 0x7777777777777777ull;

// A player pawn made outside the object system that counts as live while
// the test holds it.
class LivePlayer : public KPlayerBase {
public:
    LivePlayer() { m_bDestroyed = 0; }
    ~LivePlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class BridgeHandlersTest : public GameTestFixture {
protected:
    BridgeHandlersTest() : m_MainScope(&m_Main) {
        m_Main.m_bMainPlayer = 1;
        Bridge().BindKActor(uint32_t(kMainId), uint32_t(kMainId >> 32), &m_Main);
        Bridge().BindKActor(uint32_t(kOtherId), uint32_t(kOtherId >> 32), &m_Other);
        // The NPC menu window (0x402), which the NPC function views need.
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 300, 2, 1, 1);
    }
    ~BridgeHandlersTest() noexcept override { Bridge().UnBindAllKActor(); }

    // A payload: the object id, then the bytes (zero-padded to 'size').
    static std::vector<uint8_t> Payload(uint64_t id, std::vector<uint8_t> bytes = {}, size_t size = 24) {
        std::vector<uint8_t> out(8, 0);
        for (int i = 0; i < 8; ++i) out[size_t(i)] = uint8_t(id >> (8 * i));
        out.insert(out.end(), bytes.begin(), bytes.end());
        if (out.size() < size) out.resize(size, 0);
        return out;
    }
    int Send(uint8_t main, uint8_t sub, const std::vector<uint8_t>& bytes) {
        CMessageWriter payload;
        payload.WriteBytes(bytes.data(), bytes.size());
        return Dispatch(main, sub, payload);
    }

    struct Case {
        uint8_t sub;
        std::vector<uint8_t> payload;
        int result;
        const char16_t* line;  // the one line expected, or null for none
    };
    void Run(uint8_t main, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // A missing text is reported once a run: each case starts afresh,
            // whatever ran before it in this process.
            CMissingNames::Reset();
            KLogCapture log;
            EXPECT_EQ(Send(main, c.sub, c.payload), c.result) << int(main) << "/" << int(c.sub);
            if (c.line)
                EXPECT_EQ(log.Count(c.line), 1u) << int(main) << "/" << int(c.sub) << "\n" << log.Dump();
            else
                EXPECT_EQ(log.Size(), 0u) << int(main) << "/" << int(c.sub) << "\n" << log.Dump();
        }
    }

    LivePlayer m_Main;
    LivePlayer m_Other;
    MainPlayerScope m_MainScope;
};

TEST_F(BridgeHandlersTest, PlayerMessagesReachTheirOperationsByMainType) {
    Run(eMainFuncType_Logout, {{0, Payload(kUnknownId), 0, nullptr},
                               {1, Payload(kMainId), 0, nullptr}});
    Run(eMainFuncType_Warp,
        {{8, Payload(kUnknownId), -1, nullptr},  // no lookup; no passport in the slot
         {45, Payload(kUnknownId), -1, u"KPlayerBase::S2CBranchWarp() no branch window: no offer"},
         {0, Payload(kOtherId, {0, 0, 0, 0}), 0, nullptr},
         {33, Payload(kOtherId), -1, u"KPlayerBase::S2COtherMapWarp"},
         {46, Payload(kMainId), -1, u"KPlayerBase::S2CommonInsWarpRes() instance 0 found 0, option window 0: no offer"},
         {13, Payload(kOtherId), -1, u"KPlayerBase::ProcessWarpCommand()  byCmdType = 13"},
         {0, Payload(kUnknownId), -1, nullptr}});
    // 38 has no object id: a three-byte experience report reaches its
    // handler, which drops it as short.
    Run(eMainFuncType_LifeSkill, {{2, {0, 0, 0}, -1, u"KPlayerBase::S2CSetLifeSkillExp: short message dropped"},
                                  {9, Payload(kMainId), -1, u"(src\\GameClientBridge:0) Fatal error!! byCmdType=9"}});
    Run(eMainFuncType_P2PTrade, {{201, Payload(kMainId), 0, nullptr},  // debug line, off
                                 {201, Payload(kOtherId), -1, nullptr},  // main player only
                                 {2, Payload(kMainId), -1, nullptr}});   // debug line, off
    Run(eMainFuncType_Storage, {{10, {17}, 0, u"KPlayerBase::S2CBuyStorageRent() Result=17"},
                                {13, Payload(kMainId), -1, nullptr},
                                {2, Payload(kMainId), -1, nullptr}});
    Run(eMainFuncType_NonPack, {{0, {0x22}, -1, u"KPlayerBase::S2CNonPackMessage: 1 bytes, 20 needed"},
                                {0, {0x02}, -1, u"KPlayerBase::S2CNotifyNonPackAll: 1 bytes, 4 needed"},
                                {0, {0x00}, -1, u"KPlayerBase::S2CNotifyNonPack: 1 bytes, 12 needed"},
                                {0, {0x01}, -1, nullptr}});
    Run(eMainFuncType_Backpack, {{9, Payload(kOtherId), -1, u"GameClientBridge::ProcessBackpackCommand"},
                                 {9, Payload(kUnknownId), -1, nullptr},
                                 {7, Payload(kUnknownId), -1, u"entries beyond the message: dropped"},
                                 {4, Payload(kMainId), -1, nullptr}});
    // 47/11 names its owner at 8; place 0x77 is past the list. 47/12 kind 0x77 is unknown.
    Run(eMainFuncType_StallItem, {{11, Payload(kUnknownId, Payload(kOtherId)), -1, u"KPlayerBase::S2CStallUpdateOne() place 119 refused\n"},
                                  {12, Payload(kUnknownId), -1, nullptr}});
    // The socket results act for the main player only.
    Run(eMainFuncType_LifeSkillItem, {{4, Payload(kOtherId), -1, u"48/4 for another player dropped"}});
    Run(eMainFuncType_RepairEquip, {{3, Payload(kMainId), -1, u"KPlayerBase::S2CRepairEquip() byRetval="},
                                    {8, Payload(kMainId), -1, nullptr}});
    Run(eMainFuncType_ItemFunction, {{1, Payload(kOtherId, {2}), 0, u"S2CSetHairColor()Color(R0, G0, B0) ID=0, Idx=0"},
                                     {0, Payload(kOtherId, {1}), 0, nullptr},  // debug line, off
                                     {13, Payload(kOtherId), 0, nullptr}});
    Run(eMainFuncType_RentService, {{1, Payload(kMainId), -1, u"S2CUpdateAllRentService() byCount 0"},
                                    {1, Payload(kOtherId), -1, nullptr}});
    // 93/1 reaches the player's dice results: one roll named, none sent.
    Run(eMainFuncType_DicePickItem, {{1, Payload(kMainId, {0, 0, 0, 0, 1}), -1,
                                      u"KPlayerBase::S2CDicePickItemRes rolls: 24 bytes, 56 needed"},
                                     {2, Payload(kMainId), 0, nullptr}});
    Run(eMainFuncType_NPCTalk, {{4, Payload(kMainId), 0, nullptr}});
    Run(eMainFuncType_Mission, {{17, Payload(kMainId), 0, nullptr},
                                {22, Payload(kMainId), 0, nullptr}});  // the new mission tips are off
    Run(eMainFuncType_DeityKey, {{5, Payload(kOtherId, {9}), -1, nullptr},
                                 {10, Payload(kOtherId), -1, u"KPlayerBase::ProcessDeityKeyCommand() byGamePlay_DeityKeyType=10)"}});
    Run(eMainFuncType_MonsterCollect, {{8, Payload(kOtherId), 0, nullptr}});
    Run(eMainFuncType_MobControl, {{9, Payload(kMainId, {}, 9), -1,
                                    u"GameClientBridge::ProcessMobControlCommand byCmdType=9 payload of 9 bytes, 10 needed"},
                                   {7, Payload(kMainId), -1, nullptr}});
    Run(eMainFuncType_GameTimeLimit, {{0, Payload(kMainId, {1}), 0, nullptr}});
    // 37/9 needs the minimap, which this fixture's layout lacks.
    Run(eMainFuncType_Instance, {{9, Payload(kMainId, {0, 0, 0, 0}), -1, nullptr},
                                 {21, Payload(kMainId), 0, nullptr},
                                 {9, Payload(kOtherId), -1, nullptr}});
    Run(eMainFuncType_UI, {{0, Payload(kMainId, {3}), 0, nullptr},
                           {0, Payload(kMainId, {4}), -1, nullptr}});
    // With the PvP switch off the PvP manager drops its results.
    Run(eMainFuncType_PVP, {{0, Payload(kMainId), 0, nullptr},
                            {2, Payload(kUnknownId), 0, nullptr}});
    // No billboard window: nobody takes the ranking page.
    Run(eMainFuncType_RankGame, {{2, Payload(kUnknownId), -1, nullptr},
                                 {1, Payload(kUnknownId), 0, nullptr}});
}

TEST_F(BridgeHandlersTest, ShortPayloadsAndUnknownSubCommandsAreDroppedWithOneLine) {
    // Under the object id: one line naming the handler, nothing applied.
    Run(eMainFuncType_Warp, {{0, {1, 2, 3}, -1,
                              u"GameClientBridge::ProcessWarpCommand byCmdType=0 payload of 3 bytes, 8 needed, message dropped"}});
    Run(eMainFuncType_Storage, {{34, {}, -1, u"GameClientBridge::ProcessStorageCommand byCmdType=34 payload of 0 bytes, 1 needed"}});
    Run(eMainFuncType_System, {{3, {0, 0, 0, 0, 1}, -1, u"payload of 5 bytes, 12 needed, message dropped"}});
    // Unknown sub commands that were fatal reports: one ERROR line.
    Run(eMainFuncType_DNA, {{99, Payload(kMainId), -1, u"(src\\GameClientBridge:0) Fatal error!! byCmdType=99"}});
    Run(eMainFuncType_SocialMotion, {{7, Payload(kOtherId), -1, u"(src\\GameClientBridge:0) Fatal error!! byCmdType=7"}});
    Run(eMainFuncType_GMCmd, {{0, std::vector<uint8_t>{0, 0, 0, 0, 0x39, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1,
                               u"(src\\GameClientBridge:550) Fatal error!! byCmdType=0, message dropped"}});
    // With debug texts on, the debug lines show.
    DebugLevel().Show(true);
    KLogCapture log;
    EXPECT_EQ(Send(eMainFuncType_Backpack, 4, Payload(kMainId)), -1);
    EXPECT_TRUE(log.Contains(u"ShowGameMessage Debug：ProcessBackpackCommand() Undefine Type")) << log.Dump();
    // Storage sub commands no handler knows, on either side of the guild's
    // rows, with or without a guild manager.
    for (uint8_t sub : {2, 20, 21, 27, 28, 30, 31, 35, 200}) {
        KLogCapture storage;
        EXPECT_EQ(Send(eMainFuncType_Storage, sub, Payload(kMainId)), -1) << int(sub);
        EXPECT_EQ(storage.Count(u"ShowGameMessage Debug：ProcessStorageCommand() Undefine Type"), 1u)
            << int(sub) << "\n" << storage.Dump();
    }
    EXPECT_EQ(Send(eMainFuncType_ItemFunction, 0, Payload(kOtherId, {1})), 0);
    EXPECT_TRUE(log.Contains(u"ShowGameMessage Debug：EIBT_PetColorDye byColorType=1")) << log.Dump();
    EXPECT_EQ(Send(eMainFuncType_Mission, 9, {}), -1);
    EXPECT_TRUE(log.Contains(u"ShowGameMessage Debug：ProcessMissionCommand() Undefine Type")) << log.Dump();
    EXPECT_EQ(Send(eMainFuncType_NPCTalk, 5, {}), -1);
    EXPECT_TRUE(log.Contains(u"ShowGameMessage Debug：ProcessNPCTalkCommand() Undefine Type")) << log.Dump();
}

TEST_F(BridgeHandlersTest, StateTheHandlersKeep) {
    // 44/34: twelve states, pages 0-9 kept, the rest ignored; a count past
    // the payload reads only what came.
    std::vector<uint8_t> pages = {12};
    for (uint8_t i = 0; i < 12; ++i) pages.push_back(uint8_t(i + 1));
    EXPECT_EQ(Send(eMainFuncType_Storage, 34, pages), 0);
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(m_Main.GetStoragePageState(i), i + 1);
    EXPECT_EQ(Send(eMainFuncType_Storage, 34, {200, 9, 9}), 0);
    EXPECT_EQ(m_Main.GetStoragePageState(0), 9);
    EXPECT_EQ(m_Main.GetStoragePageState(2), 3);

    // 60: a slogan to the end of what was received, and hidden again.
    std::vector<uint8_t> slogan = Payload(kOtherId, {1, 0, 0, 0, 'H', 0, 'i', 0, '!', 0}, 0);
    EXPECT_EQ(Send(eMainFuncType_ShowSlogan, 0, slogan), 0);
    EXPECT_EQ(m_Other.GuildState().m_bShowSlogan, 1);
    EXPECT_EQ(m_Other.GuildState().m_strSloganText, u"Hi!");
    EXPECT_EQ(Send(eMainFuncType_ShowSlogan, 0, Payload(kOtherId, {0}, 9)), 0);
    EXPECT_EQ(m_Other.GuildState().m_bShowSlogan, 0);

    // 35/2: the walk-flag byte of a player.
    EXPECT_EQ(Send(eMainFuncType_Move, 2, Payload(kOtherId, {0x24})), 0);
    EXPECT_EQ(m_Other.PawnState().m_byWalkFlag, 0x24);

    // 73/5: the server-close count-down starts.
    EXPECT_EQ(Send(eMainFuncType_System, 5, {0, 0, 0, 0, 1}), 0);
    EXPECT_EQ(m_Main.PawnState().m_bServerCloseCountDown, 1);
    // 61/0 for another player: its PvP value.
    EXPECT_EQ(Send(eMainFuncType_PVP, 0, Payload(kOtherId, {0x34, 0x12})), 0);
    EXPECT_EQ(m_Other.m_wPVPInfo, 0x1234);
    // 32/8: consciousness.
    EXPECT_EQ(Send(eMainFuncType_DeityKey, 8, Payload(kOtherId, {7, 0, 0, 0, 1})), 0);
    EXPECT_EQ(m_Other.DeityState().m_nConsciousness, 7);
    // 75 is nothing at all while guides are off.
    KLogCapture log;
    EXPECT_EQ(Send(eMainFuncType_Guide, 9, Payload(kMainId)), 0);
    EXPECT_EQ(log.Size(), 0u);
}

TEST_F(BridgeHandlersTest, TheDNARecordFollowsItsMessages) {
    uint8_t* dna = m_Main.DeityState().m_abyDNAData;
    // 31/3: ten record bytes.
    EXPECT_EQ(Send(eMainFuncType_DNA, 3, Payload(kMainId, {9, 0x01, 0x02, 0x83, 0x04, 0x05, 0x06, 7, 8, 9})), 0);
    EXPECT_EQ(dna[0], 9);
    EXPECT_EQ(dna[3], 0x83);
    // 31/4: the first entry whose low seven bits match.
    EXPECT_EQ(Send(eMainFuncType_DNA, 4, Payload(kMainId, {0x82})), 0);
    EXPECT_EQ(dna[2], 0x82);
    EXPECT_EQ(Send(eMainFuncType_DNA, 4, Payload(kMainId, {0x7F})), 0);  // none matches
    // 31/16 result 8 clears the activated marks like 31/9.
    EXPECT_EQ(Send(eMainFuncType_DNA, 16, Payload(kMainId, {8})), 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(dna[i] & 0x80, 0) << i;
    // 31/22 marks every orb.
    EXPECT_EQ(Send(eMainFuncType_DNA, 22, Payload(kMainId)), 0);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(dna[i] & 0x80, 0x80) << i;
    EXPECT_EQ(Send(eMainFuncType_DNA, 9, Payload(kMainId)), 0);
    // 31/13: pairs bounded by the payload (the count says 200, two came).
    std::vector<uint8_t> move = {5, 200, 0, 0, 0x01, 0x11, 0x05, 0x15};
    EXPECT_EQ(Send(eMainFuncType_DNA, 13, Payload(kMainId, move, 0)), 0);
    EXPECT_EQ(dna[1], 0x11);
    EXPECT_EQ(dna[5], 0x15);
    EXPECT_EQ(dna[10], 5);
    // 31/11: the key sign.
    EXPECT_EQ(Send(eMainFuncType_DNA, 11, Payload(kMainId, {42})), 0);
    EXPECT_EQ(dna[0], 42);
    // 31/17 kind 1: the level label and the name, bounded by the payload.
    std::vector<uint8_t> buff = {1, 0, 9, 0, 0, 0, 0, 0, 'A', 0, 'n', 0, 'n', 0};
    EXPECT_EQ(Send(eMainFuncType_DNA, 17, Payload(kMainId, buff, 0)), 0);
    EXPECT_NE(m_Main.DeityState().m_strDNABuffMsg.Find(u"Ann, "), -1);
    EXPECT_NE(m_Main.DeityState().m_strDNABuffMsg.Find(u"B3"), -1);
    // Kind 5 with states without records: nothing shown.
    std::vector<uint8_t> tips = {5, 0, 0, 0, 0x11, 0x27, 0x12, 0x27};
    EXPECT_EQ(Send(eMainFuncType_DNA, 17, Payload(kMainId, tips)), -1);
    EXPECT_TRUE(m_Main.DeityState().m_strDNABuffMsg.IsEmpty());
    // Another player's DNA message does nothing.
    EXPECT_EQ(Send(eMainFuncType_DNA, 11, Payload(kOtherId, {1})), -1);
    EXPECT_EQ(dna[0], 42);
}

TEST_F(BridgeHandlersTest, LimitedGoodsFollowTheShopUpdate) {
    Switches().Set(FO_ENABLENPCLIMITTRADE, 1);
    CNpcTradeManager* trade = Singletons().Fresh<CNpcTradeManager>();
    SNPCTRADEPAGELIST& pages = trade->PageListFor(77);
    pages.vecPages.resize(3);  // pages 1 and 3; page 2 never named
    auto goods = [](uint32_t id, uint8_t page, uint32_t limit, uint16_t remain) {
        SNPCTRADEITEM item(id, 10, 0, 0, page);
        item.bLimit = limit;
        item.wRemainCount = remain;
        return item;
    };
    pages.vecPages[0] = std::make_unique<SNPCTRADEPAGE>();
    pages.vecPages[0]->vecItems = {goods(600, 1, 1, 2)};
    pages.vecPages[2] = std::make_unique<SNPCTRADEPAGE>();
    pages.vecPages[2]->vecItems = {goods(500, 3, 0, 3), goods(501, 3, 5, 4)};
    auto remain = [&](int page, int index) { return pages.vecPages[size_t(page - 1)]->vecItems[size_t(index)].wRemainCount; };
    auto update = [&](uint8_t result, uint8_t count, std::vector<uint8_t> entries) {
        std::vector<uint8_t> p = {count, result, 77, 0};
        p.insert(p.end(), entries.begin(), entries.end());
        return Send(eMainFuncType_NPCTrade, 3, p);
    };
    auto record = [](uint32_t id, uint8_t page, uint16_t left) {
        return std::vector<uint8_t>{uint8_t(id), uint8_t(id >> 8), 0, 0, page, 0, uint8_t(left), uint8_t(left >> 8)};
    };
    auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const auto two = join({record(500, 3, 9), record(501, 3, 8)});
    EXPECT_EQ(update(1, 2, two), 0);  // a result byte of 1 changes nothing
    EXPECT_EQ(remain(3, 1), 4);
    EXPECT_EQ(update(0, 2, two), 0);
    EXPECT_EQ(remain(3, 0), 3);  // not limited
    EXPECT_EQ(remain(3, 1), 8);
    // Every record is matched in the page that the first names: a record
    // of page 1 after one of page 3 changes nothing.
    EXPECT_EQ(update(0, 2, join({record(501, 3, 7), record(600, 1, 6)})), 0);
    EXPECT_EQ(remain(3, 1), 7);
    EXPECT_EQ(remain(1, 0), 2);
    // A first record naming page 0 answers -1 and changes nothing, the
    // records after it included; the null page 2 or page 9 change nothing.
    for (const uint8_t bad : {0, 2, 9}) {
        EXPECT_EQ(update(0, 2, join({record(600, bad, 1), record(501, 3, 1)})), bad == 0 ? -1 : 0) << int(bad);
        EXPECT_EQ(remain(3, 1), 7) << int(bad);
        EXPECT_EQ(remain(1, 0), 2) << int(bad);
    }
    EXPECT_EQ(update(0, 1, record(600, 1, 6)), 0);
    EXPECT_EQ(remain(1, 0), 6);
    // A count past the message reads only the records received.
    EXPECT_EQ(update(0, 200, record(600, 1, 5)), 0);
    EXPECT_EQ(remain(1, 0), 5);
    // Another shop has no pages: nothing changes.
    std::vector<uint8_t> other = {1, 0, 78, 0};
    const auto r = record(600, 1, 1);
    other.insert(other.end(), r.begin(), r.end());
    EXPECT_EQ(Send(eMainFuncType_NPCTrade, 3, other), 0);
    EXPECT_EQ(remain(1, 0), 5);
    EXPECT_EQ(Send(eMainFuncType_NPCTrade, 2, Payload(kMainId)), -1);
}

TEST_F(BridgeHandlersTest, AGiftPackHidesTheExclusiveWindowsBeforeItShows) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* gift = static_cast<KOrvanGiftPackDlg*>(UI().Manager()->CreateKDialog(u"KOrvanGiftPackDlg", 0, 0, 300, 200, 2, 1, 1));
    ASSERT_NE(gift, nullptr);
    gift->m_nShowAct = eShowAct_Exclusive;
    KTestDialog* other = UI().Dialog(0x0100, 0, 0, 10, 10, 2, 1);
    ASSERT_NE(other, nullptr);
    other->m_nShowAct = eShowAct_Exclusive;
    UI().Manager()->ShowDialog(eShow_Display, 0x0100, 0);
    ASSERT_FALSE(other->IsHidden());
    // Byte 22 of 0: the pack is shown, the other exclusive window hidden.
    EXPECT_EQ(Send(eMainFuncType_SerialItem, 27, Payload(kMainId)), 0);
    EXPECT_FALSE(gift->IsHidden());
    EXPECT_TRUE(other->IsHidden());
    UI().Manager()->DestroyKDialog(gift);
}

TEST_F(BridgeHandlersTest, TheGameClockSetsTheLevelsTimeAndTheGhostsTimersStartFromIt) {
    KGamePlayEngine game;
    ValueScope<KEngine*> engine(g_pKEngine, &game);
    KLevel* level = game.AddKLevel(KBasicString(u"CLOCK"), 1);
    ASSERT_NE(level, nullptr);
    ActiveLevelScope active(level);
    auto* weather = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
    level->m_pWeatherController = weather;
    KGhostManager* ghosts = Singletons().Fresh<KGhostManager>();
    ghosts->m_fLastHour = -1.0f;
    // Hour byte 2, minute byte 30: 150.
    EXPECT_EQ(Send(eMainFuncType_GameInfo, 1, {2, 30}), 0);
    EXPECT_DOUBLE_EQ(weather->GetGameTime(), 150.0);
    EXPECT_EQ(ghosts->m_fLastHour, weather->GetTime()) << "the ghosts' last hour is the new one";
    level->m_pWeatherController = nullptr;
    weather->Destroy();
    game.DelKLevel(level);
}

TEST_F(BridgeHandlersTest, AServerCloseNoticeIsAnEventTipOfTheCentreWindowWithItsValue) {
    ScratchGameTree tree("server-close");
    GameTextTables texts;  // ids in order: 1268 between 1199 and 1296
    texts.Set(GameTextTables::kBase, "#id\tnote\ttype\tcentre\n1\tx\t0\t0\n1199\tx\t0\t0\n1268\tx\t0\t0\n1296\tx\t0\t0\n");
    texts.Set(GameTextTables::kHome, "#id\ttext\n1\tHello %s\n1199\t%d seconds\n1268\tclosing in %d minutes\n1296\tOK\n");
    texts.Write(tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    ChatWindowLines chat(UI());
    chat.Take();
    static std::vector<std::u16string> tips;
    tips.clear();
    ValueScope<void (*)(const KBasicString&)> hook(SBroadcastTextHooks::s_pfnShowCenterEventTip,
                                                   [](const KBasicString& text) { tips.emplace_back(text.View()); });
    // Byte 4 of 0: the notice, string 1268 with the value at offset 0.
    EXPECT_EQ(Send(eMainFuncType_System, 5, {15, 0, 0, 0, 0}), 0);
    EXPECT_EQ(tips, (std::vector<std::u16string>{u"closing in 15 minutes"}));
    EXPECT_EQ(chat.Take(), std::vector<std::u16string>{}) << "not a chat line";
    EXPECT_EQ(m_Main.PawnState().m_bServerCloseCountDown, 0);
}

TEST_F(BridgeHandlersTest, TheExchangeResultShowsItsMessageOnSuccessAndItsDiagnosticEitherWay) {
    ScratchGameTree tree("exchange-result");
    HelpTestTables texts;
    texts.AddString(16294, "#16294");
    texts.Write(tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    ChatWindowLines chat(UI());
    const struct {
        uint8_t result;
        bool debug;
        std::vector<std::u16string> shown;
    } cases[] = {
        {1, false, {u"#16294"}},
        {1, true, {u"#16294", u"Debug：ExchangeItem Success"}},
        {0, false, {}},
        {0, true, {u"Debug：ExchangeItem Fail"}},
        {2, true, {u"Debug：ExchangeItem Fail"}},
    };
    for (const auto& c : cases) {
        DebugLevel().Show(c.debug);
        chat.Take();
        EXPECT_EQ(Send(eMainFuncType_NPCTrade, 1, std::vector<uint8_t>{c.result}), 0) << int(c.result);
        EXPECT_EQ(chat.Take(), c.shown) << int(c.result) << " " << c.debug;
    }
}

TEST_F(BridgeHandlersTest, GatheringSerialItemsAndTheSocialNetworkByTable) {
    // A gathering point whose record lists its result texts by code: the
    // first pair of the code is shown; a code it lacks, another actor or an
    // unbound one shows nothing.
    constexpr uint64_t kPointId = 0x2122232425262728ull;
    ScratchGameTree tree("gather-texts");
    HelpTestTables texts;
    texts.AddString(1702, "#1702");
    texts.AddString(1703, "#1703");
    texts.Write(tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    auto* chat = dynamic_cast<KOrvanChannelSetDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 375, 160, 2, 0, 1));
    ASSERT_NE(chat, nullptr);
    ValueScope<KOrvanChannelSetDlg*> shownIn(KOrvansWindowManager::s_pChannelSetDlg, chat);
    SInterActiveNPCData record;
    record.vecUserFuncFlagInfo.PushBack(SUserFuncFlagInfo{4, 1703});
    record.vecUserFuncFlagInfo.PushBack(SUserFuncFlagInfo{3, 1702});
    record.vecUserFuncFlagInfo.PushBack(SUserFuncFlagInfo{3, 1799});
    auto* point = static_cast<KInteractiveActor*>(KObject::CreateObject(KRUNTIME_CLASS(KInteractiveActor)));
    ASSERT_NE(point, nullptr);
    point->SetInterActiveNPCData(&record);
    Bridge().BindKActor(uint32_t(kPointId), uint32_t(kPointId >> 32), point);
    auto gathered = [](uint8_t value, uint64_t target) {
        std::vector<uint8_t> bytes = {0, 0, value, 0};
        for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(target >> (8 * i)));
        return Payload(kOtherId, bytes);
    };
    const struct {
        uint8_t value;
        uint64_t target;
        const char16_t* shown;
    } texts_shown[] = {{3, kPointId, u"#1702"}, {4, kPointId, u"#1703"}, {5, kPointId, nullptr},
                       {3, kMainId, nullptr},   {3, kUnknownId, nullptr}};
    for (const auto& c : texts_shown) {
        const size_t before = chat->Lines().size();
        EXPECT_EQ(Send(eMainFuncType_Gather, 0, gathered(c.value, c.target)), 0);
        ASSERT_EQ(chat->Lines().size(), before + (c.shown ? 1 : 0)) << int(c.value);
        if (c.shown) EXPECT_EQ(std::u16string(chat->Lines().back().m_strText.View()), c.shown);
    }
    Run(eMainFuncType_Gather,
        {{0, Payload(kUnknownId), -1, nullptr},  // an unbound id: nothing, whatever the sub command
         {1, Payload(kUnknownId), -1, nullptr},
         {1, Payload(kMainId), -1, u"(src\\GameClientBridge:0) Fatal error!! byCmdType=1"}});
    Bridge().UnBind(uint32_t(kPointId), uint32_t(kPointId >> 32));
    point->SetInterActiveNPCData(nullptr);
    point->Destroy();
    Run(eMainFuncType_SerialItem,
        {{12, Payload(kMainId), -1, u"dropped: shorter than a page"},  // checked before any window
         {12, Payload(kOtherId), -1, nullptr},  // the main player's only
         {27, Payload(kMainId), 0, nullptr},
         {27, Payload(kMainId, {}, 22), -1, u"byCmdType=27 payload of 22 bytes, 23 needed, message dropped"},
         {22, Payload(kMainId, {0}), 0, nullptr},
         {22, Payload(kMainId, {}, 8), -1, u"byCmdType=22 payload of 8 bytes, 9 needed, message dropped"},
         {16, Payload(kMainId, {5, 0}), -1, u"GameClientBridge::ProcessSerialItemCommand()  byResult=5"},
         {16, Payload(kMainId, {}, 9), -1, u"byCmdType=16 payload of 9 bytes, 10 needed, message dropped"},
         {99, Payload(kMainId), -1, nullptr}});  // the debug line is off
    Switches().Set(FO_ENABLEFACEBOOKCONNECT, 1);
    Run(eMainFuncType_SocialNetwork,
        {{4, {}, -1, u"payload of 0 bytes, 83 needed"},
         {3, {}, -1, u"byCmdType=3 payload of 0 bytes, 1 needed, message dropped"},
         {3, {2}, -1, u"byCmdType=3 payload of 1 bytes, 2 needed, message dropped"},
         {3, {1}, 0, u"text id 80010"},  // no top panel: no button to switch
         {3, {0}, 0, u"text id 80011"},  // no publish window: nothing published
         {3, {7}, 0, nullptr},
         {9, {}, 0, nullptr}});
}

TEST_F(BridgeHandlersTest, ALinkedAccountPublishesThroughThePublishWindowWhenTheLayoutHasIt) {
    Switches().Set(FO_ENABLEFACEBOOKCONNECT, 1);
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* publish = dynamic_cast<KOrvanFacebookLinkPublishDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanFacebookLinkPublishDlg", 0, 0, 200, 100, 2, 1, 1));
    ASSERT_NE(publish, nullptr);
    // The top panel's button shows the link state and keeps it in the
    // publish window, whose flag its click reads.
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanTopPanel", 0, 0, 1024, 32, 2, 0, 1), nullptr);
    PublishJobsKept jobs;
    ScratchHelperProgram helper("bridge");
    publish->m_Helper = helper.Path();  // the runtime is there
    publish->m_bLinked = 1;
    EXPECT_EQ(Send(eMainFuncType_SocialNetwork, 3, {1}), 0);  // unlinked: nothing published
    EXPECT_TRUE(publish->m_vecPublished.empty());
    EXPECT_EQ(publish->m_bLinked, 0);
    EXPECT_EQ(Send(eMainFuncType_SocialNetwork, 3, {0}), 0);
    EXPECT_EQ(publish->m_vecPublished, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
    EXPECT_EQ(publish->m_bLinked, 1);
}

}  // namespace
