// The guild information and level-up pages: the travel rules, the notice
// board and member texts, the offerings from the calculator or the item
// input to the Yes/No box and the message, the level panels and the new
// information page's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../chat/SocialTestSupport.h"
#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameScopes.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "input/InputManager.h"
#include "base/MapRecords.h"
#include "base/PopupCallbackData.h"
#include "base/SysFunctionManager.h"
#include "chat/IgnoreWordManager.h"
#include "guild/GuildManager.h"
#include "guild/KGuildPage.h"
#include "guild/KGuildSetupPages.h"
#include "guild/KOrvanGuildMemberStateDlg.h"
#include "chat/KOrvanSocialDlg.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "guild/PlayerGuildState.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/KButtonBase.h"
#include "ui/IconPictureDrawing.h"
#include "ui/KItemPicture.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanCalculateDlg.h"
#include "guild/KOrvanGuildInputItemDlg.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "resources/KTexture.h"

namespace guild_info_page_test {

// Copies the string's view into a std::u16string, so a check can compare a control's text with a
// plain u"" literal.
std::u16string U(const KBasicString& s) { return std::u16string(s.View()); }

// Builds the answer a closed pop-up hands to a page's callback. The cases below use result 1 for a
// confirmed pop-up and 0 for a cancelled one. The number carries the calculator's amount and the
// text the edited line, so a test fills the one its callback reads and leaves the other at 0 or
// empty.
SPopupCallbackData Answer(int32_t result, int32_t number, const std::u16string& text = u"") {
    SPopupCallbackData a;
    a.nResult = result;
    a.nNumber = number;
    a.SetText(KBasicString(text.c_str()));
    return a;
}

// Gives each test a player in a level 1 guild, with a small item table, one forbidden word and the
// pop-ups an offering opens. The pages themselves are not made here: a test calls LevUp or Info,
// or adds the base page to the host, after setting the guild record it needs.
class GuildInfoPageTest : public SocialFixture {
protected:
    GuildInfoPageTest()
        : SocialFixture({3014, 3015, 3028, 3056, 3061, 3062, 3063, 3088, 3089, 3091, 3092, 3098, 5026},
                        {3025, 3026, 3027}) {
        Switches().Set(FO_ENABLEGUILD, 1);
        // The top level is 5. The level panel test relies on it: a level 5 guild has no next level
        // there, while a level 2 guild still has 3.
        Switches().Set(FO_MAXGUILDLEV, 5);
        OpenBridge();
        // Box() returns the message box made here, so this has to run before an offering asks its
        // Yes/No question.
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_pItems = Singletons().Fresh<CItemManager>();
        // The table has 200 places but only 101, 102 and 103 are filled. Item 150 is therefore
        // inside the range with an empty entry, which is how the tests get an unknown item without
        // an index past the end.
        m_pItems->m_arrpItemAttr.resize(200);
        for (uint32_t id : {101u, 102u, 103u}) {
            auto item = std::make_unique<SITEMATTR>();
            item->unItemID = id;
            item->strItemName = KBasicString(id == 101 ? u"Oak" : id == 102 ? u"Iron" : u"Silk");
            m_pItems->m_arrpItemAttr[id] = std::move(item);
        }
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pGuild->m_bHasGuild = 1;
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        m_pGuild->m_pGuildInfo->m_byLevel = 1;
        // Member() dereferences this record without a check, so it has to exist before a test sets
        // the player's donations, name or rank.
        m_pGuild->m_pGuildInfo->m_pOwnMember = std::make_unique<SGuildMemberInfo>();
        m_pGuild->m_nRank = 0;
        // Rank 0, the player's own, gets right bit 0, which leaves the notice board's pop-up on.
        // The test of the new page's lines clears it to see the pop-up go off.
        m_pGuild->m_pGuildInfo->m_awRankRight[0] = 1;
        m_pWords = Singletons().Fresh<CIgnoreWordManager>();
        // The one forbidden word. The notice board and member comment tests use texts that hold it
        // among other words, so a match inside a longer text counts.
        m_pWords->AddChatIgnoreWord(u"curse");
        m_pCalculator = Make<KOrvanCalculateDlg>(u"KOrvanCalculateDlg");
        m_pItemInput = Make<KOrvanGuildInputItemDlg>(u"KOrvanGuildInputItemDlg");
        m_pHost = Make<KOrvanGuildSetupDlg_CN>(u"KOrvanGuildSetupDlg_CN");
        // Enough gold for a money offering by default; the calculator test sets its own amount for
        // each case.
        m_Player.m_nGold = 1000;
        Sent().Clear();
    }
    // Refers into the guild manager's present record, so it may not be called while a test has
    // moved that record away, and a reference must not be kept across such a move.
    SGuildMemberInfo& Member() { return *m_pGuild->m_pGuildInfo->m_pOwnMember; }
    // Builds the new level-up page under the host with the children its layout would give it. They
    // are added before InitWindow because the tests then reach them through the page's members,
    // such as m_apGuildIcon, m_apOwnIcon, m_pLevInfo and m_pScrollBar. The six pictures serve the
    // guild's three offered items and the player's three.
    KGuildLevUpPage_CN* LevUp() {
        auto* page = static_cast<KGuildLevUpPage_CN*>(m_pHost->AddClientWindow(u"KGuildLevUpPage_CN", 0, 0, 900, 500, 0, 0));
        for (int i = 0; i < 4; ++i) page->AddClientWindow(u"KButton", 0, 0, 60, 20, 0, 1);
        for (int i = 0; i < 6; ++i) page->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
        page->AddClientWindow(u"KGuildLevInfo_CN", 0, 0, 200, 300, 0, 1);
        page->AddClientWindow(u"KRichEditor", 0, 0, 200, 100, 0, 1);
        page->AddClientWindow(u"KScrollBar", 0, 0, 16, 100, 0, 1);
        page->InitWindow();
        return page;
    }
    // Builds the new information page in the same way: the children first, then InitWindow, so
    // that the board's editor, its scroll bar, the travel button and the text labels can be used
    // by the tests. Keep the kinds and the order of the children when one is added.
    KGuildInfoPage_CN* Info() {
        auto* page = static_cast<KGuildInfoPage_CN*>(m_pHost->AddClientWindow(u"KGuildInfoPage_CN", 0, 0, 900, 500, 0, 0));
        page->AddClientWindow(u"KRichEditor", 0, 0, 200, 100, 0, 1);
        page->AddClientWindow(u"KOrvanPopupRichEditor", 0, 0, 200, 100, 0, 1);
        page->AddClientWindow(u"KScrollBar", 0, 0, 16, 100, 0, 1);
        page->AddClientWindow(u"KOrvanPopupEdit", 0, 0, 200, 20, 0, 1);
        page->AddClientWindow(u"KOrvanPopupEdit", 0, 0, 200, 20, 0, 1);
        page->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
        page->AddClientWindow(u"KButton", 0, 0, 60, 20, 0, 1);
        for (int i = 0; i < 15; ++i) page->AddClientWindow(u"KWindowBase", 0, 0, 100, 16, 0, 1);
        page->InitWindow();
        return page;
    }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }
    // The sent messages of main type 26 alone. An empty result says that no guild message went out
    // and nothing about other types.
    std::vector<SSentGameMessage> Guild() const { return SentOf(26); }

