// The record reader of resource kind 5 (particle packages, ".kwea" blocks):
// the package's own fields, then per emitter its tag, the record every
// emitter shares and the record of its type. Emitter packages are never
// size-accounted, so the record has no size field.
#include "core/EngineSettings.h"
#include "particles/KParticle.h"
#include "resources/KRecordReader.h"

namespace {

// The record holds roll before pitch and yaw, each as a 32-bit integer.
bool ReadRotation(KRecordReader& r, KRotation& rotation) {
    return r.I32(rotation.roll) && r.I32(rotation.pitch) && r.I32(rotation.yaw);
}
// A range; a reversed one holds its second bound first.
bool ReadRange(KRecordReader& r, KRange& range, bool reversed) {
    // The values 5 and 2 read as reversed give a maximum of 5 and a minimum of 2. In this record
    // the single ranges are reversed, while the axes of a vector range are not, so the flag must
    // match the field.
    return reversed ? (r.F32(range.m_fMax) && r.F32(range.m_fMin)) : (r.F32(range.m_fMin) && r.F32(range.m_fMax));
}
// Takes 24 bytes, the lower bound first on each axis. Reading stops at the first failure and
// leaves the later axes untouched.
bool ReadRange3(KRecordReader& r, KRangeVector& range) {
    return ReadRange(r, range.x, false) && ReadRange(r, range.y, false) && ReadRange(r, range.z, false);
}

// Reads a count and then that many keys, with readKey supplying the fields of one key. A count of
// zero succeeds with nothing added.
template <class Key, class ReadKey>
bool ReadKeys(KRecordReader& r, KVector<Key*>& list, int64_t keyBytes, ReadKey readKey) {
    int32_t count = 0;
    // keyBytes is the stored size of one key and must equal what readKey consumes, so a field
    // added to a key changes both.
    if (!r.Count(count, keyBytes, u"scale keys")) return false;
    for (int32_t i = 0; i < count; ++i) {
        Key* key = CreateRecordObject<Key>();
        if (!key) return r.Fail(u"no memory for a scale key");
        // The key joins the list before its fields are read. If the read fails, the key is still
        // reachable through the emitter, whose Destroy releases it.
        list.PushBack(key);
        if (!readKey(key)) return false;
    }
    return true;
}

// Reads the part every emitter kind shares, strictly in stored order. No field carries a name or
// an offset, so a read that is moved, dropped or added shifts everything after it, including the
// following emitters.
bool ReadEmitterCommon(KRecordReader& r, KEmitter* e) {
    // The sizes follow from the fields: a colour key is a 4-byte time and a 4-byte colour, a
    // rotation key is 4 + 24 = 28 bytes.
    if (!ReadKeys(r, e->m_vecpColorScale, 8,
                  [&](KParticleColorScale* k) { return r.F32(k->m_fRelativeTime) && r.Color(k->m_Color); }) ||
        !ReadKeys(r, e->m_vecpRevolutionScale, 16,
                  [&](KParticleRevolutionScale* k) {
                      return r.F32(k->m_fRelativeTime) && r.Vec3(k->m_vRelativeRevolution);
                  }) ||
        !ReadKeys(r, e->m_vecpRotationScale, 28,
                  [&](KParticleRotationScale* k) {
                      return r.F32(k->m_fRelativeTime) && ReadRange3(r, k->m_vRelativeSpins);
                  }) ||
        !ReadKeys(r, e->m_vecpSizeScale, 16,
                  [&](KTimeScale* k) { return r.F32(k->m_fRelativeTime) && r.Vec3(k->m_vRelativeSize); }) ||
        !ReadKeys(r, e->m_vecpVectorScale, 16,
                  [&](KTimeScale* k) { return r.F32(k->m_fRelativeTime) && r.Vec3(k->m_vRelativeSize); }) ||
        !ReadKeys(r, e->m_vecpSubdivisionScale, 4, [&](KSubdivisionScale* k) { return r.F32(k->m_fSubdivision); }) ||
        !ReadKeys(r, e->m_vecpVelocityScale, 16, [&](KParticleVelocityScale* k) {
            return r.F32(k->m_fRelativeTime) && r.Vec3(k->m_vRelativeVelocity);
        }))
        return false;

    // The array order is the byte order of the record and differs from the order in the property
    // table. These are the 20 flag bytes counted in kMinEmitterBytes; three more switches are read
    // further down, among the fields they stand with.
    uint8_t* flags[] = {&e->m_bEnableCollision,
                        &e->m_bUseColorScale,
                        &e->m_bFadeOut,
                        &e->m_bFadeIn,
                        &e->m_bZWriteEnable,
                        &e->m_bRespawnDeadParticles,
                        &e->m_bAutoReset,
                        &e->m_bDisabled,
                        &e->m_bAlphaTest,
                        &e->m_bUseRevolution,
                        &e->m_bUseRevolutionScale,
                        &e->m_bSpinParticles,
                        &e->m_bUseSizeScale,
                        &e->m_bUseRegularSizeScale,
                        &e->m_bUniformSize,
                        &e->m_bAutomaticInitialSpawning,
                        &e->m_bUseSubdivisionScale,
                        &e->m_bUseRandomSubdivision,
                        &e->m_bUseVelocityScale,
                        &e->m_bDirectToOtherEmitter};
    for (uint8_t* flag : flags)
        if (!r.U8(*flag)) return false;

    // These three switches take 32 bits each in the record, so they are read into locals and
    // copied to the members at the end.
    uint32_t enableSound = 0, loop = 0, independent = 0;
    // From here ok carries the result. Once it is false the && chains skip their reads, so nothing
    // more is taken from the record.
    bool ok = r.Vec3(e->m_vAcceleration) && r.F32(e->m_fColorScaleRepeats) && ReadRange3(r, e->m_ColorRandRange);
    // The fade-out values come before the fade-in values, both for the factors and for the times.
    for (float& f : e->m_FadeOutFactor) ok = ok && r.F32(f);
    for (float& f : e->m_FadeInFactor) ok = ok && r.F32(f);
    ok = ok && r.F32(e->m_fFadeOutStartTime) && r.F32(e->m_fFadeInEndTime) && r.I32(e->m_nOrientationMode) &&
         r.I32(e->m_nCoordinateSystem) && r.I32(e->m_nNumParticles) && ReadRotation(r, e->m_OrientationRange);
    ok = ok && ReadRange(r, e->m_AutoResetTimeRange, true) && r.I32(e->m_nStartLocationShape) &&
         r.I32(e->m_nSphereType) && r.I32(e->m_nSpawnType) && r.U16(e->m_wSequenceInitRot) &&
         r.I32(e->m_nAddLocationFromOtherEmitter) && r.Vec3(e->m_vStartLocationOffset) &&
         ReadRange(r, e->m_SphereRadiusRange, true) && ReadRange3(r, e->m_StartLocationPolarRange) &&
         ReadRange3(r, e->m_StartLocationRange);
    ok = ok && r.U8(e->m_bUseVectorScale) && r.I32(e->m_nAlphaRef) && r.F32(e->m_fRevolutionScaleRepeats) &&
         ReadRange3(r, e->m_RevolutionCenterOffsetRange) && ReadRange3(r, e->m_RevolutionsPerSecondRange) &&
         ReadRange3(r, e->m_StartSpinRange);
    ok = ok && r.I32(e->m_nUseRotationFrom) && r.Vec3(e->m_vSpinCCWorCW) && ReadRotation(r, e->m_RotationOffset) &&
         ReadRange3(r, e->m_SpinsPerSecondRange);
    ok = ok && r.U8(e->m_bUseRotationScale) && r.F32(e->m_fRotationScaleRepeats) && r.F32(e->m_fSizeScaleRepeats) &&
         ReadRange3(r, e->m_StartSizeRange);
    // The sound name has a variable length, so the fields after it have no fixed position.
    // m_fReserved has no property, yet it must be read to keep the later fields in place.
    ok = ok && r.String(e->m_strSoundPkg, u"the sound name") && r.U32(enableSound) && r.I32(e->m_nSoundMode) &&
         r.U32(loop) && r.F64(e->m_fDelayTime) && r.F32(e->m_fSoundMaxRange) && r.F32(e->m_fSoundMinRange) &&
         r.F32(e->m_fReserved) && r.F32(e->m_fInitialParticlesPerSecond) && r.I32(e->m_nDrawStyle);
    ok = ok && r.I32(e->m_nTextureUSubdivisions) && r.I32(e->m_nTextureVSubdivisions) &&
         r.I32(e->m_nSubdivisionStart) && r.I32(e->m_nSubdivisionEnd);
    ok = ok && r.String(e->m_strMaterialRes, u"the material name");
    ok = ok && r.U8(e->m_bUseD3DBlendMode) && r.I32(e->m_nSourceBlendMode) && r.I32(e->m_nDestBlendMode) &&
         r.F32(e->m_fSecondsBeforeInactive);
    ok = ok && ReadRange(r, e->m_InitialTimeRange, true) && ReadRange(r, e->m_LifetimeRange, true) &&
         ReadRange(r, e->m_InitialDelayRange, true);
    ok = ok && r.I32(e->m_nAddVelocityFromOtherEmitter) && r.I32(e->m_nVelocityDirection) &&
         r.F32(e->m_fVelocityScaleRepeats) && r.Vec3(e->m_vMaxAbsVelocity) &&
         ReadRange(r, e->m_StartVelocityRadialRange, true) && ReadRange3(r, e->m_StartVelocityRange) &&
         ReadRange3(r, e->m_VelocityLossRange) && ReadRange3(r, e->m_AddVelocityMultiplierRange) &&
         r.Vec3(e->m_vMinAbsVelocity);
    ok = ok && r.F32(e->m_fWarmupTicksPerSecond) && r.F32(e->m_fRelativeWarmupTime) && r.U32(independent) &&
         r.F32(e->m_fIndependentOverTimeRate);
    if (!ok) return false;
    // Reached when the whole common part has been read; a failed read leaves these three members
    // as they were.
    e->m_bEnableSound = int32_t(enableSound);
    e->m_bLoop = int32_t(loop);
    e->m_bIndependentOverTime = int32_t(independent);
    return true;
}

// Reads the fields of one kind, which follow the common part directly. The static casts rely on
// GetEmitterType agreeing with the class that CreateEmitter built from the tag.
bool ReadEmitterKind(KRecordReader& r, KEmitter* e) {
    switch (e->GetEmitterType()) {
        case eEmitterType_Sprite: {
            // m_ReservedRange is not an editable property, but its 24 bytes must be consumed or
            // the next emitter's tag would be read from the wrong place.
            auto* s = static_cast<KSpriteEmitter*>(e);
            return r.U8(s->m_bUseDepthBias) && r.F32(s->m_fDepthBias) && r.I32(s->m_nUseDirectionAs) &&
                   r.Vec3(s->m_vProjectionNormal) && r.U8(s->m_bShowAssignUVBlock) && r.U8(s->m_byUSubdivisions) &&
                   r.String(s->m_strUBlockIndex, u"the block index") && ReadRange3(r, s->m_ReservedRange);
        }
        case eEmitterType_Mesh: {
            auto* m = static_cast<KMeshEmitter*>(e);
            return r.String(m->m_strStaticMeshResName, u"the mesh name") && r.U8(m->m_bUseMeshMaterial) &&
                   ReadRange3(r, m->m_MeshRot) && r.I32(m->m_nUseDirectionAs);
        }
        case eEmitterType_Spark: {
            auto* s = static_cast<KSparkEmitter*>(e);
            return ReadRange(r, s->m_LineSegmentsRange, true) && ReadRange(r, s->m_TimeBeforeVisibleRange, true) &&
                   ReadRange(r, s->m_TimeBetweenSegmentsRange, true);
        }
        case eEmitterType_Beam: {
            auto* b = static_cast<KBeamEmitter*>(e);
            // The stored order puts the branch settings first and the end point last, unlike the
            // property table.
            return r.U8(b->m_bUseBranching) && r.U8(b->m_bLinkupLifetime) &&
                   ReadRange(r, b->m_BranchProbability, true) && ReadRange(r, b->m_BranchHFPointsRange, true) &&
                   ReadRange(r, b->m_BranchSpawnAmountRange, true) && r.I32(b->m_nLowFrequencyPoints) &&
                   r.I32(b->m_nHighFrequencyPoints) && ReadRange3(r, b->m_vLowFrequencyNoiseRange) &&
                   ReadRange3(r, b->m_vHighFrequencyNoiseRange) && ReadRange3(r, b->m_oBeamEndRange) &&
                   r.U8(b->m_bUseEndPoint) && r.Vec3(b->m_vEndPoint);
        }
        case eEmitterType_Track: {
            auto* t = static_cast<KTrackEmitter*>(e);
            return r.U8(t->m_bySegmentNum) && r.F32(t->m_fLineWidth) && r.F32(t->m_fSampleDiffTime) &&
                   r.I32(t->m_nFaceToType) && r.Vec3(t->m_vFaceToDir);
        }
        // Reports a kind without a case here instead of going on, since the length of its fields
        // is unknown.
        default: return r.Fail(u"an emitter of no known kind");
    }
}

// The comparison is with the full text, including " Tag". Any other tag gives null, which
// ReadRecord turns into an error, because an unknown emitter cannot be skipped without knowing its
// length.
KEmitter* CreateEmitter(const KBasicString& tag) {
    if (tag == u"SpriteEmitter Tag") return CreateRecordObject<KSpriteEmitter>();
    if (tag == u"MeshEmitter Tag") return CreateRecordObject<KMeshEmitter>();
    if (tag == u"SparkEmitter Tag") return CreateRecordObject<KSparkEmitter>();
    if (tag == u"BeamEmitter Tag") return CreateRecordObject<KBeamEmitter>();
    if (tag == u"TrackEmitter Tag") return CreateRecordObject<KTrackEmitter>();
    return nullptr;
}

// The smallest emitter record: a tag, seven key counts, the flags and the
// fixed fields around the two names.
constexpr int64_t kMinEmitterBytes = kMinRecordStringBytes + 7 * 4 + 20 + 2 * kMinRecordStringBytes;

}  // namespace

