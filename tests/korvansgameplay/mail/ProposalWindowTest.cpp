// The proposal window: the proposal message (the text with its terminator
// while it fits in 513 units, ring 1 sent by its slot alone), the answers of a
// received proposal (OK once, Escape declines unless answered), the ring
// slots' class and unique-id rules, and the switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../pawn/WalkFixture.h"
#include "ChatWindowLines.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/IgnoreWordManager.h"
#include "items/ItemManager.h"
#include "mail/KOrvanProposDlg.h"
#include "mail/MarriageManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KRichEditorInput.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint32_t kRingA = 1160, kRingB = 1161, kNotRing = 1170;
constexpr uint64_t kSweetheart = 0x1122334455667788ull;

std::string ProposalLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanProposDlg" Width="300" Height="300">)";
    t += R"(<Child Kind="KLabel" X="20" Y="20" Width="260" Height="16"/>)";
    t += R"(<Child Kind="KRichEditorInput" X="20" Y="40" Width="240" Height="100" HeightOfRow="16" MaxShowRow="6"/>)";
    t += R"(<Child Kind="KScrollBar" X="264" Y="40" Width="16" Height="100"/>)";
    t += R"(<Child Kind="KLabel" X="20" Y="150" Width="260" Height="16"/>)";
    t += R"(<Child Kind="KItemPicture" X="40" Y="180" Width="32" Height="32" CanDragDrop="1"/>)";
    t += R"(<Child Kind="KItemPicture" X="100" Y="180" Width="32" Height="32" CanDragDrop="1"/>)";
    t += R"(<Child Kind="KButton" X="40" Y="250" Width="80" Height="24"/>)";
    t += R"(<Child Kind="KButton" X="160" Y="250" Width="80" Height="24"/>)";
    return t + "</Dialog></Layout>";
}

class ProposalWindowTest : public WalkFixture {
public:
    ~ProposalWindowTest() noexcept override {}

protected:
    void SetUp() override {
        WalkFixture::SetUp();
        Switches().Set(FO_ENABLESWEETHEART, 1);
        UI().Layouts({{8, 24, 24, 16, 8, 0, 40, 8, 8, 0}});
        auto* items = Singletons().Fresh<CItemManager>();
        items->m_arrpItemAttr.resize(kNotRing + 1);
        for (uint32_t id : {kRingA, kRingB, kNotRing}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->strItemName = id == kRingA ? u"Silver ring" : u"Other";
            attr->wClassify = id == kNotRing ? 117 : KOrvanProposDlg::kRingClass;
            items->m_arrpItemAttr[id] = std::move(attr);
        }
        m_pMarriage = Singletons().Fresh<CMarriageManager>();
        m_pWindow = Load();
        ASSERT_NE(m_pWindow, nullptr);
        m_pWindow->m_qwTargetId = kSweetheart;
        Sent().Clear();
    }
    KOrvanProposDlg* Load() {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), ProposalLayout());
        if (made.size() != 1) return nullptr;
        made[0]->ShowWindow(eShow_Hide, 0);
        return dynamic_cast<KOrvanProposDlg*>(made[0]);
    }
    // Two rings in the slots as a drop leaves them.
    void Rings() {
        const uint32_t ids[2] = {kRingA, kRingB};
        for (int i = 0; i < 2; ++i) {
            m_pWindow->m_RingItem[i] = {uint8_t(7 + i), 1, ids[i]};
            m_pWindow->m_pRing[i]->SetItemID(ids[i]);
        }
        m_pWindow->UpdateData();
    }
    std::vector<SSentGameMessage> Of(uint8_t main, uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == main && m.byCmdType == sub) out.push_back(m);
        return out;
    }
    // The head of a proposal's payload: target, ring 0, both slots, n.
    static std::vector<uint8_t> Head(uint16_t n) {
        std::vector<uint8_t> out;
        for (int i = 0; i < 8; ++i) out.push_back(uint8_t(kSweetheart >> (8 * i)));
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(kRingA >> (8 * i)));
        out.insert(out.end(), {7, 8, uint8_t(n), uint8_t(n >> 8)});
        return out;
    }
    // The marriage manager's stored proposal, from a received 86/0.
    void Receive() {
        CMessageWriter w;
        w.WriteZeros(24);
        w.WriteU32(kRingA);
        w.WriteZeros(4);
        w.WriteU16(2);
        for (char16_t c : std::u16string(u"Bob")) w.WriteU16(c);
        w.WriteZeros(CMarriageManager::kProposalBytes - 34 - 6);
        Main()->m_eCurPlayerState = 2;  // standing
        ASSERT_EQ(Dispatch(86, 0, w), 0);
    }

    CMarriageManager* m_pMarriage = nullptr;
    KOrvanProposDlg* m_pWindow = nullptr;
};

