// A player's progression as the server reports it (36/4 types 0-2, 11, 13,
// 14, 29, 41-46; 38/1-4; 32/9; 29/71, 29/72) and the checks the windows
// ask: the cost of invested points, levels up and down with their points,
// the job experience limit of each career slot, career advance and return,
// life-skill lists, 64-bit money with its texts and checks, the chat ban's
// count-down, PVP clamping, sign-in flags and short or bad messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "activity/PlayerActivityState.h"
#include "character/ModifyManager.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/CharacterPageHooks.h"
#include "base/GuardKeyWindowHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/TeamPanelHooks.h"
#include "character/CareerManager.h"
#include "character/PlayerAttrManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "chat/PlayerChatState.h"
#include "deity/PlayerDeityState.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "pawn/KPlayerBase.h"
#include "particles/KEmitterActor.h"
#include "pawn/PlayerPawnState.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "skills/PlayerSkillState.h"
#include "team/PlayerTeamState.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "pawn/PlayerJobState.h"
#include "pawn/UnfixDBData.h"

namespace {

constexpr uint64_t kPlayerId = 0x1000000000000077ull;

// A main player that can be checked without a model: it notes the effects it is asked to play in
// place of creating them.
class ProgressPlayer : public KPlayerBase {
public:
    ProgressPlayer() {
        m_bDestroyed = 0;
        m_bMainPlayer = 1;
        m_qwObjectId = kPlayerId;
    }
    // This body runs before the base destructors, so they find the pawn already marked as
    // destroyed.
    ~ProgressPlayer() noexcept(false) override { m_bDestroyed = 1; }
    // Notes the request as "effect@bone", for example "SYSTEM.LEVEL@Bip01", and creates no
    // emitter. Callers get null, so code under test has to cope with an effect that gives no
    // handle.
    KEmitterActor* SpawnEffectAttachment(const KBasicString& name, const KBasicString& bone, const KVector3&,
                                         int32_t) override {
        m_vecEffects.push_back(std::u16string(name.View()) + u"@" + std::u16string(bone.View()));
        return nullptr;
    }
    std::vector<std::u16string> m_vecEffects;
};

// The texts the tests read back, by string id.
const std::pair<int, const char*> kTexts[] = {
    {8, "Level up!"},
    {9, "Job level up!"},
    {7100, "%s: a new career"},
    {7101, "%s: advanced"},
    {7102, "%s: back again"},
    {14295, "Side one"},
    {14296, "Side two"},
    {50001, "Gold +%lld"},
    {50002, "Gold -%lld"},
    {50063, "Silver +%lld"},
    {50064, "Silver -%lld"},
    {50067, "Potential up"},
    {50068, "Potential unchanged"},
    {59001, "Experience +%d"},
    {59002, "Experience -%d"},
    {59003, "Job experience +%d"},
    {59004, "Job experience -%d"},
    {59005, "Skill experience +%d"},
    {59006, "Skill experience -%d"},
    {59201, "Score +%d"},
    {59202, "Score -%d"},
};

class PlayerProgressTest : public GameTestFixture {
protected:
    PlayerProgressTest()
        : m_Tree("progress"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg),
          m_MainScope(&m_Player) {
        Region().Set(0);
        // An id gets a row in both tables: 8 becomes "8, x, 0, 0" in the base table and "8, Level
        // up!" in the language table, with tabs between the columns. Add new texts to kTexts and
        // both rows follow.
        std::string base = "1\tx\t0\t0\n", texts = "1\tone\n";
        for (const auto& [id, text] : kTexts) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            texts += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Write(m_Tree);
        // Holds the log during the load, so that a failed Init() can print its reason.
        KLogCapture log;
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pChat = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 0, 1));
        // Chat lines are read back from this dialog, so it must be in place before a test sends
        // its first report.
        KOrvansWindowManager::s_pChannelSetDlg = m_pChat;
        CPlayerAttrManager* attr = Singletons().Fresh<CPlayerAttrManager>();
        // Level n is read from index n - 1. Level 6 thus needs 6000 experience, job level 10 needs
        // 1001 and a guard key at level 5 holds 250. The extra 1 in the career values makes the
        // later factors 1.5 and 1.75 give fractions, which shows the truncation.
        for (int i = 0; i < 120; ++i) {
            attr->m_anLevelExp[i] = 1000 * (i + 1);
            attr->m_anCareerExp[i] = 100 * (i + 1) + 1;
            attr->m_anGuardKeyExp[i] = 50 * (i + 1);
        }
        for (int i = 0; i < CPlayerAttrManager::kLifeSkillLevels; ++i) attr->m_anLifeSkillExp[i] = 10 * (i + 1);
        // Careers: 1 a root, 2 advanced from 1, 3 advanced from 2.
        CCareerManager* careers = Singletons().Fresh<CCareerManager>();
        // The empty entry at index 0 makes a career's id equal to its index.
        careers->m_vecCareer.PushBack(nullptr);
        for (uint16_t id = 1; id <= 3; ++id) {
            auto* c = new SCAREERATTR;
            c->wCareerID = id;
            c->strName = id == 1 ? u"Novice" : id == 2 ? u"Fighter" : u"Knight";
            // Gives the chain 1, 2, 3. Career 1 gets parent 0, the empty entry, and so is a root.
            c->wParentCareerID = uint16_t(id - 1);
            c->strText1 = u"SYSTEM02.CJOB01";
            c->strText2 = u"Bip01";
            c->nChangeEmitterTarget = 1;
            c->nStringID2 = 7101;
            c->bFromTable = 1;
            careers->m_vecCareer.PushBack(c);
        }
        // Linking comes after the last career is in the list, because the careers name their
        // parents by id.
        careers->LinkCareerTree();
        // Creates the block behind m_pUnfixDBData, which the life-skill tests write to directly.
        m_Player.CreateUnfixDBData();
    }
    ~PlayerProgressTest() noexcept override {}

    // Returns the chat lines added since the last call and moves the mark on. A call whose result
    // is dropped throws away earlier lines, which is how tests start with a clean slate.
    std::vector<std::u16string> NewChatLines() {
        std::vector<std::u16string> out;
        if (!m_pChat) return out;
        // Every channel: the experience and money texts have channels of their own.
        const std::vector<KOrvanChannelSetDlg::SChatLine> lines = m_pChat->Lines();
        for (size_t i = m_nSeenLines; i < lines.size(); ++i) out.emplace_back(lines[i].m_strText.View());
        m_nSeenLines = lines.size();
        return out;
    }

    // A 36/4 update payload: the object id, the type at 8, then the fields
    // (offset from the object id, little-endian bytes), zero-padded to 'size'.
    struct Field {
        size_t at;
        int64_t value;
        int width;
    };
    // Builds the bytes by hand so that offsets and byte order are tested too. A value of -1 with
    // width 4 becomes four bytes 0xFF. 'size' is a minimum: a field that reaches past it makes the
    // payload longer.
    static std::vector<uint8_t> UpdatePayload(uint8_t type, std::initializer_list<Field> fields, size_t size = 24) {
        std::vector<uint8_t> out(size, 0);
        for (int i = 0; i < 8; ++i) out[size_t(i)] = uint8_t(kPlayerId >> (8 * i));
        out[8] = type;
        for (const Field& f : fields) {
            if (out.size() < f.at + size_t(f.width)) out.resize(f.at + size_t(f.width), 0);
            for (int i = 0; i < f.width; ++i) out[f.at + size_t(i)] = uint8_t(uint64_t(f.value) >> (8 * i));
        }
        return out;
    }
    // Hands the bytes straight to the given pawn. The id in the payload is not used to find it, so
    // tests can send the same report to another player.
    int Update(KPlayerBase& player, const std::vector<uint8_t>& bytes) {
        CMessageReader reader(bytes.data(), bytes.size());
        return player.UpdatePawnInfo(reader);
    }
    int Update(const std::vector<uint8_t>& bytes) { return Update(m_Player, bytes); }
    // Type 0: level at 9, change at 12, experience at 16.
    static std::vector<uint8_t> Exp(uint8_t level, int32_t change, uint32_t exp) {
        // A loss travels as a negative 32-bit number: -30 is written as E2 FF FF FF.
        return UpdatePayload(0, {{9, level, 1}, {12, change, 4}, {16, exp, 4}});
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    ProgressPlayer m_Player;
    // Must stay below m_Player. Members are destroyed in reverse order, so the scope ends while
    // the player it points to still exists.
    MainPlayerScope m_MainScope;
    KOrvanChannelSetDlg* m_pChat = nullptr;
    size_t m_nSeenLines = 0;
};

