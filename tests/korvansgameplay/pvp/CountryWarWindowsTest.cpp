// The country war's windows: the castle-attack window filled by the castle
// data (lines, stars, badge, the buttons by state, side and rank), its
// requests and questions; the bid window's path from the bid-window data
// through both bid requests; the recruit list's pages, choices, refusals,
// filter and paging. The replies go through the manager as the server
// sends them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../crafting/ItemOperationTestSupport.h"
#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "base/PopupCallbackData.h"
#include "base/SysFunctionManager.h"
#include "guild/GuildManager.h"
#include "guild/KDescriptionPage.h"
#include "guild/PlayerGuildState.h"
#include "pvp/CountryWarManager.h"
#include "pvp/KOrvanAttackCastleDlg.h"
#include "pvp/KOrvanBidDlg.h"
#include "pvp/KOrvanRecruitListDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KListCtrl.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KRichEditor.h"

namespace {

// Every button is 70 by 24 pixels, so callers pass just a place, a title and, for close buttons,
// another kind. The title goes into the attribute as it is, so a character with a meaning in
// markup must arrive already escaped, as the paging buttons do with their angle brackets.
std::string WarButton(int x, int y, const char* title, const char* kind = "KButton") {
    return std::string("<Child Kind=\"") + kind + "\" X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) +
           "\" Width=\"70\" Height=\"24\" Title=\"" + title + "\"/>";
}

// The text holds three dialogs, and their children carry no identifier, just a kind, a place and
// at times a title. Keep the order of siblings when editing: apart from place and title, nothing
// else tells one KButton of a dialog from the next.
std::string WarLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanAttackCastleDlg" X="0" Y="0" Width="560" Height="520">)";
    t += R"(<Child Kind="KAttackCastlePage" X="0" Y="70" Width="560" Height="440">)";
    for (int c = 0; c < 4; ++c) t += R"(<Child Kind="KSimplePicture" X="0" Y="0" Width="16" Height="16" Hidden="1"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="4" Height="4"/>)";
    const char* titles[] = {"Bid", "Open", "Attack", "Defend", "Recruit", "Players", "Enter"};
    // Buttons step by 78 pixels and are 70 wide, which leaves gaps of 8. The seventh starts at 8 +
    // 78 * 6 = 476 and ends at 546, still inside the page's 560.
    for (int b = 0; b < 7; ++b) t += WarButton(8 + 78 * b, 396, titles[b]);
    t += R"(<Child Kind="KRichEditorBase" X="20" Y="215" Width="500" Height="170"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="4" Height="4"/>)";
    t += R"(<Child Kind="KScrollBar" X="526" Y="215" Width="15" Height="170"/>)";
    t += "</Child>";
    // The description page covers the same rectangle as the castle page and starts hidden, so the
    // two never overlap on opening and the first test can expect the castle page to be current.
    t += R"(<Child Kind="KDescriptionPage" X="0" Y="70" Width="560" Height="440" Hidden="1">)";
    t += R"(<Child Kind="KRichEditorBase" X="20" Y="10" Width="500" Height="380"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="4" Height="4"/>)";
    t += R"(<Child Kind="KScrollBar" X="526" Y="10" Width="15" Height="380"/>)";
    t += "</Child>";
    t += WarButton(530, 6, "x", "KCancelButton") + WarButton(20, 40, "Castle") + WarButton(124, 40, "Text");
    t += "</Dialog>";
    t += R"(<Dialog Class="KOrvanBidDlg" X="300" Y="160" Width="400" Height="340">)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="400" Height="30"/>)";
    t += R"(<Child Kind="KOrvanPopupEdit" X="24" Y="292" Width="150" Height="22" PopupKind="Money"/>)";
    t += WarButton(184, 291, "Sign up");
    t += R"(<Child Kind="KRichEditorBase" X="24" Y="44" Width="352" Height="230"/>)";
    t += WarButton(286, 291, "Bid") + WarButton(370, 6, "x", "KCancelButton");
    t += "</Dialog>";
    t += R"(<Dialog Class="KOrvanRecruitListDlg" X="250" Y="100" Width="520" Height="500">)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="520" Height="30"/>)";
    t += WarButton(20, 40, "Recruit") + WarButton(124, 40, "Players");
    // Both list pages share one shape, a list and two paging buttons, and differ in the extra
    // picture that the recruit page gets at its end.
    for (const char* page : {"KRecruitPage", "KParticipationPage"}) {
        t += std::string("<Child Kind=\"") + page + "\" X=\"0\" Y=\"70\" Width=\"520\" Height=\"420\">";
        t += R"(<Child Kind="KListCtrl" X="20" Y="10" Width="480" Height="340"/>)";
        t += WarButton(20, 366, "&lt;") + WarButton(100, 366, "&gt;");
        // The picture stands off the corner on purpose: at (5, 6) the drawing test can tell a
        // background placed by the page from one placed by the layout.
        if (std::string(page) == "KRecruitPage")
            t += R"(<Child Kind="KSimplePicture" X="5" Y="6" Width="520" Height="420" Hidden="1"/>)";
        t += "</Child>";
    }
    t += WarButton(490, 6, "x", "KCancelButton") + R"(<Child Kind="KComboBox" X="360" Y="41" Width="140" Height="22"/>)";
    t += "</Dialog></Layout>";
    return t;
}

// These are the texts the tests compare whole through S(id). The ids whose text takes a value are
// left out here, because the constructor gives them short formats of its own, so that 84006 with
// 100 must read "Bid 100?".
std::vector<int> WarTextIds() {
    std::vector<int> ids = {3037, 7201, 9235, 84001, 84002, 84003, 84004, 84005, 84007, 84008, 84039, 84040, 84041,
                            84042, 84043, 84044, 84048, 84082};
    return ids;
}

