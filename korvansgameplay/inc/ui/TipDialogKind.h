#pragma once
// What a window's tip query tells the tip manager before it answers: the
// dialog kind of the hovered window's root dialog (the tip belongs to it).
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowManager.h"

inline void NoteTipDialogKind(KWindowBase* hovered) {
    if (!hovered || !CTipManager::Exists()) return;
    if (auto* root = dynamic_cast<KDialogBase*>(hovered->GetRootParentDialog()))
        CTipManager::Instance()->m_nTipDialogKind = root->GetDialogKind();
}

// The start of such a query: placement 3, style 0, the tip emptied and the
// tip manager told the dialog.
inline void BeginTipQuery(KOrvanTipReferenceData& tip, KWindowBase* hovered, int32_t* startMode, int32_t* direction) {
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    tip.ClearTipData();
    NoteTipDialogKind(hovered);
}
