// The ring bars and the turn-equipment bars (hud/KOrvanEquipBars.h).
#include "hud/KOrvanEquipBars.h"

#include <algorithm>
#include <functional>
#include <type_traits>

#include "base/MarriageHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/KRolePage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "hud/KOrvanTargetRolePageDlg.h"
#include "input/InputManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanRingBarDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTargetRingBarDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTurnEquipBarDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTargetTurnEquipBarDlg, KDialogBase, 0)

void KOrvanRingBarDlg::class_PropertiesSetup() {}
void KOrvanTargetRingBarDlg::class_PropertiesSetup() {}
void KOrvanTurnEquipBarDlg::class_PropertiesSetup() {}
void KOrvanTargetTurnEquipBarDlg::class_PropertiesSetup() {}

namespace {

constexpr int32_t kBarsLogCategory = 13;

// Each bar plays its show sound when it is shown.
void PlayBarShowSound(KDialogBase* bar) {
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(bar);
}

// The text appears only with debug output switched on, so the refusals reported through it are
// silent for ordinary players.
void BarsDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Null covers an id of 0, a missing item manager and an id the manager does not know. Callers
// treat the three alike.
const SITEMATTR* BarsItem(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

KPoint BarsCursor() {
    if (!CInputManager::Exists()) return KPoint{-1, -1};
    const auto& c = CInputManager::Instance()->m_ptCursor;
    return KPoint{int32_t(c.x), int32_t(c.y)};
}

template <class T>
T* BarsChild(KWindowBase* owner, int32_t index) {
    // An index past the children gives null instead of failing, so a layout with fewer windows
    // leaves the matching members null.
    if (index < 0 || index >= owner->m_vecChild.Count()) return nullptr;
    KWindowBase* child = owner->m_vecChild[index];
    if (!child) return nullptr;
    // The kind test is against KItemPicture whatever T is, so T has to be KWindowBase or
    // KItemPicture, the two used here. Another type would be cast without being checked.
    if constexpr (std::is_same_v<T, KWindowBase>) return child;
    else return child->IsKindOf(KRUNTIME_CLASS(KItemPicture)) ? static_cast<T*>(child) : nullptr;
}

// A ring picture follows what the pawn wears at a doll position.
void ShowWorn(KItemPicture* picture, KPlayerBase* pawn, int32_t position) {
    if (!picture) return;
    CCompItemData* worn = nullptr;
    const SITEMATTR* attr = nullptr;
    // 100 is the answer of GetDollEquip for a worn item. The item's data is looked up in the same
    // condition, so an item without data is treated like an empty slot.
    if (pawn && pawn->GetDollEquip(position, worn) == 100 && (attr = BarsItem(worn->GetItemID()))) {
        picture->SetItemPic(attr->strIconName, 1);
        picture->SetItemID(worn->GetItemID());
        picture->ShowWindow(eShow_Show, 0);
        return;
    }
    // The id is set back to 0 along with the picture. AskDragData looks the item up by this id,
    // and a stale one would let an empty slot be dragged.
    picture->SetItemPic(KBasicString(u"NONE"), 0);
    picture->SetItemID(0);
    picture->ShowWindow(eShow_Hide, 0);
}

const KColor kBarTipWhite{255, 255, 255, 255};
const KColor kBarTipGreen{255, 0, 255, 0};
const KColor kTipDebugGrey{255, 130, 130, 140};
constexpr uint32_t kDropHereString = 19094;
constexpr uint32_t kInUseString = 19093;
constexpr uint32_t kEmptyGroupString = 19095;  // 19095-19097 for groups 0-2

CTipManager* BarsTips() { return CTipManager::Exists() ? CTipManager::Instance() : nullptr; }
// False without a tip manager, so the observed bars then answer with their ordinary tip.
bool QueryingSecondTip() {
    CTipManager* tips = BarsTips();
    return tips && tips->IsQueryingTip2();
}

// The picture name a window draws (empty without one).
KBasicString PictureOf(KWindowBase* window) {
    // The name is reached through the window's spell tile and its cut picture, and either may be
    // missing.
    const SCutPicData* cut = window && window->m_pSpellTile ? window->m_pSpellTile->AccessCutPic() : nullptr;
    return cut ? cut->m_strPicName : KBasicString();
}

// A ring bar's tip: the item tip of what the pawn wears at a doll slot, or
// the slot's region name (placement 2, aligned by the picture's half).
// 0, or 1 for none.
int RingTip(KDialogBase* bar, KOrvanTipReferenceData& tip, KPlayerBase* pawn, const SItemTipArgument& base,
            uint8_t position, KItemPicture* picture, int32_t* startMode, int32_t* direction) {
    CCompItemData* worn = nullptr;
    if (pawn && pawn->GetDollEquip(position, worn) == 100 && worn && worn->GetItemID() != 0) {
        // The caller's argument is copied because the item fields differ per call, while the owner
        // and area fields come from the caller unchanged.
        SItemTipArgument arg = base;
        arg.unTargetItemID = worn->GetItemID();
        arg.pItem = worn;
        if (tip.GenerateItemTipData(worn->Head(), &arg, nullptr) != 0) return 1;
        return 0;
    }
    if (!CItemManager::Exists()) return 1;
    tip.AddNewLineTipString(CItemManager::Instance()->GetRegionName(position), kBarTipWhite, 0, 0);
    if (startMode) *startMode = 2;
    // A picture in the right half of the bar gets direction 5, any other gets 2. On a bar 192
    // wide, a picture at x 100 gives 5 and one at x 50 gives 2. Without a picture the answer is 2.
    if (direction) *direction = picture && picture->m_nX > bar->m_nWidth / 2 ? 5 : 2;
    return 0;
}

// A turn group's tip: the state's title and text (300 wide), then "in use"
// in green when it is the current group. 0, 1 for none, -1 when the memo
// cannot be split.
int GroupTip(KOrvanTipReferenceData& tip, KPawnBase* pawn, int32_t group, bool markCurrent, int32_t current) {
    SStateData* state = nullptr;
    if (!pawn || pawn->FindNowTurnStateAttrByItemGroup(uint8_t(group), state) != 0 || !state) return 1;
    KBasicString* parts = nullptr;
    // A successful split is taken to give at least two parts, the title and the text, which are
    // read by index below.
    if (!CStateManager::Exists() || CStateManager::Instance()->ParseTipString(state, parts) != 0 || !parts) return -1;
    tip.AddNewLineTipString(parts[0], kBarTipWhite, 0, 0);
    tip.AddNewLineTipString(parts[1], 300, 300, kBarTipWhite, 1, 0);
    // The comparison tip passes markCurrent as false, so it shows no line about use.
    if (markCurrent && current == group) tip.AddNewLineTipString(kInUseString, kBarTipGreen, 0, 0);
    return 0;
}

// A pawn's collision box in its own (unscaled) units, as
// KActor::SetupCollectionData takes it.
struct SCollisionSize {
    float halfX = 0.0f, halfY = 0.0f, halfHeight = 0.0f;
    KVector3 centre{0.0f, 0.0f, 0.0f};
};

// A scale of 0 gives the value back as it is, which avoids a division by zero.
float Unscaled(float value, float scale) { return scale != 0.0f ? value / scale : value; }

// The bounding box holds scaled sizes, so each axis is divided by its own scale. A half width of
// 30 at scale 1.5 is read as 20. Passing the scaled size back would apply the scale twice.
SCollisionSize ReadCollisionSize(const KPawnBase& pawn) {
    const KVector3& scale = pawn.m_vScaleSize;
    SCollisionSize size;
    size.halfX = Unscaled(pawn.m_OBB.m_vExtent.x, scale.x);
    size.halfY = Unscaled(pawn.m_OBB.m_vExtent.y, scale.y);
    size.halfHeight = Unscaled(pawn.m_OBB.m_vExtent.z, scale.z);
    size.centre = KVector3{Unscaled(pawn.m_OBB.m_vLocalCenter.x, scale.x), Unscaled(pawn.m_OBB.m_vLocalCenter.y, scale.y),
                           Unscaled(pawn.m_OBB.m_vLocalCenter.z, scale.z)};
    return size;
}

void ApplyCollisionSize(KPawnBase& pawn, const SCollisionSize& size) {
    // The order is half Y, half height, half X, and only then the centre as X, Y, Z. Passing the
    // sizes as X, Y, Z would turn the box.
    pawn.SetupCollectionData(size.halfY, size.halfHeight, size.halfX, size.centre.x, size.centre.y, size.centre.z);
}

KOrvanTargetRolePageDlg* ObservedPage() {
    auto* page = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanTargetRolePageDlg>(
                                                KOrvanTargetRolePageDlg::kKind)
                                          : nullptr;
    // A page counts only while it is visible and has a doll, so callers that get one may rely on
    // GetDoll for the observed pawn. A closed page gives null even when the dialog still exists.
    return page && !page->IsHidden() && page->GetDoll() ? page : nullptr;
}

KRolePage* OwnRolePage() {
    KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
    return character ? character->GetRolePage() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- ring bar

uint8_t KOrvanRingBarDlg::DollSlotOf(int32_t ringSlot) {
    K_GUARD_BEGIN
    static constexpr uint8_t kDoll[kRingSlots] = {11, 14, 15, 16};
    return ringSlot >= 0 && ringSlot < kRingSlots ? kDoll[ringSlot] : KPlayerBase::kNoEquipPos;
    K_GUARD_END(u"KOrvanRingBarDlg::DollSlotOf")
}

// Maps the ids used by commands and tips to doll positions. The fourth ring has id 14, not 4. The
// result must agree with DollSlotOf: id 14 and ring slot 3 both mean position 16.
uint8_t KOrvanRingBarDlg::DollSlotOfParameter(int32_t parameter) {
    switch (parameter) {
        case 1: return 11;
        case 2: return 14;
        case 3: return 15;
        case 14: return 16;
        default: return KPlayerBase::kNoEquipPos;
    }
}

int32_t KOrvanRingBarDlg::RingSize() {
    K_GUARD_BEGIN
    const CFunctionOption* options =
        CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    const int32_t size = options ? options->GetValue(FO_FUNCOPTRINGSIZE) : 1;
    // At least one slot and at most kRingSlots are offered: an option of 0 gives 1, and one of 9
    // gives kRingSlots. The upper limit keeps loops over this size inside the slot arrays.
    return std::clamp(size, 1, kRingSlots);
    K_GUARD_END(u"KOrvanRingBarDlg::RingSize")
}

void KOrvanRingBarDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    m_apSlotWindow.fill(nullptr);
    m_apRingPic.fill(nullptr);
    m_pOpenFrame = m_pClosedFrame = nullptr;
    K_GUARD_END(u"KOrvanRingBarDlg::Init")
}

void KOrvanRingBarDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The layout order is fixed: 0 the open frame, 1 the closed frame, 2 to 5 the slot windows, 6
    // to 9 the ring pictures.
    m_pOpenFrame = BarsChild<KWindowBase>(this, 0);
    m_pClosedFrame = BarsChild<KWindowBase>(this, 1);
    for (int32_t i = 0; i < kRingSlots; ++i) {
        m_apSlotWindow[size_t(i)] = BarsChild<KWindowBase>(this, 2 + i);
        m_apRingPic[size_t(i)] = BarsChild<KItemPicture>(this, 6 + i);
    }
    K_GUARD_END(u"KOrvanRingBarDlg::InitWindow")
}

void KOrvanRingBarDlg::SetOpenRingSize(int32_t count) {
    K_GUARD_BEGIN
    m_nOpenRingSize = std::clamp(count, 1, kRingSlots);
    if (!IsHidden()) RefreshUI();
    K_GUARD_END(u"KOrvanRingBarDlg::SetOpenRingSize")
}

void KOrvanRingBarDlg::RefreshUI() {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    // The bar is as wide as the slots the game offers (its background is
    // stretched over it), whatever width the layout gave it.
    m_nWidth = RingSize() * kSlotWidth;
    // Hidden first, because the loop below visits only the open slots. Without this a slot that
    // closed would keep showing its old ring.
    for (KItemPicture* picture : m_apRingPic)
        if (picture) picture->ShowWindow(eShow_Hide, 0);
    for (int32_t s = 0; s < kRingSlots; ++s)
        if (KWindowBase* slot = m_apSlotWindow[size_t(s)]) slot->ShowWindow(s < m_nOpenRingSize ? eShow_Show : eShow_Hide, 0);
    for (int32_t s = 0; s < m_nOpenRingSize; ++s) ShowWorn(m_apRingPic[size_t(s)], player, DollSlotOf(s));
    // The fourth ring is shown apart from the open count. With two open slots and the feature on,
    // pictures 0 and 1 come from the loop, picture 3 from here, and picture 2 stays hidden.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLESWEETHEART)) ShowWorn(m_apRingPic[3], player, 16);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRingBarDlg::RefreshUI")
}

// Slot 3 depends on having a partner while the sweetheart feature is on, and on the open count
// while it is off. The other slots always follow the count.
bool KOrvanRingBarDlg::SlotOpenInCache(int32_t slot) const {
    K_GUARD_BEGIN
    if (slot == 3 && CSysFunctionManager::IsSwitchOn(FO_ENABLESWEETHEART))
        return SMarriageHooks::HasPartner();
    return slot < m_nOpenRingSize;
    K_GUARD_END(u"KOrvanRingBarDlg::SlotOpenInCache")
}

// Decides which frame goes where and leaves the drawing to the callback. With four slots offered,
// two open, the feature on and a partner, slots 0 and 1 get the closed then the open frame, slot 2
// the closed one, and slot 3 the closed then the open one.
void KOrvanRingBarDlg::DrawSlotFrames(const std::function<void(KWindowBase*, int32_t)>& draw) const {
    K_GUARD_BEGIN
    const bool sweetheart = CSysFunctionManager::IsSwitchOn(FO_ENABLESWEETHEART);
    for (int32_t slot = 0; slot < RingSize(); ++slot) {
        // The closed frame comes first in every slot because the open one is laid over it.
        draw(m_pClosedFrame, slot);
        if (slot < m_nOpenRingSize) draw(m_pOpenFrame, slot);
        // The sweetheart ring's slot then gets the frame of the marriage,
        // over whatever the open count drew there.
        if (slot == 3 && sweetheart) draw(SlotOpenInCache(3) ? m_pOpenFrame : m_pClosedFrame, slot);
    }
    K_GUARD_END(u"KOrvanRingBarDlg::DrawSlotFrames")
}

namespace {

// A frame window's picture drawn 48 x 48 at a slot of a cache.
void DrawSlotFrame(KWindowBase* frame, int32_t slot) {
    if (!frame || !frame->m_pSpellTile) return;
    const KColor white{255, 255, 255, 255};
    const float side = float(KOrvanRingBarDlg::kSlotWidth);
    // The x position is the slot number times the slot width, counted from the left edge of the
    // cache and not of the screen.
    frame->m_pSpellTile->DrawSpellTile(side * float(slot), 0.0f, side, side, 1.0f, 1.0f, 0, white, 1, -1, 1);
}

// A ring bar's cached drawing: while its cache is stale, the background
// over the window in the window's alpha, the slot frames and the children;
// each frame the cache in white, the children over it.
template <class Frames>
void RenderRingBar(KDialogBase* bar, const KPoint& origin, int32_t mode, Frames drawFrames) {
    if (bar->IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    // A bar inside a parent, or one without a renderer, is drawn directly with no cache. The base
    // class is named in the call because a virtual call would come back to the bar's own
    // RenderWindow and so to this function without end.
    if (bar->m_pParent || !renderer) {
        bar->KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint at{origin.x + bar->m_nX, origin.y + bar->m_nY};
    if (!bar->m_bCacheValid) {
        // What is drawn between StartCache and EndCache goes into the cache: the background, the
        // frames over it, then the children. The slot frames would be covered if the background
        // came later.
        bar->StartCache();
        // The window's alpha is put into the cached background here, so the finished cache is
        // drawn in plain white below and the alpha is not applied twice.
        const KColor background{bar->GetAlphaLevel(0), 255, 255, 255};
        bar->DrawOwnBackground(background);
        drawFrames();
        bar->KWindowBase::RenderWindow(KPoint{origin.x - bar->m_nX, origin.y - bar->m_nY}, 1);
        bar->EndCache();
    }
    // Tested again because the block above may have ended without a valid texture. In that case
    // this frame draws nothing, and the next one tries again while the cache is still stale.
    if (bar->m_bCacheValid && bar->m_pCacheTexture) {
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(bar->m_pCacheTexture), 0.0f, 0.0f, float(at.x), float(at.y),
                           float(bar->m_nWidth), float(bar->m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0,
                           kTileBlendPremultiplied);
        // The children are drawn over the cache in each frame.
        bar->RenderChilds(at, mode);
    }
}

}  // namespace

void KOrvanRingBarDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    // The closed frame in every slot, the open one over the open slots, and
    // with the sweetheart ring slot 3's frame by the marriage.
    RenderRingBar(this, origin, mode, [this] { DrawSlotFrames(&DrawSlotFrame); });
    K_GUARD_END(u"KOrvanRingBarDlg::RenderWindow")
}

// Index 0 is the hint for dropping a ring, and 1, 2, 3 and 14 are the four rings. Other ids give
// no tip and answer 1. The main player's own ring is shown, with its doll position as the area
// index.
int KOrvanRingBarDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                   int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)hovered;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (index == 0) {
        m_TipData.AddNewLineTipString(kDropHereString, kBarTipWhite, 0, 0);
    } else {
        const uint8_t position = DollSlotOfParameter(index);
        if (position == KPlayerBase::kNoEquipPos) return 1;
        // Turns the doll position back into a ring slot to find its picture. Index 14 gives
        // position 16 and so slot 3. The loop always ends on a match, as both maps hold the same
        // four positions, which keeps the picture index below in range.
        int32_t slot = 0;
        while (slot < kRingSlots && DollSlotOf(slot) != position) ++slot;
        KPlayerBase* player = KPlayerBase::s_pMainPlayer;
        SItemTipArgument arg;
        arg.nOwnerType = 0;
        arg.nAreaType = 1;
        arg.byAreaIndex = position;
        arg.unOwnerID = player ? uint32_t(player->m_qwObjectId) : 0;
        arg.nDataSource = 0;
        if (RingTip(this, m_TipData, player, arg, position, m_apRingPic[size_t(slot)], startMode, direction) != 0)
            return 1;
        CCompItemData* worn = nullptr;
        const uint32_t id = player && player->GetDollEquip(position, worn) == 100 && worn ? worn->GetItemID() : 0;
        // The debug line names the worn ring; an empty slot's tip is its
        // region's name alone.
        if (id != 0) KRolePage::AddWornDebugLine(m_TipData, id, position);
    }
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanRingBarDlg::QueryTipData")
}

int KOrvanRingBarDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        PlayBarShowSound(this);
        // Changes made while the bar was hidden have not reached the pictures, so they are read
        // anew at each show.
        RefreshUI();
    }
    return result;
    K_GUARD_END(u"KOrvanRingBarDlg::OnShowWindow")
}

// Gives the open slot under the cursor, -1 when there is none, and kNoRingPicture when an open
// slot lacks its picture. OnDrop needs the last two apart: -1 still puts the ring on, the other
// ends the drop.
int32_t KOrvanRingBarDlg::OpenSlotAt(const KPoint& cursor) const {
    K_GUARD_BEGIN
    for (int32_t s = 0; s < m_nOpenRingSize; ++s) {
        KItemPicture* picture = m_apRingPic[size_t(s)];
        if (!picture) {
            BarsDebug(u"KOrvanRingBarDlg::OnDrop() icon null");
            return kNoRingPicture;
        }
        if (picture->MouseCursorInWindow(cursor.x, cursor.y)) return s;
    }
    return -1;
    K_GUARD_END(u"KOrvanRingBarDlg::OpenSlotAt")
}

int KOrvanRingBarDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    if (event != 3 || sub != 7) return KDialogBase::OnCommand(command, param);
    // With any input state other than 0 the click is used up without taking the ring off.
    if (CInputManager::Exists() && CInputManager::Instance()->m_byInputState != 0) return 1;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const uint8_t position = DollSlotOfParameter(int32_t(param));
    CCompItemData* worn = nullptr;
    // The ring is taken off only when the doll really wears something there. An unknown parameter
    // gives kNoEquipPos, which is looked up the same way.
    if (player && player->GetDollEquip(position, worn) == 100)
        player->SetUnuseEquipPackage(position);
    else
        BarsDebug(u"DEBUG.KOrvanRingBarDlg::OnCommand()");
    return 1;
    K_GUARD_END(u"KOrvanRingBarDlg::OnCommand")
}

