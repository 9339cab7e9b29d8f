// The edit mode's controller window (2068) and its second window with the
// camera menu (2069), made from the sample layout: pages, rooms, picking,
// wallpaper, agree, the shared press timer and the keys.
#include <functional>
#include <string>

#include "FurnitureWindowsFixture.h"
#include "RecordingSoundInterface.h"
#include "EngineTestRenderer.h"
#include "ValueScope.h"

#include "base/GuardKeyWindowHooks.h"
#include "ExceptionHistoryCases.h"
#include "core/KException.h"
#include "furniture/KOrvanFurnitureController2Dlg.h"
#include "furniture/KOrvanFurnitureControllerDlg.h"
#include "input/InputManager.h"
#include "pawn/KPlayerController.h"
#include "MessageReader.h"
#include "scene/KViewport.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KSpellTileFun.h"

namespace {

// Each test gets a new fixture object, so both windows are built again from the sample layout and
// no page, room or selection carries over in them. The tests feed the windows through server
// messages and call their handlers directly. Globals such as the active viewport or the hooks are
// not part of the fixture, so a test that changes one has to put it back itself.
class FurnitureControllerWindowTest : public FurnitureWindowsFixture {
protected:
    // The two pointers are tested with ASSERT_NE at the start of the tests and not here, because a
    // fatal Google Test assertion cannot be used in a constructor.
    FurnitureControllerWindowTest() {
        m_pDlg = FromSample<KOrvanFurnitureControllerDlg>("KOrvanFurnitureControllerDlg");
        m_pSecond = FromSample<KOrvanFurnitureController2Dlg>("KOrvanFurnitureController2Dlg");
    }
    // A fresh list, then the edit mode's storage list naming the controller.
    void Open(const std::vector<Piece>& pieces, uint8_t capacity = 40) {
        // The empty list goes first so that a loop which opens several sets starts each one from
        // nothing. A failing ASSERT here leaves only this helper, and the calling test runs on.
        ASSERT_EQ(List(0, 0, {}, capacity), 0);
        ASSERT_EQ(List(2, 2, pieces, capacity), 0);
    }
    // A null entry counts as not shown, so the count also works when a picture was not bound. The
    // conditional applies to the whole "p && p->IsVisible()" expression.
    int Shown() const {
        int n = 0;
        for (KItemPicture* p : m_pDlg->m_apPicture) n += p && p->IsVisible() ? 1 : 0;
        return n;
    }
    // The command word has 7 in its high half and the event in its low half: event 1, a click,
    // gives 0x70001 and event 3, a double click, gives 0x70003. The control id is the first
    // picture's id plus the slot.
    void Click(int slot, uint32_t event = 1) {
        m_pDlg->OnCommand((7u << 16) | event, intptr_t(KOrvanFurnitureControllerDlg::kFirstPicture + slot));
    }
    KOrvanFurnitureControllerDlg* m_pDlg = nullptr;
    KOrvanFurnitureController2Dlg* m_pSecond = nullptr;
};

TEST_F(FurnitureControllerWindowTest, TheSampleLayoutBindsBothWindows) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_NE(m_pSecond, nullptr);
    EXPECT_EQ(m_pDlg->m_vecChild.Count(), 27);
    // The tab array is indexed by list number and not packed, so list 7 leaves a null hole and
    // list 9 is still found at index 9. Code that walks the tabs has to expect the null.
    EXPECT_EQ(m_pDlg->m_apTab[7], nullptr) << "no tab for list 7";
    EXPECT_NE(m_pDlg->m_apTab[9], nullptr);
    // A tab's parameter is its list number plus 7, here 9 + 7 = 16. The tab command uses the same
    // offset, so parameter 9 selects category 2.
    EXPECT_EQ(m_pDlg->m_apTab[9]->m_nParam, 16);
    // Slots 0, 4, 5 and 9 are the two ends of each row of five, where a wrong row or column step
    // shows first.
    for (int s : {0, 4, 5, 9}) {
        EXPECT_EQ(m_pDlg->m_apPicture[s]->m_nX, KOrvanFurnitureControllerDlg::PictureX(s));
        EXPECT_EQ(m_pDlg->m_apPicture[s]->m_nY, KOrvanFurnitureControllerDlg::PictureY(s));
    }
    // This place is written out as numbers so that the position formula is checked too. Slot 6 is
    // the second place of the second row: one step of 47 right and 54 down from 234, 74 gives 281,
    // 128.
    EXPECT_EQ(m_pDlg->m_apPicture[6]->m_nX, 234 + 47);
    EXPECT_EQ(m_pDlg->m_apPicture[6]->m_nY, 74 + 54);
    ASSERT_NE(m_pSecond->m_pMenu, nullptr);
    EXPECT_NE(m_pSecond->m_pMenu->m_apButton[5], nullptr);
    // The second window starts closed: its open button is there to be pressed, while the close
    // button and the menu wait for OnOpen.
    EXPECT_FALSE(m_pSecond->m_pOpen->IsHidden());
    EXPECT_TRUE(m_pSecond->m_pClose->IsHidden());
    EXPECT_TRUE(m_pSecond->m_pMenu->IsHidden());
}

