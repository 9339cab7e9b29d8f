#include "scene/KCarrierPoint.h"

#include <string>
#include <vector>

#include "PlatformPath.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "scene/KLevel.h"

IMPLEMENT_KRUNTIME_CLASS(KCarrierPointBase, KActor, 1)
IMPLEMENT_KRUNTIME_CLASS(KCarrierPoint, KCarrierPointBase, 1)
IMPLEMENT_KRUNTIME_CLASS(KDoorCarrierPoint, KCarrierPointBase, 1)

void KCarrierPointBase::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KCarrierPointBase");
    K_GUARD_END(u"KCarrierPointBase::class_PropertiesSetup")
}

void KCarrierPoint::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KCarrierPoint");
    K_GUARD_END(u"KCarrierPoint::class_PropertiesSetup")
}

void KDoorCarrierPoint::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KDoorCarrierPoint");
    K_GUARD_END(u"KDoorCarrierPoint::class_PropertiesSetup")
}

namespace {
// Regions 0 to 2 know the points 6400 and 6401.
bool CarrierRegionHasSpecialPoints() {
    const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    return region >= 0 && region <= 2;
}

bool CarrierTextFitsALine(const KBasicString& text) {
    for (char16_t c : text.View())
        if (c == u',' || c == u'\n' || c == u'\r') return false;
    return true;
}
}  // namespace

CCarrierPoint::~CCarrierPoint() {
    for (SCarrierPointInfo* record : m_vecRecords) delete record;
    m_vecRecords.Resize(0);
}

KBasicString CCarrierPoint::SceneNameOfPoint(uint32_t pointId) {
    const uint32_t scene = pointId / 100;
    if (scene >= 1000) return KBasicString();  // three digits only
    return TransMapNoByMapID(int32_t(scene * 10000));
}

int CCarrierPoint::LoadCarrierPointInfo(KLevelBase*, bool allRegions) {
    K_GUARD_BEGIN
    m_bReadToEnd = false;
    CU16TableReader table;
    if (table.Open(kFilePath) != 0) return -1;
    const bool special = allRegions || CarrierRegionHasSpecialPoints();
    CLogManager* log = CLogManager::Instance();
    int32_t lineNo = 0;
    for (;;) {
        const int got = table.ReadLine(false);
        if (got != 0) {  // the end, or a line longer than the buffer ends the reading
            m_bReadToEnd = got == 1;
            break;
        }
        ++lineNo;
        const std::u16string_view line(table.Line());
        if (line.empty()) continue;
        std::vector<std::u16string> fields;
        size_t from = 0;
        while (fields.size() < size_t(kFieldCount)) {
            const size_t comma = line.find(u',', from);
            if (comma == std::u16string_view::npos || fields.size() == size_t(kFieldCount - 1)) {
                fields.emplace_back(line.substr(from));
                break;
            }
            fields.emplace_back(line.substr(from, comma - from));
            from = comma + 1;
        }
        if (fields.size() < size_t(kFieldCount)) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CCarrierPoint::LoadCarrierPointInfo line %d has %d of 13 fields\n",
                            lineNo, int32_t(fields.size()));
            continue;
        }
        const uint32_t id = uint32_t(KWtol(fields[0].c_str()));
        if (!special && (id == 6400 || id == 6401)) continue;
        auto* record = new SCarrierPointInfo;
        record->m_dwPointId = id;
        record->m_strName = KBasicString(std::u16string_view(fields[0]));
        record->m_strSceneName = KBasicString(std::u16string_view(fields[1]));
        record->m_vPos = KVector3(float(KWtof(fields[2].c_str())), float(KWtof(fields[3].c_str())),
                                  float(KWtof(fields[4].c_str())));
        record->m_byXSize = uint8_t(KWtol(fields[5].c_str()));
        record->m_byYSize = uint8_t(KWtol(fields[6].c_str()));
        record->m_rotArrival.roll = KWtol(fields[7].c_str());
        record->m_rotArrival.pitch = KWtol(fields[8].c_str());
        record->m_rotArrival.yaw = KWtol(fields[9].c_str());
        record->m_strTargetName = KBasicString(std::u16string_view(fields[10]));
        record->m_dwTargetId = uint32_t(KWtol(fields[10].c_str()));
        record->m_strEffectName = KBasicString(std::u16string_view(fields[11]));
        record->m_wFlag = uint16_t(KWtol(fields[12].c_str()));
        if (!special && (record->m_dwTargetId == 6400 || record->m_dwTargetId == 6401)) {
            record->m_dwTargetId = record->m_dwTargetId == 6400 ? 6500 : 1601;
            record->m_strTargetName.sprintf(u"%d", int32_t(record->m_dwTargetId));
        }
        m_Table.InsertUnique(id, record);
        m_vecRecords.PushBack(record);
    }
    return 0;
    K_GUARD_END(u"CCarrierPoint::LoadCarrierPointInfo")
}

