#pragma once
// CBattleGroundManager: the battlegrounds.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CBattleGroundManager : public CManagerBase, public KSingleton<CBattleGroundManager> {
    friend class KSingleton<CBattleGroundManager>;

public:
    int Init() override { return 0; }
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
    // The exploit rank record of a rank id (null: no rank table yet).
    // A rank's name, its soldiers' pay in gold and its reward items.
    struct SExploitRank {
        struct SRewardItem {
            uint32_t dwItemID = 0;
            uint8_t byCount = 0;
        };
        KBasicString strName;
        int32_t nPay = 0;
        std::vector<SRewardItem> vecItems;
    };
    static constexpr int32_t kExploitRanks = 18;
    // Ranks 1-18; null for another rank or one without a record.
    const SExploitRank* GetExploitRank(uint8_t rank) const {
        if (rank < 1 || rank > kExploitRanks || !m_arrHasRank[rank - 1]) return nullptr;
        return &m_arrExploitRank[rank - 1];
    }
    void SetExploitRank(uint8_t rank, const SExploitRank& record) {
        if (rank < 1 || rank > kExploitRanks) return;
        m_arrExploitRank[rank - 1] = record;
        m_arrHasRank[rank - 1] = 1;
    }
    SExploitRank m_arrExploitRank[kExploitRanks];
    int32_t m_arrHasRank[kExploitRanks] = {};

    // ---- the battleground's type, scores and clock (least) ----
    // The current battleground type and the score words S0 to S10 that
    // the battle-score message fills; the status window draws them.
    uint8_t m_byBattleGroundType = 0;
    uint16_t m_awScore[11] = {};

private:
    CBattleGroundManager() = default;
};
