#pragma once
// The deity-key state window: the deity-key page and the DNA board page,
// two tabs that switch between them and a close button. Two forms that
// behave the same: KOrvanDeityKeyStateDlg (263) and, in English-language
// regions, KOrvanDeityKeyStateExtendDlg (287). Every caller finds the
// window through Find(), which picks the region's id; nothing addresses
// the forms in another way.
//
// Children, by position: 0 the deity-key page, 1 the DNA board page, 2 the
// close button, 3 the key tab, 4 the DNA tab; a shorter layout leaves the
// rest unbound (fewer than four: no page is registered). The window opens
// on the deity-key page; the DNA tab is disabled without ENABLEDNAKEY.
// Sends nothing itself: the pages do.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Deity.h"
#include "deity/KDeityKeyDNAViewPage.h"
#include "ui/KDialogBase.h"
#include "ui/KPropertyPage.h"

class KButtonBase;

// The deity-key page (the held keys, set-up); its contents come with it.
class KDeityKeyPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KDeityKeyPage)
public:
    void class_PropertiesSetup() override;
};


class KOrvanDeityKeyStateVirClass : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanDeityKeyStateVirClass)
public:
    static constexpr uint32_t kTitleString = 18807;

    void class_PropertiesSetup() override;
    // The region's form: 287 in English-language regions, else 263.
    static uint16_t RegionKind();
    static KOrvanDeityKeyStateVirClass* Find();

    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void OnMoved(int32_t dx, int32_t dy) override;
    void OnGameUIEvent(int32_t event) override;
    void OnCancel() override;

    KDeityKeyPage* GetDeityKeyPage() const { return m_pDeityKeyPage; }
    KDeityKeyDNAViewPage* GetDNAViewPage() const { return m_pDNAViewPage; }
    void SetShowDNAPage(int32_t show) { m_bShowDNAPage = show; }
    int32_t GetShowDNAPage() const { return m_bShowDNAPage; }
    // The show sound becomes "MSYS.005".
    void SetPageShowSound();
    // The current page's tab pressed, the other normal (the DNA tab disabled
    // without ENABLEDNAKEY). No current page is a layout fault: a log line.
    void RefreshSwitchBtnState();
    void OnSwitchPage1();
    void OnSwitchPage2();

    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pKeyTabBtn = nullptr;
    KButtonBase* m_pDNATabBtn = nullptr;
    KPropertyPageManager m_PageManager;
    KDeityKeyPage* m_pDeityKeyPage = nullptr;
    KDeityKeyDNAViewPage* m_pDNAViewPage = nullptr;
    int32_t m_bShowDNAPage = 0;
};

class KOrvanDeityKeyStateDlg : public KOrvanDeityKeyStateVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanDeityKeyStateDlg)
public:
    static constexpr uint16_t kKind = eDialog_DeityKeyStateDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanDeityKeyStateExtendDlg : public KOrvanDeityKeyStateVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanDeityKeyStateExtendDlg)
public:
    static constexpr uint16_t kKind = eDialog_DeityKeyStateExtendDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};
