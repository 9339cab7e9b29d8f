// The pawn's fight pieces and common server messages: hostility, the
// floating damage numbers, the enemy set by the fight-state message 43/4,
// the death notice between pawns, the roar 9/0, the same-map warp, the
// speeds, riding and the mount (docs/pawns.md, "Fight, hostility and damage numbers", "Riding").
#include "core/KColor.h"
#include "pawn/KPawnBase.h"

#include "character/CharacterTables.h"
#include "skills/PlayerShortcut.h"

#include <cstring>

#include "actors/KSkeletalMeshSection.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/FightMessages.h"
#include "pawn/WarpMessages.h"
#include "world/UpdateInfoMessages.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "particles/EmitterElementText.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPet.h"
#include "base/KPlayerFace.h"
#include "pawn/KPlayerController.h"
#include "pawn/PawnDataChangeManager.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "team/TeamManager.h"
#include "ui/KOrvansWindowManager.h"
#include "base/StringInfoManager.h"
#include "world/MapManager.h"

namespace {

// Category passed with the LogMessage calls in this code, both errors and notices.
constexpr int32_t kFightLogCategory = 13;
constexpr int32_t kMountItemClass = 501;

// Prefers the bridge that is dispatching a message right now, so an id in a message is looked up
// where the message came from, and otherwise falls back to the controller's static bridge. The
// result can be null, which FightFindActor checks.
GameClientBridge* FightBridge() {
    if (GameClientBridge* b = GameClientBridge::Dispatching()) return b;
    return KOrvansController::s_pBridge;
}

// The 64-bit id goes to the bridge as two halves, low word first: 0x0000000200000005 is looked up
// as 5 and 2. Id 0, no bridge, or a look-up that does not return 1 gives null, so callers must
// test the result.
KActor* FightFindActor(uint64_t id) {
    GameClientBridge* b = FightBridge();
    KActor* actor = nullptr;
    if (!b || id == 0) return nullptr;
    return b->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) == 1 ? actor : nullptr;
}

// Id 0 means nobody and is no member. The Exists() test comes before Instance(), so without a team
// manager the answer is simply false.
bool FightTeamMember(uint64_t id) { return id != 0 && CTeamManager::Exists() && CTeamManager::Instance()->IsTeamMember(id); }

}  // namespace

// ---- hostility ------------------------------------------------------------------------

int KPawnBase::IsHostile(KPawnBase* o) {
    // Returns 1 for hostile and 0 for not. The tests run from the strongest exemption down to the
    // mask comparison at the end, so their order decides the result. The relation need not be
    // symmetric: the fight mode read is this pawn's, and the 0xFFFF mask exempts the other pawn.
    K_GUARD_BEGIN
    if (!o || o == this) return 0;
    // Outside fight mode the camp masks alone decide, and one shared bit makes the pair friendly:
    // masks 1 and 2 give 1 (hostile), masks 3 and 2 give 0. Team, guild and peaceful tests are not
    // reached.
    if (!m_bFightMode) return (m_nCampMask & o->m_nCampMask) == 0 ? 1 : 0;
    if (o->m_nFightMask == 0xFFFF) return 0;
    const uint32_t oKind = o->GetActorKind();
    const bool oPlayer = oKind == kPlayerActorKind;
    const bool oNPC = IsNPCKind(oKind);
    if (oPlayer && FightTeamMember(o->GetObjectID())) return 0;
    // An owned NPC counts as its owner does: if the owner is in the team, so is the NPC.
    if (oNPC && o->GetOwnerID() != 0 && FightTeamMember(o->GetOwnerID())) return 0;
    const bool sPlayer = GetActorKind() == kPlayerActorKind;
    // For a player, g becomes the player whose guild is compared: the other player itself, or the
    // owner of an owned NPC. With no such player, skip leaves the guild test out and the peaceful
    // and mask tests decide.
    if (sPlayer) {
        KPawnBase* g = nullptr;
        bool skip = false;
        if (oPlayer) {
            g = o;
        } else if (oNPC && o->GetOwnerID() != 0) {
            if (o->GetOwnerID() == GetObjectID()) return 0;
            KActor* owner = FightFindActor(o->GetOwnerID());
            // The owner may not be found, or may be something other than a player; then there is
            // no guild to compare.
            g = owner && owner->GetActorKind() == kPlayerActorKind ? dynamic_cast<KPawnBase*>(owner) : nullptr;
            if (!g) skip = true;
        } else {
            skip = true;
        }
        uint64_t mine = 0, theirs = 0;
        // Both guild ids must be available before they are compared, so two pawns without a guild
        // do not match on the initial 0. Guild mates are hostile on map types 7 and 8 and friendly
        // elsewhere, which includes the -1 GetMapType gives when the map is unknown.
        if (!skip && g && GetGuildID(mine) && g->GetGuildID(theirs) && mine == theirs) {
            const int32_t type = GetMapType();
            return type == 7 || type == 8 ? 1 : 0;
        }
    }
    // Two peaceful pawns leave each other alone, except when both are players: that pair goes on
    // to the fight masks.
    if (!(sPlayer && oPlayer) && IsPeaceful() && o->IsPeaceful()) return 0;
    // As with the camps, one common bit makes the two friendly: 0x1 and 0x4 are hostile, 0x5 and
    // 0x4 are not.
    return (m_nFightMask & o->m_nFightMask) == 0 ? 1 : 0;
    K_GUARD_END(u"KPawnBase::IsHostile")
}

