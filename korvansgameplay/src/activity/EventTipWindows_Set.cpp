// The event tips' windows of the activity area, which the event tip manager
// reaches through its hooks (CEventTipManager::s_pfn...), set when the
// program loads.
#include "activity/KOrvanEventTipButtonDlg.h"
#include "activity/KOrvanFacebookLinkPublishDlg.h"
#include "activity/KOrvanTextImageDescriptionDlg.h"
#include "npc/EventTipManager.h"
#include "ui/KWindowManager.h"

namespace {

template <class T>
T* TipWindow() {
    // The window is looked up again on each call and no pointer is kept, so every hook has to test
    // for null.
    return KWindowManager::Find<T>(T::kKind);
}

const bool g_bEventTipWindowsSet =
    (CEventTipManager::s_pfnForgetWindowTips =
         [] {
             if (auto* buttons = TipWindow<KOrvanEventTipButtonDlg>()) buttons->ForgetEventTips();
             if (auto* description = TipWindow<KOrvanTextImageDescriptionDlg>()) description->ForgetEventTips();
         },
     CEventTipManager::s_pfnShowTipButton =
         [](const SEventTipData& tip) {
             auto* buttons = TipWindow<KOrvanEventTipButtonDlg>();
             // False means either that there is no button window or that UpdateItem returned 0.
             return buttons && buttons->UpdateItem(&tip, 0) != 0;
         },
     CEventTipManager::s_pfnShowTipDescription =
         [](const SEventTipData& tip) {
             auto* description = TipWindow<KOrvanTextImageDescriptionDlg>();
             if (!description) return false;
             // The tip is handed over before the dialog is shown, so it does not open on an
             // earlier one. True means the window was found; the result of ShowDialog is not
             // looked at.
             description->SetEventTipData(&tip);
             KWindowManager::Instance()->ShowDialog(18, KOrvanTextImageDescriptionDlg::kKind, 0);
             return true;
         },
     CEventTipManager::s_pfnPublishTip =
         [](uint16_t tipId) {
             auto* publish = TipWindow<KOrvanFacebookLinkPublishDlg>();
             // Publishing needs the window, a nonzero link word and the framework, tested in that
             // order. If one is lacking, the tip is dropped without a message.
             if (publish && publish->m_dwLinkWord != 0 && publish->IsNetFramework35Installed()) publish->PublishToWall(1, tipId);
         },
     true);

}  // namespace
