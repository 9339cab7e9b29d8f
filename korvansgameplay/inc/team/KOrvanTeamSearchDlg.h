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

// The base of the new list windows.
class KOrvanTeamSearchList_NEWVirClass : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTeamSearchList_NEWVirClass)
public:
    void class_PropertiesSetup() override;

    virtual void AddPageData(const uint8_t* page, size_t size) { m_vecPages.emplace_back(page, page + size); }
    virtual void ClearData() { m_vecPages.clear(); }
    virtual void SetSearchState(int32_t mode) { m_nListMode = mode; }
    virtual void RefreshUI(int32_t) { ++m_nRefreshCount; }
    // The player who asks to join (66/7); 0, 0 none.
    virtual void SetWantJoinPlayerUID(uint32_t low, uint32_t high) { m_qwWantJoinPlayer = uint64_t(high) << 32 | low; }
    virtual uint64_t GetWantJoinPlayerUID() const { return m_qwWantJoinPlayer; }
    // Set while the window's own join request waits for the server.
    virtual void SetJoinWaiting(int32_t on) { m_bJoinRequestPending = on ? 1 : 0; }
    virtual int32_t IsJoinWaiting() const { return m_bJoinRequestPending; }
    void OnCancel() override { ++m_nCancelCount; }

    // The answer box of a join request: Yes (8) or No (16) forgets the
    // asker and answers 66/8 with 1 or 0. In a map of instance type 1, 7, 8
    // or 12 it shows 4707, forgets the asker and answers nothing.
    static void OnConfirmWantJoinPlayer(void* owner, int32_t answer, uint16_t tag, void* data, int32_t dataSize);
    static bool IsNoJoinInstance(int32_t instanceType);
    // 66/8 (route 2, 16 bytes): the asker's id, the answer (0 refuse, 1
    // accept, 2 busy).
    static int SendJoinAnswer(uint64_t asker, uint8_t answer);

    int32_t m_nListMode = -1;
    int32_t m_nRefreshCount = 0;
    int32_t m_nCancelCount = 0;
    int32_t m_bJoinRequestPending = 0;
    uint64_t m_qwWantJoinPlayer = 0;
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
