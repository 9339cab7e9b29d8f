// KPlayerBase: the player information update 36/2, another player's spawn
// record, state changes (36/4 type 5), and the transformations
// (docs/pawns.md, "Player information update").
#include <algorithm>
#include <cstring>
#include <vector>

#include "MessageReader.h"
#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "character/PlayerAttrManager.h"
#include "character/PlayerHeadInfo.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/OrvansDialogKinds_Skills.h"
#include "base/PlayerPetHooks.h"
#include "base/SysFunctionManager.h"
#include "items/ItemManager.h"
#include "bridge/SpawnMessages.h"
#include "pawn/FightMessages.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/KStateBase.h"
#include "PlayerSteps.h"
#include "pawn/PlayerNamePlate.h"
#include "pawn/PlayerPawnState.h"
#include "scene/KLevel.h"
#include "skills/PlayerSkillState.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"
#include "team/PlayerTeamState.h"
#include "team/TeamSignManager.h"
#include "base/StringInfoManager.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "world/UpdateInfoMessages.h"
#include "pawn/PlayerEquipState.h"
#include "pawn/UnfixDBData.h"

namespace {

constexpr int32_t kStateLogCategory = 13;

// Message index 0-8 of 36/2: equipment position and the class that takes
// its model off (-1: none).
struct SUpdateIndex {
    int32_t position;
    int32_t takeOffClass;
};
constexpr SUpdateIndex kUpdateIndex[9] = {{0, 105}, {1, 101}, {2, 102}, {4, -1}, {6, 0},
                                          {7, -1},  {8, 113}, {12, 114}, {13, -1}};

bool UsableForLook(int usable) { return usable == 0 || usable == 35; }

// A player state word (36/4 type 5, 36/2): the state's parameter (low 8 bits
// name the player state), then the controller enters it with the action
// (bits 8-31) through SetCurrentType.
void ApplyPlayerStateWord(KPlayerBase& self, uint8_t param, uint32_t word) {
    if (!self.m_pController) return;
    // The controller's own look-up: the main player's controller answers
    // its own run and attack states.
    if (PlayerStateBase* state = self.m_pController->GetPlayerState(int32_t(word & 0xFF))) state->SetParam(param);
    self.m_pController->SetCurrentType(int32_t(word >> 8), int32_t(word & 0xFF), 0.0f);
}

// The spawn's state list on the pawn's live states: a listed state the pawn
// has (each live state matched once) takes the new values, a live state not
// listed ends and goes, a listed state not matched starts.
void ApplySpawnSkillStates(KPlayerBase& self, const KVector<SPlayerSkillState>& listed) {
    KVector<KStateBase*>& live = self.m_vecpSkillState;
    std::vector<bool> liveMatched(size_t(live.Count()), false), listedMatched(size_t(listed.Count()), false);
    for (int32_t j = 0; j < listed.Count(); ++j) {
        for (int32_t i = 0; i < live.Count(); ++i) {
            KStateBase* state = live[i];
            if (liveMatched[size_t(i)] || !state || state->GetStateID() != listed[j].wStateID) continue;
            state->m_nRemainSec = listed[j].dwValue;
            state->m_nValue1 = listed[j].nParam1;
            state->m_nValue2 = listed[j].nParam2;
            liveMatched[size_t(i)] = listedMatched[size_t(j)] = true;
            break;
        }
    }
    for (int32_t i = live.Count() - 1; i >= 0; --i) {
        if (liveMatched[size_t(i)]) continue;
        if (KStateBase* state = live[i]) {
            state->EndState(0, 0);
            if (!state->IsDestroyed()) state->Destroy();
        }
        live.EraseAt(i);
    }
    for (int32_t j = 0; j < listed.Count(); ++j) {
        if (listedMatched[size_t(j)]) continue;
        const SPlayerSkillState& e = listed[j];
        if (KStateBase* state = self.SetSkillState(e.wStateID, e.nParam1, e.nParam2, 0, 0, 1))
            state->m_nRemainSec = e.dwValue;
    }
    self.CalcAttr_StateChange();
}

}  // namespace

