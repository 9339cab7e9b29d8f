/*
 * Keeps the table of target signs of a team or raid, shows each sign over its holder's head and
 * draws it on the mini, large and raid maps. Leader requests go out to the server and do not
 * change the table; it changes when server messages reach ProcRecvTeamSignCommand, which checks a
 * running sequence number and asks for the whole table after a gap. Each slot keeps its holder's
 * id plus, per map, a position and a ready flag. Pawn moves, UpdateMapRenderData and team member
 * states fill those positions, and the render methods draw just the slots whose flag is set.
 */
#include "team/TeamSignManager.h"

#include "actors/KActor.h"
#include "input/KControllerBase.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/EngineSettings.h"
#include "core/KColor.h"
#include "render/KRenderInterface.h"

#include "base/KPlayerFace.h"
#include "base/PawnHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/TeamMapHooks.h"
#include "base/TeamPawnHooks.h"
#include "character/HeadInfo.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

REGISTER_KSINGLETON(CTeamSignManager);

// A free slot is told by kEmptyActorId; the code here compares with that constant, not with zero.
STeamSignSlot::STeamSignSlot() : m_qwActorId(CTeamSignManager::kEmptyActorId) {}

// The slot owns its picture string, which Init allocates. Destroy sets the pointer to null after
// deleting, so the delete here then does nothing.
STeamSignSlot::~STeamSignSlot() {
    delete m_pPicture;
    m_pPicture = nullptr;
}

// One table for the whole program, not tied to the manager's instance. It outlives the singleton,
// which is why Destroy empties the slots by hand.
STeamSignSlot CTeamSignManager::s_aTeamSignSlots[CTeamSignManager::kTeamSignCount];

namespace {

constexpr int32_t kSignSignLogCategory = 13;
constexpr uint8_t kSignSignRoute = 2, kSignSignMainType = 62;

// Reads eight bytes, lowest first, whatever the host's byte order or the pointer's alignment: 01
// 02 and six zeros give 0x0201 = 513. The cast comes before the shift because shifting an int by
// 32 or more is undefined. The caller must have checked that eight bytes are there.
uint64_t SignU64At(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

// The bridge takes the id as a low and a high 32-bit half. Null means no bridge or no such actor,
// so callers must test the result.
KActor* SignFindActor(uint64_t id) {
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1) return nullptr;
    return actor;
}

void SignShowLine(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// Without a main player the answer is false, so no leader request can go out before one exists.
bool SignIsLeader() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main && main.CheckPlayerIsLeader();
}

// Folds the send result to -1 for a failure and 0 for anything else, the same codes the C2S
// methods return.
int SignSend(const CMessageWriter& message) { return SendGameMessage(message, false) < 0 ? -1 : 0; }

// Drops the flags but leaves the old positions in place; a position has a meaning only while its
// flag is set.
void SignClearReady(STeamSignSlot& slot) { slot.m_nMiniMapReady = slot.m_nLargeMapReady = slot.m_nRaidMapReady = 0; }

// Logs the bad value and returns -1, so that a message handler can reject its input in one
// statement.
int SignDropSlot(const char16_t* text, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kSignSignLogCategory, text, value);
    return -1;
}

}  // namespace

// Returns 0 with the feature switched off too. The slots then get no pictures, and the other
// methods test m_bEnabled before they act on messages, requests or map updates.
int CTeamSignManager::Init() {
    K_GUARD_BEGIN
    m_bEnabled = CSysFunctionManager::IsSwitchOn(FO_ENABLETEAMSIGN) ? 1 : 0;
    // No number is trusted until a full table (command 3) has arrived: the first single change
    // received before that leads to a request for the table.
    m_bySequence = 0;
    m_bSequenceKnown = 0;
    if (!m_bEnabled) return 0;
    ClearAllTeamSigns();
    for (int32_t slot = 0; slot < kTeamSignCount; ++slot) {
        // The old string is deleted first, so running Init again does not leak the pictures of the
        // earlier run.
        delete s_aTeamSignSlots[slot].m_pPicture;
        s_aTeamSignSlots[slot].m_pPicture = new KBasicString(SignPicture(slot));
    }
    return 0;
    K_GUARD_END(u"CTeamSignManager::Init")
}

