#pragma once
// What the main player keeps of its sign-in (79/1, 79/2, ENABLESIGN): the
// sign-in flags, the last sign-in date, a value kept as received and the
// three counters that unlock the sign-in prizes. KPlayerBase holds it
// (KPlayerBase::ActivityState(), base/KPlayerAreaState.h); the flags'
// methods are defined in activity/SignManager.cpp. A file that reads
// a member includes this header; the state is made with the player and
// lives as long as it.
#include <cstdint>

struct SPlayerActivityState {
    // Sign-in flags of the main player's block.
    static constexpr int32_t kSignFlagCount = 1024;
    uint8_t m_abySignFlag[kSignFlagCount / 8] = {};
    // The rest of the main player's sign-in record: the last sign-in date
    // (year less 1900, month 0-11, day 1-31, one unused byte), a value kept
    // as received, and the three counters that unlock the sign-in prizes
    // (A: type 2 rows, B: type 1, C: type 3).
    uint8_t m_abyLastSignDate[4] = {};
    uint32_t m_dwSignExtra = 0;
    uint16_t m_wSignCountA = 0;
    uint16_t m_wSignCountB = 0;
    uint16_t m_wSignCountC = 0;
};
