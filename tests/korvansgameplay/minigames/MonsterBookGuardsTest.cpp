// A fault inside an operation of the monster book's panels leaves the
// operation's name in the exception history on its way out: each window is
// made to fail where it marks itself for redrawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/KException.h"
#include "minigames/KOrvanMCollectBookEntitlePage.h"
#include "minigames/KOrvanMCollectBookMonsterInfo.h"
#include "ui/KButtonBase.h"

namespace {

template <class Window>
struct SFailsWhenDirty : Window {
    int OnDirtyNotify() override { throw u"dirty failed"; }
};

struct SFailsWhenShown : KButtonBase {
    void ShowWindow(int32_t, int32_t) override { throw u"show failed"; }
};

struct SGuardCase {
    const char16_t* operation;
    std::function<void()> call;
};

void ExpectRecorded(const SGuardCase& c) {
    ResetExceptionHistory();
    EXPECT_THROW(c.call(), const char16_t*);
    const std::u16string history = GetExceptionHistory();
    EXPECT_TRUE(history.find(u"dirty failed") != std::u16string::npos || history.find(u"show failed") != std::u16string::npos);
    EXPECT_NE(history.find(c.operation), std::u16string::npos)
        << std::string(c.operation, c.operation + std::char_traits<char16_t>::length(c.operation));
    ResetExceptionHistory();
}

}  // namespace

TEST(MonsterBookGuardsTest, AThrowingPanelOperationIsRecordedInTheExceptionHistory) {
    SFailsWhenDirty<KMCBookMonsterDetail> detail;
    SFailsWhenDirty<KOrvanMCollectBookMonsterInfo> panel;
    KOrvanMCollectBookEntitleInfo titleInfo;
    SFailsWhenShown turnButton;
    titleInfo.m_pTurnBtn1 = &turnButton;
    const SGuardCase cases[] = {
        {u"KMCBookMonsterDetail::OnScrollBarNotify", [&] { detail.OnScrollBarNotify(0); }},
        {u"KMCBookMonsterDetail::OnMouseWheel", [&] { detail.OnMouseWheel(-1); }},
        {u"KOrvanMCollectBookMonsterInfo::ConfirmTurn", [&] { panel.ConfirmTurn(); }},
        {u"KOrvanMCollectBookMonsterInfo::EndTurn", [&] { panel.EndTurn(); }},
        {u"KOrvanMCollectBookMonsterInfo::RefreshTurnMobBtn", [&] { panel.RefreshTurnMobBtn(); }},
        {u"KOrvanMCollectBookEntitleInfo::ClearData", [&] { titleInfo.ClearData(); }},
    };
    for (const SGuardCase& c : cases) ExpectRecorded(c);
    titleInfo.m_pTurnBtn1 = nullptr;
}
