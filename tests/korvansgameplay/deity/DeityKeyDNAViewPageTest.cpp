// The DNA board page: the lines, the trial of moves (edges, occupied
// cells, the step allowance, Cancel), the move confirmation's bytes, the
// server's 31/13 (orbs rebuilt from the record, the flag and the buttons),
// the board request on showing, the tips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "deity/KDeityKeyDNAViewPage.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "deity/PlayerDeityState.h"
#include "files/KSystemConfig.h"
#include "pawn/KPlayerBase.h"
#include "ui/KButtonBase.h"
#include "ui/KFormattedTextData.h"
#include "ui/KSpellTileFun.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// The eight bytes all differ, so a swapped half or a reversed byte order yields another id. The
// fixture binds the player under the halves 0x05060708 and 0x01020304, and Send writes the same
// value low byte first, 08 07 and so on down to 01.
constexpr uint64_t kDNAMainId = 0x0102030405060708ull;

// A player whose destroyed mark is held at 0 for as long as the object lives. The constructor body
// runs after the base constructor, so its 0 is the value that stays.
class DNALivePlayer : public KPlayerBase {
public:
    DNALivePlayer() { m_bDestroyed = 0; }
    // This body runs before the base destructor, so the base is torn down with the mark already at
    // 1.
    ~DNALivePlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// Cuts each UTF-16 unit down to one char. That is lossless just for ASCII, which covers the texts
// compared here, such as "<17339>" and "C1 ".
std::string DNAU8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += char(c);
    return out;
}

