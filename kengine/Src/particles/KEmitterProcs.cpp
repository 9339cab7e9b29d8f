// The mesh, spark, beam and track procedures: what each adds to the
// simulation base (spawn records, beam layout, track sampling) and its
// drawing through the renderer's shared streams.
#include <algorithm>
#include <cmath>

#include "actors/KMesh.h"
#include "core/ClassPropertiesRiri.h"
#include "files/EngineManagers.h"
#include "core/KException.h"
#include "resources/KResourceProperity.h"
#include "core/LogManager.h"
#include "particles/KEmitterActor.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "scene/KViewport.h"

// Four emitter procedures run on one simulation base: their setup, reset, spawn and update
// overrides call the base step and add a record of their own beside the particle in the same slot.
// Reset sizes or clears those records, spawning fills them, and drawing turns them into geometry.
// The mesh procedure issues one draw per live particle and mesh section, while the other three
// draw batches from shared stream buffers. In those batches m_nStreamFirst and m_nStreamLimit are
// the common state: the render loop moves the first, and the spark and track fill methods write
// just the items inside that window.
IMPLEMENT_KRUNTIME_CLASS(KMeshEmitterProc, KEmitterBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSparkEmitterProc, KEmitterBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KBeamEmitterProc, KEmitterBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KTrackEmitterProc, KEmitterBase, 0)

namespace {

// Starting frame for the beam's camera conversion, which rotates and moves it by the owner to get
// the owner's local frame.
KCoords ProcIdentityFrame() {
    KCoords f;
    f.origin = KVector3{0.0f, 0.0f, 0.0f};
    f.xAxis = KVector3{1.0f, 0.0f, 0.0f};
    f.yAxis = KVector3{0.0f, 1.0f, 0.0f};
    f.zAxis = KVector3{0.0f, 0.0f, 1.0f};
    return f;
}

// A data-driven float as an int32, as the simulation converts them:
// truncated toward zero, saturating at the int32 limits; NaN gives 0.
int32_t ProcTrunc(float v) {
    // NaN fails both range tests below, so without this line it would reach the cast, whose result
    // is undefined for it.
    if (!(v == v)) return 0;
    // As a float this limit rounds up to 2147483648, so the test catches the first value that no
    // longer fits; the largest float below it, 2147483520, still converts exactly.
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return int32_t(v);
}

KVector3 ProcNormalised(KVector3 v) {
    v.Normalize();
    return v;
}

// Lighting for the owner: its switch, and its selected lights when on.
void ProcLights(KRenderInterface* r, KEmitterActor* owner) {
    // A missing owner counts as lighting switched off, so the light list is read only when the
    // owner exists.
    const bool accept = owner && owner->m_bAcceptLight;
    r->SetLightingEnable(accept ? 1 : 0, 0);
    if (accept)
        for (KLight* light : owner->m_vecpLight) r->AddLight(light);
}

// The test itself fetches the resource. Render methods make it before they touch the renderer, so
// an emitter without a usable material draws nothing and returns 0.
bool ProcMaterialLoads(KMaterialProperity* prop) { return prop && prop->DirectGetResource(); }

// The state of a later batch of one procedure's draw: a draw resets the
// render-state record (its lights and stages), so each batch after the
// first sets the lights and the particle state again, or it would draw
// unlit and untextured. 0, or SetParticleState's failure.
int ProcBatchState(KRenderInterface* r, KEmitterBase* proc, KEmitterActor* owner) {
    ProcLights(r, owner);
    return r->SetParticleState(proc);
}

// The world matrix of the beam and spark procedures (camera-facing modes 1
// and 2 rotate by the camera; relative coordinates follow the owner).
KMatrix ProcStreamWorld(KEmitterBase& proc, const KEmitter& def, KViewport* camera) {
    // Mode 1 takes only the camera's yaw, so the particles stay upright; mode 2 adds pitch.
    // Without a camera both modes fall back to no turn.
    bool turn = false;
    KRotation r{};
    if (def.m_nOrientationMode == 1 && camera) {
        r.yaw = camera->m_Rot.yaw;
        turn = true;
    } else if (def.m_nOrientationMode == 2 && camera) {
        r.pitch = camera->m_Rot.pitch;
        r.yaw = camera->m_Rot.yaw;
        turn = true;
    }
    // The turn is also left in the procedure's own m_matOrientation; with no turn that member
    // keeps its earlier value.
    if (turn) proc.m_matOrientation = KRotationMatrix(r);
    KEmitterActor* owner = proc.m_pOwner;
    // A default KMatrix serves as the identity, so absolute coordinates with no camera turn leave
    // the stream positions as they are.
    KMatrix world;
    if (def.m_nCoordinateSystem == 1 && owner) {
        // With a turn, the owner's matrices have to be applied one by one, scale, then rotation,
        // then translation, because the turn goes in ahead of them. Without one, the owner's
        // ready-made world matrix is enough.
        if (turn) {
            world = proc.m_matOrientation * owner->m_matScale;
            world.Multiply(owner->m_matRotation, world);
            world.Multiply(owner->m_matTranslation, world);
        } else {
            world = owner->m_matWorld;
        }
    } else if (turn) {
        world = proc.m_matOrientation;
    }
    return world;
}

// Vertex layout written by the spark and track fills: position, packed colour and one texture
// coordinate pair. The beam uses its own SBeamVertex instead.
struct SProcVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
// The fills step a pointer of this type through raw memory, so padding or an added field would
// shift every vertex after the first.
static_assert(sizeof(SProcVertex) == 24, "a stream vertex is 24 bytes");

}  // namespace

// ---- mesh -------------------------------------------------------------------------------

void KMeshEmitterProc::class_PropertiesSetup() {}

void KMeshEmitterProc::Init() {
    K_GUARD_BEGIN
    KEmitterBase::Init();
    // The property is created once with no mesh name; ResetEmitter names it, and the same object
    // serves later resets.
    m_pMeshProp = static_cast<KStaticMeshProperity*>(KObject::CreateObject(&KStaticMeshProperity::classKStaticMeshProperity));
    K_GUARD_END(u"KMeshEmitterProc::Init")
}

void KMeshEmitterProc::Destroy() {
    K_GUARD_BEGIN
    KEmitterBase::Destroy();
    // The property may already have been destroyed, so it is asked first. Clearing the pointer
    // afterwards makes a second call find nothing to do.
    if (m_pMeshProp && !m_pMeshProp->IsDestroyed()) m_pMeshProp->Destroy();
    m_pMeshProp = nullptr;
    K_GUARD_END(u"KMeshEmitterProc::Destroy")
}

