#include "PackageWriter.h"
#include "CharacterWriter.h"
#include "ParticleSource.h"
#include "SkinWriter.h"
#include "TerrainWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <set>

#include "particles/KParticle.h"
#include "resources/KResource.h"
#include "resources/KResourceKind.h"
#include "resources/KTexture.h"

namespace fs = std::filesystem;

namespace PackageWriter {

using GameTreeWriter::ArchiveBlock;
using GameTreeWriter::ArchiveObject;

namespace {

void F64(ArchiveBlock& b, double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    b.U32(uint32_t(u)).U32(uint32_t(u >> 32));
}
void Vec3(ArchiveBlock& b, const KVector3& v) { b.F32(v.x).F32(v.y).F32(v.z); }
void Color(ArchiveBlock& b, const KColor& c) { b.U8(c.a).U8(c.r).U8(c.g).U8(c.b); }
// A range stored second bound first.
void RangeReversed(ArchiveBlock& b, const KRange& r) { b.F32(r.m_fMax).F32(r.m_fMin); }
void Range3(ArchiveBlock& b, const KRangeVector& r) {
    b.F32(r.x.m_fMin).F32(r.x.m_fMax).F32(r.y.m_fMin).F32(r.y.m_fMax).F32(r.z.m_fMin).F32(r.z.m_fMax);
}
void Rotation(ArchiveBlock& b, const KRotation& r) { b.I32(r.roll).I32(r.pitch).I32(r.yaw); }

void MaterialHeadFields(ArchiveBlock& b, uint32_t classCode, const MaterialHead& h, uint32_t defaultSize) {
    b.U32(classCode).String(h.package).String(h.object).U32(h.size ? h.size : defaultSize);
    b.U32(h.acceptLight).U8(h.acceptSkyColorBlend);
}

void TextureStateFields(ArchiveBlock& b, const TextureStates& s, int32_t dataSize) {
    b.U8(s.format).I32(s.width).I32(s.height).I32(dataSize).U32(s.mask).I32(s.alphaRef).I32(s.blendingType);
    b.U32(s.twoSide).I32(s.uAddressMode).I32(s.vAddressMode);
}

uint32_t MeshSize(const MeshRecord& r) {
    std::set<uint16_t> materials;
    for (const MeshFaceEntry& f : r.faces) materials.insert(f.material);
    return uint32_t(32 * r.faces.size() + 12 * r.wedges.size() + 24 * r.vertices.size() + 24 * materials.size());
}

void MeshGeometry(ArchiveBlock& b, const MeshRecord& r, uint32_t size) {
    b.String(r.package).String(r.object).U32(size);
    b.I32(int32_t(r.materials.size()));
    for (const std::u16string& m : r.materials) b.String(m);
    b.I32(int32_t(r.vertices.size()));
    for (const auto& v : r.vertices)
        for (float f : v) b.F32(f);
    b.I32(int32_t(r.wedges.size()));
    for (const MeshWedgeEntry& w : r.wedges) b.U16(w.vertex).U32(w.color).F32(w.u).F32(w.v).F32(w.u2).F32(w.v2);
    b.I32(int32_t(r.faces.size()));
    for (const MeshFaceEntry& f : r.faces) {
        b.U16(f.material).U16(f.wedge[0]).U16(f.wedge[1]).U16(f.wedge[2]);
        Vec3(b, f.normal);
    }
}

void MeshBounds(ArchiveBlock& b, const MeshRecord& r) {
    Vec3(b, r.boxMin);
    Vec3(b, r.boxMax);
    b.F32(r.boxExtra8).F32(r.boxExtra7);
    b.F32(r.sphereRadius);
    Vec3(b, r.sphereCenter);
}

template <class T>
void KeyList(ArchiveBlock& b, const KVector<T*>& list, void (*write)(ArchiveBlock&, const T&)) {
    b.I32(list.Count());
    for (const T* key : list) write(b, *key);
}

void EmitterCommon(ArchiveBlock& b, const KEmitter& e) {
    KeyList<KParticleColorScale>(b, e.m_vecpColorScale,
                                 [](ArchiveBlock& o, const KParticleColorScale& k) {
                                     o.F32(k.m_fRelativeTime);
                                     Color(o, k.m_Color);
                                 });
    KeyList<KParticleRevolutionScale>(b, e.m_vecpRevolutionScale, [](ArchiveBlock& o, const KParticleRevolutionScale& k) {
        o.F32(k.m_fRelativeTime);
        Vec3(o, k.m_vRelativeRevolution);
    });
    KeyList<KParticleRotationScale>(b, e.m_vecpRotationScale, [](ArchiveBlock& o, const KParticleRotationScale& k) {
        o.F32(k.m_fRelativeTime);
        Range3(o, k.m_vRelativeSpins);
    });
    auto timeScale = [](ArchiveBlock& o, const KTimeScale& k) {
        o.F32(k.m_fRelativeTime);
        Vec3(o, k.m_vRelativeSize);
    };
    KeyList<KTimeScale>(b, e.m_vecpSizeScale, timeScale);
    KeyList<KTimeScale>(b, e.m_vecpVectorScale, timeScale);
    KeyList<KSubdivisionScale>(b, e.m_vecpSubdivisionScale,
                               [](ArchiveBlock& o, const KSubdivisionScale& k) { o.F32(k.m_fSubdivision); });
    KeyList<KParticleVelocityScale>(b, e.m_vecpVelocityScale, [](ArchiveBlock& o, const KParticleVelocityScale& k) {
        o.F32(k.m_fRelativeTime);
        Vec3(o, k.m_vRelativeVelocity);
    });

    const uint8_t flags[] = {e.m_bEnableCollision,   e.m_bUseColorScale,       e.m_bFadeOut,
                             e.m_bFadeIn,            e.m_bZWriteEnable,        e.m_bRespawnDeadParticles,
                             e.m_bAutoReset,         e.m_bDisabled,            e.m_bAlphaTest,
                             e.m_bUseRevolution,     e.m_bUseRevolutionScale,  e.m_bSpinParticles,
                             e.m_bUseSizeScale,      e.m_bUseRegularSizeScale, e.m_bUniformSize,
                             e.m_bAutomaticInitialSpawning, e.m_bUseSubdivisionScale, e.m_bUseRandomSubdivision,
                             e.m_bUseVelocityScale,  e.m_bDirectToOtherEmitter};
    for (uint8_t f : flags) b.U8(f);

    Vec3(b, e.m_vAcceleration);
    b.F32(e.m_fColorScaleRepeats);
    Range3(b, e.m_ColorRandRange);
    for (float f : e.m_FadeOutFactor) b.F32(f);
    for (float f : e.m_FadeInFactor) b.F32(f);
    b.F32(e.m_fFadeOutStartTime).F32(e.m_fFadeInEndTime).I32(e.m_nOrientationMode).I32(e.m_nCoordinateSystem);
    b.I32(e.m_nNumParticles);
    Rotation(b, e.m_OrientationRange);

    RangeReversed(b, e.m_AutoResetTimeRange);
    b.I32(e.m_nStartLocationShape).I32(e.m_nSphereType).I32(e.m_nSpawnType).U16(e.m_wSequenceInitRot);
    b.I32(e.m_nAddLocationFromOtherEmitter);
    Vec3(b, e.m_vStartLocationOffset);
    RangeReversed(b, e.m_SphereRadiusRange);
    Range3(b, e.m_StartLocationPolarRange);
    Range3(b, e.m_StartLocationRange);

    b.U8(e.m_bUseVectorScale).I32(e.m_nAlphaRef).F32(e.m_fRevolutionScaleRepeats);
    Range3(b, e.m_RevolutionCenterOffsetRange);
    Range3(b, e.m_RevolutionsPerSecondRange);
    Range3(b, e.m_StartSpinRange);
    b.I32(e.m_nUseRotationFrom);
    Vec3(b, e.m_vSpinCCWorCW);
    Rotation(b, e.m_RotationOffset);
    Range3(b, e.m_SpinsPerSecondRange);
    b.U8(e.m_bUseRotationScale).F32(e.m_fRotationScaleRepeats).F32(e.m_fSizeScaleRepeats);
    Range3(b, e.m_StartSizeRange);

    b.String(e.m_strSoundPkg.View()).U32(uint32_t(e.m_bEnableSound)).I32(e.m_nSoundMode).U32(uint32_t(e.m_bLoop));
    F64(b, e.m_fDelayTime);
    b.F32(e.m_fSoundMaxRange).F32(e.m_fSoundMinRange).F32(e.m_fReserved).F32(e.m_fInitialParticlesPerSecond);
    b.I32(e.m_nDrawStyle).I32(e.m_nTextureUSubdivisions).I32(e.m_nTextureVSubdivisions).I32(e.m_nSubdivisionStart);
    b.I32(e.m_nSubdivisionEnd);
    b.String(e.m_strMaterialRes.View());
    b.U8(e.m_bUseD3DBlendMode).I32(e.m_nSourceBlendMode).I32(e.m_nDestBlendMode).F32(e.m_fSecondsBeforeInactive);
    RangeReversed(b, e.m_InitialTimeRange);
    RangeReversed(b, e.m_LifetimeRange);
    RangeReversed(b, e.m_InitialDelayRange);
    b.I32(e.m_nAddVelocityFromOtherEmitter).I32(e.m_nVelocityDirection).F32(e.m_fVelocityScaleRepeats);
    Vec3(b, e.m_vMaxAbsVelocity);
    RangeReversed(b, e.m_StartVelocityRadialRange);
    Range3(b, e.m_StartVelocityRange);
    Range3(b, e.m_VelocityLossRange);
    Range3(b, e.m_AddVelocityMultiplierRange);
    Vec3(b, e.m_vMinAbsVelocity);
    b.F32(e.m_fWarmupTicksPerSecond).F32(e.m_fRelativeWarmupTime).U32(uint32_t(e.m_bIndependentOverTime));
    b.F32(e.m_fIndependentOverTimeRate);
}

void EmitterKind(ArchiveBlock& b, const KEmitter& emitter) {
    KEmitter& e = const_cast<KEmitter&>(emitter);
    switch (e.GetEmitterType()) {
        case eEmitterType_Sprite: {
            const auto& s = static_cast<const KSpriteEmitter&>(emitter);
            b.U8(s.m_bUseDepthBias).F32(s.m_fDepthBias).I32(s.m_nUseDirectionAs);
            Vec3(b, s.m_vProjectionNormal);
            b.U8(s.m_bShowAssignUVBlock).U8(s.m_byUSubdivisions).String(s.m_strUBlockIndex.View());
            Range3(b, s.m_ReservedRange);
            break;
        }
        case eEmitterType_Mesh: {
            const auto& m = static_cast<const KMeshEmitter&>(emitter);
            b.String(m.m_strStaticMeshResName.View()).U8(m.m_bUseMeshMaterial);
            Range3(b, m.m_MeshRot);
            b.I32(m.m_nUseDirectionAs);
            break;
        }
        case eEmitterType_Spark: {
            const auto& s = static_cast<const KSparkEmitter&>(emitter);
            RangeReversed(b, s.m_LineSegmentsRange);
            RangeReversed(b, s.m_TimeBeforeVisibleRange);
            RangeReversed(b, s.m_TimeBetweenSegmentsRange);
            break;
        }
        case eEmitterType_Beam: {
            const auto& m = static_cast<const KBeamEmitter&>(emitter);
            b.U8(m.m_bUseBranching).U8(m.m_bLinkupLifetime);
            RangeReversed(b, m.m_BranchProbability);
            RangeReversed(b, m.m_BranchHFPointsRange);
            RangeReversed(b, m.m_BranchSpawnAmountRange);
            b.I32(m.m_nLowFrequencyPoints).I32(m.m_nHighFrequencyPoints);
            Range3(b, m.m_vLowFrequencyNoiseRange);
            Range3(b, m.m_vHighFrequencyNoiseRange);
            Range3(b, m.m_oBeamEndRange);
            b.U8(m.m_bUseEndPoint);
            Vec3(b, m.m_vEndPoint);
            break;
        }
        case eEmitterType_Track: {
            const auto& t = static_cast<const KTrackEmitter&>(emitter);
            b.U8(t.m_bySegmentNum).F32(t.m_fLineWidth).F32(t.m_fSampleDiffTime).I32(t.m_nFaceToType);
            Vec3(b, t.m_vFaceToDir);
            break;
        }
        default: break;
    }
}

uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

}  // namespace

// --- materials ----------------------------------------------------------------------------

namespace {
std::vector<std::u16string>& BlankPictureNames() {
    static std::vector<std::u16string> names;
    return names;
}
}  // namespace

void SetBlankPictures(std::vector<std::u16string> names) { BlankPictureNames() = std::move(names); }

Bytes TextureBlock(const TextureRecord& r) {
    ArchiveBlock b;
    const int32_t dataSize = r.states.dataSize >= 0 ? r.states.dataSize : int32_t(r.texels.size());
    MaterialHeadFields(b, 13, r.head, uint32_t(dataSize) + 32);
    TextureStateFields(b, r.states, dataSize);
    b.U32(r.useTex2Coord).I32(r.states.mipLevels);
    const std::vector<std::u16string>& blank = BlankPictureNames();
    // 32-bit texels (B G R A) only; a compressed picture (DXT1, 3, 5) stays.
    const bool compressed = r.states.format == 3 || r.states.format == 7 || r.states.format == 8;
    if (!blank.empty() && !compressed &&
        std::find(blank.begin(), blank.end(), r.head.package + u"." + r.head.object) != blank.end()) {
        const Bytes clear(r.texels.size(), 0);  // transparent black: nothing under any blending
        b.Raw(clear.data(), clear.size());
        return b.bytes();
    }
    b.Raw(r.texels.data(), r.texels.size());
    return b.bytes();
}

Bytes CubeMapBlock(const CubeMapRecord& r) {
    ArchiveBlock b;
    MaterialHeadFields(b, 9, r.head, 4);
    TextureStateFields(b, r.states, r.states.dataSize >= 0 ? r.states.dataSize : 0);
    b.I32(r.states.mipLevels);
    for (const std::u16string& face : r.faces) b.String(face);
    return b.bytes();
}

Bytes TextureAnimBlock(const TextureAnimRecord& r) {
    ArchiveBlock b;
    MaterialHeadFields(b, 4, r.head, 8);
    b.U32(r.repeat).I32(r.rate).I32(int32_t(r.frames.size()));
    for (const TextureFrameEntry& f : r.frames) b.String(f.texture).F32(f.keyTime);
    return b.bytes();
}

Bytes CombinerBlock(const CombinerRecord& r) {
    ArchiveBlock b;
    MaterialHeadFields(b, 10, r.head, 16);
    b.String(r.input1).String(r.input2).I32(r.preStageOperation).I32(r.stageOperation);
    b.U32(r.mod2XAddSig).U32(r.mod4XAddSig2X);
    return b.bytes();
}

Bytes TextureMapBlock(const TextureMapRecord& r) {
    ArchiveBlock b;
    MaterialHeadFields(b, 11, r.head, 4);
    b.String(r.cubeMap).String(r.baseTexture).String(r.glossMap).I32(r.mapType);
    return b.bytes();
}

Bytes ElasticityBlock(const ElasticityRecord& r) {
    ArchiveBlock b;
    MaterialHeadFields(b, 12, r.head, 24);
    b.String(r.input).I32(r.typeMode).F32(r.xAxisRate).F32(r.yAxisRate).F32(r.zAxisRate).F32(r.uOffset);
    b.F32(r.vOffset).I32(int32_t(r.shifts.size()));
    for (const ShiftSegment& s : r.shifts) {
        b.F32(s.xAxisRate).F32(s.yAxisRate);
        F64(b, s.duration);
    }
    return b.bytes();
}

Bytes RhythmBlock(const RhythmRecord& r) {
    ArchiveBlock b;
    MaterialHeadFields(b, 33, r.head, 5);
    b.String(r.input).I32(r.typeMode).F32(r.cycleTime);
    b.U8(r.color.r).U8(r.color.g).U8(r.color.b).U8(r.color.a);
    return b.bytes();
}

// --- sounds ---------------------------------------------------------------------------------

Bytes SoundBlock(const SoundRecord& r) {
    ArchiveBlock b;
    const uint32_t size = r.size >= 0 ? uint32_t(r.size) : uint32_t(r.samples.size());
    b.String(r.package).String(r.object).U32(size);
    b.F32(r.length).F32(r.gain).F32(r.maxDistance).F32(r.minDistance);
    b.U16(r.formatTag).U16(r.channels).U32(r.samplesPerSec).U32(r.avgBytesPerSec).U16(r.blockAlign);
    b.U16(r.bitsPerSample).U16(r.extraSize);
    b.Raw(r.samples.data(), r.samples.size());
    return b.bytes();
}

// --- meshes ---------------------------------------------------------------------------------

Bytes StaticMeshBlock(const MeshRecord& r) {
    ArchiveBlock b;
    MeshGeometry(b, r, r.size ? r.size : MeshSize(r));
    b.String(r.emitter);
    Vec3(b, r.emitterOffset);
    Vec3(b, r.emitterScale);
    b.U32(r.rotateEmitter);
    MeshBounds(b, r);
    return b.bytes();
}

bool MeshMaterialNames(const Bytes& block, std::vector<std::u16string>& out) {
    // The geometry's head: package, object, size, the material count and
    // the names (each a byte length with its ending zero, then UTF-16).
    out.clear();
    size_t at = 0;
    auto u32 = [&](uint32_t& v) {
        if (at + 4 > block.size()) return false;
        v = uint32_t(block[at]) | uint32_t(block[at + 1]) << 8 | uint32_t(block[at + 2]) << 16 |
            uint32_t(block[at + 3]) << 24;
        at += 4;
        return true;
    };
    auto text = [&](std::u16string* into) {
        uint32_t length = 0;
        if (!u32(length) || length % 2 != 0 || length > block.size() - at) return false;
        if (into) {
            into->clear();
            for (size_t i = 0; i + 2 <= length; i += 2) {
                const char16_t c = char16_t(block[at + i] | block[at + i + 1] << 8);
                if (c == 0) break;
                into->push_back(c);
            }
        }
        at += length;
        return true;
    };
    uint32_t size = 0, count = 0;
    if (!text(nullptr) || !text(nullptr) || !u32(size) || !u32(count) || count > 4096) return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::u16string name;
        if (!text(&name)) return false;
        out.push_back(name);
    }
    return true;
}

