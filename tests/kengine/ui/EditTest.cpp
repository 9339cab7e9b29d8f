// The edit box: its line and cursor, the region-weighted length limit, input
// types, the code guard, history, money colours, notices, layout attributes,
// the item link kept while typing, and the key pad it opens.
#include <gtest/gtest.h>

#include <string>
#include <tinyxml.h>
#include <vector>

#include "EngineFeatureSwitchesScope.h"
#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "ui/KEdit.h"
#include "ui/KKeyPad.h"
#include "ui/KLayoutReader.h"

namespace {

class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Region.Set(0);
        m_Renderer.m_fCharWidth = 10.0f;  // every character 10 pixels at size 14
        m_ui.Layouts({{8, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 300, 100, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
    }
    // An edit of the dialog, made as a layout makes it (attributes, then
    // InitWindow).
    KEdit* Edit(const std::string& attributes = "", int32_t width = 180) {
        auto* edit = static_cast<KEdit*>(m_pDialog->AddClientWindow(u"KEdit", 10, 10, width, 20, 0, 0));
        if (!edit) return nullptr;
        if (!attributes.empty()) {
            TiXmlDocument document;
            const std::string xml = "<E Width=\"" + std::to_string(width) + "\" Height=\"20\" " + attributes + "/>";
            if (!LayoutParseText(document, xml.c_str(), u"edit")) return nullptr;
            edit->XMLSetProperties(document.RootElement());
        }
        edit->InitWindow();
        return edit;
    }
    // Types each character on its own.
    static void Type(KEdit* edit, const std::u16string& text) {
        for (char16_t c : text) {
            const char16_t one[2] = {c, 0};
            edit->OnChar(one);
        }
    }
    static std::u16string Text(KEdit* edit) { return std::u16string(edit->GetWindowText().View()); }

    RegionScope m_Region;
    EngineTestRenderer m_Renderer;
    WindowTestScope m_ui;
    KTestDialog* m_pDialog = nullptr;
};

// 116 data units no guard or split takes for anything else.
std::u16string EditLinkData() {
    std::u16string data;
    for (int i = 0; i < 116; ++i) data += char16_t(0x0100 + i);
    return data;
}

}  // namespace

TEST_F(EditTest, SetWindowTextReplacesTheLineAndClampsTheCursor) {
    KEdit* edit = static_cast<KEdit*>(m_pDialog->AddClientWindow(u"KEdit", 0, 0, 180, 20, 0, 0));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetWindowKind(), eWindowKind_Edit);
    EXPECT_EQ(edit->NeedIMEInput(), 1);
    EXPECT_TRUE(edit->GetWindowText() == KBasicString(u""));
    struct Case {
        const char16_t* text;
        int32_t cursor;
        uint16_t expected;
    } const cases[] = {{u"abc", 2, 2}, {u"abc", 9, 3}, {u"abcd", -1, 0}};
    for (const Case& c : cases) {
        edit->SetWindowText(KBasicString(c.text), c.cursor);
        EXPECT_TRUE(edit->GetWindowText() == KBasicString(c.text));
        EXPECT_EQ(edit->m_wCursorPos, c.expected);
    }
    edit->SetWindowText(-1234);
    EXPECT_TRUE(edit->GetWindowText() == KBasicString(u"-1234"));
    EXPECT_EQ(edit->m_vecEntries.Count(), 1);
}

TEST_F(EditTest, SetLockInputStoresOnlyChanges) {
    KEdit* edit = Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->IsInputLocked(), 0);
    edit->SetLockInput(1);
    EXPECT_EQ(edit->IsInputLocked(), 1);
    edit->SetLockInput(1);
    edit->SetLockInput(0);
    EXPECT_EQ(edit->IsInputLocked(), 0);
}

