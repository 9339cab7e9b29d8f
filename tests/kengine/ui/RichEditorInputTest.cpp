// The rich text input: rows by wrap width and line feed, the row and word
// limits, the "\I" guards, mouse selection with its colour, blink and
// brightness, chat mode, the keys, the owner's notices and drawing, through
// the recording renderer (every character is m_fCharWidth pixels wide).
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "ui/KLayoutReader.h"
#include "ui/KRichEditorInput.h"
#include "ui/KSpellTileFun.h"

namespace {

class RichEditorInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Region.Set(0);
        m_Renderer.m_fCharWidth = 14.0f;
        m_ui.Layouts({{4, 0, 8}});
        m_pOwner = m_ui.Dialog(0x0200, 100, 50, 400, 200, 2, 0, {0}, "D");
        ASSERT_NE(m_pOwner, nullptr);
        m_pInput = static_cast<KRichEditorInput*>(m_pOwner->AddClientWindow(u"KRichEditorInput", 10, 20, 300, 100, 0, 1));
        ASSERT_NE(m_pInput, nullptr);
        m_pInput->m_nMaxShowRow = 4;
        m_ui.ClearEvents();
    }
    std::u16string Text() const {
        KBasicString text;
        m_pInput->GetPureTextContent(text);
        return std::u16string(text.View());
    }
    std::vector<std::pair<int32_t, int32_t>> Rows() const {
        std::vector<std::pair<int32_t, int32_t>> rows;
        for (int32_t r = 0; r < m_pInput->m_vecRowHead.Count(); ++r)
            rows.emplace_back(m_pInput->m_vecRowHead[r], m_pInput->m_vecRowEnd[r]);
        return rows;
    }
    void Type(const std::u16string& text) {
        for (char16_t c : text) {
            const char16_t one[2] = {c, 0};
            m_pInput->OnChar(one);
        }
    }
    // How many times the owner heard OnEditNotify(1).
    int EditNotices() {
        int count = 0;
        for (const std::string& e : m_ui.Events()) count += e == "D.Edit1";
        return count;
    }
    // The notices the owner got, in order (first word, second word).
    std::vector<std::pair<uint32_t, intptr_t>> TakeNotices() {
        std::vector<std::pair<uint32_t, intptr_t>> notices = m_pOwner->m_vecCommand;
        m_pOwner->m_vecCommand.clear();
        return notices;
    }

    RegionScope m_Region;
    EngineTestRenderer m_Renderer;
    WindowTestScope m_ui{1024, 768};
    KTestDialog* m_pOwner = nullptr;
    KRichEditorInput* m_pInput = nullptr;
};

const std::u16string kIdeographs(21, u'\u4E2D');

TEST_F(RichEditorInputTest, RowsBreakByWrapWidthAndLineFeedAndAWideCharacterTakesARowOfItsOwn) {
    struct Case {
        const char* what;
        float charWidth;
        std::u16string text;
        std::vector<std::pair<int32_t, int32_t>> rows;
    };
    const Case cases[] = {
        {"20 ideographs of 14 px fill a 280-px row", 14.0f, kIdeographs.substr(0, 20), {{0, 20}}},
        {"the 21st starts the next row", 14.0f, kIdeographs, {{0, 20}, {20, 21}}},
        {"a line feed ends its row", 14.0f, u"ab\ncd", {{0, 2}, {3, 5}}},
        {"a final line feed leaves an empty row", 14.0f, u"ab\n", {{0, 2}, {3, 3}}},
        {"an empty text has one row", 14.0f, u"", {{0, 0}}},
        {"characters wider than the wrap width", 300.0f, u"abc", {{0, 1}, {1, 2}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Renderer.m_fCharWidth = c.charWidth;
        m_pInput->ClearContent();
        m_pInput->SetDefaultContent(KBasicString(c.text.c_str()));
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(m_pInput->GetCursorIndex(), int32_t(c.text.size()));
    }
    // The cursor stands on the empty row behind a final line feed.
    m_Renderer.m_fCharWidth = 14.0f;
    m_pInput->ClearContent();
    Type(u"ab");
    m_pInput->OnChar(u"\r");
    EXPECT_EQ(Rows(), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {3, 3}}));
    EXPECT_EQ(m_pInput->ComputeCurrRow(m_pInput->GetCursorIndex()), 1);
    EXPECT_EQ(m_pInput->m_wCursorX, 0);
    EXPECT_EQ(m_pInput->m_wCursorY, 16);
}

