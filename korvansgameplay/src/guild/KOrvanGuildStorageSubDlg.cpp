// The guild storage floor windows: icons, the rent line and count, drag
// and drop, the sort and discard behind their hidden buttons, pulling a
// floor out of the storage window and putting it back, tips and drawing.
#include "guild/KOrvanGuildStorageSubDlg.h"

#include <tinyxml.h>

#include <algorithm>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "input/InputManager.h"
#include "items/BackpackPageSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanGuildStorageMainDlg.h"
#include "items/KStorageSwitchButton2.h"
#include "items/RentManager.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/EffectUIManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildStorageSubDlgBase, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildStorageSubDlg1, KOrvanGuildStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildStorageSubDlg2, KOrvanGuildStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildStorageSubDlg3, KOrvanGuildStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildStorageSubDlg4, KOrvanGuildStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KGuildStorageSwitchButton2, KTabButton, 0)

void KOrvanGuildStorageSubDlgBase::class_PropertiesSetup() {}
void KOrvanGuildStorageSubDlg1::class_PropertiesSetup() {}
void KOrvanGuildStorageSubDlg2::class_PropertiesSetup() {}
void KOrvanGuildStorageSubDlg3::class_PropertiesSetup() {}
void KOrvanGuildStorageSubDlg4::class_PropertiesSetup() {}
void KGuildStorageSwitchButton2::class_PropertiesSetup() {}

namespace GuildFloorDetail {

using Main = KOrvanGuildStorageMainDlg;
constexpr int32_t kSlots = Main::kPageSlots;
constexpr int kFloorLogCategory = 13;

void FloorDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

KBasicString FloorText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

KPoint FloorCursor() {
    if (!CInputManager::Exists()) return KPoint{-1, -1};
    const auto& c = CInputManager::Instance()->m_ptCursor;
    return KPoint{int32_t(c.x), int32_t(c.y)};
}

bool FloorDisabled(const KButtonBase* button) { return button && button->m_nButtonState == eButtonState_Disabled; }

CGuildManager* FloorGuild() { return CGuildManager::Exists() ? CGuildManager::Instance() : nullptr; }

uint16_t FloorDragKindOf(const SDragData& data) { return data.m_wSourceKind ? data.m_wSourceKind : data.m_wDragType; }

void AskFloorItems(int32_t page) {
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return;
    const uint64_t id = player->GetObjectID();
    CItemManager::C2SGetItemExtension(CItemManager::EIRA_GuildStorage, uint8_t(page), int32_t(uint32_t(id)),
                                      int32_t(uint32_t(id >> 32)), 0);
}

}  // namespace GuildFloorDetail

using namespace GuildFloorDetail;

// ---- tables ------------------------------------------------------------------------------------

KOrvanGuildStorageSubDlgBase::EDropAction KOrvanGuildStorageSubDlgBase::DropActionOf(uint16_t dragKind, uint8_t mark) {
    switch (dragKind) {
        case Main::kDragPackItem: return mark == 0 ? eDrop_Deposit : eDrop_Ignored;
        case Main::kDragGuildStorage: return mark == 0 ? eDrop_Move : eDrop_Ignored;
        case 2: case 10: case 11: case 13: case 14: case 17: case 29: return eDrop_Refused;
        case 3: case 4: case 5: case 6: case 8: case 9: case 12: case 15: case 16: case 18: case 21: return eDrop_Ignored;
        default: return eDrop_Unknown;
    }
}

bool KOrvanGuildStorageSubDlgBase::RentLine(int32_t page, int32_t rentState, uint32_t hoursLeft, KBasicString& text) {
    KBasicString number;
    number.sprintf(u"%d", page + 1);
    switch (rentState) {
        case Main::kRentNone:
            text = FloorText(2222);
            text += number;
            text += FloorText(2223);
            return true;
        case Main::kRentRunning: {
            text = FloorText(2225);
            const uint32_t days = hoursLeft / 24, hours = hoursLeft % 24;
            KBasicString value;
            if (days > 0) {
                value.sprintf(u"%u", days);
                text += value;
                text += FloorText(2226);
            }
            if (hours > 0) {
                value.sprintf(u"%u", hours);
                text += value;
                text += FloorText(2227);
            }
            if (days == 0 && hours == 0) text += FloorText(2228);
            return true;
        }
        case Main::kRentOverdue:
            text = FloorText(2224);
            text += number;
            text += FloorText(2223);
            return true;
        default: return false;
    }
}

