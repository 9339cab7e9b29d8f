/*
 * Runs the particle ring of one emitter: it turns the settings in m_pEmitter into SParticle slots,
 * then moves, colours and retires or respawns them step by step. ResetEmitter has to run first,
 * because it sets the owner, copies the ranges and sizes the ring that the other methods index.
 * UpdateParticles then drives each step: it spawns while the ring has unused slots, integrates the
 * live particles and passes them to UpdateParticleLooks for landing, scales, colour and velocity
 * limits. SpawnParticle fills one slot, whether for a new particle or one whose life ran out.
 * Emitters of one actor can read each other's particles through m_vecpEmitterProcs, so their
 * update order can affect the result.
 */
#include "particles/KEmitterBase.h"

#include <cmath>

#include "core/ClassPropertiesRiri.h"
#include "files/EngineManagers.h"
#include "core/EngineServices.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "particles/KEmitterActor.h"
#include "particles/KParticle.h"
#include "resources/KMaterial.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"

IMPLEMENT_KRUNTIME_CLASS(KEmitterBase, KResource, 0)

namespace {

// A data-driven float as an int32: truncated toward zero, saturating at the
// int32 limits; NaN gives 0.
int32_t EmitterBaseTrunc(float v) {
    // NaN is the one value that differs from itself. Both range tests below are false for it, so
    // without this line it would reach the cast, which is undefined for NaN.
    if (!(v == v)) return 0;
    // The literal rounds to 2147483648 as a float, so this catches the first value that does not
    // fit; the next float below, 2147483520, still casts.
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return int32_t(v);
}

KVector3 EmitterBaseMul(const KVector3& a, const KVector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

KVector3 EmitterBaseNormalised(KVector3 v) {
    v.Normalize();
    return v;
}

// NaN fails both comparisons and comes back unchanged.
float EmitterBaseClamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The frame with the three unit axes.
KCoords EmitterBaseIdentityFrame() {
    KCoords f;
    f.xAxis = {1.0f, 0.0f, 0.0f};
    f.yAxis = {0.0f, 1.0f, 0.0f};
    f.zAxis = {0.0f, 0.0f, 1.0f};
    return f;
}

// A respawn of a particle whose initial time overshoots its life spawns the
// slot again; this many times at most in a row, then the age is wrapped
// without a further draw (an initial time longer than every life would
// otherwise respawn for ever).
constexpr int kEmitterBaseMaxRespawnDepth = 4;

// The key-frame walk shared by the scales: K is the first key (list order)
// whose time is at least x = frac((repeats + 1) x rel); false when there is
// none. prev is the key before K (null for the first), f the blend factor.
template <class Key>
bool EmitterBaseFindKey(const KVector<Key*>& keys, float repeats, float rel, const Key*& key, const Key*& prev,
                        float& f) {
    // The keys are walked repeats + 1 times over a life: with repeats 1 and rel 0.75, y is 1.5 and
    // x is 0.5. At rel 1 with whole repeats x drops back to 0.
    const float y = (repeats + 1.0f) * rel;
    const float x = y - std::floor(y);
    prev = nullptr;
    // List order is taken as time order, so the keys need ascending times for the blend to run
    // between neighbours.
    for (const Key* k : keys) {
        if (!k) continue;
        if (k->m_fRelativeTime >= x) {
            key = k;
            const float pt = prev ? prev->m_fRelativeTime : 0.0f;
            // A key at time 0 would divide by zero, so its value is taken whole. Otherwise the
            // divisor is positive, since the previous key was passed over for lying below x. Keys
            // at 0.2 and 0.6 with x 0.3 give f = 0.25.
            f = k->m_fRelativeTime == 0.0f ? 1.0f : (x - pt) / (k->m_fRelativeTime - pt);
            return true;
        }
        prev = k;
    }
    return false;
}

// The interpolated value of a vector scale; false when no key applies.
template <class Key>
bool EmitterBaseVectorKey(const KVector<Key*>& keys, float repeats, float rel, KVector3 Key::*member,
                          KVector3& out) {
    const Key* key = nullptr;
    const Key* prev = nullptr;
    float f = 0.0f;
    // On failure out is left alone, so the caller keeps what it had: a neutral 1 for the size, but
    // last step's value for the velocity and revolution scales.
    if (!EmitterBaseFindKey(keys, repeats, rel, key, prev, f)) return false;
    // Before the first key the blend starts from 1. A first key of 3 at time 0.5, read at x 0.25,
    // gives 1 + 2 x 0.5 = 2.
    const KVector3 p = prev ? prev->*member : KVector3{1.0f, 1.0f, 1.0f};
    out = p + (key->*member - p) * f;
    return true;
}

void EmitterBaseSort(KRange& r) {
    if (r.m_fMax < r.m_fMin) std::swap(r.m_fMin, r.m_fMax);
}

// P + f x (K - P) bound by bound, the two bounds sorted after each step.
KRange EmitterBaseLerpRange(const KRange& p, const KRange& k, float f) {
    // From {0, 10} towards {4, 6} with f 0.5 the deltas {4, -4} sort to {-4, 4}, halve to {-2, 2}
    // and give {-2, 12}; a blend without the sorting would give {2, 8}.
    KRange d{k.m_fMin - p.m_fMin, k.m_fMax - p.m_fMax};
    EmitterBaseSort(d);
    d = {d.m_fMin * f, d.m_fMax * f};
    EmitterBaseSort(d);
    KRange out{p.m_fMin + d.m_fMin, p.m_fMax + d.m_fMax};
    EmitterBaseSort(out);
    return out;
}

uint8_t EmitterBaseLerpByte(uint8_t p, uint8_t k, float f) {
    // With f between 0 and 1 the result stays between the two bytes, and the fraction is dropped:
    // 255 to 0 at f 0.5 gives 127.
    return uint8_t(EmitterBaseTrunc(float(p) + f * (float(k) - float(p))));
}

}  // namespace

void KEmitterBase::class_PropertiesSetup() {}

void KEmitterBase::Init() {
    K_GUARD_BEGIN
    KResource::Init();
    // Paired with DestroyMaterialProperity in Destroy. ResetEmitter tests the pointer for null
    // before it stores the material name in it.
    m_pMaterialProp = CreateMaterialProperity();
    K_GUARD_END(u"KEmitterBase::Init")
}

void KEmitterBase::Destroy() {
    K_GUARD_BEGIN
    m_vecParticles.Resize(0);
    DestroyMaterialProperity(m_pMaterialProp);
    // A procedure is owned by its emitter actor, never filed with the resource
    // manager, so it ends as a plain object: no reference-count check and no
    // resource-size accounting.
    KObject::Destroy();
    K_GUARD_END(u"KEmitterBase::Destroy")
}

int KEmitterBase::FillVertexBuffer(void*, void*) { return 0; }

// Null when the engine services, the active level or its terrain is absent; UpdateParticles then
// simply makes no landing test.
KTerrain* KEmitterBase::GetLandingTerrain() {
    SEngineServices* engine = EngineServices();
    if (!engine) return nullptr;
    KLevel* level = engine->GetActiveKLevel();
    return level ? level->m_pTerrain : nullptr;
}

// Restarts the emitter from its settings and draws new random delays. The owner may be null:
// spawning and updating then do nothing until a later reset supplies one.
void KEmitterBase::ResetEmitter(KEmitterActor* owner) {
    K_GUARD_BEGIN
    m_dSoundDelay = 0.0;
    m_pOwner = owner;
    m_nUsedParticles = 0;
    m_nNextParticle = 0;
    m_nSpawnCount = 0;
    m_bReset = 1;
    m_bFinished = 0;
    m_bWarmedUp = 0;
    m_bSoundStarted = 0;
    const KEmitter* def = m_pEmitter;
    // With no settings the ring is emptied, so that SpawnParticle and UpdateParticles, which also
    // test m_pEmitter, have no old particles to work on.
    if (!def) {
        m_nRingSize = m_nCapacity = 0;
        m_vecParticles.Resize(0);
        return;
    }
    // A negative particle count gives an empty ring.
    m_nRingSize = m_nCapacity = def->m_nNumParticles > 0 ? def->m_nNumParticles : 0;
    m_fInitialDelay = def->m_InitialDelayRange.GetRandom();
    m_fAutoResetDelay = def->m_AutoResetTimeRange.GetRandom();
    m_bRespawnDead = def->m_bRespawnDeadParticles ? 1 : 0;
    m_bAutoResetOn = def->m_bAutoReset ? 1 : 0;
    m_fFadeOutStart = def->m_fFadeOutStartTime;
    // Spawning reads these copies, so a change to the same fields in the settings shows only after
    // the next reset, while values read through def directly take effect at once.
    m_LifeRange = def->m_LifetimeRange;
    m_ColorRange = def->m_ColorRandRange;
    m_SizeRange = def->m_StartSizeRange;
    m_LocationRange = def->m_StartLocationRange;
    m_RadiusRange = def->m_SphereRadiusRange;
    m_fSpawnRate = def->m_fInitialParticlesPerSecond;
    if (m_pMaterialProp) {
        m_pMaterialProp->SetFullPkgName(def->m_strMaterialRes);
        // The disabled test comes first, so a disabled emitter never asks for its material here. A
        // missing material is only logged, and the reset carries on.
        if (!def->m_bDisabled && !m_pMaterialProp->DirectGetResource()) {
            const KBasicString package = owner ? owner->m_strPackageName : KBasicString(kNullResourceName);
            const KBasicString material = m_pMaterialProp->GetFullName();
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"lose resource emitter=%s texture=%s!!\n",
                                                package.c_str(), material.c_str());
        }
    }
    // Shrinking to zero first makes the second call grow from an empty ring instead of keeping
    // particles of the previous run.
    m_vecParticles.Resize(0);
    m_vecParticles.Resize(m_nRingSize);
    K_GUARD_END(u"KEmitterBase::ResetEmitter")
}

