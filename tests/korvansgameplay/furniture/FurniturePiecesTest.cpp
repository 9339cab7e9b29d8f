// The furniture manufacture formulas, a piece's light attributes and the
// value bar of a used piece.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "GameTreeWriter.h"
#include "ItemTestTables.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "ValueScope.h"
#include "base/StringInfoManager.h"
#include "core/ClassPropertiesRiri.h"
#include "files/KSystemConfig.h"
#include "furniture/FurnitureManufactureManager.h"
#include "furniture/KFurnitureActor.h"
#include "furniture/KFurnitureLightAttr.h"
#include "furniture/KFurniturePropString.h"
#include "furniture/KFurnitureSkeletalMeshActor.h"
#include "furniture/KFurnitureStaticMeshActor.h"
#include "guild/GuildManager.h"
#include "items/ItemManager.h"
#include "scene/KLight.h"

namespace {

// ---- manufacture ----

// Items 10, 20, 30 and 40 of the item test set; furniture 301 (list kind 3),
// 302 (list kind 4), 303 (not enabled).
class FurnitureManufactureTest : public GameTestFixture {
protected:
    // The open version is set to 1 for the life of the fixture and put back by its scope. Region 0
    // is chosen here, before SetUp writes the tables and loads them.
    FurnitureManufactureTest() : m_Tree("furnmanufact"), m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1) {
        Region().Set(0);
    }
    // The order matters: the text and item tables are written first, then the string and item
    // managers load them, and the furniture rows follow. A formula is checked against items and
    // furniture when it is loaded, so all of them must be there before Load.
    void SetUp() override {
        GameTestFixture::SetUp();
        GameTextTables strings;
        // Every text needs two rows under the same id, a placeholder in the base file and the real
        // text in the home file.
        for (const auto& [id, text] : ItemTestTables::Strings()) {
            strings.m_Files[GameTextTables::kBase] += std::to_string(id) + "\tx\t0\t0\n";
            strings.m_Files[GameTextTables::kHome] += std::to_string(id) + "\t" + text + "\n";
        }
        strings.Write(m_Tree);
        m_Tables.Write(m_Tree.Root());
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        ASSERT_EQ(Singletons().Fresh<CItemManager>()->Init(), 0);
        CGuildManager* guild = Singletons().Fresh<CGuildManager>();
        // Only the first entry names std::tuple, which settles the element type for the braced
        // ones after it. Piece 303 has its enabled value at 0, so formulas that use it can be seen
        // to drop out.
        for (auto [id, kind, enabled] : {std::tuple{301, 3, 1}, {302, 4, 1}, {303, 4, 0}}) {
            SFurnitureData row;
            row.wFurnitureID = uint16_t(id);
            row.byKind = uint8_t(kind);
            row.dwEnabled = uint32_t(enabled);
            guild->SetFurnitureData(row);
        }
        m_pManager = Singletons().Fresh<CFurnitureManufactureManager>();
    }
    // Writes the whole formula file anew behind a "#" line and loads it with the same manager. The
    // lines of an earlier Load are gone from the file, so a test can try one bad line after
    // another. The return value is that of Init: 0 when loaded, -1 when a line is refused.
    int Load(const std::string& lines) {
        GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/Common1/FurnitureManufact.KDat"),
                                       GameTreeWriter::Utf16TextFromUtf8("# formulas\n" + lines));
        return m_pManager->Init();
    }
    // A formula line: type, main products, material count, materials, extras.
    static std::string Line(int type, const std::string& products, int count, const std::string& materials,
                            const std::string& extras = "0") {
        // A line has 16 columns: five up to the material count, ten for the materials and one for
        // the extras. The materials string must therefore bring its own ten columns, separated by
        // tabs.
        return std::to_string(type) + "\tname\t-\t" + products + "\t" + std::to_string(count) + "\t" + materials +
               "\t" + extras + "\n";
    }
    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_OpenVersion;
    ItemTestTables m_Tables;
    CFurnitureManufactureManager* m_pManager = nullptr;
};

