#include "npc/KOrvanGMBroadcastDlg.h"

#include <algorithm>

IMPLEMENT_KRUNTIME_CLASS(KOrvanGMBroadcastDlg, KDialogBase, 0)

void KOrvanGMBroadcastDlg::AddMessage(const KVector<SGMTextCell>& cells, int32_t count, int32_t kind, uint8_t wordType) {
    SMessage message;
    const int32_t used = std::clamp(count, 0, cells.Count());
    for (int32_t i = 0; i < used; ++i) message.cells.push_back(cells[i]);
    message.kind = kind;
    message.wordType = wordType;
    if (m_vecMessages.size() >= kMaxMessages) m_vecMessages.erase(m_vecMessages.begin());
    m_vecMessages.push_back(std::move(message));
}
