// The level-editing records: registration tables, defaults, the AI rule
// choices, the editing hooks (editor switch on, a terrain selection, markers
// in a recording level) and the patrol path's level record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineScopes.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "LevelTestSupport.h"
#include "ResourceTestSupport.h"
#include "ValueScope.h"
#include "core/ClassPropertiesRiri.h"
#include "engine/KEngine.h"
#include "files/Archive.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"
#include "skills/AIModuleManager.h"
#include "world/KAIAttrSet.h"
#include "world/KAttrRecords.h"
#include "world/KBrowserPreview.h"
#include "pawn/KMonsterMaster.h"
#include "world/KNPCPath.h"
#include "pawn/KNPCSpawnInfo.h"
#include "world/KPathNode.h"
#include "world/NPCManager.h"

namespace {

// The cast is unchecked, so className has to name T or a class derived from it. Most callers use
// the result at once without a null test; an unregistered name would end in a null access.
template <class T>
T* RecordsMake(const char16_t* className) {
    return static_cast<T*>(KObject::CreateObject(className));
}

// Appends an element as an editing tool does: create it by its class, add it
// to the vector, then run the member's post-change hook with the owner.
template <class T, class Owner>
T* RecordsAppend(Owner* owner, KVector<T*>& list, const char16_t* className, const char16_t* member) {
    // The hooks belong to the owner's class, not to the element's. A member without hooks is
    // accepted here, unlike in RecordsChanged, so the same helper also serves lists that need no
    // owner link.
    SClassVarInfo* var = CClassPropertiesRiri::Instance()->GetVarStructByName(
        owner->GetRuntimeClass()->m_pszClassName, member);
    // Runs while the list still has its old length; the post-change hook then finds the new
    // element at the end. Swapping the steps would show both hooks the same list.
    if (var && var->m_pfnPreCallBack) var->m_pfnPreCallBack(owner);
    T* element = RecordsMake<T>(className);
    list.PushBack(element);
    if (var && var->m_pfnCallBack) var->m_pfnCallBack(owner);
    return element;
}

// Runs a member's post-change hook as an editing tool does after a change.
void RecordsChanged(KObject* object, const char16_t* member) {
    // A member without a hook is a failure here, since a test that calls this expects an effect.
    // The ASSERTs return from this helper only, so the caller's later checks still run.
    SClassVarInfo* var =
        CClassPropertiesRiri::Instance()->GetVarStructByName(object->GetRuntimeClass()->m_pszClassName, member);
    ASSERT_NE(var, nullptr);
    ASSERT_NE(var->m_pfnCallBack, nullptr);
    var->m_pfnCallBack(object);
}

// Gives the members in registration order. An unknown class also gives an empty list, which looks
// the same as a class without members of its own, so callers must check first that the class
// exists.
std::vector<std::u16string> RecordsOwnNames(const char16_t* className) {
    std::vector<std::u16string> names;
    SClassStruct* s = CClassPropertiesRiri::Instance()->GetClassStructByName(className);
    if (!s) return names;
    for (SClassVarInfo* v : s->m_vecOwnVars) names.emplace_back(v->m_strVarName.View());
    return names;
}

class WorldRecordsRegistrationTest : public ::testing::Test {
protected:
    KObjectSystemScope m_Objects{true};
};

// The vectors are compared as a whole, so a member that is added, dropped, renamed or moved in a
// registration table needs the same change here.
TEST_F(WorldRecordsRegistrationTest, EveryClassIsFoundAndListsItsMembersInOrder) {
    struct Case {
        const char16_t* className;
        std::vector<std::u16string> members;
    };
    // Names are matched letter for letter, so a spelling such as m_bEnableSpwan has to stay as it
    // is registered. Members of a nested struct are listed under their dotted path.
    const Case cases[] = {
        {u"KPathNode", {u"m_vPathNode", u"m_nDistance"}},
        {u"KAIAttrSet", {u"m_nNPCID", u"m_nAISerIndex"}},
        {u"KNPCInfo",
         {u"m_eFunctionOptionSpawnType", u"m_vecpRangeSpawnInfo", u"m_vecpGroupSpawnInfo", u"m_vecpSpawnTimeInfo",
          u"m_nRespawnType", u"m_nReSpawnTime", u"m_nReSpawnTimeBoundary", u"m_vecpRangeActiveInfo",
          u"m_vecpPathActiveInfo", u"m_vecpPinPointInfo", u"m_nChaseRadius", u"m_nReSpawnDelayScanTime",
          u"m_nStrategicAI", u"m_wMonsterLocalID"}},
        {u"KRangeSpawnInfo",
         {u"m_bEnableSpwan", u"m_vecpNPC", u"m_nNumMonster", u"m_SpawnRangeX", u"m_SpawnRangeY",
          u"m_bGetLockSectorForSpawn", u"m_bShowSectorForSpawn", u"m_bShowAllSpawnSector"}},
        {u"KAreaMonster", {u"m_nNPCID", u"m_nNumber", u"m_vecpAIAttrSet"}},
        {u"KGroupSpawnInfo",
         {u"m_Pos", u"m_Rota", u"m_bEnableSpwan", u"m_nPath", u"m_nNumMonster", u"m_vecpMonster", u"m_bShowMonsters"}},
        {u"KSingleMonster", {u"m_nNPCID", u"m_Rotator", u"m_nXOffset", u"m_nYOffset", u"m_vecpAIAttrSet"}},
        {u"KSpawnTimeInfo", {u"m_unDay", u"m_vecpReleaseTimeInfo"}},
        {u"KReleaseTimeInfo", {u"m_unHour_Open", u"m_unMinute_Open", u"m_unHour_Close", u"m_unMinute_Close"}},
        {u"KRangeActiveInfo",
         {u"m_ActiveRangeX", u"m_ActiveRangeY", u"m_bGetLockSectorForActive", u"m_bShowSectorForActive",
          u"m_bShowAllActiveSector"}},
        {u"KPathActiveInfo", {u"m_nPath", u"m_nPathAction", u"m_nPathDelayTime"}},
        {u"KPinPointInfo", {u"bPinPoint"}},
        {u"KNPCPath", {u"m_nPathID", u"m_bShowPath", u"m_vecpPathNode"}},
        {u"KMonsterMaster",
         {u"m_bShowAllActiveSector", u"m_bShowAllSpawnSector", u"m_unMonsterMasterLocalID", u"m_bSearchInvader",
          u"m_vecpCommonNPCInfo", u"m_vecpInterActiveNPCInfo"}},
        {u"KNPCAttr", {}},
        {u"KPCAttr",
         {u"m_oPCAttr.m_strModelName", u"m_strDefaultSkelAnim", u"m_oPCAttr.m_unHairItemID",
          u"m_oPCAttr.m_unFaceItemID", u"m_oPCAttr.m_unUpperBodyItemID", u"m_oPCAttr.m_unLowBodyItemID",
          u"m_oPCAttr.m_strIconName_Big", u"m_oPCAttr.m_oBoxData.wHeight", u"m_oPCAttr.m_oBoxData.wWidth"}},
        {u"KPCMotion",
         {u"m_oMotionAttr.wSkillID", u"m_oMotionAttr.strMotionType", u"m_oMotionAttr.strComment",
          u"m_oMotionAttr.strMotionName", u"m_oMotionAttr.fMotionTrackTime", u"m_oMotionAttr.fBlendingTime",
          u"m_oMotionAttr.strMotionSound"}},
        {u"KItemAttr", {u"m_oItemAttr.unItemID", u"m_oItemAttr.strItemName"}},
        {u"KBrowserNPCMonster", {}},
        {u"KBrowserPlayer", {}},
    };
    for (const Case& c : cases) {
        const std::u16string name(c.className);
        // The class names are plain ASCII, so narrowing each character loses nothing.
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_NE(KRuntimeClass::FindKRuntimeClass(c.className), nullptr);
        // Needed before the list comparison: for KNPCAttr, KBrowserNPCMonster and KBrowserPlayer
        // the expected list is empty, and a class that is not registered would match it too.
        ASSERT_NE(CClassPropertiesRiri::Instance()->GetClassStructByName(c.className), nullptr);
        EXPECT_EQ(RecordsOwnNames(c.className), c.members);
    }
}

TEST_F(WorldRecordsRegistrationTest, TypesGroupsHooksAndChoices) {
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    struct Case {
        const char16_t* className;
        const char16_t* member;
        int32_t type;
        const char16_t* group;  // null: not checked
        bool hook;
        const char16_t* element;  // vectors
    };
    // A sample of members covering the different value types, not the full tables. A vector member
    // names the class of its elements in the last column, the name by which new elements are
    // created.
    const Case cases[] = {
        {u"KPathNode", u"m_vPathNode", CLASSVAR_VECTOR3, nullptr, true, nullptr},
        {u"KPathNode", u"m_nDistance", CLASSVAR_INT, nullptr, false, nullptr},
        {u"KNPCInfo", u"m_wMonsterLocalID", CLASSVAR_WORD, nullptr, false, nullptr},
        {u"KNPCInfo", u"m_vecpSpawnTimeInfo", CLASSVAR_OBJECTVECTOR, nullptr, false, u"KSpawnTimeInfo"},
        {u"KNPCInfo", u"m_vecpGroupSpawnInfo", CLASSVAR_OBJECTVECTOR, nullptr, true, u"KGroupSpawnInfo"},
        {u"KRangeSpawnInfo", u"m_SpawnRangeX", CLASSVAR_RANGE, nullptr, false, nullptr},
        {u"KRangeSpawnInfo", u"m_bGetLockSectorForSpawn", CLASSVAR_BYTEBOOL, nullptr, true, nullptr},
        {u"KRangeSpawnInfo", u"m_bEnableSpwan", CLASSVAR_BOOL, nullptr, false, nullptr},
        {u"KGroupSpawnInfo", u"m_Rota", CLASSVAR_ROTATOR, nullptr, true, nullptr},
        {u"KSingleMonster", u"m_vecpAIAttrSet", CLASSVAR_OBJECTVECTOR, nullptr, true, u"KAIAttrSet"},
        {u"KReleaseTimeInfo", u"m_unHour_Close", CLASSVAR_UINT, nullptr, false, nullptr},
        {u"KPinPointInfo", u"bPinPoint", CLASSVAR_BOOL, nullptr, false, nullptr},
        {u"KNPCPath", u"m_nPathID", CLASSVAR_INT, u"路徑資料", false, nullptr},
        {u"KNPCPath", u"m_bShowPath", CLASSVAR_BOOL, u"路徑資料", true, nullptr},
        {u"KNPCPath", u"m_vecpPathNode", CLASSVAR_OBJECTVECTOR, u"路徑", true, u"KPathNode"},
        {u"KMonsterMaster", u"m_unMonsterMasterLocalID", CLASSVAR_UINT, u"怪物統治者", false, nullptr},
        {u"KMonsterMaster", u"m_vecpCommonNPCInfo", CLASSVAR_OBJECTVECTOR, u"NPC種類", true, u"KNPCInfo"},
        {u"KMonsterMaster", u"m_vecpInterActiveNPCInfo", CLASSVAR_OBJECTVECTOR, u"NPC種類", true, u"KNPCInfo"},
        {u"KPCAttr", u"m_strDefaultSkelAnim", CLASSVAR_SKELANIMREF, u"動作", true, nullptr},
        {u"KPCAttr", u"m_oPCAttr.m_oBoxData.wWidth", CLASSVAR_WORD, u"動作", false, nullptr},
        {u"KPCMotion", u"m_oMotionAttr.fMotionTrackTime", CLASSVAR_FLOAT, u"動作", true, nullptr},
        {u"KItemAttr", u"m_oItemAttr.unItemID", CLASSVAR_INT, nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        SClassVarInfo* v = props->GetVarStructByName(c.className, c.member);
        const std::u16string what = std::u16string(c.className) + u"::" + c.member;
        SCOPED_TRACE(std::string(what.begin(), what.end()));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->m_nType, c.type);
        if (c.group) {
            EXPECT_EQ(v->m_strGroup.View(), std::u16string_view(c.group));
        }
        // Checked both ways: a hook where none is expected fails as well as a missing one.
        EXPECT_EQ(v->m_pfnCallBack != nullptr, c.hook);
        if (c.element) {
            EXPECT_EQ(v->m_strElementClass.View(), std::u16string_view(c.element));
        }
    }
    // The path list has a before-change hook too; the animation name names
    // its member as both places.
    EXPECT_NE(props->GetVarStructByName(u"KNPCPath", u"m_vecpPathNode")->m_pfnPreCallBack, nullptr);
    SClassVarInfo* anim = props->GetVarStructByName(u"KPCAttr", u"m_strDefaultSkelAnim");
    // The two offsets agree because the value lies directly in KPCAttr and not in a nested struct.
    EXPECT_EQ(anim->m_nOffset, anim->m_nOffset2);
    EXPECT_EQ(anim->m_strInnerVarName.View(), u"m_strDefaultSkelAnim");
    KPCAttr attr;
    // The offset must run from the start of the whole KPCAttr to the nested field, not from the
    // start of the box. It is measured on a live object, so it follows changes to the layout.
    EXPECT_EQ(props->GetVarStructByName(u"KPCAttr", u"m_oPCAttr.m_oBoxData.wHeight")->m_nOffset,
              int32_t(reinterpret_cast<char*>(&attr.m_oPCAttr.m_oBoxData.wHeight) - reinterpret_cast<char*>(&attr)));
    // Captions whose text matters.
    EXPECT_EQ(props->GetVarStructByName(u"KNPCInfo", u"m_wMonsterLocalID")->m_strLabel.View(),
              u"MonsterLocalID(系統辨識用勿動)");
    EXPECT_EQ(props->GetVarStructByName(u"KItemAttr", u"m_oItemAttr.unItemID")->m_strLabel.View(), u"動作流水號");

    struct Choices {
        const char16_t* className;
        const char16_t* member;
        std::vector<int32_t> values;
    };
    // The values are the numbers stored in the records, so they need not run on without gaps:
    // m_nPathAction offers 0 and 2 but not 1. A position in the list therefore can't be used as
    // the value.
    const Choices choices[] = {{u"KPathActiveInfo", u"m_nPathAction", {0, 2}},
                               {u"KNPCInfo", u"m_nRespawnType", {0, 1, 2, 3}},
                               {u"KNPCInfo", u"m_nStrategicAI", {0, 1}},
                               {u"KNPCInfo", u"m_eFunctionOptionSpawnType", {0, 1}}};
    for (const Choices& c : choices) {
        std::vector<int32_t> values;
        for (const SClassEnumEntry& e : props->GetVarStructByName(c.className, c.member)->m_vecEnum)
            values.push_back(e.m_nValue);
        EXPECT_EQ(values, c.values);
    }
    // Entry 1 is the second choice, whose stored value is 2.
    EXPECT_EQ(props->GetVarStructByName(u"KPathActiveInfo", u"m_nPathAction")->m_vecEnum[1].m_strLabel.View(),
              u"來回巡邏");
}

TEST(WorldRecordsStartUp, RegisteringTheRecordsLogsNoRangeWarning) {
    // The capture has to exist before the object system, because the registration to be watched
    // happens while the scope is being constructed.
    KLogCapture log;
    KObjectSystemScope objects{true};
    EXPECT_EQ(objects.InitResult(), 0);
    EXPECT_FALSE(log.Contains(u"exceed the range")) << log.Dump();
    EXPECT_FALSE(log.Contains(u"Can't found")) << log.Dump();
}

// These are the values a record holds right after creation, before any hook of an owner's list has
// run. Some are changed by those hooks: an entry appended to a master's interactive list, for one,
// gets list kind 8 in place of 7.
TEST_F(WorldRecordsRegistrationTest, NewRecordsStartWithTheirDefaults) {
    auto* info = RecordsMake<KNPCInfo>(u"KNPCInfo");
    EXPECT_EQ(info->m_nRespawnType, 2);
    EXPECT_EQ(info->m_nReSpawnTime, 90);
    EXPECT_EQ(info->m_nReSpawnTimeBoundary, 45);
    EXPECT_EQ(info->m_nStrategicAI, 1);
    EXPECT_EQ(info->m_nChaseRadius, 50);
    EXPECT_EQ(info->m_nReSpawnDelayScanTime, 3);
    EXPECT_EQ(info->m_nNPCListKind, 7);
    auto* range = RecordsMake<KRangeSpawnInfo>(u"KRangeSpawnInfo");
    EXPECT_FLOAT_EQ(range->m_SpawnRangeX.m_fMin, -8888.0f);
    EXPECT_FLOAT_EQ(range->m_SpawnRangeY.m_fMax, 8888.0f);
    EXPECT_EQ(range->m_bEnableSpwan, 1);
    EXPECT_EQ(RecordsMake<KAreaMonster>(u"KAreaMonster")->m_nNPCID, 59999);
    EXPECT_EQ(RecordsMake<KSingleMonster>(u"KSingleMonster")->m_nNPCID, 59999);
    auto* period = RecordsMake<KReleaseTimeInfo>(u"KReleaseTimeInfo");
    // Hour and minute are joined into one number, so the period runs from 0 (00:00) to 100
    // (01:00). With minutes below 60, no other time gives 100.
    EXPECT_EQ(period->m_unHour_Open * 100 + period->m_unMinute_Open, 0u);
    EXPECT_EQ(period->m_unHour_Close * 100 + period->m_unMinute_Close, 100u);
    auto* path = RecordsMake<KPathActiveInfo>(u"KPathActiveInfo");
    EXPECT_EQ(path->m_nPath, -1);
    EXPECT_EQ(path->m_nPathDelayTime, 1);
    EXPECT_EQ(RecordsMake<KPinPointInfo>(u"KPinPointInfo")->bPinPoint, 1);
    EXPECT_EQ(RecordsMake<KGroupSpawnInfo>(u"KGroupSpawnInfo")->m_nPath, -1);
    // A new item record reads class 65535.
    EXPECT_EQ(RecordsMake<KItemAttr>(u"KItemAttr")->m_nItemClass, 65535);
    // The look record's item ids and box start at 0.
    auto* look = RecordsMake<KPCAttr>(u"KPCAttr");
    // The values are unsigned and small if set at all, so a sum of 0 checks the four ids in one
    // go.
    EXPECT_EQ(look->m_oPCAttr.m_unHairItemID + look->m_oPCAttr.m_unFaceItemID + look->m_oPCAttr.m_unUpperBodyItemID +
                  look->m_oPCAttr.m_unLowBodyItemID,
              0u);
    EXPECT_EQ(look->m_oPCAttr.m_oBoxData.wHeight + look->m_oPCAttr.m_oBoxData.wWidth, 0);
}

// ---- the AI rule choices ------------------------------------------------------------------------

class AIRuleChoicesTest : public ::testing::Test {
protected:
    // The NPC table has 11 slots and only slot 10 is filled. That makes 10 the one known NPC,
    // while an id such as 4242 lies past the end of the table.
    void SetUp() override {
        CNPCManager* npcs = m_Singletons.Fresh<CNPCManager>();
        npcs->m_vecNPCData.Resize(11);
        for (int i = 0; i < 11; ++i) npcs->m_vecNPCData[i] = nullptr;
        npcs->m_vecNPCData[10] = new SNPCData;
        m_pAI = m_Singletons.Fresh<CAIModuleManager>();
    }
    // Adds a rule at the end of its event's list, so the order of calls is the table order within
    // an event. The conditions are three pairs, each a kind followed by its parameter. Exactly six
    // values are read, so a shorter vector would be read past its end.
    void Rule(int32_t eventNo, int32_t id, uint16_t action, std::vector<int16_t> conditions = {0, 0, 0, 0, 0, 0}) {
        auto* rule = new STacticAI;
        rule->nAIEventIndex = id;
        for (int i = 0; i < 6; ++i) rule->sCondition[i] = conditions[size_t(i)];
        rule->wActionValue1 = int16_t(action);
        m_pAI->m_vecTactic[eventNo].PushBack(rule);
    }
    // The choices hang on the class's member entry, not on an object, so all KAIAttrSet records
    // share one list.
    SClassVarInfo* Choices() {
        return CClassPropertiesRiri::Instance()->GetVarStructByName(u"KAIAttrSet", u"m_nAISerIndex");
    }
    KObjectSystemScope m_Objects{true};
    KSingletonScope m_Singletons;
    CAIModuleManager* m_pAI = nullptr;
};

// The rules are added out of event order on purpose: event 73 comes first and event 0 later. Of
// the actions used, 7, 8 and 9 are offered while 6 and 0 are not, which leaves rules 5 and 7 from
// event 0, then 30 from event 72 and 40 from event 73.
TEST_F(AIRuleChoicesTest, OfferedRulesAreListedByEventThenTableOrder) {
    Rule(73, 40, 9);
    Rule(72, 30, 8, {12, 5, 8, 50, 1, 20});
    Rule(0, 5, 7);
    Rule(0, 6, 6);  // not offered
    Rule(0, 7, 9);
    Rule(1, 8, 0);
    auto* set = RecordsMake<KAIAttrSet>(u"KAIAttrSet");
    auto* other = RecordsMake<KAIAttrSet>(u"KAIAttrSet");
    // This call fills the shared list, so the rules and the NPC row must be in place before it.
    EXPECT_EQ(set->SetNPCID(10), 0);
    SClassVarInfo* list = Choices();
    std::vector<int32_t> values;
    for (const SClassEnumEntry& e : list->m_vecEnum) values.push_back(e.m_nValue);
    EXPECT_EQ(values, (std::vector<int32_t>{5, 7, 30, 40}));
    EXPECT_EQ(list->m_vecEnum[0].m_strLabel.View(),
              u"[    5] \n事件[開戰], 條件[不檢查 0, 參數 0]  [不檢查 0, 參數 0]  [不檢查 0, 參數 0], 行為[召喚小兵]");
    // The pairs of rule 30 are (12, 5), (8, 50) and (1, 20). Kind 12 gets the text for an unset
    // kind, without its parameter; kinds 8 and 1 print their name, the kind number and the
    // parameter. The id is padded to five places.
    EXPECT_EQ(list->m_vecEnum[2].m_strLabel.View(),
              u"[   30] \n事件[收到程式未設定], 條件[未設定無參數]  [機率 8, 參數 50]  [敵血量小於 1, 參數 20], "
              u"行為[重生怪物]");
    // The first 19 characters end just after the event's closing bracket, so only the id and the
    // event are compared here.
    EXPECT_EQ(list->m_vecEnum[3].m_strLabel.View().substr(0, 19), u"[   40] \n事件[收到戰鬥結束]");

    // The list is the class's: an unknown NPC empties it for every set.
    EXPECT_EQ(other->SetNPCID(4242), 0);
    EXPECT_EQ(list->m_vecEnum.Count(), 0);
    EXPECT_EQ(set->m_nNPCID, 10);
}

// ---- editing hooks -------------------------------------------------------------------------------

class WorldRecordHooksTest : public ::testing::Test {
protected:
    // The terrain materials and the grass code book must be there before NewTerrain, which is
    // given the name Grass. The level is made the active one because records created alone,
    // without an owner, have no other link to a level or its terrain.
    void SetUp() override {
        m_Singletons.Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_NE(m_pLevel, nullptr);
        g_pActiveLevel = m_pLevel;
        ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"T"), 16, 256, 256, KBasicString(u"Grass")), 0);
    }
    KMonsterMaster* Master(const KVector3& at) {
        return static_cast<KMonsterMaster*>(
            m_pLevel->SpawnKActor(KRUNTIME_CLASS(KMonsterMaster), at, KRotation{}, 1, 0, 0));
    }
    // Actors of the level named "MonsterMasterTemp".
    int32_t GroupMarkers() {
        // Counts by name, so masters, path nodes and their markers are left out. A group's base
        // marker and its members' markers share this name and are counted together.
        int32_t n = 0;
        for (KActor* a : m_pLevel->GetActorList()) n += a->m_ActorName == KBasicString(u"MonsterMasterTemp") ? 1 : 0;
        return n;
    }

    ResourceTestEnvironment m_Env;  // objects, a tree and a resource manager
    KSingletonScope m_Singletons;
    ActiveLevelScope m_ActiveLevel;
    // The hooks under test place markers only with the editor switch on. The test for the
    // switched-off case sets it back to 0 itself after SetUp.
    ValueScope<int32_t> m_Editor{g_bEditorMode, 1};
    KLevel* m_pLevel = nullptr;
};

