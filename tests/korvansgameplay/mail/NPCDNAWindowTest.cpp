// The NPC DNA window: what each mode shows under the two switches, the
// requests of its buttons, the entry lists from the NPC's describe
// sections, the instance information text, Escape's end request, and bad
// answers (a list count past the message, a name without terminator,
// describe values that are no numbers, no NPC menu).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../pawn/WalkFixture.h"
#include "GameFolderTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "ExceptionHistoryCases.h"
#include "KLogCapture.h"
#include "KThrowingLog.h"
#include "MessageReader.h"
#include "MessageWriter.h"
#include "WindowTestSupport.h"
#include "base/MapRecords.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "mail/KOrvanNPCDNADlg.h"
#include "npc/KOrvanNPCDNAViewDataDlg.h"
#include "skills/DNABuffManager.h"
#include "ui/KLabel.h"
#include "ui/KScrollBar.h"
#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "ValueScope.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "ui/KRichEditor.h"
#include "ui/KTextButton.h"
#include "world/KNPCDescribe.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

namespace {

// The id fits in the low 32 bits, so the high half handed to the bridge when the NPC is bound and
// unbound is 0.
constexpr uint64_t kDnaNpcId = 0x0000000000000777ull;
// This number is the NPC's m_nNPCID and also the key of its entry in the describe map; the two
// must agree for the window to find its texts.
constexpr int32_t kDnaNpcKind = 30;

// The position of a child in this text is its index in the window: 0 to 3 are the caption bar,
// cancel, a button and the description, 4 to 15 the menu buttons, 16 the information editor, and
// the two KTextButtons at the end are the entries. A child added in the middle would shift each
// index the tests compare.
std::string DNALayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanNPCDNADlg" Width="330" Height="440">)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="330" Height="30"/>)";
    t += R"(<Child Kind="KCancelButton" X="306" Y="4" Width="20" Height="20"/>)";
    t += R"(<Child Kind="KButton" X="120" Y="400" Width="90" Height="24"/>)";
    t += R"(<Child Kind="KRichEditor" X="30" Y="40" Width="270" Height="110" HeightOfRow="16" MaxShowRow="6"/>)";
    // The twelve buttons share one place, which does no harm because the tests compare which of
    // them are hidden and not where they lie.
    for (int i = 4; i <= 15; ++i) t += R"(<Child Kind="KButton" X="65" Y="190" Width="200" Height="24"/>)";
    t += R"(<Child Kind="KRichEditor" X="30" Y="190" Width="270" Height="200" HeightOfRow="16" MaxShowRow="12"/>)";
    t += R"(<Child Kind="KTextButton" X="32" Y="190" Width="265" Height="22"/>)";
    t += R"(<Child Kind="KTextButton" X="32" Y="218" Width="265" Height="22"/>)";
    return t + "</Dialog></Layout>";
}

// The DNA view's six children, in the order the view takes them.
std::string DNAViewLayout() {
    // The dialog names a CutPicSet because the test of the back picture expects DrawTileName calls
    // from it.
    std::string t = R"(<Layout><Dialog Class="KOrvanNPCDNAViewDataDlg" Width="330" Height="440" )"
                    R"(CutPicSet="NWINDOW.UIBACK" CutPicWidth="64" CutPicHeight="64">)";
    t += R"(<Child Kind="KCancelButton" X="306" Y="4" Width="20" Height="20"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="300" Height="30"/>)";
    t += R"(<Child Kind="KWindowBase" X="30" Y="166" Width="270" Height="250"/>)";
    t += R"(<Child Kind="KRichEditor" X="30" Y="40" Width="270" Height="96" HeightOfRow="16" MaxShowRow="6"/>)";
    t += R"(<Child Kind="KScrollBar" X="302" Y="166" Width="19" Height="250"/>)";
    t += R"(<Child Kind="KLabel" X="50" Y="144" Width="250" Height="16"/>)";
    return t + "</Dialog></Layout>";
}

// A payload and its reader, alive to the end of the call it is given to.
struct Msg {
    // bytes has to stay declared before reader: members are built in the order of declaration, and
    // reader takes the pointer and size of the vector that bytes has already received.
    explicit Msg(std::vector<uint8_t> b) : bytes(std::move(b)), reader(bytes.data(), bytes.size()) {}
    // The conversion lets a temporary Msg stand directly in a handler's argument list; the
    // temporary, and with it the byte vector, lives until the whole call expression is finished.
    operator const CMessageReader&() const { return reader; }
    std::vector<uint8_t> bytes;
    CMessageReader reader;
};