// ---- construction and layout -------------------------------------------------------------------

KOrvanGuildStorageMainDlg* KOrvanGuildStorageSubDlgBase::MainDlg() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanGuildStorageMainDlg>(KOrvanGuildStorageMainDlg::kKind);
}

CItemAreaMain* KOrvanGuildStorageSubDlgBase::Area() {
    CGuildManager* guild = FloorGuild();
    return guild ? guild->m_pGuildStorageArea : nullptr;
}

bool KOrvanGuildStorageSubDlgBase::IsOverdue() const { return m_eRentState == Main::kRentOverdue; }

void KOrvanGuildStorageSubDlgBase::Init() {
    KDialogBase::Init();
    m_pItemIcon.fill(nullptr);
    std::fill(std::begin(m_pForbidBoardChild), std::end(m_pForbidBoardChild), nullptr);
}

int KOrvanGuildStorageSubDlgBase::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    m_pItemIcon.fill(nullptr);
    int32_t page = 0;
    if (LayoutReadInt(element, "SubID", page)) {
        if (page >= 0 && page < Main::kPages)
            SetSubID(uint16_t(page));
        else
            CLogManager::Instance()->LogMessage(LOG_ERROR, kFloorLogCategory,
                                                u"KOrvanGuildStorageSubDlgBase: SubID %d is not a floor (0 to 3)\n", page);
    }
    return KDialogBase::XMLSetProperties(element);
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::XMLSetProperties")
}

void KOrvanGuildStorageSubDlgBase::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    if (n < kChildCount)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kFloorLogCategory,
                                            u"KOrvanGuildStorageSubDlgBase: floor %d has %d of its %d layout children\n",
                                            int32_t(m_wSubID), n, kChildCount);
    auto child = [&](int32_t i) -> KWindowBase* { return i < n ? m_vecChild[i] : nullptr; };
    m_pCloseButton = dynamic_cast<KButtonBase*>(child(kChildClose));
    if (m_pCloseButton) m_pCloseButton->MoveTo(454, 15, 0);
    m_pDecoration = child(kChildDecoration);
    if (m_pDecoration) m_pDecoration->MoveTo(33, 44, 0);
    m_pDropButton = dynamic_cast<KButtonBase*>(child(kChildDiscard));
    if (m_pDropButton) {
        m_pDropButton->ShowWindow(1, 0);
        m_pDropButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnDropItem(); };
    }
    m_pSortButton = dynamic_cast<KButtonBase*>(child(kChildSort));
    if (m_pSortButton) {
        m_pSortButton->ShowWindow(1, 0);
        m_pSortButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnSortItem(); };
    }
    for (int32_t i = 0; i < kIconCount; ++i) {
        KItemPicture* icon = dynamic_cast<KItemPicture*>(child(kChildFirstIcon + i));
        m_pItemIcon[size_t(i)] = icon;
        if (icon) icon->MoveTo(49 + 39 * (i % 10), 84 + 39 * (i / 10), 0);
    }
    m_pForbidBoard = child(kChildBoard);
    if (m_pForbidBoard) {
        KBasicString picture;
        if (CEffectUIManager::Exists() && CEffectUIManager::Instance()->GetEffectUIData(GetDialogKind(), 1, picture) == 0 &&
            !picture.IsEmpty() && m_pForbidBoard->m_pSpellTile)
            m_pForbidBoard->m_pSpellTile->CutPicSetName(0, picture);
        const int32_t region = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nRegionNo : 0;
        if (region == 4) m_pForbidBoard->MoveTo(152, 253, 0);
        else if (region == 5) m_pForbidBoard->MoveTo(140, 250, 0);
    }
    for (int32_t i = 0; i < 3; ++i) m_pForbidBoardChild[i] = child(kChildBoard + 1 + i);
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::InitWindow")
}

