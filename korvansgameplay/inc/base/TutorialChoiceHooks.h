#pragma once
// What the common option window's tutorial choices ask of the tutorial
// without including it: the new character's choice (play the tutorial or
// skip it) and the choice at a lesson's end (go on or play the lesson
// again). The tutorial area sets the hooks when the program loads
// (tutorial/TutorialChoiceHooks_Set.cpp); without them a choice does
// nothing.
//
// Main thread only.
#include <cstdint>

struct STutorialChoiceHooks {
    // The new character's option: 49 starts the tutorial's opening movie;
    // 50 skips it (the main player spawns again and the completion report
    // is sent); any other option does nothing.
    static void NewCharChoice(uint8_t option) {
        if (s_pfnNewCharChoice) s_pfnNewCharChoice(option);
    }
    // The lesson end's option for the current tutorial state: 65 its next
    // sub-step, 66 the lesson from its start; nothing without a state or
    // for another option.
    static void LessonEndChoice(uint8_t option) {
        if (s_pfnLessonEndChoice) s_pfnLessonEndChoice(option);
    }

    static inline void (*s_pfnNewCharChoice)(uint8_t option) = nullptr;
    static inline void (*s_pfnLessonEndChoice)(uint8_t option) = nullptr;
};
