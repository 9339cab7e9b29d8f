#include "bridge/GameInfoManager.h"

#include "bridge/GameClientBridge.h"

KBasicString* CGameInfoManager::GetMsg() {
    int32_t sent = 0, received = 0;
    if (m_pBridge) {
        if (CMessageConnection* c = m_pBridge->GetConnection()) {
            // Shown as 32-bit values; a long session wraps them.
            sent = int32_t(c->GetSentMsgBytes());
            received = int32_t(c->GetRecvMsgBytes());
        }
    }
    KBasicString* text = new KBasicString();
    text->sprintf(u"Send[%d] Recv[%d]\n", sent, received);
    return text;
}
