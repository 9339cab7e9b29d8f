// Skeletal resource properties (material, mesh, animation), the mesh section
// with its material lists and particle copies, and spawning a mesh's particle
// effect on a skeletal actor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/ClassPropertiesRiri.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "resources/KMaterial.h"
#include "resources/CommonResource.h"
#include "ValueScope.h"

// A skeletal actor that records the emitters it is asked to spawn.
class KTestSpawnActor : public KSkeletalMeshActor {
    DECLARE_KRUNTIME_CLASS(KTestSpawnActor)
public:
    void class_PropertiesSetup() override {}
    // Notes the arguments before making the emitter, so an empty m_vecSpawned after a call proves
    // that the caller stopped before it got here. The emitter handed back is live whatever name
    // was asked for, but it is not filed anywhere; the subclass below adds that.
    KEmitterActor* SpawnEffectAttachment(const KBasicString& name, const KBasicString& boneName,
                                         const KVector3& offset, int32_t attachRotation) override {
        m_vecSpawned.push_back({name, boneName, offset, attachRotation});
        return static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    }
    // Filled by brace initialisation in SpawnEffectAttachment, so the order name, bone, offset,
    // rotation has to match the order of that method's arguments.
    struct SSpawn {
        KBasicString name, bone;
        KVector3 offset;
        int32_t rotation;
    };
    // Grows with each spawn. A test that counts the spawns of one case has to clear it first.
    std::vector<SSpawn> m_vecSpawned;
};
IMPLEMENT_KRUNTIME_CLASS(KTestSpawnActor, KSkeletalMeshActor, 0)

// The same, its emitters filed with the emitter manager, so that the
// actor's handles find them.
class KTestFiledSpawnActor : public KTestSpawnActor {
    DECLARE_KRUNTIME_CLASS(KTestFiledSpawnActor)
public:
    void class_PropertiesSetup() override {}
    // Goes through the base version, so the call is still recorded in m_vecSpawned, and then files
    // the emitter it gets back.
    KEmitterActor* SpawnEffectAttachment(const KBasicString& name, const KBasicString& boneName,
                                         const KVector3& offset, int32_t attachRotation) override {
        KEmitterActor* emitter = KTestSpawnActor::SpawnEffectAttachment(name, boneName, offset, attachRotation);
        CEmitterManager* manager = CEmitterManager::Instance();
        // The id has to be set before the insert, which uses it as the key. The emitter takes the
        // counter's present value and the counter moves on: with the counter at 7 the emitter gets
        // 7 and the next one 8, so two emitters never share a key here.
        emitter->m_dwEmitterID = manager->m_dwNextEmitterID++;
        manager->m_hashEmitterActors.InsertUniqueResize(emitter->m_dwEmitterID, emitter);
        return emitter;
    }
};
IMPLEMENT_KRUNTIME_CLASS(KTestFiledSpawnActor, KTestSpawnActor, 0)

namespace {

// A live object of a runtime class.
#define SKEL_SECTION_MAKE(T) static_cast<T*>(KObject::CreateObject(KRUNTIME_CLASS(T)))

class SkeletalSection : public ::testing::Test {
protected:
    // The sample packages are written before any name is asked for. The fallback gets its name
    // here but is not loaded; a test that needs the picture itself has to wait for its delivery.
    void SetUp() override {
        env.WriteSamplePackages();
        m_pFallback = SKEL_SECTION_MAKE(KMaterialProperity);
        m_pFallback->SetFullPkgName(u"SYS.005");
        // This slot is static and shared with other tests, which is why the fixture holds it in
        // m_SpriteSlot.
        CCommonResource::s_pSpriteMaterial = m_pFallback;
    }

    // Declared first because mgr is initialised from it. Members go in reverse order, so the
    // sprite slot is put back while the environment still stands.
    RecordTestEnvironment env;
    CResourceManager* mgr = env.Manager();
    ValueScope<KMaterialProperity*> m_SpriteSlot{CCommonResource::s_pSpriteMaterial};  // put back at the end
    KMaterialProperity* m_pFallback = nullptr;
};

}  // namespace

