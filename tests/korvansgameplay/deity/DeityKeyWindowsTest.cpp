// The deity keys' compose (264), feed (266) and repair (265) windows: the
// modes, the clickable lines, the diagrams, the costs and the ask-first
// boxes, the exact messages, the results and the compose window's busy
// period on an injected tick, the feed slot and log, the repair
// description; bad input (more than four composed keys, levels 0 and 101,
// names holding "%").
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameMessageTestSupport.h"
#include "GameScopes.h"
#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/DeityKeyWindowHooks.h"
#include "base/OrvansDialogKinds_Deity.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "deity/DeityKeyManager.h"
#include "deity/DeityKeyWindowSupport.h"
#include "deity/KDeityKeySubLine.h"
#include "deity/KOrvanDeityKeyFeedDlg.h"
#include "deity/KOrvanDeityKeyFunctionDlg.h"
#include "deity/KOrvanDeityKeyRepairDlg.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "deity/PlayerDeityState.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "pawn/KPlayerBase.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KMessageBox.h"
#include "ui/KScrollBar.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

// The box's answer value for OK. The tests pass 16 for a cancel.
constexpr int32_t kBoxOK = 8;
// Both ids index the item table directly, so they have to stay below the 800 entries the fixture
// gives it. The first gets the class the feed window accepts, the second another class.
constexpr uint32_t kExpItem = 700, kOtherItem = 701;
// The same need for levels 1 to 100 keeps the bar widths easy to work out: 150 experience is half
// a bar at any of them.
constexpr int32_t kNeed = 300;  // every level's experience

// Writes one self-closing child element. The text goes into the XML as it is, without escaping,
// and a null text leaves the attribute out altogether.
std::string Child(const char* kind, int x = 0, int y = 0, int w = 20, int h = 20, const char* text = nullptr) {
    std::string out = std::string(R"(<Child Kind=")") + kind + R"(" X=")" + std::to_string(x) + R"(" Y=")" +
                      std::to_string(y) + R"(" Width=")" + std::to_string(w) + R"(" Height=")" + std::to_string(h) + "\"";
    // A label draws its Text, a plain window its Title.
    if (text) out += std::string(std::string(kind) == "KLabel" ? R"( Text=")" : R"( Title=")") + text + "\"";
    return out + "/>";
}

// The copies are identical, position included; a count of 0 gives an empty string.
std::string Repeat(int n, const std::string& child) {
    std::string out;
    for (int i = 0; i < n; ++i) out += child;
    return out;
}

std::string Diagram() {
    return R"(<Child Kind="KOrvanDeityKeyDiagram" X="200" Y="100" Width="80" Height="100">)" +
           Child("KItemPicture", 0, 0, 32, 32) + Child("KWindowBase", 0, 40, 60, 20, "d") +
           Child("KLabel", 0, 71, 60, 14, "l") + "</Child>";
}

// The compose window's 58 children in their order.
std::string FunctionLayout() {
    // The windows take their children by position, so an inserted or dropped child shifts the
    // later ones. Here that gives 0 to 3 the buttons and a plain window, 4 to 21 the key lines, 22
    // the centre picture, 23 to 29 the diagrams, 30 to 39 the texts and amounts, and 40 to 57 the
    // captions.
    std::string c = Child("KButton", 500, 4) + Child("KButton", 200, 440, 80, 24) + Child("KButton", 300, 440, 80, 24) +
                    Child("KWindowBase");
    c += Repeat(10, Child("KDeityKeySubLine", 400, 40, 120, 30));
    c += Repeat(8, Child("KDeityKeySubLine", 20, 40, 120, 30));
    // The centre picture has a back picture of its own.
    c += R"(<Child Kind="KSimplePicture" X="240" Y="160" Width="60" Height="40" CutPicSet="NCOMPO.CENTRE" )"
         R"(CutPicWidth="60" CutPicHeight="40"/>)";
    // Of the seven diagrams the tests read 0 for the chosen element key, 1 for the chosen function
    // key, and 3 to 6 for the keys already composed into the element key.
    c += Repeat(7, Diagram());
    c += Repeat(2, Child("KWindowBase", 0, 0, 10, 10));
    c += Repeat(3, Child("KWindowBase"));
    c += Child("KWindowBase", 200, 400, 100, 16, "r");
    c += Child("KWindowBase", 200, 420, 100, 16);
    c += Child("KWindowBase", 200, 420, 60, 16, "c");
    c += Child("KLabel", 260, 420, 60, 16, "0");
    c += Child("KLabel", 260, 460, 60, 16, "0");
    // The drawing test recognises the captions by the text "cap", so no other child may use it.
    c += Repeat(18, Child("KWindowBase", 10, 10, 40, 14, "cap"));
    return R"(<Layout><Dialog Class="KOrvanDeityKeyFunctionDlg" X="100" Y="50" Width="560" Height="500" Hidden="1" Title="t">)" +
           c + "</Dialog></Layout>";
}

std::string FeedLayout() {
    // Positions the tests rely on: 3 is the log's scroll bar, 27 the main bar, 28 the slot's back
    // picture, and from 29 on come three groups of 18 pictures.
    std::string c = Child("KButton", 500, 4) + Child("KOKButton", 200, 440, 80, 24) + Child("KButton", 300, 440, 80, 24) +
                    Child("KScrollBar", 520, 300, 16, 100) + Child("KItemPicture", 240, 60, 40, 40);
    c += Repeat(10, Child("KDeityKeySubLine", 400, 40, 120, 30));
    c += Child("KRichEditor", 300, 300, 200, 100);
    c += Repeat(8, Child("KDeityKeySubLine", 20, 40, 120, 30));
    c += Child("KLabel", 240, 110, 80, 14, "l") + Child("KWindowBase", 240, 130, 80, 14, "n") + Child("KWindowBase");
    // The main bar is 222 wide, which makes 111 the expected width at half the experience.
    c += Child("KSimplePicture", 200, 150, 222, 8) + Child("KSimplePicture", 240, 200, 36, 36);
    // Panels take 29 to 46, damaged overlays 47 to 64 and small bars 65 to 82. Key 1 is at place
    // 10 of each group, which gives 39, 57 and 75 in the drawing test. The small bars are 44 wide,
    // so half is 22.
    c += Repeat(18, Child("KSimplePicture", 10, 10, 120, 40));
    c += Repeat(18, Child("KSimplePicture", 10, 10, 120, 40));
    c += Repeat(18, Child("KSimplePicture", 10, 10, 44, 4));
    return R"(<Layout><Dialog Class="KOrvanDeityKeyFeedDlg" X="100" Y="50" Width="560" Height="500" Hidden="1" Title="t">)" +
           c + "</Dialog></Layout>";
}

std::string RepairLayout() {
    // The first 28 children stand in the same order as in the feed layout, so the main bar is at
    // position 27 here too. Only the second child differs in kind, a KButton instead of a
    // KOKButton.
    std::string c = Child("KButton", 500, 4) + Child("KButton", 200, 440, 80, 24) + Child("KButton", 300, 440, 80, 24) +
                    Child("KScrollBar", 520, 300, 16, 100) + Child("KItemPicture", 240, 60, 40, 40);
    c += Repeat(10, Child("KDeityKeySubLine", 400, 40, 120, 30));
    c += Child("KRichEditor", 300, 300, 200, 100);
    c += Repeat(8, Child("KDeityKeySubLine", 20, 40, 120, 30));
    c += Child("KLabel", 240, 110, 80, 14, "l") + Child("KWindowBase", 240, 130, 80, 14, "n") + Child("KWindowBase");
    c += Child("KSimplePicture", 200, 150, 222, 8);
    c += Child("KWindowBase", 200, 420, 40, 16) + Child("KWindowBase", 200, 420, 40, 16) +
         Child("KLabel", 240, 420, 60, 16, "0") + Child("KLabel", 240, 460, 60, 16, "0");
    c += Repeat(18, Child("KWindowBase", 10, 10, 40, 14, "cap"));
    return R"(<Layout><Dialog Class="KOrvanDeityKeyRepairDlg" X="100" Y="50" Width="560" Height="500" Hidden="1" Title="t">)" +
           c + "</Dialog></Layout>";
}

// A window of the sample main layout, as a layout of its own.
std::string SampleWindow(const std::string& window) {
    // A file that cannot be opened reads as an empty text, so it ends in the same empty result as
    // a window that is not in it. Load() then reports that no dialog came out of it.
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The closing quote is part of the search text, so a window whose name merely begins the same
    // way is not taken.
    const std::string head = "<Window Kind=\"" + window + "\"";
    const size_t start = all.find(head);
    if (start == std::string::npos) return std::string();
    // The cut runs up to the first closing Window tag and leaves that tag out, because the text is
    // closed as a Dialog below. A window with another Window inside it would be cut short.
    std::string text = all.substr(start, all.find("</Window>", start) - start);
    text.replace(0, head.size(), "<Dialog Class=\"" + window + "\"");
    return "<Layout>" + text + "</Dialog></Layout>";
}

std::u16string U16(const KBasicString& text) { return std::u16string(text.View()); }

