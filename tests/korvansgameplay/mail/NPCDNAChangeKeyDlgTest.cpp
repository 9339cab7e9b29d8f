// The DNA key change window: the change request of both forms, the key's
// digit offsets, the count-down the server's 31/11 starts (the time bar
// ticked by hand), the buttons while a request is pending, the tip indexes,
// the group form without the NPC menu and the turning key drawn in place of
// the digits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "BackPictureTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "MaterialTestSupport.h"
#include "WindowTestSupport.h"
#include "deity/PlayerDeityState.h"
#include "mail/KOrvanNPCDNADlg.h"
#include "pawn/KPlayerBase.h"
#include "resources/KTextureAnim.h"
#include "ui/KButtonBase.h"
#include "ui/KFormattedTextData.h"
#include "ui/KTextButton.h"
#include "ui/KTimeBar.h"

namespace {

constexpr uint64_t kChangeKeyMainId = 0x0102030405060708ull;

class ChangeKeyLivePlayer : public KPlayerBase {
public:
    ChangeKeyLivePlayer() { m_bDestroyed = 0; }
    ~ChangeKeyLivePlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class NPCDNAChangeKeyDlgTest : public GameTestFixture {
protected:
    NPCDNAChangeKeyDlgTest() : m_MainScope(&m_Main) {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        SetUIStrings({{17125, u"Key "}});
        m_Main.m_bMainPlayer = 1;
        m_Main.CreateUnfixDBData();
        m_Main.m_nGold = 1000;
        m_Main.DeityState().m_abyDNAData[0] = 27;
        Bridge().BindKActor(uint32_t(kChangeKeyMainId), uint32_t(kChangeKeyMainId >> 32), &m_Main);
        m_pDlg = static_cast<KOrvanNPCDNAChangeKeyDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanNPCDNAChangeKeyDlg", 100, 100, 400, 380, 2, 0, 1));
        static const char16_t* const kKinds[17] = {
            u"KButton",     u"KWindowBase", u"KButton",     u"KButton",        u"KTextButton",    u"KTextButton",
            u"KTextButton", u"KTextButton", u"KTextButton", u"KTextButton",    u"KTextButton",    u"KTimeBar",
            u"KSimplePicture", u"KSimplePicture", u"KWindowBase", u"KLabel", u"KLabel"};
        for (const char16_t* kind : kKinds) m_pDlg->AddClientWindow(kind, 10, 10, 40, 20, 0, 1);
        m_pDlg->InitWindow();
        m_pDlg->ShowWindow(eShow_Hide, 0);
    }
    ~NPCDNAChangeKeyDlgTest() noexcept override { Bridge().UnBindAllKActor(); }

    void Open(int32_t form) {
        m_pDlg->SetChangeKeyType(form);
        m_pDlg->ShowWindow(eShow_Show, 0);
    }
    int32_t State(KButtonBase* button) const { return button->m_nButtonState; }
    int SendFirstOrb(uint8_t key) {
        std::vector<uint8_t> all(8, 0);
        for (int i = 0; i < 8; ++i) all[size_t(i)] = uint8_t(kChangeKeyMainId >> (8 * i));
        all.push_back(key);
        CMessageWriter payload;
        payload.WriteBytes(all.data(), all.size());
        return Dispatch(eMainFuncType_DNA, 11, payload);
    }

    ChangeKeyLivePlayer m_Main;
    MainPlayerScope m_MainScope;
    KOrvanNPCDNAChangeKeyDlg* m_pDlg = nullptr;
};

TEST_F(NPCDNAChangeKeyDlgTest, BothFormsSendTheirChangeRequest) {
    struct Case {
        const char* name;
        int32_t form;
        int32_t group;  // picked before the change, 0 none
        std::vector<uint8_t> payload;  // empty: nothing sent
        int32_t price;
    };
    const Case cases[] = {
        {"plain", 0, 0, {0, 0, 27, 0}, 100},
        {"group 3", 1, 3, {1, 3, 27, 0}, 700},
        {"group form without a group", 1, 0, {}, 700},
    };
    for (const Case& c : cases) {
        Open(c.form);
        Sent().Clear();
        EXPECT_EQ(m_pDlg->Price(), c.price) << c.name;
        if (c.group) m_pDlg->OnCommand(KOrvanNPCDNAChangeKeyDlg::kGroupChoiceEvent, c.group);
        EXPECT_EQ(State(m_pDlg->m_pChangeButton), c.payload.empty() ? 2 : 0) << c.name;
        m_pDlg->OnButtonChangeDNAKey();
        if (c.payload.empty()) {
            EXPECT_TRUE(Sent().Sent().empty()) << c.name;
        } else {
            EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, eMainFuncType_DNA, 10, c.payload}})) << c.name;
            for (KButtonBase* b : {m_pDlg->m_pChangeButton, m_pDlg->m_pCloseButton, m_pDlg->m_pLockButton})
                EXPECT_EQ(State(b), 2) << c.name;
        }
        m_pDlg->ShowWindow(eShow_Hide, 0);
    }
    // Child 14 follows the form.
    Open(1);
    EXPECT_EQ(m_pDlg->m_pShifted->m_nX, 141);
    m_pDlg->ShowWindow(eShow_Hide, 0);
    Open(0);
    EXPECT_EQ(m_pDlg->m_pShifted->m_nX, 113);
    // Too little gold: the button stays off and a click sends nothing.
    m_Main.m_nGold = 99;
    m_pDlg->RefreshButtonState();
    EXPECT_EQ(State(m_pDlg->m_pChangeButton), 2);
    Sent().Clear();
    m_pDlg->OnButtonChangeDNAKey();
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(NPCDNAChangeKeyDlgTest, TheKeysDigitsAreCutFromItsNumber) {
    struct Case {
        int32_t key;
        bool cut;
        float tens, units;
    };
    for (const Case& c : {Case{27, true, 59, 211}, Case{5, true, 0, 149}, Case{49, true, 121, 273},
                          Case{10, true, 28, 0}, Case{50, false, -1, -1}}) {
        float tens = -1, units = -1;
        EXPECT_EQ(KOrvanNPCDNAChangeKeyDlg::KeyDigitOffsets(c.key, tens, units), c.cut) << c.key;
        EXPECT_EQ(tens, c.tens) << c.key;
        EXPECT_EQ(units, c.units) << c.key;
    }
}