void KMeshEmitterProc::SetResourceRef(KEmitter* emitter) {
    K_GUARD_BEGIN
    KEmitterBase::SetResourceRef(emitter);
    // The cast is unchecked: the definition must really be a KMeshEmitter, or null, which the
    // later methods test for.
    m_pMeshEmitter = static_cast<KMeshEmitter*>(emitter);
    K_GUARD_END(u"KMeshEmitterProc::SetResourceRef")
}

void KMeshEmitterProc::ResetEmitter(KEmitterActor* owner) {
    K_GUARD_BEGIN
    KEmitterBase::ResetEmitter(owner);
    if (!m_pMeshEmitter || !m_pMeshProp) return;
    m_pMeshProp->SetFullPkgName(m_pMeshEmitter->m_strStaticMeshResName);
    // A disabled emitter skips the load, because the first test ends the condition. A mesh that
    // fails to load is only logged here; RenderParticles asks again and draws nothing if it is
    // still absent.
    if (!m_pMeshEmitter->m_bDisabled && !m_pMeshProp->DirectGetResource()) {
        const KBasicString package = owner ? owner->m_strPackageName : KBasicString(u"NONE.NONE");
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"lose resource emitter=%s staticmesh=%s!!\n",
                                            package.c_str(), m_pMeshProp->GetFullName().c_str());
    }
    K_GUARD_END(u"KMeshEmitterProc::ResetEmitter")
}

void KMeshEmitterProc::SpawnParticle(int32_t index, float age, uint32_t extraFlags, int32_t unused,
                                     const KVector3* offset) {
    K_GUARD_BEGIN
    KEmitterBase::SpawnParticle(index, age, extraFlags, unused, offset);
    // The base spawn runs first, so these angles are added to a record it has already set up; an
    // index outside the particle array adds nothing.
    if (!m_pMeshEmitter || index < 0 || index >= m_vecParticles.Count()) return;
    SParticle& p = m_vecParticles[index];
    const KRangeVector& rot = m_pMeshEmitter->m_MeshRot;
    // Range values are scaled to integer angle units, so 0.25 becomes 16384. The draws are made in
    // the order y, x, z, and reordering them would hand the random values to different axes.
    p.m_MeshAngles[1] = ProcTrunc(rot.y.GetRandom() * 65536.0f);
    p.m_MeshAngles[0] = ProcTrunc(rot.x.GetRandom() * 65536.0f);
    p.m_MeshAngles[2] = ProcTrunc(rot.z.GetRandom() * 65536.0f);
    K_GUARD_END(u"KMeshEmitterProc::SpawnParticle")
}

// Draws section by section and, within a section, particle by particle. The result counts live
// particles once per section, so 10 live particles on a mesh of 3 sections give 30.
int KMeshEmitterProc::RenderParticles(KViewport* camera) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    const KMeshEmitter* def = m_pMeshEmitter;
    if (!r || !def || !m_pMeshProp) return 0;
    // The emitter's own material matters only when the mesh's materials are not used, so a missing
    // one does not stop a mesh that brings its own.
    if (!def->m_bUseMeshMaterial && !ProcMaterialLoads(m_pMaterialProp)) return 0;
    KResource* resource = m_pMeshProp->DirectGetResource();
    // The class is checked before the cast below, since the property hands back a general
    // KResource.
    if (!resource || !resource->IsKindOf(&KStaticMesh::classKStaticMesh) || m_nUsedParticles < 1) return 0;
    auto* mesh = static_cast<KStaticMesh*>(resource);
    // One stream buffer holds the whole mesh, so it is set once; the sections are index ranges
    // inside it.
    r->SetStaticStreamBuffer(&mesh->m_StreamBuffer);
    KEmitterActor* owner = m_pOwner;
    int32_t count = 0;
    for (const SMeshSection& section : mesh->m_vecSection) {
        for (int32_t i = 0; i < m_nUsedParticles && i < m_vecParticles.Count(); ++i) {
            SParticle& p = m_vecParticles[i];
            // Dead particles stay in their slots, so the used range can contain gaps that must be
            // skipped.
            if (!(p.m_nFlags & PF_ALIVE)) continue;
            ++count;
            int32_t spin[3] = {0, 0, 0};
            if (def->m_bSpinParticles) {
                if (!def->m_bUseRotationScale) {
                    // Here the spin follows directly from the particle's age and needs no stored
                    // state: a rate of 1000, an age of 2 and a start of 500 give 2500.
                    spin[2] = ProcTrunc(p.m_vSpinRate.z * p.m_fTime + p.m_vStartSpin.z);
                    spin[1] = ProcTrunc(p.m_vSpinRate.y * p.m_fTime + p.m_vStartSpin.y);
                    spin[0] = ProcTrunc(p.m_vSpinRate.x * p.m_fTime + p.m_vStartSpin.x);
                } else {
                    const float d = p.m_fTime - p.m_fPrevTime;
                    spin[2] = p.m_nSpinAccum[2] = ProcTrunc(p.m_vSpinScale.z * d + float(p.m_nSpinAccum[2]));
                    spin[1] = p.m_nSpinAccum[1] = ProcTrunc(p.m_vSpinScale.y * d + float(p.m_nSpinAccum[1]));
                    spin[0] = p.m_nSpinAccum[0] = ProcTrunc(p.m_vSpinScale.x * d + float(p.m_nSpinAccum[0]));
                }
            }
            bool faceCamera = false;
            if (camera && (def->m_nOrientationMode == 1 || def->m_nOrientationMode == 2)) {
                KRotation r2{};
                r2.yaw = camera->m_Rot.yaw;
                if (def->m_nOrientationMode == 2) r2.pitch = camera->m_Rot.pitch;
                m_matOrientation = KRotationMatrix(r2);
                faceCamera = true;
            } else if (def->m_nOrientationMode == 3) {
                m_matOrientation = KRotationMatrix(def->m_OrientationRange);
            }
            bool haveDirection = false;
            KVector3 d;
            if (m_bLocationFromOther && def->m_bDirectToOtherEmitter) {
                // A resting particle has no direction of its own, so the direction stored in
                // m_vOtherDir is used in place of a zero velocity.
                d = p.m_vVelocity.LengthSquared() != 0.0f ? ProcNormalised(p.m_vVelocity) : p.m_vOtherDir;
                haveDirection = true;
            } else if (def->m_nUseDirectionAs == 8) {
                d = ProcNormalised(p.m_vVelocity);
                haveDirection = true;
            }
            KMatrix direction;
            if (haveDirection) {
                // Builds the rotation that carries the mesh's +z axis onto d. The axis is z cross
                // d and the angle is the arc cosine of d.z, which is the dot product of the two.
                // For d = (1, 0, 0) that is a quarter turn about +y.
                const KVector3 n = ProcNormalised(KVector3{0.0f, 0.0f, 1.0f}.Cross(d));
                // Rounding can leave a normalised component slightly above 1 or below -1, where
                // acos returns NaN and would spoil the whole matrix.
                const float cz = std::max(-1.0f, std::min(1.0f, d.z));
                KMatrix work;
                KMatrix::SetRotationAxis(work, direction, n, std::acos(cz));
            }
            const KRotation meshRot{p.m_MeshAngles[0], p.m_MeshAngles[1], p.m_MeshAngles[2]};
            KMatrix q = KRotationMatrix(meshRot);
            // Translation sits in row 3 of these matrices, so the left factor acts first. The spin
            // therefore turns the mesh before its spawn rotation, and the direction and camera
            // turns follow. Swapping factors changes the pose.
            if (def->m_bSpinParticles) q = KRotationMatrix(KRotation{spin[0], spin[1], spin[2]}) * q;
            if (haveDirection) q = q * direction;
            if (faceCamera) q = q * m_matOrientation;
            KMatrix world;
            // The size scales along the mesh's own axes because it comes before the rotation;
            // after it, an uneven size would shear the turned mesh.
            world.m[0][0] = p.m_vSize.x;
            world.m[1][1] = p.m_vSize.y;
            world.m[2][2] = p.m_vSize.z;
            world = world * q;
            // Position is applied after scale and rotation, so neither moves the particle away
            // from m_vPos.
            KMatrix translation;
            translation.m[3][0] = p.m_vPos.x;
            translation.m[3][1] = p.m_vPos.y;
            translation.m[3][2] = p.m_vPos.z;
            world = world * translation;
            // In relative coordinates the particle's position and pose belong to the owner's
            // space, so the owner's three matrices come last.
            if (def->m_nCoordinateSystem == 1 && owner)
                world = world * owner->m_matScale * owner->m_matRotation * owner->m_matTranslation;
            r->SetTransform(256, &world);
            // Each particle is a draw of its own, so lights and state are set inside the loop and
            // not once before it.
            ProcLights(r, owner);
            int state;
            if (def->m_bUseMeshMaterial) {
                KMaterial* material = nullptr;
                // A section whose material index is out of range, or whose entry is null, goes on
                // with a null material.
                if (section.m_dwMaterialIndex < uint32_t(mesh->m_vecpMaterial.Count()) &&
                    mesh->m_vecpMaterial[int32_t(section.m_dwMaterialIndex)])
                    material = mesh->m_vecpMaterial[int32_t(section.m_dwMaterialIndex)]->DirectGetResource();
                state = r->SetCurrentState(camera, material, nullptr);
            } else {
                state = r->SetParticleState(this);
            }
            // The colour is packed with alpha in the top byte: 0x80FF4020 splits into 0x80, 0xFF,
            // 0x40 and 0x20, passed in that order.
            const KColor tint(uint8_t(p.m_Color >> 24), uint8_t(p.m_Color >> 16), uint8_t(p.m_Color >> 8),
                              uint8_t(p.m_Color));
            // The particle's colour tints the lit mesh and its alpha fades it.
            r->SetLightingStage(1, 4);
            r->SetBlendColorState(1, &tint, 4);
            r->SetAlphaLevel(uint8_t(p.m_Color >> 24));
            // The particle was counted before this point, so a failed state lowers the number of
            // draws but not the result.
            if (state != 0) continue;
            r->ApplyParticleState(1);
            if (def->m_bZWriteEnable) r->SetZWriteEnable(1);
            // The section's start index and primitive count select its part of the shared index
            // buffer.
            r->DrawPrimitiveIB(4, 0, 0, section.m_dwVertexCount, section.m_dwStartIndex, section.m_dwPrimitiveCount, 1);
            r->ApplyParticleState(0);
        }
    }
    return count;
    K_GUARD_END(u"KMeshEmitterProc::RenderParticles")
}

