// docs/keys.md against the key mapper's default table: every key the table
// binds has its row in the document (the key as the Hot keys window shows
// it, and the command's name), and the document names no key the table
// does not bind to that command.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "TestPaths.h"
#include "options/KKbSetConfig.h"
#include "options/KOrvansInputMapper.h"

namespace {

// key text -> command name ("#33" for the table's two unnamed commands).
using KeyRows = std::multimap<std::string, std::string>;

std::string Narrow(const KBasicString& text) {
    std::string out;
    for (char16_t c : text.View()) out += char(c);
    return out;
}

// The rows of the document's key tables: a first cell of one key in
// backticks and a second cell of one command in backticks
// ("| `SHIFT+P` | `TOGGLE_PETDLG` | the pet page |"; a key holding a
// backtick in a double-backtick span: "| `` SHIFT+` `` | ..."). Other
// tables and lines (the mouse, the chat line) are the document's own.
KeyRows ReadKeyDocument(const std::string& text) {
    static const std::regex row(
        R"(^\|\s*(?:`` (.+?) ``|`([^`]+)`)\s*\|\s*`([A-Z0-9_]+|#[0-9]+)`\s*\|)");
    KeyRows rows;
    std::istringstream in(text);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, row)) rows.emplace(m[1].matched ? m[1].str() : m[2].str(), m[3].str());
    return rows;
}

KeyRows TableRows(KOrvansInputMapper& mapper) {
    mapper.CreateCmdToStrMap();
    KeyRows rows;
    for (auto it = mapper.m_mapKeyToCmd.Begin(); !it.IsEnd(); it.Next()) {
        KBasicString shown;
        mapper.GetStrByCmd(it.Value(), shown);
        const KBasicString* name = mapper.m_mapCmdId.FindValue(it.Value());
        rows.emplace(Narrow(shown), name ? Narrow(*name) : "#" + std::to_string(it.Value()));
    }
    return rows;
}

// One line per difference, naming the key and the command.
std::vector<std::string> CompareKeyDocument(const KeyRows& document, const KeyRows& table) {
    auto has = [](const KeyRows& rows, const std::pair<const std::string, std::string>& row) {
        auto [first, last] = rows.equal_range(row.first);
        return std::any_of(first, last, [&](const auto& r) { return r.second == row.second; });
    };
    std::vector<std::string> problems;
    for (const auto& row : table)
        if (!has(document, row)) problems.push_back("missing from the document: " + row.first + " " + row.second);
    for (const auto& row : document)
        if (!has(table, row)) problems.push_back("not bound by the key table: " + row.first + " " + row.second);
    return problems;
}

class KeyDocumentTest : public GameTestFixture {
protected:
    KeyDocumentTest() { Singletons().Fresh<KKbSetConfig>(); }
};

TEST_F(KeyDocumentTest, TheDocumentListsEveryDefaultKeyAndNoOther) {
    KOrvansInputMapper mapper;
    std::ifstream file(KorvansSourceDir() / "docs" / "keys.md");
    ASSERT_TRUE(file) << "docs/keys.md";
    std::stringstream text;
    text << file.rdbuf();
    const KeyRows table = TableRows(mapper);
    ASSERT_EQ(table.size(), size_t(KOrvansInputMapper::kDefaultBindingCount));
    for (const std::string& problem : CompareKeyDocument(ReadKeyDocument(text.str()), table))
        ADD_FAILURE() << "docs/keys.md: " << problem;
}

TEST_F(KeyDocumentTest, TheComparisonNamesAMissingRowAndAKeyTheTableDoesNotBind) {
    KOrvansInputMapper mapper;
    KeyRows document = TableRows(mapper);
    // I opens the backpack; the document forgets it and claims Y for it.
    document.erase(document.find("I"));
    const std::string text = [&] {
        std::string out = "| Key | Command | What it does |\n|---|---|---|\n";
        for (const auto& [key, command] : document)
            out += (key.find('`') != std::string::npos ? "| `` " + key + " `` | `" : "| `" + key + "` | `") +
                   command + "` | x |\n";
        return out + "| `Y` | `TOGGLE_INVENTORY` | the backpack |\n| Right mouse button | turns the camera |\n";
    }();
    const std::vector<std::string> problems = CompareKeyDocument(ReadKeyDocument(text), TableRows(mapper));
    EXPECT_EQ(problems, (std::vector<std::string>{"missing from the document: I TOGGLE_INVENTORY",
                                                  "not bound by the key table: Y TOGGLE_INVENTORY"}));
}

