/*
 * Collects the terms for an auction, either for an item docked from the backpack or for an earlier
 * auction put up again through SetReAuctionData. Docking an item proposes both prices; the popup
 * edits and check boxes then change prices and duration, and the fee label is refreshed with them.
 * OnOK checks the terms, packs them into a request and hands it to a message box, whose callback
 * sends it once the player agrees. Prices are stored as int32_t but compared and shown as
 * uint32_t. Hiding the window brings the auction house back.
 */
#include "trade/KOrvanAuctionSetupDlg.h"

#include <cstring>

#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "base/KPlayerFace.h"
#include "trade/AuctionHouseManager.h"
#include "trade/KAuctionPages.h"
#include "trade/KOrvanAuctionHouseDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanAuctionSetupDlg, KOrvanInputItemBaseDlg, 0)

namespace {

constexpr uint32_t kSetupUserFlagNoAuction = 0x40;
constexpr int32_t kSetupCheckEvent = 7;

const SITEMATTR* SetupItemAttr(uint32_t itemId) {
    if (!CItemManager::Exists()) return nullptr;
    const SITEMATTR* attr = nullptr;
    return CItemManager::Instance()->GetItemData(itemId, attr) == 0 ? attr : nullptr;
}

void SetupMessageBox(uint32_t id) {
    KOrvansWindowManager::MessageBox(id, nullptr, nullptr, 0, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0,
                                     0, 0);
}

}  // namespace

void KOrvanAuctionSetupDlg::class_PropertiesSetup() {}

KOrvanAuctionSetupDlg* KOrvanAuctionSetupDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanAuctionSetupDlg>(kKind);
    K_GUARD_END(u"KOrvanAuctionSetupDlg::Find")
}

// The rate is 1, 2 or 3 percent for classes 4, 5 and 6, and 4 percent for anything else. A base
// price of 250 in class 5 costs 250 * 2 / 100 = 5; 99 in class 4 gives 0 and is raised to 1. The
// product is taken in 64 bits because 4,000,000,000 * 4 no longer fits in 32; after the division
// the fee fits again.
uint32_t KOrvanAuctionSetupDlg::ComputeFee(uint32_t basePrice, int32_t durationClass) {
    K_GUARD_BEGIN
    const uint64_t rate = durationClass == 4 ? 1 : durationClass == 5 ? 2 : durationClass == 6 ? 3 : 4;
    const uint64_t fee = uint64_t(basePrice) * rate / 100;
    return fee == 0 ? 1u : uint32_t(fee);
    K_GUARD_END(u"KOrvanAuctionSetupDlg::ComputeFee")
}

void KOrvanAuctionSetupDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanInputItemBaseDlg::InitWindow();
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pBasePrice = dynamic_cast<KOrvanPopupEdit*>(child(2));
    m_pSatisfiedPrice = dynamic_cast<KOrvanPopupEdit*>(child(3));
    m_pFeeLabel = child(4);
    // Children 5 to 8 are the four duration boxes, and array index i stands for class i + 4
    // throughout this dialog.
    for (int32_t i = 0; i < 4; ++i) m_apCheck[i] = dynamic_cast<KCheckBox*>(child(5 + i));
    // The base keeps children 0, 1 and 9 here; 9 gives the slot its place.
    m_pThirdChild = child(9);
    m_pSlotAnchor = child(9);
    // Makes the one item slot only if there is none yet. The anchor has to be set by then, since
    // it gives the slot its place.
    if (GetSlotCount() == 0) KOrvanInputItemBaseDlg::InitWindow(1);
    if (KItemPicture* slot = GetSlotWindow(0)) slot->SetStaticTextPos(34, 16, 0);
    if (m_pBasePrice) m_pBasePrice->SetPopupCallBack(this, &KOrvanAuctionSetupDlg::OnBasePricePopupCallBack);
    if (m_pSatisfiedPrice) m_pSatisfiedPrice->SetPopupCallBack(this, &KOrvanAuctionSetupDlg::OnSatisfiedPricePopupCallBack);
    if (m_pOKButton) m_pOKButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOK(); };
    // Comes last because it writes through the fields, boxes and button bound above.
    Reset();
    K_GUARD_END(u"KOrvanAuctionSetupDlg::InitWindow")
}

// Prices are shown unsigned: a stored -1 is 0xFFFFFFFF and appears as 4294967295.
void KOrvanAuctionSetupDlg::SetPriceText(KOrvanPopupEdit* field, uint32_t value) {
    K_GUARD_BEGIN
    if (!field) return;
    KBasicString text;
    text.sprintf(u"%u", value);
    field->SetWindowText(text, 0);
    K_GUARD_END(u"KOrvanAuctionSetupDlg::SetPriceText")
}

