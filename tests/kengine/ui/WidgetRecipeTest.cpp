// The widget recipe of docs/architecture.md, followed as written: a window
// class declared in a test binary is found and created by its name, as a
// layout names it, is a KWindowBase, carries the members it registered, and
// reads its own attributes when a layout creates it.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "KObjectSystemScope.h"
#include "ui/KDialogBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowBase.h"
#include "WindowTestSupport.h"

namespace {

class KRecipeGauge : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KRecipeGauge)
public:
    void class_PropertiesSetup() override {
        K_PROPERTY(KRecipeGauge, m_nValue, u"Value", CLASSVAR_INT, u"Gauge");
        K_PROPERTY(KRecipeGauge, m_fSpeed, u"Speed", CLASSVAR_FLOAT, u"Gauge");
    }
    // The window's own attributes first (size, place, title...), then the
    // gauge's; an attribute that is absent or not a number keeps the default.
    int XMLSetProperties(TiXmlElement* element) override {
        K_GUARD_BEGIN
        if (!element) return 0;
        KWindowBase::XMLSetProperties(element);
        LayoutReadInt(element, "Value", m_nValue);
        LayoutReadFloat(element, "Speed", m_fSpeed);
        return 1;
        K_GUARD_END(u"KRecipeGauge::XMLSetProperties")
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

TEST(WidgetRecipe, ALayoutCreatesTheWidgetByItsClassAndItReadsItsOwnAttributes) {
    struct SGaugeCase {
        const char* attributes;
        int32_t value;
        float speed;
    };
    const SGaugeCase cases[] = {
        {R"(Value="42" Speed="2.5")", 42, 2.5f},
        {R"(Value="7")", 7, 1.0f},                      // absent: the default stays
        {R"(Value="many" Speed="fast")", 0, 1.0f},      // not a number: absent
        {R"(Value="99999999999" Speed="1e999")", 0, 1.0f},  // past 32 bits, not finite
    };
    for (const SGaugeCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        WindowTestScope ui;
        ui.Layouts({{8, 0, 32}});
        const std::string layout = std::string(R"(<Layout><Dialog Class="KTestDialog" Width="200" Height="100">)") +
                                   R"(<Child Kind="KRecipeGauge" X="10" Y="20" Width="120" Height="16" )" +
                                   c.attributes + "/></Dialog></Layout>";
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(ui.Manager(), layout);
        ASSERT_EQ(dialogs.size(), 1u);
        KRecipeGauge* gauge = nullptr;
        for (KWindowBase* child : dialogs[0]->m_vecChild)
            if (child && child->IsKindOf(KRUNTIME_CLASS(KRecipeGauge))) gauge = static_cast<KRecipeGauge*>(child);
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->m_nValue, c.value);
        EXPECT_EQ(gauge->m_fSpeed, c.speed);
        EXPECT_EQ(gauge->m_nWidth, 120);  // the window base read its part of the element
    }
}
