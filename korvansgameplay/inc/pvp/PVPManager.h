#pragma once
// CPVPManager: PvP prestige. A player's signed prestige falls into a stage
// with a title and a totem picture (PVPPrestige.KDat, one row a positive and
// a negative stage); VillainColor.KDat gives the name colour of a villain;
// PVPAddPrestige.KDat must load though nothing reads its rows. The manager
// applies the PvP messages (61/0-2): the main player's new prestige (and
// the game message of its signed change), and the billboard pages of its
// two lists (14 pages of 15 rows each, all made once by Init and reused).
//
// One PvP switch gates everything: the login spawn's flag bit 15 writes it
// (m_bPVPFlag), and every reader (head info, state page, NPC menu and
// pre-loads, item use, game-master rows) reads that one member. While it is
// off, the queries answer nothing, requests are not sent and incoming PvP
// results are dropped.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CMessageReader;

struct SPVPPrestigeStage {
    int32_t m_nThreshold = 0;
    KBasicString m_strTitle;
    KBasicString m_strTotem;
};

struct SPVPNameColor {
    int32_t m_nThreshold = 0;
    KColor m_Color;  // alpha 255
};

struct SPVPAddPrestige {
    int32_t m_nValue2 = 0;       // column 2
    int32_t m_nValue1 = 0;       // column 1
    int32_t m_nRegionValue = 0;  // column 3 + the region number
};

struct SPVPBillboardRow {
    uint8_t m_byListPos = 0;  // page * 15 + row, zero-based
    uint8_t m_byValue = 0;
    int16_t m_nValue = 0;
    KBasicString m_strName;  // empty: a free row
};

class CPVPManager : public CManagerBase, public KSingleton<CPVPManager> {
    friend class KSingleton<CPVPManager>;

public:
    static constexpr int32_t kPages = 14;
    static constexpr int32_t kRowsPerPage = 15;
    static constexpr int32_t kEntryBytes = 40;
    static constexpr int32_t kNameUnits = 17;
    static constexpr uint8_t kRoute = 2, kMainType = 61, kBillboardSub = 2;
    static constexpr const char16_t* kPrestigePath = u"..\\RiriData\\Common1\\PVPPrestige.KDat";
    static constexpr const char16_t* kColorPath = u"..\\RiriData\\Common1\\VillainColor.KDat";
    static constexpr const char16_t* kAddPath = u"..\\RiriData\\Common1\\PVPAddPrestige.KDat";

    using Page = std::vector<SPVPBillboardRow*>;

    // Makes the 2 x 14 x 15 billboard rows (once), then loads the tables:
    // 0, or -1 (logged).
    int Init() override;
    void Tick(double, int32_t) override {}
    // Frees the stage records and the billboard rows, empties every table
    // and page, then deletes the object: a later Instance is a new, empty
    // manager.
    void Destroy() override;
    int InitPVPData();

    // The PvP switch: nonzero while PvP is on in the world the main player
    // entered (the login spawn's flag bit 15).
    int32_t m_bPVPFlag = 0;
    // The main player stands in a PvP zone (the zone messages set it).
    int32_t m_bPVPZone = 0;
    // The page count and the page of the billboard message last received.
    uint32_t m_dwBillboardPageCount = 0;
    uint8_t m_byBillboardPage = 0;

    // ---- queries ----
    int32_t GetPVPStagePrestige(int32_t value) const;
    const KBasicString* GetPVPStagePrestigeTitle(int32_t stage, int32_t positive) const;
    KBasicString GetPVPStagePrestigeTitleString(int32_t stage, int32_t positive) const;
    const KBasicString* GetPVPStagePrestigeTotem(int32_t stage, int32_t positive) const;
    // The name colour of a villain's prestige, or null (ordinary colour).
    const KColor* CalcNameColor(int32_t value) const;
    // The villain title of a negative prestige (read as signed 16 bits):
    // below -5000 ... below -1000 write title ids 12925 ... 13025 (u16 at
    // byte 1) and levels 125 ... 225 (u8 at byte 3) of the 4-byte title
    // record and answer 1; from -1000 up nothing is written and 0 answered.
    static int32_t GetEvilTitle(int32_t value, uint8_t (&title)[4]);
    // The stored page, or null (switch off or page above 13).
    const Page* GetBillboardPage(int32_t page, int32_t listA) const;

    // ---- messages ----
    // 61/2: -1 while the switch is off, else the send's result.
    int C2CSPVPBillboardData(uint8_t page, uint8_t listA);
    // 61/1 (and 61/0 of the main player, from its value): the payload holds
    // the new prestige (i16) and the message flag (u8).
    int ProcRecvPVPCommand_PVPInfo(CMessageReader& payload);
    int ProcRecvPVPCommand_Billboard(CMessageReader& payload);
    // Opens the billboard on its PvP page (NPC function 37).
    int ShowPVPBillBoard();

    // Puts tables in place without their files (tools and tests that hold
    // no game tree); the positive table's thresholds must rise.
    void SetStageTables(std::vector<SPVPPrestigeStage> positive, std::vector<SPVPPrestigeStage> negative,
                        std::vector<SPVPNameColor> colours) {
        m_vecPositive = std::move(positive);
        m_vecNegative = std::move(negative);
        m_vecNameColor = std::move(colours);
    }
    const std::vector<SPVPPrestigeStage>& PositiveStages() const { return m_vecPositive; }
    const std::vector<SPVPPrestigeStage>& NegativeStages() const { return m_vecNegative; }
    const std::vector<SPVPNameColor>& NameColors() const { return m_vecNameColor; }
    const std::vector<SPVPAddPrestige>& AddPrestige() const { return m_vecAddPrestige; }

private:
    CPVPManager() = default;
    int LoadPrestige();
    int LoadVillainColor();
    int LoadAddPrestige();

    std::vector<SPVPPrestigeStage> m_vecPositive;
    std::vector<SPVPPrestigeStage> m_vecNegative;
    std::vector<SPVPNameColor> m_vecNameColor;
    std::vector<SPVPAddPrestige> m_vecAddPrestige;
    std::vector<std::unique_ptr<SPVPBillboardRow>> m_vecRowStore;
    std::array<Page, kPages> m_aListA;
    std::array<Page, kPages> m_aListB;
};