// Each test gets new managers, the three windows made from one layout and a player whose guild
// holds the castle. The helpers build server messages, send them through Dispatch and read back
// what the windows show and what the client sent.
class CountryWarWindowsTest : public ItemOperationFixture {
protected:
    CountryWarWindowsTest()
        : ItemOperationFixture("countrywarwindows", WarTextIds(),
                               {{84000, "Closes %s."}, {84006, "Bid %d?"}, {84067, "Open for %d?"}, {84084, "Sure %d?"},
                                {84054, "bid %d"}}) {
        m_pWars = Singletons().Fresh<CCountryWarManager>();
        m_pGuild = Singletons().Fresh<CGuildManager>();
        Switches().Set(FO_ENABLECOUNTRYWAR, 1);
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), WarLayout());
        // A constructor cannot use the ASSERT macros, since they return from the function. A
        // failed layout is thus noted here and construction goes on, which is why the pointers
        // below may be null and several tests check them first.
        EXPECT_EQ(made.size(), 3u);
        m_pCastle = KOrvanAttackCastleDlg::Find();
        m_pBid = KOrvanBidDlg::Find();
        m_pList = KOrvanRecruitListDlg::Find();
        // The labels end in a space because the page joins label and value directly: "S1 " and a
        // date become "S1 2026/01/05  20:00". The bonus text is a format instead, so the value 4
        // gives "Bonus 4".
        SetUIStrings({{6723, u"S1 "}, {6732, u"E1 "}, {6736, u"S2 "}, {6737, u"E2 "}, {6724, u"S3 "}, {6733, u"E3 "},
                      {6725, u"S4 "}, {6734, u"E4 "}, {6726, u"Holder "}, {6728, u"Count "}, {6729, u"Bonus %d"},
                      {6738, u"Recruit "}, {6735, u"Attacker "}, {6739, u"closed"}, {6740, u"open"},
                      {21202, u"East"}, {21203, u"West"}, {21204, u"North"}, {192, u"Choose"}, {4, u"Chosen"},
                      {175, u"tip bid"}, {182, u"tip open"}, {178, u"tip attack"}, {179, u"tip defend"},
                      {176, u"tip recruit"}, {180, u"tip players"}, {177, u"tip enter"}, {204, u"tip enter asks"}});
        // The page was made by the layout before the strings above were set, so its texts have to
        // be loaded once more at this point or the lines would lack the test labels.
        if (m_pCastle && m_pCastle->m_pCastlePage) m_pCastle->m_pCastlePage->LoadTexts();
        // The player belongs to the same guild that Castle() names as holder, so tests start on
        // the defending side unless they change one of the two ids.
        m_Main.GuildState().m_bInGuild = 1;
        m_Main.m_qwGuildID = kOwnGuild;
    }
    // Both 32-bit halves are non-zero and differ, so an id cut to one half would no longer compare
    // equal.
    static constexpr uint64_t kOwnGuild = 0x0000000500000045ull;

    // Builds castle data with four periods that differ in month and day, so a swapped pair shows
    // up in the lines. Period p has year 126, month p, day 5 + p, and runs from 20:00 to 22:30.
    // For p = 0 the window shows 2026/01/05: 1900 is added to the year and 1 to the month.
    static SCountryWarCastleInfo Castle(uint8_t serial, uint8_t level = 3, uint8_t state = 0) {
        SCountryWarCastleInfo info;
        for (uint8_t p = 0; p < 4; ++p) {
            info.aStart[p] = {126, uint8_t(p), uint8_t(5 + p), 20, 0};
            info.aEnd[p] = {126, uint8_t(p), uint8_t(5 + p), 22, 30};
        }
        info.strFirstGuild = u"Lions";
        info.strSecondGuild = u"Bears";
        info.wCountA = 2;
        info.wCountB = 10;
        info.wValueC = 4;
        info.bySerialID = serial;
        info.byCastleLevel = level;
        info.byState = state;
        info.qwCastleGuildUID = kOwnGuild;
        return info;
    }
    // Sets the player's rank and replaces the whole guild record. The earlier record is destroyed
    // by the assignment, so no pointer to it may be kept across a call. The funds are 64 bits
    // wide.
    void Guild(int32_t rank, uint64_t funds) {
        m_pGuild->m_nRank = rank;
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        m_pGuild->m_pGuildInfo->m_qwGuildMoney = funds;
    }
    // Copies the page's lines into strings, so a result stays valid when the next castle data
    // refills the control. Indexes count from 0: the recruitment line, the twelfth, is
    // Lines()[11], and the attacker's is Lines()[12].
    std::vector<std::u16string> Lines() const {
        std::vector<std::u16string> out;
        for (const KBasicString* text : Page().m_pInfo->m_vecTexts) out.emplace_back(text->View());
        return out;
    }
    KAttackCastlePage& Page() const { return *m_pCastle->m_pCastlePage; }
    // In these tests 0 stands for a button that can be used and 2 for one that is switched off.
    int32_t State(KAttackCastlePage::EButton b) const { return Page().Button(b)->m_nButtonState; }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }
    // Reads the question back from the box's editor and cuts trailing line breaks, so tests can
    // compare with the plain text. Without a box or editor the result is empty, which fails a
    // comparison instead of crashing.
    std::u16string BoxText() {
        KBasicString text;
        if (Box() && Box()->m_pEditor) Box()->m_pEditor->GetTextContent(text);
        std::u16string out(text.View());
        while (!out.empty() && (out.back() == u'\n' || out.back() == u'\r')) out.pop_back();
        return out;
    }
    // The chosen flag and the guild rank are what the recruit rules look at, along with the two
    // ids. Level and guild name are fixed, and the guild defaults to the one the list is for.
    static SCountryWarPlayerEntry Player(uint64_t uid, const std::u16string& name, uint8_t chosen, uint8_t rank,
                                         uint64_t guild = kOwnGuild) {
        SCountryWarPlayerEntry e;
        e.qwPlayerUID = uid;
        e.qwGuildUID = guild;
        e.strName = name;
        e.strGuild = u"Lions";
        e.byLevel = 40;
        e.byChosen = chosen;
        e.byGuildRank = rank;
        return e;
    }
    // Sends message 76/6 as the server does: the head first, then the rows in order. The row count
    // is taken from the vector, so head and body agree, while the maximum and the chosen count are
    // free and need not match the rows. The count is one byte wide, so at most 255 rows can be
    // announced.
    int RecruitList(const std::vector<SCountryWarPlayerEntry>& rows, uint16_t maximum, uint16_t chosen,
                    uint8_t page = 1, uint8_t pages = 1) {
        CMessageWriter w;
        SCountryWarRecruitHead head;
        head.qwGuildUID = kOwnGuild;
        head.dwShown = 7;
        head.wMaximum = maximum;
        head.wChosen = chosen;
        head.byPageCount = pages;
        head.byPage = page;
        head.byRowCount = uint8_t(rows.size());
        head.Write(w);
        for (const SCountryWarPlayerEntry& row : rows) row.Write(w);
        return Dispatch(76, 6, w);
    }
    // The same shape for message 76/7. Its maximum and count are constant and do not follow the
    // rows given, so tests should not read a meaning into them.
    int ParticipationList(const std::vector<SCountryWarPlayerEntry>& rows, uint8_t page = 1, uint8_t pages = 1) {
        CMessageWriter w;
        SCountryWarParticipationHead head;
        head.qwGuildUID = kOwnGuild;
        head.wMaximum = 5;
        head.wCount = 2;
        head.byPageCount = pages;
        head.byPage = page;
        head.byRowCount = uint8_t(rows.size());
        head.Write(w);
        for (const SCountryWarPlayerEntry& row : rows) row.Write(w);
        return Dispatch(76, 7, w);
    }
    // Picks the client's 76 messages of one subtype in the order they were sent, so back() is the
    // newest. Nothing is removed: counts keep growing within a test until Sent().Clear() is
    // called.
    std::vector<SSentGameMessage> SentOf(uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 76 && m.byCmdType == sub) out.push_back(m);
        return out;
    }

    CCountryWarManager* m_pWars = nullptr;
    CGuildManager* m_pGuild = nullptr;
    KOrvanAttackCastleDlg* m_pCastle = nullptr;
    KOrvanBidDlg* m_pBid = nullptr;
    KOrvanRecruitListDlg* m_pList = nullptr;
};

