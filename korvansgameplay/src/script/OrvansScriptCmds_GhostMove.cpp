// The ghost commands that move the ghost: G_MoveTo, G_SetScenePathCrtlActor,
// G_SetFollowWho and the idle wander G_HappyTime.
#include "base/KPlayerFace.h"

#include "core/KException.h"
#include "core/ClassPropertiesRiri.h"
#include "files/EngineManagers.h"
#include "scene/KLevel.h"
#include "scene/KScenePath.h"
#include "scene/KTerrain.h"
#include "scene/KWeatherController.h"
#include "script/OrvansScriptCmds.h"
#include "script/OrvansScriptCmds_Ghost.h"
#include "pawn/KGhostManager.h"
#include "pawn/KGhostNPC.h"

// Moves a ghost pawn in four ways: one move or placement, control by a scene path, following
// another actor for a time, and random wandering. Run gets the elapsed time and answers Skip, Wait
// or Next; FromScript and ToScript carry the settings to and from a script line. Movement reaches
// the pawn either as a packed move order (SendGhostMove) or as an immediate placement
// (PlaceGhost). Scene paths are looked up by name on each Run that needs one, so no command here
// holds a path pointer. Following and wandering keep two countdowns between runs: m_fRemainTime
// ends the command and m_fNextStepTime spaces the moves.
IMPLEMENT_KRUNTIME_CLASS(KScriptG_MoveTo, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptG_SetScenePathCrtlActor, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptG_SetFollowWho, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptG_HappyTime, KScriptCmd, 0)

namespace {

// Adds the label and number pairs offered for a selection property. Class and member are passed as
// text, so renaming either one means changing these strings as well.
void GhostMoveChoices(const char16_t* cls, const char16_t* member,
                      std::initializer_list<std::pair<const char16_t*, int32_t>> choices) {
    for (const auto& [label, value] : choices) CClassPropertiesRiri::Instance()->AddSelEnumName(cls, member, label, value);
}

// The active level wins over the pawn's own level. The result is null when neither exists, so the
// callers test it.
KLevelBase* GhostMoveLevel(KPawnBase* pawn) {
    return g_pActiveLevel ? static_cast<KLevelBase*>(g_pActiveLevel) : pawn->m_pLevel;
}

}  // namespace

// A move order from the pawn's position to the target (the 12-byte record).
void SendGhostMove(KPawnBase* pawn, const KVector3& target) {
    // The half sizes stay 0 without a level or terrain; the record then holds the bare coordinates
    // in eighths.
    int32_t hw = 0, hh = 0;
    KLevelBase* level = GhostMoveLevel(pawn);
    if (level && level->m_pTerrain) {
        hw = level->m_pTerrain->m_nTerrainWidth / 2;
        hh = level->m_pTerrain->m_nTerrainHeight / 2;
    }
    SScriptMoveRecord record;
    // Start and target must use the same half sizes, or the order would describe a shifted move.
    // With a terrain 512 wide, x = 10 becomes (10 + 256) * 8 = 2128. Only x and y are sent; the
    // target's z is dropped.
    record.wStartX = ScriptMapValue(pawn->m_Pos.x, hw);
    record.wStartY = ScriptMapValue(pawn->m_Pos.y, hh);
    record.wTargetX = ScriptMapValue(target.x, hw);
    record.wTargetY = ScriptMapValue(target.y, hh);
    // The order is handed over as message bytes, so the pawn reads it through its own message
    // handler. The buffer must stay as long as the packed record, 12 bytes.
    uint8_t bytes[12];
    record.Pack(bytes);
    CMessageReader move(bytes, sizeof bytes);
    pawn->S2CSpawnMove(move);
}

// Places the pawn at once, without a move order. A pawn with a level has to go through
// MoveKActorPos, which also updates the level's own records; SetPosition serves only when no level
// is found.
void PlaceGhost(KPawnBase* pawn, const KVector3& point) {
    if (KLevelBase* level = GhostMoveLevel(pawn))
        level->MoveKActorPos(pawn, point);
    else
        pawn->SetPosition(point);
}

