#pragma once
// The text dump of every record an item id has in the loaded item tables:
// the attribute row, the equipment row, the set it belongs to (with its
// stages), the mount-stone row, the item information, the exchange lists
// that give or ask it, and the weapon and defence effect rows. Used by the
// item dump tool (tools/itemdump) and by its tests. UTF-8, one "key: value"
// a line; an id without an attribute row says so in one line.
#include <cstdint>
#include <string>

std::string DumpItemRecords(uint32_t itemId);
