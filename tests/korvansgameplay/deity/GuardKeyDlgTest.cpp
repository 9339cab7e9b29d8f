// The guard-key panel: its energy bars, the experience slot and its
// confirmation, the key buttons and the requests they send, the mouse that
// passes through, the layout on a resize, and the player's slot handlers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "GameMessageTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "HudTestSupport.h"
#include "MessageWriter.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "character/PlayerAttrManager.h"
#include "deity/DeityKeyElf.h"
#include "deity/KOrvanGuardKeyDlg.h"
#include "ChatWindowLines.h"
#include "deity/PlayerDeityState.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"

namespace {

// The main player's level in these tests. The bar-size table is indexed by level less one, so the
// tests read and write entry 29.
constexpr uint8_t kLevel = 30;
constexpr int32_t kYes = 8;  // the message box's yes answer

// Sets up what a panel needs before it exists: the layouts, the message box, the strings, a bar
// size of 100 and a main player at kLevel. Each test then builds its panel with Make, changes the
// player through setters, direct fields or server payloads, and reads the result back from the
// panel's fields, from the recorded draw calls or from Sent(). The panel follows the player, so
// most tests touch the panel's own state just to show it, click it or draw it.
class GuardKeyDlgTest : public GameTestFixture {
protected:
    GuardKeyDlgTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        SetUIStrings({{18890, u"Take the key out?"}, {18893, u"A box is open"}});
        m_pAttrs = Singletons().Fresh<CPlayerAttrManager>();
        // With 100 energy to a bar the expected numbers can be read off directly: 250 is two full
        // bars and 50 of the third. Tests that need another size overwrite this entry.
        m_pAttrs->m_anGuardKeyExp[kLevel - 1] = 100;
        m_pPlayer = m_Pawns.MainPlayer(u"Hero", kLevel, 5);
        m_Main.Set(m_pPlayer);
        m_pPlayer->CreateUnfixDBData();
        // One of two flags under 6. This one lets the panel be shown; the flag at index 1 is for
        // the DNA key and is left alone here, so tests that need that button enabled or its effect
        // spawned set it themselves.
        m_pPlayer->SetGameFunctionFlag(6, 0, 1);
        // Drops whatever the set-up above has queued. The tests compare the whole list of sent
        // messages, so a leftover entry would fail them.
        Sent().Clear();
    }
    // The panel with the children of the layout's form, in their order.
    KOrvanGuardKeyDlg* Make(bool newForm) {
        // The switch picks between the two forms, so it is set before the panel is created and
        // must agree with the children added below. It stays as it is until the next Make, which
        // matters to tests that build both forms.
        Switches().Set(FO_ENABLENEWGUARDKEYTIMEBAR, newForm ? 1 : 0);
        auto* dlg = static_cast<KOrvanGuardKeyDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanGuardKeyDlg", 600, 650, 300, 100, 2, 0, 1));
        const int32_t children = newForm ? 29 : 22;
        const int32_t firstButton = newForm ? 17 : 16;
        // The panel finds its parts by their position among the children, so count, order and
        // kinds have to match the form: buttons at 17 to 19 in the new form and 16 to 18 in the
        // old one, the item picture at 24 in the new form alone. The grid steps by 40 and 20 while
        // a child measures 30 by 15, so no two children overlap and a point inside one can't hit
        // another in the mouse tests.
        for (int32_t i = 0; i < children; ++i) {
            const bool button = i >= firstButton && i < firstButton + 3;
            const char16_t* kind = button ? u"KButton" : (newForm && i == 24 ? u"KItemPicture" : u"KSimplePicture");
            KWindowBase* child = dlg->AddClientWindow(kind, 10 + 40 * (i % 7),
                                                      10 + 20 * (i / 7), 30, 15, 0, 1);
            // The three buttons get the sub ids 0, 1 and 3. The gap at 2 is deliberate in the
            // tests below: a command with sub id 2 must do nothing.
            if (button) static_cast<KButtonBase*>(child)->m_nParam = (i - firstButton) == 2 ? 3 : i - firstButton;
        }
        // Runs after all children are in place, since the panel's pointers to its buttons, zones
        // and pictures can only be filled from children that exist.
        dlg->InitWindow();
        return dlg;
    }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }

    HudTestRenderer m_Renderer;
    HudPawns m_Pawns;
    // Members are destroyed in reverse order of declaration, so this scope ends while m_Pawns,
    // which made the player it points to, still stands.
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
    // A full bar is 138 wide. For 250 the new form fills two bars and draws 50/100 of the third,
    // 69 wide; for 30 it draws 41.4, cut to 41. Energy is held between 0 and three bars, so 999
    // counts as 300 and -5 as 0. The old form stops at a single bar's worth: 250 leaves an energy
    // of 100 with no partial bar, though the count of full bars is still 2. A bar size of 0 must
    // give zeros and not a division.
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
        // The partial width is read after a drawing pass because it records what was drawn, with
        // -1 when no partial bar was.
        dlg->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(dlg->m_byEnergyCount, c.fullBars) << c.consciousness;
        EXPECT_EQ(dlg->m_nEnergy, c.energy) << c.consciousness;
        EXPECT_EQ(dlg->m_nDrawnBarWidth, c.partialWidth) << c.consciousness;
        dlg->Destroy();
    }
}