Bytes AnimMeshBlock(const MeshRecord& r) {
    ArchiveBlock b;
    const int32_t perFrame = r.positionsPerFrame >= 0 ? r.positionsPerFrame
                             : r.keyFrames.empty()    ? 0
                                                      : int32_t(r.keyFrames[0].positions.size());
    const uint32_t size =
        r.size ? r.size : MeshSize(r) + uint32_t((12 * r.vertices.size() + 4) * r.keyFrames.size());
    MeshGeometry(b, r, size);
    MeshBounds(b, r);
    b.I32(int32_t(r.keyFrames.size())).I32(perFrame);
    if (!r.keyFrames.empty() && perFrame > 0) {
        for (const MeshKeyFrame& f : r.keyFrames) {
            b.U32(f.time);
            for (const KVector3& p : f.positions) Vec3(b, p);
        }
    }
    return b.bytes();
}

// --- skeletal meshes and animations ---------------------------------------------------------

uint32_t SkinInfluenceWord(uint32_t boneIndex, uint32_t weight, uint32_t control) {
    return ((control & 0xF) << 28) | ((weight & 0xFFFF) << 12) | ((boneIndex * 6) & 0xFFF);
}

uint32_t SkinReuseWord(uint32_t cacheIndex) { return 0xF0000000u | (cacheIndex & 0x0FFFFFFFu); }

void AppendSkinRecord(std::vector<uint32_t>& stream, const std::vector<std::pair<uint32_t, uint32_t>>& influences,
                      bool store, float u, float v) {
    const uint32_t control = (store ? 8u : 0u) | uint32_t((influences.size() - 1) & 7);
    for (size_t i = 0; i < influences.size(); ++i)
        stream.push_back(SkinInfluenceWord(influences[i].first, influences[i].second, i == 0 ? control : 0));
    stream.push_back(FloatBits(u));
    stream.push_back(FloatBits(v));
}

void AppendSkinReuse(std::vector<uint32_t>& stream, uint32_t cacheIndex, float u, float v) {
    stream.push_back(SkinReuseWord(cacheIndex));
    stream.push_back(FloatBits(u));
    stream.push_back(FloatBits(v));
}

Bytes SkeletalMeshBlock(const SkeletalMeshRecord& r) {
    uint64_t size = 0;
    for (const SkeletalBoneEntry& bone : r.bones) size += 2 * (bone.name.size() + 1) + 32;
    size += 48 * r.bindFrames.size();
    for (const SkeletalLODEntry& l : r.lods)
        size += 24 * l.points.size() + 12 * l.wedges.size() + 20 * l.faces.size() + 8 * l.influences.size() +
                2 * l.indices.size() + 24 * l.batches.size() + 4 * l.skinStream.size();

    ArchiveBlock b;
    b.String(r.package).String(r.object).U32(r.size ? r.size : uint32_t(size)).U32(r.meshValue);
    b.I32(int32_t(r.bones.size()));
    for (const SkeletalBoneEntry& bone : r.bones) {
        b.String(bone.name);
        for (uint32_t v : bone.values) b.U32(v);
        b.I32(bone.parent);
    }
    b.I32(int32_t(r.bindFrames.size()));
    for (const KCoords& c : r.bindFrames) {
        Vec3(b, c.origin);
        Vec3(b, c.xAxis);
        Vec3(b, c.yAxis);
        Vec3(b, c.zAxis);
    }
    b.I32(int32_t(r.lods.size()));
    for (const SkeletalLODEntry& l : r.lods) {
        b.I32(int32_t(l.skinStream.size()));
        for (uint32_t w : l.skinStream) b.U32(w);
        b.I32(int32_t(l.points.size()));
        for (const SSkelPoint& p : l.points)
            b.F32(p.m_fX).F32(p.m_fY).F32(p.m_fZ).I32(p.m_nNormalX).I32(p.m_nNormalY).I32(p.m_nNormalZ);
        b.I32(int32_t(l.batches.size()));
        for (const SSkelBatch& batch : l.batches)
            for (uint32_t v : batch.m_adwValues) b.U32(v);
        b.I32(int32_t(l.indices.size()));
        for (uint16_t i : l.indices) b.U16(i);
        b.I32(int32_t(l.influences.size()));
        for (const SSkelInfluence& e : l.influences) b.U32(e.m_dwValue).U16(e.m_wSecond).U16(e.m_wFirst);
        b.I32(int32_t(l.wedges.size()));
        for (const SSkelWedge& w : l.wedges) b.U16(w.m_wPointIndex).F32(w.m_fU).F32(w.m_fV);
        b.I32(int32_t(l.faces.size()));
        for (const SSkelFace& f : l.faces) {
            for (uint16_t i : f.m_wIndex) b.U16(i);
            for (float n : f.m_fNormal) b.F32(n);
        }
    }
    b.I32(int32_t(r.particles.size()));
    for (const SkeletalParticleEntry& p : r.particles) {
        b.U8(p.unlinkBone).I32(p.boneIndex).String(p.emitter);
        Vec3(b, p.offset);
        b.F32(p.scale);
    }
    return b.bytes();
}

Bytes SkeletalAnimBlock(const SkeletalAnimRecord& r) {
    uint64_t size = 0;
    for (const auto& bone : r.bones) size += 2 * (bone.first.size() + 1) + 4;
    for (const MotionEntry& m : r.motions)
        for (const TrackEntry& t : m.tracks) size += 16 * t.rotations.size() + 12 * t.positions.size() + 4 * t.keyTimes.size();

    ArchiveBlock b;
    b.String(r.package).String(r.object).U32(r.size ? r.size : uint32_t(size));
    b.I32(int32_t(r.bones.size()));
    for (const auto& bone : r.bones) b.String(bone.first).I32(bone.second);
    b.I32(int32_t(r.motions.size()));
    for (const MotionEntry& m : r.motions) {
        b.String(m.name).U16(m.endFrame).F32(m.totalFrame).F32(m.frameRate);
        b.I32(int32_t(m.tracks.size()));
        for (const TrackEntry& t : m.tracks) {
            b.I32(int32_t(t.rotations.size()));
            for (const KQuaternion& q : t.rotations) b.F32(q.x).F32(q.y).F32(q.z).F32(q.w);
            b.I32(int32_t(t.positions.size()));
            for (const KVector3& p : t.positions) Vec3(b, p);
            b.I32(int32_t(t.keyTimes.size()));
            for (float k : t.keyTimes) b.F32(k);
        }
        b.I32(int32_t(m.hits.size()));
        for (const HitFrameEntry& h : m.hits) {
            b.U16(h.frameIndex).U8(h.enableSound).String(h.sound).U8(h.isFootStep).U8(h.enableUserDefineHit);
            b.U8(h.userDefineHitType).U8(h.enableParticle).U8(h.unlinkBone).I32(h.boneIndex).String(h.emitter);
            Vec3(b, h.offset);
            b.F32(h.scale);
        }
        b.I32(int32_t(m.remainImages.size()));
        for (const RemainImageEntry& a : m.remainImages) {
            b.I32(a.startFrame).I32(a.fadeFrame).I32(a.endFrame).String(a.bone);
            Vec3(b, a.boneOffset);
            b.F32(a.length);
            Color(b, a.color);
            b.String(a.material).U32(a.parallel).U8(a.fadeType).F32(a.decayWeight);
        }
    }
    return b.bytes();
}

// --- particle packages ----------------------------------------------------------------------

std::u16string EmitterTag(const KEmitter& emitter) {
    switch (const_cast<KEmitter&>(emitter).GetEmitterType()) {
        case eEmitterType_Sprite: return u"SpriteEmitter Tag";
        case eEmitterType_Mesh: return u"MeshEmitter Tag";
        case eEmitterType_Spark: return u"SparkEmitter Tag";
        case eEmitterType_Beam: return u"BeamEmitter Tag";
        case eEmitterType_Track: return u"TrackEmitter Tag";
        default: return u"Emitter Tag";
    }
}

Bytes ParticleBlock(const ParticleRecord& r) {
    ArchiveBlock b;
    b.I32(int32_t(r.emitters.size())).String(r.fullName);
    b.U8(r.autoDestroy).U8(r.acceptLight).U8(r.keepAttach).U8(r.delayFollow);
    Vec3(b, r.emitterSize);
    b.F32(r.delaySecond).F32(r.delayFirst);
    for (const EmitterEntry& entry : r.emitters) {
        if (!entry.emitter) continue;
        b.String(entry.tag.empty() ? EmitterTag(*entry.emitter) : entry.tag);
        EmitterCommon(b, *entry.emitter);
        EmitterKind(b, *entry.emitter);
    }
    return b.bytes();
}

// --- pictures -------------------------------------------------------------------------------

KColor GeneratedTexel(int32_t x, int32_t y, uint32_t seed) {
    const bool checker = ((x / 2) + (y / 2)) % 2 == 0;
    KColor c;
    c.r = uint8_t(x * 37 + seed * 53);
    c.g = uint8_t(y * 59 + seed * 17);
    c.b = uint8_t((checker ? 200 : 40) + seed * 7);
    c.a = uint8_t(255 - ((x * y + seed) & 0x3F));
    return c;
}

Bytes GeneratePicture(int32_t width, int32_t height, uint32_t seed) {
    Bytes out;
    out.reserve(size_t(width) * size_t(height) * 4);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const KColor c = GeneratedTexel(x, y, seed);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
            out.push_back(c.a);
        }
    return out;
}

bool IsGeneratedNoise(const Bytes& block) {
    // The texture record: class code 13, package, object, size, light flag,
    // sky flag, then format, width, height, data size ... and the texels last.
    size_t at = 0;
    auto u32 = [&](uint32_t& v) {
        if (at + 4 > block.size()) return false;
        v = uint32_t(block[at]) | uint32_t(block[at + 1]) << 8 | uint32_t(block[at + 2]) << 16 |
            uint32_t(block[at + 3]) << 24;
        at += 4;
        return true;
    };
    uint32_t classCode = 0, length = 0, skip = 0;
    if (!u32(classCode) || classCode != 13) return false;
    for (int i = 0; i < 2; ++i) {
        if (!u32(length) || length > block.size() - at) return false;
        at += length;
    }
    if (!u32(skip) || !u32(skip) || at + 1 > block.size()) return false;
    ++at;  // the sky colour flag
    if (at + 1 > block.size()) return false;
    const uint8_t format = block[at++];
    uint32_t width = 0, height = 0;
    if (format == 3 || format == 7 || format == 8 || !u32(width) || !u32(height)) return false;
    if (width == 0 || height == 0 || width > 4096 || height > 4096) return false;
    const size_t texels = size_t(width) * height * 4;
    if (texels > block.size()) return false;
    const uint8_t* t = block.data() + (block.size() - texels);
    // The colours alone: a picture whose alpha was set over the noise (the
    // half see-through glass) still shows the noise.
    for (uint32_t seed = 0; seed < 256; ++seed) {
        bool same = true;
        for (uint32_t y = 0; y < height && same; ++y)
            for (uint32_t x = 0; x < width && same; ++x) {
                const KColor c = GeneratedTexel(int32_t(x), int32_t(y), seed);
                const uint8_t* p = t + (size_t(y) * width + x) * 4;
                same = p[0] == c.b && p[1] == c.g && p[2] == c.r;
            }
        if (same) return true;
    }
    return false;
}

Bytes GenerateDxt1(int32_t width, int32_t height, uint16_t color565) {
    const size_t blocks = size_t((width + 3) / 4) * size_t((height + 3) / 4);
    Bytes out;
    for (size_t i = 0; i < blocks; ++i) {
        const uint8_t block[8] = {uint8_t(color565), uint8_t(color565 >> 8), uint8_t(color565), uint8_t(color565 >> 8),
                                  0, 0, 0, 0};
        out.insert(out.end(), block, block + 8);
    }
    return out;
}