int CCarrierPoint::SaveCarrierPointInfo(KLevelBase*) {
    K_GUARD_BEGIN
    std::u16string text;
    text.push_back(char16_t(0xFEFF));
    for (auto it = m_Table.Begin(); !it.IsEnd(); it.Next()) {
        const SCarrierPointInfo* r = it.Value();
        if (!r) continue;
        KBasicString line;
        line.sprintf(u"%s,%s,%f,%f,%f,%d,%d,%d,%d,%d,%s,%s,%d\n", r->m_strName.c_str(), r->m_strSceneName.c_str(),
                     double(r->m_vPos.x), double(r->m_vPos.y), double(r->m_vPos.z), int32_t(r->m_byXSize),
                     int32_t(r->m_byYSize), r->m_rotArrival.roll, r->m_rotArrival.pitch, r->m_rotArrival.yaw,
                     r->m_strTargetName.c_str(), r->m_strEffectName.c_str(), int32_t(r->m_wFlag));
        text += line.View();
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    Platform::CreateGameDirectory(u"..\\RiriData");
    Platform::CreateGameDirectory(u"..\\RiriData\\Common1");
    if (!Platform::WriteFileAtomically(Platform::ResolveGamePath(kFilePath), bytes.data(), bytes.size())) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CCarrierPoint::SaveCarrierPointInfo cannot write %s\n",
                                            kFilePath);
        return -1;
    }
    return 0;
    K_GUARD_END(u"CCarrierPoint::SaveCarrierPointInfo")
}

void CCarrierPoint::SetCarrierPoint(KLevelBase*, KCarrierPointBase* actor) {
    K_GUARD_BEGIN
    if (!actor) return;
    if (!CarrierTextFitsALine(actor->m_strCarrierPointName) || !CarrierTextFitsALine(actor->m_strToCarrierPointName)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CCarrierPoint::SetCarrierPoint refuses the point \"%s\" to \"%s\"\n",
                                            actor->m_strCarrierPointName.c_str(),
                                            actor->m_strToCarrierPointName.c_str());
        return;
    }
    KCarrierPoint* effectPoint = actor->GetActorKind() == KCarrierPoint::kActorKind ? static_cast<KCarrierPoint*>(actor)
                                                                                     : nullptr;
    if (effectPoint && !CarrierTextFitsALine(effectPoint->m_strCarrierEffectName)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CCarrierPoint::SetCarrierPoint refuses the effect \"%s\"\n",
                                            effectPoint->m_strCarrierEffectName.c_str());
        return;
    }
    const uint32_t id = uint32_t(KWtol(actor->m_strCarrierPointName.c_str()));
    SCarrierPointInfo* record = GetCarrierPointInfo(id);
    if (!record) {
        record = new SCarrierPointInfo;
        record->m_wFlag = 1;
        m_Table.InsertUnique(id, record);
        m_vecRecords.PushBack(record);
    }
    record->m_dwPointId = id;
    record->m_strName = actor->m_strCarrierPointName;
    record->m_strSceneName = SceneNameOfPoint(id);
    record->m_vPos = actor->m_Pos;
    record->m_byXSize = actor->m_byXSize;
    record->m_byYSize = actor->m_byYSize;
    record->m_rotArrival = actor->m_rotToKActorRotate;
    record->m_strTargetName = actor->m_strToCarrierPointName;
    record->m_dwTargetId = uint32_t(KWtol(actor->m_strToCarrierPointName.c_str()));
    record->m_strComment = actor->m_strCarrierPointComment;
    record->m_bShow = actor->m_bShow;
    if (effectPoint) {
        effectPoint->m_strCarrierEffectName.MakeUpper();
        record->m_strEffectName = effectPoint->m_strCarrierEffectName;
    } else {
        record->m_strEffectName = u"NONE";
    }
    K_GUARD_END(u"CCarrierPoint::SetCarrierPoint")
}

SCarrierPointInfo* CCarrierPoint::GetCarrierPointInfo(uint32_t pointId) {
    SCarrierPointInfo** found = m_Table.FindValue(pointId);
    return found ? *found : nullptr;
}
