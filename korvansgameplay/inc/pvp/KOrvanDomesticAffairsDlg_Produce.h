#pragma once
// The production half of the domestic-affairs window (2073): the
// production rows, the running-production panel and the production page.
//
// KSubProduceBuildingLine: a producing building; its recipe list names one
// recipe per level reached (with the rank that may start it), shows the
// two materials with how many the player carries, the product and the
// time in hours, and starts the production (77/6).
// KProducingPage: the panel over the page while a production runs or
// waits: the time left, a time-reduction item (item function 83, 77/7)
// and, once done, the collection (77/8).
// KProducePage: five rows, page-up and page-down, the panel, the label.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "pvp/DomesticAffairsManager.h"
#include "pvp/DomesticAffairsMessages.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KComboBox;
class KItemPicture;
class KTimeBar;
class KProducePage;

class KSubProduceBuildingLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubProduceBuildingLine)
public:
    static constexpr int32_t kTimeFormatText = 6781, kLevelLabelText = 6402;

    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Loads the texts of fixed wording (UI and game texts).
    void LoadTexts();
    void SetBuildingData(const DomesticBuildingLevels* levels, int32_t level);
    void RefreshUI();
    void UpdateCombo();
    void UpdateItem();
    void UpdateButtonState();
    void ClearData();
    void ClearItemData();
    void ClearItemCount();
    void OnProduce();
    // The record of the chosen recipe (level: selected entry + 1), or null.
    const SDomesticBuildingData* ChosenRecord() const;
    // Production hours: the seconds taken up to a whole hour.
    static int32_t ProduceHours(float seconds);
    KProducePage* Page() const;

    int32_t m_nSubID = 0;
    KComboBox* m_pRecipes = nullptr;
    KItemPicture* m_apMaterial[2] = {};
    KItemPicture* m_pProduct = nullptr;
    KButtonBase* m_pProduce = nullptr;
    KWindowBase* m_pFrame = nullptr;
    KOrvanTipReferenceData m_TipData;
    const DomesticBuildingLevels* m_pLevels = nullptr;
    int32_t m_nLevel = 0;
    KBasicString m_strTitle;
    KBasicString m_strTime;
    KBasicString m_strTimeFormat;
    KBasicString m_strLevelLabel;
    // What the player carries of each material, whole (the pictures' own
    // counts stop at the need).
    int32_t m_anCarried[2] = {};
};

class KProducingPage : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KProducingPage)
public:
    static constexpr int32_t kReduceFunction = 83, kReduceItemKind = 77;
    static constexpr int32_t kRunningText = 6782, kFinishedText = 6783, kTimePrefixText = 6437;
    static constexpr int32_t kSpeedUpCaption = 203, kCollectCaption = 21, kLevelLabelText = 6402;
    static constexpr int32_t kReduceQuestion = 18952;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int OnKey(uint8_t key) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Loads the texts of fixed wording (UI and game texts).
    void LoadTexts();
    void SetProducingData(const SDomesticBuildingData* record, float remaining);
    void RefreshUI();
    void ClearAllData();
    void OnClickButton();
    static void OnConfirm(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    KTimeBar* m_pTimeBar = nullptr;
    KItemPicture* m_pItem = nullptr;
    KButtonBase* m_pButton = nullptr;
    KWindowBase* m_pFourth = nullptr;
    KOrvanTipReferenceData m_TipData;
    const SDomesticBuildingData* m_pRecord = nullptr;
    int32_t m_bRunning = 0;
    KBasicString m_astrText[2];
    KBasicString m_strRunning, m_strFinished, m_strTimePrefix, m_strSpeedUp, m_strCollect, m_strLevelLabel;
    KBasicString m_astrUnits[4];
    bool m_bTimerMissingLogged = false;
};

class KProducePage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KProducePage)
public:
    static constexpr int32_t kRows = 5, kPagePrefixText = 6135;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    int OnShowWindow(int32_t shown) override;

    // Loads the texts of fixed wording (UI and game texts).
    void LoadTexts();
    // Fills rows 0 to k - 1 with the k rows that can produce and hides
    // rows k to 4, so no row keeps a building of an earlier page.
    void UpdateBuildingData(const SDomesticPageHead& head, const std::vector<SDomesticBuildingKey>& rows);
    void UpdateAllBtnState();
    void OnPageUp();
    void OnPageDown();
    void ShowProducingPage(const SDomesticBuildingData* record, float remaining);
    void HideProducingPage();
    void RefreshProduceBuildingLine();
    bool PanelShown() const;

    KSubProduceBuildingLine* m_apRow[kRows] = {};
    KButtonBase* m_pPageUp = nullptr;
    KButtonBase* m_pPageDown = nullptr;
    KProducingPage* m_pPanel = nullptr;
    int32_t m_nPage = 0;
    int32_t m_nPageCount = 0;
    KBasicString m_strPageLabel;
    KBasicString m_strPagePrefix;
};
