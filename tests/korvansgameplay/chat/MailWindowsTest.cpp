// The mail windows built from the children a layout gives them: the list
// pages, the read window's takes and deletion, the write window's checks
// and the 24/0 it sends, the gift window's stacks, the member picker and
// the save folder window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SocialTestSupport.h"
#include "base/GamePlaySettings.h"
#include "base/KPlayerFace.h"
#include "base/MainPlayerHooks.h"
#include "base/SocialChatHooks.h"
#include "base/SysFunctionManager.h"
#include "files/KConfigTokenBase.h"
#include "guild/GuildManager.h"
#include "input/InputManager.h"
#include "guild/KGuildPage.h"
#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "TipDumpTestSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "engine/KEngine.h"
#include "chat/KFriendPage.h"
#include "mail/KOrvanMailWindows.h"
#include "ui/KDragDrop.h"
#include "chat/KOrvanSocialMemberSelectDlg.h"
#include "mail/KOrvanWriteMailWindows.h"
#include "mail/MailManager.h"
#include "mall/IBShopManager.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KScrollBar.h"
#include "ui/KSimpleLabel.h"
#include "ui/KSpellTileFun.h"
#include "ui/KRichEditorInput.h"

namespace {

constexpr uint8_t kMwMail = 24;
constexpr uint32_t kMwSword = 100, kMwPotion = 101, kMwLocked = 102;
// Where the test layout puts the write window's text lines A-F (its
// children 19-24).
constexpr KPoint kMwLinePlaces[6] = {{20, 70}, {20, 98}, {30, 350}, {30, 118}, {30, 545}, {30, 566}};

// A 24/1 page: n entries of 244 bytes from offset 8, ids from firstUid.
SocialPayload MwPage(uint8_t type, uint8_t page, uint8_t countA, uint8_t n, uint64_t firstUid) {
    SocialPayload p(8 + 244 * size_t(n));
    p.U8(0, type).U8(1, page).U8(2, countA).U8(4, n);
    for (uint8_t i = 0; i < n; ++i) {
        const size_t at = 8 + 244 * size_t(i);
        p.U64(at, firstUid + i).U8(at + 9, 2).Text(at + 174, u"Bob");
    }
    return p;
}

class MailWindowsTest : public SocialFixture {
protected:
    MailWindowsTest()
        : SocialFixture({13001, 13002, 13004, 13005, 13006, 13015, 13014, 13033, 13034, 13058, 13059, 13060, 13061,
                         13063, 13065, 13066, 13067, 13074, 13080, 13081, 13082, 5027, 18071, 13018, 13019, 13020, 13022,
                         13035, 13076, 13077, 13078, 13079, 13072, 13073, 3023, 3024, 13016, 13021, 13023, 13083,
                         13026, 13027, 13028, 13029, 13030},
                        {13011}),
          m_Black(SMainPlayerHooks::s_pfnBlackListedName, &MailWindowsTest::Blocked),
          m_Words(SSocialChatHooks::s_pfnHasForbiddenWord, &MailWindowsTest::Forbidden) {
        Switches().Set(FO_ENABLENEWMAILUI, 1);
        Switches().Set(FO_ENABLECHINAMAILUI, 1);
        m_pMail = Singletons().Fresh<CMailManager>();
        EXPECT_EQ(m_pMail->Init(), 0);
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(200);
        AddItem(kMwSword, 0, 0, u"Sword");
        AddItem(kMwPotion, 8, 20, u"Potion");
        AddItem(kMwLocked, 0, 0, u"Seal");
        m_pItems->m_arrpItemAttr[kMwLocked]->dwUserFunctionFlag = 1;
        m_Player.InitItem();
        m_Player.GetItemAreaMain()->SetMaxArea(140);
        m_Player.m_nGold = 1000000;
        OpenBridge();
        m_pBox = Make<KOrvanMailDlg_NEW>(u"KOrvanMailDlg_NEW");
        for (int i = 0; i < 3; ++i) m_pBox->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
        m_pPage1 = static_cast<KMailListPage*>(m_pBox->AddClientWindow(u"KMailReceivePage_NEW", 0, 0, 400, 500, 0, 1));
        m_pPage2 =
            static_cast<KMailListPage*>(m_pBox->AddClientWindow(u"KMailSendAndBackPage_NEW", 0, 0, 400, 500, 0, 1));
        m_pBox->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
        m_pBox->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
        for (KMailListPage* page : {m_pPage1, m_pPage2}) {
            const int lines = page->LinesPerPage();
            for (int i = 0; i < lines; ++i) {
                auto* line = static_cast<KSubMailListLine_NEW*>(
                    page->AddClientWindow(u"KSubMailListLine_NEW", 0, 40 * i, 400, 38, 0, 1));
                line->m_wSubID = uint16_t(i);
            }
            for (int i = 0; i < 4; ++i) page->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
            page->InitWindow();
        }
        m_pBox->InitWindow();
        m_pWrite = Make<KOrvanWriteMailDlg_NEW>(u"KOrvanWriteMailDlg_NEW");
        AddSendChildren(m_pWrite, true);
        m_pWrite->InitWindow();
    }
    static bool Blocked(const KBasicString& name) { return name == u"Rival" || name == u"Hero"; }
    // The member picker as its layout makes it: the friend and guild pages,
    // a bare window and the two buttons.
    KOrvanSocialMemberSelectDlg* LaidOutPicker() {
        auto* picker = Make<KOrvanSocialMemberSelectDlg>(u"KOrvanSocialMemberSelectDlg");
        picker->AddClientWindow(u"KFriendSelectPage", 0, 0, 300, 300, 0, 1);
        picker->AddClientWindow(u"KGuildSelectPage", 0, 0, 300, 300, 0, 1);
        picker->AddClientWindow(u"KWindowBase", 0, 0, 1, 1, 0, 1);
        picker->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
        picker->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
        picker->InitWindow();
        return picker;
    }
    static bool Forbidden(const KBasicString& text) { return std::u16string(text.View()).find(u"Bad") != std::u16string::npos; }
    void AddItem(uint32_t id, uint32_t systemFlags, uint8_t stack, const char16_t* name) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->dwSystemFunctionFlag = systemFlags;
        attr->byMaxStack = stack;
        attr->strItemName = KBasicString(name);
        attr->strIconName = KBasicString(u"ITEM.P001");
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    }
    // The children of the write and gift windows, in layout order (the old
    // write window's title is a plain edit).
    static void AddSendChildren(KWindowBase* window, bool kindLabel, bool plainTitle = false) {
        for (int i = 0; i < 4; ++i) window->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
        window->AddClientWindow(u"KEdit", 0, 0, 200, 18, 0, 1);
        window->AddClientWindow(plainTitle ? u"KEdit" : u"KRichEditorInput", 0, 0, 300, 18, 0, 1);
        window->AddClientWindow(u"KOrvanPopupEdit", 0, 0, 100, 18, 0, 1);
        window->AddClientWindow(u"KRichEditorInput", 0, 0, 400, 200, 0, 1);
        window->AddClientWindow(u"KScrollBar", 0, 0, 16, 200, 0, 1);
        window->AddClientWindow(u"KWindowBase", 0, 0, 1, 1, 0, 1);
        for (int i = 0; i < 6; ++i) window->AddClientWindow(u"KItemPicture", 40 * i, 500, 36, 36, 0, 1);
        window->AddClientWindow(u"KWindowBase", 0, 0, 1, 1, 0, 1);
        window->AddClientWindow(u"KWindowBase", 0, 0, 1, 1, 0, 1);
        if (!kindLabel) return;
        window->AddClientWindow(u"KLabel", 0, 0, 100, 16, 0, 1);
        // The write window's six text lines, each at a place of its own.
        for (const KPoint& at : kMwLinePlaces) window->AddClientWindow(u"KSimpleLabel", at.x, at.y, 60, 16, 0, 1);
    }
    void Compose(const std::u16string& receiver, const std::u16string& title, const std::u16string& text) {
        m_pWrite->m_pReceiverEdit->SetWindowText(KBasicString(std::u16string_view(receiver)), 0);
        m_pWrite->m_pSubjectREdit->ClearContent();
        if (!title.empty()) m_pWrite->m_pSubjectREdit->SetDefaultContent(KBasicString(std::u16string_view(title)));
        m_pWrite->m_pREditContent->ClearContent();
        if (!text.empty()) m_pWrite->m_pREditContent->SetDefaultContent(KBasicString(std::u16string_view(text)));
    }
    std::vector<SSentGameMessage> Sends() const {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : SentOf(kMwMail))
            if (m.byCmdType == 0) out.push_back(m);
        return out;
    }

    ValueScope<bool (*)(const KBasicString&)> m_Black;
    ValueScope<bool (*)(const KBasicString&)> m_Words;
    CMailManager* m_pMail = nullptr;
    CItemManager* m_pItems = nullptr;
    KOrvanMailDlg_NEW* m_pBox = nullptr;
    KMailListPage* m_pPage1 = nullptr;
    KMailListPage* m_pPage2 = nullptr;
    KOrvanWriteMailDlg_NEW* m_pWrite = nullptr;
};

}  // namespace

TEST_F(MailWindowsTest, TheMailBoxOwnsItsFixedStringsAndFollowsTheMoneyKind) {
    EXPECT_EQ(m_pBox->FixString(0), u"NMAIL.MAIL008");
    EXPECT_EQ(m_pBox->FixString(1), u"NMAIL.MAIL007");
    EXPECT_EQ(m_pBox->FixString(8), u"<13004>");
    EXPECT_EQ(m_pBox->FixString(33), u"");
    m_pBox->SetMoneyTexts(1, false);
    EXPECT_EQ(m_pBox->FixString(21), u"<13076>");
    m_pBox->SetMoneyTexts(0, true);
    EXPECT_EQ(m_pBox->FixString(22), u"<13035>");  // the gift window's gold text
    // Showing selects the received page and asks for the page it shows.
    Sent().Clear();
    m_pBox->ShowWindow(eShow_Show, 0);
    const auto sent = SentOf(kMwMail);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].byCmdType, 1);
    EXPECT_EQ(m_pBox->m_PageManager.GetCurrentPage(), m_pPage1);
}

// The write window's six text lines are its layout's labels (children
// 19-24): the window gives them its texts in white and they draw at their
// own places, into the window's cache, under no child of their own.
TEST_F(MailWindowsTest, TheWriteWindowsSixLinesAreItsLabels) {
    ASSERT_GE(m_pWrite->m_vecChild.Count(), 25);
    EngineTestRenderer renderer;
    m_pWrite->SetRelativePos(100, 50);
    m_pWrite->ClearData();
    m_pWrite->SetMailFlag(2);
    m_pWrite->m_nMoney = 6000;
    m_pWrite->UpdateRenderString();
    m_pWrite->ShowWindow(eShow_Show, 0);
    const std::u16string postage = std::u16string(m_pBox->FixString(26).View()) + std::u16string(m_pWrite->m_strPostage.View());
    const std::u16string expected[6] = {std::u16string(m_pBox->FixString(19).View()), u"<13004>",
                                        std::u16string(m_pBox->FixString(22).View()), u"<13021>",
                                        std::u16string(m_pWrite->m_strPostage2.View()), postage};
    EXPECT_EQ(expected[0], u"<13016>");
    EXPECT_EQ(postage.substr(0, 7), u"<13023>");
    renderer.ClearCalls();
    m_pWrite->OnDirtyNotify();
    m_pWrite->RenderWindow(KPoint{0, 0}, 0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto* line = dynamic_cast<KSimpleLabel*>(m_pWrite->m_vecChild[19 + i]);
        ASSERT_NE(line, nullptr);
        ASSERT_NE(line->m_pText, nullptr);
        EXPECT_EQ(std::u16string(line->m_pText->m_strText.View()), expected[i]) << "the line holds its text";
        std::vector<RecordingRenderInterface::Call> drawn;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == expected[i]) drawn.push_back(call);
        ASSERT_EQ(drawn.size(), 1u) << "drawn once, by its label";
        EXPECT_EQ(drawn[0].args[0], double(kMwLinePlaces[i].x)) << "at the label's place in the window's picture";
        EXPECT_EQ(drawn[0].args[1], double(kMwLinePlaces[i].y));
        EXPECT_EQ(uint32_t(drawn[0].args[2]) & 0xFFFFFFu, 0xFFFFFFu) << "white";
    }
    // A mail of none of the kinds empties the kind line.
    m_pWrite->SetMailFlag(0x40);
    m_pWrite->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(static_cast<KSimpleLabel*>(m_pWrite->m_vecChild[20])->m_pText->m_strText.IsEmpty());
}

TEST_F(MailWindowsTest, AnEmptyListShowsOnePageAndNoButtons) {
    EXPECT_EQ(Send(kMwMail, 1, MwPage(0, 0, 0, 0, 1)), 0);
    EXPECT_EQ(m_pPage1->PageText(), u"1 / 1");
    EXPECT_EQ(m_pPage1->CapacityText(), u"0 / 70");
    EXPECT_EQ(m_pPage1->GetSelectIndex(), -1);
    for (KButtonBase* button : {m_pPage1->m_pPrevBtn, m_pPage1->m_pNextBtn, m_pPage1->m_pDeleteBtn})
        EXPECT_EQ(button->m_nButtonState, 2);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(m_pPage1->m_apLine[i]->IsHidden()) << i;
}

// The hover mark lies in the mail box's cached picture too: the cursor
// coming onto a line or leaving it redraws the cache, so no mark stays.
TEST_F(MailWindowsTest, ALinesHoverRedrawsTheBoxsCacheComingAndLeaving) {
    KSubMailListLine* line = m_pPage1->m_apLine[0];
    ASSERT_NE(line, nullptr);
    m_pBox->m_bCacheValid = 1;
    line->OnIntoWindow();
    EXPECT_EQ(line->m_bHover, 1);
    EXPECT_EQ(m_pBox->m_bCacheValid, 0) << "coming onto the line";
    m_pBox->m_bCacheValid = 1;
    line->OnLeaveWindow();
    EXPECT_EQ(line->m_bHover, 0);
    EXPECT_EQ(m_pBox->m_bCacheValid, 0) << "leaving the line";
}

