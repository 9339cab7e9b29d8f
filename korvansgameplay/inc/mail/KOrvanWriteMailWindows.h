#pragma once
// The windows that send a mail (24/0 through CMailManager::C2SSendMail):
// the write-mail windows (KOrvanWriteMailDlg, 1798, and its _NEW form,
// 1806) and the gift mail
// window (KOrvanGiveGiftMailDlg_NEW, 1808); and the save folder window
// (KOrvanMailSavePathDlg, 1803).
//
// ENABLECHINAMAILUI gives six attachment slots, else one. Attached items
// stay in the backpack: the write window lends their counts to the mail
// (the backpack's drag counts) and every loan ends when it hides.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Mail_WriteMail.h"
#include "items/CompItemData.h"
#include "mail/MailManager.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KEdit;
class KItemPicture;
class KLabel;
class KSimpleLabel;
class KOrvanPopupEdit;
class KRichEditorInput;
class KScrollBarBase;
class KOrvanMailDlg;

// What both sending windows check, in the order they check it.
struct SMailSendChecks {
    // 0 when the receiver may be mailed; else the game message shown
    // (13067 empty, 13061 oneself, 13074 black list, 5027 forbidden word).
    static uint32_t CheckReceiver(const KBasicString& receiver);
    // 5027 when the text holds a forbidden chat or name word (never in
    // region 2), else 0.
    static uint32_t CheckWords(const KBasicString& text);
    // The title an empty one becomes with ENABLEMAILSAVEPATH: the name of
    // the first known item, else string 13080.
    static KBasicString DefaultTitle(const uint32_t* itemIds, int32_t n);
};

namespace mail_windows {
struct SChildren;
}

// What the write and gift mail windows share: their children in the same
// layout order up to the two gold pictures, the attachment slots, the
// attached money and its kind, the postage text and the slots' tip; the
// clicks of their buttons and the text's scroll bar.
class KOrvanSendMailDlgBase : public KDialogBase {
public:
    static constexpr int32_t kSlots = 6;
    static constexpr int32_t kMaxAttachGold = 100000;
    // Takes the shared children, then the window's own (TakeMoreChildren);
    // hooks the buttons up and hides the window.
    void InitWindow() override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;

    virtual int OnSendMail() = 0;
    virtual void OnClose() = 0;
    // The money field's pop-up result: an accepted flag and the number.
    virtual void UpdateAttachGold(int32_t accepted, int32_t value) = 0;
    // The money field's pop-up callback (owner: the window): hands the
    // calculator's record to UpdateAttachGold.
    static void OnMoneyPopup(void* owner, const void* data, int32_t size);
    // The member picker for the receiver's name.
    void OnInviteMember();
    int32_t SlotCount() const;
    int32_t GetGoldType() const;

    struct SMailGiftSlot {
        uint8_t backpackIndex = 0;
        uint8_t count = 0;
        uint32_t itemId = 0;
    };

    SMailGiftSlot m_aSlot[kSlots];
    int32_t m_nMoney = 0;
    int32_t m_nGoldType = 2;
    KBasicString m_strPostage;
    KOrvanTipReferenceData m_TipData;

    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pSendBtn = nullptr;
    KButtonBase* m_pCloseBtn2 = nullptr;
    KButtonBase* m_pInviteBtn = nullptr;
    KEdit* m_pReceiverEdit = nullptr;
    // The title: a plain edit (the old write window) or a rich input.
    KEdit* m_pSubjectEdit = nullptr;
    KRichEditorInput* m_pSubjectREdit = nullptr;
    KOrvanPopupEdit* m_pMoneyEdit = nullptr;
    KRichEditorInput* m_pREditContent = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    KItemPicture* m_apIcon[kSlots] = {};
    KWindowBase* m_apGoldPic[2] = {};
    // The background picture set InitWindow gave the window.
    const KBasicString& Background() const { return m_strBackground; }
    KBasicString m_strBackground;

protected:
    // The rows the text shows at once (the scroll bar's view).
    virtual int32_t ViewRows() const = 0;
    // The background picture sets of the six-slot and the one-slot forms.
    virtual const char16_t* BackgroundName(bool sixSlots) const {
        return sixSlots ? u"NMAIL.MAIL003CN" : u"NMAIL.MAIL003";
    }
    // The text emptied and its scroll bar back at the top.
    void ResetTextView();
    // The children a window has after the gold pictures.
    virtual void TakeMoreChildren(mail_windows::SChildren&) {}

