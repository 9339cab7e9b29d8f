// KOrvanItemManufactDlg (items/KOrvanItemManufactDlg.h): the automatic
// run. A run is going exactly while the time bar is shown: filling (the bar
// runs, one second), then waiting (the bar is full and the repetition's
// 48/1 is out) until the server's answer calls ExecuteAutoProcess.
#include "KOrvanItemManufactDlgShared.h"
#include "actors/KSkeletalMeshActor.h"
#include "core/KException.h"
#include "crafting/CraftingMessages.h"
#include "items/KOrvanAutoPutItem.h"
#include "base/SysFunctionManager.h"
#include "pawn/KPlayerController.h"
#include "pawn/PawnState.h"
#include "pawn/PlayerStateIds.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

namespace MD = ManufactDlg;

namespace {

// Checked in OnAgree for manufacture type 3 only; the other types start without this command test.
constexpr int32_t kTalentCommand = 21;
constexpr int32_t kWorkMotion = 159;

KOrvansController* ManufactController(KPlayerBase* player) { return KPlayerFace(player).GetController(); }

}  // namespace

// The type-3 work pose: the freeze state plays the work motion.
void ManufactDlg::WorkPose(KPlayerBase* player) {
    K_GUARD_BEGIN
    KOrvansController* controller = ManufactController(player);
    // The motion is stored on the freeze state before the switch, so the state already holds it
    // when it becomes current. Without a freeze state object the switch is still requested.
    if (controller) {
        if (PawnStateBase* freeze = controller->GetPawnState(EPS_Freeze)) freeze->m_nMotionID = kWorkMotion;
        controller->SetCurrentState(EPS_Freeze, 1, 0.0f);
    }
    // Independent of the controller: either half of the pose is skipped when its object is null.
    if (KSkeletalMeshActor* actor = KPlayerFace(player).GetSkeletalMeshActor()) {
        actor->SetDefaultMotion(KBasicString(u"W0SKMK01"), 0.0);
        actor->SpawnEffectAttachment(KBasicString(u"ALSKHT01.001"), KBasicString(u"Link R Hand"),
                                     KVector3{0.0f, 0.0f, 0.0f}, 1);
    }
    K_GUARD_END(u"ManufactDlg::WorkPose")
}

void ManufactDlg::Stand(KPlayerBase* player) {
    K_GUARD_BEGIN
    if (KOrvansController* controller = ManufactController(player)) controller->SetCurrentState(EPS_Stand, 1, 0.0f);
    K_GUARD_END(u"ManufactDlg::Stand")
}

// Settles which lucky stone the run uses. 0 lets OnAgree go on, -1 refuses the start. With the
// switch off or no auto-put panel, m_oLuckyStone stays as it was, so a stone put in by hand is
// kept.
int32_t KOrvanItemManufactDlg::CheckAutoPutItem() {
    K_GUARD_BEGIN
    if (!MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM) || !m_pAutoPut) return 0;
    if (m_pAutoPut->m_pCheckBox && m_pAutoPut->m_pCheckBox->GetCheck()) {
        // The panel's selection overwrites the stone; ID 0 means nothing is selected.
        m_pAutoPut->GetTheSelectItemIDAndIndex(m_oLuckyStone.unItemID, m_oLuckyStone.byBackPackIndex);
        if (m_oLuckyStone.unItemID == 0) {
            MD::ShowMessage(19380);
            return -1;
        }
    } else {
        // An unticked box means no stone, so an earlier choice must not reach SendManufactBDL.
        m_oLuckyStone = SLuckyStone{};
    }
    return 0;
    K_GUARD_END(u"KOrvanItemManufactDlg::CheckAutoPutItem")
}

void KOrvanItemManufactDlg::ResetTimeBar() {
    K_GUARD_BEGIN
    StartTimeBar();
    K_GUARD_END(u"KOrvanItemManufactDlg::ResetTimeBar")
}

// Starts a run. Every refusal comes before the buttons, the bar or the pose are touched, so a
// refused click leaves nothing locked.
void KOrvanItemManufactDlg::OnAgree() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Type 3 needs a main player here, which is why WorkPose below can take main.Get() without
    // another test.
    if (m_eManufactType == 3 && (!main || !main.CheckIsLegalCommand(kTalentCommand))) return;
    if (IsHidden()) return;
    if (IsRunning()) {
        MD::Debug(KBasicString(u"Debug：OnAgree() TimeBar SKIP!!"));
        return;
    }
    if (!m_pAgreeButton || m_pAgreeButton->m_nButtonState == 2) return;
    if (CheckAutoPutItem() != 0) return;
    DisableCountButtons();
    // State 2 is also what the test above refuses, so the button stays blocked until the run's end
    // updates it.
    MD::SetButton(m_pAgreeButton, 2);
    if (m_pAutoPut && MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
        m_pAutoPut->EnableCheckBox(0);
        m_pAutoPut->SetEnable(0);
    }
    ResetTimeBar();
    if (m_pStopButton) RefreshButtonPicture(m_pStopButton, m_strStopRunning, -1);
    if (m_eManufactType == 3) MD::WorkPose(main.Get());
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemManufactDlg::OnAgree")
}

