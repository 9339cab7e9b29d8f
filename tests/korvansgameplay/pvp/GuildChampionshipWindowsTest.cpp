// The guild championship's windows from the sample's layouts: the bracket
// and the pairing list filled by 69/1, the match banner (69/5) and the
// count-down (69/7) stepped with a fixed frame time, and the sign-up window
// (69/3 and notice 5 of 69/4) with its limits, pages and OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "ChampionshipTestSupport.h"
#include "ChampionshipWorld.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "RecordingRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KLabel.h"
#include "resources/KTexture.h"
#include "ui/KListCtrl.h"
#include "ui/KRichEditor.h"

// The bracket with its stamps recorded: the picture's style and tile index
// (style -1 for the other pictures) and where it went.
class TestChampionshipBracket : public KOrvanGuildChampionshipDlg_EighthFinals {
    // Together with the IMPLEMENT line below the class this registers it by name, which lets the
    // fixture ask for it in place of the real bracket.
    DECLARE_KRUNTIME_CLASS(TestChampionshipBracket)
public:
    struct SStamp {
        int32_t style, index, x, y;
        bool operator==(const SStamp&) const = default;
    };
    // Left empty so that the base window's property setup does not run for this class.
    void class_PropertiesSetup() override {}
    // Records a stamp instead of drawing it. The picture is looked up by pointer among the three
    // styles of eight tiles, and the first match gives style and index. A null picture is never
    // taken for a tile.
    void StampPicture(KWindowBase* picture, int32_t x, int32_t y, const KColor&) override {
        for (int32_t s = 0; s < 3; ++s)
            for (int32_t t = 0; t < 8; ++t)
                if (picture && picture == m_apTile[s][t]) {
                    m_vecStamp.push_back({s, t, x, y});
                    return;
                }
        // Pictures that are not line tiles get style -1, which keeps them out of Tiles(). The
        // index tells them apart: 9 for the battle icon, 28 for the champion's picture, 18 for
        // everything else.
        m_vecStamp.push_back({-1, picture == m_pBattleIcon ? 9 : picture == m_pChampion ? 28 : 18, x, y});
    }
    std::vector<SStamp> m_vecStamp;
    KEdit* NameStamp() const { return m_pNameEdit; }
};
IMPLEMENT_KRUNTIME_CLASS(TestChampionshipBracket, KOrvanGuildChampionshipDlg_EighthFinals, 0)

namespace {

constexpr double kFrame = 1.0 / 30.0;

class GuildChampionshipWindowsTest : public ChampionshipFixture {
protected:
    GuildChampionshipWindowsTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 40, 17, 40, 0}});
        // The second name makes the window an instance of the recording class while it still uses
        // the real bracket's layout.
        m_pBracket = Make<TestChampionshipBracket>("KOrvanGuildChampionshipDlg_EighthFinals", "TestChampionshipBracket");
        m_pList = Make<KOrvanGuildChampionshipDlg_Elimination>("KOrvanGuildChampionshipDlg_Elimination");
        m_pJoin = Make<KOrvanGuildChampionshipDlg_Join>("KOrvanGuildChampionshipDlg_Join");
        m_pBattle = Make<KOrvanGuildChampionshipDlg_Battle>("KOrvanGuildChampionshipDlg_Battle");
        m_pCountdown = Make<KOrvanCountdownTimeDlg>("KOrvanCountdownTimeDlg");
        EXPECT_NE(m_pBracket, nullptr);
        EXPECT_NE(m_pList, nullptr);
        EXPECT_NE(m_pJoin, nullptr);
        EXPECT_NE(m_pBattle, nullptr);
        EXPECT_NE(m_pCountdown, nullptr);
        SetUIStrings(UIRows());  // the layouts' reading set the window manager's own texts
        std::vector<SGuildContestGuildRecord> guilds;
        // Sixteen guilds of level 2, "Ga" to "Gp", with ids 0x70 to 0x7F. Standings carry ids
        // only, so the guilds have to be known before any 69/1 is sent; a holder outside this
        // range leaves its place empty.
        for (uint64_t g = 0; g < 16; ++g) guilds.push_back(Guild(u"G" + std::u16string(1, char16_t(u'a' + g)), 0x70 + g, 2));
        EXPECT_EQ(SendGuilds(guilds), 0);
        // Drops what the setup sent, so that a test can count its own messages from zero.
        Sent().Clear();
    }
    // Standings of n places: place i held by guild 0x70 + i, won from its
    // contender A.
    std::vector<SGuildContestPlaceRecord> Places(int n) {
        // The arguments are the state, contender A, contender B and the holder. Contender B, 0x90,
        // is not one of the fixture's guilds; the holder is what fills the place.
        std::vector<SGuildContestPlaceRecord> out;
        for (int i = 0; i < n; ++i) out.push_back(Place(5, 0x70 + i, 0x90, 0x70 + i));
        return out;
    }
    // Draws the lines first and the places over them, with the mode the last standings set. The
    // old stamps are dropped first, so the result holds this drawing alone and its order is the
    // drawing order.
    std::vector<TestChampionshipBracket::SStamp> Draw() {
        m_pBracket->m_vecStamp.clear();
        m_pBracket->DrawUILine(m_pBracket->m_nBracketMode);
        m_pBracket->DrawAllBattleSituation();
        return m_pBracket->m_vecStamp;
    }
    static int Tiles(const std::vector<TestChampionshipBracket::SStamp>& stamps) {
        int n = 0;
        for (const auto& s : stamps) n += s.style >= 0;
        return n;
    }
    TestChampionshipBracket* m_pBracket = nullptr;
    KOrvanGuildChampionshipDlg_Elimination* m_pList = nullptr;
    KOrvanGuildChampionshipDlg_Join* m_pJoin = nullptr;
    KOrvanGuildChampionshipDlg_Battle* m_pBattle = nullptr;
    KOrvanCountdownTimeDlg* m_pCountdown = nullptr;
};

