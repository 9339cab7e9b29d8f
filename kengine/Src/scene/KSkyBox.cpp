/*
 * Draws the sky around the camera: stars, atmosphere, sun or moon, and scenery, coloured by the
 * weather and the time of day. Init creates the mesh and material holders and two boards, while
 * the Assign and Set methods turn names into resources and switch layers off for the name NONE.
 * Render works out the day time, sun direction and sky view that RenderShine reuses, and
 * RenderShine sets the alpha from which RenderFlare takes its intensity. Each frame therefore
 * needs them in that order.
 */
#include "scene/KSkyBox.h"

#include <algorithm>
#include <cmath>

#include "actors/ActorManager.h"
#include "actors/KMesh.h"
#include "actors/KMeshActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/EngineSettings.h"
#include "resources/KResourceProperity.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "scene/KLensFlare.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"

IMPLEMENT_KRUNTIME_CLASS(KSkyBoxMaterialAttr, KObject, 1)
IMPLEMENT_KRUNTIME_CLASS(KSkyBox, KObject, 1)

namespace {

// NONE is the stored way of saying that a layer has no resource, with or without a package part.
bool SkyBoxIsNoneName(const KBasicString& name) { return name == u"NONE" || name == u"NONE.NONE"; }

void SkyBoxLog(const char16_t* what) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KSkyBox: %s\n", what);
}

// With now set, the mesh is fetched through the direct call, for code that reads its materials
// straight away. Drawing uses the other call and skips the layer when no mesh comes back. A
// resource of another type also gives null.
KStaticMesh* SkyBoxMesh(KStaticMeshProperity* prop, bool now) {
    if (!prop) return nullptr;
    return dynamic_cast<KStaticMesh*>(now ? prop->DirectGetResourceBase() : prop->GetResourceBase());
}

// The material TERRAIN.000 marks sections that are left undrawn unless the global switch shows
// them.
bool SkyBoxIsHidden(const KMaterialProperity* m) {
    return m && !g_bShowHiddenMaterial && m->GetObjName() == u"000" && m->GetPkgName() == u"TERRAIN";
}

// Draws section i of the bound mesh as an indexed triangle list.
void SkyBoxDrawSection(KRenderInterface* r, const KStaticMesh* mesh, int32_t i) {
    const SMeshSection& sec = mesh->m_vecSection[i];
    r->DrawPrimitiveIB(4, 0, 0, sec.m_dwVertexCount, sec.m_dwStartIndex, sec.m_dwPrimitiveCount, 1);
}

// Logs the reason and returns -1, so the loader can refuse in a single return statement.
int SkyBoxRefuse(const char16_t* why) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KSkyBox::LoadSkyBoxData refused: %s\n", why);
    return -1;
}

}  // namespace

// The numbers given for the fog choices are the ones Render compares m_nFogUsage with; the two
// places must agree.
void KSkyBoxMaterialAttr::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KSkyBoxMaterialAttr, m_bUseDecayAlpha, u"Day-night alpha", CLASSVAR_BYTEBOOL, u"Material");
    K_PROPERTY(KSkyBoxMaterialAttr, m_bUseSkyColorBlend, u"Sky colour blend", CLASSVAR_BYTEBOOL, u"Material");
    K_PROPERTY(KSkyBoxMaterialAttr, m_bUseLevelLightOp, u"Level light operation", CLASSVAR_BYTEBOOL, u"Material");
    K_PROPERTY(KSkyBoxMaterialAttr, m_nFogUsage, u"Fog", CLASSVAR_SELECTION, u"Material");
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    props->AddSelEnumName(u"KSkyBoxMaterialAttr", u"m_nFogUsage", u"No fog", 0);
    props->AddSelEnumName(u"KSkyBoxMaterialAttr", u"m_nFogUsage", u"Scene fog", 1);
    props->AddSelEnumName(u"KSkyBoxMaterialAttr", u"m_nFogUsage", u"Sky fog", 2);
    K_GUARD_END(u"KSkyBoxMaterialAttr::class_PropertiesSetup")
}

// The change callbacks: each runs the one operation for the edited member.
void KSkyBox::AssignStarMeshCallBack(KObject* sky) {
    K_GUARD_BEGIN
    static_cast<KSkyBox*>(sky)->AssignStarMesh();
    K_GUARD_END(u"KSkyBox::AssignStarMeshCallBack")
}
void KSkyBox::SetStarMaterialCallBack(KObject* sky) {
    K_GUARD_BEGIN
    static_cast<KSkyBox*>(sky)->SetStarMaterial();
    K_GUARD_END(u"KSkyBox::SetStarMaterialCallBack")
}
void KSkyBox::AssignAtmosphereMeshCallBack(KObject* sky) {
    K_GUARD_BEGIN
    static_cast<KSkyBox*>(sky)->AssignAtmosphereMesh();
    K_GUARD_END(u"KSkyBox::AssignAtmosphereMeshCallBack")
}
void KSkyBox::SetAtmosphereMaterialCallBack(KObject* sky) {
    K_GUARD_BEGIN
    static_cast<KSkyBox*>(sky)->SetAtmosphereMaterial();
    K_GUARD_END(u"KSkyBox::SetAtmosphereMaterialCallBack")
}
void KSkyBox::AssignSceneMeshCallBack(KObject* sky) {
    K_GUARD_BEGIN
    static_cast<KSkyBox*>(sky)->AssignSceneMesh();
    K_GUARD_END(u"KSkyBox::AssignSceneMeshCallBack")
}
void KSkyBox::SetSunMaterialCallBack(KObject* sky) {
    K_GUARD_BEGIN
    static_cast<KSkyBox*>(sky)->SetSunMaterial();
    K_GUARD_END(u"KSkyBox::SetSunMaterialCallBack")
}
void KSkyBox::SetMoonMaterialCallBack(KObject* sky) {
    K_GUARD_BEGIN
    static_cast<KSkyBox*>(sky)->SetMoonMaterial();
    K_GUARD_END(u"KSkyBox::SetMoonMaterialCallBack")
}
void KSkyBox::SetSunShineMaterialCallBack(KObject* sky) {
    K_GUARD_BEGIN
    static_cast<KSkyBox*>(sky)->SetSunShineMaterial();
    K_GUARD_END(u"KSkyBox::SetSunShineMaterialCallBack")
}
void KSkyBox::SetMoonShineMaterialCallBack(KObject* sky) {
    K_GUARD_BEGIN
    static_cast<KSkyBox*>(sky)->SetMoonShineMaterial();
    K_GUARD_END(u"KSkyBox::SetMoonShineMaterialCallBack")
}
void KSkyBox::SetDayNightTimeCallBack(KObject* sky) {
    K_GUARD_BEGIN
    static_cast<KSkyBox*>(sky)->UpdateDayNightMidTime();
    K_GUARD_END(u"KSkyBox::SetDayNightTimeCallBack")
}
void KSkyBox::SetWorldTransformCallBack(KObject* sky) {
    K_GUARD_BEGIN
    static_cast<KSkyBox*>(sky)->UpdateWorldTransform();
    K_GUARD_END(u"KSkyBox::SetWorldTransformCallBack")
}

