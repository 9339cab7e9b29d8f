// The material set-ups: materials become texture stages and render states
// of the current render-state record, which the pushing draws apply.
#include <algorithm>
#include <cmath>

#include "KD3DInterfaceDetail.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "resources/CommonResource.h"

using namespace Platform;
using KD3DDetail::IsTexture;

namespace {

constexpr const char16_t* kTextureSource = u"Src\\KD3DInterface_Texture";

// Wrapping is the fallback for a mode that is neither clamp nor border.
uint32_t AddressMode(int32_t mode) {
    if (mode == KTexture::ADDR_CLAMP) return GfxAddress::Clamp;
    if (mode == KTexture::ADDR_BORDERCOLOR) return GfxAddress::Border;
    return GfxAddress::Wrap;
}

// Passes the texture's colour and alpha through unchanged. The second arguments need no reset
// because SelectArg1 ignores them.
void PlainTextureStage(SStageState& st) {
    st.m_dwColorOp = GfxTop::SelectArg1;
    st.m_dwColorArg1 = GfxTa::Texture;
    st.m_dwAlphaOp = GfxTop::SelectArg1;
    st.m_dwAlphaArg1 = GfxTa::Texture;
}

// Gives the rhythm flashes a slow start and a steep finish: 0.5 yields about 0.03, 0.9 about 0.59,
// and 1 stays 1.
float Pow5(float x) {
    const float x2 = x * x;
    const float x4 = x2 * x2;
    return x4 * x;
}

uint8_t ScaleByte(uint8_t b, float f) {
    const float v = float(b) * f;
    // Written as a negated test so that a NaN also ends as 0. Both limits matter, since converting
    // a float outside the byte range is undefined. In between the fraction is cut off: 200 * 0.333
    // gives 66.
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? 255 : uint8_t(v);
}

// Kinds that SetCombinerStage wants as the first of its two inputs. Colour maps are not listed,
// although they have a set-up of their own there.
bool IsMultiStage(int kind) {
    return kind == eClassKind_Combiner || kind == eClassKind_TextureMap || kind == eClassKind_Elasticity ||
           kind == eClassKind_Rhythm;
}

// A missing property, a destroyed one and one without a resource all end as null, so callers need
// a single test.
KMaterial* Fetch(KMaterialProperity* property) {
    return property && !property->IsDestroyed() ? property->DirectGetResource() : nullptr;
}

// Counts the nesting of material set-ups: package data may name a material
// from inside its own chain, which must cost a log line, not the stack.
class SetupDepth {
public:
    // The counter belongs to the interface, so nested set-ups of different kinds count together.
    // The destructor lowers it again on every return path, which the many early returns rely on.
    explicit SetupDepth(int32_t& depth) : m_rDepth(depth) { ++m_rDepth; }
    ~SetupDepth() { --m_rDepth; }
    bool TooDeep() const {
        // A depth equal to the limit still passes; the first level beyond it is logged and
        // refused, and its caller returns -1.
        if (m_rDepth <= kMaxMaterialChainDepth) return false;
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KD3D:: material chain too deep\n");
        return true;
    }

private:
    int32_t& m_rDepth;
};

}  // namespace

// ---- material set-ups ------------------------------------------------------------------

int KD3DInterface::SetCurrentState(void* context, KMaterial* material, KMaterial* substitute) {
    K_GUARD_BEGIN
    (void)context;
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs) return -1;
    // The two debug views replace the material before anything is read from it, and white wins
    // over wire when both are on. From here on only the replacement counts, including its light
    // flag and kind.
    KMaterial* use = material;
    if (m_bShowWhite)
        use = substitute ? substitute : CCommonResource::GetMaterial(CCommonResource::s_pLineMaterial);
    else if (m_bShowWire)
        use = CCommonResource::GetMaterial(CCommonResource::s_pTerrainOverlayMaterial);
    // Both counters restart before any set-up runs: state infos are handed out anew, and stages
    // are built upwards from 0.
    m_dwStateInfoCount = 0;
    rs->m_dwHighestStage = 0;
    if (!use) return -1;
    // Besides switching lighting off now, the cleared flag keeps a later unforced EnableLighting
    // from switching it on again.
    if (!use->m_bAcceptLight) {
        m_byMaterialAcceptLight = 0;
        rs->m_bLighting = 0;
        rs->m_bTextureFactorStage = 0;
    }
    // The set-ups advance the record's highest stage through this pointer. It is the running stage
    // while they work and ends as the top stage in use.
    uint32_t* s = &rs->m_dwHighestStage;
    switch (use->GetClassKind()) {
        case eClassKind_TextureAnim: return SetTextureAnimState(static_cast<KTextureAnim*>(use), s);
        case eClassKind_CubeMap:
            // A cube map must have its cube texture ready; any nonzero answer ends the set-up.
            // After that it is treated like a plain texture.
            if (static_cast<KCubeMap*>(use)->QueryCubeTexture() != 0) return -1;
            [[fallthrough]];
        case eClassKind_Texture:
        case eClassKind_RenderTexture: {
            KTexture* texture = static_cast<KTexture*>(use);
            ApplyTextureBlendState(texture);
            PlainTextureStage(Stage(0));
            // The result is not passed on, so 0 means the stage was described, not that the
            // texture was found.
            SetTextureStage(texture, s, -1);
            return 0;
        }
        case eClassKind_Combiner: return SetCombinerStage(static_cast<KCombiner*>(use), s);
        case eClassKind_TextureMap: return SetTextureMapStage(static_cast<KTextureMap*>(use), s);
        case eClassKind_Elasticity: return SetElasticityStage(static_cast<KElasticity*>(use), s);
        case eClassKind_ColorMap: return SetColorMapState(static_cast<KColorMap*>(use), s);
        case eClassKind_Rhythm: return SetRhythmState(static_cast<KRhythm*>(use), s);
        default: return -1;
    }
    K_GUARD_END(u"KD3DInterface::SetCurrentState")
}

