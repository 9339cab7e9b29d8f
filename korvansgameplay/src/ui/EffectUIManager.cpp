/*
 * Loads a table that gives each kind an ordered list of resource names and answers lookups by kind
 * and position. Init runs the load, which fills m_vecKindData with one record per kind, each
 * owning its entries in table order. The two getters only read those records, so they find nothing
 * before a load. A bad line stops the load with -1 and leaves the records added so far in place
 * until Destroy clears them.
 */
#include "ui/EffectUIManager.h"

#include "core/KException.h"

#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "resources/KResource.h"
#include "resources/ResourceManager.h"

REGISTER_KSINGLETON(CEffectUIManager);

int CEffectUIManager::Init() {
    K_GUARD_BEGIN
    if (LoadEffectUIData() != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CEffectUIManager::Init() LoadEffectUIData!\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"CEffectUIManager::Init")
}

void CEffectUIManager::Destroy() {
    K_GUARD_BEGIN
    m_vecKindData.clear();
    DeleteSelf();
    K_GUARD_END(u"CEffectUIManager::Destroy")
}

int32_t CEffectUIManager::LoadEffectUIData() {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    CU16TableReader table(1024);
    if (table.Open(kTablePath) != 0) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"CEffectUIManager::LoadEffectUIData error ...\n");
        return -1;
    }
    const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    // The name column depends on the region: region 0 reads column 3, region 5 column 8 and region
    // 8 column 11, the last of the twelve. A region outside 0 to 8 falls back to column 3, which
    // keeps the index inside cols.
    const int32_t column = 3 + (region >= 0 && region <= 8 ? region : 0);
    int64_t maxKind = -1;
    int32_t position = 0;
    KBasicString cols[12];
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 12);
        if (count != 12) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CEffectUIManager::LoadEffectUIData() EffectUIData nIndex=%d, Correct Column=%d\n",
                            count, 12);
            return -1;
        }
        const int32_t kindValue = KWtol(cols[0].c_str());
        // The sign is tested on kindValue, because a negative number turns into a large positive
        // one in this cast.
        const uint32_t kind = uint32_t(kindValue);
        if (kindValue < 0 || kind > kMaxKind) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CEffectUIManager::LoadEffectUIData() unKind=%d >= %d\n", kindValue,
                            int32_t(kMaxKind + 1));
            return -1;
        }
        SEffectUIKindData* record = nullptr;
        // The records are held by unique_ptr, so the raw pointer found here stays good when
        // push_back makes the vector move its elements.
        for (auto& existing : m_vecKindData)
            if (existing->m_unKind == kind) record = existing.get();
        if (!record) {
            m_vecKindData.push_back(std::make_unique<SEffectUIKindData>());
            record = m_vecKindData.back().get();
            record->m_unKind = kind;
        }
        auto entry = std::make_unique<SEffectUIData>();
        entry->m_nKind = kindValue;
        entry->m_byID = uint8_t(KWtol(cols[1].c_str()));
        entry->m_strResourceName = cols[column];
        // A "NONE" entry skips the resource check but is still stored, so it takes up a position
        // and the entries after it keep theirs.
        if (entry->m_strResourceName != u"NONE") {
            const KBasicString& name = entry->m_strResourceName;
            // "Pack.Icon" is checked as package "Pack" and object "Icon"; a name without a dot is
            // checked as a package with an empty object.
            const int32_t dot = name.Find(u".");
            const KBasicString package = dot < 0 ? name : name.Mid(0, dot);
            const KBasicString object = dot < 0 ? KBasicString(u"") : name.Mid(dot + 1, name.Length());
            // Kinds from 65536 up must name emitters, lower ones materials. A check result other
            // than 100 fails the whole load.
            const uint32_t resourceKind = kind >= 65536 ? uint32_t(eResKind_Emitter) : uint32_t(eResKind_Material);
            if (CResourceManager::Instance()->CheckResourceExisted(package, object, resourceKind) != 100) {
                log->LogMessage(LOG_ERROR, kLogCategory,
                                u"CEffectUIManager::LoadEffectUIData() unKind=%d  byID=%d  ResourceName[%s] not Existed\n",
                                kindValue, int32_t(entry->m_byID), name);
                return -1;
            }
        }
        // Kinds may repeat but not go down: 3, 3, 5 loads, while 5 followed by 3 fails. The
        // comparison is in 64 bits so that the starting value of -1 lies below kind 0.
        if (int64_t(kind) < maxKind) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CEffectUIManager::LoadEffectUIData() unKind=%d, nMaxKind=%d\n", kindValue,
                            int32_t(maxKind));
            return -1;
        }
        if (int64_t(kind) > maxKind) {
            maxKind = kind;
            position = 0;
        }
        // Counts the lines of the current kind from 1; a higher kind has just reset it to 0.
        ++position;
        const int32_t id = entry->m_byID;
        if (id != position && id != int32_t(record->m_vecData.size()) - 1) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CEffectUIManager::LoadEffectUIData() unKind=%d  byID=%d, Correct ID=%d\n",
                            kindValue, id, position);
            return -1;
        }
        record->m_vecData.push_back(std::move(entry));
    }
    return rc < 0 ? -1 : 0;  // an over-long line fails the load (logged by the reader)
    K_GUARD_END(u"CEffectUIManager::LoadEffectUIData")
}

int32_t CEffectUIManager::GetEffectUIKindData(uint32_t kind, const SEffectUIKindData*& out) const {
    K_GUARD_BEGIN
    for (const auto& record : m_vecKindData)
        if (record->m_unKind == kind) {
            // The caller gets a pointer to the manager's own record, not a copy; it dangles once
            // Destroy clears the vector.
            out = record.get();
            return 0;
        }
    out = nullptr;
    return -1;
    K_GUARD_END(u"CEffectUIManager::GetEffectUIKindData")
}

int32_t CEffectUIManager::GetEffectUIData(uint32_t kind, int32_t n, KBasicString& out) const {
    K_GUARD_BEGIN
    out.Empty();
    const SEffectUIKindData* record = nullptr;
    // Only the low byte of n counts, and it is 1-based: 0x102 reads the second entry, while 0x100
    // gives 0 and is refused.
    const int32_t index = n & 0xFF;
    // The lookup must stay first in this condition, since record is null when it fails and the
    // size test would dereference it.
    if (GetEffectUIKindData(kind, record) != 0 || index < 1 || index > int32_t(record->m_vecData.size())) return -1;
    const KBasicString& name = record->m_vecData[size_t(index - 1)]->m_strResourceName;
    // A "NONE" placeholder is reported like a missing entry.
    if (name == u"NONE") return -1;
    out = name;
    return 0;
    K_GUARD_END(u"CEffectUIManager::GetEffectUIData")
}
