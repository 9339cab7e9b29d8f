// KOrvanTipReferenceData: the add-on listings and the equipment set section
// of the item tip.
#include "base/StringInfoManager.h"

#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "core/LogManager.h"
#include "items/ItemMergeManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "ui/KOrvanTipReferenceData.h"
#include "base/KPlayerFace.h"
#include "skills/ConstSet.h"
#include "skills/TalentManager.h"
#include "ItemTipSets.h"

namespace {

// The add-on listings walk the rows: HP, MP, the five base attributes, the
// four base values, then the rest in table order.
constexpr int32_t kAddonDisplayOrder[CItemMergeManager::kAdditiveTokenCount] = {
    0,  1,  6,  7,  8,  9,  10, 2,  3,  4,  5,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
    23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,
    46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68,
    69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87};

// The text of a string id as the string table answers it: an id without
// text gives the edition's error text, so a missing label shows as missing.
KBasicString AoText(uint32_t id) {
    KBasicString text;
    // The status of the lookup is dropped. Without a string manager the text stays empty, so
    // callers append nothing instead of failing.
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Asks whether the record really holds text. AoText cannot answer that, because a missing id still
// gives it a non-empty error text.
bool AoHasText(uint32_t id) {
    const SStringInfo* info = nullptr;
    return CStringInfoManager::Exists() && CStringInfoManager::Instance()->GetStringInfo(id, info) == 0 && info &&
           info->m_pstrText;
}

// Takes 64 bits so that any 32-bit value or difference fits. The cast picks one stream overload
// whatever type int64_t is on the platform.
KBasicString AoNumber(int64_t value) {
    KStringStream text;
    text << static_cast<long long>(value);
    return text;
}

KBasicString AoFormat(const char16_t* format, double value) {
    KBasicString text;
    text.sprintf(format, value);
    return text;
}

// The status is ignored and the pointer starts as null, so callers must test the result before
// they use it.
const SEQUIPMENTATTR* AoEquip(uint32_t itemId) {
    const SEQUIPMENTATTR* equip = nullptr;
    if (CItemManager::Exists()) CItemManager::Instance()->GetEquipmentData(itemId, equip);
    return equip;
}

// Accepts a null record, so the result of AoEquip can be passed straight in. On false the colour
// is left as it was, and the callers then drop what they were about to add.
bool AoRankColour(const SEQUIPMENTATTR* equip, KColor& colour) {
    uint32_t word = 0;
    if (!equip || CItemManager::GetEquipColorByRank(equip->byEquipRank, word) != 0) return false;
    colour = TipColor(word);
    return true;
}

}  // namespace

// Lists the table's add-ons when only the item id is known, so there are no item values to compare
// with. attr is read at once and must not be null.
void KOrvanTipReferenceData::Tip_AddEquipAddon4OnlyID(const SITEMATTR* attr) {
    K_GUARD_BEGIN
    const SEQUIPMENTATTR* equip = AoEquip(attr->unItemID);
    KColor colour;
    if (!AoRankColour(equip, colour)) return;
    Tip_AddEquipAddonAll4OnlyID(ItemTipSets::AddOnSet(equip->vecAddOn), colour, 1);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipAddon4OnlyID")
}

// Adds one entry for each attribute of the set that is not zero. With newLine set each entry opens
// its own line, otherwise it continues the current one.
void KOrvanTipReferenceData::Tip_AddEquipAddonAll4OnlyID(const SConstSet& set, const KColor& colour,
                                                         int32_t newLine) {
    K_GUARD_BEGIN
    const SAdditiveToken* rows = CItemMergeManager::AdditiveTokens();
    // The order array holds row positions in the token table, not attribute numbers. The number
    // that looks up the value is the row's nType, so the two must not be mixed.
    for (int32_t index : kAddonDisplayOrder) {
        const SAdditiveToken& row = rows[index];
        const int32_t value = set.GetValue(row.nType);
        if (value == 0) continue;
        KBasicString text = AoText(uint32_t(row.nStringID));
        // Only positive values need a sign here, since a negative number prints its own minus.
        if (value > 0) text += u"+";
        int32_t unit = 0;
        // An attribute without a unit ends the listing.
        if (CItemManager::GetItemAdditiveUnit(row.nType, unit, 1) != 0) return;
        if (unit == 3) continue;
        // Unit 0 is a plain number and unit 1 a whole percentage. What remains is counted in
        // tenths of a percent, so 125 reads +12.5%.
        if (unit == 0)
            text += AoNumber(value);
        else if (unit == 1)
            text += AoNumber(value) + KBasicString(u"%");
        else
            text += AoFormat(value < 0 ? u"%2.1f0%%" : u"%2.1f%%", double(float(value) / 10.0f));
        if (newLine)
            AddNewLineTipString(text, colour, 0, 0);
        else
            AddTipString(text, colour, 0, 0);
    }
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipAddonAll4OnlyID")
}

// Sets the table's values against those of this one item. Both sets use the same attribute
// numbers, which is what lets the listing subtract them row by row. Both pointers are read without
// a test.
void KOrvanTipReferenceData::Tip_AddEquipAddon4FullData(const SITEMATTR* attr, const CCompItemData* item) {
    K_GUARD_BEGIN
    const SEQUIPMENTATTR* equip = AoEquip(attr->unItemID);
    KColor colour;
    if (!AoRankColour(equip, colour)) return;
    const SConstSet table = ItemTipSets::TableSet(*equip);
    const SConstSet own = ItemTipSets::ItemSet(*item);
    // The fifth base value belongs to no attribute set and travels separately. It becomes 0 when
    // the switch is off or the item has no equipment info, and 0 hides the first line of the
    // listing.
    const int32_t identify = CSysFunctionManager::IsSwitchOn(FO_EQUIPIDENTIFYNPC) && item->pEquipInfo
                                 ? int32_t(item->pEquipInfo->arrwBaseValue[4])
                                 : 0;
    Tip_AddEquipAddonAll4IdentifiedEquip(attr->unItemID, table, own, identify, colour, 1);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipAddon4FullData")
}

// Prints the table value of each listed attribute, followed by what this item has above or below
// it. With 10 in the table and 13 on the item, the row starts with +10 and the difference 3 is
// appended.
void KOrvanTipReferenceData::Tip_AddEquipAddonAll4IdentifiedEquip(uint32_t itemId, const SConstSet& table,
                                                                  const SConstSet& own, int32_t identify,
                                                                  const KColor& colour, int32_t newLine) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    // The item record serves only as a check that the id is known; the values come from the
    // equipment record and the two sets.
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) return;
    const SEQUIPMENTATTR* equip = AoEquip(itemId);
    if (!equip) return;
    auto run = [&](const KBasicString& text) {
        if (newLine)
            AddNewLineTipString(text, colour, 0, 0);
        else
            AddTipString(text, colour, 0, 0);
    };
    const bool debug = IsDebugOutputOn();
    // Only the low byte counts, so a word of 0x0203 gives 3. A low byte of 0 skips the line even
    // if higher bits are set.
    const int32_t holes = identify & 0xFF;
    if (CSysFunctionManager::IsSwitchOn(FO_EQUIPIDENTIFYNPC) && holes != 0) {
        KBasicString text = AoText(19136);
        if (equip->nMaxHole > 0) text += u" ";
        text += AoNumber(equip->nMaxHole);
        // The table's number stands first and the item's surplus follows: 3 on the item against 2
        // in the table appends a difference of 1.
        AppendSignNumber_HideZero(text, holes - equip->nMaxHole, 1);
        run(text);
        if (debug) AddDebugLine(KBasicString(u"[DEBUG]nValue_New=") + AoNumber(holes));
    }
    // The add-on list alone decides which rows appear. Base attack and defence inside the table
    // set bring no row by themselves, and an attribute found only on the item is not listed.
    const SConstSet listed = ItemTipSets::AddOnSet(equip->vecAddOn);
    const SAdditiveToken* rows = CItemMergeManager::AdditiveTokens();
    for (int32_t index : kAddonDisplayOrder) {
        const SAdditiveToken& row = rows[index];
        if (listed.GetValue(row.nType) == 0) continue;
        const int32_t t = table.GetValue(row.nType);
        const int32_t i = own.GetValue(row.nType);
        const int32_t d = ItemTipSets::Difference(i, t);
        KBasicString text = AoText(uint32_t(row.nStringID));
        if (t > 0) text += u"+";
        int32_t unit = 0;
        // As in the listing by id alone, a failed unit lookup ends everything here; rows already
        // added stay in the tip.
        if (CItemManager::GetItemAdditiveUnit(row.nType, unit, 1) != 0) return;
        if (unit == 0) {
            text += AoNumber(t);
            AppendSignNumber_HideZero(text, d, 1);
            run(text);
        } else if (unit == 1) {
            text += AoNumber(t) + KBasicString(u"%");
            AppendPercentNumber_HideZero(text, float(d), 1);
            run(text);
        } else if (unit == 2) {
            // Unit 2 values are handed over undivided, whereas the listing by id alone divides by
            // ten itself before formatting.
            AppendThousandthsNumber_HideZero(text, float(t), 0);
            AppendThousandthsNumber_AvoidZero(text, float(d), 1);
            run(text);
        }
        // Shows the item's own raw value, also after a row whose unit matched none of the branches
        // and so printed nothing.
        if (debug) AddDebugLine(KBasicString(u"[DEBUG]nValue_New=") + AoNumber(i));
    }
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipAddonAll4IdentifiedEquip")
}

