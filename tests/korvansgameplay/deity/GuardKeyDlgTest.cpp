// The guard-key panel: its energy bars, the experience slot and its
// confirmation, the key buttons and the requests they send, the mouse that
// passes through, the layout on a resize, and the player's slot handlers.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "GameMessageTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "HudTestSupport.h"
#include "MessageWriter.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "character/PlayerAttrManager.h"
#include "deity/KOrvanGuardKeyDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "ui/KButtonBase.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvansWindowManager.h"

namespace {

constexpr uint8_t kLevel = 30;
constexpr int32_t kYes = 8;  // the message box's yes answer

class GuardKeyDlgTest : public GameTestFixture {
protected:
    GuardKeyDlgTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        SetUIStrings({{18890, u"Take the key out?"}, {18893, u"A box is open"}});
        m_pAttrs = Singletons().Fresh<CPlayerAttrManager>();
        m_pAttrs->m_anGuardKeyExp[kLevel - 1] = 100;
        m_pPlayer = m_Pawns.Player(u"Hero", kLevel, 5);
        m_pPlayer->m_bMainPlayer = 1;
        m_Main.Set(m_pPlayer);
        m_pPlayer->CreateUnfixDBData();
        m_pPlayer->SetGameFunctionFlag(6, 0, 1);
        Sent().Clear();
    }
    // The panel with the children of the layout's form, in their order.
    KOrvanGuardKeyDlg* Make(bool newForm) {
        Switches().Set(FO_ENABLENEWGUARDKEYTIMEBAR, newForm ? 1 : 0);
        auto* dlg = static_cast<KOrvanGuardKeyDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanGuardKeyDlg", 600, 650, 300, 100, 2, 0, 1));
        const int32_t children = newForm ? 29 : 22;
        const int32_t firstButton = newForm ? 17 : 16;
        for (int32_t i = 0; i < children; ++i) {
            const bool button = i >= firstButton && i < firstButton + 3;
            KWindowBase* child = dlg->AddClientWindow(button ? u"KButton" : u"KSimplePicture", 10 + 40 * (i % 7),
                                                      10 + 20 * (i / 7), 30, 15, 0, 1);
            if (button) static_cast<KButtonBase*>(child)->m_nParam = (i - firstButton) == 2 ? 3 : i - firstButton;
        }
        dlg->InitWindow();
        return dlg;
    }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }

    HudTestRenderer m_Renderer;
    HudPawns m_Pawns;
    MainPlayerScope m_Main;
    CPlayerAttrManager* m_pAttrs = nullptr;
    KPlayerBase* m_pPlayer = nullptr;
};

TEST_F(GuardKeyDlgTest, EnergyFillsUpToThreeBarsOfTheLevelsSize) {
    struct Case {
        bool newForm;
        int32_t consciousness;
        int32_t barSize;
        int32_t energy;
        uint8_t fullBars;
        int32_t partialWidth;  // -1: no partial bar drawn
    };
    const Case cases[] = {
        {true, 250, 100, 250, 2, 69},   {true, 999, 100, 300, 3, -1},  {true, -5, 100, 0, 0, -1},
        {true, 30, 100, 30, 0, 41},     {false, 250, 100, 100, 2, -1}, {false, 50, 100, 50, 0, 69},
        {true, 250, 0, 0, 0, -1},  // a level without a bar size
    };
    for (const Case& c : cases) {
        KOrvanGuardKeyDlg* dlg = Make(c.newForm);
        m_pAttrs->m_anGuardKeyExp[kLevel - 1] = c.barSize;
        m_pPlayer->SetConsciousness(c.consciousness);
        dlg->ShowWindow(eShow_Display, 0);
        dlg->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(dlg->m_byEnergyCount, c.fullBars) << c.consciousness;
        EXPECT_EQ(dlg->m_nEnergy, c.energy) << c.consciousness;
        EXPECT_EQ(dlg->m_nDrawnBarWidth, c.partialWidth) << c.consciousness;
        dlg->Destroy();
        delete dlg;
    }
}

