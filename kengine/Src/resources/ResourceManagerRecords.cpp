// The open callbacks of the seven resource kinds: each turns one object
// block of its kind's package into a new resource object, reading the
// record field by field in the order the package writer stored it.
//
// A block is outside input. Every field is read through CRecordReader,
// which knows how many bytes the block has left: a count whose elements
// cannot fit in them, a text whose byte count is damaged or exceeds the
// archive's limit, or a field past the end refuses the record with one log
// line. After reading, the values that later code uses as indices (mesh
// faces, wedges and materials; skinning streams; animation tracks) and the
// texel sizes of textures are checked, and a record that does not fit is
// refused the same way. A refused record leaves no object behind: whatever
// was created is destroyed and the callback returns -1.
#include <cmath>
#include <cstring>

#include "audio/KAudio.h"
#include "KByteOrder.h"
#include "core/KEngine.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "actors/KMesh.h"
#include "particles/KParticle.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "core/LogManager.h"
#include "resources/ResourceManager.h"

namespace {

// ReadTexture hands this path to K_FATAL_ASSERT when the texel buffer cannot be allocated. The
// other failures in these readers go through CRecordReader::Fail and do not use it.
constexpr const char16_t* kResourceRecordsSourcePath = u"Src\\ResourceManagerIO";
// The archive's limit of one stored text, in bytes with its terminator.
constexpr uint32_t kMaxStringBytes = 2048;
// The smallest stored text: the byte count and a terminator.
constexpr int64_t kMinStringBytes = 6;

// Reads one record from an archive positioned on its block and refuses,
// once and with a log line, whatever does not fit.
class CRecordReader {
public:
    // Both pointers are kept without a copy, so the archive and the callback's name must outlive
    // the reader. RunRecordReader builds the reader on its own stack for one record, which also
    // means that a failure recorded in it does not carry over to the next record.
    CRecordReader(CKArchive* archive, const char16_t* callbackName)
        : m_pArchive(archive), m_pszCallback(callbackName) {}

    bool Failed() const { return m_bFailed; }

    // Bytes left in the block. An archive reading straight from a file
    // cannot tell; there one resource's limit bounds what may be asked for.
    int64_t Remaining() const {
        // The position moves with each read, so the result must be asked for afresh before every
        // check and not kept. A loaded block of 100 bytes with the position at 40 has 60 bytes
        // left.
        if (m_pArchive->m_nBlockState == CKArchive::BLOCK_LOADED && m_pArchive->GetBlock())
            return int64_t(m_pArchive->GetBlockSize()) - int64_t(m_pArchive->GetBlockPosition());
        // This figure does not shrink as fields are read. For such an archive the size checks are
        // only a ceiling, and the end of the data shows up as a short read in Bytes.
        return int64_t(kMaxResourceSize);
    }

    // The first failure sticks: from then on each call returns false without touching the archive.
    // That is what lets the callers chain fields with && and look only at the final result. A
    // request for zero bytes succeeds and reads nothing, unless the record has already failed.
    bool Bytes(void* out, int64_t n) {
        if (m_bFailed) return false;
        if (n == 0) return true;
        // The length is checked before the archive is asked for anything, so with 3 bytes left a
        // 4-byte field is refused and nothing is written to out. The INT32_MAX bound keeps the
        // narrowing to int on the next line exact.
        if (n < 0 || n > Remaining() || n > INT32_MAX) return Fail(u"the record ends inside a field");
        // A read that delivers fewer bytes than asked for counts as a failure too. This is the
        // check that catches the end of an archive without a loaded block, where Remaining cannot
        // see it.
        if (m_pArchive->SerializeLoad(out, int(n)) != int(n)) return Fail(u"the record ends inside a field");
        return true;
    }
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    // The bytes go through a local buffer and LoadLe16, so the stored little-endian order is
    // honoured without any alignment demand on the record. On failure v keeps the value it had.
    bool U16(uint16_t& v) {
        uint8_t b[2];
        if (!Bytes(b, 2)) return false;
        v = LoadLe16(b);
        return true;
    }
    bool U32(uint32_t& v) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        v = LoadLe32(b);
        return true;
    }
    // The stored word is taken over bit for bit, so 0xFFFFFFFF becomes -1. Negative values are
    // passed on, and a caller that needs a size or a count has to test the sign or use Count.
    bool I32(int32_t& v) {
        uint32_t u;
        if (!U32(u)) return false;
        v = int32_t(u);
        return true;
    }
    // The bits are copied, not converted, so a stored infinity or NaN arrives unchanged. Where
    // that matters the caller must look for it, as ValidateMesh does for vertex positions.
    bool F32(float& v) {
        uint32_t u;
        if (!U32(u)) return false;
        std::memcpy(&v, &u, 4);
        return true;
    }
    // Stored as two little-endian words, low half first. The low 32 bits come from the first four
    // bytes, and both halves must arrive before v is written.
    bool F64(double& v) {
        uint32_t lo, hi;
        if (!U32(lo) || !U32(hi)) return false;
        const uint64_t u = uint64_t(lo) | (uint64_t(hi) << 32);
        std::memcpy(&v, &u, 8);
        return true;
    }
    bool Vec3(KVector3& v) { return F32(v.x) && F32(v.y) && F32(v.z); }
    // The stored order is roll, pitch, yaw, each as a 32-bit integer and not as a float. The three
    // are assigned by name, so the order of the members in KRotation does not matter here.
    bool Rotation(KRotation& r) { return I32(r.roll) && I32(r.pitch) && I32(r.yaw); }
    // A range; a reversed one holds its second bound first.
    bool Range(KRange& r, bool reversed) {
        // With reversed set, the stored pair 5.0, 2.0 gives a maximum of 5.0 and a minimum of 2.0;
        // read the other way round, the same bytes would give a range that starts above its end.
        // The flag has to match how each field was stored, because the bytes themselves do not
        // tell.
        return reversed ? (F32(r.m_fMax) && F32(r.m_fMin)) : (F32(r.m_fMin) && F32(r.m_fMax));
    }
    bool Range3(KRangeVector& r) { return Range(r.x, false) && Range(r.y, false) && Range(r.z, false); }
    // Colour bytes in memory order (alpha, red, green, blue).
    bool Color(KColor& c) { return U8(c.a) && U8(c.r) && U8(c.g) && U8(c.b); }

    // A stored text. Its byte count is checked here first: a count past the
    // archive's limit is damaged data to refuse, not a reason to stop the game.
    bool String(KBasicString& text, const char16_t* what) {
        // KWStringLoad does not go through Bytes, so the sticky failure has to be tested here as
        // well. Otherwise a text could still be read from a record that has already been refused.
        if (m_bFailed) return false;
        // Besides refusing a cut-off byte count, this keeps the four-byte peek below inside the
        // block and the later subtraction of 4 from going negative.
        if (Remaining() < 4) return Fail(u"the record ends inside a field");
        if (m_pArchive->m_nBlockState == CKArchive::BLOCK_LOADED && m_pArchive->GetBlock()) {
            // The count is only looked at: the block position stays where it is, so KWStringLoad
            // still starts at the count. An archive without a loaded block offers nothing to look
            // at and goes directly to KWStringLoad.
            const uint8_t* at = m_pArchive->GetBlock() + m_pArchive->GetBlockPosition();
            const uint32_t bytes = LoadLe32(at);
            // Both bounds are inclusive: 2048 bytes pass and 2049 are refused. With 30 bytes left,
            // 4 of them belong to the count itself, so a text of 26 bytes fits and one of 27 does
            // not.
            if (bytes > kMaxStringBytes || int64_t(bytes) > Remaining() - 4) {
                m_strDetail.sprintf(u"%s holds a text of %u bytes", what, bytes);
                return Fail(m_strDetail.c_str());
            }
        }
        // Any result other than 0 is treated as a text without its terminator and refuses the
        // record, even though the byte count passed the check above.
        if (m_pArchive->KWStringLoad(text) != 0) {
            m_strDetail.sprintf(u"%s is not a terminated text", what);
            return Fail(m_strDetail.c_str());
        }
        return true;
    }