TEST_F(RichEditorInputTest, TypingNotifiesTheLengthAndTheLimitsRefuseSilently) {
    m_Region.Set(1);
    Type(u"ab");
    EXPECT_EQ(TakeNotices(), (std::vector<std::pair<uint32_t, intptr_t>>{{0x2000a, 1}, {0x2000a, 2}}));

    // MaxLine 2 with two rows: what still fits the second row is taken, a
    // character that would open a third row is not.
    m_pInput->ClearContent();
    m_pInput->m_nMaxLine = 2;
    Type(kIdeographs.substr(0, 20) + u"\u4E2D");
    ASSERT_EQ(m_pInput->GetRowCount(), 2);
    Type(std::u16string(19, u'\u4E2D'));
    EXPECT_EQ(m_pInput->GetCharCount(), 40);
    TakeNotices();
    Type(u"x");
    EXPECT_EQ(m_pInput->GetCharCount(), 40);
    EXPECT_EQ(m_pInput->GetRowCount(), 2);
    EXPECT_TRUE(TakeNotices().empty());
    m_pInput->OnChar(u"\r");  // Enter at the row limit: nothing
    EXPECT_EQ(m_pInput->GetCharCount(), 40);

    // MaxWord 10 in region 1: of six ideographs (two each) five are taken.
    m_pInput->ClearContent();
    m_pInput->m_nMaxLine = 0;
    m_pInput->m_nMaxWord = 10;
    m_pInput->OnChar(u"\u4E00\u4E01\u4E02\u4E03\u4E04\u4E05");
    EXPECT_EQ(Text(), u"\u4E00\u4E01\u4E02\u4E03\u4E04");
    EXPECT_EQ(m_pInput->GetTextLength(), 10);
    EXPECT_EQ(TakeNotices(), (std::vector<std::pair<uint32_t, intptr_t>>{{0x2000a, 10}}));
    m_pInput->OnChar(u"a");
    EXPECT_EQ(m_pInput->GetCharCount(), 5);
    EXPECT_TRUE(TakeNotices().empty());

    // Kana count twice only in region 2.
    EXPECT_EQ(KRichEditorInput::CalculateLength(KBasicString(u"\u3042a")), 2);
    m_Region.Set(2);
    EXPECT_EQ(KRichEditorInput::CalculateLength(KBasicString(u"\u3042a")), 3);
}

