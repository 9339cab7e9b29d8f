// KPawnBase: the head info over the pawn (docs/head-info.md).
#include "character/HeadInfo.h"
#include "pawn/KPawnBase.h"
#include "pawn/NPCHeadInfo.h"

void KPawnBase::SetHeadInfo(CHeadInfo* headInfo) {
    if (headInfo == m_pHeadInfo) return;
    CHeadInfo* old = m_pHeadInfo;
    m_pHeadInfo = nullptr;
    delete old;
    m_pHeadInfo = headInfo;
}

int KPawnBase::SetBubbleMsg(const KBasicString& text, int32_t kind, const KColor& colour) {
    CHeadInfo* headInfo = GetHeadInfo();
    return headInfo ? headInfo->SetBubbleMsg(text, kind, colour) : -1;
}

void KPawnBase::UpdateNPCName(const KBasicString& name) {
    if (GetActorKind() != kPetActorKind) return;
    if (auto* plate = dynamic_cast<CNPCHeadInfo*>(GetHeadInfo())) plate->UpdateNPCName(name);
}

void KPawnBase::UpdateNPCName(uint32_t colour) {
    if (GetActorKind() != kPetActorKind) return;
    if (auto* plate = dynamic_cast<CNPCHeadInfo*>(GetHeadInfo())) plate->m_dwPetNameColour = colour >> 8;
}
