// The UI refresh dispatcher: the steps of each update type, and when it acts.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "GameTestFixture.h"
#include "ChatWindowLines.h"
#include "HudTestSupport.h"
#include "WindowTestSupport.h"
#include "character/ModifyManager.h"
#include "missions/MissionManager.h"
#include "base/KPlayerFace.h"
#include "base/SysFunctionManager.h"
#include "base/StringInfoManager.h"
#include "base/MinimapHooks.h"
#include "ui/KDialogBase.h"
#include "ExceptionHistoryCases.h"
#include "core/KException.h"
#include "ValueScope.h"

namespace {

using S = CModifyManager::EStep;

class ModifyManagerTest : public GameTestFixture {
protected:
    ModifyManagerTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pModify = Singletons().Fresh<CModifyManager>();
        Singletons().Fresh<CMissionManager>();  // the quest marks
        m_pPlayer = KPlayerFace(m_Pawns.MainPlayer(u"Hero", 12, 5)).AsPawn();
    }
    void BuildMainLayout() {
        ASSERT_NE(UI().Dialog(CModifyManager::kRecordDlg, 0, 0, 50, 50, 2), nullptr);
        ASSERT_NE(UI().Dialog(CModifyManager::kNPCTalkDlg, 0, 0, 50, 50, 2), nullptr);
    }
    HudTestRenderer m_Renderer;
    HudPawns m_Pawns;
    CModifyManager* m_pModify = nullptr;
    KPawnBase* m_pPlayer = nullptr;  // the main player, as the manager takes it
};

TEST_F(ModifyManagerTest, EachTypeRunsItsSteps) {
    struct SCase {
        int32_t type;
        std::vector<S> steps;
    };
    const std::vector<S> questsDirty{S::eStep_QuestMarks, S::eStep_DirtyBoth};
    const SCase cases[] = {
        {0, {S::eStep_StatePageHpMp, S::eStep_StateRenderString, S::eStep_Shortcut}},
        {1, {S::eStep_StatePageHpMp, S::eStep_StateRenderString, S::eStep_Shortcut}},
        {2, {S::eStep_Shortcut, S::eStep_EquipHole, S::eStep_PetFuseIcons, S::eStep_PetBot2Count}},
        {3, {S::eStep_Shortcut, S::eStep_MapEquipDamage, S::eStep_StatePortrait, S::eStep_RingBar}},
        {4, {S::eStep_Shortcut}},
        {5, {S::eStep_RecordTextColour, S::eStep_QuestMarks, S::eStep_MapLevelPrompt, S::eStep_DirtyBoth}},
        {6, {S::eStep_Shortcut}},
        {7, {S::eStep_Shortcut, S::eStep_MobControl}},
        {9, {S::eStep_QuestMarks, S::eStep_MapLevelPrompt, S::eStep_DirtyBoth}},
        {10, questsDirty},
        {15, {S::eStep_QuestMarks, S::eStep_DirtyBoth, S::eStep_QuestSweep01}},
        {21, {S::eStep_QuestMarks, S::eStep_MonsterQuests, S::eStep_DirtyBoth}},
        {24, {}},
        {26, {S::eStep_BattleDetail}},
        {28, {S::eStep_LifeSkillPage}},
        {30, {S::eStep_LookRefresh, S::eStep_RolePageDoll}},
        {33, {S::eStep_RecordTextColour, S::eStep_QuestMarks, S::eStep_DirtyBoth, S::eStep_QuestSweep01}},
        {36, {S::eStep_QuestMarks, S::eStep_TeamQuests}},
        {40, {S::eStep_LookRefresh}},
        {41, {S::eStep_RolePageDoll}},
        {42, {S::eStep_PetBots}},
        {43, {S::eStep_QuestMarks, S::eStep_DirtyBoth, S::eStep_QuestSweep11}},
        {44, {}},
        {-1, {}},
    };
    for (const SCase& c : cases) EXPECT_EQ(CModifyManager::StepsOf(c.type), c.steps) << "type " << c.type;
}

