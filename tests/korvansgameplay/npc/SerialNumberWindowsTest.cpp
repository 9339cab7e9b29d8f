// The gift-code windows as a player meets them: the redeem request's bytes
// for well-formed and refused input, the input window's focus moves and
// confirm button, the local refusal (19450, nothing sent, the emptied
// window back after the box), the server's acceptance (19451 and the box
// whose answer shows the window again); the history window's pages from
// 59/12 (rows, dates, the page label), the page buttons' cool-down on the
// injected tick, the cache that answers a page already seen and empties on
// hide, and history pages that are refused whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../pawn/WalkFixture.h"
#include "GameFolderTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "ExceptionHistoryCases.h"
#include "KLogCapture.h"
#include "EngineTestRenderer.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "files/KSystemConfig.h"
#include "npc/KOrvanSerialNumberDlgs.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KListCtrl.h"
#include "ui/KMessageBox.h"
#include "ui/KRichEditor.h"

// A child whose tick fails, for the guards of the windows' ticks.
class KSerialTestFailingWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSerialTestFailingWindow)
public:
    void class_PropertiesSetup() override {}
    void TickWindow(KViewport*, double) override { throw u"tick failed"; }
};
IMPLEMENT_KRUNTIME_CLASS(KSerialTestFailingWindow, KWindowBase, 0)

namespace {

// One frame's tick of the dialogs the manager ticks (shown ones and those
// that asked for it): a hidden window that never asked stays hidden.
void TickRegistered() {
    const KVector<KWindowBase*> ticking = KWindowManager::s_vecTickDialog;
    for (KWindowBase* window : ticking) window->TickWindow(nullptr, 0.0);
}

constexpr char16_t kCode[] = u"ABCDEFGHIJ0123456789";

std::string SerialLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanSerialNumberInputDlg" Width="300" Height="140" )"
                    R"(CutPicSet="NWINDOW.UIBACK" CutPicWidth="64" CutPicHeight="64">)";
    t += R"(<Child Kind="KOKButton" X="40" Y="100" Width="80" Height="24" Title="OK"/>)";
    t += R"(<Child Kind="KCancelButton" X="160" Y="100" Width="80" Height="24" Title="Cancel"/>)";
    t += R"(<Child Kind="KEdit" X="20" Y="30" Width="60" Height="18" MaxLength="4"/>)";
    t += R"(<Child Kind="KEdit" X="20" Y="60" Width="240" Height="18" MaxLength="20"/>)";
    t += R"(</Dialog><Dialog Class="KOrvanSerialNumberHistoryDlg" Width="400" Height="300" )"
         R"(CutPicSet="NWINDOW.UIBACK" CutPicWidth="64" CutPicHeight="64">)";
    t += R"(<Child Kind="KButton" X="20" Y="260" Width="40" Height="24" Title="&lt;"/>)";
    t += R"(<Child Kind="KButton" X="200" Y="260" Width="40" Height="24" Title="&gt;"/>)";
    t += R"(<Child Kind="KListCtrl" X="20" Y="20" Width="360" Height="220"/>)";
    t += R"(<Child Kind="KLabel" X="80" Y="264" Width="100" Height="16"/>)";
    return t + "</Dialog></Layout>";
}

