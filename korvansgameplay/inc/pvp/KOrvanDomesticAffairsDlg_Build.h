#pragma once
// The building half of the domestic-affairs window (2073): the progress
// bar of a row, a building row and the building page.
//
// KProgressBar: a horizontal fill (its count of a maximum over a width in
// pixels); without children of its own it makes its background and fill.
// KSubBuildingLine: one building with its title, state text, progress bar,
// level-up timer bar, two material pictures and one action button: while
// contributions are under way it opens the contribution window (2075);
// once all are in and the timer runs it offers a speed-up item (item
// function 82); a click on the picture opens the building information
// window (2074).
// KBuildPage: five rows, page-up and page-down, the page label.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "pvp/DomesticAffairsManager.h"
#include "pvp/DomesticAffairsMessages.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KProgressBar.h"
#include "ui/KPropertyPage.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KItemPicture;
class KTimeBar;

namespace domestic_text {
// A number in decimal, no separators.
KBasicString Decimal(int32_t value);
// A UI text and a game text by id (empty without their tables).
KBasicString UIText(int32_t id);
KBasicString GameText(int32_t id);
// The remaining-time text: the prefix, then days and hours, or hours and
// minutes, or minutes (only above 0) and seconds of the seconds taken up
// to the next whole second.
KBasicString TimeText(const KBasicString& prefix, float remaining, const KBasicString (&units)[4]);
// The day, hour, minute and second unit texts.
void LoadUnits(KBasicString (&units)[4]);
// The page label: prefix, page, "/", page count (0 written as 1).
KBasicString PageLabel(const KBasicString& prefix, int32_t page, int32_t pageCount);
// The page buttons' states for a page of a count (0 normal, 2 disabled):
// with two pages or more, page 1 enables only page-down, a page strictly
// between enables both, any other only page-up.
void PageButtonStates(int32_t page, int32_t pageCount, int32_t& up, int32_t& down);
// The first item of an item function's list that the main player carries
// and the item table knows (0 none), its carried count, and the list's
// first item (0 without a list).
uint32_t FirstCarriedItem(int32_t function, int32_t& carried, uint32_t& first);
int32_t CarriedCount(uint32_t itemId);
}  // namespace domestic_text

class KSubBuildingLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubBuildingLine)
public:
    static constexpr int32_t kSpeedUpFunction = 82;
    static constexpr int32_t kTitleLevelText = 2391, kPercentText = 6764, kTimePrefixText = 6765;
    static constexpr int32_t kContributeCaption = 102, kSpeedUpCaption = 196;
    static constexpr int32_t kSpeedUpQuestion = 18952, kContributePrompt = 3063;

    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Loads the texts of fixed wording (UI and game texts).
    void LoadTexts();
    void SetBuildingData(const SDomesticBuildingData* record);
    // The row number the layout's "SubID" gives.
    void SetSubID(int32_t id) { m_nSubID = id; }
    int32_t GetSubID() const { return m_nSubID; }
    int SetItem(int32_t n, uint32_t itemId);
    void SetProgressCount(float count);
    void SetTimeCount(float seconds);
    void RefreshUI();
    void ClearData();
    void ClearItemData();
    void HideBar();
    void OnClickButton();
    static void OnConfirm(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    int32_t m_nSubID = 0;
    KWindowBase* m_pBuildingPic = nullptr;
    KProgressBar* m_pProgress = nullptr;
    KTimeBar* m_pTimeBar = nullptr;
    KItemPicture* m_apMaterial[2] = {};
    KButtonBase* m_pButton = nullptr;
    KWindowBase* m_pFrame = nullptr;
    KOrvanTipReferenceData m_TipData;
    const SDomesticBuildingData* m_pRecord = nullptr;
    int32_t m_nPercent = 0;
    KBasicString m_strTitle;
    KBasicString m_strState;
    int32_t m_bTiming = 0;
    int32_t m_nUpgrading = 0;
    KBasicString m_strPercentFormat, m_strTimePrefix, m_astrUnits[4], m_strContribute, m_strSpeedUp;
    bool m_bTimerMissingLogged = false;
};

class KBuildPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KBuildPage)
public:
    static constexpr int32_t kRows = 5, kPagePrefixText = 6135;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // Loads the texts of fixed wording (UI and game texts).
    void LoadTexts();
    void UpdateBuildingData(const SDomesticPageHead& head, const std::vector<SDomesticBuildRow>& rows);
    void UpdateAllBtnState();
    void OnPageUp();
    void OnPageDown();

    KSubBuildingLine* m_apRow[kRows] = {};
    KButtonBase* m_pPageUp = nullptr;
    KButtonBase* m_pPageDown = nullptr;
    int32_t m_nPage = 0;
    int32_t m_nPageCount = 0;
    KBasicString m_strPageLabel;
    KBasicString m_strPagePrefix;
};
