#pragma once
#include <initializer_list>
#include <string>

#include "GameTextTablesTestSupport.h"
#include "KSingletonScope.h"
#include "base/StringInfoManager.h"

// A string table (a fresh CStringInfoManager read from a scratch tree) in
// which each id given reads "T" and the id, for the tests of what a window
// writes by string id:
//
//     NumberedStringTable strings(Singletons(), {19094, 19093});  // 19094 reads "T19094"
class NumberedStringTable {
public:
    NumberedStringTable(KSingletonScope& singletons, std::initializer_list<int> ids) : m_Tree("strings") {
        std::string base, texts;
        for (int id : ids) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            texts += std::to_string(id) + "\tT" + std::to_string(id) + "\n";
        }
        GameTextTables tables;  // the small valid set and these ids
        tables.Set(GameTextTables::kBase, tables.m_Files[GameTextTables::kBase] + base);
        tables.Set(GameTextTables::kHome, tables.m_Files[GameTextTables::kHome] + texts);
        tables.Write(m_Tree);
        m_nInit = singletons.Fresh<CStringInfoManager>()->Init();
    }
    int32_t InitResult() const { return m_nInit; }

private:
    ScratchGameTree m_Tree;
    int32_t m_nInit = -1;
};
