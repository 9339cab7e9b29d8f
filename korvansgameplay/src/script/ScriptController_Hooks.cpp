// The scripts' answers to the pawns and the ghost NPCs (base/ScriptHooks.h),
// set when the program loads.
#include "base/ScriptHooks.h"
#include "script/ScriptController.h"
#include "script/ScriptManager.h"

namespace {

// The constant exists for its initializer: the comma operator runs the assignments one by one and
// yields true at the end. They happen during static initialization, whose order between source
// files is not fixed, so other static initializers can't rely on the hooks being set. The
// controller hooks use their pointer without a test, so callers must pass a live one. The hook for
// SetCurrentIndex drops its result, so callers don't learn that an index was refused.
const bool g_bScriptHooksSet =
    (SScriptHooks::s_pfnTick = [](KScriptController* controller, double dt,
                                  KPawnBase* owner) { return controller->Tick(dt, owner); },
     SScriptHooks::s_pfnReset = [](KScriptController* controller) { controller->Reset(); },
     SScriptHooks::s_pfnSetCurrentIndex = [](KScriptController* controller,
                                             int32_t index) { controller->SetCurrentIndex(index); },
     SScriptHooks::s_pfnIsPlaying = [](const KScriptController* controller) { return controller->IsPlaying() != 0; },
     SScriptHooks::s_pfnInProgress = [](const KScriptController* controller) { return controller->m_bInProgress != 0; },
     SScriptHooks::s_pfnOnEvent = [](KScriptController* controller, int32_t event) { controller->OnEvent(event); },
     SScriptHooks::s_pfnIsLive = [](const KScriptController* controller) { return !controller->IsDestroyed(); },
     SScriptHooks::s_pfnEnd =
         [](KScriptController* controller) {
             // Ending a controller a second time does nothing, as long as the object is still
             // allocated.
             if (!controller->IsDestroyed()) controller->Destroy();
         },
     SScriptHooks::s_pfnCreateController =
         [](const KBasicString& name) { return CScriptManager::Instance()->CreateScriptController(name); },
     SScriptHooks::s_pfnUseScript =
         [](const KBasicString& name, KPawnBase* pawn) { CScriptManager::Instance()->UseScript(name, pawn); },
     SScriptHooks::s_pfnForgetWaitPawn =
         [](KPawnBase* pawn) {
             // With no manager there is no waiting pawn to forget, so the call is dropped without
             // asking for the instance.
             if (CScriptManager::Exists()) CScriptManager::Instance()->ForgetWaitPawn(pawn);
         },
     SScriptHooks::s_pfnShaderNameByType =
         [](int32_t type) { return CScriptManager::Instance()->GetShaderNameByType(type); },
     SScriptHooks::s_pfnClearScriptList = [](int32_t destroy) { CScriptManager::Instance()->ClearScriptList(destroy); },
     SScriptHooks::s_pfnLoadScript = [](const KBasicString& path) { return CScriptManager::Instance()->LoadScript(path); },
     true);

}  // namespace
