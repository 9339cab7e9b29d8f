/*
 * Loads help topics in groups, their texts by index and a map of help links by key string, then
 * serves texts and links from the two maps. Init loads the help table first and goes on to the
 * link table only if that worked. Both loaders stop with -1 at the first bad row and keep what
 * they had stored by then. Destroy empties all three containers before the object deletes itself.
 */
#include "ui/HelpInfoManager.h"

#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "base/StringInfoManager.h"

REGISTER_KSINGLETON(CHelpInfoManager);

namespace {
CLogManager* HelpLog() { return CLogManager::Instance(); }
}  // namespace

int CHelpInfoManager::Init() {
    K_GUARD_BEGIN
    if (LoadHelpTable() != 0) return -1;
    return LoadLinkTable();
    K_GUARD_END(u"CHelpInfoManager::Init")
}

void CHelpInfoManager::Destroy() {
    K_GUARD_BEGIN
    m_vecGroups.clear();
    m_mapHelpText.clear();
    m_mapHelpLink.clear();
    DeleteSelf();
    K_GUARD_END(u"CHelpInfoManager::Destroy")
}

int32_t CHelpInfoManager::LoadHelpTable() {
    K_GUARD_BEGIN
    const KSystemConfig* config = KSystemConfig::Instance();
    KBasicString path;
    // Region and language each go into the path twice, so the argument order has to match
    // kHelpTableFormat.
    path.sprintf(kHelpTableFormat, config->m_nRegionNo, config->m_nNowLanguage, config->m_nRegionNo,
                 config->m_nNowLanguage);
    CU16TableReader table(kHelpLineUnits);
    if (table.Open(path.c_str()) != 0) {
        HelpLog()->LogMessage(LOG_ERROR, kLogCategory, u"CHelpInfoManager::Init() file[%s] can not be opened\n", path);
        return -1;
    }
    const int32_t openVersion = config->m_nOpenVersion;
    KBasicString cols[kHelpColumns];
    bool first = true;
    int32_t previousKey = 0;
    int32_t previousIndex = 0;
    // Points at the newest group. The first row always creates one, so it is set before any row
    // uses it, and the unique_ptr keeps the group in place when the vector grows.
    SHelpGroup* group = nullptr;
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, kHelpColumns);
        if (count < kHelpColumns) {
            HelpLog()->LogMessage(LOG_ERROR, kLogCategory, u"CHelpInfoManager::Init() Column=%d, Correct Column=%d\n", count,
                                  kHelpColumns);
            return -1;
        }
        const int32_t key = KWtol(cols[0].c_str());
        const int32_t index = KWtol(cols[3].c_str());
        // The index must rise strictly over the whole table, not just within a group: 4 followed
        // by 4 fails. The first row is exempt, so the table can start at any value.
        if (!first && index <= previousIndex) {
            HelpLog()->LogMessage(LOG_ERROR, kLogCategory, u"CHelpInfoManager::Init() nNowIndex=%d Order\n", index);
            return -1;
        }
        // Neighbouring rows with the same key share a group, but key 0 opens a new one each time.
        // Keys 7, 7, 0, 0, 7 make four groups: the two 7s together, each 0 alone, and the last 7
        // alone, because only the previous row is compared.
        if (first || key != previousKey || previousKey == 0) {
            m_vecGroups.push_back(std::make_unique<SHelpGroup>());
            group = m_vecGroups.back().get();
            // The group title comes from the row that opens the group; column 2 of its later rows
            // is ignored.
            group->m_strTitle = cols[2];
        }
        first = false;
        previousKey = key;
        previousIndex = index;
        auto item = std::make_unique<SHelpItem>();
        item->m_nIndex = index;
        item->m_strTitle = cols[4];
        m_mapHelpText.emplace(index, cols[5]);  // an index already present keeps its first text
        // The open version picks the column that decides visibility. Versions 1 and 2 show every
        // item; under version 4 a row is shown when column 7 holds a non-zero number.
        switch (openVersion) {
        case 1:
        case 2: item->m_bVisible = 1; break;
        case 3: item->m_bVisible = KWtol(cols[6].c_str()) != 0; break;
        case 4: item->m_bVisible = KWtol(cols[7].c_str()) != 0; break;
        case 5:
        case 6: item->m_bVisible = KWtol(cols[8].c_str()) != 0; break;
        default: break;  // no column for other versions: the item stays hidden
        }
        // One visible item is enough to show the group, and a hidden item after it does not clear
        // the flag.
        if (item->m_bVisible) group->m_bVisible = 1;
        group->m_vecItems.push_back(std::move(item));
    }
    return rc < 0 ? -1 : 0;  // an over-long line (logged by the reader) fails the table
    K_GUARD_END(u"CHelpInfoManager::LoadHelpTable")
}

