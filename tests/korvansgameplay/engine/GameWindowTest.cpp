// The game window and its renderer, built, released and rebuilt together on
// the null device, the main loop's side of the window (messages, the check
// after each frame, the pauses), and the screenshot command's file name.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/GameWindow.h"
#include "core/FrameTimer.h"
#include "GfxNullDevice.h"
#include "render/KD3DInterface.h"
#include "engine/KGamePlayEngine.h"
#include "input/InputManager.h"
#include "input/KInputInterface.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "engine/GameStates.h"
#include "options/KGraphicManager.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "options/KOrvansInputMapper.h"
#include "scene/KViewport.h"
#include "MaterialTestSupport.h"
#include "PlatformPath.h"
#include "PlatformWindow.h"
#include "ResourceTestSupport.h"
#include "resources/KMaterial.h"
#include "resources/CommonResource.h"
#include "ui/KWindowManager.h"
#include "ValueScope.h"

using namespace Platform;

namespace {

// Fixture for the window tests. A test calls ConstructWindow, ReleaseWindow or ResetWindow itself;
// SetUp only prepares the settings these read, so a test can still change brightness, effect or
// visibility before the first window exists.
class GameWindowTest : public ::testing::Test {
public:
    // The viewport member is an engine object, whose destructor may throw.
    ~GameWindowTest() noexcept override {}

protected:
    // GoogleTest runs TearDown even when SetUp skips, so m_bVideo is set only once video is up and
    // tells TearDown whether there is anything to undo.
    void SetUp() override {
        if (!InitVideo()) GTEST_SKIP() << "no video here: " << WindowLastError();
        m_bVideo = true;
        m_pSettings = std::make_unique<ValueScope<SGameWindowSettings>>(GetGameWindowSettings(), SGameWindowSettings{});
        SGameWindowSettings& s = GetGameWindowSettings();
        s.bVisible = false;
        // The graphic settings of the test: a 96 x 64 window.
        m_pGraphics = m_Singletons.Fresh<KGraphicManager>();
        m_pGraphics->m_bWindowed = 1;
        m_pGraphics->m_nWidth = 96;
        m_pGraphics->m_nHeight = 64;
        m_pGraphics->m_byBrightness = 100;
        // The factory runs whenever a window build asks for a graphics system. It reads
        // m_bRefuseDevice at that moment, so a test can build a good window first and then make
        // the next build fail. It captures this, so the settings holding it are put away in
        // TearDown while the fixture is still alive.
        s.systemFactory = [this]() -> GfxSystem* {
            auto* system = new NullGfxSystem();
            if (m_bRefuseDevice) system->SetCreateDeviceResult(GfxResult::NotAvailable);
            ++m_nSystems;
            return system;
        };
    }
    // The order matters: the window is released while the renderer and the input interface still
    // exist, then these are deleted, and video is shut down last. Tests that already released the
    // window pass through here too, so ReleaseWindow has to accept a second call. The globals are
    // nulled so that the next test does not meet a deleted interface.
    void TearDown() override {
        if (!m_bVideo) return;
        ReleaseWindow(&m_Viewport);
        delete g_KRenderInterface;
        g_KRenderInterface = nullptr;
        delete g_pKInputInterface;
        g_pKInputInterface = nullptr;
        m_pSettings.reset();
        ShutdownVideo();
    }
    // The cast is unchecked and relies on ConstructWindow having made a KD3DInterface. A null
    // global stays null, which the first test uses to check that a renderer exists.
    KD3DInterface* Renderer() { return static_cast<KD3DInterface*>(g_KRenderInterface); }

