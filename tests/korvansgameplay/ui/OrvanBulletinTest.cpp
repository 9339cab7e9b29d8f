// The bulletin window and the rich input's item link: scrolling by the
// injected tick time, blink modes, cycle passes, the link clicks, and the
// link index that typing and deleting keep right.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../chat/ChatTestSupport.h"
#include "EngineTestRenderer.h"
#include "WindowTestSupport.h"
#include "mail/BulletinManager.h"
#include "ui/KOrvanBulletin.h"
#include "ui/KOrvanRichEditorInput.h"

namespace {

class OrvanBulletinTest : public ChatWorldFixture {
protected:
    OrvanBulletinTest() {
        m_Renderer.m_fCharWidth = 10.0f;
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pDialog = UI().Dialog(0x110, 0, 0, 600, 400, 2);
        m_pBulletin = static_cast<KOrvanBulletin*>(m_pDialog->AddClientWindow(u"KOrvanBulletin", 0, 0, 300, 20, 0, 1));
        m_pBulletin->InitWindow();
        Singletons().Fresh<CBulletinManager>();
    }
    static SBulletinContent Cells(const std::u16string& text, uint8_t blink = 0) {
        SBulletinContent content;
        content.m_strName = KBasicString(u"Ann");
        content.m_wCount = uint16_t(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            content.m_aCells[i].m_wChar = text[i];
            content.m_aCells[i].m_fWidth = 10.0f;
            content.m_aCells[i].m_Color = KColor{255, 255, 0, 0};
            content.m_aCells[i].m_byBlink = blink;
        }
        return content;
    }
    // The x of each drawn cell text (the prefix left out).
    std::vector<double> CellXs() {
        m_Renderer.ClearCalls();
        m_pBulletin->RenderWindow(KPoint{100, 50}, 0);
        std::vector<double> xs;
        for (const auto& call : m_Renderer.Calls("DrawText"))
            if (call.text != u"Ann: " && call.text != u"Ann\xFF1A") xs.push_back(call.args[0]);
        return xs;
    }

    EngineTestRenderer m_Renderer;
    KTestDialog* m_pDialog = nullptr;
    KOrvanBulletin* m_pBulletin = nullptr;
};

TEST_F(OrvanBulletinTest, AMessageScrollsInRestsAndGoes) {
    Region().Set(3);
    m_pBulletin->SetContent(Cells(u"abc"), 0);
    EXPECT_EQ(U(m_pBulletin->m_strPrefix), u"Ann: ");
    const int32_t prefix = m_pBulletin->m_nPrefixWidth;
    EXPECT_EQ(prefix, 50);
    for (int i = 0; i < 9; ++i) m_pBulletin->TickWindow(nullptr, 0.5);  // 4.5 s
    EXPECT_EQ(CellXs(), (std::vector<double>{100.0 + prefix + 150, 100.0 + prefix + 160, 100.0 + prefix + 170}));
    // A click on the name before the message rests does nothing.
    m_pBulletin->OnLButtonDown(KPoint{0, 0}, KPoint{10, 5});
    EXPECT_TRUE(m_pDialog->m_vecCommand.empty());
    for (int i = 0; i < 9; ++i) m_pBulletin->TickWindow(nullptr, 0.5);  // 9 s
    EXPECT_EQ(m_pBulletin->m_bFinished, 1);
    EXPECT_EQ(CellXs(), (std::vector<double>{100.0 + prefix, 100.0 + prefix + 10, 100.0 + prefix + 20}));
    m_pBulletin->OnLButtonDown(KPoint{0, 0}, KPoint{10, 5});
    m_pBulletin->OnRButtonDown(KPoint{0, 0}, KPoint{10, 5});
    ASSERT_EQ(m_pDialog->m_vecCommand.size(), 2u);
    EXPECT_EQ(m_pDialog->m_vecCommand[0].first, (uint32_t(11) << 16) | 1);
    EXPECT_EQ(m_pDialog->m_vecCommand[1].first, (uint32_t(11) << 16) | 2);
    EXPECT_EQ(U(reinterpret_cast<const SHyperLinkData*>(m_pDialog->m_vecCommand[1].second)->m_strText), u"Ann");
    for (int i = 0; i < 10; ++i) m_pBulletin->TickWindow(nullptr, 0.5);  // 14 s
    EXPECT_EQ(m_pBulletin->GetCellCount(), 3);
    m_pBulletin->TickWindow(nullptr, 0.5);  // 14.5 s: the rest timer counted its first tick at 9 s
    EXPECT_EQ(m_pBulletin->GetCellCount(), 0);
    EXPECT_TRUE(CellXs().empty());
}

TEST_F(OrvanBulletinTest, BlinkModes) {
    struct Case {
        uint8_t blink;
        std::vector<bool> shown;  // at 0.5, 1.0, 1.5, 2.0 s
    } const cases[] = {
        {0, {true, true, true, true}},
        {1, {false, true, true, false}},
        {2, {true, false, true, false}},
        {3, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.blink));
        m_pBulletin->m_bOneSecondPhase = m_pBulletin->m_bHalfSecondPhase = 0;
        m_pBulletin->m_dOneSecondTimer = m_pBulletin->m_dHalfSecondTimer = 0.0;
        m_pBulletin->SetContent(Cells(u"a", c.blink), 0);
        for (bool shown : c.shown) {
            m_pBulletin->TickWindow(nullptr, 0.5);
            EXPECT_EQ(m_pBulletin->IsCellShown(0), shown);
        }
    }
}