// Five pairs of item id and count: 3 of item 10, 1 of item 20 and three unused pairs. How many
// pairs are read depends on the material count of the line, not on the zeros.
const std::string kTwoMaterials = "10\t3\t20\t1\t0\t0\t0\t0\t0\t0";

TEST_F(FurnitureManufactureTest, FormulasGroupByTypeAndTheirLastProductsListKind) {
    // Five lines go in and three formulas stay: two of type 0 and one of type 2. A formula drops
    // out when its product or one of its extras is not enabled, but the load as a whole still
    // succeeds with 0.
    ASSERT_EQ(Load(Line(0, "301:1000", 2, kTwoMaterials) + Line(0, "302:400,301:600", 1, kTwoMaterials) +
                   Line(2, "302:1", 2, kTwoMaterials, "301,0,302") +
                   Line(0, "303:500", 1, kTwoMaterials) /* not enabled: dropped */ +
                   Line(0, "301:500", 1, kTwoMaterials, "303") /* an extra not enabled */),
              0);
    // Kind 0 is the list of all formulas of a type, whatever their products. Both type 0 formulas
    // are in it.
    EXPECT_EQ(m_pManager->GetManufactFormulaSize(0, 0), 2);
    EXPECT_EQ(m_pManager->GetManufactFormulaSize(0, 3), 2) << "the second's last product is 301";
    // Piece 302 is of kind 4 and comes first in the second formula, yet this list is empty because
    // only the last product decides the kind.
    EXPECT_EQ(m_pManager->GetManufactFormulaSize(0, 4), 0);
    EXPECT_EQ(m_pManager->GetManufactFormulaSize(2, 4), 1);
    // Type 1 lies between the loaded types 0 and 2. It answers 0 as an empty list, and not -1 as a
    // wrong argument does.
    EXPECT_EQ(m_pManager->GetManufactFormulaSize(1, 9), 0) << "a type without formulas";
    // Kinds run from 0 to 9, so 10 is the first one refused.
    EXPECT_EQ(m_pManager->GetManufactFormulaSize(0, 10), -1);
    const SFurnitureManufactData* formula = nullptr;
    ASSERT_EQ(m_pManager->GetManufactDataByIDIndex(2, 0, 0, formula), 0);
    // The extras were given as "301,0,302": a 0 is left out and the others keep their order.
    EXPECT_EQ(formula->vecExtraProduct, (std::vector<uint16_t>{301, 302}));
    ASSERT_EQ(formula->vecMainProduct.size(), 1u);
    EXPECT_EQ(formula->vecMainProduct[0].nSuccessProb, 1u);
    // The line gives only the piece and its probability, so the drop count of 1 is filled in by
    // the loader.
    EXPECT_EQ(formula->vecMainProduct[0].nDropCount, 1u);
    EXPECT_EQ(formula->nOptionCount, 2u);
    // The id and count columns are split into two arrays with the same index, so material 1 is
    // item 20 and material 0 is needed 3 times.
    EXPECT_EQ(formula->zunMaterialID[1], 20u);
    EXPECT_EQ(formula->zwMaterialCount[0], 3);
    for (auto [kind, index] : {std::pair{0, 2}, {0, -1}, {10, 0}})
        EXPECT_EQ(m_pManager->GetManufactDataByIDIndex(0, kind, index, formula), -1);
    // The first formula of list 0 whose first product is the piece.
    int32_t index = -5;
    // Only the first product of a formula is looked at. Piece 301 is found at index 0, and 302 at
    // index 1 because it leads the second formula.
    EXPECT_EQ(m_pManager->GetFirmulaRealIndex(0, 301, index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(m_pManager->GetFirmulaRealIndex(0, 302, index), 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(m_pManager->GetFirmulaRealIndex(0, 999, index), -1);
    // A failed search writes -1 into the index. The 1 from the search before must not be left
    // standing, or a caller could use it.
    EXPECT_EQ(index, -1);
}

TEST_F(FurnitureManufactureTest, BadFormulasFailTheLoadWithTheirLine) {
    // Each case breaks one rule and names the part of the log that must tell which one.
    struct Case {
        const char* name;
        std::string line;
        const char16_t* log;
    };
    // The limits are 16 columns, a probability of 1 to 1000, 1 to 5 materials, at most 99 of each
    // and a type of 0 to 255. The large values catch a check made after narrowing: 257 would
    // become 1 in a byte, 65537 would become 1 in 16 bits, and type 256 would become 0. In "[1/2]"
    // the first number counts from 0.
    const Case cases[] = {
        {"15 columns", "0\tn\t-\t301:1\t1\t10\t1\t0\t0\t0\t0\t0\t0\t0\t0\n", u"Column=15, Correct Column=16"},
        {"20 columns", "0\tn\t-\t301:1\t1\t10\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\tx\tx\tx\tx\n",
         u"Column=20, Correct Column=16"},
        {"no products", Line(0, "", 1, kTwoMaterials), u"MainProduct(;) Column=0"},
        {"a product without its probability", Line(0, "301", 1, kTwoMaterials), u"MainProduct(:) token Column=1"},
        {"probability 1001", Line(0, "301:1001", 1, kTwoMaterials), u"nMainSuccessProb=1001"},
        {"probability 0", Line(0, "301:0", 1, kTwoMaterials), u"nMainSuccessProb=0"},
        {"no materials", Line(0, "301:10", 0, kTwoMaterials), u"nOptionCount=0"},
        {"six materials", Line(0, "301:10", 6, kTwoMaterials), u"nOptionCount=6"},
        {"an unknown material", Line(0, "301:10", 2, "10\t3\t77\t1\t0\t0\t0\t0\t0\t0"),
         u"zunMaterialID[1/2]ItemID=77"},
        {"100 of a material", Line(0, "301:10", 1, "10\t100\t0\t0\t0\t0\t0\t0\t0\t0"), u"zunMaterialID[0/1]Count=100"},
        {"257 materials", Line(0, "301:10", 257, kTwoMaterials), u"nOptionCount=257"},
        {"65,537 of a material", Line(0, "301:10", 1, "10\t65537\t0\t0\t0\t0\t0\t0\t0\t0"),
         u"zunMaterialID[0/1]Count=65537"},
        {"type 256", Line(256, "301:10", 1, kTwoMaterials), u"type=256 is outside 0-255"},
        {"a negative type", Line(-1, "301:10", 1, kTwoMaterials), u"type=-1 is outside 0-255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that a message from an earlier line cannot satisfy this
        // one.
        KLogCapture log;
        EXPECT_EQ(Load(c.line), -1);
        EXPECT_TRUE(log.Contains(c.log));
        // The groups are sized by type, so a refused type such as 256 must be caught before it
        // makes the table grow.
        EXPECT_LE(m_pManager->GroupCount(), 1u) << "a bad type sizes nothing";
    }
    // Probability 1000 and 99 of a material are taken; the unused material
    // columns may hold anything.
    EXPECT_EQ(Load(Line(0, "301:1000", 1, "10\t99\t12345\t0\t9\t9\t9\t9\t9\t9")), 0);
}

TEST_F(FurnitureManufactureTest, NoPlayerOrNoFormulaHasNoMaterials) {
    ASSERT_EQ(Load(Line(0, "301:1000", 2, kTwoMaterials)), 0);
    // A valid formula is loaded first, so the -1 is due to the missing player alone.
    EXPECT_EQ(m_pManager->CheckManufactPay_Material(nullptr, 0, 0, 0), -1);
    // Narrowed to a byte, 300 would become 44 and look like a valid type, so the range has to be
    // checked on the full number.
    EXPECT_EQ(m_pManager->GetManufactFormulaSize(300, 0), -1) << "a type past 255 has no group";
}

// ---- light attributes ----

// The class-property tools list a light's members under these labels, in
// this order, and call the change function of a member when it is edited;
// a resource name is one string member.
TEST(FurnitureLightAttrTest, TheLightAndTheResourceNameReflectTheirMembers) {
    // These tests have no fixture that sets up the object system. The scope is the first local, so
    // it is destroyed last, after everything that was made within it.
    KObjectSystemScope objects(true);
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    struct Row {
        const char16_t* member;
        const char16_t* label;
        int32_t type;
        KClassVarCallBack callBack;
    };
    // The rows stand in the order of registration, since the loop compares them by index. The
    // three attenuations have no change function, so editing one of them by itself calls nothing.
    const Row rows[] = {
        {u"m_oOffsetPos", u"OffSet", CLASSVAR_VECTOR3, &KFurnitureLightAttr::SetOffsetPosCallBackFun},
        {u"m_oDColor", u"擴散光", CLASSVAR_COLOR, &KFurnitureLightAttr::SetDiffuseColorCallBackFun},
        {u"m_oSColor", u"反射光", CLASSVAR_COLOR, &KFurnitureLightAttr::SetSpecularColorCallBackFun},
        {u"m_oAColor", u"環繞光", CLASSVAR_COLOR, &KFurnitureLightAttr::SetAmbientColorCallBackFun},
        {u"m_fRange", u"範圍值", CLASSVAR_FLOAT, &KFurnitureLightAttr::SetRangeCallBackFun},
        {u"m_fAttenuation0", u"m_fAttenuation0", CLASSVAR_FLOAT, nullptr},
        {u"m_fAttenuation1", u"m_fAttenuation1", CLASSVAR_FLOAT, nullptr},
        {u"m_fAttenuation2", u"m_fAttenuation2", CLASSVAR_FLOAT, nullptr},
    };
    const SClassStruct* light = props->GetClassStructByName(u"KFurnitureLightAttr");
    ASSERT_NE(light, nullptr);
    // Fatal, because the loop below indexes the list by the number of rows and would run past a
    // shorter one.
    ASSERT_EQ(light->m_vecOwnVars.Count(), int32_t(std::size(rows))) << "in this order, nothing else";
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const SClassVarInfo* info = light->m_vecOwnVars[int32_t(i)];
        EXPECT_EQ(info->m_strVarName, KBasicString(rows[i].member));
        EXPECT_EQ(info->m_strLabel, KBasicString(rows[i].label));
        EXPECT_EQ(info->m_nType, rows[i].type);
        EXPECT_EQ(info->m_strGroup, KBasicString(u"光源設定值"));
        EXPECT_TRUE(info->m_strDescription.IsEmpty());
        // Compared as function pointers: a member wired to another member's change function would
        // fail here even with the right label and type.
        EXPECT_EQ(info->m_pfnCallBack, rows[i].callBack);
    }
    const SClassStruct* name = props->GetClassStructByName(u"KFurniturePropString");
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->m_vecOwnVars.Count(), 1);
    const SClassVarInfo* prop = name->m_vecOwnVars[0];
    EXPECT_EQ(prop->m_strVarName, KBasicString(u"m_strProp"));
    EXPECT_EQ(prop->m_strLabel, KBasicString(u"Resource"));
    EXPECT_EQ(prop->m_strGroup, KBasicString(u"Resource Name"));
    EXPECT_EQ(prop->m_nType, CLASSVAR_STRING);
    EXPECT_EQ(prop->m_pfnCallBack, nullptr);
}

TEST(FurnitureLightAttrTest, ARangeDerivesAttenuationsIntoTheBoundLightAndAZeroRangeNone) {
    KObjectSystemScope objects(true);
    auto* attr = static_cast<KFurnitureLightAttr*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureLightAttr)));
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->m_oDColor, (KColor{255, 255, 255, 255}));
    EXPECT_FLOAT_EQ(attr->m_fRange, 0.0f);
    auto* prop = static_cast<KFurniturePropString*>(KObject::CreateObject(KRUNTIME_CLASS(KFurniturePropString)));
    EXPECT_EQ(prop->m_strProp, KBasicString(u"NONE.NONE"));
    // Unbound, an edit changes only the object.
    attr->m_fRange = 100.0f;
    // The 7 is a marker. Range 100 would derive 0.1, so finding 7 again shows that nothing is
    // derived without a bound light.
    attr->m_fAttenuation1 = 7.0f;
    KFurnitureLightAttr::SetRangeCallBackFun(attr);
    EXPECT_FLOAT_EQ(attr->m_fAttenuation1, 7.0f);
    KDynamicLight light;
    // From here on the change functions write to this light as well as to the object.
    attr->Bind(&light);
    struct Case {
        float range;
        float a1, a2;
    };
    // The first attenuation is 10 / range and the second is a hundredth of that. Range 1000 gives
    // 0.01 and 0.0001, and range 10 gives 1 and 0.01.
    const Case cases[] = {{100.0f, 0.1f, 0.001f}, {1000.0f, 0.01f, 0.0001f}, {10.0f, 1.0f, 0.01f}};
    for (const Case& c : cases) {
        attr->m_fRange = c.range;
        // This one is not derived from the range. It is only handed on to the light, which is why
        // 0.5 comes back unchanged below.
        attr->m_fAttenuation0 = 0.5f;
        attr->m_fAttenuation1 = 9.0f;  // set by hand, then replaced
        KFurnitureLightAttr::SetRangeCallBackFun(attr);
        EXPECT_FLOAT_EQ(attr->m_fAttenuation1, c.a1);
        EXPECT_FLOAT_EQ(attr->m_fAttenuation2, c.a2);
        EXPECT_FLOAT_EQ(light.m_fRange, c.range);
        EXPECT_FLOAT_EQ(light.m_fRangePty, c.range);
        EXPECT_FLOAT_EQ(light.m_fAttenuation0, 0.5f);
        EXPECT_FLOAT_EQ(light.m_fAttenuation1, c.a1);
        EXPECT_FLOAT_EQ(light.m_fAttenuation2, c.a2);
    }
    // The attenuations divide by the range, so zero and negative values are refused with a log
    // entry. The light and the derived values stay as range 10, the last good case, left them.
    for (float bad : {0.0f, -5.0f}) {
        KLogCapture log;
        attr->m_fRange = bad;
        KFurnitureLightAttr::SetRangeCallBackFun(attr);
        EXPECT_TRUE(log.Contains(u"KFurnitureLightAttr::SetRange: range"));
        EXPECT_FLOAT_EQ(light.m_fRange, 10.0f) << "the light keeps its last range";
        EXPECT_FLOAT_EQ(attr->m_fAttenuation1, 1.0f);
    }
    // Colours: bytes / 255 with alpha 1, the alpha byte unused.
    attr->m_oDColor = KColor{0, 255, 0, 51};
    // The colour bytes stand in the order alpha, red, green, blue. Blue is 51, and 51 / 255 = 0.2,
    // while the alpha byte of 0 still ends as 1.0. The light keeps both forms, the bytes and the
    // floats.
    KFurnitureLightAttr::SetDiffuseColorCallBackFun(attr);
    EXPECT_EQ(light.m_oDColor, attr->m_oDColor);
    EXPECT_FLOAT_EQ(light.m_oDiffuse.m_R, 1.0f);
    EXPECT_FLOAT_EQ(light.m_oDiffuse.m_G, 0.0f);
    EXPECT_FLOAT_EQ(light.m_oDiffuse.m_B, 0.2f);
    EXPECT_FLOAT_EQ(light.m_oDiffuse.m_A, 1.0f);
    // Specular and ambient the same way, each into its own pair.
    attr->m_oSColor = KColor{0, 51, 255, 0};
    // Here the 51 is in red and the 255 in green, so a mix-up of channels or a write into the
    // diffuse pair would show.
    KFurnitureLightAttr::SetSpecularColorCallBackFun(attr);
    EXPECT_EQ(light.m_oSColor, attr->m_oSColor);
    EXPECT_FLOAT_EQ(light.m_oSpecular.m_R, 0.2f);
    EXPECT_FLOAT_EQ(light.m_oSpecular.m_G, 1.0f);
    EXPECT_FLOAT_EQ(light.m_oSpecular.m_A, 1.0f);
    attr->m_oAColor = KColor{0, 0, 51, 255};
    KFurnitureLightAttr::SetAmbientColorCallBackFun(attr);
    EXPECT_EQ(light.m_oAColor, attr->m_oAColor);
    EXPECT_FLOAT_EQ(light.m_oAmbient.m_G, 0.2f);
    EXPECT_FLOAT_EQ(light.m_oAmbient.m_B, 1.0f);
    // Diffuse was set first, so its old value proves that the specular and ambient changes did not
    // spill into it.
    EXPECT_EQ(light.m_oDColor, (KColor{0, 255, 0, 51})) << "the diffuse pair is left alone";
    attr->m_oOffsetPos = KVector3{1.0f, 2.0f, 3.0f};
    // The offset goes into the position of the bound light, not into a separate offset field.
    KFurnitureLightAttr::SetOffsetPosCallBackFun(attr);
    EXPECT_FLOAT_EQ(light.m_Pos.z, 3.0f);
    // The light is a local object, so the attribute lets go of its address before it is destroyed.
    attr->Bind(nullptr);
    attr->Destroy();
    prop->Destroy();
}