int32_t KPawnBase::GetMapType() {
    K_GUARD_BEGIN
    auto* data = static_cast<SMapData*>(m_pMapData);
    // A player without map data of its own takes the current map from its player face. Other pawns
    // get -1 in that case.
    if (!data && GetActorKind() == kPlayerActorKind) data = KPlayerFace::Of(this).GetNowMapData();
    return data ? data->m_eInstanceType : -1;
    K_GUARD_END(u"KPawnBase::GetMapType")
}

// ---- damage numbers --------------------------------------------------------------------

const char16_t* KPawnBase::DamageEmitterName(int32_t kind, int32_t region, int32_t hostile) {
    // Names ending in A are for hostile targets and B for the rest, with CN added for region 4 and
    // TR for region 6. Kind 5 in region 4 on a hostile target gives FONT.BLO001ACN; in region 6 it
    // has no variant and gives FONT.BLO001A. The regional names of kinds 4 and 7 are the same for
    // both sides. An unknown kind gives null, on which SpawnDamageEffect stops.
    const bool h = hostile != 0;
    switch (kind) {
    case 0: return h ? u"FONT.DAM001A" : u"FONT.DAM001B";
    case 1: return h ? u"FONT.CRI001A" : u"FONT.CRI001B";
    case 2: return h ? u"FONT.SKI001A" : u"FONT.SKI001B";
    case 3: return h ? u"FONT.HEAL001A" : u"FONT.HEAL001B";
    case 4:
        if (region == 4) return u"FONT.MIS001BCN";
        if (region == 6) return u"FONT.MIS001BTR";
        return h ? u"FONT.MIS001A" : u"FONT.MIS001B";
    case 5:
        if (region == 4) return h ? u"FONT.BLO001ACN" : u"FONT.BLO001BCN";
        return h ? u"FONT.BLO001A" : u"FONT.BLO001B";
    case 6:
        if (region == 4) return h ? u"FONT.RES001ACN" : u"FONT.RES001BCN";
        return h ? u"FONT.RES001A" : u"FONT.RES001B";
    case 7:
        if (region == 4) return u"FONT.IMM001BCN";
        if (region == 6) return u"FONT.IMM001BTR";
        return h ? u"FONT.IMM001A" : u"FONT.IMM001B";
    case 8: return h ? u"FONT.SCR001A" : u"FONT.SCR001B";
    default: return nullptr;
    }
}

