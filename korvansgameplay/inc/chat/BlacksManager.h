#pragma once
// CBlacksManager: the black list (blocked players) and its protocol (main
// type 27). The centre server keeps the list; the client takes it whole once
// after login (27/2), adds and removes entries as the server confirms them
// (27/0, 27/1) and answers the look-ups every feature asks before it sends
// or accepts a request from another player.
//
//     if (CBlacksManager::Instance()->FindBlackByName(name) >= 0) ...  // blocked
//
// Names compare exactly (same units, no case folding). At most 32 entries.
// One login's data: the logout deletes the manager and registers a new one.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

// One black-list entry.
struct SBlackData {
    KBasicString m_strName;
    uint64_t m_qwUID = 0;
};

class CBlacksManager : public CManagerBase, public KSingleton<CBlacksManager> {
    friend class KSingleton<CBlacksManager>;

public:
    static constexpr int32_t kMaxBlackCount = 32;
    static constexpr int32_t kMaxNameUnits = 16;
    static constexpr int32_t kNameFieldUnits = 17;
    static constexpr int32_t kListEntryBytes = 42;  // u64 uid and 17 units of name
    static constexpr uint16_t kAddBoxCode = 25;
    static constexpr uint16_t kDelBoxCode = 26;

    void Tick(double, int32_t) override {}
    void Destroy() override { DeleteSelf(); }

    // Applies a black-list message (main type 27): 0 when applied, -1 when
    // dropped (a short payload, a name without its terminator, an unknown
    // sub command: each a log line).
    int ProcRecvBlackCommand(uint8_t byCmdType, CMessageReader& message);

    // ---- look-ups ----
    // The index of the first entry with the uid (and the entry), or -1.
    int32_t FindBlack(uint64_t uid, SBlackData** out = nullptr) const;
    // The index of the first entry with exactly that name, or -1.
    int32_t FindBlackByName(const KBasicString& name, SBlackData** out = nullptr) const;
    // 0 and the entry for 0 <= index < count; -1 (logged) otherwise.
    int GetBlack(int32_t index, SBlackData** out) const;
    int32_t GetBlackListCount() const { return m_vecBlacks.Count(); }
    const KBasicString& GetPendingName() const { return m_strPendingName; }
    // Moves on with every change of the list: the black-list page rebuilds
    // when it sees a new value.
    uint32_t GetListVersion() const { return m_nListVersion; }

    // ---- the list ----
    // 0 added; 1 the uid is listed already; 8 no entry could be made.
    int AddBlack(uint64_t uid, const KBasicString& name);
    // 0 removed; 6 the name is not listed.
    int DelBlack(const KBasicString& name);

    // ---- requests (route 2, 42 bytes: [5] length, [8..41] the name) ----
    int C2SAddBlack(const KBasicString& name);
    int C2SDelBlack(const KBasicString& name);
    // Checks a name (empty 50603, over 16 characters 50604, one's own 50606,
    // listed 50605, 32 listed 50608) and sends at once, or opens the Yes/No
    // box 50602 (box code 25) unless a box is pending: 0, or -1 refused.
    int AddBlackAsk(const KBasicString& name, int32_t sendAtOnce);
    // Empty 50603, over 16 characters 50604, not listed 50611; at once or
    // box 50612 (code 26).
    int DelBlackAsk(const KBasicString& name, int32_t sendAtOnce);
    // "/AddBlackList name" and "/DelBlackList name": 1 when taken (sent at
    // once), 0 for any other text (also a command without a space).
    int ProcessChannelCmd(const KBasicString& text);

private:
    CBlacksManager() = default;
    ~CBlacksManager() override;
    int S2CAddBlack(CMessageReader& message);
    int S2CDelBlack(CMessageReader& message);
    int S2CUpdateAllBlack(CMessageReader& message);
    int SendRequest(uint8_t sub, const KBasicString& name);
    int AskBox(uint32_t stringId, uint16_t code, const KBasicString& name);

    KVector<SBlackData*> m_vecBlacks;  // owned, in arrival order
    KBasicString m_strPendingName;
    uint32_t m_nListVersion = 0;
};