// Order of the stats: STR, INT, CON, AGI, SPR. Left-out ones are 0.
SConstPoint Points(int16_t str, int16_t intel = 0, int16_t con = 0, int16_t agi = 0, int16_t spr = 0) {
    return SConstPoint{str, intel, con, agi, spr};
}

// ---------------------------------------------------------------- points

TEST(PlayerPointCost, EachBlockOfTenCostsOneMoreUpToTwentyBlocks) {
    // A point in block k costs k, with ten points to a block. 21 points cost 10 x 1 + 10 x 2 + 1 x
    // 3 = 33, and 105 cost 550 for ten full blocks plus 5 x 11, so 605. From 200 points on the
    // cost stays at 10 x (1 + ... + 20) = 2100.
    const struct {
        int32_t points, cost;
    } cases[] = {{0, 0}, {1, 1}, {10, 10}, {11, 12}, {20, 30}, {21, 33}, {105, 605},
                 {199, 2080}, {210, 2100}, {200, 2100}, {201, 2100}, {250, 2100}, {32767, 2100},
                 // A negative invested value costs nothing (it never adds points).
                 {-1, 0}, {-250, 0}};
    for (const auto& c : cases) EXPECT_EQ(SConstPoint::GetUsedPoint(c.points), c.cost) << c.points;
    // The stats are priced one by one and then added; pricing their sum of 232 would give 2100.
    EXPECT_EQ(Points(11, 20, 200, 0, 1).GetUsedPoint(), 12 + 30 + 2100 + 1);
}

TEST(PlayerPointCost, RemainingPointsOutsideOneTo32767AreZero) {
    // The rule is 5 x level less the cost of the invested points. Level 10 with 11 points leaves
    // 50 - 12 = 38. Level 2 with 11 points would leave -2 and gives 0. Level 6554 with 3 points
    // leaves 32770 - 3 = 32767, the highest value kept, while 35000 at level 7000 gives 0.
    const struct {
        const char* what;
        int32_t level;
        SConstPoint invested;
        int32_t remain;
    } cases[] = {
        {"level 1, nothing spent", 1, Points(0), 5},
        {"level 10, 11 points in STR", 10, Points(11), 38},
        {"all spent", 2, Points(10), 0},
        {"overspent", 2, Points(11), 0},
        {"a negative value counts as none", 3, Points(-100, 5), 10},
        {"above 32767", 7000, Points(0), 0},
        {"32767 itself", 6554, Points(3), 32767},
    };
    for (const auto& c : cases) EXPECT_EQ(RemainConstPointOfLevel(c.level, c.invested), c.remain) << c.what;
}

TEST_F(PlayerProgressTest, PointsReportStoresTheInvestedAndRemainingPoints) {
    // Six 16-bit values from offset 10, all different so that swapped fields would show. The
    // remaining 42 is stored as sent and not worked out from the level.
    ASSERT_EQ(Update(UpdatePayload(2, {{10, 3, 2}, {12, 4, 2}, {14, 5, 2}, {16, 6, 2}, {18, 7, 2}, {20, 42, 2}})), 0);
    EXPECT_EQ(m_Player.GetInvestConstPoint(), Points(3, 4, 5, 6, 7));
    EXPECT_EQ(m_Player.GetRemainConstPoint(), 42);
}

// ---------------------------------------------------------------- levels

TEST_F(PlayerProgressTest, LevelReportsRaiseKeepOrLowerTheLevel) {
    m_Player.SetPlayerLev(5);
    // 10 and 5 points lie in the first block and cost 15 together. At level 6 that leaves 5 x 6 -
    // 15 = 15.
    m_Player.SetInvestConstPoint(Points(10, 5));
    // Drops the lines written so far, so the next call returns just those of the reports below.
    NewChatLines();
    // Up: the texts, the effect, the points left of the new level, its limit.
    ASSERT_EQ(Update(Exp(6, 100, 900)), 0);
    EXPECT_EQ(m_Player.GetLev(), 6);
    EXPECT_EQ(m_Player.m_dwExp, 900u);
    EXPECT_EQ(NewChatLines(), (std::vector<std::u16string>{u"Experience +100", u"Level up!"}));
    EXPECT_EQ(m_Player.m_vecEffects, (std::vector<std::u16string>{u"SYSTEM.LEVEL@Bip01"}));
    EXPECT_EQ(m_Player.GetRemainConstPoint(), 30 - 15);
    EXPECT_EQ(m_Player.m_nMaxExp, 6000);
    // Same level: a gain (also 0) or a loss.
    ASSERT_EQ(Update(Exp(6, 0, 900)), 0);
    ASSERT_EQ(Update(Exp(6, -30, 870)), 0);
    EXPECT_EQ(NewChatLines(), (std::vector<std::u16string>{u"Experience +0", u"Experience -30"}));
    EXPECT_EQ(m_Player.m_dwExp, 870u);
    // Down: the invested points are cleared, 5 x level remain; no text, no effect.
    m_Player.m_vecEffects.clear();
    ASSERT_EQ(Update(Exp(3, -500, 10)), 0);
    EXPECT_EQ(m_Player.GetLev(), 3);
    EXPECT_EQ(m_Player.GetInvestConstPoint(), Points(0));
    EXPECT_EQ(m_Player.GetRemainConstPoint(), 15);
    EXPECT_EQ(m_Player.m_nMaxExp, 3000);
    EXPECT_TRUE(NewChatLines().empty());
    EXPECT_TRUE(m_Player.m_vecEffects.empty());
}

TEST_F(PlayerProgressTest, AnotherPlayersRiseShowsItsEffectButNoText) {
    ProgressPlayer other;
    // The constructor makes a main player, so the flag has to be cleared to get somebody else.
    other.m_bMainPlayer = 0;
    other.SetPlayerLev(4);
    NewChatLines();
    ASSERT_EQ(Update(other, Exp(5, 10, 10)), 0);
    EXPECT_EQ(other.GetLev(), 5);
    EXPECT_EQ(other.m_vecEffects, (std::vector<std::u16string>{u"SYSTEM.LEVEL@Bip01"}));
    EXPECT_TRUE(NewChatLines().empty());
    // Its lower or equal reports change nothing.
    ASSERT_EQ(Update(other, Exp(2, -10, 0)), 0);
    EXPECT_EQ(other.GetLev(), 5);
}

TEST_F(PlayerProgressTest, MaximumExperienceOutsideLevelsOneTo120IsMinusOne) {
    const struct {
        uint8_t level;
        int32_t max;
    } cases[] = {{0, -1}, {1, 1000}, {120, 120000}, {121, -1}, {255, -1}};
    for (const auto& c : cases) {
        // Levels 1 and 120 read the first and last entry filled by the fixture. Level 0 would need
        // index -1 and level 121 index 120, so both give -1 in place of a table read.
        m_Player.SetPlayerLev(c.level);
        m_Player.CalcMaxExp();
        EXPECT_EQ(m_Player.m_nMaxExp, c.max) << int(c.level);
    }
}

