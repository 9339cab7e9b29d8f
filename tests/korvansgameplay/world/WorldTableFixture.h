#pragma once
// A scratch game tree for the world-data tables: rows are built as columns
// with defaults and written as UTF-16 tables where the managers read them.
//
//     WorldTableTest: tree, region and open version, switch record,
//     singletons deleted at the end, string look-up answering every id
//     except those in MissingStrings().
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "GameConfigTestTree.h"
#include "GameScopes.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "ValueScope.h"
#include "KSingletonScope.h"
#include "files/KSystemConfig.h"
#include "base/WorldTables.h"

// A row of n columns, each "0" unless set.
struct WorldRow {
    std::vector<std::string> cols;
    explicit WorldRow(int n, const std::string& fill = "0") : cols(size_t(n), fill) {}
    WorldRow& Set(int c, const std::string& v) {
        if (c >= int(cols.size())) cols.resize(size_t(c) + 1, "0");
        cols[size_t(c)] = v;
        return *this;
    }
    WorldRow& Cut(int n) {
        cols.resize(size_t(n));
        return *this;
    }
    std::string Line(char sep = '\t') const {
        std::string s;
        for (size_t i = 0; i < cols.size(); ++i) s += (i ? std::string(1, sep) : "") + cols[i];
        return s + "\n";
    }
};

inline std::string Lines(const std::vector<WorldRow>& rows) {
    std::string s;
    for (const WorldRow& r : rows) s += r.Line();
    return s;
}

class WorldTableTest : public ::testing::Test {
protected:
    WorldTableTest() {
        KSystemConfig::Instance()->m_nRegionNo = 0;
        KSystemConfig::Instance()->m_nOpenVersion = 1;
        s_pMissing = &m_Missing;
        m_pPreviousLookup = WorldTables::SetStringLookup(&Lookup);
    }
    ~WorldTableTest() override {
        WorldTables::SetStringLookup(m_pPreviousLookup);
        s_pMissing = nullptr;
    }

    void Write(const std::string& relative, const std::string& utf8) { m_Tree.WriteText(relative, utf8); }
    void SetRegion(int32_t region) { KSystemConfig::Instance()->m_nRegionNo = region; }
    void SetOpenVersion(int32_t version) { KSystemConfig::Instance()->m_nOpenVersion = version; }
    std::set<int32_t>& MissingStrings() { return m_Missing; }

    static int Lookup(int32_t id, KBasicString& out) {
        if (s_pMissing && s_pMissing->count(id)) return -1;
        out.sprintf(u"T%d", id);
        return 0;
    }

    GameConfigTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    FeatureSwitchScope m_Switches;
    std::set<int32_t> m_Missing;
    WorldTables::FStringLookup m_pPreviousLookup = nullptr;
    static inline std::set<int32_t>* s_pMissing = nullptr;
};
