// Skeletal mesh and skeletal animation package records: the fields in record
// order, the data checks that guard the skinning and the pose sampling, and
// the sample tree's skeletal packages at both archive versions.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "KLogCapture.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "MaterialTestSupport.h"
#include "PackageWriter.h"

using namespace PackageWriter;

namespace {

// Identity axes moved along x: two frames differ only in origin.x, so a test can tell from that
// one number which bone's frame it holds.
KCoords Frame(float x) {
    KCoords c;
    c.origin = {x, 0.0f, 0.0f};
    c.xAxis = {1.0f, 0.0f, 0.0f};
    c.yAxis = {0.0f, 1.0f, 0.0f};
    c.zAxis = {0.0f, 0.0f, 1.0f};
    return c;
}

// Two bones; three points, three render vertices: one stored single-bone
// record, one two-bone record, one reuse of the first.
SkeletalMeshRecord Mesh() {
    // This mesh has to load whole. The refusal test damages one thing in a new copy of it, so a
    // second mismatch here would let the wrong check answer for every case.
    SkeletalMeshRecord r;
    r.package = u"PKG";
    r.object = u"BODY";
    r.meshValue = 0xCAFE;
    // The values differ between and within the bones, so a swapped or shifted field shows up in
    // the assertions. The root has parent -1, and the second bone names bone 0, which satisfies
    // the rule that a parent comes before its child.
    r.bones = {{u"Root", {1, 2, 3, 4, 5, 6, 7}, -1}, {u"Arm", {11, 12, 13, 14, 15, 16, 17}, 0}};
    r.bindFrames = {Frame(0.0f), Frame(5.0f)};
    SkeletalLODEntry l;
    // Each point is x, y, z and then an integer normal. The signs are mixed so that the smallest
    // and largest coordinates come from different points: x from -4 to 7, y from -8 to 5.
    l.points = {{1, 2, 3, 0, 0, 100}, {-4, 5, 6, 0, 100, 0}, {7, -8, 9, 100, 0, 0}};
    // The weights of a record add up to 65535: one bone takes all of it here, and the next record
    // splits it as 30000 + 35535. The two floats at the end are the same pair as in the wedge of
    // the same position.
    AppendSkinRecord(l.skinStream, {{0, 65535}}, true, 0.0f, 0.5f);
    AppendSkinRecord(l.skinStream, {{0, 30000}, {1, 35535}}, false, 1.0f, 0.5f);
    AppendSkinReuse(l.skinStream, 0, 0.25f, 0.75f);
    l.skinStream.push_back(kSkinEndWord);
    // One wedge for each skinning record, in stream order. The third names point 0 again because
    // its record reuses the first one; the loader compares the number of wedges with the number of
    // records.
    l.wedges = {{0, 0.0f, 0.5f}, {1, 1.0f, 0.5f}, {0, 0.25f, 0.75f}};
    l.indices = {0, 1, 2};
    SSkelBatch batch;
    // Values 2 and 3 are the first render vertex and the vertex count, here 0 and 3, and value 5
    // counts triangles, so 1 stands for the three indices above. The load checks these ranges
    // against the lists; 9 and 8 are only read back by the field test.
    const uint32_t values[6] = {9, 8, 0, 3, 0, 1};
    std::memcpy(batch.m_adwValues, values, sizeof(values));
    l.batches = {batch};
    l.influences = {{1, 2, 7}};
    l.faces = {{{0, 1, 2, 5}, {0.0f, 0.0f, 1.0f}}};
    r.lods = {l};
    r.particles = {{1, 1, u"FX.GLOW", {1.0f, 2.0f, 3.0f}, 0.5f}};
    return r;
}

// Like the mesh, this record has to load as it stands, since the refusal cases each change one
// part of it.
SkeletalAnimRecord Animation() {
    SkeletalAnimRecord r;
    r.package = u"PKG";
    r.object = u"RUN";
    r.bones = {{u"Root", 3}, {u"Arm", -4}};
    MotionEntry m;
    m.name = u"W0RN01";
    m.endFrame = 20;
    m.totalFrame = 24.0f;
    m.frameRate = 15.0f;
    TrackEntry a, b;
    // Two keys with two rotations and two positions. Rotations must match the key times one for
    // one; positions may also be a single entry that serves all keys.
    a.rotations = {{0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 0.5f}};
    a.positions = {{1, 2, 3}, {4, 5, 6}};
    a.keyTimes = {0.0f, 20.0f};
    // The smallest usable track: one rotation, one position and one key time.
    b.rotations = {{0, 0, 1, 0}};
    b.positions = {{0, 0, 7}};
    b.keyTimes = {0.0f};
    m.tracks = {a, b};
    HitFrameEntry hit;
    hit.frameIndex = 9;
    hit.enableSound = 1;
    hit.sound = u"SND.STEP";
    hit.isFootStep = 1;
    hit.enableUserDefineHit = 1;
    hit.userDefineHitType = 4;
    hit.enableParticle = 1;
    hit.unlinkBone = 1;
    hit.boneIndex = 1;
    hit.emitter = u"FX.DUST";
    hit.offset = {0.5f, 0.25f, 0.125f};
    hit.scale = 2.0f;
    m.hits = {hit};
    RemainImageEntry first, second;
    first.startFrame = 2;
    first.fadeFrame = 10;
    first.endFrame = 15;
    first.bone = u"Arm";
    first.boneOffset = {-10.0f, 1.0f, 2.0f};
    first.length = 40.0f;
    first.color = KColor(1, 2, 3, 4);
    first.material = u"SYS.028";
    first.parallel = 1;
    first.fadeType = 2;
    first.decayWeight = 0.25f;
    // Only the bone is set, the rest keeps the entry's defaults. The second entry is there so that
    // the index within the motion can be checked with a value other than 0.
    second.bone = u"Root";
    m.remainImages = {first, second};
    MotionEntry idle;
    // The idle motion leaves its frame rate at the entry's default, which must be a positive
    // finite number, or every test built on this record would be refused at load.
    idle.name = u"W0ID01";
    idle.tracks = {b, b};
    // The idle motion goes first although it is built last, so "W0RN01" is motion 1 and "W0ID01"
    // is motion 0. The tests below index the list by these positions.
    r.motions = {idle, m};
    return r;
}

// Reads one record block and returns the resource as T. The result is null when the read fails or
// the object is of another class, so callers assert on it before they use it.
template <class T>
T* Read(uint32_t kind, const Bytes& block) {
    KResource* out = nullptr;
    // EXPECT and not ASSERT: the ASSERT macros return without a value and so compile only in
    // functions that return void.
    EXPECT_EQ(ReadRecordBlock(kind, block, &out), 0);
    return dynamic_cast<T*>(out);
}

class SkeletalRecord : public ::testing::Test {
protected:
    // gtest builds a new fixture for each TEST_F, so this scope opens before the test body and
    // closes after it; resources from one test are not carried into the next.
    MaterialObjectScope m_Objects;
};

}  // namespace