int KPlayerBase::S2CChangeState(CMessageReader& payload) {
    K_GUARD_BEGIN
    // The whole record from the message's start (the update's kind came
    // first).
    CMessageReader at(payload.Data(), payload.Size());
    SChangeStateRecord change;
    if (!change.Read(at))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CChangeState", 4, int32_t(payload.Size()),
                                                      LeastRecordBytes<SChangeStateRecord>());
    const uint8_t serverState = change.byServerState, param = change.byParam;
    const uint32_t word = change.dwStateWord;
    if (!m_pController) return 0;
    m_pController->SetServerState(serverState);
    ApplyPlayerStateWord(*this, param, word);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CChangeState")
}

// The shortcut bar and, with the pet system, the shown pet-bot windows
// refresh.
void KPlayerBase::UpdateShortcutUI() {
    K_GUARD_BEGIN
    // The shortcut bar draws its slots again at its next frame.
    if (KWindowManager::Exists())
        if (KDialogBase* shortcuts = KWindowManager::Instance()->GetDialog(eDialog_ShortcutDlg)) shortcuts->OnDirtyNotify();
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETSYS)) return;
    SPlayerPetHooks::RefreshShownBot();
    // The second bot window belongs to the pet system too.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAPETBOTUI)) SPlayerPetHooks::RefreshShownBot2();
    K_GUARD_END(u"KPlayerBase::UpdateShortcutUI")
}

