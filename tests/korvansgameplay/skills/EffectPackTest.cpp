// Effect packs: the pack text, the bone names of link indexes and the area
// scaling of the "KYSKST02" emitters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/FrameTimer.h"
#include "MeshActorTestSupport.h"
#include "GlowRecordingPlayer.h"
#include "character/BoneNameListManager.h"
#include "core/KObject.h"
#include "particles/KEmitterActor.h"
#include "particles/KEmitterBase.h"
#include "pawn/KPawnBase.h"
#include "skills/EffectPack.h"
#include "skills/KSkillEmitter_TrackBall.h"

namespace {

class EffectPackTest : public ::testing::Test {
protected:
    EffectPackTest() {
        CBoneNameListManager::Instance()->SetBoneName(3, KBasicString(u"Bip01 Head"));
        CBoneNameListManager::Instance()->SetBoneName(5, KBasicString(u"Bip01 R Hand"));
    }
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
};

std::u16string SeventeenEntries() {
    std::u16string text;
    for (int i = 0; i < 17; ++i) text += u"E" + std::u16string(1, char16_t(u'A' + i)) + u",128;";
    return text;
}

TEST_F(EffectPackTest, TextsParseIntoEntries) {
    const std::u16string seventeen = SeventeenEntries();
    const struct {
        const char16_t* text;
        int result;
        int entries;
    } cases[] = {
        {u"", 1, 0},
        {u"NONE", 1, 0},
        {u"FX.A,128", 1, 1},
        {u"FX.A,3;FX.B,129", 1, 2},
        {u"FX.A,3;;FX.B,5;", 1, 2},        // empty entries are skipped
        {u"FX.A,3,9", 1, 1},               // a third part is ignored
        {u"FX.A,3;FX.B", 0, 1},            // no comma: fails, the first entry stays
        {seventeen.c_str(), 1, 16},        // only sixteen parts are read
    };
    for (const auto& c : cases) {
        SEffectPack pack;
        pack.ParseColumn(KBasicString(u"OLD.X,128"));
        EXPECT_EQ(pack.ParseColumn(KBasicString(c.text)), c.result) << (&c - cases);
        EXPECT_EQ(pack.Count(), c.entries);
    }
}

TEST_F(EffectPackTest, LinkIndexesNameBonesExceptAtThePawn) {
    SEffectPack pack;
    ASSERT_EQ(pack.ParseColumn(KBasicString(u"FX.HEAD,3;FX.TOP,128;FX.HAND,261")), 1);
    ASSERT_EQ(pack.Count(), 3);
    EXPECT_EQ(pack.GetEntry(0)->strResName.View(), u"FX.HEAD");
    EXPECT_EQ(pack.GetEntry(0)->strBoneName.View(), u"Bip01 Head");
    EXPECT_EQ(pack.GetEntry(1)->byLinkIndex, 128);
    EXPECT_TRUE(pack.GetEntry(1)->strBoneName.IsEmpty());
    EXPECT_EQ(pack.GetEntry(2)->byLinkIndex, 5);  // truncated to eight bits
    EXPECT_EQ(pack.GetEntry(2)->strBoneName.View(), u"Bip01 R Hand");
    // A link index the bone list lacks is a fatal error of the list.
    KLogCapture log;
    EXPECT_ANY_THROW(pack.ParseColumn(KBasicString(u"FX.X,7")));
    EXPECT_TRUE(log.Contains(u"CBoneNameListManager::GetBoneName() NotFound. BoneID =7"));
}

// A spawn at a link bone attaches at the bone name it is given; given none,
// at the bone list's name of the link number (a number the list lacks is the
// list's fatal error).
TEST_F(EffectPackTest, ALinkBoneSpawnWithoutANameTakesTheBoneListsName) {
    TGlowRecordingPlayer<KPawnBase> pawn;
    SEffectPackEntry entry;
    entry.strResName = KBasicString(u"FX.HEAD");
    ASSERT_NE(pawn.SpawnEffectByLinkIndex(3, entry, KBasicString(u"Bip01 Spine")), nullptr);
    ASSERT_NE(pawn.SpawnEffectByLinkIndex(3, entry, KBasicString()), nullptr);
    ASSERT_NE(pawn.SpawnEffectByLinkIndex(5, entry, KBasicString()), nullptr);
    EXPECT_EQ(pawn.m_vecSpawned,
              (std::vector<std::u16string>{u"FX.HEAD@Bip01 Spine", u"FX.HEAD@Bip01 Head", u"FX.HEAD@Bip01 R Hand"}));
    KLogCapture log;
    EXPECT_ANY_THROW(pawn.SpawnEffectByLinkIndex(7, entry, KBasicString()));
    EXPECT_TRUE(log.Contains(u"CBoneNameListManager::GetBoneName() NotFound. BoneID =7"));
    EXPECT_EQ(pawn.m_vecSpawned.size(), 3u);
}

TEST_F(EffectPackTest, AreaEmittersScaleTheirListedRangesInOrder) {
    auto* actor = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    ASSERT_NE(actor, nullptr);
    KEmitterBase procs[4];
    for (KEmitterBase& p : procs) {
        p.m_SizeRange = KRangeVector{{-2.0f, 4.0f}, {1.0f, 2.0f}, {1.0f, 1.0f}};
        p.m_LocationRange = KRangeVector{{-2.0f, 4.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
        p.m_RadiusRange = KRange{1.0f, 3.0f};
        actor->m_vecpEmitterProcs.PushBack(&p);
    }
    // "KYSKST02.001": size on 0 and 1, location on 2, radius on 3 (with four emitters).
    SEffectPack::ScaleAreaEmitter(actor, KBasicString(u"KYSKST02.001"), -1.0f);
    EXPECT_FLOAT_EQ(procs[0].m_SizeRange.x.m_fMin, -4.0f);
    EXPECT_FLOAT_EQ(procs[0].m_SizeRange.x.m_fMax, 2.0f);
    EXPECT_FLOAT_EQ(procs[1].m_SizeRange.y.m_fMin, -2.0f);
    EXPECT_FLOAT_EQ(procs[2].m_SizeRange.x.m_fMin, -2.0f);  // not listed for size
    EXPECT_FLOAT_EQ(procs[2].m_LocationRange.x.m_fMin, -4.0f);
    EXPECT_FLOAT_EQ(procs[3].m_RadiusRange.m_fMin, -3.0f);
    EXPECT_FLOAT_EQ(procs[3].m_RadiusRange.m_fMax, -1.0f);
    // Factor 0 and other packages change nothing.
    SEffectPack::ScaleAreaEmitter(actor, KBasicString(u"KYSKST02.001"), 0.0f);
    SEffectPack::ScaleAreaEmitter(actor, KBasicString(u"KYSKST02.0010"), 2.0f);
    EXPECT_FLOAT_EQ(procs[0].m_SizeRange.x.m_fMin, -4.0f);
    // A listed emitter the actor lacks (index 6 of ".003") is passed over.
    SEffectPack::ScaleAreaEmitter(actor, KBasicString(u"KYSKST02.003"), 2.0f);
    EXPECT_FLOAT_EQ(procs[3].m_RadiusRange.m_fMin, -6.0f);
    actor->m_vecpEmitterProcs.Resize(0);
    actor->Destroy();
}

TEST_F(EffectPackTest, LinkBoneSpawnsMarkScaleAndKeepHandles) {
    RecordingEmitterSpawn spawns;
    spawns.Refuse(u"FX.MISSING");
    auto* pawn = static_cast<KPawnBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPawnBase)));
    ASSERT_NE(pawn, nullptr);
    pawn->m_Pos = KVector3{1.0f, 0.0f, 2.0f};
    const uint16_t box[4] = {100, 20, 20, 0};  // 10 units high
    pawn->SetupCollectionData(box);
    pawn->m_fHeadOffset = 2.0f;
    SEffectPack pack;
    ASSERT_EQ(pack.ParseColumn(KBasicString(u"FX.TOP,128;FX.MISSING,128")), 1);
    pack.Spawn(pawn, 1, 0.0f);
    ASSERT_EQ(spawns.Spawns().size(), 1u);  // a package that yields no emitter is skipped
    const RecordingEmitterSpawn::Spawn first = spawns.Spawns()[0];
    // Above the head: the box's height (10) and a quarter of its centre's
    // height (5) over the foot point (z 2); the head offset is the skill
    // emitter's spawn's.
    EXPECT_FLOAT_EQ(first.position.z, 2.0f + 10.0f + 0.25f * 5.0f);
    EXPECT_FLOAT_EQ(first.position.y, 0.0f);
    EXPECT_EQ(first.emitter->m_bAlwaysShow, 1);

