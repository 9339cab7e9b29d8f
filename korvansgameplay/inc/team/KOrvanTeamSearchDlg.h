#pragma once
// The team-search windows: the list and requirement windows in their old
// form (KOrvanTeamSearchListDlg 0x0608, KOrvanTeamSearchRequireDlg 0x0609)
// and their new form (switch ENABLENEWSEARCHTEAM: the list window
// KOrvanTeamSearchListDlg_NEW 0x061D, or KOrvanTeamSearchListExtendDlg_NEW
// 0x0624 in the English regions, both on KOrvanTeamSearchList_NEWVirClass;
// the requirement window KOrvanTeamSearchRequireDlg_NEW 0x061E).
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"

#include "base/OrvansDialogKinds_Team_TeamSearch.h"
#include "team/TeamMessages.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KCheckBox;
class KComboBox;
class KListCtrl;
class KLabel;

// The old list window (1544): one list of the published teams with a join
// button a row, paged; a filter combo box and the no-filter box. Children
// by position: 0 the filter combo box, 1 the no-filter box, 2 publish, 3
// withdraw, 4 change, 5 search, 6 previous and 7 next page, 8 the list
// (join, number, size, kind, leader, note), 9 the page label.
class KOrvanTeamSearchListDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTeamSearchListDlg)
public:
    static constexpr uint16_t kKind = eDialog_TeamSearchListDlg;
    static constexpr double kSearchPause = 10.0;
    static constexpr int32_t kRowHeight = 37;
    static constexpr int32_t kRowParamBase = 10;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    // Escape: asks the server to close (66/0 operation 2).
    void OnCancel() override;

    // A page (66/4 payload): page index, page count, row count, the rows;
    // also kept as received (cut to its whole rows).
    void AddPageData(const uint8_t* page, size_t size);
    void ClearData();
    void RefreshUI();
    void RefreshButtonState();
    void UpdateRenderString();
    void OnAdd();
    void OnEdit();
    void OnDel();
    void OnUpdate();
    void OnPrePage();
    void OnNextPage();
    // A click (event 1) with a parameter of 10 or more is a row's join
    // button: OnJoin with it.
    int OnCommand(uint32_t command, intptr_t param) override;
    // A row's join button: 66/5 with the leader of row param - 10; no team,
    // waiting or pause checks in this form.
    void OnJoin(int32_t param);
    uint64_t GetSelectedTeamLeaderUID(int32_t row) const;

    KButtonBase* m_pBtnAdd = nullptr;
    KButtonBase* m_pBtnDel = nullptr;
    KButtonBase* m_pBtnEdit = nullptr;
    KButtonBase* m_pBtnUpdate = nullptr;
    KButtonBase* m_pBtnPrePage = nullptr;
    KButtonBase* m_pBtnNextPage = nullptr;
    KLabel* m_pPageLabel = nullptr;
    KComboBox* m_pFilterCombo = nullptr;
    KCheckBox* m_pNoFilter = nullptr;
    KListCtrl* m_pList = nullptr;
    int32_t m_nPage = 0;
    int32_t m_nPageCount = 1;
    int32_t m_nListMode = -1;  // the search state: 0 publish, 1 change and withdraw
    double m_fSearchPause = 0.0;
    std::vector<uint64_t> m_vecLeaderIds;
    int32_t m_nRefreshCount = 0;
    std::vector<std::vector<uint8_t>> m_vecPages;
};

class KEdit;
class KWindowBase;
class KOrvanTipReferenceData;

