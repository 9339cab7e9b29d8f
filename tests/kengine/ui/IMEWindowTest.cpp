// The input-method window: where it draws the composition with its cursor
// character, the reading and the candidate list (from a record the test
// fills, as SDL reports no candidates), the bounds of what it draws, and a
// composition that reaches it from the window's own event queue while a
// rich text input has the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "PlatformInput.h"
#include "ScriptedWindow.h"
#include "WindowTestSupport.h"
#include "input/InputManager.h"
#include "ui/KEdit.h"
#include "ui/KIME.h"
#include "ui/KRichEditorInput.h"

namespace {

constexpr double kIMEGreyArgb = double(0xFFC8C8C8u);
constexpr double kIMEWhiteArgb = double(0xFFFFFFFFu);

class IMEWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Renderer.m_fCharWidth = 10.0f;
        m_ui.Layouts({{8, 0, 8}});
        KLogCapture log;
        m_ui.Manager()->InitIME();
        EXPECT_EQ(log.Count(u"refused"), 0u) << log.Dump();
        m_pIME = dynamic_cast<KIME*>(m_ui.Manager()->m_pIME);
        ASSERT_NE(m_pIME, nullptr);
    }
    void Candidates(std::vector<std::u16string> entries, int32_t pageSize, int32_t selection) {
        m_List = SIMECandidateList{};
        for (size_t i = 0; i < entries.size() && i < size_t(SIMECandidateList::kMaxEntries); ++i)
            entries[i].copy(m_List.aszEntry[i], entries[i].size());
        m_List.nCount = int32_t(entries.size());
        m_List.nPageSize = pageSize;
        m_List.nSelection = selection;
        m_ui.Manager()->ShowCandidate(&m_List);
    }
    std::vector<RecordingRenderInterface::Call> Draw() {
        m_Renderer.ClearCalls();
        m_pIME->RenderWindow(KPoint{0, 0}, 0);
        return m_Renderer.m_vecCalls;
    }

    EngineTestRenderer m_Renderer;
    WindowTestScope m_ui{800, 600};
    KIME* m_pIME = nullptr;
    SIMECandidateList m_List;
};

