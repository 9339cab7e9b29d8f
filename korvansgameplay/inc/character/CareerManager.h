#pragma once
// CCareerManager: the careers.
//
// The least form: the career records by id with their tree (id and parent
// from "..\RiriData\Common1\Career.KDat", columns 0 and 3) and the
// inheritance chain that the skill tree and the talent checks walk; the
// career's names, factors and the rest of its operations come with its
// feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

// One career.
struct SCAREERATTR {
    uint16_t wCareerID = 0;
    uint16_t wParentCareerID = 0;      // 0 = no parent
    SCAREERATTR* pParent = nullptr;    // set after loading
};

class CCareerManager : public CManagerBase, public KSingleton<CCareerManager> {
    friend class KSingleton<CCareerManager>;

public:
    ~CCareerManager() override;
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Fills the list with the records from the root of the career's tree
    // down to the career itself (root first) and returns 1; 0 with the list
    // untouched for a career without a record.
    int GetInheritCareerData(uint16_t career, KVector<SCAREERATTR*>& out);
    // Links every record to its parent (after loading, or after a test
    // filled the records).
    void LinkCareerTree();

    KVector<SCAREERATTR*> m_vecCareer;  // owned, indexed by career id; null where the table has none

private:
    CCareerManager() = default;
    void ClearCareers();
};
