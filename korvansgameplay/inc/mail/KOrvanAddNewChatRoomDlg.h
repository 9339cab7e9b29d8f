#pragma once
// KOrvanAddNewChatRoomDlg: the new-chat-room window (dialog kind 0x803),
// opened to invite a player into a room that does not exist yet.
//
// The least form: the target it is opened for (id, or name when the id is
// not known) and its two room fields.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KOrvanAddNewChatRoomDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanAddNewChatRoomDlg)
public:
    static constexpr uint16_t kKind = 0x803;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void SetTargetName(const KBasicString& name) { m_strTargetName = name; }

    uint64_t m_qwTargetId = 0;
    int32_t m_anRoomField[2] = {};
    KBasicString m_strTargetName;
};
