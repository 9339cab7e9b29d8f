#pragma once
// What the player's progression handlers share: the texts and sounds of the
// main player, and the recomputation of statistics after a level, career or
// point change.
#include <cstdint>

#include "audio/KAudioManager.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerPawnState.h"

namespace PlayerProgress {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kLogCategory = 13;

template <class... A>
void Show(KPlayerBase& player, uint32_t id, const A&... args) {
    player.PawnState().m_dwLastProgressText = id;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, args...);
}

inline void ShowWhite(KPlayerBase& player, uint32_t id) {
    player.PawnState().m_dwLastProgressText = id;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowColorGameMessage(kWhite, id);
}

inline void Sound(KPlayerBase& player, const char16_t* group, const char16_t* name) {
    player.PawnState().m_strLastProgressSound = KBasicString(group);
    player.PawnState().m_strLastProgressSound += u"/";
    player.PawnState().m_strLastProgressSound += name;
    if (KAudioManager::Exists())
        KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(group), KBasicString(name), 1, nullptr, nullptr,
                                               0.0, 0);
}

// A debug text, shown only while the game's debug switch is on.
inline void Debug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

inline bool MultiJobOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLEMULTIPLEJOB); }

// The statistics after a change of level, career, points or potentials.
void RecalcStats(KPlayerBase& player);
// The worn equipment's sums before a level's statistics.
void RecalcEquip(KPlayerBase& player);

}  // namespace PlayerProgress