TEST_F(GuardKeyDlgTest, PipCoversFollowTheElfsStamina) {
    using Covers = std::array<uint8_t, 5>;
    struct Case {
        int32_t stamina, maximum;
        Covers covers;
    };
    const Case cases[] = {
        {55, 100, {0, 0, 63, 255, 255}}, {100, 100, {0, 0, 0, 0, 0}},       {0, 100, {255, 255, 255, 255, 255}},
        {40, 100, {0, 0, 255, 255, 255}}, {10, 0, {255, 255, 255, 255, 255}}, {150, 100, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KOrvanGuardKeyDlg::PipCovers(c.stamina, c.maximum), c.covers) << c.stamina << "/" << c.maximum;
}

TEST_F(GuardKeyDlgTest, AnEmptiedSlotDrawsAnEmptyExperienceBar) {
    struct Case {
        int32_t exp, max, width;
    };
    for (const Case& c : {Case{50, 100, 76}, Case{100, 100, 152}, Case{0, 0, 0}, Case{10, -3, 0}})
        EXPECT_EQ(KOrvanGuardKeyDlg::BarWidth(c.exp, c.max, KOrvanGuardKeyDlg::kExpBarWidth), c.width)
            << c.exp << "/" << c.max;
}

TEST_F(GuardKeyDlgTest, ResizingKeepsThePanelTowardsTheLowerRight) {
    struct Case {
        int32_t x, y, sx, sy, w, h, nx, ny;
    };
    const Case cases[] = {
        {600, 650, 0, 0, 1024, 768, 600, 650},
        {600, 650, 0, 0, 1280, 1024, 912, 903},  // 227 x 1.25 and -9 x 4 / 3 scaled
        {856, 906, 256, 256, 1024, 768, 554, 653},  // truncated, not a round trip
    };
    for (const Case& c : cases) {
        const KPoint p = KOrvanGuardKeyDlg::AdjustedPosition(c.x, c.y, c.sx, c.sy, c.w, c.h);
        EXPECT_EQ(p.x, c.nx) << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.ny) << c.w << "x" << c.h;
    }
    KOrvanGuardKeyDlg* dlg = Make(true);
    const int32_t x = dlg->m_nX, y = dlg->m_nY;
    dlg->OnAdjustLayout(1280, 1024);
    EXPECT_EQ(dlg->m_nShiftX, 256);
    EXPECT_EQ(dlg->m_nShiftY, 256);
    const KPoint expected = KOrvanGuardKeyDlg::AdjustedPosition(x, y, 0, 0, 1280, 1024);
    EXPECT_EQ(dlg->m_ptBase.x, expected.x);
    EXPECT_EQ(dlg->m_ptBase.y, expected.y);
}

TEST_F(GuardKeyDlgTest, KeyButtonsFollowEnergyTheSetUpKeyAndTheDNAFlag) {
    KOrvanGuardKeyDlg* dlg = Make(true);
    struct Case {
        int32_t consciousness;
        uint8_t setupKey;
        int32_t dnaFlag;
        int32_t dna, deity, slot;
    };
    const Case cases[] = {
        {150, 3, 1, eButtonState_Normal, eButtonState_Normal, eButtonState_Normal},
        {150, 0, 1, eButtonState_Normal, eButtonState_Disabled, eButtonState_Normal},
        {150, 3, 0, eButtonState_Disabled, eButtonState_Normal, eButtonState_Normal},
        {50, 3, 1, eButtonState_Disabled, eButtonState_Disabled, eButtonState_Normal},
    };
    for (const Case& c : cases) {
        for (KButtonBase* b : dlg->m_apKeyButton) b->SetButtonDefaultState(eButtonState_Normal);
        m_pPlayer->m_bySetupDeityKeyID = c.setupKey;
        m_pPlayer->SetGameFunctionFlag(6, 1, c.dnaFlag);
        m_pPlayer->SetConsciousness(c.consciousness);
        EXPECT_EQ(dlg->m_apKeyButton[0]->m_nButtonState, c.dna) << c.consciousness << " " << int(c.setupKey);
        EXPECT_EQ(dlg->m_apKeyButton[1]->m_nButtonState, c.deity) << c.consciousness << " " << int(c.setupKey);
        EXPECT_EQ(dlg->m_apKeyButton[2]->m_nButtonState, c.slot) << c.consciousness << " " << int(c.setupKey);
    }
}

