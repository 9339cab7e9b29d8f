// The ten movie-actor commands (MMSpawnActor ... MMSetActorTurnTo).
#include "base/KPlayerFace.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/EngineManagers.h"
#include "scene/KLevel.h"
#include "script/MovieActorScriptCmds.h"
#include "script/OrvansScriptCmds_Ghost.h"
#include "pawn/KGhostManager.h"
#include "pawn/KGhostNPC.h"
#include "pawn/NPCHeadInfo.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KScriptMMSpawnActor, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMMRemovActor, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMMJumpToScript, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMMSetActorDefaultMotionAndRunRate, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMMSetActorCurrentSpeed, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMMByTimeSetSpeed, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMMSetActorGravityState, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMMSetActorSpeak, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMMSetActorMoveTo, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMMSetActorTurnTo, KScriptCmd, 0)

namespace {

// Adds the named choices of a selection property. The class and member strings must match the
// K_PROPERTY registration, and the values must match the numbers the command's Run and script line
// use.
void MovieActorChoices(const char16_t* cls, const char16_t* member,
                       std::initializer_list<std::pair<const char16_t*, int32_t>> choices) {
    for (const auto& [label, value] : choices) CClassPropertiesRiri::Instance()->AddSelEnumName(cls, member, label, value);
}

// A copy of a command with every script-string id cleared.
template <class T, class... Ids>
KScriptCmd* MovieActorClone(KScriptCmd* copy, Ids T::*... ids) {
    // The fold expression sets each listed id to 0 and leaves the texts as copied. A null copy
    // skips this and is returned as null.
    if (auto* typed = static_cast<T*>(copy)) ((typed->*ids = 0), ...);
    return copy;
}

}  // namespace

// Finds a spawned movie actor by name, or returns null for an empty name, a missing manager or no
// match. The commands treat null for their main actor as nothing to do and let the script carry
// on.
KGhostNPC* FindMovieActor(const KBasicString& name) {
    if (name.IsEmpty() || !KGhostManager::Exists()) return nullptr;
    KActor* actor = KGhostManager::Instance()->FindKActorByName(name);
    // The kind is compared before the static_cast, so another sort of actor with the same name is
    // rejected and not misread.
    if (!actor || actor->GetActorKind() != KGhostNPC::kGhostActorKind) return nullptr;
    return static_cast<KGhostNPC*>(actor);
}

// ---- MMSpawnActor ----

void KScriptMMSpawnActor::class_PropertiesSetup() {
    // Only the texts are registered as properties; the string ids that go with them are not.
    K_PROPERTY(KScriptMMSpawnActor, m_strActorRealName, u"角色名稱ID", CLASSVAR_STRING, u"SpawnActor");
    K_PROPERTY(KScriptMMSpawnActor, m_strActorNickName, u"角色名稱", CLASSVAR_STRING, u"SpawnActor");
    K_PROPERTY(KScriptMMSpawnActor, m_nNPCID, u"寵物ID", CLASSVAR_INT, u"SpawnActor");
    K_PROPERTY(KScriptMMSpawnActor, m_bRelate, u"相對於擁有者", CLASSVAR_BYTEBOOL, u"SpawnActor");
    K_PROPERTY(KScriptMMSpawnActor, m_Pos, u"位置", CLASSVAR_VECTOR3, u"SpawnActor");
    K_PROPERTY(KScriptMMSpawnActor, m_Rot, u"方向", CLASSVAR_ROTATOR, u"SpawnActor");
    K_PROPERTY(KScriptMMSpawnActor, m_bGravity, u"使用重力", CLASSVAR_BYTEBOOL, u"SpawnActor");
    K_PROPERTY(KScriptMMSpawnActor, m_strScriptName_A, u"主要Script", CLASSVAR_STRING, u"SpawnActorScript");
    K_PROPERTY(KScriptMMSpawnActor, m_strScriptName_B, u"靠近時的Script", CLASSVAR_STRING, u"SpawnActorScript");
    K_PROPERTY(KScriptMMSpawnActor, m_strScriptName_C, u"點擊時的Script", CLASSVAR_STRING, u"SpawnActorScript");
}