// ---- the value bar ----

TEST(FurnitureValueBarTest, TheShareAndItsTextAndZeroForNoMaximum) {
    KObjectSystemScope objects(true);
    auto* mesh = static_cast<KFurnitureSkeletalMeshActor*>(
        KObject::CreateObject(KRUNTIME_CLASS(KFurnitureSkeletalMeshActor)));
    ASSERT_NE(mesh, nullptr);
    struct Case {
        int32_t maximum, current;
        float share;
        const char16_t* text;
    };
    // The share is current / maximum, and 0 when the maximum is not positive or the current value
    // is negative or above the maximum. So 101 of 100 reads 0% and is not cut to 100%, and -10 of
    // -5 does not become 2. The percent is rounded down: 1 of 3 reads 33%.
    const Case cases[] = {
        {4, 3, 0.75f, u"75%"}, {3, 1, 0.3333333f, u"33%"}, {100, 101, 0.0f, u"0%"}, {0, 0, 0.0f, u"0%"},
        {100, 100, 1.0f, u"100%"}, {10, 7, 0.7f, u"70%"}, {-5, -10, 0.0f, u"0%"},
        // The text is the whole percent of the two values: shares that single
        // precision holds just below their percent read that percent, and
        // one just below 100 % does not read 100 %.
        {100, 53, 0.53f, u"53%"}, {100, 29, 0.29f, u"29%"}, {100, 57, 0.57f, u"57%"}, {1000, 999, 0.999f, u"99%"},
        {1000000, 999999, 0.999999f, u"99%"}, {7, -3, 0.0f, u"0%"},
    };
    for (const Case& c : cases) {
        mesh->SetHeadInfoPercent(c.maximum, c.current);
        // The share is a float and gets a small tolerance, but the text must match exactly, since
        // there a rounding slip changes a whole percent.
        EXPECT_NEAR(mesh->m_fHeadInfoPercent, c.share, 1e-6f) << c.maximum << "/" << c.current;
        EXPECT_EQ(mesh->m_strHeadInfoPercent, KBasicString(c.text)) << c.maximum << "/" << c.current;
    }
    mesh->Destroy();
}

