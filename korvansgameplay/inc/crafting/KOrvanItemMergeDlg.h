#pragma once
// The item merge windows: the old one (dialog kind 769) and the two new
// ones (815, and 819 in English regions) over their common base.
//
// The least form: each counts the refreshes it is asked for, until the
// merge windows' feature fills them. KOrvanItemMergeDlg::RefreshOpen
// refreshes the one the feature switches choose, when the layout has it and
// it is shown.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Crafting.h"
#include "ui/KDialogBase.h"

// The old merge window (769).
class KOrvanItemMergeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemMergeDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemMergeDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Refreshes the whole window.
    void RefreshUI() { ++m_nRefreshCount; }

    // After an equipment's merge value changed: with the new merge system
    // (ENABLENEWMERGESYSTEM) window 819 in English regions and 815
    // elsewhere, without it window 769; nothing when that window is absent
    // or hidden.
    static void RefreshOpen();

    int32_t m_nRefreshCount = 0;
};

// The base of the two new merge windows.
class KOrvanItemMergeVirClass : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemMergeVirClass)
public:
    void class_PropertiesSetup() override;
    virtual void RefreshUI() { ++m_nRefreshCount; }

    int32_t m_nRefreshCount = 0;
};

class KOrvanItemMergeDlgNew : public KOrvanItemMergeVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanItemMergeDlgNew)
public:
    static constexpr uint16_t kKind = eDialog_ItemMergeDlgNew;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanItemMergeExtendDlgNew : public KOrvanItemMergeVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanItemMergeExtendDlgNew)
public:
    static constexpr uint16_t kKind = eDialog_ItemMergeExtendDlgNew;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};
