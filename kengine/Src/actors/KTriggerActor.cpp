/*
 * Switches other actors on or off, either when something touches a box or when a timer comes due.
 * A trigger keeps a list of data objects whose name callback finds the target actor in the active
 * level, and SwitchTargets passes a value to those targets. The area trigger derives its box from
 * m_vSize, so a new size has to go through SetBounding. The timer is armed by Enable and driven by
 * Tick, with m_bFired holding it to one shot. Saving and loading handle the same fields in the
 * same order, after the base class's part.
 */
#include "actors/KTriggerActor.h"

#include <cstring>

#include "actors/KMesh.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "scene/KLevel.h"

IMPLEMENT_KRUNTIME_CLASS(KTriggerActorData, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KTriggerActor, KActor, 0)
IMPLEMENT_KRUNTIME_CLASS(KAreaTriggerActor, KTriggerActor, 1)
IMPLEMENT_KRUNTIME_CLASS(KTutorialAreaTriggerActor, KAreaTriggerActor, 1)
IMPLEMENT_KRUNTIME_CLASS(KTimerTriggerActor, KTriggerActor, 1)

// ---- KTriggerActorData -----------------------------------------------------------------

void KTriggerActorData::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KTriggerActorData, m_strActorName, u"Actor Name", CLASSVAR_STRING, u"觸發",
                  &KTriggerActorData::SetActorNameCallBack);
    K_GUARD_END(u"KTriggerActorData::class_PropertiesSetup")
}

// Looks the name up once and keeps the pointer, so SwitchTargets needs no search. The lookup uses
// the active level; without one the link is not made until the callback runs again.
void KTriggerActorData::SetActorNameCallBack(KObject* object) {
    K_GUARD_BEGIN
    auto* data = static_cast<KTriggerActorData*>(object);
    if (!data || !g_pActiveLevel) return;
    KActor* actor = g_pActiveLevel->FindKActorByName(data->m_strActorName);
    if (!actor) return;
    actor->m_bTriggerTarget = 1;
    data->m_pTargetActor = actor;
    K_GUARD_END(u"KTriggerActorData::SetActorNameCallBack")
}

// ---- KTriggerActor ---------------------------------------------------------------------

void KTriggerActor::class_PropertiesSetup() {}

// The area trigger passes 1 and the timer its m_bTriggerValue. Null, destroyed or unlinked entries
// are skipped and the rest are still switched.
void KTriggerActor::SwitchTargets(uint8_t value) {
    K_GUARD_BEGIN
    for (KTriggerActorData* data : m_vecpTriggerActorData) {
        if (!data || data->IsDestroyed()) continue;
        KActor* target = data->m_pTargetActor;
        // A target destroyed after it was linked is no longer switched.
        if (target && !target->IsDestroyed()) target->SetEnable(value);
    }
    K_GUARD_END(u"KTriggerActor::SwitchTargets")
}

// ---- KAreaTriggerActor -----------------------------------------------------------------

void KAreaTriggerActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KAreaTriggerActor, m_vSize, u"範圍", CLASSVAR_VECTOR3, u"AreaTrigger",
                  &KAreaTriggerActor::SetBoundingCallBack);
    K_GUARD_END(u"KAreaTriggerActor::class_PropertiesSetup")
}

// The actor is out of the level while its box changes and goes back in with the new one. Without a
// level only the box is set.
void KAreaTriggerActor::SetBounding() {
    K_GUARD_BEGIN
    KLevelBase* level = m_pLevel;
    if (level) level->UnRegKActor(this);
    CKBox box;
    // m_vSize acts as half extents: (2, 3, 4) gives corners (-2, -3, -4) and (2, 3, 4), a box of 4
    // by 6 by 8.
    box.m_vCornerA = -m_vSize;
    box.m_vCornerB = m_vSize;
    SetBoundingBox(box);
    if (level) level->RegKActor(this, 1);
    K_GUARD_END(u"KAreaTriggerActor::SetBounding")
}