TEST_F(ModifyManagerTest, ActsOnlyForTheMainPlayerOnceTheMainLayoutExists) {
    m_pModify->RecvAllUpdateMessage(m_pPlayer, 10);
    EXPECT_TRUE(m_pModify->m_vecLastSteps.empty());  // no quest-record or talk dialog yet
    BuildMainLayout();
    KPawnBase* other = KPlayerFace(m_Pawns.Player(u"Other", 3, 6)).AsPawn();
    m_pModify->RecvAllUpdateMessage(other, 10);
    EXPECT_TRUE(m_pModify->m_vecLastSteps.empty());
    m_pModify->RecvAllUpdateMessage(m_pPlayer, 10);
    EXPECT_EQ(m_pModify->m_vecLastSteps, (std::vector<S>{S::eStep_QuestMarks, S::eStep_DirtyBoth}));
    // Type 24 does nothing; 44 only shows its debug text.
    m_pModify->RecvAllUpdateMessage(m_pPlayer, 24);
    EXPECT_TRUE(m_pModify->m_vecLastSteps.empty());
    m_pModify->UpdateUI(m_pPlayer, 44);
    EXPECT_TRUE(m_pModify->m_vecLastSteps.empty());
    EXPECT_EQ(m_pModify->m_vecUpdates.back(), (std::pair<const void*, int32_t>{m_pPlayer, 44}));
}

// A type above the table shows its debug text while debug output is on,
// and only once the main layout exists; a type of the table shows none.
TEST_F(ModifyManagerTest, ATypeAboveTheTableShowsOnlyItsDebugText) {
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});  // the main layout's list again
    DebugLevel().Show(true);
    m_pModify->UpdateUI(m_pPlayer, 44);
    EXPECT_TRUE(chat.Take().empty()) << "no main layout yet";
    BuildMainLayout();
    m_pModify->UpdateUI(m_pPlayer, 44);
    EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"DEBUG: CModifyManager::RecvAllUpdateMessage() eUpdateType"}));
    m_pModify->UpdateUI(m_pPlayer, 24);
    EXPECT_TRUE(chat.Take().empty());
    DebugLevel().Show(false);
    m_pModify->UpdateUI(m_pPlayer, 44);
    EXPECT_TRUE(chat.Take().empty()) << "debug output off";
}

TEST_F(ModifyManagerTest, TheCharacterStateDialogFollowsTheSwitch) {
    EXPECT_EQ(CModifyManager::CharStateDialogKind(), 256);
    Switches().Set(FO_ENABLEEXTNEWGAMEUI, 1);
    EXPECT_EQ(CModifyManager::CharStateDialogKind(), 286);
    BuildMainLayout();
    // A dialog 286 that is no character-state dialog has no state page to
    // refresh (the pages themselves: CharStateDlgTest).
    ASSERT_NE(UI().Dialog(286, 0, 0, 50, 50, 2), nullptr);
    m_pModify->RecvAllUpdateMessage(m_pPlayer, 0);
    for (S step : m_pModify->m_vecLastSteps) EXPECT_NE(step, S::eStep_StatePageHpMp);
}

// A refresh that throws leaves the dispatcher's name in the exception
// history on its way out, the entry point's as well.
TEST_F(ModifyManagerTest, AThrowingRefreshIsRecordedInTheExceptionHistory) {
    BuildMainLayout();
    ValueScope<bool (*)(S, KPlayerBase*, int32_t)> throwing{
        CModifyManager::s_pfnRunMissionStep, [](S, KPlayerBase*, int32_t) -> bool { throw u"quest marks failed"; }};
    ExpectOperationRecorded({u"CModifyManager::RecvAllUpdateMessage", [&] { m_pModify->UpdateUI(m_pPlayer, 10); },
                             {u"CModifyManager::UpdateUI"}});
}