    // An element count (0 or less: none), refused when that many elements
    // of at least minBytes each cannot be in the bytes left.
    bool Count(int32_t& count, int64_t minBytes, const char16_t* what) {
        int32_t stored = 0;
        // The caller sizes or fills its list from this number, so the check has to come before any
        // allocation. A damaged count of 100000000 vertices at 24 bytes each would otherwise ask
        // for 2400000000 bytes on the word of a single field.
        if (!I32(stored)) return false;
        count = stored > 0 ? stored : 0;
        // The product is formed in 64 bits, since the 2400000000 of such a count would already
        // overflow 32. For elements that hold texts or lists minBytes is a lower bound, so passing
        // here does not prove that they are all present; the reads of the single fields still
        // decide that.
        if (int64_t(count) * minBytes > Remaining()) {
            m_strDetail.sprintf(u"%d %s cannot fit in the %d bytes left", count, what, int32_t(Remaining()));
            return Fail(m_strDetail.c_str());
        }
        return true;
    }

    // Only the first reason is logged; later calls while the refusal travels up the call chain
    // change nothing. The result is false in every case, so a bool reader can return the call
    // directly, and a reader that returns a pointer writes it before a comma and nullptr.
    bool Fail(const char16_t* reason) {
        if (!m_bFailed) {
            m_bFailed = true;
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s: %s refused: %s\n", m_pszCallback,
                                                m_pArchive->GetName(), reason);
        }
        return false;
    }
    // Takes a reason put together with sprintf by the readers outside the class, and joins the
    // pointer overload so that the rule of one log line holds for it too.
    bool Fail(const KBasicString& reason) { return Fail(reason.c_str()); }

private:
    CKArchive* m_pArchive;
    const char16_t* m_pszCallback;
    bool m_bFailed = false;
    // Holds the text of a reason built inside the class, so that the pointer given to Fail stays
    // valid while the line is logged.
    KBasicString m_strDetail;
};

// Destroys an object a refused record leaves behind.
void DiscardObject(KObject* object) {
    // Null is accepted because a reader may be refused before it has created anything, as with an
    // unknown material class code. The test for IsDestroyed keeps an object from being destroyed a
    // second time.
    if (object && !object->IsDestroyed()) object->Destroy();
}

// Runs a record reader under the engine's guard. read() fills created as
// soon as it has an object, and returns the finished resource or null
// (refused). A refused record, or an exception passing through, destroys the
// object; the exception goes on with the callback's name.
template <class Read>
int RunRecordReader(const char16_t* callbackName, CKArchive* archive, KResource** outResource, Read read) {
    // Cleared before anything can fail, so after -1 or an exception the caller finds null and not
    // the value it passed in. The pointer itself may be null when only the result code is wanted.
    if (outResource) *outResource = nullptr;
    KObject* created = nullptr;
    try {
        // A missing archive is the one refusal without a log line from here, since the reader that
        // would write it does not exist yet.
        if (!archive) return -1;
        CRecordReader reader(archive, callbackName);
        // created is passed by reference and lives outside the try body's calls, so the handlers
        // below still know the object when read() throws halfway through a record and never
        // returns.
        KResource* resource = read(reader, created);
        // Null means refused, whether or not an object exists by now. The finished resource is
        // handed out only past this point, so a half-read one does not reach the caller.
        if (!resource) {
            DiscardObject(created);
            return -1;
        }
        if (outResource) *outResource = resource;
        return 0;
    } catch (const char16_t* caught) {
        // Destroying the object may itself throw a text. It is swallowed here so that the first
        // exception, the one that explains the failure, is the one recorded below.
        try {
            DiscardObject(created);
        } catch (const char16_t*) {
        }
        AppendExceptionHistory(caught, callbackName);
        // The text has gone into the exception history together with the callback's name, so the
        // pointer thrown on is null and serves only as the signal. A handler further out should
        // take the message from the history and not from the pointer.
        throw static_cast<const char16_t*>(nullptr);
    } catch (...) {
        try {
            DiscardObject(created);
        } catch (const char16_t*) {
        }
        // An exception of any other type has no text to pass on, so a fixed one is recorded. It
        // leaves as the same null text pointer, which means callers have a single exception type
        // to catch.
        AppendExceptionHistory(u"Unexpected Exception!", callbackName);
        throw static_cast<const char16_t*>(nullptr);
    }
}

// For the one top-level object of a record. It may return null, and every user has to test for
// that before reading into it.
template <class T>
T* Create(KObject*& created) {
    T* object = static_cast<T*>(T::CreateObject());
    // Set before the function returns, so the object is known to RunRecordReader before the first
    // field is read into it. A reader that created its resource without this step would leave it
    // behind on refusal.
    created = object;
    return object;
}

// A child is not noted in created, so the guard in RunRecordReader cannot reach it by itself. The
// readers therefore put it into a list of its parent, mostly before reading its fields;
// ReadParticle, which attaches its emitters late, destroys a refused one itself.
template <class T>
T* CreateChild() {
    return static_cast<T*>(T::CreateObject());
}

// The common head: package name, object name, accounted size.
bool ReadHead(CRecordReader& r, KResource* resource) {
    uint32_t size = 0;
    if (!r.String(resource->m_strPkgName, u"the package name") || !r.String(resource->m_strObjName, u"the object name") ||
        !r.U32(size))
        return false;
    // Set only after all three fields have arrived. For sounds the value is more than bookkeeping:
    // the sound callback takes it as the number of sample bytes that follow.
    resource->SetResourceSize(size);
    return true;
}

// The name is read even when there is no property to receive it. Skipping the read would leave the
// position in front of the text, and each later field would be taken from the wrong bytes.
bool ReadMaterialName(CRecordReader& r, KMaterialProperity* property, const char16_t* what) {
    KBasicString name;
    if (!r.String(name, what)) return false;
    if (property) property->SetFullPkgName(name);
    return true;
}

// --- material records -------------------------------------------------------------------

bool ReadTextureStates(CRecordReader& r, KTexture* t) {
    // The && chain fixes the stored order: one byte for the pixel format and nine 32-bit fields,
    // 37 bytes in all. The two flags are stored as 32-bit words, and the comma expressions assign
    // them and yield true, so that a flag of 0 does not end the chain as if a read had failed.
    uint32_t mask = 0, twoSide = 0;
    return r.U8(t->m_byPixelFormat) && r.I32(t->m_nWidth) && r.I32(t->m_nHeight) && r.I32(t->m_nDataSize) &&
           r.U32(mask) && (t->m_bMask = int32_t(mask), true) && r.I32(t->m_nAlphaRef) && r.I32(t->m_nBlendingType) &&
           r.U32(twoSide) && (t->m_bTwoSide = int32_t(twoSide), true) && r.I32(t->m_nUAddressMode) &&
           r.I32(t->m_nVAddressMode);
}

// The texel bytes are the last part of the record and can only be checked once the format, the
// dimensions and the data size are known, so the states come first. The three checks that follow
// run before any memory is asked for.
bool ReadTexture(CRecordReader& r, KTexture* t) {
    uint32_t useTex2 = 0;
    if (!ReadTextureStates(r, t) || !r.U32(useTex2) || !r.I32(t->m_nMipLevels)) return false;
    t->m_bUseTex2Coord = int32_t(useTex2);
    KBasicString why;
    // Asked for only now, because the fields it depends on have just been read. Zero or less
    // stands for dimensions that give no image, and the log line names them.
    const int64_t level0 = t->GetLevel0Size();
    if (level0 <= 0) {
        why.sprintf(u"a texture of %d x %d texels", t->m_nWidth, t->m_nHeight);
        return r.Fail(why);
    }
    // Level 0 must be there in full; further levels may follow it.
    if (int64_t(t->m_nDataSize) < level0) {
        why.sprintf(u"%d texel bytes for a level 0 of %d bytes (format %d, %d x %d)", t->m_nDataSize,
                    int32_t(level0), t->m_byPixelFormat, t->m_nWidth, t->m_nHeight);
        return r.Fail(why);
    }
    // By now the data size is at least level 0 and so above zero, which makes the conversion to
    // size_t below exact. For a level 0 of 64 bytes, a data size of 63 has been refused, while 64
    // or 84 goes on to this check against the bytes left.
    if (int64_t(t->m_nDataSize) > r.Remaining()) {
        why.sprintf(u"%d texel bytes with %d bytes left", t->m_nDataSize, int32_t(r.Remaining()));
        return r.Fail(why);
    }
    // The buffer belongs to the texture from the moment it exists, so a short read afterwards
    // leaves nothing loose. Allocation does not throw; a null result goes to the fatal assertion
    // and not to a refusal of the record.
    t->m_pMipmap = new (std::nothrow) uint8_t[size_t(t->m_nDataSize)];
    if (!t->m_pMipmap) K_FATAL_ASSERT(kResourceRecordsSourcePath, 1014, u"pTexture->m_pMipmap == 0");
    return r.Bytes(t->m_pMipmap, t->m_nDataSize);
}