TEST_F(EditTest, TypingStopsAtTheRegionWeightedLengthAndCutsLongTextsToTheFittingPrefix) {
    struct Case {
        int32_t region;
        int32_t maxLength;
        const char16_t* before;  // the line before typing
        const char16_t* typed;   // typed key by key, or as one text
        bool oneText;
        const char16_t* expected;
    } const cases[] = {
        {1, 10, u"", u"一二三四五六", false, u"一二三四五"},
        {2, 10, u"", u"あいうえおか", false, u"あいうえお"},
        {1, 10, u"", u"あいうえおか", false, u"あいうえおか"},
        {0, 10, u"", u"アイウエオカ", false, u"アイウエオカ"},
        {2, 10, u"", u"アイウエオカ", false, u"アイウエオ"},
        {1, 10, u"abcdef", u"一二三", true, u"abcdef一二"},
        {1, 10, u"abcdefghi", u"一", true, u"abcdefghi"},
        {1, 10, u"abcdefghi", u"一x", true, u"abcdefghi"},
        {0, 4, u"", u"abcdef", true, u"abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("region ") + std::to_string(c.region));
        m_Region.Set(c.region);
        KEdit* edit = Edit();
        edit->SetMaxLength(c.maxLength);
        edit->SetWindowText(KBasicString(c.before), 99);
        if (c.oneText)
            edit->OnChar(c.typed);
        else
            Type(edit, c.typed);
        EXPECT_EQ(Text(edit), std::u16string(c.expected));
    }
    // A text set from code keeps exactly nMaxLength characters, weights aside.
    m_Region.Set(1);
    KEdit* edit = Edit();
    edit->SetMaxLength(4);
    edit->SetWindowText(KBasicString(u"一二三四五"), 0);
    EXPECT_EQ(Text(edit), u"一二三四");
    EXPECT_EQ(KEdit::CalculateLength(KBasicString(u"a一")), 3);
}

TEST_F(EditTest, InputTypesAcceptOnlyTextWhoseEveryCharacterPasses) {
    struct Case {
        int32_t region;
        int32_t type;
        const char16_t* typed;
        const char16_t* expected;
    } const cases[] = {
        {0, 1, u"12a", u""},      {0, 1, u"123", u"123"},   {0, 2, u"a1Z", u"a1Z"}, {0, 2, u"a-", u""},
        {0, 3, u"AbC", u"abc"},   {6, 3, u"ÇI", u"çı"},     {0, 3, u"Ç", u""},      {0, 0, u"-+é", u"-+é"},
        {0, 4, u"-+é", u"-+é"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type));
        m_Region.Set(c.region);
        KEdit* edit = Edit();
        edit->m_typeCharacter = c.type;
        edit->OnChar(c.typed);
        EXPECT_EQ(Text(edit), std::u16string(c.expected));
    }
    EXPECT_EQ(KEdit::InputTypeStringConvertEnum(KBasicString(u"NUM")), 1);
    EXPECT_EQ(KEdit::InputTypeStringConvertEnum(KBasicString(u"CHAR")), 2);
    EXPECT_EQ(KEdit::InputTypeStringConvertEnum(KBasicString(u"num")), 0);
    KEdit* bad = Edit();
    bad->m_typeCharacter = 5;
    EXPECT_ANY_THROW(bad->OnChar(u"a"));
}

