// KPlayerBase: careers, job levels and the career slots of multi-career
// (36/4 types 11, 13 and 42-45).
#include <algorithm>
#include <cmath>

#include "MessageReader.h"
#include "PlayerProgressText.h"
#include "PlayerSteps.h"
#include "actors/KSkeletalMeshActor.h"
#include "character/CareerManager.h"
#include "character/ModifyManager.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "npc/EventTipManager.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "skills/PlayerSkillState.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/CharacterPageHooks.h"
#include "base/TopPanelHooks.h"
#include "base/WorldTables.h"
#include "pawn/PlayerJobState.h"

namespace {

// S2CChangeCareer looks this dialog up to decide whether the target pawn plays the career effect.
constexpr int32_t kNpcMenuDialog = 1026;

// Only writes the log line. The handler itself must return -1 before it changes any state, and
// each caller here does so.
void DropJobShort(const char16_t* handler, const CMessageReader& payload) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                        u"%s: short update (%d bytes) dropped\n", handler, int32_t(payload.Size()));
}

// The 9 marks a change of job level; S2CChangeCareer sends 8 for a change of career. Either
// manager may be absent, and its half is then skipped.
void RefreshJobWindows(KPlayerBase& player) {
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(&player, 9);
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateCharStateUI(&player, 1);
}

// Restarts the switch timer from zero, running at rate 1. S2CSetupMultiCareerInfo sets the same
// three fields from the message instead.
void ResetSwitchTimer(KPlayerBase& player) {
    player.JobState().m_dMultiJobTime = 0.0;
    player.JobState().m_bMultiJobRunning = 1;
    player.JobState().m_byMultiJobRate = 1;
}

// True when the career table knows the career (types 42-44 refuse others).
bool IsKnownCareer(uint8_t career) {
    // Without the career manager every career counts as unknown, so the callers leave the slot's
    // career alone or fall back to the pawn's own.
    if (!CCareerManager::Exists()) return false;
    const SCAREERATTR* record = CCareerManager::Instance()->GetCareer(career);
    return record && record->bFromTable;
}

}  // namespace

// ---------------------------------------------------------------- slots

int32_t KPlayerBase::GetMultiJobCount() const { K_GUARD_BEGIN return int32_t(JobState().m_vecpMultiJob.size());  K_GUARD_END(u"KPlayerBase::GetMultiJobCount") }

// Adds at most one slot, and always at the end: AddMultiJob(2) on an empty list makes slot 0, not
// slot 2. Callers therefore step through the indexes one by one. An index that already exists
// changes nothing, so repeated calls are harmless.
void KPlayerBase::AddMultiJob(int32_t index) {
    K_GUARD_BEGIN
    if (index < GetMultiJobCount()) return;
    auto slot = std::make_unique<SMultiJobInfo>();
    // The first slot keeps the defaults of SMultiJobInfo. Each later one starts at job level 60
    // with a learn-skill value of 60, until a message or an Init function overwrites them.
    if (!JobState().m_vecpMultiJob.empty()) {
        slot->byJobLev = 60;
        slot->LearnSkillInfo.wValue = 60;
    }
    JobState().m_vecpMultiJob.push_back(std::move(slot));
    K_GUARD_END(u"KPlayerBase::AddMultiJob")
}

// Copies the career state held on the pawn into the slot, then makes that slot the active one.
// CalcJobMaxExp comes last because its factor depends on the active index of the main player.
void InitLoginCareerSlot(KPlayerBase& self, uint8_t index, uint16_t learnSkillValue) {
    // Runs up to and including index, so index 2 on an empty list adds slots 0, 1 and 2; slots
    // already there are kept.
    for (int32_t i = 0; i <= int32_t(index); ++i) self.AddMultiJob(i);
    SMultiJobInfo* slot = self.GetMultiJobInfo(index);
    if (!slot) return;
    // The slot holds the career in one byte. Without the range check the cast would turn career
    // 257 into 1; a career that is too large or unknown leaves the slot's own value.
    if (self.m_wCareer <= 0xFF && IsKnownCareer(uint8_t(self.m_wCareer))) slot->byCareer = uint8_t(self.m_wCareer);
    // A level of 0 or above 255 is not copied, so a newly added later slot then stays at 60.
    if (self.m_nJobLevel > 0 && self.m_nJobLevel <= 0xFF) slot->byJobLev = uint8_t(self.m_nJobLevel);
    slot->dwJobExp = self.JobState().m_dwJobExp;
    slot->InvestConstPoint = self.JobState().m_InvestConstPoint;
    slot->wRemainConstPoint = self.JobState().m_wRemainConstPoint;
    slot->LearnSkillInfo.wValue = learnSkillValue;
    self.SetMultiJob(index);
    self.CalcJobMaxExp();
}