// Fills in coordinates, addressing and resource of the running stage, but not its colour and alpha
// operations; callers set those themselves. It does not move the stage on. A negative stateInfo
// means that no state info is attached.
int KD3DInterface::SetTextureStage(KTexture* texture, uint32_t* stage, int32_t stateInfo) {
    K_GUARD_BEGIN
    SStageState& st = Stage(*stage);
    st.m_bTransform = 0;
    // With no texture the request still goes out for this stage, while its coordinate set and
    // address modes keep their former values.
    if (!texture) return GetTextureResource(nullptr, *stage);
    st.m_dwTexCoordIndex = texture->m_bUseTex2Coord ? 1 : 0;
    if (stateInfo >= 0) SetStateInfo(*stage, stateInfo);
    st.m_dwAddressU = AddressMode(texture->m_nUAddressMode);
    st.m_dwAddressV = AddressMode(texture->m_nVAddressMode);
    return GetTextureResource(texture, *stage);
    K_GUARD_END(u"KD3DInterface::SetTextureStage")
}

// Alpha test, blending and culling exist once per record, not per stage. When several textures of
// a material call this, the last call decides.
void KD3DInterface::ApplyTextureBlendState(KTexture* texture) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs || !texture) return;
    rs->m_bAlphaTest = texture->m_bMask ? 1 : 0;
    // Without a mask the old reference stays, as the test is off. Only the low byte is kept, so
    // 300 would become 44.
    if (texture->m_bMask) rs->m_dwAlphaRef = uint32_t(texture->m_nAlphaRef) & 0xFF;
    // Sets the switch and both factors together, so no factor of an earlier material remains.
    auto blend = [&](uint32_t on, uint32_t src, uint32_t dst) {
        rs->m_bAlphaBlend = on;
        rs->m_dwSrcBlend = src;
        rs->m_dwDestBlend = dst;
    };
    switch (texture->m_nBlendingType) {
        // Type 1 is ordinary transparency, 2 adds at full strength and 3 adds weighted by alpha.
        // Types 4 and 5 drop the source and multiply what is already drawn by its alpha or colour.
        // Any other value is opaque.
        case 1: blend(1, GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha); break;
        case 2: blend(1, GfxBlend::One, GfxBlend::One); break;
        case 3: blend(1, GfxBlend::SrcAlpha, GfxBlend::One); break;
        case 4: blend(1, GfxBlend::Zero, GfxBlend::SrcAlpha); break;
        case 5: blend(1, GfxBlend::Zero, GfxBlend::SrcColor); break;
        default: blend(0, GfxBlend::One, GfxBlend::Zero); break;
    }
    // The texture's blend type has just overwritten what SetAlphaLevel chose, so its rule is
    // applied again for a level below 255. Types 4 and 5 have a source factor of Zero and stay as
    // they are.
    if (rs->m_TextureFactor.a != 255) {
        if (!rs->m_bAlphaBlend) blend(1, GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha);
        else if (rs->m_dwSrcBlend == GfxBlend::One) rs->m_dwSrcBlend = GfxBlend::SrcAlpha;
    }
    rs->m_bTwoSided = texture->m_bTwoSide ? 1 : 0;
    K_GUARD_END(u"KD3DInterface::ApplyTextureBlendState")
}

// Sets up the current frame like a plain texture on the running stage. An animation without frames
// fails; a current frame that is missing or not a plain texture returns 0 and leaves the stage
// untouched.
int KD3DInterface::SetTextureAnimState(KTextureAnim* anim, uint32_t* stage) {
    K_GUARD_BEGIN
    if (!anim || anim->m_vcepTextureAnim.Count() == 0) return -1;
    KTexture* texture = anim->GetCurrentTextrue();
    if (texture && texture->GetClassKind() == eClassKind_Texture &&
        anim->m_nCurrentFrame < anim->m_vcepTextureAnim.Count()) {
        ApplyTextureBlendState(texture);
        PlainTextureStage(Stage(*stage));
        SetTextureStage(texture, stage, -1);
    }
    return 0;
    K_GUARD_END(u"KD3DInterface::SetTextureAnimState")
}

