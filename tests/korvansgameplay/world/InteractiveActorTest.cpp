// Interactive actors and crystals: the gather and update messages, the two
// hostility rules, and the crystal's transitions (tints, effect packages,
// the remembered state pair).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../skills/SkillEmitterTestSupport.h"
#include "GameMessageTestSupport.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "MaterialTestSupport.h"
#include "particles/KParticle.h"
#include "actors/KMobileStaticMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "actors/KTriggerActor.h"
#include "core/FrameTimer.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "world/KCrystal.h"
#include "world/KInteractiveActor.h"
#include "world/InteractiveHeadInfo.h"
#include "world/NPCManager.h"
#include "world/UpdateInfoMessages.h"

namespace {

// The payload of 39/0 and 36/x: the id, then bytes 8-15.
std::vector<uint8_t> Bytes8To15(uint8_t action, uint8_t motion, uint8_t state, uint8_t side = 0) {
    // Offsets 0 to 7 hold the id and stay 0, and so does byte 8. The four arguments land in bytes
    // 9 to 12, so the default side of 0 writes the value that is already there.
    std::vector<uint8_t> p(16, 0);
    p[9] = action;
    p[10] = motion;
    p[11] = state;
    p[12] = side;
    return p;
}
// The record a handler reads from such bytes.
template <class R>
R ReadInteractiveRecord(const std::vector<uint8_t>& bytes) {
    // Sending the bytes through CMessageReader makes the tests use the same parsing as a real
    // message, so a change of layout in Read shows up here too.
    R record;
    CMessageReader in(bytes.data(), bytes.size());
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a record. A failed read is reported and the record is still handed
    // back.
    EXPECT_TRUE(record.Read(in));
    return record;
}
// Side comes last and defaults to 0, so the gather tests can leave it out while the crystal tests
// pass it.
SInteractiveStateRecord InteractiveState(uint8_t action, uint8_t motion, uint8_t state, uint8_t side = 0) {
    return ReadInteractiveRecord<SInteractiveStateRecord>(Bytes8To15(action, motion, state, side));
}

class InteractiveActorTest : public ::testing::Test {
protected:
    KObjectSystemScope m_Objects;
};

TEST_F(InteractiveActorTest, GatherUpdateAndHostility) {
    // The record lives on the stack and is passed by address, so the actor is destroyed at the end
    // of the test while the record still exists.
    SInterActiveNPCData data;
    data.m_byResourceKind = KInteractiveActor::kVisualNone;
    data.m_wFunctionFlag = 2;
    auto* actor = static_cast<KInteractiveActor*>(KObject::CreateObject(KRUNTIME_CLASS(KInteractiveActor)));
    ASSERT_NE(actor, nullptr);
    actor->SetInterActiveNPCData(&data);
    EXPECT_EQ(actor->GetActorKind(), 0x12200000u);
    EXPECT_FALSE(actor->IsClickable());

    // The arguments are action 3, motion 0, state 0. The gather state follows the third one: 0
    // here, then 1 after the update message below, whose action and motion are both 0.
    EXPECT_EQ(actor->S2CGather(InteractiveState(3, 0, 0)), 0);
    EXPECT_EQ(actor->m_nGatherState, 0);
    EXPECT_EQ(actor->S2CUpdateInfo(InteractiveState(0, 0, 1)), 0);
    EXPECT_EQ(actor->m_nGatherState, 1);
    // Under 16 bytes the record does not read (the handler drops it).
    const std::vector<uint8_t> off = Bytes8To15(3, 0, 0);
    // The buffer really holds 16 bytes and only the length given to the reader is 15, so the read
    // is refused on the declared length alone.
    SInteractiveStateRecord cut;
    CMessageReader cutReader(off.data(), 15);
    EXPECT_FALSE(cut.Read(cutReader));
    // A motion index the (absent) table lacks does nothing.
    EXPECT_EQ(actor->S2CGather(InteractiveState(2, 250, 1)), 0);

    // The rows run in order on one actor, so each expects what the earlier ones left. Type 10
    // stores fight id 44, which then stays. Type 15 with 9 stores the camp mask and turns the
    // fight-id rule off; type 15 with 0 turns it on again. Type 11 is refused with -1 and changes
    // none of the three fields.
    struct Case {
        uint8_t type;
        int32_t value;
        int result;
        int32_t fightId, campMask, useFightId;
    } cases[] = {
        {10, 44, 0, 44, 0, 1},
        {15, 9, 0, 44, 9, 0},
        {15, 0, 0, 44, 0, 1},  // a camp mask of 0 falls back to the fight id
        {11, 5, -1, 44, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> p(16, 0);
        // Byte 8 selects what the message changes and bytes 12 to 15 carry the value, low byte
        // first: 44 becomes 2C 00 00 00. The cast to uint32_t keeps the shift free of sign.
        p[8] = c.type;
        for (int i = 0; i < 4; ++i) p[size_t(12 + i)] = uint8_t(uint32_t(c.value) >> (8 * i));
        // A new capture for each row, so a line found in it was logged by this call.
        KLogCapture log;
        EXPECT_EQ(actor->UpdatePawnInfo(ReadInteractiveRecord<SUpdatePawnInfoRecord>(p)), c.result) << int(c.type);
        EXPECT_EQ(actor->m_nFightID, c.fightId) << int(c.type);
        EXPECT_EQ(actor->m_nCampMask, c.campMask) << int(c.type);
        EXPECT_EQ(actor->m_bUseFightID, c.useFightId) << int(c.type);
        // Type 11 is the one row with a result other than 0, which is why the expected text can
        // name it outright.
        if (c.result != 0) EXPECT_TRUE(log.Contains(u"byGamePlay_ConstType = 11")) << log.Dump();
    }
    actor->Destroy();
}

TEST_F(InteractiveActorTest, ACrystalFollowsItsTransitions) {
    SInterActiveNPCData data;
    data.m_byResourceKind = KInteractiveActor::kVisualMobileMesh;
    data.m_pMobile = new CMobile;  // the record's motion settings (freed with the record)
    data.m_pMobile->m_bRotationEnabled = 1;
    data.m_pMobile->m_fRotateSpeed = 7.5f;
    auto* crystal = static_cast<KCrystal*>(KObject::CreateObject(KRUNTIME_CLASS(KCrystal)));
    ASSERT_NE(crystal, nullptr);
    crystal->SetInterActiveNPCData(&data);
    // The record must be set before this call, since the kind of visual that is built follows the
    // record's resource kind.
    crystal->InitProperties();  // the moving mesh is its visual
    KMobileStaticMesh* mesh = crystal->m_pMobileMesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(crystal->m_pInnerActor, mesh);
    EXPECT_EQ(mesh->m_oMobile.m_bRotationEnabled, 1);  // the mesh moves by the record's settings
    EXPECT_FLOAT_EQ(mesh->m_oMobile.m_fRotateSpeed, 7.5f);
    // With no message received yet the crystal already shows a package, the one for its neutral
    // state.
    EXPECT_EQ(crystal->m_strShownEffect, u"SYSTEM.BAT01");
    // 255 stands for "no update yet". No row below sends it as a state, so the first pair, 1 and
    // 2, counts as a change.
    EXPECT_EQ(crystal->m_abyStatePair[0], 255);
    // Its name plate comes with it.
    ASSERT_NE(crystal->m_pHeadInfo, nullptr);
    EXPECT_EQ(crystal->m_pHeadInfo->m_pOwner, crystal);

    // What the cases call state travels in the action byte, offset 9, and not in the state byte,
    // which is fixed at 1 here. The side goes into byte 12.
    auto update = [&](uint8_t state, uint8_t side) {
        return crystal->S2CUpdateInfo(InteractiveState(state, 0, 1, side));
    };
    // One crystal takes all the rows, so their order matters. Each row names the pair sent and
    // then what must hold afterwards: the remembered pair, the package, the tint and its length.
    // After {0, 0} the unknown state 7 with side 3 leaves the pair at 0, 0 and the picture as it
    // was.
    struct Case {
        uint8_t state, side;
        uint8_t pairState, pairSide;
        const char16_t* effect;
        uint32_t blendTo;
        double seconds;
    } cases[] = {
        // A fresh crystal takes any first update.
        {1, 2, 1, 2, u"SYSTEM.BAT05", KCrystal::kNeutralColor, 3.0},
        // The same pair again: ignored.
        {1, 2, 1, 2, u"SYSTEM.BAT05", KCrystal::kNeutralColor, 3.0},
        // The finished capture by the same side still applies (3 s).
        {0, 2, 0, 2, u"SYSTEM.BAT03", KCrystal::kSideOtherColor, 3.0},
        // Side 0 takes it, then holds it.
        {1, 0, 1, 0, u"SYSTEM.BAT02", KCrystal::kNeutralColor, 3.0},
        {0, 0, 0, 0, u"SYSTEM.BAT04", KCrystal::kSideZeroColor, 3.0},
        // Another state: nothing.
        {7, 3, 0, 0, u"SYSTEM.BAT04", KCrystal::kSideZeroColor, 3.0},
    };
    for (const Case& c : cases) {
        // Ignored updates return 0 as well, so the result does not tell whether a transition ran;
        // the fields below do.
        EXPECT_EQ(update(c.state, c.side), 0);
        EXPECT_EQ(crystal->m_abyStatePair[0], c.pairState) << int(c.state) << "," << int(c.side);
        EXPECT_EQ(crystal->m_abyStatePair[1], c.pairSide) << int(c.state) << "," << int(c.side);
        EXPECT_EQ(crystal->m_strShownEffect, c.effect) << int(c.state) << "," << int(c.side);
        EXPECT_EQ(mesh->m_BlendToColor, c.blendTo) << int(c.state) << "," << int(c.side);
        EXPECT_DOUBLE_EQ(mesh->m_dBlendDuration, c.seconds) << int(c.state) << "," << int(c.side);
    }
    // A rescue blends in one second.
    crystal->SetCrystalTransRescue(2);
    // The rescue is called directly, without a message. Side 2 is not 0, so the target is the
    // other side's colour, the same as for a finished capture, but over 1 second in place of 3.
    EXPECT_EQ(mesh->m_BlendToColor, KCrystal::kSideOtherColor);
    EXPECT_DOUBLE_EQ(mesh->m_dBlendDuration, 1.0);
    crystal->Destroy();
    EXPECT_EQ(crystal->m_pHeadInfo, nullptr);
    // The mesh is read after its crystal was destroyed. The test relies on Destroy marking an
    // object while its memory stays readable within the object scope.
    EXPECT_TRUE(mesh->IsDestroyed());
}

TEST_F(InteractiveActorTest, ACrystalOfAnotherVisualKindShowsNoTransition) {
    SInterActiveNPCData data;
    // The record names a static mesh and gives no template for it, so the crystal has to get
    // through InitProperties and an update without the moving mesh.
    data.m_byResourceKind = KInteractiveActor::kVisualStaticMesh;
    auto* crystal = static_cast<KCrystal*>(KObject::CreateObject(KRUNTIME_CLASS(KCrystal)));
    ASSERT_NE(crystal, nullptr);
    crystal->SetInterActiveNPCData(&data);
    crystal->InitProperties();
    // State 1 with side 2 is the pair that shows SYSTEM.BAT05 on a moving-mesh crystal. Here the
    // message is still accepted with 0, but no package name is stored.
    EXPECT_EQ(crystal->S2CUpdateInfo(InteractiveState(1, 0, 1, 2)), 0);
    EXPECT_TRUE(crystal->m_strShownEffect.IsEmpty());
    // A crystal of any kind has its name plate.
    EXPECT_NE(crystal->m_pHeadInfo, nullptr);
    // Both arguments are null, and the call must still return 0 although the crystal has a name
    // plate.
    EXPECT_EQ(crystal->PostRender(nullptr, nullptr), 0);
    crystal->Destroy();
    EXPECT_EQ(crystal->m_pHeadInfo, nullptr);
}

}  // namespace

namespace {

TEST_F(InteractiveActorTest, ASkeletalVisualCopiesTheTemplatesListsAndKeepsItsSections) {
    // The model plays the template: an animation name, two sections and a default motion, all of
    // which the copy has to carry over.
    auto* model = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    model->SetupProperties();
    model->InitProperties();
    model->m_pAnimResName->SetFullPkgName(u"A001.001");
    model->AddSection(u"A01.U01", u"TEXTURE5000.CHECKER");
    model->AddSection(u"A01.L01", u"TEXTURE5000.CHECKER");
    model->m_strDefaultMotion = KBasicString(u"N0ID01");
    auto* inner = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    inner->SetupProperties();
    inner->InitProperties();
    // Saved before the copy because the copy overwrites m_pAnimResName. Without this pointer the
    // check that the actor's own animation object was destroyed would have nothing to look at.
    KSkelAnimProperity* ownAnim = inner->m_pAnimResName;

    KInteractiveActor::CopySkeletalTemplate(inner, model);
    // ASSERT, since the next lines index both entries. They compare pointers: the copy shares the
    // template's section objects and does not clone them.
    ASSERT_EQ(inner->m_vecpMeshSection.Count(), 2);
    EXPECT_EQ(inner->m_vecpMeshSection[0], model->m_vecpMeshSection[0]);
    EXPECT_EQ(inner->m_vecpMeshSection[1], model->m_vecpMeshSection[1]);
    EXPECT_EQ(inner->m_pAnimResName, model->m_pAnimResName);
    EXPECT_TRUE(ownAnim->IsDestroyed());
    EXPECT_EQ(inner->m_strDefaultMotion, u"N0ID01");
    // Sections and animation now belong to the template as well, and the flag is 1. An actor that
    // took no template keeps 0, as the bare one below shows.
    EXPECT_EQ(inner->m_bKeepResource, 1);
    // Its own list: a change to it leaves the template's alone.
    inner->m_vecpMeshSection.Resize(1);
    EXPECT_EQ(model->m_vecpMeshSection.Count(), 2);
    // Its end keeps the template's sections and animation.
    inner->Destroy();
    EXPECT_FALSE(model->m_vecpMeshSection[0]->IsDestroyed());
    EXPECT_FALSE(model->m_pAnimResName->IsDestroyed());
    // Without a template nothing changes.
    auto* bare = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    bare->SetupProperties();
    bare->InitProperties();
    KInteractiveActor::CopySkeletalTemplate(bare, nullptr);
    EXPECT_EQ(bare->m_bKeepResource, 0);
    bare->Destroy();
    // Destroyed last, because the checks above look at the sections and the animation it owns.
    model->Destroy();
}

}  // namespace

namespace {

// The packages attached to a skeletal crystal, in order.
std::vector<std::u16string> CrystalAttachments(const KSkeletalMeshActor& skeletal) {
    // The names are copied into strings of their own, so a list taken before a transition does not
    // change when the package is replaced. Null records are skipped, which means the result can be
    // shorter than m_vecpAttachEmitter.
    std::vector<std::u16string> names;
    for (const KEffectAttachment* record : skeletal.m_vecpAttachEmitter)
        if (record) names.emplace_back(record->m_strEmitterName.View());
    return names;
}

// A skeletal crystal starts with its neutral package at bone "Link Fx"
// turning with the bone; each transition replaces the package, and its tint
// never cuts a blend still running.
TEST(CrystalEffects, ASkeletalCrystalSwapsItsPackagesAtItsBoneAndLetsABlendFinish) {
    // Declared first and therefore torn down last: the objects created below live inside this
    // world.
    SkillEmitterWorld world;
    auto* model = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    model->SetupProperties();
    model->InitProperties();
    SInterActiveNPCData data;
    data.m_byResourceKind = KInteractiveActor::kVisualSkeletal;
    // The record points to the model, which is why the crystal is destroyed before the model at
    // the end.
    data.m_pResourceTemplate = model;
    auto* crystal = static_cast<KCrystal*>(KObject::CreateObject(KRUNTIME_CLASS(KCrystal)));
    ASSERT_NE(crystal, nullptr);
    crystal->SetInterActiveNPCData(&data);
    crystal->InitProperties();
    // dynamic_cast checks the kind of visual that was built and gives null for any other kind,
    // where a static_cast would hide the mistake.
    auto* skeletal = dynamic_cast<KSkeletalMeshActor*>(crystal->m_pInnerActor);
    ASSERT_NE(skeletal, nullptr);
    EXPECT_EQ(crystal->CrystalVisual(), skeletal);
    // The whole list is compared, so a second package left attached would fail too. ASSERT,
    // because entry 0 is read next.
    ASSERT_EQ(CrystalAttachments(*skeletal), std::vector<std::u16string>{u"SYSTEM02.BAT06"});
    EXPECT_EQ(skeletal->m_vecpAttachEmitter[0]->m_strAttachBoneName, u"Link Fx");
    EXPECT_EQ(skeletal->m_vecpAttachEmitter[0]->m_bAttachRotation, 1);

    CFrameTimer* timer = CFrameTimer::Instance();
    // The pointer to member lets one loop drive three different transitions. blendTo and seconds
    // describe the blend that must be set after the call, which may be one that an earlier step
    // started.
    struct Step {
        const char* what;
        void (KCrystal::*call)(uint8_t);
        uint8_t side;
        bool blendDone;  // the blend before has run out
        const char16_t* package;
        uint32_t blendTo;
        double seconds;
    };
    // The first step starts a 3 s blend to neutral. The rescue that follows at once swaps the
    // package but leaves that blend as it is, so its row repeats the neutral colour and 3.0. After
    // a pause, finish and rescue set their own tints. The last step does not wait: SetCrystalTrans
    // replaces the 1 s rescue blend with neutral over 3 s.
    const Step steps[] = {
        {"side 0 takes it: white over 3 s", &KCrystal::SetCrystalTrans, 0, false, u"SYSTEM02.BAT07",
         KCrystal::kNeutralColor, 3.0},
        {"a rescue by side 2 keeps the running blend", &KCrystal::SetCrystalTransRescue, 2, false, u"SYSTEM02.BAT08",
         KCrystal::kNeutralColor, 3.0},
        {"side 0 holds it after the blend: 3 s", &KCrystal::SetCrystalTransFinish, 0, true, u"SYSTEM02.BAT09",
         KCrystal::kSideZeroColor, 3.0},
        {"a rescue by side 5 after the blend: 1 s", &KCrystal::SetCrystalTransRescue, 5, true, u"SYSTEM02.BAT08",
         KCrystal::kSideOtherColor, 1.0},
        {"side 5 takes it: white cuts the running blend", &KCrystal::SetCrystalTrans, 5, false, u"SYSTEM02.BAT10",
         KCrystal::kNeutralColor, 3.0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.blendDone) {
            // Ten seconds are more than the longest blend of 3 s. Moving the clock is not enough
            // by itself; the recalculation after it lets the mesh notice that the blend has ended,
            // so that the next tint is taken.
            timer->m_dTotalTime += 10.0;
            skeletal->CalculateBlendColorInTime();
        }
        (crystal->*step.call)(step.side);
        EXPECT_EQ(CrystalAttachments(*skeletal), std::vector<std::u16string>{step.package});
        EXPECT_EQ(skeletal->m_vecpAttachEmitter[0]->m_strAttachBoneName, u"Link Fx");
        EXPECT_EQ(skeletal->m_BlendToColor, step.blendTo);
        EXPECT_DOUBLE_EQ(skeletal->m_dBlendDuration, step.seconds);
    }
    crystal->Destroy();
    model->Destroy();
}

// The lights linked to a moving-mesh crystal take the taking side's colour
// and a pulse per transition; a link that names a light not yet found is
// looked up by name then, never by a rescue or finish, which set the held
// colour and drop every pulse.
TEST(CrystalEffects, AMeshCrystalsLightsPulseWhileTakenAndSettleOnceHeld) {
    SkillEmitterWorld world;
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ASSERT_EQ(level->m_Octree.CreateOctree(1024, 1024), 0);
    auto* named = static_cast<KLight*>(level->SpawnKActor(KRUNTIME_CLASS(KLight), KVector3{}, KRotation{}, 0, 1, 0));
    auto* linked = static_cast<KLight*>(level->SpawnKActor(KRUNTIME_CLASS(KLight), KVector3{}, KRotation{}, 0, 1, 0));
    KActor* post = level->SpawnKActor(KRUNTIME_CLASS(KActor), KVector3{}, KRotation{}, 0, 1, 0);
    // All three spawns are checked together before their fields are used.
    ASSERT_TRUE(named && linked && post);
    // Names are what the unresolved links search for. The lamp is a light; the post is a plain
    // KActor and stands for a name that finds something other than a light.
    named->m_ActorName = KBasicString(u"CrystalLamp");
    post->m_ActorName = KBasicString(u"CrystalPost");

    SInterActiveNPCData data;
    data.m_byResourceKind = KInteractiveActor::kVisualMobileMesh;
    auto* crystal = static_cast<KCrystal*>(KObject::CreateObject(KRUNTIME_CLASS(KCrystal)));
    ASSERT_NE(crystal, nullptr);
    crystal->SetInterActiveNPCData(&data);
    crystal->InitProperties();
    // The crystal is created directly and not spawned, so the test gives it the level in which the
    // named actors stand.
    crystal->m_pLevel = level;
    KMobileStaticMesh* mesh = crystal->m_pMobileMesh;
    ASSERT_NE(mesh, nullptr);
    // Appends one link to the mesh's list and returns it, so the test can later see whether a
    // lookup has filled in its target.
    auto link = [&](const char16_t* name, KActor* target) {
        auto* entry = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
        entry->m_strActorName = KBasicString(name);
        entry->m_pTargetActor = target;
        mesh->m_vecpTriggerActorData.PushBack(entry);
        return entry;
    };
    // Four kinds of link: a name still to be found, a target already set, a name that leads to no
    // light, and one with neither name nor target, which every transition has to pass over.
    KTriggerActorData* byName = link(u"CrystalLamp", nullptr);
    link(u"", linked);
    KTriggerActorData* notALight = link(u"CrystalPost", nullptr);
    link(u"", nullptr);

    // The taking colours depend on the side: side 2 gives takingOther and side 0 gives
    // takingSide0. The rescue and the finish, both run for side 0, give the owned colour.
    const KColor owned{255, 100, 140, 116};
    const KColor takingOther{255, 0, 100, 160};
    const KColor takingSide0{255, 160, 40, 0};
    struct Step {
        const char* what;
        void (KCrystal::*call)(uint8_t);
        uint8_t side;
        bool resolved;  // the named link found its light
        KColor namedColor, linkedColor;
        int32_t pulses;  // effectors on each reached light
    };
    // The named lamp's colour before any transition. The first step must leave it alone, since a
    // rescue does not look names up and so cannot reach that lamp.
    const KColor unlit = KLight::ToByteColor(named->m_oDiffuse);
    // Pulses add up while the crystal changes hands: one after side 2 takes it, two after side 0
    // takes it, and none once it is held. The link stays resolved after the first lookup, so the
    // finish reaches the named lamp as well.
    const Step steps[] = {
        {"a rescue first: no lookup", &KCrystal::SetCrystalTransRescue, 0, false, unlit, owned, 0},
        {"side 2 takes it", &KCrystal::SetCrystalTrans, 2, true, takingOther, takingOther, 1},
        {"side 0 takes it", &KCrystal::SetCrystalTrans, 0, true, takingSide0, takingSide0, 2},
        {"side 0 holds it", &KCrystal::SetCrystalTransFinish, 0, true, owned, owned, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        (crystal->*step.call)(step.side);
        EXPECT_EQ(byName->m_pTargetActor, step.resolved ? static_cast<KActor*>(named) : nullptr);
        // The lookup stores whatever actor bears the name, even the post. The post being no light
        // must then do no harm when colours and pulses are applied.
        EXPECT_EQ(notALight->m_pTargetActor, step.resolved ? post : nullptr);
        EXPECT_EQ(KLight::ToByteColor(named->m_oDiffuse), step.namedColor);
        EXPECT_EQ(KLight::ToByteColor(linked->m_oDiffuse), step.linkedColor);
        for (KLight* light : {named, linked}) {
            // Until its link is resolved the named lamp is out of the crystal's reach, and the
            // pulse count of the step does not speak of it.
            if (light == named && !step.resolved) continue;
            ASSERT_EQ(light->m_vecpEffectors.Count(), step.pulses);
            // Each pulse has the same shape whichever side took the crystal, so the older one is
            // checked again along with the newer.
            for (const KLightEffector* pulse : light->m_vecpEffectors) {
                EXPECT_EQ(pulse->m_nType, KLightEffector::EFFECTOR_RHYTHM);
                EXPECT_FLOAT_EQ(pulse->m_fCycleTime, 1.5f);
                EXPECT_FLOAT_EQ(pulse->m_RhythmRange.m_fMin, 0.5f);
                EXPECT_FLOAT_EQ(pulse->m_RhythmRange.m_fMax, 2.0f);
            }
        }
    }
    crystal->Destroy();
}

// The crystals' effect packages are in the sample tree, under the names
// the crystal uses for each side and state.
TEST(CrystalSampleTree, EveryCrystalEffectPackageLoads) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    // The ten numbers cover both families used above: 1 to 5 in SYSTEM for the moving mesh, 6 to
    // 10 in SYSTEM02 for the skeletal one. The name is always two digits, so 7 gives
    // SYSTEM02.BAT07 and 10 gives SYSTEM02.BAT10.
    for (int32_t n = 1; n <= 10; ++n) {
        const std::u16string package = n <= 5 ? u"SYSTEM" : u"SYSTEM02";
        std::u16string object = u"BAT";
        object += char16_t(u'0' + n / 10);
        object += char16_t(u'0' + n % 10);
        // EXPECT with the number attached, so one run lists every package that does not load.
        EXPECT_NE(env.Load<KParticle>(eResKind_Emitter, package, object), nullptr) << n;
    }
}

}  // namespace
