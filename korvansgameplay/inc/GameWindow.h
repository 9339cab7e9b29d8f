#pragma once
// The game window and its renderer, built, released and rebuilt together.
//
// The renderer never resets its device. Whenever the device is lost, the
// screen mode changes or the multisample level changes, the game releases
// the window with every device object and builds both again:
//
//     ConstructWindow(engine, &viewport);            // start-up
//     ... each frame, after presenting:
//     CheckDeviceLost(engine, &viewport);            // rebuilds once it may
//     ... message 1038 (a screen-mode request):
//     OnToggleScreenMode(engine, &viewport);
//     ReleaseWindow(&viewport);                      // shut-down
//
// The renderer (KD3DInterface) is created once, by the first ConstructWindow,
// and handed to the engine, which owns it from then on; every construction
// hands it to the engine again, which reads the adapter afresh (InitD3D).
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "KBasicString.h"

class KEngine;
class KViewport;
namespace Platform {
class GfxSystem;
}

// What the window is built with: the options' screen mode, brightness and
// effect chain (the chain's name is saved here across rebuilds).
struct SGameWindowSettings {
    int32_t nWidth = 1024;
    int32_t nHeight = 768;
    int32_t bFullScreen = 0;
    int32_t nBrightness = 100;  // percent; applied in full screen
    KBasicString strEffectName;
    std::u16string strTitle = u"Orvans";
    bool bVisible = true;
    // How the renderer makes its graphics system (tests and tools choose the
    // backend); empty: the default backend.
    std::function<Platform::GfxSystem*()> systemFactory;
};
SGameWindowSettings& GetGameWindowSettings();

// Creates the renderer once, hands it to the engine, switches the display
// for full screen, creates the window into the viewport's window record
// (and makes the viewport the active one), then builds the device and the
// renderer's resources, applies the gamma ramp in full screen and selects
// the saved effect chain. 0, or -1 after logging the step that failed.
int ConstructWindow(KEngine* engine, KViewport* viewport);
// Saves the effect chain's name, releases every device object, the device
// and the adapter object, restores the display and destroys the window. 0,
// or -1 when the window could not be destroyed.
int ReleaseWindow(KViewport* viewport);
// ReleaseWindow, ConstructWindow, then the device-lost flag is cleared.
// 1, or 0 when either step failed.
int ResetWindow(KEngine* engine, KViewport* viewport);
// The main loop's check after each frame: a lost device is rebuilt once the
// renderer says it may be (1 rebuilt, 0 nothing to do or still waiting, -1
// the rebuild failed).
int CheckDeviceLost(KEngine* engine, KViewport* viewport);
// Message 1038: rebuilds the window in the mode the viewport's record holds
// (written by the renderer's RequestScreenMode). ResetWindow's result.
int OnToggleScreenMode(KEngine* engine, KViewport* viewport);
