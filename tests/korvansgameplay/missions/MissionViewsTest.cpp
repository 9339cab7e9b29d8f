// The quest log's three mission views: the reward view (heights, rows,
// money colours, bonus conditions and texts, the choice getters, picture
// indexes), the requirement view (heights, line forms, links, battleground
// decoding, the time row) and the detail view (heights, order, scrolling,
// missing children).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BackPictureTestSupport.h"
#include "ConfigTreeWriter.h"

#include "GameScopes.h"
#include "ExceptionHistoryCases.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "character/CharacterTables.h"
#include "ValueScope.h"
#include "KLogCapture.h"
#include "files/KSystemConfig.h"
#include "HudTestSupport.h"
#include "WindowTestSupport.h"
#include "base/GameMessageHooks.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "deity/DeityKeyManager.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "missions/KMissionDetail.h"
#include "missions/KMissionRequire.h"
#include "missions/KMissionReward.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/PlayerMissionState.h"
#include "base/KPlayerFace.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KRichEditor.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

namespace {

// The one mission id shared by the mission record, the quest message, the reward views and, where
// a test sets it, the player's current quest. Bonus conditions resolve because these agree, so a
// test that wants "no data" gives its view another id, such as 99.
constexpr uint16_t kQuest = 5;

// Fixture for the view tests. It builds text tables, an item table, empty NPC, map, mission and
// deity key managers, a main player and two dialogs, then lets each test fill a view and read back
// either its fields or the texts it sent to the recording renderer. Tests reach the shared
// managers through the raw pointers below, so a test that replaces a manager must also update its
// pointer.
class MissionViewsTest : public GameTestFixture {
protected:
    MissionViewsTest() : m_Tree("missionviews"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        Region().Set(0);
        // Short, distinct texts stand under the ids the views look up, so an expected string shows
        // which ids it was joined from. For example "(count 2/3)-lap 2" is 7057 followed by 7056.
        // The two tables built from this list must hold the same ids in the same order.
        std::vector<std::pair<uint32_t, std::string>> strings{
            {7002, "EXP"}, {7006, "margin"}, {7007, "(try %d of %d)"}, {7011, "JOB"},
            {7012, "Time %u:%02u"}, {7021, "Objective"}, {7022, "Description"}, {7023, "Choose one"},
            {7024, "Rewards"}, {7025, "You get"}, {7027, "(round %d/%d)"}, {7028, "(step %d of %d)"},
            {7029, "Item"}, {7031, "Requirements"}, {7032, "Items"}, {7039, "-done"},
            {7048, "Chips"}, {7049, "Key"}, {7052, "Not on this try"}, {7056, "-lap %d"}, {7057, "(count %d/%d)"},
            {7097, "Go there"}, {13951, "Hunt-"}, {13984, "-rounds-"}, {13964, "Join"},
            {2400, "kills"}, {50829, "Dedication"}};
        // The list above is not quite ascending (13984 stands before 13964). Its smallest id is
        // 2400 and the fixed rows written first end at 1299, so sorting just this part leaves the
        // whole table ascending.
        std::sort(strings.begin(), strings.end());  // the tables are read in id order
        std::string base = "#id\tnote\ttype\tcentre\n1\tx\t0\t0\n2\tx\t1\t3\n1199\tx\t0\t0\n1296\tx\t0\t0\n"
                           "1297\tx\t0\t0\n1298\tx\t0\t0\n1299\tx\t0\t0\n";
        std::string home = "#id\ttext\n1\tHello %s\n2\tDone\n1199\t%d seconds\n1296\tOK\n1297\tCancel\n1298\tYes\n"
                           "1299\tNo\n";
        for (const auto& [id, text] : strings) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        // Init comes after the tables are written to the scratch tree, because it loads them. The
        // log is captured around it so that a failed load prints its reason with the assertion.
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        KLogCapture log;
        EXPECT_EQ(m_pStrings->Init(), 0) << log.Dump();
        m_pItems = Singletons().Fresh<CItemManager>();
        // A thousand slots cover ids 0 to 999. The tests' unknown item, 999, is therefore an empty
        // slot inside the table and not an index past its end.
        m_pItems->m_arrpItemAttr.resize(1000);
        // The names are plain ASCII, so widening them character by character gives the right
        // UTF-16 text, for example "Item10" for id 10.
        for (uint32_t id : {10u, 11u, 12u, 13u, 14u, 20u, 21u}) { std::string n = "Item" + std::to_string(id); AddItem(id, std::u16string(n.begin(), n.end())); }
        Singletons().Fresh<CDeityKeyManager>();
        m_pMissions = Singletons().Fresh<CMissionManager>();
        m_pMsgs = Singletons().Fresh<CMissionMsgManager>();
        m_pNpcs = Singletons().Fresh<CNPCManager>();
        m_pNpcs->m_vecNPCData.Resize(200);
        // Slots are cleared by hand, so that an id no test fills, such as 8, reads as an unknown
        // NPC.
        for (SNPCData*& npc : m_pNpcs->m_vecNPCData) npc = nullptr;
        m_pMaps = Singletons().Fresh<CMapManager>();
        m_pPlayer = m_Pawns.Player(u"Hero", 30, 5);
        m_Main.Set(m_pPlayer);
        // This points into the player's own state. What a test writes here, such as the current
        // quest id, the bonus round or the mission timer, is what the views read afterwards.
        m_pQuests = KPlayerFace(m_pPlayer).MissionState();
        // The two dialogs are made alike except for their first argument. That number is what
        // makes a requirement view under m_pLog behave as part of the quest log, with numbered
        // prefixes and map links, while one under m_pOther shows plain lines.
        m_pLog = UI().Dialog(0x406, 0, 0, 400, 300, 2);
        m_pOther = UI().Dialog(0x400, 0, 0, 400, 300, 2);
    }

