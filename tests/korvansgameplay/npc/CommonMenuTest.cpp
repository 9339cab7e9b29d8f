// The NPC function menu and its contents: the entries from the NPC's
// describe data, the button rows and the scroll bar, disabled clicks, the
// clicks by each entry's own function, Escape back to the parent menu or
// the function's end, entries that follow the NPC, and the soldiers' pay
// view (18 ranks, item lines under their rank, 35-pixel rows).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../npc/NpcWindowsTestSupport.h"
#include "../pawn/WalkFixture.h"
#include "EngineTestRenderer.h"
#include "GameFolderTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "ExceptionHistoryCases.h"
#include "KLogCapture.h"
#include "KThrowingLog.h"
#include "files/KSystemConfig.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ValueScope.h"
#include "guild/GuildManager.h"
#include "MessageWriter.h"
#include "TestPaths.h"
#include "input/InputManager.h"
#include "items/ItemManager.h"
#include "npc/KOrvanCommonMenuDlg.h"
#include "npc/KOrvanNPCPayViewDataDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pets/KOrvanChosPetDlg.h"
#include "pawn/KNPCBase.h"
#include "team/BattleGroundManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextButton.h"
#include "world/KNPCDescribe.h"
#include "world/NPCManager.h"
#include "pawn/PlayerNpcTalk.h"
#include "missions/PlayerMissionState.h"
#include "ui/HelpInfoManager.h"
#include "ui/KOrvanHelpDlg.h"

// The two help windows, recording the tags they are asked to go to.
struct SHelpTagRecord {
    int32_t Record(const KBasicString& tag, char16_t separator) {
        m_vecTags.push_back(std::u16string(tag.View()) + u"|" + separator);
        return 0;
    }
    std::vector<std::u16string> m_vecTags;
};

class KGuideMenuTestHelpDlg : public KOrvanHelpDlg, public SHelpTagRecord {
    DECLARE_KRUNTIME_CLASS(KGuideMenuTestHelpDlg)
public:
    void class_PropertiesSetup() override {}
    int32_t GotoHelpTag(const KBasicString& tag, char16_t separator) override { return Record(tag, separator); }
};
IMPLEMENT_KRUNTIME_CLASS(KGuideMenuTestHelpDlg, KOrvanHelpDlg, 0)

class KGuideMenuTestHelpExtendDlg : public KOrvanHelpExtendDlg, public SHelpTagRecord {
    DECLARE_KRUNTIME_CLASS(KGuideMenuTestHelpExtendDlg)
public:
    void class_PropertiesSetup() override {}
    int32_t GotoHelpTag(const KBasicString& tag, char16_t separator) override { return Record(tag, separator); }
};
IMPLEMENT_KRUNTIME_CLASS(KGuideMenuTestHelpExtendDlg, KOrvanHelpExtendDlg, 0)

// A child whose drawing fails, for the guards of the pay view's drawing.
class KPayViewTestFailingWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KPayViewTestFailingWindow)
public:
    void class_PropertiesSetup() override {}
    void RenderWindow(const KPoint&, int32_t) override { throw u"row failed"; }
};
IMPLEMENT_KRUNTIME_CLASS(KPayViewTestFailingWindow, KWindowBase, 0)

namespace {

std::u16string Utf16Digits(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

constexpr uint64_t MenukNpcId = 0x0807060504030201ull;
constexpr int32_t MenukNpcKind = 20;

class CommonMenuTest : public WalkFixture {
public:
    ~CommonMenuTest() noexcept override {}

protected:
    CommonMenuTest() : m_Tree("commonmenu"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {}
    void SetUp() override {
        WalkFixture::SetUp();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        Region().Set(0);
        std::string base, home;
        auto text = [&](int id, const char* t) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t" + t + "\n";
        };
        text(1, "Ask");
        text(2, "View");
        text(900, "Train your pet");
        for (int i = 901; i <= 909; ++i) text(i, "Level");
        for (int f = 0; f < 112; ++f) text(1000 + f, ("Entry " + std::to_string(f)).c_str());
        // The guild storage's rent texts.
        for (int id : {3284, 3285, 3286}) text(id, ("<" + std::to_string(id) + ">").c_str());
        // The sample quartermaster's texts (20700 + function).
        for (int f = 0; f < 112; ++f) text(20700 + f, ("Entry " + std::to_string(f)).c_str());
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        ASSERT_EQ(m_pStrings->Init(), 0);
        m_pNpcs = Singletons().Fresh<CNPCManager>();
        m_pMenu = static_cast<KOrvanNpcMenuDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 330, 440, 2, 1, 1));
        ASSERT_NE(m_pMenu, nullptr);
        m_pNpc = MakeNpc(MenukNpcId, MenukNpcKind);
        m_pMenu->SetTalkNpcID(MenukNpcId);
        Open(CommonMenuLayout());
        Sent().Clear();
    }
    void TearDown() override {
        for (KNPCBase* npc : m_vecNpc) {
            Bridge().UnBind(uint32_t(npc->m_nObjectID), uint32_t(uint64_t(npc->m_nObjectID) >> 32));
            npc->Destroy();
            delete npc;
        }
        m_pNpcs->m_DescribeMap.Clear();
        WalkFixture::TearDown();
    }
    KNPCBase* MakeNpc(uint64_t id, int32_t kind) {
        auto* npc = new KNPCBase;
        npc->m_bDestroyed = 0;
        npc->SetupProperties();
        npc->m_nObjectID = int64_t(id);
        npc->m_nNPCID = kind;
        Bridge().BindKActor(uint32_t(id), uint32_t(id >> 32), npc);
        m_vecNpc.push_back(npc);
        return npc;
    }
    void Open(const std::string& layout) {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
        ASSERT_EQ(made.size(), 1u);
        m_pWindow = dynamic_cast<KOrvanCommonMenuDlg*>(made[0]);
        ASSERT_NE(m_pWindow, nullptr);
    }
    // A describe of sections "KEY=VALUE;..." per keyword.
    KNPCDescribe* Describe(int32_t kind, const std::vector<std::pair<std::u16string, std::u16string>>& sections) {
        m_vecDescribe.push_back(std::make_unique<KNPCDescribe>());
        KNPCDescribe* d = m_vecDescribe.back().get();
        for (const auto& [section, keys] : sections) {
            KBasicString current;
            d->ParseString(current, KBasicString((u"[" + section + u"]").c_str()));
            size_t at = 0;
            while (at < keys.size()) {
                size_t end = keys.find(u';', at);
                if (end == std::u16string::npos) end = keys.size();
                d->ParseString(current, KBasicString(keys.substr(at, end - at).c_str()));
                at = end + 1;
            }
        }
        m_pNpcs->m_DescribeMap.Erase(uint32_t(kind));
        m_pNpcs->m_DescribeMap.InsertUnique(uint32_t(kind), d);
        return d;
    }
    // A sub-function under a parent, with an entry text of its own.
    static std::pair<std::u16string, std::u16string> Sub(const char16_t* keyword, const char16_t* parent, int text) {
        return {keyword, u"ENABLE=TRUE;LINKEDPARENT=" + std::u16string(parent) + u";DESCRIBETEXTID=" +
                             Utf16Digits(text)};
    }
    static std::u16string Keyword(int32_t function) {
        KBasicString out;
        CNPCManager::Instance()->GetNpcFuncString(function, out);
        return std::u16string(out.View());
    }
    // The caption and disabled flag of each shown text button of the menu,
    // as the window tree lists them.
    void MenuEntries(std::map<std::string, bool>& out) {
        std::istringstream dump(UI().Manager()->DumpWindowTree());
        std::string line;
        bool inMenu = false;
        while (std::getline(dump, line)) {
            if (!line.empty() && line[0] != ' ') inMenu = line.rfind("KOrvanCommonMenuDlg", 0) == 0;
            if (!inMenu || line.find("KTextButton") == std::string::npos || line.find(" shown ") == std::string::npos)
                continue;
            const size_t close = line.rfind('"');
            const size_t open = close == std::string::npos || close == 0 ? std::string::npos : line.rfind('"', close - 1);
            if (open == std::string::npos) continue;
            out[line.substr(open + 1, close - open - 1)] = line.find(" disabled") != std::string::npos;
        }
    }
    // Every entry of the open menu: the list scrolled through to its end.
    std::map<std::string, bool> AllMenuEntries() {
        std::map<std::string, bool> seen;
        MenuEntries(seen);
        for (int32_t n = 0; n < m_pWindow->m_nShownButtons; ++n) {
            m_pWindow->OnMouseWheel(-120);
            MenuEntries(seen);
        }
        return seen;
    }
    std::vector<int32_t> Shown() const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < m_pWindow->m_nShownButtons; ++i)
            if (!m_pWindow->m_vecButton[size_t(i)]->IsHidden()) out.push_back(i);
        return out;
    }
    void Begin(int32_t function) { OpenCommonMenu(*m_pMain, function, m_pNpc); }
    std::vector<SSentGameMessage> Of(uint8_t main, uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == main && m.byCmdType == sub) out.push_back(m);
        return out;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    CStringInfoManager* m_pStrings = nullptr;
    CNPCManager* m_pNpcs = nullptr;
    KOrvanNpcMenuDlg* m_pMenu = nullptr;
    KOrvanCommonMenuDlg* m_pWindow = nullptr;
    KNPCBase* m_pNpc = nullptr;
    std::vector<KNPCBase*> m_vecNpc;
    std::vector<std::unique_ptr<KNPCDescribe>> m_vecDescribe;
};

