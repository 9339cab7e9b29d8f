#pragma once
// What a window's tip query tells the tip manager before it answers: the
// dialog kind of the hovered window's root dialog (the tip belongs to it).
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

inline void NoteTipDialogKind(KWindowBase* hovered) {
    if (!hovered || !CTipManager::Exists()) return;
    if (auto* root = dynamic_cast<KDialogBase*>(hovered->GetRootParentDialog()))
        CTipManager::Instance()->m_nTipDialogKind = root->GetDialogKind();
}