TEST_F(PlayerProgressTest, AFullDeityKeyReserveRefillsToTheNewLevel) {
    // "Full" is measured against the level before the rise. Level 5 holds 250 and level 6 holds
    // 300, so 250 becomes 300. With the new bar three times that counts as full, so 750 becomes
    // 900. 750 with the old bar and 100 are not full values and stay.
    const struct {
        const char* what;
        bool newBar;
        int32_t before, after;
    } cases[] = {
        {"full of the level before", false, 250, 300},
        {"not full stays", false, 100, 100},
        {"three times full with the new bar", true, 750, 900},
        {"three times full without the new bar stays", false, 750, 750},
    };
    m_Player.DeityState().m_bySetupDeityKeyID = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Switches().Set(FO_ENABLENEWGUARDKEYTIMEBAR, c.newBar ? 1 : 0);
        // The report of the case before raised the level to 6. Without this reset the next one
        // would be no rise.
        m_Player.SetPlayerLev(5);
        m_Player.SetConsciousness(c.before);
        ASSERT_EQ(Update(Exp(6, 1, 1)), 0);
        EXPECT_EQ(m_Player.DeityState().m_nConsciousness, c.after);
    }
}

// ---------------------------------------------------------------- careers

TEST_F(PlayerProgressTest, TheJobExperienceLimitFollowsTheMainPlayersCareerSlot) {
    const struct {
        const char* what;
        bool multiJob;
        int32_t slot;
        int32_t max;
    } cases[] = {
        {"slot 0", true, 0, 1001},
        {"slot 1 x 1.5, truncated", true, 1, 1501},
        {"slot 2 x 1.75, truncated", true, 2, 1751},
        {"switch off: the slot is ignored", false, 1, 1001},
    };
    for (int i = 0; i < 3; ++i) m_Player.AddMultiJob(i);
    // The slots and the pawn's own field get the same level 10. A different limit then comes from
    // the slot's factor and not from the level: 1001 x 1.5 = 1501.5 gives 1501, and 1001 x 1.75 =
    // 1751.75 gives 1751.
    for (auto& slot : m_Player.JobState().m_vecpMultiJob) slot->byJobLev = 10;
    m_Player.m_nJobLevel = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Switches().Set(FO_ENABLEMULTIPLEJOB, c.multiJob ? 1 : 0);
        m_Player.JobState().m_nMultiJobIndex = c.slot;
        m_Player.CalcJobMaxExp();
        EXPECT_EQ(m_Player.JobState().m_nMaxJobExp, c.max);
    }
}

TEST_F(PlayerProgressTest, CareerSlotsAreAppendedAndReadThroughTheCurrentIndex) {
    Switches().Set(FO_ENABLEMULTIPLEJOB, 1);
    m_Player.AddMultiJob(0);
    m_Player.AddMultiJob(5);  // appended, whatever the index: slot 1
    m_Player.AddMultiJob(1);  // exists: nothing
    ASSERT_EQ(m_Player.GetMultiJobCount(), 2);
    // The first slot starts at job level 1 and the appended second one at 60.
    EXPECT_EQ(m_Player.GetMultiJobInfo(0)->byJobLev, 1);
    EXPECT_EQ(m_Player.GetMultiJobInfo(1)->byJobLev, 60);
    EXPECT_EQ(m_Player.GetMultiJobInfo(2), nullptr);
    m_Player.SetPlayerLev(20);
    // Written to slot 1 while slot 0 is current. After the switch the 11 points cost 12, and level
    // 20 gives 100, so 88 remain.
    m_Player.GetMultiJobInfo(1)->InvestConstPoint = Points(11);
    m_Player.SetMultiJob(1);
    EXPECT_EQ(m_Player.GetJobLev(), 60);
    EXPECT_EQ(m_Player.GetRemainConstPoint(), 100 - 12);
    m_Player.SetMultiJob(7);  // no such slot: unchanged
    EXPECT_EQ(m_Player.JobState().m_nMultiJobIndex, 1);
    Switches().Set(FO_ENABLEMULTIPLEJOB, 0);
    // With the switch off the job level comes from the pawn's own field again, although slot 1 is
    // still the current index.
    m_Player.m_nJobLevel = 4;
    EXPECT_EQ(m_Player.GetJobLev(), 4);
}

TEST_F(PlayerProgressTest, JobLevelInSlotOneThroughTheServer) {
    Switches().Set(FO_ENABLEMULTIPLEJOB, 1);
    // 43 kind 0 makes slot 1 current (slots 0 and 1 from 42).
    ASSERT_EQ(Update(UpdatePayload(42, {{9, 1, 1}, {10, 2, 1}})), 0);
    ASSERT_EQ(Update(UpdatePayload(43, {{9, 1, 1}, {10, 2, 1}, {11, 0, 1}})), 0);
    EXPECT_EQ(m_Player.JobState().m_nMultiJobIndex, 1);
    EXPECT_EQ(m_Player.JobState().m_bMultiJobRunning, 1);
    NewChatLines();
    // Slot 1 was created at job level 60, so 61 is a rise. Its limit is (100 x 61 + 1) x 1.5 =
    // 9151.5, cut to 9151.
    ASSERT_EQ(Update(UpdatePayload(11, {{9, 61, 1}, {12, 77, 4}, {16, 5, 4}})), 0);
    EXPECT_EQ(m_Player.GetJobLev(), 61);
    EXPECT_EQ(m_Player.GetJobExp(), 5u);
    EXPECT_EQ(m_Player.JobState().m_nMaxJobExp, int32_t((100 * 61 + 1) * 1.5));
    EXPECT_EQ(NewChatLines(), (std::vector<std::u16string>{u"Job experience +77", u"Job level up!"}));
    EXPECT_EQ(m_Player.m_nJobLevel, 0);  // the pawn's own field is not the slot's
}

TEST_F(PlayerProgressTest, CareerAdvanceAndReturn) {
    // Career 2 has both a parent and a child in the fixture's chain, so the steps below can go up
    // and back down.
    m_Player.SetCareer(2);
    NewChatLines();
    // Advancing from 2 to 3 (notice kind 1) plays the career's effect.
    ASSERT_EQ(Update(UpdatePayload(13, {{9, 3, 1}, {10, 1, 1}})), 0);
    EXPECT_EQ(m_Player.GetCareer(), 3);
    // Notice kind 1 uses the common text 7100 for an advance. Kind 0, further down, uses the id in
    // the career's nStringID2, here 7101.
    EXPECT_EQ(NewChatLines(), (std::vector<std::u16string>{u"Knight: a new career"}));
    EXPECT_EQ(m_Player.m_vecEffects, (std::vector<std::u16string>{u"SYSTEM02.CJOB01@Bip01"}));
    // Going back to the parent: 7102 and no effect.
    m_Player.m_vecEffects.clear();
    ASSERT_EQ(Update(UpdatePayload(13, {{9, 2, 1}, {10, 1, 1}})), 0);
    EXPECT_EQ(m_Player.GetCareer(), 2);
    EXPECT_EQ(NewChatLines(), (std::vector<std::u16string>{u"Fighter: back again"}));
    EXPECT_TRUE(m_Player.m_vecEffects.empty());
    // Notice kind 0 shows the career's own text.
    ASSERT_EQ(Update(UpdatePayload(13, {{9, 3, 1}, {10, 0, 1}})), 0);
    EXPECT_EQ(NewChatLines(), (std::vector<std::u16string>{u"Knight: advanced"}));
    // A career the table lacks changes nothing.
    ASSERT_EQ(Update(UpdatePayload(13, {{9, 9, 1}, {10, 1, 1}})), 0);
    // Still 3 from the step before: the unknown id 9 was refused without an effect on the career.
    EXPECT_EQ(m_Player.GetCareer(), 3);
}

