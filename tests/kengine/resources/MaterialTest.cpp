// The material base, the modifiers and the material reference: defaults and
// reflected members, the alpha-pass answer along a chain, synchronous loads
// of whole chains, self-naming chains stopped at the depth limit, and the
// repair of textures whose device data are gone.
#include <gtest/gtest.h>

#include "core/ClassPropertiesRiri.h"
#include "KLogCapture.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "MaterialTestSupport.h"
#include "PackageWriter.h"

using namespace PackageWriter;

namespace {

// The static CreateObject returns a base pointer, so the cast trusts that T really creates a T.
// Nothing here deletes the result.
template <class T>
T* Make() {
    return static_cast<T*>(T::CreateObject());
}

// Only the name is set. The tests load the material afterwards, with DirectGetResource when they
// need it at once.
KMaterialProperity* Named(const char16_t* name) {
    KMaterialProperity* p = CreateMaterialProperity();
    p->SetFullPkgName(name);
    return p;
}

// The name has to lead to an id and the id to an object, because a name can be known before its
// object has arrived. The id is used only if the first query succeeds. Asking the table directly
// starts no load, so the check does not disturb what it measures.
bool IsLoaded(CResourceManager* manager, const char16_t* fullName) {
    uint32_t id = 0;
    KResource* object = nullptr;
    CResourceHashTable* table = manager->GetResourceHashTable(eResKind_Material);
    return table->QueryResourceIDBy(KBasicString(fullName), id) == RESOURCE_FOUND &&
           table->QueryResourceObject(id, object) == RESOURCE_FOUND;
}

class MaterialTestEnv : public ::testing::Test {
protected:
    void SetUp() override { m_Env.WriteSamplePackages(); }
    CResourceManager* Manager() { return m_Env.Manager(); }
    // Makes an object built in code reachable by package and object name, as if it had been
    // loaded, so that references find it without a package file. It returns a value and therefore
    // has to use EXPECT.
    uint32_t Register(KResource* resource, const char16_t* package, const char16_t* object) {
        KBasicString p(package), o(object);
        uint32_t id = 0;
        EXPECT_EQ(Manager()->AddResourceObject(p, o, eResKind_Material, resource, id), 0);
        return id;
    }
    RecordTestEnvironment m_Env;
};

}  // namespace

