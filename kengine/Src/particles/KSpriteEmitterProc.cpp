// The sprite procedure: the quads of the live particles in the renderer's
// shared sprite stream, and the ground projection of direction mode 9.
#include <cmath>
#include <string_view>
#include <vector>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "particles/KEmitterActor.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"
#include "particles/KProjector.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"

IMPLEMENT_KRUNTIME_CLASS(KSpriteEmitterProc, KEmitterBase, 0)

namespace {

struct SSpriteVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
// FillVertexBuffer writes these structures straight into the stream memory, so padding or a new
// field would shift every later vertex.
static_assert(sizeof(SSpriteVertex) == 24, "a sprite vertex is 24 bytes");

KVector3 SpriteNormalised(KVector3 v) {
    v.Normalize();
    return v;
}

KCoords SpriteIdentityFrame() {
    KCoords f;
    f.origin = KVector3{0.0f, 0.0f, 0.0f};
    f.xAxis = KVector3{1.0f, 0.0f, 0.0f};
    f.yAxis = KVector3{0.0f, 1.0f, 0.0f};
    f.zAxis = KVector3{0.0f, 0.0f, 1.0f};
    return f;
}

// Row vector times the matrix, translation row included.
KVector3 SpriteTransformPoint(const KVector3& p, const KMatrix& m) { return m.TransformPoint(p); }

// Direction through the matrix's upper 3 x 3 part.
KVector3 SpriteTransformDirection(const KVector3& d, const KMatrix& m) {
    // The translation row is left out because a direction has no position.
    return {d.x * m.m[0][0] + d.y * m.m[1][0] + d.z * m.m[2][0], d.x * m.m[0][1] + d.y * m.m[1][1] + d.z * m.m[2][1],
            d.x * m.m[0][2] + d.y * m.m[1][2] + d.z * m.m[2][2]};
}

// The vectors a and b are half edges, so the quad measures twice their lengths. Texture u grows
// along b and v falls along a: the corner q - a - b gets (u0, v1). The output pointer moves on by
// four vertices.
void SpriteWriteQuad(SSpriteVertex*& out, const KVector3& q, const KVector3& a, const KVector3& b, uint32_t color,
                     float u0, float v0, float u1, float v1) {
    const KVector3 c0 = q - a - b, c1 = q - a + b, c2 = q + a - b, c3 = q + a + b;
    *out++ = SSpriteVertex{c0.x, c0.y, c0.z, color, u0, v1};
    *out++ = SSpriteVertex{c1.x, c1.y, c1.z, color, u1, v1};
    *out++ = SSpriteVertex{c2.x, c2.y, c2.z, color, u0, v0};
    *out++ = SSpriteVertex{c3.x, c3.y, c3.z, color, u1, v0};
}

// The spin angle of a particle at this fill; advances the fourth
// accumulator while rotation scales are on.
int32_t SpriteSpinAngle(SParticle& p, bool useRotationScale) {
    const float s = p.m_vStartSpin.x;
    if (!useRotationScale) {
        const float w = p.m_vSpinRate.x;
        const float t = p.m_fTime;
        // The angle wraps at 65536. A start of 500 and a rate of 1000 give 2500 after two seconds;
        // at a rate of -1000 the same amount is taken from 65535, which gives 63035.
        if (w >= 0.0f) return RoundToInt(t * w + s) & 0xFFFF;
        return 0xFFFF - (RoundToInt(s - t * w) & 0xFFFF);
    }
    // With rotation scales the angle builds up from the time step. A step of 0.1, a scale of 1000
    // and a start of 50 add 150. Since each call moves the accumulator, call this once per
    // particle and fill.
    const float w = p.m_vSpinScale.x;
    const float d = p.m_fTime - p.m_fPrevTime;
    int32_t& a = p.m_nSpinAccum[3];
    if (w >= 0.0f)
        a = (a + RoundToInt(d * w + s)) & 0xFFFF;
    else
        a = a - (RoundToInt(s - d * w) & 0xFFFF) + 0xFFFF;
    return a;
}

}  // namespace

