// The pet-bot windows: the cool-down table, the automatic skill use on an
// injected clock (check interval, queue rotation, one command a tick, fight
// mode 3, a cooling command dropped alone), the server's shortcut list and
// the player's shortcut changes with their 82/10 updates, the command and
// mode buttons' messages, the second window's play lock on the game clock,
// its familiarity icons and bar fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "GameTestFixture.h"
#include "MessageWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "input/InputManager.h"
#include "items/RentManager.h"
#include "options/InputCommandTargets.h"
#include "options/KInterfaceConfig.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPet.h"
#include "pawn/KPlayerBase.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pets/KOrvanPetBotExLattice.h"
#include "pets/PetManager.h"
#include "pets/PetMessages.h"
#include "pets/PlayerPetState.h"
#include "skills/KOrvanShortcutDlg.h"
#include "skills/KOrvanShortcutPage.h"
#include "skills/SkillManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

namespace pet_bot_test {

constexpr uint8_t kPet = 82;
constexpr uint64_t kMainId = 0x64;
constexpr uint64_t kPetA = 0x501, kPetB = 0x502;
constexpr uint64_t kPawnA = 0x3000000000000072ull, kPawnB = 0x3000000000000073ull;
constexpr uint16_t kKind = 54;
constexpr uint32_t kClick = 0x70001;

SPetBlock Block(uint64_t id, uint8_t state) {
    SPetBlock b;
    b.qwPetID = id;
    b.wKindID = kKind;
    b.byState = state;
    b.byLevel = 7;
    b.nCurHP = 300;
    b.nCurMP = 200;
    b.byNameLen = 3;
    b.szName[0] = u'R';
    b.szName[1] = u'e';
    b.szName[2] = u'x';
    for (float& f : b.afAttr) f = 1.0f;
    b.bySkillCount = 3;
    for (int32_t i = 0; i < 3; ++i) {
        b.adwSkillID[i] = 108 + uint32_t(i);
        b.abySkillLev[i] = 1;
    }
    return b;
}

class PetBotTest : public GameTestFixture {
protected:
    void SetUp() override {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KOrvansController::s_pBridge = &Bridge();
        Switches().Set(FO_ENABLEPETSYS, 1);
        m_pMain = std::make_unique<KPlayerBase>();
        m_pMain->m_bDestroyed = 0;
        m_pMain->m_bMainPlayer = 1;
        m_pMain->m_nObjectID = int64_t(kMainId);
        m_pMainScope = std::make_unique<ValueScope<KPlayerBase*>>(KPlayerBase::s_pMainPlayer, m_pMain.get());
        m_pListScope = std::make_unique<ValueScope<const IPetAttrList*>>(SPetAttrLists::s_pCurrent, nullptr);
        Bridge().BindKActor(uint32_t(kMainId), 0, m_pMain.get());
        CNPCManager* npcs = Singletons().Fresh<CNPCManager>();
        while (npcs->m_vecNPCData.Count() <= kKind) npcs->m_vecNPCData.PushBack(nullptr);
        auto* record = new SNPCData;
        record->wNpcID = kKind;
        npcs->m_vecNPCData[kKind] = record;
        m_pSkills = Singletons().Fresh<CSkillManager>();
        m_pPets = Singletons().Fresh<CPetManager>();
        Singletons().Fresh<CRentManager>();
        m_pInput = Singletons().Fresh<CInputManager>();
        // Three pet skills: 108 and 110 share cool-down group 7; 109 has 8.
        // Each has one "always" command without a wait.
        for (auto [id, group, wait] : {std::tuple{108, 7, 0}, std::tuple{109, 8, 0}, std::tuple{110, 7, 0}}) {
            auto* skill = new SSkillAttr;  // the manager owns its records
            skill->wSkillID = uint16_t(id);
            skill->byLev = 1;
            skill->wCoolDownID = uint16_t(group);
            skill->strIconName = KBasicString(u"UI.SKILL108");
            m_pSkills->m_mapSkill.InsertUnique((uint32_t(id) << 4) | 1, skill);
            auto row = std::make_unique<SPetSkillData>();
            row->wSkillID = uint16_t(id);
            row->nLevel = 1;
            m_pPets->m_mapPetSkill[int64_t(id) * 1000 + 1] = row.get();
            m_pPets->m_vecPetSkill.push_back(std::move(row));
            auto cmd = std::make_unique<SPetBotAISkillCmd>();
            cmd->wAIIndex = uint16_t(id);
            cmd->wSkillID = uint16_t(id);
            cmd->nCondition = 5;
            cmd->byValue = uint8_t(wait);
            m_pPets->m_mapAICmdBySkill[uint16_t(id)].push_back(cmd.get());
            m_pPets->m_vecAICmd.push_back(std::move(cmd));
        }
        m_pFindScope = std::make_unique<ValueScope<CPetManager::FindPetPawn>>(CPetManager::s_pfnFindPetPawn, [](uint64_t petId) {
            return dynamic_cast<KPet*>(KPlayerBase::s_pMainPlayer->GetOnDutyPetActor(petId));
        });
        m_pBot = static_cast<KOrvanPetBotDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetBotDlg", 0, 0, 300, 80, 2, 0, 1));
        m_pBot2 = static_cast<KOrvanPetBotDlg2*>(UI().Manager()->CreateKDialog(u"KOrvanPetBotDlg2", 0, 100, 200, 60, 2, 0, 1));
        ASSERT_NE(m_pBot, nullptr);
        ASSERT_NE(m_pBot2, nullptr);
        // The 1040 layout: pact, ten buttons in a row, six icons, six hints.
        m_pBot->AddClientWindow(u"KButton", 270, 40, 24, 24, 0, 1);
        for (int32_t i = 0; i < 10; ++i) m_pBot->AddClientWindow(u"KItemPicture", 6 + 26 * i, 6, 24, 24, 0, 1);
        for (int32_t i = 0; i < 6; ++i) m_pBot->AddClientWindow(u"KAcceleratePicture", 6 + 36 * i, 34, 32, 32, 0, 1);
        for (int32_t i = 0; i < 6; ++i) m_pBot->AddClientWindow(u"KSimplePicture", 6 + 36 * i, 34, 32, 32, 0, 1);
        m_pBot->InitWindow();
        // The 1051 layout: play, cuddle, familiarity, lattice button, lattice,
        // three bars, settings button, settings panel, three hover areas.
        for (const char16_t* kind : {u"KButton", u"KButton", u"KButton", u"KButton", u"KWindowBase", u"KSimplePicture",
                                     u"KSimplePicture", u"KSimplePicture", u"KButton", u"KWindowBase", u"KWindowBase",
                                     u"KWindowBase", u"KWindowBase"})
            m_pBot2->AddClientWindow(kind, 4, 4, 20, 20, 0, 1);
        m_pBot2->InitWindow();
        m_pBot->ShowWindow(eShow_Hide, 0);
        m_pBot2->ShowWindow(eShow_Hide, 0);
    }
    void TearDown() override {
        for (KPet* pet : m_vecPawns) {
            Bridge().UnBind(uint32_t(pet->m_nObjectID), uint32_t(uint64_t(pet->m_nObjectID) >> 32));
            pet->m_bDestroyed = 1;
            delete pet;
        }
        Bridge().UnBind(uint32_t(kMainId), 0);
        KOrvansController::s_pBridge = nullptr;
        m_pFindScope.reset();
        m_pMainScope.reset();
        m_pListScope.reset();
        m_pMain->m_bDestroyed = 1;
        m_pMain.reset();
    }
    KPet* Pawn(uint64_t id) {
        auto* pet = new KPet;
        pet->m_nObjectID = int64_t(id);
        pet->m_bDestroyed = 0;
        pet->InitProperties();
        Bridge().BindKActor(uint32_t(id), uint32_t(id >> 32), pet);
        m_vecPawns.push_back(pet);
        return pet;
    }
    void Put(CMessageWriter& w, const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes) w.WriteU8(b);
    }
    // The player owns pets A and B, both out, A on duty: 82/3 then 82/36.
    void TwoPetsOut() {
        CMessageWriter all;
        Put(all, std::vector<uint8_t>(8, 0));
        all.WriteU8(2);
        all.WriteZeros(3);
        Put(all, Block(kPetA, 0).Bytes());
        Put(all, Block(kPetB, 0).Bytes());
        ASSERT_EQ(Dispatch(kPet, 3, all), 0);
        Pawn(kPawnA);
        Pawn(kPawnB);
        CMessageWriter command;
        command.WriteU8(0);
        command.WriteU8(2);
        command.WriteZeros(2);
        for (auto [pet, pawn] : {std::pair{kPetA, kPawnA}, std::pair{kPetB, kPawnB}}) {
            command.WriteU64(pet);
            command.WriteU64(pawn);
        }
        ASSERT_EQ(Dispatch(kPet, 36, command), 0);
        ASSERT_TRUE(m_pBot->IsVisible());
        ASSERT_EQ(m_pBot->m_qwShownPetID, kPetA);
    }
    // The 132-byte record of 82/11 code 9 from the pet id on.
    static std::vector<uint8_t> ShortcutList(uint64_t petId, std::vector<SPetSkillShortcut> entries, uint8_t move,
                                             uint8_t fight) {
        std::vector<uint8_t> r(132, 0);
        for (int32_t i = 0; i < 8; ++i) r[size_t(i)] = uint8_t(petId >> (8 * i));
        r[8] = 9;
        r[9] = uint8_t(entries.size());
        r[11] = move;
        r[12] = fight;
        for (size_t i = 0; i < entries.size(); ++i) {
            r[52 + 8 * i] = uint8_t(entries[i].dwSkillID);
            r[53 + 8 * i] = uint8_t(entries[i].dwSkillID >> 8);
            r[56 + 8 * i] = entries[i].byLevel;
            r[57 + 8 * i] = entries[i].byAuto;
        }
        return r;
    }
    int List(const std::vector<uint8_t>& record) {
        CMessageWriter w;
        Put(w, record);
        return Dispatch(kPet, 11, w);
    }
    // The skill ids of the 65/12 uses sent since the last clear.
    std::vector<uint16_t> Uses() {
        std::vector<uint16_t> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 65 && m.byCmdType == 12) {
                CMessageReader reader(m.payload.data(), m.payload.size());
                SMobControlPetUseSkill use;
                if (use.Read(reader)) out.push_back(use.wSkillID);
            }
        return out;
    }
    std::unique_ptr<KPlayerBase> m_pMain;
    std::unique_ptr<ValueScope<KPlayerBase*>> m_pMainScope;
    std::unique_ptr<ValueScope<const IPetAttrList*>> m_pListScope;
    std::unique_ptr<ValueScope<CPetManager::FindPetPawn>> m_pFindScope;
    CSkillManager* m_pSkills = nullptr;
    CPetManager* m_pPets = nullptr;
    CInputManager* m_pInput = nullptr;
    KOrvanPetBotDlg* m_pBot = nullptr;
    KOrvanPetBotDlg2* m_pBot2 = nullptr;
    std::vector<KPet*> m_vecPawns;
};

