#pragma once
// What the areas below the state windows ask of them without including
// them: the pawns and their skill states flash the main player's portrait,
// count down and mark the player dead; the window manager refreshes the
// state and target windows' texts and special states; the player pop-up
// menu changes the team's pick-up and allocation rules and asks to turn the
// team into a raid. The state windows' source (hud/KOrvanStateDlg_Hooks.cpp)
// sets the hooks when the program loads; without them, or while a window is
// not open, a request does nothing and a question answers null or false.
//
//     SStateWindowHooks::FlashPortrait(0.8f, 0x000080FFu);
//     SStateWindowHooks::PlayPortraitRhythm();
//
// Main thread only.
#include <cstdint>

class KBasicString;
class KDialogBase;
class KPawnBase;

struct SStateWindowHooks {
    // ---- the main player's state window (KOrvanStateDlg) ----
    // The open state window, or null.
    static KDialogBase* StateWindow() { return s_pfnStateWindow ? s_pfnStateWindow() : nullptr; }
    // The portrait flashes three times for `seconds` in the colour, given
    // red, green, blue and alpha from the high byte (0x000080FF, a hit's
    // blue; 0x1B5100FF, a heal's green) and handed to SetFlashParam in its
    // own order; its rhythm picture plays (SetRhythmTexturePlay(1)).
    static void FlashPortrait(float seconds, uint32_t colour) {
        if (s_pfnFlashPortrait) s_pfnFlashPortrait(seconds, colour);
    }
    static void PlayPortraitRhythm() {
        if (s_pfnPlayPortraitRhythm) s_pfnPlayPortraitRhythm();
    }
    // The window's dead flag (m_bPlayerDead).
    static void SetPlayerDead(int32_t dead) {
        if (s_pfnSetPlayerDead) s_pfnSetPlayerDead(dead);
    }
    // Every count-down box closed (DelCountDown(-1)); one added (AddCountDown).
    static void ClearCountDowns() {
        if (s_pfnClearCountDowns) s_pfnClearCountDowns();
    }
    static void AddCountDown(float total, float remaining, const KBasicString* title) {
        if (s_pfnAddCountDown) s_pfnAddCountDown(total, remaining, title);
    }
    // The texts of the main player's values (UpdateRenderString).
    static void RefreshTexts() {
        if (s_pfnRefreshTexts) s_pfnRefreshTexts();
    }
    // The special states shown for the pawn: the state window's, and the
    // target window's for its target (UpdateSpecState of each).
    static void UpdateSpecState(KPawnBase* pawn) {
        if (s_pfnUpdateSpecState) s_pfnUpdateSpecState(pawn);
    }
    static void UpdateTargetSpecState(KPawnBase* pawn) {
        if (s_pfnUpdateTargetSpecState) s_pfnUpdateTargetSpecState(pawn);
    }
    // The team's pick-up and allocation rules (ChangePickupType,
    // ChangeAllocateType: 0 to 2, 0 to 4).
    static void ChangePickupType(uint8_t type) {
        if (s_pfnChangePickupType) s_pfnChangePickupType(type);
    }
    static void ChangeAllocateType(uint8_t type) {
        if (s_pfnChangeAllocateType) s_pfnChangeAllocateType(type);
    }
    // The new-mail sign (SetNewMailTip) and the new chat-room line sign.
    static void SetNewMailTip(int32_t on) {
        if (s_pfnSetNewMailTip) s_pfnSetNewMailTip(on);
    }
    static void SetNewChatRoomTip(int32_t on) {
        if (s_pfnSetNewChatRoomTip) s_pfnSetNewChatRoomTip(on);
    }
    // The monster book's effect on the state window (SpawnMobCollectEffect).
    static void SpawnMobCollectEffect() {
        if (s_pfnSpawnMobCollectEffect) s_pfnSpawnMobCollectEffect();
    }
    // The deity key's effect on the state window (SpawnDeityKeyEffect),
    // when the deity-key functions open (game-function group 6, bit 0).
    static void SpawnDeityKeyEffect() {
        if (s_pfnSpawnDeityKeyEffect) s_pfnSpawnDeityKeyEffect();
    }
    static inline void (*s_pfnSpawnMobCollectEffect)() = nullptr;
    static inline void (*s_pfnSpawnDeityKeyEffect)() = nullptr;
    static inline void (*s_pfnSetNewMailTip)(int32_t on) = nullptr;
    static inline void (*s_pfnSetNewChatRoomTip)(int32_t on) = nullptr;
    // The answer of the box that asks to turn the team into a raid
    // (KOrvanStateDlg::OnTransformRAIDCallBack), its owner the state window.
    static inline void (*s_pfnTransformRaidAnswer)(void* owner, int32_t answer, uint16_t tag, void* data,
                                                   int32_t size) = nullptr;

    static inline KDialogBase* (*s_pfnStateWindow)() = nullptr;
    static inline void (*s_pfnFlashPortrait)(float seconds, uint32_t colour) = nullptr;
    static inline void (*s_pfnPlayPortraitRhythm)() = nullptr;
    static inline void (*s_pfnSetPlayerDead)(int32_t dead) = nullptr;
    static inline void (*s_pfnClearCountDowns)() = nullptr;
    static inline void (*s_pfnAddCountDown)(float total, float remaining, const KBasicString* title) = nullptr;
    static inline void (*s_pfnRefreshTexts)() = nullptr;
    static inline void (*s_pfnUpdateSpecState)(KPawnBase* pawn) = nullptr;
    static inline void (*s_pfnUpdateTargetSpecState)(KPawnBase* pawn) = nullptr;
    static inline void (*s_pfnChangePickupType)(uint8_t type) = nullptr;
    static inline void (*s_pfnChangeAllocateType)(uint8_t type) = nullptr;
};