TEST_F(CountryWarWindowsTest, TheCastleDataFillsTheLinesAndShowsTheWindowOnItsCastle) {
    ASSERT_NE(m_pCastle, nullptr);
    ASSERT_NE(m_pCastle->m_pCastlePage, nullptr);
    ASSERT_NE(m_pCastle->m_pDescriptionPage, nullptr);
    ASSERT_EQ(Dispatch(76, 4, Castle(2)), 0);
    EXPECT_FALSE(m_pCastle->IsHidden());
    EXPECT_EQ(m_pCastle->m_Pages.GetCurrentPage(), &Page()) << "the castle page first";
    EXPECT_EQ(std::u16string(m_pCastle->m_pTab1->GetStaticText(0).View()), u"West");
    // Serial ids count from 1 and the index from 0, so serial 2 gives index 1 and the tab title
    // "West", while serial 1 gives "East".
    EXPECT_EQ(Page().m_nCastleIndex, 1);
    EXPECT_EQ(Page().m_bySerialID, 2);
    EXPECT_EQ(m_pCastle->m_pDescriptionPage->m_byDescriptionKey, 2);
    // The castle window adds one to the month; starts and ends pair up.
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{
                           u"S1 2026/01/05  20:00", u"E1 2026/01/05  22:30", u"S2 2026/02/06  20:00",
                           u"E2 2026/02/06  22:30", u"S3 2026/03/07  20:00", u"E3 2026/03/07  22:30",
                           u"S4 2026/04/08  20:00", u"E4 2026/04/08  22:30", u"Holder Lions", u"Count 2 / 10",
                           u"Bonus 4", u"Recruit closed", u"Attacker Bears"}));
    // Without a second guild the last line is empty.
    SCountryWarCastleInfo lone = Castle(1);
    // An absent attacker empties the whole line, label included, yet the line itself stays. The
    // number of lines is therefore constant and the indexes used below hold.
    lone.strSecondGuild.clear();
    lone.byDefRecruitOpened = 1;
    ASSERT_EQ(Dispatch(76, 4, lone), 0);
    EXPECT_EQ(Lines()[11], u"Recruit open");
    EXPECT_EQ(Lines()[12], u"");
    EXPECT_EQ(std::u16string(m_pCastle->m_pTab1->GetStaticText(0).View()), u"East");
}