// Both names have an id beside their text, so both ids are cleared in the copy. The three script
// names are plain strings and need nothing.
KScriptCmd* KScriptMMSpawnActor::Clone() {
    K_GUARD_BEGIN
    return MovieActorClone<KScriptMMSpawnActor>(CloneAs(*this), &KScriptMMSpawnActor::m_nActorRealNameID,
                                                &KScriptMMSpawnActor::m_nActorNickNameID);
    K_GUARD_END(u"KScriptMMSpawnActor::Clone")
}

// Spawns the actor and then applies the movie's settings to it. Each failed condition returns
// eScriptRun_Next, so a missing actor does not stop the script.
int KScriptMMSpawnActor::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KLevel* level = g_pActiveLevel;
    if (m_strActorRealName.IsEmpty() || !level) return eScriptRun_Next;
    // The search covers the level's actors of any kind, so a name already taken by something else
    // also prevents the spawn.
    if (level->FindKActorByName(m_strActorRealName)) return eScriptRun_Next;  // never spawned twice
    KVector3 p = m_Pos;
    if (m_bRelate) {
        // Relative to the script's owner; the manager's and the tutorial's
        // scripts have none and take the main player's position instead.
        KActor* reference = owner ? static_cast<KActor*>(owner) : KPlayerFace::MainPlayer().AsActor();
        if (!reference) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                u"KScriptMMSpawnActor %s: relative to no owner and no main player, "
                                                u"nothing spawned\n",
                                                m_strActorRealName);
            return eScriptRun_Next;
        }
        // Only the position is relative; m_Rot is used as it stands. An offset of (100, 0, 0) from
        // a reference at (500, 200, 0) spawns at (600, 200, 0).
        p = p + reference->m_Pos;
    }
    // The id is narrowed to 16 bits below. Without the range check 65536 would turn into 0 and
    // spawn a different NPC.
    if (!CNPCManager::Exists() || m_nNPCID < 0 || m_nNPCID > 0xFFFF) return eScriptRun_Next;
    auto* actor = dynamic_cast<KGhostNPC*>(
        CNPCManager::Instance()->SpawnGhostNPC(KRUNTIME_CLASS(KGhostNPC), uint16_t(m_nNPCID), p, m_Rot, 0));
    if (!actor || actor->IsDestroyed()) return eScriptRun_Next;  // the spawn registered it with the scene
    // Later commands address the actor by this name, so it must be set before any of them runs.
    actor->m_ActorName = m_strActorRealName;
    // An empty nickname leaves the name the actor was spawned with, on the plate as well.
    if (!m_strActorNickName.IsEmpty()) {
        actor->SetNickName(m_strActorNickName);
        // The name plate shows the movie's name for the actor.
        if (auto* plate = dynamic_cast<CNPCHeadInfo*>(actor->GetHeadInfo())) plate->UpdateNPCName(m_strActorNickName);
    }
    actor->m_strScriptName_A = m_strScriptName_A;
    actor->m_strScriptName_B = m_strScriptName_B;
    actor->m_strScriptName_C = m_strScriptName_C;
    actor->m_bInEditorTickEnable = 1;
    actor->m_bGravity = m_bGravity ? 1 : 0;
    // The facing is the rotated negative X axis, so a zero rotation faces (-1, 0, 0).
    actor->m_vFaceDir = KRotationMatrix(m_Rot).TransformPoint(KVector3{-1.0f, 0.0f, 0.0f});
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMMSpawnActor::Run")
}

// The order written here is the token order FromScript reads, with the command name as token 0. A
// change to one must be made in the other.
KBasicString KScriptMMSpawnActor::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    WriteScriptText(line, useStringIds, m_nActorRealNameID, m_strActorRealName);
    WriteScriptText(line, useStringIds, m_nActorNickNameID, m_strActorNickName);
    Write(line, m_nNPCID);
    Write(line, m_Pos.x);
    Write(line, m_Pos.y);
    Write(line, m_Pos.z);
    // The angles go out as roll, pitch, yaw, and are read back in that same order from tokens 7 to
    // 9.
    Write(line, m_Rot.roll);
    Write(line, m_Rot.pitch);
    Write(line, m_Rot.yaw);
    Write(line, int32_t(m_bGravity ? 1 : 0));
    Write(line, m_strScriptName_A);
    Write(line, m_strScriptName_B);
    Write(line, m_strScriptName_C);
    // Written last because FromScript takes it as an optional fifteenth token.
    Write(line, int32_t(m_bRelate ? 1 : 0));
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMMSpawnActor::ToScript")
}