int KPlayerBase::S2CUpdateInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    SPlayerUpdateInfoRecord info;
    if (!info.Read(payload))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CUpdateInfo", 2, int32_t(payload.Size()),
                                                      LeastRecordBytes<SPlayerUpdateInfoRecord>());
    // 1. State byte and hidden flag.
    m_byServerState = uint8_t(info.byServerState & 0x7F);
    if (m_pController) m_pController->SetServerState(info.byServerState);
    SetHide(info.byHide);
    // 2. Deity keys (deity/KPlayerBase_GamePlay_Deity.cpp).
    SetUpdateInfoDeityKeys(info);
    // 3. Fight rules.
    if (info.byFightRules == 0) {
        SetCampMask(info.dwFightValue);
        CPlayerHeadInfo* plate = GetPlayerHeadInfo(*this);
        if (info.byDisplayKeyNum == 255) {
            plate->SetKeyDisplay(false);
            PawnState().m_byDisplayKeyNum = 255;
        } else {
            if (!plate->IsKeyDisplay()) plate->SetKeyDisplay(true);
            PawnState().m_byDisplayKeyNum = info.byDisplayKeyNum;
            SetDisplayKeyNum(info.byDisplayKeyNum);
        }
    } else {
        SetFightID(int32_t(info.dwFightValue));
    }
    // 4. Merge ids; glow of gloves, boots and armour.
    const struct {
        int32_t position, merge, glow;  // glow: index into adwGlowItemID, -1 none
    } merges[5] = {{6, 4, -1}, {8, 0, -1}, {9, 1, 0}, {10, 2, 1}, {4, 3, -1}};
    for (const auto& m : merges) {
        CCompItemData* record = nullptr;
        if (GetDollEquip(m.position, record) < 0) continue;
        record->SetMergeID(info.awMergeID[m.merge]);
        if (m.glow >= 0) record->SetItemID(info.adwGlowItemID[m.glow]);
        if ((m.position == 9 || m.position == 10 || m.position == 4) && !IsTurnModel())
            CreateDefenseItemEmitter(m.position, 0);
    }
    // 5. First pass over the message's items.
    const uint16_t hiddenMask = info.wHiddenMask;
    for (int32_t index = 0; index < 9; ++index) {
        const int32_t position = kUpdateIndex[index].position;
        const uint32_t m = info.adwItemID[index];
        CCompItemData* r = nullptr;
        if (GetDollEquip(position, r) < 0) return 0;
        const bool hidden = (hiddenMask >> index) & 1;
        if (!m_bMainPlayer && m == 0) {
            // The id may already be 0 (a spawn record clears the ids and
            // leaves the models on): the model comes off all the same.
            r->SetItemID(0);
            if (kUpdateIndex[index].takeOffClass >= 0) DeteachEquip4Type(kUpdateIndex[index].takeOffClass, position);
        }
        if (r->GetItemID() == m) continue;
        if (position != 9 && position != 10) r->SetItemID(m);
        if (position == 0 || position == 1 || position == 2 || position == 6 || position == 12 || position == 8) {
            const int32_t kind = position == 8 ? 8 : 17;
            if (r->GetItemID() != 0) DeteachEquip(r->GetItemID(), kind);
            if (m != 0 && CItemManager::Exists() && CItemManager::Instance()->CheckSystemFunctionFlag(m, 0x2000000)) {
                SGROWWEAPONDATA* grow = r->EnsureGrowWeapon();
                const int32_t pair = position == 8 ? 1 : 0;
                grow->byLev = info.abyGrowLev[pair];
                if (info.abyGrowKind[pair] == 5) grow->arrbyGrowAttr[0] = info.abyGrowAttr[pair];
            }
            const SITEMATTR* attr = nullptr;
            if (!hidden && m != 0 && LookupItem(m, attr) && UsableForLook(CheckItemUsable(m))) AttachEquip(m, kind);
        } else if (position == 4 || position == 7) {
            if (m == 0) {
                SPCAttrData look;
                if (!CPlayerAttrManager::Exists() || CPlayerAttrManager::Instance()->GetSkelMeshData(m_byCharType, look) != 0)
                    return 0;
            }
            const SITEMATTR* attr = nullptr;
            if (r->GetItemID() != 0) DeteachEquip(r->GetItemID(), 17);
            if (!hidden && m != 0 && LookupItem(m, attr) && UsableForLook(CheckItemUsable(m))) AttachEquip(m, 17);
        }
    }
    // 6. Second pass: what is worn, known and shown goes on.
    for (int32_t index = 0; index < 9; ++index) {
        const int32_t position = kUpdateIndex[index].position;
        const uint32_t m = info.adwItemID[index];
        CCompItemData* r = nullptr;
        if (GetDollEquip(position, r) < 0) continue;
        if (r->GetItemID() == m && m != 0 && !((hiddenMask >> index) & 1)) AttachEquip(m, position == 8 ? 8 : 17);
    }
    // 7. Hair look for the headgear.
    RefreshHairType(0, hiddenMask);
    // 8. Weapon record.
    const SWEAPONATTR* before = EquipState().m_pWeaponAttr;
    const bool weaponHidden = (hiddenMask & (1u << 4)) || (hiddenMask & (1u << 6));
    CCompItemData* main = nullptr;
    CCompItemData* off = nullptr;
    const bool hasMain = GetDollEquip(6, main) == 100;
    const int offState = GetDollEquip(8, off);
    auto classOf = [](uint32_t id) -> int32_t {
        const SITEMATTR* attr = nullptr;
        return LookupItem(id, attr) ? int32_t(attr->wClassify) : -1;
    };
    if (!IsTurnModel()) {
        if (!weaponHidden && hasMain && UsableForLook(CheckItemUsable(main->GetItemID()))) {
            SetWeaponAttr(main->GetItemID());
        } else if (offState == 101) {
            SetWeaponAttr(0);
        } else if (offState == 100 && classOf(off->GetItemID()) >= 0 && classOf(off->GetItemID()) < 16 &&
                   UsableForLook(CheckItemUsable(off->GetItemID()))) {
            SetWeaponAttr(off->GetItemID());
        }
    } else {
        if (!weaponHidden && hasMain) UpdateTempEquipState(6, main->GetItemID(), 0);
        if (offState == 100 && classOf(off->GetItemID()) >= 0 && classOf(off->GetItemID()) < 16)
            UpdateTempEquipState(8, off->GetItemID(), 0);
    }
    // A new weapon record: the current player state plays its motion again.
    if (before != EquipState().m_pWeaponAttr) {
        ++EquipState().m_nWeaponReplayCount;
        if (m_pController)
            if (PlayerStateBase* state = m_pController->GetPlayerState(m_pController->GetCurrentState()))
                state->PlayMotionByState();
    }
    // 9. Stall state and after-image.
    SetStallState(info.wStallState);
    SetWeaponToRemainImage();
    // 10. Player state, as 36/4 type 5 sets it, then the newest
    // transformation again.
    ApplyPlayerStateWord(*this, info.byStateParam, info.dwStateWord);
    ResetTurnProcess();
    // 11. Hidden other players.
    const int32_t hideAll = KPawnBase::s_bHideAllPawns;
    if (hideAll != PawnState().m_bHideAllPlayersStateCopy) {
        PawnState().m_bHideAllPlayersStateCopy = hideAll;
        if (!m_bMainPlayer) GetPlayerHeadInfo(*this)->m_byVisible = (hideAll == 0 && (m_byScriptState & 1)) ? 0 : 1;
        HideAttachEmitter(hideAll);
    }
    // 12. The team sign over the player.
    if (CTeamSignManager::Exists()) {
        const int32_t sign = CTeamSignManager::Instance()->FindTeamSignIndex(uint64_t(GetObjectID()));
        if (sign < 10) GetPlayerHeadInfo(*this)->SetTeamSign(sign);
    }
    // 13. Transformation: an index above 3 ends the update here.
    if (info.byTurnChanged && !AssignTurnModelByIndex(info.byTurnItem)) return 0;
    // 14. HP, MP and the pawn flag.
    m_nHP = info.nHP;
    m_nMP = info.nMP;
    if (m_pUnfixDBData) {
        m_pUnfixDBData->nHP = m_nHP;
        m_pUnfixDBData->nMP = m_nMP;
    }
    m_bPawnFlag = info.byPawnFlag ? 1 : 0;
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateInfo")
}

