// The main player's warp requests through an NPC and with a passport, the
// name input of 50/4 and the item key pad of 50/16: exact request bytes,
// the windows they fill, and every refusal ending unlocked with nothing sent.
// Also the animation re-initialisation and the foothold line of the title
// board.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "ReplayCountingPlayerState.h"
#include "WalkFixture.h"
#include "WindowTestSupport.h"
#include "character/ItemFunctionManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/PlayerItemState.h"
#include "npc/KOrvanCommonOptionDlg.h"
#include "npc/KOrvanNPCRecordDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "npc/KOrvanPassportDlg.h"
#include "character/PlayerHeadInfo.h"
#include "pawn/KNPCBase.h"
#include "pawn/MotionManager.h"
#include "pawn/PlayerNamePlate.h"
#include "pawn/PlayerState.h"
#include "pawn/PlayerWarp.h"
#include "pvp/FootholdWarManager.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"
#include "world/MapManager.h"

namespace {

// Sent low byte first, this id is 1 to 8, which is what kNpcIdBytes spells out. The two must be
// changed together.
constexpr uint64_t kNpcId = 0x0807060504030201ull;
// LoadPassportFunctions lists 3001 under function 67 and 3100 under 68. 3200 is listed under
// neither, which makes it the item that is refused as a passport.
constexpr uint32_t kPassportItem = 3001, kPassportStone = 3100, kOtherItem = 3200;
const std::vector<uint8_t> kNpcIdBytes = {1, 2, 3, 4, 5, 6, 7, 8};

// The first part is taken by value, so appending to it leaves a shared constant such as
// kNpcIdBytes unchanged.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Adds two maps, the text tables and a message box to the walking main player. Other windows are
// left out of SetUp, because many tests first check what happens while a window is missing and
// then create it with Window.
class WarpRequestTest : public WalkFixture {
protected:
    WarpRequestTest() : m_Tree("warprequest"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {}

    void SetUp() override {
        WalkFixture::SetUp();
        Region().Set(0);
        // The base table and the home table list the same ids. A text that a new test needs must
        // get a row in both.
        m_Tables.Set(GameTextTables::kBase,
                     "1\tx\t0\t0\n1241\tx\t0\t0\n1242\tx\t0\t0\n1243\tx\t0\t0\n1254\tx\t0\t0\n1255\tx\t0\t0\n1256\tx\t0\t0\n"
                     "8025\tx\t0\t0\n8074\tx\t0\t0\n11055\tx\t0\t0\n84704\tx\t0\t0\n84705\tx\t0\t0\n");
        m_Tables.Set(GameTextTables::kHome,
                     "1\tone\n1241\tItem code\n1242\tsub a\n1243\tsub b\n1254\tpw a\n1255\tpw b\n1256\tpw c\n"
                     "8025\tWarp to whom?\n8074\tUse the passport?\n11055\tNew password\n84704\tFree foothold\n"
                     "84705\tHeld by %s\n");
        // The tables must be on disk before Init, which loads the texts. A later change to them
        // needs another Write and a fresh manager, as the title board test does.
        m_Tables.Write(m_Tree);
        KLogCapture log;
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_pMaps = Singletons().Fresh<CMapManager>();
        // Map ids 10000 and 20000 are the ones the passport and foothold tests name. 9999 must
        // stay unregistered, because the passport test uses it as a map without a record.
        AddMap(10000, u"S001R000", u"Green Field");
        AddMap(20000, u"S002R000", u"Stone Pass");
        // The input lock belongs to a singleton that outlives the test, so it is released here and
        // again in TearDown. A test that ends locked then cannot upset the next one.
        CInputManager::Instance()->LockSwitch(0);
    }
    void TearDown() override {
        CInputManager::Instance()->LockSwitch(0);
        // Reset here as well as in the tests, because a failed ASSERT leaves a test before its own
        // reset runs.
        Bridge().SetRestrictedMode(false);
        if (m_pNpc) {
            // The bridge takes the id as two halves, low 0x04030201 and high 0x08070605. The
            // binding is removed before the NPC is deleted, so the bridge does not keep a pointer
            // to freed memory.
            Bridge().UnBind(uint32_t(kNpcId), uint32_t(kNpcId >> 32));
            m_pNpc->Destroy();
            delete m_pNpc;
        }
        // The slot is static and so survives the window. Left set, it would carry one test's
        // passport into the next.
        KOrvanPassportDlg::s_nItemSlot = KOrvanPassportDlg::kNoSlot;
        WalkFixture::TearDown();
    }
    // The record goes into the map manager's list, and the fixture does not delete it. The same
    // string serves as map id and scene name.
    SMapData* AddMap(uint32_t id, const char16_t* scene, const char16_t* name) {
        auto* map = new SMapData;
        map->m_dwMapID = id;
        map->m_strMapID = scene;
        map->m_strSceneName = scene;
        map->m_strMapName = name;
        map->m_eInstanceType = 2;
        map->m_bOnShelf = 1;
        m_pMaps->m_vecMapData.PushBack(map);
        return map;
    }
    template <class T>
    T* Window(const char16_t* className) {
        // The class name must name the class T. If no window is made, or one of another class, the
        // cast gives null, so callers assert on the result before using it.
        return dynamic_cast<T*>(UI().Manager()->CreateKDialog(className, 0, 0, 300, 200, 2, 1, 1));
    }
    // The NPC menu window talking to a bound NPC.
    KOrvanNpcMenuDlg* TalkToNpc() {
        // Returns null, with no NPC made, if the menu cannot be created. Call it at most once in a
        // test: m_pNpc holds a single NPC for TearDown to unbind and delete, and a second call
        // would overwrite that pointer.
        auto* menu = Window<KOrvanNpcMenuDlg>(u"KOrvanNpcMenuDlg");
        if (!menu) return nullptr;
        m_pNpc = new KNPCBase;
        m_pNpc->m_bDestroyed = 0;
        m_pNpc->SetupProperties();
        m_pNpc->m_nObjectID = int64_t(kNpcId);
        Bridge().BindKActor(uint32_t(kNpcId), uint32_t(kNpcId >> 32), m_pNpc);
        menu->SetTalkNpcID(kNpcId);
        return menu;
    }
    // The item functions: 67 the passports used by count, 68 the one with a
    // cool-down.
    void LoadPassportFunctions() {
        // A failed ASSERT in a helper ends only the helper, so callers wrap this in
        // ASSERT_NO_FATAL_FAILURE to stop the test too. The file must be written before the fresh
        // manager loads it.
        ASSERT_TRUE(GameTreeWriter::WriteFileBytes(
            m_Tree.Path("RiriData/Common1/ItemFunction.KDat"),
            GameTreeWriter::Utf16TextFromUtf8("# functions\n67\tpassport\t3001,3002\n68\tstone\t3100\n", true)));
        ASSERT_EQ(Singletons().Fresh<CItemFunctionManager>()->LoadItemFunctionData(), 0);
        CItemAreaMain* pack = m_pMain->GetItemAreaMain();
        // With an area of 140 the slots run from 0 to 139. That makes slot 5 empty but valid and
        // slot 140 the first one out of range, two cases that are refused differently.
        pack->SetMaxArea(140);
        pack->PutItem(0, kPassportItem, 2);
        pack->PutItem(1, kPassportStone, 1);
        pack->PutItem(2, kOtherItem, 1);
    }
    bool Locked() { return CInputManager::Instance()->IsLock() != 0; }
    // Takes raw bytes rather than a record, so a test can send messages that are cut short or
    // whose count does not match their contents.
    int DispatchBytes(uint8_t mainType, uint8_t byCmdType, const std::vector<uint8_t>& bytes) {
        CMessageWriter message;
        message.WriteBytes(bytes.data(), bytes.size());
        return Dispatch(mainType, byCmdType, message);
    }
    const std::vector<SSentGameMessage>& Out() { return Sent().Sent(); }
    // Builds what the input window hands to its callback. In these tests result 1 stands for a
    // confirmed input and 0 for a cancelled one.
    static SPopupCallbackData Typed(int32_t result, const char16_t* text) {
        SPopupCallbackData data;
        data.nResult = result;
        data.SetText(KBasicString(text));
        return data;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    CMapManager* m_pMaps = nullptr;
    KNPCBase* m_pNpc = nullptr;
};

// ---- warps through an NPC -----------------------------------------------------------------------

TEST_F(WarpRequestTest, NpcWarpsSendTheTalkingNpcAndTheChoice) {
    auto* records = Window<KOrvanNPCRecordDlg>(u"KOrvanNPCRecordDlg");
    ASSERT_NE(records, nullptr);
    KOrvanNpcMenuDlg* menu = TalkToNpc();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetTalkNpcPawn(), m_pNpc);

    // The four bytes differ, so the expected 0D 0C 0B 0A below proves both the position and the
    // byte order of the record.
    records->SetChosenRecord(0x0A0B0C0D);
    EXPECT_EQ(m_pMain->StartWarpByNpc(), 0);
    EXPECT_TRUE(Locked());
    EXPECT_EQ(records->GetChosenRecord(), 0u);  // cleared once sent
    // Released so that the later check proves the following requests take the lock again. They are
    // sent one after another without another release, so a lock already held does not hold a warp
    // back.
    CInputManager::Instance()->LockSwitch(0);
    EXPECT_EQ(m_pMain->StartDNAWarpByNpc(1), 0);
    EXPECT_EQ(m_pMain->StartMarriageWarpByNpc(1), 0);
    EXPECT_EQ(m_pMain->StartLifeSkillInstanceWarp(6, 5190), 0);
    EXPECT_TRUE(Locked());
    // Without a talking NPC the record warp names none.
    menu->SetTalkNpcID(0);
    records->SetChosenRecord(301);
    EXPECT_EQ(m_pMain->StartWarpByNpc(), 0);
    // The NPC id follows the choice in 34/2 and 34/9 but comes first in 34/3 and 34/14. In 34/9
    // the 6 is at offset 2 and 5190, 0x1446, is at 4 as 46 14. In the last 34/2, 301 is 0x012D,
    // sent as 2D 01, and the NPC id is eight zeros.
    EXPECT_EQ(Out(), (std::vector<SSentGameMessage>{
                         {3, 34, 2, Concat({0, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A}, kNpcIdBytes)},
                         {3, 34, 3, Concat(kNpcIdBytes, {1, 0, 0, 0})},
                         {3, 34, 14, Concat(kNpcIdBytes, {1, 0, 0, 0})},
                         {3, 34, 9, Concat({0, 0, 6, 0, 0x46, 0x14, 0, 0}, kNpcIdBytes)},
                         {3, 34, 2, {0, 0, 0, 0, 0x2D, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                     }));
}

TEST_F(WarpRequestTest, NpcWarpsWithoutTheirWindowsOrNpcSendNothingShow8000AndUnlock) {
    KLogCapture log;
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. It also lets the
        // second table reuse the starts of the first.
        int (*start)(KPlayerBase&);
        const char16_t* line;
    };
    const Case noWindows[] = {
        {"34/2", [](KPlayerBase& p) { return p.StartWarpByNpc(); }, u"OnNpcWarpPlayer ERROR, pNpcRecordDlg=NULL"},
        {"34/3", [](KPlayerBase& p) { return p.StartDNAWarpByNpc(0); }, u"OnNpcWarpPlayer ERROR, pNPCMenuDlg=NULL"},
        {"34/14", [](KPlayerBase& p) { return p.StartMarriageWarpByNpc(1); }, u"OnNpcWarpPlayer ERROR, pNPCMenuDlg=NULL"},
        {"34/9", [](KPlayerBase& p) { return p.StartLifeSkillInstanceWarp(6, 5190); },
         u"OnNpcWarpPlayer ERROR, pNPCMenuDlg=NULL"},
    };
    auto check = [&](const Case& c) {
        SCOPED_TRACE(c.what);
        // The log and the last text are cleared for each case, so a line or an 8000 left by the
        // case before cannot satisfy the checks.
        log.Clear();
        m_pMain->m_dwLastShownText = 0;
        CInputManager::Instance()->LockSwitch(1);  // as the window's own lock would be
        EXPECT_EQ(c.start(*m_pMain), -1);
        EXPECT_FALSE(Locked());
        EXPECT_EQ(m_pMain->m_dwLastShownText, 8000u);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        EXPECT_TRUE(Out().empty());
    };
    for (const Case& c : noWindows) check(c);
    // The menu window but nobody to talk to: the three instance warps say
    // so with the player's state; the record warp still needs its window.
    auto* menu = Window<KOrvanNpcMenuDlg>(u"KOrvanNpcMenuDlg");
    ASSERT_NE(menu, nullptr);
    menu->SetTalkNpcID(kNpcId);  // an id the bridge does not know
    // The expected lines end in inState=2, which is the standing state. This assert makes a
    // changed starting state fail here rather than as a puzzling log mismatch.
    ASSERT_EQ(Main()->GetCurrentStateID(), EPS_Stand);
    // The starts are taken from noWindows by index, so its rows must keep their order. Here 34/2
    // still misses its record window, while the others get past the menu check and fail on the
    // NPC.
    const Case noNpc[] = {
        {"34/2", noWindows[0].start, u"OnNpcWarpPlayer ERROR, pNpcRecordDlg=NULL"},
        {"34/3", noWindows[1].start, u"OnNpcWarpPlayer() pNPC Notfound, inState=2"},
        {"34/14", noWindows[2].start, u"OnNpcWarpPlayer() pNPC Notfound, inState=2"},
        {"34/9", noWindows[3].start, u"OnNpcWarpPlayer() pNPC Notfound, inState=2"},
    };
    for (const Case& c : noNpc) check(c);
}

TEST_F(WarpRequestTest, NpcWarpsHeldBackOrOfflineEndUnlocked) {
    auto* records = Window<KOrvanNPCRecordDlg>(u"KOrvanNPCRecordDlg");
    ASSERT_NE(records, nullptr);
    ASSERT_NE(TalkToNpc(), nullptr);
    records->SetChosenRecord(301);
    Bridge().SetRestrictedMode(true);
    // Only the sign of the result is checked here, since being held back and being offline may
    // answer with different negative codes.
    EXPECT_LT(m_pMain->StartWarpByNpc(), 0);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(records->GetChosenRecord(), 301u);  // kept for another try
    EXPECT_LT(m_pMain->StartDNAWarpByNpc(0), 0);
    EXPECT_FALSE(Locked());
    Bridge().SetRestrictedMode(false);
    // Closing the connection is a second way to fail, past the windows and the NPC, which are both
    // present here. The lock must be released on this path too, or the player would stay locked
    // with no answer to wait for.
    Sent().SetOpen(false);  // no connection
    EXPECT_LT(m_pMain->StartLifeSkillInstanceWarp(1, 2), 0);
    EXPECT_LT(m_pMain->StartMarriageWarpByNpc(1), 0);
    EXPECT_FALSE(Locked());
    Sent().SetOpen(true);
    EXPECT_TRUE(Out().empty());
}

TEST_F(WarpRequestTest, TheWarpRecordBoxWarpsOnYesAndGoesBackToTheWindowOtherwise) {
    auto* records = Window<KOrvanNPCRecordDlg>(u"KOrvanNPCRecordDlg");
    ASSERT_NE(records, nullptr);
    ASSERT_NE(TalkToNpc(), nullptr);
    // A first argument of 1 hides the window, as the assert confirms. It must start hidden, or its
    // being visible after the refusal would prove nothing.
    records->ShowWindow(1, 0);
    ASSERT_TRUE(records->IsHidden());
    records->SetChosenRecord(301);
    m_pMain->m_bConfirmBoxOpen = 1;
    // 13 is the tag of the warp record box and 16 an answer other than yes. That answer clears the
    // open flag, sends nothing and brings the record window back.
    KPlayerBase::MessageDlgCallBack(m_pMain, 16, 13, nullptr, 0);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    EXPECT_TRUE(Out().empty());
    EXPECT_FALSE(records->IsHidden());
    // 8 is the yes answer. The flag is already cleared by the first answer, so the callback does
    // not depend on it. The bytes of 34/2 are checked in the test of the NPC warps, so the command
    // is enough here.
    KPlayerBase::MessageDlgCallBack(m_pMain, 8, 13, nullptr, 0);
    ASSERT_EQ(Out().size(), 1u);
    EXPECT_EQ(Out()[0].byCmdType, 2);
}

TEST_F(WarpRequestTest, AResult9ClosesTheInstanceChoiceOnly) {
    auto* window = Window<KOrvanCommonOptionDlg>(u"KOrvanCommonOptionDlg");
    ASSERT_NE(window, nullptr);
    // The first eight bytes are the main player's id, low byte first, and the result code 9
    // follows at offset 8.
    const std::vector<uint8_t> result9 = {1, 0, 0, 0, 0, 0, 0, 0x10, 9, 0, 0, 0};
    window->SetOptionFunc(KOrvanCommonOptionDlg::kOptionCommonInstance);
    window->ShowWindow(0x12, 0);
    ASSERT_FALSE(window->IsHidden());
    CInputManager::Instance()->LockSwitch(1);
    EXPECT_EQ(DispatchBytes(34, 0, result9), 0);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8008u);
    EXPECT_TRUE(window->IsHidden());
    // The question closed without an answer: the living player declines
    // it, once (the decline's lock waits for the server's answer).
    ASSERT_EQ(Out().size(), 1u);
    EXPECT_EQ(Out()[0].mainType, 34);
    EXPECT_EQ(Out()[0].byCmdType, 0);
    // Offset 2 carries the 2 of a refusal, the same value a refused passport offer sends in 34/7.
    EXPECT_EQ(Out()[0].payload[2], 2);
    // Another offer in the window stays.
    window->SetOptionFunc(32);
    window->ShowWindow(0x12, 0);
    EXPECT_EQ(DispatchBytes(34, 0, result9), 0);
    EXPECT_FALSE(window->IsHidden());
}

TEST_F(WarpRequestTest, TheSubBranchWarpWaitsForEmotionsToEnd) {
    auto* motions = Singletons().Fresh<CMotionManager>();
    // The motion manager and the head info each have their own flag. They are set one at a time,
    // so either alone is shown to refuse the warp.
    motions->m_bPlayingMotion = 1;
    EXPECT_EQ(m_pMain->StartLocationSubBranchWarp(), -1);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8065u);  // code 39
    motions->m_bPlayingMotion = 0;
    GetPlayerHeadInfo(*m_pMain)->m_bEmotionPlaying = 1;
    // Without this reset the 8065 of the first refusal would satisfy the second check even if
    // nothing were shown.
    m_pMain->m_dwLastShownText = 0;
    EXPECT_EQ(m_pMain->StartLocationSubBranchWarp(), -1);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8065u);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(Out().empty());
    GetPlayerHeadInfo(*m_pMain)->m_bEmotionPlaying = 0;
    // With both flags cleared the same call succeeds, so the two refusals left nothing behind that
    // blocks a later try.
    EXPECT_EQ(m_pMain->StartLocationSubBranchWarp(), 0);
    EXPECT_EQ(Out(), (std::vector<SSentGameMessage>{{3, 34, 4, {0, 0, 0, 0, 0, 0, 0, 0}}}));
}