// ---- spark ------------------------------------------------------------------------------

void KSparkEmitterProc::class_PropertiesSetup() {}

void KSparkEmitterProc::Init() {
    K_GUARD_BEGIN
    KEmitterBase::Init();
    K_GUARD_END(u"KSparkEmitterProc::Init")
}

void KSparkEmitterProc::Destroy() {
    K_GUARD_BEGIN
    KEmitterBase::Destroy();
    K_GUARD_END(u"KSparkEmitterProc::Destroy")
}

int32_t KSparkEmitterProc::UpdateParticles(float dt) {
    K_GUARD_BEGIN
    return KEmitterBase::UpdateParticles(dt);
    K_GUARD_END(u"KSparkEmitterProc::UpdateParticles")
}

void KSparkEmitterProc::SetResourceRef(KEmitter* emitter) {
    K_GUARD_BEGIN
    KEmitterBase::SetResourceRef(emitter);
    // The cast is unchecked, so this procedure must be paired with a KSparkEmitter definition.
    m_pSparkEmitter = static_cast<KSparkEmitter*>(emitter);
    K_GUARD_END(u"KSparkEmitterProc::SetResourceRef")
}

void KSparkEmitterProc::ResetEmitter(KEmitterActor* owner) {
    K_GUARD_BEGIN
    KEmitterBase::ResetEmitter(owner);
    if (!m_pSparkEmitter) return;
    // The segment count comes from the top of the range and is not drawn at random, so the sparks
    // all have the same number of vertices, which the fill and the draw count depend on.
    float m = m_pSparkEmitter->m_LineSegmentsRange.m_fMax;
    if (m <= 2.0f) m = 2.0f;
    // A count past what any stream could hold is cut (data from a file).
    if (m > 2500.0f) m = 2500.0f;
    // The fraction is dropped: 7.9 gives 7 segments, while 1 was already raised to 2. Both members
    // must stay equal, since the fill uses one and the draw call the other.
    m_nLineSegments = m_nLinesPerSpark = int32_t(m);
    // The records run parallel to the particle slots and only grow here, so a smaller reset keeps
    // the larger array.
    if (m_vecSparks.Count() < m_nRingSize) m_vecSparks.Resize(m_nRingSize);
    K_GUARD_END(u"KSparkEmitterProc::ResetEmitter")
}