// --- the sample tree --------------------------------------------------------------------------

// The cuts' rectangles; their colours are the skin's (SkinWriter's table):
// the fill of the button states, the colour in the middle of the marks.
UiButtonCutRect UiButtonCut(int32_t index) {
    static const UiButtonCutRect kCuts[kUiButtonCutCount] = {
        {0, 0, 24, 24, {}},  {24, 0, 24, 24, {}},  {72, 0, 24, 24, {}},  {48, 0, 24, 24, {}},  {96, 0, 24, 24, {}},
        {87, 101, 12, 12, {}}, {75, 101, 12, 12, {}}, {99, 101, 12, 12, {}}, {111, 101, 12, 12, {}},
    };
    if (index < 0 || index >= kUiButtonCutCount) return UiButtonCutRect{};
    UiButtonCutRect cut = kCuts[index];
    const SkinWriter::ESkinRole role = UiButtonCutRole(index);
    const bool marked = role == SkinWriter::ESkinRole::CheckOn || role == SkinWriter::ESkinRole::RadioOn;
    cut.color = marked ? SkinWriter::SkinStyle(role).mark : SkinWriter::SkinStyle(role).fill;
    return cut;
}

KColor UiButtonHighlightColor(int32_t index) {
    const SkinWriter::SSkinStyle& s =
        SkinWriter::SkinStyle(index == 0 ? SkinWriter::ESkinRole::ListSelect : SkinWriter::ESkinRole::ListHover);
    return KColor{255, s.fill.r, s.fill.g, s.fill.b};
}

SkinWriter::ESkinRole UiButtonCutRole(int32_t index) {
    using SkinWriter::ESkinRole;
    static const ESkinRole kRoles[kUiButtonCutCount] = {
        ESkinRole::ButtonNormal, ESkinRole::ButtonPressed, ESkinRole::ButtonDisabled,
        ESkinRole::ButtonHover,  ESkinRole::ButtonLocked,  ESkinRole::CheckOff,
        ESkinRole::CheckOn,      ESkinRole::RadioOff,      ESkinRole::RadioOn};
    return index >= 0 && index < kUiButtonCutCount ? kRoles[index] : ESkinRole::ButtonNormal;
}

KColor UiButtonStateColor(int32_t index) { return UiButtonCut(index).color; }

KColor MapTitlePictureColor(int32_t index) {
    static const KColor kColors[kMapTitlePictureCount] = {
        {255, 200, 40, 40}, {255, 40, 180, 60}, {255, 230, 60, 200}, {255, 40, 90, 220}};
    return index >= 0 && index < kMapTitlePictureCount ? kColors[index] : KColor{};
}

KColor MapTitlePicturePixel(int32_t index, int32_t x, int32_t y) {
    const int32_t w = kMapTitlePictureWidth, h = kMapTitlePictureHeight;
    if (x < 0 || y < 0 || x >= w || y >= h) return KColor(0, 0, 0, 0);
    const KColor c = MapTitlePictureColor(index);
    const int32_t edge = std::min({x, y, w - 1 - x, h - 1 - y});
    if (edge < kMapTitlePictureRim) return c;
    // A thin inner line, half as strong, two pixels inside the rim.
    if (edge == kMapTitlePictureRim + 2) return KColor(128, c.r, c.g, c.b);
    return KColor(0, c.r, c.g, c.b);
}

Bytes UiButtonTexels() { return SkinWriter::ButtonSheetTexels(); }

const std::vector<std::u16string>& SystemTextureNames() {
    // The renderer's and the transitions' pictures, the common resources'
    // icons and reserved materials, the name board's material (042) and the
    // particles' default material (009, last so that the others keep their
    // pictures).
    static const std::vector<std::u16string> names = {
        u"001", u"002", u"004", u"005", u"007", u"008", u"010", u"011", u"012", u"013", u"017", u"021", u"022",
        u"025", u"026", u"030", u"032", u"033", u"037", u"042", u"044", u"045", u"047", u"048",
        // The particles' default material, and the shadow map's softening pictures.
        u"009", u"043",
        // The tutorial's title board (after the others, which keep their pictures).
        u"014"};
    return names;
}

SkeletalMeshRecord SampleSkeleton(const std::u16string& package, const std::u16string& object) {
    SkeletalMeshRecord r;
    r.package = package;
    r.object = object;
    r.meshValue = 0x1234;
    r.bones = {{u"Bip01", {1, 2, 3, 4, 5, 6, 7}, -1},
               {u"Bip01 Spine1", {8, 9, 10, 11, 12, 13, 14}, 0},
               {u"Bip01 R Hand", {}, 1},
               {u"Link_RHand", {}, 2}};
    KCoords identity;
    identity.xAxis = {1.0f, 0.0f, 0.0f};
    identity.yAxis = {0.0f, 1.0f, 0.0f};
    identity.zAxis = {0.0f, 0.0f, 1.0f};
    KCoords raised = identity;
    raised.origin = {0.0f, 0.0f, -10.0f};
    KCoords hand = identity;
    hand.origin = {-10.0f, 0.0f, -15.0f};
    r.bindFrames = {identity, raised, hand, hand};
    return r;
}

namespace {

std::u16string Ver(const char16_t* base, int32_t version) {
    std::u16string name(base);
    for (char c : std::to_string(version)) name.push_back(char16_t(c));
    return name;
}

std::u16string Full(const std::u16string& package, const char16_t* object) { return package + u"." + object; }

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out.push_back(char(c));
    return out;
}

void Add(std::vector<SamplePackage>& out, uint32_t kind, const std::u16string& name, int32_t version,
         std::vector<ArchiveObject> objects) {
    out.push_back({kind, name, version, std::move(objects)});
}

MaterialHead Head(const std::u16string& package, const char16_t* object) {
    MaterialHead h;
    h.package = package;
    h.object = object;
    return h;
}

TextureRecord Picture(const std::u16string& package, const char16_t* object, int32_t size, uint32_t seed,
                      int32_t blending = 0) {
    TextureRecord t;
    t.head = Head(package, object);
    t.states.width = size;
    t.states.height = size;
    t.states.blendingType = blending;
    t.texels = GeneratePicture(size, size, seed);
    return t;
}

// An opaque picture of one colour, size by size texels.
Bytes SolidTexels(int32_t size, uint8_t r, uint8_t g, uint8_t b) {
    Bytes out;
    out.reserve(size_t(size) * size_t(size) * 4);
    for (int32_t i = 0; i < size * size; ++i) out.insert(out.end(), {b, g, r, 255});
    return out;
}

// A painted picture (width by height texels, B, G, R, A).
TextureRecord Painted(const std::u16string& package, const char16_t* object, int32_t width, int32_t height,
                      Bytes texels, int32_t blending = KTexture::STATE_OP_ALPHABLENDING) {
    TextureRecord t;
    t.head = Head(package, object);
    t.states.width = width;
    t.states.height = height;
    t.states.blendingType = blending;
    t.texels = std::move(texels);
    return t;
}

void AddMaterialPackages(std::vector<SamplePackage>& out, int32_t version) {
    const std::u16string tex = Ver(u"TEXTURE", version), cube = Ver(u"CUBEMAP", version),
                         anim = Ver(u"TEXANIM", version), comb = Ver(u"COMBINER", version),
                         map = Ver(u"TEXMAP", version), elas = Ver(u"ELASTIC", version), rhy = Ver(u"RHYTHM", version);

    TextureRecord mipped = Picture(tex, u"MIPPED", 8, 5);
    const Bytes level1 = GeneratePicture(4, 4, 6);
    mipped.texels.insert(mipped.texels.end(), level1.begin(), level1.end());
    mipped.states.mipLevels = 2;
    TextureRecord dxt;
    dxt.head = Head(tex, u"DXT1");
    dxt.states.format = 3;
    dxt.states.width = 8;
    dxt.states.height = 8;
    dxt.texels = GenerateDxt1(8, 8, 0xF800);
    TextureRecord clamp = Picture(tex, u"CLAMPED", 4, 7);
    clamp.states.uAddressMode = 1;
    clamp.states.vAddressMode = 2;
    clamp.states.mask = 1;
    clamp.states.alphaRef = 64;
    clamp.states.twoSide = 1;
    clamp.useTex2Coord = 1;
    // Translucent: alpha blending over half alpha.
    TextureRecord glass = Picture(tex, u"GLASS", 8, 3, KTexture::STATE_OP_ALPHABLENDING);
    for (size_t i = 3; i < glass.texels.size(); i += 4) glass.texels[i] = 128;
    const std::vector<ArchiveObject> textures = {
        {u"CHECKER", TextureBlock(Picture(tex, u"CHECKER", 8, 1))},
        {u"ALPHA", TextureBlock(Picture(tex, u"ALPHA", 4, 2, 1))},
        {u"FRAME0", TextureBlock(Picture(tex, u"FRAME0", 4, 10))},
        {u"FRAME1", TextureBlock(Picture(tex, u"FRAME1", 4, 11))},
        {u"FRAME2", TextureBlock(Picture(tex, u"FRAME2", 4, 12))},
        {u"MIPPED", TextureBlock(mipped)},
        {u"DXT1", TextureBlock(dxt)},
        {u"CLAMPED", TextureBlock(clamp)},
        {u"GLASS", TextureBlock(glass)},
    };

    CubeMapRecord cubeMap;
    cubeMap.head = Head(cube, u"CUBE");
    cubeMap.states.width = 8;
    cubeMap.states.height = 8;
    cubeMap.faces = {Full(tex, u"CHECKER"), Full(tex, u"FRAME0"), Full(tex, u"FRAME1"),
                     Full(tex, u"FRAME2"),  Full(tex, u"ALPHA"),  Full(tex, u"CLAMPED")};

    TextureAnimRecord texAnim;
    texAnim.head = Head(anim, u"ANIM");
    texAnim.repeat = 1;
    texAnim.rate = 10;
    texAnim.frames = {{Full(tex, u"FRAME0"), 0.1f}, {Full(tex, u"FRAME1"), 0.1f}, {Full(tex, u"FRAME2"), 0.1f}};

    CombinerRecord combiner;
    combiner.head = Head(comb, u"COMB");
    combiner.input1 = Full(anim, u"ANIM");
    combiner.input2 = Full(tex, u"CHECKER");
    combiner.preStageOperation = 2;
    combiner.stageOperation = 1;
    combiner.mod2XAddSig = 1;

    TextureMapRecord texMap;
    texMap.head = Head(map, u"ENVMAP");
    texMap.cubeMap = Full(cube, u"CUBE");
    texMap.baseTexture = Full(tex, u"ALPHA");
    texMap.glossMap = Full(tex, u"CHECKER");
    texMap.mapType = 5;

    ElasticityRecord elasticity;
    elasticity.head = Head(elas, u"WAVE");
    elasticity.input = Full(tex, u"CHECKER");
    elasticity.typeMode = 7;
    elasticity.xAxisRate = 0.5f;
    elasticity.yAxisRate = -0.25f;
    elasticity.zAxisRate = 1.0f;
    elasticity.uOffset = 0.5f;
    elasticity.vOffset = 0.5f;
    elasticity.shifts = {{0.1f, 0.2f, 1.5}, {-0.3f, 0.0f, 0.25}};

    RhythmRecord rhythm;
    rhythm.head = Head(rhy, u"PULSE");
    rhythm.input = Full(elas, u"WAVE");
    rhythm.typeMode = 1;
    rhythm.cycleTime = 2.0f;
    rhythm.color = KColor(40, 10, 20, 30);

    struct Single {
        const std::u16string* package;
        const char16_t* object;
        Bytes block;
    };
    const Single singles[] = {{&cube, u"CUBE", CubeMapBlock(cubeMap)},     {&anim, u"ANIM", TextureAnimBlock(texAnim)},
                              {&comb, u"COMB", CombinerBlock(combiner)},   {&map, u"ENVMAP", TextureMapBlock(texMap)},
                              {&elas, u"WAVE", ElasticityBlock(elasticity)}, {&rhy, u"PULSE", RhythmBlock(rhythm)}};
    Add(out, eResKind_Material, tex, version, textures);
    for (const Single& single : singles) {
        std::vector<ArchiveObject> objects(1);
        objects[0].name = single.object;
        objects[0].block = single.block;
        Add(out, eResKind_Material, *single.package, version, std::move(objects));
    }
}

void AddSystemTextures(std::vector<SamplePackage>& out) {
    std::vector<ArchiveObject> objects;
    uint32_t seed = 100;
    for (const std::u16string& name : SystemTextureNames()) {
        TextureRecord t = Picture(u"SYS", name.c_str(), 16, seed++);
        // The transitions' picture (the movie's letterbox bars, the black
        // board) is opaque black.
        if (name == u"007")
            for (size_t i = 0; i < t.texels.size(); ++i) t.texels[i] = (i % 4 == 3) ? 255 : 0;
        // The tutorial's title board: a dark band the title reads on.
        if (name == u"014")
            for (size_t i = 0; i < t.texels.size(); ++i) t.texels[i] = (i % 4 == 3) ? 160 : 24;
        // The pictures the sample's tables and effects name get a drawn look
        // (SkinWriter::SystemPictureTexels); the rest stay the generated
        // pictures the engine's own tools show.
        const Bytes drawn = SkinWriter::SystemPictureTexels(name, 32);
        if (!drawn.empty()) {
            t.states.width = t.states.height = 32;
            t.states.blendingType = KTexture::STATE_OP_ALPHABLENDING;
            t.texels = drawn;
        }
        objects.push_back({name, TextureBlock(t)});
    }
    // The windowed brightness overlay: opaque black (the board sets its alpha).
    TextureRecord black = Picture(u"SYS", u"BLK", 16, 0);
    for (size_t i = 0; i < black.texels.size(); ++i) black.texels[i] = (i % 4 == 3) ? 255 : 0;
    objects.push_back({u"BLK", TextureBlock(black)});
    // The name plate's speech bubble.
    objects.push_back({u"BUBBLE", TextureBlock(Painted(u"SYS", u"BUBBLE", 256, 256, SkinWriter::SpeechBubbleTexels()))});
    Add(out, eResKind_Material, u"SYS", 5000, std::move(objects));
    // The loading board's corner picture "BGM00.BGM00" (the entry's and a
    // warp's): a ring of dots.
    std::vector<ArchiveObject> logo;
    logo.push_back({u"BGM00", TextureBlock(Painted(u"BGM00", u"BGM00", 64, 64, SkinWriter::LoadingIconTexels(64)))});
    Add(out, eResKind_Material, u"BGM00", 5000, std::move(logo));
    // The loudspeaker's bubble over a character shouting to the world.
    std::vector<ArchiveObject> loudspeaker;
    loudspeaker.push_back(
        {u"BGV015", TextureBlock(Painted(u"NBIGVOICE", u"BGV015", 512, 256, SkinWriter::LoudspeakerBubbleTexels()))});
    Add(out, eResKind_Material, u"NBIGVOICE", 5000, std::move(loudspeaker));
    // The area-target marker the general projector lays on the ground.
    std::vector<ArchiveObject> marker;
    marker.push_back({u"006", TextureBlock(Painted(u"SKTX10", u"006", 32, 32, SkinWriter::GroundRingTexels(32)))});
    Add(out, eResKind_Material, u"SKTX10", 5000, std::move(marker));
    // The ghost manager's count-down digits ("COUNT.NUM" and a digit) and
    // the battleground title with its region-6 form.
    std::vector<ArchiveObject> digits;
    for (char16_t d = u'1'; d <= u'9'; ++d) {
        const std::u16string name = std::u16string(u"NUM") + d;
        digits.push_back({name, TextureBlock(Painted(u"COUNT", name.c_str(), 64, 64,
                                                     SkinWriter::CountDigitTexels(64, int32_t(d - u'0'))))});
    }
    Add(out, eResKind_Material, u"COUNT", 5000, std::move(digits));
    // The count-down's title (00: a battle's start, the logout's wait), a
    // won (04) and a lost (05) battle's closing titles and the jewel round's
    // count-down (06), each with its region-4 and region-6 forms.
    std::vector<ArchiveObject> titles;
    const std::pair<const char16_t*, const char*> kTitles[] = {
        {u"BTLST00", "COUNTDOWN"}, {u"BTLST00TK", "COUNTDOWN"}, {u"BTLST04", "VICTORY"},  {u"BTLST04CN", "VICTORY"},
        {u"BTLST04TK", "VICTORY"}, {u"BTLST05", "DEFEAT"},      {u"BTLST05CN", "DEFEAT"}, {u"BTLST05TK", "DEFEAT"},
        {u"BTLST06", "GET READY"}, {u"BTLST06CN", "GET READY"}, {u"BTLST06TK", "GET READY"}};
    for (const auto& [name, caption] : kTitles)
        titles.push_back({name, TextureBlock(Painted(u"TITLE", name, 128, 128, SkinWriter::TitleTexels(128, 128, caption)))});
    // The count-down digits of a game's title board ("TITLE.BTLC0" and 1-9).
    for (char16_t d = u'1'; d <= u'9'; ++d) {
        const std::u16string name = std::u16string(u"BTLC0") + d;
        titles.push_back({name, TextureBlock(Painted(u"TITLE", name.c_str(), 64, 64,
                                                     SkinWriter::CountDigitTexels(64, int32_t(d - u'0'))))});
    }
    Add(out, eResKind_Material, u"TITLE", 5000, std::move(titles));
}

