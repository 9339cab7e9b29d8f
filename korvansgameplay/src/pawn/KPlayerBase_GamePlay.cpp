// KPlayerBase: the main player's login record and per-login data, the
// game-function flags, the life-skill list, the script and activity marks
// (docs/pawns.md, "Login record").
#include <algorithm>
#include <bit>
#include <cstring>

#include "MessageReader.h"
#include "MessageWriter.h"
#include "PlayerSteps.h"
#include "actors/ActorManager.h"
#include "actors/KSkeletalMeshSection.h"
#include "base/OrvansDialogKinds_Deity.h"
#include "character/EntitleData.h"
#include "character/EntitleManager.h"
#include "character/ModifyManager.h"
#include "character/PlayerAttrManager.h"
#include "character/PlayerHeadInfo.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/CharacterPageHooks.h"
#include "base/GamePlaySettings.h"
#include "base/PlayerMailHooks.h"
#include "base/StateWindowHooks.h"
#include "base/SysFunctionManager.h"
#include "bridge/SpawnMessages.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "pawn/KPlayerBase.h"
#include "base/MiniGameHooks.h"
#include "pawn/KStateBase.h"
#include "pawn/LoginTailMessages.h"
#include "npc/EventTipManager.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "base/StringInfoManager.h"
#include "pawn/PlayerNamePlate.h"
#include "pawn/PlayerPawnState.h"
#include "scene/KLevel.h"
#include "skills/PlayerSkillState.h"
#include "team/PlayerTeamState.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "pawn/PlayerEquipState.h"
#include "pawn/UnfixDBData.h"

