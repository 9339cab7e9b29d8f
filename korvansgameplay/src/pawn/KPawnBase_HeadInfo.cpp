// KPawnBase: the head info over the pawn (docs/head-info.md).
#include "character/HeadInfo.h"

#include "core/KException.h"
#include "pawn/KPawnBase.h"
#include "pawn/NPCHeadInfo.h"

// The pawn owns its head info. Setting the pointer it already holds must return early, or the live
// object would be deleted and then kept. Null just removes the old one.
void KPawnBase::SetHeadInfo(CHeadInfo* headInfo) {
    if (headInfo == m_pHeadInfo) return;
    CHeadInfo* old = m_pHeadInfo;
    // Cleared before the delete, so that code run by the destructor finds no half-destroyed head
    // info on the pawn.
    m_pHeadInfo = nullptr;
    delete old;
    m_pHeadInfo = headInfo;
}

int KPawnBase::SetBubbleMsg(const KBasicString& text, int32_t kind, const KColor& colour) {
    K_GUARD_BEGIN
    CHeadInfo* headInfo = GetHeadInfo();
    return headInfo ? headInfo->SetBubbleMsg(text, kind, colour) : -1;
    K_GUARD_END(u"KPawnBase::SetBubbleMsg")
}

void KPawnBase::UpdateNPCName(const KBasicString& name) {
    K_GUARD_BEGIN
    if (GetActorKind() != kPetActorKind) return;
    if (auto* plate = dynamic_cast<CNPCHeadInfo*>(GetHeadInfo())) plate->UpdateNPCName(name);
    K_GUARD_END(u"KPawnBase::UpdateNPCName")
}

void KPawnBase::UpdateNPCName(uint32_t colour) {
    K_GUARD_BEGIN
    if (GetActorKind() != kPetActorKind) return;
    // Drops the lowest byte: 0x11223344 is stored as 0x00112233.
    if (auto* plate = dynamic_cast<CNPCHeadInfo*>(GetHeadInfo())) plate->m_dwPetNameColour = colour >> 8;
    K_GUARD_END(u"KPawnBase::UpdateNPCName")
}
