#pragma once
// CBoneNameListManager: the bone names of the skeletal meshes by the bone
// numbers that weapon and effect tables use, from
// "..\RiriData\ClientSide1\BoneNameList.KDat" (3 columns: id, label, name;
// ids rise strictly from 1). Looking up a missing id is a fatal error.
#include <cstdint>
#include <map>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CBoneNameListManager : public CManagerBase, public KSingleton<CBoneNameListManager> {
    friend class KSingleton<CBoneNameListManager>;

public:
    static constexpr const char16_t* kPath = u"..\\RiriData\\ClientSide1\\BoneNameList.KDat";
    static constexpr int kColumns = 3;

    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Copies the bone's name: 0. A missing id is logged and fatal.
    int GetBoneName(uint16_t boneId, KBasicString& out);
    // Files a bone name (the tables' tests fill the list in memory).
    void SetBoneName(uint16_t boneId, const KBasicString& name) { m_Bones[boneId] = name; }
    bool HasBone(uint16_t boneId) const { return m_Bones.count(boneId) != 0; }
    int32_t Count() const { return int32_t(m_Bones.size()); }

private:
    CBoneNameListManager() = default;
    std::map<uint16_t, KBasicString> m_Bones;
};
