// Lesson 7, trading with an NPC: the shop NPC 50109 under a marker, the
// tutorial trade window and backpack filled with the lesson's goods, a
// purchase and a sale shown, then the practice: click the NPC, buy the
// listed goods, sell the listed items.
#include "tutorial/LessonScript.h"

using namespace lesson;

namespace {
constexpr int32_t kL7Backpack = 775;
constexpr int32_t kL7Trade = 1283;
// A left click on slot 0 of the backpack's current page.
constexpr int32_t kL7SelectSlot0 = 0x70001;
}  // namespace

const SLessonScript& Lesson7Script() {
    static const SLessonScript s_Script = [] {
        SLessonScript script;
        script.nLesson = 7;
        script.vecSteps = {{1, 3}, {2, 16}, {3, 12}, {4, 10}, {5, 8}, {6, 11}, {7, 10}, {8, 2}, {9, 8}};
        script.vecRows = {
            {1, 1, {Title(17951), Presentation(u"HideAllExclusiveDialog"), Window(kL7Backpack, u"UpdateTutorialData_Lesson7"),
                    Window(kL7Trade, u"UpdateTutorialData_Lesson7"), Show(eLessonActor_Shop),
                    Marker(2, u"UIEM03.016", -140, -130, 15), Timer(5)}},
            {1, 2, {TimerOff(), Text(17850), OkOn()}},
            {1, 3, {NextStep()}},
            {2, 1, {Text(17851), Stand(), ZoomIn(eLessonActor_Guide), ViewTurn(0, -3520, -14112)}},
            // The display pair runs through 5 to 10 without waiting.
            {2, 5, {Presentation(u"PreDisplayProcess"), Presentation(u"MouseMove")}},
            {2, 7, {Presentation(u"EndDisplayProcess")}},
            {2, 10, {Presentation(u"MouseMove")}},
            {2, 11, {Presentation(u"TurnPlayer", -58800), Pass()}},
            {2, 15, {Place(eLessonActor_Player, -136, 110, 0, 6600), Show(eLessonActor_Player), ZoomIn(eLessonActor_Shop),
                     Window(kL7Backpack, u"Show", 50), Window(kL7Trade, u"Show", 18), Talk(), Pass()}},
            {2, 16, {NextStep()}},
            {3, 1, {Text(17858), OkOn(), HelpMoved(0, -50)}},
            {3, 2, {Text(17859)}},
            {3, 5, {Window(kL7Trade, u"OnCommand", 26, 2), Pass()}},
            {3, 6, {Effect(39), Pass()}},
            {3, 10, {ClearEffects(), Pass()}},
            {3, 12, {NextStep()}},
            {4, 1, {Text(17860)}},
            {4, 10, {NextStep()}},
            {5, 1, {Text(17861)}},
            {5, 4, {Window(kL7Trade, u"BuyNpcItem4Tutorial", 2, 1), Pass()}},
            {5, 8, {NextStep()}},
            {6, 1, {Effect(40), Text(17852)}},
            {6, 2, {Text(17853)}},
            {6, 11, {NextStep()}},
            {7, 1, {Window(kL7Backpack, u"OnCommand", kL7SelectSlot0, 0), Text(17854)}},
            {7, 4, {ClearEffects(), Window(kL7Backpack, u"SellPackItem4Tutorial", 0), Pass()}},
            {7, 8, {Text(17863)}},
            {7, 9, {Text(17955)}},
            {7, 10, {NextStep()}},
            {8, 1, {Presentation(u"HideAllExclusiveDialog"), Window(kL7Backpack, u"Hide"), HelpMoved(0, 50), Question(17862),
                    Window(kL7Backpack, u"ClearTutorialData"), Place(eLessonActor_Player, -196, 114, 0, 0),
                    Show(eLessonActor_Player), CameraChase(), ZoomIn(eLessonActor_Guide), Talk()}},
            {8, 2, {NextStep()}},
            // The practice: the click on NPC 50109 takes it to sub-step 2, an
            // empty buy list to 4, an empty sell list to 5. Both lists start
            // empty, so a practice left half-way never counts twice.
            {9, 1, {Presentation(u"UpdateAllActorHidden"), Presentation(u"EnalbedAllDialogFunction", 0), Stand(),
                    ZoomOut(eLessonActor_Guide, 0.0f), ViewTurn(0, -3520, -14112), CentreText(17855),
                    Window(kL7Backpack, u"UpdateTutorialData_Lesson7_Practice"), Window(kL7Backpack, u"Show", 18),
                    Presentation(u"ClearBuyItems"), Presentation(u"ClearSellItems"),
                    Window(kL7Trade, u"UpdateTutorialData_Lesson7_Practice")}},
            {9, 2, {Stand(), Timer(0.5f)}},
            {9, 3, {TimerOff(), ZoomIn(eLessonActor_Shop), Window(kL7Trade, u"Show", 18), Talk()}},
            {9, 4, {Stand(), CentreText(17856), Window(kL7Backpack, u"UpdateTutorialData_Lesson7_PracticeB"),
                    Window(kL7Backpack, u"Show", 18)}},
            {9, 5, {Window(kL7Trade, u"Show", 18), Talk(), Pass()}},
            {9, 6, {Stand(), CentreTextOff(), Window(kL7Trade, u"Hide"), Text(17857)}},
            {9, 7, {Presentation(u"HideAllDialog"), Pass()}},
            {9, 8, {NextStep()}},
        };
        script.vecStepRows = {{10, 0, {Finish()}}};
        script.vecEnter = {Presentation(u"ClearPlayerTarget"), Presentation(u"ClearPlayerCmd"), Show(eLessonActor_Shop)};
        script.vecExit = {CentreTextOff()};
        return script;
    }();
    return s_Script;
}