// The count includes the command name, so 14 tokens carry 13 values. Too few tokens return -1
// before any member is changed.
int KScriptMMSpawnActor::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 14) return -1;
    ReadScriptText(tokens[1], m_nActorRealNameID, m_strActorRealName);
    ReadScriptText(tokens[2], m_nActorNickNameID, m_strActorNickName);
    m_nNPCID = ReadInt(tokens[3]);
    m_Pos = KVector3{ReadFloat(tokens[4]), ReadFloat(tokens[5]), ReadFloat(tokens[6])};
    m_Rot.roll = ReadInt(tokens[7]);
    m_Rot.pitch = ReadInt(tokens[8]);
    m_Rot.yaw = ReadInt(tokens[9]);
    m_bGravity = ReadBool(tokens[10]);
    m_strScriptName_A = tokens[11];
    m_strScriptName_B = tokens[12];
    m_strScriptName_C = tokens[13];
    // A line with 14 tokens has no such value, and m_bRelate then keeps what it had before.
    if (count >= 15) m_bRelate = ReadBool(tokens[14]);
    return 0;
    K_GUARD_END(u"KScriptMMSpawnActor::FromScript")
}

// ---- MMRemovActor ----

void KScriptMMRemovActor::class_PropertiesSetup() {
    K_PROPERTY(KScriptMMRemovActor, m_strActorName, u"角色名稱", CLASSVAR_STRING, u"RemovActor");
}

KScriptCmd* KScriptMMRemovActor::Clone() {
    K_GUARD_BEGIN
    return MovieActorClone<KScriptMMRemovActor>(CloneAs(*this), &KScriptMMRemovActor::m_nActorNameID);
    K_GUARD_END(u"KScriptMMRemovActor::Clone")
}

// Removes the named actor through the active level. Running it again for an actor that is gone
// does nothing.
int KScriptMMRemovActor::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    KGhostNPC* actor = FindMovieActor(m_strActorName);
    if (actor && g_pActiveLevel) g_pActiveLevel->DestroyKActor(actor);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMMRemovActor::Run")
}

KBasicString KScriptMMRemovActor::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    WriteScriptText(line, useStringIds, m_nActorNameID, m_strActorName);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMMRemovActor::ToScript")
}

// Needs exactly the command name and one more token, so a name that was split into several tokens
// is refused.
int KScriptMMRemovActor::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 2) return -1;
    ReadScriptText(tokens[1], m_nActorNameID, m_strActorName);
    return 0;
    K_GUARD_END(u"KScriptMMRemovActor::FromScript")
}

// ---- MMJumpToScript ----

void KScriptMMJumpToScript::class_PropertiesSetup() {
    K_PROPERTY(KScriptMMJumpToScript, m_strActorName, u"角色名稱", CLASSVAR_STRING, u"MMJumpToScript");
    K_PROPERTY(KScriptMMJumpToScript, m_unRandomNum, u"機率(0~100)", CLASSVAR_UINT, u"MMJumpToScript");
    K_PROPERTY(KScriptMMJumpToScript, m_strScriptName, u"Script名稱", CLASSVAR_STRING, u"MMJumpToScript");
}

KScriptCmd* KScriptMMJumpToScript::Clone() {
    K_GUARD_BEGIN
    return MovieActorClone<KScriptMMJumpToScript>(CloneAs(*this), &KScriptMMJumpToScript::m_nActorNameID);
    K_GUARD_END(u"KScriptMMJumpToScript::Clone")
}

