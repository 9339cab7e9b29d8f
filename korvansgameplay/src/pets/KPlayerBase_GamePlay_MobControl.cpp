// The main player's mob control (main type 65): the bar's commands and the
// server's answers. Every answer is read within its length; a short one is
// dropped with the handler's line and changes nothing.
#include "pawn/KPlayerBase.h"

#include "base/OrvansDialogKinds_Pets.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "pawn/KNPCBase.h"
#include "base/PetAttrInfo.h"
#include "pawn/KOrvansController.h"
#include "pets/KOrvanMobControlDlg.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pets/PetMessages.h"
#include "pets/PlayerPetState.h"
#include "ui/KDragDrop.h"
#include "skills/SkillManager.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint8_t kMobControlMain = 65;
constexpr uint8_t kPetFormFirst = 9;  // 65/9 and later: the commanded pet's forms

// Null covers both a missing window manager and a layout without the window, so callers need a
// single test.
KOrvanPetBotDlg* PetBotWindow() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanPetBotDlg>(KOrvanPetBotDlg::kKind)
                                    : nullptr;
}

// The answer records carry no mark of their form, so it is taken from the message being
// dispatched: sub type 10 gives true, sub type 1 gives false. Call it only while an answer is
// being handled; with no current dispatch it reports the mob bar's form.
bool PetForm() {
    const SGameMessageDispatch* dispatch = GameMessageReceivers::CurrentDispatch();
    return dispatch && dispatch->byCmdType >= kPetFormFirst;
}

// Shows the dialog of a kind (or hides it) when the layout has one.
void ShowDialogKind(uint16_t kind, bool show) {
    if (!KWindowManager::Exists()) return;
    if (KDialogBase* dialog = KWindowManager::Instance()->GetDialog(kind))
        dialog->ShowWindow(show ? eShow_Show : eShow_Hide, 0);
}

// Without the string manager the text is dropped silently, and the calling handler goes on and
// returns as usual.
void ShowText(int32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// The bar's move flag of a move type (0 -> 1, 1 -> 0), -1 for others.
int32_t MoveFlagOf(uint8_t type) { return type == 0 ? 1 : type == 1 ? 0 : -1; }
// The bar's attack index of an attack type (0, 2, 3 -> 0, 1, 2), -1 for others.
int32_t AtkIndexOf(uint8_t type) { return type == 0 ? 0 : type == 2 ? 1 : type == 3 ? 2 : -1; }

}  // namespace

// ---- the controlled mob ------------------------------------------------------------

KPawnBase* KPlayerBase::GetMobControlPawn() const { K_GUARD_BEGIN return PetState().m_pMobControlPawn;  K_GUARD_END(u"KPlayerBase::GetMobControlPawn") }

// Replaces the pointer that GetMobControlPawn and GetMobControlPawnID read. Null is accepted and
// makes the id 0.
void KPlayerBase::SetMobControlPawn(KPawnBase* pawn) { K_GUARD_BEGIN PetState().m_pMobControlPawn = pawn;  K_GUARD_END(u"KPlayerBase::SetMobControlPawn") }

// The controlled mob's object id, 0 without one.
uint64_t KPlayerBase::GetMobControlPawnID() const {
    K_GUARD_BEGIN
    const KPawnBase* pawn = PetState().m_pMobControlPawn;
    return pawn ? pawn->GetObjectID() : 0;
    K_GUARD_END(u"KPlayerBase::GetMobControlPawnID")
}

// ---- the commands ------------------------------------------------------------------

int KPlayerBase::C2SMobControlSetMoveType(uint8_t moveType) {
    // The mob's form, 65/0. The bar's mode is not touched here; it changes when
    // S2CMobControlSetMoveType receives result 2.
    K_GUARD_BEGIN
    return SendRecord(eDestServerType_Game, kMobControlMain, 0, SMobControlSetType{moveType});
    K_GUARD_END(u"KPlayerBase::C2SMobControlSetMoveType")
}

