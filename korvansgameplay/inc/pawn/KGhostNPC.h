#pragma once
// Ghost NPCs: non-player characters that live only on the client. A map's
// ghost file places them (KGhostManager::LoadGhostData), they look like an
// NPC of the NPC table and everything they do comes from their scripts: a
// main script that repeats, an approach script when the main player comes
// near, a click script when the player clicks and reaches them, and
// scripts bound to a time of the game clock (docs/ghost-npcs.md).
//
// KGroupGhostNPC places one more ghost per member of its member list
// around itself; KGhostMemberData is one member, KTimerScriptData one
// time-bound script.
#include <cmath>
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KObject.h"
#include "core/KVector.h"
#include "files/FileIO.h"
#include "pawn/KPawnBase.h"
#include "scene/TerrainHeightHint.h"

struct SNPCData;
class KScriptController;
class KTerrain;

// The script state of a ghost (KGhostNPC::m_eScriptState).
enum EGhostScriptState : int32_t {
    eGhostScript_StartMain = 0,
    eGhostScript_Main = 1,
    eGhostScript_StartApproach = 2,
    eGhostScript_Approach = 3,
    eGhostScript_StartClick = 4,
    eGhostScript_Click = 5,
};

// The line reader of a ghost file: UTF-16 lines of fewer than 512
// characters split at single spaces into at most 16 tokens. A line that a
// block does not take can be handed back (PushBack) and is then the next
// line read, so a block cut short leaves the next ghost's header intact.
class CGhostFileReader {
public:
    static constexpr int kMaxTokens = 16;
    static constexpr int kLineUnits = 512;  // terminator included

    CGhostFileReader() : m_Reader(kLineUnits) {}
    // 0, or -1 when the file cannot be opened.
    int Open(const KBasicString& path);
    void Close() { m_Reader.Close(); }
    // The next line's tokens: 0, or -1 at the end of the file or for a line
    // of 512 or more characters (logged by the table reader).
    int Next();
    void PushBack() { m_bPushedBack = true; }
    int32_t Count() const { return m_nCount; }
    const KBasicString& Token(int32_t i) const { return m_Tokens[i < 0 || i >= kMaxTokens ? kMaxTokens - 1 : i]; }
    int LineNumber() const { return m_Reader.LineNumber(); }
    const KBasicString& GetPath() const { return m_Reader.GetPath(); }
    // A whole decimal integer (optional minus sign, digits) / a decimal
    // number (optionally signed, digits with one point, an exponent).
    static bool IsInteger(const KBasicString& token);
    static bool IsNumber(const KBasicString& token);

private:
    CU16TableReader m_Reader;
    KBasicString m_Tokens[kMaxTokens + 1];
    int32_t m_nCount = 0;
    bool m_bPushedBack = false;
};

// One time-bound script of a ghost.
class KTimerScriptData : public KObject {
    DECLARE_KRUNTIME_CLASS(KTimerScriptData)
public:
    void class_PropertiesSetup() override;
    int32_t m_fTimerHour = 0;    // 0..23 (an integer despite its prefix)
    int32_t m_fTimerMinute = 0;  // 0..59
    KBasicString m_strScriptName_D;
};

// One member of a group ghost.
class KGhostMemberData : public KObject {
    DECLARE_KRUNTIME_CLASS(KGhostMemberData)
public:
    void class_PropertiesSetup() override;
    int32_t m_nNPCID = 59999;
    KVector3 m_Pos;   // relative to the group ghost
    KRotation m_Rot;  // roll, pitch, yaw
};

class KGhostNPC : public KPawnBase {
    DECLARE_KRUNTIME_CLASS(KGhostNPC)
public:
    static constexpr uint32_t kGhostActorKind = 0x11400000u;
    // Ghost ids never come from a server: high word 0, low word from here.
    static constexpr uint32_t kFirstGhostUid = 0xFD000000u;

    KGhostNPC();
    ~KGhostNPC() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint32_t GetActorKind() override { return kGhostActorKind; }
    static bool IsGhostKind(uint32_t kind) { return kind == kGhostActorKind; }

