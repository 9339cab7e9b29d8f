// The PvP messages and the ranking billboard from the sample's layout: 61/0
// and 61/1 (another player's name colour, the main player's change as
// game message 6008/6009), the billboard pages of 61/2 and 74/2 with their
// bounds, the exact requests, and the paging cool-down stepped by the
// test's own clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../chat/ChatLinesSupport.h"
#include "../hud/CharStateTestSupport.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "activity/RankManager.h"
#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "bridge/GameClientBridge.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/PlayerHeadInfo.h"
#include "pawn/PlayerNamePlate.h"
#include "pvp/PVPManager.h"
#include "team/KOrvanBillboardDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"

namespace {

// All eight bytes of each id differ, so a swapped byte order or swapped 32-bit halves would miss
// the bound pawn.
constexpr uint64_t kOtherId = 0x1112131415161718ull;
constexpr uint64_t kSelfId = 0x0102030405060708ull;

// A pawn that counts as alive while the test holds it. The destructor body runs before the base
// destructor, so the base already sees the flag at 1.
class LivePlayer : public KPlayerBase {
public:
    LivePlayer() { m_bDestroyed = 0; }
    ~LivePlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// Cuts one window out of the sample file by plain text search and rewrites its outer tag from
// Window to Dialog, which is the form the layout loader is given. The search relies on Kind being
// the tag's first attribute.
std::string SampleLayout(const std::string& window) {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "<Window Kind=\"" + window + "\"";
    const size_t start = all.find(head);
    // An absent window yields an empty string, which the fixture notices when no single dialog
    // comes out of the loader.
    if (start == std::string::npos) return std::string();
    const size_t end = all.find("</Window>", start);
    std::string text = all.substr(start, end - start);
    // Just the opening of the tag is replaced, so its remaining attributes and the children stay
    // as in the sample. The closing tag was left out of the cut and is added in the next line.
    text.replace(0, head.size(), "<Dialog Class=\"" + window + "\"");
    return "<Layout>" + text + "</Dialog></Layout>";
}

// One row for either page builder. The prestige is signed, with villains below zero.
struct SEntry {
    uint8_t value;
    int16_t prestige;
    std::u16string name;
};

// 61/2: page, list, n, pages, then 40-byte entries (n as given; the
// entries written may be fewer).
std::vector<uint8_t> PvpPage(uint8_t page, uint8_t list, uint8_t n, uint8_t pages, const std::vector<SEntry>& entries) {
    // The count n is written as given and never derived from the entries, which lets a test
    // announce more rows than it supplies.
    std::vector<uint8_t> b = {page, list, n, pages};
    for (const SEntry& e : entries) {
        // Six bytes here and 17 units of two bytes make the 40 of an entry. The prestige goes
        // through uint16_t so that the shift works on its bit pattern: -1000 is 0xFC18 and becomes
        // 18 FC.
        b.insert(b.end(), {e.value, 0, 0, 0, uint8_t(e.prestige), uint8_t(uint16_t(e.prestige) >> 8)});
        for (size_t i = 0; i < 17; ++i) {
            // Short names are padded with zeros. A name of 17 units or more is cut and leaves no
            // terminator, which the bounds test uses.
            const uint16_t u = i < e.name.size() ? uint16_t(e.name[i]) : 0;
            b.insert(b.end(), {uint8_t(u), uint8_t(u >> 8)});
        }
    }
    return b;
}

// 74/2: type, -, total, n, then 44-byte entries.
std::vector<uint8_t> RankPage(uint8_t type, uint8_t total, uint8_t n, const std::vector<SEntry>& entries) {
    std::vector<uint8_t> b = {type, 0, total, n};
    // Ranks start at 7 so that a rank sent by the server cannot be mistaken for a row number: the
    // first row carries 7 and the second 8.
    uint8_t rank = 7;
    for (const SEntry& e : entries) {
        // Eight bytes here and 18 units of name make the 44 of an entry.
        b.insert(b.end(), {e.value, rank++, 0, 0, uint8_t(e.prestige), uint8_t(uint16_t(e.prestige) >> 8), 0, 0});
        for (size_t i = 0; i < 18; ++i) {
            const uint16_t u = i < e.name.size() ? uint16_t(e.name[i]) : 0;
            b.insert(b.end(), {uint8_t(u), uint8_t(u >> 8)});
        }
    }
    return b;
}

// Builds the tables, strings, managers and the board that the tests share. The parts depend on
// each other's order: text tables are written before the string manager reads them, and the PvP
// tables before CPVPManager loads them.
class PVPBillboardTest : public ChatLinesFixture {
protected:
    PVPBillboardTest() {
        std::string base, texts;
        for (const auto& [id, text] : std::vector<std::pair<int, std::string>>{
                 {5014, ": "}, {6008, "#6008 %d"}, {6009, "#6009 %d"}, {16081, "Page "}}) {
            // Each string needs a row in both tables under the same id.
            base += std::to_string(id) + "\tx\t0\t0\n";
            texts += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Write(m_Tree);
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        EXPECT_EQ(m_pStrings->Init(), 0);
        m_Player.m_bMainPlayer = 1;
        // The bridge takes a player id as its low and high 32 bits, in that order.
        Bridge().BindKActor(uint32_t(kOtherId), uint32_t(kOtherId >> 32), &m_Other);
        m_Self.m_bMainPlayer = 1;
        Bridge().BindKActor(uint32_t(kSelfId), uint32_t(kSelfId >> 32), &m_Self);
        // The rows set the stage limits the tests rely on: stage 1 at 100 or -100 and stage 2 at
        // 1000 or -1000. The villain colours in the next table use the same negative limits.
        WriteTable("PVPPrestige.KDat", "1\t100\t-100\t0\t0\tP1\tN1\n2\t1000\t-1000\t0\t0\tP2\tN2\n");
        WriteTable("VillainColor.KDat", "1\t-100\t255\t160\t160\n2\t-1000\t255\t80\t80\n");
        WriteTable("PVPAddPrestige.KDat", "1\t10\t5\t1\t2\t3\t4\t5\t6\t7\t8\t9\n");
        // The lookup is shared beyond this fixture, so the old one is kept and put back by the
        // destructor.
        m_pPreviousLookup = WorldTables::SetStringLookup(&TitleText);
        m_pPvp = Singletons().Fresh<CPVPManager>();
        KLogCapture log;
        EXPECT_EQ(m_pPvp->Init(), 0) << log.Dump();
        // With this flag at 0 the manager drops results and sends no requests, so the tests start
        // with it on.
        m_pPvp->m_bPVPFlag = 1;
        m_pRanks = Singletons().Fresh<CRankManager>();
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), SampleLayout("KOrvanBillboardDlg"), "WindowState.xml");
        m_pBoard = made.size() == 1 ? dynamic_cast<KOrvanBillboardDlg*>(made[0]) : nullptr;
        // A constructor cannot use the ASSERT macros, because they return a value-less result from
        // the function, so a missing board is reported with EXPECT here.
        EXPECT_NE(m_pBoard, nullptr);
        SetUIStrings({{8023, u"Rank"}, {6607, u"none yet"}, {6608, u"later"}, {6609, u"no guild"}, {21037, u"Heroes"},
                      {21038, u"Villains"}, {25034, u"Prestige"}, {146, u"Field"}, {9001, u"Dungeons"},
                      {9002, u"Keep"}, {9003, u"Tower"}, {9004, u"Crypt"}});
        // Clears what the set-up printed and sent, so that a test can compare the complete list of
        // messages.
        TakeLines();
        Sent().Clear();
    }
    ~PVPBillboardTest() noexcept override {
        WorldTables::SetStringLookup(m_pPreviousLookup);
        // The registry holds pointers to m_Other and m_Self, which are destroyed right after this
        // body, so they must be unbound here.
        Bridge().UnBindAllKActor();
    }
    // Gives each title id a recognisable text, 5 becoming "T5". It is static because the lookup is
    // a plain function pointer.
    static int TitleText(int32_t id, KBasicString& out) {
        out.sprintf(u"T%d", id);
        return 0;
    }

