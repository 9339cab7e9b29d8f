// The sample layouts as a player reads them: every framed dialog shows a
// title in its title band, and every number the function bar, the backpack
// (the game's and the tutorial's) and the character window's role page show
// has its caption beside it or above it, with no caption or number standing
// on another.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"

namespace {

constexpr int kTitleBand = 20;  // the window frame's title band (the skin's)

std::string Attr(const TiXmlElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v ? v : "";
}
int IntAttr(const TiXmlElement* e, const char* name) {
    int v = 0;
    e->QueryIntAttribute(name, &v);
    return v;
}
// A label draws its own text (its "Text", "UIStrID" or "StringInfoID"),
// never a window title: a "Title" on it is read and not shown.
bool IsLabel(const TiXmlElement* e) {
    const std::string kind = Attr(e, "Kind");
    return kind == "KLabel" || kind == "KSimpleLabel";
}
bool ShowsText(const TiXmlElement* e) {
    if (IsLabel(e))
        return !Attr(e, "Text").empty() || !Attr(e, "UIStrID").empty() || !Attr(e, "StringInfoID").empty();
    return !Attr(e, "Title").empty() || !Attr(e, "TitleUIStrID").empty() || !Attr(e, "Text").empty();
}
void CollectElements(const TiXmlElement* e, std::vector<const TiXmlElement*>& out) {
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        out.push_back(c);
        CollectElements(c, out);
    }
}
bool FramedWindow(const TiXmlElement* e) {
    return e && Attr(e, "CutPicSet") == "NWINDOW.UIBACK" && Attr(e, "CutPicY") == "144";
}

std::vector<std::string> SampleLayoutFiles() {
    const auto folder = KorvansSourceDir() / "data" / "RiriData" / "ClientSide2";
    return {(folder / "WindowState.xml").string(), (folder / "WindowState2.xml").string(),
            (folder / "WindowState3.xml").string()};
}

void CollectWindows(const TiXmlElement* e, std::vector<const TiXmlElement*>& out) {
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (std::string(c->Value()) == "Window") out.push_back(c);
        CollectWindows(c, out);
    }
}

struct SRect {
    int x = 0, y = 0, w = 0, h = 0;
    std::string what;
    bool Overlaps(const SRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

SRect RectOf(const TiXmlElement* e) {
    return {IntAttr(e, "X"), IntAttr(e, "Y"), IntAttr(e, "Width"), IntAttr(e, "Height"),
            Attr(e, "Kind") + " \"" + Attr(e, "Title") + "\" at line " + std::to_string(e->Row())};
}

bool IsNumberText(const std::string& t) {
    if (t.empty()) return false;
    for (char c : t)
        if (!(c >= '0' && c <= '9') && c != '/') return false;
    return true;
}

class SampleLayoutReadabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& file : SampleLayoutFiles()) {
            TiXmlDocument& doc = *m_Docs.emplace_back(std::make_unique<TiXmlDocument>());
            ASSERT_TRUE(doc.LoadFile(file.c_str())) << file;
            CollectWindows(doc.RootElement(), m_Windows);
        }
    }
    const TiXmlElement* Window(const std::string& kind) const {
        for (const TiXmlElement* w : m_Windows)
            if (Attr(w, "Kind") == kind) return w;
        return nullptr;
    }
    static const TiXmlElement* Child(const TiXmlElement* parent, const std::string& kind) {
        for (const TiXmlElement* c = parent->FirstChildElement("Child"); c; c = c->NextSiblingElement("Child"))
            if (Attr(c, "Kind") == kind) return c;
        return nullptr;
    }
    std::vector<std::unique_ptr<TiXmlDocument>> m_Docs;
    std::vector<const TiXmlElement*> m_Windows;
};

