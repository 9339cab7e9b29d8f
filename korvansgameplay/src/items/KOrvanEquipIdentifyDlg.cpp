// KOrvanEquipIdentifyDlg (items/KOrvanEquipIdentifyDlg.h): the window's
// items, buttons, request, result and drawing.
#include "items/KOrvanEquipIdentifyDlg.h"

#include "ui/DialogCacheDraw.h"
#include "base/EquipWindowHooks.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemUseMessages.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KPawnBase.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

// Takes one piece of equipment and an optional quality card, shows the cost beside the player's
// gold, and sends both as an identify request. Equipment comes in by OnDrop or
// OnEquipIdentifyByItemDlg, with a mark set in the backpack or in the worn-equipment window;
// m_oEquipDrag remembers which, so the right mark can be lifted later. With auto-put switched on,
// the card is chosen by the m_pAutoPut widget and reaches the window through OnCommand. After a
// change of items the icons, the widget, the texts and then the buttons are refreshed from the
// stored references. A visible time bar locks the items until the result has been handled.
IMPLEMENT_KRUNTIME_CLASS(KOrvanEquipIdentifyDlg, KDialogBase, 0)

void KOrvanEquipIdentifyDlg::class_PropertiesSetup() {}

namespace {

constexpr uint16_t kIdentifyBackpackKind = 775;
constexpr uint16_t kWornEquipKind = 810;
constexpr int32_t kGuideFunctionType = 5;
constexpr uint32_t kGuideCommand = 58;

bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

// Id 0 stands for an empty slot throughout the window and gives null here, as do a missing manager
// and a failed lookup. Callers can therefore use one null test for all of these cases.
const SITEMATTR* IdentifyItem(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    if (id == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0) return nullptr;
    return attr;
}

KOrvanBackpackMainDlg* IdentifyBackpack() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(kIdentifyBackpackKind)
                                    : nullptr;
}

CCompItemData* BackpackItemAt(uint32_t itemId, int32_t index) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CCompItemData* item = nullptr;
    if (!main || !main.GetItemAreaMain() ||
        main.GetItemAreaMain()->GetItemByIDIndex(itemId, index, item) != CItemAreaMain::kFound)
        return nullptr;
    return item;
}

// Looks up by slot alone, so a caller that expects a certain item has to compare the id itself, as
// EquipInstance does. A result other than 100 counts as no item.
CCompItemData* WornItemAt(int32_t slot) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CCompItemData* item = nullptr;
    if (!main || main.GetDollEquip(slot, item) != 100) return nullptr;
    return item;
}

void IdentifyDebug(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

void ShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// Reads the row without a null test, so callers have to check it first. Classes 0 to 15 count as
// equipment, along with those IsEquipClass109To113 accepts.
bool IsEquipClass(const SITEMATTR* attr) { return attr->wClassify < 16 || attr->IsEquipClass109To113(); }

void SetButton(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

// The right and bottom edges lie outside: a window at x 100 with width 32 covers 100 to 131.
// Without an input manager the cursor counts as outside.
bool CursorIn(const KWindowBase* window) {
    if (!window || !CInputManager::Exists()) return false;
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    const KPoint at = window->GetWindowPos();
    return cursor.x >= at.x && cursor.x < at.x + window->m_nWidth && cursor.y >= at.y &&
           cursor.y < at.y + window->m_nHeight;
}

}  // namespace

KOrvanEquipIdentifyDlg::KOrvanEquipIdentifyDlg() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
KOrvanEquipIdentifyDlg::~KOrvanEquipIdentifyDlg() = default;

void KOrvanEquipIdentifyDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    m_oEquipDrag.Clear();
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::Init")
}