class FurnitureBarTimeTest : public GameTestFixture {};

TEST_F(FurnitureBarTimeTest, TheBarReadsItsShareAndGoesOffOnTheFirstTickAfterFiveSeconds) {
    KObjectSystemScope objects(true);
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    SFurnitureData row;
    row.wFurnitureID = 302;
    // This value of the furniture row is the maximum for the bar. The piece's own record holds the
    // current value, so 3 of 4 makes the 75% below.
    row.wValue16 = 4;
    guild->SetFurnitureData(row);
    SFurnitureInfo record;
    record.wFurnitureID = 302;
    record.wCondition = 3;
    auto* mesh = static_cast<KFurnitureSkeletalMeshActor*>(
        KObject::CreateObject(KRUNTIME_CLASS(KFurnitureSkeletalMeshActor)));
    KFurnitureActor piece;
    // The mesh and the record are set by hand, without building the piece from a resource. Both
    // are found through the piece: the record's id leads to row 302, and the result goes into the
    // mesh.
    piece.m_pVisionActor = mesh;
    piece.m_pFurnitureInfo = &record;
    EXPECT_EQ(piece.GetClassKind(), 41);
    // Showing the bar calculates the share at that moment and hands it to the mesh, which keeps
    // the text and its own shown flag.
    piece.SetShowHeadInfo(1);
    EXPECT_EQ(mesh->m_bShowHeadInfo, 1);
    EXPECT_EQ(mesh->m_strHeadInfoPercent, KBasicString(u"75%"));
    EXPECT_EQ(piece.IsShowHeadInfo(), 1);
    // The two ticks, 3.0 and 2.0, add up to exactly 5.0 without rounding in a double, so the limit
    // itself can be tested.
    piece.Tick(3.0);
    piece.SetShowHeadInfo(1);  // shown again: the count goes on
    piece.Tick(2.0);
    EXPECT_EQ(piece.IsShowHeadInfo(), 1) << "exactly 5 s is not past 5 s";
    // The sum is now 5.01, past the limit, so the piece and its mesh both switch the bar off in
    // this tick.
    piece.Tick(0.01);
    EXPECT_EQ(piece.IsShowHeadInfo(), 0);
    EXPECT_EQ(mesh->m_bShowHeadInfo, 0);
    // The time goes back to 0 when the bar goes off, so the next showing has its full five
    // seconds.
    EXPECT_DOUBLE_EQ(piece.m_dHeadInfoTime, 0.0);
    // The piece is a local whose destructor runs after the mesh is destroyed, so it must no longer
    // hold the pointer.
    piece.m_pVisionActor = nullptr;
    mesh->Destroy();
}