TEST_F(FurnitureControllerWindowTest, TheHousesPiecesShowTenAPage) {
    ASSERT_NE(m_pDlg, nullptr);
    // Ten pieces fill a page exactly and must not enable the next button, while the eleventh does
    // and stands alone on the second page. Where there is no next page, secondPage repeats
    // firstPage because the page does not change.
    const struct {
        int pieces;
        int firstPage, nextState, secondPage;
    } cases[] = {{3, 3, eButtonState_Disabled, 3}, {10, 10, eButtonState_Disabled, 10}, {11, 10, eButtonState_Normal, 1},
                 {20, 10, eButtonState_Normal, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces);
        Open(Pieces(c.pieces, 302));
        EXPECT_FALSE(m_pDlg->IsHidden());
        EXPECT_FALSE(m_pSecond->IsHidden()) << "window byte 2 shows both";
        EXPECT_EQ(Shown(), c.firstPage);
        EXPECT_EQ(m_pDlg->m_pPrevPage->m_nButtonState, eButtonState_Disabled);
        EXPECT_EQ(m_pDlg->m_pNextPage->m_nButtonState, c.nextState);
        // The handler is called even when its button is disabled, so it has to refuse by itself.
        // With 3 or 10 pieces the page stays 0.
        m_pDlg->OnNextPage();
        EXPECT_EQ(Shown(), c.secondPage);
        EXPECT_EQ(m_pDlg->m_nPage, c.nextState == eButtonState_Normal ? 1 : 0);
        m_pDlg->OnPrevPage();
        EXPECT_EQ(m_pDlg->m_nPage, 0);
    }
    // These texts come from the last case of the loop: 20 stored pieces, and the default capacity
    // of 40 that Open passes on.
    EXPECT_EQ(m_pDlg->m_strStoredCount, KBasicString(u"20"));
    EXPECT_EQ(m_pDlg->m_strSlash, KBasicString(u"/"));
    EXPECT_EQ(m_pDlg->m_strStorageMax, KBasicString(u"40"));
}

TEST_F(FurnitureControllerWindowTest, ShowingBringsTheGuardKeyBarUpToDate) {
    ASSERT_NE(m_pDlg, nullptr);
    // The hook is a plain function pointer, so the lambda put into it cannot capture anything. A
    // static counter can be reached without a capture.
    static int s_nUpdates = 0;
    // The static keeps its value when the test is repeated in one process, so it is set back
    // before counting.
    s_nUpdates = 0;
    // Saves the hook when it is created and puts it back in its destructor, so that later tests
    // get the old hook however this one ends.
    struct Kept {
        void (*const update)() = SGuardKeyWindowHooks::s_pfnUpdateUI;
        ~Kept() { SGuardKeyWindowHooks::s_pfnUpdateUI = update; }
    } kept;
    SGuardKeyWindowHooks::s_pfnUpdateUI = [] { ++s_nUpdates; };
    Open(Pieces(1, 302));
    // Open sends two lists, yet only one update may be counted: the empty list before the storage
    // list must not cause one.
    EXPECT_EQ(s_nUpdates, 1) << "the bar is brought up to date, not only redrawn";
    m_pDlg->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(s_nUpdates, 1) << "hiding leaves it";
}