TEST_F(PetBotTest, TheCoolDownTableKeepsFiftyEntriesAndCountsAnIdOnlyAtItsFirstRunningEntry) {
    KOrvanPetBotDlg& bot = *m_pBot;
    SPetBotCoolDown out;
    // A full table refuses a new id and keeps the running ones.
    for (int32_t id = 1; id <= 50; ++id) ASSERT_EQ(bot.SetAccelCountDown(id, 10.0f, 1), 0);
    EXPECT_EQ(bot.SetAccelCountDown(99, 5.0f, 1), -1);
    EXPECT_EQ(bot.GetCoolDownData(99, out), KOrvanPetBotDlg::kTimerFree);
    EXPECT_EQ(bot.SetAccelCountDown(7, 3.0f, 1), 0) << "a running id restarts in place";
    ASSERT_EQ(bot.GetCoolDownData(7, out), KOrvanPetBotDlg::kTimerRunning);
    EXPECT_EQ(out, (SPetBotCoolDown{7, 3.0f, 0.0f, 1}));
    // Behind an inactive entry an id gets a second entry, which counts.
    bot.ClearCoolDowns();
    ASSERT_EQ(bot.SetAccelCountDown(1, 10.0f, 1), 0);
    ASSERT_EQ(bot.SetAccelCountDown(2, 10.0f, 1), 0);
    ASSERT_EQ(bot.SetAccelCountDown(1, 0.0f, 1), 0);  // entry 0 goes inactive
    ASSERT_EQ(bot.SetAccelCountDown(2, 4.0f, 1), 0);
    EXPECT_EQ(bot.m_aCoolDown[0], (SPetBotCoolDown{2, 4.0f, 0.0f, 1}));
    EXPECT_EQ(bot.m_aCoolDown[1], (SPetBotCoolDown{2, 10.0f, 0.0f, 1}));
    ASSERT_EQ(bot.GetCoolDownData(2, out), KOrvanPetBotDlg::kTimerRunning);
    EXPECT_EQ(out.fTotal, 4.0f);
    // Zero seconds for an id not in the table deactivates the first inactive
    // entry: nothing changes that shows.
    EXPECT_EQ(bot.SetAccelCountDown(42, 0.0f, 1), 0);
    EXPECT_EQ(bot.GetCoolDownData(42, out), KOrvanPetBotDlg::kTimerFree);
    // Exactly the total keeps the entry running; past it, the entry ends.
    bot.ClearCoolDowns();
    ASSERT_EQ(bot.SetAccelCountDown(5, 1.5f, 1), 0);
    bot.AdvanceCoolDowns(1.0);
    bot.AdvanceCoolDowns(0.5);
    EXPECT_EQ(bot.GetCoolDownData(5, out), KOrvanPetBotDlg::kTimerRunning);
    bot.AdvanceCoolDowns(0.001);
    EXPECT_EQ(bot.GetCoolDownData(5, out), KOrvanPetBotDlg::kTimerFree);
    // The icons' timer source reads the window's table.
    ASSERT_EQ(bot.SetAccelCountDown(6, 2.0f, 1), 0);
    SAccelCountDown timer;
    EXPECT_EQ(KAcceleratePicture::s_pfnPetBotTimer(6, timer), KOrvanPetBotDlg::kTimerRunning);
    EXPECT_EQ(KAcceleratePicture::s_pfnPetBotTimer(9, timer), KOrvanPetBotDlg::kTimerFree);
}