using SkeletalSectionTest = SkeletalSection;

TEST_F(SkeletalSectionTest, UnnamedPropertiesHoldTheNullNameAndAskForNothing) {
    auto* material = SKEL_SECTION_MAKE(KSkelMaterialProperity);
    auto* mesh = SKEL_SECTION_MAKE(KSkelMeshProperity);
    auto* anim = SKEL_SECTION_MAKE(KSkelAnimProperity);
    EXPECT_EQ(material->GetFullName(), u"NONE.NONE");
    EXPECT_EQ(material->m_strResourceProp, u"NONE.NONE");
    EXPECT_EQ(mesh->m_strResourceProp, u"NONE.NONE");
    EXPECT_EQ(anim->GetFullName(), u"NONE.NONE");
    EXPECT_EQ(anim->m_strResourceProp, u"NONE.NONE");
    // DirectGetResource is tried on the animation but not on the material: an unnamed material
    // answers it with the fallback, as the next test shows, and asking for that would spoil the
    // count of pending requests below.
    EXPECT_EQ(material->GetResource(), nullptr);
    EXPECT_EQ(mesh->GetResource(), nullptr);
    EXPECT_EQ(anim->GetResource(), nullptr);
    EXPECT_EQ(anim->DirectGetResource(), nullptr);
    // Taken after all the getters above, so it proves that none of them queued a load for
    // NONE.NONE.
    EXPECT_EQ(mgr->GetPendingRequestCount(), 0u);
    EXPECT_EQ(material->GetResourceKind(), uint32_t(eResKind_Material));
    EXPECT_EQ(mesh->GetResourceKind(), uint32_t(eResKind_SkeletalMesh));
    EXPECT_EQ(anim->GetResourceKind(), uint32_t(eResKind_SkeletalAnim));

    // A new name followed by a digest keeps the name and holds nothing.
    anim->SetFullPkgName(u"SKELANIM5000.WALK");
    // Makes sure that something is held before the digest. Otherwise the null from GetHeldResource
    // below would prove nothing.
    ASSERT_NE(anim->DirectGetResource(), nullptr);
    anim->Digest();
    EXPECT_EQ(anim->GetFullName(), u"SKELANIM5000.WALK");
    EXPECT_EQ(anim->GetHeldResource(), nullptr);
    // A name written into the copy takes effect through the change hook.
    material->m_strResourceProp = u"SYS.021";
    KSkelMaterialProperity::CallBackFunction(material);
    EXPECT_EQ(material->GetFullName(), u"SYS.021");
}