    // Puts a fresh record into the slot of its id, replacing one already there. The id must be
    // below 1000, the size the constructor gave the table, since the slot is indexed directly.
    void AddItem(uint32_t id, const std::u16string& name) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->strItemName = name.c_str();
        attr->strIconName = u"ICON.ITEM";
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    }
    // A bonus mission the player is looking at, with N tries a round.
    void BonusQuest(int32_t perRound, uint8_t rounds, uint8_t count, int32_t flags = SMISSIONATTR::kFlagBonus) {
        auto attr = std::make_unique<SMISSIONATTR>();
        attr->nMissionID = kQuest;
        attr->nFlags = flags;
        attr->nOpen = 1;
        m_pMissions->SetMissionAttr(std::move(attr));
        SQuestBonus bonus;
        bonus.nEnable = 1;
        bonus.nMaxCount = perRound;
        // The total shown by the kind 2 text: value 2 becomes "(step 2 of 6)".
        bonus.nTimerParagraph = 6;
        m_pMsgs->SetQuestMsg(kQuest, 1, u"Q", 0, 0, bonus, SQuestMonsterKey{}, u"");
        m_pQuests->m_wCurrentQuestID = kQuest;
        m_pQuests->m_FixMissionDataExt.byBonusRounds = rounds;
        m_pQuests->m_FixMissionDataExt.byBonusCount = count;
    }
    // Keys 5 (named by text 7048, kind 0) and 6 (7049, kind 1) and the elf
    // the table needs beside them.
    void InstallKeys() {
        auto write = [&](const std::string& relative, const std::string& text) {
            const GameTreeWriter::Bytes bytes = GameTreeWriter::Utf16TextFromUtf8(text, true);
            ASSERT_TRUE(GameTreeWriter::WriteFileBytes(m_Tree.Path(relative), bytes)) << relative;
        };
        std::string keyRows;
        // Starts from 17 zero columns and fills in those this fixture needs. The name column holds
        // a text id, so key 5 shows "Chips" and key 6 shows "Key", and column 5 holds the kind.
        for (const auto& [id, name, kind] : {std::tuple{5, "7048", 0}, std::tuple{6, "7049", 1}}) {
            std::vector<std::string> cols(17, "0");
            cols[0] = std::to_string(id);
            cols[1] = "k";
            cols[2] = name;
            cols[3] = "7002";
            cols[5] = std::to_string(kind);
            cols[8] = "1";
            for (size_t i = 0; i < cols.size(); ++i) keyRows += (i ? "\t" : "") + cols[i];
            keyRows += "\n";
        }
        write("RiriData/Common1/KeyAttr.KDat", keyRows);
        write("RiriData/Common1/DeityKeyElfAttr.KDat", "3\t0\t7002\t7002\t7002\t900,2\t0\t0\t0\t0\t900\t0\t0\tELF\n");
        KLogCapture log;
        {
            // The elf's item 900 is not in this fixture's item table: the keys
            // are read with every item id known, whatever an earlier test left
            // installed.
            struct SAnyItemKnown {
                // The member initialiser swaps the lookup out as the object is created, and the
                // destructor puts the old one back at the end of the inner block. This also covers
                // an early return from the ASSERT below, so the change does not leak into later
                // tests.
                CharacterTables::FIdLookup previous = CharacterTables::SetItemLookup(nullptr);
                ~SAnyItemKnown() { CharacterTables::SetItemLookup(previous); }
            } anyItem;
            ASSERT_EQ(Singletons().Fresh<CDeityKeyManager>()->Init(), 0) << log.Dump();
        }
    }
    template <class T>
    T* Make(KTestDialog* parent, const char16_t* kind, int32_t height = 260) {
        // The dialog creates the window by its kind name and the result is cast without a check,
        // so the name passed must be that of T. EXPECT is used here because a gtest ASSERT cannot
        // stand in a function that returns a value.
        KWindowBase* window = parent->AddClientWindow(kind, 0, 0, 300, height, 0, 1);
        EXPECT_NE(window, nullptr);
        return static_cast<T*>(window);
    }
    KMissionReward* Reward(KTestDialog* parent = nullptr) {
        auto* view = Make<KMissionReward>(parent ? parent : m_pLog, u"KMissionReward");
        // Set before anything is filled in, because bonus conditions and texts are looked up
        // through this id while rewards are added.
        view->m_wMissionID = kQuest;
        view->ClearReward();  // as the owners do before filling
        return view;
    }
    // Unlike the reward helper, this sets no mission id: battleground lines take the quest from
    // the player's current quest. The parent decides whether lines carry quest log prefixes and
    // links.
    KMissionRequire* Require(KTestDialog* parent = nullptr) {
        auto* view = Make<KMissionRequire>(parent ? parent : m_pLog, u"KMissionRequire");
        view->ClearRequire();
        return view;
    }
    struct SDrawn {
        int32_t x, y;
        uint32_t argb;
        std::u16string text;
    };
    // Renders the view once at the origin and returns the texts of that pass in drawing order.
    // Earlier calls are cleared first, so one view can be drawn again after a change without old
    // texts mixing in. Mode 1 draws the ordinary rows; mode 0 is the live pass, which the
    // countdown test uses.
    std::vector<SDrawn> Draw(KWindowBase* view, int32_t mode = 1) {
        m_Renderer.ClearCalls();
        view->RenderWindow(KPoint{0, 0}, mode);
        std::vector<SDrawn> out;
        for (const auto& call : m_Renderer.Calls("DrawText"))
            out.push_back({int32_t(call.args[0]), int32_t(call.args[1]), uint32_t(call.args[2]), call.text});
        return out;
    }
    static std::vector<std::u16string> Texts(const std::vector<SDrawn>& drawn) {
        std::vector<std::u16string> out;
        for (const SDrawn& d : drawn) out.push_back(d.text);
        return out;
    }
    // Returns the first match, or null when the text was not drawn. The pointer leads into the
    // vector passed in, so the caller must keep that vector in a variable; a result taken from a
    // temporary would dangle.
    static const SDrawn* Find(const std::vector<SDrawn>& drawn, const std::u16string& text) {
        for (const SDrawn& d : drawn)
            if (d.text == text) return &d;
        return nullptr;
    }

    // C++ builds members in this order and destroys them in reverse. The tree thus exists before
    // the tables are written into it and outlives the members declared after it.
    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    HudTestRenderer m_Renderer;
    HudPawns m_Pawns;
    MainPlayerScope m_Main;
    CStringInfoManager* m_pStrings = nullptr;
    CItemManager* m_pItems = nullptr;
    CMissionManager* m_pMissions = nullptr;
    CMissionMsgManager* m_pMsgs = nullptr;
    CNPCManager* m_pNpcs = nullptr;
    CMapManager* m_pMaps = nullptr;
    KPlayerBase* m_pPlayer = nullptr;
    // The player's mission state, which the views read.
    SPlayerMissionState* m_pQuests = nullptr;
    KTestDialog* m_pLog = nullptr;
    KTestDialog* m_pOther = nullptr;
};

// Colours are compared as 0xAARRGGBB, the form ToARGB returns and the recorded text calls carry.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kYellow = 0xFFFFFF00;

// ---- the reward view ----

TEST_F(MissionViewsTest, RewardHeightsFollowTheBlocks) {
    struct SCase {
        const char* name;
        // The fill steps are lambdas without captures, so they convert to plain function pointers
        // and the cases can sit in a constant table.
        void (*fill)(KMissionReward*);
        int32_t height;
    };
    // A view with content has 30 pixels for its title, plus a sum for each block. Plain rows cost
    // 26 for the block's heading and 26 each, so money and experience give 26 + 52 + 30 = 108. Two
    // choices share one item row and give 16 * 5 + 20 + 30 = 130. When nothing valid was added,
    // the title's 30 is dropped too and the height is 0.
    const SCase cases[] = {
        {"empty", [](KMissionReward*) {}, 0},
        {"money", [](KMissionReward* r) { r->SetMoney(100, 0); }, 26 + 26 + 30},
        {"money and experience", [](KMissionReward* r) { r->SetMoney(100, 0); r->SetExp(5); }, 26 + 52 + 30},
        {"a zero amount adds nothing", [](KMissionReward* r) { r->SetExp(0); r->SetJobExp(-3); }, 0},
        {"one always item", [](KMissionReward* r) { r->AddAlwaysGetItem(10, 1, 0, 0, 0); }, 26 + 42 + 30},
        {"two choices (one header row)",
         [](KMissionReward* r) {
             r->AddSelectGetItem(10, 1, 0, 0, 0);
             r->AddSelectGetItem(11, 1, 0, 0, 0);
         },
         16 * (1 + 4) + 20 + 30},
        {"two deity keys and the monster book",
         [](KMissionReward* r) {
             r->AddDeityKeyID(3);
             r->AddDeityKeyID(4);
             r->SetBonusMonsterBookLevelUp(1);
         },
         26 + 78 + 30},
        {"guild money and dedication",
         [](KMissionReward* r) {
             r->SetGuildMoney(10);
             r->SetGuildDedication(10);
         },
         26 + 52 + 30},
        {"an unknown item adds nothing", [](KMissionReward* r) { r->AddAlwaysGetItem(999, 1, 0, 0, 0); }, 0},
    };
    for (const SCase& c : cases) {
        // A new view is made for each case, so no amounts or items carry over from the case
        // before.
        KMissionReward* view = Reward();
        c.fill(view);
        EXPECT_EQ(view->GetHeight(), c.height) << c.name;
    }
}

