// The tutorial character window and its role page: the view-to-slot map of
// the cells, drags of worn pieces, drops from the tutorial backpack (a slot
// past the backpack refused with a line), taking off with and without room,
// the clearing of all 17 slots, the demo picture, tabs that switch nothing;
// the page's doll: its camera from the tutorial player's height and scale,
// its copy only once the player holds its resources; the window's drawing:
// its own picture and the children, no caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "base/StringInfoManager.h"
#include "actors/KSkeletalMeshActor.h"
#include "TutorialFormsTestSupport.h"
#include "items/CompItemData.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"
#include "tutorial/KOrvanTutorialCharStateDlg.h"
#include "tutorial/KTutorialRolePage.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"

namespace char_state_form_test {

constexpr uint32_t kCsSword = 502, kCsRing = 505, kCsPotion = 11, kCsOther = 500, kCsNoRow = 777, kCsFirstSlotItem = 600;

// A titled window with its own picture: three pages (the role page with
// its 14 cells), an unused child, close, five tabs, help.
std::string CharStateLayout() {
    std::string out = R"(<Layout><Dialog Class="KOrvanTutorialCharStateDlg" X="100" Y="50" Width="420" Height="520" )"
                      R"(Title="Character" TitleX="16" TitleY="8" CutPicSet="NWINDOW.UIBACK" CutPicWidth="64" )"
                      R"(CutPicHeight="64">)";
    out += R"(<Child Kind="KTutorialRolePage" X="0" Y="20" Width="420" Height="480">)";
    for (int32_t i = 0; i < 14; ++i)
        out += "<Child Kind=\"KItemPicture\" X=\"" + std::to_string(10 + 30 * i) + "\" Y=\"300\" Width=\"28\" "
               "Height=\"28\"/>";
    out += "</Child>";
    out += R"(<Child Kind="KTutorialStatePage" X="0" Y="20" Width="420" Height="480"/>)";
    out += R"(<Child Kind="KTutorialMiscellaneousPage" X="0" Y="20" Width="420" Height="480"/>)";
    out += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="10" Height="10"/>)";
    out += R"(<Child Kind="KButton" X="390" Y="4" Width="20" Height="20"/>)";
    for (int32_t t = 0; t < 5; ++t)
        out += "<Child Kind=\"KTabButton\" X=\"" + std::to_string(10 + 50 * t) + "\" Y=\"500\" Width=\"49\" "
               "Height=\"21\"/>";
    out += R"(<Child Kind="KButton" X="360" Y="4" Width="20" Height="20"/>)";
    return out + "</Dialog></Layout>";
}

class TutorialCharStateFormTest : public TutorialFormsTestBase {
protected:
    TutorialCharStateFormTest() {
        EXPECT_EQ(m_Player.CreateUnfixDBData_NonLogin(), 0);
        Pack().SetOwner(0, &m_Player);  // as the offline world does
        Item(kCsSword, 1);
        Item(kCsRing, 114);
        Item(kCsPotion, 300, 10, 20);
        Item(kCsOther, 150);
        for (uint32_t s = 0; s < 17; ++s) Item(kCsFirstSlotItem + s, 1);
        m_pPack = Load<KOrvanTutorialBackpackMainDlg>(TutorialBackpackLayout());
        m_pWindow = Load<KOrvanTutorialCharStateDlg>(CharStateLayout());
        m_pRole = m_pWindow ? m_pWindow->TutorialRolePage() : nullptr;
    }
    void Wear(int32_t slot, uint32_t id) {
        CCompItemData record;
        record.SetItemID(id);
        record.SetCount(1);
        ASSERT_EQ(m_Player.SetDollEquip(slot, &record, 0), 0);
    }
    uint32_t Worn(int32_t slot) {
        CCompItemData* worn = nullptr;
        return m_Player.GetDollEquip(slot, worn) == 100 && worn ? worn->GetItemID() : 0;
    }
    void FillPack() {
        for (int32_t i = 0; i < Pack().GetTotalSize(); ++i) Pack().PutItem(i, kCsOther, 1);
    }
    SDragData PackDrag(int32_t index) {
        SDragData drag;
        drag.m_wSourceKind = 1;
        drag.m_wSlotIndex = uint16_t(index);
        return drag;
    }

    KOrvanTutorialBackpackMainDlg* m_pPack = nullptr;
    KOrvanTutorialCharStateDlg* m_pWindow = nullptr;
    KTutorialRolePage* m_pRole = nullptr;
};

