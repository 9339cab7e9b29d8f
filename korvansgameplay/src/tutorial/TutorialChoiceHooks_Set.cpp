// The tutorial answers the common option window's tutorial choices
// (base/TutorialChoiceHooks.h), set when the program loads.
#include "base/GamePlaySettings.h"
#include "base/TutorialChoiceHooks.h"
#include "tutorial/TutorialManager.h"

namespace {

const bool g_bTutorialChoiceHooksSet =
    (STutorialChoiceHooks::s_pfnNewCharChoice =
         [](uint8_t option) {
             CTutorialManager* tutorial = CTutorialManager::Instance();
             if (option == 49) {
                 tutorial->SetCurrentState(CTutorialBeginMovie::Instance());
             } else if (option == 50) {
                 // Skipped: back to spawning the main player (the tutorial
                 // state ends and the network mode returns), then the
                 // report, flushed.
                 if (SGamePlaySettings* game = GamePlaySettings()) game->RequestSpawnMainPlayer();
                 const uint64_t id = tutorial->GetPlayerID();
                 tutorial->C2SCompleteTutorial(uint32_t(id), uint32_t(id >> 32));
             }
         },
     STutorialChoiceHooks::s_pfnLessonEndChoice =
         [](uint8_t option) {
             CTutorialManager* tutorial = CTutorialManager::Instance();
             if (CTutorialState* state = tutorial->GetCurrentState()) {
                 if (option == 65)
                     state->NextSubStep(tutorial);
                 else if (option == 66)
                     state->RestartLesson(tutorial);
             }
         },
     true);

}  // namespace