// The fallback answers both for a name that cannot be loaded and for no name at all. It is one
// shared picture, so the pointers are compared with what m_pFallback itself holds.
TEST_F(SkeletalSectionTest, AMaterialThatDoesNotLoadAnswersTheFallbackOnceDelivered) {
    auto* missing = SKEL_SECTION_MAKE(KSkelMaterialProperity);
    missing->SetFullPkgName(u"NOSUCH.MATERIAL");
    auto* unnamed = SKEL_SECTION_MAKE(KSkelMaterialProperity);
    // The fallback is asked for asynchronously: null until it arrives.
    EXPECT_EQ(missing->DirectGetResource(), nullptr);
    EXPECT_EQ(unnamed->DirectGetResource(), nullptr);
    // Waits for the loader threads to deliver SYS.005. Without this wait the getters below could
    // still answer null.
    ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
    KMaterial* fallback = m_pFallback->GetResource();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->m_strObjName, u"005");
    EXPECT_EQ(missing->DirectGetResource(), fallback);
    EXPECT_EQ(unnamed->DirectGetResource(), fallback);

    // The noise stands in for it: the log names the picture once, however
    // often the section asks again.
    {
        // The calls above already asked for the same missing picture. Its name is forgotten here
        // so that the one log line falls inside the capture that starts next.
        CCommonResource::ForgetFallenBackPictures();
        KLogCapture log(LOG_WARNING);
        // A second property with the same name shows that the log goes by picture and not by
        // property: two properties asked three times make six answers, yet one line.
        auto* second = SKEL_SECTION_MAKE(KSkelMaterialProperity);
        second->SetFullPkgName(u"NOSUCH.MATERIAL");
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(missing->DirectGetResource(), fallback);
            EXPECT_EQ(second->DirectGetResource(), fallback);
        }
        EXPECT_EQ(log.Count(u"Drawn with the fallback picture SYS.005: NOSUCH.MATERIAL (drawn by KSkeletalMeshSection)"),
                  1u)
            << log.Dump();
        EXPECT_EQ(CCommonResource::FallenBackPictures(), std::vector<KBasicString>{KBasicString(u"NOSUCH.MATERIAL")});
        // The list of names is static, so it is emptied again and leaves nothing for a later test
        // to find.
        CCommonResource::ForgetFallenBackPictures();
    }

    // A material that exists: at once with its inputs, or through the loader threads.
    auto* combiner = SKEL_SECTION_MAKE(KSkelMaterialProperity);
    combiner->SetFullPkgName(u"COMBINER5000.COMB");
    // No flush comes before the checks, so the combiner and its first input both have to be loaded
    // within this one call.
    auto* comb = dynamic_cast<KCombiner*>(combiner->DirectGetResource());
    ASSERT_NE(comb, nullptr);
    ASSERT_NE(comb->m_pInputProp1, nullptr);
    EXPECT_NE(comb->m_pInputProp1->GetHeldResource(), nullptr);
    auto* later = SKEL_SECTION_MAKE(KSkelMaterialProperity);
    later->SetFullPkgName(u"SYS.021");
    // The first GetResource starts the load and answers null. The same call answers the material
    // after the flush.
    EXPECT_EQ(later->GetResource(), nullptr);
    ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
    ASSERT_NE(later->GetResource(), nullptr);
    EXPECT_EQ(later->GetResource()->m_strObjName, u"021");
}

// Follows the copies through their whole life: none without a mesh, one per mesh entry after
// loading, all replaced on a second call, and all gone with the section.
TEST_F(SkeletalSectionTest, TheSectionRebuildsItsParticleCopiesEachTime) {
    auto* section = SKEL_SECTION_MAKE(KSkeletalMeshSection);
    ASSERT_NE(section->m_pSkelMeshProp, nullptr);
    // Without a loadable mesh nothing changes.
    section->GetSkeletalMeshResource();
    EXPECT_EQ(section->m_vecpParticleAttachment.Count(), 0);

    section->m_pSkelMeshProp->SetFullPkgName(u"SKELETAL5000.MAN");
    // There is no flush after this call, so the section has to load its mesh directly: GetResource
    // on the next line already has it.
    section->GetSkeletalMeshResource();
    KSkeletalMesh* mesh = section->m_pSkelMeshProp->GetResource();
    ASSERT_NE(mesh, nullptr);
    const int32_t entries = mesh->m_vecpParticleInfo.Count();
    // Index 0 is read below, and an empty list would make the count comparison pass without
    // showing anything.
    ASSERT_GT(entries, 0);
    ASSERT_EQ(section->m_vecpParticleAttachment.Count(), entries);
    KParticleInfo* first = section->m_vecpParticleAttachment[0];
    KParticleInfo* entry = mesh->m_vecpParticleInfo[0];
    // The link runs both ways through the same field: the copy points to the mesh's entry and the
    // entry back to the copy. Whoever replaces or destroys a copy has to mend the entry's side
    // too.
    EXPECT_EQ(first->m_pRefData, entry);
    EXPECT_EQ(entry->m_pRefData, first);
    EXPECT_EQ(first->m_strEmitterPkgName, entry->m_strEmitterPkgName);
    EXPECT_FLOAT_EQ(first->m_fScale, entry->m_fScale);
    EXPECT_EQ(first->m_nBoneIndex, entry->m_nBoneIndex);

    section->GetSkeletalMeshResource();
    ASSERT_EQ(section->m_vecpParticleAttachment.Count(), entries);
    // The old copies are destroyed and not reused. The old pointer can still be asked for its
    // state here, because destroying an object does not free it at once.
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_NE(section->m_vecpParticleAttachment[0], first);
    // The entry has to follow to the new copy; otherwise it would go on pointing to the destroyed
    // one.
    EXPECT_EQ(entry->m_pRefData, section->m_vecpParticleAttachment[0]);

    // Destroying the section unlinks the mesh's entries from its copies.
    section->m_vecpSectionMaterialProp.PushBack(SKEL_SECTION_MAKE(KSkelMaterialProperity));
    section->m_vecpStateMaterialProp.PushBack(SKEL_SECTION_MAKE(KSkelMaterialProperity));
    // Kept aside because Destroy empties the list, and the property's state could not be reached
    // through it afterwards.
    KSkelMaterialProperity* slot = section->m_vecpSectionMaterialProp[0];
    section->Destroy();
    // The entry belongs to the mesh, which outlives the section, so a link left behind would point
    // to a destroyed copy.
    EXPECT_EQ(entry->m_pRefData, nullptr);
    EXPECT_TRUE(slot->IsDestroyed());
    EXPECT_EQ(section->m_vecpSectionMaterialProp.Count(), 0);
    EXPECT_EQ(section->m_vecpStateMaterialProp.Count(), 0);
    EXPECT_EQ(section->m_vecpParticleAttachment.Count(), 0);
    EXPECT_EQ(section->m_pSkelMeshProp, nullptr);
}

