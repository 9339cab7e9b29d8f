#include "scene/KSkyBox.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"

IMPLEMENT_KRUNTIME_CLASS(KSkyBoxMaterialAttr, KObject, 1)
IMPLEMENT_KRUNTIME_CLASS(KSkyBox, KObject, 1)

namespace {

bool SkyBoxIsNoneName(const KBasicString& name) { return name == u"NONE" || name == u"NONE.NONE"; }

int SkyBoxRefuse(const char16_t* why) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KSkyBox::LoadSkyBoxData refused: %s\n", why);
    return -1;
}

}  // namespace

void KSkyBoxMaterialAttr::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KSkyBoxMaterialAttr");
    K_GUARD_END(u"KSkyBoxMaterialAttr::class_PropertiesSetup")
}

void KSkyBox::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KSkyBox");
    K_GUARD_END(u"KSkyBox::class_PropertiesSetup")
}

void KSkyBox::Init() {
    K_GUARD_BEGIN
    UpdateDayNightMidTime();
    UpdateWorldTransform();
    K_GUARD_END(u"KSkyBox::Init")
}

void KSkyBox::Destroy() {
    K_GUARD_BEGIN
    for (KSkyBoxMaterialAttr*& attr : m_vecbMaterialAttr) {
        if (attr && !attr->IsDestroyed()) attr->Destroy();
        attr = nullptr;
    }
    m_vecbMaterialAttr.Resize(0);
    KObject::Destroy();
    K_GUARD_END(u"KSkyBox::Destroy")
}

void KSkyBox::AssignStarMesh() {
    if (SkyBoxIsNoneName(m_strStarPkgName)) m_bUseStar = 0;
}

void KSkyBox::SetStarMaterial() {
    // The mesh name decides: a star material of "NONE" keeps the layer.
    if (SkyBoxIsNoneName(m_strStarPkgName)) m_bUseStar = 0;
}

void KSkyBox::AssignAtmosphereMesh() {
    if (SkyBoxIsNoneName(m_strAtmospherePkgName)) m_bUseAtmosphere = 0;
}

void KSkyBox::SetAtmosphereMaterial() { m_bUseAtmosphere = SkyBoxIsNoneName(m_strAtmosphereMaterialName) ? 0 : 1; }

void KSkyBox::AssignSceneMesh() {
    if (SkyBoxIsNoneName(m_strScenePkgName)) m_bUseScene = 0;
}

void KSkyBox::SetSunMaterial() {
    if (SkyBoxIsNoneName(m_strSunMaterialName)) m_bUseSunMoon = 0;
}

void KSkyBox::SetMoonMaterial() {
    if (SkyBoxIsNoneName(m_strMoonMaterialName)) m_bUseSunMoon = 0;
}

void KSkyBox::SetSunShineMaterial() {
    if (SkyBoxIsNoneName(m_strSunShineMaterialName)) m_bUseSunMoon = 0;
}

void KSkyBox::SetMoonShineMaterial() {
    if (SkyBoxIsNoneName(m_strMoonShineMaterialName)) m_bUseSunMoon = 0;
}

void KSkyBox::UpdateDayNightMidTime() {
    m_fNight2DayMidTime = (m_fNight2DayStartTime + m_fNight2DayEndTime) * 0.5f;
    m_fDay2NightMidTime = (m_fDay2NightStartTime + m_fDay2NightEndTime) * 0.5f;
}

void KSkyBox::UpdateWorldTransform() {
    m_matWorld.SetIdentity();
    m_matWorld.m[0][0] = m_vScale.x;
    m_matWorld.m[1][1] = m_vScale.y;
    m_matWorld.m[2][2] = m_vScale.z;
    m_matWorld.m[3][2] = m_fHeight;
}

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
    for (KSkyBoxMaterialAttr* attr : m_vecbMaterialAttr) {
        a.SaveU8(attr ? attr->m_bUseDecayAlpha : 0);
        a.SaveU8(attr ? attr->m_bUseSkyColorBlend : 0);
    }
    for (float f : {m_fNight2DayStartTime, m_fNight2DayEndTime, m_fDay2NightStartTime, m_fDay2NightEndTime})
        a.SaveF32(f);
    return 0;
    K_GUARD_END(u"KSkyBox::SaveSkyBoxData")
}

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
    if (int64_t(pairs) * 2 > a.RemainingLoadBytes()) return SkyBoxRefuse(u"more material pairs than the record holds");
    for (uint32_t i = 0; i < pairs; ++i) {
        uint8_t pair[2];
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

int KSkyBox::Render(KViewport*, KWeatherController*, int32_t) { return 0; }
int KSkyBox::RenderShine(KViewport*, int32_t) { return 0; }
int KSkyBox::RenderFlare(KViewport*, KLensFlare*) { return 0; }
