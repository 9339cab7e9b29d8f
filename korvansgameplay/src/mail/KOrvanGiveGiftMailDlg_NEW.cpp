// KOrvanGiveGiftMailDlg and KOrvanGiveGiftMailDlg_NEW: the gift mail of an
// item bought in the mall as a gift, in the old and the new mail family.
#include <algorithm>

#include "core/KException.h"
#include <cstring>

#include "MailWindowSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "mail/KOrvanWriteMailWindows.h"
#include "base/KPlayerFace.h"
#include "ui/KEdit.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditorInput.h"
#include "ui/KScrollBar.h"

// Fills, shows and sends a mail whose attached item is taken from the backpack. SetSendMailItem
// finds the item's places there and writes the slots, UpdateReceiverName and UpdateAttachGold
// supply the rest, and OnSendMail checks everything, hands a request to the mail manager, then
// clears and hides the window. Both forms share this path; the derived one replaces the title
// methods and OnShowTexts, as its title is a rich input. Labels and money texts depend on the
// window MailBox() finds, so much of the drawing and refreshing stops while that window is
// missing.
IMPLEMENT_KRUNTIME_CLASS(KOrvanGiveGiftMailDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGiveGiftMailDlg_NEW, KOrvanGiveGiftMailDlg, 0)

using namespace mail_windows;
using social_wire::Debug;
using social_wire::Decimal;
using social_wire::StringText;

void KOrvanGiveGiftMailDlg::class_PropertiesSetup() {}
void KOrvanGiveGiftMailDlg_NEW::class_PropertiesSetup() {}

KOrvanGiveGiftMailDlg* KOrvanGiveGiftMailDlg::Find() {
    return KWindowManager::Find<KOrvanGiveGiftMailDlg>(kKind);
}

KOrvanGiveGiftMailDlg_NEW* KOrvanGiveGiftMailDlg_NEW::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanGiveGiftMailDlg_NEW>(kKind)
                                    : nullptr;
    K_GUARD_END(u"KOrvanGiveGiftMailDlg_NEW::Find")
}

// The window is looked up at each call and not kept, so a mail box that has gone gives null here
// rather than a stale pointer. Callers test the result before use.
KOrvanMailDlg* KOrvanGiveGiftMailDlg::MailBox() const {
    K_GUARD_BEGIN
    return KWindowManager::Find<KOrvanMailDlg>(MailBoxKind());
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::MailBox")
}

// ---- the title: a plain edit in the old form, a rich input in the new ----

KBasicString KOrvanGiveGiftMailDlg::Title() const {
    K_GUARD_BEGIN
    return m_pSubjectEdit ? m_pSubjectEdit->GetWindowText() : KBasicString();
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::Title")
}

void KOrvanGiveGiftMailDlg::ClearTitle() {
    K_GUARD_BEGIN
    if (m_pSubjectEdit) m_pSubjectEdit->SetWindowText(KBasicString(), 0);
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::ClearTitle")
}

void KOrvanGiveGiftMailDlg::SetSendMailTitle() {
    K_GUARD_BEGIN
    const KBasicString title = StringText(18071);
    if (m_pSubjectEdit) m_pSubjectEdit->SetWindowText(title, title.Length());
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::SetSendMailTitle")
}

// The plain edit takes a title of any length here, so the answer is true even when the edit is
// missing. The derived form can refuse.
bool KOrvanGiveGiftMailDlg::PutDefaultTitle(const KBasicString& title) {
    K_GUARD_BEGIN
    if (m_pSubjectEdit) m_pSubjectEdit->SetWindowText(title, title.Length());
    return true;
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::PutDefaultTitle")
}

KBasicString KOrvanGiveGiftMailDlg_NEW::Title() const {
    K_GUARD_BEGIN
    KBasicString title;
    if (m_pSubjectREdit) m_pSubjectREdit->GetPureTextContent(title);
    return title;
    K_GUARD_END(u"KOrvanGiveGiftMailDlg_NEW::Title")
}

void KOrvanGiveGiftMailDlg_NEW::ClearTitle() {
    K_GUARD_BEGIN
    if (m_pSubjectREdit) m_pSubjectREdit->ClearContent();
    K_GUARD_END(u"KOrvanGiveGiftMailDlg_NEW::ClearTitle")
}