    // The pawn's tick with its script switched off (the ghost runs its
    // scripts itself), then AITick, TurnPawn and MoveTick.
    void Tick(double dt) override;
    // NPC data, body, name, scale, speed, unique id and registration with
    // the ghost manager. An unknown NPC id leaves the ghost inert.
    void InitProperties() override;
    // Unregisters, frees timer scripts, click controller and lists.
    void Destroy() override;
    void SetPosition(const KVector3& position) override;
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, int32_t mode, KVector3& outNormal) override;
    // Level-file record: the pawn's, then the ghost's fields.
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;
    void OnUpdateBuildInfo(double dt) override;
    void PlayMotionEndingFun(int32_t event, const KBasicString& motion) override;
    // A move order (the 12-byte move record): the walk to its target.
    int S2CSpawnMove(CMessageReader& message) override;
    void SetHP(int32_t hp) override { m_nHP = hp; }
    int32_t GetHP() override { return m_nHP; }
    void SetMP(int32_t mp) override { m_nMP = mp; }
    int32_t GetMP() override { return m_nMP; }

    // ---- the ghost's own operations ----
    // The approach check (the point is not used); also run for every
    // ghost whenever a player pawn moves.
    virtual void CheckDangerPosition(const KVector3& point);
    // The talk request of a player who reached the ghost: starts its click
    // script unless it is approached or clicked already, or has none.
    virtual void OnPlayerClick();
    // The ghost-file block (docs/ghost-npcs.md): 0, or -1 when a line it
    // needs is missing; what was read stays.
    virtual int LoadActorProperties2(CGhostFileReader& reader);
    virtual void SaveActorProperties2(KBasicString& text);
    // Takes the body the NPC manager prepared for the NPC kind.
    virtual int SetNPCBody();
    virtual void SetNPCID(int32_t id) { m_nNPCID = id; }
    virtual int32_t GetNPCID() { return m_nNPCID; }
    // Walks along the route at the move speed (KGhostNPC_Walk.cpp).
    virtual int MoveTick(double dt);
    // One step of the script state machine.
    virtual void AITick(double dt);
    // Turns toward m_vFaceDir, an eighth of a turn a call at most: 201
    // while turning, 0 when there.
    virtual int TurnPawn(double dt);
    virtual int SetFaceTarget(const KVector3& point);
    // The route built on the fine / rough grid between the cells of a path
    // (first cell the start): its points, target first.
    virtual int GeneratePathNode(KVector<KVector3>& route, const KVector3& from, const KVector3& to,
                                 const KVector<int32_t>& cells);
    virtual int GenerateRoughPathNode(KVector<KVector3>& route, const KVector3& from, const KVector3& to,
                                      const KVector<int32_t>& cells);
    // m_vecNewPath from the ghost to the target over the two grids.
    virtual void UpdatePath(const KVector3& target);

    // 1 when the mark bit of the type is CLEAR, 0 when set; types 0..62
    // (another type: logged, 1).
    int IsMarkBit(int32_t type) const;
    // A non-zero value sets the bit, zero flips it; types 0..62 (another
    // type: logged, nothing changes).
    void SetMarkBit(int32_t type, int32_t value);
    // Switches the main script to a timer script whose time lies in
    // (from, to] (game hours; to < from passed midnight); the last wins.
    void CheckAndRunTimerScript(float from, float to);
    // The length of the route still to walk (without z while on gravity).
    float GetMoveToLenght() const;

    // The property-change callback of the three script names.
    static void ScriptNameCallBack(KObject* object);
    // The next ghost id (tests put the counter back).
    static uint32_t s_nNextGhostUid;

    // ---- members ----
    int32_t m_nNPCID = 59999;               // reflected
    SNPCData* m_pNPCData = nullptr;         // the table's; null until InitProperties finds it
    int32_t m_bInEditorTickEnable = 0;      // reflected; the client never runs as an editor
    int32_t m_bClicked = 0;
    KVector<KVector3> m_vecNewPath;
    uint32_t m_dwMarkBits[2] = {0, 0};

    // What every tick of a walking ghost reads (the script state, the
    // turn, the walk and the approach check), in one 64-byte block: with
    // hundreds of ghosts their frame costs one of the ghost's own cache
    // lines instead of four.
    // The route: the next point is the LAST element, the destination the first.
    alignas(64) KVector<KVector3> m_vecPathNode;
    KVector3 m_vFaceDir;                    // only x and y are used
    // TurnPawn's last arc cosine: the clamped x of the normalized face
    // direction it was taken of (NaN: none yet) and the angle it gave, so
    // that a ghost walking straight on does not take it again.
    float m_fTurnCosine = NAN;
    int32_t m_nTurnAngle = 0;
    int32_t m_eScriptState = eGhostScript_StartMain;
    int32_t m_bGravity = 1;                 // reflected
    int32_t m_bApproached = 0;
    float m_fCheckDangerCircleTime = 1.0f;  // reflected, seconds
    float m_fCheckDangerElapsed = 0.0f;
    float m_fCheckDangerRange = 0.0f;       // reflected

    // The ground cell of the last drop after a step (the next step's drop
    // mostly lands on the same one).
    STerrainHeightHint m_GroundHint;
    KVector<KVector3> m_vecRoughPath;
    KBasicString m_strScriptName_A;         // main script, reflected
    KBasicString m_strScriptName_B;         // approach script, reflected
    KBasicString m_strScriptName_C;         // click script, reflected
    KVector<KTimerScriptData*> m_vecTimerScript;  // owned, reflected
    KVector<float> m_vecSpeedStack;
    KVector<KBasicString*> m_vecMotionStack;  // owned strings
    int32_t m_bClickRunning = 0;
    KScriptController* m_pClickController = nullptr;  // owned

protected:
    // Reads the first line and the timer lines of a block.
    int LoadGhostBlock(CGhostFileReader& reader);
    // The route on one grid (fine: rough == false).
    int GenerateGridPathNode(bool rough, KVector<KVector3>& route, const KVector3& from, const KVector3& to,
                             const KVector<int32_t>& cells);
    // m_vFaceDir from m_Rot: (-1, 0, 0) turned by the rotation.
    void FaceDirFromRotation();
    void FreeMotionStack();
};

class KGroupGhostNPC : public KGhostNPC {
    DECLARE_KRUNTIME_CLASS(KGroupGhostNPC)
public:
    void class_PropertiesSetup() override;
    // The group ghost's own, then one ghost per member around it.
    void InitProperties() override;
    void Destroy() override;
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;
    int LoadActorProperties2(CGhostFileReader& reader) override;
    void SaveActorProperties2(KBasicString& text) override;

    KVector<KGhostNPC*> m_vecMemberActor;       // the level owns them
    KVector<KGhostMemberData*> m_vecKMembers;   // owned, reflected
};
