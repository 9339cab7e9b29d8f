#pragma once
// CEventTipManager: the event tips, notices the data attaches to milestones
// of the main player (a level, job level or pet level reached, a mission or
// monster flag set, a mission taken or finished). Each row of
// "..\RiriData\ClientSide1\EventTip.KDat" (40 columns) becomes, by its type:
//   1 an event-tip button and a centre text, 2 a request to the server
//   (40/4), 3 a forced guide tip, 4 the text-and-image description window,
//   5 a social-network post.
// Whether a tip was shown is the main player's game-function flag (groups
// 7, 8 and 9), kept by the server. Everything runs only while feature
// switch 102 (ENABLEEVENTTIP) is on.
//
// A line longer than 1023 characters fails Init (logged by the table
// reader) instead of quietly ending the table.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

struct SEventTipData {
    uint16_t m_wID = 0;            // type x 1000 + index
    uint8_t m_byFlag = 0;          // the shown flag's bit; for type 3 also the guide-tip kind
    uint8_t m_byType = 0;          // 1..5
    uint8_t m_byLev = 0;           // 0: no condition
    uint8_t m_byJobLev = 0;
    uint8_t m_byPetLev = 0;
    int32_t m_nMissionFlag = 0;    // 0..2304
    int32_t m_nMonsterFlag = 0;    // 0..1024
    uint8_t m_byMissionTrigger = 2;  // type 4: 0 or 1
    uint16_t m_wMissionID = 0;       // type 4
    int32_t m_nNpcID = 0;
    KBasicString m_strSubject;
    int32_t m_nContentID = 0;              // types 1, 2, 3, 5
    std::vector<int32_t> m_vecContents;    // type 4: up to 20 string ids
    uint32_t m_bEnabled = 0;
};

class CEventTipManager : public CManagerBase, public KSingleton<CEventTipManager> {
    friend class KSingleton<CEventTipManager>;

public:
    static constexpr const char16_t* kTablePath = u"..\\RiriData\\ClientSide1\\EventTip.KDat";
    static constexpr int kColumns = 40;
    static constexpr int kLineUnits = 1024;
    static constexpr int32_t kSubjectMax = 80;
    static constexpr int32_t kContentMax = 512;
    static constexpr int32_t kContentCountMax = 20;
    enum EEventTipKind { eEventTip_Lev = 0, eEventTip_JobLev, eEventTip_PetLev, eEventTip_MissionFlag,
                         eEventTip_MonsterFlag, eEventTip_MissionID };

    // Loads the table while switch 102 is on: 0, or -1 after
    // "CEventTipManager::Init() LoadEventTipData!".
    int Init() override;
    // The event-tip windows drop their pointers, then every record is freed
    // and the singleton deleted.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int32_t LoadEventTipData();

    // A milestone of the main player: 0 when handled; 1 while switch 102 is
    // off, for value 0, an unknown kind or a mission trigger above 1.
    int32_t ShowEventTip(int32_t kind, int32_t value, int32_t extra);
    // Shows the first enabled record with id type x 1000 + index, shown or
    // not: 0, or the type when it is not 1 to 5.
    int32_t ShowEventTipByTypeID(int32_t type, int32_t index);
    const SEventTipData* GetEventTipDatabyTypeFlag(int32_t type, int32_t flag) const;
    const SEventTipData* GetEventTipDatabyID(uint16_t id) const;
    // Whether the tip was shown already (always without a main player).
    bool GetFlag(const SEventTipData& tip) const;
    // Shows one tip by its type.
    void ShowGuildMessage(const SEventTipData& tip);
    static bool CheckTriggerValue(int32_t type, int32_t required, int32_t reached);

    void TriggerEventTipbyLev(int32_t level);
    void TriggerEventTipbyJobLev(int32_t jobLevel);
    void TriggerEventTipbyPetLev(int32_t petLevel);
    void TriggerEventTipbyMissionID(int32_t missionFlag);
    void TriggerEventTipbyMonsterMissionFlag(int32_t monsterFlag);
    void TriggerEventTipbyMissionID(int32_t missionId, int32_t trigger);

    std::vector<std::unique_ptr<SEventTipData>> m_vecEventTipData;  // file order

    // The activity area's tip windows, which the manager reaches through
    // these (activity/EventTipWindows_Set.cpp sets them when the program
    // loads; without them there is no such window): the tip button bar and
    // the picture description let go of the records; the bar shows a tip
    // (KOrvanEventTipButtonDlg::UpdateItem(tip, 0), true when it took it);
    // the picture description shows a tip (false without the window); the
    // link publishing window publishes a tip to the wall when the account is
    // linked and its runtime is there.
    static inline void (*s_pfnForgetWindowTips)() = nullptr;
    static inline bool (*s_pfnShowTipButton)(const SEventTipData& tip) = nullptr;
    static inline bool (*s_pfnShowTipDescription)(const SEventTipData& tip) = nullptr;
    static inline void (*s_pfnPublishTip)(uint16_t tipId) = nullptr;

private:
    CEventTipManager() = default;
    ~CEventTipManager() override = default;
};
