#pragma once
// Start-up that never waits without bound.
//
// PrepareScreenlessStart: an offscreen start (SDL_VIDEODRIVER "offscreen"
// or "dummy") or a start that is not the player's (a test or a tool: not
// interactive) has no desktop to talk to. SDL would still reach the session
// bus while its video starts, and with no bus running the bus library forks
// "dbus-launch" and waits on its pipe, which may never answer (a fork of a
// threaded process can hang before its exec). Such starts get the bus
// addresses "disabled:" (the session's and the system's) and SDL's
// screen-saver hint set to allow, so nothing asks for the bus; a player's
// start on a screen is left as it is. InitVideo calls it (once); the client
// calls it first thing in main, before any thread, since it sets
// environment values.
//
// SetUpClientHeap: the C heap's settings of the client, made first thing in
// main, before any thread. The graphics driver keeps its textures, render
// targets and buffers in blocks of up to a few MiB from the C heap, and
// makes and frees them with the scenes; each of its rasterising threads
// (one per processor) would get a heap arena of its own, and once a large
// block was freed the C library would raise its mapping threshold and carve
// the next ones from the heap, whose freed middle stays resident. So the
// client keeps one arena, and every block from 128 KiB up is mapped on its
// own and returned when freed (a fixed threshold; the heap's top is trimmed
// past the same size). The engine's own pool takes its chunks through the
// same heap. Idempotent; does nothing under a sanitizer, whose allocator
// has settings of its own.
//
// StartUpWatchdog: a start-up that makes no progress for a limit (60 s in
// the client) is ended with a line saying where it stood. Progress is any
// call of Progress (the client marks its steps, and every log line counts);
// Check compares the clock with the last progress and calls the expiry once.
// Start runs Check on a thread of its own every poll interval; the clock and
// the expiry are injected, so tests drive Check with their own clock.
// A played session watches its main loop's passes with one too (a client
// that stops drawing frames); that one is started apart from the start-up's,
// so log lines are no progress of it.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Platform {

// True for the starts PrepareScreenlessStart changes (see above).
bool IsScreenlessStart();
// Applies the bus and hint settings for such a start; false (nothing done)
// for a player's start on a screen. Idempotent.
bool PrepareScreenlessStart();
// The heap settings above; false where the C library takes none.
bool SetUpClientHeap();
// The block size from which SetUpClientHeap maps each block on its own.
inline constexpr size_t kClientHeapMapThreshold = 128 * 1024;

class StartUpWatchdog {
public:
    using Clock = std::function<double()>;  // seconds, any origin
    // Called once, from the thread that found the silence (Check's caller):
    // the seconds without progress and the last step marked.
    using Expiry = std::function<void(double silentSeconds, const char* lastStep)>;

    StartUpWatchdog(double limitSeconds, Clock clock, Expiry expiry);
    ~StartUpWatchdog();  // Stop
    StartUpWatchdog(const StartUpWatchdog&) = delete;
    StartUpWatchdog& operator=(const StartUpWatchdog&) = delete;

    // Any thread. step: a text that lives as long as the program (a literal).
    void Progress(const char* step);
    // True once the limit has passed without progress (the expiry has then
    // run, once); false while progress is recent or after Stop.
    bool Check();
    // The checking thread (one at a time; none for a limit of 0 or less);
    // with 'noted' it also makes this watchdog the one NoteStartUpProgress
    // reaches.
    void Start(double pollSeconds, bool noted = true);
    // Ends the thread and the watch: start-up is over. Any thread but the
    // expiry's.
    void Stop();
    bool Expired() const { return m_expired.load(); }

private:
    const double m_limit;
    Clock m_clock;
    Expiry m_expiry;
    std::atomic<double> m_lastProgress;
    std::atomic<const char*> m_lastStep{"start"};
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_expired{false};
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::thread m_thread;
};

// Progress of the running watchdog (started and not stopped), if any.
void NoteStartUpProgress(const char* step);

}  // namespace Platform
