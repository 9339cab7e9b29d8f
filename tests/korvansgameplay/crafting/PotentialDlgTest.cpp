// The potential windows as a player meets them: the stars of each level,
// the character-level limit, one confirmation an opening (the first OK
// asks, the next sends at once, a reopening asks again), the stir request's
// fixed stone, the close notices, the element rows, the HP/MP item-function
// check and the pet window's rows and its pet looked up at each use.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "ItemOperationTestSupport.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "items/KOrvanElemAtkPotentialDlg.h"
#include "items/KOrvanHpMpPotentialDlg.h"
#include "items/KOrvanStirPotentialDlg.h"
#include "pets/KOrvanPetPotentialDlg.h"
#include "pets/PetMessages.h"
#include "base/PetAttrInfo.h"
#include "pets/PlayerPetState.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"

namespace {

// Turns a star plan into one letter per star so that a whole row compares as a string. A zero
// picture, which means no star is drawn, becomes a dash, so the plan of level 30 reads as ten
// dashes.
std::string Plan(const PotentialRules::StarPlan& plan) {
    std::string out;
    for (const PotentialRules::SStar& s : plan) out += s.cPicture ? s.cPicture : '-';
    return out;
}

// Pins the pure rules without any window: which picture and size each star takes, and from which
// potential level a character level refuses a further raise.
TEST(PotentialRulesTest, StarsAndTheLevelLimit) {
    // The last digit of the level counts the stars that already show the next picture. Level 15
    // gives five C over five remaining A; level 20 has turned all ten to C. From 30 on there is no
    // picture at all.
    const std::pair<int, const char*> levels[] = {{0, "BBBBBBBBBB"},  {7, "AAAAAAABBB"},  {10, "AAAAAAAAAA"},
                                                  {15, "CCCCCAAAAA"}, {20, "CCCCCCCCCC"}, {25, "CCCCCAAAAA"},
                                                  {30, "----------"}, {45, "----------"}};
    for (const auto& [level, stars] : levels) EXPECT_EQ(Plan(PotentialRules::TieredStars(level)), stars) << level;
    // A lit star takes A's size, the others B's.
    EXPECT_EQ(PotentialRules::TieredStars(15)[4].cSize, 'A');
    // Star 5 at level 15 shows picture A but is not lit, so it takes B's size. Picture and size
    // are therefore separate values in the plan.
    EXPECT_EQ(PotentialRules::TieredStars(15)[5].cSize, 'B');
    EXPECT_EQ(Plan(PotentialRules::PetStars(3)), "AAABBBBBBB");
    // Level 15: limit 2, so level 1 may be raised and level 2 not.
    EXPECT_EQ(PotentialRules::LevelLimit(true, 15), 2);
    // The limit itself is already refused: with limit 2, potential level 1 passes and 2 does not.
    EXPECT_FALSE(PotentialRules::Limited(true, 15, 1));
    EXPECT_TRUE(PotentialRules::Limited(true, 15, 2));
    // These values fit a tenth of the character level rounded up: 10 gives 1, 15 gives 2 and 95
    // gives 10.
    EXPECT_EQ(PotentialRules::LevelLimit(true, 10), 1);
    EXPECT_EQ(PotentialRules::LevelLimit(true, 95), 10);
    EXPECT_FALSE(PotentialRules::Limited(true, 100, 40)) << "from level 100 on only the highest level applies";
    // With the first argument false the limit is off, so level 9 passes although character level
    // 15 would allow no more than 2.
    EXPECT_FALSE(PotentialRules::Limited(false, 15, 9));
}

// Checks the text of the pet window's rows from growth values and a potential level, with no pet
// or window involved.
TEST(PotentialRulesTest, PetRows) {
    const float growth[4] = {1.5f, 2.0f, 0.25f, 3.0f};
    const KOrvanPetPotentialDlg::SRow row0 = KOrvanPetPotentialDlg::RowText(0, growth, 3);
    EXPECT_EQ(std::u16string(row0.strBase.View()), u" 1.50");
    // The bonus is 2 percent of the growth for each potential level: 1.5 * 0.02 * 3 = 0.09.
    EXPECT_EQ(std::u16string(row0.strBonus.View()), u" 0.09");
    const KOrvanPetPotentialDlg::SRow row2 = KOrvanPetPotentialDlg::RowText(2, growth, 3);
    EXPECT_EQ(std::u16string(row2.strBase.View()), u" 0.00");
    // This row shows the percentage itself instead of a share of a growth value: 3 levels at 2
    // percent give 6.00%.
    EXPECT_EQ(std::u16string(row2.strBonus.View()), u" 6.00%");
    // Row 5 works on the last growth value: 3.0 * 0.02 * 10 = 0.60.
    EXPECT_EQ(std::u16string(KOrvanPetPotentialDlg::RowText(5, growth, 10).strBonus.View()), u" 0.60");
    // The window has rows 0 to 7; an index past them gives empty text and must not read beyond the
    // growth array.
    EXPECT_TRUE(KOrvanPetPotentialDlg::RowText(8, growth, 3).strBase.IsEmpty());
    // An element's percentage grows by 3 for each level, so level 4 shows 12.
    EXPECT_EQ(std::u16string(KOrvanElemAtkPotentialDlg::PercentText(4).View()), u"12");
}

// A pet list the test can edit between two uses of the window. It hands out pointers into its map,
// so a change to an entry shows at the next lookup, and a pointer kept across an erase or clear
// would dangle.
class RecordingPets : public IPetAttrList {
public:
    const SPetAttrInfo* FindPet(uint64_t id) const override {
        ++m_nLookups;
        auto it = m_Pets.find(id);
        return it == m_Pets.end() ? nullptr : &it->second;
    }
    std::map<uint64_t, SPetAttrInfo> m_Pets;
    mutable int m_nLookups = 0;
};

// Sets up a character of level 15 with one stone list for each kind of potential and a few stones
// in the backpack. The tests call the window handlers directly and compare the messages that come
// out.
class PotentialDlgTest : public ItemOperationFixture {
protected:
    enum : uint32_t { kStirStone = 100042, kOtherStir = 100043, kHpStone = 900, kMpStone = 901, kPetStone = 902, kElemStone = 903 };
    PotentialDlgTest() : ItemOperationFixture("potential", {19005, 19006, 19101, 19156, 19157, 13764, 19099, 19100, 50080, 50081}) {
        // The manager must exist before the List calls below, which file their records in it.
        m_pFunctions = Singletons().Fresh<CItemFunctionManager>();
        List(72, {kStirStone, kOtherStir});
        List(80, {kHpStone});
        List(81, {kMpStone});
        List(79, {kPetStone});
        List(73, {kElemStone});
        Item(kStirStone, 300);
        Item(kOtherStir, 300);
        Item(kHpStone, 300).byFunction = 74;
        Item(kMpStone, 300).byFunction = 75;
        Item(kPetStone, 300).byFunction = 72;
        Item(kElemStone, 300);
        // The backpack holds the second stone of the stir list and not kStirStone. A request that
        // names kStirStone therefore cannot have taken its id from the slot.
        Put(10, kOtherStir, 3);
        Put(11, kHpStone, 2);
        Put(12, kPetStone, 4);
        Put(13, kElemStone, 1);
        m_Main.m_abyBaseRecord[6] = 15;
        SPetAttrLists::s_pCurrent = &m_Pets;
    }
    // The static pointer refers to a member of this fixture. It is reset in the destructor body,
    // while m_Pets still exists, so that the next test does not find a dead list.
    ~PotentialDlgTest() noexcept override { SPetAttrLists::s_pCurrent = nullptr; }
    // Files the item ids that count as stones under one function type. The assertion sits in a
    // void helper because a fatal one returns from its function; a failure here does not stop the
    // constructor that called it.
    void List(uint16_t type, std::vector<uint32_t> ids) {
        auto* record = new SITEMFUNATTR;
        record->wItemFuncID = type;
        for (uint32_t id : ids) record->vecItemID.PushBack(id);
        ASSERT_TRUE(m_pFunctions->TakeFunctionRecord(record));
    }
    // Builds a dialog from layout text and returns null unless exactly one window of class T came
    // out. Children are bound by position, so the kinds at indexes 2, 3 and 13 must match what the
    // window class expects there. Each child lies at 20, 30 and is 20 by 20, which the star sizes
    // below rely on.
    template <class T>
    T* Load(const char* cls, int children) {
        std::string t = std::string(R"(<Layout><Dialog Class=")") + cls + R"(" X="100" Y="40" Width="300" Height="300">)";
        for (int k = 0; k < children; ++k) {
            const char* kind = k == 2 ? "KButton" : k == 3 ? "KAcceleratePicture" : "KWindowBase";
            if (std::string(cls) == "KOrvanElemAtkPotentialDlg" && k == 13) kind = "KRadioButtonBox";
            t += std::string(R"(<Child Kind=")") + kind + R"(" X="20" Y="30" Width="20" Height="20"/>)";
        }
        t += "</Dialog></Layout>";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
        return made.size() == 1 ? dynamic_cast<T*>(made[0]) : nullptr;
    }
    // Copies out the messages of main type 50, so that other traffic caused by showing or hiding a
    // window does not disturb the exact comparisons.
    std::vector<SSentGameMessage> Fifty() {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& s : Sent().Sent())
            if (s.mainType == 50) out.push_back(s);
        return out;
    }
    // The expected raise request: the stone id in four bytes, low byte first, then the sub-command
    // again, the element and two zeros. Stone 100042 becomes 202, 134, 1, 0.
    static SSentGameMessage Stir(uint8_t sub, uint32_t stone, uint8_t element) {
        return {3, 50, sub, {uint8_t(stone), uint8_t(stone >> 8), uint8_t(stone >> 16), uint8_t(stone >> 24), sub, element, 0, 0}};
    }
    // The expected close notice, 50/8. The stir, element and HP windows each send their own pair
    // of kind and code.
    static SSentGameMessage Notice(uint8_t kind, uint8_t code) { return {3, 50, 8, {0, 0, kind, code}}; }

    CItemFunctionManager* m_pFunctions = nullptr;
    RecordingPets m_Pets;
};

// Follows one window through several openings. The steps build on each other: the potential level
// and the skip flag left by one step decide what the next OK does.
TEST_F(PotentialDlgTest, TheStirWindowAsksOnceAnOpeningAndAlwaysNamesItsStone) {
    auto* dlg = Load<KOrvanStirPotentialDlg>("KOrvanStirPotentialDlg", 12);
    ASSERT_NE(dlg, nullptr);
    dlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(dlg->m_pStoneIcon->m_wShowCount, 3) << "the first held kind of the list";
    EXPECT_EQ(dlg->m_pOKButton->m_nButtonState, 0);
    Sent().Clear();
    dlg->OnOK();
    EXPECT_TRUE(Fifty().empty()) << "the first OK asks";
    // The confirmation callback is static and gets no window pointer, so it has to find the open
    // window itself. Value 8 is the yes answer and 16, used further down, is no.
    KOrvanStirPotentialDlg::OnConfirmUseItemFunction(nullptr, 8, 0, nullptr, 0);
    EXPECT_EQ(Fifty(), std::vector<SSentGameMessage>{Stir(25, kStirStone, 0)}) << "100042 although 100043 is held";
    // The answer: the level rises, the next OK sends at once.
    m_Main.SetPotentialLev(1, 1);
    EXPECT_EQ(dlg->m_bSkipConfirm, 1);
    Sent().Clear();
    dlg->OnOK();
    EXPECT_EQ(Fifty(), std::vector<SSentGameMessage>{Stir(25, kStirStone, 0)});
    // The limit at character level 15 with the switch on: level 2 refused.
    Switches().Set(FO_ENABLEPOTENTIALLIMIT, 1);
    // Character level 15 gives limit 2, so potential level 2 is the first to be refused; the level
    // 1 set earlier would still pass with the switch on.
    m_Main.SetPotentialLev(2, 1);
    Sent().Clear();
    size_t before = ChatLines().size();
    dlg->OnOK();
    EXPECT_TRUE(Fifty().empty());
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(19006)});
    EXPECT_EQ(dlg->m_pOKButton->m_nButtonState, 2) << "stays off until refreshed";
    // Closing sends its notice; reopening asks again.
    Switches().Set(FO_ENABLEPOTENTIALLIMIT, 0);
    Sent().Clear();
    dlg->OnCancel();
    EXPECT_EQ(Fifty(), std::vector<SSentGameMessage>{Notice(23, 43)});
    EXPECT_EQ(dlg->m_bSkipConfirm, 0);
    dlg->ShowWindow(eShow_Show, 0);
    Sent().Clear();
    dlg->OnOK();
    // The limit switch is off again by now, so the empty list shows that the question was asked
    // and not that level 2 was refused.
    EXPECT_TRUE(Fifty().empty());
    // No re-enables OK while stones remain.
    KOrvanStirPotentialDlg::OnConfirmUseItemFunction(nullptr, 16, 0, nullptr, 0);
    EXPECT_EQ(dlg->m_pOKButton->m_nButtonState, 0);
    // The rows: career base plus invested points, zeros without a career record.
    SConstPoint points;
    points.STR = 4;
    points.CON = 7;
    m_Main.SetInvestConstPoint(points);
    // With no career record the base is zero and the sums are the invested points alone. They come
    // in row order, which puts CON second.
    const KOrvanStirPotentialDlg::SBaseRows rows = KOrvanStirPotentialDlg::BaseRows();
    EXPECT_EQ(rows.anSum[0], 4);
    EXPECT_EQ(rows.anSum[1], 7) << "rows show positions 0, 2, 4, 3, 1";
    EXPECT_EQ(dlg->GetPotentialBonus(), 4);
}