TEST_F(SkeletalRecord, MeshFieldsInRecordOrder) {
    const SkeletalMeshRecord r = Mesh();
    auto* mesh = Read<KSkeletalMesh>(eResKind_SkeletalMesh, SkeletalMeshBlock(r));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetResourceKind(), eResKind_SkeletalMesh);
    EXPECT_EQ(mesh->m_strObjName, u"BODY");
    EXPECT_EQ(mesh->m_dwMeshValue, 0xCAFEu);
    ASSERT_EQ(mesh->GetBoneCount(), 2);
    EXPECT_EQ(mesh->m_vecpMeshBone[1]->m_strName, u"Arm");
    EXPECT_EQ(mesh->m_vecpMeshBone[1]->m_adwValues[6], 17u);
    EXPECT_EQ(mesh->m_vecpMeshBone[1]->m_nParentIndex, 0);
    ASSERT_EQ(mesh->m_vecRefCoords.Count(), 2);
    EXPECT_FLOAT_EQ(mesh->m_vecRefCoords[1].origin.x, 5.0f);
    EXPECT_FLOAT_EQ(mesh->m_vecRefCoords[1].zAxis.z, 1.0f);

    ASSERT_EQ(mesh->m_vecpLODMesh.Count(), 1);
    const SSkelLODMesh& lod = *mesh->m_vecpLODMesh[0];
    // The two stored records fill words 0 to 6 (the two-bone record needs one influence word
    // more), the reuse entry fills 7 to 9, and the end word is the eleventh.
    EXPECT_EQ(lod.m_vecSkinStream.Count(), 11);
    ASSERT_EQ(lod.m_vecPoint.Count(), 3);
    EXPECT_FLOAT_EQ(lod.m_vecPoint[1].m_fX, -4.0f);
    EXPECT_EQ(lod.m_vecPoint[1].m_nNormalY, 100);
    EXPECT_EQ(lod.m_vecBatch[0].m_adwValues[0], 9u);
    EXPECT_EQ(lod.m_vecBatch[0].m_adwValues[3], 3u);
    EXPECT_EQ(lod.m_vecIndex.Count(), 3);
    // Stored u32 7, u16 2, u16 1: kept u16 1, u16 2, u32 7.
    ASSERT_EQ(lod.m_vecInfluence.Count(), 1);
    EXPECT_EQ(lod.m_vecInfluence[0].m_wFirst, 1);
    EXPECT_EQ(lod.m_vecInfluence[0].m_wSecond, 2);
    EXPECT_EQ(lod.m_vecInfluence[0].m_dwValue, 7u);
    ASSERT_EQ(lod.m_vecWedge.Count(), 3);
    EXPECT_EQ(lod.m_vecWedge[1].m_wPointIndex, 1);
    EXPECT_FLOAT_EQ(lod.m_vecWedge[2].m_fV, 0.75f);
    ASSERT_EQ(lod.m_vecFace.Count(), 1);
    EXPECT_EQ(lod.m_vecFace[0].m_wIndex[3], 5);
    EXPECT_FLOAT_EQ(lod.m_vecFace[0].m_fNormal[2], 1.0f);

    // The box from the points, with the origin always inside: A = (min x,
    // min y, max z), B = (max x, max y, min z).
    EXPECT_FLOAT_EQ(lod.m_Box.m_vCornerA.x, -4.0f);
    EXPECT_FLOAT_EQ(lod.m_Box.m_vCornerA.y, -8.0f);
    EXPECT_FLOAT_EQ(lod.m_Box.m_vCornerA.z, 9.0f);
    EXPECT_FLOAT_EQ(lod.m_Box.m_vCornerB.x, 7.0f);
    EXPECT_FLOAT_EQ(lod.m_Box.m_vCornerB.y, 5.0f);
    // The smallest z among the points is 3, so this 0 can come only from the origin. The other
    // five values come from the points themselves.
    EXPECT_FLOAT_EQ(lod.m_Box.m_vCornerB.z, 0.0f);

    // The eighth list, filled after loading: every point's normal as floats,
    // the integers converted as they are. A copy of the level carries it.
    ASSERT_EQ(lod.m_vecPointNormal.Count(), lod.m_vecPoint.Count());
    // Exact comparison works here because small integers convert to float without rounding.
    for (int32_t i = 0; i < lod.m_vecPoint.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lod.m_vecPointNormal[i].x, float(lod.m_vecPoint[i].m_nNormalX));
        EXPECT_EQ(lod.m_vecPointNormal[i].y, float(lod.m_vecPoint[i].m_nNormalY));
        EXPECT_EQ(lod.m_vecPointNormal[i].z, float(lod.m_vecPoint[i].m_nNormalZ));
    }
    // The loop only compares two lists with each other; this fixed value also shows that the
    // normal is not scaled to unit length.
    EXPECT_EQ(lod.m_vecPointNormal[1].y, 100.0f);
    SSkelLODMesh copy;
    copy.operator_set(lod);
    ASSERT_EQ(copy.m_vecPointNormal.Count(), 3);
    EXPECT_EQ(copy.m_vecPointNormal[1].y, 100.0f);
    EXPECT_FLOAT_EQ(copy.m_Box.m_vCornerA.z, 9.0f);

    ASSERT_EQ(mesh->m_vecpParticleInfo.Count(), 1);
    const KParticleInfo* info = mesh->m_vecpParticleInfo[0];
    EXPECT_EQ(info->m_bUnLinkBone, 1);
    EXPECT_EQ(info->m_nBoneIndex, 1);
    EXPECT_EQ(info->m_strEmitterPkgName, u"FX.GLOW");
    EXPECT_FLOAT_EQ(info->m_vOffset.y, 2.0f);
    EXPECT_FLOAT_EQ(info->m_fScale, 0.5f);
    // The size the mesh reports has to agree with a new count over its loaded lists.
    EXPECT_EQ(mesh->GetResourceSize(), mesh->ComputeResourceSize());
    EXPECT_EQ(mesh->m_nRenderBufferIndex, -1);

    // The mesh ends the particle entries it made.
    mesh->Destroy();
    // The pointer was taken before Destroy because the list that held it is empty afterwards.
    EXPECT_TRUE(info->IsDestroyed());
    EXPECT_EQ(mesh->m_vecpParticleInfo.Count(), 0);
}

