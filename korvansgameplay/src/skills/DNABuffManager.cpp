/*
 * Loads two tables, one for DNA buffs and one for guild buffs, and maps a buff id to the id of its
 * string. Both go through LoadFile, which differs only in the target list and the messages. The
 * two lists are searched separately, so the same buff id may occur in both. Init clears them
 * before loading, which allows it to be called again.
 */
#include "skills/DNABuffManager.h"

#include "core/KException.h"
#include "files/FileIO.h"
#include "skills/SkillTables.h"

REGISTER_KSINGLETON(CDNABuffManager);

using namespace SkillTables;

namespace {
constexpr const char16_t* kDNABuffSource = u"src\\DNABuffManager";

// An unknown id gives 0, which a caller cannot tell from a buff whose string column is 0.
int32_t FindString(const KVector<SDNABuffData*>& list, int32_t buffId) {
    for (const SDNABuffData* buff : list)
        if (buff->nBuffID == buffId) return buff->nStringID;
    return 0;
}
}  // namespace

CDNABuffManager::~CDNABuffManager() { ClearBuffs(); }

// The lists own their records; emptying them after the deletes lets Destroy and the destructor
// both call this.
void CDNABuffManager::ClearBuffs() {
    K_GUARD_BEGIN
    for (SDNABuffData* buff : m_vecDNABuff) delete buff;
    m_vecDNABuff.Resize(0);
    for (SDNABuffData* buff : m_vecDNAGuildBuff) delete buff;
    m_vecDNAGuildBuff.Resize(0);
    K_GUARD_END(u"CDNABuffManager::ClearBuffs")
}

void CDNABuffManager::Destroy() {
    K_GUARD_BEGIN
    ClearBuffs();
    DeleteSelf();
    K_GUARD_END(u"CDNABuffManager::Destroy")
}

int32_t CDNABuffManager::GetStringInfoID(int32_t buffId, int32_t) const { K_GUARD_BEGIN return FindString(m_vecDNABuff, buffId);  K_GUARD_END(u"CDNABuffManager::GetStringInfoID") }

int32_t CDNABuffManager::GetDNAGuildBuffStringInfoID(int32_t buffId, int32_t) const {
    K_GUARD_BEGIN
    return FindString(m_vecDNAGuildBuff, buffId);
    K_GUARD_END(u"CDNABuffManager::GetDNAGuildBuffStringInfoID")
}

// Both files are required. If the second fails, the buffs from the first remain loaded although
// the result is -1.
int CDNABuffManager::Init() {
    K_GUARD_BEGIN
    ClearBuffs();
    if (LoadFile(u"..\\RiriData\\Common1\\DNABuff.KDat", false) != 0) return -1;
    if (LoadFile(u"..\\RiriData\\Common1\\DNAGuildBuff.KDat", true) != 0) return -1;
    return 0;
    K_GUARD_END(u"CDNABuffManager::Init")
}

int CDNABuffManager::LoadFile(const char16_t* path, bool guild) {
    K_GUARD_BEGIN
    CU16TableReader table(kLineUnits);
    if (table.Open(path) != 0) return -1;
    // The highest id restarts for each file, so guild ids may begin low again. After Init it holds
    // the last id of the guild table.
    m_nMaxBuffID = 0;
    KVector<SDNABuffData*>& list = guild ? m_vecDNAGuildBuff : m_vecDNABuff;
    KBasicString cols[kColumns];
    return WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kColumns);
        if (count < kColumns) {
            if (guild)
                Log(LOG_ERROR,
                    u"CDNABuffManager::ProduceDNAGuildBuffData Bad Column number nCount=%d, DNAGUILDBUFFCOLSIZE=%d\n",
                    count, kColumns);
            else
                Log(LOG_ERROR, u"CDNABuffManager::ProduceDNABuffData Bad Column number nCount=%d, DNABUFFCOLSIZE=%d\n",
                    count, kColumns);
            K_FATAL_ASSERT(kDNABuffSource, guild ? 202 : 161, u"");
        }
        const int32_t id = Int(cols[0]);
        // Ids must be positive and rise strictly: 1, 2, 5 is accepted, while a second 5 or a 4
        // after it is fatal. This also rules out duplicates within a file.
        if (id <= m_nMaxBuffID) {
            Log(LOG_DEBUG,
                guild ? u"CDNABuffManager::ProduceDNAGuildBuffData error nBuffID=%d\n"
                      : u"CDNABuffManager::ProduceDNABuffData error nBuffID=%d\n",
                id);
            K_FATAL_ASSERT(kDNABuffSource, guild ? 220 : 179, u"Fatal error!!");
        }
        m_nMaxBuffID = id;
        // Only columns 0 and 2 are kept; the list owns the new record from here on.
        list.PushBack(new SDNABuffData{id, Int(cols[2])});
        return true;
    });
    K_GUARD_END(u"CDNABuffManager::LoadFile")
}