// Returns the spawned emitter, or null for an unknown kind, a missing emitter manager or a failed
// spawn. The name and number shown last are recorded before the manager is asked for, so they are
// set even when nothing is spawned; an unknown kind leaves them as they were.
KEmitterActor* KPawnBase::SpawnDamageEffect(const KVector3& position, int32_t kind, int32_t amount,
                                            int32_t hostile) {
    K_GUARD_BEGIN
    const int32_t region = KSystemConfig::LoadedRegionNo();
    const char16_t* name = DamageEmitterName(kind, region, hostile);
    if (!name) return nullptr;
    m_strLastDamageEmitter = KBasicString(name);
    // The words (miss, block, resist, immune) carry no number.
    const bool number = kind <= 3 || kind == 8;
    m_nLastDamageShown = number ? amount : 0;
    if (!CEmitterManager::Exists()) return nullptr;
    // In the level being played, so that its scene draws and ticks it.
    KEmitterActor* effect = CEmitterManager::Instance()->SpawnEmitterActorbyPackageName(
        position, KBasicString(name), nullptr, true, false, 0, 0, 0);
    // The number's digits go into the first element's text: the block row
    // of a sprite element, one digit sheet cell a character.
    if (effect && number) {
        // The amount is written as plain decimal, so 1250 becomes the four characters 1, 2, 5, 0.
        KBasicString digits;
        digits.sprintf(u"%d", amount);
        SetEmitterElementText(effect, 0, digits);
    }
    return effect;
    K_GUARD_END(u"KPawnBase::SpawnDamageEffect")
}

// The form for a number over this pawn. A hidden pawn shows nothing and hands back the non-zero
// hide value; otherwise the result is 0, whether or not an emitter was spawned.
int KPawnBase::SpawnDamageEffect(int32_t kind, int32_t amount) {
    K_GUARD_BEGIN
    if (const int hidden = IsReallyHide()) return hidden;
    // Over the pawn: the top centre of its collision box.
    KVector3 top = m_OBB.m_vWorldCenter;
    // Raises the centre by the box's extent: a centre at z 100 with an extent of 30 puts the
    // number at z 130.
    top.z += m_OBB.m_vExtent.z;
    KPawnBase* main = KPlayerFace::MainPlayer().AsPawn();
    // Hostility is judged from the main player's side, not the hitter's. Without a main player, or
    // when this pawn is the main player, it is 0 and the B names are used.
    const int32_t hostile = main ? main->IsHostile(this) : 0;
    SpawnDamageEffect(top, kind, amount, hostile);
    return 0;
    K_GUARD_END(u"KPawnBase::SpawnDamageEffect")
}

// ---- enemy and fight state ------------------------------------------------------------

int KPawnBase::SetEnemyPawnByRid(uint64_t id) {
    // Turns an id into a pawn and hands it to SetEnemyPawn. A non-zero id that is already the
    // enemy's returns at once. An id that finds no actor, or an actor that is no pawn, passes
    // null.
    K_GUARD_BEGIN
    // (An id 0 with an enemy still held goes on and clears it.)
    if (id == m_qwEnemyID && (id != 0 || !m_pEnemyPawn)) return 0;
    KActor* actor = FightFindActor(id);
    // A pet gets the id itself even when the actor cannot be found, so this must not depend on the
    // look-up's result.
    if (GetActorKind() == kPetActorKind)
        if (auto* pet = dynamic_cast<KPet*>(this)) pet->m_qwEnemyID = id;
    return SetEnemyPawn(actor ? dynamic_cast<KPawnBase*>(actor) : nullptr);
    K_GUARD_END(u"KPawnBase::SetEnemyPawnByRid")
}

// Runs on a pawn that lives on and removes what it holds of the dead one: the change records
// between the two, the controller's target command, the enemy and the motion focus. A part that
// does not refer to the dead pawn is left alone.
void KPawnBase::RelevantNotify_Death(KPawnBase* dead) {
    K_GUARD_BEGIN
    if (!dead) return;
    if (CPawnDataChangeManager::Exists()) CPawnDataChangeManager::Instance()->ForgetEachOther(dead, this);
    if (KOrvansController* controller = GetController()) controller->ClearTargetCmd(dead);
    // The pointer and the id are cleared together, since SetEnemyPawnByRid compares both to decide
    // whether there is anything to do.
    if (dead == m_pEnemyPawn) {
        m_pEnemyPawn = nullptr;
        m_qwEnemyID = 0;
    }
    if (dead == m_pMotionFocusPawn) {
        // The place and name are copied while the focus is still held, so they remain once the
        // pointer is gone. Id 0 then finds no actor and passes null to SetMotionFocusPawn; the -1
        // that call returns is expected here.
        m_vDeadFocusPos = dead->m_Pos;
        m_strDeadFocusName = dead->m_strNickName;
        SetMotionFocusPawnByRid(0);
    }
    K_GUARD_END(u"KPawnBase::RelevantNotify_Death")
}

