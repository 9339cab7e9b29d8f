#pragma once
// KOrvanTutorialBackpackMainDlg: the backpack of the tutorial layout.
// least form; its owner fills it: only what the tutorial shop calls.
#include <cstdint>

#include "items/KOrvanBackpackMainDlg.h"

class KOrvanTutorialBackpackMainDlg : public KOrvanBackpackMainDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackMainDlg)
public:
    void class_PropertiesSetup() override {}
    // Sells the item of a backpack slot to the tutorial shop; 0 sold.
    int32_t SellPackItem4Tutorial(uint16_t slot);
};