TEST_F(MailWindowsTest, MarkedMailsAreHiddenAndTheLaterOnesStillShow) {
    // Eight mails on two pages; the second is a blocked sender's, returned.
    SocialPayload first = MwPage(0, 0, 8, 7, 10);
    first.Text(8 + 244 + 174, u"Rival");
    ASSERT_EQ(Send(kMwMail, 1, first), 0);
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 1, 8, 1, 17)), 0);
    ASSERT_EQ(m_pMail->ReceiveRescissions(), (std::vector<uint64_t>{11}));
    m_pPage1->UpdateMemberData();
    // Seven shown: 10, then 12 to 17; the eighth mail (17) is not lost.
    std::vector<std::u16string> senders;
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(m_pPage1->m_apLine[i]->IsHidden()) << i;
        senders.push_back(std::u16string(m_pPage1->m_apLine[i]->m_strSender.View()));
    }
    EXPECT_EQ(senders, std::vector<std::u16string>(7, u"Bob"));
    EXPECT_EQ(m_pPage1->CapacityText(), u"7 / 70");
    EXPECT_EQ(m_pPage1->PageText(), u"1 / 1");
}

TEST_F(MailWindowsTest, ASelectionIsKeptAcrossPagesAndTheDeleteBoxCarriesTheMailsId) {
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 9, 7, 100)), 0);
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 1, 9, 2, 107)), 0);
    m_pPage1->SetNowPage(1);
    m_pPage1->UpdateMemberData();
    EXPECT_EQ(m_pPage1->OnCommand((20u << 16) | 1u, 1), 1);
    EXPECT_EQ(m_pPage1->GetSelectIndex(), 8);
    m_pPage1->OnBtnPrevPage();
    m_pPage1->UpdateMemberData();
    EXPECT_EQ(m_pPage1->GetSelectIndex(), 8);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(m_pPage1->m_apLine[i]->m_bSelected, 0) << i;
    EXPECT_EQ(m_pPage1->m_pDeleteBtn->m_nButtonState, 0);
    // The box's data is the id of mail 108; a list that changes before the
    // answer does not turn the yes onto another mail.
    m_pPage1->OnDeleteMail();
    EXPECT_EQ(m_pPage1->GetSelectIndex(), -1);
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 1, 9, 2, 500)), 0);
    Sent().Clear();
    uint64_t uid = 108;
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, 38, &uid, 8);
    // The delete, then the mail box shown again asks for its list.
    const auto sent = SentOf(kMwMail);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].byCmdType, 3);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0, 0, 0, 0, 108, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[1].byCmdType, 1);
    EXPECT_TRUE(m_pBox->IsVisible());
    // A mail that still holds an attachment is not deleted.
    SocialPayload held = MwPage(0, 0, 1, 1, 7);
    held.U8(8 + 10, 1);
    ASSERT_EQ(Send(kMwMail, 1, held), 0);
    m_pPage1->SetNowPage(0);
    m_pPage1->OnCommand((20u << 16) | 1u, 0);
    m_pPage1->OnDeleteMail();
    EXPECT_TRUE(Shown(13065));
}

TEST_F(MailWindowsTest, ADoubleClickAsksForTheMailAndHidesTheBox) {
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 1, 1, 0x4242)), 0);
    m_pBox->ShowWindow(eShow_Show, 0);
    Sent().Clear();
    m_pPage1->OnCommand((20u << 16) | 3u, 0);
    const auto sent = SentOf(kMwMail);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].byCmdType, 2);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0, 0, 0, 0, 0x42, 0x42, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(m_pBox->IsHidden());
    // A line past the page's lines does nothing.
    Sent().Clear();
    m_pPage1->OnCommand((20u << 16) | 3u, 9);
    EXPECT_TRUE(SentOf(kMwMail).empty());
}

// A mail's detail marks its list entry read (and rebuilds the page) only when
// the page's selected row is the detail's row.
TEST_F(MailWindowsTest, AnOpenedMailIsMarkedReadWhenItIsTheSelectedRow) {
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 3, 3, 0x50)), 0);
    m_pPage1->SetItemSelect(1);
    auto detail = [](uint8_t row) {
        SocialPayload p(212 + 2 * 4);
        p.U8(0, 0).U8(1, 2).U8(2, row).U8(3, 2).U8(4, 3).U16(12, 4);
        p.Text(14, u"Bob").Text(48, u"Hi").Text(210, u"Text");
        return p;
    };
    auto readBits = [&] {
        std::vector<bool> bits;
        for (int32_t i = 0; i < 3; ++i) {
            const SMailListData* entry = nullptr;
            bits.push_back(m_pMail->GetMailListData(EMLT_Receive, i, entry) == 0 && entry->IsRead());
        }
        return bits;
    };
    const int32_t updates = m_pPage1->m_nUpdates;
    EXPECT_EQ(Send(kMwMail, 2, detail(2)), 0);
    EXPECT_EQ(readBits(), (std::vector<bool>{false, false, false})) << "row 2 is not the selected one";
    EXPECT_EQ(m_pPage1->m_nUpdates, updates);
    EXPECT_EQ(Send(kMwMail, 2, detail(1)), 0);
    EXPECT_EQ(readBits(), (std::vector<bool>{false, true, false}));
    EXPECT_GT(m_pPage1->m_nUpdates, updates) << "the page is rebuilt";
}

TEST_F(MailWindowsTest, APressOnALineIsTheBoxsAndNeverReachesTheSceneBehindIt) {
    // The mail box cannot be moved, so a press it does not take goes on to
    // the scene (a walk to the ground under the cursor): the line's press
    // and double click are taken.
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 1, 1, 0x4242)), 0);
    m_pBox->ShowWindow(eShow_Show, 0);
    ASSERT_FALSE(m_pPage1->m_apLine[0]->IsHidden());
    ASSERT_EQ(m_pBox->m_bCanMove, 0);
    const KPoint origin = m_pBox->GetParentPos();
    const KPoint cursor{origin.x + m_pBox->m_nX + 200, origin.y + m_pBox->m_nY + 15};
    m_pBox->OnMouseMove(origin, cursor, 0, 0);
    EXPECT_EQ(m_pBox->OnLButtonDown(origin, cursor), 1);
    EXPECT_EQ(m_pBox->OnLButtonUp(origin, cursor), 0);
    EXPECT_EQ(m_pPage1->m_apLine[0]->m_bSelected, 1);
    EXPECT_EQ(m_pPage1->GetSelectIndex(), 0);
    Sent().Clear();
    EXPECT_EQ(m_pBox->OnLButtonDBClick(origin, cursor), 1);
    const auto sent = SentOf(kMwMail);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].byCmdType, 2);
}

TEST_F(MailWindowsTest, TheSentMailCarriesItsKindItsPackedItemsAndItsText) {
    m_Player.GetItemAreaMain()->PutItem(3, kMwSword, 1);
    m_Player.GetItemAreaMain()->PutItem(30, kMwPotion, 5);
    struct SCase {
        const char* what;
        uint8_t flags;
        uint8_t kind;
    };
    const SCase cases[] = {{"a new mail", 0x02, 2}, {"a reply", 0x04 | 0x02, 4}, {"a mail sent again", 0x42, 0x42}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_pWrite->ClearData();
        m_pWrite->SetMailFlag(c.flags);
        Compose(u"Ann", u"Hi", u"");
        if (!(c.flags & 0x40)) {
            ASSERT_TRUE(m_pWrite->AttachItem(1, kMwSword, 3));
            ASSERT_TRUE(m_pWrite->AttachItem(4, kMwPotion, 30));
        }
        Sent().Clear();
        ASSERT_EQ(m_pWrite->OnSendMail(), 0);
        const auto sent = Sends();
        ASSERT_EQ(sent.size(), 1u);
        const std::vector<uint8_t>& p = sent[0].payload;
        ASSERT_EQ(p.size(), 260u);  // an empty text: 264 bytes with the header
        EXPECT_EQ(p[200], c.kind);
        EXPECT_EQ(p[201], 0);
        if (!(c.flags & 0x40)) {
            // Slots 1 and 4 fill records 0 and 1: id, count, page, slot.
            EXPECT_EQ(std::vector<uint8_t>(p.begin() + 208, p.begin() + 224),
                      (std::vector<uint8_t>{100, 0, 0, 0, 1, 0, 3, 0, 101, 0, 0, 0, 5, 1, 10, 0}));
        }
    }
}

TEST_F(MailWindowsTest, AReceiverOf16AndATitleOf80AreSentOneMoreIsNot) {
    struct SCase {
        size_t receiver, title;
        bool sent;
    };
    const SCase cases[] = {{16, 80, true}, {17, 80, false}, {16, 81, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.receiver << " " << c.title);
        m_pWrite->ClearData();
        m_pWrite->SetMailFlag(2);
        Compose(std::u16string(c.receiver, u'r'), std::u16string(c.title, u't'), u"thanks");
        Sent().Clear();
        m_pWrite->OnSendMail();
        const auto sent = Sends();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) EXPECT_EQ(sent[0].payload.size(), 260u + 2 * 6);
    }
}

// The new window's rich title is measured as the input measures its text:
// an ideograph counts two, so 40 of them are a title of 80 and 41 are too
// long (the old window's plain title counts characters).
TEST_F(MailWindowsTest, TheRichTitleIsMeasuredAsItsInputMeasuresIt) {
    struct SCase {
        size_t ideographs, letters;
        bool sent;
    };
    const SCase cases[] = {{40, 0, true}, {41, 0, false}, {39, 2, true}, {39, 3, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ideographs << " " << c.letters);
        m_pWrite->ClearData();
        m_pWrite->SetMailFlag(2);
        Compose(u"Ann", std::u16string(c.ideographs, u'\u4E2D') + std::u16string(c.letters, u't'), u"thanks");
        Sent().Clear();
        EXPECT_EQ(m_pWrite->OnSendMail(), c.sent ? 0 : 1);
        EXPECT_EQ(Sends().size(), c.sent ? 1u : 0u);
    }
}

TEST_F(MailWindowsTest, TheChecksRefuseInTheirOrder) {
    m_Player.GetItemAreaMain()->PutItem(3, kMwSword, 1);
    struct SCase {
        const char* what;
        std::u16string receiver, title, text;
        int32_t region;
        int64_t gold;
        int32_t money;
        bool attachMissing;
        int result;  // the game message, 1 a debug guard, 0 sent
    };
    const SCase cases[] = {
        {"no receiver", u"", u"Hi", u"x", 0, 1000000, 0, false, 13067},
        {"oneself before the black list", u"Hero", u"Hi", u"x", 0, 1000000, 0, false, 13061},
        {"the black list", u"Rival", u"Hi", u"x", 0, 1000000, 0, false, 13074},
        {"a forbidden receiver", u"BadGuy", u"Hi", u"x", 0, 1000000, 0, false, 5027},
        {"region 2 checks no words", u"BadGuy", u"Bad", u"Bad", 2, 1000000, 0, false, 0},
        {"money above 100,000", u"Ann", u"Hi", u"x", 0, 1000000, 100001, false, 1},
        {"not enough for the postage", u"Ann", u"Hi", u"x", 0, 29, 0, false, 13058},
        {"an attachment gone", u"Ann", u"Hi", u"x", 0, 1000000, 0, true, 13063},
        {"an empty title", u"Ann", u"", u"x", 0, 1000000, 0, false, 13066},
        {"a forbidden title", u"Ann", u"Bad", u"x", 0, 1000000, 0, false, 5027},
        {"a text of 513", u"Ann", u"Hi", std::u16string(513, u'x'), 0, 1000000, 0, false, 1},
        {"a forbidden text", u"Ann", u"Hi", u"Bad", 0, 1000000, 0, false, 5027},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Region().Set(c.region);
        m_Player.m_nGold = c.gold;
        m_pWrite->ClearData();
        m_pWrite->SetMailFlag(2);
        ASSERT_TRUE(m_pWrite->AttachItem(0, kMwSword, 3));
        if (c.attachMissing) m_pWrite->m_aSlot[0].backpackIndex = 4;
        m_pWrite->UpdateAttachGold(1, c.money);
        Compose(c.receiver, c.title, c.text);
        Sent().Clear();
        EXPECT_EQ(m_pWrite->OnSendMail(), c.result);
        EXPECT_EQ(Sends().size(), c.result == 0 ? 1u : 0u);
        if (c.result > 1) EXPECT_TRUE(Shown(c.result));
    }
    Region().Set(0);
}

TEST_F(MailWindowsTest, AnEmptyTitleBecomesTheItemsNameWithTheSaveFolderSwitch) {
    Switches().Set(FO_ENABLEMAILSAVEPATH, 1);
    m_Player.GetItemAreaMain()->PutItem(3, kMwSword, 1);
    for (bool item : {true, false}) {
        SCOPED_TRACE(item);
        m_pWrite->ClearData();
        m_pWrite->SetMailFlag(2);
        if (item) ASSERT_TRUE(m_pWrite->AttachItem(2, kMwSword, 3));
        Compose(u"Ann", u"", u"");
        Sent().Clear();
        ASSERT_EQ(m_pWrite->OnSendMail(), 0);
        const auto sent = Sends();
        ASSERT_EQ(sent.size(), 1u);
        const std::u16string title = item ? u"Sword" : u"<13080>";
        EXPECT_EQ(sent[0].payload[0], title.size());
        for (size_t i = 0; i < title.size(); ++i) EXPECT_EQ(sent[0].payload[4 + 2 * i], uint8_t(title[i]));
    }
}

TEST_F(MailWindowsTest, AMailSentAgainChecksOnlyThePostage) {
    m_pWrite->ClearData();
    m_pWrite->SetMailFlag(0x42);
    m_pWrite->m_nMoney = 500000;  // as the returned mail carried it
    Compose(u"Ann", u"Back", u"again");
    m_Player.m_nGold = 39;  // below the postage of 500,000 (505)
    EXPECT_EQ(m_pWrite->OnSendMail(), 13058);
    m_Player.m_nGold = 505;
    Sent().Clear();
    EXPECT_EQ(m_pWrite->OnSendMail(), 0);
    EXPECT_EQ(Sends().size(), 1u);
    // Its items cannot be changed.
    m_Player.GetItemAreaMain()->PutItem(3, kMwSword, 1);
    EXPECT_FALSE(m_pWrite->AttachItem(0, kMwSword, 3));
}

// The money field's maximum is the amount of the shown kind held, at most
// the attachable 100,000, however large the amount is: in the write and the
// gift window alike.
TEST_F(MailWindowsTest, TheMoneyMaximumIsTheAmountHeldUpToTheAttachableMoney) {
    auto* gift = Make<KOrvanGiveGiftMailDlg_NEW>(u"KOrvanGiveGiftMailDlg_NEW");
    AddSendChildren(gift, false);
    gift->InitWindow();
    struct SCase {
        int32_t kind;
        int64_t gold, silver;
        int32_t maximum;
    };
    const SCase cases[] = {
        {0, 0, 7, 0},
        {0, 99999, 7, 99999},
        {0, 100000, 7, 100000},
        {0, 2140000000, 7, 100000},
        {0, (int64_t(1) << 32) + 5, 7, 100000},  // above 32 bits: still the whole 100,000
        {1, 500, 42, 42},
        {1, 500, int64_t(1) << 40, 100000},
        {0, int64_t(0x80000000), 7, 100000},  // low 32 bits past the sign
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.gold);
        m_Player.m_nGold = c.gold;
        m_Player.m_nSilver = c.silver;
        m_pWrite->SetGoldType(c.kind);
        m_pWrite->UpdateRenderString();
        EXPECT_EQ(m_pWrite->m_pMoneyEdit->m_nMaxValue, c.maximum);
        gift->SetGoldType(c.kind);
        gift->UpdateRenderString();
        ASSERT_NE(gift->m_pMoneyEdit, nullptr);
        EXPECT_EQ(gift->m_pMoneyEdit->m_nMaxValue, c.maximum) << "gift";
        EXPECT_EQ(gift->MoneyMaximum(), c.maximum) << "gift";
    }
}

