// Lesson 6, equipment and item use: beside the character state window the
// lesson puts four backpack items on the player while the mouse is held;
// the practice leaves only F1 and Escape until both practice items are used.
#include "tutorial/LessonScript.h"

using namespace lesson;

namespace {
constexpr int32_t kL6Backpack = 775;
constexpr int32_t kL6State = 256;
// The rows only ever clear this window's tutorial data: at the start, after the question of step 9
// and within the practice.
constexpr int32_t kL6Shortcut = 527;
constexpr int32_t kL6Functions = 514;
// F1, Escape as DirectInput codes.
constexpr char16_t kL6PracticeKeys[] = {0x3B, 0x01, 0};

// Equipping a slot puts the item of that backpack slot on the player.
SLessonAction L6Equip(int32_t slot) { return Window(kL6Backpack, u"UsePackItem4Tutorial", slot); }
// Effect 9 beside the shortcut bar, from the screen's right and bottom.
SLessonAction L6BarEffect(int32_t fromRight) { return EffectFromEdge(9, fromRight, 63); }

// Opens the lists of {4, 8} and {10, 4}. It returns a new vector at each call, so both can append
// their own actions without touching the other's.
std::vector<SLessonAction> L6BackpackPageBack() {
    return {Window(kL6Backpack, u"RefreshSwitchPage", 1), Window(kL6Backpack, u"UpdateBackPackBtn")};
}

}  // namespace