TEST_F(MissionViewsTest, MoneyColoursCountDigits) {
    // The colour follows the number of digits, with separators and a currency sign skipped:
    // "$123,456" counts as six. Up to three digits stay white and four turn yellow. A letter
    // anywhere, as in "12a4", makes the text no amount, and it stays white too.
    const struct {
        const char16_t* amount;
        KColor colour;
    } cases[] = {
        {u"999", {255, 255, 255, 255}},       {u"1,234", {255, 255, 255, 0}},   {u"12345", {255, 30, 255, 0}},
        {u"$123,456", {255, 3, 255, 211}},    {u"1234567", {255, 51, 102, 255}}, {u"12345678", {255, 173, 76, 255}},
        {u"1234567890", {255, 255, 102, 0}}, {u"12a4", {255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        const KColor& got = GetMoneyAmountDifferColor(KBasicString(c.amount));
        EXPECT_EQ(got.ToARGB(), c.colour.ToARGB()) << std::string(c.amount, c.amount + 1);
    }
    // The money row draws its amount in that colour after one space.
    KMissionReward* view = Reward();
    view->SetMoney(1234, 0);
    const auto drawn = Draw(view);
    const SDrawn* amount = Find(drawn, u"1234");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->argb, 0xFFFFFF00u);
    EXPECT_EQ(amount->x, 7);  // the width of " "
    // The first row lies below the title's 30 pixels and the block heading's 26, so at 56.
    EXPECT_EQ(amount->y, 30 + 26);
    // Only that row: a guild money and a bonus money amount of as many
    // digits stay white.
    BonusQuest(3, 2, 1);
    view->ClearReward();
    // The condition on the bonus money is kind 1 with value 2, which the player's round 2 meets.
    // The row therefore exists, as the count check confirms before its colour is looked at.
    view->SetGuildMoney(5678);
    view->SetBonusMoney(2345, 1, 2);
    ASSERT_EQ(view->m_vecBonusMoney.Count(), 1);
    const auto others = Draw(view);
    for (const char16_t* text : {u"5678", u"2345"}) {
        const SDrawn* other = Find(others, text);
        ASSERT_NE(other, nullptr) << std::string(text, text + 4);
        EXPECT_EQ(other->argb, 0xFFFFFFFFu) << std::string(text, text + 4);
    }
}

TEST_F(MissionViewsTest, RewardRowsAreDrawnInOrderAndClipped) {
    KMissionReward* view = Reward();
    view->SetMoney(50, 0);
    view->SetExp(7);
    view->SetJobExp(3);
    view->SetDeityKeyChip(2);
    view->SetGuildDedication(9);
    const auto texts = Texts(Draw(view));
    // Stops the test before the fixed indexes and back() below are used on a list that is too
    // short.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], u"Rewards");
    EXPECT_EQ(texts[1], u"You get");
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"EXP"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Chips2"), texts.end());
    EXPECT_EQ(texts.back(), u"Dedication 9");
    // A short parent clips the rows that do not fit; the title still shows.
    m_pLog->m_nHeight = 60;
    const auto clipped = Texts(Draw(view));
    EXPECT_NE(std::find(clipped.begin(), clipped.end(), u"Rewards"), clipped.end());
    EXPECT_EQ(std::find(clipped.begin(), clipped.end(), u"Dedication 9"), clipped.end());
}

TEST_F(MissionViewsTest, AKeyWithoutRecordSkipsItsRowOnly) {
    KMissionReward* view = Reward();
    // The fixture's key manager is empty here, so 77 has no name to draw. The id is still stored
    // and takes the first of the two key places; what is skipped is its drawing, and the rows
    // after it go on.
    view->AddDeityKeyID(77);  // no record
    view->SetGuildDedication(9);
    const auto texts = Texts(Draw(view));
    EXPECT_EQ(texts.back(), u"Dedication 9");
    // A third key changes nothing.
    view->AddDeityKeyID(78);
    view->AddDeityKeyID(79);
    EXPECT_EQ(view->m_nDeityKey1, 77);
    EXPECT_EQ(view->m_nDeityKey2, 78);
    EXPECT_EQ(view->m_nDeityKeyCount, 2);
}

TEST_F(MissionViewsTest, ComposeBonusTextByKind) {
    BonusQuest(3, 0, 0);
    KMissionReward* view = Reward();
    // With 3 tries a round, kind 0 splits its value by 3. The value 7 is round 2, remainder 1,
    // shown as count 2 because counting starts at 0, with the lap added since the round is not 0.
    // The value 1 is round 0, so it uses the shorter try text. Kind 1 shows its value plus one,
    // kind 2 shows it unchanged, and an unknown kind gives an empty text.
    const struct {
        int32_t kind, value;
        const char16_t* text;
    } cases[] = {
        {0, 7, u"(count 2/3)-lap 2"},
        {0, 1, u"(try 2 of 3)"},
        {1, 4, u"(round 5/3)"},
        {2, 2, u"(step 2 of 6)"},
        {9, 1, u""},
    };
    for (const auto& c : cases) {
        view->ComposeBonusText({c.kind, c.value});
        EXPECT_EQ(view->m_strBonusText.View(), std::u16string_view(c.text)) << c.kind << "/" << c.value;
    }
    // The text composed before must not survive when the quest cannot be found, so the string has
    // to come out empty and not as it was left by the last case.
    view->m_wMissionID = 99;  // no quest data
    view->ComposeBonusText({0, 7});
    EXPECT_TRUE(view->m_strBonusText.IsEmpty());
}

// Kind 0 compares its value with round * 3 + count, kind 1 with the round alone, and any other
// kind fails. Round 2 with count 0 makes 6, so a condition of 7 is not met. Without the bonus bit
// the answer is 0 even when the numbers match.
TEST_F(MissionViewsTest, IsAddShowBonusReadsThePlayersRound) {
    const struct {
        int32_t flags;
        uint8_t rounds, count;
        int32_t kind, value, shown;
    } cases[] = {
        {SMISSIONATTR::kFlagBonus, 2, 1, 0, 7, 1},  // 7 = round 2, count 1 with N 3
        {SMISSIONATTR::kFlagBonus, 2, 0, 0, 7, 0},
        {SMISSIONATTR::kFlagBonus, 2, 1, 1, 2, 1},
        {SMISSIONATTR::kFlagBonus, 2, 1, 1, 3, 0},
        {SMISSIONATTR::kFlagBonus, 2, 1, 5, 0, 0},
        {0, 2, 1, 0, 7, 0},  // no bonus bit
    };
    for (const auto& c : cases) {
        // Each case starts with new managers, so the flags and message of the previous case are
        // gone. The member pointers are updated along with them because BonusQuest writes through
        // those.
        m_pMissions = Singletons().Fresh<CMissionManager>();
        m_pMsgs = Singletons().Fresh<CMissionMsgManager>();
        BonusQuest(3, c.rounds, c.count, c.flags);
        KMissionReward* view = Reward();
        EXPECT_EQ(view->IsAddShowBonus(c.kind, c.value), c.shown) << c.kind << "/" << c.value;
        // Conditional always items follow the same rule; choices never do.
        view->AddAlwaysGetItem(10, 1, 1, c.kind, c.value);
        // The argument order differs between the two calls: the flag that turns the condition on
        // comes before kind and value for an item that is given outright, but last for a choice. A
        // choice is listed whether or not its condition holds, and the condition is checked later,
        // when the reward is handed in.
        view->AddSelectGetItem(11, 1, c.kind, c.value, 1);
        EXPECT_EQ(view->m_vecAlwaysItem.Count(), c.shown);
        EXPECT_EQ(view->m_vecSelectItem.Count(), 1);
    }
}

TEST_F(MissionViewsTest, BonusRowsSortByAmountKeepingEqualOnesInOrder) {
    BonusQuest(3, 2, 1);
    KMissionReward* view = Reward();
    // Amounts go in as 30, 10, 30 and come out as 10, 30, 30. The two conditions used differ in
    // kind, so the kind tells the equal amounts apart. Both are met: kind 1 by round 2, kind 0 by
    // 2 * 3 + 1 = 7.
    view->SetBonusExp(30, 1, 2);
    view->SetBonusExp(10, 1, 2);
    view->SetBonusExp(30, 0, 7);
    view->SetBonusExp(20, 1, 9);  // not met: no row
    ASSERT_EQ(view->m_vecBonusExp.Count(), 3);
    EXPECT_EQ(view->m_vecBonusExp[0]->nAmount, 10);
    EXPECT_EQ(view->m_vecBonusExp[1]->nKind, 1);  // the first 30 stays first
    EXPECT_EQ(view->m_vecBonusExp[2]->nKind, 0);
    // Bonus rows are 16 high, not 26 like plain rows, with 10 below them: 26 + 48 + 10 + 30 = 114.
    EXPECT_EQ(view->GetHeight(), 26 + 16 * 3 + 10 + 30);
}

// Numbers run on within a kind and start again from that kind's base, so an index alone is enough
// to find both the list and the entry. Changing a base must keep the ranges apart, because the tip
// lookup depends on it.
TEST_F(MissionViewsTest, PictureKindsHaveTheirOwnIndexes) {
    KMissionReward* view = Reward();
    for (uint32_t id : {10u, 11u, 12u, 13u, 14u}) view->AddAlwaysGetItem(id, 1, 0, 0, 0);
    view->AddSelectGetItem(20, 2, 0, 0, 0);
    view->AddSelectGetItem(21, 1, 0, 0, 0);
    std::vector<int32_t> indexes;
    for (auto* item : view->m_vecAlwaysItem) indexes.push_back(item->pPicture->m_nIndex);
    for (auto* item : view->m_vecSelectItem) indexes.push_back(item->pPicture->m_nIndex);
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2, 3, 4, KMissionReward::kChoiceIndexBase,
                                             KMissionReward::kChoiceIndexBase + 1}));
    EXPECT_EQ(view->m_vecSelectItem[0]->pPicture->m_wCount, 2);
}

