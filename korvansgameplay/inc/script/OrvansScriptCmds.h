#pragma once
// The game's script commands that steer a script's flow, move, turn and
// pose its owner pawn, stage the camera and pause input for the login
// scenes. KOrvansScriptManager::Init registers their prototypes; each line
// is in docs/scripts.md. A command that acts on its owner does nothing and
// answers eScriptRun_Skip when the owner is absent or not a pawn.
#include <cstdint>

#include "core/KMath.h"
#include "pawn/MoveMessages.h"
#include "script/ScriptCmd.h"

// A world coordinate as a map value: (c + half) x 8 truncated, low 16 bits.
uint16_t ScriptMapValue(float c, int32_t half);

// ---- flow ----

// "RestartScript": the script starts again from its first command.
class KScriptRestartScript : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptRestartScript)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"RestartScript"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;
};

// "JumpToScript type chance startHour endHour name [line [byManager]]":
// the owner pawn jumps by chance (type 0) or by the hour of the game day (1).
class KScriptJumpToScript : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptJumpToScript)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"JumpToScript"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nType = 0;
    uint32_t m_unRandomNum = 0;
    float m_fTimeRangeStart = 0.0f;
    float m_fTimeRangeEnd = 0.0f;
    KBasicString m_strScriptName;
    int32_t m_nLine = 0;
    int32_t m_nIsRunByManager = 0;
};

// "Return times": the owner pawn leaves that many jumped scripts.
class KScriptReturn : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptReturn)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"Return"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nReturnTimes = 1;
};

// "WaitEvent event": waits until the event reaches it.
class KScriptWaitEvent : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptWaitEvent)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    void Reset() override { m_bEventArrived = 0; }
    void OnEvent(int32_t event) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"WaitEvent"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_eEvent = eScriptEvent_MoveArrived;
    int32_t m_bEventArrived = 0;
};

// "TempScene action name": 0 enters the named scene level, 1 leaves it.
class KScriptTempScene : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptTempScene)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"TempScene"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nAction = 0;
    KBasicString m_strSceneName;
};

// ---- the owner pawn ----

// "MoveTo type x y z": a move order toward a point, absolute (0), relative
// to the main player (1) or to the owner (2); the script goes on at once.
class KScriptMoveTo : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptMoveTo)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"MoveTo"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;
    // The record Run sends for the owner, false when none is sent.
    bool BuildRecord(KPawnBase* owner, SScriptMoveRecord& record) const;

    int32_t m_nType = 0;
    KVector3 m_vTargetPos;
};

// "TurnTo type [x y z] [time turnTime]": turns the owner over the time.
class KScriptTurnTo : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptTurnTo)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    void Reset() override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"TurnTo"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nType = 0;
    KVector3 m_vTargetPos;
    float m_fTime = 0.0f;
    float m_fTurnToTime = 0.0f;
    float m_fRemainTime = 0.0f;
};

// "PlayMotion id blend blendTime".
class KScriptPlayMotion : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptPlayMotion)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"PlayMotion"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    KBasicString m_strMotionName;
    uint8_t m_bBlending = 1;
    float m_fBlendingTime = 0.15f;
};

// "HideAllPlayer flag": the engine's hide-all-players flag.
class KScriptHideAllPlayer : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptHideAllPlayer)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"HideAllPlayer"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    uint8_t m_bHideAllPlayer = 0;
};

// ---- the camera ----

// "Camera 0 coordType eye.x eye.y eye.z at.x at.y at.z" places the camera;
// "Camera 1 pathName" restarts a scene path.
class KScriptCamera : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptCamera)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"Camera"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nType = 0;
    int32_t m_nCoordType = 0;
    KVector3 m_vEye;
    KVector3 m_vAt;
    KBasicString m_strPathName;
};

// "CameraBlend coordType eye.x eye.y eye.z at.x at.y at.z seconds".
class KScriptCameraBlend : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptCameraBlend)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"CameraBlend"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nCoordType = 0;
    KVector3 m_vEye;
    KVector3 m_vAt;
    float m_fBlendTime = 1.5f;
};

// "Zoom type faceType seconds backup": the main player's close-up of the
// owner (0) and back (1).
class KScriptZoom : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptZoom)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"Zoom"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nType = 0;
    int32_t m_nFaceType = 0;
    float m_fBlendTime = 0.8f;
    uint8_t m_bBackupCamera = 1;
};

// "CameraShader type on": a camera effect of the renderer on or off.
class KScriptCameraShader : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptCameraShader)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"CameraShader"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nShaderType = 0;
    uint8_t m_bEnableCameraShader = 0;
};

// ---- login scenes and input pauses ----

// "PauseInput seconds": game input locked for the time.
class KScriptPauseInput : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptPauseInput)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"PauseInput"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    float m_fTime = 0.5f;
};

// "PauseLoginMouse seconds": the login scene's mouse handling pauses.
class KScriptPauseLoginMouse : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptPauseLoginMouse)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"PauseLoginMouse"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    float m_fTime = 0.5f;
};

// "MoveToForLogin seconds x y z": slides the owner straight to the point.
class KScriptMoveToForLogin : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptMoveToForLogin)
public:
    static constexpr float kMinSpeed = 0.2f;  // units per second

    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    void Reset() override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"MoveToForLogin"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    KVector3 m_vTargetPos;
    float m_fTime = 6.0f;
    float m_fRemainTime = 6.0f;
    KVector3 m_vVelocity;
    int32_t m_bFirstRun = 1;
};

// "SetBoundingBoxForLogin seconds anchor bone": keeps the picking box on the
// owner's position (anchor 1) or on a bone (0) for the time.
class KScriptSetBoundingBoxForLogin : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptSetBoundingBoxForLogin)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    void Reset() override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"SetBoundingBoxForLogin"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    float m_fTime = 6.0f;
    int32_t m_nType = 1;
    KBasicString m_strBoneName;
    float m_fRemainTime = 6.0f;
    uint16_t m_wBoneIndex = 0xFFFF;
    int32_t m_bBoneFound = 0;
};
