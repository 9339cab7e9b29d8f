// A fault inside an operation of the quest log, its pages, its list, its
// detail view or its requirement view leaves that operation's name in the
// exception history on its way out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ExceptionHistoryCases.h"
#include "GameTestFixture.h"
#include "core/KException.h"
#include "missions/KMissionDetail.h"
#include "missions/KMissionListBox.h"
#include "missions/KMissionRequire.h"
#include "missions/KMissionReward.h"
#include "missions/KMissionTypePage.h"
#include "missions/KOrvanRecordDlg.h"
#include "ui/KGameButtons.h"

namespace {

struct SThrowingDetail : KMissionDetail {
    int OnDirtyNotify() override { throw u"redraw failed"; }
};
struct SThrowingList : KMissionListBox {
    int OnDirtyNotify() override { throw u"redraw failed"; }
};
struct SThrowingRecord : KOrvanRecordDlg {
    void ShowWindow(int32_t, int32_t) override { throw u"show failed"; }
};
struct SThrowingReward : KMissionReward {
    int OnDirtyNotify() override { throw u"redraw failed"; }
};
struct SThrowingMissionButton : KMissionButton {
    void SetPic(int32_t, const KBasicString&) override { throw u"picture failed"; }
};
struct SThrowingParent : KWindowBase {
    int32_t GetWindowKind() override { throw u"kind failed"; }
};

class MissionWindowsGuardTest : public GameTestFixture {
protected:
    ~MissionWindowsGuardTest() noexcept override { ResetExceptionHistory(); }
};

TEST_F(MissionWindowsGuardTest, AThrowingOperationIsRecordedInTheExceptionHistory) {
    SThrowingDetail detail;
    SThrowingList list;
    SThrowingRecord record;
    KMissionDetail shownDetail;
    KMissionTypePage page;
    page.m_pMissionDetail = &shownDetail;
    page.m_pMissionListBox = &list;
    SThrowingParent parent;
    KMissionRequire require;
    struct SParentScope {
        KMissionRequire& child;
        ~SParentScope() { child.m_pParent = nullptr; }
    } parentScope{require};
    require.m_pParent = &parent;
    ExpectEachOperationRecorded({
        {u"KMissionDetail::OnScrollBarNotify", [&] { detail.OnScrollBarNotify(1); }},
        {u"KMissionDetail::OnMouseWheel", [&] { detail.OnMouseWheel(1); }},
        {u"KMissionListBox::ResetScrollPos", [&] { list.ResetScrollPos(); }},
        {u"KOrvanRecordDlg::OnCancel", [&] { record.OnCancel(); }},
        {u"KMissionTypePage::OnShowWindow", [&] { page.OnShowWindow(1); }},
        {u"KMissionRequire::IsInQuestLog", [&] { require.IsInQuestLog(); }},
    });
    page.m_pMissionDetail = nullptr;
    page.m_pMissionListBox = nullptr;
}

// The reward view's setters and the list line's record operations.
TEST_F(MissionWindowsGuardTest, TheRewardViewAndTheLineRecordAreRecordedToo) {
    SThrowingReward reward;
    SThrowingMissionButton button;
    SMISSIONLISTBOXINFO line;
    line.pButton = &button;
    const std::u16string height = u"KMissionReward::CalcHeight";
    ExpectEachOperationRecorded({
        {u"KMissionReward::SetMoney", [&] { reward.SetMoney(10, 0); }, {height}},
        {u"KMissionReward::SetExp", [&] { reward.SetExp(10); }, {height}},
        {u"KMissionReward::SetJobExp", [&] { reward.SetJobExp(10); }, {height}},
        {u"KMissionReward::SetDeityKeyChip", [&] { reward.SetDeityKeyChip(1); }, {height}},
        {u"KMissionReward::AddDeityKeyID", [&] { reward.AddDeityKeyID(1); }, {height}},
        {u"KMissionReward::SetMargin", [&] { reward.SetMargin(5, 0, 0); }, {height}},
        {u"KMissionReward::SetBonusMonsterBookLevelUp", [&] { reward.SetBonusMonsterBookLevelUp(1); }, {height}},
        {u"KMissionReward::SetBonusExp", [&] { reward.SetBonusExp(5, 0, 0); },
         {u"KMissionReward::AddBonus", height}},
        {u"SMISSIONLISTBOXINFO::UpdateMissionComplete", [&] { line.UpdateMissionComplete(1); }},
    });
    line.pButton = nullptr;
}

}  // namespace