// Shares the state fields with a plain texture but has no word for the second texture coordinates,
// so the mip level count follows at once. The data size is read along with the states, yet no
// texel bytes are taken from the record.
bool ReadCubeMap(CRecordReader& r, KCubeMap* cube) {
    if (!ReadTextureStates(r, cube) || !r.I32(cube->m_nMipLevels)) return false;
    // A cube carries its faces by name; its texels come from them.
    for (int i = 0; i < KCubeMap::kFaceCount; ++i) {
        // A face list shorter than kFaceCount gives null here. The stored name is still consumed
        // by ReadMaterialName, so the names after it stay in step.
        KMaterialProperity* face = i < cube->m_pCubeFaceResName.Count() ? cube->m_pCubeFaceResName[i] : nullptr;
        if (!ReadMaterialName(r, face, u"a cube face")) return false;
    }
    return true;
}

bool ReadTextureAnim(CRecordReader& r, KTextureAnim* anim) {
    uint32_t repeat = 0;
    int32_t frames = 0;
    // The smallest frame is an empty name of 6 bytes and a 4-byte key time, so with 95 bytes left
    // 9 frames can pass and 10 are refused.
    if (!r.U32(repeat) || !r.I32(anim->m_nRate) || !r.Count(frames, kMinStringBytes + 4, u"frames")) return false;
    anim->m_bRepeat = int32_t(repeat);
    for (int32_t i = 0; i < frames; ++i) {
        KBasicString name;
        float keyTime = 0.0f;
        // Both fields are read into locals before the frame object is created, so a record that
        // ends here leaves no unattached frame.
        if (!r.String(name, u"a frame name") || !r.F32(keyTime)) return false;
        KTextureFrame* frame = CreateChild<KTextureFrame>();
        if (!frame) return r.Fail(u"no memory for a frame");
        frame->m_strTextureFrameResNameProp = name;
        frame->m_fKeyTime = keyTime;
        // Called after the name property is filled and before the frame joins the list, so the
        // call finds the frame's own name in place.
        frame->GetTextureFrameByPkgName();
        anim->m_vcepTextureAnim.PushBack(frame);
    }
    // Started only when every frame is in the list, since an animation started earlier would run
    // over a partial sequence. A record with no frames comes through here too.
    anim->PlayAnimation(1);
    return true;
}

// The two inputs come first, by name, then the two operations, then two 32-bit flags. The flags
// wait in locals and reach the object only when the entire record part has been read.
bool ReadCombiner(CRecordReader& r, KCombiner* c) {
    uint32_t mod2 = 0, mod4 = 0;
    if (!ReadMaterialName(r, c->m_pInputProp1, u"input 1") || !ReadMaterialName(r, c->m_pInputProp2, u"input 2") ||
        !r.I32(c->m_nPreStageOperation) || !r.I32(c->m_nStageOperation) || !r.U32(mod2) || !r.U32(mod4))
        return false;
    c->m_bMod2X_AddSig = int32_t(mod2);
    c->m_bMod4X_AddSig2X = int32_t(mod4);
    return true;
}

bool ReadTextureMap(CRecordReader& r, KTextureMap* m) {
    // The two texture slots are looked up with a test of the list's length. If a slot is missing
    // its name is still read and dropped, and the map type after it is found at the right place.
    KMaterialProperity* base = m->m_strTexture.Count() > 0 ? m->m_strTexture[0] : nullptr;
    KMaterialProperity* gloss = m->m_strTexture.Count() > 1 ? m->m_strTexture[1] : nullptr;
    return ReadMaterialName(r, m->m_pCubeMapProp, u"the cube map") &&
           ReadMaterialName(r, base, u"the base texture") && ReadMaterialName(r, gloss, u"the gloss map") &&
           r.I32(m->m_nMapType);
}

bool ReadElasticity(CRecordReader& r, KElasticity* e) {
    int32_t segments = 0;
    // A shift segment takes 16 bytes: two 4-byte rates and an 8-byte duration. Unlike frames or
    // materials it holds no text, so this is its exact size and the count check is exact too.
    if (!ReadMaterialName(r, e->m_pTextureProp, u"the input") || !r.I32(e->m_nTypeMode) || !r.F32(e->m_fXAxisRate) ||
        !r.F32(e->m_fYAxisRate) || !r.F32(e->m_fZAxisRate) || !r.F32(e->m_fUOffset) || !r.F32(e->m_fVOffset) ||
        !r.Count(segments, 16, u"shift segments"))
        return false;
    for (int32_t i = 0; i < segments; ++i) {
        KAxisShiftRate* shift = CreateChild<KAxisShiftRate>();
        if (!shift) return r.Fail(u"no memory for a shift segment");
        // Attached before its fields are read, so a segment that breaks off in the middle belongs
        // to the elasticity object and is not left loose.
        e->m_vecpShift.PushBack(shift);
        if (!r.F32(shift->m_fXAxisRate) || !r.F32(shift->m_fYAxisRate) || !r.F64(shift->m_fDuration)) return false;
    }
    return true;
}

// CRecordReader::Color cannot be used here because it takes the first byte as alpha. The bytes 10,
// 20, 30, 40 must give red 10 and alpha 40; Color would make alpha 10 and red 20 of them.
bool ReadRhythm(CRecordReader& r, KRhythm* rhythm) {
    // The colour is stored red, green, blue, alpha.
    return ReadMaterialName(r, rhythm->m_pTextureProp, u"the input") && r.I32(rhythm->m_nTypeMode) &&
           r.F32(rhythm->m_fCycleTime) && r.U8(rhythm->m_oColor.r) && r.U8(rhythm->m_oColor.g) &&
           r.U8(rhythm->m_oColor.b) && r.U8(rhythm->m_oColor.a);
}

// Maps the stored class code to a class and leaves the new object in created. Null means an
// unlisted code or a creation that yielded nothing. The material callback switches on the same
// codes again to choose the cast and the reader, so a new kind needs a case in both places.
KMaterial* CreateMaterial(uint32_t classCode, KObject*& created) {
    switch (classCode) {
        case eClassKind_TextureAnim: return Create<KTextureAnim>(created);
        case eClassKind_CubeMap: return Create<KCubeMap>(created);
        case eClassKind_Combiner: return Create<KCombiner>(created);
        case eClassKind_TextureMap: return Create<KTextureMap>(created);
        case eClassKind_Elasticity: return Create<KElasticity>(created);
        case eClassKind_Texture: return Create<KTexture>(created);
        case eClassKind_Rhythm: return Create<KRhythm>(created);
        default: return nullptr;
    }
}

// --- mesh records -------------------------------------------------------------------------