TEST_F(WorldRecordHooksTest, RangesComeFromTheTerrainSelectionOrStay) {
    auto* range = RecordsMake<KRangeSpawnInfo>(u"KRangeSpawnInfo");
    auto* active = RecordsMake<KRangeActiveInfo>(u"KRangeActiveInfo");
    // With no tile selected, neither value of the switch may touch the ranges, so the defaults of
    // -8888 to 8888 are still there after both rounds.
    for (uint8_t value : {1, 0}) {
        range->m_bGetLockSectorForSpawn = value;
        RecordsChanged(range, u"m_bGetLockSectorForSpawn");
        active->m_bGetLockSectorForActive = value;
        RecordsChanged(active, u"m_bGetLockSectorForActive");
    }
    EXPECT_FLOAT_EQ(range->m_SpawnRangeX.m_fMin, -8888.0f);
    EXPECT_FLOAT_EQ(range->m_SpawnRangeY.m_fMax, 8888.0f);
    EXPECT_FLOAT_EQ(active->m_ActiveRangeX.m_fMax, 8888.0f);

    // With tiles selected both take the selection's bounds.
    KTerrain* terrain = m_pLevel->m_pTerrain;
    terrain->m_vecSelectGrid.PushBack(0);
    terrain->m_vecSelectGrid.PushBack(1);
    // The bounds start inside out, minimum high and maximum low, so the first tile measured
    // replaces all four.
    float minX = 1e8f, minY = 1e8f, maxX = -1e8f, maxY = -1e8f;
    ASSERT_EQ(terrain->GetSelectGridRange(minX, minY, maxX, maxY), 1);
    // Both switches still hold 0 from the last round of the loop, yet the ranges are taken over:
    // the hooks act on the change itself and not on the switch's value.
    RecordsChanged(range, u"m_bGetLockSectorForSpawn");
    RecordsChanged(active, u"m_bGetLockSectorForActive");
    for (const KRange* r : {&range->m_SpawnRangeX, &active->m_ActiveRangeX}) {
        EXPECT_FLOAT_EQ(r->m_fMin, minX);
        EXPECT_FLOAT_EQ(r->m_fMax, maxX);
    }
    EXPECT_FLOAT_EQ(range->m_SpawnRangeY.m_fMin, minY);
    EXPECT_FLOAT_EQ(active->m_ActiveRangeY.m_fMax, maxY);
    // Guards the comparisons above: bounds left inside out, or a selection without width, would
    // fail here.
    EXPECT_LT(minX, maxX);
}

