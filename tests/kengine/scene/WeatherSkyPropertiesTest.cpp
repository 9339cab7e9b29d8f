// The reflected members of the weather classes, the sky box and the
// terrain: names, registry codes and groups in registration order, and the
// members whose edits run a change callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KObjectSystemScope.h"
#include "core/ClassPropertiesRiri.h"
#include "scene/KSkyBox.h"
#include "scene/KWeatherController.h"

namespace {

// Narrows UTF-16 text to plain char so that names can be compared and printed by gtest. Each unit
// at 0x80 or above turns into one '?', so two names that differ only in such characters would come
// out equal.
std::string WeatherPropText(const KBasicString& s) {
    std::string out;
    for (char16_t c : s.View()) out += c < 0x80 ? char(c) : '?';
    return out;
}

// "name:code" per own member, in order, and the names that carry a callback.
struct SOwnTable {
    // Entries look like "m_nStartHour:7". The groups further down stay in UTF-16, because group
    // names such as 環境光 would collapse to question marks in narrow text.
    std::vector<std::string> members;
    std::vector<std::string> withCallBack;
    std::vector<std::u16string> groups;
};

// Covers the class's own members, not inherited ones. An unregistered class name gives an empty
// table, so the caller fails on a readable list comparison and not on a null pointer.
SOwnTable WeatherPropTable(const char16_t* className) {
    SOwnTable t;
    SClassStruct* cls = CClassPropertiesRiri::Instance()->GetClassStructByName(className);
    if (!cls) return t;
    for (const SClassVarInfo* v : cls->m_vecOwnVars) {
        // The type code goes into the same string as the name, so a member that keeps its name but
        // changes its type still fails the comparison.
        t.members.push_back(WeatherPropText(v->m_strVarName) + ":" + std::to_string(v->m_nType));
        // The callback is tested for presence here and not run; the second test runs one.
        if (v->m_pfnCallBack) t.withCallBack.push_back(WeatherPropText(v->m_strVarName));
        t.groups.emplace_back(v->m_strGroup.View());
    }
    return t;
}

}  // namespace

