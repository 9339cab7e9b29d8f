// The player's attribute sets and derived statistics: the base attribute
// record, the total set and the accuracy, dodge, critical-hit, attack and
// defence values, maximum HP and MP, the potentials' bonuses and the preview
// of a point distribution.
//
// Every formula keeps the exact order of its operations: a value written
// single(...) is stored in a 32-bit float before it is used again, R(x) is
// floor(x + 0.5), the constants 0.2 and 0.005 are their single-precision
// values widened to double, and the server computes the same numbers.
#include <cmath>
#include <cstring>

#include "character/CareerManager.h"
#include "core/KException.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerPawnState.h"

namespace {

// Going through float drops the digits beyond 24 significant bits, so 16777217 comes back as
// 16777216. Adding or removing one of these calls can push a value across a rounding boundary and
// change the final integer by one.
double Single(double x) { return double(float(x)); }

// floor(x + 0.5) as a 32-bit integer (saturated at the ends).
int32_t R(double x) {
    // Halves go up, not away from zero: 2.5 gives 3 but -2.5 gives -2, where std::round would give
    // -3.
    const double v = std::floor(x + 0.5);
    // The negated comparison is also true for NaN, which then yields 0. Both range tests must come
    // before the cast, because converting an out-of-range double to int32_t is undefined.
    if (!(v >= -2147483648.0)) return v != v ? 0 : INT32_MIN;
    if (v > 2147483647.0) return INT32_MAX;
    return int32_t(v);
}

// Truncation toward zero as a 32-bit integer (saturated at the ends).
int32_t Trunc(double x) {
    // NaN compares false with both limits below, so it has to be caught first. In range the
    // fraction is simply dropped: -2.7 gives -2, where R gives -3.
    if (x != x) return 0;
    if (x <= -2147483648.0) return INT32_MIN;
    if (x >= 2147483647.0) return INT32_MAX;
    return int32_t(x);
}

const double kPoint2 = double(0.2f);
const double kPoint005 = double(0.005f);

// Multipliers per attribute for one career. They stay 0 when there is no career manager, so
// attribute terms vanish and just the constants remain, such as 900 for accuracy before its final
// rate.
struct SFactors {
    double fStr = 0, fCon = 0, fAgi = 0, fInt = 0, fSpr = 0;
};

SFactors CareerFactors(uint16_t career) {
    SFactors f;
    if (!CCareerManager::Exists()) return f;
    CCareerManager* careers = CCareerManager::Instance();
    f.fStr = careers->GetStrFactor(career);
    f.fCon = careers->GetConFactor(career);
    f.fAgi = careers->GetAgiFactor(career);
    f.fInt = careers->GetIntFactor(career);
    f.fSpr = careers->GetSprFactor(career);
    return f;
}

int32_t V(const SConstSet& set, int32_t type) { return set.GetValue(type); }

}  // namespace

// The base attribute record: career base values plus invested points.
void KPlayerBase::CalcBaseConst() {
    K_GUARD_BEGIN
    SCareerBaseConst base;
    if (CCareerManager::Exists()) CCareerManager::Instance()->GetBaseConst(base, GetCareer());
    const SConstPoint& invest = GetInvestConstPoint();
    // The career table is ordered STR, INT, CON, AGI, SPR, unlike the STR, CON, AGI, INT, SPR
    // order used elsewhere here, so the indexes must not be lined up with the other lists.
    m_BaseAttr.STR = int16_t(base.awValue[0] + invest.STR);
    m_BaseAttr.INT = int16_t(base.awValue[1] + invest.INT);
    m_BaseAttr.CON = int16_t(base.awValue[2] + invest.CON);
    m_BaseAttr.AGI = int16_t(base.awValue[3] + invest.AGI);
    m_BaseAttr.SPR = int16_t(base.awValue[4] + invest.SPR);
    K_GUARD_END(u"KPlayerBase::CalcBaseConst")
}