// A framed dialog names its title on itself or on the picture that draws
// its frame, or shows a text in its title band (a label or a tab there);
// the windows whose code adds their title text, and the found-items list,
// which its code sizes to its rows (0 wide in the layout), keep none of
// the layout's.
TEST_F(SampleLayoutReadabilityTest, EveryFramedDialogShowsATitle) {
    const std::vector<std::string> codeTitled = {"KOrvanBillboardDlg", "KOrvanPetSoulPactDlg",
                                                 "KOrvanAutoFindItemListDlg"};
    std::vector<std::string> untitled;
    size_t framed = 0;
    for (const TiXmlElement* w : m_Windows) {
        const TiXmlElement* first = w->FirstChildElement("Child");
        const bool byPicture = first && Attr(first, "Kind") == "KSimplePicture" && FramedWindow(first) &&
                               IntAttr(first, "X") == 0 && IntAttr(first, "Y") == 0;
        if (!FramedWindow(w) && !byPicture) continue;
        ++framed;
        // A dialog's title record may be left empty for its code to fill
        // (the name of the NPC or of the room it shows).
        bool titled = w->Attribute("Title") || ShowsText(w) || (byPicture && ShowsText(first));
        for (const TiXmlElement* c = first; c && !titled; c = c->NextSiblingElement("Child")) {
            const std::string kind = Attr(c, "Kind");
            const bool button = kind == "KButton" || kind == "KCancelButton" || kind == "KOKButton";
            titled = !button && ShowsText(c) && IntAttr(c, "Y") < kTitleBand;
        }
        for (const std::string& kind : codeTitled) titled = titled || Attr(w, "Kind") == kind;
        if (!titled) untitled.push_back(Attr(w, "Kind") + " at line " + std::to_string(w->Row()));
    }
    EXPECT_GT(framed, 100u) << "the sample's framed dialogs were found";
    std::string list;
    for (const std::string& u : untitled) list += "\n  " + u;
    EXPECT_TRUE(untitled.empty()) << untitled.size() << " framed dialogs without a title:" << list;
}

// A caption written as a label's "Title" never shows (the label draws only
// its own text): the pet windows' column captions stood empty so. Nor does
// a title's placing move a label's text: a label aligns by its "HAlign"
// (the lesson list's heading stood at its left edge with "TitleHAlign").
TEST_F(SampleLayoutReadabilityTest, NoLabelCarriesItsCaptionAsATitle) {
    std::vector<std::string> titled;
    for (const auto& doc : m_Docs) {
        std::vector<const TiXmlElement*> all;
        CollectElements(doc->RootElement(), all);
        for (const TiXmlElement* e : all) {
            if (!IsLabel(e)) continue;
            for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
                if (std::string(a->Name()).rfind("Title", 0) == 0)
                    titled.push_back(std::string(a->Name()) + "=\"" + a->Value() + "\" at line " +
                                     std::to_string(e->Row()));
        }
    }
    std::string list;
    for (const std::string& u : titled) list += "\n  " + u;
    EXPECT_TRUE(titled.empty()) << titled.size() << " labels with a title they never draw:" << list;
}

// A label aligned "center" puts its text's middle on its own x (a label
// of the toolkit's simple kind on its right edge): the text must stay in
// the window that holds it (the lesson list's heading, centred on x 0,
// showed its second half alone). Bold 14-pixel text measures about 9.3
// pixels a character.
TEST_F(SampleLayoutReadabilityTest, ACentredLabelsTextStaysInItsWindow) {
    constexpr double kCharacterWidth = 9.3;
    size_t centred = 0;
    for (const auto& doc : m_Docs) {
        std::vector<const TiXmlElement*> all;
        CollectElements(doc->RootElement(), all);
        for (const TiXmlElement* e : all) {
            if (!IsLabel(e) || Attr(e, "HAlign") != "center" || Attr(e, "Text").empty()) continue;
            const TiXmlElement* parent = e->Parent() ? e->Parent()->ToElement() : nullptr;
            ASSERT_NE(parent, nullptr);
            ++centred;
            const double middle = IntAttr(e, "X") + (Attr(e, "Kind") == "KSimpleLabel" ? IntAttr(e, "Width") : 0);
            const double half = double(Attr(e, "Text").size()) * kCharacterWidth / 2.0;
            EXPECT_GE(middle - half, 0.0) << "\"" << Attr(e, "Text") << "\" at line " << e->Row();
            EXPECT_LE(middle + half, double(IntAttr(parent, "Width"))) << "\"" << Attr(e, "Text") << "\" at line "
                                                                       << e->Row();
        }
    }
    EXPECT_GT(centred, 0u);
}