    KVector<SEmitterInfo> handles;
    pack.bScaleWithOwner = 0;
    pack.Spawn(pawn, handles, 0);
    ASSERT_EQ(handles.Count(), 1);
    KEmitterActor* kept = handles[0].m_pEmitterActor;
    ASSERT_EQ(kept, spawns.Spawns().back().emitter);
    EXPECT_EQ(kept->m_bAlwaysShow, 0);
    // The next spawn into the same list empties it first (the recording
    // spawn files no emitter with the manager, so there is none to destroy).
    pack.Spawn(pawn, handles, 0);
    ASSERT_EQ(handles.Count(), 1);
    EXPECT_EQ(handles[0].m_pEmitterActor, spawns.Spawns().back().emitter);
    EXPECT_NE(handles[0].m_pEmitterActor, kept);
    pawn->Destroy();
}

// A pawn the main player cannot see (transparent or stealthed) spawns no
// effect that would give it away; the main player's own pawn always does.
// Link 0x82 is a free effect at the pawn's feet, attached to nothing.
TEST_F(EffectPackTest, UnseenPawnsSpawnNoEffectAndLink0x82IsAttachedToNothing) {
    RecordingEmitterSpawn spawns;
    const struct {
        uint8_t link;
        uint8_t main;
        int32_t transparent, stealth;
        size_t attached;
    } cases[] = {
        {128, 0, 0, 0, 1},
        {128, 0, 1, 0, 0},   // transparent
        {129, 0, 0, 1, 0},   // stealthed
        {128, 1, 1, 1, 1},   // the main player sees himself
        {0x82, 0, 0, 0, 0},  // free, not attached
    };
    for (const auto& c : cases) {
        const int row = int(&c - cases);
        auto* pawn = static_cast<KPawnBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPawnBase)));
        ASSERT_NE(pawn, nullptr);
        pawn->m_bMainPlayer = c.main;
        pawn->m_bTransparent = c.transparent;
        pawn->m_bStealth = c.stealth;
        SEffectPackEntry entry;
        entry.strResName = KBasicString(u"FX.TOP");
        const size_t before = spawns.Spawns().size();
        KEmitterActor* emitter = pawn->SpawnEffectByLinkIndex(c.link, entry, KBasicString());
        EXPECT_EQ(spawns.Spawns().size() - before, c.attached) << row;
        EXPECT_EQ(emitter != nullptr, c.attached == 1) << row;
        pawn->Destroy();
    }
}