// Element is the ring slot plus one, so the fourth ring is 4 here and not 14 as in the tips.
// Returns 1 with the data filled in, or 0 when there is nothing to drag.
int KOrvanRingBarDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data || element < 1 || element > kRingSlots) {
        BarsDebug(u"KOrvanRingBarDlg::AskDragData() SKIP 0");
        return 0;
    }
    KItemPicture* picture = m_apRingPic[size_t(element - 1)];
    if (!picture || picture->IsHidden()) {
        BarsDebug(u"KOrvanRingBarDlg::AskDragData() m_pPicSwitchBtn");
        return 0;
    }
    const SITEMATTR* attr = BarsItem(picture->m_dwItemId);
    if (!attr) {
        BarsDebug(u"KOrvanRingBarDlg::AskDragData() pItemAttr");
        return 0;
    }
    // Kind 2 marks a ring from this bar. OnDrop takes only kind 1, so a ring dropped back on its
    // own bar is not put on again.
    data->m_wSourceKind = 2;
    data->m_pSourceWindow = this;
    data->m_strPicName = attr->strIconName;
    data->m_dwItemId = picture->m_dwItemId;
    // The ring slot travels with the drag, and OnDropped turns it back into a doll position.
    data->m_wSlotIndex = uint16_t(element - 1);
    return 1;
    K_GUARD_END(u"KOrvanRingBarDlg::AskDragData")
}