// ---- the piece's reflected members ----

TEST(FurnitureActorPropertiesTest, ThePieceReflectsItsResourceMembersInItsGroupAndStartsEmpty) {
    KObjectSystemScope objects(true);
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    struct Row {
        const char16_t* member;
        const char16_t* label;
        int32_t type;
        const char16_t* element;
    };
    // Only the object lists name an element class, which says what kind of object belongs into
    // them. For the other members it has to be empty.
    const Row rows[] = {
        {u"m_nSize", u"傢俱大小", CLASSVAR_INT, u""},
        {u"m_nFWidth", u"傢俱寬", CLASSVAR_INT, u""},
        {u"m_nFHeight", u"傢俱長", CLASSVAR_INT, u""},
        {u"m_vecpModelName1", u"傢俱Model名稱1", CLASSVAR_OBJECTVECTOR, u"KFurniturePropString"},
        {u"m_vecpModelName2", u"傢俱Model名稱2", CLASSVAR_OBJECTVECTOR, u"KFurniturePropString"},
        {u"m_vecpMaterialName", u"傢俱材質ID", CLASSVAR_OBJECTVECTOR, u"KFurniturePropString"},
        {u"m_vecpLightAttr", u"光源", CLASSVAR_OBJECTVECTOR, u"KFurnitureLightAttr"},
        {u"m_bShowShine", u"場編用 使用光暈", CLASSVAR_BYTEBOOL, u""},
        {u"m_strShineMeshName", u"場編用 光暈模型名稱", CLASSVAR_STRING, u""},
        {u"m_strShineMaterialName", u"場編用 光暈材質名稱", CLASSVAR_STRING, u""},
        {u"m_vShineOffset", u"場編用 光暈偏移值", CLASSVAR_VECTOR3, u""},
    };
    const SClassStruct* own = props->GetClassStructByName(u"KFurnitureActor");
    ASSERT_NE(own, nullptr);
    // Fatal for the loop's sake, and exact on purpose: a member added to the class properties has
    // to be added here in its place.
    ASSERT_EQ(own->m_vecOwnVars.Count(), int32_t(std::size(rows))) << "in this order, nothing else";
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(Platform::Utf16ToUtf8(r.member));
        const SClassVarInfo* info = own->m_vecOwnVars[int32_t(i)];
        EXPECT_EQ(info->m_strVarName, KBasicString(r.member));
        EXPECT_EQ(info->m_strLabel, KBasicString(r.label));
        EXPECT_EQ(info->m_nType, r.type);
        EXPECT_EQ(info->m_strGroup, KBasicString(u"傢俱屬性"));
        EXPECT_EQ(info->m_strElementClass, KBasicString(r.element));
        EXPECT_EQ(info->m_pfnCallBack, nullptr);
    }
    // The piece has this member, as read further down, but the class properties must not list it.
    EXPECT_EQ(props->GetVarStructByName(u"KFurnitureActor", u"m_nFurnitureKind"), nullptr) << "not reflected";
    for (const char16_t* name : {u"KFurnitureStaticMeshActor", u"KFurnitureSkeletalMeshActor"}) {
        const SClassStruct* mesh = props->GetClassStructByName(name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->m_vecOwnVars.Count(), 0) << "a mesh variant registers only its name";
    }

    auto* piece = static_cast<KFurnitureActor*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureActor)));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetClassKind(), 41);
    EXPECT_EQ(piece->GetActorKind(), 0x12400000u);
    EXPECT_EQ(piece->IsIntersectable(), 1);
    EXPECT_EQ(piece->m_pFurnitureInfo, nullptr);
    EXPECT_EQ(piece->m_pFurnitureRes, nullptr);
    EXPECT_EQ(piece->m_pVisionActor, nullptr);
    EXPECT_EQ(piece->m_strShineMeshName, KBasicString(u"SYSTEM.SHINE"));
    EXPECT_EQ(piece->m_strShineMaterialName, KBasicString(u"NONE"));
    EXPECT_EQ(piece->m_nFurnitureKind, 0);
    // A piece without a visible actor has nothing to draw or load, so these calls must cope with
    // that, even with null arguments. Building the actor is what fails, because it needs the
    // resource.
    EXPECT_EQ(piece->PostRender(nullptr, nullptr), 0);
    EXPECT_EQ(piece->PossessResource(), 1);
    EXPECT_EQ(piece->BuildVisionActor(), -1) << "no resource";
    // Objects a tool put into the reflected lists go with the piece.
    auto* name = static_cast<KFurniturePropString*>(KObject::CreateObject(KRUNTIME_CLASS(KFurniturePropString)));
    auto* light = static_cast<KFurnitureLightAttr*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureLightAttr)));
    // By going into these lists the objects pass to the piece, so the test does not destroy them
    // itself.
    piece->m_vecpModelName2.PushBack(name);
    piece->m_vecpLightAttr.PushBack(light);
    piece->Destroy();
    // Both pointers can still be read after the piece is destroyed, since Destroy marks an object
    // and does not free it at once. The lists are emptied too, so that none of them leads to a
    // destroyed object.
    EXPECT_TRUE(name->IsDestroyed());
    EXPECT_TRUE(light->IsDestroyed());
    EXPECT_EQ(piece->m_vecpModelName2.Count(), 0);
    EXPECT_EQ(piece->m_vecpLightAttr.Count(), 0);
}

}  // namespace

