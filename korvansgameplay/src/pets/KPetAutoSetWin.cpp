// KPetAutoSetWin, the automatic-use settings panel (pets/KPetAutoSetWin.h).
#include "pets/KPetAutoSetWin.h"

#include <algorithm>
#include <cmath>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemOperationCycle.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "base/PetAttrInfo.h"
#include "skills/StateManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KDragDrop.h"
#include "ui/KSlider.h"
#include "ui/KWindowManager.h"
#include "pawn/KStateBase.h"

IMPLEMENT_KRUNTIME_CLASS(KPetAutoSetWin, KWindowBase, 0)

namespace {

// Indexed by kind, so the order has to match the eKind values: HP, MP, food.
constexpr uint16_t kAutoSetClass[KPetAutoSetWin::eKind_Count] = {KPetAutoSetWin::kClassHp, KPetAutoSetWin::kClassMp,
                                                                 KPetAutoSetWin::kClassFood};

KPlayerFace AutoSetMain() { return KPlayerFace::MainPlayer(); }

// Null without a main player, and callers treat null as no pet on duty.
SPetAttrInfo* AutoSetDuty() {
    const KPlayerFace main = AutoSetMain();
    return main ? main.GetOnDutyPet() : nullptr;
}

CItemAreaMain* AutoSetArea() {
    const KPlayerFace main = AutoSetMain();
    return main ? main.GetItemAreaMain() : nullptr;
}

// The highest backpack index that holds the item, or -1.
int32_t AutoSetLastIndex(uint32_t itemId) {
    // Starting at the last slot and searching backwards finds the highest index first. Without an
    // item area the result is -1, the same as not found.
    CItemAreaMain* area = AutoSetArea();
    return area ? area->GetPrevIndexByItemID(area->GetTotalSize() - 1, itemId) : -1;
}

// Left and top edges count as inside, right and bottom do not. The hidden state is not looked at,
// so an empty, hidden icon can still be found as a drop target.
bool AutoSetInside(const KWindowBase* w, int32_t x, int32_t y) {
    if (!w) return false;
    const KPoint at = w->GetWindowPos();
    return x >= at.x && y >= at.y && x < at.x + w->m_nWidth && y < at.y + w->m_nHeight;
}

KColor AutoSetWhite() { return KColor{255, 255, 255, 255}; }

}  // namespace

// Asks the server to use a backpack item for a pet other than the one on duty. UseForOthers takes
// 0 as sent; -1 means that the request was held back here.
int KPetAutoSetWin::SendOtherPetUse(int32_t slot, uint32_t itemId, uint64_t petId) {
    K_GUARD_BEGIN
    if (slot < 0 || slot > 255) {
        // The request carries the index in one byte: an item further on would
        // be used from the wrong slot.
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KPetAutoSetWin::TickWindow() backpack index %d of item %u does not fit the "
                                            u"pet item request; not sent\n",
                                            slot, itemId);
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 82, 37);
    // One byte of index and three zero bytes put the item id at offset 4 and the pet id at offset
    // 8 of the body, 16 bytes in all.
    message.WriteU8(uint8_t(slot));
    message.WriteZeros(3);
    message.WriteU32(itemId);
    message.WriteU64(petId);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPetAutoSetWin::SendOtherPetUse")
}

void KPetAutoSetWin::Init() {
    K_GUARD_BEGIN
    KWindowBase::Init();
    // Other methods test the hints for null, so they need a defined value before InitWindow binds
    // them.
    for (KWindowBase*& hint : m_apHint) hint = nullptr;
    K_GUARD_END(u"KPetAutoSetWin::Init")
}

// Takes the panel off the tick list before the base class teardown, as the counterpart to
// InitWindow.
void KPetAutoSetWin::Destroy() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->UnRegisterTickDialog(this);
    KWindowBase::Destroy();
    K_GUARD_END(u"KPetAutoSetWin::Destroy")
}