// The function bar's buttons are captioned with the keys that open the same
// windows (the tutorial's lesson names them by their captions): in the
// sample layout and in the tutorial's. The buttons are taken in the bar's
// order, those a feature switch adds (the pet and guild buttons) left out;
// the random missions' button, which no key opens, bears no key's letter.
TEST_F(KeyDocumentTest, TheFunctionBarsCaptionsAreTheKeysOfItsWindows) {
    KOrvansInputMapper mapper;
    mapper.CreateCmdToStrMap();
    auto keyOf = [&](const std::string& command) {
        for (auto it = mapper.m_mapKeyToCmd.Begin(); !it.IsEnd(); it.Next()) {
            const KBasicString* name = mapper.m_mapCmdId.FindValue(it.Value());
            if (!name || Narrow(*name) != command) continue;
            KBasicString shown;
            mapper.GetStrByCmd(it.Value(), shown);
            return Narrow(shown);
        }
        return std::string();
    };
    // The captioned buttons in the bar's order (the hide-players button,
    // which the main bar has first, shows a picture).
    const char* const commands[] = {nullptr,           "TOGGLE_CHARACTER", "TOGGLE_INVENTORY", "TOGGLE_SKILL",
                                    "TOGGLE_SOCIAL",   "TOGGLE_MISSION",   "TOGGLE_EMOTION",   "TOGGLE_HELP",
                                    "TOGGLE_SYSTEM",   "TOGGLE_ZUSTORE"};
    const auto folder = KorvansSourceDir() / "data" / "RiriData" / "ClientSide2";
    for (auto [file, kind] : {std::pair{"WindowState.xml", "KOrvanFunctionDlg"},
                              std::pair{"WindowState3.xml", "KOrvanTutorialFunctionDlg"}}) {
        SCOPED_TRACE(file);
        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile((folder / file).string().c_str()));
        const TiXmlElement* bar = nullptr;
        std::vector<const TiXmlElement*> open{doc.RootElement()};
        while (!open.empty() && !bar) {
            const TiXmlElement* e = open.back();
            open.pop_back();
            if (std::string(e->Value()) == "Window" && e->Attribute("Kind") && std::string(e->Attribute("Kind")) == kind)
                bar = e;
            for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) open.push_back(c);
        }
        ASSERT_NE(bar, nullptr) << kind;
        std::vector<std::string> captions;
        for (const TiXmlElement* c = bar->FirstChildElement("Child"); c; c = c->NextSiblingElement("Child"))
            if (c->Attribute("Kind") && std::string(c->Attribute("Kind")) == "KButton" && !c->Attribute("Switch") &&
                c->Attribute("Title"))
                captions.push_back(c->Attribute("Title"));
        ASSERT_GE(captions.size(), std::size(commands));
        for (size_t i = 0; i < std::size(commands); ++i) {
            const std::string& caption = captions[i];
            if (!commands[i]) {
                for (const auto& row : TableRows(mapper))
                    EXPECT_NE(row.first, caption) << "the random missions' button bears the key of " << row.second;
                continue;
            }
            EXPECT_EQ(caption, keyOf(commands[i])) << "the button of " << commands[i];
        }
        // The pet and guild buttons a feature switch adds (regions 3 and 6)
        // bear their Shift keys, the Shift written as an arrow: the guild's
        // is no second "G" beside the social button's.
        std::vector<std::string> switched;
        for (const TiXmlElement* c = bar->FirstChildElement("Child"); c; c = c->NextSiblingElement("Child"))
            if (c->Attribute("Switch") && std::string(c->Attribute("Switch")) == "ENABLEPETGUILDFUNCBTN" &&
                c->Attribute("Title"))
                switched.push_back(c->Attribute("Title"));
        ASSERT_EQ(switched.size(), 2u);
        const char* const switchedCommands[] = {"TOGGLE_PETDLG", "TOGGLE_GUILDDLG"};
        for (size_t i = 0; i < 2; ++i) {
            std::string key = keyOf(switchedCommands[i]);
            ASSERT_EQ(key.rfind("SHIFT+", 0), 0u) << key;
            EXPECT_EQ(switched[i], "\u21e7" + key.substr(6)) << "the button of " << switchedCommands[i];
        }
    }
}

}  // namespace