void KSpriteEmitterProc::class_PropertiesSetup() {}

// With a block row each character becomes one quad. An empty row gives 0, and RenderParticles then
// draws nothing.
int32_t KSpriteEmitterProc::GetQuadsPerParticle() const {
    if (m_pSpriteEmitter && m_pSpriteEmitter->m_bShowAssignUVBlock) return m_strUBlock.Length();
    return 1;
}

void KSpriteEmitterProc::SetResourceRef(KEmitter* emitter) {
    K_GUARD_BEGIN
    KEmitterBase::SetResourceRef(emitter);
    // The cast is not checked, so the emitter passed in must be a KSpriteEmitter.
    m_pSpriteEmitter = static_cast<KSpriteEmitter*>(emitter);
    K_GUARD_END(u"KSpriteEmitterProc::SetResourceRef")
}

void KSpriteEmitterProc::ResetEmitter(KEmitterActor* owner) {
    K_GUARD_BEGIN
    KEmitterBase::ResetEmitter(owner);
    if (!m_pSpriteEmitter) return;
    // Direction mode 0 counts as uniform because its quads use only the x size. The normal and the
    // block row are copied here, so later changes in the definition take effect at the next reset.
    m_bUniformSize = (m_pSpriteEmitter->m_bUniformSize || m_pSpriteEmitter->m_nUseDirectionAs == 0) ? 1 : 0;
    m_vNormal = SpriteNormalised(m_pSpriteEmitter->m_vProjectionNormal);
    m_strUBlock = m_pSpriteEmitter->m_strUBlockIndex;
    K_GUARD_END(u"KSpriteEmitterProc::ResetEmitter")
}

void KSpriteEmitterProc::Destroy() {
    K_GUARD_BEGIN
    if (m_pProjector && !m_pProjector->IsDestroyed()) m_pProjector->Destroy();
    m_pProjector = nullptr;
    KEmitterBase::Destroy();
    K_GUARD_END(u"KSpriteEmitterProc::Destroy")
}

