// The pawn's skill states: the list, the server's 42/4 and 42/5 messages,
// the recomputation of everything derived from the states, the stacking
// and exclusion checks and the ban bits (docs/pawns.md, "Skill states").
// Server bytes are read only within the received length; a message that
// does not fit, names an unknown state or an index past the list, or asks
// for an unknown action is logged and dropped.
#include "pawn/KPawnBase.h"

#include <cstring>

#include "actors/KSkeletalMeshSection.h"
#include "base/ItemRecords.h"
#include "bridge/GameMessage.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "pawn/FightMessages.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/KStateBase.h"

namespace {

// Keeps the pawn's states in m_vecpSkillState, whose order matters because the server names a
// state by its position. A state enters through SetSkillState, which builds it from its
// StateManager record, and leaves through EndAndDestroy followed by an erase. Adding and ending
// change the list alone: S2CState and S2CUpdateSkillState call CalcAttr_StateChange afterwards,
// and that call rebuilds size, cast rate, bans, flags and materials from the whole list. The
// windows are refreshed last, so they read values that already match the list.
constexpr int32_t kStateLogCategory = 13;

// Null stands for both a missing manager and an id without a record, so callers test the result
// before any use.
SStateData* StateRecord(uint32_t id) {
    return CStateManager::Exists() ? CStateManager::Instance()->GetStateData(id) : nullptr;
}

// Silent: the pawn goes or the server lists the states anew (no lines, no
// end effects); otherwise the state ended, run out when expired.
void EndAndDestroy(KStateBase* state, int32_t silent, int32_t expired) {
    // The slot in m_vecpSkillState is left alone, so the caller must erase it right after or the
    // list keeps a pointer to a destroyed state.
    if (!state) return;
    state->EndState(silent, expired);
    // EndState comes first because it still needs the live object. The test keeps Destroy from
    // running a second time on a state that is already destroyed by then.
    if (!state->IsDestroyed()) state->Destroy();
}

// The record's material names while it overrides materials (kind 3); no
// copies, as the recomputation runs every frame.
bool MaterialNames(const SStateData& record, const KBasicString*& first, const KBasicString*& second) {
    // The outputs are written only when the result is true. They point into the record itself, so
    // they are valid no longer than the record; second may be null even then, and callers must
    // test it.
    if (record.byParamType != 3 || record.vecParamText.Count() < 1 || !record.vecParamText[0]) return false;
    first = record.vecParamText[0];
    second = record.vecParamText.Count() >= 2 ? record.vecParamText[1] : nullptr;
    return true;
}

}  // namespace

// Appends without looking for the same id, so a state can be listed twice. Derived values stay as
// they were until the caller runs CalcAttr_StateChange. Null means no record or no object, and the
// list is then unchanged.
KStateBase* KPawnBase::SetSkillState(uint16_t stateId, int16_t hp, int16_t mp, uint32_t casterLow,
                                     uint32_t casterHigh, int32_t start) {
    K_GUARD_BEGIN
    SStateData* record = StateRecord(stateId);
    if (!record) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kStateLogCategory,
                                            u"Status Data Error !!!, nStateID = %d !!!\n", int32_t(stateId));
        return nullptr;
    }
    auto* state = static_cast<KStateBase*>(KObject::CreateObject(KRUNTIME_CLASS(KStateBase)));
    if (!state) return nullptr;
    state->Setup(this, record, casterLow, casterHigh);
    // The per-effect values go in between Setup and InitState, so InitState can already read them.
    // Whatever a caller sets on the returned state, such as its remaining time, comes too late for
    // InitState.
    state->m_nValue1 = hp;
    state->m_nValue2 = mp;
    state->InitState(start);
    // Listed only after InitState: a GetSkillState call made while the state starts does not find
    // it yet.
    m_vecpSkillState.PushBack(state);
    return state;
    K_GUARD_END(u"KPawnBase::SetSkillState")
}

// Ends the states silently and does not recompute, so size, bans and flags keep their old values
// until the next CalcAttr_StateChange. Walking from the end keeps the indices still to be visited
// valid while slots are erased.
void KPawnBase::ClearSkillStates() {
    K_GUARD_BEGIN
    for (int32_t i = m_vecpSkillState.Count() - 1; i >= 0; --i) {
        EndAndDestroy(m_vecpSkillState[i], 1, 0);
        m_vecpSkillState.EraseAt(i);
    }
    K_GUARD_END(u"KPawnBase::ClearSkillStates")
}