// The stars are stamped at the drawing origin plus the table's places,
// whatever the star pictures' own places in the layout (here 20, 30); lit
// stars take picture A's size, the others picture B's, also where they
// show picture C.
TEST_F(PotentialDlgTest, StarsLieAtTheirTablePlacesInTheSizesOfPicturesAAndB) {
    auto* dlg = Load<KOrvanStirPotentialDlg>("KOrvanStirPotentialDlg", 12);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(GiveBackPicture(dlg->m_apStar[0], u"STAR.A"));
    ASSERT_TRUE(GiveBackPicture(dlg->m_apStar[1], u"STAR.B"));
    ASSERT_TRUE(GiveBackPicture(dlg->m_apStar[2], u"STAR.C"));
    // A keeps its layout size of 20 by 20, while B and C get sizes of their own. A star drawn in
    // the size of C, 40 by 44, would fail the checks below.
    dlg->m_apStar[1]->OnSize(0, 16, 12);
    dlg->m_apStar[2]->OnSize(0, 40, 44);
    EngineTestRenderer renderer;
    struct SCase {
        int32_t level;
        std::u16string first, last;  // pictures of stars 0 and 9
    } cases[] = {{7, u"STAR.A", u"STAR.B"}, {15, u"STAR.C", u"STAR.A"}};
    // Five columns serve both lines of stars. Star 6 lies in column 1 of the lower line: with the
    // origin 5, 7 it is drawn at 168, 106.
    const double xs[5] = {140, 163, 186, 209, 232};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.level);
        m_Main.SetPotentialLev(uint8_t(c.level), 1);
        renderer.ClearCalls();
        dlg->RenderPotentialStar(KPoint{5, 7});
        const auto tiles = renderer.Calls("DrawTileName");
        ASSERT_EQ(tiles.size(), 10u);
        // This shortcut holds for the two levels used here. At 10 or 20 it would give 0 although
        // all ten stars are lit.
        const int32_t lit = c.level % 10;
        for (int32_t k = 0; k < 10; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(tiles[size_t(k)].args[2], 5 + xs[k % 5]);
            EXPECT_EQ(tiles[size_t(k)].args[3], 7 + (k < 5 ? 78.0 : 99.0));
            // The tile's drawn size: its cut's size times its scale.
            EXPECT_DOUBLE_EQ(tiles[size_t(k)].args[4] * tiles[size_t(k)].args[6], k < lit ? 20.0 : 16.0);
            EXPECT_DOUBLE_EQ(tiles[size_t(k)].args[5] * tiles[size_t(k)].args[7], k < lit ? 20.0 : 12.0);
            EXPECT_EQ(uint32_t(tiles[size_t(k)].args[9]), 0xFFFFFFFFu);
        }
        EXPECT_EQ(tiles.front().text, c.first);
        EXPECT_EQ(tiles.back().text, c.last);
    }
}