// The item tip's pictures: the grow weapon's stage marks ("NSTATE.CREA18"
// lit, a gold disc; "NSTATE.CREA19" not yet, a grey ring) and the empty
// socket ("INLAY.INLAY005", a dark hole in a bronze rim), 24 pixels each.
TextureRecord TipMarkPicture(const std::u16string& package, const char16_t* object, uint8_t r, uint8_t g, uint8_t b,
                             float inner, float outer, uint8_t fr, uint8_t fg, uint8_t fb) {
    TextureRecord t = Picture(package, object, 24, 0, 1);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            const float dx = float(x) - 11.5f, dy = float(y) - 11.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            uint8_t* px = &t.texels[size_t(y * 24 + x) * 4];
            const bool rim = d >= inner && d <= outer;
            const bool fill = d < inner;
            px[0] = rim ? b : fb;  // B, G, R, A texels
            px[1] = rim ? g : fg;
            px[2] = rim ? r : fr;
            px[3] = (rim || fill) ? 255 : 0;
        }
    return t;
}

// The jewel sniper's pictures: the balls of the fourteen kinds, frames 01 to
// 30 ("SNIPE3.RED30") and the item buttons' four states ("SNIPE.SNIPE03T");
// its start picture is the jewel king's start animation ("STONEKING.START",
// "STONEKING.STARTCN").
void AddSniperPictures(std::vector<SamplePackage>& out) {
    struct Ball {
        const char16_t* package;
        const char16_t* name;
    };
    const Ball balls[] = {{u"SNIPE3", u"RED"},     {u"SNIPE3", u"GREEN"},  {u"SNIPE", u"YELLOW"},  {u"SNIPE3", u"PURPLE"},
                          {u"SNIPE", u"BLUE"},     {u"SNIPE3", u"SKY"},    {u"SNIPE3", u"PINK"},   {u"SNIPE", u"WHITE"},
                          {u"SNIPE2", u"CANCLE"},  {u"SNIPE2", u"DELETE"}, {u"SNIPE2", u"REPLACE"}, {u"SNIPE2", u"HAZARD"},
                          {u"SNIPE2", u"FATE"},    {u"SNIPE2", u"STONE"}};
    std::vector<ArchiveObject> snipe, snipe2, snipe3;
    uint32_t seed = 7000;
    for (const Ball& ball : balls) {
        std::vector<ArchiveObject>& objects = ball.package == std::u16string(u"SNIPE")    ? snipe
                                              : ball.package == std::u16string(u"SNIPE2") ? snipe2
                                                                                          : snipe3;
        for (int frame = 1; frame <= 30; ++frame) {
            std::u16string name = ball.name;
            name += char16_t(u'0' + frame / 10);
            name += char16_t(u'0' + frame % 10);
            objects.push_back({name, TextureBlock(Picture(ball.package, name.c_str(), 32, seed, 1))});
        }
        ++seed;
    }
    for (int item = 3; item <= 7; ++item)
        for (const char16_t* state : {u"T", u"P", u"D", u"L"}) {
            const std::u16string name = u"SNIPE0" + std::u16string(1, char16_t(u'0' + item)) + state;
            snipe.push_back({name, TextureBlock(Picture(u"SNIPE", name.c_str(), 32, seed++))});
        }
    for (auto* objects : {&snipe, &snipe2, &snipe3})
        std::sort(objects->begin(), objects->end(),
                  [](const ArchiveObject& a, const ArchiveObject& b) { return a.name < b.name; });
    Add(out, eResKind_Material, u"SNIPE", 5000, std::move(snipe));
    Add(out, eResKind_Material, u"SNIPE2", 5000, std::move(snipe2));
    Add(out, eResKind_Material, u"SNIPE3", 5000, std::move(snipe3));
}

void AddTipPictures(std::vector<SamplePackage>& out) {
    std::vector<ArchiveObject> marks;
    // The tutorial role page's background (its demo picture is
    // NEWBORN2.CREA001), as large as the page's cut of it (400 x 440, the
    // page's size in the tutorial layout): a 256-pixel picture filled the
    // page's top left and left the rest of the window one stretched edge.
    marks.push_back({u"CREA01", TextureBlock(Painted(u"NSTATE", u"CREA01", 400, 440, SkinWriter::PanelTexels(400, 440)))});
    marks.push_back({u"CREA18", TextureBlock(TipMarkPicture(u"NSTATE", u"CREA18", 255, 200, 40, 0.0f, 10.0f, 255, 230, 90))});
    marks.push_back({u"CREA19", TextureBlock(TipMarkPicture(u"NSTATE", u"CREA19", 150, 150, 150, 7.0f, 10.0f, 0, 0, 0))});
    // The multi-career page's keys of soul, one disc per key in three states:
    // open ("NSTATE.CREA36"), the current career (lit, "...L") and not open
    // (dark, "...D").
    const struct {
        const char16_t* key;
        uint8_t r, g, b;
    } keys[] = {{u"CREA36", 90, 160, 255}, {u"CREA37", 120, 220, 120}, {u"CREA38", 230, 120, 200}};
    for (const auto& key : keys) {
        const std::u16string open = key.key, dark = open + u"D", lit = open + u"L";
        marks.push_back({open, TextureBlock(TipMarkPicture(u"NSTATE", open.c_str(), key.r, key.g, key.b, 7.0f, 11.0f,
                                                           uint8_t(key.r / 2), uint8_t(key.g / 2), uint8_t(key.b / 2)))});
        marks.push_back({dark, TextureBlock(TipMarkPicture(u"NSTATE", dark.c_str(), 90, 90, 90, 7.0f, 11.0f, 40, 40, 40))});
        marks.push_back({lit, TextureBlock(TipMarkPicture(u"NSTATE", lit.c_str(), 255, 240, 150, 7.0f, 11.0f, key.r, key.g,
                                                          key.b))});
    }
    Add(out, eResKind_Material, u"NSTATE", 5000, std::move(marks));
    std::vector<ArchiveObject> sockets;
    sockets.push_back({u"INLAY005", TextureBlock(TipMarkPicture(u"INLAY", u"INLAY005", 180, 120, 60, 7.0f, 11.0f, 30, 24, 20))});
    // The socket windows' socket that can still be opened (a pale ring
    // round a see-through middle) and their backgrounds with automatic
    // placement (801 and 800; 817's "TK.INLAY001TK" is a skin picture).
    TextureRecord punchable = TipMarkPicture(u"INLAY", u"INLAY003", 120, 170, 200, 8.0f, 11.0f, 0, 0, 0);
    for (size_t k = 3; k < punchable.texels.size(); k += 4)
        if (punchable.texels[k - 1] == 0 && punchable.texels[k - 2] == 0 && punchable.texels[k - 3] == 0) punchable.texels[k] = 0;
    sockets.push_back({u"INLAY003", TextureBlock(punchable)});
    // Their region-4 forms: plain panels.
    sockets.push_back({u"INLAY001CN", TextureBlock(Painted(u"INLAY", u"INLAY001CN", 64, 64, SkinWriter::PanelTexels(64, 64)))});
    sockets.push_back({u"INLAY002CN", TextureBlock(Painted(u"INLAY", u"INLAY002CN", 64, 64, SkinWriter::PanelTexels(64, 64)))});
    Add(out, eResKind_Material, u"INLAY", 5000, std::move(sockets));
}

// The UI pictures: the skin (SkinWriter) paints every frame, button, mark,
// bar, slot and key the windows and layouts name.
void AddUiPictures(std::vector<SamplePackage>& out) { SkinWriter::AddSkinPictures(out); }

// The loading screen's full-screen backgrounds of the sample tree's regions
// (0 and the R3 and R6 variants' 3 and 6): one picture per screen shape,
// the window manager picks "R54" or "R1610" by the screen's aspect.
void AddBackgroundPictures(std::vector<SamplePackage>& out) {
    uint32_t seed = 300;
    for (const char16_t* package : {u"BGR00", u"BGR03", u"BGR06"}) {
        std::vector<ArchiveObject> objects;
        for (const char16_t* shape : {u"R54", u"R1610"}) {
            TextureRecord t = Picture(package, shape, 16, seed++);
            t.texels = SkinWriter::BackdropTexels(16, 16, int32_t(seed - 301));
            objects.push_back({shape, TextureBlock(t)});
        }
        Add(out, eResKind_Material, package, 5000, std::move(objects));
    }
}