// CalcTotalConst has to run first, since the later steps read the attributes it stores in the base
// and total sets. m_BaseAttr is taken as it stands: after a change of career or invested points,
// CalcBaseConst must run before this. CalcPreviewConst relies on that split to put in trial
// attributes.
void KPlayerBase::CalcPlayerConst() {
    K_GUARD_BEGIN
    CalcTotalConst();
    CalcAcu();
    CalcDodge();
    CalcCritHitData();
    CalcDD();
    CalcMaxHp();
    CalcMaxMp();
    K_GUARD_END(u"KPlayerBase::CalcPlayerConst")
}

void KPlayerBase::CalcTotalConst() {
    K_GUARD_BEGIN
    SConstSet& B = m_BaseConst;
    SConstSet& T = m_TotalConst;
    SetConstValue(B, EAT_STR, m_BaseAttr.STR);
    SetConstValue(B, EAT_CON, m_BaseAttr.CON);
    SetConstValue(B, EAT_AGI, m_BaseAttr.AGI);
    SetConstValue(B, EAT_INT, m_BaseAttr.INT);
    SetConstValue(B, EAT_SPR, m_BaseAttr.SPR);
    // Each general potential level is worth 2 points in all five attributes, so level 3 adds 6 to
    // each total.
    const int32_t general = 2 * int32_t(m_byGeneralPotentialLev);
    for (int32_t t : {EAT_STR, EAT_CON, EAT_AGI, EAT_INT, EAT_SPR}) {
        // The sum is narrowed to 16 bits before the sign test. A base of 20 with a state of -30
        // gives -10 and is stored as 0; a sum of 40000 would wrap to -25536 and also end as 0.
        const int16_t sum = int16_t(V(B, t) + V(m_EquipConst, t) + V(m_StateConst, t) + V(m_TalentConst, t) + general);
        SetConstValue(T, t, sum < 0 ? 0 : sum);
    }
    // The total set persists between calculations, so the resistances are cleared before the
    // additions; otherwise they would grow with every recalculation.
    SConstSet::ClearResistTypes(T);
    SConstSet::AddResistTypes(T, m_EquipConst);
    SConstSet::AddResistTypes(T, m_StateConst);
    SetConstValue(T, EAT_DECPHYCRITRATE, V(m_StateConst, EAT_DECPHYCRITRATE));
    SetConstValue(T, EAT_DECMAGCRITRATE, V(m_StateConst, EAT_DECMAGCRITRATE));
    K_GUARD_END(u"KPlayerBase::CalcTotalConst")
}

namespace {
// S + A + E of a type.
int32_t SAE(const KPlayerBase& p, int32_t t) {
    return V(p.m_StateConst, t) + V(p.m_TalentConst, t) + V(p.m_EquipConst, t);
}
// The state set's final-rate value as a multiplier (never below 0).
double FinalRate(const SConstSet& S, int32_t t) {
    // The value is in thousandths: 250 gives 1.25, and -1500 is raised to -1000 and gives 0.
    int32_t v = V(S, t);
    if (v < -1000) v = -1000;
    return double(v) / 1000.0 + 1.0;
}
int32_t NotBelow0(int32_t v) { return v < 0 ? 0 : v; }
}  // namespace

