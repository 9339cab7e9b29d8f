// The trade window between two players (1282). docs/trade.md.
#include "trade/KOrvanP2PTradeDlg.h"

#include <algorithm>

#include "ui/DialogCacheDraw.h"
#include "base/PopupCallbackData.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pets/KOrvanChosPetDlg.h"
#include "pets/PetManager.h"
#include "pets/PlayerPetState.h"
#include "render/KRenderInterface.h"
#include "ui/KSpellTileFun.h"
#include "resources/KTexture.h"
#include "TradeWindowSupport.h"
#include "trade/PlayerTradeState.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KSimpleLabel.h"
#include "ui/KTimeBar.h"

// Holds what both sides of a player trade have offered, shows it and turns the user's clicks and
// drags into requests. Offering an item, money or a pet sends a select record and leaves the
// stored offer alone; SetMyItemInfo and SetOtherItemInfo later change it from the server's records
// and refresh slots and buttons. The steps edit, confirm and commit live in the main player's
// trade state and decide which buttons work and whether items can be dragged. StartTrade has to
// run before the window is shown, because OnShowWindow lays out the sides and names from what it
// stored and clears both offers.
IMPLEMENT_KRUNTIME_CLASS(KOrvanP2PTradeDlg, KDialogBase, 0)

namespace {

using TradeWindows::ChildAt;
using TradeWindows::Decimal;

constexpr int32_t kTradeErrorKind = 28;

void P2PLabel(KWindowBase* window, const KBasicString& text) { TradeWindows::SetLabelText(window, text); }

// The pet button's caption: a UI string.
void P2PCaption(KButtonBase* button, int32_t uiString) {
    // GetUIStringbyID answers 0 on success; on any other answer the button keeps the caption it
    // had.
    KBasicString text;
    if (button && KWindowManager::Exists() && KWindowManager::Instance()->GetUIStringbyID(uiString, &text) == 0)
        button->SetStaticText(text, 0);
}

// State 0 is used for a button that can be pressed and 2 for a blocked one. The default -1 for
// shown leaves visibility alone, 0 hides the button and 1 shows it.
void P2PState(KButtonBase* button, int32_t state, int32_t shown = -1) {
    TradeWindows::SetButton(button, state);
    if (shown >= 0) TradeWindows::Show(button, shown != 0);
}

void P2PDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// A pet's name on its label, in the colour of its quality (the record
// carries the quality times 1000).
void P2PPetLabel(KWindowBase* label, const KBasicString& name, uint16_t quality) {
    // A label of another class gets no colour but still gets its text. A quality of 1250 is looked
    // up as 1.25, and white is the starting colour handed to the lookup.
    if (auto* simple = dynamic_cast<KSimpleLabel*>(label); simple && CPetManager::Exists()) {
        KColor colour{255, 255, 255, 255};
        CPetManager::Instance()->GetPetNameColor(colour, float(quality) / 1000.0f);
        simple->SetFontColor(colour);
    }
    P2PLabel(label, name);
}

// The count-down bar stopped (it draws nothing then) and hidden.
void P2PStopCountDown(KWindowBase* bar) {
    if (auto* timeBar = dynamic_cast<KTimeBar*>(bar)) timeBar->m_bRunning = 0;
    TradeWindows::Show(bar, false);
}

void P2PMoveX(KWindowBase* window, int32_t x) {
    if (window) window->m_nX = x;
}

// Gold type 1 is asked for as 1 and every other type as 0. Without a main player the answer is 0,
// so the checks built on it see no money.
int64_t P2PMoneyOfKind(const KPlayerBase* main) {
    int64_t money = 0;
    if (main) main->GetGoldByGoldType(money, TradeWindows::CurrentGoldType() == 1 ? 1 : 0);
    return money;
}

// Starts a select record with its kind and list index; the callers add the fields that their kind
// of change needs.
SPCTOPCTRADESELECT P2PSelect(uint8_t type, uint8_t index = 0) {
    SPCTOPCTRADESELECT record;
    record.byUpdateType = type;
    record.byIndex = index;
    return record;
}

}  // namespace

void KOrvanP2PTradeDlg::class_PropertiesSetup() {}

void KOrvanP2PTradeDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    // The slots stay null until InitWindow binds them, so code that walks the arrays earlier meets
    // null and not a stray pointer.
    m_apOwnSlots.fill(nullptr);
    m_apOtherSlots.fill(nullptr);
    K_GUARD_END(u"KOrvanP2PTradeDlg::Init")
}

KOrvanP2PTradeDlg* KOrvanP2PTradeDlg::Find() {
    K_GUARD_BEGIN
    KWindowManager* windows = TradeWindows::Windows();
    return windows ? windows->FindDialog<KOrvanP2PTradeDlg>(kKind) : nullptr;
    K_GUARD_END(u"KOrvanP2PTradeDlg::Find")
}

// Binds the children by their position in the window layout. The numbers are a contract with that
// layout: a child inserted in the middle shifts every later one onto the wrong member.
void KOrvanP2PTradeDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The click handler is attached just when the child really is a button; otherwise the member
    // stays null and the click goes nowhere. The click's points are dropped, since the handlers
    // take no arguments.
    auto button = [this](int32_t n, void (KOrvanP2PTradeDlg::*handler)()) {
        auto* b = dynamic_cast<KButtonBase*>(ChildAt(this, n));
        if (b) b->m_pfnClickHandler = [this, handler](const KPoint&, const KPoint&, int32_t) { (this->*handler)(); };
        return b;
    };
    m_pOwnName = ChildAt(this, 0);
    m_pOtherName = ChildAt(this, 1);
    m_pConfirmButton = button(2, &KOrvanP2PTradeDlg::OnItemConfirm);
    m_pCancelButton = button(3, &KOrvanP2PTradeDlg::OnCancelTrade);
    m_pMoneyButton = button(4, &KOrvanP2PTradeDlg::OnBtn_TakeMoney);
    m_pCommitButton = button(5, &KOrvanP2PTradeDlg::OnCommit);
    m_pBackButton = button(6, &KOrvanP2PTradeDlg::OnPrevPage);
    m_apPetPictures = {ChildAt(this, 7), ChildAt(this, 8)};
    m_pOwnPetName = ChildAt(this, 9);
    m_pOtherPetName = ChildAt(this, 10);
    m_pPetButton = button(11, &KOrvanP2PTradeDlg::OnPetSelect);
    m_pPetViewButton = button(12, &KOrvanP2PTradeDlg::OnPetView);
    // Own and partner slots alternate in the layout: k = 0 takes children 13 and 14, k = 15 takes
    // 43 and 44, which ends just before the time bar at 45.
    for (int32_t k = 0; k < kSlots; ++k) {
        m_apOwnSlots[size_t(k)] = ChildAt(this, 13 + 2 * k);
        m_apOtherSlots[size_t(k)] = ChildAt(this, 14 + 2 * k);
        // Own slot k drags and asks for its tip as sub id k, partner slot k
        // as 16 + k.
        if (auto* own = dynamic_cast<KItemPicture*>(m_apOwnSlots[size_t(k)])) own->SetItemIndex(k);
        if (auto* other = dynamic_cast<KItemPicture*>(m_apOtherSlots[size_t(k)])) other->SetItemIndex(kSlots + k);
    }
    m_pTimeBar = ChildAt(this, 45);
    m_pOwnLock = ChildAt(this, 46);
    m_pOtherLock = ChildAt(this, 47);
    // The lock windows only hold their pictures: the window draws them over
    // its children (RenderWindow).
    TradeWindows::Show(m_pOwnLock, false);
    TradeWindows::Show(m_pOtherLock, false);
    // The four pictures form two pairs, one for each gold type; SetGoldType shows one pair at a
    // time.
    for (int32_t i = 0; i < 4; ++i) m_apMoneyPictures[size_t(i)] = ChildAt(this, 48 + i);
    // Children 7 to 12 are the pet pictures, pet names and both pet buttons. Later P2PState calls
    // on these buttons pass no shown value, so they ask for a new state but not for visibility.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETSYS))
        for (int32_t n = 7; n <= 12; ++n) TradeWindows::Show(ChildAt(this, n), false);
    K_GUARD_END(u"KOrvanP2PTradeDlg::InitWindow")
}

