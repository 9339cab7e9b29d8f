// KOrvanWriteMailDlg and its _NEW form: composing a mail, its checks and
// the 24/0 it sends. What it shares with the gift mail window (SMailSendChecks,
// KOrvanSendMailDlgBase) is in KOrvanWriteMailWindows.cpp.
#include <algorithm>

#include "core/KException.h"
#include <cstring>

#include "MailWindowSupport.h"
#include "base/KPlayerFace.h"
#include "base/MainPlayerHooks.h"
#include "base/SocialChatHooks.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "mail/KOrvanWriteMailWindows.h"
#include "ui/KDragDrop.h"
#include "ui/KEdit.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditorInput.h"
#include "ui/KScrollBar.h"
#include "ui/KSimpleLabel.h"
#include "ui/KSpellTileFun.h"

// Lets the player compose a mail with money and attached items, checks it and hands it to the mail
// manager. The slots, the money and the flag bits are the shared state: UpdateData fills them from
// an existing mail, AttachItem and DetachItem change the slots, and UpdateRenderString derives the
// postage, the texts and the locks from them. Items attached from the backpack stay there and are
// marked as lent through its drag counts, so a slot change has to adjust those counts too. Flag
// 0x40 marks a resend, whose items come from the mail's own copies and not from the backpack. The
// second class replaces the handling of the title with a rich text input.
IMPLEMENT_KRUNTIME_CLASS(KOrvanWriteMailDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanWriteMailDlg_NEW, KOrvanWriteMailDlg, 0)

using namespace mail_windows;
using social_wire::Debug;
using social_wire::Decimal;
using social_wire::StringText;

void KOrvanWriteMailDlg::class_PropertiesSetup() {}
void KOrvanWriteMailDlg_NEW::class_PropertiesSetup() {}

namespace {

// A missing input reads as an empty text, so callers need no null check of their own.
KBasicString PlainText(const KRichEditorInput* input) {
    KBasicString text;
    if (input) input->GetPureTextContent(text);
    return text;
}

}  // namespace

// ---- the window ---------------------------------------------------------------------

KOrvanWriteMailDlg* KOrvanWriteMailDlg::Find() {
    return KWindowManager::Find<KOrvanWriteMailDlg>(kKind);
}

// Picks between the two forms, which are registered under kinds of their own.
KOrvanWriteMailDlg* KOrvanWriteMailDlg::OfForm(bool newForm) {
    K_GUARD_BEGIN
    if (newForm) return KOrvanWriteMailDlg_NEW::Find();
    return Find();
    K_GUARD_END(u"KOrvanWriteMailDlg::OfForm")
}

KOrvanWriteMailDlg_NEW* KOrvanWriteMailDlg_NEW::Find() {
    return KWindowManager::Find<KOrvanWriteMailDlg_NEW>(kKind);
}

KOrvanMailDlg* KOrvanWriteMailDlg::MailBox() const {
    K_GUARD_BEGIN
    return KWindowManager::Find<KOrvanMailDlg>(MailBoxKind());
    K_GUARD_END(u"KOrvanWriteMailDlg::MailBox")
}

// Puts the form's own name into the line, so the shared methods log under the right window:
// "Debug: ", then DebugName(), then what.
KBasicString KOrvanWriteMailDlg::DebugLine(const char16_t* what) const {
    K_GUARD_BEGIN
    KBasicString line(u"Debug: ");
    line += DebugName();
    line += what;
    return line;
    K_GUARD_END(u"KOrvanWriteMailDlg::DebugLine")
}

// ---- the write window ---------------------------------------------------------------------

void KOrvanWriteMailDlg::TakeMoreChildren(SChildren& children) {
    K_GUARD_BEGIN
    m_pKindLabel = children.Take<KLabel>();
    // The order of the takes matters: the kind label comes first, then the lines by index, because
    // RenderWindow gives line i the text i of LineTexts.
    for (KSimpleLabel*& line : m_apLine) line = children.Take<KSimpleLabel>();
    K_GUARD_END(u"KOrvanWriteMailDlg::TakeMoreChildren")
}

void KOrvanWriteMailDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanSendMailDlgBase::InitWindow();
    // A form whose KindLabelWidth() is zero or less keeps the width the label already has.
    if (m_pKindLabel && KindLabelWidth() > 0) m_pKindLabel->SetLabelWidth(KindLabelWidth());
    // A click on the bar's track turns the text by a whole view of rows.
    if (m_pScrollBar) m_pScrollBar->m_nPage = ViewRows();
    K_GUARD_END(u"KOrvanWriteMailDlg::InitWindow")
}

// Reads the rich subject input if the window has one and the plain edit otherwise; with neither
// the title is empty.
KBasicString KOrvanWriteMailDlg::Title() const {
    K_GUARD_BEGIN
    if (m_pSubjectREdit) return PlainText(m_pSubjectREdit);
    return m_pSubjectEdit ? m_pSubjectEdit->GetWindowText() : KBasicString();
    K_GUARD_END(u"KOrvanWriteMailDlg::Title")
}

// Takes a title of whatever length and reports success; the new form's version can refuse.
bool KOrvanWriteMailDlg::PutTitle(const KBasicString& title) {
    K_GUARD_BEGIN
    if (m_pSubjectEdit) m_pSubjectEdit->SetWindowText(title, 0);
    return true;
    K_GUARD_END(u"KOrvanWriteMailDlg::PutTitle")
}

void KOrvanWriteMailDlg::ClearTitle() {
    K_GUARD_BEGIN
    if (m_pSubjectEdit) m_pSubjectEdit->SetWindowText(KBasicString(), 0);
    K_GUARD_END(u"KOrvanWriteMailDlg::ClearTitle")
}

bool KOrvanWriteMailDlg_NEW::PutTitle(const KBasicString& title) {
    K_GUARD_BEGIN
    if (KRichEditorInput::CalculateLength(title) >= 80) {
        Debug(u"Debug: OnSendMail() m_pSubjectREdit SetDefaultTitle too long");
        return false;
    }
    if (m_pSubjectREdit) m_pSubjectREdit->SetDefaultContent(title);
    return true;
    K_GUARD_END(u"KOrvanWriteMailDlg_NEW::PutTitle")
}

// Counted afresh by the input's rule (its own count is left behind by a
// title put in as default content).
int32_t KOrvanWriteMailDlg_NEW::TitleLength(const KBasicString& title) const {
    K_GUARD_BEGIN
    return m_pSubjectREdit ? KRichEditorInput::CalculateLength(title) : title.Length();
    K_GUARD_END(u"KOrvanWriteMailDlg_NEW::TitleLength")
}

void KOrvanWriteMailDlg_NEW::ClearTitle() {
    K_GUARD_BEGIN
    if (m_pSubjectREdit) m_pSubjectREdit->ClearContent();
    K_GUARD_END(u"KOrvanWriteMailDlg_NEW::ClearTitle")
}

void KOrvanWriteMailDlg_NEW::OnShowTexts() {
    K_GUARD_BEGIN
    ClearTitle();
    ResetTextView();
    K_GUARD_END(u"KOrvanWriteMailDlg_NEW::OnShowTexts")
}

// Empties the fields, the slots and their item copies together, so that no picture or copy
// outlives its slot. The backpack's lent counts are not touched here; OnShowWindow clears those
// when the window hides.
void KOrvanWriteMailDlg::ClearData() {
    K_GUARD_BEGIN
    if (m_pReceiverEdit) m_pReceiverEdit->SetWindowText(KBasicString(), 0);
    ClearTitle();
    if (m_pMoneyEdit) m_pMoneyEdit->SetWindowText(KBasicString(u"0"), 0);
    if (m_pREditContent) m_pREditContent->ClearContent();
    for (int32_t i = 0; i < kSlots; ++i) {
        m_aSlot[i] = SMailGiftSlot();
        m_aCopy[i].Clear();
        if (m_apIcon[i]) {
            // The item ID, item index and source index are cleared as a set, just as UpdateData
            // and AttachItem fill them as a set.
            m_apIcon[i]->SetItemID(0);
            m_apIcon[i]->SetItemIndex(0);
            m_apIcon[i]->m_wSourceIndex = 0;
        }
    }
    m_nMoney = 0;
    m_byFlags = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanWriteMailDlg::ClearData")
}

