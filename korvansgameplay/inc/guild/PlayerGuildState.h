#pragma once
// What a player keeps of its guild: the guild's name, level and badge
// version on the name plate, whether it is in a guild, the main player's
// pending badge upload and bulletin, the guild storage's daily counters,
// the slogan, the guild-cape records of its items and the guild skills it
// knows. KPlayerBase holds it (KPlayerBase::GuildState(),
// base/KPlayerAreaState.h); its methods keep their sources
// (pawn/KPlayerBase_GamePlay_Guild.cpp, the guild skills in
// pawn/KPlayerBase_GamePlay_Skill.cpp). The guild id stays on the player:
// the reader face reads it. A file that reads a member includes this
// header; the state is made with the player and lives as long as it.
#include <cstdint>

#include "base/GuildItemRecords.h"
#include "core/KBasicString.h"
#include "core/KVector.h"

// One guild skill the player knows: its id and level.
struct SGuildSkill {
    int32_t nSkillID = 0;
    int32_t nLevel = 0;
    bool operator==(const SGuildSkill&) const = default;
};

struct SPlayerGuildState {
    // The guild line, emblem and badge version of the name plate and state
    // window.
    KBasicString m_strGuildName;  // empty: in no guild
    int32_t m_nGuildLevel = 0;
    uint16_t m_wGuildCapeID = 0;
    int32_t m_bInGuild = 0;                    // 1 while in a guild
    int32_t m_bUploadGuildIconPending = 0;     // main player: a badge upload awaits its 26/37
    int32_t m_bShowBulletinWithGuildInfo = 0;  // main player: show the bulletin with the next 26/11

    // The guild storage's daily counters (44/29 sets them; the take
    // requests raise them): items and gold taken, the hour of the last raise.
    uint16_t m_wGStorageItemTaken = 0;
    uint32_t m_dwGStorageGoldTaken = 0;
    uint32_t m_dwGStorageQuotaHour = 0;

    // The slogan and whether the name plate shows it.
    int32_t m_bShowSlogan = 0;
    KBasicString m_strSloganText;

    // What the name plate reads (through the player's reader face).
    const KBasicString& GetGuildName() const { return m_strGuildName; }
    int32_t GetGuildLevel() const { return m_nGuildLevel; }
    uint16_t GetGuildCapeID() const { return m_wGuildCapeID; }
    int32_t GetShowSlogan() const { return m_bShowSlogan; }

    // The guild-cape records (46/27, 46/28 fill them when they come): the
    // guild each cape item belongs to, by the item's nSpecialListIdx.
    CHoledRecordList<SGuildCapeData> m_vecGuildCape;

    // Guild skills (empty while ENABLEGUILDSKILL is off): the guild's skills
    // the player knows of (guild-skill kind 0) and the player's own (kind 1).
    KVector<SGuildSkill> m_vecGuildSkill;
    KVector<SGuildSkill> m_vecPersonalGuildSkill;
};
