#pragma once
// The game's reading of the toolkit's drag record (SDragData).
//
// The record has two 16-bit fields, and the game's windows fill them in two
// ways. The item windows (the backpack window, the worn-equipment windows,
// the storage, trade and put-an-item-in windows) write the game's drag type
// (the codes of GetDragType: 1 a backpack item, 2 a worn piece, 7 a storage
// item, 23 a guild storage item, ...) as the source kind, and keep the drag
// type field for their slot mark: 0 an item dragged out of the backpack or
// off the body, 1 one dragged out of a window's put-an-item-in slot. The
// backpack's page windows, the skill, macro and emotion windows and the
// shortcut bar's own links write the code in the drag type alone and leave
// the source kind 0. A target that takes things from both kinds of window
// reads the code here.
#include <cstdint>

#include "ui/KDragDrop.h"

// The game's drag type of a record: its source kind when set, else its drag
// type.
inline uint16_t DragKindOf(const SDragData& data) {
    return data.m_wSourceKind != 0 ? data.m_wSourceKind : data.m_wDragType;
}
