/*
 * Starts a rank entry with the name "Invalid"; DestroyEntry sets that name to an empty string
 * instead.
 */
#include "npc/ActivityLittleGameRank.h"

#include "core/KException.h"

CActivityLittleGameRank::CActivityLittleGameRank() {
    K_GUARD_BEGIN
    m_strName = u"Invalid";
    K_GUARD_END(u"CActivityLittleGameRank::CActivityLittleGameRank")
}

void CActivityLittleGameRank::DestroyEntry() { K_GUARD_BEGIN m_strName = KBasicString();  K_GUARD_END(u"CActivityLittleGameRank::DestroyEntry") }
