#pragma once
// KOrvanActivityBoardDlg (dialog 1549): the activity board. A tabbed dialog
// with the prize button and three button/page pairs: today's activities
// (KOrvanTodayActivitiesPage, below), the country-war schedule
// (KOrvanCountryWarPage) and today's guild battles
// (KOrvanTodayGuildBattlePage, a variant of today's page). The pages are filled by
// the server's lists (67/0 through CActivityManager, 76/3 through
// CCountryWarManager); the board keeps no activity data of its own.
//
// Children of the board in layout order: 0 the prize button, then for each
// page in the order today, country war, guild battle its switch button and
// the page. A shorter layout binds fewer pairs.
//
// Children of the today's page in layout order: 0 the list, 1 the previous
// and 2 the next page button, 3 the description editor, 4 not used, 5 the
// description's scroll bar, 6 the page label.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "activity/ActivityManager.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"
#include "ui/KWindowManager.h"

class KButtonBase;
class KListCtrl;
class KRichEditorBase;
class KScrollBarBase;
class KOrvanTodayActivitiesPage;
class KOrvanTodayGuildBattlePage;

class KOrvanActivityBoardDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanActivityBoardDlg)
public:
    static constexpr uint16_t kKind = 1549;
    static constexpr uint16_t kPrizeKind = 1554;
    static constexpr uint16_t kTicketKind = 2076;
    static constexpr int32_t kPages = 3;
    static constexpr double kPrizeLockSeconds = 10.0;
    static constexpr uint32_t kPrizeTipText = 9105;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    static KOrvanActivityBoardDlg* Find();

    void RefreshSwitchBtnState();
    void OnSwitchTodayActivitiesPage();
    void OnSwitchCountryWarPage();
    void OnSwitchGuildBattlePage();
    void OnShowPrize();

    KOrvanTodayActivitiesPage* GetTodayPage() const;
    KOrvanTodayGuildBattlePage* GetGuildBattlePage() const;
    KPropertyPageBase* GetPage(int32_t i) const { return i >= 0 && i < kPages ? m_apPage[i] : nullptr; }
    KButtonBase* GetSwitchButton(int32_t i) const { return i >= 0 && i < kPages ? m_apSwitchBtn[i] : nullptr; }
    KButtonBase* GetPrizeButton() const { return m_pPrizeBtn; }
    const KPropertyPageManager& Pages() const { return m_Pages; }

    KOrvanTipReferenceData m_TipData;
    KButtonBase* m_apSwitchBtn[kPages] = {};
    KButtonBase* m_pPrizeBtn = nullptr;
    int32_t m_bPrizeRequestPending = 0;
    double m_dPrizeWaitTime = 0.0;
    KPropertyPageManager m_Pages;
    KPropertyPageBase* m_apPage[kPages] = {};

private:
    void SwitchTo(int32_t page);
};

class KOrvanTodayActivitiesPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTodayActivitiesPage)
public:
    static constexpr int32_t kMaxLines = 5;
    static constexpr int32_t kLineBytes = 8;
    static constexpr int32_t kRowHeight = 33;
    static constexpr int32_t kJoinWidth = 85;
    static constexpr int32_t kJoinHeight = 26;
    static constexpr int32_t kVisibleDescLines = 6;
    static constexpr uint32_t kTimeSeparatorText = 3400, kMinuteFormatText = 8914, kSlotFormatText = 3402;
    static constexpr uint32_t kJoinQuestionText = 2905, kPageLabelText = 16081;
    static constexpr int32_t kWheelCommand = 13;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // The board's dialog kind, which the page answers too.
    virtual uint16_t GetDialogKind() { return KOrvanActivityBoardDlg::kKind; }

    // The page of the board, or null.
    static KOrvanTodayActivitiesPage* FindOnBoard();

    // Rebuilds the page from a 67/0 payload (byte 0 lines, 1 page count, 2
    // current page, 3 list kind, then 8-byte lines). More than five lines
    // show five, and byte 0 is written back as 5. Lines past the payload's
    // length are not read.
    void UpdatePageData(uint8_t* payload, size_t length);
    virtual void ClearData();
    void ClearActivityData();
    void SetNowPage(int32_t current, int32_t count);
    int32_t GetSelectedActivityID();
    SActivityBoardLine* GetSelectActivityInfo();
    virtual void SetSelectedIndex(int32_t row);
    void SetButtonState(KListCtrl* list, int32_t row);
    void SetActivityDescript(const KBasicString& text);
    static void ListCtrl_ClickCallback(KListCtrl* list, int32_t row);
    void OnBtnPrevPage();
    void OnBtnNextPage();
    virtual void OnJoin();
    virtual void OnFirstJoin();
    static void OnConfirmFirstJoin(void* owner, int32_t answer, uint16_t tag, void* data, int32_t dataSize);

    // A time cell: the hour in decimal, the separator, then the minute, by
    // the minute format below 10 and in decimal from 10.
    static KBasicString FormatTime(int32_t hour, int32_t minute, const KBasicString& separator,
                                   const KBasicString& minuteFormat);
    // The end of an extra condition's slot: its start plus its minutes,
    // within the day.
    static void ConditionEnd(const SActivityExCondition& condition, int32_t& hour, int32_t& minute);
    // The join button's caption (a UI string id, 0 for none).
    static int32_t JoinCaption(int32_t activityType, int32_t lineKind);
    // The join kind's UI string id by the definition's shown kind, 0 for none.
    static int32_t JoinKindText(int32_t showAllowType);

    int32_t GetCurrentPage() const { return m_nCurrentPage; }
    int32_t GetPageCount() const { return m_nPageCount; }
    int32_t GetLineCount() const { return int32_t(m_vecLines.size()); }
    const SActivityBoardLine* GetLine(int32_t i) const {
        return i >= 0 && i < GetLineCount() ? m_vecLines[size_t(i)].get() : nullptr;
    }
    KListCtrl* GetList() const { return m_pList; }
    KButtonBase* GetPrevButton() const { return m_pPrevBtn; }
    KButtonBase* GetNextButton() const { return m_pNextBtn; }
    KWindowBase* GetPageLabel() const { return m_pPageLabel; }
    KRichEditorBase* GetDescription() const { return m_pDescription; }
    KScrollBarBase* GetScrollBar() const { return m_pScrollBar; }
    const std::vector<KButtonBase*>& GetJoinButtons() const { return m_vecJoinButtons; }
    int32_t GetColumnCount() const { return m_nColumnCount; }

protected:
    // Where the pages of the family differ (the guild-battle page overrides
    // them): the list kind its paging asks for, where the selected line is
    // kept for the join, whether an extra condition gives the time cells,
    // the join caption, and a line kept by UpdatePageData.
    virtual uint8_t GetListKind() const { return 0; }
    virtual void RememberSelectedLine(const SActivityBoardLine* line);
    virtual bool TimesFromCondition() const { return true; }
    virtual int32_t LineCaption(int32_t activityType, int32_t lineKind) const {
        return JoinCaption(activityType, lineKind);
    }
    virtual void OnLineKept(int32_t, const SActivityBoardLine&) {}
    // A ticket activity: both ticket lists accepted by the survival-ticket
    // window, which is shown (its OK goes on with the join of the guild
    // page when guildJoin is set, else of today's), the board hidden and the
    // backpack's pages gathered.
    void OpenTicketWindow(const SActivityData& data, int32_t guildJoin);
    // The join question 2905 with the selected line's activity name.
    void AskFirstJoin(MsgBoxCallBack callback);
    // The question's answer on a page: Yes checks the ticket and the
    // player's state and sends 67/2 for the page's selected line.
    static void ConfirmFirstJoinOn(KOrvanTodayActivitiesPage* page, int32_t answer);

    std::vector<KButtonBase*> m_vecJoinButtons;  // in line order; the list owns them
    KListCtrl* m_pList = nullptr;
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    KWindowBase* m_pPageLabel = nullptr;
    KRichEditorBase* m_pDescription = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nCurrentPage = 0;
    int32_t m_nPageCount = 1;
    std::vector<std::unique_ptr<SActivityBoardLine>> m_vecLines;
    int32_t m_nColumnCount = 0;
};
