// The loot windows (main type 45 and the dice offers of 93): the non-pick
// window's rows added, removed and replaced, the whole list, the decisions
// (45/0), the leader's member menu, the dice window's places and answers
// (93/0), the loot messages' texts, and the bad payloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ExceptionHistoryCases.h"
#include "EngineTestRenderer.h"
#include "../chat/ChatTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "team/DiceMessages.h"
#include "team/KOrvanAllocateDlg.h"
#include "team/KOrvanDiceAllocateDlg.h"
#include "team/KOrvanNonPickDlg.h"
#include "team/LootMessages.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"

namespace {

// The fixture gives this id to the player object, and LeadTeam gives it to the first member, so
// the first name of a test's team is the player himself.
constexpr uint64_t kLootHeroId = 0x64;
// Both 32-bit halves carry a value, so the tests see whether the whole id travels: on the wire it
// reads 0B 0B 00 00 00 00 00 20, low byte first.
constexpr uint64_t kLootBobId = 0x2000000000000B0Bull;
// LeadTeam never hands out this id, so Ann is the stranger to the team. She is known only where a
// test puts her into a raid team.
constexpr uint64_t kLootAnnId = 0x2000000000000A00ull;

// Builds the XML of a window's rows. The first button's place (X 10, Y 40, 50 wide) matters beyond
// the look: the pop-up test works out the menu's docking point from these numbers, so they change
// together.
std::string RowLayout(const char* rowClass, const char* type, int rows, bool dice) {
    std::string out;
    for (int i = 0; i < rows; ++i) {
        out += std::string("<Child Kind=\"") + rowClass + "\" BufferType=\"" + type + "\" Width=\"140\" Height=\"70\">";
        out += R"(<Child Kind="KButton" X="10" Y="40" Width="50" Height="20"/>)";
        out += R"(<Child Kind="KButton" X="70" Y="40" Width="50" Height="20"/>)";
        // The dice rows need a third button, as they offer two rolls and a cancel; the other rows
        // have two choices.
        if (dice) out += R"(<Child Kind="KButton" X="120" Y="40" Width="20" Height="20"/>)";
        out += R"(<Child Kind="KItemPicture" X="4" Y="4" Width="32" Height="32"/>)";
        out += R"(<Child Kind="KTimeBar" X="0" Y="64" Width="140" Height="4"/></Child>)";
    }
    return out;
}

// Puts the three loot windows, a chat window, the string tables and a small item list in place.
// Payloads enter through Send45, Dispatch or a window's UpdateItem; results are read back through
// Keys (rows), TakeLines (chat) and TakeSent (messages to the server). Rows, chat lines and sent
// messages pile up within a test, so cases that share a window take or clear them between steps.
class LootWindowsTest : public ChatWorldFixture {
protected:
    // The two value scopes are built before the body runs, so m_ChatWindow sees the chat window
    // pointer as it was before the body puts the test's own window there.
    LootWindowsTest()
        : m_Tree("lootwindows"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_ChatWindow(KOrvansWindowManager::s_pChannelSetDlg) {
        // Region 0 gives the loot texts their plain argument order; the message test switches to
        // region 3 for one line and returns here.
        Region().Set(0);
        // Each loot message's template begins with its own id, so an expected line also proves
        // which string was picked: 50006 with item 1201 and count 2 gives "#50006 1201 x2". The
        // templates' placeholders must fit the arguments the handlers pass, in kind and order.
        std::vector<std::pair<int, std::string>> rows = {
            {14064, "Give up"}, {14065, "Take"}, {14066, "%d s left"}, {14067, "Pass"}, {14068, "Give to"},
            {14254, "Team "}, {14255, ":"}, {14256, "(away)"}, {14257, "(second)"}, {16053, "Close"},
            {50006, "#50006 %d x%d"}, {50007, "#50007 %d x%d"}, {50008, "#50008 %d x%d"},
            {50010, "#50010 %d"}, {50011, "#50011 %d"}, {50012, "#50012 %s %d x%d"}, {50013, "#50013 %s %d x%d"},
            {50014, "#50014 %d"}, {50015, "#50015 %d"}, {50016, "#50016 %d"}, {50019, "#50019 %d"},
            {50020, "#50020 %d"}, {50022, "#50022 %d %s"}, {50023, "#50023 %d"}, {50025, "#50025 %s %d %s x%d"},
            {50026, "#50026 %s %d %s"}, {50027, "#50027 %d %s"}, {50028, "#50028 %s %d x%d"},
            {50029, "#50029 %s %d x%d"}, {50039, "#50039 %d %s"}, {50059, "#50059"}, {50065, "#50065"},
            {50066, "#50066"}, {19055, "Binds when taken"},
        };
        // The list above is grouped by use, with 19055 at its end; sorting by id writes both
        // tables in ascending order.
        std::sort(rows.begin(), rows.end());
        std::string base, texts;
        // An id goes into both tables in the same pass, so the base table and the text table hold
        // the same rows in the same order.
        for (const auto& [id, text] : rows) {
            base += std::to_string(id) + "\tx\t0\t4\n";
            texts += std::to_string(id) + "\t" + text + "\n";
        }
        // Row 1 comes before the sorted rows in both tables, so the ids still ascend.
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n" + base);
        m_Tables.Set(GameTextTables::kHome, "1\tone\n" + texts);
        m_Tables.Write(m_Tree);
        // The string manager starts only after the tables are written and the language is held at
        // 0, as it is those tables' texts the tests expect to see.
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        // A real chat window collects the loot lines. TakeLines reads them from it, so it has to
        // be the one the static pointer names while a message is handled.
        m_pChat = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 400, 200, 2, 0, 1));
        KOrvansWindowManager::s_pChannelSetDlg = m_pChat;
        CItemManager* items = Singletons().Fresh<CItemManager>();
        // The list is indexed by item id, so 3000 places cover ids 0 to 2999. Places not filled
        // below stay null; 2999 serves as an id within the range that has no item.
        items->m_arrpItemAttr.resize(3000);
        // The first six names are plain labels. The four from 1300 on have 8, 9, 11 and 12
        // characters, just at and just over the two limits of 8 and 11 in the name-cutting test.
        for (const auto& [id, name] : std::vector<std::pair<uint32_t, const char16_t*>>{
                 {1201, u"Fang"}, {1202, u"Pelt"}, {1203, u"Claw"}, {1204, u"Tooth"}, {1205, u"Bone"},
                 {1206, u"Horn"}, {1300, u"Eightchr"}, {1301, u"Ninechars"}, {1302, u"Elevenchars"},
                 {1303, u"Twelve chars"}}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->strItemName = KBasicString(name);
            // One icon name for all items; the drawing test recognises the item picture among the
            // draw calls by it.
            attr->strIconName = KBasicString(u"ITEMICON.A01");
            items->m_arrpItemAttr[id] = std::move(attr);
        }
        // The handlers compare member ids with this one to tell whether a message concerns the
        // player himself.
        m_Player.m_nObjectID = int64_t(kLootHeroId);
        m_pTeam = Singletons().Fresh<CTeamManager>();
        m_pRaid = Singletons().Fresh<CRAIDManager>();
        // All three windows start hidden, so a window found showing was shown by the code under
        // test. Five rows each for the non-pick and allocation windows, two for the dice window,
        // match the most each can show.
        std::string layout = R"(<Layout><Dialog Class="KOrvanNonPickDlg" Width="140" Height="380" Hidden="1">)";
        layout += RowLayout("KSubNonPick", "NonPickItem", 5, false);
        layout += R"(</Dialog><Dialog Class="KOrvanAllocateDlg" Width="140" Height="380" Hidden="1">)";
        layout += RowLayout("KSubAllocate", "ForAllocateItem", 5, false);
        layout += R"(</Dialog><Dialog Class="KOrvanDiceAllocateDlg" Width="250" Height="230" Hidden="1">)";
        layout += RowLayout("KSubDiceAlloc", "ForDiceAllocItem", 2, true);
        layout += R"(</Dialog></Layout>)";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
        // A class name the layout loader does not know would make fewer dialogs and fail here,
        // before a test meets a null window.
        EXPECT_EQ(made.size(), 3u);
        m_pNonPick = UI().Manager()->FindDialog<KOrvanNonPickDlg>(KOrvanNonPickDlg::kKind);
        m_pAllocate = UI().Manager()->FindDialog<KOrvanAllocateDlg>(KOrvanAllocateDlg::kKind);
        m_pDice = UI().Manager()->FindDialog<KOrvanDiceAllocateDlg>(KOrvanDiceAllocateDlg::kKind);
        // 16053 differs between the tables: the menu's closing item reads the string table.
        SetUIStrings({{16229, u"..."}, {16053, u"Team sign"}});
    }
    // Makes the player the leader of a team with the given names and state bytes. The ids run on
    // from Bob's: Hero 0x64, Bob ...0B0B, a third member ...0B0C. In the menu a state of 128 shows
    // the bare name and 130, with bit 2 added, the away mark. A second call writes over the
    // records from index 0 and sets the new count.
    void LeadTeam(std::vector<std::pair<const char16_t*, uint8_t>> members) {
        m_pTeam->m_bInTeam = 1;
        m_pTeam->m_bLeader = 1;
        uint64_t id = kLootHeroId;
        int32_t index = 0;
        for (const auto& [name, state] : members) {
            CTeamManager::SMemberInfo info;
            info.strName = KBasicString(name);
            info.qwUID = id;
            // The hero's id is used once; after it comes Bob's, and from there each member is one
            // higher.
            id = id == kLootHeroId ? kLootBobId : id + 1;
            CTeamManager::SMemberState s;
            s.byState = state;
            // Members past the records are counted but not stored, which lets a test claim six
            // without writing outside the arrays.
            if (index < CTeamManager::kMaxMemberRecords) {
                m_pTeam->SetMemberInfo(index, info);
                m_pTeam->SetMemberState(index, s);
            }
            ++index;
        }
        // More than five members only as a count the records cannot hold.
        m_pTeam->m_nTotalMemberCount = index;
    }
    // Sends raw bytes through the same dispatch as a server message and returns the handler's
    // answer, 0 or -1. The payload's first byte tells the forms apart: 0 or 0x10 begins a notice
    // for the non-pick or the allocation window, 2 the whole list, 0x20 and above a loot message.
    int Send45(const std::vector<uint8_t>& payload) {
        CMessageWriter w;
        for (uint8_t b : payload) w.WriteU8(b);
        return Dispatch(eMainFuncType_NonPack, 0, w);
    }
    // Builds the 12-byte notice of one change. Change 0 adds keyNew; change 1 removes keyDel and,
    // where keyNew is not 0, puts that item in the freed last place. The take-bind flag stays 0
    // here, so a test that needs it fills the record by hand.
    static std::vector<uint8_t> Notice(uint8_t flags, uint8_t change, uint8_t keyNew, uint8_t keyDel, uint32_t item,
                                       uint16_t seconds = 0) {
        SItemBufferNotify n{flags, change, 1, keyNew, keyDel, 0, seconds, item};
        CMessageWriter w;
        n.Write(w);
        return w.Bytes();
    }
    // The keys of the rows in use, top to bottom. The count belongs to the rows and not to the
    // window's visibility: a hidden window can still report keys, as the allocation window does
    // when its player stops leading.
    static std::vector<int32_t> Keys(const KOrvanBufferDlgBase* window) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < window->GetVisibleCount(); ++i) out.push_back(window->Row(i)->GetBufferIndex());
        return out;
    }
    // Returns the chat lines and empties the window, so the next call sees only what came after.
    // Calling it for its side effect alone drops the lines of earlier steps.
    std::vector<std::u16string> TakeLines() {
        std::vector<std::u16string> out;
        for (const auto& line : m_pChat->Lines()) out.emplace_back(line.m_strText.View());
        m_pChat->ClearHoverBoardMessage();
        return out;
    }
    // Calls the handler bound to the button, which also proves that the row bound one. An ASSERT
    // failing here leaves only this helper; the test that called it goes on.
    static void Click(KButtonBase* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(bool(button->m_pfnClickHandler));
        button->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    }
    // Returns the messages sent so far and forgets them, so that an empty result in the next check
    // means nothing new was sent.
    std::vector<SSentGameMessage> TakeSent() {
        std::vector<SSentGameMessage> out = Sent().Sent();
        Sent().Clear();
        return out;
    }

    // Declared first, so among this class's members it is built first and destroyed last: the
    // tables' tree outlives the members after it.
    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    // Holds the language at 0, the one the test's tables are written for.
    ValueScope<int32_t> m_Language;
    // Built from the static pointer alone, without a new value; the constructor's body sets the
    // test's window afterwards.
    ValueScope<KOrvanChannelSetDlg*> m_ChatWindow;
    KOrvanChannelSetDlg* m_pChat = nullptr;
    CTeamManager* m_pTeam = nullptr;
    CRAIDManager* m_pRaid = nullptr;
    KOrvanNonPickDlg* m_pNonPick = nullptr;
    KOrvanAllocateDlg* m_pAllocate = nullptr;
    // A row's item tip (index 0): whether it says the item binds when
    // taken, and the window kind and flag it handed to the tip manager.
    static void ExpectItemTipBinds(KSubItemBase* row, uint16_t kind, uint8_t takeBind, bool says) {
        CTipManager* tips = CTipManager::Instance();
        // Both fields start at values the row would not hand over: 7 is neither of the flag's
        // values 0 and 1. A match at the end therefore shows that the row wrote them in this call.
        tips->m_nTipDialogKind = 0xFFFF;
        tips->m_nMobDropBindProb = 7;
        KFormattedTextData* data = nullptr;
        int32_t start = 0, direction = 0;
        // Index 0 asks for the item's tip; the tests of button and time bar tips pass -1 instead.
        ASSERT_EQ(row->QueryTipData(row, &data, &start, &direction, 0), 0);
        ASSERT_NE(data, nullptr);
        std::u16string text;
        // A tip is made of several pieces, so they are joined before the search; the sentence may
        // stand in any of them.
        for (const SFormattedTextItem* item : data->m_vecItems) text += item->m_strText.View();
        EXPECT_EQ(text.find(u"Binds when taken") != std::u16string::npos, says) << std::string(text.begin(), text.end());
        EXPECT_EQ(tips->m_nTipDialogKind, kind);
        EXPECT_EQ(tips->m_nMobDropBindProb, takeBind);
    }

    KOrvanDiceAllocateDlg* m_pDice = nullptr;
};

