#include "core/EngineSettings.h"

// The engine's switches the lower areas read; the engine object sets them
// from the configuration at start-up. EngineSettings() is defined beside
// g_pKEngine (engine/KEngine.cpp).
int32_t g_bConnectToServer = 0;
int32_t g_bEditorMode = 0;
int32_t g_bShowHiddenMaterial = 0;