// Switches the actor to another script with a chance in percent. The draw comes before the actor
// lookup, so it is made even if the actor is missing.
int KScriptMMJumpToScript::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    if (m_unRandomNum > 100) m_unRandomNum = 100;
    // Without a probability manager r is 0, which makes any chance above 0 succeed.
    const int32_t r = CProbabilityManager::Exists() ? CProbabilityManager::Instance()->GetRandomNumber(0, 99) : 0;
    // With m_unRandomNum at 30, draws 0 to 29 switch and 30 to 99 do not. A chance of 0 fails on
    // each draw and 100 succeeds on each.
    if (r >= int32_t(m_unRandomNum)) return eScriptRun_Next;
    if (KGhostNPC* actor = FindMovieActor(m_strActorName)) {
        // The new script also replaces the actor's main one, so the switch is not limited to this
        // one run. It is set before being enabled.
        actor->m_strScriptName_A = m_strScriptName;
        actor->SetScript(m_strScriptName);
        actor->EnableScript(1, 0);
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMMJumpToScript::Run")
}

KBasicString KScriptMMJumpToScript::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    WriteScriptText(line, useStringIds, m_nActorNameID, m_strActorName);
    Write(line, int32_t(m_unRandomNum));
    Write(line, m_strScriptName);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMMJumpToScript::ToScript")
}

// Takes exactly three values after the command name: actor, chance and script name. The chance is
// stored as read, and Run applies the upper limit.
int KScriptMMJumpToScript::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 4) return -1;
    ReadScriptText(tokens[1], m_nActorNameID, m_strActorName);
    m_unRandomNum = uint32_t(ReadInt(tokens[2]));
    m_strScriptName = tokens[3];
    return 0;
    K_GUARD_END(u"KScriptMMJumpToScript::FromScript")
}

// ---- MMSetActorDefaultMotionAndRunRate ----

void KScriptMMSetActorDefaultMotionAndRunRate::class_PropertiesSetup() {
    K_PROPERTY(KScriptMMSetActorDefaultMotionAndRunRate, m_strActorName, u"角色名稱", CLASSVAR_STRING,
               u"DefaultData");
    K_PROPERTY(KScriptMMSetActorDefaultMotionAndRunRate, m_strMotionName, u"動作名稱", CLASSVAR_STRING,
               u"DefaultData");
    K_PROPERTY(KScriptMMSetActorDefaultMotionAndRunRate, m_fSpeed, u"設定速度", CLASSVAR_FLOAT, u"DefaultData");
}

KScriptCmd* KScriptMMSetActorDefaultMotionAndRunRate::Clone() {
    K_GUARD_BEGIN
    return MovieActorClone<KScriptMMSetActorDefaultMotionAndRunRate>(
        CloneAs(*this), &KScriptMMSetActorDefaultMotionAndRunRate::m_nActorNameID);
    K_GUARD_END(u"KScriptMMSetActorDefaultMotionAndRunRate::Clone")
}

// Plays the motion now and also makes it the default, so the actor changes at once and has the
// same motion to fall back on.
int KScriptMMSetActorDefaultMotionAndRunRate::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    if (KGhostNPC* actor = FindMovieActor(m_strActorName)) {
        // The qualified calls go directly to the KSkeletalMeshActor versions, even where a derived
        // class overrides them.
        actor->KSkeletalMeshActor::SetPlayMotion(m_strMotionName, 0.0, 1, 0.2f);
        actor->KSkeletalMeshActor::SetDefaultMotion(m_strMotionName, 0.0);
        actor->m_fMoveSpeed = m_fSpeed;
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMMSetActorDefaultMotionAndRunRate::Run")
}

KBasicString KScriptMMSetActorDefaultMotionAndRunRate::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    WriteScriptText(line, useStringIds, m_nActorNameID, m_strActorName);
    Write(line, m_strMotionName);
    Write(line, m_fSpeed);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMMSetActorDefaultMotionAndRunRate::ToScript")
}

// Expects the actor, the motion and the speed in the order ToScript writes them; any other count
// is refused before a member changes.
int KScriptMMSetActorDefaultMotionAndRunRate::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 4) return -1;
    ReadScriptText(tokens[1], m_nActorNameID, m_strActorName);
    m_strMotionName = tokens[2];
    m_fSpeed = ReadFloat(tokens[3]);
    return 0;
    K_GUARD_END(u"KScriptMMSetActorDefaultMotionAndRunRate::FromScript")
}

