// The player's derived statistics (KPlayerBase::CalcPlayerConst and its
// steps): every combination of careers, attributes, equipment sums, state
// sums and potentials against a reference computed here on its own, a few
// rows worked out by hand, the edge cases of the formulas, and the preview
// of a point distribution leaving the pawn as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "character/CareerManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerPawnState.h"

namespace {

// One career of the fixture: the attributes a character starts with and the factors that scale its
// derived values. The constructor copies the rows into the career manager, and ForCareer hands the
// same factors to the reference.
struct CareerRow {
    uint16_t id;
    uint16_t base[5];  // STR, INT, CON, AGI, SPR
    // The factors run STR, CON, AGI, INT, SPR while base runs STR, INT, CON, AGI, SPR, so a new
    // row has to be filled in with two different orders.
    float fStr, fCon, fAgi, fInt, fSpr;
};

// Career 1 has factors 1 (numbers a reader checks by hand); 2 and 3 have
// factors that single precision cannot hold exactly.
const CareerRow kCareers[] = {
    {1, {10, 10, 10, 10, 10}, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {2, {14, 6, 12, 9, 7}, 1.1f, 0.9f, 1.25f, 0.85f, 1.3f},
    {3, {30, 22, 25, 18, 27}, 1.5f, 1.2f, 0.7f, 1.05f, 0.95f},
};

// ---------------------------------------------------------------- the reference
// The formulas as a reader of the rules writes them, from the inputs alone:
// every single() is a float variable, R is floor(x + 0.5).
struct Inputs {
    // Everything one calculation depends on, in a form that both Apply (the pawn) and Reference
    // can read. The defaults are neutral: factors of 1, level 1 and no bonuses, so a test sets
    // only what it is about.
    float fStr = 1, fCon = 1, fAgi = 1, fInt = 1, fSpr = 1;
    int level = 1;
    // The full attribute record, not points on top of a career base: Apply writes these values
    // straight into m_BaseAttr.
    int str = 0, intl = 0, con = 0, agi = 0, spr = 0;  // base attribute record
    // Apply shows where each set goes: E, X, S, A and P each have their own member of the pawn,
    // and the C sets go into m_ClassTalentConst. The reference also reads the types a test never
    // put, so it counts on a new set holding zeros.
    SConstSet E, X, S, A, P, C6, C8, C13, C113;
    bool paired = false, has6 = false, has8 = false;
    // The item classes at positions 6 and 8. With -1 Apply writes no class set, and otherwise the
    // class itself is the index into m_ClassTalentConst.
    int class6 = -1, class8 = -1;
    int general = 0, hp = 0, mp = 0;
    int elemAtk[7] = {}, elemDef[7] = {};
};

// The prefix b stands for a value of m_BaseConst and t for one of m_TotalConst. ExpectMatches ties
// each field to its type number.
struct Expected {
    int tStr, tCon, tAgi, tInt, tSpr;
    int bPhyAcc, tPhyAcc, bMagAcc, tMagAcc, bPhyAvo, tPhyAvo, bMagAvo, tMagAvo;
    int bCrit, tCrit, bCritMul, tCritMul, bMagCrit, tMagCrit, bMagCritMul, tMagCritMul;
    int bPhyAtk, tPhyAtk, bPhyDef, tPhyDef, bMagAtk, tMagAtk, bMagDef, tMagDef;
    int tBlock, tEarthAtk, tDarkDef, tSpritAtk;
    int maxHp, maxMp;
};

// Halves go up for either sign: 10.5 gives 11 and -2.5 gives -2. The 0.5 is added in double so
// that the sum is not rounded to a float before floor sees it.
int Rnd(float x) { return int(std::floor(double(x) + 0.5)); }
int Sae(const Inputs& in, int t) { return in.S.GetValue(t) + in.A.GetValue(t) + in.E.GetValue(t); }

Expected Reference(const Inputs& in) {
    Expected o{};
    // These are the single-precision 0.2 and 0.005 widened to double. Plain 0.2 and 0.005 would
    // differ in the late digits and could tip a result that lies near a half.
    const double point2 = 0.20000000298023224, point005 = 0.004999999888241291;
    auto total = [&](int base, int t) {
        // The sum is cut to 16 bits before the sign is looked at, and the two points per general
        // level are already in it. Thus 5 - 30 + 2 x 10 = -5 gives 0, not 20.
        const int16_t v = int16_t(base + in.E.GetValue(t) + in.S.GetValue(t) + in.A.GetValue(t) + 2 * in.general);
        return v < 0 ? 0 : int(v);
    };
    // The type numbers 11 to 15 run STR, CON, AGI, INT, SPR, which is not the order of the
    // attribute record. Mixing the two up would swap attributes without any compile error.
    o.tStr = total(in.str, 11);
    o.tCon = total(in.con, 12);
    o.tAgi = total(in.agi, 13);
    o.tInt = total(in.intl, 14);
    o.tSpr = total(in.spr, 15);
    // A state's rate in thousandths as a multiplier: 150 gives 1.15 and -300 gives 0.7. The floor
    // at -1000 keeps it from going below 0, so a strong curse cannot turn a rating negative.
    auto rate = [&](int t) {
        int v = in.S.GetValue(t);
        if (v < -1000) v = -1000;
        return v / 1000.0 + 1;
    };
    auto atLeast0 = [](int v) { return v < 0 ? 0 : v; };
    // The base physical accuracy starts from the total agility, while the other base values below
    // start from the bare record. Equipment that raises AGI therefore moves this one base value.
    float s = float(o.tAgi * 10 * double(in.fAgi) + 900);
    o.bPhyAcc = atLeast0(Rnd(s));
    s = float((o.tAgi * 10 + Sae(in, 18)) * double(in.fAgi) + 900);
    // The order of the steps matters: store as float, round to a whole number, apply the rate, cut
    // off the fraction, then clamp at 0. With a total AGI of 10, factor 1 and a rate of 500 that
    // is 1000 x 1.5 = 1500.
    o.tPhyAcc = atLeast0(int(Rnd(s) * rate(89)));
    s = float(in.spr * 10 * double(in.fSpr) + 900);
    o.bMagAcc = atLeast0(Rnd(s));
    s = float((o.tSpr * 10 + Sae(in, 24)) * double(in.fSpr) + 900);
    o.tMagAcc = atLeast0(int(Rnd(s) * rate(91)));
    s = float(in.agi * 10 * double(in.fAgi));
    o.bPhyAvo = atLeast0(Rnd(s));
    s = float((o.tAgi * 10 + Sae(in, 19)) * double(in.fAgi));
    o.tPhyAvo = atLeast0(int(Rnd(s) * rate(90)));
    s = float(in.spr * 10 * double(in.fSpr));
    o.bMagAvo = atLeast0(Rnd(s));
    s = float((o.tSpr * 10 + Sae(in, 25)) * double(in.fSpr));
    o.tMagAvo = atLeast0(int(Rnd(s) * rate(92)));

    // Only an upper bound. The critical values have no lower one here, so large negative sums can
    // bring them below zero.
    auto most = [](int v, int m) { return v > m ? m : v; };
    // A fifth of the agility goes through a float before it is multiplied by 10. Folding the two
    // into agility x 2 would skip that rounding and could change the truncated result.
    const float bAgi02 = float(in.agi * point2), tAgi02 = float(o.tAgi * point2);
    o.bCrit = most(50 + int(double(bAgi02) * 10 * in.fAgi), 500);
    o.tCrit = most(50 + int((double(tAgi02) * 10 + Sae(in, 20)) * in.fAgi), 500);
    o.bCritMul = most(1300 + int(in.str * 10 * double(in.fAgi)), 3000);
    // Here the 1300 is added before the fraction is cut, in the base value above after it. For a
    // product of -0.5 the one way gives 1299 and the other 1300, so the two forms are not
    // interchangeable.
    o.tCritMul = most(int((o.tStr * 10 + Sae(in, 21)) * double(in.fAgi) + 1300), 3000);
    o.bMagCrit = most(25 + int(float(in.spr * double(in.fSpr))), 150);
    o.tMagCrit = most(int((o.tSpr + Sae(in, 26)) * double(in.fSpr) + 25), 150);
    o.bMagCritMul = most(1200 + int(float(in.intl * 5 * double(in.fSpr))), 2000);
    o.tMagCritMul = most(1200 + int((o.tInt * 5 + Sae(in, 27)) * double(in.fSpr)), 2000);

    // A class set counts towards the attack and defence bonuses only if an item is worn at the
    // position and its class lies in 0 to 15. Class 113 falls outside, so its set adds nothing
    // here.
    const int c6 = in.has6 && in.class6 >= 0 && in.class6 <= 15 ? 1 : 0;
    const int c8 = in.has8 && in.class8 >= 0 && in.class8 <= 15 ? 1 : 0;
    const SConstSet& set6 = in.class6 == 13 ? in.C13 : in.C6;
    // Bonuses in thousandths from all sources together. In the grid's "two weapons" row without
    // states, type 16 gives 120 - 40 = 80, a multiplier of 1.08 on the physical attack.
    auto bonus = [&](int t) {
        return Sae(in, t) + (in.paired ? in.P.GetValue(t) : 0) + (c6 ? set6.GetValue(t) : 0) +
               (c8 ? in.C8.GetValue(t) : 0);
    };
    const float mB = float(1 + point005 * in.str), mT = float(1 + point005 * o.tStr);
    // The base attack takes the equipment's own values (X) and the bare STR. It is rounded twice,
    // once after the career factor and once after the attribute multiplier.
    const float inner = float((in.str + in.X.GetValue(2)) * double(in.fStr));
    o.bPhyAtk = Rnd(float(Rnd(inner) * double(mB)));
    // Type 2 of the talents is left out of the raw attack. Talents reach the attack through the
    // multiplier, by way of bonus(16).
    const int rAtk = Rnd(float((in.E.GetValue(2) + in.S.GetValue(2) + o.tStr) * double(in.fStr)));
    // Bonus and attribute multiplier are joined in one float before they meet the rounded raw
    // attack. The magic attack below has no such stop and narrows only the finished product.
    const float fAtk = float((1000 + bonus(16)) / 1000.0 * mT);
    o.tPhyAtk = Rnd(float(rAtk * double(fAtk)));
    const int xDef = Rnd(float((in.X.GetValue(3) >> 3) * double(in.fCon)));
    o.bPhyDef = Rnd(float((1 + point005 * in.con) * xDef));
    const int rDef = Rnd(float(((in.S.GetValue(3) + in.E.GetValue(3)) >> 3) * double(in.fCon)));
    // The defence works in whole thousandths: 5 x (CON + 200) is 1000 x (1 + 0.005 x CON). With
    // CON 200 and a rounded raw value of 100 it is 2000 x 100 / 1000 = 200.
    const int32_t product = (5 * (o.tCon + 200) + bonus(17)) * rDef;
    o.tPhyDef = Rnd(float(product / 1000.0));
    const int xMag = Rnd(float((in.X.GetValue(4) + in.intl) * double(in.fInt)));
    o.bMagAtk = Rnd(float((1 + point005 * in.intl) * xMag));
    const int rMag = Rnd(float((in.E.GetValue(4) + in.S.GetValue(4) + o.tInt) * double(in.fInt)));
    o.tMagAtk = Rnd(float((1 + point005 * o.tInt) * rMag * (1000 + bonus(22)) / 1000));
    // The shift rounds down, not toward zero: the -77 of the "armour" row becomes -10, where a
    // division by 8 would give -9. The shift also comes before the factor, so up to seven points
    // of defence are dropped unscaled.
    const int xMDef = Rnd(float((in.X.GetValue(5) >> 3) * double(in.fSpr)));
    o.bMagDef = Rnd(float((1 + point005 * in.spr) * xMDef));
    const int rMDef = Rnd(float(((in.S.GetValue(5) + in.E.GetValue(5)) >> 3) * double(in.fSpr)));
    o.tMagDef = Rnd(float((1 + point005 * o.tSpr) * rMDef * (1000 + bonus(23)) / 1000));

    // A plain sum without factor or rounding. Talents (A) do not count, and of the class sets only
    // 113 at position 8 and 13 at position 6 do.
    o.tBlock = in.E.GetValue(46) + in.S.GetValue(46) + (in.class8 == 113 ? in.C113.GetValue(46) : 0) +
               (in.class6 == 13 ? in.C13.GetValue(46) : 0);
    // Only the three sets are summed in 16 bits; the 30 points per potential level are added
    // afterwards as int. Four levels give 120 on top.
    o.tEarthAtk = int16_t(in.E.GetValue(28) + in.S.GetValue(28) + in.A.GetValue(28)) + 30 * in.elemAtk[1];
    o.tDarkDef = int16_t(in.E.GetValue(41) + in.S.GetValue(41) + in.A.GetValue(41)) + 30 * in.elemDef[6];
    // This type takes no potential term at all, unlike the two above.
    o.tSpritAtk = int16_t(in.E.GetValue(34) + in.S.GetValue(34) + in.A.GetValue(34));

    const double fc = in.fCon, fp = in.fSpr;
    // The rate multiplier for hit points, held at 0 from below: 250 gives 1.25, while -1000 and
    // anything lower give 0.
    float g = float((in.S.GetValue(59) + 1000) / 1000.0);
    if (g < 0) g = 0;
    // The fraction is cut first and then only the low 16 bits are kept. With factor 1 and level
    // 255, 510000 becomes 51248. Going through int64_t matters, because converting a double that
    // is too large straight to 16 bits is undefined.
    const int hpBonus = int(uint16_t(int64_t(std::pow(fc, 4.0) * 2000 * in.hp)));
    // Only the part from level and CON is scaled and rounded. The flat values and the potential
    // bonus are added after that, so they survive a rate of 0.
    o.maxHp = Rnd(float(((in.level - 2) + o.tCon) * 85 * double(g) * fc * fc)) + in.E.GetValue(0) +
              in.S.GetValue(0) + in.A.GetValue(0) + hpBonus;
    g = float((in.S.GetValue(60) + 1000) / 1000.0);
    if (g < 0) g = 0;
    const int mpBonus = int(uint16_t(int64_t(std::pow(fp, 4.0) * 800 * in.mp)));
    // The same shape as the hit points, but with total SPR in place of CON and its factor applied
    // once instead of squared.
    o.maxMp = Rnd(float((15 * in.level + 35 * o.tSpr) * double(g) * fp)) + in.E.GetValue(1) + in.S.GetValue(1) +
              in.A.GetValue(1) + mpBonus;
    return o;
}

void Put(SConstSet& set, int type, int value) { SetConstValue(set, type, value); }

// ---------------------------------------------------------------- the fixture
class PlayerStatisticsTest : public GameTestFixture {
protected:
    // Builds a small world: careers 1 to 3, one item for each class the tests wear, and the
    // player's data. The managers have to be in place before a test calls Apply, which selects a
    // career and puts on items.
    PlayerStatisticsTest() {
        CCareerManager* careers = Singletons().Fresh<CCareerManager>();
        // The career ID is the index into this vector, so four slots are needed for IDs 1 to 3.
        // Slot 0 stays null.
        for (int id = 0; id <= 3; ++id) careers->m_vecCareer.PushBack(nullptr);
        for (const CareerRow& row : kCareers) {
            auto* c = new SCAREERATTR;
            c->wCareerID = row.id;
            c->bFromTable = 1;
            for (int i = 0; i < 5; ++i) c->awBaseConst[i] = row.base[i];
            c->fStrFactor = row.fStr;
            c->fConFactor = row.fCon;
            c->fAgiFactor = row.fAgi;
            c->fIntFactor = row.fInt;
            c->fSprFactor = row.fSpr;
            careers->m_vecCareer[row.id] = c;
        }
        // Linking comes after the loop, when the three slots hold their careers.
        careers->LinkCareerTree();
        m_pItems = Singletons().Fresh<CItemManager>();
        // Items are found by their ID as index, so the size must exceed the largest ID used below,
        // 1113.
        m_pItems->m_arrpItemAttr.resize(3000);
        // Each item ID is 1000 plus its class. Apply relies on this when it works out the ID from
        // class6 or class8, so a test with another class needs an entry here first.
        for (const auto& [id, cls] :
             std::vector<std::pair<uint32_t, uint16_t>>{{1000, 0}, {1003, 3}, {1013, 13}, {1100, 100}, {1113, 113}}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->pbCareer[0] = 1;  // usable by every career
            attr->wClassify = cls;
            m_pItems->m_arrpItemAttr[id] = std::move(attr);
        }
        m_Player.CreateUnfixDBData_NonLogin();
    }
    ~PlayerStatisticsTest() noexcept override {}

    // Changes only the item ID of the record at a position; 0 leaves it empty. A failed ASSERT_GE
    // leaves this function alone, so Apply carries on and the test is marked as failed.
    void Wear(int position, uint32_t itemId) {
        CCompItemData* record = nullptr;
        ASSERT_GE(m_Player.GetDollEquip(position, record), 0);
        record->SetItemID(itemId);
    }
    // Puts the inputs into the pawn (the sets directly) and computes.
    void Apply(uint16_t career, const Inputs& in) {
        // Every input is written on every call, zeros included, so one pawn can run through many
        // combinations without anything left from the last. m_vecAttrScale is the exception: a
        // test that fills it must empty it itself.
        m_Player.SetCareer(career);
        m_Player.SetPlayerLev(uint8_t(in.level));
        m_Player.m_BaseAttr = SConstPoint{int16_t(in.str), int16_t(in.intl), int16_t(in.con), int16_t(in.agi),
                                          int16_t(in.spr)};
        m_Player.m_EquipConst = in.E;
        m_Player.m_EquipBaseConst = in.X;
        m_Player.m_StateConst = in.S;
        m_Player.m_TalentConst = in.A;
        m_Player.m_PairedTalentConst = in.P;
        // A class set written by an earlier combination would otherwise stay in its slot, since
        // the next one writes only its own two classes.
        for (SConstSet& set : m_Player.m_ClassTalentConst) SConstSet::Clear(set);
        if (in.class6 >= 0) m_Player.m_ClassTalentConst[in.class6] = in.class6 == 13 ? in.C13 : in.C6;
        if (in.class8 >= 0) m_Player.m_ClassTalentConst[in.class8] = in.class8 == 113 ? in.C113 : in.C8;
        // Both positions get the same item of class 100, which is what the paired talents ask for.
        // Clearing both when paired is false takes the pair apart again.
        Wear(4, in.paired ? 1100 : 0);
        Wear(7, in.paired ? 1100 : 0);
        Wear(6, in.has6 ? uint32_t(1000 + in.class6) : 0);
        Wear(8, in.has8 ? uint32_t(1000 + in.class8) : 0);
        m_Player.m_byGeneralPotentialLev = uint8_t(in.general);
        m_Player.m_byHPPotentialLev = uint8_t(in.hp);
        m_Player.m_byMPPotentialLev = uint8_t(in.mp);
        for (int i = 0; i < 7; ++i) {
            m_Player.PawnState().m_abyElemAtkPotentialLev[i] = uint8_t(in.elemAtk[i]);
            m_Player.PawnState().m_abyElemDefPotentialLev[i] = uint8_t(in.elemDef[i]);
        }
        // Must stay last: it computes from all that was set above.
        m_Player.CalcPlayerConst();
    }
    // Takes over the factors only. The row's base attributes are not copied, so attributes a test
    // leaves out stay 0.
    static Inputs ForCareer(const CareerRow& row) {
        Inputs in;
        in.fStr = row.fStr;
        in.fCon = row.fCon;
        in.fAgi = row.fAgi;
        in.fInt = row.fInt;
        in.fSpr = row.fSpr;
        return in;
    }
    // Compares the pawn with the reference value by value. EXPECT_EQ does not stop, so one run
    // names every value that differs, which helps to see which step went wrong.
    void ExpectMatches(const Expected& e) {
        const SConstSet& B = m_Player.m_BaseConst;
        const SConstSet& T = m_Player.m_TotalConst;
        const struct {
            const char* name;
            int got, want;
        } rows[] = {
            {"T.STR", T.GetValue(11), e.tStr},          {"T.CON", T.GetValue(12), e.tCon},
            {"T.AGI", T.GetValue(13), e.tAgi},          {"T.INT", T.GetValue(14), e.tInt},
            {"T.SPR", T.GetValue(15), e.tSpr},          {"B.PHYACC", B.GetValue(18), e.bPhyAcc},
            {"T.PHYACC", T.GetValue(18), e.tPhyAcc},    {"B.MAGACC", B.GetValue(24), e.bMagAcc},
            {"T.MAGACC", T.GetValue(24), e.tMagAcc},    {"B.PHYAVO", B.GetValue(19), e.bPhyAvo},
            {"T.PHYAVO", T.GetValue(19), e.tPhyAvo},    {"B.MAGAVO", B.GetValue(25), e.bMagAvo},
            {"T.MAGAVO", T.GetValue(25), e.tMagAvo},    {"B.CRITRATE", B.GetValue(20), e.bCrit},
            {"T.CRITRATE", T.GetValue(20), e.tCrit},    {"B.CRITINCRMULTI", B.GetValue(21), e.bCritMul},
            {"T.CRITINCRMULTI", T.GetValue(21), e.tCritMul}, {"B.MAGCRITRATE", B.GetValue(26), e.bMagCrit},
            {"T.MAGCRITRATE", T.GetValue(26), e.tMagCrit}, {"B.MAGCRITIMULTI", B.GetValue(27), e.bMagCritMul},
            {"T.MAGCRITIMULTI", T.GetValue(27), e.tMagCritMul}, {"B.PHYATKVAL", B.GetValue(2), e.bPhyAtk},
            {"T.PHYATKVAL", T.GetValue(2), e.tPhyAtk},  {"B.PHYDEFVAL", B.GetValue(3), e.bPhyDef},
            {"T.PHYDEFVAL", T.GetValue(3), e.tPhyDef},  {"B.MAGATKVAL", B.GetValue(4), e.bMagAtk},
            {"T.MAGATKVAL", T.GetValue(4), e.tMagAtk},  {"B.MAGDEFVAL", B.GetValue(5), e.bMagDef},
            {"T.MAGDEFVAL", T.GetValue(5), e.tMagDef},  {"T.BLOCKRATE", T.GetValue(46), e.tBlock},
            {"T.MATATKEARTH", T.GetValue(28), e.tEarthAtk}, {"T.MATDEFDARK", T.GetValue(41), e.tDarkDef},
            {"T.MATATKSPRIT", T.GetValue(34), e.tSpritAtk}, {"max HP", m_Player.m_nMaxHP, e.maxHp},
            {"max MP", m_Player.m_nMaxMP, e.maxMp},
        };
        for (const auto& r : rows) EXPECT_EQ(r.got, r.want) << r.name;
    }

    CItemManager* m_pItems = nullptr;
    // As a member it is constructed before the constructor's body sets up the managers, which is
    // why its data is created at the end of that body.
    KPlayerBase m_Player;
};

// ---------------------------------------------------------------- by hand

TEST_F(PlayerStatisticsTest, ACareerWithUnitFactorsGivesTheNumbersWorkedOutByHand) {
    Inputs in = ForCareer(kCareers[0]);
    in.level = 10;
    in.str = in.intl = in.con = in.agi = in.spr = 10;
    Apply(1, in);
    // References, not copies: after the second Apply below, T shows the new results.
    const SConstSet& B = m_Player.m_BaseConst;
    const SConstSet& T = m_Player.m_TotalConst;
    EXPECT_EQ(B.GetValue(18), 1000);  // 10 x 10 + 900
    EXPECT_EQ(T.GetValue(19), 100);
    EXPECT_EQ(B.GetValue(20), 70);    // 50 + single(10 x 0.2) x 10
    EXPECT_EQ(B.GetValue(21), 1400);
    EXPECT_EQ(B.GetValue(26), 35);
    EXPECT_EQ(B.GetValue(27), 1250);
    // single(1 + 0.005 x 10) is 1.0499999523; 10 x it lies exactly half-way
    // between two floats and the store rounds it to 10.5 (even), so 11.
    EXPECT_EQ(B.GetValue(2), 11);
    EXPECT_EQ(m_Player.m_nMaxHP, 1530);  // (10 - 2 + 10) x 85
    EXPECT_EQ(m_Player.m_nMaxMP, 500);   // 15 x 10 + 35 x 10
    // Constitution 200 and an equipment defence of 800: (5 x 400) x 100 / 1000.
    in.con = 200;
    // 800 >> 3 gives the 100 in the sum above. The value goes into E because the total defence
    // reads E and S, while X feeds only the base defence.
    Put(in.E, 3, 800);
    Apply(1, in);
    EXPECT_EQ(T.GetValue(3), 200);
}

// Goes through SetInvestConstPoint and CalcBaseConst, the step that Apply bypasses. A negative
// investment is taken as it is: career 3 starts with STR 30, and -5 leaves 25.
TEST_F(PlayerStatisticsTest, TheBaseRecordIsTheCareerBasePlusTheInvestedPoints) {
    const struct {
        uint16_t career;
        SConstPoint invest;
        SConstPoint want;
    } cases[] = {
        {1, {0, 0, 0, 0, 0}, {10, 10, 10, 10, 10}},
        {2, {3, 4, 5, 6, 7}, {17, 10, 17, 15, 14}},
        {3, {-5, 0, 100, 0, 1}, {25, 22, 125, 18, 28}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.career);
        m_Player.SetCareer(c.career);
        m_Player.SetInvestConstPoint(c.invest);
        m_Player.CalcBaseConst();
        EXPECT_EQ(std::memcmp(&m_Player.m_BaseAttr, &c.want, sizeof(SConstPoint)), 0)
            << m_Player.m_BaseAttr.STR << " " << m_Player.m_BaseAttr.INT << " " << m_Player.m_BaseAttr.CON << " "
            << m_Player.m_BaseAttr.AGI << " " << m_Player.m_BaseAttr.SPR;
    }
}

// ---------------------------------------------------------------- the grid

TEST_F(PlayerStatisticsTest, EveryCombinationMatchesTheReference) {
    // Three careers, three attribute rows, four gears, three states and three potentials make 324
    // combinations. The last attribute row is large enough to reach the caps: STR 400 with factor
    // 1 would give 1300 + 4000, held at 3000.
    struct Attr {
        int level, str, intl, con, agi, spr;
    } const attrs[] = {{1, 5, 5, 5, 5, 5}, {45, 60, 33, 81, 47, 29}, {99, 400, 250, 999, 320, 700}};
    struct Gear {
        const char* name;
        void (*fill)(Inputs&);
    } const gears[] = {
        {"none", [](Inputs&) {}},
        {"armour", [](Inputs& in) {
             Put(in.X, 3, 1234);
             Put(in.X, 5, -77);
             // E holds the sum including the equipment's own value, X that value alone. The gears
             // keep this up by hand, as 1234 in X and 1234 + 300 in E.
             Put(in.E, 3, 1234 + 300);
             Put(in.E, 12, 15);
             Put(in.E, 13, 22);
             Put(in.E, 18, 40);
             Put(in.E, 0, 350);
             Put(in.E, 46, 12);
             Put(in.E, 28, 9);
             in.paired = true;
             Put(in.P, 17, 55);
             Put(in.P, 16, 33);
         }},
        {"two weapons", [](Inputs& in) {
             Put(in.X, 2, 480);
             Put(in.X, 4, 130);
             // Neither Reference nor ExpectMatches reads type 47. Setting it checks that it does
             // not leak into the values that are compared.
             Put(in.X, 47, 60);
             Put(in.E, 2, 480 + 95);
             Put(in.E, 4, 130);
             Put(in.E, 47, 60);
             Put(in.E, 11, 30);
             Put(in.E, 21, 150);
             in.has6 = in.has8 = true;
             in.class6 = 0;
             in.class8 = 3;
             Put(in.C6, 16, 120);
             Put(in.C8, 22, 70);
             Put(in.C8, 16, -40);
         }},
        {"sword and shield", [](Inputs& in) {
             Put(in.X, 2, 300);
             Put(in.E, 2, 300);
             Put(in.E, 46, 40);
             in.has6 = in.has8 = true;
             in.class6 = 13;
             // Class 113 gives nothing to the attack bonus but does count for the block rate: 40 +
             // 25 + 7 = 72.
             in.class8 = 113;
             Put(in.C13, 46, 7);
             Put(in.C113, 46, 25);
             Put(in.C13, 16, 500);  // class 13 counts for attack too (a weapon class)
         }},
    };
    struct State {
        const char* name;
        void (*fill)(Inputs&);
    } const states[] = {
        {"none", [](Inputs&) {}},
        {"buffs", [](Inputs& in) {
             Put(in.S, 11, 25);
             Put(in.S, 14, 18);
             Put(in.S, 2, 200);
             Put(in.S, 3, 64);
             Put(in.S, 89, 150);
             Put(in.S, 91, -300);
             Put(in.S, 59, 250);
             Put(in.S, 60, 100);
             Put(in.S, 20, 35);
             Put(in.A, 16, 80);
             Put(in.A, 22, 45);
             Put(in.A, 1, 120);
             Put(in.S, 34, 5);
         }},
        {"curses", [](Inputs& in) {
             // Pushes AGI below zero for small potentials, but with 255 general levels the sum is
             // 5 - 400 + 510 = 115. The rates below lie just above the floor (-999), on it (-1000)
             // and beyond it.
             Put(in.S, 13, -400);
             Put(in.S, 15, -30);
             Put(in.S, 89, -1500);
             Put(in.S, 90, -999);
             Put(in.S, 59, -1000);
             Put(in.S, 60, -2000);
             Put(in.S, 5, -160);
             Put(in.S, 41, -12);
         }},
    };
    struct Potential {
        // Level 255 is the largest a byte holds and makes the 16-bit potential bonuses wrap.
        int general, hp, mp, atk1, def6;
    } const potentials[] = {{0, 0, 0, 0, 0}, {10, 3, 2, 4, 5}, {255, 255, 255, 9, 9}};

    for (const CareerRow& career : kCareers)
        for (const Attr& a : attrs)
            for (const Gear& gear : gears)
                for (const State& state : states)
                    for (const Potential& p : potentials) {
                        SCOPED_TRACE(testing::Message() << "career " << career.id << " level " << a.level << " "
                                                        << gear.name << " " << state.name << " general "
                                                        << p.general);
                        Inputs in = ForCareer(career);
                        in.level = a.level;
                        in.str = a.str;
                        in.intl = a.intl;
                        in.con = a.con;
                        in.agi = a.agi;
                        in.spr = a.spr;
                        // The gears write E, X, P and the C sets, the states only S and A, so
                        // neither overwrites the other and the order of the two calls does not
                        // matter.
                        gear.fill(in);
                        state.fill(in);
                        in.general = p.general;
                        in.hp = p.hp;
                        in.mp = p.mp;
                        in.elemAtk[1] = p.atk1;
                        in.elemDef[6] = p.def6;
                        in.elemAtk[0] = 7;  // stored, changes nothing
                        Apply(career.id, in);
                        ExpectMatches(Reference(in));
                        // Stops at the first combination that fails; otherwise one wrong formula
                        // would fill the log with hundreds of repeats.
                        if (HasFailure()) return;
                    }
}

// ---------------------------------------------------------------- edge cases

TEST_F(PlayerStatisticsTest, AgilityFromEquipmentRaisesTheBaseAccuracyButNotTheBaseDodge) {
    // With career 2's factor 1.25 the accuracy goes from 400 x 1.25 + 900 = 1400 to 1650, while
    // the base dodge stays at 500 because it reads the bare record.
    Inputs in = ForCareer(kCareers[1]);
    in.level = 30;
    in.agi = 40;
    Apply(2, in);
    const int acc = m_Player.m_BaseConst.GetValue(18), dodge = m_Player.m_BaseConst.GetValue(19);
    Put(in.E, 13, 20);
    Apply(2, in);
    EXPECT_GT(m_Player.m_BaseConst.GetValue(18), acc);
    EXPECT_EQ(m_Player.m_BaseConst.GetValue(19), dodge);
}

TEST_F(PlayerStatisticsTest, FinalRatesAndHpRatesClampAtMinusOneThousand) {
    Inputs in = ForCareer(kCareers[2]);
    in.level = 50;
    in.agi = in.con = in.spr = 100;
    // -1500 is held at -1000, a multiplier of 0, so nothing remains of the accuracy.
    Put(in.S, 89, -1500);
    Put(in.S, 59, -1000);
    Put(in.E, 0, 400);
    Put(in.S, 0, 50);
    Put(in.A, 0, 7);
    Apply(3, in);
    EXPECT_EQ(m_Player.m_TotalConst.GetValue(18), 0);
    EXPECT_EQ(m_Player.m_nMaxHP, 457);  // the flat bonuses only
    // Without the lower bound this rate would be a multiplier of -3 and pull the maximum far below
    // zero. The same 457 (400 + 50 + 7) shows that it stops at 0.
    Put(in.S, 59, -4000);
    Apply(3, in);
    EXPECT_EQ(m_Player.m_nMaxHP, 457);
}

// The status resistances (types 61-82) of the total are the equipment's
// and the states' values alone (no talent), 16-bit sums; types beside them
// are not touched by that sum.
TEST_F(PlayerStatisticsTest, StatusResistancesAreTheEquipmentsAndTheStatesOnly) {
    Inputs in = ForCareer(kCareers[0]);
    in.level = 10;
    Put(in.E, 61, 30);
    Put(in.S, 61, 12);
    // Left out of the total on purpose: 30 + 12 = 42 is expected, not 542.
    Put(in.A, 61, 500);
    // 32000 + 1000 does not fit into 16 bits and comes out as 33000 - 65536 = -32536.
    Put(in.E, 82, 32000);
    Put(in.S, 82, 1000);
    Put(in.S, 70, -7);
    Apply(1, in);
    EXPECT_EQ(m_Player.m_TotalConst.GetValue(61), 42);
    EXPECT_EQ(m_Player.m_TotalConst.GetValue(70), -7);
    EXPECT_EQ(m_Player.m_TotalConst.GetValue(82), int16_t(33000)) << "a 16-bit sum";
    // A second count starts again from 0.
    Put(in.E, 61, 0);
    Put(in.S, 61, 0);
    Apply(1, in);
    EXPECT_EQ(m_Player.m_TotalConst.GetValue(61), 0);
}

TEST_F(PlayerStatisticsTest, TheGeneralPotentialCountsBeforeTheNegativeClamp) {
    const struct {
        // The second case tells the two orders apart: 5 - 20 + 20 = 5, whereas clamping first
        // would give 0 + 20 = 20. The third lands exactly on 0.
        int general, base, state, want;
    } cases[] = {{10, 5, -30, 0}, {10, 5, -20, 5}, {10, 5, -25, 0}, {0, 5, 0, 5}, {10, 0, 0, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.general << " " << c.base << " " << c.state);
        Inputs in = ForCareer(kCareers[0]);
        in.str = c.base;
        Put(in.S, 11, c.state);
        in.general = c.general;
        Apply(1, in);
        EXPECT_EQ(m_Player.m_TotalConst.GetValue(11), c.want);
    }
}

TEST_F(PlayerStatisticsTest, PotentialBonusesWrapAtSixtyFiveThousandFiveHundredThirtySix) {
    // Career 3: 1.2^4 x 2000 x 255 = 1057536 (mod 65536: 8960).
    m_Player.SetCareer(3);
    // The getter is called without a calculation before it; career and level are all this test
    // sets.
    m_Player.m_byHPPotentialLev = 255;
    // The factor is written as a float and then widened, as the career stores it. A double 1.2
    // would be a slightly different number.
    EXPECT_EQ(m_Player.GetHPPotential(), uint16_t(int64_t(std::pow(double(1.2f), 4.0) * 2000 * 255)));
    EXPECT_LT(m_Player.GetHPPotential(), 65536 / 2);
    m_Player.m_byHPPotentialLev = 0;
    EXPECT_EQ(m_Player.GetHPPotential(), 0);
    m_Player.m_byMPPotentialLev = 2;
    EXPECT_EQ(m_Player.GetMPPotential(), uint16_t(int64_t(std::pow(double(0.95f), 4.0) * 800 * 2)));
}

TEST_F(PlayerStatisticsTest, AttributeScaledBonusesAddToTheirTargetInListOrder) {
    Inputs in = ForCareer(kCareers[0]);
    in.level = 20;
    in.str = 50;
    in.intl = 40;
    in.spr = 33;
    Apply(1, in);
    const int phy = m_Player.m_TotalConst.GetValue(2), mag = m_Player.m_TotalConst.GetValue(4);
    // An entry is source attribute, target and percentage. Source 1 is STR and 5 is SPR; target 1
    // is the physical attack (type 2) and 2 the magic attack (type 4).
    m_Player.m_vecAttrScale.PushBack({1, 1, 30});   // + 50 x 30 / 100 = 15
    m_Player.m_vecAttrScale.PushBack({5, 2, 10});   // + 33 x 10 / 100 = 3.3 -> 3
    m_Player.m_vecAttrScale.PushBack({6, 1, 100});  // unknown kind
    m_Player.m_vecAttrScale.PushBack({4, 3, 100});  // unknown target
    // Called directly, with the inputs of the last Apply still in the pawn, so the list is the
    // only difference from the values noted above.
    m_Player.CalcPlayerConst();
    EXPECT_EQ(m_Player.m_TotalConst.GetValue(2), phy + 15);
    EXPECT_EQ(m_Player.m_TotalConst.GetValue(4), mag + 3);
    m_Player.m_vecAttrScale.Resize(0);
}

TEST_F(PlayerStatisticsTest, AnAttributeBonusIsTruncatedBeforeItIsAdded) {
    Inputs in = ForCareer(kCareers[0]);
    in.level = 20;
    in.str = 50;
    Apply(1, in);
    // A copy, so that the direct calls below change this set and not the pawn's own total.
    SConstSet stats = m_Player.m_TotalConst;
    const int phy = stats.GetValue(2), mag = stats.GetValue(4);
    // The expected difference needs a positive value to start from. It is 63 here, and 63 - 1.5
    // cut as a whole would give 61, not 62.
    ASSERT_GT(phy, 2);
    // 50 x -3 / 100 = -1.5: the bonus is -1 (truncated on its own), not the
    // sum truncated toward zero (which would take 2 off).
    KPawnBase::SAttrScale lessening{1, 1, -3};
    EXPECT_EQ(m_Player.AddAttribPercentBonus(stats, &lessening), 0);
    EXPECT_EQ(stats.GetValue(2), phy - 1);
    // A source outside 1-5 or no bonus: -1; a target other than 1 or 2: 0,
    // and nothing changes.
    KPawnBase::SAttrScale noSource{6, 1, 100}, noTarget{1, 3, 100};
    EXPECT_EQ(m_Player.AddAttribPercentBonus(stats, &noSource), -1);
    EXPECT_EQ(m_Player.AddAttribPercentBonus(stats, nullptr), -1);
    EXPECT_EQ(m_Player.AddAttribPercentBonus(stats, &noTarget), 0);
    EXPECT_EQ(stats.GetValue(2), phy - 1);
    EXPECT_EQ(stats.GetValue(4), mag);
    // Through the statistics: the same truncation in CalcPlayerConst.
    m_Player.m_vecAttrScale.PushBack(lessening);
    // Counts anew from the inputs, so the pawn's total loses 1 once, independent of what the copy
    // went through.
    m_Player.CalcPlayerConst();
    EXPECT_EQ(m_Player.m_TotalConst.GetValue(2), phy - 1);
    m_Player.m_vecAttrScale.Resize(0);
}

TEST_F(PlayerStatisticsTest, ThePreviewLeavesEverySetAsItWas) {
    Inputs in = ForCareer(kCareers[1]);
    in.level = 40;
    in.str = 50;
    in.intl = 20;
    in.con = 44;
    in.agi = 31;
    in.spr = 27;
    Put(in.E, 13, 12);
    Put(in.S, 59, 100);
    Put(in.A, 16, 30);
    // Brings the potential term into the hit points, so that the preview has to include it as
    // well.
    in.hp = 3;
    Apply(2, in);
    // Copies by value, taken before the preview. References would compare the pawn with itself and
    // could not fail.
    const SConstPoint attr = m_Player.m_BaseAttr;
    const SConstSet base = m_Player.m_BaseConst, total = m_Player.m_TotalConst, equip = m_Player.m_EquipConst,
                    state = m_Player.m_StateConst, talent = m_Player.m_TalentConst;
    const int hp = m_Player.m_nMaxHP, mp = m_Player.m_nMaxMP;

    SConstSet preview;
    int32_t previewHp = 0, previewMp = 0;
    // The point is given as STR, INT, CON, AGI, SPR. Against the pawn's record STR, CON and SPR
    // change, and the trial inputs below must name the same three.
    m_Player.CalcPreviewConst(SConstPoint{60, 20, 64, 31, 37}, preview, previewHp, previewMp);
    EXPECT_EQ(std::memcmp(&m_Player.m_BaseAttr, &attr, sizeof attr), 0);
    // Comparing whole sets covers every type, including those that ExpectMatches does not list.
    EXPECT_EQ(std::memcmp(&m_Player.m_BaseConst, &base, sizeof base), 0);
    EXPECT_EQ(std::memcmp(&m_Player.m_TotalConst, &total, sizeof total), 0);
    EXPECT_EQ(std::memcmp(&m_Player.m_EquipConst, &equip, sizeof equip), 0);
    EXPECT_EQ(std::memcmp(&m_Player.m_StateConst, &state, sizeof state), 0);
    EXPECT_EQ(std::memcmp(&m_Player.m_TalentConst, &talent, sizeof talent), 0);
    EXPECT_EQ(m_Player.m_nMaxHP, hp);
    EXPECT_EQ(m_Player.m_nMaxMP, mp);

    // The preview is what the trial record would give.
    Inputs trial = in;
    trial.str = 60;
    trial.con = 64;
    trial.spr = 37;
    const Expected e = Reference(trial);
    EXPECT_EQ(preview.GetValue(2), e.tPhyAtk);
    EXPECT_EQ(preview.GetValue(12), e.tCon);
    EXPECT_EQ(previewHp, e.maxHp);
    EXPECT_EQ(previewMp, e.maxMp);
    // CON rises from 44 to 64, so the maximum must differ. This rules out a preview that merely
    // hands back the pawn's present value.
    EXPECT_NE(previewHp, hp);
}

}  // namespace
