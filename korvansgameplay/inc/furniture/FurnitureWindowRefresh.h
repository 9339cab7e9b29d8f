#pragma once
// What the guild manager's furniture handlers tell the furniture windows
// after the data changed; each does nothing when the layout lacks the window.
//
// Main thread only.
#include <cstdint>

namespace FurnitureWindowRefresh {

// 26/72's window byte of a storage list: 0 refreshes and shows the
// manufacture window, 1 the storage window, 2 the edit mode's controller
// windows. Another value is logged and shows nothing: -1.
int32_t ShowNamedWindow(uint8_t window);
// A piece went into or out of storage, or a wallpaper answer came: the
// controller window's page is rebuilt (the answer also ends its wait).
void ControllerChanged(bool wallPaperAnswered);
// A piece was sold or made: the storage window is rebuilt.
void StorageChanged();
// The server's data of a piece: the storage window's waiting tip opens.
void PieceDataArrived();
// A manufacture result: the manufacture window is rebuilt.
void ManufactAnswered();

}  // namespace FurnitureWindowRefresh
