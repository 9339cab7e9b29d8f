#pragma once
// KGuildCalendarPage: the guild setup window's calendar page. A month grid
// (KCalendar) marks the days that carry guild activities; the page lists
// the chosen day's activities (six a list page, two pages), shows the
// chosen activity (date, time, kind, name, place, comment) and lets a
// member whose rank holds the calendar right (0x40) add, change and delete
// activities. The page keeps no activity data: the guild manager stores
// the server's answers (26/52, 54, 56, 58 and the notices of 26/62) and
// calls the entry points below; the page builds the add (26/59), delete
// (26/60) and change (26/61) requests and has the manager send the rest.
//
// Children, in layout order: 0 add, 1 confirm, 2 cancel, 3 delete, 4 kept,
// 5 previous list page, 6 next list page, 7 the month grid, 8-12 the year,
// month, day, hour and minute lists, 13 the kind list, 14 place, 15 name
// (pop-up edits), 16 comment (pop-up rich editor), 17 the activity list.
//
// Choices (docs/guild.md, "The calendar"): the requests carry the comment
// box's text, the one the checks test; kind 16 (the kind list's fifth
// entry) has no request value and is refused at confirm with 3081; name,
// place and comment are cut to 24, 16 and 512 characters when accepted.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "guild/KGuildSetupPages.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KCalendar;
class KComboBox;
class KListCtrl;
class KOrvanPopupEdit;
class KOrvanPopupRichEditor;

class KGuildCalendarPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildCalendarPage)
public:
    static constexpr int32_t kNameChars = 24, kPlaceChars = 16, kCommentChars = 512;
    static constexpr int32_t kEntriesPerPage = 6, kMaxActivities = 12;
    static constexpr uint32_t kCalendarRight = 0x40;
    enum EList { eYear, eMonth, eDay, eHour, eMinute, eKind, eLists };
    enum EPurpose { ePurposeName = 10, ePurposePlace = 11, ePurposeComment = 12 };

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void BeginPage() override;

    // ---- entry points of the guild manager ----
    void SetCalendatDate(int32_t day, int32_t month, int32_t year);
    void UpdateCalendarGuildActivity();
    void UpdateGuildActivitiesData();
    void UpdateGuildActivityData();
    void UpdateMemoChanged(int32_t month, int32_t day);
    void GuildActivityDataClear();
    void ClearGuildActivitiesData();
    void UpdateCalendarGuildActivityPic(int32_t month, int32_t day, int32_t kinds);
    // ---- pop-up answers routed by the setup window ----
    void UpdateEditGuildActivityName(const void* data, int32_t size);
    void UpdateEditGuildActivityPlace(const void* data, int32_t size);
    void UpdateEditGuildActivityComment(const void* data, int32_t size);

    // ---- buttons ----
    void OnAddGuildActivity();
    void OnGuildActivityConfirm();
    void OnGuildActivityOK();
    void OnGuildActivityCancel();
    void OnDelGuildActivity();
    void OnPreGuildActivitiesData();
    void OnNextGuildActivitiesData();
    void SetSelectGuildActivity(int32_t row);
    // The confirmation box's answer (8 yes, 16 no; the pending flag drops first).
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row);
    // The calendar page of the setup window ENABLENEWGUILDSETUPUI selects.
    static KGuildCalendarPage* Find();

    void RefreshAuthority();
    void RefreshButtonState();
    void UpdateDayUnitCombobox();
    int32_t CheckGuildActivityData();
    void SaveGuildActivityDefaultData();
    void RecoverGuildActivityDefaultData();
    // The comment box's text (what the requests carry).
    KBasicString CommentText() const;
    // The kind bit of a kind list index 0-4 (1, 2, 4, 8, 16), 0 for another.
    static int32_t KindOfIndex(int32_t index) { return index >= 0 && index < 5 ? 1 << index : 0; }

    KButtonBase* m_pAddBtn = nullptr;
    KButtonBase* m_pDelBtn = nullptr;
    KButtonBase* m_pOKBtn = nullptr;
    KButtonBase* m_pCancelBtn = nullptr;
    KWindowBase* m_pKeptChild = nullptr;
    KButtonBase* m_pPrevPageBtn = nullptr;
    KButtonBase* m_pNextPageBtn = nullptr;
    KCalendar* m_pCalendar = nullptr;
    KComboBox* m_apList[eLists] = {};
    KOrvanPopupEdit* m_pNameEdit = nullptr;
    KOrvanPopupEdit* m_pPlaceEdit = nullptr;
    KOrvanPopupRichEditor* m_pCommentBox = nullptr;
    int32_t m_anSavedIndex[eLists] = {-1, -1, -1, -1, -1, -1};
    KBasicString m_strSavedName, m_strSavedPlace, m_strSavedComment;
    KListCtrl* m_pActivityList = nullptr;
    int32_t m_nListPage = 0;
    int32_t m_nSelectedRow = -1;
    int32_t m_nActivityCount = 0;
    KBasicString m_strComment;
    int32_t m_bCalendarRight = 0;
    int32_t m_bModified = 0;
    int32_t m_bAdding = 0;
    int32_t m_bLocked = 1;
    int32_t m_bKind16 = 0;
    // What the setup window routed to the page (its routing tests read it).
    SGuildPageCalls m_Calls;

private:
    bool AcceptText(const void* data, int32_t size, bool nameCheck, int32_t maxChars, KBasicString& out);
    // A pop-up's accepted name or place goes into its edit and marks the page
    // modified.
    void TakeEditText(const void* data, int32_t size, int32_t maxChars, KOrvanPopupEdit* edit);
    int32_t ListIndex(EList list) const;
    void SelectList(EList list, int32_t index);
    int SendActivity(bool change);
};
