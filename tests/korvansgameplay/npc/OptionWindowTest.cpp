// The common option window: a revive offer (34/41) by its kind bits, the
// countdown on an injected clock (the frames' elapsed seconds), the choice
// and its request, Escape, the button layout of compact and plain contents,
// the instance question (34/46) and its one decline, the pet revive offer
// (82/4) and bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../npc/NpcWindowsTestSupport.h"
#include "../pawn/WalkFixture.h"
#include "KLogCapture.h"
#include "MessageWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "character/KOrvanCharStateDlg.h"
#include "input/InputManager.h"
#include "npc/KOrvanCommonOptionDlg.h"
#include "pawn/WarpMessages.h"
#include "resources/KTexture.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextButton.h"
#include "ui/KTimeBar.h"
#include "world/MapManager.h"
#include "tutorial/TutorialManager.h"

namespace {

class OptionWindowTest : public WalkFixture {
public:
    ~OptionWindowTest() noexcept override {}

protected:
    void SetUp() override {
        WalkFixture::SetUp();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), OptionWindowLayout());
        ASSERT_EQ(made.size(), 1u);
        m_pWindow = dynamic_cast<KOrvanCommonOptionDlg*>(made[0]);
        ASSERT_NE(m_pWindow, nullptr);
        m_pWindow->ShowWindow(eShow_Hide, 0);
        Sent().Clear();
    }
    int Offer(uint16_t bits, float seconds) { return Dispatch(34, 41, SReviveOfferRecord{kMainId, 0, bits, seconds}); }
    // The frames of the window: dt seconds each.
    void Frames(int count, double dt) {
        for (int i = 0; i < count; ++i) m_pWindow->TickWindow(nullptr, dt);
    }
    std::u16string Countdown() const {
        const auto& lines = m_pWindow->m_pTimerText->m_vecTexts;
        return lines.Count() ? std::u16string(lines[0]->View()) : std::u16string();
    }
    std::vector<int32_t> ShownParams() const {
        std::vector<int32_t> out;
        for (KTextButton* button : m_pWindow->m_vecButton)
            if (button && !button->IsHidden()) out.push_back(button->m_nParam);
        return out;
    }
    std::vector<SSentGameMessage> Sent34(uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 34 && m.byCmdType == sub) out.push_back(m);
        return out;
    }
    // The countdown line is data: here a plain format of its own.
    void CountdownLine(const char16_t* format) {
        for (int32_t kind : {0, 32, 33, 80, 96, 112})
            if (OptionContent* c = m_pWindow->GetContent(kind)) c->m_vecTimerLine.assign(1, KBasicString(format));
    }

    KOrvanCommonOptionDlg* m_pWindow = nullptr;
};

TEST_F(OptionWindowTest, ADeadPlayersOfferCountsDownAndTheChoiceSendsItsBit) {
    CountdownLine(u"%d");
    ASSERT_EQ(Offer(0x7, 300.0f), 0);
    EXPECT_TRUE(m_pWindow->IsVisible());
    EXPECT_EQ(ShownParams(), (std::vector<int32_t>{1, 2, 3}));
    Frames(1, 0.02);
    EXPECT_EQ(Countdown(), u"300");
    Frames(49, 0.02);  // one second in all
    Frames(1, 0.02);
    EXPECT_EQ(Countdown(), u"299");
    // Escape leaves the choice open, and is taken.
    EXPECT_EQ(m_pWindow->OnKey(1), 1);
    EXPECT_TRUE(m_pWindow->IsVisible());
    EXPECT_TRUE(Sent34(41).empty());
    // The second option sends mode 2 and closes the window.
    m_pWindow->OnCommand(eCmd_LClick, 2);
    const auto sent = Sent34(41);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(m_pWindow->IsVisible());
}

