#pragma once
// The lock step of a played session with the local test server: one page of
// a file both processes map (`orvans --session-sync FILE`, `testserver
// --session-sync FILE`), so that what the server answers reaches the client
// at the same pass on a quiet and on a busy machine.
//
// Without it the passes a step spends waiting for the server vary with the
// wall clock: an answer the server sends at once arrives one pass or three
// later, an answer it sends a second later (the fight's blows) arrives
// after 30 passes on a quiet machine and after 6 on a busy one, and with
// them the game time at every later screenshot moves.
//
// At the start of each pass the client (CSessionLockStep::BeforePass):
//   0. waits until the resource loaders have brought in all the passes
//      before asked for (they too run on the wall clock);
//   1. flushes what the last pass put in its connections' blocks, waits
//      until its network threads have written all it queued, then
//      publishes that total and waits until every server loop has handled
//      those bytes (their answers written to the sockets): a message the
//      client sent in the last pass is handled at that pass's game time;
//   2. publishes the new pass's game time and waits until every server loop
//      has sent what falls due by it (the server's "later" answers are due
//      in the client's game time, not the wall clock's);
//   3. waits until its network threads have received all that the servers
//      wrote.
// The pass then takes what came in, as every run does at that pass.
//
// A wait that is not met within its limit (a connection closed with bytes
// unsent or unread, a server stopped) gives up with a line on standard
// error and counts the shortfall as settled, so one lost connection does
// not slow every later pass.
#include <atomic>
#include <cstdint>

namespace SessionLockStep {

constexpr uint64_t kMagic = 0x31504554534b434cull;  // "LCKSTEP1"
constexpr int kMaxServerLoops = 4;
constexpr size_t kPageBytes = 4096;

// The shared page. Every field is read and written as a whole 64-bit atomic
// (std::atomic_ref): the page lives in memory both processes map.
struct SPage {
    uint64_t qwMagic;
    // The client's: the step it asks for (odd: step 1, the bytes handled;
    // even: step 2, the answers due by qwGameMs), the bytes it expects the
    // servers to have received, and the game time of the pass.
    uint64_t qwSeq;
    uint64_t qwExpectReceived;
    uint64_t qwGameMs;
    // The servers': bytes received and handled, bytes written to sockets,
    // over all their loops and sessions; how many loops take part; the step
    // each loop has answered.
    uint64_t qwServerReceived;
    uint64_t qwServerSent;
    uint64_t qwServerLoops;
    uint64_t aqwAck[kMaxServerLoops];
};
static_assert(sizeof(SPage) <= kPageBytes, "the page holds the fields");

inline uint64_t Load(const uint64_t& field) {
    return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(field)).load(std::memory_order_acquire);
}
inline void Store(uint64_t& field, uint64_t value) {
    std::atomic_ref<uint64_t>(field).store(value, std::memory_order_release);
}
inline void Add(uint64_t& field, uint64_t value) {
    std::atomic_ref<uint64_t>(field).fetch_add(value, std::memory_order_acq_rel);
}

}  // namespace SessionLockStep