TEST(Material, FreshObjectsKindsAndSizeFigures) {
    MaterialObjectScope objects;
    // Class kinds are not unique: KMaterial, KBitmapMaterial and KTextureFrame all answer 25. Code
    // that needs the exact type cannot rely on the kind alone.
    const struct {
        KRuntimeClass* cls;
        int classKind;
        uint32_t size;
    } table[] = {
        {KRUNTIME_CLASS(KMaterial), 25, 5},      {KRUNTIME_CLASS(KBitmapMaterial), 25, 13},
        {KRUNTIME_CLASS(KCombiner), 10, 16},     {KRUNTIME_CLASS(KTextureMap), 11, 4},
        {KRUNTIME_CLASS(KElasticity), 12, 24},   {KRUNTIME_CLASS(KColorMap), 26, 5},
        {KRUNTIME_CLASS(KRhythm), 33, 5},        {KRUNTIME_CLASS(KTexture), 13, 32},
        {KRUNTIME_CLASS(KRenderTexture), 32, 32}, {KRUNTIME_CLASS(KCubeMap), 9, 4},
        {KRUNTIME_CLASS(KTextureFrame), 25, 4},  {KRUNTIME_CLASS(KTextureAnim), 4, 8},
    };
    for (const auto& row : table) {
        // The dynamic_cast also proves that every listed class derives from KMaterial.
        auto* material = dynamic_cast<KMaterial*>(KObject::CreateObject(row.cls));
        ASSERT_NE(material, nullptr);
        SCOPED_TRACE(KBasicStringToUtf8(KBasicString(row.cls->m_pszClassName)));
        EXPECT_EQ(material->GetClassKind(), row.classKind);
        EXPECT_EQ(material->ComputeResourceSize(), row.size);
        EXPECT_EQ(material->GetResourceKind(), eResKind_Material);
        EXPECT_EQ(material->m_bAcceptLight, 1);
        EXPECT_EQ(material->m_bAcceptSkyColorBlend, 0);
    }
    auto* map = Make<KTextureMap>();
    ASSERT_EQ(map->m_strTexture.Count(), 2);
    EXPECT_EQ(map->m_strTexture[0]->GetFullName(), u"NONE.NONE");
    EXPECT_EQ(map->m_strTexture[1]->m_strResourceProp, u"NONE.NONE");
    EXPECT_EQ(map->m_pCubeMapProp->GetFullName(), u"NONE.NONE");
    // Map type 5 is the environment map; the alpha test below shows the cube map answering for it.
    EXPECT_EQ(map->m_nMapType, 5);
    auto* elas = Make<KElasticity>();
    EXPECT_EQ(elas->m_vecpShift.Count(), 0);
    ASSERT_NE(elas->m_pShiftState, nullptr);
    // Segment -1 means that no shift segment has been entered yet, which fits the empty shift
    // list.
    EXPECT_EQ(elas->m_pShiftState->m_nCurrentSegment, -1);
    EXPECT_EQ(elas->m_pShiftState->m_dSegmentStart, 0.0);
    EXPECT_EQ(elas->m_pShiftState->m_fUOffset, 0.0f);
    EXPECT_EQ(elas->m_pShiftState->m_dLastUpdate, 0.0);
    auto* comb = Make<KCombiner>();
    EXPECT_NE(comb->m_pInputProp1, nullptr);
    // The two inputs have to be separate reference objects, or naming one would rename the other.
    EXPECT_NE(comb->m_pInputProp2, comb->m_pInputProp1);
    EXPECT_EQ(Make<KColorMap>()->m_oColor, KColor(255, 0, 0, 0));
    EXPECT_EQ(Make<KCubeMap>()->m_pCubeFaceResName.Count(), 6);
    auto* tex = Make<KTexture>();
    EXPECT_EQ(tex->m_byPixelFormat, 6);
    EXPECT_EQ(tex->m_nAlphaRef, 127);
    EXPECT_EQ(tex->m_nMipLevels, 1);
    // -1 stands for no device texture, since 0 is a usable handle.
    EXPECT_EQ(tex->m_nTextureHandle, -1);
    EXPECT_EQ(tex->m_bReleaseAfterUpload, 1);
    EXPECT_FLOAT_EQ(Make<KTextureFrame>()->m_fKeyTime, 0.1f);
    EXPECT_EQ(Make<KTextureAnim>()->m_nRate, 10);
}

TEST(Material, ReflectedMembers) {
    MaterialObjectScope objects;
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    SClassVarInfo* stage = props->GetVarStructByName(u"KCombiner", u"m_nStageOperation");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->m_nType, CLASSVAR_SELECTION);
    // List position and stored value differ: there are eight entries, and the one at index 3 has
    // the value 4. Code that edits this member has to write the value and not the index.
    ASSERT_EQ(stage->m_vecEnum.Count(), 8);
    EXPECT_EQ(stage->m_vecEnum[3].m_strLabel, u"STAGE_OP_BLENDTEXTUREALPHA");
    EXPECT_EQ(stage->m_vecEnum[3].m_nValue, 4);
    SClassVarInfo* mode = props->GetVarStructByName(u"KElasticity", u"m_nTypeMode");
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->m_vecEnum.Count(), 6);
    EXPECT_EQ(mode->m_vecEnum[2].m_nValue, 7);  // registered before rotation
    SClassVarInfo* name = props->GetVarStructByName(u"KMaterialProperity", u"m_strMaterialProp");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->m_nType, CLASSVAR_MATERIALREF);
    EXPECT_EQ(name->m_strGroup, u"Material");
    // The callback is what makes an edited name take effect; the reference life-cycle test calls
    // it by hand.
    EXPECT_EQ(name->m_pfnCallBack, &KMaterialProperity::CallBackFunction);
    SClassVarInfo* frames = props->GetVarStructByName(u"KTextureAnim", u"m_vcepTextureAnim");
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->m_strElementClass, u"KTextureFrame");
    SClassVarInfo* light = props->GetVarStructByName(u"KTexture", u"m_bAcceptLight");
    ASSERT_NE(light, nullptr);  // inherited from KMaterial
    EXPECT_EQ(light->m_strLabel, u"是否受光");
    SClassVarInfo* blending = props->GetVarStructByName(u"KTexture", u"m_nBlendingType");
    ASSERT_NE(blending, nullptr);
    EXPECT_EQ(blending->m_vecEnum.Count(), 5);
}