// The money field's calculator hands its number to the window: the write
// and the gift window take it as the attached money (within the maximum
// the field gave the calculator); a cancel leaves the money as it was.
TEST_F(MailWindowsTest, TheMoneyFieldsCalculatorSetsTheAttachedMoney) {
    auto* calculator = Make<KOrvanCalculateDlg>(u"KOrvanCalculateDlg");
    auto* gift = Make<KOrvanGiveGiftMailDlg_NEW>(u"KOrvanGiveGiftMailDlg_NEW");
    AddSendChildren(gift, false);
    gift->InitWindow();
    m_Player.m_nGold = 5000;  // the field's maximum
    m_pWrite->SetGoldType(0);
    m_pWrite->UpdateRenderString();
    gift->SetGoldType(0);
    gift->UpdateRenderString();
    struct SCase {
        const char* name;
        KOrvanSendMailDlgBase* window;
    };
    for (const SCase& c : {SCase{"write", m_pWrite}, SCase{"gift", gift}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.window->m_pMoneyEdit, nullptr);
        c.window->m_pMoneyEdit->SetPopupKind(KOrvanPopupEdit::ePopup_Money);
        c.window->m_pMoneyEdit->SetLockInput(0);
        c.window->m_pMoneyEdit->OnPopupInput();
        calculator->SetScreenNumber(1234);
        calculator->OnOK();
        EXPECT_EQ(c.window->m_nMoney, 1234);
        EXPECT_EQ(c.window->m_pMoneyEdit->GetWindowText(), u"1234");
        c.window->m_pMoneyEdit->OnPopupInput();
        calculator->SetScreenNumber(99);
        calculator->OnCancel();
        EXPECT_EQ(c.window->m_nMoney, 1234);
    }
}

// A backpack item dragged over an attachment slot docks on that slot's
// picture; anything else, or anywhere else, does not dock.
TEST_F(MailWindowsTest, ABackpackItemDocksOnTheSlotUnderTheCursor) {
    ValueScope<SClientPoint> cursor(CInputManager::Instance()->m_ptCursor, SClientPoint{-1, -1});
    m_pWrite->m_nHeight = 640;  // the slots (y 500) lie inside the window
    m_pWrite->ShowWindow(eShow_Show, 0);
    KItemPicture* slot2 = m_pWrite->m_apIcon[2];
    ASSERT_NE(slot2, nullptr);
    const KPoint slotAt = slot2->GetWindowPos();
    const KPoint titleAt = m_pWrite->m_pSubjectREdit->GetWindowPos();
    auto drag = [](uint16_t source, uint16_t flag, uint32_t item) {
        SDragData d;
        d.m_wSourceKind = source;
        d.m_wDragType = flag;
        d.m_dwItemId = item;
        return d;
    };
    struct SCase {
        const char* name;
        SDragData data;
        KPoint at;
        int docks;
    };
    const SCase cases[] = {
        {"a backpack item over slot 2", drag(1, 0, kMwSword), slotAt, 1},
        {"over the title", drag(1, 0, kMwSword), titleAt, 0},
        {"a storage item", drag(7, 0, kMwSword), slotAt, 0},
        {"a held reference", drag(1, 1, kMwSword), slotAt, 0},
        {"an item without a record", drag(1, 0, 150), slotAt, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CInputManager::Instance()->m_ptCursor = SClientPoint{c.at.x + 4, c.at.y + 4};
        SDragData data = c.data;
        KPoint dock{-7, -7};
        EXPECT_EQ(m_pWrite->AskDragDock(&data, &dock), c.docks);
        const KPoint want = c.docks ? slotAt : KPoint{-7, -7};
        EXPECT_EQ(dock.x, want.x);
        EXPECT_EQ(dock.y, want.y);
    }
    EXPECT_EQ(m_pWrite->AskDragDock(nullptr, nullptr), 0);
}

// An attachment dragged out of its slot goes as a mail item (drag type 9)
// with the leading flag 1, as the proposal window's ring does: no window
// takes it for a backpack item, and the slot and the picture travel with it.
TEST_F(MailWindowsTest, ASlotsItemIsDraggedOutAsAMailItem) {
    m_Player.GetItemAreaMain()->PutItem(30, kMwPotion, 5);
    m_pWrite->ShowWindow(eShow_Show, 0);
    m_pWrite->SetMailFlag(2);
    ASSERT_TRUE(m_pWrite->AttachItem(4, kMwPotion, 30));
    SDragData data;
    ASSERT_EQ(m_pWrite->AskDragData(4, &data), 1);
    EXPECT_EQ(data.m_wSourceKind, 9);
    EXPECT_EQ(data.m_wDragType, 1);
    EXPECT_EQ(data.m_byShortcut, 0);
    EXPECT_EQ(data.m_dwItemId, kMwPotion);
    EXPECT_EQ(data.m_wSlotIndex, 4);
    EXPECT_EQ(data.m_pSourceWindow, m_pWrite);
    EXPECT_EQ(data.m_strPicName, KBasicString(u"ITEM.P001"));
    SDragData empty;
    EXPECT_EQ(m_pWrite->AskDragData(3, &empty), 0) << "an empty slot gives nothing";
}

// The slots' missing-record line names the attachment form; a money kind
// other than gold and silver shows no picture and leaves the box's texts,
// and the kind label still shows the box's money text.
TEST_F(MailWindowsTest, TheOneSlotFormsLineAndAnUnknownMoneyKind) {
    DebugLevel().Show(true);
    auto lastLine = [] {
        const auto& lines = KOrvansWindowManager::s_pChannelSetDlg->Lines();
        return lines.empty() ? std::u16string() : std::u16string(lines.back().m_strText.View());
    };
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    for (int slots : {6, 1}) {
        SCOPED_TRACE(slots);
        Switches().Set(FO_ENABLECHINAMAILUI, slots == 6);
        m_pWrite->InitWindow();
        m_pWrite->ClearData();
        m_pWrite->m_aSlot[0].itemId = 150;  // no item record
        m_pWrite->UpdateAttachItemIcon();
        EXPECT_EQ(lastLine(), slots == 6 ? u"Debug: UpdateAttachItemIcon() m_zoAttachItem.unItemID"
                                         : u"Debug: UpdateAttachItemIcon() m_oAttachItem.unItemID");
        // The read window names its form the same way.
        read->m_aSlot[0].itemId = 150;
        read->UpdateAttachItemIcon();
        EXPECT_EQ(lastLine(), slots == 6 ? u"Debug：UpdateAttachItemIcon() m_zoAttachItem.unItemID"
                                         : u"Debug：UpdateAttachItemIcon() m_oAttachItem.unItemID");
    }
    DebugLevel().Show(false);
    Switches().Set(FO_ENABLECHINAMAILUI, 1);
    m_pWrite->InitWindow();
    m_pWrite->SetGoldType(1);
    EXPECT_EQ(m_pBox->FixString(23), u"<13078>");
    EXPECT_FALSE(m_pWrite->m_apGoldPic[1]->IsHidden());
    m_pBox->SetFixString(23, KBasicString(u"coins"));
    Switches().Set(FO_SETGENERALNPCGOLDTYPE, 3);
    m_pWrite->SetGoldType(2);  // not set: the general kind, 3
    EXPECT_TRUE(m_pWrite->m_apGoldPic[0]->IsHidden());
    EXPECT_TRUE(m_pWrite->m_apGoldPic[1]->IsHidden());
    EXPECT_EQ(m_pBox->FixString(23), u"coins") << "no text changes";
    ASSERT_EQ(m_pWrite->m_pKindLabel->GetLines().size(), 1u);
    EXPECT_EQ(m_pWrite->m_pKindLabel->GetLines()[0], u"coins");
}

TEST_F(MailWindowsTest, AnUnmailableItemIsRefusedAndAReplacedOneIsGivenBack) {
    m_Player.GetItemAreaMain()->PutItem(3, kMwLocked, 1);
    m_Player.GetItemAreaMain()->PutItem(4, kMwSword, 1);
    m_pWrite->ClearData();
    m_pWrite->SetMailFlag(2);
    EXPECT_FALSE(m_pWrite->AttachItem(0, kMwLocked, 3));
    EXPECT_EQ(m_pWrite->m_aSlot[0].itemId, 0u);
    EXPECT_FALSE(m_pWrite->AttachItem(0, kMwSword, 9));  // not in that slot
    EXPECT_TRUE(m_pWrite->AttachItem(0, kMwSword, 4));
    EXPECT_EQ(m_pWrite->Postage(), 30);
    m_pWrite->UpdateAttachGold(1, 5001);
    EXPECT_EQ(m_pWrite->Postage(), 45);
    m_pWrite->UpdateAttachGold(1, -5);  // refused: the money stays
    EXPECT_EQ(m_pWrite->m_nMoney, 5001);
}

// A system mail of neither notice kind, read after one of the first kind,
// shows no notice: not the notice of the mail read before.
TEST_F(MailWindowsTest, ASystemMailOfNeitherNoticeKindShowsNoNoticeAfterAFlaggedOne) {
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 1, 1, 0x60)), 0);
    SUIMAILCONTENT flagged;
    flagged.byMailListType = EMLT_Receive;
    flagged.byFlags = 0x18;
    flagged.strSubject = KBasicString(u"Hi");
    read->UpdateData(flagged);
    ASSERT_EQ(read->m_strNotice.View(), u"<13029>");
    SUIMAILCONTENT plain = flagged;
    plain.byFlags = 0x08;  // a system mail of neither kind
    read->UpdateData(plain);
    EXPECT_TRUE(read->m_strNotice.IsEmpty());
    read->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    read->RenderWindow(KPoint{0, 0}, 0);
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls)
        EXPECT_FALSE(call.name == "DrawText" && call.text == u"<13029>") << "the first mail's notice";
}

TEST_F(MailWindowsTest, ReplyingFillsTheWriteWindowWithTheSender) {
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 1, 1, 77)), 0);
    SUIMAILCONTENT detail;
    detail.byFlags = 2;
    detail.strSender = KBasicString(u"Bob");
    detail.strSubject = KBasicString(u"Hello");
    detail.strText = KBasicString(u"Text");
    detail.wContextStrLen = 4;
    detail.dwValue = 100;
    read->UpdateData(detail);
    EXPECT_EQ(read->m_qwMailUID, 77u);
    read->OnReplyMail();
    EXPECT_EQ(m_pWrite->m_pReceiverEdit->GetWindowText(), u"Bob");
    EXPECT_EQ(m_pWrite->m_byFlags, 0x04);
    EXPECT_EQ(m_pWrite->m_nMoney, 0);
    // Write-again is only for returned mails.
    read->OnRewriteMail();
    EXPECT_EQ(m_pWrite->m_byFlags, 0x04);
}

// A mail whose attachment cannot be read stops its update; the slots and
// the id of the mail read before are gone by then, so no take or delete
// names that other mail.
TEST_F(MailWindowsTest, AnUnreadableAttachmentLeavesNothingOfTheMailReadBefore) {
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 1, 1, 77)), 0);
    SUIMAILCONTENT first;
    first.byFlags = 2;
    first.attachments[3].itemLength = 17;
    first.attachments[3].item[0] = uint8_t(kMwPotion);
    first.attachments[3].item[3] = 1;
    first.attachments[3].item[6] = 7;  // merge id 7
    read->UpdateData(first);
    ASSERT_EQ(read->m_aSlot[3].itemId, kMwPotion);
    ASSERT_EQ(read->m_qwMailUID, 77u);
    SUIMAILCONTENT second;
    second.byFlags = 2;
    second.attachments[0].itemLength = 3;
    second.attachments[0].item.fill(0xFF);
    second.dwValue = 100;
    read->UpdateData(second);
    EXPECT_EQ(read->m_aSlot[3].itemId, 0u);
    EXPECT_EQ(read->m_qwMailUID, 0u);
    // Without a known mail no take or delete goes out.
    Sent().Clear();
    read->OnGetAttachGold();
    read->OnGetAttachItem();
    EXPECT_TRUE(SentOf(kMwMail).empty());
    EXPECT_EQ(read->m_nAttachedMoney, 100);
    // The write window given the same two mails: the slot after the
    // unreadable record keeps nothing of the mail given before.
    m_pWrite->UpdateData(first);
    ASSERT_EQ(m_pWrite->m_aSlot[3].itemId, kMwPotion);
    // The icon's 16-bit value is the item's merge id, which its link and
    // preview read.
    ASSERT_NE(m_pWrite->m_apIcon[3], nullptr);
    EXPECT_EQ(m_pWrite->m_apIcon[3]->m_wSourceIndex, 7);
    m_pWrite->UpdateData(second);
    EXPECT_EQ(m_pWrite->m_aSlot[3].itemId, 0u);
    EXPECT_EQ(m_pWrite->m_apIcon[3]->m_dwItemId, 0u);
    EXPECT_EQ(m_pWrite->m_apIcon[3]->m_wSourceIndex, 0);
}

