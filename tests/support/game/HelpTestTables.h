#pragma once
// The help book's tables in a scratch game tree, with the string texts the
// help links, guide tips and event tips name:
//
//     ScratchGameTree tree("help");
//     HelpTestTables help;                       // a small valid book
//     help.AddString(16604, "No page");           // more string texts
//     help.m_strHelp = HelpTestTables::Row(...);  // replace a table (UTF-8)
//     help.Write(tree);                           // every file as UTF-16
//
// Loaded with region 0, language 0 and open version 1.
#include <map>
#include <string>
#include <utility>

#include "GameTextTablesTestSupport.h"

class HelpTestTables {
public:
    static constexpr const char* kHelp = "RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/HelpInfo_R0_L0.KDat";
    static constexpr const char* kLink = "RiriData/ClientSide1/LinkHelpInfo.KDat";

    // A help-table row: group key, -, group title, index, title, text and the
    // three visibility columns.
    static std::string Row(int key, const std::string& group, int index, const std::string& title,
                           const std::string& text, const std::string& visible = "1\t1\t1") {
        return std::to_string(key) + "\t-\t" + group + "\t" + std::to_string(index) + "\t" + title + "\t" + text + "\t" +
               visible + "\n";
    }
    // A link-table row with the same key and link ids in every region.
    static std::string LinkRow(int keyId, int linkId) {
        std::string row = "-";
        for (int region = 0; region <= 8; ++region) row += "\t" + std::to_string(keyId) + "\t" + std::to_string(linkId);
        return row + "\n";
    }

    HelpTestTables() {
        m_strHelp = "#key\t-\tgroup\tindex\ttitle\ttext\tv3\tv4\tv5\n" + Row(5, "Basics", 10, "Moving", "Walk<BR>Run") +
                    Row(5, "Basics", 20, "Talking", "") + Row(6, "Fights", 30, "Skills", "Use skills");
        m_strLink = "#links\n" + LinkRow(14000, 14001);
        AddString(14000, "Moving tip");
        AddString(14001, "Basics\\Moving");
    }

    void AddString(int id, const std::string& text) { m_Strings[id] = text; }
    // The entry's message type and centre-message type (0 and 0 otherwise).
    void SetTypes(int id, int message, int centre) { m_Types[id] = {message, centre}; }

    void Write(const ScratchGameTree& tree) const {
        GameTextTables tables;
        for (const auto& [id, text] : m_Strings) {
            const auto types = m_Types.find(id);
            const std::pair<int, int> type = types == m_Types.end() ? std::pair<int, int>{0, 0} : types->second;
            tables.m_Files[GameTextTables::kBase] +=
                std::to_string(id) + "\tx\t" + std::to_string(type.first) + "\t" + std::to_string(type.second) + "\n";
            tables.m_Files[GameTextTables::kHome] += std::to_string(id) + "\t" + text + "\n";
        }
        tables.Write(tree);
        GameTreeWriter::WriteFileBytes(tree.Path(kHelp), GameTreeWriter::Utf16TextFromUtf8(m_strHelp));
        GameTreeWriter::WriteFileBytes(tree.Path(kLink), GameTreeWriter::Utf16TextFromUtf8(m_strLink));
    }

    std::string m_strHelp;
    std::string m_strLink;
    std::map<int, std::string> m_Strings;  // ids above those of GameTextTables (1..1299)
    std::map<int, std::pair<int, int>> m_Types;
};