// The bars the window draws itself are drawn live each frame at their
// computed width, also once the panel's cache is built; a layout that leaves
// them visible (the sample's does) does not put them into the cache at a
// stale width.
TEST_F(GuardKeyDlgTest, TheWindowDrawsItsBarsEveryFrameAtTheirWidth) {
    struct Case {
        bool newForm;
        int32_t consciousness;
        int32_t bar;  // the child index of the bar drawn
        double width;
    };
    // In the new form the partial bar is the child after the full ones: 250 has two full bars and
    // draws child 16, 130 has one and draws child 15 at 41. In the old form 150 is past a single
    // bar, so child 15 is drawn whole, at the 30 that Make gave it and not at a computed width.
    const Case cases[] = {{false, 50, 14, 69}, {false, 150, 15, 30}, {true, 250, 16, 69}, {true, 130, 15, 41}};
    for (const Case& c : cases) {
        KOrvanGuardKeyDlg* dlg = Make(c.newForm);
        KWindowBase* bar = dlg->m_vecChild[c.bar];
        // Gives one bar a tile name of its own, so that its draw calls can be told from those of
        // the other children. The strip must be 138 wide, as the drawn width is worked out below
        // as tile width times scale.
        bar->m_pSpellTile->CutPicSetName(0, KBasicString(u"BAR"));
        bar->m_pSpellTile->CutPicWidth(0, 138.0f);  // one strip of the full width
        m_pAttrs->m_anGuardKeyExp[kLevel - 1] = 100;
        m_pPlayer->SetConsciousness(c.consciousness);
        dlg->ShowWindow(eShow_Display, 0);
        // Two frames, because the first can still draw everything directly while the cache is
        // being built; a bar that had slipped into the cache would show up in one of them as a
        // second or misplaced call.
        for (int frame = 0; frame < 2; ++frame) {
            m_Renderer.ClearCalls();
            dlg->RenderWindow(KPoint{0, 0}, 0);
            int32_t live = 0;
            int32_t other = 0;
            for (const auto& call : m_Renderer.Calls("DrawTileName")) {
                if (call.text != u"BAR") continue;
                // The strip is drawn scaled to the bar's width.
                const double width = call.args[4] * call.args[6];
                // A draw counts as live only at the bar's place on the screen, the panel's 600,
                // 650 plus the child's offset. A draw into a cache would use other coordinates and
                // land in the other count.
                const bool atBar = call.args[2] == 600 + bar->m_nX && call.args[3] == 650 + bar->m_nY;
                if (atBar && std::abs(width - c.width) < 0.01)
                    ++live;
                else
                    ++other;
            }
            EXPECT_EQ(other, 0) << c.consciousness << " frame " << frame << ": not in the cache at a stale width";
            EXPECT_EQ(live, 1) << c.consciousness << " frame " << frame;
        }
        dlg->Destroy();
    }
}