// Stores who sits on which side and who the partner is; nothing is moved or labelled here. The
// full 64-bit ID is kept because SetOtherItemInfo needs both halves to ask for item data.
void KOrvanP2PTradeDlg::StartTrade(int32_t ownOnLeft, const KBasicString& partnerName, uint64_t partnerId) {
    K_GUARD_BEGIN
    m_bOwnOnLeft = ownOnLeft ? 1 : 0;
    m_strOtherName = partnerName;
    m_qwOtherID = partnerId;
    RefreshButtonState();
    K_GUARD_END(u"KOrvanP2PTradeDlg::StartTrade")
}

int32_t KOrvanP2PTradeDlg::GetGoldType() const { K_GUARD_BEGIN return TradeWindows::GoldType(m_nGoldType);  K_GUARD_END(u"KOrvanP2PTradeDlg::GetGoldType") }

void KOrvanP2PTradeDlg::SetGoldType(int32_t kind) {
    K_GUARD_BEGIN
    m_nGoldType = kind;
    // All four are hidden first so that a change of type leaves no old picture behind. Type 1 then
    // shows pictures 2 and 3, any other type 0 and 1.
    for (KWindowBase* w : m_apMoneyPictures) TradeWindows::Show(w, false);
    const int32_t pair = GetGoldType() == 1 ? 1 : 0;
    TradeWindows::Show(m_apMoneyPictures[size_t(2 * pair)], true);
    TradeWindows::Show(m_apMoneyPictures[size_t(2 * pair + 1)], true);
    K_GUARD_END(u"KOrvanP2PTradeDlg::SetGoldType")
}

// Swaps the two halves of the window by moving x positions, so the same children serve whichever
// side the own offer is on. Rows stay as the layout set them, because y is left alone except for
// the two player names.
void KOrvanP2PTradeDlg::PlaceControls() {
    K_GUARD_BEGIN
    const bool left = m_bOwnOnLeft != 0;
    P2PMoveX(m_pOwnLock, left ? 25 : 211);
    P2PMoveX(m_pOtherLock, left ? 211 : 25);
    P2PMoveX(m_pMoneyButton, left ? 169 : 355);
    P2PMoveX(m_pPetButton, left ? 67 : 253);
    // This button belongs to the partner's pet, so it goes to the half opposite the own pet
    // button.
    P2PMoveX(m_pPetViewButton, left ? 253 : 67);
    P2PMoveX(m_pOwnPetName, left ? 35 : 220);
    P2PMoveX(m_pOtherPetName, left ? 220 : 35);
    for (int32_t k = 0; k < kSlots; ++k) {
        // Four slots make a row, 39 pixels apart. With the own offer on the left, slot 5 is in
        // column 1: the own one lands at 36 + 39 = 75 and the partner's at 222 + 39 = 261.
        const int32_t column = k % 4;
        P2PMoveX(m_apOwnSlots[size_t(k)], (left ? 36 : 222) + 39 * column);
        P2PMoveX(m_apOtherSlots[size_t(k)], (left ? 222 : 36) + 39 * column);
    }
    auto place = [](KWindowBase* w, int32_t x, int32_t y) {
        if (!w) return;
        w->m_nX = x;
        w->m_nY = y;
    };
    place(m_pOwnName, left ? 108 : 297, 45);
    place(m_pOtherName, left ? 297 : 108, 45);
    K_GUARD_END(u"KOrvanP2PTradeDlg::PlaceControls")
}

