#pragma once
// The fifteen ghost commands (keywords beginning "G_"): each acts on the
// ghost NPC that runs the script (docs/ghost-npcs.md has their lines).
// KOrvansScriptManager::Init registers their prototypes.
#include <cstdint>

#include "core/KMath.h"
#include "core/KObject.h"
#include "script/ScriptCmd.h"

class KGhostNPC;
class KScenePath;

#define KSCRIPT_GHOST_COMMON(Class, Keyword)                                   \
    KSCRIPT_GHOST_BASE(Class, Keyword)                                         \
    KScriptCmd* Clone() override { return CloneAs(*this); }

#define KSCRIPT_GHOST_BASE(Class, Keyword)                                     \
    DECLARE_KRUNTIME_CLASS(Class)                                              \
public:                                                                        \
    void class_PropertiesSetup() override;                                     \
    int Run(double dt, KPawnBase* owner) override;                             \
    KBasicString GetName() override { return KBasicString(Keyword); }          \
    KBasicString ToScript(int32_t useStringIds) override;                      \
    int FromScript(int32_t count, const KBasicString* tokens) override;

// An actor a command found by name and keeps for its later runs. It
// answers the actor only while no object sweep has run since it was kept
// and the actor is not destroyed; otherwise null, and the command finds it
// again by name (after a map change, a new ghost of the same name).
template <class T>
class KScriptActorRef {
public:
    T* Get() const {
        if (!m_pActor || m_nSweep != KObject::GetSweepCount() || m_pActor->IsDestroyed()) return nullptr;
        return m_pActor;
    }
    void Set(T* actor) {
        m_pActor = actor;
        m_nSweep = KObject::GetSweepCount();
    }

private:
    T* m_pActor = nullptr;
    uint32_t m_nSweep = 0;
};

// The owner as a ghost NPC (kind 0x11400000), else null.
KGhostNPC* AsGhost(KPawnBase* owner);
// The live scene path of that name in the current level, or null (a
// destroyed actor stays listed until the level reorganises its list).
KScenePath* FindGhostScenePath(const KBasicString& name);
// Shared with the movie-actor commands: a walk order from the pawn's
// position to the target (the 12-byte move record), a placement at once,
// and a turn by G_TurnTo's types (0 point, 1 main player, 2 the ghost named
// otherName, 3 its rotation, 4 the camera).
void SendGhostMove(KPawnBase* pawn, const KVector3& target);
void PlaceGhost(KPawnBase* pawn, const KVector3& point);
void TurnGhost(KGhostNPC* ghost, int32_t type, const KVector3& point, const KBasicString& otherName);

// "G_JumpToScript type chance mark start end script".
class KScriptG_JumpToScript : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_JumpToScript, u"G_JumpToScript")
    int32_t m_nType = 0;
    uint32_t m_unRandomNum = 0;
    int32_t m_nMarkID = 0;
    float m_fTimeRangeStart = 0.0f;
    float m_fTimeRangeEnd = 0.0f;
    KBasicString m_strScriptName;
};

// "G_WaitEvent [seconds [event [path]]]".
class KScriptG_WaitEvent : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_WaitEvent, u"G_WaitEvent")
    void Reset() override;
    void OnEvent(int32_t event) override;
    // What a run reads first, in the command's first cache line.
    int32_t m_eEvent = 0;
    int32_t m_bEventArrived = 0;
    float m_fTimer = 60.0f;
    float m_fRemainTime = 60.0f;
    // The scene path found by name; found again after a map change.
    KScriptActorRef<KScenePath> m_pScenePath;
    KBasicString m_strScenePathName;
};

// "G_SetMarkBit mark [value]".
class KScriptG_SetMarkBit : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_SetMarkBit, u"G_SetMarkBit")
    int32_t m_nMarkBit = 0;
    int32_t m_bTrue = 0;
};

// "G_UseStack type": 0 clear, 1 push, 2 pop speed and idle motion.
class KScriptG_UseStack : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_UseStack, u"G_UseStack")
    int32_t m_nType = 0;
};