int KPlayerBase::C2SMobControlSetAtkType(uint8_t atkType) {
    // The type goes out unchecked as 65/1. The bar knows types 0, 2 and 3, so an answer carrying
    // type 1 would leave its mode unchanged.
    K_GUARD_BEGIN
    return SendRecord(eDestServerType_Game, kMobControlMain, 1, SMobControlSetType{atkType});
    K_GUARD_END(u"KPlayerBase::C2SMobControlSetAtkType")
}

int KPlayerBase::C2SMobControlAtkTarget() {
    K_GUARD_BEGIN
    return SendRecord(eDestServerType_Game, kMobControlMain, 3, SMobControlAtkTarget{});
    K_GUARD_END(u"KPlayerBase::C2SMobControlAtkTarget")
}

int KPlayerBase::C2SMobControlSummonMob(uint8_t first, uint8_t second) {
    // The record takes the two values in reverse order: a call with (1, 2) fills it as {2, 1}.
    // Keep the swap when changing either side.
    K_GUARD_BEGIN
    return SendRecord(eDestServerType_Game, kMobControlMain, 5, SMobControlSummon{second, first});
    K_GUARD_END(u"KPlayerBase::C2SMobControlSummonMob")
}

int KPlayerBase::C2SMobControlUseSkill(uint16_t skillId, uint8_t level, uint64_t targetId, float value1,
                                       float value2, int32_t extra) {
    // The checks run in a fixed order: skill data and bar, cooldown, caster, then CheckSkillUse.
    // The first that fails ends the call with -1 before anything is sent; only the cooldown and
    // CheckSkillUse failures are reported through ResponseSkillError.
    K_GUARD_BEGIN
    const SSkillAttr* skill = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(skillId, level) : nullptr;
    KOrvanMobControlDlg* bar = KOrvanMobControlDlg::Find();
    if (!skill || !bar) return -1;
    SMobControlCoolDown running;
    // The cooldown is looked up by the skill's cooldown id, not its skill id, so skills sharing
    // one wCoolDownID block each other. S2CMobControlUseSkill starts the timer under the same id.
    if (bar->GetCoolDownData(skill->wCoolDownID, running) == KOrvanMobControlDlg::kTimerRunning) {
        ResponseSkillError(skillId, level, 10, 0);
        return -1;
    }
    // The caster is the commanded pet's pawn: the pet on duty that 82/36
    // named (its pawn id), when it is a pet in view.
    const uint64_t actorId = GetOnDutyPetActorID();
    KPawnBase* caster = actorId ? KOrvansController::GetPawnByID(actorId) : nullptr;
    if (!caster || caster->GetActorKind() != kPetActorKind) return -1;
    // The pet's own enemy comes first and the player's target is the fallback; both may be null,
    // and CheckSkillUse then gets null. This pawn serves the check alone: the record sent below
    // carries the caller's targetId and values.
    KPawnBase* target = caster->GetEnemyPawn();
    if (!target) target = m_pTargetPawn;
    const int32_t code = KOrvanMobControlDlg::CheckSkillUse(*skill, target, caster);
    // Code 1 is the one pass value; any other code is handed on as the error to report.
    if (code != 1) {
        ResponseSkillError(skillId, level, code, 0);
        return -1;
    }
    SMobControlUseSkill use;
    use.byLevel = level;
    // Any negative extra becomes 0xFF, and other values keep their low byte: 5 stays 5, 300
    // becomes 44. An extra of 255 therefore can't be told apart from a negative one.
    use.byExtra = extra < 0 ? 0xFF : uint8_t(extra);
    use.wSkillID = skillId;
    use.target = SMobControlTarget{targetId, value1, value2};
    return SendRecord(eDestServerType_Game, kMobControlMain, 4, use);
    K_GUARD_END(u"KPlayerBase::C2SMobControlUseSkill")
}

// ---- the commanded pet's commands ---------------------------------------------------