void KOrvanGiveGiftMailDlg_NEW::SetSendMailTitle() {
    K_GUARD_BEGIN
    if (m_pSubjectREdit) m_pSubjectREdit->SetDefaultContent(StringText(18071));
    K_GUARD_END(u"KOrvanGiveGiftMailDlg_NEW::SetSendMailTitle")
}

// The length is measured by the rich input's own count, not by the string's. A title of 80 is put
// in; one of 81 is logged and refused, and the title already in the input stays as it was.
bool KOrvanGiveGiftMailDlg_NEW::PutDefaultTitle(const KBasicString& title) {
    K_GUARD_BEGIN
    if (KRichEditorInput::CalculateLength(title) > 80) {
        Debug(u"Debug: OnSendMail() m_pSubjectREdit SetDefaultTitle too long");
        return false;
    }
    if (m_pSubjectREdit) m_pSubjectREdit->SetDefaultContent(title);
    return true;
    K_GUARD_END(u"KOrvanGiveGiftMailDlg_NEW::PutDefaultTitle")
}

// The title is cleared on hiding, while the text view is reset both ways. OnShowWindow calls this
// before it puts in the default title, so a fresh title is not wiped.
void KOrvanGiveGiftMailDlg_NEW::OnShowTexts(int32_t shown) {
    K_GUARD_BEGIN
    if (!shown) ClearTitle();
    ResetTextView();
    K_GUARD_END(u"KOrvanGiveGiftMailDlg_NEW::OnShowTexts")
}

// Brings the form back to its empty state: inputs, slots, icons, the list of backpack places and
// the money. OnSendMail calls it only after the mail manager has taken the mail, so a refused mail
// keeps what the player entered; OnClose calls it without conditions.
void KOrvanGiveGiftMailDlg::ClearData() {
    K_GUARD_BEGIN
    if (m_pReceiverEdit) m_pReceiverEdit->SetWindowText(KBasicString(), 0);
    ClearTitle();
    if (m_pMoneyEdit) m_pMoneyEdit->SetWindowText(KBasicString(u"0"), 0);
    if (m_pREditContent) m_pREditContent->ClearContent();
    m_vecBackpackIndex.clear();
    for (int32_t i = 0; i < kSlots; ++i) {
        m_aSlot[i] = SMailGiftSlot();
        if (m_apIcon[i]) {
            m_apIcon[i]->SetItemID(0);
            m_apIcon[i]->SetItemIndex(0);
            m_apIcon[i]->ShowWindow(eShow_Hide, 0);
        }
    }
    m_nMoney = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::ClearData")
}

