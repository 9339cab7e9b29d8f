#pragma once
// Materials: the resources (kind 0) that tell the renderer how a surface is
// textured, and the material reference that names one.
//
// Every material class derives from KMaterial. Textures hold texels
// (KTexture.h); texture animations show a list of textures over time
// (KTextureAnim.h); the modifiers here hold no texels but combine or animate
// other materials: KCombiner, KTextureMap, KElasticity, KColorMap, KRhythm.
//
// A modifier never holds another material directly: it owns
// KMaterialProperity objects, each naming a material PACKAGE.OBJECT and
// loading it on demand. Materials therefore chain by name (a rhythm over an
// elasticity over a texture, ...). Package data may name a material from
// inside its own chain; every walk of a chain here stops at
// kMaxMaterialChainDepth links, so such a loop costs a log line, not the stack.
//
// Materials are created by the package reader or by code, always through the
// runtime-class factory so that Init creates the owned properties.
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "resources/KResource.h"
#include "resources/KResourceProperity.h"
#include "core/KVector.h"

// GetClassKind of the material family (the package reader and the renderer
// dispatch on it).
enum EMaterialClassKind : int {
    eClassKind_TextureAnim = 4,
    eClassKind_CubeMap = 9,
    eClassKind_Combiner = 10,
    eClassKind_TextureMap = 11,
    eClassKind_Elasticity = 12,
    eClassKind_Texture = 13,
    eClassKind_Object = 24,  // KObject's own value
    eClassKind_Material = 25,
    eClassKind_ColorMap = 26,
    eClassKind_RenderTexture = 32,
    eClassKind_Rhythm = 33,
};

// Links a material chain may have before a walk along it gives up.
constexpr int kMaxMaterialChainDepth = 16;

class KRecordReader;
class KMaterial;
class KTexture;

// The reference that names a material (resource kind 0). Its editable name
// is "m_strMaterialProp" in the property lists.
class KMaterialProperity : public KResourceProperity<KMaterial, eResKind_Material> {
    DECLARE_KRUNTIME_CLASS(KMaterialProperity)
public:
    void class_PropertiesSetup() override;
    // A stale texture (IsStaleTexture) that only this property holds is
    // unloaded and read again from its package by GetResource and
    // DirectGetResource.
    bool IsStaleResource(KResource* resource) override { return IsStaleTexture(resource); }

    // Loads the material at once together with every material it names,
    // depth first (down to kMaxMaterialChainDepth links), and returns it, or null.
    KMaterial* DirectGetResource() { return DirectGetResource(0); }
    // The same as a link of a chain already chainDepth links deep.
    KMaterial* DirectGetResource(int chainDepth);

    // A texture the renderer can no longer build: class kind 13, no device
    // texture and no texels.
    static bool IsStaleTexture(KResource* resource);
};

// The base of every material.
class KMaterial : public KResource {
    DECLARE_KRUNTIME_CLASS(KMaterial)
public:
    KMaterial() = default;
    ~KMaterial() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return eClassKind_Material; }
    uint32_t ComputeResourceSize() override { return 5; }
    uint32_t GetResourceKind() override { return eResKind_Material; }
    // The record reader of this kind (its row in resources/KResourceKind.h):
    // the object a package block holds, or null when the record is refused.
    static KResource* ReadRecord(KRecordReader& reader, KObject*& created);
    // 1 when the material must be drawn in the alpha (blended) pass. A
    // material that is not loaded yet counts as opaque.
    virtual int IsAlphaTexture() { return 0; }

    // Loads, synchronously, the materials this one names (one link; the
    // loads themselves go deeper). depth counts the links walked so far.
    virtual void DirectLoadSubMaterials(int depth) { (void)depth; }

    int32_t m_bAcceptLight = 1;          // 0: lighting off for surfaces drawn with it
    uint8_t m_bAcceptSkyColorBlend = 0;  // the sky colour tints the surface
};