// The shared world of the compose, feed and repair tests: text tables, key and item tables, a main
// player with gold, a message window and the three windows themselves. Tests set the player's keys
// with Keys(), open a window, act on it, and read back the window's fields, the messages and the
// sent commands.
class DeityKeyWindowsTest : public GameTestFixture {
protected:
    // The order counts. The texts, keys and items are in place first, then the player becomes the
    // main player, and only then are the windows loaded. The sent messages are cleared last, so
    // that nothing sent during the setup shows up in a test.
    DeityKeyWindowsTest()
        : m_Tree("deitywindows"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        // Short texts stand in for the real ones, so that an expected message can be read in the
        // test. The format signs (%d, %lld, %s) stay where the windows fill in a value.
        const std::pair<int, const char*> rows[] = {
            {1, "one"},             {2100, "No gold"},      {6500, "Pay %lld gold?"}, {13101, "unheld"},      {18804, "Lv %d"},
            {18818, "No key"},      {18826, "Feed failed"},   {18829, "Slot empty"},  {18860, "Holds: "},
            {18861, "In: "},        {18862, "Fed "},          {18863, " to element "}, {18864, " to "},
            {18865, ": %d exp"},    {18866, " reached "},     {18867, "Room %d"},     {18868, "Damaged"},     {18869, "Damaged"},
            {18870, "Full"},        {18871, "Composed here"}, {18872, "In %s"},       {18873, "Compose cost"},
            {18874, "Split cost"},  {18875, "None composed"}, {18876, "Compose"},     {18877, "Decompose"},
            {18881, "Left %d"},     {18882, "Too poor"},      {18883, "Not in %s"},   {18884, " is damaged. "},
            {18885, "Repair it"},   {50206, "Not this"},
        };
        // Each id needs a row in both files: the base table holds the id with its columns, the
        // home table the id and its text, parted by tabs.
        std::string base, texts;
        for (const auto& [id, text] : rows) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            texts += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Write(m_Tree);
        {
            KLogCapture log;
            EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
        }
        UI().Layouts({{8, 24, 24, 16, 4, 0, 40, 8, 8, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        // The windows' messages end up in the lines of this dialog, which is where Messages()
        // reads them.
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));

        m_pKeys = Singletons().Fresh<CDeityKeyManager>();
        // Ids 1 to 3 become element keys (flag 0) and 32 to 37 function keys (flag 1). Key 2 is
        // known to the table even in tests where the player does not hold it.
        for (int32_t id : {1, 2, 3, 32, 33, 34, 35, 36, 37}) {
            SDeityKeyAttr key;
            key.nKeyID = id;
            key.nFuncFlag = id >= 32 ? 1 : 0;
            key.strName.sprintf(u"K%d", id);
            key.strText = u"about";
            // The three picture names begin with KEY, the prefix by which the drawing test finds
            // the first drawn key line.
            key.astrText5to7[0] = u"KEYPIC";
            key.astrText5to7[1] = u"KEYLINE";
            key.astrText5to7[2] = u"KEYBEAM";
            m_pKeys->PutKeyAttr(key);
        }
        // Levels 0 and 101 get no row on purpose: the tests of bad levels count on the lookup
        // failing there.
        for (int32_t level = 1; level <= 100; ++level) m_pKeys->PutKeyLevelExp(level, kNeed);

        auto* items = Singletons().Fresh<CItemManager>();
        items->m_arrpItemAttr.resize(800);
        for (uint32_t id : {kExpItem, kOtherItem}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            // The "%d" belongs to the name. A window that used the name as a format would show
            // something else in the feed log.
            attr->strItemName = id == kExpItem ? u"Ore %d" : u"Ore";
            attr->strIconName = u"ICONS.ORE";
            // The class alone decides whether the feed slot takes an item; 300 stands for any
            // other class.
            attr->wClassify = id == kExpItem ? KOrvanDeityKeyFeedDlg::kExpItemClass : 300;
            attr->byFunction = 8;  // class arguments: the experience it gives
            attr->pnArgument = {50};
            attr->nArgumentCount = 1;
            items->m_arrpItemAttr[id] = std::move(attr);
        }
        m_pMain->m_bMainPlayer = 1;
        EXPECT_EQ(m_pMain->CreateUnfixDBData(), 0);
        m_pMain->SetGameFunctionFlag(6, 0, 1);
        m_pMain->GetItemAreaMain()->SetMaxArea(40);
        // Enough for the costs in these tests. A test of too little gold lowers it to one below
        // the price.
        m_pMain->m_nGold = 100000;
        m_MainScope.Set(m_pMain.get());
        // A window that failed to load is null here, and a constructor cannot end the test, which
        // is why the tests assert the pointer before they use it.
        m_pFunction = Load<KOrvanDeityKeyFunctionDlg>(FunctionLayout());
        m_pFeed = Load<KOrvanDeityKeyFeedDlg>(FeedLayout());
        m_pRepair = Load<KOrvanDeityKeyRepairDlg>(RepairLayout());
        Sent().Clear();
    }

    // Loads a layout and returns its single dialog as T. It gives null when the layout made no
    // dialog or several, or when the dialog is of another class.
    template <class T>
    T* Load(const std::string& layout) {
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
        EXPECT_EQ(dialogs.size(), 1u);
        return dialogs.size() == 1 ? dynamic_cast<T*>(dialogs[0]) : nullptr;
    }
    // The player's keys: {id, level, into, state, experience}.
    void Keys(const std::vector<SDeityKeyData>& keys) {
        // Replaces the whole key list. A key {33, 5, 1, 0, 0} is key 33 at level 5, composed into
        // key 1, sound, without experience; a 1 in the fourth place means damaged. An "into" of 0
        // means a free key.
        m_pMain->DeityState().m_vecDeityKey.Resize(0);
        for (const SDeityKeyData& key : keys) m_pMain->DeityState().m_vecDeityKey.PushBack(key);
        // A second loop, because a key may be composed into one that comes later in the list. Each
        // call already sees the complete list.
        for (const SDeityKeyData& key : keys) m_pMain->SetComposeKeyInfo(key.byKeyID);
    }
    void Open(int32_t compose) {
        // The mode is set before the window is shown, since the opening picks the caption and the
        // button by it.
        m_pFunction->SetCompose(compose);
        UI().Manager()->ShowDialog(eShow_Show, KOrvanDeityKeyFunctionDlg::kKind, 0);
    }
    // Sends the line's command straight to the window, without the mouse. A line that could not be
    // clicked is thus reachable too, so this also tries the window's own checks.
    void Click(KWindowBase* dialog, int32_t id) { dialog->OnCommand(KDeityKeySubLine::kLineClickedCommand, id); }
    // Copies of the lines so far, the newest last. Lines pile up over the cases of a test, so a
    // test that asks whether a message is new compares the count before and after.
    std::vector<std::u16string> Messages() const {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }
    bool Shown(const char16_t* text) const {
        for (const auto& line : Messages())
            if (line == text) return true;
        return false;
    }
    // A missing button gives -1, which matches none of the states the tests expect (0 enabled, 2
    // disabled).
    int32_t State(KButtonBase* button) const { return button ? button->m_nButtonState : -1; }
    // A null window counts as not visible, so an expected "not visible" also passes for a part
    // that does not exist.
    static bool Visible(KWindowBase* window) { return window && !window->IsHidden(); }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }
    // Calls the answer function directly, as a press in the box would. The box itself is not
    // touched and stays open until a test closes it.
    void Answer(MsgBoxCallBack callBack, int32_t answer) { callBack(nullptr, answer, 0, nullptr, 0); }
    std::u16string Label(KWindowBase* label) { return U16(DeityKeyWindows::StaticText0(label)); }
    // The tip of a hovered window.
    std::u16string Tip(KWindowBase* dialog, KWindowBase* hovered, int32_t index, int* answer) {
        // Joins the tip's pieces, each followed by "|", and leaves out null and empty ones. The
        // window's return value goes to 'answer': 0 for a tip given, 1 for none. Without a tip the
        // data stays null and the text is empty.
        KFormattedTextData* data = nullptr;
        int32_t mode = 0, direction = 0;
        *answer = dialog->QueryTipData(hovered, &data, &mode, &direction, index);
        std::u16string out;
        if (data)
            for (const SFormattedTextItem* piece : data->m_vecItems)
                if (piece && !piece->m_strText.IsEmpty()) out += std::u16string(piece->m_strText.View()) + u"|";
        return out;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    CDeityKeyManager* m_pKeys = nullptr;
    std::unique_ptr<KPlayerBase> m_pMain = std::make_unique<KPlayerBase>();
    // Declared after the player, so it is destroyed before the player it points to.
    MainPlayerScope m_MainScope;
    // Plain pointers: the window manager made these windows and the fixture does not delete them.
    KOrvanDeityKeyFunctionDlg* m_pFunction = nullptr;
    KOrvanDeityKeyFeedDlg* m_pFeed = nullptr;
    KOrvanDeityKeyRepairDlg* m_pRepair = nullptr;
};

// ---- the compose window ---------------------------------------------------------

TEST_F(DeityKeyWindowsTest, EitherModeOpensWithNothingChosenAndTheGoldShown) {
    ASSERT_NE(m_pFunction, nullptr);
    Keys({{1, 30, 0, 0, 0}, {32, 5, 1, 0, 0}, {33, 5, 0, 0, 0}});
    // Both modes run on the same window. The mode decides which of the two buttons is visible, and
    // both stay disabled as long as no key is chosen. The cost is hidden too, because it depends
    // on a chosen key, while the player's gold does not.
    for (int32_t compose : {1, 0}) {
        Open(compose);
        EXPECT_EQ(m_pFunction->m_nSelectedElementKey, -1) << compose;
        EXPECT_EQ(m_pFunction->m_nSelectedFunctionKey, -1) << compose;
        for (KOrvanDeityKeyDiagram* diagram : m_pFunction->m_apDiagram) EXPECT_FALSE(Visible(diagram)) << compose;
        EXPECT_EQ(State(m_pFunction->m_pComposeBtn), 2) << compose;
        EXPECT_EQ(State(m_pFunction->m_pDisComposeBtn), 2) << compose;
        EXPECT_EQ(Visible(m_pFunction->m_pComposeBtn), compose == 1) << compose;
        EXPECT_EQ(Visible(m_pFunction->m_pDisComposeBtn), compose == 0) << compose;
        EXPECT_FALSE(Visible(m_pFunction->m_pCostAmount)) << compose;
        EXPECT_EQ(Label(m_pFunction->m_pGoldAmount), u"100000") << compose;
        EXPECT_EQ(U16(m_pFunction->GetStaticText(0)), compose ? u"Compose" : u"Decompose");
        UI().Manager()->ShowDialog(eShow_Hide, KOrvanDeityKeyFunctionDlg::kKind, 0);
    }
}

// While the cache is built the window draws the key captions, then the
// centre picture's back picture in full white, in the window's own
// coordinates, and only then the children (the key lines first).
TEST_F(DeityKeyWindowsTest, TheCentrePictureIsDrawnByTheWindowUnderTheChildren) {
    ASSERT_NE(m_pFunction, nullptr);
    EngineTestRenderer renderer;
    Keys({{1, 30, 0, 0, 0}});
    Open(1);
    // Opening the window may draw as well, so the record is emptied here and holds the one frame
    // below.
    renderer.ClearCalls();
    m_pFunction->RenderWindow(KPoint{0, 0}, 0);
    const std::vector<RecordingRenderInterface::Call>& calls = renderer.m_vecCalls;
    // The last caption is compared with the first centre picture, and the first centre picture
    // with the first key line. These are the closest pairs, so the order holds for the other
    // captions and lines as well. A -1 means that nothing was found.
    int64_t centre = -1, lastCaption = -1, firstLine = -1;
    for (size_t i = 0; i < calls.size(); ++i) {
        const RecordingRenderInterface::Call& call = calls[i];
        // The window's own caption draws (style 2), not the captions' own.
        if (call.name == "DrawText" && call.text == u"cap" && call.args[3] == 2.0) lastCaption = int64_t(i);
        if (call.name == "DrawTileName" && call.text == u"NCOMPO.CENTRE" && centre < 0) centre = int64_t(i);
        if (call.name == "DrawTileName" && call.text.rfind(u"KEY", 0) == 0 && firstLine < 0) firstLine = int64_t(i);
    }
    ASSERT_GE(centre, 0);
    ASSERT_GE(lastCaption, 0);
    ASSERT_GE(firstLine, 0) << "the key line of key 1";
    EXPECT_GT(centre, lastCaption) << "after the captions";
    EXPECT_LT(centre, firstLine) << "under the children";
    const RecordingRenderInterface::Call& call = calls[size_t(centre)];
    // The layout puts the picture at 240, 160 in a window at 100, 50. Screen coordinates would
    // give 340, 210 instead.
    EXPECT_EQ(call.args[2], 240.0) << "the window's own coordinates";
    EXPECT_EQ(call.args[3], 160.0);
    EXPECT_EQ(call.args[9], double(0xFFFFFFFFu));
}

// A player's press on a line reaches it through the window manager, and
// the window chooses its key.
TEST_F(DeityKeyWindowsTest, APressOnALineChoosesItsKey) {
    ASSERT_NE(m_pFunction, nullptr);
    Keys({{1, 30, 0, 0, 0}, {32, 5, 0, 0, 0}});
    Open(1);
    KDeityKeySubLine* line = m_pFunction->ElementLine(1);
    ASSERT_TRUE(Visible(line));
    // The point is taken after the opening, once the line is visible and in its place.
    const KPoint at = DeityKeyWindows::CentreOf(line);
    // The move comes before the press, as with a real mouse, so the manager knows what lies under
    // the cursor.
    UI().Manager()->OnMouseMove(at, 0, 0);
    UI().Manager()->OnLButtonDown(at);
    UI().Manager()->OnLButtonUp(at);
    EXPECT_EQ(m_pFunction->m_nSelectedElementKey, 1);
    EXPECT_EQ(line->m_bChosen, 1);
    UI().Manager()->ShowDialog(eShow_Hide, KOrvanDeityKeyFunctionDlg::kKind, 0);
}

TEST_F(DeityKeyWindowsTest, AnElementKeyIsFullByItsLevel) {
    ASSERT_NE(m_pFunction, nullptr);
    // The level gives an element key its number of places: one at level 19, two from 20, three at
    // 50 and four at 80. Key 32 already takes one of them, which leaves 0, 1, 2 and 3. The levels
    // 19 and 20 show the step.
    struct Case {
        uint8_t level;
        bool full;
        const char16_t* remaining;
    } cases[] = {{19, true, u"Room 0"}, {20, false, u"Room 1"}, {50, false, u"Room 2"}, {80, false, u"Room 3"}};
    for (const Case& c : cases) {
        Keys({{1, c.level, 0, 0, 0}, {32, 5, 1, 0, 0}, {33, 5, 0, 0, 0}});
        Open(1);
        // The messages of earlier cases are still in the list, so "Full" counts only when a line
        // has been added since.
        const size_t before = Messages().size();
        Click(m_pFunction, 1);
        const bool fullShown = Messages().size() > before && Messages().back() == u"Full";
        EXPECT_EQ(fullShown, c.full) << int(c.level);
        EXPECT_EQ(Label(m_pFunction->m_pRemainText), c.remaining) << int(c.level);
        EXPECT_TRUE(Visible(m_pFunction->m_apDiagram[0])) << int(c.level);
        EXPECT_TRUE(Visible(m_pFunction->m_apDiagram[3])) << int(c.level);  // key 32, composed
        // The free key is clickable only while there is room.
        EXPECT_EQ(m_pFunction->FunctionLine(33)->m_bSelectable, c.full ? 0 : 1) << int(c.level);
        EXPECT_EQ(m_pFunction->FunctionLine(32)->m_bSelectable, 0) << int(c.level);
        // With a full element key the click still puts key 33 into its diagram. Only the compose
        // button stays disabled.
        Click(m_pFunction, 33);
        EXPECT_EQ(State(m_pFunction->m_pComposeBtn), c.full ? 2 : 0) << int(c.level);
        EXPECT_EQ(Visible(m_pFunction->m_apDiagram[1]), true) << int(c.level);
        // The cost follows the element key's level, 1000 plus 100 for each level in these cases:
        // level 20 costs 3000, 50 costs 6000, 80 costs 9000.
        if (!c.full) EXPECT_EQ(Label(m_pFunction->m_pCostAmount), std::u16string(u"") + (c.level == 20 ? u"3000" : c.level == 50 ? u"6000" : u"9000"));
        UI().Manager()->ShowDialog(eShow_Hide, KOrvanDeityKeyFunctionDlg::kKind, 0);
    }
}

// No window is opened here: both costs are worked out from the main player's keys alone. Composing
// goes by the element key (level 30 gives 4000), splitting by the function key (level 5 gives
// 1500).
TEST_F(DeityKeyWindowsTest, CostsFollowTheChosenKeysLevel) {
    Keys({{1, 30, 0, 0, 0}, {33, 5, 1, 0, 0}});
    EXPECT_EQ(KOrvanDeityKeyFunctionDlg::ComposeCost(1), 4000);
    EXPECT_EQ(KOrvanDeityKeyFunctionDlg::DiscomposeCost(33), 1500);
    EXPECT_EQ(KOrvanDeityKeyFunctionDlg::ComposeCost(2), 0);  // not held
}

TEST_F(DeityKeyWindowsTest, DecomposeOffersOnlyTheKeysComposedIntoTheChosenOne) {
    ASSERT_NE(m_pFunction, nullptr);
    // Key 32 is in key 1, key 33 in key 2, key 34 is free and key 3 holds nothing. That covers
    // each answer the lines can give in this mode.
    Keys({{1, 30, 0, 0, 0}, {2, 30, 0, 0, 0}, {3, 30, 0, 0, 0}, {32, 5, 1, 0, 0}, {33, 5, 2, 0, 0}, {34, 5, 0, 0, 0}});
    Open(0);
    // An element key with nothing composed cannot be chosen in this mode.
    EXPECT_EQ(m_pFunction->ElementLine(3)->m_bSelectable, 0);
    EXPECT_EQ(m_pFunction->ElementLine(1)->m_bSelectable, 1);
    Click(m_pFunction, 1);
    EXPECT_EQ(m_pFunction->FunctionLine(32)->m_bSelectable, 1);
    EXPECT_EQ(m_pFunction->FunctionLine(33)->m_bSelectable, 0);
    EXPECT_EQ(m_pFunction->FunctionLine(34)->m_bSelectable, 0);
    Click(m_pFunction, 32);
    EXPECT_TRUE(Visible(m_pFunction->m_apDiagram[1]));
    EXPECT_EQ(State(m_pFunction->m_pDisComposeBtn), 0);
    EXPECT_EQ(Label(m_pFunction->m_pCostAmount), u"1500");
    // Too little gold for the split: said, and the button stays disabled.
    m_pMain->m_nGold = 1499;
    m_pFunction->UpdateButtonState();
    EXPECT_EQ(State(m_pFunction->m_pDisComposeBtn), 2);
    EXPECT_EQ(Messages().back(), u"Too poor");
}

TEST_F(DeityKeyWindowsTest, ComposeAndDecomposeAskFirstAndSendTheKeysInTheirBytes) {
    ASSERT_NE(m_pFunction, nullptr);
    // The two commands place the keys differently. Composing (2) sends the element key in the
    // third byte and the function key in the fourth, {0, 0, 1, 33}; decomposing (3) sends them in
    // the first two, {1, 33, 0, 0}.
    struct Case {
        int32_t compose;
        std::vector<SDeityKeyData> keys;
        int32_t function;
        SSentGameMessage sent;
    } cases[] = {
        {1, {{1, 20, 0, 0, 0}, {33, 5, 0, 0, 0}}, 33, {3, 32, 2, {0, 0, 1, 33}}},
        {0, {{1, 20, 0, 0, 0}, {33, 5, 1, 0, 0}}, 33, {3, 32, 3, {1, 33, 0, 0}}},
    };
    for (const Case& c : cases) {
        Sent().Clear();
        Keys(c.keys);
        Open(c.compose);
        Click(m_pFunction, 1);
        Click(m_pFunction, c.function);
        KButtonBase* button = c.compose ? m_pFunction->m_pComposeBtn : m_pFunction->m_pDisComposeBtn;
        ASSERT_EQ(State(button), 0) << c.compose;
        c.compose ? m_pFunction->OnComposeDeityKey() : m_pFunction->OnDisComposeDeityKey();
        // Asked, nothing sent; a second press opens no second box.
        EXPECT_TRUE(Sent().Sent().empty());
        EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
        ASSERT_NE(Box(), nullptr);
        EXPECT_FALSE(Box()->IsHidden());
        // The confirm flag is still set from the first press, which is what holds back the second.
        c.compose ? m_pFunction->OnComposeDeityKey() : m_pFunction->OnDisComposeDeityKey();
        const MsgBoxCallBack answer = c.compose ? &KOrvanDeityKeyFunctionDlg::OnConfirmComposeDeityKey
                                                : &KOrvanDeityKeyFunctionDlg::OnConfirmDisComposeDeityKey;
        Answer(answer, kBoxOK);
        EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
        EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{c.sent}) << c.compose;
        // Once the command is sent the button goes off, so the same keys cannot be sent again by
        // another press.
        EXPECT_EQ(State(button), 2) << c.compose;
        // Cancel sends nothing.
        Sent().Clear();
        Answer(answer, 16);
        EXPECT_TRUE(Sent().Sent().empty());
        // The answers above went past the box, so it has to be closed by hand before the next
        // case.
        UI().Manager()->CloseMsgBox();
        UI().Manager()->ShowDialog(eShow_Hide, KOrvanDeityKeyFunctionDlg::kKind, 0);
    }
}