TEST_F(WorldRecordHooksTest, ShowAllLightsOnlyFirstRangesAndEndsAtIndexZero) {
    KMonsterMaster* master = Master(KVector3{0, 0, 0});
    ASSERT_NE(master, nullptr);
    std::vector<KRangeSpawnInfo*> seconds;
    // Each common entry gets two ranges, so the test can tell lighting the first range from
    // lighting them all. The entries must be added through the hooks, since the walk starts at a
    // range and needs the owner links up to the master.
    for (int i = 0; i < 2; ++i) {
        KNPCInfo* info =
            RecordsAppend(master, master->m_vecpCommonNPCInfo, u"KNPCInfo", u"m_vecpCommonNPCInfo");
        RecordsAppend(info, info->m_vecpRangeSpawnInfo, u"KRangeSpawnInfo", u"m_vecpRangeSpawnInfo");
        seconds.push_back(
            RecordsAppend(info, info->m_vecpRangeSpawnInfo, u"KRangeSpawnInfo", u"m_vecpRangeSpawnInfo"));
    }
    KNPCInfo* interactive =
        RecordsAppend(master, master->m_vecpInterActiveNPCInfo, u"KNPCInfo", u"m_vecpInterActiveNPCInfo");
    RecordsAppend(interactive, interactive->m_vecpRangeSpawnInfo, u"KRangeSpawnInfo", u"m_vecpRangeSpawnInfo");

    KRangeSpawnInfo* first = master->m_vecpCommonNPCInfo[0]->m_vecpRangeSpawnInfo[0];
    first->m_bShowAllSpawnSector = 1;
    // Called directly because the returned master is checked; it shows that the owner was found by
    // way of the range's entry.
    EXPECT_EQ(KRangeSpawnInfo::ShowAllSpawnSectoCallbackFunc(first), master);
    KTerrain* terrain = m_pLevel->m_pTerrain;
    EXPECT_EQ(terrain->m_bShowSelectGrid, 1);
    for (KNPCInfo* info : master->m_vecpCommonNPCInfo) EXPECT_EQ(info->m_vecpRangeSpawnInfo[0]->m_bShowSectorForSpawn, 1);
    EXPECT_EQ(interactive->m_vecpRangeSpawnInfo[0]->m_bShowSectorForSpawn, 1);
    for (KRangeSpawnInfo* second : seconds) EXPECT_EQ(second->m_bShowSectorForSpawn, 0);
    // One selection record per index the walk used (0 and 1).
    EXPECT_EQ(terrain->m_vecSelectInfo.Count(), 2);
    EXPECT_EQ(master->m_nCurrentNPCInfoIndex, 0);  // the interactive list's last index

    first->m_bShowAllSpawnSector = 0;
    // A value the walk could not leave behind by itself, so the 0 checked below shows that
    // switching off sets the index as well.
    master->m_nCurrentNPCInfoIndex = 5;
    KRangeSpawnInfo::ShowAllSpawnSectoCallbackFunc(first);
    EXPECT_EQ(terrain->m_bShowSelectGrid, 0);
    EXPECT_EQ(first->m_bShowSectorForSpawn, 0);
    EXPECT_EQ(master->m_nCurrentNPCInfoIndex, 0);

    // The master's own switch walks every master's first entry.
    master->m_bShowAllSpawnSector = 1;
    // The hook of the master's switch copies it into the first range, whose own show-all switch
    // was left at 0 by the step before.
    RecordsChanged(master, u"m_bShowAllSpawnSector");
    EXPECT_EQ(first->m_bShowSectorForSpawn, 1);
    EXPECT_EQ(first->m_bShowAllSpawnSector, 1);
    // Without an owner nothing happens.
    auto* lone = RecordsMake<KRangeActiveInfo>(u"KRangeActiveInfo");
    lone->m_bShowAllActiveSector = 1;
    // Null is the answer for a range without an owner, where the calls above return the master.
    EXPECT_EQ(KRangeActiveInfo::ShowAllActiveSectorCallbackFunc(lone), nullptr);
}