// "G_MoveTo type x y z path pathTime shiftTime shiftNum now start shift end".
class KScriptG_MoveTo : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_MoveTo, u"G_MoveTo")
    int32_t m_nType = 0;
    KVector3 m_vTargetPos;
    KBasicString m_strScenePathName{u"NONE"};
    float m_fScenePathTime = 0.0f;
    float m_fShiftTime = 0.0f;
    uint32_t m_fShiftNum = 0;
    float m_fTimeRangeStart = 0.0f;
    float m_fTimeRangeShift = 0.0f;
    float m_fTimeRangeEnd = 0.0f;
    uint8_t m_bNow = 0;
};

// "G_SetScenePathCrtlActor path start repeat".
class KScriptG_SetScenePathCrtlActor : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_SetScenePathCrtlActor, u"G_SetScenePathCrtlActor")
    KBasicString m_strScenePathName;
    uint8_t m_bStartPlay = 0;
    uint8_t m_bRepeat = 0;
};

// "G_TurnTo type [x y z [name]]".
class KScriptG_TurnTo : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_TurnTo, u"G_TurnTo")
    int32_t m_nType = 0;
    KVector3 m_vTargetPos;
    KBasicString m_strActorNameB;
};

// "G_SetFollowWho seconds who type x y z".
class KScriptG_SetFollowWho : public KScriptCmd {
    KSCRIPT_GHOST_BASE(KScriptG_SetFollowWho, u"G_SetFollowWho")
    // A copy with every member, its script-string id 0.
    KScriptCmd* Clone() override;
    float m_fTimer = 10.0f;
    int32_t m_nActorNameID = 0;
    KBasicString m_strActorName;
    int32_t m_nType = 0;
    KVector3 m_vTargetPos{0.0f, -5.0f, 0.0f};
    float m_fRemainTime = 10.0f;
    float m_fNextStepTime = 1.0f;
    // The ghost followed; found again by name once it has left the world.
    KScriptActorRef<KGhostNPC> m_pFollowTarget;
};

// "G_SetCurrentSpeed speed".
class KScriptG_SetCurrentSpeed : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_SetCurrentSpeed, u"G_SetCurrentSpeed")
    float m_fSpeed = 20.0f;
};

// "G_ByTimeSetSpeed seconds".
class KScriptG_ByTimeSetSpeed : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_ByTimeSetSpeed, u"G_ByTimeSetSpeed")
    float m_fTime = 5.0f;
};

// "G_SetGravityState on".
class KScriptG_SetGravityState : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_SetGravityState, u"G_SetGravityState")
    uint8_t m_bGravity = 1;
};

// "G_SetDefMotionAndRunRate motion speed".
class KScriptG_SetDefMotionAndRunRate : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_SetDefMotionAndRunRate, u"G_SetDefMotionAndRunRate")
    KBasicString m_strMotionName;
    float m_fSpeed = 20.0f;
};

// "G_SetDefaultMotion motion".
class KScriptG_SetDefaultMotion : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_SetDefaultMotion, u"G_SetDefaultMotion")
    KBasicString m_strMotionName;
};

// "G_SetShowOrHide show".
class KScriptG_SetShowOrHide : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_SetShowOrHide, u"G_SetShowOrHide")
    uint8_t m_bShow = 1;
};

// "G_HappyTime seconds path speed restA restB stepC stepD type".
class KScriptG_HappyTime : public KScriptCmd {
    KSCRIPT_GHOST_COMMON(KScriptG_HappyTime, u"G_HappyTime")
    void Reset() override;
    void OnEvent(int32_t event) override { m_bEventArrived = 1; }
    float m_fTimer = 6.0f;
    KBasicString m_strScenePathName;
    float m_fSpeed = 0.0f;
    KBasicString m_strMotionNameA;
    KBasicString m_strMotionNameB;
    KBasicString m_strMotionNameC;
    KBasicString m_strMotionNameD;
    int32_t m_nType = 0;
    float m_fRemainTime = 6.0f;
    float m_fNextStepTime = 1.0f;
    int32_t m_bEventArrived = 0;
};

#undef KSCRIPT_GHOST_COMMON
#undef KSCRIPT_GHOST_BASE