TEST_F(SkeletalRecord, EmptyMeshAndEmptyMotion) {
    // Zero counts are valid for every list. With no bones there are also no bind frames, so the
    // rule of one frame per bone still holds.
    SkeletalMeshRecord r;
    r.package = u"PKG";
    r.object = u"NONE";
    auto* mesh = Read<KSkeletalMesh>(eResKind_SkeletalMesh, SkeletalMeshBlock(r));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetBoneCount(), 0);
    EXPECT_EQ(mesh->m_vecRefCoords.Count(), 0);
    EXPECT_EQ(mesh->m_vecpLODMesh.Count(), 0);
    EXPECT_EQ(mesh->m_vecpParticleInfo.Count(), 0);

    SkeletalAnimRecord a;
    a.package = u"PKG";
    a.object = u"STILL";
    MotionEntry m;
    m.name = u"W0ID01";
    // The end frame 12 equals 12.5 cut to a whole number, so limiting it to the recorded frames
    // would leave it as it is.
    m.endFrame = 12;
    m.totalFrame = 12.5f;
    m.frameRate = 24.0f;
    a.motions = {m};
    auto* anim = Read<KSkeletalAnimation>(eResKind_SkeletalAnim, SkeletalAnimBlock(a));
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->m_vecpMotionFrames.Count(), 1);
    EXPECT_EQ(anim->m_vecpMotionFrames[0]->m_strName, u"W0ID01");
    EXPECT_EQ(anim->m_vecpMotionFrames[0]->m_wEndFrame, 12);
    EXPECT_FLOAT_EQ(anim->m_vecpMotionFrames[0]->m_fTotalFrame, 12.5f);
    EXPECT_FLOAT_EQ(anim->m_vecpMotionFrames[0]->m_fFrameRate, 24.0f);
}

