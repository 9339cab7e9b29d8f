#include "character/BoneNameListManager.h"

#include "core/KException.h"
#include "core/LogManager.h"

REGISTER_KSINGLETON(CBoneNameListManager)

void CBoneNameListManager::GetBoneName(int32_t boneId, KBasicString& out) const {
    K_GUARD_BEGIN
    const auto it = m_hashBoneName.find(boneId);
    if (it == m_hashBoneName.end()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CBoneNameListManager::GetBoneName() NotFound. BoneID =%d\n", boneId);
        K_FATAL_ASSERT(u"src\\BoneNameListManager", 0, u"Fatal error!!");
    }
    out = it->second;
    K_GUARD_END(u"CBoneNameListManager::GetBoneName")
}

void CBoneNameListManager::AddBoneName(int32_t boneId, const KBasicString& name) { m_hashBoneName[boneId] = name; }
