// KPlayerBase: the default model of the character type, the weapon's
// after-image and the pawn's small services (docs/pawns.md, "Player pawn").
#include <cstring>

#include "MessageReader.h"
#include "PlayerSteps.h"
#include "actors/ActorManager.h"
#include "actors/KSkeletalMeshSection.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/ItemRecords.h"
#include "items/CompItemData.h"
#include "items/PlayerItemState.h"
#include "items/WeaponManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/PlayerState.h"
#include "scene/KLevel.h"
#include "skills/PlayerSkillState.h"
#include "team/BattleGroundMessages.h"
#include "team/PlayerTeamState.h"
#include "pawn/PlayerEquipState.h"
#include "pawn/PlayerJobState.h"

// Returns 1 after a rebuild, or 0 when the character type has no look data, in which case the pawn
// keeps what it had. Everything old is torn down before the default parts are set up.
int KPlayerBase::BuildDefaultSkelMesh() {
    K_GUARD_BEGIN
    SPCAttrData look;
    if (!CPlayerAttrManager::Exists() || CPlayerAttrManager::Instance()->GetSkelMeshData(m_byCharType, look) != 0)
        return 0;
    // The size record is in tenths and twentieths of a unit (height first):
    // the pawn's own reading, not the actor's radius and half height.
    const uint16_t box[4] = {look.m_oBoxData.wHeight, look.m_oBoxData.wWidth, look.m_oBoxData.wValue3,
                              look.m_oBoxData.wValue4};
    // A pawn registered in a level (its scene owner, which lists it) leaves it
    // while its box changes and is registered again with the new box; a pawn
    // no level lists (a doll, a login model) keeps its box, camera offset and
    // matrix.
    if (KLevelBase* scene = m_pLevel; scene && scene->ListsKActor(this)) {
        scene->UnRegKActor(this);
        SetupCollectionData(box);
        // The camera offset is 30 percent of the height after its conversion from tenths: a
        // wHeight of 200 is 20 units and gives an offset of 6.
        PawnState().m_vCameraOffset = KVector3{0.0f, 0.0f, float(look.m_oBoxData.wHeight) / 10.0f * 0.3f};
        // Computed between the new box and RegKActor, so that the level takes the pawn back with
        // box and matrix already matching.
        ComputeCurrentWorldMatrix();
        scene->RegKActor(this, 1);
    }
    // Sections are destroyed while the list still names them, since Resize(0) leaves this method
    // no pointer to reach them by. Holes and sections already destroyed are skipped.
    for (KSkeletalMeshSection* section : m_vecpMeshSection)
        if (section && !section->m_bDestroyed) section->Destroy();
    m_vecpMeshSection.Resize(0);
    // All slots are emptied, not just those of the default look. Below, only face, hair and the
    // two body parts are set up, so a caller that wants other equipment shown must attach it
    // again.
    for (int32_t slot = 0; slot < kAttachSlots; ++slot) ReleaseAttachment(slot);
    SetupFace(look.m_unFaceItemID);
    SetupHair(look.m_unHairItemID);
    // Created on the first build and kept; later builds just give the same object another package
    // name.
    if (!m_pAnimResName)
        m_pAnimResName = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    if (m_pAnimResName) m_pAnimResName->SetFullPkgName(look.m_strDefaultSkelAnim);
    SetupBody(look.m_unUpperBodyItemID);
    SetupBody(look.m_unLowBodyItemID);
    return 1;
    K_GUARD_END(u"KPlayerBase::BuildDefaultSkelMesh")
}

// The result of the rebuild is not looked at: the resource state is set even when there was no
// look data.
void KPlayerBase::ReSetBuildByPlayerID() {
    K_GUARD_BEGIN
    BuildDefaultSkelMesh();
    m_pResourceState = CSkelMeshActorStateQueryResource::Instance();
    K_GUARD_END(u"KPlayerBase::ReSetBuildByPlayerID")
}