// Frees the slots without touching the signs on head infos; ClearAllTeamSigns is the method that
// takes those off.
void CTeamSignManager::Destroy() {
    K_GUARD_BEGIN
    for (STeamSignSlot& slot : s_aTeamSignSlots) {
        delete slot.m_pPicture;
        slot.m_pPicture = nullptr;
        slot.m_qwActorId = kEmptyActorId;
    }
    ClearMapRenderData();
    // Must stay last: the object is given up here, and no member may be used afterwards.
    DeleteSelf();
    K_GUARD_END(u"CTeamSignManager::Destroy")
}

// The pictures follow the number keys' order, with the tenth slot as 0: slot 0 gives POINT11, slot
// 8 gives POINT19 and slot 9 gives (9 + 1) % 10 = 0, so POINT10.
KBasicString CTeamSignManager::SignPicture(int32_t slot) {
    K_GUARD_BEGIN
    KBasicString name;
    name.sprintf(u"MINIMAP02.POINT1%d", (slot + 1) % kTeamSignCount);
    return name;
    K_GUARD_END(u"CTeamSignManager::SignPicture")
}

// Commands 0 and 1 set and remove one sign and must follow the sequence; command 3 replaces the
// whole table and sets the sequence anew. A return of 0 means the message was well formed, even
// when a sequence gap kept it from being applied.
int CTeamSignManager::ProcRecvTeamSignCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (!m_bEnabled || message.Remaining() < 1) return -1;
    const uint8_t* p = message.Current();
    const size_t size = message.Remaining();
    switch (byCmdType) {
    case 0:
        // The layout is the id in bytes 0-7, the slot in byte 8 and the sequence in byte 9; the
        // last two bytes are not read.
        if (size != 12) return -1;
        // The slot is tested before the sequence. A message dropped here does not advance the
        // number, so the next one looks like a gap and brings the full table.
        if (p[8] >= kTeamSignCount) return SignDropSlot(u"CTeamSignManager 62/0: slot %d; dropped\n", p[8]);
        if (CheckSequenceNumber(p[9])) RegisterTeamSign(SignU64At(p), p[8]);
        return 0;
    case 1:
        // Here the slot is byte 0 and the sequence byte 1, with two bytes unread.
        if (size != 4) return -1;
        if (p[0] >= kTeamSignCount) return SignDropSlot(u"CTeamSignManager 62/1: slot %d; dropped\n", p[0]);
        if (CheckSequenceNumber(p[1])) UnRegisterTeamSign(p[0]);
        return 0;
    case 3: {
        const size_t n = p[0];
        // A head of 4 bytes is followed by 12 per sign: two signs need 28 bytes, the second
        // starting at byte 16 with its slot in byte 24. Longer payloads are accepted. The size
        // test also covers the read of p[1] below.
        if (n > size_t(kTeamSignCount) || size < 4 + 12 * n)
            return SignDropSlot(u"CTeamSignManager 62/3: %d signs past the payload (10 at most); dropped\n", int32_t(n));
        // The table must be empty before it is refilled: RegisterTeamSign treats an id already in
        // the same slot as a request to take the sign off, so unchanged signs would vanish.
        ClearAllTeamSigns();
        for (size_t i = 0; i < n; ++i) RegisterTeamSign(SignU64At(p + 4 + 12 * i), p[4 + 12 * i + 8]);
        // Later single changes are counted from this number: with 7 here, the next one must carry
        // 8.
        m_bySequence = p[1];
        m_bSequenceKnown = 1;
        return 0;
    }
    default:
        return GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_LogLine, u"CTeamSignManager eCommand=", byCmdType);
    }
    K_GUARD_END(u"CTeamSignManager::ProcRecvTeamSignCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_TeamSign, CTeamSignManager, ProcRecvTeamSignCommand);

// Returns 1 when the change may be applied. Otherwise the change is lost on purpose, and the full
// table requested here brings the state up to date.
int32_t CTeamSignManager::CheckSequenceNumber(uint8_t sequence) {
    K_GUARD_BEGIN
    if (m_bSequenceKnown && sequence == uint8_t(m_bySequence + 1)) {
        m_bySequence = sequence;
        return 1;
    }
    // Stays unknown until command 3 arrives, so further single changes are refused meanwhile, each
    // sending another request.
    m_bSequenceKnown = 0;
    C2STeamSignData();
    return 0;
    K_GUARD_END(u"CTeamSignManager::CheckSequenceNumber")
}

// kTeamSignCount stands for "not found" and is also the answer while the feature is off. Callers
// must test for it before using the result as an index.
int32_t CTeamSignManager::FindTeamSignIndex(uint64_t id) const {
    K_GUARD_BEGIN
    if (!m_bEnabled) return kTeamSignCount;
    for (int32_t slot = 0; slot < kTeamSignCount; ++slot)
        if (s_aTeamSignSlots[slot].m_qwActorId == id) return slot;
    return kTeamSignCount;
    K_GUARD_END(u"CTeamSignManager::FindTeamSignIndex")
}

// Players and NPCs can carry a sign; a null actor or one of another kind gives 0.
int32_t CTeamSignManager::CheckTargetSignable(const KActor* actor) {
    K_GUARD_BEGIN
    if (!actor) return 0;
    const uint32_t kind = const_cast<KActor*>(actor)->GetActorKind();
    return kind == SPawnHooks::kPlayerActorKind || SPawnHooks::IsNPCKind(kind) ? 1 : 0;
    K_GUARD_END(u"CTeamSignManager::CheckTargetSignable")
}

// The raid goes first: while the player is in one, its answer is final and the team is not asked.
// With neither, nobody counts as a member.
int32_t CTeamSignManager::IsTheSameTeamOrRaid(uint64_t id) {
    K_GUARD_BEGIN
    if (CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid()) return CRAIDManager::Instance()->IsSameRAID(id);
    if (CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam()) return CTeamManager::Instance()->IsTeamMember(id);
    return 0;
    K_GUARD_END(u"CTeamSignManager::IsTheSameTeamOrRaid")
}

// Writes the sign to the head info of the pawn with this id, or does nothing if that pawn cannot
// be found. The slot table is not changed here.
void CTeamSignManager::SetHeadInfoTeamSign(uint64_t id, int32_t sign) {
    K_GUARD_BEGIN
    KActor* actor = SignFindActor(id);
    KPawnBase* pawn = actor && SPawnHooks::IsPawnKind(actor->GetActorKind()) ? SPawnHooks::PawnOf(actor) : nullptr;
    // The main player's current target serves as a second source when the lookup finds no pawn,
    // but only if its id is the one asked for.
    if (!pawn) {
        const KPlayerFace main = KPlayerFace::MainPlayer();
        KPawnBase* target = main ? main.GetTargetPawn() : nullptr;
        if (target && uint64_t(SPawnHooks::ActorOf(target)->m_nObjectID) == id) pawn = target;
    }
    if (!pawn) return;
    if (CHeadInfo* head = STeamPawnHooks::HeadInfoOf(pawn)) head->SetTeamSign(sign);
    K_GUARD_END(u"CTeamSignManager::SetHeadInfoTeamSign")
}

// Answers 1 when the sign on the head info is backed by the slot table. If the slot has another
// holder or the number is out of range, the head info loses its sign.
int32_t CTeamSignManager::CheckRegisteredTeamSign(KActor* pawn) {
    K_GUARD_BEGIN
    KPawnBase* owner = SPawnHooks::PawnOf(pawn);
    CHeadInfo* head = owner ? STeamPawnHooks::HeadInfoOf(owner) : nullptr;
    if (!head) return 0;
    const int32_t sign = head->m_nTeamSign;
    if (sign >= 0 && sign < kTeamSignCount && s_aTeamSignSlots[sign].m_qwActorId == uint64_t(pawn->m_nObjectID))
        return 1;
    // Most head infos carry no sign: their line is only read, not written
    // again with the same value every frame.
    if (sign != CHeadInfo::kNoTeamSign) head->m_nTeamSign = CHeadInfo::kNoTeamSign;
    return 0;
    K_GUARD_END(u"CTeamSignManager::CheckRegisteredTeamSign")
}

void CTeamSignManager::ClearMapRenderData() {
    K_GUARD_BEGIN
    for (STeamSignSlot& slot : s_aTeamSignSlots) SignClearReady(slot);
    K_GUARD_END(u"CTeamSignManager::ClearMapRenderData")
}

// Also run by Init and before a full table is stored.
void CTeamSignManager::ClearAllTeamSigns() {
    K_GUARD_BEGIN
    for (STeamSignSlot& slot : s_aTeamSignSlots) {
        // The head sign goes first, because the id is the only way to find the pawn and the next
        // line overwrites it.
        if (slot.m_qwActorId != kEmptyActorId) SetHeadInfoTeamSign(slot.m_qwActorId, CHeadInfo::kNoTeamSign);
        slot.m_qwActorId = kEmptyActorId;
    }
    ClearMapRenderData();
    K_GUARD_END(u"CTeamSignManager::ClearAllTeamSigns")
}

// Frees one slot and its map flags, so a later holder is not drawn at the position of the earlier
// one. An already free slot is harmless.
void CTeamSignManager::UnRegisterTeamSign(int32_t slot) {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= kTeamSignCount) return;
    STeamSignSlot& s = s_aTeamSignSlots[slot];
    if (s.m_qwActorId != kEmptyActorId) SetHeadInfoTeamSign(s.m_qwActorId, CHeadInfo::kNoTeamSign);
    s.m_qwActorId = kEmptyActorId;
    SignClearReady(s);
    K_GUARD_END(u"CTeamSignManager::UnRegisterTeamSign")
}