TEST_F(EditTest, TheCodeGuardRefusesABackslashBeforeACodeLetterFromEitherSide) {
    struct Case {
        const char16_t* before;
        int32_t cursor;
        const char16_t* typed;
        const char16_t* expected;
    } const cases[] = {
        {u"a\\", 2, u"T", u"a\\"},      // a code letter right behind a backslash
        {u"a\\", 2, u"n", u"a\\"},
        {u"a\\", 2, u"/", u"a\\"},
        {u"a\\", 2, u"A", u"a\\A"},     // not a code letter
        {u"Tx", 0, u"\\", u"Tx"},       // a backslash right in front of one
        {u"Ax", 0, u"\\", u"\\Ax"},
        {u"ab", 2, u"x\\I", u"ab"},     // a code made inside the typed text
        {u"Mb", 0, u"x\\", u"Mb"},      // or by its last unit
        {u"Tb", 0, u"\\x", u"Tb"},      // an input-method result opening with a backslash before a code letter
        {u"Ab", 0, u"\\x", u"\\xAb"},  // before a letter that is not one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before, c.before + std::u16string(c.before).size()));
        KEdit* edit = Edit();
        edit->SetWindowText(KBasicString(c.before), c.cursor);
        edit->OnChar(c.typed);
        EXPECT_EQ(Text(edit), std::u16string(c.expected));
    }
    KEdit* edit = Edit();
    edit->SetWindowText(KBasicString(u"a\\"), 2);
    EXPECT_EQ(edit->CheckEscapeCodeInput(u"T", u"a\\"), 0);
    EXPECT_EQ(edit->CheckEscapeCodeInput(u"T", u""), 1);
    EXPECT_EQ(edit->CheckEscapeCodeInput(u"\\T", u""), 0);  // a code inside the typed text, on an empty line too
    EXPECT_EQ(edit->CheckEscapeCodeInput(nullptr, u"a"), 0);
    edit->SetWindowText(KBasicString(u"\\xT"), 1);
    EXPECT_EQ(edit->CheckEscapeCodeInput(u"\b", u"\\xT"), 0);  // back-space would join "\" and "T"
    // Raw text refuses nothing.
    edit->SetWindowText(KBasicString(u"a\\"), 2);
    edit->m_bRawText = 1;
    edit->OnChar(u"T");
    EXPECT_EQ(Text(edit), u"a\\T");
}

TEST_F(EditTest, HistoryKeepsNineDistinctLinesAndUpAndDownBrowseThem) {
    KEdit* edit = Edit("History=\"1\"");
    for (const char16_t* line : {u"a", u"b", u"b"}) {
        edit->SetWindowText(KBasicString(line), 1);
        edit->OnChar(u"\r");
    }
    ASSERT_EQ(edit->m_vecEntries.Count(), 3);
    EXPECT_EQ(std::u16string(edit->m_vecEntries[1]->View()), u"a");
    EXPECT_EQ(std::u16string(edit->m_vecEntries[2]->View()), u"b");
    EXPECT_EQ(m_pDialog->m_vecEditNotify.back(), 1);

    edit->SetWindowText(KBasicString(u"typing"), 3);
    EXPECT_EQ(edit->OnKey(200), 1);  // Up: the newest line, cursor 0
    EXPECT_EQ(Text(edit), u"b");
    EXPECT_EQ(edit->m_wCursorPos, 0);
    EXPECT_EQ(m_pDialog->m_vecEditNotify.back(), 0);
    edit->OnKey(208);  // Down: back to the line being edited
    EXPECT_EQ(Text(edit), u"typing");

    for (int i = 0; i < 12; ++i) {
        edit->SetWindowText(KBasicString(std::u16string(1, char16_t(u'c' + i))), 1);
        edit->OnChar(u"\r");
    }
    ASSERT_EQ(edit->m_vecEntries.Count(), KEdit::kMaxEntries);  // the line and nine stored
    EXPECT_EQ(std::u16string(edit->m_vecEntries[1]->View()), u"f");
    EXPECT_EQ(std::u16string(edit->m_vecEntries[9]->View()), u"n");

    // Editing a shown history line first makes it the line being edited.
    edit->OnKey(200);
    edit->OnKey(207);
    edit->OnChar(u"!");
    EXPECT_EQ(edit->m_byShowEntry, 0);
    EXPECT_EQ(Text(edit), u"n!");

    // Enter on an empty line notifies nothing.
    const size_t notices = m_pDialog->m_vecEditNotify.size();
    edit->SetWindowText(KBasicString(), 0);
    const size_t afterSet = m_pDialog->m_vecEditNotify.size();
    EXPECT_EQ(afterSet, notices + 1);
    edit->OnChar(u"\r");
    EXPECT_EQ(m_pDialog->m_vecEditNotify.size(), afterSet);
}

