// The window manager's answers to what the renderer's transitions and the
// scene ask of the windows over them (render/ScreenFace.h).
#include "render/ScreenFace.h"

#include "core/KColor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

// Thin free functions that pass each request on to the window manager, or to KSpellTileFun for cut
// pictures, and keep no state of their own.
void ScreenTickWindows(KViewport* viewport, double elapsed) {
    if (KWindowManager::Exists()) KWindowManager::Instance()->TickAllWindow(viewport, elapsed);
}

void ScreenRenderWindows(KViewport* viewport) { KWindowManager::Instance()->RenderAllDialog(viewport); }

void ScreenClearWindowCaches() {
    // Without a window manager the call returns before reaching Instance(), as the tick does.
    if (KWindowManager::Exists()) KWindowManager::Instance()->ClearAllCache();
}

void ScreenHideTip() { KWindowManager::Instance()->HideTip(); }

// Only the direction is translated, true to UIFADE_IN and false to UIFADE_OUT; seconds and layer
// go through unchanged.
void ScreenFadeWindows(bool fadeIn, float seconds, uint8_t layer) {
    KWindowManager::Instance()->StartUIFade(fadeIn ? KWindowManager::UIFADE_IN : KWindowManager::UIFADE_OUT, seconds,
                                            layer);
}

// BreakLine is called on the class, so no instance is needed; it receives the caller's own string,
// not a copy.
void ScreenBreakLine(KBasicString& text, int32_t width, int32_t mode, int32_t fontSize) {
    KWindowManager::BreakLine(text, width, mode, fontSize);
}

void ScreenDrawCutPic(SCutPicData& record, float x, float y, float width, float height, float scaleX, float scaleY,
                      int32_t rotation, const KColor& color, int32_t alphaWrite, int32_t alphaRef, int32_t blendMode) {
    KSpellTileFun::DrawCutPic(record, x, y, width, height, scaleX, scaleY, rotation, color, alphaWrite, alphaRef,
                              blendMode);
}
