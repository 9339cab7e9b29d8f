// The layout reader: window attributes in their order and with their
// defaults, the picture list, titles, children and back pictures, the
// converters, and bad input (each gives a log line and the rest of the
// layout).
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "files/KSystemConfig.h"
#include "ui/KDialogBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"

namespace {

// Reads windows from short layout texts and compares the fields they end up with. Read parses the
// text, makes a window of the given class, lets the test set fields first and then applies the
// root element to it; tests that look at one number call the parse and read functions directly.
// Later groups check the word converters and the depth and size check that runs before TinyXML.
// Bad input must leave a log line and the rest of the layout usable, so many tests pair a
// KLogCapture with the result.
class LayoutReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Renderer.m_fCharWidth = 10.0f;  // 10 pixels a character at size 14
    }

    // A window of the class read from the layout text; prepare runs before
    // the element is read.
    template <typename Prepare>
    KWindowBase* Read(const char16_t* className, const std::string& xml, Prepare prepare) {
        // The document lives only for this call, while tests read the window afterwards: the
        // window must keep its own copies of what it reads.
        TiXmlDocument document;
        if (!LayoutParseText(document, xml.c_str(), u"test")) return nullptr;
        // CreateObject goes by name and the cast is not checked, so className must name a window
        // class; an unknown name gives null.
        auto* window = static_cast<KWindowBase*>(KObject::CreateObject(className));
        if (!window) return nullptr;
        prepare(window);
        window->XMLSetProperties(document.RootElement());
        return window;
    }
    KWindowBase* Read(const std::string& xml) {
        return Read(u"KWindowBase", xml, [](KWindowBase*) {});
    }

    WindowTestScope m_ui;
    EngineTestRenderer m_Renderer;
    RegionScope m_Region;
};

// Knows the one id 77. For another it returns -1 and leaves the string untouched, which the reader
// must take as no title.
int32_t LayoutTestUIString(int32_t id, KBasicString* out) {
    if (id != 77) return -1;
    *out = u"Inventory";
    return 0;
}

}  // namespace

TEST_F(LayoutReaderTest, IntegersReadAsPercentDAndAnythingElseCountsAsAbsent) {
    // A number is taken from the front of the text, after spaces and a sign, and what follows is
    // ignored: "12px" gives 12, but "px12" has no digit first and leaves the width at 8.
    // 2147483647 fits 32 bits, so it is read and then cut to 4194304; 2147483648 does not fit, so
    // it counts as absent.
    struct Case {
        const char* text;
        int32_t width;  // 8 when absent
    } const cases[] = {
        {"12px", 12},         {"  7", 7},          {"-3", -3},          {"+4", 4},
        {"abc", 8},           {"", 8},             {"px12", 8},         {"2147483647", kLayoutMaxNumber},
        {"-2147483648", -kLayoutMaxNumber}, {"2147483648", 8}, {"99999999999999999999", 8}, {"-", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KWindowBase* w = Read(std::string("<W Width=\"") + c.text + "\"/>");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_nWidth, c.width);
    }
}

