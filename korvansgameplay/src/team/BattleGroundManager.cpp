#include "team/BattleGroundManager.h"

#include <cmath>
#include <string_view>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"

REGISTER_KSINGLETON(CBattleGroundManager);

namespace {

constexpr int kRankColumns = 5;
constexpr int kMaxRewardNumbers = 32;

template <class... A>
void RankLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// A whole decimal number within [low, high] (a leading '-' allowed), else false.
bool ParseNumber(std::u16string_view text, int64_t low, int64_t high, int64_t& out) {
    bool negative = false;
    size_t i = 0;
    if (!text.empty() && text[0] == u'-') {
        negative = true;
        i = 1;
    }
    if (i >= text.size() || text.size() - i > 11) return false;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
        value = value * 10 + (text[i] - u'0');
    }
    if (negative) value = -value;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// The reward list "item,count,item,count...": an even count of at most 32
// numbers, each item known, each count a byte. An empty column (or "0"
// alone, or "NONE") is no reward.
bool ParseRewards(std::u16string_view text, std::vector<CBattleGroundManager::SExploitRank::SRewardItem>& out,
                  const char16_t*& why) {
    out.clear();
    if (text.empty() || text == u"0" || text == u"NONE") return true;
    std::vector<int64_t> numbers;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(u',', start);
        const std::u16string_view part = text.substr(start, comma == std::u16string_view::npos ? text.npos : comma - start);
        int64_t value = 0;
        if (!ParseNumber(part, 0, 0xFFFFFFFFll, value)) {
            why = u"a reward entry is not a number";
            return false;
        }
        numbers.push_back(value);
        if (int(numbers.size()) > kMaxRewardNumbers) {
            why = u"more than 16 reward items";
            return false;
        }
        if (comma == std::u16string_view::npos) break;
        start = comma + 1;
    }
    if (numbers.size() % 2 != 0) {
        why = u"a reward item without its count";
        return false;
    }
    for (size_t i = 0; i < numbers.size(); i += 2) {
        const uint32_t item = uint32_t(numbers[i]);
        if (numbers[i + 1] > 255) {
            why = u"a reward count above 255";
            return false;
        }
        if (CBattleGroundManager::s_pfnItemKnown && !CBattleGroundManager::s_pfnItemKnown(item)) {
            why = u"a reward item the item table does not know";
            return false;
        }
        out.push_back({item, uint8_t(numbers[i + 1])});
    }
    return true;
}

}  // namespace

int CBattleGroundManager::Init() {
    K_GUARD_BEGIN
    LoadExploitRanks();
    return 0;
    K_GUARD_END(u"CBattleGroundManager::Init")
}

int32_t CBattleGroundManager::ExploitRankPay(uint16_t rank, uint32_t exploit) {
    const float factor = rank == 17 ? 1.0f : rank == 18 ? 1.5f : 0.8f;
    return int32_t(std::ceil(float(exploit) / 10.0f * factor));
}

int32_t CBattleGroundManager::LoadExploitRanks(const char16_t* path) {
    K_GUARD_BEGIN
    m_mapExploitRank.clear();
    CU16TableReader table(1024);
    if (table.Open(path) != 0) {
        RankLog(LOG_ERROR, u"CBattleGroundManager::LoadExploitRanks() cannot open %s: no exploit ranks\n", path);
        return 0;
    }
    int32_t last = 0;
    for (;;) {
        const int rc = table.ReadLineSkippingLong(true);
        if (rc != 0) break;
        if (table.LineLength() == 0) continue;
        KBasicString cols[kRankColumns + 1];
        const int count = table.Split(cols, kRankColumns + 1);
        const int line = table.LineNumber();
        const char16_t* why = nullptr;
        int64_t id = 0, nameId = 0, exploit = 0;
        SExploitRank record;
        if (count != kRankColumns) why = u"not five columns";
        else if (!ParseNumber(cols[0].View(), 0, 0xFFFF, id)) why = u"the rank id is not a number from 0 to 65535";
        else if (id <= last) why = u"the rank id does not rise";
        else if (!ParseNumber(cols[2].View(), -1, 0x7FFFFFFF, nameId)) why = u"the name's string id is not a number";
        else if (!ParseNumber(cols[3].View(), 0, 0xFFFFFFFFll, exploit)) why = u"the exploit value is not a number";
        else if (!ParseRewards(cols[4].View(), record.vecItems, why)) {
        }
        if (why) {
            RankLog(LOG_ERROR, u"CBattleGroundManager::LoadExploitRanks() %s line %d left out: %s\n", path, line, why);
            continue;
        }
        last = int32_t(id);
        record.wRankID = uint16_t(id);
        if (nameId >= 0 && CStringInfoManager::Exists() &&
            CStringInfoManager::Instance()->GetStringInfoData(uint32_t(nameId), record.strName) != 0)
            record.strName = KBasicString();
        record.dwExploit = uint32_t(exploit);
        record.nPay = ExploitRankPay(record.wRankID, record.dwExploit);
        m_mapExploitRank[record.wRankID] = record;
    }
    return int32_t(m_mapExploitRank.size());
    K_GUARD_END(u"CBattleGroundManager::LoadExploitRanks")
}