TEST_F(IMEWindowTest, TheCompositionReadingAndCandidatesStandWhereTheCursorIs) {
    EXPECT_EQ(m_pIME->GetDialogKind(), 5);
    EXPECT_EQ(m_pIME->m_bHidden, 0);
    EXPECT_EQ(m_pIME->m_bNeedKeyFocus, 0);
    EXPECT_TRUE(Draw().empty());  // nothing to show

    m_ui.Manager()->SetIMEPos(KPoint{100, 200});
    m_ui.Manager()->ShowComposition(KBasicString(u"abcd"));
    m_ui.Manager()->SetIMECursorPos(2);
    m_ui.Manager()->ShowReading(KBasicString(u"xy"));
    Candidates({u"one", u"two", u"three"}, 5, 1);
    EXPECT_EQ(m_List.bShown, 1);

    const auto calls = Draw();
    std::vector<std::string> names;
    for (const auto& c : calls) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"DrawTileName", "DrawText", "DrawText", "DrawTileName", "DrawText",
                                               "DrawTileName", "DrawText", "DrawText", "DrawText"}));
    ASSERT_EQ(calls.size(), 9u);
    // Composition: a 1 x 14 column stretched to its width, the text, the
    // character at the cursor in white.
    EXPECT_EQ(calls[0].text, u"NALLIANCE.ALS039");
    EXPECT_EQ(calls[0].args, (std::vector<double>{0, 0, 100, 200, 1, 14, 40, 1, 0, kIMEGreyArgb, 0, 0, 1}));
    EXPECT_EQ(calls[1].text, u"abcd");
    EXPECT_EQ(calls[1].args[2], kIMEGreyArgb);
    EXPECT_EQ(calls[2].text, u"c");
    EXPECT_EQ(calls[2].args[0], 120);
    EXPECT_EQ(calls[2].args[2], kIMEWhiteArgb);
    // Reading: 10 right of the cursor, 24 up, alpha 100.
    EXPECT_EQ(calls[3].args[2], 130);
    EXPECT_EQ(calls[3].args[3], 176);
    EXPECT_EQ(calls[3].args[6], 20);
    EXPECT_EQ(calls[3].args[9], double(0x64C8C8C8u));
    EXPECT_EQ(calls[4].text, u"xy");
    // Candidates: a page of 5 rows above, the selected one white.
    EXPECT_EQ(calls[5].args[2], 130);
    EXPECT_EQ(calls[5].args[3], 200 - 5 * 14 - 30);
    EXPECT_EQ(calls[5].args[4], 60);
    EXPECT_EQ(calls[5].args[5], 70);
    EXPECT_EQ(calls[5].args[9], double(0xF0C8C8C8u));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[6 + i].args[0], 130);
        EXPECT_EQ(calls[6 + i].args[1], 100 + 14 * i);
        EXPECT_EQ(calls[6 + i].args[2], i == 1 ? kIMEWhiteArgb : kIMEGreyArgb);
    }
    EXPECT_EQ(calls[8].text, u"three");

    // Hidden candidates and a cleared window draw nothing more.
    m_ui.Manager()->HideCandidate();
    EXPECT_EQ(m_List.bShown, 0);
    EXPECT_EQ(m_Renderer.Count("DrawText"), 6u);
    m_ui.Manager()->ShowCandidate(&m_List);
    m_ui.Manager()->ClearIME();
    EXPECT_TRUE(m_pIME->m_strComposition.IsEmpty());
    EXPECT_EQ(m_List.bShown, 0);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(IMEWindowTest, EdgesAndBoundsOfWhatIsDrawn) {
    // Cursor 0: the first character white at the left edge. A reading
    // without a composition stands 10 right of the window.
    m_ui.Manager()->SetIMEPos(KPoint{50, 60});
    m_ui.Manager()->ShowComposition(KBasicString(u"ab"));
    m_ui.Manager()->SetIMECursorPos(0);
    auto calls = Draw();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].text, u"a");
    EXPECT_EQ(calls[2].args[0], 50);
    m_ui.Manager()->SetIMECursorPos(99);  // past the end: no cursor character
    EXPECT_EQ(Draw().size(), 2u);
    m_ui.Manager()->ClearIME();
    m_ui.Manager()->ShowReading(KBasicString(u"r"));
    calls = Draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].args[0], 60);
    EXPECT_EQ(calls[1].args[1], 36);
    m_ui.Manager()->ClearIME();

    struct Case {
        const char* what;
        KPoint at;
        int32_t count, page;
        double x, y;
        size_t drawn;
    };
    const Case cases[] = {
        {"near the right edge", {780, 300}, 3, 4, 800 - 64, 300 - 56 - 30, 3},
        {"near the top", {100, 40}, 3, 4, 110, 5, 3},
        {"more than a page", {100, 400}, 9, 4, 110, 400 - 56 - 30, 4},
        {"more than the record holds", {100, 400}, 30, 30, 110, 400 - 140 - 30, 10},
        {"no page", {100, 400}, 3, 0, 110, 400 - 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_ui.Manager()->SetIMEPos(c.at);
        Candidates(std::vector<std::u16string>(size_t(c.count), u"c"), c.page, 0);
        m_List.nCount = c.count;
        calls = Draw();
        ASSERT_EQ(calls.size(), 1 + c.drawn);
        EXPECT_EQ(calls[0].args[2], c.x);
        EXPECT_EQ(calls[0].args[3], c.y);
    }
    // An entry filled to its last unit is read to its end, no further.
    m_ui.Manager()->SetIMEPos(KPoint{100, 400});
    Candidates({u"x"}, 1, 0);
    std::fill(std::begin(m_List.aszEntry[0]), std::end(m_List.aszEntry[0]), u'w');
    calls = Draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].text, std::u16string(SIMECandidateList::kEntryUnits, u'w'));
}