// Gives each test a main player, a chat window and a hidden state window with the DNA page. The
// player's record m_abyDNAData is the common ground: tests write orbs to bytes 0 to 9 and steps to
// byte 10, drive the page by clicks, commands or dispatched messages, then compare the page's
// fields, the sent messages and the chat lines.
class DeityKeyDNAViewPageTest : public GameTestFixture {
protected:
    DeityKeyDNAViewPageTest()
        : m_MainScope(&m_Main), m_Tree("dnapage"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        // Each id from 17332 to 17346 gets a row in both tables, and its text is the id in angle
        // brackets. A chat line or tip can then be recognised by its number, whatever the wording
        // would be.
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        for (int id = 17332; id <= 17346; ++id) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t<" + std::to_string(id) + ">\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        // The rows have to be in the tree before the string manager's Init on the next line, as
        // the messages and tips are looked up through them.
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 8, 0}});
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        Switches().Set(FO_ENABLEDNAKEY, 1);
        m_Main.m_bMainPlayer = 1;
        m_Main.CreateUnfixDBData();
        // The same flag pair, 6 and 1, decides whether showing the page asks for the board. It is
        // on here, and one test switches it off.
        m_Main.SetGameFunctionFlag(6, 1, 1);
        // Binds the player under the id that Send puts in front of its payloads, split into low
        // and high 32 bits.
        Bridge().BindKActor(uint32_t(kDNAMainId), uint32_t(kDNAMainId >> 32), &m_Main);
        MakeWindow();
    }
    // The destructor body runs before the members are destroyed, so the binding to m_Main is gone
    // while m_Main still exists.
    ~DeityKeyDNAViewPageTest() noexcept override { Bridge().UnBindAllKActor(); }

    // The state window with a DNA page of the full child list.
    void MakeWindow() {
        m_pDlg = static_cast<KOrvanDeityKeyStateVirClass*>(
            UI().Manager()->CreateKDialog(u"KOrvanDeityKeyStateDlg", 100, 100, 560, 520, 2, 0, 1));
        // The key page goes in first and visible, the DNA page second and hidden, which is why
        // tests reach the latter through OnSwitchPage2. Its corner (8, 60) is the offset that the
        // drawing tests add to page coordinates.
        m_pDlg->AddClientWindow(u"KDeityKeyPage", 8, 60, 540, 450, 0, 1);
        m_pPage = static_cast<KDeityKeyDNAViewPage*>(m_pDlg->AddClientWindow(u"KDeityKeyDNAViewPage", 8, 60, 540, 450, 0, 0));
        // Seven command buttons with subcommands 16 to 22. The tests follow the states of the
        // first five.
        for (int32_t i = 0; i < 7; ++i) {
            auto* button = static_cast<KButtonBase*>(m_pPage->AddClientWindow(u"KButton", 320, 20 * i, 40, 20, 0, 1));
            button->m_wSubCommand = uint16_t(16 + i);
        }
        // Keep the order of these children. Beyond class, rectangle and the subcommands above,
        // nothing passed here tells one child from another, so the page's InitWindow has to find
        // them by their place in the list.
        m_pPage->AddClientWindow(u"KOrvanRichEditor", 320, 150, 200, 150, 0, 1);
        m_pPage->AddClientWindow(u"KScrollBar", 520, 150, 16, 150, 0, 1);
        m_pPage->AddClientWindow(u"KSimplePicture", 0, 0, 10, 10, 0, 1);
        for (int32_t i = 0; i < 10; ++i) m_pPage->AddClientWindow(u"KDNAOrbSubWin", 0, 0, 32, 32, 0, 1);
        for (int32_t i = 0; i < 17; ++i) m_pPage->AddClientWindow(u"KSimplePicture", 0, 0, 10, 10, 0, 1);
        m_pPage->AddClientWindow(u"KButton", 500, 0, 20, 20, 0, 1);
        // Runs after the last child is added, because a window takes up its child pointers in
        // InitWindow; the selection frame test relies on the same rule for an orb.
        m_pPage->InitWindow();
        for (int32_t i = 0; i < 3; ++i) m_pDlg->AddClientWindow(u"KButton", 10 + 50 * i, 30, 40, 20, 0, 1);
        m_pDlg->InitWindow();
        m_pDlg->ShowWindow(eShow_Hide, 0);
    }

    // Orb bytes 0 to 9 and the remaining steps into the record, then the
    // page reads them.
    void Board(std::vector<uint8_t> orbs, uint8_t steps) {
        // Orbs left out become 0, which means no orb on the board: Board({25, 1}, 10) fills bytes
        // 2 to 9 with 0 and those orbs are hidden.
        orbs.resize(10, 0);
        for (int32_t i = 0; i < 10; ++i) m_Main.DeityState().m_abyDNAData[i] = orbs[size_t(i)];
        m_Main.DeityState().m_abyDNAData[10] = steps;
        // Three steps make a fresh start possible within one test: the orbs are placed from the
        // record, the trial of the previous case is dropped, and the buttons that an earlier OK
        // disabled are enabled again.
        m_pPage->SetDNAOrbData();
        m_pPage->ClearPageData();
        m_pPage->RefreshButtonState(1);
    }
    // A click on the orb: it raises the pick on the page and is taken.
    void Pick(int32_t orb) { EXPECT_EQ(m_pPage->GetOrb(orb)->OnLButtonDown(KPoint{}, KPoint{}), 1) << orb; }
    // Packs the command as the window receives it, the subcommand in the high 16 bits and 1 in the
    // low ones. Subcommand 16 becomes 0x00100001.
    void Press(uint16_t sub) { m_pPage->OnCommand(uint32_t(sub) << 16 | 1u, 0); }
    // The whole byte, with the activation mark 0x80 included: an activated orb on cell 3 reads
    // 0x83, not 3.
    uint8_t Byte(int32_t orb) const { return uint8_t(m_pPage->GetOrb(orb)->m_nOrbValue); }
    // In these tests state 0 is an enabled button and 2 a disabled one.
    int32_t ButtonState(int32_t i) const { return m_pPage->GetButton(i)->m_nButtonState; }

    // The chat lines that hold "<id>".
    int32_t Shown(int32_t id) const {
        // The brackets belong to the search mark, so a bare number in a line does not count. Chat
        // lines pile up during a test, so callers compare the count before and after an action
        // instead of expecting a fixed one.
        const std::string digits = std::to_string(id);
        const std::u16string mark = u"<" + std::u16string(digits.begin(), digits.end()) + u">";
        int32_t count = 0;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines())
            if (std::u16string(line.m_strText.View()).find(mark) != std::u16string::npos) ++count;
        return count;
    }
    int32_t ShownAny() const {
        // Sums the four refusal messages of a move, 17332 to 17335, so that a test can assert that
        // a move was silent.
        int32_t count = 0;
        for (int32_t id = 17332; id <= 17335; ++id) count += Shown(id);
        return count;
    }
    std::string TipText(int32_t index, int* answer) {
        // Stays null when the page supplies no tip, and the result is then empty. The page's
        // return value goes out through answer, since an empty text alone does not tell a rejected
        // index from one without a text.
        KFormattedTextData* data = nullptr;
        int32_t mode = 0, direction = 0;
        *answer = m_pPage->QueryTipData(nullptr, &data, &mode, &direction, index);
        std::string out;
        if (!data) return out;
        for (const SFormattedTextItem* item : data->m_vecItems)
            if (item && item->m_nType == SFormattedTextItem::eText) out += DNAU8(std::u16string(item->m_strText.View()));
        return out;
    }
    int Send(uint8_t sub, std::vector<uint8_t> bytes) {
        // The payload starts with the player's 64-bit id, low byte first, followed by the bytes of
        // the case. The dispatch result is passed on: 0 for a handled message, -1 for the short
        // one that is dropped.
        std::vector<uint8_t> all(8, 0);
        for (int i = 0; i < 8; ++i) all[size_t(i)] = uint8_t(kDNAMainId >> (8 * i));
        all.insert(all.end(), bytes.begin(), bytes.end());
        CMessageWriter payload;
        payload.WriteBytes(all.data(), all.size());
        return Dispatch(eMainFuncType_DNA, sub, payload);
    }

    // The player is declared before m_MainScope, which is given its address. Members are destroyed
    // in reverse order, so the scope ends before the player does.
    DNALivePlayer m_Main;
    MainPlayerScope m_MainScope;
    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    KOrvanDeityKeyStateVirClass* m_pDlg = nullptr;
    KDeityKeyDNAViewPage* m_pPage = nullptr;
};

