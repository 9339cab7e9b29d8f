#pragma once
// KOrvanNPCTradeDlg: the NPC shop window (dialog kind 0x503).
//
// The least form: its sale list (item ids by index), its trade mode (2 is
// the bonus mode SwitchBonusMode sets) and the purchases the context menu
// asks for, recorded in m_vecBuys until the shop's feature sends them.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Trade.h"
#include "ui/KDialogBase.h"

class KOrvanNPCTradeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNPCTradeDlg)
public:
    static constexpr uint16_t kKind = eDialog_NPCTradeDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    // The sale item's id at an index, or 0.
    uint32_t GetItemByIdx(int32_t index) const {
        return index >= 0 && index < int32_t(m_vecSaleItems.size()) ? m_vecSaleItems[size_t(index)] : 0;
    }
    struct SBuy {
        uint32_t unItemID = 0;
        int32_t nIndex = 0;
        int32_t nCount = 0;
        bool operator==(const SBuy&) const = default;
    };
    void BuyItem4NpcOnReal(uint32_t itemId, int32_t index, int32_t count) {
        if (itemId) m_vecBuys.push_back(SBuy{itemId, index, count});
    }
    void SwitchBonusMode(int32_t mode) { m_nTradeMode = mode; }

    // The seller of an opened shop (an NPC with its seller parameter): 1
    // when taken, 0 without an NPC.
    int32_t SetSeller1(class KNPCBase* npc, uint8_t parameter) {
        if (!npc) return 0;
        m_pSeller = npc;
        m_bySellerParameter = parameter;
        return 1;
    }
    // The page buttons, the sale list and the texts follow the shop; the
    // least form counts the refreshes.
    void RefreshShop() { ++m_nShopRefreshes; }
    void RefreshTexts() { ++m_nTextRefreshes; }

    class KNPCBase* m_pSeller = nullptr;
    uint8_t m_bySellerParameter = 0;
    uint8_t m_byMenuValue = 0;  // byte 10 of 55/0 when the NPC has menu item 1
    int32_t m_nShopRefreshes = 0;
    int32_t m_nTextRefreshes = 0;
    std::vector<uint32_t> m_vecSaleItems;
    int32_t m_nTradeMode = 0;
    std::vector<SBuy> m_vecBuys;
};