// A rich editor shows one row unless its layout gives more: the malls'
// goods and special-sale descriptions, two lines long, showed their last
// line alone.
TEST_F(SampleLayoutReadabilityTest, TheMallsGoodsDescriptionsShowTwoRows) {
    size_t editors = 0;
    for (const char* kind : {"KOrvanIBShopDlg", "KOrvanIBShopDlg_CN"}) {
        SCOPED_TRACE(kind);
        const TiXmlElement* mall = Window(kind);
        ASSERT_NE(mall, nullptr);
        std::vector<const TiXmlElement*> all;
        CollectElements(mall, all);
        for (const TiXmlElement* e : all) {
            if (Attr(e, "Kind") != "KRichEditorBase" || IntAttr(e, "Width") != 190 || IntAttr(e, "Height") != 60)
                continue;
            ++editors;
            EXPECT_GE(IntAttr(e, "MaxShowRow"), 2) << "line " << e->Row();
            EXPECT_LE(IntAttr(e, "MaxShowRow") * IntAttr(e, "HeightOfRow"), 60) << "line " << e->Row();
            EXPECT_EQ(Attr(e, "ShowLastLine"), "0") << "line " << e->Row() << ": the description reads from its start";
        }
    }
    EXPECT_EQ(editors, 14u) << "six goods on each mall's page and the region mall's two special sales";
}

// A goods line draws the quantity the player picks at (226, 129), the
// region mall's at (188, 129), at font 14: it stands between the line's
// lower and raise buttons, on their row, and inside the line (a row of
// buttons above it left the number hanging below them).
TEST_F(SampleLayoutReadabilityTest, TheMallsQuantityStandsBetweenItsButtons) {
    struct SLine {
        const char* kind;
        int quantityX;
    } const lines[] = {{"KIBStuffListLine", 226}, {"KIBStuffListLine_CN", 188}};
    constexpr int kQuantityY = 129, kQuantityWidth = 16, kQuantityHeight = 14;
    size_t checked = 0;
    for (const TiXmlElement* window : m_Windows) {
        std::vector<const TiXmlElement*> all;
        CollectElements(window, all);
        for (const TiXmlElement* e : all)
            for (const SLine& l : lines) {
                if (Attr(e, "Kind") != l.kind) continue;
                SCOPED_TRACE(std::string(l.kind) + " at line " + std::to_string(e->Row()));
                ++checked;
                const TiXmlElement* lower = nullptr;
                const TiXmlElement* raise = nullptr;
                for (const TiXmlElement* c = e->FirstChildElement("Child"); c; c = c->NextSiblingElement("Child")) {
                    if (Attr(c, "Kind") != "KButton") continue;
                    if (Attr(c, "Param") == "2") lower = c;
                    if (Attr(c, "Param") == "1") raise = c;
                }
                ASSERT_NE(lower, nullptr);
                ASSERT_NE(raise, nullptr);
                EXPECT_LE(IntAttr(lower, "X") + IntAttr(lower, "Width"), l.quantityX);
                EXPECT_GE(IntAttr(raise, "X"), l.quantityX + kQuantityWidth);
                for (const TiXmlElement* b : {lower, raise}) {
                    EXPECT_LE(IntAttr(b, "Y"), kQuantityY + 4) << "the button's row starts below the number";
                    EXPECT_GE(IntAttr(b, "Y") + IntAttr(b, "Height"), kQuantityY + kQuantityHeight - 4)
                        << "the button's row ends above the number";
                }
                EXPECT_GE(IntAttr(e, "Height"), kQuantityY + kQuantityHeight);
            }
    }
    EXPECT_EQ(checked, 12u) << "six goods lines in each mall";
}