// Each step is one notice to the non-pick window, then the keys of the shown
// rows in place order, whether the window shows and the log line it gives.
TEST_F(LootWindowsTest, TheNonPickRowsAreAddedRemovedAndReplacedInPlaceOrder) {
    ASSERT_NE(m_pNonPick, nullptr);
    // The steps build on each other, so their order matters and a new one has to fit the rows left
    // by the one before. A notice that contradicts the rows (a key already there, a key not there,
    // a replacement while fewer than five rows stand) empties and hides the window. An add to five
    // full rows changes nothing and logs no error, and an unknown change is ignored.
    struct Step {
        const char* what;
        std::vector<uint8_t> payload;
        std::vector<int32_t> keys;
        bool shown;
        const char16_t* line;
    } const steps[] = {
        {"add 1", Notice(0, 0, 1, 0, 1201), {1}, true, nullptr},
        {"add 2", Notice(0, 0, 2, 0, 1202), {1, 2}, true, nullptr},
        {"add 3", Notice(0, 0, 3, 0, 1203), {1, 2, 3}, true, nullptr},
        {"remove the middle one", Notice(0, 1, 0, 2, 0), {1, 3}, true, nullptr},
        {"an unknown change", Notice(0, 7, 9, 1, 1204), {1, 3}, true, nullptr},
        {"a repeated key", Notice(0, 0, 3, 0, 1204), {}, false,
         u"KOrvanBufferDlgBase::UpdateItem() ERROR pNotify->byKeyNew repeated"},
        {"add 4", Notice(0, 0, 4, 0, 1201), {4}, true, nullptr},
        {"add 5", Notice(0, 0, 5, 0, 1202), {4, 5}, true, nullptr},
        {"add 6", Notice(0, 0, 6, 0, 1203), {4, 5, 6}, true, nullptr},
        {"add 7", Notice(0, 0, 7, 0, 1204), {4, 5, 6, 7}, true, nullptr},
        {"add 8", Notice(0, 0, 8, 0, 1205), {4, 5, 6, 7, 8}, true, nullptr},
        {"a sixth waits on the server", Notice(0, 0, 9, 0, 1206), {4, 5, 6, 7, 8}, true, nullptr},
        {"remove 5, 9 takes the last place", Notice(0, 1, 9, 5, 1206), {4, 6, 7, 8, 9}, true, nullptr},
        {"remove 6", Notice(0, 1, 0, 6, 0), {4, 7, 8, 9}, true, nullptr},
        {"a replacement with four rows", Notice(0, 1, 10, 7, 1201), {}, false,
         u"KOrvanBufferDlgBase::UpdateItem() ERROR DEL has new item ,but less than 5"},
        {"add 11", Notice(0, 0, 11, 0, 1201), {11}, true, nullptr},
        {"an unknown key", Notice(0, 1, 0, 12, 0), {}, false,
         u"KOrvanBufferDlgBase::UpdateItem() ERROR pNotify->byKeyDel not found"},
        {"add 13", Notice(0, 0, 13, 0, 1201), {13}, true, nullptr},
        {"the last row goes", Notice(0, 1, 0, 13, 0), {}, false, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // A new capture for each step, so a line logged by an earlier step cannot satisfy this
        // one.
        KLogCapture log;
        // The answer is 0 even for the steps that empty the window: the payload itself was well
        // formed, and the contradiction is told only in the log.
        EXPECT_EQ(Send45(s.payload), 0);
        EXPECT_EQ(Keys(m_pNonPick), s.keys);
        EXPECT_EQ(!m_pNonPick->IsHidden(), s.shown);
        if (s.line) EXPECT_TRUE(log.Contains(s.line)) << log.Dump();
        // The shown rows stand 76 pixels apart; the freed rows are hidden.
        for (int32_t i = 0; i < KOrvanBufferDlgBase::kMaxRows; ++i) {
            // Row reaches all five places, also those past the visible count, so the freed rows
            // can be checked.
            KSubItemBase* row = m_pNonPick->Row(i);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->IsHidden(), i >= int32_t(s.keys.size())) << i;
            // A row is 70 high with a gap of 6, so the third stands at 152. Removing a row moves
            // the later ones up.
            if (i < int32_t(s.keys.size())) EXPECT_EQ(row->m_nY, 76 * i) << i;
        }
    }
    // The replacing item shows its name in the last place.
    EXPECT_EQ(Send45(Notice(0, 0, 1, 0, 1201)), 0);
    // The last step left the window empty, so the new item, though its key 1 was used before,
    // takes place 0.
    KSubItemBase* first = m_pNonPick->Row(0);
    EXPECT_EQ(first->m_strName, KBasicString(u"Fang"));
    EXPECT_EQ(first->m_dwItemID, 1201u);
    EXPECT_EQ(first->m_nBufferType, KSubItemBase::eBuffer_NonPick);
}