    void WriteTable(const std::string& name, const std::string& text) {
        const std::filesystem::path path = m_Tree.Path("RiriData/Common1/" + name);
        std::filesystem::create_directories(path.parent_path());
        // The tables are UTF-16 text with its byte-order mark.
        std::string bytes = "\xFF\xFE";
        // Each character gets a zero high byte, 'P' becoming 50 00, which is right for ASCII text
        // alone. The braces build a string of two characters and keep the zero.
        for (char c : text) bytes += std::string{c, '\0'};
        // Binary mode matters: a newline expanded to two bytes would shift all the 16-bit units
        // after it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Shows the board on type 0 as the NPC function does.
    void OpenPvp() {
        // A failed ASSERT leaves this helper and not the test that called it.
        ASSERT_EQ(m_pPvp->ShowPVPBillBoard(), 0);
        ASSERT_FALSE(m_pBoard->IsHidden());
    }
    // Reads column 1 of the rows in display order. A board without a list gives an empty result,
    // so a comparison fails plainly instead of crashing.
    std::vector<std::u16string> Names() {
        std::vector<std::u16string> out;
        if (!m_pBoard->m_pList) return out;
        for (int32_t i = 0; i < m_pBoard->m_pList->GetItemCount(); ++i)
        {
            KBasicString name;
            m_pBoard->m_pList->GetListItem(i)->GetContent(1)->GetString(name);
            out.emplace_back(name.View());
        }
        return out;
    }
    // Column 0 must hold an integer item, since the cast is unchecked, and the row must exist.
    int32_t FirstNumber(int32_t row) {
        return static_cast<KListItemInteger*>(m_pBoard->m_pList->GetListItem(row)->GetContent(0))->m_nValue;
    }
    void Tick(double seconds) { m_pBoard->TickWindow(nullptr, seconds); }
    // Button state 2 is the disabled one. A missing button counts as disabled too.
    static bool Enabled(KButtonBase* b) { return b && b->m_nButtonState != 2; }

    WorldTables::FStringLookup m_pPreviousLookup = nullptr;
    LivePlayer m_Other;
    LivePlayer m_Self;  // the main player's pawn as the registry finds it
    CPVPManager* m_pPvp = nullptr;
    CRankManager* m_pRanks = nullptr;
    KOrvanBillboardDlg* m_pBoard = nullptr;
};

TEST_F(PVPBillboardTest, PrestigeMessagesReachThePlayersAndTheirNames) {
    // 61/1 from 100 to -50: game message 6008 with the signed change.
    m_Player.SetPVPInfo(100);
    EXPECT_EQ(DispatchBytes(61, 1, {uint8_t(-50 & 0xFF), uint8_t((-50 >> 8) & 0xFF), 0}), 0);
    EXPECT_EQ(m_Player.GetPVPInfo(), -50);
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#6008 -150"}));
    // The other flag shows 6009; a 61/0 naming the main player's pawn
    // takes the same path.
    std::vector<uint8_t> main(8, 0);
    for (int i = 0; i < 8; ++i) main[size_t(i)] = uint8_t(kSelfId >> (8 * i));
    main.insert(main.end(), {0xE8, 0x03, 1});  // 1000, flag 1
    // The change is 1000 - (-50) = 1050. The packet's id finds m_Self, but because that pawn is
    // marked as the main player, the value ends up in m_Player, as the last check of this step
    // shows.
    EXPECT_EQ(DispatchBytes(61, 0, main), 0);
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#6009 1050"}));
    EXPECT_EQ(m_Player.GetPVPInfo(), 1000);

    // 61/0 of another player: its value, and its name plate takes the
    // villain colour at once.
    std::vector<uint8_t> other(8, 0);
    for (int i = 0; i < 8; ++i) other[size_t(i)] = uint8_t(kOtherId >> (8 * i));
    other.insert(other.end(), {0x18, 0xFC, 0});  // -1000
    EXPECT_EQ(DispatchBytes(61, 0, other), 0);
    EXPECT_EQ(m_Other.GetPVPInfo(), -1000);
    // The first component of KColor is the alpha; 255, 80, 80 is the villain row for -1000, which
    // also gives stage 2.
    EXPECT_EQ(GetPlayerHeadInfo(m_Other)->m_NameColour, (KColor{255, 255, 80, 80}));
    EXPECT_EQ(GetPlayerHeadInfo(m_Other)->m_nPVPStage, 2);

    // With the switch off the main player's result is dropped.
    m_pPvp->m_bPVPFlag = 0;
    // The call still returns 0, so the switch being off is not an error; the value simply stays at
    // 1000.
    EXPECT_EQ(DispatchBytes(61, 1, {0x10, 0, 0}), 0);
    EXPECT_EQ(m_Player.GetPVPInfo(), 1000);
    EXPECT_TRUE(TakeLines().empty());
    // A short result is dropped with its line.
    m_pPvp->m_bPVPFlag = 1;
    KLogCapture log;
    // Three bytes are needed: two for the value and one for the flag.
    EXPECT_EQ(DispatchBytes(61, 1, {0x10}), -1);
    EXPECT_TRUE(log.Contains(u"ProcRecvPVPCommand_PVPInfo() payload of 1 bytes, 3 needed")) << log.Dump();
}

// The main player's new prestige draws the character window's state page
// again while that page is on screen, in the window the interface uses
// (286 with ENABLEEXTNEWGAMEUI, else 256).
TEST_F(PVPBillboardTest, TheMainPlayersPrestigeRedrawsTheStatePageOnScreen) {
    // Both windows exist at once, index 0 the plain one and index 1 the extended one, so each case
    // can also show that the other window was left alone.
    KOrvanCharStateDlg* windows[2] = {};
    for (int extended = 0; extended < 2; ++extended) {
        SCharStateLayout layout;
        layout.extended = extended != 0;
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), CharStateLayout(layout));
        ASSERT_EQ(made.size(), 1u);
        windows[extended] = dynamic_cast<KOrvanCharStateDlg*>(made[0]);
        ASSERT_NE(windows[extended], nullptr);
    }
    ASSERT_EQ(windows[0]->GetDialogKind(), 256);
    ASSERT_EQ(windows[1]->GetDialogKind(), 286);
    struct Case {
        const char* why;
        int32_t extendedUI;
        bool shown;    // the window of that interface on screen
        int32_t page;  // the page it shows
        bool redrawn[2];
    };
    const Case cases[] = {
        {"the state page on screen", 0, true, KOrvanCharStateDlg::ePage_State, {true, false}},
        {"the role page on screen", 0, true, KOrvanCharStateDlg::ePage_Role, {false, false}},
        {"the window closed", 0, false, KOrvanCharStateDlg::ePage_State, {false, false}},
        {"the extended window's state page", 1, true, KOrvanCharStateDlg::ePage_State, {false, true}},
        {"the extended window's role page", 1, true, KOrvanCharStateDlg::ePage_Role, {false, false}},
    };
    // The value grows by 10 with each case, so no message repeats the prestige already held.
    int16_t prestige = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Switches().Set(FO_ENABLEEXTNEWGAMEUI, c.extendedUI);
        for (KOrvanCharStateDlg* window : windows) window->ShowWindow(eShow_Hide, 0);
        KOrvanCharStateDlg* used = windows[c.extendedUI];
        used->ShowWindow(eShow_Show, 0);
        // The page is chosen while the window is shown, and the closed case hides it afterwards.
        // That leaves a window whose current page is the state page but which is not on screen.
        used->m_PageManager.ShowPage(uint16_t(c.page), 1);
        if (!c.shown) used->ShowWindow(eShow_Hide, 0);
        // Marked valid last, since showing a window or page may touch the cache. A flag found at 0
        // after the message therefore comes from the message.
        for (KOrvanCharStateDlg* window : windows) window->m_bCacheValid = 1;
        prestige = int16_t(prestige + 10);
        // Five cases reach 50 at most, so the value fits the low byte and the high byte can be 0.
        EXPECT_EQ(DispatchBytes(61, 1, {uint8_t(prestige), 0, 0}), 0);
        EXPECT_EQ(m_Player.GetPVPInfo(), prestige);
        for (int w = 0; w < 2; ++w) EXPECT_EQ(windows[w]->m_bCacheValid == 0, c.redrawn[w]) << w;
    }
    TakeLines();
}

