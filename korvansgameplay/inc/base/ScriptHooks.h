#pragma once
// What the pawns and the ghost NPCs ask of the scripts without including
// them: the script controllers they hold (one running, the suspended ones,
// a ghost's click controller) and the script manager's loading, starting
// and shader names (docs/scripts.md). The script area's source
// (script/ScriptController_Hooks.cpp) sets the hooks when the program
// loads; without them no script is found, a controller answers as one that
// is not playing, and nothing is loaded.
//
//     m_pScriptController = SScriptHooks::CreateController(name);
//     if (SScriptHooks::IsPlaying(m_pScriptController)) SScriptHooks::Tick(m_pScriptController, dt, this);
//
// Every controller question takes a null controller and answers nothing.
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

class KPawnBase;
class KScriptController;

struct SScriptHooks {
    // ---- one controller (KScriptController) ----
    // Runs commands for the owner: 0 normally, 1 when a command asked for a
    // jump, 2 for a return (Tick).
    static int Tick(KScriptController* controller, double dt, KPawnBase* owner) {
        return controller && s_pfnTick ? s_pfnTick(controller, dt, owner) : 0;
    }
    // Every command re-armed, back to the first (Reset).
    static void Reset(KScriptController* controller) {
        if (controller && s_pfnReset) s_pfnReset(controller);
    }
    // The index becomes current when it lies in the list (SetCurrentIndex).
    static void SetCurrentIndex(KScriptController* controller, int32_t index) {
        if (controller && s_pfnSetCurrentIndex) s_pfnSetCurrentIndex(controller, index);
    }
    // The list is not empty and the index is inside it (IsPlaying).
    static bool IsPlaying(const KScriptController* controller) {
        return controller && s_pfnIsPlaying && s_pfnIsPlaying(controller);
    }
    // The current command is under way (m_bInProgress).
    static bool InProgress(const KScriptController* controller) {
        return controller && s_pfnInProgress && s_pfnInProgress(controller);
    }
    // To the current command (OnEvent).
    static void OnEvent(KScriptController* controller, int32_t event) {
        if (controller && s_pfnOnEvent) s_pfnOnEvent(controller, event);
    }
    // Not destroyed yet (!IsDestroyed).
    static bool IsLive(const KScriptController* controller) {
        return controller && s_pfnIsLive && s_pfnIsLive(controller);
    }
    // Destroys a controller that is not destroyed yet; the pointer becomes null.
    static void End(KScriptController*& controller) {
        if (controller && s_pfnEnd) s_pfnEnd(controller);
        controller = nullptr;
    }

    // ---- the script manager (CScriptManager) ----
    // A new controller of the named script, or null when none is loaded
    // (CreateScriptController); the caller ends it with End.
    static KScriptController* CreateController(const KBasicString& name) {
        return s_pfnCreateController ? s_pfnCreateController(name) : nullptr;
    }
    // Starts the named manager script; the pawn hears event 100 when it ends
    // (UseScript).
    static void UseScript(const KBasicString& name, KPawnBase* pawn) {
        if (s_pfnUseScript) s_pfnUseScript(name, pawn);
    }
    // The pawn waits for no manager script any more (ForgetWaitPawn, when the
    // manager exists).
    static void ForgetWaitPawn(KPawnBase* pawn) {
        if (s_pfnForgetWaitPawn) s_pfnForgetWaitPawn(pawn);
    }
    // The shader of a map's shader type (GetShaderNameByType); empty without.
    static KBasicString ShaderNameByType(int32_t type) {
        return s_pfnShaderNameByType ? s_pfnShaderNameByType(type) : KBasicString();
    }
    // Every script removed, with the flag its commands destroyed (ClearScriptList).
    static void ClearScriptList(int32_t destroy) {
        if (s_pfnClearScriptList) s_pfnClearScriptList(destroy);
    }
    // One script file read into the table (LoadScript): -1 when it cannot
    // be opened, else the number of refused lines.
    static int LoadScript(const KBasicString& path) { return s_pfnLoadScript ? s_pfnLoadScript(path) : -1; }

    static inline int (*s_pfnTick)(KScriptController* controller, double dt, KPawnBase* owner) = nullptr;
    static inline void (*s_pfnReset)(KScriptController* controller) = nullptr;
    static inline void (*s_pfnSetCurrentIndex)(KScriptController* controller, int32_t index) = nullptr;
    static inline bool (*s_pfnIsPlaying)(const KScriptController* controller) = nullptr;
    static inline bool (*s_pfnInProgress)(const KScriptController* controller) = nullptr;
    static inline void (*s_pfnOnEvent)(KScriptController* controller, int32_t event) = nullptr;
    static inline bool (*s_pfnIsLive)(const KScriptController* controller) = nullptr;
    static inline void (*s_pfnEnd)(KScriptController* controller) = nullptr;
    static inline KScriptController* (*s_pfnCreateController)(const KBasicString& name) = nullptr;
    static inline void (*s_pfnUseScript)(const KBasicString& name, KPawnBase* pawn) = nullptr;
    static inline void (*s_pfnForgetWaitPawn)(KPawnBase* pawn) = nullptr;
    static inline KBasicString (*s_pfnShaderNameByType)(int32_t type) = nullptr;
    static inline void (*s_pfnClearScriptList)(int32_t destroy) = nullptr;
    static inline int (*s_pfnLoadScript)(const KBasicString& path) = nullptr;
};
