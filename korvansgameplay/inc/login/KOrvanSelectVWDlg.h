#pragma once
// The world and branch selection dialog (kind 9): the worlds of the login
// server with their state pictures and tips, and the branches (server lines)
// of the chosen world. The world row last chosen is kept in the user option
// file ("GAMELOGIN" / "DEFAULTVIEWWORLD"); the default branch is the first of
// the lowest status below 2. OK hands world and branch to
// CLoginManager::SelectVWorldProcess.
//
// Layout children: 0 back button, 1 OK button, (region 4: one skipped), then
// the world list and the branch list.
//
// Branch statuses: 0-4 and 6 are listed (4 cannot be entered), 5 ends the
// list; any other status is listed as 4 with an ERROR line.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "base/OrvansDialogKinds_Login.h"
#include "ui/KDialogBase.h"

struct SVWorldInfo;
class KButtonBase;
class KListCtrl;
class KListItem;

class KOrvanSelectVWDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSelectVWDlg)
public:
    static constexpr uint16_t kKind = eDialog_SelectVWDlg;
    static constexpr uint8_t kNone = 255;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    void OnOK() override;

    // Rebuilds the world list (the login manager's list, borrowed).
    void SetVWData(const KVector<SVWorldInfo*>* worlds);
    // Rebuilds the branch list for a world row.
    void SetBranchData(int32_t worldRow);
    // The PK type of the branch chosen at OK, -1 without one.
    int32_t GetBranchType();
    // The login manager's index of a world row, -1 outside the rows.
    int32_t GetWorldRealIndex(int32_t worldRow);
    void RefreshButtonState(int32_t branchRow);
    void PushOK();
    void OnPrev();
    // The status a branch row shows: 0-6 as given, others as 4 (logged).
    static uint8_t ListedBranchStatus(uint8_t status);
    // The picture and tip text id of a listed branch status.
    static const char16_t* BranchStatusPicture(uint8_t status);
    static int32_t BranchStatusTip(uint8_t status);

    static void ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row);
    static void ListCtrl_BranchItemClickCallback(KListCtrl* list, int32_t row);
    static int ListCtrl_BranchItemDBClickCallback(KListCtrl* list, int32_t row);
    // A branch row's own double click: OK on the world dialog.
    static int ListItem_BranchDBClickCallback(KListItem* row);

    KButtonBase* m_pOKButton = nullptr;
    KButtonBase* m_pPrevButton = nullptr;
    KListCtrl* m_pWorldList = nullptr;
    KListCtrl* m_pBranchList = nullptr;
    uint8_t m_byWorldIndex_View = kNone;
    uint8_t m_byWorldIndex_Real = kNone;
    uint8_t m_byBranchIndex = kNone;
    KVector<uint8_t> m_vecBranchStatus;
    KVector<uint8_t> m_vecBranchType;
    // One entry per world row: sort key, index in the login manager's list.
    struct SWorldIndex {
        uint8_t byKey = 0;
        uint8_t byIndex = 0;
    };
    KVector<SWorldIndex> m_vecWorldIndex;
    const KVector<SVWorldInfo*>* m_pWorlds = nullptr;

private:
    void SetOKState(int32_t state);
    int32_t OKDisplayState() const;
};