TEST_F(PVPBillboardTest, TheNpcFunctionOpensThePvpPageAndAsksForItsFirstPage) {
    OpenPvp();
    // One exact 61/2: page 0 of list A, to the centre server.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 61, 2, {0, 1, 0, 0}}}));
    ASSERT_EQ(DispatchBytes(61, 2, PvpPage(0, 1, 3, 2, {{3, 5200, u"Ayla"}, {2, -1800, u"Bob"}, {1, 640, u"Finn"}})), 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ayla", u"Bob", u"Finn"}));
    EXPECT_EQ(FirstNumber(2), 3);
    // Column 3 holds the prestige, and a negative value must survive the 16-bit field with its
    // sign.
    EXPECT_EQ(static_cast<KListItemInteger*>(m_pBoard->m_pList->GetListItem(1)->GetContent(3))->m_nValue, -1800);
    EXPECT_EQ(m_pBoard->m_nPageCount, 2);
    // The villains' tab asks for list B.
    Sent().Clear();
    // The mode and the list byte run opposite ways: mode 1 sends list 0, while the board opened
    // with list 1.
    m_pBoard->SetGMMode(1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 61, 2, {0, 0, 0, 0}}}));
    // The switch off: the manager sends nothing.
    Sent().Clear();
    m_pPvp->m_bPVPFlag = 0;
    // Calling the manager directly shows that the refusal sits there and does not depend on the
    // board.
    EXPECT_EQ(m_pPvp->C2CSPVPBillboardData(0, 1), -1);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(PVPBillboardTest, PagingWaitsHalfASecondAndStopsAtTheLastPage) {
    OpenPvp();
    // The reply arrives at once but does not end the wait, which runs from the request.
    ASSERT_EQ(DispatchBytes(61, 2, PvpPage(0, 1, 1, 2, {{1, 100, u"Ayla"}})), 0);
    // The request of page 0 cools down: both buttons stay disabled.
    EXPECT_FALSE(Enabled(m_pBoard->m_pPageDown));
    Tick(0.3);
    EXPECT_FALSE(Enabled(m_pBoard->m_pPageDown));
    Sent().Clear();
    // Calls the handler directly, past the disabled button, so the handler must check the wait by
    // itself.
    m_pBoard->OnPageDown();
    EXPECT_TRUE(Sent().Sent().empty()) << "still cooling down";
    // 0.3 + 0.25 gives 0.55 seconds, just past the half second.
    Tick(0.25);
    EXPECT_TRUE(Enabled(m_pBoard->m_pPageDown));
    EXPECT_FALSE(Enabled(m_pBoard->m_pPageUp)) << "page 0";
    m_pBoard->OnPageDown();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 61, 2, {1, 1, 0, 0}}}));
    ASSERT_EQ(DispatchBytes(61, 2, PvpPage(1, 1, 1, 2, {{1, 50, u"Bob"}})), 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Bob"}));
    // Rows are numbered across pages: page 1 x 15 + row 0 + 1 = 16.
    EXPECT_EQ(FirstNumber(0), 16);
    Tick(0.6);
    EXPECT_FALSE(Enabled(m_pBoard->m_pPageDown)) << "the last page";
    EXPECT_TRUE(Enabled(m_pBoard->m_pPageUp));
    Sent().Clear();
    m_pBoard->OnPageDown();
    EXPECT_TRUE(Sent().Sent().empty()) << "no page past the list's count";
    // This goes out without another tick, so the page-down refused just before did not start a new
    // wait.
    m_pBoard->OnPageUp();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 61, 2, {0, 1, 0, 0}}}));
}

