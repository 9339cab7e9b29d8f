#pragma once
// CBattleGroundManager: the battlegrounds' data.
//
// A manager of the game's start order. Its Init loads the battleground
// table (its BASETABLEREGION form first), the region's extension rows and
// each battleground's description, then the exploit (military) rank table;
// a table that fails to load fails Init (and so the start-up), with a log
// line that names the row's fault. It answers look-ups by id, builds the
// type and level-bracket texts, holds the running score of the battleground
// the player is in (written by the battle messages) and launches the key
// track effect of the battleground's keys.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "core/KMath.h"

class CU16TableReader;

// One battleground: one row of the battleground table (18 columns; 0 the
// id, 2 the name's string id, 3 the type, 4 the all-levels flag, 6 the
// lowest level, 7 players per team, 8 the entrance's carrier point, 10 the
// description key, 11 the map picture).
struct SBattleGroundData {
    uint16_t wBattleGroundID = 0;
    KBasicString strName;
    uint8_t byType = 0;
    int32_t bAllLevel = 0;
    uint8_t byMinLevel = 0;
    uint8_t byMemberCount = 0;
    uint16_t wCarrierID = 0;
    KBasicString strCommentKey{u"NULL"};
    KBasicString strMapName{u"NULL"};
};

// One award item of an exploit rank.
struct SExploitAward {
    uint32_t dwItemID = 0;
    uint8_t byCount = 0;
};

// One exploit rank (five columns: 0 the id, 2 the name's string id or -1,
// 3 the value, 4 the awards "item,count,...").
struct SExploitRankData {
    uint16_t wRankID = 0;
    KBasicString strName;
    uint32_t dwValue = 0;
    KVector<SExploitAward> vecAward;
    // The soldiers' pay: dwValue / 10 x f in single precision, rounded up
    // (f 1.0 for rank 17, 1.5 for rank 18, else 0.8).
    uint32_t dwPay = 0;
};

class CBattleGroundManager : public CManagerBase, public KSingleton<CBattleGroundManager> {
    friend class KSingleton<CBattleGroundManager>;

public:
    ~CBattleGroundManager() override;
    // LoadBattleGround, then LoadBattleExploit: 0 when both load, else -1.
    int Init() override;
    void Tick(double, int32_t) override {}

    // ---- battleground state (the head infos) ----
    // The battleground state of the current map (0: none); the head infos
    // colour names by camp in states 3, 13 and 8 and show battle flags in
    // 1, 11 and 7.
    int32_t GetBattleState() const { return m_nBattleState; }
    void SetBattleState(int32_t state) { m_nBattleState = state; }
    int32_t m_nBattleState = 0;
    // Whether the current map is a battleground map (map types 1 and 12).
    int32_t m_bBattleGroundMap = 0;

    // ---- the running score (the battleground status draws it) ----
    uint32_t m_dwSideValue1 = 0, m_dwSideValue2 = 0;
    uint32_t m_dwSidePoint1 = 0, m_dwSidePoint2 = 0;
    uint32_t m_dwSideValueMax1 = 0, m_dwSideValueMax2 = 0;
    uint32_t m_dwSidePointMax = 0;
    uint32_t m_dwPercent1 = 0, m_dwPercent2 = 0, m_dwPercent3 = 0, m_dwPercent4 = 0;
    static constexpr int32_t kScoreValues = 11;
    // The score values in the order above (0 side value 1 ... 10 percent
    // 4); 0 for an index outside 0-10.
    uint32_t ScoreValue(int32_t index) const;
    void SetScoreValue(int32_t index, uint32_t value);
    // The type of the battleground entered last (29/8 result 25).
    uint8_t m_byBattleGroundType = 0;

    // ---- the tables ----
    static constexpr const char16_t* kBattleGroundPath = u"..\\RiriData\\Common1\\BattleGround.KDat";
    static constexpr const char16_t* kBattleGroundRegionPath = u"..\\RiriData\\Common1\\BattleGround_R%d.KDat";
    static constexpr const char16_t* kBattleGroundExtPath = u"..\\RiriData\\Common1\\BattleGroundExt_R%d.KDat";
    static constexpr const char16_t* kExploitRankPath = u"..\\RiriData\\Common1\\ExploitRank.KDat";
    static constexpr int32_t kBattleGroundColumns = 18;
    static constexpr int32_t kExploitColumns = 5;
    static constexpr int32_t kMaxAwardParts = 32;

    int32_t LoadBattleGround();
    int32_t LoadBattleGroundExtendData();
    // Fills a record from the split columns; with the extension flag the
    // id of column 0 must be the record's own. 0, or -1 (logged).
    int32_t GetParserToken(SBattleGroundData& record, const KBasicString* columns, int32_t extension);
    // The description of the entry "%s_R%d" of the upper-cased first 8
    // characters of the key and the region number; without the append
    // flag a new list (empty when the entry is unknown), with it the
    // existing list (-1 without one) is refilled.
    int32_t ProduceBattleGroundComment(uint32_t id, const KBasicString& commentKey, int32_t append);
    int32_t LoadBattleExploit();
    // Frees every record and empties the three maps and the id list.
    void ClearBattleGround();
    void Destroy() override;

    // Look-ups: 0 and the record, or -1 and null.
    int32_t GetBattleGroundData(uint32_t id, SBattleGroundData*& out) const;
    int32_t GetBattleGroundComment(uint32_t id, KVector<KBasicString>*& out) const;
    int32_t GetExploitRank(uint32_t rankId, SExploitRankData*& out) const;
    // The rank's record, or null (for callers that only read it).
    const SExploitRankData* FindExploitRank(uint32_t rankId) const {
        SExploitRankData* record = nullptr;
        return GetExploitRank(rankId, record) == 0 ? record : nullptr;
    }
    // Puts a rank (a test's or a tool's), replacing one of the same id.
    void SetExploitRank(const SExploitRankData& record);
    // 0 and the type's text (strings 9090-9094 by type group), -1 for types
    // 5, 9 and above 14.
    static int32_t GetBattleGroundTypeString(uint8_t type, KBasicString& out);
    static int32_t TypeStringId(uint8_t type);
    // The level bracket "low - high": 0, or -1 for a null record or a
    // level of 0 or less.
    static int32_t GetLevBoundString(const SBattleGroundData* record, int32_t level, KBasicString& out);
    // The pay of a rank's value (see SExploitRankData::dwPay).
    static uint32_t ExploitRankPay(uint16_t rankId, uint32_t value);

    // The key track effect: the new key count of a player flies to him from
    // the start position (see its source, pawn/KPlayerBase_GamePlay_BattleGround.cpp,
    // for the steps). 0 when an effect was launched, 1 when the count was
    // shown at once, -1 when the id is not a player's.
    int32_t SpawnTrackParticle(uint64_t playerId, const KVector3& start, uint8_t newCount, uint16_t skillId,
                               uint8_t skillLevel);

    // Whether the item table knows an item id (the award lists name items).
    // The item manager sets it with its tables; until then every id counts
    // as known.
    static inline bool (*s_pfnItemKnown)(uint32_t itemId) = nullptr;

    KVector<uint32_t> m_vecBattleGroundID;
    mutable KHashMap<uint32_t, SBattleGroundData*> m_mapBattleGround;
    mutable KHashMap<uint32_t, KVector<KBasicString>*> m_mapComment;
    mutable KHashMap<uint32_t, SExploitRankData*> m_mapExploitRank;

private:
    CBattleGroundManager() = default;
    int32_t ReadBattleGroundRows(CU16TableReader& table);
};