// Showing starts from an empty trade on both sides, so records of the new trade must arrive after
// it. Hiding closes the helper windows and stops the bar but keeps the offers stored until the
// next showing clears them.
int KOrvanP2PTradeDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KOrvanBackpackMainDlg* backpack = TradeWindows::Backpack();
    KPlayerBase* main = TradeWindows::Main();
    if (shown) {
        TradeWindows::PlayShowSound(this);
        // The first trades explain themselves (guide tips 17 and 18).
        if (main && KOrvansWindowManager::s_pGuideTipDlg) {
            if (!main->GetGameFunctionFlag(0, 17))
                KOrvansWindowManager::s_pGuideTipDlg->PopTip(17, 65016, TradeWindows::Text(14141), 0);
            if (!main->GetGameFunctionFlag(0, 18))
                KOrvansWindowManager::s_pGuideTipDlg->PopTip(18, 65017, TradeWindows::Text(14142), 0);
        }
        SetGoldType(TradeWindows::CurrentGoldType());
        TradeWindows::ShowDialog(0x12, KOrvanBackpackMainDlg::kKind);
        if (backpack) backpack->SetAttachDialog(1);
        // Uses the side StartTrade stored, and needs no offer data, so it can run before the reset
        // below.
        PlaceControls();
        m_strOwnName = main ? main->m_strName : KBasicString();
        // The backpack counts the pieces already offered. Counts left from an earlier trade would
        // lower what UsingCalcCount2Give finds available in this one.
        if (backpack) backpack->ClearDragCount();
        m_vecOwnItems.clear();
        m_unOwnMoney = 0;
        // RenderWindow draws this text and not the number, so the two have to be reset together;
        // the partner's amount works the same way.
        m_strOwnMoney = KBasicString(u"0");
        m_qwOwnPetID = 0;
        m_strOwnPetName = KBasicString();
        P2PLabel(m_pOwnPetName, m_strOwnPetName);
        m_nCountDown = 0;
        P2PStopCountDown(m_pTimeBar);
        m_bOwnPetOffered = 0;
        P2PCaption(m_pPetButton, 165);
        // Nothing to offer without a pet of one's own.
        P2PState(m_pPetButton, main && main->PetState().m_PetList.Count() > 0 ? 0 : 2);
        // The entries and the item records share their indexes, so one list is never cleared
        // without the other.
        m_vecOtherItems.clear();
        m_vecOtherRecords.clear();
        m_unOtherMoney = 0;
        m_strOtherMoney = KBasicString(u"0");
        m_qwOtherPetID = 0;
        m_strOtherPetName = KBasicString();
        P2PLabel(m_pOtherPetName, m_strOtherPetName);
        P2PState(m_pPetViewButton, 2);
        // Comes after both lists are emptied, as this call hides every slot that has no entry.
        UpdateBackPackBtn();
        P2PLabel(m_pOwnName, m_strOwnName);
        P2PLabel(m_pOtherName, m_strOtherName);
        // The confirm button depends on the offers, so this has to follow their reset; in the edit
        // step it comes out blocked until something is offered.
        RefreshButtonState();
        TradeWindows::EnableTip2(true, kKind);
    } else {
        TradeWindows::EnableTip2(false, kKind);
        TradeWindows::ShowDialog(1, KOrvanBackpackMainDlg::kKind);
        if (backpack) {
            backpack->SetAttachDialog(0);
            backpack->ClearDragCount();
        }
        // A number question still open would otherwise outlast the trade window it reports to.
        // Dialog 1048 is closed here and also when the partner withdraws the pet.
        TradeWindows::ShowDialog(1, KOrvanCalculateDlg::kKind);
        TradeWindows::ShowDialog(1, 1048);
        m_nCountDown = 0;
        P2PStopCountDown(m_pTimeBar);
    }
    return result;
    K_GUARD_END(u"KOrvanP2PTradeDlg::OnShowWindow")
}

int KOrvanP2PTradeDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command == 9) {
        ShowWindow(1, 0);
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanP2PTradeDlg::OnCommand")
}

// ---------------------------------------------------------------- buttons

void KOrvanP2PTradeDlg::RefreshButtonState() {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (!main) return;
    switch (main->GetMyPCTOPCTradeStep()) {
        case EPCTOPCTRADE_STEP_EDIT: {
            P2PState(m_pMoneyButton, 0);
            P2PState(m_pCancelButton, 0, 1);
            // One offer from either side is enough. If the own side gives nothing and the partner
            // 500 gold, confirming is allowed; with both sides empty it is blocked.
            const bool offered = !m_vecOwnItems.empty() || !m_vecOtherItems.empty() || m_unOwnMoney || m_unOtherMoney ||
                                 m_qwOwnPetID || m_qwOtherPetID;
            P2PState(m_pConfirmButton, offered ? 0 : 2, 1);
            P2PState(m_pBackButton, 2, 0);
            P2PState(m_pCommitButton, 2, 1);
            break;
        }
        case EPCTOPCTRADE_STEP_CONFIRM:
            for (KButtonBase* b : {m_pPetButton, m_pPetViewButton, m_pMoneyButton, m_pConfirmButton}) P2PState(b, 2);
            // Cancel disappears and back appears in the confirm step; the edit step reverses this.
            // Back is only shown here, as its state depends on the partner below.
            P2PState(m_pCancelButton, 2, 0);
            TradeWindows::Show(m_pBackButton, true);
            switch (main->GetOtherPCTOPCTradeStep()) {
                // While the partner is still editing, the one way on from here is back; the commit
                // button is not unlocked.
                case EPCTOPCTRADE_STEP_EDIT: P2PState(m_pBackButton, 0); break;
                case EPCTOPCTRADE_STEP_CONFIRM:
                    P2PState(m_pBackButton, 0);
                    P2PState(m_pCommitButton, 0);
                    break;
                // Once the partner has committed, going back to editing is closed and only the
                // commit remains.
                case EPCTOPCTRADE_STEP_COMMIT:
                    P2PState(m_pBackButton, 2);
                    P2PState(m_pCommitButton, 0);
                    break;
                default: P2PDebug(u"Debug：KOrvanP2PTradeDlg::RefreshButtonState() ItemConfirm GetOtherPCTOPCTradeStep"); break;
            }
            break;
        case EPCTOPCTRADE_STEP_COMMIT:
            for (KButtonBase* b : {m_pPetButton, m_pPetViewButton, m_pMoneyButton, m_pConfirmButton, m_pBackButton,
                                   m_pCommitButton})
                P2PState(b, 2);
            break;
        default: P2PDebug(u"Debug：KOrvanP2PTradeDlg::RefreshButtonState() GetMyPCTOPCTradeStep"); break;
    }
    K_GUARD_END(u"KOrvanP2PTradeDlg::RefreshButtonState")
}

void KOrvanP2PTradeDlg::OnItemConfirm() {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (TradeWindows::ButtonDisabled(m_pConfirmButton) || !main) return;
    // The step changes before the request goes out, so from this point OnDrop, AskDragDock and
    // AskDragData refuse and the offer can't change while the message is under way.
    main->TradeState().SetMyPCTOPCTradeStep(EPCTOPCTRADE_STEP_CONFIRM);
    RefreshButtonState();
    main->execC2SPCTOPCTradeItemInfo();
    K_GUARD_END(u"KOrvanP2PTradeDlg::OnItemConfirm")
}

void KOrvanP2PTradeDlg::OnPrevPage() {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (TradeWindows::ButtonDisabled(m_pBackButton) || !main) return;
    // Both sides return to editing, not just the own one, because a confirmation of the partner
    // applied to the offer that may now change. The partner's step is set here at once, before any
    // answer.
    main->TradeState().SetMyPCTOPCTradeStep(EPCTOPCTRADE_STEP_EDIT);
    main->TradeState().SetOtherPCTOPCTradeStep(EPCTOPCTRADE_STEP_EDIT);
    RefreshButtonState();
    main->execC2SPCTOPCTradePrev();
    K_GUARD_END(u"KOrvanP2PTradeDlg::OnPrevPage")
}