void KPawnBase::Tick_SkillState(double dt) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecpSkillState.Count(); ++i)
        if (KStateBase* state = m_vecpSkillState[i]) state->Tick(dt);
    K_GUARD_END(u"KPawnBase::Tick_SkillState")
}

// With the same id listed twice the earliest entry is returned; GetSkillStateCountDown tells such
// entries apart by position.
KStateBase* KPawnBase::GetSkillState(uint16_t stateId) {
    K_GUARD_BEGIN
    for (KStateBase* state : m_vecpSkillState)
        if (state && state->GetStateID() == stateId) return state;
    return nullptr;
    K_GUARD_END(u"KPawnBase::GetSkillState")
}

// Both the position and the id must match, so an index left over from before a removal yields null
// instead of a different state that moved into the slot.
KStateBase* KPawnBase::GetSkillStateCountDown(uint16_t stateId, uint8_t index) {
    K_GUARD_BEGIN
    if (index >= m_vecpSkillState.Count()) return nullptr;
    KStateBase* state = m_vecpSkillState[index];
    return state && state->GetStateID() == stateId ? state : nullptr;
    K_GUARD_END(u"KPawnBase::GetSkillStateCountDown")
}

// Returns 1 when met, 0 when not and -1 for an unknown mode, so compare with 1 rather than testing
// for non-zero. An empty list A is met at once, whatever the mode and list B say.
int KPawnBase::NeededSkillStatesMet(const SSkillAttr& skill) {
    K_GUARD_BEGIN
    if (skill.vecNeedStateA.IsEmpty()) return 1;
    auto any = [this](const KVector<uint16_t>& ids) {
        for (uint16_t id : ids)
            if (GetSkillState(id)) return true;
        return false;
    };
    auto all = [this](const KVector<uint16_t>& ids) {
        for (uint16_t id : ids)
            if (!GetSkillState(id)) return false;
        return true;
    };
    // Example: A is {10, 11}, B is {20, 21} and the pawn has 10 and 21. Mode 0 gives 1, since 10
    // is enough; mode 1 gives 0, since 11 is missing; mode 2 also gives 0 until 11 is added. In
    // mode 2 an empty B is never met, because "any" finds nothing in it.
    switch (skill.wStateCheckMode) {
    case 0: return any(skill.vecNeedStateA) ? 1 : 0;
    case 1: return all(skill.vecNeedStateA) ? 1 : 0;
    case 2: return all(skill.vecNeedStateA) && any(skill.vecNeedStateB) ? 1 : 0;
    default: return -1;
    }
    K_GUARD_END(u"KPawnBase::NeededSkillStatesMet")
}

// Returns 0 when the new state may be added, otherwise a code for the reason. The first listed
// state that meets a rule decides, so both the list order and the order of the tests below affect
// the result.
int KPawnBase::CheckSkillStatePileResult(uint16_t stateId) {
    K_GUARD_BEGIN
    const SStateData* n = StateRecord(stateId);
    if (!n) return 1;
    for (KStateBase* listed : m_vecpSkillState) {
        const SStateData* e = listed ? listed->m_pStateData : nullptr;
        if (!e) continue;
        // The same state again adds its time to what remains: 100000 left plus 72800 makes 172800
        // and passes, one second more gives 2. The sum is taken in 64 bits so that long times
        // cannot wrap.
        if (e->wStateID == n->wStateID && n->wPileType == 6)
            return int64_t(listed->m_nRemainSec) + n->nContinueTime >= 172801 ? 2 : 0;
        // Here the limit comes from the record: with a maximum of 600, 500 left plus 100 passes
        // and plus 101 gives 5.
        if (e->wStateID == n->wStateID && n->wPileType == 8)
            return int64_t(listed->m_nRemainSec) + n->nContinueTime > n->nMaxPileTime ? 5 : 0;
        // Must stand before the group test below: an exclusive state of the group answers a type 6
        // newcomer with 1, where the later test would answer 3. Newcomers of other types go on to
        // the next listed state.
        if (e->wGroupID == n->wGroupID && e->bExclusive && e->wPileType == 3) {
            if (n->wPileType == 6) return 1;
            continue;
        }
        if (n->wPileType == 6 && e->wGroupID == n->wGroupID && e->wStateID != n->wStateID) return 3;
    }
    return 0;
    K_GUARD_END(u"KPawnBase::CheckSkillStatePileResult")
}

