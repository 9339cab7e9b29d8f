// KOrvansWindowManager: the pop-up menu tables and which entries a menu
// opening shows (hidden 0, usable 1, greyed 2; -1 untouched = usable).
#include "chat/BlacksManager.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "engine/SysFunctionManager.h"
#include "files/FileIO.h"
#include "guild/GuildManager.h"
#include "mail/MarriageManager.h"
#include "pawn/KPlayerBase.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "ui/KOrvansWindowManager.h"

namespace {

constexpr const char16_t* kPopupMenuSource = u"src\\KOrvansWindowManager";
constexpr const char16_t* kPlayerPopupFiles[5] = {u"TeamPopMenu.KDat", u"GuildPopMenu.KDat", u"BlackPopMenu.KDat",
                                                  u"InfluencePopMenu.KDat", u"PlayerUIPopMenu.KDat"};
constexpr const char16_t* kItemPopupFiles[2] = {u"ItemPopMenu.KDat", u"ItemUIPopMenu.KDat"};

// Reads one table file: rows of exactly 2 + Size columns, ids increasing.
// 0, -1 for a missing file, a wrong column count or an over-long line; a
// non-increasing id is fatal.
template <class Row, int Size>
int32_t PopupMenuLoadTable(const char16_t* fileName, int32_t table, KVector<Row>& rows, KVector<int32_t>& ids,
                           const char16_t* orderText, int line) {
    KBasicString path(KOrvansWindowManager::kPopupMenuFolder);
    path += fileName;
    CU16TableReader reader(1024);
    if (reader.Open(path.c_str()) != 0) return -1;
    KBasicString cols[Size + 3];
    int32_t previous = -1;
    int rc;
    while ((rc = reader.ReadLine()) == 0) {
        if (reader.Split(cols, Size + 3) != Size + 2) return -1;
        const int32_t id = KWtol(cols[0].c_str());
        if (id <= previous) {
            CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, orderText, table, id);
            K_FATAL_ASSERT(kPopupMenuSource, line, u"Fatal error!!");
        }
        previous = id;
        Row row;
        for (int i = 0; i < Size; ++i) row.m_anState[i] = KWtol(cols[i + 2].c_str());
        ids.PushBack(id);
        rows.PushBack(row);
    }
    return rc < 0 ? -1 : 0;
}

template <class Row>
const int32_t* PopupMenuFindRow(KVector<Row>& rows, KVector<int32_t>& ids, int32_t id) {
    if (rows.Count() != ids.Count()) return nullptr;
    for (int32_t i = 0; i < ids.Count(); ++i)
        if (ids[i] == id) return rows[i].m_anState;
    return nullptr;
}

}  // namespace

int32_t KOrvansWindowManager::InitPlayerPopupMenuTable() {
    for (int32_t table = 0; table < 5; ++table)
        if (PopupMenuLoadTable<SPlayerPopMenuRow, kPlayerPopMenuSize>(
                kPlayerPopupFiles[table], table, m_avecPlayerPopMenu[table], m_avecPlayerPopMenuID[table],
                u"KOrvansWindowManager::InitPlayerPopupMenuTable() error Table[%d] nIndexID=%d\n", 382) != 0)
            return -1;
    return 0;
}

int32_t KOrvansWindowManager::InitItemPopupMenuTable() {
    for (int32_t table = 0; table < 2; ++table)
        if (PopupMenuLoadTable<SItemPopMenuRow, kItemPopMenuSize>(
                kItemPopupFiles[table], table, m_avecItemPopMenu[table], m_avecItemPopMenuID[table],
                u"KOrvansWindowManager::InitItemPopupMenuTable() error Table[%d] nIndexID=%d\n", 468) != 0)
            return -1;
    return 0;
}

const int32_t* KOrvansWindowManager::GetPlayerPopMenuShow(uint32_t table, int32_t id) {
    if (table > 4) return nullptr;
    return PopupMenuFindRow(m_avecPlayerPopMenu[table], m_avecPlayerPopMenuID[table], id);
}

const int32_t* KOrvansWindowManager::GetItemPopMenuShow(uint32_t table, int32_t id) {
    if (table > 1) return nullptr;
    return PopupMenuFindRow(m_avecItemPopMenu[table], m_avecItemPopMenuID[table], id);
}