// Bonuses join the attribute on its times-ten scale before the career factor, so the factor scales
// them too. The sum is rounded, then multiplied by the final rate and truncated. With AGI 50,
// bonuses of 100, factor 1 and a rate of 250: 500 + 100 + 900 = 1500, times 1.25 = 1875.
void KPlayerBase::CalcAcu() {
    K_GUARD_BEGIN
    const SFactors f = CareerFactors(GetCareer());
    SConstSet& B = m_BaseConst;
    SConstSet& T = m_TotalConst;
    const double tAgi = V(T, EAT_AGI), tSpr = V(T, EAT_SPR), bSpr = V(B, EAT_SPR);
    SetConstValue(B, EAT_PHYACC, NotBelow0(R(Single(tAgi * 10 * f.fAgi + 900))));
    SetConstValue(T, EAT_PHYACC,
                  NotBelow0(Trunc(double(R(Single((tAgi * 10 + SAE(*this, EAT_PHYACC)) * f.fAgi + 900))) *
                                  FinalRate(m_StateConst, EAT_PHYACCRATEFINCALVAL))));
    SetConstValue(B, EAT_MAGACC, NotBelow0(R(Single(bSpr * 10 * f.fSpr + 900))));
    SetConstValue(T, EAT_MAGACC,
                  NotBelow0(Trunc(double(R(Single((tSpr * 10 + SAE(*this, EAT_MAGACC)) * f.fSpr + 900))) *
                                  FinalRate(m_StateConst, EAT_MAGACCRATEFINCALVAL))));
    K_GUARD_END(u"KPlayerBase::CalcAcu")
}

// Same steps as CalcAcu but without the constant 900, so a zero attribute with no bonuses gives 0.
void KPlayerBase::CalcDodge() {
    K_GUARD_BEGIN
    const SFactors f = CareerFactors(GetCareer());
    SConstSet& B = m_BaseConst;
    SConstSet& T = m_TotalConst;
    const double bAgi = V(B, EAT_AGI), tAgi = V(T, EAT_AGI), bSpr = V(B, EAT_SPR), tSpr = V(T, EAT_SPR);
    SetConstValue(B, EAT_PHYAVO, NotBelow0(R(Single(bAgi * 10 * f.fAgi))));
    SetConstValue(T, EAT_PHYAVO,
                  NotBelow0(Trunc(double(R(Single((tAgi * 10 + SAE(*this, EAT_PHYAVO)) * f.fAgi))) *
                                  FinalRate(m_StateConst, EAT_PHYAVORATEFINCALVAL))));
    SetConstValue(B, EAT_MAGAVO, NotBelow0(R(Single(bSpr * 10 * f.fSpr))));
    SetConstValue(T, EAT_MAGAVO,
                  NotBelow0(Trunc(double(R(Single((tSpr * 10 + SAE(*this, EAT_MAGAVO)) * f.fSpr))) *
                                  FinalRate(m_StateConst, EAT_MAGAVORATEFINCALVAL))));
    K_GUARD_END(u"KPlayerBase::CalcDodge")
}

// These values are limited from above only; negative bonuses can take a total below its starting
// constant. For the total critical rate, AGI 100 with factor 1 and bonuses of 30 gives 50 + 200 +
// 30 = 280, under the cap of 500.
void KPlayerBase::CalcCritHitData() {
    K_GUARD_BEGIN
    const SFactors f = CareerFactors(GetCareer());
    SConstSet& B = m_BaseConst;
    SConstSet& T = m_TotalConst;
    auto cap = [](int32_t v, int32_t most) { return v > most ? most : v; };
    const double bAgi = V(B, EAT_AGI), tAgi = V(T, EAT_AGI), bStr = V(B, EAT_STR), tStr = V(T, EAT_STR);
    const double bSpr = V(B, EAT_SPR), tSpr = V(T, EAT_SPR), bInt = V(B, EAT_INT), tInt = V(T, EAT_INT);
    SetConstValue(B, EAT_CRITRATE, cap(50 + Trunc(Single(bAgi * kPoint2) * 10 * f.fAgi), 500));
    SetConstValue(T, EAT_CRITRATE,
                  cap(50 + Trunc((Single(tAgi * kPoint2) * 10 + SAE(*this, EAT_CRITRATE)) * f.fAgi), 500));
    // The strength term is scaled by the agility factor here, and the intelligence term of the
    // magic multiplier by the spirit factor.
    SetConstValue(B, EAT_CRITINCRMULTI, cap(1300 + Trunc(bStr * 10 * f.fAgi), 3000));
    // The 1300 is added before truncation, unlike the line for the base set. It matters when the
    // scaled part is negative: -0.5 gives 1299 here, but 1300 if truncated on its own.
    SetConstValue(T, EAT_CRITINCRMULTI,
                  cap(Trunc((tStr * 10 + SAE(*this, EAT_CRITINCRMULTI)) * f.fAgi + 1300), 3000));
    SetConstValue(B, EAT_MAGCRITRATE, cap(25 + Trunc(Single(bSpr * f.fSpr)), 150));
    SetConstValue(T, EAT_MAGCRITRATE, cap(Trunc((tSpr + SAE(*this, EAT_MAGCRITRATE)) * f.fSpr + 25), 150));
    SetConstValue(B, EAT_MAGCRITIMULTI, cap(1200 + Trunc(Single(bInt * 5 * f.fSpr)), 2000));
    SetConstValue(T, EAT_MAGCRITIMULTI,
                  cap(1200 + Trunc((tInt * 5 + SAE(*this, EAT_MAGCRITIMULTI)) * f.fSpr), 2000));
    K_GUARD_END(u"KPlayerBase::CalcCritHitData")
}

