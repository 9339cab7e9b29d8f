#pragma once
// Property-described wrappers around game table records, so that an editing
// tool can show and change a record while a preview actor (KBrowserPlayer,
// KBrowserNPCMonster) shows its effect. The registered members of an
// embedded record are named by their path ("m_oPCAttr.m_strModelName").
//
// The client never changes these members through the registry and never
// saves the wrappers. A hook whose owner is not set (a record not held by a
// preview, or before the preview's InitProperties) logs and does nothing.
//
// Main thread only.
#include <cstdint>

#include "character/PlayerAttrManager.h"
#include "core/KBasicString.h"
#include "core/KObject.h"
#include "base/ItemRecords.h"
#include "world/NPCManager.h"

class KBrowserPlayer;
class KSkeletalMeshActor;

// One player motion as the motion preview edits it.
struct SPCMotionData {
    uint16_t wSkillID = 0;
    KBasicString strMotionType;
    KBasicString strComment;
    KBasicString strMotionName;
    float fMotionTrackTime = 0.0f;
    float fBlendingTime = 0.0f;
    KBasicString strMotionSound;
};

// An NPC attribute record (one row of the NPC table); registers no member.
class KNPCAttr : public KObject {
    DECLARE_KRUNTIME_CLASS(KNPCAttr)
public:
    void class_PropertiesSetup() override;

    int32_t m_nValue = 0;          // read by nothing
    SNPCData m_oNPCAttr;           // the NPC row on show
    KObject* m_pOwner = nullptr;   // the holder (KBrowserNPCMonster)
};

// A player build's look record and the animation package of its preview.
class KPCAttr : public KObject {
    DECLARE_KRUNTIME_CLASS(KPCAttr)
public:
    void class_PropertiesSetup() override;
    // Post-change hook of m_strDefaultSkelAnim: the preview player takes the
    // animation (KBrowserPlayer::ChangePlayerAnim).
    static void AnimCallBackFun(KObject* object);

    SPCAttrData m_oPCAttr;
    KBasicString m_strDefaultSkelAnim;          // "PACKAGE.OBJECT"
    KBrowserPlayer* m_pBrowserPlayer = nullptr; // set by the holder's InitProperties
};

// One player motion and the actor that plays it.
class KPCMotion : public KObject {
    DECLARE_KRUNTIME_CLASS(KPCMotion)
public:
    void class_PropertiesSetup() override;
    // Post-change hook of m_oMotionAttr.fMotionTrackTime: the actor's idle
    // motion becomes strMotionName at that rate ("W0ID01" when its animation
    // lacks the name). 0, or -1 (logged) without an actor.
    static int MotionCallBackFun(KObject* object);

    SPCMotionData m_oMotionAttr;
    KSkeletalMeshActor* m_pActor = nullptr;  // set by the holder's InitProperties
};

// An item attribute record.
class KItemAttr : public KObject {
    DECLARE_KRUNTIME_CLASS(KItemAttr)
public:
    void class_PropertiesSetup() override;
    // The item class of the record, read unsigned (65535 for a new record).
    void Init() override;

    int32_t m_nItemClass = 0;
    SITEMATTR m_oItemAttr;
};