TEST_F(IMEWindowTest, ACompositionFromTheWindowQueueShowsAtTheRichInputsCursor) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no window here";
    KTestDialog* owner = m_ui.Dialog(0x0200, 100, 50, 400, 200, 2, 0, {0}, "D");
    ASSERT_NE(owner, nullptr);
    auto* input = static_cast<KRichEditorInput*>(owner->AddClientWindow(u"KRichEditorInput", 10, 20, 300, 100, 0, 1));
    ASSERT_NE(input, nullptr);
    input->SetDefaultContent(KBasicString(u"ab"));
    input->ObtainFocus();
    CInputManager* manager = CInputManager::Instance();
    manager->Process(0.0);
    ASSERT_EQ(manager->m_bIMEWindow, 1);

    ASSERT_TRUE(Platform::ScriptedInput::Composition(window.Get(), "ni", 1));
    for (const Platform::WindowMessage& m : window.Pump()) manager->OnWindowMessage(m);
    EXPECT_EQ(m_pIME->m_strComposition, u"ni");
    EXPECT_EQ(m_pIME->m_nCursorPos, 1);
    EXPECT_EQ(m_pIME->m_nX, 110 + 20 + 2);  // behind "ab"
    EXPECT_EQ(m_pIME->m_nY, 70 + 2);
    m_Renderer.ClearCalls();
    m_ui.Manager()->RenderAllDialog(&m_ui.Viewport());
    bool shown = false;
    for (const auto& c : m_Renderer.Calls("DrawText"))
        if (c.text == u"ni" && c.args[0] == 132 && c.args[1] == 72) shown = true;
    EXPECT_TRUE(shown);

    // The result ends the composition and the window empties.
    ASSERT_TRUE(Platform::ScriptedInput::Text(window.Get(), "\xE4\xBD\xA0"));  // 你
    for (const Platform::WindowMessage& m : window.Pump()) manager->OnWindowMessage(m);
    EXPECT_EQ(manager->m_bComposing, 0);
    EXPECT_TRUE(m_pIME->m_strComposition.IsEmpty());
}

// A window that takes text turns the platform's text input on as it takes
// the focus, whatever turned it off before (the chat line turns it off as it
// lets the focus go): the letters typed next come from the window's queue.
TEST_F(IMEWindowTest, AnEditOrARichInputThatTakesTheFocusTurnsTheTextInputOn) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no window here";
    KTestDialog* owner = m_ui.Dialog(0x0200, 100, 50, 400, 200, 2, 0, {0}, "D");
    ASSERT_NE(owner, nullptr);
    auto* edit = static_cast<KEdit*>(owner->AddClientWindow(u"KEdit", 10, 20, 180, 20, 0, 0));
    auto* input = static_cast<KRichEditorInput*>(owner->AddClientWindow(u"KRichEditorInput", 10, 60, 300, 100, 0, 1));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(input, nullptr);
    CInputManager* manager = CInputManager::Instance();
    for (KWindowBase* control : {static_cast<KWindowBase*>(edit), static_cast<KWindowBase*>(input)}) {
        SCOPED_TRACE(control == edit ? "edit" : "rich input");
        Platform::StopTextInput();
        control->ObtainFocus();
        EXPECT_TRUE(Platform::IsTextInputActive());
        ASSERT_TRUE(Platform::ScriptedInput::Text(window.Get(), "q"));
        size_t typed = 0;
        for (const Platform::WindowMessage& m : window.Pump()) {
            typed += m.message == Platform::WindowMsg::Char ? 1 : 0;
            manager->OnWindowMessage(m);
        }
        EXPECT_EQ(typed, 1u) << "the letter typed next comes from the queue";
        control->ReleaseFocus();
    }
    Platform::StartTextInput();
}

}  // namespace
