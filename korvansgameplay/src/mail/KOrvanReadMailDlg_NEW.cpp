// The read-mail window of both forms (KOrvanReadMailDlg,
// KOrvanReadMailDlg_NEW): one opened mail, its attachments and the actions
// on it.
#include <cstring>

#include "core/KException.h"

#include "MailWindowSupport.h"
#include "base/KPlayerFace.h"
#include "base/OrvansDialogKinds_Mail.h"
#include "base/PlayerMailHooks.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "mail/KOrvanMailWindows.h"
#include "mail/KOrvanWriteMailWindows.h"
#include "ui/KEdit.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"

// Keeps one received or sent mail on screen and turns button clicks into requests to the mail
// manager, the write window or a message box. UpdateData is the entry point: it copies the mail
// into the window's state, and UpdateRenderString, UpdateAttachItemIcon and RefreshBtnState then
// carry that state to the child windows. Taking gold or items is a two-step exchange: the click
// sends a request and sets a pending flag, and OnAttachResult clears the flag and, on success, the
// contents. InitWindow has to bind the children before any of this can show. The derived class
// replaces the title and save steps and inherits the rest of the flow seen here.
IMPLEMENT_KRUNTIME_CLASS(KOrvanReadMailDlg, KDialogBase, 0)

const uint16_t KOrvanReadMailDlg::kKind = eDialog_ReadMailDlg;
IMPLEMENT_KRUNTIME_CLASS(KOrvanReadMailDlg_NEW, KOrvanReadMailDlg, 0)

const uint16_t KOrvanReadMailDlg_NEW::kKind = eDialog_ReadMailDlg_NEW;

using namespace mail_windows;
using social_wire::Debug;
using social_wire::Decimal;
using social_wire::StringText;

void KOrvanReadMailDlg::class_PropertiesSetup() {}
void KOrvanReadMailDlg_NEW::class_PropertiesSetup() {}

KOrvanReadMailDlg* KOrvanReadMailDlg::Find() {
    return KWindowManager::Find<KOrvanReadMailDlg>(kKind);
}

KOrvanReadMailDlg_NEW* KOrvanReadMailDlg_NEW::Find() {
    return KWindowManager::Find<KOrvanReadMailDlg_NEW>(kKind);
}

// The switch alone decides which form is looked for. With it on, a missing new window gives the
// result of that search, with no fall back to the old form.
KOrvanReadMailDlg* KOrvanReadMailDlg::Current() {
    K_GUARD_BEGIN
    if (Switch(FO_ENABLENEWMAILUI)) return KOrvanReadMailDlg_NEW::Find();
    return Find();
    K_GUARD_END(u"KOrvanReadMailDlg::Current")
}

// Pairs this window with the mail box of the same form. Drawing, notice building and the gold
// picture all stop when it returns null, because the fixed captions come from that box.
KOrvanMailDlg* KOrvanReadMailDlg::Box() const { K_GUARD_BEGIN return KOrvanMailDlg::OfForm(IsNewForm());  K_GUARD_END(u"KOrvanReadMailDlg::Box") }

// The write window a reply or a mail written again goes to (1798, 1806).
KOrvanWriteMailDlg* KOrvanReadMailDlg::WriteWindow() const { K_GUARD_BEGIN return KOrvanWriteMailDlg::OfForm(IsNewForm());  K_GUARD_END(u"KOrvanReadMailDlg::WriteWindow") }

void KOrvanReadMailDlg::PutTitle(const KBasicString& title) {
    K_GUARD_BEGIN
    if (m_pTitleLabel) m_pTitleLabel->SetStaticText(title, 0);
    K_GUARD_END(u"KOrvanReadMailDlg::PutTitle")
}

// This form's title is a rich text view, not a label, so the old paragraph is cleared before the
// new one is added; otherwise the titles of successive mails would pile up.
void KOrvanReadMailDlg_NEW::PutTitle(const KBasicString& title) {
    K_GUARD_BEGIN
    if (!m_pTitleView) return;
    m_pTitleView->ClearData(1);
    m_pTitleView->AddParagraph(title, kMailWhite, 0, 1);
    K_GUARD_END(u"KOrvanReadMailDlg_NEW::PutTitle")
}

// Gives -1 when there is no mail manager, the same value OnSaveMail returns for a disabled button,
// so a caller can't tell the two apart.
int KOrvanReadMailDlg::SaveMail() {
    K_GUARD_BEGIN
    return CMailManager::Exists() ? CMailManager::Instance()->SaveMailFile(&m_MailContent) : -1;
    K_GUARD_END(u"KOrvanReadMailDlg::SaveMail")
}