// Returns 0 when a pawn is in focus afterwards and -1 when the focus was cleared, which is also
// the answer for id 0. A repeated id returns early only while its pawn is held; otherwise the
// look-up is tried again. An actor that is not found is not logged, one that is no pawn is.
int KPawnBase::SetMotionFocusPawnByRid(uint64_t id) {
    K_GUARD_BEGIN
    if (id != 0 && id == m_qwMotionFocusID && m_pMotionFocusPawn) return 0;
    KActor* actor = FightFindActor(id);
    auto* pawn = actor ? dynamic_cast<KPawnBase*>(actor) : nullptr;
    if (actor && !pawn)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kFightLogCategory,
                                            u"KPawnBase::SetMotionFocusPawnByRid() actor %d:%d is no pawn; focus cleared\n",
                                            int32_t(uint32_t(id)), int32_t(uint32_t(id >> 32)));
    SetMotionFocusPawn(pawn);
    return pawn ? 0 : -1;
    K_GUARD_END(u"KPawnBase::SetMotionFocusPawnByRid")
}

int KPawnBase::S2CFightState(CMessageReader& message) {
    K_GUARD_BEGIN
    SFightStateRecord fight;
    if (!fight.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPawnBase::S2CFightState", 4, int32_t(message.Size()),
                                                      LeastRecordBytes<SFightStateRecord>());
    KActor* attacker = FightFindActor(fight.qwAttackerID);
    // An attacker that is not found or is no pawn leaves the present enemy in place. The rest of
    // the message is still carried out.
    if (attacker && IsPawnKind(attacker->GetActorKind()))
        if (auto* pawn = dynamic_cast<KPawnBase*>(attacker)) SetEnemyPawn(pawn);
    if (KOrvansController* controller = GetController()) {
        // The message counts from the map's corner, while the world has its origin in the middle,
        // so half the map size comes off: with a half width of 400, wX 500 becomes x 100 and wX
        // 100 becomes -300. The message has no height, so the pawn's own z is used.
        int32_t halfW = 0, halfH = 0;
        GetMapHalfSize(halfW, halfH);
        const KVector3 at{float(int32_t(fight.wX) - halfW), float(int32_t(fight.wY) - halfH), m_Pos.z};
        controller->IntoFightState(at, fight.byFlag);
    }
    return 0;
    K_GUARD_END(u"KPawnBase::S2CFightState")
}

int KPawnBase::GameRoar(CMessageReader& message) {
    K_GUARD_BEGIN
    SGameRoarRecord roar;
    if (!roar.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPawnBase::GameRoar", 0, int32_t(message.Size()),
                                                      LeastRecordBytes<SGameRoarRecord>());
    if (!CStringInfoManager::Exists()) return 0;
    const uint16_t id = roar.wTextID;
    KBasicString text;
    // An id the table lacks shows nothing (the look-up logs it), not the
    // table's error text.
    if (CStringInfoManager::Instance()->GetStringInfoData(id, text, 1) != 0 || text.IsEmpty()) return 0;
    // byShow is a set of two independent bits: 1 shows the game message, 2 the bubble, 3 both, and
    // 0 neither.
    if (roar.byShow & 0x01) CStringInfoManager::Instance()->ShowGameMessage(uint32_t(id));
    if (roar.byShow & 0x02) SetBubbleMsg(text, 0, KColor(255, 255, 255, 255));
    return 0;
    K_GUARD_END(u"KPawnBase::GameRoar")
}