TEST_F(TutorialCharStateFormTest, EachCellShowsItsRealSlotOfTheTutorialPlayer) {
    ASSERT_NE(m_pRole, nullptr);
    ASSERT_NE(m_pPack, nullptr);
    for (int32_t s = 0; s < 14; ++s) Wear(s, kCsFirstSlotItem + uint32_t(s));
    m_pWindow->ShowWindow(eShow_Show, 0);
    const int32_t realOfCell[14] = {3, 11, 9, 4, 7, 10, 0, 1, 2, 6, 8, 5, 12, 13};
    for (int32_t v = 0; v < 14; ++v) {
        SCOPED_TRACE(v);
        ASSERT_NE(m_pRole->GetSlotPicture(v), nullptr);
        EXPECT_EQ(m_pRole->GetSlotPicture(v)->m_dwItemId, kCsFirstSlotItem + uint32_t(realOfCell[v]));
        EXPECT_FALSE(m_pRole->GetSlotPicture(v)->IsHidden());
    }
    // An emptied slot hides its cell and clears its id.
    const CCompItemData empty;
    m_Player.SetDollEquip(10, &empty, 0);
    m_pRole->UpdateActiveEquipment();
    EXPECT_EQ(m_pRole->GetSlotPicture(5)->m_dwItemId, 0u);
    EXPECT_TRUE(m_pRole->GetSlotPicture(5)->IsHidden());
}

