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

}  // namespace
