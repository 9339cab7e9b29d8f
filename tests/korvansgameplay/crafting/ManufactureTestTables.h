#pragma once
// The item set of ItemTestTables for the manufacture suites: its tables and
// string rows (with the suite's own, in rising order, after the default
// string set) written into the scratch tree, then the string manager, both
// manufacture managers and the item manager started afresh.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "ItemTestTables.h"
#include "KSingletonScope.h"
#include "base/StringInfoManager.h"
#include "items/ItemManager.h"
#include "items/ItemManufactureManager.h"
#include "items/SiegeManufactureManager.h"

// -100 when the string tables do not load, else the item manager's Init.
inline int LoadManufactureItemSet(KSingletonScope& singletons, const ScratchGameTree& tree,
                                  const ItemTestTables& tables, std::vector<std::pair<int, std::string>> texts) {
    std::sort(texts.begin(), texts.end());
    GameTextTables strings;
    strings.AddStrings(texts);
    strings.Write(tree);
    tables.Write(tree.Root());
    if (singletons.Fresh<CStringInfoManager>()->Init() != 0) return -100;
    singletons.Fresh<CItemManufactureManager>();
    singletons.Fresh<CSiegeManufactureManager>();
    return singletons.Fresh<CItemManager>()->Init();
}
