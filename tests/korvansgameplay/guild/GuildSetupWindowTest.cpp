// The guild setup window in both forms, built from the children a layout
// gives it: which switches a player sees, the pages they show, the battle
// history request, the routing of pop-up answers, and the president,
// applicant, member and battle history pages driven by the guild
// manager's messages.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../chat/SocialTestSupport.h"
#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "guild/PlayerGuildState.h"
#include "ui/KSpellTileFun.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "activity/ActivityManager.h"
#include "base/GuardKeyWindowHooks.h"
#include "base/PopupCallbackData.h"
#include "base/SysFunctionManager.h"
#include "guild/GuildManager.h"
#include "guild/KGuildBattleHistoryPage.h"
#include "guild/KGuildMemberPage.h"
#include "guild/KGuildPage.h"
#include "guild/KGuildPresidentPage.h"
#include "guild/KGuildSetupPages.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "options/InputCommandTargets.h"
#include "options/KOrvansInputMapper.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "base/SocialChatHooks.h"
#include "ui/KButtonBase.h"
#include "resources/KTexture.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
#include "ui/KItemPicture.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "ui/KLayoutReader.h"
#include "ui/KListCtrl.h"
#include "ui/KScrollBar.h"
#include "ui/KOrvanCalculateDlg.h"
#include "guild/KOrvanGuildInputItemDlg.h"
#include "ui/KOrvanPopupEdit.h"
#include "resources/KTexture.h"

namespace guild_setup_window_test {

std::u16string Text(const KBasicString& s) { return std::u16string(s.View()); }

// A 26/62 request of the guild manager: command, 0, first, second, 8 zeros.
std::vector<uint8_t> Notify(uint8_t ext, uint8_t first, uint8_t second) {
    std::vector<uint8_t> p(12, 0);
    p[0] = ext;
    p[2] = first;
    p[3] = second;
    return p;
}

class GuildSetupWindowTest : public SocialFixture {
protected:
    GuildSetupWindowTest()
        : SocialFixture({1291, 3007, 3023, 3024, 3030, 3049, 3075, 3076, 3086, 3087, 3112, 3122, 3165, 3166, 3167,
                         5004, 5026, 9015, 14138, 14140, 16066, 16067, 16081, 16241, 16242, 16243, 16244, 16245, 16314,
                         16320, 16321, 16322, 16323, 16324, 16327, 16400},
                        {}) {
        OpenBridge();
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pGuild->m_bHasGuild = 1;
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        m_pGuild->m_pGuildInfo->m_byLevel = 2;
        m_pGuild->m_pGuildInfo->m_byRecruitType = 1;
        m_pGuild->m_pGuildInfo->m_strGuildName = KBasicString(u"Oak");
        for (int r = 0; r < 6; ++r) m_pGuild->m_astrRankName[r] = KBasicString(std::u16string(u"R") + char16_t(u'0' + r));
        m_pGuild->m_nRank = 0;
        Switches().Set(FO_MAXGUILDLEV, 5);
        Switches().Set(FO_ENABLEACTIVITY, 1);
        Switches().Set(FO_ENABLEGUILDSKILL, 1);
        m_pCalculator = Make<KOrvanCalculateDlg>(u"KOrvanCalculateDlg");
        m_pItemInput = Make<KOrvanGuildInputItemDlg>(u"KOrvanGuildInputItemDlg");
        Sent().Clear();
    }

    KWindowBase* Add(KWindowBase* parent, const char16_t* name, int32_t x = 0, int32_t y = 0) {
        return parent->AddClientWindow(name, x, y, 60, 20, 0, 0);
    }
    void BuildPresident(KWindowBase* page, bool described) {
        for (const char16_t* name : {u"KButton", u"KButton", u"KButton", u"KOrvanPopupRichEditor"}) Add(page, name);
        for (int i = 0; i < 5; ++i) Add(page, u"KTextButton");
        for (int i = 0; i < 11; ++i) Add(page, u"KCheckBox");
        Add(page, u"KTextButton", 100, 0);
        Add(page, u"KTextButton", 100, 30);
        for (int i = 0; i < 6; ++i) Add(page, u"KOrvanPopupEdit");
        if (described) {
            Add(page, u"KRichEditor");
            Add(page, u"KScrollBar");
        }
        KWindowBase* list = Add(page, u"KWantAddGuildPlayerList");
        for (const char16_t* name : {u"KListCtrl", u"KButton", u"KButton", u"KButton", u"KButton", u"KLabel"}) Add(list, name);
        list->InitWindow();
        auto* recruit = static_cast<KComboBox*>(Add(page, u"KComboBox"));
        recruit->InitWindow();
        recruit->AddString(KBasicString(u"Closed"));
        recruit->AddString(KBasicString(u"Open"));
        for (int i = 0; i < 4; ++i) Add(page, u"KWindowBase");
        page->InitWindow();
    }
    void BuildMembers(KWindowBase* page, const char16_t* line) {
        for (int i = 0; i < 15; ++i) Add(page, line, 0, 30 * i)->InitWindow();
        for (int i = 0; i < 6; ++i) Add(page, u"KButton");
        Add(page, u"KComboBox")->InitWindow();
        for (int i = 0; i < 3; ++i) Add(page, u"KLabel");
        page->InitWindow();
    }
    // The window with its pages as a layout gives them; children past
    // 'children' are left out (a layout short of pages).
    KOrvanGuildSetupDlg* Build(bool renewed, int32_t children = 99) {
        auto* dialog = static_cast<KOrvanGuildSetupDlg*>(UI().Manager()->CreateKDialog(
            renewed ? u"KOrvanGuildSetupDlg_CN" : u"KOrvanGuildSetupDlg", 0, 0, 1000, 600, 2, 0, 0));
        std::vector<const char16_t*> order =
            renewed ? std::vector<const char16_t*>{u"KGuildInfoPage_CN", u"KGuildMemberPage_CN", u"KGuildCalendarPage",
                                                   u"KGuildPresidentPage_CN", u"KGuildLevUpPage_CN",
                                                   u"KGuildBattleHistoryPage", u"KGuildSkillPage", u"KWindowBase"}
                    : std::vector<const char16_t*>{u"KGuildInfoPage", u"KGuildMemberPage", u"KGuildCalendarPage",
                                                   u"KGuildPresidentPage", u"KGuildBattleHistoryPage", u"KGuildSkillPage",
                                                   u"KWindowBase"};
        for (int i = 0; i < (renewed ? 7 : 6); ++i) order.push_back(u"KButton");
        order.push_back(u"KWindowBase");
        for (size_t i = 0; i < order.size() && int32_t(i) < children; ++i) {
            KWindowBase* child = dialog->AddClientWindow(order[i], 0, 0, 980, 560, 0, 0);
            const std::u16string name(order[i]);
            if (name.starts_with(u"KGuildPresidentPage")) BuildPresident(child, !renewed);
            else if (name == u"KGuildMemberPage") BuildMembers(child, u"KSubGuildMemberLine");
            else if (name == u"KGuildMemberPage_CN") BuildMembers(child, u"KSubGuildMemberLine_CN");
            else if (name == u"KGuildBattleHistoryPage") {
                for (int k = 0; k < 3; ++k) Add(child, u"KButton");
                child->InitWindow();
            } else {
                child->InitWindow();
            }
        }
        dialog->InitWindow();
        Sent().Clear();
        return dialog;
    }
    void Show(KOrvanGuildSetupDlg* dialog) {
        UI().Manager()->ShowDialog(eShow_Display | eShow_Focus, dialog->GetDialogKind(), 0);
    }
    std::vector<SSentGameMessage> Sent26() { return SentOf(26); }
    size_t Count(uint8_t sub) {
        size_t n = 0;
        for (const SSentGameMessage& m : Sent26()) n += m.byCmdType == sub;
        return n;
    }
    const SSentGameMessage* Last(uint8_t sub) {
        static SSentGameMessage found;
        const SSentGameMessage* out = nullptr;
        for (const SSentGameMessage& m : Sent26())
            if (m.byCmdType == sub) {
                found = m;
                out = &found;
            }
        return out;
    }
    static bool Visible(KWindowBase* w) { return w && !w->IsHidden(); }
    static SPopupCallbackData Answer(int32_t result, int32_t number, const std::u16string& text = u"") {
        SPopupCallbackData data;
        data.nResult = result;
        data.nNumber = number;
        data.SetText(KBasicString(std::u16string_view(text)));
        return data;
    }
    // 'count' members "M0".. at positions 0.., and the member count.
    void Members(int32_t count) {
        CGuildInfo* info = m_pGuild->m_pGuildInfo.get();
        info->m_wMemberCount = uint16_t(count);
        for (int32_t p = 0; p < CGuildInfo::kMaxMembers; ++p) info->m_apMembers[p].reset();
    }
    // A member-list page (26/51) of 'n' members named by their position.
    SocialPayload MemberPage(uint8_t page, uint8_t pages, uint8_t n, const std::u16string& longName = u"") {
        SocialPayload p(4);
        p.U8(0, page).U8(1, pages).U8(2, n);
        size_t at = 4;
        for (uint8_t k = 0; k < n; ++k) {
            const std::u16string name = longName.empty() ? u"N" + SocialU16(std::to_string(page * 15 + k)) : longName;
            p.Resize(at + 19 + 2 * name.size() + 25);
            p.U64(at, 0x5000 + page * 15 + k).U32(at + 8, 0).U8(at + 13, 0).U8(at + 15, 30).U8(at + 16, 3);
            p.U8(at + 18, uint8_t(name.size())).Text(at + 19, name);
            at += 19 + 2 * name.size();
            p.U32(at, 111).U32(at + 4, 222).U32(at + 8, 333);
            at += 25;
        }
        return p;
    }
    // How many lines of the member page are shown.
    static int32_t ShownLines(const KGuildMemberPage* page) {
        int32_t n = 0;
        for (KSubGuildLine* line : page->m_vecLines) n += line->IsHidden() ? 0 : 1;
        return n;
    }
    // Shows the window on its member page, holding the first of two pages
    // of 16 members (15 lines shown).
    void ShowFirstOfTwoMemberPages(KOrvanGuildSetupDlg* window, KGuildMemberPage*& page) {
        Show(window);
        window->OnSwitchPage2();
        page = window->MemberPage();
        ASSERT_NE(page, nullptr);
        Members(16);
        ASSERT_EQ(Send(26, 51, MemberPage(0, 2, 15)), 0);
        ASSERT_EQ(ShownLines(page), 15);
    }
    static SocialPayload Rank(uint32_t rank) {
        SocialPayload p(8);
        p.U8(1, 51).U32(4, rank);
        return p;
    }

