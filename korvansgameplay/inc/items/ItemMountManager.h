#pragma once
// CItemMountManager: the client-side rules of sockets: punching a socket,
// mounting a stone into one and taking it out again. It keeps no table of
// its own; the checks read the item tables, the item instance and the
// player; the three requests go to the game server and the three results
// (48/4-6) go back to their windows with an effect on the main player.
#include <cstdint>

#include "base/KPlayerFace.h"
#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CCompItemData;
class CMessageReader;
struct SItemPunchHoleRequest;
struct SItemMountStoneRequest;
struct SItemDismountStoneRequest;

class CItemMountManager : public CManagerBase, public KSingleton<CItemMountManager> {
    friend class KSingleton<CItemMountManager>;

public:
    static constexpr uint16_t kEmptySocket = 0xFFFE;
    static constexpr int32_t kNoAttribute = 93;

    int Init() override { return 0; }
    void Destroy() override { DeleteSelf(); }
    void Tick(double, int32_t) override {}

    // Prices in gold: 500 x (trunc((level - 1) / 10) + 2); -1 for an unknown item.
    static int64_t GetPunchCost(uint32_t equipItemId);
    static int64_t GetMountCost(uint32_t equipItemId, const CCompItemData* equip);
    static int32_t CheckPunchCost(KPlayerFace player, const CCompItemData* equip);
    static int32_t CheckMountCost(KPlayerFace player, const CCompItemData* equip);
    static int32_t CheckDismountCost(KPlayerFace player, const CCompItemData* equip);

    static int32_t CheckPunchEquipment(const CCompItemData* equip);
    static int32_t CheckPunchHoleTool(const CCompItemData* equip, const CCompItemData* tool);
    // 1 when the stone protects the equipment (or none is chosen), else 0.
    static int32_t CheckAntiDestroyStoneLev(const CCompItemData* equip, uint32_t stoneItemId);

    static int32_t CheckMountEquipment(const CCompItemData* equip);
    static int32_t CheckMountStone(const CCompItemData* equip, const CCompItemData* stone);
    static int32_t CheckMountStoneMatchEquip(uint32_t equipItemId, uint32_t stoneItemId);
    // The additive type the stone gives; 93 for none.
    static int32_t GetMountStoneAttrType(uint32_t stoneItemId);
    static int32_t CheckMountStoneSameAttr(const CCompItemData* equip, const CCompItemData* stone);
    static int32_t GetEquipHoleIndex4Mount(const CCompItemData* equip);

    static int32_t CheckDismountEquipment(const CCompItemData* equip, uint32_t stoneItemId, int32_t socketIndex);

    // The requests (route 3, main type 48, sub commands 4, 5, 6).
    static int C2SItemPunchHole(const SItemPunchHoleRequest& request);
    static int C2SItemMountStone(const SItemMountStoneRequest& request);
    static int C2SItemDismountStone(const SItemDismountStoneRequest& request);

    // The results: -1 without the window, else 0. The bridge hands over
    // only the main player's results.
    int S2CItemPunchHole(CMessageReader& message);
    int S2CItemMountStone(CMessageReader& message);
    int S2CItemDismountStone(CMessageReader& message);

    // The effect name of an operation (0 punch, 1 mount, 2 dismount) and
    // outcome by region; empty when none plays.
    static KBasicString EffectName(int32_t operation, bool success, int32_t region);
    // The effect the last result played (empty for none).
    const KBasicString& LastEffectName() const { return m_strLastEffect; }

private:
    CItemMountManager() = default;
    int HandleResult(int32_t operation, CMessageReader& message);

    KBasicString m_strLastEffect;
};