// The element rows and the pet's value and per-level rows are drawn from
// their row labels' places in the window plus the drawing origin.
TEST_F(PotentialDlgTest, ElementAndPetRowsLieAtTheirLabelsPlaces) {
    EngineTestRenderer renderer;
    // Finds the first drawing of exactly this text since the last ClearCalls and returns its
    // arguments: x, y and colour come first. The result is empty if the text was not drawn, so its
    // size must be asserted before indexing.
    auto text = [&renderer](const std::u16string& t) {
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == t) return call.args;
        return std::vector<double>{};
    };
    auto* element = Load<KOrvanElemAtkPotentialDlg>("KOrvanElemAtkPotentialDlg", 20);
    ASSERT_NE(element, nullptr);
    element->SetPotentialMode(26);
    // Elements count from 1 and rows from 0, so element 2 is drawn at the label of row 1. Its
    // level 4 gives the text 12.
    ASSERT_EQ(m_Main.SetEleAtkPotentialLev(2, 4), 1);
    element->OnUpdate();
    element->m_apRow[1]->MoveTo(40, 60, 0);
    // The other labels move away so that y 67, which is 60 plus the origin's 7, identifies row 1
    // alone.
    for (int32_t e : {0, 2, 3, 4, 5}) element->m_apRow[e]->MoveTo(200, 200, 0);
    element->RenderElementPercent(KPoint{5, 7});
    const std::vector<double> twelve = text(u"12");
    ASSERT_EQ(twelve.size(), 6u);
    // The number is right-aligned: its end stays at 110 from the label whatever its width, just
    // before the percent sign at 113.
    EXPECT_EQ(twelve[0], double(int32_t(5 + 40 + 110 - renderer.CalcTextWidth(u"12", 14, 0))));
    EXPECT_EQ(twelve[1], 67.0);
    EXPECT_EQ(uint32_t(twelve[2]), 0xFFFF0000u);
    EXPECT_EQ(twelve[5], 16.0);
    const auto percents = renderer.Calls("DrawText");
    const auto percent = std::find_if(percents.begin(), percents.end(),
                                      [](const auto& c) { return c.text == u"%" && c.args[1] == 67.0; });
    ASSERT_NE(percent, percents.end());
    EXPECT_EQ(percent->args[0], 5.0 + 40 + 113);
    EXPECT_EQ(uint32_t(percent->args[2]), 0xFFFFFFFFu);

    auto* pet = Load<KOrvanPetPotentialDlg>("KOrvanPetPotentialDlg", 24);
    ASSERT_NE(pet, nullptr);
    SPetAttrInfo record;
    record.qwPetID = 0x4400000000000009ull;
    record.byPotentialLev = 3;
    record.afGrowth[0] = 1.5f;
    m_Pets.m_Pets[record.qwPetID] = record;
    pet->SetPet(record.qwPetID, 1);
    pet->m_apValueRow[0]->MoveTo(40, 50, 0);
    pet->m_apLevelRow[0]->MoveTo(60, 70, 0);
    // Labels at 250 put the plus signs of these rows beyond x 200, where the filter at the end of
    // the test drops them.
    for (int32_t i = 1; i < 8; ++i) {
        pet->m_apValueRow[i]->MoveTo(250, 250, 0);
        pet->m_apLevelRow[i]->MoveTo(250, 250, 0);
    }
    renderer.ClearCalls();
    pet->RenderPotentialBaseConst(KPoint{5, 7});
    const std::vector<double> base = text(u" 1.50"), bonus = text(u" 0.09"), level = text(u"2%");
    ASSERT_EQ(base.size(), 6u);
    ASSERT_EQ(bonus.size(), 6u);
    ASSERT_EQ(level.size(), 6u);
    // The base value ends at x 95, the plus follows at 100 and the bonus starts at 109, so a
    // longer base value grows to the left and not into the plus.
    EXPECT_EQ(base[0], double(int32_t(5 + 40 + 50 - renderer.CalcTextWidth(u" 1.50", 14, 0))));
    EXPECT_EQ(base[1], 7.0 + 50 + 18);
    EXPECT_EQ(uint32_t(base[2]), 0xFFFFFFFFu);
    EXPECT_EQ(base[5], 14.0);
    EXPECT_EQ(bonus[0], 5.0 + 40 + 64);
    EXPECT_EQ(bonus[1], 7.0 + 50 + 18);
    EXPECT_EQ(uint32_t(bonus[2]), 0xFFFF00FFu);
    EXPECT_EQ(level[0], 5.0 + 60 + 77);
    EXPECT_EQ(level[1], 7.0 + 70);
    EXPECT_EQ(uint32_t(level[2]), 0xFF00FF00u);
    const auto calls = renderer.Calls("DrawText");
    std::vector<std::pair<double, double>> pluses;
    for (const auto& c : calls)
        if (c.text == u"+" && c.args[0] < 200) pluses.emplace_back(c.args[0], c.args[1]);
    EXPECT_EQ(pluses, (std::vector<std::pair<double, double>>{{5.0 + 40 + 55, 7.0 + 50 + 16}, {5.0 + 60 + 67, 7.0 + 70 - 2}}));
}

