// The title page of the character window over the title tables: the lists
// with the selection rule on and off, owned and unowned titles, the use
// button's refusal (17460) and its request (63/4), clearing, the boss
// title's text (17448-17450), the server's flags (63/6) refreshing the list
// and 63/6 for a file the tables do not have.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "EntitleTestSupport.h"
#include "ExceptionHistoryCases.h"
#include "HudTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/EntitleData.h"
#include "character/EntitleManager.h"
#include "character/EntitleMessages.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/PlayerEntitleState.h"
#include "files/KSystemConfig.h"
#include "hud/KRoleTitlePage.h"
#include "pawn/KPlayerBase.h"
#include "render/CutPicture.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"

namespace {

std::string TitleList() {
    std::string text = R"(<Child Kind="KRoleTitleSubWindow" Width="200" Height="150" ShowItemNum="3">)"
                       R"(<Child Kind="KScrollBar" Width="12" Height="150"/>)";
    for (int l = 0; l < 3; ++l)
        text += R"(<Child Kind="KRoleTitleSubLine" Width="190" Height="30"><Child Kind="KLabel" Width="150" Height="14"/>)"
                R"(<Child Kind="KSimplePicture" Width="30" Height="30"/><Child Kind="KWindowBase"/><Child Kind="KWindowBase"/></Child>)";
    return text + "</Child>";
}

std::string TitlePageLayout() {
    std::string page = R"(<Child Kind="KRoleTitlePage" Width="380" Height="400">)"
                       R"(<Child Kind="KLabel" Width="100" Height="14"/><Child Kind="KLabel" Width="100" Height="14"/>)"
                       R"(<Child Kind="KRichEditor" Width="150" Height="60"/><Child Kind="KRichEditor" Width="150" Height="60"/>)"
                       R"(<Child Kind="KButton" Width="60" Height="20"/><Child Kind="KButton" Width="60" Height="20"/>)"
                       R"(<Child Kind="KComboBox" Width="100" Height="20" Indicator="0"/>)"
                       R"(<Child Kind="KComboBox" Width="100" Height="20" Indicator="1"/>)" +
                       TitleList() + TitleList() + R"(<Child Kind="KWindowBase" Width="20" Height="20"/></Child>)";
    std::string text = R"(<Layout><Dialog Class="KOrvanCharStateDlg" Width="400" Height="460">)";
    text += R"(<Child Kind="KRolePage"/><Child Kind="KPropertyPageBase"/>)" + page + "</Dialog></Layout>";
    return text;
}

class RoleTitlePageTest : public EntitleTableTest {
protected:
    RoleTitlePageTest() {
        Switches().Set(FO_ENABLEENTITLE, 1);
        Switches().Set(FO_ENABLENEWENTITLE, 1);
        WriteTitleFiles();
        // Type 3 (file 1): adjectives 1 and 2, nouns 3 and 4. Boss type 0: noun 1.
        Write("RiriData/Common1/Entitle/Entitle_TheBase.KDat",
              TitleRow(3, 1, 0, 0, "1").Adjective().Line() + TitleRow(3, 2, 0, 0, "1").Adjective().Line() +
                  TitleRow(3, 3, 0, 0, "1").Line() + TitleRow(3, 4, 0, 0, "1").Line());
        Write("RiriData/Common1/Entitle/Entitle_TheBoss.KDat", TitleRow(0, 1, 1, 1, "501", 7).Line());
        EXPECT_EQ(CEntitleManager::Instance()->Init(), 0);
        m_Player.CreateUnfixDBData();
        m_Main.Set(&m_Player);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    }
    // The player owns the titles of type 3 with these flag ids.
    void Own(std::initializer_list<int> flags) {
        for (int f : flags) m_Player.EntitleState().m_abyEntitleFlag[1][f / 8] |= uint8_t(1u << (f % 8));
    }
    KRoleTitlePage* Open() {
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), TitlePageLayout());
        if (dialogs.size() != 1) return nullptr;
        m_pDlg = static_cast<KOrvanCharStateDlg*>(dialogs[0]);
        KPropertyPageBase* page = m_pDlg->GetPage(KOrvanCharStateDlg::ePage_Title);
        return page && page->IsKindOf(KRUNTIME_CLASS(KRoleTitlePage)) ? static_cast<KRoleTitlePage*>(page) : nullptr;
    }
    // The type-3 lists: choose the adjective combo's row of type 3.
    static int32_t RowOf(const std::vector<int32_t>& types, int32_t type) {
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i] == type) return int32_t(i);
        return -1;
    }
    void Choose(KRoleTitlePage* page, int32_t combo, int32_t type) {
        const int32_t row = RowOf(combo == 0 ? page->m_vecAdiTypes : page->m_vecNounTypes, type);
        page->OnCommand(eCmd_SelChange, (intptr_t(combo) << 16) | row);
        (combo == 0 ? page->m_pAdiList : page->m_pNounList)->AddRoleTitleData(combo, type);
    }
    std::vector<int32_t> Strings(const KRoleTitleSubWindow* list) {
        std::vector<int32_t> out;
        for (const auto& e : list->m_vecEntries) out.push_back(e.nStringId);
        return out;
    }

    MainPlayerScope m_Main;
    std::unique_ptr<KPlayerBase> m_pPlayer = std::make_unique<KPlayerBase>();
    KPlayerBase& m_Player = *m_pPlayer;
    KOrvanCharStateDlg* m_pDlg = nullptr;
};

