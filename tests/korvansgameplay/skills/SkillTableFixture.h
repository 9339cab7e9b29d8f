#pragma once
// A scratch game tree for the skill tables: rows are built as columns with
// defaults and written as UTF-16 tables where the managers read them, with
// their translation files for region 0, language 0.
//
//     SkillTableTest: tree, region and open version, switch record,
//     singletons deleted at the end, every UI string answering "T<id>".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineScopes.h"
#include "GameConfigTestTree.h"
#include "GameScopes.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "ValueScope.h"
#include "files/KSystemConfig.h"
#include "base/WorldTables.h"
#include "../world/WorldTableFixture.h"

// A row of n columns, each fill unless set: the world tables' row.
using SkillRow = WorldRow;

inline std::string SkillLines(const std::vector<SkillRow>& rows) { return Lines(rows); }

// The level of the first captured line that contains the text; -1 when
// none does. The tables give each of their load lines a level of its own.
inline int LevelOf(const KLogCapture& log, std::u16string_view text) {
    for (const KLogCaptureEntry& entry : log.Entries())
        if (entry.message.find(text) != std::u16string::npos) return entry.level;
    return -1;
}

class SkillTableTest : public ::testing::Test {
protected:
    SkillTableTest() {
        KSystemConfig::Instance()->m_nRegionNo = 0;
        KSystemConfig::Instance()->m_nNowLanguage = 0;
        KSystemConfig::Instance()->m_nOpenVersion = 1;
        KSystemConfig::Instance()->m_bTolerateLangMismatch = 0;
        m_pPreviousLookup = WorldTables::SetStringLookup(&Lookup);
    }
    ~SkillTableTest() override { WorldTables::SetStringLookup(m_pPreviousLookup); }

    void Write(const std::string& relative, const std::string& utf8) { m_Tree.WriteText(relative, utf8); }
    // The translation file of a table for region 0, language 0.
    void WriteTrans(const std::string& name, const std::string& utf8) {
        Write("RiriData/Common2/MultiLangData_Common/R0/L0/" + name + "_R0_L0.KDat", utf8);
    }
    static int Lookup(int32_t id, KBasicString& out) {
        out.sprintf(u"T%d", id);
        return 0;
    }

    GameConfigTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    FeatureSwitchScope m_Switches;
    WorldTables::FStringLookup m_pPreviousLookup = nullptr;
};