TEST_F(CommonMenuTest, RowsAndTheScrollBarFollowTheEntryCount) {
    // Three entries under the scroll bar's five rows: no bar; nine: view 5, range 4.
    std::vector<std::pair<std::u16string, std::u16string>> sections{{u"PETTRAINING", u"ENABLE=TRUE;SUBDESCRIBETEXTID=900"}};
    const char16_t* levels[] = {u"PETTRAININGLV1", u"PETTRAININGLV2", u"PETTRAININGLV3", u"PETTRAININGLV4", u"PETTRAININGLV5",
                                u"PETTRAININGLV6", u"PETTRAININGLV7", u"PETTRAININGLV8", u"PETTRAININGLV9"};
    for (int i = 0; i < 9; ++i) {
        sections.push_back(Sub(levels[i], u"PETTRAINING", 901 + i));
    }
    const struct {
        int entries;
        bool bar;
        int view;
        int range;
        std::vector<int32_t> shown;
    } cases[] = {{3, false, 0, 0, {0, 1, 2}}, {9, true, 5, 4, {0, 1, 2, 3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        std::vector<std::pair<std::u16string, std::u16string>> part(sections.begin(), sections.begin() + 1 + c.entries);
        Describe(MenukNpcKind, part);
        Begin(63);
        EXPECT_EQ(m_pWindow->m_nShownButtons, c.entries);
        EXPECT_EQ(!m_pWindow->m_pScrollBar->IsHidden(), c.bar);
        if (c.bar) {
            EXPECT_EQ(m_pWindow->m_pScrollBar->m_nViewRange, c.view);
            EXPECT_EQ(m_pWindow->m_pScrollBar->m_nRange, c.range);
        }
        EXPECT_EQ(Shown(), c.shown);
        const int32_t top = m_pWindow->m_pScrollBar->m_nY;
        for (int32_t i : c.shown) {
            EXPECT_EQ(m_pWindow->m_vecButton[size_t(i)]->m_nY, top + 24 + 24 * i);
            EXPECT_EQ(m_pWindow->m_vecButton[size_t(i)]->m_nX, 30);
        }
        // Each row's frames: cuts 6 and 5 of the common button sheet.
        for (KTextButton* button : m_pWindow->m_vecButton) {
            ASSERT_NE(button->m_pSpellTile, nullptr);
            const struct {
                int32_t index;
                float x, jambHeight;
            } frames[] = {{6, 40.0f, 4.0f}, {5, 66.0f, 9.0f}};
            for (const auto& f : frames) {
                const SCutPicData* cut = button->m_pSpellTile->AccessCutPic(f.index);
                ASSERT_NE(cut, nullptr) << f.index;
                EXPECT_EQ(cut->m_strPicName, KBasicString(u"NCOMPO.UIBUT")) << f.index;
                EXPECT_FLOAT_EQ(cut->m_fSrcX, f.x) << f.index;
                EXPECT_FLOAT_EQ(cut->m_fSrcY, 61.0f) << f.index;
                EXPECT_FLOAT_EQ(cut->m_fSrcWidth, 26.0f) << f.index;
                EXPECT_FLOAT_EQ(cut->m_fSrcHeight, 26.0f) << f.index;
                EXPECT_FLOAT_EQ(cut->m_fBorderX, 9.0f) << f.index;
                EXPECT_FLOAT_EQ(cut->m_fBorderY, f.jambHeight) << f.index;
            }
        }
    }
    // The wheel: one row a notch, stopping at the range.
    m_pWindow->OnMouseWheel(-120);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    for (int i = 0; i < 6; ++i) m_pWindow->OnMouseWheel(-120);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{4, 5, 6, 7, 8}));
    // The description of the function.
    ASSERT_EQ(m_pWindow->m_pDescription->m_vecTexts.Count(), 1);
    EXPECT_EQ(std::u16string(m_pWindow->m_pDescription->m_vecTexts[0]->View()), u"Train your pet");
}

// Each content's sub-functions as the window tree shows them to a player:
// every entry's caption in function order (the list scrolled through to its
// end), enabled for the content's own sub-functions and disabled for the
// others (the guide, 30, under every content; the dismount while its
// switch is off).
TEST_F(CommonMenuTest, TheWindowTreeListsEverySubFunctionOfEachContent) {
    Switches().Set(FO_MAXGUILDSTORAGEPAGE, 4);
    auto keyword = [](int32_t function) { return Keyword(function); };
    const struct {
        int32_t owner;
        std::vector<int32_t> subs, others, dropped;
    } contents[] = {
        {24, {80, 81}, {30}, {}},
        {35, {93, 94}, {30}, {}},
        {94, {108, 109, 110, 111}, {30}, {}},  // the guild's four floors
        // The dismount is hidden while its switch is off.
        {34, {82, 83}, {30, 84}, {84}},
        {45, {85, 86, 87}, {}, {}},
        // More than three PK-ground entries: none (not the last menu's).
        {45, {85, 86, 87}, {30}, {30, 85, 86, 87}},
        {54, {88, 89, 90, 91, 92}, {30}, {}},
        // Nine training entries at most, by function id.
        {63, {95, 96, 97, 98, 99, 100, 101, 102, 103}, {30}, {103}},
        // The merge hides what is no merge kind.
        {6, {104}, {30}, {30}},
    };
    for (const auto& c : contents) {
        SCOPED_TRACE(c.owner);
        std::vector<std::pair<std::u16string, std::u16string>> sections{{keyword(c.owner), u"ENABLE=TRUE"}};
        std::map<std::string, bool> expected;
        for (const std::vector<int32_t>* list : {&c.subs, &c.others})
            for (int32_t f : *list) {
                sections.push_back(Sub(keyword(f).c_str(), keyword(c.owner).c_str(), 1000 + f));
                if (std::find(c.dropped.begin(), c.dropped.end(), f) == c.dropped.end())
                    expected["Entry " + std::to_string(f)] = list == &c.others;
            }
        Describe(MenukNpcKind, sections);
        m_pMenu->SetTalkNpcID(MenukNpcId);
        Begin(c.owner);
        ASSERT_TRUE(m_pWindow->IsVisible());
        EXPECT_EQ(AllMenuEntries(), expected);
        m_pWindow->OnCancel();
    }
}

