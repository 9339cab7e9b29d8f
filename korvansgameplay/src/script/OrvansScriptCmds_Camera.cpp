// Camera, CameraBlend, Zoom and CameraShader.
#include "base/KPlayerFace.h"

#include "core/KException.h"
#include "core/ClassPropertiesRiri.h"
#include "pawn/KPawnBase.h"
#include "render/KRenderInterface.h"
#include "scene/KLevel.h"
#include "scene/KScenePath.h"
#include "scene/KViewport.h"
#include "script/OrvansScriptCmds.h"
#include "script/ScriptManager.h"

// Controls the view from script lines: it sets a fixed camera, starts a camera path, blends to a
// new view, zooms on the owner and switches a render effect. The fixed and blended cameras both go
// through CameraPoints, which resolves the stored eye and look-at points in the chosen frame.
// Reading and writing a line share one token order, so a change to one needs the same change to
// the other. None of these commands waits: Run starts the effect and returns at once with Next, or
// with Skip when a player, pawn or reference it needs is absent.
IMPLEMENT_KRUNTIME_CLASS(KScriptCamera, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptCameraBlend, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptZoom, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptCameraShader, KScriptCmd, 0)

namespace {

// The class and member names are plain text that has to match the property declared next to the
// call, and the values are the ones stored in that member and compared in code.
void CameraChoices(const char16_t* cls, const char16_t* member,
                   std::initializer_list<std::pair<const char16_t*, int32_t>> choices) {
    for (const auto& [label, value] : choices) CClassPropertiesRiri::Instance()->AddSelEnumName(cls, member, label, value);
}

// The member name is fixed, so a class that calls this needs a selection property called
// m_nCoordType. The three values are the frames CameraPoints tells apart.
void CoordChoices(const char16_t* cls) {
    CameraChoices(cls, u"m_nCoordType", {{u"絕對座標", 0}, {u"相對於主玩家", 1}, {u"相對於擁有者", 2}});
}

// The eye and look-at point of a camera line; false when the frame's
// reference is missing (the command then skips).
bool CameraPoints(int32_t coordType, const KVector3& eye, const KVector3& at, KPawnBase* owner, KVector3& outEye,
                  KVector3& outAt) {
    // Stays null for an unknown type as well as for a missing player or owner, so these cases all
    // end in the same false, with the output points untouched.
    const KActor* reference = nullptr;
    if (coordType == 0) {
        // Absolute points need no reference, so this case also works with a null owner.
        outEye = eye;
        outAt = at;
        return true;
    }
    if (coordType == 1) reference = KPlayerFace::MainPlayer().AsActor();
    else if (coordType == 2) reference = owner;
    if (!reference) return false;
    // Both points are resolved against the same actor; using two different ones would change the
    // direction of the shot.
    outEye = KScriptCmd::RelativePoint(*reference, eye);
    outAt = KScriptCmd::RelativePoint(*reference, at);
    return true;
}

void WriteVector(KBasicString& line, const KVector3& v) {
    KScriptCmd::Write(line, v.x);
    KScriptCmd::Write(line, v.y);
    KScriptCmd::Write(line, v.z);
}

KVector3 ReadVector(const KBasicString* tokens) {
    // Reads three tokens starting at the pointer, so the caller must have checked the token count
    // and must pass a pointer already moved to the x value.
    return KVector3{KScriptCmd::ReadFloat(tokens[0]), KScriptCmd::ReadFloat(tokens[1]), KScriptCmd::ReadFloat(tokens[2])};
}

}  // namespace

// ---- Camera ----

void KScriptCamera::class_PropertiesSetup() {
    K_PROPERTY(KScriptCamera, m_nType, u"類型", CLASSVAR_SELECTION, u"Camera");
    CameraChoices(u"KScriptCamera", u"m_nType", {{u"固定鏡頭", 0}, {u"跟隨路徑", 1}});
    K_PROPERTY(KScriptCamera, m_nCoordType, u"座標類型", CLASSVAR_SELECTION, u"固定鏡頭");
    CoordChoices(u"KScriptCamera");
    K_PROPERTY(KScriptCamera, m_vEye, u"鏡頭位置", CLASSVAR_VECTOR3, u"固定鏡頭");
    K_PROPERTY(KScriptCamera, m_vAt, u"注視點", CLASSVAR_VECTOR3, u"固定鏡頭");
    K_PROPERTY(KScriptCamera, m_strPathName, u"路徑名稱", CLASSVAR_STRING, u"跟隨路徑");
}

