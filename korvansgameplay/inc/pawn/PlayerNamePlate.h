#pragma once
// The name plate over a player (KPlayerBase::m_pPlayerHeadInfo, owned by the
// player; pawn/KPlayerBase_Entitle.cpp).
class CPlayerHeadInfo;
class KPlayerBase;

// The name plate over the player (made by InitProperties or on first use).
CPlayerHeadInfo* GetPlayerHeadInfo(KPlayerBase& player);