// The sample tree's quartermaster (NPC 33) names every function menu with
// all its sub-functions: each menu lists them, its own enabled (the
// dismount stays disabled while its switch is off; the merge shows the
// kinds the switches allow).
TEST_F(CommonMenuTest, TheSampleQuartermasterListsEverySubFunction) {
    Switches().Set(FO_MAXGUILDSTORAGEPAGE, 4);
    std::ifstream file(KorvansSourceDir() / "data" / "RiriData" / "Common1" / "NPCDescribe" / "33.Des");
    ASSERT_TRUE(file.good());
    m_vecDescribe.push_back(std::make_unique<KNPCDescribe>());
    KNPCDescribe* describe = m_vecDescribe.back().get();
    KBasicString current;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != ';')
            describe->ParseString(current, KBasicString(std::u16string(line.begin(), line.end()).c_str()));
    m_pNpcs->m_DescribeMap.Erase(uint32_t(MenukNpcKind));
    m_pNpcs->m_DescribeMap.InsertUnique(uint32_t(MenukNpcKind), describe);
    auto range = [](int32_t first, int32_t last, bool enabled) {
        std::map<std::string, bool> out;
        for (int32_t f = first; f <= last; ++f) out["Entry " + std::to_string(f)] = !enabled;
        return out;
    };
    // The dismount is hidden while its switch is off.
    std::map<std::string, bool> mount = range(82, 83, true);
    const struct {
        int32_t owner;
        std::map<std::string, bool> entries;  // caption -> disabled
    } menus[] = {
        {24, range(80, 81, true)},  {35, range(93, 94, true)},   {94, range(108, 111, true)},
        {34, mount},                {45, range(85, 87, true)},   {54, range(88, 92, true)},
        {63, range(95, 103, true)}, {6, range(104, 104, true)},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.owner);
        m_pMenu->SetTalkNpcID(MenukNpcId);
        Begin(m.owner);
        ASSERT_TRUE(m_pWindow->IsVisible());
        EXPECT_EQ(AllMenuEntries(), m.entries);
        m_pWindow->OnCancel();
    }
}

TEST_F(CommonMenuTest, ClicksActByTheEntrysFunction) {
    // Pet training with levels 2 and 3 alone: levels 2 and 3.
    Describe(MenukNpcKind, {{u"PETTRAINING", u"ENABLE=TRUE"}, Sub(u"PETTRAININGLV2", u"PETTRAINING", 1),
                        Sub(u"PETTRAININGLV3", u"PETTRAINING", 1)});
    m_pMain->m_nPlayerStateId = 7;
    Main()->SetCurrentState(7, 1, 0.0);
    m_pMain->m_abyBaseRecord[6] = 60;
    Begin(63);
    for (int32_t i : {0, 1}) {
        CInputManager::Instance()->LockSwitch(0);
        m_pWindow->OnCommand(63, i);
    }
    std::vector<int> levels;
    for (const SSentGameMessage& m : Of(34, 13)) levels.push_back(m.payload[8]);
    EXPECT_EQ(levels, (std::vector<int>{2, 3}));
    CInputManager::Instance()->LockSwitch(0);

    // The soldiers' pay: the request entry sends 54/1 function 24 with 1.
    Sent().Clear();
    Describe(MenukNpcKind, {{u"SOLDIERSPAY", u"ENABLE=TRUE"}, Sub(u"SOLDIERSPAYREQ", u"SOLDIERSPAY", 1),
                        Sub(u"SOLDIERSPAYVIEW", u"SOLDIERSPAY", 1), Sub(u"GUIDE", u"SOLDIERSPAY", 1)});
    m_pMenu->SetTalkNpcID(MenukNpcId);
    Begin(24);
    EXPECT_EQ(m_pWindow->m_nShownButtons, 3);
    // The entries stand by function id: the guide (30) first, not a pay entry.
    EXPECT_EQ(m_pWindow->m_vecButton[0]->m_nButtonState, eButtonState_Disabled) << "not a pay entry";
    m_pWindow->OnCommand(24, 1);
    const auto begun = Of(54, 1);
    ASSERT_EQ(begun.size(), 1u);
    EXPECT_EQ(begun[0].payload[0], 24);
    EXPECT_EQ(begun[0].payload[1], 1);
    // A disabled button's click and another function's click are dropped.
    Sent().Clear();
    m_pWindow->OnCommand(24, 0);
    m_pWindow->OnCommand(30, 1);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(CommonMenuTest, EscapeStepsBackOrEndsTheFunction) {
    Describe(MenukNpcKind, {{u"SOLDIERSPAY", u"ENABLE=TRUE"}, Sub(u"SOLDIERSPAYREQ", u"SOLDIERSPAY", 1),
                        {u"GUILDSTORAGE", u"ENABLE=TRUE;LINKEDPARENT=SOLDIERSPAY"},
                        {u"EQUIPMOUNT", u"ENABLE=TRUE;LINKEDPARENT=NOSUCHFUNCTION"}});
    const struct {
        int32_t function;
        int32_t shownAfter;  // -1: hidden and 54/2 sent
    } cases[] = {{24, -1}, {35, 24}, {34, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        Sent().Clear();
        Begin(c.function);
        ASSERT_TRUE(m_pWindow->IsVisible());
        m_pWindow->OnCancel();
        const auto ends = Of(54, 2);
        if (c.shownAfter < 0) {
            EXPECT_FALSE(m_pWindow->IsVisible());
            ASSERT_EQ(ends.size(), 1u);
            EXPECT_EQ(ends[0].payload[0], c.function);
            EXPECT_EQ(ends[0].payload[1], 0);
        } else {
            EXPECT_TRUE(m_pWindow->IsVisible());
            EXPECT_EQ(m_pWindow->GetNPCFunc(), c.shownAfter);
            EXPECT_TRUE(ends.empty());
        }
    }
}

TEST_F(CommonMenuTest, TheEntriesFollowTheNpcTalkedTo) {
    Describe(MenukNpcKind, {{u"SOLDIERSPAY", u"ENABLE=TRUE"}, Sub(u"SOLDIERSPAYREQ", u"SOLDIERSPAY", 1)});
    Describe(31, {{u"SOLDIERSPAY", u"ENABLE=TRUE"}, Sub(u"SOLDIERSPAYREQ", u"SOLDIERSPAY", 1),
                  Sub(u"SOLDIERSPAYVIEW", u"SOLDIERSPAY", 2)});
    Begin(24);
    EXPECT_EQ(m_pWindow->m_nShownButtons, 1);
    KNPCBase* other = MakeNpc(0x0807060504030299ull, 31);
    m_pMenu->SetTalkNpcID(uint64_t(other->m_nObjectID));
    OpenCommonMenu(*m_pMain, 24, other);
    EXPECT_EQ(m_pWindow->m_nShownButtons, 2);
    // Without a talking NPC nothing is loaded and nothing breaks.
    m_pMenu->SetTalkNpcID(0);
    EXPECT_NO_THROW(OpenCommonMenu(*m_pMain, 24, nullptr));
}

TEST_F(CommonMenuTest, ThePayViewListsEighteenRanksAndTheItemsUnderTheirRank) {
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), PayViewLayout(195));
    ASSERT_EQ(made.size(), 1u);
    auto* view = dynamic_cast<KOrvanNPCPayViewDataDlg*>(made[0]);
    ASSERT_NE(view, nullptr);
    CBattleGroundManager* ranks = Singletons().Fresh<CBattleGroundManager>();
    for (uint8_t r = 1; r <= 18; ++r) {
        SExploitRankData rank;
        rank.wRankID = r;
        rank.strName = u"Rank";
        rank.dwPay = 100u * r;
        if (r == 3) {
            rank.vecAward.PushBack({5001, 2});
            rank.vecAward.PushBack({5002, 1});
        }
        ranks->SetExploitRank(rank);
    }
    view->ShowWindow(eShow_Show, 0);
    ASSERT_EQ(view->m_vecRankLine.size(), 18u);
    EXPECT_EQ(view->m_pScrollBar->m_nViewRange, 5);
    ASSERT_EQ(view->m_vecRow.size(), 20u);
    EXPECT_EQ(view->m_pScrollBar->m_nRange, 15);
    // Rows: ranks 1-3, the two items, rank 4 ...
    EXPECT_EQ(view->m_vecRow[2], view->m_vecRankLine[2]);
    EXPECT_EQ(view->m_vecRow[3], view->m_vecRankLine[2]->m_vecItems[0]);
    EXPECT_EQ(view->m_vecRow[4], view->m_vecRankLine[2]->m_vecItems[1]);
    EXPECT_EQ(view->m_vecRow[5], view->m_vecRankLine[3]);
    EXPECT_EQ(view->m_vecRankLine[17]->m_nPay, 1800);
    for (int k = 0; k < 5; ++k) {
        EXPECT_FALSE(view->m_vecRow[size_t(k)]->IsHidden());
        EXPECT_EQ(view->m_vecRow[size_t(k)]->m_nY, view->m_pScrollBar->m_nY + 20 + 35 * k);
    }
    EXPECT_TRUE(view->m_vecRow[5]->IsHidden());
    // Shown again: no duplicated item lines.
    view->ShowWindow(eShow_Hide, 0);
    view->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(view->m_vecRow.size(), 20u);
    // The wheel moves one row a notch.
    view->OnMouseWheel(-120);
    EXPECT_TRUE(view->m_vecRow[0]->IsHidden());
    EXPECT_FALSE(view->m_vecRow[5]->IsHidden());
}

