// The compose window of the main layout against the local test server: a
// free function key composed into an element key goes out as 32/2, the
// server's result 1 plays the compose effect on the centre picture, and
// once the two-second busy period has run on the engine's frames the
// diagrams show the key composed; drawn in an offscreen OpenGL window, the
// composed key's diagram appears on the screen only then.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "DeityKeyWorld.h"
#include "GameEngineTestBase.h"
#include "KLogCapture.h"
#include "NetTestSupport.h"
#include "TestServer.h"
#include "ValueScope.h"
#include "WorldMessages.h"
#include "base/DeityKeyWindowHooks.h"
#include "deity/DeityKeyManager.h"
#include "deity/KDeityKeySubLine.h"
#include "deity/KOrvanDeityKeyFunctionDlg.h"
#include "deity/PlayerDeityState.h"
#include "engine/GameStates.h"
#include "render/KD3DInterface.h"
#include "script/KOrvanMovieDlg.h"
#include "GfxGLDeviceFixture.h"
#include "engine/KGamePlayEngine.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"
#include "world/UpdateInfoMessages.h"

namespace {

// Both tests take one path: deliver the login and key messages, choose keys 1 and 33 in the
// window, confirm, catch the 32/2 request at the server, build its reply from that request and run
// frames until the window is no longer busy. The first test reads the window's fields, and the
// second compares screen shots taken before, during and after the busy period. The order matters:
// the keys must have arrived before they are chosen, and the reply can only be built from a
// request already received.
constexpr uint64_t kComposeE2EMainId = 0x1000000000000093ull;

// The size asked of the on-screen window, the only size Shot accepts and the row stride Differing
// uses, so the three stay in step through these constants.
constexpr uint32_t kComposeShotW = 1024, kComposeShotH = 768;

// Adds the screen helpers to the engine fixture; they are static and keep nothing between calls,
// so each test holds its own frames.
class DeityKeyComposeEndToEndTest : public GameEngineTestBase {
protected:
    // Returns the current frame as one 32-bit value per pixel, row by row, or an empty vector when
    // there is no renderer or the size is not the expected one. Callers assert that it is not
    // empty before comparing.
    static std::vector<uint32_t> Shot() {
        auto* renderer = static_cast<KD3DInterface*>(g_KRenderInterface);
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> px =
            renderer ? GfxReadBackPixels(renderer->GetDevice(), nullptr, &width, &height) : std::vector<uint32_t>{};
        if (width != kComposeShotW || height != kComposeShotH) px.clear();
        return px;
    }
    // With KORVANS_TEST_SHOTS set to a folder, the frame is kept there as
    // a PPM picture to look at.
    static void KeepShot(const std::vector<uint32_t>& px, const char* name) {
        const char* folder = std::getenv("KORVANS_TEST_SHOTS");
        // The header below promises exactly this many pixels, so a frame of another size is not
        // written at all.
        if (!folder || px.size() != size_t(kComposeShotW) * kComposeShotH) return;
        FILE* f = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
        if (!f) return;
        std::fprintf(f, "P6\n%u %u\n255\n", kComposeShotW, kComposeShotH);
        for (uint32_t c : px) {
            // Red sits in bits 16 to 23 and blue in the lowest byte, and the top byte is dropped:
            // 0x00FF8000 is written as 255, 128, 0.
            const unsigned char rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
    // Pixels of the window's rectangle that differ by more than 24 in a
    // colour channel between the two frames.
    static int32_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, KWindowBase* window) {
        // Both frames must be full size, since they are indexed by screen position without a check
        // of their length. The window's position is taken as screen pixels.
        const KPoint at = window->GetWindowPos();
        int32_t count = 0;
        for (int32_t y = at.y; y < at.y + window->m_nHeight; ++y)
            for (int32_t x = at.x; x < at.x + window->m_nWidth; ++x) {
                // A window may reach past the screen edge; its outside part is skipped, as the
                // index would otherwise land in another row or beyond the frame.
                if (x < 0 || y < 0 || x >= int32_t(kComposeShotW) || y >= int32_t(kComposeShotH)) continue;
                const size_t i = size_t(y) * kComposeShotW + size_t(x);
                // Compares the three colour bytes one by one. A difference of 24 still passes and
                // 25 counts, and the break counts a pixel once however many of its channels
                // differ.
                for (int shift : {0, 8, 16}) {
                    const int d = int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF);
                    if (d > 24 || d < -24) {
                        ++count;
                        break;
                    }
                }
            }
        return count;
    }
};

// Checks the window's state without reading any pixels, so it needs no video.
TEST_F(DeityKeyComposeEndToEndTest, AComposedFreeKeyShowsInTheDiagramsAfterTheBusyPeriod) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    KPlayerBase* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWith(engine, started, kComposeE2EMainId, LoginRecord(0, 272.0f, 224.0f), main));
    testserver::Server& server = *started;
    // The sample's key rows are all marked function keys (their auras have
    // no packages there): key 1 is made an element key here.
    SDeityKeyAttr* element = nullptr;
    ASSERT_EQ(CDeityKeyManager::Instance()->GetKeyAttr(1, element), 0);
    // Changed before the key list is delivered, so the flag is already 0 when the key arrives and
    // is chosen.
    element->nFuncFlag = 0;
    // The deity-key functions open; element key 1 (level 20, room for one)
    // and the free function key 33.
    Deliver(engine, server,
            {testserver::RecordMessage(36, 4, SUpdatePawnInfoRecord{kComposeE2EMainId, 9, 6, int16_t(0 | 1 << 8), 0}),
             testserver::WorldMessage(32, 4, testserver::IdPayload(kComposeE2EMainId, {0, 2, 0, 0, 1, 20, 0, 0, 0, 0, 0, 0,
                                                                                      33, 5, 0, 0, 0, 0, 0, 0}))});
    // Both eight-byte entries of the 32/4 payload, the one starting 1, 20 and the one starting 33,
    // 5, must have become keys, or the choices below would have nothing to act on.
    ASSERT_EQ(main->DeityState().m_vecDeityKey.Count(), 2) << m_Log.Dump();
    // A camera in the level: the window manager ticks its windows through it.
    KViewport* camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    ASSERT_NE(camera, nullptr);
    camera->m_rcScreen.nWidth = 640;
    camera->m_rcScreen.nHeight = 480;
    ASSERT_NE(main->m_pLevel, nullptr);
    main->m_pLevel->AddKViewport(camera);
    ValueScope<KViewport*> active(g_pActiveViewport, camera);
    main->m_nGold = 100000;
    KOrvanDeityKeyFunctionDlg* window = KOrvanDeityKeyFunctionDlg::Find();
    ASSERT_NE(window, nullptr) << m_Log.Dump();
    SDeityKeyWindowHooks::SetCompose(1);
    KWindowManager::Instance()->ShowDialog(eShow_Show, KOrvanDeityKeyFunctionDlg::kKind, 0);
    Frame(engine);
    // Stands in for clicks on the two key lines: the command's argument is the key id, first the
    // element key, then the function key.
    window->OnCommand(KDeityKeySubLine::kLineClickedCommand, 1);
    window->OnCommand(KDeityKeySubLine::kLineClickedCommand, 33);
    ASSERT_NE(window->m_pComposeBtn, nullptr);
    // The compose handler is called directly further down, past the button, so the button's own
    // state is checked here. A failure prints the chosen keys and the conditions around them.
    ASSERT_EQ(window->m_pComposeBtn->m_nButtonState, 0)
        << window->m_nSelectedElementKey << " " << window->m_nSelectedFunctionKey << " " << window->m_bCompose << " "
        << (main->GetComposeKeyInfoByID(1) != nullptr) << " " << (KPlayerBase::s_pMainPlayer == main);
    // Drops the earlier traffic, so the single 32/2 expected below can only come from this
    // compose.
    server.ClearReceived();
    window->OnComposeDeityKey();
    // Composing takes two steps: the call above raises the question, and this one passes the
    // answer straight to its callback instead of clicking in the box.
    KOrvanDeityKeyFunctionDlg::OnConfirmComposeDeityKey(nullptr, 8, 0, nullptr, 0);

    std::vector<testserver::Message> composed;
    ASSERT_TRUE(nettest::WaitFor(
        [&] {
            Frame(engine);
            // Starts again from empty on each pass, so a message seen in an earlier pass is not
            // counted twice.
            composed.clear();
            for (const testserver::Message& m : server.Received())
                if (m.mainType() == 32 && m.subCommand() == 2) composed.push_back(m);
            return !composed.empty();
        },
        10000))
        << m_Log.Dump();
    ASSERT_EQ(composed.size(), 1u);
    ASSERT_EQ(composed[0].bytes.size(), 8u);
    // The four bytes after the header end in the element key, then the function key. The other
    // order would ask for a different pairing.
    EXPECT_EQ(std::vector<uint8_t>(composed[0].bytes.begin() + 4, composed[0].bytes.end()),
              (std::vector<uint8_t>{0, 0, 1, 33}));

    std::vector<std::vector<uint8_t>> replies;
    // The reply is made from the captured request and delivered by hand, so the test decides when
    // the busy period begins.
    ASSERT_TRUE(testserver::DeityKeyWorld::ReactKeyFunction(composed[0], kComposeE2EMainId, replies));
    Deliver(engine, server, replies);
    EXPECT_EQ(std::u16string(window->m_strLastResultEffect.View()), u"UIEM02.B001");
    const KPoint centre = window->m_pCentrePicture->GetWindowPos();
    // The effect belongs at the picture's middle: its top left corner plus half its size, halved
    // in whole pixels.
    EXPECT_EQ(window->m_ptLastResultEffect.x, centre.x + window->m_pCentrePicture->m_nWidth / 2);
    EXPECT_EQ(window->m_ptLastResultEffect.y, centre.y + window->m_pCentrePicture->m_nHeight / 2);
    EXPECT_EQ(window->m_bBusy, 1);
    EXPECT_TRUE(window->m_apDiagram[3]->IsHidden()) << "the new state waits for the busy period";

    // Two seconds of frames (20 ms each), with room for the restart frame.
    for (int32_t i = 0; i < 200 && window->m_bBusy; ++i) Frame(engine);
    // The loop stops after 200 frames, 4 seconds at 20 ms each, so a busy flag that stays set
    // fails here instead of hanging the test.
    EXPECT_EQ(window->m_bBusy, 0);
    EXPECT_FALSE(window->m_apDiagram[3]->IsHidden());
    EXPECT_EQ(window->m_apDiagram[3]->m_nKeyID, 33);
    EXPECT_FALSE(window->m_apDiagram[0]->IsHidden());
    EndConnected(engine, server, camera);
}