TEST_F(NPCDNAChangeKeyDlgTest, TheNewKeyShowsWhenTheFiveSecondsRunOut) {
    Open(1);
    m_pDlg->OnCommand(KOrvanNPCDNAChangeKeyDlg::kGroupChoiceEvent, 2);
    m_pDlg->OnButtonChangeDNAKey();
    ASSERT_EQ(m_pDlg->m_bRequestPending, 1);
    EXPECT_EQ(SendFirstOrb(33), 0);
    EXPECT_EQ(m_Main.DeityState().m_abyDNAData[0], 33);  // the record has it at once
    EXPECT_EQ(m_pDlg->m_bAnimating, 1);
    EXPECT_FALSE(m_pDlg->m_pTimeBar->IsHidden());
    // The chosen group pressed, the others locked; a pick is ignored now.
    EXPECT_EQ(State(m_pDlg->m_apGroup[1]), 1);
    EXPECT_EQ(State(m_pDlg->m_apGroup[0]), 2);
    m_pDlg->OnCommand(KOrvanNPCDNAChangeKeyDlg::kGroupChoiceEvent, 5);
    EXPECT_EQ(m_pDlg->m_nChosenGroup, 2);
    // The bar's clock: 4.9 s keep the old key's digits.
    for (int32_t i = 0; i < 49; ++i) m_pDlg->m_pTimeBar->TickWindow(nullptr, 0.1);
    EXPECT_EQ(m_pDlg->m_fTensOffset, 59.0f);
    EXPECT_EQ(m_pDlg->m_bRequestPending, 1);
    EXPECT_EQ(m_pDlg->m_bAnimating, 1);
    for (int32_t i = 0; i < 2; ++i) m_pDlg->m_pTimeBar->TickWindow(nullptr, 0.1);
    EXPECT_EQ(m_pDlg->m_bAnimating, 0);
    EXPECT_EQ(m_pDlg->m_bRequestPending, 0);
    EXPECT_EQ(m_pDlg->m_fTensOffset, 90.0f);
    EXPECT_EQ(m_pDlg->m_fUnitsOffset, 87.0f);
    EXPECT_EQ(State(m_pDlg->m_pChangeButton), 0);
    EXPECT_EQ(State(m_pDlg->m_apGroup[0]), 0);
    // Hidden, 31/11 only changes the record.
    m_pDlg->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(SendFirstOrb(12), 0);
    EXPECT_EQ(m_pDlg->m_bAnimating, 0);
}