void KSparkEmitterProc::SpawnParticle(int32_t index, float age, uint32_t extraFlags, int32_t unused,
                                      const KVector3* offset) {
    K_GUARD_BEGIN
    KEmitterBase::SpawnParticle(index, age, extraFlags, unused, offset);
    if (!m_pSparkEmitter || index < 0 || index >= m_vecParticles.Count()) return;
    if (m_vecSparks.Count() <= index) m_vecSparks.Resize(index + 1);
    // The launch position and velocity are kept because the fill computes the trail from them and
    // stores no path. They are read after the base spawn has set the particle.
    SSparkRecord& s = m_vecSparks[index];
    s.m_fTimeBeforeVisible = m_pSparkEmitter->m_TimeBeforeVisibleRange.GetRandom();
    s.m_fSegmentTime = m_pSparkEmitter->m_TimeBetweenSegmentsRange.GetRandom();
    s.m_vStartPos = m_vecParticles[index].m_vPos;
    s.m_vStartVelocity = m_vecParticles[index].m_vVelocity;
    K_GUARD_END(u"KSparkEmitterProc::SpawnParticle")
}

// Writes two vertices per segment for the live sparks of the current batch, so the buffer needs
// room for m_nStreamLimit * 2 * m_nLineSegments vertices.
int KSparkEmitterProc::FillVertexBuffer(void* vertices, void*) {
    K_GUARD_BEGIN
    if (!vertices || !m_pEmitter) return 0;
    const int32_t S = m_nLineSegments;
    const KVector3 a = m_pEmitter->m_vAcceleration;
    auto* out = static_cast<SProcVertex*>(vertices);
    // Numbers the live sparks, not the slots, and starts at -1 so the first live one is 0. The
    // loop bounds match the count in RenderParticles; if they differed, batches would skip or
    // repeat sparks.
    int32_t ordinal = -1;
    for (int32_t i = 0; i < m_nUsedParticles && i < m_vecParticles.Count() && i < m_vecSparks.Count(); ++i) {
        const SParticle& p = m_vecParticles[i];
        if (!(p.m_nFlags & PF_ALIVE)) continue;
        ++ordinal;
        if (ordinal < m_nStreamFirst) continue;
        if (ordinal >= m_nStreamFirst + m_nStreamLimit) break;
        const SSparkRecord& rec = m_vecSparks[i];
        auto at = [&](float t) { return rec.m_vStartPos + rec.m_vStartVelocity * t + a * (t * t); };
        for (int32_t s = 0; s < S; ++s) {
            // Segments run backwards in time from the particle's current age. With age 0.25 and
            // segment time 0.1 they cover 0.25 to 0.15, 0.15 to 0.05, then 0.05 to 0.
            float t0 = p.m_fTime - rec.m_fSegmentTime * float(s);
            float t1 = p.m_fTime - rec.m_fSegmentTime * float(s + 1);
            // Times before launch collapse onto the start point. The segment is still written with
            // zero length, so the vertex count per spark stays fixed. The negated test also turns
            // NaN into 0.
            if (!(t0 > 0.0f)) t0 = 0.0f;
            if (!(t1 > 0.0f)) t1 = 0.0f;
            const KVector3 p0 = at(t0), p1 = at(t1);
            // Both ends of a segment share v, which steps from 0 towards 1 along the trail, while
            // u runs from 0 to 1 within the segment.
            const float v = float(s) / float(S);
            *out++ = SProcVertex{p0.x, p0.y, p0.z, p.m_Color, 0.0f, v};
            *out++ = SProcVertex{p1.x, p1.y, p1.z, p.m_Color, 1.0f, v};
        }
    }
    return 0;
    K_GUARD_END(u"KSparkEmitterProc::FillVertexBuffer")
}

int KSparkEmitterProc::RenderParticles(KViewport* camera) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!r || !m_pEmitter || !ProcMaterialLoads(m_pMaterialProp)) return 0;
    int32_t n = 0;
    // Only sparks with both a live particle and a record count; this total is what the batches
    // below work through.
    for (int32_t i = 0; i < m_nUsedParticles && i < m_vecParticles.Count() && i < m_vecSparks.Count(); ++i)
        if (m_vecParticles[i].m_nFlags & PF_ALIVE) ++n;
    if (n == 0) return 0;
    const KMatrix world = ProcStreamWorld(*this, *m_pEmitter, camera);
    r->SetTransform(256, &world);
    ProcLights(r, m_pOwner);
    if (r->SetParticleState(this) == 0) {
        r->ApplyParticleState(1);
        if (m_pEmitter->m_bZWriteEnable) r->SetZWriteEnable(1);
        // Walks the live sparks in batches: with 250 sparks and a limit of 100 after the stream
        // call, the batches start at 0, 100 and 200.
        for (m_nStreamFirst = 0; m_nStreamFirst < n;) {
            // The stream call comes first, and m_nStreamLimit is read after it as the batch size.
            // A limit of zero would leave m_nStreamFirst standing still and the loop would not
            // end.
            if (r->SetSparkEmitterStreamBuffer(this, n - m_nStreamFirst, camera) != 0 || m_nStreamLimit <= 0) break;
            // The first batch still has the state set before the loop, so only later ones restore
            // it.
            if (m_nStreamFirst > 0) {
                if (ProcBatchState(r, this, m_pOwner) != 0) break;
                if (m_pEmitter->m_bZWriteEnable) r->SetZWriteEnable(1);
            }
            // One line is drawn per segment, so 30 sparks of 7 segments make 210 primitives.
            r->DrawPrimitiveVB(2, 0, uint32_t(m_nStreamLimit) * uint32_t(m_nLinesPerSpark));
            m_nStreamFirst += m_nStreamLimit;
        }
        // The window goes back to the start, so a later fill does not begin past the last spark.
        m_nStreamFirst = 0;
        r->ApplyParticleState(0);
    }
    return n;
    K_GUARD_END(u"KSparkEmitterProc::RenderParticles")
}

// ---- beam -------------------------------------------------------------------------------

void KBeamEmitterProc::class_PropertiesSetup() {}

void KBeamEmitterProc::Init() {
    K_GUARD_BEGIN
    KEmitterBase::Init();
    K_GUARD_END(u"KBeamEmitterProc::Init")
}

void KBeamEmitterProc::Destroy() {
    K_GUARD_BEGIN
    KEmitterBase::Destroy();
    K_GUARD_END(u"KBeamEmitterProc::Destroy")
}

int32_t KBeamEmitterProc::UpdateParticles(float dt) {
    K_GUARD_BEGIN
    return KEmitterBase::UpdateParticles(dt);
    K_GUARD_END(u"KBeamEmitterProc::UpdateParticles")
}

void KBeamEmitterProc::SetResourceRef(KEmitter* emitter) {
    K_GUARD_BEGIN
    KEmitterBase::SetResourceRef(emitter);
    m_pBeamEmitter = static_cast<KBeamEmitter*>(emitter);
    K_GUARD_END(u"KBeamEmitterProc::SetResourceRef")
}

