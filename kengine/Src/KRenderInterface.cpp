/*
 * Holds the renderer and active window pointers, null at start, and the settings.
 */
#include "KRenderInterface.h"

KRenderInterface* g_KRenderInterface = nullptr;
KWindowRecord* g_pActiveWindowRecord = nullptr;

SRenderEngineSettings& GetRenderEngineSettings() {
    static SRenderEngineSettings settings;
    return settings;
}
