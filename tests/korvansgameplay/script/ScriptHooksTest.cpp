// The scripts' face to the pawns and the ghost NPCs (base/ScriptHooks.h):
// set by the script area when the program loads, and answering nothing
// without it, so a pawn then runs no script and nothing breaks.
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "ValueScope.h"
#include "base/ScriptHooks.h"
#include "script/ScriptController.h"

namespace {

// Exercises the static function pointers through which pawns reach the scripts, first as set at
// program load and then with several of them null. One test reads the pointers directly, one takes
// a controller from creation by name to its end, and one runs a pawn through enable, tick, event
// and destroy with no script behind it. The pointers are shared by the whole program, so the last
// test replaces them only through scope objects.
class ScriptHooksTest : public ScriptTestFixture {};

TEST_F(ScriptHooksTest, TheScriptAreaSetsEveryHookWhenTheProgramLoads) {
    const struct {
        const char* name;
        bool set;
    } hooks[] = {
        {"Tick", SScriptHooks::s_pfnTick != nullptr},
        {"Reset", SScriptHooks::s_pfnReset != nullptr},
        {"SetCurrentIndex", SScriptHooks::s_pfnSetCurrentIndex != nullptr},
        {"IsPlaying", SScriptHooks::s_pfnIsPlaying != nullptr},
        {"InProgress", SScriptHooks::s_pfnInProgress != nullptr},
        {"OnEvent", SScriptHooks::s_pfnOnEvent != nullptr},
        {"IsLive", SScriptHooks::s_pfnIsLive != nullptr},
        {"End", SScriptHooks::s_pfnEnd != nullptr},
        {"CreateController", SScriptHooks::s_pfnCreateController != nullptr},
        {"UseScript", SScriptHooks::s_pfnUseScript != nullptr},
        {"ForgetWaitPawn", SScriptHooks::s_pfnForgetWaitPawn != nullptr},
        {"ShaderNameByType", SScriptHooks::s_pfnShaderNameByType != nullptr},
        {"ClearScriptList", SScriptHooks::s_pfnClearScriptList != nullptr},
        {"LoadScript", SScriptHooks::s_pfnLoadScript != nullptr},
    };
    // EXPECT carries on after a failure, so one run names every hook left unset.
    for (const auto& hook : hooks) EXPECT_TRUE(hook.set) << hook.name;
}

TEST_F(ScriptHooksTest, TheFaceReachesTheManagerAndEndsAControllerOnce) {
    // Two Probe lines give the list indexes 0 and 1, so below index 1 is accepted and 7 is
    // refused.
    EXPECT_EQ(Load("S.Scp", u"BEGIN_SCRIPT S\nProbe\nProbe\nEND_SCRIPT\n"), 0);
    EXPECT_EQ(SScriptHooks::CreateController(KBasicString(u"none")), nullptr);
    EXPECT_EQ(SScriptHooks::LoadScript(KBasicString(u"..\\RiriData\\ClientSide1\\Missing.Scp")), -1);
    EXPECT_EQ(std::u16string(SScriptHooks::ShaderNameByType(0).View()), u"shan2");

    KScriptController* c = SScriptHooks::CreateController(KBasicString(u"S"));
    // ASSERT stops the test here on null, since later lines read through c.
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(SScriptHooks::IsPlaying(c));
    EXPECT_TRUE(SScriptHooks::IsLive(c));
    SScriptHooks::SetCurrentIndex(c, 1);
    EXPECT_EQ(c->m_nCurIndex, 1);
    SScriptHooks::SetCurrentIndex(c, 7);  // outside the list: stays
    EXPECT_EQ(c->m_nCurIndex, 1);
    // End sets the pointer it is given to null, so a second copy is needed to ask about the
    // controller afterwards.
    KScriptController* held = c;
    SScriptHooks::End(c);
    EXPECT_EQ(c, nullptr);
    EXPECT_FALSE(SScriptHooks::IsLive(held));  // destroyed, still allocated until the sweep
    SScriptHooks::End(held);                   // a second end destroys nothing
    EXPECT_EQ(held, nullptr);

    SScriptHooks::ClearScriptList(1);
    // The same name gave a controller above, so null here shows that the list was emptied.
    EXPECT_EQ(SScriptHooks::CreateController(KBasicString(u"S")), nullptr);
}

TEST_F(ScriptHooksTest, WithoutTheScriptsAPawnRunsNoScriptAndTheFaceAnswersNothing) {
    EXPECT_EQ(Load("S.Scp", u"BEGIN_SCRIPT S\nProbe\nEND_SCRIPT\n"), 0);
    // S is loaded before the hooks go, so a null controller below comes from the null hook and not
    // from an unknown name.
    ValueScope<int (*)(KScriptController*, double, KPawnBase*)> tick(SScriptHooks::s_pfnTick, nullptr);
    ValueScope<void (*)(KScriptController*)> reset(SScriptHooks::s_pfnReset, nullptr);
    ValueScope<bool (*)(const KScriptController*)> playing(SScriptHooks::s_pfnIsPlaying, nullptr);
    ValueScope<bool (*)(const KScriptController*)> live(SScriptHooks::s_pfnIsLive, nullptr);
    ValueScope<void (*)(KScriptController*)> end(SScriptHooks::s_pfnEnd, nullptr);
    ValueScope<KScriptController* (*)(const KBasicString&)> create(SScriptHooks::s_pfnCreateController, nullptr);
    ValueScope<void (*)(KPawnBase*)> forget(SScriptHooks::s_pfnForgetWaitPawn, nullptr);
    ValueScope<KBasicString (*)(int32_t)> shader(SScriptHooks::s_pfnShaderNameByType, nullptr);
    ValueScope<int (*)(const KBasicString&)> load(SScriptHooks::s_pfnLoadScript, nullptr);

    EXPECT_EQ(SScriptHooks::CreateController(KBasicString(u"S")), nullptr);
    // The same -1 as for a missing file with the hooks set, so a caller can't tell the two apart.
    EXPECT_EQ(SScriptHooks::LoadScript(KBasicString(u"..\\RiriData\\ClientSide1\\S.Scp")), -1);
    // Type 0 gives "shan2" when the hook is set.
    EXPECT_TRUE(SScriptHooks::ShaderNameByType(0).IsEmpty());
    EXPECT_FALSE(SScriptHooks::IsPlaying(nullptr));
    EXPECT_EQ(SScriptHooks::Tick(nullptr, 0.1, nullptr), 0);

    ScriptTestPawn* pawn = NewPawn();
    pawn->SetScript(KBasicString(u"S"));
    pawn->EnableScript(1, 0);
    EXPECT_EQ(pawn->GetScriptController(), nullptr);
    EXPECT_EQ(pawn->IsScriptRunning(), 0);
    pawn->ScriptTick(0.1);
    pawn->OnEvent(1);
    // The flag reads 0 although EnableScript was passed 1, since no controller could be made.
    EXPECT_EQ(pawn->m_bEnableScript, 0);
    // The scope objects live until the test's closing brace, so Destroy still runs with the hooks
    // null.
    pawn->Destroy();  // ends its scripts through the face: nothing to end
}

}  // namespace