TEST_F(LayoutReaderTest, NumbersPastTheLayoutBoundAreCutWithALineNamingTheLayout) {
    struct Case {
        const char* text;
        int32_t value;
        bool logged;
    } const cases[] = {
        {"4194304", kLayoutMaxNumber, false},   {"-4194304", -kLayoutMaxNumber, false},
        {"4194305", kLayoutMaxNumber, true},    {"-4194305", -kLayoutMaxNumber, true},
        {"2147483647", kLayoutMaxNumber, true}, {"-2147483648", -kLayoutMaxNumber, true},
        {"1920", 1920, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KLogCapture log;
        TiXmlDocument document;
        // The name given here has to reach the log line of LayoutReadInt, which is handed only an
        // element.
        ASSERT_TRUE(LayoutParseText(document, (std::string("<W X=\"") + c.text + "\"/>").c_str(), u"Bag.xml"));
        int32_t v = 0;
        ASSERT_TRUE(LayoutReadInt(document.RootElement(), "X", v));
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(log.Contains(u"Layout \"Bag.xml\": \"X\""), c.logged) << log.Dump();
    }
}

TEST_F(LayoutReaderTest, FloatsPastTheLayoutBoundAreCutLikeIntegers) {
    // 4194304 is 2 to the 22nd and exact as a float, as are 4194305 and -4194305.5, so the step
    // from in range to out of range is not lost in rounding.
    const float bound = float(kLayoutMaxNumber);
    struct Case {
        const char* text;
        float value;
        bool logged;
    } const cases[] = {
        {"4194304", bound, false},    {"-4194304", -bound, false},   {"2.5", 2.5f, false},
        {"4194305", bound, true},     {"-4194305.5", -bound, true},  {"4294967295", bound, true},
        {"1e30", bound, true},        {"-3.4e38", -bound, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KLogCapture log;
        TiXmlDocument document;
        ASSERT_TRUE(LayoutParseText(document, (std::string("<W J=\"") + c.text + "\"/>").c_str(), u"Bag.xml"));
        float v = 0.0f;
        ASSERT_TRUE(LayoutReadFloat(document.RootElement(), "J", v));
        EXPECT_EQ(v, c.value);
        // The whole line is compared: it quotes the number as the layout wrote it and then the
        // bound taken, so "1e30" appears as "1e30" and not as digits.
        EXPECT_EQ(log.Count(u"Layout \"Bag.xml\": \"J\" = " + std::u16string(c.text, c.text + std::strlen(c.text)) +
                            u" is out of range, " + (c.value > 0 ? u"4194304" : u"-4194304") + u" taken\n"),
                  c.logged ? 1u : 0u)
            << log.Dump();
    }
    // A titled window whose jambs are past 32 bits as pixels: the jamb is
    // cut, and the title's room (the width less both jambs) stays in range.
    // (A negative jamb is not stored: the window keeps none.)
    const std::pair<const char*, float> jambs[] = {{"4294967295", bound}, {"-4294967295", 0.0f}};
    // Cut to the bound, the room is 100 - 2 x 4194304 = -8388508, which fits 32 bits; with the
    // uncut jambs it would not.
    for (const auto& [jamb, border] : jambs) {
        SCOPED_TRACE(jamb);
        KLogCapture log;
        KWindowBase* w = Read(std::string("<W Width=\"100\" Height=\"14\" CutPicJambWidth=\"") + jamb +
                              "\" CutPicJambHeight=\"" + jamb + "\" Title=\"ABCDEFGHIJ\"/>");
        ASSERT_NE(w, nullptr);
        const SCutPicData* cut = w->m_pSpellTile->AccessCutPic();
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->m_fBorderX, border);
        EXPECT_EQ(cut->m_fBorderY, border);
        ASSERT_EQ(w->GetStaticTextCount(), 1);
        EXPECT_GE(w->m_vecStaticText[0]->m_nX, 0);
        EXPECT_EQ(log.Count(u"\"CutPicJambWidth\" = " + std::u16string(jamb, jamb + std::strlen(jamb))), 1u)
            << log.Dump();
    }
}

// Every number at either end of 32 bits: the dialog and its children are
// read and placed without leaving 32 bits (the sanitizer build checks the
// sums), and the dialog comes back on screen when the layout is adjusted.
TEST_F(LayoutReaderTest, ADialogAtTheEndsOf32BitsIsReadAndMovedBackOnScreen) {
    KWindowManager::Instance()->m_nScreenWidth = 1024;
    KWindowManager::Instance()->m_nScreenHeight = 768;
    for (const char* x : {"2147483647", "-2147483648"}) {
        SCOPED_TRACE(x);
        KLogCapture log;
        const std::string n(x);
        // The same extreme number goes into six attributes: the dialog's place and title, and the
        // child's place and size. Adding the child's X to the dialog's would already leave 32 bits
        // if the two were not cut first.
        KWindowBase* w = Read(u"KDialogBase",
                              "<D Width=\"200\" Height=\"100\" X=\"" + n + "\" Y=\"" + n + "\" TitleY=\"" + n +
                                  "\" Title=\"T\">"
                                  "<Child Kind=\"KScrollBar\" X=\"" + n + "\" Width=\"" + n + "\" Height=\"" + n +
                                  "\"/></D>",
                              [](KWindowBase*) {});
        ASSERT_NE(w, nullptr);
        w->InitWindow();
        static_cast<KDialogBase*>(w)->OnAdjustLayout(1024, 768);
        if (n[0] != '-') {  // past the right and bottom edges: moved back
            EXPECT_EQ(w->m_nX, 1024 - 200);
            EXPECT_EQ(w->m_nY, 768 - 100);
        } else {  // the left and top are the layout's own (cut to the bound)
            EXPECT_EQ(w->m_nX, -kLayoutMaxNumber);
        }
        EXPECT_TRUE(log.Contains(u"is out of range")) << log.Dump();
        w->Destroy();
    }
}

TEST_F(LayoutReaderTest, AbsentKeysKeepTheirValuesExceptAlignmentsBordersAndNoneValue) {
    // Each value differs from what the reader gives for an absent key, so an overwritten field
    // cannot pass for a kept one. Code that sets alignments, borders or m_fNoneValue itself has to
    // do so after the layout is read.
    KWindowBase* w = Read(u"KWindowBase", "<W Y=\"9\"/>", [](KWindowBase* window) {
        window->m_nHAlign = 1;
        window->m_nVAlign = 2;
        window->m_wBorderLeft = 5;
        window->m_wBorderBottom = 6;
        window->m_fNoneValue = 3.0f;
        window->SetRelativePos(4, 0);
        window->m_byAlphaLevel = 99;
    });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_nHAlign, 6);
    EXPECT_EQ(w->m_nVAlign, 6);
    EXPECT_EQ(w->m_wBorderLeft, 0);
    EXPECT_EQ(w->m_wBorderBottom, 0);
    EXPECT_EQ(w->m_fNoneValue, 0.0f);
    EXPECT_EQ(w->m_nX, 4);  // kept
    EXPECT_EQ(w->m_nY, 9);
    EXPECT_EQ(w->m_byAlphaLevel, 99);

    // Words match exactly and in lower case, and a number is taken as it stands; other text gives
    // 6, the same as an absent key. So "Center" is 6 where "center" is 4.
    struct Case {
        const char* value;
        int32_t align;
    } const aligns[] = {{"left", 0}, {"center", 4}, {"queue", 5}, {"Center", 6}, {"3", 3}, {"middle", 6}};
    for (const Case& c : aligns) {
        SCOPED_TRACE(c.value);
        KWindowBase* a = Read(std::string("<W HAlign=\"") + c.value + "\" VAlign=\"" + c.value + "\"/>");
        EXPECT_EQ(a->m_nHAlign, c.align);
        EXPECT_EQ(a->m_nVAlign, c.align);
    }
    KWindowBase* more = Read(
        "<W Width=\"100\" Height=\"20\" AlphaLevel=\"300\" EffectAlphaType=\"BySelf\" BorderTop=\"70000\" "
        "Hidden=\"1\" NoneValue=\"2\" CanDragDrop=\"1\" BeCached=\"1\"/>");
    // Narrow fields keep the low bits: 300 becomes 44 in a byte, and BorderTop 70000 becomes 70000
    // - 65536 = 4464 in 16 bits. Both are far below the layout bound, so nothing cuts them first.
    EXPECT_EQ(more->m_byAlphaLevel, 300 & 0xFF);
    EXPECT_EQ(more->m_byAlphaMode, 2);
    EXPECT_EQ(more->m_wBorderTop, uint16_t(70000));
    EXPECT_EQ(more->m_bHidden, 1);
    EXPECT_EQ(more->m_fNoneValue, 2.0f);
    EXPECT_EQ(more->m_bCanDragDrop, 1);
    EXPECT_EQ(more->m_bCached, 1);
    ASSERT_EQ(more->m_pSpellTile->Count(), 1);  // "Width" and "Height" size picture 0's cut
    EXPECT_EQ(more->m_pSpellTile->m_vecCutPic[0]->m_fSrcWidth, 100.0f);
    EXPECT_EQ(more->m_pSpellTile->m_vecCutPic[0]->m_fSrcHeight, 20.0f);
}