void KOrvanWriteMailDlg::UpdateReceiverName(const KBasicString& name) {
    K_GUARD_BEGIN
    SetReceiverName(this, m_pReceiverEdit, name, DebugLine(u"::UpdateReceiverName() isempty").c_str());
    K_GUARD_END(u"KOrvanWriteMailDlg::UpdateReceiverName")
}

// Loads an existing mail into the window. The flags, the money and the slots must all be in place
// before UpdateRenderString runs, because the postage, the shown amount and the input locks are
// worked out from them.
void KOrvanWriteMailDlg::UpdateData(const SUIMAILCONTENT& mail) {
    K_GUARD_BEGIN
    if (m_pReceiverEdit) m_pReceiverEdit->SetWindowText(mail.strSecondName, 0);
    if (m_pSubjectREdit)
        m_pSubjectREdit->SetDefaultContent(mail.strSubject);
    else if (m_pSubjectEdit)
        m_pSubjectEdit->SetWindowText(mail.strSubject, 0);
    if (m_pREditContent) {
        m_pREditContent->ClearContent();
        // With a text length of zero strText is not read and the content stays cleared.
        if (mail.wContextStrLen != 0) m_pREditContent->SetDefaultContent(mail.strText);
    }
    if (m_pScrollBar && m_pREditContent) {
        // Needs the content put in above, since the row count comes from it. With 20 rows and a
        // view of 8 the range is 12, the furthest first row that still fills the view.
        m_pScrollBar->SetRange(m_pREditContent->GetRowCount() - ViewRows());
        m_pScrollBar->SetPosition(0);
    }
    m_byFlags = mail.byFlags;
    if (IsDebugOutputOn() && CMailManager::Exists()) CMailManager::Instance()->DebugCheckMailState(m_byFlags);
    m_nMoney = int32_t(mail.dwValue);
    // Every slot is emptied before the records are read: a record that
    // cannot be read ends the reading, and the slots after it then hold
    // nothing of what the window held before.
    for (int32_t i = 0; i < kSlots; ++i) {
        m_aSlot[i] = SMailGiftSlot();
        m_aCopy[i].Clear();
        if (m_apIcon[i]) {
            m_apIcon[i]->SetItemID(0);
            m_apIcon[i]->SetItemIndex(0);
            m_apIcon[i]->m_wSourceIndex = 0;
        }
    }
    for (int32_t i = 0; i < kSlots; ++i) {
        const SMailAttachment& attachment = mail.attachments[i];
        // An empty record is skipped and does not end the loop, so a mail may have gaps between
        // its filled slots.
        if (i >= SlotCount() || attachment.itemLength == 0) continue;
        if (m_aCopy[i].Unpack_New3(1, attachment.item.data(), attachment.itemLength) < 0) {
            Debug(DebugLine(u"::UpdateData() nItemLen").c_str());
            social_wire::Log(LOG_ERROR, u"%s::UpdateData() attachment %d unreadable\n", DebugName(), i);
            m_aCopy[i].Clear();
            break;
        }
        // The ID and count come from the unpacked copy. No backpack index is set, because this
        // item lies in the mail and not in the backpack.
        m_aSlot[i].itemId = m_aCopy[i].GetItemID();
        m_aSlot[i].count = m_aCopy[i].GetCount();
        if (m_apIcon[i]) {
            m_apIcon[i]->SetItemID(m_aSlot[i].itemId);
            m_apIcon[i]->SetItemIndex(m_aCopy[i].GetMergeID());
            m_apIcon[i]->m_wSourceIndex = m_aCopy[i].GetMergeID();  // what links and previews read
        }
    }
    UpdateRenderString();
    UpdateAttachItemIcon();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanWriteMailDlg::UpdateData")
}

