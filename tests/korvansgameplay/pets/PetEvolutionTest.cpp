// The pet test quiz, the evolution windows (the entries, requirement
// lines, stones, button rule, the type window's predictions and request,
// the result window) and the pet merge window: every request carries the
// chosen pet's id, a pet gone sends nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AutoPutTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "MessageWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "character/ModifyManager.h"
#include "input/InputManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "pets/KOrvanPetEvolutionDlg.h"
#include "pets/KOrvanPetEvolutionDlg_CN.h"
#include "pets/KOrvanPetMergeDlg.h"
#include "pets/KOrvanPetTestDlg.h"
#include "base/PetAttrInfo.h"
#include "pets/PetManager.h"
#include "pets/PetMessages.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KItemPicture.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"
#include "ui/KDragDrop.h"

namespace pet_evolution_test {

// The id serves both as the player's 64-bit object id and, cast to 32 bits, as its key in the
// controller bridge, so it has to fit in 32 bits.
constexpr uint64_t kMainId = 0x64;
// SetUp gives kKind a record that leads to kTopKind, and kTopKind a record that leads to kind 0,
// so a pet of kTopKind is listed but cannot evolve. kNoRecordKind gets no record at all, which
// keeps such a pet out of the entry list and makes entry and pet indices differ.
constexpr uint16_t kKind = 54, kTopKind = 55, kNoRecordKind = 56;
// The ids differ in their low half and share a nonzero high half. A request that cut the id to 32
// bits would therefore fail the byte comparison against Id().
constexpr uint64_t kFirst = 0x0000000500000001ull, kSecond = 0x0000000500000002ull, kThird = 0x0000000500000003ull;
// These ids are used directly as indices into the item table, which SetUp sizes to 600, so a new
// one has to stay below that.
constexpr uint32_t kFirstStone = 400, kSecondStone = 401, kRequired = 402, kOtherRequired = 403, kLucky = 404;

// The defaults meet every requirement of the evolution record from SetUp: level 3 of 3,
// familiarity 7500 of 5000, experience 900 of 900 and state 1, which is resting. A test therefore
// changes just the value it is about. The name has to fit in 16 units, because byNameLen takes its
// full size while the loop copies at most 16.
SPetBlock Block(uint64_t id, uint16_t kind, std::u16string name, uint8_t level = 3, uint8_t state = 1) {
    SPetBlock b;
    b.qwPetID = id;
    b.wKindID = kind;
    b.byState = state;
    b.byLevel = level;
    b.wHunger = 5000;
    b.wFamiliar = 7500;
    b.dwExp = 900;
    b.nCurHP = 100;
    b.fQuality = 1.0f;
    b.byNameLen = uint8_t(name.size());
    for (size_t i = 0; i < name.size() && i < 16; ++i) b.szName[i] = name[i];
    for (float& f : b.afAttr) f = 10.0f;
    return b;
}

// Gives the id's eight bytes with the lowest first, as the requests carry it. kSecond,
// 0x0000000500000002, becomes 02 00 00 00 05 00 00 00.
std::vector<uint8_t> Id(uint64_t id) {
    std::vector<uint8_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(id >> (8 * i)));
    return out;
}
// The same low-byte-first order for 32 bits: item id 400 is 0x190 and becomes 90 01 00 00.
std::vector<uint8_t> U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
// The first list is taken by value and returned extended, so calls can be nested to build a
// request field by field while the second argument stays unchanged.
std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PetEvolutionTest : public GameTestFixture {
protected:
    // The order matters: layouts and texts come before the message box and windows that use them,
    // the main player exists before it is published and bound to the bridge, and the record tables
    // are filled before a test opens a window. Pets are left out, so each test sends its own list
    // through Pets().
    void SetUp() override {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        // Each text that a test looks for is distinct, so comparing the shown text also tells
        // which string id the window picked. The entries with placeholders are format strings; the
        // number and type of their arguments have to match what the windows pass in.
        SetUIStrings({{0, u"-"},
                      {13743, u"Evolve now?"},
                      {13798, u"Question one"},
                      {13799, u"Question two"},
                      {13800, u"Question three"},
                      {21146, u"Not yet"},
                      {21147, u"Can evolve"},
                      {21148, u"Out"},
                      {21149, u"Resting"},
                      {21150, u"Dead"},
                      {21151, u"Level needed "},
                      {21152, u"Level ok"},
                      {21153, u"Familiarity short"},
                      {21154, u"Familiarity ok"},
                      {21155, u"Gold short"},
                      {21156, u"Gold ok"},
                      {21157, u"Cannot evolve"},
                      {21163, u"Range %d to %d"},
                      {21164, u"Rate %.1f"},
                      {21165, u"Experience short"},
                      {21166, u"Experience ok"},
                      {21117, u"Physical"},
                      {21122, u"Magic"},
                      {21159, u"Attack"},
                      {21160, u"Defence"},
                      {13872, u"Choose a pet"},
                      {13873, u"Level 70 first"},
                      {13874, u"Pet: %s"},
                      {13875, u"Level: %d"},
                      {13876, u"Fusion value: %d"},
                      {13877, u"Next step: %d"},
                      {13878, u"No further step"},
                      {13746, u"Resting only"},
                      {13809, u"Merge %s?"},
                      {13810, u"Value %d"},
                      {13811, u"Gain %d"}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        Singletons().Fresh<KOrvansWindowManager>();
        KOrvansController::s_pBridge = &Bridge();
        Switches().Set(FO_ENABLEPETSYS, 1);
        m_pMain = std::make_unique<KPlayerBase>();
        m_pMain->m_bDestroyed = 0;
        m_pMain->m_bMainPlayer = 1;
        m_pMain->m_nObjectID = int64_t(kMainId);
        m_pMain->m_nGold = 5000;
        m_pMain->InitItem();
        // The scope puts this player in the global main player pointer for the length of the test.
        // TearDown has to end it before the player is deleted, or the global would point at freed
        // memory.
        m_pMainScope = std::make_unique<ValueScope<KPlayerBase*>>(KPlayerBase::s_pMainPlayer, m_pMain.get());
        m_pListScope = std::make_unique<ValueScope<const IPetAttrList*>>(SPetAttrLists::s_pCurrent, nullptr);
        Bridge().BindKActor(uint32_t(kMainId), 0, m_pMain.get());
        // A fresh manager starts with empty evolution, experience and question tables, so a test
        // sees nothing but the records added here and by Question().
        m_pPets = Singletons().Fresh<CPetManager>();
        // Both evolution records share the same needs: level 3, familiarity 5000 and 1000 gold.
        // The cases in the tests sit right on these limits, so changing a number here means
        // changing the case tables too.
        auto evo = [this](int32_t kind, int32_t evolved, int32_t item) {
            auto record = std::make_unique<SPetEvoData>();
            record->nPetKind = kind;
            record->nEvoKind = evolved;
            record->nEvoItem = item;
            record->nNeedLevel = 3;
            record->nNeedFamiliar = 5000;
            record->nMoney = 1000;
            m_pPets->m_vecPetEvo.push_back(std::move(record));
        };
        // The nonzero item value lets this kind take a second stone and show a success rate. The
        // record below has 0 there, and the stone test relies on that difference.
        evo(kKind, kTopKind, 1);
        evo(kTopKind, 0, 0);
        // One experience record per level, in level order. A level 3 pet is measured against the
        // third value: 900 points are enough and 899 are short.
        for (int32_t need : {100, 400, 900}) {
            auto exp = std::make_unique<SPetExpData>();
            exp->anValue[1] = need;
            m_pPets->m_vecExp.push_back(std::move(exp));
        }
        m_pItems = Singletons().Fresh<CItemManager>();
        // Index 599 is the last one and stays null, because resize leaves empty pointers. The
        // stone range test uses it as an item id without a record.
        m_pItems->m_arrpItemAttr.resize(600);
        // The argument 155 is what StoneRangeLow turns into a lower bound of 15. The second stone
        // has no argument, which gives 0.
        Item(kFirstStone, KOrvanPetEvolutionDlg::kFirstStoneClass, {155});
        Item(kSecondStone, KOrvanPetEvolutionDlg::kSecondStoneClass);
        Item(kRequired, KOrvanPetMergeDlg::kRequirementClass);
        Item(kOtherRequired, KOrvanPetMergeDlg::kRequirementClass);
        Item(kLucky, KOrvanPetMergeDlg::kLuckyStoneClass);
        m_pBackpack = static_cast<KOrvanBackpackMainDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 200, 300, 2, 1, 1));
    }
    // The bridge and the global main player pointer hold plain pointers to the player, so both let
    // go of it before it is deleted. The destroyed flag, cleared in SetUp, is set again just
    // before the deletion.
    void TearDown() override {
        Bridge().UnBind(uint32_t(kMainId), 0);
        KOrvansController::s_pBridge = nullptr;
        m_pMainScope.reset();
        m_pListScope.reset();
        m_pMain->m_bDestroyed = 1;
        m_pMain.reset();
    }
    // Writes the record into the slot of its own id and replaces one already there. The stone
    // range test uses this to swap the first stone's argument for a negative one and back again.
    // The table does not grow here, so the id has to be below 600.
    void Item(uint32_t id, uint16_t classify, std::vector<int32_t> args = {}) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = classify;
        attr->byFunction = 8;  // the class gives the argument count (one for class 215)
        attr->byMaxStack = 10;
        attr->strItemName = KBasicString(u"Stone");
        attr->strIconName = KBasicString(u"ICON.STONE");
        attr->pnArgument = args;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    }
    // Adds one question to the tables. yes and no are the ids of the next question, with 0 for
    // none; yesEnds says whether Yes finishes the quiz, and end is the value that an ending answer
    // puts into the request. A question that is no start question can be reached only through
    // another one's answer.
    void Question(int32_t id, int32_t text, int32_t yes, int32_t no, int32_t yesEnds, int32_t end, bool start) {
        auto q = std::make_unique<SPetEvoQuestData>();
        *q = SPetEvoQuestData{id, start ? 1 : 0, text, yes, no, yesEnds, end};
        // The map keeps a plain pointer while the vector below owns the record, so the pointer has
        // to be taken before the move empties q. It stays valid when the vector grows, because the
        // record itself stays where it is on the heap.
        m_pPets->m_mapEvoQuest[id] = q.get();
        // Start questions are kept in the order of the calls, and the quiz draws an index into
        // this list, not a question id. With questions 1 and 4 as starts, index 1 means question
        // 4.
        if (start) m_pPets->m_vecStartQuest.push_back(id);
        m_pPets->m_vecEvoQuest.push_back(std::move(q));
    }
    // Feeds the pets in as the server's list message, so the client's own handler fills the
    // player. The new list takes the place of the old one: sending it without a pet is how the
    // tests make that pet disappear. The count is a single byte. A failed assertion here leaves
    // just this helper, and the calling test goes on.
    void Pets(const std::vector<SPetBlock>& blocks) {
        CMessageWriter w;
        w.WriteZeros(8);
        w.WriteU8(uint8_t(blocks.size()));
        w.WriteU8(0);
        w.WriteZeros(2);
        for (const SPetBlock& b : blocks)
            for (uint8_t byte : b.Bytes()) w.WriteU8(byte);
        ASSERT_EQ(Dispatch(82, 3, w), 0);
    }
    // Returns each sent message of main type 82 as its command byte followed by the payload. Other
    // message types are skipped, so comparing the whole result checks the bytes, the order and the
    // number of pet requests at once.
    std::vector<std::vector<uint8_t>> PetRequests() {
        std::vector<std::vector<uint8_t>> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 82) {
                std::vector<uint8_t> bytes{m.byCmdType};
                bytes.insert(bytes.end(), m.payload.begin(), m.payload.end());
                out.push_back(bytes);
            }
        return out;
    }
    // Builds a list widget with four rows and its scroll bar. The children are added before
    // InitWindow, and the rows come first so that row i of the widget is child i.
    static void AddList(KWindowBase* parent, const char16_t* kind) {
        auto* list = parent->AddClientWindow(kind, 0, 0, 200, 100, 0, 0);
        for (int32_t i = 0; i < 4; ++i) list->AddClientWindow(u"KTextButton", 0, 22 * i, 180, 20, 0, 1);
        list->AddClientWindow(u"KScrollBar", 180, 0, 15, 88, 0, 1);
        list->InitWindow();
    }
    // Builds a text panel from an editor and its scroll bar, in that order, and initializes it
    // after both exist.
    static void AddLines(KWindowBase* parent, const char16_t* kind) {
        auto* lines = parent->AddClientWindow(kind, 0, 100, 200, 100, 0, 0);
        lines->AddClientWindow(u"KRichEditor", 0, 0, 180, 100, 0, 1);
        lines->AddClientWindow(u"KScrollBar", 180, 0, 15, 100, 0, 1);
        lines->InitWindow();
    }
    // The window is left hidden, so the test's own show call is what draws the start question. A
    // test therefore sets the pet, the stones and the random draw before it shows the window.
    KOrvanPetTestDlg* MakeTest() {
        auto* test = static_cast<KOrvanPetTestDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetTestDlg", 0, 0, 320, 200, 2, 0, 0));
        test->AddClientWindow(u"KRichEditor", 0, 0, 300, 100, 0, 1);
        for (int32_t i = 0; i < 3; ++i) test->AddClientWindow(u"KButton", 20 * i, 150, 20, 20, 0, 1);
        test->InitWindow();
        test->ShowWindow(eShow_Hide, 0);
        return test;
    }
    // The loop counters follow the child positions: two guide triggers at 0 and 1, buttons at 2 to
    // 4, plain windows at 5 to 13, then the list, the panel and the two stone pictures. Adding a
    // child in the middle shifts all that follow. The position can be chosen so that the drawing
    // test can tell window coordinates from screen coordinates.
    KOrvanPetEvolutionDlg* MakeEvolution(int32_t x = 0, int32_t y = 0) {
        auto* window = static_cast<KOrvanPetEvolutionDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanPetEvolutionDlg", x, y, 310, 480, 2, 0, 0));
        window->AddClientWindow(u"KOrvanTriggerTipWindow", 0, 0, 20, 20, 0, 1);
        window->AddClientWindow(u"KOrvanTriggerTipWindow", 0, 0, 20, 20, 0, 1);
        for (int32_t i = 2; i <= 4; ++i) window->AddClientWindow(u"KButton", 20 * i, 400, 20, 20, 0, 1);
        for (int32_t i = 5; i <= 13; ++i) window->AddClientWindow(u"KWindowBase", 0, 0, 8, 8, 0, 1);
        AddList(window, u"KOrvanPetEvolutionList");
        AddLines(window, u"KOrvanPetEvolutionState");
        window->AddClientWindow(u"KItemPicture", 100, 320, 32, 32, 0, 1);
        window->AddClientWindow(u"KItemPicture", 200, 320, 32, 32, 0, 1);
        window->InitWindow();
        window->ShowWindow(eShow_Hide, 0);
        return window;
    }
    static std::u16string Shown(const KOrvanPetTestDlg* test) { return std::u16string(test->m_strShown.View()); }

    // Members are destroyed in reverse order, so the scopes declared below the player would also
    // end before it if TearDown had not already reset them.
    std::unique_ptr<KPlayerBase> m_pMain;
    std::unique_ptr<ValueScope<KPlayerBase*>> m_pMainScope;
    std::unique_ptr<ValueScope<const IPetAttrList*>> m_pListScope;
    // Borrowed pointers: the singleton helper and the window manager provide these objects, and
    // the fixture does not delete them.
    CPetManager* m_pPets = nullptr;
    CItemManager* m_pItems = nullptr;
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
};

