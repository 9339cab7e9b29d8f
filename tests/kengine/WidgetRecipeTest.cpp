// The widget recipe of docs/architecture.md, followed as written: a window
// class declared in a test binary is found and created by its name, as a
// layout names it, is a KWindowBase, and carries the members it registered.
#include <gtest/gtest.h>

#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "KObjectSystemScope.h"
#include "ui/KWindowBase.h"

namespace {

class KRecipeGauge : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KRecipeGauge)
public:
    void class_PropertiesSetup() override {
        K_PROPERTY(KRecipeGauge, m_nValue, u"Value", CLASSVAR_INT, u"Gauge");
        K_PROPERTY(KRecipeGauge, m_fSpeed, u"Speed", CLASSVAR_FLOAT, u"Gauge");
    }
    int32_t m_nValue = 0;
    float m_fSpeed = 1.0f;
};
IMPLEMENT_KRUNTIME_CLASS(KRecipeGauge, KWindowBase, 0)

}  // namespace

TEST(WidgetRecipe, AWindowClassIsCreatedByItsLayoutNameAndCarriesItsMembers) {
    KObjectSystemScope objects(true);
    ASSERT_EQ(objects.InitResult(), 0);

    KObject* created = KObject::CreateObject(u"KRecipeGauge");
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(KRUNTIME_CLASS(KWindowBase)));
    auto* gauge = static_cast<KRecipeGauge*>(created);
    EXPECT_EQ(gauge->m_nWidth, 8);
    EXPECT_EQ(gauge->m_fSpeed, 1.0f);

    // Registered under the name its macros carry, its own members after the
    // window base's, by the names written once.
    const SClassVarInfo* value = CClassPropertiesRiri::Instance()->GetVarStructByName(u"KRecipeGauge", u"m_nValue");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->m_nType, CLASSVAR_INT);
    EXPECT_EQ(value->m_nOffset,
              int32_t(reinterpret_cast<const char*>(&gauge->m_nValue) - reinterpret_cast<const char*>(gauge)));
    SClassStruct* gaugeClass = CClassPropertiesRiri::Instance()->GetClassStructByName(u"KRecipeGauge");
    ASSERT_NE(gaugeClass, nullptr);
    EXPECT_EQ(gaugeClass->m_pRuntimeClass, KRUNTIME_CLASS(KRecipeGauge));
    EXPECT_EQ(gaugeClass->m_vecOwnVars.Count(), 2);
    ASSERT_FALSE(gaugeClass->m_vecAncestors.Count() == 0);
    EXPECT_EQ(gaugeClass->m_vecAncestors[0]->m_pRuntimeClass, KRUNTIME_CLASS(KWindowBase));

    // A name no class carries creates nothing.
    EXPECT_EQ(KObject::CreateObject(u"KRecipeNoSuchWidget"), nullptr);
}