    // The send checks both windows make, in their order. Each answers 0
    // when passed, 1 after its debug line, or the game message shown.
    // An attached item no longer at its backpack place: 13063.
    int CheckHeldAttachments() const;
    // An empty title becomes the default one (13066 without
    // ENABLEMAILSAVEPATH); then its length and its words.
    int CheckTitle(KBasicString& title);
    // The receiver's length, the text's (typed and plain) and its words.
    int CheckReceiverAndText(const KBasicString& receiver, const KBasicString& text, int32_t typedLength) const;
    // The attachment records of the slots into the request; the one-slot
    // form keeps its slot even when empty, as a write sends it.
    void PutSlots(SMailSendRequest& mail, bool keepTheOneSlot) const;
    // Writes a default title in; false (with its debug line) when refused.
    virtual bool PutDefaultTitle(const KBasicString& title) = 0;
    // The title's length for its emptiness and its limit of 80: its
    // characters (a rich title: measured by its input's rule, an
    // ideograph counting two).
    virtual int32_t TitleLength(const KBasicString& title) const { return title.Length(); }
    virtual const char16_t* TitleTooLongLine() const { return u"Debug: OnSendMail() m_pSubjectEdit LEN"; }
};

// The write window of the old mail family (1798, with the mail box 1799):
// its title is a plain edit and its text shows 12 rows. The _NEW form
// (1806, with the mail box 1807) derives from it and changes only the
// points its overrides name.
class KOrvanWriteMailDlg : public KOrvanSendMailDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanWriteMailDlg)
public:
    static constexpr uint16_t kKind = eDialog_WriteMailDlg;
    static constexpr int32_t kRows = 12;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The shared children, then the title's edit, the background and the
    // kind label's width.
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    // Puts the six line texts into their labels (children 19-24), then
    // draws the window and its children.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int OnDrop(SDragData* data) override;
    int AskDragData(int32_t element, SDragData* data) override;
    // A backpack item (with its item record) over an attachment slot docks
    // on that slot's picture.
    int AskDragDock(SDragData* data, KPoint* dock) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override { OnClose(); }
    static KOrvanWriteMailDlg* Find();
    // The write window of a form of the mail family: 1806 or 1798.
    static KOrvanWriteMailDlg* OfForm(bool newForm);

    void ClearData();
    void SetMailFlag(uint8_t flags) { m_byFlags = flags; }
    void UpdateReceiverName(const KBasicString& name);
    // Fills the window from a mail being answered or sent again.
    void UpdateData(const SUIMAILCONTENT& mail);
    void UpdateRenderString();
    void UpdateAttachItemIcon();
    void UpdateAttachGold(int32_t accepted, int32_t value) override;
    void SetGoldType(int32_t type);
    // Puts the backpack item of a global slot into an attachment slot
    // (what a drop on that slot does); false when refused.
    bool AttachItem(int32_t slot, uint32_t itemId, int32_t backpackIndex);
    // Takes the item of an attachment slot out (what a drag from the slot
    // to outside the window does); false when nothing was taken.
    bool DetachItem(int32_t slot);
    // Checks and sends; 0 when sent, else the refusal (a game message id,
    // or 1 for a debug-line guard).
    int OnSendMail() override;
    void OnClose() override;
    int32_t Postage() const;
    // The title as it would be sent.
    KBasicString Title() const;

    uint8_t m_byFlags = 0;
    CCompItemData m_aCopy[kSlots];
    KBasicString m_strPostage2;
    KBasicString m_strUnit;

    KLabel* m_pKindLabel = nullptr;
    // The six text lines A-F: the receiver's label (13016), the kind, the
    // money's label (the 13019 place), the text's label (13021), the second
    // postage line and the postage (13023 and the postage text).
    static constexpr int32_t kLines = 6;
    KSimpleLabel* m_apLine[kLines] = {};
    // The six texts the lines show now, in their order (an empty kind when
    // none of the kind flags is set).
    void LineTexts(KBasicString (&out)[kLines]) const;

protected:
    int32_t ViewRows() const override { return kRows; }
    // The money kind's label and the six text lines.
    void TakeMoreChildren(mail_windows::SChildren& children) override;
    // The mail box of the family: its texts, and the window close shows.
    virtual uint16_t MailBoxKind() const { return 1799; }
    KOrvanMailDlg* MailBox() const;
    // "KOrvanWriteMailDlg", the name the debug lines give.
    virtual const char16_t* DebugName() const { return u"KOrvanWriteMailDlg"; }
    // Writes the title in; false (with the debug line) when it is refused.
    virtual bool PutTitle(const KBasicString& title);
    bool PutDefaultTitle(const KBasicString& title) override { return PutTitle(title); }
    virtual void ClearTitle();
    // The kind label's width, or 0 to keep the layout's.
    virtual int32_t KindLabelWidth() const { return 425; }
    // What showing (after the backpack steps) and hiding (before them)
    // also do.
    virtual void OnShowTexts() {}
    // The debug line of a name ending this window's debug texts.
    KBasicString DebugLine(const char16_t* what) const;
};

