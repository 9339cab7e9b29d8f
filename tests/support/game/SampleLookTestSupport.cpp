/*
 * Makes a player pawn, setting its character type before InitMeshData runs; a pawn whose
 * InitMeshData fails is destroyed here, not handed out.
 */
#include "SampleLookTestSupport.h"

#include "pawn/KPlayerBase.h"

KPlayerBase* NewSampleLookPlayer(uint8_t characterType) {
    auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    if (!player) return nullptr;
    player->SetupProperties();
    player->InitProperties();
    player->SetCharacterType(characterType);
    if (player->InitMeshData() != 0) {
        player->Destroy();
        return nullptr;
    }
    return player;
}