TEST_F(CountryWarWindowsTest, StarsFollowTheLevelUpToFiveAndOtherWarsKeepOnlyTheLevel) {
    struct Case {
        // Levels up to 5 map one to one. 6, 9 and 255, the largest value of the byte, all give
        // five stars, and each of them must also leave a note in the log.
        uint8_t level;
        int32_t stars;
    } const cases[] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {6, 5}, {9, 5}, {255, 5}};
    for (const Case& c : cases) {
        // The capture lives for one pass of the loop, so a note written for level 6 cannot satisfy
        // the check for level 9.
        KLogCapture log;
        ASSERT_EQ(Dispatch(76, 4, Castle(1, c.level)), 0) << int(c.level);
        EXPECT_EQ(Page().StarCount(), c.stars) << int(c.level);
        if (c.level > 5) EXPECT_TRUE(log.Contains(u"drawn as 5 stars")) << log.Dump();
    }
    for (int s = 0; s < KAttackCastlePage::kStars; ++s) {
        EXPECT_EQ(Page().m_aStarPos[s].x, 160 + 20 * s) << "20 pixels apart";
        EXPECT_EQ(Page().m_aStarPos[s].y, 187);
    }
    // The page (at (0, 70)) draws the castle picture at (74, 0) and the
    // stars in its first pass, under its buttons; a frame over the cache
    // draws neither again.
    ASSERT_EQ(Dispatch(76, 4, Castle(1, 3)), 0);
    ASSERT_TRUE(GiveBackPicture(Page().m_pStarPic, u"T.STAR", 16.0f, 16.0f));
    ASSERT_TRUE(GiveBackPicture(Page().m_apCastlePic[0], u"T.CASTLE", 16.0f, 16.0f));
    ASSERT_TRUE(GiveBackPicture(Page().Button(KAttackCastlePage::eBtn_Bid), u"T.BIDBUTTON", 70.0f, 24.0f));
    EngineTestRenderer renderer;
    // Clearing the cached flag forces a full first pass. Places add up from the drawing origin
    // (10, 20), the page's offset (0, 70) and the star's own place: the first star lands at (170,
    // 277), and level 3 gives three of them.
    Page().m_bCached = 0;
    Page().RenderWindow(KPoint{10, 20}, 1);
    EXPECT_EQ(TilePlaces(renderer, u"T.STAR"),
              (std::vector<std::pair<double, double>>{{10 + 160, 20 + 70 + 187}, {10 + 180, 20 + 70 + 187},
                                                      {10 + 200, 20 + 70 + 187}}));
    EXPECT_TRUE(DrewTileAt(renderer, u"T.CASTLE", 10 + 74, 20 + 70));
    // Both hold the first matching call's position plus one, so 0 still means "not drawn" even if
    // the match is the very first call. A smaller number was drawn earlier and so lies underneath.
    size_t star = 0, button = 0;
    const auto& calls = renderer.Calls("DrawTileName");
    for (size_t k = 0; k < calls.size(); ++k) {
        if (calls[k].text == u"T.STAR" && !star) star = k + 1;
        if (calls[k].text == u"T.BIDBUTTON" && !button) button = k + 1;
    }
    EXPECT_TRUE(star && button && star < button) << "the stars under the buttons";
    renderer.ClearCalls();
    Page().m_bCached = 1;
    Page().RenderWindow(KPoint{10, 20}, 0);
    EXPECT_TRUE(TilePlaces(renderer, u"T.STAR").empty()) << "kept in the cache";
    EXPECT_TRUE(TilePlaces(renderer, u"T.CASTLE").empty()) << "kept in the cache";
    // The window is hidden first, so that the checks in the loop can tell that a refused war does
    // not bring it back.
    m_pCastle->ShowWindow(eShow_Hide, 0);
    // The three castles have serials 1 to 3, and these are the values just outside. The call
    // returns -1 and the serial shown stays 1, but the level is still taken over: it was 3 before
    // and is 2 afterwards.
    for (uint8_t serial : {uint8_t(0), uint8_t(4)}) {
        EXPECT_EQ(Dispatch(76, 4, Castle(serial, 2)), -1);
        EXPECT_EQ(Page().m_byCastleLevel, 2);
        EXPECT_EQ(Page().m_bySerialID, 1) << "the war shown stays";
        EXPECT_TRUE(m_pCastle->IsHidden());
    }
    // Under 1905 message bytes nothing reaches the window.
    CMessageWriter w;
    Castle(3).Write(w);
    CMessageWriter shorter;
    // Copies the valid message without its last byte, which makes it exactly one byte too short.
    // It carries serial 3, a valid one, so the length alone is the ground for refusal.
    for (int i = 0; i + 1 < w.Length(); ++i) shorter.WriteU8(w.Data()[i]);
    EXPECT_EQ(Dispatch(76, 4, shorter), -1);
    EXPECT_TRUE(m_pCastle->IsHidden());
}

TEST_F(CountryWarWindowsTest, TheBadgeIsSavedOnlyWhenTheCastleDataCarriesIt) {
    std::filesystem::create_directories(m_Tree.Game() / "Badge");
    SCountryWarCastleInfo info = Castle(1);
    info.qwCastleGuildUID = 0x0000000700000099ull;
    ASSERT_EQ(Dispatch(76, 4, info), 0);
    // The flag for an included badge is still 0 here, so no icon may exist for this guild. The
    // second dispatch sets it and must produce one with version 4.
    EXPECT_EQ(m_pGuild->GetGuildIcon(info.qwCastleGuildUID), nullptr);
    EXPECT_EQ(Page().m_qwCastleGuildUID, info.qwCastleGuildUID) << "kept for drawing in every case";
    info.byBadgeIncluded = 1;
    info.byBadgeVersion = 4;
    for (size_t i = 0; i < info.abyBadge.size(); ++i) info.abyBadge[i] = uint8_t(i);
    ASSERT_EQ(Dispatch(76, 4, info), 0);
    const SGuildIcon* badge = m_pGuild->GetGuildIcon(info.qwCastleGuildUID);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->wVersion, 4);
}

TEST_F(CountryWarWindowsTest, TheButtonsFollowTheStateTheSideAndTheDefendingLeader) {
    using B = KAttackCastlePage;
    // Bid, Recruit, Enter, Apply attack, Apply defence, Participant list,
    // Open defence recruitment.
    const B::EButton order[7] = {B::eBtn_Bid,      B::eBtn_Recruit,    B::eBtn_Enter,         B::eBtn_ApplyAtk,
                                 B::eBtn_ApplyDef, B::eBtn_PlayerList, B::eBtn_DefOpenRecruit};
    // Rows are the states 0 to 4, columns follow the order above. State 0 leaves just Bid usable,
    // 1 the two apply buttons and the participant list, 2 Recruit and the list, 3 Enter and the
    // list, and 4 none. The last column is 2 throughout, because the state alone never opens
    // defence recruitment.
    const int32_t matrix[5][7] = {{0, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 0, 0, 0, 2}, {2, 0, 2, 2, 2, 0, 2},
                                  {2, 2, 0, 2, 2, 0, 2}, {2, 2, 2, 2, 2, 2, 2}};
    Guild(3, 10);
    for (uint8_t state = 0; state < 5; ++state) {
        Page().UpdateButtonByCountryWarState(state);
        for (int b = 0; b < 7; ++b) EXPECT_EQ(State(order[b]), matrix[state][b]) << int(state) << "/" << b;
    }
    Page().UpdateButtonByCountryWarState(1);
    // State 7 has no row in the matrix. The buttons must stay as state 1 left them, rather than
    // all going off as they do in state 4.
    Page().UpdateButtonByCountryWarState(7);
    EXPECT_EQ(State(B::eBtn_ApplyAtk), 0) << "another state leaves them";
    Page().UpdateButtonByJoinAtkDefSide(0);
    EXPECT_EQ(State(B::eBtn_ApplyDef), 0);
    // Joined (result code 5): both apply buttons off.
    ASSERT_EQ(Dispatch(76, 0, SCountryWarResult{5, 0}), 0);
    EXPECT_EQ(State(B::eBtn_ApplyAtk), 2);
    EXPECT_EQ(State(B::eBtn_ApplyDef), 2);

    struct Case {
        int32_t rank;
        uint64_t castleGuild;
        uint8_t state, opened;
        int32_t expected;
    } const cases[] = {
        {0, kOwnGuild, 1, 0, 0}, {1, kOwnGuild, 1, 0, 2}, {0, kOwnGuild + 1, 1, 0, 2},
        {0, kOwnGuild, 2, 0, 2}, {0, kOwnGuild, 1, 1, 2},
    };
    // The first row meets all conditions: rank 0, the castle held by the player's guild, state 1
    // and recruitment not yet open. Each later row breaks exactly one of them, so a failing row
    // names the condition that was lost.
    for (const Case& c : cases) {
        Guild(c.rank, 10);
        SCountryWarCastleInfo info = Castle(1, 1, c.state);
        info.qwCastleGuildUID = c.castleGuild;
        info.byDefRecruitOpened = c.opened;
        ASSERT_EQ(Dispatch(76, 4, info), 0);
        EXPECT_EQ(State(B::eBtn_DefOpenRecruit), c.expected) << c.rank << " " << int(c.state) << int(c.opened);
    }
    // 76/15 result 0: open, line 12 says so.
    Guild(0, 10);
    ASSERT_EQ(Dispatch(76, 4, Castle(1, 1, 1)), 0);
    ASSERT_EQ(State(B::eBtn_DefOpenRecruit), 0);
    ASSERT_EQ(Dispatch(76, 15, SCountryWarDefOpen{0, 0}), 0);
    EXPECT_EQ(State(B::eBtn_DefOpenRecruit), 2);
    EXPECT_EQ(Lines()[11], u"Recruit open");
}