    bool m_bVideo = false;
    bool m_bRefuseDevice = false;
    // Calls of the system factory: 1 after the first build, 2 after one rebuild. The tests use it
    // to prove that a rebuild happened exactly once.
    int m_nSystems = 0;
    std::unique_ptr<ValueScope<SGameWindowSettings>> m_pSettings;  // the window settings of the test
    // Declared before the engine and the viewport, so it is destroyed after them and the
    // singletons it made outlive both.
    KSingletonScope m_Singletons;
    // Not owned here; it points at the instance made through m_Singletons.
    KGraphicManager* m_pGraphics = nullptr;
    KGamePlayEngine m_Engine;
    KViewport m_Viewport;
};

TEST_F(GameWindowTest, ConstructWindowBuildsTheWindowTheDeviceAndTheResources) {
    // The effect name has to be set before the build, because ConstructWindow is what hands it to
    // the renderer.
    m_pGraphics->m_strEffectName = KBasicString(u"Glow");
    ASSERT_EQ(ConstructWindow(&m_Engine, &m_Viewport), 0);
    ASSERT_NE(Renderer(), nullptr);
    EXPECT_EQ(g_pActiveViewport, &m_Viewport);
    const KWindowRecord* record = m_Viewport.GetWindowRecord();
    ASSERT_NE(record->hWnd, nullptr);
    EXPECT_EQ(record->nWidth, 96);
    EXPECT_EQ(record->bWindowed, 1);
    EXPECT_NE(Renderer()->GetDevice(), nullptr);
    EXPECT_EQ(Renderer()->GetPresentParameters().BackBufferWidth, 96u);
    EXPECT_TRUE(Renderer()->GetPresentParameters().Windowed);
    EXPECT_NE(Renderer()->GetCurrentRenderState(), nullptr);
    KBasicString effect;
    Renderer()->GetCurrentEffectName(effect);
    EXPECT_EQ(effect, u"Glow");
    // The keyboard reads the new window and feeds the input manager.
    auto* input = dynamic_cast<KInputInterface_DX8*>(g_pKInputInterface);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->m_hWnd, record->hWnd);
    ASSERT_NE(input->m_pKeyboard, nullptr);
    EXPECT_TRUE(input->m_pKeyboard->HasDevice());
    EXPECT_EQ(input->m_pKeyboard->m_pReceiver, &CInputManager::Instance()->m_KeyboardReceiver);
    EXPECT_NE(CInputManager::Instance()->GetInputMapper(), nullptr);
    // A rebuild releases the device and sets the same interface up again.
    ASSERT_EQ(ResetWindow(&m_Engine, &m_Viewport), 1);
    EXPECT_EQ(g_pKInputInterface, input);
    EXPECT_EQ(input->m_hWnd, m_Viewport.GetWindowRecord()->hWnd);
    ASSERT_NE(input->m_pKeyboard, nullptr);
    EXPECT_TRUE(input->m_pKeyboard->HasDevice());
    // Releasing drops the keyboard but not the interface object, which is why input can still be
    // read on the next line.
    ASSERT_EQ(ReleaseWindow(&m_Viewport), 0);
    EXPECT_EQ(input->m_pKeyboard, nullptr);
}

// Releasing the window lets go of every material, static mesh, animated mesh
// and sound nothing holds any more; skeletal resources and held ones stay.
TEST_F(GameWindowTest, ReleasingTheWindowDigestsTheUnreferencedResources) {
    ResourceTestEnvironment resources;
    // Registers one resource under the package WINDOW. With release set, the reference taken here
    // is given back at once; otherwise the caller owes a Release. The checks inside are EXPECT,
    // since ASSERT cannot be used in a function that returns a value.
    auto add = [](uint32_t kind, const char16_t* name, bool release) {
        auto* r = static_cast<KTestResource*>(KObject::CreateObject(KRUNTIME_CLASS(KTestResource)));
        r->m_nKind = kind;
        r->m_dwResourceSize = 4;
        r->m_strPkgName = KBasicString(u"WINDOW");
        r->m_strObjName = KBasicString(name);
        KBasicString package(u"WINDOW"), object(name);
        uint32_t id = 0;
        EXPECT_EQ(CResourceManager::Instance()->AddResourceObject(package, object, kind, r, id), 0);
        r->AddRef();
        if (release) r->Release();
        return r;
    };
    KTestResource* digested[] = {add(eResKind_Material, u"MAT", true), add(eResKind_StaticMesh, u"MESH", true),
                                 add(eResKind_AnimMesh, u"ANIM", true), add(eResKind_Sound, u"SOUND", true)};
    // This one gives its reference back like the digested four. That it survives shows both that
    // the kind decides and that Release alone does not destroy a resource.
    KTestResource* skeletal = add(eResKind_SkeletalMesh, u"SKEL", true);
    KTestResource* held = add(eResKind_Material, u"HELD", false);
    ASSERT_EQ(ConstructWindow(&m_Engine, &m_Viewport), 0);
    ASSERT_EQ(ReleaseWindow(&m_Viewport), 0);
    // The objects are read after they were digested, so this relies on destruction being a mark on
    // the object whose memory is still there.
    for (KTestResource* r : digested) EXPECT_TRUE(r->IsDestroyed()) << r->m_nKind;
    EXPECT_FALSE(skeletal->IsDestroyed());
    EXPECT_FALSE(held->IsDestroyed());
    // Gives back the reference that add kept for the held material, before the environment drops
    // everything.
    held->Release();
    resources.DropAllResources();
}