TEST_F(PetBotTest, CheckCoolDownReadsTheTableWithoutAPawnAndThePetsOwnListWithOne) {
    TwoPetsOut();
    SSkillAttr* skill = m_pSkills->GetSkillData(108, 1);
    ASSERT_NE(skill, nullptr);
    KPawnBase* pawn = m_pMain->GetOnDutyPetActor(kPetA);
    ASSERT_NE(pawn, nullptr);
    EXPECT_EQ(m_pBot->CheckCoolDown(skill, nullptr), 1);
    m_pBot->SetAccelCountDown(7, 5.0f, 1);
    EXPECT_EQ(m_pBot->CheckCoolDown(skill, nullptr), 10);
    EXPECT_EQ(m_pBot->CheckCoolDown(skill, pawn), 1) << "a pawn's record holds no cool-down yet";
    m_pMain->GetPetAttrInfo(kPetA)->vecCoolDown.push_back({7, 5.0f});
    EXPECT_EQ(m_pBot->CheckCoolDown(skill, pawn), 10);
    EXPECT_EQ(m_pBot->CheckCoolDown(nullptr, pawn), 0);
    EXPECT_EQ(m_pBot->CheckCoolDown(skill, m_pMain.get()), 0) << "not a pet";
}

TEST_F(PetBotTest, FlaggedSkillsAreUsedEveryHalfSecondOneATickInARotatingOrder) {
    TwoPetsOut();
    // Pet A's shortcut: 108 flagged; pet B's: 109 flagged and 110 flagged
    // (the group of 108, so it waits while 108 is queued); 111 unflagged.
    m_pMain->GetPetAttrInfo(kPetA)->aShortcut[0] = {108, 1, 1};
    m_pMain->GetPetAttrInfo(kPetB)->aShortcut[0] = {109, 1, 1};
    m_pMain->GetPetAttrInfo(kPetB)->aShortcut[1] = {110, 1, 1};
    m_pMain->GetPetAttrInfo(kPetB)->aShortcut[2] = {111, 1, 0};
    Sent().Clear();
    // The check runs once the half second is over, not before.
    m_pBot->TickWindow(nullptr, 0.5);
    EXPECT_TRUE(m_pBot->m_vecPending.empty());
    EXPECT_TRUE(Uses().empty());
    // Each check queues 108 (A) and 109 (B) and turns the queue 1, 2, ... 6,
    // then 1 place again; the tick carries out the last record, and a sent
    // use empties the queue: odd turns use 108, even turns 109.
    std::vector<uint16_t> used;
    for (int32_t check = 0; check < 7; ++check) {
        Sent().Clear();
        m_pBot->TickWindow(nullptr, check == 0 ? 0.01 : 0.31);
        ASSERT_EQ(Uses().size(), 1u) << "one command a tick";
        used.push_back(Uses()[0]);
        EXPECT_TRUE(m_pBot->m_vecPending.empty());
        // Between the checks nothing more goes out.
        Sent().Clear();
        m_pBot->TickWindow(nullptr, 0.2);
        EXPECT_TRUE(Uses().empty());
    }
    EXPECT_EQ(used, (std::vector<uint16_t>{108, 109, 108, 109, 108, 109, 108}));
    EXPECT_EQ(m_pBot->m_nRotation, 1);
}