TEST_F(SkeletalRecord, MeshDataThatDoesNotFitTheSkinningIsRefused) {
    // Each case damages one thing and names the text that the matching check logs. Without that
    // text, a refusal by some other check would pass unnoticed. The lambdas capture nothing, which
    // is what lets them convert to the plain function pointers in the table.
    const struct {
        const char* name;
        void (*damage)(SkeletalMeshRecord&);
        const char16_t* logged;
    } cases[] = {
        {"bone offset past the bones",
         [](SkeletalMeshRecord& m) { m.lods[0].skinStream[0] = SkinInfluenceWord(2, 65535, 8); }, u"bone offset 12 with 2"},
        {"bone offset not a bone's",
         [](SkeletalMeshRecord& m) { m.lods[0].skinStream[0] = (8u << 28) | 7u; }, u"bone offset 7"},
        {"bone offset past 256 bones",
         [](SkeletalMeshRecord& m) { m.lods[0].skinStream[0] = (8u << 28) | 0xFFCu; }, u"bone offset 4092"},
        {"reuse before anything is cached",
         [](SkeletalMeshRecord& m) { m.lods[0].skinStream[0] = SkinReuseWord(0); }, u"reuse index 0 with 0"},
        {"reuse past the reuse table",
         [](SkeletalMeshRecord& m) { m.lods[0].skinStream[7] = SkinReuseWord(2048); }, u"reuse index 2048"},
        {"no end word", [](SkeletalMeshRecord& m) { m.lods[0].skinStream.pop_back(); }, u"without its end word"},
        {"fewer records than render vertices",
         [](SkeletalMeshRecord& m) {
             // The added wedge names point 2, which exists, so the point check has nothing to
             // refuse and only the counts differ: 3 records against 4 wedges.
             m.lods[0].wedges.push_back({2, 0.0f, 0.0f});
         },
         u"3 skinning records for 4 render vertices"},
        {"more records than render vertices",
         [](SkeletalMeshRecord& m) {
             // Removing the third wedge also means correcting what referred to it. Index 2 would
             // name a vertex that is gone, and the batch would still claim 3 vertices; either
             // would be a second mismatch beside the one this case is about. What remains is a
             // stream with one record too many.
             m.lods[0].wedges.pop_back();
             m.lods[0].indices[2] = 1;
             m.lods[0].batches[0].m_adwValues[3] = 2;
         },
         u"more skinning records than the 2"},
        {"record runs past the stream",
         [](SkeletalMeshRecord& m) { m.lods[0].skinStream = {SkinInfluenceWord(0, 1, 7)}; }, u"runs past the stream"},
        {"more skinned vertices than points",
         [](SkeletalMeshRecord& m) {
             // Each stored record needs a point of its own, and the stream has two of them for the
             // one point left here.
             m.lods[0].points.resize(1);
             // The second wedge moves to point 0; otherwise it would name a point that no longer
             // exists and the case would test the wedge check instead.
             m.lods[0].wedges[1].m_wPointIndex = 0;
         },
         u"no point left"},
        {"bind frames that are not one per bone", [](SkeletalMeshRecord& m) { m.bindFrames.pop_back(); },
         u"1 bind frames for 2 bones"},
        {"bone whose parent comes after it", [](SkeletalMeshRecord& m) { m.bones[1].parent = 1; },
         u"bone 1 names parent 1"},
        {"index past the render vertices", [](SkeletalMeshRecord& m) { m.lods[0].indices[2] = 3; },
         u"names render vertex 3"},
        {"render vertex past the points", [](SkeletalMeshRecord& m) { m.lods[0].wedges[1].m_wPointIndex = 3; },
         u"names point 3"},
        {"batch past the indices", [](SkeletalMeshRecord& m) { m.lods[0].batches[0].m_adwValues[5] = 2; },
         u"passes the 3 indices"},
        {"batch past the render vertices", [](SkeletalMeshRecord& m) { m.lods[0].batches[0].m_adwValues[2] = 1; },
         u"passes the 3 render vertices"},
    };
    for (const auto& c : cases) {
        // A new record for every case, so that no damage carries over to the next one.
        SkeletalMeshRecord r = Mesh();
        c.damage(r);
        KLogCapture log;
        KResource* out = nullptr;
        EXPECT_EQ(ReadRecordBlock(eResKind_SkeletalMesh, SkeletalMeshBlock(r), &out),
                  -1)
            << c.name;
        // A refused block hands back no resource, not a half-filled one.
        EXPECT_EQ(out, nullptr);
        // Exactly one message: the load stops at the first failed check and does not report the
        // same failure again further up.
        EXPECT_EQ(log.Count(u"refused"), 1u) << c.name << "\n" << log.Dump();
        EXPECT_TRUE(log.Contains(c.logged)) << c.name << "\n" << log.Dump();
    }

    // More than 256 bones never reach the skinning.
    SkeletalMeshRecord many;
    many.package = u"PKG";
    many.object = u"MANY";
    for (int i = 0; i < 257; ++i) {
        // Each bone's parent is the one before it, starting from -1 for the root, and every bone
        // gets its bind frame. The record therefore keeps the other bone rules and fails on the
        // count alone.
        many.bones.push_back({u"B", {}, i - 1});
        many.bindFrames.push_back(Frame(0.0f));
    }
    KLogCapture log;
    KResource* out = nullptr;
    EXPECT_EQ(ReadRecordBlock(eResKind_SkeletalMesh, SkeletalMeshBlock(many), &out), -1);
    EXPECT_TRUE(log.Contains(u"257 bones")) << log.Dump();
}