TEST(GuildChampionshipTables, PlaceStatesBecomeDisplayStatesInBothWindows) {
    // State 5 becomes display state 1, 6 becomes 2, and 2 sets the battle flag instead of a state.
    // The windows differ at 4, which is 3 in the bracket and 0 in the list. An unknown value such
    // as 200 falls back to 0.
    struct SCase {
        uint8_t state;
        int bracketState, bracketBattle, listState, listBattle;
    } kCases[] = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 0, 1, 0, 1}, {3, 0, 0, 0, 0},
                  {4, 3, 0, 0, 0}, {5, 1, 0, 1, 0}, {6, 2, 0, 2, 0}, {200, 0, 0, 0, 0}};
    for (const SCase& c : kCases) {
        SCOPED_TRACE(int(c.state));
        EXPECT_EQ(BracketDisplayOf(c.state).state, c.bracketState);
        EXPECT_EQ(BracketDisplayOf(c.state).battle, c.bracketBattle);
        EXPECT_EQ(PairingDisplayOf(c.state).state, c.listState);
        EXPECT_EQ(PairingDisplayOf(c.state).battle, c.listBattle);
    }
}

// Four characters stay on one line. Longer names without a gap break after half their length,
// rounded down, plus one: "Wolfs" after 5 / 2 + 1 = 3 characters, "Wolves" after 6 / 2 + 1 = 4.
TEST(GuildChampionshipTables, NamesSplitAfterHalfTheirLength) {
    struct SCase {
        std::u16string name, shown;
    } kCases[] = {{u"Wolf", u"Wolf"}, {u"Wolfs", u"Wol\nfs"}, {u"Wolves", u"Wolv\nes"}, {u"", u""}};
    for (const SCase& c : kCases)
        EXPECT_EQ(std::u16string(SplitChampionshipName(KBasicString(c.name.c_str())).View()), c.shown);
}

TEST(GuildChampionshipTables, TheTestWorldsGuildsBreakTheirNamesBetweenWords) {
    // The played sessions' bracket shows the test world's guilds: each
    // name stands on one line or breaks at its gap ("Smit" over "hs" read
    // as two made-up words).
    const std::vector<SGuildContestGuildRecord> guilds = testserver::ChampionshipWorld::SampleGuilds();
    // With an empty list the loop below would pass without having checked a name.
    ASSERT_FALSE(guilds.empty());
    for (const SGuildContestGuildRecord& g : guilds) {
        const std::u16string& name = g.strName;
        const std::u16string shown(SplitChampionshipName(KBasicString(name.c_str())).View());
        const size_t cut = shown.find(u'\n');
        if (cut == std::u16string::npos) continue;
        // The gap stays at the end of the first line, as in "Grey \nWolf", so the character before
        // the break must be the space.
        EXPECT_EQ(shown[cut - 1], u' ') << std::string(name.begin(), name.end());
    }
}

TEST(GuildChampionshipTables, TheDefaultBadgeFromLevelTwoAndPairingRows) {
    for (const auto& [level, drawn] : {std::pair{0, false}, {1, false}, {2, true}, {9, true}})
        EXPECT_EQ(ChampionshipDefaultBadge(level), drawn) << level;
    // Two guilds share a row, so the count is halved and rounded up, then held between 0 and 8: 5
    // gives 3, 17 would give 9 and is cut to 8, and -3 gives 0.
    for (const auto& [count, rows] : {std::pair{0, 0}, {1, 1}, {5, 3}, {16, 8}, {17, 8}, {-3, 0}})
        EXPECT_EQ(KOrvanGuildChampionshipDlg_Elimination::PairingRows(count), rows) << count;
    // The argument counts from zero, so row 7 is the eighth.
    EXPECT_EQ(std::u16string(KOrvanGuildChampionshipDlg_Elimination::PairingNumber(7)), u"VIII.");
}

TEST(GuildChampionshipTables, TheSecondTimeLineCarriesAcrossMidnight) {
    using P = std::pair<int32_t, int32_t>;
    // 23:40 is minute 1420 of the day; 30 more make 1450, and taking off the day's 1440 leaves
    // 0:10.
    EXPECT_EQ(KOrvanGuildChampionshipDlg_Join::SecondTime(23, 40, 30), (P{0, 10}));
    EXPECT_EQ(KOrvanGuildChampionshipDlg_Join::SecondTime(23, 40, 60), (P{0, 40}));
    EXPECT_EQ(KOrvanGuildChampionshipDlg_Join::SecondTime(10, 5, 15), (P{10, 20}));
}

TEST_F(GuildChampionshipWindowsTest, TheBracketsNameStampShowsBothLinesOfTheTestWorldsNames) {
    // The stamp shows what of its text its width holds, measured as one
    // line with the break: at the bold heading's nine pixels a character,
    // "Grey \nWolf" in an 80-pixel stamp showed "Grey" over "W".
    ASSERT_NE(m_pBracket, nullptr);
    KEdit* stamp = m_pBracket->NameStamp();
    ASSERT_NE(stamp, nullptr);
    EngineTestRenderer renderer;
    // At nine pixels a character the ten characters of "Grey \nWolf", break included, measure 90
    // pixels.
    renderer.m_fCharWidth = 9.0f;
    for (const SGuildContestGuildRecord& g : testserver::ChampionshipWorld::SampleGuilds()) {
        const KBasicString shown = SplitChampionshipName(KBasicString(g.strName.c_str()));
        stamp->SetWindowText(shown, 0);
        // The displayed text must equal the whole split name, break included; a stamp that is too
        // narrow would return a shortened one.
        EXPECT_EQ(std::u16string(stamp->GetDisplayText().View()), std::u16string(shown.View()))
            << std::string(g.strName.begin(), g.strName.end());
    }
}

