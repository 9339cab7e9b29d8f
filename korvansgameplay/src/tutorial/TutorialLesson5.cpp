// Lesson 5, the backpack: the tutorial backpack is filled with the lesson's
// items, shown, sorted, a slot selected and an item dropped while effects
// and texts (the lock dialog, but the last) explain it.
#include "tutorial/LessonScript.h"

using namespace lesson;

namespace {
constexpr int32_t kL5Backpack = 775;
constexpr int32_t kL5Functions = 514;
// A left click on slot 0 of the current page: 1 in the low half, 7 in the high.
constexpr int32_t kL5SelectSlot0 = 0x70001;
}  // namespace

const SLessonScript& Lesson5Script() {
    static const SLessonScript s_Script = [] {
        SLessonScript script;
        script.nLesson = 5;
        script.vecSteps = {{1, 4}, {2, 8}, {3, 7}, {4, 9}, {5, 8}, {6, 12}};
        script.vecRows = {
            {1, 1, {Title(17949), Timer(5)}},
            {1, 2, {TimerOff(), LockText(17925), Window(kL5Functions, u"EnalbedDialogFunction", 1)}},
            {1, 3, {Effect(11), Window(kL5Backpack, u"UpdateTutorialData_Lesson5"), LockText(17926)}},
            {1, 4, {NextStep()}},
            {2, 5, {ClearEffects(), LockText(17927), Window(kL5Backpack, u"Show", 18)}},
            {2, 6, {LockText(17928)}},
            {2, 7, {Effect(33), LockText(17929)}},
            {2, 8, {NextStep()}},
            {3, 1, {Window(kL5Backpack, u"SortPackItem4Tutorial", 0), Pass()}},
            {3, 5, {ClearEffects(), LockText(17930)}},
            {3, 6, {Effect(34), LockText(17931)}},
            {3, 7, {NextStep()}},
            {4, 1, {Effect(40), Window(kL5Backpack, u"OnCommand", kL5SelectSlot0, 0), Pass()}},
            {4, 8, {ClearEffects(), LockText(17932)}},
            {4, 9, {NextStep()}},
            {5, 1, {Window(kL5Backpack, u"DropPackItem4Tutorial", 0), Pass()}},
            {5, 6, {LockText(17933)}},
            {5, 7, {LockText(17934)}},
            {5, 8, {NextStep()}},
            {6, 9, {LockText(17935)}},
            {6, 10, {Window(kL5Backpack, u"Hide"), Window(kL5Backpack, u"ReceiveAllAlonePage"), Question(17936)}},
            {6, 11, {Text(17937, 18)}},
            {6, 12, {NextStep()}},
        };
        script.vecStepRows = {{7, 0, {Finish()}}};
        return script;
    }();
    return s_Script;
}