TEST_F(RichEditorInputTest, TheItemCodeCannotBeFormedByTypingDeletingOrPasting) {
    struct Case {
        const char* what;
        std::u16string before;  // the text, the cursor at "|"
        std::u16string typed;   // a key: u"\x08" Backspace, u"\xD3" the Delete scan code
        std::u16string after;
    };
    const Case cases[] = {
        {"I behind a backslash", u"a\\|", u"I", u"a\\"},
        {"i behind a backslash", u"a\\|", u"i", u"a\\i"},
        {"a backslash before I", u"a|I", u"\\", u"aI"},
        {"a backslash elsewhere", u"a|b", u"\\", u"a\\b"},
        {"Backspace joining \\ and I", u"\\x|I", u"\x08", u"\\xI"},
        {"Backspace elsewhere", u"ax|I", u"\x08", u"aI"},
        {"Delete joining \\ and I", u"\\|xI", u"\xD3", u"\\xI"},
        {"Delete elsewhere", u"a|xI", u"\xD3", u"aI"},
        {"a paste stops before the code", u"a|", u"b\\Ic", u"ab\\"},
        {"a pasted backslash before I", u"|I", u"x\\", u"xI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pInput->ClearContent();
        const size_t bar = c.before.find(u'|');
        std::u16string text = c.before;
        text.erase(bar, 1);
        m_pInput->SetDefaultContent(KBasicString(text.c_str()));
        m_pInput->MoveEditCursor(int32_t(bar), 0);
        if (c.typed == u"\xD3")
            EXPECT_EQ(m_pInput->OnKey(211), 1);
        else
            EXPECT_EQ(m_pInput->OnChar(c.typed.c_str()), 1);
        EXPECT_EQ(Text(), c.after);
    }
    EXPECT_EQ(m_pInput->CheckOnCharLimit(nullptr), 0);
    EXPECT_EQ(m_pInput->CheckOnCharLimit(u""), 1);
}

TEST_F(RichEditorInputTest, DraggingSelectsTheRangeAndTheSelectionTakesColourBlinkAndBrightness) {
    m_Renderer.m_fCharWidth = 10.0f;
    m_pInput->SetDefaultContent(KBasicString(u"abcdefgh"));
    // The input is at (110, 70) on the screen; character n starts at 10 n.
    const KPoint origin{100, 50};
    EXPECT_EQ(m_pInput->OnLButtonDown(origin, KPoint{110 + 20, 75}), 1);
    EXPECT_EQ(KWindowManager::GetCapture(), m_pInput);
    EXPECT_EQ(KWindowManager::GetFocus(), m_pInput);
    EXPECT_EQ(m_pInput->GetCursorIndex(), 2);
    m_pInput->OnMouseMove(origin, KPoint{110 + 50, 75}, 30, 0);
    m_pInput->OnLButtonUp(origin, KPoint{110 + 50, 75});
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);
    std::u16string selected;
    for (int32_t i = 0; i < m_pInput->GetCharCount(); ++i)
        if (m_pInput->m_vecSelectChars[i]->m_bySelected) selected += m_pInput->CharAt(i);
    EXPECT_EQ(selected, u"cdef");  // 2 to 5, both included

    m_pInput->SetColorToSelectedWords(KColor{255, 200, 128, 40});
    m_pInput->SetBlinkToSelectedWords(1);
    struct Case {
        int32_t type;
        KColor exported;
    };
    const Case cases[] = {{1, {255, 72, 64, 40}}, {2, {255, 200, 192, 168}}, {0, {255, 200, 128, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_pInput->SetBrightnessToSelectedWords(c.type);
        KVector<SColorTextChar> out;
        m_pInput->GetNoNewLineContent(out);
        ASSERT_EQ(out.Count(), 8);
        EXPECT_EQ(out[3].m_Color, c.exported);
        EXPECT_EQ(out[3].m_byBlink, 1);
        EXPECT_EQ(out[6].m_Color, (KColor{255, 255, 255, 255}));  // not selected
        EXPECT_EQ(out[6].m_byBlink, 0);
        EXPECT_EQ(m_pInput->m_vecSelectChars[3]->m_Color, (KColor{255, 200, 128, 40}));  // drawn as it was
    }
    m_pInput->SetBrightnessToSelectedWords(1);
    m_pInput->SetBrightnessToSelectedWords(7);  // no such type: nothing changes
    KVector<SColorTextChar> out;
    m_pInput->GetNoNewLineContent(out);
    EXPECT_EQ(out[3].m_Color, (KColor{255, 72, 64, 40}));

    // A new press forgets the selection.
    m_pInput->OnLButtonDown(origin, KPoint{110, 75});
    m_pInput->OnLButtonUp(origin, KPoint{110, 75});
    for (int32_t i = 0; i < m_pInput->GetCharCount(); ++i) EXPECT_EQ(m_pInput->m_vecSelectChars[i]->m_bySelected, 0);
}

TEST_F(RichEditorInputTest, DefaultContentLeavesTheCountedLengthAndNotifiesItAsItStands) {
    m_Renderer.m_fCharWidth = 10.0f;
    struct Case {
        std::u16string typedFirst, content;
        intptr_t length;  // the counted length before and after
    } const cases[] = {{u"", u"abc", 0}, {u"", u"", 0}, {u"xy", u"abc", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.content.begin(), c.content.end()));
        m_pInput->ClearContent();
        Type(c.typedFirst);
        TakeNotices();
        m_pInput->SetDefaultContent(KBasicString(c.content.c_str()));
        EXPECT_EQ(Text(), c.typedFirst + c.content);
        EXPECT_EQ(m_pInput->m_nTextLength, c.length);
        EXPECT_EQ(TakeNotices(), (std::vector<std::pair<uint32_t, intptr_t>>{{0x2000a, c.length}}));
    }
}

TEST_F(RichEditorInputTest, EnterBreaksTheLineButInChatModeOnlyNotifies) {
    m_pInput->m_nMaxLine = 3;
    Type(u"ab");
    TakeNotices();
    m_pInput->OnChar(u"\r");
    EXPECT_EQ(Text(), u"ab\n");
    EXPECT_EQ(TakeNotices(), (std::vector<std::pair<uint32_t, intptr_t>>{{0x2000a, 3}, {0x2000b, 0}}));
    EXPECT_EQ(EditNotices(), 0);

    m_pInput->ClearContent();
    m_pInput->m_bChatMode = 1;
    Type(u"ab");
    TakeNotices();
    m_pInput->OnChar(u"\r");
    EXPECT_EQ(Text(), u"ab");
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_EQ(EditNotices(), 1);
}

TEST_F(RichEditorInputTest, KeysMoveTheCursorScrollByRowsAndEdit) {
    m_Renderer.m_fCharWidth = 10.0f;
    m_pInput->m_wMaxLength = 50;  // five characters a row
    m_pInput->m_nMaxShowRow = 2;
    Type(u"abcdefghijklm");  // rows: abcde fghij klm
    ASSERT_EQ(m_pInput->GetRowCount(), 3);
    EXPECT_EQ(m_pInput->m_nStartRow, 1);  // the third row scrolled into view
    EXPECT_EQ(m_pInput->m_wCursorY, 16);
    TakeNotices();
    struct Step {
        uint8_t key;
        int32_t index;  // the cursor after it
        int32_t startRow;
        bool rowNotice;
    };
    const Step steps[] = {
        {199, 10, 1, false},  // Home
        {200, 5, 1, true},    // Up
        {200, 0, 0, true},    // Up, scrolls up
        {200, 0, 0, true},    // Up at the top
        {207, 5, 0, false},   // End of the row (before the next row's head)
        {205, 6, 0, true},    // Right
        {208, 11, 1, true},   // Down, scrolls down
        {203, 10, 1, true},   // Left
        {208, 10, 1, true},   // Down on the last row stays
        {207, 13, 1, false},  // End
        {205, 13, 1, true},   // Right at the end
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(int(s.key));
        EXPECT_EQ(m_pInput->OnKey(s.key), 1);
        EXPECT_EQ(m_pInput->GetCursorIndex(), s.index);
        EXPECT_EQ(m_pInput->m_nStartRow, s.startRow);
        const auto notices = TakeNotices();
        if (s.rowNotice)
            EXPECT_EQ(notices, (std::vector<std::pair<uint32_t, intptr_t>>{{0x2000b, s.startRow}}));
        else
            EXPECT_TRUE(notices.empty());
    }
    for (uint8_t key : {59, 68, 87, 88, 183}) EXPECT_EQ(m_pInput->OnKey(key), 0);

    // Delete takes the character at the cursor; Backspace at the very start
    // takes the first character.
    m_pInput->MoveEditCursor(0, 0);
    m_pInput->OnKey(211);
    EXPECT_EQ(Text(), u"bcdefghijklm");
    EXPECT_EQ(TakeNotices(), (std::vector<std::pair<uint32_t, intptr_t>>{{0x2000a, 12}}));
    m_pInput->OnChar(u"\x08");
    EXPECT_EQ(Text(), u"cdefghijklm");
    EXPECT_EQ(m_pInput->GetCursorIndex(), 0);
    EXPECT_EQ(m_pInput->m_nStartRow, 1);  // Backspace shows the last rows
    EXPECT_EQ(TakeNotices(), (std::vector<std::pair<uint32_t, intptr_t>>{{0x2000a, 11}, {0x2000b, 1}}));

    // Nothing works while the input is not editable.
    m_pInput->m_bEditable = 0;
    EXPECT_EQ(m_pInput->OnChar(u"z"), 1);
    EXPECT_EQ(m_pInput->OnKey(211), 1);
    EXPECT_EQ(m_pInput->OnBackspace(), 0);
    EXPECT_EQ(Text(), u"cdefghijklm");

    // Escape gives the focus up.
    m_pInput->m_bEditable = 1;
    m_pInput->ObtainFocus();
    m_pInput->OnKey(1);
    EXPECT_NE(KWindowManager::GetFocus(), m_pInput);
}

TEST_F(RichEditorInputTest, EveryRunOfARowIsDrawnWithTheSelectionMarkerUnderSelectedCharacters) {
    // A marker child with a back picture, made before InitWindow takes it.
    m_pOwner->DelClientWindow(m_pInput);
    m_pInput = static_cast<KRichEditorInput*>(m_pOwner->AddClientWindow(u"KRichEditorInput", 10, 20, 300, 100, 0, 0));
    ASSERT_NE(m_pInput, nullptr);
    KWindowBase* marker = m_pInput->AddClientWindow(u"KSimplePicture", 0, 0, 8, 8, 0, 1);
    ASSERT_NE(marker, nullptr);
    marker->m_bHidden = 1;
    marker->m_pSpellTile->CreateCutPicDataSize(1, 64.0f, 64.0f);
    marker->m_pSpellTile->AccessCutPic(0)->m_strPicName = u"SYS.MARK";
    m_pInput->InitWindow();
    ASSERT_EQ(m_pInput->m_pSelectMarker, marker);
    m_Renderer.m_fCharWidth = 10.0f;
    m_pInput->SetDefaultContent(KBasicString(u"abcdefghijkl"));
    // Twelve runs: every other character red.
    for (int32_t i = 0; i < 12; i += 2) {
        m_pInput->m_nSelectStart = m_pInput->m_nSelectEnd = i;
        m_pInput->SetSelectedWords(1);
        m_pInput->SetColorToSelectedWords(KColor{255, 255, 0, 0});
    }
    m_pInput->ResetAllSelectedWords();
    m_pInput->m_nSelectStart = 10;
    m_pInput->m_nSelectEnd = 11;
    m_pInput->SetSelectedWords(1);
    m_Renderer.ClearCalls();
    m_pInput->RenderWindow(KPoint{100, 50}, 1);
    EXPECT_TRUE(m_Renderer.m_vecCalls.empty());  // nothing into the dialog's cache
    m_pInput->RenderWindow(KPoint{100, 50}, 0);
    const auto texts = m_Renderer.Calls("DrawText");
    ASSERT_EQ(texts.size(), 12u);  // one run a character: colours and the selection alternate
    std::u16string joined;
    for (size_t k = 0; k < texts.size(); ++k) {
        joined += texts[k].text;
        EXPECT_EQ(texts[k].args[0], 110 + 2 + 10 * double(k));
        EXPECT_EQ(texts[k].args[1], 70 + 2);
    }
    EXPECT_EQ(joined, u"abcdefghijkl");
    EXPECT_EQ(texts[0].args[2], double(0xFFFF0000u));
    EXPECT_EQ(texts[1].args[2], double(0xFFFFFFFFu));
    EXPECT_EQ(texts[10].args[2], double(0xFF000000u));  // selected: black
    EXPECT_EQ(texts[11].args[2], double(0xFF000000u));
    const auto marks = m_Renderer.Calls("DrawTileName");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].text, u"SYS.MARK");
    EXPECT_EQ(marks[0].args[2], 110 + 2 + 100);
    EXPECT_EQ(marks[0].args[3], 70);
    EXPECT_EQ(marks[1].args[2], 110 + 2 + 110);

    // With the key focus and the cursor in its visible phase, "_" follows
    // the cursor.
    m_pInput->ObtainFocus();
    m_pInput->m_bCursorOn = 1;
    m_Renderer.ClearCalls();
    m_pInput->RenderWindow(KPoint{100, 50}, 0);
    EXPECT_EQ(m_Renderer.Calls("DrawText").front().text, u"_");
    EXPECT_EQ(m_Renderer.Calls("DrawText").front().args[0], 110 + 120 + 2);
}

