#pragma once
// KOrvanSocialDlg: the social window (dialog kind 0x600) with its pages.
//
// The least form: the guild page (KGuildPage, a child of the layout) that
// the player menu's guild commands ask. The friend, black-list and other
// pages come with their features.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Guild.h"
#include "ui/KDialogBase.h"

class KGuildPage;

class KOrvanSocialDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSocialDlg)
public:
    static constexpr uint16_t kKind = eDialog_SocialDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The first guild page among the children (at any depth), or null.
    KGuildPage* GetGuildPage();
};
