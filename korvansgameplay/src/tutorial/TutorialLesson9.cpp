// Lesson 9, fighting: three backpack items put on, the four practice
// monsters shown one by one under a marker, the attack and skill keys with
// their pictures and a cool-down; the practice makes the tutorial player the
// main player and waits until monster 11031 is hit five times; it falls.
#include "tutorial/LessonScript.h"

using namespace lesson;

namespace {
constexpr int32_t kL9Backpack = 775;
constexpr int32_t kL9State = 256;
constexpr int32_t kL9Shortcut = 527;
constexpr int32_t kL9Functions = 514;
// W, A, S, D, Q, Escape, F1 to F10 as DirectInput codes: sixteen keys.
constexpr char16_t kL9PracticeKeys[] = {0x11, 0x1E, 0x1F, 0x20, 0x10, 0x01, 0x3B, 0x3C, 0x3D,
                                        0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0};

SLessonAction L9Equip(int32_t slot) { return Window(kL9Backpack, u"UsePackItem4Tutorial", slot); }
SLessonAction L9PageButton(int32_t button, int32_t state) {
    return Window(kL9State, u"SetPageButtonState", button, state);
}
SLessonAction L9TurnA() { return ViewTurn(0, -2944, 57556); }
SLessonAction L9TurnB() { return ViewTurn(0, -2064, 56860); }
SLessonAction L9Overview() { return Camera(31.57f, 10.28f, 61.12f, 100.84f, -56.24f, 33.25f); }
SLessonAction L9Attach() { return Presentation(u"SetAniPic NEWBORN.ATTACHAM at 344,394 32x32", 1); }
std::vector<SLessonAction> L9PictureOffAndGo() {
    return {TimerOff(), Presentation(u"SetEnableRenderAniPic", 0), MouseUnlock(), Pass()};
}
std::vector<SLessonAction> L9OnMonster(float ex, float ey, float lx, float ly, float mx, float my, int32_t text) {
    return {Camera(ex, ey, 31.12f, lx, ly, 11.45f), L9TurnB(), Presentation(u"RemoveMarker"),
            Marker(2, u"UIEM03.016", mx, my, 30), Text(text)};
}

}  // namespace