TEST_F(EditTest, KeysWithoutHistoryAndHotKeysAndAPasswordKeepsNoHistory) {
    KEdit* edit = Edit();
    edit->SetWindowText(KBasicString(u"abc"), 1);
    EXPECT_EQ(edit->OnKey(200), 1);  // consumed, nothing happens
    EXPECT_EQ(edit->OnKey(208), 1);
    EXPECT_EQ(Text(edit), u"abc");
    for (uint8_t key : {59, 68, 87, 88, 183}) EXPECT_EQ(edit->OnKey(key), 0) << int(key);
    struct Move {
        uint8_t key;
        uint16_t cursor;
    } const moves[] = {{199, 0}, {205, 1}, {207, 3}, {203, 2}};
    for (const Move& m : moves) {
        edit->OnKey(m.key);
        EXPECT_EQ(edit->m_wCursorPos, m.cursor) << int(m.key);
    }
    edit->OnKey(199);
    edit->OnKey(211);  // Delete the character after the cursor
    EXPECT_EQ(Text(edit), u"bc");

    KEdit* password = Edit("History=\"1\" Password=\"1\"");
    password->OnChar(u"secret");
    password->OnChar(u"\r");
    EXPECT_EQ(password->m_vecEntries.Count(), 1);
    EXPECT_EQ(std::u16string(password->GetDisplayText().View()), u"******");
    EXPECT_EQ(Text(password), u"secret");
    password->OnKey(200);
    EXPECT_EQ(Text(password), u"secret");
}

TEST_F(EditTest, MoneyColourFollowsTheDigitsOfTheShownAmount) {
    struct Case {
        const char16_t* text;
        KColor colour;
    } const cases[] = {
        {u"1,234", KColor{255, 255, 255, 0}},
        {u"12,345,678", KColor{255, 173, 76, 255}},
        {u"12a", KColor{255, 255, 255, 255}},
        {u"$123", KColor{255, 255, 255, 255}},
        {u"123456789", KColor{255, 255, 102, 0}},
    };
    KEdit* edit = Edit("MoneyColor=\"1\"");
    for (const Case& c : cases) {
        edit->SetWindowText(KBasicString(c.text), 0);
        EXPECT_EQ(edit->m_FontColor, c.colour) << std::string(c.text, c.text + std::u16string(c.text).size());
    }
}

TEST_F(EditTest, LayoutAttributesAndALengthAboveTheLimitFromTheLayoutIsLoggedAndKept) {
    KEdit* edit = Edit("MaxLength=\"20\" InputType=\"NUM\" ShowMode=\"AlwaysShowFormStart\" Align=\"Right\" "
                       "FontColor=\"Red\" CursorWidth=\"3\" StarWidth=\"6\" Text=\"42\" MoveCursor2End=\"1\"");
    EXPECT_EQ(edit->nMaxLength, 20);
    EXPECT_EQ(edit->m_typeCharacter, KEdit::eInput_Number);
    EXPECT_EQ(edit->m_nShowMode, KEdit::AlwaysShowFormStart);
    EXPECT_EQ(edit->m_eAlign, KEdit::eAlign_Right);
    EXPECT_EQ(edit->m_byCursorWidth, 3);
    EXPECT_EQ(edit->m_fStarWidth, 6.0f);
    EXPECT_EQ(std::u16string(edit->m_vecEntries[0]->View()), u"42");
    EXPECT_EQ(edit->m_wCursorPos, 2);

    KLogCapture log;
    KEdit* big = Edit("MaxLength=\"2000\"");
    EXPECT_EQ(big->nMaxLength, 256);
    EXPECT_EQ(log.Count(u"MaxLength(=2000)"), 1u) << log.Dump();
    KEdit* badAlign = Edit("Align=\"7\"");
    EXPECT_EQ(badAlign->m_eAlign, KEdit::eAlign_Left);
    EXPECT_EQ(log.Count(u"Align(=7)"), 1u);
    badAlign->RenderWindow(KPoint{0, 0}, 0);  // drawn, not fatal
    KEdit* locked = Edit("LockInput=\"1\"");
    EXPECT_EQ(locked->IsInputLocked(), 1);

    // From code the limit stays a fatal error, and the length is kept.
    EXPECT_ANY_THROW(edit->SetMaxLength(1025));
    EXPECT_EQ(edit->nMaxLength, 20);
    EXPECT_EQ(log.Count(u"KEdit::SetMaxLength() nMaxLength(=1025) > MAX(=1024)"), 1u);
    EXPECT_ANY_THROW(edit->SetMinLength(2000));
    edit->SetMinLength(3);
    EXPECT_EQ(edit->CheckMinLength(), 0);
    edit->SetWindowText(KBasicString(u"123"), 0);
    EXPECT_EQ(edit->CheckMinLength(), 1);
}