int KScriptCamera::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    if (m_nType == 0) {
        KVector3 eye, at;
        // The frame is resolved before the viewport is touched, so a missing reference leaves the
        // current camera as it is.
        if (!CameraPoints(m_nCoordType, m_vEye, m_vAt, owner, eye, at)) return eScriptRun_Skip;
        if (g_pActiveViewport) g_pActiveViewport->SetCamera(eye, at, KVector3{0.0f, 0.0f, 1.0f});
    } else if (m_nType == 1) {
        KActor* actor = g_pActiveLevel ? g_pActiveLevel->FindKActorByName(m_strPathName) : nullptr;
        // The cast covers both a name that isn't found and an actor that isn't a scene path:
        // either way the result is null, nothing starts and the command still returns Next.
        if (auto* path = dynamic_cast<KScenePath*>(actor)) {
            // Stop comes before the flags are set, so the values given here are the ones that
            // last. Clearing m_bFinished matters to a G_WaitEvent with event 2 on the same path: a
            // flag left over from an earlier run would let that wait pass at once.
            path->Stop();
            path->m_bFinished = 0;
            path->m_bRunning = 1;
        }
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptCamera::Run")
}

// The type picks one of two layouts: nine tokens for a fixed camera and three for a path, counting
// the name. A type outside these has no layout and gives an empty string.
KBasicString KScriptCamera::ToScript(int32_t) {
    K_GUARD_BEGIN
    if (m_nType != 0 && m_nType != 1) return KBasicString();
    KBasicString line = GetName();
    Write(line, m_nType);
    if (m_nType == 0) {
        Write(line, m_nCoordType);
        WriteVector(line, m_vEye);
        WriteVector(line, m_vAt);
    } else {
        Write(line, m_strPathName);
    }
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptCamera::ToScript")
}

int KScriptCamera::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 2) return -1;
    m_nType = ReadInt(tokens[1]);
    if (m_nType == 0) {
        // The nine tokens are the name, type and frame, then the eye at 3 to 5 and the look-at
        // point at 6 to 8. The exact count keeps both ReadVector calls inside the array.
        if (count != 9) return -1;
        m_nCoordType = ReadInt(tokens[2]);
        m_vEye = ReadVector(tokens + 3);
        m_vAt = ReadVector(tokens + 6);
    } else if (m_nType == 1) {
        if (count != 3) return -1;
        m_strPathName = tokens[2];
    }
    return 0;
    K_GUARD_END(u"KScriptCamera::FromScript")
}

// ---- CameraBlend ----

void KScriptCameraBlend::class_PropertiesSetup() {
    K_PROPERTY(KScriptCameraBlend, m_nCoordType, u"座標類型", CLASSVAR_SELECTION, u"固定鏡頭");
    CoordChoices(u"KScriptCameraBlend");
    K_PROPERTY(KScriptCameraBlend, m_vEye, u"鏡頭位置", CLASSVAR_VECTOR3, u"固定鏡頭");
    K_PROPERTY(KScriptCameraBlend, m_vAt, u"注視點", CLASSVAR_VECTOR3, u"固定鏡頭");
    K_PROPERTY(KScriptCameraBlend, m_fBlendTime, u"混合時間", CLASSVAR_FLOAT, u"固定鏡頭");
}

int KScriptCameraBlend::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KVector3 eye, at;
    if (!CameraPoints(m_nCoordType, m_vEye, m_vAt, owner, eye, at)) return eScriptRun_Skip;
    // A negative time becomes 0 and stays so in the member, so a later ToScript writes 0.
    if (m_fBlendTime < 0.0f) m_fBlendTime = 0.0f;
    if (g_pActiveViewport) {
        // The mode is set before the blend is started, so that the blend begins in mode 0.
        g_pActiveViewport->SetMode(0);
        // MoveBlend takes a rotation where SetCamera takes a point, so the look-at point is first
        // turned into a direction. With the eye at (2, 0, 5) and the look-at point at (12, 0, 5),
        // that direction is (10, 0, 0).
        g_pActiveViewport->MoveBlend(eye, (at - eye).ToRotation(), m_fBlendTime);
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptCameraBlend::Run")
}

KBasicString KScriptCameraBlend::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nCoordType);
    WriteVector(line, m_vEye);
    WriteVector(line, m_vAt);
    Write(line, m_fBlendTime);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptCameraBlend::ToScript")
}