TEST_F(NPCDNAChangeKeyDlgTest, OnlyTheKeyPictureHasATip) {
    Open(0);
    struct Case {
        int32_t index;
        int answer;
    };
    for (const Case& c : {Case{-1, 1}, Case{6, 0}, Case{0, 1}, Case{7, 1}, Case{101, 1}}) {
        KFormattedTextData* data = nullptr;
        int32_t mode = 0, direction = 0;
        KLogCapture log;
        EXPECT_EQ(m_pDlg->QueryTipData(nullptr, &data, &mode, &direction, c.index), c.answer) << c.index;
        EXPECT_EQ(data != nullptr, c.answer == 0) << c.index;
        EXPECT_FALSE(log.Contains(u"Fatal")) << c.index << log.Dump();
    }
    m_pDlg->m_bAnimating = 1;
    KFormattedTextData* data = nullptr;
    EXPECT_EQ(m_pDlg->QueryTipData(nullptr, &data, nullptr, nullptr, 6), -1);
}

TEST_F(NPCDNAChangeKeyDlgTest, TheGroupFormWithoutTheNPCMenuOffersNoGroups) {
    KLogCapture log;
    EXPECT_NO_THROW(Open(1));
    EXPECT_TRUE(log.Contains(u"no NPC menu window (1026)")) << log.Dump();
    for (KTextButton* button : m_pDlg->m_apGroup) EXPECT_TRUE(button->IsHidden());
    EXPECT_EQ(State(m_pDlg->m_pChangeButton), 2);
}

// The key turns through the frames of its material while the new key is
// counted down, in a loop, by the frames of an injected clock; it stops with
// the count.
TEST_F(NPCDNAChangeKeyDlgTest, TheKeyAnimationPlaysItsFramesDuringTheCountDown) {
    TestClockScope clock;
    clock.StartFrames();
    auto* source = static_cast<KTextureAnim*>(KTextureAnim::CreateObject());
    for (const char16_t* name : {u"NDNA.05070", u"NDNA.05071", u"NDNA.05072"}) {
        auto* frame = static_cast<KTextureFrame*>(KTextureFrame::CreateObject());
        frame->m_fKeyTime = 0.1f;
        frame->m_strTextureFrameResNameProp = name;
        frame->GetTextureFrameByPkgName();
        source->m_vcepTextureAnim.PushBack(frame);
    }
    m_pDlg->BuildKeyAnimation(source);
    source->Destroy();  // the window keeps copies
    ASSERT_NE(m_pDlg->m_pKeyAnimation, nullptr);
    EXPECT_EQ(m_pDlg->m_pKeyAnimation->m_vcepTextureAnim.Count(), 3);
    EXPECT_EQ(m_pDlg->m_pKeyAnimation->m_bRepeat, 1);
    KBasicString frame;
    EXPECT_FALSE(m_pDlg->GetKeyAnimationFrame(frame));  // not counting down
    Open(0);
    m_pDlg->OnButtonChangeDNAKey();
    ASSERT_EQ(SendFirstOrb(33), 0);
    struct Step {
        int32_t advanceMs;
        const char16_t* frame;
    };
    for (const Step& step : {Step{0, u"NDNA.05070"}, Step{150, u"NDNA.05071"}, Step{100, u"NDNA.05072"},
                             Step{100, u"NDNA.05070"}, Step{1020, u"NDNA.05071"}}) {
        clock.AdvanceFrameMs(uint32_t(step.advanceMs));
        ASSERT_TRUE(m_pDlg->GetKeyAnimationFrame(frame)) << step.advanceMs;
        EXPECT_EQ(std::u16string(frame.View()), step.frame) << step.advanceMs;
    }
    // The count-down's end stops the key on the new key's digits.
    m_pDlg->OnCommand(KTimeBar::kTimeUpEvent, 0);
    EXPECT_FALSE(m_pDlg->GetKeyAnimationFrame(frame));
    EXPECT_EQ(m_pDlg->m_pKeyAnimation->m_bPlaying, 0);
    // A material without frames animates nothing; building again replaces.
    KTextureAnim* before = m_pDlg->m_pKeyAnimation;
    m_pDlg->BuildKeyAnimation(nullptr);
    EXPECT_TRUE(before != m_pDlg->m_pKeyAnimation);
    m_pDlg->ShowWindow(eShow_Hide, 0);
    Open(0);
    m_pDlg->OnButtonChangeDNAKey();
    ASSERT_EQ(SendFirstOrb(34), 0);
    EXPECT_EQ(m_pDlg->m_bAnimating, 1);
    EXPECT_FALSE(m_pDlg->GetKeyAnimationFrame(frame));
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);  // draws no frame
}