// Builds the chain the DNA window depends on: string tables on disk, an NPC bound to the bridge,
// the NPC menu that names this NPC as the one talked to, and a describe entry under the NPC's
// kind. The window itself comes from DNALayout(). Tests then break one link at a time, such as the
// menu, the describe values or the function flag.
class NPCDNAWindowTest : public WalkFixture {
public:
    ~NPCDNAWindowTest() noexcept override {}

protected:
    NPCDNAWindowTest() : m_Tree("dnawindow"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {}
    void SetUp() override {
        WalkFixture::SetUp();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        Region().Set(0);
        std::string base, home;
        // Each id needs a row in both tables, the base row with fixed columns and the home row
        // with the text, so one call appends to both strings.
        auto text = [&](int id, const char* t) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t" + t + "\n";
        };
        const std::pair<int, const char*> texts[] = {
            {1, "Ask"}, {2, "View"}, {6600, "gold"},   {8512, "L12:"},    {8513, "L13:"},      {8514, "L14:"},  {8515, "L15:"},
            {8516, "L16:"},   {8520, "Open"},    {8522, "none"},      {8523, "-"},     {8901, "Info"},
            {8902, "Instances"}, {8906, "%d:%s-%d:%s"}, {8914, "0%d"}, {8915, "@"}, {17024, "Locked"},
            {17035, "Caption"}, {17042, "Keys"},  {20402, "Hello"},    {20411, "Fire key"}, {20412, "Water key"},
            {20413, "Enter for %d %s"}, {20414, "Hall of %s"}, {30001, "Deep cave"},
            {17124, "Buffs"}, {17371, "Guild buff"}, {17372, "Guild gold"}, {17380, "Bingo"}, {17381, "Team bingo"},
            {17382, "Count"}, {17383, "Team count"}, {17390, "Str"}, {17391, "Spd"}};
        // The table's ids rise.
        std::vector<std::pair<int, const char*>> rising(std::begin(texts), std::end(texts));
        // The list above is grouped by topic. Pairs compare by id first and no id occurs twice, so
        // the text pointers never decide the order.
        std::sort(rising.begin(), rising.end());
        for (const auto& [id, t] : rising) text(id, t);
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        // The tables have to be written to the tree before this point, since Init() loads them.
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        ASSERT_EQ(m_pStrings->Init(), 0);
        m_pNpcs = Singletons().Fresh<CNPCManager>();
        m_pMaps = Singletons().Fresh<CMapManager>();
        // The DNA window gets its NPC through this menu, so the menu must exist and have its talk
        // NPC set before a list is opened; without it the window logs pNPC=NULL.
        m_pMenu = static_cast<KOrvanNpcMenuDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 330, 440, 2, 1, 1));
        ASSERT_NE(m_pMenu, nullptr);
        m_pNpc = new KNPCBase;
        m_pNpc->m_bDestroyed = 0;
        m_pNpc->SetupProperties();
        m_pNpc->m_nObjectID = int64_t(kDnaNpcId);
        m_pNpc->m_nNPCID = kDnaNpcKind;
        Bridge().BindKActor(uint32_t(kDnaNpcId), uint32_t(kDnaNpcId >> 32), m_pNpc);
        m_pMenu->SetTalkNpcID(kDnaNpcId);
        // The sections are uneven on purpose of the checks: DNA has texts for index 0 and 1,
        // DNAINSTANCE for 1 alone and MARRIAGEINSTANCE for 0 alone. A list that ignored the index
        // would show the wrong entry.
        Describe({{u"MAIN", u"DESCRIBETEXTID=20402"},
                  {u"DNA", u"ENABLE=TRUE;CHANGEKEYTEXTID0=20411;CHANGEKEYTEXTID1=20412"},
                  {u"DNAINSTANCE", u"DNAINSTANCETEXTID1=20413"},
                  {u"MARRIAGEINSTANCE", u"MARRIAGEINSTANCETEXTID0=20414"}});
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), DNALayout());
        ASSERT_EQ(made.size(), 1u);
        m_pWindow = dynamic_cast<KOrvanNPCDNADlg*>(made[0]);
        ASSERT_NE(m_pWindow, nullptr);
        // With both switches on and flag 6/1 set, the menus and lists can open; a test that wants
        // one closed turns its switch or flag off itself.
        Switches().Set(FO_ENABLEDNAKEY, 1);
        Switches().Set(FO_ENABLEDNAGUILDBUFF, 1);
        m_pMain->CreateUnfixDBData();
        ASSERT_EQ(m_pMain->SetGameFunctionFlag(6, 1, 1), 0);
        // Messages sent while the fixture was being built are dropped, so Of() returns what the
        // test itself caused.
        Sent().Clear();
    }
    // The NPC is unbound before it is deleted, so the bridge never holds a pointer to freed
    // memory. The describe map is emptied because its entry points into m_pDescribe, which the
    // fixture frees later.
    void TearDown() override {
        Bridge().UnBind(uint32_t(kDnaNpcId), uint32_t(kDnaNpcId >> 32));
        m_pNpc->Destroy();
        delete m_pNpc;
        m_pNpcs->m_DescribeMap.Clear();
        WalkFixture::TearDown();
    }
    // Replaces the NPC's describe data. For each section the header line, such as [DNA], is parsed
    // first and leaves the section in current; the keys that follow are parsed one by one under
    // it. A test may call this again to swap in other values.
    void Describe(const std::vector<std::pair<std::u16string, std::u16string>>& sections) {
        m_pDescribe = std::make_unique<KNPCDescribe>();
        for (const auto& [section, keys] : sections) {
            KBasicString current;
            m_pDescribe->ParseString(current, KBasicString((u"[" + section + u"]").c_str()));
            size_t at = 0;
            while (at < keys.size()) {
                // Cuts the keys at semicolons. For "A=1;B=2" the first pass takes 0 to 3 and
                // continues at 4; the second finds no semicolon, takes the rest up to 7 and sets
                // at to 8, which ends the loop. An empty string leaves a section with its header
                // alone.
                size_t end = keys.find(u';', at);
                if (end == std::u16string::npos) end = keys.size();
                m_pDescribe->ParseString(current, KBasicString(keys.substr(at, end - at).c_str()));
                at = end + 1;
            }
        }
        // Each call inserts under the same kind, so the previous entry has to go first. The map
        // gets a plain pointer; m_pDescribe stays the owner.
        m_pNpcs->m_DescribeMap.Clear();
        m_pNpcs->m_DescribeMap.InsertUnique(uint32_t(kDnaNpcKind), m_pDescribe.get());
    }
    // The shown children among 2 and 4 to 16, then 'e0', 'e1' for the entries.
    std::vector<int> Shown() const {
        std::vector<int> out;
        // The loop leaves out the caption bar, the cancel button and the description editor (0, 1
        // and 3), which are not part of what the tests compare by mode.
        for (int i = 2; i < KOrvanNPCDNADlg::kChildren; ++i)
            if (i != 3 && m_pWindow->m_pChild[i] && !m_pWindow->m_pChild[i]->IsHidden()) out.push_back(i);
        // Entries are reported as 100 and 101, which keeps them apart from the child indexes in
        // the same list.
        for (int i = 0; i < 2; ++i)
            if (m_pWindow->m_pEntry[i] && !m_pWindow->m_pEntry[i]->IsHidden()) out.push_back(100 + i);
        return out;
    }
    // Collects the payloads of one message type in the order they were sent, so a test can compare
    // a whole sequence and an empty result means that nothing of this type went out.
    std::vector<std::vector<uint8_t>> Of(uint8_t main, uint8_t sub) {
        std::vector<std::vector<uint8_t>> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == main && m.byCmdType == sub) out.push_back(m.payload);
        return out;
    }
    std::string Information() const {
        KBasicString text;
        m_pWindow->m_pInformation->GetTextContent(text);
        return Narrow(text);
    }
    // Cuts each UTF-16 unit to its low byte. That is exact for the ASCII texts of these tables and
    // would garble other characters.
    static std::string Narrow(const KBasicString& text) {
        std::string out;
        for (const char16_t* p = text.c_str(); *p; ++p) out.push_back(char(*p));
        return out;
    }
    // Reads the caption whether or not the entry is shown, so tests check Shown() separately.
    std::string Caption(int entry) const { return Narrow(m_pWindow->m_pEntry[entry]->m_Caption.m_strText); }
    // A 37/22 payload (the message less its header).
    static std::vector<uint8_t> Instance(uint8_t kind, uint8_t flag, std::vector<uint8_t> list, uint8_t count,
                                         uint8_t day = 0, uint8_t slot = 0) {
        // The fixed part is 20 bytes and the list follows from byte 20. The count at byte 15 is
        // written as given and not taken from the list, which lets a test promise 200 bytes and
        // send two.
        std::vector<uint8_t> p(20, 0);
        // Low byte first: 0x2c is 44 and 0x01 counts 256, together 300.
        p[8] = 0x2c;  // fee 300
        p[9] = 0x01;
        p[10] = 7;  // instance 7
        p[12] = kind;
        p[13] = 4;  // second number
        p[14] = 2;  // first number
        p[15] = count;
        p[16] = flag;
        // The flag decides between the empty form of the information, where each value is "none"
        // or "-", and the filled one.
        p[17] = day;
        p[18] = slot;
        p.insert(p.end(), list.begin(), list.end());
        return p;
    }
    // Adds the record that an Instance() payload refers to by its id 7. It has one day with one
    // opening time, from 9 to 10 o'clock with the given minutes, so day 0 is the one valid day
    // index.
    void AddInstanceRecord(int32_t startMinute, int32_t endMinute) {
        auto* record = new SMapInstanceInfo;
        record->m_nInstanceID = 7;
        record->m_strName = u"Deep cave";
        // Text 8901 is "Info", which becomes a line of its own in the information; the instance's
        // name is taken from m_strName instead of a text id.
        record->m_wDescTextID = 8901;
        auto* day = new SDNAInstanceDay;
        auto* time = new SDNAInstanceTime;
        time->nStartHour = 9;
        time->nStartMin = startMinute;
        time->nEndHour = 10;
        time->nEndMin = endMinute;
        day->vecTime.PushBack(time);
        record->m_vecDNADay.PushBack(day);
        m_pMaps->m_vecInstance.PushBack(record);
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    CStringInfoManager* m_pStrings = nullptr;
    CNPCManager* m_pNpcs = nullptr;
    CMapManager* m_pMaps = nullptr;
    KOrvanNpcMenuDlg* m_pMenu = nullptr;
    KNPCBase* m_pNpc = nullptr;
    // Owns the object the describe map points to. It must live as long as that map entry, which is
    // why TearDown empties the map first.
    std::unique_ptr<KNPCDescribe> m_pDescribe;
    KOrvanNPCDNADlg* m_pWindow = nullptr;
};