int KOrvanReadMailDlg_NEW::SaveMail() {
    K_GUARD_BEGIN
    return CMailManager::Exists() ? CMailManager::Instance()->SaveMailFile_NEW(&m_MailContent) : -1;
    K_GUARD_END(u"KOrvanReadMailDlg_NEW::SaveMail")
}

int32_t KOrvanReadMailDlg::SlotCount() const { K_GUARD_BEGIN return Slots();  K_GUARD_END(u"KOrvanReadMailDlg::SlotCount") }

void KOrvanReadMailDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are taken strictly by position, so the sequence of calls below has to match the
    // child order of the window layout. Adding, dropping or swapping one call shifts every control
    // after it.
    SChildren get{this};
    m_pCloseBtn = AsButton(get.Next());
    m_pReplyBtn = AsButton(get.Next());
    m_pRewriteBtn = AsButton(get.Next());
    m_pDeleteBtn = AsButton(get.Next());
    m_pSaveBtn = AsButton(get.Next());
    m_pSavePathBtn = AsButton(get.Next());
    m_pGoldBtn = AsButton(get.Next());
    m_pItemBtn = AsButton(get.Next());
    m_pSenderLabel = get.Take<KLabel>();
    // The child at this position is a label in one form and a rich text view in the other. Both
    // casts are tried on the same pointer, and the one that doesn't fit leaves its member null,
    // which the PutTitle overrides test for.
    KWindowBase* title = get.Next();
    m_pTitleLabel = dynamic_cast<KLabel*>(title);
    m_pTitleView = dynamic_cast<KRichEditorBase*>(title);
    m_pMoneyEdit = get.Take<KEdit>();
    m_pTextView = get.Take<KRichEditorBase>();
    m_pScrollBar = get.Take<KScrollBarBase>();
    // This child is not kept, but it still has to be consumed so that the slot icons come next.
    get.Next();
    // The number of icons depends on the form, and the gold pictures follow directly after them,
    // so a wrong count would also bind the wrong windows as gold pictures.
    const int32_t slots = SlotCount();
    TakeSlotIcons(get, m_apIcon, slots);
    m_apGoldPic[0] = get.Next();
    m_apGoldPic[1] = get.Next();
    OnClick(m_pCloseBtn, [this] { OnClose(); });
    OnClick(m_pReplyBtn, [this] { OnReplyMail(); });
    OnClick(m_pRewriteBtn, [this] { OnRewriteMail(); });
    OnClick(m_pDeleteBtn, [this] { OnDeleteMail(); });
    OnClick(m_pSaveBtn, [this] { OnSaveMail(); });
    OnClick(m_pSavePathBtn, [this] { OnSavePath(); });
    OnClick(m_pGoldBtn, [this] { OnGetAttachGold(); });
    OnClick(m_pItemBtn, [this] { OnGetAttachItem(); });
    const bool savePath = Switch(FO_ENABLEMAILSAVEPATH);
    auto place = [](KButtonBase* button, int32_t x, int32_t y) {
        if (button) button->SetRelativePos(x, y);
    };
    // The buttons stand 98 apart. With the save path button there are four places, 61, 159, 257
    // and 355; without it the three remaining ones start at 108 and lie at 108, 206 and 304.
    const int32_t left = savePath ? 61 : 108;
    // Reply and rewrite share one place because RefreshBtnState shows one of them and hides the
    // other, according to the mail list type.
    place(m_pReplyBtn, left, 600);
    place(m_pRewriteBtn, left, 600);
    place(m_pDeleteBtn, left + 98, 600);
    place(m_pSaveBtn, left + 196, 600);
    place(m_pSavePathBtn, 355, 600);
    if (!savePath && m_pSavePathBtn) {
        SetState(m_pSavePathBtn, 2);
        m_pSavePathBtn->ShowWindow(eShow_Hide, 0);
    }
    // The take-items button: the narrow standard size beside six icons,
    // the normal one beside one; its caption is fitted to it again.
    if (slots == 6) {
        place(m_pItemBtn, 408, 517);
    } else {
        place(m_pItemBtn, 382, 517);
        if (m_apIcon[0]) m_apIcon[0]->SetRelativePos(239, 513);
    }
    if (m_pItemBtn) {
        m_pItemBtn->m_nWidth = slots == 6 ? 59 : 85;
        m_pItemBtn->m_nHeight = 24;
        if (m_pItemBtn->m_vecStaticText.Count() > 0 && m_pItemBtn->m_vecStaticText[0])
            m_pItemBtn->SetStaticText(KBasicString(m_pItemBtn->m_vecStaticText[0]->m_strOriginal), 0);
    }
    // The background follows the slot count as well, so the picture and the button positions
    // chosen above have to be changed together.
    m_strBackground = KBasicString(BackgroundName(slots == 6));
    if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, m_strBackground);
    if (m_pScrollBar) {
        m_pScrollBar->SetViewRange(ViewRows());
        m_pScrollBar->SetRange(0);
    }
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanReadMailDlg::InitWindow")
}