namespace {

constexpr int32_t kGamePlayLogCategory = 13;

// Shows the text only while debug output is on and the string manager exists; otherwise it is
// dropped silently. Callers must therefore still report failure through their own return value.
void PlayerDebugText(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

// A missing manager or option table reads as 0, so a caller that uses the value as a size, such as
// the padding in InitUnfixDB_LifeSkill, then adds nothing.
int32_t FunctionValue(int number) {
    if (!CSysFunctionManager::Exists() || !CSysFunctionManager::Instance()->m_pFunctionOption) return 0;
    return CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(number);
}


}  // namespace

// ---------------------------------------------------------------- per-login data

int KPlayerBase::CreateUnfixDBData() {
    K_GUARD_BEGIN
    DestroyUnfixDBData();
    // DestroyUnfixDBData has just released any earlier block, so a repeated login neither leaks
    // the old buffers nor inherits flags from them.
    m_pUnfixDBData = new SUnfixDBData;
    // The trailing parentheses zero each buffer, so a flag reads 0 until the login record is
    // copied in. Groups are pushed in index order because FlagGroup uses the group number as the
    // index into this list.
    for (int32_t g = 0; g < kFlagGroups; ++g) m_pUnfixDBData->vecFlagGroup.PushBack(new uint8_t[kGameFunctionFlagBytes[g]]());
    m_pUnfixDBData->pMissionFlag = new uint8_t[288]();
    m_pUnfixDBData->pMonsterFlag = new uint8_t[128]();
    m_pUnfixDBData->pEventMissionFlag = new uint8_t[128]();
    m_pUnfixDBData->pFurtherFlag = new uint8_t[128]();
    // These are the pawn's values at the moment of the call. During a login that is before SetHP
    // and SetMP apply the record's own values.
    m_pUnfixDBData->nHP = m_nHP;
    m_pUnfixDBData->nMP = m_nMP;
    return 0;
    K_GUARD_END(u"KPlayerBase::CreateUnfixDBData")
}

// Rebuilds the doll list so that the index is the doll position, with one blank record for each.
// The list holds raw owning pointers, so the old records are deleted first, and a pointer taken
// from the list before this call is invalid afterwards.
int KPlayerBase::CreateUnfixDBData_NonLogin() {
    K_GUARD_BEGIN
    for (CCompItemData* record : EquipState().m_vecDollEquip) delete record;
    EquipState().m_vecDollEquip.Resize(0);
    for (int32_t i = 0; i < kDollPositions; ++i) EquipState().m_vecDollEquip.PushBack(new CCompItemData);
    return 0;
    K_GUARD_END(u"KPlayerBase::CreateUnfixDBData_NonLogin")
}

// Does nothing when no block exists, which lets CreateUnfixDBData call it unconditionally. The
// three item lists cleared at the end belong to the item state, not to the block, but they are
// emptied together with it.
void KPlayerBase::DestroyUnfixDBData() {
    K_GUARD_BEGIN
    if (!m_pUnfixDBData) return;
    // The buffers go before the block, because their pointers are read from it. They were made
    // with array new, so they need the array form of delete.
    for (uint8_t* group : m_pUnfixDBData->vecFlagGroup) delete[] group;
    delete[] m_pUnfixDBData->pMissionFlag;
    delete[] m_pUnfixDBData->pMonsterFlag;
    delete[] m_pUnfixDBData->pEventMissionFlag;
    delete[] m_pUnfixDBData->pFurtherFlag;
    delete m_pUnfixDBData;
    m_pUnfixDBData = nullptr;
    ItemState().m_vecForgeNameData.clear();
    ItemState().m_vecEquipLowerLevData.Clear();
    ItemState().m_vecStorageEquipLowerLevData.Clear();
    K_GUARD_END(u"KPlayerBase::DestroyUnfixDBData")
}

// ---------------------------------------------------------------- game-function flags

namespace {

// The per-login flag buffer of a group, or null.
uint8_t* FlagGroup(const KPlayerBase& self, int32_t group) {
    // Checks the group but not the bit, so a caller must keep its bit inside the group's byte
    // size. Null covers a missing login block as well as a bad group number.
    if (!self.m_pUnfixDBData || group < 0 || group >= self.m_pUnfixDBData->vecFlagGroup.Count()) return nullptr;
    return self.m_pUnfixDBData->vecFlagGroup[group];
}

}  // namespace

// Reads one flag as 0 or 1. A bad group, a bad bit and a missing login block all read 0 as well,
// with a debug line, so the result alone does not tell a cleared flag from a failed read.
int32_t KPlayerBase::GetGameFunctionFlag(int32_t group, int32_t bit) const {
    K_GUARD_BEGIN
    const bool inRange = group >= 0 && group < kFlagGroups && bit >= 0 && bit < kGameFunctionFlagBytes[group] * 8;
    const uint8_t* buffer = inRange ? FlagGroup(*this, group) : nullptr;
    if (!buffer) {
        KBasicString text;
        text.sprintf(u"Debug：GetGameFunctionFlag() eLifeFlag=%d, unBitIndex=%d", group, bit);
        PlayerDebugText(text);
        return 0;
    }
    // Bits count from the lowest bit of each byte. Bit 21 is in byte 2 (21 / 8) at shift 5 (21 %
    // 8).
    return (buffer[bit / 8] >> (bit % 8)) & 1;
    K_GUARD_END(u"KPlayerBase::GetGameFunctionFlag")
}

// Stores one flag and answers 0, or -1 with nothing changed when the group or bit is out of range
// or no login block exists. S2CSetGameFuncFlag relies on that answer to skip its refreshes after a
// refused write.
int32_t KPlayerBase::SetGameFunctionFlag(int32_t group, int32_t bit, int32_t on) {
    K_GUARD_BEGIN
    if (group < 0 || group >= kFlagGroups || bit < 0 || bit >= kGameFunctionFlagBytes[group] * 8) return -1;
    uint8_t* buffer = FlagGroup(*this, group);
    if (!buffer) return -1;
    // A nonzero value of any size sets the flag. For bit 18 the byte is 2 and the mask is 4, and
    // the other seven bits of that byte keep their values.
    if (on) buffer[bit / 8] = uint8_t(buffer[bit / 8] | (1u << (bit % 8)));
    else buffer[bit / 8] = uint8_t(buffer[bit / 8] & ~(1u << (bit % 8)));
    return 0;
    K_GUARD_END(u"KPlayerBase::SetGameFunctionFlag")
}

// Answers the lowest of bits 8, 9 and 10 that is set in group 4. The output is written only when 0
// is returned; on -1 the caller's variable keeps what it held.
int32_t KPlayerBase::GetManufactType(int32_t& type) const {
    K_GUARD_BEGIN
    for (int32_t bit : {8, 9, 10}) {
        const uint8_t* buffer = FlagGroup(*this, 4);
        if (buffer && ((buffer[bit / 8] >> (bit % 8)) & 1)) {
            type = bit;
            return 0;
        }
    }
    return -1;
    K_GUARD_END(u"KPlayerBase::GetManufactType")
}

// ---------------------------------------------------------------- life skills

void KPlayerBase::InitUnfixDB_LifeSkill() {
    K_GUARD_BEGIN
    if (!m_pUnfixDBData) return;
    KVector<SLifeSkillEntry>& list = m_pUnfixDBData->vecLifeSkill;
    // The list is rebuilt from nothing, so progress held in earlier entries is lost.
    // RefreshLifeSkillData is the one that keeps the entries of skills that are still learned.
    list.Resize(0);
    const uint8_t* group = FlagGroup(*this, 4);
    // Bits 17 to 21 stand for types 0 to 4, so a set bit 19 gives an entry of type 2. Entries come
    // out in ascending type order.
    for (int32_t bit = 17; bit <= 21; ++bit)
        if (group && ((group[bit / 8] >> (bit % 8)) & 1)) list.PushBack(SLifeSkillEntry{uint8_t(bit - 17), 0, 0, 0});
    // The option is a minimum length, not a limit. With two learned skills and a value of 3, one
    // blank entry is added; with a value of 1 both learned entries stay and none is added.
    const int32_t slots = FunctionValue(FO_MAXPLAYERMANUFACTPRODUCTTYPE);
    while (list.Count() < slots) list.PushBack(SLifeSkillEntry{});
    K_GUARD_END(u"KPlayerBase::InitUnfixDB_LifeSkill")
}

// Brings the list into line with the group 4 flags without rebuilding it: an entry whose flag was
// cleared is blanked, a newly learned type takes an empty slot, and other entries keep their data.
// A byType of 5 marks an empty slot.
void KPlayerBase::RefreshLifeSkillData() {
    K_GUARD_BEGIN
    if (!m_pUnfixDBData) return;
    KVector<SLifeSkillEntry>& list = m_pUnfixDBData->vecLifeSkill;
    const uint8_t* group = FlagGroup(*this, 4);
    for (int32_t t = 0; t < 5; ++t) {
        const int32_t bit = 17 + t;
        const bool learned = group && ((group[bit / 8] >> (bit % 8)) & 1);
        // Both positions are searched again for each type, because the step before may have
        // blanked or filled a slot. A slot freed by type 1 can thus be taken by type 3 in the same
        // call.
        int32_t at = -1, empty = -1;
        for (int32_t i = 0; i < list.Count(); ++i) {
            if (list[i].byType == t && at < 0) at = i;
            if (list[i].byType == 5 && empty < 0) empty = i;
        }
        if (!learned && at >= 0) {
            list[at] = SLifeSkillEntry{};
        } else if (learned && at < 0) {
            // The list does not grow here. With no empty slot the call ends, leaving out the
            // reordering and the page update below.
            if (empty < 0) {
                PlayerDebugText(KBasicString(u"Debug：RefreshLifeSkillData() nEmptyIdx"));
                return;
            }
            list[empty] = SLifeSkillEntry{uint8_t(t), 1, 0, 0};
        }
    }
    // Learned entries first in their order, the empty ones after.
    KVector<SLifeSkillEntry> ordered;
    // Two passes keep the relative order inside both parts: types 5, 2, 5, 0 become 2, 0, 5, 5.
    for (const SLifeSkillEntry& entry : list)
        if (entry.byType != 5) ordered.PushBack(entry);
    for (const SLifeSkillEntry& entry : list)
        if (entry.byType == 5) ordered.PushBack(entry);
    list = ordered;
    // The life-skill page of the character-state window, when shown.
    SCharacterPageHooks::UpdateShownLifeSkillPage();
    K_GUARD_END(u"KPlayerBase::RefreshLifeSkillData")
}

// ---------------------------------------------------------------- the login record

namespace {

// The login tail's four lists (pawn/LoginTailMessages.h), each bounded
// by the bytes received.
void ApplyLoginTail(KPlayerBase& self, CMessageReader& tail) {
    CLogManager* log = CLogManager::Instance();
    // Reads one list's entries, as many as the count claims and the bytes
    // received hold; false when the list was cut (the lists after it are
    // not read).
    auto readList = [&](int32_t list, auto entry, auto apply) {
        using Entry = decltype(entry);
        SLoginTailListHead head;
        head.Read(tail);  // two bytes are there: tested below
        int32_t count = head.byCount;
        // The bytes left after the head bound the count, so a claimed count cannot make the loop
        // read past the message. With records of 8 bytes and 35 bytes left, the fit is 4, and a
        // claimed count of 10 is cut to 4.
        const int32_t fit = int32_t(tail.Remaining() / size_t(LeastRecordBytes<Entry>()));
        const bool cut = count > fit;
        if (cut) {
            log->LogMessage(LOG_ERROR, kGamePlayLogCategory,
                            u"KPlayerBase::InitMainPlayerData login tail list %d holds %d entries, %d received; the rest is dropped\n",
                            list, count, fit);
            count = fit;
        }
        for (int32_t i = 0; i < count; ++i) {
            // The entry object is reused for the whole list, so it is reset to keep values of the
            // previous record from showing through.
            entry = Entry{};
            entry.Read(tail);
            apply(entry);
        }
        return !cut;
    };
    // The lists have a fixed order and no offsets: each begins where the one before it stopped
    // reading. That is why a cut list ends the loop, since the position of the next head is no
    // longer known.
    for (int32_t list = 0; list < 4; ++list) {
        // A tail may stop between two lists. This is logged only when stray bytes remain or when
        // not even the first list is present; a clean stop after a later list returns quietly.
        if (tail.Remaining() < size_t(LeastRecordBytes<SLoginTailListHead>())) {
            if (tail.Remaining() > 0 || list == 0)
                log->LogMessage(LOG_NOTICE, kGamePlayLogCategory,
                                u"KPlayerBase::InitMainPlayerData login tail ends before list %d\n", list);
            return;
        }
        bool whole = true;
        switch (list) {
            case 0:
                whole = readList(list, SLoginCoolDownEntry{}, [&self](const SLoginCoolDownEntry& e) {
                    // The wire value counts tenths: 35 becomes 3.5.
                    self.StartCoolDown(e.wGroupID, float(e.wTenths) * 0.1f);
                });
                break;
            case 1:
                whole = readList(list, SSkillStateEntry{}, [&self](const SSkillStateEntry& e) {
                    // The entry's bytes were already read before this test, so skipping id 0 does
                    // not shift the entries after it.
                    if (e.wStateID == 0) return;
                    self.SkillAreaState().m_vecSkillState.PushBack(
                        SPlayerSkillState{e.wStateID, e.dwRemainTime, e.sHPPerEffect, e.sMPPerEffect});
                    // The state itself is applied at once (its effects and
                    // its count-down), with the time it has left.
                    if (KStateBase* state = self.SetSkillState(e.wStateID, e.sHPPerEffect, e.sMPPerEffect, 0, 0, 1))
                        state->m_nRemainSec = e.dwRemainTime;
                });
                break;
            case 2:
                whole = readList(list, SLoginDefeatEntry{}, [&self](const SLoginDefeatEntry& e) {
                    // The answer is ignored on purpose of the loop: a refused entry, such as one
                    // with a count above 60000, is dropped and the next one is still applied.
                    self.S2cUpdateDefeatData(e.wNpcID, e.wCount);
                });
                break;
            default:
                whole = readList(list, SLoginItemCoolDownEntry{}, [&self](const SLoginItemCoolDownEntry& e) {
                    self.ItemState().m_vecItemCoolDown.PushBack(SItemCoolDownEntry{e.dwItemID, e.fRemainTime});
                });
                break;
        }
        if (!whole) return;
    }
}

}  // namespace

// Applies the server's login record to the pawn in a fixed order, since later steps read what
// earlier ones stored. Answers 0 when done and -1 when the record is too short, the version check
// fails, the per-login data cannot be made or the look is unknown. A failure does not undo the
// steps already taken: an unknown character type, for example, is found after the per-login
// buffers and the character type have been replaced.
int KPlayerBase::InitMainPlayerData(const uint8_t* data, int32_t length) {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    // 1. Item areas.
    InitItem();
    // No record counts as success: the item areas and name plate are set up and the pawn is marked
    // ready, but this path makes no per-login block.
    if (!data) {
        GetPlayerHeadInfo(*this)->UpdateHeadInfoData();
        PawnState().m_bMainPlayerDataReady = 1;
        return 0;
    }
    // Only a shorter record is refused. Extra bytes are expected, as they hold the tail that
    // ApplyLoginTail reads.
    if (length < kLoginRecordBytes) {
        log->LogMessage(LOG_ERROR, kGamePlayLogCategory,
                        u"KPlayerBase::InitMainPlayerData login record of %d bytes, %d needed\n", length,
                        kLoginRecordBytes);
        return -1;
    }
    SSPAWNLOGINPLAYERINFO record;
    // The same reader serves step 14: once the fixed record is read, it stands at the first byte
    // of the tail.
    CMessageReader in(data, size_t(length));
    record.Read(in);  // the length was checked: every field is there
    // 2. Version and per-login data.
    if (SGamePlaySettings::CheckServerProgramVersion(int32_t(record.dwServerVersion)) != 0) return -1;
    // This must come before the flag groups are copied in step 9, as FlagGroup gives null without
    // the block and the copies would be skipped. It comes after the version check, so a refused
    // version leaves the previous per-login data in place.
    if (CreateUnfixDBData() != 0) return -1;
    // 3. Character look.
    SetCharacterType(record.byFactoryByte);
    SPCAttrData look;
    // The look supplies the animation here, the two body items in step 11 and the box in step 13,
    // so the login cannot go on without it.
    if (!CPlayerAttrManager::Exists() || CPlayerAttrManager::Instance()->GetSkelMeshData(m_byCharType, look) != 0) {
        log->LogMessage(LOG_ERROR, kGamePlayLogCategory,
                        u"KPlayerBase::InitMainPlayerData no look record for character type %d\n",
                        int32_t(record.byFactoryByte));
        return -1;
    }
    if (!m_pAnimResName)
        m_pAnimResName = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    if (m_pAnimResName) m_pAnimResName->SetFullPkgName(look.m_strDefaultSkelAnim);
    // The name field holds 17 units; an unterminated name keeps 16.
    static_assert(SSPAWNLOGINPLAYERINFO::kNameUnits == size_t(kLoginNameUnits));
    char16_t name[kLoginNameUnits] = {};
    int32_t units = 0;
    while (units < kLoginNameUnits && record.awName[units] != 0) {
        name[units] = char16_t(record.awName[units]);
        ++units;
    }
    if (units == kLoginNameUnits) {
        log->LogMessage(LOG_WARNING, kGamePlayLogCategory,
                        u"KPlayerBase::InitMainPlayerData name is not terminated, cut to %d units\n",
                        kLoginNameUnits - 1);
        units = kLoginNameUnits - 1;
    }
    name[units] = 0;
    SetNickName(KBasicString(name));
    m_strName = m_strNickName;
    // 4. Base record and player block.
    static_assert(SSPAWNLOGINPLAYERINFO::kBaseRecordBytes == size_t(kBaseRecordBytes));
    static_assert(SSPAWNLOGINPLAYERINFO::kPlayerBlockBytes == size_t(SPlayerCharRecord::kPlayerBlockBytes));
    // The whole player block is copied before any single value is written into it. Bytes 10 and 11
    // (step 6) and bytes 0 to 3 (step 9) are overwritten later, and copying the block after them
    // would undo that.
    record.BaseRecord(m_abyBaseRecord);
    record.PlayerBlock(m_CharRecord.abyPlayerBlock);
    // 5. With multi-career, the career slots up to the current one; the
    // current slot takes the pawn's own career values and the learned-skill
    // value at 282, and becomes the one the accessors read.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEMULTIPLEJOB)) InitLoginCareerSlot(*this, record.byCareerSlot, record.wCareerSlotValue);
    // 6. PVP value: 14-bit magnitude, bit 14 the sign, held to +-10000.
    const uint16_t pvpWord = record.wFlags;
    // Worked values: 0x4064 has magnitude 100 and the sign bit, giving -100; 0x3FFF is 16383 and
    // is held to 10000. Bit 15 takes no part, so 0x8064 gives 100.
    int32_t pvp = int32_t(pvpWord & 0x3FFF);
    if (pvpWord & 0x4000) pvp = -pvp;
    pvp = std::clamp(pvp, -kPVPLimit, kPVPLimit);
    // The signed word is stored low byte first in two's complement: -100 is 0xFF9C, so byte 10
    // gets 0x9C and byte 11 gets 0xFF.
    m_CharRecord.abyPlayerBlock[10] = uint8_t(int16_t(pvp));
    m_CharRecord.abyPlayerBlock[11] = uint8_t(uint16_t(int16_t(pvp)) >> 8);
    // The value, and with ENABLEPVPBLENDCOLOR the tint of its evil title.
    SetPVPInfo(pvp);
    // 7. Stored byte and potential levels.
    m_CharRecord.byLoginValue = record.byLoginValue;
    m_byGeneralPotentialLev = record.byGeneralPotentialLev;
    m_byHPPotentialLev = record.byHPPotentialLev;
    m_byMPPotentialLev = record.byMPPotentialLev;
    std::memcpy(PawnState().m_abyElemAtkPotentialLev, record.abyElemAtkPotentialLev, 7);
    std::memcpy(PawnState().m_abyElemDefPotentialLev, record.abyElemDefPotentialLev, 7);
    // The aura of the highest of them (docs/pawns.md, "Login record").
    ReSpawnPotentialLevEffect();
    // 8. Doll equipment from the look items.
    static_assert(SSPAWNLOGINPLAYERINFO::kDollPositions == size_t(kDollPositions));
    for (int32_t p = 0; p < kDollPositions; ++p) {
        const uint8_t* compact = record.aabyDollEquip[p];
        // This copy has to be stored before the next call, because GetDollEquip_Login is asked for
        // the position's login bytes. Where it answers a negative value, the record's own bytes
        // are used instead.
        if (p < kLoginDollPositions) std::memcpy(EquipState().m_abyLoginDollEquip[p], compact, 16);
        const uint8_t* login = nullptr;
        SetDollEquip(p, GetDollEquip_Login(p, login) >= 0 ? login : compact, 1);
    }
    // 9. Player block word, flags, tutorial, life skills, money.
    const uint32_t fightWord = uint32_t(record.nFightValue);
    // Low byte first: 0x12345678 is stored as 78, 56, 34, 12.
    for (int32_t i = 0; i < 4; ++i) m_CharRecord.abyPlayerBlock[i] = uint8_t(fightWord >> (8 * i));
    for (int32_t g = 0; g < int32_t(SSPAWNLOGINPLAYERINFO::kFlagGroups); ++g) {
        size_t bytes = 0;
        const uint8_t* flags = record.FlagGroup(size_t(g), &bytes);
        // The smaller of the two sizes is copied. A longer group in the record is cut to the
        // buffer, and a shorter one leaves the remaining flags at the zeros they were created
        // with.
        if (uint8_t* buffer = FlagGroup(*this, g)) std::memcpy(buffer, flags, std::min<size_t>(bytes, kGameFunctionFlagBytes[g]));
    }
    m_nTutorialState = record.byTutorialState;
    // Reads the group 4 flags, so it has to follow the loop that copies them.
    InitUnfixDB_LifeSkill();
    TeamState().m_dwBattleScore = record.dwBattleScore;
    m_CharRecord.dwBonusPoint = record.dwBonusPoint;
    TeamState().m_wBattleGroundState = record.byBattleGroundState;
    m_nGold = int64_t(record.qwGold);
    m_nSilver = int64_t(record.qwSilver);
    m_nBranchNumber = record.byWarpByte;
    // 10. Item areas: the pack size is held to the backpack's slots.
    int32_t pack = m_CharRecord.GetPackSize();
    if (pack > kBackpackSlots) {
        log->LogMessage(LOG_WARNING, kGamePlayLogCategory,
                        u"KPlayerBase::InitMainPlayerData pack size %d held to %d\n", pack, kBackpackSlots);
        pack = kBackpackSlots;
    }
    // The held size goes both here and into the item area below, so the two agree on the number of
    // slots.
    ItemState().m_nBackpackSize = pack;
    ItemState().m_nStorageSize = kStorageSlots;
    GetItemAreaMain()->SetMaxArea(pack);
    GetStorageArea()->SetMaxArea(kStorageSlots);
    // 11. Body, face, hair and hair colour.
    SetupBody(look.m_unUpperBodyItemID);
    SetupBody(look.m_unLowBodyItemID);
    SetupFace(record.dwFaceID);
    SetupHair(record.dwHairID);
    // The low byte is a fixed 0xFF and the three colour bytes follow upwards: 0x10, 0x20, 0x30
    // give 0x302010FF.
    SetHairColor(0xFFu | uint32_t(record.abyHairColor[0]) << 8 | uint32_t(record.abyHairColor[1]) << 16 |
                 uint32_t(record.abyHairColor[2]) << 24);
    // 12. Worn items on the model.
    for (int32_t p = 0; p < kDollPositions; ++p) {
        if (!CItemManager::IsModelEquipPos(p)) continue;
        CCompItemData* item = nullptr;
        // The order of the two tests matters: the item pointer is used only after GetDollEquip has
        // answered 100. Step 8 must have filled the doll positions before this loop.
        if (GetDollEquip(p, item) != 100 || CheckItemUsable(item->GetItemID()) != 0) continue;
        const uint32_t id = SPLAYERITEM::ReadItemID(record.aabyDollEquip[p]);
        if (id == 0) continue;
        // Position 8 is detached first and then attached with its position named. Every other
        // position is attached with 17 as the second argument.
        if (p == 8) {
            DeteachEquip(id, 8);
            AttachEquip(id, 8);
        } else {
            AttachEquip(id, 17);
        }
    }
    // 13. Collision size and camera offset from the look's box.
    // The size record is in tenths and twentieths of a unit (height first):
    // the pawn's own reading, not the actor's radius and half height.
    const uint16_t box[4] = {look.m_oBoxData.wHeight, look.m_oBoxData.wWidth, look.m_oBoxData.wValue3,
                              look.m_oBoxData.wValue4};
    // A pawn its level lists (the spawn registers it before the record
    // dresses it) leaves the level while its box changes and is registered
    // again with the new box and matrix, so that its scene cell holds it.
    KLevelBase* scene = m_pLevel && m_pLevel->ListsKActor(this) ? m_pLevel : nullptr;
    if (scene) scene->UnRegKActor(this);
    SetupCollectionData(box);
    // The offset is three tenths of the height after its scaling by 10: a stored height of 180
    // gives 18, and so an offset of 5.4 on the third axis.
    PawnState().m_vCameraOffset = KVector3{0.0f, 0.0f, float(look.m_oBoxData.wHeight) / 10.0f * 0.3f};
    ComputeCurrentWorldMatrix();
    if (scene) scene->RegKActor(this, 1);
    // 14. The tail.
    ApplyLoginTail(*this, in);
    // 15. Derived values (the statistics), rates, HP and MP.
    CalcAllConst(*this);
    CalcMaxExp();
    CalcJobMaxExp();
    for (int32_t type = 0; type < 5; ++type) CalcLifeSkillMaxExp(type);
    // The record carries the bit pattern of a float in an integer field. 0x3F800000 therefore
    // becomes 1.0; an ordinary conversion would give a number above one billion.
    m_fRateValueA = std::bit_cast<float>(record.adwValue[0]);
    m_fMoveSpeed = std::bit_cast<float>(record.adwValue[1]);
    SetHP(int32_t(record.dwHP));
    SetMP(int32_t(record.dwMP));
    // 16. Name plate.
    GetPlayerHeadInfo(*this)->UpdateHeadInfoData();
    // The ready mark is set last, and only on the two paths that return 0, so a login that fails
    // does not set it.
    PawnState().m_bMainPlayerDataReady = 1;
    return 0;
    K_GUARD_END(u"KPlayerBase::InitMainPlayerData")
}

// ---------------------------------------------------------------- 36/4 type 9

namespace {

// A miscellaneous function turned on or off: the monster book follows its
// tab flag, and once opened the titles it can give are asked for again;
// the item-mall backpack pages redraw the backpack.
void RefreshMiscFunctionFlag(KPlayerBase& self, int32_t bit, int32_t on) {
    // The caller has already stored the flag and checked that this is the main player. The book is
    // refreshed when the flag is cleared too, but titles are asked for only when it is set.
    if (bit == 5) {
        SMiniGameHooks::RefreshShownBookFunctionFlag();
        if (!on || !CEntitleManager::Exists()) return;
        CEntitleManager* titles = CEntitleManager::Instance();
        if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWENTITLESELRULE)) {
            titles->C2GSGetEntitleFlag(4);
            titles->C2GSGetEntitleFlag(0);
            return;
        }
        // One request is sent for each type that has at least one enabled record with an adjective
        // value of 1, however many such records it holds. Types without a list or without such a
        // record send nothing.
        for (int32_t type = 0; type <= 17; ++type) {
            KVector<SEntitleData*>* list = titles->GetEntitleTypeData(type);
            if (!list) continue;
            bool any = false;
            for (const SEntitleData* record : *list) any = any || (record && record->bEnabled && record->bAdjective == 1);
            if (any) titles->C2GSGetEntitleFlag(type);
        }
    } else if (bit == 18 || bit == 21) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateBackpackUI(&self);
    }
}

}  // namespace