// The team search's area and instance boxes show the sample's area and
// instance names (the team-search options' texts) from their first letter:
// an edit keeps its cursor in view, so a name wider than the edit less
// the cursor showed its end alone ("mple meadow"). The boxes' bold
// 14-pixel text measures about ten pixels a character.
TEST_F(SampleLayoutReadabilityTest, TheTeamSearchBoxesHoldTheSampleAreaNames) {
    constexpr int kCharacterWidth = 10, kCursorAndMargin = 16;
    const auto data = KorvansSourceDir() / "data" / "RiriData";
    auto rows = [](const std::filesystem::path& path) {
        std::vector<std::vector<std::string>> out;
        std::ifstream in(path, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> fields;
            std::stringstream row(line);
            for (std::string f; std::getline(row, f, '\t');) fields.push_back(f);
            out.push_back(fields);
        }
        return out;
    };
    std::map<std::string, std::string> texts;
    const auto strings = data / "ClientSide2" / "MultiLangData_ClientSide" / "R0" / "L0" / "StringInfo_R0_L0.KDat";
    for (const auto& r : rows(strings))
        if (r.size() >= 2) texts[r[0]] = r[1];
    size_t longest = 0;
    for (const auto& r : rows(data / "ClientSide1" / "TeamSearchOption.KDat"))
        if (r.size() >= 3 && (r[0] == "0" || r[0] == "1")) longest = std::max(longest, texts[r[2]].size());
    ASSERT_GT(longest, 0u);
    const int needed = int(longest) * kCharacterWidth + kCursorAndMargin;
    size_t boxes = 0;
    for (const char* kind :
         {"KOrvanTeamSearchListDlg_NEW", "KOrvanTeamSearchListExtendDlg_NEW", "KOrvanTeamSearchRequireDlg_NEW"}) {
        SCOPED_TRACE(kind);
        const TiXmlElement* window = Window(kind);
        ASSERT_NE(window, nullptr);
        for (const TiXmlElement* c = window->FirstChildElement("Child"); c; c = c->NextSiblingElement("Child")) {
            const std::string indicator = Attr(c, "Indicator");
            if (Attr(c, "Kind") != "KComboBox" || (indicator != "1" && indicator != "2")) continue;
            const TiXmlElement* edit = Child(c, "KEdit");
            ASSERT_NE(edit, nullptr);
            ++boxes;
            EXPECT_GE(IntAttr(edit, "Width"), needed) << "box " << Attr(c, "Indicator") << " at line " << c->Row();
            const int right = IntAttr(c, "X") + IntAttr(c, "Width");
            EXPECT_LE(right, IntAttr(window, "Width") - 16) << "box " << Attr(c, "Indicator") << " leaves the window";
        }
    }
    EXPECT_EQ(boxes, 6u);
}

// The texts a window draws itself at places of its own (not as children):
// their rectangles, as its code places them.
struct SDrawnValue {
    const char* window;
    SRect rect;
};

// Every number has a caption: a text child on its row ending left of it,
// or the caption of its column above it; no two texts (captions, the numbers of
// children and the numbers the window draws) overlap.
TEST_F(SampleLayoutReadabilityTest, EveryNumberHasACaptionBesideItAndNoTextStandsOnAnother) {
    // The backpack's gold and silver, right-aligned at x 178 (ten digits:
    // 80 pixels), and the page's slot count centred on x 209, at font 14;
    // the tutorial's backpack draws the same three texts at the same places.
    const SDrawnValue drawn[] = {
        {"KOrvanBackpackMainDlg", {98, 285, 80, 14, "the silver"}},
        {"KOrvanBackpackMainDlg", {98, 312, 80, 14, "the gold"}},
        {"KOrvanBackpackMainDlg", {189, 285, 40, 14, "the slot count"}},
        {"KOrvanTutorialBackpackMainDlg", {98, 285, 80, 14, "the silver"}},
        {"KOrvanTutorialBackpackMainDlg", {98, 312, 80, 14, "the gold"}},
        {"KOrvanTutorialBackpackMainDlg", {189, 285, 40, 14, "the slot count"}},
    };
    struct SCase {
        const char* window;
        const char* page;  // a page child of the window holding the texts, or null
    };
    const SCase cases[] = {{"KOrvanFunctionDlg", nullptr},
                           {"KOrvanBackpackMainDlg", nullptr},
                           {"KOrvanTutorialBackpackMainDlg", nullptr},
                           {"KOrvanTutorialFunctionDlg", nullptr},
                           {"KOrvanCharStateDlg", "KRolePage"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.window);
        const TiXmlElement* holder = Window(c.window);
        ASSERT_NE(holder, nullptr);
        if (c.page) {
            holder = Child(holder, c.page);
            ASSERT_NE(holder, nullptr) << c.page;
        }
        std::vector<SRect> captions, values;
        for (const TiXmlElement* e = holder->FirstChildElement("Child"); e; e = e->NextSiblingElement("Child")) {
            // The role page's status ranges are tip windows (they open their
            // tips); the other texts are plain windows.
            const std::string kind = Attr(e, "Kind");
            if ((kind != "KWindowBase" && kind != "KTriggerTipWindow") || !Attr(e, "Switch").empty()) continue;
            const std::string title = Attr(e, "Title");
            // The role page's status ranges: the page draws their numbers
            // at font 14, however low the range (rows 12 apart stood on
            // each other).
            if (title.empty() && !Attr(e, "ShowIndex").empty() && IntAttr(e, "Width") > 1) {
                SRect range = RectOf(e);
                range.h = std::max(range.h, 14);
                values.push_back(range);
            }
            else if (IsNumberText(title)) {
                values.push_back(RectOf(e));
                // The window writes its number over the title, which keeps
                // the title's place: a placeholder "0" centred in the box
                // would start every longer number in the middle and run it
                // out of the box onto the next caption (the function bar's
                // gold did so).
                EXPECT_TRUE(e->Attribute("TitleX") && IntAttr(e, "TitleX") == 0)
                    << RectOf(e).what << " does not start its number at its left edge";
            }
            else if (!title.empty())
                captions.push_back(RectOf(e));
        }
        for (const SDrawnValue& d : drawn)
            if (std::string(d.window) == c.window) values.push_back(d.rect);
        // The role page draws the player's doll over its children, at
        // (41, 27), 293 by 262: no text may stand under it.
        if (c.page && std::string(c.page) == "KRolePage")
            for (const SRect& k : captions) {
                const SRect doll{41, 27, 293, 262, "the doll"};
                EXPECT_FALSE(k.Overlaps(doll)) << k.what << " stands under the doll";
            }
        ASSERT_FALSE(values.empty());
        for (const SRect& v : values) {
            bool captioned = false;
            for (const SRect& k : captions) {
                const bool beside = std::abs(k.y - v.y) <= 1 && k.x + k.w <= v.x && k.x + k.w >= v.x - 80;
                // A column's caption above its first number.
                const bool above = k.y + k.h <= v.y && k.y + k.h >= v.y - 160 && k.x < v.x + v.w && v.x < k.x + k.w;
                captioned = captioned || beside || above;
            }
            EXPECT_TRUE(captioned) << v.what << " (" << v.x << ", " << v.y << ") has no caption";
        }
        std::vector<SRect> all = captions;
        all.insert(all.end(), values.begin(), values.end());
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(all[i].Overlaps(all[j])) << all[i].what << " overlaps " << all[j].what;
    }
}

