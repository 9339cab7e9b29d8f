#include "pawn/MotionManager.h"

#include "pawn/KPawnBase.h"
#include "audio/KAudioManager.h"
#include "base/StringInfoManager.h"
#include "files/KSystemConfig.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "base/WorldTables.h"

REGISTER_KSINGLETON(CMotionManager);

void CMotionManager::ClearMotionData() {
    for (SMotionData* row : m_vecMotionData) delete row;
    m_vecMotionData.Resize(0);
}

int CMotionManager::GetMotionDatabyMotionID(uint32_t id, SMotionData*& out) const {
    for (SMotionData* row : m_vecMotionData)
        if (row && row->m_unMotionID == id) {
            out = row;
            return 0;
        }
    return -1;
}

int CMotionManager::LoadMotionData() {
    K_GUARD_BEGIN
    CU16TableReader table(1024);
    if (table.Open(kMotionWordPath) != 0) return -1;
    int64_t last = -1;
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[kMotionColumns + 1];
        if (KParseWideStringToToken(table.Line(), cols, u'\t', kMotionColumns + 1) != kMotionColumns) return false;
        const int32_t id = cols[0].ToInt();
        if (id < 0 || int64_t(id) <= last) {
            CLogManager::Instance()->LogMessage(LOG_DEBUG, 13, u"CMotionManager::LoadMotionData error unMotionCmdID=%d\n", id);
            return false;
        }
        last = id;
        SMotionData row;
        row.m_unMotionID = uint32_t(id);
        if (WorldTables::GetStringText(cols[2].ToInt(), row.m_strName) != 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CMotionManager::LoadMotionData A1 unMotionCmdID=%d\n", id);
            return false;
        }
        row.m_strCode = cols[3];
        row.m_nMessageID = cols[4].ToInt();
        row.m_byKind = uint8_t(cols[5].ToInt());
        row.m_sAction = int16_t(cols[7].ToInt());
        row.m_strIconName = cols[8];
        row.m_strSymbolAnimName = cols[9];
        row.m_strSound = cols[10];
        AddMotionData(row);
        return true;
    });
    K_GUARD_END(u"CMotionManager::LoadMotionData")
}

void CMotionManager::ShowMotion(KPawnBase* pawn, uint32_t id) {
    K_GUARD_BEGIN
    SMotionData* row = nullptr;
    if (!pawn || GetMotionDatabyMotionID(id, row) != 0 || !row) return;
    if (!row->m_strSound.IsEmpty() && row->m_strSound != u"NONE" && KAudioManager::Exists()) {
        const std::u16string_view sound = row->m_strSound.View();
        const size_t dot = sound.find(u'.');
        const std::u16string_view packagePart = sound.substr(0, dot);
        KBasicString package;
        package.Assign(packagePart.data(), int32_t(packagePart.size()));
        KBasicString object;
        if (dot != std::u16string_view::npos) {
            const std::u16string_view objectPart = sound.substr(dot + 1);
            object.Assign(objectPart.data(), int32_t(objectPart.size()));
        }
        const int32_t region = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nRegionNo : 0;
        if (region == 2) package += u"JP";
        if (region == 3) package += u"EN";
        KAudioManager::Instance()->Play2DSound(pawn, package, object, 1, nullptr, nullptr, 0.0, 0);
    }
    if (row->m_nMessageID > 0 && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(uint32_t(row->m_nMessageID), pawn->m_strNickName);
    K_GUARD_END(u"CMotionManager::ShowMotion")
}