TEST_F(WorldRecordHooksTest, GroupsStartAtTheMasterAndPlaceTheirMembersAndMarkers) {
    KMonsterMaster* master = Master(KVector3{100, 200, 5});
    KNPCInfo* info = RecordsAppend(master, master->m_vecpCommonNPCInfo, u"KNPCInfo", u"m_vecpCommonNPCInfo");
    // The new group takes its position from the master, found through the entry that owns it. This
    // works only because the entry was appended with its hooks, which set its link to the master.
    KGroupSpawnInfo* group = RecordsAppend(info, info->m_vecpGroupSpawnInfo, u"KGroupSpawnInfo", u"m_vecpGroupSpawnInfo");
    EXPECT_EQ(group->m_pNPCInfo, info);
    EXPECT_EQ(group->m_Pos, (KVector3{100, 200, 5}));
    // Hidden group: a new member gets its offsets and owner, no marker.
    KSingleMonster* member = RecordsAppend(group, group->m_vecpMonster, u"KSingleMonster", u"m_vecpMonster");
    EXPECT_EQ(member->m_nXOffset, 10);
    EXPECT_EQ(member->m_nYOffset, 10);
    EXPECT_EQ(member->m_pGroupSpawnInfo, group);
    EXPECT_EQ(member->m_pMarker, nullptr);
    EXPECT_EQ(GroupMarkers(), 0);

    group->m_bShowMonsters = 1;
    // Switching the display on makes the markers that do not exist yet: one for the group's base
    // and one for its single member, hence 2.
    RecordsChanged(group, u"m_bShowMonsters");
    ASSERT_NE(group->m_pBaseMarker, nullptr);
    ASSERT_NE(member->m_pMarker, nullptr);
    EXPECT_EQ(GroupMarkers(), 2);
    EXPECT_EQ(static_cast<KStaticMeshActor*>(group->m_pBaseMarker)->m_strMeshResProp.View(), u"H006.002");
    EXPECT_EQ(static_cast<KStaticMeshActor*>(member->m_pMarker)->m_strMeshResProp.View(), u"H006.003");
    // The group's position plus the member's offsets: 100 + 10 and 200 + 10, with the height of 5
    // taken over unchanged.
    EXPECT_EQ(member->m_pMarker->m_Pos, (KVector3{110, 210, 5}));
    EXPECT_EQ(member->m_pMarker->m_bHide, 0);

    // Hidden and shown again: the same markers.
    KActor* base = group->m_pBaseMarker;
    KActor* own = member->m_pMarker;
    group->m_bShowMonsters = 0;
    RecordsChanged(group, u"m_bShowMonsters");
    // The flags are 0 or 1, so a sum of 2 means both markers are hidden and a sum of 0 means both
    // are shown.
    EXPECT_EQ(base->m_bHide + own->m_bHide, 2);
    group->m_bShowMonsters = 1;
    RecordsChanged(group, u"m_bShowMonsters");
    EXPECT_EQ(base->m_bHide + own->m_bHide, 0);
    EXPECT_EQ(group->m_pBaseMarker, base);
    // An unchanged count shows that the second showing made no further markers; comparing the base
    // pointer alone would not reveal an extra one for the member.
    EXPECT_EQ(GroupMarkers(), 2);

    // Moving and turning the group carries the member's marker along.
    group->m_Pos = KVector3{0, 0, 0};
    RecordsChanged(group, u"m_Pos");
    EXPECT_EQ(base->m_Pos, (KVector3{0, 0, 0}));
    EXPECT_EQ(own->m_Pos, (KVector3{10, 10, 0}));
    // A full turn is 65536 units, so 16384 is 90 degrees.
    group->m_Rota = KRotation{0, 0, 16384};  // a quarter turn about z
    RecordsChanged(group, u"m_Rota");
    EXPECT_EQ(base->m_Rot.yaw, 16384);
    EXPECT_EQ(own->m_Rot.yaw, 16384);
    // The member's offset turns with the group, so its marker leaves (10, 10). The test does not
    // fix the direction of the turn.
    EXPECT_NE(own->m_Pos, (KVector3{10, 10, 0}));
    // A member added to a shown group gets its marker at once.
    RecordsAppend(group, group->m_vecpMonster, u"KSingleMonster", u"m_vecpMonster");
    // The base marker and two members' markers.
    EXPECT_EQ(GroupMarkers(), 3);

    // The member's own offsets and rotation re-place its marker through
    // their hooks, each from the member's group.
    group->m_Rota = KRotation{};
    // The group is turned back first; otherwise the offsets set below would be rotated and could
    // not be read straight off the marker's position.
    RecordsChanged(group, u"m_Rota");
    ASSERT_EQ(own->m_Pos, (KVector3{10, 10, 0}));
    member->m_nXOffset = 30;
    RecordsChanged(member, u"m_nXOffset");
    EXPECT_EQ(own->m_Pos, (KVector3{30, 10, 0}));
    member->m_nYOffset = -5;
    RecordsChanged(member, u"m_nYOffset");
    EXPECT_EQ(own->m_Pos, (KVector3{30, -5, 0}));
    // With the group's rotation at 0 the sum is 60000, still below 65536, so the marker shows the
    // member's own value.
    member->m_Rotator = KRotation{0, 0, 60000};
    RecordsChanged(member, u"m_Rotator");
    EXPECT_EQ(own->m_Rot.yaw, 60000);
    EXPECT_EQ(own->m_Pos, (KVector3{30, -5, 0})) << "the member's own turn leaves its place";
    EXPECT_EQ(base->m_Pos, (KVector3{0, 0, 0}));
}

