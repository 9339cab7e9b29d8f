// KTutorialAcceleratePicture: the tutorial's icon slot and its cool-down
// animation on the tutorial player's timers.
#include "tutorial/KTutorialAcceleratePicture.h"

#include "core/KException.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "skills/PlayerShortcut.h"
#include "pawn/KStateBase.h"
#include "tutorial/TutorialForms.h"

IMPLEMENT_KRUNTIME_CLASS(KTutorialAcceleratePicture, KAcceleratePicture, 0)

void KTutorialAcceleratePicture::class_PropertiesSetup() {}

// Decides by the kind of dialog holding the slot whose timers it follows. The listed kinds belong
// to the tutorial player; the target window has no owner by design and returns null quietly, while
// an unknown kind also leaves a debug line.
KActor* KTutorialAcceleratePicture::QueryOwner() {
    K_GUARD_BEGIN
    const KPlayerFace player(TutorialForms::Player());
    if (!player) return nullptr;
    const int32_t kind = m_nDialogKind;
    if (kind == TutorialForms::kStateKind || kind == TutorialForms::kSkillTreeKind ||
        kind == TutorialForms::kShortcutBarKind || (kind >= 775 && kind <= 779))
        return player.AsActor();
    if (kind == TutorialForms::kTargetWindowKind) return nullptr;
    DebugLine(u"Debug: KTutorialAcceleratePicture::QueryOwner()");
    return nullptr;
    K_GUARD_END(u"KTutorialAcceleratePicture::QueryOwner")
}

// Advances the cool-down animation by at most one state per tick. Timers run Idle, Cooling, Ended,
// Shining, Done and back to Idle.
void KTutorialAcceleratePicture::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KWindowBase::TickWindow(viewport, elapsed);
    const KPlayerFace player(TutorialForms::Player());
    if (!player) return;
    const uint16_t type = m_wDragType;
    switch (type) {
        // These drag types have no cool-down to follow, so they leave without a debug line, unlike
        // unknown types.
        case 0: case 5: case 6: case 8: case 11: case 14: case 15: return;
        case 1: case 2: case 3: break;
        case 4: {
            KActor* owner = QueryOwner();
            if (!owner) {
                DebugLine(u"Debug: KTutorialAcceleratePicture::TickWindow() 2");
                return;
            }
            // Type 4 follows a state on the pawn instead of a shortcut timer, and goes from
            // Cooling to Done without the shining step.
            KStateBase* state = player.AsPawn()->GetSkillStateCountDown(uint16_t(m_dwRealId), m_byIndex);
            if (m_byCoolDownState == eCD_Idle && state) m_byCoolDownState = eCD_Cooling;
            else if (m_byCoolDownState == eCD_Cooling && state && state->m_nRemainSec == 0)
                m_byCoolDownState = eCD_Done;
            else if (m_byCoolDownState == eCD_Done) m_byCoolDownState = eCD_Idle;
            return;
        }
        default: DebugLine(u"Debug: KTutorialAcceleratePicture::TickWindow() m_wType"); return;
    }
    if (!QueryOwner()) {
        DebugLine(u"Debug: KTutorialAcceleratePicture::TickWindow() 1");
        return;
    }
    CPlayerShortcut* shortcut = player.GetPlayerShortcut();
    SAccelCountDown data;
    // A negative ID means the slot has no timer, and the test comes first so that it is not used
    // for a lookup.
    const bool running = m_nCoolDownId >= 0 && shortcut &&
                         shortcut->GetCoolDownData(m_nCoolDownId, data) == CPlayerShortcut::kTimerFound;
    switch (m_byCoolDownState) {
        case eCD_Idle:
            if (running) {
                m_byCoolDownState = eCD_Cooling;
                // The step is chosen so that alpha reaches 255 as the timer ends: a length of 10
                // gives 25.5, so 4 elapsed makes 102. Lengths up to 1 take 255 directly, which
                // also avoids dividing by zero.
                m_fAlphaStep = data.fLength > 1.0f ? 255.0f / data.fLength : 255.0f;
            }
            break;
        case eCD_Cooling:
            if (m_nCoolDownId < 0) break;
            if (running) {
                m_fCoolDownAlpha = m_fAlphaStep * data.fElapsed;
                if (data.fElapsed >= data.fLength) m_byCoolDownState = eCD_Ended;
            } else {
                // A timer that has disappeared counts as finished, so the slot does not hang in
                // Cooling.
                m_byCoolDownState = eCD_Ended;
            }
            break;
        // Lasts a single tick and clears the alpha, animation and shine time, so that each shine
        // starts from the beginning.
        case eCD_Ended:
            m_fCoolDownAlpha = 0.0f;
            ResetAnimation();
            m_fShineTime = 0.0f;
            m_byCoolDownState = eCD_Shining;
            break;
        case eCD_Shining:
            m_fShineTime += float(elapsed);
            // Tick times are added up until they reach 1, and the sum is then held at exactly 1.
            if (m_fShineTime >= 1.0f) {
                m_fShineTime = 1.0f;
                m_byCoolDownState = eCD_Done;
            }
            break;
        // Done is visible for one tick; from Idle a timer that is running again starts the cycle
        // anew.
        case eCD_Done: m_byCoolDownState = eCD_Idle; break;
        default: break;
    }
    K_GUARD_END(u"KTutorialAcceleratePicture::TickWindow")
}