// ---- refreshes ---------------------------------------------------------------------------------

int32_t KOrvanGuildStorageSubDlgBase::IsPageInView() const {
    KOrvanGuildStorageMainDlg* main = MainDlg();
    if (!main || main->IsHidden()) return 0;
    return !main->IsInsidePage(m_wSubID) || main->m_bySwitchPage == m_wSubID ? 1 : 0;
}

void KOrvanGuildStorageSubDlgBase::UpdateStorageBtn() {
    K_GUARD_BEGIN
    for (KItemPicture* icon : m_pItemIcon)
        if (icon) icon->ShowWindow(1, 0);
    CItemAreaMain* area = Area();
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    if (area && items) {
        const int32_t first = int32_t(m_wSubID) * kSlots;
        const int32_t end = std::min(first + kSlots, area->GetLastUnemptyIndex() + 1);
        for (int32_t g = first; g < end; ++g) {
            CCompItemData* item = nullptr;
            if (area->GetItemByIdx(g, item) != 0 || !item || item->GetItemID() == 0) continue;
            const SITEMATTR* attr = nullptr;
            if (items->GetItemData(item->GetItemID(), attr) != 0 || !attr) {
                // One unknown item leaves only its own slot empty.
                CLogManager::Instance()->LogMessage(LOG_ERROR, kFloorLogCategory,
                                                    u"KOrvanGuildStorageSubDlgBase::UpdateStorageBtn floor %d slot %d: "
                                                    u"item %u has no attribute record\n",
                                                    int32_t(m_wSubID), g, item->GetItemID());
                continue;
            }
            KItemPicture* icon = m_pItemIcon[size_t(g - first)];
            if (!icon) continue;
            icon->SetItemPic(attr->strIconName, item->GetCount());
            icon->SetItemIndex(g - first);
            icon->SetItemID(item->GetItemID());
            icon->m_wSourceIndex = item->GetMergeID();
            if (!IsHidden()) icon->ShowWindow(0x12, 0);
            icon->SetShowIconState(items->GetEquipPicShowType(item));
        }
    }
    if (m_bSortPending) {
        m_bSortPending = 0;
    } else {
        m_bCanSort = 1;
        if (m_pSortButton) m_pSortButton->SetButtonDefaultState(eButtonState_Normal);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::UpdateStorageBtn")
}

void KOrvanGuildStorageSubDlgBase::RefreshSelectIcon() {
    K_GUARD_BEGIN
    KOrvanGuildStorageMainDlg* main = MainDlg();
    if (!main) return;
    const int32_t selected = main->GetSelectRealIndex();
    CItemAreaMain* area = Area();
    const int32_t size = area ? area->GetTotalSize() : 0;
    if (selected < -1 || selected >= size) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::RefreshSelectIcon() Range. GetSelectRealIndex");
        return;
    }
    if (m_pDropButton) m_pDropButton->SetButtonDefaultState(eButtonState_Disabled);
    for (int32_t i = 0; i < kIconCount; ++i) {
        KItemPicture* icon = m_pItemIcon[size_t(i)];
        if (!icon) {
            FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::RefreshSelectIcon() pIcon=NULL");
            break;
        }
        if (icon->IsHidden()) continue;
        const bool chosen = int32_t(m_wSubID) * kSlots + i == selected;
        icon->SetMouseDownState(chosen ? 1 : 0);
        if (chosen && m_pDropButton) m_pDropButton->SetButtonDefaultState(eButtonState_Normal);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::RefreshSelectIcon")
}

void KOrvanGuildStorageSubDlgBase::UpdateRenderString() {
    CItemAreaMain* area = Area();
    const bool has = area && m_wSubID < area->GetPageCount();
    m_strCount.sprintf(u"%d/%d", has ? area->GetItemSavedByPage(m_wSubID) : 0, has ? area->GetMaxAreaByPage(m_wSubID) : 0);
    OnDirtyNotify();
}

void KOrvanGuildStorageSubDlgBase::UpdateRentState() {
    K_GUARD_BEGIN
    if (m_wSubID >= Main::kPages) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::UpdateRentState() m_wSubID");
        return;
    }
    m_eRentState = CRentManager::Exists() ? CRentManager::Instance()->CheckGuildRentState(m_wSubID) : Main::kRentNone;
    uint32_t hours = 0;
    if (m_eRentState == Main::kRentRunning) {
        const SRentServiceRaw* record = nullptr;
        CGuildManager* guild = FloorGuild();
        if (!guild || guild->GetUnfixRaw_GuildRentService(m_wSubID, record) != 0 || !record) {
            FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::UpdateRentState() GetUnfixRaw_GuildRentService");
            return;
        }
        // An end already passed counts as no time left, never as a wrapped
        // count of hours.
        hours = Main::HoursLeft(record->dwEndHour, CRentManager::Instance()->GetNowPassedHours());
    }
    KBasicString line;
    if (!RentLine(m_wSubID, m_eRentState, hours, line)) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::UpdateRentState() m_eRentState");
        return;
    }
    m_strRentState = line;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::UpdateRentState")
}