// A member with a callback has something derived from its value, such as a loaded mesh, a switch,
// a mid time or the world matrix. Members without one are read afresh during drawing.
void KSkyBox::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KSkyBox, m_bUseStar, u"Use star", CLASSVAR_BOOL, u"Star");
    K_PROPERTY_CB(KSkyBox, m_strStarPkgName, u"Star mesh", CLASSVAR_STATICMESHREF, u"Star",
                  &KSkyBox::AssignStarMeshCallBack);
    K_PROPERTY_CB(KSkyBox, m_strStarMaterialName, u"Star material", CLASSVAR_STRING, u"Star",
                  &KSkyBox::SetStarMaterialCallBack);
    K_PROPERTY(KSkyBox, m_bUseAtmosphere, u"Use atmosphere", CLASSVAR_BOOL, u"Atmosphere");
    K_PROPERTY_CB(KSkyBox, m_strAtmospherePkgName, u"Atmosphere mesh", CLASSVAR_STATICMESHREF, u"Atmosphere",
                  &KSkyBox::AssignAtmosphereMeshCallBack);
    K_PROPERTY_CB(KSkyBox, m_strAtmosphereMaterialName, u"Atmosphere material", CLASSVAR_STRING, u"Atmosphere",
                  &KSkyBox::SetAtmosphereMaterialCallBack);
    K_PROPERTY(KSkyBox, m_bUseScene, u"Use scenery", CLASSVAR_BOOL, u"Scenery");
    K_PROPERTY_CB(KSkyBox, m_strScenePkgName, u"Scenery mesh", CLASSVAR_STATICMESHREF, u"Scenery",
                  &KSkyBox::AssignSceneMeshCallBack);
    K_PROPERTY_VECTOR(KSkyBox, m_vecbMaterialAttr, u"KSkyBoxMaterialAttr", u"Scenery materials", u"Scenery");
    K_PROPERTY(KSkyBox, m_bUseSunMoon, u"Use sun and moon", CLASSVAR_BOOL, u"Sun and moon");
    K_PROPERTY_CB(KSkyBox, m_strSunMaterialName, u"Sun material", CLASSVAR_STRING, u"Sun and moon",
                  &KSkyBox::SetSunMaterialCallBack);
    K_PROPERTY_CB(KSkyBox, m_strMoonMaterialName, u"Moon material", CLASSVAR_STRING, u"Sun and moon",
                  &KSkyBox::SetMoonMaterialCallBack);
    K_PROPERTY(KSkyBox, m_fSunScale, u"Sun scale", CLASSVAR_FLOAT, u"Sun and moon");
    K_PROPERTY(KSkyBox, m_fMoonScale, u"Moon scale", CLASSVAR_FLOAT, u"Sun and moon");
    K_PROPERTY_CB(KSkyBox, m_strSunShineMaterialName, u"Sun shine material", CLASSVAR_STRING, u"Shine",
                  &KSkyBox::SetSunShineMaterialCallBack);
    K_PROPERTY_CB(KSkyBox, m_strMoonShineMaterialName, u"Moon shine material", CLASSVAR_STRING, u"Shine",
                  &KSkyBox::SetMoonShineMaterialCallBack);
    K_PROPERTY(KSkyBox, m_vSunShineScale, u"Sun shine scale", CLASSVAR_VECTOR3, u"Shine");
    K_PROPERTY(KSkyBox, m_vMoonShineScale, u"Moon shine scale", CLASSVAR_VECTOR3, u"Shine");
    K_PROPERTY(KSkyBox, m_fMoonShineDecay, u"Moon shine decay", CLASSVAR_FLOAT, u"Shine");
    K_PROPERTY_CB(KSkyBox, m_fNight2DayStartTime, u"Dawn start", CLASSVAR_FLOAT, u"Time",
                  &KSkyBox::SetDayNightTimeCallBack);
    K_PROPERTY_CB(KSkyBox, m_fNight2DayEndTime, u"Dawn end", CLASSVAR_FLOAT, u"Time",
                  &KSkyBox::SetDayNightTimeCallBack);
    K_PROPERTY_CB(KSkyBox, m_fDay2NightStartTime, u"Dusk start", CLASSVAR_FLOAT, u"Time",
                  &KSkyBox::SetDayNightTimeCallBack);
    K_PROPERTY_CB(KSkyBox, m_fDay2NightEndTime, u"Dusk end", CLASSVAR_FLOAT, u"Time",
                  &KSkyBox::SetDayNightTimeCallBack);
    K_PROPERTY_CB(KSkyBox, m_vScale, u"Scale", CLASSVAR_VECTOR3, u"Sky", &KSkyBox::SetWorldTransformCallBack);
    K_PROPERTY_CB(KSkyBox, m_fHeight, u"Height", CLASSVAR_FLOAT, u"Sky", &KSkyBox::SetWorldTransformCallBack);
    K_GUARD_END(u"KSkyBox::class_PropertiesSetup")
}

