#pragma once
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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
        GameTextTables tables;  // the small valid set and these ids, in rising order
        tables.Set(GameTextTables::kBase, InRisingOrder(tables.m_Files[GameTextTables::kBase] + base));
        tables.Set(GameTextTables::kHome, InRisingOrder(tables.m_Files[GameTextTables::kHome] + texts));
        tables.Write(m_Tree);
        m_nInit = singletons.Fresh<CStringInfoManager>()->Init();
    }
    int32_t InitResult() const { return m_nInit; }

private:
    // The table's comment lines first, then its rows by rising id (the
    // string table refuses ids out of order; an id below the small set's
    // last one goes among them).
    static std::string InRisingOrder(const std::string& table) {
        std::string comments;
        std::vector<std::pair<long, std::string>> rows;
        size_t start = 0;
        while (start < table.size()) {
            size_t end = table.find('\n', start);
            if (end == std::string::npos) end = table.size();
            const std::string line = table.substr(start, end - start);
            start = end + 1;
            if (line.empty()) continue;
            if (line[0] == '#')
                comments += line + "\n";
            else
                rows.emplace_back(std::strtol(line.c_str(), nullptr, 10), line);
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& row : rows) comments += row.second + "\n";
        return comments;
    }

    ScratchGameTree m_Tree;
    int32_t m_nInit = -1;
};