bool ReadMeshGeometry(CRecordReader& r, KMesh* mesh) {
    // Reads the part that static and animated meshes share: head, materials, vertices, wedges,
    // faces. Faces refer to wedges and wedges to vertices by index, but nothing is compared here;
    // ValidateMesh does that once all the lists are present.
    int32_t count = 0;
    if (!ReadHead(r, mesh) || !r.Count(count, kMinStringBytes, u"materials")) return false;
    for (int32_t i = 0; i < count; ++i) {
        KMaterialProperity* material = CreateMaterialProperity();
        if (!material) return r.Fail(u"no memory for a material");
        // Pushed even before its name is known, for the mesh has to own it if the read fails. The
        // order of the list matters, since faces refer to materials by their position in it.
        mesh->m_vecpMaterial.PushBack(material);
        if (!ReadMaterialName(r, material, u"a material name")) return false;
    }
    // A vertex is two vectors of three floats, 24 bytes. Count has bounded the number before
    // Resize allocates, so 10 vertices need 240 bytes left in the block.
    if (!r.Count(count, 24, u"vertices")) return false;
    mesh->m_vecVertex.Resize(count);
    for (int32_t i = 0; i < count; ++i) {
        SMeshVertex& v = mesh->m_vecVertex[i];
        if (!r.Vec3(v.m_vPosition) || !r.Vec3(v.m_vNormal)) return false;
    }
    // A stored wedge is 2 bytes of vertex index and five 4-byte fields, 22 bytes together.
    if (!r.Count(count, 22, u"wedges")) return false;
    mesh->m_vecWedge.Resize(count);
    for (int32_t i = 0; i < count; ++i) {
        SMeshWedge& w = mesh->m_vecWedge[i];
        uint16_t vertex = 0;
        if (!r.U16(vertex) || !r.U32(w.m_dwColor) || !r.F32(w.m_fU) || !r.F32(w.m_fV) || !r.F32(w.m_fU2) ||
            !r.F32(w.m_fV2))
            return false;
        // The index is 16 bits in the record and wider in memory, so a wedge from a package can
        // name vertices 0 to 65535 at most, however many the mesh has.
        w.m_dwVertexIndex = vertex;
    }
    // A face is four 16-bit indices and a normal of three floats: 8 + 12 = 20 bytes.
    if (!r.Count(count, 20, u"faces")) return false;
    mesh->m_vecFace.Resize(count);
    for (int32_t i = 0; i < count; ++i) {
        SMeshFace& f = mesh->m_vecFace[i];
        // The material index comes first in the record, last in memory.
        if (!r.U16(f.m_wMaterialIndex) || !r.U16(f.m_wWedgeIndex[0]) || !r.U16(f.m_wWedgeIndex[1]) ||
            !r.U16(f.m_wWedgeIndex[2]) || !r.Vec3(f.m_vNormal))
            return false;
    }
    return true;
}

// Takes 48 bytes whose order differs from what the names suggest: m_fExtra8 comes before
// m_fExtra7, and the sphere's radius before its centre. Swapping any two would still read without
// an error and give wrong bounds.
bool ReadMeshBounds(CRecordReader& r, KMesh* mesh) {
    CKBox& box = mesh->m_Box;
    SBoundingSphere& sphere = mesh->m_BoundingSphere;
    return r.Vec3(box.m_vCornerA) && r.Vec3(box.m_vCornerB) && r.F32(box.m_fExtra8) && r.F32(box.m_fExtra7) &&
           r.F32(sphere.m_fRadius) && r.F32(sphere.m_vCenter.x) && r.F32(sphere.m_vCenter.y) &&
           r.F32(sphere.m_vCenter.z);
}

// The checks that must hold before a mesh is built: every index in range,
// every position a finite point.
bool ValidateMesh(CRecordReader& r, KMesh* mesh, const char16_t* checkErrorText) {
    KBasicString why;
    // An empty reason is the sign of success throughout this function. The index checks come
    // first, and a mesh that fails one of them is refused without looking at its positions.
    if (!mesh->CheckData()) {
        why = u"a face names a wedge, or a wedge a vertex, that is not there";
    } else if (!mesh->CheckMaterialIndices()) {
        why.sprintf(u"a face names a material past the %d materials", mesh->m_vecpMaterial.Count());
    } else {
        // The loop condition also tests the reason, so the scan ends at the first bad vertex and
        // the log names that one.
        for (int32_t i = 0; i < mesh->m_vecVertex.Count() && why.IsEmpty(); ++i) {
            const KVector3& p = mesh->m_vecVertex[i].m_vPosition;
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                why.sprintf(u"vertex %d is not a finite point", i);
        }
    }
    if (why.IsEmpty()) return true;
    // The caller's text is used as the format string itself, so it carries its own newline and
    // must not contain a percent sign. It is logged as a notice in addition to the error line from
    // Fail.
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, checkErrorText);
    return r.Fail(why);
}

// The last step for both mesh kinds. Validation has to come before BuildMesh and ComputeOBB, which
// work on the finished mesh; an index out of range must be stopped here. The caller must have read
// all of its record's fields by now.
KResource* FinishMesh(CRecordReader& r, KMesh* mesh, const char16_t* checkErrorText) {
    if (!ValidateMesh(r, mesh, checkErrorText)) return nullptr;
    mesh->BuildMesh();
    mesh->ComputeOBB();
    return mesh;
}

// --- skeletal records -----------------------------------------------------------------------

template <class T, class ReadOne>
bool ReadList(CRecordReader& r, KVector<T>& list, int64_t elementBytes, const char16_t* what, ReadOne readOne) {
    // For lists of plain values held directly in the vector. The list is sized once, after the
    // count has been checked, and each element is then filled in place, so a failure midway leaves
    // the full length with the later elements unread. Lists of separate objects go through loops
    // with PushBack instead.
    int32_t count = 0;
    if (!r.Count(count, elementBytes, what)) return false;
    list.Resize(count);
    for (int32_t i = 0; i < count; ++i)
        if (!readOne(list[i])) return false;
    return true;
}

// Seven lists stand one after another, each with its own count, and the first failure ends the
// chain. A level with every list empty is therefore seven counts, or 28 bytes, which is the
// minimum ReadSkeletalMesh uses for a level.
bool ReadLOD(CRecordReader& r, SSkelLODMesh* lod) {
    return ReadList(r, lod->m_vecSkinStream, 4, u"skinning words", [&](uint32_t& w) { return r.U32(w); }) &&
           ReadList(r, lod->m_vecPoint, 24, u"points",
                    [&](SSkelPoint& p) {
                        // A position is stored as floats but the normal as three 32-bit integers;
                        // reading the normal as floats would take the same 24 bytes and give
                        // meaningless values.
                        return r.F32(p.m_fX) && r.F32(p.m_fY) && r.F32(p.m_fZ) && r.I32(p.m_nNormalX) &&
                               r.I32(p.m_nNormalY) && r.I32(p.m_nNormalZ);
                    }) &&
           ReadList(r, lod->m_vecBatch, 24, u"batches",
                    [&](SSkelBatch& b) {
                        for (uint32_t& v : b.m_adwValues)
                            if (!r.U32(v)) return false;
                        return true;
                    }) &&
           ReadList(r, lod->m_vecIndex, 2, u"indices", [&](uint16_t& i) { return r.U16(i); }) &&
           ReadList(r, lod->m_vecInfluence, 8, u"influences",
                    [&](SSkelInfluence& e) {
                        // Stored value, u16, u16; kept u16, u16, value with the two u16 swapped.
                        return r.U32(e.m_dwValue) && r.U16(e.m_wSecond) && r.U16(e.m_wFirst);
                    }) &&
           ReadList(r, lod->m_vecWedge, 10, u"render vertices",
                    [&](SSkelWedge& w) { return r.U16(w.m_wPointIndex) && r.F32(w.m_fU) && r.F32(w.m_fV); }) &&
           ReadList(r, lod->m_vecFace, 20, u"faces", [&](SSkelFace& f) {
               // Four 16-bit indices and three floats make the 20 bytes given to ReadList. They
               // are read one by one, so padding in SSkelFace has no effect on the stored layout.
               return r.U16(f.m_wIndex[0]) && r.U16(f.m_wIndex[1]) && r.U16(f.m_wIndex[2]) && r.U16(f.m_wIndex[3]) &&
                      r.F32(f.m_fNormal[0]) && r.F32(f.m_fNormal[1]) && r.F32(f.m_fNormal[2]);
           });
}

