#pragma once
// KOrvanCommonOptionDlg: the common option window (dialog kind 0x0106): an
// offer in front of the player (an instance to enter, a revival) with its
// main message lines and the buttons of its option content.
//
// So far the least form: the option content and the message lines are
// kept for the window's drawing, which comes with its subsystem.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Npc.h"
#include "ui/KDialogBase.h"

class KOrvanCommonOptionDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCommonOptionDlg)
public:
    static constexpr uint16_t kKind = eDialog_CommonOptionDlg;
    // Option content 16: the choice to enter a common instance.
    static constexpr int32_t kOptionCommonInstance = 16;

    struct SMainMessage {
        KBasicString strText;
        uint32_t dwValue = 0;
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    // A new content: the old message lines and buttons go.
    void SetOptionFunc(int32_t content);
    int32_t GetOptionFunc() const { return m_nOptionFunc; }
    void AddMainMessage(const KBasicString& text, uint32_t value = 0) { m_vecMainMessage.push_back({text, value}); }
    const std::vector<SMainMessage>& GetMainMessages() const { return m_vecMainMessage; }
    // The option buttons (their ids and caption string ids).
    void AddOptionButton(uint16_t id, uint32_t textId) { m_vecButton.push_back({id, textId}); }
    struct SOptionButton {
        uint16_t wID = 0;
        uint32_t dwTextID = 0;
        bool operator==(const SOptionButton&) const = default;
    };
    const std::vector<SOptionButton>& GetOptionButtons() const { return m_vecButton; }
    // The time bar: the seconds the choice stays open.
    void SetTimer(float seconds) { m_fTimer = seconds; }
    float GetTimer() const { return m_fTimer; }

private:
    int32_t m_nOptionFunc = -1;
    std::vector<SMainMessage> m_vecMainMessage;
    std::vector<SOptionButton> m_vecButton;
    float m_fTimer = 0.0f;
};