// Under a skill emitter on a pawn: an entry at the pawn itself (bit 0x80)
// stands at the pawn's height plus twice its head offset over its foot
// point, with bit 0x01 as well at the pawn's height alone; each emitter is
// kept as a handle, the list emptied first. Under a skill emitter at a
// position every entry stands at the position.
TEST_F(EffectPackTest, SkillEmitterSpawnsStandAtThePawnOrAtThePosition) {
    RecordingEmitterSpawn spawns;
    auto* pawn = static_cast<KPawnBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPawnBase)));
    ASSERT_NE(pawn, nullptr);
    pawn->m_Pos = KVector3{1.0f, 3.0f, 2.0f};
    const uint16_t box[4] = {100, 20, 20, 0};
    pawn->SetupCollectionData(box);
    pawn->m_fHeadOffset = 2.0f;
    const float height = pawn->GetPawnHeight();
    ASSERT_GT(height, 0.0f);
    auto* owner = static_cast<KSkillEmitterBase*>(KObject::CreateObject(KRUNTIME_CLASS(KSkillEmitter_TrackBall)));
    ASSERT_NE(owner, nullptr);
    SEffectPack pack;
    ASSERT_EQ(pack.ParseColumn(KBasicString(u"FX.TOP,128;FX.FOOT,129")), 1);
    KVector<SEmitterInfo> handles;
    pack.Spawn(owner, pawn, handles);
    ASSERT_EQ(spawns.Spawns().size(), 2u);
    EXPECT_FLOAT_EQ(spawns.Spawns()[0].position.z, 2.0f + height + 2.0f * 2.0f);
    EXPECT_FLOAT_EQ(spawns.Spawns()[1].position.z, 2.0f + height);
    EXPECT_FLOAT_EQ(spawns.Spawns()[1].position.x, 1.0f);
    EXPECT_FLOAT_EQ(spawns.Spawns()[1].position.y, 3.0f);
    EXPECT_EQ(handles.Count(), 2);
    pack.Spawn(owner, KVector3{7.0f, 8.0f, 9.0f}, handles);
    ASSERT_EQ(spawns.Spawns().size(), 4u);
    EXPECT_EQ(handles.Count(), 2) << "the list is emptied first";
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_FLOAT_EQ(spawns.Spawns()[i].position.x, 7.0f);
        EXPECT_FLOAT_EQ(spawns.Spawns()[i].position.z, 9.0f);
    }
    owner->Destroy();
    pawn->Destroy();
}