KResource* ReadSkeletalMesh(CRecordReader& r, KObject*& created) {
    KSkeletalMesh* mesh = Create<KSkeletalMesh>(created);
    if (!mesh) return nullptr;
    int32_t count = 0;
    // The smallest bone is an empty name of 6 bytes and 32 bytes for its words and parent index.
    // count is used again for the levels and the particles further down, each time refilled by
    // Count before its loop.
    if (!ReadHead(r, mesh) || !r.U32(mesh->m_dwMeshValue) || !r.Count(count, kMinStringBytes + 32, u"bones"))
        return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        auto* bone = new SMeshBone;
        // In the list before its name is read, so a bone with a damaged name is still reachable
        // through the mesh.
        mesh->m_vecpMeshBone.PushBack(bone);
        if (!r.String(bone->m_strName, u"a bone name")) return nullptr;
        for (uint32_t& v : bone->m_adwValues)
            if (!r.U32(v)) return nullptr;
        if (!r.I32(bone->m_nParentIndex)) return nullptr;
    }
    // A bind frame is four vectors, the origin and three axes, of 12 bytes each: 48 bytes.
    if (!ReadList(r, mesh->m_vecRefCoords, 48, u"bind frames", [&](KCoords& c) {
            return r.Vec3(c.origin) && r.Vec3(c.xAxis) && r.Vec3(c.yAxis) && r.Vec3(c.zAxis);
        }))
        return nullptr;
    if (!r.Count(count, 7 * 4, u"levels of detail")) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        auto* lod = new SSkelLODMesh;
        mesh->m_vecpLODMesh.PushBack(lod);
        if (!ReadLOD(r, lod)) return nullptr;
    }
    // The minimum adds up to 27 bytes: a flag byte, a 4-byte bone index, an empty name of 6, and
    // 16 for the offset and the scale.
    if (!r.Count(count, 1 + 4 + kMinStringBytes + 16, u"particles")) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        KParticleInfo* info = CreateChild<KParticleInfo>();
        // Fail returns a bool while this function returns a pointer, so the comma drops the false
        // and null is returned. The same form appears in the other readers that return a resource.
        if (!info) return r.Fail(u"no memory for a particle"), nullptr;
        mesh->m_vecpParticleInfo.PushBack(info);
        if (!r.U8(info->m_bUnLinkBone) || !r.I32(info->m_nBoneIndex) ||
            !r.String(info->m_strEmitterPkgName, u"an emitter name") || !r.Vec3(info->m_vOffset) ||
            !r.F32(info->m_fScale))
            return nullptr;
    }
    KBasicString why;
    // The checks wait until the entire record is read, because they need the lists together: first
    // the bones, then each level. The first fault ends the search, and for a level the reason is
    // prefixed with its index.
    if (!mesh->ValidateBones(why)) return r.Fail(why), nullptr;
    for (int32_t i = 0; i < mesh->m_vecpLODMesh.Count(); ++i) {
        if (!mesh->ValidateLOD(*mesh->m_vecpLODMesh[i], why)) {
            KBasicString text;
            text.sprintf(u"level %d: %s", i, why);
            return r.Fail(text), nullptr;
        }
    }
    // Runs only on a mesh whose bones and levels have passed the checks, and after the last list
    // has been filled.
    mesh->ComputeMeshInfo();
    return mesh;
}

// The three lists carry separate counts that are not compared here; ValidateTracks looks at the
// tracks after the full animation is in. A track without any keys is three counts, the 12 bytes
// that the motion loop uses as its minimum.
bool ReadTrack(CRecordReader& r, STrackBones* track) {
    return ReadList(r, track->m_vecRotKey, 16, u"rotation keys",
                    [&](KQuaternion& q) { return r.F32(q.x) && r.F32(q.y) && r.F32(q.z) && r.F32(q.w); }) &&
           ReadList(r, track->m_vecPosKey, 12, u"position keys", [&](KVector3& p) { return r.Vec3(p); }) &&
           ReadList(r, track->m_vecKeyTime, 4, u"key times", [&](float& t) { return r.F32(t); });
}

// The sound and emitter names lie in the middle of the fixed fields, so the offsets after them
// vary from one hit frame to the next and the fields can only be read in sequence. With both names
// empty it takes 2 + 6 + 4 + 12 + 16 = 40 bytes.
bool ReadHitFrame(CRecordReader& r, KHitFrames* hit) {
    return r.U16(hit->m_wFrameIndex) && r.U8(hit->m_bEnableSound) && r.String(hit->m_strSoundResName, u"a sound name") &&
           r.U8(hit->m_bIsFootStep) && r.U8(hit->m_bEnableUserDefineHit) && r.U8(hit->m_byUserDefineHitType) &&
           r.U8(hit->m_bEnableParticle) && r.U8(hit->m_bUnLinkBone) && r.I32(hit->m_nBoneIndex) &&
           r.String(hit->m_strEmitterPkgName, u"an emitter name") && r.Vec3(hit->m_vOffset) && r.F32(hit->m_fScale);
}

// The flag for parallel material is a full 32-bit word, unlike the fade type, which is one byte.
// It is kept in a local and stored once the remaining fields have arrived.
bool ReadRemainImage(CRecordReader& r, KRemainImageData* image) {
    uint32_t parallel = 0;
    if (!r.I32(image->m_nStartTrackFrame) || !r.I32(image->m_nFadeTrackFrame) || !r.I32(image->m_nEndTrackFrame) ||
        !r.String(image->m_strBoneName, u"a bone name") || !r.Vec3(image->m_vBoneOffset) || !r.F32(image->m_fLength) ||
        !r.Color(image->m_oColor) || !r.String(image->m_strMaterial, u"a material name") || !r.U32(parallel) ||
        !r.U8(image->m_byFadeType) || !r.F32(image->m_fDecayWeight))
        return false;
    image->m_bParallelMaterial = int32_t(parallel);
    return true;
}

KResource* ReadSkeletalAnimation(CRecordReader& r, KObject*& created) {
    KSkeletalAnimation* anim = Create<KSkeletalAnimation>(created);
    if (!anim) return nullptr;
    int32_t count = 0;
    if (!ReadHead(r, anim) || !r.Count(count, kMinStringBytes + 4, u"bones")) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        auto* bone = new SAnimBone;
        anim->m_vecpBone.PushBack(bone);
        if (!r.String(bone->m_strName, u"a bone name") || !r.I32(bone->m_nValue)) return nullptr;
    }
    int32_t motions = 0;
    // The smallest motion is 28 bytes: an empty name of 6, the 2-byte end frame, two floats, and
    // the counts of its tracks, hit frames and after-images, which are there even when the lists
    // are empty.
    if (!r.Count(motions, kMinStringBytes + 2 + 8 + 12, u"motions")) return nullptr;
    for (int32_t m = 0; m < motions; ++m) {
        KMotionFrames* motion = CreateChild<KMotionFrames>();
        if (!motion) return r.Fail(u"no memory for a motion"), nullptr;
        // The motion joins the animation before its own lists are read. A failure deep inside a
        // track or hit frame then needs no cleanup at that level, because everything hangs from
        // the object in created.
        anim->m_vecpMotionFrames.PushBack(motion);
        if (!r.String(motion->m_strName, u"a motion name") || !r.U16(motion->m_wEndFrame) ||
            !r.F32(motion->m_fTotalFrame) || !r.F32(motion->m_fFrameRate) || !r.Count(count, 12, u"tracks"))
            return nullptr;
        for (int32_t t = 0; t < count; ++t) {
            auto* track = new STrackBones;
            motion->m_vecpTrackBones.PushBack(track);
            if (!ReadTrack(r, track)) return nullptr;
        }
        if (!r.Count(count, 2 + 6 + 4 + 2 * kMinStringBytes + 16, u"hit frames")) return nullptr;
        for (int32_t h = 0; h < count; ++h) {
            KHitFrames* hit = CreateChild<KHitFrames>();
            if (!hit) return r.Fail(u"no memory for a hit frame"), nullptr;
            motion->m_vecpHitFrame.PushBack(hit);
            if (!ReadHitFrame(r, hit)) return nullptr;
        }
        if (!r.Count(count, 12 + 2 * kMinStringBytes + 16 + 4 + 4 + 1 + 4, u"after-images")) return nullptr;
        for (int32_t a = 0; a < count; ++a) {
            KRemainImageData* image = CreateChild<KRemainImageData>();
            if (!image) return r.Fail(u"no memory for an after-image"), nullptr;
            motion->m_vecpRemainImageRes.PushBack(image);
            // Neither index is stored in the record; both come from the loops. The first
            // after-image of the third motion gets motion index 2 and remain index 0, so the order
            // of the motions in the package is part of the data.
            image->m_nMotionIndex = m;
            image->m_nRemainIndex = a;
            if (!ReadRemainImage(r, image)) return nullptr;
        }
    }
    KBasicString why;
    // Done after the last motion, when the bones and all the tracks are present. An animation that
    // fails is refused as a whole, not only the motion at fault.
    if (!anim->ValidateTracks(why)) return r.Fail(why), nullptr;
    return anim;
}

