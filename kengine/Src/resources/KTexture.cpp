/*
 * Keeps a texture's texels and states, computes how many bytes its top level takes and reads
 * single colours from it. Device objects are made and released through the TextureDevice
 * functions, which receive the texture itself, so its size and format must be set first. A render
 * texture gets those from Initial, while a cube map takes them from its first face once the faces
 * are available. Destroy gives back the texels and the device side before the base class finishes.
 */
#include "resources/KTexture.h"

#include <cmath>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "resources/TextureDevice.h"

IMPLEMENT_KRUNTIME_CLASS(KTexture, KBitmapMaterial, 1)
IMPLEMENT_KRUNTIME_CLASS(KRenderTexture, KTexture, 0)
IMPLEMENT_KRUNTIME_CLASS(KCubeMap, KTexture, 1)

namespace {

// Wrap addressing: every whole number, 0 included, is the texture's left
// (top) edge; other values keep their fraction, negatives that of -c.
float FoldCoordinate(float c) {
    // A fraction is never negative, so -1 can stand for a coordinate without a texel;
    // GetPixelColorByUV tests for it.
    if (!std::isfinite(c)) return -1.0f;  // no texel for it
    // Negative values mirror instead of continuing the wrap: -0.25 folds to 0.25, not 0.75, and
    // 1.25 also folds to 0.25.
    const float magnitude = c < 0.0f ? -c : c;
    const float fraction = magnitude - std::floor(magnitude);
    return fraction;
}

}  // namespace

// --- KTexture ---------------------------------------------------------------------

KTexture::~KTexture() noexcept(false) {
    // After Destroy the pointer is null and delete[] does nothing, so this frees only texels that
    // were not released before.
    delete[] m_pMipmap;
    m_pMipmap = nullptr;
}

void KTexture::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KTexture, m_bMask, u"Alpha Test", CLASSVAR_BOOL, u"Texture");
    K_PROPERTY(KTexture, m_nAlphaRef, u"AlphaRef", CLASSVAR_INT, u"Texture");
    K_PROPERTY(KTexture, m_nBlendingType, u"BlendingType", CLASSVAR_SELECTION, u"Texture");
    K_PROPERTY_CHOICE(KTexture, m_nBlendingType, STATE_OP_NORMAL);
    K_PROPERTY_CHOICE(KTexture, m_nBlendingType, STATE_OP_ALPHABLENDING);
    K_PROPERTY_CHOICE(KTexture, m_nBlendingType, STATE_OP_ADD);
    K_PROPERTY_CHOICE(KTexture, m_nBlendingType, STATE_OP_BLENDINGADD);
    K_PROPERTY_CHOICE(KTexture, m_nBlendingType, STATE_OP_ALPHAMODULATE);
    K_PROPERTY(KTexture, m_bTwoSide, u"TwoSide", CLASSVAR_BOOL, u"Texture");
    K_PROPERTY(KTexture, m_bUseTex2Coord, u"UseTex2Coord", CLASSVAR_BOOL, u"Texture");
    K_PROPERTY(KTexture, m_nUAddressMode, u"U Address Mode", CLASSVAR_SELECTION, u"AddressMode");
    K_PROPERTY_CHOICE(KTexture, m_nUAddressMode, ADDR_WRAP);
    K_PROPERTY_CHOICE(KTexture, m_nUAddressMode, ADDR_CLAMP);
    K_PROPERTY_CHOICE(KTexture, m_nUAddressMode, ADDR_BORDERCOLOR);
    K_PROPERTY(KTexture, m_nVAddressMode, u"V Address Mode", CLASSVAR_SELECTION, u"AddressMode");
    K_PROPERTY_CHOICE(KTexture, m_nVAddressMode, ADDR_WRAP);
    K_PROPERTY_CHOICE(KTexture, m_nVAddressMode, ADDR_CLAMP);
    K_PROPERTY_CHOICE(KTexture, m_nVAddressMode, ADDR_BORDERCOLOR);
    K_GUARD_END(u"KTexture::class_PropertiesSetup")
}

// Only these three blending types count as alpha. The alpha test flag m_bMask and
// STATE_OP_ALPHAMODULATE do not.
int KTexture::IsAlphaTexture() {
    return m_nBlendingType == STATE_OP_ALPHABLENDING || m_nBlendingType == STATE_OP_ADD ||
                   m_nBlendingType == STATE_OP_BLENDINGADD
               ? 1
               : 0;
}

// The pointer is nulled so that a second release does no harm and GetPixelColor sees that the
// texels are gone. m_nDataSize keeps its value, so it does not tell whether texels are present.
void KTexture::ReleaseMipmap() {
    delete[] m_pMipmap;
    m_pMipmap = nullptr;
}

