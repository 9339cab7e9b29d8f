#pragma once
// CCareerManager: the careers.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature. The
// question the item checks ask (does a career have a record) is here, over
// records that tests (and, later, the loader) add with AddCareerData.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// One career (the fields the item checks read).
struct SCAREERATTR {
    uint16_t wCareerID = 0;
    uint16_t wParentCareerID = 0;  // 0 = no parent
};

class CCareerManager : public CManagerBase, public KSingleton<CCareerManager> {
    friend class KSingleton<CCareerManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // 1 when other is career or one of its ancestors; 0 as well for a career
    // without a record (so IsInheritCareer(c, c) tells whether c has one).
    int32_t IsInheritCareer(uint16_t career, uint16_t other) const;
    // Files a record under its id; the ids below it without a record stay
    // without one.
    void AddCareerData(const SCAREERATTR& career);

private:
    CCareerManager() = default;

    std::vector<std::unique_ptr<SCAREERATTR>> m_vecCareer;  // by career id
};