int KPlayerBase::InitMeshData() {
    K_GUARD_BEGIN
    BuildDefaultSkelMesh();
    SetHairColor(0x7F7F7FFFu);
    // Kept even without a hair attachment (SetHairColor then stores nothing).
    m_abyHairColor[0] = 255;
    // The same colour as 0x7F7F7FFF taken from its lowest byte up: 0xFF is 255 for entry 0, then
    // 0x7F is 127 for entries 1 to 3.
    m_abyHairColor[1] = m_abyHairColor[2] = m_abyHairColor[3] = 127;
    return 0;
    K_GUARD_END(u"KPlayerBase::InitMeshData")
}

// Does nothing until the resource flags carry kResourceAnimationInit. The weapon's after-image is
// filled in before the current state's motion starts, so the motion starts with the weapon's
// values already in place.
void KPlayerBase::OnInitAnimation() {
    K_GUARD_BEGIN
    if (!(m_dwResourceStateFlags & kResourceAnimationInit)) return;
    if (IsAttachWeapon()) SetWeaponToRemainImage();
    if (m_pController)
        if (PlayerStateBase* state = m_pController->GetPlayerState(m_pController->GetCurrentStateID()))
            state->PlayMotionByState();
    K_GUARD_END(u"KPlayerBase::OnInitAnimation")
}

// Finds the weapon shown in position 6, notes whether there is one, and copies its record's
// after-image values into every remain image of the current animation effect. Images added later
// need another call.
void KPlayerBase::SetWeaponToRemainImage() {
    K_GUARD_BEGIN
    CCompItemData* weapon = nullptr;
    uint32_t itemId = 0;
    if (GetDollEquip(6, weapon) == 100) itemId = weapon->GetItemID();
    // While turned, the turn model's own attachment in slot 6 takes precedence over the worn
    // weapon; without one, the worn weapon's id stands.
    if (IsTurnModel() && EquipState().m_apTurnAttach[6]) itemId = EquipState().m_apTurnAttach[6]->unItemID;
    if (itemId == 0) {
        EquipState().m_bRemainImageShowsWeapon = 0;
        return;
    }
    // Set before the checks below, so the flag reads 1 for a held weapon even when there is no
    // animation effect yet or no weapon record is found.
    EquipState().m_bRemainImageShowsWeapon = 1;
    if (!m_pAnimationEffect) return;
    // The record is looked up just while the pointer is null and is not compared with itemId
    // afterwards. After a weapon change the pointer must have been cleared before this call, or
    // the earlier weapon's values are used.
    if (!EquipState().m_pWeaponAttr) {
        const SWEAPONATTR* record = nullptr;
        if (CWeaponManager::Exists()) CWeaponManager::Instance()->GetWeaponEffectData(itemId, record);
        EquipState().m_pWeaponAttr = record;
        if (!EquipState().m_pWeaponAttr) {
            // A worn weapon without weapon record only logs.
            CLogManager::Instance()->LogMessage(LOG_FATAL, 13, u"(%s:%d) %s\n", u"src\\KPlayerBase_GamePlay_Model", 72,
                                                u"Fatal error!");
            return;
        }
    }
    for (KMotionFramesEffect* motion : m_pAnimationEffect->m_vecpMotionFramesEffect) {
        if (!motion) continue;
        for (KMotionRemainImage* image : motion->m_vecpMotionRemainImage) {
            if (!image) continue;
            // The weapon's after-image: bone offset, length, fade type and
            // decay, and its material.
            KRemainImageData& data = image->m_oRemainData;
            // data is a reference into the image, so these assignments take effect directly.
            data.m_vBoneOffset = KVector3{EquipState().m_pWeaponAttr->fRemainImage1, EquipState().m_pWeaponAttr->fRemainImage2,
                                          EquipState().m_pWeaponAttr->fRemainImage3};
            data.m_fLength = EquipState().m_pWeaponAttr->fRemainImage4;
            data.m_byFadeType = EquipState().m_pWeaponAttr->byRemainImage;
            data.m_fDecayWeight = EquipState().m_pWeaponAttr->fRemainImage5;
            const uint8_t* colour = EquipState().m_pWeaponAttr->oRemainColor;
            data.m_oColor = KColor(colour[0], colour[1], colour[2], colour[3]);
            // An empty material name means the record has none of its own, and the image keeps its
            // present material.
            if (!EquipState().m_pWeaponAttr->strRemainMaterial.IsEmpty()) image->ChangeMaterial(EquipState().m_pWeaponAttr->strRemainMaterial);
        }
    }
    K_GUARD_END(u"KPlayerBase::SetWeaponToRemainImage")
}