// Finds a live scene path by name in the active level. An empty name, no active level or no match
// gives null, and callers must test for it.
KScenePath* FindGhostScenePath(const KBasicString& name) {
    if (name.IsEmpty() || !g_pActiveLevel) return nullptr;
    // The destroyed and kind tests come before the cast, because the level's actors share one name
    // space and the name alone does not prove that the actor is a path.
    auto livePath = [](KActor* actor) -> KScenePath* {
        if (!actor || actor->IsDestroyed() || !actor->IsKindOf(KRUNTIME_CLASS(KScenePath))) return nullptr;
        return static_cast<KScenePath*>(actor);
    };
    if (KScenePath* path = livePath(g_pActiveLevel->FindKActorByName(name))) return path;
    // The level answers the first actor of the name; when that one is
    // destroyed (still listed) or not a path, a live path of the name
    // further on is the one the script means.
    const KVector<KActor*>& list = g_pActiveLevel->m_vecpKActor[g_pActiveLevel->m_nActiveActorList];
    for (KActor* actor : list)
        if (actor && actor->m_ActorName == name)
            if (KScenePath* path = livePath(actor)) return path;
    return nullptr;
}

// ---- G_MoveTo ----

void KScriptG_MoveTo::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_MoveTo, m_nType, u"座標類型", CLASSVAR_SELECTION, u"MoveTo(強迫使用重力)");
    // These numbers are the cases of the switch in Run and are also written to the script line, so
    // renumbering them would change the meaning of saved scripts.
    GhostMoveChoices(u"KScriptG_MoveTo", u"m_nType",
                     {{u"絕對座標", 0}, {u"相對於主玩家", 1}, {u"相對於擁有者", 2}, {u"使用ScenePath對應座標", 3},
                      {u"使用ScenePath路徑模式", 4}, {u"使用時鐘Match ScenePath對應座標", 5},
                      {u"使用時鐘Match ScenePath路徑模式", 6}});
    K_PROPERTY(KScriptG_MoveTo, m_vTargetPos, u"座標偏移", CLASSVAR_VECTOR3, u"MoveTo");
    K_PROPERTY(KScriptG_MoveTo, m_strScenePathName, u"ScenePath名稱", CLASSVAR_STRING, u"ScenePath");
    K_PROPERTY(KScriptG_MoveTo, m_fScenePathTime, u"ScenePath時間", CLASSVAR_FLOAT, u"ScenePath");
    K_PROPERTY(KScriptG_MoveTo, m_fShiftTime, u"路徑模式時間", CLASSVAR_FLOAT, u"路徑模式");
    // Despite its prefix this member is an unsigned count; it is cast to int32_t wherever it is
    // passed on or written.
    K_PROPERTY(KScriptG_MoveTo, m_fShiftNum, u"路徑模式切割數", CLASSVAR_UINT, u"路徑模式");
    K_PROPERTY(KScriptG_MoveTo, m_fTimeRangeStart, u"時鐘時間開始", CLASSVAR_FLOAT, u"時鐘時間");
    K_PROPERTY(KScriptG_MoveTo, m_fTimeRangeShift, u"時鐘時間微調", CLASSVAR_FLOAT, u"時鐘時間");
    K_PROPERTY(KScriptG_MoveTo, m_fTimeRangeEnd, u"時鐘時間結束", CLASSVAR_FLOAT, u"時鐘時間");
    K_PROPERTY(KScriptG_MoveTo, m_bNow, u"立即", CLASSVAR_BYTEBOOL, u"MoveTo");
}