TEST_F(GuardKeyDlgTest, PipCoversFollowTheElfsStamina) {
    using Covers = std::array<uint8_t, 5>;
    struct Case {
        int32_t stamina, maximum;
        Covers covers;
    };
    // Five pips share the maximum, 20 of 100 each, and a cover of 0 leaves a pip fully lit while
    // 255 hides it. At 55 two pips are lit, the third holds 15 of its 20 and keeps a quarter of
    // the cover, 63.75 cut to 63, and the rest are covered. At exactly 40 the third pip is still
    // fully covered. A maximum of 0 covers all five, and stamina above the maximum counts as full.
    const Case cases[] = {
        {55, 100, {0, 0, 63, 255, 255}}, {100, 100, {0, 0, 0, 0, 0}},       {0, 100, {255, 255, 255, 255, 255}},
        {40, 100, {0, 0, 255, 255, 255}}, {10, 0, {255, 255, 255, 255, 255}}, {150, 100, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KOrvanGuardKeyDlg::PipCovers(c.stamina, c.maximum), c.covers) << c.stamina << "/" << c.maximum;
}

// An emptied slot draws an empty bar; an over-full one no more than the
// full width.
TEST_F(GuardKeyDlgTest, AnEmptiedSlotDrawsAnEmptyExperienceBar) {
    struct Case {
        int32_t exp, max, width;
    };
    // The full width is 152, so 50 of 100 gives 76. A maximum of zero or below must give 0 before
    // any division takes place.
    for (const Case& c : {Case{50, 100, 76}, Case{100, 100, 152}, Case{150, 100, 152}, Case{0, 0, 0},
                          Case{10, -3, 0}})
        EXPECT_EQ(KOrvanGuardKeyDlg::BarWidth(c.exp, c.max, KOrvanGuardKeyDlg::kExpBarWidth), c.width)
            << c.exp << "/" << c.max;
}

TEST_F(GuardKeyDlgTest, ResizingKeepsThePanelTowardsTheLowerRight) {
    struct Case {
        int32_t x, y, sx, sy, w, h, nx, ny;
    };
    // Arguments are the position, the shift already applied and the new screen size. The numbers
    // work out from a reference point at 373, 659 that moves with the shift, while the offset from
    // it is scaled and cut towards zero. Going back from 1280x1024, 856 - (373 + 256) is 227,
    // times 0.8 is 181.6, cut to 181, which gives 554. In y, -9 times 0.75 is -6.75, cut to -6,
    // which gives 653.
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
    // The position is kept from before the resize, because OnAdjustLayout changes what the panel's
    // own fields say. The shifts are the growth over 1024x768: 1280 - 1024 and 1024 - 768 are both
    // 256.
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
    // The DNA key needs a full bar and its flag, the deity key a full bar and a set-up key; the
    // slot button depends on none of the three. Rows two and three repeat 150, so the refresh must
    // not hang on the energy having a new value.
    const Case cases[] = {
        {150, 3, 1, eButtonState_Normal, eButtonState_Normal, eButtonState_Normal},
        {150, 0, 1, eButtonState_Normal, eButtonState_Disabled, eButtonState_Normal},
        {150, 3, 0, eButtonState_Disabled, eButtonState_Normal, eButtonState_Normal},
        {50, 3, 1, eButtonState_Disabled, eButtonState_Disabled, eButtonState_Normal},
    };
    for (const Case& c : cases) {
        // Puts every button back to normal, so that a disabled state seen below comes from this
        // row and not from the one before.
        for (KButtonBase* b : dlg->m_apKeyButton) b->SetButtonDefaultState(eButtonState_Normal);
        m_pPlayer->DeityState().m_bySetupDeityKeyID = c.setupKey;
        m_pPlayer->SetGameFunctionFlag(6, 1, c.dnaFlag);
        // Comes last of the three, since the refresh it sets off reads the set-up key and the
        // flag.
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
    // Laid out as eight bytes of object id, the value and the maximum as little-endian 32-bit
    // numbers, then the level: 100 of 100 at level 4. Being full, the slot is sent at once without
    // a question.
    const uint8_t full[] = {0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 4};
    ASSERT_EQ(m_pPlayer->S2CSetKeySlotExp(MessageOver(full, sizeof full)), 0);
    dlg->OnCommand(1, KOrvanGuardKeyDlg::kExpSlotSub);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 31, 21, {0, 0, 0, 0}}, {3, 32, 11, {0, 0, 0, 0}}}));
    Sent().Clear();
    Switches().Set(FO_ENABLEDNAKEY, 0);
    // With the switch off the same click that worked above sends nothing; the switch is read at
    // the click, not when the panel is built.
    dlg->OnCommand(1, KOrvanGuardKeyDlg::kDNAKeySub);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(GuardKeyDlgTest, ANotFullSlotAsksFirstAndASecondClickIsRefused) {
    KOrvanGuardKeyDlg* dlg = Make(true);
    // 40 of 100 at level 4. Because the slot isn't full, the click opens the message box and sends
    // nothing until it is answered.
    const uint8_t half[] = {0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0, 100, 0, 0, 0, 4};
    ASSERT_EQ(m_pPlayer->S2CSetKeySlotExp(MessageOver(half, sizeof half)), 0);
    dlg->OnCommand(1, KOrvanGuardKeyDlg::kExpSlotSub);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pPlayer->m_bConfirmBoxOpen, 1);
    ASSERT_NE(Box(), nullptr);
    EXPECT_FALSE(Box()->IsHidden());
    // A second click while the box is open asks nothing more.
    dlg->OnCommand(1, KOrvanGuardKeyDlg::kExpSlotSub);
    EXPECT_EQ(m_pPlayer->m_bConfirmBoxOpen, 1);
    EXPECT_TRUE(Sent().Sent().empty());
    // The box's OK goes out through the player's callback and clears the mark.
    KPlayerBase::MessageDlgCallBack(m_pPlayer, kYes, KOrvanGuardKeyDlg::kExpSlotBoxCode, nullptr, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 32, 11, {0, 0, 0, 0}}}));
    EXPECT_EQ(m_pPlayer->m_bConfirmBoxOpen, 0);
}

TEST_F(GuardKeyDlgTest, OnlyVisibleKeyButtonsTakeTheMouse) {
    KOrvanGuardKeyDlg* dlg = Make(true);
    dlg->ShowWindow(eShow_Display, 0);
    KButtonBase* dna = dlg->m_apKeyButton[0];
    dlg->ShowElfAndGuardKeyBodyPic(0);
    KButtonBase* slot = dlg->m_apKeyButton[2];  // hidden without a key in the slot
    const KPoint origin = dlg->GetParentPos();
    // Takes a point 5 in from the child's corner, which is inside its 30 by 15, and works in
    // screen coordinates as MouseCursorInWindow expects. The points are computed once, so the
    // panel must not move before they are last used.
    auto centre = [&](KWindowBase* w) {
        return KPoint{origin.x + dlg->m_nX + w->m_nX + 5, origin.y + dlg->m_nY + w->m_nY + 5};
    };
    const KPoint onDNA = centre(dna), onSlot = centre(slot), beside = centre(dlg->m_pPlainBody);
    EXPECT_EQ(dlg->MouseCursorInWindow(onDNA.x, onDNA.y), 1);
    EXPECT_EQ(dlg->MouseCursorInWindow(beside.x, beside.y), 0);
    EXPECT_EQ(dlg->MouseCursorInWindow(onSlot.x, onSlot.y), 0);
    EXPECT_EQ(dlg->MouseCursorInWindow(-100, -100), 0);
    // Zero means the press was not taken, so a click on the panel's picture goes on to whatever
    // lies beneath.
    EXPECT_EQ(dlg->OnLButtonDown(origin, beside), 0);
    // The set-up message after the object id: maximum 100, value 7, level 2, result 1. A key is
    // now in the slot, its button is shown, and the same point that let the mouse through above
    // takes it.
    const uint8_t in[] = {0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 7, 0, 0, 0, 2, 1};
    ASSERT_EQ(m_pPlayer->S2CSetupExpKeySlot(MessageOver(in, sizeof in)), 0);
    EXPECT_EQ(dlg->MouseCursorInWindow(onSlot.x, onSlot.y), 1);
}

