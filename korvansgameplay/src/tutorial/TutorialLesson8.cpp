// Lesson 8, attributes and skills: the character state window's attribute
// rows with points added by the lesson, the skill tree with points added to
// skill 8272, then the shortcut bar with the skill, its key picture and its
// cool-down. The player only reads and confirms.
#include "tutorial/LessonScript.h"

using namespace lesson;

namespace {
constexpr int32_t kL8State = 256;
constexpr int32_t kL8SkillTree = 260;
// Cleared at {1, 1}, filled at {2, 45} for the cool-down part and cleared again at {2, 53}, so the
// lesson's data does not stay in the bar.
constexpr int32_t kL8Shortcut = 527;
constexpr int32_t kL8Functions = 514;
// 1 in the low half and 1 in the high, packed like the 0x70001 of lessons 5 and 7.
constexpr int32_t kL8AddPoint = 0x10001;
}  // namespace

// Halving the type picks the entry: types 0 and 1 give 2048, and type 7 gives index 3, so 38912. A
// type outside 0 to 9 gives 0.
int32_t LessonCoolDownSkill(int32_t characterType) {
    // By race: two character types each.
    static constexpr int32_t kByRace[] = {2048, 2053, 59392, 38912, 2136};
    // Both bounds are needed. Division rounds toward zero, so -1 / 2 would be index 0 and pass for
    // the first race, while 10 / 2 is 5, past the end of the five entries. A further race needs a
    // new entry and an upper bound raised by two.
    if (characterType < 0 || characterType > 9) return 0;
    return kByRace[characterType / 2];
}

// Unlike lessons 4 to 7, the last step closes itself: {2, 55} holds Finish(), so there is no extra
// step row after it. Step 1 clears its effects and hides the state window in the same row as its
// NextStep().
const SLessonScript& Lesson8Script() {
    static const SLessonScript s_Script = [] {
        SLessonScript script;
        script.nLesson = 8;
        script.vecSteps = {{1, 38}, {2, 55}};
        // Used after points are added, so the player sees the change before going on. The vectors
        // are copied into the rows, which makes sharing them harmless.
        const std::vector<SLessonAction> lockAndWait{MouseLock(), Timer(1.5f)};
        // Follows lockAndWait in step 1. Step 2 writes its releases out: {2, 24} adds an effect
        // and a text and so leaves out Pass(), and the hold from {2, 47} lasts until {2, 52}.
        const std::vector<SLessonAction> unlockAndPass{MouseUnlock(), Pass()};
        // The attribute rows call TweakPoint twice for row 1 and once each for rows 2 and 3. The
        // skill is raised by two calls ending in 1 at {2, 16} and one ending in 0 at {2, 22},
        // after ResetAddPoint at {2, 3} has run ahead of Show. The help window's shift of -70 at
        // {1, 3} is undone only at {2, 53}, across both steps.
        script.vecRows = {
            {1, 1, {Window(kL8Shortcut, u"ClearTutorialData"), Timer(5)}},
            {1, 2, {TimerOff(), Text(17970), OkOn(), Window(kL8Functions, u"EnalbedDialogFunction", 1)}},
            {1, 3, {Effect(10), Text(17971), HelpMoved(0, -70)}},
            {1, 5, {ClearEffects(), Window(kL8State, u"RefreshSwitchPage", 0), Window(kL8State, u"Show", 18), Pass()}},
            {1, 8, {Text(17972)}},
            {1, 10, {Window(kL8State, u"RefreshSwitchPage", 1), Pass()}},
            {1, 13, {Text(17973)}},
            {1, 14, {Effect(41), Text(17974)}},
            {1, 15, {Effect(42), Text(17975)}},
            {1, 16, {Effect(43), Text(17976)}},
            {1, 17, {Effect(44), Text(17977)}},
            {1, 18, {Effect(45), Text(17978)}},
            {1, 19, {ClearEffects(), Text(17979)}},
            {1, 20, {Effect(35), Text(17980)}},
            {1, 22, {Window(kL8State, u"TweakPoint", 1, 4), Window(kL8State, u"TweakPoint", 1, 4), Pass()}},
            {1, 23, lockAndWait},
            {1, 24, unlockAndPass},
            {1, 25, {Effect(36), Text(17981)}},
            {1, 27, {Window(kL8State, u"TweakPoint", 2, 4), Pass()}},
            {1, 28, lockAndWait},
            {1, 29, unlockAndPass},
            {1, 30, {Effect(46), Text(17982)}},
            {1, 32, {Window(kL8State, u"TweakPoint", 3, 4), Pass()}},
            {1, 33, lockAndWait},
            {1, 34, unlockAndPass},
            {1, 38, {ClearEffects(), Window(kL8State, u"Hide"), NextStep()}},
            {2, 1, {Effect(12), Text(17983)}},
            {2, 3, {Window(kL8SkillTree, u"MoveTo", 40, 240), Window(kL8SkillTree, u"ResetAddPoint", 8272),
                    Window(kL8SkillTree, u"Show", 18), Pass()}},
            {2, 7, {Effect(30), Text(17984)}},
            {2, 8, {ClearEffects(), Text(17985)}},
            {2, 10, {Effect(38), Text(17986)}},
            {2, 12, {Effect(37), Text(17987)}},
            {2, 13, {ClearEffects(), Text(17988)}},
            {2, 14, {Effect(47), Text(17989)}},
            {2, 16, {Window(kL8SkillTree, u"SkillOnCommand 8272", kL8AddPoint, 1),
                     Window(kL8SkillTree, u"SkillOnCommand 8272", kL8AddPoint, 1), Pass()}},
            {2, 20, {Effect(48), Text(17990)}},
            {2, 22, {Window(kL8SkillTree, u"SkillOnCommand 8272", kL8AddPoint, 0), Pass()}},
            {2, 23, lockAndWait},
            {2, 24, {MouseUnlock(), Effect(49), Text(17991)}},
            {2, 34, {Effect(50), Text(17992)}},
            {2, 44, {ClearEffects(), Window(kL8SkillTree, u"Hide"), Text(17993)}},
            {2, 45, {Window(kL8Shortcut, u"UpdateTutorialData_Lesson9"), Pass()}},
            {2, 47, lockAndWait},
            // Only the timer stops (and the keyboard lock): the mouse stays held.
            {2, 48, {TimerOff(), Pass()}},
            {2, 49, {Presentation(u"SetAniPic NEWBORN.F1ANIME beside the shortcut bar"),
                     Presentation(u"SetEnableRenderAniPic", 1), Timer(1.5f)}},
            {2, 51, {Timer(1.5f), Presentation(u"StartCoolDown by race")}},
            {2, 52, {MouseUnlock(), Presentation(u"SetEnableRenderAniPic", 0), Pass()}},
            {2, 53, {HelpMoved(0, 70), Window(kL8Shortcut, u"ClearTutorialData"), Question(17994)}},
            {2, 54, {Text(17995, 18)}},
            {2, 55, {Finish()}},
        };
        // The title comes when step 1 begins, so option B shows it again.
        script.vecStepRows = {{1, 0, {Hide(eLessonActor_Quest), Title(17952)}}, {2, 0, {}}};
        return script;
    }();
    return s_Script;
}
