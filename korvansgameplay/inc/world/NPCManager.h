#pragma once
// CNPCManager: the data of every NPC kind. The NPC attribute table (with its
// region, translation and extension forms), the interactive actors, the
// body attachments, the limits on NPC functions, the 112 function keywords
// and the menu description of every function NPC, all looked up by id.
//
// Registered at start-up with (0, MANAGER_TICK_NONE, 0): never ticked; it
// lives until shutdown. Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "skills/ConstSet.h"

class CMobile;
class KCrystal;
class KInteractiveActor;
class KNPCBase;
struct KRuntimeClass;
struct KVector3;
struct KRotation;
class CU16TableReader;
class KNPCDescribe;
class KPawnBase;
class KSkeletalMeshActor;

// NPC function codes 0-111; 112 is none.
constexpr int32_t kNPCFuncCount = 112;
constexpr int32_t ENPCFUNC_NONE = 112;
constexpr int32_t ENPCFUNC_MISSION = 0;

struct SNPCData {
    uint16_t wNpcID = 0;
    KBasicString m_strName;          // translation column 1
    uint8_t m_byGrade = 0;           // col 4
    uint16_t m_wLevel = 1;           // col 5
    int32_t m_nA1 = 0;               // col 6
    int32_t m_nA2 = 0;               // col 7
    uint16_t m_wB = 0;               // col 8
    uint16_t m_wC = 0;               // col 11
    uint16_t m_wD = 0;               // col 9
    uint16_t m_wE = 0;               // col 10
    uint16_t m_wF = 0;               // col 12
    float m_fG[5] = {};              // cols 13-17
    uint32_t m_dwHP = 0;             // col 18 x col 39
    uint32_t m_dwMP = 0;             // col 19 x col 39
    int32_t m_nMonsterKind = 0;      // col 20: 1-8 name the monster kinds of the pawn tips and the monster book
    uint32_t m_dwWeaponEffectID = 0; // col 21 (16 bits; 0 means 63000)
    uint16_t m_wJ = 0;               // col 22
    uint16_t m_wK = 0;               // col 23 / 10
    uint16_t m_wL = 0;               // col 24
    SConstSet m_ConstSet;            // not filled by the table
    float m_fHPMPRate = 0.0f;        // col 39
    KBasicString m_strName68;
    KBasicString m_strName69;        // col 69: the portrait picture (the warp-record window)
    KBasicString m_strMeshName;      // col 70
    KBasicString m_strAnimName;      // col 71
    KBasicString m_strMaterialName;  // col 72
    KBasicString m_strMaterialName2; // col 73, "NONE" for none
    uint8_t m_byM = 255;             // col 74
    uint16_t m_wCollision[4] = {};   // cols 75-78
    float m_fScale = 1.0f;           // col 79
    uint8_t m_byKind = 13;           // col 81
    int32_t m_bSelectable = 1;       // clicks and targeting take the NPC (column not read yet)
    uint16_t m_wOnHitSkillID = 0;    // skill launched at the target of each hit; 0 none (column not read yet)
    uint16_t m_wSpeed1 = 0;          // col 82 / 10
    uint16_t m_wSpeed2 = 0;          // col 83 / 10
    KBasicString m_strName87;
    int32_t m_bN = 0;                // col 95
    int32_t m_bO = 1;                // col 96
    uint8_t m_byP = 0;               // col 97
    KVector<uint16_t> m_vecID;       // col 98, at most 32
    KBasicString m_strText2;         // translation columns 2-4
    KBasicString m_strText3;
    KBasicString m_strText4;
    float m_fDoll1 = 0.0f;           // col 103
    float m_fDoll2 = 0.0f;           // col 104
    int32_t m_bQ = 0;                // col 105; true keeps the battle flag hidden (docs/head-info.md)
    int32_t m_bR = 0;                // col 106
    int32_t m_nSceneID = 0;          // col 110 "SceneID,X,Y"
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nAvailability = 1;     // cols 41-67 by region and open version
    int32_t m_bS = 1;                // col 108
    uint8_t m_byNewMobType = 0;      // col 113: 1 and 2 mark the elite monsters the target window frames
    KSkeletalMeshActor* m_pResourceTemplate = nullptr;  // built on first spawn; shared by copies
};