TEST_F(GuardKeyDlgTest, TheSlotHandlersKeepThePlayersRecordAndThePanel) {
    KOrvanGuardKeyDlg* dlg = Make(true);
    const uint8_t in[] = {0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 7, 0, 0, 0, 2, 1};
    ASSERT_EQ(m_pPlayer->S2CSetupExpKeySlot(MessageOver(in, sizeof in)), 0);
    EXPECT_TRUE(m_pPlayer->HasExpKeySlot());
    // The record's fields in order are in use, level, experience, maximum and item id. A new key
    // starts with no experience; the 200 and 7 come from the message, where the maximum stands
    // first.
    EXPECT_EQ(*m_pPlayer->GetExpKeySlot(), (SExpKeySlotData{1, 2, 0, 200, 7}));
    EXPECT_EQ(dlg->m_bKeyBody, 1);
    EXPECT_TRUE(dlg->m_pPlainBody->IsHidden());
    EXPECT_FALSE(dlg->m_pKeyBody->IsHidden());
    // Here the value stands before the maximum, 150 of 200, the reverse of the set-up message,
    // whose first number is the maximum. Mixing up the two layouts would swap the panel's
    // experience and its limit.
    const uint8_t progress[] = {0, 0, 0, 0, 0, 0, 0, 0, 150, 0, 0, 0, 200, 0, 0, 0, 3};
    ASSERT_EQ(m_pPlayer->S2CSetKeySlotExp(MessageOver(progress, sizeof progress)), 0);
    EXPECT_EQ(dlg->m_nExp, 150);
    EXPECT_EQ(dlg->m_nMaxExp, 200);
    // Result 3 with zeros takes the key out: the record is no longer in use, the maximum falls to
    // 0 and the plain body picture comes back.
    const uint8_t out[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
    ASSERT_EQ(m_pPlayer->S2CSetupExpKeySlot(MessageOver(out, sizeof out)), 0);
    EXPECT_FALSE(m_pPlayer->HasExpKeySlot());
    EXPECT_EQ(dlg->m_nMaxExp, 0);
    EXPECT_EQ(dlg->m_bKeyBody, 0);
    EXPECT_FALSE(dlg->m_pPlainBody->IsHidden());
    // The state at login: in use only with a value.
    const uint8_t login[] = {0, 0, 0, 0, 0, 0, 0, 0, 90, 0, 0, 0, 0, 0, 0, 0, 1, 5};
    ASSERT_EQ(m_pPlayer->S2CSetupExpKeySlot(MessageOver(login, sizeof login)), 0);
    EXPECT_FALSE(m_pPlayer->HasExpKeySlot());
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
    // Asks for a refresh that would show the panel for a living player. After the revival no such
    // call is made, so the change of state has to show the panel by itself.
    dlg->UpdateGuardKeyUI();
    EXPECT_TRUE(dlg->IsHidden());
    controller->SetCurrentState(EPS_Stand, 0, 0.0f);  // revived
    EXPECT_FALSE(dlg->IsHidden());
    // Without either guard-key flag the panel is not shown.
    dlg->ShowWindow(eShow_Hide, 0);
    // The DNA flag is not set in this test, so clearing this one leaves the player with neither.
    m_pPlayer->SetGameFunctionFlag(6, 0, 0);
    dlg->UpdateGuardKeyUI();
    EXPECT_TRUE(dlg->IsHidden());
}

TEST_F(GuardKeyDlgTest, TheBridgesKeyMessagesDriveThePanel) {
    KOrvanGuardKeyDlg* dlg = Make(true);
    // Ties object id 5 to the player, so that the id which send puts before each payload is
    // resolved to him. It is unbound at the end of the test.
    Bridge().BindKActor(5, 0, m_pPlayer);
    m_pPlayer->DeityState().m_bySetupDeityKeyID = 3;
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
    // The first four bytes are the energy, 150 as {150, 0, 0, 0}. The buttons are not reset
    // between rows, so the last row also shows that the deity button comes back after the 50
    // before it had disabled it, even with a key-button byte of 0.
    const Case cases[] = {
        {{150, 0, 0, 0, 1}, 150, eButtonState_Normal},
        {{50, 0, 0, 0, 0}, 50, eButtonState_Disabled},
        {{250, 0, 0, 0, 0}, 250, eButtonState_Normal},  // enough energy: nothing to disable
    };
    for (const Case& c : cases) {
        EXPECT_EQ(send(eMainFuncType_DeityKey, 8, c.bytes), 0);
        EXPECT_EQ(m_pPlayer->DeityState().m_nConsciousness, c.consciousness);
        EXPECT_EQ(dlg->m_apKeyButton[1]->m_nButtonState, c.deity) << c.consciousness;
    }
    // 32/12 through the dispatcher: the slot holds a key.
    EXPECT_EQ(send(eMainFuncType_DeityKey, 12, {100, 0, 0, 0, 1, 0, 0, 0, 2, 1}), 0);
    EXPECT_TRUE(m_pPlayer->HasExpKeySlot());
    EXPECT_EQ(dlg->m_nMaxExp, 100);
    EXPECT_EQ(send(eMainFuncType_DeityKey, 13, {1, 0}), -1);  // short: dropped
    EXPECT_EQ(dlg->m_nExp, 0);
    // 31/13 refreshes the energy from the player.
    m_pPlayer->DeityState().m_nConsciousness = 120;
    EXPECT_EQ(send(eMainFuncType_DNA, 13, {5, 0, 0, 0}), 0);
    EXPECT_EQ(dlg->m_byEnergyCount, 1);
    Bridge().UnBindAllKActor();
}

// The panel's effects as bare emitters filed with the emitter manager, so
// that its handles resolve; every spawn is recorded.
class GuardKeyEffectsTest : public GuardKeyDlgTest {
protected:
    struct Spawn {
        std::u16string name;
        KPoint at;
        KEmitterActor* emitter;
    };
    // Swaps the panel's spawner for Record and keeps the old one to put back. The spawner is a
    // plain function pointer that can carry no object, which is why Record reaches the running
    // test through the static s_pTest.
    GuardKeyEffectsTest() : m_pPrevious(KOrvanGuardKeyDlg::s_pfnSpawnEffect) {
        s_pTest = this;
        KOrvanGuardKeyDlg::s_pfnSpawnEffect = &Record;
        CEmitterManager::Instance();
    }
    ~GuardKeyEffectsTest() override {
        // The old spawner goes back first. The base fixture is torn down after this body, and a
        // spawn at that point would otherwise reach Record with s_pTest already null.
        KOrvanGuardKeyDlg::s_pfnSpawnEffect = m_pPrevious;
        for (const Spawn& spawn : m_vecSpawns)
            if (!spawn.emitter->IsDestroyed()) spawn.emitter->Destroy();
        s_pTest = nullptr;
    }
    static KEmitterActor* Record(const KBasicString& name, int32_t x, int32_t y) {
        auto* emitter = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
        CEmitterManager* manager = CEmitterManager::Instance();
        // The panel's handle keeps an id and looks the emitter up through the manager. Without a
        // fresh id and the entry in the table, GetEmitterActor would find nothing and Live would
        // report no effect.
        emitter->m_dwEmitterID = manager->m_dwNextEmitterID++;
        manager->m_hashEmitterActors.InsertUniqueResize(emitter->m_dwEmitterID, emitter);
        s_pTest->m_vecSpawns.push_back(Spawn{std::u16string(name.View()), KPoint{x, y}, emitter});
        return emitter;
    }
    // The live effect's package name ("" when there is none) and whether it
    // is hidden.
    std::u16string Live(const SEmitterInfo& effect) const {
        KEmitterActor* emitter = effect.m_dwEmitterID ? effect.GetEmitterActor() : nullptr;
        if (!emitter) return u"";
        for (const Spawn& spawn : m_vecSpawns)
            if (spawn.emitter == emitter) return spawn.name + (emitter->m_bHidden ? u" hidden" : u"");
        // The handle resolves to an emitter that Record did not make. The mark can't match any
        // expected name, so such a case fails visibly.
        return u"?";
    }
    std::array<std::u16string, 4> EffectsOf(const KOrvanGuardKeyDlg* dlg) const {
        return {Live(dlg->m_GuardKeyEffect), Live(dlg->m_aKeyEffect[0]), Live(dlg->m_aKeyEffect[1]),
                Live(dlg->m_aKeyEffect[2])};
    }
    static inline GuardKeyEffectsTest* s_pTest = nullptr;
    KOrvanGuardKeyDlg::EffectSpawner m_pPrevious;
    std::vector<Spawn> m_vecSpawns;
};

TEST_F(GuardKeyEffectsTest, EffectsMarkWhatCanBeUsedAndLeaveWithIt) {
    m_pPlayer->SetGameFunctionFlag(6, 1, 1);
    using Effects = std::array<std::u16string, 4>;
    struct Case {
        const char* name;
        int32_t consciousness;
        uint8_t setupKey;
        std::vector<uint8_t> slot;  // 32/13 after the object id, or none
        Effects effects;            // guard key, DNA key, deity key, slot
    };
    // One full bar brings the guard-key effect and those of the keys that can be used. The slot's
    // effect is spawned too but hidden along with its button while no key is in. A full slot is
    // enough for the guard-key effect even at 50 energy, a slot at 40 of 100 is not. The player is
    // shared by the rows, so those without slot data stand before the ones that give him a slot
    // record.
    const Case cases[] = {
        {"enough energy", 150, 3, {}, {u"UIEM02.B007", u"UIEM03.028", u"UIEM03.027", u"UIEM03.027 hidden"}},
        {"too little", 50, 3, {}, {u"", u"", u"", u""}},
        {"no set-up key", 150, 0, {}, {u"UIEM02.B007", u"UIEM03.028", u"", u"UIEM03.027 hidden"}},
        {"a full slot alone", 50, 3, {100, 0, 0, 0, 100, 0, 0, 0, 4}, {u"UIEM02.B007", u"", u"", u"UIEM03.027"}},
        {"a slot not full", 50, 3, {40, 0, 0, 0, 100, 0, 0, 0, 4}, {u"", u"", u"", u""}},
    };
    for (const Case& c : cases) {
        // Set in the field before the panel is built, so that it starts from this row's energy and
        // not from the previous one.
        m_pPlayer->DeityState().m_nConsciousness = c.consciousness;
        m_pPlayer->DeityState().m_bySetupDeityKeyID = c.setupKey;
        KOrvanGuardKeyDlg* dlg = Make(true);
        dlg->ShowElfAndGuardKeyBodyPic(0);  // no key in the slot: its button hidden
        if (!c.slot.empty()) {
            std::vector<uint8_t> bytes(8, 0);
            bytes.insert(bytes.end(), c.slot.begin(), c.slot.end());
            ASSERT_EQ(m_pPlayer->S2CSetKeySlotExp(MessageOver(bytes.data(), bytes.size())), 0) << c.name;
        }
        m_pPlayer->SetConsciousness(c.consciousness);
        EXPECT_EQ(EffectsOf(dlg), c.effects) << c.name;
        dlg->Destroy();
        EXPECT_EQ(EffectsOf(dlg), (Effects{u"", u"", u"", u""})) << c.name;
    }
    m_pPlayer->DeityState().m_nConsciousness = 150;
    m_pPlayer->DeityState().m_bySetupDeityKeyID = 3;
    KOrvanGuardKeyDlg* dlg = Make(true);
    dlg->ShowWindow(eShow_Display, 0);
    // The guard-key effect sits at (120, 34) of the panel, a key's on its
    // button's centre.
    m_pPlayer->SetConsciousness(150);
    const KPoint corner = dlg->GetWindowPos();
    for (const Spawn& spawn : m_vecSpawns) {
        if (spawn.emitter != dlg->m_GuardKeyEffect.GetEmitterActor()) continue;
        EXPECT_EQ(spawn.at.x, corner.x + 120);
        EXPECT_EQ(spawn.at.y, corner.y + 34);
    }
    const KPoint button = dlg->m_apKeyButton[0]->GetWindowPos();
    // Guards the loop: without it the position checks would pass unseen if no spawn matched. A
    // button of 30 by 15 has its effect 15 and 7 in from its corner, the halves being whole
    // numbers.
    bool found = false;
    for (const Spawn& spawn : m_vecSpawns)
        if (spawn.emitter == dlg->m_aKeyEffect[0].GetEmitterActor()) {
            found = true;
            EXPECT_EQ(spawn.at.x, button.x + dlg->m_apKeyButton[0]->m_nWidth / 2);
            EXPECT_EQ(spawn.at.y, button.y + dlg->m_apKeyButton[0]->m_nHeight / 2);
        }
    EXPECT_TRUE(found);
    // Hiding the panel, the hide event and its end take every effect along.
    for (int32_t way = 0; way < 2; ++way) {
        m_pPlayer->SetConsciousness(150);
        // The effects must be there before each way of hiding is tried, or finding none afterwards
        // would prove nothing.
        ASSERT_NE(Live(dlg->m_GuardKeyEffect), u"") << way;
        if (way == 0) dlg->ShowWindow(eShow_Hide, 0);
        else dlg->OnGameUIEvent(2);
        EXPECT_EQ(EffectsOf(dlg), (Effects{u"", u"", u"", u""})) << way;
        dlg->ShowWindow(eShow_Display, 0);
    }
    // A hidden panel spawns nothing.
    dlg->ShowWindow(eShow_Hide, 0);
    // Counts spawns rather than looking for live effects, so an effect spawned and removed at once
    // would be noticed as well. The energy changed while hidden is made up for when the panel is
    // shown again.
    const size_t spawned = m_vecSpawns.size();
    m_pPlayer->SetConsciousness(250);
    EXPECT_EQ(m_vecSpawns.size(), spawned);
    dlg->ShowWindow(eShow_Display, 0);
    EXPECT_GT(m_vecSpawns.size(), spawned);
}

TEST_F(GuardKeyEffectsTest, KeyEffectsFollowTheirButtonsWhenThePanelMoves) {
    KOrvanGuardKeyDlg* dlg = Make(true);
    dlg->ShowWindow(eShow_Display, 0);
    m_pPlayer->DeityState().m_bySetupDeityKeyID = 3;
    m_pPlayer->SetConsciousness(150);
    ASSERT_NE(Live(dlg->m_aKeyEffect[1]), u"");
    KEmitterActor* before = dlg->m_aKeyEffect[1].GetEmitterActor();
    // The elf's pictures lift the panel by 25: the key effects are spawned
    // again on their buttons.
    dlg->ShowElfSkillBodyPic(1);
    KEmitterActor* after = dlg->m_aKeyEffect[1].GetEmitterActor();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_TRUE(before->IsDestroyed());
    const KPoint centre = dlg->m_apKeyButton[1]->GetWindowPos();
    // The last spawn may belong to any key button. Make puts all three in the same row, children
    // 17 to 19, so they share a y and the check holds for each of them.
    EXPECT_EQ(m_vecSpawns.back().at.y, centre.y + dlg->m_apKeyButton[1]->m_nHeight / 2);
    EXPECT_EQ(dlg->m_nY, dlg->m_ptBase.y - 25);
}

// The tips of the key buttons and the zones, as the tip manager asks them.
// The refresh holds the energy to three bars; a count above that (a fault of
// the panel's own bookkeeping) draws no bar and, with debug output on, says
// so from the drawing and from the energy tip.
TEST_F(GuardKeyDlgTest, AnEnergyCountAboveThreeBarsIsReportedInDebugMode) {
    if (!CStringInfoManager::Exists()) Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KOrvanGuardKeyDlg* dlg = Make(true);
    m_pAttrs->m_anGuardKeyExp[kLevel - 1] = 100;
    m_pPlayer->SetConsciousness(999);
    dlg->ShowWindow(eShow_Display, 0);
    // 999 is held to 300, so the panel itself arrives at three bars and the count of 4 below has
    // to be forced.
    ASSERT_EQ(dlg->m_byEnergyCount, 3);
    KFormattedTextData* data = nullptr;
    int32_t mode = 0, direction = 0;
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(dlg->QueryTipData(nullptr, &data, &mode, &direction, 2), 0);
    DebugLevel().Show(true);
    chat.Take();
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(chat.Take().empty()) << "three bars are no fault";
    // Neither drawing nor asking for the tip works the count out anew, so the forced value lasts
    // through both calls, and again after debug output is turned off.
    dlg->m_byEnergyCount = 4;
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(dlg->m_nDrawnBarWidth, -1);
    dlg->QueryTipData(nullptr, &data, &mode, &direction, 2);
    EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"Debug：KOrvanGuardKeyDlg::RenderWindow() m_byEnergyCount Error",
                                                         u"Debug：KOrvanGuardKeyDlg::QueryTipData() m_byEnergyCount=4 ERROR"}));
    DebugLevel().Show(false);
    dlg->RenderWindow(KPoint{0, 0}, 0);
    dlg->QueryTipData(nullptr, &data, &mode, &direction, 2);
    EXPECT_TRUE(chat.Take().empty()) << "only with debug output on";
    dlg->Destroy();
}