TEST_F(FurnitureControllerWindowTest, RoomsFollowTheHouseGrade) {
    ASSERT_NE(m_pDlg, nullptr);
    KViewport camera;
    // The room change moves the active viewport, so a local camera stands in for it and its
    // rotation can be read afterwards.
    g_pActiveViewport = &camera;
    // The first room is 3 * (grade - 1) + 1, which gives 1, 4 and 7, and the third button leads
    // two rooms further, to 6 or 9. In grade 1 the second and third rooms are closed, so room3
    // repeats room 1.
    const struct {
        uint8_t grade;
        int firstRoom, room3;
        bool twoAndThree;
    } cases[] = {{1, 1, 1, false}, {2, 4, 6, true}, {3, 7, 9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        // The grade has to be set before the window opens, because opening chooses the first room
        // and the button states from it.
        Grade(c.grade);
        Open(Pieces(1, 302));
        EXPECT_EQ(m_pDlg->m_nRoom, c.firstRoom);
        // The window and the guild manager each hold a room number, and the two must agree after
        // opening.
        EXPECT_EQ(m_pGuild->m_wCurrentRoom, c.firstRoom);
        EXPECT_EQ(m_pDlg->m_apRoom[0]->m_nButtonState, eButtonState_Pressed);
        EXPECT_EQ(m_pDlg->m_apRoom[2]->m_nButtonState, c.twoAndThree ? eButtonState_Normal : eButtonState_Disabled);
        // Called in every grade, also where the button is disabled. The handler itself must then
        // keep room 1 in grade 1.
        m_pDlg->OnRoom3();
        EXPECT_EQ(m_pDlg->m_nRoom, c.room3);
        if (c.twoAndThree) {
            EXPECT_EQ(m_pDlg->m_apRoom[2]->m_nButtonState, eButtonState_Pressed);
            EXPECT_EQ(camera.m_Rot.pitch, -3900);
        }
        // No room changes while a piece is moved.
        m_pGuild->m_bMovingFurniture = 1;
        // Grades 2 and 3 show the refusal: the room stays 6 or 9, where a change would lead back
        // to 4 or 7.
        m_pDlg->OnRoom1();
        EXPECT_EQ(m_pDlg->m_nRoom, c.room3);
        m_pGuild->m_bMovingFurniture = 0;
        // Hidden again so that the next grade's Open has to show the window anew and choose its
        // room afresh.
        m_pDlg->ShowWindow(eShow_Hide, 0);
    }
    // The camera is a local of this test, so the global pointer must not keep its address after
    // the test returns.
    g_pActiveViewport = nullptr;
}

// A room button that fails names its own handler in the exception history
// (the crash report tells which of the three buttons it was).
TEST_F(FurnitureControllerWindowTest, AFailingRoomButtonNamesItsOwnHandler) {
    ASSERT_NE(m_pDlg, nullptr);
    // A room change places the camera, so throwing from SetPosition makes the handler fail in the
    // middle of its work.
    struct ThrowingCamera : KViewport {
        void SetPosition(const KVector3&) override { throw u"camera failed"; }
    } camera;
    // Declared after the camera and so destroyed before it: the global pointer is back at its old
    // value by the time the camera goes.
    ValueScope<KViewport*> active{g_pActiveViewport, &camera};
    // Grade 3 has its second and third rooms open. In grade 1 the handlers would refuse and the
    // throwing camera would never be reached.
    Grade(3);
    Open(Pieces(1, 302));
    ExpectEachOperationRecorded({
        {u"KOrvanFurnitureControllerDlg::OnRoom2", [&] { m_pDlg->OnRoom2(); }},
        {u"KOrvanFurnitureControllerDlg::OnRoom3", [&] { m_pDlg->OnRoom3(); }},
    });
}

TEST_F(FurnitureControllerWindowTest, AStoredPieceIsPickedOnlyWithAKindAndAValue) {
    ASSERT_NE(m_pDlg, nullptr);
    // List 2 holds 301 (maximum 10) pieces: value 5 stored, value 0 stored, value 5 placed.
    Open({{301, 5, 1, 0}, {301, 0, 1, 1}, {301, 5, 0, 2}});
    // Parameter 9 stands for category 2, the list in which the three 301 pieces are found.
    m_pDlg->OnCommand(KOrvanFurnitureControllerDlg::kTabCommand, 9);
    ASSERT_EQ(m_pDlg->m_nCategory, 2);
    // Slot 1 fails because its value is 0 and slot 2 because its piece is already placed. Only
    // slot 0 is both stored and has a value left.
    const struct {
        int slot;
        bool picked;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // Cleared for each slot, since the record picked from slot 0 would otherwise still be set
        // when slots 1 and 2 are checked.
        m_pGuild->m_pTakeOutRecord = nullptr;
        // Made inside the loop so that each click is compared with its own sounds alone.
        SoundRequestRecorder sounds;
        Click(c.slot);
        EXPECT_EQ(m_pDlg->m_nSelectIndex, c.slot) << "selected either way";
        EXPECT_EQ(m_pDlg->m_apPicture[c.slot]->m_bSelected, 1);
        EXPECT_EQ(m_pGuild->m_pTakeOutRecord != nullptr, c.picked);
        EXPECT_EQ(sounds.Requests(), (std::vector<std::string>{"MSYS.810"})) << "the click sounds either way";
    }
    EXPECT_EQ(m_pDlg->m_apPicture[2]->m_nIconState, KItemPicture::eIcon_Forbid) << "placed";
    // A wallpaper (kind 0) is never picked for placing; a tab change clears the selection.
    Open({{101, 0, 1, 0}});
    // Set to null again so that the check after the click speaks only of the wallpaper.
    m_pGuild->m_pTakeOutRecord = nullptr;
    Click(0);
    EXPECT_EQ(m_pGuild->m_pTakeOutRecord, nullptr);
    m_pDlg->OnCommand(KOrvanFurnitureControllerDlg::kTabCommand, 8);
    // The value -1 means that no slot is selected. Zero could not serve, as it is the first slot.
    EXPECT_EQ(m_pDlg->m_nSelectIndex, -1);
}

TEST_F(FurnitureControllerWindowTest, AWallpaperChangeRefusesClicksUntilTheServerAnswers) {
    ASSERT_NE(m_pDlg, nullptr);
    Open({{101, 0, 1, 0}, {302, 0, 1, 0}});
    // Drops whatever opening has sent, so that the count of message 93 below belongs to the double
    // click alone.
    Sent().Clear();
    {
        SoundRequestRecorder sounds;
        // Event 3 is the double click, which asks the server for the wallpaper change. The window
        // then waits with m_bWaitWallPaper set until message 94 arrives.
        Click(0, 3);
        EXPECT_TRUE(sounds.Requests().empty()) << "a double click makes no sound";
    }
    EXPECT_EQ(m_pDlg->m_bWaitWallPaper, 1);
    EXPECT_EQ(SentOf(93).size(), 1u);
    m_pGuild->m_pTakeOutRecord = nullptr;
    // The same click on slot 2 succeeds after the answer below, so the missing record here comes
    // from the waiting and not from the piece.
    Click(2);
    EXPECT_EQ(m_pGuild->m_pTakeOutRecord, nullptr) << "refused while waiting";
    // The answer names wallpaper 101 and ends the wait. Without clearing the flag the window would
    // go on refusing clicks.
    ASSERT_EQ(Receive(94, {101, 0, 0}), 0);
    EXPECT_EQ(m_pDlg->m_bWaitWallPaper, 0);
    Click(2);
    EXPECT_NE(m_pGuild->m_pTakeOutRecord, nullptr);
}

TEST_F(FurnitureControllerWindowTest, AgreeHidesBothWindowsAndSendsThePendingPlacements) {
    ASSERT_NE(m_pDlg, nullptr);
    Open(Pieces(2, 302));
    // The entry is put straight into the pending list, which spares the test from moving and
    // placing a piece first.
    m_pGuild->m_PendingEdits.push_back(CGuildManager::SFurnitureEditEntry{302, 5, 2, 0, 1, 77});
    Sent().Clear();
    m_pGuild->m_bMovingFurniture = 1;
    // Agreeing while a piece is moved must leave the window open. The single message 71 counted
    // further down shows that this first call sent nothing either.
    m_pDlg->OnAgree();
    EXPECT_FALSE(m_pDlg->IsHidden()) << "refused while a piece is moved";
    m_pGuild->m_bMovingFurniture = 0;
    m_pDlg->OnAgree();
    EXPECT_TRUE(m_pDlg->IsHidden());
    EXPECT_TRUE(m_pSecond->IsHidden());
    const auto placements = SentOf(71);
    ASSERT_EQ(placements.size(), 1u);
    // The message starts with a byte of 1, followed by the number of entries.
    EXPECT_EQ(placements[0][0], 1);
    EXPECT_EQ(placements[0][1], 1) << "one entry";
    // The list must be empty once it is sent, or the same placement would be there again at the
    // next agree.
    EXPECT_TRUE(m_pGuild->m_PendingEdits.empty());
}

// The two ends of the edit mode. The server's (notice 84) tells the window
// manager that the edit UI is left (the scene overlay of layout 0 comes
// back) and brings the guard-key bar on show to the front; the client's own
// (a warp while furnishing) closes both controller windows and goes back to
// the layout it had before.
TEST_F(FurnitureControllerWindowTest, BothEndsOfTheEditModeLeaveItsScreen) {
    ASSERT_NE(m_pDlg, nullptr);
    KWindowManager* windows = UI().Manager();
    KDialogBase* guard = windows->CreateKDialog(u"KOrvanGuardKeyDlg", 600, 650, 300, 100, 2, 0, 1);
    ASSERT_NE(guard, nullptr);
    // The name used for creating the dialog has to lead to kind 267, because ShowDialog below
    // finds the bar by that kind.
    ASSERT_EQ(guard->GetDialogKind(), 267);
    // Builds the payload of guild command 62: four bytes, of which only the first, the notice
    // code, is set. Code 83 enters the edit mode and 84 leaves it.
    auto notice = [&](uint8_t code) {
        std::vector<uint8_t> payload(4, 0);
        payload[0] = code;
        CMessageReader reader(payload.data(), payload.size());
        return m_pGuild->ProcRecvGuildCommand(62, reader);
    };
    // The overlay starts at 0, so the 255 checked later must have been written by the notices. The
    // scope restores the old alpha at the end.
    ValueScope<uint8_t> overlay(g_bySceneOverlayAlpha, 0);
    ASSERT_EQ(windows->GetLayoutIndex(windows->GetCurrentLayout()), 0);
    windows->ShowDialog(eShow_Display, 267, 0);
    // Takes the focus away first, so that the bar can only have it later because notice 84 gave
    // it.
    windows->SetFocus(nullptr);
    ASSERT_EQ(notice(83), 0);
    ASSERT_EQ(notice(84), 0);
    EXPECT_EQ(g_bySceneOverlayAlpha, 255) << "the edit UI is left";
    EXPECT_EQ(KWindowManager::GetFocus(), guard) << "the guard-key bar comes to the front";
    // Hidden, the bar stays hidden.
    windows->ShowDialog(eShow_Hide, 267, 0);
    ASSERT_EQ(notice(83), 0);
    ASSERT_EQ(notice(84), 0);
    EXPECT_TRUE(guard->IsHidden());
    // A warp while furnishing: both windows close, the layout before comes back.
    Open(Pieces(1, 302));
    ASSERT_FALSE(m_pDlg->IsHidden());
    ASSERT_FALSE(m_pSecond->IsHidden());
    // Layout 1 is made current by hand while both windows are open. The layout 0 found at the end
    // is then a real change back.
    windows->TrunMode(1);
    ASSERT_EQ(windows->GetLayoutIndex(windows->GetCurrentLayout()), 1);
    ASSERT_EQ(notice(83), 0);
    m_pGuild->OnEndEditHomeMode2();
    EXPECT_TRUE(m_pDlg->IsHidden());
    EXPECT_TRUE(m_pSecond->IsHidden());
    EXPECT_EQ(windows->GetLayoutIndex(windows->GetCurrentLayout()), 0);
}

TEST_F(FurnitureControllerWindowTest, EveryControlHasItsTip) {
    ASSERT_NE(m_pDlg, nullptr);
    // An id of 0 stands for a control without a tip, as with -1 and 7. QueryTipData answers 0 when
    // there is a tip and 1 when there is none.
    const struct {
        int control;
        uint32_t id;
    } cases[] = {{-1, 0}, {0, 17357}, {1, 18431}, {2, 18432}, {3, 18433}, {4, 18465}, {6, 18467}, {7, 0},
                 {8, 18403}, {14, 18409}, {15, 18411}, {16, 18412}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(KOrvanFurnitureControllerDlg::TipStringId(c.control), c.id);
        KFormattedTextData* data = nullptr;
        EXPECT_EQ(m_pDlg->QueryTipData(nullptr, &data, nullptr, nullptr, c.control), c.id ? 0 : 1);
    }
    // A picture's tip is its piece's; an empty slot has none.
    Open(Pieces(1, 302));
    KFormattedTextData* data = nullptr;
    // Control 17 is the first picture slot and 18 the second, which is empty with one piece in the
    // list.
    EXPECT_EQ(m_pDlg->QueryTipData(nullptr, &data, nullptr, nullptr, 17), 0);
    EXPECT_EQ(m_pDlg->QueryTipData(nullptr, &data, nullptr, nullptr, 18), 1);
}

// ---- the camera menu and the second window ----

TEST_F(FurnitureControllerWindowTest, HeldKeysShareOnePressTimer) {
    ASSERT_NE(m_pSecond, nullptr);
    auto controller = std::make_unique<KMainPlayerController>();
    controller->m_bPollKeyboard = 1;
    // The menu gets its controller through a plain function pointer, whose lambda cannot capture
    // the local. The static carries the address over.
    static KMainPlayerController* s_pController = nullptr;
    s_pController = controller.get();
    ValueScope<KMainPlayerController* (*)()> byTest(KFurnitureControllerMenu::s_pfnController,
                                                   [] { return s_pController; });
    // The menu becomes visible only when its window is shown and then opened. A hidden menu would
    // ignore every press below.
    m_pSecond->ShowWindow(eShow_Show, 0);
    m_pSecond->OnOpen();
    KFurnitureControllerMenu* menu = m_pSecond->m_pMenu;
    ASSERT_FALSE(menu->IsHidden());
    struct Step {
        const char* press;  // "L" pan left, "R" turn right, "" none
        double tick;
        int left, right;    // the keys held after the tick
    };
    // A press ends once the timer passes a limit between 0.09 and 0.11. A second click adds no
    // time: 0.06 + 0.03 is still held and 0.11 is not. With two keys each tick counts twice: 0.08
    // holds both, then pan left reaches 0.12 and goes, and turn right counts 0.04, 0.08 and 0.11
    // from there.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"one click", {{"L", 0.06, 1, 0}, {"", 0.03, 1, 0}, {"", 0.02, 0, 0}}},
        {"two clicks within the time", {{"L", 0.06, 1, 0}, {"L", 0.03, 1, 0}, {"", 0.02, 0, 0}}},
        // Both add each tick to the one timer: pan left goes after about half its time.
        {"two keys", {{"L", 0.0, 1, 0}, {"R", 0.04, 1, 1}, {"", 0.04, 0, 1}, {"", 0.04, 0, 1}, {"", 0.03, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menu->OnShowWindow(1);
        for (const Step& s : c.steps) {
            // Turned into a string because == on two char pointers would compare addresses and not
            // letters. The press comes before the tick, so the tick already counts for it.
            if (std::string(s.press) == "L") menu->OnPanLeft();
            if (std::string(s.press) == "R") menu->OnRotateRight();
            menu->TickWindow(nullptr, s.tick);
            EXPECT_EQ(controller->m_bKeyDir[2], s.left);
            EXPECT_EQ(controller->m_bCameraKey[5], s.right);
        }
    }
    // A disabled button or a hidden menu presses nothing.
    menu->m_apButton[2]->SetButtonDefaultState(eButtonState_Disabled);
    menu->OnPanLeft();
    EXPECT_EQ(controller->m_bKeyDir[2], 0);
    // Closing hides the menu but leaves its buttons enabled, so the refusal that follows comes
    // from the hidden menu.
    m_pSecond->OnClose();
    menu->OnRotateLeft();
    EXPECT_EQ(controller->m_bCameraKey[4], 0);
}

// Drawing into the window's picture: the slot frame behind every shown piece
// picture, 2 up and left of the picture whatever the frame's own place in the
// layout, then the stored count ending at 510, "/" at 510 and the limit at
// 516, all at 160 in font 14 and white.
TEST_F(FurnitureControllerWindowTest, TheSlotFrameSitsBehindEachShownPictureAndTheCountsAtTheirPlaces) {
    ASSERT_NE(m_pDlg, nullptr);
    KWindowBase* frame = m_pDlg->m_pSlotFrame;
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->IsHidden()) << "the frame is drawn by the window only";
    // Moved on purpose: a draw that used the frame's own place would now differ from the expected
    // coordinates.
    frame->m_nX = 30;  // away from the window's corner, where the sample has it
    frame->m_nY = 40;
    Open(Pieces(3, 302));
    ASSERT_EQ(Shown(), 3);
    EngineTestRenderer renderer;
    // A fixed width for every character makes the place of right-aligned text a simple sum.
    renderer.m_fCharWidth = 7.0f;
    // Marks the cached picture as out of date so that RenderWindow draws its contents again and
    // the recorder sees the calls.
    m_pDlg->m_bCacheValid = 0;
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    std::vector<RecordingRenderInterface::Call> frames;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"NSKILL.SKI005") frames.push_back(call);
    ASSERT_EQ(frames.size(), 3u) << "one frame per shown picture";
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // Arguments 2 and 3 of the recorded call are x and y. For slot 0 the picture is at 234,
        // 74, so its frame belongs at 232, 72.
        EXPECT_EQ(frames[size_t(s)].args[2], double(KOrvanFurnitureControllerDlg::PictureX(s) - 2));
        EXPECT_EQ(frames[size_t(s)].args[3], double(KOrvanFurnitureControllerDlg::PictureY(s) - 2));
    }
    // The count ends at 510 and "3" is one character of width 7, so it starts at 503. The slash
    // and the limit start at their own places.
    const struct {
        std::u16string text;
        double x;
    } texts[] = {{u"3", 510.0 - 7.0}, {u"/", 510.0}, {u"40", 516.0}};
    for (const auto& t : texts) {
        SCOPED_TRACE(std::string(t.text.begin(), t.text.end()));
        // Without this flag the loop would pass even when the text was never drawn, since no call
        // would be compared.
        bool found = false;
        for (const auto& call : renderer.Calls("DrawText")) {
            if (call.text != t.text) continue;
            found = true;
            EXPECT_EQ(call.args[0], t.x);
            EXPECT_EQ(call.args[1], 160.0);
            EXPECT_EQ(call.args[2], double(0xFFFFFFFFu)) << "white";
            EXPECT_EQ(call.args[5], 14.0);
        }
        EXPECT_TRUE(found);
    }
}