// The requirement window (1545): where a leader writes the team's
// requirements for team search. Children by position: 0 the kind combo
// box, 1 and 2 the minimum- and maximum-level edits (pop-up calculators),
// 3 the note edit, 4 publish, 5 change, 6-10 kept unused, 11-15 the race
// labels. InitWindow adds a check box per career of each released race
// (control id = career id). In publish mode (1, from the list's publish
// button) publish sends 66/1 and the window stays; in change mode (0, from
// the server's 66/2) change sends 66/3 and closes the window.
class KOrvanTeamSearchRequireDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTeamSearchRequireDlg)
public:
    static constexpr uint16_t kKind = eDialog_TeamSearchRequireDlg;
    static constexpr int32_t kRaces = 5;
    static constexpr int32_t kRaceBoxID = 50;  // race box r has id 50 + r
    static constexpr int32_t kLevelRange = 10;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    // Publish mode: publish shown and enabled, change hidden and disabled;
    // change mode the other way round.
    virtual void RefreshButtonState();
    // The requirement record received (66/2 from its payload's first byte):
    // kept as it came; a record shorter than its 16 fixed bytes is logged
    // and fills nothing.
    virtual void SetRequireData(const uint8_t* data, size_t size);
    // Kind entry 0, the level range L - 10 to L + 10 kept within 1 and the
    // highest level, the note emptied, every career unchecked.
    virtual void ClearData();
    // The record as the window would send it.
    virtual STeamSearchRequire BuildRequire() const;
    // The kind's areas and instances are usable (the old window has none).
    virtual bool DoSelectCheck() { return true; }
    // The new window's race boxes follow their careers.
    virtual void RefreshRaceCheckBox() {}
    virtual void SetAllCareerSelectedOfRace(int32_t id) {}
    // Closes the window and refreshes the list of its family: the old
    // window hides itself, the new one ends its lock.
    virtual void CloseAndRefreshList(int32_t refill);

    void OnAdd();
    void OnEdit();
    // The wanted careers take the career box's state; an id without a box
    // only marks the window dirty.
    void SetCareerSelected(int32_t id);
    KCheckBox* CareerBox(int32_t id) const;
    void SetLevelTexts(int32_t minimum, int32_t maximum);

    // The level edits' pop-up answers (SPopupCallbackData): the value is
    // refused with an OK box when it would cross the other edit (18225,
    // 18224) or is 0 (2805).
    static void OnUpdateMinLevel(void* owner, const void* data, int32_t size);
    static void OnUpdateMaxLevel(void* owner, const void* data, int32_t size);
    // Checks a level entered into one of two level edits against the other:
    // 0 taken, else the text id of the refusal.
    static uint32_t CheckLevelEntry(int32_t value, int32_t other, bool minimum);
    // The proposed range around level L: L - 10 at least 1, L + 10 at most
    // the highest level.
    static void ProposedRange(int32_t level, int32_t highest, int32_t& minimum, int32_t& maximum);

    KComboBox* m_pKindCombo = nullptr;
    KEdit* m_pMinLevel = nullptr;
    KEdit* m_pMaxLevel = nullptr;
    KEdit* m_pNoteEdit = nullptr;
    KButtonBase* m_pBtnAdd = nullptr;
    KButtonBase* m_pBtnEdit = nullptr;
    KWindowBase* m_apSpare[5] = {};
    KWindowBase* m_apRaceLabel[kRaces] = {};
    std::vector<KCheckBox*> m_vecCareerBoxes;
    int32_t m_nButtonState = 1;  // the mode: 1 publish, 0 change
    uint64_t m_qwWantCareers = 0;
    int32_t m_nRefreshCount = 0;
    std::vector<uint8_t> m_vecRequire;

protected:
    // Takes the children from 'first' on as the old window lays them out
    // after its kind combo box; the new window shifts them by two.
    void TakeCommonChildren(int32_t levelAt, int32_t raceLabelAt);
    void BindCommon();
    void ShowRaceLabels();
    int32_t SelectedKindValue() const;
};