// Keeps two rules: one holder per slot and one slot per holder. Moving an actor from slot 2 to
// slot 5 frees slot 2, then frees slot 5 from its old holder, and only then writes sign 5. The new
// sign must come last, since freeing slot 2 sets the same head info to no sign.
void CTeamSignManager::RegisterTeamSign(uint64_t id, int32_t slot) {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= kTeamSignCount) return;
    // Setting the sign an actor already has works as a toggle and takes it off.
    if (s_aTeamSignSlots[slot].m_qwActorId == id) {
        UnRegisterTeamSign(slot);
        return;
    }
    for (int32_t other = 0; other < kTeamSignCount; ++other)
        if (other != slot && s_aTeamSignSlots[other].m_qwActorId == id) UnRegisterTeamSign(other);
    if (s_aTeamSignSlots[slot].m_qwActorId != kEmptyActorId) UnRegisterTeamSign(slot);
    // The maps place the sign with their next update.
    SetHeadInfoTeamSign(id, slot);
    // The id is stored even if no pawn was found above: the slot is taken, and the maps can place
    // the sign once the actor turns up.
    s_aTeamSignSlots[slot].m_qwActorId = id;
    K_GUARD_END(u"CTeamSignManager::RegisterTeamSign")
}

// The slot is narrowed to one byte without a range test here, so the caller must pass a valid one,
// as LeaderRegisterTeamSign does.
int CTeamSignManager::C2SRegisterTeamSign(uint64_t id, int32_t slot) {
    K_GUARD_BEGIN
    if (!m_bEnabled || !SignIsLeader()) return -1;
    // Without a known sequence the table is requested instead. The sign request itself is not
    // kept, so it has to be made again.
    if (!m_bSequenceKnown) return C2STeamSignData();
    CMessageWriter message;
    WriteProtoHeader(message, kSignSignRoute, kSignSignMainType, 0);
    message.WriteU64(id);
    message.WriteU8(uint8_t(slot));
    // Carries the last number received and does not advance it; only CheckSequenceNumber and a
    // full table do that.
    message.WriteU8(m_bySequence);
    message.WriteZeros(2);
    return SignSend(message);
    K_GUARD_END(u"CTeamSignManager::C2SRegisterTeamSign")
}