// The mesh name's change hook rebuilds the section under the new name.
TEST_F(SkeletalSectionTest, TheMeshNameHookRebuildsTheSection) {
    auto* section = SKEL_SECTION_MAKE(KSkeletalMeshSection);
    // Writing the string changes nothing by itself. The hook carries it into m_pSkelMeshProp and
    // then rebuilds the copies, again without a flush.
    section->m_strSkelMeshResname = u"SKELETAL5000.MAN";
    KSkeletalMeshSection::CallBackFunction(section);
    EXPECT_EQ(section->m_pSkelMeshProp->GetFullName(), u"SKELETAL5000.MAN");
    KSkeletalMesh* mesh = section->m_pSkelMeshProp->GetResource();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(section->m_vecpParticleAttachment.Count(), mesh->m_vecpParticleInfo.Count());
    EXPECT_GT(section->m_vecpParticleAttachment.Count(), 0);
    // The particle list's hook has no edited actor to refresh.
    KSkeletalMeshSection::ParticleCallBackFunction(section);
    EXPECT_EQ(section->m_vecpParticleAttachment.Count(), mesh->m_vecpParticleInfo.Count());
    section->Destroy();
}

// An after-image instance starts on the definition's default material and
// renames both its copy and its material property on a change; Destroy lets
// the property go.
TEST_F(SkeletalSectionTest, AnAfterImageNamesItsMaterialFromItsDefinition) {
    auto* image = SKEL_SECTION_MAKE(KMotionRemainImage);
    ASSERT_NE(image->m_pMaterialProp, nullptr);
    EXPECT_EQ(image->m_pMaterialProp->GetFullName(), u"SYS.028");
    // The name is held twice, in m_oRemainData and in the property that loads it. Both are checked
    // because a change to one alone would leave them at odds.
    image->ChangeMaterial(KBasicString(u"SYS.021"));
    EXPECT_EQ(image->m_oRemainData.m_strMaterial, u"SYS.021");
    EXPECT_EQ(image->m_pMaterialProp->GetFullName(), u"SYS.021");
    EXPECT_EQ(image->GetMaterial(), nullptr);  // asked for, not delivered yet
    ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
    ASSERT_NE(image->GetMaterial(), nullptr);
    EXPECT_EQ(image->GetMaterial()->m_strObjName, u"021");
    // Saved first, since Destroy also clears the member that points to it.
    KMaterialProperity* property = image->m_pMaterialProp;
    image->Destroy();
    EXPECT_TRUE(property->IsDestroyed());
    EXPECT_EQ(image->m_pMaterialProp, nullptr);
}

