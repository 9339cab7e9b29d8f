// The map windows and their mark records: the circle (ping) grows every
// second and stops after its duration, the flashing spot alternates its
// pictures every 0.3 s and scales with the minimap's zoom, and the map
// manager's tick hands loaded pawns' marks to the windows that exist.
#include <gtest/gtest.h>

#include <string>

#include "EngineTestRenderer.h"
#include "WindowTestSupport.h"
#include "GameTestFixture.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/KOrvanRaidMapDlg.h"
#include "maps/KOrvanWorldMapDlg.h"
#include "pawn/KPlayerBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"
#include "maps/MapMarkIcons.h"

namespace {

class LiveMapPlayer : public KPlayerBase {
public:
    LiveMapPlayer() {
        m_bDestroyed = 0;
        m_bPossessResource = 1;
    }
    ~LiveMapPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class MapWindowsTest : public GameTestFixture {
protected:
    MapWindowsTest() {
        m_pMaps = Singletons().Fresh<CMapManager>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    }
    ~MapWindowsTest() noexcept override { Bridge().UnBindAllKActor(); }
    template <class Window>
    Window* Make(const char16_t* name) {
        return dynamic_cast<Window*>(UI().Manager()->CreateKDialog(name, 0, 0, 200, 200, 2, 0, 1));
    }
    static uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) { return KColor(a, r, g, b).ToARGB(); }
    CMapManager* m_pMaps = nullptr;
    EngineTestRenderer m_Renderer;
};

TEST_F(MapWindowsTest, TheFourWindowsAreMadeByNameAndFoundByTheirKinds) {
    const struct {
        const char16_t* name;
        uint16_t kind;
    } cases[] = {{u"KOrvanWorldMapDlg", 0x700}, {u"KOrvanMapDlg", 0x701}, {u"KOrvanLargeMapDlg", 0x702},
                 {u"KOrvanRaidMapDlg", 0x703}};
    for (const auto& c : cases) {
        KDialogBase* dialog = UI().Manager()->CreateKDialog(c.name, 0, 0, 200, 200, 2, 0, 1);
        ASSERT_NE(dialog, nullptr) << std::string(c.name, c.name + 3);
        EXPECT_EQ(UI().Manager()->GetDialog(c.kind), dialog);
        EXPECT_TRUE(KOrvansWindowManager::IsAcceptedDialogKind(c.kind));
    }
}

TEST_F(MapWindowsTest, ACircleGrowsEachSecondAndGoesOnTheTickAfterItsDuration) {
    auto* minimap = Make<KOrvanMapDlg>(u"KOrvanMapDlg");
    ASSERT_NE(minimap, nullptr);
    // A 512-unit level (64 cells) with the player at its centre: the view
    // shows map pixels 37.5 to 218.5, the world origin at window (89.5, 107.5).
    minimap->UpdateMapData(nullptr, 512, 512);
    minimap->SetPlayerPos(0.0f, 0.0f);
    minimap->CalcMapMarginOffset();
    minimap->AddCircleIcon(1, 0.0f, 0.0f, 2.5f);
    ASSERT_EQ(minimap->GetCircleIcons().size(), 1u);
    const SCIRCLEICON2& circle = minimap->GetCircleIcons()[0];
    EXPECT_EQ(std::u16string(circle.strPicture.View()), u"MINIMAP.TEST01");
    EXPECT_EQ(circle.nWidth, 32);
    EXPECT_EQ(circle.bActive, 1);
    EXPECT_FLOAT_EQ(circle.fMapX, 128.0f);
    // 1.25 s in: a quarter of full size, centred; the fade's step 10.
    minimap->TickMarks(1.25);
    EXPECT_FLOAT_EQ(circle.fScale, 0.25f);
    EXPECT_EQ(circle.nOffsetX, 12);
    EXPECT_EQ(circle.nOffsetY, 12);
    EXPECT_FLOAT_EQ(circle.fAlpha, UI().Manager()->GetDisappearAlpha(10));
    m_Renderer.ClearCalls();
    minimap->RenderObjectMark_Visible(KPoint{0, 0});
    const auto tile = m_Renderer.Last("DrawTileName");
    ASSERT_EQ(tile.text, u"MINIMAP.TEST01");
    EXPECT_EQ(tile.args[2], 89 - 16 + 12);  // window position - half size + inset
    EXPECT_EQ(tile.args[3], 107 - 16 + 12);
    EXPECT_FLOAT_EQ(float(tile.args[6]), 0.25f);
    // Still on just before the end; at 2.5 s it stops and is not drawn; the
    // next tick frees it.
    minimap->TickMarks(1.0);
    EXPECT_EQ(minimap->GetCircleIcons().size(), 1u);
    minimap->TickMarks(0.25);
    ASSERT_EQ(minimap->GetCircleIcons().size(), 1u);
    EXPECT_EQ(minimap->GetCircleIcons()[0].bActive, 0);
    m_Renderer.ClearCalls();
    minimap->RenderObjectMark_Visible(KPoint{0, 0});
    EXPECT_EQ(m_Renderer.Count("DrawTileName"), 0u);
    minimap->TickMarks(1.0 / 60);
    EXPECT_EQ(minimap->GetCircleIcons().size(), 0u);
}

TEST_F(MapWindowsTest, CirclePicturesByTypeAndTheRecordStopsOnItsOwn) {
    SCIRCLEICON2 circle(4, 32, 32, KBasicString());
    std::vector<SCIRCLEICON2> list{circle};
    CMapManager::RefreshCircleIcon2(list, 0);
    EXPECT_EQ(std::u16string(list[0].strPicture.View()), u"MINIMAP.TEST08");
    CMapManager::RefreshCircleIcon2(list, 5);  // outside the list: logged, nothing changes
    // Inactive until reset; a tick past the duration stops it.
    list[0].Tick(0.5);
    EXPECT_FLOAT_EQ(list[0].fElapsed, 0.0f);
    list[0].fDuration = 1.0f;
    list[0].Reset();
    list[0].Tick(0.5);
    EXPECT_FLOAT_EQ(list[0].fScale, 0.5f);
    list[0].Tick(0.5);
    EXPECT_EQ(list[0].bActive, 0);
}

TEST_F(MapWindowsTest, AFlashingSpotAlternatesItsPicturesEveryThreeTenths) {
    const struct {
        double t;
        uint8_t phase;
    } samples[] = {{0.1, 0}, {0.25, 0}, {0.35, 1}, {0.55, 1}, {0.65, 0}, {0.85, 0}, {0.95, 1}, {1.25, 0}};
    for (const auto& s : samples) {
        std::vector<SFLASHICON2> list(1);
        list[0].nIconType = 3;
        CMapManager::RefreshFlashIcon2(list, 0);
        ASSERT_EQ(list[0].bFlashing, 1);
        list[0].Tick(s.t);
        EXPECT_EQ(list[0].byBlinkPhase, s.phase) << s.t;
    }
    // Static types never blink and draw the first picture only.
    std::vector<SFLASHICON2> still(1);
    still[0].nIconType = 1;
    CMapManager::RefreshFlashIcon2(still, 0);
    EXPECT_EQ(still[0].bStatic, 1);
    still[0].Tick(0.4);
    EXPECT_EQ(still[0].byBlinkPhase, 0);
}

TEST_F(MapWindowsTest, FlashPicturesAndModesByType) {
    const struct {
        int32_t type;
        const char16_t* first;
        const char16_t* second;
        int32_t flashing;
    } cases[] = {{0, u"NMINIMAP.TEST04", u"", 0},
                 {1, u"NMINIMAP.TEST02", u"", 0},
                 {2, u"NMINIMAP.TEST03", u"", 0},
                 {3, u"NMINIMAP.TEST04", u"NMINIMAP.TEST03", 1},
                 {4, u"NMINIMAP.TEST04", u"NMINIMAP.TEST02", 1},
                 {5, u"NMINIMAP.TEST02", u"NMINIMAP.TEST03", 1},
                 {16, u"NMINIMAP.TEST06", u"NMINIMAP.TEST05", 1}};
    for (const auto& c : cases) {
        std::vector<SFLASHICON2> list(1);
        list[0].nIconType = c.type;
        CMapManager::RefreshFlashIcon2(list, 0);
        EXPECT_EQ(std::u16string(list[0].strPicture.View()), c.first) << c.type;
        EXPECT_EQ(std::u16string(list[0].strSecondPicture.View()), c.second) << c.type;
        EXPECT_EQ(list[0].bFlashing, c.flashing) << c.type;
        EXPECT_EQ(list[0].bStatic, 1 - c.flashing) << c.type;
    }
}

TEST_F(MapWindowsTest, ASpotDrawsThePictureOfItsPhaseAndScalesWithTheMinimapZoom) {
    auto* minimap = Make<KOrvanMapDlg>(u"KOrvanMapDlg");
    ASSERT_NE(minimap, nullptr);
    SFLASHICON2 spot(0, 0, 16, 14, 32, u"gate", u"", u"Gate", 0.0f, 0.0f);
    std::vector<SFLASHICON2> list{spot};
    CMapManager::RefreshFlashIcon2(list, 0);
    SFLASHICON2& flash = list[0];
    minimap->UpdateMapData(nullptr, 512, 512);  // 64 cells: levels 0 to 2
    minimap->ChangeZoomLevel(0);
    flash.Render(KPoint{10, 20}, 200, 1);  // zoom level 0: unscaled
    auto tile = m_Renderer.Last("DrawTileName");
    EXPECT_EQ(tile.text, u"NMINIMAP.TEST06");
    EXPECT_EQ(tile.args[2], 10);
    EXPECT_EQ(tile.args[6], 1.0);
    EXPECT_EQ(tile.args[9], Argb(200, 255, 255, 255));
    auto label = m_Renderer.Last("DrawText");
    EXPECT_EQ(label.text, u"Gate");
    EXPECT_EQ(label.args[0], 10 + 14);
    EXPECT_EQ(label.args[2], Argb(200, 255, 255, 0));
    EXPECT_EQ(label.args[5], 14);
    flash.Tick(0.4);  // phase 1: the second picture
    const struct {
        int32_t zoom;
        double scale;
        int32_t labelX;
    } zooms[] = {{1, 2.0, 10 + 24}, {2, 1.0, 10 + 12}, {3, 2.0 / 3.0, 10 + 8}};
    minimap->UpdateMapData(nullptr, 4096, 4096);  // 512 cells: levels 1 to 3
    for (const auto& z : zooms) {
        minimap->ChangeZoomLevel(uint8_t(z.zoom));
        m_Renderer.ClearCalls();
        flash.Render(KPoint{10, 20}, 255, 1);
        tile = m_Renderer.Last("DrawTileName");
        EXPECT_EQ(tile.text, u"NMINIMAP.TEST05") << z.zoom;
        EXPECT_FLOAT_EQ(float(tile.args[6]), float(z.scale)) << z.zoom;
        EXPECT_EQ(m_Renderer.Last("DrawText").args[0], z.labelX) << z.zoom;
    }
    // The zoom flag off: unscaled whatever the minimap's zoom.
    m_Renderer.ClearCalls();
    flash.Render(KPoint{10, 20}, 255, 0);
    EXPECT_EQ(m_Renderer.Last("DrawTileName").args[6], 1.0);
    minimap->ChangeZoomLevel(4);
    EXPECT_EQ(minimap->GetZoomLevel(), 3);
}

TEST_F(MapWindowsTest, TheTickHandsMarksToTheWindowsAndTheyGoWithThePawn) {
    auto* minimap = Make<KOrvanMapDlg>(u"KOrvanMapDlg");
    auto* large = Make<KOrvanLargeMapDlg>(u"KOrvanLargeMapDlg");
    auto* raid = Make<KOrvanRaidMapDlg>(u"KOrvanRaidMapDlg");
    auto* world = Make<KOrvanWorldMapDlg>(u"KOrvanWorldMapDlg");
    ASSERT_TRUE(minimap && large && raid && world);
    LiveMapPlayer main, other;
    main.m_bMainPlayer = 1;
    MainPlayerScope scope(&main);
    for (auto [player, id] : {std::pair{&main, uint64_t(0x100)}, std::pair{&other, uint64_t(0x200)}}) {
        player->m_nObjectID = int64_t(id);
        Bridge().BindKActor(uint32_t(id), uint32_t(id >> 32), player);
    }
    other.m_Pos = KVector3(120.5f, 64.25f, 0.0f);
    other.m_strNickName = u"Ann";
    m_pMaps->UpdateMap_AddPawn(&main);
    m_pMaps->UpdateMap_AddPawn(&other);
    EXPECT_EQ(minimap->GetPawnIcons().size(), 0u);  // nothing before the tick
    m_pMaps->Tick(4.0, 0);
    // The large and the raid map keep the main player's arrow; other
    // players (kind 2) are no kind they show, and the minimap does not show
    // them either; the world map places marks only for a main player on a
    // map of the world map (none here).
    for (KOrvanMapMarkDlg* window : {static_cast<KOrvanMapMarkDlg*>(large), static_cast<KOrvanMapMarkDlg*>(raid)}) {
        EXPECT_EQ(window->GetPawnIcons().size(), 1u);
        EXPECT_EQ(window->FindPawnIcon(0x200), nullptr);
        ASSERT_NE(window->FindPawnIcon(0x100), nullptr);
        EXPECT_EQ(window->FindPawnIcon(0x100)->eIconType, 32);
    }
    ASSERT_EQ(minimap->GetPawnIcons().size(), 1u);
    EXPECT_EQ(minimap->FindPawnIcon(0x100)->eIconType, 32);
    EXPECT_EQ(world->GetPawnIcons().size(), 0u);
    // Moves: the minimap keeps map positions (scale 0.125 without a level),
    // the large and raid maps whole map pixels of the whole world units.
    main.m_Pos = KVector3(130.75f, 70.5f, 0.0f);
    other.m_Pos = KVector3(130.75f, 70.5f, 0.0f);
    m_pMaps->UpdateMap_PawnPos(&main);
    m_pMaps->UpdateMap_PawnPos(&other);
    EXPECT_FLOAT_EQ(minimap->FindPawnIcon(0x100)->oPosition.x, 70.5f * 0.125f);
    EXPECT_FLOAT_EQ(minimap->FindPawnIcon(0x100)->oPosition.y, -130.75f * 0.125f);
    EXPECT_FLOAT_EQ(large->FindPawnIcon(0x100)->oPosition.x, 8.0f);     // trunc(70 / 8)
    EXPECT_FLOAT_EQ(raid->FindPawnIcon(0x100)->oPosition.y, -16.0f);    // trunc(-130 / 8)
    // A pawn placed anew moves its icon itself.
    main.SetPosition(KVector3(140.0f, 80.0f, 0.0f));
    EXPECT_FLOAT_EQ(minimap->FindPawnIcon(0x100)->oPosition.x, 80.0f * 0.125f);
    EXPECT_FLOAT_EQ(minimap->FindPawnIcon(0x100)->oPosition.y, -140.0f * 0.125f);
    EXPECT_FLOAT_EQ(large->FindPawnIcon(0x100)->oPosition.x, 10.0f);    // trunc(80 / 8)
    m_pMaps->UpdateMap_DelPawn(&other);
    for (KOrvanMapMarkDlg* window : {static_cast<KOrvanMapMarkDlg*>(minimap), static_cast<KOrvanMapMarkDlg*>(large),
                                     static_cast<KOrvanMapMarkDlg*>(raid), static_cast<KOrvanMapMarkDlg*>(world)})
        EXPECT_EQ(window->FindPawnIcon(0x200), nullptr);
    // A map change: every window reloads and forgets the old marks.
    m_pMaps->UpdateMap_Reload();
    EXPECT_EQ(minimap->m_nMapReloads, 1);
    EXPECT_EQ(minimap->m_nWarpIconLoads, 1);
    EXPECT_EQ(large->m_nMapReloads, 1);
    EXPECT_EQ(raid->m_nMapReloads, 1);
    EXPECT_EQ(world->m_nMapReloads, 1);
    EXPECT_EQ(minimap->GetPawnIcons().size(), 0u);
}

}  // namespace