TEST_F(GameWindowTest, ALostDeviceIsRebuiltOnceTheRendererSaysItMay) {
    ASSERT_EQ(ConstructWindow(&m_Engine, &m_Viewport), 0);
    KD3DInterface* renderer = Renderer();
    renderer->SetTextureFilter(1);
    renderer->SetLightScale(0.5f);
    Renderer()->SetCurrentEffect(KBasicString(u"shan1"));
    // Compared by id: the allocator may hand the new window the old address.
    const uint32_t firstId = m_Viewport.GetWindowRecord()->hWnd->Id();
    EXPECT_EQ(CheckDeviceLost(&m_Engine, &m_Viewport), 0);  // nothing lost

    // The argument is the number of checks that still find the device not ready. With 2, the two
    // checks below return 0 and the third one rebuilds and returns 1.
    renderer->GetDevice()->InjectDeviceLost(2);
    EXPECT_EQ(renderer->Present(m_Viewport.GetWindowRecord()), 0);
    EXPECT_EQ(renderer->IsDeviceLost(), 1u);
    // While the device cannot be rebuilt yet the loop only waits.
    EXPECT_EQ(CheckDeviceLost(&m_Engine, &m_Viewport), 0);
    EXPECT_EQ(CheckDeviceLost(&m_Engine, &m_Viewport), 0);
    // The capture starts just before the check that rebuilds, so the release line found in it
    // belongs to this rebuild.
    KLogCapture log;
    EXPECT_EQ(CheckDeviceLost(&m_Engine, &m_Viewport), 1);
    EXPECT_EQ(Renderer(), renderer);  // the same renderer, a new window and device
    EXPECT_EQ(renderer->IsDeviceLost(), 0u);
    EXPECT_EQ(m_nSystems, 2);         // the adapter is read again
    ASSERT_NE(m_Viewport.GetWindowRecord()->hWnd, nullptr);
    EXPECT_NE(m_Viewport.GetWindowRecord()->hWnd->Id(), firstId);
    EXPECT_EQ(renderer->GetDevice()->TestCooperativeLevel(), GfxResult::Ok);
    EXPECT_EQ(renderer->GetTextureFilter(), 1u);  // settings survive
    // The renderer's own field would survive without any work, but the device is new. Reading the
    // sampler state from the device proves that the rebuild applied the filter again.
    EXPECT_EQ(renderer->GetDevice()->GetSamplerState(0, GfxSamplerState::MinFilter), GfxFilter::Point);
    KBasicString effect;
    renderer->GetCurrentEffectName(effect);
    EXPECT_EQ(effect, u"shan1");
    EXPECT_TRUE(log.Contains(u"KD3D:: D3D device released.\n"));
    EXPECT_EQ(renderer->Present(m_Viewport.GetWindowRecord()), 1);
}