// A failing draw below a rank line names the line's and the view's drawing
// in the exception history.
TEST_F(CommonMenuTest, AFailingPayLineDrawNamesTheLineAndTheViewInTheExceptionHistory) {
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), PayViewLayout(195));
    ASSERT_EQ(made.size(), 1u);
    auto* view = dynamic_cast<KOrvanNPCPayViewDataDlg*>(made[0]);
    ASSERT_NE(view, nullptr);
    CBattleGroundManager* ranks = Singletons().Fresh<CBattleGroundManager>();
    SExploitRankData rank;
    rank.wRankID = 1;
    rank.strName = u"Rank";
    rank.dwPay = 10;
    ranks->SetExploitRank(rank);
    view->ShowWindow(eShow_Show, 0);
    ASSERT_FALSE(view->m_vecRankLine.empty());
    SPayInfoSubLine* line = view->m_vecRankLine[0];
    ASSERT_FALSE(line->IsHidden());
    ASSERT_NE(line->AddClientWindow(u"KPayViewTestFailingWindow", 0, 0, 4, 4, 0, 1), nullptr);
    EngineTestRenderer renderer;
    ExpectOperationRecorded({u"SPayInfoSubLine::RenderWindow", [&] { view->RenderWindow(KPoint{0, 0}, 0); },
                             {u"KOrvanNPCPayViewDataDlg::RenderWindow"}},
                            u"row failed");
}

// A rank line draws its pay into the view's cached picture once: the live
// pass over the cache leaves it (drawn twice, a translucent text blends
// twice). Outside English regions the pay stands at the line's x + 55, y +
// 14, the gold name right after it; the back picture goes into the cache at
// full opacity, also while the interface is translucent.
TEST_F(CommonMenuTest, ThePayViewDrawsEachPayOnceIntoItsOpaqueCache) {
    std::string layout = PayViewLayout(195);
    const std::string dialog = R"(Height="420")";
    layout.replace(layout.find(dialog), dialog.size(),
                   dialog + R"( CutPicSet="NWINDOW.UIBACK" CutPicWidth="64" CutPicHeight="64")");
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(made.size(), 1u);
    auto* view = dynamic_cast<KOrvanNPCPayViewDataDlg*>(made[0]);
    ASSERT_NE(view, nullptr);
    CBattleGroundManager* ranks = Singletons().Fresh<CBattleGroundManager>();
    for (uint8_t r = 1; r <= 18; ++r) {
        SExploitRankData rank;
        rank.wRankID = r;
        rank.strName = u"Rank";
        rank.dwPay = 1000u + r;
        ranks->SetExploitRank(rank);
    }
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    view->ShowWindow(eShow_Show, 0);
    view->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(view->GetAlphaLevel(0), 128);
    auto pays = [&](const char16_t* pay) {
        std::vector<RecordingRenderInterface::Call> out;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == pay) out.push_back(call);
        return out;
    };
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        renderer.ClearCalls();
        view->RenderWindow(KPoint{0, 0}, 0);
        if (frame == 0) {
            const auto back = renderer.Calls("DrawTileName");
            ASSERT_FALSE(back.empty());
            for (const auto& draw : back) EXPECT_EQ(uint32_t(draw.args[9]) >> 24, 255u);
        }
        // The first frame fills the cache: each shown pay once, in its row
        // (cache coordinates); the next frame draws the cached picture only.
        const auto first = pays(u"1001");
        const auto fifth = pays(u"1005");
        const auto sixth = pays(u"1006");
        ASSERT_EQ(first.size(), frame == 0 ? 1u : 0u);
        ASSERT_EQ(fifth.size(), frame == 0 ? 1u : 0u);
        EXPECT_TRUE(sixth.empty()) << "rank 6 is below the view";
        if (frame == 1) continue;
        const int32_t rowY = view->m_pScrollBar->m_nY + 20;
        EXPECT_EQ(first[0].args[0], 51 + 55);
        EXPECT_EQ(first[0].args[1], rowY + 14);
        EXPECT_EQ(fifth[0].args[1], rowY + 4 * 35 + 14);
        EXPECT_EQ(first[0].args[5], 14);
        EXPECT_EQ(uint32_t(first[0].args[2]), 0xFFFFFF00u) << "four digits: yellow";
    }
}