// Adds 30 for each filled slot to the postage that goes with the money. If the money's part were
// 50, two filled slots would make it 110.
int32_t KOrvanWriteMailDlg::Postage() const {
    K_GUARD_BEGIN
    int32_t postage = CMailManager::ComputePostage(m_nMoney, false);
    for (int32_t i = 0; i < SlotCount(); ++i)
        if (m_aSlot[i].itemId) postage += 30;
    return postage;
    K_GUARD_END(u"KOrvanWriteMailDlg::Postage")
}

// Rebuilds what depends on the money, the slots, the flags and the gold type. It does nothing
// without the mail box window, which supplies the fixed texts, so a caller cannot count on fresh
// strings while that window is missing.
void KOrvanWriteMailDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = MailBox();
    if (!box) return;
    if (m_pMoneyEdit) m_pMoneyEdit->SetWindowText(Decimal(m_nMoney), 0);
    const int32_t kind = GetGoldType();
    const KPlayerFace main = KPlayerFace::MainPlayer();
    int64_t held = 0;
    if (kind == 0) {
        m_strUnit = StringText(13033);
        held = main ? main.GetGold() : 0;
    } else if (kind == 1) {
        m_strUnit = StringText(13034);
        held = main ? main.GetSilver() : 0;
    } else {
        // Another gold type has no unit and held stays 0; the money box then gets a maximum of 0.
        m_strUnit = KBasicString();
    }
    // The amount held, at most the attachable money (whatever the amount's
    // size: a stock above 32 bits still allows the whole 100,000).
    const int32_t most = int32_t(std::clamp<int64_t>(held, 0, kMaxAttachGold));
    if (m_pMoneyEdit) m_pMoneyEdit->SetMaxValue(kind == 0 || kind == 1 ? most : 0);
    m_strPostage = Decimal(Postage());
    // The unit has to be chosen above first, as both postage strings end with it.
    m_strPostage += m_strUnit;
    if (SlotCount() == 6) {
        m_strPostage2 = box->FixString(27);
        // This is the price per item that Postage() adds; the two must change together.
        m_strPostage2 += u"30";
        m_strPostage2 += m_strUnit;
    } else {
        m_strPostage2 = box->FixString(25);
    }
    const bool resend = (m_byFlags & 0x40) != 0;
    // A resend locks the money and the item pictures, even with one of the kind bits set: 0x42
    // locks, 0x02 unlocks. With none of these bits the controls keep the state they had.
    if (resend || (m_byFlags & 0x0E)) {
        if (m_pMoneyEdit) m_pMoneyEdit->SetLockInput(resend ? 1 : 0);
        for (KItemPicture* icon : m_apIcon)
            if (icon) icon->m_bCanDragDrop = resend ? 0 : 1;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanWriteMailDlg::UpdateRenderString")
}