TEST_F(CountryWarWindowsTest, TheBidButtonNeedsAGuildItsLeadersAndFunds) {
    ASSERT_EQ(Dispatch(76, 4, Castle(3)), 0);
    struct Case {
        bool inGuild;
        int32_t rank;
        uint64_t funds;
        std::vector<std::u16string> lines;
        // Each refused case expects one chat line and no request, each accepted one a request and
        // no line. Ranks 0 and 1 may bid. The last row has funds whose low 32 bits are zero, so a
        // check on a narrowed value would refuse it. The request carries the serial id, 3, in its
        // first byte.
        bool asks;
    } const cases[] = {
        {false, 0, 10, {S(3037)}, false}, {true, 2, 10, {S(84048)}, false}, {true, 6, 10, {S(84048)}, false},
        {true, 0, 0, {S(7201)}, false},   {true, 1, 1, {}, true},            {true, 0, 0x100000000ull, {}, true},
    };
    for (const Case& c : cases) {
        m_Main.GuildState().m_bInGuild = c.inGuild ? 1 : 0;
        Guild(c.rank, c.funds);
        Sent().Clear();
        const size_t before = ChatLines().size();
        Page().OnAtkSideBid();
        EXPECT_EQ(NewLines(before), c.lines) << c.rank;
        EXPECT_EQ(Sent().Sent(), c.asks ? (std::vector<SSentGameMessage>{{2, 76, 9, {3, 0, 0, 0}}})
                                        : std::vector<SSentGameMessage>{})
            << c.rank;
    }
}

TEST_F(CountryWarWindowsTest, ABidRunsFromTheBidWindowThroughBothRequests) {
    ASSERT_NE(m_pBid, nullptr);
    // The funds exceed 32 bits on purpose. The amount field's limit is the low half, 0x250 or 592,
    // which still leaves room for the bid of 100 used below.
    Guild(0, 0x0000000100000250ull);
    ASSERT_EQ(Dispatch(76, 4, Castle(2)), 0);
    Page().OnAtkSideBid();
    EXPECT_EQ(SentOf(9).size(), 1u);
    // The bid-window data: the month as sent.
    ASSERT_EQ(Dispatch(76, 9, SCountryWarBidWindow{126, 0, 12, 20, 30, 1000, 2}), 0);
    EXPECT_FALSE(m_pBid->IsHidden());
    EXPECT_EQ(m_pBid->m_bySerialID, 2);
    EXPECT_EQ(m_pBid->m_dwValue, 1000u);
    ASSERT_FALSE(m_pBid->m_pInfo->m_vecTexts.Count() == 0);
    // Unlike in the castle window the month is not raised by one: the 0 sent is printed as 00,
    // next to day 12 and the time 20:30.
    EXPECT_EQ(std::u16string(m_pBid->m_pInfo->m_vecTexts[0]->View()), u"Closes 2026/00/12  20:30.");
    EXPECT_EQ(m_pBid->m_pInfo->m_vecTexts.Count(), 6);
    EXPECT_EQ(m_pBid->m_pAmount->m_nMaxValue, 0x250) << "the funds' low 32 bits";
    // An empty or zero amount sends nothing and asks nothing.
    Sent().Clear();
    // The negative amount is refused together with the empty one and zero. The box must stay
    // hidden for each, and the confirm flag must stay 0, or a later question would be held back.
    for (const char16_t* amount : {u"", u"0", u"-5"}) {
        m_pBid->m_pAmount->SetWindowText(KBasicString(amount), 0);
        m_pBid->OnBid();
        EXPECT_TRUE(Box()->IsHidden());
    }
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    // The calculator's answer fills the amount; Bid asks, Yes sends.
    SPopupCallbackData answer;
    answer.nResult = 1;
    answer.nNumber = 100;
    KOrvanBidDlg::OnEnterBidPrice(m_pBid, &answer, int32_t(sizeof(answer)));
    EXPECT_EQ(m_pBid->Amount(), 100);
    m_pBid->OnBid();
    EXPECT_FALSE(Box()->IsHidden());
    EXPECT_EQ(BoxText(), u"Bid 100?");
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
    // A second press while the question is open must not queue another. The single Yes therefore
    // yields one request: the amount 100 in four bytes, lowest first, then serial 2, then the
    // confirmation byte, still 0.
    m_pBid->OnBid();
    Box()->OnYesCallBack();
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    EXPECT_EQ(SentOf(2), (std::vector<SSentGameMessage>{{2, 76, 2, {100, 0, 0, 0, 2, 0, 0, 0}}})) << "one request";
    // The server's question is answered with the same amount, confirmed.
    ASSERT_EQ(Dispatch(76, 0, SCountryWarResult{39, 100}), 0);
    EXPECT_EQ(BoxText(), u"Sure 100?");
    Box()->OnYesCallBack();
    // Same amount and serial as before, but the confirmation byte, the sixth, is now 1. That is
    // how this request differs from the first one.
    EXPECT_EQ(SentOf(2).back(), (SSentGameMessage{2, 76, 2, {100, 0, 0, 0, 2, 1, 0, 0}}));
    // No sends nothing; an open question keeps the server's away.
    ASSERT_EQ(Dispatch(76, 0, SCountryWarResult{39, 100}), 0);
    Box()->OnNoCallBack();
    EXPECT_EQ(SentOf(2).size(), 2u);
    // The flag is set by hand and the box hidden, so the flag alone is what keeps the question
    // from appearing. It is cleared again below, since it would block later questions.
    m_Main.m_bConfirmBoxOpen = 1;
    Box()->ShowWindow(eShow_Hide, 0);
    ASSERT_EQ(Dispatch(76, 0, SCountryWarResult{39, 100}), 0);
    EXPECT_TRUE(Box()->IsHidden());
    m_Main.m_bConfirmBoxOpen = 0;
    // The bid's result closes the window; so do codes 9-12.
    ASSERT_EQ(Dispatch(76, 2, SCountryWarBidResult{100}), 0);
    EXPECT_TRUE(m_pBid->IsHidden());
    // Tries both ends of the range. The window is shown again each time, as the bid result and the
    // previous code have already closed it.
    for (uint8_t code : {uint8_t(9), uint8_t(12)}) {
        m_pBid->ShowWindow(eShow_Show, 0);
        ASSERT_EQ(Dispatch(76, 0, SCountryWarResult{code, 0}), 0);
        EXPECT_TRUE(m_pBid->IsHidden()) << int(code);
    }
}

