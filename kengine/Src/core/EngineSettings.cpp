/*
 * Reaches the running engine's settings and services through two function pointers, both null at
 * first, so each accessor answers null until its getter is set. The service methods defined here
 * do no work and answer null or 0.
 */
#include "core/EngineSettings.h"

#include "core/EngineServices.h"

SEngineSettings* (*g_pfnRunningEngineSettings)() = nullptr;
SEngineServices* (*g_pfnRunningEngineServices)() = nullptr;

// The getter is asked on every call, so nothing is cached here.
SEngineSettings* EngineSettings() { return g_pfnRunningEngineSettings ? g_pfnRunningEngineSettings() : nullptr; }

SEngineServices* EngineServices() { return g_pfnRunningEngineServices ? g_pfnRunningEngineServices() : nullptr; }

KLevel* SEngineServices::GetActiveKLevel() { return nullptr; }

KActor* SEngineServices::GetMainPlayer() { return nullptr; }

int SEngineServices::IsSpecularLightEnabled() { return 0; }

int SEngineServices::UseScript(const KBasicString&, KActor*) { return 0; }

int SEngineServices::RenderDebugInfo() { return 0; }

// The engine's switches the lower areas read; the engine object sets them
// from the configuration at start-up.
int32_t g_bConnectToServer = 0;
int32_t g_bEditorMode = 0;
int32_t g_bShowHiddenMaterial = 0;
int32_t g_bLoadDefaultResourceCatalogue = 0;
