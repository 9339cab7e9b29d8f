// Material and sound package records: each class's record read field by
// field, the sample tree's packages at both archive versions, and damaged
// records refused with a log line.
#include <gtest/gtest.h>

#include "audio/KAudio.h"
#include "KLogCapture.h"
#include "resources/KMaterial.h"
#include "resources/KRecordReader.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "MaterialTestSupport.h"
#include "PackageWriter.h"
#include "SkinWriter.h"

using namespace PackageWriter;
using GameTreeWriter::ArchiveBlock;

namespace {

// Fills only the names and the size; the other head fields, such as acceptLight, keep the defaults
// of MaterialHead unless a test sets them afterwards. The size is written as given and is not
// worked out from the texels.
MaterialHead Head(const char16_t* object, uint32_t size = 0) {
    MaterialHead h;
    h.package = u"PKG";
    h.object = object;
    h.size = size;
    return h;
}

// The EXPECT_EQ is not fatal, so a refused record is reported and the pointer still returned. A
// dynamic_cast of a null pointer gives null, so the ASSERT_NE in the caller is what ends the test
// before any field is touched.
KResource* ReadMaterial(const Bytes& block) {
    KResource* out = nullptr;
    EXPECT_EQ(ReadRecordBlock(eResKind_Material, block, &out), 0);
    return out;
}

// A texture record whose head announces the given size in the plain
// four-byte format, with a few texel bytes.
Bytes MaterialRecordSizedTextureBlock(int32_t width, int32_t height) {
    TextureRecord r;
    r.head = Head(u"TEX");
    r.states.format = 6;
    r.states.width = width;
    r.states.height = height;
    // The 16 announced bytes match the 16 that follow, so the only thing that can be wrong with
    // the block is the width and height passed in.
    r.states.dataSize = 16;
    r.texels = Bytes(16, 0x5A);
    return TextureBlock(r);
}

// GoogleTest builds a new fixture for each test, so the scope opens before the test body and
// closes after it. The tests hold plain pointers to the objects they read and need the scope to
// stay alive until their last check.
class MaterialRecord : public ::testing::Test {
protected:
    MaterialObjectScope m_Objects;
};

}  // namespace

TEST_F(MaterialRecord, TextureFieldsAndTexels) {
    TextureRecord r;
    // The size 99 differs from the 48 that 16 texel bytes plus 32 would give. The later check on
    // GetResourceSize therefore shows that the value comes from the record and is not computed.
    r.head = Head(u"TEX", 99);
    r.head.acceptLight = 0;
    r.head.acceptSkyColorBlend = 1;
    // The values are positional, so this line depends on the order of the members in the states.
    // The fourth, 16, is 2 x 2 texels of four bytes and has to agree with the texels set below.
    r.states = {6, 2, 2, 16, 1, 64, 3, 1, 1, 2, 1};
    r.useTex2Coord = 1;
    r.texels = GeneratePicture(2, 2, 9);

    auto* tex = dynamic_cast<KTexture*>(ReadMaterial(TextureBlock(r)));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetClassKind(), eClassKind_Texture);
    EXPECT_EQ(tex->m_strPkgName, u"PKG");
    EXPECT_EQ(tex->m_strObjName, u"TEX");
    EXPECT_EQ(tex->GetResourceSize(), 99u);
    EXPECT_EQ(tex->m_bAcceptLight, 0);
    EXPECT_EQ(tex->m_bAcceptSkyColorBlend, 1);
    EXPECT_EQ(tex->m_byPixelFormat, 6);
    EXPECT_EQ(tex->m_nWidth, 2);
    EXPECT_EQ(tex->m_nHeight, 2);
    EXPECT_EQ(tex->m_nDataSize, 16);
    EXPECT_EQ(tex->m_bMask, 1);
    EXPECT_EQ(tex->m_nAlphaRef, 64);
    EXPECT_EQ(tex->m_nBlendingType, 3);
    EXPECT_EQ(tex->m_bTwoSide, 1);
    EXPECT_EQ(tex->m_nUAddressMode, 1);
    EXPECT_EQ(tex->m_nVAddressMode, 2);
    EXPECT_EQ(tex->m_bUseTex2Coord, 1);
    EXPECT_EQ(tex->m_nMipLevels, 1);
    // Reading a record assigns no texture handle; -1 is the value the object holds until then.
    EXPECT_EQ(tex->m_nTextureHandle, -1);
    ASSERT_NE(tex->m_pMipmap, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(tex->m_pMipmap, tex->m_pMipmap + 16), r.texels);
}