// Opening also opens the backpack and marks it as attached to this dialog. Hiding takes the mark
// off but leaves the backpack itself open. The gold type is read again on each opening, so a
// changed setting shows the next time the window opens.
int KOrvanReadMailDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (KOrvanBackpackMainDlg* backpack = Backpack()) {
        if (shown) {
            if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
            backpack->ShowWindow(eShow_Show, 0);
            backpack->SetAttachDialog(1);
            SetGoldType(CSysFunctionManager::SwitchValue(FO_SETCURRENTGOLDTYPE));
        } else {
            backpack->SetAttachDialog(0);
        }
    }
    return result;
    K_GUARD_END(u"KOrvanReadMailDlg::OnShowWindow")
}

// Loads another mail into the window. The order matters: state of the previous mail is dropped
// first, then the attachments are read, and the id is set last, once everything before it has
// succeeded. Each early return therefore leaves m_bMailKnown false, and the delete and take
// handlers refuse to act.
void KOrvanReadMailDlg::UpdateData(const SUIMAILCONTENT& detail) {
    K_GUARD_BEGIN
    ++m_nUpdates;
    CMailManager* mail = CMailManager::Exists() ? CMailManager::Instance() : nullptr;
    // Stays null when the row is not found in the list. The subject and text are still shown from
    // the detail in that case, but the id can only come from this entry.
    const SMailListData* entry = nullptr;
    if (mail) mail->GetMailListData(detail.byMailListType, detail.byRow, entry);
    m_MailContent.SetMailBDLData(detail, entry);
    m_byFlags = detail.byFlags;
    m_eMailListType = detail.byMailListType;
    // A new mail starts with no request pending. While both flags are false, OnAttachResult drops
    // a late answer that belonged to the mail shown before.
    m_bTakingGold = m_bTakingItems = false;
    if (IsDebugOutputOn() && mail) mail->DebugCheckMailState(m_byFlags);
    if (m_pSenderLabel) {
        // Flag 0x08 is tested first, so such a mail shows the fixed text 13001 even if a sender
        // name came with it.
        if (m_byFlags & 0x08)
            m_pSenderLabel->SetStaticText(StringText(13001), 0);
        else if (m_byFlags & 0x06)
            m_pSenderLabel->SetStaticText(detail.strSender, 0);
    }
    PutTitle(detail.strSubject);
    if (m_pTextView) {
        m_pTextView->ClearData(1);
        // A length of zero means no text: the view has just been cleared and simply stays empty.
        if (detail.wContextStrLen != 0) m_pTextView->AddParagraph(detail.strText, kMailWhite, 0, 1);
    }
    m_nAttachedMoney = int32_t(detail.dwValue);
    // Nothing of the mail shown before outlives a stop below: every slot is
    // emptied and the id is forgotten before this mail's are read, so no
    // take or delete can name the other mail.
    m_qwMailUID = 0;
    m_bMailKnown = false;
    // The icons are hidden too: a stop below comes before the icon pass, and
    // an icon left shown would keep the picture of the mail read before.
    for (int32_t i = 0; i < kSlots; ++i) {
        m_aSlot[i] = SSlot();
        if (m_apIcon[i]) {
            m_apIcon[i]->SetItemID(0);
            m_apIcon[i]->SetItemIndex(0);
            m_apIcon[i]->m_wSourceIndex = 0;
            Show(m_apIcon[i], false);
        }
    }
    const int32_t slots = SlotCount();
    for (int32_t i = 0; i < kSlots; ++i) {
        SSlot& slot = m_aSlot[i];
        const SMailAttachment& attachment = detail.attachments[i];
        // An item length of zero marks an empty attachment. Its slot keeps item id 0, which the
        // rest of the class reads as nothing there.
        if (i >= slots || attachment.itemLength == 0) continue;
        // A negative result means the packed item could not be read. The half-filled slot is reset
        // and loading stops before the id is set, with all icons still hidden from the loop above.
        if (slot.item.Unpack_New3(1, attachment.item.data(), attachment.itemLength) < 0) {
            Debug(u"Debug：KOrvanReadMailDlg::UpdateData() nItemLen");
            social_wire::Log(LOG_ERROR, u"KOrvanReadMailDlg::UpdateData() attachment %d unreadable\n", i);
            slot = SSlot();
            return;
        }
        slot.itemId = slot.item.GetItemID();
        slot.count = slot.item.GetCount();
        if (m_apIcon[i]) {
            m_apIcon[i]->SetItemID(slot.itemId);
            m_apIcon[i]->SetItemIndex(slot.item.GetMergeID());
            m_apIcon[i]->m_wSourceIndex = slot.item.GetMergeID();  // what links and previews read
        }
        // A forge name is taken over at lengths 1 to 16; one of 17 characters is left out and the
        // slot keeps its default name.
        if (Switch(FO_ENABLEFORGENAME) && attachment.forgeName.Length() >= 1 && attachment.forgeName.Length() <= 16)
            slot.forgeName = attachment.forgeName;
        slot.level = Switch(FO_ENABLEEQUIPLOWERLEV) ? attachment.level : 0;
    }
    if (m_pScrollBar && m_pTextView) {
        // The range is the number of lines that don't fit, so it has to be computed after the text
        // was added. For example, 30 lines in a view of 10 rows would give 20 steps.
        m_pScrollBar->SetRange(m_pTextView->GetLineCount() - ViewRows());
        m_pScrollBar->SetPosition(0);
    }
    if (!entry) {
        Debug(u"Debug：KOrvanReadMailDlg::UpdateData() GetMailListData");
        return;
    }
    // From here on the mail can be deleted or emptied, since requests name it by this id.
    m_qwMailUID = entry->Uid();
    m_bMailKnown = true;
    // Has to be set before UpdateRenderString, which puts this name into the notice.
    if (m_byFlags & 0x08) m_strNoticeName = m_MailContent.strSecondName;
    UpdateRenderString();
    UpdateAttachItemIcon();
    RefreshBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanReadMailDlg::UpdateData")
}