void KOrvanWriteMailDlg::UpdateAttachItemIcon() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < SlotCount(); ++i) {
        KItemPicture* icon = m_apIcon[i];
        // An item ID of 0 marks an empty slot throughout this class.
        if (!m_aSlot[i].itemId) {
            Show(icon, false);
            continue;
        }
        const SITEMATTR* attr = ItemAttr(m_aSlot[i].itemId);
        if (!attr) {
            Debug(SlotCount() == 6 ? u"Debug: UpdateAttachItemIcon() m_zoAttachItem.unItemID"
                                   : u"Debug: UpdateAttachItemIcon() m_oAttachItem.unItemID");
            // The pass stops here; the icons it does not reach are hidden,
            // so none keeps the picture of a mail shown before.
            for (int32_t j = i; j < SlotCount(); ++j) Show(m_apIcon[j], false);
            break;
        }
        if (icon) {
            icon->SetItemPic(attr->strIconName, m_aSlot[i].count);
            Show(icon, true);
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanWriteMailDlg::UpdateAttachItemIcon")
}

void KOrvanWriteMailDlg::UpdateAttachGold(int32_t accepted, int32_t value) {
    K_GUARD_BEGIN
    TakeAttachGold(accepted, value, m_nMoney, DebugLine(u"::UpdateAttachGold() nNum<0").c_str());
    // TakeAttachGold works on m_nMoney first; the amount box and the postage are then refreshed
    // from it.
    UpdateRenderString();
    K_GUARD_END(u"KOrvanWriteMailDlg::UpdateAttachGold")
}

void KOrvanWriteMailDlg::SetGoldType(int32_t type) {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = MailBox();
    if (!box) return;
    m_nGoldType = type;
    // Read back through GetGoldType, as UpdateRenderString does, so that picture, unit and limit
    // follow the same answer.
    const int32_t k = GetGoldType();
    // Another kind shows no picture and changes no text; the label still
    // takes the money text the box holds.
    if (ShowGoldPicture(m_apGoldPic, k)) box->SetMoneyTexts(k, false);
    if (m_pKindLabel) m_pKindLabel->SetStaticText(box->FixString(23), 0);
    K_GUARD_END(u"KOrvanWriteMailDlg::SetGoldType")
}

// Ties the backpack to this window: showing puts it into attach mode, hiding clears its drag
// counts and ends that mode. Without a backpack the gold type is left as it was.
int KOrvanWriteMailDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KOrvanBackpackMainDlg* backpack = Backpack();
    if (shown) {
        if (backpack) {
            if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
            backpack->ShowWindow(eShow_Hide, 0);
            // Must come before UpdateRenderString below, which picks the unit and the money limit
            // by gold type.
            SetGoldType(CSysFunctionManager::SwitchValue(FO_SETCURRENTGOLDTYPE));
            backpack->ShowWindow(eShow_Show, 0);
            backpack->SetAttachDialog(1);
        }
        OnShowTexts();
        UpdateRenderString();
    } else {
        OnShowTexts();
        if (backpack) {
            backpack->ClearDragCount();
            backpack->SetAttachDialog(0);
        }
    }
    return result;
    K_GUARD_END(u"KOrvanWriteMailDlg::OnShowWindow")
}

// Puts a whole backpack stack into a slot and marks it as lent. It returns false without touching
// the slot for a bad slot number, a resend, an item not found in the backpack or an item that may
// not be mailed; the two mailing checks also show an error to the player.
bool KOrvanWriteMailDlg::AttachItem(int32_t slot, uint32_t itemId, int32_t backpackIndex) {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= SlotCount()) return false;
    if (m_byFlags & 0x40) return false;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CItemAreaMain* area = BackpackArea();
    if (!main || !area || !CItemManager::Exists()) return false;
    CItemManager* items = CItemManager::Instance();
    if (items->CheckUserFunctionFlag(itemId, 1)) {
        main.ShowItemResponseError(67, 13, itemId, backpackIndex);
        return false;
    }
    CCompItemData* held = nullptr;
    if (!ItemAttr(itemId) || area->GetItemByIDIndex(itemId, backpackIndex, held) != CItemAreaMain::kFound || !held)
        return false;
    if (!items->CheckItemDynamicFunction(10, held, main.Get())) {  // 1: the item may go by mail
        main.ShowItemResponseError(67, 13, itemId, backpackIndex);
        return false;
    }
    KOrvanBackpackMainDlg* backpack = Backpack();
    SMailGiftSlot& entry = m_aSlot[slot];
    // An item already in the slot is given back before its entry is overwritten, since the ID,
    // index and count are needed for that. Replacing a stack of 5 with one of 12 books -5 for the
    // old item and then +12 for the new one.
    if (entry.itemId && backpack) backpack->SetDragCount(entry.itemId, entry.backpackIndex, -int32_t(entry.count));
    entry.itemId = itemId;
    entry.backpackIndex = uint8_t(backpackIndex);
    entry.count = held->GetCount();
    if (m_apIcon[slot]) {
        m_apIcon[slot]->SetItemID(itemId);
        m_apIcon[slot]->SetItemIndex(held->GetMergeID());
        m_apIcon[slot]->m_wSourceIndex = held->GetMergeID();
    }
    if (backpack) backpack->SetDragCount(itemId, backpackIndex, entry.count);
    UpdateAttachItemIcon();
    UpdateRenderString();
    return true;
    K_GUARD_END(u"KOrvanWriteMailDlg::AttachItem")
}