int KPlayerBase::UpdateOtherPlayerData(CMessageReader& message, CMessageReader* skillStates, int32_t isNewPawn) {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    constexpr int32_t kSpawnRecordBytes = int32_t(SSPAWNOTHERPAWNINFO::kBytes);
    static_assert(SSPAWNOTHERPAWNINFO::kBaseRecordBytes == size_t(kBaseRecordBytes));
    SSPAWNOTHERPAWNINFO record;
    const int32_t length = int32_t(message.Remaining());
    if (!record.Read(message)) {
        log->LogMessage(LOG_ERROR, kStateLogCategory, u"KPlayerBase::UpdateOtherPlayerData record of %d bytes, %d needed\n",
                        length, kSpawnRecordBytes);
        return -1;
    }
    auto u32 = [&record](size_t at) {
        return uint32_t(record.abyBaseRecord[at]) | uint32_t(record.abyBaseRecord[at + 1]) << 8 |
               uint32_t(record.abyBaseRecord[at + 2]) << 16 | uint32_t(record.abyBaseRecord[at + 3]) << 24;
    };
    const uint8_t* look = record.abyBaseRecord;
    const uint8_t type = look[1];
    SPCAttrData data;
    auto fetchLook = [&]() {
        return CPlayerAttrManager::Exists() && CPlayerAttrManager::Instance()->GetSkelMeshData(type, data) == 0;
    };
    const uint32_t faceId = u32(12), hairId = u32(16);
    auto dress = [&]() {
        if (m_pAnimResName) m_pAnimResName->SetFullPkgName(data.m_strDefaultSkelAnim);
        for (KSkeletalMeshSection* section : m_vecpMeshSection)
            if (section && !section->m_bDestroyed) section->Destroy();
        m_vecpMeshSection.Resize(0);
        SetupBody(record.dwUpperBodyID ? record.dwUpperBodyID : data.m_unUpperBodyItemID);
        SetupBody(record.dwLowBodyID ? record.dwLowBodyID : data.m_unLowBodyItemID);
        SetupFace(faceId);
        SetupHair(hairId);
        SetHairColor(0xFFu | uint32_t(look[3]) << 8 | uint32_t(look[4]) << 16 | uint32_t(look[5]) << 24);
    };
    if (!isNewPawn && (type & 1) == (m_byCharType & 1)) {
        const uint32_t oldHair = uint32_t(m_abyBaseRecord[16]) | uint32_t(m_abyBaseRecord[17]) << 8 |
                                 uint32_t(m_abyBaseRecord[18]) << 16 | uint32_t(m_abyBaseRecord[19]) << 24;
        if (oldHair != hairId) SetupHair(hairId);
        const bool colourChanged = std::memcmp(m_abyBaseRecord + 3, look + 3, 3) != 0;
        std::memcpy(m_abyBaseRecord, look, kBaseRecordBytes);
        if (colourChanged) SetHairColor(0xFFu | uint32_t(look[3]) << 8 | uint32_t(look[4]) << 16 | uint32_t(look[5]) << 24);
        // The worn ids come again with the next 36/2.
        ClearRegionItemID_Client();
    } else {
        if (isNewPawn) CreateStallItemList();
        SetCharacterType(type);
        if (!fetchLook()) {
            log->LogMessage(LOG_ERROR, kStateLogCategory,
                            u"KPlayerBase::UpdateOtherPlayerData no look record for character type %d\n", int32_t(type));
            return -1;
        }
        std::memcpy(m_abyBaseRecord, look, kBaseRecordBytes);
        ClearRegionItemID_Client();
        if (isNewPawn) {
            // The name field holds 18 units; an unterminated name keeps 17.
            std::u16string name = record.strName;
            if (name.size() >= SSPAWNOTHERPAWNINFO::kNameUnits) {
                log->LogMessage(LOG_WARNING, kStateLogCategory,
                                u"KPlayerBase::UpdateOtherPlayerData name is not terminated, cut to %d units\n",
                                int32_t(SSPAWNOTHERPAWNINFO::kNameUnits) - 1);
                name.resize(SSPAWNOTHERPAWNINFO::kNameUnits - 1);
            }
            SetNickName(KBasicString(name.c_str()));
            m_strName = m_strNickName;
        }
        // A pawn whose gender changed forgets its motion, an index into the
        // animation it leaves; the new default animation plays the state's
        // motion again once it is loaded (OnInitAnimation).
        if (!isNewPawn) m_nCurMotionIndex = -1;
        dress();
        if (isNewPawn) {
            // The size record is in tenths and twentieths of a unit (height first):
            // the pawn's own reading, not the actor's radius and half height.
            const uint16_t box[4] = {data.m_oBoxData.wHeight, data.m_oBoxData.wWidth, data.m_oBoxData.wValue3,
                                      data.m_oBoxData.wValue4};
            // A pawn filed in its level's scene leaves it while its box
            // changes and is filed again with the new box.
            KLevelBase* scene = m_bInOctree ? m_pLevel : nullptr;
            if (scene) scene->UnRegKActor(this);
            SetupCollectionData(box);
            PawnState().m_vCameraOffset = KVector3{0.0f, 0.0f, float(data.m_oBoxData.wValue3) / 10.0f * 0.3f};
            ComputeCurrentWorldMatrix();
            if (scene) scene->RegKActor(this, 1);
        }
    }
    // 4. The current career slot, filled from the record and the pawn's own fields.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEMULTIPLEJOB))
        InitSpawnCareerSlot(*this, record.byCareerSlot, record.byCareer);
    // 5. Skill states: matched ones take the new values, the rest go or come.
    if (skillStates && skillStates->Remaining() >= 2) {
        CMessageReader& list = *skillStates;
        uint16_t claimed = 0;
        list.ReadU16(claimed);  // two bytes are there: tested above
        int32_t count = claimed;
        const int32_t fit = int32_t(list.Remaining() / size_t(LeastRecordBytes<SSkillStateEntry>()));
        if (count > fit) {
            log->LogMessage(LOG_ERROR, kStateLogCategory,
                            u"KPlayerBase::UpdateOtherPlayerData %d skill states, %d received\n", count, fit);
            count = fit;
        }
        KVector<SPlayerSkillState> incoming;
        for (int32_t i = 0; i < count; ++i) {
            SSkillStateEntry e;
            e.Read(list);
            incoming.PushBack(SPlayerSkillState{e.wStateID, e.dwRemainTime, e.sHPPerEffect, e.sMPPerEffect});
        }
        KVector<SPlayerSkillState> kept;
        KVector<int32_t> used;
        for (int32_t i = 0; i < SkillAreaState().m_vecSkillState.Count(); ++i) {
            for (int32_t j = 0; j < incoming.Count(); ++j) {
                if (incoming[j].wStateID != SkillAreaState().m_vecSkillState[i].wStateID ||
                    std::find(used.begin(), used.end(), j) != used.end())
                    continue;
                used.PushBack(j);
                kept.PushBack(incoming[j]);
                break;
            }
        }
        for (int32_t j = 0; j < incoming.Count(); ++j)
            if (std::find(used.begin(), used.end(), j) == used.end()) kept.PushBack(incoming[j]);
        SkillAreaState().m_vecSkillState = kept;
        ApplySpawnSkillStates(*this, incoming);
    }
    m_bPawnFlag = record.byPawnFlag ? 1 : 0;
    // 6. Rates, level, rank, PVP.
    m_fRateValueA = record.fRateValueA;
    m_fMoveSpeed = record.fMoveSpeed;
    m_abyBaseRecord[6] = record.byLevel;
    TeamState().m_byArmyRank = record.byArmyRank;
    // The army rank is the exploit rank the character pages and tips read.
    m_byExploitRank = record.byArmyRank;
    // The villain tint follows the title of a negative value, as for 61/0;
    // a value that is no longer negative takes the tint off.
    SetPVPInfo(record.sPVPValue);
    // 7. Transformation.
    if (record.byTurnChanged && !AssignTurnModelByIndex(record.byTurnItem)) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(
                u"(DEBUG)KPlayerBase::UpdateOtherPlayerData() byAssignTurnModelIndex ERROR");
        return 0;
    }
    // 8. The model loads again; the plate reads the pawn again.
    m_pResourceState = CSkelMeshActorStateLoseResource::Instance();
    GetPlayerHeadInfo(*this)->UpdateHeadInfoData();
    return 0;
    K_GUARD_END(u"KPlayerBase::UpdateOtherPlayerData")
}

