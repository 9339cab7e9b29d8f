#pragma once
// The attribute sets the equipment sections of the item tip compare
// (ItemTipGenerate_Equip.cpp, ItemTipGenerate_Addon.cpp): an add-on list as
// a set, the table set of an equipment (its add-ons plus attack 1 to number
// 2, attack 2 to 4, defence 1 to 3, defence 2 to 5) and the item set of a
// record (its four base values to the same numbers, plus its own additive
// entries of numbers 0-5 and 11-92). Defined in ItemTipGenerate_Equip.cpp.
#include <cstdint>

#include "base/ItemRecords.h"
#include "skills/ConstSet.h"

class CCompItemData;

namespace ItemTipSets {

void AddPair(SConstSet& set, int32_t type, int32_t value);
void AddAddOns(SConstSet& set, const AddOnList& list);
SConstSet AddOnSet(const AddOnList& list);
SConstSet TableSet(const SEQUIPMENTATTR& equip);
SConstSet ItemSet(const CCompItemData& item);

}  // namespace ItemTipSets
