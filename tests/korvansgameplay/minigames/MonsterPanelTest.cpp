// The monster book's monster panel in both forms: its children by position,
// the detail lines and doll by identification level, the turn buttons by
// keys, book level and turn key, its 33/12-33/14 requests, the key
// withdrawal through the calculator, the tips and the doll's turning.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BackpackTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "character/EntitleMessages.h"
#include "WindowTestSupport.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "base/PopupCallbackData.h"
#include "base/MiniGameHooks.h"
#include "base/SysFunctionManager.h"
#include "character/PlayerEntitleState.h"
#include "files/KSystemConfig.h"
#include "character/EntitleManager.h"
#include "character/EntitleManager_TheBoss.h"
#include "minigames/KOrvanMCollectBookEntitlePage.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "MonsterBookTestSupport.h"
#include "minigames/KOrvanMonsterCollectBookInfoDlg.h"
#include "minigames/KOrvanSummonMonsterDlg.h"
#include "minigames/PlayerMiniGameState.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KPopupMenu.h"
#include "ui/KRichEditor.h"
#include "world/NPCManager.h"

namespace {

constexpr uint64_t kPanelOwnerId = 0x1000000000000031ull;
constexpr uint32_t kPanelKeyItem = 77;
// The two bytes differ on purpose of the checks: a request carries this key low byte first, so
// 0x0203 has to appear in a payload as 0x03, 0x02, and a swapped order would show at once.
constexpr uint16_t kPanelTurnKey = 0x0203;

// Builds the panel's children in the order in which the panel binds them. The renewed form has two
// more buttons, one in third place and one just before the detail list, so everything after the
// first of them moves by one place. A child added, dropped or moved here changes which member the
// later ones are bound to.
std::string PanelChildren(bool renewed) {
    std::string text = R"(<Child Kind="KButton" Width="20" Height="20"/><Child Kind="KButton" Width="20" Height="20"/>)";
    if (renewed) text += R"(<Child Kind="KButton" X="200" Y="300" Width="40" Height="20" TipIndex="4"/>)";
    text += R"(<Child Kind="KWindowBase" Width="20" Height="20"/>)";
    // These two buttons are the only ones placed at x 10 and x 40 at height 200. The binding test
    // recognises the doll's turn buttons by those positions, which shows that the extra renewed
    // button before them has been counted.
    text += R"(<Child Kind="KButton" X="10" Y="200" Width="20" Height="20"/><Child Kind="KButton" X="40" Y="200" Width="20" Height="20"/>)";
    for (int i = 0; i < 3; ++i) text += R"(<Child Kind="KButton" Width="60" Height="20" Title="-"/>)";
    // The second of these windows carries the turned mark's picture set and is 16 by 16.
    // RenderTurnedPic draws the mark in that size, so the tip test expects {50, 60, 16, 16} for a
    // row at (50, 60).
    text += R"(<Child Kind="KWindowBase"/><Child Kind="KWindowBase" Width="16" Height="16" CutPicSet="BOOK.TURNED"/>)";
    text += R"(<Child Kind="KButton" Width="20" Height="20"/>)";
    if (renewed) text += R"(<Child Kind="KButton" Width="20" Height="20"/>)";
    // The detail list is a window with children of its own, an editor and a scroll bar, again
    // found by their order inside it.
    text += R"(<Child Kind="KMCBookMonsterDetail" Width="200" Height="120"><Child Kind="KRichEditor" Width="180" Height="112"/>)"
            R"(<Child Kind="KScrollBar" Width="12" Height="120"/></Child>)";
    return text;
}

// Lays out three dialogs: the book with the panel as its single child, the summon window and the
// calculator for the key withdrawal. Open() relies on that count and on the book being first. The
// book stands at (100, 40) and the panel at (10, 10) inside it, which gives the screen position
// (110, 50) used by the drawing and holding tests.
std::string PanelLayout(bool renewed) {
    return R"(<Layout><Dialog Class="KTestDialog" Kind="2053" X="100" Y="40" Width="700" Height="520">)"
           R"(<Child Kind="KOrvanMCollectBookMonsterInfo" X="10" Y="10" Width="340" Height="500">)" +
           PanelChildren(renewed) +
           R"(</Child></Dialog><Dialog Class="KOrvanSummonMonsterDlg" X="500" Y="40" Width="120" Height="100">)"
           R"(<Child Kind="KButton" Width="20" Height="20"/><Child Kind="KButton" Width="40" Height="20"/>)"
           R"(<Child Kind="KButton" Width="40" Height="20"/><Child Kind="KButton" Width="40" Height="20"/></Dialog>)"
           R"(<Dialog Class="KOrvanCalculateDlg" Width="200" Height="200"/></Layout>)";
}

// Fixture with everything the panel reads: text tables, a level 30 main player, two NPC records
// and the key item. A test calls Open() for the old or the renewed form, sets the state it needs,
// then calls UpdateData(zone, monster, identification level, NPC, collected, keys, key item, turn
// key) and looks at the result. Tests that go through both forms call Close() between them.
class MonsterPanelTest : public BackpackTestBase {
protected:
    // The tables have to be written to the scratch tree before the string manager's Init reads
    // them, and the texts, item and player are ready before a derived fixture or a test opens a
    // dialog.
    MonsterPanelTest()
        : BackpackTestBase(kPanelOwnerId, 100), m_Tree("monsterpanel"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0), m_Book(KOrvanMonsterCollectBookDlg::s_pBook, m_Open.Get()) {
        Region().Set(0);
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        // Each listed text reads as its own number in angle brackets, so an expected string such
        // as <17441> names the text id that the code has chosen and not a wording that could
        // change.
        for (int id : {15601, 15608, 17401, 17405, 17413, 17414, 17415, 17416, 17417, 17418, 17419, 17426, 17436, 17441, 17442, 17445, 17446, 17447, 17448, 17449, 17450, 17451, 17454,
                       17455, 17456, 22008, 22009, 22010, 22011, 22012}) {
            // Ids 17448 to 17450 get a %d in both tables because a number is put into them. With
            // the home text "<17449>%d" a grade of 3 kills reads "<17449>3", which the grade list
            // test expects.
            base += std::to_string(id) + (id >= 17448 && id <= 17450 ? "\tx%d\t0\t0\n" : "\tx\t0\t0\n");
            home += std::to_string(id) + "\t<" + std::to_string(id) + (id >= 17448 && id <= 17450 ? ">%d\n" : ">\n");
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(CStringInfoManager::Instance()->Init(), 0);
        Add(kPanelKeyItem, ESFF_Pushable, 20);
        StartMainPlayer();
        Backpack().SetMaxArea(140);
        // The level lies between the two monsters' limits: Boar is level 30 and can be called,
        // Wolf is level 31 and is refused. Raising the player's level would remove the refusal
        // that two tests depend on.
        m_Player.SetPlayerLev(30);
        CNPCManager* npcs = Singletons().Fresh<CNPCManager>();
        // NPC records are found by their index, so the list is filled with null entries up to each
        // id. After both rounds it has 12 entries with records at 10 and 11 only, which is why ids
        // 55 and 99 stand for monsters without a record in later tests.
        for (int id : {10, 11}) {
            while (npcs->m_vecNPCData.Count() <= id) npcs->m_vecNPCData.PushBack(nullptr);
            auto* npc = new SNPCData();
            npc->wNpcID = uint16_t(id);
            npc->m_strName = id == 10 ? u"Boar" : u"Wolf";
            npc->m_wLevel = uint16_t(id == 10 ? 30 : 31);
            npc->m_nA1 = 5, npc->m_nA2 = 9, npc->m_wB = 3, npc->m_wC = 4;
            npc->m_strText2 = u"two", npc->m_strText3 = u"three", npc->m_strText4 = u"four";
            // Kind 2 gives Boar an attribute line with text 15601. Kind 9 gives Wolf no attribute
            // line once its values are known, so its list then has six lines where Boar's has
            // seven.
            npc->m_nMonsterKind = id == 10 ? 2 : 9;
            // Both monsters share one mesh name, so the detail test expects NPC10.M1 for Wolf too.
            // What that test tells apart is this real model and the placeholder, not one monster's
            // model and the other's.
            npc->m_strMeshName = u"NPC10.M1", npc->m_strAnimName = u"NPC10.A1", npc->m_strMaterialName = u"NPC10.T1";
            npc->m_wCollision[2] = 90;
            npcs->m_vecNPCData[id] = npc;
        }
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    }

    // Loads the layout and returns the panel, or null when the dialogs or their children do not
    // come out as laid out, so a caller has to check the result before using it.
    KOrvanMCollectBookMonsterInfo* Open(bool renewed) {
        // The switch is set before the layout is loaded because the panel binds its children by
        // position, and the switch decides whether two extra buttons are expected. The layout text
        // and the switch must agree.
        Switches().Set(FO_ENABLECHINAMOBCOLLECT, renewed ? 1 : 0);
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), PanelLayout(renewed));
        // Stored before the checks below, so Close() can destroy the dialogs even when this
        // function gives up and returns null.
        m_vecMade = made;
        if (made.size() != 3 || made[0]->m_vecChild.Count() != 1) return nullptr;
        auto* panel = dynamic_cast<KOrvanMCollectBookMonsterInfo*>(made[0]->m_vecChild[0]);
        // Windows that loading has already bound are left alone. InitWindow is called here only
        // while the member it should have set is still null, once for the panel and then for its
        // detail list, which can be reached only after the panel is bound.
        if (panel && !panel->m_pDetail) panel->InitWindow();
        if (panel && panel->m_pDetail && !panel->m_pDetail->m_pEditor) panel->m_pDetail->InitWindow();
        // The book object gets the panel it would hold in the game. This is set also when the cast
        // has failed, so the book never keeps the panel of an earlier Open() past this point.
        m_Open->m_pPanel = panel;
        return panel;
    }
    // A null window counts as not shown, so a button that one form of the panel lacks can be
    // tested in the same way as a hidden one.
    static bool Shown(const KWindowBase* w) { return w && !w->IsHidden(); }
    // A missing button gives -1, which no table in these tests expects. The tables use 0 for a
    // button that can be pressed and 2 for a disabled one.
    static int State(const KButtonBase* b) { return b ? b->m_nButtonState : -1; }
    static std::u16string Caption(KButtonBase* b) {
        return b && b->GetStaticTextCount() > 0 ? std::u16string(b->GetStaticText(0).View()) : u"";
    }
    // Joins the text of all items of a tip and skips null ones. A tip can hold more than the text
    // under test, so callers search in the result instead of comparing it whole.
    static std::u16string TipText(const KFormattedTextData& tip) {
        std::u16string text;
        for (const SFormattedTextItem* item : tip.m_vecItems)
            if (item) text += item->m_strText.View();
        return text;
    }
    // Ends one round of a loop over both forms. The dialogs are destroyed, then the list and the
    // book's panel pointer are emptied, so the next Open() does not start with pointers to
    // destroyed windows. Any panel pointer a test still holds is dead after this call.
    void Close() {
        for (KDialogBase* d : m_vecMade) UI().Manager()->DestroyKDialog(d);
        m_vecMade.clear();
        m_Open->m_pPanel = nullptr;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    MonsterBookHolder m_Open;
    std::vector<KDialogBase*> m_vecMade;
    // Declared after m_Open because its initialiser calls m_Open.Get(), and members are built in
    // the order of their declaration whatever the initialiser list says. Destruction runs the
    // other way round, so this one goes before the book it refers to.
    ValueScope<KOrvanMonsterCollectBookDlg*> m_Book;
};

TEST_F(MonsterPanelTest, TheChildrenAreBoundByPositionInBothForms) {
    for (bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "renewed" : "old");
        KOrvanMCollectBookMonsterInfo* panel = Open(renewed);
        ASSERT_NE(panel, nullptr);
        // These two buttons exist only in the renewed layout, and the old form has to leave both
        // pointers null.
        EXPECT_EQ(panel->m_pIdentifyBtn != nullptr, renewed);
        EXPECT_EQ(panel->m_pSummonBtn != nullptr, renewed);
        ASSERT_NE(panel->m_pDetail, nullptr);
        EXPECT_NE(panel->m_pDetail->m_pEditor, nullptr);
        EXPECT_NE(panel->m_pDetail->m_pScrollBar, nullptr);
        EXPECT_EQ(panel->m_pTurnBtn1->m_nX, 10);
        EXPECT_EQ(panel->m_pTurnBtn2->m_nX, 40);
        // Captions 0 and 4 are the labels of the level line and of the attribute line. The detail
        // test shows them in use as "<17413>30" and "<17426><15601>".
        EXPECT_EQ(panel->m_astrCaption[0], KBasicString(u"<17413>"));
        EXPECT_EQ(panel->m_astrCaption[4], KBasicString(u"<17426>"));
        // OPENVERSION 0 hides the help button; the renewed book's beacon is on.
        EXPECT_FALSE(Shown(panel->m_pHelpBtn));
        EXPECT_EQ(panel->m_bBeaconOn, renewed ? 1 : 0);
        ASSERT_NE(panel->m_Doll.m_pDoll, nullptr);
        // The doll starts with a yaw of a quarter turn in both forms, before any monster has been
        // shown.
        EXPECT_EQ(panel->m_Doll.m_pDoll->m_Rot.yaw, KMCBookDoll::kQuarterTurn);
        Close();
    }
}

