#include "missions/MissionManager.h"

#include "core/KException.h"
#include "core/LogManager.h"

REGISTER_KSINGLETON(CMissionManager);

int CMissionManager::Init() {
    K_GUARD_BEGIN
    // A second start (the engine started again in one process) reads the
    // files anew instead of finding its own keys as repeats.
    ClearMissionScript();
    if (LoadMissionCmd() != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CMissionManager::Init() LoadMissionCmd!\n");
        return -1;
    }
    if (LoadMissionScript() != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CMissionManager::Init() LoadMissionScript\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"CMissionManager::Init")
}