TEST_F(OrvanBulletinTest, CycleModePassesTwiceThenClears) {
    m_pBulletin->m_bCycle = 1;
    m_pBulletin->m_nMaxCycle = 2;
    m_pBulletin->SetContent(Cells(u"ab"), 0);
    int32_t passes = 0;
    double last = 1e9;
    for (int step = 0; step < 1000 && m_pBulletin->GetCellCount() > 0; ++step) {
        m_pBulletin->TickWindow(nullptr, 0.25);
        const std::vector<double> xs = CellXs();
        if (!xs.empty()) {
            if (xs[0] > last + 50) ++passes;  // entered from the right again
            last = xs[0];
        }
    }
    EXPECT_EQ(passes, 1);  // one return, so two passes
    EXPECT_EQ(m_pBulletin->GetCellCount(), 0);
    EXPECT_EQ(m_pBulletin->m_nCycleCount, 1);
}

// A new message during cycle mode keeps the pass count of the one before:
// after the first message's first pass a second message passes once and
// the window is cleared.
TEST_F(OrvanBulletinTest, ANewMessageInCycleModeContinuesThePassCount) {
    m_pBulletin->m_bCycle = 1;
    m_pBulletin->m_nMaxCycle = 2;
    m_pBulletin->SetContent(Cells(u"ab"), 0);
    for (int step = 0; step < 1000 && m_pBulletin->m_nCycleCount < 2; ++step) {
        m_pBulletin->TickWindow(nullptr, 0.25);
        CellXs();
    }
    ASSERT_EQ(m_pBulletin->m_nCycleCount, 2);
    m_pBulletin->SetContent(Cells(u"xyz"), 0);
    EXPECT_EQ(m_pBulletin->m_nCycleCount, 2);
    int32_t returns = 0;
    double last = 1e9;
    for (int step = 0; step < 1000 && m_pBulletin->GetCellCount() > 0; ++step) {
        m_pBulletin->TickWindow(nullptr, 0.25);
        const std::vector<double> xs = CellXs();
        if (!xs.empty()) {
            if (xs[0] > last + 50) ++returns;
            last = xs[0];
        }
    }
    EXPECT_EQ(returns, 0);  // one pass of the second message, then cleared
    EXPECT_EQ(m_pBulletin->GetCellCount(), 0);
    EXPECT_EQ(m_pBulletin->m_nCycleCount, 1);
}

