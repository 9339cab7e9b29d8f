/*
 * Drives the siege crafting window through its public calls and compares its list, counts, drawing
 * and requests with small tables written for the test. The base fixture writes text and item
 * tables to a scratch folder, loads the managers from them, and then builds a main player with a
 * guild and the window itself. A test stocks the bag, opens the window, chooses a formula and
 * agrees. From there a run alternates between a full time bar, which sends a request, and a server
 * answer, which starts the next bar or ends the run. Both are faked by direct calls, so no real
 * time passes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameFolderTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ItemTestTables.h"
#include "TestPaths.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "crafting/CraftingMessages.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "guild/GuildSkillManager.h"
#include "guild/PlayerGuildState.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemManufactureManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanSiegeManufactDlg.h"
#include "items/SiegeManufactureManager.h"
#include "pawn/KPlayerBase.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KItemPicture.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "ui/KTimeBar.h"

namespace {

using MT = ItemTestTables;

// The flag is cleared on construction and set again on destruction, so the player counts as alive
// exactly as long as the fixture holds it. The noexcept(false) on the destructor also affects the
// fixture that has this class as a member.
class SiegeRunPlayer : public KPlayerBase {
public:
    SiegeRunPlayer() { m_bDestroyed = 0; }
    ~SiegeRunPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// The window's 44 children in their order, read from layout text.
// `rowKind` is the kind of the twelve formula rows.
std::string SiegeLayout(const char* rowKind = "KButton") {
    // The kinds and their order matter, since the window finds its children by position. Counting
    // from 0, the formula rows are 4 to 15, the scroll bar 16, the time bar 41, and the slot frame
    // is the last child, 43. A child inserted or removed here shifts those after it.
    std::string text = R"(<Layout><Dialog Class="KOrvanSiegeManufactDlg" Width="400" Height="476">)";
    // Children are all placed at (0, 0), so a test that checks a drawing position has to move the
    // pictures it looks at first.
    auto child = [&](const char* kind, int n = 1, int width = 30) {
        for (int j = 0; j < n; ++j)
            text += std::string(R"(<Child Kind=")") + kind + R"(" X="0" Y="0" Width=")" + std::to_string(width) +
                    R"(" Height="20"/>)";
    };
    child("KButton", 3);
    child("KComboBox");
    // Rows are wider than the other children so that a centred caption has space to its left; the
    // row caption test expects an X above 0 there.
    child(rowKind, 12, 140);
    child("KScrollBar");
    child("KItemPicture", 5);
    child("KSimplePicture", 5 + 1 + 4);
    child("KItemPicture", 2);
    child("KRichEditor");
    child("KItemPicture");
    child("KRichEditor");
    child("KItemPicture");
    child("KButton", 3);
    child("KTimeBar");
    child("KSimplePicture", 2);
    return text + "</Dialog></Layout>";
}

// Thirty siege formulas of type 1 (guild skill 900, level 0: item 10 from
// one item 30), a main player whose guild holds skill 900 at level 3, the
// backpack window and the siege window.
class SiegeManufactDlgTest : public GameTestFixture {
protected:
    // The order of steps is binding: tables are written before the manager that reads them is
    // initialised, and guild, skill and bag are filled before a window opens on them. The row kind
    // is a parameter so that a derived fixture can run on the same data with another button class.
    explicit SiegeManufactDlgTest(const char* rowKind = "KButton")
        : m_Tree("siege"), m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1), m_MainScope(&m_Main) {
        Region().Set(0);
        Switches().Set(FO_RACEMASK, 1);
        Switches().Set(FO_ENABLEGUILDSKILL, 1);
        Switches().Set(FO_MAXPLAYERLIFESKILLLEV, 10);
        GameTextTables strings;
        for (const auto& [id, text] : ItemTestTables::Strings()) {
            strings.m_Files[GameTextTables::kBase] += std::to_string(id) + "\tx\t0\t0\n";
            strings.m_Files[GameTextTables::kHome] += std::to_string(id) + "\t" + text + "\n";
        }
        strings.Write(m_Tree);
        std::string rows = "# siege\n";
        // All thirty rows are built from the same arguments, so a formula is told apart only by
        // its index. Tests rely on this when they choose row 2 and look for a 2 in the request.
        for (int j = 0; j < 30; ++j) rows += MT::SiegeRow(1, 0);
        m_Tables.m_Files[MT::kSiegeManufact] = rows;
        m_Tables.Write(m_Tree.Root());
        Singletons().Fresh<CStringInfoManager>()->Init();
        Singletons().Fresh<CItemManufactureManager>();
        Singletons().Fresh<CSiegeManufactureManager>();
        // The result is stored and not asserted here, because the fatal ASSERT macros return from
        // the function and cannot be used in a constructor. The first test checks it for 0.
        m_nItemsLoaded = Singletons().Fresh<CItemManager>()->Init();
        m_pSkills = Singletons().Fresh<CGuildSkillManager>();
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pGuild->m_bHasGuild = 1;
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        // Rank 2 is what the rank tests play against: a skill row listing {2} admits this player,
        // one listing {0, 1} does not.
        m_pGuild->m_nRank = 2;

        m_Main.m_bMainPlayer = 1;
        m_Main.m_qwObjectId = 0x0102030405060708ull;
        // The guild's level 3 lies above the level 0 the formulas ask for, so the skill
        // requirement is met and the list is filled.
        m_Main.GuildState().m_vecGuildSkill.PushBack(SGuildSkill{900, 3});
        m_Main.GetItemAreaMain()->SetMaxArea(40);
        // The backpack window's own layout rows.
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KWindowManager* toolkit = UI().Manager();
        toolkit->CreateKDialog(u"KOrvanBackpackMainDlg", 600, 0, 200, 300, 2, 0, 1);
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(toolkit, SiegeLayout(rowKind));
        // Stays null when the layout yields no dialog, several, or one of another class. That is
        // why the tests assert the pointer before using it.
        m_pDlg = dialogs.size() == 1 ? dynamic_cast<KOrvanSiegeManufactDlg*>(dialogs[0]) : nullptr;
        Bridge();
    }
    // The noexcept must be spelled out. The player member's destructor is noexcept(false), which
    // would make the implicit one here potentially throwing, and that may not override the
    // non-throwing virtual destructor of the gtest base class. An exception leaving a member's
    // destructor would therefore end the program.
    ~SiegeManufactDlgTest() noexcept override = default;

    // Opens the window as the NPC function does.
    void Open() {
        // Tests call this again after changing the bag, the region or the skill rows, to have the
        // list and the counts worked out from the new state.
        m_pDlg->ShowWindow(eShow_Show, 0);
        m_pDlg->UpdateManufactType(0);
        m_pDlg->SetLifeSkillFlag(0);
        m_pDlg->UpdateManufactUI();
    }
    void Hold(int count) {
        // Fills from slot 0 in stacks of at most 99: 250 becomes 99, 99 and 52 in slots 0 to 2. A
        // count of 0 puts nothing. Slots beyond those it fills are left alone, so a loop over
        // several counts has to empty the bag itself.
        for (int slot = 0; count > 0; ++slot) {
            m_Main.GetItemAreaMain()->PutItem(slot, 30, std::min(count, 99));
            count -= 99;
        }
    }
    // The skill row the agree button checks, usable by the ranks given.
    void UseRanks(std::vector<int32_t> ranks) {
        // The row is stored under level 0, the level the formulas name, not under the guild's
        // level 3. An empty list admits every rank, which differs from having no row at all:
        // without a row the agree button starts nothing.
        auto row = std::make_unique<SGuildSkillRow>();
        row->wSkillID = 900;
        row->byLevel = 0;
        row->dwFlags = 1;
        for (int32_t r : ranks) row->vecRank.PushBack(r);
        m_pSkills->m_mapGuildSkill[CGuildSkillManager::Key(900, 0)] = std::move(row);
    }
    // Sends the event the time bar raises when it is full, so a repetition completes without
    // waiting.
    void BarFull() { m_pDlg->OnCommand(KTimeBar::kTimeUpEvent, 0); }
    int Answer(uint8_t outcome) {
        // The message goes through its own writer and the player's handler, so the byte format is
        // exercised as well. Among the outcomes used here, 2 and 6 let a run go on and 0 ends it.
        CMessageWriter w;
        SItemManufactResult{m_Main.m_qwObjectId, 0, outcome, 0, 0, 10}.Write(w);
        CMessageReader r(w.Bytes().data(), w.Bytes().size());
        return m_Main.S2CSiegeManufact(r);
    }
    // Keeps only 48/7 messages and returns their payloads in sending order. Nothing clears the
    // record, so the sizes compared in a test are totals since its start.
    std::vector<std::vector<uint8_t>> Requests() {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& sent : Sent().Sent())
            if (sent.mainType == 48 && sent.byCmdType == 7) out.push_back(sent.payload);
        return out;
    }
    int ShownRows() const {
        int n = 0;
        for (KButtonBase* button : m_pDlg->m_apFormulaButton) n += button && button->IsVisible() ? 1 : 0;
        return n;
    }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_OpenVersion;
    ItemTestTables m_Tables;
    int m_nItemsLoaded = -1;
    CGuildSkillManager* m_pSkills = nullptr;
    CGuildManager* m_pGuild = nullptr;
    // Must be declared before the scope that takes its address: members are built in this order
    // and destroyed in reverse, so the scope is gone before the player is.
    SiegeRunPlayer m_Main;
    MainPlayerScope m_MainScope;
    // Not owned: the window manager destroys the window. A test that destroys it early must also
    // reset this pointer.
    KOrvanSiegeManufactDlg* m_pDlg = nullptr;
};

TEST_F(SiegeManufactDlgTest, ThirtyFormulasShowElevenRowsAndScrollNineteen) {
    ASSERT_EQ(m_nItemsLoaded, 0);
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_NE(m_pDlg->m_pTimeBar, nullptr) << "all 44 children bound";
    Open();
    ASSERT_EQ(m_pDlg->m_vecShownSkill, (std::vector<uint16_t>{900}));
    EXPECT_EQ(m_pDlg->m_bySiegeType, 1);
    EXPECT_EQ(m_pDlg->FormulaCount(), 30);
    EXPECT_EQ(ShownRows(), 11);
    // Thirty formulas less the eleven visible rows leave nineteen to scroll.
    EXPECT_EQ(m_pDlg->m_pScrollBar->m_nRange, 19);
    // Twenty-five notches are more than the nineteen steps there are, so both loops push past an
    // end and the offset has to stop at 19 and then at 0.
    for (int j = 0; j < 25; ++j) m_pDlg->OnMouseWheel(-1);
    EXPECT_EQ(m_pDlg->m_nScrollOffset, 19) << "the wheel stops at the range";
    EXPECT_EQ(ShownRows(), 11);
    for (int j = 0; j < 25; ++j) m_pDlg->OnMouseWheel(1);
    EXPECT_EQ(m_pDlg->m_nScrollOffset, 0);
}

TEST_F(SiegeManufactDlgTest, RepeatRangeFollowsTheMaterialsHeld) {
    ASSERT_NE(m_pDlg, nullptr);
    struct Case {
        int held;
        int times, max;
        bool enough;
        const char16_t* text;  // the repeat text, "count/maximum"
    };
    // One repetition uses one material, so the maximum equals the number held, capped at 99: 7
    // gives 7, 250 gives 99. The count starts at 1 once something can be made; with nothing held
    // it is 0 of 0 and the agree button is disabled.
    const Case cases[] = {{0, 0, 0, false, u"0/0"}, {1, 1, 1, true, u"1/1"}, {7, 1, 7, true, u"1/7"},
                          {250, 1, 99, true, u"1/99"}};
    for (const Case& c : cases) {
        m_Main.GetItemAreaMain()->SetMaxArea(40);
        // Empties the bag so that stacks from the previous case do not add to this one.
        for (int slot = 0; slot < 40; ++slot) m_Main.GetItemAreaMain()->PutItem(slot, 0, 0);
        Hold(c.held);
        Open();
        m_pDlg->ChooseFormulaBtn(0);
        EXPECT_EQ(m_pDlg->m_nProcessTimes, c.times) << c.held;
        EXPECT_EQ(m_pDlg->m_nProcessTimesMax, c.max) << c.held;
        EXPECT_EQ(m_pDlg->IsStuffEnough(0), c.enough) << c.held;
        EXPECT_EQ(m_pDlg->m_unMainProductID, 10u);
        EXPECT_EQ(m_pDlg->m_pAgreeButton->m_nButtonState, c.enough ? 0 : 2) << c.held;
        EXPECT_EQ(std::u16string(m_pDlg->CountText().View()), c.text) << c.held;
    }
}

// The cached picture holds, under the children: the product board at
// (237, 155) whatever its layout place (it does not draw itself a second
// time), and the slot frame two pixels outside the chosen main product and
// outside each shown material, none at a hidden one.
TEST_F(SiegeManufactDlgTest, TheBoardAndTheSlotFramesAreStampedUnderTheChildren) {
    ASSERT_NE(m_pDlg, nullptr);
    Hold(5);
    Open();
    m_pDlg->ChooseFormulaBtn(0);
    // The product's frame is drawn only with a formula chosen, so the expectations below depend on
    // this.
    ASSERT_GE(m_pDlg->m_nFormulaRealIndex, 0);
    ASSERT_TRUE(GiveBackPicture(m_pDlg->m_pProductBoard, u"PRODUCT.BOARD", 150, 60));
    ASSERT_TRUE(GiveBackPicture(m_pDlg->m_pSlotFrame, u"SLOT.FRAME", 36, 36));
    // Moved well away from (237, 155) on purpose: a stamp at (20, 30) would show that the layout
    // place was used.
    m_pDlg->m_pProductBoard->MoveTo(20, 30, 0);
    m_pDlg->m_pMainProduct->MoveTo(264, 290, 0);
    m_pDlg->m_pMainProduct->ShowWindow(eShow_Show, 0);
    m_pDlg->m_apMaterial[0]->MoveTo(226, 98, 0);
    m_pDlg->m_apMaterial[0]->ShowWindow(eShow_Show, 0);
    m_pDlg->m_apMaterial[1]->MoveTo(302, 98, 0);
    m_pDlg->m_apMaterial[1]->ShowWindow(eShow_Show, 0);
    // The hidden materials get a place of their own, so a frame wrongly drawn for one would turn
    // up at (186, 96) and break the comparison.
    for (int32_t j = 2; j < KOrvanSiegeManufactDlg::kMaterials; ++j) {
        m_pDlg->m_apMaterial[j]->MoveTo(188, 98, 0);
        m_pDlg->m_apMaterial[j]->ShowWindow(eShow_Hide, 0);
    }
    // The window draws from a cached picture; without this notice a rebuild, and with it the
    // stamps, could be missing from the recorded calls.
    m_pDlg->OnDirtyNotify();
    EngineTestRenderer renderer;
    m_pDlg->RenderWindow(KPoint{}, 0);
    using P = std::pair<double, double>;
    std::vector<std::pair<std::u16string, P>> stamps;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"PRODUCT.BOARD" || call.text == u"SLOT.FRAME")
            stamps.push_back({call.text, P{call.args[2], call.args[3]}});
    // Each frame lies two pixels up and left of its picture: the product at (264, 290) gives (262,
    // 288), the materials at (226, 98) and (302, 98) give (224, 96) and (300, 96). The order
    // counts too, with the board first.
    const std::vector<std::pair<std::u16string, P>> expected = {
        {u"PRODUCT.BOARD", P{237, 155}},
        {u"SLOT.FRAME", P{262, 288}},
        {u"SLOT.FRAME", P{224, 96}},
        {u"SLOT.FRAME", P{300, 96}},
    };
    EXPECT_EQ(stamps, expected);
    // Without a chosen formula the product has no frame.
    m_pDlg->m_nFormulaRealIndex = -1;
    m_pDlg->OnDirtyNotify();
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{}, 0);
    // Only the product's x of 262 is ruled out, because the frames of the two shown materials may
    // still be drawn.
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"SLOT.FRAME") EXPECT_NE(call.args[2], 262.0);
}

TEST_F(SiegeManufactDlgTest, NoGuildSkillLeavesTheWindowEmpty) {
    ASSERT_NE(m_pDlg, nullptr);
    m_Main.GuildState().m_vecGuildSkill.Resize(0);
    Open();
    EXPECT_TRUE(m_pDlg->m_vecShownSkill.empty());
    EXPECT_EQ(ShownRows(), 0);
    EXPECT_EQ(m_pDlg->m_nFormulaRealIndex, -1);
}

TEST_F(SiegeManufactDlgTest, CountThreeSendsThreeRequestsEachAfterTheLastAnswer) {
    ASSERT_NE(m_pDlg, nullptr);
    UseRanks({2});
    Hold(5);
    Open();
    // Row 2 is chosen so that the formula index in the payload differs from the siege type 1 next
    // to it; swapped fields would show up.
    m_pDlg->ChooseFormulaBtn(2);
    m_pDlg->OnProcessTimesPlusCallBack();
    m_pDlg->OnProcessTimesPlusCallBack();
    ASSERT_EQ(m_pDlg->m_nProcessTimes, 3);
    m_pDlg->OnAgree();
    ASSERT_TRUE(m_pDlg->IsRunning());
    EXPECT_EQ(m_pDlg->m_pPlusButton->m_nButtonState, 2);
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(Requests().size(), size_t(run)) << "nothing before the bar is full";
        BarFull();
        ASSERT_EQ(Requests().size(), size_t(run + 1));
        // Route 3, 48/7 (the sender's header), then type 0, group 0, siege type 1, formula 2.
        EXPECT_EQ(Requests().back(),
                  (std::vector<uint8_t>{0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        BarFull();  // the bar reports again while waiting: still one request per repetition
        EXPECT_EQ(Requests().size(), size_t(run + 1));
        EXPECT_EQ(Answer(2), 0);
        // The answers to runs 0 and 1 start the next bar; the third uses up the count and ends the
        // run.
        EXPECT_EQ(m_pDlg->IsRunning(), run < 2);
    }
    // The count falls back to 1 while the formula stays chosen, so the player can agree again at
    // once.
    EXPECT_EQ(m_pDlg->m_nProcessTimes, 1);
    EXPECT_EQ(m_pDlg->m_nFormulaRealIndex, 2);
}

TEST_F(SiegeManufactDlgTest, EscapeDuringTheBarSendsNothingAndRefusalsEndTheRun) {
    ASSERT_NE(m_pDlg, nullptr);
    UseRanks({});  // every rank
    Hold(5);
    Open();
    m_pDlg->ChooseFormulaBtn(0);
    m_pDlg->OnProcessTimesMaxCallBack();
    ASSERT_EQ(m_pDlg->m_nProcessTimes, 5);
    m_pDlg->OnAgree();
    BarFull();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Answer(6), 0);  // failure: goes on
    ASSERT_TRUE(m_pDlg->IsRunning());
    m_pDlg->OnCancel();  // Escape while the second bar fills
    EXPECT_FALSE(m_pDlg->IsRunning());
    // A bar event that still arrives after the cancel must find no run to send for.
    BarFull();
    EXPECT_EQ(Requests().size(), 1u) << "the interrupted repetition sends nothing";
    EXPECT_EQ(m_pDlg->m_nProcessTimes, 1);
    EXPECT_TRUE(m_pDlg->IsVisible()) << "Escape during a run only stops it";

    // Result 0 ends the run after its message; input works again at once.
    m_pDlg->OnProcessTimesMaxCallBack();
    m_pDlg->OnAgree();
    BarFull();
    EXPECT_EQ(Answer(0), 0);
    EXPECT_FALSE(m_pDlg->IsRunning());
    // Going from 1 to 2 shows two things: the count was reset when the run ended, and the plus
    // button's handler is no longer blocked.
    m_pDlg->OnProcessTimesPlusCallBack();
    EXPECT_EQ(m_pDlg->m_nProcessTimes, 2);

    m_pDlg->OnCancel();
    EXPECT_FALSE(m_pDlg->IsVisible()) << "Escape while idle closes the window";
}

TEST_F(SiegeManufactDlgTest, RanksOutsideTheSkillRowStartNothing) {
    ASSERT_NE(m_pDlg, nullptr);
    Hold(5);
    struct Case {
        bool row;
        std::vector<int32_t> ranks;
    };
    // The first case has no skill row at all; the second has one whose ranks 0 and 1 leave out the
    // player's rank 2.
    const Case cases[] = {{false, {}}, {true, {0, 1}}};
    for (const Case& c : cases) {
        m_pSkills->m_mapGuildSkill.clear();
        if (c.row) UseRanks(c.ranks);
        Open();
        m_pDlg->ChooseFormulaBtn(0);
        // Remembered because starting a run disables the plus button; an unchanged state shows
        // that the refused agree did not lock the controls.
        const int32_t plus = m_pDlg->m_pPlusButton->m_nButtonState;
        m_pDlg->OnAgree();
        EXPECT_FALSE(m_pDlg->IsRunning());
        EXPECT_EQ(m_pDlg->m_pPlusButton->m_nButtonState, plus);
        BarFull();
    }
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SiegeManufactDlgTest, AnUnknownMaterialOrProductEndsItsRefreshWithALogLine) {
    ASSERT_NE(m_pDlg, nullptr);
    Hold(5);
    // Formula 0 gets a second material and formula 1 a product the item
    // table does not know (the loader refuses such rows; a later table
    // change could still leave them).
    const SSiegeManufactData* first = nullptr;
    const SSiegeManufactData* second = nullptr;
    // The pointers lead into the manager's own rows, so the edits below change what the window
    // reads. They have to come before the window is opened. The last number is the formula index.
    ASSERT_EQ(CSiegeManufactureManager::Instance()->GetManufactDataByIDIndex(1, 0, 0, 0, first), 0);
    ASSERT_EQ(CSiegeManufactureManager::Instance()->GetManufactDataByIDIndex(1, 0, 0, 1, second), 0);
    auto* changed = const_cast<SSiegeManufactData*>(first);
    // The count must go up to 2 as well, or the second material entry would not be looked at.
    changed->nOptionCount = 2;
    changed->zunMaterialID[1] = 999;
    changed->zwMaterialCount[1] = 1;
    const_cast<SSiegeManufactData*>(second)->vecMainProduct[0].unItemID = 998;
    // Created before the window opens, since both the list refresh and the later choice of a
    // formula write the lines checked at the end.
    KLogCapture log;
    Open();
    EXPECT_TRUE(m_pDlg->m_apFormulaButton[0]->IsVisible()) << "the row before it";
    EXPECT_FALSE(m_pDlg->m_apFormulaButton[1]->IsVisible()) << "the unknown product's row";
    EXPECT_FALSE(m_pDlg->m_apFormulaButton[2]->IsVisible()) << "the list ends at it";
    m_pDlg->ChooseFormulaBtn(0);
    EXPECT_TRUE(m_pDlg->m_apMaterial[0]->IsVisible()) << "the known material before it";
    EXPECT_FALSE(m_pDlg->m_apMaterial[1]->IsVisible());
    // The refresh ended there: no path picture and no connector.
    for (KPictureBase* path : m_pDlg->m_apFlowPath)
        if (path) EXPECT_FALSE(path->IsVisible());
    if (m_pDlg->m_pArrow) EXPECT_FALSE(m_pDlg->m_pArrow->IsVisible());
    EXPECT_TRUE(log.Contains(u"unknown material item id 999")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"unknown product item id 998")) << log.Dump();
}

TEST_F(SiegeManufactDlgTest, TheSiegeTypesGoUpToTheLifeSkillLevelSwitch) {
    ASSERT_NE(m_pDlg, nullptr);
    Open();
    for (int32_t bound : {0, 1, 12}) {
        SCOPED_TRACE(bound);
        Switches().Set(FO_MAXPLAYERLIFESKILLLEV, bound);
        // 7 is a marker: a refused level leaves it in place. With bound 0 both levels are refused,
        // with 1 only level 1 is taken, with 12 both are.
        m_pDlg->m_bySiegeType = 7;
        m_pDlg->UpdateLifeSkillLev(1);
        EXPECT_EQ(m_pDlg->m_bySiegeType, bound >= 1 ? 1 : 7);
        m_pDlg->m_bySiegeType = 7;
        m_pDlg->UpdateLifeSkillLev(11);
        EXPECT_EQ(m_pDlg->m_bySiegeType, bound >= 11 ? 11 : 7) << "11 is past the old fixed bound of 10";
    }
}

TEST_F(SiegeManufactDlgTest, OnlyALuckyStoneAsksToDock) {
    ASSERT_NE(m_pDlg, nullptr);
    Open();
    SDragData drag;
    drag.m_wSourceKind = 1;
    drag.m_wDragType = 0;
    drag.m_dwItemId = 30;  // the formulas' material
    // The -1 values show whether the call wrote a dock position; a refusal must leave them
    // untouched.
    KPoint dock{-1, -1};
    EXPECT_EQ(m_pDlg->AskDragDock(&drag, &dock), 0) << "a material is not docked";
    EXPECT_EQ(dock.x, -1);
    EXPECT_EQ(dock.y, -1);
}

// The sample tree's layout of the window, as a dialog layout.
std::string SampleSiegeLayout() {
    // A file that cannot be opened reads as empty text, the search then fails and an empty string
    // comes back, which the calling test reports as a failure.
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* head = R"(<Window Kind="KOrvanSiegeManufactDlg")";
    const size_t start = all.find(head);
    if (start == std::string::npos) return std::string();
    // Searched from the window's own start, so the closing tag of an earlier window is not taken.
    // The cut ends before the tag, which is replaced by the dialog's closing tag below.
    const size_t end = all.find("</Window>", start);
    if (end == std::string::npos) return std::string();
    std::string window = all.substr(start, end - start);
    // Only the tag name and its first attribute are swapped; the attributes after them and all
    // children stay as they are in the file. The match is literal, so Kind has to be the first
    // attribute there.
    window.replace(0, std::strlen(head), R"(<Dialog Class="KOrvanSiegeManufactDlg")");
    return "<Layout>" + window + "</Dialog></Layout>";
}

// Formula rows that are text buttons take their caption with its placement:
// left and centred in height in English regions (3), centred both ways
// elsewhere; the caption colour is white with the materials held, grey
// without, in either region.
class SiegeTextRowTest : public SiegeManufactDlgTest {
protected:
    SiegeTextRowTest() : SiegeManufactDlgTest("KTextButton") {}
};

TEST_F(SiegeTextRowTest, RowCaptionsArePlacedByRegionAndColouredByTheMaterialsHeld) {
    ASSERT_NE(m_pDlg, nullptr);
    const struct {
        int region, held;
        bool left;
        uint8_t grey;
    } cases[] = {{0, 0, false, 200}, {0, 1, false, 255}, {3, 0, true, 200}, {3, 1, true, 255}, {0, 0, false, 200}};
    // The last case repeats the first after the region 3 cases, to show that a reused row goes
    // back to the centred place and the grey colour. It also leaves the region at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        SCOPED_TRACE(c.held);
        Region().Set(c.region);
        for (int slot = 0; slot < 40; ++slot) m_Main.GetItemAreaMain()->PutItem(slot, 0, 0);
        Hold(c.held);
        Open();
        auto* row = dynamic_cast<KTextButton*>(m_pDlg->m_apFormulaButton[0]);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->IsVisible());
        EXPECT_FALSE(row->m_Caption.m_strText.IsEmpty()) << "the product's name";
        // The window is opened several times on the same buttons, so captions added as static
        // texts would pile up here.
        EXPECT_EQ(row->m_vecStaticText.Count(), 0) << "the caption is the button's own, not a static text";
        if (c.left)
            EXPECT_EQ(row->m_Caption.m_nX, 0);
        else
            EXPECT_GT(row->m_Caption.m_nX, 0);
        EXPECT_EQ(row->m_Caption.m_Color.g, c.grey);
        EXPECT_EQ(row->m_Caption.m_Color.a, 255);
    }
}

TEST_F(SiegeManufactDlgTest, TheSampleLayoutBindsEveryChildAndListsTheFormulas) {
    const std::string layout = SampleSiegeLayout();
    ASSERT_FALSE(layout.empty());
    // One window of the kind at a time: the sample's takes the place of the fixture's.
    ASSERT_NE(m_pDlg, nullptr);
    UI().Manager()->DestroyKDialog(m_pDlg);
    // The window is gone, so the pointer is cleared; ShownRows reads it, which is why the rows are
    // counted by hand below.
    m_pDlg = nullptr;
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout, "WindowState.xml");
    ASSERT_EQ(made.size(), 1u);
    auto* dlg = dynamic_cast<KOrvanSiegeManufactDlg*>(made[0]);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_vecChild.Count(), KOrvanSiegeManufactDlg::kChildren);
    ASSERT_NE(dlg->m_pSlotFrame, nullptr) << "the last child bound";
    dlg->ShowWindow(eShow_Show, 0);
    dlg->UpdateManufactType(0);
    dlg->UpdateManufactUI();
    int rows = 0;
    for (KButtonBase* button : dlg->m_apFormulaButton) rows += button && button->IsVisible() ? 1 : 0;
    EXPECT_EQ(rows, 11);
    // The same 30 - 11 = 19 as with the made-up layout, so the sample's rows and scroll bar are
    // bound to the right members.
    EXPECT_EQ(dlg->m_pScrollBar->m_nRange, 19);
    EXPECT_FALSE(dlg->IsRunning());
}

}  // namespace