void KAreaTriggerActor::SetBoundingCallBack(KObject* object) {
    if (auto* trigger = static_cast<KAreaTriggerActor*>(object)) trigger->SetBounding();
}

void KAreaTriggerActor::SetupProperties() {
    K_GUARD_BEGIN
    KTriggerActor::SetupProperties();
    SetBounding();
    m_bCollision = 1;
    K_GUARD_END(u"KAreaTriggerActor::SetupProperties")
}

int KAreaTriggerActor::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (KTriggerActor::LoadActorProperties(archive) != 0) return -1;
    // The parts are read into a local first, so a record that ends after x or y leaves m_vSize and
    // the box as they were.
    KVector3 size;
    if (!archive->LoadF32(size.x) || !archive->LoadF32(size.y) || !archive->LoadF32(size.z)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KAreaTriggerActor::LoadActorProperties %s: the record is cut short\n",
                                            m_ActorName);
        return -1;
    }
    m_vSize = size;
    // The box is not in the record, so it is rebuilt from the loaded size.
    SetBounding();
    return 0;
    K_GUARD_END(u"KAreaTriggerActor::LoadActorProperties")
}

int KAreaTriggerActor::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (KTriggerActor::SaveActorProperties(archive) != 0) return -1;
    archive->SaveF32(m_vSize.x);
    archive->SaveF32(m_vSize.y);
    archive->SaveF32(m_vSize.z);
    return 0;
    K_GUARD_END(u"KAreaTriggerActor::SaveActorProperties")
}

void KAreaTriggerActor::OnTouch(KActor*) { SwitchTargets(1); }

// Leaving the box switches the targets on as well.
void KAreaTriggerActor::LeaveTouch(KActor*) { SwitchTargets(1); }

// ---- KTutorialAreaTriggerActor ---------------------------------------------------------

void KTutorialAreaTriggerActor::class_PropertiesSetup() {}

// ---- KTimerTriggerActor ----------------------------------------------------------------

void KTimerTriggerActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KTimerTriggerActor, m_bEnable, u"是否啟動", CLASSVAR_BYTEBOOL, u"TimerTrigger",
                  &KTimerTriggerActor::EnableCallBack);
    K_PROPERTY(KTimerTriggerActor, m_bTriggerValue, u"觸發值", CLASSVAR_BYTEBOOL, u"TimerTrigger");
    K_PROPERTY(KTimerTriggerActor, m_byTimerType, u"類型", CLASSVAR_SELECTION, u"TimerTrigger");
    // The numbers registered with the shown names are the constants that Enable and Tick compare
    // m_byTimerType with.
    CClassPropertiesRiri::Instance()->AddSelEnumName(u"KTimerTriggerActor", u"m_byTimerType", u"倒數時間", eCountDown);
    CClassPropertiesRiri::Instance()->AddSelEnumName(u"KTimerTriggerActor", u"m_byTimerType", u"遊戲時間", eGameHour);
    K_PROPERTY(KTimerTriggerActor, m_duCountDownTime, u"倒數時間", CLASSVAR_DURATION, u"TimerTrigger");
    K_PROPERTY(KTimerTriggerActor, m_duGameAlarmTime, u"遊戲時間", CLASSVAR_DURATION, u"TimerTrigger");
    K_GUARD_END(u"KTimerTriggerActor::class_PropertiesSetup")
}

// Only exactly 1 turns the timer on; 2 or -1 turns it off. Arming clears m_bFired and refills a
// count-down: with m_duCountDownTime at 5.0, a timer with 2.0 left starts again from 5.0.
void KTimerTriggerActor::Enable(int32_t value) {
    m_bEnable = value == 1 ? 1 : 0;
    if (!m_bEnable) return;
    m_bFired = 0;
    if (m_byTimerType != eCountDown) return;
    if (m_duCountDownTime > 0.0)
        m_duRemainTime = m_duCountDownTime;
    else
        m_bEnable = 0;  // a count-down of 0 or less cannot run
}

