// The map windows' answers to the team, raid and team sign managers
// (base/TeamMapHooks.h), set when the program loads.
#include "base/TeamMapHooks.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/KOrvanRaidMapDlg.h"
#include "ui/KWindowManager.h"

namespace {

// Gives null when there is no window manager or no window of this kind, so callers have a single
// test to make.
template <class Window>
Window* TeamMapWindow() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<Window>(Window::kKind);
}

// Any value outside the three maps falls out of the switch and gives null, which the hooks below
// read as no map.
KDialogBase* TeamMapDialog(STeamMapHooks::EMap map) {
    switch (map) {
    case STeamMapHooks::eMiniMap: return TeamMapWindow<KOrvanMapDlg>();
    case STeamMapHooks::eLargeMap: return TeamMapWindow<KOrvanLargeMapDlg>();
    case STeamMapHooks::eRaidMap: return TeamMapWindow<KOrvanRaidMapDlg>();
    }
    return nullptr;
}

// Leaves mapX and mapY untouched when the window is missing and returns no sign of it, so the
// caller must set them beforehand or ask s_pfnHasMap first. Any value other than eMiniMap and
// eLargeMap is taken as the raid map.
void TeamMapPos(STeamMapHooks::EMap map, float worldX, float worldY, int32_t& mapX, int32_t& mapY) {
    if (map == STeamMapHooks::eMiniMap) {
        if (KOrvanMapDlg* mini = TeamMapWindow<KOrvanMapDlg>()) mini->TransWorldPosToMapPos(worldX, worldY, mapX, mapY);
        return;
    }
    KPoint m;
    if (map == STeamMapHooks::eLargeMap) {
        KOrvanLargeMapDlg* large = TeamMapWindow<KOrvanLargeMapDlg>();
        if (!large) return;
        // The large and raid maps take whole world coordinates. The cast cuts toward zero, so 12.9
        // becomes 12 and -12.9 becomes -12; the minimap gets the floats uncut.
        large->TransWorldPosToMapPos(int32_t(worldX), int32_t(worldY), m);
    } else {
        KOrvanRaidMapDlg* raid = TeamMapWindow<KOrvanRaidMapDlg>();
        if (!raid) return;
        raid->TransWorldPosToMapPos(int32_t(worldX), int32_t(worldY), m);
    }
    mapX = m.x;
    mapY = m.y;
}

// The hooks look their window up on every call and keep no pointer, so they hold good when a
// window is created or destroyed later.
const bool g_bTeamMapHooksSet =
    (STeamMapHooks::s_pfnHasMap = [](STeamMapHooks::EMap map) { return TeamMapDialog(map) != nullptr; },
     STeamMapHooks::s_pfnMapShown =
         [](STeamMapHooks::EMap map) {
             KDialogBase* dialog = TeamMapDialog(map);
             return dialog && !dialog->IsHidden();
         },
     STeamMapHooks::s_pfnToMapPos = &TeamMapPos,
     STeamMapHooks::s_pfnSetMinimapBeacon =
         [](int32_t beacon, int32_t on) {
             if (KOrvanMapDlg* mini = TeamMapWindow<KOrvanMapDlg>()) mini->SetBeaconOn(beacon, on);
         },
     STeamMapHooks::s_pfnEnableMinimapRaid =
         [](int32_t enable) {
             if (!KWindowManager::Exists()) return;
             if (auto* mini = KWindowManager::Instance()->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind))
                 mini->EnableRaid(enable);
         },
     true);

}  // namespace