TEST_F(PotentialDlgTest, ElementAndHpMpWindows) {
    auto* element = Load<KOrvanElemAtkPotentialDlg>("KOrvanElemAtkPotentialDlg", 20);
    auto* hpmp = Load<KOrvanHpMpPotentialDlg>("KOrvanHpMpPotentialDlg", 9);
    ASSERT_NE(element, nullptr);
    ASSERT_NE(hpmp, nullptr);
    EXPECT_EQ(element->m_nKind, KOrvanElemAtkPotentialDlg::kNoKind);
    element->SetPotentialMode(26);
    ASSERT_EQ(m_Main.SetEleAtkPotentialLev(1, 4), 1);
    element->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(element->m_anLevel[1], 4);
    // No element was picked by hand; the window settled on element 1, the one with a level.
    EXPECT_EQ(element->GetEleKind(), 1);
    EXPECT_EQ(element->m_pOKButton->m_nButtonState, 0);
    Sent().Clear();
    element->OnOK();
    EXPECT_TRUE(Fifty().empty());
    KOrvanElemAtkPotentialDlg::OnConfirmUseItemFunction(nullptr, 8, 0, nullptr, 0);
    EXPECT_EQ(Fifty(), std::vector<SSentGameMessage>{Stir(26, kElemStone, 1)});
    // At the highest level (10) 19101 comes before the limit.
    ASSERT_EQ(m_Main.SetEleAtkPotentialLev(1, 10), 1);
    size_t before = ChatLines().size();
    element->OnOK();
    // Compares the last new line, so earlier lines printed by the same OK do not matter.
    EXPECT_EQ(NewLines(before).back(), S(19101));
    Sent().Clear();
    element->OnCancel();
    EXPECT_EQ(Fifty(), std::vector<SSentGameMessage>{Notice(26, 53)});
    // Closing drops the chosen kind and the levels read for it, so SetPotentialMode has to be
    // called again before the next use.
    EXPECT_EQ(element->m_nKind, KOrvanElemAtkPotentialDlg::kNoKind);
    EXPECT_EQ(element->m_anLevel[1], 0);
    // HP/MP: an HP stone used from the backpack; the MP kind sends nothing.
    KOrvanBackpackMainDlg::SConfirmItemInfo used;
    used.dwUseItemID = kHpStone;
    m_pBackpack->SetConfirmItemInfo(used);
    hpmp->SetPotentialMode(1);
    hpmp->OnUpdate();
    hpmp->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(hpmp->m_pOKButton->m_nButtonState, 2) << "no MP stone held";
    // Holding an MP stone and skipping the question remove the other reasons for silence. What is
    // left is the used item's function, 74 for HP, which does not match the MP mode.
    Put(14, kMpStone, 1);
    hpmp->m_bSkipConfirm = 1;
    Sent().Clear();
    hpmp->OnOK();
    EXPECT_TRUE(Fifty().empty()) << "the used item is an HP stone";
    hpmp->SetPotentialMode(0);
    hpmp->OnOK();
    EXPECT_EQ(Fifty(), std::vector<SSentGameMessage>{Stir(30, kHpStone, 0)});
    // The level-change effect follows a redraw, not the opening.
    EXPECT_EQ(hpmp->m_nRises, 0);
    // The level is written straight to the field, without a setter that could notify the window.
    // The change is noticed when the stars are drawn and compared with the level seen before.
    m_Main.m_byHPPotentialLev = 1;
    hpmp->RenderPotentialStar(KPoint{0, 0});
    EXPECT_EQ(hpmp->m_nRises, 1);
    m_Main.m_byHPPotentialLev = 0;
    hpmp->RenderPotentialStar(KPoint{0, 0});
    EXPECT_EQ(hpmp->m_nFalls, 1);
    Sent().Clear();
    hpmp->OnCancel();
    EXPECT_EQ(Fifty(), std::vector<SSentGameMessage>{Notice(30, 62)});
}