// Finishes in a single run and never answers Wait. Types 0 to 3 only choose a target and share the
// ending below the switch; types 4 to 6 act on the ghost themselves and return from inside it.
int KScriptG_MoveTo::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KGhostNPC* ghost = AsGhost(owner);
    if (!ghost) return eScriptRun_Skip;
    const KVector3 p = ghost->m_Pos;
    // The target starts at the ghost's own position, so type 3 with a path that is not found
    // orders a move to where the ghost already stands, not to the origin.
    KVector3 target = p;
    KVector<KVector3> route;
    // The clock window of modes 5 and 6: the matching path time u, the
    // hours s since the window opened and the day length D in seconds.
    float u = 0.0f, s = 0.0f, day = 0.0f;
    // Answers whether the game clock lies in the window, and fills u, s and day only when it does.
    // The start hour is inside the window and the end hour outside. A missing weather controller
    // or a time scale of 0 or less fails first, which also keeps the division below from dividing
    // by zero.
    auto clockWindow = [&]() {
        KWeatherController* weather = g_pActiveLevel ? g_pActiveLevel->m_pWeatherController : nullptr;
        if (!weather || weather->m_nTimeScale <= 0) return false;
        const float h = weather->GetTime();
        if (!(m_fTimeRangeStart <= h && h < m_fTimeRangeEnd)) return false;
        // The division is between integers, so a fraction of a second is dropped. With a time
        // scale of 24 a game day lasts 3600 seconds. For a window from 8, a shift of 0.5 and a
        // clock of 9.5, s is 2 and u is 3600 * 2 / 24 = 300.
        day = float(86400 / weather->m_nTimeScale);
        s = h - m_fTimeRangeStart + m_fTimeRangeShift;
        u = day * s / 24.0f;
        return true;
    };
    switch (m_nType) {
        case 0:
            target = m_vTargetPos;
            break;
        case 1: {
            KActor* main = KPlayerFace::MainPlayer().AsActor();
            // Without a main player there is nothing to measure from, so the command is skipped
            // before the ghost is touched.
            if (!main) return eScriptRun_Skip;
            target = RelativePoint(*main, m_vTargetPos);
            break;
        }
        case 2:
            // The ghost itself is the reference here, so the offset is taken from where it stands
            // when the command runs.
            target = RelativePoint(*ghost, m_vTargetPos);
            break;
        case 3:
            if (KScenePath* path = FindGhostScenePath(m_strScenePathName))
                path->GetTimeToPos(target, m_fScenePathTime, 0.0f, 0);
            break;
        case 4:
            if (KScenePath* path = FindGhostScenePath(m_strScenePathName)) {
                // Type 4 wants only the list of route points; the single position the call also
                // gives back is thrown away.
                KVector3 unused;
                path->GetTimeToPos(unused, m_fScenePathTime, m_fShiftTime, int32_t(m_fShiftNum), &route);
            } else {
                // Without the path the route is one node at the ghost's own x and y, so the swap
                // below still replaces the old route.
                route.PushBack(KVector3{p.x, p.y, 0.0f});
            }
            // The swap hands the new nodes to the ghost without a copy, and the old ones go away
            // with the local list. A ghost without NPC data keeps the route it had.
            if (ghost->m_pNPCData) ghost->m_vecPathNode.Swap(route);
            return eScriptRun_Next;
        case 5: {
            KScenePath* path = FindGhostScenePath(m_strScenePathName);
            // The order matters: the clock is asked only once a path is found, and u may be used
            // only after clockWindow has answered true.
            if (path && clockWindow()) {
                // Early in the window, while u is below m_fShiftTime, the shift time and the slice
                // count are passed along; later the plain point at u is asked for.
                if (u < m_fShiftTime)
                    path->GetTimeToPos(target, u, m_fShiftTime, int32_t(m_fShiftNum));
                else
                    path->GetTimeToPos(target, u, 0.0f, 0);
                // The height is set to 0 here, unlike type 6, which keeps the height of its path
                // point or of the octree's answer.
                PlaceGhost(ghost, KVector3{target.x, target.y, 0.0f});
            }
            return eScriptRun_Next;
        }
        case 6: {
            KScenePath* path = FindGhostScenePath(m_strScenePathName);
            // Outside the clock window the ghost keeps its position, route and speed, and the
            // script goes on.
            if (!path || !clockWindow()) return eScriptRun_Next;
            path->GetTimeToPos(target, u, 0.0f, 0);
            KLevelBase* level = GhostMoveLevel(ghost);
            if (level) {
                KVector3 standing;
                float distance = 0.0f;
                // The octree's standing position replaces the path point only when the query
                // succeeds; otherwise the ghost is placed on the path point itself.
                if (level->m_Octree.GetPawnNewPosition(ghost, target, standing, distance, 1000.0f, 1))
                    target = standing;
            }
            PlaceGhost(ghost, target);
            // Once u reaches m_fShiftTime the route stays empty, and the swap below then clears
            // the nodes the ghost still had.
            if (u < m_fShiftTime) {
                KVector3 unused;
                path->GetTimeToPos(unused, u, m_fShiftTime, int32_t(m_fShiftNum), &route);
            }
            ghost->m_vecPathNode.Swap(route);
            // Sets the speed so that the route takes the rest of the window. With a window from 8
            // to 12, s = 2 and a day of 3600 seconds, the divisor is 2 * 3600 = 7200; a length of
            // 600 gives 600 * 24 / 7200 = 2, which covers it in the remaining 300 seconds. The
            // swap has to come first, since the length is asked of the ghost and not of the local
            // list.
            const float divisor = (m_fTimeRangeEnd - m_fTimeRangeStart - s) * day;
            // A window that ends before the shifted clock leaves the speed.
            if (divisor > 0.0f) ghost->m_fMoveSpeed = ghost->GetMoveToLenght() * 24.0f / divisor;
            return eScriptRun_Next;
        }
        default:
            return eScriptRun_Next;
    }
    // An immediate placement needs both the flag and NPC data; in every other case the ghost is
    // sent a move order.
    if (m_bNow && ghost->m_pNPCData)
        PlaceGhost(ghost, KVector3{target.x, target.y, 0.0f});
    else
        SendGhostMove(ghost, target);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptG_MoveTo::Run")
}