int KD3DInterface::SetTextureMapStage(KTextureMap* map, uint32_t* stage) {
    K_GUARD_BEGIN
    KMaterial* m = map ? Fetch(map->m_pCubeMapProp) : nullptr;
    if (!m || m->GetClassKind() != eClassKind_CubeMap) return -1;
    KCubeMap* cube = static_cast<KCubeMap*>(m);
    if (cube->QueryCubeTexture() != 0) return -1;
    // The cube's blend state holds for the single-stage results below. In the gloss case with a
    // base texture, the base overrides it at the end.
    ApplyTextureBlendState(cube);
    auto environment = [&](uint32_t type) {
        PlainTextureStage(Stage(*stage));
        SetTextureStage(cube, stage, NewStateInfo(type));
        return 0;
    };
    // The environment type needs one stage: the cube alone, with a state info that marks it as an
    // environment map. A type that is neither this nor gloss returns 0 with no stage set up.
    if (map->m_nMapType == KTextureMap::ELASTICITY_ENVMAP) return environment(eStateInfo_EnvMap);
    if (map->m_nMapType != KTextureMap::ELASTICITY_GLOSS) return 0;

    // Entry 0 is the base texture and entry 1 the optional gloss texture. Without a usable base,
    // the cube is shown alone as a gloss map.
    KMaterial* baseMaterial = map->m_strTexture.Count() > 0 ? Fetch(map->m_strTexture[0]) : nullptr;
    if (!IsTexture(baseMaterial)) return environment(eStateInfo_GlossMap);
    KTexture* base = static_cast<KTexture*>(baseMaterial);
    KMaterial* glossMaterial = map->m_strTexture.Count() > 1 ? Fetch(map->m_strTexture[1]) : nullptr;
    KTexture* gloss = IsTexture(glossMaterial) ? static_cast<KTexture*>(glossMaterial) : nullptr;
    const uint32_t limit = GetMaxTextureStage();
    const uint32_t s0 = *stage;
    // Layers are dropped when the device has too few stages. From stage 0 with a gloss texture, a
    // limit of 3 gives gloss on 0, cube on 1 and base on 2; a limit of 2 leaves the base alone on
    // 0. Without gloss, a limit of 2 still fits the cube on 0 and the base on 1.
    if (!(gloss && s0 + 2 >= limit)) {
        const bool environmentStep = !(s0 + 1 >= limit);
        if (gloss) {
            PlainTextureStage(Stage(*stage));
            SetTextureStage(gloss, stage, -1);
            ++*stage;
        }
        if (environmentStep) {
            SStageState& st = Stage(*stage);
            // Multiplying by the cube lets the reflection through only where the layer below is
            // bright. Alpha is carried along unchanged.
            st.m_dwColorOp = GfxTop::Modulate;
            st.m_dwColorArg1 = GfxTa::Current;
            st.m_dwColorArg2 = GfxTa::Texture;
            st.m_dwAlphaOp = GfxTop::SelectArg1;
            st.m_dwAlphaArg1 = GfxTa::Current;
            SetTextureStage(cube, stage, NewStateInfo(eStateInfo_GlossMap));
            ++*stage;
        }
    }
    // The base goes on last, added over the reflection, and its own alpha replaces the one carried
    // so far.
    SStageState& last = Stage(*stage);
    last.m_dwColorOp = GfxTop::Add;
    last.m_dwColorArg1 = GfxTa::Current;
    last.m_dwColorArg2 = GfxTa::Texture;
    last.m_dwAlphaOp = GfxTop::SelectArg1;
    last.m_dwAlphaArg1 = GfxTa::Texture;
    // Called after the cube's so that the base texture decides how the whole surface blends.
    ApplyTextureBlendState(base);
    SetTextureStage(base, stage, -1);
    return 0;
    K_GUARD_END(u"KD3DInterface::SetTextureMapStage")
}

// Builds the material that a colour map, rhythm or elasticity wraps. The running stage is left on
// the last stage the base used, so the caller can add a stage above it or attach motion to it.
int KD3DInterface::SetMaterialBase(KMaterial* base, uint32_t* stage, bool forElasticity) {
    if (!base) return -1;
    // Colour maps and rhythms build on animations, combiners, texture maps
    // and elasticities; an elasticity builds on animations, combiners,
    // texture maps, colour maps and rhythms. Anything else must be a texture.
    switch (base->GetClassKind()) {
        case eClassKind_TextureAnim: return SetTextureAnimState(static_cast<KTextureAnim*>(base), stage);
        case eClassKind_Combiner: return SetCombinerStage(static_cast<KCombiner*>(base), stage);
        case eClassKind_TextureMap: return SetTextureMapStage(static_cast<KTextureMap*>(base), stage);
        case eClassKind_Elasticity:
            if (!forElasticity) return SetElasticityStage(static_cast<KElasticity*>(base), stage);
            break;
        case eClassKind_ColorMap:
            if (forElasticity) return SetColorMapState(static_cast<KColorMap*>(base), stage);
            break;
        case eClassKind_Rhythm:
            if (forElasticity) return SetRhythmState(static_cast<KRhythm*>(base), stage);
            break;
        default: break;
    }
    if (!IsTexture(base)) return -1;
    KTexture* texture = static_cast<KTexture*>(base);
    ApplyTextureBlendState(texture);
    PlainTextureStage(Stage(*stage));
    SetTextureStage(texture, stage, -1);
    return 0;
}

