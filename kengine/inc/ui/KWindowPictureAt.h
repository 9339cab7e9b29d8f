#pragma once
// Drawing another window's picture at a given place. DrawCacheBackPic puts a
// window's picture at the point it is given plus the window's own place in
// its parent, which is what a window drawing its own picture (or a child's
// picture at the child's place) wants. A window that draws a child's
// picture somewhere else -- a frame around an icon, a mark at a fixed point
// of a row -- wants the picture at that point alone, whatever place the
// layout gives the child: this takes the child's own place off first.
#include <cstdint>

class KWindowBase;
struct KColor;

// Draws picture `picture` of `window` with its top left corner at (x, y) of
// the target being drawn, with the drawing arguments of DrawCacheBackPic.
void DrawWindowPictureAt(KWindowBase& window, int32_t picture, float x, float y, float scaleX, float scaleY,
                         int32_t rotation, KColor* color, int32_t alphaWrite, int32_t alphaRef, int32_t blend);

// Picture 0 at scale 1, unrotated, with the usual render options (no alpha
// write, alpha reference -1, blend 1).
void DrawWindowPictureAt(KWindowBase& window, float x, float y, KColor colour);