// Changes and then removes the pet while the window is in use. The window must go by the pet's id
// each time, since a record pointer kept from SetPet would be stale after the clear.
TEST_F(PotentialDlgTest, ThePetWindowLooksItsPetUpAtEachUse) {
    auto* dlg = Load<KOrvanPetPotentialDlg>("KOrvanPetPotentialDlg", 24);
    ASSERT_NE(dlg, nullptr);
    SPetAttrInfo pet;
    pet.qwPetID = 0x4400000000000007ull;
    pet.byPotentialLev = 3;
    pet.afGrowth[0] = 1.5f;
    pet.szName[0] = u'W';
    m_Pets.m_Pets[pet.qwPetID] = pet;
    KOrvanBackpackMainDlg::SConfirmItemInfo used;
    used.dwUseItemID = kPetStone;
    m_pBackpack->SetConfirmItemInfo(used);
    dlg->SetPet(pet.qwPetID, 0x102);
    dlg->ShowWindow(50, 0);
    EXPECT_FALSE(dlg->IsHidden());
    EXPECT_EQ(dlg->m_pOKButton->m_nButtonState, 0);
    Sent().Clear();
    dlg->OnOK();
    EXPECT_TRUE(Fifty().empty());
    KOrvanPetPotentialDlg::OnConfirmUseItemFunction(nullptr, 8, 0, nullptr, 0);
    // Of the 0x102 given to SetPet just the low byte travels: the payload has 2 followed by 0, not
    // 2 followed by 1.
    EXPECT_EQ(Fifty(), (std::vector<SSentGameMessage>{{3, 50, 29, {uint8_t(kPetStone), uint8_t(kPetStone >> 8), 0, 0, 29, 0, 2, 0}}}));
    // The server's new level (attribute 28) for a pet of the player: stored,
    // and the next OK sends at once without asking 13764 again.
    m_Main.PetState().m_PetList.vecPet.push_back(pet);
    UpdatePetAttrValue(m_Main, pet.qwPetID, 28, 4, 4, 0);
    EXPECT_EQ(m_Main.GetPetAttrInfo(pet.qwPetID)->byPotentialLev, 4);
    EXPECT_EQ(dlg->m_bSkipConfirm, 1);
    Sent().Clear();
    dlg->OnOK();
    EXPECT_EQ(Fifty().size(), 1u) << "sent without the confirmation";
    // The record changed in the list: the window reads the new level.
    m_Pets.m_Pets[pet.qwPetID].byPotentialLev = 10;
    // The entry in m_Pets was edited without telling the window, so OnUpdate has to fetch it again
    // to see level 10.
    dlg->OnUpdate();
    EXPECT_EQ(dlg->m_pOKButton->m_nButtonState, 2) << "level 10: OK off";
    // The pet is gone: counted as none, nothing is sent, the window hides.
    m_Pets.m_Pets.clear();
    Sent().Clear();
    // With the question skipped, a present pet would make this OK send at once; the empty list
    // therefore comes from the failed lookup.
    dlg->m_bSkipConfirm = 1;
    dlg->OnOK();
    EXPECT_TRUE(Fifty().empty());
    EXPECT_TRUE(dlg->IsHidden());
    // Opening without a pet hides at once; no close notice is ever sent.
    dlg->SetPet(0x99, 1);
    dlg->ShowWindow(50, 0);
    EXPECT_TRUE(dlg->IsHidden());
    // The sent messages were last cleared before the OK with the missing pet, so this covers both
    // hides: the one after that OK and the one of the failed opening.
    EXPECT_TRUE(Fifty().empty());
}

}  // namespace
