#pragma once
// What the renderer's transitions and the scene ask of the screen that stands
// above them: the windows drawn over the scene (the window manager) and the
// cursor (the input manager). They stand below those areas, so they ask
// through these calls, which the window manager
// (ui/KWindowManager_Screen.cpp) and the input manager
// (input/InputManager_Screen.cpp) define, each as the direct call it stands
// for. Main thread only.
#include <cstdint>

class KBasicString;
class KViewport;
struct KColor;
struct SCutPicData;

// KWindowManager::TickAllWindow, while a window manager exists.
void ScreenTickWindows(KViewport* viewport, double elapsed);
// KWindowManager::RenderAllDialog.
void ScreenRenderWindows(KViewport* viewport);
// KWindowManager::ClearAllCache, while a window manager exists.
void ScreenClearWindowCaches();
// KWindowManager::HideTip.
void ScreenHideTip();
// KWindowManager::StartUIFade: the windows fade out (false) or in (true).
void ScreenFadeWindows(bool fadeIn, float seconds, uint8_t layer);
// KWindowManager::BreakLine(text, width, mode, fontSize).
void ScreenBreakLine(KBasicString& text, int32_t width, int32_t mode, int32_t fontSize);
// KSpellTileFun::DrawCutPic.
void ScreenDrawCutPic(SCutPicData& record, float x, float y, float width, float height, float scaleX, float scaleY,
                      int32_t rotation, const KColor& color, int32_t alphaWrite, int32_t alphaRef, int32_t blendMode);
// CInputManager's cursor, in client pixels as of the last frame.
void ScreenCursor(int32_t& x, int32_t& y);
