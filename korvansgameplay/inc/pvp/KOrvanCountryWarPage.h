#pragma once
// KOrvanCountryWarPage: the activity board's country-war page. It lists the
// wars of the country-war schedule (76/3, kept by CCountryWarManager), five
// to a page: name, title, state text, castle level picture and the link
// button that asks for the castle-attack window (76/4) of the selected war.
//
// Children in layout order: 0 the list, 1 the previous-page button, 2 the
// next-page button, 3 the page label, 4 not used, 5 to 10 the description
// labels (period 1 to 4, name 1, name 2). A shorter layout leaves the later
// ones unbound.
//
// The page answers the board's dialog kind; CCountryWarManager hands it
// each schedule page it receives (UpdatePageData) when a board holds the
// page, and the page asks for pages through the manager (numbers from 1).
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "pvp/CountryWarManager.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KListCtrl;

// One schedule line as the page keeps it.
struct SCountryWarLine {
    int32_t SerialID = 0;
    KBasicString Name;       // the war's name from the war list; empty when unknown
    KBasicString Title;      // text 84030
    KBasicString StateText;  // texts 84031 to 84035 by state; empty for another state
    int32_t Level = 0;       // 1 to 5
    KBasicString Period1, Period2, Period3, Period4;
    KBasicString Name1, Name2;
    uint32_t GuildUID[2] = {};  // low word first

    uint64_t GuildUid() const { return (uint64_t(GuildUID[1]) << 32) | GuildUID[0]; }
};

class KOrvanCountryWarPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCountryWarPage)
public:
    static constexpr uint16_t kBoardKind = CCountryWarManager::kActivityBoardDlg;
    static constexpr int32_t kLinesPerPage = 5;
    static constexpr int32_t kRowHeight = 33;
    static constexpr int32_t kLinkWidth = 85;
    static constexpr int32_t kLinkHeight = 26;
    static constexpr int32_t kLabelCount = 6;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    // The board's dialog kind, which the page answers too.
    virtual uint16_t GetDialogKind() { return kBoardKind; }

    // The page of the board shown, or null.
    static KOrvanCountryWarPage* FindOnBoard();

    void ClearData();
    void ClearCountryWarData();
    // Stores the numbers (current from 0) and writes the label and the
    // paging buttons' states.
    void SetNowPage(int32_t current, int32_t count);
    // Rebuilds the page from a received schedule page.
    void UpdatePageData(const CCountryWarManager::SActivityBoardPage& page);
    // Appends a line built from the entry's parts.
    void SetCountryWarInfo(int32_t serialId, const KBasicString& name, const KBasicString& title, int32_t state,
                           int32_t level, const KBasicString& period1, const KBasicString& period2,
                           const KBasicString& period3, const KBasicString& period4, const KBasicString& name1,
                           const KBasicString& name2, uint32_t uidLow, uint32_t uidHigh);
    // The line index the selected row's link button keeps, or -1.
    int32_t GetSelectedCountryWarID();
    // The selected row's line, or null.
    SCountryWarLine* GetSelectCountryWarInfo();
    void SetSelectedIndex(int32_t row);
    void SetButtonState(KListCtrl* list, int32_t row);
    void SetCountryWarDescript(const SCountryWarLine& line);
    static void ListCtrl_ClickCallback(KListCtrl* list, int32_t row);
    void OnBtnPrevPage();
    void OnBtnNextPage();
    void OnLink();

    // The text of a period: "%d/%02d/%02d  %02d:%02d" of the start and the
    // end, joined with "~" in English regions and "～" elsewhere.
    static KBasicString FormatPeriod(const SCountryWarTime& start, const SCountryWarTime& end, bool english);
    // The level picture's name and width (levels 1 to 5), or null.
    static const char16_t* LevelPicture(int32_t level, int32_t* width);
    // The state's text id (0 to 4), or 0.
    static uint32_t StateTextID(int32_t state);

    // ---- what the tests and the window dump read ----
    int32_t GetCurrentPage() const { return m_nCurrentPage; }
    int32_t GetPageCount() const { return m_nPageCount; }
    int32_t GetLineCount() const { return int32_t(m_vecLines.size()); }
    const SCountryWarLine* GetLine(int32_t i) const {
        return i >= 0 && i < GetLineCount() ? m_vecLines[size_t(i)].get() : nullptr;
    }
    KListCtrl* GetList() const { return m_pList; }
    KButtonBase* GetPrevButton() const { return m_pPrevBtn; }
    KButtonBase* GetNextButton() const { return m_pNextBtn; }
    KWindowBase* GetPageLabel() const { return m_pPageLabel; }
    KWindowBase* GetLabel(int32_t i) const { return i >= 0 && i < kLabelCount ? m_apLabel[i] : nullptr; }
    const std::vector<KButtonBase*>& GetLinkButtons() const { return m_vecLinkButtons; }
    int32_t GetColumnCount() const { return m_nColumnCount; }

private:
    void ResetLabels();

    std::vector<KButtonBase*> m_vecLinkButtons;  // in line order; the list owns them
    KListCtrl* m_pList = nullptr;
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    KWindowBase* m_pPageLabel = nullptr;
    KWindowBase* m_apLabel[kLabelCount] = {};
    int32_t m_nCurrentPage = 0;
    int32_t m_nPageCount = 1;
    std::vector<std::unique_ptr<SCountryWarLine>> m_vecLines;
    int32_t m_nColumnCount = 0;
};
