#include "pvp/CountryWarManager.h"

#include "base/WorldTables.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/EngineManagers.h"
#include "files/FileIO.h"

REGISTER_KSINGLETON(CCountryWarManager);

namespace {
constexpr const char16_t* kSource = u"src\\CountryWarManager";
constexpr int kOrderFatalLine = 1269;

template <class... A>
void Log(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}
}  // namespace

int CCountryWarManager::LoadCountryWarList() {
    K_GUARD_BEGIN
    for (auto& slot : m_apList) slot.reset();
    m_mapComment.clear();
    CU16TableReader table(1024);
    if (table.Open(kListPath) != 0) {
        Log(LOG_ERROR, u"CCountryWarManager::LoadCountryWarList() cannot open %s\n", KBasicString(kListPath));
        return -1;
    }
    int64_t last = -1;
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[kListColumns];
        const int count = table.Split(cols, kListColumns);
        if (count != kListColumns) {
            Log(LOG_ERROR, u"CCountryWarManager::LoadCountryWarList() Column=%d, Correct Column=%d\n", count,
                kListColumns);
            return false;
        }
        auto row = std::make_unique<SCountryWarListData>();
        if (GetCountryWarListParserToken(*row, cols) != 0) return false;
        // The table has eight slots: a serial id outside them is a bad
        // row (logged), not a stop of the whole start-up.
        if (row->m_nSerialID < 0 || row->m_nSerialID >= kListSlots) {
            Log(LOG_ERROR, u"CCountryWarManager::LoadCountryWarList() SerialID %d outside 0-%d\n", row->m_nSerialID,
                kListSlots - 1);
            return false;
        }
        std::unique_ptr<SCountryWarListData>& slot = m_apList[size_t(row->m_nSerialID)];
        if (slot) {
            Log(LOG_ERROR, u"CCountryWarManager::LoadCountryWarList() SerialID Have Data Before! [%d]\n",
                row->m_nSerialID);
            return false;
        }
        if (row->m_dwEnabled == 0) return true;  // not held in this region
        const int32_t serial = row->m_nSerialID;
        if (ProduceCountryWarComment(serial, row->m_strCommentKey) != 0) return false;
        slot = std::move(row);
        if (int64_t(serial) <= last) {
            Log(LOG_DEBUG, u"CCountryWarManager::LoadCountryWarList() error unSerialID=%d\n", serial);
            K_FATAL_ASSERT(kSource, kOrderFatalLine, u"Fatal error!!");
        }
        last = serial;
        return true;
    });
    K_GUARD_END(u"CCountryWarManager::LoadCountryWarList")
}

int CCountryWarManager::GetCountryWarListParserToken(SCountryWarListData& row, const KBasicString* cols) {
    row.m_nSerialID = cols[0].ToInt();
    if (row.m_nSerialID == 0) return 0;  // an empty row, dropped as not used
    row.m_dwNameID = uint32_t(cols[2].ToInt());
    row.m_dwAnnounceID = uint32_t(cols[3].ToInt());
    row.m_strCommentKey = cols[4];
    const int32_t region = WorldTables::Region();
    // Regions 0-8 have three columns each (25-51); another region has
    // none to read.
    if (region < 0 || region > 8) {
        Log(LOG_ERROR, u"CCountryWarManager::GetCountryWarListParserToken error! [%d][%d]\n", 25 + 3 * region + 3,
            kListColumns);
        return -1;
    }
    const int32_t base = 25 + 3 * region;
    switch (WorldTables::OpenVersion()) {
    case 1:
    case 2:
    case 3: row.m_dwEnabled = uint32_t(cols[base].ToInt()); break;
    case 4: row.m_dwEnabled = uint32_t(cols[base + 1].ToInt()); break;
    case 5:
    case 6: row.m_dwEnabled = uint32_t(cols[base + 2].ToInt()); break;
    default: row.m_dwEnabled = 0; break;
    }
    return 0;
}

int CCountryWarManager::ProduceCountryWarComment(int32_t serialId, KBasicString key) {
    K_GUARD_BEGIN
    key.MakeUpper();
    KBasicString name;
    name.sprintf(u"%s_R%d", key, WorldTables::Region());
    std::vector<KBasicString>& lines = m_mapComment[serialId];
    lines.clear();
    if (CMultiRowDataManager::Exists() && CMultiRowDataManager::Instance()->BeginRead(name) == 0) {
        KBasicString text;
        while (CMultiRowDataManager::Instance()->GetNextRow(text) == 0) lines.push_back(text);
    }
    return 0;
    K_GUARD_END(u"CCountryWarManager::ProduceCountryWarComment")
}

int CCountryWarManager::GetCountryWarComment(int32_t serialId, const std::vector<KBasicString>*& out) const {
    const auto it = m_mapComment.find(serialId);
    out = it == m_mapComment.end() ? nullptr : &it->second;
    return out ? 0 : -1;
}

int CCountryWarManager::SetCountryWarListData(const SCountryWarListData& row) {
    if (row.m_nSerialID < 0 || row.m_nSerialID >= kListSlots) {
        Log(LOG_ERROR, u"CCountryWarManager::SetCountryWarListData() serial id %d outside 0-%d\n", row.m_nSerialID,
            kListSlots - 1);
        return -1;
    }
    m_apList[size_t(row.m_nSerialID)] = std::make_unique<SCountryWarListData>(row);
    return 0;
}

SCountryWarListData* CCountryWarManager::GetCountryWarListDataBySerialID(int32_t serialId) {
    if (serialId < 0 || serialId >= kListSlots) return nullptr;
    return m_apList[size_t(serialId)].get();
}