// The new requirement window (1566): also the area (child 1) and instance
// (child 2) choices, each career as its picture with a check box under it
// and a box per released race that checks or clears all of its careers.
// Children: 0 kind, 1 area, 2 instance, 3 and 4 the level edits, 5 the
// note, 6 publish, 7 change, 8-12 kept unused, 13-17 the race labels.
class KOrvanTeamSearchRequireDlg_NEW : public KOrvanTeamSearchRequireDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTeamSearchRequireDlg_NEW)
public:
    static constexpr uint16_t kKind = eDialog_TeamSearchRequireDlg_NEW;

    KOrvanTeamSearchRequireDlg_NEW();
    ~KOrvanTeamSearchRequireDlg_NEW() override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // Start mode 3, direction 0; the career picture's name, no tip for -1.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void ClearData() override;
    void SetRequireData(const uint8_t* data, size_t size) override;
    STeamSearchRequire BuildRequire() const override;
    bool DoSelectCheck() override;
    void RefreshRaceCheckBox() override;
    void SetAllCareerSelectedOfRace(int32_t id) override;
    void CloseAndRefreshList(int32_t refill) override;

    // Publish opening: kind entry 0 with its first area and instance.
    void SetSelectdComboBox();
    void UpdateTeamCombo();
    void RefreshArea(int32_t select);
    void UpdateAreaCombo();
    void RefreshInstance(int32_t select);
    // The icon name of a career id (1-33), empty for none.
    static KBasicString CareerIconName(int32_t career);

    KOrvanTipReferenceData* m_pTipData = nullptr;
    KComboBox* m_pInstanceCombo = nullptr;
    KComboBox* m_pAreaCombo = nullptr;
    KCheckBox* m_apRaceBox[kRaces] = {};
    std::vector<int32_t> m_vecKindValues;
    std::vector<int32_t> m_vecAreaIds;
    std::vector<int32_t> m_vecInstanceIds;
    std::vector<KBasicString> m_vecCareerTips;
    std::vector<KBasicString> m_vecCareerIcons;
    // The career ids of each race, in table order.
    std::vector<int32_t> m_avecRaceCareers[kRaces];
};

// The base of the new list windows (1565 and, in the English regions,
// 1572): both take their children by position (0 kind, 1 area and 2
// instance combo boxes, 3 and 4 the level edits, 5 the no-filter box, 6
// publish, 7 withdraw, 8 change, 9 search, 10 previous and 11 next page,
// 12 the text list, 13 the button list, 14 the page label); a child that
// is missing or of another class is left out. A page fills the text list
// with a row per team (join button, size, kind, area, instance, leader,
// last number) and the button list with its information button; a kind,
// area, instance or leader text wider than its column is cut with "..."
// and kept whole as the row's tip for that column.
// The whole texts of a row's cut cells (empty where the cell was not cut).
struct STeamSearchTipText {
    KBasicString strKind, strArea, strInstance, strLeader;
};