TEST_F(GameWindowTest, AScreenModeRequestRebuildsTheWindowInThatMode) {
    ASSERT_EQ(ConstructWindow(&m_Engine, &m_Viewport), 0);
    // The request changes nothing yet; it posts a message, and the rebuild happens when that
    // message is handled.
    EXPECT_EQ(Renderer()->RequestScreenMode(m_Viewport.GetWindowRecord(), 0, 128, 80), 1);
    WindowMessage message;
    bool requested = false;
    while (PeekWindowMessage(&message)) requested = requested || message.message == WindowMsg::ToggleScreenMode;
    ASSERT_TRUE(requested);
    // The dialogs are placed again on the new screen.
    KWindowManager* windows = m_Singletons.Fresh<KWindowManager>();
    // The static pointer starts as null for this test. If the toggle fills it, the material is
    // destroyed at the end, before the scope puts the former pointer back.
    ValueScope<KMaterialProperity*> background(CCommonResource::s_pLoadingBackgroundMaterial, nullptr);
    EXPECT_EQ(OnToggleScreenMode(&m_Engine, &m_Viewport), 1);
    // The requested size is written back into the graphic settings, not just used for the new
    // window.
    EXPECT_EQ(m_pGraphics->m_nWidth, 128);
    EXPECT_EQ(m_Viewport.GetWindowRecord()->nWidth, 128);
    EXPECT_EQ(Renderer()->GetPresentParameters().BackBufferHeight, 80u);
    EXPECT_EQ(windows->m_nScreenWidth, 128);
    EXPECT_EQ(windows->m_nScreenHeight, 80);
    if (CCommonResource::s_pLoadingBackgroundMaterial) CCommonResource::s_pLoadingBackgroundMaterial->Destroy();
}

TEST_F(GameWindowTest, ADeviceThatCannotBeMadeEndsTheStartUpWithAMessage) {
    m_bRefuseDevice = true;
    KLogCapture log;
    int result = 0;
    // A refused device must come back as -1, not as an exception. If one did escape, result would
    // stay 0 and the next check would fail as well.
    EXPECT_NO_THROW(result = ConstructWindow(&m_Engine, &m_Viewport));
    EXPECT_EQ(result, -1);
    // Two layers report the same failure: the renderer names the device error, then the window
    // code says that the start-up step failed.
    EXPECT_TRUE(log.Contains(u"D3D CreateDevice error! D3DERR_NOTAVAILABLE\n")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"RenderInterface CreateDevice Error.... \n")) << log.Dump();
    // Releasing has to cope with a window whose build stopped half way.
    EXPECT_EQ(ReleaseWindow(&m_Viewport), 0);
}

// Empties the queue, so that messages left over from building the window are not mistaken for
// those a test posts.
void DrainWindowMessages() {
    WindowMessage message;
    while (PeekWindowMessage(&message)) {
    }
}

TEST_F(GameWindowTest, TheMainLoopRebuildsALostDeviceOnceAfterTheFrame) {
    // The pass at the end of a frame sleeps; under this scope that moves the test clock, which the
    // pacing test below measures.
    TestClockScope clock;
    ASSERT_EQ(ConstructWindow(&m_Engine, &m_Viewport), 0);
    Window* first = m_Viewport.GetWindowRecord()->hWnd;
    const uint32_t firstId = first->Id();  // the address may be reused by the new window
    EXPECT_EQ(m_Engine.m_hMainWindow, first);
    SMainLoopPacing pacing;
    EXPECT_EQ(EndFramePass(&m_Engine, &m_Viewport, &pacing), 0);

    // Without an argument the device is ready again at the first check, so a single pass both
    // notices the loss and rebuilds.
    Renderer()->GetDevice()->InjectDeviceLost();
    EXPECT_EQ(Renderer()->Present(m_Viewport.GetWindowRecord()), 0);
    EXPECT_EQ(EndFramePass(&m_Engine, &m_Viewport, &pacing), 1);
    EXPECT_EQ(m_nSystems, 2);
    Window* second = m_Viewport.GetWindowRecord()->hWnd;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->Id(), firstId);
    EXPECT_EQ(m_Engine.m_hMainWindow, second);  // the engine follows the window
    EXPECT_EQ(g_pActiveViewport, &m_Viewport);
    // One rebuild per loss: the next passes find nothing to do.
    EXPECT_EQ(EndFramePass(&m_Engine, &m_Viewport, &pacing), 0);
    EXPECT_EQ(EndFramePass(&m_Engine, &m_Viewport, &pacing), 0);
    EXPECT_EQ(m_nSystems, 2);
    EXPECT_EQ(Renderer()->Present(m_Viewport.GetWindowRecord()), 1);

    // ReleaseWindow receives only the viewport, so the global engine pointer has to name the
    // fixture's engine before its window handle can be expected to be cleared.
    ValueScope<KEngine*> mainEngine(g_pKEngine, &m_Engine);
    EXPECT_EQ(ReleaseWindow(&m_Viewport), 0);
    EXPECT_EQ(m_Engine.m_hMainWindow, nullptr);  // no handle of a destroyed window
}