int CTeamSignManager::C2SUnRegisterTeamSign(int32_t slot) {
    K_GUARD_BEGIN
    if (!m_bEnabled || !SignIsLeader()) return -1;
    if (!m_bSequenceKnown) return C2STeamSignData();
    CMessageWriter message;
    WriteProtoHeader(message, kSignSignRoute, kSignSignMainType, 1);
    message.WriteU8(uint8_t(slot));
    message.WriteU8(m_bySequence);
    message.WriteZeros(2);
    return SignSend(message);
    K_GUARD_END(u"CTeamSignManager::C2SUnRegisterTeamSign")
}

// Open to every member, not just the leader, since any client can miss a change and need the
// table.
int CTeamSignManager::C2STeamSignData() {
    K_GUARD_BEGIN
    if (!m_bEnabled) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, kSignSignRoute, kSignSignMainType, 2);
    // The 124 bytes equal 4 + 12 * 10, the length command 3 has with all ten signs.
    message.WriteZeros(124);
    return SignSend(message);
    K_GUARD_END(u"CTeamSignManager::C2STeamSignData")
}

// Turns a leader's choice into a request. The same slot and target again asks for removal,
// anything else for registration; the local table waits for the server's reply.
int CTeamSignManager::LeaderRegisterTeamSign(int32_t slot, uint64_t targetId, int32_t /*spare*/) {
    K_GUARD_BEGIN
    if (!m_bEnabled) return -1;
    if (!CTeamManager::Exists() || !CTeamManager::Instance()->IsInTeam()) {
        SignShowLine(50300);
        return -1;
    }
    KActor* target = nullptr;
    // An empty id means the main player's current target. That target is already at hand, so it
    // skips the lookup and resource tests of the other branch.
    if (targetId == kEmptyActorId) {
        const KPlayerFace main = KPlayerFace::MainPlayer();
        target = main ? SPawnHooks::ActorOf(main.GetTargetPawn()) : nullptr;
        if (!target) {
            SignShowLine(50301);
            return -1;
        }
        if (!SignIsLeader()) {
            SignShowLine(50302);
            return -1;
        }
        targetId = uint64_t(target->m_nObjectID);
        // A slot out of range means the one the target already holds. With slot 10 and a target in
        // slot 3, slot becomes 3 and the request below is a removal; a target without a sign ends
        // here with -1.
        if (slot >= kTeamSignCount || slot < 0) slot = FindTeamSignIndex(targetId);
        if (slot >= kTeamSignCount) return -1;
        if (!CheckTargetSignable(target)) return -1;
    } else {
        if (!SignIsLeader()) {
            SignShowLine(50302);
            return -1;
        }
        if (slot >= kTeamSignCount || slot < 0) slot = FindTeamSignIndex(targetId);
        if (slot >= kTeamSignCount) return -1;
        target = SignFindActor(targetId);
        if (!target || !target->PossessResource() || !SPawnHooks::IsPawnKind(target->GetActorKind()) ||
            !CheckTargetSignable(target))
            return -1;
    }
    if (s_aTeamSignSlots[slot].m_qwActorId == targetId) return C2SUnRegisterTeamSign(slot);
    return C2SRegisterTeamSign(targetId, slot);
    K_GUARD_END(u"CTeamSignManager::LeaderRegisterTeamSign")
}