TEST_F(GuildChampionshipWindowsTest, FifteenPlacesDrawTheWholeBracketAndSevenSixLinesLower) {
    // The first argument picks the window: 0 fills the bracket and 1 the pairing list. Fifteen
    // places select mode 0, the whole tree, and seven select mode 1, which is moved down.
    ASSERT_EQ(SendStandings(0, Places(15)), 0);
    EXPECT_FALSE(m_pBracket->IsHidden());
    EXPECT_EQ(m_pBracket->m_nBracketMode, 0);
    std::vector<TestChampionshipBracket::SStamp> full = Draw();
    int allTiles = 0;
    for (const SChampionshipLine& line : m_pBracket->m_vecLine) allTiles += int(line.m_vecTiles.size());
    // The two lines of a pair meet in one top tile, which both tile lists contain. Adding up the
    // lists therefore counts it twice for each of the seven pairs.
    EXPECT_EQ(Tiles(full), allTiles - 7);  // each pair's shared top tile once
    EXPECT_EQ(int(full.size()) - Tiles(full), 1);  // the champion's cup (every place holds a guild)

    ASSERT_EQ(SendStandings(0, Places(7)), 0);
    EXPECT_EQ(m_pBracket->m_nBracketMode, 1);
    EXPECT_EQ(m_pBracket->m_nOffsetY, 96);
    std::vector<TestChampionshipBracket::SStamp> seven = Draw();
    int sixTiles = 0;
    for (int l = 0; l < 6; ++l) sixTiles += int(m_pBracket->m_vecLine[size_t(l)].m_vecTiles.size());
    EXPECT_EQ(Tiles(seven), sixTiles - 3);
    // The first tile of line 0 (from place 1 up to place 0), 96 px lower.
    EXPECT_EQ(seven[0].x, 624);  // line 1 drawn first: line 0 is won, so it lies on top
    // Tile positions are kept for the full bracket, and m_nOffsetY is added on drawing: 216 + 96 =
    // 312.
    EXPECT_EQ(seven[0].y, 216 + 96);
}

TEST_F(GuildChampionshipWindowsTest, AWonLineLiesOnTopWithItsEndPicture) {
    // Place 0 held by contender A: line 0 won, line 1 lost; only that place.
    ASSERT_EQ(SendStandings(0, {Place(5, 0x70, 0x71, 0x70)}), 0);
    const std::vector<TestChampionshipBracket::SStamp> stamps = Draw();
    EXPECT_EQ(m_pBracket->m_vecLine[0].m_nStyle, 1);
    EXPECT_EQ(m_pBracket->m_vecLine[1].m_nStyle, 2);
    // Line 1 (lost) without its top tile, then line 0 whole, its top tile
    // the won style's picture 7 at (432, 152 + 96): the last line stamp.
    int lastTile = -1;
    // The place pictures come after the lines with style -1, so the last line tile has to be
    // searched for and is not simply the last stamp.
    for (int i = 0; i < int(stamps.size()); ++i)
        if (stamps[size_t(i)].style >= 0) lastTile = i;
    ASSERT_GE(lastTile, 0);
    EXPECT_EQ(stamps[size_t(lastTile)], (TestChampionshipBracket::SStamp{1, 7, 432, 152 + 96}));
    // The shared top tile may be stamped only by the line on top. A second stamp at 432, 248 would
    // mean that the lost line had drawn its own as well.
    for (int i = 0; i < lastTile; ++i)
        if (stamps[size_t(i)].x == 432 && stamps[size_t(i)].y == 152 + 96) ADD_FAILURE() << "the top tile twice";
    EXPECT_EQ(stamps.front().style, 2);  // the lost line went first

    // Held by B: the other way round; by neither: both undecided.
    ASSERT_EQ(SendStandings(0, {Place(5, 0x70, 0x71, 0x71)}), 0);
    EXPECT_EQ(m_pBracket->m_vecLine[0].m_nStyle, 2);
    EXPECT_EQ(m_pBracket->m_vecLine[1].m_nStyle, 1);
    // 0x72 is a known guild but neither contender of this place, so no line can be called won.
    ASSERT_EQ(SendStandings(0, {Place(5, 0x70, 0x71, 0x72)}), 0);
    EXPECT_EQ(m_pBracket->m_vecLine[0].m_nStyle, 0);
    EXPECT_EQ(m_pBracket->m_vecLine[1].m_nStyle, 0);
    // State 4 without a holder: both lines lost and the second empty picture.
    ASSERT_EQ(SendStandings(0, {Place(4, 0x70, 0x71, 0)}), 0);
    // State 4 becomes display state 3, and this decides both lines without any holder id to
    // compare.
    EXPECT_EQ(m_pBracket->m_vecPlace[0].m_nState, 3);
    EXPECT_EQ(m_pBracket->m_vecLine[0].m_nStyle, 2);
    EXPECT_EQ(m_pBracket->m_vecLine[1].m_nStyle, 2);
}

TEST_F(GuildChampionshipWindowsTest, StandingsPastTheWindowsPlacesFillWhatFits) {
    KLogCapture log;
    ASSERT_EQ(SendStandings(0, Places(17)), 0);
    EXPECT_TRUE(log.Contains(u"69/1 holds 17 places, the window shows 15"));
    // The place beyond the window's fifteen is left out with a log line, and the last one that
    // fits is still filled.
    EXPECT_EQ(m_pBracket->m_vecPlace[14].m_qwGuildID, 0x70u + 14);
    ASSERT_EQ(SendStandings(1, Places(17)), 0);
    EXPECT_TRUE(log.Contains(u"69/1 holds 17 places, the window shows 16"));
    EXPECT_FALSE(m_pList->IsHidden());
    // The count is kept as it was sent, although the list has 16 places. Whoever uses it has to
    // limit it, as PairingRows does when it cuts 17 to eight rows.
    EXPECT_EQ(m_pList->m_nGuildCount, 17);
    EXPECT_EQ(m_pList->m_vecPlace[15].m_qwGuildID, 0x70u + 15);
    // A place whose holder the manager does not know stays empty.
    ASSERT_EQ(SendStandings(1, {Place(6, 0x99, 0x98, 0x99)}), 0);
    // Place 0 held 0x70 from the standings before, so the 0 also shows that new standings do not
    // leave an old holder behind.
    EXPECT_EQ(m_pList->m_vecPlace[0].m_qwGuildID, 0u);
}

