#pragma once
// CAdvManager: the advertisement pictures the loading board may show beside
// its tip, in groups drawn one at a time by weighted chance. It reads
// "..\RiriData\ClientSide1\AdvData.KDat" at start-up (exactly 35
// tab-separated columns: 0 group index, 2 picture, 3 width, 4 height, 5 x
// from the right edge of a 1024-wide screen, 6 y from the bottom of a
// 768-high one, 7 the group's weight, repeated by every row of the group).
// Every picture's show flag is 0 after loading, so no group is on shelf and
// GetShowAdvPics answers null; the table is still read and validated: a
// missing table, another column count, a negative or too large group index,
// rows of one group that disagree on the weight, or a line too long for the
// buffer fail Init.
//
// A start-order manager. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

struct SAdvPic {
    KBasicString strPicName;
    int32_t nX = 0;
    int32_t nY = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t bShow = 0;
};

struct SAdvGroup {
    std::vector<std::unique_ptr<SAdvPic>> vecPics;
    int32_t nProbability = 0;
    int32_t bOnShelf = 0;
};

class CAdvManager : public CManagerBase, public KSingleton<CAdvManager> {
    friend class KSingleton<CAdvManager>;

public:
    static constexpr const char16_t* kPath = u"..\\RiriData\\ClientSide1\\AdvData.KDat";
    static constexpr int kColumns = 35;
    // Group indexes above this are refused: a wrong index must not make
    // the manager append millions of empty groups.
    static constexpr int32_t kMaxGroupIndex = 9999;

    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // One on-shelf group by weighted chance (rand() modulo the sum of the
    // weights), or null when none is on shelf.
    const SAdvGroup* GetShowAdvPics() const;
    void MakeAdvDataOnShelf();
    const std::vector<std::unique_ptr<SAdvGroup>>& Groups() const { return m_vecGroups; }

    // The chance source (rand by default), for tests.
    static int StandardRand();
    static inline int (*s_pfnRand)() = &StandardRand;

private:
    CAdvManager() = default;
    std::vector<std::unique_ptr<SAdvGroup>> m_vecGroups;
};