// The headline, the price and the player's gold lie in the window's cache,
// in its own coordinates over the back picture and under the children (the
// labels' captions come after them); a frame that keeps the cache draws
// them no more.
TEST_F(NPCDNAChangeKeyDlgTest, TheTextsLieInTheCacheUnderTheChildren) {
    EngineTestRenderer renderer;
    SetUIStrings({{17125, u"Key "}, {17103, u"Change the key"}, {17059, u"Price"}});
    Open(0);
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    const std::vector<RecordingRenderInterface::Call>& calls = renderer.m_vecCalls;
    const int64_t cacheStart = CallIndex(renderer, "SetRenderTarget");
    const int64_t cacheEnd = CallIndex(renderer, "RestoreRenderTarget");
    ASSERT_GE(cacheStart, 0);
    ASSERT_GT(cacheEnd, cacheStart);
    const float headlineWidth = renderer.CalcTextWidth(u"Change the key", 14, 0);
    const float goldWidth = renderer.CalcTextWidth(u"1000", 14, 0);
    struct Case {
        std::u16string text;
        double x, y;
        double argb;
    };
    const Case cases[] = {
        {u"Change the key", double(400 / 2 - int32_t(headlineWidth) / 2 + 10), 54, double(0xFFFFFFFFu)},
        {u"100", 191, 337, double(0xFFFFFFFFu)},                           // three digits: white
        {u"1000", double(387 - int32_t(goldWidth)), 337, double(0xFFFFFF00u)},  // four digits
    };
    const int64_t caption = CallIndex(renderer, "DrawText", u"Price");
    ASSERT_GE(caption, 0) << "the first label's caption";
    for (const Case& c : cases) {
        const int64_t at = CallIndex(renderer, "DrawText", c.text);
        ASSERT_GE(at, 0) << std::string(c.text.begin(), c.text.end());
        EXPECT_GT(at, cacheStart) << "into the cache";
        EXPECT_LT(at, cacheEnd) << "into the cache";
        EXPECT_LT(at, caption) << "under the children";
        const RecordingRenderInterface::Call& call = calls[size_t(at)];
        EXPECT_EQ(call.args[0], c.x) << "the window's own coordinates";
        EXPECT_EQ(call.args[1], c.y);
        EXPECT_EQ(call.args[2], c.argb);
        EXPECT_EQ(call.args[5], 14.0);
    }
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    for (const Case& c : cases) EXPECT_LT(CallIndex(renderer, "DrawText", c.text), 0) << "the cache is kept";
}

