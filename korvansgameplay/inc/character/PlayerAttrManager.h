#pragma once
// CPlayerAttrManager: what a player character looks like and may do.
//
// Tables built at Init: level experience (and the career experience, always
// a copy), the guard-key value per level, the life-skill experience (all by
// region formulas or tables), the event/state permission table (ten state
// categories from "..\RiriData\Common1\StateEvent", 31 events each), and the
// look of every player build from "..\RiriData\ClientSide1\PlayerAttr.KDat"
// (boxes from CBoundingBoxManager, riding boxes and camera positions).
//
// A player build is race * 2 + gender (0 male, 1 female), 0 to 9.
#include <array>
#include <cstdint>
#include <vector>

#include "character/BoundingBoxManager.h"
#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class KPlayerBase;
class CU16TableReader;

struct SRideCameraPos {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// The look of one player build.
struct SPCAttrData {
    KBasicString m_strModelName;  // no column fills it
    KBasicString m_strDefaultSkelAnim;
    uint32_t m_unHairItemID = 0;
    uint32_t m_unFaceItemID = 0;
    uint32_t m_unUpperBodyItemID = 0;
    uint32_t m_unLowBodyItemID = 0;
    KBasicString m_strIconName_Big;
    SBoundingBoxData m_oBoxData;
    SBoundingBoxData m_aRideBox[13];
    SRideCameraPos m_aRideCamera[13];
};

struct SRaceAttrData {
    SPCAttrData male;
    SPCAttrData female;
    KBasicString strRaceName;
};

class CPlayerAttrManager : public CManagerBase, public KSingleton<CPlayerAttrManager> {
    friend class KSingleton<CPlayerAttrManager>;

public:
    static constexpr int kLevels = 120;
    static constexpr int kLifeSkillLevels = 50;
    static constexpr int kEvents = 31;
    static constexpr int kStateCategories = 10;
    static constexpr int kStateColumns = 33;
    static constexpr int kAttrColumns = 43;
    static constexpr const char16_t* kPlayerAttrPath = u"..\\RiriData\\ClientSide1\\PlayerAttr.KDat";

    enum EStateCategory {
        eState_Human, eState_Ghost, eState_Fight, eState_Ride, eState_Turn,
        eState_Guise, eState_Defence, eState_Dragon, eState_FestivalSuit, eState_RideDragon,
    };
    using SStateRow = std::array<uint8_t, kEvents>;

    ~CPlayerAttrManager() override;
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Races 0 to 5: 0 and the colour; otherwise -1 (debug text), out as it was.
    int GetRaceColor(int32_t race, uint32_t& colour);
    // The race name (low byte of the argument); empty for a race 0 to 4
    // without a row. 5 or more logs an ERROR line and answers the empty name.
    const KBasicString& GetStrRace(int32_t race);
    // Copies the look of a build: 0; -1 (debug text) for a build outside
    // 0 to 9 or a race without a row.
    int GetSkelMeshData(int32_t build, SPCAttrData& out);
    // Puts the look of a build (0 to 9) in place, as a table row would: 0,
    // or -1 for a build outside 0 to 9.
    int SetSkelMeshData(int32_t build, const SPCAttrData& look);
    // Position of a state id among a category's keys (binary search), or -1.
    int GetStateDataPos(int32_t category, int32_t stateId);
    // 1 when every applicable category allows the event for the player.
    int GetEvent2State(KPlayerBase* player, int32_t event);
    // Whether the state files have been read (Init got past them).
    bool HasPermissionTable() const { return m_bPermissionTable; }

    // Entry level - 1 of each table for a level 1 to 120, else -1.
    int32_t GetLevExp(int32_t level) const;
    int32_t GetJobLevExp(int32_t level) const;
    int32_t GetLevConsciousness(int32_t level) const;
    // Life-skill level 0 to 49, else -1.
    int32_t GetLifeSkillExp(int32_t level) const;

    // The experience formula of the open regions (level 1 to 120).
    static int32_t FormulaLevelExp(int32_t level);

    // Tables, read directly by the player's own experience code (after its
    // own level check); the windows ask through the accessors above.
    int32_t m_anLevelExp[200] = {};
    int32_t m_anCareerExp[200] = {};
    int32_t m_anGuardKeyExp[200] = {};
    int32_t m_anLifeSkillExp[kLifeSkillLevels] = {};

private:
    static constexpr int kStateIndexLimit = 4096;  // state ids below this are found by direct index
    // The mask table holds a row per state id: its eleven masks (the ten
    // categories and the plain riding copy) side by side, padded to sixteen,
    // so that the masks one question reads share a cache line.
    static constexpr size_t kMaskRow = 16;

    CPlayerAttrManager() = default;
    void Clear();
    void InitExpTable(int32_t region);
    void InitLifeSkillTable();
    void InitGuardKeyTable();
    int InitPlayerAttr();
    // Reads one state file; its ids must rise (the keys are searched by halves).
    int LoadStateFile(CU16TableReader& table, KVector<int32_t>& keys, KVector<SStateRow>& rows,
                      std::vector<uint32_t>& masks);
    // The walk of the categories in order (state ids without a mask, and
    // refusals that may be the festival suit's, which shows its message).
    int WalkEvent2State(KPlayerBase* player, int32_t event);
    // GetEvent2State's answers that call (under its guard): the walk when
    // table is null, else for a player with counted states the row's masks
    // of those categories ANDed into allowed, and the walk for the festival
    // suit.
    int SlowEvent2State(KPlayerBase* player, int32_t event, uint32_t allowed, const uint32_t* table);
    int ParsePlayerAttrRow(const KBasicString* cols);
    int ParseRideEntry(const KBasicString& text, SBoundingBoxData& box, SRideCameraPos& camera, int32_t lastBoxId);
    // Which keys and rows a category uses now (the ride choice).
    bool UsesPlainRide(int32_t category) const;

    KVector<int32_t> m_vecStateKeys[kStateCategories];
    KVector<SStateRow> m_vecStateRows[kStateCategories];
    // The rows again as 31-bit masks by state id (ids below 4096; bit e set
    // when event e is allowed, 0 for a state without a row), so that a
    // question costs one load per applicable category.
    std::vector<uint32_t> m_vecStateMask[kStateCategories];
    KVector<int32_t> m_vecPlainRideKeys;
    KVector<SStateRow> m_vecPlainRideRows;
    std::vector<uint32_t> m_vecPlainRideMask;
    // The eleven mask lists (the plain riding copy last) by state id: a row
    // of sixteen per id below 4096, the masks of one state side by side.
    std::vector<uint32_t> m_vecMaskTable;
    KVector<SRaceAttrData*> m_vecRace;  // 5 slots, owned, null without a row
    KBasicString m_strNoRace;
    bool m_bPermissionTable = false;
};
