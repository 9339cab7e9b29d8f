#pragma once
// CGuildSkillManager: the guild skills.
//
// A manager of the game's start order. While ENABLEGUILDSKILL is on its Init
// loads the two guild-skill tables: GuildSkill.KDat (a row per skill and
// level: group, type, the learn and use ranks, the two requirement amounts
// and two required items) and GuildSkillSpEff.KDat (lists of values by
// record id). It answers the lookups by skill id and level, lists the rows
// for the guild skill page (group 0 by type 1-7, group 1 by limit type 1-3),
// keeps the highest level of each id, and decides whether the main player
// may use a guild skill now (the country-war types, the states, the use
// ranks). With the switch off every list stays empty.
//
// A rank or value column holds at most ten values: an eleventh fails the
// load with its line (a silent cut would hand rows with missing ranks).
//
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class KPlayerBase;

// An item a guild skill level asks for.
struct SGuildSkillNeedItem {
    uint32_t dwItemID = 0;
    uint32_t dwCount = 0;
    bool operator==(const SGuildSkillNeedItem&) const = default;
};

// The kind of a guild skill (column 3 of its row): the guild's own skills
// and the skills a member learns for himself.
enum EGuildSkillType : int32_t { eGST_Group = 0, eGST_Person = 1 };

// One guild skill at one level (a line of GuildSkill.KDat).
struct SGuildSkillRow {
    uint16_t wSkillID = 0;           // column 0
    uint8_t byLevel = 0;             // column 1
    int32_t nKind = 0;               // column 3: 0 the guild's skill, 1 a member's own (personal)
    int32_t nType = 0;               // column 4: 1-7 for group 0, the limit type 1-3 for group 1
    int32_t nValue = 0;              // column 5, kept with the row
    int32_t nRequireA = 0;           // column 6
    int32_t nRequireB = 0;           // column 7
    KVector<int32_t> vecLearnRank;   // column 8: the ranks that may learn it
    KVector<SGuildSkillNeedItem> vecNeedItem;  // columns 9-12, ids above 0 only
    int32_t nDragFlag = 0;           // column 13: 1 the skill can be dragged to a shortcut
    KVector<int32_t> vecRank;        // column 14: the ranks that may use it; empty ("NONE") every rank
    // Column 15; bit 0 set: the guild has to learn it, and the skill page
    // lists it (clear: every member has it).
    uint32_t dwFlags = 0;
};

// One line of GuildSkillSpEff.KDat: the values of columns 1 and 2 in order.
struct SGuildSkillSpEff {
    uint16_t wID = 0;
    KVector<int32_t> vecValue;
    int32_t nField1 = 0, nField2 = 0, nField3 = 0;
};

class CGuildSkillManager : public CManagerBase, public KSingleton<CGuildSkillManager> {
    friend class KSingleton<CGuildSkillManager>;

public:
    static constexpr const char16_t* kSkillPath = u"..\\RiriData\\Common1\\GuildSkill.KDat";
    static constexpr const char16_t* kSpEffPath = u"..\\RiriData\\Common1\\GuildSkillSpEff.KDat";
    static constexpr int32_t kSkillColumns = 16;
    static constexpr int32_t kSpEffColumns = 4;
    static constexpr int32_t kMaxListValues = 10;
    static constexpr int32_t kGroupLists = 8;
    static constexpr int32_t kPersonLists = 4;
    static constexpr uint32_t kMaxSkillID = 0xFFFF;
    // Use rule results.
    static constexpr int kUseAllowed = 1;
    static constexpr int kUseRefused = 5;
    static constexpr int kUseWrongRank = 32;

    // Empties everything; with ENABLEGUILDSKILL on loads both tables: 0, or
    // -1 when either fails (logged; rows read before the error stay).
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int LoadGuildSkillInfo();
    int LoadGuildSkillSPEffInfo();
    // One split line of each table: 0, or -1 (logged with its reason).
    int ProduceGuildSkillRow(const KBasicString* columns, int32_t count);
    int ProduceGuildSkillSpEff(const KBasicString* columns, int32_t count);

    // 0 with the row of the skill at the level; -1 and null without one.
    int GetGuildSkill(uint32_t skillId, uint32_t level, const SGuildSkillRow** row) const;
    // 1 when the skill at the level has a row, else 0.
    int IsGuildSkill(uint32_t skillId, uint32_t level) const;
    // The highest level of the id among the rows (0 for none or an id above 0xFFFF).
    int32_t GetGuildSkillLearnMaxLev(uint32_t skillId) const;
    // The group-0 rows: list 0 all in table order, 1-7 those of the type.
    // The out list is emptied first; -1 for a list above 7.
    int InitGuildSkillPageInfo(int32_t list, std::vector<const SGuildSkillRow*>& out) const;
    // The group-1 rows: 0 all, 1-3 by limit type; -1 for a list above 3.
    int GetAllGuildSkillPerson(int32_t list, std::vector<const SGuildSkillRow*>& out) const;
    // The special-effect record of an id, or null.
    const SGuildSkillSpEff* GetGuildSkillSpEff(uint32_t id) const;
    // Whether the main player may use the skill at the level now: 1 may,
    // 5 no row / no player / no map, 25-31 the country-war refusals of types
    // 1-6, 32 a rank the use-rank list lacks. The rank is the guild
    // manager's main-player rank (the leading argument is not read).
    int IsCanUseGuildSkillByRank(int32_t unused, uint32_t skillId, uint32_t level, KPlayerBase* player) const;
    // Keeps a row as the loader would after its checks (a later row of the
    // same skill and level replaces the map's row and joins the lists again).
    void SetGuildSkill(const SGuildSkillRow& row);

    static uint32_t Key(uint32_t skillId, uint32_t level) { return skillId * 1000u + level; }
    // Empties both maps, the twelve lists and the highest levels.
    void Clear();

    std::map<uint32_t, std::unique_ptr<SGuildSkillRow>> m_mapGuildSkill;
    std::map<uint32_t, std::unique_ptr<SGuildSkillSpEff>> m_mapSpEff;
    std::vector<const SGuildSkillRow*> m_avecGroup[kGroupLists];
    std::vector<const SGuildSkillRow*> m_avecPerson[kPersonLists];
    std::vector<int32_t> m_vecGuildSkillLearnMaxLev = std::vector<int32_t>(kMaxSkillID + 1, 0);

private:
    CGuildSkillManager() = default;
};
