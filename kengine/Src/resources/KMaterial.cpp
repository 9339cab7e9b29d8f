/*
 * Implements materials that refer to other materials through KMaterialProperity links, so that
 * they form chains. Two walks follow these links: loading goes from DirectGetResource to
 * DirectLoadSubMaterials and back through LoadLink, and the alpha query alternates between
 * MaterialChainIsAlpha and IsAlphaTexture. Both stop at kMaxMaterialChainDepth, which also ends a
 * chain that loops back on itself. Loading passes its depth as an argument, while the alpha query
 * counts in a per-thread variable. The linking classes create their links in Init, after the base
 * Init, and release them in Destroy, before the base Destroy.
 */
#include "resources/KMaterial.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "core/LogManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMaterialProperity, KResourceProperityBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KMaterial, KResource, 0)
IMPLEMENT_KRUNTIME_CLASS(KBitmapMaterial, KMaterial, 0)
IMPLEMENT_KRUNTIME_CLASS(KAxisShiftRate, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KCombiner, KMaterial, 1)
IMPLEMENT_KRUNTIME_CLASS(KTextureMap, KMaterial, 1)
IMPLEMENT_KRUNTIME_CLASS(KElasticity, KMaterial, 1)
IMPLEMENT_KRUNTIME_CLASS(KColorMap, KMaterial, 1)
IMPLEMENT_KRUNTIME_CLASS(KRhythm, KMaterial, 1)

namespace {

// Links walked by the IsAlphaTexture chain currently being answered. Material
// queries run on the main thread only; the counter is per thread all the same
// so that a tool thread asking its own materials cannot disturb it.
thread_local int t_nAlphaChainDepth = 0;
// Limits the alpha walk to one warning for the whole process, since the query may be repeated
// often. The loading walk does not use it and logs each time it reaches the limit.
bool g_bAlphaChainWarned = false;

void LogChainTooDeep(const KBasicString& name) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                        u"material chain deeper than %d links at %s: not followed further\n",
                                        kMaxMaterialChainDepth, name.c_str());
}

// Passes the depth on unchanged; DirectGetResource is the one place that adds to it. A null or
// destroyed link is skipped, and the loaded material is not returned because callers just want it
// loaded.
void LoadLink(KMaterialProperity* link, int depth) {
    if (link && !link->IsDestroyed()) link->DirectGetResource(depth);
}

}  // namespace

// --- helpers -------------------------------------------------------------------------

KMaterialProperity* CreateMaterialProperity() {
    // The material classes below own what they get from here and release it through
    // DestroyMaterialProperity.
    return static_cast<KMaterialProperity*>(KMaterialProperity::CreateObject());
}

// Takes the pointer by reference and nulls it, so a second call on the same member does nothing.
// An object already marked destroyed is not destroyed again, but the pointer is still cleared.
void DestroyMaterialProperity(KMaterialProperity*& property) {
    if (property && !property->IsDestroyed()) property->Destroy();
    property = nullptr;
}

// Answers for the material behind a link, and 0 when the link is null or destroyed, has no
// material, or lies too deep. IsAlphaTexture of a linking material calls back into this function,
// so the nesting follows the chain.
int MaterialChainIsAlpha(KMaterialProperity* link) {
    if (!link || link->IsDestroyed()) return 0;
    // A material that links to itself would recurse without end. Here each round raises the
    // counter by one until it equals the limit, and the innermost call then answers 0, which is
    // passed back out.
    if (t_nAlphaChainDepth >= kMaxMaterialChainDepth) {
        if (!g_bAlphaChainWarned) {
            g_bAlphaChainWarned = true;
            LogChainTooDeep(link->GetFullName());
        }
        return 0;
    }
    KMaterial* material = link->GetResource();
    if (!material) return 0;
    ++t_nAlphaChainDepth;
    int answer = 0;
    // The counter must drop again on every way out. If an exception left it raised, later queries
    // on this thread would start part way to the limit and report ordinary chains as too deep.
    try {
        answer = material->IsAlphaTexture();
    } catch (...) {
        --t_nAlphaChainDepth;
        throw;
    }
    --t_nAlphaChainDepth;
    return answer;
}

