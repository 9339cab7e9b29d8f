#pragma once
// The client's side of a played session's lock step with the test server
// (SessionLockStep.h says what each pass waits for and why).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "SessionLockStep.h"

namespace Platform {
class FileMapping;
}

struct SWireTotals;

class CSessionLockStep {
public:
    // What the lock step reads of its own process and of the clock; the
    // defaults are the transport's totals, the wall clock, a short sleep and
    // the resource manager's flush of every load asked for (true when all
    // are in within the seconds given) and the transport's flush of every
    // connection.
    struct SFaces {
        std::function<SWireTotals()> fnWireTotals;
        std::function<double()> fnSeconds;
        std::function<void()> fnNap;
        std::function<bool(double)> fnFlushLoads;
        // Puts what the last pass sent on the wire (every connection's
        // pending block), so that none waits for the transport's own flush.
        std::function<void()> fnFlushSends;
    };

    CSessionLockStep();
    explicit CSessionLockStep(SFaces faces);
    ~CSessionLockStep();

    // Maps the page the test server made (its --session-sync): false, with
    // the reason, when it cannot be mapped.
    bool Open(const std::string& path, std::string* error);
    // Over a page of the caller's (the tests').
    void Attach(SessionLockStep::SPage* page) { m_pPage = page; }

    // At the start of a pass whose game time is gameMs: the loads asked for
    // in the passes before are in, then the three waits.
    // Nothing while the server has not yet set the page up.
    void BeforePass(uint64_t gameMs);

    // How long one wait may take before it gives up, in seconds of the wall
    // clock (a loop of the server that does not run for that long).
    void SetLimitSeconds(double seconds) { m_dLimitSeconds = seconds; }
    // How long the loads asked for may take (a map's whole set on a busy
    // machine takes seconds).
    void SetLoadLimitSeconds(double seconds) { m_dLoadLimitSeconds = seconds; }

    uint64_t GaveUp() const { return m_qwGaveUp; }
    bool Stopped() const { return m_bStopped; }

private:
    // Waits until met() holds or the limit passes: false when it passed.
    bool WaitFor(const std::function<bool()>& met);
    bool AllLoopsAnswered(uint64_t seq) const;
    // limitSeconds: the limit that passed (0: the waits' own).
    void GiveUp(const char* what, uint64_t gameMs, double limitSeconds = 0.0);
    // A server loop that answers no step (the server stopped): the lock step
    // is off from here on, so the passes run at their pace without it.
    void Stop(const char* what, uint64_t gameMs);

    SFaces m_Faces;
    std::shared_ptr<Platform::FileMapping> m_pMapping;
    SessionLockStep::SPage* m_pPage = nullptr;
    uint64_t m_qwSeq = 0;
    // Shortfalls given up on: bytes queued that never went out (dropped at a
    // close), bytes sent that no server loop handled, bytes the servers wrote
    // that this process never read.
    uint64_t m_qwUnsent = 0;
    uint64_t m_qwUnhandled = 0;
    uint64_t m_qwUnread = 0;
    uint64_t m_qwGaveUp = 0;
    double m_dLimitSeconds = 2.0;
    double m_dLoadLimitSeconds = 60.0;
    bool m_bStopped = false;
};