TEST_F(PlayerProgressTest, SlotMessagesRefuseUnknownCareersAndShortLists) {
    Switches().Set(FO_ENABLEMULTIPLEJOB, 1);
    // 44 with two slots, each 24 bytes from payload offset 20.
    auto setup = [](uint8_t count, uint8_t career0, uint8_t career1, size_t size) {
        // An entry holds career at 0, job level at 1, remaining points at 2, state at 4, job
        // experience at 8 and STR at 12. Slot 0 starts at payload offset 20, so its experience is
        // at 28; slot 1 starts at 20 + 24 = 44.
        return UpdatePayload(44, {{9, count, 1}, {10, 1, 1}, {11, 2, 1}, {20, career0, 1}, {21, 7, 1}, {22, 9, 2},
                                  {24, 1, 1}, {28, 300, 4}, {32, 11, 2}, {44, career1, 1}, {45, 60, 1}},
                             size);
    };
    ASSERT_EQ(Update(setup(2, 2, 3, 20 + 48)), 0);
    ASSERT_EQ(m_Player.GetMultiJobCount(), 2);
    EXPECT_EQ(m_Player.GetMultiJobInfo(0)->byCareer, 2);
    EXPECT_EQ(m_Player.GetMultiJobInfo(0)->byJobLev, 7);
    EXPECT_EQ(m_Player.GetMultiJobInfo(0)->wRemainConstPoint, 9);
    EXPECT_EQ(m_Player.GetMultiJobInfo(0)->nState, 1);
    EXPECT_EQ(m_Player.GetMultiJobInfo(0)->dwJobExp, 300u);
    EXPECT_EQ(m_Player.GetMultiJobInfo(0)->InvestConstPoint, Points(11));
    EXPECT_EQ(m_Player.GetMultiJobInfo(1)->byCareer, 3);
    EXPECT_EQ(m_Player.JobState().m_byMultiJobRate, 2);
    {
        // One entry short: dropped whole, logged.
        KLogCapture log;
        // Two slots need 20 + 2 x 24 = 68 bytes and 67 arrive. The careers differ from those
        // stored, so a slot taken over before the length check would show.
        EXPECT_EQ(Update(setup(2, 1, 1, 20 + 47)), 0);
        EXPECT_EQ(log.Count(u"KPlayerBase::S2CSetupMultiCareerInfo: 2 slots in 67 bytes, dropped"), 1u) << log.Dump();
        EXPECT_EQ(m_Player.GetMultiJobInfo(0)->byCareer, 2);
    }
    {
        // An unknown career keeps the slot's career (42, 43 and 44 alike).
        KLogCapture log;
        // The count of 1 makes slot 0 the one slot read. The fields of slot 1 are in the bytes all
        // the same and must leave the stored slot 1 alone. This message and the next log one
        // refusal each, which gives the 2 below.
        EXPECT_EQ(Update(setup(1, 200, 0, 20 + 24)), 0);
        EXPECT_EQ(Update(UpdatePayload(42, {{9, 1, 1}, {10, 99, 1}})), 0);
        EXPECT_EQ(m_Player.GetMultiJobInfo(0)->byCareer, 2);
        EXPECT_EQ(m_Player.GetMultiJobInfo(1)->byCareer, 3);
        EXPECT_EQ(log.Count(u"is not in the career table"), 2u) << log.Dump();
    }
}

// ---------------------------------------------------------------- life skills

TEST_F(PlayerProgressTest, AllLifeSkillExperienceNeedsOneEntryPerLearnedSkill) {
    KVector<SLifeSkillEntry>& list = m_Player.m_pUnfixDBData->vecLifeSkill;
    list.Resize(0);
    list.PushBack(SLifeSkillEntry{0, 3, 0, 5});
    list.PushBack(SLifeSkillEntry{2, 4, 0, 6});
    // An empty entry is not a learned skill: the messages below need two entries although the list
    // has three.
    list.PushBack(SLifeSkillEntry{});
    auto all = [](uint8_t count, size_t entries) {
        // Four bytes of head with the count at 0, then 8 bytes per skill: type at 0, level at 1
        // and experience at 4. The count and the number of entries are separate arguments so that
        // they can disagree.
        std::vector<uint8_t> m(4 + 8 * entries, 0);
        m[0] = count;
        for (size_t i = 0; i < entries; ++i) {
            m[4 + 8 * i] = uint8_t(i == 0 ? 0 : 2);
            m[5 + 8 * i] = uint8_t(10 + i);
            m[8 + 8 * i] = uint8_t(100 + i);
        }
        return m;
    };
    auto send = [this](const std::vector<uint8_t>& m) {
        CMessageReader reader(m.data(), m.size());
        return m_Player.S2CInitLifeSkillExp(reader);
    };
    EXPECT_EQ(send(all(1, 1)), -1);  // one entry short of the learned two
    EXPECT_EQ(send(all(2, 1)), -1);  // the count is right, the bytes are not
    // The entry still has its old values, so a refused message was not applied in part.
    EXPECT_EQ(list[0], (SLifeSkillEntry{0, 3, 0, 5}));
    EXPECT_EQ(send(all(2, 2)), 0);
    // Entries are matched to the skills of types 0 and 2, whose levels become 10 and 11; the
    // highest is then 11.
    EXPECT_EQ(list[0], (SLifeSkillEntry{0, 10, 0, 100}));
    EXPECT_EQ(list[1], (SLifeSkillEntry{2, 11, 0, 101}));
    EXPECT_EQ(m_Player.GetLifeSkillLev_Highest(), 11);
}

TEST_F(PlayerProgressTest, LifeSkillExperienceAndTheLearnedProductTypes) {
    KVector<SLifeSkillEntry>& list = m_Player.m_pUnfixDBData->vecLifeSkill;
    list.Resize(0);
    list.PushBack(SLifeSkillEntry{3, 2, 0, 0});
    list.PushBack(SLifeSkillEntry{1, 5, 0, 0});
    list.PushBack(SLifeSkillEntry{4, 49, 0, 0});
    // Type 0 is not in the list, so index 0 gives 5. Of the learned types 3 and 1, type 1 has the
    // higher level, 5 against 2, and is the answer for index 1.
    EXPECT_EQ(m_Player.GetLearnedProductType(0), 5);
    EXPECT_EQ(m_Player.GetLearnedProductType(1), 1);  // the highest of types 1-3
    EXPECT_EQ(m_Player.GetLearnedProductType(2), 4);
    EXPECT_EQ(m_Player.GetLearnedProductType(3), 5);
    EXPECT_EQ(m_Player.TransLearnedIndex2ProductType(2), 4);
    EXPECT_EQ(m_Player.TransLearnedIndex2ProductType(3), 5);
    // A 12-byte message: product type at 0, level at 1, the signed change at 4 and the new
    // experience at 8.
    auto exp = [this](uint8_t type, uint8_t level, int32_t change, uint32_t e) {
        std::vector<uint8_t> m(12, 0);
        m[0] = type;
        m[1] = level;
        for (int i = 0; i < 4; ++i) m[4 + i] = uint8_t(uint32_t(change) >> (8 * i));
        for (int i = 0; i < 4; ++i) m[8 + i] = uint8_t(e >> (8 * i));
        CMessageReader reader(m.data(), m.size());
        return m_Player.S2CSetLifeSkillExp(reader);
    };
    NewChatLines();
    EXPECT_EQ(exp(4, 50, 7, 1), 0);
    EXPECT_EQ(m_Player.GetLifeSkillLev(4), 50);
    EXPECT_EQ(int32_t(m_Player.GetLifeSkillData(4)), -1);  // level 50 has no limit
    EXPECT_EQ(exp(1, 5, -3, 2), 0);                         // same level, a loss
    EXPECT_EQ(m_Player.GetLifeSkillLev(1), 5);
    // Type 0 was not put in the list. The refusal also leaves no chat line, as the two lines
    // expected next show.
    EXPECT_EQ(exp(0, 1, 1, 1), -1);  // not learned
    EXPECT_EQ(NewChatLines(), (std::vector<std::u16string>{u"Skill experience +7", u"Skill experience -3"}));
}

