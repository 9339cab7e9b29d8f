#pragma once
// SFlyingSkillCast: a pawn's cast of a skill that holds none of its five
// skill slots (a key elf's strike). It keeps the cast state (the skill
// record, the two cast timers, the casting flags, the cast-target entries)
// and the one flying skill object of the cast: an elf ball
// (KSkillEmitter_TrackBall2) that flies from the caster to the target in
// a fixed flight time and hands over no results.
//
// The flying objects come from CSkillManager::CastFlyingSkill and go back
// through Release: when the next cast finds the previous object idle (its
// ball has arrived), at the tick after its arrival, and when the cast
// state goes (the owner is destroyed). A new cast while the previous ball
// still flies ends that ball at once: a pawn has one flying object.
#include <cstdint>

#include "core/KVector.h"
#include "pawn/KPawnBase.h"

class KSkillEmitter_TrackBall2;
struct SSkillAttr;

struct SFlyingSkillCast {
    // The kind of the cast-target entry of an elf's strike.
    static constexpr uint8_t kElfStrikeTarget = 18;

    SFlyingSkillCast() = default;
    ~SFlyingSkillCast() { Release(); }
    SFlyingSkillCast(const SFlyingSkillCast&) = delete;
    SFlyingSkillCast& operator=(const SFlyingSkillCast&) = delete;

    // The cast state back to its start (the flying object stays).
    void Reset();
    // Moves the flying object on; once its ball has arrived it is released.
    void Tick(double dt);
    // The flying object goes (its effects at once).
    void Release();
    // No flying object, or one whose flight has ended.
    bool IsIdle() const;

    SSkillAttr* pSkill = nullptr;
    float fCastTime = 0.0f;
    float fLaunchTime = 0.0f;
    int32_t bCasting = 0;
    int32_t bLaunching = 0;
    KVector<SSkillTarget> vecTarget;
    uint16_t wDistance = 0;
    float fFactor = 0.0f;
    KSkillEmitter_TrackBall2* pFlying = nullptr;
    // Written by the ball when it arrives: pending back to 0, finish set.
    int32_t nPending = 0;
    int32_t nDirectFinish = 0;

    // Flying objects made and not yet released, in the whole process.
    static int32_t LiveObjects();
};