// ---- drawing -----------------------------------------------------------------------------------

void KOrvanGuildStorageSubDlgBase::GetDrawnTexts(KVector<KBasicString>& out) {
    out.PushBack(m_strRentState);
    out.PushBack(m_strCount);
}

void KOrvanGuildStorageSubDlgBase::DrawTexts(const KPoint& abs) {
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor rent = IsOverdue() ? KColor{alpha, 255, 0, 0} : KColor{alpha, 255, 255, 255};
    const KColor white{alpha, 255, 255, 255};
    renderer->DrawText(abs.x + 41, abs.y + 397, m_strRentState.c_str(), &rent, 0, 0, 14);
    const int32_t width = int32_t(renderer->CalcTextWidth(m_strCount.c_str(), 14, 0));
    renderer->DrawText(abs.x + 432 - width / 2, abs.y + 397, m_strCount.c_str(), &white, 0, 0, 14);
}

void KOrvanGuildStorageSubDlgBase::DrawBoard(const KPoint& abs) {
    if (!IsOverdue()) return;
    KColor white{255, 255, 255, 255};
    if (m_pForbidBoard) m_pForbidBoard->DrawCacheBackPic(0, float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    for (KWindowBase* child : m_pForbidBoardChild)
        if (child)
            child->DrawCacheBackPic(0, float(abs.x + child->m_nX), float(abs.y + child->m_nY), 1.0f, 1.0f, 0, &white, 0,
                                    -1, 1);
}

void KOrvanGuildStorageSubDlgBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    if (!m_bCacheValid) {
        StartCache();
        DrawBackPicInCache(KColor{GetAlphaLevel(0), 255, 255, 255});
        DrawTexts(KPoint{0, 0});
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
    }
    RenderChilds(abs, mode);
    DrawBoard(abs);
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::RenderWindow")
}

// ---- commands ----------------------------------------------------------------------------------

int KOrvanGuildStorageSubDlgBase::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsOverdue()) {
        FloorDebug(u"Debug: OnCommand() SKIP. Rent Overdue");
        return 0;
    }
    KOrvanGuildStorageMainDlg* main = MainDlg();
    if (!main) return 0;
    const uint32_t event = command & 0xFFFF, sub = command >> 16;
    if (sub == uint32_t(Main::kIconCommand) && (event == eCmd_LClick || event == eCmd_RClick || event == eCmd_LDBClick)) {
        // The storage window adds its shown floor to the slot it is given:
        // hand it this floor's slot relative to that floor.
        const intptr_t forwarded =
            intptr_t(param & 0xFF) + intptr_t(kSlots) * m_wSubID - intptr_t(kSlots) * main->m_bySwitchPage;
        return main->OnCommand(command, forwarded);
    }
    if (sub == uint32_t(Main::kTabCommand) && event == eCmd_LClick) return main->OnCommand(command, param);
    return 0;
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::OnCommand")
}