// Passing the member's own value through Enable makes a change of the property re-arm the timer,
// not just flip the flag.
void KTimerTriggerActor::EnableCallBack(KObject* object) {
    if (auto* timer = static_cast<KTimerTriggerActor*>(object)) timer->Enable(timer->m_bEnable);
}

// The timer stays enabled after firing; m_bFired holds it back until Enable, or in game-hour mode
// a step back of the clock, clears it.
void KTimerTriggerActor::Fire() {
    SwitchTargets(m_bTriggerValue);
    m_bFired = 1;
}

void KTimerTriggerActor::Tick(double dt) {
    K_GUARD_BEGIN
    // KActor::Tick is not called: it would mark the timer as having no work
    // of a frame, and the level would stop ticking it.
    if (!m_bEnable) return;
    switch (m_byTimerType) {
    case eCountDown:
        if (m_bFired) return;
        // Time is taken off before the test, so the timer fires in the frame it runs out: 0.05
        // left and a dt of 0.1 give -0.05, and Fire runs now.
        if (m_duRemainTime > 0.0) m_duRemainTime -= dt;
        if (m_duRemainTime > 0.0) return;
        Fire();
        break;
    case eGameHour: {
        if (!m_pLevel || !m_pLevel->m_pWeatherController) return;
        KWeatherController* weather = m_pLevel->m_pWeatherController;
        const float hour = weather->m_bFlowTime ? weather->GetTime() : weather->GetStaticTime();
        // This has to run before m_fLastGameTime is overwritten. Going from 23.9 to 0.1 clears
        // m_bFired, so an alarm at 8.0 can fire again that day.
        if (m_fLastGameTime > hour) m_bFired = 0;  // the day has wrapped round
        m_fLastGameTime = hour;
        if (m_bFired) return;
        // Testing for at or past the alarm means a frame that jumps over the exact hour still
        // fires. A timer enabled at 10.0 with an alarm at 8.0 therefore fires on its next tick.
        if (double(hour) < m_duGameAlarmTime) return;
        Fire();
        break;
    }
    default:
        break;
    }
    K_GUARD_END(u"KTimerTriggerActor::Tick")
}

int KTimerTriggerActor::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (KTriggerActor::LoadActorProperties(archive) != 0) return -1;
    // Everything is read into locals, and the members are set only after the last read succeeds.
    uint8_t enable = 0, value = 0, type = 0;
    uint8_t countDown[8] = {}, alarm[8] = {};
    if (!archive->LoadU8(enable) || !archive->LoadU8(value) || !archive->LoadU8(type) ||
        archive->SerializeLoad(countDown, 8) != 8 || archive->SerializeLoad(alarm, 8) != 8) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KTimerTriggerActor::LoadActorProperties %s: the record is cut short\n",
                                            m_ActorName);
        return -1;
    }
    m_bTriggerValue = value;
    m_byTimerType = type;
    // Both durations travel as raw 8-byte images, so changing their type would change the record.
    std::memcpy(&m_duCountDownTime, countDown, 8);
    std::memcpy(&m_duGameAlarmTime, alarm, 8);
    // A timer saved running starts its count-down afresh, as Enable(1) does.
    m_bEnable = enable;
    // Enable reads the type and the count-down time, so both must be loaded before this call.
    if (m_bEnable) Enable(1);
    return 0;
    K_GUARD_END(u"KTimerTriggerActor::LoadActorProperties")
}

// Stores settings, not progress: m_duRemainTime, m_bFired and m_fLastGameTime are left out.
int KTimerTriggerActor::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (KTriggerActor::SaveActorProperties(archive) != 0) return -1;
    archive->SaveU8(m_bEnable);
    archive->SaveU8(m_bTriggerValue);
    archive->SaveU8(m_byTimerType);
    archive->SerializeSave(&m_duCountDownTime, 8);
    archive->SerializeSave(&m_duGameAlarmTime, 8);
    return 0;
    K_GUARD_END(u"KTimerTriggerActor::SaveActorProperties")
}