// Sends the request and nothing more: steps, offers and the window stay as they are here.
void KOrvanP2PTradeDlg::OnCancelTrade() {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (TradeWindows::ButtonDisabled(m_pCancelButton) || !main) return;
    main->execC2SPCTOPCTradeCancel();
    K_GUARD_END(u"KOrvanP2PTradeDlg::OnCancelTrade")
}

void KOrvanP2PTradeDlg::OnCommit() {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (TradeWindows::ButtonDisabled(m_pCommitButton) || !main) return;
    // The amount was checked when it was entered, but gold may have been spent since. On failure
    // the step stays at confirm, so the player can still go back.
    if (!main->CheckSufficientGoldByGoldType(int64_t(m_unOwnMoney), nullptr, 0, TradeWindows::CurrentGoldType())) {
        main->ShowItemResponseError(kTradeErrorKind, 8, 0, 255);
        return;
    }
    main->TradeState().SetMyPCTOPCTradeStep(EPCTOPCTRADE_STEP_COMMIT);
    RefreshButtonState();
    // The record lists the partner's items as this side sees them, not the own ones, so the commit
    // states what the player agreed to receive.
    SPCTOPCTradeCommitRecord list;
    // Every entry starts as a filler with count 1, durability 100 and item ID 0. With three
    // partner items, entries 0 to 2 are overwritten and the rest keep the filler.
    for (SPCTOPCTRADEITEM& entry : list.aItems) entry = SPCTOPCTRADEITEM{0, 1, 0, 0, 100, 0, 0, {}};
    for (size_t i = 0; i < m_vecOtherItems.size() && i < list.aItems.size(); ++i) list.aItems[i] = m_vecOtherItems[i];
    main->execC2SPCTOPCTradeCommit(list);
    K_GUARD_END(u"KOrvanP2PTradeDlg::OnCommit")
}

void KOrvanP2PTradeDlg::OnBtn_TakeMoney() {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (TradeWindows::ButtonDisabled(m_pMoneyButton) || !main) return;
    // The money clamped to what an int holds (its low word could be anything).
    const int32_t maximum = int32_t(std::clamp<int64_t>(P2PMoneyOfKind(main), 0, kMoneyLimit));
    // The answer arrives later in the static OnTakeMoney, with this window handed back as the
    // owner.
    TradeWindows::AskNumber(this, &KOrvanP2PTradeDlg::OnTakeMoney, TradeWindows::Text(16224), maximum, 1);
    K_GUARD_END(u"KOrvanP2PTradeDlg::OnBtn_TakeMoney")
}

void KOrvanP2PTradeDlg::OnTakeMoney(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* window = static_cast<KOrvanP2PTradeDlg*>(owner);
    // Fewer than 8 bytes are refused before the result and the number are read from the data.
    if (!window || !data || size < int32_t(2 * sizeof(int32_t))) return;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    // A zero result means that the question was not accepted, so the offered money stays
    // unchanged.
    if (answer->nResult) window->TakeMoney(answer->nNumber);
    K_GUARD_END(u"KOrvanP2PTradeDlg::OnTakeMoney")
}

// The amount replaces the earlier offer and is not added to it: after 300, entering 500 offers
// 500. Zero passes the checks and so takes the money back out of the trade.
void KOrvanP2PTradeDlg::TakeMoney(int32_t amount) {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (!main || amount < 0) return;
    // Checked again here because the gold may have changed while the number question was open.
    if (P2PMoneyOfKind(main) < amount) {
        main->ShowItemResponseError(kTradeErrorKind, 8, 0, 255);
        return;
    }
    SPCTOPCTRADESELECT record = P2PSelect(EPTU_Money);
    record.unMoney = uint32_t(amount);
    main->execC2SPCTOPCTradeSelectItem(record);
    K_GUARD_END(u"KOrvanP2PTradeDlg::TakeMoney")
}

// One button does both jobs: with a pet on offer it withdraws it, otherwise it opens the choice
// window.
void KOrvanP2PTradeDlg::OnPetSelect() {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (TradeWindows::ButtonDisabled(m_pPetButton) || !main) return;
    if (m_bOwnPetOffered) {
        SPCTOPCTRADESELECT record = P2PSelect(EPTU_PetRemove);
        record.qwPetID = m_qwOwnPetID;
        main->execC2SPCTOPCTradeSelectItem(record);
        P2PCaption(m_pPetButton, 167);
        // The flag falls before the server answers, so a second press opens the choice instead of
        // sending another removal. The pet's ID and name stay until SetMyItemInfo handles the
        // removal.
        m_bOwnPetOffered = 0;
        return;
    }
    // The pet choice window, when the layout has it, picking for the trade.
    if (KWindowManager* windows = TradeWindows::Windows(); windows && windows->GetDialog(1042)) {
        // The choice window is told its purpose before it is opened.
        if (KOrvanChosPetDlg* choice = KOrvanChosPetDlg::Find()) choice->SetFunctionType(KOrvanChosPetDlg::EPFT_P2PTrade);
        windows->LockDialog(1042, 1, 1, 128);
    }
    K_GUARD_END(u"KOrvanP2PTradeDlg::OnPetSelect")
}

void KOrvanP2PTradeDlg::OnPetView() {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    // An ID of 0 stands for no pet offered by the partner, so there is nothing to ask about.
    if (TradeWindows::ButtonDisabled(m_pPetViewButton) || !main || m_qwOtherPetID == 0) return;
    SPCTOPCTRADESELECT record = P2PSelect(EPTU_PetView);
    record.qwPetID = m_qwOtherPetID;
    main->execC2SPCTOPCTradeSelectItem(record);
    K_GUARD_END(u"KOrvanP2PTradeDlg::OnPetView")
}

// ---------------------------------------------------------------- offering items

int KOrvanP2PTradeDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    if (!main || !items || main->GetMyPCTOPCTradeStep() != EPCTOPCTRADE_STEP_EDIT || !TradeWindows::IsBackpackDrag(data))
        return 0;
    const uint32_t itemId = data->m_dwItemId;
    const int32_t slot = data->m_wSlotIndex;
    if (items->CheckSummonItemIsCoolDown(itemId)) return 1;
    CCompItemData* record = nullptr;
    // ID and slot must both still match, because the backpack can change between the start of the
    // drag and the drop.
    if (main->GetItemAreaMain()->GetItemByIDIndex(itemId, slot, record) != CItemAreaMain::kFound || !record) {
        main->ShowItemResponseError(kTradeErrorKind, 11, itemId, slot);
        return 1;
    }
    if (items->CheckUserFunctionFlag(itemId, 8)) {
        main->ShowItemResponseError(kTradeErrorKind, 16, itemId, slot);
        return -1;
    }
    // This check takes the item's own record, so two items with the same ID can come out
    // differently, which the flag check by ID above can't do.
    if (!items->CheckItemDynamicFunction(2, record, main)) {
        main->ShowItemResponseError(kTradeErrorKind, 34, itemId, slot);
        return -1;
    }
    return UsingCalcCount2Give(slot, itemId);
    K_GUARD_END(u"KOrvanP2PTradeDlg::OnDrop")
}