TEST_F(GuildChampionshipWindowsTest, TheBannerSlidesInSpawnsItsEffectOnceAndHidesAfterAboutSevenSeconds) {
    SGuildContestBattleStart start;
    start.aSide[0] = Guild(u"Alpha", 0x70, 2);
    start.aSide[0].byValue1 = 12;
    start.aSide[0].byValue2 = 20;
    start.aSide[1] = Guild(u"Beta", 0x71, 1);
    ASSERT_EQ(Dispatch(69, 5, start), 0);
    ASSERT_FALSE(m_pBattle->IsHidden());
    EXPECT_EQ(m_pBattle->m_apGuild[0]->m_strName, KBasicString(u"Alpha"));
    EXPECT_EQ(m_pBattle->m_apGuild[1]->m_nLevel, 1);
    // The two numbers are those of side 0's byValue1 and byValue2, in that order.
    EXPECT_EQ(std::u16string(KOrvanGuildChampionshipDlg_Battle::FigureLine(12, 20).View()), u"Wins 12 / 20");
    // The banner must stay up through Escape; it goes away by its own time.
    UI().Manager()->OnKeyDown(1);  // Escape
    EXPECT_FALSE(m_pBattle->IsHidden());
    // The left part starts at a negative x and slides right until it reaches 0.
    const int32_t leftStart = m_pBattle->m_apChild[0]->m_nX;
    double shown = 0.0;
    int steps = 0;
    // The 20 seconds end the loop should the banner never hide, so that the test fails at the time
    // check and does not hang.
    while (!m_pBattle->IsHidden() && shown < 20.0) {
        const int32_t before = m_pBattle->m_apChild[0]->m_nX;
        m_pBattle->TickWindow(nullptr, kFrame);
        m_pBattle->RenderWindow(KPoint{0, 0}, 0);
        const int32_t moved = m_pBattle->m_apChild[0]->m_nX - before;
        // A frame moves the part by 35 pixels or not at all. The one exception is the step that
        // lands on 0, which is cut short when fewer than 35 pixels are left.
        EXPECT_TRUE(moved == 0 || moved == 35 || m_pBattle->m_apChild[0]->m_nX == 0) << moved;
        steps += moved == 35;
        shown += kFrame;
    }
    // The time is a sum of fixed frames, about 219 of them, so it does not depend on the speed of
    // the machine.
    EXPECT_NEAR(shown, 7.3, 0.1);
    EXPECT_EQ(m_pBattle->m_nEffectSpawns, 1);
    // The division drops the remainder just as the count leaves out a shortened last step. From
    // -100, for example, there would be two steps of 35 and a last one of 30, and 100 / 35 is 2.
    EXPECT_EQ(steps, -leftStart / 35);
    EXPECT_EQ(m_pBattle->m_apChild[0]->m_nX, 0);
    EXPECT_EQ(m_pBattle->m_apChild[4]->m_nX, 0);
    EXPECT_EQ(m_pBattle->m_apChild[1]->m_nX, 64);
    EXPECT_EQ(m_pBattle->m_apChild[5]->m_nX, 849);
}

TEST_F(GuildChampionshipWindowsTest, TheCountDownNamesTheActivityByItsGameString) {
    // A UI string of the activity's name id is not its name: the activity
    // table names its activities by game strings.
    std::vector<std::pair<int32_t, std::u16string>> rows = UIRows();
    for (auto& row : rows)
        if (row.first == 7131) row.second = u"UI cup";
    // The changed row has to be in place before 69/7 arrives, since the check looks at the lead
    // text built for that message.
    SetUIStrings(rows);
    ASSERT_EQ(Dispatch(69, 7, SGuildContestReadyToFight{kActivityID}), 0);
    EXPECT_EQ(m_pCountdown->m_strLead, KBasicString(u"Guild cup starts in"));
}

TEST_F(GuildChampionshipWindowsTest, TheCountDownTurnsYellowThenRedAndHides) {
    ASSERT_EQ(Dispatch(69, 7, SGuildContestReadyToFight{kActivityID}), 0);
    ASSERT_FALSE(m_pCountdown->IsHidden());
    // The count-down opens with 900 seconds, which is fifteen minutes.
    EXPECT_EQ(m_pCountdown->m_dTimeLeft, 900.0);
    EXPECT_EQ(m_pCountdown->m_nTextSize, 18);
    EXPECT_EQ(m_pCountdown->m_strLead, KBasicString(u"Guild cup starts in"));
    // Minutes are not carried into hours: 7200 seconds read 120:00.00.
    EXPECT_EQ(std::u16string(KOrvanCountdownTimeDlg::TimeText(KBasicString(u"T"), 7200.0).View()), u"T 120:00.00");
    // Set by hand so that all three bands are crossed within 200 steps' worth of seconds and not
    // 900.
    m_pCountdown->m_dTimeLeft = 200.0;
    struct SMark {
        double at;
        int32_t band;
    } kMarks[] = {{19.9, 1}, {20.1, 2}, {139.9, 2}, {140.1, 3}};
    double t = 0.0;
    for (const SMark& mark : kMarks) {
        // t moves by the same 0.1 as the window, so the time left stays 200 - t, apart from
        // rounding.
        while (t < mark.at) {
            m_pCountdown->TickWindow(nullptr, 0.1);
            t += 0.1;
        }
        // The applied band is a static member, so it belongs to the class and not to one window;
        // the label colour is checked along with it.
        EXPECT_EQ(KOrvanCountdownTimeDlg::s_nAppliedBand, mark.band) << mark.at;
        EXPECT_EQ(m_pCountdown->m_LabelColor, KOrvanCountdownTimeDlg::BandColor(mark.band)) << mark.at;
    }
    // A colour is given as alpha, red, green, blue, so band 2 is yellow and band 3 is red.
    EXPECT_EQ(KOrvanCountdownTimeDlg::BandColor(2), (KColor{255, 255, 255, 0}));
    EXPECT_EQ(KOrvanCountdownTimeDlg::BandColor(3), (KColor{255, 255, 0, 0}));
    while (!m_pCountdown->IsHidden() && t < 300.0) {
        m_pCountdown->TickWindow(nullptr, 0.1);
        t += 0.1;
    }
    // The margin allows for one 0.1 step more or less, since adding up 0.1 does not reach 200
    // exactly.
    EXPECT_NEAR(t, 200.0, 0.15);
    // The last step is cut at zero, so the time left never shows as negative.
    EXPECT_EQ(m_pCountdown->m_dTimeLeft, 0.0);
    // An activity the list does not know opens nothing.
    ASSERT_EQ(Dispatch(69, 7, SGuildContestReadyToFight{77}), 0);
    EXPECT_TRUE(m_pCountdown->IsHidden());
}