// The holder's pawn goes but its slot stays: only the map positions are dropped, and
// UpdateMapRenderData can place the sign again when the actor is found.
void CTeamSignManager::TeamSignProcessWhenPawnBaseDestroy(KActor* pawn) {
    K_GUARD_BEGIN
    if (!pawn || pawn->m_nObjectID == -1) return;
    const uint64_t id = uint64_t(pawn->m_nObjectID);
    for (STeamSignSlot& slot : s_aTeamSignSlots)
        if (slot.m_qwActorId == id) SignClearReady(slot);
    K_GUARD_END(u"CTeamSignManager::TeamSignProcessWhenPawnBaseDestroy")
}

// With missingOnly set, only maps whose flag is clear are filled; otherwise each available map
// gets the new position. The index is used unchecked, so it must be a valid slot.
void CTeamSignManager::PlaceSignOnMaps(int32_t index, float worldX, float worldY, bool missingOnly) {
    K_GUARD_BEGIN
    STeamSignSlot& slot = s_aTeamSignSlots[index];
    if (STeamMapHooks::HasMap(STeamMapHooks::eMiniMap) && (!missingOnly || !slot.m_nMiniMapReady)) {
        STeamMapHooks::ToMapPos(STeamMapHooks::eMiniMap, worldX, worldY, slot.m_aMiniMapPos[0], slot.m_aMiniMapPos[1]);
        slot.m_nMiniMapReady = 1;
    }
    if (STeamMapHooks::HasMap(STeamMapHooks::eLargeMap) && (!missingOnly || !slot.m_nLargeMapReady)) {
        STeamMapHooks::ToMapPos(STeamMapHooks::eLargeMap, worldX, worldY, slot.m_aLargeMapPos[0], slot.m_aLargeMapPos[1]);
        slot.m_nLargeMapReady = 1;
        // Members on another line or map leave the zone map.
        UpdateMap_TeamMemberPos();
    }
    // The raid map is served only while shown. Until then its flag can stay clear, and
    // UpdateMapRenderData keeps visiting the slot.
    if (STeamMapHooks::MapShown(STeamMapHooks::eRaidMap) && (!missingOnly || !slot.m_nRaidMapReady)) {
        STeamMapHooks::ToMapPos(STeamMapHooks::eRaidMap, worldX, worldY, slot.m_aRaidMapPos[0], slot.m_aRaidMapPos[1]);
        slot.m_nRaidMapReady = 1;
    }
    K_GUARD_END(u"CTeamSignManager::PlaceSignOnMaps")
}