// ---------------------------------------------------------------- transformations

void KPlayerBase::RefreshWeaponState() {
    K_GUARD_BEGIN
    // The current player state shows the motion of the new weapon.
    if (m_pController)
        if (PlayerStateBase* state = m_pController->GetCurPlayerState()) state->PlayMotionByState();
    SetWeaponToRemainImage();
    K_GUARD_END(u"KPlayerBase::RefreshWeaponState")
}

namespace {

// The weapon refresh of a transformation (weapon record, state, after-image).
void TurnWeaponRefresh(KPlayerBase& self, uint32_t itemId) {
    self.SetWeaponAttr(itemId);
    self.RefreshWeaponState();
}

}  // namespace

int KPlayerBase::TurnSkelModel() {
    K_GUARD_BEGIN
    if (!m_pNowTurnAttr) return 0;
    const bool keeps = m_pNowTurnAttr->bCol19;
    if (!keeps) TurnWeaponRefresh(*this, 0);
    const uint8_t mode = m_pNowTurnAttr->byCol8;
    auto hide = [this](int32_t slot) {
        if (m_apAttachment[slot]) m_apAttachment[slot]->SetHide(1);
    };
    if (mode >= 1) hide(kAttachFace);
    if (mode >= 2) {
        hide(kAttachHair);
        if ((mode == 2 && EquipState().m_byHairType == 1) || (mode == 3 && EquipState().m_byHairType == 2)) SetHairType(EquipState().m_byHairType);
    }
    if (keeps) {
        if (mode > 1) hide(0);
        for (int32_t slot : {1, 2, 6, 7}) hide(slot);
    }
    KPawnBase::TurnSkelModel();
    return 1;
    K_GUARD_END(u"KPlayerBase::TurnSkelModel")
}