// Returns 1 only for an item that passes each test below. A re-auction takes no dropped item,
// because its item is already fixed by SetReAuctionData.
int32_t KOrvanAuctionSetupDlg::CheckCorrectItem(SDragData* data) {
    K_GUARD_BEGIN
    if (m_bReAuction || !data || !CItemManager::Exists()) return 0;
    const CItemManager* items = CItemManager::Instance();
    if (items->CheckSummonItemIsCoolDown(data->m_dwItemId)) return 0;
    const CCompItemData* item = BackpackItem(int32_t(data->m_wSlotIndex));
    if (!item) return 0;
    const SITEMATTR* attr = SetupItemAttr(data->m_dwItemId);
    if (!attr) return 0;
    // Both the UID and the rent data have to be empty, so an item carrying either one is refused.
    if (!item->IsUIDEmpty() || !item->IsRentDataEmpty()) return 0;
    // An item without a price has no trade value to start from.
    if (attr->nPrice == 0) return 0;
    if (!items->CheckItemTypeCanAuction(attr->wClassify)) return 0;
    if (items->CheckUserFunctionFlag(data->m_dwItemId, kSetupUserFlagNoAuction)) return 0;
    return 1;
    K_GUARD_END(u"KOrvanAuctionSetupDlg::CheckCorrectItem")
}

void KOrvanAuctionSetupDlg::ProcessIncorrectItem(SDragData* data) {
    K_GUARD_BEGIN
    if (m_bReAuction || !data || !CStringInfoManager::Exists()) return;
    const SITEMATTR* attr = SetupItemAttr(data->m_dwItemId);
    if (!attr) return;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    KBasicString format, text;
    strings->GetStringInfoData(18200, format);
    // The format is string 18200 from the table; the item name is the only argument, so the text
    // may not ask for more.
    text.sprintf(format.c_str(), attr->strItemName);
    strings->ShowGameMessage(text.c_str());
    const SStringInfo* info = nullptr;
    const int32_t type = strings->GetStringInfo(18200, info) == 0 && info ? int32_t(info->m_byCenterMessageType) : 0;
    if (KOrvanCenterInfoDlg* centre = KOrvansWindowManager::s_pCenterInfoDlg) centre->ShowCenterInfo(text, type);
    K_GUARD_END(u"KOrvanAuctionSetupDlg::ProcessIncorrectItem")
}

// Reset runs first because it zeroes the prices worked out below. Five items at price 300 give a
// base of 1500 and a satisfied price of 15000. An item without attributes leaves both at 0, which
// keeps the OK button in state 2.
void KOrvanAuctionSetupDlg::OnDocked() {
    K_GUARD_BEGIN
    Reset();
    const SInputItemSlot slot = m_vecSlots.empty() ? SInputItemSlot{} : m_vecSlots[0];
    const SITEMATTR* attr = SetupItemAttr(slot.unItemID);
    const uint64_t base = attr ? uint64_t(slot.byCount) * uint64_t(uint32_t(attr->nPrice)) : 0;
    // The cap stops a large product from wrapping around: a base of 2,000,000,000 stays, while ten
    // times that becomes 4,294,967,295. If the base reaches the cap too, both prices are equal and
    // RefreshButtonState does not enable OK.
    m_nBasePrice = int32_t(uint32_t(std::min<uint64_t>(base, 0xFFFFFFFFull)));
    m_nSatisfiedPrice = int32_t(uint32_t(std::min<uint64_t>(base * 10, 0xFFFFFFFFull)));
    SetPriceText(m_pBasePrice, uint32_t(m_nBasePrice));
    SetPriceText(m_pSatisfiedPrice, uint32_t(m_nSatisfiedPrice));
    UpdateRenderString();
    RefreshButtonState();
    m_bReAuction = 0;
    UpdateButtonState();
    K_GUARD_END(u"KOrvanAuctionSetupDlg::OnDocked")
}

// An index out of range clears no slot, but the terms are reset all the same.
void KOrvanAuctionSetupDlg::OnDropped(int32_t slot) {
    K_GUARD_BEGIN
    if (slot >= 0 && slot < GetSlotCount()) {
        m_vecSlots[size_t(slot)].unItemID = 0;
        if (KItemPicture* picture = GetSlotWindow(slot)) picture->SetItemID(0);
    }
    Reset();
    UpdateButtonState();
    K_GUARD_END(u"KOrvanAuctionSetupDlg::OnDropped")
}