// The counterpart of InitLoginCareerSlot for a spawned pawn: the career comes from the caller, the
// whole LearnSkillInfo is copied, and the job experience maximum is not recalculated here.
void InitSpawnCareerSlot(KPlayerBase& self, uint8_t index, uint8_t career) {
    for (int32_t i = 0; i <= int32_t(index); ++i) self.AddMultiJob(i);
    SMultiJobInfo* slot = self.GetMultiJobInfo(index);
    if (!slot) return;
    if (IsKnownCareer(career)) {
        slot->byCareer = career;
    } else {
        // A career the table lacks: the pawn keeps the career it had (a
        // record without a career, 0, says so silently).
        if (career != 0)
            CLogManager::Instance()->LogMessage(
                LOG_WARNING, PlayerProgress::kLogCategory,
                u"KPlayerBase::UpdateOtherPlayerData: career %d is not in the career table\n", int32_t(career));
        slot->byCareer = uint8_t(self.m_wCareer);
    }
    // Clamps where the login path skips: -1 is stored as 0 and 300 as 255, so a level of 0 does
    // replace the slot's default.
    slot->byJobLev = uint8_t(std::clamp<int32_t>(self.m_nJobLevel, 0, 0xFF));
    slot->dwJobExp = self.JobState().m_dwJobExp;
    slot->InvestConstPoint = self.JobState().m_InvestConstPoint;
    slot->wRemainConstPoint = self.JobState().m_wRemainConstPoint;
    slot->LearnSkillInfo = self.JobState().m_LearnSkillInfo;
    self.SetMultiJob(index);
}

// The list keeps ownership of the slot. The pointer stays valid when AddMultiJob grows the list,
// since each slot is its own heap object. An index out of range gives null.
SMultiJobInfo* KPlayerBase::GetMultiJobInfo(int32_t index) const {
    K_GUARD_BEGIN
    return index >= 0 && index < GetMultiJobCount() ? JobState().m_vecpMultiJob[size_t(index)].get() : nullptr;
    K_GUARD_END(u"KPlayerBase::GetMultiJobInfo")
}

// An index without a slot is ignored and the active slot stays as it was. A successful switch also
// works out the remaining points again from the level and the invested points.
void KPlayerBase::SetMultiJob(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= GetMultiJobCount()) return;
    JobState().m_nMultiJobIndex = index;
    SetRemainConstPoint(uint16_t(RemainConstPointOfLevel(GetLev(), GetInvestConstPoint())));
    K_GUARD_END(u"KPlayerBase::SetMultiJob")
}

// Picks the shortcut set in three steps: the pawn's own set if it has one, the shared set while
// multi-career is off or slot 0 is active, otherwise a set per career slot that is created on
// first use. The caller gets a borrowed pointer.
CPlayerShortcut* KPlayerBase::GetPlayerShortcut() {
    K_GUARD_BEGIN
    SPlayerSkillAreaState& skills = SkillAreaState();
    if (skills.m_pOwnShortcut) return skills.m_pOwnShortcut.get();
    const int32_t slot = JobState().m_nMultiJobIndex;
    if (!PlayerProgress::MultiJobOn() || slot <= 0 || slot >= GetMultiJobCount()) return &skills.m_oPlayerShortcut;
    // Slot 0 uses the shared set, so slot n is kept at entry n - 1. With slot 2 active the list
    // grows to two entries and entry 1 is used; entry 0 stays null until slot 1 asks for it.
    if (skills.m_vecpCareerShortcut.size() < size_t(slot)) skills.m_vecpCareerShortcut.resize(size_t(slot));
    // Must be a reference, so that the set created below is stored in the list and found again by
    // the next call.
    std::unique_ptr<CPlayerShortcut>& set = skills.m_vecpCareerShortcut[size_t(slot - 1)];
    if (!set) set = std::make_unique<CPlayerShortcut>(this);
    return set.get();
    K_GUARD_END(u"KPlayerBase::GetPlayerShortcut")
}

