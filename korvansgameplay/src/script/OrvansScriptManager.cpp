/*
 * Creates one prototype object for each script command class in a fixed table and hands it to the
 * shared CScriptManager. Init walks the table from first to last, so the manager receives the
 * prototypes in the table's order. The prototypes are not kept here; what stays behind is a
 * file-wide count, which Init restarts and RegisteredCount reads back. Init therefore has to run
 * before the count means anything.
 */
#include "script/OrvansScriptManager.h"

#include "core/KException.h"
#include "script/MovieActorScriptCmds.h"
#include "script/MovieScriptCmds.h"
#include "script/OrvansScriptCmds.h"
#include "script/OrvansScriptCmds_Ghost.h"
#include "script/ScriptManager.h"

namespace {
// Counts the prototypes handed over by the latest Init, not a total over several calls. It reads 0
// until Init has run.
int32_t g_nOrvansScriptPrototypes = 0;
}

int KOrvansScriptManager::Init() {
    K_GUARD_BEGIN
    // The keyword table's order.
    static KRuntimeClass* const kCommands[] = {
        KRUNTIME_CLASS(KScriptMoveTo),                 // 1
        KRUNTIME_CLASS(KScriptTurnTo),                 // 2
        KRUNTIME_CLASS(KScriptZoom),                   // 3
        KRUNTIME_CLASS(KScriptPlayMotion),             // 4
        KRUNTIME_CLASS(KScriptHideAllPlayer),          // 5
        KRUNTIME_CLASS(KScriptMovieMode),              // 6
        KRUNTIME_CLASS(KScriptCameraShader),           // 7
        KRUNTIME_CLASS(KScriptPauseInput),             // 8
        KRUNTIME_CLASS(KScriptPauseLoginMouse),        // 9
        KRUNTIME_CLASS(KScriptMoveToForLogin),         // 10
        KRUNTIME_CLASS(KScriptSetBoundingBoxForLogin), // 11
        KRUNTIME_CLASS(KScriptGuideTip),               // 12
        KRUNTIME_CLASS(KScriptJumpByGuideTip),         // 13
        KRUNTIME_CLASS(KScriptRestartScript),          // 14
        KRUNTIME_CLASS(KScriptJumpToScript),           // 15
        KRUNTIME_CLASS(KScriptCameraBlend),            // 16
        KRUNTIME_CLASS(KScriptG_JumpToScript),         // 17
        KRUNTIME_CLASS(KScriptG_MoveTo),               // 18
        KRUNTIME_CLASS(KScriptG_TurnTo),               // 19
        KRUNTIME_CLASS(KScriptG_SetDefMotionAndRunRate), // 20
        KRUNTIME_CLASS(KScriptG_SetDefaultMotion),     // 21
        KRUNTIME_CLASS(KScriptG_SetShowOrHide),        // 22
        KRUNTIME_CLASS(KScriptG_SetGravityState),      // 23
        KRUNTIME_CLASS(KScriptG_SetMarkBit),           // 24
        KRUNTIME_CLASS(KScriptG_SetScenePathCrtlActor), // 25
        KRUNTIME_CLASS(KScriptG_SetCurrentSpeed),      // 26
        KRUNTIME_CLASS(KScriptG_UseStack),             // 27
        KRUNTIME_CLASS(KScriptG_HappyTime),            // 28
        KRUNTIME_CLASS(KScriptG_SetFollowWho),         // 29
        KRUNTIME_CLASS(KScriptG_WaitEvent),            // 30
        KRUNTIME_CLASS(KScriptG_ByTimeSetSpeed),       // 31
        KRUNTIME_CLASS(KScriptMMJumpToScript),         // 32
        KRUNTIME_CLASS(KScriptMMSetActorMoveTo),       // 33
        KRUNTIME_CLASS(KScriptMMSetActorTurnTo),       // 34
        KRUNTIME_CLASS(KScriptMMSpawnActor),           // 35
        KRUNTIME_CLASS(KScriptMMRemovActor),           // 36
        KRUNTIME_CLASS(KScriptMMSetActorDefaultMotionAndRunRate), // 37
        KRUNTIME_CLASS(KScriptMMSetActorCurrentSpeed), // 38
        KRUNTIME_CLASS(KScriptMMSetActorSpeak),        // 39
        KRUNTIME_CLASS(KScriptMMSetActorGravityState), // 40
        KRUNTIME_CLASS(KScriptMMByTimeSetSpeed),       // 41
        KRUNTIME_CLASS(KScriptMovieFunction),          // 42
        KRUNTIME_CLASS(KScriptMovieWait),              // 43
        KRUNTIME_CLASS(KScriptMovieSpeak),             // 44
        KRUNTIME_CLASS(KScriptMovieTxt),               // 45
        KRUNTIME_CLASS(KScriptSpeak),                  // 46
        KRUNTIME_CLASS(KScriptCamera),                 // 47
        KRUNTIME_CLASS(KScriptWaitEvent),              // 48
        KRUNTIME_CLASS(KScriptReturn),                 // 49
        KRUNTIME_CLASS(KScriptTempScene),              // 50
    };
    CScriptManager* scripts = CScriptManager::Instance();
    // Without this reset a second Init would add to the first one's count: two full passes over
    // the 50 entries would report 100 instead of 50.
    g_nOrvansScriptPrototypes = 0;
    // Entries go over in table order, so moving a line in kCommands changes the order in which the
    // manager sees the commands. The numbers beside the entries are remarks for the reader; the
    // loop does not use them.
    for (KRuntimeClass* cls : kCommands) {
        // The cast is not checked at run time, so each class put in the table must derive from
        // KScriptCmd.
        auto* prototype = static_cast<KScriptCmd*>(KObject::CreateObject(cls));
        // A class that can't be created is passed over and leaves no gap: if entry 3 failed, entry
        // 4 would be the third one inserted and the count would end at 49.
        if (!prototype) continue;
        // The raw pointer goes to the manager and is not released here. The count rises for each
        // handover, whatever the call returns.
        scripts->InserScriptCmd(prototype);
        ++g_nOrvansScriptPrototypes;
    }
    // Skipped entries do not change this result; a caller that wants to notice them has to compare
    // RegisteredCount with the table's size.
    return 0;
    K_GUARD_END(u"KOrvansScriptManager::Init")
}

int32_t KOrvansScriptManager::RegisteredCount() { return g_nOrvansScriptPrototypes; }
