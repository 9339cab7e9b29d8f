#pragma once
// The team-search windows: the list and requirement windows in their old
// form (KOrvanTeamSearchListDlg 0x0608, KOrvanTeamSearchRequireDlg 0x0609)
// and their new form (switch ENABLENEWSEARCHTEAM: the list window
// KOrvanTeamSearchListDlg_NEW 0x061D, or KOrvanTeamSearchListExtendDlg_NEW
// 0x0624 in the English regions, both on KOrvanTeamSearchList_NEWVirClass;
// the requirement window KOrvanTeamSearchRequireDlg_NEW 0x061E).
//
// So far the least the team-search messages (66/x) need: each window keeps
// what the messages hand it (the list mode, the pages and requirement
// records as received, the button state, the player who asks to join) and
// counts its refreshes; the rows, buttons and requests come with the
// feature.
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"

#include "base/OrvansDialogKinds_Team.h"
#include "ui/KDialogBase.h"

class KOrvanTeamSearchListDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTeamSearchListDlg)
public:
    static constexpr uint16_t kKind = eDialog_TeamSearchListDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    // The page records received (66/4), as they came.
    void AddPageData(const uint8_t* page, size_t size) { m_vecPages.emplace_back(page, page + size); }
    void ClearData() { m_vecPages.clear(); }
    void RefreshUI() { ++m_nRefreshCount; }

    int32_t m_nListMode = 0;  // the active tab, 0 or 1
    int32_t m_nRefreshCount = 0;
    std::vector<std::vector<uint8_t>> m_vecPages;
};

class KOrvanTeamSearchRequireDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTeamSearchRequireDlg)
public:
    static constexpr uint16_t kKind = eDialog_TeamSearchRequireDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    void RefreshButtonState() { ++m_nRefreshCount; }
    // The requirement record received (66/2), as it came.
    void SetRequireData(const uint8_t* data, size_t size) { m_vecRequire.assign(data, data + size); }

    int32_t m_nButtonState = 0;  // enables one of the window's two buttons
    int32_t m_nRefreshCount = 0;
    std::vector<uint8_t> m_vecRequire;
};

// The new requirement window: the same least form under its own kind.
class KOrvanTeamSearchRequireDlg_NEW : public KOrvanTeamSearchRequireDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTeamSearchRequireDlg_NEW)
public:
    static constexpr uint16_t kKind = eDialog_TeamSearchRequireDlg_NEW;

    void class_PropertiesSetup() override;

    uint16_t GetDialogKind() override { return kKind; }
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
class KButtonBase;
class KCheckBox;
class KComboBox;
class KListCtrl;
class KLabel;
class KWindowBase;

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

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    // Selection changes of the kind (combo id 0) and area (1) combo boxes
    // refill the choices after them; the no-filter box disables the filter.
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
    // The player who asks to join (66/7); 0, 0 none.
    virtual void SetWantJoinPlayerUID(uint32_t low, uint32_t high) { m_qwWantJoinPlayer = uint64_t(high) << 32 | low; }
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

    int32_t m_nListMode = -1;  // the search state
    int32_t m_nRefreshCount = 0;
    int32_t m_nCancelCount = 0;
    int32_t m_bJoinRequestPending = 0;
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