// The writing order is the reading order of FromScript: token 0 is the name, 1 the type, 2 to 4
// the offset, 5 the path name, 6 to 8 the path time, shift time and slice count, 9 the flag, and
// 10 to 12 the clock start, shift and end. A new field must be added in both methods.
KBasicString KScriptG_MoveTo::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nType);
    Write(line, m_vTargetPos.x);
    Write(line, m_vTargetPos.y);
    Write(line, m_vTargetPos.z);
    Write(line, m_strScenePathName);
    Write(line, m_fScenePathTime);
    Write(line, m_fShiftTime);
    Write(line, int32_t(m_fShiftNum));
    WriteBoolWord(line, m_bNow);
    Write(line, m_fTimeRangeStart);
    Write(line, m_fTimeRangeShift);
    Write(line, m_fTimeRangeEnd);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_MoveTo::ToScript")
}

int KScriptG_MoveTo::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 5) return -1;
    m_nType = ReadInt(tokens[1]);
    m_vTargetPos = KVector3{ReadFloat(tokens[2]), ReadFloat(tokens[3]), ReadFloat(tokens[4])};
    m_strScenePathName = tokens[5];
    m_fScenePathTime = ReadFloat(tokens[6]);
    m_fShiftTime = ReadFloat(tokens[7]);
    m_fShiftNum = uint32_t(ReadInt(tokens[8]));
    m_bNow = ReadBool(tokens[9]) ? 1 : 0;
    m_fTimeRangeStart = ReadFloat(tokens[10]);
    m_fTimeRangeShift = ReadFloat(tokens[11]);
    m_fTimeRangeEnd = ReadFloat(tokens[12]);
    return 0;
    K_GUARD_END(u"KScriptG_MoveTo::FromScript")
}

// ---- G_SetScenePathCrtlActor ----

void KScriptG_SetScenePathCrtlActor::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_SetScenePathCrtlActor, m_strScenePathName, u"路徑名稱", CLASSVAR_STRING,
               u"跟隨路徑(請注意重力)");
    K_PROPERTY(KScriptG_SetScenePathCrtlActor, m_bStartPlay, u"執行它", CLASSVAR_BYTEBOOL, u"SetScenePathCrtlActor");
    K_PROPERTY(KScriptG_SetScenePathCrtlActor, m_bRepeat, u"重複它", CLASSVAR_BYTEBOOL, u"SetScenePathCrtlActor");
}