TEST_F(SkeletalSectionTest, AParticleEntrySpawnsAtItsBoneOrAtTheActor) {
    auto* actor = SKEL_SECTION_MAKE(KTestSpawnActor);
    // The axes differ so that scaling per axis shows. With the entry's scale of 0.5 the emitter
    // should get 2 * 0.5 = 1 in x and 4 * 0.5 = 2 in z.
    actor->m_vScaleSize = {2.0f, 2.0f, 4.0f};
    actor->m_pAnimResName = SKEL_SECTION_MAKE(KSkelAnimProperity);
    actor->m_pAnimResName->SetFullPkgName(u"SKELANIM5000.WALK");  // four bones, "Bip01 Spine1" second
    // Valid bones run from 0 to 3, so 4 is the first index past the end. The unlinked case keeps
    // the valid bone 1 to show that the flag wins over the index. A bone that cannot be used still
    // spawns, under the bone name NONE, while an emitter name without a point spawns nothing.
    const struct {
        const char* name;
        uint8_t unlink;
        int32_t bone;
        const char16_t* emitter;
        const char16_t* expectedBone;  // null: nothing spawned
    } cases[] = {
        {"linked to bone 1", 0, 1, u"EMITTER5000.SPARKS", u"Bip01 Spine1"},
        {"unlinked", 1, 1, u"EMITTER5000.SPARKS", u"NONE"},
        {"bone past the animation", 0, 4, u"EMITTER5000.SPARKS", u"NONE"},
        {"negative bone", 0, -1, u"EMITTER5000.SPARKS", u"NONE"},
        {"name without a point", 0, 0, u"SPARKS", nullptr},
    };
    for (const auto& c : cases) {
        auto* info = SKEL_SECTION_MAKE(KParticleInfo);
        info->m_bUnLinkBone = c.unlink;
        info->m_nBoneIndex = c.bone;
        info->m_strEmitterPkgName = c.emitter;
        info->m_vOffset = {0.0f, 0.0f, 5.0f};
        info->m_fScale = 0.5f;
        // Cleared for each case, so that the count of 1, or the empty list, speaks for this case
        // alone.
        actor->m_vecSpawned.clear();
        KEmitterActor* emitter = info->SpawnParticle(actor);
        if (!c.expectedBone) {
            EXPECT_EQ(emitter, nullptr) << c.name;
            EXPECT_TRUE(actor->m_vecSpawned.empty()) << c.name;
            continue;
        }
        ASSERT_NE(emitter, nullptr) << c.name;
        ASSERT_EQ(actor->m_vecSpawned.size(), 1u) << c.name;
        EXPECT_EQ(actor->m_vecSpawned[0].bone, c.expectedBone) << c.name;
        EXPECT_EQ(actor->m_vecSpawned[0].name, c.emitter) << c.name;
        EXPECT_FLOAT_EQ(actor->m_vecSpawned[0].offset.z, 5.0f) << c.name;
        // The rotation argument is 1 in all the cases that spawn, whether or not a bone was found.
        EXPECT_EQ(actor->m_vecSpawned[0].rotation, 1) << c.name;
        EXPECT_FLOAT_EQ(emitter->m_vScaleSize.x, 1.0f) << c.name;
        EXPECT_FLOAT_EQ(emitter->m_vScaleSize.z, 2.0f) << c.name;
        EXPECT_EQ(emitter->GetClassKind(), 3);
    }

    // A null actor is fatal; so is editing an entry through the registry.
    auto* info = SKEL_SECTION_MAKE(KParticleInfo);
    // A well-formed name is given so that the throw below comes from the null actor; a name
    // without a point would end the call earlier with a null result.
    info->m_strEmitterPkgName = u"EMITTER5000.SPARKS";
    EXPECT_THROW(info->SpawnParticle(nullptr), const char16_t*);
    EXPECT_THROW(KParticleInfo::CallBackFunction(info), const char16_t*);
    ResetExceptionHistory();
}

