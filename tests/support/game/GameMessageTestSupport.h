#pragma once
// Doubles for tests of game messages (bridge/GameMessage.h).
//
// RecordingGameMessageSender: a sender for the game-client bridge that
// records each message instead of putting it on a connection: the route,
// main type (as the game names it, before any mapping for the wire), sub
// command and payload bytes, and counts the flushes. Install it with
// GameClientBridge::SetSender; while it is installed the bridge counts as
// connected (IsOpen) unless a test says otherwise.
//
// ScopedGameMessageReceiver: attaches a stand-in handler for the length of
// a test and puts back whatever was attached under that name before.
//
// ScopedGameMessageRegistration: files a registration for the length of a
// test (what a GAME_MESSAGE_HANDLER line does at start-up), for tests of the
// bridge's start-up check.
//
// MessageOver: a reader over bytes, handed to a handler in one expression
// by tests that call it directly: pawn->S2CSpawnMove(MessageOver(bytes, 12)).
//
// RecordLayout: one row of a record family's table of wire layouts: the
// bytes the record writes, the bytes the message holds on the wire, and
// whether those wire bytes read back as the record, all of them and no more.
//
// GameBridgeScope: an open bridge over a recording sender, and Dispatch,
// which hands a payload to the handler of a main type as Process does after
// the header (gates and the routing table apply; no connection is needed).
#include <cstdint>
#include <utility>
#include <vector>

#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"

class MessageOver {
public:
    MessageOver(const void* data, int64_t size)
        : m_Reader(static_cast<const uint8_t*>(data), size > 0 ? size_t(size) : 0) {}
    // The reader lives to the end of the full expression that made it.
    operator CMessageReader&() && { return m_Reader; }

private:
    CMessageReader m_Reader;
};

// The bytes a record writes.
template <GameMessageRecord R>
std::vector<uint8_t> RecordBytes(const R& record) {
    CMessageWriter out;
    record.Write(out);
    return std::vector<uint8_t>(out.Data(), out.Data() + out.Length());
}

struct SRecordLayoutCase {
    const char* name;
    std::vector<uint8_t> written;  // what the record writes
    std::vector<uint8_t> wire;     // what the message holds
    bool readsBack;                // the wire bytes read as the record, to their end
};
template <GameMessageRecord R>
SRecordLayoutCase RecordLayout(const char* name, const R& record, std::vector<uint8_t> wire) {
    CMessageReader in(wire.data(), wire.size());
    R read{};
    const bool readsBack = read.Read(in) && in.Remaining() == 0 && read == record;
    return {name, RecordBytes(record), std::move(wire), readsBack};
}

struct SSentGameMessage {
    uint8_t route = 0;
    uint8_t mainType = 0;
    uint8_t byCmdType = 0;
    std::vector<uint8_t> payload;  // the bytes after the 4-byte header

    bool operator==(const SSentGameMessage&) const = default;
};

class RecordingGameMessageSender : public IGameMessageSender {
public:
    bool IsOpen() const override { return m_bOpen; }
    int Put(const uint8_t* message, int32_t length) override;
    void Flush() override { ++m_nFlushes; }

    const std::vector<SSentGameMessage>& Sent() const { return m_Sent; }
    void Clear() {
        m_Sent.clear();
        m_nFlushes = 0;
    }
    int Flushes() const { return m_nFlushes; }

    // What IsOpen answers (true: a connection is there).
    void SetOpen(bool open) { m_bOpen = open; }
    // What Put returns from now on (0 taken, -1 refused); a refused message
    // is not recorded.
    void SetPutResult(int result) { m_nPutResult = result; }

private:
    std::vector<SSentGameMessage> m_Sent;
    int m_nFlushes = 0;
    bool m_bOpen = true;
    int m_nPutResult = 0;
};

class ScopedGameMessageReceiver {
public:
    ScopedGameMessageReceiver(uint8_t mainType, const char16_t* receiver, GameMessageReceiverFn call)
        : m_byMainType(mainType), m_pReceiver(receiver), m_fnPrevious(GameMessageReceivers::Attach(mainType, receiver, call)) {}
    ~ScopedGameMessageReceiver() { GameMessageReceivers::Attach(m_byMainType, m_pReceiver, m_fnPrevious); }
    ScopedGameMessageReceiver(const ScopedGameMessageReceiver&) = delete;
    ScopedGameMessageReceiver& operator=(const ScopedGameMessageReceiver&) = delete;

private:
    uint8_t m_byMainType;
    const char16_t* m_pReceiver;
    GameMessageReceiverFn m_fnPrevious;
};

class ScopedGameMessageRegistration {
public:
    ScopedGameMessageRegistration(uint8_t mainType, const char16_t* receiver, GameMessageReceiverFn call)
        : m_byMainType(mainType), m_pReceiver(receiver), m_bAttaches(!GameMessageReceivers::Find(mainType, receiver)) {
        GameMessageReceivers::Register(mainType, receiver, call);
    }
    ~ScopedGameMessageRegistration() {
        GameMessageReceivers::Withdraw(m_byMainType, m_pReceiver);
        if (m_bAttaches) GameMessageReceivers::Attach(m_byMainType, m_pReceiver, nullptr);
    }
    ScopedGameMessageRegistration(const ScopedGameMessageRegistration&) = delete;
    ScopedGameMessageRegistration& operator=(const ScopedGameMessageRegistration&) = delete;

private:
    uint8_t m_byMainType;
    const char16_t* m_pReceiver;
    bool m_bAttaches;  // the registration attached the handler (nothing was there)
};

class GameBridgeScope {
public:
    // Opens the bridge (a bridge that does not open fails the test) and
    // installs the recording sender.
    GameBridgeScope();
    ~GameBridgeScope() = default;
    GameBridgeScope(const GameBridgeScope&) = delete;
    GameBridgeScope& operator=(const GameBridgeScope&) = delete;

    GameClientBridge& Bridge() { return m_Bridge; }
    RecordingGameMessageSender& Sent() { return m_Sent; }

    // The handler's result for a payload built with the writer (its bytes
    // after the header), 0 for a gated message whose switch is off, or
    // kNoReceiver for a main type without a row.
    int Dispatch(uint8_t mainType, uint8_t byCmdType, const CMessageWriter& payload);
    // The same for a payload of one record.
    template <GameMessageRecord R>
    int Dispatch(uint8_t mainType, uint8_t byCmdType, const R& record) {
        CMessageWriter payload;
        record.Write(payload);
        return Dispatch(mainType, byCmdType, payload);
    }

private:
    RecordingGameMessageSender m_Sent;  // declared first: it outlives the bridge
    GameClientBridge m_Bridge;
};
