#pragma once
// ILittleGameWindow: what the little-game protocol asks of a game window.
//
// The five game windows (jewel round 2070, jewel king 2071, find the
// difference 2081, jewel sniper 2082, quick question 2083) each derive from
// KDialogBase and from this face; CActivityLittleGameManager finds a window
// by its dialog id and asks it through this face alone, so a handler needs
// no window's header. An operation a game does not have is left as the
// do-nothing default.
//
// Main thread only.
#include <cstdint>

struct SLittleGameRankList;

class ILittleGameWindow {
public:

    // ---- every game ----
    virtual void SetDefaultProp() {}
    virtual void QuitGame() {}
    virtual void EndGame() {}
    virtual void UpdateRank(const SLittleGameRankList&) {}
    // Set by QuitGame: the next start resets the game first.
    virtual int32_t IsQuitSent() const { return 0; }
    virtual int32_t GetScore() const { return 0; }
    virtual void AddScore(int32_t) {}

    // ---- the jewel games ----
    virtual int32_t GetLevel() const { return 0; }
    virtual double GetTimeLeft() const { return 0.0; }
    virtual void InitialGame(uint8_t /*columns*/) {}
    virtual void SetPlayLocked(int32_t) {}
    virtual void StartCountDown(uint8_t /*seconds*/) {}
    virtual void SetLeftChanceNum(int32_t) {}
    virtual void SetLeftDestinyNum(int32_t) {}
    virtual void AddLeftDestinyNum(int32_t) {}
    virtual int32_t GetLeftChanceNum() const { return 0; }
    virtual int32_t GetLeftDestinyNum() const { return 0; }
    virtual void CalcAfterClearLev() {}
    virtual void DirectClearLev() {}
    virtual void SetFreezeTime(int32_t /*seconds*/) {}
    virtual void AddLeftTime(int32_t /*seconds*/) {}
    virtual int32_t IsTimeFrozen() const { return 0; }
    virtual void UpdateInfo() {}
    virtual void FallTopJewel(int32_t) {}
    virtual void StartSwapMode(int32_t) {}
    virtual void StartColorBomb() {}
    virtual void PlayClearLevEffect() {}
    virtual void SetUnEffectable(int32_t) {}

    // ---- the find-the-difference game ----
    virtual void EndStage() {}

    // ---- the jewel sniper: held item kinds and the running effects (105 none) ----
    virtual void Random5BallToStone() {}
    virtual void SetItemKind(int32_t) {}
    virtual int32_t GetChanceEffectKind() const { return 105; }
    virtual int32_t GetDestinyEffectKind() const { return 105; }
    virtual void SetChanceEffect(int32_t /*kind*/, double /*seconds*/) {}
    virtual void SetDestinyEffect(int32_t /*kind*/, double /*seconds*/) {}

protected:
    // The window owns its lifetime (the window manager destroys it): never
    // deleted through this face.
    ~ILittleGameWindow() = default;
};