// Binds the children by layout position and then fits the panel to the feature switches. Missing
// or wrongly typed children stay null and are skipped wherever they are used.
void KPetAutoSetWin::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < n ? m_vecChild[i] : nullptr; };
    m_apBack[0] = child(ePos_Back1);
    m_apBack[1] = child(ePos_BackN);
    // Bars, icons and hints each lie in a row in the layout, in kind order. Position ePos_Bar0 + 2
    // is therefore the food bar.
    for (int32_t k = 0; k < eKind_Count; ++k) {
        m_apBar[k] = dynamic_cast<KSlider*>(child(ePos_Bar0 + k));
        m_apIcon[k] = dynamic_cast<KAcceleratePicture*>(child(ePos_Icon0 + k));
        m_apHint[k] = child(ePos_Hint0 + k);
        if (KSlider* bar = m_apBar[k]) {
            const KBasicString pic(u"PET.PETAI023");
            bar->SetPicSwitchBar(pic, pic, pic);
            bar->SetSizeSwitchBar(16, 16);
            bar->m_bWholeBarPic = 1;
        }
    }
    if (n < ePos_Count)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KPetAutoSetWin::InitWindow() the layout gives %d of %d children\n",
                                            n, int32_t(ePos_Count));
    // With the switch off the hints are hidden once here. UpdateWinTip tests the same switch and
    // so never brings them back.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETHPMPFOODTIP))
        for (KWindowBase* hint : m_apHint)
            if (hint) hint->ShowWindow(eShow_Hide, 0);
    // Where at most one pet can be summoned the first background stays, otherwise the second, with
    // the panel 41 wider.
    if (CSysFunctionManager::SwitchValue(FO_MAXPETSUMMONNUM) <= 1) {
        if (m_apBack[1]) m_apBack[1]->ShowWindow(eShow_Hide, 0);
    } else {
        if (m_apBack[0]) m_apBack[0]->ShowWindow(eShow_Hide, 0);
        m_nWidth += 41;
        // Bars grow by the same 41 by which icons and hints move right, so the gap between them is
        // unchanged.
        for (int32_t k = 0; k < eKind_Count; ++k) {
            if (m_apIcon[k]) m_apIcon[k]->MoveToDelta(41, 0);
            if (m_apHint[k]) m_apHint[k]->MoveToDelta(41, 0);
            if (KSlider* bar = m_apBar[k]) {
                bar->m_nWidth += 41;
                bar->SetSizeSliderGap(181, 7);
                bar->SetRange(100);
            }
        }
    }
    K_GUARD_END(u"KPetAutoSetWin::InitWindow")
}

// Puts the panel back to having no settings. With all item ids at 0 UseForDuty returns at once,
// and with the list cleared UseForOthers has no pet to serve.
void KPetAutoSetWin::ResetWindowInfo() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < eKind_Count; ++k) {
        Item(k).unItemID = 0;
        if (m_apBar[k]) m_apBar[k]->SetPosition(0);
        if (m_apIcon[k]) {
            m_apIcon[k]->SetDragType(0);
            m_apIcon[k]->SetRealID(0);
        }
    }
    m_vecOtherPet.clear();
    K_GUARD_END(u"KPetAutoSetWin::ResetWindowInfo")
}

// The slider position as a ratio, compared directly with the value's share in UseForDuty. A
// missing bar gives 0, and a share of 0 or more is never below that.
float KPetAutoSetWin::Threshold(int32_t kind) const {
    K_GUARD_BEGIN
    const KSlider* bar = Bar(kind);
    return bar ? bar->GetPercentRatio() : 0.0f;
    K_GUARD_END(u"KPetAutoSetWin::Threshold")
}

// Touches the picture only; the item id in the setting is left to the caller.
void KPetAutoSetWin::EmptyIcon(int32_t kind) {
    K_GUARD_BEGIN
    if (KAcceleratePicture* icon = Icon(kind)) {
        icon->SetDragType(0);
        icon->SetRealID(0);
        icon->SetSourceIndex(0);
        icon->ShowWindow(eShow_Hide, 0);
    }
    K_GUARD_END(u"KPetAutoSetWin::EmptyIcon")
}

