// Texture transforms: the animated transforms of the state-information
// records (shift, rotation, oscillation, environment and gloss maps, shift
// control) and the direct shift, rotation and scale of a stage.
#include <cmath>

#include "core/FrameTimer.h"
#include "core/KException.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"

using namespace Platform;

namespace {

// The offset sits in the third row because two-component texture coordinates are extended with a
// 1: u becomes u * 1 + 1 * m[2][0]. Moving u = 0.25 by 0.5 gives 0.75. Here and in YawPitchRoll,
// the elements not written must start as those of an identity matrix.
GfxMatrix Translation2D(float u, float v) {
    GfxMatrix m;
    m.m[2][0] = u;
    m.m[2][1] = v;
    return m;
}

// Rotation by roll about z, then pitch about x, then yaw about y (row vectors).
GfxMatrix YawPitchRoll(float yaw, float pitch, float roll) {
    GfxMatrix z, x, y;
    // The angles are in radians. A roll of a quarter turn takes (1, 0) to (0, 1).
    const float cz = std::cos(roll), sz = std::sin(roll);
    z.m[0][0] = cz; z.m[0][1] = sz; z.m[1][0] = -sz; z.m[1][1] = cz;
    const float cx = std::cos(pitch), sx = std::sin(pitch);
    x.m[1][1] = cx; x.m[1][2] = sx; x.m[2][1] = -sx; x.m[2][2] = cx;
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    y.m[0][0] = cy; y.m[0][2] = -sy; y.m[2][0] = sy; y.m[2][2] = cy;
    return GfxMultiply(GfxMultiply(z, x), y);
}

// Moves the centre to the origin, turns, and moves back; with row vectors the leftmost matrix acts
// first. With centre (0.5, 0.5) and a roll of a quarter turn, (1, 0.5) goes to (0.5, 0), then (0,
// 0.5), and ends at (0.5, 1).
GfxMatrix RotateAbout(float yaw, float pitch, float roll, float u, float v) {
    return GfxMultiply(GfxMultiply(Translation2D(-u, -v), YawPitchRoll(yaw, pitch, roll)), Translation2D(u, v));
}

// Entry of the oscillation table for a rate and time: the truncated product
// taken modulo the table with a positive result, so a negative rate swings
// through the same table instead of indexing before it.
int32_t OscillationIndex(double x, int32_t size) {
    if (size <= 0 || !std::isfinite(x)) return 0;
    // Done in double because rate times time can outgrow a 32-bit integer. For a table of 8, 19.9
    // gives 19 and then entry 3; -3.7 gives -3 and, after adding 8, entry 5.
    double m = std::fmod(std::trunc(x), double(size));
    if (m < 0) m += double(size);
    const int32_t i = int32_t(m);
    return i >= 0 && i < size ? i : 0;
}

}  // namespace

// Hands out the next free record and returns its index for SetStateInfo, or -1 when the table is
// full. The rates, the offsets and the shift keys start empty, so the caller fills in what the
// type needs.
int32_t KD3DInterface::NewStateInfo(uint32_t type) {
    if (m_dwStateInfoCount >= kStateInfoCount) return -1;
    SStateInfo& info = m_StateInfo[m_dwStateInfoCount];
    info.m_dwType = type;
    info.m_fXRate = info.m_fYRate = info.m_fZRate = info.m_fUOffset = info.m_fVOffset = 0.0f;
    info.m_vecpShift.Resize(0);
    info.m_pShiftState = nullptr;
    return int32_t(m_dwStateInfoCount++);
}