TEST_F(RoleTitlePageTest, TheNoTitleEntryStandsLastWithoutTheRuleAndFirstWithIt) {
    Own({1});
    struct Case {
        const char* name;
        int32_t rule;
        int32_t type;
        std::vector<int32_t> strings;
        std::vector<int32_t> usable;
        std::vector<int32_t> flags, types;  // the list's parallel vectors
    };
    // List texts: 1000 + flag + 100 x type; the no-title entry is flag
    // 0xFFFF of type 0.
    const Case cases[] = {
        {"rule off", 0, 3, {1301, 1302, 18240}, {1, 0, 1}, {1, 2, 0xFFFF}, {3, 3, 0}},
        {"rule on", 1, 3, {18240, 1301, 1302}, {1, 1, 0}, {0xFFFF, 1, 2}, {0, 3, 3}},
        {"rule on, all adjectives", 1, 18, {18240, 1301}, {1, 1}, {0xFFFF, 1}, {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_ENABLENEWENTITLESELRULE, c.rule);
        KRoleTitlePage* page = Open();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_vecAdiTypes.back() == KRoleTitlePage::kNoType, c.rule == 1) << "the all-adjectives row";
        Choose(page, 0, c.type);
        EXPECT_EQ(Strings(page->m_pAdiList), c.strings);
        std::vector<int32_t> usable;
        for (const auto& e : page->m_pAdiList->m_vecEntries) usable.push_back(e.bUsable);
        EXPECT_EQ(usable, c.usable);
        EXPECT_EQ(page->m_pAdiList->GetAdiFlagIDs(), c.flags);
        EXPECT_EQ(page->m_pAdiList->GetAdiTypes(), c.types);
        EXPECT_TRUE(page->m_pAdiList->GetNounFlagIDs().empty()) << "the adjective list fills only its part";
        UI().Manager()->DestroyKDialog(m_pDlg);
    }
}

TEST_F(RoleTitlePageTest, UseSendsThePairRefusesAForbiddenTitleAndClearSends255) {
    Own({1, 3});
    KRoleTitlePage* page = Open();
    ASSERT_NE(page, nullptr);
    Choose(page, 0, 3);
    Choose(page, 1, 3);
    page->m_pAdiList->SetCurSel(0, 0);   // adjective 1 (owned)
    page->m_pNounList->SetCurSel(1, 0);  // noun 4 (not owned)
    EXPECT_EQ(page->m_pUseBtn->m_nButtonState, eButtonState_Disabled);
    page->m_pNounList->SetCurSel(0, 0);  // noun 3 (owned)
    EXPECT_EQ(page->m_pUseBtn->m_nButtonState, eButtonState_Normal);
    CEntitleManager::Instance()->GetEntitleInfoByFlagID(3, 3)->bUseAllowed = 0;
    Bridge();
    Sent().Clear();
    page->OnUseTitle();
    EXPECT_TRUE(Sent().Sent().empty()) << "17460: the noun may never be shown";
    CEntitleManager::Instance()->GetEntitleInfoByFlagID(3, 3)->bUseAllowed = 1;
    CEntitleManager::Instance()->GetEntitleInfoByFlagID(3, 1)->bUseAllowed = 1;
    page->OnUseTitle();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const std::vector<uint8_t>& use = Sent().Sent()[0].payload;
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 4);
    ASSERT_GE(use.size(), 20u);
    EXPECT_EQ(use[8], 1);   // adjective flag id
    EXPECT_EQ(use[12], 3);  // adjective type
    EXPECT_EQ(use[14], 3);  // noun flag id
    EXPECT_EQ(use[18], 3);  // noun type
    Sent().Clear();
    page->OnUnuseTitle();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload[12], 255);
    EXPECT_EQ(Sent().Sent()[0].payload[18], 255);
    EXPECT_EQ(Sent().Sent()[0].payload[8], 0);
}

