/*
 * Fills the four visible lines of a scrolled entry list and leaves commands without effect. The
 * scroll position is merely stored by the notification; the lines change when UpdateSubLineData
 * runs.
 */
#include "tutorial/KTutorialMiscellaneousPage.h"

#include "base/StringInfoManager.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KTutorialMiscellaneousPage, KMiscellaneousPage, 0)

void KTutorialMiscellaneousPage::class_PropertiesSetup() {}

int KTutorialMiscellaneousPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    return KWindowBase::OnShowWindow(shown);
    K_GUARD_END(u"KTutorialMiscellaneousPage::OnShowWindow")
}

void KTutorialMiscellaneousPage::OnScrollBarNotify(int32_t position) {
    // Stored as given: the fill reads only the entries that exist.
    m_nFirstVisible = position;
}

int KTutorialMiscellaneousPage::OnCommand(uint32_t, intptr_t) { return 0; }

// Hides the lines first, so a row that gets no entry stays empty. With a first visible index of 3
// and five entries, rows 0 and 1 show entries 3 and 4, and index 5 ends the loop. A negative
// position ends it at once.
void KTutorialMiscellaneousPage::UpdateSubLineData() {
    K_GUARD_BEGIN
    for (KMiscSubLine* line : m_apLine)
        if (line) line->ShowWindow(eShow_Hide, 0);
    for (int32_t r = 0; r < 4; ++r) {
        const int32_t e = m_nFirstVisible + r;
        if (e < 0 || e >= int32_t(m_vecEntries.size())) break;
        KMiscSubLine* line = m_apLine[r];
        if (!line) continue;
        const SEntry& entry = m_vecEntries[size_t(e)];
        // The row is left blank; later entries do not move up.
        if (entry.nType == 1) continue;  // the stall entry: the main player's
        if (entry.nType != 0 && entry.nType != 2) {
            if (IsDebugOutputOn() && CStringInfoManager::Exists()) {
                KBasicString text;
                text.sprintf(u"Debug：KMiscellaneousPage::UpdateSubLineData() nRealIdx=%d", e);
                CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
            }
            return;
        }
        line->UpdateData(entry.nType, entry.nPicture, entry.strName);
        // Type 0 is shown with an icon and enabled, type 2 without an icon and disabled.
        line->ShowIcon(entry.nType == 0 ? 1 : 0);
        line->SetEnable(entry.nType == 0 ? 1 : 0);
        line->ShowWindow(eShow_Show, 0);
    }
    K_GUARD_END(u"KTutorialMiscellaneousPage::UpdateSubLineData")
}