class GuildChampionshipJoinTest : public GuildChampionshipWindowsTest {
protected:
    // The player (level 35) and n others of levels in range.
    void OpenWith(int others, int firstLevel = 31) {
        // The members have to be sent before notice 5, because the window builds its candidates
        // from them when it opens. The others' levels run through nine values from firstLevel, 31
        // to 39 by default, and their ids count up from 0x100.
        std::vector<SGuildContestMemberRecord> members = {{u"Hero", 1, 35, kPlayerId}};
        for (int i = 0; i < others; ++i)
            members.push_back({u"M" + std::u16string(1, char16_t(u'A' + i)), 1, uint8_t(firstLevel + i % 9),
                               uint64_t(0x100 + i)});
        ASSERT_EQ(SendMembers(members), 0);
        ASSERT_EQ(Dispatch(69, 4, SGuildContestNotice{0, 5, 0}), 0);
        ASSERT_FALSE(m_pJoin->IsHidden());
    }
    // Brings the buttons, the page label and both lists up to the window's present data. The tests
    // read these controls, so they call this after changing the line-up or the page.
    void Redraw() {
        m_pJoin->DrawButtonState();
        m_pJoin->DrawPageIndex();
        m_pJoin->DrawCanSelList();
        m_pJoin->DrawBeSelList();
    }
    // Button state 2 is disabled. A missing button counts as not enabled too.
    static bool Enabled(KButtonBase* b) { return b && b->m_nButtonState != 2; }
    // Fills the line-up to a size from the first page's candidates in
    // their order (the player, already in it, is passed over).
    void FillTo(int size) {
        // Twelve rows are one page, so the loop ends even if the size is never reached; the check
        // after it then fails. A result of 0 means added, and 100 that the member is already in
        // the line-up.
        for (int row = 0; m_pJoin->LineUpSize() < size && row < 12; ++row) {
            const int result = m_pJoin->AddOneMemberToJoin(0, row);
            EXPECT_TRUE(result == 0 || result == 100) << row << ": " << result;
        }
        EXPECT_EQ(m_pJoin->LineUpSize(), size);
    }
};

TEST_F(GuildChampionshipJoinTest, ThePlayerIsInTheLineUpAndMembersOutOfTheLevelRangeAreNotListed) {
    std::vector<SGuildContestMemberRecord> members = {
        {u"Hero", 1, 35, kPlayerId}, {u"Low", 1, 29, 0x201}, {u"High", 1, 41, 0x202}, {u"Edge", 1, 30, 0x203},
        {u"Zero", 1, 0, 0x204}};
    ASSERT_EQ(SendMembers(members), 0);
    ASSERT_EQ(Dispatch(69, 4, SGuildContestNotice{0, 5, 0}), 0);
    // Only the player at 35 and "Edge" at 30 remain. Levels 29, 41 and 0 fall outside the range,
    // and 30 itself is inside.
    ASSERT_EQ(m_pJoin->m_vecCandidate.size(), 2u);
    ASSERT_EQ(m_pJoin->LineUpSize(), 1);
    EXPECT_EQ(m_pJoin->m_vecLineUp[0]->m_qwMemberID, kPlayerId);
    // The order of the candidates is not taken for granted, so the player's row is looked up.
    const int32_t playerRow = m_pJoin->m_vecCandidate[0]->m_qwMemberID == kPlayerId ? 0 : 1;
    EXPECT_EQ(m_pJoin->AddOneMemberToJoin(0, playerRow), 100);
    // Row 0 of the line-up is the player, who cannot be taken out, so the call is refused with -1.
    EXPECT_EQ(m_pJoin->DeleteOneJoinMember(0), -1);
    // With two candidates, rows 5 and -1 are both outside the list; each is refused and leaves the
    // line-up as it was.
    EXPECT_EQ(m_pJoin->AddOneMemberToJoin(0, 5), -1);
    EXPECT_EQ(m_pJoin->AddOneMemberToJoin(0, -1), -1);
    Redraw();
    EXPECT_EQ(m_pJoin->m_pCandidateList->GetItemCount(), 2);
    EXPECT_EQ(m_pJoin->m_pLineUpList->GetItemCount(), 1);
}