// ---- MMSetActorCurrentSpeed ----

void KScriptMMSetActorCurrentSpeed::class_PropertiesSetup() {
    K_PROPERTY(KScriptMMSetActorCurrentSpeed, m_strActorName, u"角色名稱", CLASSVAR_STRING, u"SetActorDefaultMotion");
    K_PROPERTY(KScriptMMSetActorCurrentSpeed, m_fSpeed, u"設定速度", CLASSVAR_FLOAT, u"SetActorDefaultMotion");
}

KScriptCmd* KScriptMMSetActorCurrentSpeed::Clone() {
    K_GUARD_BEGIN
    return MovieActorClone<KScriptMMSetActorCurrentSpeed>(CloneAs(*this), &KScriptMMSetActorCurrentSpeed::m_nActorNameID);
    K_GUARD_END(u"KScriptMMSetActorCurrentSpeed::Clone")
}

// Changes only the move speed and leaves the motion alone, unlike
// MMSetActorDefaultMotionAndRunRate, which sets both.
int KScriptMMSetActorCurrentSpeed::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    if (KGhostNPC* actor = FindMovieActor(m_strActorName)) actor->m_fMoveSpeed = m_fSpeed;
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMMSetActorCurrentSpeed::Run")
}

KBasicString KScriptMMSetActorCurrentSpeed::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    WriteScriptText(line, useStringIds, m_nActorNameID, m_strActorName);
    Write(line, m_fSpeed);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMMSetActorCurrentSpeed::ToScript")
}

// The speed is the third token, and the count must match exactly. A failed read leaves the earlier
// name and speed in place.
int KScriptMMSetActorCurrentSpeed::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 3) return -1;
    ReadScriptText(tokens[1], m_nActorNameID, m_strActorName);
    m_fSpeed = ReadFloat(tokens[2]);
    return 0;
    K_GUARD_END(u"KScriptMMSetActorCurrentSpeed::FromScript")
}

// ---- MMByTimeSetSpeed ----

void KScriptMMByTimeSetSpeed::class_PropertiesSetup() {
    K_PROPERTY(KScriptMMByTimeSetSpeed, m_strActorName, u"角色名稱", CLASSVAR_STRING, u"ByTimeSetSpeed");
    K_PROPERTY(KScriptMMByTimeSetSpeed, m_fTime, u"到達的時間", CLASSVAR_FLOAT, u"ByTimeSetSpeed");
}

KScriptCmd* KScriptMMByTimeSetSpeed::Clone() {
    K_GUARD_BEGIN
    return MovieActorClone<KScriptMMByTimeSetSpeed>(CloneAs(*this), &KScriptMMByTimeSetSpeed::m_nActorNameID);
    K_GUARD_END(u"KScriptMMByTimeSetSpeed::Clone")
}

// Sets the speed at which the actor covers its move length in m_fTime: a length of 600 and a time
// of 3 give 200.
int KScriptMMByTimeSetSpeed::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    if (m_fTime <= 0.0f) return eScriptRun_Next;
    // The length is read at the moment this command runs. A move ordered afterwards does not
    // change the speed worked out here.
    if (KGhostNPC* actor = FindMovieActor(m_strActorName)) actor->m_fMoveSpeed = actor->GetMoveToLenght() / m_fTime;
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMMByTimeSetSpeed::Run")
}

KBasicString KScriptMMByTimeSetSpeed::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    WriteScriptText(line, useStringIds, m_nActorNameID, m_strActorName);
    Write(line, m_fTime);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMMByTimeSetSpeed::ToScript")
}

// Accepts zero and negative times as they are; Run is where they are turned away.
int KScriptMMByTimeSetSpeed::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 3) return -1;
    ReadScriptText(tokens[1], m_nActorNameID, m_strActorName);
    m_fTime = ReadFloat(tokens[2]);
    return 0;
    K_GUARD_END(u"KScriptMMByTimeSetSpeed::FromScript")
}

// ---- MMSetActorGravityState ----