// Binds the children in order and stops at the first one that is missing or of another type.
// Pointers set up to then stay usable, and later ones are not set, so the remaining code tests
// each pointer it needs. The auto-put widget comes last and is bound only if everything before it
// was found.
void KOrvanEquipIdentifyDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    // Children by position; the first missing one ends the binding.
    [&] {
        if (!(m_pGuideButton = dynamic_cast<KButtonBase*>(child(0)))) return;
        m_pGuideButton->ShowWindow(eShow_Hide, 0);
        // The item-mall guide: a click sends 58 with the function type.
        m_pGuideButton->m_wCommand = uint16_t(kGuideCommand);
        // The parameter comes back in OnCommand together with command 58 and is passed on there as
        // the guide's function type.
        m_pGuideButton->m_nParam = kGuideFunctionType;
        if (!(m_pButton1 = dynamic_cast<KButtonBase*>(child(1)))) return;
        if (!(m_pAgreeButton = dynamic_cast<KButtonBase*>(child(2)))) return;
        if (!(m_pButton3 = dynamic_cast<KButtonBase*>(child(3)))) return;
        if (!(m_pEquipIcon = dynamic_cast<KItemPicture*>(child(4)))) return;
        // These item indexes come back as the element in AskDragData and as the index in
        // QueryTipData, which is how the two icons are told apart.
        m_pEquipIcon->SetItemIndex(kEquipSubId);
        if (!(m_pCardIcon = dynamic_cast<KItemPicture*>(child(5)))) return;
        m_pCardIcon->SetItemIndex(kCardSubId);
        if (!(m_pTimeBar = dynamic_cast<KTimeBar*>(child(6)))) return;
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
        m_pTimeBar->m_fTailTime = 2.0f;
        if (!(m_pSeventh = child(7))) return;
        m_pSeventh->ShowWindow(eShow_Hide, 0);
        for (int32_t k = 0; k < 3; ++k)
            if (!(m_apFixedEditor[k] = dynamic_cast<KRichEditorBase*>(child(8 + k)))) return;
        if (!(m_pNowFrame = dynamic_cast<KSubNowEquipFrame*>(child(11)))) return;
        if (!(m_pAfterFrame = dynamic_cast<KSubAfterEquipFrame*>(child(12)))) return;
        m_pAutoPut = dynamic_cast<KOrvanAutoPutItem*>(child(22));
    }();
    if (m_pAutoPut) {
        if (SwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
            // The widget's own guide takes over: the window's guide stays
            // hidden and sends nothing.
            if (m_pGuideButton) {
                m_pGuideButton->ShowWindow(eShow_Hide, 0);
                m_pGuideButton->m_wCommand = 0;
            }
            m_pAutoPut->SetGuideType(kGuideFunctionType);
        } else {
            m_pAutoPut->SetGuideType(KOrvanAutoPutItem::kNoGuideType);
            m_pAutoPut->ShowWindow(eShow_Hide, 0);
        }
    }
    // Runs after the binding because it also hides the time bar and clears the widget.
    ClearData();
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::InitWindow")
}

// Finds the live item anew on each call instead of keeping a pointer, so an item that has moved or
// gone gives null and UpdateBtnState turns agree off. For worn equipment the id is compared as
// well, because the slot may hold a different item by now.
const CCompItemData* KOrvanEquipIdentifyDlg::EquipInstance() const {
    K_GUARD_BEGIN
    if (m_oOriginEquip.unItemID == 0) return nullptr;
    if (SwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED) && m_oEquipDrag.m_wSourceKind == 2) {
        const CCompItemData* worn = WornItemAt(m_oOriginEquip.byIndex);
        return worn && worn->GetItemID() == m_oOriginEquip.unItemID ? worn : nullptr;
    }
    return BackpackItemAt(m_oOriginEquip.unItemID, m_oOriginEquip.byIndex);
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::EquipInstance")
}

// Returns 1 to 3 for a usable card and 0 for everything else: no card, another class, or an
// argument outside that range. An argument of 4 gives 0, not 3.
int32_t KOrvanEquipIdentifyDlg::CardLevel() const {
    K_GUARD_BEGIN
    const SITEMATTR* card = IdentifyItem(m_oIdentifyQualityCard.unItemID);
    if (!card || card->wClassify != kCardClass) return 0;
    const int32_t level = card->GetArgument(0);
    return level >= 1 && level <= 3 ? level : 0;
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::CardLevel")
}

// ---- putting items in ----

int KOrvanEquipIdentifyDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data) return 0;
    // While the time bar shows, the contents must not change, so the drop is used up without
    // effect. The other item methods, OnAgree and OnCancel make the same test.
    if (m_pTimeBar && m_pTimeBar->IsVisible()) {
        IdentifyDebug(KBasicString(u"Debug：OnDrop() TimeBar SKIP!!"));
        return 1;
    }
    if (data->m_wDragType != 0) return 1;
    const bool fromWorn = SwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED) && data->m_wSourceKind == 2;
    if (data->m_wSourceKind != 1 && !fromWorn) return 1;
    // SItemRef keeps the index in one byte, so it is cut to that size before the lookup and both
    // use the same slot.
    const int32_t index = data->m_wSlotIndex & 0xFF;
    const CCompItemData* item = fromWorn ? WornItemAt(index) : BackpackItemAt(data->m_dwItemId, index);
    if (!item) return 1;
    KOrvanBackpackMainDlg* backpack = IdentifyBackpack();
    const SITEMATTR* attr = IdentifyItem(data->m_dwItemId);
    if (!backpack || !attr) return 1;
    // Three refusals are tested in turn: the flagged weapon, equipment that was identified before,
    // and equipment that cannot be identified. The old item is still untouched at this point, so a
    // refusal leaves the window as it was.
    if (IsEquipClass(attr)) {
        if (CItemManager::Instance()->CheckSystemFunctionFlag(data->m_dwItemId, kGrowWeaponFlag)) {
            ShowMessage(13908);
        } else if (CItemManager::IsEquipEverIdentify(item) == 1) {
            ShowResponseMessage(2);
        } else if (CItemManager::Instance()->IsCanUseEquipIdentify(item) == 0) {
            ShowResponseMessage(1);
        } else {
            if (m_oOriginEquip.unItemID != 0) {
                // The old item's source decides how its mark is lifted, so this has to come before
                // m_oEquipDrag is overwritten with the new drag.
                if (m_oEquipDrag.m_wSourceKind == 2)
                    SEquipWindowHooks::RefreshEquipWindows();
                else
                    backpack->SetDragCount(m_oOriginEquip.unItemID, m_oOriginEquip.byIndex, -1);
            }
            m_oEquipDrag = *data;
            m_oOriginEquip = SItemRef{uint8_t(index), data->m_dwItemId};
            // Reserved in the backpack, or marked in the worn-equipment window.
            if (!fromWorn) backpack->SetDragCount(data->m_dwItemId, index, 1);
            else SEquipWindowHooks::PressEquipSlot(index);
            UpdateEquipIcon();
            // The updates run after the new reference is stored, because they read it to find the
            // item, the widget's choices and the price.
            UpdateAutoPutItem();
            UpdateRenderString();
            UpdateBtnState();
        }
        return 1;
    }
    if (attr->wClassify == kCardClass) {
        // With auto-put on, the widget chooses the card, so a dragged card is used up without
        // effect. A card from the worn slots is ignored too.
        if (SwitchOn(FO_ENABLEAUTOPUTIBITEM) || fromWorn) return 1;
        // The old card's mark is lifted before the reference is replaced. Dropping the same card
        // again takes 1 off and puts 1 back, so its mark is unchanged.
        if (m_oIdentifyQualityCard.unItemID != 0)
            backpack->SetDragCount(m_oIdentifyQualityCard.unItemID, m_oIdentifyQualityCard.byIndex, -1);
        m_oIdentifyQualityCard = SItemRef{uint8_t(index), data->m_dwItemId};
        backpack->SetDragCount(data->m_dwItemId, index, 1);
        UpdateIdentifyQualityCardIcon();
        UpdateRenderString();
        UpdateBtnState();
        return 1;
    }
    ShowResponseMessage(1);
    return 1;
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::OnDrop")
}