// The counterpart of the pile check for an exclusive newcomer of type 3: any listed state of its
// group refuses it with 4, the same state included. An unknown id gives 0 here, but 1 in
// CheckSkillStatePileResult.
int KPawnBase::CheckSkillStateExculsiveResult(uint16_t stateId) {
    K_GUARD_BEGIN
    const SStateData* n = StateRecord(stateId);
    if (!n || !n->bExclusive || n->wPileType != 3) return 0;
    for (KStateBase* listed : m_vecpSkillState)
        if (listed && listed->m_pStateData && listed->m_pStateData->wGroupID == n->wGroupID) return 4;
    return 0;
    K_GUARD_END(u"KPawnBase::CheckSkillStateExculsiveResult")
}

void KPawnBase::S2CSetBanState(uint8_t ban) {
    K_GUARD_BEGIN
    const uint8_t raised = uint8_t(ban & ~m_byBanState);
    if (raised & 0x08) OnBanAtk();
    if (raised & 0x10) OnBanMove();
    // Stored after the hooks, which therefore still see the previous bits. The whole byte is
    // replaced, so bits absent from the new value are lifted.
    m_byBanState = ban;
    K_GUARD_END(u"KPawnBase::S2CSetBanState")
}

float KPawnBase::GetNPCBaseScale() { return 1.0f; }