TEST_F(PetBotTest, TheRotationMovesTheFirstRecordToTheEndOneTimeMoreEachCheck) {
    TwoPetsOut();
    // Nothing flagged: drive the rotation with queued records of our own.
    const std::vector<uint32_t> ids{1, 2, 3};
    std::vector<std::vector<uint32_t>> orders;
    for (int32_t check = 0; check < 7; ++check) {
        m_pBot->m_vecPending.clear();
        for (uint32_t id : ids) {
            SPetBotPendingCmd record;
            record.dwSkillID = id;
            m_pBot->m_vecPending.push_back(record);
        }
        m_pBot->CheckAndUsePetSkill();
        std::vector<uint32_t> order;
        for (const SPetBotPendingCmd& r : m_pBot->m_vecPending) order.push_back(r.dwSkillID);
        orders.push_back(order);
    }
    using O = std::vector<uint32_t>;
    // Turns 1, 2, 3, 4, 5, 6, 1 of a three-record queue.
    EXPECT_EQ(orders, (std::vector<O>{{2, 3, 1}, {3, 1, 2}, {1, 2, 3}, {2, 3, 1}, {3, 1, 2}, {1, 2, 3}, {2, 3, 1}}));
}

TEST_F(PetBotTest, ACoolingCommandIsDroppedAloneAndFightModeThreeQueuesNothing) {
    TwoPetsOut();
    m_pMain->GetPetAttrInfo(kPetA)->aShortcut[0] = {108, 1, 1};
    m_pMain->GetPetAttrInfo(kPetB)->aShortcut[0] = {109, 1, 1};
    // Fight mode 3 selected (65/10 answer): nothing is queued.
    m_pBot->SetAtkBtnFocus(3);
    m_pBot->TickWindow(nullptr, 0.6);
    EXPECT_TRUE(m_pBot->m_vecPending.empty());
    // Mode 1: both queue; 108 is due at once but its group cools on the pet
    // by then: it goes alone, 109 stays queued.
    m_pBot->SetAtkBtnFocus(1);
    SPetBotPendingCmd a, b;
    a.nPetIndex = 0, a.dwSkillID = 108, a.dwSkillLev = 1, a.qwPetID = kPetA;
    b.nPetIndex = 1, b.fDelay = 1.0f, b.dwSkillID = 109, b.dwSkillLev = 1, b.qwPetID = kPetB;
    m_pBot->m_vecPending = {b, a};
    m_pBot->m_dCheckCountdown = 10.0;
    m_pMain->GetPetAttrInfo(kPetA)->vecCoolDown.push_back({7, 5.0f});
    Sent().Clear();
    m_pBot->TickWindow(nullptr, 0.1);
    EXPECT_TRUE(Uses().empty());
    ASSERT_EQ(m_pBot->m_vecPending.size(), 1u);
    EXPECT_EQ(m_pBot->m_vecPending[0].dwSkillID, 109u);
    EXPECT_FLOAT_EQ(m_pBot->m_vecPending[0].fDelay, 1.0f) << "the walk ended at the dropped one";
    // Its delay runs out: it is used.
    m_pBot->TickWindow(nullptr, 1.0);
    EXPECT_EQ(Uses(), (std::vector<uint16_t>{109}));
    // A held record is skipped; UI event 2 stops the automatic part.
    b.bHold = 1;
    b.fDelay = 0.0f;
    m_pBot->m_vecPending = {b};
    m_pBot->OnGameUIEvent(2);
    Sent().Clear();
    m_pBot->TickWindow(nullptr, 1.0);
    EXPECT_EQ(m_pBot->m_vecPending.size(), 1u);
    m_pBot->OnGameUIEvent(3);
    m_pBot->TickWindow(nullptr, 0.1);
    EXPECT_TRUE(Uses().empty());
}

