// Warps as a new user meets them, against the local test server: the main
// player stands on map S001R000 of the sample tree; walking into carrier
// point 101 asks for its warp (34/0, mode 0, point 101); the server's 34/33
// brings the map change into S002R000 under its title board, the client
// says it stands there (34/43 [5] = 1, map 20000), a request made during
// the warp is held back, and the next click walks on the new map. A warp
// within the map (34/32) fades, grounds the player and answers 34/43 [5] =
// 0; the server's close notice (73/5) counts down; the travel to S003R000
// walks to carrier point 101 first. On screen (an offscreen OpenGL
// window), the same warp shows the loading board over the whole screen and
// then S002R000 under its title picture, read back from the frame.
#include <gtest/gtest.h>

#include "audio/KAudioManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameEngineTestBase.h"
#include "GfxGLDeviceFixture.h"
#include "PackageWriter.h"
#include "SkinWriter.h"
#include "PlatformWindow.h"
#include "TestServer.h"
#include "ValueScope.h"
#include "WorldMessages.h"
#include "base/EquipWindowHooks.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "input/InputManager.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/KOrvanWorldMapDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/WarpMessages.h"
#include "pets/PlayerPetState.h"
#include "render/KD3DInterface.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "resources/KMaterial.h"
#include "resources/KResourceProperity.h"
#include "resources/ResourceManager.h"
#include "scene/KCarrierPoint.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"
#include "options/InputCommandTargets.h"
#include "script/KOrvanMovieDlg.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"
#include "pawn/PlayerEquipState.h"

