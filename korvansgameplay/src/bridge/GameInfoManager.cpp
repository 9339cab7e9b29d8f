/*
 * Formats the bytes sent and received on the bridge's connection as one line of text, with 0 for
 * both while there is no bridge or no connection.
 */
#include "bridge/GameInfoManager.h"

#include "core/KException.h"

#include "bridge/GameClientBridge.h"

KBasicString* CGameInfoManager::GetMsg() {
    K_GUARD_BEGIN
    int32_t sent = 0, received = 0;
    if (m_pBridge) {
        if (CMessageConnection* c = m_pBridge->GetConnection()) {
            // Shown as 32-bit values; a long session wraps them.
            sent = int32_t(c->GetSentMsgBytes());
            received = int32_t(c->GetRecvMsgBytes());
        }
    }
    // Allocated anew for each call; no pointer to it is kept here.
    KBasicString* text = new KBasicString();
    text->sprintf(u"Send[%d] Recv[%d]\n", sent, received);
    return text;
    K_GUARD_END(u"CGameInfoManager::GetMsg")
}