// ---- equipment set --------------------------------------------------------------------------------------------------

void KOrvanTipReferenceData::Tip_AddEquipPackage(const SITEMATTR* attr, const void* setArg) {
    // setArg is the player whose equipment is looked at, and null means the main player. The cast
    // from an untyped pointer cannot be checked, so a caller must pass a real KPlayerBase.
    K_GUARD_BEGIN
    const KPlayerFace player =
        setArg ? KPlayerFace(static_cast<KPlayerBase*>(const_cast<void*>(setArg))) : KPlayerFace::MainPlayer();
    if (!player) return;
    const SEQUIPMENTATTR* equip = AoEquip(attr->unItemID);
    if (!equip) return;
    // The character type comes from the server: a race beyond the table's
    // five has no set.
    const uint32_t race = player.GetRace();
    if (race >= equip->arrnSetIDByRace.size()) return;
    // The set id for the player's race comes first and the common nSetID is the fallback. When
    // both are 0 the item belongs to no set and the section is left out.
    int32_t setId = equip->arrnSetIDByRace[race];
    if (setId == 0) setId = equip->nSetID;
    if (setId == 0) return;
    // A set id beyond the set table's keys is a missing set: logged like one.
    const SEQUIPMENTSETATTR* set = nullptr;
    // The range test must stand before the cast: 65537 cut to 16 bits would be 1 and show some
    // other set. The manager needs no further test, because a found equipment record proves that
    // it exists.
    if (setId < 0 || setId > 0xFFFF || CItemManager::Instance()->GetEquipmentSetData(uint16_t(setId), set) != 0 ||
        !set) {
        CLogManager::Instance()->LogMessage(
            LOG_ERROR, 0,
            u"KOrvanTipReferenceData::Tip_AddEquipPackage() EquipmentSet Data NotFound. wItemID=%d, wEquipmentSetID=%d\n",
            int32_t(attr->unItemID), setId);
        if (IsDebugOutputOn())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug: Tip_AddEquipPackage() dwEquipmentSetID=%d", setId);
        return;
    }
    AddBlankLine();
    KColor colour;
    if (!AoRankColour(equip, colour)) return;
    const KColor grey = TipColor(TipColors::kDebugGrey);
    AddNewLineTipString(set->strSetName + KBasicString(u" ") + AoText(18918), kTipWidth, 0, colour, 0, 0);
    if (IsDebugOutputOn())
        AddDebugLine(KBasicString(u"(Debug: dwEquipmentSetID=") + AoNumber(setId) + KBasicString(u")"));
    // A zero id is an empty slot of the set. Pieces without an item record, or whose class gives
    // no place on the player, are skipped as well, so the list may be shorter than the array.
    for (int32_t pieceId : set->arrnItemID) {
        if (pieceId == 0) continue;
        const SITEMATTR* piece = nullptr;
        if (CItemManager::Instance()->GetItemData(uint32_t(pieceId), piece) != 0 || !piece) continue;
        CCompItemData* worn = nullptr;
        if (player.GetDollEquip(CItemManager::TransEquipClassify2Index(piece->wClassify), worn) == -1) continue;
        // Only the very same item id counts as worn. An empty place leaves the pointer null, and
        // the piece is then shown in grey.
        const bool wearing = worn && worn->GetItemID() == uint32_t(pieceId);
        AddNewLineTipString(piece->strItemName, kTipWidth, 0, wearing ? colour : grey, 1, 2);
    }
    const int32_t worn = player.GetPackageEquipMatchCount(attr->unItemID);
    const KColor amber = TipColor(TipColors::kAmber);
    // Stages count worn pieces from 3 to 6 and sit at indices 0 to 3. With 4 pieces worn, stages 3
    // and 4 are amber while 5 and 6 stay grey but are still listed.
    for (int32_t stage = 3; stage <= 6; ++stage) {
        const bool active = stage <= worn;
        Tip_AddEquipPackageAddon(stage, ItemTipSets::AddOnSet(set->arrvecStageAddOn[size_t(stage - 3)]), active ? amber : grey);
    }
    // Stage 3 has no talent. The leading 0 keeps the index equal to stage minus 3, so stage 4
    // reads wTalentID1 and stage 6 reads wTalentID3.
    const uint16_t talents[4] = {0, set->wTalentID1, set->wTalentID2, set->wTalentID3};
    for (int32_t stage = 3; stage <= 6; ++stage) {
        const uint16_t talentId = talents[stage - 3];
        if (talentId == 0) continue;
        const bool active = stage <= worn;
        const STalentData* talent =
            CTalentManager::Exists() ? CTalentManager::Instance()->GetTalentData(talentId) : nullptr;
        // A talent id without data loses its line, but the debug line below still names the id.
        if (talent)
            AddNewLineTipString(AoText(19019) + AoNumber(stage) + AoText(19020) + talent->strName, kTipWidth,
                                kTipWidth, active ? amber : grey, 1, 0);
        if (IsDebugOutputOn())
            AddDebugLine(KBasicString(active ? u"(Debug: EquipSet Enable TalentID=" : u"(Debug: EquipSet Disable TalentID=") +
                         AoNumber(talentId) + KBasicString(u")"));
    }
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipPackage")
}