namespace {

constexpr uint64_t kWarpMainId = 0x1000000000000001ull;

// The on-screen warp: a 640 x 480 frame, read back as A8R8G8B8 rows from
// the top.
constexpr uint32_t kShotWidth = 640;
constexpr uint32_t kShotHeight = 480;

bool Near(uint32_t argb, const KColor& c, int tolerance) {
    auto close = [&](uint32_t v, uint8_t want) { return std::abs(int(v & 0xFF) - int(want)) <= tolerance; };
    return close(argb >> 16, c.r) && close(argb >> 8, c.g) && close(argb, c.b);
}

// The loading board's picture of the sample tree at a 4:3 screen, BGR00.R54
// (the skin's 16 x 16 backdrop, its first variant), stretched over the whole screen and
// filtered, its texels' alpha over the frame behind it: the colour the
// board gives pixel (x, y), red, green, blue.
std::array<float, 3> LoadingBoardPixel(uint32_t x, uint32_t y, uint32_t behind) {
    constexpr int32_t kTexels = 16;
    static const GameTreeWriter::Bytes backdrop = SkinWriter::BackdropTexels(kTexels, kTexels, 0);
    const float tx = (float(x) + 0.5f) / float(kShotWidth) * kTexels - 0.5f;
    const float ty = (float(y) + 0.5f) / float(kShotHeight) * kTexels - 0.5f;
    const int32_t i0 = int32_t(std::floor(tx)), j0 = int32_t(std::floor(ty));
    const float fx = tx - float(i0), fy = ty - float(j0);
    float rgba[4] = {0, 0, 0, 0};
    for (int32_t dj = 0; dj < 2; ++dj)
        for (int32_t di = 0; di < 2; ++di) {
            const int32_t i = std::clamp(i0 + di, 0, kTexels - 1), j = std::clamp(j0 + dj, 0, kTexels - 1);
            const uint8_t* t = &backdrop[(size_t(j) * kTexels + size_t(i)) * 4];
            const KColor c{t[3], t[2], t[1], t[0]};
            const float weight = (di ? fx : 1.0f - fx) * (dj ? fy : 1.0f - fy);
            rgba[0] += weight * c.r;
            rgba[1] += weight * c.g;
            rgba[2] += weight * c.b;
            rgba[3] += weight * c.a;
        }
    const float a = rgba[3] / 255.0f;
    const float back[3] = {float((behind >> 16) & 0xFF), float((behind >> 8) & 0xFF), float(behind & 0xFF)};
    return {rgba[0] * a + back[0] * (1.0f - a), rgba[1] * a + back[1] * (1.0f - a), rgba[2] * a + back[2] * (1.0f - a)};
}

// The share of sample points of a box (every 'step' pixels) whose colour
// passes the test.
template <typename Test>
double Share(const std::vector<uint32_t>& px, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t step,
             Test test) {
    size_t hit = 0, all = 0;
    for (uint32_t y = y0; y < y1; y += step)
        for (uint32_t x = x0; x < x1; x += step) {
            hit += test(px[size_t(y) * kShotWidth + x]) ? 1 : 0;
            ++all;
        }
    return all ? double(hit) / double(all) : 0.0;
}

// With KORVANS_TEST_SHOTS set to a folder, a frame is kept there as a PPM
// picture to look at.
void KeepShot(const std::vector<uint32_t>& px, const char* name) {
    const char* folder = std::getenv("KORVANS_TEST_SHOTS");
    if (!folder || px.size() != size_t(kShotWidth) * kShotHeight) return;
    FILE* f = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%u %u\n255\n", kShotWidth, kShotHeight);
    for (uint32_t c : px) {
        const unsigned char rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

class WarpEndToEndTest : public GameEngineTestBase {
protected:
    void End(KGamePlayEngine& engine, testserver::Server& server) { EndConnected(engine, server, m_pViewport); }
    // Connected, the main player spawned on map 10000 (S001R000) at world
    // (-150, -150).
    void Enter(KGamePlayEngine& engine, std::unique_ptr<testserver::Server>& server) {
        ASSERT_NO_FATAL_FAILURE(EnterConnected(engine, server, kWarpMainId, 10000, m_pMain, m_pController));
        ASSERT_NE(m_pMain->m_pNowMapData, nullptr);
        ASSERT_EQ(m_pMain->m_pNowMapData->m_dwMapID, 10000u);
        if (m_pMain->m_fMoveSpeed <= 0.0f) m_pMain->m_fMoveSpeed = 40.0f;
        // The spawned main player's walk reports what it touches.
        ASSERT_EQ(m_pMain->GetActorFlag(), 1);
        ASSERT_NO_FATAL_FAILURE(LookDownAt(m_pMain->m_Pos.x, m_pMain->m_Pos.y));
        m_pMain->m_pLevel->AddKViewport(m_pViewport);
        auto* movie = static_cast<KOrvanMovieDlg*>(KWindowManager::Instance()->GetDialog(KOrvanMovieDlg::kKind));
        if (movie && KWindowManager::Instance()->GetCurrentLayout()) {
            KWindowManager::Instance()->GetCurrentLayout()->UnLockDialog(movie, 1);
            movie->SetBlack(0);
        }
    }
    KCarrierPoint* PlacePoint(const char16_t* name, const char16_t* target, float x, float y) {
        KLevel* level = dynamic_cast<KLevel*>(m_pMain->m_pLevel);
        if (!level) return nullptr;
        auto* point = static_cast<KCarrierPoint*>(
            level->SpawnKActor(KRUNTIME_CLASS(KCarrierPoint), KVector3{x, y, 0.0f}, KRotation{}, 1, 1, 0));
        if (!point) return nullptr;
        point->m_strCarrierPointName = name;
        point->m_strToCarrierPointName = target;
        point->m_bCollision = 1;
        point->SetBounding();
        return point;
    }
    // A map change of the main player into the map, at (-150, -120).
    static SOtherMapWarpInfo MapChangeOrder(uint32_t map) {
        SOtherMapWarpInfo order;
        order.qwObjectID = kWarpMainId;
        order.dwMapID = map;
        order.fX = -150.0f;
        order.fY = -120.0f;
        return order;
    }
    // Frames of 100 ms until the warp ended (at most that many); the camera
    // joins the new level.
    void RunWarpToItsEnd(KGamePlayEngine& engine, int32_t frames) {
        for (int i = 0; i < frames && m_pMain->PawnState().m_bWarping; ++i) Frame(engine, 100);
        ASSERT_EQ(m_pMain->PawnState().m_bWarping, 0) << m_Log.Dump();
        m_pMain->m_pLevel->AddKViewport(m_pViewport);
    }
    void LookDownAt(float x, float y) { PointCameraDown(m_pViewport, x, y); }
    void ClickCentre(KGamePlayEngine& engine) {
        ValueScope<KViewport*> active(g_pActiveViewport, m_pViewport);
        for (uint32_t kind : {Platform::WindowMsg::ButtonDown, Platform::WindowMsg::ButtonUp})
            SendMouseMessage(kind, 1, 320, 240);
        CInputManager::Instance()->Process(0.02);
        Frame(engine);
    }
    // The first message of the type the server holds, once it holds it.
    std::vector<uint8_t> ServerGot(testserver::Server& server, KGamePlayEngine& engine, uint8_t main, uint8_t sub,
                                   int waitMs = 10000) {
        engine.m_pBridge->FlushMessage();
        std::vector<uint8_t> found;
        nettest::WaitFor(
            [&] {
                for (const testserver::Message& m : server.Received())
                    if (m.mainType() == main && m.subCommand() == sub) {
                        found = m.bytes;
                        return true;
                    }
                return false;
            },
            waitMs);
        return found;
    }
    // A frame with the top-level boards drawn, as the window's render pass
    // draws them (the headless frame leaves the pass out): the fade-out the
    // warp asks for runs there.
    void DrawnFrame(KGamePlayEngine& engine, uint32_t ms) {
        Frame(engine, ms);
        CTransitionManager::Instance()->TopLevelRender(m_pViewport);
        engine.m_pBridge->FlushMessage();
    }
    bool ServerHas(testserver::Server& server, uint8_t main, uint8_t sub) {
        for (const testserver::Message& m : server.Received())
            if (m.mainType() == main && m.subCommand() == sub) return true;
        return false;
    }

    // The connected start of Enter in an offscreen OpenGL window of the
    // shot's size; skipped where there is no video or no OpenGL.
    void EnterOnScreen(KGamePlayEngine& engine, std::unique_ptr<testserver::Server>& server) {
        if (!Platform::InitVideo()) GTEST_SKIP() << "no video here: " << Platform::WindowLastError();
        WriteLevels();
        WriteSystemOptions({{"LOGIN", "FALSE"}, {"CONNECTTOSERVER", "TRUE"}});
        ASSERT_NO_FATAL_FAILURE(InitEngineOnScreen(engine, kShotWidth, kShotHeight, m_pWindowViewport));
        if (!m_pWindowViewport) return;  // skipped
        ASSERT_NO_FATAL_FAILURE(ListenAndHandOver(engine, server));
        Deliver(engine, *server, {testserver::SpawnLoginPlayer(kWarpMainId, LoginRecord(10000, 106.0f, 106.0f))});
        for (int i = 0; i < 4; ++i) Frame(engine, 20);
        ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
        m_pMain = KPlayerBase::s_pMainPlayer;
        ASSERT_NE(m_pMain, nullptr);
        ASSERT_NE(m_pMain->m_pNowMapData, nullptr);
        // The map, not the movie window's black screen of the spawn.
        auto* movie = static_cast<KOrvanMovieDlg*>(KWindowManager::Instance()->GetDialog(KOrvanMovieDlg::kKind));
        if (movie && KWindowManager::Instance()->GetCurrentLayout()) {
            KWindowManager::Instance()->GetCurrentLayout()->UnLockDialog(movie, 1);
            movie->SetBlack(0);
        }
        // The spawn's fades settle.
        for (int i = 0; i < 60; ++i) Frame(engine, 50);
    }
    void EndOnScreen(KGamePlayEngine& engine, testserver::Server* server) {
        if (server) server->Stop();
        if (m_pWindowViewport) {
            ReleaseWindow(m_pWindowViewport);
            m_pWindowViewport->Destroy();
        }
        m_pWindowViewport = nullptr;
        engine.Destroy();
        Platform::ShutdownVideo();
    }
    // EnterOnScreen, and whether the test goes on: not when it was skipped
    // (no video here) or the entry failed, which first ends what it started.
    bool EnteredOnScreen(KGamePlayEngine& engine, std::unique_ptr<testserver::Server>& server) {
        EnterOnScreen(engine, server);
        if (!IsSkipped() && !HasFatalFailure()) return true;
        if (!IsSkipped()) EndOnScreen(engine, server.get());
        return false;
    }
    std::vector<uint32_t> Shot() {
        auto* renderer = static_cast<KD3DInterface*>(g_KRenderInterface);
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> px =
            renderer ? GfxReadBackPixels(renderer->GetDevice(), nullptr, &width, &height) : std::vector<uint32_t>{};
        if (width != kShotWidth || height != kShotHeight) px.clear();
        return px;
    }

    KViewport* m_pViewport = nullptr;
    KViewport* m_pWindowViewport = nullptr;
    KPlayerBase* m_pMain = nullptr;
    KMainPlayerController* m_pController = nullptr;
};

TEST_F(WarpEndToEndTest, WalkingIntoCarrierPoint101WarpsIntoS002R000UnderItsTitle) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    // The point ahead; the click beyond it (a click on the point itself
    // would pick the point, not the ground).
    KCarrierPoint* point = PlacePoint(u"101", u"201", -40.0f, -150.0f);
    // The sample tree lets the world map travel its paths: a point with a
    // path (101) then asks nothing when touched. Here the touch warps.
    CSysFunctionManager::Instance()->m_pFunctionOption->SetValue(FO_ENABLEMISSIONAUTOFINDPATH, 0);
    ASSERT_NE(point, nullptr);
    server->ClearReceived();
    ASSERT_NO_FATAL_FAILURE(LookDownAt(0.0f, -150.0f));
    ClickCentre(engine);
    for (int i = 0; i < 60 && !ServerHas(*server, 34, 0); ++i) {
        Frame(engine, 100);
        engine.m_pBridge->FlushMessage();
    }
    const std::vector<uint8_t> ask = ServerGot(*server, engine, 34, 0);
    const uint8_t branch = uint8_t(engine.GetInterfaceOption(KGamePlayEngine::eIO_ChooseSceneBranch));
    ASSERT_EQ(ask, (std::vector<uint8_t>{3, 0, 34, 0, 0, 0, 0, branch, 101, 0, 0, 0})) << m_Log.Dump();
    EXPECT_NE(CInputManager::Instance()->IsLock(), 0);

    // The order: map 20000 at world (-150, -120).
    SOtherMapWarpInfo order;
    order.qwObjectID = kWarpMainId;
    order.dwMapID = 20000;
    order.fX = -150.0f;
    order.fY = -120.0f;
    server->ClearReceived();
    KAudioManager* audio = KAudioManager::Exists() ? KAudioManager::Instance() : m_Singletons.Fresh<KAudioManager>();
    audio->m_bDeviceReady = 1;
    audio->m_strCurrentProgram = KBasicString();
    Deliver(engine, *server, {testserver::RecordMessage(34, 33, order)});
    // Until the map change has run, a request is held back.
    if (m_pMain->PawnState().m_bWarping) {
        EXPECT_LT(m_pMain->C2SRevive(1), 0);
        for (int i = 0; i < 40 && m_pMain->PawnState().m_bWarping; ++i) Frame(engine, 100);
    }
    ASSERT_EQ(m_pMain->PawnState().m_bWarping, 0) << m_Log.Dump();
    const std::vector<uint8_t> arrived = ServerGot(*server, engine, 34, 43);
    EXPECT_EQ(arrived, (std::vector<uint8_t>{3, 0, 34, 43, 0, 1, 0, 0, 0x20, 0x4E, 0, 0})) << m_Log.Dump();
    EXPECT_FALSE(ServerHas(*server, 34, 41));
    ASSERT_NE(m_pMain->m_pNowMapData, nullptr);
    EXPECT_EQ(m_pMain->m_pNowMapData->m_dwMapID, 20000u);
    EXPECT_EQ(CMapManager::Instance()->GetCurrentMapID(), 20000u);
    EXPECT_EQ(g_pActiveLevel, m_pMain->m_pLevel);
    // The new level's music program (named after the level the map record
    // names) is the one asked for.
    EXPECT_FALSE(m_pMain->m_pNowMapData->m_strSceneName.IsEmpty());
    EXPECT_EQ(std::u16string(audio->m_strCurrentProgram.View()),
              std::u16string(m_pMain->m_pNowMapData->m_strSceneName.View()));
    EXPECT_NEAR(m_pMain->m_Pos.x, -150.0f, 0.5f);
    EXPECT_NEAR(m_pMain->m_Pos.y, -120.0f, 0.5f);
    EXPECT_EQ(CInputManager::Instance()->IsLock(), 0);
    EXPECT_FALSE(engine.m_pBridge->IsRestrictedMode());
    // The title board shows the map's name over its picture.
    bool title = false;
    for (KTransition* t : CTransitionManager::Instance()->m_vecNormal)
        if (auto* board = dynamic_cast<KBoardTransition*>(t))
            for (SBoardText* text : board->m_vecText)
                if (text && text->m_strText == m_pMain->m_pNowMapData->m_strMapName) title = true;
    EXPECT_TRUE(title);

    // The next click walks on the new map.
    server->ClearReceived();
    m_pMain->m_pLevel->AddKViewport(m_pViewport);
    ASSERT_NO_FATAL_FAILURE(LookDownAt(-100.0f, -120.0f));
    ClickCentre(engine);
    for (int i = 0; i < 20 && !ServerHas(*server, 35, 1); ++i) Frame(engine, 100);
    EXPECT_FALSE(ServerGot(*server, engine, 35, 1).empty())
        << m_Log.Dump();
    End(engine, *server);
}

TEST_F(WarpEndToEndTest, OnScreenTheLoadingBoardThenS002R000UnderItsTitlePicture) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    if (!EnteredOnScreen(engine, server)) return;
    const KColor title = PackageWriter::MapTitlePictureColor(2);  // MAPPIC.TITLE2, S002R000's
    auto titlePixel = [&](uint32_t argb) { return Near(argb, title, 10); };
    // The middle of the screen, clear of the loading tip (top left) and the
    // loading icon (bottom right): the share of its points where a frame
    // shows the loading picture over the map of the frame before the warp.
    std::vector<uint32_t> before;
    auto loadingShare = [&](const std::vector<uint32_t>& px) {
        size_t hit = 0, all = 0;
        for (uint32_t y = 105; y < 375; y += 10)
            for (uint32_t x = 100; x < 540; x += 10) {
                const size_t at = size_t(y) * kShotWidth + x;
                const std::array<float, 3> want = LoadingBoardPixel(x, y, before[at]);
                const uint32_t got = px[at];
                const float got3[3] = {float((got >> 16) & 0xFF), float((got >> 8) & 0xFF), float(got & 0xFF)};
                bool close = true;
                for (int k = 0; k < 3; ++k) close = close && std::fabs(got3[k] - want[size_t(k)]) <= 12.0f;
                hit += close ? 1 : 0;
                ++all;
            }
        return all ? double(hit) / double(all) : 0.0;
    };
    // The title picture: 128 x 64 at the top centre, a fifth of the height
    // down, a frame of the map's colour open in the middle.
    const uint32_t tx = (kShotWidth - PackageWriter::kMapTitlePictureWidth) / 2, ty = kShotHeight / 5;
    const uint32_t rim = PackageWriter::kMapTitlePictureRim;
    // (On this small screen the state window, 300 wide at the top left,
    // covers the picture's left edge: only the part right of it counts.)
    const uint32_t titleLeft = std::max<uint32_t>(tx + 4, 304), titleRight = tx + PackageWriter::kMapTitlePictureWidth - 4;
    auto titleShare = [&](const std::vector<uint32_t>& px) {  // its top and bottom rims
        return (Share(px, titleLeft, ty + 1, titleRight, ty + rim - 1, 1, titlePixel) +
                Share(px, titleLeft, ty + PackageWriter::kMapTitlePictureHeight - rim + 1, titleRight,
                      ty + PackageWriter::kMapTitlePictureHeight - 1, 1, titlePixel)) /
               2.0;
    };
    // Inside the frame the map shows through: the player standing under the
    // board is seen, not a block of the title's colour.
    auto openShare = [&](const std::vector<uint32_t>& px) {
        return Share(px, titleLeft, ty + 12, titleRight - 8, ty + PackageWriter::kMapTitlePictureHeight - 12, 4,
                     [&](uint32_t argb) { return !titlePixel(argb); });
    };
    before = Shot();
    ASSERT_FALSE(before.empty());
    KeepShot(before, "warp-0-before");
    EXPECT_LT(loadingShare(before), 0.2);
    EXPECT_LT(titleShare(before), 0.1);

    SOtherMapWarpInfo order;
    order.qwObjectID = kWarpMainId;
    order.dwMapID = 20000;
    order.fX = -150.0f;
    order.fY = -120.0f;
    server->ClearReceived();
    Deliver(engine, *server, {testserver::RecordMessage(34, 33, order)});
    // The loading board fades in over a second; its last frame before the
    // map change covers the screen.
    ASSERT_EQ(m_pMain->PawnState().m_bWarping, 1) << "the warp did not wait for its loading board";
    std::vector<uint32_t> loading;
    for (int i = 0; i < 60 && m_pMain->PawnState().m_bWarping; ++i) {
        loading = Shot();
        Frame(engine, 50);
    }
    ASSERT_EQ(m_pMain->PawnState().m_bWarping, 0) << m_Log.Dump();
    KeepShot(loading, "warp-1-loading");
    ASSERT_FALSE(loading.empty());
    EXPECT_GT(loadingShare(loading), 0.9);
    EXPECT_EQ(m_pMain->m_pNowMapData->m_dwMapID, 20000u);
    EXPECT_EQ(ServerGot(*server, engine, 34, 43), (std::vector<uint8_t>{3, 0, 34, 43, 0, 1, 0, 0, 0x20, 0x4E, 0, 0}));

    // Three seconds on: the loading board has faded out, the title board
    // holds its picture over the new map.
    for (int i = 0; i < 60; ++i) Frame(engine, 50);
    const std::vector<uint32_t> arrived = Shot();
    KeepShot(arrived, "warp-2-title");
    ASSERT_FALSE(arrived.empty());
    EXPECT_GT(titleShare(arrived), 0.9);
    EXPECT_GT(openShare(arrived), 0.95);
    EXPECT_LT(loadingShare(arrived), 0.2);
    // The map's name under the picture, centred on the screen: the span of
    // its light pixels (the text colour A0 F2 F3, outlined) on its line.
    uint32_t left = kShotWidth, right = 0;
    for (uint32_t y = ty + 83; y < ty + 83 + 34; ++y)
        for (uint32_t x = 0; x < kShotWidth; ++x)
            if (Near(arrived[size_t(y) * kShotWidth + x], KColor(255, 0xA0, 0xF2, 0xF3), 40)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right) << "no name under the title picture";
    EXPECT_NEAR((left + right) / 2.0, kShotWidth / 2.0, 12.0) << left << " .. " << right;
    // Below the title the map: neither the title's colour nor black.
    const double mapShare = Share(arrived, 20, 300, 620, 470, 10, [&](uint32_t argb) {
        return !titlePixel(argb) && (argb & 0x00FFFFFFu) != 0;
    });
    EXPECT_GT(mapShare, 0.5);
    EndOnScreen(engine, server.get());
}

// The sample map's own warp point (3, placed by the tree builder at
// (-40, -240), into S002R000): a walk through it asks for its warp.
TEST_F(WarpEndToEndTest, WalkingOntoTheSampleMapsWarpPointAsksForIt) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    server->ClearReceived();
    // The click beyond it (a click on the point itself picks the point).
    ASSERT_NO_FATAL_FAILURE(LookDownAt(0.0f, -250.0f));
    ClickCentre(engine);
    for (int i = 0; i < 100 && !ServerHas(*server, 34, 0); ++i) {
        Frame(engine, 100);
        engine.m_pBridge->FlushMessage();
    }
    const std::vector<uint8_t> ask = ServerGot(*server, engine, 34, 0);
    const uint8_t branch = uint8_t(engine.GetInterfaceOption(KGamePlayEngine::eIO_ChooseSceneBranch));
    EXPECT_EQ(ask, (std::vector<uint8_t>{3, 0, 34, 0, 0, 0, 0, branch, 3, 0, 0, 0}))
        << "the player at " << m_pMain->m_Pos.x << ", " << m_pMain->m_Pos.y << "\n" << m_Log.Dump();
    End(engine, *server);
}

