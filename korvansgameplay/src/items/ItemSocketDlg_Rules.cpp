// The socket windows' rules that read the item records and instances
// (items/KOrvanItemMountDlg.h): the six socket pictures, their tips and
// the dismount window's second look at the chosen socket. They are defined
// with the item area, as the socket checks are.
#include "base/SysFunctionManager.h"
#include "core/LogManager.h"
#include "items/ItemMountManager.h"
#include "items/KOrvanItemMountDlg.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"

namespace {

constexpr int32_t kSocketLogCategory = 13;

// The row counts as found when the manager exists, the look-up returns 0 and the pointer was
// filled. Exists is tested first so that Instance is not asked for before there is one.
bool HasStoneRow(uint16_t stoneId) {
    const SMOUNTSTONEDATA* row = nullptr;
    return CItemManager::Exists() && CItemManager::Instance()->GetMountStoneData(stoneId, row) == 0 && row;
}
// Id 0 is refused before any look-up. PlanSockets and SocketTip pass a stone's id here as well as
// to HasStoneRow, because a stone needs both its stone row and its item row to be drawn.
bool HasItemRow(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    return id != 0 && CItemManager::Exists() && CItemManager::Instance()->GetItemData(id, attr) == 0 && attr;
}

}  // namespace

// How many sockets the equipment may have, or -1 when there is no equipment, manager or record.
// Callers compare with k < limit, so -1 simply yields no punchable sockets. The record must exist
// even when the switch takes the figure from the instance instead.
int32_t KOrvanItemSocketDlgBase::SocketLimit(const CCompItemData* equip) {
    K_GUARD_BEGIN
    if (!equip || !CItemManager::Exists()) return -1;
    const SEQUIPMENTATTR* record = nullptr;
    if (CItemManager::Instance()->GetEquipmentData(equip->GetItemID(), record) != 0 || !record) return -1;
    if (CSysFunctionManager::IsSwitchOn(FO_EQUIPIDENTIFYNPC)) return equip->GetEquipInfo_AdditiveValue(4);
    return record->nMaxHole;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::SocketLimit")
}

void KOrvanItemSocketDlgBase::PlanSockets(const CCompItemData* equip, bool stopAtUnknownStone,
                                          SSocketPicture out[kSocketPictures]) {
    // Each of the six entries is reset first, so an early return still leaves the caller a defined
    // picture. With 2 listed sockets and a limit of 4, entries 0 and 1 come from the instance, 2
    // and 3 become punchable, and 4 and 5 keep the default.
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kSocketPictures; ++k) out[k] = SSocketPicture{};
    if (!equip) return;
    const int32_t count = equip->GetMountStoneCount();
    if (count > kSocketPictures)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kSocketLogCategory,
                                            u"Socket windows: item %u lists %d sockets; only %d are shown\n",
                                            equip->GetItemID(), count, kSocketPictures);
    const int32_t shown = count < kSocketPictures ? count : kSocketPictures;
    for (int32_t k = 0; k < shown; ++k) {
        const uint16_t id = equip->GetMountStone_StoneID(k);
        // Tested before the look-ups, so that the marker of a punched socket without a stone is
        // not taken for a stone id.
        if (id == CItemMountManager::kEmptySocket) {
            out[k] = SSocketPicture{eSocketPicture_Empty, id};
            continue;
        }
        if (!HasStoneRow(id) || !HasItemRow(id)) {
            CLogManager::Instance()->LogMessage(LOG_NOTICE, kSocketLogCategory,
                                                u"Socket windows: item %u socket %d holds stone %u without a record\n",
                                                equip->GetItemID(), k, uint32_t(id));
            // Stopping here leaves this socket and the later ones at the default, and the
            // punchable ones are not filled either. Without the stop the socket is still drawn as
            // a stone with its id.
            if (stopAtUnknownStone) return;
        }
        out[k] = SSocketPicture{eSocketPicture_Stone, id};
    }
    const int32_t limit = SocketLimit(equip);
    for (int32_t k = shown; k < limit && k < kSocketPictures; ++k) out[k] = SSocketPicture{eSocketPicture_Punchable, 0};
    K_GUARD_END(u"KOrvanItemSocketDlgBase::PlanSockets")
}

// Answers in two ways: a string id as the return value for a socket without a stone, or 0 with
// *stoneId filled when the stone's own tip can be shown. Return 0 with *stoneId 0 means no tip.
// The stoneId pointer may be null.
uint32_t KOrvanItemSocketDlgBase::SocketTip(const CCompItemData* equip, int32_t k, uint16_t* stoneId) {
    K_GUARD_BEGIN
    if (stoneId) *stoneId = 0;
    if (!equip || k < 0 || k >= kSocketPictures) return 0;
    if (k >= equip->GetMountStoneCount()) return k < SocketLimit(equip) ? 19304 : 0;
    const uint16_t id = equip->GetMountStone_StoneID(k);
    if (id == CItemMountManager::kEmptySocket) return 19305;
    if (id != 0 && HasStoneRow(id) && HasItemRow(id) && stoneId) *stoneId = id;
    return 0;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::SocketTip")
}

// A missing choice is answered here, 2 with equipment and 5 without. A real stone id goes on to
// the manager's check, together with the equipment pointer, which may be null.
int32_t KOrvanItemDismountDlg::CheckChoiceAtSend(const CCompItemData* equip, uint16_t stoneId, int32_t socket) {
    K_GUARD_BEGIN
    if (stoneId == 0 || stoneId == CItemMountManager::kEmptySocket) return equip ? 2 : 5;
    return CItemMountManager::CheckDismountEquipment(equip, stoneId, socket);
    K_GUARD_END(u"KOrvanItemDismountDlg::CheckChoiceAtSend")
}
