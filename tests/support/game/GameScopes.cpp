/*
 * Swaps the global main-player pointer and puts the previous one back without owning either
 * player, so nested scopes must end in reverse order.
 */
#include "GameScopes.h"
#include "TestPlayer.h"

#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"

MainPlayerScope::MainPlayerScope(KPlayerBase* player) : m_pPrevious(KPlayerBase::s_pMainPlayer) {
    KPlayerBase::s_pMainPlayer = player;
}

MainPlayerScope::~MainPlayerScope() { KPlayerBase::s_pMainPlayer = m_pPrevious; }

void MainPlayerScope::Set(KPlayerBase* player) { KPlayerBase::s_pMainPlayer = player; }

TestPlayer::TestPlayer() : m_pPlayer(new KPlayerBase) {}

TestPlayer::~TestPlayer() { delete m_pPlayer; }

KMainPlayerController* MainPlayerControllerOf(KPlayerBase* player) {
    // A null player and a controller of another type both give null.
    return player ? dynamic_cast<KMainPlayerController*>(player->GetPlayerController()) : nullptr;
}
