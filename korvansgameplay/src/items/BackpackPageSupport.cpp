/*
 * Gives the backpack pages their shared helpers: captions and pictures for the page tabs, page
 * counts of a player, item tips for a storage slot, and message output. The functions keep no
 * state of their own and work on the singletons and the arguments they are given. Many of them
 * answer with a neutral value such as empty text, 0 or null when a manager or the player is
 * missing, so a page need not test for that first. Bad input goes to the log, and on screen too
 * when debug output is on.
 */
#include "items/BackpackPageSupport.h"

#include "core/KException.h"

#include "character/ItemFunctionManager.h"

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KSpellTileFun.h"

namespace BackpackPages {

// The lookup's return code is ignored, so a caller cannot tell an unknown id from one whose text
// is empty.
KBasicString StringText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}

// The caption is static text 0. It is added only when the tab has no text yet, so a repeated call
// replaces the caption instead of stacking a second one.
void SetTabCaption(KButtonBase* tab, const KBasicString& text, int32_t x, int32_t y) {
    if (!tab) return;
    if (tab->GetStaticTextCount() == 0) tab->AddStaticText(text, x, y, kWhite, kWhite);
    tab->SetStaticText(text, x, y, 0);
}

// Colours text 0 only if it exists, so SetTabCaption has to run first; before that the call has no
// effect.
void SetTabCaptionColor(KButtonBase* tab, const KColor& color) {
    if (tab && tab->GetStaticTextCount() > 0) tab->SetStaticText(color, 0);
}

void SetTabPictures(KButtonBase* tab, const char16_t* base, const char16_t* suffix) {
    if (!tab) return;
    // The position in this list is the button state, and the entry is put between base and suffix.
    // State 1 with base "Tab" and suffix ".tga" gives "TabP.tga", while state 0 gives "Tab.tga".
    static constexpr const char16_t* kStates[] = {u"", u"P", u"D", u"L"};
    for (int32_t state = 0; state < 4; ++state) {
        tab->SetPic(state, KBasicString(base) + kStates[state] + suffix);
        if (!tab->m_pSpellTile) continue;
        if (SCutPicData* cut = tab->m_pSpellTile->AccessCutPic(state)) {
            cut->m_fSrcX = 0.0f;
            cut->m_fSrcY = 0.0f;
            cut->m_fSrcWidth = float(kTabPictureWidth);
            cut->m_fSrcHeight = float(kTabPictureHeight);
        }
    }
}

int32_t IBPages(KPlayerFace player) { return player ? player.GetIBBackpackPageNum() : 0; }

int32_t IBPagesDisabled(KPlayerFace player) { return player ? player.GetIBBackpackPageNum_Disabled() : 0; }

int32_t MaxPage(KPlayerFace player) {
    CItemAreaMain* area = player ? player.GetItemAreaMain() : nullptr;
    return area ? int32_t(area->GetMaxPage()) : 0;
}

// Takes a number counted from zero and shows it counted from one. One leading space is dropped for
// numbers from 10 up to make room for the second digit: with 3 spaces, n = 8 gives three spaces
// and "9", n = 9 gives two spaces and "10".
KBasicString NumberCaption(int32_t n, int32_t spaces) {
    const int32_t shown = n + 1;
    KBasicString text;
    for (int32_t i = 0; i < spaces - (shown >= 10 ? 1 : 0); ++i) text += u" ";
    KBasicString number;
    number.sprintf(u"%d", shown);
    return text + number;
}

void DebugText(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void BadInput(const char16_t* text) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory, u"%s\n", text);
    DebugText(text);
}

void ShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

CItemAreaMain* MainBackpack() {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player ? player.GetItemAreaMain() : nullptr;
}

// Without an item manager no page counts as forbidden.
bool PackForbidden(int32_t page) {
    return CItemManager::Exists() && CItemManager::Instance()->IsPackForbid(page) != 0;
}

bool NonStateBlocked() { return CItemManager::Exists() && CItemManager::Instance()->IsBlockNonStateItem() != 0; }

// Returns 0 once the tip is filled and 1 when there is nothing to show or the tip could not be
// built.
int32_t StorageItemTip(KOrvanTipReferenceData& tip, CItemAreaMain* area, KPlayerFace player, int32_t global,
                       int32_t areaType, int32_t dataSource, bool debugLine) {
    CCompItemData* item = nullptr;
    // The order matters: area and player are tested before use, the index is checked before the
    // lookup, and item is read only after the lookup succeeded. An item ID of 0 marks an empty
    // slot.
    if (!area || !player || global < 0 || global >= area->GetTotalSize() || area->GetItemByIdx(global, item) != 0 ||
        !item || item->GetItemID() == 0)
        return 1;
    SItemTipArgument arg;
    arg.nOwnerType = 0;
    arg.nAreaType = areaType;
    arg.byAreaIndex = uint8_t(global);
    arg.unTargetItemID = item->GetItemID();
    arg.unOwnerID = uint32_t(player.GetObjectID());
    arg.pItem = item;
    arg.nDataSource = dataSource;
    if (tip.GenerateItemTipData(item->Head(), &arg, nullptr) != 0) return 1;
    // Added only after the tip was generated, so the line comes after the item's own text.
    if (debugLine && IsDebugOutputOn()) {
        KBasicString line;
        line.sprintf(u"(ID=%u, Storage Idx=%d)", unsigned(item->GetItemID()), global);
        tip.AddNewLineTipString(line, kDebugGrey, 1, 0);
    }
    return 0;
}

}  // namespace BackpackPages

// Overlap here means that at least one corner of the page lies inside the host. A page at (100,
// 50), 200 wide and 300 high, is tested at (100, 50), (300, 50), (100, 350) and (300, 350). A
// missing or hidden page never overlaps.
bool BackpackPages::PageOverlapsHost(KWindowBase* host, KWindowBase* page) {
    K_GUARD_BEGIN
    if (!host || !page || page->IsHidden()) return false;
    const KPoint at = page->GetWindowPos();
    const KPoint corners[4] = {{at.x, at.y},
                               {at.x + page->m_nWidth, at.y},
                               {at.x, at.y + page->m_nHeight},
                               {at.x + page->m_nWidth, at.y + page->m_nHeight}};
    for (const KPoint& c : corners)
        if (host->MouseCursorInWindow(c.x, c.y)) return true;
    return false;
    K_GUARD_END(u"BackpackPages::PageOverlapsHost")
}

// Returns 0 when the manager, the guide entry or its record is missing, so callers can take 0 as
// no guide text.
uint32_t BackpackPages::IBGuideTextID(int32_t type) {
    K_GUARD_BEGIN
    SIBITEMGUIDEINFO* guide = nullptr;
    if (!CItemFunctionManager::Exists() || CItemFunctionManager::Instance()->GetIBItemGuideInfo(type, guide) != 0 ||
        !guide)
        return 0;
    return uint32_t(guide->nTextID);
    K_GUARD_END(u"BackpackPages::IBGuideTextID")
}