TEST_F(MailWindowsTest, TakingGoldWaitsForTheAnswerAndStopsAtTheCap) {
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    for (int i = 0; i < 8; ++i) read->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
    read->InitWindow();
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 1, 1, 5)), 0);
    SUIMAILCONTENT detail;
    detail.byFlags = 2;
    detail.dwValue = 100;
    read->UpdateData(detail);
    EXPECT_EQ(read->m_pGoldBtn->m_nButtonState, 0);
    read->OnDeleteMail();
    EXPECT_TRUE(Shown(13065));
    m_Player.m_nGold = 2140000000 - 99;
    Sent().Clear();
    read->OnGetAttachGold();
    EXPECT_TRUE(Shown(13060));
    EXPECT_TRUE(SentOf(kMwMail).empty());
    // Gold at the top of its 64 bits is over the cap too; the sum never wraps.
    m_Player.m_nGold = std::numeric_limits<int64_t>::max();
    read->OnGetAttachGold();
    EXPECT_TRUE(SentOf(kMwMail).empty());
    m_Player.m_nGold = 2140000000 - 100;  // exactly to the cap
    read->OnGetAttachGold();
    ASSERT_EQ(SentOf(kMwMail).size(), 1u);
    EXPECT_EQ(SentOf(kMwMail)[0].byCmdType, 5);
    // The money stays until the answer; a refusal gives the button back.
    EXPECT_EQ(read->m_nAttachedMoney, 100);
    EXPECT_EQ(read->m_pGoldBtn->m_nButtonState, 2);
    EXPECT_EQ(Send(kMwMail, 6, SocialPayload(4).U8(0, 5).U8(1, 10)), 0);
    EXPECT_EQ(read->m_nAttachedMoney, 100);
    EXPECT_EQ(read->m_pGoldBtn->m_nButtonState, 0);
    read->OnGetAttachGold();
    EXPECT_EQ(Send(kMwMail, 6, SocialPayload(4).U8(0, 5).U8(1, 0)), 0);
    EXPECT_EQ(read->m_nAttachedMoney, 0);
    EXPECT_EQ(read->m_pGoldBtn->m_nButtonState, 2);
}

TEST_F(MailWindowsTest, TakingItemsNeedsRoomForEachAndAPlaceForEverySlot) {
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 1, 1, 5)), 0);
    read->UpdateData(SUIMAILCONTENT());
    read->m_aSlot[0].itemId = kMwSword;
    read->m_aSlot[0].count = 1;
    read->m_aSlot[1].itemId = kMwPotion;
    read->m_aSlot[1].count = 3;
    // A full backpack: no room at all.
    CItemAreaMain* area = m_Player.GetItemAreaMain();
    area->SetMaxArea(2);
    area->PutItem(0, kMwSword, 1);
    area->PutItem(1, kMwSword, 1);
    Sent().Clear();
    read->OnGetAttachItem();
    EXPECT_TRUE(Shown(13059));
    EXPECT_TRUE(SentOf(kMwMail).empty());
    EXPECT_EQ(read->m_aSlot[0].itemId, kMwSword);
}

TEST_F(MailWindowsTest, GiftSlotsShareAStackUntilItIsFull) {
    auto* gift = Make<KOrvanGiveGiftMailDlg_NEW>(u"KOrvanGiveGiftMailDlg_NEW");
    AddSendChildren(gift, false);
    gift->InitWindow();
    Make<KOrvanBackpackMainDlg>(u"KOrvanBackpackMainDlg");
    CItemAreaMain* area = m_Player.GetItemAreaMain();
    area->PutItem(5, kMwPotion, 20);
    area->PutItem(9, kMwPotion, 20);
    area->PutItem(12, kMwSword, 1);
    area->PutItem(13, kMwSword, 1);
    area->PutItem(14, kMwSword, 1);
    ASSERT_TRUE(gift->SetSendMailItem(kMwPotion, 10, 4));
    std::vector<int> stacks;
    for (int i = 0; i < 4; ++i) stacks.push_back(gift->m_aSlot[i].backpackIndex);
    EXPECT_EQ(stacks, (std::vector<int>{5, 5, 5, 9}));
    // Without flag 8 each slot takes the next stack.
    gift->ClearData();
    ASSERT_TRUE(gift->SetSendMailItem(kMwSword, 1, 3));
    stacks.clear();
    for (int i = 0; i < 3; ++i) stacks.push_back(gift->m_aSlot[i].backpackIndex);
    EXPECT_EQ(stacks, (std::vector<int>{12, 13, 14}));
    // More slots than stacks: logged, nothing kept.
    gift->ClearData();
    KLogCapture log;
    EXPECT_FALSE(gift->SetSendMailItem(kMwSword, 1, 4));
    EXPECT_TRUE(log.Contains(u"has no stack"));
    EXPECT_EQ(gift->m_aSlot[0].itemId, 0u);
    // The number of slots is the mall's byte: 0 fills no slot of the six,
    // and a number past six fills the six.
    gift->ClearData();
    EXPECT_TRUE(gift->SetSendMailItem(kMwPotion, 10, 0));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(gift->m_aSlot[i].itemId, 0u) << i;
    EXPECT_TRUE(gift->m_apIcon[0]->IsHidden());
    gift->ClearData();
    EXPECT_TRUE(gift->SetSendMailItem(kMwPotion, 5, 200));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(gift->m_aSlot[i].itemId, kMwPotion) << i;
    gift->ClearData();
    // The money maximum is capped at 100,000.
    m_Player.m_nGold = 5000000;
    gift->SetGoldType(0);
    gift->UpdateRenderString();
    EXPECT_EQ(gift->MoneyMaximum(), 100000);
    // The gift mail is kind 2.
    ASSERT_TRUE(gift->SetSendMailItem(kMwPotion, 10, 1));
    gift->m_pReceiverEdit->SetWindowText(KBasicString(u"Ann"), 0);
    gift->m_pSubjectREdit->SetDefaultContent(KBasicString(u"For you"));
    Sent().Clear();
    EXPECT_EQ(gift->OnSendMail(), 0);
    ASSERT_EQ(Sends().size(), 1u);
    EXPECT_EQ(Sends()[0].payload[200], 2);
    EXPECT_EQ(Sends()[0].payload[201], 2);
}

TEST_F(MailWindowsTest, ThePickerTakesOnlyTheAskingWindowsOfTheShownFamily) {
    KOrvanSocialMemberSelectDlg* picker = LaidOutPicker();
    picker->SetRequestDlgKind(1806);
    picker->SetRequestDlgKind(1799);  // refused: kept 1806
    EXPECT_EQ(picker->GetRequestDlgKind(), 1806);
    picker->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(picker->m_pGuildBtn->m_nButtonState, 2);  // no guild
    picker->OnSwitchPage3();
    EXPECT_EQ(picker->m_PageManager.GetCurrentPage(), static_cast<KPropertyPageBase*>(picker->m_pFriendPage));
    EXPECT_TRUE(picker->DeliverName(KBasicString(u"Bob")));
    EXPECT_EQ(m_pWrite->m_pReceiverEdit->GetWindowText(), u"Bob");
    EXPECT_TRUE(picker->IsHidden());
    // The old write window gets no name while the new windows are on.
    picker->ShowWindow(eShow_Show, 0);
    picker->SetRequestDlgKind(1798);
    EXPECT_FALSE(picker->DeliverName(KBasicString(u"Ann")));
    EXPECT_FALSE(picker->IsHidden());
    EXPECT_EQ(m_pWrite->m_pReceiverEdit->GetWindowText(), u"Bob");
    // The friend page says which family of mail window does not match.
    DebugLevel().Show(true);
    const struct {
        int32_t kind;
        int newMail;
        const char16_t* line;
    } mismatches[] = {
        {1798, 1, u"EOrvansDialogKinds=[eDialog_WriteMailDlg] 已開啟新信件UI!! ERROR!!"},
        {1808, 0, u"EOrvansDialogKinds=[eDialog_GiveGiftMailDlg_NEW] 未開啟新信件UI!! ERROR!!"},
    };
    for (const auto& c : mismatches) {
        Switches().Set(FO_ENABLENEWMAILUI, c.newMail);
        picker->SetRequestDlgKind(c.kind);
        picker->m_pFriendPage->UpdateButtonString();
        EXPECT_TRUE(InChat(c.line)) << c.kind;
    }
    DebugLevel().Show(false);
    Switches().Set(FO_ENABLENEWMAILUI, 1);
}

TEST_F(MailWindowsTest, ThePickersGuildPageListsTheTableAndHandsTheNameOver) {
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    guild->m_bHasGuild = 1;
    guild->m_pGuildInfo = std::make_unique<CGuildInfo>();
    guild->m_pGuildInfo->m_wMemberCount = 16;
    for (int i = 0; i < 16; ++i) {
        auto m = std::make_unique<SGuildMemberInfo>();
        m->m_strName = KBasicString(std::u16string_view(i == 15 ? std::u16string(u"Ayla") : u"M" + SocialU16(std::to_string(i))));
        m->m_byOnline = i % 2;
        guild->m_pGuildInfo->m_apMembers[i] = std::move(m);
    }
    auto* picker = Make<KOrvanSocialMemberSelectDlg>(u"KOrvanSocialMemberSelectDlg");
    picker->AddClientWindow(u"KFriendSelectPage", 0, 0, 300, 300, 0, 1);
    auto* page = static_cast<KGuildSelectPage*>(picker->AddClientWindow(u"KGuildSelectPage", 0, 0, 300, 300, 0, 1));
    picker->AddClientWindow(u"KWindowBase", 0, 0, 1, 1, 0, 1);
    picker->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
    picker->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
    for (int i = 0; i < 15; ++i)
        static_cast<KSubGuildSelectLine*>(page->AddClientWindow(u"KSubGuildSelectLine", 0, 20 * i, 280, 18, 0, 1))
            ->m_wSubID = uint16_t(i);
    for (int i = 0; i < 4; ++i) page->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
    page->InitWindow();
    picker->InitWindow();
    ASSERT_EQ(page->Lines(), 15);

    // Captions by the asking window and the mail switch.
    struct Caption {
        int32_t kind;
        int newMail;
        const char16_t* caption;
    } captions[] = {{1806, 1, u"<13072>"}, {1806, 0, u""}, {1798, 0, u"<13072>"}, {1798, 1, u""},
                    {2052, 0, u"<13073>"}, {2087, 1, u"<13073>"}};
    for (const Caption& c : captions) {
        SCOPED_TRACE(c.kind);
        Switches().Set(FO_ENABLENEWMAILUI, c.newMail);
        page->m_strCaption.Empty();
        picker->SetRequestDlgKind(c.kind);
        page->UpdateButtonString();
        EXPECT_EQ(std::u16string(page->m_strCaption.View()), c.caption);
    }
    // A caption that is not set names the mail window that asked in the
    // wrong family, or says the asking window is none of the table's.
    DebugLevel().Show(true);
    picker->m_nRequestDlgKind = 1540;  // no window the picker serves
    page->UpdateButtonString();
    EXPECT_TRUE(InChat(u"Debug: KGuildSelectPage::UpdateButtonString() EOrvansDialogKinds"));
    EXPECT_FALSE(InChat(u"Debug: KGuildSelectPage::UpdateButtonString() EOrvansDialogKinds="));
    const struct {
        int32_t kind;
        int newMail;
        const char16_t* line;
    } mismatches[] = {
        {1798, 1, u"Debug: KGuildSelectPage::UpdateButtonString() EOrvansDialogKinds=[eDialog_WriteMailDlg] 已開啟新信件UI!! ERROR!!"},
        {1804, 1, u"Debug: KGuildSelectPage::UpdateButtonString() EOrvansDialogKinds=[eDialog_GiveGiftMailDlg] 已開啟新信件UI!! ERROR!!"},
        {1806, 0, u"Debug: KGuildSelectPage::UpdateButtonString() EOrvansDialogKinds=[eDialog_WriteMailDlg_NEW] 未開啟新信件UI!! ERROR!!"},
        {1808, 0, u"Debug: KGuildSelectPage::UpdateButtonString() EOrvansDialogKinds=[eDialog_GiveGiftMailDlg_NEW] 未開啟新信件UI!! ERROR!!"},
    };
    for (const auto& c : mismatches) {
        SCOPED_TRACE(c.kind);
        Switches().Set(FO_ENABLENEWMAILUI, c.newMail);
        picker->SetRequestDlgKind(c.kind);
        page->UpdateButtonString();
        EXPECT_TRUE(InChat(c.line));
    }
    DebugLevel().Show(false);
    Switches().Set(FO_ENABLENEWMAILUI, 1);

    // Sixteen members: two pages, the second shows one line; the selection
    // survives paging.
    Sent().Clear();
    page->UpdateMemberData();
    EXPECT_EQ(page->m_pDecideBtn->m_nButtonState, 2);
    EXPECT_EQ(std::u16string(page->m_vecLines[0]->m_strState.View()), u"<3024>");
    EXPECT_EQ(std::u16string(page->m_vecLines[1]->m_strState.View()), u"<3023>");
    EXPECT_EQ(page->m_vecLines[0]->m_strPicture, KBasicString(u"SOCIAL.SOC023"));
    page->OnCommand((29u << 16) | 1u, 3);
    EXPECT_EQ(page->m_nSelectMember, 3);
    page->OnBtnNextPage();
    EXPECT_EQ(page->m_nPage, 1);
    EXPECT_FALSE(page->m_vecLines[0]->IsHidden());
    EXPECT_TRUE(page->m_vecLines[1]->IsHidden());
    EXPECT_EQ(page->m_pDecideBtn->m_nButtonState, 0);
    for (KSubGuildSelectLine* line : page->m_vecLines) EXPECT_EQ(line->m_bSelected, 0);
    page->OnBtnNextPage();  // past the last: nothing sent
    const auto pages = SentOf(26);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].byCmdType, 62);
    EXPECT_EQ(pages[0].payload[0], 29);
    EXPECT_EQ(pages[0].payload[2], 1);
    {
        KLogCapture log;
        EXPECT_EQ(page->OnCommand((29u << 16) | 1u, 15), 0);  // past the page
    }
    EXPECT_EQ(page->m_nSelectMember, 3);

    // The decide button hands "Ayla" to the new write window and closes.
    page->OnCommand((29u << 16) | 1u, 0);
    picker->SetRequestDlgKind(1806);
    picker->ShowWindow(eShow_Show, 0);
    page->OnDecideMember();
    EXPECT_EQ(m_pWrite->m_pReceiverEdit->GetWindowText(), u"Ayla");
    EXPECT_TRUE(picker->IsHidden());
    // The old window is not served while the new ones are on: the picker stays.
    picker->ShowWindow(eShow_Show, 0);
    picker->SetRequestDlgKind(1798);
    page->OnDecideMember();
    EXPECT_FALSE(picker->IsHidden());
    // An asking window outside the table gets nothing, with the page's own
    // debug line.
    DebugLevel().Show(true);
    picker->m_nRequestDlgKind = 1540;
    page->OnDecideMember();
    EXPECT_TRUE(InChat(u"Debug: KGuildSelectPage::OnDecideMember() EOrvansDialogKinds"));
    EXPECT_FALSE(picker->IsHidden());
    DebugLevel().Show(false);

    // In a faded picker the counts, the page text and a line's name and
    // state stay opaque white, at their places.
    page->ShowWindow(eShow_Show, 0);
    page->UpdateMemberData();
    KSubGuildSelectLine* line = page->m_vecLines[0];
    ASSERT_FALSE(line->IsHidden());
    for (KWindowBase* faded : {static_cast<KWindowBase*>(page), static_cast<KWindowBase*>(line)}) {
        faded->m_byAlphaMode = 2;
        faded->m_byAlphaLevel = 90;
        faded->m_bNeedCalculateAlpha = 1;
    }
    EngineTestRenderer renderer;
    page->RenderWindow(KPoint{0, 0}, 0);
    KBasicString lineText = line->m_strName;
    lineText += u" ";
    lineText += line->m_strState;
    const struct {
        std::u16string text;
        double x, y;
    } texts[] = {{std::u16string(page->m_strCount.View()), 10, 10},
                 {std::u16string(page->m_strPage.View()), 11, 308},
                 {std::u16string(lineText.View()), 20, 3}};
    for (const auto& t : texts) {
        SCOPED_TRACE(int(t.y));
        bool drawn = false;
        for (const auto& call : renderer.Calls("DrawText")) {
            if (call.text != t.text) continue;
            drawn = true;
            EXPECT_EQ(uint32_t(call.args[2]), 0xFFFFFFFFu) << "opaque white";
            EXPECT_EQ(call.args[0], t.x);
            EXPECT_EQ(call.args[1], t.y);
        }
        EXPECT_TRUE(drawn);
    }
}

