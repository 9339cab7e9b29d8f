#pragma once
// KOrvanAddNewChatRoomDlg (2051): the new-room window, opened from the
// lobby, from a player's pop-up menu (with the player to invite) and by the
// chat-room key. It asks for the room's name and whether it is open or
// locked with a password (the two check boxes act as one choice), and sends
// the creation request (21/4, 124 bytes).
//
// Children by position: create, close, the name edit, the password edit,
// the open box, the locked box, a spare window, three labels.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KCheckBox;
class KEdit;
class KLabel;

class KOrvanAddNewChatRoomDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanAddNewChatRoomDlg)
public:
    static constexpr uint16_t kKind = 0x803;
    // The name and password fields of 21/4, each with its end.
    static constexpr int32_t kNameUnits = 17;
    static constexpr int32_t kPasswordUnits = 18;
    static constexpr int32_t kMaxNameChars = kNameUnits - 1;
    static constexpr int32_t kMaxPasswordChars = kPasswordUnits - 1;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override { OnClose(); }

    void SetTargetName(const KBasicString& name) { m_strTargetName = name; }
    void OnCreate();
    void OnClose();
    // The open (0) or locked (1) choice.
    void SetRoomChoice(int32_t locked);
    static KOrvanAddNewChatRoomDlg* Find();

    uint64_t m_qwTargetId = 0;
    KBasicString m_strTargetName;
    KButtonBase* m_pCreateBtn = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    KEdit* m_pNameEdit = nullptr;
    KEdit* m_pPasswordEdit = nullptr;
    KCheckBox* m_pOpenBox = nullptr;
    KCheckBox* m_pLockedBox = nullptr;
    KLabel* m_apLabel[3] = {};
};