// Never creates a set. Until the non-const version has made the set of the active slot, this one
// answers with the shared set, so the two can return different objects for the same slot.
const CPlayerShortcut* KPlayerBase::GetPlayerShortcut() const {
    K_GUARD_BEGIN
    const SPlayerSkillAreaState& skills = SkillAreaState();
    if (skills.m_pOwnShortcut) return skills.m_pOwnShortcut.get();
    const int32_t slot = JobState().m_nMultiJobIndex;
    if (!PlayerProgress::MultiJobOn() || slot <= 0 || slot >= GetMultiJobCount() ||
        skills.m_vecpCareerShortcut.size() < size_t(slot) || !skills.m_vecpCareerShortcut[size_t(slot - 1)])
        return &skills.m_oPlayerShortcut;
    return skills.m_vecpCareerShortcut[size_t(slot - 1)].get();
    K_GUARD_END(u"KPlayerBase::GetPlayerShortcut")
}

void KPlayerBase::CalcJobMaxExp() {
    K_GUARD_BEGIN
    const int32_t level = GetJobLev();
    // The table starts at level 1, hence level - 1. A level outside 1 to 120, or a missing
    // manager, gives -1 for no maximum, and the factor below must not be applied to that.
    int32_t max = level >= 1 && level <= 120 && CPlayerAttrManager::Exists()
                      ? CPlayerAttrManager::Instance()->m_anCareerExp[level - 1]
                      : -1;
    // The main player's slot decides the factor for every pawn.
    if (max != -1 && PlayerProgress::MultiJobOn() && s_pMainPlayer) {
        // With a table value of 1001, slot 1 gives 1501.5, cut to 1501, and slot 2 gives 1751.75,
        // cut to 1751. Other slots use the table value unchanged.
        const double x = double(max);
        if (s_pMainPlayer->JobState().m_nMultiJobIndex == 1) max = int32_t(std::trunc(x + x * 0.5));
        else if (s_pMainPlayer->JobState().m_nMultiJobIndex == 2) max = int32_t(std::trunc(x + x * 0.75));
    }
    JobState().m_nMaxJobExp = max;
    K_GUARD_END(u"KPlayerBase::CalcJobMaxExp")
}

// ---------------------------------------------------------------- job levels

void KPlayerBase::SetJobLev_GuildTip() {
    K_GUARD_BEGIN
    struct STip {
        // The tip number serves twice: as the bit in game-function flag group 0 and as the id
        // handed to PopTip.
        int32_t level, tip, text, kind;
    };
    static constexpr STip kTips[] = {{2, 35, 14151, 65030}, {2, 36, 14152, 65031}, {31, 24, 14204, 65023}};
    KOrvanGuideTipDlg* tips = KOrvansWindowManager::s_pGuideTipDlg;
    if (!tips) return;
    for (const STip& tip : kTips) {
        // The level must match exactly, so a jump from 30 to 32 never shows the tip of level 31.
        // The loop goes on after a match, which lets both tips of level 2 appear. A set flag
        // suppresses its tip.
        if (tip.level != GetJobLev() || GetGameFunctionFlag(0, tip.tip)) continue;
        KBasicString text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(tip.text), text);
        tips->PopTip(tip.tip, tip.kind, text, 0);
    }
    K_GUARD_END(u"KPlayerBase::SetJobLev_GuildTip")
}

// Expects the new level to be stored already, since the tips, the maximum and the event tip all
// read GetJobLev. Any pawn with a mesh actor plays the effect; the rest is for the main player.
void KPlayerBase::SetJobLev() {
    K_GUARD_BEGIN
    const int32_t region = WorldTables::Region();
    const char16_t* effect = region == 4 ? u"SYSTEM.JOBLEVCN" : region == 6 ? u"SYSTEM.JOBLEVTR" : u"SYSTEM.JOBLEV";
    if (m_pSkeletalMeshActor)
        m_pSkeletalMeshActor->SpawnEffectAttachment(KBasicString(effect), KBasicString(u"Bip01"),
                                                    KVector3{0.0f, 0.0f, 0.0f}, 1);
    if (!m_bMainPlayer) return;
    SetJobLev_GuildTip();
    // Done before the windows refresh, so that the maximum already belongs to the new level by
    // then.
    CalcJobMaxExp();
    PlayerProgress::ShowWhite(*this, 9);
    RefreshJobWindows(*this);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEEVENTTIP) && CEventTipManager::Exists())
        CEventTipManager::Instance()->ShowEventTip(1, GetJobLev(), 0);
    STopPanelHooks::RefreshResetButton();
    K_GUARD_END(u"KPlayerBase::SetJobLev")
}