// The camera menu draws its own picture at its place in white; once in
// its dialog's cache only the cache shows it, and a hidden menu draws
// nothing.
TEST_F(FurnitureControllerWindowTest, TheCameraMenuDrawsItsOwnPictureInWhite) {
    ASSERT_NE(m_pSecond, nullptr);
    KFurnitureControllerMenu* menu = m_pSecond->m_pMenu;
    ASSERT_NE(menu, nullptr);
    SCutPicData* own = menu->m_pSpellTile->AccessCutPic();
    ASSERT_NE(own, nullptr);
    // A name of its own lets the test pick this picture out of all recorded tile draws.
    own->m_strPicName = KBasicString(u"NWINDOW.UIBACK");
    own->m_fSrcWidth = 64.0f;
    own->m_fSrcHeight = 64.0f;
    own->m_fBorderX = 0.0f;
    own->m_fBorderY = 0.0f;
    EngineTestRenderer renderer;
    const KPoint origin{100, 200};
    // Mode 1 fills the cache and draws the picture. Mode 0 draws it only while the menu is not yet
    // cached, as it would otherwise appear twice. Being hidden wins over both.
    struct Case {
        const char* name;
        int32_t mode, cached, hidden;
        bool drawn;
    } const cases[] = {
        {"into the cache", 1, 0, 0, true},
        {"no cache yet", 0, 0, 0, true},
        {"in the cache", 0, 1, 0, false},
        {"hidden", 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pSecond->ShowWindow(eShow_Show, 0);
        m_pSecond->OnOpen();
        // Set after OnOpen, because opening shows the menu and would undo a hidden flag set
        // earlier.
        menu->m_bHidden = c.hidden;
        menu->m_bCached = c.cached;
        renderer.ClearCalls();
        menu->RenderWindow(origin, c.mode);
        std::vector<RecordingRenderInterface::Call> drawn;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"NWINDOW.UIBACK") drawn.push_back(call);
        // Fatal, since drawn[0] is read next and must exist.
        ASSERT_EQ(!drawn.empty(), c.drawn);
        if (!c.drawn) continue;
        EXPECT_EQ(drawn[0].args[2], double(origin.x + menu->m_nX));
        EXPECT_EQ(drawn[0].args[3], double(origin.y + menu->m_nY));
        for (const auto& call : drawn) EXPECT_EQ(call.args[9], double(0xFFFFFFFFu)) << "white";
    }
}