TEST_F(CountryWarWindowsTest, SignUpOpensTheCalculatorOnlyWithFunds) {
    // Missing guild data counts the same as a guild without funds and gives the same text. The
    // accepted case comes last and writes no chat line, after which the amount field's limit
    // equals the funds, 10.
    struct Case {
        bool inGuild;
        bool guildData;
        uint64_t funds;
        std::vector<std::u16string> lines;
    } const cases[] = {{false, true, 10, {S(3037)}}, {true, false, 0, {S(7201)}}, {true, true, 0, {S(7201)}},
                       {true, true, 10, {}}};
    for (const Case& c : cases) {
        m_Main.GuildState().m_bInGuild = c.inGuild ? 1 : 0;
        if (c.guildData) Guild(0, c.funds);
        else m_pGuild->m_pGuildInfo.reset();
        const size_t before = ChatLines().size();
        m_pBid->OnSignUp();
        EXPECT_EQ(NewLines(before), c.lines) << c.funds;
    }
    EXPECT_EQ(m_pBid->m_pAmount->m_nMaxValue, 10);
}

TEST_F(CountryWarWindowsTest, TheDefenceQuestionAnswersWithItsStep) {
    ASSERT_EQ(Dispatch(76, 4, Castle(3)), 0);
    Page().OnDefOpenRecruit();
    // The request holds the serial id and then a step. The button itself sends step 1, and the
    // answers to the server's question send the later steps.
    EXPECT_EQ(SentOf(15), (std::vector<SSentGameMessage>{{2, 76, 15, {3, 1, 0, 0}}}));
    struct Case {
        // Answer 8 sends step 2, 16 sends step 3 and 32 sends nothing.
        int32_t answer;
        std::vector<uint8_t> sent;  // empty: nothing
    } const cases[] = {{8, {3, 2, 0, 0}}, {16, {3, 3, 0, 0}}, {32, {}}};
    for (const Case& c : cases) {
        Sent().Clear();
        ASSERT_EQ(Dispatch(76, 0, SCountryWarResult{31, 500}), 0);
        EXPECT_EQ(BoxText(), u"Open for 500?");
        EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
        // The callback is called directly with each answer instead of pressing a box button. It
        // has to clear the confirm flag for all three answers, the silent one included, or the
        // next pass could not ask its question.
        KOrvanAttackCastleDlg::OnConfirmDefOpenRecruit(m_pCastle, c.answer, 0, nullptr, 0);
        EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
        EXPECT_EQ(SentOf(15), c.sent.empty() ? std::vector<SSentGameMessage>{}
                                             : (std::vector<SSentGameMessage>{{2, 76, 15, c.sent}}))
            << c.answer;
    }
}