TEST_F(SkeletalRecord, AnimationFieldsInRecordOrder) {
    auto* anim =
        Read<KSkeletalAnimation>(eResKind_SkeletalAnim, SkeletalAnimBlock(Animation()));
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetResourceKind(), eResKind_SkeletalAnim);
    ASSERT_EQ(anim->m_vecpBone.Count(), 2);
    EXPECT_EQ(anim->m_vecpBone[1]->m_strName, u"Arm");
    EXPECT_EQ(anim->m_vecpBone[1]->m_nValue, -4);
    // The return value only says whether the bone was found, as 0 or 1; the index comes back
    // through the second argument. 77 is no index in this record, so a write on failure would
    // show. The lookup also respects case: "arm" is not "Arm".
    uint16_t bone = 77;
    EXPECT_EQ(anim->FindBoneIndex(u"arm", bone), 0);
    EXPECT_EQ(bone, 77);  // untouched when not found
    EXPECT_EQ(anim->FindBoneIndex(u"Arm", bone), 1);
    EXPECT_EQ(bone, 1);
    ASSERT_EQ(anim->m_vecpMotionFrames.Count(), 2);
    KMotionFrames* run = anim->GetMotionFrames(u"W0RN01");
    // The lookup returns the entry of the list itself, not a copy.
    ASSERT_EQ(run, anim->m_vecpMotionFrames[1]);
    EXPECT_EQ(run->m_wEndFrame, 20);
    EXPECT_FLOAT_EQ(run->m_fTotalFrame, 24.0f);
    EXPECT_FLOAT_EQ(run->m_fFrameRate, 15.0f);
    ASSERT_EQ(run->m_vecpTrackBones.Count(), 2);
    const STrackBones& track = *run->m_vecpTrackBones[0];
    ASSERT_EQ(track.m_vecRotKey.Count(), 2);
    EXPECT_FLOAT_EQ(track.m_vecRotKey[1].w, 0.5f);
    EXPECT_FLOAT_EQ(track.m_vecPosKey[1].z, 6.0f);
    EXPECT_FLOAT_EQ(track.m_vecKeyTime[1], 20.0f);
    EXPECT_EQ(run->m_vecpTrackBones[1]->m_vecPosKey.Count(), 1);

    ASSERT_EQ(run->m_vecpHitFrame.Count(), 1);
    const KHitFrames* hit = run->m_vecpHitFrame[0];
    EXPECT_EQ(hit->m_wFrameIndex, 9);
    EXPECT_EQ(hit->m_bEnableSound, 1);
    EXPECT_EQ(hit->m_strSoundResName, u"SND.STEP");
    EXPECT_EQ(hit->m_bIsFootStep, 1);
    EXPECT_EQ(hit->m_bEnableUserDefineHit, 1);
    EXPECT_EQ(hit->m_byUserDefineHitType, 4);
    EXPECT_EQ(hit->m_bEnableParticle, 1);
    EXPECT_EQ(hit->m_bUnLinkBone, 1);
    EXPECT_EQ(hit->m_nBoneIndex, 1);
    EXPECT_EQ(hit->m_strEmitterPkgName, u"FX.DUST");
    EXPECT_FLOAT_EQ(hit->m_vOffset.z, 0.125f);
    EXPECT_FLOAT_EQ(hit->m_fScale, 2.0f);

    ASSERT_EQ(run->m_vecpRemainImageRes.Count(), 2);
    const KRemainImageData* trail = run->m_vecpRemainImageRes[0];
    // Each after-image knows the position of its motion in the animation and its own position in
    // the motion: 1 and 0 here, 1 and 1 for the second entry.
    EXPECT_EQ(trail->m_nMotionIndex, 1);
    EXPECT_EQ(trail->m_nRemainIndex, 0);
    EXPECT_EQ(run->m_vecpRemainImageRes[1]->m_nRemainIndex, 1);
    EXPECT_EQ(trail->m_nStartTrackFrame, 2);
    EXPECT_EQ(trail->m_nFadeTrackFrame, 10);
    EXPECT_EQ(trail->m_nEndTrackFrame, 15);
    EXPECT_EQ(trail->m_strBoneName, u"Arm");
    EXPECT_FLOAT_EQ(trail->m_vBoneOffset.x, -10.0f);
    EXPECT_FLOAT_EQ(trail->m_fLength, 40.0f);
    EXPECT_EQ(trail->m_oColor, KColor(1, 2, 3, 4));
    EXPECT_EQ(trail->m_strMaterial, u"SYS.028");
    EXPECT_EQ(trail->m_bParallelMaterial, 1);
    EXPECT_EQ(trail->m_byFadeType, 2);
    EXPECT_FLOAT_EQ(trail->m_fDecayWeight, 0.25f);
}

