// KOrvanTipReferenceData: the grow-weapon sections of the item tip (stage
// marks, experience, bonuses, talents, grown attack, defence, durability
// and the grow information of the item-info mode).
#include <algorithm>

#include "core/KException.h"
#include <cmath>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/PlayerAttrManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "ui/KOrvanTipReferenceData.h"
#include "items/WeaponManager.h"
#include "skills/TalentManager.h"
#include "ui/KWindowManager.h"

namespace {

// Builds the tip sections of an item that carries a growth record, one method for each section,
// with the lines going into the tip object through its AddTipString, AddNewLineTipString and
// AddDebugLine calls. The sections don't call each other and share no stored values, so their
// order in the tip is the order in which the caller runs them. They take the record through GrGrow
// and add no growth lines when it gives null; only the info section then says why. Labels come
// from the string table by id, while attack figures pass through CalcGrowDamageRange before they
// are shown.
constexpr uint32_t kGrowDarkYellow = 0x00DCDCFF;
constexpr uint32_t kGrowCrimson = 0x1200E6FF;
// The experience a grow weapon needs at every level above 100.
constexpr uint32_t kGrowExpAbove100 = 63340000;

// The text of a string id as the string table answers it: an id without
// text gives the edition's error text, so a missing label shows as missing.
KBasicString GrText(uint32_t id) {
    // Without a string manager the text stays empty, so a line is still built from its numbers
    // alone.
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Takes 64 bits so that 32-bit unsigned values such as experience keep their size; the cast picks
// the integer overload of the stream, so a byte-sized value prints as a number and not as a
// character.
KBasicString GrNumber(int64_t value) {
    KStringStream text;
    text << static_cast<long long>(value);
    return text;
}

// Folds three cases into one null result: no item, an item whose growth record counts as empty,
// and a null record pointer. Callers therefore need a single test. The record still belongs to the
// item and must not be kept beyond it.
const SGROWWEAPONDATA* GrGrow(const CCompItemData* item) {
    return item && !item->IsGrowWeaponEmpty() ? item->pGrowWeapon : nullptr;
}

}  // namespace

// Draws a row of marks and, if growth values are recorded, a line with the stage total followed by
// a line with the values and their sum.
void KOrvanTipReferenceData::Tip_AddGrowWeapon_Stage(const CCompItemData* item) {
    K_GUARD_BEGIN
    const SGROWWEAPONDATA* grow = GrGrow(item);
    if (!grow) return;
    AddNewLine();
    // Above level 100 the row has nine marks, otherwise five. The first arrbyGrowAttr[0] of them
    // get the CREA18 picture: a value of 3 at level 80 gives three of those and two CREA19.
    const int32_t marks = grow->byLev > 100 ? 9 : 5;
    for (int32_t i = 0; i < marks; ++i)
        AddImage(KBasicString(i < grow->arrbyGrowAttr[0] ? u"NSTATE.CREA18" : u"NSTATE.CREA19"), 24, 24, 0, 24, 24);
    const int32_t n = grow->vecbyGrowValue.Count();
    // Returning here keeps the marks already added; it also protects the n - 1 index below.
    if (n == 0) return;
    int32_t stages = 0;
    int32_t sum = 0;
    for (int32_t s = 0; s < n; ++s) {
        // The first six values stand for 5 stages each and later ones for 9, so 7 values give 6 x
        // 5 + 9 = 39.
        stages += s <= 5 ? 5 : 9;
        sum += grow->vecbyGrowValue[s];
    }
    const KColor colour = TipColor(kGrowDarkYellow);
    KBasicString head;
    head.sprintf(u"%s %d%s", GrText(13915), stages, GrText(13916));
    AddTipString(head, colour, 0, 0);
    KBasicString values;
    // A single value is shown alone, since a sum would only repeat it.
    if (n == 1) {
        values.sprintf(u"%s %d", GrText(13917), int32_t(grow->vecbyGrowValue[0]));
    } else {
        KBasicString parts = GrText(13917);
        // Adds the values but the last with a plus sign after each; the last one and the sum
        // follow in the format. Values 3, 4 and 5 read 3+4+5=12 after the label.
        for (int32_t s = 0; s + 1 < n; ++s) parts += GrNumber(grow->vecbyGrowValue[s]) + KBasicString(u"+");
        values.sprintf(u"%s%d=%d", parts, int32_t(grow->vecbyGrowValue[n - 1]), sum);
    }
    AddNewLineTipString(values, colour, 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddGrowWeapon_Stage")
}

void KOrvanTipReferenceData::Tip_AddGrowWeapon_ExpLine(const CCompItemData* item) {
    K_GUARD_BEGIN
    const SGROWWEAPONDATA* grow = GrGrow(item);
    // Level 0 is left without an experience line, so GetLevExp is not asked for it.
    if (!grow || grow->byLev == 0) return;
    // The fixed amount stands unless the level is 100 or less; then the level table answers, or 0
    // if there is no attribute manager, and the line still appears.
    int64_t needed = kGrowExpAbove100;
    if (grow->byLev <= 100)
        needed = CPlayerAttrManager::Exists() ? CPlayerAttrManager::Instance()->GetLevExp(grow->byLev) : 0;
    AddNewLineTipString(GrText(13910) + GrNumber(grow->unExp) + KBasicString(u" / ") + GrNumber(needed),
                        TipColor(TipColors::kWhite), 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddGrowWeapon_ExpLine")
}

void KOrvanTipReferenceData::Tip_AddGrowWeapon_Attr(const CCompItemData* item) {
    K_GUARD_BEGIN
    const SGROWWEAPONDATA* grow = GrGrow(item);
    if (!grow) return;
    // One slot for each pair type 11 to 15, at type - 11. Other types are ignored, and if a type
    // occurs twice the later pair replaces the earlier one instead of adding to it.
    int64_t values[5] = {};
    for (const SGROWPAIR& pair : grow->vecoGrowPair1)
        if (pair.dwType >= 11 && pair.dwType <= 15) values[pair.dwType - 11] = int64_t(pair.dwValue);
    // STR, CON, AGI, SPR, then INT.
    for (int32_t number : {11, 12, 13, 15, 14}) {
        const int64_t value = values[number - 11];
        // A slot no pair has filled is still 0, so this test also drops the bonuses the weapon
        // lacks.
        if (value <= 0) continue;
        // The label id follows from the type: 11 gives 16806 and 15 gives 16810. A change to the
        // type numbers moves the labels too.
        AddNewLineTipString(GrText(uint32_t(16795 + number)) + KBasicString(u" +") + GrNumber(value),
                            TipColor(TipColors::kGreen), 0, 0);
    }
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddGrowWeapon_Attr")
}

// Lists two groups of talents by name, vecwTalentID in one colour and then vecoTalent_Rank in
// another. The colour is what tells the groups apart in the tip.
void KOrvanTipReferenceData::Tip_AddGrowWeapon_Talent(const CCompItemData* item) {
    K_GUARD_BEGIN
    const SGROWWEAPONDATA* grow = GrGrow(item);
    if (!grow) return;
    CTalentManager* talents = CTalentManager::Exists() ? CTalentManager::Instance() : nullptr;
    for (uint16_t id : grow->vecwTalentID) {
        if (id == 0) continue;
        const STalentData* talent = talents ? talents->GetTalentData(id) : nullptr;
        // An id without data ends the section, the second list included, while names already added
        // remain. A missing talent manager takes the same path at the first id that isn't 0.
        if (!talent) {
            DebugChat(u"Debug: Tip_AddGrowWeapon_Talent() pTalentAttr NULL");
            return;
        }
        AddNewLineTipString(talent->strName, kTipWidth, 0, TipColor(kGrowDarkYellow), 1, 0);
    }
    for (uint16_t id : grow->vecoTalent_Rank) {
        if (id == 0) continue;
        const STalentData* talent = talents ? talents->GetTalentData(id) : nullptr;
        if (!talent) {
            DebugChat(u"Debug: Tip_AddGrowWeapon_Talent() pTalentAttr NULL");
            return;
        }
        // A talent of this kind isn't listed, and the ranks after it aren't either, because the
        // method returns here.
        if (talent->byCol8 == 7) {
            DebugChat(u"DEBUG:Tip_AddGrowWeapon_Talent() bIsSkillID");
            return;
        }
        AddNewLineTipString(talent->strName, kTipWidth, 0, TipColor(kGrowCrimson), 1, 0);
    }
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddGrowWeapon_Talent")
}

// Turns a base value and a spread in thousandths into the two ends of a damage range. Both results
// are written through the references, so callers can use the same pair of variables again.
void KOrvanTipReferenceData::CalcGrowDamageRange(int32_t base, int32_t range, int32_t& minimum, int32_t& maximum) {
    K_GUARD_BEGIN
    const double factor = double(0.001f);
    // In 64 bits and held to 32: a range value near the int32_t limit would
    // overflow 1000 - range, and a large product leaves the int32_t range.
    auto cut = [](double v) { return int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)); };
    // With base 200 and range 50 the ends are 950 x 0.001 x 200 = 190 and 1050 x 0.001 x 200 =
    // 210. Fractions are cut towards zero. The float factor widened to double lies slightly above
    // 0.001, so a product meant to be whole isn't cut to the number below it.
    minimum = cut(double(1000 - int64_t(range)) * factor * double(base));
    maximum = cut(double(int64_t(range) + 1000) * factor * double(base));
    K_GUARD_END(u"KOrvanTipReferenceData::CalcGrowDamageRange")
}

void KOrvanTipReferenceData::Tip_AddWeaponAttack_Grow(const SITEMATTR* attr, const CCompItemData* item) {
    K_GUARD_BEGIN
    const SGROWWEAPONDATA* grow = GrGrow(item);
    // The growth test comes first, so attr is only touched for an item that has a record; from
    // there on it must not be null.
    if (!grow || !attr->IsWeaponClass() || !CItemManager::Exists()) return;
    const SEQUIPMENTATTR* equip = nullptr;
    // The equipment row only decides whether the section appears; none of its values is used in
    // the lines.
    if (CItemManager::Instance()->GetEquipmentData(attr->unItemID, equip) != 0 || !equip) return;
    const SWEAPONATTR* weapon = nullptr;
    if (!CWeaponManager::Exists() || CWeaponManager::Instance()->GetWeaponEffectData(attr->unItemID, weapon) != 0 ||
        !weapon)
        return;
    int32_t physical = 0, magic = 0;
    // The additive entries 47 and 48 hold the spreads for physical and magic attack. Without
    // equipment information both stay 0, and each range then closes on its base value. A repeated
    // number takes the last entry.
    if (item->pEquipInfo)
        for (const SEQUIPADDITIVE& entry : item->pEquipInfo->vecAdditive) {
            if (entry.dwAttr == 47) physical = int32_t(entry.dwValue);
            if (entry.dwAttr == 48) magic = int32_t(entry.dwValue);
        }
    const KColor white = TipColor(TipColors::kWhite);
    int32_t low = 0, high = 0;
    CalcGrowDamageRange(grow->GetPhyAtk(), physical, low, high);
    AddNewLineTipString(GrText(14356) + KBasicString(u" ") + GrNumber(low) + KBasicString(u" - ") + GrNumber(high),
                        white, 0, 0);
    KBasicString speed(u"   ");
    speed += GrText(14350);
    KBasicString part;
    // The table keeps the speed in hundredths, so 120 is shown as 1.20.
    part.sprintf(u" %1.2f", double(float(weapon->byAtkSpeed) * 0.01f));
    speed += part;
    // Added without a new line, so the speed stands behind the physical range, with the three
    // leading blanks as the gap.
    AddTipString(speed, white, 0, 1);
    CalcGrowDamageRange(grow->GetMagAtk(), magic, low, high);
    AddNewLineTipString(GrText(14357) + KBasicString(u" ") + GrNumber(low) + KBasicString(u" - ") + GrNumber(high),
                        white, 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddWeaponAttack_Grow")
}

// Reads the same two record values as the attack section but shows them under defence labels and
// without a spread. The class test decides which of the two sections an item gets.
void KOrvanTipReferenceData::Tip_AddEquipDefence_Grow(const SITEMATTR* attr, const CCompItemData* item) {
    K_GUARD_BEGIN
    const SGROWWEAPONDATA* grow = GrGrow(item);
    if (!grow || !attr->IsEquipClass109To113() || !CItemManager::Exists()) return;
    const SEQUIPMENTATTR* equip = nullptr;
    if (CItemManager::Instance()->GetEquipmentData(attr->unItemID, equip) != 0 || !equip) return;
    const KColor white = TipColor(TipColors::kWhite);
    AddNewLineTipString(GrText(14358) + KBasicString(u" ") + GrNumber(grow->GetPhyAtk()), white, 0, 0);
    AddNewLineTipString(GrText(14359) + KBasicString(u" ") + GrNumber(grow->GetMagAtk()), white, 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipDefence_Grow")
}

// Only items with growth get this durability section; the lines themselves come from the general
// method.
void KOrvanTipReferenceData::Tip_AddEquipDamage_Grow(const CCompItemData* item) {
    K_GUARD_BEGIN
    if (!GrGrow(item)) return;
    Tip_AddEquipDamage(item);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipDamage_Grow")
}

// Explains in item-info mode why an item does or doesn't count as a grow weapon. The tests run
// from the switch to the item, its record and its table row, and the first that fails adds its own
// line and ends the section.
void KOrvanTipReferenceData::Tip_AddGrowWeaponInfo(const CCompItemData* item) {
    K_GUARD_BEGIN
    if (!IsItemInfoMode()) return;
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEGROWWEAPON)) {
        AddDebugLine(KBasicString(u"(DEBUG)FuncOption GrowWeapon OFF"));
        return;
    }
    if (!item) {
        AddDebugLine(KBasicString(u"(DEBUG)Item NULL"));
        return;
    }
    const SGROWWEAPONDATA* grow = GrGrow(item);
    if (!grow) {
        AddDebugLine(KBasicString(u"(DEBUG)GrowWeapon NULL"));
        return;
    }
    const SITEMATTR* attr = nullptr;
    // A growth record alone isn't enough: the item's table row must also carry this flag bit.
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(item->GetItemID(), attr) != 0 || !attr ||
        !(attr->dwSystemFunctionFlag & 0x2000000u)) {
        AddDebugLine(KBasicString(u"(DEBUG)Non GrowWeapon"));
        return;
    }
    AddNewLineTipString(KBasicString(u"(DEBUG)GrowWeapon"), kTipWidth, kTipWidth, TipColor(TipColors::kDebugGrey), 1,
                        0);
    // Items of other classes keep the heading but get no values.
    if (!(attr->IsWeaponClass() || attr->IsEquipClass109To113() || attr->IsArmourClass())) return;
    AddDebugLine(KBasicString(u"(Debug)byLev=") + GrNumber(grow->byLev));
    AddDebugLine(KBasicString(u"(Debug)unExp=") + GrNumber(grow->unExp));
    AddDebugLine(KBasicString(u"(Debug)wPhyAtk=") + GrNumber(grow->GetPhyAtk()));
    AddDebugLine(KBasicString(u"(Debug)wMagAtk=") + GrNumber(grow->GetMagAtk()));
    AddDebugLine(KBasicString(u"(Debug)wBefPhyAtk=") + GrNumber(grow->wBefPhyAtk));
    AddDebugLine(KBasicString(u"(Debug)wBefMagAtk=") + GrNumber(grow->wBefMagAtk));
    for (int32_t i = 0; i < grow->vecoTalent_Rank.Count(); ++i)
        AddDebugLine(KBasicString(u"(Debug)vecoTalent_Rank[") + GrNumber(i) + KBasicString(u"]=") +
                     GrNumber(grow->vecoTalent_Rank[i]));
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddGrowWeaponInfo")
}
