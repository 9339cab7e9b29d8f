#pragma once
// CEntitleManger_TheBoss: boss titles (types 0, 1 and 2), earned by killing
// the bosses of the world a number of times. Loads
// "..\RiriData\Common1\Entitle\Entitle_TheBoss.KDat", links bosses to the
// instances and areas that hold them (DigestData), keeps the main player's
// kill counts in step with the server and chooses a tier by itself when a
// kill count reaches one.
//
// Type 0 rows: tiers of a boss group (members: NPC ids, the first counts);
// type 1: tiers of an instance (members: boss groups); type 2: tiers of an
// area (members: instances). Rows come sorted by type, group and level.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "character/EntitleData.h"

class KPlayerBase;
struct SEntitleBossSetRecord;
struct SEntitleBossGainedRecord;

class CEntitleManger_TheBoss : public CEntitleMangerBase {
public:
    static constexpr const char16_t* kPlainPath = u"..\\RiriData\\Common1\\Entitle\\Entitle_TheBoss.KDat";
    static constexpr const char16_t* kRegionFormat = u"..\\RiriData\\Common1\\Entitle_R%d\\Entitle_TheBoss_R%d.KDat";

    CEntitleManger_TheBoss();
    ~CEntitleManger_TheBoss() override;
    int Init() override;
    void Destroy() override;
    int IsOtherTitleManager() override { return 0; }

    KVector<SEntitleData*>* GetEntitleTypeData(int32_t type);
    // The enabled records of a type and group in list order (the caller
    // owns the vector, not the records).
    KVector<SEntitleData*>* GetEntitleTheBossData(int32_t type, int32_t group);
    int GetDefeatMobFromArea(uint16_t areaId, KVector<uint16_t>& out);
    int GetDefeatMobFromInstance(uint16_t instanceId, KVector<uint16_t>& out);
    // The first NPC of the first enabled type-0 record of the group with
    // members; 0 without one and while boss titles are off.
    uint16_t GetBossIDByGroup(uint16_t group);
    uint16_t GetEntitleSuccessNum(int32_t type, uint16_t id);
    int32_t GetEntitleNum();
    int CheckIsNeedHideAreaGroup(uint16_t areaId);
    void SetBossKilledNum(uint16_t npcId, uint16_t count);
    void UpdateUI();
    // 63/0 and 63/1; nothing while boss titles are off.
    int C2GSSettingEntitle(uint16_t type, uint16_t group, uint16_t level, uint8_t effect);
    int C2GSClearSettingEntitle();
    void ProcRecvEntitleCommand_Setting(const SEntitleBossSetRecord& record, KPlayerBase* player);
    void ProcRecvEntitleCommand_ClearSetting(KPlayerBase* player);
    void ProcRecvEntitleCommand_NewEntitleMessage(const SEntitleBossGainedRecord& record);
    void DigestData();

    int32_t m_bBossTitlesOn = 0;
    // Area and instance lists by 16-bit id (an id without a list has none).
    std::unordered_map<uint16_t, std::vector<uint16_t>> m_mapArea;
    std::unordered_map<uint16_t, std::vector<uint16_t>> m_mapInstance;
    KVector<uint16_t> m_vecHiddenAreaGroup;

private:
    // The first NPC of the first enabled type-0 record of a group with
    // members, or -1.
    int32_t FirstBossNpc(uint16_t group);
    uint16_t KillCountOf(uint16_t npcId) const;
    // The smallest kill count of the NPCs; 0 when one is 0 or none.
    uint16_t LeastKillCount(const std::vector<uint16_t>& npcs) const;
    std::vector<uint16_t> GroupNpcs(const std::vector<uint16_t>& groups);
    // The first-of-group test in list order, on all or on enabled records.
    static bool IsFirstOfGroup(const KVector<SEntitleData*>& list, int32_t i);
    static bool IsFirstEnabledOfGroup(const KVector<SEntitleData*>& list, int32_t i);
    // The list of an id, or an empty one.
    static const std::vector<uint16_t>& ListOf(const std::unordered_map<uint16_t, std::vector<uint16_t>>& lists,
                                               uint16_t id);
    // Walks a group's tiers from position start: selects the tier whose kill
    // count equals count. True when it sent the choice.
    bool ChooseTier(int32_t type, int32_t start, uint16_t count, uint16_t id);
};
