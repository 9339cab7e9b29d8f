#pragma once
// KStateBase: one skill state (buff, debuff, timed condition) carried by a
// pawn. The server creates, refreshes and ends it (messages 42/4, 42/5, the
// NPC information 36/1); the object counts its remaining time down, fires
// its periodic effect every period of its record, spawns the record's start
// effect when it begins and its end effect when it ends, and asks the pawn
// for the transformation its record names (docs/pawns.md, "Skill states").
#include <cstdint>

#include "core/KMath.h"
#include "core/KObject.h"
#include "core/KVector.h"
#include "particles/KEmitterActor.h"

class KPawnBase;
struct SStateData;

class KStateBase : public KObject {
    DECLARE_KRUNTIME_CLASS(KStateBase)
public:
    static constexpr float kDefaultEffectScale = 0.6f;

    KStateBase() = default;
    ~KStateBase() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // Removes the emitters of the state, then KObject::Destroy.
    void Destroy() override;

    // Owner, record and caster; the period accumulator starts at the
    // record's period minus its delay, so the first effect comes after the
    // delay.
    void Setup(KPawnBase* owner, SStateData* record, uint32_t casterLow, uint32_t casterHigh);
    // Begins the state: the remaining time from the record's duration, the
    // start effect (start 1: also for a state the server lists again) and
    // the transformation request of the record's turn id.
    void InitState(int32_t start);
    // Ends the state: the transformation request ends; with the final flag
    // the record's end effect is spawned.
    void EndState(int32_t reason, int32_t finalEffect);
    // Counts the remaining time down (whole seconds, never below 0) and
    // fires the periodic effect each period (0 and 65535: none).
    void TickState(double dt);
    // The periodic effect: the record's third effect pack on the owner.
    virtual void DoPeriodicEffect();

    uint16_t GetStateID() const;

    KPawnBase* m_pOwner = nullptr;
    uint8_t m_byStackCount = 0;
    SStateData* m_pStateData = nullptr;
    uint32_t m_dwRemainTime = 0;  // seconds
    double m_dSecondAccum = 0.0;
    double m_dPeriodAccum = 0.0;
    KVector<SEmitterInfo> m_vecEmitter;
    uint32_t m_dwCasterID[2] = {0, 0};
    int32_t m_nHPPerEffect = 0;
    int32_t m_nMPPerEffect = 0;
    KVector3 m_vEffectPos;
    float m_fEffectScale = kDefaultEffectScale;
    uint16_t m_wValuePair[2][2] = {{0, 0}, {0, 0}};
    int32_t m_bStarted = 0;
    int32_t m_nPeriodicCount = 0;  // periodic effects fired
    uint16_t m_wPeriod = 0;        // the record's period, kept for the frame tick
};