int KPlayerBase::C2SMobControlSetMoveType(EPetMoveType petMoveType) {
    // The enum argument selects this overload; a plain uint8_t would go to the mob's form under
    // 65/0 instead.
    K_GUARD_BEGIN
    const uint8_t moveType = uint8_t(petMoveType);
    const int32_t region = KSystemConfig::LoadedRegionNo();
    // In regions 0 to 2, move type 1 is allowed only on map types 11 and 13. In region 1 on map
    // type 5 the player sees text 13800 and nothing is sent; in region 3, or with a negative
    // region number, the map type is not looked at.
    if (moveType == 1 && region >= 0 && region <= 2) {
        const int32_t kind = GetMapType();
        if (kind != 11 && kind != 13) {
            ShowText(13800);
            return -1;
        }
    }
    return SendRecord(eDestServerType_Game, kMobControlMain, 9,
                      SMobControlSetPetType{moveType, GetSummonPetID()});
    K_GUARD_END(u"KPlayerBase::C2SMobControlSetMoveType")
}

int KPlayerBase::C2SMobControlSetAtkType(EPetFightType fightType) {
    K_GUARD_BEGIN
    const uint8_t atkType = uint8_t(fightType);
    // Narrower than the move type's rule: it concerns attack type 0 in region 2 alone, and only
    // map type 13 passes. Map type 11, which lets move type 1 through, is refused here.
    if (atkType == 0 && KSystemConfig::LoadedRegionNo() == 2 && GetMapType() != 13) {
        ShowText(13800);
        return -1;
    }
    return SendRecord(eDestServerType_Game, kMobControlMain, 10,
                      SMobControlSetPetType{atkType, GetSummonPetID()});
    K_GUARD_END(u"KPlayerBase::C2SMobControlSetAtkType")
}

// The commanded pet's attack order (65/11).
int KPlayerBase::C2SMobControlAtkTarget(EPetAttackOrder) {
    // The parameter is unnamed because its value is not sent; it only picks this overload over the
    // one without arguments, which sends the same kind of record as 65/3.
    K_GUARD_BEGIN
    return SendRecord(eDestServerType_Game, kMobControlMain, 11, SMobControlAtkTarget{});
    K_GUARD_END(u"KPlayerBase::C2SMobControlAtkTarget")
}

int KPlayerBase::C2SMobControlPetUseSkill(uint16_t skillId, uint8_t level, uint64_t objectId, uint64_t targetId,
                                          float value1, float value2, int32_t extra) {
    K_GUARD_BEGIN
    const SSkillAttr* skill = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(skillId, level) : nullptr;
    // The skill data is only required to exist; its fields are not read. The cooldown and
    // CheckSkillUse steps of C2SMobControlUseSkill are not part of this path, and a refusal shows
    // no text.
    if (!skill || !PetBotWindow() || !GetOnDutyPet()) return -1;
    SMobControlPetUseSkill use;
    use.byLevel = level;
    use.byExtra = extra < 0 ? 0xFF : uint8_t(extra);
    use.wSkillID = skillId;
    use.qwObjectID = objectId;
    use.target = SMobControlTarget{targetId, value1, value2};
    return SendRecord(eDestServerType_Game, kMobControlMain, 12, use);
    K_GUARD_END(u"KPlayerBase::C2SMobControlPetUseSkill")
}

// ---- the server's answers ----------------------------------------------------------

namespace {

// The move and fight type answers share their steps: results 0 and 1 show
// 8409; result 2 selects the type's button on the pet-bot window (pet form,
// types up to petMax) or sets the mode on the mob bar.
template <typename PetSelect, typename BarSet>
int ApplyMobControlType(const SMobControlTypeResult& answer, bool petForm, KOrvanPetBotDlg* petWindow, uint8_t petMax,
                        PetSelect petSelect, BarSet barSet) {
    if (answer.byResult == 0 || answer.byResult == 1) {
        ShowText(8409);
        return 0;
    }
    // Results above 2 change nothing. The return is 0 on every path here because the record was
    // read; the handlers keep -1 for a record that could not be.
    if (answer.byResult != 2) return 0;
    if (petForm) {
        // The pet form returns whether or not a button was selected, so a pet's answer never
        // alters the mob bar.
        if (answer.byType <= petMax && petWindow) petSelect(*petWindow, answer.byType);
        return 0;
    }
    KOrvanMobControlDlg* bar = KOrvanMobControlDlg::Find();
    // barSet returns false for a type the bar has no mode for, so the bar is refreshed only after
    // its field was really set.
    if (bar && barSet(*bar, answer.byType)) bar->UpdateMobControlData();
    return 0;
}

}  // namespace