// The route without dragging, active only with auto-put switched on. It repeats the checks of
// OnDrop for a backpack item, but a weapon with the grow flag is turned away here without a
// message.
void KOrvanEquipIdentifyDlg::OnEquipIdentifyByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex) {
    K_GUARD_BEGIN
    if (!SwitchOn(FO_ENABLEAUTOPUTIBITEM) || IsHidden()) return;
    if (m_pTimeBar && m_pTimeBar->IsVisible()) {
        IdentifyDebug(KBasicString(u"Debug：OnEquipIdentifyByItemDlg() TimeBar SKIP!!"));
        return;
    }
    const uint32_t itemId = slot.GetItemID();
    const CCompItemData* item = BackpackItemAt(itemId, backpackIndex);
    KOrvanBackpackMainDlg* backpack = IdentifyBackpack();
    const SITEMATTR* attr = IdentifyItem(itemId);
    if (!item || !backpack || !attr) return;
    if (!IsEquipClass(attr)) {
        if (attr->wClassify != kCardClass) return;
        // The auto-put widget holds the card: its reservation is given back
        // at once, so the backpack shows the card's full count.
        if (m_oIdentifyQualityCard.unItemID != 0)
            backpack->SetDragCount(m_oIdentifyQualityCard.unItemID, m_oIdentifyQualityCard.byIndex, -1);
        m_oIdentifyQualityCard = SItemRef{uint8_t(backpackIndex), itemId};
        backpack->SetDragCount(itemId, backpackIndex, 1);
        backpack->SetDragCount(itemId, backpackIndex, -1);
        UpdateIdentifyQualityCardIcon();
        UpdateRenderString();
        UpdateBtnState();
        return;
    }
    if (CItemManager::Instance()->CheckSystemFunctionFlag(itemId, kGrowWeaponFlag)) return;
    if (CItemManager::IsEquipEverIdentify(item) == 1) {
        ShowResponseMessage(2);
        return;
    }
    if (CItemManager::Instance()->IsCanUseEquipIdentify(item) == 0) {
        ShowResponseMessage(1);
        return;
    }
    // The old mark has to be lifted before ClearData, which wipes the reference and the source
    // kind this step reads.
    if (m_oOriginEquip.unItemID != 0) {
        if (m_oEquipDrag.m_wSourceKind == 2)
            SEquipWindowHooks::RefreshEquipWindows();
        else
            backpack->SetDragCount(m_oOriginEquip.unItemID, m_oOriginEquip.byIndex, -1);
    }
    ClearData();
    m_oEquipDrag.Clear();
    // There was no drag, so the record is filled by hand. Source 1 makes EquipInstance and later
    // releases treat the item as one from the backpack.
    m_oEquipDrag.m_wSourceKind = 1;
    m_oEquipDrag.m_dwItemId = itemId;
    m_oEquipDrag.m_wSlotIndex = uint16_t(backpackIndex);
    m_oOriginEquip = SItemRef{uint8_t(backpackIndex), itemId};
    backpack->SetDragCount(itemId, backpackIndex, 1);
    UpdateEquipIcon();
    // ClearData has just emptied the widget as well, so it is filled again for the new equipment.
    UpdateAutoPutItem();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::OnEquipIdentifyByItemDlg")
}

