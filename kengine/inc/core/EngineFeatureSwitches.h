#pragma once
// The game's feature switches that the engine's own code reads. The switches
// file belongs to the game (korvansgameplay's CSysFunctionManager loads
// "../Game/FunctionOption.INI"); the engine knows only these few values,
// which the game hands down each time it loads the file and turns off again
// when it drops it. Until then every switch is off, as in a process that
// never loaded the game's switches.
//
//     if (EngineFeatureSwitches().bEnglishBreakLine) KWindowManager::BreakLine(text, width, 4, size);
//
//     SEngineFeatureSwitches switches;               // the game, after loading
//     switches.bEnglishBreakLine = record.m_bENABLEENGLISHBREAKLINE != 0;
//     SetEngineFeatureSwitches(switches);
//
// Main thread only.

struct SEngineFeatureSwitches {
    // "ENABLEENGLISHBREAKLINE": texts break at word ends (the rich editor,
    // the formatted text, the board transition's captions).
    bool bEnglishBreakLine = false;
    // "ENABLEFORGENAME": item links carry the forger's name.
    bool bForgeName = false;
    // "ENABLEEQUIPLOWERLEV": item links carry the lowered level.
    bool bEquipLowerLevel = false;

    bool operator==(const SEngineFeatureSwitches&) const = default;
};

// The switches as the game last set them (all off before that).
const SEngineFeatureSwitches& EngineFeatureSwitches();
void SetEngineFeatureSwitches(const SEngineFeatureSwitches& switches);
// Every switch off again (the game dropped its switches).
void ResetEngineFeatureSwitches();
