#pragma once
// KSkillEmitter_TrackBall: glowing balls that gather at the caster and fly,
// each on its own curved, homing path, to the target (launch kind 1); every
// ball that arrives hands over its share of the result. The skill record's
// parameters 1-5 give pre-spawn (balls ride the caster's bones during the
// cast), speed (units per second), the launch layout (0, 1, 2), reverse
// (from the target to the caster) and aim-at-origin (the target's position
// instead of its "Link Hit" bone).
//
// While balls fly, game messages wait in one level of the message queue
// (opened at the launch, closed when the last ball is gone or the emitter is
// destroyed), so that damage lines appear as the balls hit.
//
// KSkillEmitter_TrackBall2 flies the same balls on a fixed flight time (the
// player's elf) and hands over no results.
#include "skills/KSkillEmitterBase.h"

class KSkillEmitter_TrackBall : public KSkillEmitterBase {
    DECLARE_KRUNTIME_CLASS(KSkillEmitter_TrackBall)
public:
    // One ball's path: deviation in the frame of the flight (x forward, y
    // sideways, z up), launch delay, launched.
    struct SBallRecord {
        KVector3 vDeviation;
        float fDelay = 0.0f;
        int32_t bLaunched = 0;
    };
    static constexpr int32_t kLayouts = 3;

    KSkillEmitter_TrackBall() = default;
    ~KSkillEmitter_TrackBall() noexcept(false) override = default;
    void class_PropertiesSetup() override;

    // Fewer than five skill parameters, or speed 0: logged, -1.
    int SetDefaultValue(const SSkillEmitterSpawn* spawn) override;
    // Pre-spawned balls, then the cast pack on the caster.
    void InitProperties() override;
    // The process time, and the cast effect ends.
    void StartMainEffect(float seconds) override;
    // The launch: once, and not after a stop.
    void StartMainEffectStep2() override;
    void Tick(double dt) override;
    void Destroy() override;
    // A ball that leaves takes its record with it.
    void EraseEmitter(KActor* emitter) override;
    // The main pack into the main list and one record per ball.
    void SpawnBall();
    // Puts every ball bound to a bone at the caster's bone.
    void SetMainEffectRot();

    int32_t m_bLaunched = 0;   // the balls have been launched
    int32_t m_bFinished = 0;   // the last ball is gone (the queue level closed)
    uint16_t m_wSpeed = 0;
    uint16_t m_wHitBone = 0xFFFF;
    int32_t m_bPreSpawn = 0;
    int32_t m_bReverse = 0;
    float m_fShare = 1.0f;
    uint8_t m_byLayout = 0;
    uint8_t m_byAimAtOrigin = 0;
    float m_fDecay = 1.0f;
    KVector<SBallRecord> m_vecBall;  // one per main-list entry, same order
    int32_t m_bQueueOpen = 0;        // this emitter holds a message-queue level
    int32_t m_nResultShares = 0;     // result shares handed over so far

protected:
    // Before the launch: the balls ride their anchor; the countdown runs.
    void TickBeforeLaunch(double dt);
    // After the launch: every ball steps toward the destination.
    void TickFlight(double dt);
    // The flight speed of one ball this frame.
    virtual float BallSpeed(float distance) const;
    // Whether balls hand over result shares.
    virtual bool HandsOverResults() const { return true; }
    // Whether the balls arrive on a flight time rather than by their speed
    // (a record of speed 0 is then no fault).
    virtual bool FliesOnTime() const { return false; }
    // The last ball is gone (or the flight cannot go on).
    virtual void FinishFlight();
    void CloseQueue();
    void LookUpHitBone(KPawnBase* target);
    KPawnBase* HitBonePawn(KPawnBase* target) const;
};

class KSkillEmitter_TrackBall2 : public KSkillEmitter_TrackBall {
    DECLARE_KRUNTIME_CLASS(KSkillEmitter_TrackBall2)
public:
    KSkillEmitter_TrackBall2() = default;
    ~KSkillEmitter_TrackBall2() noexcept(false) override = default;
    void class_PropertiesSetup() override;

    void Tick(double dt) override;
    void SetFlightTime(double seconds) { m_dFlightTime = seconds; }

    double m_dFlightTime = 0.0;
    double m_dElapsed = 0.0;
    // The caster's elf-skill record: pending state and direct-finish word,
    // set when the last ball is gone.
    int32_t* m_pElfPending = nullptr;
    int32_t* m_pElfDirectFinish = nullptr;

protected:
    // Distance / remaining flight time, kept as a float (a near target
    // would otherwise truncate to 0 and never arrive); once the time is out
    // every ball arrives.
    float BallSpeed(float distance) const override;
    bool HandsOverResults() const override { return false; }
    bool FliesOnTime() const override { return true; }
    void FinishFlight() override;
};