// Covers the modes under both switches. In these cases a key switch of 0 empties the window in
// mode 0 and in mode 21, while a guild buff switch of 0 takes only children 6 and 7 out of mode 0.
TEST_F(NPCDNAWindowTest, EachModeShowsItsChildrenUnderTheSwitches) {
    const struct {
        int key, buff, mode;
        std::vector<int> shown;
    } cases[] = {
        {1, 1, 0, {4, 5, 6, 7}},
        {1, 0, 0, {4, 5}},
        {1, 1, 10, {14, 15}},
        {1, 1, 20, {8, 9, 10, 11, 12, 13}},
        {1, 1, 21, {100, 101}},
        {0, 1, 0, {}},
        {0, 1, 21, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " buff " << c.buff << " mode " << c.mode);
        Switches().Set(FO_ENABLEDNAKEY, c.key);
        Switches().Set(FO_ENABLEDNAGUILDBUFF, c.buff);
        // Every child shown first: the mode hides what it names.
        for (KWindowBase* child : m_pWindow->m_pChild)
            if (child) child->m_bHidden = 0;
        for (KTextButton* entry : m_pWindow->m_pEntry) entry->m_bHidden = 0;
        m_pWindow->UpdateNPCDNAShowUI(c.mode);
        EXPECT_EQ(Shown(), c.shown);
    }
    // Mode 21 asks for the marriage list at once (86/6 code 0), with the
    // key switch on or off.
    EXPECT_EQ(Of(86, 6), (std::vector<std::vector<uint8_t>>{{0, 0, 0, 0}, {0, 0, 0, 0}}));
}

TEST_F(NPCDNAWindowTest, FunctionTwentyTwoOpensTheMainMenuAndItsButtonsSend) {
    CMessageWriter begin;
    // The 54/1 payload is the function number, three zero bytes and the NPC's id, twelve bytes in
    // all.
    begin.WriteU8(22);
    begin.WriteZeros(3);
    begin.WriteU64(kDnaNpcId);
    ASSERT_EQ(Dispatch(54, 1, begin), 0);
    EXPECT_TRUE(m_pWindow->IsVisible());
    EXPECT_EQ(m_pWindow->GetShowMode(), 0);
    EXPECT_EQ(Shown(), (std::vector<int>{4, 5, 6, 7}));
    KBasicString description;
    m_pWindow->m_pDescription->GetTextContent(description);
    // The text is found through DESCRIBETEXTID=20402 in the MAIN section; the editor returns its
    // row with a line end behind it.
    EXPECT_EQ(Narrow(description), "Hello\r\n");
    EXPECT_EQ(Narrow(m_pWindow->m_strCaption), "Caption");
    // The three buttons share message 31/28 and differ in the first byte: 1 for the guild buff, 8
    // for the bingo reward and 9 for the team bingo reward.
    m_pWindow->OnButtonObtainDNAGuildBuff();
    m_pWindow->OnButtonCollectBingoReward();
    m_pWindow->OnButtonCollectTeamBingoReward();
    EXPECT_EQ(Of(31, 28), (std::vector<std::vector<uint8_t>>{{1, 0, 0, 0}, {8, 0, 0, 0}, {9, 0, 0, 0}}));
    // The instance buttons send only in modes 10 and 21.
    m_pWindow->OnButtonCreateDNAInstanceInfo();
    // The window is still in mode 0 here, so the click before this line has to be ignored.
    EXPECT_TRUE(Of(37, 22).empty());
    m_pWindow->UpdateNPCDNAShowUI(10);
    m_pWindow->OnButtonCreateDNAInstanceMainMenu();
    m_pWindow->OnButtonCreateDNAInstanceInfo();
    EXPECT_EQ(Of(37, 22), (std::vector<std::vector<uint8_t>>{{0, 0, 0, 0}, {1, 0, 0, 0}}));
    // Escape ends function 22 (54/2) in the instance menu as in the main menu.
    m_pMain->m_vecNpcFuncViewRequest.Resize(0);
    // The end request is looked up in the player's view request queue. The queue was emptied just
    // before, so the one entry found below, mode 2 and function 22, comes from this call.
    m_pWindow->OnCancel();
    EXPECT_FALSE(m_pWindow->IsVisible());
    ASSERT_EQ(m_pMain->m_vecNpcFuncViewRequest.Count(), 1);
    EXPECT_EQ(m_pMain->m_vecNpcFuncViewRequest[0].nMode, 2);
    EXPECT_EQ(m_pMain->m_vecNpcFuncViewRequest[0].nKind, 22);
}

