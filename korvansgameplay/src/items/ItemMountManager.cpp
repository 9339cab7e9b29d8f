#include "items/ItemMountManager.h"

#include "bridge/GameMessage.h"
#include "crafting/CraftingMessages.h"

REGISTER_KSINGLETON(CItemMountManager);

namespace {
constexpr uint8_t kLifeSkillItemMain = 48;
constexpr uint8_t kRequestRoute = 3;
}  // namespace

int CItemMountManager::C2SItemPunchHole(const SItemPunchHoleRequest& request) {
    SItemPunchHoleRequest sent = request;
    sent.byReserved = 0;
    return SendRecord(kRequestRoute, kLifeSkillItemMain, 4, sent);
}

int CItemMountManager::C2SItemMountStone(const SItemMountStoneRequest& request) {
    SItemMountStoneRequest sent = request;
    sent.byReserved = 0;
    return SendRecord(kRequestRoute, kLifeSkillItemMain, 5, sent);
}

int CItemMountManager::C2SItemDismountStone(const SItemDismountStoneRequest& request) {
    SItemDismountStoneRequest sent = request;
    sent.byReserved = 0;
    return SendRecord(kRequestRoute, kLifeSkillItemMain, 6, sent);
}

KBasicString CItemMountManager::EffectName(int32_t operation, bool success, int32_t region) {
    if (region == 6) return KBasicString(success ? u"SYSTEM.SUCCESSTR" : u"SYSTEM.FAILURETR");
    if (region == 4) {
        static constexpr const char16_t* kSuccess[3] = {u"SYSTEM.SUCCESSCCN", u"SYSTEM.SUCCESSDCN", u"SYSTEM.SUCCESSFCN"};
        static constexpr const char16_t* kFailure[3] = {u"SYSTEM.FAILURECCN", u"SYSTEM.FAILUREDCN", u"SYSTEM.FAILURE"};
        if (operation < 0 || operation > 2) return KBasicString();
        return KBasicString(success ? kSuccess[operation] : kFailure[operation]);
    }
    return KBasicString(success ? u"SYSTEM.SUCCESS" : u"SYSTEM.FAILURE");
}

