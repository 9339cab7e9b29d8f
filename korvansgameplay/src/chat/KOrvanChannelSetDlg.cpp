#include "chat/KOrvanChannelSetDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanChannelSetDlg, KDialogBase, 0)

void KOrvanChannelSetDlg::class_PropertiesSetup() {}

void KOrvanChannelSetDlg::ShowChannelMessage(const KBasicString& text, uint8_t channel, int32_t color) {
    if (int32_t(m_vecLines.size()) >= kMaxLines) m_vecLines.erase(m_vecLines.begin());
    m_vecLines.push_back(SChatLine{text, channel, color});
    RefreshShownLines();
}

std::vector<KBasicString> KOrvanChannelSetDlg::LinesOfChannel(uint8_t channel) const {
    std::vector<KBasicString> out;
    for (const SChatLine& line : m_vecLines)
        if (line.m_byChannel == channel) out.push_back(line.m_strText);
    return out;
}

void KOrvanChannelSetDlg::RefreshShownLines() {
    ClearStaticText();
    const int32_t count = int32_t(m_vecLines.size());
    const int32_t first = count > kShownLines ? count - kShownLines : 0;
    for (int32_t i = first; i < count; ++i)
        AddStaticText(m_vecLines[i].m_strText, 4, 4 + (i - first) * 16, KColor(255, 255, 255, 255),
                      KColor(255, 0, 0, 0));
    OnDirtyNotify();
}