TEST_F(LayoutReaderTest, EnumIndexPlacesOnePictureWithoutMovingTheRunningIndex) {
    KLogCapture log;
    // The window's own attributes fill picture 0, and the running index starts at 1. P.A takes 1,
    // P.FIVE goes to 5 without moving the index, and P.C takes 2. The two refused entries use up
    // no place, so P.D, whose index does not parse, takes 3.
    KWindowBase* w = Read(
        "<W Width=\"40\" Height=\"20\" CutPicSet=\"NCOMPO.UIBUT\" CutPicX=\"1.5\" CutPicJambWidth=\"4\">"
        "<EnumPic CutPicSet=\"P.A\"/>"
        "<EnumPic EnumIndex=\"5\" CutPicSet=\"P.FIVE\" CutPicY=\"12.25\"/>"
        "<EnumPic CutPicSet=\"P.C\"/>"
        "<EnumPic EnumIndex=\"5000\" CutPicSet=\"P.HUGE\"/>"
        "<EnumPic EnumIndex=\"-1\" CutPicSet=\"P.NEG\"/>"
        "<EnumPic EnumIndex=\"99999999999\" CutPicSet=\"P.D\"/>"
        "</W>");
    ASSERT_NE(w, nullptr);
    const KSpellTileFun* p = w->m_pSpellTile;
    ASSERT_GE(p->Count(), 7);
    EXPECT_LT(p->Count(), 1000);  // the absurd index sized nothing
    EXPECT_EQ(p->m_vecCutPic[0]->m_strPicName, u"NCOMPO.UIBUT");
    EXPECT_EQ(p->m_vecCutPic[0]->m_fSrcX, 1.5f);
    EXPECT_EQ(p->m_vecCutPic[0]->m_fBorderX, 4.0f);
    EXPECT_EQ(p->m_vecCutPic[1]->m_strPicName, u"P.A");
    EXPECT_EQ(p->m_vecCutPic[2]->m_strPicName, u"P.C");
    EXPECT_EQ(p->m_vecCutPic[3]->m_strPicName, u"P.D");  // an index past 32 bits counts as absent
    EXPECT_EQ(p->m_vecCutPic[5]->m_strPicName, u"P.FIVE");
    EXPECT_EQ(p->m_vecCutPic[5]->m_fSrcY, 12.25f);
    EXPECT_EQ(p->m_vecCutPic[5]->m_fSrcWidth, 40.0f);  // new records take the window's size
    EXPECT_EQ(log.Count(u"\"EnumIndex\" 5000 refused"), 1u);
    EXPECT_EQ(log.Count(u"\"EnumIndex\" -1 refused"), 1u);
}

