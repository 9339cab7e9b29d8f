// KOrvanWorldMapDlg: automatic travel along a world-map path (docs/maps.md,
// "Automatic travel"). The steps follow the dialog's own clock, the ticks'
// seconds added up, so the run is the same whatever the frame rate; the
// route's growth and the boat advance in the tick, the drawing only shows
// them.
#include <cmath>

#include "audio/KAudioManager.h"
#include "base/StringInfoManager.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "maps/KOrvanWorldMapDlg.h"
#include "render/KBoardTransition.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "resources/KTextureAnim.h"
#include "scene/KScenePath.h"
#include "ui/KWindowManager.h"

namespace {

// Shows a trip on the world map as a chain of timed steps. StartPathRun picks the first step,
// TickPathRun moves on by elapsed time or distance covered, and RenderPathRun turns the current
// step and the two stored distances into dots, marks and a boat. The end callback must be
// registered before StartPathRun, since a null route uses it up at once; otherwise it runs as the
// Arrive step ends, or in EndPathRun if it is still waiting. Distances count from the start of the
// trip, and a reversed trip is mirrored when a position is looked up.
constexpr double kRouteSpeed = 200.0;  // map units a second
// A route 400 units long is drawn in 2 seconds at 200 a second, then sailed in 5 seconds at 80.
constexpr double kBoatSpeed = 80.0;
constexpr double kDotStep = 20.0;

void PathDebugText(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

}  // namespace

double KOrvanWorldMapDlg::GetRouteLength() const {
    // A missing route or path counts as length 0, which lets the DrawRoute and Sail steps end on
    // their first tick instead of waiting for a distance that never comes.
    K_GUARD_BEGIN
    return m_pNowPathData && m_pNowPathData->m_pScenePath ? m_pNowPathData->m_pScenePath->m_dTotalLength : 0.0;
    K_GUARD_END(u"KOrvanWorldMapDlg::GetRouteLength")
}

void KOrvanWorldMapDlg::SetPathRunEndCallBack(void* argument, FPathRunEnd function) {
    K_GUARD_BEGIN
    m_pEndCallBackArg = argument;
    m_pfnEndCallBack = function;
    K_GUARD_END(u"KOrvanWorldMapDlg::SetPathRunEndCallBack")
}

void KOrvanWorldMapDlg::PathRunEndCallBack() {
    K_GUARD_BEGIN
    void* argument = m_pEndCallBackArg;
    FPathRunEnd function = m_pfnEndCallBack;
    // Both members are cleared before the call, so the callback may register a successor or end
    // the run without being called twice.
    m_pEndCallBackArg = nullptr;
    m_pfnEndCallBack = nullptr;
    // The argument is required as well: a function registered with a null argument is dropped
    // without being called.
    if (argument && function) {
        function(argument);
        PathDebugText(u"Debug: KPlayerBase::PathRunEndCallBack() OK");
    } else {
        PathDebugText(u"Debug: KPlayerBase::PathRunEndCallBack() NULL");
    }
    K_GUARD_END(u"KOrvanWorldMapDlg::PathRunEndCallBack")
}

void KOrvanWorldMapDlg::SetPathRunStep(uint8_t step) {
    K_GUARD_BEGIN
    m_dStepStartTime = m_dStepStartTime + m_dStepTime;
    m_dStepTime = 0.0;
    m_byPathRunStep = step;
    K_GUARD_END(u"KOrvanWorldMapDlg::SetPathRunStep")
}

void KOrvanWorldMapDlg::StartPathRun(const SWorldMapPathData* route, int32_t reverse) {
    K_GUARD_BEGIN
    PathDebugText(u"Debug: KPlayerBase::StartPathRun()Begin");
    // Only the pointer is kept, and ticks and drawing read through it, so the route must outlive
    // the run.
    m_pNowPathData = route;
    m_bPathReverse = reverse ? 1 : 0;
    if (!route) {
        PathRunEndCallBack();
        PathDebugText(u"Debug: KPlayerBase::StartPathRun()m_pNowPathData NULL");
        return;
    }
    m_bPathRun = 1;
    // The clock is not reset between runs, so the first step is timed from its present value.
    m_dStepStartTime = m_dNow;
    m_dStepTime = 0.0;
    m_dHeadDistance = m_dBoatDistance = -1.0;
    // A hidden window has to be opened first and gets the FadeIn step to cover the transition; a
    // window already on screen goes straight to Run_O.
    if (m_bHidden) {
        if (KWindowManager::Exists()) {
            KWindowManager* windows = KWindowManager::Instance();
            windows->HideAllExclusiveDialog(0);
            windows->ShowDialog(0x12, kKind, 0);
        } else {
            ShowWindow(0x12, 0);
        }
        if (CTransitionManager::Exists())
            if (KBoardTransition* board = CTransitionManager::Instance()->GetDefaultBoardTransition(0, 0)) {
                board->SetMaterial(0, 0, KBasicString(u"SYS.007"));
                board->ShowInOut(1.0f, 0.0f, 0.5f, 2, 2, 1);
            }
        m_byPathRunStep = ePathRunStep_FadeIn;
        PathDebugText(u"Debug: KPlayerBase::StartPathRun()ePathRunStep_FadeIn");
    } else {
        m_byPathRunStep = ePathRunStep_Run_O;
        PathDebugText(u"Debug: KPlayerBase::StartPathRun()ePathRunStep_Run_O");
    }
    K_GUARD_END(u"KOrvanWorldMapDlg::StartPathRun")
}

void KOrvanWorldMapDlg::EndPathRun() {
    K_GUARD_BEGIN
    // The callback is consumed once: a run hidden before its arrival ends
    // the warp here.
    if (m_pfnEndCallBack) PathRunEndCallBack();
    if (KAudioManager::Exists() && m_nRunSoundChannel >= 0)
        KAudioManager::Instance()->Stop2DSound(m_nRunSoundChannel, m_nRunSoundPlayID);
    // TickPathRun counts a play even when no audio manager exists and the channel stays -1.
    // Comparing the counts still records the matching stop then: 1 play and 0 stops become 1 and
    // 1.
    if (m_nRunSoundChannel >= 0 || m_nRunSoundPlays > m_nRunSoundStops) ++m_nRunSoundStops;
    m_nRunSoundChannel = m_nRunSoundPlayID = -1;
    m_bPathRun = 0;
    K_GUARD_END(u"KOrvanWorldMapDlg::EndPathRun")
}

void KOrvanWorldMapDlg::TickPathRun(double dt) {
    K_GUARD_BEGIN
    if (!m_bPathRun) return;
    // A NaN, infinite or negative tick adds nothing, so the clock cannot run backwards or be
    // spoiled for later steps.
    m_dNow += std::isfinite(dt) && dt > 0.0 ? dt : 0.0;
    m_dStepTime = m_dNow - m_dStepStartTime;
    const double length = GetRouteLength();
    // One tick leaves at most one step, however long it was: a tick of 10 seconds in FadeIn only
    // reaches Run_O, whose own second then starts from zero.
    switch (m_byPathRunStep) {
    case ePathRunStep_FadeIn:
        if (m_dStepTime >= 1.5) {
            SetPathRunStep(ePathRunStep_Run_O);
            ++m_nRunSoundPlays;
            if (KAudioManager::Exists())
                KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(u"MSCEN"), KBasicString(u"A006"), 1,
                                                       &m_nRunSoundChannel, &m_nRunSoundPlayID, 0.0, 0);
            if (m_pStartMarkAnim) m_pStartMarkAnim->PlayAnimation(1);
        }
        break;
    case ePathRunStep_Run_O:
        if (m_dStepTime >= 1.0) {
            SetPathRunStep(ePathRunStep_ShowTarget);
            if (m_pEndMarkAnim) m_pEndMarkAnim->PlayAnimation(1);
        }
        break;
    case ePathRunStep_ShowTarget:
        if (m_dStepTime >= 1.0) SetPathRunStep(ePathRunStep_DrawRoute);
        break;
    case ePathRunStep_DrawRoute:
        m_dHeadDistance = m_dStepTime * kRouteSpeed;
        m_dBoatDistance = -1.0;
        // The head may overshoot the length here; the next tick sets it to the exact length, and
        // drawing uses the length itself from Sail on.
        if (m_dHeadDistance >= length) SetPathRunStep(ePathRunStep_Sail);
        break;
    case ePathRunStep_Sail:
        m_dHeadDistance = length;
        m_dBoatDistance = m_dStepTime * kBoatSpeed;
        if (m_dBoatDistance >= length) {
            m_dBoatDistance = length;
            SetPathRunStep(ePathRunStep_Arrive);
        }
        break;
    case ePathRunStep_Arrive:
        m_dHeadDistance = m_dBoatDistance = length;
        if (m_dStepTime >= 1.0) {
            // The step changes before the callback runs, so a callback that starts another run
            // keeps the step StartPathRun gave it.
            SetPathRunStep(ePathRunStep_Close);
            PathRunEndCallBack();
        }
        break;
    case ePathRunStep_Close:
        if (m_dStepTime > 1.0) {
            EndPathRun();
            ShowWindow(1, 0);
        }
        break;
    default: EndPathRun(); break;
    }
    K_GUARD_END(u"KOrvanWorldMapDlg::TickPathRun")
}