    CItemManager* m_pItems = nullptr;
    CGuildManager* m_pGuild = nullptr;
    CIgnoreWordManager* m_pWords = nullptr;
    KOrvanCalculateDlg* m_pCalculator = nullptr;
    KOrvanGuildInputItemDlg* m_pItemInput = nullptr;
    // The parent of the pages under test. The calculator and the item input name this window, not
    // the page, as the owner of their callback.
    KOrvanGuildSetupDlg_CN* m_pHost = nullptr;
};

TEST_F(GuildInfoPageTest, TravelFollowsTheGuildLevelTheInstanceTypeAndTheMapKey) {
    SMapData map;
    map.m_vecRestrict.PushBack(SMapRestrict{3, 77});
    SMapData keyed = map;
    SMapData plain;
    // The cases fix three rules. The guild must be level 3 or higher. Instance types 0, 1, 4, 9
    // and 12 close the travel, while 3 and 16 leave it open. A map with the restriction set above
    // closes it even at level 5 and type 16. With no map at all the level alone decides.
    struct Case {
        int32_t level, instance;
        const SMapData* map;
        bool open;
    } const cases[] = {
        {2, 16, &plain, false}, {3, 16, &plain, true}, {3, 0, &plain, false}, {3, 1, &plain, false},
        {3, 4, &plain, false},  {3, 9, &plain, false}, {3, 12, &plain, false}, {3, 3, &plain, true},
        {5, 16, &keyed, false}, {3, 16, nullptr, true},
    };
    for (const Case& c : cases) {
        // Each case gets its own map, because the table's maps are shared and const while the
        // instance type differs from case to case.
        SMapData copy;
        const SMapData* m = c.map;
        if (m) {
            copy.m_eInstanceType = c.instance;
            // The comparison needs m to point at the table's map still, so it stands before m is
            // turned to the copy.
            if (m == &keyed) copy.m_vecRestrict = keyed.m_vecRestrict;
            m = &copy;
        }
        EXPECT_EQ(KGuildInfoPage::CanTravel(c.level, m), c.open) << c.level << "/" << c.instance;
    }
    // The page's button follows it; travelling sends 26/62 ext 0x51 and
    // hides the window.
    KGuildInfoPage_CN* page = Info();
    // The player only points at this local map, so the pointer is taken back at the end of the
    // test, before the map is gone.
    SMapData here;
    here.m_eInstanceType = 9;
    m_Player.m_pNowMapData = &here;
    m_pGuild->m_pGuildInfo->m_byLevel = 4;
    page->UpdateSetupData();
    // Button state 2 is the closed button and 0 the open one. The guild is level 4 here, so the
    // instance type alone makes the difference between the two checks.
    EXPECT_EQ(page->m_pTravelBtn->m_nButtonState, 2) << "an instance of type 9";
    here.m_eInstanceType = 16;
    page->UpdateSetupData();
    EXPECT_EQ(page->m_pTravelBtn->m_nButtonState, 0);
    page->GoToGuildBase();
    ASSERT_EQ(Guild().size(), 1u);
    // The payload is 12 bytes, with 0x51 in the first and zeros after it. With the 4 bytes of
    // header that makes the 16 bytes the guild house world test sends as its travel; that test
    // also shows a shorter message of the same kind being refused.
    EXPECT_EQ(Guild()[0], (SSentGameMessage{2, 26, 62, {0x51, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));
    // The button closes as soon as the request is sent, without waiting for an answer, so a second
    // press cannot follow at once.
    EXPECT_EQ(page->m_pTravelBtn->m_nButtonState, 2);
    m_Player.m_pNowMapData = nullptr;
}

// The page's kind label and notice board read the guild manager's record:
// its status byte as the kind and a copy of its board text; without a record
// the kind is -1 (no text) and the board empty.
TEST_F(GuildInfoPageTest, TheKindAndTheNoticeBoardComeFromTheGuildRecord) {
    m_pGuild->m_pGuildInfo->m_byStatus = 1;
    m_pGuild->m_pGuildInfo->m_strBulletin = KBasicString(u"Meet at noon");
    EXPECT_EQ(m_pGuild->GetGuildKind(), 1);
    EXPECT_EQ(m_pGuild->GetGuildBulletinBoardMsg(), KBasicString(u"Meet at noon"));
    // The record is moved aside, not destroyed, so the manager answers as if it had none and gets
    // the same record back at the end.
    std::unique_ptr<CGuildInfo> record = std::move(m_pGuild->m_pGuildInfo);
    EXPECT_EQ(m_pGuild->GetGuildKind(), -1);
    EXPECT_TRUE(m_pGuild->GetGuildBulletinBoardMsg().IsEmpty());
    m_pGuild->m_pGuildInfo = std::move(record);
}

// The level-up page fills its guild offering icons with counts and the
// player's own offering icons with pictures only, each on its own call.
TEST_F(GuildInfoPageTest, LevelUpOfferingIconsFillTheGuildsWithCountsAndTheOwnWithout) {
    KGuildLevUpPage_CN* page = LevUp();
    ASSERT_NE(page->m_apGuildIcon[0], nullptr);
    ASSERT_NE(page->m_apOwnIcon[0], nullptr);
    // Each entry is an item id and a count. The two lists use different items and counts, so an
    // icon filled from the wrong list would show in the text or in the link.
    page->m_aGuildItem[0] = {101, 4};
    page->m_aOwnItem[0] = {102, 2};
    // Both icons start hidden. That way a visible icon afterwards proves that the call just made
    // has filled it.
    for (KItemPicture* icon : {page->m_apGuildIcon[0], page->m_apOwnIcon[0]}) icon->ShowWindow(eShow_Hide, 0);
    page->UpdateOfferingsIcon();
    EXPECT_FALSE(page->m_apGuildIcon[0]->IsHidden());
    EXPECT_EQ(U(page->m_apGuildIcon[0]->GetStaticText(0)), u"X 4");
    EXPECT_TRUE(page->m_apOwnIcon[0]->IsHidden()) << "the own icons wait for their own call";
    page->UpdatePersonOfferingsIcon();
    EXPECT_FALSE(page->m_apOwnIcon[0]->IsHidden());
    EXPECT_EQ(page->m_apOwnIcon[0]->GetStaticTextCount(), 0) << "pictures only";
    // A Shift-click on either icon links the item it shows, never item 0.
    ValueScope<uint8_t> shift(CInputManager::Instance()->m_byInputState, uint8_t(0x40));
    const struct {
        KItemPicture* icon;
        std::u16string link;
    } clicks[] = {{page->m_apGuildIcon[0], u"\\I101\\"}, {page->m_apOwnIcon[0], u"\\I102\\"}};
    for (const auto& c : clicks) {
        // The scratch string is shared by the icons, so it is emptied before each click; otherwise
        // the first icon's link could pass for the second one's.
        SIconItemLink::s_strScratch = KBasicString();
        c.icon->OnLButtonClick(KPoint{0, 0}, KPoint{4, 4});
        EXPECT_EQ(U(SIconItemLink::s_strScratch), c.link);
    }
}

TEST_F(GuildInfoPageTest, TheNoticeBoardRefusesForbiddenWordsAndOverlongTexts) {
    KGuildInfoPage_CN* page = Info();
    ASSERT_NE(page->m_pBoardEditor, nullptr);
    EXPECT_EQ(page->m_pBoardEditor->m_nTotalLength, 512);
    // The text limit is inclusive: 512 characters are sent and 513 are refused with text 3098. A
    // forbidden word is refused with 5026. A cancelled pop-up sends nothing and also shows
    // nothing, even though its text would have been allowed.
    struct Case {
        std::u16string text;
        int32_t result;
        int shown;  // the game text shown (0 none)
        bool sent;
    } const cases[] = {
        {u"a curse here", 1, 5026, false},
        {std::u16string(513, u'a'), 1, 3098, false},
        {u"Hello", 0, 0, false},  // cancelled
        {u"Hello", 1, 0, true},
        {std::u16string(512, u'b'), 1, 0, true},
    };
    for (const Case& c : cases) {
        Sent().Clear();
        const SPopupCallbackData a = Answer(c.result, 0, c.text);
        // The chat keeps the lines of earlier cases, so a case without a text compares the number
        // of lines before and after the call.
        const size_t before = ChatLines();
        page->UpdateGuildEditBoard(&a, int32_t(sizeof(a)));
        if (c.shown) EXPECT_TRUE(Shown(c.shown)) << c.shown;
        else EXPECT_EQ(ChatLines(), before);
        const auto sent = Guild();
        EXPECT_EQ(sent.size(), c.sent ? 1u : 0u) << c.text.size();
        if (c.sent && !sent.empty()) EXPECT_EQ(sent[0].byCmdType, 22);
    }
    // A saved board sets the scroll bar anew: its range is the board's lines
    // less the rows the scroll bar shows (its view range, not the editor's
    // own row count), its position the first line.
    ASSERT_NE(page->m_pBoardScroll, nullptr);
    // The editor's 5 rows and the scroll bar's view range of 1 differ on purpose. For a board of
    // two lines the range must be 2 - 1 = 1, while 2 - 5 would give a negative number. Range 9 and
    // position 4 are left over from an imagined longer board, so both have to be set anew.
    page->m_pBoardEditor->m_byShowRows = 5;
    page->m_pBoardScroll->m_nViewRange = 1;
    page->m_pBoardScroll->SetRange(9);
    page->m_pBoardScroll->SetPosition(4);
    const SPopupCallbackData board = Answer(1, 0, u"First\nSecond");
    page->UpdateGuildEditBoard(&board, int32_t(sizeof(board)));
    // With a single line the range would be 0 and could not tell the right subtraction from a
    // range that was merely cleared.
    ASSERT_GT(page->m_pBoardEditor->GetLineCount(), 1);
    EXPECT_EQ(page->m_pBoardScroll->m_nRange, page->m_pBoardEditor->GetLineCount() - 1);
    EXPECT_EQ(page->m_pBoardScroll->GetPosition(), 0);
    // The board takes the press while its pop-up is on: a movable window
    // around it would otherwise start a move and keep the release.
    const KPoint origin{0, 0}, inside{10, 10};
    page->m_pBoardEditor->SetPopupDisable(0);
    EXPECT_EQ(page->m_pBoardEditor->OnLButtonDown(origin, inside), 1);
    page->m_pBoardEditor->SetPopupDisable(1);
    EXPECT_EQ(page->m_pBoardEditor->OnLButtonDown(origin, inside), 0);
    // Member texts: a forbidden comment is refused, an empty advice goes out.
    Sent().Clear();
    const SPopupCallbackData bad = Answer(1, 0, u"curse you");
    page->UpdateEditMemberComment(&bad, int32_t(sizeof(bad)));
    EXPECT_TRUE(Guild().empty());
    // An empty text is a valid advice: it goes out as command 21, where the forbidden comment just
    // before sent nothing.
    const SPopupCallbackData empty = Answer(1, 0, u"");
    page->UpdateEditAdviseMsg(&empty, int32_t(sizeof(empty)));
    ASSERT_EQ(Guild().size(), 1u);
    EXPECT_EQ(Guild()[0].byCmdType, 21);
}

// The calculator's maximum is the smallest of three amounts: what the player has, the room left in
// the guild and the room left for the member. When a room is used up, a text is shown and the
// calculator stays closed.
TEST_F(GuildInfoPageTest, AmountOfferingsOpenTheCalculatorWithinEveryRoom) {
    KGuildLevUpPage_CN* page = LevUp();
    // With the guild at 2139999500 of 2140000000, 500 is left, less than the 1000 gold, so 500 is
    // the maximum. For the bonus the member has given 999990 of 1000000, which leaves 10 of the
    // player's 50. No gold at all is not a refusal: the calculator opens with maximum 0. The two
    // amounts past the signed range would be negative as signed numbers and seem to leave a huge
    // room, yet they must count as full.
    struct Case {
        const char* name;
        int32_t purpose;
        uint64_t guildHas;
        uint32_t memberGave;
        int64_t gold;
        int32_t bonus;
        int shown;        // the refusal's text (0: the calculator opens)
        int32_t maximum;  // the calculator's maximum
    } const cases[] = {
        {"money: the player's gold", 0, 0, 0, 1000, 0, 0, 1000},
        {"money: the guild's room", 0, 2139999500, 0, 1000, 0, 0, 500},
        {"money: no guild room", 0, 2140000000, 0, 1000, 0, 3088, 0},
        {"money: no member room", 0, 0, 2140000000, 1000, 0, 3091, 0},
        {"money: no gold", 0, 0, 0, 0, 0, 0, 0},
        {"bonus: the member's room", 2, 0, 999990, 0, 50, 0, 10},
        {"bonus: no guild room", 2, 999999999, 0, 0, 50, 3089, 0},
        {"money: a guild amount past the signed range", 0, 0xFFFFFFFF00000000ull, 0, 1000, 0, 3088, 0},
        {"bonus: a guild amount past the signed range", 2, 0xFFFFFFFFFFFFFFFFull, 0, 0, 50, 3089, 0},
        {"bonus: past the member cap", 2, 0, 1000001, 0, 50, 3092, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The amounts of the other kind are set to 0, so neither a value from the case before nor
        // the wrong counter can decide the result.
        m_pGuild->m_pGuildInfo->m_qwGuildMoney = c.purpose == 0 ? c.guildHas : 0;
        m_pGuild->m_pGuildInfo->m_qwBonus = c.purpose == 2 ? c.guildHas : 0;
        Member().m_dwMoneyDonated = c.purpose == 0 ? c.memberGave : 0;
        Member().m_dwBonusDonated = c.purpose == 2 ? c.memberGave : 0;
        m_Player.m_nGold = c.gold;
        m_Player.m_nBonus = c.bonus;
        m_pCalculator->ShowWindow(eShow_Hide, 0);
        // A maximum of -1 is not among the expected ones, so a value left by the case before
        // cannot pass for the one set now.
        m_pCalculator->m_nMaxValue = -1;
        if (c.purpose == 0) page->MoneyOffer();
        else page->BonusOffer();
        if (c.shown) {
            EXPECT_TRUE(Shown(c.shown));
            EXPECT_TRUE(m_pCalculator->IsHidden());
        } else {
            EXPECT_FALSE(m_pCalculator->IsHidden());
            EXPECT_EQ(m_pCalculator->m_nMaxValue, c.maximum);
            EXPECT_EQ(m_pCalculator->m_pCallbackOwner, m_pHost);
        }
    }
    // Subtracted without a sign in 32 bits, 2140000000 - 2150000000 would wrap to more than four
    // thousand million, and the member could give again. The room has to stop at 0 instead.
    EXPECT_EQ(KGuildInfoPage::MemberRoom(2140000000, 2150000000), 0) << "no wrap past the cap";
    // One below the cap leaves exactly 1, so the last unit can still be given.
    EXPECT_EQ(KGuildInfoPage::MemberRoom(1000000, 999999), 1);
}

// The calculator's answer sends nothing by itself. It opens the message box, and the request goes
// out from the box's Yes callback, if the amount is not 0.
TEST_F(GuildInfoPageTest, AmountsAreSentOnlyAfterYesAndNeverForNothing) {
    KGuildLevUpPage_CN* page = LevUp();
    // The amount stands in payload bytes 4 to 7, lowest byte first: 70000 is 0x11170, so the bytes
    // are 0x70, 0x11, 1, 0. Money goes out as command 40 and bonus as 41, both with the first four
    // bytes 0.
    struct Case {
        int32_t tag, amount;
        bool yes;
        std::vector<SSentGameMessage> sent;
    } const cases[] = {
        {0, 100, true, {{3, 26, 40, {0, 0, 0, 0, 100, 0, 0, 0}}}},
        {1, 70000, true, {{3, 26, 41, {0, 0, 0, 0, 0x70, 0x11, 1, 0}}}},
        {0, 100, false, {}},
        {0, 0, true, {}},  // an amount of 0 still asks, and sends nothing
    };
    for (const Case& c : cases) {
        Sent().Clear();
        const SPopupCallbackData a = Answer(1, c.amount);
        if (c.tag == 0) page->OnMoneyOffer(&a, int32_t(sizeof(a)));
        else page->OnBonusOffer(&a, int32_t(sizeof(a)));
        // The flag stays set while the question is open, and both answers have to clear it; the
        // check after the callbacks covers Yes and No alike.
        EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
        ASSERT_NE(Box(), nullptr);
        EXPECT_FALSE(Box()->IsHidden());
        if (c.yes) Box()->OnYesCallBack();
        else Box()->OnNoCallBack();
        EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
        EXPECT_EQ(Guild(), c.sent) << c.tag << " " << c.amount;
    }
    // A cancelled calculator opens no box.
    const SPopupCallbackData cancelled = Answer(0, 100);
    // The box is hidden by hand first, so the check below depends on the cancelled answer alone
    // and not on how the last case left the box.
    Box()->ShowWindow(eShow_Hide, 0);
    page->OnMoneyOffer(&cancelled, int32_t(sizeof(cancelled)));
    EXPECT_TRUE(Box()->IsHidden());
}

TEST_F(GuildInfoPageTest, ItemOfferingsSendTheChosenItemsAsTheyWereWhenAsked) {
    KGuildLevUpPage_CN* page = LevUp();
    // A detached backpack page comes back in before the items are chosen.
    auto* backpack = Make<KOrvanBackpackMainDlg>(u"KOrvanBackpackMainDlg");
    ASSERT_NE(backpack, nullptr);
    // Takes page 2 out of the backpack window, so there is a detached page for ItemOffer to bring
    // back.
    backpack->SetInsidePage(2, 0);
    page->ItemOffer();
    EXPECT_EQ(backpack->IsInsidePage(2), 1);
    EXPECT_EQ(m_pItemInput->m_nMaxCount, 255) << "the count field is 8 bits";
    EXPECT_FALSE(m_pItemInput->IsHidden());
    EXPECT_EQ(m_pItemInput->m_pCallbackOwner, m_pHost);
    // In each chosen slot the second number is the count and the fourth the item id; the first is
    // not sent. The message holds the number of items, then id and count for each from byte 8 on.
    // Empty entries are left out and not counted, so three slots with one empty give a count of 2.
    // Four filled slots, or none, send nothing even after Yes.
    struct Case {
        const char* name;
        std::vector<SInputItemSlot> chosen;
        std::vector<uint8_t> bytes;  // empty: nothing sent
    } const cases[] = {
        {"three items", {{63, 2, 0, 101}, {64, 255, 0, 102}, {65, 1, 0, 103}},
         {3, 0, 0, 0, 0, 0, 0, 0, 101, 0, 0, 0, 2, 0, 0, 0, 102, 0, 0, 0, 255, 0, 0, 0, 103, 0, 0, 0, 1, 0, 0, 0}},
        {"an empty entry between", {{63, 2, 0, 101}, {0, 0, 0, 0}, {65, 1, 0, 103}},
         {2, 0, 0, 0, 0, 0, 0, 0, 101, 0, 0, 0, 2, 0, 0, 0, 103, 0, 0, 0, 1, 0, 0, 0}},
        {"four entries", {{63, 1, 0, 101}, {64, 1, 0, 102}, {65, 1, 0, 103}, {66, 1, 0, 101}}, {}},
        {"only empty entries", {{0, 0, 0, 0}, {0, 0, 0, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().Clear();
        // The answer carries a pointer to this list, not the items themselves. Emptying it between
        // the question and Yes therefore shows whether the page took its own copy in time.
        std::vector<SInputItemSlot> live = c.chosen;
        SInputItemCallbackData answer{1, &live};
        page->OnItemOffer(&answer, int32_t(sizeof(answer)));
        // The window's own list changes after it closed: the box kept a copy.
        live.clear();
        Box()->OnYesCallBack();
        const auto sent = Guild();
        if (c.bytes.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], (SSentGameMessage{3, 26, 42, c.bytes}));
            // The whole message is 12 bytes and 8 more for each item. Three items give 12 + 24 =
            // 36, which is the 32 bytes of payload and the 4 of the header.
            EXPECT_EQ(sent[0].payload.size() + 4, 12 + 8 * size_t(c.bytes[0]));
        }
    }
}

TEST_F(GuildInfoPageTest, TheLevelPanelShowsTheNextLevelOrNoneAtTheTop) {
    // The entry for a level holds what that level needs to reach the next one: at level 1 the
    // panel shows next level 2 and requires 1000000. Item 150 stands in the middle of its list, so
    // the test sees whether the item after an unknown one is still shown.
    m_pGuild->m_vecLevData.push_back({1, {10, 1000000, 100, 0}, {{101, 10}, {150, 5}, {103, 1}}});
    m_pGuild->m_vecLevData.push_back({2, {30, 5000000, 500, 1}, {{101, 20}, {102, 20}, {103, 20}}});
    // There are description lines for level 1 alone. At level 2 the level data exists without
    // lines, so the editor stays empty; at level 5 it shows the single none text.
    m_pGuild->m_mapLevDes[1] = {KBasicString(u"Line one"), KBasicString(u"Line two")};
    KGuildLevUpPage_CN* page = LevUp();
    KGuildLevInfo_CN* panel = page->m_pLevInfo;
    ASSERT_NE(panel, nullptr);
    struct Case {
        uint8_t level;
        int32_t next, require2;
        int32_t shownIcons;
        int32_t editorLines;
    } const cases[] = {{1, 2, 1000000, 2, 2}, {2, 3, 5000000, 3, 0}, {5, -1, -1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.level));
        m_pGuild->m_pGuildInfo->m_byLevel = c.level;
        // The capture lives for one case, so the log line for item 150 must come from this load
        // and not from an earlier one.
        KLogCapture log;
        DebugMessageLevelScope debug(kDebugMessageLevelOn);
        const size_t before = ChatLines();
        page->LoadGuildLevData();
        // A debug line for each unknown item: item 150 at level 1, the guild
        // stock (absent from this item table) below the top level.
        EXPECT_EQ(ChatLines() - before, c.level == 1 ? 2u : c.level == 2 ? 1u : 0u);
        if (c.level < 5) EXPECT_TRUE(InChat(u"Debug：KGuildLevInfo_CN::LoadGuildLevData() unItemID"));
        EXPECT_EQ(panel->m_nNextLevel, c.next);
        EXPECT_EQ(panel->m_anRequire[1], c.require2);
        int32_t shown = 0;
        // Counts the visible icons: level 1 has three needed items but shows two, because the
        // unknown item's icon stays hidden.
        for (int32_t i = 0; i < panel->m_vecIcon.Count(); ++i) shown += panel->m_vecIcon[i]->IsHidden() ? 0 : 1;
        EXPECT_EQ(shown, c.shownIcons);
        EXPECT_EQ(page->m_pDescription->GetLineCount(), c.editorLines) << "the level's lines, or the none text";
        if (c.level == 1) {
            EXPECT_TRUE(log.Contains(u"needed item 150 of level 1 unknown"));
            EXPECT_TRUE(InChat(u"Debug：KGuildLevInfo_CN::LoadGuildLevData() pLevData->vecoNeedStock[nIndex].unItemID"));
            EXPECT_FALSE(panel->m_vecIcon[2]->IsHidden()) << "the item after the unknown one shows";
            EXPECT_EQ(U(panel->m_vecIcon[2]->GetStaticText(0)), u" X 1");
        }
        if (c.level == 5) {
            EXPECT_EQ(panel->m_anRequire[3], -1);
            ASSERT_NE(panel->m_pStockIcon, nullptr);
            EXPECT_TRUE(panel->m_pStockIcon->IsHidden());
        }
    }
}

TEST_F(GuildInfoPageTest, TheNewPagesLinesFollowTheGuildRecord) {
    // Gives each prefix its own short text, so a label's whole line can be checked, and a line put
    // together from the wrong prefix is noticed.
    SetUIStrings({{6553, u"Lv"}, {6786, u"Name"}, {6787, u"Level "}, {6788, u"Leader "}, {6789, u"Members "},
                  {6790, u"Online "}, {6791, u"Kind "}, {6792, u"Extra "}, {6179, u"Me "}, {6180, u"Rank "},
                  {6181, u"Title "}, {6182, u"Number "}});
    KGuildInfoPage_CN* page = Info();
    CGuildInfo& g = *m_pGuild->m_pGuildInfo;
    // Without the social window's guild page the guild lines keep their text.
    page->m_apInfoLabel[1]->AddStaticText(KBasicString(u"layout"), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    page->UpdateSetupData();
    EXPECT_EQ(U(page->m_apInfoLabel[1]->GetStaticText(0)), u"layout");
    // Made only after the check above, which needs the social window to be absent. From here on
    // the guild lines are written from the record.
    auto* social = Make<KOrvanSocialDlg>(u"KOrvanSocialDlg");
    social->AddClientWindow(u"KGuildPage", 0, 0, 450, 480, 0, 1);
    g.m_wMemberCount = 7;
    g.m_wMemberLimit = 30;
    g.m_wOnlineCount = 3;
    g.m_byStatus = 1;
    Member().m_strName = KBasicString(u"Hero");
    Member().m_nRank = 2;
    // The seventh line needs guild level 3 and a value that is neither 0 nor 0xFFFFFFFF. The order
    // matters: the last case leaves level 3 and the value 5 in the record, and the text checks
    // after the loop read them as "Level Lv3" and "Extra Lv5".
    struct Case {
        uint8_t level;
        uint32_t extra;
        bool seventh;
    } const cases[] = {{2, 5, false}, {3, 0, false}, {3, 0xFFFFFFFFu, false}, {3, 5, true}};
    for (const Case& c : cases) {
        g.m_byLevel = c.level;
        g.m_dwKeptValue = c.extra;
        page->UpdateSetupData();
        EXPECT_EQ(!page->m_apInfoLabel[6]->IsHidden(), c.seventh) << int(c.level) << "/" << c.extra;
    }
    EXPECT_EQ(U(page->m_apInfoLabel[1]->GetStaticText(0)), u"Level Lv3");
    EXPECT_EQ(U(page->m_apInfoLabel[3]->GetStaticText(0)), u"Members 7/30");
    // Status 1 is shown through game text 3014, which appears here as its number in angle
    // brackets.
    EXPECT_EQ(U(page->m_apInfoLabel[5]->GetStaticText(0)), u"Kind <3014>");
    EXPECT_EQ(U(page->m_apInfoLabel[6]->GetStaticText(0)), u"Extra Lv5");
    EXPECT_EQ(U(page->m_apMemberLabel[0]->GetStaticText(0)), u"Me Hero");
    EXPECT_EQ(U(page->m_apMemberLabel[3]->GetStaticText(0)), u"Number 3");
    // Without the right bit 0 the board's pop-up is off.
    g.m_awRankRight[0] = 0;
    m_pGuild->m_nRank = 0;
    page->UpdateSetupData();
    EXPECT_EQ(page->m_pBoardEditor->m_bPopupDisable, 1);
}

TEST_F(GuildInfoPageTest, TheLevelUpPageClampsItsCapitalAndSkipsUnknownIcons) {
    CGuildInfo& g = *m_pGuild->m_pGuildInfo;
    g.m_byLevel = 3;
    // Both amounts lie above what the page shows: 5000000000 becomes 2140000000 and the bonus of
    // 2000000000 becomes 999999999. The third kind's 12 is below a limit and is shown as it is,
    // between the two.
    g.m_qwGuildMoney = 5000000000ull;
    g.m_qwBonus = 2000000000ull;
    g.m_qwThirdKindAmount = 12;
    g.m_aDonate[0] = {101, 4};
    // The unknown item stands between two known ones, so the test can tell skipping one icon from
    // stopping at it.
    g.m_aDonate[1] = {150, 2};
    g.m_aDonate[2] = {103, 9};
    Member().m_dwMoneyDonated = 300;
    Member().m_aDonate[1] = {102, 6};
    KGuildLevUpPage_CN* page = LevUp();
    KLogCapture log;
    {
        // With debug texts off the unknown item is only logged.
        DebugMessageLevelScope off(kDebugMessageLevelOff);
        // This pass with debug texts off has to come first, because the text that the second pass
        // writes to the chat would make the check after it fail.
        page->UpdateSetupData();
        EXPECT_FALSE(InChat(u"Debug：UpdateAttachItemIcon()"));
    }
    DebugMessageLevelScope debug(kDebugMessageLevelOn);
    page->UpdateSetupData();
    EXPECT_TRUE(InChat(u"Debug：UpdateAttachItemIcon() m_oAttachItem.unItemID"));
    KVector<KBasicString> lines;
    page->CapitalLines(lines);
    // Seven lines: four for the guild (level, money, third kind, bonus), then three for the
    // player's own offerings, which begin with the 300 of money.
    ASSERT_EQ(lines.Count(), 7);
    EXPECT_EQ(U(lines[0]), u"3");
    EXPECT_EQ(U(lines[1]), u"2140000000");
    EXPECT_EQ(U(lines[2]), u"12");
    EXPECT_EQ(U(lines[3]), u"999999999");
    EXPECT_EQ(U(lines[4]), u"300");
    EXPECT_TRUE(log.Contains(u"offered item 150 unknown"));
    EXPECT_FALSE(page->m_apGuildIcon[0]->IsHidden());
    EXPECT_TRUE(page->m_apGuildIcon[1]->IsHidden());
    EXPECT_FALSE(page->m_apGuildIcon[2]->IsHidden()) << "the icon after the unknown item still shows";
    EXPECT_EQ(U(page->m_apGuildIcon[2]->GetStaticText(0)), u"X 9");
    EXPECT_TRUE(page->m_apOwnIcon[0]->IsHidden());
    EXPECT_FALSE(page->m_apOwnIcon[1]->IsHidden());
}

// The badge on both information pages: the base page from guild level 2 at
// (378, 40), the new one at any level at (35, 34); never outside a guild.
// The base page also draws the player's own member data (name at 598 + 33,
// 9 + 58) while the member window exists.
TEST_F(GuildInfoPageTest, TheInformationPagesDrawTheBadgeAndTheOwnData) {
    EngineTestRenderer renderer;
    auto* base = static_cast<KGuildInfoPage*>(m_pHost->AddClientWindow(u"KGuildInfoPage", 0, 0, 900, 500, 0, 0));
    base->InitWindow();
    KGuildInfoPage_CN* renewed = Info();
    // On the base page level 1 has no badge and level 2 has one, so the limit is checked on both
    // sides. The new page has one at level 1 already. Outside a guild neither draws it, not even
    // the base page at level 3.
    struct Case {
        const char* what;
        bool renewed;
        int32_t inGuild, level;
        double x, y;  // the badge's place; x < 0: no badge
    };
    const Case cases[] = {
        {"base, level 1", false, 1, 1, -1, 0},     {"base, level 2", false, 1, 2, 378, 40},
        {"base, no guild", false, 0, 3, -1, 0},    {"new, level 1", true, 1, 1, 35, 34},
        {"new, no guild", true, 0, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Player.GuildState().m_bInGuild = c.inGuild;
        m_pGuild->m_pGuildInfo->m_byLevel = uint8_t(c.level);
        renderer.ClearCalls();
        // Both pages are drawn through the base class, so one loop serves them and each page's own
        // drawing code is reached.
        KGuildInfoPage* page = c.renewed ? static_cast<KGuildInfoPage*>(renewed) : base;
        page->RenderWindow(KPoint{0, 0}, 0);
        const auto badges = renderer.Calls("DrawTileName");
        if (c.x < 0) {
            EXPECT_TRUE(badges.empty());
            continue;
        }
        ASSERT_EQ(badges.size(), 1u);
        EXPECT_EQ(badges[0].text, u"NSOCIAL.SOC050");
        EXPECT_EQ(badges[0].args[2], c.x);
        EXPECT_EQ(badges[0].args[3], c.y);
        EXPECT_EQ(badges[0].args[4], 24.0);
    }
    // Looks for the name at its exact place, so the same name drawn elsewhere on the page does not
    // count.
    const auto ownName = [&] {
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == u"Hero" && call.args[0] == 631.0 && call.args[1] == 67.0) return true;
        return false;
    };
    Member().m_strName = KBasicString(u"Hero");
    renderer.ClearCalls();
    base->RenderWindow(KPoint{0, 0}, 0);
    // The last case has left the player outside a guild at level 1. The own data is thus tied to
    // the member window and not to the conditions for the badge.
    EXPECT_FALSE(ownName()) << "no member window, no own data";
    auto* social = Make<KOrvanSocialDlg>(u"KOrvanSocialDlg");
    social->AddClientWindow(u"KGuildPage", 0, 0, 450, 480, 0, 1);
    Make<KOrvanGuildMemberStateDlg>(u"KOrvanGuildMemberStateDlg");
    renderer.ClearCalls();
    base->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(ownName());
    m_Player.GuildState().m_bInGuild = 0;
}

// Both information pages draw the badge by the icon version the player
// shows, as the president page does: the common picture for version 0 (even
// while an older texture is still held), the loaded texture for another
// version, and nothing while that texture has not come.
TEST_F(GuildInfoPageTest, TheInformationPagesDrawTheBadgeByTheIconVersion) {
    EngineTestRenderer renderer;
    KTexture texture;
    constexpr uint64_t kGuildUid = 0x71;
    auto* base = static_cast<KGuildInfoPage*>(m_pHost->AddClientWindow(u"KGuildInfoPage", 0, 0, 900, 500, 0, 0));
    base->InitWindow();
    KGuildInfoPage_CN* renewed = Info();
    struct Case {
        const char* what;
        bool renewed;
        uint16_t version;
        bool loaded;
        std::string call;  // empty: nothing drawn
    } const cases[] = {
        {"base, version 0, an old texture held", false, 0, true, "DrawTileName"},
        {"base, version 7, loaded", false, 7, true, "DrawTileTexture"},
        {"base, version 7, not loaded yet", false, 7, false, ""},
        {"new, version 0, an old texture held", true, 0, true, "DrawTileName"},
        {"new, version 7, not loaded yet", true, 7, false, ""},
    };
    // Level 3 is above the base page's limit for a badge, so a missing badge in these cases comes
    // from the icon's texture and not from the level.
    m_pGuild->m_pGuildInfo->m_byLevel = 3;
    m_Player.GuildState().m_bInGuild = 1;
    m_Player.m_qwGuildID = kGuildUid;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pGuild->m_mapGuildIcon.clear();
        // The player's pointer leads into the map cleared just before, so it has to be reset
        // together with the map or it would point at a destroyed record.
        m_Player.m_pGuildIconRecord = nullptr;
        if (c.loaded) {
            auto icon = std::make_unique<SGuildIcon>();
            icon->wVersion = c.version;
            icon->pTexture = &texture;
            // The plain pointer is taken before the record moves into the map. Moving the
            // unique_ptr leaves the record where it is, so the pointer stays good until the map is
            // cleared.
            m_Player.m_pGuildIconRecord = icon.get();
            m_pGuild->m_mapGuildIcon[kGuildUid] = std::move(icon);
        }
        m_Player.GuildState().m_wGuildCapeID = c.version;
        renderer.ClearCalls();
        KGuildInfoPage* page = c.renewed ? static_cast<KGuildInfoPage*>(renewed) : base;
        page->RenderWindow(KPoint{0, 0}, 0);
        std::vector<RecordingRenderInterface::Call> calls;
        // Both ways of drawing are gathered and cut down to pictures of size 24, so other pictures
        // of the page do not count and drawing the badge twice would fail the check for one call.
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
    }
    // The player, the map and the icon record still refer to each other and to the local texture,
    // so they are released here, before the texture goes out of scope.
    m_Player.m_pGuildIconRecord = nullptr;
    m_pGuild->m_mapGuildIcon.clear();
    m_Player.GuildState().m_wGuildCapeID = 0;
    m_Player.GuildState().m_bInGuild = 0;
    m_Player.m_qwGuildID = 0;
}

// The level-up page's tips: the guild's offered items show their item tip,
// the player's own ones the guild-stock tip with the count.
TEST_F(GuildInfoPageTest, TheOwnOfferedItemsTipsCarryTheirCount) {
    // The tip index runs over both lists: 0 to 2 are the guild's items and 3 to 5 the player's
    // own. Index 4 is thus m_aOwnItem[1], with count 7, index 3 is an empty own place and 6 is
    // past both lists.
    KGuildLevUpPage_CN* page = LevUp();
    page->m_aGuildItem[0] = {101, 4};
    page->m_aOwnItem[1] = {102, 7};
    // Asks for the tip at an index, keeps the answer (0 for a tip, 1 for none) and returns the
    // text parts of the page's tip data, leaving out the other kinds of parts.
    const auto runs = [&](int32_t index, int* answer) {
        KFormattedTextData* tip = nullptr;
        int32_t startMode = 0;
        *answer = page->QueryTipData(page, &tip, &startMode, nullptr, index);
        std::vector<std::u16string> out;
        for (const SFormattedTextItem* item : page->m_TipData.m_vecItems)
            if (item->m_nType == SFormattedTextItem::eText) out.push_back(U(item->m_strText));
        return out;
    };
    const auto has = [](const std::vector<std::u16string>& texts, const std::u16string& text) {
        for (const auto& t : texts)
            if (t == text) return true;
        return false;
    };
    int answer = -1;
    std::vector<std::u16string> own = runs(4, &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(has(own, u" X 7"));
    std::vector<std::u16string> guild = runs(0, &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(has(guild, u" X 4")) << "the guild's items show their item tip";
    runs(3, &answer);  // no own item there
    EXPECT_EQ(answer, 1);
    runs(6, &answer);
    EXPECT_EQ(answer, 1);
}

// The level-up page, its level panel and the base information page answer
// every tip query with tip kind 3 and flag 0, whether they give a tip or not
// (as the president page does), so a flag left over from another window
// never reaches the tip.
TEST_F(GuildInfoPageTest, TheLevelUpTipsAnswerKindThreeAndFlagZero) {
    m_pGuild->m_vecLevData.push_back({1, {10, 1000000, 100, 0}, {{101, 10}}});
    KGuildLevUpPage_CN* page = LevUp();
    KGuildLevInfo_CN* panel = page->m_pLevInfo;
    ASSERT_NE(panel, nullptr);
    m_pGuild->m_pGuildInfo->m_byLevel = 1;
    // Fills the panel's needed items for level 1, so that its index 0 has item 101 to give a tip
    // for.
    page->LoadGuildLevData();
    page->m_aGuildItem[0] = {101, 4};
    auto* base = static_cast<KGuildInfoPage*>(m_pHost->AddClientWindow(u"KGuildInfoPage", 0, 0, 900, 500, 0, 0));
    base->m_aOffered[1] = {101, 2};
    struct Case {
        KWindowBase* window;
        int32_t index;
        int answer;
    } const cases[] = {{page, 0, 0}, {page, 6, 1}, {panel, 0, 0}, {panel, 9, 1}, {base, 1, 0}, {base, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        KFormattedTextData* tip = nullptr;
        // The starting values differ from the expected 3 and 0, so the check fails if a window
        // leaves either one unwritten, also on the way that gives no tip.
        int32_t kind = 0, flag = 7;
        EXPECT_EQ(c.window->QueryTipData(nullptr, &tip, &kind, &flag, c.index), c.answer);
        EXPECT_EQ(kind, 3);
        EXPECT_EQ(flag, 0);
    }
}


// The level-up page draws its back picture over its rectangle less 30
// pixels of height in the cache pass, and its capital lines from
// (226, 61), 30 pixels apart, the own lines from 297 below.
TEST_F(GuildInfoPageTest, TheLevelUpPageDrawsItsBackAndItsCapitalLines) {
    KGuildLevUpPage_CN* page = LevUp();
    ASSERT_TRUE(GiveBackPicture(page, u"NGUILD.LEVUP"));
    page->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    page->RenderWindow(KPoint{0, 0}, 1);
    const double bottom = TileExtent(renderer, u"NGUILD.LEVUP").bottom;
    // The page is 500 high, and 500 - 30 = 470 is where the picture has to end.
    EXPECT_NEAR(bottom, 470.0, 0.01);
    std::vector<double> rows;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.args[0] == 226) rows.push_back(call.args[1]);
    // The first four rows are the guild's lines: 61, then 30 more for each. The own lines start at
    // 61 + 297 = 358 and go on by 30, which makes the seven lines of CapitalLines.
    EXPECT_EQ(rows, (std::vector<double>{61, 91, 121, 151, 358, 388, 418}));
}

// The base page's guild lines come from the social window's guild page:
// its name line, its own level line as it shows it, its leader; nothing
// changes without that page.
TEST_F(GuildInfoPageTest, TheBasePagesLinesAreTheGuildPagesLines) {
    auto* base = static_cast<KGuildInfoPage*>(m_pHost->AddClientWindow(u"KGuildInfoPage", 0, 0, 900, 500, 0, 0));
    for (int i = 0; i < 9; ++i) base->AddClientWindow(u"KWindowBase", 0, 0, 60, 20, 0, 1);
    for (int i = 0; i < 3; ++i) base->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
    for (int i = 0; i < 5; ++i) base->AddClientWindow(u"KWindowBase", 0, 0, 100, 16, 0, 1);
    base->InitWindow();
    ASSERT_NE(base->m_apBaseLabel[1], nullptr);
    m_pGuild->m_pGuildInfo->m_byLevel = 3;
    // A text the page would not write itself, so it shows whether UpdateBaseInfo has touched the
    // label.
    base->m_apBaseLabel[1]->AddStaticText(KBasicString(u"layout"), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    base->UpdateBaseInfo();
    EXPECT_EQ(U(base->m_apBaseLabel[1]->GetStaticText(0)), u"layout") << "no guild page, no change";
    auto* social = Make<KOrvanSocialDlg>(u"KOrvanSocialDlg");
    auto* guildPage = static_cast<KGuildPage*>(social->AddClientWindow(u"KGuildPage", 0, 0, 450, 480, 0, 1));
    ASSERT_NE(guildPage, nullptr);
    // The guild page gets its level line by hand here. Its wording, "Guild level 3", is set
    // nowhere else, so finding it on the base page proves that the line was copied and not put
    // together from the level in the record.
    guildPage->m_pLevelText = guildPage->AddClientWindow(u"KWindowBase", 0, 0, 100, 16, 0, 1);
    guildPage->m_pLevelText->AddStaticText(KBasicString(u"Guild level 3"), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    guildPage->m_strCaption = KBasicString(u"The Oaks");
    base->UpdateBaseInfo();
    EXPECT_EQ(U(base->m_apBaseLabel[0]->GetStaticText(0)), u"The Oaks");
    EXPECT_EQ(U(base->m_apBaseLabel[1]->GetStaticText(0)), u"Guild level 3");
}

// The base page draws its three amounts 28 pixels apart from (658, 315);
// its level panel, drawn where the president page asks, puts the current
// level at (43, 30) and the next level and the four values from 76 down,
// a value of 0 or less as the none text 43 pixels in.
TEST_F(GuildInfoPageTest, TheBasePagesAmountsAndLevelPanelStandAtTheirPlaces) {
    auto* base = static_cast<KGuildInfoPage*>(m_pHost->AddClientWindow(u"KGuildInfoPage", 0, 0, 900, 500, 0, 0));
    for (int i = 0; i < 9; ++i) base->AddClientWindow(u"KWindowBase", 0, 0, 60, 20, 0, 1);
    for (int i = 0; i < 3; ++i) base->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
    for (int i = 0; i < 5; ++i) base->AddClientWindow(u"KWindowBase", 0, 0, 100, 16, 0, 1);
    // The panel's own place is (30, 40). ShowGuildLevInfo is later asked to draw at (100, 200), so
    // the two cannot be mixed up in the expected positions.
    base->AddClientWindow(u"KGuildLevInfo", 30, 40, 200, 300, 0, 1);
    base->InitWindow();
    ASSERT_NE(base->m_pLevInfo, nullptr);
    CGuildInfo& g = *m_pGuild->m_pGuildInfo;
    g.m_qwThirdKindAmount = 12;
    g.m_qwGuildMoney = 500;
    g.m_qwBonus = 7;
    base->UpdateSetupData();
    EngineTestRenderer renderer;
    base->ShowWindow(eShow_Show, 0);
    base->RenderWindow(KPoint{10, 20}, 0);
    std::vector<std::vector<double>> amounts;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.args[0] == 668) amounts.push_back({call.args[1]});
    EXPECT_EQ(amounts, (std::vector<std::vector<double>>{{335}, {363}, {391}}));

    m_pGuild->m_vecLevData.push_back({1, {10, 1000000, 100, 0}, {{101, 10}, {102, 5}, {103, 1}}});
    base->m_pLevInfo->SetOpenFunctionData(nullptr);
    base->m_pLevInfo->LoadGuildLevData();
    // Hidden before the call, so the test also covers that the panel can be drawn for the
    // president page while it is not shown itself.
    base->m_pLevInfo->ShowWindow(eShow_Hide, 0);
    renderer.ClearCalls();
    base->ShowGuildLevInfo(100, 200);
    EXPECT_TRUE(base->m_pLevInfo->IsHidden()) << "drawn, and hidden again";
    struct Line {
        double x, y;
        std::u16string text;
        bool operator==(const Line&) const = default;
    };
    std::vector<Line> lines;
    for (const auto& call : renderer.Calls("DrawText")) lines.push_back({call.args[0], call.args[1], call.text});
    // Positions count from (100, 200). The current level stands at 100 + 43 and 200 + 30. The next
    // level starts at 200 + 76 = 276 and the four values follow 21 pixels apart, down to 360. The
    // last value is 0, so the none text, game text 3056, takes its place at x 143.
    const std::vector<Line> expected = {{143, 230, u"1"},       {100, 276, u"2"},   {140, 297, u"10"},
                                        {100, 318, u"1000000"}, {100, 339, u"100"}, {143, 360, u"<3056>"}};
    // The comparison below reads as many lines as are expected, so a shorter list has to stop the
    // test here. Further texts after the expected ones are allowed.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), lines.begin()));
    // Repeats the comparison line by line, so a failure names the line and the place where it was
    // drawn.
    for (size_t i = 0; i < expected.size() && i < lines.size(); ++i)
        EXPECT_TRUE(lines[i] == expected[i]) << i << ": " << lines[i].x << "," << lines[i].y;
}

// The level-up page's wheel moves the description one line at a time and
// stops at both ends: at the first line going up, at the last lines past
// the rows the editor shows going down.
TEST_F(GuildInfoPageTest, TheLevelUpPagesWheelStopsAtBothEndsOfTheDescription) {
    m_pGuild->m_vecLevData.push_back({1, {10, 1000000, 100, 0}, {{101, 10}, {102, 5}, {103, 1}}});
    m_pGuild->m_mapLevDes[1] = {KBasicString(u"One"), KBasicString(u"Two"), KBasicString(u"Three")};
    KGuildLevUpPage_CN* page = LevUp();
    ASSERT_NE(page->m_pScrollBar, nullptr);
    ASSERT_NE(page->m_pDescription, nullptr);
    // With one row shown, the last position is the number of lines less 1, which gives 2 for the
    // three description lines.
    page->m_pDescription->m_byShowRows = 1;
    page->LoadGuildLevData();
    const int32_t last = page->m_pDescription->GetLineCount() - 1;
    // At least two steps are needed, or the step back up at the end could not be told from
    // stopping at the first line.
    ASSERT_GE(last, 2);
    EXPECT_EQ(page->OnMouseWheel(1), 1);
    EXPECT_EQ(page->m_pScrollBar->GetPosition(), 0) << "the first line stays";
    // Goes two steps further than the description allows; each step must still be answered with 1,
    // as taken, while the position stays at the end.
    for (int32_t i = 0; i < last + 2; ++i) EXPECT_EQ(page->OnMouseWheel(-1), 1);
    EXPECT_EQ(page->m_pScrollBar->GetPosition(), last) << "the last lines stay";
    page->OnMouseWheel(1);
    EXPECT_EQ(page->m_pScrollBar->GetPosition(), last - 1);
    // A wheel movement of 0 is also taken, but it must not count as a step down.
    EXPECT_EQ(page->OnMouseWheel(0), 1);
    EXPECT_EQ(page->m_pScrollBar->GetPosition(), last - 1);
}

}  // namespace guild_info_page_test
