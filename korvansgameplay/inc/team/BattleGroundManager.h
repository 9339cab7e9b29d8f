#pragma once
// CBattleGroundManager: the battlegrounds.
//
// A manager of the game's start order; its Init reads the exploit-rank
// table. The battleground's state, type and scores are filled by the
// battle messages.
#include <cstdint>
#include <map>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CBattleGroundManager : public CManagerBase, public KSingleton<CBattleGroundManager> {
    friend class KSingleton<CBattleGroundManager>;

public:
    // Reads the exploit ranks; 0 (a table missing or damaged is logged).
    int Init() override;
    void Tick(double, int32_t) override {}

    // ---- battleground state and exploit ranks (least) ----
    // The battleground state of the current map (0: none); the head infos
    // colour names by camp in states 3, 13 and 8 and show battle flags in
    // 1, 11 and 7.
    int32_t GetBattleState() const { return m_nBattleState; }
    void SetBattleState(int32_t state) { m_nBattleState = state; }
    int32_t m_nBattleState = 0;
    // Whether the current map is a battleground map (map types 1 and 12).
    int32_t m_bBattleGroundMap = 0;
    // The exploit ranks, read by Init from kExploitRankPath: a rank's
    // name, its exploit value, its soldiers' pay in gold and its reward
    // items.
    struct SExploitRank {
        struct SRewardItem {
            uint32_t dwItemID = 0;
            uint8_t byCount = 0;
        };
        uint16_t wRankID = 0;
        KBasicString strName;
        uint32_t dwExploit = 0;
        int32_t nPay = 0;
        std::vector<SRewardItem> vecItems;
    };
    static constexpr int32_t kExploitRanks = 18;
    static constexpr const char16_t* kExploitRankPath = u"..\\RiriData\\Common1\\ExploitRank.KDat";
    // The record of a rank id, null for an id without one.
    const SExploitRank* GetExploitRank(uint16_t rank) const {
        const auto it = m_mapExploitRank.find(rank);
        return it == m_mapExploitRank.end() ? nullptr : &it->second;
    }
    void SetExploitRank(uint16_t rank, const SExploitRank& record) { m_mapExploitRank[rank] = record; }
    int32_t ExploitRankCount() const { return int32_t(m_mapExploitRank.size()); }
    // Reads the rank table (UTF-16, tab-separated, five columns, "#" lines
    // skipped): rank id (rising), a note, the name's string id (-1: no
    // name), the exploit value and the reward list "item,count,item,count"
    // (at most 16 pairs). A bad row is logged with its line and left out;
    // the rows before and after it stay. A table that cannot be opened is
    // logged and leaves no ranks. The number of ranks read.
    int32_t LoadExploitRanks(const char16_t* path = kExploitRankPath);
    // The soldiers' pay of a rank: ceil(exploit / 10 x factor) in single
    // precision, the factor 0.8, for rank 17 1.0 and for rank 18 1.5.
    static int32_t ExploitRankPay(uint16_t rank, uint32_t exploit);
    // Whether the item table knows an item id (the reward lists name
    // items). The item manager sets it with its tables; until then every
    // id counts as known.
    static inline bool (*s_pfnItemKnown)(uint32_t itemId) = nullptr;
    std::map<uint16_t, SExploitRank> m_mapExploitRank;

    // ---- the battleground's type, scores and clock (least) ----
    // The current battleground type and the score words S0 to S10 that
    // the battle-score message fills; the status window draws them.
    uint8_t m_byBattleGroundType = 0;
    uint16_t m_awScore[11] = {};

private:
    CBattleGroundManager() = default;
};