int32_t KOrvanWorldMapDlg::HeadRotation(float dx, float dy) {
    // The factor maps half a turn to about 32768 units, added to a fixed 0x6000. A vector along +x
    // gives 0x6000, one along +y gives 0x6000 + 0x4000 = 0xA000.
    K_GUARD_BEGIN
    return 0x6000 - int32_t(std::atan2(dy, dx) * -10430.622f);
    K_GUARD_END(u"KOrvanWorldMapDlg::HeadRotation")
}

void KOrvanWorldMapDlg::RenderPathRun() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    const KScenePath* path = m_pNowPathData ? m_pNowPathData->m_pScenePath : nullptr;
    if (!renderer || !path) return;
    const double length = path->m_dTotalLength;
    const float s = m_fMapScale, o = m_fMapOffsetX;
    const KColor white(255, 255, 255, 255);
    // Mirroring here turns dots, marks and boat together: on a reversed route of 500 units,
    // distance 0 is looked up at 500.
    auto at = [&](double d, KVector3& p) { return path->GetPos(m_bPathReverse ? length - d : d, p) == 0; };
    auto draw = [&](const char16_t* picture, const KVector3& p, float w, float h, int32_t rotation) {
        // Half the size is taken off before scaling, so the picture is centred on the point: with
        // x 100, width 16, scale 0.5 and offset 10 the left edge is 56 and the centre 60.
        renderer->DrawTile(KBasicString(picture), 0.0f, 0.0f, (p.x - w / 2.0f) * s + o, (p.y - h / 2.0f) * s, w, h, s,
                           s, rotation, &white, 0, 0, 1);
    };
    const uint8_t step = m_byPathRunStep;
    double head = -1.0, boat = -1.0;
    // These comparisons, and those for the marks below, rely on the step values rising in the
    // order the steps are played.
    if (step == ePathRunStep_DrawRoute) head = m_dHeadDistance;
    else if (step >= ePathRunStep_Sail) {
        head = length;
        boat = step == ePathRunStep_Sail ? m_dBoatDistance : length;
    }
    // The dotted route; a distance the spline rejects ends the dots.
    double d = 0.0;
    KVector3 last;
    bool drawn = false;
    // With head at 50 the dots fall at 0, 20 and 40 and d ends at 60; a head of -1 draws none.
    for (; d <= head; d += kDotStep) {
        KVector3 p;
        if (!at(d, p)) break;
        draw(u"WORLDMAP.CIRCLE", p, 16.0f, 16.0f, 0);
        last = p;
        drawn = true;
    }
    // The head sits on the last dot; without one (a rejected route) none.
    if (step == ePathRunStep_DrawRoute && head > 0.0 && drawn) {
        KVector3 q;
        // The direction comes from a point just short of the next dot, capped at the route's end:
        // after dots up to 40 it is 59, or 45 on a route of 45. The vector runs from that point
        // back to the last dot.
        if (at(std::fmin(d - 1.0, length), q))
            draw(u"WORLDMAP.CIRCLE2", last, 32.0f, 32.0f, HeadRotation(last.x - q.x, last.y - q.y));
    }
    KBasicString frame;
    KVector3 p;
    if (m_pStartMarkAnim && step != ePathRunStep_FadeIn && m_pStartMarkAnim->GetCurrentTextrueName(frame) &&
        at(0.0, p))
        renderer->DrawTile(frame, 0.0f, 0.0f, (p.x - 22.5f) * s + o, (p.y - 22.5f) * s, 45.0f, 45.0f, s, s, 0, &white, 0,
                           0, 1);
    if (m_pEndMarkAnim && step > ePathRunStep_Run_O && m_pEndMarkAnim->GetCurrentTextrueName(frame) && at(length, p))
        renderer->DrawTile(frame, 0.0f, 0.0f, (p.x - 22.5f) * s + o, (p.y - 22.5f) * s, 45.0f, 45.0f, s, s, 0, &white, 0,
                           0, 1);
    KVector3 r;
    // Between the switch to Sail and its first tick the stored boat distance is still -1, and the
    // test on it keeps the boat off the map.
    if (step > ePathRunStep_DrawRoute && boat >= 0.0 && at(boat, p)) {
        // The point one unit back gives the heading, also on a reversed route. If the path rejects
        // it, as it may at the very start, the difference is 0 and BOAT2 is used.
        if (!at(boat - 1.0, r)) r = p;
        const char16_t* picture = p.x - r.x >= 0.0f ? u"WORLDMAP.BOAT2" : u"WORLDMAP.BOAT1";
        // The route point lies at the middle of the picture's width (49 of 98) and three quarters
        // down its height (66 of 88).
        renderer->DrawTile(KBasicString(picture), 0.0f, 0.0f, (p.x - 49.0f) * s + o, (p.y - 66.0f) * s, 98.0f, 88.0f, s,
                           s, 0, &white, 0, 0, 1);
    }
    K_GUARD_END(u"KOrvanWorldMapDlg::RenderPathRun")
}