int KD3DInterface::SetColorMapState(KColorMap* map, uint32_t* stage) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!map || !rs) return -1;
    SetupDepth depth(m_nSetupDepth);
    if (depth.TooDeep()) return -1;
    // The base must come first: it may itself write the texture factor and move the stage.
    const int result = SetMaterialBase(Fetch(map->m_pTextureProp), stage, false);
    // Written after the base, so the colour of the outermost material wins. The factor's alpha is
    // left alone because it carries the opacity level.
    rs->m_TextureFactor.r = map->m_oColor.r;
    rs->m_TextureFactor.g = map->m_oColor.g;
    rs->m_TextureFactor.b = map->m_oColor.b;
    // The colour map takes a stage of its own above the base, even if the base failed; the base's
    // result is still what the caller gets.
    ++*stage;
    SStageState& st = Stage(*stage);
    st.m_dwColorArg1 = GfxTa::Current;
    st.m_dwColorArg2 = GfxTa::TFactor;
    // The dot product of the picture and the colour gives one value for red, green and blue alike.
    // The alpha settings of this stage are not touched here.
    st.m_dwColorOp = GfxTop::DotProduct3;
    // The record has a single texture factor. This flag tells a rhythm wrapped around this
    // material that the factor is in use.
    rs->m_bColorStageTaken = 1;
    return result;
    K_GUARD_END(u"KD3DInterface::SetColorMapState")
}

// Sets up the base, works out a strength f between 0 and 1 from the total time, and adds the
// rhythm's colour times f in a further stage. Since the base goes first, a failing return below
// can leave the base's stages in the record.
int KD3DInterface::SetRhythmState(KRhythm* rhythm, uint32_t* stage) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!rhythm || !rs) return -1;
    SetupDepth depth(m_nSetupDepth);
    if (depth.TooDeep()) return -1;
    const int result = SetMaterialBase(Fetch(rhythm->m_pTextureProp), stage, false);
    const double t = CFrameTimer::Instance()->m_dTotalTime;
    KColor& factor = rs->m_TextureFactor;
    float f = 0.0f;
    bool scale = false;
    auto phase = [&]() {
        // The fraction of the current cycle: time 7 with a cycle of 2 gives 3.5, hence 0.5. The
        // caller must rule out a zero cycle first.
        float p = float(t / double(rhythm->m_fCycleTime));
        return p - std::trunc(p);
    };
    switch (rhythm->m_nTypeMode) {
        case KRhythm::ERHYTHMTYPE_NONE: return result;
        case KRhythm::ERHYTHMTYPE_SMOOTH: {
            // Refused when the base already uses the texture factor. The lower bound on the cycle
            // time also keeps phase() from dividing by zero.
            if (rs->m_bColorStageTaken || rhythm->m_fCycleTime <= 0.1f) return -1;
            const float p = phase();
            // A triangle wave: phase 0.25 gives 0.5, 0.5 gives 1 and 0.75 gives 0.5 again.
            f = p <= 0.5f ? 2.0f * p : 2.0f * (1.0f - p);
            scale = true;
            break;
        }
        case KRhythm::ERHYTHMTYPE_IMPULSE: {
            if (rs->m_bColorStageTaken || rhythm->m_fCycleTime <= 0.1f) return -1;
            const float p = phase();
            if (p < 0.3f || p > 0.9f) {
                // In the dark part of the cycle the whole factor is replaced, its alpha included,
                // whereas the scaled path below writes the colour only.
                factor = KColor{255, 0, 0, 0};
            } else {
                // A quick flash followed by an even fade: phase 0.4 gives 0.5 to the fifth power,
                // about 0.03, 0.5 gives 1, 0.7 gives 0.5 and 0.9 is back at 0.
                f = p <= 0.5f ? Pow5((p - 0.3f) / 0.19999999f) : 1.0f - (p - 0.5f) / 0.39999998f;
                scale = true;
            }
            break;
        }
        case KRhythm::ERHYTHMTYPE_BLINK: {
            // A blink that is not running is no error: the base is shown as it is, without an
            // extra stage.
            if (rs->m_bColorStageTaken || !rhythm->m_bBlinkActive) return result;
            // Counts from the blink's own start instead of repeating. A zero cycle time yields 2,
            // which is past the end and so finishes the blink at once.
            const float q = rhythm->m_fCycleTime != 0.0f
                                ? float((t - double(rhythm->m_fBlinkStart)) / double(rhythm->m_fCycleTime))
                                : 2.0f;
            if (q > 1.0f) {
                // Setting up the state changes the material itself here: the blink runs once, and
                // later set-ups take the early return above until something starts it again.
                rhythm->m_bBlinkActive = 0;
                factor = KColor{255, 0, 0, 0};
            } else {
                // Rises over the first fifth and fades over the rest: 0.1 gives about 0.03, 0.2
                // gives 1 and 0.6 gives 0.5. A start time still ahead makes q negative, which
                // ScaleByte turns into 0.
                f = q <= 0.2f ? Pow5(q / 0.2f) : 1.0f - (q - 0.2f) / 0.8f;
                scale = true;
            }
            break;
        }
        default: return -1;
    }
    if (scale) {
        factor.r = ScaleByte(rhythm->m_oColor.r, f);
        factor.g = ScaleByte(rhythm->m_oColor.g, f);
        factor.b = ScaleByte(rhythm->m_oColor.b, f);
    }
    // The colour is added to the base, so a black factor changes nothing. Alpha is multiplied by
    // the factor's alpha, which brings the opacity level into the result.
    ++*stage;
    SStageState& st = Stage(*stage);
    st.m_dwColorArg1 = GfxTa::Current;
    st.m_dwColorArg2 = GfxTa::TFactor;
    st.m_dwAlphaArg1 = GfxTa::Current;
    st.m_dwAlphaArg2 = GfxTa::TFactor;
    st.m_dwColorOp = GfxTop::Add;
    st.m_dwAlphaOp = GfxTop::Modulate;
    rs->m_bColorStageTaken = 1;
    return result;
    K_GUARD_END(u"KD3DInterface::SetRhythmState")
}