TEST_F(LayoutReaderTest, TitlesAreCentredBetweenTheJambsCutWithDotsColouredAndLookedUp) {
    m_Region.Set(0);
    m_ui.Manager()->SetUIStringCallback(&LayoutTestUIString);
    // Places follow from 10 pixels a character: "OK" is 20 wide, so x is (100 - 20) / 2 = 40, and
    // "AB..." gives (100 - 50) / 2 = 25. A whole text may fill the room exactly, as "ABCDEF" does
    // at 60, but a cut one must be narrower: "ABC..." would be 60 wide, so "AB..." is taken.
    struct Case {
        const char* xml;
        std::u16string text;
        int32_t x, y;
        // Alpha, red, green, blue. With only R and B given, green stays 255, and R 258 keeps its
        // low byte, 2. An unknown colour word gives all zeros, not white.
        KColor color;
        bool made;
    } const cases[] = {
        {"<W Width=\"100\" Height=\"14\" Title=\"OK\"/>", u"OK", 40, 0, {255, 255, 255, 255}, true},
        // room 100 - 2 x 20 = 60: "ABCDEFGHIJ" is 100 wide; "AB..." fits.
        {"<W Width=\"100\" Height=\"14\" CutPicJambWidth=\"20\" Title=\"ABCDEFGHIJ\"/>", u"AB...", 25, 0,
         {255, 255, 255, 255}, true},
        // A fractional jamb counts whole: room 100 - 2 x 20.5 = 59, so a
        // 60-pixel text is cut; with jambs of 20 it fits.
        {"<W Width=\"100\" Height=\"14\" CutPicJambWidth=\"20.5\" Title=\"ABCDEF\"/>", u"AB...", 25, 0,
         {255, 255, 255, 255}, true},
        {"<W Width=\"100\" Height=\"14\" CutPicJambWidth=\"20\" Title=\"ABCDEF\"/>", u"ABCDEF", 20, 0,
         {255, 255, 255, 255}, true},
        {"<W Width=\"100\" Height=\"20\" Title=\"OK\" TitleX=\"3\" TitleY=\"3\"/>", u"OK", 3, 3,
         {255, 255, 255, 255}, true},
        {"<W Width=\"100\" Height=\"14\" Title=\"OK\" TitleColor=\"Orange\"/>", u"OK", 40, 0, {255, 255, 180, 0},
         true},
        {"<W Width=\"100\" Height=\"14\" Title=\"OK\" TitleColor=\"orange\"/>", u"OK", 40, 0, {0, 0, 0, 0}, true},
        {"<W Width=\"100\" Height=\"14\" Title=\"OK\" TitleColorR=\"258\" TitleColorB=\"0\"/>", u"OK", 40, 0,
         {255, 2, 255, 0}, true},
        {"<W Width=\"100\" Height=\"14\" TitleUIStrID=\"77\"/>", u"Inventory", 5, 0, {255, 255, 255, 255}, true},
        {"<W Width=\"100\" Height=\"14\" Title=\"OK\" TitleUIStrID=\"78\"/>", u"", 0, 0, {}, false},
        // UTF-8 straight to UTF-16: nothing is lost to a code page.
        {"<W Width=\"100\" Height=\"14\" Title=\"\xC3\xA7\xE4\xB8\xAD\"/>", u"\u00E7\u4E2D", 40, 0,
         {255, 255, 255, 255}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        KWindowBase* w = Read(c.xml);
        ASSERT_NE(w, nullptr);
        // A failed string lookup leaves no title at all: id 78 is unknown, and the reader does not
        // fall back to the Title beside it.
        if (!c.made) {
            EXPECT_EQ(w->GetStaticTextCount(), 0);
            continue;
        }
        ASSERT_EQ(w->GetStaticTextCount(), 1);
        const SStaticText* t = w->m_vecStaticText[0];
        EXPECT_EQ(t->m_strText, c.text.c_str());
        EXPECT_EQ(t->m_nX, c.x);
        EXPECT_EQ(t->m_nY, c.y);
        EXPECT_EQ(t->m_Color.ToARGB(), c.color.ToARGB());
        EXPECT_EQ(t->m_bShow, 1);
    }
}

TEST_F(LayoutReaderTest, AnEnglishRegionButtonIgnoresTitleXAndCentresItsCaption) {
    const std::string xml = "<W Width=\"100\" Height=\"14\" Title=\"OK\" TitleX=\"3\"/>";
    // The kind is set in prepare because the title is placed while the element is read; set
    // afterwards it would come too late.
    const auto asButton = [](KWindowBase* w) { static_cast<KTestWindow*>(w)->m_nWindowKind = eWindowKind_Button; };
    // Both conditions are needed: in region 3 only the button is centred, at (100 - 20) / 2 = 40,
    // and in region 0 the button keeps TitleX.
    m_Region.Set(3);
    EXPECT_EQ(Read(u"KTestWindow", xml, asButton)->m_vecStaticText[0]->m_nX, 40);
    EXPECT_EQ(Read(u"KTestWindow", xml, [](KWindowBase*) {})->m_vecStaticText[0]->m_nX, 3);  // not a button
    m_Region.Set(0);
    EXPECT_EQ(Read(u"KTestWindow", xml, asButton)->m_vecStaticText[0]->m_nX, 3);
}

TEST_F(LayoutReaderTest, ChildrenAndBackPicturesAreMadeByKindAndBadInputIsLoggedAndSkipped) {
    KLogCapture log;
    // Of the five Child elements directly under W, the unknown class, KMaterial and the one
    // without Kind are each logged and dropped, and the other two keep their order. BackPic works
    // without Kind, which is why only one line about a missing Kind is expected.
    KWindowBase* w = Read(
        "<W Width=\"200\" Height=\"100\" X=\"oops\" Title=\"bad \xC3( byte\">"
        "<Child Kind=\"KSimplePicture\" X=\"10\" Y=\"5\" Width=\"30\" Height=\"30\" CutPicSet=\"P.ICON\"/>"
        "<Child Kind=\"KNoSuchWindow\"/>"
        "<Child Kind=\"KMaterial\"/>"
        "<Child X=\"1\"/>"
        "<Child Kind=\"KWindowBase\" Width=\"12\"><Child Kind=\"KWindowBase\" Width=\"6\"/></Child>"
        "<BackPic X=\"4\" Y=\"4\" Width=\"16\" Height=\"16\" CutPicSet=\"P.BACK\"/>"
        "<BackPic Kind=\"KNoSuchPicture\"/>"
        "<CoverPic Kind=\"KSimplePicture\" CutPicSet=\"P.COVER\"/>"
        "</W>");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_vecChild.Count(), 2);
    EXPECT_EQ(w->m_vecChild[0]->m_nX, 10);
    EXPECT_EQ(w->m_vecChild[0]->m_pParent, w);
    EXPECT_EQ(w->m_vecChild[0]->m_pSpellTile->m_vecCutPic[0]->m_strPicName, u"P.ICON");
    EXPECT_EQ(w->m_vecChild[1]->m_nWidth, 12);
    ASSERT_EQ(w->m_vecChild[1]->m_vecChild.Count(), 1);
    EXPECT_EQ(w->m_vecChild[1]->m_vecChild[0]->m_nWidth, 6);
    EXPECT_EQ(w->m_nX, 0);  // a malformed integer counts as absent
    ASSERT_EQ(w->m_pSpellTile->m_vecBackPic.Count(), 1);
    KWindowBase* back = w->m_pSpellTile->m_vecBackPic[0];
    EXPECT_EQ(back->m_nX, 4);
    EXPECT_EQ(back->m_nWidth, 16);
    EXPECT_EQ(static_cast<KPictureBase*>(back)->m_bTextAlphaWrite, 1);
    ASSERT_EQ(w->m_pSpellTile->m_vecCoverPic.Count(), 1);
    // 0xC3 opens a two-byte sequence and "(" cannot continue it, so only that byte is replaced and
    // the text goes on with "(".
    EXPECT_EQ(w->m_vecStaticText[0]->m_strOriginal, u"bad \uFFFD( byte");
    EXPECT_EQ(log.Count(u"\"KNoSuchWindow\" skipped"), 1u);
    EXPECT_EQ(log.Count(u"\"KMaterial\" skipped"), 1u);
    EXPECT_EQ(log.Count(u"without \"Kind\""), 1u);
    EXPECT_EQ(log.Count(u"\"KNoSuchPicture\" skipped"), 1u);
    EXPECT_EQ(log.Count(u"not valid UTF-8"), 1u);

    TiXmlDocument document;
    log.Clear();
    EXPECT_FALSE(LayoutParseText(document, "<W Width=\"1\"><Child></W>", u"broken.xml"));
    EXPECT_EQ(log.Count(u"Layout \"broken.xml\": malformed XML"), 1u);
    EXPECT_EQ(w->XMLSetProperties(nullptr), 0);
}

