#pragma once
// The guild setup window's president page (KGuildPresidentPage, and
// KGuildPresidentPage_CN in the new window) and its applicant list
// (KWantAddGuildPlayerList).
//
// The president edits the six rank names, the rights of ranks 1-5 (bits
// 0-10), their money and item draw limits, the recruit type and the guild
// statement, and uploads the badge. The page keeps a working copy of the
// guild record's rank settings; OK sends what was changed through the
// guild manager.
//
// Working copies: a rank's rights and limits live in the copy until OK or
// Cancel. Leaving a rank saves its check boxes into the copy; a rank whose
// rights (or limit) were edited shows its copy, never the stored values;
// the stored values are loaded only by UpdateSetupData (and for ranks not
// edited, when the server's answers arrive). So edits of several ranks wait
// together for one OK, and OK sends exactly what the player sees.
//
// Children: 0 OK, 1 cancel, 2 badge upload, 3 statement editor, 4-8 rank
// switches 1-5, 9-19 check boxes of bits 0, 2, 3, 1, 5, 4, 6, 7, 8, 9, 10,
// 20 money limit button, 21 item limit button, 22-27 rank name edits 0-5;
// then 28 description text, 29 its scroll bar, 30 applicant list, 31
// recruit combo, 32 and 33 the limit tails, 34-35 the level group. The new
// page has no description: 28 applicant list, 29 combo, 30-31 tails, 32-33
// level group. A shorter layout leaves the rest unbound (logged once).
//
// Server states the page cannot show (no guild record, a rank above 5) are
// logged and leave the page as it is.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "core/KBasicString.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KCheckBox;
class KComboBox;
class KListCtrl;
class KOrvanGuildSetupDlg;
class KOrvanPopupEdit;
class KOrvanPopupRichEditor;
class KRichEditorBase;
class KScrollBarBase;

class KWantAddGuildPlayerList : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KWantAddGuildPlayerList)
public:
    static constexpr uint32_t kStateApplied = 3075, kStateWaiting = 3076, kPageText = 16081;
    void class_PropertiesSetup() override;
    void InitWindow() override;

    void SetNowPage(int32_t page, int32_t maxPage);
    void ClearPageData();
    void SetPageData(const KBasicString& name, int32_t level, int32_t career, int32_t state);
    void SetSelectedIndex(int32_t index);
    void RefreshButtonState(int32_t enable);
    // A row click of a list control: reaches the applicant list that holds
    // the control (its parent), whichever list was set up last.
    static void ListCtrl_ItemClickCallback(KListCtrl* listCtrl, int32_t index);
    void OnButtonAgree();
    void OnButtonDisagree();
    void OnBtnPrevPage();
    void OnBtnNextPage();
    // The state cell's text of an applicant state.
    static KBasicString StateText(int32_t state);
    int32_t RowCount() const;

    KListCtrl* m_pApplicantListCtrl = nullptr;
    KButtonBase* m_pAgreeButton = nullptr;
    KButtonBase* m_pDisagreeButton = nullptr;
    KButtonBase* m_pPrevPageButton = nullptr;
    KButtonBase* m_pNextPageButton = nullptr;
    KWindowBase* m_pPageLabel = nullptr;
    KBasicString m_strPageText;
    int32_t m_nNowPage = 0;
    int32_t m_nMaxPage = 0;
    int32_t m_nSelectedIndex = -1;

private:
    // A page turn or an answer drops the selection, here and in the guild
    // manager that names the applicant for the answer, without refreshing
    // the buttons.
    void DropSelection();
};

class KGuildPresidentPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildPresidentPage)
public:
    static constexpr int32_t kRanks = 6;
    static constexpr int32_t kBoxes = 11;
    static constexpr int32_t kRankNameChars = 8;
    static constexpr int32_t kStatementChars = 255;
    static constexpr uint32_t kMaxDrawMoney = 2140000000u, kMaxDrawItem = 999u;
    // The bit each check box (children 9-19, in order) edits.
    static constexpr int32_t kBoxBits[kBoxes] = {0, 2, 3, 1, 5, 4, 6, 7, 8, 9, 10};

    void class_PropertiesSetup() override;
    void Destroy() override;
    // The window base's set-up, then no rank flagged as changed (names,
    // rights, money and item limits) and both draw-limit copies at 0.
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The guild level panel (cache pass, without the key focus) and the
    // guild's badge.
    void DrawLevelPanelAndBadge(const KPoint& origin, int32_t mode);
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    // The description was filled (by the information page's level panel):
    // its bar spans the lines past the rows the editor shows, from line 0.
    void ResetDescriptionScroll();
    int OnCommand(uint32_t command, intptr_t param) override;
    void BeginPage() override;
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnUploadGuildIcon();

    // Reloads the working copy and every control from the guild record.
    void UpdateSetupData();
    void UpdateRecruitData();
    // Shows the selected rank: its copy when edited, else the stored values.
    void SetCheckAuthority();
    void SetAuthorityMoney();
    void SetAuthorityItem();
    void SetSwitchBtnName(int32_t rank, const KBasicString& name);
    void DisableAllSwitchBtn();
    void ChangeSwitchBtn(int32_t rank);
    void EnableAllCheckBox();
    // Selecting rank n (1-5) with its switch (president only).
    void OnSwitchPage(int32_t rank);
    // The rank switches' click operations: the switch of rank n calls
    // OnSwitchPage<n + 1>, which names itself in the exception history.
    void OnSwitchPage2();
    void OnSwitchPage3();
    void OnSwitchPage4();
    void OnSwitchPage5();
    void OnSwitchPage6();
    void RefreshSwitchBtnState(int32_t rank);
    void RefreshButtonState();
    void UpdateLevelControls();
    // The pop-up answers (2056-byte records) the setup window routes here.
    void UpdateEditGuildRankName(int32_t rank, const void* data, int32_t size);
    // The answers of the rank-name edits of ranks 0-5 (purposes 4-9), each
    // under its own name in the exception history.
    void UpdateEditGuildRankName1(const void* data, int32_t size);
    void UpdateEditGuildRankName2(const void* data, int32_t size);
    void UpdateEditGuildRankName3(const void* data, int32_t size);
    void UpdateEditGuildRankName4(const void* data, int32_t size);
    void UpdateEditGuildRankName5(const void* data, int32_t size);
    void UpdateEditGuildRankName6(const void* data, int32_t size);
    void UpdateEditGuildBoard(const void* data, int32_t size);
    void OnSetDrawMoneyCount(const void* data, int32_t size);
    void OnSetDrawItemNum(const void* data, int32_t size);
    void OpenDrawCalculator(int32_t purpose);
    void SetRecruitType(int32_t type);
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // The money and item limit texts as the buttons show them.
    void ShowDrawMoney();
    void ShowDrawItem();
    KOrvanGuildSetupDlg* Host() const;

    KButtonBase* m_pOKButton = nullptr;
    KButtonBase* m_pCancelButton = nullptr;
    KRichEditorBase* m_pDescriptionText = nullptr;
    KScrollBarBase* m_pDescriptionScroll = nullptr;
    KButtonBase* m_pUploadBadgeButton = nullptr;
    KOrvanPopupEdit* m_pRankNameEdit[kRanks] = {};
    int32_t m_bRankNameChanged[kRanks] = {};
    int32_t m_bAnyRankNameChanged = 0;
    KBasicString m_strRankName[kRanks];
    KOrvanPopupRichEditor* m_pStatementEditor = nullptr;
    KButtonBase* m_pRankSwitchButton[kRanks] = {};
    int32_t m_eSelectRank = 0;
    KCheckBox* m_pAuthorityCheckBox[kBoxes] = {};
    KButtonBase* m_pDrawMoneyButton = nullptr;
    KButtonBase* m_pDrawItemButton = nullptr;
    KWindowBase* m_pDrawMoneyTail = nullptr;
    KWindowBase* m_pDrawItemTail = nullptr;
    KWindowBase* m_vecLevelGroup[2] = {};
    uint16_t m_wRankRight[kRanks] = {};
    uint32_t m_nDrawMoney[kRanks] = {};
    uint32_t m_nDrawItem[kRanks] = {};
    int32_t m_bStatementChanged = 0;
    int32_t m_bRankSettingChanged = 0;
    int32_t m_bRightChanged[kRanks] = {};
    int32_t m_bDrawMoneyChanged[kRanks] = {};
    int32_t m_bDrawItemChanged[kRanks] = {};
    int32_t m_bRecruitTypeEdited = 0;
    int32_t m_bRecruitTypeChanged = 0;
    int32_t m_nRecruitType = 1;
    KWantAddGuildPlayerList* m_pApplicantList = nullptr;
    KComboBox* m_pRecruitTypeCombo = nullptr;

protected:
    // The child indexes after the rank name edits, by form.
    virtual bool HasDescription() const { return true; }
    // The limit button's width for a text width.
    virtual int32_t LimitButtonWidth(float textWidth) const { return int32_t(textWidth + 4.0f); }
    virtual bool BadgeShown(int32_t guildLevel) const { return guildLevel > 1; }
    virtual KPoint BadgeOffset() const { return {50, 200}; }
    // Whether the page shows the information page's guild level panel.
    virtual bool DrawsLevelPanel() const { return true; }
    virtual const char16_t* Name() const { return u"KGuildPresidentPage"; }
    // "Name::operation", as the exception history names an operation.
    std::u16string GuardName(const char16_t* operation) const { return std::u16string(Name()) + u"::" + operation; }
    virtual void AfterBinding() {}
    void ShowLimit(KButtonBase* button, KWindowBase* tail, uint32_t limit, bool coloured);
    // The rank index a check box is for, or -1.
    int32_t BoxOfBit(int32_t bit) const;
    bool SelectedRankValid(const char16_t* where) const;
};

class KGuildPresidentPage_CN : public KGuildPresidentPage {
    DECLARE_KRUNTIME_CLASS(KGuildPresidentPage_CN)
public:
    void class_PropertiesSetup() override;
    int OnMouseWheel(int32_t) override { return 1; }
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t) override { OnDirtyNotify(); }
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // Places the limit buttons after their check boxes' captions.
    void ReSetButtonLoction();

    KOrvanTipReferenceData m_TipData;

protected:
    bool HasDescription() const override { return false; }
    int32_t LimitButtonWidth(float textWidth) const override;
    bool BadgeShown(int32_t) const override { return true; }
    KPoint BadgeOffset() const override { return {341, 110}; }
    bool DrawsLevelPanel() const override { return false; }
    const char16_t* Name() const override { return u"KGuildPresidentPage_CN"; }
    void AfterBinding() override { ReSetButtonLoction(); }
};
