#include "chat/BlacksManager.h"

#include "base/MainPlayerHooks.h"
#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CBlacksManager);

// The black list for the areas below the player (base/MainPlayerHooks.h).
namespace {
const bool g_bBlackListHooksSet = (SMainPlayerHooks::s_pfnBlackListedId = [](uint64_t id) {
    return CBlacksManager::Exists() && CBlacksManager::Instance()->FindBlack(id) >= 0;
}, SMainPlayerHooks::s_pfnBlackListedName = [](const KBasicString& name) {
    if (!CBlacksManager::Exists()) return false;
    for (const KBasicString& listed : CBlacksManager::Instance()->m_vecBlackNames)
        if (listed == name) return true;
    return false;
}, true);
}  // namespace

int CBlacksManager::ProcRecvBlackCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Blacks, CBlacksManager, ProcRecvBlackCommand);