// A window hands the mouse to the topmost child under it, the one listed
// last: a bare window (a title strip, a panel) listed after a dialog's
// close, OK or cancel button and lying over its middle takes its presses,
// and the button never sees a click. The two input windows, whose code
// places their buttons (and raises them above the frames) as they are
// set up, are left out.
TEST_F(SampleLayoutReadabilityTest, NoBareWindowListedAfterADialogButtonCoversIt) {
    const std::vector<std::string> raisedByCode = {"KOrvanPopupInputDlg", "KOrvanPopupRichInputDlg"};
    std::vector<std::string> covered;
    size_t buttons = 0;
    for (const TiXmlElement* w : m_Windows) {
        bool raised = false;
        for (const std::string& kind : raisedByCode) raised = raised || Attr(w, "Kind") == kind;
        if (raised) continue;
        std::vector<const TiXmlElement*> children;
        for (const TiXmlElement* c = w->FirstChildElement("Child"); c; c = c->NextSiblingElement("Child"))
            children.push_back(c);
        for (size_t i = 0; i < children.size(); ++i) {
            const std::string kind = Attr(children[i], "Kind");
            if (kind != "KCancelButton" && kind != "KOKButton") continue;
            ++buttons;
            const SRect b = RectOf(children[i]);
            const int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
            for (size_t j = i + 1; j < children.size(); ++j) {
                const TiXmlElement* c = children[j];
                if (Attr(c, "Kind") != "KWindowBase" || Attr(c, "Hidden") == "1") continue;
                const SRect r = RectOf(c);
                if (r.x <= cx && cx < r.x + r.w && r.y <= cy && cy < r.y + r.h)
                    covered.push_back(Attr(w, "Kind") + ": " + b.what + " under " + r.what);
            }
        }
    }
    EXPECT_GT(buttons, 100u) << "the sample's dialog buttons were found";
    std::string list;
    for (const std::string& c : covered) list += "\n  " + c;
    EXPECT_TRUE(covered.empty()) << covered.size() << " dialog buttons under a later bare window:" << list;
}