TEST_F(GuardKeyDlgTest, TipsTellTheButtonsTheEnergyTheSlotAndTheElf) {
    SetUIStrings({{14226, u"Energy"},    {14227, u"Guard key"}, {14242, u"Time"},    {14244, u"h"},
                  {14245, u"m"},         {14246, u"s"},         {14264, u"Use key"}, {14265, u"DNA key"},
                  {14282, u"Slot key"},  {14283, u"Slot"},      {14284, u"Exp"},     {14285, u"Elf"},
                  {14286, u"Stamina"}});
    // Joins the tip's non-empty texts with a bar, so an expected "50| / |100" stands for three
    // separate items: value, separator and limit.
    auto tip = [](const KFormattedTextData& data) {
        std::u16string out;
        for (int32_t i = 0; i < data.m_vecItems.Count(); ++i) {
            const SFormattedTextItem* item = data.m_vecItems[i];
            if (!item || item->m_strText.IsEmpty()) continue;
            if (!out.empty()) out += u"|";
            out += item->m_strText.c_str();
        }
        return out;
    };
    struct Case {
        const char* name;
        bool newForm;
        int32_t consciousness;
        int32_t index;
        int32_t button;  // the hovered key button, -1 none
        int32_t result;
        const char16_t* text;
    };
    // Result 0 means there is a tip and 1 that there is none. The new form shows what is in the
    // current bar: 250 less two full bars is 50 of 100, while three full bars read 100 and not 0.
    // The old form shows the whole 250 against one bar. A hovered button is asked for with index
    // -1. The slot's item has no tip even in the new form, because the progress message used below
    // brings no item id.
    const Case cases[] = {
        {"DNA button", true, 0, -1, 0, 0, u"DNA key"},
        {"deity button", true, 0, -1, 1, 0, u"Use key"},
        {"slot button", true, 0, -1, 2, 0, u"Slot key"},
        {"no button", true, 0, -1, -1, 1, u""},
        {"energy, new form", true, 250, 2, -1, 0, u"Guard key|Energy|50| / |100"},
        {"energy, three bars", true, 999, 2, -1, 0, u"Guard key|Energy|100| / |100"},
        {"energy, old form", false, 250, 2, -1, 0, u"Guard key|Energy|250| / |100"},
        {"key body", true, 0, 4, -1, 0, u"Slot|Exp|40| / |100"},
        {"no elf", true, 0, 5, -1, 1, u""},
        {"slot item, old form", false, 0, 6, -1, 1, u""},
        {"empty slot item", true, 0, 6, -1, 1, u""},
        {"index 3", true, 0, 3, -1, 1, u""},
        {"index 9", true, 0, 9, -1, 1, u""},
    };
    for (const Case& c : cases) {
        KOrvanGuardKeyDlg* dlg = Make(c.newForm);
        const uint8_t slot[] = {0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0, 100, 0, 0, 0, 4};
        ASSERT_EQ(m_pPlayer->S2CSetKeySlotExp(MessageOver(slot, sizeof slot)), 0);
        m_pPlayer->SetConsciousness(c.consciousness);
        KFormattedTextData* data = nullptr;
        KWindowBase* hovered = c.button >= 0 ? dlg->m_apKeyButton[c.button] : dlg->m_pPlainBody;
        // Mode and direction are passed as null, so QueryTipData has to treat both as optional.
        EXPECT_EQ(dlg->QueryTipData(hovered, &data, nullptr, nullptr, c.index), c.result) << c.name;
        if (c.result == 0) {
            // The panel hands out its own buffer, so the text has to be read before the panel is
            // destroyed.
            ASSERT_EQ(data, &dlg->m_TipData) << c.name;
            EXPECT_EQ(tip(*data), c.text) << c.name;
        }
        dlg->Destroy();
    }
    // The set-up key's elf: its stamina and the server's time in hours,
    // minutes and seconds (a zero part left out).
    KOrvanGuardKeyDlg* dlg = Make(true);
    m_pPlayer->DeityState().m_bySetupDeityKeyID = 2;
    auto* element = new CDeityKeyElement;
    // Elements are stored at the key id less one, so key 2 sits at index 1. The element must be
    // there before the tip is asked for, since the tip finds the elf through the set-up key.
    m_pPlayer->DeityState().m_apElementDeityKey[1] = element;
    element->InitElf(m_pPlayer, 2);
    CDeityKeyElf* elf = element->GetElf();
    struct ElfCase {
        uint16_t stamina;
        double seconds;
        const char16_t* text;
    };
    // The elf's full stamina is 7200. 3725 seconds is 3600 + 2 x 60 + 5, shown as 1h2m5s; 3600
    // shows the hour alone, and a time of 0 leaves out the whole time line.
    const ElfCase elves[] = {
        {3960, 0.0, u"Elf|Stamina|3960| / |7200"},
        {100, 3725.0, u"Elf|Stamina|100| / |7200|Time : 1h2m5s"},
        {100, 3600.0, u"Elf|Stamina|100| / |7200|Time : 1h"},
        {100, 59.0, u"Elf|Stamina|100| / |7200|Time : 59s"},
    };
    for (const ElfCase& c : elves) {
        elf->m_wStamina = c.stamina;
        elf->m_dServerTime = c.seconds;
        KFormattedTextData* data = nullptr;
        ASSERT_EQ(dlg->QueryTipData(dlg->m_pElfTip, &data, nullptr, nullptr, KOrvanGuardKeyDlg::kElfTip), 0);
        EXPECT_EQ(tip(*data), c.text) << c.seconds;
    }
    // Drawn with the elf's pictures, the pips take the stamina's covers.
    elf->m_wStamina = 3960;  // 55 %
    dlg->ShowWindow(eShow_Display, 0);
    dlg->ShowElfSkillBodyPic(1);
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(dlg->m_abyPipCover, (std::array<uint8_t, 5>{0, 0, 63, 255, 255}));
}