// Adds motion to a base material. Unlike colour map and rhythm it takes no stage of its own: the
// state info is attached to the stage on which the base ended.
int KD3DInterface::SetElasticityStage(KElasticity* elasticity, uint32_t* stage) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!elasticity || !rs) return -1;
    SetupDepth depth(m_nSetupDepth);
    if (depth.TooDeep()) return -1;
    const int result = SetMaterialBase(Fetch(elasticity->m_pTextureProp), stage, true);
    auto record = [&](uint32_t type, bool all) {
        const int32_t index = NewStateInfo(type);
        // No entry was to be had, so the base is drawn without motion and the set-up still counts
        // as done.
        if (index < 0) return;
        SStateInfo& info = m_StateInfo[index];
        info.m_fXRate = elasticity->m_fXAxisRate;
        info.m_fYRate = elasticity->m_fYAxisRate;
        // The two shift kinds pass only the X and Y rates; rotation and oscillation also need the
        // third rate and the offsets.
        if (all) {
            info.m_fZRate = elasticity->m_fZAxisRate;
            info.m_fUOffset = elasticity->m_fUOffset;
            info.m_fVOffset = elasticity->m_fVOffset;
        }
        if (type == eStateInfo_ShiftControl) {
            info.m_vecpShift = elasticity->m_vecpShift;
            info.m_pShiftState = elasticity->m_pShiftState;
        }
        SetStateInfo(*stage, index);
    };
    switch (elasticity->m_nTypeMode) {
        case KElasticity::ELASTICITY_NONE: return result;
        case KElasticity::ELASTICITY_SHIFT: record(eStateInfo_Shift, false); break;
        case KElasticity::ELASTICITY_ROTATION: record(eStateInfo_Rotation, true); break;
        case KElasticity::ELASTICITY_OSCILLATION: record(eStateInfo_Oscillation, true); break;
        // Wireframe applies to the whole record, so it needs no state info.
        case KElasticity::ELASTICITY_WIRE: rs->m_dwFillMode = GfxFill::Wireframe; break;
        case KElasticity::ELASTICITY_SHIFTCONTROLL: record(eStateInfo_ShiftControl, false); break;
        default: return -1;
    }
    return result;
    K_GUARD_END(u"KD3DInterface::SetElasticityStage")
}

// Handles the kinds that build their own stages. A combiner inside a combiner comes back through
// here, which is one way a chain can run in circles and why SetCombinerStage counts its depth.
int KD3DInterface::CombinerInput(KMaterial* material, uint32_t* stage) {
    switch (material->GetClassKind()) {
        case eClassKind_Combiner: return SetCombinerStage(static_cast<KCombiner*>(material), stage);
        case eClassKind_TextureMap: return SetTextureMapStage(static_cast<KTextureMap*>(material), stage);
        case eClassKind_Elasticity: return SetElasticityStage(static_cast<KElasticity*>(material), stage);
        case eClassKind_ColorMap: return SetColorMapState(static_cast<KColorMap*>(material), stage);
        case eClassKind_Rhythm: return SetRhythmState(static_cast<KRhythm*>(material), stage);
        default: return -1;
    }
}

