// Item use: the usability rules and their result codes, the text of every
// result code, the use request (46/8) from the backpack, the questions
// before a use (the item's own and the server's, 46/11 types 2 and 3) and
// the use answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "GameTextTablesTestSupport.h"
#include "MessageWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "character/ModifyManager.h"
#include "chat/ChatManager.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "guild/PlayerGuildState.h"
#include "items/BackpackTransaction.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "engine/KEngine.h"
#include "items/ItemMessages.h"
#include "items/ItemUseMessages.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/PlayerItemState.h"
#include "items/RentManager.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/KOrvanRecordDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/MissionRequire.h"
#include "pets/KOrvanChosPetDlg.h"
#include "pawn/KStateBase.h"
#include "pvp/PVPManager.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "ui/KMessageBox.h"
#include "ui/KRichEditor.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "world/MapManager.h"

// A quest log that records the completions it is told.
class KItemUseTestRecordDlg : public KOrvanRecordDlg {
    // Runtime-class registration, completed by the IMPLEMENT line below the class, lets the tests
    // create this window by name through CreateKDialog(u"KItemUseTestRecordDlg", ...). The name in
    // those calls has to stay equal to the class name, or the ASSERT_NE on the created window
    // fails.
    DECLARE_KRUNTIME_CLASS(KItemUseTestRecordDlg)
public:
    // Left empty on purpose of the test: the window needs no controls of its own, because the
    // override below replaces the drawing of completions with plain recording.
    void class_PropertiesSetup() override {}
    // Does not call the base method, so a completion reaches the list and nothing else. The order
    // in m_vecTold is the order of the calls, which the quest step test compares as a whole list.
    void UpdateMissionComplete(uint32_t missionId, int32_t state, int32_t quiet, int32_t redraw) override {
        m_vecTold.push_back({int32_t(missionId), state, quiet, redraw});
    }
    // One row per call as {mission id, state, quiet, redraw}; the tests read quiet as index 2 and
    // state as index 1. The list grows until a test clears it, so clear it before each step whose
    // calls are to be counted.
    std::vector<std::array<int32_t, 4>> m_vecTold;
};
IMPLEMENT_KRUNTIME_CLASS(KItemUseTestRecordDlg, KOrvanRecordDlg, 0)

namespace {

// A player that is marked as the main player without going through any login or creation path. The
// mark matters to the results: the level rule, for one, is skipped for a plain KPlayerBase, as the
// end of the first test shows.
class UseMainPlayer : public KPlayerBase {
public:
    UseMainPlayer() {
        m_bDestroyed = 0;
        m_bMainPlayer = 1;
    }
    // The derived destructor body runs before the base destructor, so the player is already marked
    // destroyed when the base part is torn down. The noexcept(false) also spreads to any class
    // that holds a UseMainPlayer by value, which is why the fixture declares its own destructor.
    ~UseMainPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// Every string id the result texts name, shown as "s<id>" ("s<id> <link>"
// for those that name the item).
const int kTextIds[] = {2100,  2104,  2127,  2129,  2202,  2206,  2809,  1112,  1500,  5026,  13746, 13747, 13922,
                        16733, 18901, 18902, 18903, 18904, 18905, 18906, 18907, 18908, 18909, 18910, 18914, 18915,
                        18917, 18920, 18922, 18927, 18928, 18929, 18930, 18943, 18948, 18949, 18950, 18952, 18957,
                        18977, 18994, 18995, 19001, 19011, 19012, 19013, 19014, 19033, 19058, 19158, 19200, 19910,
                        50003, 50035, 50037, 50044, 50045, 50060, 50061, 84070, 84071, 84707,
                        18937, 19088, 19178, 18210, 18955, 18808, 19007, 19008, 19098, 19039, 19009, 18924};
// The texts of the item-mall service results, by result kind.
const std::pair<uint8_t, int> kServiceTexts[] = {
    {0, 18937},  {1, 18940},  {2, 18939},  {3, 18941},  {4, 18945},  {5, 18942},  {6, 18943},  {11, 18946},
    {12, 19056}, {13, 18953}, {14, 18954}, {15, 18958}, {16, 18951}, {17, 18935}, {18, 19200}, {19, 2819},
    {20, 2821},  {21, 50207}, {22, 2389},  {23, 2390},  {24, 2823},  {25, 50208}, {26, 50062}, {37, 18210},
    {45, 19010}, {46, 16732}, {47, 19015}, {48, 19016}, {49, 19030}, {50, 19031}, {51, 19032}, {56, 19087},
    {57, 19088}, {58, 19034}, {59, 19035}, {67, 19090}, {68, 19089}, {69, 19162}, {70, 19163}, {71, 19164},
    {72, 19165}, {73, 19166}, {74, 19167}, {75, 19168}, {76, 19173}, {77, 19174}, {78, 19177}, {79, 19178},
};
// These ids get a trailing " %s" in the generated table, and the result texts fill it with the
// item's id link: code 14 with item 55 reads "s2202 \I55\". They match the rows marked linked in
// EveryResultCodeHasItsText, so a new linked code needs an entry in both places.
const int kLinkedIds[] = {2202, 50035, 50037, 2809, 18915};
// The strings of the transaction texts, with their arguments in order.
struct SFormattedText {
    int id;
    // Used as the whole text of the id in place of the generated "s<id>". The number and the types
    // of the placeholders must match the arguments the game passes, because the string is used as
    // a format.
    const char* format;
};
// The texts repeat their id so that a wrong string shows up in a failed comparison. The last two
// are the exception: they are pieces of the mission line, which joins them around the item name
// and the progress, as in "Herbs : Get:Herb - 3/3!done".
const SFormattedText kTransactionTexts[] = {
    {3, "s3 %s x%d"},        {1002, "s1002 %s x%d"},    {1100, "s1100 %s"},         {2200, "s2200 %s"},
    {2201, "s2201 %s"},      {19111, "s19111 %d %d"},   {50004, "s50004 %s"},       {50005, "s50005 %s x%d"},
    {50038, "s50038 %s"},    {50051, "s50051 %s"},      {50036, "s50036 %s x%d %s"}, {50056, "s50056 %s x%d"},
    {50057, "s50057 %s x%d"}, {50201, "s50201 %s"},     {50202, "s50202 %s"},
    {7038, "Get:"},          {7039, "!done"},
};

// Gives each test a fresh set of managers, string tables whose texts spell their own ids, a window
// manager with a chat window, and a main player of level 28. A test adds item records with Add,
// puts items in the backpack, calls the player, and then compares the chat lines and the sent
// messages.
class ItemUseTest : public GameTestFixture {
public:
    // Must be written out: m_Main's destructor may throw, so the implicit destructor would be
    // noexcept(false), which is looser than the one of testing::Test and does not compile. With
    // noexcept stated, an exception leaving a member's destructor ends the process.
    ~ItemUseTest() noexcept override {}

protected:
    // The order of the steps counts. The tables are written before the string manager loads them,
    // the layouts are set before windows are created, and the item manager exists before its
    // record tables are sized. The member initialisers put the language and the chat window
    // pointer under a scope because both are globals that outlive the fixture.
    ItemUseTest()
        : m_Tree("itemuse"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        // Both tables start with a row for id 1, which is below the ids added after it, so the
        // rising order holds. A base row has four columns (id, name, two zeros) and a home row has
        // two (id, text); each id gets a row in both.
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        std::vector<int> ids(std::begin(kTextIds), std::end(kTextIds));
        for (const SFormattedText& text : kTransactionTexts) ids.push_back(text.id);
        for (const auto& [kind, id] : kServiceTexts) ids.push_back(id);
        // Sorting also has to come first for std::unique, which drops neighbouring duplicates
        // only. There are duplicates to drop: 18937, 18943 and 19200, for example, stand in
        // kTextIds and in kServiceTexts.
        std::sort(ids.begin(), ids.end());  // the tables list rising ids, once each
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        for (int id : ids) {
            // A transaction text takes precedence over the generated one. Id 3 gets the row "s3 %s
            // x%d" and skips the rest of the loop, so it is not also given a plain "s3" row, which
            // would break the rule of one row per id.
            const auto formatted = std::find_if(std::begin(kTransactionTexts), std::end(kTransactionTexts),
                                                [id](const SFormattedText& text) { return text.id == id; });
            if (formatted != std::end(kTransactionTexts)) {
                base += std::to_string(id) + "\tx\t0\t0\n";
                home += std::to_string(id) + "\t" + formatted->format + "\n";
                continue;
            }
            const bool linked = std::find(std::begin(kLinkedIds), std::end(kLinkedIds), id) != std::end(kLinkedIds);
            // These ids take a string too, but it is the item's name and not its link: the
            // question 18952 reads "s18952 Thing". In the table both groups look alike, for
            // example "s18952 %s" and "s2202 %s".
            const bool named = id == 18929 || id == 18930 || id == 18952 || id == 18955 || id == 19007 ||
                               id == 19008 || id == 19098 || id == 19009;
            // Texts that take a number. 18808 is filled with an item's argument ("s18808 42") and
            // 19039 with a count of hours ("s19039 2"); with "%s" here the number would be read as
            // a string pointer.
            const bool counted = id == 18808 || id == 19039;
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\ts" + std::to_string(id) + (linked || named ? " %s" : counted ? " %d" : "") +
                    "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{8, 16, 24, 16, 24, 8, 8, 8, 8, 0}});  // group 4 holds the pet choice (0x412)
        // The question tests read the shared message box through GetMessageBox, so it has to be
        // set up before any of them asks something.
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        // ChatLines reads the log of this very window, so the pointer must be set before a test
        // looks at the chat. m_Chat holds the global for the time of the fixture.
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        m_pItems = Singletons().Fresh<CItemManager>();
        // Add stores by index and does not grow the table, so kItemIdSlots must be larger than the
        // highest id used in this file, the repair hammer's 100011. The equipment table is sized
        // alike because it is indexed by the same item id.
        m_pItems->m_arrpItemAttr.resize(kItemIdSlots);
        m_pItems->m_arrpEquipmentAttr.resize(kItemIdSlots);
        m_pRent = Singletons().Fresh<CRentManager>();
        Singletons().Fresh<CPVPManager>();
        Singletons().Fresh<CGuildManager>();
        // The level cases of the usability test are built around 28: a minimum of 30 fails, 30
        // lowered by 5 passes, a maximum of 27 fails and a maximum of 28 passes.
        m_Main.SetPlayerLev(28);
        // Race and gender share one value, race times two plus gender, which gives 2 here. An item
        // for race 1 therefore fits, and items for race 2, race 3 or gender 1 are refused.
        m_Main.m_byCharType = 2 * 1 + 0;  // race 1, gender 0
        m_Main.SetCareer(3);
        // Makes slots 0 to 139 valid. Slot 140 is the first one outside, which the use request
        // test tries, and slots 30 and 31 are far enough along to lie on the second page.
        m_Main.GetItemAreaMain()->SetMaxArea(140);
    }

    // Builds a usable item: function 8 needs no window or question in these tests, and the career
    // entry at index 0 lets any career use it. The manager owns the record and the returned
    // pointer is for adjusting it afterwards. Adding the same id again destroys the earlier
    // record, so an older pointer to that id must not be used after that.
    SITEMATTR* Add(uint32_t id, uint16_t itemClass, uint32_t useFlags = 0, uint32_t systemFlags = 0) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = itemClass;
        attr->byFunction = 8;
        attr->dwItemUseFlag = useFlags;
        attr->dwSystemFunctionFlag = systemFlags;
        attr->pbCareer[0] = 1;  // every career
        attr->strItemName = u"Thing";
        SITEMATTR* raw = attr.get();
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        return raw;
    }
    // Returns copies of the whole log, so a caller can keep the result while later calls add
    // lines. Tests take the size first and ask NewLines for what came after.
    std::vector<std::u16string> ChatLines() const {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }
    // The start is limited to the present number of lines. If the log were shorter than it was
    // before, say 3 lines after a mark of 5, the range would be empty instead of starting past the
    // end.
    std::vector<std::u16string> NewLines(size_t before) const {
        const std::vector<std::u16string> lines = ChatLines();
        return std::vector<std::u16string>(lines.begin() + std::ptrdiff_t(std::min(before, lines.size())), lines.end());
    }
    // The chat line of a text whose "\T\" stands for the item in a slot:
    // the item's chat form put in by the chat manager.
    std::u16string WithSlotLink(const std::u16string& text, int32_t slot) {
        CCompItemData* item = nullptr;
        // An empty slot fails this expectation and gives the text back unchanged, so the caller's
        // comparison fails as well and the null item is not touched.
        EXPECT_EQ(m_Main.GetItemAreaMain()->GetItemByIdx(slot, item), 0);
        if (!item) return text;
        uint8_t block[CCompItemData::kChatLinkSize + 2] = {};
        EXPECT_GE(item->PackInChat_New(block, CCompItemData::kChatLinkSize), 0);
        SChatItemPack pack;
        // The packed item is a byte block, while the chat record holds 16-bit units; each unit
        // takes its low byte first. Bytes 0x34, 0x12 become 0x1234. The same order is needed for
        // the composed line to equal the one the game builds from the slot.
        for (int32_t i = 0; i < SItemLinkSplitRecord::kPackedUnits; ++i)
            pack.m_awPackData[i] = char16_t(uint16_t(block[2 * i] | block[2 * i + 1] << 8));
        KBasicString joined;
        EXPECT_EQ(CChatManager::Instance()->ComposeItemPackdata2String(KBasicString(text.c_str()), joined, pack), 0);
        return std::u16string(joined.View());
    }
    // Creates the backpack window, which several paths need: without it an item that asks before
    // use and a server question both return -1. A failed creation is reported but still returned,
    // so callers that go on to use the pointer assert it first.
    KOrvanBackpackMainDlg* Backpack() {
        auto* backpack = static_cast<KOrvanBackpackMainDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 10, 10, 3, 1, 1));
        EXPECT_NE(backpack, nullptr);
        return backpack;
    }
    // The expected use request for one slot. Confirmed is 1 when the player has agreed to the
    // server's question; the item's own question and the replace-state question send 0. The id
    // fills the last four bytes, low byte first: 100011 (0x186AB) would be AB 86 01 00.
    static SSentGameMessage UseRequest(uint8_t slot, uint8_t confirmed, uint32_t id) {
        return {3, eMainFuncType_Backpack, 8,
                {1, slot, confirmed, 17, uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)}};
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    CItemManager* m_pItems = nullptr;
    CRentManager* m_pRent = nullptr;
    UseMainPlayer m_Main;
    // Declared after m_Main, so it is destroyed first: the global main player is given up while
    // the player object still exists. Swapping the two members would leave it pointing at a
    // destroyed player for a moment.
    MainPlayerScope m_MainScope{&m_Main};
};

