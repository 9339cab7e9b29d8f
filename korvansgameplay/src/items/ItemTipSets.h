#pragma once
// The attribute sets the equipment sections of the item tip compare
// (ItemTipGenerate_Equip.cpp, ItemTipGenerate_Addon.cpp): an add-on list as
// a set, the table set of an equipment (its add-ons plus attack 1 to number
// 2, attack 2 to 4, defence 1 to 3, defence 2 to 5) and the item set of a
// record (its four base values to the same numbers, plus its own additive
// entries of numbers 0-5 and 11-92). Defined in ItemTipGenerate_Equip.cpp.
//
// The 32-bit values of numbers 0-5 come partly from the server (the
// record's additive entries): their sums and the difference of an item
// value and a table value are taken in 64 bits and held to the 32-bit range,
// so a huge value shows the nearest limit rather than a wrapped number.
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
// own - table, held to the 32-bit range.
int32_t Difference(int32_t own, int32_t table);

}  // namespace ItemTipSets
