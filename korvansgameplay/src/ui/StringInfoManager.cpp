/*
 * Writes game messages to the log as notices and recognises the marker text of an unconfirmed
 * translation in both Chinese scripts.
 */
#include "ui/StringInfoManager.h"

#include "engine/KEngine.h"
#include "core/LogManager.h"

REGISTER_KSINGLETON(CStringInfoManager)

int32_t DebugMessageLevel = kDebugMessageLevelOff;

void CStringInfoManager::ShowGameMessage(const char16_t* text) {
    if (!text) return;
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, u"ShowGameMessage %s\n", text);
}

bool CStringInfoManager::IsUnconfirmedTranslation(const KBasicString& text) {
    if (g_pKEngine) return text == g_pKEngine->m_strUnconfirmedTraditional || text == g_pKEngine->m_strUnconfirmedSimplified;
    // Fixed texts take over while no engine object exists.
    return text == u"(未確認)" || text == u"(未确认)";
}
