#pragma once
// The mail box window (KOrvanMailDlg 1799, KOrvanMailDlg_NEW 1807) with its
// receive and send-and-back pages and their lines, and the read-mail window
// (KOrvanReadMailDlg 1797, KOrvanReadMailDlg_NEW 1805). Each window exists
// in the two forms of the mail family; ENABLENEWMAILUI chooses the one used.
//
// The mail box owns the 33 fixed render strings every mail window draws by
// index (pictures 0-3, string-table texts 4-32; 21, 22, 23 and 25 follow
// the money kind the write and gift windows set). The pages hold no mail:
// they ask CMailManager for the entries of their current page and are
// refreshed by it when a list arrives.
//
// Children are bound by their index in the layout; binding stops at the
// first index the layout lacks, and every use of a child checks it.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "core/KBasicString.h"
#include "items/CompItemData.h"
#include "mail/MailManager.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KEdit;
class KItemPicture;
class KPictureBase;
class KRichEditorBase;
class KScrollBarBase;
class KLabel;
class KOrvanMailDlg;
class KOrvanWriteMailDlg;

// One line of a mail list page. The old form (the mail box 1799) is the
// body; the _NEW form (1807) changes its children, its title, its texts and
// its tips.
class KSubMailListLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubMailListLine)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    // The marks lie in the mail box's cached picture too: coming onto the
    // line or leaving it redraws the cache.
    void OnIntoWindow() override {
        m_bHover = 1;
        OnDirtyNotify();
    }
    void OnLeaveWindow() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    virtual void UpdateMemberData(const SMailListData& entry);
    void SetSelect(int32_t selected) { m_bSelected = selected; }
    // The tip lines of a tip index (what QueryTipData shows), for tests.
    virtual bool BuildTip(int32_t index);
    // The mail box of the line's form (null while it is missing).
    virtual KOrvanMailDlg* Box() const;

    KItemPicture* m_pIcon = nullptr;
    KPictureBase* m_pAttachPic = nullptr;
    KRichEditorBase* m_pTitle = nullptr;
    uint16_t m_wSubID = 0;
    int32_t m_bSelected = 0;
    int32_t m_bHover = 0;
    uint8_t m_byFlags = 0;
    uint8_t m_byAttach = 0;
    KBasicString m_strSender;
    KBasicString m_strNumber;
    KBasicString m_strTitle;  // as shown (shortened in the _NEW form)
    KOrvanTipReferenceData m_TipData;

protected:
    // The hover and selection pictures of the box under the line.
    void DrawMarks(KOrvanMailDlg& box, int32_t x, int32_t y);
    // The fixed render string of the line's kind (10, 8, 9), -1 for none.
    int32_t KindString() const;
    // The sender text (step 1 of a fill) and the entry's flags.
    void TakeSender(const SMailListData& entry);
};

class KSubMailListLine_NEW : public KSubMailListLine {
    DECLARE_KRUNTIME_CLASS(KSubMailListLine_NEW)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    void UpdateMemberData(const SMailListData& entry) override;
    bool BuildTip(int32_t index) override;
    KOrvanMailDlg* Box() const override;
};

// The two list pages of both forms: one body, told apart by their list
// type and their form (the mail box, the write window and the lines it
// works with).
class KMailListPage : public KPropertyPageBase {
public:
    KMailListPage(uint8_t listType, bool newForm);
    static constexpr int32_t kMaxLines = 7;

    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // Rebuilds lines, selection, buttons and texts from CMailManager.
    void UpdateMemberData();
    void SetNowPage(int32_t page);
    void SetItemSelect(int32_t index);
    void RefreshButtonState();
    void OnWriteMail();
    void OnDeleteMail();
    void OnBtnPrevPage();
    void OnBtnNextPage();
    int32_t GetNowPage() const { return m_nNowPage; }
    int32_t GetSelectIndex() const { return m_nSelectIndex; }
    int32_t GetSelectRow() const { return m_nSelectIndex; }
    int32_t LinesPerPage() const { return CMailManager::kListSize[m_byListType].pageSize; }
    int32_t Capacity() const { return CMailManager::kListSize[m_byListType].maxMails; }
    const KBasicString& CapacityText() const { return m_strCapacity; }
    const KBasicString& PageText() const { return m_strPage; }
    // The page's class name, which its debug lines carry.
    const char16_t* ClassName() const;
    // The mail box of the page's form (1799 or 1807; null while missing).
    KOrvanMailDlg* Box() const;