// Steps 1 to 9 demonstrate, step 10 is the practice, and step 11 only finishes. The lists that
// start with L6BackpackPageBack() are completed first, because the table copies them as it is
// built; an action appended afterwards would not reach it.
const SLessonScript& Lesson6Script() {
    static const SLessonScript s_Script = [] {
        SLessonScript script;
        script.nLesson = 6;
        // The sizes match the NextStep() rows, {1, 3} to {10, 8}. A step may be almost bare: step
        // 7 has a single row, {7, 8}, and the seven sub-steps before it carry no actions.
        script.vecSteps = {{1, 3}, {2, 7}, {3, 9}, {4, 9}, {5, 15}, {6, 8}, {7, 8}, {8, 8}, {9, 2}, {10, 8}};
        // MouseUnlock() here ends the hold begun at {4, 3}; {4, 4} stops just the timer, so the
        // mouse is still held while slot 12 is equipped at {4, 5}.
        std::vector<SLessonAction> step4_8 = L6BackpackPageBack();
        step4_8.push_back(MouseUnlock());
        step4_8.push_back(Pass());
        // The list ends with neither a timer nor Pass(), so the practice stays in this sub-step
        // until the use of the last item moves it to sub-step 5. The effect returns to 351 from
        // the right, the place it had in {5, 2}, and not to the 314 of {6, 1}.
        std::vector<SLessonAction> step10_4 = L6BackpackPageBack();
        step10_4.push_back(L6BarEffect(351));
        step10_4.push_back(KeysOnly(kL6PracticeKeys));
        // A mouse lock must meet its unlock, and one pair spans two steps: locked at {5, 2},
        // released at {6, 7}, with slots 22 and 32 equipped in between. Cutting or reordering rows
        // there can leave the mouse held. The help window's shift of -50 at {2, 1} is likewise
        // undone by the +50 at {9, 1}.
        script.vecRows = {
            {1, 1, {Title(17950), Window(kL6Backpack, u"UpdateTutorialData_Lesson6"), Window(kL6State, u"ClearTutorialData"),
                    Window(kL6Shortcut, u"ClearTutorialData"), ClearEffects(), Timer(5)}},
            {1, 2, {TimerOff(), Text(17938), OkOn(), Window(kL6Functions, u"EnalbedDialogFunction", 1)}},
            {1, 3, {NextStep()}},
            {2, 1, {Text(17939), HelpMoved(0, -50)}},
            {2, 7, {NextStep()}},
            {3, 1, {Window(kL6Backpack, u"Show", 18), Window(kL6State, u"RefreshSwitchPage", 0), Window(kL6State, u"Show", 18),
                    Text(17940), Stand(), ZoomOut(eLessonActor_Guide, 0.0f), ViewMode(0),
                    Camera(-95, 124, 55, -189, 122, 22), ViewTurn(0, -3488, -32548)}},
            {3, 3, {MouseLock(), Timer(1.5f)}},
            {3, 4, {MouseUnlock(), Pass()}},
            {3, 5, {L6Equip(2), Pass()}},
            {3, 9, {NextStep()}},
            {4, 1, {Text(17941)}},
            {4, 3, {MouseLock(), Timer(1.5f)}},
            {4, 4, {TimerOff(), Pass()}},
            {4, 5, {L6Equip(12), Pass()}},
            {4, 7, {Timer(1.5f)}},
            {4, 8, step4_8},
            {4, 9, {NextStep()}},
            {5, 1, {Text(17942)}},
            {5, 2, {L6BarEffect(351), MouseLock(), Timer(1.5f)}},
            {5, 3, {TimerOff(), Pass()}},
            {5, 6, {Timer(1.5f)}},
            {5, 7, {TimerOff(), Pass()}},
            {5, 8, {L6Equip(22), Pass()}},
            {5, 9, {Timer(1.5f)}},
            {5, 10, {TimerOff(), Pass()}},
            {5, 15, {NextStep()}},
            {6, 1, {ClearEffect(0), L6BarEffect(314), Pass()}},
            {6, 2, {Timer(1.5f)}},
            {6, 3, {TimerOff(), Pass()}},
            {6, 4, {Timer(1.5f)}},
            {6, 5, {TimerOff(), L6Equip(32), Pass()}},
            {6, 6, {Timer(1.5f)}},
            {6, 7, {MouseUnlock(), ClearEffect(1), Pass()}},
            {6, 8, {NextStep()}},
            {7, 8, {NextStep()}},
            {8, 7, {Text(17954)}},
            {8, 8, {NextStep()}},
            {9, 1, {Window(kL6Backpack, u"Hide"), Window(kL6State, u"Hide"), HelpMoved(0, 50), Question(17943),
                    Window(kL6State, u"ClearTutorialData"), Window(kL6Shortcut, u"ClearTutorialData"), CameraChase(),
                    ZoomIn(eLessonActor_Guide)}},
            {9, 2, {NextStep()}},
            // The practice: the use-item hook takes the lesson to sub-step 2
            // with one value left, to sub-step 5 with none.
            {10, 1, {Presentation(u"UpdateAllActorHidden"), Presentation(u"EnalbedAllDialogFunction", 0), Stand(),
                     ZoomOut(eLessonActor_Guide, 0.0f), CentreText(17944), Presentation(u"ClearUseItems"),
                     Window(kL6Backpack, u"UpdateTutorialData_Lesson6_Practice"), Window(kL6Backpack, u"Show", 18),
                     Window(kL6State, u"SetLayoutChildState", 6, 2), Window(kL6State, u"Show", 18), EffectAt(29, 81, 283),
                     KeysOnly(kL6PracticeKeys)}},
            {10, 2, {Timer(1.5f)}},
            {10, 3, {TimerOff(), Window(kL6State, u"Hide"), Window(kL6Shortcut, u"ClearTutorialData"), Pass()}},
            {10, 4, step10_4},
            {10, 5, {KeysOnly(u""), CentreTextOff(), Talk(), ClearEffects(), Pass()}},
            {10, 6, {Timer(1.5f)}},
            {10, 7, {TimerOff(), Text(17945, 18)}},
            {10, 8, {NextStep()}},
        };
        // Step 11 has no size entry; the NextStep() of {10, 8} brings the lesson here.
        script.vecStepRows = {{11, 0, {Finish()}}};
        return script;
    }();
    return s_Script;
}