void CTeamSignManager::UpdateMap_PawnPos(KActor* pawn) {
    K_GUARD_BEGIN
    // Called for every pawn's every move: the cheap tests first. The ten
    // slots' ids are read before the pawn's kind (a virtual call), which only
    // the few signed pawns need.
    if (!m_bEnabled || !pawn || pawn->m_nObjectID == -1) return;
    const uint64_t id = uint64_t(pawn->m_nObjectID);
    const int32_t slot = FindTeamSignIndex(id);
    if (slot >= kTeamSignCount) return;
    const uint32_t kind = pawn->GetActorKind();
    if (kind != SPawnHooks::kPlayerActorKind && !SPawnHooks::IsNPCKind(kind)) return;
    // The sign the pawn's head info shows must be that slot's: a head info
    // left with an old sign does not move the slot's new holder.
    KPawnBase* owner = SPawnHooks::PawnOf(pawn);
    CHeadInfo* head = owner ? STeamPawnHooks::HeadInfoOf(owner) : nullptr;
    // A holder that neither raid nor team counts as a member is not placed on the maps, though it
    // keeps the sign over its head.
    if (!head || head->m_nTeamSign != slot || !IsTheSameTeamOrRaid(id)) return;
    PlaceSignOnMaps(slot, pawn->m_Pos.x, pawn->m_Pos.y, false);
    K_GUARD_END(u"CTeamSignManager::UpdateMap_PawnPos")
}

// Fills the gaps that pawn moves leave, such as a signed actor that stands still or a map opened
// later.
void CTeamSignManager::UpdateMapRenderData() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!m_bEnabled || !g_bConnectToServer || !main) return;
    for (int32_t i = 0; i < kTeamSignCount; ++i) {
        const STeamSignSlot& slot = s_aTeamSignSlots[i];
        const uint64_t id = slot.m_qwActorId;
        if (id == kEmptyActorId || !IsTheSameTeamOrRaid(id)) continue;
        if (slot.m_nMiniMapReady && slot.m_nLargeMapReady && slot.m_nRaidMapReady) continue;
        KActor* actor = SignFindActor(id);
        // An actor whose resources are not there counts as not found, which gives the current
        // target a chance below.
        if (actor && !actor->PossessResource()) actor = nullptr;
        if (!actor) {
            KActor* target = SPawnHooks::ActorOf(main.GetTargetPawn());
            if (target && uint64_t(target->m_nObjectID) == id) actor = target;
        }
        if (!actor) continue;
        PlaceSignOnMaps(i, actor->m_Pos.x, actor->m_Pos.y, true);
    }
    K_GUARD_END(u"CTeamSignManager::UpdateMapRenderData")
}

