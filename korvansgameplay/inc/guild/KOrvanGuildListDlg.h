#pragma once
// KOrvanGuildListDlg: the guild list window (dialog kind 0x604). A player
// without a guild opens it from the guild NPC window's guild-list button:
// one page of the server's guild list (26/50) in a five-column list, paging
// and a join request for the chosen row.
//
// The window asks for pages only; the guild manager stores each answer's
// entries (with their guild ids), then fills the window and shows it. The
// page and the buttons change when an answer comes, never on the click.
// Closing goes back to the guild NPC window.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Guild.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KListCtrl;

class KOrvanGuildListDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildListDlg)
public:
    static constexpr uint16_t kKind = eDialog_GuildListDlg;
    static constexpr int32_t kRowHeight = 23;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;

    static KOrvanGuildListDlg* Find();
    // The page header of an answer: the label, and the paging buttons.
    void SetNowPage(int32_t page, int32_t pageCount);
    void ClearPageData();
    // One row: name, the byte value, the 16-bit value, the second and
    // third texts.
    void SetPageData(const KBasicString& name, const KBasicString& second, const KBasicString& third, uint8_t value,
                     uint16_t value16);
    // The list's row click: the row becomes the selected one.
    static void ListCtrl_ClickCallback(KListCtrl* control, int32_t row);
    void OnButtonAskForAdd();
    void OnBtnPrevPage();
    void OnBtnNextPage();

    KListCtrl* m_pListCtrl = nullptr;
    KWindowBase* m_pFirstChild = nullptr;
    KButtonBase* m_pJoinBtn = nullptr;
    KWindowBase* m_pFourthChild = nullptr;
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    KWindowBase* m_pPageLabel = nullptr;
    int32_t m_nPage = -1;
    int32_t m_nPageCount = 0;
    int32_t m_nSelectRow = -1;
    KBasicString m_strPage;  // the label's text last set
};