void KOrvanAuctionSetupDlg::OnBasePricePopupCallBack(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* dialog = static_cast<KOrvanAuctionSetupDlg*>(owner);
    if (!dialog || !data || size < int32_t(2 * sizeof(int32_t))) return;
    const auto* result = static_cast<const SPopupCallbackData*>(data);
    dialog->OnUpdateBasePrice(result->nResult, result->nNumber);
    K_GUARD_END(u"KOrvanAuctionSetupDlg::OnBasePricePopupCallBack")
}

void KOrvanAuctionSetupDlg::OnSatisfiedPricePopupCallBack(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* dialog = static_cast<KOrvanAuctionSetupDlg*>(owner);
    if (!dialog || !data || size < int32_t(2 * sizeof(int32_t))) return;
    const auto* result = static_cast<const SPopupCallbackData*>(data);
    dialog->OnUpdateSatisfiedPrice(result->nResult, result->nNumber);
    K_GUARD_END(u"KOrvanAuctionSetupDlg::OnSatisfiedPricePopupCallBack")
}

void KOrvanAuctionSetupDlg::OnUpdateBasePrice(int32_t confirmed, int32_t value) {
    K_GUARD_BEGIN
    if (!confirmed) return;
    if (value == 0) {
        SetupMessageBox(2806);
        return;
    }
    // The base price has to stay strictly below the satisfied price, so the order of edits
    // matters: from 1500 and 15000, a base of 20000 is refused until the satisfied price has been
    // raised above it.
    if (uint32_t(value) >= uint32_t(m_nSatisfiedPrice)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18201);
        SetupMessageBox(18201);
        return;
    }
    m_nBasePrice = value;
    SetPriceText(m_pBasePrice, uint32_t(value));
    UpdateRenderString();
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanAuctionSetupDlg::OnUpdateBasePrice")
}

void KOrvanAuctionSetupDlg::OnUpdateSatisfiedPrice(int32_t confirmed, int32_t value) {
    K_GUARD_BEGIN
    if (!confirmed) return;
    // Zero needs no test of its own here: no unsigned base price is below 0, so a value of 0 is
    // refused by this comparison.
    if (uint32_t(value) <= uint32_t(m_nBasePrice)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18201);
        SetupMessageBox(18201);
        return;
    }
    m_nSatisfiedPrice = value;
    SetPriceText(m_pSatisfiedPrice, uint32_t(value));
    UpdateRenderString();
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanAuctionSetupDlg::OnUpdateSatisfiedPrice")
}

// The low word of the command is the event and the high word of the parameter is the box's
// duration class, so 0x00050000 selects class 5.
int KOrvanAuctionSetupDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == kSetupCheckEvent) RefreshCheckBox(int32_t((uint32_t(param) >> 16) & 0xFFFF));
    return 1;
    K_GUARD_END(u"KOrvanAuctionSetupDlg::OnCommand")
}

void KOrvanAuctionSetupDlg::RefreshCheckBox(int32_t durationClass) {
    K_GUARD_BEGIN
    // The check boxes carry the classes 4 to 7 as their layout IDs; another
    // number (a box without its "ID") names no duration the server knows.
    if (durationClass < kFirstDurationClass || durationClass >= kFirstDurationClass + 4) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KOrvanAuctionSetupDlg::RefreshCheckBox: duration class %d is not 4-7; "
                                            u"the choice stays %d\n",
                                            durationClass, m_nDuration);
        // Taking the present duration leads into the branch below, which restores the ticks
        // without changing the terms.
        durationClass = m_nDuration;
    }
    if (durationClass == m_nDuration) {
        // The box the player unticked stays ticked: one duration is always chosen.
        for (int32_t i = 0; i < 4; ++i)
            if (m_apCheck[i]) m_apCheck[i]->SetCheck(i + 4 == m_nDuration ? 1 : 0);
        return;
    }
    for (int32_t i = 0; i < 4; ++i)
        if (m_apCheck[i]) m_apCheck[i]->SetCheck(i + 4 == durationClass ? 1 : 0);
    m_nDuration = durationClass;
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanAuctionSetupDlg::RefreshCheckBox")
}

void KOrvanAuctionSetupDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    m_strFee.sprintf(u"%u", GetFee());
    if (m_pFeeLabel) m_pFeeLabel->SetStaticText(m_strFee, 0);
    K_GUARD_END(u"KOrvanAuctionSetupDlg::UpdateRenderString")
}