int KPlayerBase::TurnRestoreSkelModel() {
    K_GUARD_BEGIN
    KPawnBase::TurnRestoreSkelModel();
    if (m_pNowTurnAttr && m_pNowTurnAttr->byCol8 > 1) RefreshHairType(1, 0);
    for (int32_t slot = 0; slot < kAttachSlots; ++slot)
        if (m_apAttachment[slot]) m_apAttachment[slot]->SetHide(0);
    CCompItemData* record = nullptr;
    if (GetDollEquip(6, record) == 100) TurnWeaponRefresh(*this, record->GetItemID());
    const SITEMATTR* attr = nullptr;
    if (GetDollEquip(8, record) == 100 && LookupItem(record->GetItemID(), attr) && attr->wClassify < 16)
        TurnWeaponRefresh(*this, record->GetItemID());
    return 1;
    K_GUARD_END(u"KPlayerBase::TurnRestoreSkelModel")
}

int KPlayerBase::TurnMeshModel() {
    K_GUARD_BEGIN
    TurnWeaponRefresh(*this, 0);
    KPawnBase::TurnMeshModel();
    for (int32_t slot = 0; slot < kAttachSlots; ++slot)
        if (auto* mesh = dynamic_cast<KMeshActor*>(m_apAttachment[slot])) mesh->HideAttachEmitter(1);
    HideAttachEmitter(1);
    return 1;
    K_GUARD_END(u"KPlayerBase::TurnMeshModel")
}

int KPlayerBase::TurnRestoreMeshModel() {
    K_GUARD_BEGIN
    KPawnBase::TurnRestoreMeshModel();
    CCompItemData* record = nullptr;
    if (GetDollEquip(6, record) == 100) TurnWeaponRefresh(*this, record->GetItemID());
    const SITEMATTR* attr = nullptr;
    if (GetDollEquip(8, record) == 100 && LookupItem(record->GetItemID(), attr) && attr->wClassify < 16)
        TurnWeaponRefresh(*this, record->GetItemID());
    for (int32_t slot = 0; slot < kAttachSlots; ++slot)
        if (auto* mesh = dynamic_cast<KMeshActor*>(m_apAttachment[slot])) mesh->HideAttachEmitter(0);
    HideAttachEmitter(0);
    return 1;
    K_GUARD_END(u"KPlayerBase::TurnRestoreMeshModel")
}

