/*
 * Keeps the prize lists of the three lucky bars with their checksums, names, costs and the mask of
 * offered bars. With the new shop switch off, Init reads the lists from a regional table and
 * computes their checksums here; otherwise they arrive in messages, which carry their own
 * checksums. Each message replaces the list of one bar, and it is read and checked in full before
 * the bar is changed. The shop manager sends the stored checksums when it opens a session and
 * passes the answers back to the update methods.
 */
#include "mall/IBLuckyBarManager.h"

#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "mall/IBShopMessages.h"

REGISTER_KSINGLETON(CIBLuckyBarManager);

namespace {

template <class... A>
void BarLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// The packed words after a head: false (logged) when n of them run past
// the payload.
bool ReadWords(const char16_t* who, CMessageReader& message, int32_t n, IBLuckyBarList& out) {
    // A packed word takes 4 bytes and the product is formed in 64 bits. Three words need 12 bytes,
    // so 11 remaining bytes refuse the list and leave out untouched.
    if (int64_t(n) * 4 > int64_t(message.Remaining())) {
        BarLog(LOG_ERROR, u"%s %d prize words run past the payload of %d bytes, dropped\n", who, n,
               int32_t(message.Size()));
        return false;
    }
    out.clear();
    for (int32_t i = 0; i < n; ++i) {
        uint32_t word = 0;
        message.ReadU32(word);
        out.push_back({CIBLuckyBarManager::UnpackItemID(word), CIBLuckyBarManager::UnpackCount(word)});
    }
    return true;
}

}  // namespace

// A table that fails to load ends Init with -1 before the arrays below are reset.
int CIBLuckyBarManager::Init() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI)) {
        if (LoadIBLuckyBarData() != 0) return -1;
        CalcIBLuckyBarCheckSum();
    }
    for (int32_t i = 0; i < 3; ++i) {
        m_aqwNewCheckSum[i] = 0;
        m_awCost[i] = 0;
    }
    m_byOfferedBars = 0;
    return 0;
    K_GUARD_END(u"CIBLuckyBarManager::Init")
}

void CIBLuckyBarManager::Destroy() {
    K_GUARD_BEGIN
    m_mapBars.clear();
    DeleteSelf();
    K_GUARD_END(u"CIBLuckyBarManager::Destroy")
}

// Returns 0 at the end of the file or at an empty line, and -1 on an open error, an overlong line
// or a wrong column count. Rows read before a failure stay in the map.
int CIBLuckyBarManager::LoadIBLuckyBarData() {
    K_GUARD_BEGIN
    m_mapBars.clear();
    char16_t path[256] = {};
    WideSnprintf(path, 256, kTableFormat, KSystemConfig::LoadedRegionNo());
    CU16TableReader table(kLineUnits);
    if (table.Open(path) != 0) {
        BarLog(LOG_ERROR, u"CIBLuckyBarManager::LoadIBLuckyBarData open file error!\n");
        return -1;
    }
    for (;;) {
        const int rc = table.ReadLine();
        if (rc == 1) return 0;
        if (rc != 0) {
            // A line too long for the buffer: the table is damaged, not short.
            BarLog(LOG_ERROR, u"CIBLuckyBarManager::LoadIBLuckyBarData %s line %d is too long\n", path,
                   table.LineNumber());
            return -1;
        }
        // An empty line ends the table: the rows above it are the lists.
        if (table.LineLength() == 0) return 0;
        // One cell more than a row needs leaves room for a surplus column to be noticed.
        KBasicString cols[kColumns + 1];
        const int count = table.Split(cols, kColumns + 1);
        if (count != kColumns) {
            BarLog(LOG_ERROR, u"CIBLuckyBarManager::LoadIBLuckyBarData KParseWideStringToToken. error! [%d][%d]\n", count,
                   kColumns);
            BarLog(LOG_ERROR, u"CIBLuckyBarManager::LoadIBLuckyBarData %s line %d refused\n", path, table.LineNumber());
            return -1;
        }
        // Column 0 picks the bar, column 2 is the item id and column 5 the count. Rows of one bar
        // keep their file order.
        ListOf(WideStringToInt(cols[0].c_str()))
            .push_back({uint32_t(WideStringToInt(cols[2].c_str())), uint32_t(WideStringToInt(cols[5].c_str()))});
    }
    K_GUARD_END(u"CIBLuckyBarManager::LoadIBLuckyBarData")
}

