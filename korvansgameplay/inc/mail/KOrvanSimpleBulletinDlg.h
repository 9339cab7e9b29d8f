#pragma once
// KOrvanSimpleBulletinDlg: the simple bulletin line (dialog kind 0x0709).
//
// So far the least the game window manager needs: it is created from the
// layouts by name, answers its kind and is cached by the window manager;
// its contents come with its subsystem.
#include <cstdint>

#include "base/OrvansDialogKinds_Npc.h"
#include "ui/KDialogBase.h"

class KOrvanSimpleBulletinDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSimpleBulletinDlg)
public:
    static constexpr uint16_t kKind = eDialog_SimpleBulletinDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The key of the server's answer (30/1), sent back with the bulletin.
    uint32_t m_dwBulletinKey = 0;
};