// ComputePose only reads its inputs and fills the two results, so the records can live on the
// stack without a level, a terrain or an object system.
TEST(WorldRecordPose, RotationSumsKeepTheirLowSixteenBits) {
    KSingleMonster member;
    KGroupSpawnInfo group;
    group.m_Pos = KVector3{1, 2, 3};
    member.m_nXOffset = member.m_nYOffset = 10;
    struct Case {
        int32_t own, group, sum;
    } const cases[] = {{60000, 10000, 4464}, {-100, 0, 65436}, {0, 0, 0}};
    // Traced: 60000 + 10000 = 70000, less 65536, leaves 4464. A negative angle comes out positive:
    // -100 + 65536 = 65436. The same numbers go into all three axes, so each must be wrapped on
    // its own.
    for (const Case& c : cases) {
        member.m_Rotator = KRotation{c.own, c.own, c.own};
        group.m_Rota = KRotation{c.group, c.group, c.group};
        KVector3 position;
        KRotation rotation;
        member.ComputePose(group, position, rotation);
        EXPECT_EQ(rotation.roll, c.sum);
        EXPECT_EQ(rotation.pitch, c.sum);
        EXPECT_EQ(rotation.yaw, c.sum);
    }
    group.m_Rota = KRotation{};
    KVector3 position;
    KRotation rotation;
    member.ComputePose(group, position, rotation);
    // Without rotation the offsets are simply added: 1 + 10 and 2 + 10, while z stays at 3 because
    // a member has no height offset.
    EXPECT_EQ(position, (KVector3{11, 12, 3}));
    // Without a group or a marker SetPos and ShowMonster do nothing.
    member.SetPos(nullptr);
    member.ShowMonster(1);
    member.ShowMonster(0);
    EXPECT_EQ(member.m_pMarker, nullptr);
}

