#pragma once
// The test server's side of the title and career pages: the title bits of
// each title file (63/6), the shown title (63/4) and a player of several
// careers (36/4 types 43 and 44):
//
//   63/6 (the file index at 16)   -> 63/6 with the world's bits of that file
//                                    (zeros for a file it keeps none of)
//   63/4 (the shown title)        -> 63/4 with the same title (applied; 255,
//                                    255, 0, 0 clears it)
//   36/4 sub-code 43 (a career key, its index at 5)
//                                 -> 36/4 type 43 kind 0 (the career becomes
//                                    the current one) for a key whose slot may
//                                    be switched to, else nothing
// Each is kept whole (Requests()), and so is every other 36/4 request (the
// points, sub-codes 2 and 27, which the session world answers). After the spawn the world sends the
// career slots (36/4 type 44): the first career current, the second one
// open to switch to, the third not yet open, and the career timer at
// kCareerTimerSeconds, stopped.
//
//   the say line "career"       -> the player's level becomes
//                                  kCareerChoiceLevel (36/4 type 0), the
//                                  level from which the character window
//                                  shows its career page, and the career
//                                  timer full (36/4 type 44 of no slots),
//                                  so the keys' buttons are free, and the
//                                  player standing (36/4 change of state
//                                  to 2), as a switch wants a player at
//                                  rest
//   36/4 sub-code 42 (a career chosen for a key: the key at 5, the career
//   at 6)                       -> the key takes the career (36/4 type 44
//                                  kind 0) and the level goes back to
//                                  levelAfterChoice
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "ProgressWorld.h"
#include "RequestLog.h"
#include "TestServer.h"

namespace testserver {

class CareerWorld {
public:
    static constexpr int kTitleFiles = 9;  // the client's title files 0-8
    static constexpr double kCareerTimerSeconds = 3725.0;
    // The careers of the three slots (the sample career table's 1, 2, 3).
    static constexpr uint8_t kCareers[3] = {1, 2, 3};
    // A slot's states on the wire: 0 current, 1 open to switch to, 2 not yet.
    static constexpr uint8_t kSlotCurrent = 0;
    static constexpr uint8_t kSlotOpen = 1;
    static constexpr uint8_t kSlotClosed = 2;
    static constexpr uint8_t kCareerChoiceLevel = 75;
    static constexpr double kCareerTimerFull = 10800.0;
    // The level the player is given back once a career was chosen.
    uint8_t levelAfterChoice = 1;

    CareerWorld();
    void SetMainId(uint64_t id) { m_qwMainId = id; }
    // The career slots after the spawn, the first one holding the points
    // the player invested and has left.
    std::vector<uint8_t> AfterSpawn(const int16_t invested[5], uint16_t remain) const;
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    const RequestLog& Requests() const { return m_requests; }

    static std::vector<uint8_t> TitleFlags(uint64_t id, uint8_t fileIndex, const std::array<uint8_t, 256>& bits);
    static std::vector<uint8_t> ShownTitle(uint64_t id, uint16_t adjFlag, uint16_t adjType, uint16_t nounFlag,
                                           uint16_t nounType);

    // The title bits the world keeps, by file index (each file's titles 0
    // and 1 held at the start).
    std::map<uint8_t, std::array<uint8_t, 256>> titleBits;
    uint8_t SlotState(int slot) const { return slot >= 0 && slot < 3 ? m_abySlotState[size_t(slot)] : kSlotClosed; }

private:
    uint64_t m_qwMainId = 0;
    std::array<uint8_t, 3> m_abySlotState{kSlotCurrent, kSlotOpen, kSlotClosed};
    RequestLog m_requests;
};

}  // namespace testserver