// Works out how much of the stack is not offered yet. With 10 held and 4 already in the trade, the
// question allows up to 6; with a single piece left it is offered without asking.
int32_t KOrvanP2PTradeDlg::UsingCalcCount2Give(int32_t slot, uint32_t itemId) {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    SPLAYERITEM held;
    if (!main || main->GetItemAreaMain()->GetItemByIdx_ITEM(slot, held) != CItemAreaMain::kFound) return 1;
    KOrvanBackpackMainDlg* backpack = TradeWindows::Backpack();
    // A negative count is raised to 0, as it would otherwise make more available than the stack
    // holds.
    const int32_t taken = backpack ? std::max(0, backpack->GetDragCount(itemId, slot)) : 0;
    const int32_t available = int32_t(held.GetCount()) - taken;
    // The number question returns a number but no item, so slot and ID wait in members. They have
    // to be set before either path, since TakeCount reads them even when no question is asked.
    m_nCalcSlot = slot;
    m_unCalcItemID = itemId;
    if (available < 2) {
        TakeCount(1);
        return 1;
    }
    TradeWindows::AskNumber(this, &KOrvanP2PTradeDlg::OnTakeCount, TradeWindows::Text(16225), available, 0);
    return 1;
    K_GUARD_END(u"KOrvanP2PTradeDlg::UsingCalcCount2Give")
}

// Static entry for the number question, with the same checks as OnTakeMoney; it passes an accepted
// count to TakeCount on the owning window.
void KOrvanP2PTradeDlg::OnTakeCount(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* window = static_cast<KOrvanP2PTradeDlg*>(owner);
    if (!window || !data || size < int32_t(2 * sizeof(int32_t))) return;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    if (answer->nResult) window->TakeCount(answer->nNumber);
    K_GUARD_END(u"KOrvanP2PTradeDlg::OnTakeCount")
}

// Turns a count into one request: a raise when this ID and slot are already in the list, otherwise
// a new entry. The list itself changes when the server's record reaches SetMyItemInfo. Unlike
// money, a count of 0 is refused.
void KOrvanP2PTradeDlg::TakeCount(int32_t count) {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (!main || count <= 0) return;
    SPLAYERITEM held;
    // The slot is read again because time may have passed since the drop, and its durability and
    // merge ID are needed for a new entry.
    if (main->GetItemAreaMain()->GetItemByIdx_ITEM(m_nCalcSlot, held) != CItemAreaMain::kFound) return;
    const int32_t own = FindMyItemData(m_unCalcItemID, m_nCalcSlot);
    if (own >= 0) {
        SPCTOPCTRADESELECT record = P2PSelect(EPTU_Modify, uint8_t(own));
        const SPCTOPCTRADEITEM& entry = m_vecOwnItems[size_t(own)];
        // The entry as the server confirmed it, forge bytes included, with
        // the raised count.
        record.bySlot = entry.bySlot;
        // Carries the new total, not the increase: an entry of 4 raised by 3 is sent as 7.
        record.byCount = uint8_t(entry.byCount + count);
        record.byItemForgeFlag = entry.byForgeFlag;
        record.byItemForgeNameLen = entry.byForgeNameLen;
        record.wDurability = entry.wDurability;
        record.wItemWord6 = entry.wItemWord6;
        record.unItemID = entry.unItemID;
        main->execC2SPCTOPCTradeSelectItem(record);
        return;
    }
    const SITEMATTR* attr = nullptr;
    // The limit of kSlots applies to new entries, so a full list still lets an existing one be
    // raised. An item without data is refused, as UpdateBackPackBtn could not draw it.
    if (int32_t(m_vecOwnItems.size()) >= kSlots || !CItemManager::Exists() ||
        CItemManager::Instance()->GetItemData(m_unCalcItemID, attr) != 0)
        return;
    SPCTOPCTRADESELECT record = P2PSelect(EPTU_Add);
    record.bySlot = uint8_t(m_nCalcSlot);
    record.byCount = uint8_t(count);
    // Durability and merge ID travel along because SetOtherItemInfo builds the partner's item
    // record from these fields.
    record.wDurability = held.GetEndurance();
    record.wItemWord6 = held.GetMergeID();
    record.unItemID = m_unCalcItemID;
    main->execC2SPCTOPCTradeSelectItem(record);
    K_GUARD_END(u"KOrvanP2PTradeDlg::TakeCount")
}

// Only own slots answer, so an item dragged from the backpack finds no dock on the partner's half.
int KOrvanP2PTradeDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (!main || main->GetMyPCTOPCTradeStep() != EPCTOPCTRADE_STEP_EDIT || !TradeWindows::IsBackpackDrag(data)) return 0;
    for (KWindowBase* slot : m_apOwnSlots)
        if (slot && TradeWindows::CursorOver(slot)) {
            if (dock) *dock = slot->GetWindowPos();
            return 1;
        }
    return 0;
    K_GUARD_END(u"KOrvanP2PTradeDlg::AskDragDock")
}

// The element is the sub id given to the pictures in InitWindow. Partner slots carry kSlots and
// above, so they fail the range check and can't be dragged; an own slot without an entry fails the
// check against the list.
int KOrvanP2PTradeDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (!main || !data || main->GetMyPCTOPCTradeStep() != EPCTOPCTRADE_STEP_EDIT || element < 0 || element >= kSlots ||
        element >= int32_t(m_vecOwnItems.size()))
        return 0;
    KWindowBase* slot = m_apOwnSlots[size_t(element)];
    const SITEMATTR* attr = nullptr;
    const SPCTOPCTRADEITEM& entry = m_vecOwnItems[size_t(element)];
    if (!slot || slot->IsHidden() || !entry.unItemID || !CItemManager::Exists() ||
        CItemManager::Instance()->GetItemData(entry.unItemID, attr) != 0 || !attr)
        return 0;
    data->m_wSourceKind = 11;
    data->m_wDragType = 11;
    data->m_dwItemId = entry.unItemID;
    // This is the index in the offer list, not a backpack slot. OnDropped reads it that way, while
    // OnDrop takes the same field of a backpack drag as the slot there.
    data->m_wSlotIndex = uint16_t(element);
    data->m_pSourceWindow = this;
    data->m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"KOrvanP2PTradeDlg::AskDragData")
}