class KOrvanWriteMailDlg_NEW : public KOrvanWriteMailDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanWriteMailDlg_NEW)
public:
    static constexpr uint16_t kKind = eDialog_WriteMailDlg_NEW;
    static constexpr int32_t kRows = 11;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    static KOrvanWriteMailDlg_NEW* Find();

protected:
    int32_t ViewRows() const override { return kRows; }
    uint16_t MailBoxKind() const override { return 1807; }
    const char16_t* DebugName() const override { return u"KOrvanWriteMailDlg_NEW"; }
    const char16_t* BackgroundName(bool sixSlots) const override {
        return sixSlots ? u"NMAIL02.MAIL003CN" : u"NMAIL02.MAIL003";
    }
    bool PutTitle(const KBasicString& title) override;
    void ClearTitle() override;
    const char16_t* TitleTooLongLine() const override { return u"Debug: OnSendMail() m_pSubjectREdit Title too long"; }
    int32_t TitleLength(const KBasicString& title) const override;
    int32_t KindLabelWidth() const override { return 0; }
    // Title and text start empty on every showing and are emptied on
    // hiding (a reply is written anew).
    void OnShowTexts() override;
};

// The gift mail of the old mail family (1804, with the mail box 1799): its
// title is a plain edit. The _NEW form (1808, with the mail box 1807)
// derives from it and changes only the points its overrides name.
class KOrvanGiveGiftMailDlg : public KOrvanSendMailDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGiveGiftMailDlg)
public:
    static constexpr uint16_t kKind = eDialog_GiveGiftMailDlg;
    static constexpr int32_t kRows = 12;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    int OnShowWindow(int32_t shown) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void RenderOverCache(const KPoint& abs, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override { OnClose(); }
    static KOrvanGiveGiftMailDlg* Find();

    void ClearData();
    // Spreads the bought item over the slots (count per slot) along the
    // backpack stacks that hold it; false (logged) when it cannot.
    bool SetSendMailItem(uint32_t itemId, uint8_t countPerSlot, int32_t slots);
    void UpdateReceiverName(const KBasicString& name);
    void UpdateAttachGold(int32_t accepted, int32_t value) override;
    // The title box takes the gift's title (string 18071).
    virtual void SetSendMailTitle();
    void UpdateRenderString();
    void SetGoldType(int32_t type);
    int OnSendMail() override;
    void OnClose() override;
    int32_t MoneyMaximum() const { return m_nMoneyMax; }
    // The title as it would be sent.
    virtual KBasicString Title() const;

    std::vector<uint8_t> m_vecBackpackIndex;
    int32_t m_nMoneyMax = 0;
    KBasicString m_strCaption;

protected:
    int32_t ViewRows() const override { return kRows; }
    // The mail box of the family: its texts and its money kind.
    virtual uint16_t MailBoxKind() const { return 1799; }
    KOrvanMailDlg* MailBox() const;
    virtual void ClearTitle();
    bool PutDefaultTitle(const KBasicString& title) override;
    // What showing and hiding also do to the texts (the old form: nothing).
    virtual void OnShowTexts(int32_t) {}
};

class KOrvanGiveGiftMailDlg_NEW : public KOrvanGiveGiftMailDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanGiveGiftMailDlg_NEW)
public:
    static constexpr uint16_t kKind = eDialog_GiveGiftMailDlg_NEW;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    static KOrvanGiveGiftMailDlg_NEW* Find();
    // The gift's title as the rich input's default content.
    void SetSendMailTitle() override;
    KBasicString Title() const override;

protected:
    uint16_t MailBoxKind() const override { return 1807; }
    const char16_t* BackgroundName(bool sixSlots) const override {
        return sixSlots ? u"NMAIL02.MAIL003CN" : u"NMAIL02.MAIL003";
    }
    void ClearTitle() override;
    bool PutDefaultTitle(const KBasicString& title) override;
    const char16_t* TitleTooLongLine() const override { return u"Debug: OnSendMail() m_pSubjectREdit Title too Length"; }
    // The text starts empty on showing; title and text are emptied on
    // hiding; both set the scroll bar to the text's rows.
    void OnShowTexts(int32_t shown) override;
};

class KOrvanMailSavePathDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanMailSavePathDlg)
public:
    static constexpr uint16_t kKind = eDialog_MailSavePathDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void OnCancel() override { ShowWindow(eShow_Hide, 0); }
    static KOrvanMailSavePathDlg* Find();

    // The folder the edit shows: SAVEPATH, else the game folder's
    // "\Message"; empty when that is no folder.
    static KBasicString StoredFolder();
    // Whether a path names a folder (through the platform's path layer).
    static bool IsFolder(const KBasicString& path);
    // Stores the edit's path: 0 when stored (13082), -1 (13081) otherwise.
    int OnSavePath();

    KWindowBase* m_pFrame = nullptr;
    KEdit* m_pPathEdit = nullptr;
    KButtonBase* m_pSaveBtn = nullptr;
};