// The map pictures and the map marks. MAPPIC holds each sample map's large
// map, minimap and title pictures (the map table's columns 49 to 51); the
// mark pictures are the ones the map manager names by mark type (pawn and
// symbol marks, circles, flashing spots, the warp and mission marks).
void AddMapPictures(std::vector<SamplePackage>& out) {
    std::vector<ArchiveObject> maps;
    uint32_t seed = 700;
    for (int32_t i = 0; i < kMapTitlePictureCount; ++i) {
        const std::u16string digit(1, char16_t(u'0' + i));
        const std::u16string large = u"LARGE" + digit, mini = u"MINI" + digit, title = u"TITLE" + digit;
        // Map 0 is the sample map S000R000, drawn from its walkable and safe
        // grids; the others are drawn fields. The minimap's picture is 256
        // texels (its scale of a 512-unit level, and of a 2048-unit one),
        // the zone map's 512 (it draws its 512 by 556 area texel for texel:
        // the map's 512 and a dark band below it).
        auto drawnMap = [&](int32_t size) {
            return i == 0 ? SkinWriter::WalkableMapTexels(GameTreeWriter::SampleWalkableGrid(),
                                                          GameTreeWriter::SampleSafeGrid(),
                                                          GameTreeWriter::kSampleWalkColumns, size)
                          : SkinWriter::FieldMapTexels(size, i);
        };
        TextureRecord zone = Picture(u"MAPPIC", large.c_str(), kZoneMapPictureSize, seed++);
        zone.states.height = kZoneMapPictureHeight;
        zone.texels = drawnMap(kZoneMapPictureSize);
        for (int32_t y = kZoneMapPictureSize; y < kZoneMapPictureHeight; ++y)
            for (int32_t x = 0; x < kZoneMapPictureSize; ++x) zone.texels.insert(zone.texels.end(), {30, 22, 18, 255});
        maps.push_back({large, TextureBlock(zone)});
        TextureRecord minimap = Picture(u"MAPPIC", mini.c_str(), kMapPictureSize, seed++);
        minimap.texels = drawnMap(kMapPictureSize);
        maps.push_back({mini, TextureBlock(minimap)});
        TextureRecord board;
        board.head = Head(u"MAPPIC", title.c_str());
        board.states.width = kMapTitlePictureWidth;
        board.states.height = kMapTitlePictureHeight;
        board.states.blendingType = KTexture::STATE_OP_ALPHABLENDING;
        for (int32_t y = 0; y < kMapTitlePictureHeight; ++y)
            for (int32_t x = 0; x < kMapTitlePictureWidth; ++x) {
                const KColor c = MapTitlePicturePixel(i, x, y);
                board.texels.insert(board.texels.end(), {c.b, c.g, c.r, c.a});
            }
        maps.push_back({title, TextureBlock(board)});
    }
    Add(out, eResKind_Material, u"MAPPIC", 5000, std::move(maps));
    // The frame behind the loading board's tip line.
    TextureRecord tipFrame = Picture(u"BGLOGO", u"FRAME", 32, seed++, KTexture::STATE_OP_ALPHABLENDING);
    tipFrame.texels = SkinWriter::PanelTexels(32, 32);
    Add(out, eResKind_Material, u"BGLOGO", 5000, {{u"FRAME", TextureBlock(tipFrame)}});
    // The minimap's frame and the circular mask its map is drawn through
    // (opaque inside the circle, clear outside), the world map and its frame.
    // The frame is cut at 181 x 199 from a 256 x 256 picture, open over the
    // map's circle (centre (91, 107), radius 80).
    TextureRecord frame = Picture(u"NMINIMAP", u"MAPFRM03", 256, seed++, KTexture::STATE_OP_ALPHABLENDING);
    frame.texels = SkinWriter::PanelTexels(256, 256);
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            const int32_t dx = x - 91, dy = y - 107;
            if (dx * dx + dy * dy < 80 * 80 || x >= 181 || y >= 199) frame.texels[size_t(y * 256 + x) * 4 + 3] = 0;
        }
    TextureRecord mask = Picture(u"NMINIMAP", u"MAPMASK2", 64, seed++, KTexture::STATE_OP_ALPHABLENDING);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const int32_t dx = 2 * x - 63, dy = 2 * y - 63;
            const uint8_t alpha = dx * dx + dy * dy < 64 * 64 ? 255 : 0;
            const size_t at = size_t(y * 64 + x) * 4;
            mask.texels[at] = mask.texels[at + 1] = mask.texels[at + 2] = 255;
            mask.texels[at + 3] = alpha;
        }
    TextureRecord worldFrame = Picture(u"WORLDMAP", u"FRAME", 64, seed++, KTexture::STATE_OP_ALPHABLENDING);
    worldFrame.texels = SkinWriter::WorldFrameTexels(64);
    TextureRecord world = Picture(u"WORLDMAP", u"WORLD", kWorldMapPictureSize, seed++);
    world.texels = SkinWriter::WorldMapTexels(kWorldMapPictureSize);
    const struct {
        const char16_t* package;
        std::vector<const char16_t*> objects;
    } marks[] = {
        {u"NMINIMAP", {u"SYM001", u"SYM002", u"SYM003", u"SYM004", u"TEST02", u"TEST03", u"TEST04", u"TEST05",
                       u"TEST06", u"TEST09", u"MAPB05", u"MAPB06", u"MAPWARP", u"NPC016", u"NPC017", u"NPC018",
                       // the minimap's buttons (normal, pressed, disabled, hover) and beacons
                       u"MAPB020", u"MAPB020P", u"MAPB020D", u"MAPB020L", u"MAPB030", u"MAPB030P", u"MAPB030D",
                       u"MAPB030L", u"MAPB040", u"MAPB040P", u"MAPB040D", u"MAPB040L", u"MAPB090", u"MAPB090P",
                       u"MAPB090D", u"MAPB090L", u"MAPB120", u"MAPB120S", u"MAPB160", u"MAPB160S", u"MAPB180",
                       u"MAPB180S",
                       // the equipment damage icons (damaged, destroyed)
                       u"DMG00", u"DMG01", u"DMG02", u"DMG03", u"DMG04", u"DMG05", u"DMG06", u"DMG07", u"DMG08",
                       u"DST00", u"DST01", u"DST02", u"DST03", u"DST04", u"DST05", u"DST06", u"DST07", u"DST08",
                       // the NPCs' mark (the NPC table's map picture)
                       u"NPC001"}},
        // (the world map's drawn pictures are added below)
        {u"WORLDMAP", {u"CIRCLE", u"CIRCLE2", u"BOAT1", u"BOAT2"}},
        {u"MINIMAP", {u"BOSS1CN", u"BOSS2CN", u"MIS01CN", u"MIS02CN", u"TEST01", u"TEST08", u"TEST11", u"WARPCN",
                      u"TEST02", u"TEST03",
                      // the monster book's reached-grade mark, the minimap's footprints
                      u"NPC030", u"SYM001"}},
        {u"LARGEMAP", {u"LAM012", u"LAM012CN"}},
        // The minimap's level-up prompts (attribute points, skill points)
        // and their second flashing pictures.
        {u"NFRESTMAN", {u"FMT003", u"FMT003L", u"FMT002", u"FMT002L"}},
        // The sign over a stalling player's head (its region-4 form too).
        {u"NSTALL", {u"STALL008", u"STALL008CN"}},
        // The weapons' swing trail (RiriData/Common1/WeaponEffects.KDat).
        {u"EFFECT", {u"TRAIL01"}},
        {u"MISSION", {u"MIS008", u"MIS006", u"MIS007", u"MIS010CN", u"MIS009"}},
        // The quest log's failed-or-timed marker; the mission tip strip's
        // help button (MIS005 and its pressed and hover forms).
        {u"NMISSION", {u"MIS006", u"MIS005", u"MIS005P", u"MIS005L"}},
        // The ten team signs (slots 0-8 POINT11-19, slot 9 POINT10).
        {u"MINIMAP02", {u"POINT10", u"POINT11", u"POINT12", u"POINT13", u"POINT14", u"POINT15", u"POINT16", u"POINT17",
                        u"POINT18", u"POINT19"}},
    };
    for (const auto& package : marks) {
        std::vector<ArchiveObject> objects;
        for (const char16_t* name : package.objects) {
            TextureRecord mark = Picture(package.package, name, 16, seed++, KTexture::STATE_OP_ALPHABLENDING);
            mark.texels = SkinWriter::MarkTexels(16, int32_t(objects.size()));
            objects.push_back({name, TextureBlock(mark)});
        }
        if (std::u16string(package.package) == u"NMINIMAP") {
            objects.push_back({u"MAPFRM03", TextureBlock(frame)});
            objects.push_back({u"MAPMASK2", TextureBlock(mask)});
        } else if (std::u16string(package.package) == u"WORLDMAP") {
            objects.push_back({u"WORLD", TextureBlock(world)});
            objects.push_back({u"FRAME", TextureBlock(worldFrame)});
            // The four regions' views (W2M001-W2M004), the light over a
            // hovered region, the region views' map entries plain and
            // visited ("L"), and the close button with its hover form.
            auto drawn = [&](const std::u16string& name, int32_t w, int32_t h, Bytes texels, bool blended) {
                TextureRecord t = Picture(u"WORLDMAP", name.c_str(), w, seed++,
                                          blended ? KTexture::STATE_OP_ALPHABLENDING : 0);
                t.states.height = h;
                t.texels = std::move(texels);
                objects.push_back({name, TextureBlock(t)});
            };
            for (int32_t region = 0; region < 4; ++region)
                drawn(u"W2M00" + std::u16string(1, char16_t(u'1' + region)), kRegionMapPictureSize,
                      kRegionMapPictureSize, SkinWriter::RegionMapTexels(kRegionMapPictureSize, region), false);
            drawn(u"HOVER", 64, 64, SkinWriter::RegionHoverTexels(64), true);
            for (int32_t entry = 0; entry < 3; ++entry) {
                const std::u16string name = u"M00" + std::u16string(1, char16_t(u'1' + entry));
                drawn(name, 64, 64, SkinWriter::MapEntryTexels(64, entry, false), true);
                drawn(name + u"L", 64, 64, SkinWriter::MapEntryTexels(64, entry, true), true);
            }
            drawn(u"W2M005", 113, 113,
                  SkinWriter::CaptionButtonTexels(113, 113, SkinWriter::ESkinRole::ButtonNormal, "X", 6), true);
            drawn(u"W2M005L", 113, 113,
                  SkinWriter::CaptionButtonTexels(113, 113, SkinWriter::ESkinRole::ButtonHover, "X", 6), true);
            // The travel's start and end markers (CC, X): texture
            // animations of four frames each, played once.
            for (const bool end : {false, true}) {
                const std::u16string name = end ? u"X" : u"CC";
                TextureAnimRecord anim;
                anim.head.package = u"WORLDMAP";
                anim.head.object = name;
                anim.repeat = 0;
                anim.rate = 10;
                for (int32_t f = 0; f < 4; ++f) {
                    const std::u16string frame = name + std::u16string(1, char16_t(u'1' + f));
                    drawn(frame, 48, 48, SkinWriter::TravelMarkerTexels(48, end, f), true);
                    anim.frames.push_back({u"WORLDMAP." + frame, 0.1f});
                }
                objects.push_back({name, TextureAnimBlock(anim)});
            }
        } else if (std::u16string(package.package) == u"NMISSION") {
            // The NPC talk window's backgrounds: the talk page (MIS001) and
            // the mission page (MIS002). The talk window keeps its layout's
            // cut of the window sheet (the titled frame at (0, 144), 64 by 64)
            // when the page names one of them, so each is the window sheet:
            // a 64 by 64 panel cut there beyond its bottom drew a lighter,
            // see-through fill and a gold band of its border.
            for (const char16_t* name : {u"MIS001", u"MIS002"}) {
                TextureRecord panel = Picture(u"NMISSION", name, SkinWriter::kWindowBackWidth, seed++,
                                              KTexture::STATE_OP_ALPHABLENDING);
                panel.states.height = SkinWriter::kWindowBackHeight;
                panel.texels = SkinWriter::WindowBackTexels();
                objects.push_back({name, TextureBlock(panel)});
            }
        }
        Add(out, eResKind_Material, package.package, 5000, std::move(objects));
    }
}

// A cube of side 20: 8 corners, one wedge per face corner, 12 faces over two
// materials, an opaque checker (top, +x and +y sides) and translucent glass
// (bottom, -x and -y sides).
MeshRecord SampleBox(int32_t version) {
    MeshRecord m;
    m.package = Ver(u"STATICMESH", version);
    m.object = u"BOX";
    m.materials = {Full(Ver(u"TEXTURE", version), u"CHECKER"), Full(Ver(u"TEXTURE", version), u"GLASS")};
    for (int i = 0; i < 8; ++i) {
        const float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f, z = (i & 4) ? 1.0f : -1.0f;
        m.vertices.push_back({x * 10.0f, y * 10.0f, z * 10.0f, x * 0.577f, y * 0.577f, z * 0.577f});
    }
    static const uint16_t quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int q = 0; q < 6; ++q) {
        const uint16_t base = uint16_t(m.wedges.size());
        for (int k = 0; k < 4; ++k) {
            MeshWedgeEntry w;
            w.vertex = quads[q][k];
            w.color = 0xFF000000u | uint32_t(q * 40) << 16;
            w.u = uv[k][0];
            w.v = uv[k][1];
            w.u2 = uv[k][0] * 0.5f;
            w.v2 = uv[k][1] * 0.5f;
            m.wedges.push_back(w);
        }
        MeshFaceEntry a, b;
        a.material = b.material = uint16_t(q % 2 == 0 ? 1 : 0);
        a.wedge[0] = base;
        a.wedge[1] = uint16_t(base + 1);
        a.wedge[2] = uint16_t(base + 2);
        b.wedge[0] = base;
        b.wedge[1] = uint16_t(base + 2);
        b.wedge[2] = uint16_t(base + 3);
        m.faces.push_back(a);
        m.faces.push_back(b);
    }
    m.emitter = Full(Ver(u"EMITTER", version), u"SPARKS");
    m.emitterOffset = {0.0f, 0.0f, 12.0f};
    m.emitterScale = {2.0f, 2.0f, 2.0f};
    m.rotateEmitter = 1;
    m.boxMin = {-10.0f, -10.0f, -10.0f};
    m.boxMax = {10.0f, 10.0f, 10.0f};
    m.boxExtra7 = 7.0f;
    m.boxExtra8 = 8.0f;
    m.sphereRadius = 17.32f;
    return m;
}

// An upright quad in the x-z plane, width w and height h, over one material;
// both sides face -y.
MeshRecord SampleQuad(const std::u16string& package, const char16_t* object, const std::u16string& material,
                      float w, float h) {
    MeshRecord m;
    m.package = package;
    m.object = object;
    m.materials = {material};
    for (int i = 0; i < 4; ++i)
        m.vertices.push_back({float(i & 1) * w - w * 0.5f, 0.0f, float(i >> 1) * h, 0.0f, -1.0f, 0.0f});
    for (uint16_t i = 0; i < 4; ++i) {
        MeshWedgeEntry w2;
        w2.vertex = i;
        w2.color = 0xFFFFFFFFu;
        w2.u = float(i & 1);
        w2.v = 1.0f - float(i >> 1);
        m.wedges.push_back(w2);
    }
    MeshFaceEntry a, b;
    a.wedge[0] = 0, a.wedge[1] = 1, a.wedge[2] = 3;
    b.wedge[0] = 0, b.wedge[1] = 3, b.wedge[2] = 2;
    a.normal = b.normal = {0.0f, -1.0f, 0.0f};
    m.faces = {a, b};
    m.boxMin = {-w * 0.5f, 0.0f, 0.0f};
    m.boxMax = {w * 0.5f, 0.0f, h};
    m.sphereCenter = {0.0f, 0.0f, h * 0.5f};
    m.sphereRadius = 0.5f * std::sqrt(w * w + h * h);
    return m;
}

// The mesh emitters' default mesh: a cube of side 5 over the particles'
// default material.
MeshRecord SampleTeapot() {
    MeshRecord m = SampleBox(5000);
    m.package = u"SYSTEM";
    m.object = u"TEAPOT";
    m.materials = {u"SYS.009", u"SYS.009"};
    for (auto& v : m.vertices)
        for (int i = 0; i < 3; ++i) v[size_t(i)] *= 0.25f;
    m.emitter = u"NONE.NONE";
    m.emitterOffset = {};
    m.emitterScale = {1.0f, 1.0f, 1.0f};
    m.rotateEmitter = 0;
    m.boxMin = {-2.5f, -2.5f, -2.5f};
    m.boxMax = {2.5f, 2.5f, 2.5f};
    m.boxExtra7 = m.boxExtra8 = 0.0f;
    m.sphereRadius = 4.33f;
    return m;
}

// A quad that waves: three key frames of its four corners.
MeshRecord SampleFlag(int32_t version) {
    MeshRecord m;
    m.package = Ver(u"ANIMMESH", version);
    m.object = u"FLAG";
    m.materials = {Full(Ver(u"TEXANIM", version), u"ANIM")};
    for (int i = 0; i < 4; ++i)
        m.vertices.push_back({float(i & 1) * 20.0f, 0.0f, float(i >> 1) * 20.0f, 0.0f, -1.0f, 0.0f});
    for (uint16_t i = 0; i < 4; ++i) {
        MeshWedgeEntry w;
        w.vertex = i;
        w.u = float(i & 1);
        w.v = float(i >> 1);
        m.wedges.push_back(w);
    }
    MeshFaceEntry a, b;
    a.wedge[0] = 0, a.wedge[1] = 1, a.wedge[2] = 3;
    b.wedge[0] = 0, b.wedge[1] = 3, b.wedge[2] = 2;
    m.faces = {a, b};
    m.boxMax = {20.0f, 0.0f, 20.0f};
    m.sphereCenter = {10.0f, 0.0f, 10.0f};
    m.sphereRadius = 14.15f;
    for (uint32_t k = 0; k < 3; ++k) {
        MeshKeyFrame f;
        f.time = 5000 * (k + 1);
        for (int i = 0; i < 4; ++i)
            f.positions.push_back({float(i & 1) * 20.0f, float(k + 1) * float(i & 1) * 3.0f, float(i >> 1) * 20.0f});
        m.keyFrames.push_back(f);
    }
    return m;
}