// Writes the same item and count into the slots, each tied to a backpack place that holds the
// item. A missing backpack, an unknown item, no stack found or an unreadable first stack returns
// false before any slot is written, so the slots then keep their earlier contents. Success ends
// with UpdateRenderString, which refreshes the money and postage texts.
bool KOrvanGiveGiftMailDlg::SetSendMailItem(uint32_t itemId, uint8_t countPerSlot, int32_t slots) {
    K_GUARD_BEGIN
    if (!Backpack()) return false;
    const SITEMATTR* attr = ItemAttr(itemId);
    if (!attr) {
        Debug(u"Debug: SetSendMailItem() ItemID");
        social_wire::Log(LOG_ERROR, u"KOrvanGiveGiftMailDlg::SetSendMailItem() item %d unknown\n", int32_t(itemId));
        return false;
    }
    CItemAreaMain* area = BackpackArea();
    if (!area) return false;
    KVector<int32_t> indexes;
    area->GetAllIndexByItemID(itemId, indexes);
    // The list is built anew for each item, and its order decides which place the first slot gets.
    m_vecBackpackIndex.clear();
    for (int32_t i = 0; i < indexes.Count(); ++i) m_vecBackpackIndex.push_back(uint8_t(indexes[i]));
    if (m_vecBackpackIndex.empty()) return false;
    CItemManager* items = CItemManager::Instance();
    // Without function flag 8 the maximum stays 0. With a count of 1 the sum then passes it after
    // every slot, so three slots take the first three places found.
    const int32_t maxStack = items->CheckSystemFunctionFlag(itemId, 8) ? int32_t(items->GetMaxStack(itemId) & 0xFF) : 0;
    if (SlotCount() == 6) {
        // The stack the first slot takes must still be readable.
        SPLAYERITEM first;
        if (area->GetItemByIdx_ITEM(m_vecBackpackIndex.front(), first) != CItemAreaMain::kFound) {
            social_wire::Log(LOG_ERROR, u"KOrvanGiveGiftMailDlg::SetSendMailItem() backpack place %d unreadable\n",
                             int32_t(m_vecBackpackIndex.front()));
            return false;
        }
    }
    // The one-slot form fills its slot whatever the number; the six-slot
    // form fills as many slots as the number says, never past its six.
    if (SlotCount() == 1) slots = 1;
    if (slots > SlotCount()) slots = SlotCount();
    // The position walks the list of places, and the sum counts what has been put on the current
    // one; it starts again at 0 when the position moves on.
    size_t position = 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < slots; ++i) {
        // Each slot takes the stack at the list's position; the spreading
        // never runs past the stacks found.
        if (position >= m_vecBackpackIndex.size()) {
            social_wire::Log(LOG_ERROR,
                             u"KOrvanGiveGiftMailDlg::SetSendMailItem() slot %d has no stack (%d found)\n", i,
                             int32_t(m_vecBackpackIndex.size()));
            // Running out of stacks undoes the whole filling, including slots written earlier in
            // this loop, so a half-filled mail cannot be sent.
            for (SMailGiftSlot& slot : m_aSlot) slot = SMailGiftSlot();
            for (KItemPicture* icon : m_apIcon) Show(icon, false);
            return false;
        }
        // A slot holds the item id and the backpack place, not the item itself. QueryTipData finds
        // the item again from this pair.
        m_aSlot[i].itemId = itemId;
        m_aSlot[i].backpackIndex = m_vecBackpackIndex[position];
        m_aSlot[i].count = countPerSlot;
        if (m_apIcon[i]) {
            m_apIcon[i]->SetItemPic(attr->strIconName, countPerSlot);
            m_apIcon[i]->SetItemID(itemId);
            Show(m_apIcon[i], true);
        }
        sum += countPerSlot;
        if (sum > maxStack) {
            ++position;
            sum = 0;
        }
    }
    UpdateRenderString();
    return true;
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::SetSendMailItem")
}

void KOrvanGiveGiftMailDlg::UpdateReceiverName(const KBasicString& name) {
    K_GUARD_BEGIN
    SetReceiverName(this, m_pReceiverEdit, name, u"Debug: KOrvanGiveGiftMailDlg::UpdateReceiverName() isempty");
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::UpdateReceiverName")
}

// The amount accepted ends in m_nMoney, and the refresh afterwards writes it into the money edit
// and renews the bound.
void KOrvanGiveGiftMailDlg::UpdateAttachGold(int32_t accepted, int32_t value) {
    K_GUARD_BEGIN
    TakeAttachGold(accepted, value, m_nMoney, u"Debug: KOrvanGiveGiftMailDlg::UpdateAttachGold() nNum<0");
    UpdateRenderString();
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::UpdateAttachGold")
}

// Derives the money edit's text and upper bound, the caption and the postage from m_nMoney and the
// current gold type. Without the mail box window nothing is refreshed and the earlier texts stay.
void KOrvanGiveGiftMailDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    if (!MailBox()) return;
    if (m_pMoneyEdit) m_pMoneyEdit->SetWindowText(Decimal(m_nMoney), 0);
    const int32_t kind = GetGoldType();
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Kind 0 is bounded by the gold the player holds, kind 1 by the silver. With no main player
    // the amount held counts as 0, and so does the bound.
    if (kind == 0 || kind == 1) {
        m_strCaption = StringText(kind == 0 ? 13033 : 13034);
        // The whole 64-bit amount bounds the field: its low 32 bits alone
        // would offer 5 to a player holding 2^32 + 5.
        const int64_t held = main ? (kind == 0 ? main.GetGold() : main.GetSilver()) : 0;
        // The clamp runs on 64 bits and before the cast, so the narrowing cannot wrap.
        m_nMoneyMax = int32_t(std::clamp<int64_t>(held, 0, kMaxAttachGold));
    } else {
        m_strCaption = KBasicString();
        // A bound of 0 leaves nothing to attach for a kind that is neither gold nor silver.
        m_nMoneyMax = 0;
    }
    if (m_pMoneyEdit) m_pMoneyEdit->SetMaxValue(m_nMoneyMax);
    // The postage shown is a fixed 0 followed by the caption of the money kind, so it must be
    // built after the caption is chosen.
    m_strPostage = KBasicString(u"0");
    m_strPostage += m_strCaption;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::UpdateRenderString")
}