// A reward picture asks for its tip with its item index: each picture kind
// answers from its own list; either picture of a key pair tips its own key
// (in regions above 2); an index of no picture, or -1, has no tip.
TEST_F(MissionViewsTest, RewardTipsFollowThePictureIndexes) {
    // The key records must be loaded before the pair is added and its tip asked for.
    InstallKeys();
    for (uint32_t id : {10u, 20u, 21u}) m_pItems->m_arrpItemAttr[id]->wClassify = 200;  // goods with a tip
    KMissionReward* view = Reward();
    view->AddAlwaysGetItem(10, 1, 0, 0, 0);
    view->AddSelectGetItem(20, 1, 0, 0, 0);
    view->AddSelectGetItem(21, 1, 0, 0, 0);
    view->AddSelectGetKey(5, 6);
    // Asks the view for one tip and joins its texts, each followed by a bar. The two outputs start
    // at values other than the expected 3 and 0, so the checks fail if the view leaves them
    // untouched, including in the cases where it returns 1 for no tip.
    auto tipOf = [&](int32_t index, std::u16string& first) {
        KFormattedTextData* data = nullptr;
        int32_t kind = 0, flag = 1;
        const int result = view->QueryTipData(view, &data, &kind, &flag, index);
        EXPECT_EQ(kind, 3);
        EXPECT_EQ(flag, 0);
        first.clear();
        if (result == 0 && data) {
            for (const SFormattedTextItem* item : data->m_vecItems) first += std::u16string(item->m_strText.View()) + u"|";
        }
        return result;
    };
    // The region is part of each case because the key tips depend on it: the same index that
    // answers in region 3 gives no tip in region 2. The bar in "Key|" ties the match to the end of
    // a text, so a longer text that merely contains the word does not pass.
    const struct {
        const char* name;
        int32_t region;
        int32_t index;
        int result;
        std::u16string has;  // a text the tip holds
    } cases[] = {
        {"the window itself", 0, -1, 1, u""},
        {"always item 0", 0, KMissionReward::kAlwaysIndexBase, 0, u"Item10"},
        {"choice 1", 0, KMissionReward::kChoiceIndexBase + 1, 0, u"Item21"},
        {"no choice 2", 0, KMissionReward::kChoiceIndexBase + 2, 1, u""},
        {"no always item 1", 0, KMissionReward::kAlwaysIndexBase + 1, 1, u""},
        {"key 1 of the pair", 3, KMissionReward::kKey1IndexBase, 0, u"Chips"},
        {"key 2 of the pair", 3, KMissionReward::kKey2IndexBase, 0, u"Key|"},
        {"keys only above region 2", 2, KMissionReward::kKey1IndexBase, 1, u""},
        {"no second pair", 3, KMissionReward::kKey1IndexBase + 1, 1, u""},
    };
    for (const auto& c : cases) {
        Region().Set(c.region);
        std::u16string texts;
        EXPECT_EQ(tipOf(c.index, texts), c.result) << c.name;
        if (!c.has.empty()) EXPECT_NE(texts.find(c.has), std::u16string::npos) << c.name;
    }
}

// A key pair row: picture 1 at x 8, picture 2 at x 160, each label 34
// pixels right of and 11 below its picture; the chosen pair's labels turn
// red only while the highlight is set.
TEST_F(MissionViewsTest, KeyPairRowsPlacePicturesAndLabels) {
    InstallKeys();
    KMissionReward* view = Reward();
    view->AddSelectGetKey(5, 6);
    // The second pair holds the same keys swapped, so a row cannot pass by showing the first
    // pair's data.
    view->AddSelectGetKey(6, 5);
    ASSERT_EQ(view->m_vecKeyPair.Count(), 2);
    view->m_nSelectKey = 1;
    for (int32_t highlight : {0, 1}) {
        view->m_bHighlight = highlight;
        // Drawing is what places the pictures and labels and colours the text, so it has to run
        // before the positions are read. Pair 0 lands at y 56 and pair 1 at y 88.
        const auto drawn = Draw(view);
        ASSERT_NE(Find(drawn, u"Choose one"), nullptr);
        EXPECT_EQ(Find(drawn, u"Choose one")->y, 30);
        for (int32_t i = 0; i < 2; ++i) {
            KMissionReward::SRewardKeyPair* pair = view->m_vecKeyPair[i];
            const int32_t r = 30 + 26 + 32 * i;
            EXPECT_EQ(pair->pPicture1->m_nX, 8) << i;
            EXPECT_EQ(pair->pPicture1->m_nY, r) << i;
            EXPECT_EQ(pair->pPicture2->m_nX, KMissionReward::kKeyPicture2X) << i;
            EXPECT_EQ(pair->pPicture2->m_nY, r) << i;
            EXPECT_EQ(pair->pLabel1->m_nX, 8 + 34) << i;
            EXPECT_EQ(pair->pLabel1->m_nY, r + 11) << i;
            EXPECT_EQ(pair->pLabel2->m_nX, KMissionReward::kKeyPicture2X + 34) << i;
            EXPECT_EQ(pair->pLabel2->m_nY, r + 11) << i;
            const uint32_t colour = highlight && i == 1 ? 0xFFFF0000u : kWhite;
            for (KLabel* label : {pair->pLabel1, pair->pLabel2}) {
                ASSERT_NE(label->m_pText, nullptr);
                EXPECT_EQ(label->m_pText->m_Color.ToARGB(), colour) << i << " highlight " << highlight;
            }
        }
    }
    // Two rows of 32, 36 around them and 30 for the title make 130.
    EXPECT_EQ(view->GetHeight(), 32 * 2 + 36 + 30);
}