// Four bones (root, spine, right hand and the hand's link for held
// equipment); one level of four points in a quad facing -y, skinned with one
// or two bones and drawn as two batches. A fifth render vertex reuses the cached first corner with
// texture coordinates of its own (a seam), so the second triangle draws
// through the reuse cache.
SkeletalMeshRecord SampleMan(int32_t version) {
    SkeletalMeshRecord r = SampleSkeleton(Ver(u"SKELETAL", version), u"MAN");
    SkeletalLODEntry l;
    l.points = {{0, 0, 0, 0, -100, 0}, {10, 0, 0, 0, -100, 0}, {0, 0, 20, 0, -100, 0}, {10, 0, 20, 0, -100, 0}};
    AppendSkinRecord(l.skinStream, {{0, 65535}}, true, 0.0f, 0.0f);
    AppendSkinRecord(l.skinStream, {{0, 32768}, {1, 32767}}, false, 1.0f, 0.0f);
    AppendSkinRecord(l.skinStream, {{1, 65535}}, false, 0.0f, 1.0f);
    AppendSkinRecord(l.skinStream, {{1, 65535}}, false, 1.0f, 1.0f);
    AppendSkinReuse(l.skinStream, 0, 2.0f, 0.0f);
    l.skinStream.push_back(kSkinEndWord);
    l.wedges = {{0, 0.0f, 0.0f}, {1, 1.0f, 0.0f}, {2, 0.0f, 1.0f}, {3, 1.0f, 1.0f}, {0, 2.0f, 0.0f}};
    l.indices = {0, 1, 3, 4, 3, 2};
    // One batch per triangle (material slots 0 and 1).
    SSkelBatch first, second;
    const uint32_t firstValues[6] = {0, 0, 0, 5, 0, 1}, secondValues[6] = {1, 0, 0, 5, 3, 1};
    std::memcpy(first.m_adwValues, firstValues, sizeof(firstValues));
    std::memcpy(second.m_adwValues, secondValues, sizeof(secondValues));
    l.batches = {first, second};
    l.influences = {{1, 2, 7}, {3, 4, 8}};
    SSkelFace f1{{0, 1, 3, 0}, {0, -1, 0}}, f2{{4, 3, 2, 1}, {0, -1, 0}};
    l.faces = {f1, f2};
    r.lods = {l};
    r.particles = {{0, 1, Full(Ver(u"EMITTER", version), u"SPARKS"), {0.0f, 0.0f, 5.0f}, 0.5f}};
    return r;
}

// MAN with its bones listed in another order than WALK's: a tail bone that
// the animation does not have comes second, so every other bone sits one
// place further down than its animation bone. Posed with WALK it must stand
// exactly like MAN.
SkeletalMeshRecord SampleManReordered(int32_t version) {
    SkeletalMeshRecord r = SampleMan(version);
    r.object = u"MANB";
    r.bones = {{u"Bip01", {1, 2, 3, 4, 5, 6, 7}, -1},
               {u"Bip01 Tail", {}, 0},
               {u"Bip01 Spine1", {8, 9, 10, 11, 12, 13, 14}, 0},
               {u"Bip01 R Hand", {}, 2},
               {u"Link_RHand", {}, 3}};
    KCoords tail = r.bindFrames[0];
    tail.origin = {0.0f, 5.0f, 0.0f};
    r.bindFrames = {r.bindFrames[0], tail, r.bindFrames[1], r.bindFrames[2], r.bindFrames[3]};
    SkeletalLODEntry& l = r.lods[0];
    l.skinStream.clear();
    AppendSkinRecord(l.skinStream, {{0, 65535}}, true, 0.0f, 0.0f);
    AppendSkinRecord(l.skinStream, {{0, 32768}, {2, 32767}}, false, 1.0f, 0.0f);
    AppendSkinRecord(l.skinStream, {{2, 65535}}, false, 0.0f, 1.0f);
    AppendSkinRecord(l.skinStream, {{2, 65535}}, false, 1.0f, 1.0f);
    AppendSkinReuse(l.skinStream, 0, 2.0f, 0.0f);
    l.skinStream.push_back(kSkinEndWord);
    return r;
}

// The head of the two-section sample body (MAN and MANHEAD worn together):
// a quad above MAN's, skinned like it with one- and two-bone entries and a
// point taken again from the reuse cache; no particles of its own.
SkeletalMeshRecord SampleManHead(int32_t version) {
    SkeletalMeshRecord r = SampleMan(version);
    r.object = u"MANHEAD";
    r.lods[0].points = {{2, 0, 22, 0, -100, 0}, {8, 0, 22, 0, -100, 0}, {2, 0, 30, 0, -100, 0}, {8, 0, 30, 0, -100, 0}};
    r.particles.clear();
    return r;
}

SkeletalAnimRecord SampleWalk(int32_t version) {
    SkeletalAnimRecord r;
    r.package = Ver(u"SKELANIM", version);
    r.object = u"WALK";
    r.bones = {{u"Bip01", 11}, {u"Bip01 Spine1", 22}, {u"Bip01 R Hand", 33}, {u"Link_RHand", 44}};
    MotionEntry m;
    m.name = u"W0ID01";
    m.endFrame = 30;
    m.totalFrame = 30.0f;
    m.frameRate = 30.0f;
    TrackEntry root;
    root.rotations = {{0, 0, 0, 1}, {0, 0, 0.7071f, 0.7071f}};
    root.positions = {{0, 0, 0}, {0, 5, 0}};
    root.keyTimes = {0.0f, 30.0f};
    TrackEntry spine;
    spine.rotations = {{0, 0, 0, 1}, {0.1f, 0, 0, 0.995f}};
    spine.positions = {{0, 0, 10}};
    spine.keyTimes = {0.0f, 15.0f};
    TrackEntry still;
    still.rotations = {{0, 0, 0, 1}};
    still.positions = {{0, 0, 0}};
    still.keyTimes = {0.0f};
    m.tracks = {root, spine, still, still};
    HitFrameEntry hit;
    hit.frameIndex = 12;
    hit.enableSound = 1;
    hit.sound = Full(Ver(u"SOUND", version), u"BEEP");
    hit.isFootStep = 1;
    hit.enableParticle = 1;
    hit.boneIndex = 1;
    hit.emitter = Full(Ver(u"EMITTER", version), u"SPARKS");
    hit.offset = {1.0f, 2.0f, 3.0f};
    hit.scale = 1.5f;
    m.hits = {hit};
    RemainImageEntry trail;
    trail.startFrame = 5;
    trail.fadeFrame = 20;
    trail.endFrame = 25;
    trail.bone = u"Bip01 Spine1";
    trail.length = 30.0f;
    trail.color = KColor(200, 255, 128, 0);
    trail.material = u"SYS.021";
    trail.parallel = 1;
    trail.fadeType = 2;
    trail.decayWeight = 0.75f;
    m.remainImages = {trail};

    // A 60-frame one-shot with every kind of hit frame: a sound, a footstep
    // effect, a gameplay hit (a camera shake), an effect on the hand bone,
    // one left behind and the blow's final hit.
    MotionEntry attack;
    attack.name = u"W0AT01";
    attack.endFrame = 60;
    attack.totalFrame = 60.0f;
    attack.frameRate = 30.0f;
    TrackEntry swing = still;
    swing.rotations = {{0, 0, 0, 1}, {0, 0.3827f, 0, 0.9239f}, {0, 0, 0, 1}};
    swing.positions = {{0, 0, 0}};
    swing.keyTimes = {0.0f, 30.0f, 60.0f};
    attack.tracks = {root, spine, swing, still};
    HitFrameEntry sound;
    sound.frameIndex = 0;
    sound.enableSound = 1;
    sound.sound = Full(Ver(u"SOUND", version), u"BEEP");
    HitFrameEntry step;
    step.frameIndex = 10;
    step.enableParticle = 1;
    step.isFootStep = 1;
    step.boneIndex = 0;
    HitFrameEntry gameplay;
    gameplay.frameIndex = 30;
    gameplay.enableUserDefineHit = 1;
    gameplay.userDefineHitType = 2;
    HitFrameEntry onHand;
    onHand.frameIndex = 40;
    onHand.enableParticle = 1;
    onHand.boneIndex = 2;
    onHand.emitter = Full(Ver(u"EMITTER", version), u"SPARKS");
    onHand.offset = {0.0f, 0.0f, 2.0f};
    onHand.scale = 0.5f;
    HitFrameEntry leftBehind = onHand;
    leftBehind.frameIndex = 59;
    leftBehind.unlinkBone = 1;
    // The blow lands at frame 32: the final hit of the attack, which presents
    // the server's result (its number and combat line).
    HitFrameEntry blow;
    blow.frameIndex = 32;
    blow.enableUserDefineHit = 1;
    blow.userDefineHitType = 0;
    attack.hits = {sound, step, gameplay, onHand, leftBehind, blow};
    // The swing leaves an after-image behind the hand.
    RemainImageEntry swingTrail = trail;
    swingTrail.startFrame = 20;
    swingTrail.fadeFrame = 40;
    swingTrail.endFrame = 50;
    swingTrail.bone = u"Bip01 R Hand";
    attack.remainImages = {swingTrail};
    r.motions = {m, attack};
    return r;
}

// The cape "ACIB01": a skeletal mesh on MAN's bones with two cloth quads.
// The first hangs beside MAN's quad where a camera on MAN's front sees it;
// the second, 11 by 20, hangs on the back of the character figures (they
// face -X, their torso ends at x 3) from the shoulders and faces +X, where
// the camera behind the player sees it; its corners are on the root bone,
// which the wearer's motions keep still. Each batch takes one triangle of
// each quad: batch 0 the cloth material, batch 1 the emblem. The animation
// "A01" has the wearer's motion names and no effects; the wearer hands over
// its key frame every frame.
SkeletalMeshRecord SampleCape() {
    SkeletalMeshRecord r = SampleMan(5000);
    r.package = u"ACIB01";
    r.object = u"001";
    r.particles.clear();
    for (SkeletalLODEntry& l : r.lods) {
        const std::vector<SSkelPoint> quad = l.points;
        for (SSkelPoint& p : l.points) {
            p.m_fX -= 12.0f;
            p.m_fY -= 1.0f;
        }
        // The back quad: MAN's quad turned a quarter about the vertical
        // (its -Y face to +X), its width across the shoulders.
        const uint16_t base = uint16_t(l.points.size());
        const uint16_t wedge = uint16_t(l.wedges.size());
        l.skinStream.pop_back();  // the end word comes after the new entries
        for (const SSkelPoint& m : quad) {
            SSkelPoint p = m;
            p.m_fX = 3.6f;
            p.m_fY = (m.m_fX - 5.0f) * 1.1f;
            p.m_fZ = m.m_fZ + 8.0f;
            p.m_nNormalX = 100, p.m_nNormalY = 0, p.m_nNormalZ = 0;
            const float u = m.m_fX / 10.0f, v = 1.0f - m.m_fZ / 20.0f;
            l.wedges.push_back({uint16_t(base + (&m - quad.data())), u, v});
            l.points.push_back(p);
            AppendSkinRecord(l.skinStream, {{0, 65535}}, false, u, v);
        }
        l.skinStream.push_back(kSkinEndWord);
        const uint16_t a = wedge, b = uint16_t(wedge + 1), c = uint16_t(wedge + 2), d = uint16_t(wedge + 3);
        // Batch 0: the side quad's first triangle and the back quad's, both
        // ways round (cloth has two sides); batch 1 the second triangles.
        l.indices = {0, 1, 3, a, b, d, a, d, b, 4, 3, 2, a, d, c, a, c, d};
        SSkelBatch first = l.batches[0], second = l.batches[1];
        first.m_adwValues[3] = second.m_adwValues[3] = uint32_t(l.wedges.size());
        first.m_adwValues[4] = 0, second.m_adwValues[4] = 9;
        first.m_adwValues[5] = second.m_adwValues[5] = 3;
        l.batches = {first, second};
        const SSkelFace sideFirst = l.faces[0], sideSecond = l.faces[1];
        const SSkelFace backFirst{{a, b, d, 0}, {1, 0, 0}}, backSecond{{a, d, c, 1}, {1, 0, 0}};
        const SSkelFace innerFirst{{a, d, b, 0}, {-1, 0, 0}}, innerSecond{{a, c, d, 1}, {-1, 0, 0}};
        l.faces = {sideFirst, backFirst, innerFirst, sideSecond, backSecond, innerSecond};
    }
    return r;
}

void AddPawnMotions(SkeletalAnimRecord& r);

SkeletalAnimRecord SampleCapeMotions() {
    SkeletalAnimRecord r = SampleWalk(5000);
    r.package = u"ACIB01";
    r.object = u"A01";
    // The motions the figures play (their idle and run motions too), with
    // the root bone kept still as theirs: the cape is posed by the wearer's
    // motion names.
    AddPawnMotions(r);
    CharacterWriter::KeepRootStill(r);
    for (MotionEntry& m : r.motions) {
        m.hits.clear();
        m.remainImages.clear();
    }
    return r;
}

// The pawns' idle and run motions of a character type's motion package
// (CharacterMotion.KDat names them for motions 105, 106, 108 and 109): the
// sample stance at other lengths, without hits or after-images, each a
// little different so that a changed motion shows.
void AddPawnMotions(SkeletalAnimRecord& r) {
    // A figure's blows flash where they land and are over: the effects of
    // the sample motions' hit frames (the engine's test effect, which keeps
    // its sparks alive and is left behind on the ground at every blow's end)
    // become the weapons' short hit flash, so no effect outlives the fight.
    const std::u16string testEffect = Full(Ver(u"EMITTER", 5000), u"SPARKS");
    for (MotionEntry& m : r.motions)
        for (HitFrameEntry& hit : m.hits)
            if (hit.emitter == testEffect) hit.emitter = u"FFX001.HIT01";
    const MotionEntry stance = r.motions[0];
    struct Extra {
        const char16_t* name;
        uint16_t frames;
        float rate;
    };
    for (const Extra& e : {Extra{u"N0ID02", 40, 30.0f}, Extra{u"N0ID03", 60, 30.0f}, Extra{u"N0RN02", 20, 30.0f},
                           Extra{u"N0RN01", 24, 30.0f}}) {
        MotionEntry m = stance;
        m.name = e.name;
        m.endFrame = e.frames;
        m.totalFrame = float(e.frames);
        m.frameRate = e.rate;
        m.hits.clear();
        m.remainImages.clear();
        for (TrackEntry& t : m.tracks)
            for (float& k : t.keyTimes) k = k * float(e.frames) / 30.0f;
        r.motions.push_back(m);
    }
}

// A body part of a character type's package: MAN's quad drawn as one
// batch (a body part takes one material), "U01" the upper body and "L01"
// the lower body, a quad over the hips a little in front of the upper body.
SkeletalMeshRecord SampleBodyPart(const std::u16string& package, bool lower) {
    SkeletalMeshRecord r = SampleMan(5000);
    r.package = package;
    r.object = lower ? u"L01" : u"U01";
    SkeletalLODEntry& l = r.lods[0];
    if (lower) l.points = {{1, -1, 0, 0, -100, 0}, {9, -1, 0, 0, -100, 0}, {1, -1, 8, 0, -100, 0}, {9, -1, 8, 0, -100, 0}};
    SSkelBatch both;
    const uint32_t values[6] = {0, 0, 0, 5, 0, 2};
    std::memcpy(both.m_adwValues, values, sizeof(values));
    l.batches = {both};
    r.particles.clear();
    return r;
}

// A face or hair piece: an upright quad of width w and height h whose
// bottom edge lies z units up, centred over MAN (x 5), a little in front.
MeshRecord SampleFacePiece(const char16_t* object, const std::u16string& material, float w, float h, float z) {
    MeshRecord m = SampleQuad(u"HEAD5000", object, material, w, h);
    for (auto& v : m.vertices) {
        v[0] += 5.0f;
        v[1] -= 2.0f;
        v[2] += z;
    }
    m.boxMin = {5.0f - w * 0.5f, -2.0f, z};
    m.boxMax = {5.0f + w * 0.5f, -2.0f, z + h};
    m.sphereCenter = {5.0f, -2.0f, z + h * 0.5f};
    return m;
}