int KPlayerBase::S2CMobControlSetMoveType(CMessageReader& message) {
    K_GUARD_BEGIN
    SMobControlTypeResult answer;
    if (!ReadRecord(message, answer)) return -1;
    // The pet window accepts move types 0 to 2, the bar only 0 and 1. Type 0 sets m_bMoveMode to
    // 1, while type 2 maps to -1 and leaves the bar as it was.
    return ApplyMobControlType(
        answer, PetForm(), PetBotWindow(), 2, [](KOrvanPetBotDlg& w, uint8_t type) { w.SetMoveBtnFocus(type); },
        [](KOrvanMobControlDlg& bar, uint8_t type) {
            const int32_t flag = MoveFlagOf(type);
            if (flag < 0) return false;
            bar.m_bMoveMode = flag;
            return true;
        });
    K_GUARD_END(u"KPlayerBase::S2CMobControlSetMoveType")
}

int KPlayerBase::S2CMobControlSetAtkType(CMessageReader& message) {
    K_GUARD_BEGIN
    SMobControlTypeResult answer;
    if (!ReadRecord(message, answer)) return -1;
    // The pet window takes types 0 to 3 as they are, while the bar stores an index: type 3 becomes
    // m_nAtkMode 2, and type 1 is ignored.
    return ApplyMobControlType(
        answer, PetForm(), PetBotWindow(), 3, [](KOrvanPetBotDlg& w, uint8_t type) { w.SetAtkBtnFocus(type); },
        [](KOrvanMobControlDlg& bar, uint8_t type) {
            const int32_t index = AtkIndexOf(type);
            if (index < 0) return false;
            bar.m_nAtkMode = index;
            return true;
        });
    K_GUARD_END(u"KPlayerBase::S2CMobControlSetAtkType")
}

int KPlayerBase::S2CMobControlSetUIInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    SMobControlUIInfo info;
    if (!ReadRecord(message, info)) return -1;
    KOrvanMobControlDlg* bar = KOrvanMobControlDlg::Find();
    if (!bar) return 0;
    // Action 1 only hides the bar; modes, controlled pawn and shortcuts stay as they are. Action 0
    // fills and shows it, and other actions are ignored.
    if (info.byAction == 1) {
        bar->ShowWindow(eShow_Hide, 0);
        return 0;
    }
    if (info.byAction != 0) return 0;
    // A type without a mapping keeps the mode set before, and the rest of the record is still
    // applied.
    if (const int32_t flag = MoveFlagOf(info.byMoveType); flag >= 0) bar->m_bMoveMode = flag;
    if (const int32_t index = AtkIndexOf(info.byAtkType); index >= 0) bar->m_nAtkMode = index;
    // The controlled pawn is replaced only when the id finds a pawn; otherwise the earlier pointer
    // stays, and the bar is still filled and shown.
    if (KPawnBase* mob = KOrvansController::GetPawnByID(info.qwMobID)) SetMobControlPawn(mob);
    bar->ShowWindow(eShow_Show, 0);
    // The old shortcuts must go first, since the loop below only adds; otherwise the previous
    // skills would stay beside the new ones.
    bar->DeleteMobControlSkillShortcut();
    for (uint16_t skillId : info.vecSkillID) {
        SDragData record;
        record.m_wSourceKind = MobControlShortcut::kSkillKind;
        record.m_wDragType = MobControlShortcut::kSkillKind;
        record.m_dwItemId = skillId;
        record.m_wSlotIndex = 1;
        record.m_pSourceWindow = bar;
        record.m_strPicName = KBasicString(u"J001.048");
        bar->AddMobControlShortcutToFree(record);
    }
    // Refreshed last, once the modes and the shortcuts are all in place.
    bar->UpdateMobControlData();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CMobControlSetUIInfo")
}