// Makes one of the flat boards that carry the sun or moon and its shine. The caller keeps the
// result and Destroy releases it. The board comes back even when it has no material, so callers
// must still check the material list, as Render does. The result is null if the object cannot be
// created.
KStaticMeshActor* KSkyBox::MakeBoard(const char16_t* what) {
    auto* board = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    if (!board) return nullptr;
    board->SetupProperties();
    board->m_strMeshResProp = u"SYSTEM.BOARD";
    board->SetMeshData(board->m_strMeshResProp, 0);
    board->BuildMaterialData();
    board->m_pResourceState = CMeshActorStateRoutineWork::Instance();
    board->m_bLighting = 0;
    if (board->m_vecpMeshMaterialProp.Count() == 0 || !board->m_vecpMeshMaterialProp[0]) {
        // A board without material cannot show the sun: that layer goes off.
        SkyBoxLog(what);
        m_bUseSunMoon = 0;
    }
    return board;
}

// Creates the holders and then fills them from the names, in that order, because the Assign and
// Set methods do nothing with a holder that is still null. A layer whose mesh has no usable first
// material is switched off here, which spares Render from trying it on each frame.
void KSkyBox::Init() {
    K_GUARD_BEGIN
    KObject::Init();
    m_pStarMeshProp = static_cast<KStaticMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshProperity)));
    AssignStarMesh();
    m_pStarMaterialProp = CreateMaterialProperity();
    if (m_bUseStar) {
        // Needs the mesh at once, since its first material supplies the layer's material name.
        // This replaces whatever name m_strStarMaterialName held before.
        KStaticMesh* mesh = SkyBoxMesh(m_pStarMeshProp, true);
        if (!mesh || mesh->m_vecpMaterial.Count() == 0 || !mesh->m_vecpMaterial[0]) {
            SkyBoxLog(u"the star mesh has no material section; the star layer is off");
            m_bUseStar = 0;
        } else {
            m_strStarMaterialName = mesh->m_vecpMaterial[0]->GetFullName();
            SetStarMaterial();
        }
    }
    m_pAtmosphereMeshProp =
        static_cast<KStaticMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshProperity)));
    AssignAtmosphereMesh();
    m_pAtmosphereMaterialProp = CreateMaterialProperity();
    if (m_bUseAtmosphere) {
        // The same steps as for the stars. SetAtmosphereMaterial can also switch the layer off, if
        // the mesh's material bears the name NONE.
        KStaticMesh* mesh = SkyBoxMesh(m_pAtmosphereMeshProp, true);
        if (!mesh || mesh->m_vecpMaterial.Count() == 0 || !mesh->m_vecpMaterial[0]) {
            SkyBoxLog(u"the atmosphere mesh has no material section; the atmosphere layer is off");
            m_bUseAtmosphere = 0;
        } else {
            m_strAtmosphereMaterialName = mesh->m_vecpMaterial[0]->GetFullName();
            SetAtmosphereMaterial();
        }
    }
    m_pSceneMeshProp = static_cast<KStaticMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshProperity)));
    // The scenery needs no material holder of its own: it draws with the materials of its mesh and
    // builds one attribute entry for each.
    AssignSceneMesh();
    m_pSunMoonActor = MakeBoard(u"the sun and moon board has no material; the sun and moon are off");
    if (m_pSunMoonActor) m_pSunMoonActor->m_vScaleSize = m_vSunMoonBaseScale;
    m_pShineActor = MakeBoard(u"the shine board has no material; the sun and moon are off");
    // Both derived values are computed here as well, so they also exist when no record was loaded.
    UpdateDayNightMidTime();
    UpdateWorldTransform();
    K_GUARD_END(u"KSkyBox::Init")
}

// Releases what Init and AssignSceneMesh created. Pointers are set to null as they go, so a second
// call finds nothing left to destroy.
void KSkyBox::Destroy() {
    K_GUARD_BEGIN
    for (KSkyBoxMaterialAttr*& attr : m_vecbMaterialAttr) {
        if (attr && !attr->IsDestroyed()) attr->Destroy();
        attr = nullptr;
    }
    m_vecbMaterialAttr.Resize(0);
    for (KObject** owned : {reinterpret_cast<KObject**>(&m_pSunMoonActor), reinterpret_cast<KObject**>(&m_pShineActor),
                            reinterpret_cast<KObject**>(&m_pSceneMeshProp),
                            reinterpret_cast<KObject**>(&m_pAtmosphereMeshProp),
                            reinterpret_cast<KObject**>(&m_pStarMeshProp)}) {
        if (*owned && !(*owned)->IsDestroyed()) (*owned)->Destroy();
        *owned = nullptr;
    }
    DestroyMaterialProperity(m_pStarMaterialProp);
    DestroyMaterialProperity(m_pAtmosphereMaterialProp);
    KObject::Destroy();
    K_GUARD_END(u"KSkyBox::Destroy")
}

// Passes the mesh name on to the holder. NONE switches the layer off, but another name does not
// switch it back on, so m_bUseStar has to be set separately.
void KSkyBox::AssignStarMesh() {
    K_GUARD_BEGIN
    if (SkyBoxIsNoneName(m_strStarPkgName)) {
        m_bUseStar = 0;
        return;
    }
    if (m_pStarMeshProp) m_pStarMeshProp->SetFullPkgName(m_strStarPkgName);
    K_GUARD_END(u"KSkyBox::AssignStarMesh")
}