// Emits the whole particles due in this step and returns the fraction, which the caller hands back
// as carry. Rate 10, dt 0.25 and carry 0 give 2.5: two particles now, 0.5 kept. The next step then
// gives exactly three.
float KEmitterBase::SpawnParticles(float carry, float rate, float dt) {
    K_GUARD_BEGIN
    if (!(rate > 0.0f) || !m_pOwner) return 0.0f;
    const float f = rate * dt + carry;
    const float whole = std::floor(f);
    float result = f - whole;
    // An infinite rate (a mean life of 0) leaves no meaningful fraction.
    if (!std::isfinite(result)) result = 0.0f;
    const float h = 1.0f / rate;
    // Age of the first particle at the end of the step; later ones are each h younger. In the
    // example above h is 0.1 and the ages are 0.15 and 0.05, and the next step gives 0.2, 0.1 and
    // 0, so births stay evenly spaced across steps.
    const float a0 = dt + h * (carry - 1.0f);
    // Clamped while still a float, so an infinite or NaN count is harmless.
    const float clamped = !(whole > 0.0f) ? 0.0f : (whole > float(m_nCapacity) ? float(m_nCapacity) : whole);
    // A step goes round the ring once at most. With no capacity the loop does not run, which also
    // keeps the modulo below from dividing by zero.
    const int32_t n = m_nCapacity > 0 ? int32_t(clamped) : 0;
    const KVector3 zero;
    for (int32_t i = 0; i < n; ++i) {
        // The age already covers this step, so PF_FRESH tells UpdateParticles not to advance the
        // particle again in the same call.
        SpawnParticle(m_nNextParticle, a0 - h * float(i), PF_FRESH, 0, &zero);
        // The used count is a high-water mark: deaths do not lower it, and UpdateParticles scans
        // the slots below it.
        if (m_nNextParticle + 1 > m_nUsedParticles) m_nUsedParticles = m_nNextParticle + 1;
        m_nNextParticle = (m_nNextParticle + 1) % m_nCapacity;
    }
    return result;
    K_GUARD_END(u"KEmitterBase::SpawnParticles")
}