// --- particle records ---------------------------------------------------------------------

template <class Key, class ReadKey>
bool ReadKeys(CRecordReader& r, KVector<Key*>& list, int64_t keyBytes, ReadKey readKey) {
    // The counterpart of ReadList for keys that are separate objects. Each key is created,
    // attached to the list and only then read, so the emitter owns a key that breaks off.
    int32_t count = 0;
    if (!r.Count(count, keyBytes, u"scale keys")) return false;
    for (int32_t i = 0; i < count; ++i) {
        Key* key = CreateChild<Key>();
        if (!key) return r.Fail(u"no memory for a scale key");
        list.PushBack(key);
        if (!readKey(key)) return false;
    }
    return true;
}

bool ReadEmitterCommon(CRecordReader& r, KEmitter* e) {
    // Seven key lists open the record, and each one's count is there even when it is empty. The
    // byte sizes given are exact: a rotation key, for instance, is a time and three ranges of two
    // floats, 4 + 24 = 28.
    if (!ReadKeys(r, e->m_vecpColorScale, 8,
                  [&](KParticleColorScale* k) { return r.F32(k->m_fRelativeTime) && r.Color(k->m_Color); }) ||
        !ReadKeys(r, e->m_vecpRevolutionScale, 16,
                  [&](KParticleRevolutionScale* k) {
                      return r.F32(k->m_fRelativeTime) && r.Vec3(k->m_vRelativeRevolution);
                  }) ||
        !ReadKeys(r, e->m_vecpRotationScale, 28,
                  [&](KParticleRotationScale* k) { return r.F32(k->m_fRelativeTime) && r.Range3(k->m_vRelativeSpins); }) ||
        !ReadKeys(r, e->m_vecpSizeScale, 16,
                  [&](KTimeScale* k) { return r.F32(k->m_fRelativeTime) && r.Vec3(k->m_vRelativeSize); }) ||
        !ReadKeys(r, e->m_vecpVectorScale, 16,
                  [&](KTimeScale* k) { return r.F32(k->m_fRelativeTime) && r.Vec3(k->m_vRelativeSize); }) ||
        !ReadKeys(r, e->m_vecpSubdivisionScale, 4, [&](KSubdivisionScale* k) { return r.F32(k->m_fSubdivision); }) ||
        !ReadKeys(r, e->m_vecpVelocityScale, 16, [&](KParticleVelocityScale* k) {
            return r.F32(k->m_fRelativeTime) && r.Vec3(k->m_vRelativeVelocity);
        }))
        return false;

    // Twenty flags of one byte each, in stored order. The position in this table is all that ties
    // a byte to its meaning, so adding, removing or moving an entry shifts the flags behind it and
    // the fields after them.
    uint8_t* flags[] = {&e->m_bEnableCollision,  &e->m_bUseColorScale,       &e->m_bFadeOut,
                        &e->m_bFadeIn,           &e->m_bZWriteEnable,        &e->m_bRespawnDeadParticles,
                        &e->m_bAutoReset,        &e->m_bDisabled,            &e->m_bAlphaTest,
                        &e->m_bUseRevolution,    &e->m_bUseRevolutionScale,  &e->m_bSpinParticles,
                        &e->m_bUseSizeScale,     &e->m_bUseRegularSizeScale, &e->m_bUniformSize,
                        &e->m_bAutomaticInitialSpawning, &e->m_bUseSubdivisionScale, &e->m_bUseRandomSubdivision,
                        &e->m_bUseVelocityScale, &e->m_bDirectToOtherEmitter};
    for (uint8_t* flag : flags)
        if (!r.U8(*flag)) return false;

    uint32_t enableSound = 0, loop = 0, independent = 0;
    // From here on ok gathers the result over several statements. Once it is false the && stops
    // each later statement before its first read, so splitting the long chain changes neither the
    // order nor the single refusal.
    bool ok = r.Vec3(e->m_vAcceleration) && r.F32(e->m_fColorScaleRepeats) && r.Range3(e->m_ColorRandRange);
    for (float& f : e->m_FadeOutFactor) ok = ok && r.F32(f);
    for (float& f : e->m_FadeInFactor) ok = ok && r.F32(f);
    ok = ok && r.F32(e->m_fFadeOutStartTime) && r.F32(e->m_fFadeInEndTime) && r.I32(e->m_nOrientationMode) &&
         r.I32(e->m_nCoordinateSystem) && r.I32(e->m_nNumParticles) && r.Rotation(e->m_OrientationRange);
    // The single ranges of an emitter are stored with the maximum first and are read with reversed
    // set, while the three-axis ranges read by Range3 hold the minimum first. Both layouts take 8
    // bytes per range, so a wrong flag raises no error.
    ok = ok && r.Range(e->m_AutoResetTimeRange, true) && r.I32(e->m_nStartLocationShape) && r.I32(e->m_nSphereType) &&
         r.I32(e->m_nSpawnType) && r.U16(e->m_wSequenceInitRot) && r.I32(e->m_nAddLocationFromOtherEmitter) &&
         r.Vec3(e->m_vStartLocationOffset) && r.Range(e->m_SphereRadiusRange, true) &&
         r.Range3(e->m_StartLocationPolarRange) && r.Range3(e->m_StartLocationRange);
    ok = ok && r.U8(e->m_bUseVectorScale) && r.I32(e->m_nAlphaRef) && r.F32(e->m_fRevolutionScaleRepeats) &&
         r.Range3(e->m_RevolutionCenterOffsetRange) && r.Range3(e->m_RevolutionsPerSecondRange) &&
         r.Range3(e->m_StartSpinRange);
    ok = ok && r.I32(e->m_nUseRotationFrom) && r.Vec3(e->m_vSpinCCWorCW) && r.Rotation(e->m_RotationOffset) &&
         r.Range3(e->m_SpinsPerSecondRange);
    ok = ok && r.U8(e->m_bUseRotationScale) && r.F32(e->m_fRotationScaleRepeats) && r.F32(e->m_fSizeScaleRepeats) &&
         r.Range3(e->m_StartSizeRange);
    // The sound flag and the loop flag are 32-bit words here, not bytes like the twenty flags
    // above, and the delay time is an 8-byte double between 4-byte fields.
    ok = ok && r.String(e->m_strSoundPkg, u"the sound name") && r.U32(enableSound) && r.I32(e->m_nSoundMode) &&
         r.U32(loop) && r.F64(e->m_fDelayTime) && r.F32(e->m_fSoundMaxRange) && r.F32(e->m_fSoundMinRange) &&
         r.F32(e->m_fReserved) && r.F32(e->m_fInitialParticlesPerSecond) && r.I32(e->m_nDrawStyle);
    ok = ok && r.I32(e->m_nTextureUSubdivisions) && r.I32(e->m_nTextureVSubdivisions) &&
         r.I32(e->m_nSubdivisionStart) && r.I32(e->m_nSubdivisionEnd);
    ok = ok && r.String(e->m_strMaterialRes, u"the material name");
    ok = ok && r.U8(e->m_bUseD3DBlendMode) && r.I32(e->m_nSourceBlendMode) && r.I32(e->m_nDestBlendMode) &&
         r.F32(e->m_fSecondsBeforeInactive);
    ok = ok && r.Range(e->m_InitialTimeRange, true) && r.Range(e->m_LifetimeRange, true) &&
         r.Range(e->m_InitialDelayRange, true);
    ok = ok && r.I32(e->m_nAddVelocityFromOtherEmitter) && r.I32(e->m_nVelocityDirection) &&
         r.F32(e->m_fVelocityScaleRepeats) && r.Vec3(e->m_vMaxAbsVelocity) &&
         r.Range(e->m_StartVelocityRadialRange, true) && r.Range3(e->m_StartVelocityRange) &&
         r.Range3(e->m_VelocityLossRange) && r.Range3(e->m_AddVelocityMultiplierRange) && r.Vec3(e->m_vMinAbsVelocity);
    ok = ok && r.F32(e->m_fWarmupTicksPerSecond) && r.F32(e->m_fRelativeWarmupTime) && r.U32(independent) &&
         r.F32(e->m_fIndependentOverTimeRate);
    if (!ok) return false;
    // The three wide flags are copied only after the full common part has been read; a refused
    // emitter is destroyed by ReadParticle anyway.
    e->m_bEnableSound = int32_t(enableSound);
    e->m_bLoop = int32_t(loop);
    e->m_bIndependentOverTime = int32_t(independent);
    return true;
}

