// The life-skill forgetting window (276): where learned skills go, the
// self-closing when they do not fit, one selection, the confirmation with
// the skill's name and the exact 50/28; the forgetting item opens it only
// for a player with a learned skill.
#include <gtest/gtest.h>

#include "ui/KMessageBox.h"
#include "ui/KRichEditor.h"

#include <string>
#include <vector>

#include "ItemOperationTestSupport.h"
#include "items/KOrvanSingleLifeSkillForgetDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"

namespace {

// Only 2398 gets a text of its own, because the question needs a %s to take the skill's name. The
// other ids read "s<id>", so a check on the text shows which string was used.
class LifeSkillForgetDlgTest : public ItemOperationFixture {
protected:
    LifeSkillForgetDlgTest()
        : ItemOperationFixture("lifeforget", {8162, 14114, 14115, 14126, 18894, 18895}, {{2398, "forget %s?"}}) {}
    // Builds the window from layout text with two buttons and five pictures whose ItemIndex runs
    // from 10 to 14; the picture for k = 2 has index 12 and stands at X 100. Returns null unless
    // exactly one dialog of the right class was made, so callers assert on it before use.
    KOrvanSingleLifeSkillForgetDlg* Load() {
        std::string t = R"(<Layout><Dialog Class="KOrvanSingleLifeSkillForgetDlg" X="100" Y="40" Width="300" Height="200">)";
        t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="8" Height="8"/>)";
        t += R"(<Child Kind="KButton" X="20" Y="160" Width="60" Height="20"/>)";
        t += R"(<Child Kind="KButton" X="120" Y="160" Width="60" Height="20"/>)";
        for (int k = 0; k < 5; ++k)
            t += R"(<Child Kind="KItemPicture" ItemIndex=")" + std::to_string(10 + k) + R"(" X=")" +
                 std::to_string(20 + 40 * k) + R"(" Y="60" Width="32" Height="32"/>)";
        t += "</Dialog></Layout>";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
        auto* dlg = made.size() == 1 ? dynamic_cast<KOrvanSingleLifeSkillForgetDlg*>(made[0]) : nullptr;
        // Leaves the window hidden, so that the ShowWindow call in each test is a real opening
        // that fills the slots.
        if (dlg) dlg->ShowWindow(eShow_Hide, 0);
        return dlg;
    }
    // Can be called again to add skills, since the player's data is created only when absent. The
    // ASSERT inside ends this helper alone; the calling test goes on after a failure.
    void Learn(std::vector<int> types) {
        if (!m_Main.m_pUnfixDBData) m_Main.CreateUnfixDBData();
        for (int type : types) ASSERT_EQ(m_Main.SetGameFunctionFlag(4, type, 1), 0);
    }
};

// Types 0 to 2 go to slots 0 and 1, types 17 to 21 to slots 2 to 4, and 22 marks an empty slot. A
// free slot of one group is not lent to the other: {1, 18, 19, 20} leaves slot 1 at 22. When a
// group overflows, the skills that fit stay placed and the result is -1, as with {0, 1, 2}, where
// 2 finds no slot.
TEST_F(LifeSkillForgetDlgTest, LearnedSkillsTakeTheirGroupsSlots) {
    struct Case {
        std::vector<int32_t> learned;
        std::vector<int32_t> slots;
        int32_t result;
    } cases[] = {{{0, 2, 17}, {0, 2, 17, 22, 22}, 0},
                 {{1, 18, 19, 20}, {1, 22, 18, 19, 20}, 0},
                 {{0, 1, 2}, {0, 1, 22, 22, 22}, -1},
                 {{17, 18, 19, 20, 21}, {22, 22, 17, 18, 19}, -1},
                 {{}, {22, 22, 22, 22, 22}, 0}};
    for (const Case& c : cases) {
        KVector<int32_t> learned;
        for (int32_t t : c.learned) learned.PushBack(t);
        // Left uninitialised on purpose of the check below: PlaceSkills has to write all five
        // entries, also when it returns -1 or the list is empty.
        int32_t slots[5];
        EXPECT_EQ(KOrvanSingleLifeSkillForgetDlg::PlaceSkills(learned, slots), c.result);
        EXPECT_EQ(std::vector<int32_t>(std::begin(slots), std::end(slots)), c.slots);
    }
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    Learn({0, 1, 2});
    dlg->ShowWindow(0x12, 0);
    EXPECT_TRUE(dlg->IsHidden()) << "three of group 1 close the window as it opens";
}

