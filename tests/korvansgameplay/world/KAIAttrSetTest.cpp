/*
 * Checks how KAIAttrSet registers with the runtime class system, and how the rules an editor can
 * choose from are labelled and collected. The choices sit in the class-wide description of
 * m_nAISerIndex, not in an object: AddAIRuleChoice appends to them, and SetNPCID on one object
 * rebuilds them for all. The tests therefore read the list through the class properties.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ClassPropertiesRiri.h"
#include "world/KAIAttrSet.h"
#include "KObjectSystemScope.h"

namespace {

class KAIAttrSetTest : public testing::Test {
protected:
    // Looked up anew at each call and null when the member is not registered, so tests assert on
    // it before they read the list.
    SClassVarInfo* Choices() {
        return CClassPropertiesRiri::Instance()->GetVarStructByName(u"KAIAttrSet", u"m_nAISerIndex");
    }
    KObjectSystemScope m_Objects{true};
};

}  // namespace

// The game library's runtime classes register themselves at start-up like
// the engine's: the registration list holds them and finds them by name.
TEST_F(KAIAttrSetTest, FindKRuntimeClassFindsTheGameLibrarysClass) {
    KRuntimeClass* pClass = KRuntimeClass::FindKRuntimeClass(u"KAIAttrSet");
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(IsSameString(KBasicString(u"KAIAttrSet"), pClass->m_pszClassName), 1);
    bool listed = false;
    for (const KRuntimeClass* p = KRuntimeClass::GetFirstClass(); p; p = p->m_pNextClass) listed = listed || p == pClass;
    EXPECT_TRUE(listed);
}

TEST_F(KAIAttrSetTest, RegistersItsMembersAndStartsOnRuleZero) {
    SClassVarInfo* pNpc = CClassPropertiesRiri::Instance()->GetVarStructByName(u"KAIAttrSet", u"m_nNPCID");
    ASSERT_NE(pNpc, nullptr);
    ASSERT_NE(Choices(), nullptr);
    EXPECT_EQ(pNpc->m_nType, CLASSVAR_INT);
    EXPECT_EQ(Choices()->m_nType, CLASSVAR_SELECTION);
    EXPECT_EQ(pNpc->m_nVarIndex, 0);
    EXPECT_EQ(Choices()->m_nVarIndex, 1);

    auto* pSet = static_cast<KAIAttrSet*>(KObject::CreateObject(u"KAIAttrSet"));
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(pSet->m_nAISerIndex, 0);
    // The registered offset has to equal the member's real distance from the start of the object,
    // because generic property code reaches the field through it.
    EXPECT_EQ(Choices()->m_nOffset,
              int32_t(reinterpret_cast<char*>(&pSet->m_nAISerIndex) - reinterpret_cast<char*>(pSet)));
}

TEST_F(KAIAttrSetTest, OfferedRulesAreLabelledAndAddedToTheSharedList) {
    // Codes and parameters pair up by index: code 1 with 30, code 8 with 50. The rule id is padded
    // to five places, so 42 becomes "[   42]".
    const uint16_t codes[3] = {1, 8, 12};
    const uint16_t params[3] = {30, 50, 0};
    EXPECT_EQ(KAIAttrSet::MakeAIRuleLabel(42, 1, codes, params, 7),
              u"[   42] \n事件[受襲], 條件[敵血量小於 1, 參數 30]  [機率 8, 參數 50]  [未設定無參數], 行為[召喚小兵]");

    struct Case {
        uint16_t action;
        bool offered;
    };
    const Case cases[] = {{7, true}, {8, true}, {9, true}, {6, false}, {10, false}, {0, false}};
    int32_t rule = 100;
    // The id rises for refused actions too. Actions 7, 8 and 9 come first and get 100 to 102,
    // while 103 to 105 add nothing.
    for (const Case& c : cases) EXPECT_EQ(KAIAttrSet::AddAIRuleChoice(rule++, 0, codes, params, c.action), c.offered);
    ASSERT_EQ(Choices()->m_vecEnum.Count(), 3);
    EXPECT_EQ(Choices()->m_vecEnum[0].m_nValue, 100);
    EXPECT_EQ(Choices()->m_vecEnum[2].m_nValue, 102);

    // Every object shares the list; an id the NPC table does not know
    // leaves it empty.
    auto* pSet = static_cast<KAIAttrSet*>(KObject::CreateObject(u"KAIAttrSet"));
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(pSet->SetNPCID(1234), 0);
    EXPECT_EQ(pSet->m_nNPCID, 1234);
    EXPECT_EQ(Choices()->m_vecEnum.Count(), 0);
}

TEST(KAIAttrSetNames, EventNames) {
    struct Case {
        int32_t eventNo;
        const char16_t* name;
    };
    // From 64 on, the name is that of the event 64 lower with a prefix: 73 - 64 = 9, the end of
    // battle. Numbers without a name get the placeholder in both ranges.
    const Case cases[] = {{0, u"開戰"},         {3, u"虛弱(低Hp)"},       {8, u"程式未設定"},
                          {9, u"戰鬥結束"},     {10, u"程式未設定"},      {63, u"程式未設定"},
                          {64, u"收到開戰"},    {72, u"收到程式未設定"}, {73, u"收到戰鬥結束"},
                          {82, u"收到程式未設定"}};
    for (const Case& c : cases) EXPECT_EQ(KAIAttrSet::GetAIEventName(c.eventNo), c.name) << c.eventNo;
}