TEST_F(GuildChampionshipJoinTest, ButtonStatesFollowTheLimits) {
    // The switch chooses the limits. With it on, sign-up opens at 3 members and the line-up is
    // full at 8; with it off, both happen at 5. Size 4 with the switch off can therefore still add
    // but not sign up.
    struct SCase {
        bool foothold;
        int size;
        bool join, signUp;
    } kCases[] = {
        {true, 1, true, false}, {true, 2, true, false}, {true, 3, true, true}, {true, 5, true, true},
        {true, 7, true, true},  {true, 8, false, true}, {false, 4, true, false}, {false, 5, false, true},
    };
    for (const SCase& c : kCases) {
        SCOPED_TRACE(std::to_string(c.foothold) + " " + std::to_string(c.size));
        // Set before the window opens, so that the case's limits hold from the start.
        Switches().Set(FO_ENABLEFOOTHOLDWAR, c.foothold ? 1 : 0);
        // Opening again starts the line-up over with the player alone; otherwise the size 1 and 2
        // cases would inherit members from the case before.
        OpenWith(10);
        FillTo(c.size);
        Redraw();
        EXPECT_EQ(Enabled(m_pJoin->m_pJoinButton), c.join);
        EXPECT_EQ(Enabled(m_pJoin->m_pOKButton), c.signUp);
        EXPECT_TRUE(Enabled(m_pJoin->m_pDeleteButton));
        if (!c.join) {
            // Looks for a member who is not in yet, since one who is would be answered with 100.
            // Eleven candidates against at most eight places mean there is one to find. The answer
            // 1 stands for a full line-up.
            int32_t outside = 0;
            while (m_pJoin->m_vecCandidate[size_t(outside)]->m_bInLineUp) ++outside;
            EXPECT_EQ(m_pJoin->AddOneMemberToJoin(0, outside), 1);
        }
    }
}