TEST_F(WarpEndToEndTest, AWarpWithinTheMapAndTheServerCloseCountDown) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    server->ClearReceived();
    Deliver(engine, *server, {testserver::RecordMessage(34, 32, SSameMapWarpInfo{kWarpMainId, 30.0f, 20.0f, 0, 0})});
    EXPECT_NE(CInputManager::Instance()->IsLock(), 0);
    for (int i = 0; i < 30 && m_pMain->PawnState().m_bWarping; ++i) Frame(engine, 50);
    EXPECT_EQ(m_pMain->PawnState().m_bWarping, 0);
    EXPECT_NEAR(m_pMain->m_Pos.x, 30.0f, 0.5f);
    EXPECT_EQ(ServerGot(*server, engine, 34, 43), (std::vector<uint8_t>{3, 0, 34, 43, 0, 0, 0, 0, 0x10, 0x27, 0, 0}));
    EXPECT_EQ(CInputManager::Instance()->IsLock(), 0);

    // 73/5 with byte 8 set: the count-down runs on the player's tick.
    Deliver(engine, *server, {testserver::WorldMessage(73, 5, {0, 0, 0, 0, 1, 0, 0, 0})});
    EXPECT_EQ(m_pMain->PawnState().m_bServerCloseCountDown, 1);
    for (int i = 0; i < 30; ++i) Frame(engine, 100);
    EXPECT_GE(m_pMain->PawnState().m_nLastServerCloseSeconds, 55);
    EXPECT_LE(m_pMain->PawnState().m_nLastServerCloseSeconds, 58);
    End(engine, *server);
}