TEST_F(CommonMenuTest, WithoutRanksTheRangeIsThirteen) {
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), PayViewLayout(195));
    ASSERT_EQ(made.size(), 1u);
    auto* view = dynamic_cast<KOrvanNPCPayViewDataDlg*>(made[0]);
    ASSERT_NE(view, nullptr);
    Singletons().Fresh<CBattleGroundManager>();
    view->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(view->m_pScrollBar->m_nRange, 13);
    EXPECT_EQ(view->m_vecRow.size(), 18u);
    // Escape goes back to the function menu.
    view->OnCancel();
    EXPECT_FALSE(view->IsVisible());
    EXPECT_TRUE(m_pWindow->IsVisible());
}

}  // namespace

namespace {

TEST_F(CommonMenuTest, TheRentStateAnswerOpensTheFloorsAndAShortOneIsDropped) {
    Describe(MenukNpcKind, {{u"GUILDSTORAGE", u"ENABLE=TRUE"}, {u"GSTORAGERENT", u"ENABLE=TRUE;LINKEDPARENT=GUILDSTORAGE"},
                            Sub(u"GSTORAGERENT_1F", u"GSTORAGERENT", 1), Sub(u"GSTORAGERENT_2F", u"GSTORAGERENT", 2)});
    Singletons().Fresh<CGuildManager>();
    KLogCapture log;
    CMessageWriter empty;
    EXPECT_EQ(Dispatch(44, 25, empty), -1);
    EXPECT_TRUE(log.Contains(u"CGuildManager::S2CGetStroageRentState"));
    EXPECT_FALSE(m_pWindow->IsVisible());
    CMessageWriter refused;
    refused.WriteU8(1);
    EXPECT_EQ(Dispatch(44, 25, refused), 0);
    EXPECT_FALSE(m_pWindow->IsVisible());
    CMessageWriter ok;
    ok.WriteU8(0);
    EXPECT_EQ(Dispatch(44, 25, ok), 0);
    EXPECT_TRUE(m_pWindow->IsVisible());
    EXPECT_EQ(m_pWindow->GetNPCFunc(), 94);
    EXPECT_EQ(m_pWindow->m_nShownButtons, 2);
    // Without MAXGUILDSTORAGEPAGE every floor is beyond the pages: hidden.
    EXPECT_TRUE(Shown().empty());
    // A floor's click (had it been sent) is refused by the guild: nothing sent.
    Sent().Clear();
    m_pWindow->OnCommand(94, 0);
    EXPECT_TRUE(Of(44, 26).empty());
    // Escape steps back to the guild storage menu.
    m_pWindow->OnCancel();
    EXPECT_EQ(m_pWindow->GetNPCFunc(), 35);
    EXPECT_TRUE(m_pWindow->IsVisible());
}

}  // namespace