SoundRecord SampleBeep(int32_t version) {
    SoundRecord s;
    s.package = Ver(u"SOUND", version);
    s.object = u"BEEP";
    const int samples = 2205;  // 0.1 s at 22050 Hz
    for (int i = 0; i < samples; ++i) {
        const int16_t v = int16_t(std::lround(8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / 22050.0)));
        s.samples.push_back(uint8_t(v));
        s.samples.push_back(uint8_t(uint16_t(v) >> 8));
    }
    s.length = 0.1f;
    s.gain = 0.8f;
    s.maxDistance = 900.0f;
    s.minDistance = 50.0f;
    return s;
}

// An 8-bit mono 22,050 Hz tone (unsigned samples) of the given length.
SoundRecord SampleSystemSound(const char16_t* object, double seconds, double frequency) {
    SoundRecord s;
    s.package = u"SYSSOUND";
    s.object = object;
    const int samples = int(seconds * 22050.0);
    for (int i = 0; i < samples; ++i)
        s.samples.push_back(uint8_t(128 + std::lround(60.0 * std::sin(2.0 * 3.14159265358979 * frequency * i / 22050.0))));
    s.length = float(seconds);
    s.avgBytesPerSec = 22050;
    s.blockAlign = 1;
    s.bitsPerSample = 8;
    return s;
}

}  // namespace

// The terrain code books' atlases (see TerrainWriter.h).
void AddTerrainAtlases(std::vector<SamplePackage>& out) {
    std::vector<ArchiveObject> atlases;
    uint32_t seed = 1;
    // "000" is the hole material's: never drawn, but a book whose atlas is
    // missing is read as the fallback texture and would no longer be a hole.
    for (const char16_t* name : {u"GRASS", u"ROCK", u"GRASSSAND", u"000"}) {
        TextureRecord t;
        t.head = Head(u"TERRAIN", name);
        t.states.width = 64;
        t.states.height = 64;
        t.texels = GameTreeWriter::TerrainAtlasTexels(seed++);
        atlases.push_back({name, TextureBlock(t)});
    }
    Add(out, eResKind_Material, u"TERRAIN", 5000, std::move(atlases));
}

// A dome of radius r over the camera (faces seen from inside), its
// material index `material` for every face; `rings` bands of `segments`
// quads from the horizon (z = base) to the top.
MeshRecord SampleSkyDome(const char16_t* object, const std::u16string& material, float r, float base, int rings,
                         int segments) {
    MeshRecord m;
    m.package = u"SKY";
    m.object = object;
    m.materials = {material};
    for (int ring = 0; ring <= rings; ++ring) {
        const float elevation = 1.5707963f * float(ring) / float(rings);
        for (int seg = 0; seg <= segments; ++seg) {
            const float azimuth = 6.2831853f * float(seg) / float(segments);
            const float x = std::cos(elevation) * std::cos(azimuth), y = std::cos(elevation) * std::sin(azimuth);
            const float z = std::sin(elevation);
            m.vertices.push_back({x * r, y * r, base + z * r, -x, -y, -z});
            MeshWedgeEntry w;
            w.vertex = uint16_t(m.vertices.size() - 1);
            w.u = float(seg) / float(segments);
            w.v = 1.0f - float(ring) / float(rings);
            w.u2 = w.u;
            w.v2 = w.v;
            m.wedges.push_back(w);
        }
    }
    const int row = segments + 1;
    for (int ring = 0; ring < rings; ++ring)
        for (int seg = 0; seg < segments; ++seg) {
            const uint16_t a = uint16_t(ring * row + seg), b = uint16_t(a + 1), c = uint16_t(a + row),
                           d = uint16_t(a + row + 1);
            MeshFaceEntry f1, f2;
            f1.wedge[0] = a, f1.wedge[1] = c, f1.wedge[2] = b;
            f2.wedge[0] = b, f2.wedge[1] = c, f2.wedge[2] = d;
            m.faces.push_back(f1);
            m.faces.push_back(f2);
        }
    m.boxMin = {-r, -r, base};
    m.boxMax = {r, r, base + r};
    m.sphereCenter = {0.0f, 0.0f, base};
    m.sphereRadius = r;
    return m;
}

// The sky of the sample map: the atmosphere ("SKY.001") and star
// ("SKY.002") domes, the distant scenery ("SKY.SKYBOX": a hill band of two
// materials), the shine, sun and moon pictures ("SKY.003" to "SKY.005") and
// the lens texture of four cells ("SKY.LENS").
void AddSkyPackages(std::vector<SamplePackage>& out) {
    MeshRecord atmosphere = SampleSkyDome(u"001", u"SKY.ATMOSPHERE", 3000.0f, -200.0f, 6, 16);
    MeshRecord stars = SampleSkyDome(u"002", u"SKY.STARS", 2900.0f, -200.0f, 4, 12);
    MeshRecord scenery = SampleSkyDome(u"SKYBOX", u"SKY.HILLS", 2800.0f, -150.0f, 1, 24);
    scenery.materials.push_back(u"SKY.HILLS2");
    for (size_t i = 0; i < scenery.faces.size(); ++i) scenery.faces[i].material = uint16_t((i / 2) % 2);
    Add(out, eResKind_StaticMesh, u"SKY", 5000,
        {{u"001", StaticMeshBlock(atmosphere)}, {u"002", StaticMeshBlock(stars)}, {u"SKYBOX", StaticMeshBlock(scenery)}});

    std::vector<ArchiveObject> pictures;
    auto solid = [&](const char16_t* name, int32_t w, int32_t h, auto texel, int32_t blending) {
        TextureRecord t;
        t.head = Head(u"SKY", name);
        t.states.width = w;
        t.states.height = h;
        t.states.blendingType = blending;
        t.states.twoSide = 1;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const std::array<uint8_t, 4> bgra = texel(x, y);
                t.texels.insert(t.texels.end(), bgra.begin(), bgra.end());
            }
        pictures.push_back({name, TextureBlock(t)});
    };
    // Blue sky, lighter at the horizon (v 1).
    solid(u"ATMOSPHERE", 16, 16, [](int32_t, int32_t y) {
        const uint8_t k = uint8_t(y * 6);
        return std::array<uint8_t, 4>{uint8_t(200 + k / 3), uint8_t(140 + k), uint8_t(80 + k), 255};
    }, 0);
    solid(u"STARS", 16, 16, [](int32_t x, int32_t y) {
        const bool star = ((x * 7 + y * 13) % 23) == 0;
        return std::array<uint8_t, 4>{255, 255, 255, uint8_t(star ? 255 : 0)};
    }, 2);
    solid(u"HILLS", 16, 16, [](int32_t, int32_t y) {
        return std::array<uint8_t, 4>{60, uint8_t(110 - y * 2), 50, 255};
    }, 0);
    solid(u"HILLS2", 16, 16, [](int32_t, int32_t y) {
        return std::array<uint8_t, 4>{80, uint8_t(100 - y * 2), 70, 255};
    }, 0);
    // A round glow, a sun disc and a moon disc (alpha falls off from the centre).
    auto disc = [](uint8_t b, uint8_t g, uint8_t r, float hard) {
        return [=](int32_t x, int32_t y) {
            const float dx = (float(x) - 15.5f) / 16.0f, dy = (float(y) - 15.5f) / 16.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = d >= 1.0f ? 0.0f : std::min(1.0f, (1.0f - d) * hard);
            return std::array<uint8_t, 4>{b, g, r, uint8_t(a * 255.0f)};
        };
    };
    solid(u"003", 32, 32, disc(200, 240, 255, 1.0f), 1);
    solid(u"004", 32, 32, disc(180, 240, 255, 4.0f), 1);
    solid(u"005", 32, 32, disc(230, 230, 220, 4.0f), 1);
    // Four cells side by side: ring, disc, soft disc, hexagon-ish spot.
    solid(u"LENS", 64, 16, [](int32_t x, int32_t y) {
        const int32_t cell = x / 16;
        const float dx = (float(x % 16) - 7.5f) / 8.0f, dy = (float(y) - 7.5f) / 8.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        float a = 0.0f;
        if (cell == 0) a = d < 1.0f ? 1.0f - d : 0.0f;
        if (cell == 1) a = (d > 0.7f && d < 0.95f) ? 0.8f : 0.0f;
        if (cell == 2) a = d < 1.0f ? (1.0f - d) * (1.0f - d) : 0.0f;
        if (cell == 3) a = std::max(std::fabs(dx), std::fabs(dy)) < 0.8f ? 0.6f : 0.0f;
        return std::array<uint8_t, 4>{255, 255, 255, uint8_t(a * 255.0f)};
    }, 1);
    Add(out, eResKind_Material, u"SKY", 5000, std::move(pictures));
}

// The mall's lucky-bar machine "SYSTEM01.UIM001": the sample man's skeleton
// with one quad on its root bone standing in the y-z plane, facing the
// machine's camera on -x, drawn with two materials (the frame "UIT001" and the bar's face
// "UIT002" to "UIT004"). Its animations "UIA001" to "UIA003" (bars 1-3)
// hold the idle "W0ID01", the first spin phase "W0ID02" (a sound at its
// first frame, the hit event that reveals the prize at frame 30) and the
// second phase "W0ID03". The package also holds "UIQ001", an upright quad
// for the dolls that face their figure to the camera by a quarter turn.
void AddLuckyBarMachine(std::vector<SamplePackage>& out) {
    SkeletalMeshRecord machine = SampleMan(5000);
    machine.package = u"SYSTEM01";
    machine.object = u"UIM001";
    machine.particles.clear();
    for (SkeletalLODEntry& l : machine.lods) {
        // The machine's face in the y-z plane (z the height), facing -x,
        // where the machine's camera stands: the doll's draw turn (a small
        // yaw) keeps it facing the camera.
        l.points = {{0, 22, 0, -100, 0, 0}, {0, -6, 0, -100, 0, 0}, {0, 22, 20, -100, 0, 0}, {0, -6, 20, -100, 0, 0}};
        // Every corner on the root bone: the machine stands rigid.
        l.skinStream.clear();
        AppendSkinRecord(l.skinStream, {{0, 65535}}, true, 0.0f, 0.0f);
        AppendSkinRecord(l.skinStream, {{0, 65535}}, false, 1.0f, 0.0f);
        AppendSkinRecord(l.skinStream, {{0, 65535}}, false, 0.0f, 1.0f);
        AppendSkinRecord(l.skinStream, {{0, 65535}}, false, 1.0f, 1.0f);
        AppendSkinReuse(l.skinStream, 0, 2.0f, 0.0f);
        l.skinStream.push_back(kSkinEndWord);
        for (SSkelFace& f : l.faces) {
            f.m_fNormal[0] = -1.0f;
            f.m_fNormal[1] = 0.0f;
            f.m_fNormal[2] = 0.0f;
        }
    }
    // "UIQ001": the same quad standing in the x-z plane, facing -y, as the
    // character figures do: the dolls that turn their figure a quarter
    // about the vertical towards a camera on -x (the monster book's and
    // the pet page's) see it whole. It plays the machine's animations.
    SkeletalMeshRecord figure = machine;
    figure.object = u"UIQ001";
    for (SkeletalLODEntry& l : figure.lods) {
        l.points = {{22, 0, 0, 0, -100, 0}, {-6, 0, 0, 0, -100, 0}, {22, 0, 20, 0, -100, 0}, {-6, 0, 20, 0, -100, 0}};
        for (SSkelFace& f : l.faces) {
            f.m_fNormal[0] = 0.0f;
            f.m_fNormal[1] = -1.0f;
        }
    }
    Add(out, eResKind_SkeletalMesh, u"SYSTEM01", 5000,
        {{u"UIM001", SkeletalMeshBlock(machine)}, {u"UIQ001", SkeletalMeshBlock(figure)}});
    Add(out, eResKind_Material, u"SYSTEM01", 5000,
        {{u"UIT001", TextureBlock(Painted(u"SYSTEM01", u"UIT001", 16, 16, SolidTexels(16, 200, 160, 60), 0))},
         {u"UIT002", TextureBlock(Painted(u"SYSTEM01", u"UIT002", 16, 16, SolidTexels(16, 210, 60, 60), 0))},
         {u"UIT003", TextureBlock(Painted(u"SYSTEM01", u"UIT003", 16, 16, SolidTexels(16, 60, 170, 80), 0))},
         {u"UIT004", TextureBlock(Painted(u"SYSTEM01", u"UIT004", 16, 16, SolidTexels(16, 70, 110, 210), 0))}});
    const SkeletalAnimRecord walk = SampleWalk(5000);
    TrackEntry still;
    still.rotations = {{0, 0, 0, 1}};
    still.positions = {{0, 0, 0}};
    still.keyTimes = {0.0f};
    TrackEntry spin = still;
    spin.rotations = {{0, 0, 0, 1}, {0.2588f, 0, 0, 0.9659f}, {0, 0, 0, 1}};
    spin.positions = {{0, 0, 10}};
    spin.keyTimes = {0.0f, 30.0f, 60.0f};
    auto motion = [&](const char16_t* name, uint16_t frames, const TrackEntry& spine) {
        MotionEntry m;
        m.name = name;
        m.endFrame = frames;
        m.totalFrame = float(frames);
        m.frameRate = 30.0f;
        m.tracks = {still, spine, still, still};
        return m;
    };
    TrackEntry upright = still;
    upright.positions = {{0, 0, 10}};
    MotionEntry idle = motion(u"W0ID01", 30, upright);
    MotionEntry first = motion(u"W0ID02", 60, spin);
    HitFrameEntry sound;
    sound.frameIndex = 1;
    sound.enableSound = 1;
    sound.sound = Full(Ver(u"SOUND", 5000), u"BEEP");
    HitFrameEntry reveal;
    reveal.frameIndex = 30;
    reveal.enableUserDefineHit = 1;
    reveal.userDefineHitType = 0;
    first.hits = {sound, reveal};
    MotionEntry second = motion(u"W0ID03", 30, spin);
    std::vector<ArchiveObject> animations;
    for (const char16_t* object : {u"UIA001", u"UIA002", u"UIA003"}) {
        SkeletalAnimRecord r;
        r.package = u"SYSTEM01";
        r.object = object;
        r.bones = walk.bones;
        r.motions = {idle, first, second};
        animations.push_back({object, SkeletalAnimBlock(r)});
    }
    Add(out, eResKind_SkeletalAnim, u"SYSTEM01", 5000, std::move(animations));
}

