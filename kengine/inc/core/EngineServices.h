#pragma once
// What the areas below the engine object ask of the running engine: its
// active level, its main player (the listener and the sounds play around
// it), a script run, and the debug overlay.
//
// The engine object is one SEngineServices (KEngine derives from it and
// answers), so actors, scene, particles, render and audio ask through this
// header alone, never through engine/KEngine.h, as they read the engine's
// settings through core/EngineSettings.h:
//
//     if (SEngineServices* engine = EngineServices()) level = engine->GetActiveKLevel();
//
// EngineServices() answers the running engine (g_pKEngine), or null while no
// engine exists; like EngineSettings() it is defined in core and asks the
// engine area through g_pfnRunningEngineServices, which engine/KEngine.cpp
// sets when the program loads. KEngine overrides every request; the face's
// own answers (core/EngineSettings.cpp) do nothing and answer 0 or null.
// Main thread only.
class KActor;
class KBasicString;
class KLevel;

struct SEngineServices {
    virtual ~SEngineServices() = default;
    // The active level, or null.
    virtual KLevel* GetActiveKLevel();
    // The main player's pawn, or null before it is spawned.
    virtual KActor* GetMainPlayer();
    // 1 while the specular light is on: the switch ("!SPECULAR") and the
    // active level's own; else 0.
    virtual int IsSpecularLightEnabled();
    // Runs a script file for a pawn (null: none). The script manager's answer.
    virtual int UseScript(const KBasicString& scriptName, KActor* pawn);
    // Draws the overlay of the current debug mode (SEngineSettings::m_nDebugMode). 0.
    virtual int RenderDebugInfo();
};

// The running engine's services, or null without an engine.
SEngineServices* EngineServices();
// What EngineServices() asks: the engine area's answer (g_pKEngine), set by
// engine/KEngine.cpp when the program loads; null before.
extern SEngineServices* (*g_pfnRunningEngineServices)();
