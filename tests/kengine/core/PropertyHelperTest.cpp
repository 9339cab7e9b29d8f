/*
 * Checks that the K_PROPERTY helpers fill the property registry just as hand-written calls do. Two
 * sample classes inherit the same fields; one registers them by calls with each name spelled out,
 * the other through the helpers. The test brings the object system up, fetches both class records
 * by name and compares their member lists as text. As equal lists could share a mistake, it then
 * measures the offsets on a real object and compares them with the records the helpers made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "KObjectSystemScope.h"

namespace {

// Does nothing; its address alone matters, as Describe tells a set call-back from a null one.
void HelperSampleCallBack(KObject*) {}

// The second value is 4 and not 1, so a helper that stored a choice's position in place of its
// value would be caught.
enum EHelperSampleMode : int32_t { HELPERMODE_OFF = 0, HELPERMODE_ON = 4 };

// The members both sample classes register: one of each kind the helpers
// cover (plain, with a call-back, selection with choices, vector of objects,
// resource reference), in the same layout so their offsets agree.
class KHelperSampleFields : public KObject {
public:
    int32_t m_nCount = 0;
    float m_fRate = 0;
    int32_t m_nMode = HELPERMODE_OFF;
    // Not registered: it puts a gap between the registered members, so their offsets do not simply
    // follow from the sizes of the registered ones.
    char m_aPad[40] = {};
    KVector<KObject*> m_vecpItems;
    KBasicString m_strRes;
    uint8_t m_byFlag = 0;
};

// Registered by hand, every name written out next to its offset.
class KHelperSampleByHand : public KHelperSampleFields {
    DECLARE_KRUNTIME_CLASS(KHelperSampleByHand)
public:
    // The order of these calls is part of the comparison, since the member lists are compared
    // element by element; the class with the helpers must keep the same order.
    void class_PropertiesSetup() override {
        CClassPropertiesRiri* p = CClassPropertiesRiri::Instance();
        p->AddClassVar(u"KHelperSampleByHand", u"m_nCount", u"Count", CLASSVAR_INT, u"Setup",
                       KCLASS_VAR_OFFSET(m_nCount), u"", 0, nullptr);
        p->AddClassVar(u"KHelperSampleByHand", u"m_fRate", u"Rate", CLASSVAR_FLOAT, u"Setup",
                       KCLASS_VAR_OFFSET(m_fRate), u"", 0, &HelperSampleCallBack);
        p->AddClassVar(u"KHelperSampleByHand", u"m_nMode", u"Mode", CLASSVAR_SELECTION, u"Mode",
                       KCLASS_VAR_OFFSET(m_nMode), u"", 0, nullptr);
        // Choices are tied to m_nMode by class and member name, so they follow the call that
        // registers it.
        p->AddSelEnumName(u"KHelperSampleByHand", u"m_nMode", u"HELPERMODE_OFF", HELPERMODE_OFF);
        p->AddSelEnumName(u"KHelperSampleByHand", u"m_nMode", u"HELPERMODE_ON", HELPERMODE_ON);
        p->AddVectorVar(u"KHelperSampleByHand", u"m_vecpItems", u"KObject", u"Items", u"Lists",
                        KCLASS_VAR_OFFSET(m_vecpItems), 0, nullptr);
        // The same offset is passed twice here, which is why this record has a second offset while
        // the plain members show -1 there.
        p->AddClassVarforUsing(u"KHelperSampleByHand", u"m_strRes", CLASSVAR_MATERIALREF, u"m_strRes",
                               KCLASS_VAR_OFFSET(m_strRes), u"m_strRes", KCLASS_VAR_OFFSET(m_strRes), u"Material", 0,
                               &HelperSampleCallBack);
        p->AddClassVar(u"KHelperSampleByHand", u"m_byFlag", u"Flag", CLASSVAR_BYTEBOOL, u"Setup",
                       KCLASS_VAR_OFFSET(m_byFlag), u"", 0, nullptr);
    }
};

// The same registration through the helpers.
class KHelperSampleByMacro : public KHelperSampleFields {
    DECLARE_KRUNTIME_CLASS(KHelperSampleByMacro)
public:
    void class_PropertiesSetup() override {
        K_PROPERTY(KHelperSampleByMacro, m_nCount, u"Count", CLASSVAR_INT, u"Setup");
        K_PROPERTY_CB(KHelperSampleByMacro, m_fRate, u"Rate", CLASSVAR_FLOAT, u"Setup", &HelperSampleCallBack);
        K_PROPERTY(KHelperSampleByMacro, m_nMode, u"Mode", CLASSVAR_SELECTION, u"Mode");
        // The helper turns the enumerator into both the label HELPERMODE_OFF and its value 0.
        K_PROPERTY_CHOICE(KHelperSampleByMacro, m_nMode, HELPERMODE_OFF);
        K_PROPERTY_CHOICE(KHelperSampleByMacro, m_nMode, HELPERMODE_ON);
        K_PROPERTY_VECTOR(KHelperSampleByMacro, m_vecpItems, u"KObject", u"Items", u"Lists");
        K_PROPERTY_REF(KHelperSampleByMacro, m_strRes, CLASSVAR_MATERIALREF, u"Material", &HelperSampleCallBack);
        K_PROPERTY(KHelperSampleByMacro, m_byFlag, u"Flag", CLASSVAR_BYTEBOOL, u"Setup");
    }
};

// KHelperSampleFields has no runtime class of its own, so both samples name KObject as their
// parent.
IMPLEMENT_KRUNTIME_CLASS(KHelperSampleByHand, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KHelperSampleByMacro, KObject, 0)

// Every field of a member record, the enumeration included, as text.
std::string Describe(const SClassVarInfo* v) {
    auto text = [](const KBasicString& s) {
        std::string out;
        for (char16_t c : s.View()) out += c < 128 ? char(c) : '?';
        return out;
    };
    // No part names the owning class, so the records of the two samples can be equal. A member
    // without choices ends with its index; m_nMode goes on with |HELPERMODE_OFF=0|HELPERMODE_ON=4.
    std::string out = text(v->m_strVarName) + "|" + text(v->m_strLabel) + "|" + text(v->m_strGroup) + "|" +
                      text(v->m_strElementClass) + "|" + text(v->m_strDescription) + "|" +
                      text(v->m_strInnerVarName) + "|" + std::to_string(v->m_nType) + "|" +
                      std::to_string(v->m_nOffset) + "|" + std::to_string(v->m_nOffset2) + "|" +
                      std::to_string(v->m_nExtraValue) + "|" + (v->m_pfnCallBack ? "cb" : "-") + "|" +
                      std::to_string(v->m_nWord0) + std::to_string(v->m_nWord1) + "|" +
                      std::to_string(v->m_nVarIndex);
    for (int32_t i = 0; i < v->m_vecEnum.Count(); ++i)
        out += "|" + text(v->m_vecEnum[i].m_strLabel) + "=" + std::to_string(v->m_vecEnum[i].m_nValue);
    return out;
}

// The lists hold pointers, which differ between the classes; as text they compare by content, and
// a failure prints the differing record.
std::vector<std::string> DescribeAll(const KVector<SClassVarInfo*>& vars) {
    std::vector<std::string> out;
    for (const SClassVarInfo* v : vars) out.push_back(Describe(v));
    return out;
}

}  // namespace

TEST(PropertyHelper, RegistersExactlyWhatTheHandWrittenFormDid) {
    // Nothing here calls class_PropertiesSetup directly; the records must exist once the scope is
    // up.
    KObjectSystemScope objects(true);
    ASSERT_EQ(objects.InitResult(), 0);
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    SClassStruct* byHand = props->GetClassStructByName(u"KHelperSampleByHand");
    SClassStruct* byMacro = props->GetClassStructByName(u"KHelperSampleByMacro");
    ASSERT_NE(byHand, nullptr);
    ASSERT_NE(byMacro, nullptr);

    // Registration order, the editors' group order and the full list.
    EXPECT_EQ(DescribeAll(byMacro->m_vecOwnVars), DescribeAll(byHand->m_vecOwnVars));
    EXPECT_EQ(DescribeAll(byMacro->m_vecDisplayVars), DescribeAll(byHand->m_vecDisplayVars));
    EXPECT_EQ(DescribeAll(byMacro->m_vecAllVars), DescribeAll(byHand->m_vecAllVars));

    // The names are the member tokens, the offsets those of the members.
    auto* object = static_cast<KHelperSampleByMacro*>(KObject::CreateObject(u"KHelperSampleByMacro"));
    ASSERT_NE(object, nullptr);
    const KHelperSampleByMacro& sample = *object;
    // Plain pointer arithmetic on a real object gives the offsets without KCLASS_VAR_OFFSET, which
    // the hand-written calls use.
    const char* base = reinterpret_cast<const char*>(&sample);
    struct SExpected {
        const char16_t* name;
        int32_t type;
        int32_t offset;
        int32_t offset2;
    };
    const SExpected expected[] = {
        {u"m_nCount", CLASSVAR_INT, int32_t(reinterpret_cast<const char*>(&sample.m_nCount) - base), -1},
        {u"m_fRate", CLASSVAR_FLOAT, int32_t(reinterpret_cast<const char*>(&sample.m_fRate) - base), -1},
        {u"m_nMode", CLASSVAR_SELECTION, int32_t(reinterpret_cast<const char*>(&sample.m_nMode) - base), -1},
        {u"m_vecpItems", CLASSVAR_OBJECTVECTOR, int32_t(reinterpret_cast<const char*>(&sample.m_vecpItems) - base),
         -1},
        {u"m_strRes", CLASSVAR_MATERIALREF, int32_t(reinterpret_cast<const char*>(&sample.m_strRes) - base),
         int32_t(reinterpret_cast<const char*>(&sample.m_strRes) - base)},
        {u"m_byFlag", CLASSVAR_BYTEBOOL, int32_t(reinterpret_cast<const char*>(&sample.m_byFlag) - base), -1},
    };
    // Stops the test on a different count, because the loop indexes expected with the registry's
    // count.
    ASSERT_EQ(byMacro->m_vecOwnVars.Count(), int32_t(std::size(expected)));
    for (int32_t i = 0; i < byMacro->m_vecOwnVars.Count(); ++i) {
        const SClassVarInfo* v = byMacro->m_vecOwnVars[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(v->m_strVarName.View(), std::u16string_view(expected[i].name));
        EXPECT_EQ(v->m_nType, expected[i].type);
        EXPECT_EQ(v->m_nOffset, expected[i].offset);
        EXPECT_EQ(v->m_nOffset2, expected[i].offset2);
    }
    const SClassVarInfo* mode = props->GetVarStructByName(u"KHelperSampleByMacro", u"m_nMode");
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->m_vecEnum.Count(), 2);
    EXPECT_EQ(mode->m_vecEnum[1].m_strLabel.View(), std::u16string_view(u"HELPERMODE_ON"));
    EXPECT_EQ(mode->m_vecEnum[1].m_nValue, HELPERMODE_ON);
}
