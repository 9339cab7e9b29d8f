#include "mail/BulletinManager.h"

#include "core/KException.h"

#include <string>

#include "core/LogManager.h"
#include "files/KSystemConfig.h"

REGISTER_KSINGLETON(CBulletinManager);

CBulletinManager::~CBulletinManager() {
    for (SBulletinHistory* entry : m_vecHistory) delete entry;
    m_vecHistory.Resize(0);
}

namespace {
char16_t UnitAt(const uint8_t* p, size_t at) { return char16_t(p[at] | (p[at + 1] << 8)); }
}  // namespace

int CBulletinManager::SaveToHistory(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    if (!payload || size < kCellsAt) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CBulletinManager::SaveToHistory() payload of %d bytes\n",
                                            int32_t(size));
        return -1;
    }
    const int32_t n = payload[0] | (payload[1] << 8);
    if (n > kMaxCells || size < kCellsAt + kCellBytes * size_t(n)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"CBulletinManager::SaveToHistory() %d cells in a payload of %d bytes\n", n,
                                            int32_t(size));
        return -1;
    }
    std::u16string sender;
    bool terminated = false;
    for (size_t i = 0; i < kNameUnits; ++i) {
        const char16_t c = UnitAt(payload, kNameAt + 2 * i);
        if (!c) {
            terminated = true;
            break;
        }
        sender += c;
    }
    if (!terminated) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CBulletinManager::SaveToHistory() sender not terminated\n");
        return -1;
    }
    const int32_t inserted = payload[2];
    std::u16string text;
    for (int32_t i = 0; i < n; ++i) {
        if (i == inserted) {
            for (size_t k = 0; k < kInsertedUnits; ++k) {
                const char16_t c = UnitAt(payload, kInsertedAt + 2 * k);
                if (!c) break;
                text += c;
            }
            continue;
        }
        const char16_t c = UnitAt(payload, kCellsAt + kCellBytes * size_t(i) + 2);
        if (c) text += c;
    }
    auto* entry = new SBulletinHistory();
    entry->m_dwValue = uint32_t(payload[4]) | uint32_t(payload[5]) << 8 | uint32_t(payload[6]) << 16 |
                       uint32_t(payload[7]) << 24;
    entry->m_strSenderName.Assign(sender.data(), int32_t(sender.size()));
    entry->m_strText.Assign(text.data(), int32_t(text.size()));
    m_vecHistory.PushBack(entry);
    if (m_vecHistory.Count() > kMaxHistory) {
        delete m_vecHistory[0];
        m_vecHistory.EraseAt(0);
    }
    return 0;
    K_GUARD_END(u"CBulletinManager::SaveToHistory")
}

void CBulletinManager::GetHistory(KVector<KBasicString>& out) const {
    K_GUARD_BEGIN
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    for (const SBulletinHistory* entry : m_vecHistory) {
        KBasicString line(u"\\N");
        line += entry->m_strSenderName;
        line += english ? u"\\: " : u"\\\uFF1A";
        line += entry->m_strText;
        out.PushBack(line);
    }
    K_GUARD_END(u"CBulletinManager::GetHistory")
}