// The board has 7 by 7 cells numbered from 1 row by row. Line indices run through the columns A1
// to A7 (0 to 6), the rows B1 to B7 (7 to 13) and the diagonals C1 (14) and C2 (15): A3 is 2, and
// B2, the cells 8 to 14, is 8.
TEST_F(DeityKeyDNAViewPageTest, OrbZeroAndTheSixMovableOrbsLineTheBoard) {
    struct Case {
        const char* name;
        std::vector<uint8_t> cells;  // orb 0, then orbs 1 to 6
        int32_t line;
    };
    // The two failing boards are near misses. The first holds six cells of C2 but has an orb on 1
    // instead of 43. In the second, row B2 is full, but cell 14 is held by orb 7, a fixed one,
    // while movable orb 6 stands on 20.
    const Case cases[] = {
        {"C1", {25, 1, 9, 17, 33, 41, 49}, 14},
        {"C2", {7, 13, 19, 25, 31, 37, 43}, 15},
        {"B2", {8, 9, 10, 11, 12, 13, 14}, 8},
        {"A3", {3, 10, 17, 24, 31, 38, 45}, 2},
        {"none", {1, 7, 13, 19, 25, 31, 37}, -1},
        {"a fixed orb on the line's last cell", {8, 9, 10, 11, 12, 13, 20, 14}, -1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> orbs = c.cells;
        Board(orbs, 10);
        // A value that is neither a line index nor -1, so an out parameter left alone can be told
        // from one that was written.
        int32_t line = -7;
        EXPECT_EQ(m_pPage->CheckDNACheckerBoardlined(line, 0), c.line >= 0 ? 1 : 0) << c.name;
        EXPECT_EQ(m_pPage->CheckDNACheckerBoardlined(), c.line >= 0 ? 1 : 0) << c.name;
        EXPECT_EQ(line, c.line >= 0 ? c.line : -7) << c.name;  // no match stores nothing
        // The expected title is the first two letters of the case name, so a case with a line must
        // be named after its title.
        if (c.line >= 0) EXPECT_EQ(KDeityKeyDNAViewPage::LineTitle(c.line), KBasicString(std::u16string(
                                                                                  c.name, c.name + 2).c_str()));
    }
    // The geometry of an orb's cell, through the record.
    Board({25, 1, 49, 43}, 10);
    // A cell lies in column (cell - 1) % 7 and row (cell - 1) / 7, at x = 39 * column + 29 and y =
    // 38 * row + 34. Cell 1 gives (29, 34), cell 49 gives (263, 262), and cell 43 is the first
    // column of the last row.
    EXPECT_EQ(m_pPage->GetOrb(1)->m_nX, 29);
    EXPECT_EQ(m_pPage->GetOrb(1)->m_nY, 34);
    EXPECT_EQ(m_pPage->GetOrb(2)->m_nX, 39 * 6 + 29);
    EXPECT_EQ(m_pPage->GetOrb(2)->m_nY, 38 * 6 + 34);
    EXPECT_EQ(m_pPage->GetOrb(3)->m_nX, 29);
    EXPECT_EQ(m_pPage->GetOrb(3)->m_nY, 38 * 6 + 34);
    EXPECT_EQ(m_pPage->GetOrb(0)->m_nKind, KDNAOrbSubWin::eKind_First);
    EXPECT_TRUE(m_pPage->GetOrb(4)->IsHidden());  // byte 0
}

TEST_F(DeityKeyDNAViewPageTest, MovesStopAtTheEdgesAndAtOccupiedCells) {
    struct Case {
        const char* name;
        uint8_t from;
        uint16_t sub;
        uint8_t to;       // the orb's cell afterwards
        int32_t message;  // shown, or 0 for none
    };
    // Orb 0 on 25, a movable orb on 18, a fixed orb on 11.
    const Case cases[] = {
        {"up from the top row", 3, KDeityKeyDNAViewPage::eSub_Up, 3, 17335},
        {"down from the bottom row", 43, KDeityKeyDNAViewPage::eSub_Down, 43, 17335},
        {"left from the first column", 8, KDeityKeyDNAViewPage::eSub_Left, 8, 17335},
        {"right from the last column", 14, KDeityKeyDNAViewPage::eSub_Right, 14, 17335},
        {"down from 42 to 49", 42, KDeityKeyDNAViewPage::eSub_Down, 49, 0},
        {"left from 2 to 1", 2, KDeityKeyDNAViewPage::eSub_Left, 1, 0},
        {"onto the first orb", 24, KDeityKeyDNAViewPage::eSub_Right, 24, 17332},
        {"onto a movable orb", 17, KDeityKeyDNAViewPage::eSub_Right, 17, 17333},
        {"onto a fixed orb", 4, KDeityKeyDNAViewPage::eSub_Down, 4, 17334},
    };
    // Left and right change the cell by 1, up and down by 7. Leaving 8 to the left or 14 to the
    // right would still give a number on the board, 7 or 15, but in another row, so the edge check
    // must go by column. The occupied cases run 24 to 25, 17 to 18 and 4 to 11, one for each kind
    // of orb.
    for (const Case& c : cases) {
        Board({25, c.from, 18, 0, 0, 0, 0, 11}, 5);
        // The first four cases share message 17335, so what counts is the increase and not the
        // total.
        const int32_t before = c.message ? Shown(c.message) : 0;
        const int32_t anyBefore = ShownAny();
        Pick(1);
        Press(c.sub);
        EXPECT_EQ(Byte(1), c.to) << c.name;
        if (c.message) EXPECT_EQ(Shown(c.message), before + 1) << c.name;
        else EXPECT_EQ(ShownAny(), anyBefore) << c.name;
        // A refused move costs no step and does not mark the orb as moved; a move that succeeds
        // takes exactly one step.
        EXPECT_EQ(m_pPage->m_nRemainSteps, c.message ? 5 : 4) << c.name;
        EXPECT_EQ(m_pPage->GetOrb(1)->m_bMoved, c.message ? 0 : 1) << c.name;
    }
}

TEST_F(DeityKeyDNAViewPageTest, TheFirstPickFixesTheStepsAndCancelRestoresThem) {
    Board({25, 1, 5}, 2);
    Pick(1);
    // The first pick of a trial copies the remaining steps into the allowance, and Cancel later
    // returns to this value.
    EXPECT_EQ(m_pPage->m_nStepAllowance, 2);
    Press(KDeityKeyDNAViewPage::eSub_Down);  // 8
    Pick(2);
    Press(KDeityKeyDNAViewPage::eSub_Down);  // 12
    const int32_t anyBefore = ShownAny();
    // Orb 2 would go from 12 to 19, a free cell on the board, so the spent allowance is the sole
    // reason for it to stay.
    Press(KDeityKeyDNAViewPage::eSub_Down);  // beyond the allowance: silent
    EXPECT_EQ(Byte(1), 8);
    EXPECT_EQ(Byte(2), 12);
    EXPECT_EQ(m_pPage->m_nRemainSteps, 0);
    EXPECT_EQ(ShownAny(), anyBefore);
    // The record says more steps now; the trial keeps its allowance.
    m_Main.DeityState().m_abyDNAData[10] = 9;
    // This is not the first pick of the trial, so the 9 in the record is not taken over, and orb 1
    // stays on 8 instead of moving to 15.
    Pick(1);
    Press(KDeityKeyDNAViewPage::eSub_Down);
    EXPECT_EQ(Byte(1), 8);
    // Cancel: both orbs back, the steps back, the trial cleared, buttons on.
    m_pPage->RefreshButtonState(0);
    Press(KDeityKeyDNAViewPage::eSub_Cancel);
    EXPECT_EQ(Byte(1), 1);
    EXPECT_EQ(Byte(2), 5);
    EXPECT_EQ(m_pPage->GetOrb(1)->m_nX, 29);
    // The steps return to the trial's allowance of 2, not to the 9 that the record holds by now.
    EXPECT_EQ(m_pPage->m_nRemainSteps, 2);
    // A set flag means that the next pick opens a new trial and fixes its allowance afresh.
    EXPECT_EQ(m_pPage->m_bFirstPick, 1);
    EXPECT_EQ(m_pPage->m_pPickedOrb, nullptr);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(ButtonState(i), 0) << i;
    // Cancel without a trial leaves the steps as they are.
    m_pPage->m_nRemainSteps = 7;
    // The 7 differs from both the record's 9 and the earlier allowance of 2, so a restore from
    // either would show.
    Press(KDeityKeyDNAViewPage::eSub_Cancel);
    EXPECT_EQ(m_pPage->m_nRemainSteps, 7);
}

TEST_F(DeityKeyDNAViewPageTest, OKSendsThePairsOfTheMovedOrbsInOrbOrder) {
    struct Case {
        const char* name;
        std::vector<uint8_t> orbs;
        std::vector<std::pair<int32_t, uint16_t>> moves;  // orb, direction
        std::vector<uint8_t> payload;                    // after the header; empty: nothing sent
    };
    // The payload is the number of steps used, the number of moved orbs, two zero bytes, then a
    // from and to pair for each moved orb. In the second case three steps move orb 2 from 2 over 3
    // to 10 and orb 5 from 5 to 6. The mark survives arithmetic on the cell: 0x83 down is 3 + 7 =
    // 10, sent as 0x8A. An orb back on its start still counts as moved, since it used steps.
    const Case cases[] = {
        {"an activated orb keeps its mark", {25, 0x83}, {{1, KDeityKeyDNAViewPage::eSub_Down}},
         {1, 1, 0, 0, 0x83, 0x8A}},
        {"orbs 5 then 2: in orb order", {25, 40, 2, 41, 42, 5}, {{5, KDeityKeyDNAViewPage::eSub_Right},
                                                                  {2, KDeityKeyDNAViewPage::eSub_Right},
                                                                  {2, KDeityKeyDNAViewPage::eSub_Down}},
         {3, 2, 0, 0, 2, 10, 5, 6}},
        {"one orb moved there and back", {25, 1}, {{1, KDeityKeyDNAViewPage::eSub_Down},
                                                   {1, KDeityKeyDNAViewPage::eSub_Up}},
         {2, 1, 0, 0, 1, 1}},
        {"picked, not moved", {25, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        Board(c.orbs, 10);
        // Leaves just the messages of this case to compare.
        Sent().Clear();
        for (const auto& [orb, sub] : c.moves) {
            Pick(orb);
            Press(sub);
        }
        // With an orb picked but none moved, OK must send nothing and leave the buttons enabled.
        if (c.moves.empty()) Pick(1);
        Press(KDeityKeyDNAViewPage::eSub_OK);
        if (c.payload.empty()) {
            EXPECT_TRUE(Sent().Sent().empty()) << c.name;
            EXPECT_EQ(ButtonState(0), 0) << c.name;
            continue;
        }
        EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, eMainFuncType_DNA, 12, c.payload}})) << c.name;
        // After a confirmation the buttons stay disabled until the server answers.
        for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(ButtonState(i), 2) << c.name << " " << i;
    }
    // Orb 0 and the fixed orbs cannot be picked: nothing moves, OK sends nothing.
    Board({25, 1, 0, 0, 0, 0, 0, 30}, 10);
    Sent().Clear();
    for (int32_t orb : {0, 7}) {
        // The click is still taken, as Pick expects a return of 1, but the page keeps no picked
        // orb. The cells below, 32 and 37, are free, so the missing pick is what stops the move.
        Pick(orb);
        EXPECT_EQ(m_pPage->m_pPickedOrb, nullptr) << orb;
        Press(KDeityKeyDNAViewPage::eSub_Down);
        Press(KDeityKeyDNAViewPage::eSub_OK);
    }
    EXPECT_EQ(Byte(0), 25);
    EXPECT_EQ(Byte(7), 30);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(DeityKeyDNAViewPageTest, TheServersAnswerSettlesTheOrbsFromTheRecord) {
    struct Case {
        const char* name;
        uint8_t flag;
        int32_t buttons;  // state of buttons 0 to 4 afterwards
    };
    // The flag is the third byte after the id in the answer. The disabled state asserted after OK
    // is the common starting point, so both outcomes can be told apart.
    for (const Case& c : {Case{"flag 0 enables the buttons", 0, 0}, Case{"a flag keeps them disabled", 1, 2}}) {
        Board({25, 1, 5, 9}, 6);
        Pick(1);
        Press(KDeityKeyDNAViewPage::eSub_Down);  // 1 -> 8
        Press(KDeityKeyDNAViewPage::eSub_OK);
        ASSERT_EQ(ButtonState(0), 2) << c.name;
        // The server confirms orb 1 (1 -> 8) and also moves orb 3 (9 -> 16),
        // which this trial never picked: it follows the record too.
        EXPECT_EQ(Send(13, {5, 2, c.flag, 0, 1, 8, 9, 16}), 0) << c.name;
        // The answer holds 5 remaining steps, 2 pairs, the flag, a zero byte, and the pairs 1 to 8
        // and 9 to 16.
        EXPECT_EQ(Byte(1), 8) << c.name;
        EXPECT_EQ(Byte(3), 16) << c.name;
        // Cell 16 is in row (16 - 1) / 7 = 2, so the orb's window was moved along with its value.
        EXPECT_EQ(m_pPage->GetOrb(3)->m_nY, 38 * 2 + 34) << c.name;
        EXPECT_EQ(m_pPage->m_nRemainSteps, 5) << c.name;
        EXPECT_EQ(m_pPage->m_nStepAllowance, 0) << c.name;  // the trial is cleared
        EXPECT_EQ(m_pPage->m_bFirstPick, 1) << c.name;
        for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(ButtonState(i), c.buttons) << c.name << " " << i;
    }
    // 31/16 result 7 reverts the trial and enables the buttons.
    Board({25, 1}, 6);
    Pick(1);
    Press(KDeityKeyDNAViewPage::eSub_Right);
    Press(KDeityKeyDNAViewPage::eSub_OK);
    EXPECT_EQ(Send(16, {7}), 0);
    // No 31/13 came in between, so the record still has cell 1 and 6 steps, and the orb returns
    // from 2.
    EXPECT_EQ(Byte(1), 1);
    EXPECT_EQ(m_pPage->m_nRemainSteps, 6);
    EXPECT_EQ(ButtonState(0), 0);
    // A short 31/13 is dropped: nothing moves.
    EXPECT_EQ(Send(13, {5}), -1);
    EXPECT_EQ(Byte(1), 1);
}