// ---- the passport ---------------------------------------------------------------------------------

TEST_F(WarpRequestTest, WhetherAnItemServesAsAPassport) {
    // Without the passport function record nothing is usable, silently.
    m_pMain->GetItemAreaMain()->SetMaxArea(140);
    m_pMain->GetItemAreaMain()->PutItem(0, kPassportItem, 1);
    EXPECT_EQ(m_pMain->CheckPassportUsable(0), -1);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 0u);
    ASSERT_NO_FATAL_FAILURE(LoadPassportFunctions());
    // A text of 0 means the refusal shows nothing. That is why the last text is reset for each
    // row.
    struct Case {
        const char* what;
        int32_t slot;
        bool coolingDown;
        int expected;
        uint32_t text;
    };
    // Slots 0, 1 and 2 hold 3001, 3100 and 3200. A slot inside the area gets a text, 8078 for the
    // cool-down and 8081 for a wrong or missing item, while 140, 255 and -1 lie outside 0 to 139
    // and are refused silently.
    const Case cases[] = {
        {"a listed passport", 0, false, 0, 0},
        {"the stone, ready", 1, false, 0, 0},
        {"the stone, cooling down", 1, true, -1, 8078},
        {"another item", 2, false, -1, 8081},
        {"an empty slot", 5, false, -1, 8081},
        {"slot 140", 140, false, -1, 0},
        {"slot 255 (no passport)", 255, false, -1, 0},
        {"a negative slot", -1, false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cool-down list belongs to the player and lasts across rows, so it is emptied before
        // each one. Otherwise the stone would still be cooling down in any row placed after that
        // case.
        m_pMain->ItemState().m_vecItemCoolDown.Resize(0);
        if (c.coolingDown) m_pMain->ItemState().m_vecItemCoolDown.PushBack(SItemCoolDownEntry{kPassportStone, 50});
        m_pMain->m_dwLastShownText = 0;
        EXPECT_EQ(m_pMain->CheckPassportUsable(c.slot), c.expected);
        EXPECT_EQ(m_pMain->m_dwLastShownText, c.text);
    }
}