    CGuildManager* m_pGuild = nullptr;
    KOrvanCalculateDlg* m_pCalculator = nullptr;
    KOrvanGuildInputItemDlg* m_pItemInput = nullptr;
};

// ---- the window ---------------------------------------------------------------------------

TEST_F(GuildSetupWindowTest, TheSwitchesFollowRankLevelAndFeatureSwitches) {
    struct Case {
        int32_t rank, level, maxLevel, activity, skill;
        bool president, calendar, members, battle, skills;
    } const cases[] = {
        {0, 2, 5, 1, 1, true, true, true, true, true},      {1, 2, 5, 1, 1, false, true, true, true, true},
        {5, 1, 5, 1, 1, false, false, true, true, true},    {6, 0, 5, 1, 1, false, false, true, true, true},
        {0, 1, 1, 0, 0, true, false, false, false, false},  {0, 5, 2, 1, 0, true, true, true, true, false},
    };
    for (bool renewed : {false, true}) {
        KOrvanGuildSetupDlg* window = Build(renewed);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (renewed ? "new " : "base ") << "rank " << c.rank << " level " << c.level);
            m_pGuild->m_nRank = c.rank;
            m_pGuild->m_pGuildInfo->m_byLevel = uint8_t(c.level);
            Switches().Set(FO_MAXGUILDLEV, c.maxLevel);
            Switches().Set(FO_ENABLEACTIVITY, c.activity);
            Switches().Set(FO_ENABLEGUILDSKILL, c.skill);
            for (int role = 0; role < KOrvanGuildSetupDlg::eRoles; ++role)
                if (KButtonBase* b = window->m_apRoleButton[role]) b->ShowWindow(eShow_Display, 0);
            window->RefreshSwitchBtnState();
            EXPECT_EQ(Visible(window->RoleButton(KOrvanGuildSetupDlg::ePresident)), c.president);
            EXPECT_EQ(Visible(window->RoleButton(KOrvanGuildSetupDlg::eCalendar)), c.calendar);
            EXPECT_EQ(Visible(window->RoleButton(KOrvanGuildSetupDlg::eMember)), c.members);
            EXPECT_EQ(Visible(window->RoleButton(KOrvanGuildSetupDlg::eBattle)), c.battle);
            EXPECT_EQ(Visible(window->RoleButton(KOrvanGuildSetupDlg::eSkill)), c.skills);
            EXPECT_TRUE(Visible(window->RoleButton(KOrvanGuildSetupDlg::eInfo)));
            if (renewed) EXPECT_TRUE(Visible(window->RoleButton(KOrvanGuildSetupDlg::eLevUp)));
        }
        window->Destroy();
    }
}

TEST_F(GuildSetupWindowTest, ShowingStartsOnTheInformationPageAndHistoryIsAskedOnEveryClick) {
    static int32_t s_nGuardKeyUpdates = 0;
    ValueScope<void (*)()> guardKey(SGuardKeyWindowHooks::s_pfnUpdateUI, +[] { ++s_nGuardKeyUpdates; });
    for (bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "new form" : "base form");
        Switches().Set(FO_ENABLENEWGUILDSETUPUI, renewed ? 1 : 0);
        KOrvanGuildSetupDlg* window = Build(renewed);
        s_nGuardKeyUpdates = 0;
        Show(window);
        EXPECT_EQ(s_nGuardKeyUpdates, 1) << "the guard-key bar is brought up to date on showing";
        EXPECT_EQ(window->m_PageManager.m_wCurrentIndex, window->RolePageId(KOrvanGuildSetupDlg::eInfo));
        EXPECT_EQ(window->RoleButton(KOrvanGuildSetupDlg::eInfo)->m_nButtonState, 1);
        // The battle history is button 5 in both forms, although its page
        // id is 5 in the new one (the level-up page is 4).
        EXPECT_EQ(window->RolePageId(KOrvanGuildSetupDlg::eBattle), renewed ? 5 : 4);
        Sent().Clear();
        window->OnSwitchPage5();
        window->OnSwitchPage5();
        EXPECT_EQ(Count(102), 2u);
        EXPECT_EQ(*Last(102), (SSentGameMessage{2, 26, 102, std::vector<uint8_t>(4, 0)}));
        // The request answers 0 when it went out.
        EXPECT_EQ(KOrvanGuildSetupDlg::SendBattleHistoryRequest(), 0);
        EXPECT_EQ(Count(102), 3u);
        EXPECT_EQ(window->m_PageManager.m_wCurrentIndex, window->RolePageId(KOrvanGuildSetupDlg::eBattle));
        EXPECT_EQ(window->RoleButton(KOrvanGuildSetupDlg::eBattle)->m_nButtonState, 1);
        // A disabled switch ignores the click.
        window->RoleButton(KOrvanGuildSetupDlg::eBattle)->SetButtonDefaultState(2);
        window->OnSwitchPage5();
        EXPECT_EQ(Count(102), 3u);
        if (renewed) {
            static_cast<KOrvanGuildSetupDlg_CN*>(window)->SwitchToGuildLevUpPage();
            EXPECT_EQ(window->m_PageManager.m_wCurrentIndex, 4);
            EXPECT_EQ(window->RoleButton(KOrvanGuildSetupDlg::eLevUp)->m_nButtonState, 1);
        }
        window->ShowWindow(eShow_Hide, 0);
        EXPECT_EQ(window->m_PageManager.m_wCurrentIndex, KPropertyPageManager::kNoPage);
        Show(window);
        EXPECT_EQ(window->m_PageManager.m_wCurrentIndex, window->RolePageId(KOrvanGuildSetupDlg::eInfo));
        window->Destroy();
    }
}

TEST_F(GuildSetupWindowTest, AnswersReachThePageOfTheirPurposeUnchanged) {
    KOrvanGuildSetupDlg* base = Build(false);
    auto* info = dynamic_cast<KGuildInfoPage*>(base->Role(KOrvanGuildSetupDlg::eInfo));
    auto* calendar = dynamic_cast<KGuildCalendarPage*>(base->Role(KOrvanGuildSetupDlg::eCalendar));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(calendar, nullptr);
    const SPopupCallbackData offer = Answer(1, 77);
    struct Case {
        int32_t purpose;
        KDialogBase* target;
        const char16_t* operation;
    } const calculated[] = {{0, m_pCalculator, u"OnMoneyOffer"}, {1, m_pItemInput, u"OnItemOffer"},
                            {2, m_pCalculator, u"OnBonusOffer"}};
    for (const Case& c : calculated) {
        SCOPED_TRACE(c.purpose);
        base->SetCalculateCallback(c.purpose);
        EXPECT_EQ(c.target->m_pCallbackOwner, base);
        c.target->m_pfnCallback(c.target->m_pCallbackOwner, &offer, int32_t(sizeof(offer)));
        EXPECT_EQ(Text(info->m_Calls.strLast), c.operation);
        EXPECT_EQ(info->m_Calls.nLastNumber, 77);
    }
    // Purposes 5 and 13 leave the targets as they were.
    m_pCalculator->m_pCallbackOwner = nullptr;
    m_pCalculator->m_pfnCallback = nullptr;
    base->SetCalculateCallback(5);
    EXPECT_EQ(m_pCalculator->m_pCallbackOwner, nullptr);
    EXPECT_EQ(m_pCalculator->m_pfnCallback, nullptr);
    auto* field = static_cast<KOrvanPopupEdit*>(base->AddClientWindow(u"KOrvanPopupEdit", 0, 0, 10, 10, 0, 0));
    base->SetWinObjectCallback(13, field);
    EXPECT_EQ(field->m_pfnPopupCallBack, nullptr);
    base->SetWinObjectCallback(10, field);
    ASSERT_NE(field->m_pfnPopupCallBack, nullptr);
    const SPopupCallbackData name = Answer(1, 0, u"Hunt");
    field->m_pfnPopupCallBack(field->m_pPopupCallBackOwner, &name, int32_t(sizeof(name)));
    EXPECT_EQ(Text(calendar->m_Calls.strLast), u"UpdateEditGuildActivityName");
    // A rich-editor purpose does not bind a plain edit.
    field->m_pfnPopupCallBack = nullptr;
    base->SetWinObjectCallback(12, field);
    EXPECT_EQ(field->m_pfnPopupCallBack, nullptr);

    // The new form sends the offerings to its level-up page.
    KOrvanGuildSetupDlg* renewed = Build(true);
    auto* levUp = dynamic_cast<KGuildLevUpPage_CN*>(renewed->Role(KOrvanGuildSetupDlg::eLevUp));
    ASSERT_NE(levUp, nullptr);
    renewed->SetCalculateCallback(2);
    m_pCalculator->m_pfnCallback(m_pCalculator->m_pCallbackOwner, &offer, int32_t(sizeof(offer)));
    EXPECT_EQ(Text(levUp->m_Calls.strLast), u"OnBonusOffer");
    base->Destroy();
    renewed->Destroy();
}

TEST_F(GuildSetupWindowTest, ALayoutShortOfPagesIsLoggedAndShowsWhatItHas) {
    KLogCapture log;
    KOrvanGuildSetupDlg* window = Build(false, 0);
    EXPECT_TRUE(log.Contains(u"the layout gives 0 of 14 children"));
    Show(window);
    window->OnSwitchPage5();
    window->UpdateGuildData();
    EXPECT_EQ(window->m_PageManager.m_wCurrentIndex, KPropertyPageManager::kNoPage);
    window->Destroy();
    KOrvanGuildSetupDlg* partial = Build(true, 2);
    Show(partial);
    partial->OnSwitchPage4();
    EXPECT_EQ(partial->m_PageManager.m_wCurrentIndex, partial->RolePageId(KOrvanGuildSetupDlg::eInfo));
    partial->Destroy();
}