int KD3DInterface::SetCombinerStage(KCombiner* combiner, uint32_t* stage) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!combiner || !rs) return -1;
    SetupDepth depth(m_nSetupDepth);
    if (depth.TooDeep()) return -1;
    KMaterial* a = Fetch(combiner->m_pInputProp1);
    KMaterial* b = Fetch(combiner->m_pInputProp2);
    // Both inputs are required and are checked before any stage is touched.
    if (!a || !b) return -1;
    // An input that may need several stages has to go first, since the join below shares the stage
    // of the second input. A texture combined with a nested combiner is therefore swapped; if both
    // or neither are of that sort, the order stays.
    const bool swap = !IsMultiStage(a->GetClassKind()) && IsMultiStage(b->GetClassKind());
    KMaterial* first = swap ? b : a;
    KMaterial* second = swap ? a : b;

    // One input at the running stage: its own set-up for the materials that
    // build stages of their own, else a texture (or animation) with the
    // combiner's pre-stage operation.
    auto input = [&](KMaterial* m, bool applyBlend, int line) {
        const int kind = m->GetClassKind();
        if (IsMultiStage(kind) || kind == eClassKind_ColorMap) {
            CombinerInput(m, stage);
            return;
        }
        SStageState& st = Stage(*stage);
        st.m_dwColorArg1 = GfxTa::Texture;
        st.m_dwAlphaOp = GfxTop::SelectArg1;
        st.m_dwAlphaArg1 = GfxTa::Texture;
        // Operations 1 to 4 mix the texture with the texture factor, 5 with the vertex colour at
        // double strength. An unknown value keeps the stage's former colour operation.
        switch (combiner->m_nPreStageOperation) {
            case 0: st.m_dwColorOp = GfxTop::SelectArg1; break;
            case 1: st.m_dwColorOp = GfxTop::Add; st.m_dwColorArg2 = GfxTa::TFactor; break;
            case 2: st.m_dwColorOp = GfxTop::Modulate; st.m_dwColorArg2 = GfxTa::TFactor; break;
            case 3: st.m_dwColorOp = GfxTop::DotProduct3; st.m_dwColorArg2 = GfxTa::TFactor; break;
            case 4: st.m_dwColorOp = GfxTop::AddSigned; st.m_dwColorArg2 = GfxTa::TFactor; break;
            case 5: st.m_dwColorOp = GfxTop::Modulate2x; st.m_dwColorArg2 = GfxTa::Diffuse; break;
            default: break;
        }
        if (*stage == 0 && rs->m_Stages[0].m_dwColorArg2 == GfxTa::TFactor && !rs->m_bAlphaBlend)
            rs->m_dwStageZeroOwner = 1;
        if (kind == eClassKind_TextureAnim) {
            SetTextureAnimState(static_cast<KTextureAnim*>(m), stage);
            return;
        }
        // Checked ahead of the cast below, which would otherwise treat an unrelated material as a
        // texture.
        if (!IsTexture(m)) K_FATAL_ASSERT(kTextureSource, line, u"Unsupport Combiner Arg!");
        KTexture* texture = static_cast<KTexture*>(m);
        // A cube map gets a state info of its own, as in SetTextureMapStage; other textures use
        // the mesh coordinates.
        if (kind == eClassKind_CubeMap) SetTextureStage(texture, stage, NewStateInfo(eStateInfo_EnvMap));
        else SetTextureStage(texture, stage, -1);
        // Only one plain texture input may decide the blending. The flags passed below make that
        // input 1 of the combiner, whether or not the two were swapped.
        if (applyBlend) ApplyTextureBlendState(texture);
    };

    const uint32_t s0 = *stage;
    input(first, !swap, 889);
    const bool firstSeveral = *stage - s0 > 0;
    // The first input leaves the running stage on its last one, so the second needs the next. Two
    // textures from stage 0 take stages 0 and 1, and the combiner ends on 1.
    ++*stage;
    const uint32_t s1 = *stage;
    input(second, swap, 945);
    const bool secondSeveral = *stage - s1 > 0;

    // The join goes onto the second input's last stage and replaces the operation set there.
    // Current is the result of the first input and Texture is this stage's own; after a swap,
    // Current therefore stands for input 2.
    SStageState& st = Stage(*stage);
    st.m_dwColorArg1 = GfxTa::Current;
    st.m_dwColorArg2 = GfxTa::Texture;
    st.m_dwAlphaArg1 = GfxTa::Current;
    st.m_dwAlphaArg2 = GfxTa::Texture;
    const bool x4 = combiner->m_bMod4X_AddSig2X != 0, x2 = combiner->m_bMod2X_AddSig != 0;
    switch (combiner->m_nStageOperation) {
        case KCombiner::STAGE_OP_MODULATE:
            // The stronger flag wins when both are set. The same two flags select the signed
            // variants for the add operation.
            st.m_dwColorOp = x4 ? GfxTop::Modulate4x : x2 ? GfxTop::Modulate2x : GfxTop::Modulate;
            st.m_dwAlphaOp = GfxTop::Modulate;
            break;
        case KCombiner::STAGE_OP_ADD:
            st.m_dwColorOp = x4 ? GfxTop::AddSigned2x : x2 ? GfxTop::AddSigned : GfxTop::Add;
            st.m_dwAlphaOp = GfxTop::Modulate;
            break;
        case KCombiner::STAGE_OP_SUBTRACT:
            // Takes the texture away from the running result, so here the order of the inputs
            // matters.
            st.m_dwColorOp = GfxTop::Subtract;
            st.m_dwAlphaOp = GfxTop::Modulate;
            break;
        case KCombiner::STAGE_OP_BLENDTEXTUREALPHA:
            // This blend weights the first argument by the texture's alpha and the second by the
            // rest. The arguments are exchanged so that the texture covers the running result
            // where it is opaque.
            st.m_dwColorArg1 = GfxTa::Texture;
            st.m_dwColorArg2 = GfxTa::Current;
            st.m_dwColorOp = GfxTop::BlendTextureAlpha;
            st.m_dwAlphaOp = GfxTop::Modulate;
            break;
        case KCombiner::STAGE_OP_DOTPRODUCT:
            st.m_dwColorOp = GfxTop::DotProduct3;
            st.m_dwAlphaOp = GfxTop::Modulate;
            break;
        case KCombiner::STAGE_OP_MASK:
            // Keeps the colour of the first input; the second contributes only its alpha, as a
            // mask.
            st.m_dwColorOp = GfxTop::SelectArg1;
            st.m_dwAlphaOp = GfxTop::Modulate;
            break;
        case KCombiner::STAGE_OP_COMPLEMENT:
            st.m_dwColorArg1 = GfxTa::Texture;
            st.m_dwColorArg2 = GfxTa::Current;
            st.m_dwAlphaArg1 = GfxTa::Texture;
            st.m_dwAlphaArg2 = GfxTa::Current;
            st.m_dwColorOp = GfxTop::BlendTextureAlpha;
            st.m_dwAlphaOp = GfxTop::Add;
            break;
        case KCombiner::STAGE_OP_BLENDCURRENTALPHA:
            // The weight is the alpha of the running result, which is argument 1 already, so no
            // exchange is needed.
            st.m_dwColorOp = GfxTop::BlendCurrentAlpha;
            st.m_dwAlphaOp = GfxTop::Add;
            break;
        default: break;  // 3: the stage keeps its arguments only
    }
    // Tested by the stages really used, not by kind: two inputs of a multi-stage kind pass if at
    // least one of them stayed on a single stage.
    if (secondSeveral && firstSeveral)
        K_FATAL_ASSERT(kTextureSource, 1022, u"Not support combine 2 Multi-Stage material!");
    // Failures of the inputs are not reported; 0 says only that both existed and the join was
    // written.
    return 0;
    K_GUARD_END(u"KD3DInterface::SetCombinerStage")
}