TEST_F(DeityKeyDNAViewPageTest, ShowingThePageAsksForTheBoardOnlyWithTheDNAFlag) {
    // The record is written directly, without Board, so that the page has to read it by itself
    // when it is shown.
    m_Main.DeityState().m_abyDNAData[0] = 25;
    m_Main.DeityState().m_abyDNAData[1] = 1;
    m_Main.DeityState().m_abyDNAData[10] = 3;
    // The flag is on first and off second, so the second round also proves that a page revealed
    // before is covered again.
    for (int32_t flag : {1, 0}) {
        m_Main.SetGameFunctionFlag(6, 1, flag);
        Sent().Clear();
        m_pDlg->ShowWindow(eShow_Show, 0);
        // The window is shown first and then switched to its second page, which makes the DNA page
        // the current one.
        m_pDlg->OnSwitchPage2();
        ASSERT_EQ(m_pDlg->m_PageManager.GetCurrentPage(), m_pPage);
        ASSERT_EQ(m_Main.GetGameFunctionFlag(6, 1), flag);
        if (flag) {
            EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, eMainFuncType_DNA, 28, {2, 0, 0, 0}}}));
            EXPECT_EQ(m_pPage->m_bRevealed, 1);
            EXPECT_FALSE(m_pPage->GetOrb(1)->IsHidden());
            EXPECT_TRUE(m_pPage->GetOrb(2)->IsHidden());
            EXPECT_EQ(m_pPage->m_nRemainSteps, 3);
            EXPECT_NE(m_pPage->m_strSteps.Find(u" 3 / 49"), -1);
        } else {
            EXPECT_TRUE(Sent().Sent().empty());
            EXPECT_EQ(m_pPage->m_bRevealed, 0);
        }
        // The shown page has the key focus: Escape on it (or on an orb)
        // closes the window.
        EXPECT_EQ((flag ? static_cast<KWindowBase*>(m_pPage->GetOrb(1)) : m_pPage)->OnKey(1), 1);
        // The window must be hidden again for the next round to be a real showing and not a call
        // on an open window.
        EXPECT_TRUE(m_pDlg->IsHidden());
    }
}