TEST_F(MailWindowsTest, TheSaveFolderIsTestedAndStored) {
    KConfigTokenBase settings;
    ValueScope<KConfigTokenBase* (*)()> get(SGamePlaySettings::s_pfnInterfaceSettings, nullptr);
    static KConfigTokenBase* s_pSettings = nullptr;
    static int s_nSaves = 0;
    s_pSettings = &settings;
    s_nSaves = 0;
    SGamePlaySettings::s_pfnInterfaceSettings = [] { return s_pSettings; };
    ValueScope<int32_t (*)()> save(SGamePlaySettings::s_pfnSaveInterfaceSettings, [] { return ++s_nSaves, 0; });
    auto* dialog = Make<KOrvanMailSavePathDlg>(u"KOrvanMailSavePathDlg");
    dialog->AddClientWindow(u"KWindowBase", 0, 0, 1, 1, 0, 1);
    dialog->AddClientWindow(u"KEdit", 0, 0, 300, 18, 0, 1);
    dialog->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
    dialog->InitWindow();
    // No "Message" folder yet: the edit is empty.
    ValueScope<char16_t> folder(g_szGameFolderPath[0], u'\0');
    dialog->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(dialog->m_pPathEdit->GetWindowText(), u"");
    // A path that is no folder is refused; nothing stored.
    dialog->m_pPathEdit->SetWindowText(KBasicString(u"NoSuchFolder"), 0);
    EXPECT_EQ(dialog->OnSavePath(), -1);
    EXPECT_TRUE(Shown(13081));
    EXPECT_EQ(s_nSaves, 0);
    // A folder is stored even though the settings had no such section.
    std::filesystem::create_directories(m_Tree.Game() / "Mails");
    const std::u16string path = (m_Tree.Game() / "Mails").u16string();
    dialog->m_pPathEdit->SetWindowText(KBasicString(std::u16string_view(path)), 0);
    EXPECT_EQ(dialog->OnSavePath(), 0);
    EXPECT_TRUE(Shown(13082));
    EXPECT_EQ(s_nSaves, 1);
    KBasicString stored;
    EXPECT_EQ(settings.GetVarValue(KBasicString(u"MAILOPTIONSAVE"), KBasicString(u"SAVEPATH"), stored), KCONFIG_FOUND);
    EXPECT_EQ(stored, KBasicString(std::u16string_view(path)));
    EXPECT_TRUE(dialog->IsHidden());
    EXPECT_EQ(KOrvanMailSavePathDlg::StoredFolder(), KBasicString(std::u16string_view(path)));
    // The edit is plain text: a typed path keeps the "\T" of its folder
    // names, which would otherwise start a text code.
    dialog->m_pPathEdit->SetWindowText(KBasicString(), 0);
    dialog->m_pPathEdit->OnChar(u"C:\\Temp\\Tales");
    EXPECT_EQ(dialog->m_pPathEdit->GetWindowText(), u"C:\\Temp\\Tales");
}

// The save folder window draws only while the mail box of the form in use
// exists: with the new form's box made it draws its edit's folder, and with
// the old form chosen (whose box 1799 this fixture never made) nothing.
TEST_F(MailWindowsTest, TheSaveFolderWindowDrawsOnlyBesideTheMailBoxOfTheFormInUse) {
    auto* dialog = Make<KOrvanMailSavePathDlg>(u"KOrvanMailSavePathDlg");
    dialog->AddClientWindow(u"KWindowBase", 0, 0, 1, 1, 0, 1);
    dialog->AddClientWindow(u"KEdit", 10, 10, 300, 18, 0, 1);
    dialog->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
    dialog->InitWindow();
    dialog->m_pPathEdit->SetWindowText(KBasicString(u"MailsHere"), 0);
    dialog->m_bHidden = 0;
    EngineTestRenderer renderer;
    auto drawsSomething = [&] {
        renderer.ClearCalls();
        dialog->RenderWindow(KPoint{0, 0}, 0);
        return !renderer.m_vecCalls.empty();
    };
    for (const auto& [newMail, draws] : {std::pair{1, true}, std::pair{0, false}}) {
        SCOPED_TRACE(newMail);
        Switches().Set(FO_ENABLENEWMAILUI, newMail);
        EXPECT_EQ(drawsSomething(), draws);
    }
}

TEST_F(MailWindowsTest, WindowsWithoutTheirChildrenAndBadDetailsDoNotBreak) {
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    auto* gift = Make<KOrvanGiveGiftMailDlg_NEW>(u"KOrvanGiveGiftMailDlg_NEW");
    // An unreadable attachment stops the update with a log line.
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 1, 1, 5)), 0);
    SUIMAILCONTENT detail;
    detail.byFlags = 2;
    detail.attachments[0].itemLength = 3;
    detail.attachments[0].item.fill(0xFF);
    KLogCapture log;
    read->UpdateData(detail);
    EXPECT_TRUE(log.Contains(u"unreadable"));
    read->OnGetAttachItem();
    read->OnGetAttachGold();
    read->OnDeleteMail();
    read->OnReplyMail();
    gift->OnSendMail();
    EXPECT_FALSE(gift->SetSendMailItem(999, 1, 1));
    EXPECT_TRUE(Shown(13067));
}

TEST_F(MailWindowsTest, AnEntryThatNeverArrivedAndAnUnknownItemAreLogLines) {
    // Nine mails counted, only the first page received: the second page's
    // two entries are missing.
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 9, 7, 1)), 0);
    KLogCapture log;
    m_pPage1->SetNowPage(1);
    m_pPage1->UpdateMemberData();
    EXPECT_TRUE(log.Contains(u"never arrived"));
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(m_pPage1->m_apLine[i]->IsHidden()) << i;
    EXPECT_EQ(m_pPage1->PageText(), u"2 / 2");
    EXPECT_FALSE(InChat(u"Debug：UpdateMemberData() GetMailListData")) << "debug output off";
    // With debug output on the page also shows its debug line, once.
    DebugLevel().Set(kDebugMessageLevelOn);
    m_pPage1->UpdateMemberData();
    size_t shown = 0;
    for (const auto& chatLine : KOrvansWindowManager::s_pChannelSetDlg->Lines())
        if (std::u16string(chatLine.m_strText.View()).find(u"Debug：UpdateMemberData() GetMailListData") !=
            std::u16string::npos)
            ++shown;
    EXPECT_EQ(shown, 1u) << "once for the two missing entries";
    DebugLevel().Set(kDebugMessageLevelOff);
    // A readable attachment of an item the table does not know.
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    SUIMAILCONTENT detail;
    detail.byFlags = 2;
    detail.attachments[0].itemLength = 17;
    detail.attachments[0].item[0] = 150;  // item 150: no row
    detail.attachments[0].item[3] = 1;
    read->UpdateData(detail);
    EXPECT_EQ(read->m_aSlot[0].itemId, 150u);
    EXPECT_TRUE(log.Contains(u"is not in the item table"));
    // The line's tips: the read state, the number, the attachment mark.
    KSubMailListLine* line = m_pPage1->m_apLine[0];
    m_pPage1->SetNowPage(0);
    m_pPage1->UpdateMemberData();
    EXPECT_TRUE(line->BuildTip(0));
    EXPECT_TRUE(line->BuildTip(1));
    EXPECT_TRUE(line->BuildTip(2));
    EXPECT_FALSE(line->BuildTip(3));
}

// An attachment whose item the table lacks stops the slot pass of the read
// and the write window, and one that cannot be read stops the reading; the
// icons then not shown again are hidden, so none keeps the picture of the
// mail shown before.
TEST_F(MailWindowsTest, AnUnknownAttachmentHidesTheIconsThePassDoesNotReach) {
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 1, 1, 77)), 0);
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    for (int i = 0; i < 8; ++i) read->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
    read->AddClientWindow(u"KLabel", 0, 0, 100, 16, 0, 1);
    read->AddClientWindow(u"KRichEditor", 0, 0, 300, 18, 0, 1);
    read->AddClientWindow(u"KEdit", 0, 0, 100, 18, 0, 1);
    read->AddClientWindow(u"KRichEditor", 0, 0, 400, 200, 0, 1);
    read->AddClientWindow(u"KScrollBar", 0, 0, 16, 200, 0, 1);
    read->AddClientWindow(u"KWindowBase", 0, 0, 1, 1, 0, 1);
    for (int i = 0; i < 6; ++i) read->AddClientWindow(u"KItemPicture", 40 * i, 500, 36, 36, 0, 1);
    read->InitWindow();
    auto mail = [](uint32_t item, int slot) {
        SUIMAILCONTENT content;
        content.byFlags = 2;
        content.attachments[size_t(slot)].itemLength = 17;
        content.attachments[size_t(slot)].item[0] = uint8_t(item);
        content.attachments[size_t(slot)].item[3] = 1;
        return content;
    };
    struct SCase {
        const char* name;
        std::function<void(const SUIMAILCONTENT&)> update;
        KItemPicture* const* icons;
    };
    const SCase cases[] = {
        {"read", [&](const SUIMAILCONTENT& m) { read->UpdateData(m); }, read->m_apIcon},
        {"write", [&](const SUIMAILCONTENT& m) { m_pWrite->UpdateData(m); }, m_pWrite->m_apIcon},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.icons[3], nullptr);
        c.update(mail(kMwPotion, 3));
        ASSERT_FALSE(c.icons[3]->IsHidden()) << "the potion is shown";
        c.update(mail(150, 0));  // item 150: no row
        for (int i = 0; i < 6; ++i) EXPECT_TRUE(c.icons[i]->IsHidden()) << i;
        // A record that cannot be read stops the reading before the icon
        // pass: the potion shown before is hidden all the same.
        c.update(mail(kMwPotion, 3));
        ASSERT_FALSE(c.icons[3]->IsHidden());
        SUIMAILCONTENT unreadable;
        unreadable.byFlags = 2;
        unreadable.attachments[0].itemLength = 3;
        unreadable.attachments[0].item.fill(0xFF);
        c.update(unreadable);
        EXPECT_TRUE(c.icons[3]->IsHidden());
    }
}

TEST_F(MailWindowsTest, TheOldWriteWindowTakesAPlainTitleAndTwelveRows) {
    auto* old = Make<KOrvanWriteMailDlg>(u"KOrvanWriteMailDlg");
    AddSendChildren(old, true, true);
    old->InitWindow();
    EXPECT_EQ(old->GetDialogKind(), 1798);
    ASSERT_NE(old->m_pSubjectEdit, nullptr);
    EXPECT_EQ(old->m_pSubjectREdit, nullptr);
    ASSERT_NE(old->m_pScrollBar, nullptr);
    EXPECT_EQ(old->m_pScrollBar->m_nViewRange, 12);
    EXPECT_EQ(m_pWrite->m_pScrollBar->m_nViewRange, 11);
    EXPECT_EQ(old->m_pScrollBar->m_nPage, 12) << "a track click turns a view of rows";
    EXPECT_EQ(m_pWrite->m_pScrollBar->m_nPage, 11);
    EXPECT_EQ(old->m_pKindLabel->m_nLabelWidth, 425);
    EXPECT_NE(m_pWrite->m_pKindLabel->m_nLabelWidth, 425);
    struct SCase {
        int slots;
        const char16_t* old;
        const char16_t* latest;
    };
    for (const SCase& c : {SCase{6, u"NMAIL.MAIL003CN", u"NMAIL02.MAIL003CN"}, SCase{1, u"NMAIL.MAIL003", u"NMAIL02.MAIL003"}}) {
        SCOPED_TRACE(c.slots);
        Switches().Set(FO_ENABLECHINAMAILUI, c.slots == 6);
        old->InitWindow();
        m_pWrite->InitWindow();
        EXPECT_EQ(old->Background(), c.old);
        EXPECT_EQ(m_pWrite->Background(), c.latest);
    }
    Switches().Set(FO_ENABLECHINAMAILUI, 1);
    old->InitWindow();

    // A reply fills the plain title; the mail goes out with it and the old
    // window shows its own mail box (1799), not the new one.
    SUIMAILCONTENT reply;
    reply.byFlags = 0x04;
    reply.strSecondName = KBasicString(u"Ann");
    reply.strSubject = KBasicString(u"Re: Hi");
    old->UpdateData(reply);
    EXPECT_EQ(old->m_pSubjectEdit->GetWindowText(), u"Re: Hi");
    old->ShowWindow(eShow_Show, 0);
    Sent().Clear();
    ASSERT_EQ(old->OnSendMail(), 0);
    ASSERT_EQ(Sends().size(), 1u);
    EXPECT_EQ(Sends()[0].payload[0], 6);
    EXPECT_EQ(Sends()[0].payload[200], 4);
    EXPECT_TRUE(old->IsHidden());
    EXPECT_TRUE(m_pBox->IsHidden());
    // A title of 81 is refused with the old window's own line.
    old->m_pSubjectEdit->SetWindowText(KBasicString(std::u16string(81, u'a')), 0);
    Sent().Clear();
    EXPECT_EQ(old->OnSendMail(), 1);
    EXPECT_TRUE(Sends().empty());
    old->ClearData();
    EXPECT_TRUE(old->m_pSubjectEdit->GetWindowText().IsEmpty());
}