// Adds ids and counts in 32 bits, wrapping on overflow. Items (100, count 2) and (200, count 1)
// give 303; a bar without a list gives 0.
void CIBLuckyBarManager::CalcIBLuckyBarCheckSum() {
    K_GUARD_BEGIN
    for (int32_t bar = 1; bar <= 3; ++bar) {
        uint32_t sum = 0;
        auto it = m_mapBars.find(bar);
        if (it != m_mapBars.end())
            for (const SIBLuckyBarItem& item : it->second) sum += item.unItemID + item.byCount;
        m_adwCheckSum[bar - 1] = sum;
    }
    K_GUARD_END(u"CIBLuckyBarManager::CalcIBLuckyBarCheckSum")
}

// The pointer handed out looks into the map, so a later load or update changes or ends what it
// points to. An unknown bar gives null and -1.
int CIBLuckyBarManager::GetIBLuckyBarInfo(int32_t bar, const IBLuckyBarList*& out) const {
    K_GUARD_BEGIN
    auto it = m_mapBars.find(bar);
    out = it == m_mapBars.end() ? nullptr : &it->second;
    return out ? 0 : -1;
    K_GUARD_END(u"CIBLuckyBarManager::GetIBLuckyBarInfo")
}

void CIBLuckyBarManager::GetLuckyBarName(KBasicString& out, int32_t bar) const {
    K_GUARD_BEGIN
    out = Valid(bar) ? m_astrName[bar - 1] : KBasicString();
    K_GUARD_END(u"CIBLuckyBarManager::GetLuckyBarName")
}

// Returns 1 when the mask changed. The shop manager relies on this to rebuild its tree and machine
// layout just for a real change.
int CIBLuckyBarManager::SetOfferedBars(uint8_t mask) {
    if (mask == m_byOfferedBars) return 0;
    m_byOfferedBars = mask;
    return 1;
}

// A negative size is read as an empty payload.
int CIBLuckyBarManager::UpdateIBLuckyBarInfo(const uint8_t* payload, int32_t size) {
    K_GUARD_BEGIN
    CMessageReader message(payload, size_t(size < 0 ? 0 : size));
    SIBLuckyBarInfoHead head;
    if (!ReadRecord(message, head)) return -1;
    IBLuckyBarList list;
    if (!ReadWords(u"CIBLuckyBarManager::UpdateIBLuckyBarInfo", message, head.byCount, list)) return -1;
    SetLuckyBarCheckSum(head.byBar, head.dwCheckSum);
    ListOf(head.byBar) = std::move(list);
    return 0;
    K_GUARD_END(u"CIBLuckyBarManager::UpdateIBLuckyBarInfo")
}

int CIBLuckyBarManager::UpdateNewIBLuckyBarInfo(const uint8_t* payload, int32_t size) {
    K_GUARD_BEGIN
    CMessageReader message(payload, size_t(size < 0 ? 0 : size));
    SIBNewLuckyBarInfoHead head;
    if (!ReadRecord(message, head)) return -1;
    IBLuckyBarList list;
    std::u16string name;
    if (!ReadWords(u"CIBLuckyBarManager::UpdateNewIBLuckyBarInfo", message, head.byCount, list)) return -1;
    // The name is checked before the checksum is stored; otherwise a refused message could leave a
    // new checksum beside the old list.
    if (!MallFieldText(head.szName, name)) {
        BarLog(LOG_ERROR, u"CIBLuckyBarManager::UpdateNewIBLuckyBarInfo the name of bar %d has no end in its field, dropped\n",
               int32_t(head.byBar));
        return -1;
    }
    // The 64-bit checksum is passed as its low and high halves: 0x0000000200000001 becomes 1 and
    // 2.
    SetNewLuckyBarCheckSum(head.byBar, uint32_t(head.qwCheckSum), uint32_t(head.qwCheckSum >> 32));
    // A bar number outside the range still returns 0, but no name, cost or list is stored for it.
    if (!Valid(head.byBar)) return 0;
    m_astrName[head.byBar - 1] = KBasicString(name);
    m_awCost[head.byBar - 1] = head.wCost;
    ListOf(head.byBar) = std::move(list);
    return 0;
    K_GUARD_END(u"CIBLuckyBarManager::UpdateNewIBLuckyBarInfo")
}
