#pragma once
// KOrvanDomesticAffairsBuildingInfoDlg (dialog 2074): the level table of one
// domestic-affairs building, five levels a page: each open level's number,
// its state against the building's current level and progress (UI string
// 6770, or 6771 with a number), the guild rank and the item the level
// names (or the "NALLIANCE.ALS028" picture when it names none) and its
// description. The opener (a building line of the domestic-affairs window)
// gives it the building's level list and then its current level and
// progress; the window sends nothing.
//
// Children: 0 first (told when the window is cancelled), 1 the level list,
// 2 previous page, 3 next page, 4 kept.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "pvp/DomesticAffairsManager.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KListCtrl;

class KOrvanDomesticAffairsBuildingInfoDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanDomesticAffairsBuildingInfoDlg)
public:
    static constexpr uint16_t kKind = 2074;
    static constexpr int32_t kRowsPerPage = 5;
    static constexpr int32_t kPagePrefixText = 6135, kDoneText = 6770, kProgressText = 6771;
    static constexpr int32_t kPageTextX = 43, kPageTextY = 275;  // in the cached picture

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void RenderCachedContent() override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnShowWindow(int32_t shown) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    void SetBuildingInfo(const DomesticBuildingLevels* levels);
    void SetBuildingLevel(uint16_t level, int32_t progress);
    void UpdateBuildingList();
    void UpdateAllBtnState();
    void OnPageUp();
    void OnPageDown();
    // The state text of a level record against the current level.
    KBasicString StateText(const SDomesticBuildingLevel& record) const;

    KWindowBase* m_pFirstChild = nullptr;
    KListCtrl* m_pLevelList = nullptr;
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    KWindowBase* m_pKeptChild = nullptr;
    KOrvanTipReferenceData m_TipData;
    int32_t m_nPage = 0;
    int32_t m_nPageCount = 0;
    KBasicString m_strPageText;
    KBasicString m_strPagePrefix;
    const DomesticBuildingLevels* m_pLevels = nullptr;  // the manager's
    uint16_t m_wCurrentLevel = 0;
    int32_t m_nProgress = 0;
};