TEST_F(MailWindowsTest, ALongItemNameBecomesTheOldTitleButNotTheNewOne) {
    Switches().Set(FO_ENABLEMAILSAVEPATH, 1);
    const std::u16string name(80, u'n');
    AddItem(kMwSword, 0, 0, name.c_str());
    m_Player.GetItemAreaMain()->PutItem(3, kMwSword, 1);
    auto* old = Make<KOrvanWriteMailDlg>(u"KOrvanWriteMailDlg");
    AddSendChildren(old, true, true);
    old->InitWindow();
    for (KOrvanWriteMailDlg* window : {old, static_cast<KOrvanWriteMailDlg*>(m_pWrite)}) {
        const bool isOld = window == old;
        SCOPED_TRACE(isOld);
        window->ClearData();
        window->SetMailFlag(2);
        ASSERT_TRUE(window->AttachItem(0, kMwSword, 3));
        window->m_pReceiverEdit->SetWindowText(KBasicString(u"Ann"), 0);
        if (window->m_pREditContent) window->m_pREditContent->ClearContent();
        Sent().Clear();
        // The old window writes the name in without a length test; the new
        // one refuses a default title counted at 80.
        EXPECT_EQ(window->OnSendMail(), isOld ? 0 : 1);
        EXPECT_EQ(Sends().size(), isOld ? 1u : 0u);
        if (isOld) EXPECT_EQ(window->Title(), KBasicString(std::u16string_view(name)));
    }
}

TEST_F(MailWindowsTest, OnlyTheOldFamilysPickerTurnGoesToTheOldWindow) {
    auto* old = Make<KOrvanWriteMailDlg>(u"KOrvanWriteMailDlg");
    AddSendChildren(old, true, true);
    old->InitWindow();
    auto* picker = Make<KOrvanSocialMemberSelectDlg>(u"KOrvanSocialMemberSelectDlg");
    picker->AddClientWindow(u"KFriendSelectPage", 0, 0, 300, 300, 0, 1);
    picker->AddClientWindow(u"KGuildSelectPage", 0, 0, 300, 300, 0, 1);
    picker->InitWindow();
    for (int newMail : {1, 0}) {
        SCOPED_TRACE(newMail);
        Switches().Set(FO_ENABLENEWMAILUI, newMail);
        picker->SetRequestDlgKind(1798);
        EXPECT_EQ(picker->DeliverName(KBasicString(u"Cid")), newMail == 0);
        EXPECT_EQ(old->m_pReceiverEdit->GetWindowText().IsEmpty(), newMail == 1);
    }
}

TEST_F(MailWindowsTest, ALoanIsGivenBackOnlyWhileTheBackpackStillLendsTheSlotsCount) {
    auto* backpack = Make<KOrvanBackpackMainDlg>(u"KOrvanBackpackMainDlg");
    m_Player.GetItemAreaMain()->PutItem(30, kMwPotion, 5);
    struct SCase {
        const char* what;
        int slots;
        int extraLent;  // lent to the slot besides the mail's count
        int lentAfter;
    };
    const SCase cases[] = {
        {"six slots, the mail's count alone", 6, 0, 0},
        {"six slots, another loan on the stack", 6, 2, 7},
        {"one slot: the backpack item's count", 1, 2, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Switches().Set(FO_ENABLECHINAMAILUI, c.slots == 6);
        m_pWrite->InitWindow();
        backpack->ClearDragCount();
        m_pWrite->ClearData();
        m_pWrite->SetMailFlag(2);
        ASSERT_TRUE(m_pWrite->AttachItem(0, kMwPotion, 30));
        EXPECT_EQ(backpack->GetDragCount(kMwPotion, 30), 5);
        if (c.extraLent) backpack->SetDragCount(kMwPotion, 30, c.extraLent);
        EXPECT_TRUE(m_pWrite->DetachItem(0));
        EXPECT_EQ(m_pWrite->m_aSlot[0].itemId, 0u);
        EXPECT_EQ(backpack->GetDragCount(kMwPotion, 30), c.lentAfter);
    }
    Switches().Set(FO_ENABLECHINAMAILUI, 1);
}

TEST_F(MailWindowsTest, TheSlotsTipNamesWhereTheItemIsWhileDebugOutputIsOn) {
    m_Player.GetItemAreaMain()->PutItem(30, kMwPotion, 5);
    m_pItems->m_arrpItemAttr[kMwPotion]->wClassify = 200;  // an item with a plain tip
    m_pWrite->ClearData();
    m_pWrite->SetMailFlag(2);
    ASSERT_TRUE(m_pWrite->AttachItem(2, kMwPotion, 30));
    SUIMAILCONTENT again;
    again.byFlags = 0x42;
    again.strSecondName = KBasicString(u"Ann");
    struct SCase {
        const char* what;
        bool debug;
        bool resend;
        const char* line;
    };
    const SCase cases[] = {
        {"a backpack item", true, false, "(揹包位置=30, nIndex=2)"},
        {"a backpack item, debug off", false, false, nullptr},
        {"a mail's copy", true, true, "(Mail Attached Item)"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        ValueScope<int32_t> debug(DebugMessageLevel, c.debug ? kDebugMessageLevelOn : kDebugMessageLevelOff);
        if (c.resend) {
            CCompItemData copy;
            copy.SetItemID(kMwPotion);
            copy.SetCount(3);
            m_pWrite->m_byFlags = 0x42;
            m_pWrite->m_aCopy[2] = copy;
        }
        KFormattedTextData* tip = nullptr;
        ASSERT_EQ(m_pWrite->QueryTipData(m_pWrite->m_apIcon[2], &tip, nullptr, nullptr, 0), 0);
        ASSERT_NE(tip, nullptr);
        const std::string dump = TipDump::Dump(*tip);
        EXPECT_EQ(dump.find("(揹包位置") != std::string::npos, c.line && !c.resend) << dump;
        EXPECT_EQ(dump.find("(Mail Attached Item)") != std::string::npos, c.resend) << dump;
        if (c.line) EXPECT_NE(dump.find(c.line), std::string::npos) << dump;
    }
}

// The picker takes every mouse and key event, so nothing under it (the
// scene, the window that asked) receives one while it is up.
TEST_F(MailWindowsTest, ThePickerTakesEveryMouseAndKeyEvent) {
    auto* picker = Make<KOrvanSocialMemberSelectDlg>(u"KOrvanSocialMemberSelectDlg");
    picker->InitWindow();
    picker->ShowWindow(eShow_Show, 0);
    const KPoint origin{0, 0}, cursor{5, 5};
    EXPECT_EQ(picker->OnLButtonDown(origin, cursor), 1);
    EXPECT_EQ(picker->OnLButtonUp(origin, cursor), 1);
    EXPECT_EQ(picker->OnRButtonDown(origin, cursor), 1);
    EXPECT_EQ(picker->OnRButtonUp(origin, cursor), 1);
    EXPECT_EQ(picker->OnLButtonClick(origin, cursor), 1);
    EXPECT_EQ(picker->OnRButtonClick(origin, cursor), 1);
    EXPECT_EQ(picker->OnLButtonDBClick(origin, cursor), 1);
    EXPECT_EQ(picker->OnRButtonDBClick(origin, cursor), 1);
    EXPECT_EQ(picker->OnMouseMove(origin, cursor, 1, 1), 1);
    EXPECT_EQ(picker->OnMouseWheel(-1), 1);
    EXPECT_EQ(picker->OnKey(30), 1);
}

// The send-and-back page draws picture B, then picture A, under itself (not
// as children), its texts, its children and, with debug output on, the
// list's count and the return-marked mails at its right.
TEST_F(MailWindowsTest, TheSentPageDrawsItsPicturesUnderItselfAndItsDebugCounts) {
    const char16_t* names[2] = {u"NMAIL.PICA", u"NMAIL.PICB"};
    for (const char16_t* name : names) {
        ASSERT_TRUE(GiveBackPicture(m_pPage2->AddClientWindow(u"KWindowBase", 0, 0, 400, 500, 0, 1), name));
    }
    m_pPage2->InitWindow();
    ASSERT_NE(m_pPage2->m_pPicB, nullptr);
    EXPECT_TRUE(m_pPage2->m_pPicA->IsHidden()) << "not drawn as a child";
    m_pBox->ShowWindow(eShow_Show, 0);
    m_pBox->OnSwitchPage2();
    ASSERT_FALSE(m_pPage2->IsHidden());
    EngineTestRenderer renderer;
    auto order = [&] {
        std::vector<std::u16string> out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (out.empty() || out.back() != call.text)
                if (call.text == u"NMAIL.PICA" || call.text == u"NMAIL.PICB") out.push_back(call.text);
        return out;
    };
    m_pPage2->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(order(), (std::vector<std::u16string>{u"NMAIL.PICB", u"NMAIL.PICA"}));
    auto debug = [&] {
        std::vector<std::u16string> out;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text.rfind(u"(DEBUG)", 0) == 0) out.push_back(call.text);
        return out;
    };
    EXPECT_TRUE(debug().empty());
    DebugLevel().Set(kDebugMessageLevelOn);
    renderer.ClearCalls();
    m_pPage2->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(debug(), (std::vector<std::u16string>{u"(DEBUG) RealMailCount=0", u"(DEBUG) ReceiveRescissionCount=0"}));
    // The counts follow the mail manager without a dirty notice: drawn live
    // over the box's cache and never into it (an old count would stay
    // there under the new one), grey in the page's alpha.
    m_pPage2->m_byAlphaMode = 2;
    m_pPage2->m_byAlphaLevel = 90;
    m_pPage2->m_bNeedCalculateAlpha = 1;
    struct SPass {
        int32_t cached, mode;
        bool drawn;
    };
    for (const SPass& p : {SPass{0, 0, true}, SPass{1, 1, false}, SPass{1, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "cached " << p.cached << ", mode " << p.mode);
        m_pPage2->m_bCached = p.cached;
        renderer.ClearCalls();
        m_pPage2->RenderWindow(KPoint{0, 0}, p.mode);
        EXPECT_EQ(debug().size(), p.drawn ? 2u : 0u);
        const double grey = double(m_pPage2->GetAlphaLevel(0)) * 16777216.0 + 130 * 65536.0 + 130 * 256.0 + 140;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text.rfind(u"(DEBUG)", 0) == 0) EXPECT_EQ(call.args[2], grey);
    }
    EXPECT_EQ(m_pPage2->GetAlphaLevel(0), 90);
}


// The mail box draws its capacity line live over its cached picture and
// under its pages: fixed string 17 ending at x + 410 and the shown page's
// capacity at x + 420, both at y + 48, in size 14, white with the box's
// alpha; a page drawing over it stays visible.
TEST_F(MailWindowsTest, TheMailBoxDrawsItsCapacityLineUnderItsPages) {
    m_pBox->MoveTo(30, 20, 0);
    m_pBox->ShowWindow(eShow_Show, 0);
    ASSERT_EQ(m_pBox->m_PageManager.GetCurrentPage(), m_pPage1);
    // A child that draws a text of its own on the screen each frame.
    SLiveTextChild child;
    m_pBox->AttachClientWindow(&child);
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 1.0f;
    m_pBox->RenderWindow(KPoint{0, 0}, 0);
    child.DetachFrom(m_pBox);
    struct SDrawn {
        bool inCache = false;
        double x = 0, y = 0, argb = 0, size = 0;
        size_t at = 0;
    };
    SDrawn label, capacity, live;
    bool inCache = false;
    size_t n = 0;
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls) {
        if (call.name == "SetRenderTarget") inCache = true;
        else if (call.name == "RestoreRenderTarget") inCache = false;
        else if (call.name == "DrawText") {
            const SDrawn drawn{inCache, call.args[0], call.args[1], call.args[2], call.args[5], ++n};
            if (call.text == u"<13014>") label = drawn;
            if (call.text == m_pPage1->CapacityText().View()) capacity = drawn;
            if (call.text == u"live" && !inCache) live = drawn;
        }
    }
    ASSERT_NE(label.at, 0u) << "the capacity label is drawn";
    ASSERT_NE(capacity.at, 0u) << "the capacity is drawn";
    ASSERT_NE(live.at, 0u) << "the live child drew";
    const double white = double(m_pBox->GetAlphaLevel(0)) * 16777216.0 + 255 * 65536.0 + 255 * 256.0 + 255;
    EXPECT_FALSE(label.inCache);
    EXPECT_EQ(label.x, 30 + 410 - 7);
    EXPECT_EQ(label.y, 20 + 48);
    EXPECT_EQ(label.argb, white);
    EXPECT_EQ(label.size, 14);
    EXPECT_EQ(capacity.x, 30 + 420);
    EXPECT_EQ(capacity.y, 20 + 48);
    EXPECT_EQ(capacity.size, 14);
    EXPECT_LT(label.at, live.at) << "the capacity line under the live children";
    EXPECT_LT(capacity.at, live.at) << "the capacity line under the live children";
}


// The read window draws a system mail's notice right-aligned so that it
// ends at x + 476, at y + 45, in light blue with the window's alpha, and its
// labels at their own places (13026 at 36/76, the kind at 36/104, 13027 at
// 39/357, 13028 at 39/480), white, size 14, each at the window's place plus
// its offset alone.
TEST_F(MailWindowsTest, TheReadWindowDrawsASystemMailsNoticeAndItsLabelsAtTheirPlaces) {
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 1, 1, 0x60)), 0);
    SUIMAILCONTENT detail;
    detail.byMailListType = EMLT_Receive;
    detail.byFlags = 0x18;  // a system mail of the first notice kind
    detail.byRow = 0;
    detail.strSubject = KBasicString(u"Hi");
    read->UpdateData(detail);
    ASSERT_EQ(read->m_strNotice.View(), u"<13029>");
    read->MoveTo(30, 20, 0);
    read->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 1.0f;
    read->RenderWindow(KPoint{0, 0}, 0);
    struct SDrawn {
        std::u16string text;
        double x, y, argb, size;
    };
    std::vector<SDrawn> drawn;
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls)
        if (call.name == "DrawText" && !call.text.empty())
            drawn.push_back({std::u16string(call.text), call.args[0], call.args[1], call.args[2], call.args[5]});
    const double alpha = double(read->GetAlphaLevel(0)) * 16777216.0;
    const double white = alpha + 255 * 65536.0 + 255 * 256.0 + 255;
    const double blue = alpha + 106 * 65536.0 + 231 * 256.0 + 253;
    const std::vector<SDrawn> expected = {
        {u"<13029>", 30 + 476 - 7, 20 + 45, blue, 14},  {u"<13026>", 30 + 36, 20 + 76, white, 14},
        {u"<13005>", 30 + 36, 20 + 104, white, 14},     {u"<13027>", 30 + 39, 20 + 357, white, 14},
        {u"<13028>", 30 + 39, 20 + 480, white, 14},
    };
    for (const SDrawn& want : expected) {
        SCOPED_TRACE(std::string(want.text.begin(), want.text.end()));
        const auto it = std::find_if(drawn.begin(), drawn.end(), [&](const SDrawn& d) { return d.text == want.text; });
        ASSERT_NE(it, drawn.end()) << "drawn";
        EXPECT_EQ(it->x, want.x);
        EXPECT_EQ(it->y, want.y);
        EXPECT_EQ(it->argb, want.argb);
        EXPECT_EQ(it->size, want.size);
    }
}


