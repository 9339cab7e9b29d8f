/*
 * Reads a table of boxes and their items from a text file into a map keyed by box id, and answers
 * lookups from that map. Init does the loading and checks each row against the item manager, so
 * the item table has to be loaded first. Lookups hand out pointers into the map, which stay valid
 * only until the next load or Destroy.
 */
#include "items/BlueBoxManager.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"

REGISTER_KSINGLETON(CBlueBoxManager);

namespace {

template <class... A>
void BoxLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

}  // namespace

int CBlueBoxManager::Init() { K_GUARD_BEGIN return LoadBlueBoxData();  K_GUARD_END(u"CBlueBoxManager::Init") }

void CBlueBoxManager::Destroy() {
    K_GUARD_BEGIN
    m_mapBoxes.clear();
    DeleteSelf();
    K_GUARD_END(u"CBlueBoxManager::Destroy")
}

int CBlueBoxManager::LoadBlueBoxData() {
    K_GUARD_BEGIN
    m_mapBoxes.clear();
    // A reload starts from an empty map. If a later row is refused, the rows read before it stay
    // in the map although the result is -1.
    CU16TableReader table(1024);
    if (table.Open(kPath) != 0) {
        BoxLog(LOG_ERROR, u"CBlueBoxManager::LoadBlueBoxData open file error!\n");
        return -1;
    }
    for (;;) {
        const int rc = table.ReadLine();
        if (rc == 1) return 0;
        if (rc != 0) {
            BoxLog(LOG_ERROR, u"CBlueBoxManager::LoadBlueBoxData BlueBox.KDat line %d is too long\n",
                   table.LineNumber());
            return -1;
        }
        // An empty line ends the table: the boxes above it are kept.
        if (table.LineLength() == 0) return 0;
        // The spare slot lets a row with too many columns show up as a wrong count instead of
        // passing as a full row.
        KBasicString cols[kColumns + 1];
        const int count = table.Split(cols, kColumns + 1);
        if (count != kColumns) {
            BoxLog(LOG_ERROR, u"CBlueBoxManager::LoadBlueBoxData KParseWideStringToToken. error! [%d][%d]\n", count,
                   kColumns);
            BoxLog(LOG_ERROR, u"CBlueBoxManager::LoadBlueBoxData BlueBox.KDat line %d refused\n", table.LineNumber());
            return -1;
        }
        const uint32_t itemId = uint32_t(WideStringToInt(cols[2].c_str()));
        const SITEMATTR* attr = nullptr;
        if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) {
            BoxLog(LOG_ERROR, u"CBlueBoxManager::LoadBlueBoxData BlueBox.KDat line %d: item %d is not in the item table\n",
                   table.LineNumber(), int32_t(itemId));
            return -1;
        }
        // Rows of items not open in this version are skipped, not refused. A box with only such
        // rows gets no entry, and GetBlueBoxData returns -1 for it.
        if (!attr->bOpenInVersion) continue;
        // The first row of a box creates its entry; later rows with the same id append in file
        // order, and repeated items are kept.
        m_mapBoxes[uint32_t(WideStringToInt(cols[0].c_str()))].vecItems.push_back(
            {itemId, 0, uint32_t(WideStringToInt(cols[5].c_str()))});
    }
    K_GUARD_END(u"CBlueBoxManager::LoadBlueBoxData")
}

int CBlueBoxManager::GetBlueBoxData(uint32_t boxId, const SBlueBoxData*& out) const {
    K_GUARD_BEGIN
    auto it = m_mapBoxes.find(boxId);
    out = it == m_mapBoxes.end() ? nullptr : &it->second;
    return out ? 0 : -1;
    K_GUARD_END(u"CBlueBoxManager::GetBlueBoxData")
}
