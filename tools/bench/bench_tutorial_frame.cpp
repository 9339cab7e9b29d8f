// A frame of the offline tutorial over the null graphics device: the
// manager registry's tick with the tutorial manager registered (its four
// timers all running: the message-box command, the one-second ticker, the
// sub-step timer and the input lock) and the manager's drawing (the lesson
// picture, 20 pointing effects shown), against the same frame with the
// manager taken off the registry: what the tutorial costs a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "core/ManagerManagerer.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "input/InputManager.h"
#include "particles/EmitterManager.h"
#include "scene/KViewport.h"
#include "tutorial/TutorialManager.h"
#include "ui/KWindowManager.h"

namespace {

// Builds a world of null screen, window system, engine state and tutorial manager, then times
// frames in two variants. Both go through the same setup; the reference then has the manager taken
// out of the registry's list and tick timer, so its frames keep the begin, registry tick and end
// but lose the tutorial's share. A checked setup step that fails leaves `ready` false, which
// RunFrames tests before it runs a frame. main compares the two timings.
constexpr int32_t kW = 1024, kH = 768;
constexpr double kFrame = 1.0 / 60.0;
// kFrame in whole microseconds: 1/60 s is 16666.67, rounded up. The registry tick is handed both
// forms, so a new frame rate has to change both constants.
constexpr uint32_t kFrameMicroseconds = 16667;
constexpr int32_t kEffects = 20;
constexpr int32_t kFrames = 600;

struct TutorialFrameWorld : BenchNullScreen {
    // An early return still leaves a fully constructed object, so the destructor runs after a
    // failed setup too. If the screen does not open, `tutorial` is still null there, hence the
    // null tests in the destructor.
    explicit TutorialFrameWorld(bool registered) : withManager(registered) {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_tutorial_frame", kW, kH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        KWindowManager::Instance()->Init();
        CInputManager::Instance();
        CEmitterManager::Instance();
        g_pKEngine = &engine;
        engine.SetCurrentState(GameState_Tutorial::Instance());
        tutorial = CTutorialManager::Instance();
        CManagerManagerer* registry = CManagerManagerer::Instance();
        if (registry->AddAndInitManager(tutorial, 1, 2, 1) != 0) return;
        // A lesson at its first sub-step, every timer on, the lesson
        // picture drawn and the effects shown.
        tutorial->GotoLesson(0);
        tutorial->EnableOneSecondSubStep(1);
        tutorial->EnableFloatTimerSubStep(1, 0.25f, 0);
        tutorial->EnableFloatTimerAutoLockAndUnlock(1.0e6f);
        tutorial->SetRenderPic(KBasicString(u"SYS.014"), 100, 100, 256, 64, 0, 0, -1, -1, 8, 8);
        tutorial->m_bPicOn = 1;
        for (int32_t i = 0; i < kEffects; ++i)
            tutorial->ShowTutorialEffect(uint32_t(i % 30), float(20 * i), 0.0f, float(10 * i), 0.0f, 0);
        if (tutorial->GetTutorialEffectCount() != kEffects) return;
        // Taken off after the full setup, so both variants hold the same lesson, picture and
        // effects in memory. The manager has to leave the vector and the timer of its tick type,
        // since it was entered in the registry for both. It is not destroyed here; the destructor
        // does that through its Destroy branch.
        if (!withManager) {
            registry->m_vecManagers.EraseAt(registry->FindManager(tutorial));
            if (CManagerTimer* timer = registry->GetTimer(tutorial->m_nTickType)) timer->DeleteItem(tutorial);
        }
        ready = true;
    }
    // The engine and the viewport are members and outlive this body, so the globals pointing at
    // them are cleared here. The managers and windows go before the screen and the object system
    // they were set up on.
    ~TutorialFrameWorld() {
        CManagerManagerer* registry = CManagerManagerer::Instance();
        if (tutorial && registry->IsManagerRegistered(tutorial))
            registry->DelAndDestroyManager(tutorial);
        else if (tutorial)
            tutorial->Destroy();
        CManagerManagerer::DestroyAllManager();
        engine.SetCurrentState(nullptr);
        g_pKEngine = nullptr;
        SetActiveViewport(nullptr);
        KWindowManager::Destroy();
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame() {
        BeginFrame(KColor(255, 30, 40, 60));
        CManagerManagerer::Instance()->TickTimeOutManager(kFrame, kFrameMicroseconds);
        if (withManager) tutorial->Render();
        EndFrame();
        // The timed command fires every 0.1 s; armed again at once.
        if (withManager && tutorial->m_nMsgBoxCmd == 0) tutorial->SetMessageBoxTimerCmd(9, 8);
    }

    bool withManager;
    KGamePlayEngine engine;
    KViewport viewport;
    CTutorialManager* tutorial = nullptr;
    bool ready = false;
};

void RunFrames(benchmark::State& state, bool withManager) {
    TutorialFrameWorld world(withManager);
    if (!world.ready) {
        state.SkipWithError("the tutorial frame could not be set up");
        return;
    }
    world.tutorial->SetMessageBoxTimerCmd(9, 8);
    // One iteration is 600 frames, or 10 s of game time, long enough for the one-second and 0.25 s
    // timers to fire many times. The reported time is therefore per 600 frames, while the item
    // rate set below is per frame.
    for (auto _ : state)
        for (int32_t f = 0; f < kFrames; ++f) world.Frame();
    if (withManager && world.tutorial->GetCurrentState()->GetSubStep() < 2) {
        state.SkipWithError("the timers did not advance the lesson");
        return;
    }
    int32_t live = 0;
    // A counted effect can still have a null entry, so the label gives the non-null ones apart
    // from the 20 requested. Each comparison adds 0 or 1.
    for (int32_t i = 0; i < world.tutorial->GetTutorialEffectCount(); ++i) live += world.tutorial->GetTutorialEffect(i) != nullptr;
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
    const std::string effects = std::to_string(kEffects) + " effects (" + std::to_string(live) + " emitters made)";
    state.SetLabel(withManager ? "tutorial frames: 4 timers, picture, " + effects : "the same frames, unregistered");
}

void BM_TutorialFrame(benchmark::State& state) { RunFrames(state, true); }
void BM_FrameWithoutTutorial(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_TutorialFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutTutorial)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The names have to match the registered benchmarks. A ratio of 0.5 lets the tutorial frame
    // take up to twice as long as the reference.
    return KBenchRatioMain(argc, argv, {{"BM_TutorialFrame", "BM_FrameWithoutTutorial", 0.5}});
}