namespace {

TEST_F(CommonMenuTest, TheRentStateAnswerNeedsTheNpcMenuAndClosesTheExclusiveWindowsWithoutTheCommonMenu) {
    Describe(MenukNpcKind, {{u"GUILDSTORAGE", u"ENABLE=TRUE"}, {u"GSTORAGERENT", u"ENABLE=TRUE;LINKEDPARENT=GUILDSTORAGE"},
                            Sub(u"GSTORAGERENT_1F", u"GSTORAGERENT", 1)});
    Singletons().Fresh<CGuildManager>();
    KWindowManager* windows = UI().Manager();
    // An exclusive window of layer 0 that the answer closes.
    KDialogBase* exclusive = static_cast<KDialogBase*>(windows->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
    ASSERT_NE(exclusive, nullptr);
    exclusive->m_nShowAct = eShowAct_Exclusive;
    auto showExclusive = [&] {
        windows->ShowDialog(eShow_Display, exclusive->GetDialogKind(), 0);
        ASSERT_FALSE(exclusive->IsHidden());
    };
    CMessageWriter ok;
    ok.WriteU8(0);
    // Without the common menu the exclusive windows still close: the answer
    // is for the NPC the NPC menu talks to.
    windows->DestroyKDialog(m_pWindow);
    m_pWindow = nullptr;
    showExclusive();
    EXPECT_EQ(Dispatch(44, 25, ok), 0);
    EXPECT_TRUE(exclusive->IsHidden());
    // Without the NPC menu there is no NPC to offer the floors for: refused,
    // and nothing closes.
    windows->DestroyKDialog(m_pMenu);
    m_pMenu = nullptr;
    showExclusive();
    EXPECT_EQ(Dispatch(44, 25, ok), -1);
    EXPECT_FALSE(exclusive->IsHidden());
}

TEST_F(CommonMenuTest, TheGuildStorageAnswersShowTheirTextsAndAFailedOpeningEndsTheStorageFunction) {
    Singletons().Fresh<CGuildManager>();
    ValueScope<KOrvanChannelSetDlg*> chat(KOrvansWindowManager::s_pChannelSetDlg);
    KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
    ASSERT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    auto lines = [] { return KOrvansWindowManager::s_pChannelSetDlg->Lines().size(); };
    auto lastLine = [] {
        const auto& all = KOrvansWindowManager::s_pChannelSetDlg->Lines();
        return all.empty() ? std::u16string() : std::u16string(all.back().m_strText.View());
    };
    auto send = [&](uint8_t sub, std::initializer_list<uint8_t> bytes) {
        CMessageWriter w;
        for (uint8_t b : bytes) w.WriteU8(b);
        return Dispatch(44, sub, w);
    };
    // A floor's rent (44/26): a text per result; another result shows
    // nothing with the debug output off.
    const struct {
        uint8_t result;
        const char16_t* text;
    } rents[] = {{20, u"<3284>"}, {21, u"<3285>"}, {22, u"<3286>"}, {7, nullptr}};
    for (const auto& r : rents) {
        SCOPED_TRACE(int(r.result));
        const size_t before = lines();
        EXPECT_EQ(send(26, {r.result}), 0);
        if (r.text) EXPECT_EQ(lastLine(), r.text);
        else EXPECT_EQ(lines(), before);
    }
    // The storage's opening (44/12): loading and loaded change nothing here
    // (the layout holds no guild storage window); a failed opening ends the
    // NPC's storage function (54/2 function 5, life flag 2) at the talking
    // NPC; an unknown state is refused.
    Sent().Clear();
    m_pMain->m_vecNpcFuncViewRequest.Resize(0);
    for (uint8_t state : {uint8_t(7), uint8_t(8), uint8_t(9), uint8_t(23)}) {
        SCOPED_TRACE(int(state));
        EXPECT_EQ(send(12, {state}), 0);
    }
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pMain->m_vecNpcFuncViewRequest.Count(), 0);
    for (uint8_t state : {uint8_t(10), uint8_t(11)}) {
        SCOPED_TRACE(int(state));
        Sent().Clear();
        EXPECT_EQ(send(12, {state}), 0);
        const auto ends = Of(54, 2);
        ASSERT_EQ(ends.size(), 1u) << Sent().Sent().size();
        EXPECT_EQ(ends[0].payload[0], 5);
    }
    ASSERT_EQ(m_pMain->m_vecNpcFuncViewRequest.Count(), 2);
    EXPECT_EQ(m_pMain->m_vecNpcFuncViewRequest[0], (KPlayerBase::SNpcFuncViewRequest{2, 5, 0}));
    {
        KLogCapture log;
        EXPECT_EQ(send(12, {30}), -1);
        EXPECT_TRUE(log.Contains(u"CGuildManager::S2COpenStorage() byResult=30")) << log.Dump();
    }
    // Short answers are dropped with a line; nothing else happens.
    for (uint8_t sub : {uint8_t(12), uint8_t(26)}) {
        SCOPED_TRACE(int(sub));
        KLogCapture log;
        const size_t before = lines();
        Sent().Clear();
        EXPECT_EQ(send(sub, {}), -1);
        EXPECT_TRUE(log.Contains(sub == 12 ? u"CGuildManager::S2COpenStorage" : u"CGuildManager::S2CRentStorage"));
        EXPECT_EQ(lines(), before);
        EXPECT_TRUE(Sent().Sent().empty());
    }
}

TEST_F(CommonMenuTest, PkGroundWarpsCarryTheirDescribedPointsAndAMissingOneIsZero) {
    Describe(MenukNpcKind, {{u"PKGROUNDWARP", u"ENABLE=TRUE"},
                            {u"PKGWARPINSIDE", u"ENABLE=TRUE;LINKEDPARENT=PKGROUNDWARP;DESCRIBETEXTID=1;WARPPOINT=4203"},
                            Sub(u"PKGWARPOUTSIDE", u"PKGROUNDWARP", 1),
                            {u"PKGWARPWARPOUTFROMPKG", u"ENABLE=TRUE;LINKEDPARENT=PKGROUNDWARP;DESCRIBETEXTID=1;WARPPOINT=6401"}});
    Begin(45);
    ASSERT_EQ(m_pWindow->m_nShownButtons, 3);
    const struct {
        int32_t index;
        uint8_t choice;
        uint32_t point;
    } cases[] = {{0, 0, 4203}, {1, 1, 0}, {2, 2, 6401}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Sent().Clear();
        m_pWindow->OnCommand(45, c.index);
        const auto sent = Of(34, 11);
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_GE(sent[0].payload.size(), 8u);
        EXPECT_EQ(sent[0].payload[1], c.choice);
        EXPECT_EQ(uint32_t(sent[0].payload[4] | sent[0].payload[5] << 8 | sent[0].payload[6] << 16 |
                           sent[0].payload[7] << 24),
                  c.point);
    }
    // Four entries: none listed (logged), no button filled, no warp point
    // read, and a click sends nothing.
    Describe(MenukNpcKind, {{u"PKGROUNDWARP", u"ENABLE=TRUE"},
                            {u"PKGWARPINSIDE", u"ENABLE=TRUE;LINKEDPARENT=PKGROUNDWARP;DESCRIBETEXTID=1;WARPPOINT=4203"},
                            Sub(u"PKGWARPOUTSIDE", u"PKGROUNDWARP", 1), Sub(u"PKGWARPWARPOUTFROMPKG", u"PKGROUNDWARP", 1),
                            Sub(u"PETTRAININGLV1", u"PKGROUNDWARP", 1)});
    for (KTextButton* button : m_pWindow->m_vecButton) button->m_nParam = -7;
    KLogCapture log;
    Begin(45);
    EXPECT_EQ(m_pWindow->m_nShownButtons, 0) << "not the last menu's buttons";
    EXPECT_TRUE(log.Contains(u"at most 3: none shown")) << log.Dump();
    for (KTextButton* button : m_pWindow->m_vecButton) EXPECT_EQ(button->m_nParam, -7);
    Sent().Clear();
    m_pWindow->OnCommand(45, 0);
    EXPECT_TRUE(Of(34, 11).empty());
}

// A failing step of the menu's build names the content's operation and the
// window's callers in the exception history: a content's own entry filter
// (the PK ground's log line of a describe with too many warps) and the
// base content's look-up of the talking NPC (no NPC menu window).
TEST_F(CommonMenuTest, AFailingMenuBuildNamesTheContentsOperationInTheExceptionHistory) {
    Describe(MenukNpcKind, {{u"SOLDIERSPAY", u"ENABLE=TRUE"}, Sub(u"SOLDIERSPAYREQ", u"SOLDIERSPAY", 1),
                            {u"PKGROUNDWARP", u"ENABLE=TRUE"}, Sub(u"PKGWARPINSIDE", u"PKGROUNDWARP", 1),
                            Sub(u"PKGWARPOUTSIDE", u"PKGROUNDWARP", 1), Sub(u"PKGWARPWARPOUTFROMPKG", u"PKGROUNDWARP", 1),
                            Sub(u"PETTRAININGLV1", u"PKGROUNDWARP", 1)});
    {
        KThrowingLog fault(u"at most 3");
        ExpectOperationRecorded({u"CPKGroundMenuContent::InitMenuContentData", [&] { m_pWindow->SetNPCFunc(45); },
                                 {u"KOrvanCommonMenuDlg::AddCommonMenu", u"KOrvanCommonMenuDlg::SetNPCFunc"}},
                                u"log line failed");
    }
    // Without the NPC menu window the talking NPC cannot be asked for.
    ASSERT_EQ(UI().Manager()->DestroyKDialog(m_pMenu), 0);
    m_pMenu = nullptr;
    ExpectOperationRecorded({u"MenuContent::GetTalkNPC", [&] { m_pWindow->SetNPCFunc(24); },
                             {u"MenuContent::InitMenuContentData", u"KOrvanCommonMenuDlg::AddCommonMenu"}},
                            u"ToggleNpcFuncView ERROR, pNPC=NULL");
}

// The guide lists the help entries its describe names (SECMENUTEXTID0 to
// n - 1 of SECMENUNUM n) that exist and are shown, titled by the entry; a
// click opens the region's help window at the entry's first sub-entry, or
// only opens it for an entry without one. A click carries the help entry,
// not the row: a row that an earlier menu left disabled past the guide's
// rows does not drop it.
TEST_F(CommonMenuTest, TheGuideListsTheShownHelpEntriesItNamesAndOpensTheHelpAtThem) {
    auto* helpInfo = Singletons().Fresh<CHelpInfoManager>();
    for (int g = 0; g < 10; ++g) {
        auto group = std::make_unique<SHelpGroup>();
        group->m_strTitle = KBasicString((u"Topic " + Utf16Digits(g)).c_str());
        group->m_bVisible = g == 6 ? 0 : 1;
        if (g == 2) {
            for (const char16_t* title : {u"First", u"Second"}) {
                auto item = std::make_unique<SHelpItem>();
                item->m_strTitle = KBasicString(title);
                item->m_bVisible = 1;
                group->m_vecItems.push_back(std::move(item));
            }
        }
        helpInfo->m_vecGroups.push_back(std::move(group));
    }
    auto* help = static_cast<KGuideMenuTestHelpDlg*>(
        UI().Manager()->CreateKDialog(u"KGuideMenuTestHelpDlg", 0, 0, 300, 300, 2, 1, 1));
    auto* extend = static_cast<KGuideMenuTestHelpExtendDlg*>(
        UI().Manager()->CreateKDialog(u"KGuideMenuTestHelpExtendDlg", 0, 0, 300, 300, 2, 1, 1));
    ASSERT_NE(help, nullptr);
    ASSERT_NE(extend, nullptr);
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    KDialogBase* regional = english ? static_cast<KDialogBase*>(extend) : help;
    std::vector<std::u16string>& tags = english ? extend->m_vecTags : help->m_vecTags;

    // 99 is past the entries, 6 is not shown, 8 lies just past SECMENUNUM.
    Describe(MenukNpcKind, {{u"EQUIPMOUNT", u"ENABLE=TRUE"}, Sub(u"EQUIPMOUNTPUNCH", u"EQUIPMOUNT", 1),
                            Sub(u"EQUIPMOUNTSTONE", u"EQUIPMOUNT", 1), Sub(u"EQUIPDISMOUNTSTONE", u"EQUIPMOUNT", 1),
                            {u"GUIDE", u"ENABLE=TRUE;SECMENUNUM=4;SECMENUTEXTID0=2;SECMENUTEXTID1=99;"
                                       u"SECMENUTEXTID2=7;SECMENUTEXTID3=6;SECMENUTEXTID4=8"}});
    m_pMenu->SetTalkNpcID(MenukNpcId);
    // The mount menu leaves its third row disabled (the dismount is off).
    Begin(34);
    ASSERT_GE(m_pWindow->m_vecButton.size(), 3u);
    EXPECT_EQ(m_pWindow->m_vecButton[2]->m_nButtonState, eButtonState_Disabled);
    m_pWindow->OnCancel();
    Begin(30);
    ASSERT_TRUE(m_pWindow->IsVisible());
    EXPECT_EQ(m_pWindow->m_nShownButtons, 2);
    EXPECT_EQ(AllMenuEntries(), (std::map<std::string, bool>{{"Topic 2", false}, {"Topic 7", false}}));
    const struct {
        size_t button;
        intptr_t entry;
        std::vector<std::u16string> tags;
    } clicks[] = {{0, 2, {u"Topic 2\\First|\\"}}, {1, 7, {}}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.entry);
        tags.clear();
        help->ShowWindow(eShow_Hide, 0);
        extend->ShowWindow(eShow_Hide, 0);
        KTextButton* button = m_pWindow->m_vecButton[c.button];
        EXPECT_EQ(button->m_wCommand, 30);
        EXPECT_EQ(button->m_nParam, c.entry);
        m_pWindow->OnCommand(button->m_wCommand, button->m_nParam);
        EXPECT_TRUE(regional->IsVisible());
        EXPECT_FALSE((english ? static_cast<KDialogBase*>(help) : extend)->IsVisible());
        EXPECT_EQ(tags, c.tags);
    }
    m_pWindow->OnCancel();