namespace {
// The class (0-116) of the item at a doll position, or -1.
int32_t WornClass(KPlayerBase& p, int32_t position) {
    CCompItemData* record = nullptr;
    // The two calls signal success differently: GetDollEquip with 100, GetItemData with 0.
    if (p.GetDollEquip(position, record) != 100 || !record || !CItemManager::Exists()) return -1;
    const SITEMATTR* attr = nullptr;
    if (CItemManager::Instance()->GetItemData(record->GetItemID(), attr) != 0 || !attr) return -1;
    // A class outside the talent sets is reported as -1, the same as an empty position, so callers
    // can test for a negative value before indexing.
    return attr->wClassify < KPlayerBase::kClassTalentSets ? int32_t(attr->wClassify) : -1;
}
bool Holds(KPlayerBase& p, int32_t position) {
    CCompItemData* record = nullptr;
    return p.GetDollEquip(position, record) == 100 && record;
}
}  // namespace

// Base values draw on the equipment's base set, totals on the full equipment set plus states and
// talents. Attack values are assigned afresh before the attribute-scaled bonuses are added, so
// repeated calls do not accumulate.
void KPlayerBase::CalcDD() {
    K_GUARD_BEGIN
    const SFactors f = CareerFactors(GetCareer());
    SConstSet& B = m_BaseConst;
    SConstSet& T = m_TotalConst;
    const SConstSet& E = m_EquipConst;
    const SConstSet& X = m_EquipBaseConst;
    const SConstSet& S = m_StateConst;
    const SConstSet& A = m_TalentConst;
    const double bStr = V(B, EAT_STR), tStr = V(T, EAT_STR), bCon = V(B, EAT_CON), tCon = V(T, EAT_CON);
    const double bInt = V(B, EAT_INT), tInt = V(T, EAT_INT), bSpr = V(B, EAT_SPR), tSpr = V(T, EAT_SPR);
    const double mB = Single(1 + kPoint005 * bStr);
    const double mT = Single(1 + kPoint005 * tStr);
    // The paired talent set counts only while both positions are occupied; the class of the items
    // does not matter.
    const bool paired = Holds(*this, 4) && Holds(*this, 7);
    const int32_t class6 = WornClass(*this, 6);
    const int32_t class8 = WornClass(*this, 8);
    // Classes above 15 add no talent set to the general bonus. The block rate below therefore
    // tests class8 itself for 113, since c8 would be -1 there.
    const int32_t c6 = class6 >= 0 && class6 <= 15 ? class6 : -1;
    const int32_t c8 = class8 >= 0 && class8 <= 15 ? class8 : -1;
    // Sums the rate of one type in thousandths; callers add it to 1000, so 100 means ten percent
    // more.
    auto bonus = [&](int32_t t) {
        int32_t b = V(S, t) + V(A, t) + V(E, t);
        if (paired) b += V(m_PairedTalentConst, t);
        if (c6 >= 0) b += V(m_ClassTalentConst[c6], t);
        if (c8 >= 0) b += V(m_ClassTalentConst[c8], t);
        return b;
    };

    // Physical.
    SetConstValue(B, EAT_PHYATKVAL, R(Single(double(R(Single((bStr + V(X, EAT_PHYATKVAL)) * f.fStr))) * mB)));
    SetConstValue(B, EAT_PHYDAMRANGE, R(Single(V(X, EAT_PHYDAMRANGE) * f.fStr * mB)));
    {
        // Equipment 200, no state value, STR 100 and factor 1 give r = 300. A bonus of 100 and the
        // strength multiplier 1.5 give fa = 1.65, so the total is 495. The damage range reuses fa
        // but does not add strength itself.
        const int32_t r = R(Single((double(V(E, EAT_PHYATKVAL)) + V(S, EAT_PHYATKVAL) + tStr) * f.fStr));
        const double fa = Single((1000.0 + bonus(EAT_PHYATK)) / 1000 * mT);
        SetConstValue(T, EAT_PHYATKVAL, R(Single(r * fa)));
        SetConstValue(T, EAT_PHYDAMRANGE, R(Single(V(E, EAT_PHYDAMRANGE) * f.fStr * fa)));
    }
    SetConstValue(B, EAT_PHYDEFVAL,
                  R(Single((1 + kPoint005 * bCon) * double(R(Single(double(V(X, EAT_PHYDEFVAL) >> 3) * f.fCon))))));
    {
        // The addition is unsigned so that an overflow wraps instead of being undefined. The shift
        // divides by eight and rounds down, so 807 becomes 100.
        const int32_t sum = int32_t(uint32_t(V(S, EAT_PHYDEFVAL)) + uint32_t(V(E, EAT_PHYDEFVAL)));
        const int32_t r = R(Single(double(sum >> 3) * f.fCon));
        // 5 * (CON + 200) is 1000 plus 5 per point, so constitution and bonus add up in one rate.
        // With CON 100, bonus 50 and r = 100: 1550 * 100 / 1000 = 155. Magic defence multiplies
        // the two instead and gives 158 for matching inputs.
        const int32_t left = 5 * (int32_t(tCon) + 200) + bonus(EAT_PHYDEF);
        const int32_t product = int32_t(uint32_t(left) * uint32_t(r));
        SetConstValue(T, EAT_PHYDEFVAL, R(Single(double(product) / 1000)));
    }
    SetConstValue(B, EAT_BLOCKRATE, V(E, EAT_BLOCKRATE));
    {
        int32_t block = V(E, EAT_BLOCKRATE) + V(S, EAT_BLOCKRATE);
        if (class8 == 113) block += V(m_ClassTalentConst[113], EAT_BLOCKRATE);
        if (class6 == 13) block += V(m_ClassTalentConst[13], EAT_BLOCKRATE);
        SetConstValue(T, EAT_BLOCKRATE, block);
    }

    // Magic.
    SetConstValue(B, EAT_MAGATKVAL,
                  R(Single((1 + kPoint005 * bInt) * double(R(Single((V(X, EAT_MAGATKVAL) + bInt) * f.fInt))))));
    {
        const int32_t r = R(Single((double(V(E, EAT_MAGATKVAL)) + V(S, EAT_MAGATKVAL) + tInt) * f.fInt));
        SetConstValue(T, EAT_MAGATKVAL,
                      R(Single((1 + kPoint005 * tInt) * r * (1000.0 + bonus(EAT_MAGATK)) / 1000)));
    }
    SetConstValue(B, EAT_MAGDEFVAL,
                  R(Single((1 + kPoint005 * bSpr) * double(R(Single(double(V(X, EAT_MAGDEFVAL) >> 3) * f.fSpr))))));
    {
        const int32_t sum = int32_t(uint32_t(V(S, EAT_MAGDEFVAL)) + uint32_t(V(E, EAT_MAGDEFVAL)));
        const int32_t r = R(Single(double(sum >> 3) * f.fSpr));
        SetConstValue(T, EAT_MAGDEFVAL,
                      R(Single((1 + kPoint005 * tSpr) * r * (1000.0 + bonus(EAT_MAGDEF)) / 1000)));
    }

    // Attribute-scaled attack bonuses of the states.
    for (const SAttrScale& entry : m_vecAttrScale) AddAttribPercentBonus(T, &entry);

    // Element values and the element potentials (1 EARTH .. 6 DARK).
    for (int32_t t = EAT_MATATKEARTH; t <= EAT_MATDEFPHY; ++t)
        SetConstValue(T, t, int16_t(V(E, t) + V(S, t) + V(A, t)));
    // Potential levels are read from index 1, and i = 1 adds to types 28 and 36. These additions
    // must stay after the assignments above, which start the element values afresh on each
    // calculation.
    for (int32_t i = 1; i <= 6; ++i) {
        AddConstValue(T, 27 + i, 30 * int32_t(PawnState().m_abyElemAtkPotentialLev[i]));
        AddConstValue(T, 35 + i, 30 * int32_t(PawnState().m_abyElemDefPotentialLev[i]));
    }
    K_GUARD_END(u"KPlayerBase::CalcDD")
}

