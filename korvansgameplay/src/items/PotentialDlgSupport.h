#pragma once
// What the potential windows' sources share (KOrvanPotentialDlgs.cpp,
// KOrvanHpMpPotentialDlg.cpp, KOrvanElemAtkPotentialDlg.cpp): the main
// player, messages and texts, the confirmation box, the close notice, the
// used item's row, text drawing and the windows by kind. Defined in
// KOrvanPotentialDlgs.cpp. Main thread only.
#include <cstdint>

#include "base/KPlayerFace.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "items/KOrvanStirPotentialDlg.h"
#include "ui/KWindowManager.h"

class KDialogBase;
struct SITEMATTR;

namespace PotentialDlg {

inline constexpr KColor kWhite{255, 255, 255, 255};

KPlayerFace Main();
void Show(uint32_t id);
void Debug(const char16_t* text);
KBasicString UIText(int32_t id);
KBasicString StringText(uint32_t id);
void Confirm(uint32_t id, KDialogBase* owner, MsgBoxCallBack callback);
void CloseNotice(uint8_t kind, uint8_t code);
// The used item's row (the backpack's pending use), or null.
const SITEMATTR* UsedItemRow();
void DrawRight(const KBasicString& text, int32_t right, int32_t y, int32_t size, const KColor& colour);
void DrawAt(const char16_t* text, int32_t x, int32_t y, int32_t size, const KColor& colour);

template <class T>
T* Find(uint16_t kind) {
    return KWindowManager::Find<T>(kind);
}

}  // namespace PotentialDlg
