#pragma once
// CActorManager: the actor class tree of the level editor and the actor
// bookkeeping of levels.
//
// Built so far: the class tree, which records for every runtime class
// whether the user may create it (bit 0 of the class record's flags), and
// the manager's life. Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

struct KRuntimeClass;

struct SActorClassNode {
    KRuntimeClass* m_pClass = nullptr;
    int32_t m_bUserCreatable = 0;
};

class CActorManager : public CManagerBase, public KSingleton<CActorManager> {
    friend class KSingleton<CActorManager>;

public:
    // Builds the class tree. 0.
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Walks the registration list and copies bit 0 of each record's flags.
    void ConstructActorClassTree();

    KVector<SActorClassNode> m_vecClassTree;

private:
    CActorManager() = default;
    ~CActorManager() override = default;
};
