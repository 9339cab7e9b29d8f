#pragma once
// What a player keeps of its careers and life skills beyond its own career
// and job level: the career slots of multi-career and the current one, the
// career switch's timer, the pawn's own job experience and its maximum, its
// invested and remaining attribute points and learned-skill record (the
// multi-career accessors read a slot's instead while multi-career is on),
// and the life skills' experience limits. KPlayerBase holds it as
// m_JobState (base/KPlayerAreaState.h) and reads it through JobState(); its
// methods keep their names and sources (pawn/KPlayerBase_GamePlay_Job.cpp,
// _Points.cpp, _LifeSkill.cpp). A file that reads a member includes this
// header, so an edit here recompiles those files, not every file that knows
// the player. The state is made with the player and lives as long as it.
#include <cstdint>
#include <memory>
#include <vector>

#include "pawn/PlayerProgress.h"

struct SPlayerJobState {
    // The career slots (ENABLEMULTIPLEJOB) and the current one.
    std::vector<std::unique_ptr<SMultiJobInfo>> m_vecpMultiJob;
    int32_t m_nMultiJobIndex = 0;
    // The pawn's own job experience, remaining and invested points and
    // learned-skill record.
    uint32_t m_dwJobExp = 0;
    uint16_t m_wRemainConstPoint = 0;
    SConstPoint m_InvestConstPoint;
    SLearnSkillInfo m_LearnSkillInfo;
    // The experience the next job level needs (-1 before it is computed).
    int32_t m_nMaxJobExp = -1;
    // The career switch's timer: the seconds counted (held at three hours),
    // whether it runs and its rate.
    double m_dMultiJobTime = 0.0;
    uint8_t m_bMultiJobRunning = 0;
    uint8_t m_byMultiJobRate = 0;
    // The experience limits of the five life skills.
    uint32_t m_adwLifeSkillExpLimit[5] = {};
};
