#pragma once
// KOrvanBranchInstanceDlg: the choice among the parallel copies (branches)
// of an instance map (dialog kind 0x010C). The player's branch-warp handler
// keeps the server's offer (34/45) in the warp record manager, calls
// UpdateData and shows this window as the lock dialog. Each row shows a
// branch number and its state in the state's colour; the best branch
// (state 2, else 1, else 0) is preselected. Warp sends the chosen branch
// (choice 1, KPlayerBase::C2SBranchWarp); cancel sends choice 2 with zero
// values.
//
// Children by position: 0 the title list, 1 the branch list, 2 close, 3
// warp, 4 the caption label, 5 the map-name label.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Team.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KLabel;
class KListCtrl;

class KOrvanBranchInstanceDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBranchInstanceDlg)
public:
    static constexpr uint16_t kKind = eDialog_BranchInstanceDlg;
    static constexpr int32_t kRowHeight = 26;

    static KOrvanBranchInstanceDlg* Find();
    // The colour of a branch state (0-2), or null for another state.
    static const KColor* StateColor(uint8_t state);
    // The index of the best branch (first of state 2, else 1, else 0), or
    // -1 when none has one of these states.
    static int32_t BestBranch(const uint8_t* states, int32_t count);

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;

    void UpdateTitle();
    void UpdateData();
    void ChooseBranchRecord(int32_t row);
    // The branch list's row click: the list selects the row, then the
    // window (found by its kind) takes it as the chosen branch.
    static void ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row);
    void OnButtonWarp();
    // Hides the window, releasing the layout's lock when it holds it.
    void CloseWindow();

    int32_t m_nSelectBranch = -1;
    KListCtrl* m_pTitleList = nullptr;
    KListCtrl* m_pBranchList = nullptr;
    KButtonBase* m_pCloseButton = nullptr;
    KButtonBase* m_pWarpButton = nullptr;
    KLabel* m_pCaption = nullptr;
    KLabel* m_pMapName = nullptr;
};