TEST_F(GuildSetupWindowTest, ACurrentPageNoneOfTheFormsIsLoggedWithTheFormsSourcePlace) {
    struct Case {
        bool renewed;
        const char16_t* line;
    } const cases[] = {
        {false, u"(src\\KOrvanGuildSetupDlg:268) Fatal Error!!"},
        {true, u"(src\\KOrvanGuildSetupDlg_CN:288) Fatal Error!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renewed ? "new form" : "base form");
        KOrvanGuildSetupDlg* window = Build(c.renewed);
        Show(window);
        KLogCapture log;
        window->m_PageManager.m_wCurrentIndex = 9;
        window->RefreshSwitchBtnState();
        EXPECT_TRUE(log.Contains(c.line));
        for (int role = 0; role < KOrvanGuildSetupDlg::eRoles; ++role)
            if (KButtonBase* b = window->RoleButton(KOrvanGuildSetupDlg::ERole(role))) EXPECT_EQ(b->m_nButtonState, 0);
        window->m_PageManager.m_wCurrentIndex = window->RolePageId(KOrvanGuildSetupDlg::eInfo);
        window->Destroy();
    }
}

// ---- money colours ------------------------------------------------------------------------

TEST_F(GuildSetupWindowTest, MoneyColoursCountTheDigitsOfTheAmount) {
    const KColor white{255, 255, 255, 255}, yellow{255, 255, 255, 0}, green{255, 30, 255, 0}, orange{255, 255, 102, 0};
    struct Case {
        int32_t amount;
        const char16_t* text;
        KColor colour;
    } const cases[] = {
        {0, u"0", white},          {999, u"999", white},       {1000, u"1000", yellow},
        {99999, u"99999", green},  {2140000000, u"2140000000", orange}, {-1234, u"-1234", yellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(GetMoneyAmountDifferColor(c.amount), c.colour);
        // The text form skips "$" and ","; any other character (the sign
        // among them) makes the count 0.
        EXPECT_EQ(GetMoneyAmountDifferColor(KBasicString(c.text)), c.amount < 0 ? white : c.colour);
    }
    EXPECT_EQ(GetMoneyAmountDifferColor(KBasicString(u"$1,234")), yellow);
    EXPECT_EQ(GetMoneyAmountDifferColor(KBasicString(u"12a")), white);
    EXPECT_EQ(GetMoneyAmountDifferColor(INT32_MIN), orange);
}

// ---- the president page -------------------------------------------------------------------

TEST_F(GuildSetupWindowTest, EditsOfTwoRanksWaitForOneOKThatSendsBoth) {
    CGuildInfo& g = *m_pGuild->m_pGuildInfo;
    g.m_awRankRight[2] = 0x0001;
    g.m_awRankRight[3] = 0x0200;  // money limit allowed
    g.m_adwRankMoney[3] = 500;
    KOrvanGuildSetupDlg* window = Build(false);
    Show(window);
    window->OnSwitchPage4();
    KGuildPresidentPage* page = window->PresidentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_eSelectRank, 1);
    EXPECT_EQ(page->m_pOKButton->m_nButtonState, 2);

    page->OnSwitchPage(2);
    KCheckBox* invite = page->m_pAuthorityCheckBox[2];  // bit 3
    ASSERT_EQ(invite->m_wID, 3);
    invite->OnAction({0, 0}, {0, 0});
    EXPECT_EQ(page->m_wRankRight[2], 0x0009);
    EXPECT_EQ(page->m_pOKButton->m_nButtonState, 0);

    page->OnSwitchPage(3);
    EXPECT_EQ(page->m_pDrawMoneyButton->m_nButtonState, 0);
    page->OpenDrawCalculator(3);
    const SPopupCallbackData limit = Answer(1, 4000);
    m_pCalculator->m_pfnCallback(m_pCalculator->m_pCallbackOwner, &limit, int32_t(sizeof(limit)));
    EXPECT_EQ(page->m_nDrawMoney[3], 4000u);

    // Back and forth: rank 2 shows its edit, not the stored rights.
    page->OnSwitchPage(2);
    EXPECT_EQ(invite->GetCheck(), 1);
    page->OnSwitchPage(3);
    EXPECT_EQ(Text(page->m_pDrawMoneyButton->GetStaticText(0)), u"4000");
    page->OnSwitchPage(2);

    Sent().Clear();
    page->OnOK();
    ASSERT_EQ(Count(17), 1u);
    ASSERT_EQ(Count(18), 1u);
    EXPECT_EQ(Last(17)->payload, (std::vector<uint8_t>{1, 0, 2, 0, 0, 0, 0, 0, 9, 0}));
    EXPECT_EQ(Last(18)->payload, (std::vector<uint8_t>{1, 0, 3, 0, 0, 0, 0, 0, 0xA0, 0x0F, 0, 0}));
    EXPECT_EQ(Last(19)->payload, (std::vector<uint8_t>(8, 0)));
    EXPECT_EQ(Last(24)->payload[0], 0);  // the rank names go out on every OK
    EXPECT_EQ(Count(62), 0u);
    EXPECT_EQ(page->m_pOKButton->m_nButtonState, 2);
    window->Destroy();
}

TEST_F(GuildSetupWindowTest, RanksFiveAndOthersAndTheLimitButtons) {
    CGuildInfo& g = *m_pGuild->m_pGuildInfo;
    g.m_awRankRight[4] = 0x0014;
    g.m_awRankRight[5] = 0x0000;
    KOrvanGuildSetupDlg* window = Build(false);
    Show(window);
    window->OnSwitchPage4();
    KGuildPresidentPage* page = window->PresidentPage();
    KCheckBox* ranks = page->m_pAuthorityCheckBox[1];  // bit 2
    KCheckBox* expel = page->m_pAuthorityCheckBox[5];  // bit 4
    page->OnSwitchPage(4);
    EXPECT_EQ(ranks->GetCheck(), 1);
    EXPECT_EQ(expel->GetCheck(), 1);
    page->OnSwitchPage(5);
    // Rank 5 cannot hold those rights: the boxes are disabled and keep
    // what they showed.
    EXPECT_EQ(ranks->m_nButtonState, 2);
    EXPECT_EQ(expel->m_nButtonState, 2);
    EXPECT_EQ(page->m_wRankRight[5], 0);
    EXPECT_EQ(page->m_pDrawMoneyButton->m_nButtonState, 2);
    // Checking bit 9 enables the money button at once.
    page->m_pAuthorityCheckBox[9]->OnAction({0, 0}, {0, 0});
    EXPECT_EQ(page->m_pDrawMoneyButton->m_nButtonState, 0);
    page->OnSwitchPage(4);
    EXPECT_EQ(ranks->m_nButtonState, 1);  // enabled again, showing its bit
    // A member who is not the president cannot switch ranks.
    m_pGuild->m_nRank = 2;
    page->OnSwitchPage(1);
    EXPECT_EQ(page->m_eSelectRank, 4);
    window->Destroy();
}

// The guild level's controls: level groups 0 to min(L, 2) - 1 (group 0
// holds the layout's last two children); from level 2 to 5 the check boxes
// of bits 6-10, both limit buttons and their labels, and the badge upload.
// Nothing is hidden again, and outside 2-5 the upload stays disabled.
TEST_F(GuildSetupWindowTest, TheGuildLevelShowsItsControlsAndTheBadgeUpload) {
    struct Case {
        int32_t level;
        bool group, limits;
        int32_t upload;
    } const cases[] = {{0, false, false, 2}, {1, true, false, 2}, {2, true, true, 0},
                       {5, true, true, 0},   {6, true, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        KOrvanGuildSetupDlg* window = Build(false);
        KGuildPresidentPage* page = window->PresidentPage();
        ASSERT_NE(page, nullptr);
        std::vector<KWindowBase*> limits = {page->m_pDrawMoneyButton, page->m_pDrawItemButton, page->m_pDrawMoneyTail,
                                            page->m_pDrawItemTail};
        for (int32_t k = 6; k < 11; ++k) limits.push_back(page->m_pAuthorityCheckBox[k]);
        std::vector<KWindowBase*> group = {page->m_vecLevelGroup[0], page->m_vecLevelGroup[1]};
        for (KWindowBase* w : limits) {
            ASSERT_NE(w, nullptr);
            w->m_bHidden = 1;
        }
        for (KWindowBase* w : group) {
            ASSERT_NE(w, nullptr);
            w->m_bHidden = 1;
        }
        m_pGuild->m_pGuildInfo->m_byLevel = uint8_t(c.level);
        page->UpdateSetupData();
        for (KWindowBase* w : group) EXPECT_EQ(Visible(w), c.group);
        for (KWindowBase* w : limits) EXPECT_EQ(Visible(w), c.limits);
        EXPECT_EQ(page->m_pUploadBadgeButton->m_nButtonState, c.upload);
        if (c.level == 2) {
            // A later load at level 1 hides nothing again.
            m_pGuild->m_pGuildInfo->m_byLevel = 1;
            page->UpdateSetupData();
            for (KWindowBase* w : limits) EXPECT_TRUE(Visible(w));
            EXPECT_EQ(page->m_pUploadBadgeButton->m_nButtonState, 2);
        }
        window->Destroy();
    }
    m_pGuild->m_pGuildInfo->m_byLevel = 2;
}

// A renderer whose text measuring fails: what an operation's guard then
// writes into the exception history.
struct FailingRenderer : EngineTestRenderer {
    float CalcTextWidth(const char16_t*, int32_t, uint32_t) override { throw u"measuring failed"; }
};

// The new president page's operations carry its own name into the
// exception history.
TEST_F(GuildSetupWindowTest, TheNewPresidentPagesOperationsAreNamedAsItsOwn) {
    Switches().Set(FO_ENABLENEWGUILDSETUPUI, 1);
    KOrvanGuildSetupDlg* window = Build(true);
    KGuildPresidentPage* page = window->PresidentPage();
    ASSERT_NE(dynamic_cast<KGuildPresidentPage_CN*>(page), nullptr);
    page->m_pAuthorityCheckBox[9]->AddStaticText(KBasicString(u"Money"), 0, 0, KColor{255, 255, 255, 255},
                                                 KColor{255, 255, 255, 255});
    std::u16string history;
    {
        FailingRenderer renderer;
        ResetExceptionHistory();
        EXPECT_THROW(page->InitWindow(), const char16_t*);
        history = GetExceptionHistory();
        ResetExceptionHistory();
    }
    EXPECT_NE(history.find(u"KGuildPresidentPage_CN::InitWindow"), std::u16string::npos) << std::string(history.begin(), history.end());
    window->Destroy();
    Switches().Set(FO_ENABLENEWGUILDSETUPUI, 0);
}

TEST_F(GuildSetupWindowTest, RecruitingFromOneToZeroAsksFirst) {
    KOrvanGuildSetupDlg* window = Build(false);
    Show(window);
    window->OnSwitchPage4();
    KGuildPresidentPage* page = window->PresidentPage();
    ASSERT_EQ(page->m_nRecruitType, 1);
    page->m_pRecruitTypeCombo->SetCurSel(0, 1);
    // The question (3007) is pending; the type waits for its answer.
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    EXPECT_EQ(page->m_nRecruitType, 1);
    EXPECT_EQ(page->m_pRecruitTypeCombo->GetCurSel(), 1);
    EXPECT_EQ(page->m_pOKButton->m_nButtonState, 0);
    EXPECT_EQ(page->m_bRecruitTypeChanged, 0);
    int32_t zero = 0;
    KGuildPresidentPage::MessageDlgCallBack(page, 16, 0, &zero, 4);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    EXPECT_EQ(page->m_nRecruitType, 1);
    KGuildPresidentPage::MessageDlgCallBack(page, 8, 0, &zero, 4);
    EXPECT_EQ(page->m_nRecruitType, 0);
    EXPECT_EQ(page->m_pRecruitTypeCombo->GetCurSel(), 0);
    page->m_pApplicantList->SetNowPage(1, 2);
    page->m_pApplicantList->SetPageData(KBasicString(u"Ann"), 20, 1, 1);
    Sent().Clear();
    page->OnOK();
    EXPECT_EQ(Sent26()[0], (SSentGameMessage{2, 26, 62, Notify(37, 0, 0)}));
    EXPECT_EQ(page->m_pApplicantList->RowCount(), 0);
    EXPECT_EQ(page->m_pApplicantList->m_nMaxPage, 0);
    // From 0 to 1 it changes at once.
    page->m_pRecruitTypeCombo->SetCurSel(1, 1);
    EXPECT_EQ(page->m_nRecruitType, 1);
    EXPECT_EQ(page->m_bRecruitTypeChanged, 1);
    // A stray answer is logged under the page of the setup window in use.
    for (bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "new form" : "base form");
        Switches().Set(FO_ENABLENEWGUILDSETUPUI, renewed ? 1 : 0);
        KLogCapture log;
        KGuildPresidentPage::MessageDlgCallBack(page, 3, 0, &zero, 4);
        EXPECT_TRUE(log.Contains(renewed ? u"KGuildPresidentPage_CN::MessageDlgCallBack() answer (=3) OUT OF RANGE"
                                         : u"KGuildPresidentPage::MessageDlgCallBack() answer (=3) OUT OF RANGE"));
    }
    Switches().Set(FO_ENABLENEWGUILDSETUPUI, 0);
    window->Destroy();
}

// The server's recruit type (notice 37) reaches the president page at once.
TEST_F(GuildSetupWindowTest, TheServersRecruitTypeRefreshesThePresidentPage) {
    KOrvanGuildSetupDlg* window = Build(false);
    Show(window);
    window->OnSwitchPage4();
    KGuildPresidentPage* page = window->PresidentPage();
    ASSERT_EQ(page->m_nRecruitType, 1);
    SocialPayload notice(4);
    notice.U8(0, 37).U8(2, 0);
    EXPECT_EQ(Send(26, 62, notice), 0);
    EXPECT_EQ(m_pGuild->GetRecruitType(), 0);
    EXPECT_EQ(page->m_nRecruitType, 0);
    EXPECT_EQ(page->m_pRecruitTypeCombo->GetCurSel(), 0);
    window->Destroy();
}

// An offering (26/43) refreshes the setup window: its information page
// shows the guild's new money.
TEST_F(GuildSetupWindowTest, AnOfferingRefreshesTheInformationPage) {
    KOrvanGuildSetupDlg* window = Build(false);
    Show(window);
    m_pGuild->m_pGuildInfo->m_pOwnMember = std::make_unique<SGuildMemberInfo>();
    m_pGuild->m_pGuildInfo->m_pOwnMember->m_qwMemberId = 0x42;
    m_pGuild->m_pGuildInfo->m_qwGuildMoney = 1000;
    window->UpdateGuildData();
    KGuildInfoPage* info = window->InfoPage();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->m_nGuildMoney, 1000);
    SocialPayload offer(48);
    offer.U64(0, 0x7).Text(10, u"Bob").U32(44, 500);
    EXPECT_EQ(Send(26, 43, offer), 0);
    EXPECT_EQ(info->m_nGuildMoney, 1500);
    window->Destroy();
}