TEST_F(WarpEndToEndTest, TravelToS003R000WarpsAt101And202ThenWalksThere) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    m_pMain->m_fMoveSpeed = 200.0f;
    // Carrier point 101 of the table stands at world (200, -100) of S001R000.
    ASSERT_NE(PlacePoint(u"101", u"201", 200.0f, -100.0f), nullptr);
    server->ClearReceived();
    ASSERT_EQ(m_pMain->GotoDestination(KBasicString(u"S003R000"), KVector3{-150.0f, -120.0f, 0.0f}), 1) << m_Log.Dump();
    EXPECT_EQ(std::vector<uint32_t>(m_pMain->PawnState().m_vecTravelRoute.begin(), m_pMain->PawnState().m_vecTravelRoute.end()),
              (std::vector<uint32_t>{202}));
    for (int i = 0; i < 300 && !ServerHas(*server, 34, 0); ++i) {
        DrawnFrame(engine, 100);
    }
    std::vector<uint8_t> ask = ServerGot(*server, engine, 34, 0, 2000);
    ASSERT_EQ(ask.size(), 12u) << m_pMain->m_Pos.x << "," << m_pMain->m_Pos.y << " state "
                               << int(m_pController->GetCurrentState()) << " goal " << m_pController->m_vMoveGoal.x << ","
                               << m_pController->m_vMoveGoal.y << " moves " << ServerHas(*server, 35, 1);
    EXPECT_EQ(ask[8], 101);
    // Into S002R000 at point 201; its point 202 at (200, 100).
    SOtherMapWarpInfo order;
    order.qwObjectID = kWarpMainId;
    order.dwMapID = 20000;
    order.fX = -150.0f;
    order.fY = -120.0f;
    server->ClearReceived();
    Deliver(engine, *server, {testserver::RecordMessage(34, 33, order)});
    for (int i = 0; i < 40 && m_pMain->PawnState().m_bWarping; ++i) DrawnFrame(engine, 100);
    ASSERT_EQ(m_pMain->m_pNowMapData->m_dwMapID, 20000u);
    ASSERT_NE(PlacePoint(u"202", u"301", 200.0f, 100.0f), nullptr);
    m_pMain->m_pLevel->AddKViewport(m_pViewport);
    for (int i = 0; i < 300 && !ServerHas(*server, 34, 0); ++i) {
        DrawnFrame(engine, 100);
    }
    ask = ServerGot(*server, engine, 34, 0, 2000);
    ASSERT_EQ(ask.size(), 12u) << m_pMain->m_Pos.x << "," << m_pMain->m_Pos.y << " state "
                               << int(m_pController->GetCurrentState()) << " goal " << m_pController->m_vMoveGoal.x << ","
                               << m_pController->m_vMoveGoal.y << " travel " << m_pMain->m_bAutoTravel << " route "
                               << m_pMain->PawnState().m_vecTravelRoute.Count() << " fade "
                               << CTransitionManager::Instance()->m_bFadeOutDefaultBoards;
    EXPECT_EQ(ask[8], 202);
    // Into S003R000; then the walk to the destination.
    order.dwMapID = 30000;
    order.fX = -200.0f;
    order.fY = -100.0f;
    Deliver(engine, *server, {testserver::RecordMessage(34, 33, order)});
    for (int i = 0; i < 40 && m_pMain->PawnState().m_bWarping; ++i) DrawnFrame(engine, 100);
    ASSERT_EQ(m_pMain->m_pNowMapData->m_dwMapID, 30000u);
    m_pMain->m_pLevel->AddKViewport(m_pViewport);
    for (int i = 0; i < 100; ++i) DrawnFrame(engine, 100);
    EXPECT_NEAR(m_pMain->m_Pos.x, -150.0f, 2.0f);
    EXPECT_NEAR(m_pMain->m_Pos.y, -120.0f, 2.0f);
    End(engine, *server);
}