int KPlayerBase::S2CSetGameFuncFlag(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t group = 0, bit = 0, on = 0;
    // The last byte read is at offset 11, hence the least size of 12. A short message is dropped
    // before a flag is touched.
    if (!payload.ReadAt(9, group) || !payload.ReadAt(10, bit) || !payload.ReadAt(11, on))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetGameFuncFlag", 4, int32_t(payload.Size()), 12);
    // The flag is stored for any player, while the window, book and mail effects below are for the
    // main player. Apart from the mail's early returns, this result is what the method answers.
    const int result = SetGameFunctionFlag(group, bit, on);
    if (group == 5 && result == 0 && m_bMainPlayer) RefreshMiscFunctionFlag(*this, bit, on);
    if (group == 6 && bit == 0 && on && result == 0 && m_bMainPlayer) {
        SDeityKeyStateHooks::DeityFunctionsOpened();
        // The state window's deity-key button lights up with its effect.
        SStateWindowHooks::SpawnDeityKeyEffect();
    }
    // A game-function tip's gift mail goes whenever the server names its
    // flag, set or cleared: the tip's row decides, the server the gift.
    if (group == 9 && m_bMainPlayer) {
        // Looks for a tip row of type 2 whose flag is this bit. Without one no mail is sent and
        // the method goes on normally.
        const SEventTipData* tip =
            CEventTipManager::Exists() ? CEventTipManager::Instance()->GetEventTipDatabyTypeFlag(2, bit) : nullptr;
        if (tip) {
            // The limits here and for the name follow from the fixed fields written below: 80
            // units in a field of 81 and 16 in a field of 17 leave room for a closing zero. A
            // refused text returns at once, so the notification at the end is not sent, though the
            // flag stays stored.
            if (tip->m_strSubject.Length() > 80) {
                PlayerDebugText(KBasicString(u"Debug: KPlayerBase::S2CSetGameFuncFlag() EGFT_GameFunctionTip Mail Subject LEN"));
                return -1;
            }
            const int32_t nameLength = m_strName.Length();
            if (nameLength + 1 < 1 || nameLength > 16) {
                PlayerDebugText(KBasicString(u"Debug: KPlayerBase::S2CSetGameFuncFlag() EGFT_GameFunctionTip Mail Receiver LEN"));
                return -1;
            }
            KBasicString content;
            // A missing manager leaves the content empty, and the length test that follows then
            // refuses the mail.
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(tip->m_nContentID), content);
            if (content.Length() < 1 || content.Length() > 512) {
                PlayerDebugText(KBasicString(u"Debug: KPlayerBase::S2CSetGameFuncFlag() EGFT_GameFunctionTip Mail Content LEN"));
                return -1;
            }
            const int32_t subjectLength = tip->m_strSubject.Length();
            CMessageWriter mail;
            WriteProtoHeader(mail, eDestServerType_Game, eMainFuncType_Mail, 0);
            mail.WriteU16(uint16_t(subjectLength));
            mail.WriteU16(uint16_t(nameLength));
            // The field always takes 81 units, whatever the length: a subject of 5 units is
            // followed by 76 zeros. The fields after it depend on this fixed width.
            for (int32_t i = 0; i < 81; ++i) mail.WriteU16(i < subjectLength ? uint16_t(tip->m_strSubject.c_str()[i]) : 0);
            for (int32_t i = 0; i < 17; ++i) mail.WriteU16(i < nameLength ? uint16_t(m_strName.c_str()[i]) : 0);
            mail.WriteU8(2);
            mail.WriteU8(1);
            mail.WriteU16(uint16_t(tip->m_nNpcID));  // the tip's gift value (its NPC column)
            mail.WriteU32(0);
            mail.WriteZeros(48);
            // Unlike the subject and the name, the content has a variable size. Its length comes
            // first, and the zero unit written after the text is not counted in it.
            mail.WriteU16(uint16_t(content.Length()));
            for (int32_t i = 0; i < content.Length(); ++i) mail.WriteU16(uint16_t(content.c_str()[i]));
            mail.WriteU16(0);
            SendGameMessage(mail, false);
        }
    }
    // Sent for every group, and also when the flag was refused, so a receiver cannot take it as
    // proof that a flag changed.
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, 15);
    return result;
    K_GUARD_END(u"KPlayerBase::S2CSetGameFuncFlag")
}

