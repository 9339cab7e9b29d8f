// The monster book: the zone tables, the page states the server's messages
// set (main type 33 through the bridge's dispatcher), the opened zones and
// the kill-count table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../missions/MissionTestSupport.h"
#include "RecordingRenderInterface.h"
#include "WindowTestSupport.h"
#include "base/PopupCallbackData.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KWindowManager.h"
#include "GameTextTablesTestSupport.h"
#include "TestPaths.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "character/ModifyManager.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "minigames/KOrvanSummonMonsterDlg.h"
#include "MonsterBookTestSupport.h"
#include "minigames/PlayerMiniGameState.h"

namespace {

// Two distinct player ids, both bound in the fixture's constructor. Only the first belongs to the
// main player; the second lets a test address a message to somebody else.
constexpr uint64_t kBookPlayerId = 0x1000000000000009ull;
constexpr uint64_t kOtherPlayerId = 0x100000000000000Aull;
using Page = KOrvanMCollectBookZonePage;

// Builds one table line of seven tab-separated columns, the count the loader insists on. The label
// is made from the serial, so Row(3, 1, 40) gives serial 3, an unused 0, type 1, label L3, NPC 40,
// item 0 and turn value 0.
std::string Row(int serial, int type, int npc, int item = 0, int turn = 0) {
    return std::to_string(serial) + "\t0\t" + std::to_string(type) + "\tL" + std::to_string(serial) + "\t" +
           std::to_string(npc) + "\t" + std::to_string(item) + "\t" + std::to_string(turn) + "\n";
}

// Fixture with a main player, a second player and an unpublished book. Tests write zone tables
// into the scratch tree, load them into m_Open, push messages through Send and read the result
// back from the page nodes, the mini game state and the recorded CModifyManager updates.
class MonsterBookTest : public MissionFilesTest {
protected:
    // NPC records exist only for 10, 40 and 41, so a table row naming another number, such as 99,
    // stands for a missing NPC. StartPlayer has to run before m_pPlayer is used. The fresh
    // CModifyManager starts the update record empty, which the exact comparisons with Updates()
    // rely on.
    MonsterBookTest() : m_Book(KOrvanMonsterCollectBookDlg::s_pBook, nullptr) {
        AddNpcs({10, 40, 41});
        StartPlayer(30).m_qwObjectId = kBookPlayerId;
        m_pPlayer->m_bMainPlayer = 1;
        m_pPlayer->m_bDestroyed = 0, m_Other.m_bDestroyed = 0;  // live while the test holds them
        // The map is given raw pointers to players this fixture owns, which is why the destructor
        // empties it again.
        Bridge().GetKActorHashMap().Bind(kBookPlayerId, m_pPlayer.get());
        Bridge().GetKActorHashMap().Bind(kOtherPlayerId, &m_Other);
        Switches().Set(FO_MOBCOLLECTMAXZONE, 30);
        Singletons().Fresh<CModifyManager>();
    }
    // Runs before the members are destroyed, so the map lets go of both players while they still
    // exist, and the destroyed flags are back at 1 when the objects are released.
    ~MonsterBookTest() override {
        Bridge().GetKActorHashMap().UnBindAll();
        m_pPlayer->m_bDestroyed = 1, m_Other.m_bDestroyed = 1;
    }

    // Every zone one monster (NPC 10) unless given.
    void WriteZones(const std::vector<std::pair<int, std::string>>& zones, const std::string& folder = "MonsterCollectData",
                    const std::string& suffix = "") {
        // All thirty files are written even when a test cares about one, because the load ends at
        // the first zone whose file is missing.
        for (int z = 1; z <= 30; ++z) {
            std::string text = "# serial\tunused\ttype\tlabel\tnpc\titem\tturn\n" + Row(1, 1, 10);
            for (const auto& [zone, rows] : zones)
                if (zone == z) text = "# zone\n" + rows;
            // With folder MonsterCollectData_R2 and suffix _R2, zone 2 goes to
            // RiriData/Common1/MonsterCollectData_R2/ZONE2_R2.KDat.
            WriteUtf16("RiriData/Common1/" + folder + "/ZONE" + std::to_string(z) + suffix + ".KDat", text);
        }
    }
    // Publishes the holder's book through the static pointer, which tests sending messages do
    // before the first Send. Tests that only load tables can use m_Open directly. m_Book puts the
    // former pointer back at the end.
    KOrvanMonsterCollectBookDlg& OpenBook() {
        KOrvanMonsterCollectBookDlg::s_pBook = m_Open.Get();
        return *m_Open;
    }
    // Zone 1 of the opened book with two monsters of one group, its page
    // shown.
    Page& ShownTwoMonsterZone() {
        OpenBook();
        WriteZones({{1, Row(1, 1, 10) + Row(2, 1, 40)}});
        // An EXPECT, since the fatal ASSERT form returns without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_EQ(m_Open->LoadMonsterTable(), 0);
        Page& page = *m_Open->m_aPages[0];
        page.ShowWindow(eShow_Show, 0);
        return page;
    }
    // Takes the 0-based page index, while WriteZones and the file names count zones from 1. The
    // monster index is also 0-based: a row with serial 7 appears here as 6.
    std::vector<int> Monsters(int zone) {
        std::vector<int> out;
        for (const Page::SNode& n : m_Open->m_aPages[size_t(zone)]->m_vecNodes) out.push_back(n.nMonster);
        return out;
    }
    // States in node order, which is tree order and not serial order when a group was split in the
    // table.
    std::vector<int> States(int zone) {
        std::vector<int> out;
        for (const Page::SNode& n : m_Open->m_aPages[size_t(zone)]->m_vecNodes) out.push_back(n.nState);
        return out;
    }
    // The registered key counts in the same node order, so entry i of Monsters, States and Keys
    // describes the same node.
    std::vector<int> Keys(int zone) {
        std::vector<int> out;
        for (const Page::SNode& n : m_Open->m_aPages[size_t(zone)]->m_vecNodes) out.push_back(n.nRegistered);
        return out;
    }
    // Puts the 8-byte player id in front of the body, so the message length in the log lines is
    // the body size plus 8: a body of three bytes is reported as 11 bytes. The result is the
    // dispatcher's, 0 for a message that was taken and -1 for one that was dropped.
    int Send(uint8_t sub, std::vector<uint8_t> body, uint64_t id = kBookPlayerId) {
        CMessageWriter payload;
        payload.WriteU64(id);
        for (uint8_t b : body) payload.WriteU8(b);
        return Dispatch(eMainFuncType_MonsterCollect, sub, payload);
    }
    // The update calls since the last look: (type, argument).
    std::vector<std::pair<int, int>> Updates() {
        // The types and the arguments lie in two parallel vectors, joined here by index. Both are
        // emptied together; clearing only one would pair later types with the wrong arguments.
        // Some tests call this and discard the result just to forget what their setup caused.
        CModifyManager* m = CModifyManager::Instance();
        std::vector<std::pair<int, int>> out;
        for (size_t i = 0; i < m->m_vecUpdates.size(); ++i)
            out.emplace_back(m->m_vecUpdates[i].second, m->m_vecUpdateArguments[i]);
        m->m_vecUpdates.clear();
        m->m_vecUpdateArguments.clear();
        return out;
    }