// Returns -1 without a level or without ground at the target, else 0, even if no standing place
// was found and the pawn did not move. The facing is set first, so the pawn turns even when the
// warp then fails.
int KPawnBase::S2CSameMapWarp(const SSameMapWarpInfo& info) {
    K_GUARD_BEGIN
    KRotation r;
    // The mask also brings negative angles into the turn: -16384 becomes 49152.
    r.yaw = int32_t(uint32_t(info.nYaw) & 0xFFFFu);  // the wire's facing, in one turn
    SetRotation(r);
    auto* level = dynamic_cast<KLevel*>(m_pLevel);
    if (!level) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kFightLogCategory, u"KPawnBase::S2CSameMapWarp() no level\n");
        return -1;
    }
    const float x = info.fX, y = info.fY;
    KVector3 ground{x, y, 0.0f};
    if (level->GetCollisionMapZValue(ground) == 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kFightLogCategory,
                                            u"KPawnBase::S2CSameMapWarp() no ground at %d, %d: the pawn stays\n",
                                            SaturatingTrunc(x), SaturatingTrunc(y));
        return -1;
    }
    // Set down on what stands highest below the lifted point (the ground or
    // a standable actor within 1000); nothing there: the pawn stays.
    ground.z += 20.0f;
    // With the ground at z 100 the search starts at 120 and reaches 1000 down. The lift keeps the
    // start above the surface, so the ground itself can be found.
    KVector3 standing;
    float distance = 0.0f;
    if (level->m_Octree.GetPawnNewPosition(this, ground, standing, distance, 1000.0f, 1))
        level->MoveKActorPos(this, standing);
    if (PossessResource()) {
        // The pose of the new place at once, not at the next frame.
        ResetPlayMotionPhase();
        GetCurrentKeyFrame(0);
        GetCurrentBonesCoords(0);
    }
    return 0;
    K_GUARD_END(u"KPawnBase::S2CSameMapWarp")
}

// A payload that is too short is reported and dropped, and both speeds keep their old values.
int KPawnBase::SetSpeedInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    SSpeedInfoRecord speeds;
    if (!speeds.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPawnBase::SetSpeedInfo", 4, int32_t(message.Size()),
                                                      LeastRecordBytes<SSpeedInfoRecord>());
    m_fAtkInterval = speeds.fAtkInterval;
    m_fMoveSpeed = speeds.fMoveSpeed;
    return 0;
    K_GUARD_END(u"KPawnBase::SetSpeedInfo")
}

// ---- riding ------------------------------------------------------------------------------

int KPawnBase::GetHorseColor(uint32_t& colour) const {
    // Returns 0 and writes the colour, or returns -1 and leaves the argument untouched. The first
    // mesh section stands for the whole mount, and a section whose colour is not enabled counts as
    // having none.
    K_GUARD_BEGIN
    if (!m_pMountActor || m_pMountActor->m_vecpMeshSectionColor.IsEmpty()) return -1;
    const KSkelMeshSectionColor* c = m_pMountActor->m_vecpMeshSectionColor[0];
    if (!c || !c->m_bEnableMeshSectionColor) return -1;
    colour = c->m_oMeshSectionColor;
    return 0;
    K_GUARD_END(u"KPawnBase::GetHorseColor")
}

// Does nothing without a mount actor, so it has to follow Riding. The first section is created
// when the list is empty; its enable flag must be set too, or GetHorseColor reports no colour.
void KPawnBase::SetHorseColor(uint32_t colour) {
    K_GUARD_BEGIN
    if (!m_pMountActor) return;
    if (m_pMountActor->m_vecpMeshSectionColor.IsEmpty())
        m_pMountActor->m_vecpMeshSectionColor.PushBack(
            static_cast<KSkelMeshSectionColor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMeshSectionColor))));
    KSkelMeshSectionColor* c = m_pMountActor->m_vecpMeshSectionColor[0];
    if (!c) return;
    c->m_bEnableMeshSectionColor = 1;
    c->m_oMeshSectionColor = colour;
    K_GUARD_END(u"KPawnBase::SetHorseColor")
}