    uint8_t m_byListType;
    bool m_bNewForm;
    int32_t m_nUpdates = 0;
    int32_t m_nSelectIndex = -1;
    int32_t m_nNowPage = 0;
    KSubMailListLine* m_apLine[kMaxLines] = {};
    KButtonBase* m_pWriteBtn = nullptr;
    KButtonBase* m_pDeleteBtn = nullptr;
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    KWindowBase* m_pPicA = nullptr;
    KWindowBase* m_pPicB = nullptr;
    KBasicString m_strCapacity;
    KBasicString m_strPage;
    KBasicString m_strSent;

private:
    int32_t PageCount() const;
    int32_t RealCount() const;
    KBasicString DebugLine(const char16_t* head, const char16_t* tail) const;
};

class KMailReceivePage : public KMailListPage {
    DECLARE_KRUNTIME_CLASS(KMailReceivePage)
public:
    KMailReceivePage() : KMailListPage(EMLT_Receive, false) {}
    void class_PropertiesSetup() override;
};
class KMailSendAndBackPage : public KMailListPage {
    DECLARE_KRUNTIME_CLASS(KMailSendAndBackPage)
public:
    KMailSendAndBackPage() : KMailListPage(EMLT_SendAndBack, false) {}
    void class_PropertiesSetup() override;
};
class KMailReceivePage_NEW : public KMailListPage {
    DECLARE_KRUNTIME_CLASS(KMailReceivePage_NEW)
public:
    KMailReceivePage_NEW() : KMailListPage(EMLT_Receive, true) {}
    void class_PropertiesSetup() override;
};
class KMailSendAndBackPage_NEW : public KMailListPage {
    DECLARE_KRUNTIME_CLASS(KMailSendAndBackPage_NEW)
public:
    KMailSendAndBackPage_NEW() : KMailListPage(EMLT_SendAndBack, true) {}
    void class_PropertiesSetup() override;
};

// The mail box. The old form (1799) is the body; the _NEW form (1807)
// changes its kind, its two line icons and the read and write windows it
// closes with it. ENABLENEWMAILUI chooses the form (Current()).
class KOrvanMailDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanMailDlg)
public:
    static const uint16_t kKind;  // eDialog_MailDlg, defined in its source
    static constexpr int32_t kFixStrings = 33;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The capacity line, live over the cached picture and under the pages.
    void RenderOverCache(const KPoint& abs, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    void OnCancel() override { OnClose(); }
    static KOrvanMailDlg* Find();
    // The mail box of a form (1807 or 1799), and of the form ENABLENEWMAILUI
    // chooses.
    static KOrvanMailDlg* OfForm(bool newForm);
    static KOrvanMailDlg* Current();
    virtual bool IsNewForm() const { return false; }
    // The read and write windows of this form (1797/1798, 1805/1806).
    uint16_t ReadKind() const;
    uint16_t WriteKind() const;

    void UpdateFixRenderString();
    void OnSwitchPage1();
    void OnSwitchPage2();
    void RefreshSwitchBtnState();
    void OnClose();
    // The page of a list type (null when the layout lacks it).
    KMailListPage* GetPage(uint8_t listType) {
        return listType == EMLT_Receive ? m_pPage1 : listType == EMLT_SendAndBack ? m_pPage2 : nullptr;
    }
    // The fixed render string of an index (an empty text past the table).
    const KBasicString& FixString(int32_t index) const;
    void SetFixString(int32_t index, const KBasicString& text);
    // The money texts (21, 22, 23, 25) of a money kind: 0 gold, 1 silver;
    // 'gift' gives 22 the gift window's gold text (13035).
    void SetMoneyTexts(int32_t kind, bool gift);
    // The kind captions: 13004 (kind 2), 13006 (kind 4), 13005 (kind 8).
    const KBasicString (&Captions())[3];

    std::array<KBasicString, kFixStrings> m_astrFix;
    bool m_bFixStrings = false;
    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pTab1 = nullptr;
    KButtonBase* m_pTab2 = nullptr;
    KMailListPage* m_pPage1 = nullptr;
    KMailListPage* m_pPage2 = nullptr;
    KWindowBase* m_pHoverPic = nullptr;
    KWindowBase* m_pSelectPic = nullptr;
    KPropertyPageManager m_PageManager;
    KBasicString m_astrCaption[3];
};

class KOrvanMailDlg_NEW : public KOrvanMailDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanMailDlg_NEW)
public:
    static const uint16_t kKind;  // eDialog_MailDlg_NEW, defined in its source
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    static KOrvanMailDlg_NEW* Find();
    bool IsNewForm() const override { return true; }
};

