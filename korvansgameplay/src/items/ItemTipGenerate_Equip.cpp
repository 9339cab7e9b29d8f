// KOrvanTipReferenceData: the equipment sections of the item tip (name line
// with its merges, attack, defence, durability, merge bonuses and the
// identification line). Building a tip never changes the item record: the
// extended merges are read where they are, never created.
#include <algorithm>
#include <cmath>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "items/ItemMergeManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "ui/KOrvanTipReferenceData.h"
#include "items/WeaponManager.h"
#include "skills/ConstSet.h"
#include "ui/KWindowManager.h"
#include "ItemTipSets.h"

namespace ItemTipSets {

// Adds a single attribute by passing it as a list of length one; type is the attribute number
// under which GetValue finds it later.
void AddPair(SConstSet& set, int32_t type, int32_t value) {
    const std::pair<int32_t, int32_t> pair{type, value};
    SConstSet::AddAdditiveList(set, &pair, 1);
}

// The subtraction runs in 64 bits because two 32-bit values can differ by more than 32 bits hold:
// 2147483647 minus -1 would overflow. HeldTo32 then brings the result back.
int32_t Difference(int32_t own, int32_t table) { return SConstSet::HeldTo32(int64_t(own) - table); }

// Adds to a set that may already hold values, while AddOnSet starts from an empty one.
void AddAddOns(SConstSet& set, const AddOnList& list) {
    for (const SADDONDATA& entry : list) AddPair(set, int32_t(entry.unType), entry.nValue);
}

SConstSet AddOnSet(const AddOnList& list) {
    SConstSet set;
    AddAddOns(set, list);
    return set;
}

// The table's side of every comparison. Attack uses the numbers 2 and 4 and defence 3 and 5, and
// ItemSet must use the same numbers or the differences would mix attributes.
SConstSet TableSet(const SEQUIPMENTATTR& equip) {
    SConstSet set = AddOnSet(equip.vecAddOn);
    AddPair(set, 2, equip.nAttack1);
    AddPair(set, 4, equip.nAttack2);
    AddPair(set, 3, equip.nDefence1);
    AddPair(set, 5, equip.nDefence2);
    return set;
}

// The item's side of the comparison. An item without equipment info gives an empty set, not an
// error. The fifth base value is left out because it has no attribute number.
SConstSet ItemSet(const CCompItemData& item) {
    SConstSet set;
    if (!item.pEquipInfo) return set;
    // The stored order is both attacks and then both defences, so index 1 goes to number 4 and
    // index 2 to number 3.
    AddPair(set, 2, item.pEquipInfo->arrwBaseValue[0]);
    AddPair(set, 4, item.pEquipInfo->arrwBaseValue[1]);
    AddPair(set, 3, item.pEquipInfo->arrwBaseValue[2]);
    AddPair(set, 5, item.pEquipInfo->arrwBaseValue[3]);
    for (const SEQUIPADDITIVE& entry : item.pEquipInfo->vecAdditive) {
        const uint32_t number = entry.dwAttr;
        // Numbers 6 to 10 and those above 92 are dropped: an entry of 10 is skipped, one of 11 is
        // added. dwAttr is unsigned, so the lower bound needs no test.
        if (number <= 5 || (number >= 11 && number <= 92)) AddPair(set, int32_t(number), int32_t(entry.dwValue));
    }
    return set;
}

}  // namespace ItemTipSets

