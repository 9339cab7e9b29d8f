// A window's tip query's start (ui/TipDialogKind.h).
#include "ui/TipDialogKind.h"

#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowManager.h"

// With nothing hovered, no tip manager, or a root parent that is not a KDialogBase, the previously
// noted kind stays.
void NoteTipDialogKind(KWindowBase* hovered) {
    if (!hovered || !CTipManager::Exists()) return;
    if (auto* root = dynamic_cast<KDialogBase*>(hovered->GetRootParentDialog()))
        CTipManager::Instance()->m_nTipDialogKind = root->GetDialogKind();
}

// Clears the tip, so it must run before a query adds content.
void BeginTipQuery(KOrvanTipReferenceData& tip, KWindowBase* hovered, int32_t* startMode, int32_t* direction) {
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    tip.ClearTipData();
    NoteTipDialogKind(hovered);
}