// The base of textures: format and size of the texels.
class KBitmapMaterial : public KMaterial {
    DECLARE_KRUNTIME_CLASS(KBitmapMaterial)
public:
    void class_PropertiesSetup() override;
    uint32_t ComputeResourceSize() override { return 13; }

    uint8_t m_byPixelFormat = 6;  // 3 DXT1, 7 DXT3, 8 DXT5, else 32-bit B,G,R,A texels
    int32_t m_nWidth = 0;         // texels
    int32_t m_nHeight = 0;
    int32_t m_nDataSize = 0;      // texel bytes (all mip levels)
};

// One segment of the shift-control motion of KElasticity.
class KAxisShiftRate : public KObject {
    DECLARE_KRUNTIME_CLASS(KAxisShiftRate)
public:
    void class_PropertiesSetup() override;

    float m_fXAxisRate = 0.0f;
    float m_fYAxisRate = 0.0f;
    double m_fDuration = 0.0;  // seconds the segment lasts
};

// Two materials in one texture stage.
class KCombiner : public KMaterial {
    DECLARE_KRUNTIME_CLASS(KCombiner)
public:
    enum EStageOperation : int32_t {
        STAGE_OP_MODULATE = 0,
        STAGE_OP_ADD = 1,
        STAGE_OP_SUBTRACT = 2,
        STAGE_OP_BLENDTEXTUREALPHA = 4,
        STAGE_OP_DOTPRODUCT = 5,
        STAGE_OP_MASK = 6,
        STAGE_OP_COMPLEMENT = 7,
        STAGE_OP_BLENDCURRENTALPHA = 8,
    };
    enum EPreStageType : int32_t {
        EPRESTAGETYPE_NONE = 0,
        EPRESTAGETYPE_ADD = 1,
        EPRESTAGETYPE_MODULATE = 2,
        EPRESTAGETYPE_DOT3 = 3,
        EPRESTAGETYPE_COMPLEMENT = 4,
    };

    void class_PropertiesSetup() override;
    int GetClassKind() override { return eClassKind_Combiner; }
    uint32_t ComputeResourceSize() override { return 16; }
    // Input 1, then input 2.
    void Init() override;
    void Destroy() override;
    // 1 when a loaded input answers 1.
    int IsAlphaTexture() override;
    void DirectLoadSubMaterials(int depth) override;

    KMaterialProperity* m_pInputProp1 = nullptr;
    KMaterialProperity* m_pInputProp2 = nullptr;
    int32_t m_nStageOperation = STAGE_OP_MODULATE;
    int32_t m_nPreStageOperation = EPRESTAGETYPE_NONE;
    int32_t m_bMod2X_AddSig = 0;
    int32_t m_bMod4X_AddSig2X = 0;
};

// An environment or gloss map over a base texture.
class KTextureMap : public KMaterial {
    DECLARE_KRUNTIME_CLASS(KTextureMap)
public:
    enum EMapType : int32_t { ELASTICITY_ENVMAP = 5, ELASTICITY_GLOSS = 6 };

    void class_PropertiesSetup() override;
    int GetClassKind() override { return eClassKind_TextureMap; }
    uint32_t ComputeResourceSize() override { return 4; }
    // The cube-map property, then the base texture and the gloss map.
    void Init() override;
    void Destroy() override;
    // Environment: the cube map's answer; gloss: the base texture's; else 0.
    int IsAlphaTexture() override;
    void DirectLoadSubMaterials(int depth) override;

    KMaterialProperity* m_pCubeMapProp = nullptr;
    KVector<KMaterialProperity*> m_strTexture;  // 0 base texture, 1 gloss map
    int32_t m_nMapType = ELASTICITY_ENVMAP;
};