// n counts the text's units with its terminator, at most 513: a text of 513
// units or more goes cut to 513 units without a terminator, a message of
// 20 + 2 x 513 = 1,046 bytes.
TEST_F(ProposalWindowTest, TheProposalCarriesTheCutTextWithItsTerminatorWhileItFits) {
    const struct {
        size_t units;
        uint16_t n;
        bool terminated;
    } cases[] = {{600, 513, false}, {513, 513, false}, {512, 513, true}, {511, 512, true}, {0, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        Sent().Clear();
        m_pWindow->ShowWindow(eShow_Show, 0);
        Rings();
        EXPECT_EQ(m_pWindow->m_pOKButton->m_nButtonState, eButtonState_Normal);
        const std::u16string text(c.units, u'w');
        m_pWindow->m_pInput->SetDefaultContent(KBasicString(text.c_str()));
        m_pWindow->OnBtnCheckOK();
        const auto sent = Of(86, 0);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].route, 3);
        std::vector<uint8_t> expected = Head(c.n);
        for (uint16_t i = 0; i < (c.terminated ? c.n - 1 : c.n); ++i) expected.insert(expected.end(), {'w', 0});
        if (c.terminated) expected.insert(expected.end(), {0, 0});
        EXPECT_EQ(sent[0].payload, expected);
        EXPECT_EQ(4 + sent[0].payload.size(), 20u + 2u * c.n) << "the whole message";
        if (c.units >= 513) EXPECT_EQ(4 + sent[0].payload.size(), 1046u);
        EXPECT_TRUE(m_pWindow->IsHidden());
        EXPECT_EQ(m_pWindow->m_nState, 0);
        EXPECT_EQ(m_pWindow->m_RingItem[0].unItemID, 0u) << "the hide clears the rings";
    }
    // One ring only: nothing goes out, the window stays.
    Sent().Clear();
    m_pWindow->ShowWindow(eShow_Show, 0);
    m_pWindow->m_RingItem[0] = {7, 1, kRingA};
    m_pWindow->m_pRing[0]->SetItemID(kRingA);
    m_pWindow->UpdateData();
    EXPECT_EQ(m_pWindow->m_pOKButton->m_nButtonState, eButtonState_Disabled);
    m_pWindow->OnBtnCheckOK();
    EXPECT_TRUE(Of(86, 0).empty());
    EXPECT_FALSE(m_pWindow->IsHidden());
}

// The text is checked against the chat word list only: a word of the name
// list goes out, a chat word keeps the window open and sends nothing.
TEST_F(ProposalWindowTest, OnlyForbiddenChatWordsStopTheProposal) {
    auto* words = Singletons().Fresh<CIgnoreWordManager>();
    words->AddChatIgnoreWord(u"rude");
    words->AddCreateIgnoreWord(u"crown");
    const struct {
        const char16_t* text;
        bool sent;
    } cases[] = {{u"a crown for you", true}, {u"a rude crown", false}, {u"be mine", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::u16string(c.text).size());
        Sent().Clear();
        m_pWindow->ShowWindow(eShow_Show, 0);
        Rings();
        m_pWindow->m_pInput->SetDefaultContent(KBasicString(c.text));
        m_pWindow->OnBtnCheckOK();
        EXPECT_EQ(Of(86, 0).size(), c.sent ? 1u : 0u);
        EXPECT_EQ(m_pWindow->IsHidden(), c.sent);
        m_pWindow->ShowWindow(eShow_Hide, 0);
    }
}

TEST_F(ProposalWindowTest, AReceivedProposalIsAnsweredOnce) {
    Receive();
    ASSERT_TRUE(m_pWindow->IsVisible());
    EXPECT_EQ(m_pWindow->m_nState, 1);
    EXPECT_EQ(m_pWindow->m_pInput->m_bEditable, 0);
    EXPECT_EQ(m_pWindow->m_pOKButton->m_nButtonState, eButtonState_Normal);
    // The proposer's ring is only shown: both pictures hold it, while the
    // ring records (the rings taken from this player's backpack) stay empty.
    EXPECT_EQ(m_pWindow->m_pRing[0]->m_dwItemId, kRingA);
    EXPECT_EQ(m_pWindow->m_pRing[1]->m_dwItemId, kRingA);
    for (const auto& ring : m_pWindow->m_RingItem) {
        EXPECT_EQ(ring.unItemID, 0u);
        EXPECT_EQ(ring.byCount, 0);
    }
    // OK accepts once; the hide that follows declines nothing.
    m_pWindow->OnBtnCheckOK();
    m_pWindow->OnCancel();
    auto answers = Of(86, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].payload[30], 1);
    EXPECT_TRUE(m_pWindow->IsHidden());
    EXPECT_EQ(m_pWindow->m_nState, 0);
    // Escape declines.
    Sent().Clear();
    Receive();
    m_pWindow->OnCancel();
    answers = Of(86, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].payload[30], 0);
    // Hidden some other way: no answer.
    Sent().Clear();
    Receive();
    m_pWindow->ShowWindow(eShow_Hide, 0);
    EXPECT_TRUE(Of(86, 1).empty());
    EXPECT_EQ(m_pWindow->m_nState, 0);
}

