#pragma once
// Helpers the manufacture window's two source files share (items/ only).
#include <algorithm>
#include <cstdint>

#include "base/StringInfoManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemManufactureManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanItemManufactDlg.h"
#include "base/KPlayerFace.h"

class KPlayerBase;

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

// Material positions and their connector pictures (y 98 and 134) for 1 to
// 5 materials, shared by the manufacture and the poison window.
struct SManufactPathRow {
    int32_t count;
    int32_t x[5];
    const char16_t* names[5];
    int32_t px[5];
};
inline constexpr SManufactPathRow kManufactPaths[5] = {
    {1, {264}, {u"NSKILL.SKI007"}, {265}},
    {2, {226, 302}, {u"NSKILL.SKI013", u"NSKILL.SKI023", u"NSKILL.SKI012"}, {233, 265, 297}},
    {3, {226, 264, 302}, {u"NSKILL.SKI013", u"NSKILL.SKI009", u"NSKILL.SKI012"}, {233, 265, 297}},
    {4,
     {188, 226, 302, 340},
     {u"NSKILL.SKI013", u"NSKILL.SKI024", u"NSKILL.SKI023", u"NSKILL.SKI024", u"NSKILL.SKI012"},
     {201, 233, 265, 297, 329}},
    {5,
     {188, 226, 264, 302, 340},
     {u"NSKILL.SKI013", u"NSKILL.SKI024", u"NSKILL.SKI009", u"NSKILL.SKI024", u"NSKILL.SKI012"},
     {201, 233, 265, 297, 329}},
};
inline constexpr int32_t kPathY = 134;

// The work pose: the freeze state with the work motion, the work idle
// motion and the hand effect; Stand ends it.
void WorkPose(KPlayerBase* player);
void Stand(KPlayerBase* player);

}  // namespace ManufactDlg
