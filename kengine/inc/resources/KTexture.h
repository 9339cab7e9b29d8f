#pragma once
// Textures: the materials that own texels.
//
// KTexture holds one bitmap read from a texture package with the states it
// is drawn with. The renderer turns its texels into a device texture the
// first time it is needed and keeps a numeric handle (-1 until then); it may
// free m_pMipmap afterwards. KRenderTexture is a texture the program draws
// into; KCubeMap builds a cube texture from six face textures named by
// resource name.
//
// Texel layout: format codes 3, 7 and 8 are DXT1, DXT3 and DXT5 (4 x 4
// blocks of 8, 16 and 16 bytes); every other code is 32-bit texels in the
// byte order blue, green, red, alpha, rows from the top. m_pMipmap holds the
// data size in bytes: level 0 first, then any further levels. A texture read
// from a package always holds at least its level 0 (the reader refuses less),
// and the renderer uploads exactly GetLevel0Size() bytes as level 0.
//
// Main thread only.
#include <cstdint>

#include "core/KColor.h"
#include "resources/KMaterial.h"

// Pixel format codes.
enum ETexturePixelFormat : uint8_t {
    eTexFormat_DXT1 = 3,
    eTexFormat_RenderTarget = 5,
    eTexFormat_Default = 6,
    eTexFormat_DXT3 = 7,
    eTexFormat_DXT5 = 8,
};

class KTexture : public KBitmapMaterial {
    DECLARE_KRUNTIME_CLASS(KTexture)
public:
    enum EBlendingType : int32_t {
        STATE_OP_NORMAL = 0,
        STATE_OP_ALPHABLENDING = 1,
        STATE_OP_ADD = 2,
        STATE_OP_BLENDINGADD = 3,
        STATE_OP_ALPHAMODULATE = 4,
    };
    enum EAddressMode : int32_t { ADDR_WRAP = 0, ADDR_CLAMP = 1, ADDR_BORDERCOLOR = 2 };

    KTexture() = default;
    // Frees texels still held (a texture thrown away without Destroy).
    ~KTexture() noexcept(false) override;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return eClassKind_Texture; }
    uint32_t ComputeResourceSize() override { return uint32_t(m_nDataSize) + 32; }
    // Blending types 1, 2 and 3 (alpha blending, add, blending add).
    int IsAlphaTexture() override;
    // Frees the texels, asks the renderer to release the device texture,
    // then KBitmapMaterial's Destroy.
    void Destroy() override;

    // The texel at texture coordinates (u, v) as alpha, red, green, blue.
    // Each coordinate folds into [0, 1) as wrap addressing does: a whole
    // number (0 included) is texel 0, a positive one keeps its fraction, a
    // negative one the fraction of its negation. 1, or 0 when there is no
    // texel (compressed format, no texels, outside the data).
    int GetPixelColorByUV(float u, float v, KColor& color);
    // The texel (x, y): 1, or 0 when x or y is outside the texture, the
    // format is compressed, there are no texels or the texel lies outside
    // the data held.
    int GetPixelColor(int32_t x, int32_t y, KColor& color);

    // Bytes of level 0 of a format and size (4 per texel; DXT1 8 and DXT3
    // and DXT5 16 per 4 x 4 block); -1 for a size that is not positive.
    // Computed without overflow for any int32 size; a figure past INT64_MAX
    // answers INT64_MAX (no texture holds more than INT32_MAX bytes).
    static int64_t ComputeLevel0Size(uint8_t format, int32_t width, int32_t height);
    int64_t GetLevel0Size() const { return ComputeLevel0Size(m_byPixelFormat, m_nWidth, m_nHeight); }
    static bool IsCompressedFormat(uint8_t format) {
        return format == eTexFormat_DXT1 || format == eTexFormat_DXT3 || format == eTexFormat_DXT5;
    }
    // Frees the texels (the renderer does it after upload when allowed).
    void ReleaseMipmap();

    int32_t m_bMask = 0;               // alpha test on
    int32_t m_nAlphaRef = 127;         // alpha-test reference (low byte used)
    int32_t m_nBlendingType = STATE_OP_NORMAL;
    int32_t m_bTwoSide = 0;            // no back-face culling
    int32_t m_nUAddressMode = ADDR_WRAP;
    int32_t m_nVAddressMode = ADDR_WRAP;
    int32_t m_bUseTex2Coord = 0;       // sample with the second texture coordinates
    int32_t m_nMipLevels = 1;          // levels of the device texture
    uint8_t* m_pMipmap = nullptr;      // owned (delete[]); m_nDataSize bytes
    int32_t m_nTextureHandle = -1;     // the renderer's device texture; -1 none yet
    int32_t m_bReleaseAfterUpload = 1; // the renderer may free m_pMipmap once uploaded
};

// A texture the program draws into.
class KRenderTexture : public KTexture {
    DECLARE_KRUNTIME_CLASS(KRenderTexture)
public:
    void class_PropertiesSetup() override;
    int GetClassKind() override { return eClassKind_RenderTexture; }
    void Destroy() override;

    // Size and format 5, texel data size width x height x 4; the renderer is
    // asked for the device texture; resource size = data size + 32.
    void Initial(int32_t width, int32_t height);
    // Directs drawing of target index into this texture / back. Paired.
    int SetRenderTarget(uint32_t flag, uint32_t index);
    int RestoreRenderTarget(uint32_t flag, uint32_t index);
};

// A cube texture from six face textures (positive X, negative X, positive
// Y, negative Y, positive Z, negative Z). Its record carries no texels.
class KCubeMap : public KTexture {
    DECLARE_KRUNTIME_CLASS(KCubeMap)
public:
    static constexpr int kFaceCount = 6;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return eClassKind_CubeMap; }
    uint32_t ComputeResourceSize() override { return 4; }
    // The six face properties, in face order.
    void Init() override;
    // KTexture's Destroy, then the face properties.
    void Destroy() override;
    // Face 0's answer when it is loaded; 0 without faces.
    int IsAlphaTexture() override;
    void DirectLoadSubMaterials(int depth) override;

    // 0 once ready; -1 while a face is missing or is not a plain texture.
    // The first call that finds all six copies face 0's format, size and
    // states and hands the cube to the renderer.
    int QueryCubeTexture();
    bool IsReady() const { return m_bReady != 0; }

    KVector<KMaterialProperity*> m_pCubeFaceResName;  // owned, face order
    int32_t m_bReady = 0;
};
