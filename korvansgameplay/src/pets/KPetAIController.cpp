// The pet AI controller's part that the pet bot window shows: the skill
// results and cool-downs of the summoned pet (the controller itself is
// pawn/KAIController.h; the window is this area's).
#include "pawn/KAIController.h"

#include "base/KPlayerFace.h"
#include "base/PetAttrInfo.h"
#include "core/KException.h"
#include "pawn/KPawnBase.h"
#include "pets/KOrvanPetBotDlg.h"
#include "skills/SkillManager.h"
#include "ui/KWindowManager.h"

void KPetAIController::AfterUseSkill(const SSkillAttr* skill, uint8_t phase, uint16_t coolDownLeft) {
    K_GUARD_BEGIN
    const bool start = phase == 0 || phase == 16;
    const bool end = phase == 17 || phase == 18;
    KPawnBase* pet = GetPawn();
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!skill || (!start && !end) || !pet || !main || pet->m_nObjectID == -1) return;
    SPetAttrInfo* duty = main.GetOnDutyPetActor(KPlayerFace::SPetPawnObject{uint64_t(pet->m_nObjectID)});
    if (!duty) return;
    // The pet on duty: the player's on-duty pawn id is this very pawn.
    const bool summoned = main.GetOnDutyPetActorID() != 0 && GetPawnByID(main.GetOnDutyPetActorID()) == pet;
    KOrvanPetBotDlg* window = nullptr;
    if (summoned && KWindowManager::Exists())
        window = KWindowManager::Instance()->FindDialog<KOrvanPetBotDlg>(KOrvanPetBotDlg::kKind);
    if (window) {
        if (start) {
            window->SetShortcutButtonResult(skill, 10);
        } else {
            window->SetAccelCountDown(skill->wCoolDownID, float(coolDownLeft) / 10.0f, 1);
            window->SetShortcutButtonResult(skill, 1);
        }
    }
    duty->vecCoolDown.clear();
    duty->vecCoolDown.push_back(SPetSkillCoolDown{int32_t(skill->wCoolDownID), skill->fCoolDown});
    K_GUARD_END(u"KAIController::UseSkill")
}
