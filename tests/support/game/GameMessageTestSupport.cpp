/*
 * Parses each message the bridge puts out into a stored record, and passes test payloads straight
 * to the bridge's dispatcher.
 */
#include "GameMessageTestSupport.h"

#include <gtest/gtest.h>

#include "KByteOrder.h"

int RecordingGameMessageSender::Put(const uint8_t* message, int32_t length) {
    if (m_nPutResult != 0) return m_nPutResult;
    // A negative length would wrap to a huge size_t, so it becomes an empty reader and ends in -1.
    KByteReader r(message, length > 0 ? size_t(length) : 0);
    SProtoHeader header{};
    if (!ReadProtoHeader(r, header)) return -1;  // the bridge never puts one this short
    SSentGameMessage sent;
    sent.route = header.byDestServerType;
    sent.mainType = header.yMainFuncType;
    sent.byCmdType = header.byCmdType;
    // The header is already consumed: a 10-byte message leaves 6 payload bytes.
    sent.payload.assign(r.Current(), r.Current() + r.Remaining());
    m_Sent.push_back(std::move(sent));
    return 0;
}

GameBridgeScope::GameBridgeScope() {
    // ASSERT_EQ cannot compile in a constructor, so after a failed open the sender is still
    // installed.
    EXPECT_EQ(m_Bridge.Open(), 1) << "the bridge did not open";
    m_Bridge.SetSender(&m_Sent);
}

int GameBridgeScope::Dispatch(uint8_t mainType, uint8_t byCmdType, const CMessageWriter& payload) {
    CMessageReader reader(payload.Data(), size_t(payload.Length()));
    return m_Bridge.DispatchMessage(mainType, byCmdType, reader);
}
