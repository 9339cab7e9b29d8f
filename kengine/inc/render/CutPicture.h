#pragma once
// The record of a cut picture, which the window painter (ui/KSpellTileFun.h)
// draws and the board transition (render/KBoardTransition.h) holds too: so
// it stands here, below both.
#include "core/KBasicString.h"

// One cut picture: the picture set's resource name (package, a dot, object;
// empty draws nothing), then the cut rectangle and the jambs in pixels.
// A cut width or height of 0 means the owner window's (filled when drawn).
struct SCutPicData {
    KBasicString m_strPicName;
    float m_fSrcX = 0.0f;
    float m_fSrcY = 0.0f;
    float m_fSrcWidth = 0.0f;
    float m_fSrcHeight = 0.0f;
    float m_fBorderX = 0.0f;  // jamb width: the left and the right column
    float m_fBorderY = 0.0f;  // jamb height: the top and the bottom row
};