TEST_F(GuardKeyDlgTest, TheDNAKeyAndAFullSlotSendFourZeroBytes) {
    KOrvanGuardKeyDlg* dlg = Make(true);
    Switches().Set(FO_ENABLEDNAKEY, 1);
    dlg->OnCommand(1, KOrvanGuardKeyDlg::kDNAKeySub);
    dlg->OnCommand(2, KOrvanGuardKeyDlg::kDNAKeySub);  // only a left click counts
    dlg->OnCommand(1, 2);                              // no button has sub id 2
    dlg->OnCommand(1, KOrvanGuardKeyDlg::kExpSlotSub);  // no slot record: nothing
    const uint8_t full[] = {0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 4};
    ASSERT_EQ(m_pPlayer->S2CSetKeySlotExp(MessageOver(full, sizeof full)), 0);
    dlg->OnCommand(1, KOrvanGuardKeyDlg::kExpSlotSub);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 31, 21, {0, 0, 0, 0}}, {3, 32, 11, {0, 0, 0, 0}}}));
    Sent().Clear();
    Switches().Set(FO_ENABLEDNAKEY, 0);
    dlg->OnCommand(1, KOrvanGuardKeyDlg::kDNAKeySub);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(GuardKeyDlgTest, ANotFullSlotAsksFirstAndASecondClickIsRefused) {
    KOrvanGuardKeyDlg* dlg = Make(true);
    const uint8_t half[] = {0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0, 100, 0, 0, 0, 4};
    ASSERT_EQ(m_pPlayer->S2CSetKeySlotExp(MessageOver(half, sizeof half)), 0);
    dlg->OnCommand(1, KOrvanGuardKeyDlg::kExpSlotSub);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pPlayer->m_bMessageBoxPending, 1);
    ASSERT_NE(Box(), nullptr);
    EXPECT_FALSE(Box()->IsHidden());
    // A second click while the box is open asks nothing more.
    dlg->OnCommand(1, KOrvanGuardKeyDlg::kExpSlotSub);
    EXPECT_EQ(m_pPlayer->m_bMessageBoxPending, 1);
    EXPECT_TRUE(Sent().Sent().empty());
    // The box's OK goes out through the player's callback and clears the mark.
    KPlayerBase::MessageDlgCallBack(m_pPlayer, kYes, KOrvanGuardKeyDlg::kExpSlotBoxCode, nullptr, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 32, 11, {0, 0, 0, 0}}}));
    EXPECT_EQ(m_pPlayer->m_bMessageBoxPending, 0);
}

TEST_F(GuardKeyDlgTest, OnlyVisibleKeyButtonsTakeTheMouse) {
    KOrvanGuardKeyDlg* dlg = Make(true);
    dlg->ShowWindow(eShow_Display, 0);
    KButtonBase* dna = dlg->m_apKeyButton[0];
    dlg->ShowElfAndGuardKeyBodyPic(0);
    KButtonBase* slot = dlg->m_apKeyButton[2];  // hidden without a key in the slot
    const KPoint origin = dlg->GetParentPos();
    auto centre = [&](KWindowBase* w) {
        return KPoint{origin.x + dlg->m_nX + w->m_nX + 5, origin.y + dlg->m_nY + w->m_nY + 5};
    };
    const KPoint onDNA = centre(dna), onSlot = centre(slot), beside = centre(dlg->m_pPlainBody);
    EXPECT_EQ(dlg->MouseCursorInWindow(onDNA.x, onDNA.y), 1);
    EXPECT_EQ(dlg->MouseCursorInWindow(beside.x, beside.y), 0);
    EXPECT_EQ(dlg->MouseCursorInWindow(onSlot.x, onSlot.y), 0);
    EXPECT_EQ(dlg->MouseCursorInWindow(-100, -100), 0);
    EXPECT_EQ(dlg->OnLButtonDown(origin, beside), 0);
    const uint8_t in[] = {0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 7, 0, 0, 0, 2, 1};
    ASSERT_EQ(m_pPlayer->S2CSetupExpKeySlot(MessageOver(in, sizeof in)), 0);
    EXPECT_EQ(dlg->MouseCursorInWindow(onSlot.x, onSlot.y), 1);
}

