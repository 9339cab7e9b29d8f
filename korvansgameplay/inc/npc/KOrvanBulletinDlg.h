#pragma once
// KOrvanBulletinDlg: the bulletin board (dialog kind 0x0708).
//
// So far the least the game window manager needs: it is created from the
// layouts by name, answers its kind and is cached by the window manager;
// its contents come with its subsystem.
#include <cstdint>

#include "base/OrvansDialogKinds_Npc.h"
#include "ui/KDialogBase.h"

class KOrvanBulletinDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBulletinDlg)
public:
    static constexpr uint16_t kKind = eDialog_BulletinDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};