// The new level continues the old one's clock, as SetGameTime takes it:
// a clock of 12345 s arrives as 12345 s (give or take the frames of the
// warp), not as the scaled game seconds, and a second warp keeps it too.
// The key mapper's map rules see the map the player now stands in.
TEST_F(WarpEndToEndTest, TwoWarpsInARowKeepTheTimeOfDayAndTheMapRulesFollowThePlayer) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    KLevel* first = dynamic_cast<KLevel*>(m_pMain->m_pLevel);
    ASSERT_TRUE(first && first->m_pWeatherController);
    EXPECT_EQ(KInputCommandTargets::Get()->MainPlayerMap(), m_pMain->m_pNowMapData);
    first->m_pWeatherController->SetGameTime(12345.0);
    const float hour = first->m_pWeatherController->GetTime();
    SOtherMapWarpInfo order;
    order.qwObjectID = kWarpMainId;
    order.fX = -150.0f;
    order.fY = -120.0f;
    // The quest log open before a map change is closed by it.
    KDialogBase* questLog = KWindowManager::Instance()->GetDialog(0x0406);
    ASSERT_NE(questLog, nullptr);
    for (uint32_t map : {20000u, 30000u}) {
        order.dwMapID = map;
        questLog->ShowWindow(eShow_Show, 0);
        ASSERT_FALSE(questLog->IsHidden());
        m_pMain->EquipState().m_bAssignTurnTimer = 0;
        Deliver(engine, *server, {testserver::RecordMessage(34, 33, order)});
        EXPECT_TRUE(questLog->IsHidden()) << map;
        // The turn-equipment bar names a group (-1: none in use): the turn
        // assignment is armed again for the new map.
        ASSERT_TRUE(SEquipWindowHooks::TurnBarExists());
        EXPECT_EQ(m_pMain->EquipState().m_bAssignTurnTimer, 1) << map;
        for (int i = 0; i < 40 && m_pMain->PawnState().m_bWarping; ++i) Frame(engine, 100);
        ASSERT_EQ(m_pMain->PawnState().m_bWarping, 0) << map << m_Log.Dump();
        ASSERT_NE(m_pMain->m_pNowMapData, nullptr);
        ASSERT_EQ(m_pMain->m_pNowMapData->m_dwMapID, map);
        KLevel* level = dynamic_cast<KLevel*>(m_pMain->m_pLevel);
        ASSERT_TRUE(level && level->m_pWeatherController) << map;
        // At most 40 frames of 100 ms per warp have passed.
        EXPECT_NEAR(level->m_pWeatherController->GetGameTime(), 12345.0, 10.0) << map;
        EXPECT_NEAR(level->m_pWeatherController->GetTime(), hour, 10.0f * 48.0f / 3600.0f) << map;
        EXPECT_EQ(KInputCommandTargets::Get()->MainPlayerMap(), m_pMain->m_pNowMapData) << map;
        m_pMain->m_pLevel->AddKViewport(m_pViewport);
    }
    End(engine, *server);
}