// Changes the path, not the pawn: the path is told to control the owner and to turn it along the
// track. A path that is not found is passed over and the script goes on.
int KScriptG_SetScenePathCrtlActor::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KScenePath* path = FindGhostScenePath(m_strScenePathName);
    if (!path) return eScriptRun_Next;
    path->m_pControllActor = owner;
    path->m_bRepeat = m_bRepeat ? 1 : 0;
    path->m_eControllType = KScenePath::CONTROLL_ACTOR;
    path->m_eRotationMode = KScenePath::ROTATION_FOLLOW_TRACK;
    // With the flag off the path is only bound to the owner, and its running state stays as it
    // was.
    if (m_bStartPlay) {
        // Both flags change together, so that a path marked as finished is not left finished and
        // running at once.
        path->m_bFinished = 0;
        path->m_bRunning = 1;
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptG_SetScenePathCrtlActor::Run")
}

KBasicString KScriptG_SetScenePathCrtlActor::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_strScenePathName);
    // The flags are written as 1 or 0 here, not through WriteBoolWord as in G_MoveTo.
    Write(line, m_bStartPlay ? 1 : 0);
    Write(line, m_bRepeat ? 1 : 0);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_SetScenePathCrtlActor::ToScript")
}

// Takes exactly the name and three values. Any other count returns -1 before a member is changed.
int KScriptG_SetScenePathCrtlActor::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 4) return -1;
    m_strScenePathName = tokens[1];
    m_bStartPlay = ReadBool(tokens[2]) ? 1 : 0;
    m_bRepeat = ReadBool(tokens[3]) ? 1 : 0;
    return 0;
    K_GUARD_END(u"KScriptG_SetScenePathCrtlActor::FromScript")
}

// ---- G_SetFollowWho ----

void KScriptG_SetFollowWho::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_SetFollowWho, m_fTimer, u"跟隨時間", CLASSVAR_FLOAT, u"Timer");
    K_PROPERTY(KScriptG_SetFollowWho, m_strActorName, u"角色名稱", CLASSVAR_STRING, u"FollowWho");
    K_PROPERTY(KScriptG_SetFollowWho, m_nType, u"座標類型", CLASSVAR_SELECTION, u"FollowWho");
    GhostMoveChoices(u"KScriptG_SetFollowWho", u"m_nType", {{u"絕對座標", 0}, {u"相對座標", 1}});
    K_PROPERTY(KScriptG_SetFollowWho, m_vTargetPos, u"座標偏移", CLASSVAR_VECTOR3, u"FollowWho");
}

// Follows by sending a fresh move order to the target's current place every so often until the
// follow time is over. The owner must carry all bits of the ghost kind, otherwise the command is
// skipped.
int KScriptG_SetFollowWho::Run(double dt, KPawnBase* owner) {
    K_GUARD_BEGIN
    if (!owner || (owner->GetActorKind() & KGhostNPC::kGhostActorKind) != KGhostNPC::kGhostActorKind)
        return eScriptRun_Skip;
    // The whole time is counted down first, so the command ends on time even when a step is due in
    // the same run.
    m_fRemainTime -= float(dt);
    if (m_fRemainTime <= 0.0f) return eScriptRun_Next;
    m_fNextStepTime -= float(dt);
    // Between steps nothing else is done, not even the target lookup.
    if (m_fNextStepTime > 0.0f) return eScriptRun_Wait;
    // The target is kept between steps and looked up by name only when the stored reference gives
    // nothing. An empty name or a name not found ends the command, not just this step.
    KGhostNPC* target = m_pFollowTarget.Get();
    if (!target) {
        if (m_strActorName.IsEmpty()) return eScriptRun_Next;
        KActor* found = KGhostManager::Instance()->FindKActorByName(m_strActorName);
        if (!found) return eScriptRun_Next;
        target = static_cast<KGhostNPC*>(found);
        m_pFollowTarget.Set(target);
    }
    // The draw is in tenths, so the next order follows after 0.8 to 1.6; a draw of 12 gives 1.2.
    m_fNextStepTime = float(CProbabilityManager::Instance()->GetRandomNumber(8, 16)) / 10.0f;
    KVector3 point;
    if (m_nType == 0) {
        // Type 0 adds the offset along the world axes; type 1 leaves it to RelativePoint, with the
        // target as reference.
        point = target->m_Pos + m_vTargetPos;
    } else if (m_nType == 1) {
        point = RelativePoint(*target, m_vTargetPos);
    } else {
        // An unknown type is changed to 1 and no order is sent in this run. The step time is
        // already renewed, so the first relative move comes after that delay.
        m_nType = 1;
        return eScriptRun_Wait;
    }
    SendGhostMove(owner, point);
    return eScriptRun_Wait;
    K_GUARD_END(u"KScriptG_SetFollowWho::Run")
}