// A section effect linked to a bone of the animation is put onto that bone;
// an unlinked one, one whose bone the animation lacks, and a list whose
// bones no longer match its effects are left where they are.
TEST_F(SkeletalSectionTest, SectionEffectsGoOntoTheirBones) {
    KSingletonScope singletons;
    // KTestFiledSpawnActor files its emitters with this singleton and takes its ids from there, so
    // the test gets a manager of its own before the first spawn.
    singletons.Fresh<CEmitterManager>();
    auto* actor = SKEL_SECTION_MAKE(KTestFiledSpawnActor);
    actor->m_pAnimResName = SKEL_SECTION_MAKE(KSkelAnimProperity);
    actor->m_pAnimResName->SetFullPkgName(u"SKELANIM5000.WALK");  // four bones
    // Loads the animation at once, so that its bones are there for the coordinates asked for
    // below.
    ASSERT_NE(actor->m_pAnimResName->DirectGetResource(), nullptr);
    actor->m_Pos = KVector3{40.0f, 20.0f, 0.0f};
    actor->GetCurrentBonesCoords(0);
    const struct {
        uint8_t unlink;
        int32_t bone;
        bool attached;
    } cases[] = {{0, 1, true}, {1, 1, false}, {0, 3, true}, {0, 4, false}, {0, -1, false}};
    // The section has no mesh. Its particle list is filled by hand, so the entries here are not
    // copies and have no partner in a mesh.
    auto* section = SKEL_SECTION_MAKE(KSkeletalMeshSection);
    for (const auto& c : cases) {
        auto* info = SKEL_SECTION_MAKE(KParticleInfo);
        info->m_bUnLinkBone = c.unlink;
        info->m_nBoneIndex = c.bone;
        info->m_strEmitterPkgName = u"EMITTER5000.SPARKS";
        section->m_vecpParticleAttachment.PushBack(info);
    }
    actor->m_vecpMeshSection.PushBack(section);
    actor->RefreshMeshSectionEffectAttachment();
    // Effects are spawned for the unusable bones too, and the loop below relies on that: effect i
    // belongs to case i.
    ASSERT_EQ(actor->m_vecSectionEffect.Count(), int32_t(std::size(cases)));
    // A spot where no bone lies, so that an effect left alone can be told from one that was moved.
    const KVector3 away{999.0f, 999.0f, 999.0f};
    auto placeAway = [&] {
        for (const SEmitterInfo& info : actor->m_vecSectionEffect) info.GetEmitterActor()->m_Pos = away;
    };
    placeAway();
    actor->AttachMeshSectionEffects();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const KVector3 at = actor->m_vecSectionEffect[int32_t(i)].GetEmitterActor()->m_Pos;
        // The cast to uint16_t is reached for attached cases only. For the bone -1 it would turn
        // the index into 65535.
        const KVector3 expected = cases[i].attached ? actor->GetBonePosition(uint16_t(cases[i].bone)) : away;
        EXPECT_FLOAT_EQ(at.x, expected.x);
        EXPECT_FLOAT_EQ(at.y, expected.y);
        EXPECT_FLOAT_EQ(at.z, expected.z);
    }
    // Guards the loop above: if bone 1 happened to lie at the far spot, attached and untouched
    // effects would look the same.
    EXPECT_NE(actor->GetBonePosition(1).x, away.x);
    // Bones that do not match the effects any more: nothing moves.
    placeAway();
    // Leaves four bones for five effects. The whole list is then skipped, including the first
    // effect, whose own bone entry is still there.
    actor->m_vecSectionEffectBone.Resize(actor->m_vecSectionEffectBone.Count() - 1);
    actor->AttachMeshSectionEffects();
    for (const SEmitterInfo& info : actor->m_vecSectionEffect) EXPECT_FLOAT_EQ(info.GetEmitterActor()->m_Pos.x, away.x);
    // Without an animation nothing moves either.
    actor->RefreshMeshSectionEffectAttachment();
    placeAway();
    actor->m_pAnimResName->SetFullPkgName(u"SKELANIM5000.NOSUCH");
    actor->AttachMeshSectionEffects();
    for (const SEmitterInfo& info : actor->m_vecSectionEffect) EXPECT_FLOAT_EQ(info.GetEmitterActor()->m_Pos.x, away.x);
}