// 63/4 for the main player: under the selection rule the title page takes
// the shown title again; without the rule it keeps what it had.
TEST_F(RoleTitlePageTest, TheShownTitleReachesTheTitlePageUnderTheSelectionRule) {
    KRoleTitlePage* page = Open();
    ASSERT_NE(page, nullptr);
    Bridge().GetKActorHashMap().Bind(m_Player.m_qwObjectId, &m_Player);
    for (int32_t rule : {0, 1}) {
        SCOPED_TRACE(rule);
        Switches().Set(FO_ENABLENEWENTITLESELRULE, rule);
        page->m_wShownAdiType = page->m_wShownNounType = 255;
        page->m_wShownAdiFlag = page->m_wShownNounFlag = 0;
        EXPECT_EQ(Dispatch(63, 4, SEntitleShownRecord{m_Player.m_qwObjectId, 1, 3, 4, 3}), 0);
        EXPECT_EQ(page->m_wShownAdiType, rule ? 3 : 255);
        EXPECT_EQ(page->m_wShownNounType, rule ? 3 : 255);
        EXPECT_EQ(page->m_wShownAdiFlag, rule ? 1 : 0);
        EXPECT_EQ(page->m_wShownNounFlag, rule ? 4 : 0);
    }
    Bridge().GetKActorHashMap().UnBindAll();
}

TEST_F(RoleTitlePageTest, ABossNounShowsItsKillCountAndTheServersFlagsRefreshTheList) {
    KRoleTitlePage* page = Open();
    ASSERT_NE(page, nullptr);
    Choose(page, 1, 0);
    ASSERT_FALSE(page->m_pNounList->m_vecEntries.empty());
    EXPECT_EQ(page->m_pNounList->m_vecEntries[0].bUsable, 0);
    page->m_pNounList->SetCurSel(0, 0);
    EXPECT_EQ(page->m_nNounEntry, 0);
    // 63/6 for file 0 (the boss titles): the title is owned now and stays picked.
    SEntitleFlagRecord record;
    record.qwObjectId = m_Player.m_qwObjectId;
    record.byFileIndex = 0;
    record.abyFlag[0] = 0x02;
    Bridge().GetKActorHashMap().Bind(m_Player.m_qwObjectId, &m_Player);
    EXPECT_EQ(Dispatch(63, 6, record), 0);
    EXPECT_EQ(page->m_pNounList->m_vecEntries[0].bUsable, 1);
    EXPECT_EQ(page->m_nNounEntry, 0);
    // An unknown file index: a line, nothing changed.
    KLogCapture log;
    record.byFileIndex = 12;
    EXPECT_EQ(Dispatch(63, 6, record), 0);
    EXPECT_TRUE(log.Contains(u"63/6 for title file 12 dropped")) << log.Dump();
    Bridge().GetKActorHashMap().UnBindAll();
}

