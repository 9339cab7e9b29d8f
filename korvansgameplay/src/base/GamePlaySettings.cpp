#include "base/GamePlaySettings.h"

#include "base/StringInfoManager.h"
#include "core/EngineServices.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "ui/KWindowManager.h"

// The running engine is the game engine when it is also the settings (only
// KGamePlayEngine is both), so the settings follow whichever engine runs
// without this area knowing the engine object's class.
SGamePlaySettings* GamePlaySettings() { return dynamic_cast<SGamePlaySettings*>(EngineServices()); }

void SGamePlaySettings::RequestShutdown() {}

void SGamePlaySettings::RequestLogout() {}

void SGamePlaySettings::RequestSpawnMainPlayer() {}

int SGamePlaySettings::GoToTempLevel(const KBasicString&) { return 0; }

void SGamePlaySettings::BackFromTempLevel() {}

GameClientBridge* SGamePlaySettings::GetGameBridge() { return nullptr; }

SGamePlaySettings::EGameStateKind SGamePlaySettings::CurrentGameStateKind() const { return eGameState_Other; }
void SGamePlaySettings::SetMiniGameMode(int32_t) {}
int32_t SGamePlaySettings::GetMiniGameMode() const { return 0; }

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
    K_GUARD_END(u"SGamePlaySettings::CheckServerProgramVersion")
}
