#pragma once
// The movie-actor commands (keywords beginning "MM"): a movie script spawns
// ghost NPCs under names of its own and walks, turns, animates and removes
// them by those names. Every command but MMSpawnActor finds its actor with
// KGhostManager::FindKActorByName (a ghost NPC of that exact name) and does
// nothing when there is none. Actor names are display-text tokens
// (a script-string id, or the text filed under one); script and motion
// names are plain.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "script/ScriptCmd.h"

class KGhostNPC;

#define KSCRIPT_MOVIE_ACTOR_COMMON(Class, Keyword)                             \
    DECLARE_KRUNTIME_CLASS(Class)                                              \
public:                                                                        \
    void class_PropertiesSetup() override;                                     \
    int Run(double dt, KPawnBase* owner) override;                             \
    KScriptCmd* Clone() override;                                              \
    KBasicString GetName() override { return KBasicString(Keyword); }          \
    KBasicString ToScript(int32_t useStringIds) override;                      \
    int FromScript(int32_t count, const KBasicString* tokens) override;

// "MMSpawnActor name shown npc x y z roll pitch yaw gravity A B C [relate]".
class KScriptMMSpawnActor : public KScriptCmd {
    KSCRIPT_MOVIE_ACTOR_COMMON(KScriptMMSpawnActor, u"MMSpawnActor")
    int32_t m_nActorRealNameID = 0;
    KBasicString m_strActorRealName;
    int32_t m_nActorNickNameID = 0;
    KBasicString m_strActorNickName;
    int32_t m_nNPCID = 59999;
    int32_t m_bRelate = 1;  // four bytes, registered as a one-byte flag
    KVector3 m_Pos;
    KRotation m_Rot;
    int32_t m_bGravity = 1;
    KBasicString m_strScriptName_A;
    KBasicString m_strScriptName_B;
    KBasicString m_strScriptName_C;
};

// "MMRemovActor name".
class KScriptMMRemovActor : public KScriptCmd {
    KSCRIPT_MOVIE_ACTOR_COMMON(KScriptMMRemovActor, u"MMRemovActor")
    int32_t m_nActorNameID = 0;
    KBasicString m_strActorName;
};

// "MMJumpToScript name chance script": by chance (percent) the actor's main
// script becomes that script and starts.
class KScriptMMJumpToScript : public KScriptCmd {
    KSCRIPT_MOVIE_ACTOR_COMMON(KScriptMMJumpToScript, u"MMJumpToScript")
    int32_t m_nActorNameID = 0;
    KBasicString m_strActorName;
    uint32_t m_unRandomNum = 0;
    KBasicString m_strScriptName;
};

// "MMSetActorDefaultMotionAndRunRate name motion speed".
class KScriptMMSetActorDefaultMotionAndRunRate : public KScriptCmd {
    KSCRIPT_MOVIE_ACTOR_COMMON(KScriptMMSetActorDefaultMotionAndRunRate, u"MMSetActorDefaultMotionAndRunRate")
    // Its refusal names the keyword, not the class.
    KBasicString GetFromScriptErrorName() override;
    int32_t m_nActorNameID = 0;
    KBasicString m_strActorName;
    KBasicString m_strMotionName;
    float m_fSpeed = 0.0f;
};

// "MMSetActorCurrentSpeed name speed".
class KScriptMMSetActorCurrentSpeed : public KScriptCmd {
    KSCRIPT_MOVIE_ACTOR_COMMON(KScriptMMSetActorCurrentSpeed, u"MMSetActorCurrentSpeed")
    int32_t m_nActorNameID = 0;
    KBasicString m_strActorName;
    float m_fSpeed = 20.0f;
};

// "MMByTimeSetSpeed name seconds": the speed that walks the route left in
// that time.
class KScriptMMByTimeSetSpeed : public KScriptCmd {
    KSCRIPT_MOVIE_ACTOR_COMMON(KScriptMMByTimeSetSpeed, u"MMByTimeSetSpeed")
    int32_t m_nActorNameID = 0;
    KBasicString m_strActorName;
    float m_fTime = 5.0f;
};

// "MMSetActorGravityState name word".
class KScriptMMSetActorGravityState : public KScriptCmd {
    KSCRIPT_MOVIE_ACTOR_COMMON(KScriptMMSetActorGravityState, u"MMSetActorGravityState")
    int32_t m_nActorNameID = 0;
    KBasicString m_strActorName;
    uint8_t m_bGravity = 1;
};

// "MMSetActorSpeak name text...": the text in the actor's speech bubble.
class KScriptMMSetActorSpeak : public KScriptCmd {
    KSCRIPT_MOVIE_ACTOR_COMMON(KScriptMMSetActorSpeak, u"MMSetActorSpeak")
    int32_t m_nActorNameID = 0;
    KBasicString m_strActorName;
    int32_t m_nMsgID = 0;
    KBasicString m_strMsg;
};

// "MMSetActorMoveTo name type x y z other now": type 0 the point, 1 an
// offset from the main player, 2 from the actor named other, each turned by
// its rotation; now places at once, else the actor walks there.
class KScriptMMSetActorMoveTo : public KScriptCmd {
    KSCRIPT_MOVIE_ACTOR_COMMON(KScriptMMSetActorMoveTo, u"MMSetActorMoveTo")
    int32_t m_nActorNameID = 0;
    KBasicString m_strActorName;
    int32_t m_nType = 0;
    KVector3 m_vTargetPos;
    uint8_t m_bNow = 0;
    int32_t m_nActorNameBID = 0;
    KBasicString m_strActorNameB;
};

// "MMSetActorTurnTo name type [x y z [other]]": 0 a point, 1 the main
// player, 2 the actor named other, 3 its rotation, 4 the camera.
class KScriptMMSetActorTurnTo : public KScriptCmd {
    KSCRIPT_MOVIE_ACTOR_COMMON(KScriptMMSetActorTurnTo, u"MMSetActorTurnTo")
    int32_t m_nActorNameID = 0;
    KBasicString m_strActorName;
    int32_t m_nType = 0;
    KVector3 m_vTargetPos;
    int32_t m_nActorNameBID = 0;
    KBasicString m_strActorNameB;
};

// The ghost NPC of that name the movie commands act on, or null.
KGhostNPC* FindMovieActor(const KBasicString& name);