// 63/4: under the selection rule the title page of the character window
// copies the main player's shown title again; without the rule it keeps what
// it copied last. Another player's title changes that player's state only,
// so the page copies the main player's title as it was.
TEST_F(RoleTitlePageTest, TheServersShownTitleReachesThePageUnderTheRule) {
    constexpr uint64_t kMainId = 0x1000000000000031ull, kOtherId = 0x1000000000000032ull;
    KPlayerBase other;
    m_Player.m_qwObjectId = kMainId;
    other.m_qwObjectId = kOtherId;
    Bridge().GetKActorHashMap().Bind(kMainId, &m_Player);
    Bridge().GetKActorHashMap().Bind(kOtherId, &other);
    struct Case {
        const char* name;
        int32_t rule;
        uint64_t player;
        SEntitleShownRecord shown;
        std::vector<uint16_t> page;  // adjective type, noun type, adjective flag, noun flag
    };
    const uint16_t none = KRoleTitlePage::kNoType;
    const Case cases[] = {
        {"rule off", 0, kMainId, {kMainId, 1, 3, 3, 3}, {none, none, 0xFFFF, 0xFFFF}},
        {"rule on", 1, kMainId, {kMainId, 1, 3, 3, 3}, {3, 3, 1, 3}},
        {"rule on, cleared", 1, kMainId, {kMainId, 0, 255, 0, 255}, {255, 255, 0, 0}},
        {"rule on, another player", 1, kOtherId, {kOtherId, 2, 3, 4, 3}, {255, 255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_ENABLENEWENTITLESELRULE, c.rule);
        KRoleTitlePage* page = Open();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(KOrvanCharStateDlg::Find(), m_pDlg);
        EXPECT_EQ(Dispatch(63, 4, c.shown), 0);
        EXPECT_EQ((std::vector<uint16_t>{page->m_wShownAdiType, page->m_wShownNounType, page->m_wShownAdiFlag,
                                         page->m_wShownNounFlag}),
                  c.page);
        const SShownEntitle& state = (c.player == kMainId ? m_Player : other).EntitleState().m_ShownEntitle;
        EXPECT_EQ(state, (SShownEntitle{c.shown.wAdjType, c.shown.wNounType, c.shown.wAdjFlagID,
                                        c.shown.wNounFlagID}));
        UI().Manager()->DestroyKDialog(m_pDlg);
    }
    Bridge().GetKActorHashMap().UnBindAll();
}

TEST_F(RoleTitlePageTest, TheBossNounsTextTakesTheKillCountThroughTheCheckedFormatter) {
    ValueScope<int32_t> language(KSystemConfig::Instance()->m_nNowLanguage, 0);
    KRoleTitlePage* page = Open();
    ASSERT_NE(page, nullptr);
    Choose(page, 1, 0);
    ASSERT_FALSE(page->m_pNounList->m_vecEntries.empty());
    // The boss noun (type 0, 7 kills) reads text 17448; a second conversion
    // without its number prints as text.
    const struct {
        const char* format;
        std::u16string shown;
    } cases[] = {{"boss %d", u"boss 7"}, {"%d bosses of %d", u"7 bosses of %d"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        GameTextTables tables;
        tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n2\tx\t1\t3\n17448\tx\t0\t0\n17449\tx\t0\t0\n17450\tx\t0\t0\n");
        tables.Set(GameTextTables::kHome, std::string("1\tHello %s\n2\tDone\n17448\t") + c.format +
                                              "\n17449\telite %d\n17450\tlord %d\n");
        tables.Write(m_Tree);
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        page->m_pNounList->SetCurSel(0, 0);
        page->OnPickTitle();
        KBasicString shown;
        static_cast<KRichEditorBase*>(page->m_pNounEditor)->DebugGetVecSeparateText(shown);
        EXPECT_EQ(std::u16string(shown.View()), c.shown);
    }
}

// A line greys an unowned title and offers its hover frame only inside the
// frame's width and the line's height, over a usable line with a text.
TEST_F(RoleTitlePageTest, ALineGreysAnUnownedTitleAndHoversOnlyOverAUsableText) {
    Own({1});
    KRoleTitlePage* page = Open();
    ASSERT_NE(page, nullptr);
    Choose(page, 0, 3);  // rule off: 1301 (owned), 1302 (not owned), 18240
    ASSERT_GE(page->m_pAdiList->m_vecLines.size(), 3u);
    const KColor white{255, 255, 255, 255}, grey{0xFF, 0x82, 0x82, 0x8C};
    struct Case {
        const char* name;
        int32_t line;
        KPoint cursor;  // relative to the line
        bool hover;
        KColor label;
    };
    const Case cases[] = {
        {"owned, inside", 0, {10, 10}, true, white},
        {"owned, on the left edge", 0, {0, 10}, false, white},
        {"owned, past the frame's width", 0, {120, 10}, false, white},
        {"owned, on the bottom edge", 0, {10, 30}, false, white},
        {"not owned, inside", 1, {10, 10}, false, grey},
        {"no-title entry, inside", 2, {10, 10}, true, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KRoleTitleSubLine* line = page->m_pAdiList->m_vecLines[size_t(c.line)];
        ASSERT_NE(line->m_pHoverFrame, nullptr);
        ASSERT_NE(line->m_pLabel, nullptr);
        line->m_pHoverFrame->m_nWidth = 100;
        line->m_pLabel->SetStaticText(KBasicString(u"Brave"), 0);  // the entry's text as the tables give it
        const KPoint origin{40, 70};
        line->OnMouseMove(origin, KPoint{origin.x + line->m_nX + c.cursor.x, origin.y + line->m_nY + c.cursor.y}, 0,
                          0);
        EXPECT_EQ(!line->m_pHoverFrame->IsHidden(), c.hover);
        line->OnLeaveWindow();
        EXPECT_TRUE(line->m_pHoverFrame->IsHidden()) << "leaving hides the frame";
        line->RenderWindow(KPoint{0, 0}, 0);
        ASSERT_GT(line->m_pLabel->GetStaticTextCount(), 0);
        EXPECT_EQ(line->m_pLabel->m_vecStaticText[0]->m_Color, c.label);
    }
    // A line without an entry has no text and offers no frame.
    page->m_pAdiList->m_vecEntries.resize(2);
    page->m_pAdiList->UpdateData();
    KRoleTitleSubLine* empty = page->m_pAdiList->m_vecLines[2];
    empty->m_pHoverFrame->m_nWidth = 100;
    empty->OnMouseMove(KPoint{0, 0}, KPoint{empty->m_nX + 10, empty->m_nY + 10}, 0, 0);
    EXPECT_TRUE(empty->m_pHoverFrame->IsHidden());
}

// The ability picture takes the entry's picture, cut 30 x 30 without edges,
// at (158, 0); an entry without an ability hides it.
TEST_F(RoleTitlePageTest, TheAbilityPictureTakesTheEntrysPictureAt30By30) {
    KRoleTitlePage* page = Open();
    ASSERT_NE(page, nullptr);
    KRoleTitleSubLine* line = page->m_pAdiList->m_vecLines[0];
    ASSERT_NE(line->m_pAbilityPic, nullptr);
    ASSERT_NE(line->m_pAbilityPic->m_pSpellTile, nullptr);
    line->ChangeAbilityPic(KBasicString(u"NENTITLE.ABILITY03"), 1);
    const SCutPicData* cut = line->m_pAbilityPic->m_pSpellTile->AccessCutPic(0);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::u16string(cut->m_strPicName.View()), u"NENTITLE.ABILITY03");
    EXPECT_EQ(cut->m_fSrcWidth, 30.0f);
    EXPECT_EQ(cut->m_fSrcHeight, 30.0f);
    EXPECT_EQ(line->m_pAbilityPic->m_nX, 158);
    EXPECT_EQ(line->m_pAbilityPic->m_nY, 0);
    EXPECT_EQ(line->m_pAbilityPic->m_nWidth, 30);
    EXPECT_FALSE(line->m_pAbilityPic->IsHidden());
    line->ChangeAbilityPic(KBasicString(u"NONE"), 0);
    EXPECT_TRUE(line->m_pAbilityPic->IsHidden());
}

// Under the rule, showing the page picks the player's shown title in both
// lists once the flags of its file are in; a kept pick whose title is gone
// is dropped with its texts.
TEST_F(RoleTitlePageTest, ShowingThePagePreselectsTheShownTitleUnderTheRule) {
    Own({1, 2, 3, 4});
    Switches().Set(FO_ENABLENEWENTITLESELRULE, 1);
    KRoleTitlePage* page = Open();
    ASSERT_NE(page, nullptr);
    m_Player.EntitleState().m_ShownEntitle = SShownEntitle{3, 3, 2, 4};
    page->OnShowWindow(0);
    page->OnShowWindow(1);
    int32_t usable = 0;
    const int32_t adi = page->m_pAdiList->GetSelectedEntry(usable);
    ASSERT_GE(adi, 0);
    EXPECT_EQ(page->m_pAdiList->GetAdiFlagIDs()[size_t(adi)], 2);
    EXPECT_EQ(page->m_nAdiEntry, adi);
    const int32_t noun = page->m_pNounList->GetSelectedEntry(usable);
    ASSERT_GE(noun, 0);
    EXPECT_EQ(page->m_pNounList->GetNounFlagIDs()[size_t(noun)], 4);
    EXPECT_EQ(page->m_nNounEntry, noun);
    EXPECT_EQ(page->m_pUseBtn->m_nButtonState, eButtonState_Normal);
    EXPECT_FALSE(page->m_pAdiLabel->GetStaticText(0).IsEmpty());
    // The noun list's picked title leaves the tables: the next flags of its
    // file drop the pick and empty its texts.
    SEntitleData* record = CEntitleManager::Instance()->GetEntitleInfoByFlagID(3, 4);
    ASSERT_NE(record, nullptr);
    record->bEnabled = 0;
    page->m_wShownNounFlag = 0xFFFF;
    page->OnUpdataPageData(CEntitleManager::GetEntitleFileIndex(3));
    EXPECT_EQ(page->m_pNounList->GetSelectedEntry(usable), -1);
    EXPECT_EQ(page->m_nNounEntry, -1);
    EXPECT_TRUE(page->m_pNounLabel->GetStaticText(0).IsEmpty());
    EXPECT_EQ(page->m_pUseBtn->m_nButtonState, eButtonState_Disabled);
    EXPECT_GE(page->m_pAdiList->GetSelectedEntry(usable), 0) << "the adjective pick stays";
    // The no-title entry (first under the rule) stays picked through the
    // flags of its file.
    page->m_pAdiList->SetCurSel(0, 0);
    page->OnUpdataPageData(CEntitleManager::GetEntitleFileIndex(3));
    EXPECT_EQ(page->m_pAdiList->GetSelectedEntry(usable), 0);
    EXPECT_EQ(page->m_nAdiEntry, 0);
    record->bEnabled = 1;
}

// Under the rule a shown title without an adjective (its adjective flag
// 0xFFFF) preselects the adjective list's no-title entry, as a shown
// adjective preselects its own entry: the entry whose flag id is the shown
// one, whether or not it names a title record.
TEST_F(RoleTitlePageTest, ShowingThePagePreselectsTheShownNoAdjectiveEntryUnderTheRule) {
    Own({1, 2, 3, 4});
    Switches().Set(FO_ENABLENEWENTITLESELRULE, 1);
    KRoleTitlePage* page = Open();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* name;
        uint16_t adjectiveFlag;
        int32_t expectedFlag;
    };
    for (const Case& c : {Case{"an adjective", 1, 1}, Case{"no adjective", 0xFFFF, 0xFFFF}}) {
        m_Player.EntitleState().m_ShownEntitle = SShownEntitle{3, 3, c.adjectiveFlag, 4};
        page->OnShowWindow(0);
        page->OnShowWindow(1);
        int32_t usable = 0;
        const int32_t adi = page->m_pAdiList->GetSelectedEntry(usable);
        ASSERT_GE(adi, 0) << c.name;
        EXPECT_EQ(page->m_pAdiList->GetAdiFlagIDs()[size_t(adi)], c.expectedFlag) << c.name;
        EXPECT_EQ(page->m_nAdiEntry, adi) << c.name;
        EXPECT_EQ(page->m_pUseBtn->m_nButtonState, eButtonState_Normal) << c.name;
        EXPECT_EQ(page->m_pAdiLabel->GetStaticText(0).IsEmpty(), c.adjectiveFlag == 0xFFFF) << c.name;
    }
}

// The sample layout's title page: its two combos announce their part, so a
// noun type choice leaves the adjective side as it was.
TEST_F(RoleTitlePageTest, TheSampleLayoutsNounComboChangesOnlyTheNounSide) {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "<Window Kind=\"KOrvanCharStateDlg\"";
    const size_t start = all.find(head);
    ASSERT_NE(start, std::string::npos);
    std::string text = all.substr(start, all.find("</Window>", start) - start);
    text.replace(0, head.size(), "<Dialog Class=\"KOrvanCharStateDlg\"");
    const std::vector<KDialogBase*> dialogs =
        LoadLayoutText(UI().Manager(), "<Layout>" + text + "</Dialog></Layout>", "WindowState.xml");
    ASSERT_EQ(dialogs.size(), 1u);
    auto* dlg = static_cast<KOrvanCharStateDlg*>(dialogs[0]);
    KPropertyPageBase* found = dlg->GetPage(KOrvanCharStateDlg::ePage_Title);
    ASSERT_TRUE(found && found->IsKindOf(KRUNTIME_CLASS(KRoleTitlePage)));
    auto* page = static_cast<KRoleTitlePage*>(found);
    ASSERT_NE(page->m_pAdiCombo, nullptr);
    ASSERT_NE(page->m_pNounCombo, nullptr);
    EXPECT_EQ(page->m_pAdiCombo->m_nIndicator, 0);
    EXPECT_EQ(page->m_pNounCombo->m_nIndicator, 1);
    EXPECT_EQ(page->m_nAdiType, 3) << "the adjective combo's first type";
    EXPECT_EQ(page->m_nNounType, 0) << "the noun combo's first type";
    const int32_t row = RowOf(page->m_vecNounTypes, 3);
    ASSERT_GE(row, 0);
    page->m_pNounCombo->SetCurSel(row, 1);
    EXPECT_EQ(page->m_nNounType, 3);
    EXPECT_EQ(page->m_nAdiType, 3);
    UI().Manager()->DestroyKDialog(dlg);
}

// A selection change names its combo by the sub id in its high 16 bits:
// 0 the adjective combo, 1 the noun combo; another sub id is no combo of
// the page and changes neither side.
TEST_F(RoleTitlePageTest, ASelectionChangeOfAnotherSubIdChangesNeitherSide) {
    KRoleTitlePage* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->m_nAdiType, 3);
    ASSERT_EQ(page->m_nNounType, 0);
    // A row past the type list leaves a combo's side with no type (18).
    const int32_t nounRow = RowOf(page->m_vecNounTypes, 3);
    ASSERT_GE(nounRow, 0);
    struct Case {
        int32_t subId, row, adjective, noun;
    };
    for (const Case& c : {Case{2, 99, 3, 0}, Case{0, 99, KRoleTitlePage::kNoType, 0},
                          Case{1, nounRow, KRoleTitlePage::kNoType, 3}}) {
        SCOPED_TRACE(c.subId);
        page->OnCommand(eCmd_SelChange, (intptr_t(c.subId) << 16) | c.row);
        EXPECT_EQ(page->m_nAdiType, c.adjective);
        EXPECT_EQ(page->m_nNounType, c.noun);
    }
}

