// KOrvanTipReferenceData: the tip of an item link ("T" code) of a chat
// line, built from the item its pack unpacks to.
#include <algorithm>
#include <array>

#include "base/HyperLinkData.h"
#include "base/KPlayerFace.h"
#include "core/KException.h"
#include "items/CompItemData.h"
#include "ui/KOrvanTipReferenceData.h"

namespace {

// The link's item: true when its pack unpacks to the item the link names.
// The unpacking reads the two zero bytes after a whole pack, so it reads a
// copy followed by them, never past the link's 232 bytes.
bool UnpackLinkedItem(const SHyperLinkData& link, CCompItemData& item) {
    std::array<uint8_t, SHyperLinkData::kPackedBytes + 2> pack{};
    std::copy(link.m_abyItemPack.begin(), link.m_abyItemPack.end(), pack.begin());
    return item.UnpackInChat_New3(pack.data(), SHyperLinkData::kPackedBytes) >= 0 &&
           item.GetItemID() == link.m_dwItemId;
}

}  // namespace

SItemTipArgument KOrvanTipReferenceData::LinkItemTipArgument(const SHyperLinkData& link, const CCompItemData* item) {
    K_GUARD_BEGIN
    SItemTipArgument arg;
    arg.unTargetItemID = link.m_dwItemId;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    arg.unOwnerID = main ? uint32_t(main.GetObjectID()) : 0;
    arg.pItem = item;
    arg.strForgeName = link.m_strForgeName;
    arg.nForgeNameFlag = link.m_strForgeName.Length();
    arg.nLowerLev = link.m_nLowerLevel;
    return arg;
    K_GUARD_END(u"KOrvanTipReferenceData::LinkItemTipArgument")
}

uint16_t KOrvanTipReferenceData::LinkedItemMergeID(const SHyperLinkData& link) {
    K_GUARD_BEGIN
    CCompItemData item;
    return UnpackLinkedItem(link, item) ? item.GetMergeID() : 0;
    K_GUARD_END(u"KOrvanTipReferenceData::LinkedItemMergeID")
}

int32_t KOrvanTipReferenceData::GenerateLinkedItemTipData(const SHyperLinkData& link) {
    K_GUARD_BEGIN
    CCompItemData item;
    const bool unpacked = UnpackLinkedItem(link, item);
    const SItemTipArgument arg = LinkItemTipArgument(link, unpacked ? &item : nullptr);
    SPLAYERITEM head{};
    if (unpacked) {
        head = item.Head();
    } else {
        head.m_abyHead[3] = 0x01;  // as the id-only tip's record
        head.SetItemID(link.m_dwItemId);
    }
    return GenerateItemTipData(head, &arg, nullptr);
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateLinkedItemTipData")
}