// Adds nFactor percent of one attribute to an attack value: factor 50 with STR 120 adds 60. Null
// or a kind outside 1 to 5 returns -1; an unhandled target returns 0 and changes nothing. Calling
// it twice adds the bonus twice. Entries read attributes and write attack values, so their order
// does not matter.
int KPlayerBase::AddAttribPercentBonus(SConstSet& stats, const SAttrScale* bonus) {
    K_GUARD_BEGIN
    static constexpr int32_t kScaleAttr[6] = {0, EAT_STR, EAT_CON, EAT_AGI, EAT_INT, EAT_SPR};
    // This check also keeps the index into kScaleAttr within 1 to 5; entry 0 is just a filler.
    if (!bonus || bonus->nKind < 1 || bonus->nKind > 5) return -1;
    int32_t target = 0;
    if (bonus->nTarget == 1)
        target = EAT_PHYATKVAL;
    else if (bonus->nTarget == 2)
        target = EAT_MAGATKVAL;
    else
        return 0;
    // The bonus is truncated on its own, then added: a negative factor takes
    // off the truncated share, not a share of the sum rounded toward zero.
    const int32_t product = int32_t(uint32_t(bonus->nFactor) * uint32_t(V(stats, kScaleAttr[bonus->nKind])));
    // With factor -3 and an attribute of 50 the share is -1.5, truncated to -1, so 101 becomes
    // 100; truncating the sum 99.5 would give 99.
    SetConstValue(stats, target, int32_t(uint32_t(V(stats, target)) + uint32_t(Trunc(double(product) * 0.01))));
    return 0;
    K_GUARD_END(u"KPlayerBase::AddAttribPercentBonus")
}