TEST_F(DeityKeyComposeEndToEndTest, OnScreenTheComposedKeysDiagramAppearsAfterTheBusyPeriod) {
    if (!Platform::InitVideo()) GTEST_SKIP() << "no video here: " << Platform::WindowLastError();
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    KViewport* window = nullptr;
    // The levels and options are written before the engine is initialised, so that they are there
    // when it starts.
    WriteLevels();
    WriteSystemOptions({{"LOGIN", "FALSE"}, {"CONNECTTOSERVER", "TRUE"}});
    ASSERT_NO_FATAL_FAILURE(InitEngineOnScreen(engine, kComposeShotW, kComposeShotH, window));
    // A skip is not a fatal failure, so the assertion above lets it through; the null window is
    // what ends the test here.
    if (!window) return;  // skipped
    // Captures by reference, so it also sees the server that is started after this point. Video is
    // shut down last, once the window and the engine are gone.
    auto end = [&] {
        if (started) started->Stop();
        ReleaseWindow(window);
        window->Destroy();
        engine.Destroy();
        Platform::ShutdownVideo();
    };
    ASSERT_NO_FATAL_FAILURE(ListenAndHandOver(engine, started));
    testserver::Server& server = *started;
    Deliver(engine, server, {testserver::SpawnLoginPlayer(kComposeE2EMainId, LoginRecord(0, 272.0f, 224.0f))});
    for (int i = 0; i < 4; ++i) Frame(engine);
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    ASSERT_NE(main, nullptr);
    // The map, not the movie window's black screen of the spawn.
    auto* movie = static_cast<KOrvanMovieDlg*>(KWindowManager::Instance()->GetDialog(KOrvanMovieDlg::kKind));
    if (movie && KWindowManager::Instance()->GetCurrentLayout()) {
        KWindowManager::Instance()->GetCurrentLayout()->UnLockDialog(movie, 1);
        movie->SetBlack(0);
    }
    SDeityKeyAttr* element = nullptr;
    ASSERT_EQ(CDeityKeyManager::Instance()->GetKeyAttr(1, element), 0);
    element->nFuncFlag = 0;
    Deliver(engine, server,
            {testserver::RecordMessage(36, 4, SUpdatePawnInfoRecord{kComposeE2EMainId, 9, 6, int16_t(0 | 1 << 8), 0}),
             testserver::WorldMessage(32, 4, testserver::IdPayload(kComposeE2EMainId, {0, 2, 0, 0, 1, 20, 0, 0, 0, 0, 0, 0,
                                                                                      33, 5, 0, 0, 0, 0, 0, 0}))});
    main->m_nGold = 100000;
    KOrvanDeityKeyFunctionDlg* dialog = KOrvanDeityKeyFunctionDlg::Find();
    ASSERT_NE(dialog, nullptr) << m_Log.Dump();
    SDeityKeyWindowHooks::SetCompose(1);
    KWindowManager::Instance()->ShowDialog(eShow_Show, KOrvanDeityKeyFunctionDlg::kKind, 0);
    dialog->OnCommand(KDeityKeySubLine::kLineClickedCommand, 1);
    dialog->OnCommand(KDeityKeySubLine::kLineClickedCommand, 33);
    // Ten frames of 50 ms let the opened window settle, so that its appearing is not part of the
    // differences measured later.
    for (int i = 0; i < 10; ++i) Frame(engine, 50);
    const std::vector<uint32_t> before = Shot();
    ASSERT_FALSE(before.empty());
    KeepShot(before, "compose-0-chosen");
    ASSERT_TRUE(dialog->m_apDiagram[3]->IsHidden());

    server.ClearReceived();
    dialog->OnComposeDeityKey();
    KOrvanDeityKeyFunctionDlg::OnConfirmComposeDeityKey(nullptr, 8, 0, nullptr, 0);
    // The question answered: its box goes as its OK takes it away.
    KWindowManager::Instance()->CloseMsgBox();
    std::vector<testserver::Message> composed;
    ASSERT_TRUE(nettest::WaitFor(
        [&] {
            Frame(engine);
            composed.clear();
            for (const testserver::Message& m : server.Received())
                if (m.mainType() == 32 && m.subCommand() == 2) composed.push_back(m);
            return !composed.empty();
        },
        10000))
        << m_Log.Dump();
    std::vector<std::vector<uint8_t>> replies;
    ASSERT_TRUE(testserver::DeityKeyWorld::ReactKeyFunction(composed[0], kComposeE2EMainId, replies));
    Deliver(engine, server, replies);
    EXPECT_EQ(std::u16string(dialog->m_strLastResultEffect.View()), u"UIEM02.B001");
    // Within the busy period the new diagram is not drawn yet.
    for (int i = 0; i < 10; ++i) Frame(engine, 50);
    // Only about half a second of the two has passed. Were the window no longer busy, the next
    // shot would say nothing about the waiting.
    ASSERT_EQ(dialog->m_bBusy, 1);
    const std::vector<uint32_t> busy = Shot();
    ASSERT_FALSE(busy.empty());
    KeepShot(busy, "compose-1-busy");
    EXPECT_EQ(Differing(before, busy, dialog->m_apDiagram[3]), 0) << "the composed key's place stays empty while busy";
    for (int32_t i = 0; i < 100 && dialog->m_bBusy; ++i) Frame(engine, 50);
    ASSERT_EQ(dialog->m_bBusy, 0);
    // The flag clears during a frame, so a few more are run to have the newly shown diagram drawn
    // before the screen is read.
    for (int i = 0; i < 3; ++i) Frame(engine, 50);
    const std::vector<uint32_t> after = Shot();
    ASSERT_FALSE(after.empty());
    KeepShot(after, "compose-2-composed");
    ASSERT_FALSE(dialog->m_apDiagram[3]->IsHidden());
    const int32_t area = dialog->m_apDiagram[3]->m_nWidth * dialog->m_apDiagram[3]->m_nHeight;
    // More than a fiftieth of the rectangle must change: a 100 by 100 diagram has 10000 pixels and
    // needs over 200. The bar is low because a diagram need not fill its rectangle.
    EXPECT_GT(Differing(before, after, dialog->m_apDiagram[3]), area / 50)
        << "the composed key's diagram is drawn once the busy period is over";
    end();
}

}  // namespace