// A monster whose record names no second material does not wear the one of
// the monster shown before it.
TEST_F(MonsterPanelTest, ADollWithoutASecondMaterialDropsThePreviousOne) {
    KMCBookDoll doll;
    doll.Create();
    ASSERT_NE(doll.m_pDoll, nullptr);
    ASSERT_FALSE(doll.m_pDoll->m_vecpMeshSection.IsEmpty());
    KSkeletalMeshSection* section = doll.m_pDoll->m_vecpMeshSection[0];
    // Slot 1 holds the second material. The section must have both slots before the cases below
    // look into index 1.
    ASSERT_EQ(section->m_vecpSectionMaterialProp.Count(), 2);
    KMCBookDoll::SModel model = KMCBookDoll::PlaceholderModel();
    struct Case {
        const char16_t* second;
        const char16_t* worn;
    } const cases[] = {{u"NPC10.T2", u"NPC10.T2"}, {u"NONE", u""}, {u"NPC11.T2", u"NPC11.T2"}};
    // One doll goes through all cases in this order, since what is tested is the change from one
    // to the next: T2 is put on, NONE has to empty the slot and not leave T2 there, and another
    // name then fills it again.
    for (const Case& c : cases) {
        model.strMaterial2 = c.second;
        doll.Wear(model, 10, 0);
        EXPECT_EQ(section->m_vecpSectionMaterialProp[1]->GetFullName(), KBasicString(c.worn))
            << KBasicStringToUtf8(KBasicString(c.second));
    }
    // This doll belongs to the test and not to a panel, so the test itself ends what Create()
    // began.
    doll.Destroy();
}

// Runs the three buttons through both forms. The renewed book is one level ahead of the old one:
// old level n shows the first n of turn-into, call and call-and-fight, renewed level n shows the
// first n + 1. So old level 2 and renewed level 1 both show two buttons, and old level 3 and
// renewed level 2 show all three.
TEST_F(MonsterPanelTest, TurnButtonsFollowKeysBookLevelAndTurnKey) {
    struct SCase {
        const char* name;
        bool renewed;
        uint8_t bookLevel;
        int collected, keys, backpack;
        uint16_t turnKey;
        bool turnedHere;
        // turn-into, call, call-and-fight: shown and button state
        bool turnShown, callShown, fightShown;
        int turnState, callState, fightState;
        const char16_t* caption;
    };
    // With 2 keys in the book and 1 in the backpack the renewed form lets the player turn but not
    // call, while the old form allows neither. Nine keys are enough for all shown buttons. A
    // monster the player is already turned into needs no keys: its turn-into button stays usable
    // with 0 and its caption changes from 17441 to 17442.
    const SCase cases[] = {
        {"turn key 0 hides all three", true, 2, 1, 9, 0, 0, false, false, false, false, 0, 0, 0, u"<17441>"},
        {"renewed: 2 + 1 in the backpack turns only", true, 2, 1, 2, 1, kPanelTurnKey, false, true, true, true, 0, 2, 2,
         u"<17441>"},
        {"old: 2 keys turn nothing", false, 2, 1, 2, 1, kPanelTurnKey, false, true, true, false, 2, 2, 2, u"<17441>"},
        {"old: book level 0 hides all three", false, 0, 1, 9, 0, kPanelTurnKey, false, false, false, false, 0, 0, 0,
         u"<17441>"},
        {"old: level 3, nine keys", false, 3, 1, 9, 0, kPanelTurnKey, false, true, true, true, 0, 0, 0, u"<17441>"},
        {"renewed: level 1 shows the call only", true, 1, 1, 9, 0, kPanelTurnKey, false, true, true, false, 0, 0, 0,
         u"<17441>"},
        {"old: turned into it with 0 keys", false, 1, 1, 0, 0, kPanelTurnKey, true, true, false, false, 0, 2, 2,
         u"<17442>"},
        {"renewed: turned into it with 0 keys", true, 0, 1, 0, 0, kPanelTurnKey, true, true, false, false, 0, 2, 2,
         u"<17442>"},
        {"not collected: all hidden", true, 2, 0, 9, 0, kPanelTurnKey, false, false, false, false, 2, 2, 2, u"<17441>"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        KOrvanMCollectBookMonsterInfo* panel = Open(c.renewed);
        ASSERT_NE(panel, nullptr);
        m_Player.MiniGameState().m_byMonsterBookLevel = c.bookLevel;
        // The slot is emptied first because the backpack outlives the panel, and a key left from
        // the previous case would count towards this one.
        Backpack().RemoveItem(5);
        if (c.backpack) Backpack().PutItem(5, kPanelKeyItem, uint8_t(c.backpack));
        // The turned state goes in before UpdateData, which compares it with the monster's turn
        // key to choose the caption and to decide whether keys are needed.
        panel->m_bTurned = c.turnedHere ? 1 : 0;
        panel->m_wTurned = c.turnedHere ? c.turnKey : 0;
        panel->UpdateData(1, 2, 3, 10, c.collected, c.keys, int32_t(kPanelKeyItem), c.turnKey);
        EXPECT_EQ(Shown(panel->m_pTurnIntoBtn), c.turnShown);
        EXPECT_EQ(Shown(panel->m_pCallBtn), c.callShown);
        EXPECT_EQ(Shown(panel->m_pCallFightBtn), c.fightShown);
        // A state is compared only for a shown button, so the state values in the table rows of
        // hidden buttons are fillers with no meaning.
        if (c.turnShown) EXPECT_EQ(State(panel->m_pTurnIntoBtn), c.turnState);
        if (c.callShown) EXPECT_EQ(State(panel->m_pCallBtn), c.callState);
        if (c.fightShown) EXPECT_EQ(State(panel->m_pCallFightBtn), c.fightState);
        EXPECT_EQ(Caption(panel->m_pTurnIntoBtn), c.caption);
        Close();
    }
}

// What is known grows in steps. The name needs level 1, the values, attribute and real model need
// level 2, and the 17417 line needs level 3. The 17418 line follows another rule: it appears when
// the monster is collected, whatever the level, so level 1 collected shows it and level 2 not
// collected does not.
TEST_F(MonsterPanelTest, DetailLinesNameAndDollFollowTheIdentificationLevel) {
    struct SCase {
        const char* name;
        int level, collected, npc;
        const char16_t* shownName;
        std::vector<std::u16string> lines;
        const char16_t* mesh;
        bool turnButtons;
    };
    const std::u16string q = u"? ? ?";
    // At level 1 Wolf still has seven lines, although its attribute kind has none to show: the
    // unknown line stands there until level 2, where it goes and six lines are left.
    const SCase cases[] = {
        {"level 0", 0, 0, 10, u"? ? ?", {q, q, q, q, q, q, q}, u"NPCST01.M1201", false},
        {"level 1: the name, six unknown lines", 1, 1, 10, u"Boar", {q, q, q, q, q, q, u"<17418>four"}, u"NPCST01.M1201",
         false},
        {"level 2: the values and the model", 2, 0, 10, u"Boar",
         {u"<17413>30", u"<17414>5/9", u"<17415>3/4", u"<17416>two", u"<17426><15601>", q, q}, u"NPC10.M1", true},
        {"level 3, attribute kind 9: no attribute line", 3, 1, 11, u"Wolf",
         {u"<17413>31", u"<17414>5/9", u"<17415>3/4", u"<17416>two", u"<17417>three", u"<17418>four"}, u"NPC10.M1", true},
        // The same monster shown lower, then higher again: the doll wears
        // one model at a time, so the real model comes back.
        {"the same monster at level 1: the placeholder again", 1, 1, 11, u"Wolf", {q, q, q, q, q, q, u"<17418>four"},
         u"NPCST01.M1201", false},
        {"and at level 2: its real model again", 2, 1, 11, u"Wolf",
         {u"<17413>31", u"<17414>5/9", u"<17415>3/4", u"<17416>two", q, u"<17418>four"}, u"NPC10.M1", true},
    };
    KOrvanMCollectBookMonsterInfo* panel = Open(true);
    ASSERT_NE(panel, nullptr);
    // All cases share one panel and their order matters. The doll goes from the placeholder to a
    // real model, back to the placeholder and to the real model again, so a model that is
    // remembered but no longer worn would be caught.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        panel->UpdateData(0, 1, c.level, c.npc, c.collected, 4, int32_t(kPanelKeyItem), kPanelTurnKey);
        EXPECT_EQ(panel->m_strName, KBasicString(c.shownName));
        std::vector<std::u16string> lines;
        for (const KBasicString& l : panel->m_pDetail->Lines()) lines.emplace_back(l.View());
        EXPECT_EQ(lines, c.lines);
        KSkeletalMeshSection* section = panel->m_Doll.m_pDoll->m_vecpMeshSection[0];
        EXPECT_EQ(section->m_strSkelMeshResname, KBasicString(c.mesh));
        // Exactly one of the two flags is set: the placeholder up to level 1 and the real model
        // from level 2. The doll's turn buttons go with the real model.
        EXPECT_EQ(panel->m_bPlaceholderLoaded, c.level <= 1 ? 1 : 0);
        EXPECT_EQ(panel->m_bModelLoaded, c.level >= 2 ? 1 : 0);
        EXPECT_EQ(Shown(panel->m_pTurnBtn1) && Shown(panel->m_pTurnBtn2), c.turnButtons);
        // The renewed book counts keys also for a monster not yet collected. Here 4 keys read "4 /
        // 99" in all cases, and two of them have collected 0.
        EXPECT_EQ(panel->m_strKey, KBasicString(u"<17419>4 / 99"));
    }
    // The old book counts a monster not collected towards 9.
    Close();
    panel = Open(false);
    ASSERT_NE(panel, nullptr);
    panel->UpdateData(0, 1, 1, 10, 0, 4, int32_t(kPanelKeyItem), kPanelTurnKey);
    // In the old book the 4 keys of a monster not collected are its progress towards 9, so the
    // stock reads 0 and there is nothing to withdraw. Once it is collected the same 4 are stock,
    // the progress stands at 9 / 9 and the withdraw button appears.
    EXPECT_EQ(panel->m_strProgress, KBasicString(u"4 / 9"));
    EXPECT_EQ(panel->m_strKey, KBasicString(u"<17419>0 / 99"));
    EXPECT_FALSE(Shown(panel->m_pWithdrawBtn));
    panel->UpdateData(0, 1, 1, 10, 1, 4, int32_t(kPanelKeyItem), kPanelTurnKey);
    EXPECT_EQ(panel->m_strProgress, KBasicString(u"9 / 9"));
    EXPECT_TRUE(Shown(panel->m_pWithdrawBtn));
    EXPECT_EQ(State(panel->m_pWithdrawBtn), 0);
}