// --- KMaterialProperity --------------------------------------------------------------

void KMaterialProperity::class_PropertiesSetup() {
    K_GUARD_BEGIN
    RegisterNameProperty(u"m_strMaterialProp", CLASSVAR_MATERIALREF, u"Material");
    K_GUARD_END(u"KMaterialProperity::class_PropertiesSetup")
}

// Stale means that the texture has neither a device handle nor mipmap data; having one of the two
// is enough to be usable. Null and other kinds of resource are not stale. The kind is checked
// before the cast because the fields exist on KTexture only.
bool KMaterialProperity::IsStaleTexture(KResource* resource) {
    if (!resource || resource->GetClassKind() != eClassKind_Texture) return false;
    const KTexture* texture = static_cast<const KTexture*>(resource);
    return texture->m_nTextureHandle == -1 && texture->m_pMipmap == nullptr;
}

// Loads the linked material and then what it links to. chainDepth is the depth of this link: a
// combiner reached at 0 has its inputs loaded at 1, and their own links at 2. Returns null if this
// material itself cannot be had, while a failure further down does not change the result.
KMaterial* KMaterialProperity::DirectGetResource(int chainDepth) {
    K_GUARD_BEGIN
    KMaterial* material = KResourceProperity::DirectGetResource();
    if (!material) return nullptr;
    // At the limit the material itself is still loaded and returned; just its links are left
    // alone.
    if (chainDepth >= kMaxMaterialChainDepth) {
        LogChainTooDeep(m_ResName.m_strFullName);
        return material;
    }
    material->DirectLoadSubMaterials(chainDepth + 1);
    return material;
    K_GUARD_END(u"KMaterialProperity::DirectGetResource")
}

// --- KMaterial, KBitmapMaterial, KAxisShiftRate -----------------------------------------

void KMaterial::class_PropertiesSetup() {
    // The labels ask whether the material receives light and whether it is tinted by the sky
    // colour. The first flag is registered as CLASSVAR_BOOL and the second as CLASSVAR_BYTEBOOL.
    K_GUARD_BEGIN
    K_PROPERTY(KMaterial, m_bAcceptLight, u"是否受光", CLASSVAR_BOOL, u"Argument");
    K_PROPERTY(KMaterial, m_bAcceptSkyColorBlend, u"是否受天空色染色", CLASSVAR_BYTEBOOL, u"Argument");
    K_GUARD_END(u"KMaterial::class_PropertiesSetup")
}

void KBitmapMaterial::class_PropertiesSetup() {}

void KAxisShiftRate::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KAxisShiftRate, m_fXAxisRate, u"X Axis Rate", CLASSVAR_FLOAT, u"Axis Shift");
    K_PROPERTY(KAxisShiftRate, m_fYAxisRate, u"Y Axis Rate", CLASSVAR_FLOAT, u"Axis Shift");
    K_PROPERTY(KAxisShiftRate, m_fDuration, u"Duration", CLASSVAR_DURATION, u"Axis Shift");
    K_GUARD_END(u"KAxisShiftRate::class_PropertiesSetup")
}

// --- KCombiner ---------------------------------------------------------------------