TEST_F(WarpRequestTest, PassportRequestsAndTheirRefusals) {
    ASSERT_NO_FATAL_FAILURE(LoadPassportFunctions());
    auto* window = Window<KOrvanPassportDlg>(u"KOrvanPassportDlg");
    ASSERT_NE(window, nullptr);
    // Chosen before the requests because a warp of kind 2 takes its saved position from the
    // window, not from an argument.
    window->SelectSelfPosition(3);
    EXPECT_EQ(m_pMain->C2SPassportWarp(0, 1, 0, 0), 0);
    EXPECT_TRUE(Locked());
    // The arguments are kind, request, slot and confirmed, but 34/7 carries kind, confirmed,
    // request and slot. Kind 2 goes out as 34/10 instead, with the saved position 3 in the first
    // byte.
    EXPECT_EQ(m_pMain->C2SPassportWarp(1, 1, 1, 1), 0);
    EXPECT_EQ(m_pMain->C2SPassportWarp(2, 1, 0, 0), 0);  // the chosen saved slot
    EXPECT_EQ(Out(), (std::vector<SSentGameMessage>{
                         {3, 34, 7, {0, 0, 1, 0}}, {3, 34, 7, {1, 1, 1, 1}}, {3, 34, 10, {3, 0, 1, 0}}}));
    Sent().Clear();
    // Refused: not standing, warps forbidden, no passport, held back.
    CInputManager::Instance()->LockSwitch(0);
    // Bit 10 of the forbidden commands blocks the warp, with the same text as a player who is not
    // standing.
    m_pMain->m_qwForbiddenCommands = 1ull << 10;
    EXPECT_EQ(m_pMain->C2SPassportWarp(0, 1, 0, 0), -1);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8084u);
    // Each cause is undone before the next is set up, so every refusal below has a single reason.
    // Slot 2 holds 3200, which gives 8081.
    m_pMain->m_qwForbiddenCommands = 0;
    EXPECT_EQ(m_pMain->C2SPassportWarp(0, 1, 2, 0), -1);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8081u);
    Bridge().SetRestrictedMode(true);
    EXPECT_EQ(m_pMain->C2SPassportWarp(0, 1, 0, 0), -1);
    Bridge().SetRestrictedMode(false);
    EXPECT_FALSE(Locked());
    // The state is written directly, so no state change runs with its side effects. It is put back
    // before the final checks.
    Main()->m_eCurPlayerState = EPS_Talk;  // not standing
    EXPECT_EQ(m_pMain->C2SPassportWarp(0, 1, 0, 0), -1);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8084u);
    Main()->m_eCurPlayerState = EPS_Stand;
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(Out().empty());
}

