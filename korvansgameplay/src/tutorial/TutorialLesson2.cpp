// Lesson 2, walking: NPC 52052 walks a short way, pictures show the
// movement keys, and the practice leaves only W, A, S, D and Escape until
// the player walks into the tutorial area trigger of interactive NPC 1054.
#include "tutorial/LessonScript.h"

using namespace lesson;

namespace {
constexpr int32_t kL2StepHelp = 2305;
// W, A, S, D, Escape as DirectInput codes.
constexpr char16_t kL2WalkKeys[] = {0x11, 0x1E, 0x1F, 0x20, 0x01, 0};

// The 0 given to Place() is only a filler for the rotation, since c = 1 keeps the present one. Use
// Place() directly where the actor must face a set way, as the player does with 15000 in step 3.
SLessonAction L2PlaceKept(int32_t actor, float x, float y, float z) {
    SLessonAction action = Place(actor, x, y, z, 0);
    action.c = 1;  // the rotation stays
    return action;
}

// Shared by {1, 3} and the start of step 3, so that both show the same view. Lesson 6 repeats
// these numbers in its own row {3, 1}; a change here does not reach it.
std::vector<SLessonAction> L2Camera() {
    return {Camera(-95, 124, 55, -189, 122, 22), ViewTurn(0, -3488, -32548)};
}

}  // namespace

// The lambda runs once, on the first call, and lets action lists be put together before they go
// into the table. Steps 1 to 3 end in a NextStep() row at their listed size; step 4 has size 0 and
// does its work in its step row.
const SLessonScript& Lesson2Script() {
    static const SLessonScript s_Script = [] {
        SLessonScript script;
        script.nLesson = 2;
        script.vecSteps = {{1, 8, u"DEBUG: OnNextSubStepLesson2 S1 Unknown SubStep"},
                           {2, 8, u"DEBUG: OnNextSubStepLesson2 S2 Unknown SubStep"},
                           {3, 5, u"DEBUG: OnNextSubStepLesson2 S3 Unknown SubStep"},
                           {4, 0, u""}};
        script.strUnknownStep = u"DEBUG: OnNextSubStepLesson2 Unknown Step";
        script.strUnknownBegin = u"DEBUG: OnNextStepLesson2 Unknown Step";
        // Prepared outside the table because a braced list cannot splice in another vector. The
        // result is five actions: zoom and view mode, the two from L2Camera(), then the text.
        std::vector<SLessonAction> step1_3{ZoomOut(eLessonActor_Guide, 0.0f), ViewMode(0)};
        for (const SLessonAction& action : L2Camera()) step1_3.push_back(action);
        step1_3.push_back(Text(17651));
        script.vecRows = {
            {1, 1, {Title(17947), Timer(5)}},
            {1, 2, {TimerOff(), Text(17650)}},
            {1, 3, step1_3},
            {1, 4, {Text(17652)}},
            // The manager's mouse move takes the lesson on from here.
            {1, 5, {Marker(0, u"UIEM03.017", -189, 98, 0), Presentation(u"MouseMove")}},
            {1, 6, {Pass()}},
            {1, 7, {Timer(6), WalkQuestNpc(-189, 145, -189, 98)}},
            {1, 8, {TimerOff(), NextStep()}},
            {2, 1, {Text(17653)}},
            {2, 2, {Presentation(u"SetAniPic NEWBORN.WAS", 1), Presentation(u"SetEnableRenderAniPic", 1), Timer(2)}},
            {2, 3, {TimerOff(), Presentation(u"SetEnableRenderAniPic", 0), Pass()}},
            {2, 4, {Presentation(u"SetAniPic NEWBORN.WAS", 0), Presentation(u"SetEnableRenderAniPic", 1), Timer(6),
                    WalkQuestNpc(-189, 98, -189, 145)}},
            {2, 5, {TimerOff(), Presentation(u"SetEnableRenderAniPic", 0), Pass()}},
            {2, 6, {Text(17962)}},
            {2, 7, {ZoomIn(eLessonActor_Guide), QuestionShownFirst(17654)}},
            {2, 8, {NextStep()}},
            {3, 1, {Text(17654)}},
            // The practice: the trigger's touch takes the lesson to sub-step 3.
            {3, 2, {Window(kL2StepHelp, u"Hide"), Presentation(u"UpdateAllActorHidden"), Stand(), KeysOnly(kL2WalkKeys)}},
            {3, 3, {KeysUnlock(), Stand(), Talk(), Presentation(u"ClearPressKeyBoard"), Pass()}},
            {3, 4, {Text(17655, 18)}},
            {3, 5, {NextStep()}},
        };
        // The quest actor is hidden before it is moved away to (-247, 18), and the player is
        // placed before being shown, so neither is seen to jump. The player takes over (-189,
        // 145), where the quest actor's walk back ended.
        std::vector<SLessonAction> step3{Hide(eLessonActor_Quest), L2PlaceKept(eLessonActor_Quest, -247, 18, 0),
                                         Place(eLessonActor_Player, -189, 145, 0, 15000), Show(eLessonActor_Player),
                                         ZoomOut(eLessonActor_Guide, 0.0f)};
        for (const SLessonAction& action : L2Camera()) step3.push_back(action);
        step3.push_back(ViewMode(1));
        // The trigger NPC is spawned as the step begins, ahead of {3, 2}, which has no timer and
        // no Pass() and waits for its touch.
        step3.push_back(Presentation(u"SpawnInterActiveNPC", 1054));
        // Step 1 stands the quest actor at (-189, 145), the very point from which {1, 7} walks it
        // to (-189, 98); {2, 4} walks it back.
        script.vecStepRows = {
            {1, 0,
             {Presentation(u"DestroyLessonObjects"), Presentation(u"ClearPressKeyBoard"), Hide(eLessonActor_Player),
              L2PlaceKept(eLessonActor_Quest, -189, 145, 0), Show(eLessonActor_Quest)}},
            {2, 0, {}},
            {3, 0, step3},
            {4, 0, {Presentation(u"DestroyLessonObjects"), Presentation(u"ReleaseAniPic"), Finish()}},
        };
        script.vecEnter = {Presentation(u"SetMainPlayer"), Presentation(u"ClearPlayerTarget"),
                           Presentation(u"ClearPlayerCmd")};
        script.vecExit = {Presentation(u"EnableOneSecondSubStep", 0)};
        return script;
    }();
    return s_Script;
}