TEST_F(SkeletalRecord, AnimationBonesWithoutUsableTracksStillLoad) {
    // Fewer tracks than bones, no tracks at all, and a track without keys:
    // the pose leaves such a bone alone.
    SkeletalAnimRecord a = Animation();
    // One track is left for two bones here, and the idle motion below loses all of its tracks.
    a.motions[1].tracks.pop_back();
    a.motions[0].tracks.clear();
    SkeletalAnimRecord b = Animation();
    // All three lists are emptied together. Clearing the key times alone would leave 0 keys
    // against 1 rotation, which is refused.
    b.motions[1].tracks[1].keyTimes.clear();
    b.motions[1].tracks[1].rotations.clear();
    b.motions[1].tracks[1].positions.clear();
    for (const SkeletalAnimRecord* record : {&a, &b}) {
        auto* anim = Read<KSkeletalAnimation>(eResKind_SkeletalAnim,
                                              SkeletalAnimBlock(*record));
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->m_vecpMotionFrames.Count(), 2);
    }

    // Destroy deletes the bone entries itself and empties both lists.
    auto* anim =
        Read<KSkeletalAnimation>(eResKind_SkeletalAnim, SkeletalAnimBlock(a));
    ASSERT_NE(anim, nullptr);
    // Kept before Destroy, since the list can no longer supply it afterwards.
    KMotionFrames* motion = anim->m_vecpMotionFrames[0];
    anim->Destroy();
    EXPECT_EQ(anim->m_vecpBone.Count(), 0);
    EXPECT_EQ(anim->m_vecpMotionFrames.Count(), 0);
    EXPECT_TRUE(motion->IsDestroyed());
    // A search in the emptied list reports not found and leaves the caller's value alone, the same
    // as a miss in a filled one.
    uint16_t index = 5;
    EXPECT_EQ(anim->FindBoneIndex(u"Arm", index), 0);
    EXPECT_EQ(index, 5);

    // The after-image hooks are registered and do nothing.
    KRemainImageData::ChangeMaterial_CallBack(nullptr);
    KRemainImageData::UpdateData_CallBack(nullptr);
}

TEST_F(SkeletalRecord, AnimationTracksThatPoseSamplingCannotReadAreRefused) {
    // The frame rate must be a finite number above zero. NaN and infinity have their own cases
    // because a plain "not above zero" comparison lets both through: every ordered comparison with
    // NaN is false, and infinity is above zero. Their expected texts stop before the number.
    const struct {
        const char* name;
        void (*damage)(SkeletalAnimRecord&);
        const char16_t* logged;
    } cases[] = {
        {"key times without rotations", [](SkeletalAnimRecord& a) { a.motions[1].tracks[1].keyTimes.push_back(3); },
         u"track 1 has 2 key times, 1 rotations"},
        {"a zero frame rate", [](SkeletalAnimRecord& a) { a.motions[1].frameRate = 0.0f; },
         u"motion 1 has the frame rate 0"},
        {"a negative frame rate", [](SkeletalAnimRecord& a) { a.motions[0].frameRate = -30.0f; },
         u"motion 0 has the frame rate -30"},
        {"a frame rate that is not a number",
         [](SkeletalAnimRecord& a) { a.motions[0].frameRate = std::numeric_limits<float>::quiet_NaN(); },
         u"motion 0 has the frame rate"},
        {"an infinite frame rate",
         [](SkeletalAnimRecord& a) { a.motions[1].frameRate = std::numeric_limits<float>::infinity(); },
         u"motion 1 has the frame rate"},
        {"rotations that are not one per key",
         [](SkeletalAnimRecord& a) { a.motions[1].tracks[0].rotations.pop_back(); }, u"2 key times, 1 rotations"},
        {"positions neither one nor one per key",
         [](SkeletalAnimRecord& a) { a.motions[1].tracks[0].positions.push_back({}); }, u"3 positions"},
    };
    for (const auto& c : cases) {
        SkeletalAnimRecord a = Animation();
        // The motion and track numbers in the expected texts follow the order in Animation():
        // motion 0 is the idle one, and track 0 of motion 1 is the one with two keys.
        c.damage(a);
        KLogCapture log;
        KResource* out = nullptr;
        EXPECT_EQ(ReadRecordBlock(eResKind_SkeletalAnim, SkeletalAnimBlock(a), &out),
                  -1)
            << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name << "\n" << log.Dump();
        EXPECT_EQ(log.Count(u"refused"), 1u) << c.name << "\n" << log.Dump();
    }

    // Bone indices are 16-bit: more than 65535 bones are refused.
    {
        SkeletalAnimRecord many = Animation();
        // With the motions gone, no track or event check can answer in place of the bone count.
        many.motions.clear();
        // 65536 is the first count that a 16-bit number cannot hold; it would wrap to 0.
        many.bones.resize(65536, many.bones[0]);
        KLogCapture log;
        KResource* out = nullptr;
        EXPECT_EQ(
            ReadRecordBlock(eResKind_SkeletalAnim, SkeletalAnimBlock(many), &out), -1);
        EXPECT_TRUE(log.Contains(u"65536 bones, more than 65535")) << log.Dump();
    }

    // Counts past the data and records cut short.
    const Bytes whole = SkeletalAnimBlock(Animation());
    // The cuts fall near the start, in the middle and one byte before the end. The last one shows
    // that the read of the final field is checked too.
    for (size_t keep : {size_t(3), size_t(40), whole.size() / 2, whole.size() - 1}) {
        KLogCapture log;
        KResource* out = nullptr;
        const Bytes cut(whole.begin(), whole.begin() + long(keep));
        EXPECT_EQ(ReadRecordBlock(eResKind_SkeletalAnim, cut, &out), -1) << keep;
        // However deep in the record the data runs out, the failure is reported once.
        EXPECT_EQ(log.Count(u"refused"), 1u) << keep << "\n" << log.Dump();
    }
}