void KCombiner::class_PropertiesSetup() {
    // Registers the blend settings; the two input links are made in Init.
    K_GUARD_BEGIN
    // The pre-stage operation is listed first although it is declared second.
    K_PROPERTY(KCombiner, m_nPreStageOperation, u"Pre Stage Operation", CLASSVAR_SELECTION, u"TypeMode");
    K_PROPERTY_CHOICE(KCombiner, m_nPreStageOperation, EPRESTAGETYPE_NONE);
    K_PROPERTY_CHOICE(KCombiner, m_nPreStageOperation, EPRESTAGETYPE_ADD);
    K_PROPERTY_CHOICE(KCombiner, m_nPreStageOperation, EPRESTAGETYPE_MODULATE);
    K_PROPERTY_CHOICE(KCombiner, m_nPreStageOperation, EPRESTAGETYPE_DOT3);
    K_PROPERTY_CHOICE(KCombiner, m_nPreStageOperation, EPRESTAGETYPE_COMPLEMENT);
    K_PROPERTY(KCombiner, m_nStageOperation, u"Stage Operation", CLASSVAR_SELECTION, u"TypeMode");
    K_PROPERTY_CHOICE(KCombiner, m_nStageOperation, STAGE_OP_MODULATE);
    K_PROPERTY_CHOICE(KCombiner, m_nStageOperation, STAGE_OP_ADD);
    K_PROPERTY_CHOICE(KCombiner, m_nStageOperation, STAGE_OP_SUBTRACT);
    K_PROPERTY_CHOICE(KCombiner, m_nStageOperation, STAGE_OP_BLENDTEXTUREALPHA);
    K_PROPERTY_CHOICE(KCombiner, m_nStageOperation, STAGE_OP_DOTPRODUCT);
    K_PROPERTY_CHOICE(KCombiner, m_nStageOperation, STAGE_OP_MASK);
    K_PROPERTY_CHOICE(KCombiner, m_nStageOperation, STAGE_OP_COMPLEMENT);
    K_PROPERTY_CHOICE(KCombiner, m_nStageOperation, STAGE_OP_BLENDCURRENTALPHA);
    K_PROPERTY(KCombiner, m_bMod2X_AddSig, u"Mod2X/AddSig", CLASSVAR_BOOL, u"Argument");
    K_PROPERTY(KCombiner, m_bMod4X_AddSig2X, u"Mod4X/AddSig2X", CLASSVAR_BOOL, u"Argument");
    K_GUARD_END(u"KCombiner::class_PropertiesSetup")
}

// Creates both input links without a name, so they exist before anything is assigned to them.
void KCombiner::Init() {
    K_GUARD_BEGIN
    KMaterial::Init();
    m_pInputProp1 = CreateMaterialProperity();
    m_pInputProp2 = CreateMaterialProperity();
    K_GUARD_END(u"KCombiner::Init")
}

void KCombiner::Destroy() {
    K_GUARD_BEGIN
    DestroyMaterialProperity(m_pInputProp1);
    DestroyMaterialProperity(m_pInputProp2);
    KMaterial::Destroy();
    K_GUARD_END(u"KCombiner::Destroy")
}

// One alpha input is enough, and the second chain is walked only if the first says no. The stage
// operations play no part in the answer.
int KCombiner::IsAlphaTexture() {
    K_GUARD_BEGIN
    if (MaterialChainIsAlpha(m_pInputProp1)) return 1;
    return MaterialChainIsAlpha(m_pInputProp2) ? 1 : 0;
    K_GUARD_END(u"KCombiner::IsAlphaTexture")
}

// Both inputs get the same depth because they are siblings: the limit counts levels, not
// materials.
void KCombiner::DirectLoadSubMaterials(int depth) {
    LoadLink(m_pInputProp1, depth);
    LoadLink(m_pInputProp2, depth);
}

// --- KTextureMap --------------------------------------------------------------------

void KTextureMap::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KTextureMap, m_nMapType, u"Map Type", CLASSVAR_SELECTION, u"TypeMode");
    // The map types carry the ELASTICITY_ prefix although they belong to this class; KElasticity
    // registers a different set for its own m_nTypeMode.
    K_PROPERTY_CHOICE(KTextureMap, m_nMapType, ELASTICITY_ENVMAP);
    K_PROPERTY_CHOICE(KTextureMap, m_nMapType, ELASTICITY_GLOSS);
    // The whole vector is exposed as a property, so the methods below check its count and do not
    // assume the two entries made by Init.
    K_PROPERTY_VECTOR(KTextureMap, m_strTexture, u"KMaterialProperity", u"TextureMap", u"Texture");
    K_GUARD_END(u"KTextureMap::class_PropertiesSetup")
}

// The push order fixes the meaning of the indexes: IsAlphaTexture reads entry 0 as the base
// texture.
void KTextureMap::Init() {
    K_GUARD_BEGIN
    KMaterial::Init();
    m_pCubeMapProp = CreateMaterialProperity();
    m_strTexture.PushBack(CreateMaterialProperity());  // base texture
    m_strTexture.PushBack(CreateMaterialProperity());  // gloss map
    K_GUARD_END(u"KTextureMap::Init")
}