void KBeamEmitterProc::ResetEmitter(KEmitterActor* owner) {
    K_GUARD_BEGIN
    KEmitterBase::ResetEmitter(owner);
    if (!m_pBeamEmitter) return;
    // Fewer than two points would divide by zero in the layout and read
    // past a beam when drawing; indices are 16 bits, so a beam stays within them.
    m_nLowPoints = std::clamp(m_pBeamEmitter->m_nLowFrequencyPoints, 2, 10000);
    m_nHighPoints = std::clamp(m_pBeamEmitter->m_nHighFrequencyPoints, 2, 10000);
    // A ribbon has two vertices per point and two triangles between neighbouring points: 10 points
    // give 20 vertices and 54 indices.
    m_nVerticesPerBeam = 2 * m_nHighPoints;
    m_nIndicesPerBeam = 6 * m_nHighPoints - 6;
    // Points lie in one flat array per kind, where slot i owns the m_nHighPoints or m_nLowPoints
    // entries from that count times i. Changing a point count moves the slots, so beams must be
    // respawned after it.
    if (m_vecHFPoints.Count() < m_nHighPoints * m_nRingSize) m_vecHFPoints.Resize(m_nHighPoints * m_nRingSize);
    if (m_vecLFPoints.Count() < m_nLowPoints * m_nRingSize) m_vecLFPoints.Resize(m_nLowPoints * m_nRingSize);
    m_vEndPoint = m_pBeamEmitter->m_vEndPoint;
    K_GUARD_END(u"KBeamEmitterProc::ResetEmitter")
}

// Lays out a beam in two passes, a coarse noisy line and a finer one resampled from it, and may
// call itself to grow branches from the fine points.
void KBeamEmitterProc::SpawnParticle(int32_t index, float age, uint32_t extraFlags, int32_t branch,
                                     const KVector3* offset) {
    K_GUARD_BEGIN
    const KBeamEmitter* def = m_pBeamEmitter;
    if (!def) return;
    const bool branching = def->m_bUseBranching != 0;
    // With branching on, slot 0 is the trunk and restarts the slot counter. Other slots are filled
    // only by the recursive call below, which passes branch as 1, so an ordinary spawn into them
    // is ignored.
    if (branching) {
        if (index == 0)
            m_nNextParticle = 0;
        else if (branch == 0)
            return;
    }
    KEmitterBase::SpawnParticle(index, age, extraFlags, branch, offset);
    if (index < 0 || index >= m_vecParticles.Count()) return;
    const int32_t H = m_nHighPoints, L = m_nLowPoints;
    if (m_vecHFPoints.Count() < H * (index + 1)) m_vecHFPoints.Resize(H * (index + 1));
    if (m_vecLFPoints.Count() < L * (index + 1)) m_vecLFPoints.Resize(L * (index + 1));
    SParticle& p = m_vecParticles[index];
    const KVector3 start = p.m_vPos;
    // Read after the base spawn has set them, and copied so that linked branches can take this
    // beam's age and lifetime.
    const float parentTime = p.m_fTime, parentLife = p.m_fLifetime;
    const float ex = def->m_oBeamEndRange.x.GetRandom();
    const float ey = def->m_oBeamEndRange.y.GetRandom();
    const float ez = def->m_oBeamEndRange.z.GetRandom();
    // A fixed end point is a position, so the start is subtracted; the random range is already an
    // offset from the start.
    const KVector3 d = def->m_bUseEndPoint ? m_vEndPoint - start : KVector3{ex, ey, ez};

    KVector3* low = m_vecLFPoints.GetData() + L * index;
    // The first point takes no noise, so the beam stays attached to its start. The last point does
    // take noise and scatters around the end.
    low[0] = start;
    for (int32_t i = 1; i < L; ++i) {
        const float nz = def->m_vLowFrequencyNoiseRange.z.GetRandom();
        const float ny = def->m_vLowFrequencyNoiseRange.y.GetRandom();
        const float nx = def->m_vLowFrequencyNoiseRange.x.GetRandom();
        KVector3 n{nx, ny, nz};
        float s = 1.0f;
        if (branching) {
            // With branching, the trunk reaches 1.2 times the beam vector, while a branch reaches
            // 0.7 of it with half the noise.
            if (index == 0) {
                s = 1.2f;
            } else {
                s = 0.7f;
                n = n * 0.5f;
            }
        }
        // Points are evenly spaced along the vector: with 5 low points they fall at 0, 0.25, 0.5,
        // 0.75 and 1 of it, before noise. The division needs at least two points, which
        // ResetEmitter ensures.
        low[i] = start + (d * s) * float(i) * (1.0f / float(L - 1)) + n;
    }

    // Fractions of the beam covered by one fine step and one coarse segment; u is the distance
    // into coarse segment k. With 5 fine and 3 coarse points, a is 0.25 and b is 0.5, so point 1
    // lies halfway between low[0] and low[1], and point 2 lands on low[1].
    const float a = 1.0f / float(H - 1), b = 1.0f / float(L - 1);
    float u = a;
    int32_t k = 0;
    {
        SPoint& first = m_vecHFPoints[H * index];
        first = SPoint{low[0].x, low[0].y, low[0].z, 0.0f};
    }
    for (int32_t j = 1; j < H; ++j) {
        const float mz = def->m_vHighFrequencyNoiseRange.z.GetRandom();
        const float my = def->m_vHighFrequencyNoiseRange.y.GetRandom();
        const float mx = def->m_vHighFrequencyNoiseRange.x.GetRandom();
        const KVector3 m{mx, my, mz};
        KVector3 point;
        // Once k reaches the last coarse point there is no segment left, and low[k + 1] would
        // belong to the next beam.
        if (k >= L - 1) {
            point = low[L - 1] + m;
        } else {
            const float f = float(L - 1) * u;
            point = low[k] * (1.0f - f) + low[k + 1] * f + m;
        }
        // The fourth value is the fraction along the beam, 0 at the start and 1 at the last point;
        // BuildRibbons uses it as a texture coordinate.
        m_vecHFPoints[H * index + j] = SPoint{point.x, point.y, point.z, float(j) * a};

        float q = def->m_BranchProbability.GetRandom();
        if (branching) {
            // The trunk branches twice as readily and a branch a fifth as readily: a drawn chance
            // of 0.3 becomes 0.6 or 0.06.
            q *= index == 0 ? 2.0f : 0.2f;
            const float fj = float(j);
            // Both limits are exclusive, so a range of 2 to 6 lets points 3, 4 and 5 branch.
            if (def->m_BranchHFPointsRange.m_fMin < fj && fj < def->m_BranchHFPointsRange.m_fMax) {
                const float draw = CProbabilityManager::Instance()->DirectGetFLOATRandomNumber();
                if (draw <= q && m_bReset) {
                    // The amount is truncated, so a draw of 2.9 spawns two branches and 0.9 spawns
                    // none.
                    const int32_t c = int32_t(def->m_BranchSpawnAmountRange.GetRandom());
                    for (int32_t t = 0; t < c; ++t) {
                        // The counter is shared by all levels of the recursion, so nested branches
                        // take different slots. When the slots run out the step is undone and
                        // nothing spawns, which also bounds the recursion.
                        ++m_nNextParticle;
                        if (m_nNextParticle < m_vecParticles.Count()) {
                            // The slot is copied because the recursive call can advance the
                            // counter before the lifetime is written.
                            const int32_t slot = m_nNextParticle;
                            SpawnParticle(slot, age, 0, 1, &point);
                            if (def->m_bLinkupLifetime && slot < m_vecParticles.Count()) {
                                // Written after the spawn, so these values replace the ones the
                                // branch drew for itself, and it ages and ends with its parent.
                                m_vecParticles[slot].m_fTime = parentTime;
                                m_vecParticles[slot].m_fLifetime = parentLife;
                            }
                        } else {
                            --m_nNextParticle;
                        }
                    }
                }
            }
        }
        u += a;
        // Passing the end of a coarse segment moves on to the next and keeps the remainder, so the
        // spacing does not drift.
        if (b <= u) {
            ++k;
            u -= b;
        }
    }
    K_GUARD_END(u"KBeamEmitterProc::SpawnParticle")
}