namespace {

constexpr KColor EqC(uint32_t word) { return TipColor(word); }

// Null stands for a missing manager as well as a missing record. The status is ignored, so each
// caller has to test the pointer.
const SEQUIPMENTATTR* EqEquipAttr(uint32_t itemId) {
    const SEQUIPMENTATTR* attr = nullptr;
    if (CItemManager::Exists()) CItemManager::Instance()->GetEquipmentData(itemId, attr);
    return attr;
}

const SITEMATTR* EqItemAttr(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (CItemManager::Exists()) CItemManager::Instance()->GetItemData(itemId, attr);
    return attr;
}

// Weapon data live in a manager of their own, so an equipment record does not imply a weapon
// record. The attack lines test both.
const SWEAPONATTR* EqWeaponAttr(uint32_t itemId) {
    const SWEAPONATTR* attr = nullptr;
    if (CWeaponManager::Exists()) CWeaponManager::Instance()->GetWeaponEffectData(itemId, attr);
    return attr;
}

KBasicString EqNumber(int64_t value) {
    KStringStream text;
    text << static_cast<long long>(value);
    return text;
}

// The text of a string id as the string table answers it: an id without
// text gives the edition's error text, so a missing label shows as missing.
KBasicString EqText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Needed before a label is used, because EqText answers a missing id with the error text and so
// cannot show that it is missing.
bool EqHasText(uint32_t id) {
    const SStringInfo* info = nullptr;
    return CStringInfoManager::Exists() && CStringInfoManager::Instance()->GetStringInfo(id, info) == 0 && info &&
           info->m_pstrText;
}

// The name colour of an equipment: white, or its rank colour below class
// 117. False when the record or the colour is missing.
bool EqNameColour(const SITEMATTR* attr, KColor& colour) {
    colour = EqC(TipColors::kWhite);
    // These classes keep white and need no equipment record, so the test must come before the
    // lookup that can fail.
    if (attr->wClassify >= 117) return true;
    const SEQUIPMENTATTR* equip = EqEquipAttr(attr->unItemID);
    if (!equip) return false;
    uint32_t word = 0;
    if (CItemManager::GetEquipColorByRank(equip->byEquipRank, word) != 0) return false;
    colour = EqC(word);
    return true;
}

// The extended merge entry of a kind, read without creating the list.
const SEXTMERGEINFO* EqExtMerge(const CCompItemData* item, int32_t kind) {
    // A missing list and a kind outside it both give null. The entry itself can be null too, so
    // callers test the result in every case.
    if (!item || !item->pvecpExtMergeInfo || kind < 0 || kind >= item->pvecpExtMergeInfo->Count()) return nullptr;
    return (*item->pvecpExtMergeInfo)[kind];
}

// Gives 0 when the options are missing. The callers count from 1, so their loops over the extended
// merges then do not run at all.
int32_t EqMergeKindCount() {
    if (!CSysFunctionManager::Exists() || !CSysFunctionManager::Instance()->m_pFunctionOption) return 0;
    return CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(FO_MAXITEMMERGEKIND);
}

// These texts come from the window manager's UI strings, not from the string table that EqText
// reads, so the ids of the two are not interchangeable.
KBasicString EqUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

}  // namespace

// Spreads a base value evenly to both sides. The range is the full width in thousandths, so half
// of it goes each way: base 101 with range 500 gives 0.25 and cuts 75.75 and 126.25 to 75 and 126.
void KOrvanTipReferenceData::CalcDamageRange(int32_t base, int32_t range, int32_t& minimum, int32_t& maximum) {
    K_GUARD_BEGIN
    const double half = double(range) * 0.5 / 1000.0;
    // Held to 32 bits: a large attack with a large range value leaves the
    // integer range, and turning such a double into an int32_t is undefined.
    auto cut = [](double v) { return int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)); };
    // Both ends are cut toward zero, not rounded. A range of 0 gives the base value twice.
    minimum = cut((1.0 - half) * double(base));
    maximum = cut((half + 1.0) * double(base));
    K_GUARD_END(u"KOrvanTipReferenceData::CalcDamageRange")
}

// ---- name line ------------------------------------------------------------------------------------------------------

namespace {
// Shared frame of both name lines: content adds the name in large type, then the class name
// follows in normal type. An early return inside content ends only the name part; the class name
// is added and the sizes are reset all the same.
template <class Content>
void EqEquipNameLine(KOrvanTipReferenceData& tip, const SITEMATTR* attr, Content content) {
    const int32_t comparing = CTipManager::Instance()->IsQueryingTip2();
    // These sizes are state of the tip and apply to whatever is added next, so they must be set
    // before content runs.
    tip.m_nFontSize = 16;
    tip.m_nLineHeight = 18;
    content();
    if (comparing) tip.AddTipString(18999u, EqC(TipColors::kGold), 0, 0);
    // The font shrinks before the class name, but the line height is lowered only after it,
    // because the class name still belongs to the tall line.
    tip.m_nFontSize = 14;
    tip.AddTipString(KBasicString(u" "), EqC(TipColors::kWhite), 0, 0);
    const auto& names = CItemManager::Instance()->m_arrstrItemClassName;
    KBasicString name;
    // A class number beyond the name list leaves the name empty instead of reading outside the
    // array.
    if (attr->wClassify < names.size()) name = names[attr->wClassify];
    tip.AddTipString(name, EqC(TipColors::kWhite), 0, 1);
    tip.m_nLineHeight = 15;
}
}  // namespace

