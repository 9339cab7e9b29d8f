/*
 * Plays one visit of the hatch keeper: a say line containing "hatch" brings her in with gold, an
 * egg and a book, a hatch request uses the egg up, and the end of her talk sends her away. React
 * steers this with m_bKeeper, which the say line sets and 54/3 clears, so a hatch request gets
 * replies only in between. The items themselves live in the caller's ItemWorld.
 */
#include "PetHatchWorld.h"

#include <algorithm>

#include "ItemWorld.h"
#include "MissionWorld.h"
#include "ProgressWorld.h"
#include "ShopWorld.h"
#include "WorldMessages.h"
#include "pets/PetMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kHatchMain = 82;
constexpr uint8_t kHatchSub = 9;
// 82/9: the header, the egg's slot, three zero bytes, the egg's id.
constexpr size_t kHatchSize = 12;

// Little-endian, with no bounds check: the caller must already know that at + 8 bytes exist.
uint64_t HatchGetU64(const std::vector<uint8_t>& b, size_t at) {
    uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v |= uint64_t(b[at + size_t(k)]) << (8 * k);
    return v;
}
uint32_t HatchGetU32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

}  // namespace

std::vector<uint8_t> PetHatchWorld::HatchRecord() {
    SPetBlock b;
    b.qwPetID = kHatchPetId;
    b.byOperation = 0;
    b.byReason = 0;  // a hatching: the record goes to the hatch list
    b.byLevel = 1;
    b.byState = 1;
    b.wKindID = kHatchKind;
    b.nAddTime = kHatchEndMinute;
    for (float& f : b.afAttr) f = 1.0f;
    return WorldMessage(kHatchMain, 2, b.Bytes());
}

bool PetHatchWorld::React(const Message& m, uint64_t mainId, ItemWorld& items,
                          std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    if (m.mainType() == 20 && (m.subCommand() == 0x10 || m.subCommand() == 0x50) && !m_bKeeper) {
        static const uint8_t kWord[] = {'h', 0, 'a', 0, 't', 0, 'c', 0, 'h', 0};
        // The word is matched as lower-case UTF-16LE bytes at any position, so it may sit inside a
        // longer line.
        if (std::search(b.begin(), b.end(), std::begin(kWord), std::end(kWord)) == b.end()) return false;
        m_bKeeper = true;
        SSPAWNKNPCMONSTERINFO keeper;
        keeper.fX = kKeeperServerX;
        keeper.fY = kKeeperServerY;
        keeper.wNPCID = kKeeperNpcId;
        replies.push_back(SpawnNPC(kKeeperId, keeper));
        replies.push_back(ProgressWorld::Gold(mainId, 0, kHatchGold));
        for (const auto& [slot, itemId] : {std::pair{kEggSlot, kEggItemId}, std::pair{kBookSlot, kBookItemId}}) {
            // A slot still filled from an earlier visit is left alone, so calling her again does
            // not replace what is there.
            if (!items.At(slot).empty()) continue;
            items.Put(slot, itemId, 1);
            // Built after Put, because it reads the slot's new head and the checksums that include
            // it.
            replies.push_back(
                ItemWorld::Transaction(ShopWorld::kBuyKind, {{slot, 1, items.At(slot).head}}, items.CheckSums()));
        }
        replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kKeeperId));
        return true;
    }
    if (m.mainType() == 54 && m.subCommand() == 3 && m_bKeeper && b.size() >= 16 && HatchGetU64(b, 8) == kKeeperId) {
        m_bKeeper = false;
        replies.push_back(DestroyActor(kKeeperId));
        return false;  // the talk's end is answered as every other
    }
    if (m.mainType() != kHatchMain || m.subCommand() != kHatchSub || b.size() != kHatchSize) return false;
    // Kept before the checks below, so Requests() also shows well-formed hatch requests that get
    // no reply.
    m_Requests.push_back(b);
    const int slot = b[4];
    // Id 2645 is 0x0A55 and arrives as 55 0A 00 00; the exact size check above covers bytes 8 to
    // 11.
    const uint32_t itemId = HatchGetU32(b, 8);
    // Only the keeper hatches, and only an egg the backpack holds there.
    if (!m_bKeeper || itemId != kEggItemId || !items.Holds(slot, itemId)) return true;
    replies.push_back(items.UseOne(slot, itemId));
    replies.push_back(ProgressWorld::Gold(mainId, 0, 0));
    replies.push_back(HatchRecord());
    return true;
}

}  // namespace testserver