TEST_F(WorldRecordHooksTest, EntriesShareOneLocalIdCounterAndAISetsTakeTheNPC) {
    KMonsterMaster* master = Master(KVector3{});
    // These three common entries take the local ids 1 to 3, so the first interactive entry gets 4.
    // One counter for both lists keeps the ids unique within a master.
    for (int i = 0; i < 3; ++i) RecordsAppend(master, master->m_vecpCommonNPCInfo, u"KNPCInfo", u"m_vecpCommonNPCInfo");
    KNPCInfo* a = RecordsAppend(master, master->m_vecpInterActiveNPCInfo, u"KNPCInfo", u"m_vecpInterActiveNPCInfo");
    KNPCInfo* b = RecordsAppend(master, master->m_vecpInterActiveNPCInfo, u"KNPCInfo", u"m_vecpInterActiveNPCInfo");
    EXPECT_EQ(a->m_wMonsterLocalID, 4);
    EXPECT_EQ(b->m_wMonsterLocalID, 5);
    // The list decides the kind: a new entry starts with 7 and the hook of the interactive list
    // makes it 8.
    EXPECT_EQ(a->m_nNPCListKind, 8);
    EXPECT_EQ(master->m_vecpCommonNPCInfo[2]->m_nNPCListKind, 7);
    EXPECT_EQ(master->m_vecpCommonNPCInfo[2]->m_pMonsterMaster, master);

    // Owner links of the other lists.
    EXPECT_EQ(RecordsAppend(a, a->m_vecpRangeActiveInfo, u"KRangeActiveInfo", u"m_vecpRangeActiveInfo")->m_pNPCInfo, a);
    EXPECT_EQ(RecordsAppend(a, a->m_vecpPathActiveInfo, u"KPathActiveInfo", u"m_vecpPathActiveInfo")->m_pNPCInfo, a);
    EXPECT_EQ(RecordsAppend(a, a->m_vecpPinPointInfo, u"KPinPointInfo", u"m_vecpPinPointInfo")->m_pNPCInfo, a);
    KRangeSpawnInfo* range = RecordsAppend(a, a->m_vecpRangeSpawnInfo, u"KRangeSpawnInfo", u"m_vecpRangeSpawnInfo");
    KAreaMonster* kind = RecordsAppend(range, range->m_vecpNPC, u"KAreaMonster", u"m_vecpNPC");
    EXPECT_EQ(kind->m_pRangeSpawnInfo, range);
    // Set before the AI set is appended, because the list's hook hands the kind's current NPC id
    // to the new set.
    kind->m_nNPCID = 12;
    KAIAttrSet* set = RecordsAppend(kind, kind->m_vecpAIAttrSet, u"KAIAttrSet", u"m_vecpAIAttrSet");
    EXPECT_EQ(set->m_nNPCID, 12);
    kind->m_nNPCID = 13;
    // A later change of the NPC has to reach the sets already in the list, or they would keep
    // offering choices for the old one.
    RecordsChanged(kind, u"m_nNPCID");
    EXPECT_EQ(set->m_nNPCID, 13);
}

// ---- the patrol path ---------------------------------------------------------------------------