// A text a window draws into its own cached picture is cut at the window's
// edge: the window holds every such text it draws at a fixed place (the
// revival window's gold, right-aligned on x 273 at y 246, font 14).
TEST_F(SampleLayoutReadabilityTest, EveryWindowHoldsTheTextsItDrawsIntoItsPicture) {
    struct SCase {
        const char* window;
        int right, bottom;
        const char* what;
    } const cases[] = {{"KOrvanPetReviveDlg", 273, 246 + 14, "the gold"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.window);
        const TiXmlElement* w = Window(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_GE(IntAttr(w, "Width"), c.right) << c.what;
        EXPECT_GE(IntAttr(w, "Height"), c.bottom) << c.what;
    }
}

}  // namespace

// The guild page draws "Guild: NAME" at (7, 10) of itself and three counter
// labels on its bottom row (page, members online, members of the limit):
// the caption keeps clear of the buttons and the combo box on its row for a
// twelve-character name, and each counter label holds its longest text
// within the page, none standing on the next. Latin text is taken at 0.62
// of the 14-pixel font per character, as the sample's fonts draw it (the
// caption ran under the "Guild setup" button, the member count out of the
// window's frame).
TEST_F(SampleLayoutReadabilityTest, TheGuildPageCaptionAndCountersStandClear) {
    const auto width = [](const std::string& text) { return int(0.62 * 14.0 * double(text.size()) + 0.999); };
    size_t pages = 0;
    for (const TiXmlElement* w : m_Windows) {
        const TiXmlElement* page = Child(w, "KGuildPage");
        if (!page) continue;
        ++pages;
        SCOPED_TRACE(Attr(w, "Kind") + " at line " + std::to_string(w->Row()));
        const SRect caption{7, 10, width("Guild: ") + width("Twelve chars"), 14, "the guild caption"};
        const int pageWidth = IntAttr(page, "Width");
        std::vector<SRect> counters;
        for (const TiXmlElement* c = page->FirstChildElement("Child"); c; c = c->NextSiblingElement("Child")) {
            if (Attr(c, "Hidden") == "1") continue;
            const SRect r = RectOf(c);
            EXPECT_FALSE(caption.Overlaps(r)) << r.what << " stands on the guild caption";
            if (IsLabel(c) && r.y > 300) counters.push_back(r);
        }
        ASSERT_EQ(counters.size(), 3u) << "the page, online and member count labels";
        const char* longest[] = {"Page 1 / 5", "Online: 50", "Members: 50 / 50"};
        for (size_t i = 0; i < counters.size(); ++i) {
            SRect text = counters[i];
            text.w = width(longest[i]);
            EXPECT_LE(text.w, counters[i].w) << longest[i] << " runs out of " << counters[i].what;
            EXPECT_LE(text.x + text.w, pageWidth) << longest[i] << " runs out of the page";
            if (i + 1 < counters.size())
                EXPECT_FALSE(text.Overlaps(counters[i + 1])) << longest[i] << " stands on " << counters[i + 1].what;
        }
    }
    EXPECT_GT(pages, 0u) << "the social window's guild page was found";
}

// A guild member line's picture is its online-state icon, drawn 15 x 15:
// a line whose layout gives no cut size cuts the whole line's size of the
// picture set and squeezes it into the icon.
TEST_F(SampleLayoutReadabilityTest, TheGuildLinesCutTheirStateIconAtItsSize) {
    size_t lines = 0;
    for (const TiXmlElement* w : m_Windows) {
        const TiXmlElement* page = Child(w, "KGuildPage");
        if (!page) continue;
        for (const TiXmlElement* c = page->FirstChildElement("Child"); c; c = c->NextSiblingElement("Child")) {
            if (Attr(c, "Kind") != "KSubGuildLine") continue;
            ++lines;
            SCOPED_TRACE("line at " + std::to_string(c->Row()));
            EXPECT_EQ(IntAttr(c, "CutPicWidth"), 15);
            EXPECT_EQ(IntAttr(c, "CutPicHeight"), 15);
        }
    }
    EXPECT_GT(lines, 0u) << "the social window's guild lines were found";
}

