#pragma once
// KOrvanTutorialIBShopDlg: the item mall of the offline lessons (dialog
// 768): one picture, "NEWBORN.SHOPMALL", with the cart, waiting-list and
// history buttons bound and no goods loaded. Its lucky-bar resume button
// does nothing: the offline tutorial sends the server nothing but its
// completion message, so the mall's resume message never leaves.
//
// Children by position: cart list, cart waiting list, history, resume;
// then the stuff list, lucky-bar, cart, waiting-list and history pages and
// the must-buy picture, only remembered.
//
// Main thread only.
#include <cstdint>

#include "mall/KOrvanIBShopDlg.h"

class KOrvanTutorialIBShopDlg : public KOrvanIBShopDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialIBShopDlg)
public:
    static constexpr const char16_t* kPicture = u"NEWBORN.SHOPMALL";

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnCommand(uint32_t command, intptr_t param) override { return 0; }
};