TEST_F(DeityKeyDNAViewPageTest, TipsNameTheLinesBuffsAndTheButtons) {
    struct Case {
        int32_t index;
        int answer;
        std::string text;
    };
    // Index 14 is the line C1, with its title and a space as the text. The button tips use text id
    // 17323 + index: 16 gives 17339 and 21 gives 17344. Index 22 is accepted but has no text,
    // while -1 is answered with 1.
    const Case cases[] = {{-1, 1, ""}, {16, 0, "<17339>"}, {21, 0, "<17344>"}, {22, 0, ""}, {14, 0, "C1 "}};
    for (const Case& c : cases) {
        int answer = -1;
        EXPECT_EQ(TipText(c.index, &answer), c.text) << c.index;
        EXPECT_EQ(answer, c.answer) << c.index;
    }
}

// The revealed page draws into its window's cache: each orb its picture of
// kind - 1 at its cell, the sixteen titles at both their points, the step
// text at (375, 306); a frame that keeps the cache draws none of it again
// (an orb drawn live over its cached picture would blend twice).
TEST_F(DeityKeyDNAViewPageTest, TheBoardIsDrawnIntoTheWindowsCacheOnce) {
    // Names the four pictures of each orb ORB.1 to ORB.4, so that a recorded draw call reveals
    // which picture was chosen.
    for (int32_t i = 0; i < 10; ++i) {
        KSpellTileFun* tile = m_pPage->GetOrb(i)->m_pSpellTile;
        ASSERT_NE(tile, nullptr);
        for (int32_t k = 0; k < 4; ++k) tile->CutPicSetName(k, KBasicString(std::u16string(u"ORB.") + char16_t(u'1' + k)));
    }
    // Orb 0 on 25, a movable orb on 1, an activated one on 3, a fixed one on 49.
    m_Main.DeityState().m_abyDNAData[0] = 25;
    m_Main.DeityState().m_abyDNAData[1] = 1;
    m_Main.DeityState().m_abyDNAData[2] = 0x83;
    m_Main.DeityState().m_abyDNAData[7] = 49;
    m_Main.DeityState().m_abyDNAData[10] = 7;
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->OnSwitchPage2();
    ASSERT_EQ(m_pPage->m_bRevealed, 1);
    EngineTestRenderer renderer;
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    struct Orb {
        std::u16string picture;
        int32_t cell;
    };
    // The page lies at (8, 60) of the window; the cache is in the window's
    // coordinates.
    std::vector<Orb> drawn;
    // Turns each draw position back into a cell by trying all 49. A picture that is not exactly on
    // a cell is not collected, so the count of four below also covers the positions. Cell 49 is
    // expected at (8 + 263, 60 + 262).
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text.rfind(u"ORB.", 0) == 0)
            for (int32_t cell = 1; cell <= 49; ++cell)
                if (call.args[2] == 8 + 39 * ((cell - 1) % 7) + 29 && call.args[3] == 60 + 38 * ((cell - 1) / 7) + 34)
                    drawn.push_back({call.text, cell});
    ASSERT_EQ(drawn.size(), 4u);
    const Orb expected[] = {{u"ORB.4", 49}, {u"ORB.3", 3}, {u"ORB.2", 1}, {u"ORB.1", 25}};  // layout order: orb 9 first
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[i].picture, expected[i].picture) << i;
        EXPECT_EQ(drawn[i].cell, expected[i].cell) << i;
    }
    // Two titles stand for the sixteen. A1 is drawn above and below its column at the same x. C2
    // runs from the top right to the bottom left, so its two points differ in x as well. Two
    // titles at two points make four.
    int32_t titles = 0;
    for (const auto& call : renderer.Calls("DrawTextOutline")) {
        if (call.text == u"A1" && call.args[0] == 8 + 40 && (call.args[1] == 60 + 12 || call.args[1] == 60 + 302)) ++titles;
        if (call.text == u"C2" && ((call.args[0] == 8 + 305 && call.args[1] == 60 + 12) ||
                                   (call.args[0] == 8 + 6 && call.args[1] == 60 + 302)))
            ++titles;
        if (call.text.find(u" 7 / 49") != std::u16string::npos) {
            EXPECT_EQ(call.args[0], 8 + 375.0);
            EXPECT_EQ(call.args[1], 60 + 306.0);
            EXPECT_EQ(call.args[3], 0.0) << "no outline";
            EXPECT_EQ(call.args[5], 14.0);
        }
    }
    EXPECT_EQ(titles, 4) << "each title at both its points";
    // Forgets the first frame, so whatever is recorded next was drawn by the second.
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    for (const auto& call : renderer.Calls("DrawTileName")) EXPECT_NE(call.text.rfind(u"ORB.", 0), 0u) << "cached";
    EXPECT_EQ(renderer.Count("DrawTextOutline"), 0u);
}