// The parameter is the archive version. The fixture has no object scope of its own; the test body
// makes its environment instead.
class SkeletalRecordSample : public ::testing::TestWithParam<int32_t> {};

TEST_P(SkeletalRecordSample, SampleSkeletalPackagesLoad) {
    RecordTestEnvironment env;
    // The packages must be written before the loads below can find them.
    env.WriteSamplePackages();
    // The version is part of the package names, and also of the references stored inside the
    // packages, as the emitter and sound names below show.
    const std::u16string v = GetParam() == 5000 ? u"5000" : u"4999";
    auto* man = env.Load<KSkeletalMesh>(eResKind_SkeletalMesh, u"SKELETAL" + v, u"MAN");
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(man->GetBoneCount(), 4);
    EXPECT_EQ(man->m_vecpMeshBone[1]->m_strName, u"Bip01 Spine1");
    EXPECT_EQ(man->m_vecpMeshBone[3]->m_strName, u"Link_RHand");
    EXPECT_EQ(man->m_vecpMeshBone[3]->m_nParentIndex, 2);
    ASSERT_EQ(man->m_vecpLODMesh.Count(), 1);
    EXPECT_EQ(man->m_vecpLODMesh[0]->GetVertexCount(), 5);
    EXPECT_EQ(man->m_vecpLODMesh[0]->m_vecBatch.Count(), 2);
    // Every point lies at z 0 or above: the box still reaches down to 0.
    EXPECT_FLOAT_EQ(man->m_vecpLODMesh[0]->m_Box.m_vCornerA.z, 20.0f);
    EXPECT_FLOAT_EQ(man->m_vecpLODMesh[0]->m_Box.m_vCornerB.z, 0.0f);
    EXPECT_EQ(man->m_vecpParticleInfo[0]->m_strEmitterPkgName, (u"EMITTER" + v + u".SPARKS").c_str());
    EXPECT_EQ(man->GetResourceSize(), man->ComputeResourceSize());
    auto* walk = env.Load<KSkeletalAnimation>(eResKind_SkeletalAnim, u"SKELANIM" + v, u"WALK");
    ASSERT_NE(walk, nullptr);
    KMotionFrames* idle = walk->GetMotionFrames(u"W0ID01");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->m_wEndFrame, 30);
    EXPECT_EQ(idle->m_vecpHitFrame[0]->m_strSoundResName, (u"SOUND" + v + u".BEEP").c_str());
    EXPECT_EQ(idle->m_vecpRemainImageRes[0]->m_strBoneName, u"Bip01 Spine1");
    uint16_t hand = 0;
    // The 1 means found; the index of the hand is the 2 checked next.
    ASSERT_EQ(walk->FindBoneIndex(u"Bip01 R Hand", hand), 1);
    EXPECT_EQ(hand, 2);

    // The one-shot: 60 frames, every kind of hit frame.
    KMotionFrames* attack = walk->GetMotionFrames(u"W0AT01");
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->m_wEndFrame, 60);
    ASSERT_EQ(attack->m_vecpHitFrame.Count(), 6);
    EXPECT_EQ(attack->m_vecpHitFrame[0]->m_bEnableSound, 1);
    EXPECT_EQ(attack->m_vecpHitFrame[1]->m_bIsFootStep, 1);
    EXPECT_EQ(attack->m_vecpHitFrame[2]->m_bEnableUserDefineHit, 1);
    EXPECT_EQ(attack->m_vecpHitFrame[3]->m_nBoneIndex, 2);
    EXPECT_EQ(attack->m_vecpHitFrame[4]->m_bUnLinkBone, 1);
    EXPECT_EQ(attack->m_vecpHitFrame[5]->m_bEnableUserDefineHit, 1);
    // Type 0 with its flag set is a valid hit, so the flag has to decide whether the hit is
    // enabled, not a nonzero type.
    EXPECT_EQ(attack->m_vecpHitFrame[5]->m_byUserDefineHitType, 0);
    // Frame 59 lies just before the end frame 60, so an event this late in the motion must survive
    // loading.
    EXPECT_EQ(attack->m_vecpHitFrame[4]->m_wFrameIndex, 59);
}

