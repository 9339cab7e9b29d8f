#pragma once
// The controllers of player pawns: KPlayerController drives another player
// from the server's messages, KMainPlayerController the main player from the
// input manager (it is the input manager's controller while the game runs).
// The pawn owns its controller.
//
// Built so far: the pairing with the pawn; the commands and their queue come
// with the controllers' subsystem.
#include <cstdint>

#include "input/KControllerBase.h"

class KPlayerBase;

class KPlayerController : public KControllerBase {
public:
    void SetPawn(KPlayerBase* pawn) { m_pPawn = pawn; }
    KPlayerBase* GetPawn() const { return m_pPawn; }
    int Init() override { return 0; }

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
};