    // The string texts the book's tests name (ids and texts).
    void BookStrings(const std::vector<std::pair<int, std::string>>& texts) {
        // Every id is written to both files, the base file holding the bare record and the home
        // file the visible text. The fresh manager then reads them, so windows that fetch their
        // texts while being built must be built after this call.
        GameTextTables tables;
        for (const auto& [id, text] : texts) {
            tables.m_Files[GameTextTables::kBase] += std::to_string(id) + "\tx\t0\t0\n";
            tables.m_Files[GameTextTables::kHome] += std::to_string(id) + "\t" + text + "\n";
        }
        tables.Write(m_Tree);
        // A failure here returns only from this helper and not from the calling test, though the
        // test is still marked as failed.
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    }
    // Declared before m_Open and so destroyed after it: the holder's book goes first, and only
    // then is the old static pointer restored.
    ValueScope<KOrvanMonsterCollectBookDlg*> m_Book;
    MonsterBookHolder m_Open;
    // Must stay above m_Other, which is initialised by dereferencing it.
    std::unique_ptr<KPlayerBase> m_pOther = std::make_unique<KPlayerBase>();
    KPlayerBase& m_Other = *m_pOther;
};

TEST_F(MonsterBookTest, TheZoneTablesBuildThePages) {
    // One load per case. The monsters are listed for the first three zones as node indices (serial
    // minus 1), the groups for zone 1 in tree order; line is a piece of the expected log text, or
    // null when the log is not checked.
    struct SCase {
        const char* name;
        int region;
        std::vector<std::pair<int, std::string>> plain, regional;
        int result;
        std::vector<std::vector<int>> monsters;  // zones 1-3
        std::vector<int> groupsOfZone1;
        const char16_t* line;
    };
    // Groups stand in order of first appearance. In the first case serials 1, 3 and 7 have types
    // 2, 1 and 2, so the groups are {2, 1} and serial 7 joins serial 1, giving nodes {0, 6, 2}. A
    // bad group type is no error: the result stays 0 and the rest of that zone is dropped, even
    // row 3 with its valid type 2. After a real error the zones built earlier remain, as zone 1
    // does when zone 2 starts with serial 0.
    const SCase cases[] = {
        {"gaps and a split group", 0, {{1, Row(1, 2, 10) + Row(3, 1, 40) + Row(7, 2, 41)}}, {}, 0,
         {{0, 6, 2}, {0}, {0}}, {2, 1}, nullptr},
        {"a missing NPC gets no node", 0, {{1, Row(1, 1, 10) + Row(2, 1, 99) + Row(3, 1, 40)}}, {}, 0,
         {{0, 2}, {0}, {0}}, {1}, nullptr},
        {"a group type outside 1-5 ends the zone's tree", 0, {{1, Row(1, 1, 10) + Row(2, 6, 40) + Row(3, 2, 41)}},
         {}, 0, {{0}, {0}, {0}}, {1}, u"group type 6 ends the tree"},
        {"the region table first, else the plain one", 2, {{1, Row(4, 1, 10)}, {2, Row(5, 3, 40)}},
         {{1, Row(2, 4, 41)}}, 0, {{1}, {4}, {0}}, {4}, nullptr},
        {"a serial that does not increase fails its zone only", 0,
         {{1, Row(2, 1, 10)}, {3, Row(2, 1, 10) + Row(2, 1, 40)}}, {}, -1, {{1}, {0}, {}}, {1},
         u"LoadMonsterTable error nSerialID=2"},
        {"a first serial of 0", 0, {{2, Row(0, 1, 10)}}, {}, -1, {{0}, {}, {}}, {1}, u"nSerialID=0"},
        {"a row of the wrong column count ends the load", 0, {{2, "1\t0\t1\tL\t10\t0\n"}}, {}, -1, {{0}, {}, {}},
         {1}, u"zone 2 line 2: 6 columns, 7 needed"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the files of the previous case, region folder included, so that no old table can
        // satisfy this load.
        std::filesystem::remove_all(m_Tree.Path("RiriData/Common1"));
        Switches().Set(FO_BASETABLEREGION, c.region);
        WriteZones(c.plain);
        if (c.region) WriteZones(c.regional, "MonsterCollectData_R2", "_R2");
        // Takes away one regional file to force the fallback for that zone alone: zone 1 comes
        // from the region table (serial 2, index 1) and zone 2 from the plain one (serial 5, index
        // 4).
        if (c.region) std::filesystem::remove(m_Tree.Path("RiriData/Common1/MonsterCollectData_R2/ZONE2_R2.KDat"));
        // A new book for each case, so the nodes seen below can only come from this load.
        m_Open.Reset();
        KLogCapture log;
        EXPECT_EQ(m_Open->LoadMonsterTable(), c.result);
        for (int z = 0; z < 3; ++z) EXPECT_EQ(Monsters(z), c.monsters[size_t(z)]) << "zone " << z + 1;
        EXPECT_EQ(m_Open->m_aPages[0]->m_vecGroupTypes, c.groupsOfZone1);
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
    // The split group keeps its rows together under its first place.
    m_Open.Reset();
    WriteZones({{1, Row(1, 2, 10) + Row(3, 1, 40) + Row(7, 2, 41)}});
    Switches().Set(FO_BASETABLEREGION, 0);
    ASSERT_EQ(m_Open->LoadMonsterTable(), 0);
    // Three rows make two groups: serials 1 and 7 share the first, serial 3 has the second.
    ASSERT_EQ(m_Open->m_aGroups[0].size(), 2u);
    EXPECT_EQ(m_Open->m_aGroups[0][0].vecRows.size(), 2u);
    EXPECT_EQ(m_Open->m_aGroups[0][0].vecRows[1].nSerial, 7);
    // Every zone without its file: the load stops at zone 1.
    std::filesystem::remove_all(m_Tree.Path("RiriData/Common1"));
    KLogCapture log;
    EXPECT_EQ(m_Open->LoadMonsterTable(), -1);
    EXPECT_TRUE(log.Contains(u"LoadMonsterTable error strFileName[")) << log.Dump();
}

TEST_F(MonsterBookTest, TheSampleZoneTablesLoad) {
    // The bundled sample: 30 zones of 5 to 10 monsters using all five group types.
    const std::filesystem::path sample = KorvansSourceDir() / "data" / "RiriData" / "Common1" / "MonsterCollectData";
    // The sample files are read as they are and written again through WriteUtf16, the form the
    // other tests give the loader too.
    for (int z = 1; z <= 30; ++z) {
        std::ifstream in(sample / ("ZONE" + std::to_string(z) + ".KDat"));
        std::stringstream text;
        text << in.rdbuf();
        // An absent or unreadable sample file yields an empty stream; stopping here names the zone
        // instead of leaving only a failed load.
        ASSERT_FALSE(text.str().empty()) << z;
        WriteUtf16("RiriData/Common1/MonsterCollectData/ZONE" + std::to_string(z) + ".KDat", text.str());
    }
    ASSERT_EQ(m_Open->LoadMonsterTable(), 0);
    for (int z = 0; z < 30; ++z) {
        EXPECT_GE(m_Open->m_aPages[size_t(z)]->m_vecNodes.size(), 5u) << z;
        EXPECT_LE(m_Open->m_aPages[size_t(z)]->m_vecNodes.size(), 10u) << z;
        EXPECT_EQ(m_Open->m_aPages[size_t(z)]->m_vecGroupTypes, (std::vector<int>{1, 2, 3, 4, 5})) << z;
    }
}

TEST_F(MonsterBookTest, ThePageBitmapReadsTwoBitsPerMonsterLowBitFirst) {
    struct SCase {
        std::vector<uint8_t> bitmap;
        int monster, state;
    };
    // Monster m sits in byte m / 4 at bit (m % 4) * 2. 0x06 is 00000110 in binary, so monster 0
    // reads 10, state 2, and monster 1 reads 01, state 1. Monster 5 is in byte 1 at bits 2 and 3:
    // 0x0C gives 3, while 0xFF, 0x03 gives 0 because all the set bits belong to its neighbours.
    // Monster 4 needs a second byte and gets -1, which keeps "not sent" apart from state 0.
    const SCase cases[] = {
        {{0x06}, 0, 2}, {{0x06}, 1, 1}, {{0x06}, 2, 0}, {{0xC0}, 3, 3},
        {{0x00, 0x0C}, 5, 3}, {{0x00, 0x04}, 5, 1}, {{0x00, 0x08}, 5, 2}, {{0xFF, 0x03}, 5, 0},
        {{0xFF}, 4, -1},  // beyond the bitmap
        {{}, 0, -1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Page::BitmapState(c.bitmap.data(), c.bitmap.size(), c.monster), c.state)
            << "monster " << c.monster;
}

TEST_F(MonsterBookTest, ThePageMessageSetsStatesAndShowsTheBook) {
    OpenBook();
    WriteZones({{2, Row(1, 1, 10) + Row(2, 1, 40) + Row(6, 2, 41)}});
    ASSERT_EQ(m_Open->LoadMonsterTable(), 0);
    // Set to something other than the initial 0, so that a state which is kept can be told from
    // one that was cleared.
    m_Open->m_aPages[1]->m_vecNodes[2].nState = 1;
    // Show flag 0: zone 1's page refreshed, the book stays hidden; monster 5
    // lies beyond the one-byte bitmap and keeps its state.
    KLogCapture log;
    // The body holds the zone, the show flag, two further bytes and then the bitmap. Zone 1 here
    // is the page of file ZONE2. 0x06 sets monsters 0 and 1 to states 2 and 1; serial 6 is monster
    // 5, whose bits would be in a second byte.
    ASSERT_EQ(Send(2, {1, 0, 0, 0, 0x06}), 0);
    EXPECT_EQ(States(1), (std::vector<int>{2, 1, 1}));
    EXPECT_TRUE(log.Contains(u"zone 1: 1 monsters past the 1-byte bitmap keep their state")) << log.Dump();
    EXPECT_TRUE(m_Open->IsHidden());
    EXPECT_FALSE(m_Open->m_aPages[1]->IsHidden());
    EXPECT_EQ(m_Open->m_nZone, 1);
    EXPECT_EQ((std::pair{m_Open->m_nPrevState, m_Open->m_nNextState}), (std::pair{0, 0}));
    // Show flag 1: shown with focus.
    ASSERT_EQ(Send(2, {0, 1, 0, 0, 0xFF}), 0);
    EXPECT_FALSE(m_Open->IsHidden());
    EXPECT_EQ((std::pair{m_Open->m_nPrevState, m_Open->m_nNextState}), (std::pair{2, 0}));
    // The message for zone 0 turned the page, so the page shown before has to be hidden again.
    EXPECT_TRUE(m_Open->m_aPages[1]->IsHidden());
}

TEST_F(MonsterBookTest, TheFlagsAndKeysOfEveryZone) {
    OpenBook();
    WriteZones({{1, Row(1, 1, 10) + Row(2, 1, 40) + Row(3, 2, 41)}, {2, Row(1, 1, 10) + Row(2, 3, 40) + Row(66, 3, 41)}});
    ASSERT_EQ(m_Open->LoadMonsterTable(), 0);
    m_Open->m_aPages[1]->m_vecNodes[2].nState = 2;  // index 65: past the 64 entries
    // The fixed part is 42 bytes with the id, hence 34 in the body: the level first, then from
    // message offset 12 one pair count for each of the thirty zones. The pairs follow without any
    // gap, zone after zone, so a wrong count would shift every later zone.
    std::vector<uint8_t> body(42 - 8, 0);
    body[0] = 4;                      // book level
    body[12 - 8] = 3, body[13 - 8] = 2;  // n(0) = 3, n(1) = 2
    for (uint8_t b : {1, 5, 0, 7, 1, 2}) body.push_back(b);  // zone 0: (1,5) (0,7) (1,2)
    for (uint8_t b : {0, 9, 1, 4}) body.push_back(b);        // zone 1: (0,9) (1,4)
    ASSERT_EQ(Send(9, body), 0);
    EXPECT_EQ(m_pPlayer->MiniGameState().m_byMonsterBookLevel, 4);
    // A pair is a collected flag and a key count. Flag 1 becomes state 3 and flag 0 becomes state
    // 0, so (1,5) (0,7) (1,2) gives states {3, 0, 3} and keys {5, 7, 2}.
    EXPECT_EQ(States(0), (std::vector<int>{3, 0, 3}));
    EXPECT_EQ(Keys(0), (std::vector<int>{5, 7, 2}));
    EXPECT_EQ(States(1), (std::vector<int>{0, 3, 2}));
    EXPECT_EQ(Keys(1), (std::vector<int>{9, 4, 0}));
    // Each monster that was set reports types 20 and 21 with (zone + 1) * 1000000 + monster + 1,
    // so zone 1, monster 1 is 2000002. The node with index 65 reports nothing.
    EXPECT_EQ(Updates(), (std::vector<std::pair<int, int>>{{20, 1000001}, {21, 1000001}, {20, 1000002}, {21, 1000002},
                                                          {20, 1000003}, {21, 1000003}, {20, 2000001}, {21, 2000001},
                                                          {20, 2000002}, {21, 2000002}}));
    // The mission side reads the same states (0-based group types).
    struct SCheck {
        int zone, type, monster, byZone, byType, flag;
    };
    // The group type here is one less than in the table. Zone 0, type 1 is the table's group 2,
    // whose only monster is collected, so its group answer is 1. In zone 1, type 2 the monster
    // itself is collected but index 65 is not, so the group answers 0. A zone with nothing
    // collected and a group that does not exist answer 0 as well.
    for (const SCheck& c : {SCheck{0, 0, 0, 0, 0, 1}, {0, 1, 2, 0, 1, 1}, {0, 0, 1, 0, 0, 0}, {1, 2, 1, 0, 0, 1},
                            {4, 0, 0, 0, 0, 0}, {0, 4, 9, 0, 0, 0}}) {
        EXPECT_EQ(m_Open->CheckMonsterCollectFlagByZone(c.zone), c.byZone) << c.zone;
        EXPECT_EQ(m_Open->CheckMonsterCollectFlagByType(c.zone, c.type), c.byType) << c.zone << " " << c.type;
        EXPECT_EQ(m_Open->CheckMonsterCollectFlag(c.zone, c.type, c.monster), c.flag) << c.zone << " " << c.monster;
    }
    // n(1) past the message: the pairs that arrived are applied, the rest named.
    body.resize(42 - 8 + 6 + 2);
    body[0] = 1;
    KLogCapture log;
    ASSERT_EQ(Send(9, body), 0);
    // Monster 1 reads 0 and not the 4 of the first message, so a key whose pair is cut off does
    // not survive from before.
    EXPECT_EQ(Keys(1), (std::vector<int>{9, 0, 0}));
    EXPECT_TRUE(log.Contains(u"zone 1: 1 pairs past the 50-byte message")) << log.Dump();
    // Four monsters got a pair, three in zone 0 and one in zone 1, with two updates each.
    EXPECT_EQ(Updates().size(), 8u);
}

TEST_F(MonsterBookTest, AKeyUpdatePlaysEffectsOnlyOnAChange) {
    OpenBook();
    WriteZones({{1, Row(1, 1, 10, 600, 7) + Row(2, 1, 40) + Row(3, 2, 41)}});
    ASSERT_EQ(m_Open->LoadMonsterTable(), 0);
    // Equal to the opened count in the cases below, so none of them changes the number of opened
    // zones.
    m_pPlayer->MiniGameState().m_byMonsterBookOpenZones = 1;
    struct SCase {
        const char* name;
        bool shown;
        std::vector<uint8_t> body;  // zone, monster, type, state, detail, keys, opened, show
        std::vector<int> effects;
        std::vector<int> states;
        std::vector<std::pair<int, int>> updates;
    };
    // The cases build on each other: each one starts from the states the one before it left. The
    // update argument is (zone + 1) * 1000000 + type * 1000 + monster + 1, as in 1001002 for
    // monster 1 of group 1. Monster 2 is the only one of group 2, so its state 3 completes the
    // group and gives 1002999 with type 21 alone. For the unknown monster 9 the argument ends in
    // 003, the row already selected, and not in 010.
    const SCase cases[] = {
        {"hidden: a change, no effect", false, {0, 0, 1, 1, 0, 2, 1, 0}, {}, {1, 0, 0}, {{20, 1001001}, {21, 1001001}}},
        {"shown: the same state, no effect", true, {0, 0, 1, 1, 0, 3, 1, 0}, {}, {1, 0, 0}, {{20, 1001001}, {21, 1001001}}},
        {"shown: to state 2, both effects", true, {0, 1, 1, 2, 1, 3, 1, 0}, {1, 0}, {1, 2, 0}, {{20, 1001002}, {21, 1001002}}},
        {"shown: to state 3", true, {0, 2, 2, 3, 0, 1, 1, 0}, {1}, {1, 2, 3}, {{21, 1002999}}},
        {"an unknown monster: no node changes", true, {0, 9, 1, 3, 0, 1, 1, 0}, {}, {1, 2, 3}, {{20, 1001003}, {21, 1001003}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Open->ShowWindow(c.shown ? eShow_Show : eShow_Hide, 0);
        // Cleared after ShowWindow, so that effects and updates from showing or hiding the book
        // are not counted for the message.
        m_Open->m_vecEffects.clear();
        Updates();
        ASSERT_EQ(Send(6, c.body), 0);
        EXPECT_EQ(m_Open->m_vecEffects, c.effects);
        EXPECT_EQ(States(0), c.states);
        EXPECT_EQ(Updates(), c.updates);
    }
    // The panel shows the current node; turn-into value 0.
    EXPECT_EQ(m_Open->m_pPanel->m_nMonster, 2);
    EXPECT_EQ(m_Open->m_pPanel->m_wTurnValue, 0);
    // A higher opened count is stored and opens the next button; show flag 1 shows the book.
    m_Open->ShowWindow(eShow_Hide, 0);
    // Body bytes 6 and 7 matter here: opened count 3 against the stored 1, and show flag 1 on a
    // hidden book. Monster 0 also goes to state 3, which leaves only monster 1 uncollected for the
    // next message.
    ASSERT_EQ(Send(6, {0, 0, 1, 3, 0, 1, 3, 1}), 0);
    EXPECT_EQ(m_pPlayer->MiniGameState().m_byMonsterBookOpenZones, 3);
    EXPECT_FALSE(m_Open->IsHidden());
    EXPECT_EQ(m_Open->m_nNextState, 0);
    // Everything collected: the whole zone's key.
    ASSERT_EQ(Send(6, {0, 1, 1, 3, 0, 1, 3, 0}), 0);
    // 999999 in place of group and monster stands for the whole zone, so zone 0 becomes 1999999.
    EXPECT_EQ(Updates().back(), (std::pair{21, 1999999}));
}

// 33/4 gives the panel the page's current monster and tells the mission
// side what the book answers: the whole zone collected, else the current
// monster's group, else the monster itself (types 20 and 21). A zone the
// book counts as collected for the mission conditions is the whole zone's
// notice, whatever the tree's rows say.
TEST_F(MonsterBookTest, AMonstersDetailsTellTheKeysTheBookAnswers) {
    OpenBook();
    WriteZones({{1, Row(1, 1, 10) + Row(2, 1, 40) + Row(3, 2, 41)}});
    ASSERT_EQ(m_Open->LoadMonsterTable(), 0);
    Page& page = *m_Open->m_aPages[0];
    ASSERT_EQ(page.m_vecNodes.size(), 3u);
    struct SCase {
        const char* name;
        std::vector<int> states;
        size_t current;
        bool zoneCounted;
        std::vector<std::pair<int, int>> updates;
    };
    // One answer is chosen, the widest that holds. With monsters 0 and 1 collected, group 1 is
    // complete and gives 1001999; with monster 2 added the zone gives 1999999. In the last case no
    // node is collected and only the zone's own mark is set, and that is enough.
    const SCase cases[] = {
        {"a monster not collected", {1, 0, 0}, 0, false, {{20, 1001001}, {21, 1001001}}},
        {"its group collected", {3, 3, 0}, 1, false, {{21, 1001999}}},
        {"the whole zone collected", {3, 3, 3}, 2, false, {{21, 1999999}}},
        {"the zone counted collected by the book", {0, 0, 0}, 0, true, {{21, 1999999}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.states.size(); ++i) page.m_vecNodes[i].nState = c.states[i];
        // Points into m_vecNodes, so the vector must not grow or be rebuilt while the page uses
        // the pointer; only states are changed here.
        page.SetCurrentNode(&page.m_vecNodes[c.current]);
        page.m_bZoneCollected = c.zoneCounted;
        Updates();
        // The message is the same in every case, so the monster the panel shows afterwards can
        // only come from the page's current node.
        ASSERT_EQ(Send(4, {0, 1, 5}), 0);
        EXPECT_EQ(Updates(), c.updates);
        EXPECT_EQ(m_Open->m_pPanel->m_nMonster, int32_t(c.current));
    }
}

TEST_F(MonsterBookTest, NoticesActivationOpenedZonesAndLevel) {
    OpenBook();
    WriteZones({{1, Row(1, 1, 10)}});
    ASSERT_EQ(m_Open->LoadMonsterTable(), 0);
    m_Open->ShowWindow(eShow_Show, 0);
    // 33/7: the turn confirmed (9) and ended (8) with their effects; kinds
    // above 11 do nothing.
    m_Open->m_pPanel->m_wPendingTurn = 0x1234;
    ASSERT_EQ(Send(7, {9}), 0);
    EXPECT_TRUE(m_Open->m_pPanel->m_bTurned);
    EXPECT_EQ(m_Open->m_pPanel->m_wTurned, 0x1234);
    // The longest form of this message: the last two bytes are a 16-bit value, low byte first, so
    // 0x34, 0x12 is 0x1234, the form turned into above.
    ASSERT_EQ(Send(7, {8, 0, 0, 0, 0x34, 0x12}), 0);
    EXPECT_FALSE(m_Open->m_pPanel->m_bTurned);
    EXPECT_EQ(m_Open->m_pPanel->m_wTurned, 0);
    ASSERT_EQ(Send(7, {10}), 0);
    ASSERT_EQ(Send(7, {11}), 0);
    ASSERT_EQ(Send(7, {12}), 0);
    ASSERT_EQ(Send(7, {3, 0, 9}), 0);  // no node for monster 9: nothing shown
    // Four effects for six messages, in sending order: kinds 9 and 8 share the first picture, 10
    // and 11 have their own, and kinds 12 and 3 add none.
    std::vector<std::u16string> effects;
    for (const KBasicString& e : m_Open->m_pPanel->m_vecEffects) effects.emplace_back(e.View());
    EXPECT_EQ(effects, (std::vector<std::u16string>{u"UIEM04.001", u"UIEM04.001", u"UIEM04.002", u"UIEM04.003"}));
    // 33/8, 33/10, 33/11 store on the main player.
    m_pPlayer->MiniGameState().m_byMonsterBookActive = 0;
    ASSERT_EQ(Send(8, {2}), 0);
    EXPECT_EQ(m_pPlayer->MiniGameState().m_byMonsterBookOpenZones, 2);
    EXPECT_EQ(m_pPlayer->MiniGameState().m_byMonsterBookActive, 1);  // the book button opens the book from now on
    EXPECT_EQ(Updates().back(), (std::pair{18, 0}));
    // Sent under the second player's id, yet it is the main player's count that changes.
    ASSERT_EQ(Send(10, {5}, kOtherPlayerId), 0);
    EXPECT_EQ(m_pPlayer->MiniGameState().m_byMonsterBookOpenZones, 5);
    ASSERT_EQ(Send(11, {3}), 0);
    EXPECT_EQ(m_pPlayer->MiniGameState().m_byMonsterBookLevel, 3);
    // The book counts a single redraw over all the messages above.
    EXPECT_EQ(m_Open->m_nRedraws, 1);
}

TEST_F(MonsterBookTest, ShortMessagesAreDroppedWithALine) {
    OpenBook();
    struct SCase {
        uint8_t sub;
        std::vector<uint8_t> body;
        const char16_t* line;
    };
    // The length needed can depend on the content: message 7 needs 9 bytes at first, but 11 for
    // kind 3 and 14 for kind 8. Each body is one byte short of what its line asks for.
    const SCase cases[] = {
        {2, {0, 1, 0}, u"S2CViewMonsterPage: 11 bytes, 12 needed"},
        {4, {0, 1}, u"S2CViewMonsterData: 10 bytes, 11 needed"},
        {6, {0, 0, 1, 3, 0, 1, 9}, u"S2CUpdateMonsterKey: 15 bytes, 16 needed"},
        {7, {}, u"S2CShowMobCollectMessage: 8 bytes, 9 needed"},
        {7, {3, 0}, u"S2CShowMobCollectMessage: 10 bytes, 11 needed"},
        {7, {8, 0, 0, 0, 1}, u"S2CShowMobCollectMessage: 13 bytes, 14 needed"},
        {8, {}, u"S2CActivateMonsterCollection: 8 bytes, 9 needed"},
        {9, std::vector<uint8_t>(33, 0), u"S2CUpdateMCollectFlagAndKey: 41 bytes, 42 needed"},
        {10, {}, u"S2COpenNewZone: 8 bytes, 9 needed"},
        {11, {}, u"S2CUpdateMobCollectionBookLev: 8 bytes, 9 needed"},
    };
    m_pPlayer->MiniGameState().m_byMonsterBookOpenZones = 4;
    for (const SCase& c : cases) {
        KLogCapture log;
        EXPECT_EQ(Send(c.sub, c.body), -1) << int(c.sub);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
    // The cut-off key update carried an opened count of 9, so an unchanged 4 shows that the length
    // is checked before anything is stored.
    EXPECT_EQ(m_pPlayer->MiniGameState().m_byMonsterBookOpenZones, 4);
    EXPECT_EQ(m_pPlayer->MiniGameState().m_byMonsterBookLevel, 0);
    // An id that is no player: dropped.
    EXPECT_EQ(Send(8, {1}, 0x7000000000000001ull), -1);
    // A sub command the client only sends: its line, then the fatal report
    // naming its place, and the message is dropped.
    KLogCapture log;
    EXPECT_EQ(Send(5, {0, 0, 0}), -1);
    EXPECT_TRUE(log.Contains(u"ProcessMonsterCollectCommand() Unknown Command(=5)")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"(src\\GameClientBridge:3795)")) << log.Dump();
}

TEST_F(MonsterBookTest, OpenedZonesAndKillCounts) {
    struct SZone {
        uint8_t opened;
        int zone, result;
    };
    // The stored number is a count and the zone is 0-based, so 3 opens zones 0 to 2 and zone 3 is
    // still closed. A negative zone is refused, and with a count of 0 not even zone 0 is open.
    for (const SZone& c : {SZone{0, 0, 0}, {0, 29, 0}, {3, 0, 1}, {3, 2, 1}, {3, 3, 0}, {3, -1, 0}, {30, 29, 1}}) {
        m_pPlayer->MiniGameState().m_byMonsterBookOpenZones = c.opened;
        EXPECT_EQ(m_pPlayer->IsMonsterZoneOpened(c.zone), c.result) << int(c.opened) << " " << c.zone;
    }
    struct SDefeat {
        KPlayerBase* player;
        uint16_t index, count;
        int result;
        uint16_t read;
    };
    // 60000 is the highest count accepted; 60001 is refused and leaves the entry at 0. The rows
    // run in order on the same player: the second write to index 501 replaces 60000 with 7 and
    // does not add to it. The last row is refused because that player is not the main player.
    const SDefeat defeats[] = {
        {m_pPlayer.get(), 501, 60000, 1, 60000}, {m_pPlayer.get(), 502, 60001, 0, 0},
        {m_pPlayer.get(), 0xFFFF, 1, 0, 0},     {m_pPlayer.get(), 501, 7, 1, 7},
        {&m_Other, 501, 3, 0, 0},
    };
    for (const SDefeat& d : defeats) {
        EXPECT_EQ(d.player->S2cUpdateDefeatData(d.index, d.count), d.result) << d.index << " " << d.count;
        EXPECT_EQ(d.player->GetDefeatCount(d.index), d.read) << d.index;
    }
}

}  // namespace

namespace {
// Copies the text into a standard string, so that gtest compares and prints the characters.
std::u16string Text(const KBasicString& s) { return s.c_str(); }

}  // namespace

TEST_F(MonsterBookTest, RowsCarryThreeCaptionsAndStateColours) {
    // Strings 17407 (a group caption) and 17451 (the collected suffix).
    GameTextTables tables;
    // An id needs a line in both tables. 17407 is the caption of group type 2; type 1 uses 17406.
    tables.m_Files[GameTextTables::kBase] += "17407\tx\t0\t0\n17451\tx\t0\t0\n";
    tables.m_Files[GameTextTables::kHome] += "17407\tBeasts\n17451\t (got)\n";
    tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    CNPCManager::Instance()->m_vecNPCData[10]->m_strName = u"Wolf";
    const std::u16string dash(1, char16_t(0x2014));
    struct SCase {
        int china;
        int state;
        std::u16string caption;
        uint32_t normal;
        int mark;
    };
    // The two settings of the switch differ by one step. With 0, state 0 hides the name and state
    // 1 shows it in the pale colour; with 1, the name shows from state 0 on and state 1 already
    // has the darker colour that otherwise belongs to state 2. State 3 is the same in both:
    // suffix, black text and the mark.
    const SCase cases[] = {
        {0, 0, u"Den" + dash + u"? ? ?", 0xFFB9924Eu, 0},
        {0, 1, u"Den" + dash + u"Wolf", 0xFFB9924Eu, 0},
        {0, 2, u"Den" + dash + u"Wolf", 0xFF502800u, 0},
        {0, 3, u"Den" + dash + u"Wolf (got)", 0xFF000000u, 1},
        {0, 7, u"Den" + dash + u"? ? ?", 0xFFB9924Eu, 0},  // stored as 7, shown as state 0
        {1, 0, u"Den" + dash + u"Wolf", 0xFFB9924Eu, 0},
        {1, 1, u"Den" + dash + u"Wolf", 0xFF502800u, 0},
        {1, 3, u"Den" + dash + u"Wolf (got)", 0xFF000000u, 1},
    };
    for (const SCase& c : cases) {
        Switches().Set(FO_ENABLECHINAMOBCOLLECT, c.china);
        // A page without a layout or tree: the captions and colours are kept in the nodes and can
        // be checked without any window.
        Page page;
        page.m_nZoneIndex = 0;
        SMonsterCollectData row;
        // Serial 3 becomes monster index 2, which is why the updates below address type 2, monster
        // 2.
        row.nSerial = 3, row.nType = 2, row.strLabel = u"Den", row.wNpcID = 10;
        ASSERT_EQ(page.AddMonsterInfoFromTable({SMonsterCollectType{2, {row}}}), 1);
        ASSERT_EQ(page.GetGroupCaptions().size(), 1u);
        EXPECT_EQ(Text(page.GetGroupCaptions()[0]), u"Beasts");
        // A new row shows its state-0 caption in black until a state arrives.
        EXPECT_EQ(Text(page.m_vecNodes[0].strCaption), Text(page.m_vecNodes[0].strCaption0));
        EXPECT_EQ(page.m_vecNodes[0].dwNormalColour, 0xFF000000u);
        // The arguments are group type, monster, state and key count; the result tells whether
        // such a node exists.
        ASSERT_TRUE(page.UpdateTree(2, 2, c.state, 4));
        const Page::SNode& node = page.m_vecNodes[0];
        EXPECT_EQ(node.nState, c.state);
        EXPECT_EQ(Text(node.strCaption), c.caption) << c.china << " " << c.state;
        EXPECT_EQ(node.dwNormalColour, c.normal) << c.china << " " << c.state;
        EXPECT_EQ(node.dwHoverColour, 0xFF606720u);
        EXPECT_EQ(node.bCollectedMark, c.mark);
        // The bitmap sets the same caption for states 0-3.
        if (c.state <= 3) {
            // Puts the row back to state 0 first, so that the caption compared below must have
            // been set by the bitmap.
            page.UpdateTree(2, 2, 0, 0);
            // Monster 2 has bits 4 and 5 of the first byte, so state 3 is 0x30. State 7 does not
            // fit into two bits and is left out.
            const uint8_t bitmap[1] = {uint8_t(c.state << 4)};
            EXPECT_EQ(page.UpdateTreeAll(bitmap, 1), 0);
            EXPECT_EQ(Text(page.m_vecNodes[0].strCaption), c.caption);
        }
    }
}

TEST_F(MonsterBookTest, ARowClickAsksForItsMonster) {
    Sent();
    KOrvanMonsterCollectBookDlg& book = OpenBook();
    Page& page = *book.m_aPages[4];
    // Two nodes filled in by hand, monsters 0 and 6. The click takes a monster index and not a
    // position: 6 finds the second node, and 2 finds none although the page has two.
    page.m_vecNodes = {{0}, {6}};
    EXPECT_TRUE(page.OnClickNode(6));
    EXPECT_EQ(page.GetCurrentNode(), &page.m_vecNodes[1]);
    EXPECT_FALSE(page.OnClickNode(2));  // no row of that index: nothing sent, the current row stays
    EXPECT_EQ(page.GetCurrentNode(), &page.m_vecNodes[1]);
    // Just the one successful click was sent: command 33/3 with zone 4 and monster 6.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 33, 3, {4, 6, 0, 0}}}));
}

TEST_F(MonsterBookTest, PagingAsksForTheNeighbouringZone) {
    Sent();
    struct SCase {
        const char* name;
        int zone, opened, maxZone;
        bool next;
        int zoneAfter, prevState, nextState;
        std::vector<SSentGameMessage> sent;
    };
    // A turned page sends two requests in this order: 33/1 for the zone, then 33/3 for its monster
    // 0. Going on needs the next zone to be opened, to lie below the book's maximum and to exist:
    // from zone 4 with 5 opened, zone 5 is closed; from zone 2 with a maximum of 3, zone 3 is past
    // the end; from zone 29 there is no page 30. A refused step changes neither the zone nor the
    // button states and sends nothing.
    const SCase cases[] = {
        {"prev", 3, 5, 30, false, 2, 2, 0, {{3, 33, 1, {2, 0, 0, 0}}, {3, 33, 3, {2, 0, 0, 0}}}},
        {"prev at 0", 0, 5, 30, false, 0, 0, 0, {}},
        {"next", 3, 5, 30, true, 4, 0, 2, {{3, 33, 1, {4, 0, 0, 0}}, {3, 33, 3, {4, 0, 0, 0}}}},
        {"next not opened", 4, 5, 30, true, 4, 0, 0, {}},
        {"next past the book's zones", 2, 10, 3, true, 2, 0, 0, {}},
        {"next at the last page", 29, 30, 30, true, 29, 0, 0, {}},
    };
    for (const SCase& c : cases) {
        KOrvanMonsterCollectBookDlg& book = OpenBook();
        Switches().Set(FO_MOBCOLLECTMAXZONE, c.maxZone);
        m_pPlayer->MiniGameState().m_byMonsterBookOpenZones = uint8_t(c.opened);
        // Two monsters a page, each with its tree row (the first selection is the tree's).
        const std::vector<SMonsterCollectType> groups{
            {1, {SMonsterCollectData{1, 1, KBasicString(u"A"), 10}, SMonsterCollectData{2, 1, KBasicString(u"B"), 40}}}};
        // Every page gets the rows, as the cases land on different pages and 33/3 needs a first
        // monster to ask for.
        for (Page* page : book.m_aPages) ASSERT_EQ(page->AddMonsterInfoFromTable(groups), 2);
        book.m_nZone = c.zone;
        // Both states start at 0, so a 2 afterwards was set by the step just taken.
        book.m_nPrevState = book.m_nNextState = 0;
        c.next ? book.OnNextPage() : book.OnPrevPage();
        EXPECT_EQ(book.m_nZone, c.zoneAfter) << c.name;
        EXPECT_EQ(book.m_nPrevState, c.prevState) << c.name;
        EXPECT_EQ(book.m_nNextState, c.nextState) << c.name;
        EXPECT_EQ(Sent().Sent(), c.sent) << c.name;
        if (!c.sent.empty()) {
            // The new page's first monster is selected; the title names the zone.
            EXPECT_EQ(book.m_aPages[size_t(c.zoneAfter)]->GetCurrentNode(), &book.m_aPages[size_t(c.zoneAfter)]->m_vecNodes[0]);
            // The title ends in a blank and the zone number counted from 1, so zone 2 ends in "
            // 3". Building the digit from one character is enough because the cases that turn a
            // page end in zones 2 and 4.
            const std::u16string title = Text(book.m_strTitle), number = u" " + std::u16string(1, char16_t(u'1' + c.zoneAfter));
            EXPECT_EQ(title.substr(title.size() - number.size()), number) << c.name;
        }
        Sent().Clear();
    }
}

TEST_F(MonsterBookTest, TheMonsterTabSendsOnePairPerHalfSecond) {
    Sent();
    KOrvanMonsterCollectBookDlg& book = OpenBook();
    m_pPlayer->MiniGameState().m_byMonsterBookOpenZones = 3;
    // The first two arguments are the zone and monster the tab's requests carry. The book's own
    // zone becomes 0 with the first click, yet the later pairs still name zone 2.
    book.m_pPanel->UpdateData(2, 5, 1, 10, 0, 0, 0, 0);
    book.m_nZone = 2;
    const std::vector<SSentGameMessage> pair = {{3, 33, 1, {2, 0, 0, 0}}, {3, 33, 3, {2, 5, 0, 0}}};
    // Each step: the time ticked before the click, the messages the click sends.
    struct SStep {
        double tick;
        size_t sent;
    };
    // The time adds up between sent pairs: 0.25 and 0.375 are too early, 0.5 is enough and starts
    // the count again. Then 0.375 is too early and 0.875 sends. All the values are exact binary
    // fractions, so the limit of 0.5 is met without rounding. A negative tick does not let a click
    // through.
    const SStep steps[] = {{0.0, 2}, {0.25, 0}, {0.125, 0}, {0.125, 2}, {0.375, 0}, {0.5, 2}, {-1.0, 0}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        book.TickPacing(steps[i].tick);
        book.OnSwitchMonsterPage();
        EXPECT_EQ(Sent().Sent().size(), steps[i].sent) << "step " << i;
        if (steps[i].sent) EXPECT_EQ(Sent().Sent(), pair) << "step " << i;
        EXPECT_EQ(book.m_nZone, 0);
        Sent().Clear();
    }
    // With no zone opened the tab hides every page and sends nothing.
    book.TickPacing(0.5);
    // Shown beforehand so that hiding it is a visible change.
    book.m_aPages[0]->ShowWindow(eShow_Display, 0);
    m_pPlayer->MiniGameState().m_byMonsterBookOpenZones = 0;
    book.OnSwitchMonsterPage();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_TRUE(book.m_aPages[0]->IsHidden());
}

TEST_F(MonsterBookTest, HidingTheBookKeepsTheZoneOnlyWithTheZoneRecord) {
    for (int record : {0, 1}) {
        Switches().Set(FO_ENABLEMCBZONERECORD, record);
        KOrvanMonsterCollectBookDlg& book = OpenBook();
        book.ShowWindow(eShow_Show, 0);
        // Set after the book is shown, so that only the hiding can change it.
        book.m_nZone = 4;
        book.ShowWindow(eShow_Hide, 0);
        EXPECT_TRUE(book.IsHidden());
        EXPECT_EQ(book.m_nZone, record ? 4 : 0) << record;
    }
}

namespace {

// What a row draws: its texts and its pictures with their places.
struct BookRowRenderer : RecordingRenderInterface {
    struct SDrawn {
        std::u16string what;
        int32_t x, y, w;
        uint32_t argb;
        bool operator==(const SDrawn&) const = default;
    };
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* colour, int32_t, int32_t, int32_t) override {
        // Texts have no width, so w is 0. A null text is kept as empty and a null colour as 0,
        // which keeps the recorder from reading through them.
        drawn.push_back({std::u16string(text ? text : u""), x, y, 0, colour ? colour->ToARGB() : 0});
        return 0;
    }
    void DrawTile(const KBasicString& name, float, float, float x, float y, float w, float, float, float, int32_t,
                  const KColor* colour, int32_t, uint32_t, int32_t) override {
        // The float places are cut to whole pixels, so the expected values can be plain integers.
        drawn.push_back({std::u16string(name.View()), int32_t(x), int32_t(y), int32_t(w), colour ? colour->ToARGB() : 0});
    }
    // The screen lines: colour, kind (2 a list, 3 a strip) and points.
    struct SLines {
        uint32_t argb, type;
        std::vector<std::pair<int32_t, int32_t>> points;
        bool operator==(const SLines&) const = default;
        // Found by gtest through argument lookup, so a failed comparison prints colour, kind and
        // points instead of raw bytes.
        friend void PrintTo(const SLines& line, std::ostream* out) {
            *out << std::hex << line.argb << std::dec << " kind " << line.type << ":";
            for (const auto& [x, y] : line.points) *out << " (" << x << ", " << y << ")";
        }
    };
    int Draw2DLine(const KColor* colour, const KVector<KVector3>& points, uint32_t type) override {
        SLines line{colour ? colour->ToARGB() : 0, type, {}};
        // Only x and y are kept; the depth plays no part in the comparisons.
        for (int32_t i = 0; i < points.Count(); ++i) line.points.emplace_back(int32_t(points[i].x), int32_t(points[i].y));
        lines.push_back(std::move(line));
        return 0;
    }
    std::vector<SDrawn> drawn;
    std::vector<SLines> lines;
};

// Empty both for a missing label and for a label without text, so a comparison fails cleanly
// instead of reading a null pointer.
std::u16string LabelText(const KLabel* label) {
    return label && label->m_pText ? std::u16string(label->m_pText->m_strText.c_str()) : std::u16string();
}

// The book as its layout makes it: the back, 'pages' zone pages with their
// trees, the panel, the title page and its second window (title tab only),
// the tabs, the paging buttons and the two labels.
KOrvanMonsterCollectBookDlg* BuildBook(WindowTestScope& ui, int32_t pages, bool titleTab) {
    // The main layout's slot counts of groups 0 to 9 (the book is 8/5).
    ui.Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KWindowManager* manager = ui.Manager();
    auto* book = static_cast<KOrvanMonsterCollectBookDlg*>(
        manager->CreateKDialog(u"KOrvanMonsterCollectBookDlg", 0, 0, 640, 500, 2, 1, 1));
    if (!book) return nullptr;
    // Child 0 is the back, so zone page z is child z + 1. The order of the AddClientWindow calls
    // is what the book goes by, and moving one would bind wrong windows.
    book->AddClientWindow(u"KWindowBase", 0, 0, 640, 30, 0, 1);
    for (int32_t i = 0; i < pages; ++i) {
        KWindowBase* page = book->AddClientWindow(u"KOrvanMCollectBookZonePage", 20, 70, 290, 380, 0, 0);
        page->AddClientWindow(u"KMobCollectTreeCtrl", 4, 6, 282, 368, 0, 1);
        // After its tree has been added and before the book's own InitWindow, so the page already
        // has its tree when the book is set up.
        page->InitWindow();
    }
    // A layout with too few pages ends here, without panel, tabs, paging buttons or labels.
    if (pages < KOrvanMonsterCollectBookDlg::kZonePages) {
        book->InitWindow();
        return book;
    }
    book->AddClientWindow(u"KOrvanMCollectBookMonsterInfo", 360, 30, 340, 500, 0, 1);
    if (titleTab) {
        book->AddClientWindow(u"KWindowBase", 20, 70, 290, 380, 0, 1);
        book->AddClientWindow(u"KWindowBase", 330, 70, 290, 380, 0, 1);
    }
    // With the title tab the buttons are children 34 to 37: monster tab, title tab, previous and
    // next. Without it the two title windows and one button are missing, so they are 32 to 34. The
    // labels follow directly.
    for (int32_t i = 0; i < (titleTab ? 4 : 3); ++i) book->AddClientWindow(u"KButton", 20, 36, 100, 24, 0, 1);
    book->AddClientWindow(u"KLabel", 240, 40, 180, 18, 0, 1);
    book->AddClientWindow(u"KLabel", 430, 40, 190, 18, 0, 1);
    // Must come last, since the children are bound here by their positions.
    book->InitWindow();
    return book;
}

// The book's level (33/11) and its flags and keys (33/9) refresh the
// summon window's buttons only for the renewed book.
TEST_F(MonsterBookTest, TheLevelAndTheKeysRefreshTheSummonWindowOnlyInTheRenewedBook) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    for (int32_t china : {0, 1}) {
        SCOPED_TRACE(china);
        Switches().Set(FO_ENABLECHINAMOBCOLLECT, china);
        auto* summon = dynamic_cast<KOrvanSummonMonsterDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanSummonMonsterDlg", 0, 0, 120, 100, 2, 1, 1));
        ASSERT_NE(summon, nullptr);
        ASSERT_EQ(KOrvanSummonMonsterDlg::Find(), summon);
        for (int32_t sub : {11, 9}) {
            SCOPED_TRACE(sub);
            // A marker the window would not choose itself: a refresh of the buttons replaces the
            // picture, and no refresh leaves the marker in place.
            summon->m_strBackPic = u"UNTOUCHED";
            // 34 bytes are the shortest valid 33/9 body with every zone's pair count 0, so no node
            // is touched; 33/11 needs just the level.
            std::vector<uint8_t> body(sub == 9 ? 34 : 1, 0);
            body[0] = 1;  // book level 1
            ASSERT_EQ(Send(uint8_t(sub), body), 0);
            EXPECT_EQ(summon->m_strBackPic == KBasicString(u"UNTOUCHED"), china == 0);
        }
        // Gone before the next pass, so that Find meets only the window made in that pass.
        UI().Manager()->DestroyKDialog(summon);
    }
}

}  // namespace

TEST_F(MonsterBookTest, TheBookTakesItsChildrenByPosition) {
    WriteZones({{1, Row(1, 1, 10) + Row(2, 1, 40) + Row(3, 2, 41)}});
    struct SCase {
        const char* name;
        int32_t pages;
        bool titleTab;
        // Positions in m_vecChild. 0 can stand for "none" because child 0 is the back and is not
        // expected for any of these.
        size_t panelChild, monsterTabChild, prevChild;  // 0: none
    };
    const SCase cases[] = {
        {"with the title tab", 30, true, 31, 34, 36},
        {"without the title tab", 30, false, 31, 32, 33},
        {"a layout of ten pages", 10, true, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_ENABLEDELMCBENTITLETAB, c.titleTab ? 0 : 1);
        // Emptied so that the check below shows the new book setting the pointer itself;
        // destroying the book must clear it again.
        KOrvanMonsterCollectBookDlg::s_pBook = nullptr;
        KOrvanMonsterCollectBookDlg* book = BuildBook(UI(), c.pages, c.titleTab);
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(KOrvanMonsterCollectBookDlg::s_pBook, book);
        EXPECT_EQ(UI().Manager()->FindDialog<KOrvanMonsterCollectBookDlg>(KOrvanMonsterCollectBookDlg::kKind), book);
        for (int32_t z = 0; z < KOrvanMonsterCollectBookDlg::kZonePages; ++z) {
            KOrvanMCollectBookZonePage* page = book->GetZonePage(z);
            // Asking for a zone the layout has no page for gives null, so callers have to be ready
            // for that with a short layout.
            if (z >= c.pages) {
                EXPECT_EQ(page, nullptr) << z;
                continue;
            }
            ASSERT_NE(page, nullptr) << z;
            EXPECT_EQ(page, book->m_vecChild[z + 1]) << z;
            EXPECT_EQ(page->m_nZoneIndex, z);  // the place's zone, the layout naming none
            EXPECT_NE(page->GetTree(), nullptr) << z;
        }
        // Zone 1's tree: its two groups, the first monster selected.
        std::vector<int> monsters;
        // The zone table was written before the book was built and nothing here calls the loader,
        // so these nodes show that building the book loads it.
        for (const Page::SNode& n : book->GetZonePage(0)->m_vecNodes) monsters.push_back(n.nMonster);
        EXPECT_EQ(monsters, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(book->GetZonePage(0)->GetCurrentNode(), &book->GetZonePage(0)->m_vecNodes[0]);
        EXPECT_EQ(book->GetZonePage(0)->GetTree()->m_pSelectNode, book->GetZonePage(0)->Row(0));
        auto child = [&](size_t i) { return i ? book->m_vecChild[int32_t(i)] : nullptr; };
        EXPECT_EQ(static_cast<KWindowBase*>(book->m_pPanel), child(c.panelChild));
        EXPECT_EQ(book->m_pMonsterTab, child(c.monsterTabChild));
        EXPECT_EQ(book->m_pPrevButton, child(c.prevChild));
        EXPECT_EQ(book->m_pNextButton, c.prevChild ? child(c.prevChild + 1) : nullptr);
        // The title tab lies directly after the monster tab, and the next button directly after
        // the previous one, so their places are counted from those.
        EXPECT_EQ(book->m_pTitleTab, c.titleTab && c.prevChild ? child(c.monsterTabChild + 1) : nullptr);
        EXPECT_EQ(book->m_pEntitlePage, nullptr);  // the title page's places hold plain windows here
        EXPECT_EQ(book->m_apLabel[1], c.prevChild ? child(c.prevChild + 3) : nullptr);
        UI().Manager()->DestroyKDialog(book);
        EXPECT_EQ(KOrvanMonsterCollectBookDlg::s_pBook, nullptr);
    }
}

TEST_F(MonsterBookTest, ThePageShowsItsZoneWithTheLabelsAndButtons) {
    Switches().Set(FO_ENABLEDELMCBENTITLETAB, 0);
    Switches().Set(FO_ENABLEENTITLE, 1);
    // Three zones make zone 2 the last one: it still has a previous page, but zone 3 would reach
    // the maximum.
    Switches().Set(FO_MOBCOLLECTMAXZONE, 3);
    // Two label pairs, the first for the monster side and the second for the title side; different
    // texts show which side set them.
    BookStrings({{17402, "Monsters"}, {17403, "Details"}, {17443, "Titles"}, {17444, "Title details"}});
    WriteZones({});
    KOrvanMonsterCollectBookDlg* book = BuildBook(UI(), 30, true);
    ASSERT_NE(book, nullptr);
    // The first argument picks the side, 0 for monsters and 1 for titles, and the second the zone.
    // The title side has no zone and is given -1.
    book->RefreshShowPage(0, 2);
    for (int32_t z = 0; z < 30; ++z) EXPECT_EQ(book->GetZonePage(z)->IsHidden(), z != 2) << z;
    EXPECT_FALSE(book->m_pPanel->IsHidden());
    EXPECT_FALSE(book->m_bEntitlePageShown);
    EXPECT_EQ(LabelText(book->m_apLabel[0]), u"Monsters");
    EXPECT_EQ(LabelText(book->m_apLabel[1]), u"Details");
    book->RefreshButtonState();
    EXPECT_EQ(book->m_pPrevButton->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(book->m_pNextButton->m_nButtonState, eButtonState_Disabled);  // zone 2 of 3
    // The title page: the pages, the panel and the paging buttons hidden.
    book->RefreshShowPage(1, -1);
    EXPECT_TRUE(book->GetZonePage(2)->IsHidden());
    EXPECT_TRUE(book->m_pPanel->IsHidden());
    EXPECT_TRUE(book->m_pPrevButton->IsHidden());
    EXPECT_TRUE(book->m_bEntitlePageShown);
    EXPECT_EQ(LabelText(book->m_apLabel[0]), u"Titles");
    EXPECT_TRUE(book->m_strTitle.IsEmpty());
    // The UI events 2 and 3 clear and set the shown zone's tree frame.
    book->RefreshShowPage(0, 1);
    book->OnGameUIEvent(3);
    EXPECT_EQ(book->GetZonePage(1)->GetTree()->m_bShowFrame, 1);
    EXPECT_EQ(book->GetZonePage(2)->GetTree()->m_bShowFrame, 0);
    book->OnGameUIEvent(2);
    EXPECT_EQ(book->GetZonePage(1)->GetTree()->m_bShowFrame, 0);
    // The title tab shows with titles on and the player's function flag 5/5;
    // with titles off the monster tab loses its click for good.
    struct STab {
        int32_t titles, flag;
        bool shown, monsterTabClicks;
    };
    // The order matters: the row with titles off removes the monster tab's click handler, which
    // does not come back, so it has to be last.
    for (const STab& t : {STab{1, 1, true, true}, STab{1, 0, false, true}, STab{0, 1, false, false}}) {
        Switches().Set(FO_ENABLEENTITLE, t.titles);
        m_pPlayer->SetGameFunctionFlag(5, 5, t.flag);
        book->UpdateFunFlagUI();
        EXPECT_EQ(!book->m_pTitleTab->IsHidden(), t.shown) << t.titles << t.flag;
        EXPECT_EQ(bool(book->m_pMonsterTab->m_pfnClickHandler), t.monsterTabClicks) << t.titles << t.flag;
    }
    // Escape hides the book through the window manager.
    UI().Manager()->ShowDialog(eShow_Show, KOrvanMonsterCollectBookDlg::kKind, 0);
    EXPECT_FALSE(book->IsHidden());
    book->OnKey(1);
    EXPECT_TRUE(book->IsHidden());
    UI().Manager()->DestroyKDialog(book);
}

TEST_F(MonsterBookTest, TheTreeRowsFollowTheNodesAndAClickAsksForTheMonster) {
    Sent();
    OpenBook();
    BookStrings({{17406, "Common"}, {17407, "Elite"}, {17451, " (got)"}});
    // Only NPC 40 gets a name, as only its row is taken through the states that reveal one.
    CNPCManager::Instance()->m_vecNPCData[40]->m_strName = u"Spirit wolf";
    WriteZones({{1, Row(1, 1, 10) + Row(2, 1, 40) + Row(3, 2, 41)}});
    ASSERT_EQ(m_Open->LoadMonsterTable(), 0);
    Page& page = *m_Open->m_aPages[0];
    KMobCollectTreeCtrl* tree = page.GetTree();
    ASSERT_NE(tree, nullptr);
    // The rows in tree order: a group row per type, its monsters under it.
    std::vector<std::pair<std::u16string, int>> rows;
    // Walks the children of the hidden root: each group is a sibling in the upper chain and its
    // monsters hang below it. Group rows carry the monster index -1, which keeps them apart from
    // monster 0.
    for (CTreeNode* g = tree->m_pRootNode->m_pFirstChild; g; g = g->m_pNextSibling) {
        rows.emplace_back(Text(g->m_strCaption), static_cast<CMobCollectTreeNode*>(g)->m_nMonsterIndex);
        for (CTreeNode* n = g->m_pFirstChild; n; n = n->m_pNextSibling)
            rows.emplace_back(Text(n->m_strCaption), static_cast<CMobCollectTreeNode*>(n)->m_nMonsterIndex);
    }
    const std::vector<std::pair<std::u16string, int>> expected = {
        {u"Common", -1}, {u"L1\u2014? ? ?", 0}, {u"L2\u2014? ? ?", 1}, {u"Elite", -1}, {u"L3\u2014? ? ?", 2}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(tree->GetFirstNode(), page.Row(0));
    // A state set on a node sets its row: caption, colours, mark.
    struct SCase {
        int state;
        std::u16string caption;
        uint32_t normal;
        int mark;
    };
    const SCase cases[] = {
        {3, u"L2\u2014Spirit wolf (got)", 0xFF000000u, 1},
        {2, u"L2\u2014Spirit wolf", 0xFF502800u, 0},
        {7, u"L2\u2014? ? ?", 0xFFB9924Eu, 0},
    };
    for (const SCase& c : cases) {
        ASSERT_TRUE(page.UpdateTree(1, 1, c.state, 4));
        const CMobCollectTreeNode* row = page.Row(1);
        EXPECT_EQ(Text(row->m_strCaption), c.caption) << c.state;
        EXPECT_EQ(row->m_NormalColor.ToARGB(), c.normal) << c.state;
        EXPECT_EQ(row->m_HoverColor.ToARGB(), 0xFF606720u) << c.state;
        EXPECT_EQ(row->m_bCollectedMark, c.mark) << c.state;
        // The row keeps the state as it was given, 7 included, although its caption and colour are
        // those of state 0.
        EXPECT_EQ(row->m_nState, c.state);
        EXPECT_EQ(row->m_nKeys, 4);
        // Setting a state also selects the row, so an update moves the player's selection.
        EXPECT_EQ(tree->m_pSelectNode, row);
    }
    // A click on a monster row: one 33/3; on a group row: it closes, nothing sent.
    Sent().Clear();
    tree->OnClickNode(page.Row(2), KPoint{0, 0});
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 33, 3, {0, 2, 0, 0}}}));
    EXPECT_EQ(page.GetCurrentNode(), &page.m_vecNodes[2]);
    Sent().Clear();
    CTreeNode* group = tree->m_pRootNode->m_pFirstChild;
    tree->OnClickNode(group, KPoint{0, 0});
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(group->m_bExpand, 0);
    // The completion walks set the tree's flags.
    page.CheckTreeNodeByZone();
    EXPECT_EQ(tree->m_bZoneComplete, 0);
    page.CheckTreeNodeByType(2);
    EXPECT_EQ(tree->m_bTypeComplete, 0);
    // The first node is the tree's: the first monster of the first group.
    EXPECT_EQ(page.SetFirstNodeSelected(), &page.m_vecNodes[0]);
    EXPECT_EQ(tree->m_pSelectNode, page.Row(0));
}

// The first selection is the first monster of the first group: a first
// group whose monsters all lack their NPC record selects nothing, even
// though the next group holds a monster.
TEST_F(MonsterBookTest, TheFirstNodeIsTheFirstMonsterOfTheFirstGroup) {
    OpenBook();
    WriteZones({{1, Row(1, 1, 99) + Row(2, 2, 40)}});
    ASSERT_EQ(m_Open->LoadMonsterTable(), 0);
    Page& page = *m_Open->m_aPages[0];
    ASSERT_NE(page.GetTree(), nullptr);
    ASSERT_EQ(Monsters(0), (std::vector<int>{1}));
    // Selects the only node by hand, so the null expected further down proves that the selection
    // was cleared and not just left empty.
    page.SetCurrentNode(&page.m_vecNodes[0]);
    EXPECT_EQ(page.GetTree()->GetFirstNode(), nullptr);
    EXPECT_EQ(page.SetFirstNodeSelected(), nullptr);
    EXPECT_EQ(page.GetCurrentNode(), nullptr);
}

TEST_F(MonsterBookTest, ARowDrawsItsCaptionMarkAndTurnedForm) {
    OpenBook();
    WriteZones({{1, Row(1, 1, 10, 0, 77) + Row(2, 1, 40)}});
    ASSERT_EQ(m_Open->LoadMonsterTable(), 0);
    Page& page = *m_Open->m_aPages[0];
    page.UpdateTree(1, 0, 3, 0);
    CMobCollectTreeNode* row = page.Row(0);
    // A row 200 wide with its top at 50. The expected texts and pictures stand at y 52, two below
    // the top, and the selection of a collected row is 200 wide.
    row->m_rcNode = {100, 50, 300, 66};
    struct SCase {
        const char* name;
        bool turned, selected;
        std::vector<BookRowRenderer::SDrawn> drawn;
    };
    const std::u16string caption = Text(row->m_strCaption);
    // The row stands at x 100 of the screen and the tree passes the indent
    // 10: the caption at the row's x + 16, the collected mark and the
    // selection at the row's x + the indent (inside the tree, not at the
    // screen's left edge).
    const SCase cases[] = {
        {"collected", false, false,
         {{caption, 116, 52, 0, 0xFF000000u}, {u"BOOK.BOOK018", 110, 52, 32, 0xFFFFFFFFu}}},
        {"turned into it", true, false,
         {{caption, 116, 52, 0, 0xFF000000u}, {u"BOOK.BOOK018", 110, 52, 32, 0xFFFFFFFFu},
          {caption, 116, 52, 0, 0xFFFF0000u}}},
        {"selected, collected", false, true, {{u"BOOK.BOOK015", 110, 52, 200, 0x80FFFFFFu}}},
    };
    for (const SCase& c : cases) {
        m_Open->m_pPanel->m_bTurned = c.turned;
        // Equal to the turn value in the row's last column. It is set in every case, so the flag
        // alone decides whether the red caption appears.
        m_Open->m_pPanel->m_wTurned = 77;
        BookRowRenderer renderer;
        // Declared after the renderer and so undone before it dies; the global pointer does not
        // outlive its target.
        ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
        c.selected ? row->RenderSelected(10) : row->RenderNormal(10);
        EXPECT_EQ(renderer.drawn, c.drawn) << c.name;
    }
    // Without the mark the selection is 8 wider.
    page.UpdateTree(1, 0, 1, 0);
    BookRowRenderer renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    row->RenderSelected(10);
    ASSERT_EQ(renderer.drawn.size(), 1u);
    EXPECT_EQ(renderer.drawn[0].w, 208);
}

// UI event 3 puts a frame round the tree in the frame colour the build gave
// it (drawn over the rows each frame); event 2 takes it away.
TEST_F(MonsterBookTest, TheTreeDrawsItsFrameOnlyWhileTheFlagIsSet) {
    Page& page = ShownTwoMonsterZone();
    KMobCollectTreeCtrl* tree = page.GetTree();
    ASSERT_NE(tree, nullptr);
    // The tree's place inside its parent. Drawn with the parent at (100, 50), the frame starts at
    // (105, 57).
    tree->m_nX = 5, tree->m_nY = 7;
    // The lines drawn other than the rows' connecting lines.
    auto framesDrawn = [tree] {
        BookRowRenderer renderer;
        ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
        tree->RenderWindow(KPoint{100, 50}, 0);
        std::vector<BookRowRenderer::SLines> out;
        // The connecting lines are told apart by colour alone, so this works only while the frame
        // has a different colour from m_LineColor.
        for (const auto& line : renderer.lines)
            if (line.argb != tree->m_LineColor.ToARGB()) out.push_back(line);
        return out;
    };
    EXPECT_TRUE(framesDrawn().empty());
    page.OnGameUIEvent(3);
    // Five points, the last equal to the first, close the frame round a tree of 260 by 400: 105 +
    // 260 is 365 and 57 + 400 is 457.
    const std::vector<BookRowRenderer::SLines> frame = {
        {0xFF606720u, 3, {{105, 57}, {365, 57}, {365, 457}, {105, 457}, {105, 57}}}};
    EXPECT_EQ(framesDrawn(), frame);
    page.OnGameUIEvent(2);
    EXPECT_TRUE(framesDrawn().empty());
}

// The rows and the frame fade with the tree: a state set while the tree is
// half transparent gives the row that alpha, and each drawing gives every
// row and the frame the tree's alpha level as it is then.
TEST_F(MonsterBookTest, TheRowsAndTheFrameTakeTheTreesAlphaLevel) {
    Page& page = ShownTwoMonsterZone();
    KMobCollectTreeCtrl* tree = page.GetTree();
    ASSERT_NE(tree, nullptr);
    tree->m_byAlphaMode = 2;  // the tree's own alpha level
    // 128 is 0x80, the top byte expected in both colours of the row.
    tree->m_byAlphaLevel = 128;
    ASSERT_TRUE(page.UpdateTree(1, 1, 2, 0));
    const CMobCollectTreeNode* row = page.Row(1);
    EXPECT_EQ(row->m_NormalColor.ToARGB(), 0x80502800u);
    EXPECT_EQ(row->m_HoverColor.ToARGB(), 0x80606720u);
    // The level changes with no state set afterwards, so the 0x40 expected below has to be put
    // into the rows by the drawing itself.
    tree->m_byAlphaLevel = 64;
    page.OnGameUIEvent(3);
    BookRowRenderer renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    tree->RenderWindow(KPoint{0, 0}, 0);
    std::vector<std::pair<std::u16string, uint32_t>> captions;
    for (const BookRowRenderer::SDrawn& d : renderer.drawn)
        if (d.what.rfind(u"BOOK.", 0) != 0) captions.emplace_back(d.what, d.argb);  // not a picture
    // Only the second monster was given a state and has its colour; the group row and the
    // untouched first monster are still black. All three have alpha 0x40.
    const std::vector<std::pair<std::u16string, uint32_t>> expected = {
        {Text(tree->m_pRootNode->m_pFirstChild->m_strCaption), 0x40000000u},
        {u"L1\u2014? ? ?", 0x40000000u},
        {Text(row->m_strCaption), 0x40502800u}};
    EXPECT_EQ(captions, expected);
    ASSERT_FALSE(renderer.lines.empty());
    // The frame is the last line recorded, so it lies over the rows.
    EXPECT_EQ(renderer.lines.back().argb, 0x40606720u) << "the frame";
}

TEST_F(MonsterBookTest, TheCalculatorsCountWithdrawsKeys) {
    Sent();
    OpenBook();
    // Zone 2 and monster 5 are what the callback puts into the request; the answer itself brings
    // only the number.
    m_Open->m_pPanel->UpdateData(2, 5, 3, 10, 1, 9, 0, 0);
    struct SCase {
        int32_t number;
        std::vector<SSentGameMessage> sent;
    };
    // The count travels as one byte: 300 - 256 leaves 44. A count of 0 sends no request at all.
    const SCase cases[] = {
        {0, {}},
        {7, {{3, 33, 5, {2, 5, 7, 0}}}},
        {300, {{3, 33, 5, {2, 5, 44, 0}}}},  // the count's low byte
    };
    for (const SCase& c : cases) {
        SPopupCallbackData answer;
        answer.nResult = 8;
        answer.nNumber = c.number;
        KOrvanMonsterCollectBookDlg::OnCalcOKCallBack(m_Open.Get(), &answer, int32_t(sizeof answer));
        EXPECT_EQ(Sent().Sent(), c.sent) << c.number;
        Sent().Clear();
    }
    // A short answer, or a panel showing no monster, sends nothing.
    SPopupCallbackData answer;
    answer.nNumber = 3;
    // The size passed is smaller than the structure, so the callback has to reject the answer
    // before reading it.
    KOrvanMonsterCollectBookDlg::OnCalcOKCallBack(m_Open.Get(), &answer, 4);
    m_Open->m_pPanel->ClearData();
    KOrvanMonsterCollectBookDlg::OnCalcOKCallBack(m_Open.Get(), &answer, int32_t(sizeof answer));
    EXPECT_TRUE(Sent().Sent().empty());
    // The effects: kinds 0 and 1 only.
    for (int kind : {0, 1, 2, -1}) m_Open->SpawnEffect(kind);
    EXPECT_EQ(m_Open->m_vecEffects, (std::vector<int32_t>{0, 1}));
}

// With ENABLECHINAMOBCOLLECT on, the book's first showing since the main
// screen was built opens the summon window at its right edge, centred on
// it; later showings leave the summon window alone.
TEST_F(MonsterBookTest, TheFirstShowingOpensTheSummonWindowBesideTheBook) {
    WriteZones({});
    for (int32_t china : {0, 1}) {
        SCOPED_TRACE(china);
        Switches().Set(FO_ENABLECHINAMOBCOLLECT, china);
        KOrvanMonsterCollectBookDlg* book = BuildBook(UI(), 30, true);
        ASSERT_NE(book, nullptr);
        // Its size enters the place expected below: the book is moved to (100, 50) and is 640 by
        // 500, so x is 100 + 640 = 740 and y is 50 + (500 - 100) / 2 = 250.
        KDialogBase* summon = UI().Manager()->CreateKDialog(u"KOrvanSummonMonsterDlg", 0, 0, 120, 100, 2, 1, 1);
        ASSERT_NE(summon, nullptr);
        for (int32_t i = 0; i < 4; ++i) summon->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
        summon->InitWindow();
        // Hidden before the book appears, so if it is visible afterwards the book has opened it.
        summon->ShowWindow(eShow_Hide, 0);
        book->MoveTo(100, 50, 0);
        book->ShowWindow(eShow_Show, 0);
        EXPECT_EQ(summon->IsHidden(), china == 0);
        if (china) EXPECT_EQ((std::pair{summon->m_nX, summon->m_nY}), (std::pair{740, 250}));
        // Closed by hand, then the book is hidden and shown once more; the summon window must stay
        // closed with either setting.
        summon->ShowWindow(eShow_Hide, 0);
        book->ShowWindow(eShow_Hide, 0);
        book->ShowWindow(eShow_Show, 0);
        EXPECT_TRUE(summon->IsHidden());
        UI().Manager()->DestroyKDialog(summon);
        UI().Manager()->DestroyKDialog(book);
    }
}
