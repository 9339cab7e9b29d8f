#include "character/BoneNameListManager.h"

#include "core/KException.h"
#include "core/LogManager.h"

REGISTER_KSINGLETON(CBoneNameListManager)

int CBoneNameListManager::GetBoneName(int32_t boneId, KBasicString& out) {
    K_GUARD_BEGIN
    if (KBasicString* name = m_mapBoneName.FindValue(uint32_t(boneId))) {
        out = *name;
        return 0;
    }
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CBoneNameListManager::GetBoneName() NotFound. BoneID =%d\n",
                                        boneId);
    K_FATAL_ASSERT(u"src\\BoneNameListManager", 104, u"");
    K_GUARD_END(u"CBoneNameListManager::GetBoneName")
}
