#pragma once
// The render-state record: every fixed-function state the next draw uses.
//
// Material set-ups never talk to the device. They fill the current record
// (texture stages, blend, alpha test, lights, colour factors); the two
// pushing draws (DrawPrimitiveVB, DrawPrimitiveIB) apply it to the device
// right before drawing and then copy the default record over it from the
// reset start onwards. The light tint fields lie before the reset start and
// survive draws.
//
// Values are the device's own numbers (GfxTypes.h: GfxTop, GfxTa, GfxBlend,
// GfxFill, GfxAddress...), which are also the numbers the data carries.
#include <cstddef>
#include <cstdint>

#include "GfxResources.h"
#include "GfxTypes.h"
#include "core/KColor.h"
#include "core/KVector.h"

class KAxisShiftRate;
struct SShiftControlState;

constexpr uint32_t kRenderStageCount = 8;
constexpr uint32_t kRenderLightCount = 8;
constexpr uint32_t kStateInfoCount = 8;

// One texture stage of the record.
struct SStageState {
    Platform::GfxBaseTexture* m_pTexture = nullptr;      // not owned (the texture cache owns it)
    Platform::GfxBaseTexture* m_pCubeTexture = nullptr;  // used instead while m_bUseCube is set
    uint32_t m_dwReserved[4] = {0, 0, 0, 0};
    uint32_t m_bUseCube = 0;
    uint32_t m_dwAddressU = Platform::GfxAddress::Clamp;
    uint32_t m_dwAddressV = Platform::GfxAddress::Clamp;
    uint32_t m_dwAddressW = Platform::GfxAddress::Clamp;  // never applied
    uint32_t m_dwColorOp = Platform::GfxTop::SelectArg1;
    uint32_t m_dwAlphaOp = Platform::GfxTop::SelectArg1;
    // Arguments 0 and the result argument are never applied.
    uint32_t m_dwColorArg0 = Platform::GfxTa::Current;
    uint32_t m_dwColorArg1 = Platform::GfxTa::Current;
    uint32_t m_dwColorArg2 = Platform::GfxTa::Current;
    uint32_t m_dwAlphaArg0 = Platform::GfxTa::Current;
    uint32_t m_dwAlphaArg1 = Platform::GfxTa::Current;
    uint32_t m_dwAlphaArg2 = Platform::GfxTa::Current;
    uint32_t m_dwResultArg = Platform::GfxTa::Current;
    uint32_t m_bTransform = 0;
    uint32_t m_dwTexCoordIndex = 0;    // coordinate set plus the generation flags
    uint32_t m_dwTransformFlags = 0;   // GfxTtf
    Platform::GfxMatrix m_matTexture;  // row vectors; 2-D coordinates take their translation from row 2
};

class CRenderState {
public:
    CRenderState() = default;

    // Reset start at the lighting field; the eight lights' colours zeroed.
    void Init();
    void Destroy() {}
    // Copies the default record over this one from the reset start to the end.
    void ResetFrom(const CRenderState& defaults);

    uint32_t m_bLightAmbientAdd = 0;  // light tint switch
    KColor m_LightAmbientColor{255, 0, 0, 0};
    uint32_t m_dwHeader[3] = {0, 0, 0};
    uint32_t m_dwResetStart = 0;  // byte offset of m_bLighting once Init ran

    uint32_t m_bLighting = 0;
    uint32_t m_bTextureFactorStage = 0;  // append a stage combining with the texture factor
    uint32_t m_bColorStageTaken = 0;     // a colour map or rhythm appended its own factor stage
    uint32_t m_dwTextureFactorOp = Platform::GfxTop::Modulate;
    KColor m_TextureFactor{255, 0, 0, 0};  // alpha level (object opacity), red, green, blue
    uint32_t m_bDiffuseStage = 0;          // append a stage combining with the vertex colour
    uint32_t m_dwDiffuseOp = Platform::GfxTop::Modulate;
    uint32_t m_dwStageZeroOwner = 2;  // 2 none, 1 texture-factor stage, 0 diffuse stage
    Platform::GfxLight m_Lights[kRenderLightCount];
    uint32_t m_dwLightCount = 0;
    uint32_t m_dwFillMode = Platform::GfxFill::Solid;
    uint32_t m_bAlphaBlend = 0;
    uint32_t m_dwSrcBlend = Platform::GfxBlend::SrcAlpha;
    uint32_t m_dwDestBlend = Platform::GfxBlend::InvSrcAlpha;
    uint32_t m_bAlphaTest = 0;
    uint32_t m_dwAlphaRef = 127;
    uint32_t m_dwHighestStage = 0;  // stage 0 is always applied
    uint32_t m_bTwoSided = 0;
    SStageState m_Stages[kRenderStageCount];

    static constexpr size_t kResetOffset() { return offsetof(CRenderState, m_bLighting); }
};

// Kinds of the per-stage animation records.
enum EStateInfoType : uint32_t {
    eStateInfo_Shift = 1,
    eStateInfo_Rotation = 2,
    eStateInfo_Oscillation = 4,
    eStateInfo_EnvMap = 5,
    eStateInfo_GlossMap = 6,
    eStateInfo_ShiftControl = 7,
};

// One animated stage of the current draw.
struct SStateInfo {
    uint32_t m_dwType = 0;
    float m_fXRate = 0.0f, m_fYRate = 0.0f, m_fZRate = 0.0f;
    float m_fUOffset = 0.0f, m_fVOffset = 0.0f;
    KVector<KAxisShiftRate*> m_vecpShift;           // copied from the elasticity (not owned)
    SShiftControlState* m_pShiftState = nullptr;    // the elasticity's running state
};
