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
    // The key of the server's answer (30/1), sent back with the bulletin.
    uint32_t m_dwBulletinKey = 0;
    // 1: the bulletin goes out with type 3 instead of 1.
    int32_t m_nSendTypeFlag = 0;
    // After a bulletin went out (30/4): the key and the type flag cleared.
    void ResetData() {
        m_dwBulletinKey = 0;
        m_nSendTypeFlag = 0;
    }
};
