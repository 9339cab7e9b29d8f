#pragma once
// CStateManager: the skill states (buffs and debuffs) of "State.KDat":
// duration, stacking, icon, tip text, attribute changes, effect packs,
// transformation and function parameters, by state id. Loaded once at
// start-up, read-only afterwards.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "skills/EffectPack.h"

class CU16TableReader;

// One attribute change of a state or talent: {attribute kind, value}.
struct SAttrChange {
    int32_t nKind = 0;
    int32_t nValue = 0;
};

struct SStateData {
    SStateData() = default;
    ~SStateData();
    SStateData(const SStateData&) = delete;
    SStateData& operator=(const SStateData&) = delete;

    uint16_t wStateID = 0;
    KBasicString strSkillMemo;   // translation column 1: title, comma, description
    uint16_t wGroupID = 0;
    uint16_t wStateKind = 0;
    uint8_t byBuffSign = 0;
    bool bExclusive = false;
    uint16_t wTickPeriod = 0;
    KBasicString strIconName;
    int32_t nContinueTime = 0;   // seconds
    uint16_t wPileType = 0;
    uint8_t byCol14 = 0;
    uint16_t wCol21 = 0;
    KVector<SAttrChange> vecAttr;  // columns 22-80, non-zero ones in column order
    uint16_t wCol82 = 1;
    uint16_t wCol85 = 0;
    SEffectPack oEffect[5];      // columns 87-91
    uint16_t wCol92 = 0;
    uint8_t byParamType = 0;     // 3: column 94 holds texts
    KVector<float> vecParamFloat;
    KVector<KBasicString*> vecParamText;  // owned
    uint16_t wTurnID = 0;
    uint16_t wStateFuncType = 0;
    KVector<int32_t> vecFuncParam;
    KVector<int32_t> vecFuncParam2;
    uint16_t wCol101 = 0;
    uint16_t wCol102 = 0;
    uint16_t wTickDelay = 0;
    int32_t nCol107 = -1;
    int32_t nCol108 = -1;
    bool bCol109 = true;
    bool bCol110 = false;
    bool bShowOnTeam = true;
    bool bCol113 = true;
    int32_t nMaxPileTime = 0;    // seconds (the column counts hours)
    // The player freeze a state holds (65535: none). No column of the table
    // carries it; states that freeze set it where they are made.
    uint16_t wFreezeValue = 65535;

    void ClearParamText();
};

class CStateManager : public CManagerBase, public KSingleton<CStateManager> {
    friend class KSingleton<CStateManager>;

public:
    static constexpr int kStateColumns = 115;
    static constexpr int kStateTransColumns = 2;
    static constexpr int kLineUnits = 4096;  // 8192 bytes
    // Attribute kinds of columns 22 to 80.
    static const int32_t kAttrKinds[59];

    ~CStateManager() override;
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // The record of a state id, or null.
    SStateData* GetStateData(uint32_t stateId);
    // Splits the record's memo at its first comma into the manager's pair of
    // texts (title, description) and hands the pair out; 0. The pair is
    // overwritten by the next call.
    int ParseTipString(const SStateData* state, KBasicString*& out);

    // Fills a record from a split row: overwrite 0 sets the id from column
    // 0, 1 requires column 0 to equal the record's id. 0 or -1 (logged).
    int GetParserToken(SStateData* state, const KBasicString* cols, int overwrite);

    KHashMap<uint32_t, SStateData*> m_mapState;
    KBasicString m_strTip[2];

private:
    CStateManager() = default;
    void ClearStates();
    int LoadStateExtendData();
    // Attaches a translation row's memo to its record: 0, or -1 when the
    // row names another state and no tolerance lets it through (logged).
    int LoadStateMultiLangData(SStateData* state, const KBasicString* transCols);
};