TEST_F(OptionWindowTest, KindBitsChooseTheContentAndItsOptions) {
    const struct {
        uint16_t bits;
        uint32_t kind;
        std::vector<int32_t> options;
    } cases[] = {{0x7, 0, {1, 2, 3}},     {0x6, 0, {2, 3}},  {0x38, 0, {}},  {0x240, 0, {}},
                 {0x40, 32, {}},          {0x100, 33, {}},   {0x200, 80, {0x51, 0x52}},
                 {0x400, 96, {97}},       {0x800, 112, {113}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        ASSERT_EQ(Offer(c.bits, 30.0f), 0);
        EXPECT_EQ(m_pWindow->GetCurrentOptionKind(), c.kind);
        EXPECT_EQ(ShownParams(), c.options);
        EXPECT_FLOAT_EQ(m_pWindow->m_pTimeBar->GetTimeMax(), 30.0f) << "the server's seconds, not the content's";
        EXPECT_EQ(m_pWindow->m_nHeight, m_pWindow->GetCurrentContent()->GetWindowHeight());
    }
}

// The angel-only choice counts down with the map's own text where the map
// names one (its restriction of key 1), else with its own line: an offer on
// a map without a text never keeps the text an earlier map gave it.
TEST_F(OptionWindowTest, TheAngelOnlyLineIsTheMapsTextOrElseItsOwn) {
    OptionContent* angel = m_pWindow->GetContent(KOrvanCommonOptionDlg::eOption_AngelOnlyRevive);
    ASSERT_NE(angel, nullptr);
    ASSERT_EQ(angel->m_vecTimerLine.size(), 1u);
    const KBasicString own = angel->m_vecTimerLine[0];
    // What an earlier offer on a map with a text of its own left.
    const KBasicString earlier(u"The last map's line %d");
    ASSERT_NE(own, earlier);
    SMapData withoutText;
    withoutText.m_vecRestrict.PushBack(SMapRestrict{2, 777});  // another key's text
    for (SMapData* map : {static_cast<SMapData*>(nullptr), &withoutText}) {
        SCOPED_TRACE(map ? "a map without a key-1 text" : "no map data");
        angel->m_vecTimerLine.assign(1, earlier);
        angel->m_nAreaY = -1;
        ValueScope<SMapData*> now(m_pMain->m_pNowMapData, map);
        ASSERT_EQ(Offer(0x100, 30.0f), 0);
        ASSERT_EQ(m_pWindow->GetCurrentOptionKind(), uint32_t(KOrvanCommonOptionDlg::eOption_AngelOnlyRevive));
        ASSERT_EQ(angel->m_vecTimerLine.size(), 1u);
        EXPECT_EQ(angel->m_vecTimerLine[0], own);
        EXPECT_EQ(angel->m_nAreaY, 17);
    }
}

// The ordinary revive choice closes the skill tree's point reduction when
// it shows, so that no points change while the player is dead; a window
// the layout lacks (the character window here) is skipped. The special
// fights' choices leave it open.
TEST_F(OptionWindowTest, TheOrdinaryReviveChoiceClosesThePointReduction) {
    const std::vector<KDialogBase*> made =
        LoadLayoutText(UI().Manager(), R"(<Layout><Dialog Class="KOrvanSkillTreeDlg" Width="200" Height="200"></Dialog></Layout>)");
    ASSERT_EQ(made.size(), 1u);
    auto* tree = dynamic_cast<KOrvanSkillTreeDlg*>(made[0]);
    ASSERT_NE(tree, nullptr);
    const struct {
        uint16_t bits;
        bool closes;
    } cases[] = {{0x7, true}, {0x38, true}, {0x200, false}, {0x40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        tree->ShowWindow(eShow_Show, 0);
        tree->m_bPointReduction = 1;
        m_pWindow->ShowWindow(eShow_Hide, 0);
        ASSERT_EQ(Offer(c.bits, 30.0f), 0);
        EXPECT_TRUE(m_pWindow->IsVisible());
        EXPECT_EQ(tree->IsHidden() != 0, c.closes);
    }
    // Without the point reduction the skill tree stays open.
    tree->ShowWindow(eShow_Show, 0);
    tree->m_bPointReduction = 0;
    m_pWindow->ShowWindow(eShow_Hide, 0);
    ASSERT_EQ(Offer(0x7, 30.0f), 0);
    EXPECT_FALSE(tree->IsHidden());
}

TEST_F(OptionWindowTest, EachOptionSendsItsRequest) {
    const struct {
        uint16_t bits;
        int32_t option;
        uint16_t mode;
    } cases[] = {{0x7, 1, 1},     {0x7, 3, 4},       {0x7, 0, 4097},  {0x200, 0x51, 8}, {0x200, 0x52, 16},
                 {0x200, 3, 4097}, {0x400, 97, 32}, {0x800, 113, 2048}, {0x800, 5, 4097}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bits << " option " << c.option);
        Sent().Clear();
        ASSERT_EQ(Offer(c.bits, 10.0f), 0);
        m_pWindow->OnCommand(eCmd_LClick, c.option);
        const auto sent = Sent34(41);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].payload[10] | sent[0].payload[11] << 8, c.mode);
        EXPECT_FALSE(m_pWindow->IsVisible());
    }
    // The time bar's end (event 9) sends nothing: the server revives.
    Sent().Clear();
    ASSERT_EQ(Offer(0x7, 0.05f), 0);
    Frames(10, 0.02);
    EXPECT_TRUE(Sent34(41).empty());
    EXPECT_TRUE(m_pWindow->IsVisible());
    EXPECT_EQ(Countdown().empty(), true) << "the content's own line is empty here";
    // An option beyond a content's range is a fault of the caller.
    EXPECT_ANY_THROW(m_pWindow->OnCommand(eCmd_LClick, 4));
}