TEST_F(MaterialRecord, CubeMapCarriesSixNamesAndNoTexels) {
    CubeMapRecord r;
    r.head = Head(u"CUBE");
    r.states.width = 8;
    r.states.height = 8;
    // 256 is what 8 x 8 texels of four bytes take, but no such bytes follow in a cube map record.
    // The reader has to keep the number without looking for texels, which is why m_pMipmap stays
    // null below.
    r.states.dataSize = 256;
    r.states.mipLevels = 3;
    r.faces = {u"A.PX", u"A.NX", u"A.PY", u"A.NY", u"A.PZ", u"A.NZ"};
    const Bytes block = CubeMapBlock(r);

    // A texture with the same head and states and no texels serves as the measure for the block
    // size. Each face name adds a four-byte count and five two-byte units, four characters and the
    // closing zero. That is 6 x 4 + 60 = 84 bytes, less the 4 bytes of the missing field, so the
    // cube map is 80 bytes longer.
    TextureRecord t;
    t.head = r.head;
    t.states = r.states;
    // The fixed part is 4 bytes shorter than a texture's (no m_bUseTex2Coord).
    EXPECT_EQ(block.size(), TextureBlock(t).size() - 4 + 6 * 4 + 2 * 6 * 5);

    auto* cube = dynamic_cast<KCubeMap*>(ReadMaterial(block));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetClassKind(), eClassKind_CubeMap);
    EXPECT_EQ(cube->m_nMipLevels, 3);
    EXPECT_EQ(cube->m_pMipmap, nullptr);
    ASSERT_EQ(cube->m_pCubeFaceResName.Count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cube->m_pCubeFaceResName[i]->GetFullName(), r.faces[size_t(i)].c_str());
    // At this point the cube map has only the names of its faces, and that is not enough to make
    // it ready.
    EXPECT_FALSE(cube->IsReady());
}

TEST_F(MaterialRecord, TextureAnimationFramesAndStart) {
    TestClockScope clock;
    TextureAnimRecord r;
    r.head = Head(u"ANIM");
    r.repeat = 1;
    r.rate = 4;
    r.frames = {{u"T.F0", 0.25f}, {u"T.F1", 0.5f}};
    auto* anim = dynamic_cast<KTextureAnim*>(ReadMaterial(TextureAnimBlock(r)));
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->m_bRepeat, 1);
    EXPECT_EQ(anim->m_nRate, 4);
    ASSERT_EQ(anim->m_vcepTextureAnim.Count(), 2);
    EXPECT_EQ(anim->m_vcepTextureAnim[1]->m_strTextureFrameResNameProp, u"T.F1");
    // Each frame keeps its texture's name twice, as the plain text from the record and as a
    // reference that gives the same full name.
    EXPECT_EQ(anim->m_vcepTextureAnim[1]->m_pTextureProp->GetFullName(), u"T.F1");
    EXPECT_FLOAT_EQ(anim->m_vcepTextureAnim[1]->m_fKeyTime, 0.5f);
    // The test calls nothing to start the animation; reading a record with frames leaves it
    // playing.
    EXPECT_EQ(anim->m_bPlaying, 1);
    // Key times are durations that add up, 0.25 + 0.5 = 0.75. Were they points on a time line, the
    // total would be 0.5.
    EXPECT_DOUBLE_EQ(anim->GetTotalTime(), 0.75);

    // A frame count of zero is a valid record, not a damaged one: the read succeeds and gives an
    // animation with an empty list.
    r.frames.clear();
    auto* empty = dynamic_cast<KTextureAnim*>(ReadMaterial(TextureAnimBlock(r)));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_vcepTextureAnim.Count(), 0);
    EXPECT_EQ(empty->m_bPlaying, 0);  // starting an animation without frames changes nothing
}

