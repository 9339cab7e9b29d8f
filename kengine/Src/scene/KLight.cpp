#include "scene/KLight.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KColorValue, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KLight, KActor, 0)
IMPLEMENT_KRUNTIME_CLASS(KSunLight, KLight, 0)

void KLight::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KLight");
    K_GUARD_END(u"KLight::class_PropertiesSetup")
}

void KColorValue::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KColorValue");
    K_GUARD_END(u"KColorValue::class_PropertiesSetup")
}

void KLight::Tick(double) {
    m_oCurDiffuse = m_oDiffuse;
    m_oCurSpecular = m_oSpecular;
    m_oCurAmbient = m_oAmbient;
}

void KSunLight::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KSunLight");
    K_GUARD_END(u"KSunLight::class_PropertiesSetup")
}

CLightManager::~CLightManager() noexcept(false) {
    if (m_vecpLight.Count() != 0 && m_pSunLight && !m_pSunLight->IsDestroyed()) m_pSunLight->Destroy();
    m_pSunLight = nullptr;
}

void CLightManager::Reset() {
    K_GUARD_BEGIN
    m_vecpLight.Resize(0);
    if (m_pSunLight && !m_pSunLight->IsDestroyed()) m_pSunLight->Destroy();
    m_pSunLight = static_cast<KSunLight*>(KObject::CreateObject(KRUNTIME_CLASS(KSunLight)));
    if (!m_pSunLight) return;
    m_pSunLight->SetupProperties();
    m_pSunLight->InitProperties();
    m_vecpLight.PushBack(m_pSunLight);
    K_GUARD_END(u"CLightManager::Reset")
}