// A fault where a title list redraws (its parent's dirty notice) leaves the
// list's and the line's operations in the exception history.
TEST_F(RoleTitlePageTest, AThrowingListOperationIsRecordedInTheExceptionHistory) {
    KRoleTitlePage* page = Open();
    ASSERT_NE(page, nullptr);
    KRoleTitleSubWindow* list = page->m_pAdiList;
    ASSERT_FALSE(list->m_vecLines.empty());
    SFailsWhenDirty<KWindowBase> failing;
    KWindowBase* parent = list->m_pParent;
    list->m_pParent = &failing;
    ExpectEachOperationRecorded({
        {u"KRoleTitleSubWindow::SetCurSel", [&] { list->SetCurSel(0, 0); }, {u"KRoleTitleSubWindow::UpdateData"}},
        {u"KRoleTitleSubWindow::OnScrollBarNotify", [&] { list->OnScrollBarNotify(0); }},
        {u"KRoleTitleSubLine::OnLButtonClick", [&] { list->m_vecLines[0]->OnLButtonClick(KPoint{}, KPoint{}); },
         {u"KRoleTitleSubWindow::OnCommand"}},
    });
    list->m_pParent = parent;
}

// The entries move under the fixed lines and the selection frame follows
// its entry; under the rule a pick with scrolling brings its entry up, as
// far as the list's range allows.
TEST_F(RoleTitlePageTest, TheSelectionFrameFollowsItsEntryUnderTheLines) {
    for (int32_t rule : {0, 1}) {
        SCOPED_TRACE(rule);
        Switches().Set(FO_ENABLENEWENTITLESELRULE, rule);
        KRoleTitlePage* page = Open();
        ASSERT_NE(page, nullptr);
        KRoleTitleSubWindow* list = page->m_pAdiList;
        ASSERT_EQ(list->m_vecLines.size(), 3u);
        list->m_vecEntries.assign(6, KRoleTitleSubWindow::SEntry{});
        list->m_vecAdiFlagIDs.assign(6, 0xFFFF);
        list->m_vecAdiTypes.assign(6, 0);
        list->m_vecEntries[3].bSelected = 1;
        auto framed = [list]() {
            std::vector<bool> out;
            for (KRoleTitleSubLine* line : list->m_vecLines) out.push_back(!line->m_pSelectFrame->IsHidden());
            return out;
        };
        list->OnScrollBarNotify(2);
        EXPECT_EQ(framed(), (std::vector<bool>{false, true, false})) << "entry 3 on the second line";
        list->OnScrollBarNotify(0);
        EXPECT_EQ(framed(), (std::vector<bool>{false, false, false})) << "entry 3 below the lines";
        list->OnScrollBarNotify(2);
        list->SetCurSel(2, 1);  // entry 4
        int32_t usable = 0;
        EXPECT_EQ(list->GetSelectedEntry(usable), 4);
        EXPECT_EQ(list->m_nScrollPos, rule ? 3 : 2) << "the range is 6 - 3";
        EXPECT_EQ(framed(), rule ? (std::vector<bool>{false, true, false}) : (std::vector<bool>{false, false, true}));
        list->SetCurSel(5, 1);  // past the entries: a pick of none
        EXPECT_EQ(list->GetSelectedEntry(usable), -1);
        EXPECT_EQ(list->m_nScrollPos, rule ? 0 : 2);
        EXPECT_EQ(page->m_nAdiEntry, -1);
        UI().Manager()->DestroyKDialog(m_pDlg);
    }
}