TEST_F(EffectPackTest, SpawnsWithoutAPawnOrSkillEmitterDoNothing) {
    SEffectPack pack;
    ASSERT_EQ(pack.ParseColumn(KBasicString(u"FX.A,128")), 1);
    KVector<SEmitterInfo> handles;
    pack.Spawn(static_cast<KPawnBase*>(nullptr), 1, 2.0f);
    pack.Spawn(static_cast<KPawnBase*>(nullptr), KVector3{1, 2, 3});
    pack.Spawn(static_cast<KPawnBase*>(nullptr), handles, 1);
    pack.Spawn(static_cast<KSkillEmitterBase*>(nullptr), static_cast<KPawnBase*>(nullptr), handles);
    pack.Spawn(static_cast<KSkillEmitterBase*>(nullptr), KVector3{1, 2, 3}, handles);
    EXPECT_EQ(handles.Count(), 0);
}

}  // namespace

namespace {

// Under a skill emitter on a pawn, an entry at a bone (no bit 0x80) stands
// at that bone's current world position in the pawn's skeleton, not at the
// pawn's foot point; at a bone the skeleton lacks, at the pawn's position.
TEST(EffectPackBoneTest, ASkillEmitterSpawnAtABoneStandsAtTheBonesWorldPosition) {
    RecordTestEnvironment env;
    KSingletonScope singletons;
    env.WriteSamplePackages();
    TestClockScope clock;
    CFrameTimer* timer = singletons.Fresh<CFrameTimer>();
    timer->Init();
    RecordingEmitterSpawn spawns;
    CBoneNameListManager::Instance()->SetBoneName(6, KBasicString(u"Bip01 Spine1"));
    CBoneNameListManager::Instance()->SetBoneName(7, KBasicString(u"Bip01 Tail"));
    auto* pawn = static_cast<KPawnBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPawnBase)));
    ASSERT_NE(pawn, nullptr);
    pawn->InitProperties();
    pawn->SetupProperties();
    pawn->m_pAnimResName->SetFullPkgName(u"SKELANIM5000.WALK");
    pawn->AddSection(u"SKELETAL5000.MAN", u"NONE.NONE");
    pawn->DirectQueryResource();
    pawn->m_bPossessResource = 1;
    pawn->RestoreAnimation();
    pawn->SetPosition({100.0f, 0.0f, 0.0f});
    pawn->GetCurrentKeyFrame(0);
    pawn->SetKeyFrame(12.0f);
    pawn->GetCurrentBonesCoords(0);
    uint16_t spine = 0;
    ASSERT_EQ(pawn->GetBoneIndexByName(KBasicString(u"Bip01 Spine1"), spine), 1);
    const KVector3 bone = pawn->GetBonePosition(spine);
    ASSERT_GT(std::fabs(bone.z - pawn->m_Pos.z), 1.0f) << "the spine stands above the foot point";

    auto* owner = static_cast<KSkillEmitterBase*>(KObject::CreateObject(KRUNTIME_CLASS(KSkillEmitter_TrackBall)));
    ASSERT_NE(owner, nullptr);
    SEffectPack pack;
    ASSERT_EQ(pack.ParseColumn(KBasicString(u"FX.SPINE,6")), 1);
    KVector<SEmitterInfo> handles;
    // The mesh's own section effects were spawned when it was built.
    const size_t before = spawns.Spawns().size();
    pack.Spawn(owner, pawn, handles);
    ASSERT_EQ(spawns.Spawns().size(), before + 1);
    const RecordingEmitterSpawn::Spawn& at = spawns.Spawns().back();
    EXPECT_EQ(at.name, u"FX.SPINE");
    EXPECT_FLOAT_EQ(at.position.x, bone.x);
    EXPECT_FLOAT_EQ(at.position.y, bone.y);
    EXPECT_FLOAT_EQ(at.position.z, bone.z);
    // A bone the skeleton lacks leaves the pawn's own position.
    SEffectPack missing;
    ASSERT_EQ(missing.ParseColumn(KBasicString(u"FX.TAIL,7")), 1);
    missing.Spawn(owner, pawn, handles);
    ASSERT_EQ(spawns.Spawns().size(), before + 2);
    EXPECT_FLOAT_EQ(spawns.Spawns().back().position.x, pawn->m_Pos.x);
    EXPECT_FLOAT_EQ(spawns.Spawns().back().position.z, pawn->m_Pos.z);
    owner->Destroy();
    pawn->Destroy();
}

}  // namespace