// What the panel draws (the panel stands at (10, 10) in the book at (100, 40),
// so its own place P is (110, 50)): the doll's texture at P + (36, 78), the
// name centred on P.x + 169 at P.y + 255 (size 16, black once the name is
// known, else the placeholder colour), the old book's progress of a monster
// not collected right-aligned at P.x + 302 by its width at size 14, and the
// key strip "BOOK.BOOK017" at P + (26, 457) with the key text at P + (34, 466).
TEST_F(MonsterPanelTest, ThePanelDrawsItsNameProgressKeyStripAndDollAtTheirPlaces) {
    // One case for each way of drawing. The old form shows either the progress or the key strip,
    // depending on whether the monster is collected, while the renewed form shows the strip even
    // for one not collected.
    struct SCase {
        const char* name;
        bool renewed;
        int level, collected;
        std::u16string shownName;
        double nameX, nameColour;
        bool progress, keyStrip;
        std::u16string key;
    };
    // 7 pixels a character at size 14: "Boar" is 32 wide at size 16, "? ? ?" 40.
    const SCase cases[] = {
        {"old book, unknown and not collected", false, 0, 0, u"? ? ?", 110 + 169 - 20, double(0xFFB9924Eu), true, false,
         u""},
        {"old book, collected", false, 1, 1, u"Boar", 110 + 169 - 16, double(0xFF000000u), false, true,
         u"<17419>4 / 99"},
        {"renewed book, not collected", true, 2, 0, u"Boar", 110 + 169 - 16, double(0xFF000000u), false, true,
         u"<17419>4 / 99"},
    };
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        KOrvanMCollectBookMonsterInfo* panel = Open(c.renewed);
        ASSERT_NE(panel, nullptr);
        panel->UpdateData(0, 1, c.level, 10, c.collected, 4, int32_t(kPanelKeyItem), kPanelTurnKey);
        // Calls recorded while the panel was opened and filled are dropped, so the checks see only
        // what this one RenderWindow draws.
        renderer.ClearCalls();
        // The argument is the position of the book, to which the panel adds its own (10, 10).
        panel->RenderWindow(KPoint{100, 40}, 0);
        std::vector<RecordingRenderInterface::Call> texts;
        // Empty texts are left out because the first case looks for an empty key text. An empty
        // DrawText would match it and look like a drawn key strip.
        for (const auto& call : renderer.Calls("DrawText"))
            if (!call.text.empty()) texts.push_back(call);
        // Gives the first call with this text, or a default call without arguments. An argument
        // count of 0 therefore means that the text was not drawn, and the count is checked before
        // single arguments are read.
        auto text = [&texts](const std::u16string& shown) {
            for (const auto& call : texts)
                if (call.text == shown) return call;
            return RecordingRenderInterface::Call{};
        };
        const auto name = text(c.shownName);
        ASSERT_EQ(name.args.size(), 6u);
        EXPECT_EQ(name.args[0], c.nameX);
        EXPECT_EQ(name.args[1], 50 + 255);
        EXPECT_EQ(name.args[2], c.nameColour);
        EXPECT_EQ(name.args[5], 16);
        const auto progress = text(u"4 / 9");
        EXPECT_EQ(progress.args.size(), c.progress ? 6u : 0u);
        if (c.progress) {
            // The five characters of "4 / 9" are 35 wide at size 14, and that width is taken off
            // the right edge, although the text itself is drawn with size 12 as the last check
            // shows.
            EXPECT_EQ(progress.args[0], 110 + 302 - 35);
            EXPECT_EQ(progress.args[1], 50 + 282);
            EXPECT_EQ(progress.args[2], double(0xFF502800u));
            EXPECT_EQ(progress.args[5], 12);
        }
        bool strip = false;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"BOOK.BOOK017") {
                strip = true;
                EXPECT_EQ(call.args[2], 110 + 26);
                EXPECT_EQ(call.args[3], 50 + 457);
                EXPECT_EQ(call.args[4], 145);
                EXPECT_EQ(call.args[5], 33);
            }
        EXPECT_EQ(strip, c.keyStrip);
        const auto key = text(c.key);
        EXPECT_EQ(key.args.size(), c.keyStrip ? 6u : 0u);
        if (c.keyStrip) {
            EXPECT_EQ(key.args[0], 110 + 34);
            EXPECT_EQ(key.args[1], 50 + 466);
            EXPECT_EQ(key.args[2], double(0xFFFFFFFFu));
            EXPECT_EQ(key.args[5], 14);
        }
        // The doll's texture, 265 x 168 at P + (36, 78).
        bool doll = false;
        // The doll has no picture name to look for, so its call is recognised by the render
        // texture it draws.
        for (const auto& call : renderer.Calls("DrawTileTexture"))
            if (call.object == static_cast<const KTexture*>(panel->m_Doll.m_pRenderTexture)) {
                doll = true;
                EXPECT_EQ(call.args[2], 110 + 36);
                EXPECT_EQ(call.args[3], 50 + 78);
                EXPECT_EQ(call.args[4], 265);
                EXPECT_EQ(call.args[5], 168);
            }
        EXPECT_TRUE(doll);
        Close();
    }
}

TEST_F(MonsterPanelTest, AMonsterWithoutItsNpcRecordClearsThePanel) {
    KOrvanMCollectBookMonsterInfo* panel = Open(true);
    ASSERT_NE(panel, nullptr);
    m_Player.MiniGameState().m_byMonsterBookLevel = 2;
    // The panel is first filled with a monster that shows its buttons. Otherwise the checks after
    // the missing record would pass on a panel that had been empty all along.
    panel->UpdateData(0, 1, 3, 10, 1, 9, int32_t(kPanelKeyItem), kPanelTurnKey);
    ASSERT_TRUE(Shown(panel->m_pTurnIntoBtn) && Shown(panel->m_pCallBtn) && Shown(panel->m_pTurnBtn1));
    KLogCapture log;
    // NPC id 99 lies beyond the 12 entries of the NPC list. UpdateData must log this and drop the
    // earlier monster, not leave its name and buttons under a new index.
    panel->UpdateData(0, 2, 3, 99, 1, 9, int32_t(kPanelKeyItem), kPanelTurnKey);
    EXPECT_TRUE(log.Contains(u"no NPC record 99")) << log.Dump();
    EXPECT_EQ(panel->m_nZone, -1);
    EXPECT_EQ(panel->m_nMonster, -1);
    // A turn value of 0 also means that no turn or call button is shown, as the first row of the
    // turn button table has it. This keeps the refresh below from bringing the buttons back,
    // although the book level is still 2.
    EXPECT_EQ(panel->m_wTurnValue, 0);
    EXPECT_TRUE(panel->m_strName.IsEmpty());
    EXPECT_TRUE(panel->m_pDetail->Lines().empty());
    for (KWindowBase* b : {static_cast<KWindowBase*>(panel->m_pTurnIntoBtn), static_cast<KWindowBase*>(panel->m_pCallBtn),
                           static_cast<KWindowBase*>(panel->m_pCallFightBtn), static_cast<KWindowBase*>(panel->m_pTurnBtn1),
                           static_cast<KWindowBase*>(panel->m_pTurnBtn2)})
        EXPECT_FALSE(Shown(b));
    // A later refresh of the book level shows nothing for the cleared panel.
    panel->RefreshTurnMobBtn();
    EXPECT_FALSE(Shown(panel->m_pCallBtn));
}

// Each handler is called directly and its request compared byte by byte. The payloads begin with
// zone 4 and monster 7 from UpdateData, and what follows depends on the request.
TEST_F(MonsterPanelTest, TheButtonsSendTheirRequests) {
    KOrvanMCollectBookMonsterInfo* panel = Open(true);
    ASSERT_NE(panel, nullptr);
    KOrvanSummonMonsterDlg* summon = KOrvanSummonMonsterDlg::Find();
    ASSERT_NE(summon, nullptr);
    m_Player.MiniGameState().m_byMonsterBookLevel = 2;
    panel->UpdateData(4, 7, 3, 10, 1, 9, int32_t(kPanelKeyItem), kPanelTurnKey);
    Sent();
    panel->OnTurnMob();
    panel->OnCallMob();
    panel->OnCallMobAndFight();
    panel->OnIdentifyMob();
    // Request 12 carries the turn key, low byte first. Both calls are request 13 and differ only
    // in the third byte, 0 for a plain call and 1 for a call to fight. Request 14 needs no more
    // than zone and monster.
    const std::vector<SSentGameMessage> sent = {{3, 33, 12, {4, 7, 0x03, 0x02}},
                                                {3, 33, 13, {4, 7, 0, 0}},
                                                {3, 33, 13, {4, 7, 1, 0}},
                                                {3, 33, 14, {4, 7, 0, 0}}};
    EXPECT_EQ(Sent().Sent(), sent);
    // Sending the request does not yet turn the player. The panel and the summon window both note
    // the key as pending, and only a confirmation makes it the current one.
    EXPECT_EQ(panel->m_wPendingTurn, kPanelTurnKey);
    EXPECT_EQ(summon->m_Pending, (KOrvanSummonMonsterDlg::SSummonMonster{4, 7, kPanelTurnKey}));
    Sent().Clear();

    // Turned into another monster: the request goes out, the pending key stays.
    panel->m_bTurned = 1, panel->m_wTurned = 0x0999, panel->m_wPendingTurn = 0x0999;
    panel->OnTurnMob();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 33, 12, {4, 7, 0x03, 0x02}}}));
    // The button now asks about a monster other than the current one. Had the request replaced the
    // pending key, this would read 0x0203.
    EXPECT_EQ(panel->m_wPendingTurn, 0x0999);
    Sent().Clear();

    // A monster above the player's level: text 17456, nothing sent.
    panel->UpdateData(4, 8, 3, 11, 1, 9, int32_t(kPanelKeyItem), kPanelTurnKey);
    // Wolf is level 31 and the player level 30, so nothing goes out although the nine keys would
    // do.
    panel->OnCallMob();
    EXPECT_TRUE(Sent().Sent().empty());
    // A refused state sends nothing.
    panel->UpdateData(4, 7, 3, 10, 1, 9, int32_t(kPanelKeyItem), kPanelTurnKey);
    // Bit 22 refuses turning and bit 28 refuses calling, as the separate cases of the summon
    // window's test show. Both are set here so that one round covers both handlers.
    m_Player.m_qwForbiddenCommands = (1ull << 22) | (1ull << 28);
    panel->OnTurnMob();
    panel->OnCallMob();
    EXPECT_TRUE(Sent().Sent().empty());
    // Cleared again so that the steps that follow are not influenced by the refusal.
    m_Player.m_qwForbiddenCommands = 0;

    // The withdrawal: the calculator up to the book's keys, its OK sends 33/5.
    panel->OnWithdrawKey();
    auto* calculator = UI().Manager()->FindDialog<KOrvanCalculatorBase>(518);
    ASSERT_NE(calculator, nullptr);
    // The limit is the key count given to UpdateData, so the player cannot ask for more than the
    // book holds.
    EXPECT_EQ(calculator->m_nMaxValue, 9);
    ASSERT_NE(calculator->m_pfnCallback, nullptr);
    SPopupCallbackData answer;
    // An answer of 0 is a valid press of OK but withdraws nothing, so no request may follow. The
    // callback gets the owner stored with it, as the calculator would pass it.
    answer.nNumber = 0;
    calculator->m_pfnCallback(calculator->m_pCallbackOwner, &answer, int32_t(sizeof(answer)));
    EXPECT_TRUE(Sent().Sent().empty());
    answer.nNumber = 6;
    calculator->m_pfnCallback(calculator->m_pCallbackOwner, &answer, int32_t(sizeof(answer)));
    // The payload is zone 4, monster 7 and the 6 keys asked for.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 33, 5, {4, 7, 6, 0}}}));
    // The close button hides the book.
    KDialogBase* book = UI().Manager()->GetDialog(2053);
    // Shown first, since a book that was hidden from the start would make the check of the close
    // button pass without it doing anything.
    book->ShowWindow(eShow_Show, 0);
    panel->OnCloseBook();
    EXPECT_TRUE(book->IsHidden());
}