TEST_F(WorldRecordHooksTest, PathNodesGetMarkersNumberedFromS01) {
    // The number is padded to two digits, so 9 gives S09 and 10 gives S10. Numbering starts at 1,
    // one above the node's index in the list.
    EXPECT_EQ(KNPCPath::MarkerObjectName(1).View(), u"S01");
    EXPECT_EQ(KNPCPath::MarkerObjectName(9).View(), u"S09");
    EXPECT_EQ(KNPCPath::MarkerObjectName(10).View(), u"S10");
    EXPECT_EQ(KNPCPath::MarkerObjectName(11).View(), u"S11");

    auto* path = static_cast<KNPCPath*>(
        m_pLevel->SpawnKActor(KRUNTIME_CLASS(KNPCPath), KVector3{20, 30, 0}, KRotation{}, 1, 1, 0));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->m_strMeshResProp.View(), u"H006.002");
    EXPECT_EQ(path->GetActorKind(), 0x12000001u);
    // Must be set before the first node is added, since the marker's name is built from the path's
    // id and the node's number, as in KNPCPath7-1.
    path->m_nPathID = 7;
    KPathNode* first = RecordsAppend(path, path->m_vecpPathNode, u"KPathNode", u"m_vecpPathNode");
    ASSERT_NE(first->m_pNodeActor, nullptr);
    auto* marker = static_cast<KStaticMeshActor*>(first->m_pNodeActor);
    EXPECT_EQ(marker->m_strMeshResProp.View(), u"SIGN.S01");
    EXPECT_EQ(marker->m_ActorName.View(), u"KNPCPath7-1");
    EXPECT_EQ(marker->m_bHide, 1);  // the path is not shown
    // With no tile selected a new node is placed 5 units from the path in x and y: 20 + 5 and 30 +
    // 5.
    EXPECT_FLOAT_EQ(first->m_vPathNode.x, 25.0f);
    EXPECT_FLOAT_EQ(first->m_vPathNode.y, 35.0f);
    EXPECT_EQ(marker->m_pLevel, m_pLevel);
    EXPECT_FLOAT_EQ(marker->m_OBB.m_vExtent.x, 10.0f);
    EXPECT_FLOAT_EQ(marker->m_OBB.m_vExtent.y, 5.0f);
    EXPECT_FLOAT_EQ(marker->m_OBB.m_vExtent.z, 18.0f);

    // A second node at the terrain selection's corner.
    KTerrain* terrain = m_pLevel->m_pTerrain;
    // From here on a selection exists, so the second node takes the selection's lower corner and
    // not the place next to the path.
    terrain->m_vecSelectGrid.PushBack(0);
    float minX = 1e8f, minY = 1e8f, maxX = -1e8f, maxY = -1e8f;
    terrain->GetSelectGridRange(minX, minY, maxX, maxY);
    KPathNode* second = RecordsAppend(path, path->m_vecpPathNode, u"KPathNode", u"m_vecpPathNode");
    EXPECT_FLOAT_EQ(second->m_vPathNode.x, minX);
    EXPECT_FLOAT_EQ(second->m_vPathNode.y, minY);

    // Removing a node makes no marker.
    const int32_t actors = m_pLevel->GetActorList().Count();
    // The removal is done step by step because RecordsAppend can only add. The before-change hook
    // must see two nodes and the post-change hook one; that difference marks the change as a
    // removal, for which no marker is made.
    SClassVarInfo* nodes = CClassPropertiesRiri::Instance()->GetVarStructByName(u"KNPCPath", u"m_vecpPathNode");
    nodes->m_pfnPreCallBack(path);
    path->m_vecpPathNode.Resize(1);
    nodes->m_pfnCallBack(path);
    EXPECT_EQ(m_pLevel->GetActorList().Count(), actors);

    // Shown: every node has its marker, visible; the tick measures.
    path->m_vecpPathNode.PushBack(second);
    second->m_pNodeActor = nullptr;
    path->m_bShowPath = 1;
    RecordsChanged(path, u"m_bShowPath");
    ASSERT_NE(second->m_pNodeActor, nullptr);
    EXPECT_EQ(second->m_pNodeActor->m_ActorName.View(), u"KNPCPath7-2");
    EXPECT_EQ(first->m_pNodeActor->m_bHide + second->m_pNodeActor->m_bHide, 0);
    // Only the markers are moved; the nodes still hold their old positions. The tick has to read
    // the markers back into the nodes first and measure afterwards.
    m_pLevel->MoveKActorPos(second->m_pNodeActor, KVector3{25, 35 + 12, 0});
    m_pLevel->MoveKActorPos(first->m_pNodeActor, KVector3{25, 35, 0});
    path->Tick(0.1);
    EXPECT_EQ(second->m_vPathNode, (KVector3{25, 47, 0}));
    // The distance to the node before it: both have x 25, and 47 - 35 = 12. The first node has
    // none before it and stays at 0.
    EXPECT_EQ(second->m_nDistance, 12);
    EXPECT_EQ(first->m_nDistance, 0);

    // A node's own change moves its marker.
    second->m_vPathNode = KVector3{1, 2, 3};
    // The opposite direction to the tick: here the node's value is the one changed, and the hook
    // moves the marker to it.
    RecordsChanged(second, u"m_vPathNode");
    EXPECT_EQ(second->m_pNodeActor->m_Pos, (KVector3{1, 2, 3}));
    auto* lone = RecordsMake<KPathNode>(u"KPathNode");
    lone->m_vPathNode = KVector3{9, 9, 9};
    // A node without a marker is accepted, and the hook does not make one.
    KPathNode::PathNodeChangeCallbackFunc(lone);
    EXPECT_EQ(lone->m_pNodeActor, nullptr);
}

TEST_F(WorldRecordHooksTest, WithTheEditorSwitchOffPathsAndMastersDoNothing) {
    // Switched off after SetUp but before the spawns, so the path, its nodes and the masters are
    // created without the editor as well.
    g_bEditorMode = 0;
    auto* path = static_cast<KNPCPath*>(
        m_pLevel->SpawnKActor(KRUNTIME_CLASS(KNPCPath), KVector3{}, KRotation{}, 1, 1, 0));
    KPathNode* a = RecordsAppend(path, path->m_vecpPathNode, u"KPathNode", u"m_vecpPathNode");
    KPathNode* b = RecordsAppend(path, path->m_vecpPathNode, u"KPathNode", u"m_vecpPathNode");
    // Set by hand so that a tick which measured or read markers back would show up as a changed
    // distance or position.
    b->m_vPathNode = KVector3{30, 40, 0};
    path->m_bShowPath = 1;
    RecordsChanged(path, u"m_bShowPath");
    path->Tick(1.0);
    EXPECT_EQ(a->m_pNodeActor, nullptr);
    EXPECT_EQ(b->m_nDistance, 0);
    EXPECT_EQ(b->m_vPathNode, (KVector3{30, 40, 0}));
    KMonsterMaster* master = Master(KVector3{});
    master->Tick(1.0);
    // Both take the next id of their own counter.
    auto* next = static_cast<KNPCPath*>(
        m_pLevel->SpawnKActor(KRUNTIME_CLASS(KNPCPath), KVector3{}, KRotation{}, 1, 1, 0));
    // A master was spawned between the two paths, yet the path's id goes up by just 1: paths and
    // masters do not draw from the same counter. The ids are compared with each other because
    // earlier spawns may have moved the counters.
    EXPECT_EQ(next->m_nPathID, path->m_nPathID + 1);
    EXPECT_EQ(Master(KVector3{})->m_unMonsterMasterLocalID, master->m_unMonsterMasterLocalID + 1);
    EXPECT_EQ(master->GetActorKind(), 0x12100000u);
}