TEST_F(WarpRequestTest, PassportInformationFillsTheWindow) {
    // Builds a 34/5: the id, the count at 8, the success flag at 9, the item's slot at 10, then
    // entries of eight bytes from 12. The count is passed apart from the list so that a test can
    // make the two disagree.
    auto entries = [](uint8_t count, uint8_t flag, std::vector<std::vector<uint8_t>> list) {
        std::vector<uint8_t> bytes = {1, 0, 0, 0, 0, 0, 0, 0x10};  // the main player's id
        for (uint8_t b : {count, flag, uint8_t(7), uint8_t(0)}) bytes.push_back(b);  // 7: the item's slot
        for (const auto& e : list) bytes.insert(bytes.end(), e.begin(), e.end());
        return bytes;
    };
    // An entry has its kind at 0, a saved position's number at 1 and the map id from 4. 0x4E20 is
    // 20000, 0x270F is 9999 and 0x2710 is 10000. Kind 0 is the last use, 1 the last death and 2 a
    // saved position.
    const std::vector<uint8_t> lastUse = {0, 0, 0, 0, 0x20, 0x4E, 0, 0};    // map 20000
    const std::vector<uint8_t> unknown = {1, 0, 0, 0, 0x0F, 0x27, 0, 0};    // map 9999: no record
    const std::vector<uint8_t> saved = {2, 3, 0, 0, 0x10, 0x27, 0, 0};      // slot 3: map 10000
    const std::vector<uint8_t> info = entries(3, 1, {lastUse, unknown, saved});
    EXPECT_EQ(DispatchBytes(34, 5, info), -1);  // no passport window
    auto* window = Window<KOrvanPassportDlg>(u"KOrvanPassportDlg");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(DispatchBytes(34, 5, info), 0);
    // The unknown map comes second of three, and the saved position after it is still stored. One
    // bad entry shows its text and leaves its button disabled without stopping the rest.
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8077u);  // for the unknown map
    EXPECT_EQ(window->m_strLastUseText.View(), u"Stone Pass");
    EXPECT_EQ(window->m_nLastUseButtonState, KOrvanPassportDlg::kButtonEnabled);
    EXPECT_EQ(window->m_nLastDeathButtonState, KOrvanPassportDlg::kButtonDisabled);
    EXPECT_EQ(window->m_anSelfPosition[3], 10000);
    EXPECT_EQ(window->m_nSelfPositionButtonState, KOrvanPassportDlg::kButtonDisabled);  // slot 0 chosen
    // Choosing a position refreshes the button and the text from what the message stored: position
    // 3 has map 10000, while position 1 was not filled and so clears both.
    window->SelectSelfPosition(3);
    EXPECT_EQ(window->m_nSelfPositionButtonState, KOrvanPassportDlg::kButtonEnabled);
    EXPECT_EQ(window->m_strSelfPositionText.View(), u"Green Field");
    window->SelectSelfPosition(1);
    EXPECT_EQ(window->m_nSelfPositionButtonState, KOrvanPassportDlg::kButtonDisabled);
    EXPECT_TRUE(window->m_strSelfPositionText.IsEmpty());
    window->SetSelfPosition(5, 20000);  // no such slot
    EXPECT_EQ(KOrvanPassportDlg::s_nItemSlot, 7);
    ASSERT_NE(UI().Manager()->GetCurrentLayout(), nullptr);
    EXPECT_EQ(UI().Manager()->GetCurrentLayout()->GetLockDialog(), window);
    // Hiding the window forgets the item's slot, so a later warp cannot use a passport from a
    // window already closed.
    window->ShowWindow(1, 0);
    EXPECT_EQ(KOrvanPassportDlg::s_nItemSlot, KOrvanPassportDlg::kNoSlot);

    // A failed answer shows 8077 only; a count past the bytes is dropped.
    window->m_strLastUseText = KBasicString();
    m_pMain->m_dwLastShownText = 0;
    // The entry itself is valid, and the flag of 0 alone must keep it out of the window. The text
    // was emptied above so that a stored entry would show.
    EXPECT_EQ(DispatchBytes(34, 5, entries(1, 0, {lastUse})), 0);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8077u);
    EXPECT_TRUE(window->m_strLastUseText.IsEmpty());
    KLogCapture log;
    // The count says 4, but the 16 bytes after the header hold 2 entries. The first is valid and
    // still leaves no text, so the count is checked before any entry is applied, and the slot 7 in
    // the header is not taken over either.
    EXPECT_EQ(DispatchBytes(34, 5, entries(4, 1, {lastUse, saved})), -1);
    EXPECT_TRUE(log.Contains(u"4 entries named, 2 received")) << log.Dump();
    EXPECT_TRUE(window->m_strLastUseText.IsEmpty());
    EXPECT_EQ(KOrvanPassportDlg::s_nItemSlot, KOrvanPassportDlg::kNoSlot);
    EXPECT_TRUE(Out().empty());
}

