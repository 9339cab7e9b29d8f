#pragma once
// The manager of guild contests (main type 69): the guilds that take part
// and the members of the player's guild that may sign up, kept as the
// server sends them; the sign-up request; and the championship windows it
// opens and fills (the bracket, the pairing list, the battle banner, the
// count-down and the sign-up window). One login's data: the logout deletes
// the manager and registers a new one.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"
#include "pvp/GuildContestMessages.h"

// The sign-up record the sign-up window fills.
struct SGuildContestJoinInfo {
    uint64_t m_qwGuildID = 0;
    int32_t m_nCount = 0;
    uint64_t m_aqwMemberID[GuildContestWire::kMaxJoinMembers] = {};
};

// The two tables of one login: the contest guilds by guild id (only grown
// and overwritten) and the player's guild members by member id (replaced
// whole by each list); 193 buckets each.
class CGuildContest {
public:
    // The contest record of a guild, or null; remembers the node found.
    const SGuildContestGuildRecord* GetContestInfoByAttendUnitUID(uint64_t guildID);
    void DestroyGuildContestInfo() { m_mapGuild.Clear(); }
    void DestroyGuildMemberInfo() { m_mapMember.Clear(); }
    int32_t GuildCount() const { return int32_t(m_mapGuild.Count()); }
    int32_t MemberCount() const { return int32_t(m_mapMember.Count()); }

    KHashMap<uint64_t, SGuildContestGuildRecord> m_mapGuild;
    KHashMap<uint64_t, SGuildContestMemberRecord> m_mapMember;
    KHashMap<uint64_t, SGuildContestGuildRecord>::Iterator m_itLastGuild;
    KHashMap<uint64_t, SGuildContestMemberRecord>::Iterator m_itLastMember;
};

class CGuildContestManager : public CManagerBase, public CGuildContest, public KSingleton<CGuildContestManager> {
    friend class KSingleton<CGuildContestManager>;

public:
    static constexpr int32_t kDefaultMemberLimit = 5;
    // The bracket places of the bracket window and the list's entries.
    static constexpr int32_t kBracketPlaces = 15;
    static constexpr int32_t kListPlaces = 16;

    // Registered in the game's start order; never ticked.
    void Tick(double, int32_t) override {}
    // Frees both tables and the manager.
    void Destroy() override;
    // Applies a guild-contest message (main type 69): 0 when applied, -1 when dropped.
    int ProcessGuildContestCommand(uint8_t byCmdType, CMessageReader& message);

    // The sign-up (69/0, route 2): 0 when sent, -1 when refused.
    int C2SJoinGuildContest(uint16_t contest, const SGuildContestJoinInfo& info);
    // The member record of an id, or null; remembers the node found.
    const SGuildContestMemberRecord* GetContestGuildMemberByUID(uint64_t memberID);
    // Every member record in table order; 0.
    int GetContestGuildMemberAll(std::vector<const SGuildContestMemberRecord*>& out);

    int S2CGuildContestUpdateInfo(CMessageReader& message);
    int S2CUpdateGuildMemberInfo(CMessageReader& message);
    int S2CGuildContest(CMessageReader& message);
    int S2CGuildContestBattleStart(CMessageReader& message);
    int S2CGuildContestBrocastGameResult(CMessageReader& message);
    int S2CGuildContestReadyToFight(CMessageReader& message);

    // The bracket size of a number of places: 8 or more 0, below 4 2, else 1.
    static int32_t BracketModeOf(int32_t places);
    // A centre-screen text: by the string's own message type while
    // ENABLECOLORGAMEMESSAGE is on, else highlighted.
    static void ShowCenterText(uint32_t stringID, const KBasicString& text);

    // The most members a guild signs up without an extra condition
    // ("!SetGuildConstMember" writes it).
    int32_t m_nMemberSetting = kDefaultMemberLimit;

private:
    CGuildContestManager() = default;
};