// The end-frame row's hook keeps the end frame within the recorded frame
// count (truncated toward zero); Destroy reaches a motion's after-image
// definitions and hit frames.
TEST_F(SkeletalRecord, TheEndFrameHookClampsToTheRecordedFramesAndDestroyReachesEveryEvent) {
    // 35.9 is cut to 35 and lowers the end frame from 40. 40.5 and 40.0 both give 40, so nothing
    // changes. 0.5 gives 0, which still counts as a limit. A negative total is no limit at all,
    // and 12 stays.
    const struct {
        uint16_t end;
        float total;
        uint16_t after;
    } cases[] = {{40, 35.9f, 35}, {40, 40.5f, 40}, {40, 40.0f, 40}, {12, 0.5f, 0}, {12, -3.0f, 12}};
    for (const auto& c : cases) {
        // The static_cast is not checked at run time; it holds because the class asked for is the
        // one cast to.
        auto* motion = static_cast<KMotionFrames*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionFrames)));
        motion->m_wEndFrame = c.end;
        motion->m_fTotalFrame = c.total;
        // Called directly on an object filled by hand, so the result depends on these two fields
        // and not on a load.
        KMotionFrames::FixError_PreCallBack(motion);
        EXPECT_EQ(motion->m_wEndFrame, c.after) << c.total;
        motion->Destroy();
    }
    SkeletalAnimRecord a = Animation();
    auto* anim = Read<KSkeletalAnimation>(eResKind_SkeletalAnim, SkeletalAnimBlock(a));
    ASSERT_NE(anim, nullptr);
    KMotionFrames* motion = nullptr;
    // Only the "W0RN01" motion has both kinds of event; the idle one has neither.
    for (KMotionFrames* m : anim->m_vecpMotionFrames)
        if (m->m_vecpHitFrame.Count() > 0 && m->m_vecpRemainImageRes.Count() > 0) motion = m;
    ASSERT_NE(motion, nullptr);
    // Both pointers are taken first because the motion's Destroy empties the two lists.
    KHitFrames* hit = motion->m_vecpHitFrame[0];
    KRemainImageData* image = motion->m_vecpRemainImageRes[0];
    motion->Destroy();
    EXPECT_TRUE(hit->IsDestroyed());
    EXPECT_TRUE(image->IsDestroyed());
    EXPECT_EQ(motion->m_vecpHitFrame.Count(), 0);
    EXPECT_EQ(motion->m_vecpRemainImageRes.Count(), 0);
    // The motion has already been destroyed on its own, so the animation's Destroy must cope with
    // that.
    anim->Destroy();
}

TEST_F(SkeletalRecord, EqualMotionNamesFindTheFirstAndOneBoneSizesToEight) {
    SkeletalAnimRecord a = Animation();
    // Duplicate names are not refused at load. The lookup takes the first match, so the second
    // motion can be reached only by its index.
    a.motions[1].name = a.motions[0].name;
    auto* anim = Read<KSkeletalAnimation>(eResKind_SkeletalAnim, SkeletalAnimBlock(a));
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetMotionFrames(a.motions[0].name.c_str()), anim->m_vecpMotionFrames[0]);
    EXPECT_EQ(anim->GetMotionFramesIndex(a.motions[0].name.c_str()), 0);
    // A miss is null from the pointer lookup and -1 from the index lookup, as 0 is a valid index.
    EXPECT_EQ(anim->GetMotionFrames(u"NO-SUCH-MOTION"), nullptr);
    EXPECT_EQ(anim->GetMotionFramesIndex(u"NO-SUCH-MOTION"), -1);

    // Each bone adds 2 x (name length with its terminator) + 4: "A" sizes to 8.
    SkeletalAnimRecord one;
    one.package = u"PKG";
    one.object = u"ONE";
    one.bones = {{u"A", 0}};
    auto* single = Read<KSkeletalAnimation>(eResKind_SkeletalAnim,
                                            SkeletalAnimBlock(one));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->ComputeResourceSize(), 8u);
    // Per motion 2 x name + 10, per track 16 R + 12 P + 4 K, per hit frame
    // 2 x sound name + 6, per after-image 2 x (bone + material) + 37.
    SkeletalAnimRecord small = one;
    // One of everything and names of one character, so each name counts 2 x 2 = 4 and each term of
    // the sum below belongs to one entry.
    MotionEntry motion;
    motion.name = u"M";
    TrackEntry track;
    track.rotations = {{0, 0, 0, 1}};
    track.positions = {{0, 0, 0}};
    track.keyTimes = {0.0f};
    motion.tracks = {track};
    HitFrameEntry hit;
    hit.sound = u"S";
    motion.hits = {hit};
    RemainImageEntry image;
    image.bone = u"A";
    image.material = u"B";
    motion.remainImages = {image};
    small.motions = {motion};
    auto* counted = Read<KSkeletalAnimation>(eResKind_SkeletalAnim,
                                             SkeletalAnimBlock(small));
    ASSERT_NE(counted, nullptr);
    // The bone gives 8, the motion 14, its single-key track 32, the hit frame 10 and the
    // after-image 45, which makes 109.
    EXPECT_EQ(counted->ComputeResourceSize(), 8u + (4 + 10) + (16 + 12 + 4) + (4 + 6) + (2 * (2 + 2) + 37));
}

// Runs the sample test once for each archive version, with the same expectations for both.
INSTANTIATE_TEST_SUITE_P(Versions, SkeletalRecordSample, ::testing::Values(4999, 5000));