TEST_F(CountryWarWindowsTest, ApplyingAsksAndEnteringHidesTheWindow) {
    ASSERT_EQ(Dispatch(76, 4, Castle(2, 1, 1)), 0);
    Page().OnApplyDefPlayer();
    EXPECT_EQ(BoxText(), S(84008));
    Page().OnApplyAtkPlayer();
    EXPECT_EQ(BoxText(), S(84008)) << "one question at a time";
    Box()->OnYesCallBack();
    // The first byte is the side, 2 for defence and 1 for attack, and the second is the serial id.
    // Both are 2 here, and the attack request below, {1, 2}, shows which is which.
    EXPECT_EQ(SentOf(1), (std::vector<SSentGameMessage>{{2, 76, 1, {2, 2, 0, 0}}}));
    Page().OnApplyAtkPlayer();
    Box()->OnYesCallBack();
    EXPECT_EQ(SentOf(1).back(), (SSentGameMessage{2, 76, 1, {1, 2, 0, 0}}));

    // Entering without a question sends at once; with one the player's
    // own box asks and its Yes enters; both hide the window.
    Page().OnEnterCountryBattle();
    EXPECT_EQ(SentOf(10), (std::vector<SSentGameMessage>{{2, 76, 10, {2, 0, 0, 0}}}));
    EXPECT_TRUE(m_pCastle->IsHidden());
    // Fresh castle data both shows the window again, which entering had hidden, and switches the
    // question on.
    SCountryWarCastleInfo asks = Castle(2, 1, 3);
    asks.byEnterNeedsConfirm = 1;
    ASSERT_EQ(Dispatch(76, 4, asks), 0);
    Page().OnEnterCountryBattle();
    EXPECT_TRUE(m_pCastle->IsHidden());
    EXPECT_EQ(BoxText(), S(9235));
    // The window is already hidden but the count is still that of the first entry: the second
    // request waits for Yes.
    EXPECT_EQ(SentOf(10).size(), 1u);
    Box()->OnYesCallBack();
    EXPECT_EQ(SentOf(10).size(), 2u);
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    // The tips name each button, the enter one by its question.
    KFormattedTextData* tip = nullptr;
    // Returns 0 and fills in the tip for a button that has one, and 1 for a control without a tip,
    // such as the line list asked about below.
    EXPECT_EQ(Page().QueryTipData(Page().Button(KAttackCastlePage::eBtn_Enter), &tip, nullptr, nullptr, -1), 0);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(Page().QueryTipData(Page().m_pInfo, &tip, nullptr, nullptr, -1), 1);
}

TEST_F(CountryWarWindowsTest, TheRecruitListChoosesWithinTheMaximum) {
    ASSERT_NE(m_pList, nullptr);
    ASSERT_EQ(Dispatch(76, 4, Castle(2)), 0);
    ASSERT_EQ(RecruitList({Player(0x100, u"Ayla", 1, 3), Player(0x101, u"Bob", 0, 3), Player(0x102, u"Finn", 0, 4)}, 2,
                          1),
              0);
    EXPECT_FALSE(m_pList->IsHidden());
    EXPECT_TRUE(m_pList->RecruitPageShown());
    KRecruitPage& page = *m_pList->m_pRecruitPage;
    EXPECT_EQ(page.m_bViewed, 1);
    ASSERT_EQ(page.m_pList->GetItemCount(), 3);
    ASSERT_NE(page.m_apRowBtn[1], nullptr);
    EXPECT_EQ(std::u16string(page.m_apRowBtn[0]->GetStaticText(0).View()), u"Chosen");
    EXPECT_EQ(std::u16string(page.m_apRowBtn[1]->GetStaticText(0).View()), u"Choose");
    Sent().Clear();
    // Row commands start at 11, so 11 is Ayla, 12 Bob and 13 Finn.
    page.OnRecruit(12);  // Bob
    // The player's id fills the first eight bytes, lowest first, so 0x101 reads 1, 1, 0 and so on.
    // Serial 2 follows, then 1 for choosing; the byte at index 9 turns 0 when a player is
    // released. The window updates its count and the button's text at once, without waiting for a
    // reply.
    EXPECT_EQ(SentOf(8), (std::vector<SSentGameMessage>{{2, 76, 8, {1, 1, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0}}}));
    EXPECT_EQ(m_pList->m_Record.wChosen, 2);
    EXPECT_EQ(std::u16string(page.m_apRowBtn[1]->GetStaticText(0).View()), u"Chosen");
    page.OnRecruit(13);  // Finn: the maximum is reached
    EXPECT_EQ(SentOf(8).size(), 1u);
    page.OnRecruit(12);  // Bob released
    EXPECT_EQ(SentOf(8).back().payload[9], 0);
    EXPECT_EQ(m_pList->m_Record.wChosen, 1);
    // 10 lies just below the first row and 14 just past the third. 22 would be row 12, which a
    // full page has but this list does not, and 100 is beyond any page.
    for (int32_t bad : {10, 14, 22, 100}) page.OnRecruit(bad);
    EXPECT_EQ(SentOf(8).size(), 2u) << "rows not present do nothing";
    // The row buttons reach the page through their command.
    page.m_apRowBtn[1]->OnAction(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_EQ(SentOf(8).size(), 3u);
}

TEST_F(CountryWarWindowsTest, LeadersCannotReleaseThemselvesNorTheListGuildsLeaders) {
    ASSERT_EQ(Dispatch(76, 4, Castle(1)), 0);
    // Makes the player the one behind id 0x500, so that rows with this id count as the player's
    // own.
    m_Main.m_qwObjectId = 0x500;
    struct Case {
        const char* who;
        int32_t rank;
        SCountryWarPlayerEntry row;
        bool refused;
    } const cases[] = {
        {"self by a leader", 0, Player(0x500, u"Me", 1, 3), true},
        {"self by an officer", 1, Player(0x500, u"Me", 1, 3), true},
        {"the list guild's leader", 1, Player(0x600, u"Lead", 1, 0), true},
        {"the list guild's officer", 0, Player(0x600, u"Off", 1, 1), true},
        {"another guild's leader", 0, Player(0x600, u"Far", 1, 0, kOwnGuild + 9), false},
        {"a member", 0, Player(0x600, u"Mem", 1, 2), false},
        {"self by a member", 3, Player(0x500, u"Me", 1, 3), false},
    };
    for (const Case& c : cases) {
        Guild(c.rank, 10);
        // The list is sent anew for each case, because an accepted release changes the stored row
        // and the next case needs a chosen one.
        ASSERT_EQ(RecruitList({c.row}, 5, 1), 0);
        Sent().Clear();
        const size_t before = ChatLines().size();
        m_pList->m_pRecruitPage->OnRecruit(11);
        EXPECT_EQ(NewLines(before), c.refused ? std::vector<std::u16string>{S(84082)} : std::vector<std::u16string>{})
            << c.who;
        EXPECT_EQ(SentOf(8).size(), c.refused ? 0u : 1u) << c.who;
    }
    // Choosing them is never refused.
    Guild(0, 10);
    ASSERT_EQ(RecruitList({Player(0x500, u"Me", 0, 0)}, 5, 1), 0);
    Sent().Clear();
    m_pList->m_pRecruitPage->OnRecruit(11);
    EXPECT_EQ(SentOf(8).size(), 1u);
}

TEST_F(CountryWarWindowsTest, PagesFiltersAndTheViewedNotice) {
    // No castle window data yet: the serial id is 0, but the requests go
    // only while both windows exist.
    ASSERT_EQ(Dispatch(76, 4, Castle(3)), 0);
    ASSERT_EQ(RecruitList({Player(1, u"A", 0, 3)}, 5, 0, 1, 1), 0);
    KRecruitPage& recruit = *m_pList->m_pRecruitPage;
    EXPECT_EQ(recruit.m_pPageUpBtn->m_nButtonState, 2);
    EXPECT_EQ(recruit.m_pPageDownBtn->m_nButtonState, 2);
    Sent().Clear();
    recruit.OnPageUp();
    recruit.OnPageDown();
    EXPECT_TRUE(Sent().Sent().empty()) << "page 1 of 1";
    ASSERT_EQ(RecruitList({Player(1, u"A", 0, 3)}, 5, 0, 2, 3), 0);
    EXPECT_EQ(recruit.m_pPageUpBtn->m_nButtonState, 0);
    EXPECT_EQ(recruit.m_pPageDownBtn->m_nButtonState, 0);
    m_pList->m_pCombo->SetCurSel(2, 0);
    recruit.OnPageDown();
    // The request holds the filter, the page and the serial id: choice 2, page 2 + 1 = 3 and
    // castle 3. On page 2 of 3 both paging buttons are usable, whereas page 1 of 1 switched both
    // off.
    EXPECT_EQ(SentOf(6), (std::vector<SSentGameMessage>{{2, 76, 6, {2, 3, 3, 0}}}));

    // The participation page: joined texts, the filter asks for its list.
    ASSERT_EQ(ParticipationList({Player(1, u"A", 1, 3), Player(2, u"B", 0, 3)}, 1, 2), 0);
    EXPECT_TRUE(m_pList->ParticipationPageShown());
    EXPECT_EQ(m_pList->m_Record.dwNumber, 0u);
    EXPECT_EQ(m_pList->m_pParticipationPage->m_pList->GetItemCount(), 2);
    Sent().Clear();
    m_pList->m_pCombo->SetCurSel(3, 0);
    m_pList->OnCommand(5, 0);
    // A new filter starts again from page 1. The message is 76/7 rather than 76/6 because the
    // participation page is the one showing.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 76, 7, {3, 1, 3, 0}}}));

    // Hiding after a recruit list tells the server once; after only a
    // participation list, nothing.
    Sent().Clear();
    m_pList->OnCancel();
    EXPECT_TRUE(m_pList->IsHidden());
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 76, 14, {0, 0, 0, 0}}}));
    // This also shows that the notice is used up: the recruit list seen earlier was reported at
    // the first closing, and a participation list does not set it again.
    ASSERT_EQ(ParticipationList({Player(1, u"A", 1, 3)}), 0);
    Sent().Clear();
    m_pList->OnCancel();
    EXPECT_TRUE(Sent().Sent().empty());

    // The castle page's buttons open the list with or without its tabs.
    Page().OnAtkDefPlayerList();
    EXPECT_TRUE(m_pList->m_pRecruitTab->IsHidden());
    // Opening from the castle page asks for page 1 with filter 0, although 3 was the last filter
    // picked.
    EXPECT_EQ(SentOf(7).back(), (SSentGameMessage{2, 76, 7, {0, 1, 3, 0}}));
    Page().OnAtkDefRecruitPlayer();
    EXPECT_FALSE(m_pList->m_pRecruitTab->IsHidden());
    EXPECT_EQ(SentOf(6).back(), (SSentGameMessage{2, 76, 6, {0, 1, 3, 0}}));
    // Code 30 closes the list.
    m_pList->ShowWindow(eShow_Show, 0);
    ASSERT_EQ(Dispatch(76, 0, SCountryWarResult{30, 0}), 0);
    EXPECT_TRUE(m_pList->IsHidden());
}

