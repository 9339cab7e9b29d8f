#pragma once
// Title rows for the title tests and a tree with the nine title files.
#include <string>

#include "CharacterTableFixture.h"

struct TitleRow {
    WorldRow row{45, "0"};
    TitleRow(int type, int flag, int group, int level, const std::string& members, int kills = 0) {
        row.Set(0, std::to_string(type)).Set(1, "t").Set(2, std::to_string(flag)).Set(5, std::to_string(group));
        row.Set(6, std::to_string(1000 + flag + 100 * type)).Set(7, std::to_string(level));
        row.Set(8, std::to_string(5000 + 100 * type + 10 * group + level)).Set(9, members).Set(10, std::to_string(kills));
        row.Set(13, "PIC").Set(14, "0").Set(15, "255,245,0").Set(16, "1");
        for (int c = 18; c < 45; ++c) row.Set(c, "1");
    }
    TitleRow& Set(int c, const std::string& v) {
        row.Set(c, v);
        return *this;
    }
    TitleRow& Adjective() { return Set(3, "1"); }
    std::string Line() const { return row.Line(); }
};

inline const char* const kTitleFileNames[9] = {"TheBoss", "TheBase", "TheItem", "TheExplore", "TheRank",
                                               "TheLife", "TheActivity", "TheMission", "TheMonsterBook"};

class EntitleTableTest : public CharacterTableTest {
protected:
    // Writes every title file with one harmless row of a type it holds,
    // then the given files in place of theirs.
    void WriteTitleFiles(int index = -1, const std::string& rows = "") {
        static const int kTypeOf[9] = {0, 3, 11, 10, 9, 6, 13, 12, 16};
        for (int i = 0; i < 9; ++i) {
            const std::string path = std::string("RiriData/Common1/Entitle/Entitle_") + kTitleFileNames[i] + ".KDat";
            Write(path, i == index ? rows : "# titles\n" + TitleRow(kTypeOf[i], 0, 0, 0, "1").Line());
        }
    }
};