int KD3DInterface::SetParticleState(KEmitterBase* emitter) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs) return -1;
    m_dwStateInfoCount = 0;
    rs->m_dwHighestStage = 0;
    // Set before the material is looked up, so the diffuse stage is on even when the call returns
    // -1.
    SetDiffuseStage(1, GfxTop::Modulate);
    KMaterial* material = emitter ? Fetch(emitter->m_pMaterialProp) : nullptr;
    if (!material) return -1;
    KEmitter* def = emitter->m_pEmitter;
    uint32_t* s = &rs->m_dwHighestStage;
    switch (material->GetClassKind()) {
        case eClassKind_TextureAnim:
        case eClassKind_Texture: {
            KTexture* texture = material->GetClassKind() == eClassKind_Texture
                                    ? static_cast<KTexture*>(material)
                                    : static_cast<KTextureAnim*>(material)->GetCurrentTextrue();
            // Particle textures blend whatever their own blend type says, and the alpha test comes
            // from the emitter's definition. The factors are chosen at the end of the method.
            rs->m_bAlphaBlend = 1;
            rs->m_bTwoSided = texture && texture->m_bTwoSide ? 1 : 0;
            rs->m_bAlphaTest = def && def->m_bAlphaTest ? 1 : 0;
            if (def) rs->m_dwAlphaRef = uint32_t(def->m_nAlphaRef) & 0xFF;
            SStageState& st = Stage(0);
            // Texture times vertex colour, for alpha as well, lets each particle carry its own
            // tint and fade.
            st.m_dwColorOp = GfxTop::Modulate;
            st.m_dwColorArg1 = GfxTa::Texture;
            st.m_dwColorArg2 = GfxTa::Diffuse;
            st.m_dwAlphaOp = GfxTop::Modulate;
            st.m_dwAlphaArg1 = GfxTa::Texture;
            st.m_dwAlphaArg2 = GfxTa::Diffuse;
            SetTextureStage(texture, s, -1);
            break;
        }
        case eClassKind_CubeMap: {
            KCubeMap* cube = static_cast<KCubeMap*>(material);
            if (cube->QueryCubeTexture() != 0) return -1;
            ApplyTextureBlendState(cube);
            PlainTextureStage(Stage(*s));
            SetTextureStage(cube, s, -1);
            break;
        }
        case eClassKind_Combiner: SetCombinerStage(static_cast<KCombiner*>(material), s); break;
        case eClassKind_TextureMap: SetTextureMapStage(static_cast<KTextureMap*>(material), s); break;
        case eClassKind_Elasticity: SetElasticityStage(static_cast<KElasticity*>(material), s); break;
        default: return -1;
    }
    // Runs last so that the emitter's factors replace those the material set. Only the factors
    // change, not the blend switch. Without a definition the earlier ones stay.
    if (def && def->m_bUseD3DBlendMode) {
        rs->m_dwSrcBlend = uint32_t(def->m_nSourceBlendMode);
        rs->m_dwDestBlend = uint32_t(def->m_nDestBlendMode);
    } else if (def) {
        // Source and destination factor for each draw style: style 1 is ordinary transparency,
        // style 3 adds. The index comes from data, so it is checked below, and a style outside 0
        // to 6 keeps the factors already in the record.
        static const uint32_t kStyles[7][2] = {
            {GfxBlend::One, GfxBlend::Zero},         {GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha},
            {GfxBlend::DestColor, GfxBlend::SrcColor}, {GfxBlend::One, GfxBlend::One},
            {GfxBlend::One, GfxBlend::InvSrcAlpha},  {GfxBlend::Zero, GfxBlend::InvSrcColor},
            {GfxBlend::One, GfxBlend::InvSrcColor},
        };
        if (def->m_nDrawStyle >= 0 && def->m_nDrawStyle < 7) {
            rs->m_dwSrcBlend = kStyles[def->m_nDrawStyle][0];
            rs->m_dwDestBlend = kStyles[def->m_nDrawStyle][1];
        }
    }
    return 0;
    K_GUARD_END(u"KD3DInterface::SetParticleState")
}