TEST_F(FurnitureControllerWindowTest, TheSecondWindowsKeys) {
    ASSERT_NE(m_pSecond, nullptr);
    // The accepted codes end at 7 and at 68, so their neighbours 8 and 69 are left to others.
    // Codes 200 and 208 are taken only with input state 0x10: neither 0 nor 0x20 will do, and 0x10
    // does not make 30 a key of this window.
    const struct {
        uint8_t key;
        uint8_t input;
        int consumed;
    } cases[] = {{2, 0, 1},   {7, 0, 1},   {8, 0, 0},   {59, 0, 1}, {68, 0, 1}, {69, 0, 0},
                 {200, 0, 0}, {200, 0x10, 1}, {208, 0x10, 1}, {208, 0x20, 0}, {30, 0x10, 0}};
    for (const auto& c : cases) {
        // Key and state share one number in the trace: key 200 with state 0x10 reads 200016.
        SCOPED_TRACE(int(c.key) * 1000 + c.input);
        CInputManager::Instance()->m_byInputState = c.input;
        EXPECT_EQ(m_pSecond->OnKey(c.key), c.consumed);
    }
    // The input manager is a singleton, so the last state would stay in force for the calls below
    // and for later tests.
    CInputManager::Instance()->m_byInputState = 0;
    // Escape stores and stops, a piece chosen or not.
    m_pGuild->m_bMovingFurniture = 1;
    EXPECT_EQ(m_pSecond->OnKey(1), 1);
    EXPECT_EQ(m_pGuild->m_bMovingFurniture, 0);
    KFormattedTextData* data = nullptr;
    EXPECT_EQ(m_pSecond->QueryTipData(nullptr, &data, nullptr, nullptr, 1), 0);
    EXPECT_EQ(TipText(*m_pSecond->m_pTip), u"Camera 0");
    EXPECT_EQ(m_pSecond->QueryTipData(nullptr, &data, nullptr, nullptr, 0), 1);
    EXPECT_EQ(m_pSecond->m_pMenu->QueryTipData(nullptr, &data, nullptr, nullptr, 6), 0);
    EXPECT_EQ(TipText(*m_pSecond->m_pMenu->m_pTip), u"Camera 6");
}

}  // namespace

