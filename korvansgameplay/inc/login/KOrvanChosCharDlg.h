#pragma once
// The character-choice dialog (kind 10). The least form: it keeps the
// account's characters the login manager hands it and shows the enter
// error; its buttons and pages come with the login screens.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "engine/OrvansDialogKinds.h"
#include "login/LoginMessages.h"
#include "ui/KDialogBase.h"

class KOrvanChosCharDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanChosCharDlg)
public:
    static constexpr uint16_t kKind = eDialog_ChosCharDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The characters to show (borrowed from the login manager). 0.
    int InitPlayer(KVector<SLoginPlayerInfo>* players);
    // The error of entering the game: the login-error box with action 0.
    void MsgBox_EnterError(const KBasicString& text);

    KVector<SLoginPlayerInfo>* m_pPlayers = nullptr;
};