TEST_F(PetBotTest, TheServersShortcutListFillsTheIconsAndBadListsChangeNothing) {
    TwoPetsOut();
    KOrvanPetBotDlg& bot = *m_pBot;
    ASSERT_EQ(List(ShortcutList(kPetA, {{108, 1, 1}, {0, 0, 0}, {109, 1, 0}}, 1, 2)), 0);
    EXPECT_FALSE(bot.Icon(0)->IsHidden());
    EXPECT_TRUE(bot.Icon(1)->IsHidden()) << "an unknown skill leaves its icon empty";
    EXPECT_FALSE(bot.Icon(2)->IsHidden());
    EXPECT_EQ(bot.m_aShortcut[2].dwSkillID, 109u);
    EXPECT_EQ((std::vector<int32_t>(bot.m_abAuto, bot.m_abAuto + 3)), (std::vector<int32_t>{1, 0, 0}));
    EXPECT_TRUE(bot.IsBtnSelected(KOrvanPetBotDlg::ePos_Fight0 + 2));
    EXPECT_TRUE(bot.IsBtnSelected(KOrvanPetBotDlg::ePos_Move0 + 1)) << "move mode 1 is move button 2";
    // A move byte of 3 keeps the previous move button.
    ASSERT_EQ(List(ShortcutList(kPetA, {{108, 1, 0}}, 3, 0)), 0);
    EXPECT_TRUE(bot.IsBtnSelected(KOrvanPetBotDlg::ePos_Move0 + 1));
    EXPECT_TRUE(bot.IsBtnSelected(KOrvanPetBotDlg::ePos_Fight0));
    // Another pet's list and a short record leave the window as it is.
    ASSERT_EQ(List(ShortcutList(kPetB, {}, 0, 3)), 0);
    EXPECT_FALSE(bot.Icon(0)->IsHidden());
    EXPECT_TRUE(bot.IsBtnSelected(KOrvanPetBotDlg::ePos_Fight0));
    bot.RefreshSkillShortCut(ShortcutList(kPetA, {{109, 1, 0}, {109, 1, 0}}, 0, 0).data(), 60);
    EXPECT_EQ(bot.m_aShortcut[0].dwSkillID, 108u);
    // With several pets out the re-check brings the hint areas up to date
    // at its end, also when every shortcut is still learned.
    Switches().Set(FO_ENABLEPETHPMPFOODTIP, 1);
    Switches().Set(FO_MAXPETSUMMONNUM, 2);
    bot.m_apHint[0]->ShowWindow(eShow_Show, 0);
    bot.m_apHint[1]->ShowWindow(eShow_Hide, 0);
    bot.ReCheckSkillShortCut();
    EXPECT_TRUE(bot.m_apHint[0]->IsHidden()) << "no hint over a shown shortcut";
    EXPECT_FALSE(bot.m_apHint[1]->IsHidden()) << "the hint over an empty position";
    Switches().Set(FO_MAXPETSUMMONNUM, 0);
    Switches().Set(FO_ENABLEPETHPMPFOODTIP, 0);
    // Hiding empties the icons and the window's pet id.
    bot.ShowWindow(eShow_Hide, 0);
    EXPECT_TRUE(bot.Icon(0)->IsHidden());
    EXPECT_EQ(bot.m_qwShownPetID, 0u);
    EXPECT_EQ(bot.m_bActive, 0);
}

TEST_F(PetBotTest, ThePlayersShortcutChangesGoToTheServer) {
    TwoPetsOut();
    KOrvanPetBotDlg& bot = *m_pBot;
    ASSERT_EQ(List(ShortcutList(kPetA, {{108, 1, 0}, {109, 1, 1}}, 0, 0)), 0);
    auto update = [](uint8_t code, uint8_t level, uint8_t position, uint8_t flag, uint32_t skill) {
        std::vector<uint8_t> p{0x01, 0x05, 0, 0, 0, 0, 0, 0, code, level, position, flag};
        for (int32_t i = 0; i < 4; ++i) p.push_back(uint8_t(skill >> (8 * i)));
        return SSentGameMessage{3, kPet, 10, p};
    };
    // Right-click flag, a swap by drag inside, a drag off the window.
    Sent().Clear();
    bot.ToggleAutoMode(0, 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{update(7, 1, 0, 1, 108)}));
    EXPECT_EQ(bot.m_abAuto[0], 1);
    SDragData drag;
    ASSERT_EQ(bot.AskDragData(1, &drag), 1);
    EXPECT_EQ(drag.m_dwItemId, 109u);
    EXPECT_EQ(drag.m_pSourceWindow, &bot);
    Sent().Clear();
    bot.m_nDragSource = 1;
    // The drop target is the icon under the cursor: icon 0 here.
    m_pInput->m_ptCursor = SClientPoint{6 + 10, 34 + 10};
    EXPECT_EQ(bot.OnDrop(&drag), 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{update(7, 1, 0, 1, 109), update(7, 1, 1, 1, 108)}));
    EXPECT_EQ(bot.m_aShortcut[0].dwSkillID, 109u);
    // Onto its own position: nothing goes out.
    Sent().Clear();
    bot.m_nDragSource = 0;
    EXPECT_EQ(bot.OnDrop(&drag), 1);
    EXPECT_TRUE(Sent().Sent().empty());
    // A skill the pet has not learned is refused.
    SDragData stranger;
    stranger.m_wDragType = 3;
    stranger.m_dwItemId = 109;
    stranger.m_wSlotIndex = 5;
    stranger.m_pSourceWindow = m_pBot2;
    EXPECT_EQ(bot.OnDrop(&stranger), 0);
    // Off the window onto nothing: removed (code 8), unless the bar is locked.
    // By default the lock is the shortcut bars' interface option.
    {
        ValueScope<int32_t (*)()> byOption(KOrvanPetBotDlg::s_pfnShortcutLocked, &KOrvanPetBotDlg::ShortcutLockedByOption);
        Singletons().Fresh<KInterfaceConfig>()->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"LOCKSHORTCUT"),
                                                             KBasicString(u"1"));
        Sent().Clear();
        bot.m_nDragSource = 1;
        bot.OnDropped(&drag, KPoint{900, 900}, 0, 0);
        EXPECT_TRUE(Sent().Sent().empty());
        EXPECT_FALSE(bot.Icon(1)->IsHidden());
    }
    int32_t locked = 1;
    static int32_t* s_pLocked = nullptr;
    s_pLocked = &locked;
    ValueScope<int32_t (*)()> lock(KOrvanPetBotDlg::s_pfnShortcutLocked, [] { return *s_pLocked; });
    Sent().Clear();
    bot.m_nDragSource = 1;
    bot.OnDropped(&drag, KPoint{900, 900}, 0, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    locked = 0;
    bot.OnDropped(&drag, KPoint{900, 900}, 0, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{update(8, 0, 1, 0, 0)}));
    EXPECT_TRUE(bot.Icon(1)->IsHidden());
}