TEST_F(LootWindowsTest, TheWholeListFillsTheRowsWithTheirElapsedTimeAndBadListsAreDropped) {
    ASSERT_NE(m_pNonPick, nullptr);
    // Builds a whole list: the form byte 2, the count, two zero bytes, then 8 bytes per entry. Two
    // entries make 4 + 2 * 8 = 20 bytes; cut takes bytes off the end while the count still names
    // the full number.
    auto list = [](uint8_t count, std::vector<SItemBufferEntry> entries, size_t cut = 0) {
        std::vector<uint8_t> p = {2, count, 0, 0};
        for (const SItemBufferEntry& e : entries) {
            CMessageWriter w;
            e.Write(w);
            p.insert(p.end(), w.Bytes().begin(), w.Bytes().end());
        }
        p.resize(p.size() - cut);
        return p;
    };
    // An entry gives the key first, then the elapsed seconds as its third value and the take-bind
    // flag as its fourth: row 0 has run 12 seconds, row 1 binds.
    EXPECT_EQ(Send45(list(2, {{7, 1, 12, 0, 1201}, {9, 2, 3, 1, 1202}})), 0);
    EXPECT_EQ(Keys(m_pNonPick), (std::vector<int32_t>{7, 9}));
    EXPECT_FALSE(m_pNonPick->IsHidden());
    EXPECT_FLOAT_EQ(m_pNonPick->Row(0)->m_pTimeBar->GetElapsedTime(), 12.0f);
    EXPECT_EQ(m_pNonPick->Row(1)->m_bTakeBind, 1);
    // Each payload breaks one rule. The six entries are complete in 4 + 48 = 52 bytes, so that
    // list is refused for its count alone; the others end before the bytes they need.
    struct Bad {
        const char* what;
        std::vector<uint8_t> payload;
        const char16_t* line;
    } const bad[] = {
        {"six entries", list(6, {{1, 0, 0, 0, 1201}, {2, 0, 0, 0, 1201}, {3, 0, 0, 0, 1201}, {4, 0, 0, 0, 1201},
                                 {5, 0, 0, 0, 1201}, {6, 0, 0, 0, 1201}}),
         u"KPlayerBase::S2CNotifyNonPackAll: 6 entries, at most 5: dropped"},
        {"an entry past the payload", list(2, {{1, 0, 0, 0, 1201}, {2, 0, 0, 0, 1202}}, 1),
         u"KPlayerBase::S2CNotifyNonPackAll: 19 bytes, 20 needed"},
        {"no head", {2, 1}, u"KPlayerBase::S2CNotifyNonPackAll: 2 bytes, 4 needed"},
        {"a short notice", {0, 0, 1, 2, 0, 0, 0, 0, 1, 2, 3}, u"KPlayerBase::S2CNotifyNonPack: 11 bytes, 12 needed"},
    };
    // The size and count checks come before any row is touched, so keys 7 and 9 from the good list
    // survive every refusal. This differs from a contradictory notice, which answers 0 and empties
    // the window.
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        KLogCapture log;
        EXPECT_EQ(Send45(b.payload), -1);
        EXPECT_TRUE(log.Contains(b.line)) << log.Dump();
        EXPECT_EQ(Keys(m_pNonPick), (std::vector<int32_t>{7, 9})) << "the window is as it was";
    }
    // A count of 0 is a valid list: it replaces the rows with none and hides the window.
    EXPECT_EQ(Send45(list(0, {})), 0);
    EXPECT_TRUE(Keys(m_pNonPick).empty());
    EXPECT_TRUE(m_pNonPick->IsHidden());
}

TEST_F(LootWindowsTest, LongNamesAreCutAndTheWindowKeepsItsPlaceByTheScreenEdges) {
    ASSERT_NE(m_pNonPick, nullptr);
    // A name as long as the limit stays whole. A longer one keeps limit - 1 characters and gains
    // three dots: nine characters at limit 8 become seven and "...", so the result can be longer
    // than the limit itself.
    struct Case {
        uint32_t item;
        int32_t limit;
        const char16_t* shown;
    } const cases[] = {
        {1300, 8, u"Eightchr"}, {1301, 8, u"Ninecha..."}, {1302, 11, u"Elevenchars"}, {1303, 11, u"Twelve cha..."},
    };
    KSubItemBase* row = m_pNonPick->Row(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(row->UpdateSubData(c.item, 1, 0, 0, c.limit), 0);
        EXPECT_EQ(row->m_strName, KBasicString(c.shown));
    }
    KLogCapture log;
    // Id 2999 lies inside the item list but has no item there. The row takes over the new key
    // before it looks up the item, so after the -1 it has key 4 and still the old name.
    EXPECT_EQ(row->UpdateSubData(2999, 4, 0, 0, 8), -1);
    EXPECT_EQ(row->m_strName, KBasicString(u"Twelve cha...")) << "an unknown item leaves the name";
    EXPECT_EQ(row->GetBufferIndex(), 4);
    // The place is counted from the screen's lower right corner and the window's size: 1024 - 140
    // - 5 = 879 across and 768 - 380 - 56 = 332 down.
    m_pNonPick->OnAdjustLayout(1024, 768);
    EXPECT_EQ(m_pNonPick->m_nX, 879);
    EXPECT_EQ(m_pNonPick->m_nY, 332);
    // The rows' buffer types by their layout word.
    const std::pair<const char16_t*, int32_t> words[] = {
        {u"NonPickItem", 0}, {u"ForAllocateItem", 1}, {u"ForDiceAllocItem", 2}, {u"nonpickitem", 3}, {u"", 3}};
    // The layout words are matched with their exact case; an unknown or empty word gives 3, which
    // is none of the three windows' types.
    for (const auto& [word, type] : words) EXPECT_EQ(KSubItemBase::GetItemBufferTypeEnum(KBasicString(word)), type);
    // The last row of each window is checked, so the type came from that row's own layout and not
    // from the first row alone.
    EXPECT_EQ(m_pAllocate->Row(4)->m_nBufferType, 1);
    EXPECT_EQ(m_pDice->Row(1)->m_nBufferType, 2);
}