// Returns 0 when hidden and 1 otherwise, whether or not an item was attached.
int KOrvanWriteMailDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (m_bHidden) return 0;
    // Source kind 1 with a zero low byte in the drag type is what gets through. AskDragData sets
    // kind 9 and type 1, so an item dragged out of a mail slot cannot be dropped onto another one.
    if (!data || data->m_wSourceKind != 1 || (data->m_wDragType & 0xFF) != 0 || !Backpack()) return 1;
    if (CItemManager::Exists() && CItemManager::Instance()->CheckSummonItemIsCoolDown(data->m_dwItemId)) return 1;
    KWindowBase* under = KWindowManager::Exists() ? KWindowManager::Instance()->GetMouseClientWindow() : nullptr;
    for (int32_t i = 0; i < SlotCount(); ++i)
        if (under && m_apIcon[i] && m_apIcon[i] == under && m_apIcon[i]->m_bCanDragDrop) {
            // For a drag coming in, m_wSlotIndex is the place in the backpack; in drags that start
            // here it is the mail slot.
            AttachItem(i, data->m_dwItemId, data->m_wSlotIndex);
            return 1;
        }
    return 1;
    K_GUARD_END(u"KOrvanWriteMailDlg::OnDrop")
}

int KOrvanWriteMailDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (m_bHidden || !data || element < 0 || element >= SlotCount() || !m_aSlot[element].itemId) return 0;
    const SITEMATTR* attr = ItemAttr(m_aSlot[element].itemId);
    if (!attr) return 0;
    // A mail item (drag type 9) with the leading flag 1, in the fields the
    // proposal window's ring uses too.
    data->m_wDragType = 1;
    data->m_wSourceKind = 9;
    data->m_dwItemId = m_aSlot[element].itemId;
    // OnDropped passes this number on to DetachItem when the drag ends outside the window.
    data->m_wSlotIndex = uint16_t(element);
    data->m_pSourceWindow = this;
    data->m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"KOrvanWriteMailDlg::AskDragData")
}

// Gives the position of the item picture under the mouse as the docking point, using the same
// source test as OnDrop. A dock of null just asks whether there is such a place.
int KOrvanWriteMailDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data || data->m_wSourceKind != 1 || (data->m_wDragType & 0xFF) != 0 || !ItemAttr(data->m_dwItemId)) return 0;
    KWindowBase* under = KWindowManager::Exists() ? KWindowManager::Instance()->GetMouseClientWindow() : nullptr;
    if (!under) return 0;
    for (int32_t i = 0; i < SlotCount(); ++i)
        if (m_apIcon[i] && m_apIcon[i] == under) {
            if (dock) *dock = m_apIcon[i]->GetWindowPos();
            return 1;
        }
    return 0;
    K_GUARD_END(u"KOrvanWriteMailDlg::AskDragDock")
}

void KOrvanWriteMailDlg::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (!data || m_bHidden || MouseCursorInWindow(point.x, point.y)) return;
    DetachItem(data->m_wSlotIndex);
    K_GUARD_END(u"KOrvanWriteMailDlg::OnDropped")
}

// Takes an item out of its slot and returns the loan. The item must still be found at its place in
// the backpack; if not, the slot stays filled and the result is false.
bool KOrvanWriteMailDlg::DetachItem(int32_t i) {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = Backpack();
    CItemAreaMain* area = BackpackArea();
    if (!backpack || !area || i < 0 || i >= SlotCount()) return false;
    SMailGiftSlot& entry = m_aSlot[i];
    CCompItemData* held = nullptr;
    if (!entry.itemId || area->GetItemByIDIndex(entry.itemId, entry.backpackIndex, held) != CItemAreaMain::kFound ||
        !held)
        return false;
    if (SlotCount() == 6) {
        // The loan is given back only when the backpack still lends this
        // slot's count to the mail.
        if (backpack->GetDragCount(entry.itemId, entry.backpackIndex) == int32_t(entry.count))
            backpack->SetDragCount(entry.itemId, entry.backpackIndex, -int32_t(entry.count));
    } else {
        // Here the stack's present count is given back, not the count stored when it was attached.
        backpack->SetDragCount(entry.itemId, entry.backpackIndex, -int32_t(held->GetCount()));
    }
    entry = SMailGiftSlot();
    // The emptied entry makes UpdateAttachItemIcon hide the picture, and UpdateRenderString then
    // drops the slot's 30 from the postage.
    if (m_apIcon[i]) m_apIcon[i]->SetItemID(0);
    UpdateAttachItemIcon();
    UpdateRenderString();
    return true;
    K_GUARD_END(u"KOrvanWriteMailDlg::DetachItem")
}