TEST_F(TutorialCharStateFormTest, WornPiecesDragFromTheirCellsExceptCellElevenAndPastTheCells) {
    ASSERT_NE(m_pRole, nullptr);
    for (int32_t s = 0; s < 14; ++s) Wear(s, kCsFirstSlotItem + uint32_t(s));
    m_pWindow->ShowWindow(eShow_Show, 0);
    struct Case {
        int32_t cell;
        int answer;
        uint16_t slot;  // the drag record's slot when given
    } const cases[] = {{0, 1, 3}, {6, 1, 0}, {9, 1, 6}, {13, 1, 13}, {11, 0, 0}, {14, 0, 0}, {255, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        SDragData drag;
        EXPECT_EQ(m_pRole->AskDragData(c.cell, &drag), c.answer);
        if (!c.answer) continue;
        EXPECT_EQ(drag.m_wSourceKind, 2);
        EXPECT_EQ(drag.m_wSlotIndex, c.slot);
        EXPECT_EQ(drag.m_dwItemId, kCsFirstSlotItem + c.slot);
        EXPECT_EQ(drag.m_pSourceWindow, m_pRole);
    }
    // A cell whose slot emptied since it was drawn gives nothing, with the
    // tutorial page's own debug note.
    const CCompItemData empty;
    m_Player.SetDollEquip(3, &empty, 0);
    SDragData drag;
    DebugLevel().Show(true);
    Singletons().Fresh<CStringInfoManager>();
    KLogCapture log;
    EXPECT_EQ(m_pRole->AskDragData(0, &drag), 0);
    EXPECT_TRUE(log.Contains(u"DEBUG.KTutorialRolePage::AskDragData()")) << log.Dump();
}

TEST_F(TutorialCharStateFormTest, DropsFromTheBackpackAnswerByWhatTheSlotHolds) {
    ASSERT_NE(m_pRole, nullptr);
    ASSERT_NE(m_pPack, nullptr);
    Pack().PutItem(0, kCsSword, 1);
    Pack().PutItem(1, kCsPotion, 5);
    Pack().PutItem(2, kCsNoRow, 1);
    const int32_t past = Pack().GetTotalSize();
    ASSERT_LT(past, 256);
    struct Case {
        int32_t index;
        uint16_t source;
        int answer;
        const char16_t* line;  // a log line the drop writes, or null
    } const cases[] = {
        {1, 1, 1, nullptr},                                  // a potion: taken, nothing done
        {2, 1, 0, nullptr},                                  // no item row
        {5, 1, 0, u"Cannot use NON-Exist Item/Equip!!! byBpIndex=5"},
        {past, 1, 0, u"past the backpack"},                  // refused, not fatal
        {255, 1, 0, u"past the backpack"},
        {0, 7, 0, nullptr},                                  // not a backpack drag
        {0, 1, 1, nullptr},                                  // the sword is put on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        KLogCapture log;
        SDragData drag = PackDrag(c.index);
        drag.m_wSourceKind = c.source;
        EXPECT_EQ(m_pRole->OnDrop(&drag), c.answer);
        if (c.line) EXPECT_TRUE(log.Contains(c.line));
    }
    EXPECT_EQ(Worn(8), kCsSword);
    EXPECT_EQ(Pack().GetItemIDByIndex(0), 0u);
    EXPECT_EQ(Pack().GetItemCountByIndex(1), 5);
    // A record whose first byte is not 0 is not a backpack item.
    Pack().PutItem(3, kCsRing, 1);
    SDragData marked = PackDrag(3);
    marked.m_wDragType = 1;
    EXPECT_EQ(m_pRole->OnDrop(&marked), 0);
    EXPECT_EQ(Pack().GetItemIDByIndex(3), kCsRing);
}

TEST_F(TutorialCharStateFormTest, TakingOffNeedsRoomAndEmptiesTheSlotItWasWornIn) {
    ASSERT_NE(m_pWindow, nullptr);
    ASSERT_NE(m_pPack, nullptr);
    struct Case {
        int32_t slot;
        uint32_t item;
        bool full;
        int32_t answer;
    } const cases[] = {
        {8, kCsSword, true, -1}, {8, kCsSword, false, 0}, {13, kCsRing, false, 0}, {12, kCsRing, false, 0},
        {8, kCsNoRow, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Pack().EraseAll();
        const CCompItemData empty;
        for (int32_t s = 0; s < 17; ++s) m_Player.SetDollEquip(s, &empty, 0);
        if (c.full) FillPack();
        else Pack().PutItem(0, kCsOther, 1);
        Wear(c.slot, c.item);
        if (c.slot == 13) Wear(12, kCsFirstSlotItem);  // the other ring slot keeps its piece
        EXPECT_EQ(m_pWindow->UnuseEquip4Tutorial(c.slot), c.answer);
        if (c.answer == 0) {
            EXPECT_EQ(Worn(c.slot), 0u);
            EXPECT_EQ(Pack().GetItemIDByIndex(1), c.item);  // the first free slot
            EXPECT_EQ(Pack().GetItemCountByIndex(1), 1);
            if (c.slot == 13) EXPECT_EQ(Worn(12), kCsFirstSlotItem);
        } else {
            EXPECT_EQ(Worn(c.slot), c.item);
            EXPECT_EQ(Pack().GetItemIDByIndex(1), c.full ? kCsOther : 0u);
        }
    }
    // Nothing worn, a slot past the equipment, no tutorial player.
    EXPECT_EQ(m_pWindow->UnuseEquip4Tutorial(3), -1);
    EXPECT_EQ(m_pWindow->UnuseEquip4Tutorial(40), -1);
    m_pManager->SetPlayer(nullptr);
    EXPECT_EQ(m_pWindow->UnuseEquip4Tutorial(8), -1);
}

TEST_F(TutorialCharStateFormTest, ClicksDoubleClicksAndDragsOutOfThePageTakeOff) {
    ASSERT_NE(m_pRole, nullptr);
    m_pWindow->ShowWindow(eShow_Show, 0);
    enum Way { kSlotClick, kCellDoubleClick, kDroppedOutside, kDroppedInside, kDroppedTaken, kRightClick };
    struct Case {
        Way way;
        bool takenOff;
    } const cases[] = {{kSlotClick, true},     {kCellDoubleClick, true}, {kDroppedOutside, true},
                       {kDroppedInside, false}, {kDroppedTaken, false},   {kRightClick, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.way));
        Pack().EraseAll();
        Wear(8, kCsSword);
        SDragData drag;
        drag.m_wSourceKind = 2;
        drag.m_wSlotIndex = 8;
        const KPoint at = m_pRole->GetWindowPos();
        switch (c.way) {
            case kSlotClick: EXPECT_EQ(m_pRole->OnCommand((8u << 16) | 1u, 8), 1); break;
            case kCellDoubleClick: EXPECT_EQ(m_pRole->OnCommand((7u << 16) | 3u, 10), 1); break;  // cell 10: slot 8
            case kDroppedOutside: m_pRole->OnDropped(&drag, KPoint{at.x - 5, at.y - 5}, 0, 0); break;
            case kDroppedInside: m_pRole->OnDropped(&drag, KPoint{at.x + 5, at.y + 5}, 0, 0); break;
            case kDroppedTaken: m_pRole->OnDropped(&drag, KPoint{at.x - 5, at.y - 5}, 1, 0); break;
            case kRightClick: EXPECT_EQ(m_pRole->OnCommand((7u << 16) | 2u, 10), 1); break;
        }
        EXPECT_EQ(Worn(8), c.takenOff ? 0u : kCsSword);
        EXPECT_EQ(Pack().GetItemIDByIndex(0), c.takenOff ? kCsSword : 0u);
    }
}

TEST_F(TutorialCharStateFormTest, ClearingEmptiesAllSeventeenSlotsAndShowsTheNormalPicture) {
    ASSERT_NE(m_pRole, nullptr);
    EXPECT_EQ(m_pRole->IsShowDemoPic(), 0);
    EXPECT_EQ(m_pRole->BackPicture().View(), std::u16string_view(KTutorialRolePage::kNormalPicture));
    m_pRole->SetShowDemoPic(1);
    EXPECT_EQ(m_pRole->BackPicture().View(), std::u16string_view(KTutorialRolePage::kDemoPicture));
    for (int32_t s = 0; s < 17; ++s) Wear(s, kCsFirstSlotItem + uint32_t(s));
    m_pWindow->ClearTutorialData();
    for (int32_t s = 0; s < 17; ++s) EXPECT_EQ(Worn(s), 0u) << s;
    EXPECT_EQ(m_pRole->IsShowDemoPic(), 0);
    EXPECT_EQ(m_pRole->BackPicture().View(), std::u16string_view(KTutorialRolePage::kNormalPicture));
    // Without a tutorial player nothing changes.
    Wear(8, kCsSword);
    m_pRole->SetShowDemoPic(1);
    m_pManager->SetPlayer(nullptr);
    m_pWindow->ClearTutorialData();
    EXPECT_EQ(Worn(8), kCsSword);
    EXPECT_EQ(m_pRole->IsShowDemoPic(), 1);
}

TEST_F(TutorialCharStateFormTest, TabsSwitchNothingAndTheWindowReopensOnTheRolePage) {
    ASSERT_NE(m_pWindow, nullptr);
    EXPECT_EQ(m_pWindow->m_bNeedKeyFocus, 0);
    for (int32_t p = 0; p < 3; ++p) EXPECT_NE(m_pWindow->GetPage(p), nullptr) << p;
    m_pWindow->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(m_pWindow->GetCurrentPage(), m_pRole);
    for (int32_t t = 0; t < 5; ++t) {
        ASSERT_NE(m_pWindow->m_apTab[t], nullptr) << t;
        ASSERT_TRUE(m_pWindow->m_apTab[t]->m_pfnClickHandler);
        m_pWindow->m_apTab[t]->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
        EXPECT_EQ(m_pWindow->GetCurrentPage(), m_pRole) << t;
    }
    EXPECT_EQ(m_pWindow->OnCommand(1, 0), 1);
    // Hiding takes the demo picture off; showing again is on the role page.
    m_pRole->SetShowDemoPic(1);
    m_pWindow->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(m_pRole->IsShowDemoPic(), 0);
    m_pWindow->m_PageManager.ShowPage(1, 1);
    m_pWindow->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(m_pWindow->GetCurrentPage(), m_pRole);
}

TEST_F(TutorialCharStateFormTest, TheWindowDrawsItsPictureAndChildrenButNoCaption) {
    // The layout gives the window a title and a picture: the picture and the
    // pages are drawn, the title is not.
    KOrvanTutorialCharStateDlg* window = m_pWindow;
    ASSERT_NE(window, nullptr);
    window->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    window->RenderWindow(KPoint{0, 0}, 0);
    bool picture = false;
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls) {
        EXPECT_EQ(call.text.find(u"Character"), std::u16string::npos) << call.name << " draws the caption";
        if (call.text.find(u"NWINDOW.UIBACK") != std::u16string::npos) picture = true;
    }
    EXPECT_TRUE(picture) << "the window's own picture is drawn";
    EXPECT_GE(renderer.Count("SetRenderTarget"), 1u) << "into the window's cache";
}