// The line's title is highlighted in the cached picture: taking the line's
// effect away (a warp's UI event 2) redraws the titles with the standard
// outline, not only the next change of the board.
TEST_F(DeityKeyDNAViewPageTest, TakingTheLineEffectAwayRedrawsItsTitle) {
    const uint8_t a = 0x80;
    m_Main.DeityState().m_abyDNAData[0] = 25;
    // The cells of C1 without 25, which orb 0 holds. With the mark added they become 0x81 to 0xB1,
    // so the whole line is activated and its title, index 14, is highlighted.
    const uint8_t movable[6] = {1, 9, 17, 33, 41, 49};
    for (int32_t i = 0; i < 6; ++i) m_Main.DeityState().m_abyDNAData[1 + i] = uint8_t(movable[i] | a);
    m_Main.DeityState().m_abyDNAData[10] = 7;
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->OnSwitchPage2();
    ASSERT_EQ(m_pPage->m_bRevealed, 1);
    ASSERT_EQ(m_pPage->m_aTitle[14].bHighlight, 1);
    EngineTestRenderer renderer;
    // Collects the outline colour of every draw of the C1 title. A frame that redraws the cache
    // gives two values, one for each of the title's points.
    auto outlineOfC1 = [&renderer]() {
        std::vector<double> outlines;
        for (const auto& call : renderer.Calls("DrawTextOutline"))
            if (call.text == u"C1") outlines.push_back(call.args[3]);
        return outlines;
    };
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    std::vector<double> drawn = outlineOfC1();
    ASSERT_EQ(drawn.size(), 2u);
    // The mask drops the top byte, the alpha, and compares the colour alone.
    EXPECT_EQ(uint32_t(drawn[0]) & 0xFFFFFFu, 0x5587FFu) << "highlighted";
    renderer.ClearCalls();
    // Nothing on the board changes here, so the redraw that follows comes from the event.
    m_pPage->OnGameUIEvent(2);
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    drawn = outlineOfC1();
    ASSERT_EQ(drawn.size(), 2u) << "the cached picture is drawn again";
    for (double outline : drawn) EXPECT_EQ(outline, double(0xFF000000u)) << "the standard outline";
}