void KOrvanRingBarDlg::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    K_GUARD_BEGIN
    // A drag that lost the mouse (the bar hidden, another window took it)
    // was never let go: the ring stays on.
    if (!data || cancelled || result) return;
    // Letting go over the bar itself keeps the ring on. Only a drop outside, which no target took
    // (result 0), takes it off.
    if (MouseCursorInWindow(point.x, point.y)) return;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const uint8_t position = DollSlotOf(data->m_wSlotIndex);
    CCompItemData* worn = nullptr;
    // The doll is asked again, as the ring may have gone while it was being dragged.
    if (player && player->GetDollEquip(position, worn) == 100) player->SetUnuseEquipPackage(position);
    K_GUARD_END(u"KOrvanRingBarDlg::OnDropped")
}

// Puts on a ring dragged from the backpack. Returns 0 for a drag of another kind, a missing player
// and an empty or invalid backpack index, and 1 once the drop has been dealt with, even if nothing
// was put on.
int KOrvanRingBarDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data || data->m_wSourceKind != 1 || data->m_wDragType != 0) return 0;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return 0;
    // Only the low byte is the backpack index; the upper bits of the slot value are left out
    // before it is checked and used.
    const int32_t index = data->m_wSlotIndex & 0xFF;
    CItemAreaMain* area = player->GetItemAreaMain();
    // A slot past the backpack is refused with a line; it is outside input.
    if (!area || index >= area->GetTotalSize()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kBarsLogCategory,
                                            u"KOrvanRingBarDlg::OnDrop() backpack index %d past the backpack: refused\n",
                                            index);
        return 0;
    }
    SPLAYERITEM head;
    if (area->GetItemByIdx_ITEM(index, head) != 0 || head.GetItemID() == 0) {
        CLogManager::Instance()->LogMessage(
            LOG_ERROR, kBarsLogCategory, u"KOrvanRingBarDlg::OnDrop !!! Cannot use NON-Exist Item/Equip!!! byBpIndex=%d\n",
            index);
        return 0;
    }
    const SITEMATTR* attr = BarsItem(head.GetItemID());
    // An item whose class is above 116, or one without data, is ignored, but the drop still counts
    // as handled.
    if (!attr || attr->wClassify > 116) return 1;
    const int32_t slot = OpenSlotAt(BarsCursor());
    // A slot without its picture ends the drop: the ring is not put on
    // anywhere (not even where the server would place it).
    if (slot == kNoRingPicture) return 1;
    // A drop on the bar but on no ring passes kNoEquipPos instead of a position, while a drop on
    // slot 1 passes position 14.
    player->SetUseEquipPackage(index, slot < 0 ? KPlayerBase::kNoEquipPos : DollSlotOf(slot));
    // The tip is placed again at the slot's picture (it shows the ring put
    // on once the answer comes).
    KItemPicture* picture = slot < 0 ? nullptr : m_apRingPic[size_t(slot)];
    if (picture && BarsTips()) {
        // The tip ids by ring slot. They must match DollSlotOfParameter, since the tip shown again
        // asks QueryTipData with one of them.
        static constexpr int32_t kTipId[kRingSlots] = {1, 2, 3, 14};
        const KPoint at = picture->GetWindowPos();
        BarsTips()->SetReshowTip(at.x, at.y, picture, kTipId[slot], picture->m_nWidth, picture->m_nHeight);
    }
    return 1;
    K_GUARD_END(u"KOrvanRingBarDlg::OnDrop")
}

