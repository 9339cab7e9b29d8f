#pragma once
// The game's text tables in a scratch game tree, for the suites of the
// string tables and the window manager:
//
//     ScratchGameTree tree("strings");
//     GameTextTables tables;                                  // a small valid set
//     tables.Set("RiriData/ClientSide2/StringInfo.KDat", "...");  // replace one file (UTF-8 source)
//     tables.Write(tree);                                     // every file as UTF-16 with its mark
//
// The set loads with region 0 and language 0: string ids 1, 2, 1199 and
// 1296 to 1299 with texts, account-service index 1 (string 1), script
// strings 1 and 2, mission key "Q1" (translation row 100).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTreeWriter.h"

class GameTextTables {
public:
    static constexpr const char* kBase = "RiriData/ClientSide2/StringInfo.KDat";
    static constexpr const char* kHome = "RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/StringInfo_R0_L0.KDat";
    static constexpr const char* kBRX = "RiriData/ClientSide1/BRXStringInfo.KDat";
    static constexpr const char* kScript = "RiriData/ClientSide1/ScriptStringInfo.KDat";
    static constexpr const char* kScriptTrans = "RiriData/ClientSide1/OtherLang/ScriptStringInfo.tran";
    static constexpr const char* kMissionKeys = "RiriData/ClientSide2/Mission/MissionStringInfo.dat";
    static constexpr const char* kUIBase = "RiriData/ClientSide2/UIStringInfo.KDat";
    static constexpr const char* kUIHome = "RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/UIStringInfo_R0_L0.KDat";

    static std::string Foreign(int region, int language) {
        const std::string r = std::to_string(region), l = std::to_string(language);
        return "RiriData/ClientSide2/MultiLangData_ClientSide/R" + r + "/L" + l + "/StringInfo_R" + r + "_L" + l + ".KDat";
    }
    static std::string MissionTrans(int region, int language) {
        const std::string r = std::to_string(region), l = std::to_string(language);
        return "RiriData/ClientSide2/MultiLangData_ClientSide/R" + r + "/L" + l + "/MissionStringTrans_R" + r + "_L" + l +
               ".dat";
    }

    GameTextTables() {
        const std::string texts =
            "#id\ttext\n1\tHello %s\n2\tDone\n1199\t%d seconds\n1296\tOK\n1297\tCancel\n1298\tYes\n1299\tNo\n";
        m_Files[kBase] = "#id\tnote\ttype\tcentre\n1\tx\t0\t0\n2\tx\t1\t3\n1199\tx\t0\t0\n1296\tx\t0\t0\n1297\tx\t0\t0\n"
                         "1298\tx\t0\t0\n1299\tx\t0\t0\n";
        m_Files[kHome] = texts;
        m_Files[kBRX] = "1\t1\tnote\n";
        m_Files[kScript] = "1\tGo\n2\tStop\n";
        m_Files[kScriptTrans] = "1\tGo1\tGo2\tGo3\tGo4\tGo5\tGo6\tGo7\tGo8\n2\tS1\tS2\tS3\tS4\tS5\tS6\tS7\tS8\n";
        m_Files[MissionTrans(0, 0)] = "100\tFind the key\t10\t20\t30\n";
        m_Files[kMissionKeys] = "Q1\t100\n";
        m_Files[kUIBase] = "0\tx\n5\tx\n";
        m_Files[kUIHome] = "0\tZero\n5\tFive\n";
    }

    // Replaces (or adds) a file; an empty text with remove removes it.
    void Set(const std::string& relative, const std::string& utf8) { m_Files[relative] = utf8; }
    void Remove(const std::string& relative) { m_Files.erase(relative); }
    // The string table of exactly these ids (and id 1, which the table
    // needs), each with its text (UTF-8), in rising order, every record of
    // type 0 and centre kind 0.
    void SetStrings(const std::map<int32_t, std::string>& texts) {
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        for (const auto& [id, text] : texts) {
            if (id == 1) continue;
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t" + text + "\n";
        }
        m_Files[kBase] = base;
        m_Files[kHome] = home;
    }
    // Adds these ids with their texts (UTF-8) after the rows the string table
    // holds, in the order given, every record of type 0 and centre kind 0.
    void AddStrings(const std::vector<std::pair<int, std::string>>& texts) {
        for (const auto& [id, text] : texts) {
            m_Files[kBase] += std::to_string(id) + "\tx\t0\t0\n";
            m_Files[kHome] += std::to_string(id) + "\t" + text + "\n";
        }
    }
    // Every file of another region and language (copies of the home files).
    void AddLanguage(int region, int language) {
        m_Files[Foreign(region, language)] = m_Files[kHome];
        m_Files[MissionTrans(region, language)] = m_Files[MissionTrans(0, 0)];
        const std::string r = std::to_string(region), l = std::to_string(language);
        m_Files["RiriData/ClientSide2/MultiLangData_ClientSide/R" + r + "/L" + l + "/UIStringInfo_R" + r + "_L" + l +
                ".KDat"] = m_Files[kUIHome];
    }
    void Write(const ScratchGameTree& tree) const {
        for (const auto& [relative, text] : m_Files)
            GameTreeWriter::WriteFileBytes(tree.Path(relative), GameTreeWriter::Utf16TextFromUtf8(text));
    }

    std::map<std::string, std::string> m_Files;
};