int KPlayerBase::S2CMobControlAtkTarget(CMessageReader& message) {
    K_GUARD_BEGIN
    SMobControlResult answer;
    if (!ReadRecord(message, answer)) return -1;
    static constexpr int32_t kText[] = {8409, 8402, 8416, 8403};
    // The result indexes the table directly, so the bound must match its four entries: result 2
    // shows 8416, and 4 or more shows nothing.
    if (answer.byResult < 4) ShowText(kText[answer.byResult]);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CMobControlAtkTarget")
}

int KPlayerBase::S2CMobControlUseSkill(CMessageReader& message) {
    K_GUARD_BEGIN
    SMobControlSkillResult answer;
    if (!ReadRecord(message, answer)) return -1;
    const bool pet = PetForm();
    switch (answer.byResult) {
    case 0: ShowText(8409); return 0;
    case 1: ShowText(8402); return 0;
    case 2:
        ResponseSkillError(answer.wSkillID, answer.byLevel, answer.byReason, 0);
        ShowText(8404);
        return 0;
    case 4: {
        // Only the mob's form keeps its cooldown on the bar, so the pet's form leaves before
        // touching it.
        if (pet) return 0;
        KOrvanMobControlDlg* bar = KOrvanMobControlDlg::Find();
        const SSkillAttr* skill =
            CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(answer.wSkillID, answer.byLevel) : nullptr;
        // The cooldown starts on the server's answer, not on sending, and takes its length from
        // the local skill data. A hidden bar gets no timer.
        if (bar && bar->IsVisible() && skill) bar->SetAccelCountDown(skill->wCoolDownID, skill->fCoolDown, 1);
        return 0;
    }
    case 5:
        if (pet) ShowText(13767);
        return 0;
    default: return 0;
    }
    K_GUARD_END(u"KPlayerBase::S2CMobControlUseSkill")
}

int KPlayerBase::S2CMobControlSummonMob(CMessageReader& message) {
    K_GUARD_BEGIN
    SMobControlResult answer;
    if (!ReadRecord(message, answer)) return -1;
    static constexpr int32_t kText[] = {8409, 8406, 8405, 8402, 8407, 8408};
    // The meanings differ from the attack answer's table: result 3 shows 8402 here but 8403 there,
    // so the two tables can't be merged.
    if (answer.byResult < 6) ShowText(kText[answer.byResult]);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CMobControlSummonMob")
}

int KPlayerBase::S2CMobControlPetSetUIInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    SMobControlPetUIInfo info;
    if (!ReadRecord(message, info)) return -1;
    KOrvanPetBotDlg* window = PetBotWindow();
    // Without the main pet window the second dialog is left alone too, for hiding as well as for
    // showing.
    if (!window) return 0;
    if (info.byAction == 1) {
        window->ShowWindow(eShow_Hide, 0);
        ShowDialogKind(eDialog_PetBotDlg2, false);
        return 0;
    }
    if (info.byAction != 0) return 0;
    KPawnBase* pawn = KOrvansController::GetPawnByID(info.qwPetID);
    // The kind test must come before the unchecked static_cast below. If the pet's pawn is not
    // found or is of another kind, neither window is filled or shown. The NPC id is cut to 16
    // bits, so 65537 would become 1.
    if (!pawn || pawn->GetActorKind() != kPetActorKind) return 0;
    // A pet's number is its kind, the NPC id its pawn was made from.
    window->m_wPetNumber = uint16_t(static_cast<KNPCBase*>(pawn)->m_nNPCID);
    // The number and this flag are set before ShowWindow, so the window already holds its pet when
    // it opens.
    window->m_bFilled = 1;
    window->ShowWindow(eShow_Show, 0);
    ShowDialogKind(eDialog_PetBotDlg2, true);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CMobControlPetSetUIInfo")
}