// A button draws the picture of its state: one drawn pressed but given no
// picture for its disabled state shows, disabled, its grey caption on no
// frame at all, read as a plain text (the auction house's Search and Bid).
TEST_F(SampleLayoutReadabilityTest, EveryButtonWithAPressedPictureHasADisabledOne) {
    std::vector<std::string> bare;
    size_t buttons = 0;
    for (const auto& doc : m_Docs) {
        std::vector<const TiXmlElement*> all;
        CollectElements(doc->RootElement(), all);
        for (const TiXmlElement* e : all) {
            const std::string kind = Attr(e, "Kind");
            if (kind != "KButton" && kind != "KOKButton" && kind != "KCancelButton") continue;
            if (!e->FirstChildElement("PressedPic")) continue;
            ++buttons;
            if (!e->FirstChildElement("DisabledPic")) bare.push_back(RectOf(e).what);
        }
    }
    EXPECT_GT(buttons, 500u) << "the sample's framed buttons were found";
    std::string list;
    for (const std::string& b : bare) list += "\n  " + b;
    EXPECT_TRUE(bare.empty()) << bare.size() << " buttons without a disabled picture:" << list;
}

// The windows whose code draws their texts dark (black or brown) stand on a
// light picture, not on the skin's dark window and field backs, where those
// texts cannot be read (the monster panel's name and details did so).
TEST_F(SampleLayoutReadabilityTest, DarkTextsStandOnALightPicture) {
    struct SCase {
        const char* window;
        const char* child;  // the child drawing the texts, or null for the window itself
    };
    const SCase cases[] = {{"KOrvanMonsterCollectBookDlg", "KOrvanMCollectBookMonsterInfo"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.window);
        const TiXmlElement* holder = Window(c.window);
        ASSERT_NE(holder, nullptr);
        if (c.child) {
            holder = Child(holder, c.child);
            ASSERT_NE(holder, nullptr) << c.child;
        }
        const std::string picture = Attr(holder, "CutPicSet");
        EXPECT_FALSE(picture.empty()) << "no picture behind the dark texts";
        EXPECT_NE(picture, "NWINDOW.UIBACK") << "the dark texts stand on the skin's dark back";
    }
}

// The sample's skin backs every window and field dark: a text control
// given a dark font colour shows its text in the dark (the quick question
// game's question and answers were black).
TEST_F(SampleLayoutReadabilityTest, NoTextControlWritesInADarkColour) {
    std::vector<std::string> dark;
    size_t coloured = 0;
    for (const auto& doc : m_Docs) {
        std::vector<const TiXmlElement*> all;
        CollectElements(doc->RootElement(), all);
        for (const TiXmlElement* e : all) {
            if (!e->Attribute("FontColorR") && !e->Attribute("FontColorG") && !e->Attribute("FontColorB")) continue;
            ++coloured;
            const int light = std::max({IntAttr(e, "FontColorR"), IntAttr(e, "FontColorG"), IntAttr(e, "FontColorB")});
            if (light < 128) dark.push_back(RectOf(e).what);
        }
    }
    EXPECT_GT(coloured, 100u) << "the sample's coloured text controls were found";
    std::string list;
    for (const std::string& d : dark) list += "\n  " + d;
    EXPECT_TRUE(dark.empty()) << dark.size() << " text controls writing in a dark colour:" << list;
}

// A combo box shows its choice in its first child, an edit, and opens with
// its second, the pull-down button: one laid out without them draws
// nothing, and the player sees no choice where it stands (the team search's
// kind, area and instance, the auction house's kinds).
TEST_F(SampleLayoutReadabilityTest, EveryComboBoxHasItsEditAndPullDownButton) {
    std::vector<std::string> bare;
    size_t combos = 0;
    for (const auto& doc : m_Docs) {
        std::vector<const TiXmlElement*> all;
        CollectElements(doc->RootElement(), all);
        for (const TiXmlElement* e : all) {
            if (std::string(e->Value()) != "Child" || Attr(e, "Kind") != "KComboBox") continue;
            ++combos;
            const TiXmlElement* edit = e->FirstChildElement("Child");
            const TiXmlElement* button = edit ? edit->NextSiblingElement("Child") : nullptr;
            if (!edit || Attr(edit, "Kind") != "KEdit" || !button || Attr(button, "Kind") != "KButton")
                bare.push_back(RectOf(e).what);
        }
    }
    EXPECT_GT(combos, 20u) << "the sample's combo boxes were found";
    std::string list;
    for (const std::string& b : bare) list += "\n  " + b;
    EXPECT_TRUE(bare.empty()) << bare.size() << " combo boxes without their edit and button:" << list;
}