// A lost level gets no effect, text or tips, only the new maximum and the refreshed windows. As
// with SetJobLev, the level must be stored first.
void KPlayerBase::SetDownJobLev() {
    K_GUARD_BEGIN
    if (!m_bMainPlayer) return;
    CalcJobMaxExp();
    RefreshJobWindows(*this);
    STopPanelHooks::RefreshResetButton();
    K_GUARD_END(u"KPlayerBase::SetDownJobLev")
}

// 36/4 type 11: payload 9 the job level, 12 the change, 16 the job experience.
int KPlayerBase::S2CSetJobExp(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t level = 0;
    int32_t change = 0;
    uint32_t exp = 0;
    if (!payload.ReadAt(9, level) || !payload.ReadAt(12, change) || !payload.ReadAt(16, exp)) {
        DropJobShort(u"KPlayerBase::S2CSetJobExp", payload);
        return -1;
    }
    const int32_t now = GetJobLev();
    // Other pawns only follow a rise in level. An equal or lower level is ignored, and so is the
    // experience.
    if (!m_bMainPlayer) {
        if (level > now) {
            SetPlayerJobLev(level);
            SetJobLev();
        }
        return 0;
    }
    if (level > now) {
        SetPlayerJobLev(level);
        // A negative change along with a higher level shows no gain text, but the level-up steps
        // still run.
        if (change >= 0) PlayerProgress::Show(*this, 59003, change);
        SetJobLev();
    } else if (level == now) {
        // A loss is shown as a positive number, -50 as 50. Widening to 64 bits first keeps the
        // lowest int32 value from overflowing when negated.
        if (change < 0) PlayerProgress::Show(*this, 59004, -int64_t(change));
        else PlayerProgress::Show(*this, 59003, change);
    } else {
        SetPlayerJobLev(level);
        SetDownJobLev();
    }
    // The refresh must follow the store; the window updates in the level steps above ran while the
    // old experience was still set.
    SetPlayerJobExp(exp);
    RefreshExpWindows(*this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetJobExp")
}

// ---------------------------------------------------------------- career change

// 36/4 type 13: payload 9 the new career, 10 the notice kind.
int KPlayerBase::S2CChangeCareer(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t career = 0, kind = 0;
    if (!payload.ReadAt(9, career) || !payload.ReadAt(10, kind)) {
        DropJobShort(u"KPlayerBase::S2CChangeCareer", payload);
        return -1;
    }
    CCareerManager* careers = CCareerManager::Exists() ? CCareerManager::Instance() : nullptr;
    const SCAREERATTR* next = careers ? careers->GetCareer(career) : nullptr;
    // A record that is not from the table is treated like no record, the same rule as
    // IsKnownCareer.
    if (next && !next->bFromTable) next = nullptr;
    if (!next) {
        if (m_bMainPlayer) PlayerProgress::Debug((u"Debug: KPlayerBase::S2CChangeCareer() pCareer NULL"));
        return -1;
    }
    // careers cannot be null here, because next was found through it. The current career is looked
    // up before SetCareer replaces it, as the comparison below needs the old one.
    const SCAREERATTR* now = careers->GetCareer(GetCareer());
    if (!now) {
        if (m_bMainPlayer) PlayerProgress::Debug((u"Debug: KPlayerBase::S2CChangeCareer() pNowCareerData NULL"));
        return -1;
    }
    const bool nextHasParent = next->wParentCareerID != 0;
    // Matters when the parent career has a parent of its own: going from the third step of a chain
    // to the second is a return, although the second has a parent too. Going back to a career
    // without a parent already fails nextHasParent.
    const bool returning = now->wParentCareerID != 0 && career == now->wParentCareerID;
    // Advancing (not going back to the parent career) plays the effect.
    if (nextHasParent && !returning) {
        const int32_t region = WorldTables::Region();
        const KBasicString effect = region == 4   ? KBasicString(u"SYSTEM02.CJOB01ACN")
                                    : region == 6 ? KBasicString(u"SYSTEM02.CJOB01TR")
                                                  : next->strText1;
        KSkeletalMeshActor* on = nullptr;
        // Target 1 plays the effect on the player itself. Any other value plays it on the targeted
        // pawn, and only while the NPC menu is open; otherwise nothing is played.
        if (next->nChangeEmitterTarget == 1) {
            on = m_pSkeletalMeshActor;
        } else if (KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(kNpcMenuDialog)) {
            on = m_pTargetPawn;
            if (!on) PlayerProgress::Debug((u"Debug: KPlayerBase::S2CChangeCareer() pTargetPawn NULL"));
        }
        if (on) on->SpawnEffectAttachment(effect, next->strText2, KVector3{0.0f, 0.0f, 0.0f}, 1);
    }
    if (m_bMainPlayer) {
        uint32_t text = 7100;
        // For a career with a parent, kind 0 shows the career's own text, and other kinds show
        // 7102 on a return or 7100 on an advance. For a career without a parent it is reversed: a
        // nonzero kind shows the own text and 0 shows 7100.
        if (nextHasParent) text = kind ? (returning ? 7102 : 7100) : uint32_t(next->nStringID2);
        else text = kind ? uint32_t(next->nStringID2) : 7100;
        PlayerProgress::Show(*this, text, next->strName);
    }
    // Must come after the effect and the text, which depend on the old career, and before the
    // statistics and the skill tree are built for the new one.
    SetCareer(career);
    PlayerProgress::RecalcStats(*this);
    // The skill tree builds itself again for the new career.
    if (KOrvanSkillTreeDlg* tree = KOrvanSkillTreeDlg::Find()) {
        tree->ConstructTree();
        tree->RefreshInfo();
    }
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, 8);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CChangeCareer")
}

