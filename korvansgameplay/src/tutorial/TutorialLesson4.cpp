// Lesson 4, talking to NPCs and the course of a quest: NPC 52052's quest
// mark goes through a quest's states while the tutorial talk window shows
// the tutorial's pages; the quest record window; the practice is a click on
// NPC 52052.
#include "tutorial/LessonScript.h"

using namespace lesson;

namespace {
// The page is loaded with an UpdateTutorialData call before Show, as in {1, 7}, {2, 4} and {4, 3}.
// While the window is already open, {2, 7} and {2, 9} change the page without showing it again.
constexpr int32_t kL4Talk = 1024;
// Filled and then shown in {3, 2}, hidden again in {3, 7} once the effects are cleared.
constexpr int32_t kL4QuestRecord = 1030;
constexpr int32_t kL4Functions = 514;
}  // namespace

// Steps 1 to 4 have sub-steps; step 5 has no size entry and consists of its step row alone, which
// finishes the lesson. The table is built once and handed out by reference, so it must hold
// nothing that depends on the player or on one run.
const SLessonScript& Lesson4Script() {
    static const SLessonScript s_Script = [] {
        SLessonScript script;
        script.nLesson = 4;
        // Each size is the number of the row holding NextStep(): 18, 11, 11 and 4. Moving such a
        // row means changing its size here too.
        script.vecSteps = {{1, 18}, {2, 11}, {3, 11}, {4, 4}};
        // The quest mark takes the same course twice, 1, then 0 and 2, then 3, then 0: at {1, 11}
        // to {1, 17} with texts alone, and in step 2 along with the talk pages. Actor positions
        // are tied to each other: the marker of {1, 4} stands at (0, 135), the quest actor's own
        // place, and the practice puts the player at (-189, 125), 20 units from the quest actor at
        // (-189, 145). In {1, 4} OkOff() holds confirmation back until Timer(1.5f) of {1, 5} has
        // led to OkOn() in {1, 6}.
        script.vecRows = {
            {1, 1, {Hide(eLessonActor_Quest), Title(17948), Timer(5)}},
            {1, 2, {TimerOff(), Text(17910), Window(kL4Functions, u"EnalbedDialogFunction", 1)}},
            {1, 3, {Text(17963)}},
            {1, 4, {Text(17901), OkOff(), HelpMoved(-150, 0), ZoomOut(eLessonActor_Guide, 0.0f), ViewMode(0),
                    Camera(-130, 116, 60, -38, 118, 19), ViewTurn(0, -4368, 192), Hide(eLessonActor_Player),
                    Place(eLessonActor_Guide, 3, 185, 0, 16000), Show(eLessonActor_Guide),
                    Place(eLessonActor_Quest, 0, 135, 0, 440), Show(eLessonActor_Quest),
                    Place(eLessonActor_Player, -21, 135, 0, 33000), Show(eLessonActor_Player),
                    Marker(2, u"UIEM03.016", 0, 135, 25), Pass()}},
            {1, 5, {Timer(1.5f)}},
            {1, 6, {OkOn(), TimerOff()}},
            {1, 7, {CameraChase(), ZoomIn(eLessonActor_Quest), Window(kL4Talk, u"UpdateTutorialData_Lesson3"),
                    Window(kL4Talk, u"Show", 18), Presentation(u"AutoLock", 3), Text(17902), HelpMoved(180, 0)}},
            {1, 8, {OkOn(), Window(kL4Talk, u"Hide"), Presentation(u"HideAllEmitter"), Text(17964)}},
            {1, 9, {Text(17911), HelpPlaced(0, -60), Camera(-107, 116, 59, -195, 125, 13), Hide(eLessonActor_Player),
                    Place(eLessonActor_Guide, -219, 98, 0, 40000), Show(eLessonActor_Guide),
                    Place(eLessonActor_Quest, -189, 145, 0, 15000), Show(eLessonActor_Quest)}},
            {1, 10, {Text(17912)}},
            {1, 11, {QuestMark(1), Text(17913)}},
            {1, 13, {QuestMark(0), QuestMark(2), Text(17914)}},
            {1, 15, {QuestMark(3), Text(17915)}},
            {1, 17, {QuestMark(0), Text(17916)}},
            {1, 18, {NextStep()}},
            {2, 1, {QuestMark(1), Text(17917)}},
            {2, 4, {Window(kL4Talk, u"UpdateTutorialData_Lesson4_Accept"), Window(kL4Talk, u"Show", 18),
                    ZoomIn(eLessonActor_Quest), Pass()}},
            {2, 5, {Text(17918)}},
            {2, 6, {QuestMark(0), QuestMark(2), Pass()}},
            {2, 7, {Window(kL4Talk, u"UpdateTutorialData_Lesson4_Process"), Text(17919)}},
            {2, 8, {QuestMark(3), Pass()}},
            {2, 9, {Window(kL4Talk, u"UpdateTutorialData_Lesson4_Complete"), Text(17920)}},
            {2, 10, {QuestMark(0), Pass()}},
            {2, 11, {NextStep()}},
            {3, 1, {TimerOff(), Hide(eLessonActor_Player), Window(kL4Talk, u"Hide"), ZoomOut(eLessonActor_Quest, 1.0f),
                    Effect(14), Text(17921), Hide(eLessonActor_Quest), ZoomIn(eLessonActor_Guide)}},
            {3, 2, {Window(kL4QuestRecord, u"UpdateTutorialData_Lesson4"), Window(kL4QuestRecord, u"Show", 18), Pass()}},
            {3, 3, {Text(17922), QuestMark(1)}},
            {3, 6, {ClearEffects(), Pass()}},
            {3, 7, {Window(kL4QuestRecord, u"Hide"), Text(17923)}},
            {3, 8, {Text(17961)}},
            {3, 9, {HelpPlaced(0, 60), Question(17880)}},
            {3, 10, {Pass()}},
            {3, 11, {NextStep()}},
            // The practice: a click on NPC 52052 takes the lesson to sub-step 2.
            {4, 1, {Presentation(u"UpdateAllActorHidden"), Presentation(u"EnalbedAllDialogFunction", 0), Stand(),
                    QuestMark(0), Place(eLessonActor_Player, -189, 125, 0, -15000), Show(eLessonActor_Player),
                    Place(eLessonActor_Quest, -189, 145, 0, 15000), Show(eLessonActor_Quest),
                    ZoomOut(eLessonActor_Player, 1.0f), CentreText(17904)}},
            {4, 2, {CentreTextOff(), Stand(), Talk(), Timer(0.5f)}},
            {4, 3, {TimerOff(), Window(kL4Talk, u"UpdateTutorialData_Lesson3"), Window(kL4Talk, u"Show", 18),
                    ZoomIn(eLessonActor_Quest), Text(17881)}},
            {4, 4, {NextStep()}},
        };
        // Reached through the NextStep() of {4, 4}, after the practice talk.
        script.vecStepRows = {{5, 0, {Finish()}}};
        // The practice text of {4, 1} is taken down by {4, 2}, which needs the click on the NPC.
        // This covers a lesson left before that click.
        script.vecExit = {CentreTextOff()};
        return script;
    }();
    return s_Script;
}
