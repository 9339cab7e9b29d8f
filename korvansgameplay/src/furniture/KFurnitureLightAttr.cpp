/*
 * Holds the editable settings of one furniture light and pushes them into the light that m_pLight
 * points to. Each property with a callback leads to a static function that takes the edited object
 * and writes the matching values into the light. With no light attached, edits stay in this object
 * and nothing is passed on.
 */
#include "furniture/KFurnitureLightAttr.h"

#include <cmath>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "scene/KLight.h"

IMPLEMENT_KRUNTIME_CLASS(KFurnitureLightAttr, KObject, 0)

namespace {

constexpr const char16_t* kLightGroup = u"光源設定值";

// The light keeps each colour twice, as bytes and as a KColorValue. Both are written together so
// that they cannot drift apart.
void CopyColour(const KColor& from, KColor& to, KColorValue& value) {
    to = from;
    KLight::FromByteColor(from, value);
}

}  // namespace

void KFurnitureLightAttr::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KFurnitureLightAttr, m_oOffsetPos, u"OffSet", CLASSVAR_VECTOR3, kLightGroup,
                  &KFurnitureLightAttr::SetOffsetPosCallBackFun);
    K_PROPERTY_CB(KFurnitureLightAttr, m_oDColor, u"擴散光", CLASSVAR_COLOR, kLightGroup,
                  &KFurnitureLightAttr::SetDiffuseColorCallBackFun);
    K_PROPERTY_CB(KFurnitureLightAttr, m_oSColor, u"反射光", CLASSVAR_COLOR, kLightGroup,
                  &KFurnitureLightAttr::SetSpecularColorCallBackFun);
    K_PROPERTY_CB(KFurnitureLightAttr, m_oAColor, u"環繞光", CLASSVAR_COLOR, kLightGroup,
                  &KFurnitureLightAttr::SetAmbientColorCallBackFun);
    K_PROPERTY_CB(KFurnitureLightAttr, m_fRange, u"範圍值", CLASSVAR_FLOAT, kLightGroup,
                  &KFurnitureLightAttr::SetRangeCallBackFun);
    // The three attenuation values have no callback, so editing one does not reach the light by
    // itself. The next SetRange passes on the first and recalculates the other two, replacing what
    // was typed there.
    K_PROPERTY(KFurnitureLightAttr, m_fAttenuation0, u"m_fAttenuation0", CLASSVAR_FLOAT, kLightGroup);
    K_PROPERTY(KFurnitureLightAttr, m_fAttenuation1, u"m_fAttenuation1", CLASSVAR_FLOAT, kLightGroup);
    K_PROPERTY(KFurnitureLightAttr, m_fAttenuation2, u"m_fAttenuation2", CLASSVAR_FLOAT, kLightGroup);
    K_GUARD_END(u"KFurnitureLightAttr::class_PropertiesSetup")
}

void KFurnitureLightAttr::SetDiffuseColor() {
    K_GUARD_BEGIN
    if (m_pLight) CopyColour(m_oDColor, m_pLight->m_oDColor, m_pLight->m_oDiffuse);
    K_GUARD_END(u"KFurnitureLightAttr::SetDiffuseColor")
}

void KFurnitureLightAttr::SetSpecularColor() {
    K_GUARD_BEGIN
    if (m_pLight) CopyColour(m_oSColor, m_pLight->m_oSColor, m_pLight->m_oSpecular);
    K_GUARD_END(u"KFurnitureLightAttr::SetSpecularColor")
}

void KFurnitureLightAttr::SetAmbientColor() {
    K_GUARD_BEGIN
    if (m_pLight) CopyColour(m_oAColor, m_pLight->m_oAColor, m_pLight->m_oAmbient);
    K_GUARD_END(u"KFurnitureLightAttr::SetAmbientColor")
}

void KFurnitureLightAttr::SetRange() {
    K_GUARD_BEGIN
    if (!m_pLight) return;
    // Written as a negated test so that NaN is refused along with zero and negative numbers;
    // infinity is caught by the second test. A refused range leaves the light as it was, and the
    // division below never meets zero.
    if (!(m_fRange > 0.0f) || !std::isfinite(m_fRange)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KFurnitureLightAttr::SetRange: range %f refused\n",
                                            double(m_fRange));
        return;
    }
    // The light holds the range in two fields, which are kept equal here.
    m_pLight->m_fRange = m_fRange;
    m_pLight->m_fRangePty = m_fRange;
    // A larger range gives a slower fall-off: range 200 gives 0.05 and 0.0005, while range 100
    // gives 0.1 and 0.001. The results are stored here as well as in the light, so the properties
    // show the values in use.
    m_fAttenuation1 = (1.0f / m_fRange) * 10.0f;
    m_fAttenuation2 = m_fAttenuation1 / 100.0f;
    m_pLight->m_fAttenuation0 = m_fAttenuation0;
    m_pLight->m_fAttenuation1 = m_fAttenuation1;
    m_pLight->m_fAttenuation2 = m_fAttenuation2;
    K_GUARD_END(u"KFurnitureLightAttr::SetRange")
}

void KFurnitureLightAttr::SetOffsetPosCallBackFun(KObject* object) {
    auto* self = static_cast<KFurnitureLightAttr*>(object);
    // Straight into the light's position, without its move notice.
    if (self && self->m_pLight) self->m_pLight->m_Pos = self->m_oOffsetPos;
}

// Static because it is registered as a plain callback and gets its object as an argument; a null
// object is ignored. The other colour callbacks and the range one work alike.
void KFurnitureLightAttr::SetDiffuseColorCallBackFun(KObject* object) {
    K_GUARD_BEGIN
    if (object) static_cast<KFurnitureLightAttr*>(object)->SetDiffuseColor();
    K_GUARD_END(u"KFurnitureLightAttr::SetDiffuseColorCallBackFun")
}

void KFurnitureLightAttr::SetSpecularColorCallBackFun(KObject* object) {
    K_GUARD_BEGIN
    if (object) static_cast<KFurnitureLightAttr*>(object)->SetSpecularColor();
    K_GUARD_END(u"KFurnitureLightAttr::SetSpecularColorCallBackFun")
}

void KFurnitureLightAttr::SetAmbientColorCallBackFun(KObject* object) {
    K_GUARD_BEGIN
    if (object) static_cast<KFurnitureLightAttr*>(object)->SetAmbientColor();
    K_GUARD_END(u"KFurnitureLightAttr::SetAmbientColorCallBackFun")
}

void KFurnitureLightAttr::SetRangeCallBackFun(KObject* object) {
    K_GUARD_BEGIN
    if (object) static_cast<KFurnitureLightAttr*>(object)->SetRange();
    K_GUARD_END(u"KFurnitureLightAttr::SetRangeCallBackFun")
}
