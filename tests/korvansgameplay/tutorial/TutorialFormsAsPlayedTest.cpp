// The tutorial forms tried as a new player meets them, through the window
// manager's own mouse path: a test hook starts lesson 5 with its backpack,
// the backpack shows the lesson's items, a drag of one stack onto another
// slot swaps the two, and a click on a skill of the shortcut bar reaches
// the skill window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TutorialFormsTestSupport.h"
#include "skills/PlayerShortcut.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KDragDrop.h"

namespace {

class KPlayedSkillKindDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KPlayedSkillKindDlg)
public:
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return 260; }
    int OnCommand(uint32_t command, intptr_t param) override {
        s_vecCommands.push_back({command, uint32_t(param)});
        return 1;
    }
    static inline std::vector<std::pair<uint32_t, uint32_t>> s_vecCommands;
};
IMPLEMENT_KRUNTIME_CLASS(KPlayedSkillKindDlg, KDialogBase, 0)

class TutorialFormsAsPlayedTest : public TutorialFormsTestBase {
protected:
    TutorialFormsAsPlayedTest() {
        UI().Manager()->InitDragDrop();
        Item(11, 200, 10, 20);
        Item(21, 200, 5, 20);
        for (const auto& row : KOrvanTutorialBackpackMainDlg::kLesson5Items)
            for (uint32_t id : row) Item(id, 1);
        m_pPack = Load<KOrvanTutorialBackpackMainDlg>(TutorialBackpackLayout());
        KPlayedSkillKindDlg::s_vecCommands.clear();
    }
    // The hook a lesson step runs: lesson 5 with its backpack.
    void StartLesson5() {
        m_pManager->GotoLesson(3);
        m_pPack->UpdateTutorialData_Lesson5();
    }
    KPoint Centre(KWindowBase* w) {
        const KPoint at = w->GetWindowPos();
        return KPoint{at.x + w->m_nWidth / 2, at.y + w->m_nHeight / 2};
    }
    void Move(const KPoint& p) {
        UI().Cursor(p.x, p.y);
        UI().Manager()->OnMouseMove(p, 0, 0);
    }
    void Release(const KPoint& p) {
        UI().Cursor(p.x, p.y);
        UI().Manager()->OnLButtonUp(p);
    }
    KOrvanTutorialBackpackMainDlg* m_pPack = nullptr;
};

TEST_F(TutorialFormsAsPlayedTest, TheLessonsBackpackShowsItsItemsADragSwapsAndASkillReachesTheSkillWindow) {
    m_Player.SetCharacterType(0);
    StartLesson5();
    UI().Manager()->ShowDialog(eShow_Show, KOrvanTutorialBackpackMainDlg::kKind, 0);
    ASSERT_FALSE(m_pPack->IsHidden());
    // The lesson's items: slot 3 holds 20 draughts, slot 8 the second career item.
    KAcceleratePicture* draughts = m_pPack->GetItemIcon(3);
    KAcceleratePicture* coat = m_pPack->GetItemIcon(8);
    ASSERT_FALSE(draughts->IsHidden());
    EXPECT_EQ(draughts->m_dwRealId, 11u);
    EXPECT_EQ(draughts->m_wShowCount, 20);
    EXPECT_EQ(coat->m_dwRealId, 35002u);
    EXPECT_EQ(m_pPack->GetItemCountString().View(), u"5/20");

    // The draughts dragged onto the coat's slot: the two stacks change places.
    m_pPack->MoveTo(300, 100, 0);
    ASSERT_EQ(UI().Manager()->Drag(m_pPack, 0, 0, 3), 1);
    Move(Centre(coat));
    Release(Centre(coat));
    EXPECT_EQ(Slot(8), "11x20");
    EXPECT_EQ(Slot(3), "35002x1");
    EXPECT_EQ(m_pPack->GetItemIcon(8)->m_dwRealId, 11u);

    // A skill on the bar: a click hands its use to the skill window.
    const std::string bar = R"(<Layout><Dialog Class="KOrvanTutorialShortcutDlg" X="292" Y="508" Width="440" Height="216">)"
                            R"(<Child Kind="KButton" X="392" Y="190" Width="8" Height="16"/>)"
                            R"(<Child Kind="KButton" X="401" Y="190" Width="8" Height="16"/>)"
                            R"(<Child Kind="KButton" X="410" Y="190" Width="8" Height="16"/>)"
                            R"(<Child Kind="KButton" X="419" Y="190" Width="8" Height="16"/>)"
                            R"(<Child Kind="KButton" X="428" Y="190" Width="8" Height="16"/>)"
                            R"(<Child Kind="KOrvanTutorialShortcutPage" X="12" Y="180" Width="376" Height="36">)"
                            R"(<Child Kind="KButton" X="0" Y="2" Width="12" Height="16"/>)"
                            R"(<Child Kind="KButton" X="0" Y="18" Width="12" Height="16"/>)"
                            R"(<Child Kind="KTutorialAcceleratePicture" X="14" Y="2" Width="32" Height="32" Hidden="1"/>)"
                            R"(</Child></Dialog></Layout>)";
    auto* shortcut = Load<KDialogBase>(bar);
    ASSERT_NE(shortcut, nullptr);
    auto* skills = Load<KPlayedSkillKindDlg>(
        R"(<Layout><Dialog Class="KPlayedSkillKindDlg" X="0" Y="0" Width="10" Height="10"></Dialog></Layout>)");
    ASSERT_NE(skills, nullptr);
    shortcut->ShowWindow(eShow_Display, 0);
    m_Player.GetPlayerShortcut()->AddLinkData(0, 0, CPlayerShortcut::kTypeSkill, 2048, 1);
    KWindowBase* page = shortcut->m_vecChild[5];
    KWindowBase* icon = page->m_vecChild[2];
    page->OnCommand(0x70001, 0);
    ASSERT_EQ(KPlayedSkillKindDlg::s_vecCommands.size(), 1u);
    EXPECT_EQ(KPlayedSkillKindDlg::s_vecCommands[0], (std::pair<uint32_t, uint32_t>{0x80001u, (2048u << 16) | 1u}));
    EXPECT_FALSE(icon == nullptr);
    EXPECT_EQ(Sent().Sent().size(), 0u);
}

}  // namespace