// Sends one repetition. The repetition count is not in the request; ExecuteAutoProcess counts it
// down on this side.
void KOrvanItemManufactDlg::SendManufactBDL() {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = MD::Backpack();
    if (!backpack) return;
    backpack->ClearDragCount();
    int32_t group = 0;
    // Nonzero means the type and life skill flag gave no group, so nothing is sent.
    if (CItemManufactureManager::TransLifeSkillType2DataType(group, m_eManufactType, m_eLifeSkillFlag) != 0) {
        MD::Debug(KBasicString(u"Debug：SendManufactBDL() TransLifeSkillType2DataType"));
        return;
    }
    SItemManufactRequest request;
    request.byManufactType = uint8_t(m_eManufactType);
    request.byFormulaGroup = uint8_t(group);
    request.byFormulaLevel = m_byLifeJobLev;
    // The index in the whole formula list, not the visible row; it is cut to one byte, so it must
    // stay within 0 to 255.
    request.byFormulaIndex = uint8_t(m_nFormulaRealIndex);
    // Without a stone the index goes out as 0, so the ID is what tells whether a stone is used.
    request.byLuckyStoneIndex = m_oLuckyStone.unItemID ? m_oLuckyStone.byBackPackIndex : 0;
    request.unLuckyStoneID = m_oLuckyStone.unItemID;
    if (const KPlayerFace main = KPlayerFace::MainPlayer()) main.C2SItemManufact(request);
    K_GUARD_END(u"KOrvanItemManufactDlg::SendManufactBDL")
}

// Takes the answer to one repetition, or an interrupt when the argument is nonzero. With
// m_nProcessTimes at 3, the first answer makes it 2 and restarts the bar, the second makes it 1
// and restarts, the third ends the run: three repetitions.
void KOrvanItemManufactDlg::ExecuteAutoProcess(int32_t bIsInterupt) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (m_eManufactType == 3) MD::Stand(main.Get());
    const bool autoPut = m_pAutoPut && MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM);
    auto endRun = [&] {
        StopTimeBar();
        if (autoPut) {
            m_pAutoPut->EnableCheckBox(1);
            m_pAutoPut->SetEnable(1);
        }
        // Turns the list index back into a visible row: index 7 with scroll offset 5 chooses
        // button 2.
        ChooseFormulaBtn(m_nFormulaRealIndex - m_nScrollOffset);
        if (autoPut) m_oLuckyStone = SLuckyStone{};
    };
    // An answer that comes after the run ended (a late answer to a request
    // sent before an interrupt) only refreshes the window.
    const bool running = IsRunning();
    bool ended = true;
    if (bIsInterupt) {
        if (KOrvanBackpackMainDlg* backpack = MD::Backpack()) backpack->ClearDragCount();
        endRun();
        // An interrupt drops the repetitions still left.
        m_nProcessTimes = 1;
        UpdateRenderString();
        OnDirtyNotify();
    } else if (running && m_nProcessTimes > 1) {
        ended = false;
        --m_nProcessTimes;
        UpdateRenderString();
        UpdateAutoPutItem();
        OnDirtyNotify();
        // Locked again after the updates above, so the choice cannot change while the next
        // repetition runs.
        if (autoPut) {
            m_pAutoPut->EnableCheckBox(0);
            m_pAutoPut->SetEnable(0);
        }
        ResetTimeBar();
        if (m_eManufactType == 3) MD::WorkPose(main.Get());
    } else {
        MD::Debug(KBasicString(u"Debug：ExecuteAutoProcess() m_nProcessTimes <= 1"));
        // Reached by the last repetition's answer, and by a late one whatever the count is.
        endRun();
    }
    if (ended) {
        UpdateBtnState();
        if (m_pStopButton) RefreshButtonPicture(m_pStopButton, m_strStopIdle, -1);
    }
    // Without auto-put a stone put in by hand goes with one request only.
    if (!MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
        // This also happens between repetitions: of three, only the first carries the stone.
        m_oLuckyStone = SLuckyStone{};
        UpdatePicLuckyStone();
    }
    K_GUARD_END(u"KOrvanItemManufactDlg::ExecuteAutoProcess")
}