TEST_F(WarpRequestTest, ThePassportOfferAsksAndEveryAnswerIsTold) {
    ASSERT_NO_FATAL_FAILURE(LoadPassportFunctions());
    const std::vector<uint8_t> offer = {9, 9, 9, 9, 9, 9, 9, 9, 1, 0, 0, 0};  // kind 1, slot 0
    CInputManager::Instance()->LockSwitch(1);  // the passport request's lock
    EXPECT_EQ(DispatchBytes(34, 8, offer), 0);
    // The offer releases the request's lock, since the player must be able to answer the box.
    EXPECT_FALSE(Locked());
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8074u);
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->m_bHidden);
    EXPECT_EQ(box->m_wMsgType, 24);
    EXPECT_EQ(box->m_wCallBackTag, KPlayerBase::kPassportOfferBox);
    EXPECT_EQ(box->m_pCallBackOwner, m_pMain);
    // The box carries the whole offer, because the callback needs its kind at 8 and its slot at 9
    // to build the reply. A copy cut to 4 bytes has neither, so it must be turned away by its
    // size.
    ASSERT_EQ(box->m_nDataSize, 12);
    EXPECT_EQ(std::vector<uint8_t>(box->m_pData, box->m_pData + 12), offer);
    std::vector<uint8_t> kept = offer;
    // Yes warps (confirmed 1); any other answer refuses (request 2).
    KPlayerBase::MessageDlgCallBack(m_pMain, 8, 45, kept.data(), 12);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    CInputManager::Instance()->LockSwitch(0);
    KPlayerBase::MessageDlgCallBack(m_pMain, 16, 45, kept.data(), 12);
    KPlayerBase::MessageDlgCallBack(m_pMain, 16, 45, kept.data(), 4);  // cut short: logged, nothing
    // In the order kind, confirmed, request, slot, yes gives 1, 1, 1, 0 and the refusal gives 1,
    // 0, 2, 0. The short answer adds no third message.
    EXPECT_EQ(Out(), (std::vector<SSentGameMessage>{{3, 34, 7, {1, 1, 1, 0}}, {3, 34, 7, {1, 0, 2, 0}}}));

    // An offer for an item that is no passport: its text, unlocked, no box.
    Sent().Clear();
    m_pMain->m_bConfirmBoxOpen = 0;
    std::vector<uint8_t> other = offer;
    // Offset 9 is the item's slot, and slot 2 holds 3200, which is in neither passport function.
    other[9] = 2;
    CInputManager::Instance()->LockSwitch(1);
    EXPECT_EQ(DispatchBytes(34, 8, other), -1);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8081u);
    // Slot 200: no text, still unlocked.
    other[9] = 200;
    CInputManager::Instance()->LockSwitch(1);
    EXPECT_EQ(DispatchBytes(34, 8, other), -1);
    EXPECT_FALSE(Locked());
    // Nine bytes stop right after the kind, so the slot is missing and the message is refused
    // whole.
    EXPECT_EQ(DispatchBytes(34, 8, std::vector<uint8_t>(offer.begin(), offer.begin() + 9)), -1);
    EXPECT_TRUE(Out().empty());
}