// ---------------------------------------------------------------- multi-career messages

namespace {

// True means refused and logged. What follows is up to the caller: types 42 and 43 return -1,
// while type 44 skips the career and still takes the rest of the entry.
bool RefuseUnknownCareer(const char16_t* handler, uint8_t career) {
    if (IsKnownCareer(career)) return false;
    CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                        u"%s: career %d is not in the career table; the slot keeps its career\n",
                                        handler, int32_t(career));
    return true;
}

}  // namespace

// 36/4 type 42: payload 9 the slot index, 10 its career.
int KPlayerBase::S2CAddMultiCareerInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t index = 0, career = 0;
    if (!payload.ReadAt(9, index) || !payload.ReadAt(10, career)) {
        DropJobShort(u"KPlayerBase::S2CAddMultiCareerInfo", payload);
        return -1;
    }
    if (index == 1 && m_bMainPlayer) PlayerProgress::Show(*this, 82619);
    while (GetMultiJobCount() <= index) AddMultiJob(GetMultiJobCount());
    // The slots were added before this check, so a refused career still leaves the slot in place.
    if (RefuseUnknownCareer(u"KPlayerBase::S2CAddMultiCareerInfo", career)) return -1;
    JobState().m_vecpMultiJob[index]->byCareer = career;
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CAddMultiCareerInfo")
}

// 36/4 type 43: payload 9 the slot index, 10 its career, 11 the kind.
int KPlayerBase::S2CSetMultiCareerInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t index = 0, career = 0, kind = 0;
    if (!payload.ReadAt(9, index) || !payload.ReadAt(10, career) || !payload.ReadAt(11, kind)) {
        DropJobShort(u"KPlayerBase::S2CSetMultiCareerInfo", payload);
        return -1;
    }
    if (!m_bMainPlayer) {
        // For other pawns only a switch counts; the opening of a slot is ignored.
        if (kind != 0) return 0;
        // Starts at 1 and so relies on slot 0 being there: with only slot 0 present, index 2 adds
        // slots 1 and 2.
        for (int32_t j = 1; j <= index; ++j) AddMultiJob(j);
        SetMultiJob(index);
        CalcJobMaxExp();
        // The switch above stands even when the career is refused; only the slot's career stays as
        // it was.
        if (RefuseUnknownCareer(u"KPlayerBase::S2CSetMultiCareerInfo", career)) return -1;
        if (SMultiJobInfo* slot = GetMultiJobInfo(index)) slot->byCareer = career;
        return 0;
    }
    // Kind 0 switches to the slot and kind 1 opens it. For the main player the career byte is read
    // but not used.
    if (kind == 0) {
        SetMultiJob(index);
        CalcJobMaxExp();
        SCharacterPageHooks::SetNowKeyOfSoul(index);
        PlayerProgress::Show(*this, 19170);
        ResetSwitchTimer(*this);
    } else if (kind == 1) {
        SMultiJobInfo* slot = GetMultiJobInfo(index);
        if (!slot) return 0;
        PlayerProgress::Show(*this, 19169);
        slot->nState = 1;
        SCharacterPageHooks::SetOpenKeyOfSoul(index);
        // Only opening slot 1 starts the timer; opening a later slot leaves the timer as it is.
        if (index == 1) ResetSwitchTimer(*this);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetMultiCareerInfo")
}