// The join and delete buttons name themselves in their tips; any tip the
// window answers makes it the tip manager's owner.
TEST_F(GuildChampionshipJoinTest, TheButtonTipsNameThemAndTheWindowOwnsTheTip) {
    OpenWith(2);
    // The tips take their words from UI strings 143 and 141, so these are set before the window is
    // asked.
    SetUIStrings({{143, u"Join"}, {141, u"Delete"}});
    CTipManager* tips = Singletons().Fresh<CTipManager>();
    struct SCase {
        const char* what;
        KWindowBase* hovered;
        int result;
        std::u16string text;
    } const cases[] = {
        {"join", m_pJoin->m_pJoinButton, 0, u"Join"},
        {"delete", m_pJoin->m_pDeleteButton, 0, u"Delete"},
        {"sign-up", m_pJoin->m_pOKButton, 1, u""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case to a value that is not the window's kind, so that an owner left from
        // the last case cannot pass the check.
        tips->m_nTipDialogKind = 0xFFFF;
        KFormattedTextData* data = nullptr;
        int32_t start = 0, direction = 0;
        // A result of 0 comes with tip text and 1 without. The sign-up button gets no text, yet
        // the window still becomes the owner.
        EXPECT_EQ(m_pJoin->QueryTipData(c.hovered, &data, &start, &direction, -1), c.result);
        EXPECT_EQ(tips->m_nTipDialogKind, uint32_t(KOrvanGuildChampionshipDlg_Join::kKind));
        if (c.result == 0) {
            ASSERT_NE(data, nullptr);
            std::u16string text;
            // The tip may be split over several items, so their texts are joined before comparing.
            for (const SFormattedTextItem* item : data->m_vecItems) text += item->m_strText.View();
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST_F(GuildChampionshipJoinTest, TwentyFiveCandidatesMakeThreePages) {
    // 24 others and the player make 25 candidates, shown twelve to a page: 12, 12 and 1.
    OpenWith(24);
    Redraw();
    EXPECT_EQ(m_pJoin->PageCount(), 3);
    // The label counts pages from 1, while m_nPage counts from 0, so the last page is 3/3 on
    // screen and 2 in the field.
    EXPECT_EQ(m_pJoin->m_pPageLabel->m_pText->m_strText, KBasicString(u"Page 1/3"));
    EXPECT_FALSE(Enabled(m_pJoin->m_pPrevButton));
    EXPECT_TRUE(Enabled(m_pJoin->m_pNextButton));
    EXPECT_EQ(m_pJoin->m_pCandidateList->GetItemCount(), 12);
    m_pJoin->OnBtnCallNext();
    // Redrawn after each step, because this is where the page buttons are switched on or off and
    // the list is filled for the new page.
    Redraw();
    m_pJoin->OnBtnCallNext();
    Redraw();
    EXPECT_EQ(m_pJoin->m_nPage, 2);
    EXPECT_EQ(m_pJoin->m_pCandidateList->GetItemCount(), 1);
    EXPECT_FALSE(Enabled(m_pJoin->m_pNextButton));
    EXPECT_TRUE(Enabled(m_pJoin->m_pPrevButton));
    m_pJoin->OnBtnCallNext();  // disabled: nothing
    EXPECT_EQ(m_pJoin->m_nPage, 2);
    // No candidates at all: page 1 of 0, both page buttons off.
    m_pJoin->ClearAllTmpMemberData();
    Redraw();
    EXPECT_EQ(m_pJoin->m_pPageLabel->m_pText->m_strText, KBasicString(u"Page 1/0"));
    EXPECT_FALSE(Enabled(m_pJoin->m_pPrevButton));
    EXPECT_FALSE(Enabled(m_pJoin->m_pNextButton));
}

TEST_F(GuildChampionshipJoinTest, OKSendsTheLineUpOnceAndAnEmptyOneNothing) {
    // With the switch off the line-up would be full at five, and FillTo(8) could not reach its
    // size.
    Switches().Set(FO_ENABLEFOOTHOLDWAR, 1);
    OpenWith(10);
    FillTo(8);
    std::vector<uint64_t> lineUp;
    // The ids are copied before OnOK, so the comparison does not rely on what the window keeps
    // once it has closed.
    for (const SChampionshipMember* m : m_pJoin->m_vecLineUp) lineUp.push_back(m->m_qwMemberID);
    m_pJoin->OnOK();
    EXPECT_TRUE(m_pJoin->IsHidden());
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& sent = Sent().Sent()[0];
    EXPECT_EQ(std::make_tuple(sent.route, sent.mainType, sent.byCmdType), std::make_tuple(2, 69, 0));
    CMessageReader reader(sent.payload.data(), sent.payload.size());
    SGuildContestJoinRequest request;
    ASSERT_TRUE(request.Read(reader));
    // The size is fixed whatever the number of members: the twenty member ids alone take 160 of
    // the 180 bytes, and byCount says how many of them are used.
    EXPECT_EQ(sent.payload.size(), 180u);
    EXPECT_EQ(request.qwPlayerID, kPlayerId);
    EXPECT_EQ(request.qwGuildID, kOwnGuild);
    EXPECT_EQ(request.byCount, 8);
    EXPECT_EQ(request.wContest, 0);
    // The player was put in first on opening and must stay at the head of the list that is sent.
    EXPECT_EQ(lineUp.front(), kPlayerId);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(request.aqwMember[i], lineUp[size_t(i)]) << i;
    // Unused places have to be zero, so that nothing but the eight chosen ids travels in the
    // message.
    for (int i = 8; i < 20; ++i) EXPECT_EQ(request.aqwMember[i], 0u) << i;

    // The first request is dropped here; the emptiness check further down would otherwise find it.
    Sent().Clear();
    m_pJoin->ShowWindow(0x12, 0);
    m_pJoin->ClearAllTmpMemberData();
    // With nobody in the line-up, OK only closes the window.
    m_pJoin->OnOK();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_TRUE(m_pJoin->IsHidden());
}

}  // namespace

namespace {

// The texts a window draws, in order.
class ChampionshipTextRenderer : public RecordingRenderInterface {
public:
    // The two overloads differ only in the type of the fifth parameter. Both must be overridden,
    // or the texts drawn through the other one would be missing from the list.
    int DrawText(int32_t, int32_t, const char16_t* text, const KColor* colour, uint32_t, int32_t, int32_t) override {
        return Keep(text, colour);
    }
    int DrawText(int32_t, int32_t, const char16_t* text, const KColor* colour, int32_t, int32_t, int32_t) override {
        return Keep(text, colour);
    }
    std::vector<std::u16string> m_vecText;
    std::vector<KColor> m_vecColour;

private:
    int Keep(const char16_t* text, const KColor* colour) {
        // Null and empty texts are passed over. Text and colour are added together, so an index
        // into one list fits the other.
        if (text && *text) {
            m_vecText.emplace_back(text);
            m_vecColour.push_back(colour ? *colour : KColor{});
        }
        return 0;
    }
};

// Both bracket windows draw their static texts (the layout's title) with
// their children when they build their cached picture, once.
TEST_F(GuildChampionshipWindowsTest, TheBracketWindowsDrawTheirTitleIntoTheirPicture) {
    for (KDialogBase* window : {static_cast<KDialogBase*>(m_pBracket), static_cast<KDialogBase*>(m_pList)}) {
        ASSERT_NE(window, nullptr);
        window->AddStaticText(KBasicString(u"Bracket title"), 16, 8, KColor{255, 255, 255, 255},
                              KColor{255, 255, 255, 255});
        window->ShowWindow(eShow_Show, 0);
        // Marks the cached picture as out of date, which makes RenderWindow build it again and
        // draw the static text on the way.
        window->m_bCacheValid = 0;
        // The renderer is not handed to the window, so it has to exist before the drawing call. A
        // new one for each window starts the count at zero.
        ChampionshipTextRenderer renderer;
        window->RenderWindow(KPoint{0, 0}, 0);
        // Exactly once: 0 would mean that the title was left out of the picture, and 2 that it was
        // drawn by two paths.
        EXPECT_EQ(std::count(renderer.m_vecText.begin(), renderer.m_vecText.end(), u"Bracket title"), 1)
            << window->GetDialogKind();
        window->ShowWindow(eShow_Hide, 0);
    }
}

TEST_F(GuildChampionshipWindowsTest, ThePairingListNumbersItsRowsAndColoursItsNames) {
    ASSERT_EQ(SendStandings(1, {Place(5, 0x70, 0x71, 0x70), Place(6, 0x70, 0x71, 0x71), Place(4, 0x72, 0x73, 0x72),
                                Place(1, 0x72, 0x73, 0), Place(2, 0x74, 0x75, 0x74)}),
              0);
    EXPECT_EQ(m_pList->m_vecPlace[2].m_nState, 0);  // state 4 shows white here
    EXPECT_EQ(m_pList->m_vecPlace[4].m_bBattle, 1);
    ChampionshipTextRenderer renderer;
    // The numbers are drawn first and the names after them, which fixes the indexes used in the
    // checks below.
    m_pList->SetNumberTeam(m_pList->m_nGuildCount);
    m_pList->DrawJoinGuildInfo();
    // Five guilds make three rows, each with a number and "V.S". The names follow in the order of
    // the places; place 3 has no holder and adds none, so "Ge" comes right after "Gc".
    EXPECT_EQ(renderer.m_vecText, (std::vector<std::u16string>{u"I.", u"V.S", u"II.", u"V.S", u"III.", u"V.S", u"Ga",
                                                               u"Gb", u"Gc", u"Ge"}));
    EXPECT_EQ(renderer.m_vecColour[1], (KColor{255, 255, 0, 0}));       // "V.S" in red
    EXPECT_EQ(renderer.m_vecColour[6], (KColor{255, 255, 255, 0}));     // display state 1: yellow
    EXPECT_EQ(renderer.m_vecColour[7], (KColor{255, 0x80, 0x80, 0x80}));  // display state 2: grey
    // Index 8 is "Gc", whose state 4 counts as display state 0 in this window and leaves the name
    // white.
    EXPECT_EQ(renderer.m_vecColour[8], (KColor{255, 255, 255, 255}));
    // No count: no rows; a count above 16 draws eight.
    renderer.m_vecText.clear();
    m_pList->SetNumberTeam(0);
    EXPECT_TRUE(renderer.m_vecText.empty());
    m_pList->SetNumberTeam(40);
    // 40 guilds would be 20 rows and are cut to eight, with two texts each. The eighth number is
    // therefore at index 14.
    EXPECT_EQ(renderer.m_vecText.size(), 16u);
    EXPECT_EQ(renderer.m_vecText[14], u"VIII.");
}

}  // namespace


namespace {

// The guild's own badge is used at any level, and without one the default appears from level 2.
// Display state 2 greys either kind.
TEST_F(GuildChampionshipWindowsTest, BadgesAreTheGuildsOwnOrFromLevelTwoTheDefaultGreyedWhenBeaten) {
    EngineTestRenderer renderer;
    struct SCase {
        const char* name;
        bool ownBadge;
        int32_t level, state;
        std::string call;
        std::u16string material;
        bool grey;
    } kCases[] = {
        {"no badge, level 1", false, 1, 0, "", u"", false},
        {"no badge, level 2", false, 2, 0, "DrawTileName", u"NSOCIAL.SOC050", false},
        {"no badge, level 2, beaten", false, 2, 2, "DrawTileName", u"NSOCIAL.SOC050", true},
        {"own badge, level 1", true, 1, 1, "DrawTileTexture", u"", false},
        {"own badge, beaten", true, 3, 2, "DrawTileTexture", u"", true},
    };
    KTexture texture;
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The badges outlive a pass of the loop, so the one from the case before has to go first.
        m_pGuild->m_mapGuildIcon.clear();
        if (c.ownBadge) {
            auto icon = std::make_unique<SGuildIcon>();
            icon->wVersion = 7;
            // The badge only points at the test's own texture, so the texture has to outlive the
            // map entry.
            icon->pTexture = &texture;
            m_pGuild->m_mapGuildIcon[0x70] = std::move(icon);
        }
        m_pBracket->ClearAllJionGuildInfo();
        // Mode 0 draws without the downward shift, so the position checked below is the place's
        // own.
        m_pBracket->SetBracketMode(0);
        m_pBracket->SetJoinGuildTeam(3, KBasicString(u"Ga"), 0x70, c.state, 0, -1, c.level);
        // Calls made while the place was being set up are dropped, so only the badge's drawing is
        // counted.
        renderer.ClearCalls();
        m_pBracket->SetUIGuildIcon(3);
        std::vector<RecordingRenderInterface::Call> calls = renderer.Calls("DrawTileName");
        // The default badge is drawn by material name and an own badge by texture. Both kinds are
        // gathered, so drawing the two together would give two calls and fail.
        for (const auto& t : renderer.Calls("DrawTileTexture")) calls.push_back(t);
        if (c.call.empty()) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, c.call);
        EXPECT_EQ(calls[0].text, c.material);
        EXPECT_EQ(calls[0].args[2], 147.0);  // place 3's badge, 25 x 25
        EXPECT_EQ(calls[0].args[3], 412.0);
        EXPECT_EQ(calls[0].args[4], 25.0);
        const double grey = double(KColor{255, 0xB2, 0xB2, 0xB2}.ToARGB()), white = double(0xFFFFFFFFu);
        EXPECT_EQ(calls[0].args[9], c.grey ? grey : white);
        // The place remembers the version of the badge it has drawn, here 7; -1 stands for the
        // default picture.
        EXPECT_EQ(m_pBracket->m_vecPlace[3].m_nBadgeID, c.ownBadge ? 7 : -1);
    }
    // Removes the entry that points at the local texture before the texture goes out of scope.
    m_pGuild->m_mapGuildIcon.clear();
}

}  // namespace

namespace {

// The sample's requirement text shows the donation line and its amount
// from the top, and the rule text starts at its first line.
TEST_F(GuildChampionshipJoinTest, TheRequirementTextShowsEveryLineFromTheTop) {
    Switches().Set(FO_ENABLEFOOTHOLDWAR, 1);
    OpenWith(2);
    KRichEditorBase* require = m_pJoin->m_pRequireText;
    ASSERT_NE(require, nullptr);
    ASSERT_EQ(require->GetLineCount(), 2);  // "Donate:" and "500"; no items are needed
    // When every line fits into the rows shown, the text needs no scrolling; position 0 then means
    // that it starts at its first line.
    EXPECT_GE(int32_t(require->m_byShowRows), require->GetLineCount());
    EXPECT_EQ(require->m_wCurrentPos, 0);
    ASSERT_NE(m_pJoin->m_pRuleText, nullptr);
    EXPECT_EQ(m_pJoin->m_pRuleText->m_wCurrentPos, 0);
    EXPECT_GT(int32_t(m_pJoin->m_pRuleText->m_byShowRows), 1);
    Switches().Set(FO_ENABLEFOOTHOLDWAR, 0);
}

// With the switch off the requirement text is its heading and one line per
// required item, nothing after them.
TEST_F(GuildChampionshipJoinTest, TheRequirementTextEndsWithItsLastItem) {
    Switches().Set(FO_ENABLEFOOTHOLDWAR, 0);
    OpenWith(2);
    KRichEditorBase* require = m_pJoin->m_pRequireText;
    ASSERT_NE(require, nullptr);
    EXPECT_EQ(require->GetLineCount(), 1 + int32_t(m_pJoin->m_vecRequireItem.size()));
    // Guards the next check, which reads the last line by its index.
    ASSERT_GT(require->GetLineCount(), 0);
    // A line break added after the last item would leave an empty line here.
    EXPECT_FALSE(require->m_vecLines[require->GetLineCount() - 1]->m_strText.IsEmpty());
}

// Drawn from its cached picture, the window still draws its caption, which
// is the activity's title, beside the title label.
TEST_F(GuildChampionshipJoinTest, TheCachedWindowDrawsTheActivityTitleAsItsCaption) {
    OpenWith(2);
    ChampionshipTextRenderer renderer;
    KRenderTexture cache;
    // The valid flag and a texture together send RenderWindow down the cached path, which copies
    // the picture instead of drawing the children again.
    m_pJoin->m_bCacheValid = 1;
    m_pJoin->m_pCacheTexture = &cache;
    m_pJoin->RenderWindow(KPoint{0, 0}, 0);
    // The texture is a local object, so the window must let go of it before the test ends.
    m_pJoin->m_pCacheTexture = nullptr;
    m_pJoin->m_bCacheValid = 0;
    // Once by the title label, once as the caption.
    EXPECT_EQ(std::count(renderer.m_vecText.begin(), renderer.m_vecText.end(), u"Guild cup"), 2);
}

}  // namespace