TEST_F(MaterialRecord, ModifierRecords) {
    CombinerRecord c;
    c.head = Head(u"COMB");
    c.input1 = u"A.ONE";
    c.input2 = u"B.TWO";
    c.preStageOperation = 2;
    c.stageOperation = 1;
    c.mod4XAddSig2X = 1;
    auto* comb = dynamic_cast<KCombiner*>(ReadMaterial(CombinerBlock(c)));
    ASSERT_NE(comb, nullptr);
    EXPECT_EQ(comb->m_pInputProp1->GetFullName(), u"A.ONE");
    EXPECT_EQ(comb->m_pInputProp2->GetFullName(), u"B.TWO");
    EXPECT_EQ(comb->m_nPreStageOperation, 2);
    EXPECT_EQ(comb->m_nStageOperation, 1);
    // The record sets only mod4XAddSig2X, so a zero here and a one in the next check show that the
    // two flags are read from separate fields.
    EXPECT_EQ(comb->m_bMod2X_AddSig, 0);
    EXPECT_EQ(comb->m_bMod4X_AddSig2X, 1);

    TextureMapRecord m;
    m.head = Head(u"MAP");
    m.cubeMap = u"C.CUBE";
    m.baseTexture = u"T.BASE";
    m.glossMap = u"T.GLOSS";
    m.mapType = 6;
    auto* map = dynamic_cast<KTextureMap*>(ReadMaterial(TextureMapBlock(m)));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_pCubeMapProp->GetFullName(), u"C.CUBE");
    // The base texture and the gloss map share one array, in slots 0 and 1, while the cube map has
    // a member of its own. Code that uses the array depends on this order.
    ASSERT_EQ(map->m_strTexture.Count(), 2);
    EXPECT_EQ(map->m_strTexture[0]->GetFullName(), u"T.BASE");
    EXPECT_EQ(map->m_strTexture[1]->GetFullName(), u"T.GLOSS");
    EXPECT_EQ(map->m_nMapType, 6);

    ElasticityRecord e;
    e.head = Head(u"ELAS");
    e.input = u"T.IN";
    e.typeMode = 7;
    e.xAxisRate = 1.5f;
    e.yAxisRate = -2.0f;
    e.zAxisRate = 3.0f;
    e.uOffset = 0.25f;
    e.vOffset = 0.75f;
    // Each segment is an x rate, a y rate and a duration. The rates are floats and the duration is
    // a double, which makes 16 bytes a segment; the damaged records further down count on that
    // size.
    e.shifts = {{0.5f, 0.25f, 1.5}, {-1.0f, 2.0f, 0.125}};
    auto* elas = dynamic_cast<KElasticity*>(ReadMaterial(ElasticityBlock(e)));
    ASSERT_NE(elas, nullptr);
    EXPECT_EQ(elas->m_pTextureProp->GetFullName(), u"T.IN");
    EXPECT_EQ(elas->m_nTypeMode, 7);
    EXPECT_FLOAT_EQ(elas->m_fXAxisRate, 1.5f);
    EXPECT_FLOAT_EQ(elas->m_fYAxisRate, -2.0f);
    EXPECT_FLOAT_EQ(elas->m_fZAxisRate, 3.0f);
    EXPECT_FLOAT_EQ(elas->m_fUOffset, 0.25f);
    EXPECT_FLOAT_EQ(elas->m_fVOffset, 0.75f);
    ASSERT_EQ(elas->m_vecpShift.Count(), 2);
    EXPECT_FLOAT_EQ(elas->m_vecpShift[1]->m_fXAxisRate, -1.0f);
    EXPECT_FLOAT_EQ(elas->m_vecpShift[1]->m_fYAxisRate, 2.0f);
    EXPECT_DOUBLE_EQ(elas->m_vecpShift[1]->m_fDuration, 0.125);
    // Reading the segments does not enter the first one; -1 means that no segment is current yet.
    EXPECT_EQ(elas->m_pShiftState->m_nCurrentSegment, -1);

    // The record holds the colour red, green, blue, then alpha.
    ArchiveBlock rhythm;
    // This record is put together field by field, starting with its class code 33 and the two
    // names. The order of the calls is the layout of the record, so moving one of them shifts
    // every field after it.
    rhythm.U32(33).String(u"PKG").String(u"RHY").U32(5).U32(1).U8(0).String(u"T.IN").I32(2).F32(0.5f);
    rhythm.U8(10).U8(20).U8(30).U8(40);
    auto* rhy = dynamic_cast<KRhythm*>(ReadMaterial(rhythm.bytes()));
    ASSERT_NE(rhy, nullptr);
    EXPECT_EQ(rhy->m_pTextureProp->GetFullName(), u"T.IN");
    EXPECT_EQ(rhy->m_nTypeMode, 2);
    EXPECT_FLOAT_EQ(rhy->m_fCycleTime, 0.5f);
    // KColor takes alpha first, so the stored bytes 10, 20, 30, 40 become KColor(40, 10, 20, 30).
    EXPECT_EQ(rhy->m_oColor, KColor(40, 10, 20, 30));
}