TEST_F(LifeSkillForgetDlgTest, OneSelectionConfirmsAndSendsTheChosenType) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    Learn({0, 2, 17});
    dlg->ShowWindow(0x12, 0);
    ASSERT_FALSE(dlg->IsHidden());
    EXPECT_FALSE(dlg->GetSlotIcon(2)->IsHidden());
    EXPECT_TRUE(dlg->GetSlotIcon(3)->IsHidden());
    EXPECT_EQ(dlg->GetSlotSkillType(2), 17);
    // An index past the five slots answers 22, the same as an empty slot.
    EXPECT_EQ(dlg->GetSlotSkillType(7), 22);
    // No selection: OK does nothing.
    dlg->OnConfirm();
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    // The second argument is the picture's ItemIndex, so 10 means slot 0 and 12 means slot 2. The
    // later click replaces the earlier choice.
    dlg->OnCommand((7u << 16) | eCmd_LClick, 10);
    dlg->OnCommand((7u << 16) | eCmd_LClick, 12);
    dlg->OnCommand((7u << 16) | eCmd_LClick, 13);  // a hidden slot changes nothing
    EXPECT_EQ(dlg->SelectedSlot(), 2);
    // The tip names the skill in its colours; an empty slot has none.
    KFormattedTextData* tip = nullptr;
    EXPECT_EQ(dlg->QueryTipData(dlg->GetSlotIcon(3), &tip, nullptr, nullptr, 13), 1);
    EXPECT_EQ(dlg->QueryTipData(dlg->GetSlotIcon(0), &tip, nullptr, nullptr, 10), 0);
    // These values come back in the request: 0x00012345 and 7 are both found in the payload
    // checked below.
    m_pBackpack->SetConfirmItemInfo({7, 1, 0, 0x00012345u});
    dlg->OnConfirm();
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
    // Drops what was sent during the setup, so the checks below count only what the callback
    // sends.
    Sent().Clear();
    // Answer 16 declines: the open flag is cleared and nothing is sent. The question has to be
    // asked again before answer 8 can send the request.
    KOrvanSingleLifeSkillForgetDlg::MessageDlgCallBack(dlg, 16, 0, nullptr, 0);
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    dlg->OnConfirm();
    KOrvanSingleLifeSkillForgetDlg::MessageDlgCallBack(dlg, 8, 0, nullptr, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 50);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 28);
    // The item id 0x00012345 comes first in little-endian order as 45 23 01 00, then the 7 set
    // above, then skill type 17 from slot 2, then two zero bytes.
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{0x45, 0x23, 0x01, 0, 7, 17, 0, 0}));
    EXPECT_EQ(dlg->m_pOkButton->m_nButtonState, 2);
}

TEST_F(LifeSkillForgetDlgTest, TheForgettingItemOpensTheWindowOnlyWithALearnedSkill) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    // Item gives every row function 2; 71 is the one that leads ProcUseItem_DoFunction to this
    // window. The id must match the 5000 in the use info below.
    Item(5000, 300).byFunction = 71;
    KPlayerBase::SUseItemInfo use{3, 1, 0, 5000};
    // Learn has not run yet, so the player has no learned skill and the message box appears
    // instead of the window.
    m_Main.ProcUseItem_DoFunction(use);
    EXPECT_TRUE(dlg->IsHidden());
    // The plain box that says so stands where the use boxes' plain texts do.
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsHidden());
    EXPECT_EQ(box->m_wMsgType, 2);
    EXPECT_EQ(box->m_nHAlign, 6);
    EXPECT_EQ(box->m_nVAlign, 6);
    box->CloseMsgBox();
    Learn({19});
    m_Main.ProcUseItem_DoFunction(use);
    EXPECT_FALSE(dlg->IsHidden());
    EXPECT_EQ(m_pBackpack->GetUseItemInfo()->dwUseItemID, 5000u);
    // Type 19 is the only skill, yet it takes slot 2, the first of its group, and not slot 0.
    EXPECT_EQ(dlg->GetSlotSkillType(2), 19);
}

}  // namespace

