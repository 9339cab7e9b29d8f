#pragma once
// KOrvanChannelSetDlg: the chat window (dialog kind 0x201). Game messages and
// chat lines arrive through ShowChannelMessage with their channel (0 a
// system line) and colour (-1 the channel's own).
//
// So far it keeps the lines it was given, by channel, and shows the newest
// ones as its static texts; the channel tabs, the input bar and the line
// formatting of received chat come with the chat subsystem.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KOrvanChannelSetDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanChannelSetDlg)
public:
    static constexpr uint16_t kKind = 0x0201;
    static constexpr int32_t kMaxLines = 200;   // kept lines; the oldest goes first
    static constexpr int32_t kShownLines = 8;   // newest lines shown as static texts

    struct SChatLine {
        KBasicString m_strText;
        uint8_t m_byChannel = 0;
        int32_t m_nColor = -1;
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void ShowChannelMessage(const KBasicString& text, uint8_t channel, int32_t color);

    const std::vector<SChatLine>& Lines() const { return m_vecLines; }
    // The lines of one channel, oldest first.
    std::vector<KBasicString> LinesOfChannel(uint8_t channel) const;

private:
    void RefreshShownLines();
    std::vector<SChatLine> m_vecLines;
};