TEST_F(LayoutReaderTest, ParametersAreReadByTheirNames) {
    // Names are added before the read, which then fills them from attributes of the same name:
    // Speed becomes 12, while Missing has no attribute and keeps 4.
    KWindowBase* w = Read(u"KWindowBase", "<W Speed=\"12\" Other=\"3\"/>", [](KWindowBase* window) {
        window->AddParamter(KBasicString(u"Speed"));
        window->AddParamter(KBasicString(u"Missing")) = 4.0f;
    });
    EXPECT_EQ(w->AddParamter(KBasicString(u"Speed")), 12.0f);
    EXPECT_EQ(w->AddParamter(KBasicString(u"Missing")), 4.0f);
}

TEST(LayoutConvertersTest, WordsMapExactlyAndUnknownWordsGiveTheOtherValue) {
    // The converters share one signature, so one table covers them. Case matters, and the value
    // for an unknown word depends on the converter: "show" gives 0 and "leave" gives 5.
    struct Case {
        int32_t (*convert)(const KBasicString&);
        const char16_t* word;
        int32_t value;
    } const cases[] = {
        {&GetShowTypeEnum, u"ShowLock", 50},     {&GetShowTypeEnum, u"Show", 18},
        {&GetShowTypeEnum, u"show", 0},          {&GetFontTypeEnum, u"Outline", 2},
        {&GetFontTypeEnum, u"shadow", 0},        {&GetEffectAlphaTypeEnum, u"ByRoot", 1},
        {&StringConvertToFontSize, u"Large", 18}, {&StringConvertToFontSize, u"Huge", 51},
        {&GetTextAlignmentEnum, u"Middle", 2},   {&GetTextAlignmentEnum, u"Centre", 3},
        {&GetShowModeEnum, u"AlwaysShowFormStart", 1}, {&GetShowModeEnum, u"x", 2},
        {&GetWindowCommandEnum, u"", 0},         {&GetWindowCommandEnum, u"NPCTradItemUp", 13},
        {&GetWindowCommandEnum, u"Other", 14},   {&GetSubCommandEnum, u"Leave", 3},
        {&GetSubCommandEnum, u"leave", 5},       {&GetItemBufferTypeEnum, u"PressedLock", 4},
        {&GetItemBufferTypeEnum, u"Focus", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word, c.word + std::u16string_view(c.word).size()));
        EXPECT_EQ(c.convert(KBasicString(c.word)), c.value);
    }
    EXPECT_EQ(StringConvertToColor(KBasicString(u"LightOrange")).ToARGB(), KColor(255, 255, 140, 255).ToARGB());
    EXPECT_EQ(StringConvertToColor(KBasicString(u"WhiteLowAlpha")).ToARGB(), KColor(50, 255, 255, 255).ToARGB());
    EXPECT_EQ(StringConvertToColor(KBasicString(u"white")).ToARGB(), 0u);
}