// An empty slot cannot be dragged, because its id 0 finds no item row. Drag type 1 keeps OnDrop
// from taking the item in again if it is let go over this window.
int KOrvanEquipIdentifyDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data) return 0;
    if (m_pTimeBar && m_pTimeBar->IsVisible()) {
        IdentifyDebug(KBasicString(u"Debug：AskDragData() TimeBar SKIP!!"));
        return 0;
    }
    const SItemRef* ref = element == kEquipSubId ? &m_oOriginEquip : element == kCardSubId ? &m_oIdentifyQualityCard : nullptr;
    if (!ref) return 0;
    const SITEMATTR* attr = IdentifyItem(ref->unItemID);
    if (!attr) return 0;
    data->m_wDragType = 1;
    data->m_wSourceKind = 12;
    data->m_dwItemId = ref->unItemID;
    // Holds the slot's element number, not the backpack index; OnDropped reads it to learn which
    // of the two slots to empty.
    data->m_wSlotIndex = uint16_t(element);
    data->m_pSourceWindow = this;
    data->m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::AskDragData")
}

// Takes an item out when it is dropped outside the window. Drags from other windows and drops
// within the window's own rectangle change nothing.
void KOrvanEquipIdentifyDlg::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_pSourceWindow != this) return;
    if (m_pTimeBar && m_pTimeBar->IsVisible()) {
        IdentifyDebug(KBasicString(u"Debug：OnDropped() TimeBar SKIP!!"));
        return;
    }
    const KPoint at = GetWindowPos();
    if (point.x >= at.x && point.x < at.x + m_nWidth && point.y >= at.y && point.y < at.y + m_nHeight) return;
    KOrvanBackpackMainDlg* backpack = IdentifyBackpack();
    if (!backpack) return;
    if (data->m_wSlotIndex == kEquipSubId) {
        // The mark is lifted only if the dragged item is still the one in the slot, which keeps
        // the count right if the slot was changed during the drag. The slot is emptied in either
        // case.
        if (data->m_dwItemId == m_oOriginEquip.unItemID) {
            if (m_oEquipDrag.m_wSourceKind == 2)
                SEquipWindowHooks::RefreshEquipWindows();
            else
                backpack->SetDragCount(m_oOriginEquip.unItemID, m_oOriginEquip.byIndex, -1);
        }
        // Cleared after the release above, which still needed the source kind. Setting the id to 0
        // is enough to make the slot empty; the index left behind is not used.
        m_oEquipDrag.Clear();
        m_oOriginEquip.unItemID = 0;
        UpdateEquipIcon();
        UpdateAutoPutItem();
    } else if (data->m_wSlotIndex == kCardSubId) {
        if (data->m_dwItemId == m_oIdentifyQualityCard.unItemID) {
            backpack->SetDragCount(m_oIdentifyQualityCard.unItemID, m_oIdentifyQualityCard.byIndex, -1);
            m_oIdentifyQualityCard.unItemID = 0;
        }
        UpdateIdentifyQualityCardIcon();
    }
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::OnDropped")
}

// Offers a docking point when the cursor is over the icon that matches the item's class. The
// grouping here is coarser than in OnDrop, which makes the final decision on what is taken in.
int KOrvanEquipIdentifyDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_wDragType != 0) return 0;
    if (m_pTimeBar && m_pTimeBar->IsVisible()) {
        IdentifyDebug(KBasicString(u"Debug：AskDragDock() TimeBar SKIP!!"));
        return 0;
    }
    const bool fromWorn = SwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED) && data->m_wSourceKind == 2;
    if (data->m_wSourceKind != 1 && !fromWorn) return 0;
    const SITEMATTR* attr = IdentifyItem(data->m_dwItemId);
    if (!attr) return 0;
    KItemPicture* icon = attr->wClassify <= 116 ? m_pEquipIcon : attr->wClassify == kCardClass ? m_pCardIcon : nullptr;
    if (!icon || !CursorIn(icon)) return 0;
    if (dock) *dock = icon->GetWindowPos();
    return 1;
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::AskDragDock")
}

// ---- state ----

void KOrvanEquipIdentifyDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    if (m_pAgreeButton) {
        m_pAgreeButton->SetButtonDefaultState(0);
        const CCompItemData* equip = EquipInstance();
        const KPlayerFace main = KPlayerFace::MainPlayer();
        const int64_t price =
            equip && CItemManager::Exists() ? CItemManager::Instance()->CalcEquipIdentifyPayGold(equip->GetItemID()) : 0;
        if (!equip || !main || main.GetGold() < price) m_pAgreeButton->SetButtonDefaultState(2);
    }
    const bool running = m_pTimeBar && m_pTimeBar->IsVisible();
    SetButton(m_pButton1, running ? 2 : 0);
    SetButton(m_pButton3, running ? 2 : 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::UpdateBtnState")
}