// Returns the number of live particles, even when the renderer refuses the particle state; 0 also
// stands for a missing requirement. Lighting is set before the test for an empty emitter.
int KSpriteEmitterProc::RenderParticles(KViewport* camera) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    const KSpriteEmitter* def = m_pSpriteEmitter;
    if (!r || !def || !camera || !m_pMaterialProp) return 0;
    KMaterial* material = m_pMaterialProp->DirectGetResource();
    if (!material) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < m_nUsedParticles && i < m_vecParticles.Count(); ++i)
        if (m_vecParticles[i].m_nFlags & PF_ALIVE) ++count;
    KEmitterActor* owner = m_pOwner;
    const bool acceptLight = owner && owner->m_bAcceptLight;
    r->SetLightingEnable(acceptLight ? 1 : 0, 0);
    if (acceptLight)
        for (KLight* light : owner->m_vecpLight) r->AddLight(light);
    if (count == 0) return 0;

    // FillVertexBuffer reads m_bFaceCamera and m_matOrientation, so both must be settled before
    // any stream is filled.
    m_bFaceCamera = 0;
    KRotation rot{};
    switch (def->m_nOrientationMode) {
        case 1: rot.yaw = camera->m_Rot.yaw; m_bFaceCamera = 1; break;
        case 2: rot.pitch = camera->m_Rot.pitch; rot.yaw = camera->m_Rot.yaw; m_bFaceCamera = 1; break;
        case 3: rot = def->m_OrientationRange; break;
        default: break;
    }
    KRotationMatrix orientation(rot);
    m_matOrientation = orientation;

    KMatrix world;
    if (def->m_nCoordinateSystem == 1 && owner) {
        world = owner->m_matScale;
        // The owner's rotation is left out for orientations that follow the camera, as it would
        // turn the quads away again. FillVertexBuffer tests the same flag before it moves the
        // camera axes into the owner's frame, and the two conditions must agree.
        if (!m_bFaceCamera) world.Multiply(owner->m_matRotation, world);
        world.Multiply(owner->m_matTranslation, world);
    }
    r->SetTransform(256, &world);

    const bool mainCamera = camera == g_pActiveViewport;
    // Other viewports, or a level without terrain, fall through to the ordinary quads, where mode
    // 9 lies flat like mode 1.
    if (def->m_nUseDirectionAs == 9 && g_pActiveLevel && g_pActiveLevel->m_pTerrain && mainCamera) {
        // One projector is created on first use and serves all the particles in turn. Its material
        // is set only at creation.
        if (!m_pProjector) {
            m_pProjector = static_cast<KProjector*>(KObject::CreateObject(&KProjector::classKProjector));
            if (m_pProjector) m_pProjector->SetMaterial(material->GetFullName());
        }
        if (!m_pProjector) return count;
        r->ApplyParticleState(1);
        for (int32_t i = 0; i < m_nUsedParticles && i < m_vecParticles.Count(); ++i) {
            SParticle& p = m_vecParticles[i];
            if (!(p.m_nFlags & PF_ALIVE)) continue;
            const float ownerScale = owner ? owner->m_vScaleSize.x : 1.0f;
            // Particle sizes are half edges, while the projector takes a full edge: size 50 with
            // an owner scale of 2 gives 200.
            m_pProjector->SetSize(2.0f * p.m_vSize.x * ownerScale);
            KVector3 at = p.m_vPos;
            if (def->m_nCoordinateSystem == 1 && owner) at = at + owner->m_Pos;
            m_pProjector->SetPosition(at);
            // Selected again for each particle, because SetFront below switches the shared
            // projector to mode 0. Without spin the projection follows the camera's direction.
            m_pProjector->SetFrontMode(1);
            if (def->m_bSpinParticles) {
                const int32_t theta = SpriteSpinAngle(p, def->m_bUseRotationScale != 0);
                KVector3 front = camera->GetDir(1).RotateAboutAxis(KVector3{0.0f, 0.0f, 1.0f}, theta);
                m_pProjector->SetFront(front);
            }
            m_pProjector->m_bEnableBlendColor = 1;
            // The actor's blend colour keeps alpha, red, green, blue in memory
            // order; the particle's colour is an A8R8G8B8 value.
            const uint32_t c = p.m_Color;
            // Reverses the byte order: 0x80FF4020, with alpha 0x80 and red 0xFF, becomes
            // 0x2040FF80.
            m_pProjector->m_BlendColor = (c >> 24) | (((c >> 16) & 0xFFu) << 8) | (((c >> 8) & 0xFFu) << 16) |
                                         ((c & 0xFFu) << 24);
            if (r->SetParticleState(this) == 0) m_pProjector->RenderNoSetMaterialState(camera);
        }
        r->ApplyParticleState(0);
        return count;
    }

    if (r->SetParticleState(this) != 0) return count;
    r->ApplyParticleState(1);
    const int32_t perParticle = GetQuadsPerParticle();
    bool first = true;
    // Draws in batches when the shared stream cannot hold all the particles. The renderer is
    // offered the rest and the batch size is read from m_nStreamLimit: a limit of 1000 moves the
    // start from 0 to 1000. A limit of 0 has to end the loop, as the start would no longer move.
    for (m_nStreamFirst = 0; m_nStreamFirst < count && perParticle > 0;) {
        if (r->SetSpriteEmitterStreamBuffer(this, count - m_nStreamFirst, camera) != 0 || m_nStreamLimit <= 0) break;
        if (first) {
            if (def->m_bUseDepthBias) {
                r->SetDepthBias(def->m_fDepthBias);
                const float d = owner ? (owner->m_Pos - camera->m_Pos).Length() : 0.0f;
                // The factor fades with distance: 255 at the owner, 191 at 100 units and 0 from
                // 400 units on. Without an owner the distance counts as 0.
                const int32_t c = d <= 400.0f ? int32_t((400.0f - d) * 255.0f / 400.0f) : 0;
                const KColor factor(255, uint8_t(c), uint8_t(c), uint8_t(c));
                r->SetBlendColorState(1, &factor, 4);
            }
            if (def->m_bZWriteEnable) r->SetZWriteEnable(1);
            first = false;
        }
        // A quad has four vertices and two triangles, so 100 particles of three quads make 1200
        // vertices and 600 triangles.
        const uint32_t q = uint32_t(m_nStreamLimit) * uint32_t(perParticle);
        r->DrawPrimitiveIB(4, 0, 0, 4 * q, 0, 2 * q, 1);
        m_nStreamFirst += m_nStreamLimit;
    }
    // The window goes back to the start, so that no later fill skips particles.
    m_nStreamFirst = 0;
    if (def->m_bUseDepthBias) r->SetDepthBias(0.0f);
    r->ApplyParticleState(0);
    return count;
    K_GUARD_END(u"KSpriteEmitterProc::RenderParticles")
}

