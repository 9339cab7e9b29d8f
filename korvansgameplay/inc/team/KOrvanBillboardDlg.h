#pragma once
// KOrvanBillboardDlg: the ranking billboard (dialog kind 0x080A) an NPC
// opens. Eight types: 0 the PvP prestige ranking (its pages from the PvP
// manager, 61/2), 1-7 the rankings of the ranking manager (74/1, 74/2).
// Types 0, 2, 3 and 4 pick their list with tab buttons, types 1, 5, 6 and
// 7 with a combo of ranking kinds. Fifteen rows a page; after each request
// the paging buttons stay disabled for 0.5 s (counted by TickWindow's
// elapsed time, so tests drive it with their own clock).
//
// Children by position: 0-4 tabs, 5 the kind combo, 6 a back window of the
// no-entries texts, 7 and 8 those texts, 9 page up, 10 page down, 11 the
// row list, 12 the page label (static text 0), 13 unused, 14-17 the column
// headings.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Team.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class CMessageReader;
class KButtonBase;
class KComboBox;
class KLabel;
class KListCtrl;
class KWindowBase;

class KOrvanBillboardDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBillboardDlg)
public:
    static constexpr uint16_t kKind = eDialog_BillboardDlg;
    static constexpr int32_t kTabs = 5;
    static constexpr int32_t kRowsPerPage = 15;
    static constexpr int32_t kLastPage = 14;
    static constexpr int32_t kRankEntryBytes = 44;
    static constexpr int32_t kRankNameUnits = 18;
    static constexpr int32_t kRowHeight = 22;
    static constexpr float kCoolDown = 0.5f;

    static KOrvanBillboardDlg* Find();

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    // 0, or -1 for a type above 7 (the window then stays cleared).
    int SetBillBoardType(uint8_t type);
    void UpdatePageData(int32_t page);
    void UpdatePVPPageData(int32_t page);
    // A 74/2 page (the payload after the header).
    void UpdatePVPPageData(CMessageReader& payload);
    void SetGMMode(int32_t tab);
    void C2CSBillboardData(int32_t type, int32_t page, int32_t selector);
    void C2CSPVPBillboardData(int32_t page, int32_t listA);
    void C2CSOtherBillboardData(int32_t page, int32_t kind);
    void UpdatePage();
    void OnPageUp();
    void OnPageDown();

    int32_t m_nTab = 0;
    int32_t m_nPageCount = 1;
    int32_t m_nPage = 0;
    float m_fCoolDown = 0.0f;
    int32_t m_nType = 0;
    int32_t m_nRankKind = 0;
    std::vector<int32_t> m_vecKinds;

    KButtonBase* m_apTab[kTabs] = {};
    KComboBox* m_pKindCombo = nullptr;
    KWindowBase* m_pEmptyBack = nullptr;
    KLabel* m_pEmptyText1 = nullptr;
    KLabel* m_pEmptyText2 = nullptr;
    KButtonBase* m_pPageUp = nullptr;
    KButtonBase* m_pPageDown = nullptr;
    KListCtrl* m_pList = nullptr;
    KWindowBase* m_pPageLabel = nullptr;
    KLabel* m_apHeading[4] = {};

private:
    void SetPagingButtons();
    void ShowEmptyTexts(bool shown);
    void AddRow(int32_t number, const KBasicString& name, int32_t third, int32_t fourth);
};