namespace {

// A type outside the table has no icon and no name, and says so while
// debug output is on.
TEST_F(LifeSkillForgetDlgTest, AnUnknownTypeHasNoIconNorNameAndSaysSo) {
    // Fails only if name and icon are both empty; one of them is enough to show that type 0 is
    // known.
    EXPECT_FALSE(KOrvanSingleLifeSkillForgetDlg::GetLivingSkillName(0).IsEmpty() &&
                 KOrvanSingleLifeSkillForgetDlg::GetLivingSkillIconName(0).IsEmpty())
        << "type 0 is in the table";
    const size_t quiet = ChatLines().size();
    EXPECT_TRUE(KOrvanSingleLifeSkillForgetDlg::GetLivingSkillName(99).IsEmpty());
    EXPECT_TRUE(NewLines(quiet).empty()) << "debug output off";
    DebugLevel().Show(true);
    const size_t before = ChatLines().size();
    EXPECT_TRUE(KOrvanSingleLifeSkillForgetDlg::GetLivingSkillIconName(99).IsEmpty());
    EXPECT_TRUE(KOrvanSingleLifeSkillForgetDlg::GetLivingSkillName(-1).IsEmpty());
    // One line for each failed lookup, in call order. The types 99 and -1 cover both ends outside
    // the table.
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{
                                    u"Debug：KOrvanSingleLifeSkillForgetDlg::GetLivingSkillIconName()",
                                    u"Debug：KOrvanSingleLifeSkillForgetDlg::GetLivingSkillName()"}));
    // Only EXPECT checks follow Show(true), so this line is reached even when one of them fails.
    DebugLevel().Show(false);
}

TEST_F(LifeSkillForgetDlgTest, WithDebugOutputASkillTipEndsWithItsSlotLine) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    Learn({0, 2, 17});
    dlg->ShowWindow(0x12, 0);
    // Keeps the last item that has text, skipping empty ones; without a tip it returns an empty
    // string, which matches no debug line.
    auto lastLine = [&] {
        KFormattedTextData* tip = nullptr;
        EXPECT_EQ(dlg->QueryTipData(dlg->GetSlotIcon(2), &tip, nullptr, nullptr, 12), 0);
        std::u16string last;
        if (tip)
            for (const auto& item : tip->m_vecItems)
                if (item && !item->m_strText.IsEmpty()) last = std::u16string(item->m_strText.View());
        return last;
    };
    EXPECT_EQ(lastLine().find(u"(Debug)"), std::u16string::npos) << "debug output off";
    DebugLevel().Show(true);
    // The slot, the icon's real id (the layout's, never set here) and its
    // item index (the sub id).
    EXPECT_EQ(lastLine(), u"(Debug)Index[2/5] Real=0 ItemIndex=12");
    // Only the Real number follows the icon's id; the slot and the item index stay as they were.
    dlg->GetSlotIcon(2)->SetItemID(4711);
    EXPECT_EQ(lastLine(), u"(Debug)Index[2/5] Real=4711 ItemIndex=12");
    DebugLevel().Show(false);
}

}  // namespace