// A collected monster shown while the summon window holds a current turn
// takes that turn as the panel's turned one (renewed book only). The end
// of a transformation state forgets it again: the panel's turn-into caption
// goes back, and with the renewed book the summon window forgets its
// current monster.
TEST_F(MonsterPanelTest, TheSummonWindowsTurnAndTheEndOfATransformation) {
    for (bool renewed : {true, false}) {
        SCOPED_TRACE(renewed ? "renewed" : "old");
        KOrvanMCollectBookMonsterInfo* panel = Open(renewed);
        ASSERT_NE(panel, nullptr);
        KOrvanSummonMonsterDlg* summon = KOrvanSummonMonsterDlg::Find();
        ASSERT_NE(summon, nullptr);
        m_Player.MiniGameState().m_byMonsterBookLevel = 2;
        // Setting a pending monster and committing it are two steps, and only the commit gives the
        // summon window a current turn. The key 0x0555 differs from the shown monster's, so a
        // copied key can be told from the panel's own.
        summon->SetPendingSummonMonster(0, 3, 0x0555);
        summon->CommitSummonMonster();
        panel->m_bTurned = 0, panel->m_wTurned = 0;
        // Not collected: nothing is taken.
        panel->UpdateData(1, 2, 3, 10, 0, 9, int32_t(kPanelKeyItem), kPanelTurnKey);
        EXPECT_EQ(panel->m_bTurned, 0);
        panel->UpdateData(1, 2, 3, 10, 1, 9, int32_t(kPanelKeyItem), kPanelTurnKey);
        // The old book leaves both members at 0 under the same conditions, because only the
        // renewed panel takes the turn over from the summon window.
        EXPECT_EQ(panel->m_bTurned, renewed ? 1 : 0);
        EXPECT_EQ(panel->m_wTurned, renewed ? 0x0555 : 0);
        // A summon window without a current turn leaves the turn as it is.
        summon->ClearSummonMonster();
        panel->m_bTurned = 0, panel->m_wTurned = 0;
        panel->UpdateData(1, 2, 3, 10, 1, 9, int32_t(kPanelKeyItem), kPanelTurnKey);
        EXPECT_EQ(panel->m_bTurned, 0);

        // Turned into the shown monster with no keys, then the state ends.
        panel->m_bTurned = 1, panel->m_wTurned = kPanelTurnKey;
        panel->UpdateData(1, 2, 3, 10, 1, 0, int32_t(kPanelKeyItem), kPanelTurnKey);
        ASSERT_EQ(Caption(panel->m_pTurnIntoBtn), u"<17442>");
        summon->SetPendingSummonMonster(1, 2, kPanelTurnKey);
        summon->CommitSummonMonster();
        // These are the two hooks that run at the end of a transformation. The first takes the
        // turn key away from the panel, the second clears the summon window.
        SMiniGameHooks::RefreshMonsterTurnButtons(kPanelTurnKey);
        SMiniGameHooks::ClearSummonMonster();
        EXPECT_EQ(panel->m_bTurned, 0);
        EXPECT_EQ(Caption(panel->m_pTurnIntoBtn), u"<17441>");
        // The monster has 0 keys. The button was usable only because it turned the player back, so
        // after the end of the turn it has to be disabled.
        EXPECT_EQ(State(panel->m_pTurnIntoBtn), 2);
        // With the old book the second hook leaves the summon window alone, so the committed key
        // is still there.
        EXPECT_EQ(summon->GetCurrentTurnKey(), renewed ? 0 : kPanelTurnKey);
        Close();
    }
}

TEST_F(MonsterPanelTest, TheHelpButtonOpensTheHelpOfTheRegion) {
    KOrvanMCollectBookMonsterInfo* panel = Open(false);
    ASSERT_NE(panel, nullptr);
    const std::vector<KDialogBase*> helps = LoadLayoutText(
        UI().Manager(), R"(<Layout><Dialog Class="KOrvanHelpDlg" Width="300" Height="300"/>)"
                        R"(<Dialog Class="KOrvanHelpExtendDlg" Width="300" Height="300"/></Layout>)");
    ASSERT_EQ(helps.size(), 2u);
    struct SCase {
        int region;
        uint16_t shown, hidden;
    };
    // Region 0 opens dialog 2055 and region 3 opens 2085. Both are hidden before each round, so
    // the check on the other one would notice if the wrong help or both were opened.
    for (const SCase& c : {SCase{0, 2055, 2085}, SCase{3, 2085, 2055}}) {
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        for (KDialogBase* h : helps) h->ShowWindow(eShow_Hide, 0);
        KDialogBase* book = UI().Manager()->GetDialog(2053);
        // The book is shown again in each round because opening the help hides it, which is
        // checked at the end.
        book->ShowWindow(eShow_Show, 0);
        panel->OnOpenHelpDlg();
        EXPECT_FALSE(UI().Manager()->GetDialog(c.shown)->IsHidden());
        EXPECT_TRUE(UI().Manager()->GetDialog(c.hidden)->IsHidden());
        EXPECT_TRUE(book->IsHidden());
    }
}

TEST_F(MonsterPanelTest, TipsEffectsAndTheTurnedMark) {
    KOrvanMCollectBookMonsterInfo* panel = Open(true);
    ASSERT_NE(panel, nullptr);
    struct SCase {
        int index, level;
        bool summonShown;
        const char16_t* tip;  // null: no tip
    };
    // Tips 1 to 3 are fixed. Tip 4 follows the identification level, 22008 at level 0 and 22010 at
    // level 2, and has nothing more to say at level 3. Tip 5 changes with the summon window being
    // shown or hidden. Index -1 has no tip.
    const SCase cases[] = {{1, 0, false, u"<17436>"}, {2, 0, false, u"<17454>"}, {3, 0, false, u"<17455>"},
                           {4, 0, false, u"<22008>"}, {4, 2, false, u"<22010>"}, {4, 3, false, nullptr},
                           {5, 0, false, u"<22011>"}, {5, 0, true, u"<22012>"},  {-1, 0, false, nullptr}};
    KOrvanSummonMonsterDlg* summon = KOrvanSummonMonsterDlg::Find();
    ASSERT_NE(summon, nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.index);
        panel->m_nState = c.level;
        summon->m_bHidden = c.summonShown ? 0 : 1;
        KFormattedTextData* data = nullptr;
        int32_t start = 0, direction = 0;
        const int answer = panel->QueryTipData(nullptr, &data, &start, &direction, c.index);
        // The answer is 0 when there is a tip and 1 when there is none. The start value is 3 in
        // both cases, so it cannot serve as a sign that a tip was found.
        EXPECT_EQ(answer, c.tip ? 0 : 1);
        EXPECT_EQ(start, 3);
        if (c.tip) {
            ASSERT_NE(data, nullptr);
            EXPECT_NE(TipText(panel->m_TipData).find(c.tip), std::u16string::npos);
        }
    }
    // Effects by kind, none while hidden.
    panel->m_vecEffects.clear();
    // Six kinds go in and four names come out, so two of the kinds have no effect here. The call
    // made while the panel is hidden must not add a fifth.
    for (int kind : {7, 8, 9, 10, 11, 12}) panel->OnSpawnEffect(kind);
    panel->m_bHidden = 1;
    panel->OnSpawnEffect(10);
    panel->m_bHidden = 0;
    std::vector<std::u16string> effects;
    for (const KBasicString& e : panel->m_vecEffects) effects.emplace_back(e.View());
    EXPECT_EQ(effects, (std::vector<std::u16string>{u"UIEM04.001", u"UIEM04.001", u"UIEM04.002", u"UIEM04.003"}));
    // The confirmed turn: the pending key becomes the turned one.
    panel->m_wPendingTurn = 0x0444;
    // Confirming moves the pending key 0x0444 into the turned state. Everything below about the
    // mark depends on this key.
    panel->ConfirmTurn();
    EXPECT_EQ(panel->m_bTurned, 1);
    EXPECT_EQ(panel->m_wTurned, 0x0444);
    // A tree row draws the turned mark beside the monster turned into only:
    // the mark's picture at the row's point in the mark's own size.
    ASSERT_NE(panel->m_pTurnedMark, nullptr);
    EngineTestRenderer renderer;
    // Collects x, y, width and height of each drawing of the mark. An empty result means that no
    // mark was drawn.
    auto marks = [&renderer] {
        std::vector<std::vector<double>> out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"BOOK.TURNED") out.push_back({call.args[2], call.args[3], call.args[4], call.args[5]});
        return out;
    };
    // The point is used as it is, without the panel's own position, since it is the place of the
    // row in the tree.
    panel->RenderTurnedPic(KPoint{50, 60}, 0x0444);
    EXPECT_EQ(marks(), (std::vector<std::vector<double>>{{50, 60, 16, 16}}));
    renderer.ClearCalls();
    panel->RenderTurnedPic(KPoint{50, 60}, 0x0445);
    EXPECT_TRUE(marks().empty()) << "another monster's row";
    panel->EndTurn();
    renderer.ClearCalls();
    panel->RenderTurnedPic(KPoint{50, 60}, 0x0444);
    EXPECT_TRUE(marks().empty()) << "no turn";
}