TEST_F(ItemUseTest, EachUsabilityRuleGivesItsCode) {
    // The present minute that the rent cases are measured against: a rent ending at 5999 is
    // overdue and one ending at 6000 still runs.
    m_pRent->SetNowPassedMinute(6000);
    // Shared by the cases, whose lambdas hold it by reference and change its instance type. The
    // loop sets the type back to none before each setup.
    SMapData map;
    struct Case {
        const char* rule;
        // Runs after the loop has put the player, the switches and the map back to their defaults,
        // so a setup states only what differs. It gets a fresh item record with no flags and an
        // item that names it.
        std::function<void(SITEMATTR&, CCompItemData&)> setup;
        int32_t code;
    };
    // A case sets one rule's flag and the data it looks at, and expects that rule's code, or 0
    // where the data fits. The pairs of failing and fitting cases on either side of a limit are
    // what fix the comparison, such as a maximum level of 27 against one of 28.
    const Case cases[] = {
        {"no rule", [](SITEMATTR&, CCompItemData&) {}, 0},
        {"guild item without a guild", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x400; a.vecbyValueList1 = {6}; }, 61},
        {"guild item, rank not listed",
         [this](SITEMATTR& a, CCompItemData&) {
             // Rank 3 is not among the listed 0 and 1, so the item is refused although the player
             // has a guild. The next case lists 0 and 3 and is allowed, which shows that the list
             // holds single ranks and is not a lower bound.
             a.dwItemUseFlag = 0x400;
             a.vecbyValueList1 = {0, 1};
             m_Main.m_qwGuildID = 9;
             CGuildManager::Instance()->m_nRank = 3;
         },
         61},
        {"guild item, rank listed",
         [this](SITEMATTR& a, CCompItemData&) {
             a.dwItemUseFlag = 0x400;
             a.vecbyValueList1 = {0, 3};
             m_Main.m_qwGuildID = 9;
             CGuildManager::Instance()->m_nRank = 3;
         },
         0},
        {"not in PvP mode", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x01; CPVPManager::Instance()->m_bPVPFlag = 1; }, 31},
        {"only in PvP mode", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x02; }, 32},
        {"race", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x20; a.byRace = 2; }, 25},
        {"race that fits", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x20; a.byRace = 1; }, 0},
        {"gender", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x10; a.byGender = 1; }, 26},
        {"exploit rank", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x04; a.byMinRank = 1; }, 29},
        {"level 30 at 28", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x08; a.byMinLev = 30; }, 27},
        {"level 30 lowered by 5 needs 25",
         [this](SITEMATTR& a, CCompItemData& i) {
             // The item's nLowerLevIdx points into the player's list of lowered levels; entry 0
             // takes 5 off. The minimum becomes 30 - 5 = 25, which level 28 meets.
             a.dwItemUseFlag = 0x08;
             a.byMinLev = 30;
             Switches().Set(FO_ENABLEEQUIPLOWERLEV, 1);
             m_Main.ItemState().m_vecEquipLowerLevData.PushBack(SEquipLowerLevData{0, 5, 0});
             i.nLowerLevIdx = 0;
         },
         0},
        {"level 40 lowered by 5 needs 35",
         [this](SITEMATTR& a, CCompItemData& i) {
             // The same reduction does not reach far enough here: 40 - 5 = 35 is still above 28,
             // so the level code 27 comes back.
             a.dwItemUseFlag = 0x08;
             a.byMinLev = 40;
             Switches().Set(FO_ENABLEEQUIPLOWERLEV, 1);
             m_Main.ItemState().m_vecEquipLowerLevData.PushBack(SEquipLowerLevData{0, 5, 0});
             i.nLowerLevIdx = 0;
         },
         27},
        {"lowered levels with the switch off",
         [this](SITEMATTR& a, CCompItemData& i) {
             // The item points at a valid entry, but the switch is off and the entry is ignored:
             // the minimum stays 30, above 28.
             a.dwItemUseFlag = 0x08;
             a.byMinLev = 30;
             m_Main.ItemState().m_vecEquipLowerLevData.PushBack(SEquipLowerLevData{0, 5, 0});
             i.nLowerLevIdx = 0;
         },
         27},
        {"grow level 120 needs 100 at 28",
         [this](SITEMATTR& a, CCompItemData& i) {
             // byMinLev is not set in this case; the requirement comes from the level kept in the
             // grow weapon data. A weapon at 120 asks for a player of 100, so 28 is refused here,
             // and the next case passes at exactly 100.
             a.dwItemUseFlag = 0x08;
             a.dwSystemFunctionFlag = 0x2000000;
             Switches().Set(FO_ENABLEGROWWEAPON, 1);
             i.EnsureGrowWeapon()->byLev = 120;
         },
         27},
        {"grow level 120 needs 100 at 100",
         [this](SITEMATTR& a, CCompItemData& i) {
             a.dwItemUseFlag = 0x08;
             a.dwSystemFunctionFlag = 0x2000000;
             Switches().Set(FO_ENABLEGROWWEAPON, 1);
             i.EnsureGrowWeapon()->byLev = 120;
             m_Main.SetPlayerLev(100);
         },
         0},
        {"maximum level below the player's",
         [this](SITEMATTR& a, CCompItemData&) {
             // The maximum level is read from the equipment record and not from the item record,
             // and class 3 makes the item equipment. Level 28 is above 27, hence code 28; the next
             // case shows that a maximum equal to the player's level is allowed.
             a.wClassify = 3;
             auto equipment = std::make_unique<SEQUIPMENTATTR>();
             equipment->unItemID = a.unItemID;
             equipment->byRequirement = 27;
             m_pItems->m_arrpEquipmentAttr[a.unItemID] = std::move(equipment);
         },
         28},
        {"maximum level at the player's",
         [this](SITEMATTR& a, CCompItemData&) {
             a.wClassify = 3;
             auto equipment = std::make_unique<SEQUIPMENTATTR>();
             equipment->unItemID = a.unItemID;
             equipment->byRequirement = 28;
             // The loop does not remove equipment records, so this one stays for id 300. The later
             // case of a disarmed weapon is also of class 3 and finds this maximum of 28, which
             // the player meets, so its result is the disarm code. Moving that case directly
             // behind the one with 27 would change its result.
             m_pItems->m_arrpEquipmentAttr[a.unItemID] = std::move(equipment);
         },
         0},
        {"career not listed", [](SITEMATTR& a, CCompItemData&) { a.pbCareer[0] = 0; a.pbCareer[2] = 1; }, 30},
        {"career listed", [](SITEMATTR& a, CCompItemData&) { a.pbCareer[0] = 0; a.pbCareer[3] = 1; }, 0},
        {"rent not started", [](SITEMATTR& a, CCompItemData&) { a.dwSystemFunctionFlag = 0x80 | 0x4000; }, 35},
        {"rent overdue",
         [](SITEMATTR& a, CCompItemData& i) {
             // These two system flags make the item a rented one. With them alone the rent has not
             // started (code 35); dynamic flag 7 on the item itself marks it as started, and from
             // then on the end minute decides. Here 5999 is before the present 6000, so the code
             // is 36.
             a.dwSystemFunctionFlag = 0x80 | 0x4000;
             CItemManager::SetPlayerItem_DynamicFlag(&i, 7, 1);
             i.SetRentData(SITEMRENTDATA{1, 5999});
         },
         36},
        {"rent running",
         [](SITEMATTR& a, CCompItemData& i) {
             // The end minute equals the present minute, and the item may still be used: the rent
             // is over only once the end lies before the present.
             a.dwSystemFunctionFlag = 0x80 | 0x4000;
             CItemManager::SetPlayerItem_DynamicFlag(&i, 7, 1);
             i.SetRentData(SITEMRENTDATA{1, 6000});
         },
         0},
        {"restricted instance", [&](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x40; map.m_eInstanceType = 4; }, 37},
        {"instance 12 refuses 0x80", [&](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x80; map.m_eInstanceType = 12; }, 38},
        {"instance 7 refuses 0x200", [&](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x200; map.m_eInstanceType = 7; }, 56},
        {"0x100 only in instances 1 and 12", [&](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x100; map.m_eInstanceType = 5; }, 39},
        {"0x100 in instance 1", [&](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x100; map.m_eInstanceType = 1; }, 0},
        {"guild cape without its record", [](SITEMATTR& a, CCompItemData&) { a.wClassify = 114; a.dwSystemFunctionFlag = 0x400000; }, 54},
        {"guild cape of another guild",
         [this](SITEMATTR& a, CCompItemData& i) {
             // nSpecialListIdx picks the cape's record in the player's guild state, and the last
             // field of that record is the guild it belongs to. The record says 8 and the player
             // is in 9, so the answer is 54, the same as with no record at all.
             a.wClassify = 114;
             a.dwSystemFunctionFlag = 0x400000;
             m_Main.m_qwGuildID = 9;
             m_Main.GuildState().m_vecGuildCape.push_back(std::make_unique<SGuildCapeData>(SGuildCapeData{0, 0, 8}));
             i.nSpecialListIdx = 0;
         },
         54},
        {"guild cape of this guild",
         [this](SITEMATTR& a, CCompItemData& i) {
             a.wClassify = 114;
             a.dwSystemFunctionFlag = 0x400000;
             m_Main.m_qwGuildID = 9;
             m_Main.GuildState().m_vecGuildCape.push_back(std::make_unique<SGuildCapeData>(SGuildCapeData{0, 0, 9}));
             i.nSpecialListIdx = 0;
         },
         0},
        {"disarmed, a weapon", [this](SITEMATTR& a, CCompItemData&) { a.wClassify = 3; m_Main.m_bDisarm = 1; }, 55},
        {"disarmed, class 113", [this](SITEMATTR& a, CCompItemData&) { a.wClassify = 113; m_Main.m_bDisarm = 1; }, 55},
        {"disarmed, a potion", [this](SITEMATTR& a, CCompItemData&) { a.wClassify = 200; m_Main.m_bDisarm = 1; }, 0},
        // The first failing rule answers: race (4) before level (7).
        {"race and level both fail",
         [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x20 | 0x08; a.byRace = 3; a.byMinLev = 90; }, 25},
    };
    // Everything a setup may change on the player or in the managers is put back first, so the
    // cases do not depend on their order there. A case that changes something new, as the level
    // 100 case does with the player's level, needs its reset here too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        m_Main.m_qwGuildID = 0;
        m_Main.m_bDisarm = 0;
        m_Main.SetPlayerLev(28);
        m_Main.ItemState().m_vecEquipLowerLevData.Clear();
        m_Main.GuildState().m_vecGuildCape.clear();
        m_Main.m_pNowMapData = &map;
        map.m_eInstanceType = eMapInstanceType_None;
        CPVPManager::Instance()->m_bPVPFlag = 0;
        Switches().Set(FO_ENABLEEQUIPLOWERLEV, 0);
        Switches().Set(FO_ENABLEGROWWEAPON, 0);
        SITEMATTR* attr = Add(300, 200);
        CCompItemData item;
        item.SetItemID(300);
        c.setup(*attr, item);
        EXPECT_EQ(m_Main.CheckItemUsable(attr, &item), c.code);
    }
    // The map is a local of this test, while the player belongs to the fixture and lives longer,
    // so the pointer is cleared before the map goes away.
    m_Main.m_pNowMapData = nullptr;
    // The level rule is the main player's only.
    SITEMATTR* attr = Add(301, 200, 0x08);
    attr->byMinLev = 90;
    KPlayerBase other;
    other.SetPlayerLev(1);
    // Level 1 against a minimum of 90 would give 27 for the main player. The null item data is
    // accepted as well: the rules that need an item instance do not apply to this record.
    EXPECT_EQ(other.CheckItemUsable(attr, nullptr), 0);
    // The same check by item id, without an item instance: 90 is above 28.
    EXPECT_EQ(m_Main.CheckItemUsable(301u), 27);
}