TEST_F(MaterialTestEnv, AlphaPassAlongTheChain) {
    // Input 1 still loading, input 2 an alpha texture: 1.
    auto* comb = Make<KCombiner>();
    comb->m_pInputProp1->SetFullPkgName(u"TEXTURE5000.CHECKER");
    comb->m_pInputProp2->SetFullPkgName(u"TEXTURE5000.ALPHA");
    // Only input 2 is loaded synchronously. Input 1 has a name but no object yet, and it must
    // neither block nor spoil the answer.
    ASSERT_NE(comb->m_pInputProp2->DirectGetResource(), nullptr);
    EXPECT_EQ(comb->IsAlphaTexture(), 1);
    // Both inputs not loaded: 0.
    auto* pending = Make<KCombiner>();
    pending->m_pInputProp1->SetFullPkgName(u"TEXTURE5000.FRAME0");
    pending->m_pInputProp2->SetFullPkgName(u"TEXTURE5000.FRAME1");
    EXPECT_EQ(pending->IsAlphaTexture(), 0);

    // A texture map: environment answers by the cube map (its face 0), gloss
    // by the base texture, anything else 0.
    auto* cube = Make<KCubeMap>();
    cube->m_pCubeFaceResName[0]->SetFullPkgName(u"TEXTURE5000.ALPHA");
    ASSERT_NE(cube->m_pCubeFaceResName[0]->DirectGetResource(), nullptr);
    // Registering the cube lets the map find it by name. Its face 0 was loaded above, as a pending
    // face could not answer.
    Register(cube, u"TESTCUBE", u"CUBE");
    auto* map = Make<KTextureMap>();
    map->m_pCubeMapProp->SetFullPkgName(u"TESTCUBE.CUBE");
    map->m_strTexture[0]->SetFullPkgName(u"TEXTURE5000.CHECKER");
    ASSERT_NE(map->m_strTexture[0]->DirectGetResource(), nullptr);
    // The base texture here is the plain checker, so the answer of 1 can only come from the cube
    // map.
    EXPECT_EQ(map->IsAlphaTexture(), 1);
    // Nothing but the type changes, and the answer turns to 0 because the base is asked now.
    // Loading ALPHA as the base below turns it back to 1.
    map->m_nMapType = 6;
    EXPECT_EQ(map->IsAlphaTexture(), 0);
    map->m_strTexture[0]->SetFullPkgName(u"TEXTURE5000.ALPHA");
    ASSERT_NE(map->m_strTexture[0]->DirectGetResource(), nullptr);
    EXPECT_EQ(map->IsAlphaTexture(), 1);
    // Both the cube map and the base are alpha textures at this point, so the 0 shows that this
    // type asks neither.
    map->m_nMapType = 7;
    EXPECT_EQ(map->IsAlphaTexture(), 0);

    // One-input modifiers pass their input's answer on; animations are always alpha.
    for (KMaterial* material : {static_cast<KMaterial*>(Make<KElasticity>()), static_cast<KMaterial*>(Make<KRhythm>())}) {
        // The input lives in a different class for each kind, so the class kind chooses the cast.
        KMaterialProperity* input = material->GetClassKind() == eClassKind_Elasticity
                                        ? static_cast<KElasticity*>(material)->m_pTextureProp
                                        : static_cast<KRhythm*>(material)->m_pTextureProp;
        // The input has no name yet, which counts as not alpha.
        EXPECT_EQ(material->IsAlphaTexture(), 0);
        input->SetFullPkgName(u"TEXTURE5000.ALPHA");
        ASSERT_NE(input->DirectGetResource(), nullptr);
        EXPECT_EQ(material->IsAlphaTexture(), 1);
    }
    auto* colorMap = Make<KColorMap>();
    colorMap->m_pTextureProp->SetFullPkgName(u"TEXTURE5000.ALPHA");
    ASSERT_NE(colorMap->m_pTextureProp->DirectGetResource(), nullptr);
    // A colour map does not pass the answer on: it stays 0 although its loaded input is an alpha
    // texture.
    EXPECT_EQ(colorMap->IsAlphaTexture(), 0);
    // This animation has no frames at all, so the answer does not depend on them.
    EXPECT_EQ(Make<KTextureAnim>()->IsAlphaTexture(), 1);
}