// Matches one icon with the backpack. The result is 0 when the item is there and its index is
// current, 1 when the icon was emptied, and -1 when the item does not fit or could not be read and
// the icon was left as it was. UseForDuty goes on only with 0.
int32_t KPetAutoSetWin::UpdatePicItem(int32_t kind) {
    K_GUARD_BEGIN
    if (kind < 0 || kind >= eKind_Count) return -1;
    SPetItemSlot& item = Item(kind);
    if (item.unItemID == 0) {
        EmptyIcon(kind);
        OnDirtyNotify();
        return 1;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(item.unItemID);
    // The class must belong to this kind, so an MP item in the HP setting is never used.
    if (!attr || attr->wClassify != kAutoSetClass[kind]) return -1;
    const int32_t slot = AutoSetLastIndex(item.unItemID);
    if (slot == -1) {
        // Emptied as for no item (the setting keeps its id).
        EmptyIcon(kind);
        OnDirtyNotify();
        return 1;
    }
    // The stored index may be out of date after items were moved, and UseForDuty uses the item by
    // this index.
    item.nIndex = slot;
    CItemAreaMain* area = AutoSetArea();
    SPLAYERITEM record;
    if (!area || area->GetItemByIDIndex_ITEM(item.unItemID, slot, record) != 0) return -1;
    const int32_t count = area->GetTotalPushedByItemID(item.unItemID);
    // Here the id is forgotten as well, unlike the case above where no slot was found.
    if (count == 0) {
        EmptyIcon(kind);
        item.unItemID = 0;
        OnDirtyNotify();
        return 1;
    }
    if (KAcceleratePicture* icon = Icon(kind)) {
        icon->SetDragType(1);
        // Limited to the 16 bits the picture takes: 70000 shows as 65535.
        icon->SetItemPic(attr->strIconName, uint16_t(std::clamp(count, 0, 0xFFFF)));
        icon->SetRealID(item.unItemID);
        icon->SetSourceIndex(uint16_t(slot));
        icon->ShowWindow(eShow_Show, 0);
    }
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KPetAutoSetWin::UpdatePicItem")
}

// A hint is visible exactly while its icon is hidden, so this has to run after the icons have been
// updated.
void KPetAutoSetWin::UpdateWinTip() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETHPMPFOODTIP)) return;
    for (int32_t k = 0; k < eKind_Count; ++k) {
        if (!m_apHint[k] || !m_apIcon[k]) continue;
        m_apHint[k]->ShowWindow(m_apIcon[k]->IsHidden() ? eShow_Show : eShow_Hide, 0);
    }
    K_GUARD_END(u"KPetAutoSetWin::UpdateWinTip")
}

// Marks the kinds that may be tried in this pass. A forced call marks all three and records their
// present values; otherwise only a value that differs from the recorded one is marked. Flags are
// lowered in UseForDuty alone.
void KPetAutoSetWin::UpdateRefreshFlags(int32_t force) {
    K_GUARD_BEGIN
    const SPetAttrInfo* pet = AutoSetDuty();
    if (!pet) return;
    // Listed in eKind order, since the loop index selects both value and flag.
    const int32_t values[eKind_Count] = {pet->nCurHP, pet->nCurMP, int32_t(pet->wHunger)};
    for (int32_t k = 0; k < eKind_Count; ++k) {
        if (force) {
            m_abRefresh[k] = 1;
            m_awLastSeen[k] = uint16_t(values[k]);
        } else if (int32_t(m_awLastSeen[k]) != values[k]) {
            m_abRefresh[k] = 1;
        }
    }
    K_GUARD_END(u"KPetAutoSetWin::UpdateRefreshFlags")
}

// Collects the attribute changes of all skill states on the pawn in one set. A null or destroyed
// pawn leaves the set cleared, which means no bonus.
void KPetAutoSetWin::CalcStateConst(SConstSet& out, KPawnBase* pawn) {
    K_GUARD_BEGIN
    SConstSet::Clear(out);
    if (!pawn || pawn->m_bDestroyed) return;
    for (KStateBase* state : pawn->m_vecpSkillState) {
        if (!state) continue;
        if (const SStateData* record = state->m_pStateData)
            for (const SAttrChange& c : record->vecAttr) AddConstValue(out, c.nKind, c.nValue);
        // A pair of two zeros is an unused entry; one with only one zero still counts.
        for (const auto& pair : state->m_wValuePair)
            if (pair[0] != 0 || pair[1] != 0) AddConstValue(out, pair[0], int32_t(pair[1]));
    }
    // The limits apply to the total, so they come after the loop: an attack rate sum of 250
    // becomes 200, a run rate sum of -130 becomes -100.
    SetConstValue(out, EAT_ATKRATE, std::clamp(out.GetValue(EAT_ATKRATE), 0, 200));
    SetConstValue(out, EAT_RUNRATE, std::clamp(out.GetValue(EAT_RUNRATE), -100, 100));
    K_GUARD_END(u"KPetAutoSetWin::CalcStateConst")
}