// ---------------------------------------------------------------- the quiz

TEST_F(PetEvolutionTest, TheQuizWalksByItsAnswersAndSendsOneRequestWithThePathsEndValue) {
    // 1 (start): Yes 2, No 3. 2: Yes ends (value 1), No ends with 1 too.
    // 3: Yes leads nowhere and does not end, No ends with 2. 4 (start): a
    // dead end either way.
    Question(1, 13798, 2, 3, 0, 0, true);
    Question(2, 13799, 0, 0, 1, 1, false);
    Question(3, 13800, 0, 0, 0, 2, false);
    Question(4, 13800, 0, 0, 0, 0, true);
    // Two pets, with the second one chosen, so a request built from pet index 0 would carry the
    // wrong id.
    Pets({Block(kFirst, kKind, u"Ember"), Block(kSecond, kKind, u"Blaze")});
    KOrvanPetTestDlg* test = MakeTest();
    // Each row is one walk. In NYNY, No leads from question 1 to 3, Yes stays there because it
    // neither leads on nor ends, No ends the quiz with value 2 and brings up the closing text, and
    // the last Yes sends that 2. Reaching the closing text alone sends nothing, as the row YY
    // shows.
    struct Case {
        int32_t start;       // the drawn start question's index
        const char* answers;  // Y and N in order
        std::u16string shown;
        int32_t sent;  // the request's end value, -1 none
        bool visible;
    } const cases[] = {
        {0, "YY", u"Evolve now?", -1, true},
        {0, "YYY", u"Evolve now?", 1, true},
        {0, "YYYY", u"Evolve now?", 1, true},  // one request, the buttons disabled after it
        {0, "YNN", u"Evolve now?", -1, false},  // No on the closing text leaves
        {0, "NY", u"Question three", -1, true},  // a Yes that neither leads nor ends
        {0, "NYNY", u"Evolve now?", 2, true},
        {1, "YNYN", u"Question three", -1, true},  // the dead end keeps its text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        // Pins the draw for one pass of the loop. The plus signs turn the two lambdas into plain
        // function pointers; without them the two branches would have different types and the
        // conditional would not compile.
        ValueScope<CPetManager::RandomIndex> draw(CPetManager::s_pfnRandomIndex,
                                                  c.start == 0 ? +[](int32_t) { return 0; } : +[](int32_t) { return 1; });
        // All walks share one window. After a walk that sent a request, OnCancel no longer closes
        // it, but a direct hide still does, and the show further down starts the next walk from a
        // newly drawn question.
        test->ShowWindow(eShow_Hide, 0);
        test->SetPet(1, kSecond);
        test->SetStones(kFirstStone, 0);
        test->ShowWindow(eShow_Show, 0);
        Sent().Clear();
        // The handlers are called directly, so a disabled button does not stop them. In YYYY the
        // fourth call still reaches OnBtnYes, and the handler itself has to refuse the second
        // request.
        for (const char* a = c.answers; *a; ++a) *a == 'Y' ? test->OnBtnYes() : test->OnBtnNo();
        EXPECT_EQ(Shown(test), c.shown);
        EXPECT_EQ(test->IsVisible(), c.visible);
        std::vector<std::vector<uint8_t>> expected;
        // The request is 21 bytes: command 12, the eight bytes of the pet id, both stones as
        // 32-bit ids with 0 for an empty one, and the end value as 32 bits. The end values here
        // are below 256, so one byte and three zeros are enough.
        if (c.sent >= 0)
            expected.push_back(Cat(Cat(Cat(Cat({12}, Id(kSecond)), U32(kFirstStone)), U32(0)), {uint8_t(c.sent), 0, 0, 0}));
        EXPECT_EQ(PetRequests(), expected);
        if (c.sent >= 0) {
            EXPECT_EQ(test->m_pYesBtn->m_nButtonState, eButtonState_Disabled);
            test->OnCancel();
            EXPECT_TRUE(test->IsVisible()) << "no close while the request waits for its answer";
        }
    }
}