// ---------------------------------------------------------------- observed ring bar

void KOrvanTargetRingBarDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    m_apRingPic.fill(nullptr);
    m_pSlotFrame = m_pFurtherFrame = nullptr;
    K_GUARD_END(u"KOrvanTargetRingBarDlg::Init")
}

void KOrvanTargetRingBarDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // This layout has no slot windows: two frames at 0 and 1, then the ring pictures at 2 to 5.
    m_pSlotFrame = BarsChild<KWindowBase>(this, 0);
    m_pFurtherFrame = BarsChild<KWindowBase>(this, 1);
    for (int32_t i = 0; i < KOrvanRingBarDlg::kRingSlots; ++i) m_apRingPic[size_t(i)] = BarsChild<KItemPicture>(this, 2 + i);
    K_GUARD_END(u"KOrvanTargetRingBarDlg::InitWindow")
}

int KOrvanTargetRingBarDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        PlayBarShowSound(this);
        // Switches on the second tip for this kind of window. QueryTipData answers that second
        // query with the main player's ring for comparison.
        if (CTipManager* tips = BarsTips()) tips->SetTip2Enable(1, kKind);
        RefreshUI();
    }
    return result;
    K_GUARD_END(u"KOrvanTargetRingBarDlg::OnShowWindow")
}

void KOrvanTargetRingBarDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    RenderRingBar(this, origin, mode, [this] {
        // One frame for each slot the game offers. The number of slots the observed player has
        // opened is not used.
        for (int32_t slot = 0; slot < KOrvanRingBarDlg::RingSize(); ++slot) DrawSlotFrame(m_pSlotFrame, slot);
    });
    K_GUARD_END(u"KOrvanTargetRingBarDlg::RenderWindow")
}

int KOrvanTargetRingBarDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                         int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)hovered;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (index == 0) {
        m_TipData.AddNewLineTipString(kDropHereString, kBarTipWhite, 0, 0);
        if (data) *data = &m_TipData;
        return 0;
    }
    // The rings are numbered 1 to 4 here, without the gap of the own bar: the fourth is 4, not 14.
    if (index < 1 || index > KOrvanRingBarDlg::kRingSlots) return 1;
    const uint8_t position = KOrvanRingBarDlg::DollSlotOf(index - 1);
    KOrvanTargetRolePageDlg* page = ObservedPage();
    KPlayerBase* observed = page ? page->GetDoll() : nullptr;
    CCompItemData* worn = nullptr;
    // All parts are needed: a visible observed page, a worn item at the position and an item id
    // other than 0. Only then is there something to compare.
    const bool wearing = observed && observed->GetDollEquip(position, worn) == 100 && worn && worn->GetItemID() != 0;
    SItemTipArgument arg;
    arg.nDataSource = 0;
    KPlayerBase* pawn = observed;
    if (QueryingSecondTip() && wearing) {
        // The comparison: the main player's own ring in that slot. An empty
        // observed slot answers its region's name to both queries.
        KPlayerBase* main = KPlayerBase::s_pMainPlayer;
        CCompItemData* own = nullptr;
        // Without a ring of one's own in that slot there is no second tip; the answer is 1 and not
        // the region's name.
        if (!main || main->GetDollEquip(position, own) != 100 || !own || own->GetItemID() == 0) return 1;
        arg.nOwnerType = 1;
        arg.nAreaType = 1;
        arg.byAreaIndex = position;
        arg.unOwnerID = uint32_t(main->m_qwObjectId);
        // The pawn changes together with the owner fields, so the tip's item and its owner belong
        // to the same player.
        pawn = main;
    } else {
        // The observed item is described by area type 6 and index 255 with the observed player's
        // id, and not by a place on the main player's doll.
        arg.nOwnerType = 0;
        arg.nAreaType = 6;
        arg.byAreaIndex = 255;
        arg.unOwnerID = page ? uint32_t(page->GetObservedID()) : 0;
    }
    if (RingTip(this, m_TipData, pawn, arg, position, m_apRingPic[size_t(index - 1)], startMode, direction) != 0)
        return 1;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanTargetRingBarDlg::QueryTipData")
}

void KOrvanTargetRingBarDlg::RefreshUI() {
    K_GUARD_BEGIN
    KOrvanTargetRolePageDlg* page = ObservedPage();
    // Without an observed page the pictures stay as they were.
    if (!page) return;
    // All four rings are looked up, with no open count and no test of the sweetheart feature,
    // unlike the own bar.
    for (int32_t s = 0; s < KOrvanRingBarDlg::kRingSlots; ++s)
        ShowWorn(m_apRingPic[size_t(s)], page->GetDoll(), KOrvanRingBarDlg::DollSlotOf(s));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTargetRingBarDlg::RefreshUI")
}

// ---------------------------------------------------------------- turn-equipment bar

namespace {

template <class Bar>
void BindTurnBar(Bar* bar) {
    // The first three children are the pictures for empty groups. Where the group buttons start
    // depends on the child count: seven children give the no-transformation button at 3 and the
    // groups at 4 to 6. BarsChild gives null past the end, so users of the buttons test for null.
    for (int32_t i = 0; i < KOrvanTurnEquipBarDlg::kGroups; ++i) bar->m_apEmptyPic[size_t(i)] = BarsChild<KWindowBase>(bar, i);
    // With four children or more, child 3 is the no-transformation button
    // and the groups follow it.
    const bool withNone = bar->m_vecChild.Count() >= 4;
    bar->m_pNoTurnButton = withNone ? BarsChild<KItemPicture>(bar, 3) : nullptr;
    for (int32_t g = 0; g < KOrvanTurnEquipBarDlg::kGroups; ++g)
        bar->m_apGroupButton[size_t(g)] = BarsChild<KItemPicture>(bar, (withNone ? 4 : 3) + g);
}

// Drops every button and empty-group picture the layout bound.
template <class Bar>
void ClearTurnBar(Bar* bar) {
    // A template, as are the two beside it, because both turn bars have members of these names and
    // the same code serves each of them.
    bar->m_pNoTurnButton = nullptr;
    bar->m_apGroupButton.fill(nullptr);
    bar->m_apEmptyPic.fill(nullptr);
}

// The group buttons show the pawn's owned groups.
template <class Bar>
void FillTurnButtons(Bar* bar, KPawnBase* pawn) {
    // All buttons are hidden first and only owned groups are shown again, so a group that was lost
    // disappears. Without a pawn the loop below does not run and all stay hidden.
    for (KItemPicture* button : bar->m_apGroupButton)
        if (button) button->ShowWindow(eShow_Hide, 0);
    for (int32_t g = 0; pawn && g < KOrvanTurnEquipBarDlg::kGroups; ++g) {
        SStateData* state = nullptr;
        KItemPicture* button = bar->m_apGroupButton[size_t(g)];
        // A group without a state, or a button the layout lacks, is passed over and does not stop
        // the others.
        if (!button || pawn->FindNowTurnStateAttrByItemGroup(uint8_t(g), state) != 0 || !state) continue;
        button->SetItemPic(state->strIconName, 1);
        button->ShowWindow(eShow_Show, 0);
    }
    bar->OnDirtyNotify();
}

}  // namespace

void KOrvanTurnEquipBarDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    ClearTurnBar(this);
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::Init")
}

void KOrvanTurnEquipBarDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    BindTurnBar(this);
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::InitWindow")
}

// Finds the group from 0 to 2 a pawn is transformed into, or -1 for none. A state assigned by
// choice is looked at first; only without one do the active turn-equipment states decide, and then
// the last in the list counts.
int32_t KOrvanTurnEquipBarDlg::DetectGroupOf(KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (!pawn) return -1;
    if (pawn->m_pAssignTurnState) {
        for (int32_t g = 0; g < kGroups; ++g) {
            SStateData* state = nullptr;
            // The state pointers are compared, so the assigned state must be the same object the
            // group lookup returns.
            if (pawn->FindNowTurnStateAttrByItemGroup(uint8_t(g), state) == 0 && state == pawn->m_pAssignTurnState) return g;
        }
        // An assigned state that belongs to no group ends the search, and the active states are
        // not used in its place.
        return -1;
    }
    KVector<SStateData*> states;
    pawn->FilterTurnEquipState(states);
    if (states.IsEmpty()) return -1;
    // GetTurnEquipGroupByState counts from 1, so an answer of 2 means group 1. An answer of 0
    // becomes -1 and is caught by the range check below.
    const int32_t group = pawn->GetTurnEquipGroupByState(states[states.Count() - 1]) - 1;
    if (group < 0 || group >= kGroups) {
        BarsDebug(states.Count() == 1 ? u"(DEBUG)KOrvanTurnEquipBarDlg::DetectNowTurnGroupIndex() GetTurnData ERROR"
                                      : u"(DEBUG)KOrvanTurnEquipBarDlg::DetectNowTurnGroupIndex() GetTurnData 2 ERROR");
        return -1;
    }
    return group;
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::DetectGroupOf")
}

int32_t KOrvanTurnEquipBarDlg::DetectNowTurnGroupIndex() { K_GUARD_BEGIN return DetectGroupOf(KPlayerBase::s_pMainPlayer);  K_GUARD_END(u"KOrvanTurnEquipBarDlg::DetectNowTurnGroupIndex") }

// Raises every button before pressing one, so no more than one stays down. Group -1 presses the
// no-transformation button and 0 to 2 press a group's button.
void KOrvanTurnEquipBarDlg::RefreshButtonSelect(int32_t group) {
    K_GUARD_BEGIN
    if (m_pNoTurnButton) m_pNoTurnButton->SetMouseDownState(0);
    for (KItemPicture* button : m_apGroupButton)
        if (button) button->SetMouseDownState(0);
    m_nMarkedGroup = group;
    if (group == -1 && m_pNoTurnButton) m_pNoTurnButton->SetMouseDownState(1);
    if (group >= 0 && group < kGroups && m_apGroupButton[size_t(group)])
        m_apGroupButton[size_t(group)]->SetMouseDownState(1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::RefreshButtonSelect")
}

void KOrvanTurnEquipBarDlg::UpdateButtonIcon() { K_GUARD_BEGIN FillTurnButtons(this, KPlayerBase::s_pMainPlayer);  K_GUARD_END(u"KOrvanTurnEquipBarDlg::UpdateButtonIcon") }

int KOrvanTurnEquipBarDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        PlayBarShowSound(this);
        UpdateButtonIcon();
    }
    return result;
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::OnShowWindow")
}

// Selection 0 means no transformation and 1 to 3 mean groups 0 to 2. The model is changed locally
// at once, then the same selection is sent to the server, and the bar closes itself.
void KOrvanTurnEquipBarDlg::OnSwitchTurnEquip4Show(int32_t selection) {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    KRolePage* page = OwnRolePage();
    if (page) page->UpdateTurnEquipBarBtn();
    // The range is checked before the selection is reduced by one and cast to a byte, where a
    // negative value would turn into a large group number.
    if (selection < 0 || selection > 3) {
        BarsDebug(u"(DEBUG)KOrvanTurnEquipBarDlg::OnSwitchTurnEquip4Show() nSelectIconIndex ERROR");
        return;
    }
    if (player) {
        if (selection == 0) {
            player->AssignTurnModel(nullptr);
        } else {
            // A riding player keeps its collision size across the local
            // change (a turn model brings its own box).
            const bool riding = player->IsRiding() != 0;
            // The size has to be read before AssignTurnModel, which may replace the box, and it is
            // put back only after that call.
            const SCollisionSize size = riding ? ReadCollisionSize(*player) : SCollisionSize{};
            SStateData* state = nullptr;
            // If the group has no state any more, the local model stays as it is, but the request
            // below is still sent.
            if (player->FindNowTurnStateAttrByItemGroup(uint8_t(selection - 1), state) == 0 && state)
                player->AssignTurnModel(state);
            if (riding) ApplyCollisionSize(*player, size);
        }
        player->C2SAssignTurnModelReq(uint8_t(selection));
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    // The button update is requested after the bar was told to hide; the direct update at the top
    // ran before the model changed.
    if (page) page->RequestTurnEquipBarBtnUpdate();
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::OnSwitchTurnEquip4Show")
}

void KOrvanTurnEquipBarDlg::RefreshButtonSelect_OnCommand(int32_t selection) {
    K_GUARD_BEGIN
    RefreshButtonSelect(selection - 1);
    OnSwitchTurnEquip4Show(selection);
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::RefreshButtonSelect_OnCommand")
}

int KOrvanTurnEquipBarDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == 1 && (command >> 16) == 7) {
        RefreshButtonSelect_OnCommand(int32_t(param));
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::OnCommand")
}