void KOrvanGuildStorageSubDlgBase::OnSortItem() {
    K_GUARD_BEGIN
    KOrvanGuildStorageMainDlg* main = MainDlg();
    if (!main) return;
    if (FloorDisabled(m_pSortButton)) {
        FloorDebug(u"Debug: OnSortStor() SKIP Sorting. Button Disabled");
        return;
    }
    if (IsOverdue()) {
        FloorDebug(u"Debug: OnSortItem() SKIP. Rent Overdue");
        return;
    }
    m_bCanSort = 0;
    m_bSortPending = 1;
    CItemAreaMain* area = Area();
    CGuildManager* guild = FloorGuild();
    if (!area || !guild || area->GetItemSaved() <= 0) return;
    guild->C2SSortStorageItem(uint8_t(m_wSubID));
    main->m_nSelectRealIndex = -1;
    RefreshSelectIcon();
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::OnSortItem")
}

void KOrvanGuildStorageSubDlgBase::OnDropItem() {
    K_GUARD_BEGIN
    KOrvanGuildStorageMainDlg* main = MainDlg();
    if (!main || FloorDisabled(m_pDropButton)) return;
    if (IsOverdue()) {
        FloorDebug(u"Debug: OnDropItem() SKIP. Rent Overdue");
        return;
    }
    const int32_t selected = main->GetSelectRealIndex();
    if (selected < 0 || selected >= Main::kSlots) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDropItem() GetSelectRealIndex");
        return;
    }
    CItemAreaMain* area = Area();
    CGuildManager* guild = FloorGuild();
    CCompItemData* item = nullptr;
    if (!area || !guild || selected >= area->GetTotalSize() || area->GetItemByIdx(selected, item) != 0 || !item ||
        item->GetItemID() == 0) {
        if (KPlayerBase::s_pMainPlayer) KPlayerBase::s_pMainPlayer->ShowItemResponseError(18, 11, 0, selected);
        return;
    }
    // The guild manager asks the player to confirm before anything is sent.
    guild->C2SDropStorageItem(item->GetItemID(), selected, item->GetCount());
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::OnDropItem")
}

void KOrvanGuildStorageSubDlgBase::OnCancel() {
    if (FloorDisabled(m_pCloseButton)) return;
    if (m_pCloseButton) m_pCloseButton->OnLeaveWindow();
    if (KOrvanGuildStorageMainDlg* main = MainDlg()) main->HideItemPage(m_wSubID);
    else ShowWindow(1, 0);
}

int KOrvanGuildStorageSubDlgBase::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KWindowBase::OnShowWindow(shown);
    KOrvanGuildStorageMainDlg* main = MainDlg();
    if (!shown || !main) return result;
    UpdateStorageBtn();
    UpdateRentState();
    UpdateRenderString();
    OnDirtyNotify();
    CItemAreaMain* area = Area();
    if (!IsHidden() && IsPageInView() && area && m_wSubID < area->GetPageCount() && area->IsNeedReceiveDirty(m_wSubID))
        AskFloorItems(m_wSubID);
    return result;
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::OnShowWindow")
}

int KOrvanGuildStorageSubDlgBase::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int32_t wasMoving = m_bMoving;
    const int result = KDialogBase::OnLButtonUp(origin, cursor);
    KOrvanGuildStorageMainDlg* main = MainDlg();
    if (!main || !wasMoving) return result;
    main->HideItemPage_MoveOverlap();
    int32_t page = m_wSubID;
    if (!IsHidden()) {
        main->SetInsidePage(m_wSubID, 0);
        page = main->AutoGenerateSwitchPage();
    }
    if (page >= 0) main->RefreshSwitchPage(page);
    main->UpdateStorageBtn();
    main->UpdateRentState();
    main->UpdateRenderString();
    CItemAreaMain* area = Area();
    const int32_t shownPage = main->m_bySwitchPage;
    if (area && shownPage < area->GetPageCount() && area->IsNeedReceiveDirty(shownPage)) AskFloorItems(shownPage);
    return result;
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::OnLButtonUp")
}