TEST_F(PetBotTest, TheButtonsSendTheModesAndCommands) {
    TwoPetsOut();
    const std::vector<uint8_t> petA{0x01, 0x05, 0, 0, 0, 0, 0, 0};
    auto form = [&](uint8_t sub, uint8_t type) {
        std::vector<uint8_t> p{type, 0, 0, 0};
        p.insert(p.end(), petA.begin(), petA.end());
        return SSentGameMessage{3, 65, sub, p};
    };
    auto command = [](uint64_t id, uint8_t cmd, uint8_t arg) {
        std::vector<uint8_t> p;
        for (int32_t i = 0; i < 8; ++i) p.push_back(uint8_t(id >> (8 * i)));
        p.insert(p.end(), {cmd, arg, 0, 0});
        return SSentGameMessage{3, kPet, 0, p};
    };
    const struct {
        const char* what;
        int32_t sub;
        std::vector<SSentGameMessage> sent;
    } cases[] = {
        {"fight mode 1", 31, {form(10, 1)}},
        {"fight mode 3", 33, {form(10, 3)}},
        {"attack the target", 10, {SSentGameMessage{3, 65, 3, {1, 0, 0, 0}}}},
        {"move mode 0", 11, {form(9, 0)}},
        {"sit with the pawn", 20, {command(kPawnA, 10, 0)}},
        {"put away the pet", 21, {command(kPetA, 2, 0)}},
        {"an unknown sub id", 40, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sent().Clear();
        m_pBot->OnCommand(kClick, c.sub);
        EXPECT_EQ(Sent().Sent(), c.sent);
    }
    // A selected fight-mode button sends nothing again.
    m_pBot->SetAtkBtnFocus(2);
    Sent().Clear();
    m_pBot->OnCommand(kClick, 32);
    EXPECT_TRUE(Sent().Sent().empty());
    // The hot keys do the same: sit (108), fight mode 0 (116).
    Sent().Clear();
    KInputCommandTargets::Get()->PetBotHotKey(1, 0);
    KInputCommandTargets::Get()->PetBotHotKey(4, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{command(kPawnA, 10, 0), form(10, 0)}));
    // The sit key, as a click, leaves neither command button pressed: the
    // sit button shows the pet's sitting, not the key.
    EXPECT_FALSE(m_pBot->IsBtnSelected(KOrvanPetBotDlg::ePos_Sit));
    EXPECT_FALSE(m_pBot->IsBtnSelected(KOrvanPetBotDlg::ePos_PutAway));
    // Without the pet's pawn the buttons send nothing.
    Bridge().UnBind(uint32_t(kPawnA), uint32_t(kPawnA >> 32));
    Sent().Clear();
    m_pBot->OnCommand(kClick, 20);
    m_pBot->OnCommand(kClick, 30);
    EXPECT_TRUE(Sent().Sent().empty());
    Bridge().BindKActor(uint32_t(kPawnA), uint32_t(kPawnA >> 32), m_vecPawns[0]);
}

// The window's draw ends by marking it drawn: the next draw works the
// window's alpha out afresh, so a window drawn while the interface faded
// does not keep that faded alpha.
TEST_F(PetBotTest, ADrawLetsTheNextOneWorkTheWindowsAlphaOutAfresh) {
    TwoPetsOut();
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    m_pBot->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(m_pBot->GetAlphaLevel(0), 128);
    m_pBot->RenderWindow(KPoint{0, 0}, 0);
    UI().Manager()->m_byUIAlpha = 255;
    EXPECT_EQ(m_pBot->GetAlphaLevel(0), 255);
}

TEST_F(PetBotTest, PlayAndCuddleLockForSixtyGameMinutes) {
    TwoPetsOut();
    ASSERT_TRUE(m_pBot2->IsVisible());
    CRentManager::Instance()->SetNowPassedMinute(10000);
    SPetAttrInfo* pet = m_pMain->GetPetAttrInfo(kPetA);
    KButtonBase* play = m_pBot2->m_pPlayBtn;
    ASSERT_NE(play, nullptr);
    auto playSent = [&] {
        int32_t n = 0;
        for (const SSentGameMessage& m : Sent().Sent()) n += m.mainType == kPet && m.byCmdType == 0 && m.payload[8] == 5;
        return n;
    };
    const struct {
        int32_t lastPlay;
        bool locked;
    } cases[] = {{0, false}, {9939, false}, {9940, true}, {10000, true}, {10060, true}, {10061, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastPlay);
        pet->nLastPlayMinute = c.lastPlay;
        play->SetButtonDefaultState(eButtonState_Normal);
        m_pBot2->RefreshBtnState();
        EXPECT_EQ(play->m_nButtonState == eButtonState_Disabled, c.locked);
    }
    // A click sends once and locks the button; the second click does nothing.
    pet->nLastPlayMinute = 0;
    m_pBot2->RefreshBtnState();
    Sent().Clear();
    m_pBot2->OnBtnPlay();
    m_pBot2->OnHotKeyCmd2(0);
    EXPECT_EQ(playSent(), 1);
    // The server's minute keeps it locked for the hour, then it frees.
    pet->nLastPlayMinute = 10000;
    CRentManager::Instance()->SetNowPassedMinute(10060);
    m_pBot2->RefreshBtnState();
    EXPECT_EQ(play->m_nButtonState, eButtonState_Disabled);
    CRentManager::Instance()->SetNowPassedMinute(10061);
    m_pBot2->RefreshBtnState();
    EXPECT_EQ(play->m_nButtonState, eButtonState_Normal);
}