// First tests the arithmetic of the yaw alone, then a real hold and release of a button through
// the window code.
TEST_F(MonsterPanelTest, TheDollTurnsWhileATurnButtonIsHeld) {
    struct SCase {
        int yaw;
        uint8_t mode;
        int after;
    };
    // One step is 1024 and the yaw stays between 0 and 65535. Mode 1 adds: 65000 + 1024 = 66024,
    // less 65536 is 488. Mode 2 subtracts: 0 - 1024 wraps to 64512. Mode 0 leaves the value alone.
    for (const SCase& c : {SCase{65000, 1, 488}, SCase{0, 2, 64512}, SCase{100, 0, 100}, SCase{65535, 1, 1023}})
        EXPECT_EQ(KMCBookDoll::TurnedYaw(c.yaw, c.mode), c.after) << c.yaw << " mode " << int(c.mode);
    KOrvanMCollectBookMonsterInfo* panel = Open(false);
    ASSERT_NE(panel, nullptr);
    // Identification level 2 is the lowest at which the turn buttons are shown. At a lower level
    // there would be no button to hold.
    panel->UpdateData(0, 1, 2, 10, 1, 9, int32_t(kPanelKeyItem), kPanelTurnKey);
    // The first turn button held as a player holds it: the cursor on it
    // (the panel at 110, 50), the left button pressed there.
    m_vecMade[0]->ShowWindow(eShow_Show, 0);
    // Its release is a click, inside the button or with the cursor slid off
    // it (just below): the turn stops.
    for (bool releaseOutside : {false, true}) {
        SCOPED_TRACE(releaseOutside ? "released outside" : "released inside");
        // Set back in each round to a value that wraps within one step, so one tick tests both the
        // turning and the wrap.
        panel->m_Doll.m_nYaw = 65000;
        panel->TickWindow(nullptr, 0.05);
        EXPECT_EQ(panel->m_Doll.m_nYaw, 65000) << "nothing held, nothing turns";
        const KPoint at = HoldButton(panel->m_pTurnBtn1);
        // Holding a button does not show in m_nButtonState, which is 0 here all the time. Code
        // that wants to know whether the button is held cannot read it from this member.
        EXPECT_EQ(panel->m_pTurnBtn1->m_nButtonState, 0) << "a press leaves the lasting state";
        panel->TickWindow(nullptr, 0.05);
        EXPECT_EQ(panel->m_Doll.m_byRotateMode, 1);
        EXPECT_EQ(panel->m_Doll.m_nYaw, 488);
        ReleaseButton(panel->m_pTurnBtn1,
                      releaseOutside ? KPoint{at.x, at.y + panel->m_pTurnBtn1->m_nHeight} : at);
        EXPECT_EQ(panel->m_Doll.m_byRotateMode, 0);
        panel->TickWindow(nullptr, 0.05);
        // Another step would have given 1512, so an unchanged 488 shows that the release ended the
        // turning.
        EXPECT_EQ(panel->m_Doll.m_nYaw, 488);
    }
}

TEST_F(MonsterPanelTest, TheSummonButtonBlinksEverySixTenths) {
    // Timer and phase are static and shared by all panels, so the test gives them known starting
    // values before the panel is opened. Without that the list of phases would depend on what ran
    // earlier.
    ValueScope<float> timer(KOrvanMCollectBookMonsterInfo::s_fBlinkTimer, 0.6f);
    ValueScope<int32_t> phase(KOrvanMCollectBookMonsterInfo::s_nBlinkPhase, 1);
    KOrvanMCollectBookMonsterInfo* panel = Open(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_pSummonBtn, nullptr);
    // Reads the name of the button's picture for state 0 and gives an empty text when there is
    // none.
    auto picture = [panel]() -> std::u16string {
        const SCutPicData* pic = panel->m_pSummonBtn->GetPic(0);
        return pic ? std::u16string(pic->m_strPicName.View()) : u"";
    };
    std::vector<int32_t> phases;
    std::vector<std::u16string> pictures;
    for (int i = 0; i < 8; ++i) {
        panel->TickBeacon(0.25);
        phases.push_back(KOrvanMCollectBookMonsterInfo::s_nBlinkPhase);
        pictures.push_back(picture());
    }
    // 0.6 s counted down by quarters: every third tick flips the phase, and
    // each flip shows the summon button in the picture of the new phase.
    EXPECT_EQ(phases, (std::vector<int32_t>{1, 1, 0, 0, 0, 1, 1, 1}));
    // Pictures are compared only from the first flip on, because it is the flip that sets them.
    // Phase 0 shows BACKLCN and phase 1 BACKCN.
    EXPECT_EQ(pictures[2], u"BOOK2.BACKLCN");
    EXPECT_EQ(pictures[4], u"BOOK2.BACKLCN");
    EXPECT_EQ(pictures[5], u"BOOK2.BACKCN");
    EXPECT_EQ(pictures[7], u"BOOK2.BACKCN");
}

TEST_F(MonsterPanelTest, TheDetailListScrollsByWheel) {
    KOrvanMCollectBookMonsterInfo* panel = Open(true);
    ASSERT_NE(panel, nullptr);
    KMCBookMonsterDetail* detail = panel->m_pDetail;
    for (int i = 0; i < 10; ++i) detail->AddMessage(KBasicString(u"line"), KColor{255, 0, 0, 0});
    const int32_t range = detail->m_nRange;
    // Ten lines in a list that shows seven leave at least three positions to scroll.
    EXPECT_GE(range, 3);
    struct SStep {
        int delta, position;
    };
    // Only the sign of the wheel counts. A positive value goes up by one line and stops at 0, a
    // negative one goes down by one. The last step shows that 120 moves one line from 2 to 1 and
    // not 120 lines.
    const SStep steps[] = {{0, 0}, {1, 0}, {-1, 1}, {-1, 2}, {120, 1}};
    for (const SStep& s : steps) {
        EXPECT_EQ(detail->OnMouseWheel(s.delta), 1);
        EXPECT_EQ(detail->m_nPosition, s.position) << s.delta;
    }
    // Fifty notches are far more than the range, so the position must stop at its end.
    for (int i = 0; i < 50; ++i) detail->OnMouseWheel(-1);
    EXPECT_EQ(detail->m_nPosition, range);
    detail->ClearMessage();
    // Clearing resets the position together with the range, otherwise a new short list would begin
    // scrolled past its lines.
    EXPECT_EQ(detail->m_nRange, 0);
    EXPECT_EQ(detail->m_nPosition, 0);
}

// Seven lines fit: a list of six (a monster without an attribute line) has
// nothing to scroll, and the wheel leaves it at its first line.
TEST_F(MonsterPanelTest, AShortDetailListHasNothingToScroll) {
    KOrvanMCollectBookMonsterInfo* panel = Open(true);
    ASSERT_NE(panel, nullptr);
    KMCBookMonsterDetail* detail = panel->m_pDetail;
    for (int i = 0; i < 6; ++i) detail->AddMessage(KBasicString(u"line"), KColor{255, 0, 0, 0});
    EXPECT_EQ(detail->m_nRange, 0);
    // The wheel is answered with 1 even though nothing moves, in both directions.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(detail->OnMouseWheel(-1), 1);
    EXPECT_EQ(detail->m_nPosition, 0);
    EXPECT_EQ(detail->OnMouseWheel(1), 1);
    EXPECT_EQ(detail->m_nPosition, 0);
}

// ---- the summon window ----------------------------------------------------------------------

class SummonMonsterTest : public MonsterPanelTest {
protected:
    using Page = KOrvanMCollectBookZonePage;
    // Opens the renewed layout for its summon window. The renderer is a member and so already
    // exists when this body runs, and its character width of 10 is what the padding of the menu
    // texts is worked out with. The switch and the player's open zones are both set to 10 before
    // the window is made.
    SummonMonsterTest() {
        Switches().Set(FO_MOBCOLLECTMAXZONE, 10);
        m_Player.MiniGameState().m_byMonsterBookOpenZones = 10;
        m_Renderer.m_fCharWidth = 10.0f;
        Open(true);
        m_pDlg = KOrvanSummonMonsterDlg::Find();
    }
    // Zone z's monsters: index, keys in the book, state, NPC.
    void Zone(int z, std::vector<Page::SNode> nodes) { m_Open->m_aPages[size_t(z)]->m_vecNodes = std::move(nodes); }
    // Makes a book entry whose turn value is 0x100 plus the monster's index, so key and index stay
    // different in a request: monster 1 has 0x101, monster 6 has 0x106. State 3 is a collected
    // monster, and state 2 is used for one that is not.
    static Page::SNode Node(int monster, int keys, int state, int npc = 10) {
        Page::SNode n;
        n.nMonster = monster, n.nRegistered = keys, n.nState = state, n.nNpcID = npc;
        n.nItemID = int32_t(kPanelKeyItem), n.wTurnValue = uint16_t(0x100 + monster);
        return n;
    }
    // The part of a menu item that the tests compare. The colour is reduced to white or red, red
    // meaning that the choice is not available.
    struct SItem {
        int id;
        std::u16string text;
        bool white;
        bool operator==(const SItem&) const = default;
        // Found by googletest through the argument type, so a failed comparison prints readable
        // items. Characters outside ASCII become question marks.
        friend void PrintTo(const SItem& i, std::ostream* os) {
            std::string text;
            for (char16_t c : i.text) text += c < 128 ? char(c) : '?';
            *os << i.id << " \"" << text << "\" " << (i.white ? "white" : "red");
        }
    };
    // Lists the direct children only, so a zone's entries have to be asked for with that zone's
    // item. An entry without a command shows up with id 0 and an empty text.
    static std::vector<SItem> Items(const SMenuItem* parent) {
        std::vector<SItem> out;
        for (const SMenuItem* item : parent->m_vecChildren)
            out.push_back({item->m_nCmdID, std::u16string(item->m_strCaption.View()), item->m_Color.g == 255});
        return out;
    }
    EngineTestRenderer m_Renderer;
    KOrvanSummonMonsterDlg* m_pDlg = nullptr;
};

// The window follows the same two level scales as the panel, with the renewed book one level
// ahead. The turn button is shown in all cases. Only the old book at level 0 disables it, while
// the renewed book at level 0 lets it be used. With two buttons the turn button and the close
// button stand elsewhere than with one or three.
TEST_F(SummonMonsterTest, TheButtonsFollowTheBookLevel) {
    ASSERT_NE(m_pDlg, nullptr);
    struct SCase {
        int option, level;
        const char16_t* back;
        int turnX, turnState;
        bool callShown, fightShown;
        int closeY;
    };
    const SCase cases[] = {
        {0, 0, u"BOOK2.KEY01CN", 43, 2, false, false, 14}, {1, 0, u"BOOK2.KEY01CN", 43, 0, false, false, 14},
        {0, 2, u"BOOK2.KEY02CN", 20, 0, true, false, 37},  {1, 1, u"BOOK2.KEY02CN", 20, 0, true, false, 37},
        {1, 2, u"BOOK2.KEY03CN", 43, 0, true, true, 14},   {0, 3, u"BOOK2.KEY03CN", 43, 0, true, true, 14},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " level " + std::to_string(c.level));
        Switches().Set(FO_ENABLECHINAMOBCOLLECT, c.option);
        m_Player.MiniGameState().m_byMonsterBookLevel = uint8_t(c.level);
        m_pDlg->RefreshButtonState();
        EXPECT_EQ(m_pDlg->m_strBackPic, KBasicString(c.back));
        EXPECT_EQ(m_pDlg->m_pTurnBtn->m_nX, c.turnX);
        EXPECT_TRUE(Shown(m_pDlg->m_pTurnBtn));
        EXPECT_EQ(State(m_pDlg->m_pTurnBtn), c.turnState);
        EXPECT_EQ(Shown(m_pDlg->m_pCallBtn), c.callShown);
        EXPECT_EQ(Shown(m_pDlg->m_pCallFightBtn), c.fightShown);
        EXPECT_EQ(m_pDlg->m_pCloseBtn->m_nY, c.closeY);
    }
    // Another level changes nothing.
    m_Player.MiniGameState().m_byMonsterBookLevel = 7;
    m_pDlg->RefreshButtonState();
    EXPECT_EQ(m_pDlg->m_strBackPic, KBasicString(u"BOOK2.KEY03CN"));
}

