#pragma once
// The system menu (dialog kind 522), in its least form: the server-
// disconnect box the playing state shows while the link to the server is
// lost. The menu's buttons, option toggles, leave confirmations and the
// change of password come with the system-menu work.
#include <cstdint>

#include "engine/OrvansDialogKinds.h"
#include "ui/KDialogBase.h"

class KOrvanSystemDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSystemDlg)
public:
    static constexpr uint16_t kKind = eDialog_SystemDlg;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }

    // Shows the server-disconnect box (string 11036, logged at error level)
    // once for the life of the system menu: nothing without a system menu
    // or when it was shown already. 1 when shown now.
    static int MessageBox_ServerDisconnect();
    // The box's answer: OK (2) shuts down, or, with ENABLEAUTOLOGOUT on and
    // the game playing, asks the playing state for its automatic logout.
    static void OnMsgCallBack_ServerDisconnect(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    int32_t m_bServerDisconnectShown = 0;
};