TEST_F(TutorialCharStateFormTest, TheDollCameraFollowsTheTutorialPlayersHeightOverItsScale) {
    ASSERT_NE(m_pRole, nullptr);
    const float aspect = 1024.0f / 768.0f;
    struct Case {
        uint8_t characterType;
        float height, zScale;
        float cameraZ, cameraX;
    } const cases[] = {
        {2, 20.0f, 1.0f, 24.0f, -0.79672f * 20.0f * aspect * 8.0f},
        {8, 20.0f, 1.0f, 22.0f, -0.79672f * 20.0f * aspect * 8.0f},  // the small types look closer, not nearer
        {9, 30.0f, 1.5f, 22.0f, -0.79672f * 20.0f * aspect * 8.0f},
        {3, 30.0f, 2.0f, 18.0f, -0.79672f * 15.0f * aspect * 8.0f},
        {2, 0.0f, 1.0f, 24.0f, -0.79672f * 20.0f * aspect * 8.0f},   // no height yet: 20
        {2, 20.0f, 0.0f, 24.0f, -0.79672f * 20.0f * aspect * 8.0f},  // a bad scale taken as 1
        {2, 20.0f, -2.0f, 24.0f, -0.79672f * 20.0f * aspect * 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.characterType) << " " << c.height << " " << c.zScale);
        m_Player.m_byCharType = c.characterType;
        // The case's height is the box's (scaled) height; the scale is
        // set after the box, so the box keeps it.
        m_Player.m_vScaleSize.z = 1.0f;
        const uint16_t box[4] = {uint16_t(c.height * 10.0f), 20, 20, 0};
        m_Player.SetupCollectionData(box);
        m_Player.m_vScaleSize.z = c.zScale;
        m_pRole->m_bDollNeedsLoading = 0;
        m_pRole->UpdatePlayerDoll(0);
        EXPECT_EQ(m_pRole->m_bDollNeedsLoading, 1);
        EXPECT_NEAR(m_pRole->m_fCameraZ, c.cameraZ, 1e-3f);
        EXPECT_NEAR(m_pRole->m_fCameraX, c.cameraX, 1e-2f);
    }
    // Without a tutorial player nothing is asked and the camera stays.
    m_pManager->SetPlayer(nullptr);
    m_pRole->m_bDollNeedsLoading = 0;
    m_pRole->m_fCameraZ = 5.0f;
    m_pRole->UpdatePlayerDoll(0);
    EXPECT_EQ(m_pRole->m_bDollNeedsLoading, 0);
    EXPECT_EQ(m_pRole->m_fCameraZ, 5.0f);
}