struct SUserFuncFlagInfo {
    uint8_t byFlagID = 0;
    uint16_t wValue = 0;
};

struct SInterActiveNPCData {
    SInterActiveNPCData() = default;
    ~SInterActiveNPCData();
    SInterActiveNPCData(const SInterActiveNPCData&) = delete;
    SInterActiveNPCData& operator=(const SInterActiveNPCData&) = delete;

    uint16_t wInteractiveID = 0;
    KBasicString m_strName;          // text of the string id of col 2
    uint8_t m_byResourceKind = 0;    // col 3
    uint8_t m_byMotionKind = 0;      // col 4: 0 or 1
    uint8_t m_byKind = 0;            // col 5: 0-6
    uint8_t m_byV = 0;               // col 6
    uint16_t m_wFunctionFlag = 0;    // col 7
    uint16_t m_wReach = 25;          // the click reach (column not read yet)
    KVector<SUserFuncFlagInfo> vecUserFuncFlagInfo;  // col 8
    int32_t m_nAvailability = 1;     // cols 9-35
    KBasicString m_strMeshName;      // col 36
    KBasicString m_strAnimName;      // col 37
    KBasicString m_strMaterialName;  // col 38
    KBasicString m_strMaterialName2; // col 39
    uint16_t m_wW[4] = {};           // cols 40-43
    float m_fX1 = 0.0f;              // col 44
    uint8_t m_byX2 = 0;              // col 45
    uint16_t m_wX3 = 0;              // col 46
    KSkeletalMeshActor* m_pResourceTemplate = nullptr;
    CMobile* m_pMobile = nullptr;    // owned; motion kind 1 with two or more values in col 48
    KBasicString m_strText49;        // col 49
};

struct SNPCLinkPart {
    KBasicString m_strName[3];  // the first is the static-mesh resource name
    float m_fValue[3] = {};
    int32_t m_nValue[3] = {};
};

struct SNPCLinkData {
    ~SNPCLinkData();
    uint16_t wNpcID = 0;
    KVector<SNPCLinkPart*> m_vecPart;  // owned, column order
};

struct SLimitNPCFunctionData {
    uint16_t wNpcID = 0;
    int32_t m_eNPCFunc = ENPCFUNC_NONE;
    uint8_t m_byLevelLimit = 0;
    KVector<uint16_t> m_vecMission;
};

class CNPCManager : public CManagerBase, public KSingleton<CNPCManager> {
    friend class KSingleton<CNPCManager>;

public:
    // One slot per 16-bit id, 65535 included.
    static constexpr int32_t kIdSlots = 65536;
    static constexpr int kNPCAttrColumns = 114;     // NPCATTRCOLSIZE
    static constexpr int kNPCAttrTransColumns = 5;  // NPCATTRCOLSIZE_TRANS
    static constexpr int kInteractiveColumns = 51;  // INTERACTIVENPCCOLSIZE
    static constexpr int kNPCLinkColumns = 6;       // NPCLINKCOLSIZE
    static constexpr int kLimitColumns = 4;
    static constexpr const char16_t* kNPCAttrPath = u"..\\RiriData\\Common2\\NPCAttr.KDat";
    static constexpr const char16_t* kInteractivePath = u"..\\RiriData\\Common1\\InterActorAttr.KDat";
    static constexpr const char16_t* kNPCLinkPath = u"..\\RiriData\\ClientSide1\\NPCLink.KDat";

    // Frees every table, the describes and the singleton.
    void Destroy() override;
    // The keywords, then the NPC, interactive, link and (when the switch
    // ENABLELIMITNPCFUNCTION is on) limit tables: 0, or -1 at the first
    // table that fails, with its line.
    int Init() override;
    void Tick(double, int32_t) override {}

    int InitNPC();
    int LoadNPCAttrExtendData();
    int InitInterActiveNPC();
    int InitNPCLink();
    int InitLimitNPCFunction();
    int InitNPCDescribe(int32_t npcId);
    void InitNpcFuncString();