void KOrvanP2PTradeDlg::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t) {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    // Only a drag let go outside this window (and taken by no other window)
    // takes the entry back: one let go on the window itself keeps it offered.
    if (!data || result || !main || main->GetMyPCTOPCTradeStep() != EPCTOPCTRADE_STEP_EDIT ||
        MouseCursorInWindow(point.x, point.y))
        return;
    const int32_t index = data->m_wSlotIndex;
    // The list may have become shorter during the drag, so the index is checked again before use.
    if (index >= kSlots || index >= int32_t(m_vecOwnItems.size())) return;
    const SPCTOPCTRADEITEM& entry = m_vecOwnItems[size_t(index)];
    SPLAYERITEM held;
    // The item must still lie in its backpack slot, otherwise no removal is sent and the entry
    // stays.
    if (main->GetItemAreaMain()->GetItemByIDIndex_ITEM(entry.unItemID, entry.bySlot, held) != CItemAreaMain::kFound) return;
    SPCTOPCTRADESELECT record = P2PSelect(EPTU_Remove, uint8_t(index));
    record.bySlot = entry.bySlot;
    record.byCount = held.GetCount();
    record.wDurability = held.GetEndurance();
    record.wItemWord6 = held.GetMergeID();
    record.unItemID = entry.unItemID;
    main->execC2SPCTOPCTradeSelectItem(record);
    K_GUARD_END(u"KOrvanP2PTradeDlg::OnDropped")
}

// Compares ID and slot together, so two stacks of the same item in different slots are separate
// entries, each with its own count. Gives the list index, or -1 when there is none.
int32_t KOrvanP2PTradeDlg::FindMyItemData(uint32_t itemId, int32_t slot) const {
    K_GUARD_BEGIN
    for (size_t i = 0; i < m_vecOwnItems.size(); ++i)
        if (m_vecOwnItems[i].unItemID == itemId && m_vecOwnItems[i].bySlot == slot) return int32_t(i);
    return -1;
    K_GUARD_END(u"KOrvanP2PTradeDlg::FindMyItemData")
}

// Finds a partner item by the slot it has in the partner's backpack and gives 0, or -1 when no
// entry has it. The pointer leads into m_vecOtherRecords, so it must not be kept past the next
// added or removed item.
int KOrvanP2PTradeDlg::GetP2PTradeOtherItem(int32_t link, CCompItemData** out) {
    K_GUARD_BEGIN
    for (size_t i = 0; i < m_vecOtherItems.size() && i < m_vecOtherRecords.size(); ++i)
        if (m_vecOtherItems[i].bySlot == link) {
            if (out) *out = &m_vecOtherRecords[i];
            return 0;
        }
    return -1;
    K_GUARD_END(u"KOrvanP2PTradeDlg::GetP2PTradeOtherItem")
}

// ---------------------------------------------------------------- the server's changes

void KOrvanP2PTradeDlg::SetMyItemInfo(const SPCTOPCTRADESELECT& record) {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = TradeWindows::Backpack();
    auto take = [&](uint32_t itemId, int32_t slot, int32_t delta) {
        if (backpack) backpack->SetDragCount(itemId, slot, delta);
    };
    // For an empty list even index 0 is refused. Adding an entry does not look at the index.
    const bool inList = record.byIndex < m_vecOwnItems.size();
    switch (record.byUpdateType) {
        case EPTU_Add:
            if (int32_t(m_vecOwnItems.size()) >= kSlots) break;
            m_vecOwnItems.push_back(SPCTOPCTRADEITEM{record.bySlot, record.byCount, record.byItemForgeFlag,
                                                     record.byItemForgeNameLen, record.wDurability, record.wItemWord6,
                                                     record.unItemID, {}});
            take(record.unItemID, record.bySlot, record.byCount);
            break;
        case EPTU_Remove:
            if (!inList) {
                CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"KOrvanP2PTradeDlg::SetMyItemInfo() index %d past the list\n",
                                                    int32_t(record.byIndex));
                break;
            }
            // The count given back comes from the stored entry, so this has to happen before the
            // entry is erased.
            take(m_vecOwnItems[record.byIndex].unItemID, m_vecOwnItems[record.byIndex].bySlot,
                 -int32_t(m_vecOwnItems[record.byIndex].byCount));
            // The entries behind move down by one: after index 1 of three is removed, the former
            // index 2 is 1, and later records must use the new numbering.
            m_vecOwnItems.erase(m_vecOwnItems.begin() + record.byIndex);
            break;
        case EPTU_Modify:
            if (!inList) {
                CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"KOrvanP2PTradeDlg::SetMyItemInfo() index %d past the list\n",
                                                    int32_t(record.byIndex));
                break;
            }
            // Here a count can only grow. A record with 7 for an entry of 4 takes 3 more from the
            // backpack; an equal or smaller count changes nothing and gives a debug message.
            if (record.byCount > m_vecOwnItems[record.byIndex].byCount) {
                SPCTOPCTRADEITEM& entry = m_vecOwnItems[record.byIndex];
                // The difference needs the old count, so the entry is updated after this call.
                take(entry.unItemID, entry.bySlot, record.byCount - entry.byCount);
                entry.byCount = record.byCount;
            } else {
                P2PDebug(u"Debug：SetMyItemInfo() nPlusCount ERROR");
            }
            break;
        case EPTU_Money:
            m_unOwnMoney = record.unMoney;
            m_strOwnMoney = Decimal(record.unMoney);
            break;
        case EPTU_PetAdd:
            m_qwOwnPetID = record.qwPetID;
            m_strOwnPetName = KBasicString(record.strPetName.c_str());
            P2PPetLabel(m_pOwnPetName, m_strOwnPetName, record.wPetQuality);
            m_bOwnPetOffered = 1;
            if (record.qwPetID) P2PCaption(m_pPetButton, 166);
            break;
        case EPTU_PetRemove:
            m_qwOwnPetID = 0;
            m_strOwnPetName = KBasicString();
            P2PLabel(m_pOwnPetName, m_strOwnPetName);
            m_bOwnPetOffered = 0;
            P2PCaption(m_pPetButton, 165);
            break;
        default: break;
    }
    UpdateBackPackBtn();
    RefreshButtonState();
    K_GUARD_END(u"KOrvanP2PTradeDlg::SetMyItemInfo")
}