// Places signed team members on the large map from the server's states, so they need no pawn on
// this client. Returns how many were placed.
int32_t CTeamSignManager::UpdateMap_TeamMemberPos() {
    K_GUARD_BEGIN
    if (!m_bEnabled || !g_bConnectToServer) return 0;
    CTeamManager* team = CTeamManager::Exists() ? CTeamManager::Instance() : nullptr;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!STeamMapHooks::MapShown(STeamMapHooks::eLargeMap) || !team || !main) return 0;
    const int32_t count = team->GetMemberRecordCount();
    if (count <= 0) return 0;
    const int32_t own = team->FindMemberInfoIndex(main.GetObjectID());
    if (own < 0 || own >= count) return 0;
    // The player's own record gives the map to compare with. Info and state are parallel arrays,
    // both indexed by the member's position.
    const int32_t mapId = team->m_aMemberState[own].nMapID;
    int32_t placed = 0;
    for (int32_t g = 0; g < count; ++g) {
        if (g == own) continue;
        const CTeamManager::SMemberInfo& info = team->m_aMemberInfo[g];
        const CTeamManager::SMemberState& state = team->m_aMemberState[g];
        const int32_t index = FindTeamSignIndex(info.qwUID);
        if (index >= kTeamSignCount) continue;
        STeamSignSlot& slot = s_aTeamSignSlots[index];
        if (int32_t(info.byBranch) != main.GetBranchNumber() || state.nMapID != mapId) {
            // Clearing the flag hides the sign at once; the slot keeps its holder for when that
            // member comes back.
            slot.m_nLargeMapReady = 0;
            continue;
        }
        // The states give server map coordinates, whose origin is the map's corner.
        float cx = 0.0f, cy = 0.0f;
        CMapManager::TransToMapCenterPos(state.fX, state.fY, cx, cy);
        STeamMapHooks::ToMapPos(STeamMapHooks::eLargeMap, cx, cy, slot.m_aLargeMapPos[0], slot.m_aLargeMapPos[1]);
        slot.m_nLargeMapReady = 1;
        ++placed;
    }
    return placed;
    K_GUARD_END(u"CTeamSignManager::UpdateMap_TeamMemberPos")
}

namespace {

// Draws the signs whose position on one map is ready, where the map's view
// puts them.
void RenderSigns(const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha,
                 int32_t STeamSignSlot::*ready, int32_t (STeamSignSlot::*pos)[2]) {
    // The two member pointers choose the map: one function reads the mini, large or raid fields of
    // a slot, depending on the caller.
    if (!g_KRenderInterface) return;
    const KColor white(alpha, 255, 255, 255);
    for (const STeamSignSlot& slot : CTeamSignManager::s_aTeamSignSlots) {
        if (!(slot.*ready) || slot.m_qwActorId == CTeamSignManager::kEmptyActorId) continue;
        if (!slot.m_pPicture || slot.m_pPicture->IsEmpty()) continue;
        int32_t x = 0, y = 0;
        // The view converts a map position to window coordinates and can refuse it, in which case
        // the sign is not drawn. The result is relative to origin, which is added below.
        if (!view.TeamSignWindowPos((slot.*pos)[0], (slot.*pos)[1], x, y)) continue;
        g_KRenderInterface->DrawTile(*slot.m_pPicture, 0.0f, 0.0f, float(origin.x + x), float(origin.y + y), 16.0f,
                                     16.0f, 1.0f, 1.0f, 0, &white, 0, 0, 1);
    }
}

}  // namespace

void CTeamSignManager::RenderMiniMapIcon(const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha) {
    K_GUARD_BEGIN
    RenderSigns(view, origin, alpha, &STeamSignSlot::m_nMiniMapReady, &STeamSignSlot::m_aMiniMapPos);
    K_GUARD_END(u"CTeamSignManager::RenderMiniMapIcon")
}

void CTeamSignManager::RenderLargeMapIcon(const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha) {
    K_GUARD_BEGIN
    RenderSigns(view, origin, alpha, &STeamSignSlot::m_nLargeMapReady, &STeamSignSlot::m_aLargeMapPos);
    K_GUARD_END(u"CTeamSignManager::RenderLargeMapIcon")
}

void CTeamSignManager::RenderRaidMapIcon(const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha) {
    K_GUARD_BEGIN
    RenderSigns(view, origin, alpha, &STeamSignSlot::m_nRaidMapReady, &STeamSignSlot::m_aRaidMapPos);
    K_GUARD_END(u"CTeamSignManager::RenderRaidMapIcon")
}
