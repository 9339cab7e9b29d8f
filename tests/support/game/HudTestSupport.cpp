/*
 * Builds player pawns step by step, each linked to its own controller and with its head info
 * refreshed, and keeps them for the HudPawns destructor.
 */
#include "HudTestSupport.h"

#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerNamePlate.h"

KPlayerBase* HudPawns::Player(const char16_t* name, uint8_t level, uint64_t id) {
    auto* player = new KPlayerBase;
    player->m_bDestroyed = 0;
    player->SetupProperties();
    player->InitProperties();
    auto* controller = new KPlayerController;
    // Pawn and controller point at each other before Init() runs.
    controller->SetPawn(player);
    player->SetController(controller);
    controller->Init();
    player->m_strName = name;
    player->SetPlayerLev(level);
    player->m_nObjectID = int64_t(id);
    const uint16_t box[4] = {200, 20, 20, 0};  // 20 units high
    player->SetupCollectionData(box);
    // As the login and spawn records do once the name is known.
    GetPlayerHeadInfo(*player)->UpdateHeadInfoData();
    // From here the list owns the pawn: ~HudPawns() destroys and deletes it, so callers must not.
    m_vecPawns.push_back(player);
    return player;
}

KPlayerBase* HudPawns::MainPlayer(const char16_t* name, uint8_t level, uint64_t id) {
    KPlayerBase* player = Player(name, level, id);
    // Set after Player() has already refreshed the head info.
    player->m_bMainPlayer = 1;
    return player;
}