TEST_F(GameWindowTest, MessagesRebuildTheWindowForAScreenModeAndEndTheLoopOnQuitOrClose) {
    ASSERT_EQ(ConstructWindow(&m_Engine, &m_Viewport), 0);
    DrainWindowMessages();
    // A marker value: it must stay untouched while the loop goes on and be overwritten only by the
    // quit message. The return value is 1 to go on, 0 to end, and -1 when a rebuild failed.
    int32_t code = -7;
    EXPECT_EQ(DispatchWindowMessages(&m_Engine, &m_Viewport, &code), 1);

    // 1038: the window is rebuilt in the requested mode, once.
    EXPECT_EQ(Renderer()->RequestScreenMode(m_Viewport.GetWindowRecord(), 0, 128, 80), 1);
    EXPECT_EQ(DispatchWindowMessages(&m_Engine, &m_Viewport, &code), 1);
    EXPECT_EQ(m_nSystems, 2);
    EXPECT_EQ(m_Viewport.GetWindowRecord()->nWidth, 128);
    EXPECT_EQ(Renderer()->GetPresentParameters().BackBufferHeight, 80u);
    EXPECT_EQ(m_Engine.m_hMainWindow, m_Viewport.GetWindowRecord()->hWnd);
    // 1037 belongs to the renderer's video player: no rebuild, the loop goes on.
    ASSERT_TRUE(PostWindowMessage(m_Viewport.GetWindowRecord()->hWnd, WindowMsg::VideoEvent));
    EXPECT_EQ(DispatchWindowMessages(&m_Engine, &m_Viewport, &code), 1);
    EXPECT_EQ(m_nSystems, 2);
    EXPECT_EQ(code, -7);

    // A quit message ends the loop with its code.
    PostQuitMessage(3);
    EXPECT_EQ(DispatchWindowMessages(&m_Engine, &m_Viewport, &code), 0);
    EXPECT_EQ(code, 3);
}

TEST_F(GameWindowTest, ClosingTheWindowGoesByTheGameState) {
    ASSERT_EQ(ConstructWindow(&m_Engine, &m_Viewport), 0);
    DrainWindowMessages();
    ValueScope<KEngine*> mainEngine(g_pKEngine, &m_Engine);
    // The state the engine is in when the close message arrives, whether input is locked, and the
    // state expected afterwards.
    struct Case {
        const char* name;
        GameStateBase* state;
        bool locked;
        GameStateBase* after;
    } const cases[] = {
        {"login screens: shut down at once", GameState_Login::Instance(), false, GameState_Shutdown::Instance()},
        {"playing, input locked: shut down", GameState_Playing::Instance(), true, GameState_Shutdown::Instance()},
        // (With a system menu it asks first: SystemMenuTest.)
        {"playing without a system menu: shut down", GameState_Playing::Instance(), false,
         GameState_Shutdown::Instance()},
    };
    for (const Case& c : cases) {
        // Straight into the state, without its BeginState.
        m_Engine.SetCurrentState(c.state);
        CInputManager::Instance()->m_bLockSwitch = c.locked ? 1 : 0;
        ASSERT_TRUE(PostWindowMessage(m_Viewport.GetWindowRecord()->hWnd, WindowMsg::Close));
        // Closing does not end the loop by itself. The dispatch still returns 1 and only the
        // engine's state changes; the loop ends later through m_bQuit.
        EXPECT_EQ(DispatchWindowMessages(&m_Engine, &m_Viewport), 1) << c.name;
        EXPECT_EQ(m_Engine.GetState(), c.after) << c.name;
        // Unlocked again here, so the singleton does not carry the lock into the next case or
        // another test.
        CInputManager::Instance()->m_bLockSwitch = 0;
    }
    // The shutdown state's first frame ends the loop.
    m_Engine.ChangeState(GameState_Shutdown::Instance());
    m_Engine.Process();
    EXPECT_EQ(m_Engine.m_bQuit, 1);
    // The engine must let go of its current state before the state instances are released, or it
    // would keep a pointer to a deleted one.
    m_Engine.SetCurrentState(nullptr);
    GameState_Login::ReleaseInstance();
    GameState_Playing::ReleaseInstance();
    GameState_Shutdown::ReleaseInstance();
}