// The price fields open only while the slot holds an item. OK gets state 0 when a slot exists and
// the base price is below the satisfied price, otherwise 2; right after Reset both prices are 0,
// so it is 2.
void KOrvanAuctionSetupDlg::RefreshButtonState() {
    K_GUARD_BEGIN
    const bool hasItem = !m_vecSlots.empty() && m_vecSlots[0].unItemID != 0;
    if (m_pBasePrice) m_pBasePrice->SetLockInput(hasItem ? 0 : 1);
    if (m_pSatisfiedPrice) m_pSatisfiedPrice->SetLockInput(hasItem ? 0 : 1);
    if (m_pOKButton)
        m_pOKButton->SetButtonDefaultState(GetSlotCount() > 0 && uint32_t(m_nBasePrice) < uint32_t(m_nSatisfiedPrice) ? 0
                                                                                                                     : 2);
    K_GUARD_END(u"KOrvanAuctionSetupDlg::RefreshButtonState")
}

// Puts prices, ticks and duration back to their start, but leaves the slot and m_bReAuction alone;
// callers that need those cleared do it themselves.
void KOrvanAuctionSetupDlg::Reset() {
    K_GUARD_BEGIN
    m_nBasePrice = 0;
    m_nSatisfiedPrice = 0;
    SetPriceText(m_pBasePrice, 0);
    SetPriceText(m_pSatisfiedPrice, 0);
    for (int32_t i = 0; i < 4; ++i)
        if (m_apCheck[i]) m_apCheck[i]->SetCheck(i == 0 ? 1 : 0);
    m_nDuration = 4;
    UpdateRenderString();
    RefreshButtonState();
    K_GUARD_END(u"KOrvanAuctionSetupDlg::Reset")
}

// Call this after the window has been shown: OnShowWindow runs Reset on opening and would wipe the
// prices set here. m_bReAuction then steers OnOK and TipGenerate until the window closes or an
// item is docked.
void KOrvanAuctionSetupDlg::SetReAuctionData(uint64_t auctionId, uint32_t basePrice, uint32_t satisfiedPrice,
                                            const std::array<uint8_t, SAuctionItemPackHead::kPackBytes>& item) {
    K_GUARD_BEGIN
    m_bReAuction = 1;
    m_n64ReAuctionID = auctionId;
    m_nBasePrice = int32_t(basePrice);
    m_nSatisfiedPrice = int32_t(satisfiedPrice);
    SetPriceText(m_pBasePrice, basePrice);
    SetPriceText(m_pSatisfiedPrice, satisfiedPrice);
    m_nDuration = 4;
    for (int32_t i = 0; i < 4; ++i)
        if (m_apCheck[i]) m_apCheck[i]->SetCheck(i == 0 ? 1 : 0);
    m_abyReAuctionItem = item;
    UpdateRenderString();
    RefreshButtonState();
    K_GUARD_END(u"KOrvanAuctionSetupDlg::SetReAuctionData")
}

int32_t KOrvanAuctionSetupDlg::TipGenerate(int32_t slot, KFormattedTextData& tip) {
    K_GUARD_BEGIN
    if (!m_bReAuction) return KOrvanInputItemBaseDlg::TipGenerate(slot, tip);
    // The tip of a re-auctioned item is built from the packed bytes kept by SetReAuctionData. A
    // negative unpack result means no tip, and the builder's 0 for success is turned into 1 for
    // the caller.
    CCompItemData item;
    if (item.Unpack_New3(1, m_abyReAuctionItem.data(), int32_t(m_abyReAuctionItem.size())) < 0) return 0;
    SItemTipArgument arg;
    arg.pItem = &item;
    return KOrvanTipReferenceData::AsTipBuilder(tip).GenerateItemTipData(item.Head(), &arg, nullptr) == 0 ? 1 : 0;
    K_GUARD_END(u"KOrvanAuctionSetupDlg::TipGenerate")
}