// The cases run on one board in order, and a refused page must leave the list as the case before
// left it. Page 14 keeps the Ayla sent first, and the short header keeps the 17 x's.
TEST_F(PVPBillboardTest, BadPvpPagesAreBoundedWithALine) {
    OpenPvp();
    ASSERT_EQ(DispatchBytes(61, 2, PvpPage(0, 1, 1, 1, {{1, 10, u"Ayla"}})), 0);
    struct Case {
        const char* why;
        std::vector<uint8_t> payload;
        const char16_t* line;
        std::vector<std::u16string> names;  // the list afterwards
    };
    std::vector<SEntry> sixteen;
    // Names run from a to p, so reading 15 of the 16 must end at o.
    for (int i = 0; i < 16; ++i) sixteen.push_back({1, int16_t(i), std::u16string(1, char16_t(u'a' + i))});
    std::vector<std::u16string> fifteen;
    for (int i = 0; i < 15; ++i) fifteen.emplace_back(1, char16_t(u'a' + i));
    const std::u16string longName(20, u'x');
    const Case cases[] = {
        {"page 14 has no storage", PvpPage(14, 1, 1, 20, {{1, 10, u"Zed"}}), u"page 14 outside 0-13: ignored", {u"Ayla"}},
        {"a count past 15 reads 15", PvpPage(0, 1, 16, 1, sixteen), nullptr, fifteen},
        {"entries past the payload", PvpPage(0, 1, 3, 1, {{1, 10, u"Ayla"}}), u"3 entries, the payload holds 1", {u"Ayla"}},
        {"a name that fills its field is cut", PvpPage(0, 1, 1, 1, {{1, 10, longName}}), nullptr,
         {std::u16string(17, u'x')}},
        {"a header cut short", {0, 1, 1}, u"payload of 3 bytes, 4 needed", {std::u16string(17, u'x')}},
    };
    for (const Case& c : cases) {
        KLogCapture log;
        DispatchBytes(61, 2, c.payload);
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << c.why << log.Dump();
        EXPECT_EQ(Names(), c.names) << c.why;
    }
    // Page counts past 14 page as 14.
    ASSERT_EQ(DispatchBytes(61, 2, PvpPage(0, 1, 1, 200, {{1, 10, u"Ayla"}})), 0);
    // The announced 200 is held down to 14, which matches the storage for pages 0 to 13.
    EXPECT_EQ(m_pPvp->m_dwBillboardPageCount, 14u);
}