void KTexture::Destroy() {
    K_GUARD_BEGIN
    ReleaseMipmap();
    TextureDeviceRelease(this);
    KBitmapMaterial::Destroy();
    K_GUARD_END(u"KTexture::Destroy")
}

// Gives the byte size of the largest level, or -1 when a side is not positive. ReadTexture
// compares such a size with the stored byte count.
int64_t KTexture::ComputeLevel0Size(uint8_t format, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return -1;
    // Width and height come from package data. In 64 unsigned bits neither
    // product can wrap: (2^31 - 1)^2 x 4 < 2^64.
    uint64_t bytes;
    if (IsCompressedFormat(format)) {
        // Compressed formats store whole 4 x 4 blocks, so both sides round up. A 5 x 5 texture has
        // 2 x 2 blocks: 32 bytes as DXT1 and 64 in the other compressed formats, against 100 bytes
        // uncompressed.
        const uint64_t blocks = ((uint64_t(width) + 3) / 4) * ((uint64_t(height) + 3) / 4);
        bytes = blocks * (format == eTexFormat_DXT1 ? 8u : 16u);
    } else {
        bytes = uint64_t(width) * uint64_t(height) * 4u;
    }
    // The largest uncompressed product lies above INT64_MAX, and a plain cast would turn it
    // negative. The clamp keeps it a huge positive size.
    return bytes > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(bytes);
}

// Reads one level 0 texel and returns 1. On 0 the colour is left untouched: the position is
// outside, the format is compressed, or the data are missing or too short.
int KTexture::GetPixelColor(int32_t x, int32_t y, KColor& color) {
    K_GUARD_BEGIN
    if (x < 0 || x >= m_nWidth || y < 0 || y >= m_nHeight) return 0;
    if (IsCompressedFormat(m_byPixelFormat) || !m_pMipmap) return 0;
    // Computed in 64 bits, so y * width cannot overflow. With a width of 4, texel (1, 2) starts at
    // (1 + 8) * 4 = 36, and m_nDataSize must be at least 40.
    const int64_t offset = (int64_t(x) + int64_t(y) * m_nWidth) * 4;
    // Texels and size may have been set by code: never read past the data.
    if (offset + 4 > int64_t(m_nDataSize)) return 0;
    const uint8_t* texel = m_pMipmap + offset;
    // Stored blue, green, red, alpha; the colour record is alpha, red, green, blue.
    color.a = texel[3];
    color.r = texel[2];
    color.g = texel[1];
    color.b = texel[0];
    return 1;
    K_GUARD_END(u"KTexture::GetPixelColor")
}

// With a width of 256, u = 1.25 folds to 0.25 and picks column 64. The nearest texel to the left
// and above is taken, without filtering.
int KTexture::GetPixelColorByUV(float u, float v, KColor& color) {
    K_GUARD_BEGIN
    const float fu = FoldCoordinate(u);
    const float fv = FoldCoordinate(v);
    if (fu < 0.0f || fv < 0.0f) return 0;
    // Truncation toward zero. The folded value is below 1, yet a fraction a
    // hair below 1 times the size can round up to the size: that is still
    // the last texel.
    int32_t x = int32_t(fu * float(m_nWidth));
    int32_t y = int32_t(fv * float(m_nHeight));
    // The test for x > 0 covers a width of 0: x stays 0 and GetPixelColor refuses it.
    if (x == m_nWidth && x > 0) --x;
    if (y == m_nHeight && y > 0) --y;
    return GetPixelColor(x, y, color);
    K_GUARD_END(u"KTexture::GetPixelColorByUV")
}

// --- KRenderTexture ----------------------------------------------------------------

void KRenderTexture::class_PropertiesSetup() {}

// Calls KBitmapMaterial::Destroy directly, since going through KTexture::Destroy would release the
// device side a second time.
void KRenderTexture::Destroy() {
    K_GUARD_BEGIN
    ReleaseMipmap();
    TextureDeviceRelease(this);
    KBitmapMaterial::Destroy();
    K_GUARD_END(u"KRenderTexture::Destroy")
}

// Size and format are set before TextureDeviceCreate, which is given only the texture. No texel
// array is allocated here.
void KRenderTexture::Initial(int32_t width, int32_t height) {
    K_GUARD_BEGIN
    m_nWidth = width;
    m_nHeight = height;
    m_byPixelFormat = eTexFormat_RenderTarget;
    const int64_t size = ComputeLevel0Size(m_byPixelFormat, width, height);
    // An invalid size, or one past INT32_MAX, is recorded as 0 bytes, so the resource size below
    // becomes 32.
    m_nDataSize = size > 0 && size <= INT32_MAX ? int32_t(size) : 0;
    TextureDeviceCreate(this);
    SetResourceSize(uint32_t(m_nDataSize) + 32);
    K_GUARD_END(u"KRenderTexture::Initial")
}