TEST_F(EditTest, TheSliceFollowsTheCursorAndAClickLandsUnderThePointer) {
    // 100 wide, star width 8: 92 pixels for text and an 8-pixel cursor.
    KEdit* edit = Edit("", 100);
    edit->SetWindowText(KBasicString(u"abcdefghijklmnopqrst"), 20);
    EXPECT_EQ(edit->m_nFirstVisible, 12);
    EXPECT_EQ(std::u16string(edit->GetDisplayText().View()), u"mnopqrst");
    EXPECT_EQ(edit->GetCursorPixelX(), 80);
    // A click 25 pixels into the edit lands between the 2nd and 3rd visible
    // characters, not 25 pixels into the whole text.
    edit->MoveEditCursorInPixel(25);
    EXPECT_EQ(edit->m_wCursorPos, 14);
    edit->MoveEditCursorInPixel(500);
    EXPECT_EQ(edit->m_wCursorPos, 20);
    // The input-method window stands at the cursor.
    edit->ObtainFocus();
    KPoint at{};
    ASSERT_EQ(m_ui.Manager()->GetEditCursorPos(&at), 1);
    EXPECT_EQ(at.x, 100 + 10 + 80);
    EXPECT_EQ(at.y, 100 + 10);
    // A mouse press measures from the edit's left edge.
    const KPoint origin = m_pDialog->GetWindowPos();
    edit->OnLButtonDown(origin, KPoint{origin.x + 10 + 5, origin.y + 12});
    EXPECT_EQ(edit->m_wCursorPos, 12);
    EXPECT_EQ(KWindowManager::GetFocus(), edit);
}

TEST_F(EditTest, FocusCursorTypeClearOnInputAndTheFilterCallback) {
    KEdit* edit = Edit();
    CInputManager* input = CInputManager::Instance();
    edit->ObtainFocus();
    EXPECT_EQ(input->m_bKeyRepeat, 1);
    edit->ReleaseFocus();
    EXPECT_EQ(input->m_bKeyRepeat, 0);
    edit->OnIntoWindow();
    EXPECT_EQ(m_ui.Viewport().GetCursorType(), KEdit::kTextCursorType);

    edit->SetWindowText(KBasicString(u"500"), 3);
    edit->m_bClearOnInput = 1;
    edit->OnChar(u"7");
    EXPECT_EQ(Text(edit), u"7");
    edit->m_bClearOnInput = 1;
    edit->OnKey(205);
    EXPECT_EQ(Text(edit), u"");
    EXPECT_EQ(edit->m_bClearOnInput, 0);

    static int32_t s_nCapacity = 0;
    edit->SetFilterCallback([](const char16_t* typed, char16_t* out, int32_t capacity) -> int {
        s_nCapacity = capacity;
        if (typed[0] != u'x') return 0;
        out[0] = u'y';
        out[1] = 0;
        return 1;
    });
    edit->OnChar(u"x");
    edit->OnChar(u"a");
    EXPECT_EQ(Text(edit), u"ya");
    EXPECT_EQ(s_nCapacity, 2);
}