TEST_F(DeityKeyWindowsTest, TooLittleGoldShowsTheMessageAndAsksNothing) {
    ASSERT_NE(m_pFunction, nullptr);
    Keys({{1, 20, 0, 0, 0}, {33, 5, 0, 0, 0}});
    // Key 1 at level 20 costs 3000, so the player is one short. The call below goes to the method
    // itself and not through the button, so the method has to check the gold on its own.
    m_pMain->m_nGold = 2999;
    Open(1);
    Click(m_pFunction, 1);
    Click(m_pFunction, 33);
    m_pFunction->OnComposeDeityKey();
    EXPECT_EQ(Messages().back(), u"No gold");
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(DeityKeyWindowsTest, AResultPlaysItsEffectAndTheWindowRestsTwoSecondsOnItsTicks) {
    ASSERT_NE(m_pFunction, nullptr);
    // The kind decides what stays chosen after the rest. Kind 0 keeps both keys, kind 1 drops the
    // element key, and kind 4, a split, drops the function key. A dropped choice reads -1.
    struct Case {
        int32_t compose;
        int32_t kind;
        const char16_t* effect;
        int32_t elementAfter;
        int32_t functionAfter;
    } cases[] = {{1, 0, u"UIEM02.B001", 1, 33}, {1, 1, u"UIEM02.B002", -1, 33}, {0, 4, u"UIEM02.B006", 1, -1}};
    for (const Case& c : cases) {
        // A split needs key 33 inside key 1, composing needs it free, so the third value follows
        // the mode.
        Keys({{1, 20, 0, 0, 0}, {33, 5, uint8_t(c.compose ? 0 : 1), 0, 0}});
        Open(c.compose);
        Click(m_pFunction, 1);
        Click(m_pFunction, 33);
        m_pFunction->PlayFunctionResult(c.kind);
        EXPECT_EQ(U16(m_pFunction->m_strLastResultEffect), c.effect) << c.kind;
        // The effect plays at the middle of the centre picture, which is 60 by 40: half of that is
        // 30 and 20.
        const KPoint centre = m_pFunction->m_pCentrePicture->GetWindowPos();
        EXPECT_EQ(m_pFunction->m_ptLastResultEffect.x, centre.x + 30) << c.kind;
        EXPECT_EQ(m_pFunction->m_ptLastResultEffect.y, centre.y + 20) << c.kind;
        EXPECT_EQ(m_pFunction->m_bBusy, 1);
        // Busy: clicks, mouse moves and Escape do nothing.
        const int32_t chosen = m_pFunction->m_nSelectedElementKey;
        Click(m_pFunction, 2);
        m_pFunction->OnCancel();
        EXPECT_EQ(m_pFunction->m_nSelectedElementKey, chosen);
        EXPECT_FALSE(m_pFunction->IsHidden());
        EXPECT_EQ(m_pFunction->OnMouseMove(KPoint{}, KPoint{}, 1, 1), 0);
        // The first tick only restarts the timer; two seconds more end it.
        const double ticks[] = {5.0, 1.0, 0.9};
        for (double t : ticks) m_pFunction->TickWindow(nullptr, t);
        EXPECT_EQ(m_pFunction->m_bBusy, 1) << c.kind;
        m_pFunction->TickWindow(nullptr, 0.1);
        EXPECT_EQ(m_pFunction->m_bBusy, 0) << c.kind;
        EXPECT_EQ(m_pFunction->m_nSelectedElementKey, c.elementAfter) << c.kind;
        EXPECT_EQ(m_pFunction->m_nSelectedFunctionKey, c.functionAfter) << c.kind;
        UI().Manager()->ShowDialog(eShow_Hide, KOrvanDeityKeyFunctionDlg::kKind, 0);
    }
    // Other kinds do nothing.
    Open(1);
    // Kind 3 starts neither an effect nor the busy period, so the window can be used at once.
    m_pFunction->PlayFunctionResult(3);
    EXPECT_EQ(m_pFunction->m_bBusy, 0);
}

TEST_F(DeityKeyWindowsTest, AfterTheBusyPeriodTheDiagramsShowTheNewKeys) {
    ASSERT_NE(m_pFunction, nullptr);
    Keys({{1, 20, 0, 0, 0}, {33, 5, 0, 0, 0}});
    Open(1);
    Click(m_pFunction, 1);
    Click(m_pFunction, 33);
    EXPECT_FALSE(Visible(m_pFunction->m_apDiagram[3]));
    // The server's key list arrives during the busy period: shown after it.
    SDeityKeyWindowHooks::PlayFunctionResult(0);
    Keys({{1, 20, 0, 0, 0}, {33, 5, 1, 0, 0}});
    EXPECT_FALSE(Visible(m_pFunction->m_apDiagram[3]));
    // The 0.0 is used up by the tick that starts the timer; the 2.0 then ends the rest, and only
    // that brings the new key list into the diagrams.
    for (double t : {0.0, 2.0}) m_pFunction->TickWindow(nullptr, t);
    EXPECT_TRUE(Visible(m_pFunction->m_apDiagram[3]));
    EXPECT_EQ(m_pFunction->m_apDiagram[3]->m_nKeyID, 33);
    // Level 20 has two places, and key 33 now takes one.
    EXPECT_EQ(Label(m_pFunction->m_pRemainText), u"Room 1");
}

// A diagram's description is the interface string of its key (13130 + id
// for an element key, 13107 + id for a function key).
TEST_F(DeityKeyWindowsTest, ADiagramDescribesItsKeyWithTheInterfaceString) {
    ASSERT_NE(m_pFunction, nullptr);
    // Worked out: 13130 + 1 is 13131 for element key 1, and 13107 + 33 is 13140 for function key
    // 33. The two ranges have different bases, so a mixed-up kind would find no text here.
    SetUIStrings({{13131, u"Of fire"}, {13140, u"Of the second"}});
    Keys({{1, 20, 0, 0, 0}, {33, 5, 1, 0, 0}});
    Open(1);
    Click(m_pFunction, 1);
    ASSERT_TRUE(Visible(m_pFunction->m_apDiagram[0]));
    EXPECT_EQ(U16(DeityKeyWindows::StaticText0(m_pFunction->m_apDiagram[0]->m_pDescription)), u"Of fire");
    ASSERT_TRUE(Visible(m_pFunction->m_apDiagram[3]));
    EXPECT_EQ(U16(DeityKeyWindows::StaticText0(m_pFunction->m_apDiagram[3]->m_pDescription)), u"Of the second");
    UI().Manager()->ShowDialog(eShow_Hide, KOrvanDeityKeyFunctionDlg::kKind, 0);
}

TEST_F(DeityKeyWindowsTest, MoreThanFourComposedKeysShowTheFirstFourAndALogLine) {
    ASSERT_NE(m_pFunction, nullptr);
    // Level 90 has four places, but six keys name key 1 as theirs. The data comes from outside the
    // window, which has only four diagrams for it and must not run past them.
    Keys({{1, 90, 0, 0, 0},
          {32, 5, 1, 0, 0},
          {33, 5, 1, 0, 0},
          {34, 5, 1, 0, 0},
          {35, 5, 1, 0, 0},
          {36, 5, 1, 0, 0},
          {37, 5, 1, 0, 0}});
    Open(1);
    // The capture starts after the opening, so the line found below comes from the click.
    KLogCapture log;
    Click(m_pFunction, 1);
    for (int32_t n = 0; n < 4; ++n) EXPECT_EQ(m_pFunction->m_apDiagram[3 + n]->m_nKeyID, 32 + n) << n;
    EXPECT_NE(log.Dump().find("6 composed keys, 4 shown"), std::string::npos) << log.Dump();
    // Four places less six keys is -2. The number is shown as it comes out and not raised to 0.
    EXPECT_EQ(Label(m_pFunction->m_pRemainText), u"Room -2");
    // Moving the window places the diagrams again while the list is still too long. Nothing is
    // compared; the call only has to get through.
    m_pFunction->OnMoved(0, 0);
}

TEST_F(DeityKeyWindowsTest, TipsNameTheOtherElementKeyAsText) {
    ASSERT_NE(m_pFunction, nullptr);
    SDeityKeyAttr* two = nullptr;
    // The lookup hands out the stored record itself, so the new name is the one that later tips
    // read. Its "%s %d" must come out as plain text, although it is put into the string "In %s".
    ASSERT_EQ(m_pKeys->GetKeyAttr(2, two), 0);
    two->strName = u"Fire %s %d";
    // Key 33 lies in the other element key and key 34 is free but damaged, so each line has its
    // own reason as the third piece of its tip.
    Keys({{1, 20, 0, 0, 0}, {2, 20, 0, 0, 0}, {33, 5, 2, 0, 0}, {34, 5, 0, 1, 0}});
    Open(1);
    Click(m_pFunction, 1);
    int answer = 0;
    EXPECT_EQ(Tip(m_pFunction, m_pFunction->FunctionLine(33), -1, &answer), u"K33|about|In Fire %s %d|");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Tip(m_pFunction, m_pFunction->FunctionLine(34), -1, &answer), u"K34|about|Damaged|");
    EXPECT_EQ(answer, 0);
    // The same line with another tip index gets no tip, so the index counts as well as the window
    // under the mouse.
    EXPECT_EQ(Tip(m_pFunction, m_pFunction->FunctionLine(33), 5, &answer), u"");
    EXPECT_EQ(answer, 1);
}