// Turns the live beams' points into ribbons facing c, which must be in the same space as the
// points. Returns how many ribbons were built.
int32_t KBeamEmitterProc::BuildRibbons(const KVector3& c) {
    const KBeamEmitter* def = m_pBeamEmitter;
    if (!def) return 0;
    const int32_t H = m_nHighPoints;
    if (m_vecVertices.Count() < m_nVerticesPerBeam * m_nRingSize) m_vecVertices.Resize(m_nVerticesPerBeam * m_nRingSize);
    if (m_vecIndices.Count() < m_nIndicesPerBeam * m_nRingSize) m_vecIndices.Resize(m_nIndicesPerBeam * m_nRingSize);
    int32_t n = 0;
    const bool branching = def->m_bUseBranching != 0;
    for (int32_t i = 0; i < m_nUsedParticles && i < m_vecParticles.Count(); ++i) {
        const SParticle& p = m_vecParticles[i];
        if (!(p.m_nFlags & PF_ALIVE)) continue;
        // Stops when a beam's points or the room for its vertices are lacking, before anything is
        // written for it.
        if (H * (i + 1) > m_vecHFPoints.Count() || (n + 1) * m_nVerticesPerBeam > m_vecVertices.Count()) break;
        uint32_t color = p.m_Color;
        // Branches are drawn at 0.7 of the colour with alpha unchanged: a channel of 255 becomes
        // 178.
        if (branching && i != 0) {
            const uint32_t rr = uint32_t(float((color >> 16) & 0xFF) * 0.7f);
            const uint32_t gg = uint32_t(float((color >> 8) & 0xFF) * 0.7f);
            const uint32_t bb = uint32_t(float(color & 0xFF) * 0.7f);
            color = (color & 0xFF000000u) | (rr << 16) | (gg << 8) | bb;
        }
        const float w = p.m_vSize.x;
        const SPoint* pts = m_vecHFPoints.GetData() + H * i;
        auto pos = [&](int32_t k) { return KVector3{pts[k].x, pts[k].y, pts[k].z}; };
        // The first point has no predecessor, so one is mirrored from the second. That gives the
        // first segment the same direction as the one after it.
        KVector3 prev = pos(0) * 2.0f - pos(1);
        // Output is packed by live beam n while points are read by slot i, so dead slots leave no
        // gaps in the buffers.
        SBeamVertex* out = m_vecVertices.GetData() + n * m_nVerticesPerBeam;
        for (int32_t k = 0; k < H; ++k) {
            const KVector3 P = pos(k);
            const KVector3 s = P - prev;
            const KVector3 e = prev - c;
            // The side vector is perpendicular to both the segment and the line to the camera, so
            // the ribbon turns its flat side to the viewer. It extends w to either side, making
            // the full width twice w.
            KVector3 side = ProcNormalised(s.Cross(e)) * w;
            // The trunk tapers: its width factor is 3 at the first point and, with 10 points, 1.2
            // at the last.
            if (branching && i == 0) side = side + side * (2.0f * (1.0f - float(k) / float(H)));
            const KVector3 a = P + side, b = P - side;
            out[2 * k] = SBeamVertex{a.x, a.y, a.z, color, pts[k].t, 0.0f};
            out[2 * k + 1] = SBeamVertex{b.x, b.y, b.z, color, pts[k].t, 1.0f};
            prev = P;
        }
        uint16_t* idx = m_vecIndices.GetData() + n * m_nIndicesPerBeam;
        const int32_t b0 = n * m_nVerticesPerBeam;
        for (int32_t s = 0; s + 1 < H; ++s) {
            // Points s and s + 1 own four consecutive vertices. For s = 1 in the first beam, b is
            // 2 and the triangles are 2, 3, 5 and 2, 5, 4.
            const uint16_t b = uint16_t(b0 + 2 * s);
            idx[6 * s + 0] = b;
            idx[6 * s + 1] = uint16_t(b + 1);
            idx[6 * s + 2] = uint16_t(b + 3);
            idx[6 * s + 3] = b;
            idx[6 * s + 4] = uint16_t(b + 3);
            idx[6 * s + 5] = uint16_t(b + 2);
        }
        ++n;
    }
    return n;
}