void KPawnBase::CalcAttr_StateChange() {
    K_GUARD_BEGIN
    const int32_t wasDisarmed = m_bDisarm;
    const int32_t wasTransparent = m_bTransparent;
    // Each total starts from its neutral value, so a state that has left the list drops out
    // without having to undo its share.
    float size = 1.0f;
    float cast = 1.0f;
    m_fRangeBonus = 0.0f;
    int32_t disarm = 0, transparent = 0, hitBlock = 0, materialOverride = 0;
    uint8_t ban = 0;
    uint16_t flags = 0;
    for (KStateBase* state : m_vecpSkillState) {
        const SStateData* r = state ? state->m_pStateData : nullptr;
        if (!r) continue;
        const KVector<int32_t>& p = r->vecFuncParam;
        const int32_t p0 = p.Count() > 0 ? p[0] : 0;
        switch (r->wStateFuncType) {
        // Percentages multiply: states of 150 and 50 give 1.5 * 0.5 = 0.75. Cast time in case 8
        // works the same way.
        case 3: size *= float(p0) * 0.01f; break;
        case 8: cast *= float(p0) * 0.01f; break;
        case 23: disarm = 1; break;
        case 24:
            // Set rather than summed, in tenths: 25 gives 2.5, and with several such states the
            // last in the list counts.
            m_fRangeBonus = float(p0) / 10.0f;
            if (p.Count() > 1) m_nWeaponClass = p[1];
            break;
        case 28:
            // Any other number of parameters leaves the pawn opaque. The two fade times come in
            // milliseconds, so 500 becomes 0.5 seconds.
            if (p.Count() == 5) {
                transparent = 1;
                m_byTransparentAlpha = p[0];
                m_fFadeInTime = float(p[1]) / 1000.0f;
                m_fFadeOutTime = float(p[2]) / 1000.0f;
                m_fTransparentParam = float(p[3]);
            }
            break;
        case 31: hitBlock = 1; break;
        default: break;
        }
        // Bans and flags are gathered from every state with a record, whatever its function type:
        // 0x08 and 0x10 together give 0x18.
        ban = uint8_t(ban | r->byCol14);
        flags = uint16_t(flags | r->wCol21);
        const KBasicString* first = nullptr;
        const KBasicString* second = nullptr;
        if (MaterialNames(*r, first, second)) {
            materialOverride = 1;
            for (KSkeletalMeshSection* section : m_vecpMeshSection) {
                // A section that already has state materials is skipped. This keeps repeated calls
                // from piling up new objects, and it gives the first overriding state in the list
                // precedence.
                if (!section || section->m_vecpStateMaterialProp.Count() > 0) continue;
                auto* m = static_cast<KSkelMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity)));
                if (!m) continue;
                m->SetFullPkgName(*first);
                section->m_vecpStateMaterialProp.PushBack(m);
                if (second && !second->IsEmpty() && *second != KBasicString(u"NONE")) {
                    auto* m2 = static_cast<KSkelMaterialProperity*>(
                        KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity)));
                    if (m2) {
                        m2->SetFullPkgName(*second);
                        section->m_vecpStateMaterialProp.PushBack(m2);
                    }
                }
            }
        }
    }
    m_bDisarm = disarm;
    m_bTransparent = transparent;
    m_bHitBlock = hitBlock;
    m_bMaterialOverride = materialOverride;
    m_bUseStateMaterial = materialOverride;
    if (IsNPCKind(GetActorKind())) size *= GetNPCBaseScale();
    if (IsTurnModel() && m_pNowTurnAttr && m_pNowTurnAttr->fCol15 > 0.0f) size *= m_pNowTurnAttr->fCol15;
    // SetScale and the camera update run only when the product differs from the size in use, which
    // matters in a recomputation this frequent.
    if (size != m_fSizeRate) {
        m_fSizeRate = size;
        SetScale(KVector3{size, size, size});
        KPlayerBase* main = KPlayerBase::s_pMainPlayer;
        // The camera chases the main player's new height; the target mark
        // takes the target's new size.
        if (main == this) {
            auto* level = dynamic_cast<KLevel*>(m_pLevel);
            if (auto* viewport = level ? dynamic_cast<KViewport*>(level->m_pViewport) : nullptr) viewport->m_bDirty = 1;
        }
        if (main && main->GetTargetPawn() == this) main->SetDisplayMark1(this);
    }
    S2CSetBanState(ban);
    m_wStateFlags = flags;
    if (cast != m_fCastTimeRate) {
        // Passes the change, not the rate: from 1.0 to 0.5 the ratio is 0.5, and back again it is
        // 2.0. A former rate of 0 has no ratio, so only the new rate is stored.
        if (m_fCastTimeRate != 0.0f) AdjustCastTimeRatio(cast / m_fCastTimeRate);
        m_fCastTimeRate = cast;
    }
    // m_bDisarm already holds its new value here, as ReattachWeapons asks anew whether each item
    // is usable.
    if (m_bDisarm != wasDisarmed && GetActorKind() == kPlayerActorKind) {
        ReattachWeapons();
        if (auto* player = dynamic_cast<KPlayerBase*>(this)) player->CalcEquipConst();
    }
    if (m_bTransparent != wasTransparent) {
        if (m_bTransparent) {
            // Both timers restart when the pawn begins to vanish; on the way back only the phase
            // changes, and the fade-in timer is still at the zero set here.
            m_nFadePhase = kFadeOut;
            m_dFadeInElapsed = 0.0;
            m_dFadeOutElapsed = 0.0;
        } else {
            m_nFadePhase = kFadeIn;
        }
    }
    if (!materialOverride) {
        for (KSkeletalMeshSection* section : m_vecpMeshSection) {
            if (!section) continue;
            for (KSkelMaterialProperity* m : section->m_vecpStateMaterialProp)
                if (m && !m->IsDestroyed()) m->Destroy();
            section->m_vecpStateMaterialProp.Resize(0);
        }
    }
    K_GUARD_END(u"KPawnBase::CalcAttr_StateChange")
}

void KPawnBase::ReSpawnEffect() {
    K_GUARD_BEGIN
    KSkeletalMeshActor::ReSpawnEffect();
    for (KStateBase* state : m_vecpSkillState)
        if (state && state->m_pStateData && state->m_pStateData->oEffect[0].Count() > 0)
            state->m_pStateData->oEffect[0].Spawn(this, state->m_vecEffect, 0);
    K_GUARD_END(u"KPawnBase::ReSpawnEffect")
}