TEST_F(DeityKeyWindowsTest, ALineWhoseKeyIsGoneIsHiddenAtTheNextRefresh) {
    ASSERT_NE(m_pFunction, nullptr);
    Keys({{1, 20, 0, 0, 0}, {2, 20, 0, 0, 0}, {33, 5, 0, 0, 0}});
    Open(1);
    EXPECT_TRUE(Visible(m_pFunction->ElementLine(2)));
    // The new list lacks key 2, but its line is still the one made at the opening. OnUpdate(7)
    // makes the window compare its lines with the player's keys.
    Keys({{1, 20, 0, 0, 0}, {33, 5, 0, 0, 0}});
    m_pFunction->OnUpdate(7);
    EXPECT_FALSE(Visible(m_pFunction->ElementLine(2)));
    EXPECT_TRUE(Visible(m_pFunction->ElementLine(1)));
}

TEST_F(DeityKeyWindowsTest, DiagramsOfKeyLevelsOutsideTheTableDoNotFail) {
    ASSERT_NE(m_pFunction, nullptr);
    // The experience table runs from 1 to 100. These are the values just outside it and the
    // largest a byte can hold.
    for (uint8_t level : {uint8_t(0), uint8_t(101), uint8_t(255)}) {
        Keys({{1, level, 0, 0, 0}, {33, level, 1, 0, 0}});
        Open(1);
        Click(m_pFunction, 1);
        EXPECT_EQ(m_pFunction->m_nSelectedElementKey, 1) << int(level);
        KBasicString expected;
        expected.sprintf(u"Lv %d", int(level));
        EXPECT_EQ(Label(m_pFunction->m_apDiagram[0]->m_pLevel), U16(expected));
        // A level without a row needs -1 experience. The bar then takes width 0 and no division by
        // that value shows in the result, even with 150 experience.
        EXPECT_EQ(DeityKeyWindows::NeededExp(level), -1) << int(level);
        EXPECT_EQ(DeityKeyWindows::BarWidth(150, DeityKeyWindows::NeededExp(level), 222), 0) << int(level);
        UI().Manager()->ShowDialog(eShow_Hide, KOrvanDeityKeyFunctionDlg::kKind, 0);
    }
}