// The new character's question: play starts the begin movie; skip sends
// the completion for the tutorial player's id. The lesson's end question
// goes on (the next sub-step) or begins the lesson again.
TEST_F(OptionWindowTest, TheTutorialQuestionsDriveTheTutorial) {
    CTutorialManager* tutorial = CTutorialManager::Instance();
    tutorial->SetPlayerID(0x00000003F0000001ull);
    m_pWindow->SetOptionFunc(KOrvanCommonOptionDlg::eOption_NewChar);
    m_pWindow->OnCommand(eCmd_LClick, 49);
    EXPECT_EQ(tutorial->GetCurrentState(), CTutorialBeginMovie::Instance());
    EXPECT_TRUE(Sent().Sent().empty());
    m_pWindow->SetOptionFunc(KOrvanCommonOptionDlg::eOption_NewChar);
    m_pWindow->OnCommand(eCmd_LClick, 50);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& done = Sent().Sent()[0];
    EXPECT_EQ(done.mainType, 7);
    EXPECT_EQ(done.byCmdType, 4);
    EXPECT_EQ(done.payload, (std::vector<uint8_t>{0x01, 0, 0, 0xF0, 0x03, 0, 0, 0, 0, 0, 0, 0}));

    tutorial->Init();
    tutorial->GotoLesson(1);
    CTutorialState* lesson = tutorial->GetCurrentState();
    lesson->NextStep(tutorial);
    struct Case {
        int32_t option;
        int32_t step, subStep;
    };
    for (const Case& c : std::vector<Case>{{65, 2, 2}, {66, 1, 1}}) {
        SCOPED_TRACE(c.option);
        m_pWindow->SetOptionFunc(KOrvanCommonOptionDlg::eOption_LessonEnd);
        m_pWindow->OnCommand(eCmd_LClick, c.option);
        EXPECT_EQ(lesson->GetStep(), c.step);
        EXPECT_EQ(lesson->GetSubStep(), c.subStep);
    }
    tutorial->Destroy();
}

TEST_F(OptionWindowTest, ButtonTopsFollowTheCompactFlag) {
    const struct {
        int32_t kind;
        int32_t compact;
        int32_t first;
        int32_t second;
    } cases[] = {{16, 1, 203 - 62, 203 - 38}, {0, 0, 172 - 110, 172 - 86}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        m_pWindow->SetOptionFunc(c.kind);
        if (c.kind == 0) {
            m_pWindow->AddData(1, KBasicString(u"a"));
            m_pWindow->AddData(0xFFFF, KBasicString(u"ignored"));
            m_pWindow->AddData(2, KBasicString(u"b"));
        }
        EXPECT_EQ(m_pWindow->GetCurrentContent()->m_bCompact, c.compact);
        EXPECT_EQ(ShownParams().size(), 2u);
        EXPECT_EQ(m_pWindow->m_vecButton[0]->m_nY, c.first);
        EXPECT_EQ(m_pWindow->m_vecButton[1]->m_nY, c.second);
    }
    // Five options: four buttons, the fifth kept without one.
    m_pWindow->SetOptionFunc(0);
    for (uint32_t id = 0; id < 4; ++id) m_pWindow->AddData(id, KBasicString(u"x"));
    m_pWindow->AddData(3, KBasicString(u"fifth"));
    EXPECT_EQ(m_pWindow->GetCurrentContent()->GetOptionCount(), 5);
    EXPECT_EQ(ShownParams().size(), 4u);
}

TEST_F(OptionWindowTest, AnUnknownKindKeepsTheContentAndTheKindBeforeAnyIsNone) {
    EXPECT_EQ(m_pWindow->GetCurrentOptionKind(), 0xFFFFu);
    EXPECT_EQ(m_pWindow->OnKey(1), 1) << "no content: nothing to do, no crash";
    m_pWindow->SetOptionFunc(80);
    KLogCapture log;
    m_pWindow->SetOptionFunc(81);
    EXPECT_EQ(m_pWindow->GetCurrentOptionKind(), 80u);
    EXPECT_TRUE(log.Contains(u"unknown kind 81"));
}