// The level record of a path: bytes that load and save the same; counts
// past the block and cut records refused with a line before any node is made.
class NPCPathRecordTest : public ::testing::Test {
protected:
    using Bytes = std::vector<uint8_t>;
    // The check sits inside the callback because SaveToBytes hands back only the bytes and not the
    // result of the save.
    static Bytes Save(KNPCPath& path) {
        return CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(path.SaveActorProperties(a), 0); });
    }
    // The level reads position, rotation and its switch (25 bytes) itself;
    // the actor reads the rest.
    static constexpr size_t kLevelHead = 25;
    // Expects at least kLevelHead bytes. The sizes are unsigned, so a shorter record would wrap
    // the length passed on to a huge value.
    static int Load(KNPCPath& path, const Bytes& bytes) {
        CKArchive archive;
        archive.AttachLoadedCopy(u"PATH", bytes.data() + kLevelHead, bytes.size() - kLevelHead);
        return path.LoadActorProperties(&archive);
    }
    KObjectSystemScope m_Objects{true};
};

// Zero nodes covers a record that ends right after the count; three covers reading several nodes
// in order.
TEST_F(NPCPathRecordTest, ZeroAndThreeNodesSaveLoadAndSaveTheSameBytes) {
    for (int nodes : {0, 3}) {
        KNPCPath source;
        source.m_ActorName = u"Road";
        source.m_nPathID = 12;
        source.m_bShowPath = 1;
        for (int i = 0; i < nodes; ++i) {
            auto* node = RecordsMake<KPathNode>(u"KPathNode");
            // Each node differs, so a mix-up in their order would show. Node 2 becomes (2, 5, -1),
            // numbers a float holds exactly.
            node->m_vPathNode = KVector3{float(i), 2.5f * float(i), -1.0f};
            source.m_vecpPathNode.PushBack(node);
        }
        const Bytes first = Save(source);
        KNPCPath copy;
        ASSERT_EQ(Load(copy, first), 0) << nodes;
        EXPECT_EQ(copy.m_nPathID, 12);
        EXPECT_EQ(copy.m_bShowPath, 1);
        ASSERT_EQ(copy.m_vecpPathNode.Count(), nodes);
        if (nodes) {
            EXPECT_EQ(copy.m_vecpPathNode[2]->m_vPathNode, (KVector3{2, 5, -1}));
        }
        // Saving the copy again compares everything the actor writes, including fields the checks
        // above do not name. It needs the loader to restore them all.
        EXPECT_EQ(Save(copy), first) << nodes;
        // The tail: id, switch, count, then 12 bytes a node.
        const size_t tail = 12 + size_t(nodes) * 12;
        // Three nodes give a tail of 12 + 36 = 48 bytes: the id starts 48 bytes before the end and
        // the count 8 bytes after that. Numbers are stored low byte first, so the first byte alone
        // is enough for small values.
        ASSERT_GT(first.size(), tail);
        EXPECT_EQ(first[first.size() - tail], 12);
        EXPECT_EQ(first[first.size() - tail + 8], uint8_t(nodes));
    }
}

TEST_F(NPCPathRecordTest, AMasterWritesOnlyItsNPCRecord) {
    KMonsterMaster master;
    KNPCBase npc;
    // Both pawns get the same name and position, so any difference in the bytes could only come
    // from the master's own members.
    for (KNPCBase* pawn : {static_cast<KNPCBase*>(&master), &npc}) {
        pawn->m_ActorName = u"Keeper";
        pawn->m_Pos = KVector3{1, 2, 3};
    }
    // The master's own members are given values that would show in the record if it wrote them.
    // Equal bytes then prove that the id, the switch and the list of entries are left out.
    master.m_unMonsterMasterLocalID = 9;
    master.m_bSearchInvader = 1;
    master.m_vecpCommonNPCInfo.PushBack(RecordsMake<KNPCInfo>(u"KNPCInfo"));
    const Bytes masterRecord =
        CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(master.SaveActorProperties(a), 0); });
    const Bytes npcRecord = CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(npc.SaveActorProperties(a), 0); });
    EXPECT_FALSE(masterRecord.empty());
    EXPECT_EQ(masterRecord, npcRecord);
    master.m_vecpCommonNPCInfo.Resize(0);
}

TEST_F(WorldRecordHooksTest, ARangeWithoutAnOwningMasterShowsNothing) {
    auto* range = RecordsMake<KRangeSpawnInfo>(u"KRangeSpawnInfo");
    // The switch is on and the terrain exists, so the missing owner is what keeps the selection
    // grid off and its records empty.
    range->m_bShowSectorForSpawn = 1;
    RecordsChanged(range, u"m_bShowSectorForSpawn");
    EXPECT_EQ(m_pLevel->m_pTerrain->m_bShowSelectGrid, 0);
    EXPECT_EQ(m_pLevel->m_pTerrain->m_vecSelectInfo.Count(), 0);
}

TEST_F(NPCPathRecordTest, ACountPastTheBlockOrACutRecordIsRefused) {
    KNPCPath source;
    for (int i = 0; i < 2; ++i) source.m_vecpPathNode.PushBack(RecordsMake<KPathNode>(u"KPathNode"));
    // Two nodes take the last 24 bytes, and the 4 bytes before them are the count. The offsets
    // below rest on this, so they must change together with the number of nodes.
    const Bytes good = Save(source);
    Bytes huge = good;
    huge[good.size() - 24 - 4] = 0xFF;  // the count's low byte: 255 nodes
    // This is the count's high byte, so the whole count reads 0x7F0000FF, or 2130706687. It is
    // still positive, and at 12 bytes a node its size goes past 32 bits, so a size check done in
    // 32 bits could let it through.
    huge[good.size() - 24 - 1] = 0x7F;
    // Leaves 19 of the 24 node bytes: the first node is complete and the second is not. The record
    // is refused as a whole, so the complete node is not kept either.
    Bytes cut(good.begin(), good.end() - 5);
    // Takes off the nodes and 6 of the 12 bytes before them, which removes the count and half of
    // the switch. The loader then fails on the head, with a different message.
    Bytes cutHead(good.begin(), good.end() - 24 - 6);
    struct Case {
        const char* what;
        const Bytes* bytes;
        const char16_t* logged;
    } const cases[] = {{"count past the block", &huge, u"do not fit"},
                       {"cut node", &cut, u"do not fit"},
                       {"cut head", &cutHead, u"cut short"}};
    for (const Case& c : cases) {
        KLogCapture log;
        KNPCPath path;
        EXPECT_EQ(Load(path, *c.bytes), -1) << c.what;
        // An empty list shows that the size was checked before the first node was made, so a
        // refused record leaves no nodes behind in the path.
        EXPECT_EQ(path.m_vecpPathNode.Count(), 0) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what << log.Dump();
    }
}

}  // namespace
