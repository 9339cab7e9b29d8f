// The login screens' sample layout as a player reads it: text typed into an
// edit on the skin's dark field (the account and password, the character's
// name, the password input's fields) must be drawn light, since an edit
// without a colour draws black.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestPaths.h"

namespace {

struct SEditOnDarkField {
    std::string where;
    int red = 0, green = 0, blue = 0;
};

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void CollectEdits(const TiXmlElement* element, const std::string& path, std::vector<SEditOnDarkField>& out) {
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* kind = child->Attribute("Kind");
        const std::string here = path + "/" + (kind ? kind : child->Value());
        const char* picture = child->Attribute("CutPicSet");
        // The pop-up input's fields draw no picture: each look's back holds
        // their dark boxes.
        const bool onPopupBack = path.find("/KOrvanPopupInputDlg") != std::string::npos;
        if (kind && EndsWith(kind, "Edit") &&
            ((picture && std::string(picture) == "NWINDOW.UIBACK") || (!picture && onPopupBack))) {
            SEditOnDarkField edit;
            edit.where = here + " at line " + std::to_string(child->Row());
            child->QueryIntAttribute("FontColorR", &edit.red);
            child->QueryIntAttribute("FontColorG", &edit.green);
            child->QueryIntAttribute("FontColorB", &edit.blue);
            out.push_back(edit);
        }
        CollectEdits(child, here, out);
    }
}

TEST(LoginLayoutReadability, EveryEditOnTheDarkFieldDrawsItsTextLight) {
    const std::string file =
        (KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState2.xml").string();
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(file.c_str())) << file;
    std::vector<SEditOnDarkField> edits;
    CollectEdits(document.RootElement(), "", edits);
    // The account and password, the character's name, the password input's three fields.
    ASSERT_GE(edits.size(), 6u);
    for (const SEditOnDarkField& edit : edits) {
        EXPECT_GE(edit.red, 200) << edit.where;
        EXPECT_GE(edit.green, 200) << edit.where;
        EXPECT_GE(edit.blue, 200) << edit.where;
    }
}

// The character list's deletion line is "Deleted in", a space, the days, a
// space and the day label, then the same for the hours: the labels the line
// is made of carry no spaces of their own, which would double the line's.
TEST(LoginLayoutReadability, TheDeletionLinesLabelsHoldNoSpacesOfTheirOwn) {
    const std::filesystem::path folder =
        KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "MultiLangData_ClientSide";
    int tables = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("StringInfo_", 0) != 0) continue;
        ++tables;
        std::ifstream in(entry.path());
        std::string line;
        int found = 0;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            const std::string id = line.substr(0, tab), text = line.substr(tab + 1);
            if (id != "16234" && id != "16235" && id != "16236") continue;
            ++found;
            ASSERT_FALSE(text.empty()) << name << " " << id;
            EXPECT_NE(text.front(), ' ') << name << " " << id << ": \"" << text << "\"";
            EXPECT_NE(text.back(), ' ') << name << " " << id << ": \"" << text << "\"";
        }
        EXPECT_EQ(found, 3) << name;
    }
    EXPECT_GE(tables, 4);
}

}  // namespace