// If the item row or the item itself cannot be found, the icon keeps its last state and a debug
// line is written. Hiding the icon is left to the case of an empty slot.
void KOrvanEquipIdentifyDlg::UpdateEquipIcon() {
    K_GUARD_BEGIN
    if (!m_pEquipIcon) return;
    if (m_oOriginEquip.unItemID == 0) {
        m_pEquipIcon->SetItemID(0);
        m_pEquipIcon->ShowWindow(eShow_Hide, 0);
        OnDirtyNotify();
        return;
    }
    const SITEMATTR* attr = IdentifyItem(m_oOriginEquip.unItemID);
    if (!attr) {
        KBasicString line;
        line.sprintf(u"Debug：UpdateEquipIcon() GetItemData, m_oOriginEquip.unItemID=%d", int32_t(m_oOriginEquip.unItemID));
        IdentifyDebug(line);
        return;
    }
    if (!EquipInstance()) {
        KBasicString line;
        line.sprintf(m_oEquipDrag.m_wSourceKind == 2 ? u"Debug：UpdateEquipIcon() Equiped m_oOriginEquip.unItemID=%d, BackPackIndex=%d"
                                                      : u"Debug：UpdateEquipIcon() m_oOriginEquip.unItemID=%d, BackPackIndex=%d",
                     int32_t(m_oOriginEquip.unItemID), int32_t(m_oOriginEquip.byIndex));
        IdentifyDebug(line);
        return;
    }
    m_pEquipIcon->SetItemPic(attr->strIconName, 1);
    m_pEquipIcon->SetItemID(attr->unItemID);
    m_pEquipIcon->ShowWindow(eShow_Show, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::UpdateEquipIcon")
}

void KOrvanEquipIdentifyDlg::UpdateIdentifyQualityCardIcon() {
    K_GUARD_BEGIN
    if (!m_pCardIcon) return;
    // With auto-put on, the window's own card record is emptied here, and OnCommand fills it again
    // from the widget's box. A call to this method after that would drop the chosen card, so the
    // handler for the box does not make one.
    if (SwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
        m_pCardIcon->ShowWindow(eShow_Hide, 0);
        m_oIdentifyQualityCard = SItemRef{};
        return;
    }
    if (m_oIdentifyQualityCard.unItemID == 0) {
        m_pCardIcon->SetItemID(0);
        m_pCardIcon->ShowWindow(eShow_Hide, 0);
    } else if (const SITEMATTR* attr = IdentifyItem(m_oIdentifyQualityCard.unItemID); !attr) {
        KBasicString line;
        line.sprintf(u"Debug：UpdateIdentifyQualityCardIcon() GetItemData, m_oIdentifyQualityCard.unItemID=%d",
                     int32_t(m_oIdentifyQualityCard.unItemID));
        IdentifyDebug(line);
    } else if (!BackpackItemAt(m_oIdentifyQualityCard.unItemID, m_oIdentifyQualityCard.byIndex)) {
        KBasicString line;
        line.sprintf(u"Debug：UpdateIdentifyQualityCardIcon() m_oIdentifyQualityCard.unItemID=%d",
                     int32_t(m_oIdentifyQualityCard.unItemID));
        IdentifyDebug(line);
    } else {
        m_pCardIcon->SetItemPic(attr->strIconName, 1);
        m_pCardIcon->SetItemID(attr->unItemID);
        m_pCardIcon->ShowWindow(eShow_Show, 0);
    }
    // Has to follow the changes above, because the guide button is shown or hidden by whether the
    // card icon is visible.
    UpdateTriggerTip();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::UpdateIdentifyQualityCardIcon")
}

// Shows the guide while no card icon is visible and hides it once there is one. With auto-put on
// it leaves the button alone, since the widget brings its own guide.
void KOrvanEquipIdentifyDlg::UpdateTriggerTip() {
    K_GUARD_BEGIN
    if (!m_pGuideButton || SwitchOn(FO_ENABLEAUTOPUTIBITEM)) return;
    const bool cardShown = m_pCardIcon && m_pCardIcon->IsVisible();
    m_pGuideButton->ShowWindow(cardShown ? eShow_Hide : eShow_Show, 0);
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::UpdateTriggerTip")
}

// Ties the widget to the equipment: an empty slot clears it, and a filled one unlocks its box and
// activates it. This is also what undoes the lock set by OnAgree. The list is brought up to date
// before the first item is put in, so that the choice does not come from an old list.
void KOrvanEquipIdentifyDlg::UpdateAutoPutItem() {
    K_GUARD_BEGIN
    if (!m_pAutoPut || !SwitchOn(FO_ENABLEAUTOPUTIBITEM)) return;
    if (m_oOriginEquip.unItemID == 0) {
        m_pAutoPut->ClearData();
        return;
    }
    m_pAutoPut->EnableCheckBox(1);
    m_pAutoPut->m_bActive = 1;
    m_pAutoPut->UpdateAutoFindItemList();
    m_pAutoPut->AutoPutFirstItem();
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::UpdateAutoPutItem")
}

// Writes the fixed texts, cost and gold. The editors are cleared before text is added, so repeated
// calls do not pile up paragraphs. Without a string manager the texts are empty.
void KOrvanEquipIdentifyDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    const KColor white{255, 255, 255, 255};
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    auto text = [&](uint32_t id) {
        KBasicString out;
        if (strings) strings->GetStringInfoData(id, out);
        return out;
    };
    if (m_apFixedEditor[0]) {
        m_apFixedEditor[0]->ClearData(1);
        m_apFixedEditor[0]->AddParagraph(text(19124), white, 0, 1);
    }
    if (m_apFixedEditor[1]) {
        m_apFixedEditor[1]->ClearData(1);
        KBasicString line;
        // The table text serves as the format string, so it must hold placeholders that fit a
        // single int argument.
        line.sprintf(text(19125).c_str(), 90);
        m_apFixedEditor[1]->AddParagraph(line, white, 0, 1);
    }
    if (m_apFixedEditor[2]) {
        m_apFixedEditor[2]->ClearData(1);
        m_apFixedEditor[2]->AddParagraph(text(19126), white, 0, 1);
        m_apFixedEditor[2]->AddParagraph(KBasicString(u"\n"), white, 0, 1);
        m_apFixedEditor[2]->AddParagraph(text(19127), white, 0, 1);
        m_apFixedEditor[2]->AddParagraph(KBasicString(u"\n"), white, 0, 1);
        m_apFixedEditor[2]->AddParagraph(text(19128), white, 0, 1);
    }
    UpdateEqupAddonString();
    // The price is worked out from the item id alone, while UpdateBtnState also needs the item to
    // exist. The cost can therefore still be shown while agree is off.
    const int64_t price = m_oOriginEquip.unItemID && CItemManager::Exists()
                              ? CItemManager::Instance()->CalcEquipIdentifyPayGold(m_oOriginEquip.unItemID)
                              : 0;
    m_strCost.sprintf(u"%lld", static_cast<long long>(price));
    const KPlayerFace main = KPlayerFace::MainPlayer();
    m_strGold.sprintf(u"%lld", static_cast<long long>(main ? main.GetGold() : 0));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::UpdateRenderString")
}

