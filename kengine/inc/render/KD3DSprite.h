#pragma once
// KD3DSprite: the renderer's screen-tile drawer (one per renderer, reached
// through g_pKD3DSprite while it exists). The renderer's DrawTile forms
// forward to it, and the Latin font draws its glyphs with it.
//
// A tile is a rectangle of a texture put on the screen, scaled, turned about
// its centre, tinted and blended in one of six modes:
//
//   mode  blending  source     destination
//   0     off       ONE        ZERO
//   1     on        SRCALPHA   INVSRCALPHA
//   2     off       ONE        ONE
//   3     on        SRCALPHA   ONE
//   4     on        ZERO       SRCALPHA
//   5     on        ZERO       SRCCOLOR
//   other on        ONE        ZERO
//
// A colour alpha below 255 turns mode 0 into 1 and mode 2 into 3; with the
// alpha-write flag clear blending is on whatever the mode says.
//
// States: the blend, alpha-test and depth-write states the arguments choose
// stay set after a draw (depth writing back on; separate alpha blending on
// only with the alpha-write flag). Every other state the tile needs
// (texture, stage operations, filtering, vertex format, culling) is put back
// as it was.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KMath.h"

class KTexture;
class KMaterialProperity;
namespace Platform {
class GfxDevice;
class GfxBaseTexture;
}  // namespace Platform

class KD3DSprite {
public:
    KD3DSprite() = default;
    virtual ~KD3DSprite();
    KD3DSprite(const KD3DSprite&) = delete;
    KD3DSprite& operator=(const KD3DSprite&) = delete;

    // 0, or -1 after "KD3D::Create Sprite Error\n" without a device.
    virtual int Init(Platform::GfxDevice* device);
    // The device-texture form.
    virtual void DrawTile(Platform::GfxBaseTexture* texture, float srcX, float srcY, float dstX, float dstY,
                          float width, float height, float scaleX, float scaleY, int32_t rotation,
                          const KColor* color, int32_t alphaWrite, int32_t alphaTest, uint8_t alphaRef,
                          int32_t blendMode);
    // The texture-resource form that builds a missing device texture. An
    // alpha reference above 255 takes the texture's own alpha test,
    // reference and blending type.
    virtual void DrawTile(KTexture** texture, float srcX, float srcY, float dstX, float dstY, float width,
                          float height, float scaleX, float scaleY, int32_t rotation, const KColor* color,
                          int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode);
    // The texture-resource form that draws nothing without a device texture.
    virtual void DrawTile(KTexture* texture, float srcX, float srcY, float dstX, float dstY, float width,
                          float height, float scaleX, float scaleY, int32_t rotation, const KColor* color,
                          int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode);
    // The material-name form (PACKAGE.OBJECT); the common fallback picture
    // "SYS.005" stands in for a material that does not load (its first
    // fallback logs the name: CCommonResource::FallbackPicture).
    virtual void DrawTile(const KBasicString& materialName, float srcX, float srcY, float dstX, float dstY,
                          float width, float height, float scaleX, float scaleY, int32_t rotation,
                          const KColor* color, int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode);

    Platform::GfxDevice* GetDevice() const { return m_pDevice; }

    // The screen corners of the last tile drawn (top-left, top-right,
    // bottom-left, bottom-right, before the half-pixel shift).
    const KVector3* LastCorners() const { return m_LastCorners; }

    KMaterialProperity* m_pMaterialProp = nullptr;
    // The last material name DrawTile could not find: drawn again (a window
    // draws its pictures every frame), it goes to the fallback at once,
    // without a look-up and its log lines per draw.
    KBasicString m_strMissingMaterial;
    // The fallback epoch in which m_strMissingMaterial was noted: while it
    // lasts, the name is not noted again (no lock and search per draw).
    uint32_t m_nMissingNotedEpoch = 0;
    KMatrix m_matRotation, m_matCenter, m_matCombined, m_matScaling, m_matPlacement;

private:
    // The resource forms after the texture was found.
    void DrawResourceTile(KTexture* texture, bool create, float srcX, float srcY, float dstX, float dstY,
                          float width, float height, float scaleX, float scaleY, int32_t rotation,
                          const KColor* color, int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode);

    Platform::GfxDevice* m_pDevice = nullptr;
    KVector3 m_LastCorners[4];
};

// The renderer's sprite (null while there is none).
extern KD3DSprite* g_pKD3DSprite;