uint16_t KPlayerBase::GetHPPotential() {
    K_GUARD_BEGIN
    const double fCon = CareerFactors(GetCareer()).fCon;
    const double v = std::pow(fCon, 4.0) * 2000 * double(m_byHPPotentialLev);
    // The result keeps the low 16 bits: factor 1 at level 40 gives 80000, returned as 14464.
    return uint16_t(uint32_t(int64_t(v)));
    K_GUARD_END(u"KPlayerBase::GetHPPotential")
}

uint16_t KPlayerBase::GetMPPotential() {
    K_GUARD_BEGIN
    const double fSpr = CareerFactors(GetCareer()).fSpr;
    // With factor 1, each level is worth 800 MP; the same 16-bit narrowing applies.
    const double v = std::pow(fSpr, 4.0) * 800 * double(m_byMPPotentialLev);
    return uint16_t(uint32_t(int64_t(v)));
    K_GUARD_END(u"KPlayerBase::GetMPPotential")
}

void KPlayerBase::CalcMaxHp() {
    K_GUARD_BEGIN
    const SFactors f = CareerFactors(GetCareer());
    double g = Single((V(m_StateConst, EAT_ACCMAXHPRATE) + 1000) / 1000.0);
    // A state rate below -1000 would turn the scaled part negative, so it stops at 0 and just the
    // flat amounts remain.
    if (g < 0) g = 0;
    const double level = GetLev();
    // Level 50, CON 100, factor 1 and no state rate give (48 + 100) * 85 = 12580. The factor
    // enters squared here, but to the fourth power in the potential's bonus.
    const int32_t part = R(Single(((level - 2) + V(m_TotalConst, EAT_CON)) * 85 * g * f.fCon * f.fCon));
    // Flat amounts are added after the rate and are not scaled by it. Unsigned sums let negative
    // values work by wrapping, without signed overflow.
    const uint32_t sum = uint32_t(part) + uint32_t(V(m_EquipConst, EAT_HP)) + uint32_t(V(m_StateConst, EAT_HP)) +
                         uint32_t(V(m_TalentConst, EAT_HP)) + uint32_t(GetHPPotential());
    m_nMaxHP = int32_t(sum);
    K_GUARD_END(u"KPlayerBase::CalcMaxHp")
}

