#include "GameScopes.h"

#include "pawn/KPlayerBase.h"

MainPlayerScope::MainPlayerScope(KPlayerBase* player) : m_pPrevious(KPlayerBase::s_pMainPlayer) {
    KPlayerBase::s_pMainPlayer = player;
}

MainPlayerScope::~MainPlayerScope() { KPlayerBase::s_pMainPlayer = m_pPrevious; }

void MainPlayerScope::Set(KPlayerBase* player) { KPlayerBase::s_pMainPlayer = player; }