// Both experience messages refresh the life-skill page (update type 28,
// also when no level changes); the single one names its product type in a
// debug line while debug output is on.
TEST_F(PlayerProgressTest, LifeSkillExperienceRefreshesThePageAndNamesItsType) {
    // A fresh manager starts with an empty update list, where the refresh requests can be counted.
    CModifyManager* modify = Singletons().Fresh<CModifyManager>();
    KVector<SLifeSkillEntry>& list = m_Player.m_pUnfixDBData->vecLifeSkill;
    list.Resize(0);
    list.PushBack(SLifeSkillEntry{2, 5, 0, 0});
    // Counts this player's requests of type 28 and then empties the list, so a second call sees
    // just the requests made since the first.
    auto page28 = [&] {
        size_t n = 0;
        for (const auto& [pawn, type] : modify->m_vecUpdates) n += pawn == &m_Player && type == 28 ? 1 : 0;
        modify->m_vecUpdates.clear();
        return n;
    };
    DebugLevel().Show(true);
    NewChatLines();
    std::vector<uint8_t> m(12, 0);
    m[0] = 2;
    m[1] = 5;  // the same level, no level-up text
    m[4] = 3;
    m[8] = 40;
    CMessageReader one(m.data(), m.size());
    ASSERT_EQ(m_Player.S2CSetLifeSkillExp(one), 0);
    EXPECT_EQ(page28(), 1u);
    const std::vector<std::u16string> lines = NewChatLines();
    ASSERT_FALSE(lines.empty());
    // The debug line comes after the experience text, hence back(). Its colon is the full-width
    // one, and the comparison is exact.
    EXPECT_EQ(lines.back(), u"Debug：S2CSetLifeSkillExp() OK ProductType=2");
    // The message for the whole list, with one entry: count 1, then type 2 at level 6. It matches
    // the single learned skill, so it is accepted.
    std::vector<uint8_t> all(12, 0);
    all[0] = 1;
    all[4] = 2;
    all[5] = 6;
    CMessageReader every(all.data(), all.size());
    ASSERT_EQ(m_Player.S2CInitLifeSkillExp(every), 0);
    EXPECT_EQ(page28(), 1u);
}

// ---------------------------------------------------------------- money

TEST_F(PlayerProgressTest, AGoldRiseAboveTwoToThe31IsShownWhole) {
    // The rise from -2000000000 to 2000000000 is 4000000000, which does not fit in 32 bits. The
    // difference has to be taken and printed as a 64-bit number.
    m_Player.m_nGold = -2000000000;
    NewChatLines();
    ASSERT_EQ(Update(UpdatePayload(1, {{9, 0, 1}, {12, 2000000000, 4}})), 0);
    EXPECT_EQ(m_Player.m_nGold, 2000000000);
    ASSERT_EQ(Update(UpdatePayload(1, {{9, 1, 1}, {12, -1, 4}})), 0);
    EXPECT_EQ(m_Player.m_nSilver, -1);  // sign-extended, told as a fall
    ASSERT_EQ(Update(UpdatePayload(1, {{9, 1, 1}, {12, -1, 4}})), 0);  // equal: nothing
    EXPECT_EQ(NewChatLines(), (std::vector<std::u16string>{u"Gold +4000000000", u"Silver -1"}));
    KLogCapture log;
    // Type 2 is neither gold nor silver. The message is logged and still returns 0, and the money
    // stays as it was.
    ASSERT_EQ(Update(UpdatePayload(1, {{9, 2, 1}, {12, 5, 4}})), 0);
    EXPECT_EQ(m_Player.m_nGold, 2000000000);
    EXPECT_EQ(log.Count(u"KPlayerBase::S2CSetGold: gold type 2 refused"), 1u) << log.Dump();
}

TEST_F(PlayerProgressTest, MoneyChecksAndTheCap) {
    // 1000 below the cap of 2140000000, so adding 1000 just fits and 1001 does not.
    m_Player.m_nGold = 2139999000;
    m_Player.m_nSilver = 50;
    const struct {
        const char* what;
        int64_t amount;
        int32_t strict, goldType;
        int result;
        int64_t remainder;
    } cases[] = {
        {"gold, strict, enough", 1000, 1, 0, 1, 2139998000},
        {"gold, strict, negative", -1, 1, 0, 0, 0},
        {"gold, loose, negative passes", -5, 0, 0, 1, 77},
        {"gold, too much", 2139999001, 1, 0, 0, 0},
        {"a type above 1 is gold", 1000, 1, 7, 1, 2139998000},
        {"silver, enough", 20, 1, 1, 1, 30},
        {"silver, short", 51, 1, 1, 0, 77},
    };
    for (const auto& c : cases) {
        // 77 tells a remainder that was written as 0 from one that was not touched. The refused
        // gold cases write 0, while the loose negative case and the short silver case leave 77.
        int64_t remainder = 77;
        EXPECT_EQ(m_Player.CheckSufficientGoldByGoldType(c.amount, &remainder, c.strict, c.goldType), c.result)
            << c.what;
        EXPECT_EQ(remainder, c.remainder) << c.what;
    }
    EXPECT_EQ(m_Player.CanAddGold(1000), 1);
    EXPECT_EQ(m_Player.CanAddGold(1001), 0);
    EXPECT_EQ(m_Player.CanAddGold(-1), 0);
    EXPECT_EQ(m_Player.CanAddSilver(2139999950), 1);
    EXPECT_EQ(m_Player.CanAddSilver(2139999951), 0);
    int64_t out = 0;
    EXPECT_EQ(m_Player.GetGoldByGoldType(out, 1), 1);
    EXPECT_EQ(out, 50);
    // As in the check above, a type other than 1 reads the gold.
    EXPECT_EQ(m_Player.GetGoldByGoldType(out, 3), 1);
    EXPECT_EQ(out, 2139999000);
}

// A sum past the cap is refused however large the amount (no overflow of
// held + amount).
TEST_F(PlayerProgressTest, HugeAmountsNeverPassTheCap) {
    // 2139999000 + INT64_MAX would overflow a signed 64-bit number, which C++ leaves undefined, so
    // the check must not depend on that sum. -2147483648 + 2140000000 is far below the cap and
    // passes. A negative amount is refused, down to INT64_MIN.
    const struct {
        int64_t held, amount;
        int result;
    } cases[] = {
        {0, 2140000000, 1},
        {1, 2140000000, 0},
        {0, 2140000001, 0},
        {2139999000, INT64_MAX, 0},
        {-2147483648LL, INT64_MAX, 0},
        {-2147483648LL, 2140000000, 1},
        {5, INT64_MIN, 0},
    };
    for (const auto& c : cases) {
        m_Player.m_nGold = c.held;
        m_Player.m_nSilver = c.held;
        EXPECT_EQ(m_Player.CanAddGold(c.amount), c.result) << c.held << " + " << c.amount;
        EXPECT_EQ(m_Player.CanAddSilver(c.amount), c.result) << c.held << " + " << c.amount;
    }
}

// 32/9 stores the chip count; 36/4 type 34 sets the actor's flag word;
// 36/4 type 28 dyes the cloak only for position 12.
TEST_F(PlayerProgressTest, KeyChipsTheActorMaskAndTheCloakColour) {
    // Like UpdatePayload() but without the type byte, because the handlers are called directly
    // here: the id at 0 to 7, then the single bytes a case names.
    auto payload = [](size_t size, std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
        std::vector<uint8_t> m(size, 0);
        for (int i = 0; i < 8; ++i) m[size_t(i)] = uint8_t(kPlayerId >> (8 * i));
        for (auto [at, v] : bytes) m[at] = v;
        return m;
    };
    // The count is stored as sent, also when it repeats or falls to 0.
    for (uint8_t count : {7, 2, 2, 0}) {
        const std::vector<uint8_t> m = payload(9, {{8, count}});
        CMessageReader reader(m.data(), m.size());
        ASSERT_EQ(m_Player.S2CSetKeyChip(reader), 0);
        EXPECT_EQ(m_Player.m_byKeyChip, count);
    }
    // Flag 0 gives the full mask. 1 and 200 give the same one, so the flag is tested for being
    // non-zero and not for being 1.
    const struct {
        uint8_t flag;
        uint16_t mask;
    } masks[] = {{1, 0x8080}, {0, 0xFFFF}, {200, 0x8080}};
    for (const auto& c : masks) {
        const std::vector<uint8_t> m = payload(10, {{9, c.flag}});
        CMessageReader reader(m.data(), m.size());
        ASSERT_EQ(m_Player.S2CSetActorMask(reader), 0);
        EXPECT_EQ(m_Player.PawnState().m_wActorMask, c.mask) << int(c.flag);
    }
    const uint16_t before = m_Player.PawnState().m_wActorMask;
    // Nine bytes end just before the flag at offset 9.
    const std::vector<uint8_t> shortMask = payload(9, {});
    CMessageReader shortReader(shortMask.data(), shortMask.size());
    EXPECT_EQ(m_Player.S2CSetActorMask(shortReader), -1);
    EXPECT_EQ(m_Player.PawnState().m_wActorMask, before) << "a short message changes nothing";
    // Only position 12 (the cloak) takes the colour into its worn record.
    ASSERT_EQ(m_Player.CreateUnfixDBData_NonLogin(), 0);  // the worn records
    CCompItemData* cloak = nullptr;
    ASSERT_GE(m_Player.GetDollEquip(12, cloak), 0);
    ASSERT_NE(cloak, nullptr);
    cloak->SetItemID(5);
    // Positions 11 and 13 are sent first, while the cloak still has no dye. If 12 came first, its
    // colours would hide a wrong write by the others.
    const struct {
        uint8_t position;
        uint8_t dye[3];
    } colours[] = {{11, {0, 0, 0}}, {13, {0, 0, 0}}, {12, {10, 20, 30}}};
    for (const auto& c : colours) {
        const std::vector<uint8_t> m = payload(13, {{9, 10}, {10, 20}, {11, 30}, {12, c.position}});
        CMessageReader reader(m.data(), m.size());
        EXPECT_EQ(m_Player.S2CUpdateColorInfo(reader), 0);
        EXPECT_EQ(cloak->GetDyeColor1(), c.dye[0]) << int(c.position);
        EXPECT_EQ(cloak->GetDyeColor2(), c.dye[1]) << int(c.position);
        EXPECT_EQ(cloak->GetDyeColor3(), c.dye[2]) << int(c.position);
    }
}