int KPawnBase::S2CState(CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t n = int32_t(message.Size());
    // byCount is compared with the list as it stands before the change: with three states listed,
    // the message that adds a fourth must carry 3.
    SSkillStateRecord change;
    if (!change.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPawnBase::S2CState", 4, n, LeastRecordBytes<SSkillStateRecord>());
    // A list out of step waits for the next full list (42/5).
    if (change.byCount != m_vecpSkillState.Count()) return 0;
    const uint8_t action = change.byAction;
    const uint8_t index = change.byIndex;
    if (action > 2) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kStateLogCategory, u"KPawnBase::S2CState() byAction=%d\n",
                                            int32_t(action));
        return -1;
    }
    // Adding appends and ignores the index, so only changing and ending need it to lie inside the
    // list.
    if (action != 0 && index >= m_vecpSkillState.Count()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kStateLogCategory,
                                            u"KPawnBase::S2CState() index %d past the %d states\n", int32_t(index),
                                            m_vecpSkillState.Count());
        return -1;
    }
    // The pairs the message holds within its length; the state keeps two.
    if (change.byPairs > 2)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kStateLogCategory,
                                            u"KPawnBase::S2CState() %d value pairs, two kept\n", int32_t(change.byPairs));
    SSkillStateValuePair pairs[2];
    // Counts the pairs really read. Reading stops at the first one that does not fit, and the
    // change is still applied with those that came.
    int32_t pairCount = 0;
    while (pairCount < change.byPairs && pairCount < 2 && pairs[pairCount].Read(message)) ++pairCount;
    int32_t halfW = 0, halfH = 0;
    GetMapHalfSize(halfW, halfH);
    // Map positions come in tenths, counted from a corner, and are moved to an origin at the map's
    // middle: 12000 with a half width of 500 gives 1200 - 500 = 700.
    const KVector3 pos{float(change.wEffectX) / 10.0f - float(halfW), float(change.wEffectY) / 10.0f - float(halfH),
                       0.0f};
    const uint32_t remain = change.dwRemainTime;
    auto fillPairs = [&](KStateBase* state) {
        // Cleared first, so that pairs of an earlier message do not survive when fewer arrive now.
        std::memset(state->m_wValuePair, 0, sizeof(state->m_wValuePair));
        for (int32_t i = 0; i < pairCount; ++i) {
            state->m_wValuePair[i][0] = pairs[i].wFirst;
            state->m_wValuePair[i][1] = pairs[i].wSecond;
        }
    };
    if (action == 0) {
        KStateBase* state = SetSkillState(change.wStateID, change.sHPPerEffect, change.sMPPerEffect,
                                          change.dwCasterLow, change.dwCasterHigh, 0);
        if (!state) return -1;
        state->m_vPullPos = pos;
        state->m_nRemainSec = remain;
        // 50 is normal size and 100 is double; 0 means no scale was given.
        state->m_fEffectScale = change.byEffectScale ? float(change.byEffectScale) / 50.0f : KStateBase::kDefaultEffectScale;
        fillPairs(state);
    } else if (action == 1) {
        KStateBase* state = m_vecpSkillState[index];
        if (state) {
            // For this action the id field carries the pile count in its low byte: 0x0103 gives 3.
            // The state's own id does not change.
            state->m_byPileCount = uint8_t(change.wStateID & 0xFF);
            state->m_nRemainSec = remain;
            state->m_vPullPos = pos;
            fillPairs(state);
        }
    } else {
        KStateBase* state = m_vecpSkillState[index];
        if (state && state->GetStateID() != 0) {
            EndAndDestroy(state, 0, change.byFinalEffect);
            m_vecpSkillState.EraseAt(index);
        }
    }
    CalcAttr_StateChange();
    auto* player = dynamic_cast<KPlayerBase*>(this);
    if (KOrvansWindowManager::Exists()) {
        KOrvansWindowManager* windows = KOrvansWindowManager::Instance();
        windows->UpdatePlayerDollUI(player);
        windows->UpdateCharStateUI(player, 0);
        windows->UpdateEquipmentUI(player);
        windows->UpdateSkillStateUI(this);
    }
    if (CModifyManager::Exists()) CModifyManager::Instance()->UpdateUI(this, 6);
    return 0;
    K_GUARD_END(u"KPawnBase::S2CState")
}