// The shortcut bar's redraw redraws the pet-bot window's shortcut pictures
// too: an icon takes its entry's skill again.
TEST_F(PetBotTest, TheShortcutBarsRedrawRedrawsThePetBotsPictures) {
    Singletons().Fresh<KInterfaceConfig>();
    TwoPetsOut();
    ASSERT_EQ(List(ShortcutList(kPetA, {{108, 1, 0}}, 0, 0)), 0);
    ASSERT_EQ(m_pBot->Icon(0)->m_dwRealId, 108u);
    std::string layout = R"(<Layout><Dialog Class="KOrvanShortcutDlg" X="292" Y="508" Width="440" Height="216">)";
    for (int32_t b = 0; b < 5; ++b) layout += R"(<Child Kind="KButton" X="392" Y="190" Width="8" Height="16"/>)";
    layout += R"(<Child Kind="KOrvanShortcutPage" X="0" Y="180" Width="376" Height="36"/></Dialog></Layout>)";
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(made.size(), 1u);
    auto* bar = dynamic_cast<KOrvanShortcutDlg*>(made[0]);
    ASSERT_NE(bar, nullptr);
    m_pBot->m_aShortcut[0].dwSkillID = 109;
    bar->RefreshShortcutPic();
    EXPECT_EQ(m_pBot->Icon(0)->m_dwRealId, 109u);
    UI().Manager()->DestroyKDialog(bar);
}

TEST_F(PetBotTest, TheCommandBarDocksOverTheShortcutBarByItsShownBars) {
    Singletons().Fresh<KInterfaceConfig>();
    std::string layout = R"(<Layout><Dialog Class="KOrvanShortcutDlg" X="292" Y="508" Width="440" Height="216">)";
    for (int32_t b = 0; b < 5; ++b) layout += R"(<Child Kind="KButton" X="392" Y="190" Width="8" Height="16"/>)";
    for (int32_t bar = 0; bar < 6; ++bar)
        layout += "<Child Kind=\"KOrvanShortcutPage\" X=\"0\" Y=\"" + std::to_string(36 * (5 - bar)) +
                  "\" Width=\"376\" Height=\"36\"/>";
    layout += "</Dialog></Layout>";
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(made.size(), 1u);
    auto* bar = dynamic_cast<KOrvanShortcutDlg*>(made[0]);
    ASSERT_NE(bar, nullptr);
    bar->ShowWindow(eShow_Display, 0);
    for (int32_t shown = 1; shown <= 3; ++shown) {
        SCOPED_TRACE(shown);
        for (int32_t w = 1; w < KOrvanShortcutDlg::kPageCount; ++w)
            if (KWindowBase* page = bar->GetPageWidget(w)) page->ShowWindow(w < shown ? eShow_Show : eShow_Hide, 0);
        ASSERT_EQ(bar->GetShowPageCount(), shown);
        m_pBot->AlwaysOnTop();
        EXPECT_EQ(m_pBot->m_nX, 292 + 12);
        EXPECT_EQ(m_pBot->m_nY, 508 + 140 - 36 * shown);
    }
    EXPECT_EQ(m_pBot->m_nY, 508 + 32) << "three bars: bar y + 32";
    UI().Manager()->DestroyKDialog(bar);
}

TEST_F(PetBotTest, TheLatticeOffersTheFirstThreeCallablePetsAndAsksForTheChosenOne) {
    // Four pets: three out (one in the second out-state), one resting, one
    // more out past the third button; the first is on duty.
    CMessageWriter all;
    Put(all, std::vector<uint8_t>(8, 0));
    all.WriteU8(5);
    all.WriteZeros(3);
    const uint8_t states[] = {0, 3, 1, 0, 0};
    for (int32_t i = 0; i < 5; ++i) Put(all, Block(0x600 + uint64_t(i), states[i]).Bytes());
    ASSERT_EQ(Dispatch(kPet, 3, all), 0);
    m_pPets->m_anMainType[kKind] = 2;
    auto* lattice = dynamic_cast<KOrvanPetBotExLattice*>(
        m_pBot2->AddClientWindow(u"KOrvanPetBotExLattice", 0, 60, 100, 40, 0, 1));
    ASSERT_NE(lattice, nullptr);
    for (const char16_t* kind : {u"KSimplePicture", u"KSimplePicture", u"KButton", u"KButton", u"KButton"})
        lattice->AddClientWindow(kind, 0, 0, 20, 20, 0, 1);
    lattice->InitWindow();
    EXPECT_EQ(lattice->UpdataBtn(), -1) << "no pet on duty: the buttons stay";
    m_pMain->PetState().m_qwSummonPetID = 0x600;
    ASSERT_EQ(lattice->UpdataBtn(), 0);
    EXPECT_EQ((std::vector<uint64_t>(lattice->m_aqwPetID, lattice->m_aqwPetID + 3)),
              (std::vector<uint64_t>{0x600, 0x601, 0x603}));
    for (KButtonBase* button : lattice->m_apButton) {
        EXPECT_FALSE(button->IsHidden());
        EXPECT_EQ(button->GetPic(0)->m_strPicName, KBasicString(u"PET.PETAI027"));
        EXPECT_EQ(button->GetPic(2)->m_strPicName, KBasicString(u"PET.PETAI027D"));
    }
    EXPECT_TRUE(lattice->m_pBack2->IsHidden());
    EXPECT_FALSE(lattice->m_pBack3->IsHidden());
    // The clicks: a pet in state 0 is asked for (82/0 command 16), one in
    // the second out-state and one the player no longer has send nothing.
    Sent().Clear();
    lattice->OnBtnPetLatticeCallBackPet1();
    EXPECT_TRUE(Sent().Sent().empty());
    lattice->OnBtnPetLatticeCallBackPet2();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{0x03, 0x06, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0}));
    m_pMain->PetState().m_PetList.vecPet.erase(m_pMain->PetState().m_PetList.vecPet.begin() + 3);
    Sent().Clear();
    lattice->OnBtnPetLatticeCallBackPet2();
    EXPECT_TRUE(Sent().Sent().empty());
    // Two callable pets: two buttons and the two-pet backdrop; a main type
    // outside 0-4 leaves the picture names empty.
    m_pMain->PetState().m_PetList.vecPet.resize(2);
    m_pPets->m_anMainType[kKind] = 7;
    ASSERT_EQ(lattice->UpdataBtn(), 0);
    EXPECT_TRUE(lattice->m_apButton[2]->IsHidden());
    EXPECT_FALSE(lattice->m_pBack2->IsHidden());
    EXPECT_TRUE(lattice->m_pBack3->IsHidden());
    EXPECT_EQ(lattice->m_apButton[0]->GetPic(1)->m_strPicName, KBasicString(u"P"));
    // The tip of a button is its pet's name, owned by the pet-bot window the
    // lattice stands in.
    CTipManager* tips = CTipManager::Instance();
    KFormattedTextData* tip = nullptr;
    EXPECT_EQ(lattice->QueryTipData(lattice->m_apButton[0], &tip, nullptr, nullptr, -1), 0);
    EXPECT_NE(tip, nullptr);
    EXPECT_EQ(tips->m_pTipOwner, m_pBot2);
    EXPECT_EQ(lattice->QueryTipData(lattice->m_apButton[2], &tip, nullptr, nullptr, 0), 1);
}