TEST_F(GuildSetupWindowTest, RankNamesAndTheStatementAreCheckedAndCut) {
    KOrvanGuildSetupDlg* window = Build(false);
    Show(window);
    window->OnSwitchPage4();
    KGuildPresidentPage* page = window->PresidentPage();
    KOrvanPopupEdit* edit = page->m_pRankNameEdit[2];
    ASSERT_NE(edit->m_pfnPopupCallBack, nullptr);
    const SPopupCallbackData cancelled = Answer(0, 0, u"Ignored");
    edit->m_pfnPopupCallBack(edit->m_pPopupCallBackOwner, &cancelled, int32_t(sizeof(cancelled)));
    EXPECT_EQ(page->m_bRankNameChanged[2], 0);
    const SPopupCallbackData empty = Answer(1, 0, u"");
    edit->m_pfnPopupCallBack(edit->m_pPopupCallBackOwner, &empty, int32_t(sizeof(empty)));
    EXPECT_EQ(page->m_bRankNameChanged[2], 0);
    const SPopupCallbackData longName = Answer(1, 0, u"Wardenscaptain");
    edit->m_pfnPopupCallBack(edit->m_pPopupCallBackOwner, &longName, int32_t(sizeof(longName)));
    EXPECT_EQ(Text(page->m_strRankName[2]), u"Wardensc");
    EXPECT_EQ(page->m_bRankNameChanged[2], 1);

    const std::u16string statement(300, u'a');
    const SPopupCallbackData board = Answer(1, 0, statement);
    page->m_pStatementEditor->m_pfnPopupCallBack(page->m_pStatementEditor->m_pPopupCallBackOwner, &board,
                                                 int32_t(sizeof(board)));
    EXPECT_EQ(m_pGuild->m_strEditStatement.Length(), 255);
    Sent().Clear();
    page->OnOK();
    ASSERT_EQ(Count(26), 1u);
    EXPECT_EQ(Last(26)->payload[0], 255);
    const SSentGameMessage* names = Last(24);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->payload[0], 1);
    EXPECT_EQ(names->payload[4], 2);
    EXPECT_EQ(names->payload[10], 8);  // its length
    // A short answer record is refused, not read past.
    page->UpdateEditGuildRankName(3, &board, 4);
    EXPECT_EQ(page->m_bRankNameChanged[3], 0);
    window->Destroy();
}

TEST_F(GuildSetupWindowTest, TheBadgeUploadSendsTheValidFileOnly) {
    auto bitmap = [](int32_t width) {
        std::vector<uint8_t> b(54 + 1728, 9);
        b[0] = 'B';
        b[1] = 'M';
        const int32_t height = 24;
        const uint16_t bits = 24;
        const uint32_t none = 0;
        std::memcpy(&b[18], &width, 4);
        std::memcpy(&b[22], &height, 4);
        std::memcpy(&b[28], &bits, 2);
        std::memcpy(&b[30], &none, 4);
        return b;
    };
    KOrvanGuildSetupDlg* window = Build(false);
    KGuildPresidentPage* page = window->PresidentPage();
    for (int32_t width : {24, 25}) {
        SCOPED_TRACE(width);
        const std::vector<uint8_t> file = bitmap(width);
        std::ofstream(m_Tree.Game() / "guildbadge.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        Sent().Clear();
        page->OnUploadGuildIcon();
        if (width == 24) {
            ASSERT_EQ(Count(36), 1u);
            EXPECT_EQ(Last(36)->payload.size() + 4, 1732u);
            EXPECT_EQ(m_Player.GuildState().m_bUploadGuildIconPending, 1);
        } else {
            EXPECT_EQ(Count(36), 0u);
            EXPECT_TRUE(Shown(3049));
        }
    }
    window->Destroy();
}

TEST_F(GuildSetupWindowTest, ServerStatesThePageCannotShowAreLogged) {
    KOrvanGuildSetupDlg* window = Build(false);
    Show(window);
    window->OnSwitchPage4();
    KGuildPresidentPage* page = window->PresidentPage();
    KLogCapture log;
    // A rank of 9 is dropped by the manager; a rank of 6 (none) reaches the
    // page, which leaves its rank as it was.
    EXPECT_EQ(Send(26, 15, Rank(9)), -1);
    EXPECT_EQ(Send(26, 15, Rank(6)), 0);
    EXPECT_TRUE(log.Contains(u"not shown by the president page"));
    EXPECT_EQ(page->m_eSelectRank, 1);
    // Without a guild record the reload is logged and changes nothing.
    m_pGuild->m_pGuildInfo.reset();
    page->UpdateSetupData();
    page->SetCheckAuthority();
    EXPECT_TRUE(log.Contains(u"KGuildPresidentPage::UpdateSetupData()ERROR pGuildInfo is null"));
    EXPECT_EQ(page->m_eSelectRank, 1);
    window->Destroy();
}

TEST_F(GuildSetupWindowTest, TheNewPageHasATipAndWiderLimitsInEnglishRegions) {
    KOrvanGuildSetupDlg* window = Build(true);
    auto* page = dynamic_cast<KGuildPresidentPage_CN*>(window->PresidentPage());
    ASSERT_NE(page, nullptr);
    KFormattedTextData* tip = nullptr;
    int32_t kind = 0, flag = 7;
    EXPECT_EQ(page->QueryTipData(nullptr, &tip, &kind, &flag, 1), 0);
    EXPECT_EQ(tip, &page->m_TipData);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(page->QueryTipData(nullptr, &tip, &kind, &flag, -1), 1);
    Region().Set(0);
    page->m_nDrawMoney[page->m_eSelectRank] = 1000;
    page->ShowDrawMoney();
    const int32_t plain = page->m_pDrawMoneyButton->m_nWidth;
    Region().Set(3);
    page->ShowDrawMoney();
    EXPECT_EQ(page->m_pDrawMoneyButton->m_nWidth, (plain - 4) * 3 + 4);
    window->Destroy();
}

// ---- the applicant list -------------------------------------------------------------------

TEST_F(GuildSetupWindowTest, ApplicantPagesAnswersAndTheRowClick) {
    KOrvanGuildSetupDlg* window = Build(false);
    Show(window);
    window->OnSwitchPage4();
    KWantAddGuildPlayerList* list = window->PresidentPage()->m_pApplicantList;
    struct Case {
        int32_t page, pages, prev, next;
    } const paging[] = {{0, 0, 2, 2}, {1, 1, 2, 2}, {1, 2, 2, 0}, {2, 2, 0, 2}, {3, 7, 0, 0}};
    for (const Case& c : paging) {
        list->SetNowPage(c.page, c.pages);
        EXPECT_EQ(list->m_pPrevPageButton->m_nButtonState, c.prev) << c.page << "/" << c.pages;
        EXPECT_EQ(list->m_pNextPageButton->m_nButtonState, c.next) << c.page << "/" << c.pages;
    }
    EXPECT_EQ(Text(list->m_strPageText), u"<16081>3 / 7");

    // A page of two applicants (26/48): Bo waits (state 2).
    SocialPayload p(4 + 96);
    p.U8(0, 1).U8(1, 2).U8(2, 2);
    p.U8(4, 20).U8(6, 1).U64(8, 0xA1).Text(16, u"Ann");
    p.U8(52, 30).U8(54, 2).U64(56, 0xB2).Text(64, u"Bo");
    ASSERT_EQ(Send(26, 48, p), 0);
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->m_pAgreeButton->m_nButtonState, 2);
    KWantAddGuildPlayerList::ListCtrl_ItemClickCallback(list->m_pApplicantListCtrl, 1);
    EXPECT_EQ(list->m_nSelectedIndex, 1);
    EXPECT_EQ(list->m_pAgreeButton->m_nButtonState, 2);
    EXPECT_EQ(list->m_pDisagreeButton->m_nButtonState, 0);
    Sent().Clear();
    list->OnButtonDisagree();
    ASSERT_EQ(Count(49), 1u);
    EXPECT_EQ(Last(49)->payload, (std::vector<uint8_t>{0xB2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
    list->OnButtonAgree();  // no selection any more: nothing
    EXPECT_EQ(Count(49), 1u);
    KWantAddGuildPlayerList::ListCtrl_ItemClickCallback(list->m_pApplicantListCtrl, 0);
    EXPECT_EQ(list->m_pAgreeButton->m_nButtonState, 0);
    list->OnBtnPrevPage();  // page 1: nothing, the selection stays
    EXPECT_EQ(list->m_nSelectedIndex, 0);
    list->OnBtnNextPage();
    EXPECT_EQ(*Last(62), (SSentGameMessage{2, 26, 62, Notify(38, 1, 2)}));
    EXPECT_EQ(list->m_nSelectedIndex, -1);
    // The buttons keep their look until the next page arrives, but an
    // answer after the page turn names no applicant and sends nothing.
    EXPECT_EQ(list->m_pAgreeButton->m_nButtonState, 0);
    list->OnButtonAgree();
    EXPECT_EQ(Count(49), 1u);

    // Counts past the message are dropped whole.
    SocialPayload cut(4 + 48);
    cut.U8(0, 1).U8(1, 1).U8(2, 3);
    KLogCapture log;
    EXPECT_EQ(Send(26, 48, cut), -1);
    EXPECT_EQ(list->RowCount(), 2);
    // An unterminated name is cut to its field.
    SocialPayload full(4 + 48);
    full.U8(0, 1).U8(1, 1).U8(2, 1).U8(6, 1).U64(8, 0xC3).Text(16, std::u16string(18, u'z'));
    EXPECT_EQ(Send(26, 48, full), 0);
    EXPECT_EQ(Text(m_pGuild->m_vecCandidates[0].strName).size(), 16u);
    window->Destroy();

    // Without the setup window there is no applicant list to answer for: a
    // selection the manager still holds sends nothing.
    ASSERT_EQ(KOrvanGuildSetupDlg::FindInUse(), nullptr);
    m_pGuild->m_nSelectedCandidate = 0;
    m_pGuild->m_qwSelectedCandidateUID = 0xA1;
    Sent().Clear();
    EXPECT_EQ(m_pGuild->C2SVerifyCandidate(1, 0), -1);
    EXPECT_EQ(Count(49), 0u);
}

// ---- the member page ----------------------------------------------------------------------

// On a member page of fifteen lines a right click on any line selects its
// member, as a left click does: the line's sub id is checked against the
// page size.
TEST_F(GuildSetupWindowTest, ARightClickSelectsAnyLineOfAFifteenLinePage) {
    KOrvanGuildSetupDlg* window = Build(false);
    KGuildMemberPage* page = window->MemberPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->PageSize(), 15);
    Members(15);
    for (uint32_t event : {1u, 2u}) {
        SCOPED_TRACE(event == 1 ? "left click" : "right click");
        page->SetItemSelect(-1);
        page->OnCommand((KGuildPage::kLineSelect << 16) | event, 9);
        EXPECT_EQ(page->m_nSelectMember, 9);
    }
}

TEST_F(GuildSetupWindowTest, MemberPagesFollowTheServersAnswers) {
    KOrvanGuildSetupDlg* window = Build(false);
    Show(window);
    Sent().Clear();
    window->OnSwitchPage2();
    EXPECT_EQ(*Last(62), (SSentGameMessage{2, 26, 62, Notify(53, 1, 0)}));
    KGuildMemberPage* page = window->MemberPage();
    ASSERT_NE(page, nullptr);
    struct Case {
        int32_t members;
        uint8_t page, pages, n;
        int32_t shown, prev, next;
    } const cases[] = {{15, 0, 1, 15, 15, 2, 2}, {16, 0, 2, 15, 15, 2, 0}, {16, 1, 2, 1, 1, 0, 2},
                       {300, 19, 20, 15, 15, 0, 2}, {300, 7, 20, 15, 15, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.members << " members, page " << int(c.page));
        Members(c.members);
        ASSERT_EQ(Send(26, 51, MemberPage(c.page, c.pages, c.n)), 0);
        EXPECT_EQ(ShownLines(page), c.shown);
        EXPECT_EQ(page->m_nPage, c.page);
        EXPECT_EQ(page->m_pPrevBtn->m_nButtonState, c.prev);
        EXPECT_EQ(page->m_pNextBtn->m_nButtonState, c.next);
        Sent().Clear();
        page->OnBtnNextPage();
        EXPECT_EQ(Count(62), c.page + 1 < c.pages ? 1u : 0u);
        EXPECT_EQ(page->m_nPage, c.page);  // the answer moves the page
    }
    // A sort choice asks the server and changes nothing until it answers.
    Sent().Clear();
    page->m_pSortBox->SetCurSel(2, 1);
    EXPECT_EQ(*Last(62), (SSentGameMessage{2, 26, 62, Notify(52, 0, 2)}));
    EXPECT_EQ(page->m_nPage, 7);
    // An entry past the box's is logged with the guild page's text and sends
    // nothing.
    {
        Sent().Clear();
        KLogCapture log;
        EXPECT_EQ(page->OnCommand(0x10005u, intptr_t((uint32_t(KGuildPage::kSortBoxIndicator) << 16) | 99u)), 0);
        EXPECT_TRUE(log.Contains(u"KFriendPage::OnCommand() eCmd_SelChange ComboSetSort wSubID (=99) OUT OF RANGE \n"));
        EXPECT_EQ(Count(62), 0u);
    }
    window->Destroy();
}

// Another member's leaving (26/7) refreshes the shown member page.
TEST_F(GuildSetupWindowTest, AnotherMembersLeavingRefreshesTheShownMemberPage) {
    KOrvanGuildSetupDlg* window = Build(false);
    KGuildMemberPage* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowFirstOfTwoMemberPages(window, page));
    m_pGuild->m_pGuildInfo->m_wMemberCount = 3;  // what the record holds by the time the notice comes
    SocialPayload left(34);
    left.Text(0, u"N7");
    EXPECT_EQ(Send(26, 7, left), 0);
    EXPECT_EQ(ShownLines(page), 3);
    window->Destroy();
}

// A member's new state (26/16) and new rank names (26/25) refresh the shown
// member page; a new bulletin board (26/23) reloads the information page.
TEST_F(GuildSetupWindowTest, MemberStatesRankNamesAndTheBoardRefreshTheirPages) {
    KOrvanGuildSetupDlg* window = Build(false);
    KGuildMemberPage* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowFirstOfTwoMemberPages(window, page));
    m_pGuild->m_pGuildInfo->m_wMemberCount = 4;  // what the record holds by the time the message comes
    SocialPayload state(16);
    state.U8(1, 3).U32(4, 40).U64(8, 0x5000);
    EXPECT_EQ(Send(26, 16, state), 0);
    EXPECT_EQ(ShownLines(page), 4);
    m_pGuild->m_pGuildInfo->m_wMemberCount = 2;
    SocialPayload names(14 + 22);
    names.U8(0, 1).U8(4, 3).Text(14, u"Scout");
    EXPECT_EQ(Send(26, 25, names), 0);
    EXPECT_EQ(ShownLines(page), 2);
    // Every named rank's button takes the name, also when the stored name
    // stays: a button out of step with it follows the server's name.
    KGuildPresidentPage* president = window->PresidentPage();
    ASSERT_NE(president, nullptr);
    ASSERT_NE(president->m_pRankSwitchButton[3], nullptr);
    EXPECT_EQ(Text(m_pGuild->m_astrRankName[3]), u"Scout");
    president->m_pRankSwitchButton[3]->AddStaticText(KBasicString(u"Typed"), 0, 0, KColor{255, 255, 255, 255},
                                                     KColor{255, 255, 255, 255});
    EXPECT_EQ(Send(26, 25, names), 0);
    EXPECT_EQ(Text(president->m_pRankSwitchButton[3]->GetStaticText(0)), u"Scout");

    KGuildInfoPage* info = window->InfoPage();
    ASSERT_NE(info, nullptr);
    info->m_Calls.strLast = KBasicString();
    SocialPayload board(38 + 2 * 4);
    board.U16(0, 3).Text(4, u"Ann").Text(38, u"Hey");
    EXPECT_EQ(Send(26, 23, board), 0);
    EXPECT_EQ(Text(m_pGuild->m_pGuildInfo->m_strBulletin), u"Hey");
    EXPECT_EQ(Text(info->m_Calls.strLast), u"UpdateSetupData");
    window->Destroy();
}