void KSkyBox::SetStarMaterial() {
    K_GUARD_BEGIN
    // The mesh name decides: a star material of "NONE" keeps the layer.
    if (SkyBoxIsNoneName(m_strStarPkgName)) {
        m_bUseStar = 0;
        return;
    }
    if (m_pStarMaterialProp) m_pStarMaterialProp->SetFullPkgName(m_strStarMaterialName);
    K_GUARD_END(u"KSkyBox::SetStarMaterial")
}

void KSkyBox::AssignAtmosphereMesh() {
    K_GUARD_BEGIN
    if (SkyBoxIsNoneName(m_strAtmospherePkgName)) {
        m_bUseAtmosphere = 0;
        return;
    }
    if (m_pAtmosphereMeshProp) m_pAtmosphereMeshProp->SetFullPkgName(m_strAtmospherePkgName);
    K_GUARD_END(u"KSkyBox::AssignAtmosphereMesh")
}

// Unlike the star version, this tests the material's own name and switches the layer on for any
// other name. When a record is loaded, the result therefore replaces the stored switch.
void KSkyBox::SetAtmosphereMaterial() {
    K_GUARD_BEGIN
    if (SkyBoxIsNoneName(m_strAtmosphereMaterialName)) {
        m_bUseAtmosphere = 0;
        return;
    }
    if (m_pAtmosphereMaterialProp) m_pAtmosphereMaterialProp->SetFullPkgName(m_strAtmosphereMaterialName);
    m_bUseAtmosphere = 1;
    K_GUARD_END(u"KSkyBox::SetAtmosphereMaterial")
}

// Loads the scenery mesh and rebuilds the attribute list with one default entry per material.
// Options set on the old entries are lost, so anything that restores them, as LoadSkyBoxData does,
// must run after this call. If the mesh cannot be loaded, the old entries stay but the layer is
// off.
void KSkyBox::AssignSceneMesh() {
    K_GUARD_BEGIN
    if (SkyBoxIsNoneName(m_strScenePkgName)) {
        m_bUseScene = 0;
        return;
    }
    if (!m_pSceneMeshProp) return;  // the record read before Init: the names alone
    m_pSceneMeshProp->SetFullPkgName(m_strScenePkgName);
    KStaticMesh* mesh = SkyBoxMesh(m_pSceneMeshProp, true);
    if (!mesh) {
        SkyBoxLog(u"the scenery mesh cannot be loaded; the scenery layer is off");
        m_bUseScene = 0;
        return;
    }
    for (KSkyBoxMaterialAttr*& attr : m_vecbMaterialAttr) {
        if (attr && !attr->IsDestroyed()) attr->Destroy();
        attr = nullptr;
    }
    m_vecbMaterialAttr.Resize(0);
    for (int32_t i = 0; i < mesh->m_vecpMaterial.Count(); ++i) {
        auto* attr = static_cast<KSkyBoxMaterialAttr*>(KObject::CreateObject(KRUNTIME_CLASS(KSkyBoxMaterialAttr)));
        if (attr) m_vecbMaterialAttr.PushBack(attr);
    }
    m_bUseScene = 1;
    K_GUARD_END(u"KSkyBox::AssignSceneMesh")
}

// This and the next three methods just test for NONE; one such name turns off the sun and moon
// together. The names need no further handling, because Render passes them to the boards on each
// frame.
void KSkyBox::SetSunMaterial() {
    K_GUARD_BEGIN
    if (SkyBoxIsNoneName(m_strSunMaterialName)) m_bUseSunMoon = 0;
    K_GUARD_END(u"KSkyBox::SetSunMaterial")
}

void KSkyBox::SetMoonMaterial() {
    K_GUARD_BEGIN
    if (SkyBoxIsNoneName(m_strMoonMaterialName)) m_bUseSunMoon = 0;
    K_GUARD_END(u"KSkyBox::SetMoonMaterial")
}

void KSkyBox::SetSunShineMaterial() {
    K_GUARD_BEGIN
    if (SkyBoxIsNoneName(m_strSunShineMaterialName)) m_bUseSunMoon = 0;
    K_GUARD_END(u"KSkyBox::SetSunShineMaterial")
}

void KSkyBox::SetMoonShineMaterial() {
    K_GUARD_BEGIN
    if (SkyBoxIsNoneName(m_strMoonShineMaterialName)) m_bUseSunMoon = 0;
    K_GUARD_END(u"KSkyBox::SetMoonShineMaterial")
}

// The middle of dawn and of dusk is where the sun and moon change places. Times are fractions of a
// day, so a dawn from 0.2 to 0.3 has its middle at 0.25, six in the morning. Call this after
// changing any of the four times.
void KSkyBox::UpdateDayNightMidTime() {
    m_fNight2DayMidTime = (m_fNight2DayStartTime + m_fNight2DayEndTime) * 0.5f;
    m_fDay2NightMidTime = (m_fDay2NightStartTime + m_fDay2NightEndTime) * 0.5f;
}

// Builds a matrix of pure scaling with the height as its z offset. Render uses m_matWorld as it
// stands, so a new scale or height has no effect until this runs.
void KSkyBox::UpdateWorldTransform() {
    K_GUARD_BEGIN
    m_matWorld.SetIdentity();
    m_matWorld.m[0][0] = m_vScale.x;
    m_matWorld.m[1][1] = m_vScale.y;
    m_matWorld.m[2][2] = m_vScale.z;
    m_matWorld.m[3][2] = m_fHeight;
    K_GUARD_END(u"KSkyBox::UpdateWorldTransform")
}