TEST_F(PetBotTest, ShortLayoutsBindWhatTheyHaveAndTheWindowsStillWork) {
    // A 1040 layout of the pact button and two fight buttons, a 1051 of the
    // play button alone: nothing past them is bound, nothing breaks.
    UI().Manager()->DestroyKDialog(m_pBot);
    UI().Manager()->DestroyKDialog(m_pBot2);
    m_pBot = static_cast<KOrvanPetBotDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetBotDlg", 0, 0, 300, 80, 2, 0, 1));
    m_pBot2 = static_cast<KOrvanPetBotDlg2*>(UI().Manager()->CreateKDialog(u"KOrvanPetBotDlg2", 0, 100, 200, 60, 2, 0, 1));
    ASSERT_NE(m_pBot, nullptr);
    ASSERT_NE(m_pBot2, nullptr);
    m_pBot->AddClientWindow(u"KButton", 270, 40, 24, 24, 0, 1);
    m_pBot->AddClientWindow(u"KItemPicture", 6, 6, 24, 24, 0, 1);
    m_pBot->AddClientWindow(u"KItemPicture", 32, 6, 24, 24, 0, 1);
    m_pBot->InitWindow();
    m_pBot2->AddClientWindow(u"KButton", 4, 4, 20, 20, 0, 1);
    m_pBot2->InitWindow();
    EXPECT_NE(m_pBot->m_apButton[KOrvanPetBotDlg::ePos_Fight0 + 1], nullptr);
    EXPECT_EQ(m_pBot->m_apButton[KOrvanPetBotDlg::ePos_Fight0 + 2], nullptr);
    EXPECT_EQ(m_pBot->Icon(0), nullptr);
    EXPECT_EQ(m_pBot2->m_pPacifyBtn, nullptr);
    TwoPetsOut();
    ASSERT_EQ(List(ShortcutList(kPetA, {{108, 1, 1}}, 0, 1)), 0);
    EXPECT_EQ(m_pBot->m_aShortcut[0].dwSkillID, 108u) << "the entry is kept without its icon";
    Sent().Clear();
    m_pBot->OnCommand(kClick, 31);  // mode 1, selected by the list: nothing
    m_pBot->OnCommand(kClick, 32);  // mode 2, without its button bound
    m_pBot->OnCommand(kClick, 0);   // no icon: no use
    m_pBot->TickWindow(nullptr, 1.0);
    m_pBot->RenderWindow(KPoint{0, 0}, 0);
    m_pBot2->RenderWindow(KPoint{0, 0}, 0);
    m_pBot2->OnBtnPacify();
    ASSERT_EQ(Sent().Sent().size(), 2u) << "the fight mode and the first flagged skill by itself";
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 10);
    EXPECT_EQ(Uses(), (std::vector<uint16_t>{108}));
}

TEST(PetBot2Tables, FamiliarityIconsAndBarFills) {
    const struct {
        int32_t familiarity;
        const char16_t* icon;
    } icons[] = {{3000, u"PET.PETAI008"}, {3001, u"PET.PETAI007"}, {5500, u"PET.PETAI007"}, {5501, u"PET.PETAI004"},
                 {7500, u"PET.PETAI004"}, {7501, u"PET.PETAI005"}, {9000, u"PET.PETAI005"}, {9001, u"PET.PETAI006"},
                 {0, u"PET.PETAI008"},    {10000, u"PET.PETAI006"}};
    for (const auto& c : icons)
        EXPECT_EQ(KBasicString(KOrvanPetBotDlg2::FamiliarityIcon(c.familiarity)), KBasicString(c.icon)) << c.familiarity;
    const struct {
        double value, whole;
        int32_t length, fill;
    } bars[] = {
        {50, 100, 50, 25},   {50, 100, 73, 36},    {50, 100, 100, 50}, {100, 100, 73, 73},
        {150, 100, 73, 73},  // above the maximum: the full bar
        {-5, 100, 73, 0},    // below 0: empty
        {50, 0, 73, 0},      // a maximum of 0: an empty bar, no division
        {50, -10, 100, 0},   // a negative maximum with its bonus: empty
        {9999, 10000, 50, 49},
    };
    for (const auto& c : bars)
        EXPECT_EQ(KOrvanPetBotDlg2::BarFill(c.value, c.whole, c.length), c.fill) << c.value << " / " << c.whole;
}

}  // namespace pet_bot_test