int KRenderTexture::SetRenderTarget(uint32_t flag, uint32_t index) {
    K_GUARD_BEGIN
    return TextureDeviceSetTarget(index, this, flag);
    K_GUARD_END(u"KRenderTexture::SetRenderTarget")
}

int KRenderTexture::RestoreRenderTarget(uint32_t flag, uint32_t index) {
    K_GUARD_BEGIN
    return TextureDeviceRestoreTarget(index, this, flag);
    K_GUARD_END(u"KRenderTexture::RestoreRenderTarget")
}

// --- KCubeMap --------------------------------------------------------------------------

void KCubeMap::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_VECTOR(KCubeMap, m_pCubeFaceResName, u"KMaterialProperity", u"CubeMapFace", u"Face");
    K_GUARD_END(u"KCubeMap::class_PropertiesSetup")
}

// Creates all the face slots up front; ReadCubeMap then only fills in their names.
void KCubeMap::Init() {
    K_GUARD_BEGIN
    KTexture::Init();
    for (int i = 0; i < kFaceCount; ++i) m_pCubeFaceResName.PushBack(CreateMaterialProperity());
    K_GUARD_END(u"KCubeMap::Init")
}

void KCubeMap::Destroy() {
    K_GUARD_BEGIN
    KTexture::Destroy();
    // Iterates by reference, so DestroyMaterialProperity gets the slot itself and not a copy of
    // the pointer. The list is emptied afterwards, and later loops over the faces find nothing.
    for (KMaterialProperity*& face : m_pCubeFaceResName) DestroyMaterialProperity(face);
    m_pCubeFaceResName.Resize(0);
    K_GUARD_END(u"KCubeMap::Destroy")
}

// The first face answers for the whole cube, in line with QueryCubeTexture, which copies the
// blending states from it.
int KCubeMap::IsAlphaTexture() {
    K_GUARD_BEGIN
    if (m_pCubeFaceResName.Count() == 0) return 0;
    return MaterialChainIsAlpha(m_pCubeFaceResName[0]);
    K_GUARD_END(u"KCubeMap::IsAlphaTexture")
}

void KCubeMap::DirectLoadSubMaterials(int depth) {
    for (KMaterialProperity* face : m_pCubeFaceResName)
        if (face && !face->IsDestroyed()) face->DirectGetResource(depth);
}

// Builds the device cube once all the faces are loaded. It returns 0 when the cube is ready and -1
// while a face is missing or unsuitable; calling again later retries from face 0.
int KCubeMap::QueryCubeTexture() {
    K_GUARD_BEGIN
    if (m_bReady) return 0;
    if (m_pCubeFaceResName.Count() < kFaceCount) return -1;
    for (int i = 0; i < kFaceCount; ++i) {
        // GetResource can return null for a face not available yet. The loop stops there, so later
        // faces are not asked for until this one is present.
        KMaterialProperity* property = m_pCubeFaceResName[i];
        KMaterial* face = property && !property->IsDestroyed() ? property->GetResource() : nullptr;
        // Only plain textures: render textures and cube maps have no texels to give.
        if (!face || face->GetClassKind() != eClassKind_Texture) return -1;
        // Face 0 gives the cube its size, format and states. If a later face then fails, the
        // copied values remain but m_bReady stays 0, and the next call copies them again.
        if (i == 0) {
            const KTexture* first = static_cast<const KTexture*>(face);
            m_byPixelFormat = first->m_byPixelFormat;
            m_nWidth = first->m_nWidth;
            m_nHeight = first->m_nHeight;
            m_nDataSize = first->m_nDataSize;
            m_bMask = first->m_bMask;
            m_nAlphaRef = first->m_nAlphaRef;
            m_nBlendingType = first->m_nBlendingType;
            m_bTwoSide = first->m_bTwoSide;
            m_nUAddressMode = first->m_nUAddressMode;
            m_nVAddressMode = first->m_nVAddressMode;
            m_nMipLevels = first->m_nMipLevels;
        }
    }
    TextureDeviceCreate(this);
    // Set only after TextureDeviceCreate has returned, so an exception from it leaves the cube
    // open to another try.
    m_bReady = 1;
    return 0;
    K_GUARD_END(u"KCubeMap::QueryCubeTexture")
}