TEST_F(RichEditorInputTest, TheInputJoinsItsDialogsKeyInputListAndLeavesItWhenDestroyed) {
    m_pOwner->m_bHandleKeyInputList = 1;
    const int32_t before = m_pOwner->m_vecKeyInput.Count();
    auto* second =
        static_cast<KRichEditorInput*>(m_pOwner->AddClientWindow(u"KRichEditorInput", 10, 130, 300, 40, 0, 1));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(m_pOwner->m_vecKeyInput.Count(), before + 1);
    EXPECT_EQ(m_pOwner->m_vecKeyInput[before], second);
    m_pOwner->DelClientWindow(second);
    EXPECT_EQ(m_pOwner->m_vecKeyInput.Count(), before);
    for (KWindowBase* listed : m_pOwner->m_vecKeyInput) EXPECT_NE(listed, second);
}

TEST_F(RichEditorInputTest, TheLayoutSetsTheLimitsAndABadRowCountIsKept) {
    TiXmlDocument document;
    ASSERT_TRUE(LayoutParseText(document,
                                "<Child Kind=\"KRichEditorInput\" MaxShowRow=\"5\" MaxLength=\"65816\" MaxWord=\"40\" "
                                "CursorWidth=\"W\" ChatMode=\"1\" MaxLine=\"6\"/>",
                                u"test"));
    m_pInput->XMLSetProperties(document.RootElement());
    EXPECT_EQ(m_pInput->m_nMaxShowRow, 5);
    EXPECT_EQ(m_pInput->m_wMaxLength, 280);  // the low 16 bits
    EXPECT_EQ(m_pInput->m_nMaxWord, 40);
    EXPECT_EQ(m_pInput->m_byCursorWidth, 14);
    EXPECT_EQ(m_pInput->m_bChatMode, 1);
    EXPECT_EQ(m_pInput->m_nMaxLine, 6);
    KLogCapture log;
    ASSERT_TRUE(LayoutParseText(document, "<Child MaxShowRow=\"0\" CursorWidth=\"12\"/>", u"test"));
    m_pInput->XMLSetProperties(document.RootElement());
    EXPECT_EQ(m_pInput->m_nMaxShowRow, 5);
    EXPECT_EQ(m_pInput->m_byCursorWidth, 12);
    EXPECT_TRUE(log.Contains(u"MaxShowRow")) << log.Dump();
}