TEST_F(PetEvolutionTest, TheServersAnswerClosesTheQuizAndAPetGoneSendsNothing) {
    // A single question whose Yes ends the quiz, so the first Yes brings up the closing text and
    // the second one sends.
    Question(1, 13798, 0, 0, 1, 1, true);
    Pets({Block(kFirst, kKind, u"Ember"), Block(kSecond, kKind, u"Blaze")});
    KOrvanPetTestDlg* test = MakeTest();
    // The answer (82/1 code 16 or 45) hides the waiting quiz.
    for (uint8_t code : {16, 45}) {
        SCOPED_TRACE(int(code));
        test->SetPet(0, kFirst);
        test->ShowWindow(eShow_Show, 0);
        test->OnBtnYes();
        test->OnBtnYes();
        ASSERT_EQ(test->m_bSent, 1);
        // The answer names the pet by its id and then gives the code. Both codes have to hide the
        // quiz and clear the sent flag, or the next pass could not send again.
        CMessageWriter w;
        w.WriteU64(kFirst);
        w.WriteU8(code);
        ASSERT_EQ(Dispatch(82, 1, w), 0);
        EXPECT_FALSE(test->IsVisible());
        EXPECT_EQ(test->m_bSent, 0);
    }
    // The pet the evolution window chose went: nothing for pet id 0, the
    // window closes with a line.
    test->SetPet(1, kSecond);
    test->ShowWindow(eShow_Show, 0);
    // This Yes gets as far as the closing text. The pet then vanishes before the confirming Yes,
    // which is the one that looks the pet up and would send.
    test->OnBtnYes();
    Pets({Block(kFirst, kKind, u"Ember")});
    // Drops the two requests that the passes above sent, so the empty list below speaks for the
    // missing pet alone.
    Sent().Clear();
    KLogCapture log;
    test->OnBtnYes();
    EXPECT_TRUE(PetRequests().empty());
    EXPECT_FALSE(test->IsVisible());
    EXPECT_TRUE(log.Contains(u"the chosen pet is gone")) << log.Dump();
}

TEST_F(PetEvolutionTest, AQuizWithoutStartQuestionLogsOnceAndKeepsItsAnswersDisabled) {
    // The table is not empty, but its one question is not marked as a start, so the quiz has
    // nothing to draw.
    Question(2, 13799, 0, 0, 1, 1, false);
    KOrvanPetTestDlg* test = MakeTest();
    KLogCapture log;
    // Opening the window twice shows that the log line is written once and not on every show. The
    // direct Yes call covers the handler running without a current question.
    for (int32_t i = 0; i < 2; ++i) {
        test->ShowWindow(eShow_Show, 0);
        EXPECT_EQ(test->m_pYesBtn->m_nButtonState, eButtonState_Disabled);
        EXPECT_EQ(test->m_pNoBtn->m_nButtonState, eButtonState_Disabled);
        test->OnBtnYes();
        test->ShowWindow(eShow_Hide, 0);
    }
    EXPECT_EQ(log.Count(u"has no start question"), 1u) << log.Dump();
    EXPECT_TRUE(PetRequests().empty());
}

// ---------------------------------------------------------------- the evolution window