// Rebuilds the notice and the money field from the stored state. It is called again after each
// take request and answer, so it must not depend on anything but the members.
void KOrvanReadMailDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    if (!Box()) return;
    // A notice needs 0x08 together with 0x10 or 0x20. Flags 0x18 choose string 13029 and 0x28
    // choose 13030; with both bits, 0x38, the 0x10 test wins and 13029 is used. Plain 0x08 gives
    // an empty notice.
    if ((m_byFlags & 0x08) && (m_byFlags & 0x30)) {
        m_strNotice = KBasicString();
        m_strNotice.sprintf(StringText((m_byFlags & 0x10) ? 13029 : 13030).c_str(), m_strNoticeName);
    } else {
        // A mail of neither notice kind has no notice: kept, the notice of
        // the mail read before would show under this one.
        m_strNotice = KBasicString();
    }
    if (m_pMoneyEdit) m_pMoneyEdit->SetWindowText(Decimal(m_nAttachedMoney), 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanReadMailDlg::UpdateRenderString")
}

// Brings the icons in line with the slots: item id 0 hides the icon, a known item gets its picture
// and count. UpdateData hides all icons beforehand, so this pass is what makes them visible.
void KOrvanReadMailDlg::UpdateAttachItemIcon() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < SlotCount(); ++i) {
        KItemPicture* icon = m_apIcon[i];
        const SSlot& slot = m_aSlot[i];
        if (!slot.itemId) {
            Show(icon, false);
            continue;
        }
        const SITEMATTR* attr = nullptr;
        if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(slot.itemId, attr) != 0 || !attr) {
            Debug(SlotCount() == 6 ? u"Debug：UpdateAttachItemIcon() m_zoAttachItem.unItemID"
                                   : u"Debug：UpdateAttachItemIcon() m_oAttachItem.unItemID");
            social_wire::Log(LOG_ERROR, u"%s: attachment item %d is not in the item table\n", ClassName(),
                             int32_t(slot.itemId));
            // The pass stops here; the icons it does not reach are hidden,
            // so none keeps the picture of a mail shown before.
            for (int32_t j = i; j < SlotCount(); ++j) Show(m_apIcon[j], false);
            break;
        }
        if (icon) {
            icon->SetItemPic(attr->strIconName, slot.count);
            Show(icon, true);
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanReadMailDlg::UpdateAttachItemIcon")
}