// The function that closing ends follows from the mode alone: the DNA menus and lists give 22,
// mode 20 gives 47 and mode 21 gives 79. Mode 5 has no function and gives 0.
TEST_F(NPCDNAWindowTest, CancelEndsTheFunctionOfItsMode) {
    const struct {
        int mode, function;
    } cases[] = {{0, 22}, {1, 22}, {11, 22}, {12, 22}, {20, 47}, {21, 79}, {5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        m_pWindow->UpdateNPCDNAShowUI(c.mode);
        EXPECT_EQ(m_pWindow->EndedFunction(), c.function);
    }
    // The marriage list reached from mode 21 is mode 11: it ends 22.
    m_pWindow->UpdateNPCDNAShowUI(21);
    // The 24 zero bytes are the fixed 20 and an empty name with its terminator. The answer moves
    // the window from mode 21 to 11, so the function to end changes from 79 to 22.
    m_pWindow->AddDNAInstanceInfo3(Msg(std::vector<uint8_t>(24, 0)));
    EXPECT_EQ(m_pWindow->EndedFunction(), 22);
}

TEST_F(NPCDNAWindowTest, EntryListsComeFromTheDescribeSections) {
    // Key change: both keys listed, captions as written; a click opens
    // the change window's request, not a warp.
    m_pWindow->OnButtonChangeDNAKey();
    EXPECT_EQ(m_pWindow->GetShowMode(), 1);
    EXPECT_EQ(Shown(), (std::vector<int>{100, 101}));
    EXPECT_EQ(Caption(0), "Fire key");
    EXPECT_EQ(Caption(1), "Water key");
    // Both instance lists and the key list use the same two entry buttons, so the command on a
    // button has to be the one of the list now shown.
    EXPECT_EQ(m_pWindow->m_pEntry[1]->m_wCommand, KOrvanNPCDNADlg::kEventChangeKey);
    // DNA instance: only entry 1 has a key; its caption carries fee and
    // currency; its click sends the warp with index 1.
    m_pWindow->AddDNAInstanceInfo2(Msg(Instance(2, 1, {}, 0)));
    EXPECT_EQ(m_pWindow->GetShowMode(), 11);
    // DNAINSTANCE has no text for index 0, and an entry without a text stays hidden even though
    // the key list showed it a moment ago.
    EXPECT_EQ(Shown(), (std::vector<int>{101}));
    // Text 20413 is "Enter for %d %s"; the number is the fee of 300 from bytes 8 and 9 of the
    // answer.
    EXPECT_EQ(Caption(1), "Enter for 300 gold");
    // Clearing first makes the single 34/3 message below the result of this click.
    Sent().Clear();
    m_pWindow->OnCommand(KOrvanNPCDNADlg::kEventDNAInstance, 1);
    ASSERT_EQ(Of(34, 3).size(), 1u);
    // Marriage instance: the message's name fills the caption.
    std::vector<uint8_t> marriage(20, 0);
    for (char16_t c : std::u16string(u"Ann")) {
        // The name is UTF-16 with the low byte first, starting at byte 20; for ASCII letters the
        // high byte is 0.
        marriage.push_back(uint8_t(c));
        marriage.push_back(0);
    }
    // Two zero bytes form the terminating unit. A name without it takes the path that logs
    // "without terminator".
    marriage.insert(marriage.end(), {0, 0});
    m_pWindow->AddDNAInstanceInfo3(Msg(marriage));
    EXPECT_EQ(Shown(), (std::vector<int>{100}));
    EXPECT_EQ(Caption(0), "Hall of Ann");
    // Without game-function flag 6/1 the key and DNA instance lists stay
    // closed (17024); the marriage list does not need it.
    m_pMain->SetGameFunctionFlag(6, 1, 0);
    // Going back to mode 0 makes the refusals visible: had either of the next two calls opened its
    // list, the mode would read 1 or 11.
    m_pWindow->UpdateNPCDNAShowUI(0);
    m_pWindow->OnButtonChangeDNAKey();
    m_pWindow->AddDNAInstanceInfo2(Msg(Instance(2, 1, {}, 0)));
    EXPECT_EQ(m_pWindow->GetShowMode(), 0);
    m_pWindow->AddDNAInstanceInfo3(Msg(marriage));
    EXPECT_EQ(m_pWindow->GetShowMode(), 11);
}

// The fixed caption lies in the window's cache, in its own coordinates
// (30, 160) over the back picture and under the children (an entry's
// caption comes after it); a frame that keeps the cache draws it no more.
TEST_F(NPCDNAWindowTest, TheFixedCaptionLiesInTheCacheUnderTheChildren) {
    // The window is moved off the origin so that its own coordinates differ from those of the
    // screen. The caption is expected at (30, 160); with the window's place added it would be at
    // (150, 230).
    m_pWindow->MoveTo(120, 70, 0);
    m_pWindow->ShowWindow(eShow_Show, 0);
    m_pWindow->OnButtonChangeDNAKey();  // shows the entries with their captions
    EngineTestRenderer renderer;
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    const int64_t cacheStart = CallIndex(renderer, "SetRenderTarget");
    const int64_t cacheEnd = CallIndex(renderer, "RestoreRenderTarget");
    ASSERT_GE(cacheStart, 0);
    ASSERT_GT(cacheEnd, cacheStart);
    const int64_t caption = CallIndex(renderer, "DrawText", u"Caption");
    const int64_t entry = CallIndex(renderer, "DrawText", u"Fire key");
    ASSERT_GE(caption, 0);
    ASSERT_GE(entry, 0) << "the first entry's caption";
    EXPECT_GT(caption, cacheStart) << "into the cache";
    EXPECT_LT(caption, cacheEnd) << "into the cache";
    // The window's own content goes into the cache before its children draw, so the caption's call
    // has to come before the first entry's.
    EXPECT_LT(caption, entry) << "under the children";
    const RecordingRenderInterface::Call& call = renderer.m_vecCalls[size_t(caption)];
    EXPECT_EQ(call.args[0], 30.0) << "the window's own coordinates";
    EXPECT_EQ(call.args[1], 160.0);
    const uint32_t alpha = m_pWindow->GetAlphaLevel(0);
    // The colour is 0xFFCA8C with the window's alpha in the top byte, so the expected value is
    // built from the current alpha instead of a fixed one.
    EXPECT_EQ(call.args[2], double((alpha << 24) | 0x00FFCA8Cu));
    EXPECT_EQ(call.args[5], 18.0);
    renderer.ClearCalls();
    // Nothing has changed since the last frame, so the cached picture is used again. CallIndex
    // gives a negative number when the call was not recorded.
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_LT(CallIndex(renderer, "DrawText", u"Caption"), 0) << "the cache is kept";
}

// The information is one text built from the answer, the string tables and the map record of the
// answer's instance id. The three answers run through the empty form, the full form and the full
// form without an opening time.
TEST_F(NPCDNAWindowTest, TheInstanceInformationListsItsLines) {
    // Flag 0: five lines, each a label and "none" or "-".
    m_pWindow->AddDNAInstanceInfo(Msg(Instance(1, 0, {}, 0)));
    EXPECT_EQ(m_pWindow->GetShowMode(), 12);
    // No record for instance 7 has been added yet, and with flag 0 none is needed.
    EXPECT_EQ(Information(), "L12:none\r\nL13:-\r\nL14:-\r\nL15:-\r\nL16:-\r\n");
    // A known instance: a start minute of 5 goes through 8914, 30 stays
    // decimal; the list bytes are joined by commas.
    AddInstanceRecord(5, 30);
    m_pWindow->AddDNAInstanceInfo(Msg(Instance(1, 1, {3, 14, 1}, 3)));
    // The name comes from the record and the list 3, 14, 1 from byte 20 on; bytes 14 and 13 give
    // the 2 and the 4. The opening line is "Open", "@" and "%d:%s-%d:%s" filled with 9, "05", 10
    // and "30". The fee is followed by its currency without a space.
    EXPECT_EQ(Information(),
              "L12:Deep cave\r\nL13:3,14,1\r\nL14:2\r\nL15:4\r\nInfo\r\nOpen@9:05-10:30\r\nL16:300gold\r\n");
    // A day past the record's days leaves the opening time out.
    m_pWindow->AddDNAInstanceInfo(Msg(Instance(1, 1, {3}, 1, 1, 0)));
    // The record has one day, so its only valid index is 0. For day 1 just the opening line is
    // missing; the "Info" and fee lines stay.
    EXPECT_EQ(Information(), "L12:Deep cave\r\nL13:3\r\nL14:2\r\nL15:4\r\nInfo\r\nL16:300gold\r\n");
}

TEST_F(NPCDNAWindowTest, BadAnswersAreLoggedAndNeverReadPastTheMessage) {
    AddInstanceRecord(0, 0);
    {
        // A count past the payload: the bytes that are there.
        KLogCapture log;
        // Two list bytes follow the fixed part although the count says 200.
        m_pWindow->AddDNAInstanceInfo(Msg(Instance(1, 1, {9, 8}, 200)));
        EXPECT_NE(Information().find("L13:9,8\r\n"), std::string::npos);
        EXPECT_TRUE(log.Contains(u"200 list bytes"));
    }
    {
        // A name that runs to the message's end.
        KLogCapture log;
        std::vector<uint8_t> marriage(20, 0);
        // Five bytes follow the fixed part: two whole units, "B" and "o", and half of a third. The
        // odd byte is not made into a letter, so the name is "Bo".
        marriage.insert(marriage.end(), {'B', 0, 'o', 0, 'b'});
        m_pWindow->AddDNAInstanceInfo3(Msg(marriage));
        EXPECT_EQ(Caption(0), "Hall of Bo");
        EXPECT_TRUE(log.Contains(u"without terminator"));
    }
    {
        // Describe values that are no numbers: logged, the entry hidden.
        Describe({{u"DNA", u"CHANGEKEYTEXTID0=fire;CHANGEKEYTEXTID1=20412x"}});
        KLogCapture log;
        // Neither value is a whole number: "fire" has no digits and "20412x" has a letter after
        // them. The leading 20412 must not be used, or "Water key" would appear.
        m_pWindow->OnButtonChangeDNAKey();
        EXPECT_EQ(Shown(), std::vector<int>{});
        EXPECT_TRUE(log.Contains(u"no string number"));
    }
    {
        // No NPC menu: a log line, no throw.
        UI().Manager()->DestroyKDialog(m_pMenu);
        // The dialog is gone, so the pointer is cleared to keep later code from using it.
        m_pMenu = nullptr;
        KLogCapture log;
        EXPECT_NO_THROW(m_pWindow->OnButtonChangeDNAKey());
        EXPECT_TRUE(log.Contains(u"pNPC=NULL"));
    }
}

}  // namespace