void KScriptMMSetActorGravityState::class_PropertiesSetup() {
    K_PROPERTY(KScriptMMSetActorGravityState, m_strActorName, u"角色名稱", CLASSVAR_STRING, u"SetGravityState");
    K_PROPERTY(KScriptMMSetActorGravityState, m_bGravity, u"是否使用重力", CLASSVAR_BYTEBOOL, u"SetGravityState");
}

KScriptCmd* KScriptMMSetActorGravityState::Clone() {
    K_GUARD_BEGIN
    return MovieActorClone<KScriptMMSetActorGravityState>(CloneAs(*this), &KScriptMMSetActorGravityState::m_nActorNameID);
    K_GUARD_END(u"KScriptMMSetActorGravityState::Clone")
}

int KScriptMMSetActorGravityState::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    if (KGhostNPC* actor = FindMovieActor(m_strActorName)) actor->m_bGravity = m_bGravity ? 1 : 0;
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMMSetActorGravityState::Run")
}

KBasicString KScriptMMSetActorGravityState::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    WriteScriptText(line, useStringIds, m_nActorNameID, m_strActorName);
    // MMSpawnActor writes its flags as 1 or 0, while this goes through WriteBoolWord. Both are
    // read back with ReadBool, which has to understand both forms.
    WriteBoolWord(line, m_bGravity);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMMSetActorGravityState::ToScript")
}

int KScriptMMSetActorGravityState::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 3) return -1;
    ReadScriptText(tokens[1], m_nActorNameID, m_strActorName);
    m_bGravity = uint8_t(ReadBool(tokens[2]));
    return 0;
    K_GUARD_END(u"KScriptMMSetActorGravityState::FromScript")
}

// ---- MMSetActorSpeak ----

void KScriptMMSetActorSpeak::class_PropertiesSetup() {
    K_PROPERTY(KScriptMMSetActorSpeak, m_strActorName, u"角色名稱", CLASSVAR_STRING, u"Speak");
    K_PROPERTY(KScriptMMSetActorSpeak, m_strMsg, u"說話內容", CLASSVAR_STRING, u"Speak");
}

// The speaker's name and the message each have an id, so both are cleared in the copy.
KScriptCmd* KScriptMMSetActorSpeak::Clone() {
    K_GUARD_BEGIN
    return MovieActorClone<KScriptMMSetActorSpeak>(CloneAs(*this), &KScriptMMSetActorSpeak::m_nActorNameID,
                                                   &KScriptMMSetActorSpeak::m_nMsgID);
    K_GUARD_END(u"KScriptMMSetActorSpeak::Clone")
}

// Shows the message in a bubble over the actor, in opaque white. The script goes on at once and
// does not wait for the bubble to end.
int KScriptMMSetActorSpeak::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    if (KGhostNPC* actor = FindMovieActor(m_strActorName)) actor->SetBubbleMsg(m_strMsg, 0, KColor(255, 255, 255, 255));
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMMSetActorSpeak::Run")
}

KBasicString KScriptMMSetActorSpeak::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    WriteScriptText(line, useStringIds, m_nActorNameID, m_strActorName);
    WriteScriptText(line, useStringIds, m_nMsgID, m_strMsg);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMMSetActorSpeak::ToScript")
}

int KScriptMMSetActorSpeak::FromScript(int32_t count, const KBasicString* tokens) {
    // A minimum and not an exact count, because spaces in the message can spread it over several
    // tokens.
    K_GUARD_BEGIN
    if (count < 3) return -1;
    ReadScriptText(tokens[1], m_nActorNameID, m_strActorName);
    // The message is the rest of the line; a lone "0" is a message too.
    ReadScriptTextWithRest(count, tokens, 2, m_nMsgID, m_strMsg, 1);
    return 0;
    K_GUARD_END(u"KScriptMMSetActorSpeak::FromScript")
}

// ---- MMSetActorMoveTo ----