void KD3DInterface::SetStateInfo(uint32_t stage, int32_t stateInfo) {
    K_GUARD_BEGIN
    if (stateInfo < 0 || uint32_t(stateInfo) >= kStateInfoCount) return;
    SStateInfo& info = m_StateInfo[stateInfo];
    SStageState& st = Stage(stage);
    const double t = GetSceneSeconds();
    st.m_bTransform = 1;
    st.m_dwTransformFlags = GfxTtf::Count2;
    // Identity is the starting point, so a branch that leaves early for lack of data still gives a
    // usable matrix instead of the one from the last draw.
    st.m_matTexture = GfxMatrix::Identity();
    switch (info.m_dwType) {
        case eStateInfo_Shift:
            // The offset follows from the time alone and needs no memory between frames: a rate of
            // 0.1 at 5 seconds gives 0.5. The product is taken in double and narrowed afterwards,
            // which keeps more precision in long sessions.
            st.m_matTexture = Translation2D(float(info.m_fXRate * t), float(info.m_fYRate * t));
            break;
        case eStateInfo_Rotation:
            // RotateAbout takes yaw first, which is why the Y rate comes before the X rate. The
            // two offsets are the centre of the turn.
            st.m_matTexture = RotateAbout(float(info.m_fYRate * t), float(info.m_fXRate * t), float(info.m_fZRate * t),
                                          info.m_fUOffset, info.m_fVOffset);
            break;
        case eStateInfo_Oscillation: {
            const int32_t n = m_nOscillationTableSize;
            const float* table = m_fOscillationTable;
            // Without a table there are no angles to read, and the texture stays unturned.
            if (n <= 0) break;
            const float yaw = table[OscillationIndex(info.m_fXRate * t, n)];
            const float pitch = table[OscillationIndex(info.m_fYRate * t, n)];
            const float roll = table[OscillationIndex(info.m_fZRate * t, n)];
            st.m_matTexture = RotateAbout(yaw, pitch, roll, info.m_fUOffset, info.m_fVOffset);
            break;
        }
        case eStateInfo_EnvMap: {
            // The coordinates are generated from the vertex position in camera space, which has
            // three components.
            st.m_dwTransformFlags = GfxTtf::Count3;
            st.m_dwTexCoordIndex = GfxTci::CameraSpacePosition;
            GfxMatrix world, view, inverse;
            if (m_pd3dDevice) {
                m_pd3dDevice->GetTransform(GfxTransform::World, &world);
                m_pd3dDevice->GetTransform(GfxTransform::View, &view);
            }
            // The inverse of world times view takes camera-space positions back to the model's own
            // space. If the product cannot be inverted, the identity set above stays.
            if (GfxInverse(GfxMultiply(world, view), &inverse)) st.m_matTexture = inverse;
            break;
        }
        case eStateInfo_GlossMap:
            st.m_dwTransformFlags = GfxTtf::Count3;
            st.m_dwTexCoordIndex = GfxTci::CameraSpaceReflectionVector;
            break;
        case eStateInfo_ShiftControl: {
            SShiftControlState* state = info.m_pShiftState;
            const int32_t count = info.m_vecpShift.Count();
            if (!state || count == 0) break;
            // A segment number outside the list, such as one left from a longer list, starts the
            // sequence again at the first key from the current time.
            if (state->m_nCurrentSegment < 0 || state->m_nCurrentSegment >= count) {
                state->m_dSegmentStart = t;
                state->m_nCurrentSegment = 0;
            }
            KAxisShiftRate* key = info.m_vecpShift[state->m_nCurrentSegment];
            if (!key) break;
            // At most one key is passed per call, and the new one starts at the current time, not
            // at the moment the old one ran out. After a long pause the sequence goes on with the
            // next key instead of racing through several. With 3 keys, segment 2 is followed by 0.
            if (t >= state->m_dSegmentStart + key->m_fDuration) {
                state->m_nCurrentSegment = (state->m_nCurrentSegment + 1) % count;
                state->m_dSegmentStart = t;
                key = info.m_vecpShift[state->m_nCurrentSegment];
                if (!key) break;
            }
            double uRate = key->m_fXAxisRate, vRate = key->m_fYAxisRate;
            // The last key keeps its own rates to the end, with no blend towards the first. The
            // duration test also prevents a division by zero below.
            if (state->m_nCurrentSegment != count - 1 && key->m_fDuration > 0.0) {
                KAxisShiftRate* next = info.m_vecpShift[state->m_nCurrentSegment + 1];
                if (next) {
                    // The share of the key's duration that has passed. With rates 0.2 and 0.6 and
                    // a duration of 4, one second in gives s = 0.25 and a rate of 0.6 * 0.25 + 0.2
                    // * 0.75 = 0.3.
                    const double s = (t - state->m_dSegmentStart) / key->m_fDuration;
                    uRate = next->m_fXAxisRate * s + key->m_fXAxisRate * (1.0 - s);
                    vRate = next->m_fYAxisRate * s + key->m_fYAxisRate * (1.0 - s);
                }
            }
            // The rate changes over time, so the offset is built up from the time since the last
            // update; rate times total time would jump whenever the rate changed. A second call at
            // the same time adds nothing.
            state->m_fUOffset += float(uRate * (t - state->m_dLastUpdate));
            state->m_fVOffset += float(vRate * (t - state->m_dLastUpdate));
            st.m_matTexture = Translation2D(state->m_fUOffset, state->m_fVOffset);
            state->m_dLastUpdate = t;
            break;
        }
        default: break;
    }
    K_GUARD_END(u"KD3DInterface::SetStateInfo")
}

// ---- material transforms -------------------------------------------------------------

void KD3DInterface::SetMaterialShift(float u, float v, uint32_t stage, uint32_t compose) {
    K_GUARD_BEGIN
    SStageState& st = Stage(stage);
    st.m_bTransform = 1;
    st.m_dwTransformFlags = GfxTtf::Count2;
    // When composing, the shift is applied before the matrix the stage already has, and is changed
    // by it: under a matrix that doubles u, a shift of 0.1 moves the result by 0.2. The stage's
    // matrix must therefore have been set beforehand.
    st.m_matTexture = compose ? GfxMultiply(Translation2D(u, v), st.m_matTexture) : Translation2D(u, v);
    K_GUARD_END(u"KD3DInterface::SetMaterialShift")
}

void KD3DInterface::SetMaterialRotate(float pitch, float yaw, float roll, float centerU, float centerV,
                                      uint32_t stage) {
    K_GUARD_BEGIN
    SStageState& st = Stage(stage);
    st.m_bTransform = 1;
    st.m_dwTransformFlags = GfxTtf::Count2;
    // Pitch and yaw change places here, because RotateAbout expects yaw first.
    st.m_matTexture = RotateAbout(yaw, pitch, roll, centerU, centerV);
    K_GUARD_END(u"KD3DInterface::SetMaterialRotate")
}

void KD3DInterface::SetMaterialScale(float uScale, float vScale, float wScale, float factor, uint32_t stage) {
    K_GUARD_BEGIN
    SStageState& st = Stage(stage);
    st.m_bTransform = 1;
    st.m_dwTransformFlags = GfxTtf::Count2;
    GfxMatrix scaling;
    // Texture coordinates are scaled by the inverse, so that a scale of 2 halves them and the
    // picture appears twice as large. A scale of zero uses a fixed large factor instead of
    // dividing by zero.
    scaling.m[0][0] = uScale == 0.0f ? 10000.0f : 1.0f / uScale;
    scaling.m[1][1] = vScale == 0.0f ? 10000.0f : 1.0f / vScale;
    scaling.m[2][2] = wScale == 0.0f ? 10000.0f : 1.0f / wScale;
    st.m_matTexture =
        GfxMultiply(scaling, Translation2D((uScale * 0.5f - 0.5f) * factor, vScale * 0.5f - 0.5f));
    K_GUARD_END(u"KD3DInterface::SetMaterialScale")
}