// The read-mail window. The old form (1797, with the mail box 1799 and the
// write window 1798) is the body; the _NEW form (1805, with 1807 and 1806)
// changes its background, its title view (a rich-text view for a label),
// its rows of text and its save. The text is white in both: the rich view
// keeps no colour of its own for the old form's "default colour".
class KOrvanReadMailDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanReadMailDlg)
public:
    static const uint16_t kKind;  // eDialog_ReadMailDlg, defined in its source
    static constexpr int32_t kSlots = 6;
    static constexpr int64_t kMaxGold = 2140000000;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void RenderOverCache(const KPoint& abs, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override { OnClose(); }
    static KOrvanReadMailDlg* Find();
    // The read window of the form ENABLENEWMAILUI chooses.
    static KOrvanReadMailDlg* Current();
    virtual bool IsNewForm() const { return false; }
    // The mail box of this form (null while it is missing).
    KOrvanMailDlg* Box() const;
    // The write window of this form (null while it is missing).
    KOrvanWriteMailDlg* WriteWindow() const;
    // The background picture set InitWindow gave the window.
    const KBasicString& Background() const { return m_strBackground; }

    // Shows a mail detail (the manager calls it before it shows the window).
    void UpdateData(const SUIMAILCONTENT& detail);
    void UpdateRenderString();
    void UpdateAttachItemIcon();
    void RefreshBtnState();
    int32_t GetGoldType() const;
    void SetGoldType(int32_t type);
    void OnClose();
    void OnReplyMail();
    void OnRewriteMail();
    void OnDeleteMail();
    int OnSaveMail();
    void OnSavePath();
    void OnGetAttachGold();
    void OnGetAttachItem();
    // The server's answer to a take (24/6 of command 4 or 5): result 0
    // clears what was taken, any other gives the button back.
    void OnAttachResult(uint8_t command, uint8_t result);
    bool HasAttachments() const;
    int32_t SlotCount() const;

    struct SSlot {
        CCompItemData item;
        uint32_t itemId = 0;
        uint8_t count = 0;
        KBasicString forgeName;
        uint8_t level = 0;
    };

    SUIMAILCONTENT m_MailContent;
    int32_t m_nUpdates = 0;
    uint8_t m_eMailListType = 2;
    uint8_t m_byFlags = 0;
    uint64_t m_qwMailUID = 0;
    // Whether the shown mail's list entry (and so its id) was found; takes
    // and deletes wait for it.
    bool m_bMailKnown = false;
    int32_t m_nAttachedMoney = 0;
    SSlot m_aSlot[kSlots];
    int32_t m_nGoldType = 2;
    bool m_bTakingGold = false;
    bool m_bTakingItems = false;
    KBasicString m_strNoticeName;
    KBasicString m_strNotice;
    KOrvanTipReferenceData m_TipData;

    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pReplyBtn = nullptr;
    KButtonBase* m_pRewriteBtn = nullptr;
    KButtonBase* m_pDeleteBtn = nullptr;
    KButtonBase* m_pSaveBtn = nullptr;
    KButtonBase* m_pSavePathBtn = nullptr;
    KButtonBase* m_pGoldBtn = nullptr;
    KButtonBase* m_pItemBtn = nullptr;
    KLabel* m_pSenderLabel = nullptr;
    KLabel* m_pTitleLabel = nullptr;         // the old form's title
    KRichEditorBase* m_pTitleView = nullptr;  // the _NEW form's title
    KEdit* m_pMoneyEdit = nullptr;
    KRichEditorBase* m_pTextView = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    KItemPicture* m_apIcon[kSlots] = {};
    KWindowBase* m_apGoldPic[2] = {};
    KBasicString m_strBackground;

protected:
    // The rows of text the view shows at once (the scroll bar's view).
    virtual int32_t ViewRows() const { return 12; }
    virtual const char16_t* BackgroundName(bool sixSlots) const {
        return sixSlots ? u"NMAIL.MAIL003CN" : u"NMAIL.MAIL003";
    }
    virtual const char16_t* ClassName() const { return u"KOrvanReadMailDlg"; }
    // The mail's title into the form's title view.
    virtual void PutTitle(const KBasicString& title);
    virtual int SaveMail();
};

class KOrvanReadMailDlg_NEW : public KOrvanReadMailDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanReadMailDlg_NEW)
public:
    static const uint16_t kKind;  // eDialog_ReadMailDlg_NEW, defined in its source
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    static KOrvanReadMailDlg_NEW* Find();
    bool IsNewForm() const override { return true; }

protected:
    int32_t ViewRows() const override { return 11; }
    const char16_t* BackgroundName(bool sixSlots) const override {
        return sixSlots ? u"NMAIL02.MAIL003CN" : u"NMAIL02.MAIL003";
    }
    const char16_t* ClassName() const override { return u"KOrvanReadMailDlg_NEW"; }
    void PutTitle(const KBasicString& title) override;
    int SaveMail() override;
};
