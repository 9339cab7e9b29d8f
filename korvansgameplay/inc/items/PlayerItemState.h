#pragma once
// The player's item and storage state (KPlayerBase::ItemState(),
// base/KPlayerAreaState.h): the backpack and storage item areas and their
// sizes, the storage pages, the rent services, the forge-name and
// lowered-level lists, the item cool-downs, the time-limit tickets and the
// payment unbinds, the armour glows, the backpack's reload, and what the
// item, storage, repair, crafting and mall requests kept last.
// KPlayerBase's item methods (pawn/KPlayerBase_GamePlay_Item*.cpp, _Storage,
// _Rent, _LowerLev, _Equip, ...) read it; a file of another area that reads
// it includes this header.
#include <cstdint>
#include <memory>

#include "base/EquipLowerLevData.h"
#include "base/GuildItemRecords.h"
#include "core/KBasicString.h"
#include "core/KVector.h"
#include "items/ItemUseMessages.h"
#include "items/RentService.h"

class CItemAreaMain;
class KEmitterActor;

// One entry of the player's time-limit ticket list (8 bytes, as the
// messages carry it): the backpack slot (global index) of the ticket item
// and the minute the ticket ends.
struct STimeLimitTicketData {
    uint16_t wBackpackIndex = 0;
    uint16_t wSpare = 0;
    uint32_t dwEndMinute = 0;
    bool operator==(const STimeLimitTicketData&) const = default;
};
static_assert(sizeof(STimeLimitTicketData) == 8);

// One entry of the player's payment-unbind list (8 bytes, as the messages
// carry it): the backpack slot of the unbound item and the hour the unbind
// ends.
struct SPaymentUnbindData {
    uint16_t wBackpackIndex = 0;
    uint16_t wSpare = 0;
    uint32_t dwEndHour = 0;
    bool operator==(const SPaymentUnbindData&) const = default;
};
static_assert(sizeof(SPaymentUnbindData) == 8);

// One item cooling down: its id and the seconds it has left.
struct SItemCoolDownEntry {
    uint32_t dwItemID = 0;
    float fRemainTime = 0.0f;
    bool operator==(const SItemCoolDownEntry&) const = default;
};

// The mall's open requests by item-function type (the new mall's session
// and the old mall's guide). Each goes out through the item mall's open
// request and is recorded here as well, which the tests read
// (KPlayerBase::SIBShopRequest).
struct SIBShopRequest {
    int32_t nKind = 0;  // 0 the new mall's session, 1 the old mall's guide
    int32_t nFuncType = 0;
    bool operator==(const SIBShopRequest&) const = default;
};

// The storage item the destroy box asks about (its own record: a storage
// slot needs 16 bits; KPlayerBase::SStorageDropPending).
struct SStorageDropPending {
    uint16_t wSlot = 0;
    uint8_t byCount = 0;
    uint32_t dwItemID = 0;
    bool operator==(const SStorageDropPending&) const = default;
};

// The last report ShowItemResponseError was given (kind, code, item,
// slot), for the windows' tests (KPlayerBase::SItemResponseReport).
struct SItemResponseReport {
    int32_t nKind = 0, nCode = 0;
    uint32_t unItemID = 0;
    int32_t nSlot = 0;
    bool operator==(const SItemResponseReport&) const = default;
};

// A skill use asked by a shortcut, the skill tree or an item, kept in
// order (KPlayerBase::C2SUseSkill, KPlayerBase::SItemSkillUse).
struct SItemSkillUse {
    uint16_t wSkillID = 0;
    uint8_t byLevel = 0;
    int32_t nSlot = 0;
    bool operator==(const SItemSkillUse&) const = default;
};

struct SPlayerItemState {
    // The storage pages' states (KPlayerBase::kStoragePages of them).
    static constexpr int32_t kStoragePages = 10;
    // The armour-glow places (KPlayerBase::kDefenseEmitters of them).
    static constexpr int32_t kDefenseEmitters = 5;

    // The backpack and storage item areas (made on first use, owned;
    // KPlayerBase::GetItemAreaMain, GetStorageArea).
    std::unique_ptr<CItemAreaMain> m_pItemAreaMain;
    std::unique_ptr<CItemAreaMain> m_pStorageArea;
    // The account's rent services (a storage page's rent is the service of
    // the page's number) and the character's (52/0-52/3, items/RentService.h).
    CRentServiceList m_vecAccRentService;
    CRentServiceList m_vecRentService;
    // The item lists of the login record: the storage pages' states, the
    // running item cool-downs with the time gathered since the last
    // cool-down step, the armour glows, the backpack's and storage's sizes.
    uint32_t m_adwStoragePageState[kStoragePages] = {};
    KVector<SItemCoolDownEntry> m_vecItemCoolDown;
    double m_dItemCoolDownTime = 0.0;  // gathered since the last cool-down step
    KEmitterActor* m_apDefenseItemEmitter[kDefenseEmitters] = {};
    int32_t m_nBackpackSize = 0;
    int32_t m_nStorageSize = 0;
    // The repair window's costs (49/1, 4, 5, 7).
    uint32_t m_dwRepairAllCost = 0;
    uint32_t m_dwRepairOneCost = 0;
    // The forge-name records (the player's own list, the main player's
    // storage list) and the lowered-level records (kind 0 backpack and
    // worn, kind 1 storage).
    CHoledRecordList<SForgeNameData> m_vecForgeNameData;
    CEquipLowerLevList m_vecEquipLowerLevData;         // kind 0 (backpack, worn)
    CEquipLowerLevList m_vecStorageEquipLowerLevData;  // kind 1
    CHoledRecordList<SForgeNameData> m_vecStorageForgeNameData;  // the main player's storage list
    // The backpack is asked for again 5 s after a warp ends (main player).
    int32_t m_bReloadBackpack = 0;
    double m_dReloadBackpackTime = 0.0;
    // The mall's open requests.
    KVector<SIBShopRequest> m_vecIBShopRequest;
    // The storage item the destroy box asks about.
    SStorageDropPending m_sStorageDropPending;
    // The backpack pages asked for again (a page's bit, until its load), and
    // the usable backpack slots of 46/5.
    uint32_t m_dwBackpackReloadPages = 0;
    uint8_t m_byBackpackSize = 0;
    // The time-limit ticket list and the payment-unbind list; the last answer
    // the unbind window took.
    KVector<STimeLimitTicketData> m_vecTimeLimitTicket;
    KVector<SPaymentUnbindData> m_vecPaymentUnbind;
    SPaymentUnbindResult m_oLastPaymentUnbindResult;
    // The last item response report and the skill uses asked, in order.
    SItemResponseReport m_LastItemResponse;
    KVector<SItemSkillUse> m_vecItemSkillUse;
    // The last crafting result effect's name.
    KBasicString m_strLastCraftingEffect;
};