TEST_F(GuardKeyDlgTest, TipZonesShowTheirTipAndLetTheClickThrough) {
    KOrvanGuardKeyDlg* dlg = Make(true);
    dlg->ShowWindow(eShow_Display, 0);
    auto centre = [&](KWindowBase* w) {
        const KPoint p = w->GetWindowPos();
        return KPoint{p.x + 5, p.y + 5};
    };
    const KPoint energy = centre(dlg->m_pEnergyTip), body = centre(dlg->m_pKeyBodyTip);
    // The energy zone is always served; the key-body zone only while shown.
    EXPECT_EQ(dlg->MouseCursorInWindow(energy.x, energy.y), 0);
    EXPECT_EQ(dlg->GetHoveredZone(), dlg->m_pEnergyTip);
    EXPECT_EQ(dlg->MouseCursorInWindow(body.x, body.y), 0);
    EXPECT_EQ(dlg->GetHoveredZone(), nullptr);
    dlg->ShowElfAndGuardKeyBodyPic(1);
    EXPECT_EQ(dlg->MouseCursorInWindow(body.x, body.y), 0);
    EXPECT_EQ(dlg->GetHoveredZone(), dlg->m_pKeyBodyTip);
    // Leaving the panel clears the zone.
    EXPECT_EQ(dlg->MouseCursorInWindow(-100, -100), 0);
    EXPECT_EQ(dlg->GetHoveredZone(), nullptr);
}

