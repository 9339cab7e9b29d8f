#pragma once
// CJewelSniperManager: the jewel sniper's difficulty rows, read from the
// translated table of the region and language. A row holds for a band of
// scores: the chain rate, the two speeds and, for the left outlet and the
// cannon, the ball kinds with the percent chance of each. The five special
// kinds (destiny 12, chance 11, clear same colour 8, clear five 9,
// universal colour 10) take the table's own values; the other kinds share
// what is left equally (no share when the list holds only special kinds).
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

struct SJewelSniperConfig {
    int32_t nLowScore = 0;
    int32_t nHighScore = 0;
    uint8_t byChainRate = 0;
    int32_t nBallSpeed = 0;
    int32_t nCannonSpeed = 0;
    std::vector<int32_t> vecOutletKind;
    std::vector<float> vecOutletProbability;
    std::vector<int32_t> vecCannonKind;
    std::vector<float> vecCannonProbability;
};

class CJewelSniperManager : public CManagerBase, public KSingleton<CJewelSniperManager> {
    friend class KSingleton<CJewelSniperManager>;

public:
    enum EBallKind : int32_t {
        EJSBK_ClearSameColor = 8,
        EJSBK_ClearFive = 9,
        EJSBK_Universal = 10,
        EJSBK_Chance = 11,
        EJSBK_Destiny = 12,
        EJSBK_Stone = 13,
        EJSBK_MAX = 14,
    };
    static constexpr int32_t kColumns = 9;
    static constexpr int32_t kMaxKinds = 20;
    static constexpr int32_t kSpecialValues = 5;
    static constexpr int32_t kLineUnits = 2048;  // the 4096-byte line buffer
    static constexpr const char16_t* kPathFormat =
        u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\R%d\\L%d\\SniperConfigData_R%d_L%d.KDat";

    int Init() override { return LoadSniperConfigData(); }
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Reads the table: 0, or -1 on a missing file or any bad row (logged);
    // the rows before the bad one stay.
    int LoadSniperConfigData();

    const std::vector<std::unique_ptr<SJewelSniperConfig>>& Rows() const { return m_vecConfig; }
    // The first row whose band holds the score, or null.
    const SJewelSniperConfig* RowOfScore(int32_t score) const;

private:
    CJewelSniperManager() = default;
    // One kind list with its five special values ("A" outlet, "B" cannon).
    bool ReadKinds(const KBasicString& kindCell, const KBasicString& valueCell, char16_t side, std::vector<int32_t>& kinds,
                   std::vector<float>& probabilities);

    std::vector<std::unique_ptr<SJewelSniperConfig>> m_vecConfig;
};
