#include "SessionLockStepClient.h"

#include <cstdio>

#include "core/FrameTimer.h"
#include "MessageService.h"
#include "PlatformFileMapping.h"
#include "resources/ResourceManager.h"

namespace {

CSessionLockStep::SFaces DefaultFaces() {
    CSessionLockStep::SFaces faces;
    faces.fnWireTotals = [] { return GetWireTotals(); };
    faces.fnSeconds = [] { return GetElapsedSeconds(); };
    faces.fnNap = [] { SleepMicroseconds(100); };
    faces.fnFlushSends = [] { FlushAllConnections(); };
    faces.fnFlushLoads = [](double seconds) {
        return !CResourceManager::Exists() || CResourceManager::Instance()->FlushPendingLoads(int64_t(seconds * 1000.0)) == 0;
    };
    return faces;
}

}  // namespace

CSessionLockStep::CSessionLockStep() : m_Faces(DefaultFaces()) {}

CSessionLockStep::CSessionLockStep(SFaces faces) : m_Faces(std::move(faces)) {}

CSessionLockStep::~CSessionLockStep() = default;

bool CSessionLockStep::Open(const std::string& path, std::string* error) {
    m_pMapping = Platform::FileMapping::MapShared(path, SessionLockStep::kPageBytes, error);
    if (!m_pMapping) return false;
    m_pPage = reinterpret_cast<SessionLockStep::SPage*>(m_pMapping->Data());
    return true;
}

bool CSessionLockStep::WaitFor(const std::function<bool()>& met) {
    if (met()) return true;
    const double start = m_Faces.fnSeconds();
    for (;;) {
        m_Faces.fnNap();
        if (met()) return true;
        if (m_Faces.fnSeconds() - start >= m_dLimitSeconds) return false;
    }
}

bool CSessionLockStep::AllLoopsAnswered(uint64_t seq) const {
    uint64_t loops = SessionLockStep::Load(m_pPage->qwServerLoops);
    if (loops > uint64_t(SessionLockStep::kMaxServerLoops)) loops = SessionLockStep::kMaxServerLoops;
    for (uint64_t i = 0; i < loops; ++i)
        if (SessionLockStep::Load(m_pPage->aqwAck[i]) != seq) return false;
    return true;
}

void CSessionLockStep::GiveUp(const char* what, uint64_t gameMs, double limitSeconds) {
    ++m_qwGaveUp;
    std::fprintf(stderr, "orvans: session: lock step: %s not within %.0f s at game time %.3f s; going on\n", what,
                 limitSeconds > 0.0 ? limitSeconds : m_dLimitSeconds, double(gameMs) / 1000.0);
    std::fflush(stderr);
}

void CSessionLockStep::Stop(const char* what, uint64_t gameMs) {
    GiveUp(what, gameMs);
    std::fputs("orvans: session: lock step: off for the rest of the run\n", stderr);
    std::fflush(stderr);
    m_bStopped = true;
}

void CSessionLockStep::BeforePass(uint64_t gameMs) {
    if (!m_pPage || m_bStopped || SessionLockStep::Load(m_pPage->qwMagic) != SessionLockStep::kMagic) return;
    // 0. What the passes before asked the loaders for is in: the loaders
    // run on the wall clock, and a picture or mesh that came a few passes
    // later on a busy machine would start its effect, its fade or its
    // emitter that much later.
    if (m_Faces.fnFlushLoads && !m_Faces.fnFlushLoads(m_dLoadLimitSeconds)) GiveUp("loading what was asked for", gameMs, m_dLoadLimitSeconds);
    // 1. What this process put in the last pass is on the wire (a message
    // waits in its connection's block until the next frame's flush or the
    // transport's own, 50 ms of the wall clock later), and the servers
    // handled it.
    if (m_Faces.fnFlushSends) m_Faces.fnFlushSends();
    SWireTotals totals = m_Faces.fnWireTotals();
    if (!WaitFor([&] {
            totals = m_Faces.fnWireTotals();
            return totals.qwSent + m_qwUnsent >= totals.qwQueued;
        })) {
        GiveUp("sending what was queued", gameMs);
        m_qwUnsent = totals.qwQueued - totals.qwSent;
    }
    const uint64_t expect = totals.qwSent >= m_qwUnhandled ? totals.qwSent - m_qwUnhandled : 0;
    SessionLockStep::Store(m_pPage->qwExpectReceived, expect);
    SessionLockStep::Store(m_pPage->qwSeq, ++m_qwSeq);
    if (!WaitFor([&] { return AllLoopsAnswered(m_qwSeq); })) {
        const uint64_t handled = SessionLockStep::Load(m_pPage->qwServerReceived);
        if (handled >= expect) {
            // Handled, yet a loop did not answer: it no longer runs.
            Stop("a loop of the server does not answer", gameMs);
            return;
        }
        // Bytes that went out on a connection the server closed.
        GiveUp("the server's handling of what was sent", gameMs);
        m_qwUnhandled += expect - handled;
        // The next step's answer waits for no more than was handled.
        SessionLockStep::Store(m_pPage->qwExpectReceived, handled);
    }
    // 2. The new game time, and what falls due by it sent.
    SessionLockStep::Store(m_pPage->qwGameMs, gameMs);
    SessionLockStep::Store(m_pPage->qwSeq, ++m_qwSeq);
    if (!WaitFor([&] { return AllLoopsAnswered(m_qwSeq); })) {
        Stop("a loop of the server does not answer", gameMs);
        return;
    }
    // 3. All the servers wrote has been read.
    const uint64_t written = SessionLockStep::Load(m_pPage->qwServerSent);
    if (!WaitFor([&] {
            totals = m_Faces.fnWireTotals();
            return totals.qwReceived + m_qwUnread >= written;
        })) {
        GiveUp("reading what the server wrote", gameMs);
        m_qwUnread = written - totals.qwReceived;
    }
}
