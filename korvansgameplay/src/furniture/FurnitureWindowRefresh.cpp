// FurnitureWindowRefresh (furniture/FurnitureWindowRefresh.h): the guild
// manager's refreshes of the furniture windows.
#include "furniture/FurnitureWindowRefresh.h"

#include "core/LogManager.h"
#include "furniture/KOrvanFurnitureController2Dlg.h"
#include "furniture/KOrvanFurnitureControllerDlg.h"
#include "furniture/KOrvanFurnitureManufactDlg.h"
#include "furniture/KOrvanFurnitureStorageMainDlg.h"
#include "ui/KWindowManager.h"

namespace FurnitureWindowRefresh {

namespace {

// Through the window manager: a window of another layout (the edit mode's)
// brings its layout with it.
void ShowWithFocus(uint16_t kind) {
    // Without a window manager nothing is shown and no error is raised. A caller that refreshes
    // contents does so before this call, so the window comes up with current data.
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Show, kind, 0);
}

}  // namespace

// Refreshes a window first and shows it second. A known number whose window is not found still
// returns 0, since there is nothing to refresh; an unknown number returns -1.
// S2CUpdateFurnitureInfo hands this result on as its own, and calls here with a bad number just to
// get the log line and the -1.
int32_t ShowNamedWindow(uint8_t window) {
    switch (window) {
    case 0:
        if (KOrvanFurnitureManufactDlg* manufact = KOrvanFurnitureManufactDlg::Find()) {
            manufact->UpdateManufactUI();
            ShowWithFocus(KOrvanFurnitureManufactDlg::kKind);
        }
        return 0;
    case 1:
        if (KOrvanFurnitureStorageMainDlg* storage = KOrvanFurnitureStorageMainDlg::Find()) {
            storage->UpdateStorage();
            ShowWithFocus(KOrvanFurnitureStorageMainDlg::kKind);
        }
        return 0;
    case 2:
        if (KOrvanFurnitureControllerDlg* controller = KOrvanFurnitureControllerDlg::Find()) {
            controller->UpdateStorage();
            ShowWithFocus(KOrvanFurnitureControllerDlg::kKind);
        }
        // Looked up apart from the first controller window, so either one can be shown without the
        // other. This one is shown with no refresh call.
        if (KOrvanFurnitureController2Dlg::Find()) ShowWithFocus(KOrvanFurnitureController2Dlg::kKind);
        return 0;
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"CGuildManager::S2CUpdateFurnitureInfo: window %d is none of 0-2\n",
                                            int32_t(window));
        return -1;
    }
}

// The wait flag is cleared before UpdateStorage runs, so the refresh already sees the wallpaper
// request as answered. Passing false leaves a pending wallpaper wait as it is.
void ControllerChanged(bool wallPaperAnswered) {
    KOrvanFurnitureControllerDlg* controller = KOrvanFurnitureControllerDlg::Find();
    if (!controller) return;
    if (wallPaperAnswered) controller->m_bWaitWallPaper = 0;
    controller->UpdateStorage();
}

void StorageChanged() {
    if (KOrvanFurnitureStorageMainDlg* storage = KOrvanFurnitureStorageMainDlg::Find()) storage->UpdateStorage();
}

// The tip is drawn for a visible storage window only; an answer that arrives after the window was
// hidden must not bring a tip up.
void PieceDataArrived() {
    KOrvanFurnitureStorageMainDlg* storage = KOrvanFurnitureStorageMainDlg::Find();
    if (storage && !storage->IsHidden()) storage->ShowFullFurnitureTip();
}

void ManufactAnswered() {
    if (KOrvanFurnitureManufactDlg* manufact = KOrvanFurnitureManufactDlg::Find()) manufact->UpdateManufactUI();
}

}  // namespace FurnitureWindowRefresh
