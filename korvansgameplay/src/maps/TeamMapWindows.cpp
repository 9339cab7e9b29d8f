// The map windows' answers to the team, raid and team sign managers.
#include "maps/TeamMapWindows.h"

#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/KOrvanRaidMapDlg.h"
#include "ui/KWindowManager.h"

namespace {

// Gives null when the window manager or the window itself is missing; the methods below turn that
// into false or into doing nothing.
template <class Window>
Window* TeamMapWindow() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<Window>(Window::kKind);
}

// A value that is none of the three maps gives null, so HasMap and MapShown answer false for it.
KDialogBase* TeamMapDialog(STeamMapWindows::EMap map) {
    switch (map) {
    case STeamMapWindows::eMiniMap: return TeamMapWindow<KOrvanMapDlg>();
    case STeamMapWindows::eLargeMap: return TeamMapWindow<KOrvanLargeMapDlg>();
    case STeamMapWindows::eRaidMap: return TeamMapWindow<KOrvanRaidMapDlg>();
    }
    return nullptr;
}

}  // namespace

bool STeamMapWindows::HasMap(EMap map) { return TeamMapDialog(map) != nullptr; }

// A missing window counts as not shown, so callers needn't ask HasMap first.
bool STeamMapWindows::MapShown(EMap map) {
    KDialogBase* dialog = TeamMapDialog(map);
    return dialog && !dialog->IsHidden();
}

// When the window is missing mapX and mapY keep the values they came in with, and the caller isn't
// told. Anything but eMiniMap and eLargeMap is handled as the raid map.
void STeamMapWindows::ToMapPos(EMap map, float worldX, float worldY, int32_t& mapX, int32_t& mapY) {
    if (map == STeamMapWindows::eMiniMap) {
        if (KOrvanMapDlg* mini = TeamMapWindow<KOrvanMapDlg>()) mini->TransWorldPosToMapPos(worldX, worldY, mapX, mapY);
        return;
    }
    KPoint m;
    if (map == STeamMapWindows::eLargeMap) {
        KOrvanLargeMapDlg* large = TeamMapWindow<KOrvanLargeMapDlg>();
        if (!large) return;
        // Fractions are cut toward zero before the transform, so 7.8 is looked up as 7; the
        // minimap branch passes the floats as they are.
        large->TransWorldPosToMapPos(int32_t(worldX), int32_t(worldY), m);
    } else {
        KOrvanRaidMapDlg* raid = TeamMapWindow<KOrvanRaidMapDlg>();
        if (!raid) return;
        raid->TransWorldPosToMapPos(int32_t(worldX), int32_t(worldY), m);
    }
    mapX = m.x;
    mapY = m.y;
}

void STeamMapWindows::SetMinimapBeacon(int32_t beacon, int32_t on) {
    if (KOrvanMapDlg* mini = TeamMapWindow<KOrvanMapDlg>()) mini->SetBeaconOn(beacon, on);
}

void STeamMapWindows::EnableMinimapRaid(int32_t enable) {
    if (!KWindowManager::Exists()) return;
    if (auto* mini = KWindowManager::Instance()->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind)) mini->EnableRaid(enable);
}