namespace {

// Follows the way between the windows: a button of the DNA window opens the viewer, the viewer's
// OnCancel brings the DNA window back in the mode the view belongs to, and a key entry opens the
// key change window with the entry's index as its type.
TEST_F(NPCDNAWindowTest, TheViewAndKeyChangeWindowsOpenFilledAndReturn) {
    std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), DNAViewLayout());
    ASSERT_EQ(made.size(), 1u);
    auto* viewer = dynamic_cast<KOrvanNPCDNAViewDataDlg*>(made[0]);
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->m_pDescription, nullptr);
    // This layout has no children, so opening and closing the key change window must work without
    // its buttons and labels.
    made = LoadLayoutText(UI().Manager(),
                          R"(<Layout><Dialog Class="KOrvanNPCDNAChangeKeyDlg" Width="300" Height="200"/></Layout>)");
    ASSERT_EQ(made.size(), 1u);
    auto* changeKey = dynamic_cast<KOrvanNPCDNAChangeKeyDlg*>(made[0]);
    ASSERT_NE(changeKey, nullptr);
    // Each view button opens the viewer on its view with the NPC's
    // description; closing it returns to the DNA menu or the bingo menu.
    const struct {
        void (KOrvanNPCDNADlg::*button)();
        int32_t view, backMode;
    } cases[] = {
        {&KOrvanNPCDNADlg::OnButtonViewDNAData, 0, 0},      {&KOrvanNPCDNADlg::OnButtonViewGuildDNAData, 1, 0},
        {&KOrvanNPCDNADlg::OnButtonViewBingoData, 2, 20},   {&KOrvanNPCDNADlg::OnButtonViewTeamBingoData, 3, 20},
        {&KOrvanNPCDNADlg::OnButtonViewBingoCount, 4, 20},  {&KOrvanNPCDNADlg::OnButtonViewTeamBingoCount, 5, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        // The description is emptied and the viewer hidden before each click, so the text and the
        // visibility checked below cannot be left over from the case before.
        viewer->m_pDescription->ClearData(1);
        viewer->ShowWindow(eShow_Hide, 0);
        m_pWindow->UpdateNPCDNAShowUI(c.backMode == 0 ? 0 : 20);
        KOrvanNPCDNADlg* window = m_pWindow;
        (window->*c.button)();
        EXPECT_TRUE(viewer->IsVisible());
        EXPECT_EQ(viewer->GetView(), c.view);
        KBasicString description;
        viewer->m_pDescription->GetTextContent(description);
        EXPECT_EQ(Narrow(description), "Hello\r\n");
        // Mode 12 is neither of the two modes expected after closing, so a match proves that
        // OnCancel set the mode.
        m_pWindow->UpdateNPCDNAShowUI(12);
        viewer->OnCancel();
        EXPECT_TRUE(viewer->IsHidden());
        EXPECT_TRUE(m_pWindow->IsVisible());
        EXPECT_EQ(m_pWindow->GetShowMode(), c.backMode);
    }
    {
        KLogCapture log;
        // Views run from 0 to 5. The number 6 is refused with a log line and the view stays at 5,
        // where the last case left it.
        viewer->SetView(6);
        EXPECT_EQ(viewer->GetView(), 5);
        EXPECT_TRUE(log.Contains(u"SetView")) << log.Dump();
    }
    // A key change entry opens the key change window with its type.
    for (int32_t entry : {1, 0}) {
        SCOPED_TRACE(entry);
        changeKey->ShowWindow(eShow_Hide, 0);
        m_pWindow->OnButtonChangeDNAKey();
        m_pWindow->OnCommand(KOrvanNPCDNADlg::kEventChangeKey, entry);
        EXPECT_TRUE(changeKey->IsVisible());
        EXPECT_EQ(changeKey->GetChangeKeyType(), entry);
    }
    KLogCapture log;
    // The types are 0 and 1. Any other number is logged and the type reads 0 afterwards, which is
    // also what the last pass of the loop left.
    changeKey->SetChangeKeyType(2);
    EXPECT_EQ(changeKey->GetChangeKeyType(), 0);
    EXPECT_TRUE(log.Contains(u"SetChangeKeyType")) << log.Dump();
    changeKey->OnCancel();
    EXPECT_TRUE(changeKey->IsHidden());
}

}  // namespace