int KD3DInterface::SetLensFlareState(KTexture** texture, uint32_t additive) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs) return -1;
    // Both variants weight the source by its alpha; additive flares brighten what lies behind
    // them, the others cover it.
    rs->m_dwDestBlend = additive ? GfxBlend::One : GfxBlend::InvSrcAlpha;
    rs->m_bLighting = 0;
    rs->m_bAlphaTest = 0;
    rs->m_bTwoSided = 0;
    rs->m_bAlphaBlend = 1;
    rs->m_dwSrcBlend = GfxBlend::SrcAlpha;
    SStageState& st = Stage(0);
    st.m_dwColorOp = GfxTop::Modulate;
    st.m_dwColorArg1 = GfxTa::Texture;
    st.m_dwColorArg2 = GfxTa::Diffuse;
    st.m_dwAlphaOp = GfxTop::Modulate;
    st.m_dwAlphaArg1 = GfxTa::Texture;
    st.m_dwAlphaArg2 = GfxTa::Diffuse;
    // The resource is requested directly instead of through SetTextureStage, so the fields that
    // method would fill are set by hand.
    st.m_bTransform = 0;
    st.m_dwTexCoordIndex = 0;
    st.m_dwAddressU = GfxAddress::Wrap;
    st.m_dwAddressV = GfxAddress::Wrap;
    const int result = GetTextureResource(texture ? *texture : nullptr, 0);
    rs->m_dwHighestStage = 0;
    return result;
    K_GUARD_END(u"KD3DInterface::SetLensFlareState")
}

// Adjusts a record that a material set-up has already filled, so it must run after that set-up. A
// nonzero skip counts as success and changes nothing.
int KD3DInterface::SetTransitionState(uint32_t skip, KMaterial* material, int32_t blendType, uint8_t alpha) {
    K_GUARD_BEGIN
    (void)material;
    CRenderState* rs = m_pCurrentRenderState;
    if (skip || !rs) return 0;
    switch (blendType) {
        case 0: rs->m_dwSrcBlend = GfxBlend::SrcAlpha; rs->m_dwDestBlend = GfxBlend::InvSrcAlpha; break;
        case 1: rs->m_dwSrcBlend = GfxBlend::One; rs->m_dwDestBlend = GfxBlend::One; break;
        case 2: rs->m_dwSrcBlend = GfxBlend::SrcAlpha; rs->m_dwDestBlend = GfxBlend::One; break;
        // An unknown type keeps the material's factors, but blending is still switched on below.
        default: break;
    }
    rs->m_bAlphaBlend = 1;
    // The alpha-test reference shrinks with the fade, or pixels would fail the test as their alpha
    // drops. A reference of 200 at alpha 128 becomes 100. It is scaled in place, so a second call
    // without a new set-up would scale it again.
    rs->m_dwAlphaRef = uint32_t(double(alpha) / 255.0 * double(rs->m_dwAlphaRef)) & 0xFF;
    SStageState& st = Stage(0);
    // Brings the vertex alpha into stage 0 for the fade; the colour operation of the material is
    // kept.
    st.m_dwAlphaOp = GfxTop::Modulate;
    st.m_dwAlphaArg1 = GfxTa::Texture;
    st.m_dwAlphaArg2 = GfxTa::Diffuse;
    return 0;
    K_GUARD_END(u"KD3DInterface::SetTransitionState")
}
