// Arbitrary server bytes through the client's receive path and the game
// message dispatcher. The first bytes of the input choose the session (the
// scramble switch and counters), how the stream is cut into reads, the
// main-type permutation and the feature switches; the rest is the stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bridge/GameClientBridge.h"
#include "KByteOrder.h"
#include "MessageService.h"
#include "PlatformClock.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "TransportSettings.h"

namespace {

// Reaches the bridge's connection slot, which only a connect fills in the
// client.
class FuzzBridge : public GameClientBridge {
public:
    void Attach(CMessageConnection* connection) { m_pConnection = connection; }
    void SetPermutation(uint8_t multiplier, uint8_t offset) {
        // An odd multiplier makes a permutation of 0..255.
        for (int m = 0; m < 256; ++m) m_MainTypeMap[m] = uint8_t(m * (multiplier | 1) + offset);
        for (int m = 0; m < 256; ++m) m_MainTypeUnmap[m_MainTypeMap[m]] = uint8_t(m);
    }
};

struct Setup {
    Setup() {
        STransportSettings s;
        for (size_t i = 0; i < s.scrambleTable.size(); ++i) s.scrambleTable[i] = uint32_t(i * 2654435761u);
        InstallTransportSettings(s);
        // A still clock: no automatic flush comes between the fuzzer's steps.
        Platform::SetTestClock(&clock);
        CSysFunctionManager::Instance()->m_pFunctionOption = &options;
        DebugMessageLevel = 13;
    }
    Platform::TestClock clock;
    CMessageService service;  // never started: the connection is fed by hand
    CFunctionOption options{};
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup& setup = Shared();
    if (size < 8) return 0;
    KByteReader head(data, 8);
    const bool scramble = head.U8() & 1;
    const uint16_t recvCounter = head.U16();
    const uint8_t cut = head.U8();
    const uint8_t multiplier = head.U8();
    const uint8_t switches = head.U8();
    const uint8_t offset = head.U8();
    setup.options.SetValue(FO_ENABLECOUNTRYWAR, switches & 1);
    setup.options.SetValue(FO_ENABLEDOMESTICAFFAIRS, (switches >> 1) & 1);
    setup.options.SetValue(FO_ENABLEFOOTHOLDWAR, (switches >> 2) & 1);
    setup.options.SetValue(FO_ENABLESIGN, (switches >> 3) & 1);
    setup.options.SetValue(FO_ENABLEFACEBOOKCONNECT, (switches >> 4) & 1);
    setup.options.SetValue(FO_ENABLEGAMEACTIVESYSTEM, (switches >> 5) & 1);
    setup.options.SetValue(FO_ENABLESHOWOTHERINFO, (switches >> 6) & 1);
    setup.options.SetValue(FO_ENABLENEWIBSHOPUI, (switches >> 7) & 1);

    CMessageConnection* connection = CMessageConnection::CreateDetached(&setup.service);
    if (!connection) return 0;
    connection->ApplySessionSetup(true, scramble, recvCounter, 0);
    FuzzBridge bridge;
    bridge.SetPermutation(multiplier, offset);
    bridge.Attach(connection);

    // Reads of 1 to 'cut' + 1 bytes, never more than the block still lacks;
    // the dispatcher runs every few reads, as frames would.
    const uint8_t* stream = data + 8;
    size_t left = size - 8;
    size_t reads = 0;
    while (left > 0) {
        const uint32_t want = connection->RecvWanted();
        if (want == 0) break;  // closed
        const size_t n = std::min<size_t>({want, left, size_t(cut % 64) + 1 + (reads % 3) * 97});
        std::memcpy(connection->RecvWritePtr(), stream, n);
        stream += n;
        left -= n;
        ++reads;
        if (!connection->OnRecvBytes(uint32_t(n))) break;
        if ((reads & 7) == 0 && bridge.GetConnection()) bridge.Process();
    }
    while (bridge.GetConnection() && bridge.GetConnection()->GetRecvCount() > 0)
        if (bridge.Process() == 0) break;
    if (bridge.GetConnection()) bridge.Process();
    bridge.Attach(nullptr);
    // Anything left over is the detached connection's to free.
    CMessageConnection::DestroyDetached(connection);
    return 0;
}