// ---- 50/4 and 50/16 ---------------------------------------------------------------------------------

TEST_F(WarpRequestTest, TheWarpToAPlayerInputSendsTheName) {
    CMessageWriter order;
    order.WriteU64(kMainId);
    EXPECT_EQ(Dispatch(50, 4, order), -1);  // no input window, no backpack
    auto* input = Window<KOrvanPopupInputDlg>(u"KOrvanPopupInputDlg");
    auto* backpack = Window<KOrvanBackpackMainDlg>(u"KOrvanBackpackMainDlg");
    ASSERT_NE(input, nullptr);
    ASSERT_NE(backpack, nullptr);
    EXPECT_EQ(Dispatch(50, 4, order), 0);
    // The input window is opened on behalf of the backpack, which is why the order fails while
    // either one is missing.
    EXPECT_EQ(input->m_pCallbackOwner, backpack);
    EXPECT_EQ(input->m_pfnCallback, &KOrvanBackpackMainDlg::WarpToActorCallBack);
    EXPECT_EQ(UI().Manager()->GetCurrentLayout()->GetLockDialog(), input);

    m_pMain->m_strName = u"Ann";
    // The callback is called without an owner, so it must find the player by itself and not
    // through that pointer.
    auto answer = [](int32_t result, const char16_t* text) {
        const SPopupCallbackData data = Typed(result, text);
        KOrvanBackpackMainDlg::WarpToActorCallBack(nullptr, &data, int32_t(sizeof(data)));
    };
    answer(0, u"Bob");                      // cancelled
    answer(1, u"Ann");                      // the player's own name: 8029
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8029u);
    {
        KLogCapture log;
        answer(1, u"ABCDEFGHIJKLMNOPQ");    // 17 characters: not sent, and the log says so
        EXPECT_TRUE(log.Contains(u"KOrvanBackpackMainDlg::WarpToActorCallBack() a name of 17 characters: not sent"))
            << log.Dump();
    }
    EXPECT_TRUE(Out().empty());
    answer(1, u"");                         // 4513 in a box
    EXPECT_FALSE(UI().Manager()->GetMessageBox()->m_bHidden);
    EXPECT_TRUE(Out().empty());
    answer(1, u"Bob");
    // The name takes two bytes a character from offset 0, with its length at 34. Bytes 0 to 33
    // hold 17 characters, so a name of 17 would leave no closing zero, while "Bob" fills six bytes
    // and has length 3.
    std::vector<uint8_t> name(36, 0);
    name[0] = 'B';
    name[2] = 'o';
    name[4] = 'b';
    name[34] = 3;
    ASSERT_EQ(Out().size(), 1u);
    EXPECT_EQ(Out()[0], (SSentGameMessage{3, 34, 1, name}));
    // A callback without data must be ignored, which the unchanged count of one message shows.
    KOrvanBackpackMainDlg::WarpToActorCallBack(nullptr, nullptr, 0);
    EXPECT_EQ(Out().size(), 1u);
}