TEST_F(SummonMonsterTest, TheRecentListKeepsFiveDifferentTurns) {
    ASSERT_NE(m_pDlg, nullptr);
    // The three steps of a successful turn: note the monster as pending, make it current, and add
    // it to the recent list.
    auto turn = [&](int zone, int monster) {
        m_pDlg->SetPendingSummonMonster(zone, monster, uint16_t(0x100 + monster));
        m_pDlg->CommitSummonMonster();
        m_pDlg->AddSummonMonsterData();
    };
    turn(0, 1);
    // The same monster again makes no second entry.
    turn(0, 1);
    ASSERT_EQ(m_pDlg->m_dequeRecent.size(), 1u);
    EXPECT_EQ(m_pDlg->GetCurrentTurnKey(), 0x101);
    for (int m = 2; m <= 6; ++m) turn(0, m);
    std::vector<int> monsters;
    for (const auto& r : m_pDlg->m_dequeRecent) monsters.push_back(r.nMonster);
    // Six different monsters have gone in, and the list holds five. Monster 1 was the oldest and
    // drops out at the front, and the newest stands at the back.
    EXPECT_EQ(monsters, (std::vector<int>{2, 3, 4, 5, 6}));
    // While turned, the turn button turns back and opens no menu.
    Sent().Clear();
    m_pDlg->OnTurnMob();
    // The request names the current monster 6 with its key 0x106. Turning back is the same request
    // as turning, so no monster has to be chosen first.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 33, 12, {0, 6, 0x06, 0x01}}}));
    EXPECT_EQ(m_pDlg->m_pFirstMenu, nullptr);
    m_pDlg->ClearSummonMonster();
    EXPECT_EQ(m_pDlg->GetCurrentTurnKey(), 0);
}

// A monster's command id is 100 x (zone + 1) + index + 1, and a zone's heading is the round
// hundred. Zone 0 monster 1 is 102, zone 2 monster 0 is 301. Index 99 of zone 2 would come to 400,
// the heading of zone 3, so monsters from that index on cannot be listed.
TEST_F(SummonMonsterTest, TheMenusListRecentAndCollectedMonsters) {
    ASSERT_NE(m_pDlg, nullptr);
    // Zone 0: monster 1 collected with 2 keys and 4 in the backpack (6),
    // monster 2 not collected; zone 1 has no nodes; zone 2: index 99 and a
    // monster without its NPC record stay out.
    Zone(0, {Node(1, 2, 3), Node(2, 9, 2)});
    Zone(2, {Node(0, 9, 3, 11), Node(3, 9, 3, 55), Node(99, 9, 3)});
    Backpack().PutItem(7, kPanelKeyItem, 4);
    // Added to the recent list without a commit. With a current turn OnTurnMob would turn the
    // player back and open no menu.
    m_pDlg->SetPendingSummonMonster(0, 1, 0x101);
    m_pDlg->AddSummonMonsterData();
    // Names 40 pixels wide at 10 a character: nine spaces to 130.
    const std::u16string pad(9, u' ');
    const std::u16string boar = u"Boar" + pad + u"6 / 99", boarRed = u"Boar" + pad + u"13 / 99",
                         wolf = u"Wolf" + pad + u"13 / 99";
    // The first menu lists recent monsters only for turning. With 6 keys Boar can be turned into
    // and called, but is red for a call to fight. Monster 2 has 9 + 4 = 13 keys and is still red
    // because it is not collected. Wolf is white although it is above the player's level, since
    // that is tested only when an entry is chosen.
    struct SCase {
        int mode;
        std::vector<SItem> first;
        std::vector<SItem> zone0, zone2;
    };
    const SCase cases[] = {
        {1, {{102, boar, true}, {0, u"", true}}, {{102, boar, true}, {103, boarRed, false}}, {{301, wolf, true}}},
        {2, {{0, u"", true}}, {{102, boar, true}, {103, boarRed, false}}, {{301, wolf, true}}},
        {3, {{0, u"", true}}, {{102, boar, false}, {103, boarRed, false}}, {{301, wolf, true}}},
    };
    KLogCapture log;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mode);
        c.mode == 1 ? m_pDlg->OnTurnMob() : c.mode == 2 ? m_pDlg->OnCallMob() : m_pDlg->OnCallMobAndFight();
        ASSERT_NE(m_pDlg->m_pFirstMenu, nullptr);
        EXPECT_EQ(Items(m_pDlg->m_pFirstMenu->GetRoot()), c.first);
        // The braces build a vector with the pointers of the zone items, and the const reference
        // keeps that temporary alive until the end of the loop body.
        const std::vector<SMenuItem*>& zones = {m_pDlg->m_pZoneMenu->GetRoot()->m_vecChildren.begin(),
                                                 m_pDlg->m_pZoneMenu->GetRoot()->m_vecChildren.end()};
        ASSERT_EQ(zones.size(), 2u);
        EXPECT_EQ(zones[0]->m_nCmdID, 100);
        // Zone 1 has no monsters and gets no heading, so the second heading is 300 and not 200.
        // The ids follow the zone number and not the place in the menu.
        EXPECT_EQ(zones[1]->m_nCmdID, 300);
        EXPECT_EQ(Items(zones[0]), c.zone0);
        EXPECT_EQ(Items(zones[1]), c.zone2);
    }
    EXPECT_TRUE(log.Contains(u"zone 2: monsters from index 99 stay out")) << log.Dump();
    // A name wider than the room gets no padding.
    EXPECT_EQ(KOrvanSummonMonsterDlg::MonsterItemText(KBasicString(u"A very long monster name"), 3),
              KBasicString(u"A very long monster name3 / 99"));
}

TEST_F(SummonMonsterTest, AFullMenuEndsWithALine) {
    ASSERT_NE(m_pDlg, nullptr);
    std::vector<Page::SNode> many;
    // Indices 0 to 98 are all those a zone can show, so each of the four zones is as full as it
    // can be.
    for (int m = 0; m < 99; ++m) many.push_back(Node(m, 9, 3));
    for (int z = 0; z < 4; ++z) Zone(z, many);
    KLogCapture log;
    m_pDlg->OnCallMob();
    ASSERT_NE(m_pDlg->m_pZoneMenu, nullptr);
    // The menu must stop exactly at its limit and keep what it has. A count above it would mean
    // that entries were added past the end.
    EXPECT_EQ(m_pDlg->m_pZoneMenu->m_nItemCount, KMenuItemData::kMaxItems);
    EXPECT_TRUE(log.Contains(u"the menu is full")) << log.Dump();
    // The third zone's sub-menu still stands; the fourth never came.
    EXPECT_EQ(m_pDlg->m_pZoneMenu->GetRoot()->m_vecChildren.Count(), 3);
}

// Passes a chosen item to OnCommand in the way the menu does, as a pointer in the second argument.
// The mode decides which request follows, and the refusals have to come before anything is sent.
TEST_F(SummonMonsterTest, AChoiceSendsItsRequest) {
    ASSERT_NE(m_pDlg, nullptr);
    Zone(0, {Node(1, 9, 3), Node(2, 9, 2)});
    Zone(1, {Node(4, 9, 3, 11)});
    struct SCase {
        const char* name;
        int mode, id, monster;
        uint16_t monsterId;
        uint64_t forbidden;
        std::vector<SSentGameMessage> sent;
    };
    // Turning and calling are refused by different state bits, 22 and 28. The other two refusals
    // come from the monster itself: index 2 is not collected, and index 4 is Wolf, level 31
    // against the player's 30.
    const SCase cases[] = {
        {"turn", 1, 102, 1, 0x101, 0, {{3, 33, 12, {0, 1, 0x01, 0x01}}}},
        {"turn refused", 1, 102, 1, 0x101, 1ull << 22, {}},
        {"call", 2, 102, 1, 0x101, 0, {{3, 33, 13, {0, 1, 0, 0}}}},
        {"call to fight", 3, 102, 1, 0x101, 0, {{3, 33, 13, {0, 1, 1, 0}}}},
        {"not collected", 2, 103, 2, 0x102, 0, {}},
        {"above the player's level", 2, 205, 4, 0x104, 0, {}},
        {"call refused", 3, 102, 1, 0x101, 1ull << 28, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDlg->m_nMenuMode = c.mode;
        m_Player.m_qwForbiddenCommands = c.forbidden;
        SMenuItem item;
        item.m_nCmdID = c.id, item.m_nParam1 = c.monster, item.m_nParam2 = c.monsterId;
        Sent().Clear();
        // The answer is 1 also when the choice is refused: the command has been dealt with, and
        // only the list of sent messages tells the difference.
        EXPECT_EQ(m_pDlg->OnCommand(6, reinterpret_cast<intptr_t>(&item)), 1);
        EXPECT_EQ(Sent().Sent(), c.sent);
    }
    m_Player.m_qwForbiddenCommands = 0;
    // Still the monster of the accepted turn. The refused choices of monsters 2 and 4 have left
    // nothing behind.
    EXPECT_EQ(m_pDlg->m_Pending, (KOrvanSummonMonsterDlg::SSummonMonster{0, 1, 0x101}));
    // The tips of the three buttons.
    KFormattedTextData* data = nullptr;
    // The turn button has a tip and the close button none. Start and direction may be null here,
    // as a caller may want the text alone.
    EXPECT_EQ(m_pDlg->QueryTipData(m_pDlg->m_pTurnBtn, &data, nullptr, nullptr, -1), 0);
    EXPECT_EQ(m_pDlg->QueryTipData(m_pDlg->m_pCloseBtn, &data, nullptr, nullptr, -1), 1);
}


TEST_F(SummonMonsterTest, TheWindowDrawsTheBackPictureOfItsBookLevel) {
    ASSERT_NE(m_pDlg, nullptr);
    struct SCase {
        int option, level;
        const char16_t* back;
    };
    const SCase cases[] = {{0, 0, u"BOOK2.KEY01CN"}, {1, 1, u"BOOK2.KEY02CN"}, {1, 2, u"BOOK2.KEY03CN"}};
    // Shown once before the loop, and RefreshButtonState then changes the picture of the open
    // window in each round.
    m_pDlg->ShowWindow(eShow_Show, 0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " level " + std::to_string(c.level));
        Switches().Set(FO_ENABLECHINAMOBCOLLECT, c.option);
        m_Player.MiniGameState().m_byMonsterBookLevel = uint8_t(c.level);
        m_pDlg->RefreshButtonState();
        m_Renderer.ClearCalls();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::u16string> pictures;
        for (const auto& call : m_Renderer.Calls("DrawTileName")) pictures.push_back(call.text);
        // Only the presence of the back picture is required, because the buttons may draw pictures
        // of their own in the same pass.
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), std::u16string(c.back)), pictures.end());
    }
}

// ---- the information window ------------------------------------------------------------------

TEST_F(MonsterPanelTest, TheInformationWindowShowsItsPageAndHidesOnEscape) {
    const std::vector<KDialogBase*> made = LoadLayoutText(
        UI().Manager(), R"(<Layout><Dialog Class="KOrvanMonsterCollectBookInfoDlg" Width="524" Height="500" Title="-">)"
                        R"(<Child Kind="KButton" Width="20" Height="20"/></Dialog></Layout>)");
    ASSERT_EQ(made.size(), 1u);
    KOrvanMonsterCollectBookInfoDlg* info = KOrvanMonsterCollectBookInfoDlg::Find();
    ASSERT_EQ(info, made[0]);
    EXPECT_EQ(info->GetStaticText(0), KBasicString(u"<17405>"));
    ASSERT_NE(info->m_pCloseBtn, nullptr);
    // The layout holds nothing but the close button, so the window itself has to make the editor,
    // with the place, width and line limits checked here.
    ASSERT_NE(info->m_pEditor, nullptr);
    EXPECT_EQ(info->m_pEditor->m_nX, 42);
    EXPECT_EQ(info->m_pEditor->m_nY, 45);
    EXPECT_EQ(info->m_pEditor->m_nWidth, 440);
    EXPECT_EQ(info->m_pEditor->m_wMaxLine, 50);
    EXPECT_EQ(info->m_pEditor->m_byRowHeight, 16);
    ASSERT_EQ(info->m_pEditor->m_vecParagraphs.Count(), 1);
    struct SCase {
        int closeState;
        bool hidden;
    };
    // Escape follows the close button: while that is disabled with state 2 the window stays open,
    // and with state 0 it closes.
    for (const SCase& c : {SCase{2, false}, SCase{0, true}}) {
        info->ShowWindow(eShow_Show, 0);
        info->m_pCloseBtn->m_nButtonState = c.closeState;
        info->OnCancel();
        EXPECT_EQ(info->IsHidden(), c.hidden) << c.closeState;
    }
}

