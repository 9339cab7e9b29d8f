// KPawnBase: motions by number through the character motion table.
#include "character/CharacterMotionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"

namespace {

SCHARACTER_MOTION* MotionEntryAt(const KVector<SCHARACTER_MOTION*>& list, int32_t index) {
    if (index < 0 || index >= list.Count()) return nullptr;
    return list[index];
}

}  // namespace

// 0..99 the basic list; 100..139 entry n - 100 of the weapon set's first
// list; 140 and up entry n - 140 of its second list. The weapon set is 0
// while riding restricts it.
SCHARACTER_MOTION* KPawnBase::FindMotionEntry(int32_t motion) {
    K_GUARD_BEGIN
    if (!m_pMotionAttr || motion < 0) return nullptr;
    if (motion < 100) return MotionEntryAt(m_pMotionAttr->vecCommon, motion);
    const int32_t set = m_nRideRestriction ? 0 : m_nWeaponMotionType;
    if (set < 0 || set >= m_pMotionAttr->vecWeaponGroup.Count()) return nullptr;
    SCHARACTER_MOTIONTYPE_ATTR* group = m_pMotionAttr->vecWeaponGroup[set];
    if (!group) return nullptr;
    if (motion < 140) return MotionEntryAt(group->vecMotion, motion - 100);
    return MotionEntryAt(group->vecMotionHigh, motion - 140);
    K_GUARD_END(u"KPawnBase::FindMotionEntry")
}

void KPawnBase::HideWeapon(int32_t hide) {
    K_GUARD_BEGIN
    if (m_nRideRestriction) return;
    if (m_apAttachment[7]) m_apAttachment[7]->SetHide(hide);
    if (m_apAttachment[6]) m_apAttachment[6]->SetHide(hide);
    K_GUARD_END(u"KPawnBase::HideWeapon")
}

void KPawnBase::HideCloak(int32_t hide) {
    K_GUARD_BEGIN
    if (m_nRideRestriction) return;
    if (m_apAttachment[3]) m_apAttachment[3]->SetHide(hide);
    K_GUARD_END(u"KPawnBase::HideCloak")
}

void KPawnBase::SetMotion(int32_t motion, double playTime, int32_t blending, float blendTime) {
    K_GUARD_BEGIN
    if (m_byWeaponHiddenByMotion == 1) {
        HideWeapon(0);
        m_byWeaponHiddenByMotion = 0;
    }
    if (m_byCloakHiddenByMotion == 1) {
        HideCloak(0);
        m_byCloakHiddenByMotion = 0;
    }
    m_bIdleMotion = (motion == 0 || motion == 30) ? 1 : 0;
    // The shortcuts that hang on the main player's motion follow it, with
    // or without an entry for the number.
    auto refreshShortcuts = [this] {
        if (m_bMainPlayer)
            KPlayerFace::Of(this).UpdateShortcutUI();
    };
    SCHARACTER_MOTION* entry = FindMotionEntry(motion);
    if (!entry) {
        refreshShortcuts();
        return;
    }
    const bool hidWeapon = ApplyMotionHide(entry->bFlag1, m_byWeaponHiddenByMotion, &KPawnBase::HideWeapon);
    const bool hidCloak = ApplyMotionHide(entry->bFlag2, m_byCloakHiddenByMotion, &KPawnBase::HideCloak);
    if (!entry->strAnimName.IsEmpty()) {
        SetPlayMotion(motion, entry->strAnimName, playTime, static_cast<uint8_t>(blending), blendTime);
        if (hidWeapon) m_byWeaponHiddenByMotion = 1;
        if (hidCloak) m_byCloakHiddenByMotion = 1;
    }
    if (!entry->strSecondName.IsEmpty()) {
        KSkeletalMeshActor::SetDefaultMotion(motion, entry->strSecondName, 0.0);
        if (hidWeapon) m_byWeaponHiddenByMotion = 2;
        if (hidCloak) m_byCloakHiddenByMotion = 2;
    }
    refreshShortcuts();
    K_GUARD_END(u"KPawnBase::SetMotion")
}

// The weapon's or the cloak's part of a motion entry: a part the entry
// hides is hidden unless a motion hid it already (true: hidden now); a part
// the entry shows is shown again when a motion had hidden it.
bool KPawnBase::ApplyMotionHide(bool hide, uint8_t& hiddenByMotion, void (KPawnBase::*setHidden)(int32_t)) {
    if (hide) {
        if (hiddenByMotion) return false;
        (this->*setHidden)(1);
        return true;
    }
    if (hiddenByMotion) {
        (this->*setHidden)(0);
        hiddenByMotion = 0;
    }
    return false;
}

int KPawnBase::GetMotionName(int32_t motion, KBasicString& name) {
    K_GUARD_BEGIN
    SCHARACTER_MOTION* entry = FindMotionEntry(motion);
    if (!entry) return 0;
    name = entry->strAnimName;
    return 1;
    K_GUARD_END(u"KPawnBase::GetMotionName")
}

