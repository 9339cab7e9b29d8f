#pragma once
// KBrowserSkelMeshActor: a skeletal actor for a model browser, set up
// entirely through its reflected properties: the animation package, the
// default motion, a motion to play once, a list of motions (KMotionName)
// played one after another in a loop, eight named equipment attachments, a
// test collision box in tenths of a unit, and two display aids (the bones
// drawn as lines, the name of one bone written at its screen position).
// The operations behind the properties run from the members' change
// callbacks, which the property tools call.
//
// Main thread only.
#include <cstdint>

#include "actors/KSkeletalMeshActor.h"
#include "core/KBasicString.h"
#include "core/KVector.h"

class KViewport;

// One entry of the browser's motion list.
class KMotionName : public KObject {
    DECLARE_KRUNTIME_CLASS(KMotionName)
public:
    KMotionName() = default;
    ~KMotionName() noexcept(false) override = default;
    void class_PropertiesSetup() override;

    KBasicString m_strMotionName{u"NONE"};
    int32_t m_nLoopCount = 1;        // passes before the list moves on (0 or less: one)
    int32_t m_bAssignPlayTime = 0;   // 1: m_fPlayTime is the pass duration
    float m_fPlayTime = 1.0f;
    uint8_t m_bBlending = 0;
    float m_fBlendTime = 1.0f;
};

class KBrowserSkelMeshActor : public KSkeletalMeshActor {
    DECLARE_KRUNTIME_CLASS(KBrowserSkelMeshActor)
public:
    static constexpr int32_t kNamedAttachments = 8;

    KBrowserSkelMeshActor() = default;
    // Drops the list's references (the registry frees the entries).
    ~KBrowserSkelMeshActor() noexcept(false) override;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return 29; }
    // KSkeletalMeshActor's, then every list entry is marked destroyed (the
    // registry frees it) and the list emptied.
    void Destroy() override;
    // KSkeletalMeshActor's tick; then starts the motion list when asked to.
    void Tick(double dt) override;
    void InitProperties() override;
    // Default names ("A001.001" animation, section and material), the
    // equipment bones, the test box.
    void SetupProperties() override;
    // The bone name (when asked), then the mesh in the direct pass, or only
    // the bone lines. 0.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // Advances the motion list (both arguments are ignored).
    void PlayMotionEndingFun(int32_t event, const KBasicString& motion) override;

    // The operations behind the change callbacks.
    void ChangeAnim();
    void ChangeDefaultMotion();
    void ChangePlayMotion();
    // The next tick starts the list again from entry 0.
    void ResetPlayMotionList();
    void SetTestBoundingBox();
    void SetAllEquipAttachment();
    // Plays list entry m_nPlayListIndex (the list is not empty).
    void PlayListEntry();

    static void ChangeAnimCallBackFun(KObject* object);
    static void DefaultMotionCallBackFun(KObject* object);
    static void PlayMotionCallBackFun(KObject* object);
    static void SetPlayMotionListCallBackFun(KObject* object);
    static void SetAllEquipAttachmentCallBackFun(KObject* object);
    static void SetBoundingBoxCallBackFun(KObject* object);

    KBasicString m_strAnimResNameProp;
    KBasicString m_strDefaultMotionProp;
    KBasicString m_strPlayMotionEditor;
    KBasicString m_strEquipAttachmentName[kAttachSlots];
    KActor* m_pAttachmentMesh = nullptr;  // the holder named by the attachment rows; always empty
    KVector<KMotionName*> m_vecMotionNameList;
    int32_t m_nPlayListIndex = -1;  // -1: the list is not started
    int32_t m_nAssignBoneIndex = -1;
    int32_t m_nPlayListLoop = 0;
    uint8_t m_bPlayMotionNameList = 0;
    uint8_t m_bShowBones = 0;
    uint8_t m_bShowBoneName = 0;
    uint16_t m_wBoundingBoxHeight = 180;
    uint16_t m_wBoundingBoxWidth = 60;
    uint16_t m_wBoundingBoxDepth = 60;
    uint16_t m_wBoundingBoxOffset = 0;
    float m_fBoundingBoxScaleSize = 1.0f;
};
