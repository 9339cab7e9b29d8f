#pragma once
// The texture animations of the little-game windows (start, arrow, warning
// and bomb animations): each window keeps its own copy of the animation a
// resource names (KTextureAnim::CopyAnimation), so that starting or stopping
// it touches no other window; these free and draw such a copy.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"

class KTextureAnim;

namespace LittleGameAnimation {
// Destroys the copy and forgets it.
void FreeAnimation(KTextureAnim*& anim);
// The current frame of an animation at (x, y) with the frame's size, scaled;
// nothing when it has no current frame.
void DrawAnimation(KTextureAnim* anim, float x, float y, float scale, KColor colour);
}  // namespace LittleGameAnimation
