// CGuildManager: the guild storage requests of the NPC function menu (open
// the storage, ask and rent its floors) and the answers to them: the rent
// state, a floor's rent and the storage's opening.
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "base/NpcMenuHooks.h"
#include "base/OrvansDialogKinds_Guild.h"
#include "bridge/GameClientBridge.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint8_t kStorageMainType = 44;
constexpr uint8_t kLeastStorageState = 2;
constexpr int32_t kRentMenuFunction = 94;
// The open states of 44/12 (the personal storage's numbering).
enum EGuildStorageOpenState : uint8_t {
    eGSOpen_Loading = 7,
    eGSOpen_IsLoaded = 8,
    eGSOpen_LoadOk = 9,
    eGSOpen_LoadFailFatel = 10,
    eGSOpen_LoadFailData = 11,
    eGSOpen_LoadEmpty = 23,
};
// The NPC function of the storage, which a failed opening ends.
constexpr int32_t kStorageFunction = 5;

void GuildStorageDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void GuildStorageText(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

int SendStorageRequest(uint8_t route, uint8_t sub, int32_t floor) {
    CMessageWriter message;
    WriteProtoHeader(message, route, kStorageMainType, sub);
    message.WriteU8(floor >= 0 ? uint8_t(floor) : 0);
    message.WriteZeros(3);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}

}  // namespace

int CGuildManager::C2SOpenStorage() {
    if (m_byGuildState < kLeastStorageState) {
        GuildStorageText(3288);
        return -1;
    }
    return SendStorageRequest(eDestServerType_Game, 27, -1);
}

int CGuildManager::C2CSGetStroageRentState() {
    if (m_byGuildState < kLeastStorageState) {
        GuildStorageText(3288);
        return -1;
    }
    return SendStorageRequest(eDestServerType_Center, 25, -1);
}

int CGuildManager::C2CSRentStorage(int32_t floor) {
    const CFunctionOption* options = CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    const int32_t pages = options ? options->GetValue(FO_MAXGUILDSTORAGEPAGE) : 0;
    if (floor < 0 || floor > 3 || floor + 1 > pages) {
        GuildStorageText(1253);
        return -1;
    }
    return SendStorageRequest(eDestServerType_Center, 26, floor);
}

int CGuildManager::S2CGetStroageRentState(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t result = 0;
    if (!message.ReadU8(result))
        return GameMessageReceivers::DropShortPayload(u"CGuildManager::S2CGetStroageRentState", 25,
                                                      int32_t(message.Size()), 1);
    if (result != 0) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug: CGuildManager::S2CGetStroageRentState() result");
        return 0;
    }
    SNpcMenuHooks::ShowCommonMenu(kRentMenuFunction);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CGetStroageRentState")
}

int CGuildManager::S2CRentStorage(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t result = 0;
    if (!message.ReadU8(result))
        return GameMessageReceivers::DropShortPayload(u"CGuildManager::S2CRentStorage", 26, int32_t(message.Size()), 1);
    switch (result) {
    case 20: GuildStorageText(3284); break;
    case 21: GuildStorageText(3285); break;
    case 22: GuildStorageText(3286); break;
    default: GuildStorageDebug(u"Debug: CGuildManager::S2CRentStorage() byResult"); break;
    }
    return 0;
    K_GUARD_END(u"CGuildManager::S2CRentStorage")
}

int CGuildManager::S2COpenStorage(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t state = 0;
    if (!message.ReadU8(state))
        return GameMessageReceivers::DropShortPayload(u"CGuildManager::S2COpenStorage", 12, int32_t(message.Size()), 1);
    switch (state) {
    case eGSOpen_Loading: GuildStorageDebug(u"Debug: GStorage process...eOSS_Loading!!"); return 0;
    case eGSOpen_IsLoaded:
    case eGSOpen_LoadOk: {
        GuildStorageDebug(state == eGSOpen_IsLoaded ? u"Debug: GStorage process...eOSS_IsLoaded!!"
                                                 : u"Debug: GStorage process...eOSS_LoadOk!!");
        KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
        KDialogBase* storage = windows ? windows->GetDialog(eDialog_GuildStorageMainDlg) : nullptr;
        if (!storage || !storage->IsHidden()) return 0;
        windows->HideAllExclusiveDialog(0);
        storage->ShowWindow(eShow_Show, 0);
        // Its slots and the backpack's pages not loaded yet are the guild
        // storage window's to refresh and ask for.
        return GameClientBridge::PendingOperation(u"KOrvanGuildStorageMainDlg::UpdateStorage", 0);
    }
    case eGSOpen_LoadEmpty:
        GuildStorageDebug(u"Debug: GStorage process...eOSS_LoadEmpty!!");
        // The storage's slots live in its window's item area; without the
        // window there is nothing to empty.
        if (m_pGuildStorageArea) return GameClientBridge::PendingOperation(u"KOrvanGuildStorageMainDlg::UpdateStorage", 0);
        return 0;
    case eGSOpen_LoadFailFatel:
    case eGSOpen_LoadFailData:
        GuildStorageDebug(state == eGSOpen_LoadFailFatel ? u"Debug: GStorage process error...eOSS_LoadFailFatel!!"
                                                      : u"Debug: GStorage process error...eOSS_LoadFailData!!");
        SNpcMenuHooks::EndNpcFunction(kStorageFunction);
        return 0;
    default: {
        KBasicString line;
        line.sprintf(u"Debug: CGuildManager::S2COpenStorage() byResult=%d", int32_t(state));
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"%s\n", line.c_str());
        if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
        return -1;
    }
    }
    K_GUARD_END(u"CGuildManager::S2COpenStorage")
}
