/*
 * Adapts the mission pages to the tutorial: details are shown for the tutorial manager's player,
 * and clicks in the mission tree select a line and notify the owner. Changes end in OnDirtyNotify.
 */
#include "tutorial/KTutorialMissionPages.h"

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "tutorial/TutorialManager.h"
#include "ui/KGameButtons.h"

IMPLEMENT_KRUNTIME_CLASS(KTutorialMissionTypePage, KMissionTypePage, 0)
IMPLEMENT_KRUNTIME_CLASS(KTutorialMissionListBox, KMissionListBox, 0)

void KTutorialMissionTypePage::class_PropertiesSetup() {}

KPlayerBase* KTutorialMissionTypePage::DetailPlayer() const {
    K_GUARD_BEGIN
    return CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr;
    K_GUARD_END(u"KTutorialMissionTypePage::DetailPlayer")
}

void KTutorialMissionTypePage::UpdateMissionDetailByClick(int32_t state) {
    K_GUARD_BEGIN
    if (!DetailPlayer()) return;
    KMissionTypePage::UpdateMissionDetailByClick(state, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KTutorialMissionTypePage::UpdateMissionDetailByClick")
}

void KTutorialMissionListBox::class_PropertiesSetup() {}

void KTutorialMissionListBox::ClickTree(int32_t code, int32_t catalogIndex, uint32_t missionId) {
    K_GUARD_BEGIN
    SMISSIONCATALOGINFO* catalog = FindCatalog(catalogIndex);
    if (!catalog) return;
    // A click on the catalog itself goes to the base class before the search below, which would
    // return early if the mission id matched no line.
    if (code == kCmdCatalog) {
        KMissionListBox::ClickTree(code, catalogIndex, missionId);
        return;
    }
    SMISSIONLISTBOXINFO* line = nullptr;
    // The loop runs to the end, so among lines with the same id the last one is taken.
    for (SMISSIONLISTBOXINFO* l : catalog->vecLine)
        if (l->dwMissionID == missionId) line = l;
    if (!line) return;
    if (code == kCmdLine) {
        // The old button is reset before the new one is set, so clicking the selected line again
        // leaves it marked.
        if (m_pSelectLine && m_pSelectLine->pButton) m_pSelectLine->pButton->SetButtonDefaultState(0);
        if (line->pButton) line->pButton->SetButtonDefaultState(1);
        m_pSelectLine = line;
        NotifyOwner(line, kCmdLine);
    } else if (code != kCmdTrack) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG.KMissionListBox::ClickTree() nLowCmd undefine");
        return;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KTutorialMissionListBox::ClickTree")
}