void KScriptMMSetActorMoveTo::class_PropertiesSetup() {
    K_PROPERTY(KScriptMMSetActorMoveTo, m_strActorName, u"角色名稱", CLASSVAR_STRING, u"SetActorDefaultMotion");
    K_PROPERTY(KScriptMMSetActorMoveTo, m_nType, u"座標類型", CLASSVAR_SELECTION, u"MoveTo(強迫使用重力)");
    // These values are the cases of the switch in Run: 0 is an absolute position, 1 is relative to
    // the main player and 2 is relative to another movie actor.
    MovieActorChoices(u"KScriptMMSetActorMoveTo", u"m_nType",
                      {{u"絕對座標", 0}, {u"相對於主玩家", 1}, {u"相對於另一角色", 2}});
    K_PROPERTY(KScriptMMSetActorMoveTo, m_vTargetPos, u"座標偏移", CLASSVAR_VECTOR3, u"MoveTo");
    K_PROPERTY(KScriptMMSetActorMoveTo, m_bNow, u"是否立即", CLASSVAR_BYTEBOOL, u"MoveTo");
    K_PROPERTY(KScriptMMSetActorMoveTo, m_strActorNameB, u"其他角色名稱", CLASSVAR_STRING, u"SetActorDefaultMotion");
}

KScriptCmd* KScriptMMSetActorMoveTo::Clone() {
    K_GUARD_BEGIN
    return MovieActorClone<KScriptMMSetActorMoveTo>(CloneAs(*this), &KScriptMMSetActorMoveTo::m_nActorNameID,
                                                    &KScriptMMSetActorMoveTo::m_nActorNameBID);
    K_GUARD_END(u"KScriptMMSetActorMoveTo::Clone")
}

// Works out the target first and then either places the actor or sends it walking. The script does
// not wait here for the walk to finish.
int KScriptMMSetActorMoveTo::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    KGhostNPC* actor = FindMovieActor(m_strActorName);
    if (!actor) return eScriptRun_Next;
    // The actor's own position is the fallback for an unknown type or a second actor that cannot
    // be found.
    KVector3 target = actor->m_Pos;
    switch (m_nType) {
        case 0:
            target = m_vTargetPos;
            break;
        case 1: {
            KActor* main = KPlayerFace::MainPlayer().AsActor();
            // Unlike the other early exits this returns eScriptRun_Skip, since without a main
            // player there is no point to measure from.
            if (!main) return eScriptRun_Skip;
            target = RelativePoint(*main, m_vTargetPos);
            break;
        }
        case 2:
            if (KGhostNPC* other = FindMovieActor(m_strActorNameB)) target = RelativePoint(*other, m_vTargetPos);
            break;
        default:
            break;
    }
    // Immediate placement passes a height of 0 in place of target.z, while the walking move gets
    // the full target.
    if (m_bNow)
        PlaceGhost(actor, KVector3{target.x, target.y, 0.0f});
    else
        SendGhostMove(actor, target);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMMSetActorMoveTo::Run")
}

// Writes all seven values whatever the type is, so the line has a fixed layout even when the
// second actor is not used.
KBasicString KScriptMMSetActorMoveTo::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    WriteScriptText(line, useStringIds, m_nActorNameID, m_strActorName);
    Write(line, m_nType);
    Write(line, m_vTargetPos.x);
    Write(line, m_vTargetPos.y);
    Write(line, m_vTargetPos.z);
    WriteScriptText(line, useStringIds, m_nActorNameBID, m_strActorNameB);
    WriteBoolWord(line, m_bNow);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMMSetActorMoveTo::ToScript")
}

// The second actor's name comes before the immediate flag, in tokens 6 and 7, although the flag is
// registered first as a property.
int KScriptMMSetActorMoveTo::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 8) return -1;
    ReadScriptText(tokens[1], m_nActorNameID, m_strActorName);
    m_nType = ReadInt(tokens[2]);
    m_vTargetPos = KVector3{ReadFloat(tokens[3]), ReadFloat(tokens[4]), ReadFloat(tokens[5])};
    ReadScriptText(tokens[6], m_nActorNameBID, m_strActorNameB);
    m_bNow = uint8_t(ReadBool(tokens[7]));
    return 0;
    K_GUARD_END(u"KScriptMMSetActorMoveTo::FromScript")
}

// ---- MMSetActorTurnTo ----