// The mail box opens on the received page whichever page it was closed on,
// asking for the page that list showed last; a tab asks for its list again
// even when its page is shown, and a disabled tab asks nothing; the close
// (and Escape) hides the read and write windows with the box and ends the
// mail function (2, 7, 0).
TEST_F(MailWindowsTest, TheMailBoxOpensOnTheReceivedPageAndItsCloseEndsTheMailFunction) {
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    ASSERT_NE(read, nullptr);
    static std::vector<std::vector<int32_t>> s_vecCalls;
    s_vecCalls.clear();
    ASSERT_NE(KPlayerFace::s_pAnswers, nullptr);
    SPlayerFaceAnswers answers = *KPlayerFace::s_pAnswers;
    answers.ToggleNpcFuncView = [](KPlayerBase*, int32_t mode, int32_t kind, int32_t value) {
        s_vecCalls.push_back({mode, kind, value});
    };
    ValueScope<const SPlayerFaceAnswers*> faces(KPlayerFace::s_pAnswers, &answers);
    using Requests = std::vector<std::vector<int32_t>>;
    // {list type, page} of each list request (24/1) since the last clear.
    auto requests = [&] {
        Requests out;
        for (const SSentGameMessage& m : SentOf(kMwMail))
            if (m.byCmdType == 1 && m.payload.size() >= 3) out.push_back({m.payload[2], m.payload[1]});
        Sent().Clear();
        return out;
    };
    auto tabs = [&] { return std::vector<int32_t>{m_pBox->m_pTab1->m_nButtonState, m_pBox->m_pTab2->m_nButtonState}; };
    m_pPage1->m_nNowPage = 2;
    Sent().Clear();
    struct SStep {
        const char* what;
        std::function<void()> act;
        Requests sent;
        KMailListPage* current;
        std::vector<int32_t> tabStates;
    } const steps[] = {
        {"opened", [&] { m_pBox->ShowWindow(eShow_Show, 0); }, {{0, 2}}, m_pPage1, {1, 0}},
        {"sent tab", [&] { m_pBox->OnSwitchPage2(); }, {{1, 0}}, m_pPage2, {0, 1}},
        {"sent tab again", [&] { m_pBox->OnSwitchPage2(); }, {{1, 0}}, m_pPage2, {0, 1}},
        {"closed on the sent page and opened", [&] {
             m_pBox->ShowWindow(eShow_Hide, 0);
             m_pBox->ShowWindow(eShow_Show, 0);
         }, {{0, 2}}, m_pPage1, {1, 0}},
        {"received tab", [&] { m_pBox->OnSwitchPage1(); }, {{0, 2}}, m_pPage1, {1, 0}},
        {"disabled sent tab", [&] {
             m_pBox->m_pTab2->SetButtonDefaultState(2);
             m_pBox->OnSwitchPage2();
         }, {}, m_pPage1, {1, 2}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(requests(), step.sent);
        EXPECT_EQ(m_pBox->m_PageManager.GetCurrentPage(), step.current);
        EXPECT_EQ(tabs(), step.tabStates);
    }
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close button");
        m_pBox->ShowWindow(eShow_Show, 0);
        read->ShowWindow(eShow_Show, 0);
        m_pWrite->ShowWindow(eShow_Show, 0);
        ASSERT_FALSE(read->IsHidden());
        ASSERT_FALSE(m_pWrite->IsHidden());
        s_vecCalls.clear();
        if (escape)
            m_pBox->OnCancel();
        else
            m_pBox->OnClose();
        EXPECT_TRUE(m_pBox->IsHidden());
        EXPECT_TRUE(read->IsHidden());
        EXPECT_TRUE(m_pWrite->IsHidden());
        EXPECT_EQ(s_vecCalls, (std::vector<std::vector<int32_t>>{{2, 7, 0}}));
    }
    s_vecCalls.clear();
}
// The gift window's slot tip ends, while debug output is on, with where the
// item lies in the backpack; the one-item layout names no slot.
TEST_F(MailWindowsTest, TheGiftSlotsTipNamesTheBackpackPlaceWhileDebugOutputIsOn) {
    m_pItems->m_arrpItemAttr[kMwPotion]->wClassify = 200;  // an item with a plain tip
    m_Player.GetItemAreaMain()->PutItem(5, kMwPotion, 20);
    struct SCase {
        bool sixSlots;
        bool debug;
        const char* line;
    };
    const SCase cases[] = {
        {true, true, "(揹包位置=5, nIndex=1)"},
        {false, true, "(揹包位置=5)"},
        {true, false, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "debug off");
        Switches().Set(FO_ENABLECHINAMAILUI, c.sixSlots);
        auto* gift = Make<KOrvanGiveGiftMailDlg_NEW>(u"KOrvanGiveGiftMailDlg_NEW");
        AddSendChildren(gift, false);
        gift->InitWindow();
        const int32_t slot = c.sixSlots ? 1 : 0;
        gift->m_aSlot[slot].itemId = kMwPotion;
        gift->m_aSlot[slot].backpackIndex = 5;
        gift->m_aSlot[slot].count = 10;
        ValueScope<int32_t> debug(DebugMessageLevel, c.debug ? kDebugMessageLevelOn : kDebugMessageLevelOff);
        KFormattedTextData* tip = nullptr;
        ASSERT_EQ(gift->QueryTipData(gift->m_apIcon[slot], &tip, nullptr, nullptr, slot), 0);
        ASSERT_NE(tip, nullptr);
        const std::string dump = TipDump::Dump(*tip);
        EXPECT_EQ(dump.find("(揹包位置") != std::string::npos, c.line != nullptr) << dump;
        if (c.line) EXPECT_NE(dump.find(c.line), std::string::npos) << dump;
        UI().Manager()->DestroyKDialog(gift);
    }
    Switches().Set(FO_ENABLECHINAMAILUI, 1);
}

// The picker's guild page draws its back picture over the picker in the
// cache pass, before its texts.
TEST_F(MailWindowsTest, ThePickersGuildPageDrawsItsBackOverThePicker) {
    auto* picker = Make<KOrvanSocialMemberSelectDlg>(u"KOrvanSocialMemberSelectDlg");
    picker->AddClientWindow(u"KFriendSelectPage", 0, 0, 300, 300, 0, 1);
    auto* page = static_cast<KGuildSelectPage*>(picker->AddClientWindow(u"KGuildSelectPage", 10, 10, 280, 280, 0, 1));
    page->InitWindow();
    ASSERT_TRUE(GiveBackPicture(page, u"NSOCIAL.PICK"));
    page->m_bHidden = 0;
    EngineTestRenderer renderer;
    page->RenderWindow(KPoint{0, 0}, 1);
    EXPECT_NEAR(TileExtent(renderer, u"NSOCIAL.PICK").right, double(picker->m_nWidth), 0.01);
    const std::vector<std::string> order = renderer.Sequence();
    EXPECT_LT(std::find(order.begin(), order.end(), "DrawTileName") - order.begin(),
              std::find(order.begin(), order.end(), "DrawText") - order.begin());
}

// A picker line draws its name and state, then its hover and selection
// pictures at its own corner, whatever place the layout gives them.
TEST_F(MailWindowsTest, ThePickersGuildLineDrawsItsPicturesOverItsTextAtItsCorner) {
    auto* picker = Make<KOrvanSocialMemberSelectDlg>(u"KOrvanSocialMemberSelectDlg");
    auto* page = static_cast<KGuildSelectPage*>(picker->AddClientWindow(u"KGuildSelectPage", 10, 10, 280, 280, 0, 1));
    auto* line = static_cast<KSubGuildSelectLine*>(page->AddClientWindow(u"KSubGuildSelectLine", 4, 30, 260, 18, 0, 1));
    KWindowBase* hover = line->AddClientWindow(u"KWindowBase", 6, 1, 260, 18, 0, 1);
    KWindowBase* select = line->AddClientWindow(u"KWindowBase", 6, 1, 260, 18, 0, 1);
    ASSERT_TRUE(GiveBackPicture(hover, u"NSOCIAL.HOVER"));
    ASSERT_TRUE(GiveBackPicture(select, u"NSOCIAL.SELECT"));
    line->InitWindow();
    line->m_bHidden = 0;
    line->m_strName = KBasicString(u"Ayla");
    line->m_bHover = 1;
    line->m_bSelected = 1;
    EngineTestRenderer renderer;
    line->RenderWindow(KPoint{14, 40}, 0);
    EXPECT_TRUE(DrewTileAt(renderer, u"NSOCIAL.HOVER", 18, 70));
    EXPECT_TRUE(DrewTileAt(renderer, u"NSOCIAL.SELECT", 18, 70));
    const int64_t text = CallIndex(renderer, "DrawText");
    ASSERT_GE(text, 0);
    EXPECT_LT(text, CallIndex(renderer, "DrawTileName", u"NSOCIAL.HOVER"));
}

// The old gift mail (1804) is the family's plain-title form: the mall's gift
// opens it while the new mail windows are off (1808 while they are on), its
// title is the edit the gift's title goes into, an over-long title stops
// with its own debug line, and the picker's name reaches it only in its
// family.
TEST_F(MailWindowsTest, TheOldGiftWindowTakesThePlainTitleAndTheGiftWhileTheNewMailIsOff) {
    auto* old = Make<KOrvanGiveGiftMailDlg>(u"KOrvanGiveGiftMailDlg");
    AddSendChildren(old, false, true);
    old->InitWindow();
    auto* latest = Make<KOrvanGiveGiftMailDlg_NEW>(u"KOrvanGiveGiftMailDlg_NEW");
    AddSendChildren(latest, false);
    latest->InitWindow();
    EXPECT_EQ(old->GetDialogKind(), 1804);
    EXPECT_EQ(latest->GetDialogKind(), 1808);
    for (int six : {1, 0}) {
        SCOPED_TRACE(six);
        Switches().Set(FO_ENABLECHINAMAILUI, six);
        old->InitWindow();
        latest->InitWindow();
        EXPECT_EQ(old->Background(), six ? u"NMAIL.MAIL003CN" : u"NMAIL.MAIL003");
        EXPECT_EQ(latest->Background(), six ? u"NMAIL02.MAIL003CN" : u"NMAIL02.MAIL003");
    }
    Switches().Set(FO_ENABLECHINAMAILUI, 1);
    old->InitWindow();
    latest->InitWindow();
    ASSERT_NE(old->m_pSubjectEdit, nullptr);
    EXPECT_EQ(old->m_pSubjectREdit, nullptr);
    EXPECT_EQ(KOrvanGiveGiftMailDlg::Find(), old);
    Make<KOrvanBackpackMainDlg>(u"KOrvanBackpackMainDlg");
    m_Player.GetItemAreaMain()->PutItem(5, kMwPotion, 20);
    ASSERT_NE(CIBShopManager::s_pfnOpenGiftMail, nullptr);
    for (int newMail : {0, 1}) {
        SCOPED_TRACE(newMail);
        Switches().Set(FO_ENABLENEWMAILUI, newMail);
        old->ShowWindow(eShow_Hide, 0);
        latest->ShowWindow(eShow_Hide, 0);
        CIBShopManager::s_pfnOpenGiftMail(kMwPotion, 10, 1);
        KOrvanGiveGiftMailDlg* opened = newMail ? static_cast<KOrvanGiveGiftMailDlg*>(latest) : old;
        KOrvanGiveGiftMailDlg* other = newMail ? old : static_cast<KOrvanGiveGiftMailDlg*>(latest);
        EXPECT_FALSE(opened->IsHidden());
        EXPECT_TRUE(other->IsHidden());
        EXPECT_EQ(opened->m_aSlot[0].itemId, kMwPotion);
        EXPECT_EQ(other->m_aSlot[0].itemId, 0u);
        opened->OnClose();
    }
    Switches().Set(FO_ENABLENEWMAILUI, 0);
    old->ClearData();
    ASSERT_TRUE(old->SetSendMailItem(kMwPotion, 10, 1));
    old->m_pReceiverEdit->SetWindowText(KBasicString(u"Ann"), 0);
    // A title of 81 characters stops with the plain edit's line.
    const std::u16string longTitle(81, u't');
    old->m_pSubjectEdit->SetWindowText(KBasicString(std::u16string_view(longTitle)), 0);
    Sent().Clear();
    KLogCapture log;
    EXPECT_EQ(old->OnSendMail(), 1);
    EXPECT_TRUE(Sends().empty());
    old->m_pSubjectEdit->SetWindowText(KBasicString(u"For you"), 0);
    EXPECT_EQ(old->Title(), KBasicString(u"For you"));
    EXPECT_EQ(old->OnSendMail(), 0);
    ASSERT_EQ(Sends().size(), 1u);
    EXPECT_EQ(Sends()[0].payload[200], 2);
    EXPECT_TRUE(old->IsHidden());
    EXPECT_TRUE(old->Title().IsEmpty()) << "sent: cleared";
    // The picker's name reaches the old window only while the new mail is off.
    auto* picker = Make<KOrvanSocialMemberSelectDlg>(u"KOrvanSocialMemberSelectDlg");
    picker->AddClientWindow(u"KFriendSelectPage", 0, 0, 300, 300, 0, 1);
    picker->AddClientWindow(u"KGuildSelectPage", 0, 0, 300, 300, 0, 1);
    picker->InitWindow();
    picker->SetRequestDlgKind(1804);
    EXPECT_TRUE(picker->DeliverName(KBasicString(u"Bob")));
    EXPECT_EQ(old->m_pReceiverEdit->GetWindowText(), u"Bob");
    Switches().Set(FO_ENABLENEWMAILUI, 1);
    picker->SetRequestDlgKind(1804);
    EXPECT_FALSE(picker->DeliverName(KBasicString(u"Cy")));
}

// The gift mail draws the mail box's money label with its amount in the
// amount's money colour, and the text label at (39, 480).
TEST_F(MailWindowsTest, TheGiftMailDrawsTheMoneyLabelsAmountInItsColourAndTheTextLabelBelow) {
    auto* gift = Make<KOrvanGiveGiftMailDlg_NEW>(u"KOrvanGiveGiftMailDlg_NEW");
    AddSendChildren(gift, false);
    gift->InitWindow();
    m_pBox->SetFixString(22, KBasicString(u"Gold 12,000"));
    m_pBox->SetFixString(24, KBasicString(u"Words"));
    gift->m_bHidden = 0;
    EngineTestRenderer renderer;
    gift->RenderWindow(KPoint{0, 0}, 0);
    const int32_t x = gift->m_nX, y = gift->m_nY;
    bool words = false, amount = false;
    for (const auto& call : renderer.Calls("DrawText")) {
        if (call.text == u"Words") {
            words = true;
            EXPECT_EQ(call.args[0], x + 39);
            EXPECT_EQ(call.args[1], y + 480);
        }
        if (call.text == u"12,000") {
            amount = true;
            EXPECT_EQ(call.args[2], double(GetMoneyAmountDifferColor(KBasicString(u"12,000")).ToARGB()));
        }
    }
    EXPECT_TRUE(words);
    EXPECT_TRUE(amount);
}