int KBeamEmitterProc::RenderParticles(KViewport* camera) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    const KBeamEmitter* def = m_pBeamEmitter;
    if (!r || !def || !camera || !ProcMaterialLoads(m_pMaterialProp)) return 0;
    KVector3 c = camera->m_Pos;
    KEmitterActor* owner = m_pOwner;
    // The points of a relative beam are in owner space and the world matrix is applied later, so
    // the camera position is brought into that space before the ribbons are built.
    if (def->m_nCoordinateSystem == 1 && owner) {
        c = c.ToLocal(ProcIdentityFrame().RotatedBy(owner->m_Rot).Moved(owner->m_Pos));
    }
    const int32_t n = BuildRibbons(c);
    const KMatrix world = ProcStreamWorld(*this, *def, camera);
    r->SetTransform(256, &world);
    const int32_t H = m_nHighPoints;
    if (n > 0) {
        ProcLights(r, owner);
        if (r->SetParticleState(this) == 0) {
            r->ApplyParticleState(1);
            for (m_nStreamFirst = 0; m_nStreamFirst < n;) {
                if (r->SetBeamEmitterStreamBuffer(this) != 0 || m_nStreamLimit <= 0) break;
                if (m_nStreamFirst > 0 && ProcBatchState(r, this, owner) != 0) break;
                if (def->m_bZWriteEnable) r->SetZWriteEnable(1);
                // The last batch may be smaller than the limit: 100 beams with a limit of 40 are
                // drawn as 40, 40 and 20.
                const int32_t beams = std::min(m_nStreamLimit, n - m_nStreamFirst);
                // A beam of H points gives 2 * H vertices and 2 * (H - 1) triangles, so 10 points
                // make 20 and 18.
                r->DrawPrimitiveIB(4, 0, 0, uint32_t(2 * H * beams), 0, uint32_t(2 * (H - 1) * beams), 1);
                m_nStreamFirst += beams;
            }
            m_nStreamFirst = 0;
            r->ApplyParticleState(0);
        }
        // The second pass draws the first ribbon again with lighting off, which is the trunk while
        // slot 0 is alive. It relies on m_nStreamFirst having been put back to 0.
        if (def->m_bUseBranching && r->SetParticleState(this) == 0) {
            r->SetLightingEnable(0, 0);
            r->ApplyParticleState(1);
            r->SetBeamEmitterStreamBuffer(this);
            if (def->m_bZWriteEnable) r->SetZWriteEnable(1);
            r->DrawPrimitiveIB(4, 0, 0, uint32_t(2 * H), 0, uint32_t(2 * H - 2), 1);
            r->ApplyParticleState(0);
        }
    }
    return n;
    K_GUARD_END(u"KBeamEmitterProc::RenderParticles")
}

// ---- track ------------------------------------------------------------------------------

KTrackEmitterProc::~KTrackEmitterProc() noexcept(false) {
    // The procedure owns the deques. Destroy empties the array after freeing them, so this loop
    // has work only if tracks remain.
    for (std::deque<KVector3>* track : m_vecTracks) delete track;
}

void KTrackEmitterProc::class_PropertiesSetup() {}

void KTrackEmitterProc::Init() {
    K_GUARD_BEGIN
    KEmitterBase::Init();
    K_GUARD_END(u"KTrackEmitterProc::Init")
}

void KTrackEmitterProc::SetResourceRef(KEmitter* emitter) {
    K_GUARD_BEGIN
    KEmitterBase::SetResourceRef(emitter);
    m_pTrackEmitter = static_cast<KTrackEmitter*>(emitter);
    K_GUARD_END(u"KTrackEmitterProc::SetResourceRef")
}

void KTrackEmitterProc::ResetEmitter(KEmitterActor* owner) {
    K_GUARD_BEGIN
    KEmitterBase::ResetEmitter(owner);
    // Old trails are freed here and new ones are allocated on demand by the next spawn or update.
    for (std::deque<KVector3>*& track : m_vecTracks) {
        delete track;
        track = nullptr;
    }
    m_vecTracks.Resize(0);
    // At zero the next update takes a sample at once and does not wait a full interval.
    m_fSampleTimer = 0.0f;
    m_nTrackQuads = 0;
    K_GUARD_END(u"KTrackEmitterProc::ResetEmitter")
}

void KTrackEmitterProc::Destroy() {
    K_GUARD_BEGIN
    KEmitterBase::Destroy();
    for (std::deque<KVector3>*& track : m_vecTracks) {
        delete track;
        track = nullptr;
    }
    m_vecTracks.Resize(0);
    K_GUARD_END(u"KTrackEmitterProc::Destroy")
}

void KTrackEmitterProc::SpawnParticle(int32_t index, float age, uint32_t extraFlags, int32_t unused,
                                      const KVector3* offset) {
    K_GUARD_BEGIN
    KEmitterBase::SpawnParticle(index, age, extraFlags, unused, offset);
    while (m_vecTracks.Count() < m_vecParticles.Count()) m_vecTracks.PushBack(new std::deque<KVector3>());
    // A reused slot starts with an empty trail; otherwise the ribbon would stretch from the
    // previous particle's last position to the new one.
    if (index >= 0 && index < m_vecTracks.Count() && m_vecTracks[index]) m_vecTracks[index]->clear();
    K_GUARD_END(u"KTrackEmitterProc::SpawnParticle")
}

int32_t KTrackEmitterProc::UpdateParticles(float dt) {
    K_GUARD_BEGIN
    const int32_t live = KEmitterBase::UpdateParticles(dt);
    const KTrackEmitter* def = m_pTrackEmitter;
    if (!def) return live;
    m_fSampleTimer -= dt;
    const bool sample = m_fSampleTimer <= 0.0f;
    // One timer serves all the tracks, so they are sampled together, at most once per update. With
    // an interval of 0.05 and steps of 0.02, updates 1, 4 and 7 take samples.
    if (sample) m_fSampleTimer = def->m_fSampleDiffTime;
    m_nTrackQuads = 0;
    KEmitterActor* owner = m_pOwner;
    // A trail of N segments needs N + 1 points, so a segment number of 8 keeps 9.
    const size_t keep = size_t(def->m_bySegmentNum) + 1;
    for (int32_t i = 0; i < m_nUsedParticles && i < m_vecParticles.Count(); ++i) {
        const SParticle& p = m_vecParticles[i];
        if (!(p.m_nFlags & PF_ALIVE)) continue;
        while (m_vecTracks.Count() <= i) m_vecTracks.PushBack(new std::deque<KVector3>());
        std::deque<KVector3>& track = *m_vecTracks[i];
        if (sample) {
            KVector3 q = p.m_vPos;
            // Samples are stored in world space, so a trail stays where it was laid when the owner
            // moves on.
            if (def->m_nCoordinateSystem == 1 && owner) q = owner->m_matWorld.TransformPoint(q);
            // The newest point is at the front. One point is added per sample, so dropping a
            // single one from the back holds the length.
            track.push_front(q);
            if (track.size() > keep) track.pop_back();
        }
        // Counted on each update, sampled or not, because the total starts again from 0 above and
        // RenderParticles depends on it.
        if (track.size() > 1) m_nTrackQuads += int32_t(track.size()) - 1;
    }
    return live;
    K_GUARD_END(u"KTrackEmitterProc::UpdateParticles")
}