// ---- the feed window --------------------------------------------------------------

class DeityKeyFeedTest : public DeityKeyWindowsTest {
protected:
    // The feed window works together with the backpack, so these tests load a backpack window too.
    // Slot 3 gets two items that give experience, slot 4 one item of another class.
    DeityKeyFeedTest() {
        LoadLayoutText(UI().Manager(),
                       R"(<Layout><Dialog Class="KOrvanBackpackMainDlg" X="600" Y="100" Width="200" Height="300"></Dialog></Layout>)");
        m_pMain->GetItemAreaMain()->PutItem(3, kExpItem, 2);
        m_pMain->GetItemAreaMain()->PutItem(4, kOtherItem, 1);
    }
    // The key is set before the window opens. The opening may still replace it with the choice of
    // a deity-key page, if there is one.
    void OpenFeed(int32_t key) {
        m_pFeed->m_nChosenKey = key;
        UI().Manager()->ShowDialog(eShow_Show, KOrvanDeityKeyFeedDlg::kKind, 0);
        Sent().Clear();  // the backpack's own requests
    }
    // Acts out a drag from the backpack. The cursor is put 4 pixels inside the item slot first,
    // because the drop goes by the place of the cursor as well as by the dragged item.
    int32_t Drop(int32_t backpackIndex, uint32_t itemId) {
        const KPoint at = m_pFeed->GetSlotWindow(0)->GetWindowPos();
        CInputManager::Instance()->m_ptCursor = {at.x + 4, at.y + 4};
        SDragData data;
        data.m_wDragType = 0;
        data.m_wSourceKind = 1;
        data.m_dwItemId = itemId;
        data.m_wSlotIndex = uint16_t(backpackIndex);
        return m_pFeed->OnDrop(&data);
    }
};

// The item slot lies on the slot back picture (position 28), not on the
// log's scroll bar (position 3).
TEST_F(DeityKeyFeedTest, TheItemSlotLiesOnItsBackPicture) {
    ASSERT_NE(m_pFeed, nullptr);
    KItemPicture* slot = m_pFeed->GetSlotWindow(0);
    ASSERT_NE(slot, nullptr);
    // Taken by its position in the layout, independent of the pointer the window keeps, so the
    // check below tells whether the window picked the right child.
    KWindowBase* back = m_pFeed->m_vecChild[28];
    EXPECT_EQ(m_pFeed->m_pSlotAnchor, back);
    EXPECT_EQ(std::make_pair(slot->m_nX, slot->m_nY), std::make_pair(back->m_nX, back->m_nY));
    EXPECT_NE(std::make_pair(slot->m_nX, slot->m_nY),
              std::make_pair(m_pFeed->m_pTextScroll->m_nX, m_pFeed->m_pTextScroll->m_nY));
}