TEST_F(PetEvolutionTest, EntriesKeepTheirPetsAndTheButtonFollowsEveryRequirement) {
    KOrvanPetEvolutionDlg* window = MakeEvolution();
    KOrvanPetTestDlg* test = MakeTest();
    // The ready row uses the lowest values that pass: level 3, familiarity 5000, experience 900
    // and 1000 gold. Each row marked short lowers one of them by one, and the state rows change
    // just the state, so a failing row points at a single requirement.
    struct Case {
        const char* what;
        uint8_t level, state;
        uint16_t familiar;
        uint32_t exp;
        int64_t gold;
        uint16_t kind;
        std::u16string summary;
        bool enabled;
    } const cases[] = {
        {"ready", 3, 1, 5000, 900, 1000, kKind, u"Can evolve", true},
        {"level short", 2, 1, 5000, 900, 1000, kKind, u"Not yet", false},
        {"out", 3, 0, 5000, 900, 1000, kKind, u"Not yet", false},
        {"dead", 3, 2, 5000, 900, 1000, kKind, u"Not yet", false},
        {"second out-state", 3, 3, 5000, 900, 1000, kKind, u"Not yet", false},
        {"familiarity short", 3, 1, 4999, 900, 1000, kKind, u"Not yet", false},
        {"experience short", 3, 1, 5000, 899, 1000, kKind, u"Not yet", false},
        {"gold short", 3, 1, 5000, 900, 999, kKind, u"Not yet", false},
        {"no evolved kind", 3, 1, 9000, 900, 1000, kTopKind, u"Cannot evolve", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A pet without an evolution record first: it gets no entry, so the
        // entry index and the pet index differ.
        SPetBlock b = Block(kSecond, c.kind, u"Blaze", c.level, c.state);
        b.wFamiliar = c.familiar;
        b.dwExp = c.exp;
        Pets({Block(kFirst, kNoRecordKind, u"Ember"), b});
        m_pMain->m_nGold = c.gold;
        // The entries, the choice and the requirement check are built up again by a hide followed
        // by a show. The pets and the gold are set before that, so the window sees this case's
        // values.
        window->ShowWindow(eShow_Hide, 0);
        window->ShowWindow(eShow_Show, 0);
        ASSERT_EQ(window->m_vecEntry.size(), 1u);
        EXPECT_EQ(window->m_vecEntry[0]->qwPetID, kSecond);
        EXPECT_FALSE(window->m_pList->m_apRow[0]->IsHidden());
        EXPECT_TRUE(window->m_pList->m_apRow[1]->IsHidden());
        // Stands for a click on the first row. Row 0 is entry 0, which is the pet at index 1
        // because the pet without a record got no entry.
        window->m_pList->OnCommand(KOrvanPetEvolutionList::kRowCommand, 0);
        ASSERT_FALSE(window->m_pState->m_vecLines.empty());
        EXPECT_EQ(std::u16string(window->m_pState->m_vecLines[0].View()), c.summary);
        EXPECT_EQ(window->m_pEvolveBtn->m_nButtonState, c.enabled ? eButtonState_Normal : eButtonState_Disabled);
        // Holds for each case, including the kind that cannot evolve, because both records ask for
        // 1000 gold. The line shows the price whether or not the player can pay it.
        EXPECT_EQ(std::u16string(window->m_strNeedMoney.View()), u"1000");
        // The quiz may still be open from an earlier case. OnPetEvolution is then called directly,
        // so with a requirement missing the handler has to refuse by itself and cannot lean on the
        // disabled button.
        test->ShowWindow(eShow_Hide, 0);
        window->OnPetEvolution();
        EXPECT_EQ(test->IsVisible(), c.enabled);
        if (c.enabled) {
            EXPECT_EQ(test->m_qwPetID, kSecond) << "the test gets the entry's pet, not pet index 0";
            EXPECT_EQ(test->m_nPetIndex, 1);
        }
    }
    // Hiding and showing again: no choice, no stones, "0" needed.
    window->ShowWindow(eShow_Hide, 0);
    window->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(window->m_nSelected, -1);
    EXPECT_EQ(std::u16string(window->m_strNeedMoney.View()), u"0");
    // Destroying the window lets go of its entries first.
    ASSERT_FALSE(window->m_vecEntry.empty());
    // The show above filled the entries again, which the check before this line makes sure of.
    // Without it, the empty list after Destroy would prove nothing.
    window->Destroy();
    EXPECT_TRUE(window->m_vecEntry.empty());
}

// The list's scroll range is the entries past the bar's visible span, none
// below 0; a bar without a span leaves every entry to scroll.
TEST_F(PetEvolutionTest, TheListScrollsOverTheEntriesPastTheBarsSpan) {
    KOrvanPetEvolutionDlg* window = MakeEvolution();
    KScrollBarBase* bar = window->m_pList->m_pScrollBar;
    ASSERT_NE(bar, nullptr);
    Pets({Block(kFirst, kKind, u"Ember"), Block(kSecond, kKind, u"Blaze"), Block(kThird, kKind, u"Cinder")});
    // With three entries the range is 3 minus the span and not below 0: a span of 0 gives 3, a
    // span of 1 gives 2, and a span of 4 would give -1 and is held at 0.
    const struct {
        int32_t span, range;
    } cases[] = {{0, 3}, {1, 2}, {4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        // The span has to be set before the window is shown again, because showing it is what
        // works out the range.
        bar->m_nViewRange = c.span;
        window->ShowWindow(eShow_Hide, 0);
        window->ShowWindow(eShow_Show, 0);
        ASSERT_EQ(window->m_vecEntry.size(), 3u);
        EXPECT_EQ(bar->m_nRange, c.range);
    }
}

TEST_F(PetEvolutionTest, TheStoneLinesAndSlotsFollowTheStonesAndTheRecord) {
    // No stone and an id without an item record both give the default lower bound of -20. A
    // stone's bound is its argument divided by 10, so 155 gives 15, and a stone without an
    // argument gives 0.
    struct Range {
        uint32_t stone;
        int32_t low;
    } const ranges[] = {{0, -20}, {kFirstStone, 15}, {kSecondStone, 0}, {599, -20}};
    for (const Range& r : ranges) EXPECT_EQ(KOrvanPetEvolutionDlg::StoneRangeLow(r.stone), r.low) << r.stone;
    // A negative argument tells truncation from rounding down: -155 / 10 is -15 when cut toward
    // zero, while rounding down would give -16.
    Item(kFirstStone, KOrvanPetEvolutionDlg::kFirstStoneClass, {-155});
    EXPECT_EQ(KOrvanPetEvolutionDlg::StoneRangeLow(kFirstStone), -15) << "toward zero";
    // Puts the usual argument back, because the range line checked further down expects 15.
    Item(kFirstStone, KOrvanPetEvolutionDlg::kFirstStoneClass, {155});
    // The rate is the factor times 5, plus 10 when the second stone is in: 2 x 5 = 10 without it
    // and 20 with it.
    EXPECT_DOUBLE_EQ(KOrvanPetEvolutionDlg::SuccessRate(2.0f, false), 10.0);
    EXPECT_DOUBLE_EQ(KOrvanPetEvolutionDlg::SuccessRate(2.0f, true), 20.0);

    m_pMain->GetItemAreaMain()->PutItem(74, kFirstStone, 1);
    m_pMain->GetItemAreaMain()->PutItem(75, kSecondStone, 1);
    Pets({Block(kFirst, kKind, u"Ember"), Block(kSecond, kTopKind, u"Blaze")});
    KOrvanPetEvolutionDlg* window = MakeEvolution();
    window->ShowWindow(eShow_Show, 0);
    // PutStone takes the target slot, the item id and the backpack index. It refuses without a
    // chosen pet, for a stone of the other slot's class, and when the item at that index is not
    // the one named; index 75 holds the second stone.
    EXPECT_FALSE(window->PutStone(KOrvanPetEvolutionDlg::kFirstSlotSubId, kFirstStone, 74)) << "no pet chosen";
    window->SelectEntry(0);
    EXPECT_FALSE(window->PutStone(KOrvanPetEvolutionDlg::kSecondSlotSubId, kFirstStone, 74)) << "wrong class";
    EXPECT_FALSE(window->PutStone(KOrvanPetEvolutionDlg::kFirstSlotSubId, kFirstStone, 75)) << "not at that place";
    EXPECT_TRUE(window->PutStone(KOrvanPetEvolutionDlg::kFirstSlotSubId, kFirstStone, 74));
    EXPECT_TRUE(window->PutStone(KOrvanPetEvolutionDlg::kSecondSlotSubId, kSecondStone, 75));
    EXPECT_EQ(window->m_oOriginAssureValueStone.nIndex, 74);
    EXPECT_FALSE(window->m_apStonePic[0]->IsHidden());
    const std::vector<KBasicString>& lines = window->m_pState->m_vecLines;
    // The panel has a fixed set of lines here: index 6 is the range and index 7 the rate. The
    // tests read them by position, so inserting a line means changing these indices.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(std::u16string(lines[6].View()), u"Range 15 to 20");
    EXPECT_EQ(std::u16string(lines[7].View()), u"Rate 10.0") << "PETEVOLUTIONRATE 0 x 5 + 10 with the second stone";
    // A stone sold while it sat in its slot: the test does not open, the
    // slots are emptied, a line names it.
    KOrvanPetTestDlg* test = MakeTest();
    ASSERT_EQ(window->m_pEvolveBtn->m_nButtonState, eButtonState_Normal);
    // Taking the item straight out of the backpack leaves the window with its old slots and an
    // enabled button. OnPetEvolution therefore has to check again that each stone still lies where
    // it was taken from.
    m_pMain->GetItemAreaMain()->RemoveItem(75);
    {
        KLogCapture log;
        window->OnPetEvolution();
        EXPECT_FALSE(test->IsVisible());
        EXPECT_TRUE(window->m_oDevineBeastStone.IsEmpty());
        EXPECT_TRUE(log.Contains(u"stone 401 left backpack slot 75")) << log.Dump();
    }
    // The failed attempt emptied both slots, although just the second stone was missing, so both
    // stones are put in again before the attempt that succeeds.
    m_pMain->GetItemAreaMain()->PutItem(75, kSecondStone, 1);
    ASSERT_TRUE(window->PutStone(KOrvanPetEvolutionDlg::kFirstSlotSubId, kFirstStone, 74));
    ASSERT_TRUE(window->PutStone(KOrvanPetEvolutionDlg::kSecondSlotSubId, kSecondStone, 75));
    window->OnPetEvolution();
    EXPECT_TRUE(test->IsVisible());
    EXPECT_EQ(test->m_unFirstStone, kFirstStone);
    EXPECT_EQ(test->m_unSecondStone, kSecondStone);
    test->ShowWindow(eShow_Hide, 0);
    // Choosing another pet clears both stones; a record without an
    // evolution item value takes no second stone and shows no rate.
    window->SelectEntry(1);
    EXPECT_TRUE(window->m_oOriginAssureValueStone.IsEmpty());
    EXPECT_TRUE(window->m_oDevineBeastStone.IsEmpty());
    // Entry 1 is of kTopKind, whose record has 0 as its evolution item value. The rate line is
    // still there but empty, and with the first stone cleared the range falls back to -20.
    EXPECT_FALSE(window->PutStone(KOrvanPetEvolutionDlg::kSecondSlotSubId, kSecondStone, 75));
    EXPECT_TRUE(window->m_pState->m_vecLines[7].IsEmpty());
    EXPECT_EQ(std::u16string(window->m_pState->m_vecLines[6].View()), u"Range -20 to 20");
}

// A stone dropped on the window goes into the slot under the cursor when
// it is of that slot's class; dropped elsewhere on the window it is taken
// by neither slot.
TEST_F(PetEvolutionTest, AStoneDropFillsOnlyTheSlotUnderTheCursor) {
    // The drop handler finds the target slot from the cursor position, so the test needs an input
    // manager whose cursor it can place by hand.
    CInputManager* input = Singletons().Fresh<CInputManager>();
    m_pMain->GetItemAreaMain()->PutItem(74, kFirstStone, 1);
    m_pMain->GetItemAreaMain()->PutItem(75, kSecondStone, 1);
    Pets({Block(kFirst, kKind, u"Ember")});
    KOrvanPetEvolutionDlg* window = MakeEvolution();
    window->ShowWindow(eShow_Show, 0);
    window->SelectEntry(0);
    auto drag = [](uint32_t item, uint16_t slot) {
        SDragData d;
        d.m_wDragType = 0;
        d.m_wSourceKind = 1;
        d.m_dwItemId = item;
        d.m_wSlotIndex = slot;
        return d;
    };
    // Aims two pixels inside the top left corner, so the point lies within the picture and not on
    // its edge.
    auto cursorOn = [input](const KWindowBase* w) {
        const KPoint at = w->GetWindowPos();
        input->m_ptCursor.x = float(at.x + 2);
        input->m_ptCursor.y = float(at.y + 2);
    };
    // The rows pair each stone with no slot, with the other stone's slot and with its own. A stone
    // is taken in the last pairing alone, and the other slot stays at 0 there.
    struct Case {
        const char* where;
        int32_t slot;  // the picture under the cursor, -1 none
        uint32_t item;
        uint16_t backpackSlot;
        uint32_t first, second;  // the slots afterwards
    } const cases[] = {
        {"the first stone off both slots", -1, kFirstStone, 74, 0, 0},
        {"the second stone off both slots", -1, kSecondStone, 75, 0, 0},
        {"the first stone on the second slot", 1, kFirstStone, 74, 0, 0},
        {"the second stone on the first slot", 0, kSecondStone, 75, 0, 0},
        {"the first stone on its slot", 0, kFirstStone, 74, kFirstStone, 0},
        {"the second stone on its slot", 1, kSecondStone, 75, 0, kSecondStone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Empties both slots, so a stone accepted in one case cannot pass for a result of the
        // next.
        window->CleanStoneData();
        if (c.slot >= 0) {
            cursorOn(window->m_apStonePic[c.slot]);
        } else {
            input->m_ptCursor.x = 5.0f;  // over the window, away from the pictures
            input->m_ptCursor.y = 460.0f;
        }
        SDragData d = drag(c.item, c.backpackSlot);
        // The handler returns 1 for a refused stone as well, so the return value does not tell
        // whether the stone was taken; the two slots below do.
        EXPECT_EQ(window->OnDrop(&d), 1);
        EXPECT_EQ(window->m_oOriginAssureValueStone.unItemID, c.first);
        EXPECT_EQ(window->m_oDevineBeastStone.unItemID, c.second);
    }
}

// The guide triggers over the empty stone slots give the text of their
// guide record (types 0 and 1) while ENABLEIBITEMGUIDEINFO is on; nothing
// else of the window has a tip.
TEST_F(PetEvolutionTest, TheStoneGuideTriggersGiveTheirGuideTip) {
    CItemFunctionManager* guides = Singletons().Fresh<CItemFunctionManager>();
    // Gives each trigger its own record, type 0 with text 5000 and type 1 with text 5001.
    for (int32_t type : {0, 1}) {
        auto* record = new SIBITEMGUIDEINFO;
        record->wFuncType = uint16_t(type);
        record->nTextID = 5000 + type;
        guides->SetIBItemGuideInfo(type, record);
    }
    KOrvanPetEvolutionDlg* window = MakeEvolution();
    window->ShowWindow(eShow_Show, 0);
    // QueryTipData returns 0 when it hands out a tip and 1 when there is none. A tip needs the
    // switch on, one of the two triggers as the hovered window and the index -1; each refused row
    // breaks one of these.
    struct Case {
        const char* what;
        int32_t switchOn;
        KWindowBase* hovered;
        int32_t index;
        int expected;
    } const cases[] = {
        {"first trigger", 1, window->m_apGuide[0], -1, 0},
        {"second trigger", 1, window->m_apGuide[1], -1, 0},
        {"switch off", 0, window->m_apGuide[0], -1, 1},
        {"another index", 1, window->m_apGuide[0], 0, 1},
        {"another child", 1, window->m_pEvolveBtn, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Switches().Set(FO_ENABLEIBITEMGUIDEINFO, c.switchOn);
        // Starts as null in each case, so the check below also shows that a refused query leaves
        // the pointer alone.
        KFormattedTextData* tip = nullptr;
        int32_t start = 0, direction = 0;
        EXPECT_EQ(window->QueryTipData(c.hovered, &tip, &start, &direction, c.index), c.expected);
        EXPECT_EQ(tip, c.expected == 0 ? &window->m_TipData : nullptr);
    }
    // The last case left the switch on, so the refusal below comes from the missing record and
    // from nothing else.
    guides->SetIBItemGuideInfo(1, nullptr);
    KFormattedTextData* tip = nullptr;
    EXPECT_EQ(window->QueryTipData(window->m_apGuide[1], &tip, nullptr, nullptr, -1), 1) << "no guide record";
}

// Both evolution windows draw their title at (65, 23) and the two money
// lines ending at x = 273 at y = 428 and 453 into their cache, in the
// window's own coordinates (the windows stand at (30, 40)), under their
// children: a frame that finds the cache valid draws none of them again.
TEST_F(PetEvolutionTest, BothEvolutionWindowsDrawTitleAndMoneyIntoTheirCache) {
    Pets({Block(kFirst, kKind, u"Ember")});
    m_pMain->m_nGold = 5000;
    KOrvanPetEvolutionDlg* window = MakeEvolution(30, 40);
    // This window has its own child order: buttons at 0 to 2, plain windows at 3 to 8, then the
    // list and the panel. It has no guide triggers and no stone pictures.
    auto* cn = static_cast<KOrvanPetEvolutionDlg_CN*>(
        UI().Manager()->CreateKDialog(u"KOrvanPetEvolutionDlg_CN", 30, 40, 310, 480, 2, 0, 0));
    for (int32_t i = 0; i <= 2; ++i) cn->AddClientWindow(u"KButton", 20 * i, 400, 20, 20, 0, 1);
    for (int32_t i = 3; i <= 8; ++i) cn->AddClientWindow(u"KWindowBase", 0, 0, 8, 8, 0, 1);
    AddList(cn, u"KOrvanPetEvolutionList_CN");
    AddLines(cn, u"KOrvanPetEvolutionState_CN");
    cn->InitWindow();
    cn->ShowWindow(eShow_Hide, 0);
    EngineTestRenderer renderer;
    // A fixed width makes the right-aligned positions predictable: one digit starts at 273 - 7 =
    // 266, and the four digits of 5000 start at 273 - 28 = 245.
    renderer.m_fCharWidth = 7.0f;
    struct Case {
        const char* what;
        KDialogBase* dialog;
        KBasicString* title;
    } const cases[] = {{"evolution window", window, &window->m_strTitle}, {"CN evolution window", cn, &cn->m_strTitle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.dialog->ShowWindow(eShow_Show, 0);
        *c.title = KBasicString(u"Evolve");
        // The title was changed after the show, so the cache has to be marked stale, or the next
        // frame could reuse a picture without the new text.
        c.dialog->OnDirtyNotify();
        renderer.ClearCalls();
        c.dialog->RenderWindow(KPoint{0, 0}, 0);
        // Finds the first recorded text call with exactly this text and returns where it was
        // drawn, or (-1, -1) when the text was not drawn. The second frame below relies on that
        // pair to show that the cache was reused.
        const auto at = [&renderer](const std::u16string& text) {
            for (const auto& call : renderer.Calls("DrawText"))
                if (call.text == text) return std::pair<double, double>{call.args[0], call.args[1]};
            return std::pair<double, double>{-1, -1};
        };
        EXPECT_EQ(at(u"Evolve"), (std::pair<double, double>{65, 23}));
        // No pet has been chosen, so the needed money is 0 here although the pet's record asks for
        // 1000.
        EXPECT_EQ(at(u"0"), (std::pair<double, double>{273 - 7, 428})) << "the needed money";
        EXPECT_EQ(at(u"5000"), (std::pair<double, double>{273 - 4 * 7, 453})) << "the player's money";
        renderer.ClearCalls();
        c.dialog->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(at(u"Evolve"), (std::pair<double, double>{-1, -1})) << "kept in the cache";
        EXPECT_EQ(at(u"5000"), (std::pair<double, double>{-1, -1})) << "kept in the cache";
        c.dialog->ShowWindow(eShow_Hide, 0);
    }
}

// ---------------------------------------------------------------- the CN windows

TEST_F(PetEvolutionTest, TheTypeWindowsCodesPredictionLinesAndRequest) {
    // The code is not the entry index plus one: entries 1 and 2 map to 3 and 2. An entry outside 0
    // to 3, such as -1 for no selection, gives 0.
    struct Code {
        int32_t entry, code;
    } const codes[] = {{0, 1}, {1, 3}, {2, 2}, {3, 4}, {4, 0}, {-1, 0}};
    for (const Code& c : codes) EXPECT_EQ(KOrvanPetEvolutionTypeDlg_CN::TypeCode(c.entry), c.code) << c.entry;
    // All values are printed with two decimals. The flag changes just the separator of the
    // predicted range: a spaced tilde when it is set, a full-width one without spaces when it is
    // not.
    struct Line {
        bool english;
        std::u16string text;
    } const lines[] = {{false, u"Attack 12.50 → 20.25～30.00"}, {true, u"Attack 12.50 → 20.25 ~ 30.00"}};
    for (const Line& l : lines)
        EXPECT_EQ(std::u16string(
                      KOrvanPetEvolutionTypeDlg_CN::PredictionLine(KBasicString(u"Attack"), 12.5f, 20.25, 30.0, l.english)
                          .View()),
                  l.text);
    // The rows fit value + step / 5 + cap x feed / 100. The last one gives 10 + 10 / 5 + 1 x 100 /
    // 100 = 13. The first shows that the cap adds nothing while the feed is 0.
    struct Now {
        float value;
        int32_t step, feed;
        float cap, now;
    } const nows[] = {{10.0f, 0, 0, 5.0f, 10.0f}, {10.0f, 5, 0, 5.0f, 11.0f}, {10.0f, 0, 50, 4.0f, 12.0f},
                      {10.0f, 10, 100, 1.0f, 13.0f}};
    for (const Now& n : nows)
        EXPECT_FLOAT_EQ(KOrvanPetEvolutionTypeDlg_CN::CurrentValue(n.value, n.step, n.feed, n.cap), n.now);

    // Entry 1 of the combo sends type code 3 for the pet the evolution
    // window handed over; a pet gone sends nothing and hides the window.
    Pets({Block(kFirst, kKind, u"Ember"), Block(kSecond, kKind, u"Blaze")});
    // Child positions again: triggers at 0 and 1, buttons at 2 to 4, the combo box at 5, plain
    // windows at 6 to 10, then the panel, two pictures and a label.
    auto* type = static_cast<KOrvanPetEvolutionTypeDlg_CN*>(
        UI().Manager()->CreateKDialog(u"KOrvanPetEvolutionTypeDlg_CN", 0, 0, 310, 480, 2, 0, 0));
    type->AddClientWindow(u"KOrvanTriggerTipWindow", 0, 0, 20, 20, 0, 1);
    type->AddClientWindow(u"KOrvanTriggerTipWindow", 0, 0, 20, 20, 0, 1);
    for (int32_t i = 2; i <= 4; ++i) type->AddClientWindow(u"KButton", 20 * i, 400, 20, 20, 0, 1);
    auto* combo = static_cast<KComboBox*>(type->AddClientWindow(u"KComboBox", 0, 0, 100, 20, 0, 1));
    for (int32_t i = 6; i <= 10; ++i) type->AddClientWindow(u"KWindowBase", 0, 0, 8, 8, 0, 1);
    AddLines(type, u"KOrvanPetEvolutionStateType");
    type->AddClientWindow(u"KItemPicture", 100, 320, 32, 32, 0, 1);
    type->AddClientWindow(u"KItemPicture", 200, 320, 32, 32, 0, 1);
    type->AddClientWindow(u"KLabel", 0, 0, 100, 14, 0, 1);
    type->InitWindow();
    // The order of these texts is what counts, because TypeCode works on the entry index and not
    // on the text.
    for (const char16_t* entry : {u"Strength", u"Spirit", u"Guard", u"Balance"}) combo->AddString(KBasicString(entry));
    type->ShowWindow(eShow_Hide, 0);
    // The evolution window (1052) lists a pet without a record first: its
    // one entry is Blaze, whom its next button hands to the type window.
    Pets({Block(kFirst, kNoRecordKind, u"Ember"), Block(kSecond, kKind, u"Blaze")});
    auto* choose = static_cast<KOrvanPetEvolutionDlg_CN*>(
        UI().Manager()->CreateKDialog(u"KOrvanPetEvolutionDlg_CN", 0, 0, 310, 480, 2, 0, 0));
    for (int32_t i = 0; i <= 2; ++i) choose->AddClientWindow(u"KButton", 20 * i, 400, 20, 20, 0, 1);
    for (int32_t i = 3; i <= 8; ++i) choose->AddClientWindow(u"KWindowBase", 0, 0, 8, 8, 0, 1);
    AddList(choose, u"KOrvanPetEvolutionList_CN");
    AddLines(choose, u"KOrvanPetEvolutionState_CN");
    choose->InitWindow();
    choose->ShowWindow(eShow_Hide, 0);
    choose->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(choose->m_pEvolveBtn->m_nButtonState, eButtonState_Disabled) << "nothing chosen";
    choose->m_pList->OnCommand(KOrvanPetEvolutionList::kRowCommand, 0);
    ASSERT_EQ(choose->m_pState->m_vecLines.size(), 8u);
    EXPECT_EQ(std::u16string(choose->m_pState->m_vecLines[6].View()), u"Range -20 to 20");
    // This window does not send a request itself. It hands the pet's id to the type window, shows
    // that one and hides, so the choice travels by id and not by list index.
    choose->OnPetEvolution();
    EXPECT_FALSE(choose->IsVisible());
    EXPECT_TRUE(type->IsVisible());
    EXPECT_EQ(type->m_qwPetID, kSecond);
    // Destroying the evolution window lets go of its entries first.
    ASSERT_EQ(choose->m_vecEntry.size(), 1u);
    choose->Destroy();
    EXPECT_TRUE(choose->m_vecEntry.empty());
    type->ShowWindow(eShow_Hide, 0);
    Pets({Block(kFirst, kKind, u"Ember"), Block(kSecond, kKind, u"Blaze")});
    // The pet is set while the window is hidden and before it is shown, as the evolution window's
    // hand-over would leave it.
    type->SetPet(kSecond);
    type->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(type->m_pEvolveBtn->m_nButtonState, eButtonState_Normal);
    combo->SetCurSel(1, 1);
    // The command tells the window that the combo's selection changed. The test sends it itself,
    // so that the chosen type is taken over before the request is made.
    type->OnCommand(KOrvanPetEvolutionTypeDlg_CN::kComboCommand, 0);
    Sent().Clear();
    type->OnPetEvolution();
    // The layout is that of the quiz's request: command 12, the pet id and two stones, both 0
    // here. The last field, which holds the quiz's end value there, carries the type code 3.
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{
                                 Cat(Cat(Cat(Cat({12}, Id(kSecond)), U32(0)), U32(0)), {3, 0, 0, 0})}));
    EXPECT_FALSE(type->IsVisible());
    type->ShowWindow(eShow_Show, 0);
    Pets({Block(kFirst, kKind, u"Ember")});
    Sent().Clear();
    KLogCapture log;
    // Forces the button back to normal, so that the lookup of the vanished pet has to stop the
    // request and not a button that was already disabled.
    type->m_pEvolveBtn->SetButtonDefaultState(eButtonState_Normal);
    type->OnPetEvolution();
    EXPECT_TRUE(PetRequests().empty());
    EXPECT_FALSE(type->IsVisible());
    EXPECT_TRUE(log.Contains(u"the chosen pet is gone")) << log.Dump();
}

TEST_F(PetEvolutionTest, TheTypeWindowStopsTheBackpacksSplitWhileItsWidgetsPlaceTheStones) {
    Switches().Set(FO_ENABLENEWPETEVOLUTION, 1);
    Pets({Block(kFirst, kKind, u"Ember")});
    auto* type = static_cast<KOrvanPetEvolutionTypeDlg_CN*>(
        UI().Manager()->CreateKDialog(u"KOrvanPetEvolutionTypeDlg_CN", 0, 0, 310, 480, 2, 0, 0));
    // The window is initialized without any children here, so its setup has to cope with widgets
    // that are not there.
    type->InitWindow();
    type->ShowWindow(eShow_Hide, 0);
    type->SetPet(kFirst);
    ExpectSplitStopsWhileAutoPutWindowIsOpen(Switches(), *type, *m_pBackpack);
}

TEST_F(PetEvolutionTest, TheResultWindowTakesTheReportAndScrollsOverIt) {
    // The range is lines - span + 1, held at 0: 12 lines over a span of 8 give 5, 3 lines give 0,
    // and no lines over no span still give 1. This differs from the entry list, whose range has no
    // extra 1.
    struct Range {
        int32_t lines, span, range;
    } const ranges[] = {{3, 8, 0}, {8, 8, 1}, {12, 8, 5}, {0, 0, 1}};
    for (const Range& r : ranges)
        EXPECT_EQ(KOrvanPetResultDlg_CN::ScrollRange(r.lines, r.span), r.range) << r.lines << " " << r.span;
    Switches().Set(FO_ENABLENEWPETEVOLUTION, 1);
    SetUIStrings({{13779, u"%s %s %d"}, {13780, u"HP %d %d"}, {13781, u"MP %d %d"}, {13782, u"A %0.2f %0.2f"},
                  {13783, u"D %0.2f %0.2f"}, {13786, u"Physical"}, {13787, u"Magic"}, {13788, u"Done"},
                  {13793, u"Spirit"}});
    Pets({Block(kFirst, kKind, u"Ember")});
    auto* type = static_cast<KOrvanPetEvolutionTypeDlg_CN*>(
        UI().Manager()->CreateKDialog(u"KOrvanPetEvolutionTypeDlg_CN", 0, 0, 310, 480, 2, 0, 0));
    type->InitWindow();
    // The report message carries no type, so the result window takes it from the type window,
    // which therefore has to exist. Code 3 is what puts the word Spirit into the heading.
    type->m_nEvoType = 3;
    auto* result =
        static_cast<KOrvanPetResultDlg_CN*>(UI().Manager()->CreateKDialog(u"KOrvanPetResultDlg_CN", 0, 0, 300, 300, 2, 0, 0));
    result->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1);
    result->AddClientWindow(u"KRichEditor", 0, 20, 280, 200, 0, 1);
    result->AddClientWindow(u"KScrollBar", 280, 20, 15, 200, 0, 1);
    result->InitWindow();
    result->ShowWindow(eShow_Hide, 0);
    // The message holds ten 32-bit values followed by the pet id, 48 bytes in all. The first value
    // is the 100 that the HP line shows, and the rest after the second stay 0.
    CMessageWriter w;
    w.WriteU32(100);
    w.WriteU32(50);
    for (int32_t i = 0; i < 8; ++i) w.WriteU32(0);
    w.WriteU64(kFirst);
    ASSERT_EQ(Dispatch(82, 13, w), 0);
    EXPECT_TRUE(result->IsVisible());
    KBasicString text;
    result->m_pText->GetTextContent(text);
    EXPECT_NE(std::u16string(text.View()).find(u"Ember Spirit"), std::u16string::npos) << KBasicStringToUtf8(text);
    EXPECT_NE(std::u16string(text.View()).find(u"HP 100"), std::u16string::npos);
    // Values in white, each difference after its value in green; headings carry none.
    bool sawHp = false;
    for (int32_t i = 0; i < result->m_pText->GetLineCount(); ++i) {
        const KRichEditorBase::SLine& line = *result->m_pText->m_vecLines[i];
        SCOPED_TRACE(KBasicStringToUtf8(line.m_strText));
        EXPECT_EQ(line.m_Color.ToARGB(), 0xFFFFFFFFu);
        const std::u16string value(line.m_strText.View());
        // Searching backwards from position 0 finds a match at the very start or nowhere, so this
        // tests for a prefix. The prefixes come from the format strings set above and have to
        // change along with them.
        const bool valueLine = value.rfind(u"HP ", 0) == 0 || value.rfind(u"MP ", 0) == 0 ||
                               value.rfind(u"A ", 0) == 0 || value.rfind(u"D ", 0) == 0;
        // Remembers that the HP line came by. Without it, the loop would also pass on an empty
        // report, where none of its checks run.
        sawHp = sawHp || value.rfind(u"HP 100 ", 0) == 0;
        if (!valueLine) {
            EXPECT_TRUE(line.m_strTail.IsEmpty());
            continue;
        }
        // The tail has to be known to have text before its first character is read in the line
        // below.
        ASSERT_FALSE(line.m_strTail.IsEmpty());
        EXPECT_EQ(line.m_strTail[0], u'(');
        EXPECT_EQ(line.m_TailColor.ToARGB(), 0xFF00FF00u);
    }
    EXPECT_TRUE(sawHp);
    result->OnCancel();
    EXPECT_FALSE(result->IsVisible());
}

// ---------------------------------------------------------------- the merge window

class PetMergeTest : public PetEvolutionTest {
protected:
    // The base setup runs first, because the fuse records, the backpack items and the window all
    // build on the pet manager, the player and the item table it creates.
    void SetUp() override {
        PetEvolutionTest::SetUp();
        Switches().Set(FO_ENABLEPETFUSE, 1);
        // The map key is the step, and a pet's next step is its fuse value plus 1. Each step asks
        // for a different item, and there is no step 3, so a pet with fuse value 2 has nowhere
        // further to go.
        for (int32_t step : {1, 2}) {
            auto fuse = std::make_unique<SPetFuseData>();
            fuse->nNeedLevel = 70;
            fuse->nNeedItemID = int32_t(step == 1 ? kRequired : kOtherRequired);
            fuse->nFuseKey = step;
            m_pPets->m_mapPetFuse[uint32_t(step)] = std::move(fuse);
        }
        // Indices 76 and 77 are fixed for these two items; the tests name them again when they put
        // an item into the window.
        m_pMain->GetItemAreaMain()->PutItem(76, kRequired, 1);
        m_pMain->GetItemAreaMain()->PutItem(77, kOtherRequired, 1);
        // The children follow the window's positions: the trigger, two plain windows, the merge
        // button, the list, the panel and the two item pictures. They are all in place before
        // InitWindow.
        m_pMerge = static_cast<KOrvanPetMergeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetMergeDlg", 0, 0, 310, 440, 2, 0, 0));
        m_pMerge->AddClientWindow(u"KOrvanTriggerTipWindow", 0, 0, 20, 20, 0, 1);
        m_pMerge->AddClientWindow(u"KWindowBase", 0, 0, 8, 8, 0, 1);
        m_pMerge->AddClientWindow(u"KWindowBase", 0, 0, 8, 8, 0, 1);
        m_pMerge->AddClientWindow(u"KButton", 100, 400, 60, 20, 0, 1);
        AddList(m_pMerge, u"KOrvanPetMergeMasterList");
        AddLines(m_pMerge, u"KOrvanPetMergeState");
        m_pMerge->AddClientWindow(u"KItemPicture", 200, 330, 32, 32, 0, 1);
        m_pMerge->AddClientWindow(u"KItemPicture", 100, 330, 32, 32, 0, 1);
        m_pMerge->InitWindow();
        m_pMerge->ShowWindow(eShow_Hide, 0);
    }
    // Copies the panel's lines into plain strings, so a test can compare the whole panel,
    // including the number of lines, in one step.
    std::vector<std::u16string> Panel() const {
        std::vector<std::u16string> out;
        for (const KBasicString& line : m_pMerge->m_pState->m_vecLines) out.emplace_back(line.View());
        return out;
    }
    KOrvanPetMergeDlg* m_pMerge = nullptr;
};

TEST_F(PetMergeTest, ThePanelAndTheButtonFollowThePetItsNextStepAndTheRequiredItem) {
    // taken and enabled are separate on purpose of the rule they check: an item can go into its
    // slot while the button stays off, as with level 69, an active pact or a pet that is not
    // resting. An item that the next step does not ask for is refused outright.
    struct Case {
        const char* what;
        uint8_t level, state, pact;
        uint16_t fuse;
        bool fused;  // a fuse record at all
        uint32_t put;
        bool taken;
        std::vector<std::u16string> panel;
        bool enabled;
    } const cases[] = {
        {"level 69: the item goes in, the button stays off", 69, 1, 0, 0, false, kRequired, true, {u"Level 70 first"}, false},
        {"no fuse record: step 1", 70, 1, 0, 0, false, kRequired, true,
         {u"Pet: Blaze", u"Level: 70", u"Fusion value: 0", u"Next step: 1", u"Stone"}, true},
        {"fuse value 1: step 2", 70, 1, 0, 1, true, kOtherRequired, true,
         {u"Pet: Blaze", u"Level: 70", u"Fusion value: 1", u"Next step: 2", u"Stone"}, true},
        {"another step's item", 70, 1, 0, 1, true, kRequired, false,
         {u"Pet: Blaze", u"Level: 70", u"Fusion value: 1", u"Next step: 2", u"Stone"}, false},
        {"pact on", 70, 1, 1, 0, true, kRequired, true,
         {u"Pet: Blaze", u"Level: 70", u"Fusion value: 0", u"Next step: 1", u"Stone"}, false},
        {"not resting", 70, 0, 0, 0, false, kRequired, true,
         {u"Pet: Blaze", u"Level: 70", u"Fusion value: 0", u"Next step: 1", u"Stone", u"Resting only"}, false},
        {"no further step", 70, 1, 0, 2, true, kRequired, false,
         {u"Pet: Blaze", u"Level: 70", u"Fusion value: 2", u"No further step"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pets({Block(kFirst, kKind, u"Ember", 70), Block(kSecond, kKind, u"Blaze", c.level, c.state)});
        if (c.fused) {
            // The fuse data is written straight into the player's pet. It has to come after
            // Pets(), which delivers the pets, and before the window is shown.
            SPetAttrInfo* pet = m_pMain->GetPetAttrInfo(kSecond);
            pet->oFuse = SPetFuseInfo{};
            pet->oFuse->byPactState = c.pact;
            pet->oFuse->wFuseValue = c.fuse;
        }
        m_pMerge->ShowWindow(eShow_Hide, 0);
        m_pMerge->ShowWindow(eShow_Show, 0);
        EXPECT_EQ(Panel(), (std::vector<std::u16string>{u"Choose a pet"}));
        // The merge list shows both pets, so row 1 is the pet at index 1. Opening the window again
        // has dropped the earlier choice, as the panel line before this shows.
        m_pMerge->m_pList->OnCommand(KOrvanPetMergeMasterList::kRowCommand, 1);
        EXPECT_EQ(m_pMerge->PutItem(c.put, c.put == kRequired ? 76 : 77), c.taken);
        EXPECT_EQ(Panel(), c.panel);
        EXPECT_EQ(m_pMerge->m_pMergeBtn->m_nButtonState, c.enabled ? eButtonState_Normal : eButtonState_Disabled);
    }
    // Another pet chosen keeps the slot, but its step needs another item:
    // the picture goes, the button stays off, Yes sends nothing.
    Pets({Block(kFirst, kKind, u"Ember", 70), Block(kSecond, kKind, u"Blaze", 70)});
    m_pMain->GetPetAttrInfo(kSecond)->oFuse = SPetFuseInfo{};
    // Fuse value 1 makes step 2 the next one for Blaze, and that step needs the other item. Ember
    // is still at step 1 and accepts the item put in below.
    m_pMain->GetPetAttrInfo(kSecond)->oFuse->wFuseValue = 1;
    m_pMerge->ShowWindow(eShow_Hide, 0);
    m_pMerge->ShowWindow(eShow_Show, 0);
    m_pMerge->m_pList->OnCommand(KOrvanPetMergeMasterList::kRowCommand, 0);
    ASSERT_TRUE(m_pMerge->PutItem(kRequired, 76));
    EXPECT_EQ(m_pMerge->m_pMergeBtn->m_nButtonState, eButtonState_Normal);
    m_pMerge->m_pList->OnCommand(KOrvanPetMergeMasterList::kRowCommand, 1);
    // The slot keeps the item's id while its picture is hidden, so a filled slot alone does not
    // mean that the merge can go ahead.
    EXPECT_EQ(m_pMerge->m_oRequirement.unItemID, kRequired);
    EXPECT_TRUE(m_pMerge->m_pRequirementPic->IsHidden());
    EXPECT_EQ(m_pMerge->m_pMergeBtn->m_nButtonState, eButtonState_Disabled);
    Sent().Clear();
    // Calls the question's answer handler directly with 8, the value for Yes. The button is off,
    // so the handler has to compare the item with the pet's step again before it sends.
    KOrvanPetMergeDlg::UpdateMessage(m_pMerge, 8, 0, nullptr, 0);
    EXPECT_TRUE(PetRequests().empty());
}

TEST_F(PetMergeTest, YesSendsTheFuseRequestForTheKeptPetAndNoOrAPetGoneSendsNothing) {
    Pets({Block(kFirst, kKind, u"Ember", 70), Block(kSecond, kKind, u"Blaze", 70)});
    m_pMain->GetItemAreaMain()->PutItem(78, kLucky, 1);
    m_pMerge->ShowWindow(eShow_Show, 0);
    m_pMerge->m_pList->OnCommand(KOrvanPetMergeMasterList::kRowCommand, 1);
    ASSERT_TRUE(m_pMerge->PutItem(kRequired, 76));
    ASSERT_TRUE(m_pMerge->PutItem(kLucky, 78));
    EXPECT_EQ(m_pMerge->m_oLuckyStone.nIndex, 78);
    Sent().Clear();
    // This just asks the question; the request waits for the answer. The value 16 in the line
    // below is No, and it keeps the chosen pet and both items, which the later Yes then sends.
    m_pMerge->OnAgreeMerge();
    KOrvanPetMergeDlg::UpdateMessage(m_pMerge, 16, 0, nullptr, 0);
    EXPECT_TRUE(PetRequests().empty()) << "No changes nothing";
    // The list changes under the window: the pet is kept by its id.
    Pets({Block(kSecond, kKind, u"Blaze", 70)});
    KOrvanPetMergeDlg::UpdateMessage(m_pMerge, 8, 0, nullptr, 0);
    // The fuse request is 17 bytes: command 26, the pet id, the required item and the lucky stone.
    // Blaze has moved from index 1 to 0 by now, so the id shows that the choice did not follow the
    // index.
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Cat(Cat(Cat({26}, Id(kSecond)), U32(kRequired)), U32(kLucky))}));
    EXPECT_TRUE(m_pMerge->m_oRequirement.IsEmpty());
    EXPECT_EQ(m_pMerge->m_nSelPetIndex, -1);
    EXPECT_EQ(m_pMerge->m_pMergeBtn->m_nButtonState, eButtonState_Disabled);
    // Chosen again, then gone before Yes: nothing, a line.
    m_pMerge->m_pList->OnCommand(KOrvanPetMergeMasterList::kRowCommand, 0);
    // Sending emptied the window's slots but took nothing out of the backpack, so the same item at
    // index 76 can be put in again.
    ASSERT_TRUE(m_pMerge->PutItem(kRequired, 76));
    Pets({Block(kFirst, kKind, u"Ember", 70)});
    Sent().Clear();
    KLogCapture log;
    KOrvanPetMergeDlg::UpdateMessage(m_pMerge, 8, 0, nullptr, 0);
    EXPECT_TRUE(PetRequests().empty());
    EXPECT_TRUE(log.Contains(u"the chosen pet is gone")) << log.Dump();
}

// The lucky stone's picture carries the merge id of the backpack's stone
// (its tooltip reads it) and drops it with the stone; a pet without a name
// of its own is named by its kind in the list, the panel and the question.
TEST_F(PetMergeTest, TheStonesPictureCarriesItsMergeIdAndAnUnnamedPetItsKindsName) {
    Pets({Block(kFirst, kKind, u"Ember", 70), Block(kSecond, kKind, u"Blaze", 70)});
    SPetAttrInfo* unnamed = m_pMain->GetPetAttrInfo(kSecond);
    ASSERT_NE(unnamed, nullptr);
    // A name length of 0 is what marks the pet as unnamed; the bytes of the old name stay in place
    // and must not be shown.
    unnamed->byNameLen = 0;
    unnamed->strDefaultName = KBasicString(u"Wolfling");
    CItemAreaMain* pack = m_pMain->GetItemAreaMain();
    pack->PutItem(78, kLucky, 1);
    CCompItemData* stone = nullptr;
    ASSERT_EQ(pack->GetItemByIdx(78, stone), 0);
    ASSERT_NE(stone, nullptr);
    // The merge id is set on the backpack's stone before it goes into the window, because the
    // picture takes the id over at that point.
    stone->SetMergeID(0x1234);
    m_pMerge->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(std::u16string(m_pMerge->m_pList->m_apRow[1]->m_Caption.m_strText.View()), u"Wolfling");
    m_pMerge->m_pList->OnCommand(KOrvanPetMergeMasterList::kRowCommand, 1);
    ASSERT_FALSE(Panel().empty());
    EXPECT_EQ(Panel()[0], u"Pet: Wolfling");
    ASSERT_TRUE(m_pMerge->PutItem(kLucky, 78));
    EXPECT_FALSE(m_pMerge->m_pLuckyPic->IsHidden());
    EXPECT_EQ(m_pMerge->m_pLuckyPic->m_dwItemId, kLucky);
    EXPECT_EQ(m_pMerge->m_pLuckyPic->m_wSourceIndex, 0x1234);
    ASSERT_TRUE(m_pMerge->PutItem(kRequired, 76));
    m_pMerge->OnAgreeMerge();
    // The question is shown in the shared message box, so its text is read from there. The box and
    // its editor are checked first, since both are used through pointers.
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_TRUE(box && box->m_pEditor);
    KBasicString question;
    box->m_pEditor->GetTextContent(question);
    EXPECT_NE(std::u16string(question.View()).find(u"Merge Wolfling?"), std::u16string::npos) << question.View().size();
    // The stone used up elsewhere: the next refresh empties the slot.
    pack->RemoveItem(78);
    // Called directly here. It compares the slot with the backpack, finds index 78 empty and
    // clears the slot, the picture's item id and its merge id together, so no tooltip can refer to
    // a stone that is gone.
    m_pMerge->UpdateLuckyStoneIcon();
    EXPECT_TRUE(m_pMerge->m_oLuckyStone.IsEmpty());
    EXPECT_TRUE(m_pMerge->m_pLuckyPic->IsHidden());
    EXPECT_EQ(m_pMerge->m_pLuckyPic->m_dwItemId, 0u);
    EXPECT_EQ(m_pMerge->m_pLuckyPic->m_wSourceIndex, 0);
}

}  // namespace pet_evolution_test

