/*
 * Builds a small family of runtime classes with known members and checks the property tables made
 * from them. Init walks the registration list, registers each class under its record's name and
 * runs the setups, which add members through the one CClassPropertiesRiri instance. It then merges
 * inherited members into a full list, ordered by index, and a display list, ordered by group. The
 * tables are shared by the whole process, so a KObjectSystemScope in each test builds and removes
 * them, and pointers into them must not be kept beyond that scope.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "KLogCapture.h"
#include "core/KObject.h"
#include "KObjectSystemScope.h"

namespace {
// Does nothing: the tests compare its address to see that a registration keeps its callback.
void PropTestCallBack(KObject*) {}
}  // namespace

// KPropTestBase > KPropTestChild > KPropTestGrandChild: members in the groups
// Color and Texture, the child adding one more Texture member.
class KPropTestBase : public KObject {
    DECLARE_KRUNTIME_CLASS(KPropTestBase)
public:
    // The setup runs on an instance but describes the class, so it passes offsets and not
    // addresses. The groups come as Color, Texture, Color, which lets the display order differ
    // from the order of registration.
    void class_PropertiesSetup() override {
        CClassPropertiesRiri* p = CClassPropertiesRiri::Instance();
        p->AddClassVar(u"KPropTestBase", u"m_nColorA", u"Color A", CLASSVAR_COLOR, u"Color",
                       KCLASS_VAR_OFFSET(m_nColorA), u"first colour", 7, &PropTestCallBack);
        p->AddClassVar(u"KPropTestBase", u"m_fTexA", u"Texture A", CLASSVAR_FLOAT, u"Texture",
                       KCLASS_VAR_OFFSET(m_fTexA), u"", 0, nullptr);
        p->AddClassVar(u"KPropTestBase", u"m_nColorB", u"Color B", CLASSVAR_COLOR, u"Color",
                       KCLASS_VAR_OFFSET(m_nColorB), u"", 0, nullptr);
    }
    int32_t m_nColorA = 0;
    float m_fTexA = 0;
    int32_t m_nColorB = 0;
};

class KPropTestChild : public KPropTestBase {
    DECLARE_KRUNTIME_CLASS(KPropTestChild)
public:
    // Adds its own member and does not call the base setup. The inherited members are merged in
    // from the base class's description, so calling it here would only register them again.
    void class_PropertiesSetup() override {
        CClassPropertiesRiri* p = CClassPropertiesRiri::Instance();
        p->AddClassVar(u"KPropTestChild", u"m_fTexChild", u"Texture Child", CLASSVAR_FLOAT, u"Texture",
                       KCLASS_VAR_OFFSET(m_fTexChild), u"", 0, nullptr);
    }
    float m_fTexChild = 0;
};

class KPropTestGrandChild : public KPropTestChild {
    DECLARE_KRUNTIME_CLASS(KPropTestGrandChild)
public:
    // Empty, and still overridden: without it the inherited setup would run for this class and
    // register the child's member a second time.
    void class_PropertiesSetup() override {}
};

// A large class with a selection, a vector of objects and an embedded-name
// member placed beyond 5000 bytes.
class KPropTestChoice : public KObject {
    DECLARE_KRUNTIME_CLASS(KPropTestChoice)
public:
    // A selection member must be added before its choices, because AddSelEnumName looks the member
    // up by name and registering a member clears the choices it has.
    void class_PropertiesSetup() override {
        CClassPropertiesRiri* p = CClassPropertiesRiri::Instance();
        p->AddClassVar(u"KPropTestChoice", u"m_nSel", u"Choice", CLASSVAR_SELECTION, u"Setup",
                       KCLASS_VAR_OFFSET(m_nSel), u"", 0, nullptr);
        p->AddSelEnumName(u"KPropTestChoice", u"m_nSel", u"Low", 1);
        p->AddSelEnumName(u"KPropTestChoice", u"m_nSel", u"High", 2);
        p->AddClassVar(u"KPropTestChoice", u"m_fRate", u"Rate", CLASSVAR_FLOAT, u"Setup",
                       KCLASS_VAR_OFFSET(m_fRate), u"", 0, nullptr);
        p->AddVectorVar(u"KPropTestChoice", u"m_vecpItems", u"KPropTestBase", u"Items", u"Lists",
                        KCLASS_VAR_OFFSET(m_vecpItems), 3, &PropTestCallBack);
        // Both offsets point at m_strRes, the outer and the inner member being the same string
        // here.
        p->AddClassVarforUsing(u"KPropTestChoice", u"***Material***", CLASSVAR_MATERIALREF, u"m_strRes",
                               KCLASS_VAR_OFFSET(m_strRes), u"m_strRes", KCLASS_VAR_OFFSET(m_strRes), u"Material", 5,
                               &PropTestCallBack);
    }
    int32_t m_nSel = 0;
    float m_fRate = 0;
    // Pushes the members after it beyond offset 6000. Making it smaller or moving it would break
    // the offset checks below.
    char m_aBulk[6000] = {};
    KVector<KObject*> m_vecpItems;
    KBasicString m_strRes;
};

// Defines the runtime record declared in the class and links it into the registration list. The
// second argument is the base class, along which members are inherited.
IMPLEMENT_KRUNTIME_CLASS(KPropTestBase, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KPropTestChild, KPropTestBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KPropTestGrandChild, KPropTestChild, 0)
IMPLEMENT_KRUNTIME_CLASS(KPropTestChoice, KObject, 1)

// A runtime class built to miss its registration: its record is written out
// without the registrar IMPLEMENT_KRUNTIME_CLASS adds, so it never joins the
// registration list, and neither the class map nor the property tables know
// its name.
class KPropTestUnlisted : public KObject {
    // Declares the record and the three functions that are written out by hand further down, where
    // the other classes use IMPLEMENT_KRUNTIME_CLASS.
    DECLARE_KRUNTIME_CLASS(KPropTestUnlisted)
public:
    void class_PropertiesSetup() override {
        K_PROPERTY(KPropTestUnlisted, m_nValue, u"Value", CLASSVAR_INT, u"Setup");
    }
    int32_t m_nValue = 0;
};

// The record is complete in itself, with name, size, creators and base class. Being constinit, it
// is filled in at compile time, so no code runs at start-up that could add it to the list.
constinit KRuntimeClass KPropTestUnlisted::classKPropTestUnlisted{
    u"KPropTestUnlisted", int32_t(sizeof(KPropTestUnlisted)), 0, &KPropTestUnlisted::CreateObject,
    &KPropTestUnlisted::New, KRUNTIME_CLASS(KObject)};
// CreateObject hands the new object to the object system, while New returns a plain one that the
// caller has to look after.
KObject* KPropTestUnlisted::CreateObject() { return KObject::RegisterNewObject(new KPropTestUnlisted); }
KObject* KPropTestUnlisted::New() { return new KPropTestUnlisted; }
KRuntimeClass* KPropTestUnlisted::GetRuntimeClass() const { return KRUNTIME_CLASS(KPropTestUnlisted); }

namespace {

// Copies the names out, so a list taken before a second Init can still be compared with the one
// after it.
std::vector<std::u16string> Names(const KVector<SClassVarInfo*>& vars) {
    std::vector<std::u16string> out;
    for (const SClassVarInfo* v : vars) out.emplace_back(v->m_strVarName.View());
    return out;
}

std::vector<std::u16string> Groups(const KVector<SClassVarInfo*>& vars) {
    std::vector<std::u16string> out;
    for (const SClassVarInfo* v : vars) out.emplace_back(v->m_strGroup.View());
    return out;
}

// Gives the choices as label and value pairs in the order they are stored, so the comparisons also
// check their order.
std::vector<std::pair<std::u16string, int32_t>> Entries(const SClassVarInfo* v) {
    std::vector<std::pair<std::u16string, int32_t>> out;
    for (int32_t i = 0; i < v->m_vecEnum.Count(); ++i)
        out.emplace_back(std::u16string(v->m_vecEnum[i].m_strLabel.View()), v->m_vecEnum[i].m_nValue);
    return out;
}

// Short ways into the tables. They fetch the instance on every call and hold no pointer of their
// own to it.
class ClassPropertiesRiriTest : public testing::Test {
protected:
    CClassPropertiesRiri* Props() { return CClassPropertiesRiri::Instance(); }
    SClassStruct* Class(const char16_t* name) { return Props()->GetClassStructByName(name); }
    SClassVarInfo* Var(const char16_t* cls, const char16_t* var) { return Props()->GetVarStructByName(cls, var); }

    // With true the scope builds the property tables as well as the object registry. Without it a
    // test has to call Init of the properties itself, as the start test further down does.
    KObjectSystemScope m_Objects{true};
};

}  // namespace

// Checks what must hold for any registered class, not just for the ones of this test, by walking
// the registration list itself.
TEST_F(ClassPropertiesRiriTest, InitDescribesEveryRegisteredClass) {
    ASSERT_EQ(m_Objects.InitResult(), 0);
    EXPECT_TRUE(KObject::IsSystemUp());
    int records = 0;
    for (KRuntimeClass* pClass = KRuntimeClass::GetFirstClass(); pClass; pClass = pClass->m_pNextClass) {
        ++records;
        // Record and description point at each other, and the class index leads back to the same
        // description, so the three ways of finding a class agree.
        SClassStruct* pStruct = pClass->m_pClassData;
        ASSERT_NE(pStruct, nullptr) << "no description";
        EXPECT_EQ(pStruct->m_pRuntimeClass, pClass);
        EXPECT_EQ(Props()->GetClassStruct(pStruct->m_nClassIndex), pStruct);
        const KBasicString* name = Props()->GetClassNameAt(pStruct->m_nClassIndex);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(IsSameString(*name, pClass->m_pszClassName), 1);
        // Member indices run from 0 without gaps; the own members come last.
        const KVector<SClassVarInfo*>& all = pStruct->m_vecAllVars;
        for (int32_t i = 0; i < all.Count(); ++i) EXPECT_EQ(all[i]->m_nVarIndex, i);
        const int32_t own = pStruct->m_vecOwnVars.Count();
        // Inherited members come first, so the own ones fill the end of the list. KPropTestChild
        // has four members, one of them its own, and all[4 - 1 + 0] is that one.
        for (int32_t i = 0; i < own; ++i) EXPECT_EQ(all[all.Count() - own + i], pStruct->m_vecOwnVars[i]);
        // The display list holds as many members as can be found by name, so merging neither drops
        // one nor lists it twice.
        EXPECT_EQ(pStruct->m_vecDisplayVars.Count(), int32_t(pStruct->m_VarMap.Count()));
    }
    // As many descriptions as records: no class is left out and none is described without a
    // record.
    EXPECT_EQ(Props()->GetClassCount(), records);

    SClassStruct* pObject = Class(u"KObject");
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->m_vecOwnVars.Count(), 0);
    EXPECT_EQ(pObject->m_vecAllVars.Count(), 0);
    EXPECT_EQ(pObject->m_vecAncestors.Count(), 0);
}

// No setup names its class: each class is registered under its record's name
// before its setup adds the members, in the order of the registration list
// (newest first, so KObject comes last).
TEST_F(ClassPropertiesRiriTest, ClassesAreRegisteredUnderTheirRecordsNameInListOrder) {
    ASSERT_EQ(m_Objects.InitResult(), 0);
    struct Case {
        KRuntimeClass* record;
        std::vector<std::u16string> ownMembers;
    };
    const Case cases[] = {
        {KRUNTIME_CLASS(KPropTestBase), {u"m_nColorA", u"m_fTexA", u"m_nColorB"}},
        {KRUNTIME_CLASS(KPropTestChild), {u"m_fTexChild"}},
        {KRUNTIME_CLASS(KPropTestGrandChild), {}},  // an empty setup
        {KRUNTIME_CLASS(KObject), {}},              // no instance, no setup run
    };
    for (const Case& c : cases) {
        const KBasicString name(c.record->m_pszClassName);
        // Narrows the name character by character for the trace, which works because class names
        // here are plain ASCII.
        SCOPED_TRACE(std::string(name.View().begin(), name.View().end()));
        SClassStruct* pStruct = Class(c.record->m_pszClassName);
        ASSERT_NE(pStruct, nullptr);
        EXPECT_EQ(pStruct->m_pRuntimeClass, c.record);
        EXPECT_EQ(c.record->m_pClassData, pStruct);
        ASSERT_NE(Props()->GetClassNameAt(pStruct->m_nClassIndex), nullptr);
        EXPECT_EQ(*Props()->GetClassNameAt(pStruct->m_nClassIndex), name.c_str());
        EXPECT_EQ(Names(pStruct->m_vecOwnVars), c.ownMembers);
    }

    // Starts at -1 so that index 0 passes the first comparison. The indices must rise strictly
    // along the list, and the last must be the class count less one.
    int32_t previous = -1;
    for (KRuntimeClass* pClass = KRuntimeClass::GetFirstClass(); pClass; pClass = pClass->m_pNextClass) {
        EXPECT_GT(pClass->m_pClassData->m_nClassIndex, previous) << "out of list order";
        previous = pClass->m_pClassData->m_nClassIndex;
    }
    EXPECT_EQ(previous, Props()->GetClassCount() - 1);
    // After the loop previous holds the index of the last record in the list, so this shows that
    // KObject is that record.
    EXPECT_EQ(Class(u"KObject")->m_nClassIndex, previous);
}

TEST_F(ClassPropertiesRiriTest, MembersMergeWithTheBaseAndOrderByGroup) {
    SClassStruct* pBase = Class(u"KPropTestBase");
    SClassStruct* pChild = Class(u"KPropTestChild");
    SClassStruct* pGrand = Class(u"KPropTestGrandChild");
    ASSERT_TRUE(pBase && pChild && pGrand);

    // m_nColorB was registered after the Texture member but is moved up to the group that
    // m_nColorA opened.
    EXPECT_EQ(Names(pBase->m_vecDisplayVars), (std::vector<std::u16string>{u"m_nColorA", u"m_nColorB", u"m_fTexA"}));
    // The child's own Texture member leads its group, the inherited Texture
    // member follows, the Color group comes after.
    EXPECT_EQ(Groups(pChild->m_vecDisplayVars),
              (std::vector<std::u16string>{u"Texture", u"Texture", u"Color", u"Color"}));
    EXPECT_EQ(Names(pChild->m_vecDisplayVars)[0], u"m_fTexChild");
    EXPECT_EQ(Names(pChild->m_vecDisplayVars)[1], u"m_fTexA");
    // The first two names have been checked, and the rest are compared as a set. The order of
    // inherited members within a group is not part of what is promised here.
    const std::vector<std::u16string> childNames = Names(pChild->m_vecDisplayVars);
    EXPECT_EQ(std::set<std::u16string>(childNames.begin() + 2, childNames.end()),
              (std::set<std::u16string>{u"m_nColorA", u"m_nColorB"}));

    // The full list goes from the root class down and keeps the order of registration inside a
    // class. Groups play no part in it.
    const std::vector<std::u16string> full{u"m_nColorA", u"m_fTexA", u"m_nColorB", u"m_fTexChild"};
    EXPECT_EQ(Names(pChild->m_vecAllVars), full);
    EXPECT_EQ(Names(pGrand->m_vecAllVars), full);
    EXPECT_EQ(Names(pBase->m_vecAllVars), (std::vector<std::u16string>{u"m_nColorA", u"m_fTexA", u"m_nColorB"}));
    // Ancestors are listed nearest first and end with KObject, so the child has two and the
    // grandchild three.
    EXPECT_EQ(pChild->m_vecAncestors.Count(), 2);
    EXPECT_EQ(pChild->m_vecAncestors[0], pBase);
    EXPECT_EQ(pChild->m_vecAncestors[1], Class(u"KObject"));
    EXPECT_EQ(pGrand->m_vecAncestors.Count(), 3);

    // The grandchild has no members of its own: everything is inherited,
    // each group in one run.
    const std::vector<std::u16string> grandGroups = Groups(pGrand->m_vecDisplayVars);
    ASSERT_EQ(grandGroups.size(), 4u);
    // Holds the groups that have already ended. For Texture, Texture, Color, Color the change at i
    // = 2 closes Texture, and a further Texture entry after that would be reported as a split.
    std::set<std::u16string> closed;
    for (size_t i = 0; i < grandGroups.size(); ++i) {
        if (i > 0 && grandGroups[i] != grandGroups[i - 1]) closed.insert(grandGroups[i - 1]);
        EXPECT_EQ(closed.count(grandGroups[i]), 0u) << "group split";
    }

    // Inherited members are the ancestor's records, reachable by name.
    EXPECT_EQ(Var(u"KPropTestChild", u"m_nColorA"), Var(u"KPropTestBase", u"m_nColorA"));
    // The same pointer and not an equal copy, so a change to the record is seen from the base and
    // from the classes below it.
    EXPECT_EQ(Var(u"KPropTestGrandChild", u"m_fTexChild"), Var(u"KPropTestChild", u"m_fTexChild"));
    // Inheritance goes one way: the base does not learn of a member added by its child.
    EXPECT_EQ(Var(u"KPropTestBase", u"m_fTexChild"), nullptr);
}

TEST_F(ClassPropertiesRiriTest, RegistrationsKeepWhatTheyWereGiven) {
    const SClassVarInfo* pColor = Var(u"KPropTestBase", u"m_nColorA");
    ASSERT_NE(pColor, nullptr);
    EXPECT_EQ(pColor->m_strLabel, u"Color A");
    EXPECT_EQ(pColor->m_strDescription, u"first colour");
    EXPECT_EQ(pColor->m_nType, CLASSVAR_COLOR);
    EXPECT_EQ(pColor->m_nExtraValue, 7);
    EXPECT_EQ(pColor->m_pfnCallBack, &PropTestCallBack);
    // A plain member has no inner offset, and -1 stands for that. For a member added by
    // AddClassVarforUsing it holds the second offset.
    EXPECT_EQ(pColor->m_nOffset2, -1);
    EXPECT_EQ(pColor->m_nWord0, 0);
    EXPECT_EQ(pColor->m_nWord1, 1);
    // A real object, used to measure the distance from its start to the member and compare that
    // with what KCLASS_VAR_OFFSET gave.
    KPropTestBase probe;
    EXPECT_EQ(pColor->m_nOffset, int32_t(reinterpret_cast<char*>(&probe.m_nColorA) - reinterpret_cast<char*>(&probe)));

    const SClassVarInfo* pItems = Var(u"KPropTestChoice", u"m_vecpItems");
    ASSERT_NE(pItems, nullptr);
    EXPECT_EQ(pItems->m_nType, CLASSVAR_OBJECTVECTOR);
    EXPECT_EQ(pItems->m_strElementClass, u"KPropTestBase");
    // AddVectorVar takes no description, so the field stays empty.
    EXPECT_TRUE(pItems->m_strDescription.IsEmpty());
    EXPECT_EQ(pItems->m_nExtraValue, 3);
    EXPECT_GT(pItems->m_nOffset, 5000);  // beyond the old bound, inside the object

    const SClassVarInfo* pRes = Var(u"KPropTestChoice", u"m_strRes");
    ASSERT_NE(pRes, nullptr);
    EXPECT_EQ(pRes->m_nType, CLASSVAR_MATERIALREF);
    EXPECT_EQ(pRes->m_strLabel, u"***Material***");
    EXPECT_EQ(pRes->m_nOffset, pRes->m_nOffset2);
    EXPECT_EQ(pRes->m_strInnerVarName, u"m_strRes");
    EXPECT_EQ(pRes->m_strGroup, u"Material");

    // A member registered again keeps its one record and its place.
    SClassStruct* pBase = Class(u"KPropTestBase");
    const int32_t ownBefore = pBase->m_vecOwnVars.Count();
    // Passes the stored offset again with a new label. The existing record is updated in place, so
    // pColor stays valid and shows the new label, and the count of own members does not grow.
    Props()->AddClassVar(u"KPropTestBase", u"m_nColorA", u"Colour A", CLASSVAR_COLOR, u"Color", pColor->m_nOffset,
                         u"", 0, nullptr);
    EXPECT_EQ(Var(u"KPropTestBase", u"m_nColorA"), pColor);
    EXPECT_EQ(pColor->m_strLabel, u"Colour A");
    EXPECT_EQ(pBase->m_vecOwnVars.Count(), ownBefore);
}

TEST_F(ClassPropertiesRiriTest, EnumerationsBelongToSelectionMembersOnly) {
    KLogCapture log;
    SClassVarInfo* pSel = Var(u"KPropTestChoice", u"m_nSel");
    SClassVarInfo* pRate = Var(u"KPropTestChoice", u"m_fRate");
    ASSERT_TRUE(pSel && pRate);
    using EntryList = std::vector<std::pair<std::u16string, int32_t>>;
    EXPECT_EQ(Entries(pSel), (EntryList{{u"Low", 1}, {u"High", 2}}));

    // m_fRate is a float member, so the choice is dropped. This and the calls for a member that
    // does not exist are ignored without a log line.
    Props()->AddSelEnumName(u"KPropTestChoice", u"m_fRate", u"Fast", 9);
    EXPECT_EQ(pRate->m_vecEnum.Count(), 0);
    Props()->AddSelEnumName(u"KPropTestChoice", u"m_nNoSuchMember", u"Fast", 9);
    Props()->DelEnumData(u"KPropTestChoice", u"m_nNoSuchMember");
    EXPECT_EQ(log.Size(), 0u);

    // Removes the choices but keeps the member, which can take new ones right after.
    Props()->DelEnumData(u"KPropTestChoice", u"m_nSel");
    EXPECT_EQ(pSel->m_vecEnum.Count(), 0);
    Props()->AddSelEnumName(u"KPropTestChoice", u"m_nSel", u"Only", 5);
    EXPECT_EQ(Entries(pSel), (EntryList{{u"Only", 5}}));

    Props()->AddSelEnumName(u"KNoSuchClass", u"m_nSel", u"x", 1);
    Props()->DelEnumData(u"KNoSuchClass", u"m_nSel");
    // An unknown class, unlike an unknown member, is logged as an error, once for adding and once
    // for deleting. Both lines carry the name AddClassVar, whichever function was called.
    EXPECT_EQ(log.Count(u"CClassPropertiesRiri::AddClassVar: Can't found KNoSuchClass\n"), 2u);
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 2u);
}

// An offset is accepted from 0 up to the object's size less one. The limit is the size in the
// class record, not the 5000 that the warning text still names: 5500 is fine for the large class,
// while 100 is refused for the small one.
TEST_F(ClassPropertiesRiriTest, OffsetsAreBoundedByTheClassObject) {
    const int32_t choiceSize = KRUNTIME_CLASS(KPropTestChoice)->m_nObjectSize;
    // The case with offset 100 relies on KPropTestBase being no larger than 100 bytes. Members
    // added to that class could turn it into an accepted offset.
    const int32_t baseSize = KRUNTIME_CLASS(KPropTestBase)->m_nObjectSize;
    ASSERT_GT(choiceSize, 6000);
    struct Case {
        const char16_t* className;
        int32_t offset1;
        int32_t offset2;  // -2: use AddVectorVar with offset1
        const char16_t* warning;  // null: accepted
        int line;
        const char16_t* fatal;    // what the fatal assertion says
    };
    // The hex escape takes as many hex digits as follow. It ends after FF0C because P is not one,
    // so a text changed to start with a letter from A to F would alter the character.
    const char16_t* kVector = u"WARNING!! nStartOffset exceed the range : 0 ~ 5000 \xFF0CPlease recheck!!!\n";
    const char16_t* kFirst = u"WARNING!! nStartOffset1 exceed the range : 0 ~ 5000 \xFF0CPlease recheck!!!\n";
    const char16_t* kSecond = u"WARNING!! nStartOffset2 exceed the range : 0 ~ 5000 \xFF0CPlease recheck!!!\n";
    // These strings must be named variables: the cases below keep only their c_str() pointers,
    // which would dangle if the strings were temporaries.
    const std::u16string choiceEnd = WideFormat(u"Offset %d of KPropTestChoice::m_strProbe", choiceSize);
    const std::u16string baseEnd = WideFormat(u"Offset %d of KPropTestBase::m_vecpProbe", baseSize);
    const std::u16string baseInnerEnd = WideFormat(u"Inner offset %d of KPropTestBase::m_strProbe", baseSize);
    const std::u16string choiceVectorEnd = WideFormat(u"Offset %d of KPropTestChoice::m_vecpProbe", choiceSize);
    // For the vector form the largest offset accepted is choiceSize - 1, and choiceSize itself is
    // refused. In the two-offset form each offset has a warning and a line number of its own, so a
    // case also shows which of the two was refused.
    const Case cases[] = {
        {u"KPropTestChoice", 5500, -2, nullptr, 0, nullptr},
        {u"KPropTestChoice", choiceSize - 1, -2, nullptr, 0, nullptr},
        {u"KPropTestChoice", choiceSize, -2, kVector, 233, choiceVectorEnd.c_str()},
        {u"KPropTestChoice", -1, -2, kVector, 233, u"Offset -1 of KPropTestChoice::m_vecpProbe"},
        {u"KPropTestBase", baseSize, -2, kVector, 233, baseEnd.c_str()},
        // under 5000, yet outside the object
        {u"KPropTestBase", 100, -2, kVector, 233, u"Offset 100 of KPropTestBase::m_vecpProbe"},
        {u"KPropTestChoice", 5500, 5600, nullptr, 0, nullptr},
        {u"KPropTestChoice", choiceSize, 8, kFirst, 374, choiceEnd.c_str()},
        {u"KPropTestChoice", 8, -1, kSecond, 382, u"Inner offset -1 of KPropTestChoice::m_strProbe"},
        {u"KPropTestBase", 8, baseSize, kSecond, 382, baseInnerEnd.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offsets " << c.offset1 << ", " << c.offset2);
        KLogCapture log;
        // The history gathers text across failures, so it is cleared to keep an earlier case from
        // satisfying the searches below.
        ResetExceptionHistory();
        // Wrapped in a lambda so that the same call can be made under EXPECT_NO_THROW or
        // EXPECT_THROW.
        auto add = [&] {
            if (c.offset2 == -2)
                Props()->AddVectorVar(c.className, u"m_vecpProbe", u"KObject", u"Probe", u"Probe", c.offset1, 0,
                                      nullptr);
            else
                Props()->AddClassVarforUsing(c.className, u"Probe", CLASSVAR_MATERIALREF, u"m_strProbe", c.offset1,
                                             u"m_strProbe", c.offset2, u"Probe", 0, nullptr);
        };
        if (!c.warning) {
            EXPECT_NO_THROW(add());
            EXPECT_EQ(log.Size(), 0u) << log.Dump();
            continue;
        }
        // The fatal assertion throws a wide string pointer, not a std::exception, and a handler
        // has to catch that type.
        EXPECT_THROW(add(), const char16_t*);
        EXPECT_TRUE(log.Contains(c.warning)) << log.Dump();
        const std::u16string fatal = WideFormat(u"%s is outside the class's object", c.fatal);
        // The line number is part of the logged text. The expected values sit in the cases and
        // must be changed there when the reported number changes.
        EXPECT_TRUE(log.Contains(WideFormat(u"(Src\\ClassPropertiesRiri:%d) %s\n", c.line, fatal.c_str())))
            << log.Dump();
        EXPECT_NE(GetExceptionHistory().find(WideFormat(u"%s (at :%d)", fatal.c_str(), c.line)), std::u16string::npos);
        // The history also names the function the failure passed through. Both Add functions used
        // here begin with this text.
        EXPECT_EQ(GetExceptionHistory().find(u"CClassPropertiesRiri::Add") != std::u16string::npos, true);
    }
}

// A class the tables do not know is named in what is reported: its members
// are logged and skipped, registering it by name is fatal. The unlisted class
// missed its registration; KNoSuchClass has no runtime class at all.
TEST_F(ClassPropertiesRiriTest, UnknownClassesAreReported) {
    struct Case {
        const char* what;
        const char16_t* name;
        bool runOwnSetup;  // else a member is added by hand
    };
    const Case cases[] = {
        {"a class that missed its registration, its setup run", u"KPropTestUnlisted", true},
        {"a name without a runtime class", u"KNoSuchClass", false},
    };
    // Taken before the cases, to show at the end of each that a refused class leaves nothing
    // behind in the tables.
    const int32_t classes = Props()->GetClassCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char16_t* name = c.name;
        KLogCapture log;
        const std::u16string cantFound = WideFormat(u"CClassPropertiesRiri::AddClassVar: Can't found %s\n", name);
        if (c.runOwnSetup) {
            // The object is made directly and its setup called by hand, as Init does not reach a
            // class outside the registration list. Its single K_PROPERTY gives the single line
            // counted below.
            KPropTestUnlisted unlisted;
            unlisted.class_PropertiesSetup();
        } else {
            Props()->AddClassVar(name, u"m_nValue", u"Value", CLASSVAR_INT, u"G", 8, u"", 0, nullptr);
        }
        EXPECT_EQ(log.Count(cantFound), 1u) << log.Dump();
        EXPECT_EQ(Class(name), nullptr);

        ResetExceptionHistory();
        // Adding a member to an unknown class is logged and passed over, but registering the class
        // itself throws, because there is no runtime record to tie a description to.
        EXPECT_THROW(Props()->AddClassName(name), const char16_t*);
        const std::u16string fatal = WideFormat(u"No runtime class is named %s", name);
        EXPECT_TRUE(log.Contains(u"WARNING!! No Such RuntimeClass \xFF0CPlease recheck!!!\n"));
        EXPECT_TRUE(log.Contains(WideFormat(u"(Src\\ClassPropertiesRiri:128) %s\n", fatal.c_str()))) << log.Dump();
        // Compares the whole history, not a part of it, so it depends on the reset just before the
        // throwing call.
        EXPECT_EQ(GetExceptionHistory(),
                  WideFormat(u"Exception History: %s (at :128)\n\nCClassPropertiesRiri::AddClassName", fatal.c_str()));
        EXPECT_EQ(Props()->GetClassCount(), classes);
    }
    // A null name is answered with a null result, for a class as well as for a member.
    EXPECT_EQ(Props()->GetClassStructByName(nullptr), nullptr);
    EXPECT_EQ(Props()->GetVarStructByName(u"KPropTestBase", nullptr), nullptr);
}

TEST_F(ClassPropertiesRiriTest, ClassesRegisterOnceAndReplicationClassesIgnoreLaterCalls) {
    const int32_t classes = Props()->GetClassCount();
    SClassStruct* pChoice = Class(u"KPropTestChoice");
    // The class is already known from Init, so this finds it and adds nothing. The count and the
    // description's address stay the same.
    Props()->AddClassName(u"KPropTestChoice");
    EXPECT_EQ(Props()->GetClassCount(), classes);
    // Marking a class for replication after it has its index does not move it or register it
    // twice. The early indices are given only when this comes before Init, as the start test below
    // does it.
    Props()->RegisterReplictionClassName(u"KPropTestChoice");
    Props()->AddClassName(u"KPropTestChoice");
    EXPECT_EQ(Props()->GetClassCount(), classes);
    EXPECT_EQ(Class(u"KPropTestChoice"), pChoice);

    // Init again gives the same lists.
    const std::vector<std::u16string> display = Names(Class(u"KPropTestChild")->m_vecDisplayVars);
    // A second Init runs the setups again over existing tables, so merged members and ancestors
    // must be rebuilt and not appended. Otherwise the child would have four ancestors instead of
    // two.
    ASSERT_EQ(Props()->Init(), 0);
    EXPECT_EQ(Names(Class(u"KPropTestChild")->m_vecDisplayVars), display);
    EXPECT_EQ(Class(u"KPropTestChild")->m_vecAncestors.Count(), 2);
    EXPECT_EQ(Props()->GetClassCount(), classes);
}

// A member registered again starts its choices over: a second Init lists
// each choice once, and a registration after the choices leaves none.
TEST_F(ClassPropertiesRiriTest, RegisteringAMemberAgainStartsItsChoicesOver) {
    using EntryList = std::vector<std::pair<std::u16string, int32_t>>;
    SClassVarInfo* pSel = Var(u"KPropTestChoice", u"m_nSel");
    ASSERT_NE(pSel, nullptr);
    // The scope has already run Init once, so these are the second and third runs. Without the
    // fresh start the list would grow to Low, High, Low, High. The pointer taken before stays good
    // throughout, as the record is reused.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(Props()->Init(), 0);
        EXPECT_EQ(Var(u"KPropTestChoice", u"m_nSel"), pSel);
        EXPECT_EQ(Entries(pSel), (EntryList{{u"Low", 1}, {u"High", 2}}));
    }
    // Registered by hand without adding choices afterwards, so the list ends up empty until
    // AddSelEnumName is called again.
    Props()->AddClassVar(u"KPropTestChoice", u"m_nSel", u"Choice", CLASSVAR_SELECTION, u"Setup", pSel->m_nOffset,
                         u"", 0, nullptr);
    EXPECT_EQ(pSel->m_vecEnum.Count(), 0);
    Props()->AddSelEnumName(u"KPropTestChoice", u"m_nSel", u"Only", 5);
    EXPECT_EQ(Entries(pSel), (EntryList{{u"Only", 5}}));
}

TEST(ClassPropertiesRiriStartTest, ReplicationClassesTakeTheFirstIndicesAndKeepTheirMembers) {
    KObjectSystemScope objects;  // registry only: the properties are built below
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    // Called before Init, so these two classes take indices 0 and 1 in the order of the calls. The
    // list order that the other classes follow does not apply to them.
    props->RegisterReplictionClassName(u"KPropTestChild");
    props->RegisterReplictionClassName(u"KPropTestChoice");
    ASSERT_EQ(props->Init(), 0);
    EXPECT_EQ(props->GetClassStructByName(u"KPropTestChild")->m_nClassIndex, 0);
    EXPECT_EQ(props->GetClassStructByName(u"KPropTestChoice")->m_nClassIndex, 1);
    // The runtime record must lead to the same early entry, so that looking up by name and by
    // record gives one index.
    EXPECT_EQ(KRUNTIME_CLASS(KPropTestChild)->m_pClassData->m_nClassIndex, 0);
    // Their own setups still registered their members.
    EXPECT_EQ(props->GetClassStructByName(u"KPropTestChild")->m_vecOwnVars.Count(), 1);
    EXPECT_NE(props->GetVarStructByName(u"KPropTestChoice", u"m_nSel"), nullptr);
}

// The runtime records are static and live longer than the tables. Destroy must therefore clear the
// pointer in each of them, or it would lead to a description that has been freed.
TEST(ClassPropertiesRiriStartTest, DestroyLetsGoOfEveryDescription) {
    KObjectSystemScope objects(true);
    ASSERT_NE(KRUNTIME_CLASS(KPropTestBase)->m_pClassData, nullptr);
    CClassPropertiesRiri::Destroy();
    // Asked through Exists and not through Instance, which is the call that hands out the
    // instance.
    EXPECT_FALSE(CClassPropertiesRiri::Exists());
    for (KRuntimeClass* p = KRuntimeClass::GetFirstClass(); p; p = p->m_pNextClass) EXPECT_EQ(p->m_pClassData, nullptr);
    CClassPropertiesRiri::Destroy();  // nothing left: nothing happens
}