    int GetNPCData(int32_t npcId, SNPCData*& out);
    // Builds the NPC kind's template actor (animation, one section with
    // the mesh, the material and a second one unless "NONE") when missing:
    // 0, or -1 for an id without record.
    int InitNpcResource(int32_t npcId);
    // The same for an interactive kind of resource kind 0.
    int InitInterActiveNPCResource(int32_t interactiveId);
    // Releases the templates (on leaving a map); the next spawn builds anew.
    // A template that a live actor on one of the engine's levels still
    // wears stays until a later release finds it unworn.
    void ReleaseAllNpcResource();
    void ReleaseAllInterActiveNPCResource();
    int GetNPCLinkData(int32_t npcId, SNPCLinkData*& out);
    int GetInterActiveNPC(int32_t interactiveId, SInterActiveNPCData*& out);
    int GetNPCDescribe(int32_t npcId, KNPCDescribe*& out);
    // The limits of one NPC, or null.
    const KVector<SLimitNPCFunctionData*>* GetLimitNPCFunction(int32_t npcId) const;
    // Map icon type of an NPC: 1 monsters, 16 or 2048 for kind 51, else 16.
    int32_t GetNPCPawnIconType(const SNPCData& npc);
    // The keyword of a code 0-111 (107 is empty); 0. Another code is a
    // program error (fatal).
    int GetNpcFuncString(int32_t code, KBasicString& out) const;

    // Spawning (the bridge's factories, spawn kinds 2 and 3; defined beside
    // the pawns they make, pawn/NpcSpawns.cpp, and called only from
    // the pawns and the areas above them): the actor of
    // the class in the active level, its record set before InitProperties,
    // registered with the level when 'reg' is set. Null without a level or
    // a record of the id (logged), or when the class is not the kind asked.
    KNPCBase* SpawnNPC(KRuntimeClass* npcClass, uint16_t npcId, const KVector3& position, const KRotation& rotation,
                       int32_t reg);
    // The tutorial's NPC and the script's ghost NPC: as SpawnNPC; a ghost
    // needs no record.
    KNPCBase* SpawnTutorialNPC(KRuntimeClass* npcClass, uint16_t npcId, const KVector3& position,
                               const KRotation& rotation, int32_t reg);
    KPawnBase* SpawnGhostNPC(KRuntimeClass* ghostClass, uint16_t npcId, const KVector3& position,
                             const KRotation& rotation, int32_t reg);
    KInteractiveActor* SpawnInterActiveNPC(KRuntimeClass* actorClass, uint16_t interactiveId,
                                           const KVector3& position, const KRotation& rotation, int32_t reg);
    KCrystal* SpawnCrystal(KRuntimeClass* actorClass, uint16_t interactiveId, const KVector3& position,
                           const KRotation& rotation, int32_t reg);

    void ClearNPCData();
    void ClearNPCLinkData();
    void ClearInterActiveNPCData();
    void ClearDescribeData();
    void ClearLimitNPCFunctionData();

    KVector<SNPCData*> m_vecNPCData;  // kIdSlots slots
    int32_t m_nNPCCount = 0;
    KHashMap<uint32_t, KNPCDescribe*> m_DescribeMap;
    KHashMap<uint32_t, SInterActiveNPCData*> m_InterActiveMap;
    KBasicString m_strNpcFunc[kNPCFuncCount];
    KVector<SNPCLinkData*> m_vecNPCLink;  // kIdSlots slots
    KVector<KVector<SLimitNPCFunctionData*>*> m_vecLimitNPCFunction;  // kIdSlots slots

private:
    CNPCManager() = default;
    ~CNPCManager() override;

    // Fills a record from a row of the attribute table (translation row or
    // null; extension rows continue at column 4).
    int GetParserToken(SNPCData* npc, const KBasicString* cols, const KBasicString* trans, bool extension);
    int GetInterActiveParserToken(SInterActiveNPCData* actor, const KBasicString* cols);
    int ParseStringData_BitField(const KBasicString& text, uint16_t& flags);
    void ClearAll();
};
