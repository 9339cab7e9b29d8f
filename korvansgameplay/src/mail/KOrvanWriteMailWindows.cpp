// What the write and gift mail windows share (mail/KOrvanWriteMailWindows.h):
// the checks of a mail about to go (SMailSendChecks) and the sending
// window's base (KOrvanSendMailDlgBase).
#include <cstring>

#include "core/KException.h"

#include "mail/KOrvanWriteMailWindows.h"

#include "MailWindowSupport.h"
#include "base/KPlayerFace.h"
#include "base/MainPlayerHooks.h"
#include "base/PopupCallbackData.h"
#include "base/SocialChatHooks.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/KDragDrop.h"
#include "ui/KEdit.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditorInput.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"

using namespace mail_windows;
using social_wire::StringText;
using social_wire::Debug;

// ---- the shared checks ------------------------------------------------------------------

uint32_t SMailSendChecks::CheckReceiver(const KBasicString& receiver) {
    // Runs the checks in order and returns the number of the first that fails, so an empty name
    // gives 13067 before anything else is looked at. CheckWords comes last and supplies the 0 that
    // means the receiver passed.
    K_GUARD_BEGIN
    if (receiver.IsEmpty()) return 13067;
    // Without a main player there is no own name to compare with, and the self-mail check is
    // skipped rather than failed.
    if (const KPlayerFace main = KPlayerFace::MainPlayer())
        if (receiver == main.GetName()) return 13061;
    if (SMainPlayerHooks::IsBlackListedName(receiver)) return 13074;
    return CheckWords(receiver);
    K_GUARD_END(u"SMailSendChecks::CheckReceiver")
}

uint32_t SMailSendChecks::CheckWords(const KBasicString& text) {
    // 0 means the text may go, 5027 that it holds a forbidden word. Region 2 skips the word test
    // altogether.
    K_GUARD_BEGIN
    if (KSystemConfig::Instance()->m_nRegionNo == 2) return 0;
    return SSocialChatHooks::HasForbiddenWord(text) ? 5027 : 0;
    K_GUARD_END(u"SMailSendChecks::CheckWords")
}

KBasicString SMailSendChecks::DefaultTitle(const uint32_t* itemIds, int32_t n) {
    // The first id with item attributes gives its name, so slot order decides the title. Ids
    // without attributes are passed over, and when none has any, string 13080 is used.
    K_GUARD_BEGIN
    for (int32_t i = 0; i < n; ++i)
        if (const SITEMATTR* attr = ItemAttr(itemIds[i])) return attr->strItemName;
    return StringText(13080);
    K_GUARD_END(u"SMailSendChecks::DefaultTitle")
}

// ---- what both sending windows share ----------------------------------------------------

int32_t KOrvanSendMailDlgBase::SlotCount() const { K_GUARD_BEGIN return Slots();  K_GUARD_END(u"KOrvanSendMailDlgBase::SlotCount") }

void KOrvanSendMailDlgBase::ResetTextView() {
    K_GUARD_BEGIN
    if (!m_pREditContent) return;
    // The content is cleared before the row count is read; the other way round the scroll range
    // would still be that of the old text.
    m_pREditContent->ClearContent();
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(m_pREditContent->GetRowCount() - ViewRows());
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KOrvanSendMailDlgBase::ResetTextView")
}

void KOrvanSendMailDlgBase::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The children are taken by position, one per call, so these lines have to follow the order in
    // which the window holds them. A call added, removed or moved here shifts the members after it
    // to the wrong children.
    SChildren get{this};
    m_pCloseBtn = AsButton(get.Next());
    m_pSendBtn = AsButton(get.Next());
    m_pCloseBtn2 = AsButton(get.Next());
    m_pInviteBtn = AsButton(get.Next());
    m_pReceiverEdit = get.Take<KEdit>();
    // One child serves as either kind of subject field: both casts are tried, and the member whose
    // type does not match is null.
    KWindowBase* subject = get.Next();
    m_pSubjectEdit = dynamic_cast<KEdit*>(subject);
    m_pSubjectREdit = dynamic_cast<KRichEditorInput*>(subject);
    m_pMoneyEdit = get.Take<KOrvanPopupEdit>();
    // The calculator the money field opens reports its number here.
    if (m_pMoneyEdit) m_pMoneyEdit->SetPopupCallBack(static_cast<KOrvanSendMailDlgBase*>(this), &OnMoneyPopup);
    m_pREditContent = get.Take<KRichEditorInput>();
    m_pScrollBar = get.Take<KScrollBarBase>();
    get.Next();
    const int32_t slots = SlotCount();
    TakeSlotIcons(get, m_apIcon, slots);
    if (slots == 1 && m_apIcon[0]) m_apIcon[0]->SetRelativePos(239, 513);
    m_apGoldPic[0] = get.Next();
    m_apGoldPic[1] = get.Next();
    TakeMoreChildren(get);
    m_strBackground = KBasicString(BackgroundName(slots == 6));
    if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, m_strBackground);
    OnClick(m_pCloseBtn, [this] { OnClose(); });
    OnClick(m_pCloseBtn2, [this] { OnClose(); });
    OnClick(m_pSendBtn, [this] { OnSendMail(); });
    OnClick(m_pInviteBtn, [this] { OnInviteMember(); });
    if (m_pScrollBar) {
        m_pScrollBar->SetViewRange(ViewRows());
        m_pScrollBar->SetRange(0);
    }
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSendMailDlgBase::InitWindow")
}

