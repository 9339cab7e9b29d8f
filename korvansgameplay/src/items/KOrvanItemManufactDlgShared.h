#pragma once
// Helpers the manufacture window's two source files share (items/ only).
#include <algorithm>
#include <cstdint>

#include "base/StringInfoManager.h"
#include "crafting/ItemManufactureManager.h"
#include "crafting/KOrvanItemManufactDlg.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"

namespace ManufactDlg {

bool SwitchOn(int32_t number);
// The item's record, or null.
const SITEMATTR* Item(uint32_t id);
KOrvanBackpackMainDlg* Backpack();
CCompItemData* BackpackItemAt(uint32_t itemId, int32_t index);
// How many of the item the main player's backpack holds.
int32_t HeldCount(uint32_t itemId);
// A debug line in the chat window while debug output is on.
void Debug(const KBasicString& text);
void ShowMessage(uint32_t id);
KBasicString Text(uint32_t id);
void SetButton(KButtonBase* button, int32_t state);
void Show(KWindowBase* window, bool shown);
bool IsLuckyStone(const SITEMATTR* attr);

}  // namespace ManufactDlg