const SLessonScript& Lesson9Script() {
    static const SLessonScript s_Script = [] {
        SLessonScript script;
        script.nLesson = 9;
        script.vecSteps = {{1, 19}, {2, 11}, {3, 22}, {4, 2}, {5, 12}};
        std::vector<SLessonAction> monsters{Text(17662)};
        for (int32_t m = eLessonActor_Monster11030; m <= eLessonActor_Monster11033; ++m) {
            monsters.push_back(Show(m));
            monsters.push_back(Presentation(u"SetDefaultMotion W0ID01", m));
            monsters.push_back(Presentation(u"ClearMotionHold", m));
        }
        monsters.push_back(Presentation(u"EndPlayerEmitters"));
        monsters.push_back(Presentation(u"ClearPlayerTargetPawn"));
        std::vector<SLessonAction> last{Presentation(u"RemoveMarker"), L9Overview(), L9TurnA(), NextStep()};
        script.vecRows = {
            {1, 1, {Title(17953), Timer(5), Presentation(u"ClearPressKeyBoard"), Window(kL9Backpack, u"UpdateTutorialData_Lesson9"),
                    Window(kL9State, u"ClearTutorialData"), Window(kL9Shortcut, u"ClearTutorialData"), L9PageButton(2, 2),
                    L9PageButton(3, 2), L9PageButton(4, 2)}},
            {1, 2, {TimerOff(), Text(17660), Window(kL9Functions, u"EnalbedDialogFunction", 1)}},
            {1, 3, {Text(17661), HelpMoved(0, -80), Window(kL9Backpack, u"Show", 18),
                    Window(kL9State, u"ShowWithRolePage", 18)}},
            {1, 13, {L9Equip(0), MouseLock(), Timer(1.5f)}},
            {1, 14, {TimerOff(), Pass()}},
            {1, 15, {L9Equip(1), Timer(1.5f)}},
            {1, 16, {TimerOff(), Pass()}},
            {1, 17, {L9Equip(2), Timer(1.5f)}},
            {1, 18, {MouseUnlock(), Pass()}},
            {1, 19, {Window(kL9Backpack, u"Hide"), Window(kL9State, u"Hide"), NextStep()}},
            {2, 1, monsters},
            {2, 2, {ZoomOut(eLessonActor_Guide, 0.0f), ViewMode(0), L9Overview(), L9TurnA(), Timer(1.5f)}},
            {2, 3, {TimerOff(), Pass()}},
            {2, 4, L9OnMonster(41.52f, -60.78f, 107.55f, -133.26f, 92, -128, 17957)},
            {2, 6, L9OnMonster(75.16f, -68.01f, 141.19f, -140.49f, 128, -128, 17958)},
            {2, 8, L9OnMonster(103.99f, -41.07f, 170.02f, 114.22f, 156, -101, 17959)},
            {2, 10, L9OnMonster(113.38f, -7.5f, 179.4f, -79.98f, 162, -61, 17960)},
            {2, 11, last},
            {3, 1, {Text(17663), Window(kL9Shortcut, u"UpdateTutorialData_Lesson9")}},
            {3, 5, {MouseLock(), L9Attach(), Presentation(u"SetEnableRenderAniPic", 1), Timer(2)}},
            {3, 6, L9PictureOffAndGo()},
            {3, 7, {Text(17667)}},
            {3, 11, {MouseLock(), Presentation(u"SetAniPic NEWBORN.QANIME at 472,612 64x64", 1),
                     Presentation(u"SetEnableRenderAniPic", 1), Timer(2)}},
            {3, 12, {TimerOff(), Presentation(u"SetEnableRenderAniPic", 0), L9Attach(), Presentation(u"SetEnableRenderAniPic", 1),
                     Timer(2)}},
            {3, 13, L9PictureOffAndGo()},
            {3, 14, {Text(17668)}},
            {3, 16, {MouseLock(), Timer(1.5f), Presentation(u"StartCoolDown by race")}},
            {3, 17, {TimerOff(), Pass()}},
            {3, 18, {L9Attach(), Presentation(u"SetEnableRenderAniPic", 1), Timer(2)}},
            {3, 19, L9PictureOffAndGo()},
            {3, 20, {Text(17956)}},
            {3, 21, {ZoomIn(eLessonActor_Guide), HelpMoved(0, 80), Question(17664)}},
            {3, 22, {NextStep()}},
            // The practice: the lesson's tick moves on once the attack list is empty.
            {4, 1, {Presentation(u"UpdateAllActorHidden"), Presentation(u"EnalbedAllDialogFunction", 0),
                    Presentation(u"SetMainPlayer"), Place(eLessonActor_Player, 84, -49, 0, 24300), Show(eLessonActor_Player),
                    ZoomOut(eLessonActor_Guide, 0.0f), Camera(13.53f, 27.55f, 45.12f, 82.73f, -41.07f, 22.75f),
                    ViewTurn(0, -2352, 57388), ViewMode(1), CentreText(17666), Stand(), KeysOnly(kL9PracticeKeys),
                    Presentation(u"FillAttackList", eLessonActor_Monster11031, 5)}},
            {4, 2, {NextStep()}},
            {5, 3, {Timer(1.5f)}},
            {5, 4, {TimerOff(), Pass()}},
            {5, 5, {Presentation(u"SetPlayMotion DOWN", eLessonActor_Monster11031), Pass()}},
            {5, 6, {Timer(2)}},
            {5, 7, {TimerOff(), Presentation(u"SetMotionHold", eLessonActor_Monster11031), Pass()}},
            {5, 9, {CentreTextOff(), ZoomIn(eLessonActor_Guide), Presentation(u"ClearMainPlayer"),
                    Place(eLessonActor_Player, 84, -49, 0, 24300), Hide(eLessonActor_Player), Presentation(u"ReleaseAniPic"),
                    Pass()}},
            {5, 10, {Text(17665)}},
            {5, 11, {Text(17965, 18)}},
            {5, 12, {NextStep()}},
        };
        script.vecStepRows = {{6, 0, {Finish()}}};
        script.vecEnter = {Presentation(u"ClearPlayerTarget"), Presentation(u"ClearPlayerCmd")};
        script.vecExit = {Presentation(u"EnableOneSecondSubStep", 0), CentreTextOff(), L9PageButton(1, 0),
                          L9PageButton(2, 0), L9PageButton(3, 0), L9PageButton(4, 0)};
        return script;
    }();
    return s_Script;
}
