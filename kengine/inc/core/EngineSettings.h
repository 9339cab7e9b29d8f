#pragma once
// The engine's settings that the areas below the engine object read: the
// render switches of the system configuration and the console ("!WATER",
// "!BUMP", ...), the visible ranges, the depth-of-field offsets, the names of
// the placeholder material, and the frame's count of resource build steps.
//
// The engine object is one SEngineSettings (KEngine derives from it and
// fills it at start-up and from its console), so actors, scene, particles,
// render and audio read the settings through this header alone, never
// through engine/KEngine.h:
//
//     if (const SEngineSettings* settings = EngineSettings(); settings && settings->m_bBump) ...
//
// EngineSettings() answers the running engine's settings (g_pKEngine's), or
// null while no engine exists, so the settings follow whichever engine a test
// installs. It is defined here and asks the engine area through
// g_pfnRunningEngineSettings, which engine/KEngine.cpp sets when the program
// loads: no area below the engine calls a function of the engine area.
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

struct SEngineSettings {
    // Overlay modes ("!DEBUG"; m_nDebugMode).
    enum EDebugMode : int32_t {
        DEBUG_FPS = 0,        // frame rate and network latencies
        DEBUG_INFO = 1,       // frame statistics and system information
        DEBUG_UIINFO = 2,     // window-layer timings
        DEBUG_NONE = 3,
    };

    int32_t m_nColorDepth = 0;
    int32_t m_bDynamicLight = 1;
    int32_t m_nShadowType = 1;          // "!SHADOW": 0 -> 1 -> 2 -> 0
    int32_t m_bOcclusion = 0;
    int32_t m_bEnvironmentObj = 1;
    int32_t m_bSpecularLight = 0;       // "!SPECULAR"
    int32_t m_bVUR = 0;                 // "!VUR"
    int32_t m_bWaterEffect = 0;         // "!WATER"
    int32_t m_bBump = 0;                // "!BUMP"
    int32_t m_nCameraWord = 1;
    float m_fDynObjVisibleRange = 1.0f;
    float m_fStaticObjVisibleRange = 1.0f;
    float m_fDOFNearOffset = 100.0f;
    float m_fDOFFarOffset = 400.0f;
    int32_t m_bShan = 0;                // "!SHAN"
    int32_t m_nWorkCounter = 0;         // resource build steps this frame (reset each frame)
    // The first level-mode switch: 1 while the login scene or a scripted
    // scene's temporary level is the current level, else 0. While it is set
    // the map reader loads the resources of every mesh actor at once.
    int32_t m_nLevelFileWord = 0;
    // The glow switch: 1 while a post-processing effect chain is selected
    // (the result of the renderer's SetCurrentEffect, from the "SHADER"
    // option or the console's "!EFFECT"); the scene map then runs the
    // post-process.
    int32_t m_bEffect = 0;
    // The second level-mode switch, the scene map's distance loading: 0
    // while the login scene or a scripted scene's temporary level is the
    // current level (every actor the walk meets asks for its resources
    // whatever its distance), else 1 (near actors ask, far ones release).
    int32_t m_nSceneNodeWord = 1;
    KBasicString m_strTerrainPackage{u"TERRAIN"};  // "TERRAIN"
    KBasicString m_strThreeDigit{u"000"};          // "000"
    int32_t m_nDebugMode = DEBUG_NONE;               // the debug overlay's mode
};

// The running engine's settings, or null without an engine.
SEngineSettings* EngineSettings();
// What EngineSettings() asks: the engine area's answer (g_pKEngine), set by
// engine/KEngine.cpp when the program loads; null before.
extern SEngineSettings* (*g_pfnRunningEngineSettings)();

// The engine's network mode: 1 while the client plays against the servers,
// 0 offline. Start-up sets it from "CONNECTTOSERVER" (a test start with a
// server), the login sets it, the tutorial clears it while it runs; the
// offline test start plays with it 0. Level names "S%3dR%3d" give map
// numbers, and the name plates of NPCs and interactive actors are drawn,
// only in network mode.
extern int32_t g_bConnectToServer;
// The world editor's switch: the client never sets it; editor-only work
// (overlays, text dumps, bookkeeping) runs only while it is set.
extern int32_t g_bEditorMode;
// The show-hidden switch: materials "TERRAIN.000" (terrain holes, hidden
// sky sections) are drawn while it is set; off in the game.
extern int32_t g_bShowHiddenMaterial;
// The resource-catalogue switch: set while the engine runs with its default
// resource catalogue loaded in place of the game's prepared resources (the
// game client never sets it). While it is set, tables that prepare resource
// properties at start-up (the transformation table) prepare none.
extern int32_t g_bLoadDefaultResourceCatalogue;