// A fault inside a refresh or a room button leaves the window's operation in
// the exception history on its way out.
TEST_F(FurnitureControllerWindowTest, AThrowingRefreshOrRoomButtonIsRecordedInTheExceptionHistory) {
    // This window is made directly and not from the layout. Its OnDirtyNotify throws, so each
    // operation that reports a change fails at that point.
    struct SFailsWhenDirty : KOrvanFurnitureControllerDlg {
        int OnDirtyNotify() override { throw u"dirty failed"; }
    } window;
    // Grade 2 has a second room, so OnRoom2 gets past its refusal and reaches the failing
    // notification.
    Grade(2);
    Open(Pieces(1, 302));
    ExpectEachOperationRecorded(
        {
            {u"KOrvanFurnitureControllerDlg::RefreshSelectIcon", [&] { window.RefreshSelectIcon(); }},
            {u"KOrvanFurnitureControllerDlg::UpdateStorage", [&] { window.UpdateStorage(); }},
            {u"KOrvanFurnitureControllerDlg::OnRoom2", [&] { window.OnRoom2(); }},
        },
        u"dirty failed");
}

// A fault inside the second window's buttons or the camera menu's zoom leaves
// the operation in the exception history on its way out.
TEST_F(FurnitureControllerWindowTest, AThrowingSecondWindowOrCameraMenuOperationIsRecorded) {
    struct SFailsWhenDirty : KOrvanFurnitureController2Dlg {
        int OnDirtyNotify() override { throw u"dirty failed"; }
    } second;
    // Marked as shown by hand, since this window is never opened through a layout or a server
    // list.
    second.m_bHidden = 0;
    // The menu's zoom goes through the controller's mouse wheel function, so throwing there makes
    // both zoom handlers fail.
    struct SFailingController : KMainPlayerController {
        int OnMouseWheel(SClientPoint*, int32_t) override { throw u"dirty failed"; }
    };
    auto controller = std::make_unique<SFailingController>();
    static KMainPlayerController* s_pController = nullptr;
    s_pController = controller.get();
    ValueScope<KMainPlayerController* (*)()> byTest(KFurnitureControllerMenu::s_pfnController,
                                                   [] { return s_pController; });
    KFurnitureControllerMenu menu;
    menu.m_bHidden = 0;
    ExpectEachOperationRecorded(
        {
            {u"KOrvanFurnitureController2Dlg::OnOpen", [&] { second.OnOpen(); }},
            {u"KOrvanFurnitureController2Dlg::OnClose", [&] { second.OnClose(); }},
            {u"KFurnitureControllerMenu::OnZoomIn", [&] { menu.OnZoomIn(KPoint{1, 2}); }},
            {u"KFurnitureControllerMenu::OnZoomOut", [&] { menu.OnZoomOut(KPoint{1, 2}); }},
        },
        u"dirty failed");
    // The static outlives the controller, which is freed when the test ends, so it must not keep
    // the address.
    s_pController = nullptr;
}