int32_t CHelpInfoManager::LoadLinkTable() {
    K_GUARD_BEGIN
    CU16TableReader table(kLinkLineUnits);
    if (table.Open(kLinkTablePath) != 0) {
        HelpLog()->LogMessage(LOG_ERROR, kLogCategory, u"CHelpInfoManager::Init() file[%s] can not be opened\n",
                              kLinkTablePath);
        return -1;
    }
    int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    if (region < 0 || region > 8) region = 0;  // the table has columns for regions 0 to 8 only
    CStringInfoManager* strings = CStringInfoManager::Instance();
    KBasicString cols[kLinkColumns];
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, kLinkColumns);
        if (count < kLinkColumns) {
            HelpLog()->LogMessage(LOG_ERROR, kLogCategory,
                                  u"CHelpInfoManager::Init()LinkHelpInfo nIndex=%d, Correct Column=%d\n", count,
                                  kLinkColumns);
            return -1;
        }
        // Each region has a pair of columns after column 0, key then link: region 0 uses 1 and 2,
        // region 8 uses 17 and 18.
        const int32_t keyId = KWtol(cols[2 * region + 1].c_str());
        // A key ID of 0 ends the load successfully, so rows below it are not read for this region.
        if (keyId == 0) return 0;
        const int32_t linkId = KWtol(cols[2 * region + 2].c_str());
        const SStringInfo* key = nullptr;
        const SStringInfo* link = nullptr;
        // The negative test comes before the cast to unsigned. CStringInfoManager must already be
        // able to resolve both IDs of a row, or Init as a whole fails.
        if (keyId < 0 || strings->GetStringInfo(uint32_t(keyId), key) != 0) {
            HelpLog()->LogMessage(LOG_ERROR, kLogCategory, u"CHelpInfoManager::Init() strKey StringInfoID=%d\n", keyId);
            return -1;
        }
        if (linkId < 0 || strings->GetStringInfo(uint32_t(linkId), link) != 0) {
            HelpLog()->LogMessage(LOG_ERROR, kLogCategory, u"CHelpInfoManager::Init() strLink StringInfoID=%d\n", linkId);
            return -1;
        }
        // The map is keyed by the text of the key string, not its ID. If two rows resolve to the
        // same key text, emplace keeps the first link.
        m_mapHelpLink.emplace(std::u16string(key->m_pstrText->View()), *link->m_pstrText);
    }
    if (rc < 0) {
        HelpLog()->LogMessage(LOG_ERROR, kLogCategory,
                              u"CHelpInfoManager::Init() file[%s], wszBuff is too short, nReadLen = %d\n",
                              kLinkTablePath, table.LineLength());
        return -1;
    }
    return 0;
    K_GUARD_END(u"CHelpInfoManager::LoadLinkTable")
}

int32_t CHelpInfoManager::GetHelpText(int32_t index, KBasicString& out) const {
    K_GUARD_BEGIN
    const auto it = m_mapHelpText.find(index);
    // On a miss out keeps whatever the caller had in it, so the return value has to be checked.
    // GetHelpLink does the same.
    if (it == m_mapHelpText.end()) return -1;
    out = it->second;
    return 0;
    K_GUARD_END(u"CHelpInfoManager::GetHelpText")
}

int32_t CHelpInfoManager::GetHelpLink(const KBasicString& key, KBasicString& out) const {
    K_GUARD_BEGIN
    const auto it = m_mapHelpLink.find(std::u16string(key.View()));
    if (it == m_mapHelpLink.end()) return -1;
    out = it->second;
    return 0;
    K_GUARD_END(u"CHelpInfoManager::GetHelpLink")
}
