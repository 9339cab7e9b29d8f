#pragma once
// KPetInfoPage: the pet page of the character window (page id 4).
//
// So far the least form: a page the window shows and hides; the pet's
// records and controls come with the pet windows.
#include "ui/KPropertyPage.h"

class KPetInfoPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KPetInfoPage)
public:
    void class_PropertiesSetup() override;
};
