#pragma once
// CBoneNameListManager: the bone names of the characters.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature. The
// effect packs of the skill and state tables already look bone names up by
// link index (filled by tests until the table loads).
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CBoneNameListManager : public CManagerBase, public KSingleton<CBoneNameListManager> {
    friend class KSingleton<CBoneNameListManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // Copies the bone name of a bone id and returns 0. An id the list lacks
    // logs "CBoneNameListManager::GetBoneName() NotFound. BoneID =%d\n" and is
    // a fatal error.
    int GetBoneName(int32_t boneId, KBasicString& out);

    KHashMap<uint32_t, KBasicString> m_mapBoneName;

private:
    CBoneNameListManager() = default;
};