TEST_F(MissionViewsTest, ChoiceGettersAnswerOnlyValidChoices) {
    KMissionReward* view = Reward();
    view->AddSelectGetItem(20, 1, 0, 0, 0);
    view->AddSelectGetItem(21, 1, 0, 0, 0);
    // Nothing is chosen at first, which the view holds as -1. The getters then report -1, item id
    // 0 or a null key, so callers have to handle these results.
    EXPECT_EQ(view->GetSelectedItemIndex(), -1);
    EXPECT_EQ(view->GetSelectedItemID(), 0u);
    EXPECT_EQ(view->GetSelectedKey(), nullptr);
    view->m_nSelectItem = 1;
    EXPECT_EQ(view->GetSelectedItemIndex(), 1);
    EXPECT_EQ(view->GetSelectedItemID(), 21u);
    // Both choices now lie past the ends of their lists, 5 with two items and 3 with no pairs. The
    // getters check the range themselves and answer as if nothing were chosen, although the fields
    // keep the bad values.
    view->m_nSelectItem = 5;
    view->m_nSelectKey = 3;
    EXPECT_EQ(view->GetSelectedItemIndex(), -1);
    EXPECT_EQ(view->GetSelectedItemID(), 0u);
    EXPECT_EQ(view->GetSelectedKey(), nullptr);
    // A new choice resets the chosen item.
    view->m_nSelectItem = 0;
    // Adding an item drops the earlier choice, so an owner that wants to keep one must set it
    // again after filling the list.
    view->AddSelectGetItem(10, 1, 0, 0, 0);
    EXPECT_EQ(view->m_nSelectItem, -1);
}

// Handing in: a chosen reward whose try-count condition is not the
// player's current try is refused with game message 7052; a choice without
// a condition, of another kind or none at all goes through silently.
std::vector<std::u16string> g_ChatLinesSeen;

TEST_F(MissionViewsTest, AChosenRewardOfAnotherTryIsRefusedWithItsMessage) {
    // The hooks are plain function pointers, so the lambdas cannot capture anything and the lines
    // are gathered in a global vector instead. That is why the vector is cleared before each case
    // and again at the end.
    ValueScope chatWindow(SGameMessageHooks::s_pfnHasChatWindow, +[] { return true; });
    ValueScope chatLine(SGameMessageHooks::s_pfnShowChatLine, +[](const KBasicString& text, uint8_t, int32_t) {
        g_ChatLinesSeen.emplace_back(text.View());
    });
    // Round 0 and count 1 make the running try number 0 * 3 + 1 = 1. The choice with value 1
    // therefore passes and the one with value 2 is refused.
    BonusQuest(3, 0, 1);  // the player is on try 1
    KMissionReward* view = Reward();
    view->AddSelectGetItem(20, 1, 0, 1, 1);  // try 1
    view->AddSelectGetItem(21, 1, 0, 2, 1);  // try 2
    view->AddSelectGetItem(11, 1, 0, 2, 0);  // no condition
    view->AddSelectGetItem(12, 1, 5, 9, 1);  // a kind with no rule
    const struct {
        int32_t chosen, allowed;
        bool refused;
    } cases[] = {{-1, 1, false}, {0, 1, false}, {1, 0, true}, {2, 1, false}, {3, 1, false}};
    // Both results are checked, since returning 0 and telling the player why are separate effects.
    // A choice of -1 is allowed here, so a caller that needs a choice to be made must check for
    // that separately.
    for (const auto& c : cases) {
        g_ChatLinesSeen.clear();
        view->m_nSelectItem = c.chosen;
        EXPECT_EQ(view->IsRightSelectedItemIDBonus(), c.allowed) << c.chosen;
        const bool shown = std::find(g_ChatLinesSeen.begin(), g_ChatLinesSeen.end(), u"Not on this try") !=
                           g_ChatLinesSeen.end();
        EXPECT_EQ(shown, c.refused) << c.chosen;
    }
    g_ChatLinesSeen.clear();
}

TEST_F(MissionViewsTest, ClearRewardKeepsMoneyKindsAndTheChosenPair) {
    KMissionReward* view = Reward();
    view->SetMoney(10, 1);
    view->SetBonusMoneyKind(0);
    view->SetMargin(5, 1, 2);
    view->AddAlwaysGetItem(10, 1, 0, 0, 0);
    view->AddSelectGetItem(11, 1, 0, 0, 0);
    view->m_nSelectItem = 0;
    view->m_nSelectKey = 2;
    view->m_bHighlight = 1;
    // The two children are the pictures of the two items; the money and margin values add no child
    // window.
    const int32_t children = view->m_vecChild.Count();
    EXPECT_EQ(children, 2);
    // Clearing removes the items with their pictures and sets the amount, the chosen item and the
    // highlight back. The money kinds, the margin's condition and the chosen pair stay, so a
    // refill that needs other values for these must set them itself.
    view->ClearReward();
    EXPECT_EQ(view->GetHeight(), 0);
    EXPECT_EQ(view->m_vecChild.Count(), 0);
    EXPECT_EQ(view->m_nMoney, 0);
    EXPECT_EQ(view->m_nMoneyKind, 1);
    EXPECT_EQ(view->m_nBonusMoneyKind, 0);
    EXPECT_EQ(view->m_MarginCondition.nValue, 2);
    EXPECT_EQ(view->m_nSelectKey, 2);
    EXPECT_EQ(view->m_nSelectItem, -1);
    EXPECT_EQ(view->m_bHighlight, 0);
    EXPECT_TRUE(Draw(view).empty());
}

TEST_F(MissionViewsTest, ChoiceNamesAreCutAndTheChosenOneIsRed) {
    // The name is longer than a choice column, so it has to be drawn shortened with three dots at
    // its end.
    AddItem(30, u"An item with a name far too long to fit the reward row");
    KMissionReward* view = Reward();
    view->AddSelectGetItem(30, 1, 0, 0, 0);
    view->AddSelectGetItem(10, 1, 0, 0, 0);
    view->m_nSelectItem = 1;
    auto drawn = Draw(view);
    ASSERT_NE(Find(drawn, u"Item10"), nullptr);
    // Red needs both the choice and the highlight, so a choice alone leaves the name white.
    EXPECT_EQ(Find(drawn, u"Item10")->argb, kWhite);  // chosen but not highlighted
    bool cut = false;
    // The size test runs first because subtracting 3 from a shorter text's unsigned length would
    // wrap around and make substr throw.
    for (const SDrawn& d : drawn) cut = cut || (d.text.size() > 3 && d.text.substr(d.text.size() - 3) == u"...");
    EXPECT_TRUE(cut);
    view->m_bHighlight = 1;
    drawn = Draw(view);
    EXPECT_EQ(Find(drawn, u"Item10")->argb, 0xFFFF0000u);
    EXPECT_EQ(Find(drawn, u"Item10")->x, 56);
}

// ---- the requirement view ----

TEST_F(MissionViewsTest, RequireHeights) {
    struct SCase {
        const char* name;
        void (*fill)(KMissionRequire*);
        int32_t height;
    };
    // Text lines take 30 for the title, 16 per row and 10 below; the time row adds 26, giving 30 +
    // 16 + 10 + 26 = 82 for one line with a time. An item block takes 40 plus 40 per item. An
    // unknown item leaves the view empty, so its heading takes no room either.
    const SCase cases[] = {
        {"empty", [](KMissionRequire*) {}, 0},
        {"two lines",
         [](KMissionRequire* r) {
             r->AddRequire(u"Wolves", 2, 0, 0);
             r->AddRequire(u"Bears", 2, 1, 0);
         },
         30 + 32 + 10},
        {"a line and the time", [](KMissionRequire* r) {
             r->AddRequire(u"Wolves", 2, 0, 0);
             r->AddTimeRemain(90);
         }, 30 + 16 + 10 + 26},
        {"an item", [](KMissionRequire* r) { r->AddRequireItem(10, 3, 1, 0); }, 40 + 40},
        {"an unknown item", [](KMissionRequire* r) { r->AddRequireItem(999, 3, 1, 0); }, 0},
    };
    for (const SCase& c : cases) {
        KMissionRequire* view = Require();
        c.fill(view);
        EXPECT_EQ(view->GetHeight(), c.height) << c.name;
        EXPECT_EQ(view->IsEmpty(), c.height == 0) << c.name;
    }
}