// ---- the title page and its information panel ----------------------------------------------

std::string TitleLayout() {
    // Both title windows bind their children by position, so the order of the tags is part of the
    // test. The page comes first in the book and the information panel second, which OpenTitles()
    // relies on.
    std::string labels;
    for (int i = 0; i < 4; ++i) labels += R"(<Child Kind="KLabel" Width="80" Height="14" Title="-"/>)";
    return R"(<Layout><Dialog Class="KTestDialog" Kind="2053" Width="800" Height="520">)"
           R"(<Child Kind="KOrvanMCollectBookEntitlePage" Width="300" Height="480">)"
           R"(<Child Kind="KComboBox" Width="120" Height="20"/><Child Kind="KListCtrl" Width="280" Height="300"/>)"
           R"(<Child Kind="KButton" Width="20" Height="20"/><Child Kind="KButton" Width="20" Height="20"/>)" +
           labels +
           R"(</Child><Child Kind="KOrvanMCollectBookEntitleInfo" X="300" Width="480" Height="480">)"
           R"(<Child Kind="KButton" Width="20" Height="20"/><Child Kind="KWindowBase" Width="40" Height="40"/>)"
           R"(<Child Kind="KButton" Width="20" Height="20"/><Child Kind="KButton" Width="20" Height="20"/>)"
           R"(<Child Kind="KListCtrl" Width="300" Height="200"/>)"
           R"(<Child Kind="KLabel" Width="80" Height="14" Title="-"/><Child Kind="KLabel" Width="80" Height="14" Title="-"/>)"
           R"(</Child></Dialog></Layout>)";
}

// Adds a small set of boss titles to the panel fixture and uses its texts and its NPC records 10
// and 11. The kills are normally set before the page is filled, since the page works out the
// reached grade in Update().
class BookTitlesTest : public MonsterPanelTest {
protected:
    BookTitlesTest() {
        Switches().Set(FO_ENABLEENTITLE, 1);
        Switches().Set(FO_ENABLENEWENTITLE, 0);
        CEntitleManager* titles = Singletons().Fresh<CEntitleManager>();
        KLogCapture quiet;
        titles->Init();  // the scratch tree has no title tables: empty lists
        m_pBoss = titles->GetTheBossManager();
        m_pBoss->m_bBossTitlesOn = 1;
        // Boss chain 7 of NPC 10: grades 1, 5, 10 in area 70; instance
        // chain 8 (boss group 7); a second boss chain 9 outside the area.
        Title(0, 7, 1, 1, {10}, u"Boar hunt", u"Boar hunter");
        Title(0, 7, 2, 5, {10}, u"Boar hunt", u"Boar slayer");
        Title(0, 7, 3, 10, {10}, u"Boar hunt", u"Boar bane");
        Title(0, 9, 1, 1, {11}, u"Wolf hunt", u"Wolf hunter");
        // Title() returns the record it has stored, so a field that only some titles need can be
        // set on it. The picture of the first grade is the one the information panel shows for
        // chain 8.
        Title(1, 8, 1, 3, {7}, u"Den", u"Den walker").strAbilityPicture = u"MINIMAP.DEN";
        Title(1, 8, 2, 8, {7}, u"Den", u"Den master");
        Title(2, 70, 1, 1, {8}, u"Boar woods", u"Woodsman").wAreaID = 70;
        // Area 70 lists chain 7 only, so chain 9 has a title but no row there. Chain 8 takes its
        // progress from boss group 7, so kills of NPC 10 count for it as well.
        m_pBoss->m_mapArea[70] = {7};
        m_pBoss->m_mapInstance[8] = {7};
    }
    // Adds one grade to the list of its type. The grades of a chain share type and group and are
    // told apart by level, and the first text is the same for the whole chain while the second
    // belongs to the grade. Grades are added in rising order.
    SEntitleData& Title(int type, int group, int level, int kills, std::vector<uint16_t> members, const char16_t* first,
                        const char16_t* second) {
        auto* r = new SEntitleData();
        r->wType = uint16_t(type), r->wGroup = uint16_t(group), r->wLevel = uint16_t(level), r->nKillCount = kills;
        for (uint16_t m : members) r->vecMember.PushBack(m);
        r->strTitle = first, r->strDescription = second;
        m_pBoss->TypeList(type)->PushBack(r);
        return *r;
    }
    void OpenTitles() {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), TitleLayout());
        // A failed ASSERT leaves only this helper, and the calling test goes on. The two members
        // are then still null.
        ASSERT_EQ(made.size(), 1u);
        m_pPage = dynamic_cast<KOrvanMCollectBookEntitlePage*>(made[0]->m_vecChild[0]);
        m_pInfo = dynamic_cast<KOrvanMCollectBookEntitleInfo*>(made[0]->m_vecChild[1]);
        ASSERT_NE(m_pPage, nullptr);
        ASSERT_NE(m_pInfo, nullptr);
        if (!m_pPage->m_pList) m_pPage->InitWindow();
        if (!m_pInfo->m_pGradeList) m_pInfo->InitWindow();
        // A row click and a shown title reach the page through the book, so without this line both
        // would do nothing.
        m_Open->m_pEntitlePage = m_pPage;
    }
    // Gives an empty text for a missing label as well as for an empty one.
    static std::u16string LabelText(const KLabel* label) {
        return label && label->m_pText ? std::u16string(label->m_pText->m_strText.View()) : u"";
    }
    std::vector<std::u16string> Captions() const {
        std::vector<std::u16string> out;
        for (const KBasicString& c : m_pPage->m_vecCaptions) out.emplace_back(c.View());
        return out;
    }
    // Enters a kill count as the server would report it. The value replaces the earlier one: after
    // 5 and then 12 the row shows 12, not 17.
    void Kills(uint16_t npc, uint16_t count) { m_Player.S2cUpdateDefeatData(npc, count); }

    CEntitleManger_TheBoss* m_pBoss = nullptr;
    KOrvanMCollectBookEntitlePage* m_pPage = nullptr;
    KOrvanMCollectBookEntitleInfo* m_pInfo = nullptr;
};

// The title panel's doll turns while a turn button is held as a player
// holds it; the click that releases the button stops it, also a release
// with the cursor slid off the button (just below it).
TEST_F(BookTitlesTest, TheTitlePanelsDollStopsOnTheReleaseInsideOrOutsideTheButton) {
    OpenTitles();
    ASSERT_NE(m_pInfo->m_pTurnBtn2, nullptr);
    ASSERT_NE(m_pInfo->m_pParent, nullptr);
    m_pInfo->m_pParent->ShowWindow(eShow_Show, 0);
    m_pInfo->m_bHidden = 0;
    for (bool releaseOutside : {false, true}) {
        SCOPED_TRACE(releaseOutside ? "released outside" : "released inside");
        // From 0 one step in mode 2 goes below zero and wraps to 64512, so the second button is
        // tested in the direction opposite to the panel's first one.
        m_pInfo->m_Doll.m_nYaw = 0;
        const KPoint at = HoldButton(m_pInfo->m_pTurnBtn2);
        m_pInfo->TickWindow(nullptr, 0.05);
        EXPECT_EQ(m_pInfo->m_Doll.m_byRotateMode, 2);
        EXPECT_EQ(m_pInfo->m_Doll.m_nYaw, 64512);
        ReleaseButton(m_pInfo->m_pTurnBtn2,
                      releaseOutside ? KPoint{at.x, at.y + m_pInfo->m_pTurnBtn2->m_nHeight} : at);
        EXPECT_EQ(m_pInfo->m_Doll.m_byRotateMode, 0);
        m_pInfo->TickWindow(nullptr, 0.05);
        EXPECT_EQ(m_pInfo->m_Doll.m_nYaw, 64512) << "the release stopped the turn";
    }
}

TEST_F(BookTitlesTest, AChainShowsItsHighestReachedGrade) {
    struct SCase {
        uint16_t kills;
        const char16_t* caption;
        bool grey;
        int boxState, grade, complete;
    };
    // With no grade reached the row shows the chain's common title in grey, with a disabled box
    // and grade -1. Five kills reach the grades at 1 and 5, and the higher one is shown. Twelve
    // pass the last grade at 10, which also marks the chain complete.
    const SCase cases[] = {{0, u"Boar hunt", true, 2, -1, 0},
                           {5, u"Boar slayer", false, 0, 2, 0},
                           {12, u"Boar bane", false, 0, 3, 1}};
    OpenTitles();
    EXPECT_EQ(m_pPage->m_vecAreas, (std::vector<uint16_t>{70}));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kills);
        // The count goes up from case to case on the same player, so each Update() has to replace
        // the row of the one before.
        if (c.kills) Kills(10, c.kills);
        m_pPage->Update(0, 0);
        // One row: chain 9's boss is not in the area's list.
        ASSERT_EQ(m_pPage->m_pList->GetItemCount(), 1);
        EXPECT_EQ(Captions(), (std::vector<std::u16string>{c.caption}));
        const SEntitleRowRecord& row = m_pPage->m_vecRows[0];
        ASSERT_NE(row.pCheckBox, nullptr);
        EXPECT_EQ(row.pCheckBox->m_Caption.m_Color.g, c.grey ? 200 : 0);
        EXPECT_EQ(row.pCheckBox->m_nButtonState, c.boxState);
        EXPECT_EQ(row.nGroup, 7);
        EXPECT_EQ(row.nGrade, c.grade);
        EXPECT_EQ(row.bComplete, c.complete);
        EXPECT_EQ(row.nSuccess, c.kills);
    }
    // Type 0 on its only area: both area buttons disabled; types 1 and 2
    // disable them and empty the area label.
    EXPECT_EQ(m_pPage->m_pPrevBtn->m_nButtonState, 2);
    EXPECT_EQ(m_pPage->m_pNextBtn->m_nButtonState, 2);
    EXPECT_EQ(LabelText(m_pPage->m_pAreaLabel), u"Boar woods");
    m_pPage->Update(1);
    EXPECT_EQ(m_pPage->m_nType, 1);
    EXPECT_EQ(LabelText(m_pPage->m_pAreaLabel), u"");
    EXPECT_EQ(LabelText(m_pPage->m_pTypeLabel), u"<17446>");
    // The 12 kills of NPC 10 also pass the 8 that chain 8 asks for its second grade, so the
    // instance list shows that grade.
    EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"Den master"}));
}