// Does nothing without the mail box, not even storing the type. The kind is then read back through
// GetGoldType(), so the picture and the box's texts follow the getter's answer rather than the raw
// argument. If no picture can be shown for it, the box keeps its money texts.
void KOrvanGiveGiftMailDlg::SetGoldType(int32_t type) {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = MailBox();
    if (!box) return;
    m_nGoldType = type;
    const int32_t k = GetGoldType();
    if (!ShowGoldPicture(m_apGoldPic, k)) return;
    box->SetMoneyTexts(k, true);
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::SetGoldType")
}

// The base class and the texts are handled whether or not there is a backpack window; everything
// after that needs one. The base's result is returned unchanged.
int KOrvanGiveGiftMailDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    OnShowTexts(shown);
    if (KOrvanBackpackMainDlg* backpack = Backpack()) {
        if (shown) {
            if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
            SetSendMailTitle();
            if (m_pMoneyEdit) m_pMoneyEdit->SetLockInput(1);
            // The gold type is read from the system switch at each showing, so a choice left from
            // an earlier mail does not carry over.
            SetGoldType(CSysFunctionManager::SwitchValue(FO_SETCURRENTGOLDTYPE));
        } else {
            // Hiding releases the backpack from this mail: its drag count is cleared and its
            // attached dialog set to 0. Slots and receiver are not reset here but in ClearData.
            backpack->ClearDragCount();
            backpack->SetAttachDialog(0);
        }
    }
    return result;
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::OnShowWindow")
}

// Returns 0 once the mail is handed over and the window hidden, 1 when it stops without showing a
// message itself, and otherwise the id of the message shown. The checks run in a fixed order and
// the first failure ends them, so the player sees one message at a time.
int KOrvanGiveGiftMailDlg::OnSendMail() {
    K_GUARD_BEGIN
    if (Disabled(m_pSendBtn)) return 1;
    const KBasicString receiver = m_pReceiverEdit ? m_pReceiverEdit->GetWindowText() : KBasicString();
    // Shows the message and gives its id back as the result, so each check can refuse in a single
    // statement.
    auto refuse = [](uint32_t id) {
        social_wire::Show(id);
        return int(id);
    };
    if (const uint32_t id = SMailSendChecks::CheckReceiver(receiver)) return refuse(id);
    if (const int id = CheckHeldAttachments()) return refuse(uint32_t(id));
    KBasicString title = Title();
    // A result of 0 passes, 1 stops without a message from here, and any other value is a message
    // id. The check of receiver and text below follows the same rule.
    if (const int result = CheckTitle(title)) return result == 1 ? 1 : refuse(uint32_t(result));
    KBasicString text;
    if (m_pREditContent) m_pREditContent->GetPureTextContent(text);
    if (const int result = CheckReceiverAndText(receiver, text, text.Length()))
        return result == 1 ? 1 : refuse(uint32_t(result));
    SMailSendRequest mail;
    mail.subject = title;
    mail.receiver = receiver;
    mail.kindFlags = 2;
    mail.source = 2;
    mail.gold = uint32_t(m_nMoney);
    PutSlots(mail, false);
    mail.text = text;
    // A non-zero answer from the mail manager leaves the window open with its contents, so the
    // player can try again.
    if (!CMailManager::Exists() || CMailManager::Instance()->C2SSendMail(mail) != 0) return 1;
    ClearData();
    ShowWindow(eShow_Hide, 0);
    return 0;
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::OnSendMail")
}

void KOrvanGiveGiftMailDlg::OnClose() {
    K_GUARD_BEGIN
    ClearData();
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::OnClose")
}


void KOrvanGiveGiftMailDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !MailBox()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::RenderWindow")
}

// The labels and the postage lie over the background and under the
// children (the edits, the text input and the icons are drawn over them).
void KOrvanGiveGiftMailDlg::RenderOverCache(const KPoint& abs, int32_t) {
    // Places are relative to the window's corner, and the label texts come from the mail box
    // window, so without it nothing is drawn.
    K_GUARD_BEGIN
    KOrvanMailDlg* box = MailBox();
    if (!box) return;
    const int32_t x = abs.x, y = abs.y;
    const KColor white{uint8_t(GetAlphaLevel(0)), 255, 255, 255};
    DrawText(x + 36, y + 76, box->FixString(19), white, 14);
    // The money label: its amounts take their money colours.
    const KBasicString& money = box->FixString(22);
    if (!money.IsEmpty()) DrawMoneyColorText(x + 39, y + 357, money, white);
    DrawText(x + 39, y + 480, box->FixString(24), white, 14);
    DrawText(x + 340, y + 570, box->FixString(26), white, 14);
    if (KRenderInterface* renderer = g_KRenderInterface) {
        // The postage is aligned to the right, ending at x + 464: a text 40 pixels wide starts at
        // x + 424. An empty text counts as width 0.
        const int32_t width = m_strPostage.IsEmpty() ? 0 : int32_t(renderer->CalcTextWidth(m_strPostage.c_str(), 14, 0));
        DrawText(x + 464 - width, y + 570, m_strPostage, GetMoneyAmountDifferColor(m_strPostage), 14);
    }
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::RenderOverCache")
}

// Lists the texts that RenderOverCache draws, in the same order. A label added or changed there
// has to be changed here as well, or the two drift apart.
void KOrvanGiveGiftMailDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = MailBox();
    if (!box) return;
    PushText(out, box->FixString(19));
    PushText(out, box->FixString(22));
    PushText(out, box->FixString(24));
    PushText(out, box->FixString(26));
    PushText(out, m_strPostage);
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::GetDrawnTexts")
}

// The row count is passed as a callable, so it is read when the helper asks for it and not at the
// time of this call. It needs m_pREditContent to be set.
int KOrvanGiveGiftMailDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const auto rows = [this] { return int32_t(m_pREditContent->GetRowCount()); };
    return FollowViewRow(this, command, param, m_pREditContent, m_pScrollBar, rows, kRows,
                         u"DEBUG: KOrvanGiveGiftMailDlg::OnCommand() eCmd_OnKey eSubCmd_RichEditorInput, wStartRow");
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::OnCommand")
}

// Returns 0 with a tip and 1 without one. The data handed out points at m_TipData, which belongs
// to this window and is cleared by the next query, so the caller must not free it. The start mode
// is written even when no tip follows.
int KOrvanGiveGiftMailDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                            int32_t*, int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    m_TipData.ClearTipData();
    const int32_t index = HoveredSlot(hovered, m_apIcon, SlotCount());
    if (index < 0 || !m_aSlot[index].itemId) return 1;
    CItemAreaMain* area = BackpackArea();
    CCompItemData* held = nullptr;
    // The item is looked up afresh by id and place, so the tip shows what the backpack holds now.
    // If it is no longer found there, no tip is shown.
    if (!area || area->GetItemByIDIndex(m_aSlot[index].itemId, m_aSlot[index].backpackIndex, held) != CItemAreaMain::kFound ||
        !held)
        return 1;
    SItemTipArgument arg;
    arg.nOwnerType = 0;
    arg.nAreaType = 0;
    arg.byAreaIndex = m_aSlot[index].backpackIndex;
    arg.unTargetItemID = m_aSlot[index].itemId;
    arg.pItem = held;
    arg.nDataSource = 0;
    if (const KPlayerFace main = KPlayerFace::MainPlayer()) arg.unOwnerID = uint32_t(main.GetObjectID());
    if (m_TipData.GenerateItemTipData(held->Head(), &arg, nullptr) != 0) return 1;
    // The one-item layout's line names no slot.
    AddBackpackTipLine(m_TipData, m_aSlot[index].backpackIndex, SlotCount() == 6 ? index : -1);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanGiveGiftMailDlg::QueryTipData")
}