void KTextureMap::Destroy() {
    K_GUARD_BEGIN
    DestroyMaterialProperity(m_pCubeMapProp);
    // Iterates by reference so that the entries in the vector are nulled too, not copies of them;
    // Resize then drops the null entries.
    for (KMaterialProperity*& property : m_strTexture) DestroyMaterialProperity(property);
    m_strTexture.Resize(0);
    KMaterial::Destroy();
    K_GUARD_END(u"KTextureMap::Destroy")
}

// The map type picks the link that decides: the cube map for an environment map, the base texture
// for gloss. The gloss map itself is not asked. An empty vector or another type gives 0.
int KTextureMap::IsAlphaTexture() {
    K_GUARD_BEGIN
    if (m_nMapType == ELASTICITY_ENVMAP) return MaterialChainIsAlpha(m_pCubeMapProp);
    if (m_nMapType == ELASTICITY_GLOSS) return m_strTexture.Count() > 0 ? MaterialChainIsAlpha(m_strTexture[0]) : 0;
    return 0;
    K_GUARD_END(u"KTextureMap::IsAlphaTexture")
}

// Loads the cube map and up to two textures whatever the map type is, so changing the type later
// needs no further load. With three entries, index 2 is not loaded here.
void KTextureMap::DirectLoadSubMaterials(int depth) {
    LoadLink(m_pCubeMapProp, depth);
    for (int32_t i = 0; i < m_strTexture.Count() && i < 2; ++i) LoadLink(m_strTexture[i], depth);
}

// --- KElasticity --------------------------------------------------------------------

void KElasticity::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KElasticity, m_nTypeMode, u"Type Mode", CLASSVAR_SELECTION, u"TypeMode");
    K_PROPERTY_CHOICE(KElasticity, m_nTypeMode, ELASTICITY_NONE);
    K_PROPERTY_CHOICE(KElasticity, m_nTypeMode, ELASTICITY_SHIFT);
    K_PROPERTY_CHOICE(KElasticity, m_nTypeMode, ELASTICITY_SHIFTCONTROLL);
    K_PROPERTY_CHOICE(KElasticity, m_nTypeMode, ELASTICITY_ROTATION);
    K_PROPERTY_CHOICE(KElasticity, m_nTypeMode, ELASTICITY_WIRE);
    K_PROPERTY_CHOICE(KElasticity, m_nTypeMode, ELASTICITY_OSCILLATION);
    K_PROPERTY(KElasticity, m_fXAxisRate, u"X Axis Rate", CLASSVAR_FLOAT, u"AxiaRate");
    K_PROPERTY(KElasticity, m_fYAxisRate, u"Y Axis Rate", CLASSVAR_FLOAT, u"AxiaRate");
    K_PROPERTY(KElasticity, m_fZAxisRate, u"Z Axis Rate", CLASSVAR_FLOAT, u"AxiaRate");
    K_PROPERTY(KElasticity, m_fUOffset, u"U Offset", CLASSVAR_FLOAT, u"Offset");
    K_PROPERTY(KElasticity, m_fVOffset, u"V Offset", CLASSVAR_FLOAT, u"Offset");
    // The elements are KAxisShiftRate objects, each with an X rate, a Y rate and a duration. This
    // class owns them and destroys them in Destroy.
    K_PROPERTY_VECTOR(KElasticity, m_vecpShift, u"KAxisShiftRate", u"Frames", u"Shift Rate");
    K_GUARD_END(u"KElasticity::class_PropertiesSetup")
}

void KElasticity::Init() {
    K_GUARD_BEGIN
    KMaterial::Init();
    m_pTextureProp = CreateMaterialProperity();
    // A plain heap object, not a KObject, so Destroy frees it with delete and not through its own
    // Destroy method.
    m_pShiftState = new SShiftControlState();
    K_GUARD_END(u"KElasticity::Init")
}