namespace {

// The DNA view's pages: the page request of each opening, the answers
// through the bridge, the rows and their scrolling, what is drawn where,
// the way back, and answers too short for their fields.
class NPCDNAViewTest : public NPCDNAWindowTest {
public:
    ~NPCDNAViewTest() noexcept override {}

protected:
    void SetUp() override {
        // The base fixture has to run first: it makes the menu, the NPC and the DNA window that
        // open the view, and the text tables its titles come from.
        NPCDNAWindowTest::SetUp();
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), DNAViewLayout());
        ASSERT_EQ(made.size(), 1u);
        m_pView = dynamic_cast<KOrvanNPCDNAViewDataDlg*>(made[0]);
        ASSERT_NE(m_pView, nullptr);
        ASSERT_NE(m_pView->m_pScrollBar, nullptr);
        ASSERT_NE(m_pView->m_pPageTitleLabel, nullptr);
        m_pBuffs = Singletons().Fresh<CDNABuffManager>();
        // Buffs 1 and 2 get the names "Str" and "Spd". Other ids, such as the 9 used below, have
        // no row and therefore no name.
        for (auto [buff, text] : {std::pair{1, 17390}, std::pair{2, 17391}}) {
            auto* row = new SDNABuffData;
            row->nBuffID = buff;
            row->nStringID = text;
            m_pBuffs->m_vecDNABuff.PushBack(row);
        }
        // Guild buffs are kept in a list of their own; id 3 is found there and has the name "Guild
        // gold".
        auto* guild = new SDNABuffData;
        guild->nBuffID = 3;
        guild->nStringID = 17372;
        m_pBuffs->m_vecDNAGuildBuff.PushBack(guild);
        Sent().Clear();
    }
    // 31/sub with the main player's id and 'tail' from byte 8.
    int SendPage(uint8_t sub, const std::vector<uint8_t>& tail) {
        // The id in front decides whose answer this is: the view takes only those of the main
        // player, so the page's own bytes begin at byte 8.
        CMessageWriter w;
        w.WriteU64(kMainId);
        for (uint8_t b : tail) w.WriteU8(b);
        return Dispatch(31, sub, w);
    }
    static std::vector<uint8_t> Buffs(std::vector<uint16_t> ids) {
        std::vector<uint8_t> out;
        // Each id takes two bytes, low byte first, so 16 ids make a tail of 32 bytes.
        for (uint16_t id : ids) out.insert(out.end(), {uint8_t(id), uint8_t(id >> 8)});
        return out;
    }
    // The texts drawn from the page's first line down (the dialog's own
    // caption is drawn above it).
    std::vector<RecordingRenderInterface::Call> PageDrawn(const EngineTestRenderer& renderer) const {
        std::vector<RecordingRenderInterface::Call> out;
        // Text positions are on the screen, so the window's own y is added to the page's first
        // line before comparing.
        for (const RecordingRenderInterface::Call& call : renderer.Calls("DrawText"))
            if (call.args[1] >= m_pView->m_nY + KOrvanNPCDNAViewDataDlg::kTextY) out.push_back(call);
        return out;
    }
    std::vector<int> ShownRows() const {
        std::vector<int> out;
        for (int i = 0; i < KOrvanNPCDNAViewDataDlg::kRows; ++i)
            if (m_pView->m_Row[i].m_bShow) out.push_back(i);
        return out;
    }

    KOrvanNPCDNAViewDataDlg* m_pView = nullptr;
    CDNABuffManager* m_pBuffs = nullptr;
};

// The request code is the view number plus 2, from view 0 with code 2 to view 5 with code 7.
TEST_F(NPCDNAViewTest, EachPageAsksOnceAndShowsItsTitle) {
    const struct {
        void (KOrvanNPCDNADlg::*button)();
        uint8_t code;
        const char* title;
    } cases[] = {
        {&KOrvanNPCDNADlg::OnButtonViewDNAData, 2, "Buffs"},       {&KOrvanNPCDNADlg::OnButtonViewGuildDNAData, 3, "Guild buff"},
        {&KOrvanNPCDNADlg::OnButtonViewBingoData, 4, "Bingo"},      {&KOrvanNPCDNADlg::OnButtonViewTeamBingoData, 5, "Team bingo"},
        {&KOrvanNPCDNADlg::OnButtonViewBingoCount, 6, "Count"},     {&KOrvanNPCDNADlg::OnButtonViewTeamBingoCount, 7, "Team count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Hiding the view first makes each click a new opening. With the sent messages cleared as
        // well, exactly one request per opening is expected.
        m_pView->ShowWindow(eShow_Hide, 0);
        Sent().Clear();
        KOrvanNPCDNADlg* window = m_pWindow;
        (window->*c.button)();
        EXPECT_TRUE(m_pView->IsVisible());
        EXPECT_EQ(Of(31, 28), (std::vector<std::vector<uint8_t>>{{c.code, 0, 0, 0}}));
        EXPECT_EQ(Narrow(m_pView->PageTitle()), c.title);
        // The title is checked twice, as the view reports it and as the label above the page holds
        // it.
        EXPECT_EQ(Narrow(m_pView->m_pPageTitleLabel->AccessStaticTextOriginal(0)), c.title);
    }
}

TEST_F(NPCDNAViewTest, FunctionTwentyThreeShowsAFreshViewWithoutAPage) {
    CMessageWriter begin;
    // Function 23 opens the view directly from the NPC, without a button of the DNA window that
    // would choose a page. The view then has kNoPage: no request goes out, and neither a title nor
    // a page text is drawn.
    begin.WriteU8(23);
    begin.WriteZeros(3);
    begin.WriteU64(kDnaNpcId);
    ASSERT_EQ(Dispatch(54, 1, begin), 0);
    EXPECT_TRUE(m_pView->IsVisible());
    EXPECT_EQ(m_pView->GetView(), KOrvanNPCDNAViewDataDlg::kNoPage);
    EXPECT_TRUE(Of(31, 28).empty());
    EXPECT_EQ(Narrow(m_pView->PageTitle()), "");
    KBasicString description;
    m_pView->m_pDescription->GetTextContent(description);
    EXPECT_EQ(Narrow(description), "Hello\r\n");
    EngineTestRenderer renderer;
    m_pView->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(PageDrawn(renderer).empty());
}

TEST_F(NPCDNAViewTest, TheBuffPageListsSixteenPrefixedRowsAndScrollsFiveRows) {
    m_pView->SetView(0);
    m_pView->ShowWindow(eShow_Show, 0);
    std::vector<uint16_t> ids(16, 9);  // 9 has no name
    // Only the first and the last row get a buff with a name, so the rows between show that a
    // prefix does not depend on one.
    ids[0] = 1;
    ids[15] = 2;
    ASSERT_EQ(SendPage(15, Buffs(ids)), 0);
    const char* prefixes[] = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "B1",
                              "B2", "B3", "B4", "B5", "B6", "B7", "C1", "C2"};
    // A prefix is a letter for each group of seven rows and a number from 1 to 7 within it. Row 15
    // lies in the third group, as 15 / 7 is 2, at place 15 % 7 + 1 = 2, which gives "C2".
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const std::string title = Narrow(m_pView->m_Row[i].m_strTitle);
        EXPECT_EQ(title.substr(0, 4), std::string(prefixes[i]) + ": ");
    }
    EXPECT_EQ(Narrow(m_pView->m_Row[0].m_strTitle), "A1: Str");
    EXPECT_EQ(Narrow(m_pView->m_Row[15].m_strTitle), "C2: Spd");
    EXPECT_EQ(m_pView->m_pScrollBar->m_nRange, 5);
    // Position p shows rows p to p + 11; the wheel stops at 0 and 5.
    const struct {
        int wheel;
        int position;
    } steps[] = {{1, 0}, {0, 0}, {-1, 1}, {-1, 2}, {-1, 3}, {-1, 4}, {-1, 5}, {-1, 5}, {1, 4}};
    // A wheel value of 1 moves up, -1 moves down and 0 does not move. The wheel is answered with 1
    // even when the position is already at an end.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.position);
        EXPECT_EQ(m_pView->OnMouseWheel(step.wheel), 1);
        EXPECT_EQ(m_pView->GetScrollPosition(), step.position);
        std::vector<int> expected;
        // Twelve rows fit on the page. At position 4 these are rows 4 to 15; at position 5 the
        // page would reach row 16, which does not exist, so eleven rows remain.
        for (int r = step.position; r <= step.position + 11 && r < 16; ++r) expected.push_back(r);
        EXPECT_EQ(ShownRows(), expected);
    }
    // Drawn at x + 50 from y + 172, 20 pixels a row, in the row's white.
    m_pView->m_nX = 100;
    m_pView->m_nY = 10;
    EngineTestRenderer renderer;
    m_pView->RenderWindow(KPoint{0, 0}, 0);
    const std::vector<RecordingRenderInterface::Call> drawn = PageDrawn(renderer);
    // The last wheel step left position 4, so twelve rows are drawn and the first is row 4. With
    // the window at (100, 10) it stands at x 100 + 50 = 150 and y 10 + 172 = 182.
    ASSERT_EQ(drawn.size(), 12u);
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].args[0], 150);
        EXPECT_EQ(drawn[i].args[1], 182 + 20 * double(i));
        EXPECT_EQ(drawn[i].args[5], 14);
        EXPECT_EQ(drawn[i].text, std::u16string(m_pView->m_Row[4 + i].m_strTitle.c_str()));
    }
    // A new answer starts again at the top.
    ASSERT_EQ(SendPage(15, Buffs(ids)), 0);
    EXPECT_EQ(m_pView->GetScrollPosition(), 0);
}