TEST(LayoutConvertersTest, MoneyColoursFollowTheDigitCount) {
    // The digits are counted, not the characters: "$1,234,567" has seven and "12,345" five, as "$"
    // and "," are passed over. A letter or a space makes the text no amount and gives white, so "1
    // 234" is not coloured as "1234" is. Three digits and an empty text are white too.
    struct Case {
        const char16_t* amount;
        KColor color;
    } const cases[] = {
        {u"$1,234,567", {255, 51, 102, 255}}, {u"12a", {255, 255, 255, 255}}, {u"123", {255, 255, 255, 255}},
        {u"1234", {255, 255, 255, 0}},        {u"12,345", {255, 30, 255, 0}}, {u"123456", {255, 3, 255, 211}},
        {u"12345678", {255, 173, 76, 255}},   {u"123456789012", {255, 255, 102, 0}},
        {u"", {255, 255, 255, 255}},          {u"1 234", {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount, c.amount + std::u16string_view(c.amount).size()));
        EXPECT_EQ(GetMoneyAmountDifferColor(KBasicString(c.amount)).ToARGB(), c.color.ToARGB());
    }
}

TEST(LayoutConvertersTest, LowerCaseForRegionTouchesOnlyAToZAndTurkishCapitals) {
    RegionScope region;
    struct Case {
        int32_t region;
        const char16_t* text;
        const char16_t* lowered;
    } const cases[] = {
        {0, u"Hello", u"hello"},        {0, u"hELLO", u"hELLO"},
        {0, u"HELLO \u00C7", u"hello \u00C7"}, {0, u"\u00C7AY", u"\u00C7AY"},
        {6, u"Istanbul", u"\u0131stanbul"}, {6, u"TOP\u015E", u"top\u015F"},
        {6, u"\u0130zmir", u"izmir"},   {0, u"", u""},
    };
    for (const Case& c : cases) {
        region.Set(c.region);
        KBasicString text(c.text);
        MakeLowerCaseForRegion(text);
        EXPECT_EQ(text, c.lowered) << "region " << c.region;
    }
}