int KScriptCameraBlend::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 9) return -1;
    m_nCoordType = ReadInt(tokens[1]);
    // Each index is one lower than in KScriptCamera, because there is no type token: the eye is at
    // 2 to 4, the look-at point at 5 to 7 and the time at 8.
    m_vEye = ReadVector(tokens + 2);
    m_vAt = ReadVector(tokens + 5);
    m_fBlendTime = ReadFloat(tokens[8]);
    return 0;
    K_GUARD_END(u"KScriptCameraBlend::FromScript")
}

// ---- Zoom ----

void KScriptZoom::class_PropertiesSetup() {
    K_PROPERTY(KScriptZoom, m_nType, u"類型", CLASSVAR_SELECTION, u"Zoom");
    CameraChoices(u"KScriptZoom", u"m_nType", {{u"拉近", 0}, {u"拉遠", 1}});
    K_PROPERTY(KScriptZoom, m_nFaceType, u"面向", CLASSVAR_SELECTION, u"Zoom");
    CameraChoices(u"KScriptZoom", u"m_nFaceType", {{u"面向Actor", 0}, {u"從主玩家看去", 1}});
    K_PROPERTY(KScriptZoom, m_fBlendTime, u"混合時間", CLASSVAR_FLOAT, u"Zoom");
    K_PROPERTY(KScriptZoom, m_bBackupCamera, u"備份鏡頭", CLASSVAR_BYTEBOOL, u"Zoom");
}

int KScriptZoom::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return eScriptRun_Skip;
    // The close-up needs a pawn to look at: without one there is nothing to
    // zoom to (the player's zoom would end the game with its fatal error).
    KPawnBase* target = AsPawn(owner);
    if (!target) return eScriptRun_Skip;
    if (m_nType == 0) {
        // The face choice is flipped on the way: 0, facing the actor, is passed as 1 and any other
        // value as 0.
        main.StartZoomIn(target, m_nFaceType == 0 ? 1 : 0, m_fBlendTime, m_bBackupCamera);
    } else if (m_nType == 1) {
        // Zooming out uses just the target and the time; the face and backup settings have no
        // effect here.
        main.StartZoomOut(target, m_fBlendTime);
    } else {
        // An unknown type is skipped, whereas KScriptCamera goes on with Next in that case.
        return eScriptRun_Skip;
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptZoom::Run")
}

KBasicString KScriptZoom::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nType);
    Write(line, m_nFaceType);
    Write(line, m_fBlendTime);
    Write(line, static_cast<int32_t>(m_bBackupCamera ? 1 : 0));
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptZoom::ToScript")
}

int KScriptZoom::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 5) return -1;
    // Four values must follow the name; a longer line is accepted and the rest of it is ignored.
    m_nType = ReadInt(tokens[1]);
    m_nFaceType = ReadInt(tokens[2]);
    m_fBlendTime = ReadFloat(tokens[3]);
    m_bBackupCamera = static_cast<uint8_t>(ReadBool(tokens[4]));
    return 0;
    K_GUARD_END(u"KScriptZoom::FromScript")
}

// ---- CameraShader ----

void KScriptCameraShader::class_PropertiesSetup() {
    K_PROPERTY(KScriptCameraShader, m_nShaderType, u"類型", CLASSVAR_SELECTION, u"ShaderType");
    CameraChoices(u"KScriptCameraShader", u"m_nShaderType", {{u"舊歷史", 0}});
    K_PROPERTY(KScriptCameraShader, m_bEnableCameraShader, u"開啟", CLASSVAR_BYTEBOOL, u"EnableShader");
}

int KScriptCameraShader::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    const KBasicString name = CScriptManager::Instance()->GetShaderNameByType(m_nShaderType);
    // Without a renderer the request is dropped, not kept for later, and the script goes on.
    if (!g_KRenderInterface) return eScriptRun_Next;
    if (m_bEnableCameraShader) {
        // The check keeps the effect from being appended again while it is already there, so
        // running the command twice has the same result as running it once.
        if (!g_KRenderInterface->CheckAppendEffectByName(name)) g_KRenderInterface->AppendEffect(name);
    } else {
        g_KRenderInterface->RemoveEffect(name);
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptCameraShader::Run")
}

KBasicString KScriptCameraShader::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nShaderType);
    // The switch is written as a word here, where KScriptZoom writes 1 or 0; both are read back
    // through ReadBool.
    WriteBoolWord(line, m_bEnableCameraShader);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptCameraShader::ToScript")
}

int KScriptCameraShader::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 3) return -1;
    m_nShaderType = ReadBool(tokens[1]);
    m_bEnableCameraShader = static_cast<uint8_t>(ReadBool(tokens[2]));
    return 0;
    K_GUARD_END(u"KScriptCameraShader::FromScript")
}