void KEmitterBase::SpawnParticle(int32_t index, float age, uint32_t extraFlags, int32_t, const KVector3* offset) {
    K_GUARD_BEGIN
    const KEmitter* def = m_pEmitter;
    // Requests that cannot be met are dropped silently. The negated test refuses a maximum life
    // that is zero, negative or NaN.
    if (m_nRingSize == 0 || !m_pOwner || !def || !(m_LifeRange.m_fMax > 0.0f) || index < 0 ||
        index >= m_vecParticles.Count())
        return;
    KEmitterActor* owner = m_pOwner;
    CProbabilityManager* random = CProbabilityManager::Instance();
    SParticle& p = m_vecParticles[index];
    KVector3& v = p.m_vVelocity;

    // 1-3: start location.
    p.m_vPos = def->m_vStartLocationOffset;
    v = def->m_StartVelocityRange.GetRandom();
    const int32_t shape = def->m_nStartLocationShape;
    // Shape 0 adds a draw from the location range, 1 a sphere offset and 2 a polar offset; shape 3
    // adds all three.
    if (shape == 0 || shape == 3) p.m_vPos += m_LocationRange.GetRandom();
    if (shape == 1 || shape == 3) {
        KVector3 d;
        // Spawn types 1 and 2 space the slots evenly round a turn, forwards or backwards. A ring
        // of 8 has a step of 8191, so slot 3 sits 24573 units, about 135 degrees, from the initial
        // rotation.
        const int32_t step = m_nRingSize != 0 ? 65535 / m_nRingSize : 0;
        const int32_t angle = def->m_nSpawnType == 1   ? int32_t(def->m_wSequenceInitRot) + step * index
                              : def->m_nSpawnType == 2 ? int32_t(def->m_wSequenceInitRot) - step * index
                                                       : 0;
        if (def->m_nSphereType == 1) {
            if (def->m_nSpawnType == 1 || def->m_nSpawnType == 2) {
                d = KVector3{1.0f, 0.0f, 0.0f}.RotateAboutAxis({0.0f, 0.0f, -1.0f}, angle);
            } else {
                const KVector3 u = KVector3::RandomDirection();
                // Sphere type 1 keeps the direction in the plane z = 0, type 2 in x = 0. Dropping
                // a component shortens the vector, hence the Normalize afterwards, without which
                // the radius would come out too small.
                d = {u.x, u.y, 0.0f};
            }
            d.Normalize();
        } else if (def->m_nSphereType == 2) {
            if (def->m_nSpawnType == 1 || def->m_nSpawnType == 2) {
                d = KVector3{0.0f, 0.0f, 1.0f}.RotateAboutAxis({1.0f, 0.0f, 0.0f}, angle);
            } else {
                const KVector3 u = KVector3::RandomDirection();
                d = {0.0f, u.y, u.z};
            }
            d.Normalize();
        } else {
            d = KVector3::RandomDirection();
        }
        p.m_vPos += d * m_RadiusRange.GetRandom();
    }
    if (shape == 2 || shape == 3) {
        // x and y are angles and z is the distance. The second angle is measured from the +z axis:
        // at 0 the offset points straight along z.
        const KVector3 w = def->m_StartLocationPolarRange.GetRandom();
        const int32_t a = EmitterBaseTrunc(w.x);
        const int32_t b = EmitterBaseTrunc(w.y);
        p.m_vPos += KVector3{KGlobalMath::KCos(a) * KGlobalMath::KSin(b), KGlobalMath::KSin(a) * KGlobalMath::KSin(b),
                             KGlobalMath::KCos(b)} *
                    w.z;
    }

    // 4-5: position from another emitter's particle.
    m_nSpawnCount = int32_t(uint32_t(m_nSpawnCount) + 1u);  // wraps instead of overflowing
    m_bLocationFromOther = 0;
    const KCoords identity = EmitterBaseIdentityFrame();
    if (const SParticle* q = OtherEmitterParticle(def->m_nAddLocationFromOtherEmitter)) {
        // The other emitter's particle is relative to the owner in coordinate system 1, so it is
        // only turned by the owner's rotation. Otherwise the owner's position is taken off, and
        // the placement step below adds it again for system 0.
        const KEmitterBase* other = owner->m_vecpEmitterProcs[def->m_nAddLocationFromOtherEmitter];
        if (other->m_pEmitter && other->m_pEmitter->m_nCoordinateSystem == 1)
            p.m_vPos += q->m_vPos.ToLocalDirection(identity.RotatedByReverse(owner->m_Rot));
        else
            p.m_vPos += q->m_vPos - owner->m_Pos;
        m_bLocationFromOther = 1;
        p.m_vOtherDir = EmitterBaseNormalised(q->m_vPos - q->m_vPrevPos);
    }

    // 6: rotation of the position.
    const KCoords f1 = identity.RotatedByReverse(def->m_RotationOffset);
    // f1 holds the settings' rotation offset, f2 adds the owner's rotation. The velocity is turned
    // by the same frame further down, so that position and velocity stay aligned.
    const KCoords f2 = f1.RotatedByReverse(owner->m_Rot);
    if (def->m_nUseRotationFrom == 1) p.m_vPos = p.m_vPos.ToLocalDirection(f2);
    else if (def->m_nUseRotationFrom == 2) p.m_vPos = p.m_vPos.ToLocalDirection(f1);

    // 7-13: revolution, world placement, colour, life, age, size.
    p.m_vRevolutionCenter = def->m_RevolutionCenterOffsetRange.GetRandom();
    p.m_vRevolutionRate = def->m_RevolutionsPerSecondRange.GetRandom();
    // System 0 places the particle in the world, carrying the owner's position in m_vPos from here
    // on. Code that reads the position must therefore check the coordinate system first.
    if (def->m_nCoordinateSystem == 0) {
        p.m_vPos += owner->m_Pos + owner->m_vMotion * age;
        p.m_vRevolutionCenter += owner->m_Pos;
    }
    p.m_vColorFactor = {1.0f, 1.0f, 1.0f};
    if (offset) p.m_vPos += *offset;
    // Taken before velocity x age is added below, so both remain at the birth point.
    p.m_vPrevPos = p.m_vSpawnPos = p.m_vPos;
    p.m_vColorFactor = EmitterBaseMul(p.m_vColorFactor, m_ColorRange.GetRandom());
    p.m_fLifetime = m_LifeRange.GetRandom();
    const float t = def->m_InitialTimeRange.GetRandom() + age;
    p.m_fTime = p.m_fPrevTime = t;
    p.m_nReserved = 0;
    // Plain assignment, so a reused slot loses the PF_LANDED of its former particle, which would
    // otherwise hold the new one in place.
    p.m_nFlags = extraFlags | PF_ALIVE;
    p.m_vStartSize = m_SizeRange.GetRandom();
    if (m_bUniformSize) p.m_vStartSize.y = p.m_vStartSize.z = p.m_vStartSize.x;
    p.m_vSize = p.m_vStartSize;

    // 14-20: velocity.
    v += def->m_vAcceleration * age;
    p.m_vVelocityScale = p.m_vRevolutionScale = {1.0f, 1.0f, 1.0f};
    if (def->m_nUseRotationFrom == 1) v = v.ToLocalDirection(f2);
    else if (def->m_nUseRotationFrom == 2) v = v.ToLocalDirection(f1);
    const int32_t direction = def->m_nVelocityDirection;
    // Directions 1, 2 and 4 multiply the start velocity by a unit vector axis by axis, so an axis
    // with no start speed stays still. Direction 3 instead adds a radial speed along that vector.
    if (direction >= 1 && direction <= 4) {
        const bool relative = def->m_nCoordinateSystem == 1;
        if (direction == 4) {
            // Pushes away from the centre of the start area for positive speeds. A particle at x =
            // 10 with the centre at 0 has the unit vector (-1, 0, 0), so a speed of 50 on each
            // axis becomes 50 along +x.
            const KVector3 w = relative ? p.m_vPos : p.m_vPos - owner->m_Pos;
            KVector3 c = def->m_vStartLocationOffset;
            if (shape == 0 || shape == 3) c += m_LocationRange.GetCenter();
            else if (shape == 2) c += def->m_StartLocationPolarRange.GetCenter();
            v = -EmitterBaseMul(v, EmitterBaseNormalised(c - w));
        } else {
            const KVector3 d = EmitterBaseNormalised(relative ? p.m_vPos : owner->m_Pos - p.m_vPos);
            if (direction == 1) v = -EmitterBaseMul(v, d);
            else if (direction == 2) v = EmitterBaseMul(v, d);
            else v += d * def->m_StartVelocityRadialRange.GetRandom();
        }
    }
    if (m_bLocationFromOther && def->m_bDirectToOtherEmitter) {
        const KVector3 n = EmitterBaseNormalised(p.m_vOtherDir.Cross({0.0f, 0.0f, 1.0f}));
        // Rounding can leave a unit vector's z slightly beyond 1, where acos would return NaN.
        const float c = EmitterBaseClamp(p.m_vOtherDir.z, -1.0f, 1.0f);
        const int32_t theta = EmitterBaseTrunc(std::acos(c) * 32768.0f / 3.1415193f);
        v = v.RotateAboutAxis(n, theta);
    }
    if (const SParticle* q = OtherEmitterParticle(def->m_nAddVelocityFromOtherEmitter))
        v += EmitterBaseMul(q->m_vVelocity, def->m_AddVelocityMultiplierRange.GetRandom());
    // Moves the particle along the path it has covered since birth: age 0.05 at speed 100 is 5
    // units. Particles of one step thus spread out instead of starting in a clump.
    p.m_vPos += v * age;

    // 21-24: spin and texture cell.
    p.m_vStartSpin = def->m_StartSpinRange.GetRandom();
    p.m_vSpinRate = def->m_SpinsPerSecondRange.GetRandom();
    p.m_vSpinScale = {1.0f, 1.0f, 1.0f};
    for (int32_t& accum : p.m_nSpinAccum) accum = 0;
    // Each axis has its own chance of reversing: the larger the setting, the more draws fall below
    // it.
    if (random->DirectGetFLOATRandomNumber() < def->m_vSpinCCWorCW.x) p.m_vSpinRate.x = -p.m_vSpinRate.x;
    if (random->DirectGetFLOATRandomNumber() < def->m_vSpinCCWorCW.y) p.m_vSpinRate.y = -p.m_vSpinRate.y;
    if (random->DirectGetFLOATRandomNumber() < def->m_vSpinCCWorCW.z) p.m_vSpinRate.z = -p.m_vSpinRate.z;
    // Spins are set in turns and stored in angle units from here on; a quarter turn becomes
    // 16383.75.
    p.m_vStartSpin = p.m_vStartSpin * 65535.0f;
    p.m_vSpinRate = p.m_vSpinRate * 65535.0f;
    if (def->m_bUseRandomSubdivision) {
        const float u = random->DirectGetFLOATRandomNumber();
        // With an end set, the cell is drawn from start up to but not including end: 2 to 6 with u
        // 0.9 gives 5.6, cell 5. An end of 0 draws from the whole grid.
        if (def->m_nSubdivisionEnd != 0)
            p.m_nSubdivision = EmitterBaseTrunc(float(def->m_nSubdivisionStart) +
                                                u * float(def->m_nSubdivisionEnd - def->m_nSubdivisionStart));
        else
            p.m_nSubdivision =
                EmitterBaseTrunc(u * float(def->m_nTextureUSubdivisions) * float(def->m_nTextureVSubdivisions));
    } else {
        // -1 marks that no random cell was chosen.
        p.m_nSubdivision = -1;
    }

    // 25: an initial time beyond the life starts the slot again with the overshoot.
    if (p.m_fTime > p.m_fLifetime && p.m_fLifetime != 0.0f) {
        const float wrapped = std::fmod(p.m_fTime, p.m_fLifetime);
        if (m_nRespawnDepth < kEmitterBaseMaxRespawnDepth) {
            ++m_nRespawnDepth;
            const KVector3 zero;
            // The depth is a member, so it must be restored on an exception too; otherwise later
            // spawns would start with fewer respawns left.
            try {
                SpawnParticle(index, wrapped, 0, 0, &zero);
            } catch (...) {
                --m_nRespawnDepth;
                throw;
            }
            --m_nRespawnDepth;
        } else {
            // At the limit the slot keeps the values just drawn and only its time is folded back
            // into the life.
            p.m_fTime = p.m_fPrevTime = wrapped;
        }
    }
    m_bFinished = 0;
    K_GUARD_END(u"KEmitterBase::SpawnParticle")
}

