#pragma once
// KFurnitureLightAttr: one light of a furniture piece as its reflected
// properties show it. Bound to a KDynamicLight, every edited value goes into
// that light at once through the change callbacks; unbound, an edit changes
// only this object.
#include "core/KColor.h"
#include "core/KMath.h"
#include "core/KObject.h"

class KDynamicLight;

class KFurnitureLightAttr : public KObject {
    DECLARE_KRUNTIME_CLASS(KFurnitureLightAttr)
public:
    KFurnitureLightAttr() = default;
    ~KFurnitureLightAttr() noexcept(false) override = default;
    void class_PropertiesSetup() override;

    void Bind(KDynamicLight* light) { m_pLight = light; }
    KDynamicLight* BoundLight() const { return m_pLight; }

    void SetDiffuseColor();
    void SetSpecularColor();
    void SetAmbientColor();
    // Attenuation 1 = 10 / range and attenuation 2 a hundredth of it, both
    // into the light with attenuation 0. A range of 0 or less (or not
    // finite) derives nothing: it is logged and the object's attenuations
    // stay as they were.
    void SetRange();

    static void SetOffsetPosCallBackFun(KObject* object);
    static void SetDiffuseColorCallBackFun(KObject* object);
    static void SetSpecularColorCallBackFun(KObject* object);
    static void SetAmbientColorCallBackFun(KObject* object);
    static void SetRangeCallBackFun(KObject* object);

    KVector3 m_oOffsetPos;
    KColor m_oDColor{255, 255, 255, 255};
    KColor m_oSColor{255, 255, 255, 255};
    KColor m_oAColor{255, 255, 255, 255};
    float m_fRange = 0.0f;
    float m_fAttenuation0 = 0.0f;
    float m_fAttenuation1 = 0.0f;
    float m_fAttenuation2 = 0.0f;

private:
    KDynamicLight* m_pLight = nullptr;  // not owned
};