TEST_F(OptionWindowTest, HidingStopsTheCountdown) {
    CountdownLine(u"%d");
    ASSERT_EQ(Offer(0x1, 5.0f), 0);
    Frames(1, 1.5);
    EXPECT_EQ(Countdown(), u"5");
    m_pWindow->ShowWindow(eShow_Hide, 0);
    Frames(10, 1.0);
    EXPECT_FLOAT_EQ(m_pWindow->m_pTimeBar->GetElapsedTime(), 1.5f);
    EXPECT_EQ(m_pWindow->m_bTimerRunning, 0);
}

TEST_F(OptionWindowTest, TheInstanceQuestionDeclinesOncePerPrompt) {
    auto* instance = new SMapInstanceInfo;
    instance->m_nInstanceID = 7;
    instance->m_strName = u"Deep Cave";
    Singletons().Fresh<CMapManager>()->m_vecInstance.PushBack(instance);
    auto offer = [this] {
        CMessageWriter w;
        w.WriteU64(kMainId);
        w.WriteU32(301);
        w.WriteU16(7);
        return Dispatch(34, 46, w);
    };
    auto declines = [this] {
        int n = 0;
        for (const SSentGameMessage& m : Sent34(0))
            if (m.payload.size() > 2 && m.payload[2] == 2) ++n;
        return n;
    };
    auto enters = [this] {
        int n = 0;
        for (const SSentGameMessage& m : Sent34(0))
            if (m.payload.size() > 2 && m.payload[2] == 1) ++n;
        return n;
    };
    // Each way of leaving the question: the option, Escape, a replacement,
    // the server's code 9. One decline each; the enter option none.
    const struct {
        const char* way;
        int decline;
        int enter;
    } cases[] = {{"option 18", 1, 0}, {"escape", 1, 0}, {"replaced", 1, 0}, {"code 9", 1, 0}, {"option 17", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        ASSERT_EQ(offer(), 0);
        ASSERT_TRUE(m_pWindow->IsVisible());
        EXPECT_EQ(m_pWindow->GetCurrentOptionKind(), 16u);
        EXPECT_EQ(ShownParams(), (std::vector<int32_t>{17, 18}));
        // Its tip (8059) is the one text the window draws itself.
        KVector<KBasicString> drawn;
        m_pWindow->GetDrawnTexts(drawn);
        ASSERT_EQ(drawn.Count(), 1);
        ASSERT_EQ(m_pWindow->GetCurrentContent()->m_vecTipText.size(), 1u);
        EXPECT_EQ(drawn[0], m_pWindow->GetCurrentContent()->m_vecTipText[0]->m_strText);
        Sent().Clear();
        const std::string way = c.way;
        if (way == "option 18") m_pWindow->OnCommand(eCmd_LClick, 18);
        if (way == "option 17") m_pWindow->OnCommand(eCmd_LClick, 17);
        if (way == "escape") EXPECT_EQ(m_pWindow->OnKey(1), 1);
        if (way == "replaced") m_pWindow->SetOptionFunc(0);
        if (way == "code 9") EXPECT_EQ(Dispatch(34, 0, SWarpResultRecord{kMainId, 9, 0, 0}), 0);
        EXPECT_FALSE(m_pWindow->IsVisible());
        KVector<KBasicString> hidden;
        m_pWindow->GetDrawnTexts(hidden);
        EXPECT_EQ(hidden.Count(), 0) << "a hidden window draws nothing";
        EXPECT_EQ(declines(), c.decline);
        EXPECT_EQ(enters(), c.enter);
        CInputManager::Instance()->LockSwitch(0);
    }
    // Unknown instance: no offer, logged.
    KLogCapture log;
    CMessageWriter w;
    w.WriteU64(kMainId);
    w.WriteU32(301);
    w.WriteU16(99);
    EXPECT_EQ(Dispatch(34, 46, w), -1);
    EXPECT_TRUE(log.Contains(u"no offer"));
}

TEST_F(OptionWindowTest, ThePetOfferListsItsChoicesAndAlwaysTheClose) {
    Switches().Set(FO_ENABLEPETSYS, 1);  // the pet messages wait for the feature
    auto offer = [this](uint8_t a, uint8_t b, uint8_t c) {
        CMessageWriter w;
        w.WriteZeros(9);
        w.WriteU8(a);
        w.WriteU8(b);
        w.WriteU8(c);
        return Dispatch(82, 4, w);
    };
    ASSERT_EQ(offer(1, 0, 1), 0);
    EXPECT_EQ(m_pWindow->GetCurrentOptionKind(), 128u);
    EXPECT_EQ(ShownParams(), (std::vector<int32_t>{129, 131, 132}));
    EXPECT_EQ(m_pWindow->m_bTimerRunning, 0) << "no countdown";
    EXPECT_EQ(UI().Manager()->GetCurrentLayout()->GetLockDialog(), m_pWindow);
    // Without a chosen pet nothing is sent; with one, 82/0 command 4.
    m_pWindow->OnCommand(eCmd_LClick, 129);
    EXPECT_TRUE(Sent().Sent().empty());
    ASSERT_EQ(offer(0, 0, 0), 0);
    EXPECT_EQ(ShownParams(), (std::vector<int32_t>{132}));
    m_pWindow->OnCommand(eCmd_LClick, 132);
    EXPECT_FALSE(m_pWindow->IsVisible());
    EXPECT_TRUE(Sent().Sent().empty());
    // A short offer is dropped and logged.
    KLogCapture log;
    CMessageWriter cut;
    cut.WriteZeros(6);
    EXPECT_EQ(Dispatch(82, 4, cut), -1);
    EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CSetRevivePet"));
}

}  // namespace