// The key's two digits are drawn by the window alone, live, cut at the key's
// offsets: none lies in the cache, so a changed key shows only its own
// digits and a player without a key sees none.
TEST_F(NPCDNAChangeKeyDlgTest, OnlyTheKeysOwnDigitsAreDrawn) {
    EngineTestRenderer renderer;
    m_pDlg->m_vecChild[12]->m_pSpellTile->CutPicSetName(0, KBasicString(u"TENS"));
    m_pDlg->m_vecChild[13]->m_pSpellTile->CutPicSetName(0, KBasicString(u"UNITS"));
    Open(0);
    // The digits drawn: picture and cut offset.
    auto digits = [&renderer] {
        std::vector<std::pair<std::u16string, double>> out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"TENS" || call.text == u"UNITS") out.emplace_back(call.text, call.args[0]);
        return out;
    };
    using Drawn = std::vector<std::pair<std::u16string, double>>;
    for (int frame = 0; frame < 2; ++frame) {
        renderer.ClearCalls();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(digits(), (Drawn{{u"TENS", 59}, {u"UNITS", 211}})) << "key 27, frame " << frame;
    }
    m_Main.DeityState().m_abyDNAData[0] = 35;
    m_pDlg->RefreshDNAKeyPic();
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(digits(), (Drawn{{u"TENS", 90}, {u"UNITS", 149}})) << "key 35 alone";
    m_Main.DeityState().m_abyDNAData[0] = 0;
    m_pDlg->RefreshDNAKeyPic();
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(digits(), Drawn{}) << "no key, no digits";
}

}  // namespace

namespace {

// During the count-down the key turns: the animation's current frame stands
// at the window's corner plus (94, 169), 57 by 56, in the window's alpha,
// in place of the key's digits; when the bar runs out the digits of the new
// key come back and no frame is drawn.
TEST_F(NPCDNAChangeKeyDlgTest, TheTurningKeyStandsInPlaceOfTheDigits) {
    TestClockScope clock;
    clock.StartFrames();
    EngineTestRenderer renderer;
    m_pDlg->m_vecChild[12]->m_pSpellTile->CutPicSetName(0, KBasicString(u"TENS"));
    m_pDlg->m_vecChild[13]->m_pSpellTile->CutPicSetName(0, KBasicString(u"UNITS"));
    auto* source = static_cast<KTextureAnim*>(KTextureAnim::CreateObject());
    for (const char16_t* name : {u"NDNA.05070", u"NDNA.05071"}) {
        auto* frame = static_cast<KTextureFrame*>(KTextureFrame::CreateObject());
        frame->m_fKeyTime = 0.1f;
        frame->m_strTextureFrameResNameProp = name;
        frame->GetTextureFrameByPkgName();
        source->m_vcepTextureAnim.PushBack(frame);
    }
    m_pDlg->BuildKeyAnimation(source);
    source->Destroy();
    Open(0);
    m_pDlg->OnButtonChangeDNAKey();
    ASSERT_EQ(SendFirstOrb(33), 0);
    ASSERT_EQ(m_pDlg->m_bAnimating, 1);
    struct Drawn {
        std::u16string name;
        double x, y, width, height, argb;
        bool operator==(const Drawn&) const = default;
    };
    auto drawn = [&renderer] {
        std::vector<Drawn> out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text.rfind(u"NDNA.", 0) == 0 || call.text == u"TENS" || call.text == u"UNITS")
                out.push_back(Drawn{call.text, call.args[2], call.args[3], call.args[4], call.args[5], call.args[9]});
        return out;
    };
    const double tint = double(uint32_t(m_pDlg->GetAlphaLevel(0)) << 24 | 0xFFFFFFu);
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    const std::vector<Drawn> turning = drawn();
    ASSERT_EQ(turning.size(), 1u) << "the frame alone, no digit";
    EXPECT_EQ(turning[0], (Drawn{u"NDNA.05070", 100 + 94, 100 + 169, 57, 56, tint}));
    // Placed from the corner the window is given, not from a fixed point.
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{30, 40}, 0);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0].x, 30 + 100 + 94);
    EXPECT_EQ(drawn()[0].y, 40 + 100 + 169);
    m_pDlg->OnCommand(KTimeBar::kTimeUpEvent, 0);
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    const std::vector<Drawn> settled = drawn();
    ASSERT_EQ(settled.size(), 2u);
    EXPECT_EQ(settled[0].name, u"TENS");
    EXPECT_EQ(settled[1].name, u"UNITS");
}

}  // namespace
