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
// The engine's main-window handle follows the window through every rebuild.
//
// The program entry's main loop is built from the pieces at the end of this
// file, so the entry and the tests run the same code:
//
//     SMainLoopPacing pacing;
//     while (DispatchWindowMessages(engine, &viewport, &quitCode) == 1) {
//         ... one frame: Process, TickAll, RenderAll ...
//         if (EndFramePass(engine, &viewport, &pacing) < 0) break;   // rebuild failed
//     }
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "core/KBasicString.h"

class KEngine;
class KViewport;
namespace Platform {
class GfxSystem;
struct WindowMessage;
}

// How the window is made beyond what the graphic settings hold (the screen
// mode, the size, the brightness and the saved effect chain live in
// KGraphicManager, options/KGraphicManager.h): its title, whether it is
// shown, and how the renderer makes its graphics system (tests and tools
// choose the backend; empty: the default backend).
struct SGameWindowSettings {
    std::u16string strTitle = u"Orvans";
    bool bVisible = true;
    std::function<Platform::GfxSystem*()> systemFactory;
};
SGameWindowSettings& GetGameWindowSettings();

// Creates the renderer once, hands it to the engine (an adapter the engine
// refuses fails the construction), switches the display for full screen,
// creates the window into the viewport's window record (and makes the
// viewport the active one, and the window the engine's main window), then
// builds the device and the renderer's resources, applies the brightness
// (full screen: the gamma ramp; windowed: a darkening board "SYS.BLK" over
// everything, replacing the previous one), sets the input interface up for
// the window (created the first time, a KInputInterface_DX8, handed to the
// engine's InitInputInterface every time) and selects the saved effect
// chain. Clears the rebuild flag. 0, or -1 after logging the step that
// failed (GetGameWindowError repeats it).
int ConstructWindow(KEngine* engine, KViewport* viewport);
// Set from the start of ReleaseWindow to the end of a successful
// ConstructWindow: the window is being rebuilt.
bool IsWindowRebuilding();
// The windowed brightness overlay of the last construction, or null.
class KBoardTransition;
KBoardTransition* GetBrightnessOverlay();
// The brightness overlay, spawned ("SYS.BLK", at the front) when there is
// none yet (a full-screen start has none); null without a transition.
KBoardTransition* ObtainBrightnessOverlay();
// The line the last failed ConstructWindow, ReleaseWindow or rebuild logged
// (empty when none failed yet), for the program entry's message to the player.
const std::u16string& GetGameWindowError();
// Saves the effect chain's name, releases every device object, the device,
// the adapter object and the input interface's device, restores the display
// and destroys the window. 0,
// or -1 when the window could not be destroyed.
int ReleaseWindow(KViewport* viewport);
// ReleaseWindow, ConstructWindow, then the dialogs' cached pictures are
// dropped, the device-lost flag is cleared and the actors query their
// resources again (KGamePlayEngine::ResetAllActorFSM). 1, or 0 when either
// step failed.
int ResetWindow(KEngine* engine, KViewport* viewport);
// The main loop's check after each frame: a lost device is rebuilt once the
// renderer says it may be (1 rebuilt, 0 nothing to do or still waiting, -1
// the rebuild failed).
int CheckDeviceLost(KEngine* engine, KViewport* viewport);
// Message 1038: rebuilds the window in the mode the viewport's record holds
// (written by the renderer's RequestScreenMode). ResetWindow's result.
int OnToggleScreenMode(KEngine* engine, KViewport* viewport);
// Window command 32771: the window is rebuilt in the other of windowed and
// full screen (the settings' switch is inverted even when the rebuild
// fails). 1, or 0 on failure.
int OnToggleFullScreen(KEngine* engine, KViewport* viewport);
// The program's shutdown, in this order: the renderer's textures and
// skeletal buffers, the dialogs' cached pictures, the resource loader
// threads (CResourceManager::PreDestroy), the window with its device and
// the display mode (ReleaseWindow), the camera, then the engine (its Destroy:
// every registered manager in reverse order of registration) and the engine
// object itself. Both pointers are null afterwards. 0, or -1 when the
// window could not be destroyed (the rest still runs).
int Shutdown(KEngine*& engine, KViewport*& viewport);
// The window's close request, by game state: outside the playing state the
// login models go and the game shuts down; while playing with input locked
// it shuts down; while playing otherwise the system menu asks for the forced
// exit (the state does not change here; its Yes shuts down), and without a
// system menu or a main player the game shuts down.
void OnCloseRequest(KEngine* engine);
// The window command that toggles full screen.
constexpr uint64_t kCommandToggleFullScreen = 32771;

// --- the main loop's side of the window -----------------------------------------

// The game window's procedure for the messages the game itself handles:
// 1037 (a video event) goes to the renderer's NotifyVideoEvent and 1038 (a
// screen-mode request) rebuilds the window through OnToggleScreenMode; the
// mouse, focus, key, typed-text and composition messages go to the input
// manager (CInputManager::OnWindowMessage). 0, or -1 when a rebuild failed.
int GameWindowProc(KEngine* engine, KViewport* viewport, const Platform::WindowMessage& message);
// Takes every pending window message and hands it to GameWindowProc; a
// request to close the game window (or the process) goes to OnCloseRequest.
// 1: the loop goes on; 0: it ends, for a quit message (its exit code in
// *quitCode); -1: a rebuild failed and there is no device to draw with.
int DispatchWindowMessages(KEngine* engine, KViewport* viewport, int32_t* quitCode = nullptr);
// Called with each message DispatchWindowMessages takes, before the game
// handles it (the session recorder, orvans --record); empty: none.
void SetWindowMessageObserver(std::function<void(const Platform::WindowMessage&)> observer);

// When the main loop last yielded, on GetElapsedSeconds' clock.
struct SMainLoopPacing {
    double dLastYield = 0.0;
};
// The end of every pass of the main loop: CheckDeviceLost, then the pause.
// While the window is minimised or hidden the pass sleeps 100 ms; otherwise
// it yields with a 1 ms sleep at most once every 0.1 s. CheckDeviceLost's
// result (-1: the rebuild failed).
int EndFramePass(KEngine* engine, KViewport* viewport, SMainLoopPacing* pacing);