namespace {
bool IsTwoHandedTurnClass(int32_t c) { return c == 3 || c == 4 || c == 5 || c == 7 || c == 9 || c == 12 || c == 13; }
}  // namespace

int KPlayerBase::TurnEquipment() {
    K_GUARD_BEGIN
    if (!m_pNowTurnAttr) return 0;
    auto* set = new KVector<uint32_t>;
    EquipState().m_vecTurnRestore.Resize(0);
    bool turn6 = false, turn8 = false;
    uint32_t turnWeapon = 0;
    for (int32_t param : m_pNowTurnAttr->vecParam) {
        const SITEMATTR* attr = nullptr;
        if (!LookupItem(uint32_t(param), attr)) continue;
        const int32_t position = CItemManager::TransEquipClassify2Index(attr->wClassify);
        if (position >= kDollPositions) continue;
        const int32_t kind = position == 8 ? 8 : 17;
        CCompItemData* own = nullptr;
        if (GetDollEquip(position, own) == 100) DeteachEquip(own->GetItemID(), kind);
        EquipState().m_apTurnAttach[position] = attr;
        AttachEquip(attr->unItemID, kind);
        set->PushBack(attr->unItemID);
        if (position == 6) {
            turn6 = true;
            turnWeapon = attr->unItemID;
        }
        if (position == 8) turn8 = true;
    }
    EquipState().m_vecTurnEquipSets.PushBack(set);
    CCompItemData* own = nullptr;
    if (turn6) {
        const SITEMATTR* attr = nullptr;
        if (LookupItem(turnWeapon, attr) && IsTwoHandedTurnClass(attr->wClassify) && !turn8 && GetDollEquip(8, own) == 100) {
            DeteachEquip(own->GetItemID(), 8);
            EquipState().m_vecTurnRestore.PushBack(8);
        }
        TurnWeaponRefresh(*this, turnWeapon);
    } else if (turn8 && GetDollEquip(6, own) == 100) {
        const SITEMATTR* attr = nullptr;
        if (LookupItem(own->GetItemID(), attr) && IsTwoHandedTurnClass(attr->wClassify)) {
            DeteachEquip(own->GetItemID(), 17);
            EquipState().m_vecTurnRestore.PushBack(6);
            TurnWeaponRefresh(*this, 0);
        }
    }
    return 1;
    K_GUARD_END(u"KPlayerBase::TurnEquipment")
}

int KPlayerBase::TurnRestoreEquipment(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= EquipState().m_vecTurnEquipSets.Count()) return 0;
    KVector<uint32_t>* set = EquipState().m_vecTurnEquipSets[index];
    for (uint32_t id : *set) {
        for (int32_t position = 0; position < kDollPositions; ++position) {
            if (!EquipState().m_apTurnAttach[position] || EquipState().m_apTurnAttach[position]->unItemID != id) continue;
            EquipState().m_apTurnAttach[position] = nullptr;
            const int32_t kind = position == 8 ? 8 : 17;
            DeteachEquip(id, kind);
            CCompItemData* own = nullptr;
            const bool worn = GetDollEquip(position, own) == 100;
            if (worn) AttachEquip(own->GetItemID(), kind);
            if (position == 6) TurnWeaponRefresh(*this, worn ? own->GetItemID() : 0);
        }
    }
    for (int32_t position : EquipState().m_vecTurnRestore) {
        CCompItemData* own = nullptr;
        if (GetDollEquip(position, own) != 100) continue;
        AttachEquip(own->GetItemID(), position == 8 ? 8 : 17);
        if (position == 6) TurnWeaponRefresh(*this, own->GetItemID());
    }
    delete set;
    EquipState().m_vecTurnEquipSets.EraseAt(index);
    EquipState().m_vecTurnRestore.Resize(0);
    return 1;
    K_GUARD_END(u"KPlayerBase::TurnRestoreEquipment")
}