void KScriptMMSetActorTurnTo::class_PropertiesSetup() {
    K_PROPERTY(KScriptMMSetActorTurnTo, m_strActorName, u"角色名稱", CLASSVAR_STRING, u"TurnTo");
    K_PROPERTY(KScriptMMSetActorTurnTo, m_nType, u"面向類型", CLASSVAR_SELECTION, u"TurnTo");
    // ToScript and FromScript choose the layout of the line by these numbers, so a new choice
    // needs a matching branch in both.
    MovieActorChoices(u"KScriptMMSetActorTurnTo", u"m_nType",
                      {{u"面向座標", 0}, {u"面向主玩家", 1}, {u"面向特定 Actor", 2}, {u"面向特定 Actor的方向", 3},
                       {u"面向攝影機", 4}});
    K_PROPERTY(KScriptMMSetActorTurnTo, m_vTargetPos, u"座標(面向座標才有用)", CLASSVAR_VECTOR3, u"TurnTo");
    K_PROPERTY(KScriptMMSetActorTurnTo, m_strActorNameB, u"其他角色名稱", CLASSVAR_STRING, u"TurnTo");
}

KScriptCmd* KScriptMMSetActorTurnTo::Clone() {
    K_GUARD_BEGIN
    return MovieActorClone<KScriptMMSetActorTurnTo>(CloneAs(*this), &KScriptMMSetActorTurnTo::m_nActorNameID,
                                                    &KScriptMMSetActorTurnTo::m_nActorNameBID);
    K_GUARD_END(u"KScriptMMSetActorTurnTo::Clone")
}

// TurnGhost gets the type, the position and the second name together and picks what it needs;
// nothing is resolved here except the actor that turns.
int KScriptMMSetActorTurnTo::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    if (KGhostNPC* actor = FindMovieActor(m_strActorName)) TurnGhost(actor, m_nType, m_vTargetPos, m_strActorNameB);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMMSetActorTurnTo::Run")
}

// The length of the line depends on the type: 3 tokens for type 1, 6 for type 0 and 7 for types 2
// to 4, counting the command name.
KBasicString KScriptMMSetActorTurnTo::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    if (m_nType < 0 || m_nType > 4) return KBasicString();
    KBasicString line = GetName();
    WriteScriptText(line, useStringIds, m_nActorNameID, m_strActorName);
    Write(line, m_nType);
    if (m_nType == 1) return EndScriptLine(line);
    Write(line, m_vTargetPos.x);
    Write(line, m_vTargetPos.y);
    Write(line, m_vTargetPos.z);
    // Types 2 to 4 carry the position as well as the second name, which keeps the name at token 6
    // for FromScript.
    if (m_nType != 0) WriteScriptText(line, useStringIds, m_nActorNameBID, m_strActorNameB);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMMSetActorTurnTo::ToScript")
}

// Reads the type first and then checks the count that belongs to it. A return of -1 from these
// later checks comes after the actor name and type have been stored.
int KScriptMMSetActorTurnTo::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 3) return -1;
    ReadScriptText(tokens[1], m_nActorNameID, m_strActorName);
    m_nType = ReadInt(tokens[2]);
    if (m_nType == 0) {
        if (count != 6) return -1;
    } else if (m_nType >= 2 && m_nType <= 4) {
        if (count != 7) return -1;
        ReadScriptText(tokens[6], m_nActorNameBID, m_strActorNameB);
    } else {
        // Type 1 needs no position or second name, so those members keep their values. Numbers
        // outside 0 to 4 also end here.
        return 0;
    }
    m_vTargetPos = KVector3{ReadFloat(tokens[3]), ReadFloat(tokens[4]), ReadFloat(tokens[5])};
    return 0;
    K_GUARD_END(u"KScriptMMSetActorTurnTo::FromScript")
}

// Returns fixed text, the class name without its KScript prefix, and does not go through GetName.
KBasicString KScriptMMSetActorDefaultMotionAndRunRate::GetFromScriptErrorName() {
    K_GUARD_BEGIN
    return KBasicString(u"MMSetActorDefaultMotionAndRunRate");
    K_GUARD_END(u"KScriptMMSetActorDefaultMotionAndRunRate::GetFromScriptErrorName")
}