// Visible ticks count down to a pass. Each pass sets the refresh flags, then serves the pet on
// duty and after it the others.
void KPetAutoSetWin::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KWindowBase::TickWindow(viewport, elapsed);
    // The panel ticks as a tick window of its own: the passes count only
    // while the panel and its window are shown.
    if (!IsVisible()) return;
    // Added before the early return below, so that it counts every visible tick and not just the
    // one that ends the countdown.
    m_dOtherAccum += elapsed;
    const double v = m_dCheckCountdown - elapsed;
    if (v > 0.0) {
        m_dCheckCountdown = v;
        return;
    }
    m_dCheckCountdown = kPassSeconds;
    // Five passes react to changed values only. The sixth forces all flags, so a kind whose value
    // stood still gets another try.
    if (s_byPassCounter < 5) {
        ++s_byPassCounter;
        UpdateRefreshFlags(0);
    } else {
        s_byPassCounter = 0;
        UpdateRefreshFlags(1);
    }
    SPetAttrInfo* duty = AutoSetDuty();
    // Without a pet on duty the pass ends here, for the other pets too.
    if (!duty) return;
    UseForDuty(*duty);
    UseForOthers();
    K_GUARD_END(u"KPetAutoSetWin::TickWindow")
}

// Compares each value of the pet on duty with its slider and uses the chosen item through the
// backpack. Each kind is handled on its own, so one pass can use up to three items.
void KPetAutoSetWin::UseForDuty(SPetAttrInfo& pet) {
    K_GUARD_BEGIN
    if (Item(eKind_Hp).unItemID == 0 && Item(eKind_Mp).unItemID == 0 && Item(eKind_Food).unItemID == 0) return;
    const KPlayerFace main = AutoSetMain();
    SConstSet bonus;
    // Without a pawn for the pet the bonus set is not filled from any state.
    if (KPawnBase* pawn = main ? main.GetOnDutyPetActor(pet.qwPetID) : nullptr) CalcStateConst(bonus, pawn);
    // HP and MP are measured against the maximum plus the state bonus, food against a fixed 10000:
    // a hunger value of 2500 is a share of 0.25.
    const double wholes[eKind_Count] = {double(pet.afAttrValue[8]) + bonus.GetValue(EAT_HP),
                                        double(pet.afAttrValue[9]) + bonus.GetValue(EAT_MP), 10000.0};
    const int32_t values[eKind_Count] = {pet.nCurHP, pet.nCurMP, int32_t(pet.wHunger)};
    for (int32_t k = 0; k < eKind_Count; ++k) {
        if (!m_abRefresh[k] || !m_apBar[k]) continue;
        // A maximum with its bonus of 0 or less has no share: nothing is used.
        if (!(wholes[k] > 0.0)) continue;
        // In single precision, as the threshold: a share equal to it is not
        // below it.
        const float ratio = float(values[k]) / float(wholes[k]);
        // UpdatePicItem comes second because it changes the icon and refreshes the index; it runs
        // only when the share is really below the slider.
        if (!(ratio < Threshold(k)) || UpdatePicItem(k) != 0) continue;
        KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
        if (backpack && KOrvanBackpackMainDlg::CheckUsingItem4Real(Item(k).nIndex) == 0)
            backpack->OnUsingItem4Real(Item(k).nIndex);
        // Lowered even when the backpack check declined the item, so it is not tried again on
        // every pass.
        m_abRefresh[k] = 0;
        if (k == eKind_Food) {
            m_awLastSeen[k] = pet.wHunger;
        } else {
            const int32_t bonusK = bonus.GetValue(k == eKind_Hp ? EAT_HP : EAT_MP);
            const float maximum = k == eKind_Hp ? pet.afAttrValue[8] : pet.afAttrValue[9];
            const int32_t whole = int32_t(std::trunc(maximum)) + bonusK;
            // The recorded value is capped at the maximum with its bonus: 1200 HP against 1000
            // plus 100 is stored as 1100.
            m_awLastSeen[k] = uint16_t(values[k] > whole ? whole : values[k]);
        }
        UpdateWinTip();
    }
    K_GUARD_END(u"KPetAutoSetWin::UseForDuty")
}