// Each answer is sent twice, first one byte short and then complete. The short one has to leave
// the old text in place as a whole, without filling in the fields that did arrive.
TEST_F(NPCDNAViewTest, EachAnswerFillsItsPageTextAndAShortOneChangesNothing) {
    const struct {
        uint8_t sub;
        std::vector<uint8_t> tail;
        int text;
        const char* expected;
        size_t needs;  // the bytes after the id the answer needs
    } cases[] = {
        {27, {3, 1, 4, 1, 5, 0, 3, 0}, KOrvanNPCDNAViewDataDlg::ePageText_GuildBuff1, "3 1 4 1 5 ", 8},
        {27, {3, 1, 4, 1, 5, 0, 3, 0}, KOrvanNPCDNAViewDataDlg::ePageText_GuildBuff2, "Guild gold", 8},
        {27, {0, 0, 0, 0, 0, 0, 7, 0}, KOrvanNPCDNAViewDataDlg::ePageText_GuildBuff2, "", 8},
        {34, {4, 8, 15, 16, 23, 42, 7}, KOrvanNPCDNAViewDataDlg::ePageText_BingoNumbers, "4 8 15 16 23 42 ", 7},
        {34, {4, 8, 15, 16, 23, 42, 7}, KOrvanNPCDNAViewDataDlg::ePageText_BingoExtra, "7", 7},
        {35, {2, 4, 6, 8, 10}, KOrvanNPCDNAViewDataDlg::ePageText_TeamBingoNumbers, "2 4 6 8 10 ", 5},
        {36, {255}, KOrvanNPCDNAViewDataDlg::ePageText_BingoCount, "255", 1},
        {37, {5}, KOrvanNPCDNAViewDataDlg::ePageText_TeamBingoCount, "5", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.sub) << " text " << c.text);
        // A known old text makes both outcomes visible: it survives the short answer and is
        // replaced by the full one, even where the new text is empty because guild buff 7 has no
        // row.
        m_pView->m_strPageText[c.text] = KBasicString(u"old");
        {
            // One byte short: a log line, the text as it was.
            KLogCapture log;
            // needs counts the bytes behind the player's id, so the tail is cut to needs - 1. For
            // the counts of 31/36 and 31/37 that leaves no tail at all.
            std::vector<uint8_t> shortTail(c.tail.begin(), c.tail.begin() + std::ptrdiff_t(c.needs - 1));
            EXPECT_NO_THROW(SendPage(c.sub, shortTail));
            EXPECT_EQ(Narrow(m_pView->PageText(c.text)), "old");
            EXPECT_TRUE(log.Contains(u"dropped")) << log.Dump();
        }
        ASSERT_EQ(SendPage(c.sub, c.tail), 0);
        EXPECT_EQ(Narrow(m_pView->PageText(c.text)), c.expected);
    }
    {
        KLogCapture log;
        m_pView->m_Row[3].m_strTitle = KBasicString(u"old");
        // Fifteen ids are 30 bytes where the page needs 32. The rows are refused together, so row
        // 3 keeps its text although its own id was in the message.
        SendPage(15, Buffs(std::vector<uint16_t>(15, 1)));
        EXPECT_EQ(Narrow(m_pView->m_Row[3].m_strTitle), "old");
        EXPECT_TRUE(log.Contains(u"UpdateDNABuffData")) << log.Dump();
    }
    // Another player's answer is not the main player's view.
    CMessageWriter other;
    other.WriteU64(kDnaNpcId);
    other.WriteU8(9);
    // The answer is long enough and would set the count to 9; the foreign id alone keeps the 255
    // of the earlier case.
    Dispatch(31, 36, other);
    EXPECT_EQ(Narrow(m_pView->PageText(KOrvanNPCDNAViewDataDlg::ePageText_BingoCount)), "255");
}

// A failing log line of a refused answer or page names the view's
// operation, and the answer that called it, in the exception history.
TEST_F(NPCDNAViewTest, AFailingRefusalNamesTheViewsOperationInTheExceptionHistory) {
    // Log lines that begin with the view's class name now fail, so the refusal itself throws and
    // the exception history can be checked for the operation that was logging.
    KThrowingLog fault(u"KOrvanNPCDNAViewDataDlg::");
    // Three bytes are too few for the bingo answer, so PayloadHas refuses it. The history must
    // name UpdateBingoData too, as the caller.
    const Msg shortBingo(std::vector<uint8_t>(3, 0));
    ExpectEachOperationRecorded({
        {u"KOrvanNPCDNAViewDataDlg::PayloadHas", [&] { m_pView->UpdateBingoData(shortBingo); },
         {u"KOrvanNPCDNAViewDataDlg::UpdateBingoData"}},
        {u"KOrvanNPCDNAViewDataDlg::SetView", [&] { m_pView->SetView(9); }},
    }, u"log line failed");
}