TEST_F(ItemUseTest, AGuildItemWithoutTheGuildManagerIsRefused) {
    // No guild manager: the player holds no rank, whatever ranks the item
    // lists (6 included).
    SITEMATTR* attr = Add(302, 200, 0x400);
    attr->vecbyValueList1 = {0, 6};
    // The player is given a guild id so that the refusal comes from the rank. With guild id 0 the
    // item would be refused anyway and the missing manager would prove nothing.
    m_Main.m_qwGuildID = 9;
    CGuildManager::DestroyInstance();
    EXPECT_EQ(m_Main.CheckItemUsable(attr, nullptr), 61);
    // Puts a manager back before it is used again. With rank 6, which the item lists, the same
    // item now passes, so the 61 above came from the missing manager and not from the list.
    Singletons().Fresh<CGuildManager>();
    CGuildManager::Instance()->m_nRank = 6;
    EXPECT_EQ(m_Main.CheckItemUsable(attr, nullptr), 0);
    m_Main.m_qwGuildID = 0;
}

TEST_F(ItemUseTest, EveryResultCodeHasItsText) {
    Add(55, 200);
    // The id form of an item link, which is what a linked result text shows, not the item's name.
    const std::u16string link = u"\\I55\\";
    // Widens the decimal digits to UTF-16 one by one, which works because they are plain ASCII.
    // The result for 2100 is "s2100", the text the fixture wrote for that id.
    const auto s = [](int id) {
        const std::string digits = std::to_string(id);
        return u"s" + std::u16string(digits.begin(), digits.end());
    };
    struct Case {
        int32_t code;
        int32_t text;  // 0: nothing shown
        bool linked;
    } const cases[] = {
        {0, 0, false},      {1, 0, false},      {5, 0, false},      {7, 18917, false},  {8, 2100, false},
        {9, 2127, false},   {10, 50044, false}, {11, 0, false},     {12, 18922, false}, {13, 50060, false},
        {14, 2202, true},   {15, 50003, false}, {16, 50035, true},  {17, 50037, true},  {18, 2809, true},
        {19, 0, false},     {20, 18902, false}, {21, 18903, false}, {22, 18904, false}, {23, 18905, false},
        {24, 18906, false}, {25, 18920, false}, {26, 18910, false}, {27, 18901, false}, {28, 18907, false},
        {29, 18908, false}, {30, 18909, false}, {31, 18927, false}, {32, 18928, false}, {33, 18915, true},
        {34, 50045, false}, {35, 18994, false}, {36, 18995, false}, {37, 18943, false}, {38, 18957, false},
        {39, 18977, false}, {40, 18914, false}, {41, 1112, false},  {42, 0, false},     {43, 50061, false},
        {44, 16733, false}, {45, 1500, false},  {46, 0, false},     {47, 2104, false},  {48, 2129, false},
        {49, 5026, false},  {50, 19001, false}, {51, 18948, false}, {52, 18949, false}, {53, 18950, false},
        {54, 19011, false}, {55, 19012, false}, {56, 0, false},     {57, 19033, false}, {58, 19910, false},
        {59, 13747, false}, {60, 13746, false}, {61, 84070, false}, {62, 84071, false}, {63, 19158, false},
        {64, 13922, false}, {65, 84707, false}, {66, 19058, false}, {67, 0, false},     {255, 0, false},
    };
    // The kind stays at 1 and the item at 55 while the code changes. The comparison is with the
    // full list of new lines, so a code marked 0 must leave the chat untouched and the others must
    // add exactly one line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const size_t before = ChatLines().size();
        m_Main.ShowItemResponseError(1, c.code, 55, 3);
        std::vector<std::u16string> expected;
        if (c.text) expected.push_back(s(c.text) + (c.linked ? u" " + link : u""));
        EXPECT_EQ(NewLines(before), expected);
    }
    // Code 6 by kind, code 56 by the map's instance type, kind 89 never.
    SMapData map;
    m_Main.m_pNowMapData = &map;
    // Here the code alone does not decide. Code 6 gives 2206 for kinds 17 and 40 and 19200 for
    // kinds 19 and 1; code 56 speaks in instance types 7 and 8 and is silent in type 1; and kind
    // 89 is silent for code 7, which shows 18917 for kind 1.
    struct KindCase {
        int32_t kind, code, instance;
        int32_t text;
    } const kinds[] = {{17, 6, 0, 2206}, {40, 6, 0, 2206}, {19, 6, 0, 19200}, {1, 6, 0, 19200},
                       {1, 56, 7, 19013}, {1, 56, 8, 19014}, {1, 56, 1, 0},   {89, 7, 0, 0}};
    for (const KindCase& k : kinds) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " code " << k.code);
        map.m_eInstanceType = k.instance;
        const size_t before = ChatLines().size();
        m_Main.ShowItemResponseError(k.kind, k.code, 55, 3);
        EXPECT_EQ(NewLines(before), k.text ? std::vector<std::u16string>{s(k.text)} : std::vector<std::u16string>{});
    }
    // The same call with kind 19 and code 6 showed s19200 just above. With the switch on, the chat
    // stays empty.
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    size_t before = ChatLines().size();
    m_Main.ShowItemResponseError(19, 6, 55, 3);
    EXPECT_TRUE(NewLines(before).empty()) << "the new mall shows its own";
    // An item id without a record shows nothing but a debug line, for a
    // success too.
    before = ChatLines().size();
    // Item 56 has no record. Code 7 would show s18917 for a known item, but the lookup of the item
    // comes first and ends the call.
    m_Main.ShowItemResponseError(1, 7, 56, 3);
    EXPECT_TRUE(NewLines(before).empty());
    {
        // Raises the debug level for this block, so the otherwise hidden line can be seen. Code 0
        // is tried beside 7 because a success has no text of its own: the line can only come from
        // the check of the item id, which runs before the code is looked at.
        ValueScope<int32_t> debug(DebugMessageLevel, kDebugMessageLevelOn);
        for (const int32_t code : {7, 0}) {
            SCOPED_TRACE(code);
            before = ChatLines().size();
            m_Main.ShowItemResponseError(1, code, 56, 3);
            EXPECT_EQ(NewLines(before), std::vector<std::u16string>{u"Debug：ShowItemResponseError() Invalid ItemID=56"});
        }
        before = ChatLines().size();
        m_Main.ShowItemResponseError(1, 0, 55, 3);
        EXPECT_TRUE(NewLines(before).empty()) << "a success of a known item says nothing";
    }
    // The map is local to the test, so the player must not keep pointing at it.
    m_Main.m_pNowMapData = nullptr;
}

