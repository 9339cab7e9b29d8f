#pragma once
// The guild setup window's information, calendar, skill and level-up pages
// as far as the window needs them today: each is a property page the
// layouts name, with the operations the window and the guild manager call.
// Their own behaviour (the level panel, the offering forms, the calendar
// grid, the skill list) arrives with the work on each page; until then the
// operations record what they were given, so that the routing to them can
// be seen and tested, and change nothing else.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "guild/KGuildSkillPanels.h"
#include "items/KOrvanInputItemBaseDlg.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"

class CGuildInfo;
class KButtonBase;
class KComboBox;
class KItemPicture;
class KOrvanGuildSetupDlg;
class KOrvanPopupEdit;
class KOrvanPopupRichEditor;
class KRichEditorBase;
class KScrollBarBase;
struct SGuildMemberInfo;
struct SMapData;
class KGuildSkillDescription;
class KListCtrl;
class KPlayerBase;
class KSkillInfo;
class KWindowBase;

// What a page received through the setup window's routing: the purpose-
// named operation last called and how often each was called.
struct SGuildPageCalls {
    KBasicString strLast;
    int32_t nCalls = 0;
    int32_t nLastResult = 0;  // the answer record's result word (0 without one)
    int32_t nLastNumber = 0;  // its number word
    void Note(const char16_t* operation, const void* data, int32_t size);
};

// The level panel: what the next guild level asks (four values and the
// needed items with their icons) and the description of the current level,
// written into the rich editors other pages register. At MAXGUILDLEV every
// value is -1, the icons are hidden and the editors show game text 3056.
// An unknown needed item is logged and skipped; the others still show.
class KGuildLevInfo : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KGuildLevInfo)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override {}
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    virtual void LoadGuildLevData();
    void SetOpenFunctionData(KRichEditorBase* editor);

    int32_t m_nNextLevel = 0;
    int32_t m_anRequire[4] = {};
    KVector<KItemPicture*> m_vecIcon;
    KVector<KRichEditorBase*> m_vecEditor;
    KBasicString m_strNone;

protected:
    // The icon of needed item c, made on first need.
    KItemPicture* Icon(int32_t c, int32_t x);
    // The texts of a known needed item's icon.
    virtual void SetIconText(KItemPicture* icon, const KBasicString& name, uint32_t count, bool last);
    virtual int32_t IconX() const { return -20; }
    // The debug line shown for a needed item the item table lacks.
    virtual const char16_t* UnknownNeedLine() const { return u"Debug：UpdateAttachItemIcon() m_oAttachItem.unItemID"; }
    void FillEditors(const std::vector<KBasicString>* lines, bool none);
};

// The level panel of the level-up page: icons at x 0, " X count" texts,
// and after the needed items the guild stock icon (item 5109, requirement 1).
class KGuildLevInfo_CN : public KGuildLevInfo {
    DECLARE_KRUNTIME_CLASS(KGuildLevInfo_CN)
public:
    static constexpr uint32_t kStockItem = 5109;
    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void LoadGuildLevData() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    KItemPicture* m_pStockIcon = nullptr;
    KOrvanTipReferenceData m_TipData;

protected:
    void SetIconText(KItemPicture* icon, const KBasicString& name, uint32_t count, bool last) override;
    int32_t IconX() const override { return 0; }
    const char16_t* UnknownNeedLine() const override {
        return u"Debug：KGuildLevInfo_CN::LoadGuildLevData() pLevData->vecoNeedStock[nIndex].unItemID";
    }
};

// One offered item: the guild's or a member's.
struct SGuildOfferedItem {
    uint32_t dwItemID = 0;
    uint32_t dwCount = 0;
};

// The items chosen in the guild item input window, copied for the Yes/No
// box (the window's own list changes once it closes).
struct SGuildOfferItems {
    int32_t nResult = 0;
    int32_t nCount = 0;
    SInputItemSlot aSlot[8] = {};
};