// An order into another map travels the world map's path first when the
// path's first key is of the map's group the player leaves (101 / 100 is
// 10000 / 10000): the loading board waits for the travel's end. A path
// from another group (201) goes to the loading board at once. A travel the
// world map still runs gives way to the new order's.
TEST_F(WarpEndToEndTest, AWorldMapPathFromThisMapsGroupIsTravelledBeforeTheLoadingBoard) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    const struct {
        uint32_t map;
        uint16_t from, to;
        int32_t travels;
        bool busy;  // the world map already travels a path
    } steps[] = {{20000u, 101, 201, 1, false}, {10000u, 101, 201, 0, false}, {20000u, 101, 201, 1, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.map);
        if (step.busy) {
            auto* world = KWindowManager::Find<KOrvanWorldMapDlg>(KOrvanWorldMapDlg::kKind);
            ASSERT_NE(world, nullptr);
            int32_t reverse = 0;
            world->StartPathRun(CMapManager::Instance()->GetWorldMapPathDataByID(101, 201, reverse), reverse);
            ASSERT_TRUE(world->IsPathRunning());
        }
        SOtherMapWarpInfo order = MapChangeOrder(step.map);
        order.wPathFrom = step.from;
        order.wPathTo = step.to;
        Deliver(engine, *server, {testserver::RecordMessage(34, 33, order)});
        EXPECT_EQ(m_pMain->PawnState().m_bWarpPathRunning, step.travels);
        ASSERT_NO_FATAL_FAILURE(RunWarpToItsEnd(engine, 400));
        EXPECT_EQ(m_pMain->PawnState().m_bWarpPathRunning, 0);
        ASSERT_EQ(m_pMain->m_pNowMapData->m_dwMapID, step.map);
    }
    End(engine, *server);
}

