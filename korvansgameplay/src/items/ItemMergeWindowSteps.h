#pragma once
// The steps the old merge window (KOrvanItemMergeDlg, 769) and the new ones
// (KOrvanItemMergeDlgNew, 815 and 819) take alike: the equipment slot taken
// and given back, the scroll choice checked again, the stone kept after an
// answer, the gold check before agree, the confirmation box, the list's
// scrolling, the gold icons and the cached drawing. The templates read the
// windows' members of the same names (m_oOriginEquip, eNewScrollType,
// m_wNewMergeID, m_nFirstLine, m_pScrollBar, Cycle(), AutoPutOn(),
// CheckSelectScroll, ShowResponseMessage, ClearChoice, ClearData and the
// Update... refreshes); the windows' own differences stay in their sources.
//
// Main thread only.
#include <cstdint>

#include "base/SysFunctionManager.h"
#include "core/KBasicString.h"
#include "items/ItemMergeManager.h"
#include "items/ItemOperationCycle.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KDialogBase.h"
#include "ui/KItemPicture.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

class CCompItemData;
struct SITEMATTR;

namespace ItemMergeWindowSteps {

// The equipment a main slot names: the worn one while its id still
// matches, or the backpack item at its index; null for an empty slot.
CCompItemData* MainSlotItem(const SItemOpMainSlot& slot);

// The main slot takes an item: a copy of its drag record (a cleared one
// without), with the item's source, id and index; then it is marked taken.
void FillMainSlot(SItemOpMainSlot& slot, uint32_t itemId, int32_t index, uint8_t source, const SDragData* drag);

// A stone kept after an answer: it moves to the backpack's last slot that
// still holds its item (searched backwards), or the slot is emptied.
void KeepStoneIfHeld(SItemOpSlot& stone);

// Agree's gold check for a merge id: false (silently) without its merge
// row, false with message 2100 when the player cannot pay its gold in the
// NPC's gold type (SETMERGENPCGOLDTYPE); true to go on.
bool GoldSuffices(uint16_t mergeId);

// The confirmation box (kind 24) of a merge: the text of `text` and then
// of `kindText` (either 0 for none), answered through `answered`.
void AskConfirmation(KDialogBase* owner, MsgBoxCallBack answered, uint32_t text, uint32_t kindText);

// An item icon emptied ("NONE") and hidden; an item's icon shown with its
// picture, id and `value` as the icon's source index.
void ClearIcon(KItemPicture* icon);
void ShowItemIcon(KItemPicture* icon, const SITEMATTR* attr, uint16_t value);

// The material icons of a merge id (each emptied first): the row's
// materials in order, each with the player's count (at most the need), the
// need, and the forbidden state while the player holds less. False (and
// nothing shown) without a row or with a material count beyond `count`.
bool ShowMaterials(KItemPicture* const* icons, int32_t count, uint16_t mergeId);

// The list rows an equipment's scrolls may take: `enable(row)` for each
// shown row (0 to rows - 1, from the first row `firstLine`) whose scroll
// type pairs with the equipment's merge type.
template <class Enable>
void ForEachScrollRow(int32_t equipType, int32_t firstLine, int32_t rows, Enable enable) {
    for (int32_t t = 0; t <= 25; ++t) {
        if (!CItemMergeManager::CheckEquipAdditivePair(equipType, t)) continue;
        const int32_t row = CItemMergeManager::TransMergeType2Scroll(t) - firstLine;
        if (row >= 0 && row < rows) enable(row);
    }
}

// The caption record of a scroll list row (empty past the scroll types).
SStaticText ScrollRowCaption(int32_t type, int32_t scrollTypes);

// The four gold icons of a gold type shown (the others hidden); the
// caption text id of the type (0 for none).
uint32_t ShowGoldIcons(KWindowBase* const* icons, int32_t type);

// The confirmation box's answer: OK (8) confirms the window's merge.
template <class Window>
void AnswerConfirmation(void* owner, int32_t answer) {
    auto* window = static_cast<Window*>(owner);
    if (window && answer == 8) window->OnConfirmMessage();
}

// Opening: the cycle's opening steps, the NPC's gold type, the full
// ClearData, then the texts, the agree button, the equipment, the boxes,
// the list, the materials and `stones()` refreshed; closing: the cycle's
// closing steps.
template <class Window, class Stones>
void ShowOrHide(Window& window, int32_t shown, Stones stones) {
    if (!shown) {
        window.Cycle().Close();
        return;
    }
    window.Cycle().Open(true);
    window.SetGoldType(CSysFunctionManager::SwitchValue(FO_SETMERGENPCGOLDTYPE));
    window.ClearData();
    window.UpdateRenderString();
    window.UpdateBtnState();
    window.UpdateEquipIcon();
    window.UpdateAutoPutItem();
    window.UpdateScrollList();
    window.UpdateMaterialIcon();
    stones();
}

// The equipment icon of an empty equipment slot: emptied and hidden, the
// boxes cleared (true); false while the slot holds equipment.
template <class Window>
bool EquipIconEmptied(Window& window, KItemPicture* icon) {
    if (!window.m_oOriginEquip.IsEmpty()) return false;
    ClearIcon(icon);
    window.Cycle().ClearBoxes();
    window.OnDirtyNotify();
    return true;
}

// The equipment given back from its slot (false when it is empty): with
// automatic placement the boxes and all the window's data are cleared,
// else the slot alone.
template <class Window>
bool GiveBackEquip(Window& window) {
    if (window.m_oOriginEquip.IsEmpty()) return false;
    CItemOperationCycle::GiveBack(window.m_oOriginEquip, window.m_oOriginEquip.bySource);
    if (window.AutoPutOn()) {
        window.Cycle().ClearBoxes();
        window.ClearData();
    } else {
        window.m_oOriginEquip.Reset();
    }
    return true;
}

// After the equipment changed: the choice cleared and the equipment, the
// boxes, the list, the materials, the texts and the agree button refreshed.
template <class Window>
void AfterEquipChange(Window& window) {
    window.ClearChoice();
    window.UpdateEquipIcon();
    window.UpdateAutoPutItem();
    window.UpdateScrollList();
    window.UpdateMaterialIcon();
    window.UpdateRenderString();
    window.UpdateBtnState();
}

// A scroll type checked for the equipment: true with its merge id taken;
// else its message shown and the choice cleared.
template <class Window>
bool RecheckScroll(Window& window, int32_t type) {
    uint16_t mergeId = 0;
    const int32_t result = window.CheckSelectScroll(mergeId, type);
    if (result != 0) {
        window.ShowResponseMessage(result);
        window.ClearChoice();
        return false;
    }
    window.m_wNewMergeID = mergeId;
    return true;
}

// No scroll chosen.
template <class Window>
void ClearChoice(Window& window) {
    window.eNewScrollType = Window::kNoScroll;
    window.m_wNewMergeID = 0;
    window.OnDirtyNotify();
}

// The step reset after an answer. Without automatic placement the choice
// and the equipment are emptied, the other stones too (`dropOthers()`),
// and the stone `kept` stays while the backpack still holds one (it is
// found again from the last occupied slot backwards). With it, equipment
// that cannot be taken again (RegetMergeItem) empties the choice, the
// equipment and every stone; otherwise the choice is checked again.
template <class Window, class DropOthers>
void ResetStep(Window& window, SItemOpSlot& kept, DropOthers dropOthers) {
    if (!window.AutoPutOn()) {
        window.ClearChoice();
        window.m_oOriginEquip.Reset();
        dropOthers();
        KeepStoneIfHeld(kept);
    } else if (window.RegetMergeItem() != 0) {
        window.ClearChoice();
        window.m_oOriginEquip.Reset();
        dropOthers();
        kept = SItemOpSlot{};
    } else {
        RecheckScroll(window, window.eNewScrollType);
    }
    window.OnDirtyNotify();
}

// A scroll row chosen: the type taken when it fits (RecheckScroll), then
// the list, the materials, the texts and the agree button refreshed.
template <class Window>
void ChooseScroll(Window& window, int32_t type) {
    if (RecheckScroll(window, type)) window.eNewScrollType = type;
    window.UpdateScrollList();
    window.UpdateMaterialIcon();
    window.UpdateRenderString();
    window.UpdateBtnState();
}

// Agree's last automatic placement step, after the boxes' choices were
// taken: the chosen scroll checked again (its message and the boxes'
// slots emptied, -1, when it no longer fits), then the boxes' slots
// marked taken.
template <class Window>
int32_t TakeBoxScroll(Window& window) {
    uint16_t mergeId = 0;
    const int32_t result = window.CheckSelectScroll(mergeId, window.eNewScrollType);
    if (result != 0) {
        window.ShowResponseMessage(result);
        window.Cycle().EmptyBoxSlots();
        return -1;
    }
    window.m_wNewMergeID = mergeId;
    return window.Cycle().MarkBoxSlotsTaken();
}

// The list's wheel over `range` first rows (the scroll types less the
// shown rows): the bar follows and the list moves. Always handled (1).
template <class Window>
int WheelList(Window& window, int32_t delta, int32_t range) {
    const int32_t line = CItemOperationCycle::WheelLine(window.m_nFirstLine, delta, range);
    if (line != window.m_nFirstLine) {
        if (window.m_pScrollBar) window.m_pScrollBar->SetPosition(line);
        window.OnScrollBarNotify(line);
    }
    return 1;
}

// The list moved to its first row `position` (0 to range; others are
// ignored).
template <class Window>
void ScrollListTo(Window& window, int32_t position, int32_t range) {
    if (position < 0 || position > range) return;
    window.m_nFirstLine = position;
    window.UpdateScrollList();
}

// The cached drawing of a merge window: hidden draws nothing, a child
// window draws as a dialog; else the cache is rebuilt when stale (the
// background, `frames(alpha)`, the children, then `texts(renderer,
// alpha)` with a renderer; `rebuilds` counts it) and drawn as one tile,
// with the children on it.
template <class Frames, class Texts>
void RenderCached(KDialogBase& window, const KPoint& origin, int32_t mode, int32_t& rebuilds, Frames frames,
                  Texts texts) {
    if (window.m_bHidden) return;
    if (window.m_pParent) {
        window.KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint abs{origin.x + window.m_nX, origin.y + window.m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    if (!window.m_bCacheValid) {
        ++rebuilds;
        window.StartCache();
        const uint8_t alpha = window.GetAlphaLevel(0);
        window.DrawOwnBackground(KColor{alpha, 255, 255, 255});
        frames(alpha);
        window.KWindowBase::RenderWindow(KPoint{origin.x - window.m_nX, origin.y - window.m_nY}, 1);
        if (renderer) texts(renderer, alpha);
        window.EndCache();
    }
    if (window.m_bCacheValid && window.m_pCacheTexture && renderer) {
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(window.m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                           float(window.m_nWidth), float(window.m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0,
                           kTileBlendPremultiplied);
        window.RenderChilds(abs, mode);
    }
}

}  // namespace ItemMergeWindowSteps