// A history page payload: the main player's id, the flags and the entries
// (year, month, day, code, text).
struct SEntryText {
    uint16_t year;
    uint8_t month, day;
    std::string code;
    std::u16string text;
};
std::vector<uint8_t> PagePayload(uint64_t id, uint8_t more, uint8_t page, const std::vector<SEntryText>& entries) {
    std::vector<uint8_t> b(SSerialNumberHistoryPage::kSize, 0);
    for (int k = 0; k < 8; ++k) b[size_t(k)] = uint8_t(id >> (8 * k));
    b[8] = more;
    b[9] = uint8_t(entries.size());
    b[10] = page;
    for (size_t i = 0; i < entries.size() && i < 8; ++i) {
        uint8_t* e = b.data() + 12 + 60 * i;
        e[0] = uint8_t(entries[i].year);
        e[1] = uint8_t(entries[i].year >> 8);
        e[2] = entries[i].month;
        e[3] = entries[i].day;
        for (size_t k = 0; k < entries[i].code.size() && k < 22; ++k) e[4 + k] = uint8_t(entries[i].code[k]);
        for (size_t k = 0; k < entries[i].text.size() && k < 17; ++k) {
            e[26 + 2 * k] = uint8_t(entries[i].text[k]);
            e[27 + 2 * k] = uint8_t(entries[i].text[k] >> 8);
        }
    }
    return b;
}

class SerialNumberWindowsTest : public WalkFixture {
protected:
    SerialNumberWindowsTest() : m_Tree("serialwindows"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {}

    void SetUp() override {
        WalkFixture::SetUp();
        Region().Set(0);
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n16081\tx\t0\t0\n19450\tx\t0\t0\n19451\tx\t0\t0\n");
        m_Tables.Set(GameTextTables::kHome,
                     "1\tone\n16081\tPage \n19450\tThe gift code is not valid.\n19451\tThe gift code was redeemed.\n");
        m_Tables.Write(m_Tree);
        KLogCapture log;
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), SerialLayout());
        ASSERT_EQ(made.size(), 2u);
        m_pInput = dynamic_cast<KOrvanSerialNumberInputDlg*>(made[0]);
        m_pHistory = dynamic_cast<KOrvanSerialNumberHistoryDlg*>(made[1]);
        ASSERT_NE(m_pInput, nullptr);
        ASSERT_NE(m_pHistory, nullptr);
        ASSERT_NE(m_pInput->m_pPrefixEdit, nullptr);
        ASSERT_NE(m_pInput->m_pCodeEdit, nullptr);
        ASSERT_NE(m_pHistory->m_pList, nullptr);
        Sent().Clear();
    }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }
    bool BoxOpen() { return Box() && !Box()->m_bHidden; }
    std::u16string BoxText() {
        KBasicString text;
        if (Box() && Box()->m_pEditor) Box()->m_pEditor->GetTextContent(text);
        return std::u16string(text.View());
    }
    void ShowInput() { UI().Manager()->ShowDialog(eShow_Show, KOrvanSerialNumberInputDlg::kKind, 0); }
    void Type(KEdit* edit, const KBasicString& text) { edit->SetWindowText(text, text.Length()); }
    int32_t State(KButtonBase* button) { return button ? button->m_nButtonState : -1; }
    int Page(const std::vector<uint8_t>& bytes) {
        CMessageWriter message;
        message.WriteBytes(bytes.data(), bytes.size());
        return Dispatch(59, 12, message);
    }
    std::u16string Cell(int32_t row, int32_t column) {
        KBasicString text;
        m_pHistory->m_pList->GetListItem(row)->GetContent(column)->GetString(text);
        return std::u16string(text.View());
    }
    const std::vector<SSentGameMessage>& Out() { return Sent().Sent(); }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    KOrvanSerialNumberInputDlg* m_pInput = nullptr;
    KOrvanSerialNumberHistoryDlg* m_pHistory = nullptr;
};