// 36/4 type 44: payload 9 the slot count, 10 the timer state, 11 the timer
// count, 12 the timer's time (f64), 20 the 24-byte slot entries.
int KPlayerBase::S2CSetupMultiCareerInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t count = 0, state = 0, rate = 0;
    double time = 0.0;
    // The time is read by seeking, so a second reader does it and the position of payload is not
    // moved.
    CMessageReader timeField(payload);
    if (!payload.ReadAt(9, count) || !payload.ReadAt(10, state) || !payload.ReadAt(11, rate) ||
        !timeField.Seek(12) || !timeField.ReadF64(time)) {
        DropJobShort(u"KPlayerBase::S2CSetupMultiCareerInfo", payload);
        return -1;
    }
    constexpr size_t kFirstEntry = 20;
    // Every entry the count names must have arrived; a short list changes nothing.
    if (payload.Size() < kFirstEntry + size_t(count) * kMultiJobEntryBytes) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                            u"KPlayerBase::S2CSetupMultiCareerInfo: %d slots in %d bytes, dropped\n",
                                            int32_t(count), int32_t(payload.Size()));
        return -1;
    }
    JobState().m_bMultiJobRunning = state;
    JobState().m_byMultiJobRate = rate;
    JobState().m_dMultiJobTime = time;
    // State 0 is stored like any other but does not bring up the timer.
    if (state != 0) SCharacterPageHooks::ShowSwitchTimer(rate, time);
    // Slots beyond the count are kept, not removed.
    for (int32_t i = 0; i < count; ++i) {
        // Entry 0 starts at byte 20 and entry 1 at 44, so the experience of entry 1, 8 bytes in,
        // is at 52.
        const size_t at = kFirstEntry + size_t(i) * kMultiJobEntryBytes;
        uint8_t career = 0, jobLevel = 0, slotState = 0;
        uint16_t remain = 0;
        uint32_t exp = 0;
        SConstPoint points;
        // The results of these reads need no test because the length check above covers every
        // entry: three slots need 20 + 3 * 24 = 92 bytes.
        payload.ReadAt(at, career);
        payload.ReadAt(at + 1, jobLevel);
        payload.ReadAt(at + 2, remain);
        payload.ReadAt(at + 4, slotState);
        payload.ReadAt(at + 8, exp);
        for (int k = 0; k < 5; ++k) payload.ReadAt(at + 12 + size_t(2 * k), ConstPointValue(points, k));
        while (GetMultiJobCount() <= i) AddMultiJob(GetMultiJobCount());
        SMultiJobInfo& slot = *JobState().m_vecpMultiJob[size_t(i)];
        // A refused career costs the entry only its career; its level, points, experience and
        // state are still taken.
        if (!RefuseUnknownCareer(u"KPlayerBase::S2CSetupMultiCareerInfo", career)) slot.byCareer = career;
        slot.byJobLev = jobLevel;
        slot.wRemainConstPoint = remain;
        slot.dwJobExp = exp;
        slot.InvestConstPoint = points;
        slot.nState = slotState;
    }
    CalcJobMaxExp();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetupMultiCareerInfo")
}

// 36/4 type 45: payload 9 the notice kind, 12 the item id of kind 1.
int KPlayerBase::SS2CShowMultiCareerMsg(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t kind = 0;
    uint32_t itemId = 0;
    if (!payload.ReadAt(9, kind)) {
        DropJobShort(u"KPlayerBase::SS2CShowMultiCareerMsg", payload);
        return -1;
    }
    // Not checked, because only kind 1 uses the item id; messages of the other kinds may end
    // before byte 12.
    payload.ReadAt(12, itemId);
    switch (kind) {
        case 0: PlayerProgress::Show(*this, 19171); break;
        case 1: {
            const SITEMATTR* attr = nullptr;
            // GetItemData reports success with 0. An item that is not found shows no text, and the
            // message still counts as handled.
            if (CItemManager::Exists() && CItemManager::Instance()->GetItemData(itemId, attr) == 0 && attr)
                PlayerProgress::Show(*this, 19172, attr->strItemName);
            break;
        }
        case 2: PlayerProgress::Show(*this, 19175); break;
        case 3: PlayerProgress::Show(*this, 19176); break;
        // An unknown kind is ignored without a log line and also returns 0.
        default: break;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::SS2CShowMultiCareerMsg")
}