TEST_F(MissionViewsTest, EnglishRowsAreSixteenHighWhenMeasuredAndDrawn) {
    // Region 3 selects the English text handling. The measured height and the drawing must use the
    // same row step, or a wrapped line would overlap what follows: two rows count as 32 and are
    // drawn at 30 and 46.
    Region().Set(3);
    KMissionRequire* view = Require();
    // 40 characters of 7 pixels: wider than 250, so two rows.
    view->AddRequire(u"aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd", 2, 0, 0);
    EXPECT_EQ(view->m_vecLine[0]->nWrappedRows, 2);
    EXPECT_EQ(view->GetHeight(), 30 + 32 + 10);
    const auto drawn = Draw(view);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1].y, 30);
    EXPECT_EQ(drawn[2].y, 46);
}

TEST_F(MissionViewsTest, RequireLineCountsAndColours) {
    KMissionRequire* view = Require();
    // This form takes the required count, the current count and the done mark. With done set, the
    // current count is raised from 1 to the required 5, while the form that takes a ready record
    // leaves its numbers alone.
    view->AddRequire(u"Wolves", 5, 1, 1);
    SRequireLine ready;
    ready.strText = u"Bears";
    ready.nRequired = 4;
    ready.nCurrent = 1;
    ready.bDone = 1;
    view->AddRequire(ready);
    EXPECT_EQ(view->m_vecLine[0]->nCurrent, 5);
    EXPECT_EQ(view->m_vecLine[1]->nCurrent, 1);  // kept as passed
    view->AddRequire(u"Boars", 3, 2, 0);
    const auto drawn = Draw(view);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].text, u"Requirements");
    EXPECT_EQ(drawn[0].argb, 0xFFFFCA8Cu);
    EXPECT_EQ(drawn[1].argb, kYellow);
    EXPECT_EQ(drawn[3].argb, kWhite);
    EXPECT_EQ(drawn[3].x, 8);
    // Two one-row lines stand above the third, so it is drawn at 30 + 32 = 62.
    EXPECT_EQ(drawn[3].y, 30 + 32);
}

TEST_F(MissionViewsTest, NpcLinesLinkOnlyInTheQuestLog) {
    auto* npc = new SNPCData;
    npc->m_strName = u"Elder";
    npc->m_nSceneID = 100;
    npc->m_nX = 12;
    npc->m_nY = 34;
    m_pNpcs->m_vecNPCData[7] = npc;
    auto* map = new SMapData;
    map->m_dwMapID = 100;
    map->m_strMapName = u"Vale";
    map->m_bHasPos = 1;
    map->m_nPosX = 5;
    map->m_nPosY = 6;
    m_pMaps->m_vecMapData.PushBack(map);
    Region().Set(3);  // no chat formatting of the text

    KMissionRequire* off = Require();
    // A number as the first argument selects the overload that looks up an NPC by id. With the
    // switch off, neither NPC nor map lines are added, even though both records exist.
    off->AddRequire(7, 2, 0, 0);
    off->AddRequire_MapKill(100, 2, 0, 0);
    EXPECT_TRUE(off->IsEmpty()) << "ENABLEMISSIONAUTOFINDPATH off";

    Switches().Set(FO_ENABLEMISSIONAUTOFINDPATH, 1);
    KMissionRequire* log = Require();
    log->AddRequire(7, 2, 0, 0);
    // The current count 9 is above the required 2 and is shown as 2/2. A finished line gets the
    // done text and loses its link, as there is nothing left to walk to.
    log->AddRequire(7, 2, 9, 1);
    log->AddRequire(8, 2, 0, 0);  // unknown NPC
    log->AddRequire_MapKill(100, 3, 1, 0);
    log->AddRequire_MapKill(101, 3, 1, 0);  // unknown map
    // Five calls leave three lines, because the unknown NPC and the unknown map add no row.
    ASSERT_EQ(log->m_vecLine.Count(), 3);
    // The editors show the names; the quest log's lines carry the map links.
    const struct {
        int32_t line;
        const char16_t* shown;
        int32_t links;
    } lines[] = {
        {0, u"Objective1: Elder 0/2", 1},
        {1, u"Objective2: Elder 2/2-done", 0},
        {2, u"Hunt-Valekills: 1/3", 1},
    };
    for (const auto& l : lines) {
        KBasicString shown;
        log->m_vecLine[l.line]->pEditor->DebugGetVecSeparateText(shown);
        EXPECT_EQ(shown.View(), std::u16string_view(l.shown)) << l.line;
        EXPECT_EQ(log->m_vecLine[l.line]->pEditor->GetLinkCount(), l.links) << l.line;
    }
    // The link markup holds the map id, the x and y position and then the text to show, between
    // backslashes. The editor turns it into the plain name plus one link.
    EXPECT_EQ(KMissionRequire::MapLink(100, 12, 34, u"Elder").View(), u"\\m100X12Y34SElder\\");

    // The same NPC under the other dialog gives the bare "Elder 0/2", without the numbered prefix
    // and without a link.
    KMissionRequire* talk = Require(m_pOther);
    talk->AddRequire(7, 2, 0, 0);
    KBasicString shown;
    talk->m_vecLine[0]->pEditor->DebugGetVecSeparateText(shown);
    EXPECT_EQ(shown.View(), u"Elder 0/2");
    EXPECT_EQ(talk->m_vecLine[0]->pEditor->GetLinkCount(), 0);
}

// An item not yet held links the part of its quest-log name after the
// colon character to the map where it is found: in English regions the
// colon of ": ", not the first blank (the sample's item prefix is "Item ").
TEST_F(MissionViewsTest, ItemNamesLinkAfterTheColonCharacter) {
    auto* map = new SMapData;
    map->m_dwMapID = 100;
    m_pMaps->m_vecMapData.PushBack(map);
    m_pItems->m_arrpItemAttr[10]->nSceneID = 100;
    m_pItems->m_arrpItemAttr[10]->nSceneX = 12;
    m_pItems->m_arrpItemAttr[10]->nSceneY = 34;
    Switches().Set(FO_ENABLEMISSIONAUTOFINDPATH, 1);
    // A search for the first blank would stop inside the prefix "Item " and link too much. Both
    // prefixes must give the same link text, which starts right after the colon and so keeps the
    // blank before the name.
    const struct {
        int32_t region;
        const char16_t* prefix;
        const char16_t* linked;
    } cases[] = {
        {3, u"Item ", u" Item10"},
        {3, u"Item", u" Item10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        KMissionRequire* log = Require();
        // The prefix has to be replaced before the item is added, because the line's text and link
        // are built during that call.
        log->m_strItemPrefix = c.prefix;
        log->AddRequireItem(10, 3, 1, 0);
        ASSERT_EQ(log->m_vecItem.Count(), 1);
        KOrvanRichEditor* editor = log->m_vecItem[0]->pEditor;
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->GetLinkCount(), 1);
        EXPECT_EQ(editor->GetLink(0)->m_strText.View(), std::u16string_view(c.linked));
        EXPECT_EQ(editor->GetLink(0)->m_nValue, 100);
    }
}