TEST_F(WarpRequestTest, TheItemKeyPadOpensTheInputAndSendsTheCode) {
    CMessageWriter pad;
    pad.WriteU64(kMainId);
    // The digits are shuffled and follow the player's id. Ten of them are required, so the cut
    // message below, with four, is refused.
    const uint8_t digits[10] = {3, 1, 4, 5, 9, 2, 6, 8, 7, 0};
    pad.WriteBytes(digits, sizeof(digits));
    EXPECT_EQ(Dispatch(50, 16, pad), -1);  // no input window
    auto* input = Window<KOrvanPopupInputDlg>(u"KOrvanPopupInputDlg");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(Dispatch(50, 16, pad), 0);
    // The owner is the main player although the callback belongs to the backpack class. No
    // backpack window exists in this test, so the key pad must not need one.
    EXPECT_EQ(input->m_pCallbackOwner, m_pMain);
    EXPECT_EQ(input->m_pfnCallback, &KOrvanBackpackMainDlg::OnItemKeyPadCallBack);
    EXPECT_EQ(input->m_nAppearantType, 2);
    EXPECT_EQ(input->m_bPasswordMode, 1);
    EXPECT_EQ(input->m_astrSubPrompt[0].View(), u"sub a");
    EXPECT_EQ(input->m_astrSubPrompt[1].View(), u"sub b");
    EXPECT_EQ(UI().Manager()->GetCurrentLayout()->GetLockDialog(), input);
    CMessageWriter cut;
    cut.WriteU64(kMainId);
    cut.WriteBytes(digits, 4);
    EXPECT_EQ(Dispatch(50, 16, cut), -1);

    // The answer names the remembered item's slot and id.
    m_pMain->GetItemAreaMain()->SetMaxArea(40);
    m_pMain->GetItemAreaMain()->PutItem(4, 0x030201, 1);
    // The code request takes the item from what the item manager remembers, since the key pad
    // message itself names none. The item must also really lie in slot 4.
    Singletons().Fresh<CItemManager>()->SetItemFunctionUseItem(0x030201, 4);
    auto answer = [](int32_t result, const char16_t* text) {
        const SPopupCallbackData data = Typed(result, text);
        KOrvanBackpackMainDlg::OnItemKeyPadCallBack(nullptr, &data, int32_t(sizeof(data)));
    };
    answer(0, u"1234");
    answer(1, u"");  // 18938 in a box
    // Cut to one byte, 0x0101 would become 0x01 and a different code would be sent, so the whole
    // input is dropped instead.
    answer(1, u"12\u0101");  // a character that does not fit a byte
    EXPECT_TRUE(Out().empty());
    answer(1, u"1234");
    // The slot is at 2, the item id from 4 low byte first, and the code from 8 with one byte a
    // character. The rest of the 28 bytes must be zero.
    std::vector<uint8_t> expected(28, 0);
    expected[2] = 4;
    expected[4] = 0x01;
    expected[5] = 0x02;
    expected[6] = 0x03;
    for (int i = 0; i < 4; ++i) expected[8 + i] = uint8_t('1' + i);
    ASSERT_EQ(Out().size(), 1u);
    EXPECT_EQ(Out()[0], (SSentGameMessage{3, 50, 6, expected}));
    // The item is still remembered but no longer in its slot, so the same code that worked before
    // now sends nothing.
    m_pMain->GetItemAreaMain()->RemoveItem(4);
    answer(1, u"1234");
    EXPECT_EQ(Out().size(), 1u);
}