bool ReadEmitterKind(CRecordReader& r, KEmitter* e) {
    // The choice follows the created object's own type and not the tag text, so each cast below
    // matches the class that CreateEmitter made. These fields come directly after the common part,
    // so ReadEmitterCommon must have succeeded first.
    switch (e->GetEmitterType()) {
        case eEmitterType_Sprite: {
            auto* s = static_cast<KSpriteEmitter*>(e);
            return r.U8(s->m_bUseDepthBias) && r.F32(s->m_fDepthBias) && r.I32(s->m_nUseDirectionAs) &&
                   r.Vec3(s->m_vProjectionNormal) && r.U8(s->m_bShowAssignUVBlock) && r.U8(s->m_byUSubdivisions) &&
                   r.String(s->m_strUBlockIndex, u"the block index") && r.Range3(s->m_ReservedRange);
        }
        case eEmitterType_Mesh: {
            auto* m = static_cast<KMeshEmitter*>(e);
            return r.String(m->m_strStaticMeshResName, u"the mesh name") && r.U8(m->m_bUseMeshMaterial) &&
                   r.Range3(m->m_MeshRot) && r.I32(m->m_nUseDirectionAs);
        }
        case eEmitterType_Spark: {
            auto* s = static_cast<KSparkEmitter*>(e);
            return r.Range(s->m_LineSegmentsRange, true) && r.Range(s->m_TimeBeforeVisibleRange, true) &&
                   r.Range(s->m_TimeBetweenSegmentsRange, true);
        }
        case eEmitterType_Beam: {
            auto* b = static_cast<KBeamEmitter*>(e);
            // The first three ranges are single ones with the maximum first; the noise and beam
            // end ranges have three axes and hold the minimum first.
            return r.U8(b->m_bUseBranching) && r.U8(b->m_bLinkupLifetime) && r.Range(b->m_BranchProbability, true) &&
                   r.Range(b->m_BranchHFPointsRange, true) && r.Range(b->m_BranchSpawnAmountRange, true) &&
                   r.I32(b->m_nLowFrequencyPoints) && r.I32(b->m_nHighFrequencyPoints) &&
                   r.Range3(b->m_vLowFrequencyNoiseRange) && r.Range3(b->m_vHighFrequencyNoiseRange) &&
                   r.Range3(b->m_oBeamEndRange) && r.U8(b->m_bUseEndPoint) && r.Vec3(b->m_vEndPoint);
        }
        case eEmitterType_Track: {
            auto* t = static_cast<KTrackEmitter*>(e);
            return r.U8(t->m_bySegmentNum) && r.F32(t->m_fLineWidth) && r.F32(t->m_fSampleDiffTime) &&
                   r.I32(t->m_nFaceToType) && r.Vec3(t->m_vFaceToDir);
        }
        default: return r.Fail(u"an emitter of no known kind");
    }
}

// The tag must match exactly, including case and the space before Tag. Null stands for an unknown
// tag as well as for a failed creation, and ReadParticle reports both with the tag's text. A new
// emitter kind needs a line here and a case in ReadEmitterKind.
KEmitter* CreateEmitter(const KBasicString& tag) {
    if (tag == u"SpriteEmitter Tag") return CreateChild<KSpriteEmitter>();
    if (tag == u"MeshEmitter Tag") return CreateChild<KMeshEmitter>();
    if (tag == u"SparkEmitter Tag") return CreateChild<KSparkEmitter>();
    if (tag == u"BeamEmitter Tag") return CreateChild<KBeamEmitter>();
    if (tag == u"TrackEmitter Tag") return CreateChild<KTrackEmitter>();
    return nullptr;
}

// The smallest emitter record: a tag, seven key counts, the flags and the
// fixed fields around the two names.
constexpr int64_t kMinEmitterBytes = kMinStringBytes + 7 * 4 + 20 + 2 * kMinStringBytes;

// The one reader that does not start with ReadHead: the record holds a full name in place of
// separate package and object names, and no accounted size is read or set.
KResource* ReadParticle(CRecordReader& r, KObject*& created) {
    KParticle* particle = Create<KParticle>(created);
    if (!particle) return nullptr;
    int32_t emitters = 0;
    // The emitter count stands at the very front, well before the emitters, so it is checked
    // against bytes that include the particle's own fields. At 66 bytes for the smallest emitter,
    // a count of 3 needs at least 198 bytes left.
    if (!r.Count(emitters, kMinEmitterBytes, u"emitters") || !r.String(particle->m_strFullName, u"the package name") ||
        !r.U8(particle->m_bAutoDestroy) || !r.U8(particle->m_bAcceptLight) || !r.U8(particle->m_bKeepAttach) ||
        !r.U8(particle->m_bDelayFollow))
        return nullptr;
    // The console's "!SHAN" makes every package read destroy itself when done.
    if (g_pKEngine && g_pKEngine->m_bShan) particle->m_bAutoDestroy = 1;
    if (!r.Vec3(particle->m_vEmitterSize) || !r.Range(particle->m_EntireInitialDelayRange, true)) return nullptr;
    // Splits the full name just read into its package and object parts, the two names that
    // ReadHead would have read for the other kinds.
    const SResourceName name(particle->m_strFullName);
    particle->m_strPkgName = name.m_strPkgName;
    particle->m_strObjName = name.m_strObjName;

    for (int32_t i = 0; i < emitters; ++i) {
        KBasicString tag;
        if (!r.String(tag, u"an emitter tag")) return nullptr;
        KEmitter* emitter = CreateEmitter(tag);
        if (!emitter) {
            KBasicString why;
            why.sprintf(u"emitter %d has the unknown tag \"%s\"", i, tag);
            return r.Fail(why), nullptr;
        }
        // Set before any field is read, so the emitter knows its particle from the start of its
        // reading.
        emitter->m_pOwnerParticle = particle;
        if (!ReadEmitterCommon(r, emitter) || !ReadEmitterKind(r, emitter)) {
            // The emitter is not yet in the particle's list, so destroying the particle would not
            // reach it. It has to be destroyed here, before null makes the guard destroy the
            // particle.
            DiscardObject(emitter);
            return nullptr;
        }
        // Only a completely read emitter joins the list. If the next one is refused, those already
        // attached go with the particle.
        particle->m_vecpParticleEmitters.PushBack(emitter);
    }
    return particle;
}

}  // namespace

// --- the callbacks -----------------------------------------------------------------------