TEST_F(MissionViewsTest, BattlegroundLinesDecodeTheirValue) {
    KMissionRequire* none = Require();
    none->AddBGRequest(431, 5);
    EXPECT_TRUE(none->IsEmpty()) << "no current quest";
    m_pQuests->m_wCurrentQuestID = kQuest;
    // For kind 431 the last three decimal digits are the required count, the next two the rounds,
    // and the rest a further number the line does not show: 3020005 splits into 30, 20 and 5. With
    // no rounds the join text is used. For kind 500 the value 3000 means 3 rounds with a required
    // count of 0, which counts as done at once, while 7 means a count of 7 and no text.
    const struct {
        int32_t kind;
        int64_t value;
        const char16_t* text;
        int32_t required, done;
    } cases[] = {
        {431, 30LL * 100000 + 20 * 1000 + 5, u"20-rounds- 0 / 5", 5, 0},
        {431, 0LL * 100000 + 0 * 1000 + 4, u"Join 0 / 4", 4, 0},
        {500, 3LL * 1000 + 0, u"3-rounds-", 0, 1},
        {500, 7, u"", 7, 0},
    };
    for (const auto& c : cases) {
        KMissionRequire* view = Require();
        view->AddBGRequest(c.kind, c.value);
        ASSERT_EQ(view->m_vecLine.Count(), 1);
        EXPECT_EQ(view->m_vecLine[0]->strText.View(), std::u16string_view(c.text)) << c.kind;
        EXPECT_EQ(view->m_vecLine[0]->nRequired, c.required);
        EXPECT_EQ(view->m_vecLine[0]->bDone, c.done);
    }
}

TEST_F(MissionViewsTest, TheTimeRowShowsTheLiveCountdownBelowTheRows) {
    KMissionRequire* view = Require();
    view->AddRequire(u"Wolves", 2, 0, 0);
    view->AddTimeRemain(600);
    view->m_bCached = 1;
    // The row shows the player's running timer, not the 600 passed above, and drops the fraction:
    // 125.7 seconds become 2:05.
    m_pQuests->m_afMissionTimer[0] = 125.7f;
    // The ordinary pass leaves the countdown out and the live pass draws nothing else. Cached rows
    // can thus stay as they are while the time changes.
    EXPECT_TRUE(Texts(Draw(view, 1)) == (std::vector<std::u16string>{u"Requirements", u"Wolves"}));
    const auto live = Draw(view, 0);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].text, u"Time 2:05");
    EXPECT_EQ(live[0].y, 30 + 16 + 10);
    // The countdown at 0 is drawn once more; the row is gone from the next
    // live pass on.
    m_pQuests->m_afMissionTimer[0] = 0.0f;
    const auto last = Draw(view, 0);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].text, u"Time 0:00");
    EXPECT_EQ(last[0].y, 30 + 16 + 10);
    EXPECT_TRUE(Draw(view, 0).empty());
    EXPECT_EQ(view->GetHeight(), 30 + 16 + 10 + 26);  // until the next CalcHeight
}

TEST_F(MissionViewsTest, AFailureInsideTheRequireViewNamesItsOperations) {
    struct SThrowingParent : KWindowBase {
        // Changing the height notifies the parent, so a parent that throws makes each of the
        // operations below fail from inside the height calculation. This shows that the recorded
        // history names both the outer call and the inner one.
        int OnDirtyNotify() override { throw static_cast<const char16_t*>(u"dirty"); }
    } parent;
    KMissionRequire view;
    // The view is a local object with no dialog around it, so its parent is set by hand.
    view.m_pParent = &parent;
    SRequireLine record;
    record.strText = KBasicString(u"Wolves");
    // Each of them fails inside the height reckoning too.
    const std::vector<std::u16string> height = {u"KMissionRequire::CalcHeight"};
    ExpectEachOperationRecorded({
        {u"KMissionRequire::AddRequire", [&] { view.AddRequire(KBasicString(u"Wolves"), 2, 0, 0); }, height,
         "plain line"},
        {u"KMissionRequire::AddRequire", [&] { view.AddRequire(record); }, height, "ready record"},
        {u"KMissionRequire::AddTimeRemain", [&] { view.AddTimeRemain(60); }, height, "time row"},
        {u"KMissionRequire::CalcHeight", [&] { view.CalcHeight(); }, height, "height"},
    });
    // The view is detached before it is destroyed, so that nothing it does at that point can call
    // the throwing parent.
    view.m_pParent = nullptr;
}

TEST_F(MissionViewsTest, RequiredItemsDrawNameAndCountsWithoutAnEditor) {
    KMissionRequire* view = Require();
    // With path finding left off, the name and counts are drawn as ordinary text, which is why the
    // renderer's text calls show them. The finished item shows 2/2 although its current count was
    // passed as 0.
    view->AddRequireItem(10, 3, 1, 0);
    view->AddRequireItem(11, 2, 0, 1);
    const auto drawn = Draw(view);
    EXPECT_EQ(Texts(drawn), (std::vector<std::u16string>{u"Items", u"Item10 1/3", u"Item11 2/2-done"}));
    EXPECT_EQ(drawn[1].y, 30 + 8);
    EXPECT_EQ(drawn[2].argb, kYellow);
    EXPECT_EQ(view->m_vecItem[1]->pPicture->m_nIndex, 1);
    KFormattedTextData* tip = nullptr;
    int32_t start = 0, direction = 0;
    // Index 5 is past the two items and -1 stands for no picture. Both must answer 1, for no tip,
    // without reading the item list.
    EXPECT_EQ(view->QueryTipData(nullptr, &tip, &start, &direction, 5), 1);
    EXPECT_EQ(view->QueryTipData(nullptr, &tip, &start, &direction, -1), 1);
}

// ---- the detail view ----

class MissionDetailTest : public MissionViewsTest {
protected:
    // Builds a detail view with the first few of its six layout children. InitWindow assigns the
    // children by position, so they must be added before it and in this order: the objective and
    // description editors, the requirement view, the reward view, the scroll bar and the name's
    // mark. The height of 267 is the limit that scrolling and heading clipping are measured
    // against.
    KMissionDetail* Detail(int32_t children = 6) {
        auto* detail = Make<KMissionDetail>(m_pLog, u"KMissionDetail", 267);
        const char16_t* kinds[] = {u"KOrvanRichEditor", u"KOrvanRichEditor", u"KMissionRequire",
                                   u"KMissionReward", u"KScrollBar", u"KSimplePicture"};
        for (int32_t i = 0; i < children; ++i) detail->AddClientWindow(kinds[i], 0, 0, 300, 16, 0, 1);
        detail->InitWindow();
        detail->ClearDetailData();  // as the page does before each fill
        return detail;
    }
};

TEST_F(MissionDetailTest, TotalHeights) {
    KMissionDetail* detail = Detail();
    detail->CalcTotalHeight();
    // Even an empty view counts 10 pixels of bottom margin. The name adds 26, and a text block
    // adds 30 for its heading, 16 per row and 10 below, so three rows add 88.
    EXPECT_EQ(detail->m_nTotalHeight, 10);
    EXPECT_EQ(detail->GetScrollRange(), 0);
    detail->SetName(u"Q1", u"ICON.MARK");
    detail->CalcTotalHeight();
    EXPECT_EQ(detail->m_nTotalHeight, 36);
    detail->SetObjective(u"one\ntwo\nthree");
    detail->CalcTotalHeight();
    EXPECT_EQ(detail->m_nTotalHeight, 36 + 30 + 48 + 10);
    detail->AddRequire(u"Wolves", 2, 0, 0);
    detail->SetMoney(100, 0);
    detail->CalcTotalHeight();
    // The parts are 124 for name and objective, 56 + 10 for the requirements and 82 + 10 for the
    // rewards, in all 282.
    EXPECT_EQ(detail->m_nTotalHeight, 36 + 88 + (30 + 16 + 10) + 10 + (26 + 26 + 30) + 10);
    // The range counts steps of 16 pixels, rounded up so that the last part of a step can still be
    // reached: 282 is 15 above 267, and (15 + 15) / 16 gives 1.
    EXPECT_EQ(detail->GetScrollRange(), (detail->m_nTotalHeight - 267 + 15) / 16);
    detail->ClearDetailData();
    detail->CalcTotalHeight();
    EXPECT_EQ(detail->m_nTotalHeight, 10);
    EXPECT_EQ(detail->m_nMissionID, 0);
}