// The recruit page (at (0, 70)) draws its background window at its own
// corner in its first pass, whatever place the layout gives that window
// (here (5, 6)).
TEST_F(CountryWarWindowsTest, TheRecruitPageDrawsItsBackgroundAtItsCorner) {
    KRecruitPage* page = m_pList->m_pRecruitPage;
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pBackground, nullptr);
    ASSERT_TRUE(GiveBackPicture(page->m_pBackground, u"T.RECRUITBACK", 520.0f, 420.0f));
    EngineTestRenderer renderer;
    page->m_bHidden = 0;
    page->m_bCached = 0;
    page->RenderWindow(KPoint{10, 20}, 1);
    // The origin (10, 20) plus the page's (0, 70) gives (10, 90). Had the layout place been added,
    // the picture would be at (15, 96).
    EXPECT_TRUE(DrewTileAt(renderer, u"T.RECRUITBACK", 10, 20 + 70));
    renderer.ClearCalls();
    page->m_bCached = 1;
    page->RenderWindow(KPoint{10, 20}, 0);
    EXPECT_TRUE(TilePlaces(renderer, u"T.RECRUITBACK").empty()) << "kept in the cache";
}

TEST_F(CountryWarWindowsTest, ListRowsStayWithinTheRecordAndNamesWithinTheirField) {
    KLogCapture log;
    std::vector<SCountryWarPlayerEntry> rows;
    // Two rows more than a page holds. The message is still accepted with result 0: the first 12
    // rows are kept, the other two are dropped with a note in the log, and the names of 17
    // characters are stored whole.
    for (int i = 0; i < 14; ++i) rows.push_back(Player(uint64_t(i + 1), std::u16string(17, u'n'), 0, 3));
    ASSERT_EQ(RecruitList(rows, 20, 0), 0);
    EXPECT_EQ(m_pList->m_Record.byRowCount, 12);
    EXPECT_EQ(m_pList->m_pRecruitPage->m_pList->GetItemCount(), 12);
    EXPECT_EQ(std::u16string(m_pList->m_Record.aRows[0].strName.View()), std::u16string(17, u'n'));
    EXPECT_TRUE(log.Contains(u"76/6 announces 14 rows, a page holds 12")) << log.Dump();
}

}  // namespace
