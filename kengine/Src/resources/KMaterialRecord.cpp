// The record reader of resource kind 0 (materials, ".kwtx" blocks): a class
// code, the common head, the KMaterial part and the class's own part, read
// field by field in the order the package writer stores them. The class
// codes a material record may carry, with the class each one creates and the
// reader of its part, are the one table below.
#include <new>

#include "core/KException.h"
#include "resources/KMaterial.h"
#include "resources/KRecordReader.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"

namespace {

constexpr const char16_t* kKMaterialRecordSource = u"Src\\ResourceManagerIO";

// Reads the fields that a plain texture and a cube map store alike. The && chain runs left to
// right, so its order is the stored order, and the first failed read stops the rest.
bool ReadTextureStates(KRecordReader& r, KTexture* t) {
    uint32_t mask = 0, twoSide = 0;
    // Each flag passes through a uint32_t local. The comma expression stores it and yields true,
    // so a stored 0 does not end the chain as a failure.
    return r.U8(t->m_byPixelFormat) && r.I32(t->m_nWidth) && r.I32(t->m_nHeight) && r.I32(t->m_nDataSize) &&
           r.U32(mask) && (t->m_bMask = int32_t(mask), true) && r.I32(t->m_nAlphaRef) && r.I32(t->m_nBlendingType) &&
           r.U32(twoSide) && (t->m_bTwoSide = int32_t(twoSide), true) && r.I32(t->m_nUAddressMode) &&
           r.I32(t->m_nVAddressMode);
}

// Fills a plain texture. The sizes are checked against each other and against the bytes left
// before memory is allocated, so a damaged record is refused with a reason instead of driving a
// huge allocation or a short copy.
bool ReadTexture(KRecordReader& r, KTexture* t) {
    uint32_t useTex2 = 0;
    if (!ReadTextureStates(r, t) || !r.U32(useTex2) || !r.I32(t->m_nMipLevels)) return false;
    t->m_bUseTex2Coord = int32_t(useTex2);
    KBasicString why;
    const int64_t level0 = t->GetLevel0Size();
    if (level0 <= 0) {
        why.sprintf(u"a texture of %d x %d texels", t->m_nWidth, t->m_nHeight);
        return r.Fail(why);
    }
    // A texture holds its texels in an int32 byte count.
    if (level0 > INT32_MAX) {
        why.sprintf(u"a level 0 of %d x %d texels (format %d) past what a texture can hold", t->m_nWidth, t->m_nHeight,
                    t->m_byPixelFormat);
        return r.Fail(why);
    }
    // Level 0 must be there in full; further levels may follow it.
    if (int64_t(t->m_nDataSize) < level0) {
        // The cast of level0 loses nothing, as anything above INT32_MAX was refused just before.
        why.sprintf(u"%d texel bytes for a level 0 of %d bytes (format %d, %d x %d)", t->m_nDataSize, int32_t(level0),
                    t->m_byPixelFormat, t->m_nWidth, t->m_nHeight);
        return r.Fail(why);
    }
    // m_nDataSize is at least level0 here and so above 0. It still has to fit the unread bytes:
    // 4096 texel bytes with 4000 left are refused.
    if (int64_t(t->m_nDataSize) > r.Remaining()) {
        why.sprintf(u"%d texel bytes with %d bytes left", t->m_nDataSize, int32_t(r.Remaining()));
        return r.Fail(why);
    }
    // The nothrow form turns a failed allocation into a null pointer, which the next line checks.
    // The texture owns the array from here on, and KTexture::ReleaseMipmap or the destructor frees
    // it, also when the read below fails.
    t->m_pMipmap = new (std::nothrow) uint8_t[size_t(t->m_nDataSize)];
    if (!t->m_pMipmap) K_FATAL_ASSERT(kKMaterialRecordSource, 1014, u"pTexture->m_pMipmap == 0");
    return r.Bytes(t->m_pMipmap, t->m_nDataSize);
}

bool ReadCubeMap(KRecordReader& r, KCubeMap* cube) {
    if (!ReadTextureStates(r, cube) || !r.I32(cube->m_nMipLevels)) return false;
    // A cube carries its faces by name; its texels come from them.
    for (int i = 0; i < KCubeMap::kFaceCount; ++i) {
        // A missing slot gives null, and MaterialName still consumes the stored name, so the
        // reader stays in step with the record.
        KMaterialProperity* face = i < cube->m_pCubeFaceResName.Count() ? cube->m_pCubeFaceResName[i] : nullptr;
        if (!r.MaterialName(face, u"a cube face")) return false;
    }
    return true;
}

bool ReadTextureAnim(KRecordReader& r, KTextureAnim* anim) {
    uint32_t repeat = 0;
    int32_t frames = 0;
    // A frame takes at least the shortest text plus 4 bytes of key time. Count uses that to refuse
    // a frame count the rest of the record cannot hold.
    if (!r.U32(repeat) || !r.I32(anim->m_nRate) || !r.Count(frames, kMinRecordStringBytes + 4, u"frames")) return false;
    anim->m_bRepeat = int32_t(repeat);
    for (int32_t i = 0; i < frames; ++i) {
        KBasicString name;
        float keyTime = 0.0f;
        if (!r.String(name, u"a frame name") || !r.F32(keyTime)) return false;
        // Created only after the name and key time were read, so a failed read leaves no frame
        // outside the list.
        KTextureFrame* frame = CreateRecordObject<KTextureFrame>();
        if (!frame) return r.Fail(u"no memory for a frame");
        // The name has to be set before GetTextureFrameByPkgName, which gets no arguments and
        // works on the frame alone.
        frame->m_strTextureFrameResNameProp = name;
        frame->m_fKeyTime = keyTime;
        frame->GetTextureFrameByPkgName();
        anim->m_vcepTextureAnim.PushBack(frame);
    }
    anim->PlayAnimation(1);
    return true;
}

bool ReadCombiner(KRecordReader& r, KCombiner* c) {
    uint32_t mod2 = 0, mod4 = 0;
    if (!r.MaterialName(c->m_pInputProp1, u"input 1") || !r.MaterialName(c->m_pInputProp2, u"input 2") ||
        !r.I32(c->m_nPreStageOperation) || !r.I32(c->m_nStageOperation) || !r.U32(mod2) || !r.U32(mod4))
        return false;
    c->m_bMod2X_AddSig = int32_t(mod2);
    c->m_bMod4X_AddSig2X = int32_t(mod4);
    return true;
}

// The stored order is cube map, base texture, gloss map, map type. Slots 0 and 1 of m_strTexture
// take the two textures; a name without a slot is read and dropped.
bool ReadTextureMap(KRecordReader& r, KTextureMap* m) {
    KMaterialProperity* base = m->m_strTexture.Count() > 0 ? m->m_strTexture[0] : nullptr;
    KMaterialProperity* gloss = m->m_strTexture.Count() > 1 ? m->m_strTexture[1] : nullptr;
    return r.MaterialName(m->m_pCubeMapProp, u"the cube map") && r.MaterialName(base, u"the base texture") &&
           r.MaterialName(gloss, u"the gloss map") && r.I32(m->m_nMapType);
}

bool ReadElasticity(KRecordReader& r, KElasticity* e) {
    int32_t segments = 0;
    // The 16 is the stored size of one segment: two 4-byte floats and an 8-byte double. With 40
    // bytes left, 2 segments pass (32 bytes) and 3 are refused (48 bytes).
    if (!r.MaterialName(e->m_pTextureProp, u"the input") || !r.I32(e->m_nTypeMode) || !r.F32(e->m_fXAxisRate) ||
        !r.F32(e->m_fYAxisRate) || !r.F32(e->m_fZAxisRate) || !r.F32(e->m_fUOffset) || !r.F32(e->m_fVOffset) ||
        !r.Count(segments, 16, u"shift segments"))
        return false;
    for (int32_t i = 0; i < segments; ++i) {
        KAxisShiftRate* shift = CreateRecordObject<KAxisShiftRate>();
        if (!shift) return r.Fail(u"no memory for a shift segment");
        // Added before its fields are read, so a segment cut short still belongs to the material's
        // list and is not lost.
        e->m_vecpShift.PushBack(shift);
        if (!r.F32(shift->m_fXAxisRate) || !r.F32(shift->m_fYAxisRate) || !r.F64(shift->m_fDuration)) return false;
    }
    return true;
}

bool ReadRhythm(KRecordReader& r, KRhythm* rhythm) {
    // The colour is stored red, green, blue, alpha.
    return r.MaterialName(rhythm->m_pTextureProp, u"the input") && r.I32(rhythm->m_nTypeMode) &&
           r.F32(rhythm->m_fCycleTime) && r.U8(rhythm->m_oColor.r) && r.U8(rhythm->m_oColor.g) &&
           r.U8(rhythm->m_oColor.b) && r.U8(rhythm->m_oColor.a);
}

// Builds one table entry's function: it creates a T, then reads the parts shared by all materials
// and finally the part of T through Read. The reader is a template argument, so each class gets
// its own function of the one type the table stores.
template <class T, bool (*Read)(KRecordReader&, T*)>
KMaterial* CreateAndRead(KRecordReader& r, KObject*& created, bool& ok) {
    // The new object is also handed out through created, which lets RunRecordReader discard it
    // when a later read fails or throws. A null result leaves ok as the caller set it.
    T* material = CreateRecordObject<T>(created);
    if (!material) return nullptr;
    // The head and the KMaterial part come first, then the class's own part.
    uint32_t acceptLight = 0;
    ok = r.Head(material) && r.U32(acceptLight) && r.U8(material->m_bAcceptSkyColorBlend);
    material->m_bAcceptLight = int32_t(acceptLight);
    // Read runs only if the shared parts were read in full, since the class's own fields start
    // right behind them.
    ok = ok && Read(r, material);
    return material;
}

// The material classes a record may name, by class code.
const struct {
    uint32_t classCode;
    KMaterial* (*createAndRead)(KRecordReader&, KObject*&, bool&);
} kMaterialClasses[] = {
    {eClassKind_TextureAnim, &CreateAndRead<KTextureAnim, &ReadTextureAnim>},
    {eClassKind_CubeMap, &CreateAndRead<KCubeMap, &ReadCubeMap>},
    {eClassKind_Combiner, &CreateAndRead<KCombiner, &ReadCombiner>},
    {eClassKind_TextureMap, &CreateAndRead<KTextureMap, &ReadTextureMap>},
    {eClassKind_Elasticity, &CreateAndRead<KElasticity, &ReadElasticity>},
    {eClassKind_Texture, &CreateAndRead<KTexture, &ReadTexture>},
    {eClassKind_Rhythm, &CreateAndRead<KRhythm, &ReadRhythm>},
};

}  // namespace

// Picks the class by the leading code and lets the matching entry create and read the object. A
// null return means refusal; a half-read object is then reachable only through created, and
// RunRecordReader discards it.
KResource* KMaterial::ReadRecord(KRecordReader& r, KObject*& created) {
    uint32_t classCode = 0;
    if (!r.U32(classCode)) return nullptr;
    for (const auto& entry : kMaterialClasses) {
        if (entry.classCode != classCode) continue;
        bool ok = false;
        KMaterial* material = entry.createAndRead(r, created, ok);
        // The material pointer can be valid while ok is false, so ok decides. Returning the
        // pointer would publish a partly filled material.
        return ok ? material : nullptr;
    }
    KBasicString why;
    why.sprintf(u"material class code %u", classCode);
    // The comma runs Fail for its log line and then returns null, as Fail itself gives a bool.
    return r.Fail(why), nullptr;
}