// ---- drag and drop -----------------------------------------------------------------------------

int32_t KOrvanGuildStorageSubDlgBase::IconUnderCursor() const {
    const KPoint cursor = FloorCursor();
    for (int32_t i = 0; i < kIconCount; ++i) {
        KItemPicture* icon = m_pItemIcon[size_t(i)];
        if (!icon) return -1;
        if (icon->MouseCursorInWindow(cursor.x, cursor.y)) return i;
    }
    return -1;
}

int KOrvanGuildStorageSubDlgBase::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    if (IsOverdue()) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::AskDragData() SKIP. Rent Overdue");
        return 0;
    }
    if (element < 0 || element >= kIconCount || !m_pItemIcon[size_t(element)]) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::AskDragData() m_pItemIcon NULL");
        return 0;
    }
    if (m_pItemIcon[size_t(element)]->IsHidden()) return 0;
    CItemAreaMain* area = Area();
    const int32_t global = int32_t(m_wSubID) * kSlots + element;
    const uint32_t itemId = area && global < area->GetTotalSize() ? area->GetItemIDByIndex(global) : 0;
    if (itemId == 0) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::AskDragData() unItemID=0");
        return 0;
    }
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) return 0;
    data->m_wDragType = Main::kDragGuildStorage;
    data->m_wSourceKind = Main::kDragGuildStorage;
    data->m_dwItemId = itemId;
    data->m_wSlotIndex = uint16_t(global);
    data->m_pSourceWindow = this;
    data->m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::AskDragData")
}

int KOrvanGuildStorageSubDlgBase::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data) return 0;
    if (IsOverdue()) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::AskDragDock() SKIP. Rent Overdue");
        return 0;
    }
    const uint16_t kind = FloorDragKindOf(*data);
    if (!(kind == Main::kDragPackItem && data->m_byShortcut == 0) && kind != Main::kDragGuildStorage) return 0;
    const int32_t icon = IconUnderCursor();
    CItemAreaMain* area = Area();
    if (icon < 0 || !area || int32_t(m_wSubID) * kSlots + icon >= area->GetTotalSize()) return 0;
    if (dock) *dock = m_pItemIcon[size_t(icon)]->GetWindowPos();
    return 1;
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::AskDragDock")
}

int KOrvanGuildStorageSubDlgBase::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 1;
    if (IsOverdue()) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop() SKIP. Rent Overdue");
        return 1;
    }
    KOrvanGuildStorageMainDlg* main = MainDlg();
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    CItemAreaMain* area = Area();
    switch (DropActionOf(FloorDragKindOf(*data), data->m_byShortcut)) {
        case eDrop_Deposit: {
            if (!main || !area || !player) return 1;
            const int32_t icon = IconUnderCursor();
            int32_t target = -1;
            if (icon >= 0) {
                target = int32_t(m_wSubID) * kSlots + icon;
                if (target >= area->GetTotalSize()) {
                    FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop() PIC NULL");
                    return 1;
                }
            } else {
                const int32_t slot = m_wSubID < area->GetPageCount() ? area->GetFirstEmptyIndexByPage(m_wSubID) : -1;
                if (slot < 0) {
                    FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop()STORAGE FULL");
                    return 1;
                }
                target = area->TransLocalIndex2Global(m_wSubID, slot);
            }
            CItemAreaMain* backpack = player->GetItemAreaMain();
            CCompItemData* item = nullptr;
            if (!backpack || backpack->GetItemByIdx(data->m_wSlotIndex, item) != 0 || !item) {
                FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop()2 GetItemByIdx");
                return 1;
            }
            main->SavePackItem2Storage(data->m_dwItemId, data->m_wSlotIndex, target);
            if (windows) windows->MoveToTop(main);
            return 1;
        }
        case eDrop_Move: {
            if (!main || !area) return 1;
            const int32_t icon = IconUnderCursor();
            if (icon < 0) {
                FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop()2 PIC NULL");
                return 1;
            }
            const int32_t target = int32_t(m_wSubID) * kSlots + icon;
            CCompItemData* item = nullptr;
            if (target >= area->GetTotalSize() || target == data->m_wSlotIndex) return 1;
            if (data->m_wSlotIndex >= area->GetTotalSize() ||
                area->GetItemByIDIndex(data->m_dwItemId, data->m_wSlotIndex, item) != 0 || !item) {
                FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop() GetItemByIdx");
                return 1;
            }
            if (CGuildManager* guild = FloorGuild())
                guild->C2SMoveStorageItem(data->m_dwItemId, data->m_wSlotIndex, target, item->GetCount());
            if (windows) windows->MoveToTop(main);
            return 1;
        }
        case eDrop_Refused: return 0;
        case eDrop_Ignored: return 1;
        case eDrop_Unknown:
        default: FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop()TYPE"); return 1;
    }
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::OnDrop")
}