KScriptCmd* KScriptG_SetFollowWho::Clone() {
    K_GUARD_BEGIN
    auto* copy = static_cast<KScriptG_SetFollowWho*>(CloneAs(*this));
    // The copy keeps the actor name but not its string ID, which ToScript would otherwise pass on
    // with the name. CloneAs may give null, hence the test.
    if (copy) copy->m_nActorNameID = 0;
    return copy;
    K_GUARD_END(u"KScriptG_SetFollowWho::Clone")
}

KBasicString KScriptG_SetFollowWho::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_fTimer);
    // ID and name travel together as one token; ReadScriptText in FromScript is the counterpart
    // that fills both.
    WriteScriptText(line, useStringIds, m_nActorNameID, m_strActorName);
    Write(line, m_nType);
    Write(line, m_vTargetPos.x);
    Write(line, m_vTargetPos.y);
    Write(line, m_vTargetPos.z);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_SetFollowWho::ToScript")
}

int KScriptG_SetFollowWho::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 7) return -1;
    m_fTimer = ReadFloat(tokens[1]);
    ReadScriptText(tokens[2], m_nActorNameID, m_strActorName);
    m_nType = ReadInt(tokens[3]);
    m_vTargetPos = KVector3{ReadFloat(tokens[4]), ReadFloat(tokens[5]), ReadFloat(tokens[6])};
    // Both countdowns start here. A step time of 0 makes the first Run send a move at once, as
    // long as follow time remains.
    m_fRemainTime = m_fTimer;
    m_fNextStepTime = 0.0f;
    return 0;
    K_GUARD_END(u"KScriptG_SetFollowWho::FromScript")
}

// ---- G_HappyTime ----

void KScriptG_HappyTime::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_HappyTime, m_fTimer, u"播放時間", CLASSVAR_FLOAT, u"Timer");
    K_PROPERTY(KScriptG_HappyTime, m_strScenePathName, u"ScenePath名稱", CLASSVAR_STRING, u"MoveTo");
    K_PROPERTY(KScriptG_HappyTime, m_fSpeed, u"設定速度", CLASSVAR_FLOAT, u"SetRunRate");
    K_PROPERTY(KScriptG_HappyTime, m_strMotionNameA, u"休息動作A", CLASSVAR_STRING, u"SetIdleMotion");
    K_PROPERTY(KScriptG_HappyTime, m_strMotionNameB, u"休息動作B", CLASSVAR_STRING, u"SetIdleMotion");
    K_PROPERTY(KScriptG_HappyTime, m_strMotionNameC, u"移動動作C", CLASSVAR_STRING, u"SetPlayMotion");
    K_PROPERTY(KScriptG_HappyTime, m_strMotionNameD, u"移動動作D", CLASSVAR_STRING, u"SetPlayMotion");
    K_PROPERTY(KScriptG_HappyTime, m_nType, u"type", CLASSVAR_SELECTION, u"SetPlayMotion");
    // Run only asks whether the type is 0, so any other number behaves like 1.
    GhostMoveChoices(u"KScriptG_HappyTime", u"m_nType", {{u"非Net點式", 0}, {u"Net點式", 1}});
}

// Restarts the full time and leaves a wait of 0.1 before the first wander step.
void KScriptG_HappyTime::Reset() {
    m_fRemainTime = m_fTimer;
    m_fNextStepTime = 0.1f;
}