TEST_F(PlayerProgressTest, ABattleScoreFallShowsTheDifference) {
    m_Player.TeamState().m_dwBattleScore = 5;
    NewChatLines();
    // The player's id in the first eight bytes and the new score at 8. Going from 5 to 3 is told
    // as "Score -2".
    std::vector<uint8_t> m(12, 0);
    for (int i = 0; i < 8; ++i) m[size_t(i)] = uint8_t(kPlayerId >> (8 * i));
    m[8] = 3;
    CMessageReader reader(m.data(), m.size());
    ASSERT_EQ(m_Player.S2CSetBattleScore(reader), 0);
    EXPECT_EQ(m_Player.TeamState().m_dwBattleScore, 3u);
    EXPECT_EQ(NewChatLines(), (std::vector<std::u16string>{u"Score -2"}));
}

// 29/68 kind 1: the side's notice comes as a board over the picture
// "SYS.014", red text for side 1, cyan for the other, in, held and out in
// 2 s each. 29/71 asks the shown life-skill page for its battle record.
TEST_F(PlayerProgressTest, TheBattlegroundSideNoticeIsABoardAndTheBonusRefreshesTheLifeSkillPage) {
    CTransitionManager* transitions = Singletons().Fresh<CTransitionManager>();
    const int32_t width = KWindowManager::Instance()->m_nScreenWidth;
    const struct {
        uint8_t side;
        const char16_t* text;
        KColor colour;
    } cases[] = {{1, u"Side one", KColor(0xFF, 0xF2, 0x00, 0x00)}, {2, u"Side two", KColor(0xFF, 0x2E, 0xE6, 0xFF)}};
    for (const auto& c : cases) {
        m_Player.m_nCampMask = c.side;  // the battlegrounds part the players by camp mask
        std::vector<uint8_t> bytes(20, 0);
        bytes[10] = 1;
        CMessageReader notice(bytes.data(), bytes.size());
        ASSERT_EQ(m_Player.S2CBattleGroundMessageNotify(notice), 0);
        ASSERT_GT(transitions->m_vecTopLevel.Count(), 0);
        // The newest transition is the last in the list, and the check above makes sure that there
        // is one. The cast gives null if it is not a board.
        auto* board = dynamic_cast<KBoardTransition*>(transitions->m_vecTopLevel[transitions->m_vecTopLevel.Count() - 1]);
        ASSERT_NE(board, nullptr);
        // The 256-wide board is centred on the screen: a width of 1024 would put its left edge at
        // 384.
        EXPECT_EQ(board->m_rcBoard.nX, (width - 256) / 2);
        EXPECT_EQ(board->m_rcBoard.nY, 100);
        EXPECT_EQ(board->m_rcBoard.nWidth, 256);
        EXPECT_EQ(board->m_rcBoard.nHeight, 128);
        ASSERT_EQ(board->m_vecText.Count(), 1);
        EXPECT_EQ(board->m_vecText[0]->m_strText.View(), c.text);
        EXPECT_EQ(board->m_vecText[0]->m_oColor, c.colour);
        EXPECT_EQ(board->m_vecText[0]->m_nY, 136);
        EXPECT_EQ(board->m_vecText[0]->m_nFontSize, 32);
        EXPECT_FLOAT_EQ(board->m_fInTime, 2.0f);
        EXPECT_FLOAT_EQ(board->m_fHoldTime, 2.0f);
        EXPECT_FLOAT_EQ(board->m_fOutTime, 2.0f);
    }
    m_Player.m_nCampMask = 0;
    // The hook is a plain function pointer, so the lambda cannot capture and needs a static
    // counter. It is set to 0 by itself because a static keeps its value when the test is run
    // again in the same process.
    static int s_nDetail = 0;
    s_nDetail = 0;
    ValueScope<void (*)()> detail(SCharacterPageHooks::s_pfnUpdateShownLifeSkillDetail, [] { ++s_nDetail; });
    std::vector<uint8_t> bonus(12, 0);
    bonus[8] = 7;
    CMessageReader reader(bonus.data(), bonus.size());
    ASSERT_EQ(m_Player.S2CSetBonus(reader), 0);
    EXPECT_EQ(s_nDetail, 1);
}

// ---------------------------------------------------------------- small states

TEST_F(PlayerProgressTest, ATimedChatBanCountsDownOnTheTicksItIsGiven) {
    // Ban state at offset 9 and its time at 12.
    ASSERT_EQ(Update(UpdatePayload(41, {{9, 1, 1}, {12, 90, 4}})), 0);
    EXPECT_EQ(m_Player.ChatState().m_byChatBanState, 1);
    // The steps build on each other: 90 - 30 = 60, 60 - 59.5 = 0.5, and the last 0.5 ends the ban.
    // A further tick leaves the time at 0 and does not take it below.
    const struct {
        double dt;
        uint8_t state;
        double left;
    } steps[] = {{30.0, 1, 60.0}, {59.5, 1, 0.5}, {0.5, 0, 0.0}, {10.0, 0, 0.0}};
    for (const auto& s : steps) {
        m_Player.TickChatBanTime(s.dt);
        EXPECT_EQ(m_Player.ChatState().m_byChatBanState, s.state);
        EXPECT_DOUBLE_EQ(m_Player.ChatState().m_dChatBanTime, s.left);
    }
    // A permanent ban does not count down.
    ASSERT_EQ(Update(UpdatePayload(41, {{9, 2, 1}, {12, 5, 4}})), 0);
    m_Player.TickChatBanTime(100.0);
    EXPECT_EQ(m_Player.ChatState().m_byChatBanState, 2);
    EXPECT_DOUBLE_EQ(m_Player.ChatState().m_dChatBanTime, 5.0);
    // Another player's ban is not kept.
    ProgressPlayer other;
    other.m_bMainPlayer = 0;
    ASSERT_EQ(Update(other, UpdatePayload(41, {{9, 1, 1}, {12, 5, 4}})), 0);
    EXPECT_EQ(other.ChatState().m_byChatBanState, 0);
}

TEST_F(PlayerProgressTest, PvpValuesAreHeldToTenThousand) {
    // Both ends of the range are tried inside, on and beyond the limit: 10001 becomes 10000 and
    // -20000 becomes -10000.
    const struct {
        int32_t value, kept;
    } cases[] = {{-20000, -10000}, {-10000, -10000}, {-1, -1}, {0, 0}, {9999, 9999}, {10001, 10000}};
    for (const auto& c : cases) {
        m_Player.SetPVPInfo(c.value);
        EXPECT_EQ(m_Player.GetPVPInfo(), c.kept) << c.value;
    }
}

