#pragma once
// KOrvanDomesticAffairsDlg (dialog 2073): the domestic-affairs window of one
// castle. Its two pages (the building page and the production page,
// KOrvanDomesticAffairsDlg_Build.h and _Produce.h) share a page manager; the
// server's page answers fill and show them (CDomesticAffairsManager). The
// switch buttons ask for page 1 of the other page; closing the window ends
// the NPC function 61.
//
// Children by position: 0 the first control, 1 help, 2 the building-page
// switch, 3 the production-page switch, 4 the building page, 5 the
// production page.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KBuildPage;
class KProducePage;

class KOrvanDomesticAffairsDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanDomesticAffairsDlg)
public:
    static constexpr uint16_t kKind = 2073;
    static constexpr int32_t kTitleText = 6763, kFirstCastleName = 21202, kHelpEntry = 1002;
    static constexpr int32_t kTitleX = 382, kTitleY = 73;  // the title's centre and top in the dialog
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void RenderCachedContent() override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    static KOrvanDomesticAffairsDlg* Find();

    // The castle names and every page's and row's texts.
    void LoadTexts();
    void SetShowBuildPageProp();
    void SetShowProducePageProp();
    void RefreshSwitchBtnState();
    void OnSwitchToBuildPage();
    void OnSwitchToProducePage();
    void OnOpenHelpDlg();
    // The title: UI text 6763 and the castle's name; empty for a castle
    // above 2.
    KBasicString TitleText() const;

    uint8_t m_byListSelector = 0;  // the castle shown (0-2)
    uint8_t m_byBuildPage = 0;     // the building page shown
    KWindowBase* m_pFirstChild = nullptr;
    KButtonBase* m_pHelpBtn = nullptr;
    KButtonBase* m_pBuildBtn = nullptr;
    KButtonBase* m_pProduceBtn = nullptr;
    KPropertyPageManager m_Pages;
    KBuildPage* m_pBuildPage = nullptr;
    KProducePage* m_pProducePage = nullptr;
    uint16_t m_wBuildSlot = KPropertyPageManager::kNoPage;
    uint16_t m_wProduceSlot = KPropertyPageManager::kNoPage;
    KBasicString m_astrCastleName[3];
};