// Builds the mount actor, or reuses the one there, gives it the three packages and puts the pawn
// into its riding box. It does not set m_nRideItemID or the final colour and speed;
// S2CUpdateRidingInfo does that afterwards. Returns -1 if the actor cannot be created.
int KPawnBase::Riding(const KBasicString& anim, const KBasicString& mesh, const KBasicString& material,
                      int32_t boxKind) {
    K_GUARD_BEGIN
    if (!m_pMountActor) {
        m_pMountActor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        if (!m_pMountActor) return -1;
        m_pMountActor->SetupProperties();
        m_pMountActor->SetPosition(m_Pos);
        m_pMountActor->SetRotation(m_Rot);
        m_pMountActor->InitProperties();
        m_pMountActor->m_pLevel = m_pLevel;
    }
    static const char16_t* const kTranslucent[] = {u"ARID05.MCT015", u"BRID05.MCT015", u"CRID05.MCT015",
                                                   u"DRID05.MCT015", u"ERID05.MCT015", u"FRID05.MCT015",
                                                   u"GRID05.MCT015", u"HID05.MCT015",  u"JRID05.MCT015",
                                                   u"KRID05.MCT015"};
    for (const char16_t* name : kTranslucent)
        if (material == KBasicString(name)) {
            m_pMountActor->m_byFullAlphaLevel = 254;
            m_pMountActor->m_byAlphaLevel = 254;
        }
    // A neutral starting colour, 0x7F in the upper three bytes and 0xFF in the lowest. A caller
    // with a colour of its own has to set it after this call.
    SetHorseColor(0x7F7F7FFFu);
    if (!m_pMountActor->m_pAnimResName)
        m_pMountActor->m_pAnimResName =
            static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    if (m_pMountActor->m_vecpMeshSection.IsEmpty())
        m_pMountActor->m_vecpMeshSection.PushBack(
            static_cast<KSkeletalMeshSection*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshSection))));
    // The mount keeps exactly one mesh section. Extras go from the end, so index 0 stays valid,
    // and they are destroyed before the entry is erased, while their pointer is still at hand. The
    // material list below is cut down the same way.
    while (m_pMountActor->m_vecpMeshSection.Count() > 1) {
        KSkeletalMeshSection* extra = m_pMountActor->m_vecpMeshSection[m_pMountActor->m_vecpMeshSection.Count() - 1];
        if (extra && !extra->IsDestroyed()) extra->Destroy();
        m_pMountActor->m_vecpMeshSection.EraseAt(m_pMountActor->m_vecpMeshSection.Count() - 1);
    }
    KSkeletalMeshSection* section = m_pMountActor->m_vecpMeshSection[0];
    if (section) {
        if (section->m_vecpSectionMaterialProp.IsEmpty())
            section->m_vecpSectionMaterialProp.PushBack(
                static_cast<KSkelMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity))));
        while (section->m_vecpSectionMaterialProp.Count() > 1) {
            KSkelMaterialProperity* extra =
                section->m_vecpSectionMaterialProp[section->m_vecpSectionMaterialProp.Count() - 1];
            if (extra && !extra->IsDestroyed()) extra->Destroy();
            section->m_vecpSectionMaterialProp.EraseAt(section->m_vecpSectionMaterialProp.Count() - 1);
        }
        section->m_strSkelMeshResname = mesh;
        if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(mesh);
        if (section->m_vecpSectionMaterialProp[0]) section->m_vecpSectionMaterialProp[0]->SetFullPkgName(material);
    }
    // The last of the three packages. All the names have to be in place before the resources are
    // queried.
    if (m_pMountActor->m_pAnimResName) m_pMountActor->m_pAnimResName->SetFullPkgName(anim);
    // The mount is there as the rider sits on it, not some frames later.
    m_pMountActor->DirectQueryResource();
    // A reused actor may still be where it was last placed, so it is put at the rider again.
    m_pMountActor->SetPosition(m_Pos);
    m_pMountActor->SetRotation(m_Rot);
    TransferMotionSector();
    uint16_t box[4];
    GetDefaultBoundingBoxData(box, 1, boxKind);
    m_byMountLink = uint8_t(boxKind);
    SetRideCollision(box);
    return 0;
    K_GUARD_END(u"KPawnBase::Riding")
}

// Gives the pawn its motion and box on foot. The mount actor and m_nRideItemID are left to the
// caller, which clears them after this.
void KPawnBase::Dismount() {
    K_GUARD_BEGIN
    TransferMotionSector();
    uint16_t box[4];
    GetDefaultBoundingBoxData(box, 0, 0);
    SetRideCollision(box);
    K_GUARD_END(u"KPawnBase::Dismount")
}

// Changes the pawn's collision box without leaving the octree out of date. Without a level there
// is nothing to file, so the box alone is set.
void KPawnBase::SetRideCollision(const uint16_t box[4]) {
    K_GUARD_BEGIN
    KLevel* level = dynamic_cast<KLevel*>(m_pLevel);
    if (!level) {
        SetupCollectionData(box);
        return;
    }
    // Only a pawn the level lists is filed in its octree (a doll or a pawn
    // on its way in is not: taking it out would be the level's fatal error).
    const bool listed = level->ListsKActor(this);
    // The pawn must come out before its box changes and go back after, because the octree files it
    // by the space it takes up.
    if (listed) level->UnRegKActor(this);
    SetupCollectionData(box);
    if (listed) level->RegKActor(this, 1);
    // The main player's view rises with the box: box[0] of 200 gives 200 / 10 * 0.3 = 6.
    if (m_bMainPlayer && g_pActiveViewport)
        g_pActiveViewport->SetChasingOffset(KVector3{0.0f, 0.0f, float(box[0]) / 10.0f * 0.3f});
    K_GUARD_END(u"KPawnBase::SetRideCollision")
}

