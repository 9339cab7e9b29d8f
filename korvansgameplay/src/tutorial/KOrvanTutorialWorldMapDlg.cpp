/*
 * Tutorial version of the world map: it reuses the game window's set-up with the connection flag
 * briefly cleared, then chooses its own show modes and drops the click handlers. Opening and
 * closing it sends paired interface events.
 */
#include "tutorial/KOrvanTutorialWorldMapDlg.h"

#include "base/MapWindowHooks.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "tutorial/TutorialFormSupport.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialWorldMapDlg, KOrvanWorldMapDlg, 0)

void KOrvanTutorialWorldMapDlg::class_PropertiesSetup() {}

void KOrvanTutorialWorldMapDlg::InitWindow() {
    K_GUARD_BEGIN
    // The game window's set-up, but for the visited places: those are set
    // here under the same condition, without their refresh.
    const int32_t connected = g_bConnectToServer;
    g_bConnectToServer = 0;
    KOrvanWorldMapDlg::InitWindow();
    // Put back straight after the base call, since the flag is global and other code would
    // otherwise see the client as disconnected.
    g_bConnectToServer = connected;
    if (connected) {
        const uint32_t spawn = SMapWindowHooks::SpawnMapID();
        SetVisited(spawn);
        UpdateVisited(spawn);
    }
    // Starts from zero so that modes left by the base set-up do not mix with the three chosen
    // here.
    m_dwShowMode = 0;
    for (uint32_t kind : {0x20u, 0x4u, 0x8u}) SetShowMode(kind);
    tutorial_forms::DropClickHandlers(this);
    K_GUARD_END(u"KOrvanTutorialWorldMapDlg::InitWindow")
}

// Goes straight to KWindowBase, bypassing any show handling in between. Event 0 goes with showing
// and event 1 with hiding.
int KOrvanTutorialWorldMapDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KWindowBase::OnShowWindow(shown);
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (windows) {
            windows->NotifyGameUIEvent(0);
            windows->ShowDialog(eShow_Hide, 0, 0);
            windows->ShowDialog(eShow_Hide, 1, 0);
        }
    } else if (windows) {
        windows->NotifyGameUIEvent(1);
    }
    return result;
    K_GUARD_END(u"KOrvanTutorialWorldMapDlg::OnShowWindow")
}