// Serves the pets in m_vecOtherPet by their own stored items and percentages instead of the
// sliders. These uses go out as requests naming the pet.
void KPetAutoSetWin::UseForOthers() {
    K_GUARD_BEGIN
    if (m_dOtherAccum < kPassSeconds) return;
    // One pass is subtracted instead of resetting to 0, so the surplus time counts towards the
    // next one.
    m_dOtherAccum -= kPassSeconds;
    const KPlayerFace main = AutoSetMain();
    if (!main) return;
    // Shared by all pets in the pass: if two pets are low on HP, the first gets the request and
    // the second waits for a later pass.
    bool sent[eKind_Count] = {};
    for (const SPetAutoUseInfo& info : m_vecOtherPet) {
        SPetAttrInfo* pet = main.GetPetAttrInfo(info.qwPetID);
        KPawnBase* pawn = main.GetOnDutyPetActor(info.qwPetID);
        // Both the record and the pawn are needed, one for the values and one for the state bonus.
        if (!pet || !pawn) continue;
        SConstSet bonus;
        CalcStateConst(bonus, pawn);
        const int32_t items[eKind_Count] = {info.nHpItemID, info.nMpItemID, info.nFoodItemID};
        const float wholes[eKind_Count] = {pet->afAttrValue[8] + float(bonus.GetValue(EAT_HP)),
                                           pet->afAttrValue[9] + float(bonus.GetValue(EAT_MP)), 10000.0f};
        const float values[eKind_Count] = {float(pet->nCurHP), float(pet->nCurMP), float(pet->wHunger)};
        const float percents[eKind_Count] = {info.fHpPercent, info.fMpPercent, info.fFoodPercent};
        for (int32_t k = 0; k < eKind_Count; ++k) {
            if (sent[k] || items[k] <= 0 || !(wholes[k] > 0.0f)) continue;
            // These settings are percentages, unlike the slider ratio: 300 of 1000 gives 30, which
            // is below a setting of 40 but not below one of 30.
            if (!(values[k] / wholes[k] * 100.0f < percents[k])) continue;
            // Looked up just before sending, because the request carries the slot as well as the
            // item id.
            const int32_t slot = AutoSetLastIndex(uint32_t(items[k]));
            if (slot == -1 || !CItemOperationCycle::Backpack() || KOrvanBackpackMainDlg::CheckUsingItem4Real(slot) != 0)
                continue;
            // Only a successful send marks the kind, so after a failure the next pet can still
            // have its turn.
            if (SendOtherPetUse(slot, uint32_t(items[k]), info.qwPetID) == 0) sent[k] = true;
        }
    }
    K_GUARD_END(u"KPetAutoSetWin::UseForOthers")
}

int KPetAutoSetWin::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || element < 0 || element >= eKind_Count) return 0;
    data->Clear();
    // A pet window's own slot picture: drag type 1, source kind 26.
    data->m_wDragType = 1;
    data->m_wSourceKind = kDragKind;
    data->m_dwItemId = Item(element).unItemID;
    // The slot index carries the kind, and OnDropped reads it back to know which setting to clear.
    data->m_wSlotIndex = uint16_t(element);
    data->m_pSourceWindow = this;
    return 1;
    K_GUARD_END(u"KPetAutoSetWin::AskDragData")
}

// Gives the kind under the cursor or -1. A null icon never matches, so a result of 0 or more also
// proves that the icon exists, which AskDragDock depends on.
int32_t KPetAutoSetWin::IconAtCursor() const {
    K_GUARD_BEGIN
    if (!CInputManager::Exists()) return -1;
    const int32_t x = int32_t(CInputManager::Instance()->m_ptCursor.x);
    const int32_t y = int32_t(CInputManager::Instance()->m_ptCursor.y);
    for (int32_t k = 0; k < eKind_Count; ++k)
        if (AutoSetInside(m_apIcon[k], x, y)) return k;
    return -1;
    K_GUARD_END(u"KPetAutoSetWin::IconAtCursor")
}

// Any item of the three classes is accepted over the whole panel. The docking point is given only
// over the icon of the matching kind.
int KPetAutoSetWin::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr || (attr->wClassify != kClassHp && attr->wClassify != kClassMp && attr->wClassify != kClassFood)) return 0;
    const int32_t kind = IconAtCursor();
    if (kind >= 0 && attr->wClassify == kAutoSetClass[kind]) {
        const uint32_t id = data->m_dwItemId;
        // These items are refused over their own icon although the class matches.
        if (kind == eKind_Hp && (id == 108021 || id == 108022)) return 0;
        if (kind == eKind_Mp && (id == 108024 || id == 108025)) return 0;
        if (dock) *dock = m_apIcon[kind]->GetWindowPos();
    }
    return 1;
    K_GUARD_END(u"KPetAutoSetWin::AskDragDock")
}