TEST_F(GuildSetupWindowTest, NamesAreCutAtTheirFormsWidthAndLinesMakeTheirPicturesOnce) {
    for (bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "new form" : "base form");
        Switches().Set(FO_ENABLENEWGUILDSETUPUI, renewed ? 1 : 0);
        KOrvanGuildSetupDlg* window = Build(renewed);
        Show(window);
        window->OnSwitchPage2();
        Members(1);
        // Without a renderer a character is 7 wide: 21 characters are 147,
        // cut in the new form (140) and whole in the base form (157).
        const std::u16string name(21, u'w');
        for (int k = 0; k < 100; ++k) ASSERT_EQ(Send(26, 51, MemberPage(0, 1, 1, name.substr(0, 16))), 0);
        auto* line = dynamic_cast<KSubGuildMemberLine*>(window->MemberPage()->m_vecLines[0]);
        ASSERT_NE(line, nullptr);
        int32_t icons = 0, pictures = 0;
        for (KWindowBase* child : line->m_vecChild)
            if (child && child->IsKindOf(KRUNTIME_CLASS(KItemPicture))) ++(child == line->m_pHonourIcon ? icons : pictures);
        EXPECT_EQ(icons, 1);
        EXPECT_EQ(pictures, 3);
        line->m_astrText[KSubGuildLine::eName] = KBasicString(std::u16string_view(name));
        line->UpdateDrawTitle();
        EXPECT_EQ(line->m_abCut[0], renewed ? 1 : 0);
        EXPECT_EQ(line->BuildTip({10, 5}), renewed);
        EXPECT_FALSE(line->BuildTip({150, 5}));
        // A name cut in both forms (23 characters, 161): at x 150 the base
        // form's name column offers its tip, the new form's ends at 139.
        line->m_astrText[KSubGuildLine::eName] = KBasicString(std::u16string_view(std::u16string(23, u'w')));
        line->UpdateDrawTitle();
        EXPECT_EQ(line->m_abCut[0], 1);
        EXPECT_TRUE(line->BuildTip({139, 5}));
        EXPECT_EQ(line->BuildTip({150, 5}), !renewed);
        EXPECT_FALSE(line->BuildTip({158, 5}));
        // The honour tip needs the offering items in the item table.
        EXPECT_FALSE(line->BuildTip({955, 8}));
        // Over the honour icon's range (past the icon itself, x 968) such an
        // item ends the move at once: taken, without the window base's
        // handling (which finds no child there).
        line->m_nWidth = 980;
        EXPECT_EQ(line->OnMouseMove(KPoint{0, 0}, KPoint{line->m_nX + 968, line->m_nY + 10}, 0, 0), 1);
        // The hidden offering pictures cut a whole item icon and each holds
        // one empty white static text (made once, like the pictures).
        for (KItemPicture* picture : line->m_vecOfferingPics) {
            ASSERT_NE(picture->m_pSpellTile, nullptr);
            EXPECT_EQ(picture->m_pSpellTile->AccessCutPic()->m_fSrcWidth, 32.0f);
            EXPECT_EQ(picture->m_pSpellTile->AccessCutPic()->m_fSrcHeight, 32.0f);
            ASSERT_EQ(picture->GetStaticTextCount(), 1);
            const SStaticText* text = picture->m_vecStaticText[0];
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(text->m_strText.IsEmpty());
            EXPECT_EQ(text->m_Color, (KColor{255, 255, 255, 255}));
        }
        window->Destroy();
    }
}

// An offering whose item the table does not hold (any more) gives no honour
// tip, also when an earlier fill put a known item into its picture.
TEST_F(GuildSetupWindowTest, AnOfferingItemTheTableDoesNotHoldEndsTheHonourTipAfterAnEarlierFill) {
    auto* items = Singletons().Fresh<CItemManager>();
    items->m_arrpItemAttr.resize(kItemIdSlots);
    for (uint32_t id : {301u, 302u, 303u}) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->strIconName = u"ICONS.OFFER";
        items->m_arrpItemAttr[id] = std::move(attr);
    }
    KOrvanGuildSetupDlg* window = Build(false);
    auto* line = dynamic_cast<KSubGuildMemberLine*>(window->MemberPage()->m_vecLines[0]);
    ASSERT_NE(line, nullptr);
    SGuildMemberInfo member;
    member.m_strName = KBasicString(u"Ann");
    for (uint32_t i = 0; i < 3; ++i) member.m_aDonate[i] = {301 + i, 5 + i};
    line->UpdateMemberData(member);
    EXPECT_TRUE(line->BuildTip({955, 8}));
    member.m_aDonate[0] = {999, 4};  // not in the item table
    line->UpdateMemberData(member);
    EXPECT_EQ(line->m_vecOfferingPics[0]->m_dwItemId, 0u);
    EXPECT_FALSE(line->BuildTip({955, 8}));
    EXPECT_EQ(line->m_bTipItemMissing, 1);
    window->Destroy();
}

