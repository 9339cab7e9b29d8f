// CPetManager::SpawnPet: a pet pawn of the running level, from the NPC
// record of its type id.
#include "pets/PetManager.h"

#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "base/MapRecords.h"
#include "pawn/KPet.h"
#include "base/KPlayerFace.h"
#include "base/PetAttrInfo.h"
#include "scene/KLevel.h"
#include "world/NPCManager.h"

KPet* CPetManager::SpawnPet(KRuntimeClass* petClass, uint16_t npcId, const KVector3& position,
                            const KRotation& rotation, int32_t spawnValue) {
    K_GUARD_BEGIN
    // The pet's body and speeds come from the NPC record of its type id.
    SNPCData* data = nullptr;
    if (!CNPCManager::Exists() || CNPCManager::Instance()->GetNPCData(npcId, data) != 0 || !data) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CPetManager::SpawnPet no record for NPCID[%d]\n",
                                            int32_t(npcId));
        return nullptr;
    }
    CNPCManager::Instance()->InitNpcResource(npcId);
    KLevel* level = g_pKEngine ? g_pKEngine->GetActiveKLevel() : nullptr;
    if (!level || !petClass) return nullptr;
    // Spawned without its set-up and out of the octree until the pawn knows
    // its NPC; the spawn value marks it as the server's.
    KActor* actor = level->SpawnKActor(petClass, position, rotation, 0, 0, uint8_t(spawnValue ? 1 : 0));
    KPet* pet = dynamic_cast<KPet*>(actor);
    if (!pet) {
        if (actor) level->DestroyKActor(actor);
        return nullptr;
    }
    pet->m_nNPCID = npcId;
    pet->SetNPCData(data);
    if (!data->m_strName.IsEmpty()) pet->m_strNickName = data->m_strName;
    pet->InitProperties();
    if (pet->IsDestroyed()) return nullptr;  // its set-up refused it (logged there)
    if (SPetAttrInfo* record = pet->GetPetAttr()) record->wKindID = npcId;  // kinds are NPC ids
    level->RegKActor(pet, 1);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (main && main.GetNowMapData() && main.GetNowMapData()->m_dwMapID == uint32_t(level->m_nMapNo))
        pet->m_pMapData = main.GetNowMapData();
    return pet;
    K_GUARD_END(u"CPetManager::SpawnPet")
}

uint32_t CPetManager::PetNameColourWord(float quality, bool petRank) {
    if (quality < 1.0f) return 0xFFFFFFFFu;
    if (quality < 1.1f) return 0x00FF00FFu;
    if (quality < 1.15f) return 0xFF9696FFu;
    return petRank ? 0xC000C0FFu : 0xFF00FFFFu;
}

KColor& CPetManager::GetPetNameColor(KColor& out, float quality) const {
    K_GUARD_BEGIN
    const CFunctionOption* options =
        CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    const uint32_t word = PetNameColourWord(quality, options && options->GetValue(FO_ENABLEPETRANK) != 0);
    out = KColor(uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24));
    return out;
    K_GUARD_END(u"CPetManager::GetPetNameColor")
}
