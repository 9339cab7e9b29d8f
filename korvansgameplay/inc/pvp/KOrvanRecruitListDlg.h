#pragma once
// KOrvanRecruitListDlg (dialog 1560): the country war's recruit list. Its
// two pages show one page (at most 12 rows) of the players who applied for
// a side: the recruit page (KRecruitPage), where a guild leader chooses or
// releases applicants with each row's button, and the participation page
// (KParticipationPage), which lists the players taking part. Both pages
// read the one list record the window holds (the last 76/6 or 76/7); the
// requests name the war of the castle-attack window (2072), and nothing
// is asked while either window is missing.
//
// Children by position: 0 kept, 1 the recruit tab, 2 the participation
// tab, 3 the recruit page, 4 the participation page, 5 the close button,
// 6 the filter combo box (filters 0-3).
// KRecruitPage: 0 the list, 1 page up, 2 page down, 3 its background.
// KParticipationPage: 0 the list, 1 page up, 2 page down.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Pvp.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KComboBox;
class KListCtrl;
struct SCountryWarPlayerEntry;
struct SCountryWarRecruitHead;
struct SCountryWarParticipationHead;

// The list the window holds: the last page of either list.
struct SCountryWarListRecord {
    static constexpr int32_t kRows = 12;
    struct SRow {
        uint64_t qwPlayerUID = 0;
        uint64_t qwGuildUID = 0;
        KBasicString strName;
        KBasicString strGuild;
        KBasicString strCareer;  // the career's name text
        uint16_t wCareer = 0;
        uint8_t byLevel = 0;
        uint8_t byChosen = 0;  // chosen (recruit list) or joined (participation list)
        uint8_t byHighlighted = 0;
        uint8_t byGuildRank = 0;
    };
    uint64_t qwGuildUID = 0;
    uint32_t dwNumber = 0;  // shown on the recruit page; 0 for a participation list
    uint8_t byPage = 0;     // from 1
    uint8_t byPageCount = 0;
    uint8_t byRowCount = 0;  // at most 12
    uint16_t wMaximum = 0;
    uint16_t wChosen = 0;
    std::array<SRow, kRows> aRows{};
};

class KRecruitPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KRecruitPage)
public:
    // Row buttons carry 11 + the row index as their command value.
    static constexpr int32_t kFirstRowCommand = 11;
    static constexpr int32_t kRowHeight = 28;
    static constexpr int32_t kNotChosenCaption = 192, kChosenCaption = 4;
    static constexpr uint32_t kRefusal = 84082;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    void RefreshUI();
    void ClearRecruitData();
    void UpdateRecruitList();
    void UpdateAllBtnState();
    void OnPageUp();
    void OnPageDown();
    // Chooses or releases the row of the command value (11 + row).
    void OnRecruit(int32_t id);

    KListCtrl* m_pList = nullptr;
    KButtonBase* m_pPageUpBtn = nullptr;
    KButtonBase* m_pPageDownBtn = nullptr;
    KWindowBase* m_pBackground = nullptr;
    std::array<KButtonBase*, SCountryWarListRecord::kRows> m_apRowBtn{};
    int32_t m_bViewed = 0;  // a recruit list came since the window was last hidden
    SCountryWarListRecord* m_pRecord = nullptr;  // the window's (not owned)
};

class KParticipationPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KParticipationPage)
public:
    static constexpr uint32_t kJoined = 84039, kNotJoined = 84040;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    int OnShowWindow(int32_t shown) override;

    void RefreshUI();
    void ClearParticipationData();
    void UpdateParticipationList();
    void UpdateAllBtnState();
    void OnPageUp();
    void OnPageDown();

    KListCtrl* m_pList = nullptr;
    KButtonBase* m_pPageUpBtn = nullptr;
    KButtonBase* m_pPageDownBtn = nullptr;
    SCountryWarListRecord* m_pRecord = nullptr;  // the window's (not owned)
};

class KOrvanRecruitListDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanRecruitListDlg)
public:
    static constexpr uint16_t kKind = eDialog_RecruitListDlg;
    static constexpr uint32_t kFirstFilterText = 84041;  // 84041-84044: filters 0-3

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;
    static KOrvanRecruitListDlg* Find();

    void UpdateCombo();
    void OnSwitchToRecruitPage();
    void OnSwitchToParticipationPage();
    void SwitchToRecruitPage();
    void SwitchToParticipationPage();
    void RefreshSwitchBtnState();
    // 1 hides both tab buttons, 0 shows them.
    void HideAllSwitchPageTabBtn(int32_t hide);
    // Copies a list page into the record (rows as read, at most 12).
    void UpdateCountryWarPageInfo(const SCountryWarRecruitHead& head, const SCountryWarPlayerEntry* rows, int32_t count);
    void UpdateCountryWarPageInfo(const SCountryWarParticipationHead& head, const SCountryWarPlayerEntry* rows,
                                  int32_t count);
    // The combo box's filter (0 without one).
    uint8_t Filter() const;
    bool RecruitPageShown() const;
    bool ParticipationPageShown() const;

    // The war the castle-attack window holds; false (nothing to ask) while
    // either window is missing.
    static bool RequestWar(uint8_t& serialId);

    SCountryWarListRecord m_Record;
    KPropertyPageManager m_Pages;
    KWindowBase* m_pFirstChild = nullptr;
    KButtonBase* m_pRecruitTab = nullptr;
    KButtonBase* m_pParticipationTab = nullptr;
    KRecruitPage* m_pRecruitPage = nullptr;
    KParticipationPage* m_pParticipationPage = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    KComboBox* m_pCombo = nullptr;
    uint16_t m_wRecruitSlot = KPropertyPageManager::kNoPage;
    uint16_t m_wParticipationSlot = KPropertyPageManager::kNoPage;
};