// While a step is pending the owner may be given a resting motion; when the step falls due it gets
// a moving motion and a new random point on the path's net.
int KScriptG_HappyTime::Run(double dt, KPawnBase* owner) {
    K_GUARD_BEGIN
    m_fRemainTime -= float(dt);
    if (m_fRemainTime <= 0.0f) return eScriptRun_Next;
    m_fNextStepTime -= float(dt);
    CProbabilityManager* random = CProbabilityManager::Instance();
    if (m_fNextStepTime > 0.0f) {
        // The flag is raised outside this method. Clearing it here makes the resting motion be
        // chosen once per arrival and not on each waiting run. An odd draw takes B, an even one A.
        if (m_bEventArrived) {
            const int32_t r = random->GetRandomNumber(30, 50);
            if (owner) owner->KSkeletalMeshActor::SetDefaultMotion(r % 2 ? m_strMotionNameB : m_strMotionNameA, 0.0);
            m_bEventArrived = 0;
        }
        return eScriptRun_Wait;
    }
    const int32_t r = random->GetRandomNumber(60, 80);
    // An odd draw takes D, an even one C. The class name in the call selects the
    // KSkeletalMeshActor version directly and passes by any override in the pawn's class.
    if (owner) owner->KSkeletalMeshActor::SetDefaultMotion(r % 2 ? m_strMotionNameD : m_strMotionNameC, 0.0);
    KScenePath* path = FindGhostScenePath(m_strScenePathName);
    // The step time is not renewed on this way out, so the next run looks for the path again.
    if (!path) return eScriptRun_Wait;
    KVector3 point;
    if (m_nType != 0) {
        // The draw becomes a fraction of the net: 8 gives 8 / 32 = 0.25. The next step follows
        // after 12 to 16.
        const int32_t k = random->GetRandomNumber(0, 32);
        path->GetNetToPos(point, float(k) / 32.0f);
        m_fNextStepTime = float(random->GetRandomNumber(120, 160)) / 10.0f;
    } else {
        // This type steps more often, after 4 to 8, and checks its points against the terrain.
        m_fNextStepTime = float(random->GetRandomNumber(40, 80)) / 10.0f;
        KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
        const uint8_t level = owner ? owner->GetWalkableLevel() : 1;
        // Tries up to ten random points and stops at the first whose low four attribute bits reach
        // the owner's walkable level: an attribute of 0x23 counts as 3 and passes for level 2. If
        // none passes, or there is no terrain, the last point drawn is used.
        for (int32_t attempt = 0; attempt < 10; ++attempt) {
            path->GetNetToPos(point, uint32_t(random->GetRandomNumber(0, 4)), uint32_t(random->GetRandomNumber(0, 4)),
                              uint32_t(random->GetRandomNumber(0, 4)), uint32_t(random->GetRandomNumber(0, 4)));
            if (terrain && (terrain->GetWalkableGridAttr(point) & 0x0F) >= level) break;
        }
    }
    if (owner) SendGhostMove(owner, point);
    return eScriptRun_Wait;
    K_GUARD_END(u"KScriptG_HappyTime::Run")
}

KBasicString KScriptG_HappyTime::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_fTimer);
    Write(line, m_strScenePathName);
    Write(line, m_fSpeed);
    Write(line, m_strMotionNameA);
    Write(line, m_strMotionNameB);
    Write(line, m_strMotionNameC);
    Write(line, m_strMotionNameD);
    Write(line, m_nType);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_HappyTime::ToScript")
}

// Expects the name and eight values in the order ToScript writes them; another count returns -1
// with the members unchanged.
int KScriptG_HappyTime::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 9) return -1;
    m_fTimer = ReadFloat(tokens[1]);
    m_strScenePathName = tokens[2];
    m_fSpeed = ReadFloat(tokens[3]);
    m_strMotionNameA = tokens[4];
    m_strMotionNameB = tokens[5];
    m_strMotionNameC = tokens[6];
    m_strMotionNameD = tokens[7];
    m_nType = ReadInt(tokens[8]);
    m_fRemainTime = m_fTimer;
    return 0;
    K_GUARD_END(u"KScriptG_HappyTime::FromScript")
}