// Collects the bonuses of one stage into a single line, in table order and not in the display
// order of the add-on listings. The line is added only at the end, so an early return drops the
// whole stage.
void KOrvanTipReferenceData::Tip_AddEquipPackageAddon(int32_t pieces, const SConstSet& set, const KColor& colour) {
    K_GUARD_BEGIN
    KBasicString list;
    const SAdditiveToken* rows = CItemMergeManager::AdditiveTokens();
    for (int32_t index = 0; index < CItemMergeManager::kAdditiveTokenCount; ++index) {
        const SAdditiveToken& row = rows[index];
        const int32_t value = set.GetValue(row.nType);
        if (value == 0) continue;
        // The label is tested first because AoText would put the error text in the middle of the
        // list.
        if (!AoHasText(uint32_t(row.nStringID))) {
            if (IsDebugOutputOn())
                CStringInfoManager::Instance()->ShowGameMessage(
                    u"Debug: Tip_AddEquipPackageAddon() nChineseNameStringID=%d", row.nStringID);
            return;
        }
        int32_t unit = 0;
        if (CItemManager::GetItemAdditiveUnit(row.nType, unit, 1) != 0) return;
        if (unit == 3) continue;
        KBasicString part = AoText(uint32_t(row.nStringID));
        if (unit == 0) {
            AppendSignNumber(part, value, 0);
        } else {
            if (value > 0) part += u"+";
            // Both cases print one decimal: a unit 1 value of 5 reads +5.0, and 125 in any other
            // remaining unit is divided by ten to +12.5.
            part += AoFormat(u"%2.1f", unit == 1 ? double(value) : double(float(value) / 10.0f));
        }
        if (!list.IsEmpty()) list += u", ";
        list += part;
    }
    // A stage without bonuses gets no line, so no heading stands alone.
    if (list.IsEmpty()) return;
    AddNewLineTipString(AoText(19017) + AoNumber(pieces) + AoText(19018) + list, kTipWidth, kTipWidth, colour, 1, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddEquipPackageAddon")
}