TEST_F(MaterialRecord, ClassCodesOutsideTheTableAreRefused) {
    // 33 is the rhythm code used above, so 32 lies directly below a valid one, and the last two
    // are the ends of the unsigned range. The rest of each record is well formed, which leaves the
    // code as the only reason to refuse it.
    for (uint32_t code : {25u, 26u, 32u, 0u, 0xFFFFFFFFu}) {
        KLogCapture log;
        ArchiveBlock b;
        b.U32(code).String(u"PKG").String(u"X").U32(4).U32(1).U8(0);
        // A pointer that is not null at the start shows that the reader itself clears the result
        // when it refuses a record. The value must never be followed.
        KResource* out = reinterpret_cast<KResource*>(1);
        EXPECT_EQ(ReadRecordBlock(eResKind_Material, b.bytes(), &out), -1) << code;
        EXPECT_EQ(out, nullptr);
        EXPECT_TRUE(log.Contains(u"material class code")) << log.Dump();
    }
}

TEST_F(MaterialRecord, DamagedRecordsAreRefusedWithALogLine) {
    // The announced size and the number of bytes really present are separate arguments, so a case
    // can make either of them disagree with the width and height.
    auto texture = [](uint8_t format, int32_t w, int32_t h, int32_t dataSize, size_t texelBytes) {
        TextureRecord r;
        r.head = Head(u"TEX");
        r.states.format = format;
        r.states.width = w;
        r.states.height = h;
        r.states.dataSize = dataSize;
        r.texels = Bytes(texelBytes, 0x5A);
        return TextureBlock(r);
    };
    ElasticityRecord longShift;
    longShift.head = Head(u"ELAS");
    longShift.shifts = {{1, 2, 3}};
    Bytes shiftPastData = ElasticityBlock(longShift);
    // A segment ends in its eight-byte duration, so taking off four bytes leaves a count of one
    // with only 12 of the 16 bytes it needs.
    shiftPastData.resize(shiftPastData.size() - 4);  // the last segment is cut short
    Bytes segmentCount = ElasticityBlock(longShift);
    // The single segment fills the last 16 bytes and its four-byte count stands just before it,
    // lowest byte first. The byte 17 from the end is thus the count's highest, and 1 becomes
    // 0x40000001, or 1073741825.
    segmentCount[segmentCount.size() - 17] = 0x40;    // the count's high byte: a billion segments

    ArchiveBlock unterminated;
    unterminated.U32(13).U32(6).Raw(u"PKG", 6);  // three units, none of them zero
    ArchiveBlock oversized;
    // All 5000 bytes are really there, so the text is refused for its length and not because the
    // data runs out.
    oversized.U32(13).U32(5000).Raw(Bytes(5000, 0x41).data(), 5000);
    ArchiveBlock oddCount;
    // The count is in bytes while a text is made of two-byte units, so three bytes can't be a
    // whole number of them.
    oddCount.U32(13).U32(3).Raw("ab\0", 3);
    TextureAnimRecord anim;
    anim.head = Head(u"ANIM");
    anim.frames = {{u"T.A", 0.1f}};
    Bytes framesPastData = TextureAnimBlock(anim);
    // Two bytes are too few to take away a whole field, so the data stops in the middle of the
    // last one.
    framesPastData.resize(framesPastData.size() - 2);

    // Level 0 of 4 x 4 in format 6 needs 64 bytes, not 60. DXT1 packs 4 x 4 texels into 8 bytes,
    // so 8 x 8 needs 32, and one DXT5 block takes 16. At 65536 x 65536, format 6 needs 2^34 bytes
    // and DXT5 2^32. Both are beyond 31 bits, so the product must be formed in a wider type before
    // it is compared.
    const struct {
        const char* name;
        Bytes block;
        // A part of the log line that names the cause. Without it a case could pass because some
        // other check refused the record first.
        const char16_t* logged;
    } cases[] = {
        {"texels smaller than level 0", texture(6, 4, 4, 60, 60), u"level 0"},
        {"DXT1 texels smaller than level 0", texture(3, 8, 8, 16, 16), u"level 0"},
        {"DXT5 texels smaller than level 0", texture(8, 4, 4, 8, 8), u"level 0"},
        {"texel count past the block", texture(6, 2, 2, 16, 8), u"texel bytes with"},
        {"texture without texels", texture(6, 0, 4, 0, 0), u"a texture of 0 x 4"},
        {"negative size", texture(6, -2, 2, 16, 16), u"a texture of -2"},
        {"level 0 past 31 bits", texture(6, 65536, 65536, 16, 16), u"past what a texture can hold"},
        {"level 0 past 63 bits", texture(6, INT32_MAX, INT32_MAX, 16, 16), u"past what a texture can hold"},
        {"DXT5 level 0 past 31 bits", texture(8, 65536, 65536, 16, 16), u"past what a texture can hold"},
        {"unterminated name", unterminated.bytes(), u"not a terminated text"},
        {"text past the archive's limit", oversized.bytes(), u"5000 bytes"},
        {"odd text count", oddCount.bytes(), u"not a terminated text"},
        {"segment cut short", shiftPastData, u"cannot fit"},
        {"segment count past the data", segmentCount, u"cannot fit"},
        {"frame cut short", framesPastData, u"ends inside a field"},
        {"empty block", Bytes{}, u"ends inside a field"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the count below from including lines of earlier cases.
        KLogCapture log;
        KResource* out = nullptr;
        EXPECT_EQ(ReadRecordBlock(eResKind_Material, c.block, &out), -1) << c.name;
        EXPECT_EQ(out, nullptr) << c.name;
        // Exactly one line per refusal: a second one, for example from a caller that reports the
        // same failure again, would break this.
        EXPECT_EQ(log.Count(u"refused"), 1u) << c.name << "\n" << log.Dump();
        EXPECT_TRUE(log.Contains(c.logged)) << c.name << "\n" << log.Dump();
        // The name in the log can't come from the record, since the empty block has none; it is
        // the name under which the block was read.
        EXPECT_TRUE(log.Contains(u"TEST.RECORD")) << c.name;
    }
}

// The material fuzz target's regression corpus keeps the largest texture
// (its level-0 size, width x height x 4, once overflowed 64 signed bits):
// the file is the block built here, and it is refused for its size.
TEST_F(MaterialRecord, TheCorpusLevelZeroOverflowInputIsRefusedForItsSize) {
    const Bytes file = ReadFuzzCorpusFile("fuzz_record_material", "finding-texture-level0-overflow");
    // Comparing the bytes ties the stored file to the layout that TextureBlock writes, so a change
    // of that layout shows up here. The size in question is about 2^31 x 2^31 x 4 = 2^64, while a
    // signed 64-bit number ends just below 2^63.
    EXPECT_EQ(file, MaterialRecordSizedTextureBlock(INT32_MAX, INT32_MAX));
    KLogCapture log;
    KResource* out = nullptr;
    EXPECT_EQ(ReadRecordBlock(eResKind_Material, file, &out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(log.Contains(u"a level 0 of 2147483647 x 2147483647 texels (format 6) past what a texture can hold"))
        << log.Dump();
}

TEST_F(MaterialRecord, CompressedAndMippedTexelsKeepEveryLevel) {
    // Level 0 exactly, and level 0 followed by further levels.
    const struct {
        uint8_t format;
        // Block formats round up to whole 4 x 4 blocks: 5 x 5 takes 2 x 2 blocks of 16 bytes,
        // which is 64, and 1 x 1 in format 3 still takes one block of 8. The fourth entry is a
        // chain of four levels, 8 x 8 down to 1 x 1, 340 bytes in all.
        int32_t w, h, size;
    } ok[] = {{3, 8, 8, 32}, {7, 8, 8, 64}, {8, 5, 5, 64}, {6, 8, 8, 256 + 64 + 16 + 4}, {3, 1, 1, 8}};
    for (const auto& c : ok) {
        TextureRecord r;
        r.head = Head(u"TEX");
        r.states.format = c.format;
        r.states.width = c.w;
        r.states.height = c.h;
        // The states leave dataSize unset, yet the check below expects the number of texel bytes.
        // A record built this way announces what it carries.
        r.texels = Bytes(size_t(c.size), 7);
        auto* tex = dynamic_cast<KTexture*>(ReadMaterial(TextureBlock(r)));
        ASSERT_NE(tex, nullptr) << int(c.format) << " " << c.w;
        EXPECT_EQ(tex->m_nDataSize, c.size);
        // The computed size is the texel bytes of all levels plus a fixed 32, so the chain of 340
        // bytes gives 372.
        EXPECT_EQ(tex->ComputeResourceSize(), uint32_t(c.size) + 32);
    }
}

TEST_F(MaterialRecord, SoundRecord) {
    SoundRecord s;
    s.package = u"SND";
    s.object = u"BEEP";
    s.length = 1.25f;
    s.gain = 0.5f;
    s.maxDistance = 800.0f;
    s.minDistance = 20.0f;
    s.formatTag = 1;
    s.channels = 2;
    s.samplesPerSec = 44100;
    s.avgBytesPerSec = 176400;
    // The format fields agree with each other: two channels of 16 bits make a block of 4 bytes,
    // and 44100 x 4 = 176400 bytes a second.
    s.blockAlign = 4;
    s.bitsPerSample = 16;
    s.extraSize = 0;
    s.samples = {1, 2, 3, 4, 5, 6, 7, 8};
    KResource* out = nullptr;
    ASSERT_EQ(ReadRecordBlock(eResKind_Sound, SoundBlock(s), &out), 0);
    auto* audio = dynamic_cast<KAudio*>(out);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->GetResourceKind(), eResKind_Sound);
    EXPECT_EQ(audio->m_strObjName, u"BEEP");
    // The test sets no size, so the record announces the eight samples it holds, and both the
    // resource size and m_dwDataSize report that number.
    EXPECT_EQ(audio->GetResourceSize(), 8u);
    EXPECT_EQ(audio->m_dwDataSize, 8u);
    EXPECT_FLOAT_EQ(audio->m_fLength, 1.25f);
    EXPECT_FLOAT_EQ(audio->m_oAudioInfo.fGain, 0.5f);
    EXPECT_FLOAT_EQ(audio->m_oAudioInfo.fMaxDistance, 800.0f);
    EXPECT_FLOAT_EQ(audio->m_oAudioInfo.fMinDistance, 20.0f);
    EXPECT_EQ(audio->m_WaveFormat.m_wChannels, 2);
    EXPECT_EQ(audio->m_WaveFormat.m_dwSamplesPerSec, 44100u);
    EXPECT_EQ(audio->m_WaveFormat.m_dwAvgBytesPerSec, 176400u);
    EXPECT_EQ(audio->m_WaveFormat.m_wBlockAlign, 4);
    EXPECT_EQ(audio->m_WaveFormat.m_wBitsPerSample, 16);
    ASSERT_NE(audio->m_pData, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(audio->m_pData, audio->m_pData + 8), s.samples);

    // A size past the samples that follow is refused.
    s.size = 9;
    KLogCapture log;
    // Only eight sample bytes follow the announced nine, so the reader must compare the count with
    // the rest of the block before it takes the samples.
    EXPECT_EQ(ReadRecordBlock(eResKind_Sound, SoundBlock(s), &out), -1);
    EXPECT_TRUE(log.Contains(u"9 sample bytes")) << log.Dump();
}

// A sound keeps the block its samples arrived in instead of copying them:
// the archive is left without a block, the samples point into the taken
// block, and a refused record leaves the archive's block where it was.
TEST_F(MaterialRecord, SoundTakesTheBlockInsteadOfCopyingTheSamples) {
    SoundRecord s;
    s.package = u"SND";
    s.object = u"HUM";
    s.size = 6;
    s.samples = {9, 8, 7, 6, 5, 4};
    CKArchive archive;
    // The archive is loaded here and not through ReadRecordBlock, because the checks need to look
    // at it after the read.
    LoadRecordBlock(archive, SoundBlock(s));
    // The address and size are noted before the read, since a successful read takes the block away
    // from the archive.
    const uint8_t* block = archive.GetBlock();
    const int32_t blockSize = archive.GetBlockSize();
    KResource* out = nullptr;
    ASSERT_EQ(ReadResourceRecord(eResKind_Sound, &archive, &out), 0);
    auto* audio = dynamic_cast<KAudio*>(out);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(archive.GetBlock(), nullptr);
    // With its block gone the archive has nothing to free and answers -1, so the memory has one
    // owner, the sound.
    EXPECT_EQ(archive.FreeBlock(), -1);
    EXPECT_EQ(audio->m_pDataBlock.get(), block);
    // The samples are the last field of the record, so the six bytes start six before the end of
    // the block.
    EXPECT_EQ(audio->m_pData, block + blockSize - 6);
    EXPECT_EQ(std::vector<uint8_t>(audio->m_pData, audio->m_pData + 6), s.samples);
    DiscardRecordObject(audio);

    s.size = 7;  // one byte more than follows
    CKArchive refused;
    LoadRecordBlock(refused, SoundBlock(s));
    const uint8_t* kept = refused.GetBlock();
    KLogCapture log;
    EXPECT_EQ(ReadResourceRecord(eResKind_Sound, &refused, &out), -1);
    EXPECT_EQ(out, nullptr);
    // Ownership moves only when the read succeeds. After a refusal the archive still holds the
    // same block, and the result, which pointed to the first sound, is null.
    EXPECT_EQ(refused.GetBlock(), kept);
}

// The sample tree's material and sound packages at both archive versions.
class MaterialRecordSample : public ::testing::TestWithParam<int32_t> {};

TEST_P(MaterialRecordSample, EveryMaterialClassAndSoundLoads) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    // Each version has its own packages, told apart by this suffix. Any value other than 5000
    // selects the 4999 set, so a further version needs a change here as well as in the list of
    // values.
    const std::u16string v = std::u16string(GetParam() == 5000 ? u"5000" : u"4999");

    auto* checker = env.Load<KTexture>(eResKind_Material, u"TEXTURE" + v, u"CHECKER");
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->m_nWidth, 8);
    EXPECT_EQ(checker->GetResourceSize(), 8u * 8u * 4u + 32u);
    KColor texel;
    // The coordinates 3 and 5 differ, so a mix-up of column and row would return another texel.
    // The return value 1 means that a colour was delivered.
    ASSERT_EQ(checker->GetPixelColor(3, 5, texel), 1);
    EXPECT_EQ(texel, GeneratedTexel(3, 5, 1));
    auto* dxt = env.Load<KTexture>(eResKind_Material, u"TEXTURE" + v, u"DXT1");
    ASSERT_NE(dxt, nullptr);
    EXPECT_EQ(dxt->m_byPixelFormat, 3);
    EXPECT_EQ(dxt->m_nDataSize, 32);
    auto* mipped = env.Load<KTexture>(eResKind_Material, u"TEXTURE" + v, u"MIPPED");
    ASSERT_NE(mipped, nullptr);
    EXPECT_EQ(mipped->m_nMipLevels, 2);
    // Two levels are stored together, 256 + 64 = 320 bytes, while GetLevel0Size must count just
    // the 256 of the first.
    EXPECT_EQ(mipped->m_nDataSize, 8 * 8 * 4 + 4 * 4 * 4);
    EXPECT_EQ(mipped->GetLevel0Size(), 8 * 8 * 4);
    auto* clamped = env.Load<KTexture>(eResKind_Material, u"TEXTURE" + v, u"CLAMPED");
    ASSERT_NE(clamped, nullptr);
    EXPECT_EQ(clamped->m_nUAddressMode, 1);
    EXPECT_EQ(clamped->m_nVAddressMode, 2);
    EXPECT_EQ(clamped->m_nAlphaRef, 64);

    auto* cube = env.Load<KCubeMap>(eResKind_Material, u"CUBEMAP" + v, u"CUBE");
    ASSERT_NE(cube, nullptr);
    // The face name includes the version suffix, so a cube map refers to the texture package of
    // its own version. Index 5 is the last face, which is right only if all names before it were
    // read at full length.
    EXPECT_EQ(cube->m_pCubeFaceResName[5]->GetFullName(), (u"TEXTURE" + v + u".CLAMPED").c_str());
    auto* anim = env.Load<KTextureAnim>(eResKind_Material, u"TEXANIM" + v, u"ANIM");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->m_vcepTextureAnim.Count(), 3);
    EXPECT_EQ(anim->m_bRepeat, 1);
    auto* comb = env.Load<KCombiner>(eResKind_Material, u"COMBINER" + v, u"COMB");
    ASSERT_NE(comb, nullptr);
    EXPECT_EQ(comb->m_nPreStageOperation, 2);
    EXPECT_EQ(comb->m_nStageOperation, 1);
    auto* map = env.Load<KTextureMap>(eResKind_Material, u"TEXMAP" + v, u"ENVMAP");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_nMapType, 5);
    auto* elas = env.Load<KElasticity>(eResKind_Material, u"ELASTIC" + v, u"WAVE");
    ASSERT_NE(elas, nullptr);
    EXPECT_EQ(elas->m_vecpShift.Count(), 2);
    auto* rhy = env.Load<KRhythm>(eResKind_Material, u"RHYTHM" + v, u"PULSE");
    ASSERT_NE(rhy, nullptr);
    EXPECT_EQ(rhy->m_oColor, KColor(40, 10, 20, 30));
    EXPECT_FLOAT_EQ(rhy->m_fCycleTime, 2.0f);

    auto* beep = env.Load<KAudio>(eResKind_Sound, u"SOUND" + v, u"BEEP");
    ASSERT_NE(beep, nullptr);
    // 0.1 seconds at 22050 samples a second is 2205 samples, and 4410 bytes makes two bytes for
    // each.
    EXPECT_EQ(beep->m_dwDataSize, 4410u);
    EXPECT_FLOAT_EQ(beep->m_fLength, 0.1f);
    EXPECT_EQ(beep->m_WaveFormat.m_dwSamplesPerSec, 22050u);
}