// What the steps hand their windows: the map's level-up prompt of attribute
// points (type 5) or skill points (type 9); the quest dialogs marked dirty
// (both for the quest types, only the NPC talk for the team types); both
// pet-bot windows for the pet types.
TEST_F(ModifyManagerTest, TheStepsHandTheirWindowsWhatTheTypeAsks) {
    BuildMainLayout();
    KDialogBase* record = UI().Manager()->GetDialog(CModifyManager::kRecordDlg);
    KDialogBase* talk = UI().Manager()->GetDialog(CModifyManager::kNPCTalkDlg);
    ASSERT_TRUE(record && talk);
    static std::vector<std::pair<int32_t, int32_t>> s_vecPrompts;
    s_vecPrompts.clear();
    ValueScope<bool (*)(KDialogBase*, int32_t, int32_t)> prompt{
        SMinimapHooks::s_pfnUpdateLevelUpPromptKind, [](KDialogBase*, int32_t kind, int32_t show) {
            s_vecPrompts.emplace_back(kind, show);
            return true;
        }};
    m_pModify->RecvAllUpdateMessage(m_pPlayer, 5);
    m_pModify->RecvAllUpdateMessage(m_pPlayer, 9);
    EXPECT_EQ(s_vecPrompts, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 1}}));

    struct SDirty {
        int32_t type;
        bool talkDirty, recordDirty;
    };
    for (const SDirty& c : {SDirty{10, true, true}, SDirty{34, true, false}, SDirty{7, false, false}}) {
        record->m_bCacheValid = talk->m_bCacheValid = 1;
        m_pModify->RecvAllUpdateMessage(m_pPlayer, c.type);
        EXPECT_EQ(talk->m_bCacheValid == 0, c.talkDirty) << c.type;
        EXPECT_EQ(record->m_bCacheValid == 0, c.recordDirty) << c.type;
    }

    KDialogBase* bot = UI().Dialog(1040, 0, 0, 50, 50, 2);
    KDialogBase* bot2 = UI().Dialog(1051, 0, 0, 50, 50, 2);
    ASSERT_TRUE(bot && bot2);
    static std::vector<std::tuple<int32_t, KDialogBase*, KDialogBase*>> s_vecPets;
    s_vecPets.clear();
    ValueScope<bool (*)(int32_t, KDialogBase*, KDialogBase*)> pets{
        CModifyManager::s_pfnRefreshPetWindows, [](int32_t part, KDialogBase* first, KDialogBase* second) {
            s_vecPets.emplace_back(part, first, second);
            return true;
        }};
    m_pModify->RecvAllUpdateMessage(m_pPlayer, 42);
    EXPECT_EQ(s_vecPets, (std::vector<std::tuple<int32_t, KDialogBase*, KDialogBase*>>{{CModifyManager::kPetBots, bot, bot2}}));
    // Type 2 counts the pet bot's icons only while its window is on screen.
    struct SShown {
        int32_t hidden;
        KDialogBase* handed;
    };
    for (const SShown& c : {SShown{0, bot2}, SShown{1, nullptr}}) {
        bot2->m_bHidden = c.hidden;
        s_vecPets.clear();
        m_pModify->RecvAllUpdateMessage(m_pPlayer, 2);
        EXPECT_EQ(s_vecPets, (std::vector<std::tuple<int32_t, KDialogBase*, KDialogBase*>>{
                                 {CModifyManager::kPetBot2Count, c.handed, nullptr}}))
            << "hidden " << c.hidden;
    }
}

TEST_F(ModifyManagerTest, KeepsOnlyTheLastCalls) {
    for (int32_t i = 0; i < 100; ++i) m_pModify->RecvAllUpdateMessage(m_pPlayer, i % 44);
    EXPECT_EQ(m_pModify->m_vecUpdates.size(), CModifyManager::kKeptUpdates);
}

}  // namespace
