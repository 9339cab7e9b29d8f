#pragma once
// The controllers of player pawns: KPlayerController drives another player
// from the server's messages, KMainPlayerController the main player from the
// input manager (it is the input manager's controller while the game runs).
// The pawn owns its controller.
//
// Built so far: the pairing with the pawn, the command queue of every pawn
// controller and the player-state number (EPLAYERSTATE) with the server's
// state byte; the player state objects come with the controllers' states.
#include <cstdint>

#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"

class KPlayerController : public KOrvansController {
public:
    KPawnBase* GetPawn() override { return m_pPawn; }
    void SetPawn(KPawnBase* pawn) override {
        m_pPawn = pawn && pawn->IsKindOf(KRUNTIME_CLASS(KPlayerBase)) ? static_cast<KPlayerBase*>(pawn) : nullptr;
    }
    KPlayerBase* GetPlayer() const { return m_pPawn; }
    // The player starts in the stand state; no pawn state objects.
    int Init() override;
    // Stores the player state (id): -1 when it is the current one and not forced.
    int SetCurrentState(int32_t id, int32_t force, float param) override;
    PawnStateBase* GetPawnState(uint8_t id) override {
        (void)id;
        return nullptr;
    }
    // The player state object of an id, or null (none are built yet).
    PawnStateBase* GetPlayerState(uint8_t id) {
        (void)id;
        return nullptr;
    }
    // The server's state change: the player state with its action value.
    void SetCurrentType(uint32_t action, uint8_t stateId, int32_t param);
    // The server's state byte (low 7 bits).
    void SetServerState(uint8_t state) { m_byServerState = uint8_t(state & 0x7F); }

    uint8_t m_byServerState = 0;
    uint32_t m_dwAction = 0;
    // The current player state (EPS_ ids, pawn/PlayerState.h); -1 without a pawn.
    int32_t GetCurrentStateID() const { return m_pPawn ? m_pPawn->m_nPlayerStateId : -1; }

protected:
    KPlayerBase* m_pPawn = nullptr;
};

class KMainPlayerController : public KPlayerController {
public:
    // Follows a player (the context menu's follow entry). The follow
    // movement comes with the controller's commands: until then the target
    // is kept here.
    void StartFollow(uint64_t targetId) { m_qwFollowTargetId = targetId; }
    uint64_t m_qwFollowTargetId = 0;
    // camera-follows-direction option (set by the interface options window)
    // 1: keyboard directions are taken from the camera every frame.
    int32_t m_bDirFollowsCamera = 1;
};