INSTANTIATE_TEST_SUITE_P(Versions, MaterialRecordSample, ::testing::Values(4999, 5000));

TEST(MaterialRecordSystemTextures, TheEngineNamedSystemTexturesLoad) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    uint32_t seed = 100;
    for (const std::u16string& name : SystemTextureNames()) {  // "001" ... "048", in seed order
        auto* tex = env.Load<KTexture>(eResKind_Material, u"SYS", name.c_str());
        ASSERT_NE(tex, nullptr) << std::string(name.begin(), name.end());
        KColor texel;
        // The position is relative to the picture's size: it falls on texel (8, 4) when the
        // picture is 16 wide and on (16, 8) when it is 32 wide.
        ASSERT_EQ(tex->GetPixelColorByUV(0.5f, 0.25f, texel), 1);
        // The seed must advance for every name, including those that leave the loop early through
        // the continue below. Otherwise all later names would be compared with the wrong picture.
        const KColor generated = GeneratedTexel(8, 4, seed++);
        // The pictures the sample's tables and effects name are drawn, 32
        // texels across (the texel at (16, 8) of the skin's picture).
        const Bytes drawn = SkinWriter::SystemPictureTexels(name, 32);
        // An empty result means that there is no drawn picture for this name, and the checks for
        // the 16-texel pictures below apply.
        if (!drawn.empty()) {
            EXPECT_EQ(tex->m_nWidth, 32);
            // Row 8 and column 16 in rows of 32 texels at four bytes each: (8 x 32 + 16) x 4 =
            // 1088.
            const uint8_t* t = &drawn[(8 * 32 + 16) * 4];
            // The bytes of a texel are stored blue, green, red, alpha, and KColor wants alpha,
            // red, green, blue, so they are passed in reverse.
            EXPECT_EQ(texel, KColor(t[3], t[2], t[1], t[0])) << std::string(name.begin(), name.end());
            continue;
        }
        EXPECT_EQ(tex->m_nWidth, 16);
        // The transitions' picture is opaque black, the title board's a
        // translucent dark band; the others keep theirs.
        const KColor expected = name == u"007" ? KColor(255, 0, 0, 0) : name == u"014" ? KColor(160, 24, 24, 24) : generated;
        EXPECT_EQ(texel, expected) << std::string(name.begin(), name.end());
    }
}

TEST(MaterialRecordWriter, CatalogueNamesHoldElevenUnits) {
    // One texel in format 6 needs four bytes, so the record itself is valid and only the catalogue
    // name can decide the outcome.
    const Bytes block = TextureBlock(TextureRecord{Head(u"X"), {6, 1, 1}, 0, Bytes(4, 0)});
    // A name of exactly 11 characters still fits. With 12 the writer returns an empty package
    // instead of shortening the name, so callers have to check for an empty result.
    EXPECT_FALSE(GameTreeWriter::BuildArchivePackage(5000, {{u"ELEVENCHARS", block}}).empty());
    EXPECT_TRUE(GameTreeWriter::BuildArchivePackage(5000, {{u"TWELVE_CHARS", block}}).empty());
}