namespace pet_evolution_test {

// A backpack change (update type 2) refreshes the merge window's stones
// while the window exists, hidden or shown: a stone used up while it was
// hidden is gone from its slot.
// The required item and the stone leave with the last items of the
// backpack: the slots empty, nothing is sent, and the search over an empty
// backpack (no last occupied slot) never reaches the page's fatal report.
TEST_F(PetMergeTest, AnEmptiedBackpackEmptiesTheSlotsWithoutAFault) {
    Pets({Block(kFirst, kKind, u"Ember", 70), Block(kSecond, kKind, u"Blaze", 70)});
    m_pMain->GetItemAreaMain()->PutItem(78, kLucky, 1);
    m_pMerge->ShowWindow(eShow_Show, 0);
    m_pMerge->m_pList->OnCommand(KOrvanPetMergeMasterList::kRowCommand, 1);
    ASSERT_TRUE(m_pMerge->PutItem(kRequired, 76));
    ASSERT_TRUE(m_pMerge->PutItem(kLucky, 78));
    CItemAreaMain* pack = m_pMain->GetItemAreaMain();
    // Runs over every index, occupied or not, so the items from SetUp and the stone all go. The
    // check for -1 below confirms that no occupied slot is left.
    for (int32_t i = 0; i < pack->GetTotalSize(); ++i) pack->RemoveItem(i);
    ASSERT_EQ(pack->GetLastUnemptyIndex(), -1);
    Sent().Clear();
    EXPECT_NO_THROW(m_pMerge->UpdateRequirementIcon());
    EXPECT_NO_THROW(m_pMerge->UpdateLuckyStoneIcon());
    EXPECT_TRUE(m_pMerge->m_oRequirement.IsEmpty());
    EXPECT_TRUE(m_pMerge->m_oLuckyStone.IsEmpty());
    EXPECT_TRUE(m_pMerge->m_pRequirementPic->IsHidden());
    // The pet is still chosen at this point, so it is the empty requirement slot that has to stop
    // the request.
    EXPECT_NO_THROW(KOrvanPetMergeDlg::UpdateMessage(m_pMerge, 8, 0, nullptr, 0));
    EXPECT_TRUE(PetRequests().empty());
}

TEST_F(PetMergeTest, ABackpackChangeRefreshesTheStonesOfAHiddenMergeWindow) {
    CModifyManager* modify = Singletons().Fresh<CModifyManager>();
    // The two dialogs are created before UpdateUI is called, so that the refresh finds them in
    // place.
    ASSERT_NE(UI().Dialog(CModifyManager::kRecordDlg, 0, 0, 50, 50, 2), nullptr);
    ASSERT_NE(UI().Dialog(CModifyManager::kNPCTalkDlg, 0, 0, 50, 50, 2), nullptr);
    ASSERT_TRUE(m_pMerge->IsHidden());
    // Writes the slot directly and skips PutItem, which would look for the stone in the backpack.
    // SetUp fills just 76 and 77, so index 78 is empty and the refresh has something to clear.
    m_pMerge->m_oLuckyStone = SPetItemSlot{78, kLucky};  // no such stone in the backpack
    modify->UpdateUI(m_pMain.get(), 2);
    EXPECT_TRUE(m_pMerge->m_oLuckyStone.IsEmpty());
    // Without the pet fusion the windows are left alone.
    Switches().Set(FO_ENABLEPETFUSE, 0);
    // The same slot is filled again, and with the switch off it has to stay filled. This also
    // shows that the switch is read at the time of the update and not just when the window is
    // created.
    m_pMerge->m_oLuckyStone = SPetItemSlot{78, kLucky};
    modify->UpdateUI(m_pMain.get(), 2);
    EXPECT_FALSE(m_pMerge->m_oLuckyStone.IsEmpty());
}

}  // namespace pet_evolution_test