TEST_F(GameWindowTest, TheWindowedBrightnessDarkensWithABoardThatARebuildReplaces) {
    // The alpha is (100 - brightness) x 2.55 with the fraction cut off: 50 gives 127.5 and so 127,
    // and 0 gives the full 255. From 100 upwards there is nothing to darken and the alpha stays 0.
    const struct {
        uint8_t brightness;
        uint8_t alpha;
    } cases[] = {{100, 0}, {0, 255}, {50, 127}, {140, 0}, {255, 0}};
    for (const auto& c : cases) EXPECT_EQ(KGraphicManager::OverlayAlpha(c.brightness), c.alpha) << int(c.brightness);

    m_pGraphics->m_byBrightness = 60;
    ASSERT_EQ(ConstructWindow(&m_Engine, &m_Viewport), 0);
    KBoardTransition* first = GetBrightnessOverlay();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_byAlpha, 102);  // (100 - 60) x 2.55
    ASSERT_EQ(ResetWindow(&m_Engine, &m_Viewport), 1);
    KBoardTransition* second = GetBrightnessOverlay();
    ASSERT_NE(second, nullptr);
    // The first board may be gone by now, so it is compared by address and never read. The new
    // board may sit at the same address, in which case finding it in the list is correct.
    EXPECT_FALSE(CTransitionManager::Instance()->IsTransitionExist(first) && first != second);
    // Counts how often the new board is listed. Two entries would darken the picture twice.
    int32_t boards = 0;
    for (int32_t i = 0; i < CTransitionManager::Instance()->m_vecTopLevel.Count(); ++i)
        if (CTransitionManager::Instance()->m_vecTopLevel[i] == second) ++boards;
    EXPECT_EQ(boards, 1);

    // Command 32771 rebuilds the window in the other mode.
    EXPECT_FALSE(IsWindowRebuilding());
    const int32_t windowed = m_pGraphics->m_bWindowed;
    // The message goes straight to the window procedure without passing through the queue.
    WindowMessage toggle;
    toggle.message = WindowMsg::Command;
    toggle.wParam = kCommandToggleFullScreen;
    EXPECT_EQ(GameWindowProc(&m_Engine, &m_Viewport, toggle), 0);
    EXPECT_EQ(m_pGraphics->m_bWindowed, windowed ? 0 : 1);
    // The rebuilding mark has to be cleared once the command is done.
    EXPECT_FALSE(IsWindowRebuilding());
}

TEST_F(GameWindowTest, ARebuildThatFailsEndsTheLoopWithTheReason) {
    TestClockScope clock;
    ASSERT_EQ(ConstructWindow(&m_Engine, &m_Viewport), 0);
    DrainWindowMessages();
    // Set only after the first window was built, so the start-up succeeds and the rebuild is what
    // fails.
    m_bRefuseDevice = true;
    KLogCapture log;
    SMainLoopPacing pacing;
    Renderer()->GetDevice()->InjectDeviceLost();
    EXPECT_EQ(Renderer()->Present(m_Viewport.GetWindowRecord()), 0);
    int result = 0;
    EXPECT_NO_THROW(result = EndFramePass(&m_Engine, &m_Viewport, &pacing));
    EXPECT_EQ(result, -1);
    // The reason is also kept as a text that can be asked for after the loop has ended.
    EXPECT_EQ(GetGameWindowError(), u"RenderInterface CreateDevice Error.... \n");
    EXPECT_TRUE(log.Contains(u"RenderInterface CreateDevice Error.... \n")) << log.Dump();

    // The same for a screen-mode request.
    EXPECT_EQ(Renderer()->RequestScreenMode(m_Viewport.GetWindowRecord(), 0, 128, 80), 1);
    EXPECT_EQ(DispatchWindowMessages(&m_Engine, &m_Viewport), -1);
}