TEST_F(MaterialTestEnv, DirectLoadTakesTheWholeChain) {
    // Checked first so that the positive results below can only come from the one load that
    // follows.
    for (const char16_t* name : {u"COMBINER5000.COMB", u"TEXANIM5000.ANIM", u"TEXTURE5000.FRAME2", u"TEXTURE5000.CHECKER"})
        EXPECT_FALSE(IsLoaded(Manager(), name));
    KMaterialProperity* property = Named(u"COMBINER5000.COMB");
    auto* comb = dynamic_cast<KCombiner*>(property->DirectGetResource());
    ASSERT_NE(comb, nullptr);
    // The three frames come in through the animation, two links below the combiner that was asked
    // for.
    for (const char16_t* name : {u"COMBINER5000.COMB", u"TEXANIM5000.ANIM", u"TEXTURE5000.FRAME0", u"TEXTURE5000.FRAME1",
                                 u"TEXTURE5000.FRAME2", u"TEXTURE5000.CHECKER"})
        EXPECT_TRUE(IsLoaded(Manager(), name)) << std::string(name, name + std::char_traits<char16_t>::length(name));
    // One reference holds the combiner; loading its chain must not leave extra counts on it.
    EXPECT_EQ(comb->GetRefCount(), 1);
    EXPECT_EQ(comb->IsAlphaTexture(), 1);  // its first input is an animation

    // A rhythm over an elasticity over a texture, and a map over a cube map.
    KMaterialProperity* rhythm = Named(u"RHYTHM4999.PULSE");
    ASSERT_NE(rhythm->DirectGetResource(), nullptr);
    EXPECT_TRUE(IsLoaded(Manager(), u"ELASTIC4999.WAVE"));
    EXPECT_TRUE(IsLoaded(Manager(), u"TEXTURE4999.CHECKER"));
    EXPECT_EQ(rhythm->GetResource()->IsAlphaTexture(), 0);
    KMaterialProperity* map = Named(u"TEXMAP4999.ENVMAP");
    ASSERT_NE(map->DirectGetResource(), nullptr);
    EXPECT_TRUE(IsLoaded(Manager(), u"CUBEMAP4999.CUBE"));
    EXPECT_TRUE(IsLoaded(Manager(), u"TEXTURE4999.CLAMPED"));  // the cube's sixth face
    EXPECT_TRUE(IsLoaded(Manager(), u"TEXTURE4999.ALPHA"));
}

TEST_F(MaterialTestEnv, SelfNamingChainsStopAtTheDepthLimit) {
    // In code: a combiner whose input is itself.
    auto* self = Make<KCombiner>();
    Register(self, u"LOOP", u"SELF");
    self->m_pInputProp1->SetFullPkgName(u"LOOP.SELF");
    {
        // The inner scope ends this capture before the second half starts its own, so each half
        // has to produce its own log line.
        KLogCapture log;
        EXPECT_EQ(self->IsAlphaTexture(), 0);
        KMaterialProperity* property = Named(u"LOOP.SELF");
        // The material is already in the table, so the direct load returns that same object while
        // its walk along the chain stops at the limit.
        EXPECT_EQ(property->DirectGetResource(), self);
        EXPECT_TRUE(log.Contains(u"material chain deeper than 16 links")) << log.Dump();
    }
    // In packages: two combiners naming each other.
    CombinerRecord a, b;
    // LOOPA.X leads to LOOPB.X, which leads back to LOOPA.X. The only way out is the second input
    // of LOOPB.X, the alpha texture.
    a.head.package = u"LOOPA";
    a.head.object = u"X";
    a.input1 = u"LOOPB.X";
    b.head.package = u"LOOPB";
    b.head.object = u"X";
    b.input1 = u"LOOPA.X";
    b.input2 = u"TEXTURE5000.ALPHA";
    m_Env.WritePackage(eResKind_Material, "LOOPA", 5000, {{u"X", CombinerBlock(a)}});
    m_Env.WritePackage(eResKind_Material, "LOOPB", 5000, {{u"X", CombinerBlock(b)}});
    KLogCapture log;
    KMaterialProperity* property = Named(u"LOOPA.X");
    KMaterial* loop = property->DirectGetResource();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(IsLoaded(Manager(), u"LOOPB.X"));
    EXPECT_TRUE(IsLoaded(Manager(), u"TEXTURE5000.ALPHA"));
    // Stopping at the limit must not lose the answer: the alpha texture is found through LOOPB.X
    // in spite of the loop.
    EXPECT_EQ(loop->IsAlphaTexture(), 1);
    EXPECT_TRUE(log.Contains(u"material chain deeper than 16 links"));
}