// Without a transformation the picture comes from the no-transformation button, otherwise from the
// group's state. If the state cannot be found, out keeps what the caller had in it.
void KOrvanTurnEquipBarDlg::GetSelectButtonIcon(KBasicString& out) {
    K_GUARD_BEGIN
    const int32_t group = DetectNowTurnGroupIndex();
    if (group == -1) {
        out = PictureOf(m_pNoTurnButton);
        return;
    }
    SStateData* state = nullptr;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (group >= 0 && group < kGroups && player && player->FindNowTurnStateAttrByItemGroup(uint8_t(group), state) == 0 &&
        state)
        out = state->strIconName;
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::GetSelectButtonIcon")
}

// Finds the backpack item that stands for a group, by way of the states its skill gives. Returns
// the index of the first match, or -1 when the player lacks the group or no item matches.
int32_t KOrvanTurnEquipBarDlg::DetectNowTurnItemIndex(int32_t group) {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    SStateData* state = nullptr;
    // The player's turn-equipment state must be active: it holds turn
    // states of the equipment kind (docs/equipment.md).
    if (!player || player->GetNowTurnStateAttrSize() <= 0 || group < 0 || group >= kGroups ||
        player->FindNowTurnStateAttrByItemGroup(uint8_t(group), state) != 0 || !state)
        return -1;
    CItemAreaMain* area = player->GetItemAreaMain();
    if (!area || !CItemManager::Exists() || !CSkillManager::Exists()) return -1;
    for (int32_t index = 0; index < area->GetTotalSize(); ++index) {
        SPLAYERITEM head;
        if (area->GetItemByIdx_ITEM(index, head) != 0 || head.GetItemID() == 0) continue;
        const SITEMATTR* attr = BarsItem(head.GetItemID());
        if (!attr) return -1;
        // Only classes 209 and 210 with function 1 are considered. Their arguments 0 and 1 are
        // then read as a skill's id and level key for the lookup below, which would mean something
        // else for other items.
        if ((attr->wClassify != 209 && attr->wClassify != 210) || attr->byFunction != 1) continue;
        const SSkillAttr* skill = CSkillManager::Instance()->GetSkillData(uint16_t(attr->GetArgument(0)),
                                                                        uint8_t(attr->GetArgument(1)));
        // The skill must give exactly two states, and the second is the one compared. A skill
        // giving the states 50 and 60 matches a group whose state id is 60, but not one whose id
        // is 50.
        if (skill && skill->vecGiveState.Count() == 2 && skill->vecGiveState[1] == state->wStateID) return index;
    }
    return -1;
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::DetectNowTurnItemIndex")
}

// Elements 1 to 3 stand for groups 0 to 2. A hidden button means a group the player lacks, so it
// cannot be dragged; the state is looked up again because it also supplies the drag picture.
int KOrvanTurnEquipBarDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data || element < 1 || element > kGroups) {
        BarsDebug(u"KOrvanBackpackMainDlg::AskDragData() SKIP 0");
        return 0;
    }
    KItemPicture* button = m_apGroupButton[size_t(element - 1)];
    if (!button || button->IsHidden()) {
        BarsDebug(u"KOrvanBackpackMainDlg::AskDragData() m_pPicSwitchBtn");
        return 0;
    }
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    SStateData* state = nullptr;
    if (!player || player->FindNowTurnStateAttrByItemGroup(uint8_t(element - 1), state) != 0) {
        BarsDebug(u"KOrvanBackpackMainDlg::AskDragData() FindNowTurnStateAttrByItemGroup");
        return 0;
    }
    if (!state) {
        BarsDebug(u"KOrvanBackpackMainDlg::AskDragData() pStateAttr");
        return 0;
    }
    data->m_wSourceKind = kGroupDragSource;
    data->m_pSourceWindow = this;
    data->m_strPicName = state->strIconName;
    // A fixed 1 and not the id of an item. The group itself travels in m_wSlotIndex, from which
    // OnDropped finds the backpack item.
    data->m_dwItemId = 1;
    data->m_wSlotIndex = uint16_t(element - 1);
    return 1;
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::AskDragData")
}

void KOrvanTurnEquipBarDlg::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    K_GUARD_BEGIN
    // A drag that lost the mouse was never let go: no item is used.
    if (!data || cancelled || result || MouseCursorInWindow(point.x, point.y)) return;
    // The backpack is searched at the moment of the drop, so the index is right even if items
    // moved during the drag.
    const int32_t index = DetectNowTurnItemIndex(int32_t(data->m_wSlotIndex));
    if (index < 0) {
        BarsDebug(u"KOrvanTurnEquipBarDlg::OnDrop() DetectNowTurnItemIndex NotFound");
        return;
    }
    if (KPlayerBase* player = KPlayerBase::s_pMainPlayer) player->SetUseItemPackage(index);
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::OnDropped")
}

// Uses a turn item dragged from the backpack. Every path returns 1, including the refusals, unlike
// the ring bar, which answers 0 for some of them.
int KOrvanTurnEquipBarDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data || data->m_wSourceKind != 1 || data->m_wDragType != 0) return 1;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    CItemAreaMain* area = player ? player->GetItemAreaMain() : nullptr;
    // Only the low byte is taken as the backpack index, and it is then checked against the size of
    // the area.
    const int32_t index = data->m_wSlotIndex & 0xFF;
    if (!area || index >= area->GetTotalSize()) {
        BarsDebug(u"KOrvanTurnEquipBarDlg::OnDrop() byBpIndex");
        return 1;
    }
    CCompItemData* item = nullptr;
    if (area->GetItemByIdx(index, item) != 0 || !item || item->GetItemID() == 0) {
        BarsDebug(u"KOrvanTurnEquipBarDlg::OnDrop() NotFound");
        return 1;
    }
    const SITEMATTR* attr = BarsItem(item->GetItemID());
    if (!attr || (attr->wClassify != 209 && attr->wClassify != 210)) return 1;
    // An item whose use-lock flag is set is not used, and the reason shows only as debug text.
    if (CItemManager::GetPlayerItem_DynamicFlag(item, kUseLockFlag)) {
        BarsDebug(u"KOrvanTurnEquipBarDlg::OnDrop() Lock4UseItem SKIP");
        return 1;
    }
    player->SetUseItemPackage(index);
    return 1;
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::OnDrop")
}