TEST_F(RichEditorInputTest, FocusTurnsKeyRepeatOnAndTheIMEStandsAtTheCursor) {
    m_Renderer.m_fCharWidth = 10.0f;
    Type(u"abc");
    m_pInput->ObtainFocus();
    EXPECT_EQ(CInputManager::Instance()->m_bKeyRepeat, 1);
    KPoint at{-1, -1};
    ASSERT_EQ(m_ui.Manager()->GetEditCursorPos(&at), 1);
    EXPECT_EQ(at.x, 110 + 30 + 2);
    EXPECT_EQ(at.y, 70 + 0 + 2);
    m_pInput->ReleaseFocus();
    EXPECT_EQ(CInputManager::Instance()->m_bKeyRepeat, 0);
    m_pInput->OnIntoWindow();
    EXPECT_EQ(m_ui.Viewport().GetCursorType(), 10);
    m_pInput->OnLeaveWindow();
    EXPECT_EQ(m_ui.Viewport().GetCursorType(), 0);
    // The cursor blinks every frame that reaches the timer's threshold.
    m_pInput->m_bCursorOn = 1;
    m_pInput->m_dBlinkTimer = 0.0;
    m_pInput->TickWindow(&m_ui.Viewport(), 0.06);
    EXPECT_EQ(m_pInput->m_bCursorOn, 0);
    m_pInput->TickWindow(&m_ui.Viewport(), 0.06);
    EXPECT_EQ(m_pInput->m_bCursorOn, 0);
    m_pInput->TickWindow(&m_ui.Viewport(), 0.06);
    EXPECT_EQ(m_pInput->m_bCursorOn, 1);
}

