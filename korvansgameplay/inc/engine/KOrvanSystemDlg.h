#pragma once
// The system menu (dialog kind 522): the way from play to the option
// windows, the help book, a change of branch, a change of password, the
// return to the server list and the end of the game; it also owns the box
// that tells the player the link to the server was lost.
//
// Its first eleven layout children, in order: 0 the frame (not moved),
// 1 graphics, 2 audio, 3 interface, 4 hot keys, 5 help book, 6 change of
// branch, 7 server list, 8 leave the game, 9 continue, 10 change of
// password. Appearance type 1 (ENABLECHANGEPASSWORD on) shows the password
// button and moves 6 to 9 down by 30; type 0 hides it.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KPlayerBase;

class KOrvanSystemDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSystemDlg)
public:
    static const uint16_t kKind;  // eDialog_SystemDlg, defined in its source
    static constexpr int32_t kChildCount = 11;
    // The option and help windows the menu toggles.
    static constexpr uint16_t kGraphicOptionKind = 521;
    static constexpr uint16_t kAudioOptionKind = 523;
    static constexpr uint16_t kUIOptionKind = 525;
    static constexpr uint16_t kHotKeyOptionKind = 526;
    static constexpr uint16_t kHelpKind = 2055;
    static constexpr uint16_t kHelpExtendKind = 2085;
    // The password fields of the change-password message: 16 characters
    // and a terminator each.
    static constexpr int32_t kPasswordFieldBytes = 17;
    static constexpr int32_t kChangePasswordBytes = 40;

    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    // Keeps the first eleven children, wires children 1 to 10 to their
    // actions and takes the appearance type from ENABLECHANGEPASSWORD.
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;

    // Type 0 or 1: the buttons' places, the dialog's size and the password
    // button; any other type is only stored. A changed type drops the
    // cached picture.
    void SetUIAppearantType(int32_t type);

    // ---- the buttons ----
    void OnGraphics();
    void OnAudio();
    void OnUISetting();
    void OnHotKeySetting();
    void OnHelpBook();
    void OnChangeBranch();
    // Leave-game confirmations: back to the server list (text 11005, code
    // 21) or out of the game (text 11006, code 18).
    void OnMenuServer();
    void OnExitGame();
    // The close of the program window while playing: text 11006, code 20,
    // without the legality test and whatever the leave-box flag says.
    void OnForceExitGame();
    void OnContinue();
    // Hides the menu and asks the game server for the change of password
    // (36/4, byte 31).
    void OnChangePassWord();

    // Shows the server-disconnect box (string 11036, logged at error level)
    // once for the life of the system menu: nothing without a system menu
    // or when it was shown already. 1 when shown now.
    static int MessageBox_ServerDisconnect();
    // The box's answer: OK (2) shuts down, or, with ENABLEAUTOLOGOUT on and
    // the game playing, asks the playing state for its automatic logout.
    static void OnMsgCallBack_ServerDisconnect(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // The password input window's answer (an SPopupCallbackData and, in its
    // password look, its third field): both texts go to the game server in
    // the 40-byte change-password message. Nothing is sent for a cancel or
    // an empty text, or for a character above U+00FF (refused with a
    // message: the message carries 8-bit characters). The copies are wiped
    // after sending and never logged.
    static void OnCallBackChangePassWord(void* owner, const void* data, int32_t size);

    KWindowBase* m_apChild[kChildCount] = {};
    int32_t m_nAppearantType = 0;
    int32_t m_bServerDisconnectShown = 0;

private:
    void ToggleDialog(uint16_t kind);
    void ConfirmLeave(KPlayerBase* player, uint32_t textId, uint16_t functionCode);
};