TEST_F(DeityKeyFeedTest, OnlyExperienceItemsGoIntoTheSlot) {
    ASSERT_NE(m_pFeed, nullptr);
    Keys({{1, 9, 0, 0, 100}});
    OpenFeed(1);
    // A dragged item that does not fit is answered with a message, and the slot stays empty.
    Drop(4, kOtherItem);
    EXPECT_EQ(m_pFeed->m_pSlot->unItemID, 0u);
    EXPECT_EQ(Messages().back(), u"Not this");
    // A double-clicked item of another class is refused silently.
    const size_t before = Messages().size();
    EXPECT_EQ(SDeityKeyWindowHooks::FeedOnDropped(kOtherItem, 4), 0);
    EXPECT_EQ(Messages().size(), before);
    // The hook returns 1 when the item went into the slot and 0 when it did not. The label then
    // shows how many of the item the player has, two in slot 3.
    EXPECT_EQ(SDeityKeyWindowHooks::FeedOnDropped(kExpItem, 3), 1);
    EXPECT_EQ(m_pFeed->m_pSlot->unItemID, kExpItem);
    EXPECT_EQ(State(m_pFeed->m_pOKButton), 0);
    EXPECT_EQ(Label(m_pFeed->GetSlotWindow(0)), u"Left 2");
}

TEST_F(DeityKeyFeedTest, ConfirmationSendsTheKeyAndTheItemAndKeepsTheWindow) {
    ASSERT_NE(m_pFeed, nullptr);
    Keys({{1, 9, 0, 1, 100}});  // a damaged key may be fed
    OpenFeed(1);
    Drop(3, kExpItem);
    m_pFeed->OnFeedExpKey();
    m_pFeed->OnFeedExpKey();  // no busy state: each confirmation sends
    // The key is in the first byte, and the item id starts at the fifth with its low byte first:
    // 700 is 2 * 256 + 188, so the bytes are 188 and 2.
    const SSentGameMessage feed{3, 32, 1, {1, 0, 0, 0, uint8_t(kExpItem), uint8_t(kExpItem >> 8), 0, 0}};
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{feed, feed}));
    EXPECT_FALSE(m_pFeed->IsHidden());
    EXPECT_EQ(m_pFeed->m_pSlot->unItemID, kExpItem);
}

// The player's press on the confirm button (an OK button, as in the
// sample's window) reaches the confirmation and sends the feed.
TEST_F(DeityKeyFeedTest, APressOnTheConfirmButtonSendsTheFeed) {
    ASSERT_NE(m_pFeed, nullptr);
    Keys({{1, 9, 0, 0, 100}});
    OpenFeed(1);
    Drop(3, kExpItem);
    ASSERT_EQ(State(m_pFeed->m_pOKButton), 0);
    // Unlike the tests that call OnFeedExpKey, this one goes by the mouse, so it also shows that
    // the button is tied to the confirmation.
    const KPoint at = DeityKeyWindows::CentreOf(m_pFeed->m_pOKButton);
    UI().Manager()->OnMouseMove(at, 0, 0);
    UI().Manager()->OnLButtonDown(at);
    UI().Manager()->OnLButtonUp(at);
    const SSentGameMessage feed{3, 32, 1, {1, 0, 0, 0, uint8_t(kExpItem), uint8_t(kExpItem >> 8), 0, 0}};
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{feed}));
    // The sample's feed window confirms with such a button too.
    const std::string sample = SampleWindow("KOrvanDeityKeyFeedDlg");
    const size_t first = sample.find("<Child ");
    ASSERT_NE(first, std::string::npos);
    // The second child is searched for from the end of the first one, so that a child nested
    // inside the first is not taken for it. When nothing is found the position is npos and the
    // assertion below stops the test.
    const size_t second = sample.find("<Child ", sample.find("</Child>", first));
    ASSERT_NE(second, std::string::npos);
    const std::string ok = "<Child Kind=\"KOKButton\"";
    EXPECT_EQ(sample.compare(second, ok.size(), ok), 0) << sample.substr(second, 40);
}

TEST_F(DeityKeyFeedTest, AConfirmationWithoutKeyOrItemIsAnsweredHere) {
    ASSERT_NE(m_pFeed, nullptr);
    Keys({{1, 9, 0, 0, 100}});
    OpenFeed(1);
    // The empty slot is reported here with a good key, and the unknown key further down with a
    // filled slot, so each message has a single cause. Neither case reaches the server.
    m_pFeed->OnFeedExpKey();
    EXPECT_EQ(Messages().back(), u"Slot empty");
    Drop(3, kExpItem);
    m_pFeed->m_nChosenKey = 2;  // not held
    m_pFeed->OnFeedExpKey();
    EXPECT_EQ(Messages().back(), u"Feed failed");
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(DeityKeyFeedTest, TheSlotEmptiesWhenTheItemIsUsedUp) {
    ASSERT_NE(m_pFeed, nullptr);
    Keys({{1, 9, 0, 0, 100}});
    OpenFeed(1);
    Drop(3, kExpItem);
    // The slot only refers to an item in the backpack. After the removal it is the update that
    // notices the item is gone, empties the slot and disables the button.
    m_pMain->GetItemAreaMain()->RemoveItem(3);
    m_pFeed->OnUpdate(7);
    EXPECT_EQ(m_pFeed->m_pSlot->unItemID, 0u);
    EXPECT_FALSE(Visible(m_pFeed->GetSlotWindow(0)));
    EXPECT_EQ(State(m_pFeed->m_pOKButton), 2);
}

TEST_F(DeityKeyFeedTest, TheFeedLineShowsNamesAsThemselvesAndTheLevelLineOnlyOnARise) {
    ASSERT_NE(m_pFeed, nullptr);
    // Both names now hold format signs, "Ore %d" for the item and "100% %s" for the key, and both
    // must survive the formatting of the line.
    SDeityKeyAttr* one = nullptr;
    ASSERT_EQ(m_pKeys->GetKeyAttr(1, one), 0);
    one->strName = u"100% %s";
    Keys({{1, 9, 0, 0, 100}});
    OpenFeed(1);
    Drop(3, kExpItem);
    // Same level: the feed line alone.
    SDeityKeyWindowHooks::FeedSucceeded();
    ASSERT_EQ(m_pFeed->m_vecLogLines.Count(), 1);
    EXPECT_EQ(U16(m_pFeed->m_vecLogLines[0]), u"Fed Ore %d\uFF0C to element 100% %s: 50 exp");
    // The records say level 10 before the result arrives: the level line too.
    Keys({{1, 10, 0, 0, 0}});
    SDeityKeyWindowHooks::FeedSucceeded();
    // Two lines are added this time, the feed at index 1 and the level at index 2, which makes
    // three.
    ASSERT_EQ(m_pFeed->m_vecLogLines.Count(), 3);
    EXPECT_EQ(U16(m_pFeed->m_vecLogLines[2]), u" to element 100% %s reached Lv 10");
    // The level is still 10, so the rise is told once and this result adds the feed line alone.
    SDeityKeyWindowHooks::FeedSucceeded();
    EXPECT_EQ(m_pFeed->m_vecLogLines.Count(), 4);
}

TEST_F(DeityKeyFeedTest, BarsFollowTheExperienceAndAreEmptyOutsideTheTable) {
    ASSERT_NE(m_pFeed, nullptr);
    // With a need of 300, an experience of 150 fills half: 111 of 222 and 22 of 44. 300 fills the
    // bars, and 900 stays at the full width. Levels 0 and 101 have no need to measure against and
    // give 0.
    struct Case {
        uint8_t level;
        uint32_t experience;
        int32_t main, small;
    } cases[] = {{5, 150, 111, 22}, {5, 300, 222, 44}, {5, 900, 222, 44}, {0, 150, 0, 0}, {101, 150, 0, 0}};
    for (const Case& c : cases) {
        Keys({{1, c.level, 0, 0, c.experience}});
        OpenFeed(1);
        // Without this the window could draw from its cache and the bar widths would stay those of
        // the case before.
        m_pFeed->OnDirtyNotify();
        m_pFeed->RenderWindow(KPoint{}, 0);
        // Place 10 of the small bars belongs to key 1, as in the groups of the layout.
        EXPECT_EQ(m_pFeed->m_nDrawnMainBar, c.main) << int(c.level) << " " << c.experience;
        EXPECT_EQ(m_pFeed->m_anDrawnSmallBar[10], c.small) << int(c.level) << " " << c.experience;
        UI().Manager()->ShowDialog(eShow_Hide, KOrvanDeityKeyFeedDlg::kKind, 0);
    }
}

// The window draws its key panels, damaged overlays and bars itself, once
// each and in their own colours: a sound key's panel in white with its small
// bar, a damaged key only its overlay (grey), a key not held no picture.
TEST_F(DeityKeyFeedTest, KeyPanelsOverlaysAndBarsAreDrawnInTheirColours) {
    ASSERT_NE(m_pFeed, nullptr);
    Keys({{1, 5, 0, 0, 150}, {2, 5, 0, 1, 0}});
    struct Picture {
        int32_t child;
        const char16_t* name;
    };
    // Panels of keys 1-3 (39-41), overlays of keys 1 and 2 (57, 58), the
    // small bar of key 1 (75), the main bar (27).
    const Picture pictures[] = {{39, u"PANEL1"}, {40, u"PANEL2"}, {41, u"PANEL3"}, {57, u"DAMAGED1"},
                                {58, u"DAMAGED2"}, {75, u"BAR1"},  {27, u"MAINBAR"}};
    // Each picture gets a name of its own, so that a draw call can be traced back to its child.
    // This happens before the opening and the first frame.
    for (const Picture& p : pictures) ASSERT_TRUE(GiveBackPicture(m_pFeed->m_vecChild[p.child], p.name)) << p.child;
    OpenFeed(1);
    EngineTestRenderer renderer;
    m_pFeed->OnDirtyNotify();
    m_pFeed->RenderWindow(KPoint{}, 0);
    m_pFeed->RenderWindow(KPoint{}, 0);  // a frame over the valid cache draws none of them again
    auto colours = [&renderer](const char16_t* name) {
        std::vector<uint32_t> out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == name) out.push_back(uint32_t(call.args[9]));
        return out;
    };
    // An empty list fails as well, since a picture that was not drawn at all would otherwise pass
    // as drawn in the right colour.
    auto all = [](const std::vector<uint32_t>& drawn, uint32_t colour) {
        return !drawn.empty() && std::all_of(drawn.begin(), drawn.end(), [colour](uint32_t c) { return c == colour; });
    };
    EXPECT_TRUE(all(colours(u"PANEL1"), 0xFFFFFFFFu));
    EXPECT_TRUE(colours(u"PANEL2").empty());
    EXPECT_TRUE(colours(u"PANEL3").empty());
    EXPECT_TRUE(colours(u"DAMAGED1").empty());
    EXPECT_TRUE(all(colours(u"DAMAGED2"), 0xFFC8C8C8u));
    EXPECT_TRUE(all(colours(u"BAR1"), 0xFFE150E1u));
    EXPECT_TRUE(all(colours(u"MAINBAR"), 0xFFE150E1u));
    // The bars reach as far as the experience fills them: 150 of 300.
    const KWindowBase* bar = m_pFeed->m_vecChild[75];
    const KWindowBase* main = m_pFeed->m_vecChild[27];
    // The right edge is the picture's left edge plus the filled part, 22 of 44 for the small bar
    // and 111 of 222 for the main bar.
    EXPECT_EQ(TileExtent(renderer, u"BAR1").right, double(bar->m_nX + 22));
    EXPECT_EQ(TileExtent(renderer, u"MAINBAR").right, double(main->m_nX + 111));
}