// The order of these lists is the file format, and LoadSkyBoxData takes the values back by
// position. A null archive gives -1.
int KSkyBox::SaveSkyBoxData(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CKArchive& a = *archive;
    for (float f : {m_vScale.x, m_vScale.y, m_vScale.z, m_fHeight}) a.SaveF32(f);
    for (int32_t b : {m_bUseStar, m_bUseAtmosphere, m_bUseScene, m_bUseSunMoon}) a.SaveU32(uint32_t(b));
    for (const KBasicString* s : {&m_strStarPkgName, &m_strAtmospherePkgName, &m_strScenePkgName, &m_strStarMaterialName,
                                  &m_strAtmosphereMaterialName, &m_strSunMaterialName, &m_strMoonMaterialName,
                                  &m_strSunShineMaterialName, &m_strMoonShineMaterialName})
        a.KWStringSave(*s);
    for (float f : {m_fSunScale, m_fMoonScale, m_vSunShineScale.x, m_vSunShineScale.y, m_vSunShineScale.z,
                    m_vMoonShineScale.x, m_vMoonShineScale.y, m_vMoonShineScale.z, m_fMoonShineDecay})
        a.SaveF32(f);
    a.SaveU32(uint32_t(m_vecbMaterialAttr.Count()));
    // Each attribute gives two bytes. A null entry still writes two zeros, so that the count
    // before them stays true.
    for (KSkyBoxMaterialAttr* attr : m_vecbMaterialAttr) {
        a.SaveU8(attr ? attr->m_bUseDecayAlpha : 0);
        a.SaveU8(attr ? attr->m_bUseSkyColorBlend : 0);
    }
    for (float f : {m_fNight2DayStartTime, m_fNight2DayEndTime, m_fDay2NightStartTime, m_fDay2NightEndTime})
        a.SaveF32(f);
    return 0;
    K_GUARD_END(u"KSkyBox::SaveSkyBoxData")
}

// Reads the record in the order SaveSkyBoxData wrote it. The first numbers, the switches and the
// names go into local arrays first, so a record that ends among them changes nothing. After that,
// members are set as the reading goes on, and a refusal can leave the sky partly loaded.
int KSkyBox::LoadSkyBoxData(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CKArchive& a = *archive;
    float head[4];
    uint32_t switches[4];
    for (float& f : head)
        if (!a.LoadF32(f)) return SkyBoxRefuse(u"cut short");
    for (uint32_t& s : switches)
        if (!a.LoadU32(s)) return SkyBoxRefuse(u"cut short");
    KBasicString names[9];
    for (KBasicString& s : names)
        if (a.KWStringLoadChecked(s) != 0) return SkyBoxRefuse(u"a refused name");
    m_vScale = KVector3{head[0], head[1], head[2]};
    m_fHeight = head[3];
    // The switches are stored before the Assign and Set calls below, because those may change
    // them. The other way round, the stored values would undo the effect of a NONE name.
    m_bUseStar = int32_t(switches[0]);
    m_bUseAtmosphere = int32_t(switches[1]);
    m_bUseScene = int32_t(switches[2]);
    m_bUseSunMoon = int32_t(switches[3]);
    m_strStarPkgName = names[0];
    m_strAtmospherePkgName = names[1];
    m_strScenePkgName = names[2];
    m_strStarMaterialName = names[3];
    m_strAtmosphereMaterialName = names[4];
    m_strSunMaterialName = names[5];
    m_strMoonMaterialName = names[6];
    m_strSunShineMaterialName = names[7];
    m_strMoonShineMaterialName = names[8];
    AssignStarMesh();
    SetStarMaterial();
    AssignAtmosphereMesh();
    SetAtmosphereMaterial();
    // Must come before the attribute pairs are read, as it creates the entries they are written
    // into.
    AssignSceneMesh();
    SetSunMaterial();
    SetMoonMaterial();
    SetSunShineMaterial();
    SetMoonShineMaterial();

    float scales[9];
    for (float& f : scales)
        if (!a.LoadF32(f)) return SkyBoxRefuse(u"cut short");
    m_fSunScale = scales[0];
    m_fMoonScale = scales[1];
    m_vSunShineScale = KVector3{scales[2], scales[3], scales[4]};
    m_vMoonShineScale = KVector3{scales[5], scales[6], scales[7]};
    m_fMoonShineDecay = scales[8];
    uint32_t pairs = 0;
    if (!a.LoadU32(pairs)) return SkyBoxRefuse(u"cut short");
    // Each pair takes two bytes, so a count of 3 needs at least 6 bytes left. The product is
    // formed in 64 bits, as twice a large 32-bit count would not fit.
    if (int64_t(pairs) * 2 > a.RemainingLoadBytes()) return SkyBoxRefuse(u"more material pairs than the record holds");
    for (uint32_t i = 0; i < pairs; ++i) {
        uint8_t pair[2];
        // Each pair is read even when there is no entry for it, for example when the mesh has
        // fewer materials than the record. Skipping the read would shift the day times that
        // follow.
        if (a.SerializeLoad(pair, 2) != 2) return SkyBoxRefuse(u"cut short");
        if (int64_t(i) < m_vecbMaterialAttr.Count() && m_vecbMaterialAttr[int32_t(i)]) {
            m_vecbMaterialAttr[int32_t(i)]->m_bUseDecayAlpha = pair[0];
            m_vecbMaterialAttr[int32_t(i)]->m_bUseSkyColorBlend = pair[1];
        }
    }
    float times[4];
    for (float& f : times)
        if (!a.LoadF32(f)) return SkyBoxRefuse(u"cut short");
    m_fNight2DayStartTime = times[0];
    m_fNight2DayEndTime = times[1];
    m_fDay2NightStartTime = times[2];
    m_fDay2NightEndTime = times[3];
    UpdateDayNightMidTime();
    UpdateWorldTransform();
    return 0;
    K_GUARD_END(u"KSkyBox::LoadSkyBoxData")
}


