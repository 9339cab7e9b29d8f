#pragma once
// Small pieces the backpack window and its page windows share: texts by
// string id, the look of a page tab (caption, state pictures cut 49 x 21),
// a window's picture drawn at a point, the item-mall page counts of the
// main player, and the notes, messages and item-manager tests both make.
// Main thread only.
#include <cstdint>

#include "base/KPlayerFace.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/KWindowBase.h"

class CItemAreaMain;
class KButtonBase;
class KOrvanTipReferenceData;

namespace BackpackPages {

constexpr int32_t kTabPictureWidth = 49;
constexpr int32_t kTabPictureHeight = 21;
inline constexpr KColor kRed{255, 255, 0, 0};
inline constexpr KColor kWhite{255, 255, 255, 255};
inline constexpr KColor kBlack{255, 0, 0, 0};
inline constexpr KColor kDebugGrey{255, 130, 130, 140};

// The text of a string-table id (CStringInfoManager); empty without one.
KBasicString StringText(int32_t id);
// The tab's caption (static text 0, made when the tab has none) at (x, y).
void SetTabCaption(KButtonBase* tab, const KBasicString& text, int32_t x, int32_t y);
void SetTabCaptionColor(KButtonBase* tab, const KColor& color);
// The four state pictures base, base + "P", "D", "L" (with the suffix
// after them, "CN" for the guide-mode forms), each cut at (0, 0) 49 x 21.
void SetTabPictures(KButtonBase* tab, const char16_t* base, const char16_t* suffix);
// The player's item-mall backpack pages and its backpack's open pages
// (0 without a player or backpack area).
int32_t IBPages(KPlayerFace player);
int32_t IBPagesDisabled(KPlayerFace player);
int32_t MaxPage(KPlayerFace player);
// The ordinary caption of page number n + 1: `spaces` spaces (one fewer
// when n + 1 has two digits) and the number.
KBasicString NumberCaption(int32_t n, int32_t spaces);

// A debug line in the chat while debug texts are on.
void DebugText(const char16_t* text);
// Bad input or a refused call: a WARNING log line, and the debug line.
void BadInput(const char16_t* text);
// A game message by string id.
void ShowMessage(uint32_t id);
// The main player's backpack area, or null.
CItemAreaMain* MainBackpack();
// A shown page window that a corner of lies over the host window (the host
// asks when it moved: such a page goes back inside).
bool PageOverlapsHost(KWindowBase* host, KWindowBase* page);
// The text id of the item-mall guide record of a type (its link button's
// tip), or 0 without one.
uint32_t IBGuideTextID(int32_t type);
// The item manager forbids the page, or blocks items without a state.
bool PackForbidden(int32_t page);
bool NonStateBlocked();
// The tip of the item at `global` of a storage area into `tip`: the item's
// tip data for the area kind and data source (the player owns it) and,
// when `debugLine` and debug texts are on, a grey line with its id and
// index. 0 when filled; 1 without an area, player or item there.
int32_t StorageItemTip(KOrvanTipReferenceData& tip, CItemAreaMain* area, KPlayerFace player, int32_t global,
                       int32_t areaType, int32_t dataSource, bool debugLine);

}  // namespace BackpackPages
