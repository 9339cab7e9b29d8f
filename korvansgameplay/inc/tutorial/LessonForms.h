#pragma once
// The lesson seam's window operations: the named operations of the
// tutorial's forms (backpack 775, character window 256 and its state page,
// shortcut bar 527, skill tree 260, shop 1283, talk window 1024, quest log
// 1030) that a lesson row calls by name (`lesson::Window`), and the step
// help's absolute placing.
//
// Main thread only.
#include <cstdint>

class CTutorialManager;
struct SLessonAction;

// Runs a window row's operation on its dialog (action.a). True when the
// operation is one of the lessons' window operations: done, refused by
// the form or skipped (a missing window, a window without that operation,
// arguments outside the form's range), each failure with a debug line and
// nothing changed. False for an operation this seam does not know.
bool DoLessonFormOperation(CTutorialManager& manager, const SLessonAction& action);

// "Help placed": the step help window moved to the place it had when the
// running sub-step began, plus (dx, dy). Outside a sub-step's row the
// window's current place counts. A missing step help is skipped.
void PlaceLessonHelp(CTutorialManager& manager, int32_t dx, int32_t dy);

// Held while a sub-step's actions run: reads the step help's place first,
// and gives back the enclosing sub-step's place when a row's pass has run
// the next sub-step inside it.
class CLessonHelpPlaceScope {
public:
    explicit CLessonHelpPlaceScope(CTutorialManager& manager);
    ~CLessonHelpPlaceScope();
    CLessonHelpPlaceScope(const CLessonHelpPlaceScope&) = delete;
    CLessonHelpPlaceScope& operator=(const CLessonHelpPlaceScope&) = delete;

    bool bRead = false;  // false: no step help when the sub-step began
    int32_t nX = 0, nY = 0;

private:
    CTutorialManager& m_Manager;
    const CLessonHelpPlaceScope* m_pOuter = nullptr;
};