TEST_F(PlayerProgressTest, SignFlagsLiveInTheMainPlayersBlock) {
    EXPECT_FALSE(m_Player.GetSignFlagUnfixDataByFlagID(3));
    // Flag n is bit n % 8 of byte n / 8. 1023 is therefore bit 7 of byte 127, which reads 0x80
    // once it is set.
    m_Player.SetSignFlagUnfixDataByFlagID(1023, true);
    EXPECT_EQ(m_Player.ActivityState().m_abySignFlag[127], 0);  // the switch is off
    Switches().Set(FO_ENABLESIGN, 1);
    ProgressPlayer other;
    other.m_bMainPlayer = 0;
    // Set through another pawn but found in m_Player's block.
    other.SetSignFlagUnfixDataByFlagID(1023, true);  // whichever pawn is asked
    EXPECT_EQ(m_Player.ActivityState().m_abySignFlag[127], 0x80);
    EXPECT_TRUE(m_Player.GetSignFlagUnfixDataByFlagID(1023));
    // 1024 would need byte 128. It is ignored on writing and reads as false.
    m_Player.SetSignFlagUnfixDataByFlagID(1024, true);
    EXPECT_FALSE(m_Player.GetSignFlagUnfixDataByFlagID(1024));
    m_Player.SetSignFlagUnfixDataByFlagID(1023, false);
    EXPECT_FALSE(m_Player.GetSignFlagUnfixDataByFlagID(1023));
}

TEST_F(PlayerProgressTest, AMissingLookRecordGivesZerosAndALogLine) {
    m_Player.SetCharacterType(200);
    // Filled with ones, so the zeros checked below must have been written by the failed calls.
    uint32_t box[2] = {1, 1};
    float camera[3] = {1, 1, 1};
    KLogCapture log;
    EXPECT_EQ(m_Player.GetDefaultBoundingBoxData(box, 0, 0), -1);
    EXPECT_EQ(m_Player.GetRidingCameraPosData(camera, 1, 3), -1);
    EXPECT_EQ(box[0] | box[1], 0u);
    EXPECT_EQ(camera[0] + camera[1] + camera[2], 0.0f);
    EXPECT_EQ(log.Count(u"no look record of character type 200"), 2u) << log.Dump();
}

