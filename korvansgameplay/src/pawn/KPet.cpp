#include "pawn/KPet.h"

#include "pawn/KAIController.h"

IMPLEMENT_KRUNTIME_CLASS(KPet, KNPCBase, 0)

void KPet::class_PropertiesSetup() {}

void KPet::InitProperties() {
    if (!m_pAIController) m_pAIController = new KPetAIController();
    KNPCBase::InitProperties();
}
