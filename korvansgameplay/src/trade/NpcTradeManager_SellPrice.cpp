// CNpcTradeManager: what an NPC shop pays for an item.
#include <cmath>

#include "core/KException.h"

#include "base/StringInfoManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "trade/NpcTradeManager.h"

namespace {
void SellPriceDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}
}  // namespace

int32_t CNpcTradeManager::CalcNpcTradeSellPrice(const SPLAYERITEM& head, int64_t& price) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(head.GetItemID(), attr) != 0 || !attr) {
        SellPriceDebug(u"DEBUG:CNpcTradeManager::CalcNpcTradeSellPrice() GetItemData");
        return -1;
    }
    // The product is single precision; the half is added to it in double
    // precision, so a product past 2^23 is not rounded once more by the sum.
    const float factor = 0.2f;
    if (attr->wClassify > 116) {
        const float product = float(attr->nPrice) * factor * float(head.GetCount());
        price = int64_t(std::floor(double(product) + 0.5));
        return 0;
    }
    const SEQUIPMENTATTR* equip = nullptr;
    if (CItemManager::Instance()->GetEquipmentData(head.GetItemID(), equip) != 0 || !equip) {
        SellPriceDebug(u"DEBUG:CNpcTradeManager::CalcNpcTradeSellPrice() GetEquipmentAttr");
        return -1;
    }
    // A table without a maximum durability pays the least price rather than
    // dividing by zero.
    int64_t value = 1;
    if (equip->nMaxDamage > 0) {
        const float product = float(attr->nPrice) * factor / float(equip->nMaxDamage) * float(head.GetEndurance());
        value = int64_t(std::floor(double(product) + 0.5));
    }
    price = value < 1 ? 1 : value;
    return 0;
    K_GUARD_END(u"CNpcTradeManager::CalcNpcTradeSellPrice")
}

int32_t CNpcTradeManager::CalcNpcTradeSellPrice(const CCompItemData& item, int64_t& price) {
    K_GUARD_BEGIN
    return CalcNpcTradeSellPrice(item.Head(), price);
    K_GUARD_END(u"CNpcTradeManager::CalcNpcTradeSellPrice")
}
