#pragma once
// KOrvanHusbandWifePage: the social window's fourth page, the marriage
// record of a married player.
//
// The least form: a page whose close button (its first button child)
// hides the social window. Its contents come with the marriage windows.
//
// Main thread only.
#include "ui/KPropertyPage.h"

class KOrvanHusbandWifePage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KOrvanHusbandWifePage)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
};