// The battleground map (S004R000, instance type 12): entering it switches
// the chat into its country-war channels and tells the pet out (82/0,
// [12] 2); leaving it for another map switches the chat back and hides the
// raid map and the score window.
TEST_F(WarpEndToEndTest, TheBattlegroundMapSwitchesTheChatAndLeavingItHidesItsWindows) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    KWindowManager* windows = KWindowManager::Instance();
    KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg;
    ASSERT_NE(chat, nullptr);
    KDialogBase* raid = windows->GetDialog(0x0703);
    KDialogBase* score = windows->GetDialog(1547);
    ASSERT_TRUE(raid && score);
    m_pMain->PetState().m_qwSummonPetID = 0x0000000500000077ull;
    // A game master entering the battleground tells the server so (game
    // master command 1010, text "1"); a player without the level does not,
    // nor does a game master entering another map.
    const struct {
        uint32_t map;
        int32_t gmLevel;
        int32_t countryWar;
        bool petTold;
        bool gmTold;
    } steps[] = {{40000u, 1, 1, true, true}, {10000u, 1, 0, false, false}, {40000u, 0, 1, true, false}};
    auto gmBattleground = [](const testserver::Message& m) {
        const std::vector<uint8_t> p = m.payload();
        return m.mainType() == 70 && p.size() >= 16 && p[3] == 1 && (p[4] | p[5] << 8) == 1010 && p[12] == u'1' &&
               p[13] == 0 && p[14] == 0 && p[15] == 0;
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.map);
        m_pMain->m_nGMLevel = step.gmLevel;
        raid->ShowWindow(eShow_Display, 0);
        score->ShowWindow(eShow_Display, 0);
        server->ClearReceived();
        Deliver(engine, *server, {testserver::RecordMessage(34, 33, MapChangeOrder(step.map))});
        ASSERT_NO_FATAL_FAILURE(RunWarpToItsEnd(engine, 40));
        ASSERT_EQ(m_pMain->m_pNowMapData->m_dwMapID, step.map);
        Frame(engine, 100);
        EXPECT_EQ(chat->m_bCountryWarMode, step.countryWar);
        // The arrival and the pet's message leave in one flush, the pet's
        // after the arrival.
        ASSERT_TRUE(nettest::WaitFor([&] { return ServerHas(*server, 34, 43); }, 10000));
        if (step.petTold) EXPECT_TRUE(nettest::WaitFor([&] { return ServerHas(*server, 82, 0); }, 10000));
        bool petTold = false;
        for (const testserver::Message& m : server->Received())
            if (m.mainType() == 82 && m.subCommand() == 0) {
                const std::vector<uint8_t> p = m.payload();
                petTold = p.size() >= 9 && p[0] == 0x77 && p[4] == 0x05 && p[8] == 2;
            }
        EXPECT_EQ(petTold, step.petTold);
        if (step.gmTold)
            EXPECT_TRUE(nettest::WaitFor(
                [&] {
                    const auto& got = server->Received();
                    return std::any_of(got.begin(), got.end(), gmBattleground);
                },
                10000));
        const auto& got = server->Received();
        EXPECT_EQ(std::any_of(got.begin(), got.end(), gmBattleground), step.gmTold);
        // Leaving the battleground hides its windows; entering it leaves them.
        EXPECT_EQ(raid->IsHidden(), !step.countryWar);
        EXPECT_EQ(score->IsHidden(), !step.countryWar);
    }
    m_pMain->PetState().m_qwSummonPetID = 0;
    m_pMain->m_nGMLevel = 0;
    End(engine, *server);
}

// The map change itself leaves the player posed and still in the new
// place: its key frame is taken there before any frame of the new map
// runs, and the controller's move goal is where it now stands (a walk
// ordered in the old map does not go on in the new one).
TEST_F(WarpEndToEndTest, TheMapChangePosesThePlayerAndStopsItsWalkWhereItLands) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    m_pMain->DirectQueryResource();
    ASSERT_TRUE(m_pMain->PossessResource()) << m_Log.Dump();
    // A key frame taken before the map change has that time; the change
    // takes the frame again at its own.
    m_pMain->m_dCurTime = -1.0;
    m_pController->m_vMoveGoal = KVector3{900.0f, 900.0f, 0.0f};
    m_pMain->PawnState().m_OtherMapWarpInfo = MapChangeOrder(20000);
    ASSERT_EQ(m_pMain->OnOtherMapWarp(), 0) << m_Log.Dump();
    ASSERT_EQ(m_pMain->m_pNowMapData->m_dwMapID, 20000u);
    EXPECT_NE(m_pMain->m_dCurTime, -1.0) << "the key frame of the new place";
    EXPECT_FALSE(m_pMain->m_vecBonesCoords.Count() == 0);
    EXPECT_FLOAT_EQ(m_pController->m_vMoveGoal.x, m_pMain->m_Pos.x);
    EXPECT_FLOAT_EQ(m_pController->m_vMoveGoal.y, m_pMain->m_Pos.y);
    EXPECT_FLOAT_EQ(m_pMain->m_Pos.x, -150.0f);
    EXPECT_FLOAT_EQ(m_pMain->m_Pos.y, -120.0f);
    RunWarpToItsEnd(engine, 40);
    End(engine, *server);
}