void KOrvanTipReferenceData::Tip_AddEquipNameLine(const SITEMATTR* attr, const SPLAYERITEM& head) {
    K_GUARD_BEGIN
    EqEquipNameLine(*this, attr, [&]() { Tip_AddEquipName_Content(attr, head); });
    if (IsDebugOutputOn()) AddDebugLine(KBasicString(u"(DEBUG)ClassifyID=") + EqNumber(attr->wClassify));
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipNameLine")
}

// Differs from the overload above only in the content it hands to the frame, which here can open
// several lines, one for each merge.
void KOrvanTipReferenceData::Tip_AddEquipNameLine(const SITEMATTR* attr, const CCompItemData* item) {
    K_GUARD_BEGIN
    EqEquipNameLine(*this, attr, [&]() { Tip_AddEquipName_Content(attr, item); });
    if (IsDebugOutputOn()) AddDebugLine(KBasicString(u"(DEBUG)ClassifyID=") + EqNumber(attr->wClassify));
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipNameLine")
}

// Puts everything on one line: scroll word, item name and level. The record knows a single merge
// id, so extended merges do not show here.
void KOrvanTipReferenceData::Tip_AddEquipName_Content(const SITEMATTR* attr, const SPLAYERITEM& head) {
    K_GUARD_BEGIN
    AddNewLine();
    const uint16_t mergeId = head.GetMergeID();
    const KColor yellow = EqC(TipColors::kYellow);
    if (mergeId != 0) {
        const SItemMergeData* row = nullptr;
        // Each failure in this block leaves the method before the name is added, so an unknown
        // merge id gives a line without a name.
        if (CItemMergeManager::Instance()->GetMergeData(mergeId, row) != 0) return;
        int32_t type = 26;
        if (CItemMergeManager::GetMargeTypeByMergeID(mergeId, type) != 0) return;
        const int32_t scroll = CItemMergeManager::TransMergeType2Scroll(type);
        // Scroll 13 has no text to show and stops the content. The other numbers are offsets from
        // the text id 15850, so scroll 2 reads 15852.
        if (scroll == 13) return;
        AddTipString(EqText(15850u + uint32_t(scroll)) + KBasicString(u" "), yellow, 0, 0);
    }
    KColor colour;
    if (!EqNameColour(attr, colour)) return;
    AddTipString(attr->strItemName, colour, 0, 0);
    int32_t type = 0, equipType = 0, level = 0;
    // The level is shown only when type, equipment type and level can all be read from the merge
    // id. The first two serve as a check, and only the level is printed.
    if (mergeId != 0 && CItemMergeManager::GetMargeTypeByMergeID(mergeId, type) == 0 &&
        CItemMergeManager::GetEquipTypeByMergeID(mergeId, equipType) == 0 &&
        CItemMergeManager::GetMargeLevByMergeID(mergeId, level) == 0)
        AddTipString(EqUIText(6561) + KBasicString(u" ") + EqNumber(level), yellow, 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipName_Content")
}

// Repeats the full name for each merge. An item with its own merge and two extended ones gets
// three lines; one without merges gets the plain name.
void KOrvanTipReferenceData::Tip_AddEquipName_Content(const SITEMATTR* attr, const CCompItemData* item) {
    K_GUARD_BEGIN
    KColor colour;
    if (!EqNameColour(attr, colour)) return;
    const KColor yellow = EqC(TipColors::kYellow);
    // Set only once a merge line is complete. It decides at the end whether the plain name still
    // has to be added.
    bool added = false;
    // One line per merge: scroll, name, level. False stops the content.
    auto mergePart = [&](uint16_t mergeId) {
        // The line is opened before the merge is checked, so a merge that fails here leaves an
        // empty line behind and ends the content.
        AddNewLine();
        int32_t type = 26;
        if (CItemMergeManager::GetMargeTypeByMergeID(mergeId, type) != 0) return false;
        const int32_t scroll = CItemMergeManager::TransMergeType2Scroll(type);
        if (scroll == 13) return false;
        AddTipString(EqText(15850u + uint32_t(scroll)) + KBasicString(u" "), yellow, 0, 0);
        AddTipString(attr->strItemName, colour, 0, 0);
        int32_t equipType = 0, level = 0;
        if (CItemMergeManager::GetEquipTypeByMergeID(mergeId, equipType) != 0 ||
            CItemMergeManager::GetMargeLevByMergeID(mergeId, level) != 0)
            return false;
        AddTipString(EqUIText(6561) + KBasicString(u" ") + EqNumber(level), yellow, 0, 0);
        added = true;
        return true;
    };
    const uint16_t mergeId = item->GetMergeID();
    const SItemMergeData* row = nullptr;
    // An own merge id without data is passed over here, and the extended merges or the plain name
    // still follow. The overload for the player record stops in that case.
    if (mergeId != 0 && CItemMergeManager::Instance()->GetMergeData(mergeId, row) == 0)
        if (!mergePart(mergeId)) return;
    const int32_t kinds = EqMergeKindCount();
    // Counting starts at 1, since the item's own merge id was handled just before and does not
    // come from this list.
    for (int32_t kind = 1; kind < kinds; ++kind) {
        const SEXTMERGEINFO* entry = EqExtMerge(item, kind);
        if (entry && entry->wMergeID != 0)
            if (!mergePart(entry->wMergeID)) return;
    }
    if (!added) {
        AddNewLine();
        AddTipString(attr->strItemName, colour, 0, 0);
    }
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipName_Content")
}

// ---- attack and defence ---------------------------------------------------------------------------------------------

namespace {
// Starts with spaces because the text is put behind the first attack range and not on a line of
// its own.
KBasicString EqAttackSpeed(const SWEAPONATTR& weapon) {
    KBasicString text(u"   ");
    text += EqText(14350);
    KBasicString speed;
    // The stored speed is in hundredths, so a byte of 125 reads 1.25.
    speed.sprintf(u" %1.2f", double(float(weapon.byAtkSpeed) * 0.01f));
    text += speed;
    return text;
}
}  // namespace

// Shows the table's ranges when no item is at hand. Both records are needed: attack comes from the
// equipment record, speed from the weapon record.
void KOrvanTipReferenceData::Tip_AddWeaponAttack(const SITEMATTR* attr) {
    K_GUARD_BEGIN
    const SEQUIPMENTATTR* equip = EqEquipAttr(attr->unItemID);
    const SWEAPONATTR* weapon = EqWeaponAttr(attr->unItemID);
    if (!equip || !weapon) return;
    SConstSet table;
    // Only the add-ons go into this set, because the base attacks are read directly from the
    // record. Numbers 47 and 48 are the range values of the first and second attack.
    ItemTipSets::AddAddOns(table, equip->vecAddOn);
    const KColor white = EqC(TipColors::kWhite);
    auto line = [&](uint32_t label, int32_t base, int32_t range) {
        int32_t low = 0, high = 0;
        CalcDamageRange(base, range, low, high);
        AddNewLineTipString(EqText(label) + KBasicString(u" ") + EqNumber(low) + KBasicString(u" - ") + EqNumber(high), white,
                            0, 0);
    };
    line(14356, equip->nAttack1, table.GetValue(47));
    // Must come right after the first attack line, since AddTipString continues the current line.
    // After the second one it would stand behind the wrong range.
    AddTipString(EqAttackSpeed(*weapon), white, 0, 1);
    line(14357, equip->nAttack2, table.GetValue(48));
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddWeaponAttack")
}

// Shows the table's range and, behind each end, how far this item lies from it. Items outside the
// weapon class are left alone, so a caller need not check the class first.
void KOrvanTipReferenceData::Tip_AddWeaponAttack(const SITEMATTR* attr, const CCompItemData* item) {
    K_GUARD_BEGIN
    if (!attr->IsWeaponClass()) return;
    const SEQUIPMENTATTR* equip = EqEquipAttr(attr->unItemID);
    const SWEAPONATTR* weapon = EqWeaponAttr(attr->unItemID);
    if (!equip || !weapon) return;
    const SConstSet table = ItemTipSets::TableSet(*equip);
    const SConstSet own = ItemTipSets::ItemSet(*item);
    const KColor white = EqC(TipColors::kWhite);
    auto line = [&](uint32_t label, int32_t base, int32_t tableRange, int32_t ownBase, int32_t ownRange,
                    int32_t width) {
        int32_t tmin = 0, tmax = 0, imin = 0, imax = 0;
        CalcDamageRange(base, tableRange, tmin, tmax);
        // The item's range is worked out in full and then compared end by end. With table base 101
        // and own base 120, both at range 500, the ranges are 75 to 126 and 90 to 150, so 15 and
        // 24 are appended.
        CalcDamageRange(ownBase, ownRange, imin, imax);
        KBasicString text = EqText(label) + KBasicString(u" ") + EqNumber(tmin);
        AppendSignNumber_HideZero(text, ItemTipSets::Difference(imin, tmin), 1);
        text += u" - ";
        text += EqNumber(tmax);
        AppendSignNumber_HideZero(text, ItemTipSets::Difference(imax, tmax), 1);
        AddNewLineTipString(text, width, 0, white, 0, 0);
        if (IsDebugOutputOn())
            AddDebugLine(KBasicString(u"[DEBUG]nValue_New=") + EqNumber(imin) + KBasicString(u" - ") + EqNumber(imax));
    };
    // The table's base attack comes directly from the record, the item's from attributes 2 and 4
    // of its set, where ItemSet placed base values 0 and 1.
    line(14356, equip->nAttack1, table.GetValue(47), own.GetValue(2), own.GetValue(47), 330);
    AddTipString(EqAttackSpeed(*weapon), white, 0, 1);
    line(14357, equip->nAttack2, table.GetValue(48), own.GetValue(4), own.GetValue(48), 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddWeaponAttack")
}

// Shows the table's defence values. A value of 0 or less gets no line, so an item with only one
// kind of defence shows one.
void KOrvanTipReferenceData::Tip_AddEquipDefence(const SITEMATTR* attr) {
    K_GUARD_BEGIN
    const SEQUIPMENTATTR* equip = EqEquipAttr(attr->unItemID);
    if (!equip) return;
    const KColor white = EqC(TipColors::kWhite);
    if (equip->nDefence1 > 0)
        AddNewLineTipString(EqText(14358) + KBasicString(u" ") + EqNumber(equip->nDefence1), white, 0, 0);
    if (equip->nDefence2 >= 1)
        AddNewLineTipString(EqText(14359) + KBasicString(u" ") + EqNumber(equip->nDefence2), white, 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipDefence")
}

// Adds both defence lines for classes 109 to 113, even when a value is 0, because the item's
// difference from the table can still matter.
void KOrvanTipReferenceData::Tip_AddEquipDefence(const SITEMATTR* attr, const CCompItemData* item) {
    K_GUARD_BEGIN
    if (!attr->IsEquipClass109To113()) return;
    const SEQUIPMENTATTR* equip = EqEquipAttr(attr->unItemID);
    if (!equip) return;
    const SConstSet table = ItemTipSets::TableSet(*equip);
    const SConstSet own = ItemTipSets::ItemSet(*item);
    const KColor white = EqC(TipColors::kWhite);
    // Pairs each label with its attribute number: defence has 3 and 5, not 3 and 4, since 4 is the
    // second attack.
    for (const auto& [label, number] : {std::pair<uint32_t, int32_t>{14358, 3}, {14359, 5}}) {
        KBasicString text = EqText(label) + KBasicString(u" ") + EqNumber(table.GetValue(number));
        AppendSignNumber_HideZero(text, ItemTipSets::Difference(own.GetValue(number), table.GetValue(number)), 1);
        AddNewLineTipString(text, white, 0, 0);
        if (IsDebugOutputOn()) AddDebugLine(KBasicString(u"[DEBUG]nValue_New=") + EqNumber(own.GetValue(number)));
    }
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipDefence")
}

// ---- durability -----------------------------------------------------------------------------------------------------

namespace {
// The one durability line of equipment; false without an equipment record.
template <class Tip>
void EqEquipDurabilityLine(Tip& tip, uint32_t itemId, int32_t count, int32_t ownMaximum) {
    // The call answers with a code, not a yes or no. Only 201 replaces the numbers with a fixed
    // text, so the result must not be tested for being non-zero.
    if (CItemManager::Instance()->IsNoConsumeEquip(itemId) == 201) {
        tip.AddNewLineTipString(50203u, EqC(TipColors::kAmber), 0, 0);
        return;
    }
    const SEQUIPMENTATTR* equip = EqEquipAttr(itemId);
    // Zero durability needs no numbers, so the red line at the end appears even without an
    // equipment record. Any other count needs the record and is dropped without it.
    if (count != 0) {
        if (!equip) return;
        // The item's own maximum wins over the table's. With 80 on the item and 100 in the table
        // the line ends in 80, and an own maximum of 0 falls back to 100.
        const int32_t maximum = ownMaximum != 0 ? ownMaximum : equip->nMaxDamage;
        tip.AddNewLineTipString(EqText(50204) + KBasicString(u" ") + EqNumber(count) + KBasicString(u" / ") +
                                    EqNumber(maximum),
                                EqC(TipColors::kWhite), 0, 0);
        return;
    }
    tip.AddNewLineTipString(50205u, EqC(TipColors::kRed), 0, 0);
}
}  // namespace

// An item shown through a link gets no durability line.
void KOrvanTipReferenceData::Tip_AddEquipDamage(const SPLAYERITEM& head) {
    K_GUARD_BEGIN
    if (CTipManager::Instance()->m_bItemLink) return;
    // The 0 stands for no own maximum, so the table's value is always the one shown for a player
    // record.
    EqEquipDurabilityLine(*this, head.GetItemID(), head.GetEndurance(), 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipDamage")
}

void KOrvanTipReferenceData::Tip_AddEquipDamage(const CCompItemData* item) {
    K_GUARD_BEGIN
    if (CTipManager::Instance()->m_bItemLink) return;
    // The item may carry a maximum that differs from the table's, so it is passed along; the debug
    // line below shows both side by side.
    EqEquipDurabilityLine(*this, item->GetItemID(), item->GetEndurance(), item->GetMaxEndurance());
    const SEQUIPMENTATTR* equip = EqEquipAttr(item->GetItemID());
    if (equip && IsDebugOutputOn())
        AddDebugLine(KBasicString(u"(DEBUG)Durability now=") + EqNumber(item->GetEndurance()) +
                     KBasicString(u" TableMax=") + EqNumber(equip->nMaxDamage) + KBasicString(u" DynaMax=") +
                     EqNumber(item->GetMaxEndurance()));
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipDamage")
}

namespace {
constexpr uint32_t kTipSysOtherDurability = 0x1000000;

// Null is accepted, so a failed lookup can be passed straight in. Weapons, classes 109 to 113 and
// armour are refused even when the flag bit is set, which leaves the bit to matter only for other
// items.
bool EqHasOtherDurability(const SITEMATTR* attr) {
    if (!attr || attr->IsWeaponClass() || attr->IsEquipClass109To113() || attr->IsArmourClass()) return false;
    return (attr->dwSystemFunctionFlag & kTipSysOtherDurability) != 0;
}
}  // namespace

// The maximum always comes from the item table here, as no own maximum is read. A count of 0 gives
// the red text without numbers.
void KOrvanTipReferenceData::Tip_AddOtherDurability_SPLAYERITEM(const SPLAYERITEM& head) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = EqItemAttr(head.GetItemID());
    if (!EqHasOtherDurability(attr)) return;
    const int32_t count = head.GetEndurance();
    if (count != 0)
        AddNewLineTipString(EqText(50204) + KBasicString(u" ") + EqNumber(count) + KBasicString(u" / ") +
                                EqNumber(attr->wMaxOtherDurability),
                            EqC(TipColors::kWhite), 0, 0);
    else
        AddNewLineTipString(50205u, EqC(TipColors::kRed), 0, 0);
    if (IsDebugOutputOn())
        AddDebugLine(KBasicString(u"(DEBUG)OtherDurability_2 now=") + EqNumber(count) + KBasicString(u" TableMax=") +
                     EqNumber(attr->wMaxOtherDurability));
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddOtherDurability_SPLAYERITEM")
}

// Must give the same line as the version for the player record; only the source of the count and
// the debug text differ.
void KOrvanTipReferenceData::Tip_AddOtherDurability(const CCompItemData* item) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = EqItemAttr(item->GetItemID());
    if (!EqHasOtherDurability(attr)) return;
    const int32_t count = item->GetEndurance();
    if (count != 0)
        AddNewLineTipString(EqText(50204) + KBasicString(u" ") + EqNumber(count) + KBasicString(u" / ") +
                                EqNumber(attr->wMaxOtherDurability),
                            EqC(TipColors::kWhite), 0, 0);
    else
        AddNewLineTipString(50205u, EqC(TipColors::kRed), 0, 0);
    if (IsDebugOutputOn())
        AddDebugLine(KBasicString(u"(DEBUG)OtherDurability now=") + EqNumber(count) + KBasicString(u" TableMax=") +
                     EqNumber(attr->wMaxOtherDurability));
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddOtherDurability")
}

// ---- merge bonuses --------------------------------------------------------------------------------------------------

int32_t KOrvanTipReferenceData::Tip_AddEquipMerge(const SPLAYERITEM& head, const SItemTipArgument* arg) {
    // Returns 0 when all lines were added or there was nothing to show, and -1 as soon as one
    // merge cannot be shown. Lines added before the failure stay in the tip.
    K_GUARD_BEGIN
    if (!arg) return 0;
    // Two sources work together: the own merge id comes from head, while its value and the
    // extended merges come from this item. Both must describe the same item.
    const CCompItemData* item = arg->pItem;
    if (!item) {
        DebugChat(u"DEBUG:KOrvanTipReferenceData::Tip_AddEquipMerge()has no item");
        return 0;
    }
    auto mergeLine = [&](uint16_t mergeId, int32_t value) {
        int32_t type = 26;
        if (CItemMergeManager::GetMargeTypeByMergeID(mergeId, type) != 0) return -1;
        const int32_t additive = CItemMergeManager::TransMergeType2Additive(type);
        int32_t labelId = 0;
        // Finds the label by going from merge type to attribute number to table row. Without a
        // match labelId stays 0, and the text check below decides what happens.
        for (int32_t i = 0; i < CItemMergeManager::kAdditiveTokenCount; ++i)
            if (CItemMergeManager::AdditiveTokens()[i].nType == additive) {
                labelId = CItemMergeManager::AdditiveTokens()[i].nStringID;
                break;
            }
        if (!EqHasText(uint32_t(labelId))) {
            if (IsDebugOutputOn())
                CStringInfoManager::Instance()->ShowGameMessage(u"Debug: Tip_AddEquipMerge() nChineseNameStringID=%d",
                                                                labelId);
            return -1;
        }
        KBasicString text = EqText(uint32_t(labelId));
        text += u"+";
        int32_t kind = 0;
        // The kind decides the scale: kind 1 is a whole percentage, so 35 reads +35%, and kind 2
        // counts tenths of a percent, so 35 reads +3.5%. Other kinds have no format and fail.
        if (GetMergeAttrKind(uint32_t(type), kind) != 0) return -1;
        if (kind == 1) {
            text += EqNumber(value);
            text += u"%";
        } else if (kind == 2) {
            KBasicString part;
            part.sprintf(u"%2.1f%%", double(float(value) / 10.0f));
            text += part;
        } else {
            return -1;
        }
        AddNewLineTipString(text, EqC(TipColors::kYellow), 0, 0);
        return 0;
    };
    if (head.GetMergeID() != 0) {
        // An own merge without a value ends the method with success, so the extended merges are
        // not listed either.
        if (item->IsMergeValueEmpty()) return 0;
        const SItemMergeData* row = nullptr;
        // A merge id without data is passed over without an error, and the extended merges still
        // follow.
        if (CItemMergeManager::Instance()->GetMergeData(head.GetMergeID(), row) == 0 && row)
            if (mergeLine(row->wMergeID, item->GetMergeValue()) != 0) return -1;
    }
    const int32_t kinds = EqMergeKindCount();
    for (int32_t kind = 1; kind < kinds; ++kind) {
        const SEXTMERGEINFO* entry = EqExtMerge(item, kind);
        if (entry && entry->wMergeID != 0)
            if (mergeLine(entry->wMergeID, entry->wMergeValue) != 0) return -1;
    }
    return 0;
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipMerge")
}

// ---- identification -------------------------------------------------------------------------------------------------

void KOrvanTipReferenceData::Tip_AddEquipInfo(const SITEMATTR* attr) {
    // With only the table record at hand, the class alone decides. Weapons and classes 109 to 113
    // get the line, while armour passes the first test but gets no more than a debug line.
    K_GUARD_BEGIN
    const bool weaponLike = attr->IsWeaponClass() || attr->IsEquipClass109To113();
    if (!(weaponLike || attr->IsArmourClass()) || !CSysFunctionManager::IsSwitchOn(FO_EQUIPIDENTIFYNPC)) return;
    if (weaponLike)
        AddNewLineTipString(19132u, EqC(TipColors::kWhite), 0, 0);
    else if (IsDebugOutputOn())
        AddDebugLine(KBasicString(u"(DEBUG)Non-Identify Item"));
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipInfo")
}

void KOrvanTipReferenceData::Tip_AddEquipInfo(const CCompItemData* item) {
    // Uses the state of the item itself, so an armour piece can get a line here if the item
    // manager allows it to be identified.
    K_GUARD_BEGIN
    const bool debug = IsDebugOutputOn();
    if (debug) AddDebugLine(KBasicString(u"(DEBUG)IdentifyFlag=") + EqNumber(item->GetSPlayerItemIdentifyFlag()));
    const SITEMATTR* attr = EqItemAttr(item->GetItemID());
    if (!attr) return;
    const bool weaponLike = attr->IsWeaponClass() || attr->IsEquipClass109To113();
    if (!(weaponLike || attr->IsArmourClass())) return;
    if (CSysFunctionManager::IsSwitchOn(FO_EQUIPIDENTIFYNPC)) {
        // The order of the cases matters: an item without equipment info stops here, an item with
        // the flag set shows text 19133, and only one without the flag is asked whether it can be
        // identified.
        if (item->IsEquipInfoEmpty()) {
            if (debug) AddDebugLine(KBasicString(u"(DEBUG)*******NO EQUIPINFO*******"));
        } else if (item->GetSPlayerItemIdentifyFlag()) {
            AddNewLineTipString(19133u, EqC(TipColors::kLightBlue), 0, 0);
            if (item->IsItemEverIdentified() == 1) DebugChat(u"Debug: Tip_AddEquipInfo() SameValue");
        } else if (CItemManager::Instance()->IsCanUseEquipIdentify(item)) {
            AddNewLineTipString(19132u, EqC(TipColors::kWhite), 0, 0);
        } else if (debug) {
            AddDebugLine(KBasicString(u"(DEBUG)Non-Identify Item"));
        }
    }
    // Stands outside the switch test, so the raw values can be seen while identification is off.
    // It depends on the item info mode and not on the debug output, and other item classes have
    // already left above.
    if (IsItemInfoMode()) AddEquipValueDebugLines(*item);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipInfo")
}

// Lists the stored values as they are, without comparing them with the table. Unlike ItemSet it
// filters no attribute numbers, so entries 6 to 10 show up here although the comparisons ignore
// them.
void KOrvanTipReferenceData::AddEquipValueDebugLines(const CCompItemData& item) {
    K_GUARD_BEGIN
    // The label and key of an additive number, empty without its row.
    auto token = [](int32_t type) {
        SAdditiveToken row;
        KBasicString names(u" C.Name=");
        if (CItemMergeManager::Exists() && CItemMergeManager::Instance()->GetAddiTokenDataByType(type, row) == 0)
            names += EqText(uint32_t(row.nStringID)) + KBasicString(u" E.Name=") + KBasicString(row.wszEngName);
        else
            names += KBasicString(u" E.Name=");
        return names;
    };
    // Base values 0-3 raise the attribute numbers 2, 4, 3 and 5; value 4
    // has no number.
    constexpr int32_t kBaseAttr[4] = {2, 4, 3, 5};
    // Values of 0 are skipped, but the printed index stays the stored one, so gaps in the
    // numbering are normal.
    for (int32_t k = 0; k < 5; ++k) {
        const uint16_t value = item.GetEquipInfo_AdditiveValue(k);
        if (value == 0) continue;
        KBasicString line = KBasicString(u"(Debug)5Value[") + EqNumber(k);
        // The test also keeps the index inside kBaseAttr, which has no fifth element. Value 4
        // borrows text 19136, the label the add-on listing uses for the same value.
        if (k < 4)
            line += KBasicString(u"] Type=") + EqNumber(kBaseAttr[k]) + KBasicString(u" Value=") + EqNumber(value) +
                    token(kBaseAttr[k]);
        else
            line += KBasicString(u"] Type=NONE Value=") + EqNumber(value) + KBasicString(u" C.Name=") + EqText(19136);
        AddDebugLine(line);
    }
    const int32_t count = item.GetEquipInfo_AdditiveDataCount();
    for (int32_t i = 0; i < count; ++i) {
        const SEQUIPADDITIVE* entry = nullptr;
        // An entry that cannot be read is skipped while i still counts on, so the output shows
        // which position is missing.
        if (item.GetEquipInfo_AdditiveData(i, &entry) != 0 || !entry) continue;
        // Number and value are stored unsigned but printed as signed, so a stored 0xFFFFFFFF reads
        // as -1.
        AddDebugLine(KBasicString(u"(Debug)Addi[") + EqNumber(i) + KBasicString(u"/") + EqNumber(count) +
                     KBasicString(u"] Type=") + EqNumber(int32_t(entry->dwAttr)) + KBasicString(u" Value=") +
                     EqNumber(int32_t(entry->dwValue)) + token(int32_t(entry->dwAttr)));
    }
    K_GUARD_END(u"KOrvanTipReferenceData::AddEquipValueDebugLines")
}
