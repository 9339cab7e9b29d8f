// The tutorial area's answers to the player's area
// (base/PlayerTutorialHooks.h), set when the program loads.
#include "base/PlayerTutorialHooks.h"
#include "tutorial/KTutorialPlayer.h"
#include "tutorial/TutorialManager.h"

namespace {

// The constant exists for its initialiser: the comma chain stores three function pointers and then
// yields true.
const bool g_bPlayerTutorialHooksSet =
    (SPlayerTutorialHooks::s_pfnBuildDefaultLook =
         [](KActor* spawned, const uint8_t* record, size_t length) {
             // An actor of another class fails the cast, and its record is ignored.
             if (auto* tutorialPlayer = dynamic_cast<KTutorialPlayer*>(spawned))
                 tutorialPlayer->BuildDefaultSkelMesh_Tutorial(record, length);
         },
     SPlayerTutorialHooks::s_pfnSetPlayerId = [](uint64_t id) { CTutorialManager::Instance()->SetPlayerID(id); },
     SPlayerTutorialHooks::s_pfnTutorialPlayer = []() -> KPlayerBase* {
         // Callers must expect null before the manager exists.
         return CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr;
     },
     true);

}  // namespace