TEST_F(WarpRequestTest, ThePasswordKeyPadShowsItsPrompts) {
    auto* input = Window<KOrvanPopupInputDlg>(u"KOrvanPopupInputDlg");
    ASSERT_NE(input, nullptr);
    const uint8_t digits[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The handler is called directly, so the reader holds just the ten digits without the player's
    // id in front. The look of type 3 takes its prompts from texts 1254 to 1256.
    CMessageReader reader(digits, sizeof(digits));
    EXPECT_EQ(m_pMain->S2CGetChangePassWordKeyPadNum(reader), 0);
    EXPECT_EQ(input->m_nAppearantType, 3);
    EXPECT_EQ(input->m_astrSubPrompt[0].View(), u"pw a");
    EXPECT_EQ(input->m_astrSubPrompt[2].View(), u"pw c");
}

// ---- the animation and the title board ------------------------------------------------------------


class StateAskingController : public KPlayerController {
public:
    // Hands out the same counting state for every id and notes which id was asked. The test can
    // then count the plays and check the state without running a real one.
    PlayerStateBase* GetPlayerState(int32_t id) override {
        m_nAsked = id;
        return &m_State;
    }
    ReplayCountingPlayerState m_State;
    int32_t m_nAsked = -1;
};

TEST_F(WarpRequestTest, AnInitialisedAnimationPlaysTheStatesMotionAgain) {
    KPlayerBase* other = MakePlayer(0x2000000000000002ull, KVector3{0.0f, 0.0f, 0.0f}, false);
    EXPECT_EQ(other->m_dwResourceStateFlags & KPawnBase::kResourceAnimationInit, KPawnBase::kResourceAnimationInit);
    // Kept so that it can be put back at the end. The replacement lives on the stack, and the
    // player must not still point at it once the test is over.
    KPlayerController* own = other->GetPlayerController();
    StateAskingController controller;
    controller.SetPawn(other);
    other->SetController(&controller);
    controller.m_eCurPlayerState = EPS_Talk;
    other->OnInitAnimation();
    EXPECT_EQ(controller.m_State.m_nPlayed, 1);
    EXPECT_EQ(controller.m_nAsked, EPS_Talk);
    // Without the flag nothing plays; without a controller nothing breaks.
    other->m_dwResourceStateFlags &= ~KPawnBase::kResourceAnimationInit;
    other->OnInitAnimation();
    EXPECT_EQ(controller.m_State.m_nPlayed, 1);
    // The flag is set again so that the missing controller is the sole thing being tested. With
    // the flag off the call would return early and prove nothing.
    other->m_dwResourceStateFlags |= KPawnBase::kResourceAnimationInit;
    other->SetController(nullptr);
    other->OnInitAnimation();
    other->SetController(own);
}

TEST_F(WarpRequestTest, AFootholdMapsTitleBoardNamesItsHolder) {
    Singletons().Fresh<CTransitionManager>();
    auto* footholds = Singletons().Fresh<CFootholdWarManager>();
    // The holder as 78/1 names it: the guild's UID, the map and its name.
    SFootholdData held;
    // The holder is given a nonzero UID besides the name, because the UID decides later whether
    // the foothold counts as held.
    held.qwGuildUID = 0x77;
    held.dwMapID = 20000;
    for (size_t i = 0; i < 5; ++i) held.awName[i] = uint16_t(u"Lions"[i]);
    ASSERT_EQ(footholds->SetFootholdData(held), 1);
    SMapData* map = nullptr;
    ASSERT_EQ(m_pMaps->GetMapDataByIDNum(20000, map), 0);
    // Collects the text and font size of each line on the boards, skipping other transitions and
    // empty places. The size tells the map's name, 26, from the foothold line, 30.
    auto lines = [] {
        std::vector<std::pair<std::u16string, int32_t>> out;
        for (KTransition* t : CTransitionManager::Instance()->m_vecNormal)
            if (auto* board = dynamic_cast<KBoardTransition*>(t))
                for (SBoardText* text : board->m_vecText)
                    if (text) out.emplace_back(std::u16string(text->m_strText.View()), text->m_nFontSize);
        return out;
    };
    auto clear = [] {
        // Boards stay in the list until removed, so without this the next call of lines would also
        // return those of the step before.
        for (KTransition* t : CTransitionManager::Instance()->m_vecNormal) t->Destroy();
        CTransitionManager::Instance()->m_vecNormal.Resize(0);
    };
    using Lines = std::vector<std::pair<std::u16string, int32_t>>;
    // The holder is already set, so the missing second line is due to the switch alone.
    ShowMapTitleBoard(*map);  // the switch is off
    EXPECT_EQ(lines(), (Lines{{u"Stone Pass", 26}}));
    clear();
    Switches().Set(FO_ENABLEFOOTHOLDWAR, 1);
    ShowMapTitleBoard(*map);
    EXPECT_EQ(lines(), (Lines{{u"Stone Pass", 26}, {u"Held by Lions", 30}}));
    clear();
    // The name "Lions" stays in the record, so the free text proves that the UID and not the name
    // decides.
    footholds->GetFootholdDataByMapID(20000)->qwGuildUID = 0;  // a name without a holder
    ShowMapTitleBoard(*map);
    EXPECT_EQ(lines(), (Lines{{u"Stone Pass", 26}, {u"Free foothold", 30}}));
    clear();
    // A table text with conversions that do not fit the one name prints
    // them as they stand: the name goes to the first conversion only when
    // that takes a text, nothing else is read.
    footholds->GetFootholdDataByMapID(20000)->qwGuildUID = 0x77;
    // Copied because Set replaces the stored table. Both rounds search for "Held by %s", which
    // would be gone after the first if they did not start from this copy.
    const std::string original = m_Tables.m_Files[GameTextTables::kHome];
    // In the first format the name fills %s and " %d%n" stays as text. In the second the first
    // conversion is %d, which takes no text, so the name is not placed at all, not even in the %s
    // after it.
    const std::pair<const char*, const char16_t*> hostile[] = {{"%s %d%n", u"Lions %d%n"},
                                                              {"%d %s %s%n", u"%d %s %s%n"}};
    for (const auto& [format, shown] : hostile) {
        std::string home = original;
        home.replace(home.find("Held by %s"), std::string("Held by %s").size(), format);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        // The texts are read in Init, so a fresh manager is needed before the changed line can
        // appear on the board.
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        ShowMapTitleBoard(*map);
        EXPECT_EQ(lines(), (Lines{{u"Stone Pass", 26}, {shown, 30}}));
        clear();
    }
    // Another map is no foothold.
    ASSERT_EQ(m_pMaps->GetMapDataByIDNum(10000, map), 0);
    ShowMapTitleBoard(*map);
    EXPECT_EQ(lines(), (Lines{{u"Green Field", 26}}));
    clear();
}

}  // namespace