    // Without an NPC to talk to the guide lists nothing.
    m_pMenu->SetTalkNpcID(0);
    Begin(30);
    EXPECT_EQ(m_pWindow->m_nShownButtons, 0);
}

// The limits of an NPC's functions: with the switch on, a listed function
// opens only for a player above the entry's level who holds every one of
// its mission flags; an unlisted function, an NPC without limits and the
// switch off let it open.
TEST_F(CommonMenuTest, LimitedFunctionsOpenAboveTheirLevelWithEveryMissionFlag) {
    if (!m_pMain->m_pUnfixDBData) ASSERT_EQ(m_pMain->CreateUnfixDBData(), 0);
    auto* limits = new KVector<SLimitNPCFunctionData*>;
    auto* trade = new SLimitNPCFunctionData;
    trade->wNpcID = uint16_t(MenukNpcKind);
    trade->m_eNPCFunc = 1;
    trade->m_byLevelLimit = 30;
    trade->m_vecMission.PushBack(5);
    trade->m_vecMission.PushBack(6);
    auto* storage = new SLimitNPCFunctionData;  // "NONE" and "NONE"
    storage->wNpcID = uint16_t(MenukNpcKind);
    storage->m_eNPCFunc = 5;
    limits->PushBack(trade);
    limits->PushBack(storage);
    m_pNpcs->m_vecLimitNPCFunction.Resize(MenukNpcKind + 1);
    for (auto*& slot : m_pNpcs->m_vecLimitNPCFunction) slot = nullptr;
    m_pNpcs->m_vecLimitNPCFunction[MenukNpcKind] = limits;
    KNPCBase* unlimited = MakeNpc(0x0807060504030277ull, MenukNpcKind - 1);
    const struct {
        int32_t switchOn;
        uint8_t level;
        std::vector<int32_t> flags;
        int32_t function;
        KNPCBase* npc;
        int32_t permitted;
    } cases[] = {
        {0, 10, {}, 1, m_pNpc, 1},        {1, 30, {5, 6}, 1, m_pNpc, 0}, {1, 31, {5}, 1, m_pNpc, 0},
        {1, 31, {6}, 1, m_pNpc, 0},       {1, 31, {5, 6}, 1, m_pNpc, 1}, {1, 0, {}, 5, m_pNpc, 0},
        {1, 1, {}, 5, m_pNpc, 1},         {1, 1, {}, 8, m_pNpc, 1},      {1, 1, {}, 1, unlimited, 1},
        {1, 1, {}, 1, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "switch " << c.switchOn << " level " << int(c.level) << " function "
                                        << c.function);
        Switches().Set(FO_ENABLELIMITNPCFUNCTION, c.switchOn);
        m_pMain->m_abyBaseRecord[6] = c.level;
        for (int32_t flag : {5, 6}) SetMissionFlag(*m_pMain, flag, false);
        for (int32_t flag : c.flags) SetMissionFlag(*m_pMain, flag, true);
        EXPECT_EQ(m_pMenu->IsLimitNPCFunctionPermitOpen(c.function, c.npc), c.permitted);
    }
    m_pNpcs->ClearLimitNPCFunctionData();
}

// The back picture goes into the cached picture at full size and full
// opacity, also while the interface is translucent; the title keeps the
// window's alpha.
TEST_F(CommonMenuTest, TheBackPictureGoesIntoTheCacheOpaqueWhateverTheInterfacesAlpha) {
    if (!m_pWindow->m_pSpellTile) m_pWindow->m_pSpellTile = new KSpellTileFun(m_pWindow);
    m_pWindow->m_pSpellTile->CutPicSetName(u"NWINDOW.UIBACK");
    m_pWindow->m_pSpellTile->CutPicWidth(64.0f);
    m_pWindow->m_pSpellTile->CutPicHeight(64.0f);
    m_pWindow->m_strTitle = u"Function menu";
    EngineTestRenderer renderer;
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    m_pWindow->ShowWindow(eShow_Show, 0);
    m_pWindow->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(m_pWindow->GetAlphaLevel(0), 128) << "the window itself follows the interface";
    m_pWindow->OnDirtyNotify();
    renderer.ClearCalls();
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    // The back picture's parts (the children's pictures keep the window's alpha).
    std::vector<RecordingRenderInterface::Call> back;
    for (const auto& draw : renderer.Calls("DrawTileName"))
        if (draw.text == u"NWINDOW.UIBACK") back.push_back(draw);
    ASSERT_FALSE(back.empty());
    for (const auto& draw : back) EXPECT_EQ(uint32_t(draw.args[9]) >> 24, 255u);
    const std::vector<SNpcDrawnText> title = NpcDrawnTexts(renderer, u"Function menu");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(uint32_t(title[0].argb) >> 24, 128u);
}