// ---- drawing -------------------------------------------------------------------------

KSkyBox::SSunMoon KSkyBox::ComputeSunMoon(float t) const {
    SSunMoon out;
    if (t >= m_fNight2DayStartTime && t < m_fNight2DayEndTime) {
        const float span = m_fNight2DayEndTime - m_fNight2DayStartTime;
        out.a = uint8_t(std::clamp(255.0f * 2.0f * std::fabs(t - m_fNight2DayMidTime) / span, 0.0f, 255.0f));
        out.b = uint8_t(std::clamp(160.0f + 65.0f * (t - m_fNight2DayStartTime) / span, 0.0f, 255.0f));
    } else if (t >= m_fDay2NightStartTime && t < m_fDay2NightEndTime) {
        const float span = m_fDay2NightEndTime - m_fDay2NightStartTime;
        out.a = uint8_t(std::clamp(255.0f * 2.0f * std::fabs(t - m_fDay2NightMidTime) / span, 0.0f, 255.0f));
        out.b = uint8_t(std::clamp(225.0f - 65.0f * (t - m_fDay2NightStartTime) / span, 0.0f, 255.0f));
    } else {
        out.a = 255;
        // Matches the ends of the two ramps, 160 by night and 225 by day, so the value does not
        // jump when dawn or dusk begins or ends.
        out.b = (t < m_fNight2DayStartTime || t >= m_fDay2NightEndTime) ? 160 : 225;
    }
    // The sun's half day runs from mid dawn to mid dusk. RenderShine repeats the opposite of this
    // test for the moon, so the two must stay alike.
    out.sun = t >= m_fNight2DayMidTime && t < m_fDay2NightMidTime;
    return out;
}

// Fades the weather's colour towards white as alpha falls. A channel of 100 stays 100 at alpha 1,
// becomes 177 at 0.5 and 255 at 0.
void KSkyBox::SetSkyBlendColor(uint32_t color, float alpha) {
    K_GUARD_BEGIN
    const auto channel = [&](uint32_t c) {
        return uint8_t(std::clamp(float(c) + (255.0f - float(c)) * (1.0f - alpha), 0.0f, 255.0f));
    };
    // The weather's colour word: red, green and blue in bytes 1 to 3.
    m_SkyBlendColor = KColor(uint8_t(std::clamp(alpha * 255.0f, 0.0f, 255.0f)), channel(WeatherColorByte(color, 1)),
                             channel(WeatherColorByte(color, 2)), channel(WeatherColorByte(color, 3)));
    K_GUARD_END(u"KSkyBox::SetSkyBlendColor")
}

// Lowers the alpha by 10 for each section index and stops at 0: a value of 160 gives 130 for
// section 3 and 0 for section 20. The 64-bit sum keeps a large index from overflowing, and a
// negative index counts as 0.
uint8_t KSkyBox::DecayAlpha(uint8_t b, int32_t index) {
    const int64_t v = int64_t(b) - 10 * int64_t(std::max(index, 0));
    return uint8_t(std::max<int64_t>(v, 0));
}