// Opened from the deity-key page with no key chosen there, the window shows
// no key, whatever it showed before: no card, the no-level text, the confirm
// button disabled.
TEST_F(DeityKeyFeedTest, OpenedFromAPageWithoutAChosenKeyItShowsNone) {
    ASSERT_NE(m_pFeed, nullptr);
    Keys({{1, 30, 0, 0, 0}});
    // No key is set up, so the page has none to choose when it opens and its selection reads -1.
    m_pMain->DeityState().m_bySetupDeityKeyID = 0;
    auto* state = Load<KOrvanDeityKeyStateVirClass>(SampleWindow("KOrvanDeityKeyStateDlg"));
    ASSERT_NE(state, nullptr);
    state->ShowWindow(eShow_Show, 0);
    ASSERT_NE(state->GetDeityKeyPage(), nullptr);
    ASSERT_EQ(state->GetDeityKeyPage()->GetSelectedKeyID(), -1);
    // Asks for key 1 on purpose. The opening takes over the page's choice, and so the -1 wins.
    OpenFeed(1);
    EXPECT_EQ(m_pFeed->m_nChosenKey, -1);
    EXPECT_FALSE(Visible(m_pFeed->m_pKeyPicture));
    EXPECT_FALSE(Visible(m_pFeed->m_pNameWindow));
    EXPECT_EQ(Label(m_pFeed->m_pLevelLabel), u"No key");
    EXPECT_EQ(State(m_pFeed->m_pOKButton), 2);
}

// The window answers the line tips and the experience tip (101); any other
// tip index has no tip, the slot's item included.
TEST_F(DeityKeyFeedTest, OnlyTheLineAndExperienceTipsAreAnswered) {
    ASSERT_NE(m_pFeed, nullptr);
    Keys({{1, 9, 0, 0, 100}});
    OpenFeed(1);
    Drop(3, kExpItem);
    ASSERT_EQ(m_pFeed->m_pSlot->unItemID, kExpItem);
    int answer = -1;
    // The slot holds an item at this point, so the refusal is not due to an empty slot.
    Tip(m_pFeed, m_pFeed->GetSlotWindow(0), 0, &answer);
    EXPECT_EQ(answer, 1);
    Tip(m_pFeed, m_pFeed->GetSlotWindow(0), -1, &answer);
    EXPECT_EQ(answer, 1);
    // An element key's line tip is built from its name, the experience out of the need of its
    // level, and the description.
    EXPECT_EQ(Tip(m_pFeed, m_pFeed->Line(1), -1, &answer), u"K1| 100 / 300|about|");
    EXPECT_EQ(answer, 0);
    Tip(m_pFeed, m_pFeed->m_pMainBar, 101, &answer);
    EXPECT_EQ(answer, 0);
}

TEST_F(DeityKeyFeedTest, TheWheelStaysWithinTheLog) {
    ASSERT_NE(m_pFeed, nullptr);
    Keys({{1, 9, 0, 0, 100}});
    OpenFeed(1);
    // No feed has been reported, so the log is empty and there is nowhere to scroll. The wheel
    // still counts as handled in both directions, and the first line stays 0.
    EXPECT_EQ(m_pFeed->OnMouseWheel(1), 1);
    EXPECT_EQ(m_pFeed->m_nTextFirstLine, 0);
    EXPECT_EQ(m_pFeed->OnMouseWheel(0), 1);
}

// ---- the repair window -------------------------------------------------------------

TEST_F(DeityKeyWindowsTest, TheRepairWindowDescribesADamagedKeyAndAsksBeforeItSends) {
    ASSERT_NE(m_pRepair, nullptr);
    // Key 1 is damaged and holds keys 32 and 33. Key 34 is sound and lies in key 3, so it serves
    // as the opposite case further down.
    Keys({{1, 30, 0, 1, 0}, {32, 5, 1, 0, 0}, {33, 5, 1, 0, 0}, {34, 5, 3, 0, 0}});
    UI().Manager()->ShowDialog(eShow_Show, KOrvanDeityKeyRepairDlg::kKind, 0);
    Click(m_pRepair, 1);
    ASSERT_EQ(m_pRepair->m_vecParagraphs.Count(), 3);
    // The key's name and its state run straight into the repair hint, which is wrapped in the
    // colour marks of the text, red here. The backslashes are part of the paragraph, not of the
    // display.
    EXPECT_EQ(U16(m_pRepair->m_vecParagraphs[0]), u"K1 is damaged. \\cR255G000B000\\Repair it\\/c\\ ");
    // The held keys are joined with the ideographic comma, in the order of the list.
    EXPECT_EQ(U16(m_pRepair->m_vecParagraphs[2]), u"Holds: K32\u3001K33");
    EXPECT_EQ(State(m_pRepair->m_pRepairBtn), 0);
    EXPECT_EQ(Label(m_pRepair->m_pCostAmount), u"1000");
    EXPECT_EQ(Label(m_pRepair->m_pGoldAmount), u"100000");
    m_pRepair->OnRepairDeityKey();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
    Answer(&KOrvanDeityKeyRepairDlg::OnConfirmRepairDeityKey, kBoxOK);
    // The key alone is sent, in the first byte. The price is not part of the command.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 32, 7, {1, 0, 0, 0}}}));
    // A sound key: the button off, the cost hidden.
    Click(m_pRepair, 34);
    EXPECT_EQ(State(m_pRepair->m_pRepairBtn), 2);
    EXPECT_FALSE(Visible(m_pRepair->m_pCostAmount));
    // For a function key the second paragraph names the element key it is in, where an element key
    // lists what it holds.
    EXPECT_EQ(U16(m_pRepair->m_vecParagraphs[1]), u"In: K3");
}

