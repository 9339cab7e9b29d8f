#pragma once
// The bounding-box adjusting mode that the game-master command "!SetBBPos"
// switches (engine/KGamePlayEngine_GMCommand2.cpp): while it is on, the
// camera and movement keys move the main player's four debug box values
// (KOrvansInputMapper::ProcessCommand, KPlayerBase::m_afDebugBoundingBox)
// and the state window's debug overlay prints them. It stands here, below
// the key mapper, the engine and the state window that share it.
//
// Main thread only.
#include <cstdint>

struct SDebugBoundingBoxMode {
    static inline int32_t s_bOn = 0;  // 0 at start
};