// Writes the live particles in the window given by m_nStreamFirst and m_nStreamLimit. The memory
// must hold four vertices for each quad, with GetQuadsPerParticle quads per particle, and the
// argument must be the viewport. Returns 0 whether or not anything was written.
int KSpriteEmitterProc::FillVertexBuffer(void* vertices, void* argument) {
    K_GUARD_BEGIN
    const KSpriteEmitter* def = m_pSpriteEmitter;
    auto* camera = static_cast<KViewportBase*>(argument);
    if (!def || !camera || !vertices) return 0;
    KEmitterActor* owner = m_pOwner;
    KVector3 F = camera->GetDir(0) * -1.0f;
    KVector3 U = camera->GetUp(1);
    KVector3 R = camera->m_vSide;
    KVector3 C = camera->m_Pos;
    // The world matrix will apply the owner's rotation to the finished quads. Taking the camera
    // axes into the owner's frame first cancels that, so the quads still face the viewer.
    if (def->m_nCoordinateSystem == 1 && !m_bFaceCamera && owner) {
        const KCoords g = SpriteIdentityFrame().RotatedBy(owner->m_Rot);
        KCoords moved = g;
        moved.origin = g.origin + owner->m_Pos;
        C = C.ToLocal(moved);
        U = U.ToLocalDirection(g);
        R = R.ToLocalDirection(g);
        F = F.ToLocalDirection(g);
    }
    (void)C;
    KVector3 normal = m_vNormal;
    if (def->m_nUseRotationFrom == 1 && owner)
        normal = normal.ToLocalDirection(SpriteIdentityFrame().RotatedByReverse(owner->m_Rot));

    const int32_t cu = def->m_nTextureUSubdivisions, cv = def->m_nTextureVSubdivisions;
    const bool blocks = def->m_bShowAssignUVBlock != 0;
    const int32_t blockCount = m_strUBlock.Length();
    // A subdivision count of 0 is treated as 1, which avoids a division by zero.
    const float blockWidth = 1.0f / float(def->m_byUSubdivisions ? def->m_byUSubdivisions : 1);
    int32_t mode = def->m_nUseDirectionAs;
    // Particles placed by another emitter can be made to point along their link to it, which
    // overrides the definition's mode.
    if (m_bLocationFromOther && def->m_bDirectToOtherEmitter) mode = 8;
    // The block row's left texture edges, read from the row's characters
    // once for the whole fill: every particle shows the same row.
    constexpr int32_t kShortRow = 16;
    float shortRowU[kShortRow];
    std::vector<float> longRowU;
    float* rowU = shortRowU;
    if (blocks) {
        // Rows of up to 16 blocks use the stack array; only longer ones allocate memory.
        if (blockCount > kShortRow) {
            longRowU.resize(size_t(blockCount));
            rowU = longRowU.data();
        }
        const std::u16string_view row = m_strUBlock.View();
        // With four subdivisions, column 2 starts at 0.5.
        for (int32_t k = 0; k < blockCount; ++k) rowU[k] = blockWidth * float(UBlockColumn(row[size_t(k)]));
    }

    auto* out = static_cast<SSpriteVertex*>(vertices);
    const int32_t firstElement = m_nStreamFirst, endElement = m_nStreamFirst + m_nStreamLimit;
    int32_t ordinal = -1;
    for (int32_t i = 0; i < m_nUsedParticles && i < m_vecParticles.Count(); ++i) {
        SParticle& p = m_vecParticles[i];
        if (!(p.m_nFlags & PF_ALIVE)) continue;
        // The ordinal counts live particles only, as RenderParticles does. A window starting at
        // 1000 with limit 1000 takes ordinals 1000 to 1999, so each particle falls into one batch
        // and its spin advances once.
        ++ordinal;
        if (ordinal < firstElement) continue;
        if (ordinal >= endElement) break;

        // The orientation turns the position about the particle's own revolution centre: subtract
        // the centre, rotate, then add it back.
        const KVector3 P = def->m_nOrientationMode == 0
                               ? p.m_vPos
                               : SpriteTransformPoint(p.m_vPos - p.m_vRevolutionCenter, m_matOrientation) +
                                     p.m_vRevolutionCenter;
        // The relative age picks the texture cell below: 3 seconds of a 4 second life give 0.75. A
        // zero lifetime gives 0, and the result is held between 0 and 1.
        float rel = p.m_fLifetime != 0.0f ? p.m_fTime / p.m_fLifetime : 0.0f;
        rel = rel < 0.0f ? 0.0f : (rel > 1.0f ? 1.0f : rel);

        KVector3 D;
        if (mode == 4) {
            D = normal;
            D.Normalize();
        } else {
            // The direction is the step since the previous position, turned by the same
            // orientation as the position so that the two stay consistent.
            D = p.m_vPos - p.m_vPrevPos;
            if (def->m_nOrientationMode != 0) D = SpriteTransformDirection(D, m_matOrientation);
            D.Normalize();
        }
        const KVector3 S = D.Cross(m_vNormal);
        const float sx = p.m_vSize.x, sy = p.m_vSize.y;
        KVector3 A, B, K = F;
        const KVector3 zero{0.0f, 0.0f, 0.0f};
        // A and B are the quad's half edges, and K is the axis it spins about. Mode 0 takes both
        // from the x size and is square; mode 7 uses the y size for the height.
        switch (mode) {
            case 0: A = U * sx; B = R * sx; break;
            case 1:
            case 9: {
                // The view direction is flattened so that the quad lies level, and B is A's
                // direction turned a quarter turn in that plane.
                const KVector3 H = SpriteNormalised(KVector3{F.x, F.y, 0.0f});
                A = H * sx;
                B = KVector3{-H.y, H.x, 0.0f} * sx;
                K = KVector3{0.0f, 0.0f, -1.0f};
                break;
            }
            case 3:
            case 4: {
                // Both edges come out at right angles to D, so the quad faces along it. For D =
                // (1, 0, 0) they point along (0, 0, 1) and (0, -1, 0).
                const KVector3 T{-D.y, D.x, 0.0f};
                A = SpriteNormalised(D.Cross(T)) * sy;
                B = SpriteNormalised(D.Cross(D.Cross(T))) * sx;
                K = D;
                break;
            }
            case 5: A = D * sy; B = S * sx; break;
            case 6: A = S * sy; B = D * sx; break;
            case 7: A = U * sy; B = R * sx; break;
            case 8: {
                KVector3 M = p.m_vPos - p.m_vPrevPos;
                // A particle that has not moved has no direction of its own, so the stored link
                // direction stands in for it.
                if (M.LengthSquared() == 0.0f && m_bLocationFromOther && def->m_bDirectToOtherEmitter)
                    M = p.m_vOtherDir;
                if (def->m_nOrientationMode != 0) M = SpriteTransformDirection(M, m_matOrientation);
                M.Normalize();
                A = M * sy;
                B = SpriteNormalised(M.Cross(F * -1.0f)) * sx;
                break;
            }
            // An unhandled mode shrinks the quad to a point but still writes its vertices, because
            // the draw call counts four for each quad.
            default: A = zero; B = zero; break;
        }
        if (def->m_bSpinParticles) {
            const int32_t theta = SpriteSpinAngle(p, def->m_bUseRotationScale != 0);
            // Both edges turn by the same angle about K, which keeps the quad's shape.
            A = A.RotateAboutAxis(K, theta & 0xFFFF);
            B = B.RotateAboutAxis(K, theta & 0xFFFF);
        }
        const uint32_t color = p.m_Color;

        if (blocks) {
            const int32_t n = blockCount;
            KVector3 start;
            // The start is the centre of the quad farthest along B, and neighbours lie 2 * B
            // apart. For three blocks the centres are at 5, 3 and 1 times B with alignment 1, at
            // -1, -3 and -5 with alignment 2, and at 2, 0 and -2 otherwise.
            if (def->m_nAlignType == 1)
                start = P + B * float(2 * n - 1);
            else if (def->m_nAlignType == 2)
                start = P - B;
            else
                start = P + B * float(n - 1);
            for (int32_t k = 0; k < n; ++k) {
                // The quads run against B while u grows along it, so the row is read from its last
                // character to keep the blocks in reading order.
                const float u0 = rowU[n - 1 - k];
                SpriteWriteQuad(out, start - B * float(2 * k), A, B, color, u0, 0.0f, u0 + blockWidth, 1.0f);
            }
            continue;
        }

        float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
        // The whole texture is used when a subdivision count is 0, or when a particle has neither
        // a fixed cell nor a lifetime to derive one from.
        if (cu != 0 && cv != 0 && !(p.m_nSubdivision == -1 && p.m_fLifetime == 0.0f)) {
            int32_t index;
            if (p.m_nSubdivision != -1) {
                index = p.m_nSubdivision;
            } else {
                if (def->m_bUseSubdivisionScale) {
                    index = 0;
                    // Counts the leading keys below the relative age: keys 0.2, 0.5 and 0.8 at age
                    // 0.6 give index 2. The loop stops at the first key that is not below, so the
                    // keys must be in ascending order.
                    for (const KSubdivisionScale* key : def->m_vecpSubdivisionScale) {
                        if (!key || !(key->m_fSubdivision < rel)) break;
                        ++index;
                    }
                } else if (def->m_nSubdivisionEnd != 0) {
                    const int32_t span = def->m_nSubdivisionEnd - def->m_nSubdivisionStart;
                    // A start of 4 and an end of 8 give cell 6 at half the lifetime. The span is
                    // at least 1.
                    index = def->m_nSubdivisionStart + FloorToInt(float(span > 1 ? span : 1) * rel);
                } else {
                    index = FloorToInt(float(cu * cv) * rel);
                }
                // At age 1 a 4 by 4 texture would give index 16, so the index is held at 15, the
                // last cell.
                const int32_t last = cu * cv - 1;
                index = index < 0 ? 0 : (index > last ? last : index);
            }
            // Cells are numbered down each column first. With 4 columns and 2 rows, index 5 is
            // column 2, row 1: u from 0.5 to 0.75 and v from 0.5 to 1.
            u0 = float(index / cv) / float(cu);
            u1 = u0 + 1.0f / float(cu);
            v0 = float(index % cv) / float(cv);
            v1 = v0 + 1.0f / float(cv);
            if (u1 > 1.0f) u1 = 1.0f;
            if (v1 > 1.0f) v1 = 1.0f;
        }
        SpriteWriteQuad(out, P, A, B, color, u0, v0, u1, v1);
    }
    return 0;
    K_GUARD_END(u"KSpriteEmitterProc::FillVertexBuffer")
}