void KOrvanAuctionSetupDlg::OnOK() {
    K_GUARD_BEGIN
    // The input window's OK step: its owner hears of the OK. This window
    // stays open until the confirmation is answered.
    CallOwner(1);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // An engaged message box ends the step, so a second click does not put up another
    // confirmation.
    if (!player || player.IsMessageBoxEngaged()) return;
    const uint32_t fee = GetFee();
    if (!player.CheckSufficientGoldByGoldType(int64_t(fee), nullptr, 0, AuctionGoldType())) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18203);
        return;
    }
    if (m_nBasePrice == 0) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18270);
        return;
    }
    const SInputItemSlot slot = m_vecSlots.empty() ? SInputItemSlot{} : m_vecSlots[0];
    const SITEMATTR* attr = SetupItemAttr(slot.unItemID);
    if (!attr) return;
    // Set only after the last early return, because clearing it is left to the box's callbacks.
    player.SetMessageBoxPending(1);
    // The box carries the request as it stands now.
    if (!m_bReAuction) {
        // The NPC ID is not filled in here; the callback takes it from the manager when the answer
        // arrives.
        SAuctionPutUpRequest request;
        request.byIdIndex = slot.byBackpackIndex;
        request.byCount = slot.byCount;
        request.byDuration = uint8_t(m_nDuration);
        request.dwSatisfiedPrice = uint32_t(m_nSatisfiedPrice);
        request.dwBasePrice = uint32_t(m_nBasePrice);
        request.dwFee = fee;
        request.dwItemID = slot.unItemID;
        KOrvansWindowManager::MessageBox(18202, attr->strItemName, nullptr, 0, 24, this,
                                         &KOrvanAuctionSetupDlg::MessageDlgCallBack, 4, 4, 1, 0, 0, 0, &request,
                                         int32_t(sizeof(request)), 0.0f, 0, 0, 0);
    } else {
        SAuctionReAuctionRequest request;
        request.byDuration = uint8_t(m_nDuration);
        request.dwSatisfiedPrice = uint32_t(m_nSatisfiedPrice);
        request.dwBasePrice = uint32_t(m_nBasePrice);
        request.dwFee = fee;
        // An auction ID names the item instead of a backpack index and count; the page and NPC ID
        // are added by MessageDlgCallBack2.
        request.qwAuctionID = m_n64ReAuctionID;
        KOrvansWindowManager::MessageBox(18202, attr->strItemName, nullptr, 0, 24, this,
                                         &KOrvanAuctionSetupDlg::MessageDlgCallBack2, 4, 4, 1, 0, 0, 0, &request,
                                         int32_t(sizeof(request)), 0.0f, 0, 0, 0);
    }
    K_GUARD_END(u"KOrvanAuctionSetupDlg::OnOK")
}

// Clears the pending mark before looking at the answer, so a refusal frees the player for the next
// box too. The size has to match the request exactly, as the bytes are copied straight into it.
void KOrvanAuctionSetupDlg::MessageDlgCallBack(void* owner, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    // Any answer but OK keeps the window and its values.
    if (answer != 8 || !owner || !data || size != int32_t(sizeof(SAuctionPutUpRequest))) return;
    SAuctionPutUpRequest request;
    std::memcpy(&request, data, sizeof(request));
    if (CAuctionHouseManager::Exists()) {
        CAuctionHouseManager* manager = CAuctionHouseManager::Instance();
        request.qwNpcID = manager->m_n64NpcID;
        manager->SendSessionRequest(eAuctionCmd_PutUp, request);
    }
    // Hiding the window runs OnShowWindow, which brings the auction house back.
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    K_GUARD_END(u"KOrvanAuctionSetupDlg::MessageDlgCallBack")
}

void KOrvanAuctionSetupDlg::MessageDlgCallBack2(void* owner, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    if (answer != 8 || !owner || !data || size != int32_t(sizeof(SAuctionReAuctionRequest))) return;
    SAuctionReAuctionRequest request;
    std::memcpy(&request, data, sizeof(request));
    KOrvanAuctionHouseDlg* house = KOrvanAuctionHouseDlg::Find();
    if (house && house->m_pManageAuctionsPage && CAuctionHouseManager::Exists()) {
        CAuctionHouseManager* manager = CAuctionHouseManager::Instance();
        // The current page of the auctions list goes with the request, which is why the house
        // dialog has to be found first.
        request.byPage = uint8_t(house->m_pManageAuctionsPage->m_nCurPage);
        request.qwNpcID = manager->m_n64NpcID;
        manager->SendSessionRequest(eAuctionCmd_ReAuction, request);
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    K_GUARD_END(u"KOrvanAuctionSetupDlg::MessageDlgCallBack2")
}

int KOrvanAuctionSetupDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanInputItemBaseDlg::OnShowWindow(shown);
    if (shown) {
        m_bOpen = 1;
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // The slot from the last visit is emptied before Reset, whose button refresh looks at the
        // slot to lock the price fields.
        if (GetSlotCount() > 0) {
            m_vecSlots[0].unItemID = 0;
            if (KItemPicture* slot = GetSlotWindow(0)) slot->SetItemID(0);
        }
        Reset();
    } else if (m_bOpen) {
        // Closing the set-up brings the house back (not a hide of a window never shown).
        m_bOpen = 0;
        m_bReAuction = 0;
        // m_bOpen is already 0 here, so a further hide does not bring the house up again. Showing
        // the house clears its browse page.
        if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(0x12, KOrvanAuctionHouseDlg::kKind, 0);
    }
    return result;
    K_GUARD_END(u"KOrvanAuctionSetupDlg::OnShowWindow")
}