// Uses the name of the NPC being talked to. If there is no menu or no NPC, the title stays as it
// was.
void KOrvanEquipIdentifyDlg::UpdateTitle() {
    K_GUARD_BEGIN
    KOrvanNpcMenuDlg* menu =
        KWindowManager::Find<KOrvanNpcMenuDlg>(KOrvanNpcMenuDlg::kKind);
    KPawnBase* npc = menu ? menu->GetTalkNpcPawn() : nullptr;
    if (npc) SetStaticText(npc->m_strNickName, 0);
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::UpdateTitle")
}

// ---- agreeing and the result ----

void KOrvanEquipIdentifyDlg::OnAgree() {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (m_pTimeBar && m_pTimeBar->IsVisible()) {
        IdentifyDebug(KBasicString(u"Debug：OnAgree() TimeBar SKIP!!"));
        return;
    }
    // State 2 is the off state that UpdateBtnState sets for missing equipment or too little gold,
    // so those conditions are not tested again here.
    if (!m_pAgreeButton || m_pAgreeButton->m_nButtonState == 2) return;
    if (CItemManager::Exists() && CItemManager::Instance()->CheckSystemFunctionFlag(m_oOriginEquip.unItemID, kGrowWeaponFlag)) {
        ShowMessage(13908);
        return;
    }
    // The buttons go off before the request is sent, so a second click is stopped by the state
    // test above. UpdateBtnState brings them back.
    SetButton(m_pAgreeButton, 2);
    SetButton(m_pButton1, 2);
    SetButton(m_pButton3, 2);
    if (m_pAutoPut && SwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
        // Locks the widget so that the card choice stays as it was sent until UpdateAutoPutItem
        // unlocks it.
        m_pAutoPut->EnableCheckBox(0);
        m_pAutoPut->m_bActive = 0;
    }
    SendCommitBDL();
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::OnAgree")
}

// Fills three fixed places: equipment first, m_oUnused second, the card third. The flag on the
// first is 1 for a worn item, which tells the receiver how to read the slot number. An empty card
// goes out as id 0. Without a main player nothing is sent.
void KOrvanEquipIdentifyDlg::SendCommitBDL() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return;
    SEquipIdentifyRequest request;
    request.arrItem[0].bySlot = m_oOriginEquip.byIndex;
    request.arrItem[0].byFlag =
        SwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED) && m_oEquipDrag.m_wSourceKind == 2 ? 1 : 0;
    request.arrItem[0].dwItemID = m_oOriginEquip.unItemID;
    request.arrItem[1].bySlot = m_oUnused.byIndex;
    request.arrItem[1].dwItemID = m_oUnused.unItemID;
    request.arrItem[2].bySlot = m_oIdentifyQualityCard.byIndex;
    request.arrItem[2].dwItemID = m_oIdentifyQualityCard.unItemID;
    main.C2SEquipIdentifyCommit(request);
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::SendCommitBDL")
}