// The title (string 17035) belongs to the cached picture: at (30, 160) in
// the window's own coordinates, size 18, over the back picture and under
// the rows; the next frame draws the cache only.
TEST_F(CommonMenuTest, TheTitleGoesIntoTheCachedPictureUnderTheRows) {
    std::vector<std::pair<std::u16string, std::u16string>> sections{{u"PETTRAINING", u"ENABLE=TRUE;SUBDESCRIBETEXTID=900"}};
    sections.push_back(Sub(u"PETTRAININGLV1", u"PETTRAINING", 1));
    Describe(MenukNpcKind, sections);
    Begin(63);
    ASSERT_TRUE(m_pWindow->IsVisible());
    m_pWindow->m_strTitle = u"Function menu";
    m_pWindow->SetRelativePos(200, 100);
    m_pWindow->OnDirtyNotify();
    EngineTestRenderer renderer;
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    const std::vector<SNpcDrawnText> title = NpcDrawnTexts(renderer, u"Function menu");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_TRUE(title[0].inCache);
    EXPECT_EQ(title[0].x, 30);
    EXPECT_EQ(title[0].y, 160);
    EXPECT_EQ(title[0].size, 18);
    const uint32_t alpha = m_pWindow->GetAlphaLevel(0);
    EXPECT_EQ(uint32_t(title[0].argb), (alpha << 24) | 0xFFCA8Cu);
    // Under the rows: the entry's caption comes after it in the cache.
    size_t titleAt = 0, captionAt = 0;
    for (size_t i = 0; i < renderer.m_vecCalls.size(); ++i) {
        const RecordingRenderInterface::Call& call = renderer.m_vecCalls[i];
        if (call.name != "DrawText") continue;
        if (call.text == u"Function menu" && !titleAt) titleAt = i + 1;
        if (call.text == u"Ask" && !captionAt) captionAt = i + 1;
    }
    if (captionAt) EXPECT_LT(titleAt, captionAt);
    renderer.ClearCalls();
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(NpcDrawnTexts(renderer, u"Function menu").empty());
}

// The clicks that open another window: the mount windows (punching by the
// region), the pet windows (the evolution by its switch; a shown one is
// left as it is) and the merge window (by its switch, and only for the
// kinds MAXITEMMERGEKIND offers).
TEST_F(CommonMenuTest, ClicksOpenTheWindowOfTheirEntry) {
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    std::map<uint16_t, KDialogBase*> windows;
    for (uint16_t kind : {800, 801, 803, 817, 1041, 1045, 1046, 1052, 769, 815}) {
        ValueScope<uint16_t> next(KTestDialog::s_wNextKind, kind);
        windows[kind] = UI().Manager()->CreateKDialog(u"KTestDialog", 0, 0, 100, 100, 2, 1, 1);
        ASSERT_NE(windows[kind], nullptr);
    }
    auto subs = [&](int32_t owner, std::vector<int32_t> functions) {
        std::vector<std::pair<std::u16string, std::u16string>> sections{{Keyword(owner), u"ENABLE=TRUE"}};
        for (int32_t f : functions) sections.push_back(Sub(Keyword(f).c_str(), Keyword(owner).c_str(), 1000 + f));
        Describe(MenukNpcKind, sections);
        m_pMenu->SetTalkNpcID(MenukNpcId);
    };
    const struct {
        const char* name;
        int32_t owner;
        std::vector<int32_t> functions;
        std::vector<std::pair<int32_t, int32_t>> switches;
        int32_t click;
        int32_t opened;  // -1: none
    } cases[] = {
        {"punching", 34, {82, 83, 84}, {{FO_ENABLEDISMOUNTSTONE, 1}}, 0, english ? 817 : 801},
        {"mounting", 34, {82, 83, 84}, {{FO_ENABLEDISMOUNTSTONE, 1}}, 1, 800},
        {"dismounting", 34, {82, 83, 84}, {{FO_ENABLEDISMOUNTSTONE, 1}}, 2, 803},
        {"hatching", 54, {88, 89, 90, 91, 92}, {}, 0, 1045},
        {"reviving", 54, {88, 89, 90, 91, 92}, {}, 1, 1041},
        {"old evolution", 54, {88, 89, 90, 91, 92}, {}, 3, 1046},
        {"new evolution", 54, {88, 89, 90, 91, 92}, {{FO_ENABLENEWPETEVOLUTION, 1}}, 3, 1052},
        {"merge kind 0", 6, {104, 105, 106}, {{FO_MAXITEMMERGEKIND, 1}}, 0, 769},
        {"merge kind 1 not offered", 6, {104, 105, 106}, {{FO_MAXITEMMERGEKIND, 1}}, 1, -1},
        {"merge kind 2 offered", 6, {104, 105, 106}, {{FO_MAXITEMMERGEKIND, 3}}, 2, 769},
        {"new merge", 6, {104, 105, 106}, {{FO_MAXITEMMERGEKIND, 3}, {FO_ENABLENEWMERGESYSTEM, 1}}, 1, 815},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& [kind, window] : windows) window->ShowWindow(eShow_Hide, 0);
        for (const auto& [option, value] : c.switches) Switches().Set(option, value);
        subs(c.owner, c.functions);
        Begin(c.owner);
        m_pWindow->OnCommand(uint32_t(c.owner), c.click);
        for (auto& [kind, window] : windows) EXPECT_EQ(window->IsVisible(), kind == c.opened) << kind;
        if (m_pWindow->IsVisible()) m_pWindow->OnCancel();
        for (const auto& [option, value] : c.switches) Switches().Set(option, 0);
    }
}

// The pet trade's skill learning and releasing open the pet choice window
// as the lock dialog with their function type; a choice window already
// shown keeps the type it has.
TEST_F(CommonMenuTest, PetTradeChoicesLockThePetChoiceWindowWithTheirType) {
    auto* choose =
        static_cast<KOrvanChosPetDlg*>(UI().Manager()->CreateKDialog(u"KOrvanChosPetDlg", 0, 0, 260, 260, 2, 1, 1));
    ASSERT_NE(choose, nullptr);
    std::vector<std::pair<std::u16string, std::u16string>> sections{{Keyword(54), u"ENABLE=TRUE"}};
    for (int32_t f = 88; f <= 92; ++f) sections.push_back(Sub(Keyword(f).c_str(), Keyword(54).c_str(), 1000 + f));
    Describe(MenukNpcKind, sections);
    m_pMenu->SetTalkNpcID(MenukNpcId);
    const struct {
        int32_t click;
        int32_t type;
    } cases[] = {{2, KOrvanChosPetDlg::EPFT_PetTrade_SkillLearn}, {4, KOrvanChosPetDlg::EPFT_PetTrade_Release}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.click);
        UI().Manager()->HideAllLockedDialog();
        choose->ShowWindow(eShow_Hide, 0);
        choose->m_nFunctionType = KOrvanChosPetDlg::kNoFunction;
        Begin(54);
        m_pWindow->OnCommand(54, c.click);
        EXPECT_TRUE(choose->IsVisible());
        EXPECT_EQ(UI().Manager()->IsLockedDialog(KOrvanChosPetDlg::kKind), 1);
        EXPECT_EQ(choose->m_nFunctionType, c.type);
        // Asked again while it shows: left as it is.
        Begin(54);
        m_pWindow->OnCommand(54, c.click == 2 ? 4 : 2);
        EXPECT_EQ(choose->m_nFunctionType, c.type);
    }
    UI().Manager()->HideAllLockedDialog();
}

}  // namespace