TEST_F(MaterialTestEnv, ReferenceLifeCycle) {
    // Unnamed: null from both queries, the manager never asked.
    KMaterialProperity* unnamed = CreateMaterialProperity();
    EXPECT_EQ(unnamed->GetResource(), nullptr);
    EXPECT_EQ(unnamed->DirectGetResource(), nullptr);
    // The name count and the pending count both stay 0, so an unnamed reference leaves no trace in
    // the manager.
    EXPECT_EQ(Manager()->GetResourceHashTable(eResKind_Material)->GetNameCount(), 0u);
    EXPECT_EQ(Manager()->GetPendingRequestCount(), 0u);

    // Editing the reflected name takes effect through the change callback.
    KMaterialProperity* property = Named(u"TEXTURE5000.CHECKER");
    KMaterial* checker = property->DirectGetResource();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->GetRefCount(), 1);
    // The member is written directly and not through SetFullPkgName, so the reference still holds
    // the old material until the callback runs.
    property->m_strResourceProp = u"TEXTURE5000.ALPHA";
    KMaterialProperity::CallBackFunction(property);
    // The object can still be read with a count of 0: dropping the last reference does not free it
    // at once.
    EXPECT_EQ(checker->GetRefCount(), 0);
    KMaterial* alpha = property->DirectGetResource();
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->m_strObjName, u"ALPHA");

    // Destroying a modifier whose input was destroyed before leaves that input alone.
    auto* comb = Make<KCombiner>();
    KMaterialProperity* input = comb->m_pInputProp1;
    // The input goes first, so the combiner is left with a member that points to a destroyed
    // object when its own Destroy runs.
    input->Destroy();
    EXPECT_NO_THROW(comb->Destroy());
    // Destroy marks the object and does not free its memory at once, which is why it can still be
    // asked here.
    EXPECT_TRUE(input->IsDestroyed());
    EXPECT_EQ(comb->m_pInputProp1, nullptr);
}

TEST_F(MaterialTestEnv, StaleTexturesAreReadAgain) {
    KMaterialProperity* property = Named(u"TEXTURE5000.CHECKER");
    auto* old = dynamic_cast<KTexture*>(property->DirectGetResource());
    ASSERT_NE(old, nullptr);
    // Uploaded, texels released, then the device texture dropped.
    old->ReleaseMipmap();
    ASSERT_TRUE(KMaterialProperity::IsStaleTexture(old));
    // The plain query is enough to trigger the repair. The old object has this one reference only,
    // so it can be replaced by a new one.
    auto* fresh = dynamic_cast<KTexture*>(property->GetResource());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(old->IsDestroyed());
    EXPECT_NE(fresh->m_pMipmap, nullptr);
    EXPECT_EQ(fresh->GetRefCount(), 1);

    // While a second reference holds a stale texture, both get that same texture.
    KMaterialProperity* other = Named(u"TEXTURE5000.CHECKER");
    ASSERT_EQ(other->DirectGetResource(), fresh);
    // The texture is stale again, but two references hold it now. Replacing it for one would leave
    // the other with a destroyed object, so both keep it.
    fresh->ReleaseMipmap();
    EXPECT_EQ(property->GetResource(), fresh);
    EXPECT_EQ(other->DirectGetResource(), fresh);
    EXPECT_FALSE(fresh->IsDestroyed());
}
