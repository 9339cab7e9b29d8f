#pragma once
// A text about the game connection for diagnostics: "Send[%d] Recv[%d]\n"
// with the bytes of messages sent and received on the game connection (both
// 0 without a connection). The engine creates one right after the bridge.
#include "core/KBasicString.h"

class GameClientBridge;

class CGameInfoBaseManager {
public:
    virtual ~CGameInfoBaseManager() = default;
    virtual void Destroy() {}
    virtual int Init() { return 0; }
    // A new string (the caller deletes it); the base's is empty.
    virtual KBasicString* GetMsg() { return new KBasicString(); }
};

class CGameInfoManager : public CGameInfoBaseManager {
public:
    explicit CGameInfoManager(GameClientBridge* bridge) : m_pBridge(bridge) {}
    KBasicString* GetMsg() override;

private:
    GameClientBridge* m_pBridge;
};