// Draws the sky from back to front, with the viewport's matrices swapped for the sky's, and
// restores them at the end. Returns early, before any state is touched, when the viewport, weather
// or renderer is missing or the renderer shows wire frames. The day time, sun direction and sky
// view then keep their values from the last full call.
int KSkyBox::Render(KViewport* viewport, KWeatherController* weather, int32_t useQuery) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!viewport || !weather || !r || r->IsWireFrame()) return 0;
    // Fog: the sky's and the scene's.
    const int32_t fogOn = weather->GetFogSwitch();
    // These defaults hold while the fog is off: opaque black with zero distances.
    uint32_t skyFogColor = 255, sceneFogColor = 255;
    float skyStart = 0, skyEnd = 0, sceneStart = 0, sceneEnd = 0;
    if (fogOn) {
        weather->GetSkyFogColor(skyFogColor);
        skyStart = weather->GetSkyFogStart();
        skyEnd = weather->GetSkyFogEnd();
        weather->GetFogColor(sceneFogColor);
        sceneStart = weather->GetFogStart();
        sceneEnd = weather->GetFogEnd();
    }
    // The weather's colour words hold alpha, red, green, blue in byte order
    // (255: opaque black).
    const KColor skyFog = WeatherKColor(skyFogColor), sceneFog = WeatherKColor(sceneFogColor),
                 black = WeatherKColor(255);
    r->SetFogState(uint32_t(fogOn), &skyFog, skyStart, skyEnd);
    const float hour = weather->m_bFlowTime ? weather->GetTime() : weather->GetStaticTime();
    // Turns the hour into a fraction of the day, so 18 becomes 0.75. The dawn and dusk times use
    // the same scale.
    m_fDayTime = hour / 24.0f;
    weather->GetSunDir(m_vSunDir);

    // Copies of the viewport's matrices, put back at the end. A return added between here and
    // there would leave the viewport with the sky's view.
    const KMatrix keptWorld = viewport->m_matWorld;
    const KMatrix keptView = viewport->m_matView;
    r->SetTransform(256, &m_matWorld);
    m_matSkyView = keptView;
    // Removing the translation leaves the camera's turning but not its movement, so the sky stays
    // at the same distance wherever the camera goes. The matrix is kept in a member because
    // RenderShine and RenderFlare need the same view.
    m_matSkyView.m[3][0] = m_matSkyView.m[3][1] = m_matSkyView.m[3][2] = 0.0f;
    viewport->m_matView = m_matSkyView;
    viewport->UpdateViewMatrix();
    // The stars, atmosphere and sun leave no depth behind, so the layers simply cover one another
    // in drawing order.
    r->SetZWriteEnable(0);

    // Stars, then the atmosphere scrolling once across its texture a day.
    const struct {
        int32_t on;
        KStaticMeshProperity* mesh;
        KMaterialProperity* material;
        bool scroll;
    } layers[2] = {{m_bUseStar, m_pStarMeshProp, m_pStarMaterialProp, false},
                   {m_bUseAtmosphere, m_pAtmosphereMeshProp, m_pAtmosphereMaterialProp, true}};
    for (const auto& layer : layers) {
        if (!layer.on) continue;
        KStaticMesh* mesh = SkyBoxMesh(layer.mesh, false);
        if (!mesh || mesh->m_vecSection.Count() == 0) continue;
        r->SetStaticStreamBuffer(&mesh->m_StreamBuffer);
        if (!layer.material || SkyBoxIsHidden(layer.material)) continue;
        // A layer without a material, or whose state the renderer does not accept, is left out for
        // this frame.
        KMaterial* material = layer.material->DirectGetResource();
        if (!material || r->SetCurrentState(viewport, material, nullptr) != 0) continue;
        // The shift is the day fraction itself: at six in the morning the texture has moved by a
        // quarter.
        if (layer.scroll) r->SetMaterialShift(m_fDayTime, 0.0f, 0, 0);
        SkyBoxDrawSection(r, mesh, 0);
    }

    // The sun or the moon.
    SSunMoon sm;
    if (m_bUseSunMoon && m_pSunMoonActor && m_pShineActor) {
        sm = ComputeSunMoon(m_fDayTime);
        m_SunMoonColor.a = sm.a;
        KStaticMeshActor* board = m_pSunMoonActor;
        KStaticMeshActor* shine = m_pShineActor;
        // Both boards are given the names for the body now in the sky on each frame, so the change
        // at mid dawn and mid dusk needs no separate event.
        if (board->m_vecpMeshMaterialProp.Count() > 0 && board->m_vecpMeshMaterialProp[0])
            board->m_vecpMeshMaterialProp[0]->SetFullPkgName(sm.sun ? m_strSunMaterialName : m_strMoonMaterialName);
        board->m_vScaleSize = m_vSunMoonBaseScale * (sm.sun ? m_fSunScale : m_fMoonScale);
        if (shine->m_vecpMeshMaterialProp.Count() > 0 && shine->m_vecpMeshMaterialProp[0])
            shine->m_vecpMeshMaterialProp[0]->SetFullPkgName(sm.sun ? m_strSunShineMaterialName
                                                                     : m_strMoonShineMaterialName);
        shine->m_vScaleSize = sm.sun ? m_vSunShineScale : m_vMoonShineScale;
        // The position is relative to the camera, because the sky view has no translation. Taking
        // over the camera's rotation keeps the flat board facing the viewer.
        board->SetPosition(m_vSunDir * 2000.0f);
        board->SetRotation(viewport->m_Rot);
        board->m_bEnableBlendColor = 1;
        // An actor's blend colour is a colour word: alpha in the low byte.
        board->m_BlendColor =
            WeatherColor(m_SunMoonColor.r, m_SunMoonColor.g, m_SunMoonColor.b, m_SunMoonColor.a);
        board->m_byAlphaLevel = sm.a;
        // The fog is switched off for the disc. The scenery sets its own fog state again for each
        // section.
        r->SetFogState(0, &black, 0.0f, 0.0f);
        // Steps 0 and 1 enclose this first drawing of the board, and RenderShine encloses a second
        // one in steps 2 and 3. Pass the same useQuery to both methods, so that the four steps
        // belong together.
        if (useQuery) r->SetOcclusionQueryStep(0);
        board->Render(viewport, nullptr, 0);
        if (useQuery) r->SetOcclusionQueryStep(1);
        r->SetTransform(256, &m_matWorld);
    } else {
        // Without a sun or moon the scenery takes the daytime value, whatever the hour.
        sm.b = 225;
    }
    // The scenery is drawn with depth writes on, so its sections can hide one another. The clear
    // further down removes that depth again before the world is drawn.
    r->SetZWriteEnable(1);

    // The scenery, each section with its material's options.
    if (m_bUseScene) {
        uint32_t skyColor = 0;
        weather->GetSkyColor(skyColor);
        SetSkyBlendColor(skyColor, weather->GetSkyColorAlpha());
        KStaticMesh* mesh = SkyBoxMesh(m_pSceneMeshProp, false);
        if (mesh) {
            r->SetStaticStreamBuffer(&mesh->m_StreamBuffer);
            KLevelBase* level = g_pActiveLevel;
            const KSkyBoxMaterialAttr defaults;
            for (int32_t i = 0; i < mesh->m_vecSection.Count(); ++i) {
                // A section without an attribute entry takes the default options.
                const KSkyBoxMaterialAttr& a =
                    i < m_vecbMaterialAttr.Count() && m_vecbMaterialAttr[i] ? *m_vecbMaterialAttr[i] : defaults;
                if (a.m_nFogUsage == 0)
                    r->SetFogState(0, &black, 0.0f, 0.0f);
                else if (a.m_nFogUsage == 1)
                    r->SetFogState(uint32_t(fogOn), &sceneFog, sceneStart, sceneEnd);
                else if (a.m_nFogUsage == 2)
                    r->SetFogState(uint32_t(fogOn), &skyFog, skyStart, skyEnd);
                // The level's own light operation applies just when the attribute asks for it and
                // a level is active.
                r->SetLightMapOp(1, a.m_bUseLevelLightOp && level ? uint32_t(level->m_nLightOperation) : 4u);
                r->SetBlendColorState(a.m_bUseSkyColorBlend, &m_SkyBlendColor, 4);
                // Uses the value from ComputeSunMoon, so by day sections 0, 1 and 2 get 225, 215
                // and 205, and by night 160, 150 and 140.
                if (a.m_bUseDecayAlpha) r->SetAlphaLevel(DecayAlpha(sm.b, i));
                // The section names its material by index. The comparison is unsigned and comes
                // before the access, so an index beyond the list gives no material and the section
                // is skipped.
                const uint32_t index = mesh->m_vecSection[i].m_dwMaterialIndex;
                KMaterialProperity* mp =
                    index < uint32_t(mesh->m_vecpMaterial.Count()) ? mesh->m_vecpMaterial[int32_t(index)] : nullptr;
                if (!mp || SkyBoxIsHidden(mp)) continue;
                KMaterial* material = mp->GetResource();
                if (material && r->SetCurrentState(viewport, material, nullptr) == 0) SkyBoxDrawSection(r, mesh, i);
            }
        }
    }
    // The world is never hidden by the sky.
    r->Clear(viewport->GetWindowRecord(), 0, 0, 1, nullptr, 1.0f);
    // The viewport gets its own matrices back, and the renderer is told as well, so the world is
    // drawn with the camera's real position.
    viewport->m_matWorld = keptWorld;
    r->SetTransform(256, &viewport->m_matWorld);
    viewport->m_matView = keptView;
    viewport->UpdateViewMatrix();
    return 0;
    K_GUARD_END(u"KSkyBox::Render")
}