int KPlayerBase::SetNowTurnAttr(uint32_t turnKey) {
    K_GUARD_BEGIN
    m_pNowTurnAttr = nullptr;
    STurnData* turn = nullptr;
    if (!CTurnManager::Exists() || CTurnManager::Instance()->GetTurnData(turnKey, turn, GetRace(), GetGender()) != 0 ||
        !turn) {
        // A server state without turn record is ignored.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kStateLogCategory,
                                            u"KPlayerBase::SetNowTurnAttr no turn record %d (src\\KPlayerBase_GamePlay_State)\n",
                                            int32_t(turnKey));
        return -1;
    }
    m_pNowTurnAttr = turn;
    return 0;
    K_GUARD_END(u"KPlayerBase::SetNowTurnAttr")
}

void KPlayerBase::SetNowTurnAttr(SStateData* state) {
    K_GUARD_BEGIN
    m_pNowTurnAttr = nullptr;
    if (!state) return;
    SetNowTurnAttr(uint32_t(state->wTurnID));
    K_GUARD_END(u"KPlayerBase::SetNowTurnAttr")
}

// The fitting room's try-on of a transformation item on its doll pawn: an
// item of class 209 or 210 and function kind 1 names a skill (argument 0
// its id, argument 1 its level) whose first state gives the turn key. An
// item, skill, state or turn record that is missing changes nothing (0).
int KPlayerBase::DressUpTurnEquipment(uint32_t itemId) {
    K_GUARD_BEGIN
    constexpr uint8_t kTurnItemFunction = 1;
    const SITEMATTR* item = nullptr;
    if (!LookupItem(itemId, item) || (item->wClassify != 209 && item->wClassify != 210) ||
        item->byFunction != kTurnItemFunction)
        return 0;
    const SSkillAttr* skill =
        CSkillManager::Exists()
            ? CSkillManager::Instance()->GetSkillData(uint16_t(item->GetArgument(0)), uint8_t(item->GetArgument(1)))
            : nullptr;
    if (!skill || skill->vecGiveState.IsEmpty()) return 0;
    const SStateData* state =
        CStateManager::Exists() ? CStateManager::Instance()->GetStateData(skill->vecGiveState[0]) : nullptr;
    if (!state) return 0;
    const uint32_t turnKey = state->wTurnID;
    STurnData* turn = nullptr;
    if (!CTurnManager::Exists() || CTurnManager::Instance()->GetTurnData(turnKey, turn, GetRace(), GetGender()) != 0 ||
        !turn || turn == m_pNowTurnAttr)
        return 0;
    UnDressUpTurnEquipment();
    if (turn->byItemGroup == 255) return 0;
    m_pNowTurnAttr = turn;
    switch (turn->byTurnType) {
        case 1: TurnSkelModel(); break;
        case 2: TurnMeshModel(); break;
        case 3: TurnEquipment(); break;
        default: break;
    }
    return 1;
    K_GUARD_END(u"KPlayerBase::DressUpTurnEquipment")
}

void KPlayerBase::UnDressUpTurnEquipment() {
    K_GUARD_BEGIN
    if (m_pNowTurnAttr && m_pNowTurnAttr->byTurnType == 1) TurnRestoreSkelModel();
    else if (m_pNowTurnAttr && m_pNowTurnAttr->byTurnType == 2) TurnRestoreMeshModel();
    m_pNowTurnAttr = nullptr;
    K_GUARD_END(u"KPlayerBase::UnDressUpTurnEquipment")
}

// The observed player's doll: the state joins the turn-state list; with
// apply its turn record (race and gender) becomes the current one.
int KPlayerBase::TargetDollTurnEquipment(SStateData* state, int32_t apply) {
    K_GUARD_BEGIN
    if (!state) return -1;
    m_vecTurnModel.PushBack(state);
    if (!apply) return 0;
    STurnData* turn = nullptr;
    if (CTurnManager::Exists() &&
        CTurnManager::Instance()->GetTurnData(uint32_t(state->wTurnID), turn, GetRace(), GetGender()) == 0 && turn)
        m_pNowTurnAttr = turn;
    return 0;
    K_GUARD_END(u"KPlayerBase::TargetDollTurnEquipment")
}

// Empties the turn-state list and the current turn record.
void KPlayerBase::ClearTurnState() {
    K_GUARD_BEGIN
    m_vecTurnModel.Resize(0);
    m_pNowTurnAttr = nullptr;
    K_GUARD_END(u"KPlayerBase::ClearTurnState")
}
