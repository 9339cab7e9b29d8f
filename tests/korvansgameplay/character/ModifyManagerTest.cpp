// The UI refresh dispatcher: the steps of each update type, and when it acts.
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "HudTestSupport.h"
#include "WindowTestSupport.h"
#include "character/ModifyManager.h"
#include "missions/MissionManager.h"
#include "base/KPlayerFace.h"
#include "base/SysFunctionManager.h"
#include "base/StringInfoManager.h"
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
    ResetExceptionHistory();
    EXPECT_THROW(m_pModify->UpdateUI(m_pPlayer, 10), const char16_t*);
    const std::u16string history = GetExceptionHistory();
    EXPECT_NE(history.find(u"CModifyManager::RecvAllUpdateMessage"), std::u16string::npos);
    EXPECT_NE(history.find(u"CModifyManager::UpdateUI"), std::u16string::npos);
    ResetExceptionHistory();
}

TEST_F(ModifyManagerTest, KeepsOnlyTheLastCalls) {
    for (int32_t i = 0; i < 100; ++i) m_pModify->RecvAllUpdateMessage(m_pPlayer, i % 44);
    EXPECT_EQ(m_pModify->m_vecUpdates.size(), CModifyManager::kKeptUpdates);
}

}  // namespace