// The information page of the guild setup window (base form), its notice
// board, member texts, travel button, offerings and level panel. The
// offering steps and the confirmation are shared with the level-up page.
// Bodies in KGuildInfoPage.cpp.
class KGuildInfoPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildInfoPage)
public:
    static constexpr int64_t kMoneyCap = 2140000000;
    static constexpr int64_t kBonusCap = 999999999;
    static constexpr int64_t kMemberBonusCap = 1000000;
    static constexpr int32_t kBoardUnits = 512;
    static constexpr int32_t kMemberTextUnits = 32;
    static constexpr int32_t kItemCountMax = 255;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t, intptr_t) override { return 1; }
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void BeginPage() override;

    virtual void UpdateSetupData();
    void UpdateRenderString();
    virtual void UpdateBaseInfo();
    void UpdateOfferingsIcon();
    // The level panel's reload of the level table rows.
    void LoadGuildLevData();
    // The president page's editor that shows the level descriptions.
    void SetOpenFunctionData(KWindowBase* panel);
    void ShowGuildLevInfo(int32_t x, int32_t y);

    void OnMoneyOffer(const void* data, int32_t size);
    void OnItemOffer(const void* data, int32_t size);
    void OnBonusOffer(const void* data, int32_t size);
    void UpdateEditAdviseMsg(const void* data, int32_t size);
    void UpdateEditMemberComment(const void* data, int32_t size);
    void UpdateGuildEditBoard(const void* data, int32_t size);
    void GoToGuildBase();
    void MoneyOffer() { OfferAmount(0); }
    void BonusOffer() { OfferAmount(2); }
    void ItemOffer() { OfferItems(); }

    // ---- shared with the level-up page ----
    // The host window of a page (the setup window it lives in), or null.
    static KOrvanGuildSetupDlg* Host(KWindowBase* page);
    // The calculator step of a money (purpose 0) or bonus (purpose 2)
    // offering: 0 when the calculator opened.
    static int OfferAmountFor(KWindowBase* page, int32_t purpose);
    // The guild item input step (purpose 1): hides the setup window.
    static void OfferItemsFor(KWindowBase* page);
    // The Yes/No box of an answer (tag 0 money, 1 bonus, 2 items).
    static void ConfirmOffer(KWindowBase* page, int32_t tag, const void* data, int32_t size);
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // Whether the travel button may be used: guild level above 2 and a map
    // that is no instance of types 0, 1, 4, 9, 12 and has no value under key 3.
    static bool CanTravel(int32_t guildLevel, const SMapData* map);
    // The room a member has left: cap - offered, never below 0.
    static int64_t MemberRoom(int64_t cap, int64_t offered) { return offered >= cap ? 0 : cap - offered; }

    KWindowBase* m_pSpareChild = nullptr;
    KOrvanTipReferenceData m_TipData;
    KWindowBase* m_apBaseLabel[5] = {};
    KRichEditorBase* m_pStatementEditor = nullptr;
    KOrvanPopupRichEditor* m_pBoardEditor = nullptr;
    KOrvanPopupEdit* m_pCommentEdit = nullptr;
    KOrvanPopupEdit* m_pAdviceEdit = nullptr;
    int64_t m_nAssetA = 0, m_nGuildMoney = 0, m_nGuildBonus = 0;
    SGuildOfferedItem m_aOffered[3];
    KItemPicture* m_apOfferIcon[3] = {};
    KButtonBase* m_pTravelBtn = nullptr;
    KButtonBase* m_pItemOfferBtn = nullptr;
    KButtonBase* m_pBonusOfferBtn = nullptr;
    KButtonBase* m_pMoneyOfferBtn = nullptr;
    KGuildLevInfo* m_pLevInfo = nullptr;
    KWindowBase* m_pOpenFunctionPanel = nullptr;
    SGuildPageCalls m_Calls;

protected:
    void OfferAmount(int32_t purpose) { OfferAmountFor(this, purpose); }
    void OfferItems() { OfferItemsFor(this); }
    // The notice board, member texts and travel state of a refresh.
    void RefreshTexts(const CGuildInfo& record, const SGuildMemberInfo& member);
    void RefreshTravel();

public:
    // Offering icons (guild or own) with or without the "X count" text; an
    // unknown item is logged and its icon hidden, the others still show.
    static bool FillOfferIcons(KItemPicture* const* icons, const SGuildOfferedItem* items, bool withCount);
};

// The information page of the new form: seven guild lines, four member
// lines, a scrolling notice board; no offerings (they moved to the level-up
// page).
class KGuildInfoPage_CN : public KGuildInfoPage {
    DECLARE_KRUNTIME_CLASS(KGuildInfoPage_CN)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    void UpdateSetupData() override;
    void UpdateBaseInfo() override;
    void UpdateMemberInfo();
    void UpdateBoardScroll();

    KWindowBase* m_apInfoLabel[7] = {};
    KBasicString m_astrInfoCaption[7];
    KScrollBarBase* m_pBoardScroll = nullptr;
    KWindowBase* m_apMemberLabel[5] = {};
    KBasicString m_astrMemberCaption[5];
};

// The guild skill page: two sections (0 the guild's skills, 1 the members'
// own), each a type filter, a skill list, the selected skill's icon, a
// learn button, the description panel and twenty learned-skill icons
// (layout children 25 a section, section 0 first). Its lists come from the
// guild skill table; the learn button opens the learn confirmation (1562),
// whose OK sends the learn request (83/0). The guild skill messages refresh
// it through ClearSkillInfo_Group. Bodies in KGuildSkillPage.cpp.
struct SGuildSkillListEntry {
    int32_t nKind = 0;
    int32_t nType = 0;
    int32_t nSkillID = 0;
    KBasicString strName;
    int32_t nMaxLevel = 0;
    SGuildSkillRequireLine aCurLine[2];
    SGuildSkillRequireItem aCurItem[5];
    SGuildSkillRequireLine aNextLine[2];
    SGuildSkillRequireItem aNextItem[5];
};

class KGuildSkillPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildSkillPage)
public:
    static constexpr int32_t kSections = 2;
    static constexpr int32_t kChildrenPerSection = 25;
    static constexpr int32_t kSlots = 20;
    static constexpr int32_t kRowHeight = 23;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void BeginPage() override { KPropertyPageBase::BeginPage(); }
    virtual void OnClose();

    void UpdateCombo();
    void InitCombo();
    void SetAllListSkill();
    void ClearAllData();
    void UpdateSkillList();
    void UpdateBtnState();
    void RefreshUI() { UpdateBtnState(); }
    void UpdateSkillInfo();
    void ClearSkillInfo_Group(KPlayerBase* player);
    void ListCtrl_CanSelClickCallback(KListCtrl* list, int32_t row);
    void OnLearn(int32_t section);
    void OnLearnGroupSkill() { OnLearn(0); }
    void OnLearnPersonSkill() { OnLearn(1); }
    // The learn request of the section's selection (83/0, 12 bytes): 0 sent, -1 not.
    int OnConfirmLearn(int32_t section);
    static void OnConfirmLearnGroupSkill(KWindowBase* page);
    static void OnConfirmLearnPersonSkill(KWindowBase* page);
    // The entry of the section with the skill id (an empty one without).
    SGuildSkillListEntry FindEntry(int32_t section, int32_t skillId) const;

    // The detail texts (kept public: the tables of the tests read them).
    // The type text of a row's kind and type: group rows "3167 + type name",
    // personal rows their limit text (empty for limit type 1).
    static KBasicString TypeText(int32_t kind, int32_t type);
    // The name of the highest rank of a list (rank 0 for an empty list).
    static KBasicString RankText(const KVector<int32_t>& ranks);
    static int32_t HighestRank(const KVector<int32_t>& ranks);
    // "1127" then hours, minutes, seconds that are not 0; "1131" below one
    // second. The whole seconds are split from a 32-bit count.
    static KBasicString CoolDownText(float seconds);
    static KBasicString CastTimeText(float seconds);

    KComboBox* m_apCombo[kSections] = {};
    KListCtrl* m_apList[kSections] = {};
    KWindowBase* m_apIcon[kSections] = {};
    KButtonBase* m_apLearnBtn[kSections] = {};
    KGuildSkillDescription* m_apDescription[kSections] = {};
    KSkillInfo* m_aapSlot[kSections][kSlots] = {};
    int32_t m_anFilter[kSections] = {};
    int32_t m_anSkillID[kSections] = {};
    int32_t m_anRow[kSections] = {};
    int32_t m_abUpdate[kSections] = {};
    KVector<int32_t> m_avecRowSkill[kSections];
    KVector<SGuildSkillListEntry> m_avecEntry[kSections];

private:
    void ShowSlot(KSkillInfo* slot, int32_t skillId, int32_t level);
};

// The level-up page of the new form: the guild's level and capital, the
// own offerings, both rows of offered items, the level panel and the level
// description; the three offerings of the information page and a close
// button.
class KGuildLevUpPage_CN : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildLevUpPage_CN)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void BeginPage() override;
    virtual void OnClose();

    void UpdateSetupData();
    void LoadGuildLevData();
    // The offering icons (UpdateOfferData), then the page's redraw.
    void UpdateRenderString();
    void UpdateOfferData();
    // The guild's offered items on the guild icons, with counts, and the
    // player's own on the own icons, pictures only (both by UpdateOfferData).
    void UpdateOfferingsIcon();
    void UpdatePersonOfferingsIcon();
    void OnMoneyOffer(const void* data, int32_t size);
    void OnItemOffer(const void* data, int32_t size);
    void OnBonusOffer(const void* data, int32_t size);
    void MoneyOffer() { KGuildInfoPage::OfferAmountFor(this, 0); }
    void BonusOffer() { KGuildInfoPage::OfferAmountFor(this, 2); }
    void ItemOffer() { KGuildInfoPage::OfferItemsFor(this); }
    // Draws the capital lines (CapitalLines) from (x, y): 30 pixels apart,
    // the own lines from y + 297; the money lines in their amount colour.
    void ShowGuildCapitalAssets(int32_t x, int32_t y);
    // The capital lines in drawing order (level, money, asset A, bonus; own
    // money, own asset A, own bonus).
    void CapitalLines(KVector<KBasicString>& out) const;

    KButtonBase* m_pCloseBtn = nullptr;
    int32_t m_nGuildLevel = 0;
    int64_t m_nAssetA = 0, m_nGuildMoney = 0, m_nGuildBonus = 0;
    SGuildOfferedItem m_aGuildItem[3];
    KItemPicture* m_apGuildIcon[3] = {};
    KButtonBase* m_pItemOfferBtn = nullptr;
    KButtonBase* m_pBonusOfferBtn = nullptr;
    KButtonBase* m_pMoneyOfferBtn = nullptr;
    int64_t m_nOwnAssetA = 0, m_nOwnMoney = 0, m_nOwnBonus = 0;
    SGuildOfferedItem m_aOwnItem[3];
    KItemPicture* m_apOwnIcon[3] = {};
    KGuildLevInfo_CN* m_pLevInfo = nullptr;
    KRichEditorBase* m_pDescription = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    KOrvanTipReferenceData m_TipData;
    SGuildPageCalls m_Calls;
};

// The calendar page has a home of its own.
#include "guild/KGuildCalendarPage.h"
