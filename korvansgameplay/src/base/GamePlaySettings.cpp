#include "base/GamePlaySettings.h"

#include <typeinfo>

#include "base/StringInfoManager.h"
#include "core/EngineServices.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "ui/KWindowManager.h"

// The running engine is the game engine when it is also the settings (only
// KGamePlayEngine is both), so the settings follow whichever engine runs
// without this area knowing the engine object's class.
//
// The cross-cast walks the engine's bases and compares their names (a
// string compare each) on every call, and the tutorial asks it every frame:
// the answer is kept beside the object and its dynamic type it was found
// for (the same object of the same type has its settings at the same
// place), so a change of engine, or of its type while it is being made or
// taken down, casts again.
SGamePlaySettings* GamePlaySettings() {
    SEngineServices* services = EngineServices();
    if (!services) return nullptr;
    struct SCast {
        const SEngineServices* services = nullptr;
        const std::type_info* type = nullptr;
        SGamePlaySettings* settings = nullptr;
    };
    thread_local SCast last;
    const std::type_info* type = &typeid(*services);
    if (services != last.services || type != last.type)
        last = SCast{services, type, dynamic_cast<SGamePlaySettings*>(services)};
    return last.settings;
}

void SGamePlaySettings::RequestShutdown() {}

void SGamePlaySettings::RequestLogout() {}

void SGamePlaySettings::RequestSpawnMainPlayer() {}

int SGamePlaySettings::GoToTempLevel(const KBasicString&) { return 0; }

void SGamePlaySettings::BackFromTempLevel() {}

GameClientBridge* SGamePlaySettings::GetGameBridge() { return nullptr; }

SGamePlaySettings::EGameStateKind SGamePlaySettings::CurrentGameStateKind() const { return eGameState_Other; }
void SGamePlaySettings::SetMiniGameMode(int32_t) {}
int32_t SGamePlaySettings::GetMiniGameMode() const { return 0; }

bool SGamePlaySettings::MapLoadReleasesNpcTemplates() const { return false; }

int SGamePlaySettings::CheckServerProgramVersion(uint32_t serverVersion) {
    K_GUARD_BEGIN
    if (!KSystemConfig::Instance()->m_bCheckVersion || serverVersion == uint32_t(kClientVersion)) return 0;
    KBasicString format;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(1237, format);
    if (format.IsEmpty() && KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(1237, &format);
    KBasicString text;
    if (format.IsEmpty())
        text.sprintf(u"[1237] %d %d", kClientVersion, int32_t(serverVersion));
    else
        text.sprintf(format.c_str(), kClientVersion, int32_t(serverVersion));
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s\n", text.c_str());
    if (SGamePlaySettings* game = GamePlaySettings()) game->RequestShutdown();
    return -1;
    // The check is the login game state's (GameState_Login forwards here):
    // the exception history names it so.
    K_GUARD_END(u"GameState_Login::CheckServerProgramVersion")
}
