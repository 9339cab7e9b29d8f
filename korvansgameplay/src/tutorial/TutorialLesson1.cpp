// Lesson 1, the screen tour: pointing effects one after another while the
// step help explains them (texts as the lock dialog), the map window's
// demonstration picture, a picture band across the bottom of the screen.
#include "tutorial/LessonScript.h"

using namespace lesson;

namespace {
// The demonstration picture is driven by SetShowDemoPic pairs: (1, 0) at {1, 1}, (1, 1) at {2, 6},
// back to (1, 0) at {2, 9}, and (0, 0) in the closing list.
constexpr int32_t kL1Map = 1793;       // the tutorial map window
constexpr int32_t kL1Functions = 514;  // the function window
// Hidden at {8, 14}, in the same row that puts the question. Lesson 2 keeps its own constant for
// this number, so a changed window id has to be changed in both.
constexpr int32_t kL1StepHelp = 2305;
}  // namespace

// A step's size and its last row carry the same number: step 1 is listed as {1, 10} and {1, 10}
// holds NextStep(), while step 8 ends at {8, 17} with Finish(). Lengthening a step means changing
// both. Numbers between rows, such as {1, 3}, are sub-steps without actions of their own.
const SLessonScript& Lesson1Script() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The braces fill the members by position: a value slipped in between would shift those
    // after it. The last list undoes what the rows switch on, namely the demonstration picture,
    // the effects and the rendered picture.
    static const SLessonScript s_Script{
        1,
        {{1, 10}, {2, 20}, {3, 8}, {4, 11}, {5, 21}, {6, 21}, {7, 17}, {8, 17}},
        {
            {1, 1, {Window(kL1Map, u"EnalbedDialogFunction", 1), Window(kL1Map, u"SetShowDemoPic", 1, 0), Title(17946), Timer(5)}},
            {1, 2, {TimerOff(), LockText(17608), Window(kL1Functions, u"EnalbedDialogFunction", 1)}},
            {1, 4, {Effect(0), LockText(17609)}},
            {1, 5, {Effect(1), LockText(17610)}},
            {1, 6, {Effect(2), LockText(17611)}},
            {1, 7, {Effect(3), LockText(17612)}},
            {1, 8, {Effect(4), LockText(17613)}},
            {1, 9, {ClearEffects(), Pass()}},
            {1, 10, {NextStep()}},
            {2, 1, {Effect(31), Pass()}},
            {2, 2, {LockText(17614)}},
            {2, 3, {Effect(5), LockText(17615)}},
            {2, 6, {Window(kL1Map, u"SetShowDemoPic", 1, 1), Pass()}},
            {2, 8, {Effect(6), LockText(17616)}},
            {2, 9, {Window(kL1Map, u"SetShowDemoPic", 1, 0), Pass()}},
            {2, 13, {Effect(7), LockText(17617)}},
            {2, 20, {NextStep()}},
            {3, 1, {Effect(8), LockText(17618)}},
            {3, 7, {TimerOff(), ClearEffects(), Pass()}},
            {3, 8, {NextStep()}},
            {4, 2, {LockText(17619)}},
            {4, 3, {Effect(9), LockText(17620)}},
            {4, 4, {Effect(10), LockText(17621)}},
            {4, 11, {NextStep()}},
            {5, 1, {Effect(11), LockText(17622)}},
            {5, 8, {Effect(12), LockText(17623)}},
            {5, 15, {Effect(13), LockText(17624)}},
            {5, 21, {NextStep()}},
            {6, 2, {Effect(14), LockText(17625)}},
            {6, 9, {Effect(15), LockText(17626)}},
            {6, 16, {Effect(17), LockText(17628)}},
            {6, 21, {NextStep()}},
            {7, 2, {Effect(18), LockText(17629)}},
            {7, 16, {ClearEffects(), Pass()}},
            {7, 17, {NextStep()}},
            {8, 1, {LockText(17630)}},
            {8, 4, {Presentation(u"SetRenderPic NCOMPO.EFFECT"), LockText(17631)}},
            {8, 5, {Presentation(u"SetEnableRenderPic", 0), Pass()}},
            {8, 6, {Effect(19), LockText(17632)}},
            {8, 7, {Effect(20), LockText(17633)}},
            {8, 8, {Effect(21), LockText(17634)}},
            {8, 9, {Effect(22), LockText(17635)}},
            {8, 14, {ClearEffects(), Window(kL1StepHelp, u"Hide"), Question(17639)}},
            {8, 15, {LockText(17640)}},
            {8, 17, {Finish()}},
        },
        {{9, 0, {Finish()}}},
        u"",
        u"",
        true,
        {},
        {Window(kL1Map, u"SetShowDemoPic", 0, 0), ClearEffects(), Presentation(u"SetEnableRenderPic", 0),
         Presentation(u"UpdateCursorState", 0)},
    };
    return s_Script;
}