void KOrvanGuildStorageSubDlgBase::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t cancelled) {
    K_GUARD_BEGIN
    if (!data || cancelled) return;
    if (IsOverdue()) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::KOrvanGuildStorageMainDlg::OnDropped() SKIP. Rent Overdue");
        return;
    }
    // Taking the item away is the target window's business.
    MouseCursorInWindow(point.x, point.y);
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::OnDropped")
}

// ---- tips --------------------------------------------------------------------------------------

int KOrvanGuildStorageSubDlgBase::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                               int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (CTipManager::Exists()) CTipManager::Instance()->m_nTipDialogKind = GetDialogKind();
    int32_t icon = -1;
    for (int32_t i = 0; i < kIconCount; ++i)
        if (hovered && hovered == m_pItemIcon[size_t(i)]) icon = i;
    const KColor white{255, 255, 255, 255};
    if (icon < 0) {
        uint32_t text = 0;
        if (!hovered) return 1;
        if (hovered == m_pCloseButton) text = 19201;
        else if (hovered == m_pSortButton) text = 14069;
        else if (hovered == m_pDropButton) text = 14070;
        if (text == 0) return 1;
        m_TipData.AddNewLineTipString(text, KOrvanTipReferenceData::kTipWidth, KOrvanTipReferenceData::kTipWidth, white,
                                      1, 0);
        if (data) *data = &m_TipData;
        return 0;
    }
    (void)index;
    CItemAreaMain* area = Area();
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const int32_t global = int32_t(m_wSubID) * kSlots + icon;
    if (BackpackPages::StorageItemTip(m_TipData, area, player, global, CItemManager::EIRA_GuildStorage, 2, true) != 0)
        return 1;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::QueryTipData")
}

// ---- the floor tab -----------------------------------------------------------------------------

int KGuildStorageSwitchButton2::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    return KTabButton::XMLSetProperties(element);
    K_GUARD_END(u"KGuildStorageSwitchButton2::XMLSetProperties")
}

int KGuildStorageSwitchButton2::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    const int result = KTabButton::OnMouseMove(origin, cursor, dx, dy);
    KOrvanGuildStorageMainDlg* main = KOrvanGuildStorageSubDlgBase::MainDlg();
    if (!main) return result;
    if (!CInputManager::Exists() || !(CInputManager::Instance()->m_byPressButton & 1)) return result;
    KOrvanGuildStorageSubDlgBase* page = KOrvanGuildStorageMainDlg::GetItemSubDlg(GetPage());
    if (!page) return result;
    KStorageSwitchButton2::PullOutPage(page, cursor, main->IsInsidePage(GetPage()) != 0, main->GetInsideBoardCount());
    return result;
    K_GUARD_END(u"KGuildStorageSwitchButton2::OnMouseMove")
}
