#pragma once
// KOrvanDomesticAffairsDlg (dialog 2073): the domestic-affairs window. What
// its building windows read of it so far: the list selector (0-2, which of
// the castle's building lists it shows) and its building page's number.
// Its lines, its pages and the server's building-page answer come with the
// domestic-affairs feature.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"

class KOrvanDomesticAffairsDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanDomesticAffairsDlg)
public:
    static constexpr uint16_t kKind = 2073;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    static KOrvanDomesticAffairsDlg* Find();

    uint8_t m_byListSelector = 0;
    uint8_t m_byBuildPage = 0;
};