TEST(LayoutConvertersTest, StringTooLongProcess1KeepsCutsOrGivesTheSuffixAlone) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 10.0f;
    // At width 45, "H..." is 40 and "He..." would be 50. The suffix is given alone when no
    // character fits beside it, even at width 20, where the 30 pixels of dots are too wide:
    // callers cannot rely on the result fitting. At exactly 50, "Hello" stays whole.
    struct Case {
        int32_t width;
        const char16_t* text;
        const char16_t* result;
        int32_t shortened;
    } const cases[] = {
        {100, u"Hello", u"Hello", 0}, {50, u"Hello", u"Hello", 0},  {45, u"Hello", u"H...", 1},
        {20, u"Hello", u"...", 1},    {31, u"Hello", u"...", 1},    {0, u"", u"", 0},
    };
    for (const Case& c : cases) {
        KBasicString result;
        // 7 is neither answer, so the function has to write 0 or 1 itself even when nothing is
        // cut.
        int32_t shortened = 7;
        StringTooLongProcess1(result, c.width, 14, shortened, KBasicString(u"..."), KBasicString(c.text));
        EXPECT_EQ(result, c.result) << c.width;
        EXPECT_EQ(shortened, c.shortened) << c.width;
    }
}

// ---- the gate before TinyXML -------------------------------------------------------

namespace {

// The text is balanced, and each opening tag is 3 bytes, so the innermost place is at byte 3 x
// levels. The tests below use that to insert text and to count the bytes examined.
std::string LayoutNested(int32_t levels) {
    std::string text;
    for (int32_t i = 0; i < levels; ++i) text += "<W>";
    for (int32_t i = 0; i < levels; ++i) text += "</W>";
    return text;
}

}  // namespace

