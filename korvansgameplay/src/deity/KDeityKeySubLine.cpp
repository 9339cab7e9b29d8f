#include "deity/KDeityKeySubLine.h"

#include "core/KException.h"
#include "deity/DeityKeyWindowSupport.h"
#include "pawn/KPlayerBase.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KDeityKeySubLine, KWindowBase, 0)

void KDeityKeySubLine::class_PropertiesSetup() {}

int32_t KDeityKeySubLine::GetKeyID() const { return m_pKeyAttr ? m_pKeyAttr->nKeyID : 0; }

void KDeityKeySubLine::Init(SDeityKeyAttr* attr) {
    if (attr) {
        m_pKeyAttr = attr;
        if (m_bOwnPicture && m_pSpellTile) m_pSpellTile->CutPicSetName(0, DeityKeyWindows::KeyLinePictureName(*attr));
    }
    ShowSubLine(0);
}

void KDeityKeySubLine::ShowSubLine(int32_t shown) {
    if (shown) {
        ShowWindow(eShow_Show, 0);
        return;
    }
    ShowWindow(eShow_Hide, 0);
    OnDirtyNotify();
}

void KDeityKeySubLine::OnSetupDeityKey(int32_t usable) {
    const SDeityKeyData* key = DeityKeyWindows::HeldKey(GetKeyID());
    const bool ok = key && key->byState != 1 && usable != 0;
    if (m_pKeyAttr && m_bOwnPicture) {
        KBasicString picture = DeityKeyWindows::KeyLinePictureName(*m_pKeyAttr);
        if (!ok) picture += u"A";
        if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, picture);
        m_TextColour = ok ? DeityKeyWindows::kWhite : kGreyedText;
    }
    if (!ok) m_bChosen = 0;
    OnDirtyNotify();
}

void KDeityKeySubLine::SetSelected(int32_t flag) {
    m_bSelectable = flag;
    OnSetupDeityKey(flag);
}

void KDeityKeySubLine::SetChosen(int32_t flag) { m_bChosen = m_bSelectable && flag ? 1 : 0; }

int KDeityKeySubLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (!m_bSelectable) return 0;
    if (m_pParent) m_pParent->OnCommand(kLineClicked, intptr_t(GetKeyID()));
    KWindowBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KDeityKeySubLine::OnLButtonDown")
}