// The new member line names its own class in the exception history.
TEST_F(GuildSetupWindowTest, MemberLinesNameTheirOwnClassInTheExceptionHistory) {
    for (bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "new form" : "base form");
        KOrvanGuildSetupDlg* window = Build(renewed);
        auto* line = dynamic_cast<KSubGuildMemberLine*>(window->MemberPage()->m_vecLines[0]);
        ASSERT_NE(line, nullptr);
        SGuildMemberInfo member;
        member.m_strName = KBasicString(u"Ann");
        std::u16string history;
        {
            FailingRenderer renderer;
            ResetExceptionHistory();
            EXPECT_THROW(line->UpdateMemberData(member), const char16_t*);
            history = GetExceptionHistory();
            ResetExceptionHistory();
        }
        const std::u16string own = renewed ? u"KSubGuildMemberLine_CN::UpdateMemberData" : u"KSubGuildMemberLine::UpdateMemberData";
        EXPECT_NE(history.find(own), std::u16string::npos) << std::string(history.begin(), history.end());
        window->Destroy();
    }
}

// Every operation of the new president page, member page and member line
// that an exception passes names its own class in the exception history,
// not the base form's (the forms share their code).
TEST_F(GuildSetupWindowTest, TheNewPagesNameTheirOwnClassInEveryOperationOfTheHistory) {
    for (bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "new form" : "base form");
        Switches().Set(FO_ENABLENEWGUILDSETUPUI, renewed ? 1 : 0);
        KOrvanGuildSetupDlg* window = Build(renewed);
        KGuildPresidentPage* president = window->PresidentPage();
        KGuildMemberPage* members = window->MemberPage();
        ASSERT_NE(president, nullptr);
        ASSERT_NE(members, nullptr);
        president->UpdateSetupData();
        members->m_bHidden = 0;
        members->m_vecLines[0]->m_bHidden = 0;
        std::u16string limit, drawing;
        {
            FailingRenderer renderer;
            ResetExceptionHistory();
            EXPECT_THROW(president->SetAuthorityMoney(), const char16_t*);
            limit = GetExceptionHistory();
            ResetExceptionHistory();
            EXPECT_THROW(members->RenderWindow(KPoint{0, 0}, 0), const char16_t*);
            drawing = GetExceptionHistory();
            ResetExceptionHistory();
        }
        const std::u16string page = renewed ? u"KGuildPresidentPage_CN::" : u"KGuildPresidentPage::";
        const std::u16string memberPage = renewed ? u"KGuildMemberPage_CN::" : u"KGuildMemberPage::";
        const std::u16string line = renewed ? u"KSubGuildMemberLine_CN::" : u"KSubGuildMemberLine::";
        for (const char16_t* op : {u"ShowLimit", u"ShowDrawMoney", u"SetAuthorityMoney"})
            EXPECT_NE(limit.find(page + op), std::u16string::npos) << std::string(limit.begin(), limit.end());
        EXPECT_NE(drawing.find(line + u"RenderWindow"), std::u16string::npos) << std::string(drawing.begin(), drawing.end());
        EXPECT_NE(drawing.find(memberPage + u"RenderWindow"), std::u16string::npos)
            << std::string(drawing.begin(), drawing.end());
        if (renewed) {
            EXPECT_EQ(limit.find(u"KGuildPresidentPage::"), std::u16string::npos) << std::string(limit.begin(), limit.end());
            EXPECT_EQ(drawing.find(u"KGuildMemberPage::"), std::u16string::npos) << std::string(drawing.begin(), drawing.end());
            EXPECT_EQ(drawing.find(u"KSubGuildMemberLine::"), std::u16string::npos)
                << std::string(drawing.begin(), drawing.end());
        }
        window->Destroy();
    }
    Switches().Set(FO_ENABLENEWGUILDSETUPUI, 0);
}

// The switch buttons of both setup windows, the president page's rank
// switches and its rank-name answers run their numbered operations, which
// an exception names: the one clicked, in the form's own class.
TEST_F(GuildSetupWindowTest, TheNumberedSwitchAndRankNameOperationsNameThemselvesInTheHistory) {
    for (bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "new form" : "base form");
        Switches().Set(FO_ENABLENEWGUILDSETUPUI, renewed ? 1 : 0);
        KOrvanGuildSetupDlg* window = Build(renewed);
        Show(window);
        KGuildPresidentPage* page = window->PresidentPage();
        ASSERT_NE(page, nullptr);
        KButtonBase* president = window->RoleButton(KOrvanGuildSetupDlg::ePresident);
        ASSERT_NE(president, nullptr);
        ASSERT_NE(page->m_pRankSwitchButton[3], nullptr);
        std::u16string windowSwitch, rankSwitch, rankName;
        {
            FailingRenderer renderer;
            ResetExceptionHistory();
            EXPECT_THROW(president->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0), const char16_t*);
            windowSwitch = GetExceptionHistory();
            ResetExceptionHistory();
            page->m_pRankSwitchButton[3]->m_nButtonState = 0;
            EXPECT_THROW(page->m_pRankSwitchButton[3]->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0),
                         const char16_t*);
            rankSwitch = GetExceptionHistory();
            ResetExceptionHistory();
        }
        {
            ValueScope<bool (*)(const KBasicString&)> words(
                SSocialChatHooks::s_pfnHasForbiddenWord, [](const KBasicString&) -> bool { throw u"words failed"; });
            KOrvanPopupEdit* edit = page->m_pRankNameEdit[2];
            ASSERT_NE(edit, nullptr);
            ASSERT_NE(edit->m_pfnPopupCallBack, nullptr);
            const SPopupCallbackData name = Answer(1, 0, u"Hunt");
            ResetExceptionHistory();
            EXPECT_THROW(edit->m_pfnPopupCallBack(edit->m_pPopupCallBackOwner, &name, int32_t(sizeof(name))),
                         const char16_t*);
            rankName = GetExceptionHistory();
            ResetExceptionHistory();
        }
        const std::u16string host = renewed ? u"KOrvanGuildSetupDlg_CN::" : u"KOrvanGuildSetupDlg::";
        const std::u16string own = renewed ? u"KGuildPresidentPage_CN::" : u"KGuildPresidentPage::";
        EXPECT_NE(windowSwitch.find(host + u"OnSwitchPage4"), std::u16string::npos)
            << std::string(windowSwitch.begin(), windowSwitch.end());
        EXPECT_NE(rankSwitch.find(own + u"OnSwitchPage4"), std::u16string::npos)
            << std::string(rankSwitch.begin(), rankSwitch.end());
        EXPECT_NE(rankName.find(own + u"UpdateEditGuildRankName3"), std::u16string::npos)
            << std::string(rankName.begin(), rankName.end());
        window->Destroy();
    }
    Switches().Set(FO_ENABLENEWGUILDSETUPUI, 0);
}

// A member line draws its columns, then its hover and selection highlights
// at its own corner (not at the place the layout gives them), then the
// honour icon.
TEST_F(GuildSetupWindowTest, AMemberLineDrawsItsHighlightsOverItsColumnsAtItsCorner) {
    for (bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "new form" : "base form");
        KOrvanGuildSetupDlg* window = Build(renewed);
        KGuildMemberPage* page = window->MemberPage();
        ASSERT_NE(page, nullptr);
        auto* line = static_cast<KSubGuildMemberLine*>(
            Add(page, renewed ? u"KSubGuildMemberLine_CN" : u"KSubGuildMemberLine", 40, 60));
        KWindowBase* hover = Add(line, u"KWindowBase", 5, 2);
        KWindowBase* select = Add(line, u"KWindowBase", 7, 3);
        ASSERT_TRUE(GiveBackPicture(hover, u"GUIMBER.HOVER"));
        ASSERT_TRUE(GiveBackPicture(select, u"GUIMBER.SELECT"));
        line->InitWindow();
        line->m_bHidden = 0;
        line->m_byOnline = 1;
        line->m_astrColumn[0] = KBasicString(u"Ann");
        line->m_bHover = 1;
        line->m_bSelected = 1;
        EngineTestRenderer renderer;
        line->RenderWindow(KPoint{100, 50}, 0);
        EXPECT_TRUE(DrewTileAt(renderer, u"GUIMBER.HOVER", 140, 110));
        EXPECT_TRUE(DrewTileAt(renderer, u"GUIMBER.SELECT", 140, 110));
        EXPECT_EQ(TilePlaces(renderer, u"GUIMBER.HOVER").size(), 1u);
        const int64_t text = CallIndex(renderer, "DrawText", u"Ann");
        ASSERT_GE(text, 0);
        EXPECT_LT(text, CallIndex(renderer, "DrawTileName", u"GUIMBER.HOVER"));
        EXPECT_LT(CallIndex(renderer, "DrawTileName", u"GUIMBER.HOVER"),
                  CallIndex(renderer, "DrawTileName", u"GUIMBER.SELECT"));
        window->Destroy();
    }
}

// ---- the battle history -------------------------------------------------------------------

TEST_F(GuildSetupWindowTest, TwelveRecordsFillElevenEntriesOnTwoPages) {
    CActivityManager* activities = Singletons().Fresh<CActivityManager>();
    SActivityData plain, contest;
    plain.m_wActivityID = 7;
    plain.m_dwNameStringID = 16400;
    plain.m_nType = 3;
    contest = plain;
    contest.m_wActivityID = 9;
    contest.m_nType = 21;
    ASSERT_EQ(activities->SetActivityData(plain), 0);
    ASSERT_EQ(activities->SetActivityData(contest), 0);
    KOrvanGuildSetupDlg* window = Build(false);
    Show(window);
    window->OnSwitchPage5();
    KGuildBattleHistoryPage* page = window->BattleHistoryPage();
    EXPECT_EQ(page->m_pPrevBtn->m_nButtonState, 2);
    EXPECT_EQ(page->m_pNextBtn->m_nButtonState, 0);
    SocialPayload p(4 + 12 * 12);
    p.U8(0, 12);
    for (int k = 0; k < 12; ++k) p.U16(4 + 12 * k, k == 0 ? 9 : 7).U16(4 + 12 * k + 4, uint16_t(k)).U16(4 + 12 * k + 10, 5);
    ASSERT_EQ(Send(26, 103, p), 0);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(page->m_aItems[i].bShown, 1) << i;
    EXPECT_EQ(Text(page->EntryText(10)), u"<16320><16400>\n<16321>11\n<16322>0\n<16323>0\n<16324>5");
    // The records are sorted by activity: the contest's (9) comes last and
    // is the twelfth, which no entry takes.
    EXPECT_EQ(Text(page->m_aItems[0].strTitle), u"<16320>");
    page->OnBtnNextPage();
    EXPECT_EQ(page->FirstEntry(), 8);
    EXPECT_EQ(page->m_pPrevBtn->m_nButtonState, 0);
    EXPECT_EQ(page->m_pNextBtn->m_nButtonState, 2);
    EXPECT_EQ(KGuildBattleHistoryPage::SlotOffset(2).y, 373);
    EXPECT_EQ(KGuildBattleHistoryPage::SlotOffset(7).x, 707);
    // Entering the page again shows the first page with its buttons.
    window->OnSwitchPage1();
    window->OnSwitchPage5();
    EXPECT_EQ(page->m_nPage, 0);
    EXPECT_EQ(page->m_pPrevBtn->m_nButtonState, 2);
    EXPECT_EQ(page->m_pNextBtn->m_nButtonState, 0);
    EXPECT_EQ(page->m_aItems[0].bShown, 0);
    page->SetBattleHistoryItem(11, KBasicString(u"x"), {}, 1, 1, 1, 1, 1);
    page->SetBattleHistoryItem(-1, KBasicString(u"x"), {}, 1, 1, 1, 1, 1);
    EXPECT_TRUE(page->EntryText(11).IsEmpty());
    // In the cache pass the page's picture covers it less 30 pixels of
    // height, drawn before the entries.
    ASSERT_TRUE(GiveBackPicture(page, u"NGUILD.BATTLE"));
    page->SetBattleHistoryItem(0, KBasicString(u"T"), KBasicString(u"N"), 1, 2, 3, 4, 1);
    {
        EngineTestRenderer renderer;
        page->RenderWindow(KPoint{0, 0}, 1);
        const double bottom = TileExtent(renderer, u"NGUILD.BATTLE").bottom;
        EXPECT_NEAR(bottom, double(page->m_nY + page->m_nHeight - 30), 0.01);
        const std::vector<std::string> order = renderer.Sequence();
        const auto firstText = std::find(order.begin(), order.end(), "DrawText");
        const auto firstTile = std::find(order.begin(), order.end(), "DrawTileName");
        EXPECT_LT(firstTile - order.begin(), firstText - order.begin());
    }
    // Each entry sits at the page's place plus its slot's offset, in every
    // pass; the second page puts entries 8-10 in slots 0-2.
    page->m_nX = 20;
    page->m_nY = 10;
    page->SetBattleHistoryItem(1, KBasicString(u"U"), {}, 0, 0, 0, 0, 1);
    page->SetBattleHistoryItem(9, KBasicString(u"W"), {}, 0, 0, 0, 0, 1);
    auto drawn = [page](int32_t mode) {
        EngineTestRenderer renderer;
        page->RenderWindow(KPoint{100, 50}, mode);
        std::vector<std::pair<char16_t, std::pair<double, double>>> out;
        for (const auto& call : renderer.Calls("DrawText"))
            if (!call.text.empty()) out.push_back({call.text[0], {call.args[0], call.args[1]}});
        return out;
    };
    using Drawn = std::vector<std::pair<char16_t, std::pair<double, double>>>;
    for (int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(drawn(mode), (Drawn{{u'T', {166, 91}}, {u'U', {166, 260}}}));
    }
    page->OnBtnNextPage();
    EXPECT_EQ(drawn(0), (Drawn{{u'W', {166, 260}}}));
    window->Destroy();
}