// Releases the link, the shift state and the shift entries before the base class. Since every
// pointer is nulled and deleting null has no effect, a repeated call finds nothing left to release
// here.
void KElasticity::Destroy() {
    K_GUARD_BEGIN
    DestroyMaterialProperity(m_pTextureProp);
    delete m_pShiftState;
    m_pShiftState = nullptr;
    for (KAxisShiftRate*& shift : m_vecpShift) {
        if (shift && !shift->IsDestroyed()) shift->Destroy();
        shift = nullptr;
    }
    m_vecpShift.Resize(0);
    KMaterial::Destroy();
    K_GUARD_END(u"KElasticity::Destroy")
}

// Movement does not affect transparency, so the linked texture answers alone, whatever the type
// mode.
int KElasticity::IsAlphaTexture() {
    K_GUARD_BEGIN
    return MaterialChainIsAlpha(m_pTextureProp);
    K_GUARD_END(u"KElasticity::IsAlphaTexture")
}

// The shift entries hold numbers and no materials, so the texture is the one link to follow.
void KElasticity::DirectLoadSubMaterials(int depth) { LoadLink(m_pTextureProp, depth); }

// --- KColorMap, KRhythm ---------------------------------------------------------------

void KColorMap::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KColorMap, m_oColor, u"Color", CLASSVAR_COLOR, u"Color");
    K_GUARD_END(u"KColorMap::class_PropertiesSetup")
}

void KColorMap::Init() {
    K_GUARD_BEGIN
    KMaterial::Init();
    m_pTextureProp = CreateMaterialProperity();
    K_GUARD_END(u"KColorMap::Init")
}

// The link goes first, while the base part of the object is still intact.
void KColorMap::Destroy() {
    K_GUARD_BEGIN
    DestroyMaterialProperity(m_pTextureProp);
    KMaterial::Destroy();
    K_GUARD_END(u"KColorMap::Destroy")
}

// The colour is a plain value; just the texture behind it has to be loaded.
void KColorMap::DirectLoadSubMaterials(int depth) { LoadLink(m_pTextureProp, depth); }

// Registers the rhythm type, its cycle time and the colour; the texture link is made in Init.
void KRhythm::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KRhythm, m_nTypeMode, u"Type Mode", CLASSVAR_SELECTION, u"TypeMode");
    K_PROPERTY_CHOICE(KRhythm, m_nTypeMode, ERHYTHMTYPE_NONE);
    K_PROPERTY_CHOICE(KRhythm, m_nTypeMode, ERHYTHMTYPE_SMOOTH);
    K_PROPERTY_CHOICE(KRhythm, m_nTypeMode, ERHYTHMTYPE_IMPULSE);
    K_PROPERTY_CHOICE(KRhythm, m_nTypeMode, ERHYTHMTYPE_BLINK);
    K_PROPERTY(KRhythm, m_fCycleTime, u"Cycle Time", CLASSVAR_FLOAT, u"Cycle Time");
    K_PROPERTY(KRhythm, m_oColor, u"Color", CLASSVAR_COLOR, u"Color");
    K_GUARD_END(u"KRhythm::class_PropertiesSetup")
}

void KRhythm::Init() {
    K_GUARD_BEGIN
    KMaterial::Init();
    m_pTextureProp = CreateMaterialProperity();
    K_GUARD_END(u"KRhythm::Init")
}

// Mirrors Init in reverse: the link created last is released before the base class is torn down.
void KRhythm::Destroy() {
    K_GUARD_BEGIN
    DestroyMaterialProperity(m_pTextureProp);
    KMaterial::Destroy();
    K_GUARD_END(u"KRhythm::Destroy")
}

// Takes the answer from the linked texture alone; neither the colour nor the rhythm type is looked
// at.
int KRhythm::IsAlphaTexture() {
    K_GUARD_BEGIN
    return MaterialChainIsAlpha(m_pTextureProp);
    K_GUARD_END(u"KRhythm::IsAlphaTexture")
}

// Hands the depth straight on, so a rhythm adds one level to the chain like the other linking
// materials.
void KRhythm::DirectLoadSubMaterials(int depth) { LoadLink(m_pTextureProp, depth); }