// The old mail family (ENABLENEWMAILUI 0): the box 1799 with its own pages
// and lines, the read window 1797 and the write window 1798 work with one
// another and leave the _NEW windows alone.
TEST_F(MailWindowsTest, TheOldFormsWorkWithTheirOwnBoxPagesLinesAndWindows) {
    auto* box = Make<KOrvanMailDlg>(u"KOrvanMailDlg");
    for (int i = 0; i < 3; ++i) box->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
    auto* page1 = static_cast<KMailListPage*>(box->AddClientWindow(u"KMailReceivePage", 0, 0, 400, 500, 0, 1));
    auto* page2 = static_cast<KMailListPage*>(box->AddClientWindow(u"KMailSendAndBackPage", 0, 0, 400, 500, 0, 1));
    box->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    box->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    for (KMailListPage* page : {page1, page2}) {
        for (int i = 0; i < page->LinesPerPage(); ++i) {
            auto* line = static_cast<KSubMailListLine*>(
                page->AddClientWindow(u"KSubMailListLine", 0, 60 * i, 460, 58, 0, 1));
            line->m_wSubID = uint16_t(i);
            line->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
            line->AddClientWindow(u"KRichEditor", 40, 20, 300, 18, 0, 1);
            line->InitWindow();
        }
        for (int i = 0; i < 4; ++i) page->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
        page->InitWindow();
    }
    box->InitWindow();
    auto* write = Make<KOrvanWriteMailDlg>(u"KOrvanWriteMailDlg");
    AddSendChildren(write, true, true);
    write->InitWindow();
    auto* read = Make<KOrvanReadMailDlg>(u"KOrvanReadMailDlg");
    for (int i = 0; i < 8; ++i) read->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
    read->AddClientWindow(u"KLabel", 0, 0, 100, 16, 0, 1);
    read->AddClientWindow(u"KLabel", 0, 0, 300, 16, 0, 1);  // the old form's plain title
    read->AddClientWindow(u"KEdit", 0, 0, 100, 18, 0, 1);
    read->AddClientWindow(u"KRichEditor", 0, 0, 400, 200, 0, 1);
    read->AddClientWindow(u"KScrollBar", 0, 0, 16, 200, 0, 1);
    read->InitWindow();

    EXPECT_EQ(box->GetDialogKind(), 1799);
    EXPECT_EQ(box->FixString(0), u"NMAIL.MAIL005");
    EXPECT_EQ(box->FixString(1), u"NMAIL.MAIL004");
    EXPECT_EQ(box->FixString(2), u"NMAIL.MAIL002");
    EXPECT_EQ(read->GetDialogKind(), 1797);
    ASSERT_NE(read->m_pTitleLabel, nullptr);
    EXPECT_EQ(read->m_pTitleView, nullptr);
    EXPECT_EQ(read->m_pScrollBar->m_nViewRange, 12);
    EXPECT_EQ(page1->LinesPerPage(), 7);
    EXPECT_EQ(page2->LinesPerPage(), 6);

    // With the switch off the mail manager fills the old box's page.
    Switches().Set(FO_ENABLENEWMAILUI, 0);
    EXPECT_EQ(KOrvanMailDlg::Current(), box);
    EXPECT_EQ(KOrvanReadMailDlg::Current(), read);
    const std::u16string title(45, u't');
    SocialPayload list = MwPage(0, 0, 1, 1, 40);
    list.Text(8 + 12, title);
    const int32_t newUpdates = m_pPage1->m_nUpdates;
    ASSERT_EQ(Send(kMwMail, 1, list), 0);
    EXPECT_EQ(m_pPage1->m_nUpdates, newUpdates);
    KSubMailListLine* line = page1->m_apLine[0];
    EXPECT_FALSE(line->IsHidden());
    EXPECT_EQ(line->m_strSender, u"Bob");
    EXPECT_EQ(line->m_strTitle, KBasicString(std::u16string_view(title)));  // not cut as in the _NEW line
    EXPECT_TRUE(line->BuildTip(0));
    EXPECT_FALSE(line->BuildTip(1));  // the number and the attachment mark are drawn, not tips
    KVector<KBasicString> drawn;
    line->GetDrawnTexts(drawn);
    EXPECT_TRUE(std::find(drawn.begin(), drawn.end(), KBasicString(u"0")) != drawn.end());  // the number text

    // A debug line names the page's own class.
    {
        ValueScope<int32_t> debug(DebugMessageLevel, kDebugMessageLevelOn);
        page2->OnCommand((20u << 16) | uint32_t(eCmd_LClick), 9);
        EXPECT_TRUE(InChat(u"DEBUG: KMailSendAndBackPage::OnCommand() Line eCmd_LClick, wSubID"));
        m_pPage2->OnCommand((20u << 16) | uint32_t(eCmd_LDBClick), 9);
        EXPECT_TRUE(InChat(u"DEBUG: KMailSendAndBackPage_NEW::OnCommand() Line eCmd_LDBClick, wSubID"));
    }

    // A double click hides the old box and asks for the mail; the write
    // button opens the old write window.
    box->ShowWindow(eShow_Show, 0);
    m_pBox->ShowWindow(eShow_Show, 0);
    Sent().Clear();
    page1->OnCommand((20u << 16) | uint32_t(eCmd_LDBClick), 0);
    EXPECT_TRUE(box->IsHidden());
    EXPECT_FALSE(m_pBox->IsHidden());
    EXPECT_EQ(SentOf(kMwMail).size(), 1u);
    page1->OnWriteMail();
    EXPECT_FALSE(write->IsHidden());
    EXPECT_TRUE(m_pWrite->IsHidden());

    // The old read window puts the title into its label and replies into
    // the old write window.
    SUIMAILCONTENT detail;
    detail.byFlags = 2;
    detail.strSender = KBasicString(u"Bob");
    detail.strSubject = KBasicString(u"Hello");
    read->UpdateData(detail);
    EXPECT_EQ(read->m_pTitleLabel->GetStaticText(0), u"Hello");
    read->OnReplyMail();
    EXPECT_EQ(write->m_pReceiverEdit->GetWindowText(), u"Bob");
    EXPECT_EQ(m_pWrite->m_pReceiverEdit->GetWindowText(), u"");

    // Closing the old box hides the old read and write windows only (and
    // ends the NPC's mail function through the NPC menu).
    ASSERT_NE(Make<KOrvanNpcMenuDlg>(u"KOrvanNpcMenuDlg"), nullptr);
    read->ShowWindow(eShow_Show, 0);
    write->ShowWindow(eShow_Show, 0);
    m_pWrite->ShowWindow(eShow_Show, 0);
    box->ShowWindow(eShow_Show, 0);
    box->OnCancel();
    EXPECT_TRUE(read->IsHidden());
    EXPECT_TRUE(write->IsHidden());
    EXPECT_FALSE(m_pWrite->IsHidden());
    Switches().Set(FO_ENABLENEWMAILUI, 1);
}

// The read window's take-items button and background follow the layout's
// slots, in each form.
TEST_F(MailWindowsTest, TheReadWindowsItemButtonAndBackgroundFollowTheSlots) {
    auto* old = Make<KOrvanReadMailDlg>(u"KOrvanReadMailDlg");
    auto* latest = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    for (KOrvanReadMailDlg* read : {old, static_cast<KOrvanReadMailDlg*>(latest)})
        for (int i = 0; i < 8; ++i) read->AddClientWindow(u"KButton", 0, 0, 70, 30, 0, 1);
    struct SCase {
        int slots;
        int32_t width;
        const char16_t* old;
        const char16_t* latest;
    };
    for (const SCase& c : {SCase{6, 59, u"NMAIL.MAIL003CN", u"NMAIL02.MAIL003CN"},
                           SCase{1, 85, u"NMAIL.MAIL003", u"NMAIL02.MAIL003"}}) {
        SCOPED_TRACE(c.slots);
        Switches().Set(FO_ENABLECHINAMAILUI, c.slots == 6);
        for (KOrvanReadMailDlg* read : {old, static_cast<KOrvanReadMailDlg*>(latest)}) {
            read->InitWindow();
            ASSERT_NE(read->m_pItemBtn, nullptr);
            EXPECT_EQ(read->m_pItemBtn->m_nWidth, c.width);
            EXPECT_EQ(read->m_pItemBtn->m_nHeight, 24);
        }
        EXPECT_EQ(old->Background(), c.old);
        EXPECT_EQ(latest->Background(), c.latest);
    }
    Switches().Set(FO_ENABLECHINAMAILUI, 1);
}

// The picker is a top-level window, drawn in pass 0 as the window manager
// draws it: before its cache is built again its two pages move back to the
// front of its children, under its buttons.
TEST_F(MailWindowsTest, ThePickerDrawnTopLevelPutsItsPagesBackUnderItsButtons) {
    KOrvanSocialMemberSelectDlg* picker = LaidOutPicker();
    picker->ShowWindow(eShow_Show, 0);
    KVector<KWindowBase*>& children = picker->m_vecChild;
    const std::vector<KWindowBase*> pages{picker->m_pFriendPage, picker->m_pGuildPage};
    for (size_t moved = 0; moved < pages.size(); ++moved) {
        SCOPED_TRACE(moved);
        ASSERT_NE(pages[moved], nullptr);
        for (int32_t j = 0; j < children.Count(); ++j)
            if (children[j] == pages[moved]) {
                children.EraseAt(j);
                break;
            }
        children.PushBack(pages[moved]);
        picker->OnDirtyNotify();
        picker->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(children[0], pages[0]);
        EXPECT_EQ(children[1], pages[1]);
        EXPECT_EQ(children[children.Count() - 1], static_cast<KWindowBase*>(picker->m_pGuildBtn));
    }
}

// The read and gift windows draw their labels over the background and
// under their children: a hovered button's caption, drawn live each frame,
// stands over the label it covers. (The write window's lines are children
// of their own: TheWriteWindowsSixLinesAreItsLabels.)
TEST_F(MailWindowsTest, TheMailWindowsLabelsLieUnderTheirChildren) {
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    for (int i = 0; i < 8; ++i) read->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
    read->InitWindow();
    auto* gift = Make<KOrvanGiveGiftMailDlg_NEW>(u"KOrvanGiveGiftMailDlg_NEW");
    AddSendChildren(gift, false);
    gift->InitWindow();
    m_pBox->SetFixString(29, KBasicString(u"Label A"));
    m_pBox->SetFixString(24, KBasicString(u"Label A"));
    struct SCase {
        const char* name;
        KDialogBase* window;
    };
    for (const SCase& c : {SCase{"read", read}, SCase{"gift", gift}}) {
        SCOPED_TRACE(c.name);
        auto* close = dynamic_cast<KButtonBase*>(c.window->m_vecChild[0]);
        ASSERT_NE(close, nullptr);
        if (close->m_vecStaticText.Count() == 0)
            close->AddStaticText(KBasicString(u"Close"), 4, 4, KColor{255, 255, 255, 255}, KColor{255, 0, 0, 0});
        c.window->SetRelativePos(100, 40);
        c.window->m_bHidden = 0;
        EngineTestRenderer renderer;
        c.window->RenderWindow(KPoint{0, 0}, 0);  // fills the cache
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            close->m_nDisplayState = eButtonState_Hover;
            renderer.ClearCalls();
            c.window->RenderWindow(KPoint{0, 0}, 0);
            std::vector<std::u16string> order;
            for (const auto& call : renderer.Calls("DrawText")) order.push_back(call.text);
            const auto label = std::find(order.begin(), order.end(), u"Label A");
            const auto caption = std::find(order.begin(), order.end(), u"Close");
            ASSERT_NE(label, order.end()) << "the label is drawn each frame";
            ASSERT_NE(caption, order.end()) << "the hovered caption is drawn live";
            EXPECT_LT(label - order.begin(), caption - order.begin()) << "the label lies under the children";
            EXPECT_EQ(renderer.Calls("DrawText")[size_t(label - order.begin())].args[0], 100 + 39);
        }
        c.window->m_bHidden = 1;
    }
}

// What a mail page and a mail line draw over their back pictures goes into
// the box's cache with them; the live pass over the cache draws only their
// children, since translucent text drawn again would blend twice. A window
// not yet in the cache draws its texts in the live pass.
TEST_F(MailWindowsTest, ThePagesAndLinesTextsGoIntoTheCacheAndAreNotDrawnAgainOverIt) {
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 1, 1, 10)), 0);
    m_pPage1->UpdateMemberData();
    KSubMailListLine* line = m_pPage1->m_apLine[0];
    ASSERT_NE(line, nullptr);
    ASSERT_FALSE(line->IsHidden());
    ASSERT_EQ(line->m_strSender, KBasicString(u"Bob"));
    struct SWindow {
        const char* name;
        KWindowBase* window;
        std::u16string text;
    };
    const SWindow windows[] = {
        {"page", m_pPage1, std::u16string(m_pPage1->PageText().View())},
        {"line", line, u"Bob"},
    };
    for (const SWindow& w : windows) {
        ASSERT_FALSE(w.text.empty()) << w.name;
        ExpectDrawnIntoTheCacheOnly(w.window, w.name, [&](const EngineTestRenderer& renderer, bool expected) {
            bool drawn = false;
            for (const auto& call : renderer.m_vecCalls)
                if (call.name.rfind("DrawText", 0) == 0 && call.text == w.text) drawn = true;
            EXPECT_EQ(drawn, expected);
        });
    }
}

// The selection mark lies in the box's cache: clearing the selection
// redraws the cache as choosing one does.
TEST_F(MailWindowsTest, ClearingTheSelectionRedrawsTheBoxsCache) {
    ASSERT_EQ(Send(kMwMail, 1, MwPage(0, 0, 1, 1, 10)), 0);
    m_pPage1->UpdateMemberData();
    m_pPage1->SetItemSelect(0);
    m_pBox->m_bCacheValid = 1;
    m_pPage1->SetItemSelect(-1);
    EXPECT_EQ(m_pPage1->m_apLine[0]->m_bSelected, 0);
    EXPECT_EQ(m_pBox->m_bCacheValid, 0);
}