// Checks run in the order receiver, money and items, title, text, and the first failure ends the
// sending. The result is 0 for a mail handed over, 1 for a stop without a message from here, and
// otherwise the ID of the message shown.
int KOrvanWriteMailDlg::OnSendMail() {
    K_GUARD_BEGIN
    if (Disabled(m_pSendBtn)) return 1;
    const KBasicString receiver = m_pReceiverEdit ? m_pReceiverEdit->GetWindowText() : KBasicString();
    auto refuse = [](uint32_t id) {
        social_wire::Show(id);
        return int(id);
    };
    if (const uint32_t id = SMailSendChecks::CheckReceiver(receiver)) return refuse(id);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const int32_t goldType = CSysFunctionManager::SwitchValue(FO_SETCURRENTGOLDTYPE);
    if (m_byFlags & 0x40) {
        // A resend has to cover the postage alone; m_nMoney is not added.
        if (!main || !main.CheckSufficientGoldByGoldType(Postage(), nullptr, 0, goldType)) return refuse(13058);
    } else if (m_byFlags & 0x06) {
        if (m_nMoney > kMaxAttachGold) {
            Debug(u"Debug: OnSendMail() MAX_ATTACHGOLD");
            return 1;
        }
        // The money and postage are paid together: 1,000 attached with a postage of 80 needs
        // 1,080. The sum is made in 64 bits, and a missing main player is refused with the same
        // message.
        if (!main || !main.CheckSufficientGoldByGoldType(int64_t(m_nMoney) + Postage(), nullptr, 0, goldType))
            return refuse(13058);
        if (const int id = CheckHeldAttachments()) return refuse(uint32_t(id));
    }
    KBasicString title = Title();
    // CheckTitle and CheckReceiverAndText share a convention: 0 passes, 1 stops without showing a
    // message here, and another value is the ID of the message to show.
    if (const int result = CheckTitle(title)) return result == 1 ? 1 : refuse(uint32_t(result));
    const KBasicString text = PlainText(m_pREditContent);
    if (const int result =
            CheckReceiverAndText(receiver, text, m_pREditContent ? int32_t(m_pREditContent->GetTextLength()) : 0))
        return result == 1 ? 1 : refuse(uint32_t(result));

    SMailSendRequest mail;
    mail.subject = title;
    mail.receiver = receiver;
    // The 0x04 bit is tested first, then the resend bit: flags 0x04 send 4, 0x42 send 0x42, and
    // 0x02 sends 2.
    mail.kindFlags = (m_byFlags & 0x04) ? 4 : (m_byFlags & 0x40) ? 0x42 : 2;
    mail.source = 0;
    mail.gold = uint32_t(m_nMoney);
    PutSlots(mail, true);
    mail.text = text;
    // If the manager does not accept the mail, the window stays open with its contents, so nothing
    // has to be typed again.
    if (!CMailManager::Exists() || CMailManager::Instance()->C2SSendMail(mail) != 0) return 1;
    ShowWindow(eShow_Hide, 0);
    ShowDialog(MailBoxKind(), true);
    return 0;
    K_GUARD_END(u"KOrvanWriteMailDlg::OnSendMail")
}

// Leaves by the same steps as a successful send, back to the mail box, but sends nothing.
void KOrvanWriteMailDlg::OnClose() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    ShowDialog(MailBoxKind(), true);
    K_GUARD_END(u"KOrvanWriteMailDlg::OnClose")
}


