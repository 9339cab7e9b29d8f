/*
 * Plays a shop keeper through one scripted scene and then trades over a backpack held by another
 * object. React is the entry: walk messages push a chain of one-way flags forward (fight over,
 * guide present, walk begun, shop open, storage asked), while trade messages are answered from the
 * goods table at any stage. Gold lives here and items live in ItemWorld, so a trade changes the
 * backpack first and the gold after it. The static helpers hold the prices and build the messages.
 */
#include "ShopWorld.h"

#include "StorageWorld.h"
#include "world/UpdateInfoMessages.h"

#include "ProgressWorld.h"
#include "WorldMessages.h"
#include "trade/NpcTradeMessages.h"

namespace testserver {

// Built on the first call and handed out by reference. A purchase must match a row by page, index
// and item id together, so the line numbers here have to agree with what the client shows.
const std::vector<ShopWorld::SGoods>& ShopWorld::Goods() {
    static const std::vector<SGoods> goods = {
        {0, 0, 2001, false, 0}, {0, 1, 2002, false, 0}, {0, 2, 2101, false, 0},
        {2, 0, 2301, true, 5},  {2, 1, 2003, false, 0},
    };
    return goods;
}

// An item without a case is priced 0, so a purchase of it passes the gold check even with an empty
// purse.
int32_t ShopWorld::ItemPrice(uint32_t itemId) {
    // Itemset.KDat of the sample tree.
    switch (itemId) {
        case 2001: return 10;
        case 2002: return 3;
        case 2003: return 10;
        case 2301: return 40;
        default: return 0;
    }
}

// The truncation falls on the single price, before the count: five of item 2002 cost 3 * 5 = 15,
// but at a rate of 50 each would cost 1 and five would cost 5, not 7.
int64_t ShopWorld::BuyCost(uint32_t itemId, uint8_t count) {
    // The client's shown price: rate / 100 of the price, truncated.
    const int64_t each = int64_t(double(kPriceRate) / 100.0 * double(ItemPrice(itemId)));
    return each * count;
}

// Doubling and dividing by ten gives the fifth, and the 5 does the rounding, once for the whole
// stack. Three of item 2002 pay (3 * 3 * 2 + 5) / 10 = 2, while three single sales pay 1 each.
int64_t ShopWorld::SellPay(uint32_t itemId, uint8_t count) {
    // price x 0.2 x count, rounded half up, in whole numbers.
    return (int64_t(ItemPrice(itemId)) * count * 2 + 5) / 10;
}

std::vector<uint8_t> ShopWorld::GuideSpawn() {
    SSPAWNKNPCMONSTERINFO guide;
    guide.fX = kGuideServerX;
    guide.fY = kGuideServerY;
    guide.wNPCID = kGuideNpcId;
    return SpawnNPC(kGuideId, guide);
}

std::vector<uint8_t> ShopWorld::OpenShop() {
    SNpcTradeAnswerRecord answer;
    answer.byTradeKind = 0;
    // The same rate BuyCost charges, so the prices the client works out match the gold taken.
    answer.byMenuValue = kPriceRate;
    answer.bySellerParam = 1;  // the trade of the guide's menu
    answer.qwNpcID = kGuideId;
    return RecordMessage(55, 0, answer);
}

namespace {

// Sums over all slots, so a purchase shows up whichever slot it lands in.
int HeldCount(const ItemWorld& items, uint32_t itemId) {
    int n = 0;
    for (int i = 0; i < ItemWorld::kSlots; ++i)
        if (!items.At(i).empty() && items.At(i).ItemId() == itemId) n += items.At(i).Count();
    return n;
}

std::vector<uint8_t> ShopAnswer(uint8_t kind, uint8_t result) {
    SNpcTradeAnswerRecord answer;
    answer.byTradeKind = kind;
    answer.byResult = result;
    answer.qwNpcID = ShopWorld::kGuideId;
    return RecordMessage(55, 0, answer);
}

}  // namespace

// Replies are appended in the order they are to be sent. A walk message can move the state on and
// still return false, so false does not mean that nothing changed.
bool ShopWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    if (m.mainType() == 35 && m.subCommand() == 1 && b.size() >= 5) {
        // The first walk after the fight brings the guide; the end of a
        // walk begun after that arrives at it.
        if (m_bOpen && !m_bStorageAsked) {
            if (b[4] == 1) ++m_nWalksAfterShop;
            // The walk's start is counted above and its end tested here: the first walk ends with
            // the count at 1 and is passed over, the second ends with 2 and opens the storage.
            if (b[4] != 3 || m_nWalksAfterShop < 2) return false;
            m_bStorageAsked = true;
            // The shift binds before the or, so the value is 4 + 256 = 260: 4 in the low byte and
            // 1 in the high one.
            replies.push_back(RecordMessage(36, 4, SUpdatePawnInfoRecord{m_qwMainId, 9, 5, int16_t(4 | 1 << 8), 0}));
            for (auto& message : StorageWorld::OpenQuery()) replies.push_back(std::move(message));
            return true;
        }
        if (!m_bAfterFight || m_bOpen) return false;
        // Any walk message brings the guide, whatever its kind. Returning here leaves
        // m_bWalkToGuide unset, so the end of this same walk cannot open the shop.
        if (!m_bGuide) {
            m_bGuide = true;
            replies.push_back(GuideSpawn());
            // The gold to shop with (a character entered anew has none).
            m_nGold = kShoppingGold;
            replies.push_back(ProgressWorld::Gold(m_qwMainId, 0, kShoppingGold));
            return true;
        }
        if (b[4] == 1) m_bWalkToGuide = true;
        if (b[4] != 3 || !m_bWalkToGuide) return false;
        m_bOpen = true;
        replies.push_back(OpenShop());
        return true;
    }
    if (m.mainType() == 55 && m.subCommand() == 0) {
        CMessageReader reader(b.data() + 4, b.size() - 4);
        SNPCTRADEREQ request;
        // Trades with another NPC are left unhandled, with no reply added.
        if (!request.Read(reader) || request.qwNpcID != kGuideId) return false;
        if (request.byTradeKind == 1) {
            for (const SGoods& g : Goods())
                if (g.page == request.byPage && g.index == request.byIndex && g.itemId == request.unItemID) {
                    const int64_t cost = BuyCost(g.itemId, request.byCount);
                    // Checked before the backpack is touched, so a refusal for money changes
                    // neither items nor gold. A cost equal to the gold is accepted.
                    if (cost > m_nGold) {
                        replies.push_back(ShopAnswer(1, kRefusedMoney));
                        return true;
                    }
                    // The gold goes only when the item went in (a full
                    // backpack refuses the transaction).
                    const int before = HeldCount(m_items, g.itemId);
                    replies.push_back(m_items.Acquire(g.itemId, request.byCount, kBuyKind));
                    if (HeldCount(m_items, g.itemId) > before) {
                        m_nGold -= cost;
                        replies.push_back(ProgressWorld::Gold(m_qwMainId, 0, int32_t(m_nGold)));
                    }
                    replies.push_back(ShopAnswer(1, 0));
                    return true;
                }
            replies.push_back(ShopAnswer(1, kRefusedGoods));
            return true;
        }
        if (request.byTradeKind == 2) {
            // Settled before Take, which may empty the slot that is looked at here. The index test
            // comes first to keep At within the slots.
            const bool held = request.byIndex < ItemWorld::kSlots && !m_items.At(request.byIndex).empty() &&
                              m_items.At(request.byIndex).ItemId() == request.unItemID &&
                              m_items.At(request.byIndex).Count() >= request.byCount;
            replies.push_back(m_items.Take(request.byIndex, request.byCount, request.unItemID, kSellKind));
            if (held) {
                m_nGold += SellPay(request.unItemID, request.byCount);
                replies.push_back(ProgressWorld::Gold(m_qwMainId, 0, int32_t(m_nGold)));
            }
            replies.push_back(ShopAnswer(2, 0));
            return true;
        }
        return false;
    }
    if (m.mainType() == 55 && m.subCommand() == 3 && b.size() >= 7) {
        // The shop id arrives low byte first, so NPC 20 comes as 20, 0.
        const uint16_t shop = uint16_t(b[4] | b[5] << 8);
        const uint8_t page = b[6];
        if (shop != kGuideNpcId) return false;
        std::vector<SLimitGoods> left;
        for (const SGoods& g : Goods())
            if (g.page == page && g.limited) left.push_back(SLimitGoods{g.itemId, uint8_t(page + 1), g.left});
        replies.push_back(NpcLimitTrade(shop, 0, left));
        return true;
    }
    return false;
}

}  // namespace testserver
