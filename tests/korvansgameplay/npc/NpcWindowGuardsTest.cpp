// A fault inside an operation of the login notice, the broadcast strip,
// the event tip window or the map-position panel leaves the operation's
// name in the exception history on its way out: each window is made to fail
// where it calls a child, the renderer or the log, or where it marks itself
// for redrawing.
#include <gtest/gtest.h>

#include "EngineTestRenderer.h"
#include "ExceptionHistoryCases.h"
#include "KThrowingLog.h"
#include "npc/EventTipManager.h"
#include "npc/KOrvanEventTipWindowDlg.h"
#include "npc/KOrvanGMBroadcastDlg.h"
#include "npc/KOrvanNoticeDlg.h"
#include "npc/KOrvanPlayerMapPosDlg.h"
#include "ui/KButtonBase.h"

namespace {

// A child whose drawing, showing and hit test throw whichever of them a window calls first. The
// using declaration keeps the base's MouseCursorInWindow overloads visible, which the override
// below would otherwise hide.
struct SNpcFailingChild : KWindowBase {
    using KWindowBase::MouseCursorInWindow;
    void RenderWindow(const KPoint&, int32_t) override { throw kOperationFault; }
    void ShowWindow(int32_t, int32_t) override { throw kOperationFault; }
    int MouseCursorInWindow(int32_t, int32_t, int32_t, int32_t) override { throw kOperationFault; }
};

// Fails at the text measurement, so a draw that needs a caption's width stops before the caption
// is placed.
struct SNpcThrowingWidth : EngineTestRenderer {
    float CalcTextWidth(const char16_t*, int32_t, uint32_t) override { throw kOperationFault; }
};

TEST(NpcWindowGuardsTest, AThrowingNoticeOperationIsRecordedInTheExceptionHistory) {
    KOrvanNoticeDlg notice;
    SFailsOnDefaultState<KButtonBase> ok;
    notice.m_pOKButton = &ok;
    // OnEditNotify reaches the fault through UpdateOKButtonState, so its case also names that
    // inner operation.
    ExpectEachOperationRecorded(
        {
            {u"KOrvanNoticeDlg::UpdateOKButtonState", [&] { notice.UpdateOKButtonState(); }},
            {u"KOrvanNoticeDlg::OnEditNotify", [&] { notice.OnEditNotify(0, nullptr); },
             {u"KOrvanNoticeDlg::UpdateOKButtonState"}},
        },
        kOperationFault);
    // ok is destroyed before notice, so the pointer has to go while both still live.
    notice.m_pOKButton = nullptr;

    // Created only after the button cases, so that those run without a failing log.
    KThrowingLog fault(u"left out");
    KVector<KBasicString> rows;
    rows.PushBack(KBasicString(std::u16string(3000, u'x').c_str()));
    // The fault comes from the log here, so kOperationFault is not passed as it is in the other
    // checks.
    ExpectOperationRecorded({u"KOrvanNoticeDlg::BuildParagraphs", [&] {
                                 bool cut = false;
                                 KOrvanNoticeDlg::BuildParagraphs(rows, cut);
                             }});
}

TEST(NpcWindowGuardsTest, AThrowingBroadcastDrawIsRecordedInTheExceptionHistory) {
    KOrvanGMBroadcastDlg strip;
    SNpcFailingChild line;
    strip.m_bHidden = 0;
    strip.m_vecChild.PushBack(&line);
    ExpectOperationRecorded({u"KOrvanGMBroadcastDlg::RenderWindow", [&] { strip.RenderWindow(KPoint{0, 0}, 0); }},
                            kOperationFault);
    // Takes out the pointer to the local child, which is destroyed before the strip that lists it.
    strip.m_vecChild.Resize(0);
}

TEST(NpcWindowGuardsTest, AThrowingEventTipOperationIsRecordedInTheExceptionHistory) {
    SFailsWhenDirty<KOrvanEventTipWindowDlg> window;
    SNpcThrowingWidth renderer;
    SEventTipData tip;
    tip.m_strSubject = u"Level 10";
    // A second window of the plain type: the first fails on being marked dirty, while this one has
    // to get as far as measuring its subject.
    KOrvanEventTipWindowDlg titled;
    titled.m_pEventTip = &tip;
    ExpectEachOperationRecorded(
        {
            {u"KOrvanEventTipWindowDlg::SetEventTipData", [&] { window.SetEventTipData(nullptr); }},
            {u"KOrvanEventTipWindowDlg::RenderOverCache", [&] { titled.RenderOverCache(KPoint{0, 0}, 0); }},
        },
        kOperationFault);
    // tip outlives titled, so nothing dangles here; clearing keeps a stack object out of the
    // window's teardown.
    titled.m_pEventTip = nullptr;
}

TEST(NpcWindowGuardsTest, AThrowingMapPositionOperationIsRecordedInTheExceptionHistory) {
    KOrvanPlayerMapPosDlg panel;
    SNpcFailingChild toggle, contents;
    panel.m_pToggleButton = &toggle;
    panel.m_pContents1 = &contents;
    // OnSizeChange fails inside ShowContents, where a child's ShowWindow throws, so both names are
    // expected.
    ExpectEachOperationRecorded(
        {
            {u"KOrvanPlayerMapPosDlg::MouseCursorInWindow", [&] { panel.MouseCursorInWindow(0, 0, 1, 1); }},
            {u"KOrvanPlayerMapPosDlg::OnSizeChange", [&] { panel.OnSizeChange(KPoint{1, 1}); },
             {u"KOrvanPlayerMapPosDlg::ShowContents"}},
        },
        kOperationFault);
    // Both children are declared after the panel and destroyed before it, so neither pointer may
    // stay.
    panel.m_pToggleButton = nullptr;
    panel.m_pContents1 = nullptr;
}

}  // namespace