TEST_F(ItemUseTest, UsingABackpackItemSendsTheUseRequest) {
    // The cool-down time is what StartItemCoolDown works with at the end of the test; an item
    // without one could not be used to show that refusal.
    Add(60, 200)->fCoolDownTime = 5.0f;
    SITEMATTR* rent = Add(61, 200, 0, 0x80 | 0x4000);
    (void)rent;
    m_pRent->SetNowPassedMinute(6000);
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    pack->PutItem(4, 60, 3);
    // The check gives code 35 for this item, yet the request is sent. The other failing code tried
    // here, 36 for an overdue rent, stops the use and shows its text.
    pack->PutItem(5, 61, 1);  // rent not started: code 35 may be used
    pack->PutItem(6, 61, 1);
    CCompItemData* overdue = nullptr;
    ASSERT_EQ(pack->GetItemByIdx(6, overdue), 0);
    CItemManager::SetPlayerItem_DynamicFlag(overdue, 7, 1);
    // The rent ended at minute 10 and the present minute is 6000, so the item in slot 6 is overdue
    // while its twin in slot 5 has not started. Both have the same id: the difference lies in the
    // item instance, not in the record.
    overdue->SetRentData(SITEMRENTDATA{1, 10});
    Sent().Clear();
    EXPECT_EQ(m_Main.SetUseItemPackage(4), 0);
    EXPECT_EQ(m_Main.SetUseItemPackage(5), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{UseRequest(4, 0, 60), UseRequest(5, 0, 61)}));
    Sent().Clear();
    const size_t before = ChatLines().size();
    EXPECT_EQ(m_Main.SetUseItemPackage(6), -1);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{u"s18995"});
    EXPECT_EQ(m_Main.SetUseItemPackage(7), -1) << "an empty slot";
    // Slot 140 is one past the last valid slot, since the fixture sets the size to 140.
    EXPECT_EQ(m_Main.SetUseItemPackage(140), -1);
    // A cooling item is refused silently.
    m_Main.StartItemCoolDown(60);
    EXPECT_EQ(m_Main.SetUseItemPackage(4), -1);
    EXPECT_TRUE(Sent().Sent().empty());
}

// An item that works on a pet opens the pet choice window on the item's
// function, keeps the item for the window's answer and sends the use.
TEST_F(ItemUseTest, APetItemOpensThePetChoiceOnItsFunction) {
    auto* choose =
        static_cast<KOrvanChosPetDlg*>(UI().Manager()->CreateKDialog(u"KOrvanChosPetDlg", 0, 0, 260, 260, 2, 0, 1));
    ASSERT_NE(choose, nullptr);
    KOrvanBackpackMainDlg* backpack = Backpack();
    const struct {
        uint8_t function;
        int32_t type;
        bool shownBefore;  // the window already shows another function
        // An open window is taken over for function 67, so the type changes from 0 to 4, but not
        // for function 84, which leaves it at 0. With the window hidden, each function sets its
        // own type.
        int32_t typeAfter;
    } cases[] = {
        {67, 4, false, 4}, {68, 5, false, 5}, {72, 7, false, 7}, {73, 8, false, 8},
        {84, 9, false, 9}, {86, 11, false, 11}, {67, 4, true, 4}, {84, 9, true, 0},
    };
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    // A new id for each case, 70 to 77, put in the same slot 9. This way the id kept by the
    // backpack and the id in the request can belong to the present case alone.
    uint32_t id = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.function) << (c.shownBefore ? " over a shown window" : ""));
        Add(id, 520)->byFunction = c.function;
        pack->PutItem(9, id, 1);
        // Hides the window and clears its function, so nothing is left of the case before. Only
        // then do the cases with shownBefore set type 0 and show it again.
        choose->ShowWindow(eShow_Hide, 0);
        choose->m_nFunctionType = KOrvanChosPetDlg::kNoFunction;
        if (c.shownBefore) {
            choose->SetFunctionType(0);
            choose->ShowWindow(eShow_Show, 0);
        }
        Sent().Clear();
        EXPECT_EQ(m_Main.SetUseItemPackage(9), 0);
        EXPECT_EQ(choose->m_nFunctionType, c.typeAfter);
        EXPECT_FALSE(choose->IsHidden());
        // The window's answer comes later and needs to know the item, so the backpack keeps its
        // id. The request below has gone out by this point: the use does not wait for the pet to
        // be chosen.
        EXPECT_EQ(backpack->GetUseItemInfo()->dwUseItemID, id);
        EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{UseRequest(9, 0, id)});
        ++id;
    }
}

// The repair hammer opens the repair window: while another exclusive window
// would keep that window from showing, the use is refused (code 42).
TEST_F(ItemUseTest, TheRepairHammerWaitsWhileAnExclusiveWindowIsOpen) {
    // The one item id that CheckUIUsable treats specially here. It is also the highest id in the
    // file and so sets the least size of the item table.
    constexpr uint32_t kHammer = 100011;
    Add(kHammer, 200);
    Add(60, 200);
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    pack->PutItem(4, kHammer, 1);
    pack->PutItem(5, 60, 1);
    KTestDialog* repair = UI().Dialog(0x0302, 0, 0, 10, 10, 2, 1, {0}, "Repair");
    KTestDialog* other = UI().Dialog(0x0105, 0, 0, 10, 10, 2, 0, {0}, "Other");
    ASSERT_NE(other, nullptr);
    // Both windows are exclusive at first, so the repair window could not be shown beside the
    // other one, and the hammer gets 42. The ordinary item 60 is checked next to it to show that
    // the open window alone does not block a use.
    other->m_nShowAct = eShowAct_Exclusive;
    repair->m_nShowAct = eShowAct_Exclusive;
    EXPECT_EQ(m_Main.CheckUIUsable(kHammer), 42);
    EXPECT_EQ(m_Main.CheckUIUsable(60), 0) << "only the hammer asks";
    Sent().Clear();
    // The refusal comes before anything is sent: the list below holds just the request of the
    // ordinary item in slot 5.
    EXPECT_EQ(m_Main.SetUseItemPackage(4), -1);
    EXPECT_EQ(m_Main.SetUseItemPackage(5), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{UseRequest(5, 0, 60)}));
    // The exclusive window may let the repair window stand beside it.
    other->PushExclusiveExceptDlg(0x0302);
    repair->m_nShowAct = eShowAct_Top;
    EXPECT_EQ(m_Main.CheckUIUsable(kHammer), 0);
}

// 50/8 from the server (from message offset 4): the player, the result
// kind, its argument, two unset bytes, the service item.
std::vector<uint8_t> IBUseResult(uint8_t kind, uint8_t argument = 0, uint32_t item = 0) {
    // Eight bytes for the player. With the kind at 8, the argument at 9, two unset bytes and the
    // item at 12 to 15, the body is 16 bytes long.
    std::vector<uint8_t> bytes(8, 0);
    bytes.push_back(kind);
    bytes.push_back(argument);
    bytes.push_back(0);
    bytes.push_back(0);
    // The item id goes out low byte first, by shifting 0, 8, 16 and 24 bits.
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(item >> (8 * i)));
    return bytes;
}

TEST_F(ItemUseTest, ServiceResultsShowTheirTextOrWindowAndUnknownKindsAreRefused) {
    // Kinds with a text return 0 and add one line. Kinds that are unknown, or whose window is
    // lacking, return -1 and must leave the chat as it was; 55 lies between known kinds, so the
    // check cannot be a mere upper limit.
    struct Case {
        uint8_t kind;
        int result;
        std::vector<std::u16string> lines;
    } const cases[] = {
        {0, 0, {u"s18937"}},  {6, 0, {u"s18943"}},  {18, 0, {u"s19200"}}, {37, 0, {u"s18210"}},
        {57, 0, {u"s19088"}}, {79, 0, {u"s19178"}}, {55, -1, {}},          {80, -1, {}},
        {255, -1, {}},
        // A service window that this layout lacks: refused, nothing changes.
        {35, -1, {}},         {27, -1, {}},
    };
    for (const Case& c : cases) {
        const size_t before = ChatLines().size();
        const std::vector<uint8_t> bytes = IBUseResult(c.kind);
        CMessageReader reader(bytes.data(), bytes.size());
        EXPECT_EQ(m_Main.S2CIBUseResult(reader), c.result) << int(c.kind);
        EXPECT_EQ(NewLines(before), c.lines) << int(c.kind);
    }
    // Every text row shows its own text.
    for (const auto& [kind, id] : kServiceTexts) {
        const size_t before = ChatLines().size();
        const std::vector<uint8_t> bytes = IBUseResult(kind);
        CMessageReader reader(bytes.data(), bytes.size());
        EXPECT_EQ(m_Main.S2CIBUseResult(reader), 0) << int(kind);
        const std::string text = "s" + std::to_string(id);
        EXPECT_EQ(NewLines(before), std::vector<std::u16string>{std::u16string(text.begin(), text.end())}) << int(kind);
    }
    // Shorter than its fields: dropped with a line.
    KLogCapture log;
    const std::vector<uint8_t> whole = IBUseResult(0);
    // One byte less than a whole message, 15 of 16, so the missing byte is the last of the item
    // id. Kind 0 would show a text if the length were not checked.
    CMessageReader shortReader(whole.data(), whole.size() - 1);
    EXPECT_EQ(m_Main.S2CIBUseResult(shortReader), -1);
    EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CIBUseResult")) << log.Dump();
}

TEST_F(ItemUseTest, AnItemThatAsksBeforeUseWaitsForOK) {
    // System flag 0x8000 makes the item ask before its use. The first attempt has no backpack
    // window to keep the item in while the question is open, and fails.
    Add(62, 200, 0, 0x8000);
    m_Main.GetItemAreaMain()->PutItem(8, 62, 1);
    EXPECT_EQ(m_Main.SetUseItemPackage(8), -1) << "no backpack window";
    KOrvanBackpackMainDlg* backpack = Backpack();
    ASSERT_NE(backpack, nullptr);
    Sent().Clear();
    EXPECT_EQ(m_Main.SetUseItemPackage(8), 0);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
    // The slot and the item id are stored with the backpack when the question opens. The answer
    // needs them, since the OK further down is delivered without any data.
    EXPECT_EQ(backpack->GetConfirmItemInfo(), (KOrvanBackpackMainDlg::SConfirmItemInfo{8, 1, 0, 62}));
    ASSERT_NE(UI().Manager()->GetMessageBox(), nullptr);
    EXPECT_EQ(UI().Manager()->GetMessageBox()->m_wCallBackTag, KPlayerBase::kUseAskBox);
    EXPECT_EQ(m_Main.SetUseItemPackage(8), -1) << "a box is open";
    // Button 4 is No and 8 is OK. No sends nothing but clears the open flag, without which the
    // next use of slot 8 would be refused as it was just before.
    KPlayerBase::MessageDlgCallBack(&m_Main, 4, KPlayerBase::kUseAskBox, nullptr, 0);  // No
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_Main.SetUseItemPackage(8), 0);
    KPlayerBase::MessageDlgCallBack(&m_Main, 8, KPlayerBase::kUseAskBox, nullptr, 0);  // OK
    // The item's own question is settled on this side, so the request carries confirmed = 0,
    // unlike the answer to a question from the server.
    EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{UseRequest(8, 0, 62)});
}