TEST_F(BookTitlesTest, CheckingARowSendsTheTitleAndUnchecksTheOthers) {
    Kills(10, 5);
    OpenTitles();
    m_pPage->Update(0, 0);
    ASSERT_EQ(m_pPage->m_vecRows.size(), 1u);
    Sent().Clear();
    // The second argument has the row in its high half and the new check state in its low half. So
    // this checks row 0, the next line unchecks it, and the third names a row 5 that the list does
    // not have.
    m_pPage->OnCommand(7, (0 << 16) | 1);
    m_pPage->OnCommand(7, (0 << 16) | 0);
    m_pPage->OnCommand(7, (5 << 16) | 1);  // no such row
    ASSERT_EQ(Sent().Sent().size(), 2u);
    const SSentGameMessage& set = Sent().Sent()[0];
    EXPECT_EQ(set.mainType, 63);
    EXPECT_EQ(set.byCmdType, 0);
    ASSERT_EQ(set.payload.size(), 24u);
    // Bytes 12-13 group, 14-15 grade, 16-17 type of the message; the rest 0.
    EXPECT_EQ(std::vector<uint8_t>(set.payload.begin() + 8, set.payload.begin() + 14),
              (std::vector<uint8_t>{7, 0, 2, 0, 0, 0}));
    size_t nonZero = 0;
    for (size_t i = 0; i < set.payload.size(); ++i)
        if (i < 8 || i >= 14) nonZero += set.payload[i] != 0 ? 1 : 0;
    EXPECT_EQ(nonZero, 0u);
    const SSentGameMessage& clear = Sent().Sent()[1];
    EXPECT_EQ(clear.byCmdType, 1);
    // Taking the title off needs no chain or grade, so its message is shorter and all zero.
    EXPECT_EQ(clear.payload, std::vector<uint8_t>(8, 0));
    // The renewed titles send nothing from the check boxes.
    Switches().Set(FO_ENABLENEWENTITLE, 1);
    Sent().Clear();
    m_pPage->OnCommand(7, (0 << 16) | 1);
    EXPECT_TRUE(Sent().Sent().empty());
    // The server's shown title checks its row.
    m_Player.EntitleState().m_ShownBossEntitle = {0, 7, 2};
    m_pPage->UpdateCheckBox(0, 7, nullptr);
    EXPECT_EQ(m_pPage->m_vecRows[0].pCheckBox->GetCheck(), 1);
}

// A boss title the server shows for the main player checks its row only
// while the book and its title page are shown and the book's title tab is
// not taken out (ENABLEDELMCBENTITLETAB off).
TEST_F(BookTitlesTest, AShownBossTitleChecksItsRowOnlyOnTheShownTitlePage) {
    // Five kills give the chain a reached grade. Without one the row's box would be disabled.
    Kills(10, 5);
    OpenTitles();
    m_pPage->Update(0, 0);
    ASSERT_EQ(m_pPage->m_vecRows.size(), 1u);
    KCheckBox* box = m_pPage->m_vecRows[0].pCheckBox;
    ASSERT_NE(box, nullptr);
    m_Open->ShowWindow(eShow_Display, 0);
    ValueScope<bool> titlePage(m_Open->m_bEntitlePageShown, true);
    struct Case {
        const char* name;
        bool pageShown;
        int32_t tabTakenOut;
        int expected;
    } const cases[] = {
        {"the title page shown", true, 0, 1},
        {"the title page not shown", false, 0, 0},
        {"the title tab taken out", true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case checks the box, so it is cleared each time. Otherwise the cases that
        // expect 0 would see the old check.
        box->SetCheck(0);
        m_Open->m_bEntitlePageShown = c.pageShown;
        Switches().Set(FO_ENABLEDELMCBENTITLETAB, c.tabTakenOut);
        SEntitleBossSetRecord shown;
        shown.wGroup = 7;
        shown.wLevel = 2;
        m_pBoss->ProcRecvEntitleCommand_Setting(shown, &m_Player);
        EXPECT_EQ(box->GetCheck(), c.expected);
    }
}

// A row click shows the row's chain in the information panel, only while
// the book holds its title page.
TEST_F(BookTitlesTest, ARowClickShowsItsChainWhileTheBookHasItsTitlePage) {
    Kills(10, 5);
    OpenTitles();
    m_pPage->Update(0, 0);
    ASSERT_EQ(m_pPage->m_pList->GetItemCount(), 1);
    ASSERT_NE(m_pPage->m_pList->m_pfnItemClick, nullptr);
    // The case without a title page comes first, and the panel is cleared before each click, so
    // three grades can only come from the click made in that round.
    for (bool titlePage : {false, true}) {
        SCOPED_TRACE(titlePage);
        m_Open->m_pEntitlePage = titlePage ? m_pPage : nullptr;
        m_pInfo->ClearData();
        // Calls the list's own callback with row 0, the way a click on that row reaches the page.
        m_pPage->m_pList->m_pfnItemClick(m_pPage->m_pList, 0);
        EXPECT_EQ(m_pInfo->m_vecGrades.size(), titlePage ? 3u : 0u);
    }
}

TEST_F(BookTitlesTest, TheInformationPanelListsTheGrades) {
    Kills(10, 5);
    OpenTitles();
    SEntitleRowRecord row;
    // Five kills lie between the grades of chain 8 at 3 and 8, so the first is reached and the
    // second is not.
    row.nGroup = 8, row.nSuccess = 5, row.nGrade = 1;
    m_pInfo->UpdateData(row, 1);
    ASSERT_EQ(m_pInfo->m_vecGrades.size(), 2u);
    EXPECT_EQ(m_pInfo->m_vecGrades[0].strName, KBasicString(u"Den walker"));
    EXPECT_EQ(m_pInfo->m_vecGrades[0].strCount, KBasicString(u"<17449>3"));
    EXPECT_EQ(m_pInfo->m_vecGrades[0].bReached, 1);
    EXPECT_EQ(m_pInfo->m_vecGrades[1].strCount, KBasicString(u"<17449>8"));
    EXPECT_EQ(m_pInfo->m_vecGrades[1].bReached, 0);
    EXPECT_EQ(LabelText(m_pInfo->m_pCountLabel), u"5/60000");
    EXPECT_EQ(LabelText(m_pInfo->m_pTextLabel), u"Den");
    EXPECT_FALSE(Shown(m_pInfo->m_pCompleteMark));
    EXPECT_EQ(m_pInfo->m_strMapPicture, KBasicString(u"MINIMAP.DEN"));
    EXPECT_EQ(m_pInfo->m_bModelLoaded, 0);
    EXPECT_FALSE(Shown(m_pInfo->m_pTurnBtn1));
    // A boss chain shows its first boss's doll; a type-1 chain removes it.
    row.nGroup = 7, row.bComplete = 1;
    // The doll is that of NPC 10, the member of chain 7. Doll and map picture exclude each other:
    // this call loads the model and empties the picture, and the next one for chain 8 removes the
    // model again.
    m_pInfo->UpdateData(row, 0);
    EXPECT_EQ(m_pInfo->m_bModelLoaded, 1);
    EXPECT_EQ(m_pInfo->m_Doll.m_wNpcID, 10);
    EXPECT_TRUE(Shown(m_pInfo->m_pTurnBtn1));
    EXPECT_TRUE(Shown(m_pInfo->m_pCompleteMark));
    EXPECT_TRUE(m_pInfo->m_strMapPicture.IsEmpty());
    row.nGroup = 8;
    m_pInfo->UpdateData(row, 1);
    EXPECT_EQ(m_pInfo->m_bModelLoaded, 0);
    // An unknown type or chain leaves the panel as it was.
    m_pInfo->UpdateData(row, 65535);
    row.nGroup = 99;
    m_pInfo->UpdateData(row, 0);
    // Two grades are those of chain 8. Chain 7 has three, and a cleared panel would have none, so
    // the count shows that neither of the last two calls has changed the panel.
    EXPECT_EQ(m_pInfo->m_vecGrades.size(), 2u);
    // A count text with a stray conversion prints it as text.
    EXPECT_EQ(std::u16string(KOrvanMCollectBookEntitleInfo::CountLine(KBasicString(u"%s of %d"), 4).View()), u"%s of %d");
}

// What the player reads in the grade list: each grade's name and count, black
// with the reached mark and the reached line when the count reaches it, grey
// and unmarked otherwise.
TEST_F(BookTitlesTest, TheGradeListDrawsTheReachedMarkAndLinesOfEachGrade) {
    OpenTitles();
    SEntitleRowRecord row;
    // No kills are entered for the player here. The list goes by the count in the row it is given,
    // 5, which lies between the grades at 3 and 8.
    row.nGroup = 8, row.nSuccess = 5;
    m_pInfo->UpdateData(row, 1);
    KListCtrl* list = m_pInfo->m_pGradeList;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 2);
    list->m_bHidden = 0;
    EngineTestRenderer renderer;
    renderer.ClearCalls();
    // The rows are drawn in the cache pass of the book's dialog.
    list->RenderWindow(KPoint{0, 0}, 1);
    size_t marks = 0;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"MINIMAP.NPC030") ++marks;
    EXPECT_EQ(marks, 1u) << "only the reached grade is marked";
    constexpr double kBlack = double(0xFF000000u), kGrey = double(0xFFC8C8C8u);
    struct SLine {
        const char16_t* text;
        double colour;
    };
    const SLine lines[] = {{u"Den walker", kBlack}, {u"<17449>3", kBlack}, {u"<17451>", kBlack},
                           {u"Den master", kGrey},  {u"<17449>8", kGrey}};
    size_t reachedLines = 0;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text == u"<17451>") ++reachedLines;
    for (size_t i = 0; i < std::size(lines); ++i) {
        const SLine& line = lines[i];
        SCOPED_TRACE(i);
        bool found = false;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == line.text) {
                found = true;
                EXPECT_EQ(call.args[2], line.colour);
            }
        // Without this a text that was never drawn would pass, since the colour is compared only
        // for calls that match.
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(reachedLines, 1u) << "one reached grade";
}

// The information panel (at (300, 0) in the book at the origin) draws a boss
// chain's doll texture at its own place + (36, 78), and a map chain's picture
// at the origin it is given + (474, 78), scaled to fill 168 x 168.
TEST_F(BookTitlesTest, TheInformationPanelDrawsTheDollOrTheMapAtTheirPlaces) {
    OpenTitles();
    EngineTestRenderer renderer;
    SEntitleRowRecord row;
    row.nGroup = 7, row.nSuccess = 5;
    m_pInfo->UpdateData(row, 0);
    ASSERT_EQ(m_pInfo->m_bModelLoaded, 1);
    renderer.ClearCalls();
    m_pInfo->RenderWindow(KPoint{0, 0}, 0);
    bool doll = false;
    for (const auto& call : renderer.Calls("DrawTileTexture"))
        if (call.object == static_cast<const KTexture*>(m_pInfo->m_Doll.m_pRenderTexture)) {
            doll = true;
            EXPECT_EQ(call.args[2], 300 + 36);
            EXPECT_EQ(call.args[3], 78);
            EXPECT_EQ(call.args[4], 265);
            EXPECT_EQ(call.args[5], 168);
        }
    EXPECT_TRUE(doll);
    // A boss chain has no map picture, and the panel draws no other named picture in this pass
    // either.
    EXPECT_EQ(renderer.Count("DrawTileName"), 0u) << "no map beside a doll";
    row.nGroup = 8;
    m_pInfo->UpdateData(row, 1);
    ASSERT_EQ(m_pInfo->m_strMapPicture, KBasicString(u"MINIMAP.DEN"));
    // The sample tree has no such picture: its size as a texture would give it.
    m_pInfo->m_fMapWidth = 84.0f, m_pInfo->m_fMapHeight = 42.0f;
    renderer.ClearCalls();
    m_pInfo->RenderWindow(KPoint{0, 0}, 0);
    bool map = false;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"MINIMAP.DEN") {
            map = true;
            // The panel's own x of 300 is not added here, unlike for the doll. With it the picture
            // would stand at 774.
            EXPECT_EQ(call.args[2], 474);
            EXPECT_EQ(call.args[3], 78);
            EXPECT_EQ(call.args[4], 84);
            EXPECT_EQ(call.args[5], 42);
            // The size is passed unscaled, and the two scales follow as arguments of their own.
            EXPECT_EQ(call.args[6], 2.0);
            EXPECT_EQ(call.args[7], 4.0);
            EXPECT_EQ(call.args[9], double(0xFFFFFFFFu));
        }
    EXPECT_TRUE(map);
    for (const auto& call : renderer.Calls("DrawTileTexture"))
        EXPECT_NE(call.object, static_cast<const KTexture*>(m_pInfo->m_Doll.m_pRenderTexture)) << "the doll is gone";
}

}  // namespace