// Attachment 7 decides when it is there and 6 otherwise. With neither, the weapon counts as
// hidden.
int KPawnBase::IsWeaponHidden() const {
    K_GUARD_BEGIN
    if (m_apAttachment[7]) return m_apAttachment[7]->m_bHide;
    if (m_apAttachment[6]) return m_apAttachment[6]->m_bHide;
    return 1;
    K_GUARD_END(u"KPawnBase::IsWeaponHidden")
}

// A non-zero restriction hides the weapon. Zero shows it again, except on mount 5121, where a
// weapon that is already hidden stays hidden. This reads m_nRideItemID, so callers must call it
// before they change that id. The member is 0 while HideWeapon runs and takes the new value last.
void KPawnBase::SetRideRestriction(int32_t restriction) {
    K_GUARD_BEGIN
    constexpr int32_t kWeaponHidingMount = 5121;
    m_nRideRestriction = 0;
    if (restriction)
        HideWeapon(1);
    else
        HideWeapon(m_nRideItemID == kWeaponHidingMount && IsWeaponHidden() ? 1 : 0);
    m_nRideRestriction = restriction;
    K_GUARD_END(u"KPawnBase::SetRideRestriction")
}

// Compares the message's item with the one ridden. A different item mounts, item 0 dismounts, and
// the same item refreshes colour and speed. Apart from a short payload, every path returns 0,
// including those that change nothing.
int KPawnBase::S2CUpdateRidingInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    SRidingInfoRecord riding;
    if (!riding.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPawnBase::S2CUpdateRidingInfo", 4, int32_t(message.Size()),
                                                      LeastRecordBytes<SRidingInfoRecord>());
    const uint8_t c1 = riding.byColor1, c2 = riding.byColor2, c3 = riding.byColor3;
    const int32_t item = riding.nItemID;
    const float bonus = float(riding.byBonus);
    // A new mount (first) or the one ridden (second): an item the table
    // lacks or that is no mount shows its debug line and changes nothing.
    auto mountData = [&](const SITEMATTR*& attr, bool ridden) -> bool {
        attr = nullptr;
        if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(uint32_t(item), attr) != 0 || !attr) {
            CLogManager::Instance()->LogMessage(LOG_NOTICE, kFightLogCategory,
                                                u"KPawnBase::S2CUpdateRidingInfo() no item %d\n", item);
            CharacterTables::ShowDebugText(ridden ? u"Debug：S2CUpdateRidingInfo()2 GetItemData"
                                                  : u"Debug：S2CUpdateRidingInfo() GetItemData");
            return false;
        }
        if (attr->wClassify != kMountItemClass) {
            CLogManager::Instance()->LogMessage(LOG_NOTICE, kFightLogCategory,
                                                u"KPawnBase::S2CUpdateRidingInfo() item %d is no mount\n", item);
            CharacterTables::ShowDebugText(ridden ? u"Debug：S2CUpdateRidingInfo()2 wClassify"
                                                  : u"Debug：S2CUpdateRidingInfo() wClassify");
            return false;
        }
        return true;
    };
    // The main player's dolls show the mount, and the shortcut bar weighs
    // every entry again (skills that need or forbid riding).
    auto refreshMainPlayer = [](const KPlayerFace& rider) {
        // An empty face, as other pawns have here, stops at this test, so callers need not check
        // first.
        if (!rider || !rider.IsMainPlayer()) return;
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdatePlayerDollUI(rider.Get());
        if (CPlayerShortcut* bar = rider.GetPlayerShortcut()) bar->RefreshShortcutStateAll(6);
    };
    // A missing argument reads as 0, so short records are allowed. Used here are 0 for the speed,
    // 2 to 4 for the colour, 5 for the restriction and 6 for the box kind.
    auto arg = [](const SITEMATTR* attr, size_t i) { return i < attr->pnArgument.size() ? attr->pnArgument[i] : 0; };
    auto colourOf = [&](const SITEMATTR* attr) -> uint32_t {
        // One non-zero byte is enough for the message's colour to replace the item's whole colour:
        // 0, 0x80, 0 gives 0x008000FF. With all three 0 the item's arguments are used, cut to a
        // byte each, so 300 counts as 44.
        if (c1 || c2 || c3) return 0xFFu | uint32_t(c1) << 8 | uint32_t(c2) << 16 | uint32_t(c3) << 24;
        return 0xFFu | uint32_t(arg(attr, 2) & 0xFF) << 8 | uint32_t(arg(attr, 3) & 0xFF) << 16 |
               uint32_t(arg(attr, 4) & 0xFF) << 24;
    };
    // A player leaves its fight state on any change of mount, and stands to
    // mount; other pawns have no player state.
    const KPlayerFace player = GetActorKind() == kPlayerActorKind ? KPlayerFace::Of(this) : KPlayerFace();
    KPlayerController* playerController = player ? player.GetPlayerController() : nullptr;
    if (item != m_nRideItemID) {
        if (playerController) playerController->IntoFightState(m_Pos, 0);
        if (item == 0) {
            if (IsRiding()) {
                // The order matters: SetRideRestriction still needs the old item id, and the actor
                // is destroyed before its pointer is dropped. The refresh comes last, so the dolls
                // and shortcuts see the pawn on foot.
                SetRideRestriction(0);
                Dismount();
                m_nRideItemID = 0;
                if (m_pMountActor && !m_pMountActor->IsDestroyed()) m_pMountActor->Destroy();
                m_pMountActor = nullptr;
                refreshMainPlayer(player);
            }
            return 0;
        }
        // One mount is not swapped for another directly; an item 0 message has to end the ride
        // first.
        if (IsRiding()) return 0;
        const SITEMATTR* attr = nullptr;
        if (!mountData(attr, false)) return 0;
        if (playerController) playerController->SetCurrentState(2, 1, 0.0f);
        // Argument 5 is inverted: 0, or none at all, restricts the rider and hides the weapon. It
        // runs before m_nRideItemID takes the new item.
        SetRideRestriction(arg(attr, 5) == 0 ? 1 : 0);
        // Items with flag 0x20 use their resource names as they stand. For the others the names
        // depend on the rider's character type, which only a player has.
        if (CItemManager::Instance()->CheckItemUseFlag(uint32_t(item), 0x20)) {
            Riding(attr->strResourceName1, attr->strResourceName2, attr->strResourceName3, arg(attr, 6));
        } else if (player) {
            // A mount without its own form for every body takes the rider's
            // character-type packages.
            KBasicString anim = attr->strResourceName1, mesh = attr->strResourceName2,
                         material = attr->strResourceName3;
            // Types above 9 use the packages of type 0, so 12 becomes 0.
            const uint8_t type = player.GetCharacterType() <= 9 ? player.GetCharacterType() : 0;
            CItemManager::AutoRenameItemResource(anim, type);
            CItemManager::AutoRenameItemResource(mesh, type);
            CItemManager::AutoRenameItemResource(material, type);
            Riding(anim, mesh, material, arg(attr, 6));
        } else {
            return 0;
        }
        m_nRideItemID = item;
        // Must come after Riding, which creates the actor and sets the neutral colour over any
        // earlier one.
        SetHorseColor(colourOf(attr));
        SetRideSpeed(float(arg(attr, 0)) + bonus);
        refreshMainPlayer(player);
        return 0;
    }
    // Item 0 with nothing ridden: there is no mount to update.
    if (item == 0) return 0;
    const SITEMATTR* attr = nullptr;
    if (!mountData(attr, true)) return 0;
    uint32_t now = 0;
    const uint32_t wanted = colourOf(attr);
    // A colour from the message is set when the mount has none enabled or a different one; an
    // equal one is left alone. The item's own colour is set without comparing.
    if (!(c1 || c2 || c3) || GetHorseColor(now) != 0 || now != wanted) SetHorseColor(wanted);
    // The bonus can change while the item stays the same, so the speed is set anew: a base of 50
    // with a bonus of 10 gives 60.
    SetRideSpeed(float(arg(attr, 0)) + bonus);
    return 0;
    K_GUARD_END(u"KPawnBase::S2CUpdateRidingInfo")
}