// The owner's copies: the whole text, the text without its line breaks (10
// and 13), and the exported characters without them; the cache pass draws
// nothing of the input, the frame pass draws its text.
TEST_F(RichEditorInputTest, TheOwnersCopiesLeaveOutLineBreaksAndOnlyTheFramePassDraws) {
    m_Renderer.m_fCharWidth = 10.0f;
    m_pInput->SetDefaultContent(KBasicString(u"ab\r"));
    Type(u"c");
    m_pInput->OnChar(u"\r");  // Enter breaks the line with a line feed
    Type(u"d");
    EXPECT_EQ(Text(), u"ab\rc\nd");
    KBasicString plain(u">");
    m_pInput->GetNoNLPureTextContent(plain);
    EXPECT_EQ(std::u16string(plain.View()), u">abcd");
    KVector<SColorTextChar> out;
    m_pInput->GetNoNewLineContent(out);
    ASSERT_EQ(out.Count(), 4);
    EXPECT_EQ(out[2].m_wChar, u'c');
    EXPECT_EQ(out[3].m_wChar, u'd');

    const KPoint origin = m_pOwner->GetWindowPos();
    m_Renderer.ClearCalls();
    m_pInput->RenderWindow(origin, 1);
    EXPECT_EQ(m_Renderer.Count("DrawText"), 0u);
    m_pInput->RenderWindow(origin, 0);
    EXPECT_GE(m_Renderer.Count("DrawText"), 2u);  // one run on each of the two rows

    // The owner's scroll bar sets the first row as it is, with no notice.
    TakeNotices();
    m_pInput->SetStartRow(7);
    EXPECT_EQ(m_pInput->m_nStartRow, 7);
    EXPECT_TRUE(TakeNotices().empty());
}

}  // namespace