// ---- the guild key's answer ---------------------------------------------------------------

TEST_F(GuildSetupWindowTest, TheOwnMemberRecordShowsTheWindowAndAMemberSeesNoPresidentPage) {
    for (bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "new form" : "base form");
        Switches().Set(FO_ENABLENEWGUILDSETUPUI, renewed ? 1 : 0);
        KOrvanGuildSetupDlg* window = Build(renewed);
        m_pGuild->m_nRank = 3;
        m_pGuild->m_pGuildInfo->m_byLevel = 1;
        SocialPayload own(232);
        own.U8(0, 1).U8(187, 3);
        ASSERT_EQ(Send(26, 12, own), 0);
        EXPECT_FALSE(window->IsHidden());
        EXPECT_FALSE(Visible(window->RoleButton(KOrvanGuildSetupDlg::ePresident)));
        EXPECT_FALSE(Visible(window->RoleButton(KOrvanGuildSetupDlg::eCalendar)));
        window->ShowWindow(eShow_Hide, 0);
        window->Destroy();
        m_pGuild->m_nRank = 0;
    }
}

// The social window's guild page opens the form of the window that
// ENABLENEWGUILDSETUPUI selects, even with both in the layout, and reloads
// its president page from the guild record first.
TEST_F(GuildSetupWindowTest, TheGuildPagesSetupButtonOpensTheFormInUseReloaded) {
    KOrvanGuildSetupDlg* base = Build(false);
    KOrvanGuildSetupDlg* renewed = Build(true);
    auto* social = UI().Manager()->CreateKDialog(u"KOrvanSocialDlg", 0, 0, 460, 500, 2, 0, 0);
    auto* page = static_cast<KGuildPage*>(social->AddClientWindow(u"KGuildPage", 0, 0, 450, 480, 0, 1));
    page->InitWindow();
    for (bool useNew : {false, true}) {
        SCOPED_TRACE(useNew ? "new form" : "base form");
        Switches().Set(FO_ENABLENEWGUILDSETUPUI, useNew ? 1 : 0);
        base->ShowWindow(eShow_Hide, 0);
        renewed->ShowWindow(eShow_Hide, 0);
        const uint16_t right = useNew ? 0x0204 : 0x0010;
        m_pGuild->m_pGuildInfo->m_awRankRight[2] = right;
        page->OnGuildSetup();
        KOrvanGuildSetupDlg* shown = useNew ? renewed : base;
        KOrvanGuildSetupDlg* other = useNew ? base : renewed;
        EXPECT_FALSE(shown->IsHidden());
        EXPECT_TRUE(other->IsHidden());
        ASSERT_NE(shown->PresidentPage(), nullptr);
        EXPECT_EQ(shown->PresidentPage()->m_wRankRight[2], right) << "reloaded from the record";
    }
}

// The guild key outside a guild does nothing: no message, nothing asked of
// the server; in a guild it asks for the setup data.
TEST_F(GuildSetupWindowTest, TheGuildKeyOutsideAGuildDoesNothing) {
    KGamePlayEngine engine;
    ValueScope<KEngine*> running(g_pKEngine, &engine);
    engine.SetCurrentState(GameState_Playing::Instance());
    Build(false);
    KOrvansInputMapper mapper;
    for (bool inGuild : {true, false}) {
        SCOPED_TRACE(inGuild ? "in a guild" : "no guild");
        m_pGuild->m_bHasGuild = inGuild ? 1 : 0;
        Sent().Clear();
        EXPECT_EQ(mapper.ProcessCommand(eICmd_ToggleGuildDlg), 0);
        EXPECT_FALSE(Shown(1291));
        EXPECT_EQ(Sent26().empty(), !inGuild);
    }
    engine.SetCurrentState(nullptr);
    GameState_Playing::ReleaseInstance();
}

// The pages read the statement through the guild manager: a copy of the
// record's, empty before there is a record.
TEST_F(GuildSetupWindowTest, TheGuildStatementIsTheRecordsCopy) {
    m_pGuild->m_pGuildInfo->m_strStatement = KBasicString(u"Be kind");
    KBasicString statement = m_pGuild->GetGuildStatement();
    EXPECT_EQ(Text(statement), u"Be kind");
    statement = KBasicString(u"changed");
    EXPECT_EQ(Text(m_pGuild->m_pGuildInfo->m_strStatement), u"Be kind");
    m_pGuild->m_pGuildInfo.reset();
    EXPECT_TRUE(m_pGuild->GetGuildStatement().IsEmpty());
}

TEST_F(GuildSetupWindowTest, TheGuildKeysTargetsAskTheGuildManager) {
    // The key's own rules are the mapper's suite's; here the two operations
    // it needs of the guild: in a guild, and the notices on.
    KInputCommandTargets* targets = KInputCommandTargets::Get();
    EXPECT_TRUE(targets->InGuild());
    EXPECT_TRUE(targets->GuildSetNotifyState());
    ASSERT_EQ(Sent26().size(), 1u);
    EXPECT_EQ(Sent26()[0], (SSentGameMessage{2, 26, 62, Notify(46, 1, 0)}));
    m_pGuild->m_bHasGuild = 0;
    EXPECT_FALSE(targets->InGuild());
}

// The president page of the first form draws the information page's level
// panel at (810, 31) in the cached pass; the new form has no panel there.
TEST_F(GuildSetupWindowTest, ThePresidentPageShowsTheLevelPanelOfTheInformationPage) {
    EngineTestRenderer renderer;
    m_pGuild->m_pGuildInfo->m_byLevel = 3;
    struct Case {
        const char* what;
        bool renewed;
        int32_t mode;
        bool drawn;
    };
    const Case cases[] = {
        {"first form, cached pass", false, 1, true},
        {"first form, live pass", false, 0, false},
        {"new form", true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KOrvanGuildSetupDlg* window = Build(c.renewed);
        KGuildInfoPage* info = window->InfoPage();
        ASSERT_NE(info, nullptr);
        info->m_pLevInfo = static_cast<KGuildLevInfo*>(
            info->AddClientWindow(c.renewed ? u"KGuildLevInfo_CN" : u"KGuildLevInfo", 0, 0, 200, 300, 0, 1));
        info->m_pLevInfo->m_bHidden = 1;
        KGuildPresidentPage* page = window->PresidentPage();
        ASSERT_NE(page, nullptr);
        page->m_bHidden = 0;  // the page on show
        renderer.ClearCalls();
        page->RenderWindow(KPoint{0, 0}, c.mode);
        bool level = false;  // the panel's guild level at (810 + 43, 31 + 30)
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == u"3" && call.args[0] == 853.0 && call.args[1] == 61.0) level = true;
        EXPECT_EQ(level, c.drawn);
        EXPECT_EQ(info->m_pLevInfo->m_bHidden, 1) << "the panel stays hidden on its own page";
        window->Destroy();
    }
}

// The level panel fills the president page's description; its bar then
// spans the lines past the rows the editor shows, so the wheel scrolls a
// long description line by line (down for a negative delta, up for a
// positive one, not at all for 0).
TEST_F(GuildSetupWindowTest, ThePresidentPagesLongLevelDescriptionScrollsByTheWheel) {
    m_pGuild->m_mapLevDes[2] = {KBasicString(u"A"), KBasicString(u"B"), KBasicString(u"C"), KBasicString(u"D")};
    KOrvanGuildSetupDlg* window = Build(false);
    KGuildInfoPage* info = window->InfoPage();
    KGuildPresidentPage* page = window->PresidentPage();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pDescriptionText, nullptr);
    ASSERT_NE(page->m_pDescriptionScroll, nullptr);
    // The information page with its level panel, showing the levels in the
    // president page's description as the window wires it.
    info->m_pLevInfo =
        static_cast<KGuildLevInfo*>(info->AddClientWindow(u"KGuildLevInfo", 0, 0, 200, 300, 0, 1));
    info->SetOpenFunctionData(page->m_pDescriptionText);
    page->m_pDescriptionText->m_byShowRows = 1;
    page->m_pDescriptionScroll->SetSize(16, 100);  // a bar with a track to move along
    window->UpdateGuildData();
    const int32_t lines = page->m_pDescriptionText->GetLineCount();
    ASSERT_GE(lines, 4);
    EXPECT_EQ(page->m_pDescriptionScroll->GetPosition(), 0) << "the description starts at its first line";
    EXPECT_EQ(page->OnMouseWheel(-1), 1);
    EXPECT_EQ(page->m_pDescriptionScroll->GetPosition(), 1);
    EXPECT_EQ(page->OnMouseWheel(0), 1);
    EXPECT_EQ(page->m_pDescriptionScroll->GetPosition(), 1) << "no move for 0";
    for (int32_t i = 0; i < lines + 2; ++i) page->OnMouseWheel(-1);
    EXPECT_EQ(page->m_pDescriptionScroll->GetPosition(), lines - 1) << "the last line stays shown";
    page->OnMouseWheel(1);
    EXPECT_EQ(page->m_pDescriptionScroll->GetPosition(), lines - 2);
    window->Destroy();
}

