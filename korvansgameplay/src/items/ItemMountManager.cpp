/*
 * Sends the punch, mount and dismount requests and names the effect played for their results. The
 * three senders work alike: each copies the caller's record, clears its reserved byte and passes
 * it to SendRecord under its own number, 4, 5 or 6. EffectName is used on the way back, when
 * HandleResult has read the answer.
 */
#include "items/ItemMountManager.h"

#include "core/KException.h"

#include "bridge/GameMessage.h"
#include "crafting/CraftingMessages.h"

REGISTER_KSINGLETON(CItemMountManager);

namespace {
constexpr uint8_t kLifeSkillItemMain = 48;
constexpr uint8_t kRequestRoute = 3;
}  // namespace

int CItemMountManager::C2SItemPunchHole(const SItemPunchHoleRequest& request) {
    K_GUARD_BEGIN
    SItemPunchHoleRequest sent = request;
    // The request is const, so the byte is cleared in a copy; whatever the caller left there is
    // not sent.
    sent.byReserved = 0;
    return SendRecord(kRequestRoute, kLifeSkillItemMain, 4, sent);
    K_GUARD_END(u"CItemMountManager::C2SItemPunchHole")
}

int CItemMountManager::C2SItemMountStone(const SItemMountStoneRequest& request) {
    K_GUARD_BEGIN
    SItemMountStoneRequest sent = request;
    sent.byReserved = 0;
    return SendRecord(kRequestRoute, kLifeSkillItemMain, 5, sent);
    K_GUARD_END(u"CItemMountManager::C2SItemMountStone")
}

int CItemMountManager::C2SItemDismountStone(const SItemDismountStoneRequest& request) {
    K_GUARD_BEGIN
    SItemDismountStoneRequest sent = request;
    sent.byReserved = 0;
    return SendRecord(kRequestRoute, kLifeSkillItemMain, 6, sent);
    K_GUARD_END(u"CItemMountManager::C2SItemDismountStone")
}

// Only region 4 looks at `operation` (0 punch, 1 mount, 2 dismount): a failed mount there gives
// SYSTEM.FAILUREDCN, while an operation outside 0 to 2 gives an empty name.
KBasicString CItemMountManager::EffectName(int32_t operation, bool success, int32_t region) {
    K_GUARD_BEGIN
    if (region == 6) return KBasicString(success ? u"SYSTEM.SUCCESSTR" : u"SYSTEM.FAILURETR");
    if (region == 4) {
        static constexpr const char16_t* kSuccess[3] = {u"SYSTEM.SUCCESSCCN", u"SYSTEM.SUCCESSDCN", u"SYSTEM.SUCCESSFCN"};
        static constexpr const char16_t* kFailure[3] = {u"SYSTEM.FAILURECCN", u"SYSTEM.FAILUREDCN", u"SYSTEM.FAILURE"};
        if (operation < 0 || operation > 2) return KBasicString();
        return KBasicString(success ? kSuccess[operation] : kFailure[operation]);
    }
    return KBasicString(success ? u"SYSTEM.SUCCESS" : u"SYSTEM.FAILURE");
    K_GUARD_END(u"CItemMountManager::EffectName")
}