// The repair window draws the chosen key's main bar itself, in the bar
// colour, once: not again in the children's white.
TEST_F(DeityKeyWindowsTest, TheRepairWindowsMainBarIsDrawnInTheBarColour) {
    ASSERT_NE(m_pRepair, nullptr);
    Keys({{1, 5, 0, 1, 150}});
    ASSERT_TRUE(GiveBackPicture(m_pRepair->m_vecChild[27], u"MAINBAR"));
    UI().Manager()->ShowDialog(eShow_Show, KOrvanDeityKeyRepairDlg::kKind, 0);
    Click(m_pRepair, 1);
    EngineTestRenderer renderer;
    // The window draws into a cache. Marking it dirty makes the first frame draw the bar again for
    // the recorder, and the second frame runs over the cache made by the first.
    m_pRepair->OnDirtyNotify();
    m_pRepair->RenderWindow(KPoint{}, 0);
    m_pRepair->RenderWindow(KPoint{}, 0);
    std::vector<uint32_t> colours;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"MAINBAR") colours.push_back(uint32_t(call.args[9]));
    // Without this check the loop below would pass on a bar that was never drawn.
    ASSERT_FALSE(colours.empty());
    for (uint32_t colour : colours) EXPECT_EQ(colour, 0xFFE150E1u);
    EXPECT_EQ(TileExtent(renderer, u"MAINBAR").right, double(m_pRepair->m_vecChild[27]->m_nX + 111));
}

TEST_F(DeityKeyWindowsTest, RepairWithTooLittleGoldSendsNothingAndAResultPlaysTheEffect) {
    ASSERT_NE(m_pRepair, nullptr);
    Keys({{1, 30, 0, 1, 0}});
    // The repair of this key costs 1000, so the player is one short.
    m_pMain->m_nGold = 999;
    UI().Manager()->ShowDialog(eShow_Show, KOrvanDeityKeyRepairDlg::kKind, 0);
    Click(m_pRepair, 1);
    m_pRepair->OnRepairDeityKey();
    EXPECT_EQ(Messages().back(), u"No gold");
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    // The repaired key arrives before the answer does, so the window can describe the key as sound
    // when the effect starts.
    Keys({{1, 30, 0, 0, 0}});
    SDeityKeyWindowHooks::RepairAnswered(1);
    EXPECT_EQ(U16(m_pRepair->m_strLastEffect), u"UIEM02.B001");
    EXPECT_EQ(State(m_pRepair->m_pRepairBtn), 2);
    // A sound key that holds no other key is described in a single paragraph.
    EXPECT_EQ(m_pRepair->m_vecParagraphs.Count(), 1);
}

TEST_F(DeityKeyWindowsTest, TheRepairWindowOpensOnTheSetUpKey) {
    ASSERT_NE(m_pRepair, nullptr);
    Keys({{1, 30, 0, 0, 0}, {2, 30, 0, 1, 0}});
    // Key 2 is neither the first in the list nor chosen by a click, so only the set-up key can
    // explain the choice.
    m_pMain->DeityState().m_bySetupDeityKeyID = 2;
    UI().Manager()->ShowDialog(eShow_Show, KOrvanDeityKeyRepairDlg::kKind, 0);
    EXPECT_EQ(m_pRepair->m_nChosenKey, 2);
    EXPECT_TRUE(Visible(m_pRepair->m_pKeyPicture));
}

// ---- the state window behind them -------------------------------------------------------

// The key page hides the state window for the window it opens, and only
// that window brings it back when it hides; a window an NPC opened leaves
// the state window as it was, so the state window's button shows it next.
TEST_F(DeityKeyWindowsTest, OnlyAWindowThePageOpenedBringsTheStateWindowBack) {
    ASSERT_NE(m_pFunction, nullptr);
    ASSERT_NE(m_pRepair, nullptr);
    ASSERT_NE(m_pFeed, nullptr);
    Keys({{1, 30, 0, 0, 0}, {32, 5, 0, 0, 0}});
    // Made without children, since this test needs only whether the window is shown and which
    // window it was hidden for.
    auto* state = static_cast<KOrvanDeityKeyStateVirClass*>(
        UI().Manager()->CreateKDialog(u"KOrvanDeityKeyStateDlg", 100, 100, 400, 300, 2, 0, 1));
    state->InitWindow();
    state->ShowWindow(eShow_Hide, 0);
    ASSERT_EQ(KOrvanDeityKeyStateVirClass::Find(), state);
    // Shows and hides by the dialog kind through the manager, so each window's own handling of
    // showing and hiding runs as it does in play.
    auto show = [](uint16_t kind, bool shown) {
        KWindowManager::Instance()->ShowDialog(shown ? eShow_Show : eShow_Hide, kind, 0);
    };
    struct Case {
        uint16_t kind;
        KDialogBase* window;
    };
    for (const Case& c : {Case{KOrvanDeityKeyFunctionDlg::kKind, m_pFunction}, Case{KOrvanDeityKeyRepairDlg::kKind, m_pRepair},
                          Case{KOrvanDeityKeyFeedDlg::kKind, m_pFeed}}) {
        SCOPED_TRACE(c.kind);
        // Opened by an NPC with the state window hidden: it stays hidden,
        // and the state window's button then shows it.
        show(c.kind, true);
        ASSERT_TRUE(Visible(c.window));
        show(c.kind, false);
        EXPECT_TRUE(state->IsHidden());
        SDeityKeyStateHooks::ToggleStateWindow(0);
        EXPECT_FALSE(state->IsHidden());
        // Opened by an NPC with the state window shown: it stays shown.
        show(c.kind, true);
        show(c.kind, false);
        EXPECT_FALSE(state->IsHidden());
        // Opened from the page: the state window gives way and comes back.
        state->HideFor(c.kind);
        show(c.kind, true);
        EXPECT_TRUE(state->IsHidden());
        EXPECT_EQ(state->GetHiddenFor(), c.kind);
        show(c.kind, false);
        EXPECT_FALSE(state->IsHidden());
        EXPECT_EQ(state->GetHiddenFor(), 0);
        // Opened from the page, then the state window shown and hidden by
        // its button while the window is open: the mark is gone.
        state->HideFor(c.kind);
        show(c.kind, true);
        // The first toggle shows the state window and the second hides it. After that the hiding
        // is the player's own, so closing the other window must not undo it.
        SDeityKeyStateHooks::ToggleStateWindow(0);
        SDeityKeyStateHooks::ToggleStateWindow(0);
        ASSERT_TRUE(state->IsHidden());
        show(c.kind, false);
        EXPECT_TRUE(state->IsHidden());
        // Another window's hiding does not answer a mark that is not its own.
        state->ShowWindow(eShow_Show, 0);
        state->HideFor(c.kind);
        for (uint16_t other : {KOrvanDeityKeyFunctionDlg::kKind, KOrvanDeityKeyRepairDlg::kKind, KOrvanDeityKeyFeedDlg::kKind})
            if (other != c.kind) state->ReturnFrom(other);
        EXPECT_TRUE(state->IsHidden());
        state->ReturnFrom(c.kind);
        EXPECT_FALSE(state->IsHidden());
        // The next case starts from a hidden state window again.
        state->ShowWindow(eShow_Hide, 0);
    }
}

// On the sample's key page a player's press on the Feed button reaches it
// (no later child of the page lies over it): the state window gives way
// to the feed window and comes back when it hides.
TEST_F(DeityKeyWindowsTest, TheSampleKeyPagesFeedButtonOpensTheFeedWindowInItsPlace) {
    ASSERT_NE(m_pFeed, nullptr);
    Keys({{1, 30, 0, 0, 0}, {32, 5, 0, 0, 0}});
    // The set-up key is the one the page chooses, which enables the Feed button and gives the feed
    // window its key.
    m_pMain->DeityState().m_bySetupDeityKeyID = 1;
    auto* state = Load<KOrvanDeityKeyStateVirClass>(SampleWindow("KOrvanDeityKeyStateDlg"));
    ASSERT_NE(state, nullptr);
    // The feed button's way back goes through Find(), so the sample's window has to be the one it
    // returns.
    ASSERT_EQ(KOrvanDeityKeyStateVirClass::Find(), state);
    // Twice: the page's chosen key and the way back hold on a second visit.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        state->ShowWindow(eShow_Show, 0);
        KDeityKeyPage* page = state->GetDeityKeyPage();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(Visible(page->m_pFeedButton));
        ASSERT_EQ(State(page->m_pFeedButton), 0);
        const KPoint at = DeityKeyWindows::CentreOf(page->m_pFeedButton);
        UI().Manager()->OnMouseMove(at, 0, 0);
        UI().Manager()->OnLButtonDown(at);
        UI().Manager()->OnLButtonUp(at);
        EXPECT_TRUE(Visible(m_pFeed));
        EXPECT_TRUE(state->IsHidden());
        EXPECT_EQ(m_pFeed->m_nChosenKey, 1);
        UI().Manager()->ShowDialog(eShow_Hide, KOrvanDeityKeyFeedDlg::kKind, 0);
        EXPECT_FALSE(state->IsHidden());
        state->ShowWindow(eShow_Hide, 0);
    }
}

// Doubling lets a name pass through one round of formatting unchanged: "100% %s" becomes "100%%
// %%s", and formatting turns that back into "100% %s". An empty name and one without the sign stay
// as they are.
TEST(DeityKeyWindowText, PercentSignsOfNamesAreDoubled) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {{u"", u""}, {u"plain", u"plain"}, {u"%", u"%%"}, {u"100% %s", u"100%% %%s"}};
    for (const Case& c : cases)
        EXPECT_EQ(U16(DeityKeyWindows::EscapePercent(KBasicString(c.in))), c.out) << std::string(c.in, c.in + 0);
}

}  // namespace