// The president page's badge, drawn in both passes at (50, 200) of the page
// (the new form: (341, 110)), 24 x 24 scaled by 2: by the icon version the
// player shows, the common picture for version 0, the loaded texture for
// another version and nothing while it is not loaded; only for a player in
// a guild of level 2 or more (the new form: any level).
TEST_F(GuildSetupWindowTest, ThePresidentPageDrawsTheBadgeByTheIconVersion) {
    EngineTestRenderer renderer;
    KTexture texture;
    constexpr uint64_t kGuildUid = 0x70;
    struct Case {
        const char* what;
        bool renewed;
        int32_t inGuild, level;
        uint16_t version;
        bool loaded;
        std::string call;  // empty: nothing drawn
        double x, y;
    } const cases[] = {
        {"version 0", false, 1, 2, 0, false, "DrawTileName", 50, 200},
        {"version 0, an old texture held", false, 1, 2, 0, true, "DrawTileName", 50, 200},
        {"version 7, loaded", false, 1, 3, 7, true, "DrawTileTexture", 50, 200},
        {"version 7, not loaded yet", false, 1, 3, 7, false, "", 0, 0},
        {"guild level 1", false, 1, 1, 0, false, "", 0, 0},
        {"not in a guild", false, 0, 3, 0, false, "", 0, 0},
        {"new form, level 1", true, 1, 1, 0, false, "DrawTileName", 341, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KOrvanGuildSetupDlg* window = Build(c.renewed);
        KGuildPresidentPage* page = window->PresidentPage();
        ASSERT_NE(page, nullptr);
        page->m_bHidden = 0;
        m_pGuild->m_pGuildInfo->m_byLevel = uint8_t(c.level);
        m_pGuild->m_mapGuildIcon.clear();
        m_Player.m_pGuildIconRecord = nullptr;
        if (c.loaded) {
            auto icon = std::make_unique<SGuildIcon>();
            icon->wVersion = c.version;
            icon->pTexture = &texture;
            m_Player.m_pGuildIconRecord = icon.get();
            m_pGuild->m_mapGuildIcon[kGuildUid] = std::move(icon);
        }
        m_Player.m_qwGuildID = kGuildUid;
        m_Player.GuildState().m_bInGuild = c.inGuild;
        m_Player.GuildState().m_wGuildCapeID = c.version;
        for (int32_t mode : {1, 0}) {
            SCOPED_TRACE(mode);
            renderer.ClearCalls();
            page->DrawLevelPanelAndBadge(KPoint{0, 0}, mode);
            std::vector<RecordingRenderInterface::Call> calls;
            for (const char* kind : {"DrawTileName", "DrawTileTexture"})
                for (const auto& call : renderer.Calls(kind))
                    if (call.args[4] == 24.0) calls.push_back(call);
            if (c.call.empty()) {
                EXPECT_TRUE(calls.empty());
                continue;
            }
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].name, c.call);
            if (c.call == "DrawTileName") EXPECT_EQ(calls[0].text, u"NSOCIAL.SOC050");
            EXPECT_EQ(calls[0].args[2], c.x);
            EXPECT_EQ(calls[0].args[3], c.y);
            EXPECT_EQ(calls[0].args[6], 2.0);
        }
        window->Destroy();
    }
    m_Player.m_pGuildIconRecord = nullptr;
    m_pGuild->m_mapGuildIcon.clear();
}

// The setup window's own picture goes into its cache at the cache's origin,
// before the pages and the switches, when the cache is rebuilt; an ordinary
// frame draws the cached picture at the window's place and no picture again.
TEST_F(GuildSetupWindowTest, TheWindowsOwnPictureIsDrawnIntoItsCacheUnderItsChildren) {
    KOrvanGuildSetupDlg* window = Build(false);
    ASSERT_TRUE(GiveBackPicture(window, u"NGUILD.SETUPBACK", 1000.0f, 600.0f));
    Show(window);
    window->m_nX = 120;
    window->m_nY = 40;
    window->OnDirtyNotify();
    EngineTestRenderer renderer;
    window->RenderWindow(KPoint{0, 0}, 0);
    const std::vector<std::string> order = renderer.Sequence();
    std::vector<RecordingRenderInterface::Call> backs;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"NGUILD.SETUPBACK") backs.push_back(call);
    ASSERT_EQ(backs.size(), 1u);
    EXPECT_EQ(backs[0].args[2], 0.0) << "at the cache's origin, not the layout place";
    EXPECT_EQ(backs[0].args[3], 0.0);
    EXPECT_EQ(std::find(order.begin(), order.end(), "DrawTileName") - order.begin(),
              std::find_if(order.begin(), order.end(), [](const std::string& s) { return s.rfind("Draw", 0) == 0; }) -
                  order.begin())
        << "the picture first, under everything";
    bool cacheAtPlace = false;
    for (const auto& call : renderer.Calls("DrawTileTexture"))
        if (call.args[2] == 120.0 && call.args[3] == 40.0 && call.args[4] == 1000.0) cacheAtPlace = true;
    EXPECT_TRUE(cacheAtPlace) << "the cache at the window's place";
    renderer.ClearCalls();
    window->RenderWindow(KPoint{0, 0}, 0);
    for (const auto& call : renderer.Calls("DrawTileName")) EXPECT_NE(call.text, u"NGUILD.SETUPBACK");
    window->ShowWindow(eShow_Hide, 0);
    window->Destroy();
}

// The setup window keeps its own picture in a texture of its own, drawn
// once: every frame draws that texture and then the cached children at the
// window's place, and a rebuilt cache (a page changed) draws the children
// again but not the picture. Closing the window frees the texture. Both
// forms.
TEST_F(GuildSetupWindowTest, ThePictureIsDrawnOnceIntoItsOwnTextureUnderTheCachedChildren) {
    for (bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "the new form" : "the base form");
        KOrvanGuildSetupDlg* window = Build(renewed);
        ASSERT_TRUE(GiveBackPicture(window, u"NGUILD.SETUPBACK", 1000.0f, 600.0f));
        Show(window);
        window->m_nX = 120;
        window->m_nY = 40;
        window->OnDirtyNotify();
        EngineTestRenderer renderer;
        auto pictures = [&] {
            size_t n = 0;
            for (const auto& call : renderer.Calls("DrawTileName")) n += call.text == u"NGUILD.SETUPBACK";
            return n;
        };
        auto tilesAtPlace = [&] {
            std::vector<const void*> tiles;
            for (const auto& call : renderer.Calls("DrawTileTexture"))
                if (call.args[2] == 120.0 && call.args[3] == 40.0 && call.args[4] == 1000.0 && call.args[5] == 600.0)
                    tiles.push_back(call.object);
            return tiles;
        };
        window->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(pictures(), 1u);
        ASSERT_NE(window->m_pBackgroundTexture, nullptr);
        const void* background = static_cast<KTexture*>(window->m_pBackgroundTexture);

        renderer.ClearCalls();
        window->OnDirtyNotify();
        window->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(pictures(), 0u) << "a rebuilt cache leaves the picture in its texture";
        std::vector<const void*> tiles = tilesAtPlace();
        ASSERT_EQ(tiles.size(), 2u) << "the picture's texture and the cache";
        EXPECT_EQ(tiles[0], background) << "the picture under the children";
        EXPECT_EQ(tiles[1], static_cast<const void*>(static_cast<KTexture*>(window->m_pCacheTexture)));

        renderer.ClearCalls();
        window->RenderWindow(KPoint{0, 0}, 0);
        tiles = tilesAtPlace();
        ASSERT_EQ(tiles.size(), 2u) << "an ordinary frame draws two textured rectangles";
        EXPECT_EQ(tiles[0], background);

        window->ShowWindow(eShow_Hide, 0);
        window->Destroy();
        EXPECT_EQ(window->m_pBackgroundTexture, nullptr);
    }
}

// Every page of both setup windows draws its back picture in the cache pass
// over its rectangle less 30 pixels of height, before its texts and
// children, and not while it holds the key focus.
TEST_F(GuildSetupWindowTest, EveryPageDrawsItsBackLess30PixelsBeforeItsTexts) {
    for (bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "new form" : "base form");
        Switches().Set(FO_ENABLENEWGUILDSETUPUI, renewed ? 1 : 0);
        KOrvanGuildSetupDlg* window = Build(renewed);
        Show(window);
        std::vector<KWindowBase*> pages = {window->InfoPage(), window->MemberPage(), window->PresidentPage(),
                                           window->BattleHistoryPage(), window->SkillPage(), window->CalendarPage()};
        if (renewed) pages.push_back(window->LevUpPage());
        for (KWindowBase* page : pages) {
            ASSERT_NE(page, nullptr);
            const std::u16string name(page->GetRuntimeClass()->m_pszClassName);
            SCOPED_TRACE(std::string(name.begin(), name.end()));
            ASSERT_TRUE(GiveBackPicture(page, u"NGUILD.PAGEBACK"));
            page->m_bHidden = 0;
            EngineTestRenderer renderer;
            page->RenderWindow(KPoint{0, 0}, 1);
            const double bottom = TileExtent(renderer, u"NGUILD.PAGEBACK").bottom;
            EXPECT_NEAR(bottom, double(page->m_nY + page->m_nHeight - 30), 0.01);
            const std::vector<std::string> order = renderer.Sequence();
            const auto text = std::find(order.begin(), order.end(), "DrawText");
            EXPECT_LT(std::find(order.begin(), order.end(), "DrawTileName") - order.begin(), text - order.begin());
            // Holding the key focus: no back picture.
            KWindowManager::Instance()->SetFocus(page);
            renderer.ClearCalls();
            page->RenderWindow(KPoint{0, 0}, 1);
            for (const auto& call : renderer.Calls("DrawTileName")) EXPECT_NE(call.text, u"NGUILD.PAGEBACK");
            KWindowManager::Instance()->SetFocus(nullptr);
        }
        window->ShowWindow(eShow_Hide, 0);
        window->Destroy();
    }
}

// The president pages' set-up starts with no rank flagged as changed and
// both draw-limit copies at 0, whatever a page held before.
TEST(GuildPresidentPageInitTest, InitClearsTheChangedFlagsAndTheDrawLimits) {
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<KGuildPresidentPage>()>>> pages = {
        {"president page", [] { return std::make_unique<KGuildPresidentPage>(); }},
        {"new president page", [] { return std::make_unique<KGuildPresidentPage_CN>(); }},
    };
    for (const auto& [name, make] : pages) {
        SCOPED_TRACE(name);
        std::unique_ptr<KGuildPresidentPage> page = make();
        for (int32_t r = 0; r < KGuildPresidentPage::kRanks; ++r) {
            page->m_bRankNameChanged[r] = page->m_bRightChanged[r] = 1;
            page->m_bDrawMoneyChanged[r] = page->m_bDrawItemChanged[r] = 1;
            page->m_nDrawMoney[r] = 500;
            page->m_nDrawItem[r] = 9;
        }
        page->Init();
        for (int32_t r = 0; r < KGuildPresidentPage::kRanks; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(page->m_bRankNameChanged[r], 0);
            EXPECT_EQ(page->m_bRightChanged[r], 0);
            EXPECT_EQ(page->m_bDrawMoneyChanged[r], 0);
            EXPECT_EQ(page->m_bDrawItemChanged[r], 0);
            EXPECT_EQ(page->m_nDrawMoney[r], 0u);
            EXPECT_EQ(page->m_nDrawItem[r], 0u);
        }
    }
}

}  // namespace guild_setup_window_test