TEST_F(GameWindowTest, EachPassSleeps100MsWhileHiddenAndOtherwiseYieldsAtMostEveryTenthOfASecond) {
    TestClockScope clock;
    TestClock& c = clock.Clock();
    SMainLoopPacing pacing;
    ASSERT_EQ(ConstructWindow(&m_Engine, &m_Viewport), 0);  // the fixture's window is hidden
    // The test clock moves when the pass sleeps, so the difference in ticks is the time slept: two
    // hidden passes make 2 x 100 ms.
    uint32_t before = c.tickMs;
    EXPECT_EQ(EndFramePass(&m_Engine, &m_Viewport, &pacing), 0);
    EXPECT_EQ(EndFramePass(&m_Engine, &m_Viewport, &pacing), 0);
    EXPECT_EQ(c.tickMs - before, 200u);
    ASSERT_EQ(ReleaseWindow(&m_Viewport), 0);

    GetGameWindowSettings().bVisible = true;
    ASSERT_EQ(ConstructWindow(&m_Engine, &m_Viewport), 0);
    if (!m_Viewport.GetWindowRecord()->hWnd->IsVisible()) GTEST_SKIP() << "this video driver shows no window";
    struct Step {
        uint32_t advanceMs;
        uint32_t sleptMs;  // what the pass itself sleeps
    };
    // The steps share one clock and one pacing record, so they build on each other. The first pass
    // yields for 1 ms. The third comes at most 99 ms after that, still under a tenth of a second;
    // 150 ms more pass the limit and yield again, and 20 ms later it is too early once more.
    const Step steps[] = {{0, 1}, {0, 0}, {98, 0}, {150, 1}, {20, 0}};
    for (const Step& step : steps) {
        c.Advance(step.advanceMs);
        before = c.tickMs;
        EXPECT_EQ(EndFramePass(&m_Engine, &m_Viewport, &pacing), 0);
        EXPECT_EQ(c.tickMs - before, step.sleptMs) << "after " << step.advanceMs << " ms";
    }
    // The interval is the 32-bit float 0.1 (0.1000000015 s): a pass a hair
    // over a tenth of a second after the last yield does not yield yet.
    struct Since {
        double seconds;
        uint32_t sleptMs;
    } const since[] = {{0.1000000005, 0}, {0.1000000025, 1}};
    for (const Since& s : since) {
        // The clock counts whole milliseconds and cannot produce gaps this fine, so the time of
        // the last yield is set by hand. Measured against a double 0.1, the first gap would
        // already yield and the case would fail.
        pacing.dLastYield = GetElapsedSeconds() - s.seconds;
        before = c.tickMs;
        EXPECT_EQ(EndFramePass(&m_Engine, &m_Viewport, &pacing), 0);
        EXPECT_EQ(c.tickMs - before, s.sleptMs) << s.seconds << " s since the last yield";
    }
}

// No fixture is used, so this runs even where there is no video. The year is written as year -
// 1900 without a fixed width: 1999 gives 99, 2009 gives 109 and 2026 gives 126. The other fields
// are padded to two digits, so 9 seconds becomes 09.
TEST(ScreenShotNameTest, TheNameCountsYearsFrom1900) {
    struct Case {
        uint16_t year, month, day, hour, minute, second;
        const char16_t* name;
    };
    const Case cases[] = {
        {2026, 3, 5, 14, 7, 9, u"..\\Game\\Screenshots\\shot1260305_140709.jpg"},
        {1999, 12, 31, 23, 59, 58, u"..\\Game\\Screenshots\\shot991231_235958.jpg"},
        {2009, 1, 4, 0, 0, 0, u"..\\Game\\Screenshots\\shot1090104_000000.jpg"},
    };
    for (const Case& c : cases) {
        SystemTime t;
        t.wYear = c.year;
        t.wMonth = c.month;
        t.wDay = c.day;
        t.wHour = c.hour;
        t.wMinute = c.minute;
        t.wSecond = c.second;
        EXPECT_EQ(KOrvansInputMapper::MakeScreenShotName(t), c.name);
    }
    // Without a renderer nothing is saved.
    ValueScope<KRenderInterface*> noRenderer(g_KRenderInterface, nullptr);
    EXPECT_EQ(KOrvansInputMapper::TakeScreenShot(), 0);
}

}  // namespace