TEST(WeatherSkyProperties, EveryClassRegistersItsMembersInOrderWithGroupsAndCallbacks) {
    KObjectSystemScope objects(true);
    struct Case {
        const char16_t* className;
        std::vector<std::string> members;
        std::vector<std::string> withCallBack;
        std::vector<std::u16string> groups;  // empty: not checked member by member
    };
    // Six KWeatherTimeSlot members in a row share this group, so it is spelled once.
    const std::u16string sky = u"環境光";
    // Each list follows registration order. Adding, removing or moving a registered member means
    // editing the matching row, and its group list too where one is given.
    const std::vector<Case> cases = {
        {u"KWeatherTimeSlot",
         {"m_nStartHour:7", "m_bBlending:2", "m_bFlare:2", "m_nShadowAlpha:7", "m_oSkyColor:16",
          "m_fSkyColorAlpha:10", "m_oDiffuseColor:16", "m_oSpecularColor:16", "m_oAmbientColor:16",
          "m_oStaticAmbientColor:16", "m_bFogEnable:2", "m_oFogColor:16", "m_fFogStart:10", "m_fFogEnd:10",
          "m_oSkyFogColor:16", "m_fSkyFogStart:10", "m_fSkyFogEnd:10", "m_fGlowBright:10", "m_fGlowBlur:10",
          "m_fGlowThreshold:10"},
         {},
         {u"SkyOption", u"SkyOption", u"SkyOption", u"Shadow", sky, sky, sky, sky, sky, sky, u"FogOption",
          u"FogOption", u"FogOption", u"FogOption", u"FogOption", u"FogOption", u"FogOption", u"Glow", u"Glow",
          u"Glow"}},
        {u"KWeatherController",
         {"m_nCurrentTimeSlot:7", "m_bFlowTime:12", "m_bSimulateTimeFlow:2", "m_vSunLightDir:17",
          "m_vcepFlowTimeSlot:200", "m_vcepStaticTimeSlot:200", "m_vecpWeatherEffectType:200"},
         {"m_bSimulateTimeFlow"},
         std::vector<std::u16string>(7, u"天候時段")},
        {u"KWeatherEffectType",
         {"m_strCaption:14", "m_nShowType:15", "m_nStartHour:7", "m_nEndHour:7", "m_vecpWeatherEffect:200"},
         {},
         std::vector<std::u16string>(5, u"Options")},
        {u"KWeatherEffect",
         {"m_strCaption:14", "m_strEmitterPackageName:14", "m_nRemainTime:7", "m_oSkyColor:16",
          "m_fSkyColorAlpha:10", "m_oFogColor:16", "m_fFogStart:10", "m_fFogEnd:10", "m_oSkyFogColor:16",
          "m_fSkyFogStart:10", "m_fSkyFogEnd:10"},
         {},
         std::vector<std::u16string>(11, u"Options")},
        {u"KSkyBox",
         {"m_bUseStar:2", "m_strStarPkgName:102", "m_strStarMaterialName:14", "m_bUseAtmosphere:2",
          "m_strAtmospherePkgName:102", "m_strAtmosphereMaterialName:14", "m_bUseScene:2", "m_strScenePkgName:102",
          "m_vecbMaterialAttr:200", "m_bUseSunMoon:2", "m_strSunMaterialName:14", "m_strMoonMaterialName:14",
          "m_fSunScale:10", "m_fMoonScale:10", "m_strSunShineMaterialName:14", "m_strMoonShineMaterialName:14",
          "m_vSunShineScale:17", "m_vMoonShineScale:17", "m_fMoonShineDecay:10", "m_fNight2DayStartTime:10",
          "m_fNight2DayEndTime:10", "m_fDay2NightStartTime:10", "m_fDay2NightEndTime:10", "m_vScale:17",
          "m_fHeight:10"},
         {"m_strStarPkgName", "m_strStarMaterialName", "m_strAtmospherePkgName", "m_strAtmosphereMaterialName",
          "m_strScenePkgName", "m_strSunMaterialName", "m_strMoonMaterialName", "m_strSunShineMaterialName",
          "m_strMoonShineMaterialName", "m_fNight2DayStartTime", "m_fNight2DayEndTime", "m_fDay2NightStartTime",
          "m_fDay2NightEndTime", "m_vScale", "m_fHeight"},
         {}},
        {u"KTerrain",
         {"m_bEnableShadowColorBlend:12", "m_strShadowColorPkg:14", "m_bSwapShadowColor:12", "m_bShowBounding:12"},
         {"m_strShadowColorPkg", "m_bSwapShadowColor", "m_bShowBounding"},
         {u"ShadowMap", u"ShadowMap", u"ShadowMap", u"Bounding"}},
        {u"KSkyBoxMaterialAttr",
         {"m_bUseDecayAlpha:12", "m_bUseSkyColorBlend:12", "m_bUseLevelLightOp:12", "m_nFogUsage:15"},
         {},
         {}},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each class that differs, and
    // the trace names it. Vector equality also checks the order.
    for (const Case& c : cases) {
        SCOPED_TRACE(WeatherPropText(KBasicString(c.className)));
        const SOwnTable t = WeatherPropTable(c.className);
        EXPECT_EQ(t.members, c.members);
        EXPECT_EQ(t.withCallBack, c.withCallBack);
        if (!c.groups.empty()) {
            EXPECT_EQ(t.groups, c.groups);
        }
    }
    // The sky box's members fall into seven groups.
    std::vector<std::u16string> skyGroups;
    // Counts runs of equal neighbours, not distinct names: A A B A would give 3. The expected 7
    // therefore also requires each group's members to stand together. Reading the member groups
    // directly keeps the temporary table alive for the whole loop.
    for (const std::u16string& g : WeatherPropTable(u"KSkyBox").groups)
        if (skyGroups.empty() || skyGroups.back() != g) skyGroups.push_back(g);
    EXPECT_EQ(skyGroups.size(), 7u);
}

// Reaches the callback by class and member name through the registry, so it checks that the
// registered function does its work and not merely that a pointer is set.
TEST(WeatherSkyProperties, EditingTheTimeFlowTestThroughTheRegistryBuildsTheBlendTables) {
    KObjectSystemScope objects(true);
    auto* weather = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
    ASSERT_NE(weather, nullptr);
    weather->SetupTimeSlotDefaultProperty();
    // With no slots both loops below would have nothing to visit and the test would pass without
    // checking a thing.
    ASSERT_GT(weather->m_vcepFlowTimeSlot.Count(), 0);
    // Emptying the tables first means that entries found at the end can only come from the
    // callback, whatever the setup left behind.
    for (KWeatherTimeSlot* s : weather->m_vcepFlowTimeSlot) s->m_vecBlendTable.Resize(0);
    const SClassVarInfo* v =
        CClassPropertiesRiri::Instance()->GetVarStructByName(u"KWeatherController", u"m_bSimulateTimeFlow");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->m_pfnCallBack, nullptr);
    // The callback receives the object alone and no new value, so the member has to be written
    // before the call.
    weather->m_bSimulateTimeFlow = 1;
    v->m_pfnCallBack(weather);
    for (KWeatherTimeSlot* s : weather->m_vcepFlowTimeSlot) EXPECT_GT(s->m_vecBlendTable.Count(), 0);
}