// ---------------------------------------------------------------- script and activity marks

void KPlayerBase::SetPlayerScriptState(uint8_t state, uint8_t apply) {
    K_GUARD_BEGIN
    m_byScriptState = state;
    // The state is always recorded, but only the lowest bit of apply lets it change the marks: a
    // value of 2 records it alone, 3 does both.
    if (!(apply & 1)) return;
    if (state == 2) {
        SetPlayerJoinActivityState(1);
    } else if (state == 1) {
        if (!PawnState().m_pActivityEmitter && CEmitterManager::Exists())
            PawnState().m_pActivityEmitter = CEmitterManager::Instance()->SpawnEmitterActorbyPackageName(
                LinkHeadPosition(*this), KBasicString(u"SYSTEM.MMC00"), this, false, false, 0, 0, 0);
        // The pawn's copy of the hide-all switch, which its frame keeps: a
        // switch turned on since the last frame leaves the mark shown and
        // following the pawn, and the frame hides it.
        const bool show = !m_bMainPlayer && !PawnState().m_bHideAllPlayersCached;
        PawnState().m_bActivityMarkShown = show ? 1 : 0;
        if (PawnState().m_pActivityEmitter) PawnState().m_pActivityEmitter->SetEmitterVisible(show);
    } else if (state == 0) {
        // The mark is hidden, not destroyed, so a later state 1 can show the same emitter without
        // spawning it again.
        if (PawnState().m_pActivityEmitter) PawnState().m_pActivityEmitter->SetEmitterVisible(false);
        PawnState().m_bActivityMarkShown = 0;
    }
    K_GUARD_END(u"KPlayerBase::SetPlayerScriptState")
}