namespace {

// The first drawing of a text at or after a call index; -1 when none.
int32_t OptDrawnAt(const EngineTestRenderer& renderer, const std::u16string& text, size_t from = 0) {
    for (size_t i = from; i < renderer.m_vecCalls.size(); ++i)
        if (renderer.m_vecCalls[i].name == "DrawText" && renderer.m_vecCalls[i].text == text) return int32_t(i);
    return -1;
}

TEST_F(OptionWindowTest, TipTextsGoIntoTheCachedPictureOverTheChildren) {
    OptionContent* instance = m_pWindow->GetContent(16);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->m_vecTipText.size(), 1u);
    instance->m_vecTipText[0]->m_strText = u"Enter the instance?";
    ASSERT_FALSE(instance->m_vecOption.empty());
    instance->m_vecOption[0]->stLabel.m_strText = u"Go in";
    m_pWindow->SetOptionFunc(16);
    m_pWindow->ShowWindow(eShow_Show, 0);
    m_pWindow->SetRelativePos(100, 50);
    m_pWindow->OnDirtyNotify();
    EngineTestRenderer renderer;
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    const std::vector<SNpcDrawnText> tip = NpcDrawnTexts(renderer, u"Enter the instance?");
    ASSERT_EQ(tip.size(), 1u) << "drawn once, into the cache";
    EXPECT_TRUE(tip[0].inCache);
    // At the content's place in the window's own coordinates, size 14,
    // opaque white (the default colour).
    EXPECT_EQ(tip[0].x, 17);
    EXPECT_EQ(tip[0].y, 64);
    EXPECT_EQ(tip[0].size, 14);
    EXPECT_EQ(uint32_t(tip[0].argb), 0xFFFFFFFFu);
    // Over the children: after the option button's caption in the cache.
    const int32_t caption = OptDrawnAt(renderer, u"Go in");
    if (caption >= 0) EXPECT_LT(caption, OptDrawnAt(renderer, u"Enter the instance?"));
    // The next frame draws the cached picture only.
    renderer.ClearCalls();
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(NpcDrawnTexts(renderer, u"Enter the instance?").empty());
    // A hidden window draws nothing.
    m_pWindow->ShowWindow(eShow_Hide, 0);
    m_pWindow->OnDirtyNotify();
    renderer.ClearCalls();
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(NpcDrawnTexts(renderer, u"Enter the instance?").empty());
}