int KPawnBase::GetMotionName(KBasicString& name, uint32_t itemId, int32_t motion, int32_t recordIndex) {
    K_GUARD_BEGIN
    if (motion < 0 || motion >= 140) return 0;
    if (motion < 100) return GetMotionName(motion, name);
    const KPlayerFace main(GameClientBridge::MainPlayer());
    if (!main || !CCharacterMotionManager::Exists()) return 0;
    const int32_t set = main.GetItemMotion(itemId);
    if (set == 15) return 0;
    SCHARACTERTYPE_MOTION_ATTR* record = CCharacterMotionManager::Instance()->GetCharacterTypeMotion(recordIndex);
    if (!record || set < 0 || set >= record->vecWeaponGroup.Count() || !record->vecWeaponGroup[set]) return 0;
    SCHARACTER_MOTION* entry = MotionEntryAt(record->vecWeaponGroup[set]->vecMotion, motion - 100);
    if (!entry) return 0;
    name = entry->strAnimName;
    return 1;
    K_GUARD_END(u"KPawnBase::GetMotionName")
}

int KPawnBase::GetMotionDefaultTrackTime(int32_t motion, double& seconds) {
    K_GUARD_BEGIN
    // A number without an entry has no animation (an empty name finds none).
    SCHARACTER_MOTION* entry = FindMotionEntry(motion);
    if (!entry || entry->strAnimName.IsEmpty()) return 0;
    return KSkeletalMeshActor::GetMotionDefaultTrackTime(entry->strAnimName, seconds);
    K_GUARD_END(u"KPawnBase::GetMotionDefaultTrackTime")
}

int KPawnBase::GetMotionDefaultFrameNum(int32_t motion, uint16_t& frames) {
    K_GUARD_BEGIN
    SCHARACTER_MOTION* entry = FindMotionEntry(motion);
    if (!entry || entry->strAnimName.IsEmpty()) return 0;
    return KSkeletalMeshActor::GetMotionDefaultFrameNum(entry->strAnimName, frames);
    K_GUARD_END(u"KPawnBase::GetMotionDefaultFrameNum")
}

int KPawnBase::CheckMotionExistence(int32_t motion) {
    K_GUARD_BEGIN
    SCHARACTER_MOTION* entry = FindMotionEntry(motion);
    if (!entry) return 1;
    if (!entry->strAnimName.IsEmpty() && !KSkeletalMeshActor::CheckMotionExistence(entry->strAnimName)) return 0;
    if (!entry->strSecondName.IsEmpty() && !KSkeletalMeshActor::CheckMotionExistence(entry->strSecondName)) return 0;
    return 1;
    K_GUARD_END(u"KPawnBase::CheckMotionExistence")
}

void KPawnBase::TransferMotionSector() {
    K_GUARD_BEGIN
    const bool playing = m_nMotionState != 0;
    const int32_t motion = playing ? m_nPlayMotionEndEvent : m_nDefaultMotionEndEvent;
    SCHARACTER_MOTION* entry = FindMotionEntry(motion);
    if (!entry) return;
    // The motion's hiding is taken anew. A part the entry hides is held
    // hidden by this motion, whether it is hidden now or a motion had hidden
    // it already: forgotten, it would stay hidden through every later motion.
    ApplyMotionHide(entry->bFlag1, m_byWeaponHiddenByMotion, &KPawnBase::HideWeapon);
    m_byWeaponHiddenByMotion = 0;
    ApplyMotionHide(entry->bFlag2, m_byCloakHiddenByMotion, &KPawnBase::HideCloak);
    m_byCloakHiddenByMotion = 0;
    if (!entry->strAnimName.IsEmpty() && playing) SetPlayMotion(motion, entry->strAnimName, 0.0, 0, 0.1f);
    if (!entry->strSecondName.IsEmpty()) KSkeletalMeshActor::SetDefaultMotion(motion, entry->strSecondName, 0.0);
    // Held by the default motion (2) when the entry names one, else by the
    // play motion (1), which the next motion ends.
    const uint8_t holder = entry->strSecondName.IsEmpty() ? 1 : 2;
    if (entry->bFlag1) m_byWeaponHiddenByMotion = holder;
    if (entry->bFlag2) m_byCloakHiddenByMotion = holder;
    K_GUARD_END(u"KPawnBase::TransferMotionSector")
}

void KPawnBase::SetCharacterMotionAttr(SCHARACTERTYPE_MOTION_ATTR* attr) {
    K_GUARD_BEGIN
    m_pMotionAttr = attr;
    TransferMotionSector();
    K_GUARD_END(u"KPawnBase::SetCharacterMotionAttr")
}

void KPawnBase::SetCharacterMotionAttr(int32_t characterType) {
    K_GUARD_BEGIN
    m_pMotionAttr = CCharacterMotionManager::Instance()->GetCharacterTypeMotion(characterType);
    TransferMotionSector();
    K_GUARD_END(u"KPawnBase::SetCharacterMotionAttr")
}

void KPawnBase::SetGatherMotionType(int32_t on) {
    m_bGathering = on;
    if (on == 1) m_nSavedWeaponMotionType = m_nWeaponMotionType;
    else if (on == 0) m_nWeaponMotionType = m_nSavedWeaponMotionType;
}