TEST_F(GuardKeyDlgTest, TheNewFormShowsTheSlotsItem) {
    auto* items = Singletons().Fresh<CItemManager>();
    // The table is indexed by item id. Only entry 7 is filled and entry 9 stays null, which makes
    // 9 the unknown item in the cases below.
    items->m_arrpItemAttr.resize(16);
    auto attr = std::make_unique<SITEMATTR>();
    attr->unItemID = 7;
    attr->strIconName = KBasicString(u"ITEM.007");
    items->m_arrpItemAttr[7] = std::move(attr);
    // The old form has no slot-item picture.
    KOrvanGuardKeyDlg* old = Make(false);
    EXPECT_EQ(old->m_pSlotItem, nullptr);
    old->Destroy();
    KOrvanGuardKeyDlg* dlg = Make(true);
    auto* picture = dynamic_cast<KItemPicture*>(dlg->m_pSlotItem);
    ASSERT_NE(picture, nullptr);
    struct Case {
        const char* name;
        std::vector<uint8_t> setup;  // 32/12 after the object id: maximum, value, level, result
        uint32_t itemId;
        uint16_t count;
        bool shown;
    };
    // The picture's count is the level from the message. Rows that show no item set the id to 0
    // and hide the picture but leave the count alone, so the 2 from the first row remains even
    // when a later message carries level 3 or 4. The rows therefore depend on their order.
    const Case cases[] = {
        {"a known item", {100, 0, 0, 0, 7, 0, 0, 0, 2, 1}, 7, 2, true},
        {"taken out", {0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, 0, 2, false},
        {"an unknown item", {100, 0, 0, 0, 9, 0, 0, 0, 3, 1}, 0, 2, false},
        {"no maximum", {0, 0, 0, 0, 7, 0, 0, 0, 4, 5}, 0, 2, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(8, 0);
        bytes.insert(bytes.end(), c.setup.begin(), c.setup.end());
        ASSERT_EQ(m_pPlayer->S2CSetupExpKeySlot(MessageOver(bytes.data(), bytes.size())), 0) << c.name;
        EXPECT_EQ(picture->m_dwItemId, c.itemId) << c.name;
        EXPECT_EQ(picture->m_wCount, c.count) << c.name;
        EXPECT_EQ(!picture->IsHidden(), c.shown) << c.name;
    }
}

}  // namespace