int KPawnBase::S2CUpdateSkillState(CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t n = int32_t(message.Size());
    const int32_t kFixed = LeastRecordBytes<SSkillStateListRecord>();
    const int32_t kRecord = LeastRecordBytes<SSkillStateEntry>();
    SSkillStateListRecord list;
    if (!list.Read(message)) return GameMessageReceivers::DropShortPayload(u"KPawnBase::S2CUpdateSkillState", 5, n, kFixed);
    const int32_t count = list.byCount;
    // Tested before the old list is touched, so a message that is too short leaves the pawn's
    // states as they were.
    if (n < kFixed + count * kRecord) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kStateLogCategory,
                                            u"KPawnBase::S2CUpdateSkillState() %d states need %d bytes, %d came\n",
                                            count, kFixed + count * kRecord, n);
        return -1;
    }
    // The list is emptied from its last state as the states end on their
    // own: their end lines and end effects show (the new list then starts
    // silently).
    for (int32_t i = m_vecpSkillState.Count() - 1; i >= 0; --i) {
        EndAndDestroy(m_vecpSkillState[i], 0, 0);
        m_vecpSkillState.EraseAt(i);
    }
    for (int32_t i = 0; i < count; ++i) {
        SSkillStateEntry entry;
        entry.Read(message);  // the length is checked above
        // The entries carry no caster, hence the zeros. An unknown id adds nothing, and the list
        // then ends up shorter than count.
        KStateBase* state = SetSkillState(entry.wStateID, entry.sHPPerEffect, entry.sMPPerEffect, 0, 0, 1);
        if (state) state->m_nRemainSec = entry.dwRemainTime;
    }
    CalcAttr_StateChange();
    if (KOrvansWindowManager::Exists()) {
        KOrvansWindowManager* windows = KOrvansWindowManager::Instance();
        if (this == KPlayerBase::s_pMainPlayer) {
            auto* main = KPlayerBase::s_pMainPlayer;
            windows->UpdatePlayerDollUI(main);
            windows->UpdateCharStateUI(main, 0);
            windows->UpdateEquipmentUI(main);
        }
        windows->UpdateSkillStateUI(this);
    }
    return 0;
    K_GUARD_END(u"KPawnBase::S2CUpdateSkillState")
}

// Doll slot 6, then 8: an item the player cannot use now (55, disarmed)
// comes off and the bare hands' weapon record takes over; a usable one goes
// on with its own record. A left-hand item that is no weapon (class above
// 15, a shield) stays as it is.
void KPawnBase::ReattachWeapons() {
    K_GUARD_BEGIN
    auto* player = dynamic_cast<KPlayerBase*>(this);
    if (!player) return;
    for (const int32_t slot : {6, 8}) {
        CCompItemData* item = nullptr;
        if (player->GetDollEquip(slot, item) != 100 || !item) continue;
        const uint32_t itemId = item->GetItemID();
        const SITEMATTR* attr = nullptr;
        if (!KPlayerBase::LookupItem(itemId, attr) || !attr) continue;
        // Leaving the function is enough here, as slot 8 is the last one visited.
        if (slot == 8 && attr->wClassify > 15) return;
        const int32_t position = slot == 8 ? 8 : 17;
        if (player->CheckItemUsable(itemId) == 55) {
            player->DeteachEquip(itemId, position);
            player->SetWeaponAttr(0);
        } else {
            player->AttachEquip(itemId, position);
            player->SetWeaponAttr(itemId);
        }
    }
    K_GUARD_END(u"KPawnBase::ReattachWeapons")
}

int KPawnBase::S2CUpdateStateCounter(CMessageReader& message) {
    K_GUARD_BEGIN
    SSkillValueRecord counter;
    if (!counter.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPawnBase::S2CUpdateStateCounter", 13, int32_t(message.Size()),
                                                      LeastRecordBytes<SSkillValueRecord>());
    // A value is kept only while one is awaited, and the wait goes on after it. A zero, or a value
    // nobody awaits, clears all three fields.
    if (counter.nValue != 0 && m_bPendingSkillValue) {
        m_nPendingSkillValue = counter.nValue;
    } else {
        m_bPendingSkillValue = 0;
        m_nPendingSkillValue = 0;
        m_nPendingSkillCompanion = 0;
    }
    return 0;
    K_GUARD_END(u"KPawnBase::S2CUpdateStateCounter")
}

// 42/14: a cool-down of a player's skill group (its seconds narrowed to a
// float).
int KPawnBase::SetSkillCoolDown(CMessageReader& message) {
    K_GUARD_BEGIN
    SSkillCoolDownRecord record;
    if (!record.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPawnBase::SetSkillCoolDown", 14, int32_t(message.Size()),
                                                      LeastRecordBytes<SSkillCoolDownRecord>());
    // The record is read before this test, so a short message is reported for other kinds of pawn
    // too; a complete one is ignored for them without an error.
    if (GetActorKind() != kPlayerActorKind) return 0;
    auto* player = dynamic_cast<KPlayerBase*>(this);
    if (!player) return 0;
    player->StartCoolDown(record.wGroupKey, float(record.dSeconds));
    return 0;
    K_GUARD_END(u"KPawnBase::SetSkillCoolDown")
}