// Receive and give-up on the non-pick rows, give-up on an allocation row:
// one 45/0 each, with the flags of the row's buffer; a forbidden state
// sends nothing and shows 50059.
TEST_F(LootWindowsTest, TheRowButtonsSendTheirDecisions) {
    ASSERT_NE(m_pNonPick, nullptr);
    ASSERT_NE(m_pAllocate, nullptr);
    // The allocation window takes a notice only from a player who leads, so without this the
    // second notice below would leave its row empty.
    LeadTeam({{u"Hero", 128}, {u"Bob", 128}});
    // The id is 1200, 0x04B0, for which the fixture has no item. The row is still added and sends
    // that id, as the bytes B0 04 below show.
    EXPECT_EQ(Send45(Notice(0, 0, 7, 0, 1234 - 34)), 0);
    EXPECT_EQ(Send45(Notice(0x10, 0, 3, 0, 1202)), 0);
    auto* take = static_cast<KSubNonPick*>(m_pNonPick->Row(0));
    auto* allot = static_cast<KSubAllocate*>(m_pAllocate->Row(0));
    // The 16 bytes are the flags (0x01, with 0x10 added for the team's item), the decision (0
    // takes or gives, 1 gives up), the row's key, a zero, the item id in four bytes and a member
    // id in eight, low byte first. The member id stays 0 for these decisions.
    struct Case {
        const char* what;
        KButtonBase* button;
        std::vector<uint8_t> payload;
    } const cases[] = {
        {"receive", take->m_pFirstButton, {0x01, 0, 7, 0, 0xB0, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"give up", take->m_pGiveupButton, {0x01, 1, 7, 0, 0xB0, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"pass the team's item", allot->m_pGiveupButton, {0x11, 1, 3, 0, 0xB2, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    Sent().Clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(c.button);
        EXPECT_EQ(TakeSent(), (std::vector<SSentGameMessage>{{eDestServerType_Game, 45, 0, c.payload}}));
    }
    // State 2 is the disabled state. The method is called directly to show that it checks the
    // button itself and does not rely on the click being held back.
    take->m_pFirstButton->SetButtonDefaultState(2);
    take->OnBtnReceive();
    EXPECT_TRUE(TakeSent().empty()) << "a disabled button";
    // Drops the lines of the steps above, so that the next check sees the refusal's line alone.
    TakeLines();
    // Bit 6 of the forbidden commands (64) stops the decision. The give-up button was not
    // disabled, so the bit alone holds the message back.
    m_Player.m_qwForbiddenCommands = 1ull << 6;
    Click(take->m_pGiveupButton);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#50059"}));
}

// The leader's menu: a line per member ("1." ...) with the away mark, or a
// sub-menu per raid team that has members; a choice sends the member's id,
// id 0 and a player who leads nothing are logged and do nothing.
TEST_F(LootWindowsTest, TheAllocationMenuListsTheMembersAndAChoiceSendsTheMembersId) {
    ASSERT_NE(m_pAllocate, nullptr);
    // Bob's 130 is 128 + 2, the away bit; the others' 128 gives no mark.
    LeadTeam({{u"Hero", 128}, {u"Bob", 130}, {u"Cid", 128}});
    EXPECT_EQ(Send45(Notice(0x10, 0, 3, 0, 1202)), 0);
    auto* row = static_cast<KSubAllocate*>(m_pAllocate->Row(0));
    ASSERT_FALSE(m_pAllocate->IsHidden());
    // Reads one level of the menu, so a raid team's members need a call of their own on that
    // team's item.
    auto captions = [](SMenuItem* parent) {
        std::vector<std::u16string> out;
        for (SMenuItem* item : parent->m_vecChildren) out.emplace_back(item->m_strCaption.View());
        return out;
    };
    Click(row->m_pFirstButton);
    ASSERT_NE(row->m_pMenu, nullptr);
    // The numbers start at 1 and the leader himself is listed. The last item reads "Close" from
    // the string table; the interface string of the same id, "Team sign", would mean the wrong
    // source was read.
    EXPECT_EQ(captions(row->m_pMenu->GetRoot()),
              (std::vector<std::u16string>{u"1.Hero", u"2.Bob(away)", u"3.Cid", u"Close"}));
    SMenuItem* bob = row->m_pMenu->GetRoot()->m_vecChildren[1];
    Sent().Clear();
    // The command carries the chosen item's address as its parameter; the row takes the member's
    // id from that item.
    EXPECT_EQ(row->OnCommand(6, reinterpret_cast<intptr_t>(bob)), 0);
    // Decision 0 with the id in the last eight bytes: Bob's 0x2000000000000B0B written low byte
    // first.
    EXPECT_EQ(TakeSent(), (std::vector<SSentGameMessage>{
                              {eDestServerType_Game, 45, 0,
                               {0x11, 0, 3, 0, 0xB2, 0x04, 0, 0, 0x0B, 0x0B, 0, 0, 0, 0, 0, 0x20}}}));
    SMenuItem* close = row->m_pMenu->GetRoot()->m_vecChildren[3];
    EXPECT_EQ(row->OnCommand(6, reinterpret_cast<intptr_t>(close)), 0);
    EXPECT_TRUE(TakeSent().empty()) << "the closing item";
    {
        KLogCapture log;
        // Stands for an item that lost its id. The command is still answered with 0, but nothing
        // goes out, as a decision without a member would name nobody.
        bob->m_nParam2 = 0;
        EXPECT_EQ(row->OnCommand(6, reinterpret_cast<intptr_t>(bob)), 0);
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_TRUE(log.Contains(u"KSubAllocate::OnCommand() ERROR!! pItem->unArg=0")) << log.Dump();
    }
    // A raid: teams 1 and 4 (indexes 0 and 3) have members.
    m_pRaid->m_bInRaid = 1;
    // The team from above still has the player as its leader. The menu below shows raid teams, so
    // being in a raid goes before the team.
    m_pRaid->m_bLeader = 1;
    // In the raid a member's marks come from his flags: 8 gives the away mark and 4 the second's,
    // while the hero's 3 gives none.
    auto member = [](uint64_t id, const char16_t* name, uint8_t flags) {
        auto m = std::make_unique<SRaidMemberInfo>();
        m->qwId = id;
        m->strName = KBasicString(name);
        m->byFlags = flags;
        return m;
    };
    m_pRaid->m_aTeams[0].vecMembers.push_back(member(kLootHeroId, u"Hero", 3));
    m_pRaid->m_aTeams[0].vecMembers.push_back(member(kLootBobId, u"Bob", 8));
    m_pRaid->m_aTeams[3].vecMembers.push_back(member(kLootAnnId, u"Ann", 4));
    // Building the menu again replaces the items of the team menu, so the root is fetched anew and
    // the item pointers taken earlier are not used after this.
    EXPECT_TRUE(row->UpdateMenuData());
    SMenuItem* root = row->m_pMenu->GetRoot();
    // A raid team is numbered by its index plus one and left out when empty: indexes 0 and 3 give
    // teams 1 and 4. Within each the member numbers start again at 1.
    EXPECT_EQ(captions(root), (std::vector<std::u16string>{u"Team 1:", u"Team 4:", u"Close"}));
    EXPECT_EQ(captions(root->m_vecChildren[0]), (std::vector<std::u16string>{u"1.Hero", u"2.Bob(away)"}));
    EXPECT_EQ(captions(root->m_vecChildren[1]), (std::vector<std::u16string>{u"1.Ann(second)"}));
    // The items of a sub-menu carry the member's id in the same field as those of the flat menu,
    // so one command handler serves both.
    EXPECT_EQ(root->m_vecChildren[1]->m_vecChildren[0]->m_nParam2, intptr_t(kLootAnnId));
    // Leading nothing or no team: the click is logged and opens nothing.
    struct Case {
        // Leading needs both flags: a leader flag without a team counts for nothing. The raid's
        // leader flag is still set from above, but with inRaid 0 it does not help either.
        int32_t inTeam, leader, inRaid;
        const char16_t* line;
    } const cases[] = {
        {1, 0, 0, u"KOrvanAllocateDlg::UpdateMenuData() ERROR!! Not Leader."},
        {0, 1, 0, u"KOrvanAllocateDlg::UpdateMenuData() ERROR!! Not Leader."},
    };
    for (const Case& c : cases) {
        m_pTeam->m_bInTeam = c.inTeam;
        m_pTeam->m_bLeader = c.leader;
        m_pRaid->m_bInRaid = c.inRaid;
        KLogCapture log;
        EXPECT_FALSE(row->UpdateMenuData());
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        // A refusal also empties the menu, so the raid's items built before cannot be chosen any
        // more.
        EXPECT_EQ(row->m_pMenu->GetItemCount(), 0);
    }
    // Six members: more than four others.
    LeadTeam({{u"A", 128}, {u"B", 128}, {u"C", 128}, {u"D", 128}, {u"E", 128}, {u"F", 128}});
    // Captures from here on, after the team has been enlarged. The last case above left the raid,
    // so the count of six is judged by the team's menu.
    KLogCapture log;
    EXPECT_FALSE(row->UpdateMenuData());
    // The whole log is compared and not searched: the refusal gives this single line, its line
    // break included.
    EXPECT_EQ(log.Messages(),
              (std::vector<std::u16string>{u"KOrvanAllocateDlg::UpdateTeamMenuData() ERROR!! m_nMemberCount 超過上限.\n"}))
        << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u);
}

// The allocate button opens the shared pop-up menu with the member menu,
// owned by the row, docked at the button's top-right corner on screen,
// opening right and down, hiding after a click and when the mouse leaves,
// with the show parameter 0.66; a second click on the same button closes it.
TEST_F(LootWindowsTest, TheAllocateButtonOpensTheMemberMenuAtItsTopRightCornerAndASecondClickClosesIt) {
    ASSERT_NE(m_pAllocate, nullptr);
    // The pop-up menu is shared by the whole interface and is not made by the fixture, so it has
    // to exist before the first click.
    UI().Manager()->InitPopupMenu();
    KPopupMenu* popup = UI().Manager()->m_pPopupMenu;
    ASSERT_NE(popup, nullptr);
    LeadTeam({{u"Hero", 128}, {u"Bob", 128}});
    EXPECT_EQ(Send45(Notice(0x10, 0, 3, 0, 1202)), 0);
    // Away from the origin, a docking point in the window's own coordinates would differ from one
    // on the screen and be noticed.
    m_pAllocate->m_nX = 200;
    m_pAllocate->m_nY = 100;
    auto* row = static_cast<KSubAllocate*>(m_pAllocate->Row(0));
    ASSERT_NE(row, nullptr);
    // Alignment, hiding and visibility are first set the other way, so that the values found after
    // the click were set by the click.
    popup->SetDockingAlign(0, 0);
    popup->SetHideAfterClick(0);
    popup->SetHideOnLeave(0);
    popup->ShowWindow(eShow_Hide, 0);
    Click(row->m_pFirstButton);
    ASSERT_FALSE(popup->IsHidden());
    // The owner is kept as an untyped pointer. The row is turned into its KWindowBase part first,
    // because in a class with several bases that part can have another address than the row.
    EXPECT_EQ(popup->m_pOwner, static_cast<void*>(static_cast<KWindowBase*>(row)));
    const KPoint at = row->GetWindowPos();
    // 10 and 50 are the button's X and width in RowLayout, 40 its Y: with the window at x 200 the
    // menu docks at 260.
    EXPECT_EQ(popup->m_nDockX, at.x + 10 + 50);
    EXPECT_EQ(popup->m_nDockY, at.y + 40);
    EXPECT_EQ(at.x, 200) << "the row stands at the window's left";
    EXPECT_EQ(popup->m_bOpenRight, 1);
    EXPECT_EQ(popup->m_bOpenDown, 1);
    EXPECT_EQ(popup->m_bHideAfterClick, 1);
    EXPECT_EQ(popup->m_bHideOnLeave, 1);
    EXPECT_FLOAT_EQ(popup->m_fShowParam, 0.66f);
    // The menu is still open and owned by this row from the first click, so the same button now
    // closes it.
    Click(row->m_pFirstButton);
    EXPECT_TRUE(popup->IsHidden()) << "the second click closes it";
    // A disabled allocate button opens nothing.
    row->m_pFirstButton->SetButtonDefaultState(2);
    // The method is called directly, past the click, so its own check of the button's state is
    // what keeps the menu shut.
    row->OnBtnAlloc();
    EXPECT_TRUE(popup->IsHidden());
}

TEST_F(LootWindowsTest, TheAllocationWindowHidesForAPlayerWhoLeadsNothing) {
    ASSERT_NE(m_pAllocate, nullptr);
    LeadTeam({{u"Hero", 128}, {u"Bob", 128}});
    EXPECT_EQ(Send45(Notice(0x10, 0, 3, 0, 1202)), 0);
    EXPECT_FALSE(m_pAllocate->IsHidden());
    m_pTeam->m_bLeader = 0;
    // Drawing is where the window notices that the player no longer leads. Taking the flag away
    // alone does not hide it.
    m_pAllocate->RenderWindow(KPoint{}, 0);
    EXPECT_TRUE(m_pAllocate->IsHidden()) << "the next frame";
    // The notice is answered with 0 but not added: the keys stay at 3 alone. Hiding leaves the old
    // row in place and does not clear it.
    EXPECT_EQ(Send45(Notice(0x10, 0, 4, 0, 1203)), 0);
    EXPECT_TRUE(m_pAllocate->IsHidden()) << "a notice to a player who leads nothing";
    EXPECT_EQ(Keys(m_pAllocate), (std::vector<int32_t>{3}));
}

// The dice window: a single offer in the lower place, the second takes it
// and moves the first up; a third empties the window; the answers.
TEST_F(LootWindowsTest, DiceOffersTakeTheLowerPlaceAndEachAnswerRemovesItsRowAtOnce) {
    ASSERT_NE(m_pDice, nullptr);
    // Offers need the first switch; the second decides what cancel and time-out answer.
    Switches().Set(FO_ENABLEDICEALLOCATE, 1);
    Switches().Set(FO_ENABLEGIVEUPROLLDICE, 1);
    // Hands an offer with a limit of 30 seconds straight to the window, past the message handler,
    // which has a test of its own below.
    auto offer = [&](uint8_t key, uint32_t item) {
        SItemBufferNotify n{0, 0, 1, key, 0, 0, 30, item};
        m_pDice->UpdateItem(n);
    };
    offer(5, 1201);
    EXPECT_EQ(Keys(m_pDice), (std::vector<int32_t>{5}));
    // 115 is half of the window's height of 230, so a single offer fills the lower half.
    EXPECT_EQ(m_pDice->Row(0)->m_nY, 115);
    EXPECT_FALSE(m_pDice->IsHidden());
    EXPECT_FLOAT_EQ(m_pDice->Row(0)->m_pTimeBar->GetTimeMax(), 30.0f);
    offer(6, 1302);
    EXPECT_EQ(Keys(m_pDice), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(m_pDice->Row(0)->m_nY, 0);
    EXPECT_EQ(m_pDice->Row(1)->m_nY, 115);
    EXPECT_EQ(m_pDice->Row(1)->m_strName, KBasicString(u"Elevenchars"));
    {
        KLogCapture log;
        // Two rows are the most the window holds. The third offer is not kept either: the window
        // drops all three and hides, and the log names the two rows that stood.
        offer(7, 1203);
        EXPECT_TRUE(log.Contains(u"KOrvanDiceAllocateDlg::UpdateItem() ERROR AddItem m_nVisibleItem=2")) << log.Dump();
        EXPECT_TRUE(Keys(m_pDice).empty());
        EXPECT_TRUE(m_pDice->IsHidden());
    }
    // The answers are 0 for the first roll, 1 for the second and 2 for giving up. With the give-up
    // switch off there is no answer 2, and cancel and time-out both count as the second roll.
    struct Case {
        const char* what;
        int32_t giveUpSwitch;
        int32_t button;  // 0 first roll, 1 second roll, 2 cancel, 3 time-out
        uint8_t answer;
    } const cases[] = {
        {"first roll", 1, 0, 0},  {"second roll", 1, 1, 1}, {"cancel", 1, 2, 2},
        {"time-out", 1, 3, 2},    {"cancel, no give-up", 0, 2, 1}, {"time-out, no give-up", 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Switches().Set(FO_ENABLEGIVEUPROLLDICE, c.giveUpSwitch);
        // The case before left key 9 in the window. Without clearing it, the two new offers would
        // make three and empty the window.
        m_pDice->ClearData();
        offer(8, 1201);
        offer(9, 1202);
        // The upper row (key 8) answers; key 9 stays, in the lower place.
        auto* row = static_cast<KSubDiceAlloc*>(m_pDice->Row(0));
        Sent().Clear();
        switch (c.button) {
        case 0: Click(row->m_pFirstButton); break;
        case 1: Click(row->m_pSecondRollButton); break;
        case 2: Click(row->m_pCancelButton); break;
        // One tick of 31 seconds carries the bar past its limit of 30, so the time-out answers
        // without a click.
        default: row->m_pTimeBar->TickWindow(&UI().Viewport(), 31.0); break;
        }
        // The message is four bytes: the answer, the row's key and two zeros.
        EXPECT_EQ(TakeSent(), (std::vector<SSentGameMessage>{{eDestServerType_Game, 93, 0, {c.answer, 8, 0, 0}}}));
        // The row goes as soon as it has answered, without waiting for the server. The remaining
        // offer is then alone and stands in the lower place again.
        EXPECT_EQ(Keys(m_pDice), (std::vector<int32_t>{9}));
        EXPECT_EQ(m_pDice->Row(0)->m_nY, 115);
        if (c.button < 3) EXPECT_EQ(row->m_pFirstButton->m_nButtonState, 2) << "disabled after the answer";
    }
    // The switch off: an offer empties the window.
    Switches().Set(FO_ENABLEDICEALLOCATE, 0);
    // Key 9 is still there from the last case, so the empty window shows that an offer with the
    // switch off clears what stood before.
    offer(10, 1201);
    EXPECT_TRUE(Keys(m_pDice).empty());
    EXPECT_TRUE(m_pDice->IsHidden());
}

TEST_F(LootWindowsTest, TheDiceOfferMessageReachesTheWindow) {
    ASSERT_NE(m_pDice, nullptr);
    Switches().Set(FO_ENABLEDICEALLOCATE, 1);
    // The record reads 45 seconds, picture 2, take-bind 1, key 12 and item 1204. All the values
    // differ, so two of them swapped on the way to the row would show.
    SDiceOfferRecord offer{45, 2, 1, 12, 1204};
    EXPECT_EQ(Dispatch(eMainFuncType_DicePickItem, 0, offer), 0);
    ASSERT_EQ(Keys(m_pDice), (std::vector<int32_t>{12}));
    const KSubItemBase* row = m_pDice->Row(0);
    EXPECT_EQ(row->m_dwItemID, 1204u);
    EXPECT_EQ(row->m_nPicture, 2);
    EXPECT_EQ(row->m_bTakeBind, 1);
    EXPECT_FLOAT_EQ(row->m_pTimeBar->GetTimeMax(), 45.0f);
}

// The loot messages' texts by form, kind and code; -1 for the debug cases.
TEST_F(LootWindowsTest, LootMessagesShowTheirTextByFormKindAndCode) {
    // Team and raid messages have the same flag byte; what tells them apart is whether the player
    // is in a raid, which the loop below sets from the form.
    enum EForm { eSelf, eTeam, eRaid };
    // Puts together a head and its entries. The flag byte is 0x20, the kind in its low bits, and
    // 0x10 for others' loot: kind 4 for the team is 0x34. A count of 255 means the number of
    // entries given.
    auto message = [](EForm form, uint8_t kind, uint8_t code, uint64_t a, uint64_t b,
                      std::vector<std::pair<uint8_t, uint32_t>> entries, uint8_t count = 255) {
        SLootMessageHead head{uint8_t(0x20 | kind | (form == eSelf ? 0 : 0x10)), code,
                              uint8_t(count == 255 ? entries.size() : count), a, b};
        CMessageWriter w;
        head.Write(w);
        for (const auto& [n, item] : entries) SLootMessageEntry{n, item}.Write(w);
        return w.Bytes();
    };
    // Hero and Bob are in both the team and the raid, Ann in neither, so the same ids can serve as
    // known and unknown members in both forms.
    LeadTeam({{u"Hero", 128}, {u"Bob", 128}});
    auto raidMember = [&](uint64_t id, const char16_t* name) {
        auto m = std::make_unique<SRaidMemberInfo>();
        m->qwId = id;
        m->strName = KBasicString(name);
        m_pRaid->m_aTeams[0].vecMembers.push_back(std::move(m));
    };
    raidMember(kLootBobId, u"Bob");
    raidMember(kLootHeroId, u"Hero");
    // In the names, "4/1" is the code 0x41: event 4 in the high half, 1 in the low half. For the
    // lists and kind 4 the low half plays no part, as 0xB3 and 0x25 show. Result 0 without a line
    // is a message left silent on purpose, such as loot that goes to this player himself; each -1
    // comes with a debug line. An unknown member gives the team's text an empty name but makes the
    // raid's message fail.
    struct Case {
        const char* what;
        EForm form;
        std::vector<uint8_t> payload;
        int result;
        std::vector<std::u16string> lines;
    } const cases[] = {
        {"own list", eSelf, message(eSelf, 0, 0x00, 0, 0, {{2, 1201}, {1, 1202}}), 0,
         {u"#50006 1201 x2", u"#50006 1202 x1"}},
        {"own list, none", eSelf, message(eSelf, 2, 0x00, 0, 0, {}), 0, {}},
        {"own list event 1", eSelf, message(eSelf, 0, 0x10, 0, 0, {{1, 1201}}), 0, {}},
        {"own list event 10", eSelf, message(eSelf, 0, 0xA0, 0, 0, {}), 0, {u"#50065"}},
        {"own list event 11", eSelf, message(eSelf, 2, 0xB3, 0, 0, {}), 0, {u"#50066"}},
        {"own list event 2", eSelf, message(eSelf, 0, 0x20, 0, 0, {}), -1, {u"DEBUG:NonPickMessage_Self 4"}},
        {"own 3/0", eSelf, message(eSelf, 1, 0x30, 0, 0, {{1, 1201}}), 0, {u"#50019 1201"}},
        {"own 4/0", eSelf, message(eSelf, 1, 0x40, 0, 0, {{1, 1201}}), 0, {u"#50020 1201"}},
        {"own 0/0", eSelf, message(eSelf, 1, 0x00, 0, 0, {{1, 1201}}), 0, {}},
        {"own 7/0", eSelf, message(eSelf, 1, 0x70, 0, 0, {{1, 1201}}), -1, {u"DEBUG:NonPickMessage_Self 1"}},
        {"own 0/1", eSelf, message(eSelf, 1, 0x01, 0, 0, {{1, 1201}}), 0, {u"#50011 1201"}},
        {"own 4/1", eSelf, message(eSelf, 1, 0x41, 0, 0, {{1, 1201}}), 0, {u"#50010 1201"}},
        {"own 2/1", eSelf, message(eSelf, 1, 0x21, 0, 0, {{1, 1201}}), -1, {u"DEBUG:NonPickMessage_Self 2"}},
        {"own 0/2", eSelf, message(eSelf, 1, 0x02, 0, 0, {{1, 1201}}), -1, {u"DEBUG:NonPickMessage_Self 3"}},
        {"own kind 4 2/x", eSelf, message(eSelf, 4, 0x25, 0, 0, {{1, 1201}}), 0, {u"#50014 1201"}},
        {"own kind 4 9/x", eSelf, message(eSelf, 4, 0x90, 0, 0, {{1, 1201}}), -1, {u"DEBUG:NonPickMessage_Self 5"}},
        {"own kind 3", eSelf, message(eSelf, 3, 0x00, 0, 0, {{1, 1201}}), -1, {u"DEBUG:NonPickMessage_Self 6"}},
        {"team list", eTeam, message(eTeam, 0, 0x00, 0, 0, {{3, 1203}}), 0, {u"#50007 1203 x3"}},
        {"team 0/0 to Bob", eTeam, message(eTeam, 1, 0x00, kLootHeroId, kLootBobId, {{2, 1201}}), 0,
         {u"#50025 Hero 1201 Bob x2"}},
        {"team 0/0 to this player", eTeam, message(eTeam, 1, 0x00, kLootBobId, kLootHeroId, {{2, 1201}}), 0, {}},
        {"team 3/0", eTeam, message(eTeam, 1, 0x30, 0, kLootBobId, {{1, 1201}}), 0, {u"#50022 1201 Bob"}},
        {"team 7/0", eTeam, message(eTeam, 1, 0x70, 0, kLootBobId, {{1, 1201}}), 0, {u"#50027 1201 Bob"}},
        {"team 8/0", eTeam, message(eTeam, 1, 0x80, 0, kLootBobId, {{1, 1201}}), 0, {u"#50039 1201 Bob"}},
        {"team 0/1, a stranger", eTeam, message(eTeam, 1, 0x01, kLootAnnId, 0, {{4, 1201}}), 0, {u"#50012  1201 x4"}},
        {"team kind 4 2/x", eTeam, message(eTeam, 4, 0x20, 0, 0, {{1, 1201}}), 0, {u"#50015 1201"}},
        {"team kind 4 9/x, switch off", eTeam, message(eTeam, 4, 0x90, 0, kLootBobId, {{1, 1201}}), 0,
         {u"#50028 Bob 1201 x1"}},
        {"team kind 4 9/x, this player", eTeam, message(eTeam, 4, 0x90, 0, kLootHeroId, {{1, 1201}}), 0, {}},
        {"team list event 10", eTeam, message(eTeam, 0, 0xA0, 0, 0, {}), -1, {u"DEBUG:NonPickMessage_Team 4"}},
        {"team kind 5", eTeam, message(eTeam, 5, 0x00, 0, 0, {{1, 1201}}), -1, {u"DEBUG:NonPickMessage_Team 6"}},
        {"raid list", eRaid, message(eRaid, 2, 0x00, 0, 0, {{1, 1205}}), 0, {u"#50008 1205 x1"}},
        {"raid 0/0", eRaid, message(eRaid, 1, 0x00, kLootHeroId, kLootBobId, {{2, 1201}}), 0, {u"#50026 Hero 1201 Bob"}},
        {"raid 0/1", eRaid, message(eRaid, 1, 0x01, kLootBobId, 0, {{2, 1201}}), 0, {u"#50013 Bob 1201 x2"}},
        {"raid, A not in the raid", eRaid, message(eRaid, 1, 0x01, kLootAnnId, 0, {{2, 1201}}), -1,
         {u"DEBUG:NonPickMessage_Raid 1"}},
        {"raid, B not in the raid", eRaid, message(eRaid, 1, 0x30, 0, kLootAnnId, {{2, 1201}}), -1,
         {u"DEBUG:NonPickMessage_Raid 2"}},
        {"raid 2/2", eRaid, message(eRaid, 1, 0x22, 0, 0, {{2, 1201}}), -1, {u"DEBUG:NonPickMessage_Raid 5"}},
        {"raid kind 4 2/x", eRaid, message(eRaid, 4, 0x20, 0, 0, {{1, 1201}}), 0, {u"#50016 1201"}},
    };
    // The debug lines are shown only at this level; without it the -1 cases would give no line to
    // compare.
    DebugLevel().Show(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, as the payload does not say whether the group is a team or a raid.
        m_pRaid->m_bInRaid = c.form == eRaid ? 1 : 0;
        TakeLines();
        EXPECT_EQ(Send45(c.payload), c.result);
        EXPECT_EQ(TakeLines(), c.lines);
    }
    // English regions turn the raid's 0/0 arguments.
    m_pRaid->m_bInRaid = 1;
    // The template still reads %s %d %s, which fits the other regions' order. The turned arguments
    // leave its last %s unfilled, and that is how the expected line shows the different order.
    Region().Set(3);
    EXPECT_EQ(Send45(message(eRaid, 1, 0x00, kLootHeroId, kLootBobId, {{2, 1201}})), 0);
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#50026 Hero 1201 %s"}));
    Region().Set(0);
    // Without debug output the debug cases show nothing and still answer -1.
    DebugLevel().Show(false);
    // Kind 3 is one of the unknown cases: the answer stays the same and only the chat line is
    // missing.
    EXPECT_EQ(Send45(message(eSelf, 3, 0, 0, 0, {{1, 1201}})), -1);
    EXPECT_TRUE(TakeLines().empty());
}

// Events 10 and 11 of the player's own list end the offers: after their
// line the non-pick window is emptied and hidden.
TEST_F(LootWindowsTest, TheOwnListsEvents10And11EmptyTheNonPickWindow) {
    ASSERT_NE(m_pNonPick, nullptr);
    // The second round adds keys 1 and 2 again. It can do so only because the first round emptied
    // the window; a repeated key would be an error.
    for (const uint8_t code : {uint8_t(0xA0), uint8_t(0xB3)}) {
        SCOPED_TRACE(int(code));
        EXPECT_EQ(Send45(Notice(0, 0, 1, 0, 1201)), 0);
        EXPECT_EQ(Send45(Notice(0, 0, 2, 0, 1202)), 0);
        ASSERT_EQ(Keys(m_pNonPick), (std::vector<int32_t>{1, 2}));
        CMessageWriter w;
        // A head with no entries is enough: the events of the own list that end the offers need no
        // item.
        SLootMessageHead{0x20, code, 0, 0, 0}.Write(w);
        TakeLines();
        EXPECT_EQ(Send45(w.Bytes()), 0);
        EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{code == 0xA0 ? u"#50065" : u"#50066"}));
        EXPECT_TRUE(Keys(m_pNonPick).empty()) << "the offers are gone";
        EXPECT_TRUE(m_pNonPick->IsHidden());
    }
}

// A member's loot seen by the team (kind 4, code 9) with ENABLECHECKTEAMLOOT:
// only a member in view and closer than 400 units.
TEST_F(LootWindowsTest, ATeamMatesLootShowsOnlyWhenHeIsCloseWithTheCheckOn) {
    LeadTeam({{u"Hero", 128}, {u"Bob", 128}});
    Switches().Set(FO_ENABLECHECKTEAMLOOT, 1);
    auto message = [] {
        // 0x34 is the team's form of kind 4, 0x90 is event 9, and Bob is named as the second id;
        // the first stays 0.
        SLootMessageHead head{0x34, 0x90, 1, 0, kLootBobId};
        CMessageWriter w;
        head.Write(w);
        SLootMessageEntry{1, 1201}.Write(w);
        return w.Bytes();
    };
    // No actor is bound to Bob's id yet, so there is no place to measure from and the line is left
    // out.
    EXPECT_EQ(Send45(message()), 0);
    EXPECT_TRUE(TakeLines().empty()) << "not in view";
    KPlayerBase bob;
    // The bridge is given the id as its low and high halves. It holds the address of a local
    // object, so the binding has to be undone before the test ends.
    ASSERT_EQ(Bridge().BindKActor(uint32_t(kLootBobId), uint32_t(kLootBobId >> 32), &bob), 1);
    m_Player.m_Pos = KVector3{0.0f, 0.0f, 0.0f};
    struct Case {
        // Bob moves along one axis with the player at the origin, so x is the distance. 399 shows
        // and 400 no longer does; the last case brings him back, showing that the distance is
        // taken anew for each message.
        float x;
        bool shown;
    } const cases[] = {{399.0f, true}, {400.0f, false}, {800.0f, false}, {0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        bob.m_Pos = KVector3{c.x, 0.0f, 0.0f};
        EXPECT_EQ(Send45(message()), 0);
        EXPECT_EQ(TakeLines().size(), c.shown ? 1u : 0u);
    }
    // Ends the binding while bob still exists; otherwise the bridge would keep the address of a
    // dead object.
    Bridge().UnBind(uint32_t(kLootBobId), uint32_t(kLootBobId >> 32));
}

TEST_F(LootWindowsTest, LootMessagesReadTheirEntriesOnlyWithinThePayload) {
    // Writes a head of 20 bytes that may name more entries than follow it.
    auto head = [](uint8_t flags, uint8_t count) {
        SLootMessageHead h{flags, 0x00, count, 0, 0};
        CMessageWriter w;
        h.Write(w);
        return w.Bytes();
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        int result;
        std::vector<std::u16string> lines;
        const char16_t* line;
    };
    std::vector<uint8_t> threeNamedOneSent = head(0x20, 3);
    // One entry of eight bytes: count 2, three zeros, then item 1201 as B1 04 00 00. With the head
    // the payload has 28 bytes.
    for (uint8_t b : {uint8_t(2), uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(0xB1), uint8_t(4), uint8_t(0), uint8_t(0)})
        threeNamedOneSent.push_back(b);
    // One byte less, 27 in all, leaves the entry incomplete, so it does not count as arrived.
    std::vector<uint8_t> cutEntry = threeNamedOneSent;
    cutEntry.pop_back();
    // A list shows the entries that did arrive and answers 0, even with none. A single-item
    // message needs its one entry whatever count its head names: 0 is reported as 1 named, and it
    // answers -1. A payload shorter than the head is refused outright.
    const Case cases[] = {
        {"three entries named, one sent", threeNamedOneSent, 0, {u"#50006 1201 x2"},
         u"KPlayerBase::S2CNonPackMessage: 3 entries named, 1 arrived in 28 bytes"},
        {"255 named, none sent", head(0x20, 255), 0, {}, u"KPlayerBase::S2CNonPackMessage: 255 entries named, 0 arrived"},
        {"an entry cut short", cutEntry, 0, {}, u"KPlayerBase::S2CNonPackMessage: 3 entries named, 0 arrived in 27 bytes"},
        {"a single-item message without its item", head(0x21, 0), -1, {},
         u"KPlayerBase::S2CNonPackMessage: 1 entries named, 0 arrived"},
        {"a short head", {0x20, 0, 0, 0, 1, 2, 3}, -1, {}, u"KPlayerBase::S2CNonPackMessage: 7 bytes, 20 needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TakeLines();
        KLogCapture log;
        EXPECT_EQ(Send45(c.payload), c.result);
        EXPECT_EQ(TakeLines(), c.lines);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
}


// The rows' tips: a line per button, the whole seconds left over the time
// bar (a 30-second bar at 12.7 s shows 17), none elsewhere; the allocation
// row gives none and hides its window for a player who leads nothing.
TEST_F(LootWindowsTest, TheRowTipsNameTheButtonsAndTheSecondsLeft) {
    ASSERT_NE(m_pNonPick, nullptr);
    ASSERT_NE(m_pAllocate, nullptr);
    // The allocation row gives tips only to a leader, so both windows can be asked from here on.
    LeadTeam({{u"Hero", 128}, {u"Bob", 128}});
    EXPECT_EQ(Send45(Notice(0, 0, 7, 0, 1201)), 0);
    EXPECT_EQ(Send45(Notice(0x10, 0, 3, 0, 1202)), 0);
    KSubItemBase* take = m_pNonPick->Row(0);
    KSubItemBase* allot = m_pAllocate->Row(0);
    // The notice named no time limit, so the bar's length is set by hand: 30 - 12.7 = 17.3, of
    // which the tip shows 17.
    take->m_pTimeBar->SetTimeMax(30.0f);
    take->m_pTimeBar->SetElapsedTime(12.7f);
    // Asks a row for the tip of the control under the mouse. Index -1 means no item tip; a result
    // of 1 means there is no tip, and the text then stays empty.
    auto tip = [](KSubItemBase* row, KWindowBase* hovered) {
        KFormattedTextData* data = nullptr;
        int32_t kind = 0, flag = 1;
        const int result = row->QueryTipData(hovered, &data, &kind, &flag, -1);
        std::u16string text;
        if (result == 0 && data)
            for (const SFormattedTextItem* item : data->m_vecItems) text += item->m_strText.View();
        return std::make_pair(result, text);
    };
    struct Case {
        const char* what;
        KSubItemBase* row;
        KWindowBase* hovered;
        int result;
        std::u16string text;
    } const cases[] = {
        {"receive", take, take->m_pFirstButton, 0, u"Take"},
        {"give up", take, take->m_pGiveupButton, 0, u"Give up"},
        {"time bar", take, take->m_pTimeBar, 0, u"17 s left"},
        {"the row itself", take, take, 1, u""},
        {"allocate", allot, allot->m_pFirstButton, 0, u"Give to"},
        {"pass", allot, allot->m_pGiveupButton, 0, u"Pass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [result, text] = tip(c.row, c.hovered);
        EXPECT_EQ(result, c.result);
        if (c.result == 0) EXPECT_NE(text.find(c.text), std::u16string::npos) << std::string(text.begin(), text.end());
    }
    // Asking for the tip is enough to hide the window of a player who has stopped leading; no
    // frame has to be drawn for it.
    m_pTeam->m_bLeader = 0;
    EXPECT_EQ(tip(allot, allot->m_pFirstButton).first, 1);
    EXPECT_TRUE(m_pAllocate->IsHidden());
}

// A fault inside a loot window's or row's handler leaves the handler's own
// name in the exception history on its way out: the rows' tips, both
// windows' show handlers, the non-pick window's placement and the
// allocation row's destruction.
TEST_F(LootWindowsTest, AFailureInsideALootHandlerNamesItInTheExceptionHistory) {
    ASSERT_NE(m_pNonPick, nullptr);
    ASSERT_NE(m_pAllocate, nullptr);
    Singletons().Fresh<CTipManager>();
    // As a row's parent, this dialog fails as soon as the row asks for the window's kind.
    struct SThrowingDialog : KDialogBase {
        uint16_t GetDialogKind() override { throw static_cast<const char16_t*>(u"kind failed"); }
    } root;
    // As a window's child it fails while the window is being shown, and as the row's child while
    // the row is being destroyed.
    struct SThrowingChild : KWindowBase {
        int OnShowWindow(int32_t) override { throw static_cast<const char16_t*>(u"show failed"); }
        void Destroy() override { throw static_cast<const char16_t*>(u"destroy failed"); }
    } child;
    // The placement itself works; the fault comes from the move it causes.
    struct SThrowingPlace : KOrvanNonPickDlg {
        void OnMoved(int32_t, int32_t) override { throw static_cast<const char16_t*>(u"move failed"); }
    } placed;
    KSubItemBase* take = m_pNonPick->Row(0);
    KSubItemBase* allot = m_pAllocate->Row(0);
    ASSERT_NE(take, nullptr);
    ASSERT_NE(allot, nullptr);
    // Puts the row under the failing dialog for one call. The true parent is restored on both ways
    // out, since the row still belongs to its window, and the fault is thrown on so that the
    // recorder sees it.
    auto tipUnder = [&root](KSubItemBase* row) {
        KWindowBase* parent = row->m_pParent;
        row->m_pParent = &root;
        KFormattedTextData* data = nullptr;
        int32_t kind = 0, flag = 0;
        try {
            row->QueryTipData(row, &data, &kind, &flag, -1);
        } catch (...) {
            row->m_pParent = parent;
            throw;
        }
        row->m_pParent = parent;
    };
    // Adds the failing child as the last one and shows the window. On the way out the child is
    // taken off first, because hiding with it still there would fail again; it is a local object
    // and must not stay in the window's list.
    auto showWith = [&child](KDialogBase* window) {
        window->m_vecChild.PushBack(&child);
        try {
            window->OnShowWindow(1);
        } catch (...) {
            window->m_vecChild.Resize(window->m_vecChild.Count() - 1);
            window->OnShowWindow(0);
            throw;
        }
        window->m_vecChild.Resize(window->m_vecChild.Count() - 1);
        window->OnShowWindow(0);
    };
    // A row made by its class name and filed in no window, so the test can destroy it without
    // disturbing the allocation window's five rows.
    auto* fresh = static_cast<KSubAllocate*>(KObject::CreateObject(u"KSubAllocate"));
    ASSERT_NE(fresh, nullptr);
    ExpectEachOperationRecorded({
        {u"KSubNonPick::QueryTipData", [&] { tipUnder(take); }, {}, "receive row's tip"},
        {u"KSubAllocate::QueryTipData", [&] { tipUnder(allot); }, {}, "allocation row's tip"},
        {u"KOrvanNonPickDlg::OnShowWindow", [&] { showWith(m_pNonPick); }, {}, "non-pick window shown"},
        {u"KOrvanAllocateDlg::OnShowWindow", [&] { showWith(m_pAllocate); }, {}, "allocation window shown"},
        {u"KOrvanNonPickDlg::OnAdjustLayout", [&] { placed.OnAdjustLayout(1024, 768); }, {}, "non-pick window placed"},
        {u"KSubAllocate::Destroy",
         [&] {
             // A live child (as if made by its class record), so the
             // row's destruction reaches it.
             child.m_bDestroyed = 0;
             fresh->m_vecChild.PushBack(&child);
             fresh->Destroy();
         },
         {},
         "allocation row destroyed"},
    });
    child.m_bDestroyed = 1;  // a stack window, never filed with the registry
    // The row's children went before the fault: the second call ends it.
    EXPECT_TRUE(fresh->m_vecChild.IsEmpty());
    fresh->Destroy();
    EXPECT_TRUE(fresh->IsDestroyed());
}

// An item that binds when taken from a monster says so in a loot row's
// item tip only while the row's take-bind flag is set: the row hands its
// window's kind and its flag to the tip manager before the item tip reads
// them.
TEST_F(LootWindowsTest, ARowsItemTipSaysTheItemBindsOnlyWhileTheRowsFlagIsSet) {
    ASSERT_NE(m_pNonPick, nullptr);
    Singletons().Fresh<CTipManager>();
    // The item manager is made afresh by the fixture, so changing the claw here does not reach
    // other tests.
    SITEMATTR& claw = *CItemManager::Instance()->m_arrpItemAttr[1203];
    claw.bBind4TakeMob = 1;
    claw.wClassify = 200;  // a material
    // Both cases use the same item; only the row's flag differs, so the flag alone decides whether
    // the tip says that it binds.
    struct Case {
        uint8_t key, takeBind;
        bool says;
    } const cases[] = {{1, 1, true}, {2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.takeBind));
        // Written out because Notice sets the take-bind flag to 0.
        SItemBufferNotify n{0, 0, 1, c.key, 0, c.takeBind, 0, 1203};
        CMessageWriter w;
        n.Write(w);
        EXPECT_EQ(Send45(w.Bytes()), 0);
        // A new offer takes the last visible place, so this is row 0 for the first case and row 1
        // for the second.
        KSubItemBase* row = m_pNonPick->Row(m_pNonPick->GetVisibleCount() - 1);
        ASSERT_NE(row, nullptr);
        ExpectItemTipBinds(row, KOrvanNonPickDlg::kKind, c.takeBind, c.says);
    }
    // The dice row hands its flag on too; its window is not one whose item
    // tips read it, so the claw (no bind-by-take flag of its own) does not
    // say it binds either way.
    ASSERT_NE(m_pDice, nullptr);
    Switches().Set(FO_ENABLEDICEALLOCATE, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE("dice " + std::to_string(c.takeBind));
        // Leaves the window empty, so that the new offer is row 0 in both cases.
        m_pDice->ClearData();
        m_pDice->UpdateItem(SItemBufferNotify{0, 0, 1, c.key, 0, c.takeBind, 30, 1203});
        ASSERT_NE(m_pDice->Row(0), nullptr);
        // The last argument is false for both flags, yet the helper still checks that the tip
        // manager received the dice window's kind and this row's flag.
        ExpectItemTipBinds(m_pDice->Row(0), KOrvanDiceAllocateDlg::kKind, c.takeBind, false);
    }
}

// The dice row's time bar tells the whole seconds left (a 30-second offer
// 12.7 s in shows 17).
TEST_F(LootWindowsTest, TheDiceTimeBarTipTellsTheSecondsLeft) {
    ASSERT_NE(m_pDice, nullptr);
    Switches().Set(FO_ENABLEDICEALLOCATE, 1);
    // The limit of 30 seconds comes with the offer itself and becomes the bar's length.
    m_pDice->UpdateItem(SItemBufferNotify{0, 0, 1, 4, 0, 0, 30, 1201});
    KSubItemBase* row = m_pDice->Row(0);
    ASSERT_NE(row, nullptr);
    // 30 - 12.7 = 17.3, and the tip drops the fraction.
    row->m_pTimeBar->SetElapsedTime(12.7f);
    KFormattedTextData* data = nullptr;
    int32_t start = 0, direction = 0;
    ASSERT_EQ(row->QueryTipData(row->m_pTimeBar, &data, &start, &direction, -1), 0);
    ASSERT_NE(data, nullptr);
    std::u16string text;
    for (const SFormattedTextItem* item : data->m_vecItems) text += item->m_strText.View();
    // The text is compared whole, so the bar's tip holds nothing besides the seconds.
    EXPECT_EQ(text, u"17 s left");
}

}  // namespace

namespace {

// A row is drawn into its dialog's cache (mode 1) with its back picture, its
// name and its item picture, in that order; over that cache (mode 0, the row
// and its children marked cached by the cache pass) none of them draws again,
// so the back picture does not cover the item picture the cache holds. A row
// not drawn into a cache draws them all.
TEST_F(LootWindowsTest, ARowOverItsDialogsCacheLeavesItsBackAndNameToTheCache) {
    ASSERT_NE(m_pDice, nullptr);
    EngineTestRenderer renderer;
    Switches().Set(FO_ENABLEDICEALLOCATE, 1);
    SItemBufferNotify offer{0, 0, 1, 5, 0, 0, 30, 1201};
    // Item 1201 gives the row the name "Fang" and the icon ITEMICON.A01, which the draw calls are
    // searched for below.
    m_pDice->UpdateItem(offer);
    KSubItemBase* row = m_pDice->Row(0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->m_pSpellTile, nullptr);
    // The test layout names no back picture, so the row gets one with a size of its own; the name
    // tells it from the icon among the draw calls.
    row->m_pSpellTile->CutPicSetName(0, KBasicString(u"ROW.BACK"));
    row->m_pSpellTile->CutPicWidth(0, 24.0f);
    row->m_pSpellTile->CutPicHeight(0, 24.0f);
    // What one pass draws, in order: "back", "name", "icon" (each once).
    auto drawn = [&](int32_t cached, int32_t mode) {
        // The row and its children are marked together, as each decides by its own mark whether it
        // draws again.
        row->m_bCached = cached;
        for (KWindowBase* child : row->m_vecChild) child->m_bCached = cached;
        // Forgets the pass before, so the order found belongs to this one alone.
        renderer.ClearCalls();
        row->RenderWindow(KPoint{0, 0}, mode);
        std::vector<std::string> order;
        // A part may take several draw calls, so only its first one counts for the order.
        auto note = [&order](const std::string& what) {
            if (std::find(order.begin(), order.end(), what) == order.end()) order.push_back(what);
        };
        for (const auto& call : renderer.m_vecCalls) {
            if (call.name == "DrawTileName" && call.text == u"ROW.BACK") note("back");
            if (call.name == "DrawTileName" && call.text == u"ITEMICON.A01") note("icon");
            if (call.name == "DrawText" && call.text == u"Fang") note("name");
        }
        return order;
    };
    const std::vector<std::string> all = {"back", "name", "icon"};
    // With no mark set, the pass into the cache draws all three parts, the back first so that it
    // lies beneath the others.
    EXPECT_EQ(drawn(0, 1), all);
    // The back writes its alpha into the cache (the window has no back of
    // its own to give the cache its alpha); the icon over it keeps it.
    for (const auto& call : renderer.Calls("DrawTileName")) {
        // These calls are those of the cache pass just above; the next pass clears them, so this
        // check has to come before it.
        if (call.text == u"ROW.BACK") EXPECT_EQ(call.args[10], 1.0);
        if (call.text == u"ITEMICON.A01") EXPECT_EQ(call.args[10], 0.0);
    }
    // Everything is marked cached, so a pass over the cache draws none of the three.
    EXPECT_EQ(drawn(1, 0), std::vector<std::string>{});
    // The same mode without the mark draws all three, so it is the mark and not the mode alone
    // that holds them back.
    EXPECT_EQ(drawn(0, 0), all);
}

}  // namespace