// Picks a used slot of emitter k in turn, by spawn count: count 7 with 3 used slots gives slot 1.
// A negative k means no emitter. The slot's flags are not looked at, so the particle may be dead,
// and the pointer is good only until that ring is resized.
const SParticle* KEmitterBase::OtherEmitterParticle(int32_t k) const {
    if (!m_pOwner || k < 0 || k >= m_pOwner->m_vecpEmitterProcs.Count()) return nullptr;
    const KEmitterBase* other = m_pOwner->m_vecpEmitterProcs[k];
    if (!other || other->m_nUsedParticles <= 0) return nullptr;
    const int32_t slot = m_nSpawnCount % other->m_nUsedParticles;
    // The spawn count can wrap to a negative number, and the remainder is then negative as well.
    if (slot < 0 || slot >= other->m_vecParticles.Count()) return nullptr;
    return &other->m_vecParticles[slot];
}

// Advances the emitter by dt and returns the number of live particles.
int32_t KEmitterBase::UpdateParticles(float dt) {
    K_GUARD_BEGIN
    if (!m_pOwner || !m_pEmitter) return 0;
    const KEmitter* def = m_pEmitter;
    KEmitterActor* owner = m_pOwner;

    float rate = 0.0f;
    // Once every slot has been used, spawning stops; from then on slots come back to life only
    // through the respawn below.
    if (m_nUsedParticles < m_nCapacity) {
        // Automatic spawning fills the ring in one mean life: 100 particles living 2 to 4 give
        // about 33 per unit of time.
        rate = def->m_bAutomaticInitialSpawning
                   ? float(m_nCapacity) / ((m_LifeRange.m_fMin + m_LifeRange.m_fMax) * 0.5f)
                   : m_fSpawnRate;
        if (rate > 0.0f) m_fSpawnCarry = SpawnParticles(m_fSpawnCarry, rate, dt);
    }
    // A NaN rate counts as none.
    if (!(rate > 0.0f)) rate = 0.0f;

    KTerrain* terrain = def->m_bEnableCollision && def->m_nCoordinateSystem != 1 ? GetLandingTerrain() : nullptr;
    const bool relative = def->m_nCoordinateSystem == 1;
    // Read after spawning, so the particles born in this step are included.
    const int32_t last = m_nUsedParticles < m_nCapacity ? m_nUsedParticles : m_nCapacity;
    int32_t dead = 0;
    for (int32_t i = 0; i < last; ++i) {
        if (i >= m_vecParticles.Count()) {
            CLogManager::Instance()->LogMessage(LOG_FATAL, kLogCategory, u"(%s:%d) %s\n", u"Src\\KEmitterBase", 461,
                                                u"KEmitterBase::UpdateParticles() Error.... ");
            char16_t text[256];
            FormatWideString(text, 256, u"%s (at :%d)", u"KEmitterBase::UpdateParticles() Error.... ", 461);
            ThrowWideException(text);
        }
        SParticle* p = &m_vecParticles[i];
        if (!(p->m_nFlags & PF_ALIVE)) {
            ++dead;
            continue;
        }
        // A landed particle stays where it is but still ages and changes its looks. Coordinate
        // system 1 ignores the flag.
        bool move = !((p->m_nFlags & PF_LANDED) && !relative);
        if (p->m_nFlags & PF_FRESH) {
            move = false;
            p->m_nFlags &= ~uint32_t(PF_FRESH);
        } else {
            p->m_fPrevTime = p->m_fTime;
            p->m_fTime += dt;
        }

        if (p->m_fLifetime < p->m_fTime) {
            if (!m_bRespawnDead) {
                // The particle leaves the loop here, so neither its looks nor OnParticleUpdated
                // run for it again.
                ++dead;
                p->m_nFlags &= ~uint32_t(PF_ALIVE);
                continue;
            }
            const float a = def->m_InitialTimeRange.GetRandom();
            // The time past the end of life carries over: life 2 and time 2.1 restart at age 0.1,
            // plus the drawn initial time. This keeps a respawning stream evenly timed.
            const float age =
                p->m_fLifetime != 0.0f ? std::fmod(p->m_fTime - p->m_fLifetime + a, p->m_fLifetime) : 0.0f;
            const KVector3 zero;
            SpawnParticle(i, age, 0, 0, &zero);
            p = &m_vecParticles[i];
        } else if (move) {
            KVector3& v = p->m_vVelocity;
            v += def->m_vAcceleration * dt;
            p->m_vPrevPos = p->m_vPos;
            const KVector3 step = EmitterBaseMul(p->m_vVelocityScale, v) * dt;
            if (def->m_nCoordinateSystem == 0 && def->m_bIndependentOverTime) {
                const KVector3 n = p->m_vPos + step;
                // k grows with age and stops at 1. At k 0.5 the particle sits halfway between the
                // owner and its own path, and at 1 it is fully free. The negated test below also
                // turns NaN into 1.
                float k = p->m_fLifetime != 0.0f ? def->m_fIndependentOverTimeRate * p->m_fTime / p->m_fLifetime
                                                 : 1.0f;
                if (!(k < 1.0f)) k = 1.0f;
                p->m_vPos = n * k + owner->m_Pos * (1.0f - k);
            } else {
                p->m_vPos += step;
            }
            if (def->m_bUseRevolution) {
                const KVector3 c = p->m_vRevolutionCenter;
                KVector3 e = p->m_vPos - c;
                if (def->m_bUseVectorScale) {
                    const float rel =
                        p->m_fLifetime != 0.0f ? EmitterBaseClamp(p->m_fTime / p->m_fLifetime, 0.0f, 1.0f) : 0.0f;
                    // The keys still ahead of the particle's age all multiply the arm. With keys
                    // at 0.5 and 1.0, both count at rel 0.3 and only the second at 0.7.
                    for (const KTimeScale* key : def->m_vecpVectorScale)
                        if (key && key->m_fRelativeTime >= rel) e = EmitterBaseMul(e, key->m_vRelativeSize);
                }
                // rate x scale x dt x 65535, left to right: grouping dt with
                // 65535 first rounds differently and can give another angle.
                const KVector3 rs = EmitterBaseMul(p->m_vRevolutionRate, p->m_vRevolutionScale);
                const auto angle = [dt](float turns) { return EmitterBaseTrunc(turns * dt * 65535.0f); };
                // Rotations do not commute, so the x, y, z order is part of the path.
                e = e.RotateAboutAxis({1.0f, 0.0f, 0.0f}, angle(rs.x));
                e = e.RotateAboutAxis({0.0f, 1.0f, 0.0f}, angle(rs.y));
                e = e.RotateAboutAxis({0.0f, 0.0f, 1.0f}, angle(rs.z));
                p->m_vPos = c + e;
            }
        }
        // (A respawned particle continues here with the move flag as above.)
        if (p->m_nFlags & PF_ALIVE) UpdateParticleLooks(*p, dt, move && terrain != nullptr ? terrain : nullptr);
        OnParticleUpdated(dt, i);
    }

    // An emitter finishes only when nothing can bring a particle back: no live slot, no spawning
    // in this step and no respawn. With a rate of 0 and no used slots it finishes at once.
    m_bFinished = (dead >= m_nCapacity || dead == m_nUsedParticles) && rate == 0.0f && !m_bRespawnDead ? 1 : 0;
    return m_nUsedParticles - dead;
    K_GUARD_END(u"KEmitterBase::UpdateParticles")
}

