#pragma once
// CTurnManager: the transformations (turns) of "Turn.KDat": the model a
// pawn turns into (its own names or an NPC kind's), the replacements per
// race and sex, the model parts taken from the NPC kind and the item group.
// With ENABLEPRELOADTURNRESOURCE the resource properties of every skeletal
// transformation are built at start-up.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class KSkelAnimProperity;
class KSkeletalMeshSection;

struct STurnPart {
    KBasicString strName[3];
    float fValue[3] = {};
};

struct STurnData {
    static constexpr int kRaces = 5;
    static constexpr int kSexes = 2;

    STurnData() = default;
    ~STurnData();
    STurnData(const STurnData&) = delete;
    STurnData& operator=(const STurnData&) = delete;

    uint16_t wTurnID = 0;
    uint8_t byTurnType = 0;   // 1 skeletal; 3 leaves wCol11-wCol14 unread
    uint16_t wTurnKind = 0;
    KBasicString strMeshName;
    KBasicString strAnimName;
    KBasicString strTextureName;
    // Column 8, the head mode: 1 hides the face, 2 and 3 the face and hair
    // (the pawn logic); kNoHeadAnchor says the model has no head to hang
    // the activity mark and the name plate on (they take the box's top).
    uint8_t byCol8 = 0;
    static constexpr uint8_t kNoHeadAnchor = 255;
    KVector<int32_t> vecParam;  // column 9, at most 16
    uint16_t wRaceSexTurnID[kRaces][kSexes] = {};
    uint16_t wCol11 = 0;
    uint16_t wCol12 = 0;
    uint16_t wCol13 = 0;
    uint16_t wCol14 = 0;
    float fCol15 = 0.0f;
    uint8_t byCol16[4] = {255, 0, 0, 0};
    KVector<STurnPart*> vecPart;  // owned, from the NPC kind's link data
    uint16_t wNPCID = 0;
    bool bCol19 = false;
    bool bCol20 = false;
    uint8_t byItemGroup = 255;    // 0-2, or 255 for none
    // Non-zero: the transformed pawn attacks with the two-blow orders (its
    // column is not read yet).
    uint16_t wTwoBlow = 0;

    void ClearParts();
};

struct STurnResource {
    STurnResource() = default;
    ~STurnResource();
    STurnResource(const STurnResource&) = delete;
    STurnResource& operator=(const STurnResource&) = delete;

    KSkelAnimProperity* pAnimProp = nullptr;  // owned
    KVector<KSkeletalMeshSection*> vecpSection;  // owned
};

class CTurnManager : public CManagerBase, public KSingleton<CTurnManager> {
    friend class KSingleton<CTurnManager>;

public:
    static constexpr int kTurnColumns = 22;
    static constexpr int kLineUnits = 1024;  // 2048 bytes

    ~CTurnManager() override;
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // The transformation of an id for a race (0-4) and sex (0, 1): the
    // record itself, or its replacement for that race and sex. 0 and the
    // record, or -1 and null when the id (or its replacement) is absent. A
    // race or sex outside the table gets the record itself.
    int GetTurnData(uint32_t turnId, STurnData*& out, int32_t race, int32_t sex);
    STurnResource* GetTurnResource(uint32_t turnId);

    int GetParserToken(STurnData* turn, const KBasicString* cols);
    // Builds the resource properties of a skeletal transformation.
    void LoadTurnResource(STurnData* turn);
    // Frees the records and their prepared resources (the game engine does
    // it before the object system ends, which frees every object).
    void ClearTurns();

    KHashMap<uint32_t, STurnResource*> m_mapTurnResource;
    KHashMap<uint32_t, STurnData*> m_mapTurn;

private:
    CTurnManager() = default;
    // 0, or -1 when a line does not fit the buffer; malformed rows are fatal.
    int LoadTurnExtendData();
};