// The question before a use: the item's name in 18952, in 18955 for class
// 504, the first argument of the item that a class-511 item names in 18808
// (none: no question and nothing sent), and the item's own question after a
// line break when the item has one.
TEST_F(ItemUseTest, TheQuestionBeforeUseFollowsTheItemsClassAndItsOwnText) {
    KOrvanBackpackMainDlg* backpack = Backpack();
    ASSERT_NE(backpack, nullptr);
    // Function 5 takes one argument and has no rule of its own.
    SITEMATTR* named = Add(65, 200);
    named->byFunction = 5;
    named->pnArgument = {42};
    named->nArgumentCount = 1;
    // The last row joins two rules: class 504 alone asks with 18955, but with a question of its
    // own the first line is 18952 and the own text follows on the next line. The row for item 66
    // fails because that id has no record.
    struct Case {
        const char* what;
        uint16_t itemClass;
        int32_t argument, ownText, result;
        std::u16string text;
    } const cases[] = {
        {"any class", 200, 0, 0, 0, u"s18952 Thing"},
        {"class 504", 504, 0, 0, 0, u"s18955 Thing"},
        {"class 511", 511, 65, 0, 0, u"s18808 42"},
        {"class 511 naming no item", 511, 66, 0, -1, u""},
        {"its own question", 504, 0, 18937, 0, u"s18952 Thing\ns18937"},
    };
    int32_t slot = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slots 11 to 15 give ids 70 to 74, clear of item 65, which must keep its argument, and of
        // 66, which must stay without a record.
        const uint32_t id = uint32_t(59 + slot);
        SITEMATTR* attr = Add(id, c.itemClass, 0, 0x8000);
        attr->byFunction = 5;
        attr->pnArgument = {c.argument};
        attr->nArgumentCount = 1;
        attr->nUseConfirmStringID = c.ownText;
        ASSERT_EQ(m_Main.GetItemAreaMain()->PutItem(slot, id, 1), 0);
        // An open box makes the use of an asking item fail, so the flag is cleared here in case
        // the previous case left it set.
        m_Main.m_bConfirmBoxOpen = 0;
        Sent().Clear();
        EXPECT_EQ(m_Main.SetUseItemPackage(slot), c.result);
        EXPECT_TRUE(Sent().Sent().empty());
        EXPECT_EQ(m_Main.m_bConfirmBoxOpen, c.result == 0 ? 1 : 0);
        KMessageBox* box = UI().Manager()->GetMessageBox();
        KBasicString shown;
        // The text is read for a successful case only. The message box is shared, so after a
        // refusal it may still hold the question of the case before.
        if (c.result == 0 && box && box->m_pEditor) box->m_pEditor->GetTextContent(shown);
        // The editor's content can end in line breaks that are not part of the question, and the
        // loop below strips them. Breaks inside the text stay, as the last case needs one between
        // its two lines.
        std::u16string text(shown.View());
        while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) text.pop_back();
        EXPECT_EQ(text, c.text);
        // Answers No, so the box is settled before the next case asks in it.
        if (c.result == 0) KPlayerBase::MessageDlgCallBack(&m_Main, 4, KPlayerBase::kUseAskBox, nullptr, 0);
        ++slot;
    }
}

// The item function's own rule: some functions are never used from the
// backpack, the target-picking and pet-choosing ones wait while a
// confirmation box is open, identification needs its NPC switch as well,
// and a function above 89 is unknown.
TEST_F(ItemUseTest, TheFunctionRulesRefuseByTheItemsFunction) {
    // Functions come in pairs where the box matters: 50, 56 and 70 pass without a box and fail
    // with one, while 3 passes with the box open. Function 56 also fails without a box when the
    // NPC switch is off. 89 and 90 mark the upper limit from both sides.
    struct Case {
        uint8_t function;
        bool boxOpen, identifyNpc;
        int result;
    } const cases[] = {
        {12, false, true, -1}, {69, false, true, -1}, {76, false, true, -1}, {77, false, true, -1},
        {50, false, true, 0},  {50, true, true, -1},  {55, true, true, -1},  {58, true, true, -1},
        {66, true, true, -1},  {67, true, true, -1},  {68, true, true, -1},  {70, true, true, -1},
        {70, false, true, 0},  {56, false, true, 0},  {56, true, true, -1},  {56, false, false, -1},
        {80, true, true, -1},  {3, true, true, 0},    {89, false, true, 0},  {90, false, true, -1},
        {255, false, true, -1},
    };
    // One record serves the whole table; its function is changed through this pointer before each
    // check.
    SITEMATTR* attr = Add(75, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "function " << int(c.function) << (c.boxOpen ? ", a box open" : "")
                                        << (c.identifyNpc ? "" : ", no identify NPC"));
        attr->byFunction = c.function;
        m_Main.m_bConfirmBoxOpen = c.boxOpen ? 1 : 0;
        Switches().Set(FO_EQUIPIDENTIFYNPC, c.identifyNpc ? 1 : 0);
        EXPECT_EQ(m_Main.ProcUseItem_CheckFunction(75), c.result);
    }
    m_Main.m_bConfirmBoxOpen = 0;
    // 76 is an item id here, not the function 76 of the table above. It has no record, so there is
    // no function to judge.
    EXPECT_EQ(m_Main.ProcUseItem_CheckFunction(76), -1) << "an item without its record";
}

// A skill item tests its skill's first state on the player first: a state
// the player's states refuse is told in a plain box with the item's name
// (19007, 19008, 19098), one past its longest time with the state's hours
// (19039), and nothing is sent; one that would replace a state of its
// exclusive group asks first (box 47), whose OK sends the use.
TEST_F(ItemUseTest, ASkillItemsStateIsTestedOnThePlayerBeforeTheUse) {
    KOrvanBackpackMainDlg* backpack = Backpack();
    ASSERT_NE(backpack, nullptr);
    auto* states = Singletons().Fresh<CStateManager>();
    // Makes a state record and puts it into the manager's map under its id. The map stores the raw
    // pointer and the test does not delete it; the returned pointer is kept for the states that
    // the player is to hold.
    auto state = [states](uint16_t id, uint16_t group, uint16_t pile, bool exclusive, int32_t seconds,
                          int32_t longest = 0) {
        auto* record = new SStateData;
        record->wStateID = id;
        record->wGroupID = group;
        record->wPileType = pile;
        record->bExclusive = exclusive;
        record->nContinueTime = seconds;
        record->nMaxPileTime = longest;
        states->m_mapState.InsertUniqueResize(id, record);
        return record;
    };
    // Given by the skills 900-905; the player holds one of them or 60-62.
    state(50, 7, 6, false, 100000);
    // Its longest time is 10000 seconds. The case holds 5000 and the item would add 7200, which
    // makes 12200. The number in the text is the length of the state, 7200 / 3600 = 2 hours.
    state(53, 8, 8, false, 7200, 10000);
    // Exclusive and of group 9, the group of state 62 that the player holds in that case. A new
    // exclusive state may push out the held one after a question, whereas a held exclusive state,
    // as 61 in group 7, makes the use fail.
    state(54, 9, 3, true, 60);
    state(56, 10, 0, false, 60);
    SStateData* same = state(60, 7, 0, false, 60);
    SStateData* exclusiveHeld = state(61, 7, 3, true, 60);
    SStateData* grouped = state(62, 9, 0, false, 60);
    auto* skills = Singletons().Fresh<CSkillManager>();
    // Entry n is the state given by skill 900 + n, and the loop over the cases relies on this when
    // it looks up given[c.skill - 900]. Three skills give state 50, so one state can be tried
    // against three different held ones.
    const uint16_t given[] = {50, 50, 50, 53, 54, 56};
    for (uint16_t n = 0; n < 6; ++n) {
        auto* skill = new SSkillAttr;
        skill->wSkillID = uint16_t(900 + n);
        skill->byLev = 1;
        skill->vecGiveState.PushBack(given[n]);
        // The key joins the skill id and its level, with the level in the lowest four bits: skill
        // 900 at level 1 is 900 * 16 + 1 = 14401. The items below name the same pair in their two
        // arguments.
        skills->m_mapSkill.InsertUnique((uint32_t(900 + n) << 4) | 1, skill);
    }
    // One held state, changed for each case. The player's list stores its address, so the list has
    // to be emptied before this local goes away, which the last line of the test does.
    KStateBase held;
    struct Case {
        const char* what;
        uint16_t skill;
        SStateData* listed;
        uint32_t remain;
        int result;
        std::u16string box;
        bool sent;
    } const cases[] = {
        {"longer than two days", 900, nullptr, 100000, -1, u"s19007 Thing", false},
        {"an exclusive state of the group held", 901, exclusiveHeld, 10, -1, u"s19008 Thing", false},
        {"another state of the group held", 902, same, 10, -1, u"s19098 Thing", false},
        {"past its longest time", 903, nullptr, 5000, -1, u"s19039 2", false},
        {"replacing a state of its exclusive group", 904, grouped, 10, 0, u"", false},
        {"nothing in its way", 905, nullptr, 10, 0, u"", true},
    };
    int32_t slot = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slots 20 to 25 give ids 120 to 125, one item for each case.
        const uint32_t id = uint32_t(100 + slot);
        SITEMATTR* attr = Add(id, 200);
        attr->byFunction = 1;
        attr->pnArgument = {c.skill, 1};
        attr->nArgumentCount = 2;
        ASSERT_EQ(m_Main.GetItemAreaMain()->PutItem(slot, id, 1), 0);
        // The state held is the listed one, or the skill's own state.
        SStateData* own = const_cast<SStateData*>(states->GetStateData(given[c.skill - 900]));
        held.m_pStateData = c.listed ? c.listed : own;
        held.m_nRemainSec = c.remain;
        m_Main.m_vecpSkillState.Resize(0);
        // The last case holds nothing at all, so no state can stand in the way and the request
        // goes out at once.
        if (c.skill != 905) m_Main.m_vecpSkillState.PushBack(&held);
        m_Main.m_bConfirmBoxOpen = 0;
        Sent().Clear();
        EXPECT_EQ(m_Main.SetUseItemPackage(slot), c.result);
        EXPECT_EQ(Sent().Sent().empty(), !c.sent);
        KMessageBox* box = UI().Manager()->GetMessageBox();
        KBasicString shown;
        // Reads the box only where a text is expected. In the other two cases it could still show
        // the message of an earlier case.
        if (!c.box.empty() && box && box->m_pEditor) box->m_pEditor->GetTextContent(shown);
        std::u16string text(shown.View());
        while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) text.pop_back();
        EXPECT_EQ(text, c.box);
        // The question about replacing a state is the one case that returns 0 and still sends
        // nothing. The request follows after OK, with confirmed = 0.
        if (c.skill == 904) {
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->m_wCallBackTag, KPlayerBase::kUseReplaceStateBox);
            EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
            // This box gets the slot through its callback data, passed as an address and a size of
            // 4 bytes, while the other use questions take the item from the backpack's confirm
            // information and pass null.
            int32_t data = slot;
            KPlayerBase::MessageDlgCallBack(&m_Main, 8, KPlayerBase::kUseReplaceStateBox, &data, 4);
            EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
            EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{UseRequest(uint8_t(slot), 0, id)});
        }
        ++slot;
    }
    m_Main.m_vecpSkillState.Resize(0);
}