TEST_F(PVPBillboardTest, RankingPagesCountTheirPagesAndShowTheirRanks) {
    // Type 5 lists its enabled kinds only: kind 1 is shut; kind 3's first
    // row is shut but its second is on, so it is listed.
    m_pRanks->SetRankInfoData(5, 0, {9001, 9002, 1});
    m_pRanks->SetRankInfoData(5, 1, {9001, 9003, 0});
    m_pRanks->SetRankInfoData(5, 2, {9001, 9004, 1});
    m_pRanks->AddRankInfoData(5, 3, {9001, 9005, 0});
    m_pRanks->AddRankInfoData(5, 3, {9001, 9005, 1});
    ASSERT_EQ(m_pRanks->SetBillboardType(5), 0);
    // The vector maps combo positions to kinds, and the two drift apart as soon as a kind is shut:
    // position 1 is kind 2.
    EXPECT_EQ(m_pBoard->m_vecKinds, (std::vector<int32_t>{0, 2, 3}));
    ASSERT_NE(m_pBoard->m_pKindCombo, nullptr);
    EXPECT_EQ(m_pBoard->m_pKindCombo->GetCount(), 3);
    // Showing it asks for kind 0's first page (74/1: type, kind, page).
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 74, 1, {5, 0, 0, 0}}}));
    // The second combo entry asks for the second listed kind, and paging
    // keeps asking for it.
    Sent().Clear();
    // Selecting position 1 must send kind 2. It also goes out right after the opening request, so
    // the paging wait does not hold back a change of kind.
    m_pBoard->OnCommand(uint32_t(eCmd_SelChange), 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 74, 1, {5, 2, 0, 0}}}));
    struct Case {
        const char* why;
        std::vector<uint8_t> payload;
        int32_t pages;
        size_t rows;
        bool empty;
    };
    // Pages are the total divided by 15 and rounded up: 31 gives 3. An empty ranking still counts
    // as one page. The page of type 6 is ignored, so its 99 entries change nothing and the empty
    // state of the case before remains.
    const Case cases[] = {
        {"31 entries are three pages", RankPage(5, 31, 2, {{4, 900, u"Ayla"}, {3, 800, u"Bob"}}), 3, 2, false},
        {"no entry: one page and the texts", RankPage(5, 0, 0, {}), 1, 0, true},
        {"another type is not this window's", RankPage(6, 99, 1, {{1, 1, u"Zed"}}), 1, 0, true},
    };
    for (const Case& c : cases) {
        CMessageWriter w;
        for (uint8_t b : c.payload) w.WriteU8(b);
        Dispatch(74, 2, w);
        EXPECT_EQ(m_pBoard->m_nPageCount, c.pages) << c.why;
        EXPECT_EQ(size_t(m_pBoard->m_pList->GetItemCount()), c.rows) << c.why;
        EXPECT_EQ(!m_pBoard->m_pEmptyText1->IsHidden(), c.empty) << c.why;
    }
    // Lets the wait from the kind's request run out. The reply after it restores three pages,
    // since the cases ended on one and paging down would be refused.
    Tick(1.0);
    DispatchBytes(74, 2, RankPage(5, 31, 1, {{4, 900, u"Ayla"}}));
    Sent().Clear();
    m_pBoard->OnPageDown();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 74, 1, {5, 2, 1, 0}}}));
    // Rows number page x 15 + row + 1 for type 5.
    DispatchBytes(74, 2, RankPage(5, 31, 1, {{4, 900, u"Ayla"}}));
    // The reply carries no page number, so the board numbers the rows by the page it last asked
    // for: 1 x 15 + 0 + 1.
    EXPECT_EQ(FirstNumber(0), 16);
    // Type 6 shows the server's ranks.
    m_pRanks->SetRankInfoData(6, 0, {9001, 9002, 1});
    ASSERT_EQ(m_pRanks->SetBillboardType(6), 0);
    DispatchBytes(74, 2, RankPage(6, 2, 2, {{4, 900, u"Ayla"}, {3, 800, u"Bob"}}));
    // The second row shows 8, the rank sent in the entry, where a number counted by the board
    // would be 2.
    EXPECT_EQ(FirstNumber(1), 8);
    // Entries past the payload: the ones held, and a line.
    KLogCapture log;
    // Five rows are announced and one is held. The board shows that one and does not read past the
    // payload.
    DispatchBytes(74, 2, RankPage(6, 9, 5, {{4, 900, u"Ayla"}}));
    EXPECT_EQ(m_pBoard->m_pList->GetItemCount(), 1);
    EXPECT_TRUE(log.Contains(u"5 entries, the payload holds 1")) << log.Dump();
    // A type above 7 is refused.
    EXPECT_EQ(m_pBoard->SetBillBoardType(8), -1);
}

}  // namespace