void KPlayerBase::CalcMaxMp() {
    K_GUARD_BEGIN
    const SFactors f = CareerFactors(GetCareer());
    double g = Single((V(m_StateConst, EAT_ACCMAXMPRATE) + 1000) / 1000.0);
    if (g < 0) g = 0;
    const double level = GetLev();
    // Level 50 and SPR 100 with factor 1 and no state rate give 750 + 3500 = 4250. Here the factor
    // enters once, not squared as for HP.
    const int32_t part = R(Single((15 * level + 35.0 * V(m_TotalConst, EAT_SPR)) * g * f.fSpr));
    const uint32_t sum = uint32_t(part) + uint32_t(V(m_EquipConst, EAT_MP)) + uint32_t(V(m_StateConst, EAT_MP)) +
                         uint32_t(V(m_TalentConst, EAT_MP)) + uint32_t(GetMPPotential());
    m_nMaxMP = int32_t(sum);
    K_GUARD_END(u"KPlayerBase::CalcMaxMp")
}

// The statistics a trial point distribution would give; the pawn is left
// as it was (its maximum HP and MP recomputed from the restored values).
void KPlayerBase::CalcPreviewConst(const SConstPoint& trial, SConstSet& outTotal, int32_t& outMaxHp,
                                   int32_t& outMaxMp) {
    K_GUARD_BEGIN
    const SConstPoint keptAttr = m_BaseAttr;
    // CalcPlayerConst overwrites both sets on the pawn itself, so they are copied whole
    // beforehand.
    const SConstSet keptBase = m_BaseConst;
    const SConstSet keptTotal = m_TotalConst;
    // The trial replaces the complete attributes, career base included, not just the invested
    // points.
    m_BaseAttr = trial;
    CalcPlayerConst();
    // The results must be taken before the restore below. outTotal must not refer to m_TotalConst,
    // or the restore would overwrite it.
    outTotal = m_TotalConst;
    outMaxHp = m_nMaxHP;
    outMaxMp = m_nMaxMP;
    m_BaseAttr = keptAttr;
    m_BaseConst = keptBase;
    m_TotalConst = keptTotal;
    // Both maxima read CON and SPR from the total set, so they can be recomputed only after it has
    // been put back; until then they hold the trial's values.
    CalcMaxHp();
    CalcMaxMp();
    K_GUARD_END(u"KPlayerBase::CalcPreviewConst")
}