// The back picture goes into the cached picture at full size and full
// opacity, also while the interface is translucent; the window itself
// follows the interface's alpha.
TEST_F(OptionWindowTest, TheBackPictureGoesIntoTheCacheOpaqueWhateverTheInterfacesAlpha) {
    KOrvanCommonOptionDlg* window = m_pWindow;
    if (!window->m_pSpellTile) window->m_pSpellTile = new KSpellTileFun(window);
    window->m_pSpellTile->CutPicSetName(u"NWINDOW.UIBACK");
    window->m_pSpellTile->CutPicWidth(64.0f);
    window->m_pSpellTile->CutPicHeight(64.0f);
    window->SetOptionFunc(16);
    EngineTestRenderer renderer;
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    window->ShowWindow(eShow_Show, 0);
    window->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(window->GetAlphaLevel(0), 128) << "the window itself follows the interface";
    window->OnDirtyNotify();
    renderer.ClearCalls();
    window->RenderWindow(KPoint{0, 0}, 0);
    // The back picture's parts (the children's pictures keep the window's alpha).
    std::vector<RecordingRenderInterface::Call> back;
    for (const auto& draw : renderer.Calls("DrawTileName"))
        if (draw.text == u"NWINDOW.UIBACK") back.push_back(draw);
    ASSERT_FALSE(back.empty());
    for (const auto& draw : back) EXPECT_EQ(uint32_t(draw.args[9]) >> 24, 255u);
    window->ShowWindow(eShow_Hide, 0);
}

// Colour values keep the alpha in their lowest byte: 0x0000FFFF is opaque
// red, -1 the default white; a countdown line shows its own colour.
TEST_F(OptionWindowTest, ColourValuesKeepTheirAlphaInTheLowestByte) {
    const struct {
        uint32_t value;
        KColor colour;
    } rows[] = {
        {0x0000FFFFu, KColor{255, 255, 0, 0}},
        {0xFFFFFFFFu, KColor{255, 255, 255, 255}},
        {0x00FF00FFu, KColor{255, 0, 255, 0}},
        {0xFF000080u, KColor{128, 0, 0, 255}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(KOrvanCommonOptionDlg::ColourOfValue(row.value), row.colour);
    }
    CountdownLine(u"%d");
    m_pWindow->GetContent(0)->m_vecLineColor.assign(1, 0x0000FFFFu);
    ASSERT_EQ(Offer(0x1, 30.0f), 0);
    Frames(1, 0.1);
    ASSERT_EQ(m_pWindow->m_pTimerText->m_vecColors.Count(), 1);
    EXPECT_EQ(m_pWindow->m_pTimerText->m_vecColors[0], (KColor{255, 255, 0, 0}));
    m_pWindow->GetContent(0)->m_vecLineColor.clear();
}

// The instance question's own line (the record's first text) is opaque
// red; the question is the lock dialog without dimming the screen.
TEST_F(OptionWindowTest, TheInstanceLineIsRedAndTheQuestionDimsNothing) {
    auto* instance = new SMapInstanceInfo;
    instance->m_nInstanceID = 8;
    instance->m_strName = u"Deep Cave";
    Singletons().Fresh<CMapManager>()->m_vecInstance.PushBack(instance);
    CMessageWriter w;
    w.WriteU64(kMainId);
    w.WriteU32(301);
    w.WriteU16(8);
    ASSERT_EQ(Dispatch(34, 46, w), 0);
    ASSERT_TRUE(m_pWindow->IsVisible());
    const KVector<KColor>& colours = m_pWindow->m_pMainMessage->m_vecColors;
    ASSERT_EQ(colours.Count(), 5);
    EXPECT_EQ(colours[4], (KColor{255, 255, 0, 0}));
    EXPECT_EQ(colours[0], (KColor{255, 255, 255, 255}));
    KWindowManager::LayerManager* layout = KWindowManager::Instance()->GetCurrentLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->m_aLayer[m_pWindow->m_byCurrentLayer].m_byDim, 0);
    m_pWindow->ShowWindow(eShow_Hide, 0);
    CInputManager::Instance()->LockSwitch(0);
}

}  // namespace

namespace {

// In English regions the instance question fits its window to the whole
// message; a cached picture of the old height is made again at the new one.
TEST_F(OptionWindowTest, FittingToTheMessageRemakesTheCachedPictureAtTheNewHeight) {
    Region().Set(3);
    m_pWindow->SetOptionFunc(16);
    m_pWindow->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_NE(m_pWindow->m_pCacheTexture, nullptr);
    ASSERT_EQ(m_pWindow->m_pCacheTexture->m_nHeight, 203);
    for (int i = 0; i < 12; ++i) m_pWindow->AddMainMessage(KBasicString(u"A line of the instance's story"));
    m_pWindow->FitToMainMessage();
    ASSERT_NE(m_pWindow->m_nHeight, 203);
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_NE(m_pWindow->m_pCacheTexture, nullptr);
    EXPECT_EQ(m_pWindow->m_pCacheTexture->m_nHeight, m_pWindow->m_nHeight);
    m_pWindow->ShowWindow(eShow_Hide, 0);
    CInputManager::Instance()->LockSwitch(0);
}

}  // namespace