int KTrackEmitterProc::FillVertexBuffer(void* vertices, void* argument) {
    K_GUARD_BEGIN
    const KTrackEmitter* def = m_pTrackEmitter;
    // The argument arrives untyped and must be a KViewportBase pointer; when it is null, a fixed
    // +x view direction is used.
    auto* camera = static_cast<KViewportBase*>(argument);
    if (!def || !vertices) return 0;
    const KVector3 view = camera ? camera->GetDir(0) : KVector3{1.0f, 0.0f, 0.0f};
    auto* out = static_cast<SProcVertex*>(vertices);
    // The window counts quads across the live tracks, so a batch may begin or end in the middle of
    // one.
    const int32_t first = m_nStreamFirst, end = m_nStreamFirst + m_nStreamLimit;
    int32_t quad = 0;
    KVector<KVector3> side;
    for (int32_t i = 0; i < m_nUsedParticles && i < m_vecParticles.Count() && i < m_vecTracks.Count(); ++i) {
        const SParticle& p = m_vecParticles[i];
        if (!(p.m_nFlags & PF_ALIVE) || !m_vecTracks[i]) continue;
        const std::deque<KVector3>& track = *m_vecTracks[i];
        const int32_t n = int32_t(track.size()) - 1;
        if (n < 1) continue;
        // Tracks lying wholly before the window are passed over, but their quads still count: at
        // quad 90 with 8 quads and first at 100, the count moves to 98.
        if (quad + n <= first) {
            quad += n;
            continue;
        }
        if (quad >= end) break;
        // Sides are worked out for the whole track even if the batch holds only part of it, since
        // a joint needs the segments on both sides of it.
        side.Resize(n);
        for (int32_t k = 0; k < n; ++k) {
            KVector3 d = track[size_t(k) + 1] - track[size_t(k)];
            d.Normalize();
            KVector3 s;
            switch (def->m_nFaceToType) {
                // Type 0 makes the ribbon face the view, type 1 makes it face a fixed direction,
                // and type 2 uses that direction as the side itself, whatever way the trail runs.
                case 0: s = view.Cross(d); break;
                case 1: s = def->m_vFaceToDir.Cross(d); break;
                case 2: s = def->m_vFaceToDir; break;
                default: s = KVector3{0.0f, 0.0f, 0.0f}; break;
            }
            side[k] = ProcNormalised(s) * def->m_fLineWidth;
        }
        // Inner joints average the sides of the two segments that meet there, so neighbouring
        // quads share an edge and no gap opens at a bend. The two ends have one segment and use
        // its side.
        auto joint = [&](int32_t k) {
            if (k == 0) return side[0];
            if (k == n) return side[n - 1];
            return (side[k - 1] + side[k]) * 0.5f;
        };
        for (int32_t k = 0; k < n; ++k, ++quad) {
            if (quad < first) continue;
            if (quad >= end) break;
            const KVector3 P0 = track[size_t(k)], P1 = track[size_t(k) + 1];
            const KVector3 j0 = joint(k), j1 = joint(k + 1);
            // The coordinate along the trail runs from 0 at the newest point to 1 at the oldest,
            // whatever the current length.
            const float t0 = float(k) / float(n), t1 = float(k + 1) / float(n);
            // The corners go around the quad in order, and FillIndexBuffer builds its triangles on
            // that order.
            const KVector3 m0 = P0 - j0, q0 = P0 + j0, q1 = P1 + j1, m1 = P1 - j1;
            *out++ = SProcVertex{m0.x, m0.y, m0.z, p.m_Color, t0, 1.0f};
            *out++ = SProcVertex{q0.x, q0.y, q0.z, p.m_Color, t0, 0.0f};
            *out++ = SProcVertex{q1.x, q1.y, q1.z, p.m_Color, t1, 0.0f};
            *out++ = SProcVertex{m1.x, m1.y, m1.z, p.m_Color, t1, 1.0f};
        }
    }
    return 0;
    K_GUARD_END(u"KTrackEmitterProc::FillVertexBuffer")
}

int KTrackEmitterProc::FillIndexBuffer(void* indices, void*) {
    K_GUARD_BEGIN
    if (!indices) return 0;
    auto* out = static_cast<uint16_t*>(indices);
    // Quads numbered from the batch's first.
    for (int32_t a = 0; a < m_nStreamLimit; ++a) {
        // Quad 1 starts at vertex 4 and gives 4, 5, 6 and 4, 6, 7. With 16-bit indices a batch can
        // address at most 16384 quads.
        const uint16_t b = uint16_t(4 * a);
        *out++ = b;
        *out++ = uint16_t(b + 1);
        *out++ = uint16_t(b + 2);
        *out++ = b;
        *out++ = uint16_t(b + 2);
        *out++ = uint16_t(b + 3);
    }
    return 0;
    K_GUARD_END(u"KTrackEmitterProc::FillIndexBuffer")
}

int KTrackEmitterProc::RenderParticles(KViewport* camera) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    // The quad count comes from the last UpdateParticles, so nothing is drawn until an update has
    // found a track with two points.
    if (!r || !m_pTrackEmitter || m_nTrackQuads < 1 || !ProcMaterialLoads(m_pMaterialProp)) return 0;
    // The stored points are already in world space, and applying the owner's matrix would move
    // them twice.
    const KMatrix identity;
    r->SetTransform(256, &identity);
    ProcLights(r, m_pOwner);
    // Unlike the other procedures, this one returns 1 and not a count once there are quads to
    // draw, even if the state fails.
    if (r->SetParticleState(this) != 0) return 1;
    r->ApplyParticleState(1);
    for (m_nStreamFirst = 0; m_nStreamFirst < m_nTrackQuads;) {
        if (r->SetTrackEmitterStreamBuffer(this, camera) != 0 || m_nStreamLimit <= 0) break;
        if (m_nStreamFirst > 0 && ProcBatchState(r, this, m_pOwner) != 0) break;
        if (m_pTrackEmitter->m_bZWriteEnable) r->SetZWriteEnable(1);
        r->SetLightingStage(1, 4);
        // A quad takes four vertices and two triangles, so a batch of 50 quads passes 200 and 100.
        r->DrawPrimitiveIB(4, 0, 0, uint32_t(4 * m_nStreamLimit), 0, uint32_t(2 * m_nStreamLimit), 1);
        m_nStreamFirst += m_nStreamLimit;
    }
    m_nStreamFirst = 0;
    r->ApplyParticleState(0);
    return 1;
    K_GUARD_END(u"KTrackEmitterProc::RenderParticles")
}