// 0 means that the drop is not for this panel; 1 means that it was dealt with, even if nothing was
// set.
int KPetAutoSetWin::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 0;
    const int32_t index = int32_t(data->m_wSlotIndex);
    SPLAYERITEM head;
    if (CItemAreaMain* area = AutoSetArea();
        area && area->GetItemByIDIndex_ITEM(data->m_dwItemId, index, head) == CItemAreaMain::kFound) {
        // The flag test takes a CCompItemData, so the head just read is copied into a temporary
        // one.
        CCompItemData held;
        held.CopyHead(head);
        if (CItemManager::GetPlayerItem_DynamicFlag(&held, 4) || CItemManager::GetPlayerItem_DynamicFlag(&held, 5)) {
            CItemOperationCycle::ShowMessage(18956);
            return 1;
        }
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr) return 0;
    const int32_t kind = IconAtCursor();
    // A drop beside the icons or on one of another kind changes no setting but still returns 1.
    if (kind >= 0 && attr->wClassify == kAutoSetClass[kind]) {
        // Food needs neither a pet on duty nor a minimum level; HP and MP items need both.
        if (kind != eKind_Food) {
            const SPetAttrInfo* duty = AutoSetDuty();
            if (!duty) {
                UpdateWinTip();
                return 1;
            }
            if (duty->byLevel < attr->byMinLev) {
                CItemOperationCycle::ShowMessage(13801);
                return 1;
            }
        }
        if (!CItemOperationCycle::Backpack()) return 1;
        // Stored before UpdatePicItem, which reads the setting and may move the index to the
        // highest slot holding the same item.
        Item(kind) = SPetItemSlot{index, data->m_dwItemId};
        // The icon takes the dropped record's kind (1, a backpack item).
        if (m_apIcon[kind]) m_apIcon[kind]->SetDragType(data->m_wSourceKind);
        UpdatePicItem(kind);
        OnDirtyNotify();
    }
    UpdateWinTip();
    return 1;
    K_GUARD_END(u"KPetAutoSetWin::OnDrop")
}

// Dragging an icon out of the panel clears its setting. Drags from other windows, results other
// than 0 and releases inside the panel keep it.
void KPetAutoSetWin::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_pSourceWindow != this || result != 0) return;
    if (AutoSetInside(this, point.x, point.y)) return;
    // AskDragData stored the kind in the slot index; the range test below guards the access
    // through Item.
    const int32_t kind = int32_t(data->m_wSlotIndex);
    if (CItemOperationCycle::ItemRow(data->m_dwItemId) && kind >= 0 && kind < eKind_Count) {
        // With the id at 0 UpdatePicItem empties the icon, and UpdateWinTip then brings the hint
        // back.
        Item(kind).unItemID = 0;
        UpdatePicItem(kind);
        OnDirtyNotify();
    }
    UpdateWinTip();
    K_GUARD_END(u"KPetAutoSetWin::OnDropped")
}

// Returns 0 with a tip, 1 without one and -1 when no pet is on duty. The outputs have their
// defaults before the first return.
int KPetAutoSetWin::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                 int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (data) *data = nullptr;
    if (!AutoSetDuty()) return -1;
    m_Tip.ClearTipData();
    // Hints are numbered 10 to 12. A hovered hint overrides the index passed in; the null test
    // keeps a missing hint from matching no window.
    int32_t sub = index;
    for (int32_t k = 0; k < eKind_Count; ++k)
        if (hovered && hovered == m_apHint[k]) sub = 10 + k;
    if (sub == -1 || !CSysFunctionManager::IsSwitchOn(FO_ENABLEPETHPMPFOODTIP) || sub < 10 || sub > 12) return 1;
    // The three texts have consecutive ids: the food hint is number 12 and shows text 16891.
    m_Tip.AddNewLineTipString(uint32_t(16889 + (sub - 10)), AutoSetWhite(), 0, 0);
    if (data) *data = &m_Tip;
    return 0;
    K_GUARD_END(u"KPetAutoSetWin::QueryTipData")
}

// Backgrounds come first, then bars, then icons, so later parts lie on top of earlier ones.
void KPetAutoSetWin::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    for (KWindowBase* back : m_apBack)
        if (back && !back->IsHidden()) back->DrawCacheBackPic(0, float(at.x), float(at.y), 1.0f, 1.0f, 0, nullptr, 0, 0, 0);
    for (KSlider* bar : m_apBar)
        if (bar && !bar->IsHidden()) bar->RenderWindow(at, mode);
    for (KAcceleratePicture* icon : m_apIcon)
        if (icon && !icon->IsHidden()) icon->RenderWindow(at, mode);
    K_GUARD_END(u"KPetAutoSetWin::RenderWindow")
}
