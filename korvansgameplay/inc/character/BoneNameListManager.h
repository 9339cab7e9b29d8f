#pragma once
// CBoneNameListManager: the bone names of the characters.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature. The
// look-up the weapon effects use is here, over names that tests (and,
// later, the loader) add with AddBoneName.
#include <cstdint>
#include <unordered_map>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CBoneNameListManager : public CManagerBase, public KSingleton<CBoneNameListManager> {
    friend class KSingleton<CBoneNameListManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // Copies the name of a bone id; an id the table does not hold logs
    // "CBoneNameListManager::GetBoneName() NotFound. BoneID =%d" and is fatal.
    void GetBoneName(int32_t boneId, KBasicString& out) const;
    void AddBoneName(int32_t boneId, const KBasicString& name);

private:
    CBoneNameListManager() = default;

    std::unordered_map<int32_t, KBasicString> m_hashBoneName;
};