// The name's completion mark is drawn 16 by 16 at the view's left edge,
// 10 below its top, just before the name, whatever place the layout gives
// the mark's window.
TEST_F(MissionDetailTest, TheNameMarkSitsBeforeTheNameWhereverTheLayoutPutsIt) {
    KMissionDetail* detail = Detail();
    ASSERT_NE(detail->m_pNameIcon, nullptr);
    detail->SetName(u"Q1", u"ICON.MARK");
    // The mark gets a 16 by 16 picture, so the name that follows starts 2 pixels past its right
    // edge, 18 from the view's left side.
    ASSERT_TRUE(GiveBackPicture(detail->m_pNameIcon, u"ICON.MARK", 16.0f, 16.0f));
    detail->m_pNameIcon->m_nX = 120;  // away from the view's corner
    detail->m_pNameIcon->m_nY = 50;
    detail->m_nX = 30;
    detail->m_nY = 40;
    m_Renderer.ClearCalls();
    detail->RenderWindow(KPoint{5, 6}, 1);
    bool found = false;
    for (const auto& call : m_Renderer.Calls("DrawTileName")) {
        if (call.text != u"ICON.MARK") continue;
        found = true;
        // The drawn place is the draw origin plus the view's own position, here 35 across and 56
        // down. The mark window's own 120 and 50 must not enter into it.
        EXPECT_EQ(call.args[2], 5.0 + 30.0);
        EXPECT_EQ(call.args[3], 6.0 + 40.0 + 10.0);
        break;
    }
    EXPECT_TRUE(found);
    bool name = false;
    for (const auto& call : m_Renderer.Calls("DrawText"))
        if (call.text == u"Q1") name = call.args[0] == 5.0 + 30.0 + 18.0;
    EXPECT_TRUE(name) << "the name 18 to the right of the mark";
}

TEST_F(MissionDetailTest, TheNewOrderPutsTheDescriptionLast) {
    for (int order : {0, 1}) {
        Switches().Set(FO_ENABLENEWMISSIONUIORDER, order);
        KMissionDetail* detail = Detail();
        detail->SetName(u"Q1", u"");
        detail->SetObjective(u"kill");
        detail->SetDescript(u"story");
        detail->AddRequire(u"Wolves", 2, 0, 0);
        detail->CalcTotalHeight();
        const int32_t total = detail->m_nTotalHeight;
        const auto texts = Texts(Draw(detail));
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[0], u"Q1");
        EXPECT_EQ(texts[1], u"Objective");
        EXPECT_EQ(texts[2], u"Description");  // the headings, then the children
        // In the old order the description's heading is at 36 + 56 = 92 and its text at 122, with
        // the requirements below at 148. In the new order the requirements move up to 92 and push
        // the description's text to 188. The total is the same either way, since only the order of
        // the blocks changes.
        EXPECT_EQ(detail->m_pDescript->m_nY, order ? 36 + 56 + 66 + 30 : 36 + 56 + 30);
        EXPECT_EQ(detail->m_pRequire->m_nY, order ? 36 + 56 : 36 + 56 + 56);
        EXPECT_EQ(total, 36 + 56 + 56 + 66);
    }
}

// A heading is drawn only when its 20-pixel row ends at 267 or above; its
// editor is moved all the same.
TEST_F(MissionDetailTest, AHeadingBelowTheViewIsNotDrawnButItsTextIsPlaced) {
    // With 10 objective rows the heading starts at 36 + 40 + 160 = 236 and ends at 256, inside the
    // view. With 12 rows it starts at 268, past the bottom edge, and is left out.
    struct Case {
        int32_t objectiveRows;
        bool headingDrawn;
    } cases[] = {{10, true}, {12, false}};
    for (const Case& c : cases) {
        Switches().Set(FO_ENABLENEWMISSIONUIORDER, 0);
        KMissionDetail* detail = Detail();
        detail->SetName(u"Q1", u"");
        std::u16string rows;
        for (int32_t i = 0; i < c.objectiveRows; ++i) rows += i ? u"\nrow" : u"row";
        detail->SetObjective(KBasicString(rows.c_str()));
        detail->SetDescript(u"story");
        detail->CalcTotalHeight();
        const auto texts = Texts(Draw(detail));
        const int32_t heading = 36 + 40 + 16 * c.objectiveRows;
        EXPECT_EQ(std::find(texts.begin(), texts.end(), u"Description") != texts.end(), c.headingDrawn)
            << c.objectiveRows;
        EXPECT_EQ(detail->m_pDescript->m_nY, heading + 30) << c.objectiveRows;
    }
}

TEST_F(MissionDetailTest, TheWheelScrollsWithinTheRange) {
    KMissionDetail* detail = Detail();
    detail->SetName(u"Q1", u"");
    std::u16string many;
    for (int i = 0; i < 20; ++i) many += u"row\n";
    detail->SetObjective(KBasicString(many.c_str()));
    detail->CalcTotalHeight();
    const int32_t range = detail->GetScrollRange();
    ASSERT_GT(range, 0);
    // Three turns more than the range show that the offset stops at the end. A negative turn
    // scrolls down, one step of 16 pixels each, and a turn of 0 must not count as either
    // direction.
    for (int32_t i = 0; i < range + 3; ++i) detail->OnMouseWheel(-120);
    EXPECT_EQ(detail->m_nScrollOffset, range * 16);
    detail->OnMouseWheel(0);
    EXPECT_EQ(detail->m_nScrollOffset, range * 16);
    for (int32_t i = 0; i < range + 3; ++i) detail->OnMouseWheel(120);
    EXPECT_EQ(detail->m_nScrollOffset, 0);
}

TEST_F(MissionDetailTest, FewerLayoutChildrenLeaveTheRestNull) {
    // Runs the same fill, measure, scroll, draw and clear sequence for zero to six children. A
    // layout may supply fewer than six, so each setter has to cope with a null child; beyond the
    // check on the reward view, the test asks just that the sequence runs through.
    for (int32_t children = 0; children <= 6; ++children) {
        KMissionDetail* detail = Detail(children);
        EXPECT_EQ(detail->m_pReward != nullptr, children >= 4);
        detail->SetName(u"Q", u"P");
        detail->SetObjective(u"kill");
        detail->AddRequire(u"Wolves", 1, 0, 0);
        detail->AddRequireItem(10, 1, 0, 0);
        detail->SetMoney(5, 0);
        detail->AddAlwaysGetItem(10, 1, 0, 0, 0);
        detail->CalcTotalHeight();
        detail->OnMouseWheel(-1);
        Draw(detail);
        detail->ClearDetailData();
    }
}

TEST_F(MissionDetailTest, MapLinksReachTheViewAsARecord) {
    auto* map = new SMapData;
    map->m_dwMapID = 100;
    m_pMaps->m_vecMapData.PushBack(map);
    KMissionDetail* detail = Detail();
    SHyperLinkData link;
    link.m_nValue = 100;
    // The command word carries the sub-command in its upper 16 bits and the event in its lower
    // ones, and the second argument carries the address of the link record.
    const uint32_t hover = (KMissionRequire::kSubCmdHyperLinkMapInfo << 16) | KMissionRequire::kEventHover;
    EXPECT_EQ(detail->OnCommand(hover, reinterpret_cast<intptr_t>(&link)), 1);
    EXPECT_FALSE(detail->m_oTipData.IsEmpty());
    EXPECT_EQ(detail->OnCommand(hover, 0), 1);  // no record: only a debug text
    link.m_nValue = 101;
    EXPECT_EQ(detail->OnCommand(hover, reinterpret_cast<intptr_t>(&link)), 1);
    // An unknown map still counts as handled, but it must empty the tip, or the text for map 100
    // would stay on show over a different link.
    EXPECT_TRUE(detail->m_oTipData.IsEmpty());
    // A command that is not a map link is answered with 0, which reports it as not handled here.
    EXPECT_EQ(detail->OnCommand(7, 0), 0);
}

}  // namespace