TEST_F(PlayerProgressTest, ThePawnsCollisionBoxIsTheLookRecordsOnFootAndRiding) {
    // A record for character type 2 with different numbers in its boxes, so that a result shows
    // which box was taken. Ride boxes 0 and 3 are the ones the cases ask for.
    SPCAttrData look;
    look.m_oBoxData = SBoundingBoxData{120, 30, 80, 5};
    look.m_aRideBox[0] = SBoundingBoxData{140, 35, 85, 6};
    look.m_aRideBox[3] = SBoundingBoxData{150, 40, 90, 7};
    ASSERT_EQ(CPlayerAttrManager::Instance()->SetSkelMeshData(2, look), 0);
    // What the pawn's own riding, dismounting and transformation ends ask.
    KPawnBase& pawn = m_Player;
    const struct {
        const char* what;
        uint8_t type;
        int32_t riding, mount;
        uint16_t box[4];
    } cases[] = {
        {"on foot", 2, 0, 3, {120, 30, 80, 5}},
        {"on the mount of index 3", 2, 1, 3, {150, 40, 90, 7}},
        {"a mount index past the record's takes box 0", 2, 1, 13, {140, 35, 85, 6}},
        {"no look record: the pawn's default box", 7, 0, 0, {20, 20, 20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_Player.SetCharacterType(c.type);
        // Starts with ones, so a box that was not filled in would differ from every expected one.
        uint16_t box[4] = {1, 1, 1, 1};
        KLogCapture log;
        pawn.GetDefaultBoundingBoxData(box, c.riding, c.mount);
        EXPECT_EQ(std::vector<uint16_t>(box, box + 4), std::vector<uint16_t>(c.box, c.box + 4));
    }
    // Getting off a mount gives the pawn the box of its look record.
    m_Player.SetCharacterType(2);
    // Turns the on-foot box into a collision box with the same function a pawn uses, so the test
    // needs no conversion rule of its own. Dismount() has to end with the same extents and centre
    // height.
    KPlayerBase reference;
    reference.SetupCollectionData(cases[0].box);
    m_Player.Dismount();
    EXPECT_EQ(m_Player.m_OBB.m_vExtent.x, reference.m_OBB.m_vExtent.x);
    EXPECT_EQ(m_Player.m_OBB.m_vExtent.z, reference.m_OBB.m_vExtent.z);
    EXPECT_EQ(m_Player.m_OBB.m_vLocalCenter.z, reference.m_OBB.m_vLocalCenter.z);
}

TEST_F(PlayerProgressTest, PotentialsRenewTheAuraAndTellTheResult) {
    // The steps build on each other, and the aura follows the highest potential that counts. 3
    // gives no aura, 4 gives APOST01.001 and 10 gives APOST01.004; when the 10 drops to 1, the HP
    // potential of 4 decides again. The failure sound goes with a report that does not raise its
    // potential.
    const struct {
        const char* what;
        int kind;
        uint8_t element, level;
        const char16_t* aura;
        const char16_t* sound;
    } steps[] = {
        {"general to 3: no aura", 25, 0, 3, u"", u"MAGHIT/014"},
        {"HP to 4: the first aura", 30, 0, 4, u"APOST01.001", u"MAGHIT/014"},
        {"HP again at 4: the failure sound", 30, 0, 4, u"APOST01.001", u"MAGHIT/FAILURE"},
        {"element 0 is not counted", 26, 0, 12, u"APOST01.001", u"MAGHIT/014"},
        {"element 6 attack to 10", 26, 6, 10, u"APOST01.004", u"MAGHIT/014"},
        {"element 7 is ignored", 27, 7, 12, u"APOST01.004", u"MAGHIT/014"},
        {"element 6 attack down to 1, HP 4 remains", 26, 6, 1, u"APOST01.001", u"MAGHIT/FAILURE"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_EQ(Update(UpdatePayload(29, {{9, s.level, 1}, {10, s.kind, 1}, {11, s.element, 1}})), 0);
        EXPECT_EQ(m_Player.PawnState().m_strPotentialAura.View(), std::u16string_view(s.aura));
        EXPECT_EQ(m_Player.PawnState().m_strLastProgressSound.View(), std::u16string_view(s.sound));
    }
    // Element 0 is stored although it has no say in the aura.
    EXPECT_EQ(m_Player.GetElemAtkPotentialLev(0), 12);
    EXPECT_EQ(m_Player.GetElemDefPotentialLev(6), 0);
}

TEST_F(PlayerProgressTest, ReSpawningTheEffectsBringsThePotentialAuraBack) {
    // A warp's end or a new model erases every emitter of the pawn; the aura
    // of the highest potential comes back with the equipment's effects.
    ASSERT_EQ(Update(UpdatePayload(29, {{9, 8, 1}, {10, 25, 1}, {11, 0, 1}})), 0);
    // Forgets the effect of the report above, so that what is listed next was started by
    // ReSpawnEffect().
    m_Player.m_vecEffects.clear();
    m_Player.ReSpawnEffect();
    EXPECT_EQ(m_Player.m_vecEffects, (std::vector<std::u16string>{u"APOST01.003@Bip01"}));
    EXPECT_EQ(m_Player.PawnState().m_strPotentialAura.View(), std::u16string_view(u"APOST01.003"));
}

// An aura that ends on its own leaves no handle behind for the next change
// to destroy.
TEST_F(PlayerProgressTest, AnEndedAuraIsForgotten) {
    // The emitter lives on this test's stack, so a handle kept past this point would refer to an
    // object that is gone.
    KEmitterActor aura;
    m_Player.PawnState().m_pPotentialAura = &aura;
    m_Player.EraseEmitter(&aura);
    EXPECT_EQ(m_Player.PawnState().m_pPotentialAura, nullptr);
}

// An aura the model no longer lists (all its effects erased at once for a
// new look) is never followed by the next change: only forgotten.
TEST_F(PlayerProgressTest, AnAuraTheModelNoLongerListsIsNotTouchedByTheNextChange) {
    // A live emitter the model does not list stands for the ended one: the
    // change must not reach it through the handle.
    auto* gone = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    ASSERT_FALSE(gone->IsDestroyed());
    m_Player.PawnState().m_pPotentialAura = gone;
    // A change of potential replaces the aura, which is the moment the old handle would be used.
    // The emitter must stay alive because the model doesn't list it.
    m_Player.SetHPPotentialLev(6, 1);
    EXPECT_FALSE(gone->IsDestroyed());
    EXPECT_NE(m_Player.PawnState().m_pPotentialAura, gone);
    // The change left this emitter alone, so the test has to end it itself.
    gone->Destroy();
}

// ---------------------------------------------------------------- bad input

TEST_F(PlayerProgressTest, ShortUpdatesAreLoggedAndChangeNothing) {
    const struct {
        uint8_t type;
        const char16_t* line;
    } cases[] = {
        {0, u"KPlayerBase::S2CSetExp: short update"},
        {1, u"KPlayerBase::S2CSetGold: short message"},
        {2, u"KPlayerBase::S2CSetConst: short update"},
        {11, u"KPlayerBase::S2CSetJobExp: short update"},
        {13, u"KPlayerBase::S2CChangeCareer: short update"},
        {29, u"KPlayerBase::S2CUpdatePotentialInfo: short update"},
        {41, u"KPlayerBase::S2CSetChatBan: short message"},
        {42, u"KPlayerBase::S2CAddMultiCareerInfo: short update"},
        {44, u"KPlayerBase::S2CSetupMultiCareerInfo: short update"},
    };
    // Values other than 0, so that a handler writing zeros from a short message would show.
    m_Player.SetPlayerLev(9);
    m_Player.m_nGold = 5;
    for (const auto& c : cases) {
        // Nine bytes hold the object id and the type and not one field of it.
        std::vector<uint8_t> bytes = UpdatePayload(c.type, {}, 9);
        KLogCapture log;
        // The update as a whole still returns 0. A short type is told by its log line, not by the
        // result.
        EXPECT_EQ(Update(bytes), 0) << int(c.type);
        EXPECT_EQ(log.Count(c.line), 1u) << int(c.type) << "\n" << log.Dump();
    }
    EXPECT_EQ(m_Player.GetLev(), 9);
    EXPECT_EQ(m_Player.m_nGold, 5);
    EXPECT_EQ(m_Player.GetMultiJobCount(), 0);
}

}  // namespace

// Each career slot keeps its own shortcut links: slot 0 (and every slot with
// the switch off) is the player's one set.
TEST_F(PlayerProgressTest, EachCareerSlotHasItsOwnShortcutSet) {
    Switches().Set(FO_ENABLEMULTIPLEJOB, 1);
    m_Player.AddMultiJob(0);
    m_Player.AddMultiJob(1);
    CPlayerShortcut* first = m_Player.GetPlayerShortcut();
    EXPECT_EQ(first, &m_Player.SkillAreaState().m_oPlayerShortcut);
    m_Player.SetMultiJob(1);
    CPlayerShortcut* second = m_Player.GetPlayerShortcut();
    EXPECT_NE(second, first);
    EXPECT_EQ(m_Player.GetPlayerShortcut(), second) << "the same set each time";
    // The const version must find the same set as the other one.
    EXPECT_EQ(static_cast<const KPlayerBase&>(m_Player).GetPlayerShortcut(), second);
    Switches().Set(FO_ENABLEMULTIPLEJOB, 0);
    EXPECT_EQ(m_Player.GetPlayerShortcut(), first);
    Switches().Set(FO_ENABLEMULTIPLEJOB, 1);
    m_Player.SetMultiJob(0);
    EXPECT_EQ(m_Player.GetPlayerShortcut(), first);
    // The player has slots 0 and 1, so index 5 points to none. The player's own set is used in
    // place of a slot's.
    m_Player.JobState().m_nMultiJobIndex = 5;  // outside the slots
    EXPECT_EQ(m_Player.GetPlayerShortcut(), first);
}

namespace {

// Shared by the hooks below, which are plain function pointers and so cannot capture a local list.
std::vector<std::string> g_vecProgressHookCalls;

// The windows that follow the experience, the level and the career slots:
// the character window's state page and multi-career page, the guide button
// and the guard key bar, each asked through its face when its report comes.
TEST_F(PlayerProgressTest, ReportsAskTheirWindowsThroughTheFaces) {
    g_vecProgressHookCalls.clear();
    ValueScope<void (*)()> exp(SCharacterPageHooks::s_pfnUpdateStatePageExp,
                               [] { g_vecProgressHookCalls.push_back("exp"); });
    ValueScope<void (*)(int32_t)> now(SCharacterPageHooks::s_pfnSetNowKeyOfSoul, [](int32_t slot) {
        g_vecProgressHookCalls.push_back("now " + std::to_string(slot));
    });
    ValueScope<void (*)(int32_t)> open(SCharacterPageHooks::s_pfnSetOpenKeyOfSoul, [](int32_t slot) {
        g_vecProgressHookCalls.push_back("open " + std::to_string(slot));
    });
    ValueScope<void (*)(uint8_t, double)> timer(SCharacterPageHooks::s_pfnShowSwitchTimer, [](uint8_t count, double) {
        g_vecProgressHookCalls.push_back("timer " + std::to_string(count));
    });
    ValueScope<void (*)()> guide(STeamPanelHooks::s_pfnRefreshGuideButton,
                                 [] { g_vecProgressHookCalls.push_back("guide"); });
    ValueScope<void (*)()> guard(SGuardKeyWindowHooks::s_pfnRefreshUI,
                                 [] { g_vecProgressHookCalls.push_back("guard"); });
    Switches().Set(FO_ENABLEMULTIPLEJOB, 1);
    Switches().Set(FO_ENABLEGUIDE, 1);
    Switches().Set(FO_ENABLENEWGUARDKEYTIMEBAR, 1);
    m_Player.SetPlayerLev(5);
    m_Player.SetConsciousness(1);  // not full: the bar is redrawn
    // The cases run in this order on one player: the level goes 5, 6, 6, 4, and slot 1 has to be
    // added before it can be made current or opened. The calls are compared in order, so a level
    // change must reach the guard key bar, then the guide button, then the experience. The timer
    // is shown when offset 10 is 1, with the number from offset 11.
    const struct {
        const char* what;
        std::vector<uint8_t> report;
        std::vector<std::string> calls;
    } cases[] = {
        {"a level rise", Exp(6, 10, 10), {"guard", "guide", "exp"}},
        {"the same level", Exp(6, 10, 20), {"exp"}},
        {"a level drop", Exp(4, -10, 0), {"guard", "guide", "exp"}},
        {"job experience", UpdatePayload(11, {{9, 1, 1}, {12, 5, 4}, {16, 5, 4}}), {"exp"}},
        {"slot 1 added", UpdatePayload(42, {{9, 1, 1}, {10, 2, 1}}), {}},
        {"slot 1 current", UpdatePayload(43, {{9, 1, 1}, {10, 2, 1}, {11, 0, 1}}), {"now 1"}},
        {"slot 1 opened", UpdatePayload(43, {{9, 1, 1}, {10, 2, 1}, {11, 1, 1}}), {"open 1"}},
        {"the timer running", UpdatePayload(44, {{9, 0, 1}, {10, 1, 1}, {11, 3, 1}}), {"timer 3"}},
        {"the timer stopped", UpdatePayload(44, {{9, 0, 1}, {10, 0, 1}, {11, 3, 1}}), {}},
    };
    for (const auto& c : cases) {
        // Emptied before the report, so an expected empty list means that this report asked no
        // window.
        g_vecProgressHookCalls.clear();
        EXPECT_EQ(Update(c.report), 0) << c.what;
        EXPECT_EQ(g_vecProgressHookCalls, c.calls) << c.what;
    }
}

}  // namespace