// Valid indexes are 0 to 6. Any other gives 0, which a caller can't tell from a stored level of 0.
uint8_t KPlayerBase::GetElemAtkPotentialLev(int32_t index) const {
    K_GUARD_BEGIN
    return index >= 0 && index < 7 ? PawnState().m_abyElemAtkPotentialLev[index] : 0;
    K_GUARD_END(u"KPlayerBase::GetElemAtkPotentialLev")
}

uint8_t KPlayerBase::GetElemDefPotentialLev(int32_t index) const {
    K_GUARD_BEGIN
    return index >= 0 && index < 7 ? PawnState().m_abyElemDefPotentialLev[index] : 0;
    K_GUARD_END(u"KPlayerBase::GetElemDefPotentialLev")
}

// Five entries, 0 to 4; the value comes from the experience limit array, and an index outside it
// gives 0.
uint32_t KPlayerBase::GetLifeSkillData(int32_t index) const {
    K_GUARD_BEGIN
    return index >= 0 && index <= 4 ? JobState().m_adwLifeSkillExpLimit[index] : 0;
    K_GUARD_END(u"KPlayerBase::GetLifeSkillData")
}

// The page functions below check against the player's constant but index an array in the item
// state. Should the two counts drift apart, the build stops here.
static_assert(SPlayerItemState::kStoragePages == KPlayerBase::kStoragePages);

uint32_t KPlayerBase::GetStoragePageState(int32_t page) const {
    K_GUARD_BEGIN
    return page >= 0 && page < kStoragePages ? ItemState().m_adwStoragePageState[page] : 0;
    K_GUARD_END(u"KPlayerBase::GetStoragePageState")
}

// Returns 1 when the state was stored and 0 for a page out of range, which changes nothing.
int32_t KPlayerBase::SetStoragePageState(int32_t page, uint32_t state) {
    K_GUARD_BEGIN
    if (page < 0 || page >= kStoragePages) return 0;
    ItemState().m_adwStoragePageState[page] = state;
    return 1;
    K_GUARD_END(u"KPlayerBase::SetStoragePageState")
}

// 0 and the record of that service type, -1 when the account has none.
int KPlayerBase::GetUnfixRaw_AccRentService(int32_t serviceType, const SAccRentService*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    for (const SAccRentService& service : ItemState().m_vecAccRentService)
        if (int32_t(service.wServiceType) == serviceType) {
            // Hands out a pointer into the list itself, not a copy; it must not be kept across a
            // change of the list. With several records of one type, the first is taken.
            out = &service;
            return 0;
        }
    return -1;
    K_GUARD_END(u"KPlayerBase::GetUnfixRaw_AccRentService")
}

// The two floats lie at bytes 240 and 244, so 248 bytes are the least that hold both. A null or
// shorter record leaves both values as they are.
void KPlayerBase::SetRateValues(const uint8_t* record, int32_t length) {
    K_GUARD_BEGIN
    if (!record || length < 248) return;
    CMessageReader reader(record, size_t(length));
    reader.Seek(240);
    reader.ReadF32(m_fRateValueA);
    reader.ReadF32(m_fMoveSpeed);
    K_GUARD_END(u"KPlayerBase::SetRateValues")
}