// Works on the same single emitter as SetPlayerScriptState and tells the cup from another mark by
// package name. A join of 0 removes only the cup, 1 puts the cup in place of another mark, and
// other values only set the visibility again.
void KPlayerBase::SetPlayerJoinActivityState(int32_t join) {
    K_GUARD_BEGIN
    const KBasicString cup(u"SYSTEM03.CUP001");
    const auto isCup = [&](KEmitterActor* emitter) { return emitter && emitter->m_strPackageName == cup; };
    if (join == 0) {
        if (isCup(PawnState().m_pActivityEmitter)) {
            PawnState().m_pActivityEmitter->Destroy();
            PawnState().m_pActivityEmitter = nullptr;
            PawnState().m_bActivityMarkShown = 0;
        }
    } else if (join == 1) {
        if (PawnState().m_pActivityEmitter && !isCup(PawnState().m_pActivityEmitter)) {
            PawnState().m_pActivityEmitter->Destroy();
            // The pointer must be cleared along with the destruction, because the spawn below
            // takes place only when it is null.
            PawnState().m_pActivityEmitter = nullptr;
        }
        if (!PawnState().m_pActivityEmitter && CEmitterManager::Exists())
            PawnState().m_pActivityEmitter = CEmitterManager::Instance()->SpawnEmitterActorbyPackageName(LinkHeadPosition(*this), cup, this,
                                                                                              false, false, 0, 0, 0);
    }
    if (PawnState().m_pActivityEmitter) {
        // Reads the live hide-all switch, where SetPlayerScriptState uses the pawn's cached copy.
        // The main player's own mark stays hidden in both.
        const bool show = !(m_bMainPlayer || KPawnBase::s_bHideAllPawns);
        PawnState().m_bActivityMarkShown = show ? 1 : 0;
        PawnState().m_pActivityEmitter->SetEmitterVisible(show);
    }
    K_GUARD_END(u"KPlayerBase::SetPlayerJoinActivityState")
}