// Mirrors the partner's changes without touching the backpack counts, since these items aren't in
// the own backpack. Each item is held twice, as the traded entry and as a full item record for
// tips.
void KOrvanP2PTradeDlg::SetOtherItemInfo(const SPCTOPCTRADESELECT& record) {
    K_GUARD_BEGIN
    // The entry list and the item records are kept in step; a bad index
    // names the list it fails in.
    const bool inEntries = record.byIndex < m_vecOtherItems.size();
    const bool inList = inEntries && record.byIndex < m_vecOtherRecords.size();
    switch (record.byUpdateType) {
        case EPTU_Add: {
            if (int32_t(m_vecOtherItems.size()) >= kSlots) {
                P2PDebug(u"DEBUG:KOrvanP2PTradeDlg::SetOtherItemInfo() EPTU_Add size");
                break;
            }
            SPCTOPCTRADEITEM entry{record.bySlot,     record.byCount,     record.byForgeFlag, record.byForgeNameLen,
                                   record.wDurability, record.wItemWord6, record.unItemID,    {}};
            // The name is cut to its stated length when that is 1 to 16: a length of 5 keeps the
            // first five characters. With 0 or 20 the entry's name stays empty.
            if (record.byForgeNameLen >= 1 && record.byForgeNameLen <= 16)
                entry.strForgeName = record.strForgeName.substr(0, record.byForgeNameLen);
            m_vecOtherItems.push_back(entry);
            // The item can't be read from the own backpack, so a record is put together from the
            // few fields sent.
            CCompItemData item;
            item.SetEndurance(record.wDurability);
            item.SetCount(record.byCount);
            item.SetItemID(record.unItemID);
            item.SetMergeID(record.wItemWord6);
            m_vecOtherRecords.push_back(item);
            // Asks for further data on the item, with the partner's 64-bit ID split in two:
            // 0x0000000200000005 goes out as low half 5 and high half 2.
            CItemManager::C2SGetItemExtension(4, 0, int32_t(uint32_t(m_qwOtherID)), int32_t(uint32_t(m_qwOtherID >> 32)),
                                              record.bySlot);
            break;
        }
        case EPTU_Remove:
            if (!inList) {
                CLogManager::Instance()->LogMessage(LOG_ERROR, 1,
                                                    u"KOrvanP2PTradeDlg::SetOtherItemInfo() index %d past the list\n",
                                                    int32_t(record.byIndex));
                P2PDebug(inEntries ? u"DEBUG:KOrvanP2PTradeDlg::SetOtherItemInfo() 2 EPTU_Remove size"
                                   : u"DEBUG:KOrvanP2PTradeDlg::SetOtherItemInfo() EPTU_Remove size");
                break;
            }
            // Both erasures use the same index, because an entry and its record at different
            // positions would give tips of the wrong item.
            m_vecOtherItems.erase(m_vecOtherItems.begin() + record.byIndex);
            m_vecOtherRecords.erase(m_vecOtherRecords.begin() + record.byIndex);
            break;
        case EPTU_Modify:
            if (!inList) {
                CLogManager::Instance()->LogMessage(LOG_ERROR, 1,
                                                    u"KOrvanP2PTradeDlg::SetOtherItemInfo() index %d past the list\n",
                                                    int32_t(record.byIndex));
                P2PDebug(inEntries ? u"DEBUG:KOrvanP2PTradeDlg::SetOtherItemInfo()2 EPTU_Modify size"
                                   : u"DEBUG:KOrvanP2PTradeDlg::SetOtherItemInfo() EPTU_Modify size");
                break;
            }
            // Unlike on the own side, the count may go up or down, and both lists take it.
            m_vecOtherItems[record.byIndex].byCount = record.byCount;
            m_vecOtherRecords[record.byIndex].SetCount(record.byCount);
            break;
        case EPTU_Money:
            m_unOtherMoney = record.unMoney;
            m_strOtherMoney = Decimal(record.unMoney);
            break;
        case EPTU_PetAdd:
            m_qwOtherPetID = record.qwPetID;
            m_strOtherPetName = KBasicString(record.strPetName.c_str());
            P2PPetLabel(m_pOtherPetName, m_strOtherPetName, record.wPetQuality);
            P2PState(m_pPetViewButton, 0);
            break;
        case EPTU_PetRemove:
            m_qwOtherPetID = 0;
            m_strOtherPetName = KBasicString();
            P2PLabel(m_pOtherPetName, m_strOtherPetName);
            // With the ID at 0 OnPetView would do nothing, so its button is blocked as well.
            P2PState(m_pPetViewButton, 2);
            TradeWindows::ShowDialog(1, 1048);
            break;
        default: break;
    }
    UpdateBackPackBtn();
    RefreshButtonState();
    K_GUARD_END(u"KOrvanP2PTradeDlg::SetOtherItemInfo")
}

// Redraws both offers from the lists. All slots are hidden first and the filled ones shown again,
// so three entries leave slots 0 to 2 visible and removed items vanish without separate handling.
void KOrvanP2PTradeDlg::UpdateBackPackBtn() {
    K_GUARD_BEGIN
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    auto fill = [&](std::array<KWindowBase*, kSlots>& slots, const std::vector<SPCTOPCTRADEITEM>& list) {
        for (KWindowBase* slot : slots) TradeWindows::Show(slot, false);
        for (size_t k = 0; k < list.size() && k < slots.size(); ++k) {
            const SITEMATTR* attr = nullptr;
            // The first item without data ends the filling of this side; it and the entries after
            // it stay hidden, and the caller gives a debug message. The other side is filled
            // regardless.
            if (!items || items->GetItemData(list[k].unItemID, attr) != 0 || !attr) return false;
            if (auto* icon = dynamic_cast<KItemPicture*>(slots[k])) {
                icon->ShowWindow(0x12, 0);
                icon->SetItemPic(attr->strIconName, list[k].byCount);
                icon->SetItemID(list[k].unItemID);
            }
        }
        return true;
    };
    if (!fill(m_apOwnSlots, m_vecOwnItems)) P2PDebug(u"DEBUG:KOrvanP2PTradeDlg::UpdateBackPackBtn()GetItemData");
    if (!fill(m_apOtherSlots, m_vecOtherItems)) P2PDebug(u"DEBUG:KOrvanP2PTradeDlg::UpdateBackPackBtn() 2 GetItemData");
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanP2PTradeDlg::UpdateBackPackBtn")
}

void KOrvanP2PTradeDlg::CountDown(int32_t seconds) {
    K_GUARD_BEGIN
    m_nCountDown = seconds;
    // The bar runs the seconds down from full (a stopped bar draws nothing);
    // at its end it sends this window command event 9, which hides it.
    if (auto* timeBar = dynamic_cast<KTimeBar*>(m_pTimeBar)) {
        // The length is set before the timer starts, so the bar runs with this countdown's seconds
        // and not those of an earlier one.
        timeBar->SetTimeMax(float(seconds));
        timeBar->StartTimer();
    }
    if (m_pTimeBar) m_pTimeBar->ShowWindow(0x12, 0);
    K_GUARD_END(u"KOrvanP2PTradeDlg::CountDown")
}