// Builds a package from its record: the package fields first, then the emitters one after another.
// A failure at any point returns null, so a partly read package is not returned as the result.
KResource* KParticle::ReadRecord(KRecordReader& r, KObject*& created) {
    KParticle* particle = CreateRecordObject<KParticle>(created);
    if (!particle) return nullptr;
    int32_t emitters = 0;
    // The emitter count comes before the package name, although the emitters themselves follow
    // much later. The auto-destroy byte has to be read before the console setting is applied, or
    // it would overwrite that setting.
    if (!r.Count(emitters, kMinEmitterBytes, u"emitters") || !r.String(particle->m_strFullName, u"the package name") ||
        !r.U8(particle->m_bAutoDestroy) || !r.U8(particle->m_bAcceptLight) || !r.U8(particle->m_bKeepAttach) ||
        !r.U8(particle->m_bDelayFollow))
        return nullptr;
    // The console's "!SHAN" makes every package read destroy itself when done.
    if (EngineSettings() && EngineSettings()->m_bShan) particle->m_bAutoDestroy = 1;
    if (!r.Vec3(particle->m_vEmitterSize) || !ReadRange(r, particle->m_EntireInitialDelayRange, true)) return nullptr;
    // Splits the full name just read into its package and object parts, so it has to come after
    // the name field.
    const SResourceName name(particle->m_strFullName);
    particle->m_strPkgName = name.m_strPkgName;
    particle->m_strObjName = name.m_strObjName;

    for (int32_t i = 0; i < emitters; ++i) {
        KBasicString tag;
        if (!r.String(tag, u"an emitter tag")) return nullptr;
        KEmitter* emitter = CreateEmitter(tag);
        if (!emitter) {
            KBasicString why;
            why.sprintf(u"emitter %d has the unknown tag \"%s\"", i, tag);
            // The comma expression reports the error and then yields the null result. The index in
            // the message counts from 0.
            return r.Fail(why), nullptr;
        }
        // Set before the fields are read, so that later property edits on the emitter can reach
        // the package.
        emitter->m_pOwnerParticle = particle;
        if (!ReadEmitterCommon(r, emitter) || !ReadEmitterKind(r, emitter)) {
            // The emitter is not in the package's list yet, so KParticle::Destroy would not find
            // it and it has to be discarded here.
            DiscardRecordObject(emitter);
            return nullptr;
        }
        // From this point the package owns the emitter. Just fully read emitters get here, in the
        // order of the record.
        particle->m_vecpParticleEmitters.PushBack(emitter);
    }
    return particle;
}
