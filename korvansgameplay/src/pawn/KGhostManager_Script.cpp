// The script half of a map load: files 3 to 5 of the map's files.
#include "PlatformPath.h"
#include "base/ScriptHooks.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "pawn/KGhostManager.h"

int KGhostManager::LoadGhostScripts(const KBasicString& mapName) {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    // The map name comes from the server or a script: it must stay a file
    // name inside the script folder.
    if (!Platform::IsSafePathComponent(mapName.View())) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"KGhostManager::LoadGhost() map name %s is not a plain name\n",
                        mapName);
        return -1;
    }
    SScriptHooks::ClearScriptList(1);
    // The common scripts every map's ghosts and NPCs name: without the file
    // the map loads with none of them, which the log says.
    const KBasicString common(u"..\\RiriData\\ClientSide1\\ScriptList.sav");
    if (SScriptHooks::LoadScript(common) < 0)
        log->LogMessage(LOG_ERROR, kLogCategory, u"KGhostManager::LoadGhost() ERROR, %s cannot be opened\n", common);

    KBasicString scene(u"..\\RiriData\\ClientSide1\\SceneScript\\");
    scene += mapName;
    KBasicString regional = scene;
    scene += u".Scp";
    int result = 0;
    if (SScriptHooks::LoadScript(scene) < 0) {
        // Every map needs its scene script, even an empty one; without it
        // the map simply has no scene scripts.
        log->LogMessage(LOG_ERROR, kLogCategory, u"KGhostManager::LoadGhost() ERROR, %s\n", scene);
        result = -1;
    }
    KBasicString suffix;
    suffix.sprintf(u"Ext_R%d.Scp", KSystemConfig::Instance()->m_nRegionNo);
    regional += suffix;
    SScriptHooks::LoadScript(regional);
    return result;
    K_GUARD_END(u"KGhostManager::LoadGhost")
}