// The page paints its own picture into the character window's cache over
// its parent's area (the window's, from the cache origin), its lists and
// their lines over their own rectangle; a redraw from a valid cache paints
// none of them again.
TEST_F(RoleTitlePageTest, ThePageItsListsAndTheirLinesPaintTheirOwnPicturesIntoTheCache) {
    KRoleTitlePage* page = Open();
    ASSERT_NE(page, nullptr);
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_Title);
    ASSERT_FALSE(page->IsHidden());
    page->MoveTo(10, 20, 0);
    KRoleTitleSubWindow* list = page->m_pNounList;
    ASSERT_NE(list, nullptr);
    list->MoveTo(30, 40, 0);
    ASSERT_GE(list->m_vecLines.size(), 2u);
    KRoleTitleSubLine* line = list->m_vecLines[1];
    line->MoveTo(5, 33, 0);
    ASSERT_TRUE(GiveBackPicture(page, u"PAGE.TITLE"));
    ASSERT_TRUE(GiveBackPicture(list, u"LIST.NOUN"));
    ASSERT_TRUE(GiveBackPicture(line, u"LINE.NOUN"));
    HudTestRenderer renderer;
    m_pDlg->OnDirtyNotify();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    struct Case {
        const char16_t* picture;
        KWindowBase* window;
        double x, y;
    };
    ASSERT_NE(m_pDlg->m_nWidth, page->m_nWidth) << "the window is wider than its pages";
    const Case cases[] = {
        {u"PAGE.TITLE", m_pDlg, 0, 0},
        {u"LIST.NOUN", list, 10 + 30, 20 + 40},
        {u"LINE.NOUN", line, 10 + 30 + 5, 20 + 40 + 33},
    };
    for (const Case& c : cases) {
        const std::u16string name(c.picture);
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_TRUE(DrewTileAt(renderer, c.picture, c.x, c.y));
        const STileExtent extent = TileExtent(renderer, c.picture);
        EXPECT_EQ(extent.right, c.x + c.window->m_nWidth) << "over its own width";
        EXPECT_EQ(extent.bottom, c.y + c.window->m_nHeight) << "and its own height";
    }
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    for (const Case& c : cases) EXPECT_TRUE(TilePlaces(renderer, c.picture).empty()) << "drawn from the cache";
    UI().Manager()->DestroyKDialog(m_pDlg);
}