// Collects the texts by line index. All are emptied first, so without a mail box the caller gets
// blanks and not old texts.
void KOrvanWriteMailDlg::LineTexts(KBasicString (&out)[kLines]) const {
    K_GUARD_BEGIN
    for (KBasicString& text : out) text = KBasicString();
    KOrvanMailDlg* box = MailBox();
    if (!box) return;
    out[0] = box->FixString(19);
    const int32_t kind = (m_byFlags & 0x02) ? 8 : (m_byFlags & 0x04) ? 10 : (m_byFlags & 0x08) ? 9 : -1;
    if (kind >= 0) out[1] = box->FixString(kind);
    out[2] = box->FixString(22);
    out[3] = box->FixString(24);
    // This and m_strPostage below are as UpdateRenderString last left them, so a change of money
    // or slots shows after that method has run.
    out[4] = m_strPostage2;
    out[5] = box->FixString(26);
    out[5] += m_strPostage;
    K_GUARD_END(u"KOrvanWriteMailDlg::LineTexts")
}

void KOrvanWriteMailDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !MailBox()) return;
    // The lines take their texts in white (a label draws at its window's
    // alpha); a line whose text is unchanged is left alone, so the cached
    // picture is built again only when a text changed.
    KBasicString texts[kLines];
    LineTexts(texts);
    const KColor white{255, 255, 255, 255};
    for (int32_t i = 0; i < kLines; ++i) {
        KSimpleLabel* line = m_apLine[i];
        if (!line || !line->m_pText) continue;
        // The alpha is left out of the comparison, so a line that differs in alpha alone is not
        // set again.
        const bool same = line->m_pText->m_strText == texts[i] && line->m_pText->m_Color.r == 255 &&
                          line->m_pText->m_Color.g == 255 && line->m_pText->m_Color.b == 255;
        if (same) continue;
        line->SetFontColor(white);
        line->SetText(texts[i]);
    }
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanWriteMailDlg::RenderWindow")
}

int KOrvanWriteMailDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const auto rows = [this] { return int32_t(m_pREditContent->GetRowCount()); };
    KBasicString line(u"DEBUG: ");
    line += DebugName();
    line += u"::OnCommand() eCmd_OnKey eSubCmd_RichEditorInput, wStartRow";
    return FollowViewRow(this, command, param, m_pREditContent, m_pScrollBar, rows, ViewRows(), line.c_str());
    K_GUARD_END(u"KOrvanWriteMailDlg::OnCommand")
}

// Builds the tip for the slot under the mouse and returns 0, or returns 1 when there is none to
// show. The caller gets a pointer to a member, so it stays valid after the return, but the next
// query clears its contents.
int KOrvanWriteMailDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t*,
                                         int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    m_TipData.ClearTipData();
    const int32_t index = HoveredSlot(hovered, m_apIcon, SlotCount());
    if (index < 0 || !m_aSlot[index].itemId) return 1;
    const SMailGiftSlot& slot = m_aSlot[index];
    SItemTipArgument arg;
    arg.unTargetItemID = slot.itemId;
    // A resent item exists only as the copy unpacked by UpdateData, so the tip reads that copy;
    // otherwise it reads the live item in the backpack.
    if (m_byFlags & 0x40) {
        arg.pItem = &m_aCopy[index];
        if (m_TipData.GenerateItemTipData(m_aCopy[index].Head(), &arg, nullptr) != 0) return 1;
        if (IsDebugOutputOn()) m_TipData.AddNewLineTipString(KBasicString(u"(Mail Attached Item)"), TipColor(TipColors::kDebugGrey), 1, 0);
    } else {
        CItemAreaMain* area = BackpackArea();
        CCompItemData* held = nullptr;
        // The item may have left its place since it was attached, in which case no tip is shown.
        if (!area || area->GetItemByIDIndex(slot.itemId, slot.backpackIndex, held) != CItemAreaMain::kFound || !held)
            return 1;
        arg.nAreaType = 0;
        arg.byAreaIndex = slot.backpackIndex;
        arg.pItem = held;
        if (m_TipData.GenerateItemTipData(held->Head(), &arg, nullptr) != 0) return 1;
        AddBackpackTipLine(m_TipData, slot.backpackIndex, index);
    }
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanWriteMailDlg::QueryTipData")
}