namespace {

// What the player reads: the tip's two lines in their colours and the
// question naming the chosen skill.
TEST_F(LifeSkillForgetDlgTest, TheTipAndTheQuestionNameTheSkill) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    // Type 1 lands in slot 0 and type 17 in slot 2, so the tip is read from one skill and the
    // question from the other.
    Learn({1, 17});
    dlg->ShowWindow(0x12, 0);
    ASSERT_EQ(dlg->GetSlotSkillType(0), 1);
    KFormattedTextData* tip = nullptr;
    ASSERT_EQ(dlg->QueryTipData(dlg->GetSlotIcon(0), &tip, nullptr, nullptr, 10), 0);
    ASSERT_NE(tip, nullptr);
    std::vector<std::pair<std::u16string, KColor>> lines;
    for (const auto& item : tip->m_vecItems)
        if (item && !item->m_strText.IsEmpty()) lines.emplace_back(std::u16string(item->m_strText.View()), item->m_Color);
    EXPECT_EQ(lines, (std::vector<std::pair<std::u16string, KColor>>{{S(14114), KColor{255, 150, 150, 255}},
                                                                     {S(14115), KColor{255, 255, 255, 255}}}));
    // Selects slot 2, so a question that took the first filled slot instead of the selected one
    // would show the wrong name.
    dlg->OnCommand((7u << 16) | eCmd_LClick, 12);
    dlg->OnConfirm();
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->IsHidden());
    EXPECT_EQ(box->m_wMsgType, 24);
    ASSERT_NE(box->m_pEditor, nullptr);
    KBasicString question;
    box->m_pEditor->GetTextContent(question);
    // The format "forget %s?" with the name "s14126" gives "forget s14126?", and the editor's
    // content ends with a line break.
    EXPECT_EQ(std::u16string(question.View()), u"forget " + S(14126) + u"?\r\n");
}

// Every opening starts afresh: a slot of a skill no longer learned is empty
// and hidden, and OK, disabled by the request sent before, works again.
TEST_F(LifeSkillForgetDlgTest, OpeningAgainRefillsTheSlotsAndEnablesOk) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    Learn({0, 2, 17});
    dlg->ShowWindow(0x12, 0);
    // Index 11 is slot 1, which holds type 2, the skill taken away before the window opens again.
    dlg->OnCommand((7u << 16) | eCmd_LClick, 11);
    m_pBackpack->SetConfirmItemInfo({7, 1, 0, 5000});
    dlg->OnConfirm();
    KOrvanSingleLifeSkillForgetDlg::MessageDlgCallBack(dlg, 8, 0, nullptr, 0);
    ASSERT_EQ(dlg->m_pOkButton->m_nButtonState, 2);
    dlg->ShowWindow(eShow_Hide, 0);
    // The last argument 0 clears the flag that Learn sets with 1. Types 0 and 17 stay learned.
    ASSERT_EQ(m_Main.SetGameFunctionFlag(4, 2, 0), 0);
    dlg->ShowWindow(0x12, 0);
    EXPECT_EQ(dlg->m_pOkButton->m_nButtonState, 0);
    EXPECT_EQ(dlg->GetSlotSkillType(1), 22);
    EXPECT_TRUE(dlg->GetSlotIcon(1)->IsHidden());
    // Type 0 is a real skill, which is why an empty slot is marked with 22 and not with 0.
    EXPECT_EQ(dlg->GetSlotSkillType(0), 0);
    EXPECT_EQ(dlg->SelectedSlot(), -1) << "no selection survives the reopening";
}

// The server's answer to the forget request: result 1 and 0 each show their
// message, another result none; every answer closes the window.
TEST_F(LifeSkillForgetDlgTest, TheAnswerShowsItsMessageAndClosesTheWindow) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    Learn({17});
    const struct {
        uint8_t result;
        std::vector<std::u16string> lines;
    } cases[] = {{1, {S(18895)}}, {0, {S(18894)}}, {2, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.result));
        // Opened anew in each pass, because the answer of the pass before has closed it.
        dlg->ShowWindow(0x12, 0);
        ASSERT_FALSE(dlg->IsHidden());
        const size_t before = ChatLines().size();
        CMessageWriter answer;
        answer.WriteBytes(&c.result, 1);
        // The answer arrives under the same pair 50 and 28 as the request, and its body is the
        // single result byte.
        EXPECT_EQ(Dispatch(50, 28, answer), 0);
        EXPECT_EQ(NewLines(before), c.lines);
        EXPECT_TRUE(dlg->IsHidden());
    }
}

}  // namespace