void KPlayerBase::SetNeedRefrshNPCMenuByServer(int32_t value) {
    K_GUARD_BEGIN
    // Only while the main player talks to an NPC through the menu window.
    if (!m_bMainPlayer) return;
    const KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    if (!menu || !menu->GetTalkNpcPawn()) return;
    // With the new menu switched off the mark is reset to 0, whatever value the server sent.
    m_bNeedRefreshNPCMenu = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWNPCMENU) ? value : 0;
    K_GUARD_END(u"KPlayerBase::SetNeedRefrshNPCMenuByServer")
}

void KPlayerBase::SetPlayerPrizeSizeByServer(int32_t value, int32_t set) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLESHRINKACTIVITYBTN)) return;
    // With set the value replaces the size as given. Otherwise it is a change to add, held at 0
    // from below: a size of 3 with a change of -5 ends at 0, not -2.
    if (set) {
        m_nPrizeSize = value;
    } else {
        m_nPrizeSize += value;
        if (m_nPrizeSize < 0) m_nPrizeSize = 0;
    }
    K_GUARD_END(u"KPlayerBase::SetPlayerPrizeSizeByServer")
}

int KPlayerBase::S2CDNAInsInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t kind = 0;
    // The kind is the byte at offset 12, so at least 13 bytes are needed.
    if (!payload.ReadAt(12, kind))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CDNAInsInfo", 22, int32_t(payload.Size()), 13);
    // Kind 0 shows a message, and 1 and 2 pass the whole payload on with the kind. Other kinds are
    // ignored and still answer 0.
    if (kind == 0) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(8521);
    } else if (kind == 1 || kind == 2) {
        SPlayerMailHooks::AddDnaInstanceInfo(kind, payload);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CDNAInsInfo")
}