// The picked orb's selection frame (its first child) goes over its picture
// in white at full alpha, while the orb itself follows the window's alpha.
TEST_F(DeityKeyDNAViewPageTest, ThePickedOrbsFrameIsDrawnAtFullAlpha) {
    KDNAOrbSubWin* orb = m_pPage->GetOrb(1);
    // All four pictures get one name, because the orb's kind does not matter here. Other orbs keep
    // their names, so a draw of "ORB" can come from this orb only.
    for (int32_t k = 0; k < 4; ++k) orb->m_pSpellTile->CutPicSetName(k, KBasicString(u"ORB"));
    // The offsets 2 and 3 differ, so swapped coordinates would show in the last two checks.
    KWindowBase* frame = orb->AddClientWindow(u"KSimplePicture", 2, 3, 36, 36, 0, 1);
    ASSERT_NE(frame, nullptr);
    frame->m_pSpellTile->CutPicSetName(0, KBasicString(u"FRAME"));
    // The orb is initialised again because the frame did not exist when the fixture set up the
    // page; this is where m_pSelectFrame is filled.
    orb->InitWindow();
    ASSERT_EQ(orb->m_pSelectFrame, frame);
    m_Main.DeityState().m_abyDNAData[0] = 25;
    m_Main.DeityState().m_abyDNAData[1] = 1;
    m_Main.DeityState().m_abyDNAData[10] = 7;
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->OnSwitchPage2();
    Pick(1);
    ASSERT_EQ(orb->m_bSelected, 1);
    m_pDlg->m_byAlphaMode = 2;
    m_pDlg->m_byAlphaLevel = 128;
    m_pDlg->m_bNeedCalculateAlpha = 1;
    EngineTestRenderer renderer;
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    std::vector<RecordingRenderInterface::Call> frames, orbs;
    for (const auto& call : renderer.Calls("DrawTileName")) {
        if (call.text == u"FRAME") frames.push_back(call);
        if (call.text == u"ORB") orbs.push_back(call);
    }
    ASSERT_EQ(orbs.size(), 1u);
    ASSERT_EQ(frames.size(), 1u);
    // The colour argument carries alpha in its top byte. The recorder keeps numbers as doubles,
    // which hold 32-bit values exactly.
    EXPECT_EQ(uint32_t(orbs[0].args[9]) >> 24, 128u) << "the orb in the window's alpha";
    EXPECT_EQ(frames[0].args[9], double(0xFFFFFFFFu)) << "the frame in full white";
    // Page offset, cell offset and frame offset add up to x = 8 + 29 + 2 = 39 and y = 60 + 34 + 3
    // = 97.
    EXPECT_EQ(frames[0].args[2], 8 + 29 + 2.0) << "over the orb (cell 1), at the frame's place";
    EXPECT_EQ(frames[0].args[3], 60 + 34 + 3.0);
}

}  // namespace