TEST_F(ItemUseTest, TheServersQuestionIsAskedOnceAndOKResendsConfirmed) {
    Add(63, 200);
    m_Main.GetItemAreaMain()->PutItem(9, 63, 2);
    // The message the server sends to ask: type 2 or 3 selects the box and the rest names the
    // slot, the count and the item to be used.
    SUseItemAnswer ask;
    ask.byType = 2;
    ask.bySlot = 9;
    ask.byCount = 1;
    ask.dwItemID = 63;
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, ask), -1) << "no backpack window";
    KOrvanBackpackMainDlg* backpack = Backpack();
    ASSERT_NE(backpack, nullptr);
    Sent().Clear();
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, ask), 0);
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
    ASSERT_NE(UI().Manager()->GetMessageBox(), nullptr);
    EXPECT_EQ(UI().Manager()->GetMessageBox()->m_wCallBackTag, KPlayerBase::kUseServerAskBox2);
    // A second question while the box is open is dropped.
    SUseItemAnswer second = ask;
    // The answer names another slot so that it can be told apart. It returns 0, as a handled
    // message, but the stored slot stays 9; were it overwritten, OK would use an item the player
    // was not asked about.
    second.bySlot = 10;
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, second), 0);
    EXPECT_EQ(backpack->GetConfirmItemInfo().byUseSlot, 9);
    KPlayerBase::MessageDlgCallBack(&m_Main, 8, KPlayerBase::kUseServerAskBox2, nullptr, 0);
    // Confirmed is 1 here, which tells the server that its question was agreed to. Slot and id
    // come from the stored information, since the callback gets no data.
    EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{UseRequest(9, 1, 63)});
    // Type 3 opens box 33; an unknown item is dropped.
    Sent().Clear();
    ask.byType = 3;
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, ask), 0);
    EXPECT_EQ(UI().Manager()->GetMessageBox()->m_wCallBackTag, KPlayerBase::kUseServerAskBox3);
    KPlayerBase::MessageDlgCallBack(&m_Main, 8, KPlayerBase::kUseServerAskBox3, nullptr, 0);
    EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{UseRequest(9, 1, 63)});
    // Item 64 has no record. No box is open at this point, so the -1 is due to the item and not to
    // a waiting question.
    ask.dwItemID = 64;
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, ask), -1);
}

TEST_F(ItemUseTest, UseAnswersByType) {
    SITEMATTR* skillItem = Add(65, 200);
    // Function 1 is the skill function; its two arguments are the skill and its level. A skill
    // answer reads them from the record, because the answer itself carries just the item and the
    // slot.
    skillItem->byFunction = 1;
    skillItem->pnArgument = {700, 3};
    skillItem->nArgumentCount = 2;
    Add(66, 200);
    // The type decides how the answer is read: 0 is a used item, 1 a skill to cast, and a value
    // such as 36 is a result code whose text is shown, the same s18995 that code 36 has elsewhere.
    // That answer returns -1 although it was shown.
    struct Case {
        const char* what;
        uint8_t type;
        uint32_t item;
        int ret;
        std::vector<std::u16string> lines;
        size_t skillUses;
    } const cases[] = {
        {"a skill item", 1, 65, 0, {}, 1},
        {"a skill answer for an item without a skill", 1, 66, -1, {}, 0},
        {"a skill answer for an unknown item", 1, 67, -1, {}, 0},
        {"a result code", 36, 66, -1, {u"s18995"}, 0},
        {"a used answer for an unknown item", 0, 67, -1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so the count afterwards is what this one answer added.
        m_Main.ItemState().m_vecItemSkillUse.Resize(0);
        SUseItemAnswer answer;
        answer.byType = c.type;
        answer.bySlot = 12;
        answer.dwItemID = c.item;
        const size_t before = ChatLines().size();
        EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, answer), c.ret);
        EXPECT_EQ(NewLines(before), c.lines);
        ASSERT_EQ(size_t(m_Main.ItemState().m_vecItemSkillUse.Count()), c.skillUses);
    }
    SUseItemAnswer answer;
    answer.byType = 1;
    answer.bySlot = 12;
    answer.dwItemID = 65;
    ASSERT_EQ(Dispatch(eMainFuncType_Backpack, 11, answer), 0);
    // Skill 700 and level 3 come from the item's arguments and slot 12 from the answer.
    EXPECT_EQ(m_Main.ItemState().m_vecItemSkillUse[0], (KPlayerBase::SItemSkillUse{700, 3, 12}));
    // A short answer is dropped.
    CMessageWriter cut;
    cut.WriteZeros(43);
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, cut), -1);
}

// The texts around a backpack transaction: each kind's before- and
// after-string with the item's link (the chat form of the item in its
// slot, or its id link when the slot no longer holds it) and its count.
TEST_F(ItemUseTest, EachKindShowsItsBeforeAndAfterText) {
    Add(55, 200);
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    // Three pieces, because the case of kind 67 without a change shows the number held in the
    // slot: "x3".
    pack->PutItem(3, 55, 3);
    constexpr int32_t kHeld = 3, kEmpty = 9;  // a slot holding item 55, an empty one
    // A negative count is a loss and a positive one a gain. The sign decides whether a text is
    // shown before or after, as for kind 66: the loss of 4 is told before, the gain of 2 after.
    // The text itself shows the number without its sign.
    struct Case {
        const char* what;
        bool after;
        int32_t kind, code, count, slot;
        uint32_t partner;
        int32_t grow;
        const char16_t* line;  // "L" stands for the item's link; null: nothing shown
    } const cases[] = {
        {"use", false, 1, 0, -1, kHeld, 0, 0, u"s50038 L"},
        {"a refusal shows its code's text", false, 1, 7, -1, kHeld, 0, 0, u"s18917"},
        {"equip loses", false, 2, 0, -1, kHeld, 0, 0, u"s50201 L"},
        {"equip gains nothing before", false, 2, 0, 1, kHeld, 0, 0, nullptr},
        {"kind 5", false, 5, 0, -1, kHeld, 0, 0, u"s1100 L"},
        {"drop", false, 11, 0, -1, kHeld, 0, 0, u"s50004 L"},
        {"kind 16", false, 16, 0, -1, kHeld, 0, 0, u"s2200 L"},
        {"an item gone from its slot", false, 11, 0, -1, kEmpty, 0, 0, u"s50004 \\I55\\"},
        {"storage without a storage item", false, 18, 0, -1, kHeld, 0, 0, u"s50051 \\I55\\"},
        {"no partner", false, 23, 0, -2, kHeld, 0, 0, nullptr},
        {"an unknown partner", false, 26, 0, -2, kHeld, 7, 0, u"s19111 7 0"},
        {"sold to a shop", false, 88, 0, -2, kHeld, 0, 0, u"s50036 L x2 NPC"},
        {"kind 28 loses", false, 28, 0, -2, kHeld, 0, 0, u"s50056 L x2"},
        {"kind 92 gains", false, 92, 0, 4, kHeld, 0, 0, u"s50057 L x4"},
        {"kind 66 gains nothing before", false, 66, 0, 4, kHeld, 0, 0, nullptr},
        {"kind 66 loses, coloured, with the slot's link", false, 66, 0, -4, kHeld, 0, 0, u"s1002 L x4"},
        {"kind 67 without a change names the total", false, 67, 0, 0, kHeld, 0, 0, u"s1002 L x3"},
        {"kind 68 loses", false, 68, 0, -1, kHeld, 0, 0, u"s1002 L x1"},
        {"kind 86 with a grow weapon", false, 86, 0, -1, kHeld, 0, 1, nullptr},
        {"kind 86 without", false, 86, 0, -1, kHeld, 0, 0, u"s50038 L"},
        {"kind 90 gains nothing before", false, 90, 0, 1, kHeld, 0, 0, nullptr},
        {"a move", false, 31, 0, 0, kHeld, 0, 0, nullptr},
        {"after: equip gains", true, 2, 0, 1, kHeld, 0, 0, u"s50202 L"},
        {"after: equip loses", true, 2, 0, -1, kHeld, 0, 0, nullptr},
        {"after: a refusal shows nothing", true, 3, 7, 1, kHeld, 0, 0, nullptr},
        {"after: unequip", true, 3, 0, 1, kHeld, 0, 0, u"s50202 L"},
        {"after: pick-up", true, 13, 0, 2, kHeld, 0, 0, u"s50005 L x2"},
        {"after: kind 14", true, 14, 0, 1, kHeld, 0, 0, u"s2201 L"},
        {"after: an unknown partner", true, 22, 0, 1, kHeld, 7, 0, u"s19111 7 0"},
        {"after: no partner", true, 25, 0, 1, kHeld, 0, 0, nullptr},
        {"after: kind 28 gains", true, 28, 0, 2, kHeld, 0, 0, u"s50057 L x2"},
        {"after: kind 66 gains, coloured, with the slot's link", true, 66, 0, 2, kHeld, 0, 0, u"s3 L x2"},
        {"after: kind 66 gains, coloured, its item gone", true, 66, 0, 2, kEmpty, 0, 0, u"s3 \\I55\\ x2"},
        {"after: kind 70 gains", true, 70, 0, 1, kHeld, 0, 0, u"s3 L x1"},
        {"after: kind 90 loses", true, 90, 0, -1, kHeld, 0, 0, nullptr},
        {"after: kind 86 with a grow weapon", true, 86, 0, 1, kHeld, 0, 1, nullptr},
        {"after: kind 86 without", true, 86, 0, 1, kHeld, 0, 0, u"s3 L x1"},
        {"after: an item gone from its slot", true, 67, 0, 1, kEmpty, 0, 0, u"s3 \\I55\\ x1"},
        {"after: use", true, 1, 0, -1, kHeld, 0, 0, nullptr},
    };
    Switches().Set(FO_ENABLEGROWWEAPON, 1);
    // Held-back after-texts are shown at once here; their queue is below.
    m_pItems->m_bShowItemMsgTemp = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The check at the end of the loop asks whether this case packed an item for the chat, so
        // a pack left by an earlier case has to go first.
        CChatManager::Instance()->m_PendingItemPack.Clear();
        const size_t before = ChatLines().size();
        // The before-call writes the expected landing slot here for a pick-up, and the after-call
        // is given -1, that is, no landing slot.
        int32_t landing = -1;
        if (c.after) m_Main.ShowItemResponseAfter(c.kind, c.code, 55, 0, 0, c.count, c.partner, 0, c.slot, -1, c.grow);
        else m_Main.ShowItemResponseBefore(c.kind, c.code, 55, 0, 0, c.count, c.partner, 0, c.slot, landing, c.grow);
        const std::vector<std::u16string> lines = NewLines(before);
        if (!c.line) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        std::u16string expected = c.line;
        // The first capital L in the expected line is replaced, so the fixed part of a text before
        // its link must not contain one. Lines with the id link have no L and are compared as they
        // stand, for instance "s50004 \I55\" for an empty slot.
        const size_t at = expected.find(u'L');
        const bool pending = at != std::u16string::npos;
        if (pending) {
            expected.replace(at, 1, u"\\T\\");
            expected = WithSlotLink(expected, c.slot);
        }
        EXPECT_EQ(lines[0], expected);
        // A slot's link went through the chat as the item's chat form.
        EXPECT_EQ(!CChatManager::Instance()->m_PendingItemPack.IsEmpty(), pending);
    }
    EXPECT_FALSE(CChatManager::Instance()->HasPendingItemLink()) << "no link waits for a later line";
    // A pick-up's before-text finds the slot the item will land in.
    int32_t landing = -1;
    // A slot of -1 is passed because a picked-up item has no place yet. The landing slot that
    // comes back is the first empty one, and the after-text can then wait for the item there.
    m_Main.ShowItemResponseBefore(EIPT_PickTreasure, 0, 55, 0, 0, 1, 0, 0, -1, landing, 0);
    EXPECT_EQ(landing, pack->GetFirstEmptyIndex());
    EXPECT_NE(landing, -1);
    // An unknown item shows nothing either way.
    const size_t before = ChatLines().size();
    // Item 56 has no record. Kinds and counts are ones that give a line for item 55, so the
    // silence comes from the unknown item.
    m_Main.ShowItemResponseBefore(1, 0, 56, 0, 0, -1, 0, 0, kHeld, landing, 0);
    m_Main.ShowItemResponseAfter(3, 0, 56, 0, 0, 1, 0, 0, kHeld, -1, 0);
    EXPECT_TRUE(NewLines(before).empty());
}