// A received proposal shown without its rings is a state that should not
// occur: its debug line reaches the chat window only while debug lines are
// on, and the window stays as it was.
TEST_F(ProposalWindowTest, AReceivedProposalWithoutRingsWritesItsDebugLineOnlyWithDebugLinesOn) {
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        DebugLevel().Show(debug);
        m_pWindow->m_nState = 1;
        m_pWindow->ShowInit();
        EXPECT_EQ(m_pWindow->m_pOKButton->m_nButtonState, eButtonState_Disabled) << "not readied";
        EXPECT_EQ(m_pWindow->m_pInput->m_bEditable, 1);
        EXPECT_EQ(chat.Take(), debug ? std::vector<std::u16string>{u"DEBUG: KOrvanProposDlg::ShowInit() not m_RingItem"}
                                     : std::vector<std::u16string>{});
    }
}

// Only the text input's commands (sub command 2) keep the scroll bar in
// step with its rows; the same events from another child change nothing.
TEST_F(ProposalWindowTest, OnlyTheTextInputsCommandsMoveTheScrollBar) {
    m_pWindow->ShowWindow(eShow_Show, 0);
    std::u16string text;
    for (int i = 0; i < 7; ++i) text += u"row\r\n";
    m_pWindow->m_pInput->SetDefaultContent(KBasicString(text.c_str()));
    const int32_t rows = m_pWindow->m_pInput->GetRowCount();
    m_pWindow->m_pScrollBar->m_nViewRange = rows - 1;  // one row past the page
    m_pWindow->m_pScrollBar->SetRange(0);
    m_pWindow->m_pScrollBar->SetPosition(0);
    m_pWindow->m_nRowCount = 0;
    const uint32_t contentChanged = 10;
    m_pWindow->OnCommand(contentChanged | (7u << 16), 0);
    EXPECT_EQ(m_pWindow->m_pScrollBar->m_nRange, 0) << "another child's event";
    EXPECT_EQ(m_pWindow->m_nRowCount, 0);
    m_pWindow->OnCommand(contentChanged | (2u << 16), 0);
    EXPECT_EQ(m_pWindow->m_pScrollBar->m_nRange, 1);
    EXPECT_EQ(m_pWindow->m_pScrollBar->GetPosition(), 1) << "the last rows";
    EXPECT_EQ(m_pWindow->m_nRowCount, rows);
}

TEST_F(ProposalWindowTest, OnlyBackpackRingsDropWhileComposing) {
    m_pWindow->ShowWindow(eShow_Show, 0);
    SDragData drag;
    drag.m_wDragType = 0;
    drag.m_wSourceKind = 1;
    const struct {
        uint32_t item;
        uint16_t type, source;
        int32_t result;
    } cases[] = {{kRingA, 0, 1, 0}, {kNotRing, 0, 1, -1}, {4242, 0, 1, -1}, {kRingA, 1, 1, -1}, {kRingA, 0, 7, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        drag.m_dwItemId = c.item;
        drag.m_wDragType = c.type;
        drag.m_wSourceKind = c.source;
        EXPECT_EQ(m_pWindow->CheckDropDock(&drag), c.result);
    }
    // Receiving: no ring drops in.
    drag = SDragData{};
    drag.m_dwItemId = kRingA;
    drag.m_wSourceKind = 1;
    m_pWindow->m_nState = 1;
    EXPECT_EQ(m_pWindow->CheckDropDock(&drag), -1);
}

TEST_F(ProposalWindowTest, WithTheSwitchOffTheWindowTakesNothing) {
    Switches().Set(FO_ENABLESWEETHEART, 0);
    UI().Manager()->DestroyKDialog(m_pWindow);
    m_pWindow = nullptr;
    KOrvanProposDlg* off = Load();
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->m_pInput, nullptr);
    EXPECT_EQ(off->m_pOKButton, nullptr);
    EXPECT_EQ(off->SetWasPropos(KBasicString(u"Bob"), KBasicString(u"Hi"), kRingA), -1);
}

// A ring slot gives its ring's item tip; every query first tells the tip
// manager the window's dialog kind; other indexes and empty slots give none.
TEST_F(ProposalWindowTest, TheRingSlotsGiveTheirRingsTips) {
    Singletons().Fresh<CTipManager>();
    m_pWindow->ShowWindow(eShow_Show, 0);
    m_pWindow->m_RingItem[0] = {7, 1, kRingA};
    m_pWindow->m_pRing[0]->SetItemID(kRingA);
    // A plain item's tip: what the window hands on, not how it reads.
    CItemManager::Instance()->m_arrpItemAttr[kRingA]->wClassify = 200;
    struct SCase {
        int32_t index;
        int answer;
    };
    for (const SCase& c : {SCase{-1, 1}, SCase{1, 1}, SCase{2, 1}, SCase{0, 0}}) {
        SCOPED_TRACE(c.index);
        CTipManager::Instance()->m_nTipDialogKind = 7;
        KFormattedTextData* tip = nullptr;
        int32_t mode = -1;
        EXPECT_EQ(m_pWindow->QueryTipData(m_pWindow->m_pRing[0], &tip, &mode, nullptr, c.index), c.answer);
        EXPECT_EQ(CTipManager::Instance()->m_nTipDialogKind, uint32_t(KOrvanProposDlg::kKind));
        EXPECT_EQ(mode, 3);
        EXPECT_EQ(tip != nullptr, c.answer == 0);
    }
}

}  // namespace