TEST_F(NPCDNAViewTest, EachPageDrawsItsTextsAndTheExtraNumberInRedAfterTheNumbers) {
    // The five answers arrive before the view is shown, and each fills its own text. Changing the
    // page afterwards draws what is stored.
    ASSERT_EQ(SendPage(27, {3, 1, 4, 1, 5, 0, 3, 0}), 0);
    ASSERT_EQ(SendPage(34, {1, 2, 3, 4, 5, 6, 7}), 0);
    ASSERT_EQ(SendPage(35, {2, 4, 6, 8, 10}), 0);
    ASSERT_EQ(SendPage(36, {3}), 0);
    ASSERT_EQ(SendPage(37, {5}), 0);
    m_pView->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    // A fixed width makes the place of the extra number computable: "1 2 3 4 5 6 " has 12
    // characters with the space at its end, so the 7 stands at 50 + 12 * 7 = 134.
    renderer.m_fCharWidth = 7.0f;
    const struct {
        int page;
        std::vector<std::pair<double, std::u16string>> drawn;  // x, text, all at y 172
        std::vector<double> y;
    } cases[] = {
        {1, {{50, u"3 1 4 1 5 "}, {50, u"Guild gold"}}, {172, 192}},
        {2, {{50, u"1 2 3 4 5 6 "}, {50 + 12 * 7, u"7"}}, {172, 172}},
        {3, {{50, u"2 4 6 8 10 "}}, {172}},
        {4, {{50, u"3"}}, {172}},
        {5, {{50, u"5"}}, {172}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        m_pView->SetView(c.page);
        renderer.ClearCalls();
        m_pView->RenderWindow(KPoint{0, 0}, 0);
        const std::vector<RecordingRenderInterface::Call> drawn = PageDrawn(renderer);
        ASSERT_EQ(drawn.size(), c.drawn.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].args[0], c.drawn[i].first);
            // The two guild buff lines stand 20 pixels apart, at 172 and 192, while the bingo
            // numbers and the extra number share one line at 172.
            EXPECT_EQ(drawn[i].args[1], c.y[i]);
            EXPECT_EQ(drawn[i].text, c.drawn[i].second);
        }
        if (c.page == 2) EXPECT_NE(drawn[0].args[2], drawn[1].args[2]);  // the extra number's red
    }
    // Scrolling on the other pages keeps position 0.
    m_pView->SetView(2);
    // Only the buff page has more rows than fit, so elsewhere the wheel has nothing to move.
    m_pView->UpdateScrollBar();
    m_pView->OnMouseWheel(-1);
    EXPECT_EQ(m_pView->GetScrollPosition(), 0);
}

// The view draws its back picture into its cached picture at full opacity,
// also while the interface is translucent; its page texts follow the
// window's alpha.
TEST_F(NPCDNAViewTest, TheBackPictureGoesIntoTheCacheOpaqueWhateverTheInterfacesAlpha) {
    ASSERT_EQ(SendPage(36, {3}), 0);
    m_pView->SetView(4);
    EngineTestRenderer renderer;
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    m_pView->ShowWindow(eShow_Show, 0);
    // The flag makes the window work out its alpha anew; an alpha worked out before the
    // interface's value changed could otherwise still be in use.
    m_pView->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(m_pView->GetAlphaLevel(0), 128) << "the window itself follows the interface";
    // Marks the cached picture as out of date so that the next frame draws the back picture again;
    // a kept cache would record no DrawTileName call to look at.
    m_pView->OnDirtyNotify();
    renderer.ClearCalls();
    m_pView->RenderWindow(KPoint{0, 0}, 0);
    const auto back = renderer.Calls("DrawTileName");
    ASSERT_FALSE(back.empty());
    // The top byte of the tint is its alpha: 255 for the back picture, while the page text below
    // has the window's 128. Applying 128 in the cache as well would fade the picture twice when
    // the cache is drawn.
    for (const auto& draw : back) EXPECT_EQ(uint32_t(draw.args[9]) >> 24, 255u);
    const std::vector<RecordingRenderInterface::Call> drawn = PageDrawn(renderer);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, u"3");
    EXPECT_EQ(uint32_t(drawn[0].args[2]) >> 24, 128u);
}

TEST_F(NPCDNAViewTest, EscapeGoesBackToTheMenuOfThePageOrLogsWithoutTheNpcMenu) {
    const struct {
        int page, mode;
    } cases[] = {{0, 0}, {1, 0}, {2, 20}, {5, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        m_pWindow->ShowWindow(eShow_Hide, 0);
        // The DNA window is hidden and in mode 12 beforehand, so both its return and its mode must
        // come from the view's OnCancel: 0 after pages 0 and 1, 20 after the bingo pages.
        m_pWindow->UpdateNPCDNAShowUI(12);
        m_pView->SetView(c.page);
        m_pView->ShowWindow(eShow_Show, 0);
        m_pView->OnCancel();
        EXPECT_TRUE(m_pView->IsHidden());
        EXPECT_TRUE(m_pWindow->IsVisible());
        EXPECT_EQ(m_pWindow->GetShowMode(), c.mode);
    }
    // Without the NPC menu (1026): a log line, the view hidden, the DNA
    // window left as it was, nothing thrown.
    m_pWindow->ShowWindow(eShow_Hide, 0);
    // The view is opened while the menu still exists and the menu is destroyed after that, so the
    // way back fails at closing and not at opening.
    m_pView->ShowWindow(eShow_Show, 0);
    UI().Manager()->DestroyKDialog(m_pMenu);
    m_pMenu = nullptr;
    KLogCapture log;
    EXPECT_NO_THROW(m_pView->OnCancel());
    EXPECT_TRUE(m_pView->IsHidden());
    EXPECT_FALSE(m_pWindow->IsVisible());
    EXPECT_TRUE(log.Contains(u"pNPC=NULL")) << log.Dump();
    // Opening from the DNA window without the menu: logged, not shown.
    EXPECT_NO_THROW(m_pWindow->OnButtonViewBingoData());
    EXPECT_TRUE(m_pView->IsHidden());
}

TEST_F(NPCDNAViewTest, AnswersWithoutAViewAreDropped) {
    // The main player and the message stay valid while the window that would show the answer is
    // gone.
    UI().Manager()->DestroyKDialog(m_pView);
    m_pView = nullptr;
    // These are the six answers that fill the view. The tail of 32 bytes satisfies the longest of
    // them, the sixteen buff ids, so none is dropped for being short; each still returns 0.
    for (uint8_t sub : {15, 27, 34, 35, 36, 37}) {
        SCOPED_TRACE(int(sub));
        EXPECT_EQ(SendPage(sub, std::vector<uint8_t>(32, 1)), 0);
    }
}

}  // namespace