int CResourceManager::OpenMaterialCallBackForResourceRiri(CKArchive* archive, KResource** outResource) {
    return RunRecordReader(u"CResourceManager::OpenMaterialCallBackForResourceRiri", archive, outResource,
                           [](CRecordReader& r, KObject*& created) -> KResource* {
                               uint32_t classCode = 0;
                               // The class code precedes even the common head, because it decides
                               // which object has to exist before the names can be stored in it.
                               if (!r.U32(classCode)) return nullptr;
                               KMaterial* material = CreateMaterial(classCode, created);
                               if (!material) {
                                   KBasicString why;
                                   why.sprintf(u"material class code %u", classCode);
                                   return r.Fail(why), nullptr;
                               }
                               uint32_t acceptLight = 0;
                               // These fields are common to all material kinds and come before the
                               // part that belongs to one kind. The first flag is a 32-bit word
                               // and the second a single byte.
                               if (!ReadHead(r, material) || !r.U32(acceptLight) ||
                                   !r.U8(material->m_bAcceptSkyColorBlend))
                                   return nullptr;
                               material->m_bAcceptLight = int32_t(acceptLight);
                               bool ok = false;
                               // The casts hold because CreateMaterial chose the class from this
                               // same code. A code it does not know has already been refused
                               // above, so the default case is not reached, and ok would stay
                               // false if it were.
                               switch (classCode) {
                                   case eClassKind_Texture: ok = ReadTexture(r, static_cast<KTexture*>(material)); break;
                                   case eClassKind_CubeMap: ok = ReadCubeMap(r, static_cast<KCubeMap*>(material)); break;
                                   case eClassKind_TextureAnim:
                                       ok = ReadTextureAnim(r, static_cast<KTextureAnim*>(material));
                                       break;
                                   case eClassKind_Combiner: ok = ReadCombiner(r, static_cast<KCombiner*>(material)); break;
                                   case eClassKind_TextureMap:
                                       ok = ReadTextureMap(r, static_cast<KTextureMap*>(material));
                                       break;
                                   case eClassKind_Elasticity:
                                       ok = ReadElasticity(r, static_cast<KElasticity*>(material));
                                       break;
                                   case eClassKind_Rhythm: ok = ReadRhythm(r, static_cast<KRhythm*>(material)); break;
                                   default: break;
                               }
                               return ok ? material : nullptr;
                           });
}

int CResourceManager::OpenSoundCallBackForResourceRiri(CKArchive* archive, KResource** outResource) {
    return RunRecordReader(
        u"CResourceManager::OpenSoundCallBackForResourceRiri", archive, outResource,
        [](CRecordReader& r, KObject*& created) -> KResource* {
            KAudio* audio = Create<KAudio>(created);
            if (!audio) return nullptr;
            SWaveFormat& f = audio->m_WaveFormat;
            SAudioInfo& info = audio->m_oAudioInfo;
            // The wave format is read field by field after the length and the audio settings. The
            // extra size is kept as a plain number; the samples follow directly after it.
            if (!ReadHead(r, audio) || !r.F32(audio->m_fLength) || !r.F32(info.fGain) || !r.F32(info.fMaxDistance) ||
                !r.F32(info.fMinDistance) || !r.U16(f.m_wFormatTag) || !r.U16(f.m_wChannels) ||
                !r.U32(f.m_dwSamplesPerSec) || !r.U32(f.m_dwAvgBytesPerSec) || !r.U16(f.m_wBlockAlign) ||
                !r.U16(f.m_wBitsPerSample) || !r.U16(f.m_wExtraSize))
                return nullptr;
            // The accounted size is also the byte count of the samples.
            const uint32_t size = audio->GetResourceSize();
            // Checked before the allocation, so a damaged size is refused and does not reserve
            // memory. With 1000 bytes left a size of 1000 passes and 1001 does not.
            if (int64_t(size) > r.Remaining()) {
                KBasicString why;
                why.sprintf(u"%u sample bytes with %d bytes left", size, int32_t(r.Remaining()));
                return r.Fail(why), nullptr;
            }
            audio->m_dwDataSize = size;
            // A sound without samples is accepted: no buffer is allocated, the data size is 0 and
            // the record still counts as read.
            if (size > 0) {
                // Stored in the audio object before it is filled, so the object owns the buffer if
                // the read below fails.
                audio->m_pData = new (std::nothrow) uint8_t[size];
                if (!audio->m_pData) return r.Fail(u"no memory for the samples"), nullptr;
                if (!r.Bytes(audio->m_pData, size)) return nullptr;
            }
            return audio;
        });
}

int CResourceManager::OpenStaticMeshCallBackForResourceRiri(CKArchive* archive, KResource** outResource) {
    return RunRecordReader(u"CResourceManager::OpenStaticMeshCallBackForResourceRiri", archive, outResource,
                           [](CRecordReader& r, KObject*& created) -> KResource* {
                               KStaticMesh* mesh = Create<KStaticMesh>(created);
                               if (!mesh || !ReadMeshGeometry(r, mesh)) return nullptr;
                               // A static mesh has its emitter fields between the geometry and the
                               // bounds. An animated mesh has the bounds right after the geometry,
                               // which is why ReadMeshBounds is not part of ReadMeshGeometry.
                               if (!r.String(mesh->m_strEmitterPkgName, u"the emitter name") ||
                                   !r.Vec3(mesh->m_oEmitterOffset) || !r.Vec3(mesh->m_oEmitterScale) ||
                                   !r.U32(mesh->m_bRotateEmitter) || !ReadMeshBounds(r, mesh))
                                   return nullptr;
                               return FinishMesh(r, mesh, u"Error !!! staticMesh data check error.\n");
                           });
}

int CResourceManager::OpenAnimMeshCallBackForResourceRiri(CKArchive* archive, KResource** outResource) {
    return RunRecordReader(
        u"CResourceManager::OpenAnimMeshCallBackForResourceRiri", archive, outResource,
        [](CRecordReader& r, KObject*& created) -> KResource* {
            KAnimMesh* mesh = Create<KAnimMesh>(created);
            if (!mesh || !ReadMeshGeometry(r, mesh) || !ReadMeshBounds(r, mesh)) return nullptr;
            int32_t frames = 0, perFrame = 0;
            if (!r.I32(frames) || !r.I32(perFrame)) return nullptr;
            // If either number is zero or negative, no key frames are read and the mesh is still
            // accepted, with an empty key frame list.
            if (frames > 0 && perFrame > 0) {
                const int64_t bytes = int64_t(frames) * (4 + 12 * int64_t(perFrame));
                KBasicString why;
                if (bytes > r.Remaining()) {
                    why.sprintf(u"%d key frames of %d positions cannot fit in the %d bytes left", frames, perFrame,
                                int32_t(r.Remaining()));
                    return r.Fail(why), nullptr;
                }
                // Playing interpolates one position per vertex.
                if (perFrame != mesh->m_vecVertex.Count()) {
                    // The same notice that FinishMesh would give, logged here because the mismatch
                    // is found before a single key frame is created. With 100 vertices, key frames
                    // of 99 or 101 positions are both refused.
                    CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory,
                                                        u"Error !!! AnimMesh data check error.\n");
                    why.sprintf(u"%d positions per key frame for %d vertices", perFrame, mesh->m_vecVertex.Count());
                    return r.Fail(why), nullptr;
                }
                for (int32_t k = 0; k < frames; ++k) {
                    // A key frame is a 4-byte time and 12 bytes per position, so one for 100
                    // vertices takes 1204 bytes. It joins the mesh's list before it is filled.
                    auto* frame = new SAnimKeyFrame;
                    mesh->m_vecpKeyFrame.PushBack(frame);
                    if (!r.U32(frame->m_dwTime)) return nullptr;
                    frame->m_vecPosition.Resize(perFrame);
                    for (int32_t i = 0; i < perFrame; ++i)
                        if (!r.Vec3(frame->m_vecPosition[i])) return nullptr;
                }
            }
            // Runs for meshes with and without key frames. It checks the base geometry; the number
            // of positions per key frame has been compared above, and the key positions themselves
            // are not tested for being finite.
            return FinishMesh(r, mesh, u"Error !!! AnimMesh data check error.\n");
        });
}

// The record has no class code, so the reader can create its object at once. ReadSkeletalMesh
// takes the reader and created and returns the resource or null, which is all that RunRecordReader
// asks of it.
int CResourceManager::OpenSkeletalCallBackForResourceRiri(CKArchive* archive, KResource** outResource) {
    return RunRecordReader(u"CResourceManager::OpenSkeletalCallBackForResourceRiri", archive, outResource,
                           &ReadSkeletalMesh);
}

int CResourceManager::OpenAnimationCallBackForResourceRiri(CKArchive* archive, KResource** outResource) {
    return RunRecordReader(u"CResourceManager::OpenAnimationCallBackForResourceRiri", archive, outResource,
                           &ReadSkeletalAnimation);
}

// Emitter packages yield a KParticle that holds its emitters, not a single emitter. If one emitter
// in the record is refused, the entire particle is refused with it.
int CResourceManager::OpenEmitterCallBackForResourceRiri(CKArchive* archive, KResource** outResource) {
    return RunRecordReader(u"CResourceManager::OpenEmitterCallBackForResourceRiri", archive, outResource,
                           &ReadParticle);
}