// A line draws its shown hover and selection frames from their pictures at
// the frames' own places, on every frame over the cached picture; a hidden
// frame draws nothing, and neither is kept in the cache.
TEST_F(RoleTitlePageTest, ALineDrawsItsShownFramesFromTheirPicturesOverTheCache) {
    KRoleTitlePage* page = Open();
    ASSERT_NE(page, nullptr);
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_Title);
    ASSERT_FALSE(page->IsHidden());
    KRoleTitleSubWindow* list = page->m_pAdiList;
    ASSERT_GE(list->m_vecLines.size(), 2u);
    KRoleTitleSubLine* line = list->m_vecLines[1];
    ASSERT_NE(line->m_pHoverFrame, nullptr);
    ASSERT_NE(line->m_pSelectFrame, nullptr);
    page->MoveTo(10, 20, 0);
    list->MoveTo(30, 40, 0);
    line->MoveTo(0, 33, 0);
    line->m_pHoverFrame->MoveTo(2, 1, 0);
    line->m_pHoverFrame->m_nWidth = 150;
    line->m_pHoverFrame->m_nHeight = 28;
    line->m_pSelectFrame->MoveTo(4, 3, 0);
    line->m_pSelectFrame->m_nWidth = 160;
    line->m_pSelectFrame->m_nHeight = 26;
    ASSERT_TRUE(GiveBackPicture(line->m_pHoverFrame, u"FRAME.HOVER", 200, 40));
    ASSERT_TRUE(GiveBackPicture(line->m_pSelectFrame, u"FRAME.SELECT", 200, 40));
    const double lineX = 10 + 30 + 0, lineY = 20 + 40 + 33;
    struct Case {
        const char* name;
        bool hover, select;
    };
    const Case cases[] = {{"both hidden", false, false}, {"hovered", true, false}, {"selected", false, true},
                          {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line->m_pHoverFrame->ShowWindow(c.hover ? eShow_Show : eShow_Hide, 0);
        line->m_pSelectFrame->ShowWindow(c.select ? eShow_Show : eShow_Hide, 0);
        HudTestRenderer renderer;
        m_pDlg->OnDirtyNotify();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        using Places = std::vector<std::pair<double, double>>;
        const Places hover = c.hover ? Places{{lineX + 2, lineY + 1}} : Places{};
        const Places select = c.select ? Places{{lineX + 4, lineY + 3}} : Places{};
        EXPECT_EQ(TilePlaces(renderer, u"FRAME.HOVER"), hover) << "once, over the cache";
        EXPECT_EQ(TilePlaces(renderer, u"FRAME.SELECT"), select);
        if (c.hover) {
            EXPECT_EQ(TileExtent(renderer, u"FRAME.HOVER").right, lineX + 2 + 150) << "over the frame's width";
            EXPECT_GT(CallIndex(renderer, "DrawTileName", u"FRAME.HOVER"), CallIndex(renderer, "DrawTileTexture"))
                << "after the cached picture";
        }
        renderer.ClearCalls();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(TilePlaces(renderer, u"FRAME.HOVER").size(), c.hover ? 1u : 0u) << "on every frame";
    }
    UI().Manager()->DestroyKDialog(m_pDlg);
}