TEST(SerialNumberRedeem, WellFormedInputGivesThirtyBytesAndTheRestNone) {
    std::vector<uint8_t> code(kCode, kCode + 20);
    auto expect = [&](uint8_t group, uint16_t rest) {
        std::vector<uint8_t> b = {3, 0, 59, 22, group, 0, uint8_t(rest), uint8_t(rest >> 8)};
        b.insert(b.end(), code.begin(), code.end());
        b.resize(30, 0);
        return b;
    };
    const struct {
        const char16_t* prefix;
        std::u16string code;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {u"1234", kCode, expect(1, 234)},
        {u"2999", kCode, expect(2, 999)},
        {u"0000", kCode, expect(0, 0)},
        {u"3000", kCode, {}},                                // group above 2
        {u"1234", u"ABCDEFGHIJ012345678", {}},               // 19 characters
        {u"1234", u"ABCDEFGHIJ01234567890", {}},             // 21 characters
        {u"1234", u"ABCDEFGHIJ012345678\u4E00", {}},         // a wide character, never cut to its low byte
        {u"1234", u"ABCDEFGHIJ012345678\u0141", {}},         // its low byte 0x41 would read "A"
        {u"1234", std::u16string(u"ABCDEFGHIJ012345678\x7F"), {}},
        {u"1234", std::u16string(u"ABCDEFGHIJ012345678\t"), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KOrvanSerialNumberInputDlg::RedeemMessage(KBasicString(c.prefix), KBasicString(c.code.c_str())), c.bytes)
            << std::string(c.code.begin(), c.code.end());
}

TEST_F(SerialNumberWindowsTest, TypingMovesTheFocusAndFillsTheConfirmButton) {
    ShowInput();
    KOrvanSerialNumberInputDlg* w = m_pInput;
    EXPECT_TRUE(w->m_pPrefixEdit->HasFocus());
    EXPECT_EQ(State(w->m_pConfirmButton), 2);
    EXPECT_EQ(State(w->m_pSecondButton), 0);
    Type(w->m_pPrefixEdit, KBasicString(u"123"));
    EXPECT_TRUE(w->m_pPrefixEdit->HasFocus());
    Type(w->m_pPrefixEdit, KBasicString(u"1234"));  // the fourth digit moves on
    EXPECT_TRUE(w->m_pCodeEdit->HasFocus());
    EXPECT_EQ(State(w->m_pConfirmButton), 2);
    Type(w->m_pCodeEdit, KBasicString(kCode));
    EXPECT_EQ(State(w->m_pConfirmButton), 0);
    w->OnEditNotify(1, w->m_pCodeEdit);  // Enter in the code edit gives the focus up
    EXPECT_FALSE(w->m_pCodeEdit->HasFocus());
    w->m_pPrefixEdit->ObtainFocus();
    w->OnEditNotify(1, w->m_pPrefixEdit);  // Enter in the prefix edit moves on
    EXPECT_TRUE(w->m_pCodeEdit->HasFocus());
    // OK sends the request once and waits with both buttons disabled.
    w->OnOK();
    ASSERT_EQ(Out().size(), 1u);
    EXPECT_EQ(Out()[0].mainType, 59);
    EXPECT_EQ(Out()[0].byCmdType, 22);
    EXPECT_EQ(Out()[0].payload.size(), 26u);
    EXPECT_EQ(Out()[0].payload[0], 1);
    EXPECT_EQ(Out()[0].payload[2], 234);
    EXPECT_EQ(State(w->m_pConfirmButton), 2);
    EXPECT_EQ(State(w->m_pSecondButton), 2);
    EXPECT_FALSE(w->IsHidden());
}

TEST_F(SerialNumberWindowsTest, MalformedInputIsAnsweredHereAndTheWindowComesBackEmpty) {
    const struct {
        const char16_t* prefix;
        const char16_t* code;
    } cases[] = {{u"3000", kCode}, {u"1234", u"ABC"}, {u"1234", u"ABCDEFGHIJ012345678\u00E9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::u16string(c.prefix).size());
        Sent().Clear();
        ShowInput();
        Type(m_pInput->m_pPrefixEdit, KBasicString(c.prefix));
        Type(m_pInput->m_pCodeEdit, KBasicString(c.code));
        m_pInput->OnOK();
        EXPECT_TRUE(Out().empty());
        EXPECT_TRUE(m_pInput->IsHidden());
        ASSERT_TRUE(BoxOpen());
        EXPECT_EQ(BoxText().find(u"The gift code is not valid."), 0u);
        EXPECT_EQ(m_pInput->m_pPrefixEdit->GetWindowText().Length(), 0);
        EXPECT_EQ(m_pInput->m_pCodeEdit->GetWindowText().Length(), 0);
        Box()->OnYesCallBack();  // closing the box shows the window again, once the box let go
        TickRegistered();  // the hidden window asked for its tick
        EXPECT_FALSE(m_pInput->IsHidden());
        UI().Manager()->ShowDialog(eShow_Hide, KOrvanSerialNumberInputDlg::kKind, 0);
    }
}

TEST_F(SerialNumberWindowsTest, AcceptanceHidesTheWindowAndItsBoxBringsItBack) {
    ShowInput();
    Type(m_pInput->m_pPrefixEdit, KBasicString(u"1234"));
    Type(m_pInput->m_pCodeEdit, KBasicString(kCode));
    m_pInput->OnOK();
    // A result other than 1 is not an acceptance.
    CMessageWriter refused;
    refused.WriteU64(kMainId);
    refused.WriteU8(0);
    ASSERT_EQ(Dispatch(59, 22, refused), 0);
    EXPECT_FALSE(m_pInput->IsHidden());
    CMessageWriter accepted;
    accepted.WriteU64(kMainId);
    accepted.WriteU8(1);
    ASSERT_EQ(Dispatch(59, 22, accepted), 0);
    EXPECT_TRUE(m_pInput->IsHidden());
    ASSERT_TRUE(BoxOpen());
    EXPECT_EQ(BoxText().find(u"The gift code was redeemed."), 0u);
    Box()->OnYesCallBack();
    TickRegistered();
    EXPECT_FALSE(m_pInput->IsHidden());
    EXPECT_EQ(m_pInput->m_pCodeEdit->GetWindowText().Length(), 0);
    EXPECT_EQ(State(m_pInput->m_pConfirmButton), 2);
    EXPECT_EQ(State(m_pInput->m_pSecondButton), 0);
    // Escape closes it.
    EXPECT_EQ(m_pInput->OnKey(1), 1);
    EXPECT_TRUE(m_pInput->IsHidden());
}

TEST(SerialNumberHistoryDate, YearMonthDayWithoutLeadingZeros) {
    const struct {
        uint16_t year;
        uint8_t month, day;
        const char16_t* text;
    } cases[] = {{2011, 3, 9, u"2011/3/9"}, {1999, 12, 31, u"1999/12/31"}, {0, 0, 0, u"0/0/0"}};
    for (const auto& c : cases) EXPECT_EQ(KOrvanSerialNumberHistoryDlg::DateText(c.year, c.month, c.day).View(), c.text);
}

TEST_F(SerialNumberWindowsTest, HistoryPagesShowWithTheirCoolDownAndTheCache) {
    KOrvanSerialNumberHistoryDlg* h = m_pHistory;
    // The NPC's history function asks for page 0.
    h->C2CSSerialNumberData(0);
    ASSERT_EQ(Out().size(), 1u);
    EXPECT_EQ(Out()[0].byCmdType, 11);
    EXPECT_EQ(Out()[0].payload, (std::vector<uint8_t>{0, 0, 0, 0}));
    ASSERT_EQ(Page(PagePayload(kMainId, 1, 0, {{2011, 3, 9, "GIFT-0001", u"Starter pack"}, {2012, 10, 1, "GIFT-0002", u"Mount"}})), 0);
    EXPECT_FALSE(h->IsHidden());
    EXPECT_EQ(h->GetPageCount(), 2);
    EXPECT_EQ(h->GetCachedPages(), 1);
    ASSERT_EQ(h->m_pList->GetItemCount(), 2);
    EXPECT_EQ(Cell(0, 0), u"Starter pack");
    EXPECT_EQ(Cell(0, 1), u"GIFT-0001");
    EXPECT_EQ(Cell(0, 2), u"2011/3/9");
    EXPECT_EQ(Cell(1, 2), u"2012/10/1");
    EXPECT_EQ(h->m_pPageLabel->GetStaticText(0).View(), u"Page 1");
    // The buttons wait for the cool-down (the window's injected tick).
    const struct {
        double dt;
        int32_t prev, next;
    } ticks[] = {{0.0, 2, 2}, {0.3, 2, 2}, {0.19, 2, 2}, {0.02, 2, 0}};
    for (const auto& t : ticks) {
        h->TickWindow(nullptr, t.dt);
        EXPECT_EQ(State(h->m_pPrevButton), t.prev) << t.dt;
        EXPECT_EQ(State(h->m_pNextButton), t.next) << t.dt;
    }
    // The next page is asked for; it arrives without more pages.
    Sent().Clear();
    h->m_pNextButton->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    ASSERT_EQ(Out().size(), 1u);
    EXPECT_EQ(Out()[0].payload[0], 1);
    ASSERT_EQ(Page(PagePayload(kMainId, 0, 1, {{2013, 1, 2, "GIFT-0003", u"Pet"}})), 0);
    EXPECT_EQ(h->GetCurrentPage(), 1);
    EXPECT_EQ(h->GetPageCount(), 2);
    EXPECT_EQ(h->GetCachedPages(), 2);
    EXPECT_EQ(h->m_pPageLabel->GetStaticText(0).View(), u"Page 2");
    h->TickWindow(nullptr, 0.6);
    EXPECT_EQ(State(h->m_pPrevButton), 0);
    EXPECT_EQ(State(h->m_pNextButton), 2);
    // Back to page 0: from the cache, nothing sent, the cool-down again.
    Sent().Clear();
    h->OnPageUp();
    EXPECT_TRUE(Out().empty());
    EXPECT_EQ(h->GetCurrentPage(), 0);
    EXPECT_EQ(Cell(0, 0), u"Starter pack");
    EXPECT_FLOAT_EQ(h->GetCoolDown(), 0.5f);
    // Closing empties the cache: a new visit asks again.
    UI().Manager()->ShowDialog(eShow_Hide, KOrvanSerialNumberHistoryDlg::kKind, 0);
    EXPECT_EQ(h->GetCachedPages(), 0);
    h->C2CSSerialNumberData(0);
    EXPECT_EQ(Out().size(), 1u);
}

// A cool-down that the ticks use up exactly still ends: the page buttons
// come back on the tick that reaches 0, never stay disabled for good.
TEST_F(SerialNumberWindowsTest, ACoolDownUsedUpExactlyGivesThePageButtonsBack) {
    KOrvanSerialNumberHistoryDlg* h = m_pHistory;
    h->C2CSSerialNumberData(0);
    ASSERT_EQ(Page(PagePayload(kMainId, 1, 0, {{2011, 3, 9, "GIFT-0001", u"Starter pack"}})), 0);
    const struct {
        double dt;
        int32_t prev, next;
    } ticks[] = {{0.25, 2, 2}, {0.25, 2, 0}, {0.25, 2, 0}};
    for (const auto& t : ticks) {
        h->TickWindow(nullptr, t.dt);
        EXPECT_EQ(State(h->m_pPrevButton), t.prev) << t.dt;
        EXPECT_EQ(State(h->m_pNextButton), t.next) << t.dt;
    }
    EXPECT_EQ(h->GetCoolDown(), 0.0f);
}

TEST_F(SerialNumberWindowsTest, HistoryPagesOutOfOrderShowButStayOutOfTheCache) {
    ASSERT_EQ(Page(PagePayload(kMainId, 1, 3, {{2011, 3, 9, "X", u"far"}})), 0);
    EXPECT_EQ(m_pHistory->GetCurrentPage(), 3);
    EXPECT_EQ(m_pHistory->GetPageCount(), 5);
    EXPECT_EQ(m_pHistory->GetCachedPages(), 0);
    EXPECT_EQ(Cell(0, 0), u"far");
}

TEST_F(SerialNumberWindowsTest, BrokenHistoryPagesAreRefusedWhole) {
    std::vector<uint8_t> good = PagePayload(kMainId, 0, 0, {{2011, 3, 9, "GIFT", u"text"}});
    std::vector<uint8_t> shortPage(good.begin(), good.end() - 1);
    std::vector<uint8_t> nine = good;
    nine[9] = 9;
    std::vector<uint8_t> openCode = good;
    for (size_t k = 0; k < 22; ++k) openCode[12 + 4 + k] = 'A';
    std::vector<uint8_t> openText = good;
    for (size_t k = 0; k < 34; k += 2) openText[12 + 26 + k] = 'a';
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char16_t* why;
    } cases[] = {{"491 bytes", shortPage, u"shorter than a page"},
                 {"nine entries", nine, u"more than eight entries"},
                 {"open code", openCode, u"a code without its end"},
                 {"open text", openText, u"a text without its end"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        EXPECT_EQ(Page(c.bytes), -1);
        EXPECT_TRUE(log.Contains(c.why)) << log.Dump();
        EXPECT_TRUE(m_pHistory->IsHidden());
        EXPECT_EQ(m_pHistory->m_pList->GetItemCount(), 0);
        EXPECT_EQ(m_pHistory->GetCachedPages(), 0);
    }
    // An entry filling its fields to the last byte before the end is fine.
    std::vector<uint8_t> full = good;
    for (size_t k = 0; k < 21; ++k) full[12 + 4 + k] = 'B';
    EXPECT_EQ(Page(full), 0);
    EXPECT_EQ(Cell(0, 1), u"BBBBBBBBBBBBBBBBBBBBB");
}

// Both windows draw their back picture into their cache at full opacity,
// also while the interface is translucent.
TEST_F(SerialNumberWindowsTest, TheBackPicturesGoIntoTheCacheOpaqueWhateverTheInterfacesAlpha) {
    EngineTestRenderer renderer;
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    for (KDialogBase* window : {static_cast<KDialogBase*>(m_pInput), static_cast<KDialogBase*>(m_pHistory)}) {
        SCOPED_TRACE(window->GetDialogKind());
        window->ShowWindow(eShow_Show, 0);
        window->m_bNeedCalculateAlpha = 1;
        EXPECT_EQ(window->GetAlphaLevel(0), 128) << "the window itself follows the interface";
        window->OnDirtyNotify();
        renderer.ClearCalls();
        window->RenderWindow(KPoint{0, 0}, 0);
        const auto back = renderer.Calls("DrawTileName");
        ASSERT_FALSE(back.empty());
        for (const auto& draw : back) EXPECT_EQ(uint32_t(draw.args[9]) >> 24, 255u);
        window->ShowWindow(eShow_Hide, 0);
    }
}

// A failing tick below either window names the window's tick in the
// exception history.
TEST_F(SerialNumberWindowsTest, AFailingTickNamesTheWindowsTickInTheExceptionHistory) {
    ASSERT_NE(m_pInput->AddClientWindow(u"KSerialTestFailingWindow", 0, 0, 4, 4, 0, 1), nullptr);
    ASSERT_NE(m_pHistory->AddClientWindow(u"KSerialTestFailingWindow", 0, 0, 4, 4, 0, 1), nullptr);
    m_pHistory->ShowWindow(eShow_Show, 0);
    ExpectEachOperationRecorded({
        {u"KOrvanSerialNumberInputDlg::TickWindow", [&] { m_pInput->TickWindow(nullptr, 0.1); }},
        {u"KOrvanSerialNumberHistoryDlg::TickWindow", [&] { m_pHistory->TickWindow(nullptr, 0.1); }},
    }, u"tick failed");
}

}  // namespace