TEST_F(EditTest, DrawingShowsStarsAndTheCursorOnlyWithTheFocusInItsVisiblePhase) {
    KEdit* edit = Edit("Password=\"1\" StarWidth=\"8\"");
    edit->OnChar(u"abc");
    edit->ObtainFocus();
    const KPoint origin = m_pDialog->GetWindowPos();
    m_Renderer.ClearCalls();
    edit->RenderWindow(origin, 0);
    auto texts = m_Renderer.Calls("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"_");
    EXPECT_EQ(texts[0].args[0], origin.x + 10 + 24);  // three stars of 8 pixels
    EXPECT_EQ(texts[1].text, u"***");
    // The phase flips once 0.1 s of ticks has gathered; hidden, no cursor.
    edit->TickWindow(&m_ui.Viewport(), 0.05);
    EXPECT_EQ(edit->m_bCursorPhase, 0);
    m_Renderer.ClearCalls();
    edit->RenderWindow(origin, 0);
    EXPECT_EQ(m_Renderer.Calls("DrawText").size(), 1u);
    // Without the focus the cursor stays away.
    edit->TickWindow(&m_ui.Viewport(), 0.2);
    edit->ReleaseFocus();
    m_Renderer.ClearCalls();
    edit->RenderWindow(origin, 0);
    ASSERT_EQ(m_Renderer.Calls("DrawText").size(), 1u);
    EXPECT_EQ(m_Renderer.Calls("DrawText")[0].text, u"***");
}

TEST_F(EditTest, TypingAnywhereOnALinkedLineKeepsTheLinkAndLandsWhereTheCursorIs) {
    const std::u16string link = u"\\T" + EditLinkData() + u"\\";
    const std::u16string line = u"ab" + link + u"cd";
    const int32_t linkStart = 2, linkEnd = 2 + int32_t(link.size());
    struct Case {
        int32_t cursor;
        std::u16string expected;
        int32_t cursorAfter;
    } const cases[] = {
        {0, u"Zab" + link + u"cd", 1},
        {linkStart, u"abZ" + link + u"cd", 3},
        {linkStart + 1, u"ab" + link + u"Zcd", linkEnd + 1},  // inside the marker
        {linkStart + 60, u"ab" + link + u"Zcd", linkEnd + 1},  // inside the data
        {linkEnd - 1, u"ab" + link + u"Zcd", linkEnd + 1},     // before the closing backslash
        {linkEnd, u"ab" + link + u"Zcd", linkEnd + 1},
        {linkEnd + 1, u"ab" + link + u"cZd", linkEnd + 2},
        {linkEnd + 2, u"ab" + link + u"cdZ", linkEnd + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        KEdit* edit = Edit();
        edit->SetMaxLength(1024);
        edit->SetWindowText(KBasicString(std::u16string_view(line)), c.cursor);
        edit->OnChar(u"Z");
        EXPECT_EQ(Text(edit), c.expected);
        EXPECT_EQ(edit->m_wCursorPos, c.cursorAfter);
    }
    // A marker followed by fewer than 116 units refuses the character.
    KEdit* edit = Edit();
    const std::u16string cut = u"\\T" + EditLinkData().substr(0, 100);
    edit->SetWindowText(KBasicString(std::u16string_view(cut)), 0);
    edit->OnChar(u"X");
    EXPECT_EQ(Text(edit), cut);
    // Back-space on the link takes the whole link.
    edit->SetWindowText(KBasicString(std::u16string_view(line)), linkEnd);
    edit->OnChar(u"\b");
    EXPECT_EQ(Text(edit), u"abcd");
    EXPECT_EQ(edit->m_wCursorPos, 2);
    // The raw-text flag keeps no link: the text is typed as it stands.
    edit->SetWindowText(KBasicString(std::u16string_view(line)), linkStart + 60);
    edit->m_bRawText = 1;
    edit->OnChar(u"Z");
    EXPECT_EQ(Text(edit).substr(0, 62), (u"ab" + link).substr(0, 62));
    EXPECT_EQ(Text(edit)[62], u'Z');
}

TEST_F(EditTest, APasswordEditInKeyPadModeOpensThePadUnderItsDialogAsALock) {
    m_ui.Manager()->InitKeyPad();
    auto* pad = static_cast<KKeyPadBase*>(m_ui.Manager()->GetDialog(KKeyPadBase::kKeyPadDialogKind));
    ASSERT_NE(pad, nullptr);
    KEdit* edit = Edit("Password=\"1\"");
    edit->SetKeyPadInput(1);
    edit->ObtainFocus();
    EXPECT_EQ(pad->GetOwnerWindow(), edit);
    EXPECT_EQ(edit->m_bKeyPadCursor, 1);
    EXPECT_FALSE(pad->IsHidden());
    EXPECT_EQ(m_ui.Manager()->IsLockedDialog(KKeyPadBase::kKeyPadDialogKind), 1);
    EXPECT_EQ(pad->m_nX, 100 + (300 - 280) / 2);
    EXPECT_EQ(pad->m_nY, 100 + 100);
    // A key types into the edit; switching key-pad mode off drops the cursor.
    pad->OnCommand(1, intptr_t(7 << 16));
    EXPECT_EQ(Text(edit), u"7");
    edit->SetKeyPadInput(0);
    EXPECT_EQ(edit->m_bKeyPadCursor, 0);
}

TEST_F(EditTest, TheSampleEditLayoutReadsItsFiveEdits) {
    const std::vector<KDialogBase*> dialogs = LoadSampleLayout(m_ui.Manager(), "EditLayout.xml");
    ASSERT_EQ(dialogs.size(), 1u);
    std::vector<KEdit*> edits;
    for (KWindowBase* child : dialogs[0]->m_vecChild)
        if (child && child->IsKindOf(KRUNTIME_CLASS(KEdit))) edits.push_back(static_cast<KEdit*>(child));
    ASSERT_EQ(edits.size(), 5u);
    KEdit* password = edits[0];
    KEdit* chat = edits[1];
    KEdit* number = edits[2];
    KEdit* money = edits[3];
    KEdit* path = edits[4];
    EXPECT_EQ(password->m_bPassword, 1);
    EXPECT_EQ(password->nMaxLength, 12);
    EXPECT_EQ(chat->m_bHistory, 1);
    number->OnChar(u"7a");
    EXPECT_EQ(Text(number), u"0");
    number->OnChar(u"7");
    EXPECT_EQ(Text(number), u"07");
    EXPECT_EQ(number->m_eAlign, KEdit::eAlign_Right);
    EXPECT_EQ(money->m_FontColor, (KColor{255, 255, 255, 0}));  // 1234: four digits
    path->m_bRawText = 1;
    path->OnChar(u"C:\\Temp\\new");
    EXPECT_EQ(Text(path), u"C:\\Temp\\new");
}

// A link that came without its closing backslash (a peer's or a pasted
// line) has the user's text right behind its data: typing there must not
// become the link's forger or level field.
TEST_F(EditTest, TypingBehindALinkWithoutItsClosingBackslashNeverBecomesItsField) {
    SEngineFeatureSwitches on;
    on.bForgeName = true;
    on.bEquipLowerLevel = true;
    EngineFeatureSwitchesScope switches(on);
    const std::u16string open = u"ab\\T" + EditLinkData();
    const std::u16string line = open + u"cd";
    struct Case {
        const char16_t* typed;
        std::u16string expected;  // the line as it stays or becomes
    } const cases[] = {
        {u"Z", open + u"Zcd"},
        {u"L5", line},     // would read as a level field and break the link
        {u"FabF;", line},  // would read as the forger's name
        {u"F", open + u"Fcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        KEdit* edit = Edit();
        edit->SetMaxLength(1024);
        edit->SetWindowText(KBasicString(std::u16string_view(line)), 60);
        edit->OnChar(c.typed);
        EXPECT_EQ(Text(edit), c.expected);
        KBasicString plain;
        SItemLinkSplitRecord record;
        ASSERT_EQ(KItemLinkText::Separate(KBasicString(std::u16string_view(Text(edit))), plain, record), 0);
        EXPECT_EQ(std::u16string(record.m_awPackData, 116), EditLinkData());
        EXPECT_EQ(record.m_nForgeNameLength, 0);
        EXPECT_EQ(record.m_nLowerLevel, 0);
    }
}

TEST_F(EditTest, ALinkInsertedAtTheCursorSurvivesTypingAroundItAndEscapeLetsGo) {
    std::vector<uint8_t> packed(232);
    for (size_t i = 0; i < packed.size(); ++i) packed[i] = uint8_t(i % 2 ? 0x01 : 0x40 + i / 2);
    KBasicString link;
    ASSERT_EQ(KItemLinkText::BuildLinkText(packed.data(), packed.size(), 1, 1, link), 0);
    KEdit* edit = Edit();
    edit->SetMaxLength(300);
    edit->OnChar(u"see ");
    edit->InsertWindowText(link);
    EXPECT_EQ(edit->m_wCursorPos, 4 + link.Length());
    edit->OnChar(u"!");
    edit->OnKey(199);
    edit->OnChar(u">");
    const std::u16string expected = u">see " + std::u16string(link.View()) + u"!";
    EXPECT_EQ(Text(edit), expected);
    KBasicString plain;
    SItemLinkSplitRecord record;
    ASSERT_EQ(edit->SeparateItemPackdata4String(edit->GetWindowText(), plain, record), 0);
    EXPECT_EQ(std::u16string(plain.View()), u">see \\T\\!");
    edit->m_bRawText = 1;
    EXPECT_EQ(edit->SeparateItemPackdata4String(edit->GetWindowText(), plain, record), 101);

    edit->ObtainFocus();
    edit->OnKey(1);  // Escape gives the focus back
    EXPECT_NE(KWindowManager::GetFocus(), edit);
    EXPECT_EQ(CInputManager::Instance()->m_bKeyRepeat, 0);
}

TEST_F(EditTest, TabLockingHidingAndLosingTheFocusHandOnTheFocusAndTheComposition) {
    KEdit* first = Edit();
    KEdit* second = Edit();
    // Tab hands the focus to the next edit of the dialog, and round.
    first->ObtainFocus();
    EXPECT_EQ(first->OnKey(15), 1);
    EXPECT_EQ(KWindowManager::GetFocus(), second);
    second->OnKey(15);
    EXPECT_EQ(KWindowManager::GetFocus(), first);
    // A locked edit leaves the Tab round, takes no click and does not blink.
    second->SetLockInput(1);
    first->OnKey(15);
    EXPECT_EQ(KWindowManager::GetFocus(), first);
    const KPoint origin = m_pDialog->GetWindowPos();
    EXPECT_EQ(second->OnLButtonDown(origin, KPoint{origin.x + 15, origin.y + 15}), 1);
    EXPECT_EQ(KWindowManager::GetFocus(), first);
    second->TickWindow(&m_ui.Viewport(), 0.5);
    EXPECT_EQ(second->m_bCursorPhase, 1);

    // Losing the focus submits an open composition.
    CInputManager* input = CInputManager::Instance();
    input->m_bComposing = 1;
    input->m_strComposition = u"ko";
    first->ReleaseFocus();
    EXPECT_EQ(input->m_bComposing, 0);
    EXPECT_TRUE(input->m_strComposition.empty());

    // Hidden in key-pad mode, the edit drops the key pad's cursor.
    first->SetKeyPadInput(1);
    first->SetKeyPadCursor(1);
    first->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(first->m_bKeyPadCursor, 0);
}

TEST_F(EditTest, TheAlignmentPlacesTheTextAndTheCursorOffset) {
    struct Case {
        const char* align;
        int32_t offset;  // 180 wide, "abcd" 40 pixels
    } const cases[] = {{"Left", 0}, {"Right", 140}, {"Middle", 70}};
    for (const Case& c : cases) {
        KEdit* edit = Edit(std::string("Align=\"") + c.align + "\"");
        edit->SetWindowText(KBasicString(u"abcd"), 4);
        edit->ObtainFocus();
        const KPoint origin = m_pDialog->GetWindowPos();
        m_Renderer.ClearCalls();
        edit->RenderWindow(origin, 0);
        const auto texts = m_Renderer.Calls("DrawText");
        ASSERT_EQ(texts.size(), 2u) << c.align;
        EXPECT_EQ(texts[0].text, u"_");
        EXPECT_EQ(texts[0].args[0], origin.x + 10 + c.offset + 40) << c.align;
        EXPECT_EQ(texts[1].text, u"abcd");
        EXPECT_EQ(texts[1].args[0], origin.x + 10 + c.offset) << c.align;
    }
}
