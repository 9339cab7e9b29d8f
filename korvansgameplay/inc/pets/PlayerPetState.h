#pragma once
// The player's pet state (KPlayerBase::PetState(), base/KPlayerAreaState.h):
// the pet list and the hatch result, the pet on duty, the summoned pets the
// server reports, the controlled mob and the pet remarks' timers. KPlayerBase's
// pet methods (pets/KPlayerBase_GamePlay_Pet.cpp, _MobControl.cpp,
// _PetRevive.cpp) read it; a file of another area that reads it includes
// this header.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/PetAttrInfo.h"
#include "core/KBasicString.h"
#include "core/KVector.h"

class KPawnBase;

// One pet of the summoned-pet map the server reports (82/36): the pet id
// and its pawn's object id.
struct SPetPawnLink {
    uint64_t qwPetID = 0;
    uint64_t qwPawnID = 0;
    bool operator==(const SPetPawnLink&) const = default;
};

struct SPlayerPetState {
    // The pet list, the hatch result, the pet on duty (kept as its pet id,
    // resolved on use, so a list rebuilt or shortened never leaves it on
    // another pet), the pawn object id of the pet on duty, the summoned-pet
    // map the server reports (82/36), the extra pet slots (0-3), the pet
    // index the release confirmation acts on and the whole-second
    // accumulator of the pets' timers.
    SPetInfoList m_PetList;
    SPetInfoList m_HatchList;
    uint64_t m_qwSummonPetID = 0;  // the pet id of the pet on duty, 0 none
    uint64_t m_qwOnDutyPetActorID = 0;
    KVector<SPetPawnLink> m_vecSummonedPet;
    uint8_t m_byExtraPetSlots = 0;
    int32_t m_nReleasePetIndex = -1;
    float m_fPetSecondAccum = 0.0f;
    // The random numbers of the pet remarks and result texts (a, b
    // inclusive); the probability manager's unless a test puts its own.
    std::function<int32_t(int32_t, int32_t)> m_fnPetRandom;
    // The open-bot-window request (a pet put on duty while the pet-bot
    // window shows none), served at the next frame.
    int32_t m_bPendingPetMsg = 0;
    // The pawn of the controlled mob (65/2; null none; ForgetPawn drops it,
    // and so does the server's destroy order of its id).
    KPawnBase* m_pMobControlPawn = nullptr;
    // The last message-box evolution report shown.
    KBasicString m_strPetEvolutionReport;
};