TEST_F(GuardKeyDlgTest, TheSlotHandlersKeepThePlayersRecordAndThePanel) {
    KOrvanGuardKeyDlg* dlg = Make(true);
    const uint8_t in[] = {0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 7, 0, 0, 0, 2, 1};
    ASSERT_EQ(m_pPlayer->S2CSetupExpKeySlot(MessageOver(in, sizeof in)), 0);
    EXPECT_TRUE(m_pPlayer->IsExpKeySlotSetup());
    EXPECT_EQ(*m_pPlayer->GetExpKeySlot(), (SExpKeySlotData{1, 2, 0, 200, 7}));
    EXPECT_EQ(dlg->m_bKeyBody, 1);
    EXPECT_TRUE(dlg->m_pPlainBody->IsHidden());
    EXPECT_FALSE(dlg->m_pKeyBody->IsHidden());
    const uint8_t progress[] = {0, 0, 0, 0, 0, 0, 0, 0, 150, 0, 0, 0, 200, 0, 0, 0, 3};
    ASSERT_EQ(m_pPlayer->S2CSetKeySlotExp(MessageOver(progress, sizeof progress)), 0);
    EXPECT_EQ(dlg->m_nExp, 150);
    EXPECT_EQ(dlg->m_nMaxExp, 200);
    const uint8_t out[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
    ASSERT_EQ(m_pPlayer->S2CSetupExpKeySlot(MessageOver(out, sizeof out)), 0);
    EXPECT_FALSE(m_pPlayer->IsExpKeySlotSetup());
    EXPECT_EQ(dlg->m_nMaxExp, 0);
    EXPECT_EQ(dlg->m_bKeyBody, 0);
    EXPECT_FALSE(dlg->m_pPlainBody->IsHidden());
    // The state at login: in use only with a value.
    const uint8_t login[] = {0, 0, 0, 0, 0, 0, 0, 0, 90, 0, 0, 0, 0, 0, 0, 0, 1, 5};
    ASSERT_EQ(m_pPlayer->S2CSetupExpKeySlot(MessageOver(login, sizeof login)), 0);
    EXPECT_FALSE(m_pPlayer->IsExpKeySlotSetup());
    // Short payloads are dropped.
    const uint8_t shortOne[] = {0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(m_pPlayer->S2CSetupExpKeySlot(MessageOver(shortOne, sizeof shortOne)), -1);
    EXPECT_EQ(m_pPlayer->S2CSetKeySlotExp(MessageOver(shortOne, sizeof shortOne)), -1);
}

TEST_F(GuardKeyDlgTest, ThePanelStaysHiddenWhileThePlayerIsDead) {
    KOrvanGuardKeyDlg* dlg = Make(true);
    dlg->ShowWindow(eShow_Hide, 0);
    auto* controller = static_cast<KPlayerController*>(m_pPlayer->GetController());
    controller->SetCurrentState(EPS_Die, 0, 0.0f);
    dlg->UpdateGuardKeyUI();
    EXPECT_TRUE(dlg->IsHidden());
    controller->SetCurrentState(EPS_Stand, 0, 0.0f);  // revived
    EXPECT_FALSE(dlg->IsHidden());
    // Without either guard-key flag the panel is not shown.
    dlg->ShowWindow(eShow_Hide, 0);
    m_pPlayer->SetGameFunctionFlag(6, 0, 0);
    dlg->UpdateGuardKeyUI();
    EXPECT_TRUE(dlg->IsHidden());
}

TEST_F(GuardKeyDlgTest, TheBridgesKeyMessagesDriveThePanel) {
    KOrvanGuardKeyDlg* dlg = Make(true);
    Bridge().BindKActor(5, 0, m_pPlayer);
    m_pPlayer->m_bySetupDeityKeyID = 3;
    auto send = [&](uint8_t main, uint8_t sub, std::vector<uint8_t> bytes) {
        CMessageWriter payload;
        payload.WriteU64(5);
        payload.WriteBytes(bytes.data(), bytes.size());
        return Dispatch(main, sub, payload);
    };
    struct Case {
        std::vector<uint8_t> bytes;  // 32/8 after the object id: consciousness, key-button byte
        int32_t consciousness;
        int32_t deity;
    };
    const Case cases[] = {
        {{150, 0, 0, 0, 1}, 150, eButtonState_Normal},
        {{50, 0, 0, 0, 0}, 50, eButtonState_Disabled},
        {{250, 0, 0, 0, 0}, 250, eButtonState_Normal},  // enough energy: nothing to disable
    };
    for (const Case& c : cases) {
        EXPECT_EQ(send(eMainFuncType_DeityKey, 8, c.bytes), 0);
        EXPECT_EQ(m_pPlayer->m_nConsciousness, c.consciousness);
        EXPECT_EQ(dlg->m_apKeyButton[1]->m_nButtonState, c.deity) << c.consciousness;
    }
    // 32/12 through the dispatcher: the slot holds a key.
    EXPECT_EQ(send(eMainFuncType_DeityKey, 12, {100, 0, 0, 0, 1, 0, 0, 0, 2, 1}), 0);
    EXPECT_TRUE(m_pPlayer->IsExpKeySlotSetup());
    EXPECT_EQ(dlg->m_nMaxExp, 100);
    EXPECT_EQ(send(eMainFuncType_DeityKey, 13, {1, 0}), -1);  // short: dropped
    EXPECT_EQ(dlg->m_nExp, 0);
    // 31/13 refreshes the energy from the player.
    m_pPlayer->m_nConsciousness = 120;
    EXPECT_EQ(send(eMainFuncType_DNA, 13, {5, 0, 0, 0}), 0);
    EXPECT_EQ(dlg->m_byEnergyCount, 1);
    Bridge().UnBindAllKActor();
}

}  // namespace