// The main player lives through a map change: the meshes and materials it
// wears are the same loaded resources afterwards (the same ids), not read
// from their packages again after the new map's load let them go.
TEST_F(WarpEndToEndTest, OnScreenTheMapChangeKeepsTheMainPlayersMeshesAndMaterialsLoaded) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    if (!EnteredOnScreen(engine, server)) return;
    // A worn static mesh: the map load's device-loss pass lets its mesh go.
    m_pMain->ReleaseAttachment(0);
    m_pMain->m_apAttachment[0] = m_pMain->CreatAttachment(KBasicString(u"FURNMESH.TABLE"), KBasicString(u"NONE"), 0, 0);
    EXPECT_NE(m_pMain->m_apAttachment[0], nullptr) << m_Log.Dump();
    m_pMain->DirectQueryResource();
    EXPECT_TRUE(m_pMain->PossessResource()) << m_Log.Dump();
    std::vector<KResourceProperityBase*> references;
    for (KSkeletalMeshSection* section : m_pMain->m_vecpMeshSection) {
        if (!section) continue;
        references.push_back(section->m_pSkelMeshProp);
        for (KSkelMaterialProperity* material : section->m_vecpSectionMaterialProp) references.push_back(material);
    }
    for (KActor* worn : m_pMain->m_apAttachment) {
        auto* mesh = dynamic_cast<KMeshActor*>(worn);
        if (!mesh) continue;
        references.push_back(mesh->m_pMeshProp);
        for (KMaterialProperity* material : mesh->m_vecpMeshMaterialProp) references.push_back(material);
    }
    std::vector<std::pair<KResource*, int32_t>> before;
    for (KResourceProperityBase* reference : references)
        if (reference && reference->GetHeldResource())
            before.emplace_back(reference->GetHeldResource(), reference->m_ResName.m_nResID);
    EXPECT_GE(before.size(), 3u);
    m_pMain->PawnState().m_OtherMapWarpInfo = MapChangeOrder(20000);
    EXPECT_EQ(m_pMain->OnOtherMapWarp(), 0) << m_Log.Dump();
    EXPECT_EQ(m_pMain->m_pNowMapData->m_dwMapID, 20000u);
    std::vector<std::pair<KResource*, int32_t>> after;
    for (KResourceProperityBase* reference : references)
        if (reference && reference->GetHeldResource())
            after.emplace_back(reference->GetHeldResource(), reference->m_ResName.m_nResID);
    EXPECT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        EXPECT_EQ(after[i].second, before[i].second) << "reference " << i << " was read again";
        EXPECT_FALSE(after[i].first->IsDestroyed());
    }
    RunWarpToItsEnd(engine, 40);
    EndOnScreen(engine, server.get());
}

// The minimap shows each map's own picture after every warp. Going back to
// a map left one warp before finds its picture still loaded (the same
// resource, not a new read of its block); a picture two maps back is let
// go, and the level load after that frees it.
TEST_F(WarpEndToEndTest, TheMinimapShowsEachMapsPictureAndKeepsTheLastTwo) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    auto* minimap = static_cast<KOrvanMapDlg*>(KWindowManager::Instance()->GetDialog(KOrvanMapDlg::kKind));
    ASSERT_NE(minimap, nullptr);
    ASSERT_TRUE(minimap->m_pMapMaterial && minimap->m_pMapMaterial->m_pInputProp2);
    KMaterialProperity* picture = minimap->m_pMapMaterial->m_pInputProp2;
    SOtherMapWarpInfo order;
    order.qwObjectID = kWarpMainId;
    order.fX = -150.0f;
    order.fY = -120.0f;
    struct SSeen {
        int32_t id = -1;
        int32_t width = 0;
    };
    std::vector<std::pair<uint32_t, SSeen>> seen;
    const auto registered = [](const SSeen& s) {
        KResource* resource = nullptr;
        return CResourceManager::Instance()->QueryResourceObject(uint32_t(s.id), eResKind_Material, resource) ==
               RESOURCE_FOUND;
    };
    const struct {
        uint32_t map;
        const char16_t* picture;
    } steps[] = {{20000u, u"MAPPIC.MINI2"}, {10000u, u"MAPPIC.MINI1"}, {20000u, u"MAPPIC.MINI2"},
                 {30000u, u"MAPPIC.MINI3"}, {10000u, u"MAPPIC.MINI1"}, {30000u, u"MAPPIC.MINI3"}};
    for (const auto& step : steps) {
        order.dwMapID = step.map;
        Deliver(engine, *server, {testserver::RecordMessage(34, 33, order)});
        for (int i = 0; i < 40 && m_pMain->PawnState().m_bWarping; ++i) Frame(engine, 100);
        ASSERT_EQ(m_pMain->PawnState().m_bWarping, 0) << step.map << m_Log.Dump();
        m_pMain->m_pLevel->AddKViewport(m_pViewport);
        ASSERT_EQ(std::u16string(minimap->m_strMapPicName.View()), step.picture) << step.map;
        ASSERT_EQ(minimap->m_bMapPicLoaded, 1) << step.map;
        ASSERT_EQ(std::u16string(picture->GetFullName().View()), step.picture) << step.map;
        seen.push_back({step.map, SSeen{picture->m_ResName.m_nResID, minimap->m_nMapPicWidth}});
    }
    EXPECT_GT(seen[0].second.width, 0);
    for (const auto& [map, s] : seen) EXPECT_EQ(s.width, seen[map == 20000u ? 0 : map == 10000u ? 1 : 3].second.width);
    // Back to 20000 after 10000: its picture is the one of the first visit.
    EXPECT_EQ(seen[2].second.id, seen[0].second.id);
    // 30000 made 10000's picture the third: going back to 10000 read it anew.
    EXPECT_NE(seen[4].second.id, seen[1].second.id);
    // Back to 30000 after 10000: kept; 20000's picture, let go at the
    // warp to 10000, went with this warp's level load.
    EXPECT_EQ(seen[5].second.id, seen[3].second.id);
    EXPECT_FALSE(registered(seen[2].second));
    EXPECT_TRUE(registered(seen[4].second));
    EXPECT_TRUE(registered(seen[5].second));
    End(engine, *server);
}

}  // namespace
