#pragma once
// KBattlefieldPage: the battlefield page of the extended character window
// (page id 6 of dialog 286), which shows the battle record.
//
// So far the least form: a page the window shows and hides, and its
// refresh, which the battle-record controls will fill.
#include "ui/KPropertyPage.h"

class KBattlefieldPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KBattlefieldPage)
public:
    void class_PropertiesSetup() override;
    void UpdateSubDetailData() { OnDirtyNotify(); }
};