namespace {

// The turn bars' tips (the tip data cleared first): 0 string 19094 (and
// 19093 in green while untransformed), 1-3 a group's state, 4-6 strings
// 19095-19097. 0, or 1 for none (-1 a state memo that does not split).
int TurnBarTip(KOrvanTipReferenceData& tip, int32_t index, KPawnBase* pawn, int32_t current, bool own) {
    // Ids outside 0 to 6 have no tip. This check also keeps the reductions by 1 and by 4 below
    // inside the groups 0 to 2.
    if (index < 0 || index > 6) return 1;
    if (index == 0) {
        tip.AddNewLineTipString(kDropHereString, kBarTipWhite, 0, 0);
        // A current group of -1 means no transformation, which is why the drop hint carries the
        // line about use only then.
        if (current == -1) tip.AddNewLineTipString(kInUseString, kBarTipGreen, 0, 0);
        return 0;
    }
    if (index <= 3) {
        const int answer = GroupTip(tip, pawn, index - 1, true, current);
        if (answer != 0) return answer;
        if (own && IsDebugOutputOn()) {
            SStateData* state = nullptr;
            // The pawn is not null here, since GroupTip answers 0 only for a pawn that has the
            // group.
            pawn->FindNowTurnStateAttrByItemGroup(uint8_t(index - 1), state);
            KBasicString line;
            line.sprintf(u"(Debug)TurnEquipState [%d/%d] StateID=%d", index - 1, 3, state ? int32_t(state->wStateID) : 0);
            tip.AddNewLineTipString(line, kTipDebugGrey, 0, 0);
            line.sprintf(u"(Debug)GlobalIndex=%d", index);
            tip.AddNewLineTipString(line, kTipDebugGrey, 0, 0);
        }
        return 0;
    }
    // Ids 4 to 6 are the empty groups 0 to 2, each with its own string: id 5 gives 19095 + 1 =
    // 19096.
    tip.AddNewLineTipString(uint32_t(kEmptyGroupString + (index - 4)), kBarTipWhite, 0, 0);
    if (own && IsDebugOutputOn()) {
        KBasicString line;
        line.sprintf(u"(Debug)TurnEquipState Empty [%d/%d]", index - 4, 3);
        tip.AddNewLineTipString(line, kTipDebugGrey, 0, 0);
        line.sprintf(u"(Debug)GlobalIndex=%d", index);
        tip.AddNewLineTipString(line, kTipDebugGrey, 0, 0);
    }
    return 0;
}

}  // namespace

int KOrvanTurnEquipBarDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                        int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)hovered;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    const int answer = TurnBarTip(m_TipData, index, KPlayerBase::s_pMainPlayer, DetectNowTurnGroupIndex(), true);
    // An answer of -1, for a state text that could not be split, is passed on like 1, and data is
    // left untouched in both cases.
    if (answer != 0) return answer;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::QueryTipData")
}

// ---------------------------------------------------------------- observed turn-equipment bar

void KOrvanTargetTurnEquipBarDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    ClearTurnBar(this);
    K_GUARD_END(u"KOrvanTargetTurnEquipBarDlg::Init")
}

void KOrvanTargetTurnEquipBarDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    BindTurnBar(this);
    K_GUARD_END(u"KOrvanTargetTurnEquipBarDlg::InitWindow")
}

int32_t KOrvanTargetTurnEquipBarDlg::DetectNowTurnGroupIndex() {
    K_GUARD_BEGIN
    KOrvanTargetRolePageDlg* page = ObservedPage();
    // Without the observed page there is no group (not group 1).
    if (!page) return -1;
    KPlayerBase* doll = page->GetDoll();
    // Reads the doll's current turn data directly, not through DetectGroupOf as the own bar does.
    // A group of 3 or more is answered with -1, as there is no button for it.
    return doll && doll->m_pNowTurnAttr && doll->m_pNowTurnAttr->byItemGroup < 3 ? doll->m_pNowTurnAttr->byItemGroup
                                                                                    : -1;
    K_GUARD_END(u"KOrvanTargetTurnEquipBarDlg::DetectNowTurnGroupIndex")
}

void KOrvanTargetTurnEquipBarDlg::UpdateButtonIcon() {
    K_GUARD_BEGIN
    KOrvanTargetRolePageDlg* page = ObservedPage();
    // Without an observed page null is passed on purpose: FillTurnButtons then hides all groups,
    // so none of an earlier player's icons remain.
    FillTurnButtons(this, page ? page->GetDoll() : nullptr);
    K_GUARD_END(u"KOrvanTargetTurnEquipBarDlg::UpdateButtonIcon")
}

int KOrvanTargetTurnEquipBarDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        PlayBarShowSound(this);
        // Lets the tip manager ask this bar a second time, which QueryTipData answers with the
        // main player's own group.
        if (CTipManager* tips = BarsTips()) tips->SetTip2Enable(1, kKind);
        UpdateButtonIcon();
    }
    return result;
    K_GUARD_END(u"KOrvanTargetTurnEquipBarDlg::OnShowWindow")
}

void KOrvanTargetTurnEquipBarDlg::GetSelectButtonIcon(KBasicString& out) {
    K_GUARD_BEGIN
    const int32_t group = DetectNowTurnGroupIndex();
    if (group == -1) {
        out = PictureOf(m_pNoTurnButton);
        return;
    }
    KOrvanTargetRolePageDlg* page = ObservedPage();
    SStateData* state = nullptr;
    // The page is fetched again after the group was found, so it is tested again here. When the
    // state is missing, out is left as it was.
    if (page && page->GetDoll() && page->GetDoll()->FindNowTurnStateAttrByItemGroup(uint8_t(group), state) == 0 && state)
        out = state->strIconName;
    K_GUARD_END(u"KOrvanTargetTurnEquipBarDlg::GetSelectButtonIcon")
}

int KOrvanTargetTurnEquipBarDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                              int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)hovered;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    // Starts as no tip, so a second query for the drop hint or an empty group, ids 0 and 4 to 6,
    // shows nothing beside the first tip.
    int answer = 1;
    if (QueryingSecondTip()) {
        // The comparison: ids 1-3 show the main player's own group.
        if (index >= 1 && index <= 3) answer = GroupTip(m_TipData, KPlayerBase::s_pMainPlayer, index - 1, false, -2);
    } else {
        KOrvanTargetRolePageDlg* page = ObservedPage();
        // Without a page the pawn is null and the group -1: ids 1 to 3 then give no tip, while the
        // plain strings of the other ids still appear. The last argument keeps the debug lines off
        // for an observed player.
        answer = TurnBarTip(m_TipData, index, page ? page->GetDoll() : nullptr, DetectNowTurnGroupIndex(), false);
    }
    if (answer != 0) return answer;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanTargetTurnEquipBarDlg::QueryTipData")
}