// Counts money and filled slots alike. OnDeleteMail relies on it to keep a mail from being deleted
// while something is still attached.
bool KOrvanReadMailDlg::HasAttachments() const {
    K_GUARD_BEGIN
    if (m_nAttachedMoney != 0) return true;
    for (int32_t i = 0; i < SlotCount(); ++i)
        if (m_aSlot[i].itemId) return true;
    return false;
    K_GUARD_END(u"KOrvanReadMailDlg::HasAttachments")
}

// Has to run after any change to the list type, the money, the slots or the pending flags, as
// nothing else here updates these buttons. An unknown list type returns early and leaves all four
// as they were.
void KOrvanReadMailDlg::RefreshBtnState() {
    K_GUARD_BEGIN
    if (m_eMailListType == EMLT_Receive) {
        Show(m_pReplyBtn, true);
        Show(m_pRewriteBtn, false);
    } else if (m_eMailListType == EMLT_SendAndBack) {
        Show(m_pReplyBtn, false);
        Show(m_pRewriteBtn, true);
    } else {
        Debug(u"Debug：KOrvanReadMailDlg::RefreshBtnState m_eMailListType");
        return;
    }
    bool items = false;
    for (int32_t i = 0; i < SlotCount(); ++i) items = items || m_aSlot[i].itemId != 0;
    // State 0 needs something to take and no request under way, otherwise the state is 2. With 500
    // gold attached the button is at 0, goes to 2 when the request is sent, and returns to 0 if
    // the answer reports a failure.
    SetState(m_pGoldBtn, m_nAttachedMoney != 0 && !m_bTakingGold ? 0 : 2);
    SetState(m_pItemBtn, items && !m_bTakingItems ? 0 : 2);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanReadMailDlg::RefreshBtnState")
}

int32_t KOrvanReadMailDlg::GetGoldType() const {
    K_GUARD_BEGIN
    return ShownGoldType(m_nGoldType);
    K_GUARD_END(u"KOrvanReadMailDlg::GetGoldType")
}

// Stores the type as given; GetGoldType maps it through ShownGoldType when it is read, so the
// picture shows the mapped value and not necessarily the stored one.
void KOrvanReadMailDlg::SetGoldType(int32_t type) {
    K_GUARD_BEGIN
    if (!Box()) return;
    m_nGoldType = type;
    ShowGoldPicture(m_apGoldPic, GetGoldType());
    K_GUARD_END(u"KOrvanReadMailDlg::SetGoldType")
}

void KOrvanReadMailDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !Box()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanReadMailDlg::RenderWindow")
}

// The notice and the labels lie over the background and under the
// children (the edit, the views and the icons are drawn over them).
void KOrvanReadMailDlg::RenderOverCache(const KPoint& abs, int32_t) {
    // GetDrawnTexts lists the same strings under nearly the same conditions, so a caption added or
    // moved to another condition here needs the same change there.
    K_GUARD_BEGIN
    KOrvanMailDlg* box = Box();
    if (!box) return;
    const int32_t x = abs.x, y = abs.y;
    const uint8_t alpha = uint8_t(GetAlphaLevel(0));
    if ((m_byFlags & 0x08) && !m_strNotice.IsEmpty()) {
        int32_t width = 0;
        if (KRenderInterface* renderer = g_KRenderInterface)
            width = int32_t(renderer->CalcTextWidth(m_strNotice.c_str(), 14, 0));
        // The notice is aligned to the right: its start is moved left by the measured width. With
        // x at 0 and a width of 100 it runs from 376 to 476. The font size 14 must match the one
        // used for measuring.
        DrawText(x + 476 - width, y + 45, m_strNotice, KColor{alpha, 106, 231, 253}, 14);
    }
    const KColor white{alpha, 255, 255, 255};
    DrawText(x + 36, y + 76, box->FixString(28), white, 14);
    // The first matching bit decides, in the order 0x02, 0x04, 0x08, so flags 0x0C give caption 10
    // and not 9. With none of them set the value is -1 and the caption is left out.
    const int32_t kind = (m_byFlags & 0x02) ? 8 : (m_byFlags & 0x04) ? 10 : (m_byFlags & 0x08) ? 9 : -1;
    if (kind >= 0) DrawText(x + 36, y + 104, box->FixString(kind), white, 14);
    DrawText(x + 39, y + 357, box->FixString(29), white, 14);
    DrawText(x + 39, y + 480, box->FixString(30), white, 14);
    K_GUARD_END(u"KOrvanReadMailDlg::RenderOverCache")
}

void KOrvanReadMailDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = Box();
    if (!box) return;
    if (m_byFlags & 0x08) PushText(out, m_strNotice);
    PushText(out, box->FixString(28));
    const int32_t kind = (m_byFlags & 0x02) ? 8 : (m_byFlags & 0x04) ? 10 : (m_byFlags & 0x08) ? 9 : -1;
    if (kind >= 0) PushText(out, box->FixString(kind));
    PushText(out, box->FixString(29));
    PushText(out, box->FixString(30));
    K_GUARD_END(u"KOrvanReadMailDlg::GetDrawnTexts")
}

// Closing goes back to the mail box, unlike reply and rewrite, which hide the box and move on to
// the write window.
void KOrvanReadMailDlg::OnClose() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    if (KOrvanMailDlg* box = Box()) box->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanReadMailDlg::OnClose")
}

void KOrvanReadMailDlg::OnReplyMail() {
    K_GUARD_BEGIN
    if (Disabled(m_pReplyBtn)) return;
    if (m_eMailListType != EMLT_Receive) {
        Debug(u"Debug：KOrvanReadMailDlg::OnReplyMail() m_eMailListType");
        return;
    }
    if (KOrvanMailDlg* box = Box()) box->ShowWindow(eShow_Hide, 0);
    KOrvanWriteMailDlg* write = WriteWindow();
    if (!write) return;
    // Works on a copy, so the mail held by this window keeps its sender, text and attachments
    // while the reply is being stripped.
    SUIMAILCONTENT reply = m_MailContent;
    // The sender becomes the second name of the reply. This has to come before strSender is
    // emptied below, or the name would be lost.
    reply.strSecondName = reply.strSender;
    // The mask 0xBD clears 0x02 and 0x40, then 0x04 is set. Flags 0x42 become 0x04, and 0x08
    // becomes 0x0C because that bit is not masked.
    reply.byFlags = uint8_t((reply.byFlags & 0xBD) | 0x04);
    reply.strSender = KBasicString();
    reply.strText = KBasicString();
    reply.wContextStrLen = 0;
    // Zeroing the length is enough to empty an attachment, as the length is what marks it as
    // filled; the item bytes are left in place.
    for (SMailAttachment& attachment : reply.attachments) attachment.itemLength = 0;
    reply.dwValue = 0;
    // The write window is filled before it is shown, so it doesn't open with what it held earlier.
    write->UpdateData(reply);
    ShowWindow(eShow_Hide, 0);
    write->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanReadMailDlg::OnReplyMail")
}

void KOrvanReadMailDlg::OnRewriteMail() {
    K_GUARD_BEGIN
    if (Disabled(m_pRewriteBtn)) return;
    if (m_eMailListType != EMLT_SendAndBack) {
        Debug(u"Debug：KOrvanReadMailDlg::OnRewriteMail() m_eMailListType");
        return;
    }
    if (KOrvanMailDlg* box = Box()) box->ShowWindow(eShow_Hide, 0);
    KOrvanWriteMailDlg* write = WriteWindow();
    if (!write) return;
    // Unlike a reply, the copy keeps the subject, text, money and attachments, and just the two
    // names are emptied.
    SUIMAILCONTENT again = m_MailContent;
    again.strSecondName = KBasicString();
    // The mask 0xC7 clears 0x08, 0x10 and 0x20, the bits the notice is chosen by, and then 0x02
    // and 0x40 are set. Flags 0x28 become 0x42.
    again.byFlags = uint8_t((again.byFlags & 0xC7) | 0x42);
    again.strSender = KBasicString();
    write->UpdateData(again);
    ShowWindow(eShow_Hide, 0);
    write->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanReadMailDlg::OnRewriteMail")
}