TEST_F(OrvanBulletinTest, AnItemLinkCellAndAMalformedItem) {
    // The item's own packing: its id, then the fill the item writes.
    SItemLinkHooks hooks = CChatManager::GetItemLinkHooks();
    hooks.RepackItem = [](const uint8_t* packed, uint8_t* buffer, int32_t limit) -> int32_t {
        if (limit < SHyperLinkData::kPackedBytes || !(packed[0] | packed[1])) return -1;
        std::fill(buffer, buffer + SHyperLinkData::kPackedBytes, uint8_t(0xEF));
        buffer[0] = packed[0];
        buffer[1] = packed[1];
        return SHyperLinkData::kPackedBytes;
    };
    CChatManager::SetItemLinkHooks(hooks);
    SBulletinContent content = Cells(u"x?y");
    content.m_byLinkIndex = 1;
    content.m_strPackedItem = S(u"\\T" + PackOf() + u"\\");
    m_pBulletin->SetContent(content, 1);
    EXPECT_EQ(U(m_pBulletin->GetCell(1).m_strText), u"[Sword]");
    EXPECT_EQ(CBulletinManager::Instance()->GetLinkCellIndex(), 1);
    EXPECT_FALSE(m_pChat->m_PendingItemPack.IsEmpty());  // packed again
    // The pending slot holds the item packed again, not the message's bytes.
    EXPECT_EQ(m_pChat->m_PendingItemPack.m_awPackData[0], char16_t(kSwordId));
    EXPECT_EQ(m_pChat->m_PendingItemPack.m_awPackData[1], char16_t(0xEFEF));
    EXPECT_EQ(m_pChat->m_PendingItemPack.m_awPackData[115], char16_t(0xEFEF));
    for (int i = 0; i < 20; ++i) m_pBulletin->TickWindow(nullptr, 0.5);
    const int32_t prefix = m_pBulletin->m_nPrefixWidth;
    m_pBulletin->OnLButtonDown(KPoint{0, 0}, KPoint{prefix + 15, 5});
    ASSERT_EQ(m_pDialog->m_vecCommand.size(), 1u);
    EXPECT_EQ(m_pDialog->m_vecCommand[0].first, (uint32_t(27) << 16) | 1);
    // A malformed item changes only the name.
    SBulletinContent broken = Cells(u"zz");
    broken.m_strName = KBasicString(u"Bo");
    broken.m_byLinkIndex = 0;
    broken.m_strPackedItem = S(u"\\T" + PackOf().substr(0, 20));
    m_pBulletin->SetContent(broken, 0);
    EXPECT_EQ(U(m_pBulletin->m_strName), u"Bo");
    EXPECT_EQ(m_pBulletin->GetCellCount(), 3);
}

TEST_F(OrvanBulletinTest, RichInputKeepsOneItemLinkAndItsIndex) {
    auto* input = static_cast<KOrvanRichEditorInput*>(
        m_pDialog->AddClientWindow(u"KOrvanRichEditorInput", 0, 40, 400, 100, 0, 1));
    input->m_wMaxLength = 390;
    input->m_nMaxShowRow = 5;
    CBulletinManager* bulletins = CBulletinManager::Instance();
    input->OnChar(u"abcde");
    const KBasicString link = S(u"\\T" + PackOf() + u"\\");
    input->InsertHyperLink(link);
    ASSERT_TRUE(input->HasItemLink());
    EXPECT_EQ(bulletins->GetHyperLinkIndex(), 5);
    input->InsertHyperLink(link);  // a second link: nothing
    EXPECT_EQ(input->GetCharCount(), 6);
    KBasicString text;
    input->GetTextParsedContent(text);
    EXPECT_EQ(U(text), u"abcde[Sword]");
    // Typing in front of the link moves it; behind it does not.
    input->MoveEditCursor(3, 0);
    input->OnChar(u"xy");
    EXPECT_EQ(bulletins->GetHyperLinkIndex(), 7);
    input->MoveEditCursor(8, 0);
    input->OnChar(u"z");
    EXPECT_EQ(bulletins->GetHyperLinkIndex(), 7);
    // A line break typed or deleted in front of it never moves it.
    input->MoveEditCursor(1, 0);
    input->OnChar(u"\r");
    EXPECT_EQ(bulletins->GetHyperLinkIndex(), 7);
    input->OnBackspace();
    EXPECT_EQ(bulletins->GetHyperLinkIndex(), 7);
    // Backspace in front of it moves it down; on it removes it.
    input->MoveEditCursor(2, 0);
    input->OnBackspace();
    EXPECT_EQ(bulletins->GetHyperLinkIndex(), 6);
    input->MoveEditCursor(7, 0);
    input->OnBackspace();
    EXPECT_FALSE(input->HasItemLink());
    EXPECT_EQ(bulletins->GetHyperLinkIndex(), -1);
    input->InsertHyperLink(link);  // a new one may come
    EXPECT_TRUE(input->HasItemLink());
    // Backspace at the very start removes nothing.
    const int32_t count = input->GetCharCount();
    input->MoveEditCursor(0, 0);
    input->OnBackspace();
    EXPECT_EQ(input->GetCharCount(), count);
    // A link text without item data resets the index.
    input->m_HyperLink.m_wKind = 0;
    input->InsertHyperLink(KBasicString(u"\\NBob\\"));
    EXPECT_EQ(bulletins->GetHyperLinkIndex(), -1);
}

}  // namespace