TEST_F(TutorialCharStateFormTest, TheDollIsCopiedOnceTheTutorialPlayerHoldsItsResources) {
    ASSERT_NE(m_pRole, nullptr);
    ASSERT_NE(m_pRole->m_pDoll, nullptr);
    m_Player.m_bPossessResource = 0;
    m_pWindow->ShowWindow(eShow_Show, 0);
    ASSERT_FALSE(m_pRole->IsHidden());
    EXPECT_EQ(m_pRole->m_bDollNeedsLoading, 1);  // showing the page asks for a copy
    const int32_t loads = m_pRole->m_nDollLoads;
    struct Step {
        uint8_t possess;   // the tutorial player holds its resources
        bool reload;       // a new copy is asked before the tick
        int32_t copies;    // copies made so far
        int32_t pending;
    } const steps[] = {
        {0, false, 0, 1}, {0, false, 0, 1}, {1, false, 1, 0}, {1, false, 1, 0}, {1, true, 2, 0}, {0, true, 2, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << int(s.possess) << s.reload);
        m_Player.m_bPossessResource = s.possess;
        if (s.reload) m_pRole->UpdatePlayerDoll(0);
        m_pRole->TickWindow(nullptr, 0.02);
        EXPECT_EQ(m_pRole->m_nDollLoads - loads, s.copies);
        EXPECT_EQ(m_pRole->m_bDollNeedsLoading, s.pending);
    }
    // The copy stands (no motion table here: the game page's idle).
    EXPECT_EQ(m_pRole->m_pDoll->m_strDefaultMotion.View(), u"W0ID01");
    // A hidden page (another page shown) copies nothing.
    m_Player.m_bPossessResource = 1;
    m_pWindow->m_PageManager.ShowPage(1, 1);
    ASSERT_TRUE(m_pRole->IsHidden());
    m_pRole->TickWindow(nullptr, 0.02);
    EXPECT_EQ(m_pRole->m_bDollNeedsLoading, 1);
    EXPECT_EQ(m_pRole->m_nDollLoads - loads, 2);
}

}  // namespace char_state_form_test