void KOrvansWindowManager::MergePopMenuRow(int32_t* states, const int32_t* row, int32_t count) {
    if (!row) return;
    for (int32_t i = 0; i < count; ++i)
        if (states[i] != 0 && !(states[i] == 2 && row[i] == 1)) states[i] = row[i];
}

void KOrvansWindowManager::SetPopMenuState(int32_t* states, int32_t position, int32_t value) {
    if (value > 2 || value < 0) return;
    if (states[position] != 0 && !(states[position] == 2 && value == 1)) states[position] = value;
}

void KOrvansWindowManager::CheckPlayerPopMenuShow(const SPopupMenuData& request, int32_t* states) {
    auto merge = [this, states](uint32_t table, int32_t id) {
        MergePopMenuRow(states, GetPlayerPopMenuShow(table, id), kPlayerPopMenuSize);
    };
    const KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    const uint64_t target = request.TargetId();
    const bool self = main && main->m_qwObjectId == target;
    const CTeamManager* team = CTeamManager::Instance();
    const CRAIDManager* raid = CRAIDManager::Instance();

    // 1. Team and raid situation.
    if (raid->IsRaidLeader()) {
        if (self)
            merge(0, 21);
        else if (raid->CanInvitation(target, request.m_strTargetName))
            merge(0, 25);
        else if (request.m_pRaidEntry && request.m_pRaidEntry->m_bTeamLeader)
            merge(0, 22);
        else
            merge(0, team->IsTeamMember(target) ? 23 : 24);
    } else if (!raid->IsInRaid()) {
        if (!team->IsInTeam())
            merge(0, self ? 0 : 1);
        else if (!team->IsTeamLeader())
            merge(0, self ? 2 : 3);
        else if (self)
            merge(0, 4);
        else
            merge(0, team->CanInvitation(target, request.m_strTargetName) ? 6 : 5);
    } else if (!team->IsTeamLeader()) {
        merge(0, self ? 7 : 8);
    } else {
        const int32_t who = self ? 0 : (team->IsTeamMember(target) ? 1 : 2);
        merge(0, (raid->GetInviteAuthority() ? 12 : 9) + who);
        merge(0, (raid->GetAuthority2() ? 18 : 15) + who);
    }

    // 2-4. Guild: authority, then row 2 in every case (row 3 stays unpicked),
    // same guild, team kind.
    const CGuildManager* guild = CGuildManager::Instance();
    merge(1, guild->CheckAuthority(8) ? 1 : 0);
    merge(1, 2);
    // A guild mate: the guild member list; players found in the world are
    // compared by guild once the world's players carry it.
    const bool guildMate = guild->m_dwGuildWord != 0 && request.m_nUIKind == 4;
    merge(1, guildMate ? 4 : 5);
    if (team->IsInTeam()) merge(1, team->GetTeamKind() == 1 ? 6 : 7);

    // 5. Black list.
    merge(2, CBlacksManager::Instance()->FindBlack(target) >= 0 ? 1 : 0);
    // 6. Influence needs the target in the world (not yet found there).
    // 7. Place of opening.
    merge(4, request.m_nUIKind);

    // 8. Chat-room invitation.
    if (self) SetPopMenuState(states, 27, 0);
    if (main) {
        const int32_t state = main->m_nPlayerStateId;
        if (state == 5 || state == 7 || state == 9 || state == 12 || state == 17) SetPopMenuState(states, 27, 2);
        if (main->m_nChatRoomId < 1) SetPopMenuState(states, 27, 1);
    } else {
        SetPopMenuState(states, 27, 1);
    }

    // 9. Guild territory.
    if (guild->GetGuildLevel() < 3) {
        SetPopMenuState(states, 29, 0);
        SetPopMenuState(states, 30, 0);
    } else {
        SetPopMenuState(states, 30, 2);  // the territory map (instance type 9) is not known here yet
    }
    // 10. The proposal entry needs the target in the world (not yet found there).
}

void KOrvansWindowManager::CheckItemPopMenuShow(const SPopupMenuData& request, int32_t* states) {
    // The item areas and the item table are not built yet: every item
    // counts as one without an attribute record, which gets the row of its
    // menu type only.
    MergePopMenuRow(states, GetItemPopMenuShow(1, int32_t(request.m_dwItemMenuType)), kItemPopMenuSize);
}
