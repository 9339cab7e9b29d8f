#pragma once
// A lesson seam that does nothing, for tests that drive the lesson state
// machine by hand (steps, sub-steps, hooks, windows) without the lessons'
// scripts acting on each sub-step.
#include "tutorial/LessonScript.h"
#include "tutorial/TutorialManager.h"

class CQuietLessonActions : public ILessonActions {
public:
    void Do(CTutorialManager&, const SLessonAction&) override {}
};

inline ILessonActions* QuietLessonActions() {
    static CQuietLessonActions quiet;
    return &quiet;
}