// Under the rule a change of either combo drops that side's pick; without
// it the pick stays. The other side's pick stays in every case.
TEST_F(RoleTitlePageTest, AComboChangeDropsThatSidesPickUnderTheRule) {
    struct Case {
        const char* name;
        int32_t rule, combo;
        int32_t adi, noun;  // the picks after the change
    };
    const Case cases[] = {
        {"rule on, adjective combo", 1, 0, -1, 1},
        {"rule on, noun combo", 1, 1, 2, -1},
        {"rule off, adjective combo", 0, 0, 2, 1},
        {"rule off, noun combo", 0, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_ENABLENEWENTITLESELRULE, c.rule);
        KRoleTitlePage* page = Open();
        ASSERT_NE(page, nullptr);
        page->m_nAdiEntry = 2;
        page->m_nNounEntry = 1;
        const int32_t row = RowOf(c.combo == 0 ? page->m_vecAdiTypes : page->m_vecNounTypes, 3);
        ASSERT_GE(row, 0);
        page->OnCommand(eCmd_SelChange, (intptr_t(c.combo) << 16) | row);
        EXPECT_EQ(page->m_nAdiEntry, c.adi);
        EXPECT_EQ(page->m_nNounEntry, c.noun);
        UI().Manager()->DestroyKDialog(m_pDlg);
    }
}

}  // namespace