bool SamplePackages(const fs::path& dataFolder, std::vector<SamplePackage>& out, std::string* error) {
    out.clear();
    AddSystemTextures(out);
    AddSniperPictures(out);
    AddBackgroundPictures(out);
    AddMapPictures(out);
    AddTerrainAtlases(out);
    AddSkyPackages(out);
    AddUiPictures(out);
    AddTipPictures(out);
    for (int32_t version : {4999, 5000}) {
        AddMaterialPackages(out, version);
        const MeshRecord box = SampleBox(version);
        const MeshRecord flag = SampleFlag(version);
        // A glowing quad beside the box.
        const MeshRecord shine = SampleQuad(box.package, u"SHINE", u"SYS.021", 20.0f, 20.0f);
        // A sword for a character's hand (a static-mesh equipment attachment).
        const MeshRecord sword = SampleQuad(box.package, u"SWORD", Full(Ver(u"TEXTURE", version), u"CHECKER"), 4.0f, 40.0f);
        Add(out, eResKind_StaticMesh, box.package, version,
            {{u"BOX", StaticMeshBlock(box)}, {u"SHINE", StaticMeshBlock(shine)}, {u"SWORD", StaticMeshBlock(sword)}});
        Add(out, eResKind_AnimMesh, flag.package, version, {{u"FLAG", AnimMeshBlock(flag)}});
        const SkeletalMeshRecord man = SampleMan(version);
        const SkeletalAnimRecord walk = SampleWalk(version);
        const SkeletalMeshRecord manReordered = SampleManReordered(version);
        Add(out, eResKind_SkeletalMesh, man.package, version,
            {{u"MAN", SkeletalMeshBlock(man)}, {u"MANB", SkeletalMeshBlock(manReordered)},
             {u"MANHEAD", SkeletalMeshBlock(SampleManHead(version))}});
        Add(out, eResKind_SkeletalAnim, walk.package, version, {{u"WALK", SkeletalAnimBlock(walk)}});
        const SoundRecord beep = SampleBeep(version);
        Add(out, eResKind_Sound, beep.package, version, {{u"BEEP", SoundBlock(beep)}});
    }
    // The cape, named as the equipment's cape slot expects.
    const SkeletalMeshRecord cape = SampleCape();
    const SkeletalAnimRecord capeMotions = SampleCapeMotions();
    Add(out, eResKind_SkeletalMesh, cape.package, 5000, {{cape.object, SkeletalMeshBlock(cape)}});
    Add(out, eResKind_SkeletalAnim, capeMotions.package, 5000, {{capeMotions.object, SkeletalAnimBlock(capeMotions)}});
    // The character types' packages, one letter each (types 0-8 "A" to "I",
    // type 9 "K"): the sample man "M01" (the eight the
    // common resources keep resident are "A01.M01" with "A001.001" to
    // "H01.M01" with "H001.001"), the body parts "U01" and "L01", his motions, and the
    // cape "<letter>CIB01" the cloak items name for the type.
    for (char16_t letter : std::u16string(u"ABCDEFGHIK")) {
        SkeletalMeshRecord character = SampleMan(5000);
        character.package = std::u16string(1, letter) + u"01";
        character.object = u"M01";
        const SkeletalMeshRecord upper = SampleBodyPart(character.package, false);
        const SkeletalMeshRecord lower = SampleBodyPart(character.package, true);
        Add(out, eResKind_SkeletalMesh, character.package, 5000,
            {{character.object, SkeletalMeshBlock(character)},
             {upper.object, SkeletalMeshBlock(upper)},
             {lower.object, SkeletalMeshBlock(lower)}});
        SkeletalAnimRecord motions = SampleWalk(5000);
        motions.package = std::u16string(1, letter) + u"001";
        motions.object = u"001";
        AddPawnMotions(motions);
        // The figures stand on the root bone: it keeps its place and facing.
        CharacterWriter::KeepRootStill(motions);
        Add(out, eResKind_SkeletalAnim, motions.package, 5000, {{motions.object, SkeletalAnimBlock(motions)}});
        if (letter != u'A') {
            SkeletalMeshRecord typeCape = cape;
            typeCape.package[0] = letter;
            SkeletalAnimRecord typeCapeMotions = capeMotions;
            typeCapeMotions.package[0] = letter;
            Add(out, eResKind_SkeletalMesh, typeCape.package, 5000, {{typeCape.object, SkeletalMeshBlock(typeCape)}});
            Add(out, eResKind_SkeletalAnim, typeCapeMotions.package, 5000,
                {{typeCapeMotions.object, SkeletalAnimBlock(typeCapeMotions)}});
        }
    }
    // The characters the sample tables dress (body parts, heads, head gear,
    // the NPC figures): CharacterWriter.
    {
        SkeletalAnimRecord motions = SampleWalk(5000);
        AddPawnMotions(motions);
        CharacterWriter::AddHitBone(motions);
        CharacterWriter::AddCharacterPackages(out, motions);
        CharacterWriter::AddFurniturePackages(out, motions);
    }
    // The default faces and hair of the player models (static meshes on
    // the face and hair attachments; a hair item names its mesh without the
    // trailing "A", and "B" is its form under a helmet flagged 0x1000).
    const std::u16string checker = Full(Ver(u"TEXTURE", 5000), u"CHECKER");
    Add(out, eResKind_StaticMesh, u"HEAD5000", 5000,
        {{u"FACEM", StaticMeshBlock(SampleFacePiece(u"FACEM", checker, 6.0f, 6.0f, 22.0f))},
         {u"FACEF", StaticMeshBlock(SampleFacePiece(u"FACEF", checker, 5.0f, 6.0f, 22.0f))},
         {u"HAIRMA", StaticMeshBlock(SampleFacePiece(u"HAIRMA", checker, 8.0f, 3.0f, 28.0f))},
         {u"HAIRFA", StaticMeshBlock(SampleFacePiece(u"HAIRFA", checker, 9.0f, 6.0f, 25.0f))},
         // The short forms under a helmet that keeps some hair.
         {u"HAIRMB", StaticMeshBlock(SampleFacePiece(u"HAIRMB", checker, 7.0f, 2.0f, 27.0f))},
         {u"HAIRFB", StaticMeshBlock(SampleFacePiece(u"HAIRFB", checker, 8.0f, 3.0f, 24.0f))}});
    // The particle packages, from their readable sources.
    if (!ParticleSourcePackages(dataFolder, out, error)) return false;
    // The door of the warp points, the name board, the mesh drawn in place
    // of one that is missing and the mesh emitters' default mesh.
    const MeshRecord door = SampleQuad(u"WARP", u"001", u"TEXTURE5000.CHECKER", 30.0f, 60.0f);
    Add(out, eResKind_StaticMesh, u"WARP", 5000, {{u"001", StaticMeshBlock(door)}});
    MeshRecord errorMesh = SampleBox(5000);
    errorMesh.package = u"SYSTEM";
    errorMesh.object = u"ERROR";
    errorMesh.materials = {u"SYS.005", u"SYS.005"};
    errorMesh.emitter = u"NONE.NONE";
    // The name board over characters' heads (the common UI resources).
    const MeshRecord board = SampleQuad(u"SYSTEM", u"BOARD", u"SYS.042", 40.0f, 10.0f);
    // The glow billboard lamps show at night (a static mesh actor's default shine).
    const MeshRecord systemShine = SampleQuad(u"SYSTEM", u"SHINE", u"SYS.021", 20.0f, 20.0f);
    AddLuckyBarMachine(out);
    Add(out, eResKind_StaticMesh, u"SYSTEM", 5000,
        {{u"BOARD", StaticMeshBlock(board)}, {u"ERROR", StaticMeshBlock(errorMesh)},
         {u"TEAPOT", StaticMeshBlock(SampleTeapot())}, {u"SHINE", StaticMeshBlock(systemShine)}});
    // The editing marks of patrol paths and monster masters: the path and a
    // group's base point ("H006.002"), a group member ("H006.003") and the
    // numbered path nodes ("SIGN.S01" to "SIGN.S03").
    const MeshRecord pathMark = SampleQuad(u"H006", u"002", u"SYS.005", 10.0f, 20.0f);
    const MeshRecord memberMark = SampleQuad(u"H006", u"003", u"SYS.021", 8.0f, 16.0f);
    Add(out, eResKind_StaticMesh, u"H006", 5000, {{u"002", StaticMeshBlock(pathMark)}, {u"003", StaticMeshBlock(memberMark)}});
    std::vector<ArchiveObject> signs;
    for (const char16_t* node : {u"S01", u"S02", u"S03"})
        signs.push_back({node, StaticMeshBlock(SampleQuad(u"SIGN", node, u"SYS.042", 6.0f, 12.0f))});
    Add(out, eResKind_StaticMesh, u"SIGN", 5000, std::move(signs));
    // The system sounds of SystemSound.KDat.
    const SoundRecord click = SampleSystemSound(u"CLICK", 0.05, 880.0);
    const SoundRecord chime = SampleSystemSound(u"CHIME", 0.3, 660.0);
    Add(out, eResKind_Sound, u"SYSSOUND", 5000, {{u"CHIME", SoundBlock(chime)}, {u"CLICK", SoundBlock(click)}});
    // The sound of the guild information page's travel to the territory.
    SoundRecord travel = SampleSystemSound(u"004", 0.2, 520.0);
    travel.package = u"MSYS";
    // The furniture sounds: a piece taken out of storage (005) and a
    // refused pick (810).
    SoundRecord takeOut = SampleSystemSound(u"005", 0.15, 600.0);
    takeOut.package = u"MSYS";
    SoundRecord refused = SampleSystemSound(u"810", 0.15, 300.0);
    refused.package = u"MSYS";
    // The jewel sniper's and the jewel king's count-down tick (611).
    SoundRecord tick = SampleSystemSound(u"611", 0.08, 990.0);
    tick.package = u"MSYS";
    Add(out, eResKind_Sound, u"MSYS", 5000,
        {{u"004", SoundBlock(travel)}, {u"005", SoundBlock(takeOut)}, {u"611", SoundBlock(tick)}, {u"810", SoundBlock(refused)}});
    // The little games' sounds: the jewel round's turn (202) and cleared
    // level (VJOB01), a won find-the-difference stage (CJOB01).
    std::vector<ArchiveObject> games;
    struct GameSound {
        const char16_t* object;
        double seconds, pitch;
    };
    for (const GameSound& g : {GameSound{u"202", 0.1, 700.0}, GameSound{u"CJOB01", 0.3, 780.0},
                               GameSound{u"VJOB01", 0.3, 820.0}}) {
        SoundRecord sound = SampleSystemSound(g.object, g.seconds, g.pitch);
        sound.package = u"MSYS01";
        games.push_back({g.object, SoundBlock(sound)});
    }
    Add(out, eResKind_Sound, u"MSYS01", 5000, std::move(games));
    // The jewel sniper's sounds: the start (WARLORD.122), the shot, the hit,
    // the pull-back, the clear and the two items (MAGHIT02).
    SoundRecord start = SampleSystemSound(u"122", 0.3, 440.0);
    start.package = u"WARLORD";
    Add(out, eResKind_Sound, u"WARLORD", 5000, {{u"122", SoundBlock(start)}});
    std::vector<ArchiveObject> hits;
    double pitch = 500.0;
    for (const char16_t* object : {u"ARROW005", u"BURST004", u"BURST018", u"CHOP005", u"MAGIC007", u"STORM022"}) {
        SoundRecord hit = SampleSystemSound(object, 0.1, pitch);
        hit.package = u"MAGHIT02";
        hits.push_back({object, SoundBlock(hit)});
        pitch += 70.0;
    }
    Add(out, eResKind_Sound, u"MAGHIT02", 5000, std::move(hits));
    // The jewel king's sounds: a top-row fall (005), a clear (006, 011) and
    // the game's end (FAILURE); the throw (MAGHIT01 ICE003); its start is
    // the sniper's (WARLORD 122).
    auto sounds = [&](const char16_t* package, std::initializer_list<GameSound> list) {
        std::vector<ArchiveObject> objects;
        for (const GameSound& g : list) {
            SoundRecord sound = SampleSystemSound(g.object, g.seconds, g.pitch);
            sound.package = package;
            objects.push_back({g.object, SoundBlock(sound)});
        }
        Add(out, eResKind_Sound, package, 5000, std::move(objects));
    };
    sounds(u"MAGHIT", {GameSound{u"005", 0.1, 300.0}, GameSound{u"006", 0.1, 900.0}, GameSound{u"011", 0.1, 1100.0},
                       GameSound{u"FAILURE", 0.4, 220.0}});
    sounds(u"MAGHIT01", {GameSound{u"ICE003", 0.1, 1200.0}});
    // The jewel king's texture animations (the aim arrow, the start in its
    // three region forms, the five kinds' warnings, the bomb), each running
    // over the package's four frames; the sniper draws the start too.
    {
        std::vector<ArchiveObject> king;
        const std::u16string package = u"STONEKING";
        const char16_t* frames[] = {u"F1", u"F2", u"F3", u"F4"};
        uint32_t seed = 9100;
        for (const char16_t* frame : frames)
            king.push_back({frame, TextureBlock(Picture(package, frame, 32, seed++, KTexture::STATE_OP_ALPHABLENDING))});
        for (const char16_t* name : {u"UP", u"START", u"STARTCN", u"STARTTK", u"0A", u"0B", u"0C", u"0D", u"0E", u"BOMB"}) {
            TextureAnimRecord anim;
            anim.head.package = package;
            anim.head.object = name;
            anim.repeat = 1;
            anim.rate = 10;
            for (const char16_t* frame : frames) anim.frames.push_back({package + u"." + frame, 0.1f});
            king.push_back({name, TextureAnimBlock(anim)});
        }
        std::sort(king.begin(), king.end(), [](const ArchiveObject& a, const ArchiveObject& b) { return a.name < b.name; });
        Add(out, eResKind_Material, package, 5000, std::move(king));
    }
    return true;
}

fs::path DefaultDataFolder() { return fs::path(KORVANS_SAMPLE_DATA_FOLDER); }

std::vector<SamplePackage> SamplePackages() {
    std::vector<SamplePackage> out;
    std::string error;
    if (!SamplePackages(DefaultDataFolder(), out, &error))
        std::fprintf(stderr, "sample packages: %s\n", error.c_str());
    return out;
}

fs::path PackagePath(const fs::path& treeRoot, uint32_t kind, const std::u16string& package) {
    const SResourceKindDescriptor* row = GetResourceKindDescriptor(kind);
    if (!row) return {};
    return treeRoot / "Archives" / Narrow(row->m_pszFolder) / (Narrow(package) + Narrow(row->m_pszExtension));
}

Bytes EmitterActorBlock(const std::u16string& packageName) {
    ArchiveBlock b;
    b.String(packageName);
    return b.bytes();
}

std::u16string SampleEmitterActorPackage() { return u"EMITTER5000.FOUNTAIN"; }

bool WriteSamplePackages(const fs::path& treeRoot, const fs::path& dataFolder, std::string* error) {
    std::vector<SamplePackage> packages;
    if (!SamplePackages(dataFolder, packages, error)) return false;
    for (const SamplePackage& package : packages) {
        const Bytes bytes = GameTreeWriter::BuildArchivePackage(package.version, package.objects);
        const fs::path file = PackagePath(treeRoot, package.kind, package.name);
        if (bytes.empty() || !GameTreeWriter::WriteFileBytes(file, bytes)) {
            if (error) *error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

bool WriteSamplePackages(const fs::path& treeRoot) {
    std::string error;
    if (WriteSamplePackages(treeRoot, DefaultDataFolder(), &error)) return true;
    std::fprintf(stderr, "sample packages: %s\n", error.c_str());
    return false;
}

}  // namespace PackageWriter