int KPlayerBase::S2CSetBattleGroundState(CMessageReader& payload) {
    // Reads through a reader of its own over the same bytes, so the caller's read position does
    // not move.
    K_GUARD_BEGIN
    CMessageReader at(payload.Data(), payload.Size());
    SBattleGroundStateRecord record;
    if (!record.Read(at))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetBattleGroundState", 74, int32_t(payload.Size()),
                                                      LeastRecordBytes<SBattleGroundStateRecord>());
    TeamState().m_wBattleGroundState = record.byState;
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetBattleGroundState")
}

int KPlayerBase::S2CBattleSetVision(CMessageReader& payload) {
    K_GUARD_BEGIN
    CMessageReader at(payload.Data(), payload.Size());
    SBattleVisionRecord vision;
    if (!vision.Read(at))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CBattleSetVision", 70, int32_t(payload.Size()),
                                                      LeastRecordBytes<SBattleVisionRecord>());
    SetHide(vision.byHidden);
    KPlayerBase* main = s_pMainPlayer;
    // This pawn may be any player; the main player is concerned only if it has this very pawn as
    // its target.
    if (main && main->m_pTargetPawn == this) {
        // Given up as any target is: the target window and the mark go.
        main->SetTargetPawn(nullptr);
        // 43/0, mode 0: the target was given up.
        main->C2SLockAndHunt(0, 0, 0);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBattleSetVision")
}

int32_t KPlayerBase::GetSkillStateEventFlag(int32_t kind) const {
    K_GUARD_BEGIN
    return kind >= 0 && kind <= 9 ? SkillAreaState().m_anSkillStateEventFlag[kind] : 0;
    K_GUARD_END(u"KPlayerBase::GetSkillStateEventFlag")
}

// Counts how many states of a kind are on, so that overlapping states share one flag. Returns the
// flag after the change, or 0 for a kind outside 0 to 9.
int32_t KPlayerBase::SetSkillStateEventState(int32_t kind, int32_t on) {
    K_GUARD_BEGIN
    if (kind < 0 || kind > 9) return 0;
    int32_t& count = SkillAreaState().m_anStateCategoryCount[kind];
    count += on ? 1 : -1;
    // An off without a matching on must not leave -1, or the next on would only reach 0 and the
    // flag would stay down.
    if (count < 0) count = 0;
    // The flag changes at counts 0 and 1 and holds above. On, on, off, off gives counts 1, 2, 1, 0
    // and flags 1, 1, 1, 0.
    if (count == 0 || count == 1) SkillAreaState().m_anSkillStateEventFlag[kind] = count;
    return SkillAreaState().m_anSkillStateEventFlag[kind];
    K_GUARD_END(u"KPlayerBase::SetSkillStateEventState")
}

// Switching off clears all three fields, whatever parameter is passed; switching on puts the same
// parameter into both value fields.
void SetStateSkillFields(KPlayerBase& self, int32_t on, int32_t parameter) {
    self.SkillAreaState().m_anStateSkillField[0] = on ? 1 : 0;
    self.SkillAreaState().m_anStateSkillField[1] = on ? parameter : 0;
    self.SkillAreaState().m_anStateSkillField[2] = on ? parameter : 0;
}

// Always appends, without looking for an entry of the same state id, so one id can be listed more
// than once.
void AddStateSkillEntry(KPlayerBase& self, int32_t stateId, const int32_t (&values)[3]) {
    SPlayerSkillAreaState::SStateSkillEntry entry;
    entry.nFlag = 1;
    entry.nStateID = stateId;
    for (int k = 0; k < 3; ++k) entry.anValue[k] = values[k];
    self.SkillAreaState().m_vecStateSkillEntry.push_back(entry);
}

void RemoveStateSkillEntry(KPlayerBase& self, int32_t stateId) {
    std::vector<SPlayerSkillAreaState::SStateSkillEntry>& entries = self.SkillAreaState().m_vecStateSkillEntry;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->nStateID == stateId) {
            // Removes the first match alone, so an id added twice needs two calls. The return must
            // follow at once, as erase makes the iterator invalid.
            entries.erase(it);
            return;
        }
}