// Nothing is deleted here. The method asks the player through a message box, and the answer goes
// to KPlayerFace::MessageDlgCallBack together with a code telling which list the mail is in.
void KOrvanReadMailDlg::OnDeleteMail() {
    K_GUARD_BEGIN
    if (Disabled(m_pDeleteBtn)) return;
    if (!m_bMailKnown) {
        social_wire::Log(LOG_NOTICE, u"KOrvanReadMailDlg::OnDeleteMail() no mail is shown\n");
        return;
    }
    if (HasAttachments()) {
        social_wire::Show(13065);
        return;
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // A question already open blocks a second one. The pending mark is set further down, after the
    // list type was checked, so an unknown type can't leave the mark behind with no box to answer.
    if (!main || main.IsMessageBoxEngaged()) return;
    uint16_t code = 0;
    if (m_eMailListType == EMLT_Receive)
        code = eMBX_FUNC_DELETEMAIL_RECEIVE;
    else if (m_eMailListType == EMLT_SendAndBack)
        code = eMBX_FUNC_DELETEMAIL_SENDANDBACK;
    else {
        Debug(u"Debug：KOrvanReadMailDlg::OnDeleteMail() byMailListType");
        return;
    }
    main.SetMessageBoxPending(1);
    // The box carries the mail's id itself, not an index into a list that
    // may change before the answer.
    const uint64_t uid = m_qwMailUID;
    KOrvansWindowManager::MessageBox(13002, nullptr, nullptr, 0, 24, main.Get(), &KPlayerFace::MessageDlgCallBack, 4, 4,
                                     1, 0, code, 0, &uid, int32_t(sizeof(uid)), 0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanReadMailDlg::OnDeleteMail")
}

int KOrvanReadMailDlg::OnSaveMail() {
    K_GUARD_BEGIN
    if (Disabled(m_pSaveBtn)) return -1;
    return SaveMail();
    K_GUARD_END(u"KOrvanReadMailDlg::OnSaveMail")
}

void KOrvanReadMailDlg::OnSavePath() {
    // The switch is tested again although InitWindow hides the button when it is off, so a call by
    // another route doesn't open the path dialog either.
    K_GUARD_BEGIN
    if (!Switch(FO_ENABLEMAILSAVEPATH) || Disabled(m_pSavePathBtn)) return;
    ShowDialog(KOrvanMailSavePathDlg::kKind, true);
    K_GUARD_END(u"KOrvanReadMailDlg::OnSavePath")
}

void KOrvanReadMailDlg::OnGetAttachGold() {
    K_GUARD_BEGIN
    if (Disabled(m_pGoldBtn)) return;
    if (!m_bMailKnown) {
        social_wire::Log(LOG_NOTICE, u"KOrvanReadMailDlg::OnGetAttachGold() no mail is shown\n");
        return;
    }
    if (m_nAttachedMoney <= 0) {
        Debug(u"Debug：KOrvanReadMailDlg::OnGetAttachGold() m_nAttachedMoney");
        return;
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return;
    // Compared as gold > cap - money: the gold is the server's 64-bit amount,
    // and a sum near its top would wrap round and pass the cap.
    if (main.GetGold() > kMaxGold - int64_t(m_nAttachedMoney)) {
        social_wire::Show(13060);
        return;
    }
    // A result other than 0 means the request failed. The pending flag is then not set, so the
    // button stays usable for another try.
    if (!CMailManager::Exists() || CMailManager::Instance()->C2SGetMailAttachGold(m_eMailListType, m_qwMailUID) != 0)
        return;
    // The money stays shown until the server's answer (OnAttachResult).
    m_bTakingGold = true;
    UpdateRenderString();
    RefreshBtnState();
    K_GUARD_END(u"KOrvanReadMailDlg::OnGetAttachGold")
}

// One request takes all items of the mail, with no slot number in it. That is why the room is
// checked for all filled slots first, and a single item that doesn't fit stops the whole take.
void KOrvanReadMailDlg::OnGetAttachItem() {
    K_GUARD_BEGIN
    if (Disabled(m_pItemBtn)) return;
    if (!m_bMailKnown) {
        social_wire::Log(LOG_NOTICE, u"KOrvanReadMailDlg::OnGetAttachItem() no mail is shown\n");
        return;
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CItemAreaMain* backpack = main ? main.GetItemAreaMain() : nullptr;
    if (!backpack) return;
    int32_t filled = 0;
    for (int32_t i = 0; i < SlotCount(); ++i) {
        const SSlot& slot = m_aSlot[i];
        if (!slot.itemId) continue;
        // Asks for the room for this particular item and compares it with the slot's count, not
        // with a number of free grids.
        if (backpack->GetTotalEmptyByItemID(slot.itemId) < slot.count) {
            social_wire::Show(13059);
            return;
        }
        ++filled;
    }
    if (filled == 0) {
        Debug(u"Debug：KOrvanReadMailDlg::OnGetAttachItem() unItemID");
        return;
    }
    // With six slots there must also be a free grid for each filled slot: three filled slots and
    // two free grids end in message 13059.
    if (SlotCount() == 6 && main.GetBackpackGridNum_NoBattleIB() < filled) {
        social_wire::Show(13059);
        return;
    }
    if (!CMailManager::Exists() || CMailManager::Instance()->C2SGetMailAttachItem(m_eMailListType, m_qwMailUID) != 0)
        return;
    // The slots keep their items until OnAttachResult reports success. Just the button changes, so
    // a second request can't be started by clicking again.
    m_bTakingItems = true;
    UpdateRenderString();
    UpdateAttachItemIcon();
    RefreshBtnState();
    K_GUARD_END(u"KOrvanReadMailDlg::OnGetAttachItem")
}

// Command 5 answers a gold request and 4 an item request, and each counts only while its own flag
// is set. A result other than 0 clears the flag but keeps the contents, so the player can try
// again.
void KOrvanReadMailDlg::OnAttachResult(uint8_t command, uint8_t result) {
    K_GUARD_BEGIN
    if (command == 5 && m_bTakingGold) {
        m_bTakingGold = false;
        if (result == 0) {
            m_nAttachedMoney = 0;
            // The stored mail is cleared along with the shown amount; otherwise writing the mail
            // again or saving it would still carry the gold already taken. The item branch clears
            // the attachment lengths for the same reason.
            m_MailContent.dwValue = 0;
        }
    } else if (command == 4 && m_bTakingItems) {
        m_bTakingItems = false;
        if (result == 0) {
            for (int32_t i = 0; i < kSlots; ++i) {
                m_aSlot[i] = SSlot();
                m_MailContent.attachments[i].itemLength = 0;
                if (m_apIcon[i]) {
                    m_apIcon[i]->SetItemID(0);
                    m_apIcon[i]->SetItemIndex(0);
                    m_apIcon[i]->m_wSourceIndex = 0;
                }
            }
        }
    } else {
        return;
    }
    UpdateRenderString();
    UpdateAttachItemIcon();
    RefreshBtnState();
    K_GUARD_END(u"KOrvanReadMailDlg::OnAttachResult")
}

void KOrvanReadMailDlg::OnScrollBarNotify(int32_t position) {
    // Moving to a position needs the derived KRichEditor, while the member is kept as its base
    // type. If the cast gives null, the notification has no effect.
    K_GUARD_BEGIN
    if (auto* view = dynamic_cast<KRichEditor*>(m_pTextView)) view->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanReadMailDlg::OnScrollBarNotify")
}

int KOrvanReadMailDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const auto rows = [this] { return int32_t(m_pTextView->GetLineCount()); };
    return FollowViewRow(this, command, param, m_pTextView, m_pScrollBar, rows, ViewRows(),
                         u"DEBUG: KOrvanReadMailDlg::OnCommand() eCmd_OnKey eSubCmd_RichEditorInput, wStartRow");
    K_GUARD_END(u"KOrvanReadMailDlg::OnCommand")
}

int KOrvanReadMailDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    return WheelViewRow(delta, m_pTextView, m_pScrollBar,
                        [this](int32_t position) { OnScrollBarNotify(position); });
    K_GUARD_END(u"KOrvanReadMailDlg::OnMouseWheel")
}

// Returns 0 when a tip was built and 1 when there is none, such as over an empty slot. The caller
// gets a pointer to m_TipData, which the window owns and clears on the next query, so it must not
// be freed or kept.
int KOrvanReadMailDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t*,
                                        int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    m_TipData.ClearTipData();
    const int32_t index = HoveredSlot(hovered, m_apIcon, SlotCount());
    if (index < 0 || !m_aSlot[index].itemId) return 1;
    const SSlot& slot = m_aSlot[index];
    SItemTipArgument arg;
    arg.nOwnerType = 0;
    arg.nAreaType = 6;
    arg.byAreaIndex = 0xFF;
    arg.unTargetItemID = slot.itemId;
    if (const KPlayerFace main = KPlayerFace::MainPlayer()) arg.unOwnerID = uint32_t(main.GetObjectID());
    arg.pItem = &slot.item;
    arg.strForgeName = slot.forgeName;
    // The name's length doubles as the flag: a slot without a forge name passes 0.
    arg.nForgeNameFlag = slot.forgeName.Length();
    arg.nLowerLev = slot.level;
    if (m_TipData.GenerateItemTipData(slot.item.Head(), &arg, nullptr) != 0) return 1;
    if (IsDebugOutputOn()) m_TipData.AddNewLineTipString(KBasicString(u"(Mail Attach Item)"), KColor{255, 130, 130, 140}, 0, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanReadMailDlg::QueryTipData")
}