// Gains wait for the item's extension data: the after-text is queued and
// shown once when the item manager replays it for that item and slot.
TEST_F(ItemUseTest, AGainsAfterTextWaitsForItsItem) {
    Add(55, 200);
    Add(57, 300);
    // Classes 200, 300 and 100 matter for the pick-up cases: 58 with class 100 may wait, and 57
    // with class 300 lies above 116 and is shown at once.
    Add(58, 100);
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    pack->PutItem(3, 55, 2);
    pack->PutItem(4, 57, 1);
    // The column queuedSlot shows where the text waits. For a pick-up this is the landing slot, 5,
    // and not the slot 9 of the call, because the extension data will name the place where the
    // item really is.
    struct Case {
        const char* what;
        int32_t kind, count, slot, landing;
        uint32_t item;
        bool queued;
        int32_t queuedSlot;
    } const cases[] = {
        {"equip gains", 2, 1, 3, -1, 55, true, 3},
        {"equip loses: shown at once, nothing queued", 2, -1, 3, -1, 55, false, 0},
        {"unequip", 3, 1, 3, -1, 55, true, 3},
        {"a trade's gain", 22, 1, 3, -1, 55, true, 3},
        {"kind 92 gains", 92, 2, 3, -1, 55, true, 3},
        {"a pick-up waits at its landing slot", 13, 1, 9, 5, 58, true, 5},
        {"a pick-up without a landing slot", 13, 1, 9, -1, 58, false, 0},
        {"a pick-up of a class above 116 is shown at once", 13, 1, 4, -1, 57, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The queue is emptied for each case, so a count of 1 can only come from this call.
        m_pItems->m_vecpItemMsgTemp.clear();
        m_Main.ShowItemResponseAfter(c.kind, 0, c.item, 0, 0, c.count, 0, 0, c.slot, c.landing, 0);
        ASSERT_EQ(m_pItems->GetItemMsgTempCount(), c.queued ? 1 : 0);
        if (!c.queued) continue;
        const CItemManager::SITEMMSGTEMP* entry = m_pItems->GetItemMsgTemp(0);
        EXPECT_EQ(entry->nType, c.kind);
        EXPECT_EQ(entry->nValue1, c.count);
        EXPECT_EQ(entry->nSlot, c.queuedSlot);
    }
    // The replay shows the held text once, for the matching item and slot.
    m_pItems->m_vecpItemMsgTemp.clear();
    m_Main.ShowItemResponseAfter(2, 0, 55, 0, 0, 1, 0, 0, 3, -1, 0);
    size_t before = ChatLines().size();
    // Slot 4 with the right item and slot 3 with the wrong item both leave the entry in the queue:
    // item and slot have to match together. Otherwise a gain could be told with another item's
    // link.
    m_pItems->ShowItemMsgTempData(55, 4);
    m_pItems->ShowItemMsgTempData(56, 3);
    EXPECT_TRUE(NewLines(before).empty());
    EXPECT_EQ(m_pItems->GetItemMsgTempCount(), 1);
    m_pItems->ShowItemMsgTempData(55, 3);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{WithSlotLink(u"s50202 \\T\\", 3)});
    EXPECT_EQ(m_pItems->GetItemMsgTempCount(), 0);
    // The flag that lets the texts through is raised during a replay and must be back at 0
    // afterwards, or later gains would no longer wait.
    EXPECT_EQ(m_pItems->m_bShowItemMsgTemp, 0);
}

// The mission notices of a transaction: each accepted mission that wants
// the item gets its objective line once when the requirement becomes met,
// the line again after it was lost and met anew, nothing for moves.
TEST_F(ItemUseTest, ATransactionsItemsTellTheirMissionsOnce) {
    CMissionMsgManager* quests = Singletons().Fresh<CMissionMsgManager>();
    CMissionManager* missions = Singletons().Fresh<CMissionManager>();
    Add(61, 200)->strItemName = u"Herb";
    Add(62, 200)->strItemName = u"Stone";
    // Both missions get the same requirements, so the missing notice for 301 can only come from
    // its not being accepted.
    for (uint32_t quest : {300u, 301u}) {  // 301 is not accepted: no notice
        ASSERT_EQ(quests->SetQuestMsg(quest, 1, u"Herbs", 0, 0, {}, {}, u"Q_HERBS"), 0);
        // Positions matter: the kill is 0, item 62 is 1 and item 61 is 2 and again 3. The first
        // requirement for an item is the one that tells, so the notice reads 3/3 at index 2 and
        // the later need of 9 stays silent.
        for (SQuestCondition need : {SQuestCondition{5, 1, 0, 0, eXQCT_RequestKill},
                                     SQuestCondition{62, 1, 0, 0, eXQCT_RequestItem},
                                     SQuestCondition{61, 3, 0, 0, eXQCT_RequestItem},
                                     SQuestCondition{61, 9, 0, 0, eXQCT_RequestItem}})
            ASSERT_EQ(quests->SetRequest(quest, need), 0);
    }
    // Entering the id in the player's mission list is what makes mission 300 an accepted one.
    m_Main.GetMissionData(1)->wMissionID[7] = 300;
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    auto transaction = std::make_unique<SBackpackTransaction>();
    transaction->byProcType = EIPT_PickTreasure;
    // The transaction has a single command, which names item 61. How many pieces the player holds
    // is not taken from it but counted in the backpack, so the test changes the backpack and runs
    // the same transaction again.
    transaction->arrCmd[0].sItem.SetItemID(61);
    // Runs the transaction as the given kind and returns the chat lines it added.
    auto run = [&](uint8_t kind) {
        transaction->byProcType = kind;
        const size_t before = ChatLines().size();
        m_Main.UpdateMissionItemState(*transaction, 1);
        return NewLines(before);
    };
    const std::vector<std::u16string> none;
    auto* record = static_cast<KItemUseTestRecordDlg*>(
        UI().Manager()->CreateKDialog(u"KItemUseTestRecordDlg", 0, 0, 300, 300, 2, 1, 1));
    ASSERT_NE(record, nullptr);
    using Told = std::vector<std::array<int32_t, 4>>;
    // Two of the three needed pieces: no line in the chat, but the quest log is told with state 0
    // and quiet 1.
    pack->PutItem(3, 61, 2);
    EXPECT_EQ(run(EIPT_PickTreasure), none);
    EXPECT_EQ(missions->IsMissionItemCompleteShown(300, 2), 0);
    EXPECT_EQ(record->m_vecTold, (Told{{300, 0, 1, 1}})) << "the quest log hears the mission, quietly";
    // The third piece completes the need, but it arrives with a move, which gives no notice. The
    // pick-up run after that finds 2 + 1 = 3 and tells it.
    pack->PutItem(30, 61, 1);  // a second page
    EXPECT_EQ(run(EIPT_PackMoveSwap), none) << "moves tell nothing";
    record->m_vecTold.clear();
    EXPECT_EQ(run(EIPT_PickTreasure), std::vector<std::u16string>{u"Herbs : Get:Herb - 3/3!done"});
    EXPECT_EQ(missions->IsMissionItemCompleteShown(300, 2), 1) << "the first item requirement's index";
    ASSERT_EQ(record->m_vecTold.size(), 1u);
    EXPECT_EQ(record->m_vecTold[0][2], 0) << "told now: not quiet";
    record->m_vecTold.clear();
    EXPECT_EQ(run(EIPT_PickTreasure), none) << "shown once";
    ASSERT_EQ(record->m_vecTold.size(), 1u);
    EXPECT_EQ(record->m_vecTold[0][2], 1) << "shown before: quiet";
    // With the second page barred, 3 pieces become 2 and the mark for a shown line is taken back.
    // When the page counts again, the need is met anew and the line may appear a second time.
    m_pItems->m_arrbPackForbid[1] = 1;  // the second page's item no longer counts
    EXPECT_EQ(run(EIPT_DropItem), none);
    EXPECT_EQ(missions->IsMissionItemCompleteShown(300, 2), 0);
    m_pItems->m_arrbPackForbid[1] = 0;
    EXPECT_EQ(run(EIPT_PickTreasure), std::vector<std::u16string>{u"Herbs : Get:Herb - 3/3!done"});

    // A mission whose other requirement cannot be evaluated (an item the
    // table lacks) still gives the quest log its completion: not complete.
    ASSERT_EQ(quests->SetQuestMsg(302, 1, u"Ores", 0, 0, {}, {}, u"Q_ORES"), 0);
    ASSERT_EQ(quests->SetRequest(302, SQuestCondition{61, 1, 0, 0, eXQCT_RequestItem}), 0);
    // Item 63 has no record, so mission 302 cannot be worked out as a whole although its first
    // need of one piece of item 61 is met. The log must still hear of it, with state 0.
    ASSERT_EQ(quests->SetRequest(302, SQuestCondition{63, 1, 0, 0, eXQCT_RequestItem}), 0);
    m_Main.GetMissionData(1)->wMissionID[8] = 302;
    record->m_vecTold.clear();
    run(EIPT_PickTreasure);
    EXPECT_EQ(record->m_vecTold.size(), 2u);
    EXPECT_NE(std::find_if(record->m_vecTold.begin(), record->m_vecTold.end(),
                           [](const std::array<int32_t, 4>& told) { return told[0] == 302; }),
              record->m_vecTold.end())
        << "the mission that could not be evaluated is told too";
    for (const auto& told : record->m_vecTold)
        if (told[0] == 302) EXPECT_EQ(told[1], 0) << "not complete";
    // Takes mission 302 out of the list again, since the following part expects a single state,
    // that of mission 300.
    m_Main.GetMissionData(1)->wMissionID[8] = 0;

    std::vector<SMissionRequireState> states;
    // The backpack now holds 2 + 1 + 20 = 23 pieces, well over the need of 3, and the state
    // reports 3 of 3.
    pack->PutItem(31, 61, 20);
    m_Main.QueryMissionCompleteByItem(61, states);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].wMissionID, 300);
    EXPECT_EQ(states[0].arrEntry[0].nCurrent, 3) << "held beyond the need counts as the need";
    EXPECT_EQ(states[0].arrEntry[0].nRequired, 3);
    EXPECT_EQ(states[0].arrEntry[1], SMissionRequireEntry{}) << "only entry 0 is filled";
    // Holds a known text, so it can be seen that the failed calls below return -1 without touching
    // it: one has a kind that makes no line, the other a mission id without quest data.
    KBasicString line(u"kept");
    SMissionRequireEntry magin;
    magin.nKind = 3;  // a kind without an objective line
    EXPECT_EQ(m_Main.ComposeMissionCompleteByQuest(line, 300, magin, 0, -1), -1);
    EXPECT_EQ(m_Main.ComposeMissionCompleteByQuest(line, 999, states[0].arrEntry[0], 0, -1), -1);
    EXPECT_EQ(line, u"kept") << "a line that cannot be built leaves the text";

    // With ENABLEMISSIONCURRENTSTATETIP the line goes to the middle of the
    // screen too: a met requirement once, an unmet one each time, except
    // for the rebuild of the whole backpack (kind 62).
    ValueScope<KOrvanCenterInfoDlg*> centreScope(KOrvansWindowManager::s_pCenterInfoDlg, nullptr);
    auto* centre = static_cast<KOrvanCenterInfoDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanCenterInfoDlg", 0, 0, 300, 60, 2, 1, 1));
    ASSERT_NE(centre, nullptr);
    KOrvansWindowManager::s_pCenterInfoDlg = centre;
    Switches().Set(FO_ENABLEMISSIONCURRENTSTATETIP, 1);
    // Clears slots 30 and 31, so that slot 3 alone decides the number and each case's count is the
    // whole amount held.
    pack->RemoveItem(31);
    pack->RemoveItem(30);
    struct Centre {
        const char* what;
        uint8_t kind;
        int count;  // of item 61 in slot 3
        const char16_t* text;
    } const centres[] = {
        {"unmet: the progress", EIPT_PickTreasure, 1, u"Herbs : Get:Herb - 1/3"},
        {"unmet in a rebuild: nothing", EIPT_InitPackAll, 2, u""},
        {"met: the line", EIPT_PickTreasure, 3, u"Herbs : Get:Herb - 3/3!done"},
        {"met again: shown before", EIPT_PickTreasure, 3, u""},
    };
    for (const Centre& c : centres) {
        SCOPED_TRACE(c.what);
        // Empties the centre text first; otherwise a case that is to show nothing would still read
        // the text of the one before.
        centre->ShowCenterInfo(KBasicString(u""), 0);
        pack->RemoveItem(3);
        pack->PutItem(3, 61, c.count);
        run(c.kind);
        EXPECT_EQ(centre->CenterText(), c.text);
        // The colour is looked at only when something was shown, since a silent case does not set
        // one.
        if (c.text[0] != 0) EXPECT_EQ(centre->m_nCenterColor, 0x00FFFFFF);
    }
}