// Runs after the move, so the velocity and revolution scales, the limits and the loss set here act
// on the next step's movement.
void KEmitterBase::UpdateParticleLooks(SParticle& p, float dt, KTerrain* terrain) {
    const KEmitter* def = m_pEmitter;
    CProbabilityManager* random = CProbabilityManager::Instance();
    KVector3& v = p.m_vVelocity;

    // g: landing.
    bool landed = false;
    if (terrain) {
        float distance = 0.0f;
        KVector3 point, normal;
        if (terrain->CheckIntersectHeight(p.m_vPrevPos, distance, point, 1.0f, normal)) {
            p.m_vPos = point;
            landed = true;
        }
    }

    // h-l: the key-frame scales.
    const bool hasLife = p.m_fLifetime != 0.0f;
    const float rel = hasLife ? EmitterBaseClamp(p.m_fTime / p.m_fLifetime, 0.0f, 1.0f) : 0.0f;
    KVector3 s{1.0f, 1.0f, 1.0f};
    if (def->m_bUseSizeScale) {
        if (def->m_bUseRegularSizeScale) {
            // Shrinks with time without using keys: full size at time 0, half at 1, a third at 2.
            const float k = 1.0f / (p.m_fTime + 1.0f);
            s = {k, k, k};
        } else if (hasLife) {
            EmitterBaseVectorKey(def->m_vecpSizeScale, def->m_fSizeScaleRepeats, rel, &KTimeScale::m_vRelativeSize, s);
        }
    }
    // Built from the start size each step, so scales do not compound.
    p.m_vSize = EmitterBaseMul(p.m_vStartSize, s);
    if (def->m_bUseVelocityScale && hasLife)
        EmitterBaseVectorKey(def->m_vecpVelocityScale, def->m_fVelocityScaleRepeats, rel,
                             &KParticleVelocityScale::m_vRelativeVelocity, p.m_vVelocityScale);
    if (def->m_bUseRevolutionScale && hasLife)
        EmitterBaseVectorKey(def->m_vecpRevolutionScale, def->m_fRevolutionScaleRepeats, rel,
                             &KParticleRevolutionScale::m_vRelativeRevolution, p.m_vRevolutionScale);
    if (def->m_bUseRotationScale && hasLife) {
        const KParticleRotationScale* key = nullptr;
        const KParticleRotationScale* prev = nullptr;
        float f = 0.0f;
        if (EmitterBaseFindKey(def->m_vecpRotationScale, def->m_fRotationScaleRepeats, rel, key, prev, f)) {
            // Before the first key the spin blend starts from a default range, not from 1 as the
            // vector scales do.
            const KRangeVector zero;
            const KRangeVector& pr = prev ? prev->m_vRelativeSpins : zero;
            const KRange rx = EmitterBaseLerpRange(pr.x, key->m_vRelativeSpins.x, f);
            const KRange ry = EmitterBaseLerpRange(pr.y, key->m_vRelativeSpins.y, f);
            const KRange rz = EmitterBaseLerpRange(pr.z, key->m_vRelativeSpins.z, f);
            // The scale is drawn anew each step, and so is its sign below, so it can vary even
            // between equal keys.
            const float z = rz.GetRandom();
            const float y = ry.GetRandom();
            const float x = rx.GetRandom();
            p.m_vSpinScale = {x, y, z};
            if (random->DirectGetFLOATRandomNumber() < def->m_vSpinCCWorCW.x) p.m_vSpinScale.x = -p.m_vSpinScale.x;
            if (random->DirectGetFLOATRandomNumber() < def->m_vSpinCCWorCW.y) p.m_vSpinScale.y = -p.m_vSpinScale.y;
            if (random->DirectGetFLOATRandomNumber() < def->m_vSpinCCWorCW.z) p.m_vSpinScale.z = -p.m_vSpinScale.z;
            p.m_vSpinScale = p.m_vSpinScale * 65535.0f;
        }
    }

    // m: colour.
    KColor c(255, 255, 255, 255);
    if (def->m_bUseColorScale && hasLife) {
        const KParticleColorScale* key = nullptr;
        const KParticleColorScale* prev = nullptr;
        float f = 0.0f;
        if (EmitterBaseFindKey(def->m_vecpColorScale, def->m_fColorScaleRepeats, rel, key, prev, f)) {
            const KColor pc = prev ? prev->m_Color : KColor(255, 255, 255, 255);
            // Only red, green and blue follow the keys; alpha stays at 255 until the fades.
            c.r = EmitterBaseLerpByte(pc.r, key->m_Color.r, f);
            c.g = EmitterBaseLerpByte(pc.g, key->m_Color.g, f);
            c.b = EmitterBaseLerpByte(pc.b, key->m_Color.b, f);
        }
    }
    c.r = uint8_t(EmitterBaseTrunc(float(c.r) * p.m_vColorFactor.x));
    c.g = uint8_t(EmitterBaseTrunc(float(c.g) * p.m_vColorFactor.y));
    c.b = uint8_t(EmitterBaseTrunc(float(c.b) * p.m_vColorFactor.z));

    // n: fades.
    const bool fadeOut = def->m_bFadeOut && m_fFadeOutStart < p.m_fTime;
    const bool fadeOutApplies = fadeOut && def->m_fFadeOutStartTime != p.m_fLifetime;
    const bool fadeInApplies =
        def->m_bFadeIn && p.m_fTime < def->m_fFadeInEndTime && def->m_fFadeInEndTime != 0.0f;
    if (fadeOutApplies || fadeInApplies) {
        float k;
        const float* factor;
        // Fade-out takes precedence when both are active. Start 3, life 4 and time 3.5 give k 0.5,
        // so a factor of 1 takes 127.5 off the channel. Fade-in runs the other way: end 2 and time
        // 0.5 give k 0.75, which falls to 0 at the end time.
        if (fadeOut) {
            k = (p.m_fTime - m_fFadeOutStart) / (p.m_fLifetime - m_fFadeOutStart);
            factor = def->m_FadeOutFactor;
        } else {
            k = (def->m_fFadeInEndTime - p.m_fTime) / def->m_fFadeInEndTime;
            factor = def->m_FadeInFactor;
        }
        const float big = 255.0f * k;
        auto fade = [&](uint8_t channel, float fc) {
            return uint8_t(EmitterBaseTrunc(EmitterBaseClamp(float(channel) - fc * big, 0.0f, 255.0f)));
        };
        // Style 2 fixes the colour at mid grey and puts the fade in alpha, style 1 fades alpha
        // alone, and the other styles fade all four channels.
        if (def->m_nDrawStyle == 2) {
            c.r = c.g = c.b = 127;
            c.a = uint8_t(int64_t(255) - EmitterBaseTrunc(factor[3] * big));
        } else if (def->m_nDrawStyle == 1) {
            c.a = fade(c.a, factor[3]);
        } else {
            c.r = fade(c.r, factor[0]);
            c.g = fade(c.g, factor[1]);
            c.b = fade(c.b, factor[2]);
            c.a = fade(c.a, factor[3]);
        }
    }
    p.m_Color = c.ToARGB();

    // o-p: velocity limits and loss.
    float* axes[3] = {&v.x, &v.y, &v.z};
    const float maxAbs[3] = {def->m_vMaxAbsVelocity.x, def->m_vMaxAbsVelocity.y, def->m_vMaxAbsVelocity.z};
    const float minAbs[3] = {def->m_vMinAbsVelocity.x, def->m_vMinAbsVelocity.y, def->m_vMinAbsVelocity.z};
    for (int a = 0; a < 3; ++a) {
        const float m = maxAbs[a];
        // A limit of 0 means none for that axis, here and in the minimum loop.
        if (m == 0.0f) continue;
        if (*axes[a] < -m) *axes[a] = -m;
        else if (*axes[a] >= m) *axes[a] = m;
    }
    for (int a = 0; a < 3; ++a) {
        const float n = minAbs[a];
        if (n == 0.0f) continue;
        // Lifts slow axes to the minimum and keeps their sign; a component of exactly 0 goes to
        // +n. This loop runs second, so the minimum wins if it exceeds the maximum.
        if (*axes[a] < 0.0f) *axes[a] = *axes[a] < -n ? *axes[a] : -n;
        else *axes[a] = *axes[a] > n ? *axes[a] : n;
    }
    const float lz = def->m_VelocityLossRange.z.GetRandom();
    const float ly = def->m_VelocityLossRange.y.GetRandom();
    const float lx = def->m_VelocityLossRange.x.GetRandom();
    // The loss is a share of the speed per unit of time: 0.5 with dt 0.1 leaves 95 percent. It
    // comes after the limits, so a speed can end the step below the minimum.
    v = v - EmitterBaseMul({lx, ly, lz}, v) * dt;

    // From the next step on this flag stops UpdateParticles from moving the particle.
    if (landed) p.m_nFlags |= PF_LANDED;
}
// Like FillVertexBuffer, ignores both arguments and returns 0.
int KEmitterBase::FillIndexBuffer(void*, void*) { return 0; }