void KOrvanSendMailDlgBase::OnMoneyPopup(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    if (!owner || !data || size < int32_t(sizeof(SPopupCallbackData))) {
        social_wire::Log(LOG_ERROR, u"KOrvanSendMailDlgBase::OnMoneyPopup() a money record of %d bytes\n", size);
        return;
    }
    const auto& record = *static_cast<const SPopupCallbackData*>(data);
    // The owner arrives as an untyped pointer, so it must be cast to exactly the type InitWindow
    // handed over; a cast to a derived window could give a wrong address.
    static_cast<KOrvanSendMailDlgBase*>(owner)->UpdateAttachGold(record.nResult, record.nNumber);
    K_GUARD_END(u"KOrvanSendMailDlgBase::OnMoneyPopup")
}

int KOrvanSendMailDlgBase::CheckHeldAttachments() const {
    // Looks each filled slot up again by id and backpack index, because the item may have moved or
    // gone since it was attached. A filled slot without a backpack fails too; with no filled slot
    // the result is 0 even when there is no backpack.
    K_GUARD_BEGIN
    CItemAreaMain* area = BackpackArea();
    for (int32_t i = 0; i < SlotCount(); ++i) {
        if (!m_aSlot[i].itemId) continue;
        CCompItemData* held = nullptr;
        if (!area || area->GetItemByIDIndex(m_aSlot[i].itemId, m_aSlot[i].backpackIndex, held) != CItemAreaMain::kFound)
            return 13063;
    }
    return 0;
    K_GUARD_END(u"KOrvanSendMailDlgBase::CheckHeldAttachments")
}

int KOrvanSendMailDlgBase::CheckTitle(KBasicString& title) {
    // Returns 0 to go on, 1 for a refusal that has no text number, or else a text number. An empty
    // title may be replaced by a default one, so the caller has to send the string it gets back.
    K_GUARD_BEGIN
    if (TitleLength(title) == 0) {
        if (!Switch(FO_ENABLEMAILSAVEPATH)) return 13066;
        uint32_t ids[kSlots] = {};
        for (int32_t i = 0; i < SlotCount(); ++i) ids[i] = m_aSlot[i].itemId;
        title = SMailSendChecks::DefaultTitle(ids, SlotCount());
        if (!PutDefaultTitle(title)) return 1;
    }
    // A default title passes through the same length and word checks as a typed one. 80 units pass
    // and 81 are refused; C2SSendMail cuts a subject at the same 80.
    if (TitleLength(title) > 80) {
        Debug(TitleTooLongLine());
        return 1;
    }
    return int(SMailSendChecks::CheckWords(title));
    K_GUARD_END(u"KOrvanSendMailDlgBase::CheckTitle")
}

int KOrvanSendMailDlgBase::CheckReceiverAndText(const KBasicString& receiver, const KBasicString& text,
                                                int32_t typedLength) const {
    K_GUARD_BEGIN
    if (receiver.Length() > 16) {
        Debug(u"Debug: OnSendMail() m_pReceiverEdit LEN");
        return 1;
    }
    if (typedLength > 512 || text.Length() > 512) {
        Debug(u"Debug: OnSendMail() m_pREditContent LEN");
        return 1;
    }
    return int(SMailSendChecks::CheckWords(text));
    K_GUARD_END(u"KOrvanSendMailDlgBase::CheckReceiverAndText")
}

void KOrvanSendMailDlgBase::PutSlots(SMailSendRequest& mail, bool keepTheOneSlot) const {
    // Filled slots are packed without gaps: with slots 0 and 3 filled, they become records 0 and
    // 1. Records past the last one written keep what mail held. keepTheOneSlot matters for a
    // one-slot window, whose record is then written even when empty.
    K_GUARD_BEGIN
    CItemAreaMain* area = BackpackArea();
    size_t record = 0;
    for (int32_t i = 0; i < SlotCount(); ++i) {
        const SMailGiftSlot& slot = m_aSlot[i];
        if (!slot.itemId && !(keepTheOneSlot && SlotCount() == 1)) continue;
        auto& out = mail.slots[record++];
        std::memcpy(out.data(), &slot.itemId, 4);
        out[4] = slot.count;
        // The backpack index is split into the page and the place within it; without a backpack
        // both are 0. Together with the count they lie in the second half of the record, which
        // CMailManager::ComputePostage tests for being non-zero.
        out[5] = uint8_t(area ? area->TransGlobalIndex2Page(slot.backpackIndex) : 0);
        out[6] = uint8_t(area ? area->TransGlobalIndex2Local(slot.backpackIndex) : 0);
        out[7] = 0;
    }
    K_GUARD_END(u"KOrvanSendMailDlgBase::PutSlots")
}

void KOrvanSendMailDlgBase::OnInviteMember() { K_GUARD_BEGIN PickMemberFor(m_pInviteBtn, GetDialogKind());  K_GUARD_END(u"KOrvanSendMailDlgBase::OnInviteMember") }

int32_t KOrvanSendMailDlgBase::GetGoldType() const { K_GUARD_BEGIN return ShownGoldType(m_nGoldType);  K_GUARD_END(u"KOrvanSendMailDlgBase::GetGoldType") }

void KOrvanSendMailDlgBase::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pREditContent) m_pREditContent->SetStartRow(position);
    K_GUARD_END(u"KOrvanSendMailDlgBase::OnScrollBarNotify")
}

int KOrvanSendMailDlgBase::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    return WheelViewRow(delta, m_pREditContent, m_pScrollBar,
                        [this](int32_t position) { OnScrollBarNotify(position); });
    K_GUARD_END(u"KOrvanSendMailDlgBase::OnMouseWheel")
}