// The playback state of the shift-control mode (plain record).
struct SShiftControlState {
    int32_t m_nCurrentSegment = -1;  // -1: no segment started yet
    double m_dSegmentStart = 0.0;    // scene clock (GetSceneSeconds) at the segment's start
    float m_fUOffset = 0.0f;         // accumulated
    float m_fVOffset = 0.0f;
    double m_dLastUpdate = 0.0;
};

// Moves, rotates or wobbles the texture coordinates of its input.
class KElasticity : public KMaterial {
    DECLARE_KRUNTIME_CLASS(KElasticity)
public:
    enum ETypeMode : int32_t {
        ELASTICITY_NONE = 0,
        ELASTICITY_SHIFT = 1,
        ELASTICITY_ROTATION = 2,
        ELASTICITY_WIRE = 3,
        ELASTICITY_OSCILLATION = 4,
        ELASTICITY_SHIFTCONTROLL = 7,
    };

    void class_PropertiesSetup() override;
    int GetClassKind() override { return eClassKind_Elasticity; }
    uint32_t ComputeResourceSize() override { return 24; }
    // The input property, then the shift state.
    void Init() override;
    // The input, the state, then the shift segments.
    void Destroy() override;
    int IsAlphaTexture() override;
    void DirectLoadSubMaterials(int depth) override;

    KMaterialProperity* m_pTextureProp = nullptr;
    int32_t m_nTypeMode = ELASTICITY_NONE;
    float m_fXAxisRate = 0.0f;
    float m_fYAxisRate = 0.0f;
    float m_fZAxisRate = 0.0f;
    float m_fUOffset = 0.0f;
    float m_fVOffset = 0.0f;
    KVector<KAxisShiftRate*> m_vecpShift;    // owned
    SShiftControlState* m_pShiftState = nullptr;  // owned
};

// Its input dotted with a constant colour.
class KColorMap : public KMaterial {
    DECLARE_KRUNTIME_CLASS(KColorMap)
public:
    void class_PropertiesSetup() override;
    int GetClassKind() override { return eClassKind_ColorMap; }
    uint32_t ComputeResourceSize() override { return 5; }
    void Init() override;
    void Destroy() override;
    void DirectLoadSubMaterials(int depth) override;

    KMaterialProperity* m_pTextureProp = nullptr;
    KColor m_oColor{255, 0, 0, 0};  // only red, green and blue reach the renderer
};

// Its input pulsing in a colour.
class KRhythm : public KMaterial {
    DECLARE_KRUNTIME_CLASS(KRhythm)
public:
    enum ETypeMode : int32_t {
        ERHYTHMTYPE_NONE = 0,
        ERHYTHMTYPE_SMOOTH = 1,
        ERHYTHMTYPE_IMPULSE = 2,
        ERHYTHMTYPE_BLINK = 3,
    };

    void class_PropertiesSetup() override;
    int GetClassKind() override { return eClassKind_Rhythm; }
    uint32_t ComputeResourceSize() override { return 5; }
    void Init() override;
    void Destroy() override;
    int IsAlphaTexture() override;
    void DirectLoadSubMaterials(int depth) override;

    KMaterialProperity* m_pTextureProp = nullptr;
    int32_t m_nTypeMode = ERHYTHMTYPE_NONE;
    float m_fCycleTime = 0.0f;       // period in seconds
    KColor m_oColor{255, 0, 0, 0};
    int32_t m_bBlinkActive = 0;      // one blink runs (the renderer clears it)
    float m_fBlinkStart = 0.0f;      // CFrameTimer total seconds at the blink's start
};

// Walking a material chain: the answer of a material one link further down,
// with the depth limit applied (used by IsAlphaTexture of every material that
// names another). 0 when the link is missing, not loaded or too deep.
int MaterialChainIsAlpha(KMaterialProperity* link);

// A property created through the runtime-class factory (Init runs).
KMaterialProperity* CreateMaterialProperity();
// Destroys an owned property unless it is destroyed already; clears the pointer.
void DestroyMaterialProperity(KMaterialProperity*& property);
