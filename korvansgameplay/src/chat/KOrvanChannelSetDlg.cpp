#include "chat/KOrvanChannelSetDlg.h"

#include <algorithm>

IMPLEMENT_KRUNTIME_CLASS(KOrvanChannelSetDlg, KDialogBase, 0)

void KOrvanChannelSetDlg::class_PropertiesSetup() {}

void KOrvanChannelSetDlg::ShowChannelMessage(const KBasicString& text, uint8_t channel, int32_t color) {
    SChatLine* slot;
    if (m_nCount < kMaxLines) {
        slot = &m_aLines[(m_nFirst + m_nCount) % kMaxLines];
        ++m_nCount;
    } else {
        slot = &m_aLines[m_nFirst];
        m_nFirst = (m_nFirst + 1) % kMaxLines;
    }
    slot->m_strText = text;
    slot->m_byChannel = channel;
    slot->m_nColor = color;

    // The newest line takes the static text of the oldest shown one, which
    // moves to the end; the rows move up by one.
    const int32_t shown = GetStaticTextCount();
    if (shown < kShownLines) {
        AddStaticText(text, 4, 4 + shown * kLineHeight, KColor(255, 255, 255, 255), KColor(255, 0, 0, 0));
    } else {
        SStaticText** records = &m_vecStaticText[0];
        SStaticText* oldest = records[0];
        if (oldest) {
            oldest->m_strText = text;
            oldest->m_strOriginal = text;
        }
        std::rotate(records, records + 1, records + shown);
        for (int32_t i = 0; i < shown; ++i)
            if (records[i]) records[i]->m_nY = 4 + i * kLineHeight;
    }
    OnDirtyNotify();
}

std::vector<KOrvanChannelSetDlg::SChatLine> KOrvanChannelSetDlg::Lines() const {
    std::vector<SChatLine> out;
    for (int32_t i = 0; i < m_nCount; ++i) out.push_back(LineAt(i));
    return out;
}

std::vector<KBasicString> KOrvanChannelSetDlg::LinesOfChannel(uint8_t channel) const {
    std::vector<KBasicString> out;
    for (int32_t i = 0; i < m_nCount; ++i)
        if (LineAt(i).m_byChannel == channel) out.push_back(LineAt(i).m_strText);
    return out;
}