// The character data's quest steps tell the quest log of every quest in
// the lists, also of one that no longer evaluates (a requirement item the
// item table lacks, a quest without quest data): its line reads not
// complete rather than keeping what it read before.
TEST_F(ItemUseTest, TheQuestStepsTellTheLogOfQuestsThatDoNotEvaluate) {
    CMissionMsgManager* quests = Singletons().Fresh<CMissionMsgManager>();
    Singletons().Fresh<CMissionManager>();
    ASSERT_EQ(quests->SetQuestMsg(310, 1, u"Lost", 0, 0, {}, {}, u"Q_LOST"), 0);
    ASSERT_EQ(quests->SetRequest(310, SQuestCondition{99, 1, 0, 0, eXQCT_RequestItem}), 0);  // no item 99
    // This requirement makes 310 one of the team quests, which the third case goes through. Quest
    // 311 has no quest data and so no team requirement, and it does not appear there.
    ASSERT_EQ(quests->SetRequest(310, SQuestCondition{0, 2, 0, 0, eXQCT_RequestTeam}), 0);
    // The two quests are entered in two different mission lists, 0 and 1. Both sweeps are expected
    // to name both, in this order.
    m_Main.GetMissionData(0)->wMissionID[2] = 310;
    m_Main.GetMissionData(1)->wMissionID[4] = 311;  // no quest data
    auto* record = static_cast<KItemUseTestRecordDlg*>(
        UI().Manager()->CreateKDialog(u"KItemUseTestRecordDlg", 0, 0, 300, 300, 2, 1, 1));
    ASSERT_NE(record, nullptr);
    // The steps are reached through a function pointer, so it has to be set before the loop calls
    // it.
    ASSERT_NE(CModifyManager::s_pfnRunMissionStep, nullptr);
    using S = CModifyManager::EStep;
    using Told = std::vector<std::array<int32_t, 4>>;
    struct SCase {
        const char* name;
        S step;
        // Rows are {quest id, state, quiet, redraw}. State is 0 throughout, not complete; the
        // steps differ in quiet and redraw, and the team step asks for no redraw.
        Told told;
    } const cases[] = {
        {"the sweep of a flag change", S::eStep_QuestSweep01, {{310, 0, 0, 1}, {311, 0, 0, 1}}},
        {"the quiet sweep", S::eStep_QuestSweep11, {{310, 0, 1, 1}, {311, 0, 1, 1}}},
        {"the team requirement quests", S::eStep_TeamQuests, {{310, 0, 1, 0}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        record->m_vecTold.clear();
        EXPECT_TRUE(CModifyManager::s_pfnRunMissionStep(c.step, &m_Main, 0));
        EXPECT_EQ(record->m_vecTold, c.told);
    }
}

// A drop asks first; a locked item (its dynamic rule forbids the drop) is
// refused with its text and opens no box; OK sends the drop request.
TEST_F(ItemUseTest, ADropAsksFirstAndALockedItemIsRefused) {
    Add(71, 200);
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    pack->PutItem(5, 71, 3);
    ASSERT_NE(Backpack(), nullptr);
    CCompItemData* item = nullptr;
    ASSERT_EQ(pack->GetItemByIdx(5, item), 0);
    // Dynamic flag 6 on the item itself locks it. The record of item 71 is unchanged, which is why
    // clearing the flag is enough for the drop to be allowed below.
    CItemManager::SetPlayerItem_DynamicFlag(item, 6, 1);
    size_t before = ChatLines().size();
    Sent().Clear();
    EXPECT_EQ(m_Main.ProcDropItem(71, 5, 3), -1);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{u"s50045"});
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    CItemManager::SetPlayerItem_DynamicFlag(item, 6, 0);
    EXPECT_EQ(m_Main.ProcDropItem(71, 5, 3), 0);
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
    // The box asks with its own text, of the drop's type, and answers the
    // player with the drop's tag.
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->IsHidden());
    ASSERT_NE(box->m_pEditor, nullptr);
    KBasicString asked;
    box->m_pEditor->GetTextContent(asked);
    // Copied so that trailing line breaks of the editor can be stripped before the comparison, as
    // in the question tests above.
    std::u16string shown(asked.View());
    while (!shown.empty() && (shown.back() == u'\n' || shown.back() == u'\r')) shown.pop_back();
    EXPECT_EQ(shown, u"s18924");
    EXPECT_EQ(box->m_wMsgType, 24);
    EXPECT_EQ(box->m_wCallBackTag, 2);
    EXPECT_EQ(box->m_pCallBackOwner, &m_Main);
    EXPECT_EQ(box->m_pfnCallBack, &KPlayerBase::MessageDlgCallBack);
    // Returns 0 but sends nothing: the drop still depends on the answer. The single request at the
    // end shows that the second call did not lead to a second drop.
    EXPECT_EQ(m_Main.ProcDropItem(71, 5, 3), 0) << "a second drop while the box is open";
    EXPECT_TRUE(Sent().Sent().empty());
    KPlayerBase::MessageDlgCallBack(&m_Main, 8, 2, nullptr, 0);
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    // The request repeats what was asked to be dropped: slot 5, 3 pieces, item 71. It is function
    // 2 of the backpack messages, while a use is function 8.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, eMainFuncType_Backpack, 2, {5, 0, 3, 0, 71, 0, 0, 0}}}));
}

// In the item-information mode ("!ItemInfo", debug mode 7) each extension
// answer is named in the chat; in any other mode it is not.
TEST_F(ItemUseTest, TheItemInformationModeNamesEachExtensionAnswer) {
    Add(72, 200);
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    pack->PutItem(5, 72, 1);
    pack->SetLoadedPageData(0);
    KEngine engine;
    // Declared after the engine, so the global pointer is put back before the engine object is
    // destroyed.
    ValueScope<KEngine*> current{g_pKEngine, &engine};
    // The answer is the same in both rounds and is accepted in both; mode 7 alone adds the line,
    // and 3 stands for the other modes.
    for (int32_t mode : {7, 3}) {
        SCOPED_TRACE(mode);
        engine.m_nDebugMode = mode;
        SItemExtensionAnswerHead head;
        head.byPageID = 0;
        head.byItemCount = 1;
        // Must equal the number of bytes written after the head, the 3 of the array below.
        head.wDataLen = 3;
        // Addresses the answer to the main player, whose backpack holds item 72 in slot 5.
        head.qwTargetID = uint64_t(m_Main.GetObjectID());
        CMessageWriter w;
        head.Write(w);
        const uint8_t data[] = {5, 0, 0};
        w.WriteBytes(data, sizeof data);
        const size_t before = ChatLines().size();
        EXPECT_EQ(Dispatch(50, 14, w), 0);
        const std::vector<std::u16string> expected =
            mode == 7 ? std::vector<std::u16string>{u"DEBUG:Receive Resp ItemExtTIP Update, Type=0, Page=0, Item count=1"}
                      : std::vector<std::u16string>{};
        EXPECT_EQ(NewLines(before), expected);
    }
}

}  // namespace