class KOrvanTeamSearchList_NEWVirClass : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTeamSearchList_NEWVirClass)
public:
    static constexpr int32_t kRowHeight = 37;
    static constexpr double kSearchPause = 5.0;
    static constexpr double kJoinPause = 10.0;
    static constexpr int32_t kRowParamBase = 10;
    static constexpr int32_t kTipWidth = 290;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    // A click (event 1) with a parameter of 10 or more is a row's join
    // button (OnJoin with it), one with a sub-command of 10 or more a row's
    // information button (OnGetTeamInfo with it). Selection changes of the
    // kind (combo id 0) and area (1) combo boxes refill the choices after
    // them; the no-filter box disables the filter.
    int OnCommand(uint32_t command, intptr_t param) override;

    // The filter's choices: the kind's areas (option type 0 for kinds 0 and
    // 1, type 2 for kind 2) and, for kind 1, the selected area's instances
    // (type 1 ids from area x 100 + 1 to area x 100 + 99).
    void UpdateTeamCombo();
    void RefreshArea(int32_t select);
    void UpdateAreaCombo();
    void RefreshInstance(int32_t select);

    virtual uint64_t GetSelectedTeamLeaderUID(int32_t row) const;
    virtual uint32_t GetSelectedTeamID(int32_t row) const;
    // A page (66/4 payload): page index, page count, row count, the rows.
    // Clears the lists first; rows past the payload are not read.
    virtual void AddPageData(const uint8_t* page, size_t size);
    virtual void ClearData();
    virtual void SetSearchState(int32_t mode) { m_nListMode = mode; }
    virtual int32_t GetSearchState() const { return m_nListMode; }
    virtual void RefreshUI(int32_t refill);
    // The player who asks to join (66/7); 0 none.
    virtual void SetWantJoinPlayerUID(uint64_t player) { m_qwWantJoinPlayer = player; }
    virtual uint64_t GetWantJoinPlayerUID() const { return m_qwWantJoinPlayer; }
    // Set while the window's own join request waits for the server.
    virtual void SetJoinWaiting(int32_t on) { m_bJoinRequestPending = on ? 1 : 0; }
    virtual int32_t IsJoinWaiting() const { return m_bJoinRequestPending; }
    // Escape and the server's closing results: asks the server to close
    // (66/0 operation 2); its notice 3 or 10 hides the window.
    void OnCancel() override;

    void OnAdd();
    void OnEdit();
    void OnDel();
    void OnUpdate();
    void OnPrePage();
    void OnNextPage();
    void OnJoin(int32_t param);
    void OnGetTeamInfo(int32_t subCommand);
    void RefreshButtonState();
    void UpdateRenderString();
    // The filter's choices are usable for the kind in force.
    bool DoSelectCheck() const;
    int32_t SelectedKind() const;

    // 66/0 with an operation and its bytes from offset 5 (12 bytes).
    static int SendListOperation(uint8_t operation, const uint8_t* bytes = nullptr, size_t count = 0);

    // The answer box of a join request: Yes (8) or No (16) forgets the
    // asker and answers 66/8 with 1 or 0. In a map of instance type 1, 7, 8
    // or 12 it shows 4707, forgets the asker and answers nothing.
    static void OnConfirmWantJoinPlayer(void* owner, int32_t answer, uint16_t tag, void* data, int32_t dataSize);
    static bool IsNoJoinInstance(int32_t instanceType);
    // The level edits' pop-up answers, checked as the requirement window's.
    static void OnUpdateMinLevel(void* owner, const void* data, int32_t size);
    static void OnUpdateMaxLevel(void* owner, const void* data, int32_t size);
    // 66/8 (route 2, 16 bytes): the asker's id, the answer (0 refuse, 1
    // accept, 2 busy).
    static int SendJoinAnswer(uint64_t asker, uint8_t answer);

    KButtonBase* m_pBtnAdd = nullptr;
    KButtonBase* m_pBtnDel = nullptr;
    KButtonBase* m_pBtnEdit = nullptr;
    KButtonBase* m_pBtnUpdate = nullptr;
    KButtonBase* m_pBtnPrePage = nullptr;
    KButtonBase* m_pBtnNextPage = nullptr;
    KLabel* m_pPageLabel = nullptr;
    KComboBox* m_pTeamCombo = nullptr;
    KComboBox* m_pInstanceCombo = nullptr;
    KComboBox* m_pAreaCombo = nullptr;
    KWindowBase* m_pMinLevel = nullptr;
    KWindowBase* m_pMaxLevel = nullptr;
    KCheckBox* m_pNoFilter = nullptr;
    KListCtrl* m_pTextList = nullptr;
    KListCtrl* m_pButtonList = nullptr;
    int32_t m_nPage = 0;
    int32_t m_nPageCount = 1;
    std::vector<int32_t> m_vecKindValues;
    std::vector<int32_t> m_vecAreaIds;
    std::vector<int32_t> m_vecInstanceIds;
    double m_fSearchPause = 0.0;
    std::vector<uint64_t> m_vecLeaderIds;
    std::vector<uint32_t> m_vecTeamIds;
    std::vector<int32_t> m_vecColumnWidths;
    std::vector<STeamSearchTipText> m_vecTips;
    int32_t m_aColumnEdge[5] = {};
    double m_fJoinPause = 0.0;
    // The tip OnMouseMove shows: the hovered cell's whole text.
    KOrvanTipReferenceData m_TipData;

    int32_t m_nListMode = -1;  // the search state
    int32_t m_nRefreshCount = 0;
    int32_t m_nCancelCount = 0;
    int32_t m_bJoinRequestPending = 0;
    int32_t m_bUpdatingTeamCombo = 0;  // UpdateTeamCombo is running
    uint64_t m_qwWantJoinPlayer = 0;
    // The last page as received (cut to its whole rows).
    std::vector<std::vector<uint8_t>> m_vecPages;
};

class KOrvanTeamSearchListDlg_NEW : public KOrvanTeamSearchList_NEWVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanTeamSearchListDlg_NEW)
public:
    static constexpr uint16_t kKind = eDialog_TeamSearchListDlg_NEW;

    void class_PropertiesSetup() override;

    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanTeamSearchListExtendDlg_NEW : public KOrvanTeamSearchList_NEWVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanTeamSearchListExtendDlg_NEW)
public:
    static constexpr uint16_t kKind = eDialog_TeamSearchListExtendDlg_NEW;

    void class_PropertiesSetup() override;

    uint16_t GetDialogKind() override { return kKind; }
};