// Result 0 names the equipment in its message, so it has to be shown before ClearData4Response
// empties the slot. OnDrop and OnEquipIdentifyByItemDlg use 1 and 2 for their own refusals.
void KOrvanEquipIdentifyDlg::ShowResponseMessage(int32_t result) {
    K_GUARD_BEGIN
    switch (result) {
    case 0: {
        const SITEMATTR* attr = IdentifyItem(m_oOriginEquip.unItemID);
        if (attr && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(19131, attr->strItemName);
        break;
    }
    case 1: ShowMessage(19129); break;
    case 2: ShowMessage(19130); break;
    default:
        if (IsDebugOutputOn())
            CLogManager::Instance()->LogMessage(LOG_DEBUG, 13, u"KOrvanEquipIdentifyDlg::ShowResponseMessage eResult\n");
        break;
    }
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::ShowResponseMessage")
}

// A keep value of 1 takes the shorter clearing, which does not touch the card record itself; other
// values empty both slots. The refreshes come afterwards because they draw from the cleared
// references.
void KOrvanEquipIdentifyDlg::ClearData4Response(int32_t keep) {
    K_GUARD_BEGIN
    if (keep == 1)
        ClearStepData();
    else
        ClearData();
    UpdateEquipIcon();
    UpdateAutoPutItem();
    UpdateIdentifyQualityCardIcon();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::ClearData4Response")
}

// Clears the equipment, the marks and the time bar. Without a backpack it returns before changing
// anything, so equipment and time bar then stay as they are.
void KOrvanEquipIdentifyDlg::ClearStepData() {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = IdentifyBackpack();
    if (!backpack) return;
    backpack->ClearDragCount();
    if (SwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED)) SEquipWindowHooks::RefreshEquipWindows();
    m_oEquipDrag.Clear();
    m_oOriginEquip.unItemID = 0;
    if (m_pTimeBar) {
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
        m_pTimeBar->m_bRunning = 0;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::ClearStepData")
}

// Empties the window's records and stops the time bar, but lifts no marks in the backpack. Those
// are handled by the caller beforehand or by the closing branch of OnShowWindow.
void KOrvanEquipIdentifyDlg::ClearData() {
    K_GUARD_BEGIN
    if (m_pAutoPut && SwitchOn(FO_ENABLEAUTOPUTIBITEM)) m_pAutoPut->ClearData();
    m_oEquipDrag.Clear();
    m_oOriginEquip = SItemRef{};
    m_oIdentifyQualityCard = SItemRef{};
    if (m_pTimeBar) {
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
        m_pTimeBar->m_bRunning = 0;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::ClearData")
}

// ---- opening and closing ----

int KOrvanEquipIdentifyDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KOrvanBackpackMainDlg* backpack = IdentifyBackpack();
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (KWindowManager::Exists()) {
            KWindowManager::Instance()->ShowDialog(eShow_Show, kIdentifyBackpackKind, 0);
            if (SwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED)) KWindowManager::Instance()->ShowDialog(eShow_Show, kWornEquipKind, 0);
        }
        if (backpack) {
            backpack->SetAttachDialog(1);
            // The card and the equipment are put in automatically: no stack
            // is split while the window is open.
            if (SwitchOn(FO_ENABLEAUTOPUTIBITEM)) backpack->m_bCanCut = 0;
        }
        // Starts from empty slots, so the refreshes after it draw an empty window whatever was
        // left from the last opening.
        ClearData();
        UpdateRenderString();
        UpdateBtnState();
        UpdateEquipIcon();
        UpdateAutoPutItem();
        UpdateIdentifyQualityCardIcon();
    } else {
        if (KWindowManager::Exists()) {
            KWindowManager::Instance()->ShowDialog(eShow_Hide, kIdentifyBackpackKind, 0);
            if (SwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED)) KWindowManager::Instance()->ShowDialog(eShow_Hide, kWornEquipKind, 0);
        }
        if (backpack) {
            backpack->SetAttachDialog(0);
            // Drops the marks as a whole on closing, so the items do not have to be released one
            // by one. The window's own references stay until OnCancel or the next opening clears
            // them.
            backpack->ClearDragCount();
            if (SwitchOn(FO_ENABLEAUTOPUTIBITEM)) backpack->m_bCanCut = 1;
        }
    }
    return result;
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::OnShowWindow")
}

void KOrvanEquipIdentifyDlg::OnMoved(int32_t x, int32_t y) {
    // The effect handle follows the window at its offset; the identify flow
    // starts no effect of its own.
    (void)x;
    (void)y;
}

// Refuses to close while the time bar shows. Hiding comes first, as that lets OnShowWindow clear
// the backpack marks, and the references are emptied after it.
void KOrvanEquipIdentifyDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pTimeBar && m_pTimeBar->IsVisible()) return;
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    ClearData();
    if (KPlayerFace::MainPlayer()) KPlayerFace::MainPlayer().ToggleNpcFuncView(2, 52, 0);
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::OnCancel")
}

int KOrvanEquipIdentifyDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    // The parameter may be a window pointer or a plain number such as the guide type. It is
    // therefore only compared with the agree button here and never dereferenced.
    KWindowBase* sender = reinterpret_cast<KWindowBase*>(param);
    if (sender && sender == m_pAgreeButton) {
        OnAgree();
        return 1;
    }
    switch (command & 0xFFFF) {
    case 3:
        if (KOrvanBackpackMainDlg* backpack = IdentifyBackpack()) backpack->EnableSeparateIBGuideTime();
        return 1;
    case 7:
        if (m_pAutoPut && SwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
            // A ticked box puts its choice in as the card; an unticked one
            // takes the card out.
            uint32_t id = 0;
            uint8_t index = 0;
            if (m_pAutoPut->m_pCheckBox && m_pAutoPut->m_pCheckBox->GetCheck() != 0)
                m_pAutoPut->GetTheSelectItemIDAndIndex(id, index);
            // An unticked box leaves id and index at 0, which is the empty card, so one assignment
            // both sets and removes it. No backpack mark is set, as the widget holds the card.
            m_oIdentifyQualityCard = SItemRef{index, id};
            UpdateRenderString();
            UpdateBtnState();
        }
        return 1;
    case kGuideCommand:
        // The guide button, while no card lies in the window.
        if (m_oIdentifyQualityCard.unItemID == 0 && CItemFunctionManager::Exists())
            CItemFunctionManager::Instance()->TriggerIBItemGuide(int32_t(param));
        return 1;
    default: break;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::OnCommand")
}

// ---- tips and drawing ----

int KOrvanEquipIdentifyDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                         int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)hovered;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_pTip->Clear();
    if (index == -1 && hovered && hovered == m_pGuideButton) {
        SIBITEMGUIDEINFO* guide = nullptr;
        if (!SwitchOn(FO_ENABLEIBITEMGUIDEINFO) || !CItemFunctionManager::Exists() ||
            CItemFunctionManager::Instance()->GetIBItemGuideInfo(kGuideFunctionType, guide) != 0 || !guide)
            return 1;
        KBasicString text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(guide->nTextID), text);
        m_pTip->AddNewLineTipString(text, 290, 290, KColor{255, 255, 255, 255}, 1, 0);
        if (data) *data = m_pTip.get();
        return 0;
    }
    const SItemRef* ref = index == kEquipSubId ? &m_oOriginEquip : index == kCardSubId ? &m_oIdentifyQualityCard : nullptr;
    if (!ref || ref->unItemID == 0) return 1;
    // The equipment goes through EquipInstance because it may be worn; the card is looked up in
    // the backpack.
    const CCompItemData* item = index == kEquipSubId ? EquipInstance() : BackpackItemAt(ref->unItemID, ref->byIndex);
    if (!item) return 1;
    SItemTipArgument arg;
    const bool worn = index == kEquipSubId && m_oEquipDrag.m_wSourceKind == 2;
    // Area 1 means the worn slots and 0 the backpack, so the index next to it is read against the
    // right place.
    arg.nAreaType = worn ? 1 : 0;
    arg.byAreaIndex = ref->byIndex;
    arg.unTargetItemID = ref->unItemID;
    arg.pItem = item;
    if (KPlayerFace::MainPlayer()) arg.unOwnerID = uint32_t(KPlayerFace::MainPlayer().GetObjectId());
    if (m_pTip->GenerateItemTipData(item->Head(), &arg, nullptr) != 0) return 1;
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::QueryTipData")
}

// A window with a parent is drawn directly. Without a parent, background and amounts are drawn
// into a cache once and reused until it is no longer valid, so code that changes m_strCost or
// m_strGold has to report it through OnDirtyNotify, as UpdateRenderString does.
void KOrvanEquipIdentifyDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_pParent) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_bCacheValid) {
        StartCache();
        const uint8_t alpha = GetAlphaLevel(0);
        DrawOwnBackground(KColor{alpha, 255, 255, 255});
        // The window's position is subtracted beforehand so that adding it again cancels out: with
        // origin 0 and m_nX 200, -200 is passed and the sum is 0.
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        if (renderer) {
            const struct {
                const KBasicString* text;
                int32_t y;
            } lines[] = {{&m_strCost, kCostY}, {&m_strGold, kGoldY}};
            for (const auto& line : lines) {
                if (line.text->IsEmpty()) continue;
                // The amount's own colour, opaque: only the background
                // takes the window's alpha.
                const KColor& colour = GetMoneyAmountDifferColor(*line.text);
                const float width = renderer->CalcTextWidth(line.text->c_str(), 14, 0);
                // Aligns the amount to the right by starting its own width to the left of
                // kMoneyRight: a text 40 wide starts at kMoneyRight - 40.
                renderer->DrawText(int32_t(float(kMoneyRight) - width), line.y, line.text->c_str(), &colour, 0, 1, 14);
            }
        }
        EndCache();
    }
    // Tested again because the cache may have been built just above. The child windows are drawn
    // here on each pass, also when the cached picture is reused.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
        RenderChilds(abs, mode);
    }
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::RenderWindow")
}