TEST(LayoutBoundsTest, DepthCountsElementsAsTinyXmlNestsThem) {
    const std::string deepest = LayoutNested(kLayoutMaxDepth);
    const std::string oneMore = LayoutNested(kLayoutMaxDepth + 1);
    // 500 elements side by side reach depth 3 only; without the count going down at each closing
    // tag they would pass 64.
    const std::string siblings = [] {
        std::string t = "<R>";
        for (int i = 0; i < 500; ++i) t += "<C Kind=\"a\"><P/></C>";
        return t + "</R>";
    }();
    const std::string selfClosed = "<W>" + [] {
        std::string t;
        for (int i = 0; i < 200; ++i) t += "<W/><W a='1' />";
        return t;
    }() + "</W>";
    // Markup inside comments, CDATA, declarations and quoted values nests
    // nothing; an unterminated tag still counts.
    auto wrapped = [&](const char* open, const char* close) {
        // 63 levels are open at byte 3 x 63 = 189, where the piece goes in. Its ten inner levels
        // would bring 73 if they counted, so the kind of wrapping alone decides the result: inside
        // the plain element X they do count, and the depth would reach 74.
        std::string t = LayoutNested(kLayoutMaxDepth - 1);
        return t.insert(size_t(3 * (kLayoutMaxDepth - 1)), std::string(open) + LayoutNested(10) + close);
    };
    struct Case {
        const char* name;
        std::string text;
        ELayoutBounds expected;
    } const cases[] = {
        {"empty", "", eLayoutWithinBounds},
        {"64 levels", deepest, eLayoutWithinBounds},
        {"65 levels", oneMore, eLayoutTooDeep},
        {"wide", siblings, eLayoutWithinBounds},
        {"self-closed", selfClosed, eLayoutWithinBounds},
        {"comment", wrapped("<!--", "-->"), eLayoutWithinBounds},
        {"cdata", wrapped("<![CDATA[", "]]>"), eLayoutWithinBounds},
        {"quoted", wrapped("<X a=\"", "\"/>"), eLayoutWithinBounds},
        {"quoted, single", wrapped("<X a='", "'/>"), eLayoutWithinBounds},
        {"declaration", "<?xml version=\"1.0\"?><!DOCTYPE x><W/>", eLayoutWithinBounds},
        {"not a comment", wrapped("<X>", "</X>"), eLayoutTooDeep},
        {"open to the end", LayoutNested(kLayoutMaxDepth).substr(0, size_t(3 * kLayoutMaxDepth)) + "<W a=\"",
         eLayoutTooDeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t examined = 0;
        EXPECT_EQ(LayoutCheckBounds(c.text.c_str(), &examined), c.expected);
        // Holds also for the text that ends inside an open quote: the scan stops at the end rather
        // than looking further for the closing one.
        EXPECT_LE(examined, c.text.size());
    }
}

// A refused text never reaches TinyXML: the document stays empty and without
// an error, the gate stops at the first bound passed, and the log names the
// layout.
TEST(LayoutBoundsTest, DeepAndLargeLayoutsAreRefusedBeforeTheXmlLibrary) {
    KLogCapture log;
    TiXmlDocument document;
    const std::string deep = LayoutNested(50000);
    size_t examined = 0;
    EXPECT_EQ(LayoutCheckBounds(deep.c_str(), &examined), eLayoutTooDeep);
    // The check stops at the end of the 65th opening tag, 3 x 65 = 195 bytes into 350000, so
    // refusing a deep text costs no more when the text is longer.
    EXPECT_EQ(examined, size_t(3 * (kLayoutMaxDepth + 1)));
    EXPECT_FALSE(LayoutParseText(document, deep.c_str(), u"deep.xml"));
    EXPECT_EQ(log.Count(u"Layout \"deep.xml\": refused, elements nested deeper than 64 levels"), 1u);
    EXPECT_EQ(document.FirstChild(), nullptr);
    EXPECT_FALSE(document.Error());

    // Spaces keep the depth at one element, so only the size bound can refuse this text. The check
    // gives up at byte 4194305, the first past the bound, without needing the full length.
    std::string large(kLayoutMaxBytes + 1, ' ');
    large.replace(0, 4, "<W/>");
    EXPECT_EQ(LayoutCheckBounds(large.c_str(), &examined), eLayoutTooLarge);
    EXPECT_EQ(examined, kLayoutMaxBytes + 1);
    EXPECT_FALSE(LayoutParseText(document, large.c_str(), u"large.xml"));
    EXPECT_EQ(log.Count(u"Layout \"large.xml\": refused, larger than 4194304 bytes"), 1u);
    EXPECT_EQ(document.FirstChild(), nullptr);
    EXPECT_FALSE(document.Error());
    // One byte less is read.
    large.pop_back();
    EXPECT_TRUE(LayoutParseText(document, large.c_str(), u"large.xml"));
}

TEST(LayoutBoundsTest, TheSampleLayoutsAreWellWithinBoth) {
    for (const char* name : {"DemoLayout.xml", "EditLayout.xml", "GalleryLayout.xml", "RichTextLayout.xml"}) {
        SCOPED_TRACE(name);
        std::ifstream file(KorvansSourceDir() / "data" / "RiriData" / "UI" / name, std::ios::binary);
        ASSERT_TRUE(file.good());
        // The inner parentheses are needed: without them this line would declare a function.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(LayoutCheckBounds(text.c_str()), eLayoutWithinBounds);
        EXPECT_EQ(LayoutCheckBounds((LayoutNested(kLayoutMaxDepth - 8) + text).c_str()), eLayoutWithinBounds);
        TiXmlDocument document;
        EXPECT_TRUE(LayoutParseText(document, text.c_str(), u"sample"));
    }
}