// Draws the glow around the sun or moon and leaves its strength in the shine board's
// m_byAlphaLevel, which RenderFlare reads. It relies on the sky view, sun direction, day time and
// alpha that Render stored, so Render must have run for this viewport first.
int KSkyBox::RenderShine(KViewport* viewport, int32_t useQuery) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!m_bUseSunMoon || !viewport || !r || !m_pSunMoonActor || !m_pShineActor) return 0;
    const KMatrix keptWorld = viewport->m_matWorld;
    const KMatrix keptView = viewport->m_matView;
    viewport->m_matWorld = m_matWorld;
    r->SetTransform(256, &m_matWorld);
    viewport->m_matView = m_matSkyView;
    viewport->UpdateViewMatrix();
    // Without a query the disc counts as fully visible. With one, the renderer's result weakens
    // the glow as a factor.
    float visible = 1.0f;
    if (useQuery) {
        r->SetOcclusionQueryStep(2);
        m_pSunMoonActor->Render(viewport, nullptr, 0);
        r->SetOcclusionQueryStep(3);
        r->SetTransform(256, &viewport->m_matWorld);
        visible = r->GetOcclusionQueryResult();
    }
    const float d = m_vSunDir.Dot(viewport->GetDir(0));
    // The glow depends on how directly the camera looks at the sun. For unit vectors it is 0 up to
    // d = 0.8, about 37 degrees away, 0.5 at d = 0.9 and 1 when looking straight at it.
    const float e = std::max(0.0f, ((d + 1.0f) * 0.5f - 0.9f) * 10.0f);
    m_pShineActor->SetPosition(m_vSunDir * 12.0f);
    m_pShineActor->SetRotation(viewport->m_Rot);
    // The product is limited to 0 to 255 before it is narrowed to a byte. An alpha of 255 with e =
    // 0.5 and full visibility gives 127.
    float alpha = std::trunc(std::clamp(float(m_SunMoonColor.a) * e * visible, 0.0f, 255.0f));
    // By night the moon's shine is weakened further: with a decay of 0.5 the 127 becomes 63.
    if (m_fDayTime < m_fNight2DayMidTime || m_fDayTime >= m_fDay2NightMidTime)
        alpha = std::trunc(std::clamp(alpha * m_fMoonShineDecay, 0.0f, 255.0f));
    m_pShineActor->m_byAlphaLevel = uint8_t(alpha);
    // The depth test is off, so the glow lies over whatever is already on the screen instead of
    // being cut by it. Its hiding comes from the visible factor alone.
    r->SetZEnable(0);
    if (m_pShineActor->DirectQueryResource() == 0 || m_pShineActor->PossessResource())
        m_pShineActor->Render(viewport, nullptr, 0);
    r->SetZEnable(1);
    viewport->m_matWorld = keptWorld;
    r->SetTransform(256, &viewport->m_matWorld);
    viewport->m_matView = keptView;
    viewport->UpdateViewMatrix();
    return 0;
    K_GUARD_END(u"KSkyBox::RenderShine")
}

// Draws the lens flare with the strength of the shine, so a shine alpha of 127 gives an intensity
// of about 0.5. Call it after RenderShine, which sets that alpha. A missing flare is logged and
// returns -1, while a missing viewport or board returns 0 without drawing.
int KSkyBox::RenderFlare(KViewport* viewport, KLensFlare* flare) {
    K_GUARD_BEGIN
    if (!flare) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KSkyBox::RenderFlare: no lens flare\n");
        return -1;
    }
    if (!viewport || !m_pShineActor || !m_pSunMoonActor) return 0;
    flare->m_fIntensity = float(m_pShineActor->m_byAlphaLevel) / 255.0f;
    // The board's position is measured from the camera, so the flare must be drawn with the sky
    // view too. With the normal view the light would seem to sit near the world's origin.
    flare->m_vLightPos = m_pSunMoonActor->m_Pos;
    const KMatrix keptView = viewport->m_matView;
    viewport->m_matView = m_matSkyView;
    viewport->UpdateViewMatrix();
    flare->Render(viewport);
    viewport->m_matView = keptView;
    viewport->UpdateViewMatrix();
    return 0;
    K_GUARD_END(u"KSkyBox::RenderFlare")
}