// Builds the tip for a slot and gives 0 with the data, or 1 when there is nothing to show. The
// data points to members of this window and is refilled by later queries, so it must not be kept.
int KOrvanP2PTradeDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                    int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    const bool own = index >= 0 && index < kSlots;
    // Sub ids 0 to 15 are own entries and 16 to 31 the partner's, so index 20 means the partner's
    // entry 4.
    const int32_t k = own ? index : index - kSlots;
    if (index < 0 || index >= 2 * kSlots) return 1;
    const std::vector<SPCTOPCTRADEITEM>& list = own ? m_vecOwnItems : m_vecOtherItems;
    if (k >= int32_t(list.size())) return 1;
    const SPCTOPCTRADEITEM& entry = list[size_t(k)];
    // While the second tip is being asked for, the answer is the comparison with the worn
    // equipment, kept in its own buffer; without one the query ends with 1.
    if (CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2()) {
        m_CompareTipData.ClearTipData();
        if (!TradeWindows::WornComparisonTip(m_CompareTipData, entry.unItemID)) return 1;
        if (IsDebugOutputOn() && !own) {
            // The equipment position compared with.
            const SITEMATTR* attr = nullptr;
            // The position is -1 when the item has no data.
            const int32_t position = CItemManager::Exists() &&
                                             CItemManager::Instance()->GetItemData(entry.unItemID, attr) == 0 && attr
                                         ? int32_t(CItemManager::TransEquipClassify2Index(attr->wClassify))
                                         : -1;
            KBasicString line;
            line.sprintf(u"(DEBUG)ID=%u, Equip Idx=%d", entry.unItemID, position);
            m_CompareTipData.AddNewLineTipString(line, TradeWindows::DebugTipColour(), 0, 0);
        }
        if (data) *data = &m_CompareTipData;
        return 0;
    }
    if (own) {
        // Own items are still in the backpack while offered, so their tip is made from there by ID
        // and slot.
        if (!TradeWindows::BackpackItemTip(m_TipData, entry.unItemID, entry.bySlot)) return 1;
    } else {
        // The record list is checked on its own before it is indexed, although it is kept as long
        // as the entry list.
        if (k >= int32_t(m_vecOtherRecords.size())) return 1;
        SItemTipArgument arg;
        arg.nOwnerType = 0;
        arg.nAreaType = 6;
        arg.byAreaIndex = 0xFF;
        arg.unTargetItemID = entry.unItemID;
        arg.unOwnerID = uint32_t(m_qwOtherID);
        arg.pItem = &m_vecOtherRecords[size_t(k)];
        // Without the forge flag the length is passed as 0, whatever length the entry carries.
        arg.nForgeNameFlag = entry.byForgeFlag ? int32_t(entry.byForgeNameLen) : 0;
        arg.strForgeName = KBasicString(entry.strForgeName.c_str());
        if (m_TipData.GenerateItemTipData(m_vecOtherRecords[size_t(k)].Head(), &arg, nullptr) != 0) return 1;
        if (IsDebugOutputOn()) {
            KBasicString line;
            line.sprintf(u"(DEBUG)ID=%u, List Idx=%d, Pack Idx=%d", entry.unItemID, k, int32_t(entry.bySlot));
            m_TipData.AddNewLineTipString(line, TradeWindows::DebugTipColour(), 0, 0);
        }
    }
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanP2PTradeDlg::QueryTipData")
}

// Draws in a fixed order, because each layer covers the one before: back picture, amounts,
// children, then the locks. Inside a parent window the base class does all the drawing, so the
// amounts and locks below are left out.
void KOrvanP2PTradeDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Hidden again for each drawing, so RenderChilds doesn't draw the locks regardless of the
    // step.
    TradeWindows::Show(m_pOwnLock, false);
    TradeWindows::Show(m_pOtherLock, false);
    if (m_pParent) {
        // A page of another window: drawn into that window's cache.
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    // 1. The back picture through the cache.
    if (!m_bCacheValid) {
        StartCache();
        DrawOwnBackground(KColor{GetAlphaLevel(0), 255, 255, 255});
        EndCache();
    }
    const KColor white{255, 255, 255, 255};
    // The flag is read again after the rebuild, so the picture is drawn only from a cache that has
    // become valid.
    if (m_bCacheValid) DialogCache::DrawCachePicture(*this, abs);
    // 2. Both amounts, right-aligned on the line y 324, under the children.
    if (renderer) {
        // The x given is the right edge: a text 40 pixels wide at 164 starts at 124. The edges 164
        // and 352 belong to the left and right halves and follow the own side as in PlaceControls.
        auto right = [&](const KBasicString& text, int32_t x) {
            const int32_t w = int32_t(renderer->CalcTextWidth(text.c_str(), 14, 0));
            const KColor colour = GetMoneyAmountDifferColor(text);
            renderer->DrawText(abs.x + x - w, abs.y + 324, text.c_str(), &colour, int32_t(0), 1, 14);
        };
        right(m_strOwnMoney, m_bOwnOnLeft ? 164 : 352);
        right(m_strOtherMoney, m_bOwnOnLeft ? 352 : 164);
    }
    // 3. The children.
    RenderChilds(abs, mode);
    RenderStaticText(abs, mode, 0, 0);
    // 4. Over them, each side's lock while that side has confirmed or
    // committed, at its lock window's place and size.
    KPlayerBase* main = TradeWindows::Main();
    auto lock = [&](KWindowBase* window, int32_t step) {
        // Edit and any other step draw no lock, and a lock window without a picture is passed
        // over.
        if (!window || !window->m_pSpellTile || (step != EPCTOPCTRADE_STEP_CONFIRM && step != EPCTOPCTRADE_STEP_COMMIT))
            return;
        // The place comes from the hidden lock window, whose x PlaceControls sets, so the lock
        // lies on the correct half.
        window->m_pSpellTile->DrawSpellTile(0, float(abs.x + window->m_nX), float(abs.y + window->m_nY),
                                            float(window->m_nWidth), float(window->m_nHeight), 1.0f, 1.0f, 0, white, 0, 0, 1);
    };
    if (main) {
        // The steps are read at every drawing, so the locks follow the trade state without being
        // told of a change.
        lock(m_pOwnLock, main->GetMyPCTOPCTradeStep());
        lock(m_pOtherLock, main->GetOtherPCTOPCTradeStep());
    }
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanP2PTradeDlg::RenderWindow")
}
