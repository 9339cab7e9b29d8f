/*
 * Runs one icon slot that can hold an item, a skill, a skill state or a command, as its drag type
 * says. Setting the slot's data makes UpdateCDID look up a cool-down key; TickWindow then uses
 * that key, or the item's own time when there is none, to move the slot through cooling, ending
 * and shining. RenderWindow reads the resulting state and stacks the layers: icon, sweep or shine,
 * mouse frame, then numbers. The mouse handlers pass clicks to the parent window as commands and
 * start drags and tips.
 */
#include "skills/KAcceleratePicture.h"

#include "core/KException.h"

#include <tinyxml.h>

#include "actors/KSkeletalMeshActor.h"
#include "base/DressUpHooks.h"
#include "base/ItemRecords.h"
#include "base/ItemPictureHooks.h"
#include "base/SkillItemHooks.h"
#include "base/SkillPawnHooks.h"
#include "base/SkillStateCountDownHooks.h"
#include "ui/IconPictureDrawing.h"

#include <cmath>

#include "character/CareerManager.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTextureAnim.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "ui/KDialogBase.h"
#include "ui/KEdit.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "ui/KWindowPictureAt.h"

IMPLEMENT_KRUNTIME_CLASS(KAcceleratePicture, KSimplePicture, 0)

KAcceleratePicture::TimerLookup KAcceleratePicture::s_pfnShortcutTimer = nullptr;
// The lookups start null and are tested before use: a missing timer makes QueryTimer give 0, and a
// missing item lookup counts as no time left.
KAcceleratePicture::TimerLookup KAcceleratePicture::s_pfnPetBotTimer = nullptr;
KAcceleratePicture::TimerLookup KAcceleratePicture::s_pfnMobControlTimer = nullptr;
KAcceleratePicture::ItemCoolDownLookup KAcceleratePicture::s_pfnItemCoolDown = nullptr;

namespace {

constexpr uint8_t kAccelInputCtrl = 0x20;
constexpr uint8_t kAccelInputShift = 0x40;
// The kind lists further down repeat these dialog kinds as bare numbers (527, 1039, 1040), so a
// changed value has to be changed there too.
constexpr int32_t kAccelPetBotKind = 1040;
constexpr int32_t kAccelMobControlKind = 1039;
constexpr int32_t kAccelShortcutKind = 527;

// With no input manager no modifier key counts as held, and clicks act as plain ones.
uint8_t AccelInputState() { return CInputManager::Exists() ? CInputManager::Instance()->m_byInputState : 0; }

bool AccelKindIn(int32_t kind, std::initializer_list<int32_t> kinds) {
    for (int32_t k : kinds)
        if (k == kind) return true;
    return false;
}

KPlayerFace AccelMainPlayer() { return KPlayerFace::MainPlayer(); }

// The mob-control bar is there and shown: its slots' sweeps wait while the
// bar is closed or hidden and go on (ending in the shine) once it is shown.
bool AccelMobControlBarShown() {
    if (!KWindowManager::Exists()) return false;
    const KDialogBase* bar = KWindowManager::Instance()->GetDialog(uint16_t(kAccelMobControlKind));
    return bar && !bar->IsHidden();
}

// Writes out only when the skill row is found, so on failure the caller keeps the key it had. The
// ranges are checked before narrowing: skill 65537 would otherwise be looked up as skill 1.
int32_t AccelSkillCoolDownGroup(uint32_t skill, uint32_t level, int32_t& out) {
    if (!CSkillManager::Exists() || skill > 0xFFFF || level > 0xFF) return 0;
    SSkillAttr* attr = CSkillManager::Instance()->GetSkillData(uint16_t(skill), uint8_t(level));
    if (!attr) return 0;
    out = attr->wCoolDownID;
    return 1;
}

void AccelDrawText(int32_t x, int32_t y, const KBasicString& text, const KColor& color, int32_t size) {
    if (g_KRenderInterface && !text.IsEmpty()) g_KRenderInterface->DrawText(x, y, text.c_str(), &color, int32_t(1), 1, size);
}

// Used to right-align text; without a renderer the width is 0, and nothing is drawn then anyway.
int32_t AccelTextWidth(const KBasicString& text, int32_t size) {
    return g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0)) : 0;
}

// The decimal text of a number (as "%lld" writes it), written without the
// formatter into the record itself: the counts and levels are drawn every
// frame, and a count drawn from here takes no string of its own.
struct SAccelDigits {
    // Fills the buffer from its end towards its start, because the digits come out lowest first.
    // For 305 it writes 5, 0, 3 and leaves m_pText on the 3.
    explicit SAccelDigits(int64_t value) {
        char16_t* p = m_Units + kUnits;
        *--p = u'\0';
        // Negated as an unsigned number, since the smallest int64_t has no positive counterpart
        // and negating it as signed would overflow.
        uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
        // The loop body runs before the test, so zero still gives the one digit 0.
        do {
            *--p = char16_t(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (value < 0) *--p = u'-';
        m_pText = p;
    }
    // The text lies inside this record and is valid only as long as the record. A temporary passed
    // straight into a draw call lasts until that call has returned.
    const char16_t* c_str() const { return m_pText; }

    // The longest int64_t text takes 21 units: a sign, 19 digits and the terminator.
    static constexpr int kUnits = 24;
    char16_t m_Units[kUnits];
    const char16_t* m_pText;
};

KBasicString AccelNumber(int64_t value) { return KBasicString(SAccelDigits(value).c_str()); }

}  // namespace

// Lets OnLeaveWindow start a drag from the slot unless something switches it off later.
KAcceleratePicture::KAcceleratePicture() { m_bCanDragDrop = 1; }

void KAcceleratePicture::class_PropertiesSetup() {}

// Shows nothing unless debug output is on, so the branches below for unexpected kinds and types
// pass silently in ordinary play.
void KAcceleratePicture::DebugLine(const char16_t* text) {
    K_GUARD_BEGIN
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
    K_GUARD_END(u"KAcceleratePicture::DebugLine")
}

void KAcceleratePicture::Destroy() {
    K_GUARD_BEGIN
    m_pShineAnim = nullptr;
    // The shine animation is the material of this property, so its pointer is dropped first. The
    // property may already have been destroyed by someone else, which is why it is asked before
    // Destroy is called.
    if (m_pShineProp && !m_pShineProp->IsDestroyed()) m_pShineProp->Destroy();
    m_pShineProp = nullptr;
    KSimplePicture::Destroy();
    K_GUARD_END(u"KAcceleratePicture::Destroy")
}

// May run more than once: the data is cleared on each call, but the shine property is created only
// while there is none.
void KAcceleratePicture::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase** slots[4] = {&m_pStatePic1, &m_pStatePic2, &m_pHoverFrame, &m_pPressedFrame};
    // The children are taken by position: two state pictures, the hover frame, the pressed frame.
    // Their order in the layout therefore matters, and with fewer than four children the remaining
    // pointers keep their value, which the drawing code tests for null.
    for (int32_t i = 0; i < 4 && i < m_vecChild.Count(); ++i) *slots[i] = m_vecChild[i];
    ClearData();
    if (!m_pShineProp) {
        m_pShineProp = CreateMaterialProperity();
        if (m_pShineProp) {
            m_pShineProp->SetFullPkgName(kShinePicture);
            KMaterial* material = m_pShineProp->DirectGetResource();
            // The kind is checked before the static cast. If the material is no animation the
            // pointer stays null and DrawShine draws nothing.
            if (material && material->IsKindOf(KRUNTIME_CLASS(KTextureAnim)))
                m_pShineAnim = static_cast<KTextureAnim*>(material);
        }
    }
    K_GUARD_END(u"KAcceleratePicture::InitWindow")
}

const KBasicString& KAcceleratePicture::GetPictureName() const {
    K_GUARD_BEGIN
    static const KBasicString none;
    // The result is a reference, so the empty answer has to be a static string that outlives the
    // call.
    if (!m_pSpellTile || m_pSpellTile->Count() == 0) return none;
    SCutPicData* record = m_pSpellTile->AccessCutPic(0);
    return record ? record->m_strPicName : none;
    K_GUARD_END(u"KAcceleratePicture::GetPictureName")
}

// Puts the slot back to empty: index 255 stands for no index and key -1 for no cool-down group.
// The state goes back to idle as well, so a sweep in progress does not carry over to the next
// content.
void KAcceleratePicture::ClearData() {
    K_GUARD_BEGIN
    m_wDragType = 0;
    m_dwRealId = 0;
    m_wSourceIndex = 0;
    m_byIndex = 255;
    SetPic(KBasicString(kEmptyPicture));
    m_nCoolDownId = -1;
    m_byCoolDownState = eCD_Idle;
    m_fShineTime = 0.0f;
    m_fAlphaStep = 0.0f;
    m_fCoolDownAlpha = 0.0f;
    K_GUARD_END(u"KAcceleratePicture::ClearData")
}

void KAcceleratePicture::SetInitData(uint16_t dragType, uint32_t realId, uint16_t sourceIndex, uint8_t index,
                                     const KBasicString& picture) {
    K_GUARD_BEGIN
    m_wDragType = dragType;
    m_dwRealId = realId;
    m_wSourceIndex = sourceIndex;
    m_byIndex = index;
    // An empty name keeps the picture already shown; XMLSetProperties relies on this when it sets
    // the data without a picture.
    if (!picture.IsEmpty()) SetPic(picture);
    // UpdateCDID writes the key only when it finds one, so the old key is dropped first. Otherwise
    // a new item without a group would follow the timer of the item before it.
    m_nCoolDownId = -1;
    UpdateCDID();
    K_GUARD_END(u"KAcceleratePicture::SetInitData")
}

void KAcceleratePicture::SetRealID(uint32_t id) {
    K_GUARD_BEGIN
    m_dwRealId = id;
    UpdateCDID();
    K_GUARD_END(u"KAcceleratePicture::SetRealID")
}

void KAcceleratePicture::SetDragType(uint16_t type) {
    K_GUARD_BEGIN
    m_wDragType = type;
    UpdateCDID();
    K_GUARD_END(u"KAcceleratePicture::SetDragType")
}

// Changes only the look and the number. The id and the cool-down key stay, so a sweep in progress
// goes on under the new picture.
void KAcceleratePicture::SetItemPic(const KBasicString& picture, uint16_t showCount) {
    K_GUARD_BEGIN
    SetPic(picture);
    m_wShowCount = showCount;
    K_GUARD_END(u"KAcceleratePicture::SetItemPic")
}

// Turns type, id, index and dialog kind into the key that the timers are asked with, so those
// fields must be set before the call. A missing item row or an unknown type returns before the
// redraw notice at the end.
void KAcceleratePicture::UpdateCDID() {
    K_GUARD_BEGIN
    switch (m_wDragType) {
        case 1:
        case 2: {
            const SITEMATTR* item = SSkillItemHooks::ItemRow(m_dwRealId);
            if (!item) return;
            uint32_t skill = 0;
            uint32_t level = 1;
            // The item's function tells where its skill is written. Function 1 with argument 300
            // means skill 300 at level 1; function 60 with arguments 300 and 4 means skill 300 at
            // level 4. Other functions lead to no skill.
            switch (item->byFunction) {
                case 1: skill = uint32_t(item->GetArgument(0)); break;
                case 60:
                case 61:
                case 82:
                    skill = uint32_t(item->GetArgument(0));
                    level = uint32_t(item->GetArgument(1));
                    break;
                case 25: {
                    // A career item: the skill of the player's career line, else the common one.
                    const KPlayerFace main = AccelMainPlayer();
                    const bool inherits = main && CCareerManager::Exists() &&
                                          CCareerManager::Instance()->IsInheritCareer(
                                              main.GetCareer(), uint16_t(item->GetArgument(0)));
                    // Argument 1 is the skill for a player whose career inherits the one in
                    // argument 0. Argument 3 serves everyone else, also when there is no main
                    // player or career manager. The level stays 1.
                    skill = uint32_t(item->GetArgument(inherits ? 1 : 3));
                    break;
                }
                default: skill = 0; break;
            }
            // Skill 0 means the item shares no skill's cool-down. With the key at -1, TickWindow
            // then falls back on the item's own cool-down time.
            if (skill) AccelSkillCoolDownGroup(skill, level, m_nCoolDownId);
            break;
        }
        case 3:
            // In dialog 260 the real id names a talent, not a skill: the talent's row gives the
            // skill, and the slot index is its level. Index 0 or 255 means there is no level to
            // look up.
            if (m_nDialogKind == 260) {
                if (!CTalentManager::Exists() || m_byIndex == 0 || m_byIndex == 255) break;
                STalentData* talent = CTalentManager::Instance()->GetTalentData(m_dwRealId);
                if (talent && talent->wSkillEffectValue)
                    AccelSkillCoolDownGroup(talent->wSkillEffectValue, m_byIndex, m_nCoolDownId);
            } else {
                AccelSkillCoolDownGroup(m_dwRealId, m_byIndex, m_nCoolDownId);
            }
            break;
        // The key of a state is its group. TickSkillState does not use it and finds the entry by
        // real id and index.
        case 4:
            if (CStateManager::Exists())
                if (SStateData* state = CStateManager::Instance()->GetStateData(m_dwRealId))
                    m_nCoolDownId = state->wGroupID;
            break;
        case 24:
        case 25: AccelSkillCoolDownGroup(m_dwRealId, m_byIndex, m_nCoolDownId); break;
        // These types have no cool-down group. They are listed so that they skip the debug line
        // and still get the redraw notice.
        case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 17:
        case 22: case 29:
            break;
        default: DebugLine(u"Debug: KAcceleratePicture::SetInitData() m_wType"); return;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KAcceleratePicture::UpdateCDID")
}

// Tells whether the pet-bot timer has to be asked: for a backpack item by its function (60, 61 or
// 82), for a skill by the dialog it sits in.
int32_t KAcceleratePicture::IsPetBotCoolDown() const {
    K_GUARD_BEGIN
    if (m_wDragType == 1) {
        if (const SITEMATTR* item = SSkillItemHooks::ItemRow(m_dwRealId))
            return item->byFunction == 60 || item->byFunction == 61 || item->byFunction == 82;
        return 0;
    }
    return m_wDragType == 3 && m_nDialogKind == kAccelPetBotKind;
    K_GUARD_END(u"KAcceleratePicture::IsPetBotCoolDown")
}

// Chooses the timer that knows the key. forTick is true when TickWindow moves the state and false
// when the time text is drawn; only ticking asks the mob-control timer for types 24 and 25.
int32_t KAcceleratePicture::QueryTimer(SAccelCountDown& out, bool forTick) const {
    K_GUARD_BEGIN
    if (forTick && (m_wDragType == 24 || m_wDragType == 25))
        return s_pfnMobControlTimer ? s_pfnMobControlTimer(m_nCoolDownId, out) : 0;
    if (IsPetBotCoolDown()) return s_pfnPetBotTimer ? s_pfnPetBotTimer(m_nCoolDownId, out) : 0;
    return s_pfnShortcutTimer ? s_pfnShortcutTimer(m_nCoolDownId, out) : 0;
    K_GUARD_END(u"KAcceleratePicture::QueryTimer")
}

// Finds whose cool-downs or states the slot shows. Null stops the ticking and drawing that depend
// on an owner, so a new dialog kind that uses these slots has to be added to the list below.
KActor* KAcceleratePicture::QueryOwner() {
    K_GUARD_BEGIN
    const int32_t k = m_nDialogKind;
    // These two dialogs have no owner by design of the slot, so they return without a debug line.
    if (k == 807 || k == 812) return nullptr;
    if (k == 259) {
        // The target window's icons are the states of the main player's
        // current target.
        const KPlayerFace main = AccelMainPlayer();
        return main ? SSkillPawnHooks::Actor(main.GetTargetPawn()) : nullptr;
    }
    // In all these dialogs, and in the backpack ones, the slot shows the main player's own things.
    if (AccelKindIn(k, {256, 258, 260, 273, 275, 286, 527, 1039, 1040, 1044, 1538, 1563}) || IsBackpackDialogKind(k))
        return AccelMainPlayer().AsActor();
    DebugLine(u"Debug: KAcceleratePicture::QueryOwner()");
    return nullptr;
    K_GUARD_END(u"KAcceleratePicture::QueryOwner")
}

void KAcceleratePicture::ResetAnimation() {
    K_GUARD_BEGIN
    if (m_pShineAnim) m_pShineAnim->PlayAnimation(1);
    K_GUARD_END(u"KAcceleratePicture::ResetAnimation")
}

// Moves the slot at most one state per call: idle, cooling, ended, shining, done, and back to
// idle. States of type 4 take their own shorter path, and the types without a cool-down leave here
// early.
void KAcceleratePicture::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KSimplePicture::TickWindow(viewport, elapsed);
    const uint16_t t = m_wDragType;
    const bool cooling = t == 1 || t == 2 || t == 3 || t == 24 || t == 25;
    if (!cooling) {
        if (t == 4) {
            TickSkillState();
            return;
        }
        if (!AccelKindIn(t, {0, 5, 6, 8, 11, 14, 15, 22})) DebugLine(u"Debug: KAcceleratePicture::TickWindow() m_wType");
        return;
    }
    const bool mobControl = t == 24 || t == 25;
    if (mobControl && (!s_pfnMobControlTimer || !AccelMobControlBarShown())) return;
    // Items and skills cool for their owner only: a slot whose owner cannot
    // be found (the grow-weapon windows have none) keeps its state.
    if (t != 24 && !QueryOwner()) return;
    SAccelCountDown data;
    switch (m_byCoolDownState) {
        case eCD_Idle:
            if (m_nCoolDownId >= 0) {
                if (QueryTimer(data, true) == kTimerRunning) {
                    // The step is alpha per second. A length of 10 s gives 25.5, so after 4 s the
                    // alpha is 102. Lengths up to 1 s use 255 flat, which also keeps a zero length
                    // out of the division.
                    m_fAlphaStep = data.fLength <= 1.0f ? 255.0f : 255.0f / data.fLength;
                    m_fCoolDownAlpha = 0.0f;
                    m_byCoolDownState = eCD_Cooling;
                }
            } else if (!mobControl && AccelMainPlayer() && s_pfnItemCoolDown && s_pfnItemCoolDown(m_dwRealId) > 0.0f) {
                const SITEMATTR* item = SSkillItemHooks::ItemRow(m_dwRealId);
                // An item without a full time in its row gets no sweep, as there is nothing to
                // work the step out from.
                if (item && item->fCoolDownTime != 0.0f) {
                    m_fAlphaStep = item->fCoolDownTime <= 1.0f ? 255.0f : 255.0f / item->fCoolDownTime;
                    m_byCoolDownState = eCD_Cooling;
                }
            }
            break;
        case eCD_Cooling:
            if (m_nCoolDownId >= 0) {
                // A timer that has stopped ends the sweep at once, even if the full length was not
                // reached, for example when the cool-down is cut short.
                if (QueryTimer(data, true) != kTimerRunning) {
                    m_byCoolDownState = eCD_Ended;
                } else {
                    m_fCoolDownAlpha = data.fElapsed * m_fAlphaStep;
                    // Ends the sweep also when the time is up but the timer still reports running.
                    if (data.fLength <= data.fElapsed) m_byCoolDownState = eCD_Ended;
                }
            } else if (!mobControl) {
                // Without a key the mob-control kinds have no cool-down: their
                // real id is a skill or a command, never an item.
                const float remaining = s_pfnItemCoolDown ? s_pfnItemCoolDown(m_dwRealId) : 0.0f;
                // The item lookup gives the time left rather than the time gone, so the alpha
                // counts down from 255. With a step of 25.5 and 3 s left it is 255 - 76.5 = 178.5.
                if (remaining != 0.0f) m_fCoolDownAlpha = 255.0f - m_fAlphaStep * remaining;
                // Written as a negated test so that a value that is not a number ends the sweep
                // too, instead of holding the slot in cooling.
                if (!(remaining > 0.0f)) m_byCoolDownState = eCD_Ended;
            }
            break;
        // Lasts a single tick, which sets the shine back to its start. DrawShine already draws in
        // this state, using the shine time the slot has at that moment.
        case eCD_Ended:
            m_fCoolDownAlpha = 0.0f;
            ResetAnimation();
            m_fShineTime = 0.0f;
            m_byCoolDownState = eCD_Shining;
            break;
        case eCD_Shining:
            // Adds up the time since the sweep ended. The shine runs for one second, and the cap
            // keeps the value inside the range DrawShine expects.
            m_fShineTime += float(elapsed);
            if (m_fShineTime >= 1.0f) {
                m_fShineTime = 1.0f;
                m_byCoolDownState = eCD_Done;
            }
            break;
        // Done comes here and turns idle, so the next tick can start a new sweep if a timer is
        // running again.
        default: m_byCoolDownState = eCD_Idle; break;
    }
    K_GUARD_END(u"KAcceleratePicture::TickWindow")
}

// A skill state's slot: cooling while its owner holds the state entry,
// done once the entry's seconds have run out (or the entry is gone), then
// idle again.
void KAcceleratePicture::TickSkillState() {
    K_GUARD_BEGIN
    KActor* owner = QueryOwner();
    KPawnBase* pawn = SSkillPawnHooks::FromActor(owner);
    if (!pawn) {
        DebugLine(u"Debug: KAcceleratePicture::TickWindow() 2");
        return;
    }
    SSkillStateCountDownHooks::SCountDown entry;
    // The id is checked against 16 bits before it is narrowed; a larger one counts as not held
    // rather than matching some other state.
    const bool held = m_dwRealId <= 0xFFFF &&
                      SSkillStateCountDownHooks::CountDown(pawn, uint16_t(m_dwRealId), m_byIndex, entry);
    // RenderWindow draws type 4 from the count-down entry itself, so this state does not decide
    // which layers of the icon appear.
    switch (m_byCoolDownState) {
        case eCD_Idle:
            if (held) m_byCoolDownState = eCD_Cooling;
            break;
        case eCD_Cooling:
            if (!held || entry.nRemainSec == 0) m_byCoolDownState = eCD_Done;
            break;
        default: m_byCoolDownState = eCD_Idle; break;
    }
    K_GUARD_END(u"KAcceleratePicture::TickSkillState")
}

// ---- layers ----

void KAcceleratePicture::DrawNormalIcon(float x, float y) {
    K_GUARD_BEGIN
    if (!m_pSpellTile) return;
    // White leaves the picture's own colours alone; only the window's alpha level fades it.
    const KColor color(GetAlphaLevel(0), 255, 255, 255);
    m_pSpellTile->DrawSpellTile(x, y, float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, color, m_bTextAlphaWrite, -1,
                                1);
    K_GUARD_END(u"KAcceleratePicture::DrawNormalIcon")
}

// The common base of the forbidden look and the cool-down sweep. They differ in the alpha
// reference: 0 for forbidden, the progress of the cool-down for the sweep.
void KAcceleratePicture::DrawAPicture(float x, float y, int32_t alphaWrite, int32_t alphaRef) {
    K_GUARD_BEGIN
    DrawIconAPicture(m_pSpellTile, m_APicture, x, y, m_nWidth, m_nHeight, KColor(GetAlphaLevel(0), 255, 255, 255),
                     alphaWrite, alphaRef);
    K_GUARD_END(u"KAcceleratePicture::DrawAPicture")
}

void KAcceleratePicture::DrawForbidden(float x, float y) { K_GUARD_BEGIN DrawAPicture(x, y, m_bTextAlphaWrite, 0);  K_GUARD_END(u"KAcceleratePicture::DrawForbidden") }

void KAcceleratePicture::DrawCoolDownAlpha(float x, float y) {
    K_GUARD_BEGIN
    long ref = std::lround(m_fCoolDownAlpha);
    // The progress can leave 0 to 255. An item with 12 s left and a step of 25.5 gives 255 - 306 =
    // -51, which is drawn as 0.
    if (ref < 0) ref = 0;
    if (ref > 255) ref = 255;
    DrawAPicture(x, y, 0, int32_t(ref));
    K_GUARD_END(u"KAcceleratePicture::DrawCoolDownAlpha")
}

void KAcceleratePicture::DrawIconState(float x, float y) {
    K_GUARD_BEGIN
    KWindowBase* picture = nullptr;
    // Type 0 means no mark, 1 and 2 pick one of the two child pictures, and 3 draws the forbidden
    // look over the icon without a child.
    switch (m_nEquipPicShowType) {
        case 0: return;
        case 1: picture = m_pStatePic1; break;
        case 2: picture = m_pStatePic2; break;
        case 3: DrawForbidden(x, y); return;
        default: DebugLine(u"Debug: KAcceleratePicture::RenderIconState()"); return;
    }
    if (!picture) return;
    // Set before every draw, because a picture window shared between slots may still have the size
    // of the slot drawn before.
    picture->m_nWidth = m_nWidth;
    picture->m_nHeight = m_nHeight;
    // Over the slot, whatever the picture window's own place (a skill
    // tree's slots share the tree's highlight windows).
    DrawWindowPictureAt(*picture, x, y, KColor(255, 255, 255, 255));
    K_GUARD_END(u"KAcceleratePicture::DrawIconState")
}

void KAcceleratePicture::DrawShine(float x, float y) {
    K_GUARD_BEGIN
    if (!m_pShineAnim || !g_KRenderInterface) return;
    const int32_t frames = m_pShineAnim->m_vcepTextureAnim.Count();
    if (frames <= 0) return;
    // Each slot plays the shine on its own time: the frame follows the
    // slot's shine time (0 to 1 s), so the shared animation is never restarted
    // under another slot.
    int32_t frame = int32_t(m_fShineTime * float(frames));
    // At a shine time of exactly 1 the product equals the frame count, one past the end. With 8
    // frames, 0.5 s gives frame 4 and 1 s gives 8, which is pulled back to 7.
    if (frame >= frames) frame = frames - 1;
    if (frame < 0) frame = 0;
    KTextureFrame* record = m_pShineAnim->m_vcepTextureAnim[frame];
    if (!record) return;
    const KColor color(GetAlphaLevel(0), 255, 255, 255);
    // The tile is 32 by 32 and is scaled to the frame size, so a slot with a frame 40 wide draws
    // it at 1.25.
    g_KRenderInterface->DrawTile(record->m_strTextureFrameResNameProp, 0.0f, 0.0f, x, y, 32.0f, 32.0f,
                                 float(m_nFrameWidth) / 32.0f, float(m_nFrameHeight) / 32.0f, 0, &color, 0, uint32_t(-1),
                                 1);
    K_GUARD_END(u"KAcceleratePicture::DrawShine")
}

void KAcceleratePicture::DrawMouseOver(float x, float y) {
    K_GUARD_BEGIN
    KColor white(255, 255, 255, 255);
    auto draw = [&](KWindowBase* frame) {
        if (!frame) return;
        // The frame windows are given a fixed size of 32 and stretched by the scale in the draw
        // call, the same way as the shine.
        frame->m_nWidth = 32;
        frame->m_nHeight = 32;
        DrawWindowPictureAt(*frame, 0, x, y, float(m_nFrameWidth) / 32.0f, float(m_nFrameHeight) / 32.0f, 0, &white, 0,
                            -1, 1);
    };
    // Hovering goes before selection: the mouse shows one frame, pressed or hover. A selected slot
    // shows both frames, but only while it is not hovered or its hover look is switched off.
    if (m_bHovered && m_bShowMouseHover) {
        draw(m_bPressed ? m_pPressedFrame : m_pHoverFrame);
    } else if (m_bSelected) {
        draw(m_pHoverFrame);
        draw(m_pPressedFrame);
    }
    K_GUARD_END(u"KAcceleratePicture::DrawMouseOver")
}

void KAcceleratePicture::DrawItemCount(float x, float y) {
    K_GUARD_BEGIN
    if (m_wDragType != 1 && m_wDragType != 2) {
        DebugLine(u"Debug: KAcceleratePicture::RenderItemCount()2");
        return;
    }
    // Only items whose system function flag 8 is set carry a number; for the rest the slot stays
    // without one.
    if (!SSkillItemHooks::SystemFunctionFlag(m_dwRealId, 8)) return;
    KColor color = m_CountColor;
    color.a = GetAlphaLevel(0);
    if (IsBackpackDialogKind(m_nDialogKind)) {
        // In the backpack a single item shows no number. The shortcut and pet-bot bars below write
        // the count even when it is 0 or 1.
        if (m_wShowCount < 2) return;
        DrawIconCornerCount(SAccelDigits(m_wShowCount).c_str(), x, y, m_nWidth, m_nHeight, color);
        return;
    }
    if (m_nDialogKind == kAccelShortcutKind || m_nDialogKind == kAccelPetBotKind) {
        const KBasicString text = AccelNumber(m_wShowCount);
        // Right-aligned in the frame: with a frame of 40 and a text 14 wide, the number starts 26
        // to the right of the slot's left edge.
        AccelDrawText(int32_t(x) + m_nFrameWidth - AccelTextWidth(text, 12), int32_t(y) + m_nNumberLine, text, color, 13);
    } else {
        DebugLine(u"Debug: KAcceleratePicture::RenderItemCount()");
    }
    K_GUARD_END(u"KAcceleratePicture::DrawItemCount")
}

void KAcceleratePicture::DrawSkillLevel(float x, float y) {
    K_GUARD_BEGIN
    if (m_wDragType == 24) return;
    if (m_wDragType != 3 && m_wDragType != 25) {
        DebugLine(u"Debug: KAcceleratePicture::RenderSkillLevel()2");
        return;
    }
    KColor color = m_CountColor;
    color.a = GetAlphaLevel(0);
    // For a skill slot the show count holds the level, so SetItemPic serves both items and skills.
    const KBasicString text = AccelNumber(m_wShowCount);
    if (m_nDialogKind == kAccelShortcutKind) {
        AccelDrawText(int32_t(x) + m_nFrameWidth - AccelTextWidth(text, 12), int32_t(y) + m_nNumberLine, text, color, 13);
    } else if (AccelKindIn(m_nDialogKind, {256, 260, 286, 807, 812, 1039, 1040, 1044, 1538, 1563})) {
        DrawIconCornerCount(text, x, y, m_nWidth, m_nHeight, color);
    } else {
        DebugLine(u"Debug: KAcceleratePicture::RenderSkillLevel()");
    }
    K_GUARD_END(u"KAcceleratePicture::DrawSkillLevel")
}

// Shows one unit only and drops the rest of the division: 45 gives "45", 3599 gives "59m", 3600
// gives "1h" and 86399 gives "23h". Zero and negative times give an empty text.
KBasicString KAcceleratePicture::FormatRemainTime(int32_t seconds) {
    K_GUARD_BEGIN
    KBasicString text;
    if (seconds <= 0) return text;
    if (seconds < 60)
        text.sprintf(u"%d", seconds);
    else if (seconds < 3600)
        text.sprintf(u"%dm", seconds / 60);
    else if (seconds < 86400)
        text.sprintf(u"%dh", seconds / 3600);
    else
        text.sprintf(u"%dd", seconds / 86400);
    return text;
    K_GUARD_END(u"KAcceleratePicture::FormatRemainTime")
}

// Checks the dialog kind before the time, so a kind that is not listed is reported even when there
// is nothing to write. The layout or the window can switch the text off with m_bShowRemainTime.
void KAcceleratePicture::RenderRemainTime(float x, float y, int32_t seconds) {
    K_GUARD_BEGIN
    const int32_t k = m_nDialogKind;
    if (k == 807 || k == 812) return;
    if (!AccelKindIn(k, {256, 258, 259, 260, 286, 527, 1040, 1044, 1538, 1563}) && !IsBackpackDialogKind(k)) {
        DebugLine(u"Debug: KAcceleratePicture::RenderCoolDownRemainTime() m_eDialogKind");
        return;
    }
    if (seconds <= 0 || !m_bShowRemainTime) return;
    AccelDrawText(int32_t(x), int32_t(y) + m_nNumberLine, FormatRemainTime(seconds), KColor(GetAlphaLevel(0), 220, 220, 0),
                  12);
    K_GUARD_END(u"KAcceleratePicture::RenderRemainTime")
}

// Writes the time of an item that has no group key, while RenderCoolDownDebugInfo does so for
// slots with one. RenderWindow can therefore call both, and at most one of them writes.
void KAcceleratePicture::RenderItemCoolDown(float x, float y) {
    K_GUARD_BEGIN
    if (m_nCoolDownId >= 0 || !m_dwRealId || !AccelMainPlayer() || !s_pfnItemCoolDown) return;
    const float remaining = s_pfnItemCoolDown(m_dwRealId);
    if (remaining <= 0.0f) return;
    // Rounded up, so the last part of a second still reads 1 and the text does not vanish before
    // the cool-down is over: 0.2 gives 1, 2.3 gives 3.
    RenderRemainTime(x, y, int32_t(std::ceil(remaining)));
    K_GUARD_END(u"KAcceleratePicture::RenderItemCoolDown")
}

// Draws the remaining time of a keyed cool-down in ordinary play as well; only its complaint about
// a missing owner depends on debug output.
void KAcceleratePicture::RenderCoolDownDebugInfo(float x, float y) {
    K_GUARD_BEGIN
    if (m_nCoolDownId < 0) return;
    if (!QueryOwner()) {
        DebugLine(u"Debug: KAcceleratePicture::RenderCoolDownDebugInfo() pOwner");
        return;
    }
    SAccelCountDown data;
    if (AccelMainPlayer() && QueryTimer(data, false) == kTimerRunning)
        RenderRemainTime(x, y, int32_t(std::ceil(data.fLength - data.fElapsed)));
    K_GUARD_END(u"KAcceleratePicture::RenderCoolDownDebugInfo")
}

// Draws from the state that TickWindow left and does not change it. The layers are painted in call
// order, so a later call covers an earlier one.
void KAcceleratePicture::RenderWindow(const KPoint& origin, int32_t) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const float x = float(origin.x + m_nX);
    const float y = float(origin.y + m_nY);
    const uint16_t t = m_wDragType;
    // An item slot without an owner is not drawn at all, not even its icon.
    if ((t == 1 || t == 2) && !QueryOwner()) {
        DebugLine(t == 1 ? u"Debug: KAcceleratePicture::RenderWindow()1" : u"Debug: KAcceleratePicture::RenderWindow()2");
        return;
    }
    const uint8_t s = m_byCoolDownState;
    // The layers of a skill or command slot that is past idle: while cooling, the sweep lies over
    // the icon; at the end the shine takes its place. The time text goes on top in both cases.
    auto skillByState = [&](bool stateZero) {
        if (s == eCD_Cooling) {
            DrawNormalIcon(x, y);
            DrawCoolDownAlpha(x, y);
            RenderCoolDownDebugInfo(x, y);
        } else if (s == eCD_Ended || s == eCD_Shining) {
            DrawNormalIcon(x, y);
            DrawShine(x, y);
            RenderCoolDownDebugInfo(x, y);
        } else if (!stateZero) {
            RenderCoolDownDebugInfo(x, y);
        }
    };
    switch (t) {
        // Nothing is painted for these types, but they are valid and still reach the flag set
        // after the switch.
        case 0: case 11: case 14: break;
        case 1:
            // The icon goes first and the numbers last, so the sweep, the unbind mark and the
            // mouse frame cannot hide the count or the time.
            DrawNormalIcon(x, y);
            if (s == eCD_Idle) DrawIconState(x, y);
            else if (s == eCD_Cooling) DrawCoolDownAlpha(x, y);
            else if (s == eCD_Ended || s == eCD_Shining) DrawShine(x, y);
            if (m_bPaymentUnbind && g_KRenderInterface) {
                const KColor white(255, 255, 255, 255);
                g_KRenderInterface->DrawTile(KBasicString(kUnbindPicture), 0.0f, 0.0f, x, y, float(m_nWidth),
                                             float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, uint32_t(-1), 1);
            }
            DrawMouseOver(x, y);
            RenderItemCoolDown(x, y);
            RenderCoolDownDebugInfo(x, y);
            DrawItemCount(x, y);
            break;
        // This type shows neither the sweep nor a count or time, whatever its cool-down state.
        case 2:
            DrawNormalIcon(x, y);
            DrawIconState(x, y);
            DrawMouseOver(x, y);
            break;
        case 3:
        case 25:
            if (s == eCD_Idle) {
                const int32_t k = m_nDialogKind;
                // These two dialogs show icon and level without a state mark or mouse frame.
                if (k == 807 || k == 812) {
                    DrawNormalIcon(x, y);
                    DrawSkillLevel(x, y);
                    RenderCoolDownDebugInfo(x, y);
                } else if (AccelKindIn(k, {256, 260, 286, 1039, 1044, 1538, 1563})) {
                    DrawNormalIcon(x, y);
                    DrawIconState(x, y);
                    DrawMouseOver(x, y);
                    DrawSkillLevel(x, y);
                    RenderCoolDownDebugInfo(x, y);
                } else if (k == kAccelShortcutKind || k == kAccelPetBotKind) {
                    // Use states 1 and 7 show the plain icon and any other value the forbidden
                    // look; type 15 below follows the same rule.
                    if (m_nUseState == 1 || m_nUseState == 7) DrawNormalIcon(x, y);
                    else DrawForbidden(x, y);
                    DrawMouseOver(x, y);
                    DrawSkillLevel(x, y);
                    RenderCoolDownDebugInfo(x, y);
                } else {
                    DebugLine(u"Debug: KAcceleratePicture::RenderWindow()3");
                    return;
                }
            } else {
                skillByState(false);
            }
            break;
        case 4: {
            DrawNormalIcon(x, y);
            const KColor debugColour(GetAlphaLevel(0), 200, 200, 200);
            if (IsDebugOutputOn())
                AccelDrawText(int32_t(x), int32_t(y) + GetTextDownDbg_OffsetY(), AccelNumber(m_dwRealId), debugColour, 14);
            KActor* owner = QueryOwner();
            KPawnBase* pawn = SSkillPawnHooks::FromActor(owner);
            SSkillStateCountDownHooks::SCountDown entry;
            if (!pawn || !SSkillStateCountDownHooks::CountDown(pawn, uint16_t(m_dwRealId), m_byIndex, entry) ||
                m_dwRealId > 0xFFFF)
                break;
            // A pile of one shows no number.
            if (entry.byPileCount > 1) {
                const KBasicString count = AccelNumber(entry.byPileCount);
                // The stack scale sets where in the frame the number ends: with a frame of 40 and
                // a scale of 0.5 its right edge lies 20 from the slot's left side.
                AccelDrawText(int32_t(x + float(m_nFrameWidth) * m_fStackScale) - AccelTextWidth(count, 12),
                              int32_t(y + float(m_nFrameHeight) * m_fStackScale) - 12, count,
                              KColor(GetAlphaLevel(0), 220, 220, 0), 12);
            }
            if (IsDebugOutputOn()) {
                // A full time of 0 marks a state that does not run out, so no maximum or remaining
                // time is written for it.
                const int32_t full = entry.nContinueTime;
                if (full == 0) {
                    AccelDrawText(int32_t(x), int32_t(y) + GetTextDownDbg2_OffsetY(), KBasicString(u"Permanent"),
                                  debugColour, 14);
                } else {
                    AccelDrawText(int32_t(x), int32_t(y) + GetTextDownDbg2_OffsetY(),
                                  KBasicString(u"Max") + AccelNumber(uint32_t(full)), debugColour, 14);
                    AccelDrawText(int32_t(x), int32_t(y) + GetTextDownDbg3_OffsetY(),
                                  KBasicString(u"Remain") + AccelNumber(entry.nRemainSec), debugColour, 14);
                }
            }
            // The seconds are unsigned and are capped before the cast. A larger value would turn
            // negative, and RenderRemainTime would then draw nothing.
            RenderRemainTime(x, y, int32_t(entry.nRemainSec > 0x7FFFFFFFu ? 0x7FFFFFFF : entry.nRemainSec));
            break;
        }
        case 5: case 6: case 8: case 22:
            DrawNormalIcon(x, y);
            DrawMouseOver(x, y);
            break;
        case 15:
            if (m_nUseState == 1 || m_nUseState == 7) DrawNormalIcon(x, y);
            else DrawForbidden(x, y);
            DrawMouseOver(x, y);
            break;
        case 24:
            if (s == eCD_Idle) {
                // Commands of this type are drawn only in the mob-control and pet-bot dialogs;
                // elsewhere an idle one is reported and left out.
                if (m_nDialogKind == kAccelMobControlKind || m_nDialogKind == kAccelPetBotKind) {
                    DrawNormalIcon(x, y);
                    DrawIconState(x, y);
                    DrawMouseOver(x, y);
                    RenderCoolDownDebugInfo(x, y);
                } else {
                    DebugLine(u"Debug: KAcceleratePicture::RenderWindow() EDT_MobControll");
                    return;
                }
            } else {
                skillByState(false);
            }
            break;
        default: DebugLine(u"Debug: KAcceleratePicture::RenderWindow() m_wType"); return;
    }
    m_bNeedCalculateAlpha = 1;
    if ((t == 1 || t == 2) && KOrvanTipReferenceData::IsItemInfoMode()) DrawItemInfoLetters(x, y);
    K_GUARD_END(u"KAcceleratePicture::RenderWindow")
}

void KAcceleratePicture::DrawItemInfoLetters(float x, float y) {
    K_GUARD_BEGIN
    const KPlayerFace main = AccelMainPlayer();
    if (!main) return;
    CCompItemData* item = nullptr;
    // Type 1 looks in the backpack and type 2 among the worn items, both by the slot index. The
    // two lookups report success differently, 0 for the backpack and 100 for worn items, and any
    // other code drops the item so that no letters are drawn.
    if (m_wDragType == 1) {
        CItemAreaMain* backpack = main.GetItemAreaMain();
        if (SSkillItemHooks::AreaItemByIdx(backpack, m_byIndex, item) != 0) item = nullptr;
    } else if (main.GetDollEquip(m_byIndex, item) != 100) {
        item = nullptr;
    }
    if (item) DrawIconItemInfoLetters(SItemPictureHooks::InfoLetters(item), x, y, 12, true);
    K_GUARD_END(u"KAcceleratePicture::DrawItemInfoLetters")
}

// ---- layout ----

int KAcceleratePicture::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    // The base class reads its attributes first; the slot's own follow. An attribute that is left
    // out keeps the present value throughout.
    KSimplePicture::XMLSetProperties(element);
    int32_t value = 0;
    if (LayoutReadInt(element, "SubID", value)) m_bySubId = uint8_t(value);
    if (LayoutReadInt(element, "CountColorR", value)) m_CountColor.r = uint8_t(value);
    if (LayoutReadInt(element, "CountColorG", value)) m_CountColor.g = uint8_t(value);
    if (LayoutReadInt(element, "CountColorB", value)) m_CountColor.b = uint8_t(value);
    KBasicString word;
    // Read after the single channels, so a full colour word replaces them when both are given.
    if (LayoutReadText(element, "CountColor", word)) m_CountColor = StringConvertToColor(word);
    // A parent dialog supplies the kind by default, and the DialogKind attribute may then override
    // it. This must be settled before SetInitData runs, because UpdateCDID reads the kind to tell
    // talents from skills.
    if (m_pParent && m_pParent->GetWindowKind() == eWindowKind_Dialog)
        m_nDialogKind = static_cast<KDialogBase*>(m_pParent)->GetDialogKind();
    // Accepts a number or a dialog class name. An unknown name is logged and the kind found so far
    // stays.
    if (LayoutReadInt(element, "DialogKind", value)) {
        m_nDialogKind = value;
    } else if (LayoutReadText(element, "DialogKind", word)) {
        const uint16_t kind = KWindowManager::GetDialogKindByClassName(word.c_str());
        if (kind != 0xFFFF) m_nDialogKind = kind;
        else
            CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                u"KAcceleratePicture: unknown DialogKind \"%s\" kept %d\n",
                                                word.c_str(), m_nDialogKind);
    }
    if (LayoutReadInt(element, "ShowMouseHover", value)) m_bShowMouseHover = value;
    // Starts from the present values so that a layout can change one of them alone. They take
    // effect only together with a DragType, which passes them on to SetInitData.
    uint32_t realId = m_dwRealId;
    uint16_t source = m_wSourceIndex;
    uint8_t index = m_byIndex;
    if (LayoutReadInt(element, "ItemID", value)) realId = uint32_t(value);
    if (LayoutReadInt(element, "MergeID", value)) source = uint16_t(value);
    if (LayoutReadInt(element, "ItemIndex", value)) index = uint8_t(value);
    if (LayoutReadInt(element, "DragType", value)) {
        SetInitData(uint16_t(value), realId, source, index, KBasicString());
    } else if (LayoutReadText(element, "DragType", word)) {
        const int32_t code = GetDragType(word);
        // Code 0 means the word is unknown; the slot then keeps its old data and the log names the
        // word.
        if (code != 0) SetInitData(uint16_t(code), realId, source, index, KBasicString());
        else
            CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory, u"KAcceleratePicture: unknown DragType \"%s\"\n",
                                                word.c_str());
    }
    return 1;
    K_GUARD_END(u"KAcceleratePicture::XMLSetProperties")
}

// ---- mouse ----

void KAcceleratePicture::SendCommand(uint32_t event) {
    K_GUARD_BEGIN
    if (m_bySubId == kNoSubId || !m_pParent) return;
    // The upper half of the command is 7 and the lower half the event, so event 1 goes out as
    // 0x70001. The sub id tells the parent which slot it was; a slot without one sends nothing.
    m_pParent->OnCommand((7u << 16) | event, intptr_t(m_bySubId));
    K_GUARD_END(u"KAcceleratePicture::SendCommand")
}

// Remembers the press, which picks the pressed frame and lets OnLeaveWindow turn the movement into
// a drag.
int KAcceleratePicture::OnLButtonDown(const KPoint&, const KPoint&) {
    m_bPressed = 1;
    return 1;
}

// Ctrl on a filled slot comes first and sends no command. Otherwise a plain click sends event 1
// and runs the click handler, while Shift sends event 0x33 and leaves the handler out.
int KAcceleratePicture::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bPressed = 0;
    const uint8_t input = AccelInputState();
    if ((input & kAccelInputCtrl) && m_dwRealId) {
        // Items (drag types 1 and 2) are tried on in the dress-up window,
        // which takes their backpack or worn record itself.
        if (m_wDragType == 1 || m_wDragType == 2) SDressUpHooks::TryOn(m_dwRealId, this, m_wSourceIndex);
    } else if (m_bySubId != kNoSubId) {
        if (!(input & kAccelInputShift)) {
            SendCommand(0x0001);
            if (m_pfnClickHandler && m_pParent) {
                ClickHandler handler = m_pfnClickHandler;
                // The parent holds the handler only while it runs. The parent is tested again
                // afterwards because the handler may have detached this slot.
                m_pParent->m_pfnClickHandler = handler;
                handler(origin, cursor, 1);
                if (m_pParent) m_pParent->m_pfnClickHandler = nullptr;
            }
        } else {
            SendCommand(0x0033);
        }
    }
    return KWindowBase::OnLButtonUp(origin, cursor);
    K_GUARD_END(u"KAcceleratePicture::OnLButtonUp")
}

int KAcceleratePicture::OnRButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    SendCommand(0x0002);
    const int result = KWindowBase::OnRButtonUp(origin, cursor);
    // Last: listing from within the list rebuilds it, this picture with it.
    if (s_pfnShowCanObtainItemData) s_pfnShowCanObtainItemData(this, m_dwRealId);
    // The result was saved in a local before the listing, so returning it touches no member of a
    // picture that may be gone.
    return result;
    K_GUARD_END(u"KAcceleratePicture::OnRButtonUp")
}

int KAcceleratePicture::OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    SendCommand(0x0003);
    return KWindowBase::OnLButtonDBClick(origin, cursor);
    K_GUARD_END(u"KAcceleratePicture::OnLButtonDBClick")
}


int KAcceleratePicture::OnLButtonClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if ((AccelInputState() & kAccelInputShift) &&
        AccelKindIn(m_wDragType, {1, 2, 7, 9, 10, 11, 12, 14, 17, 19, 20, 21, 29})) {
        // Shift turns the click into an item link for the listed types, and the base class does
        // not see that click.
        SendItemLink(MakeItemLinkText(m_dwRealId, m_wSourceIndex));
        return 1;
    }
    return KWindowBase::OnLButtonClick(origin, cursor);
    K_GUARD_END(u"KAcceleratePicture::OnLButtonClick")
}

// The base result is dropped and the move always counts as handled.
int KAcceleratePicture::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    return 1;
    K_GUARD_END(u"KAcceleratePicture::OnMouseMove")
}

void KAcceleratePicture::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    // Leaving with the button still down starts the drag. The offset is half the size to the left
    // and up, so a slot of 40 by 40 is held at its centre with -20, -20.
    if (m_bCanDragDrop && m_bPressed && KWindowManager::Exists())
        KWindowManager::Instance()->Drag(this, -m_nWidth / 2, -m_nHeight / 2, m_bySubId);
    // Cleared only after the drag test above has read it; left set, the next leave without a press
    // would start a drag.
    m_bPressed = 0;
    if (m_bySubId != kNoSubId && CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    K_GUARD_END(u"KAcceleratePicture::OnLeaveWindow")
}

void KAcceleratePicture::OnIntoWindow() {
    K_GUARD_BEGIN
    if (m_bySubId == kNoSubId || !IsVisible() || !CTipManager::Exists()) return;
    // Remembered too: a tip whose data comes later from the server is shown
    // again from this request.
    const KPoint at = GetWindowPos();
    CTipManager::Instance()->SetReshowTip(at.x, at.y, this, m_bySubId, m_nWidth, m_nHeight);
    // A negative result means no tip was shown; it is only reported, as the request stored above
    // remains for a later try.
    if (CTipManager::Instance()->ShowTip(at, this, m_bySubId, m_nWidth, m_nHeight) < 0)
        DebugLine(u"Debug: KAcceleratePicture ShowTip");
    K_GUARD_END(u"KAcceleratePicture::OnIntoWindow")
}

int KAcceleratePicture::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KWindowBase::OnShowWindow(shown);
    // Asks for a redraw on hiding as well as on showing, after the base class has handled the
    // change.
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KAcceleratePicture::OnShowWindow")
}
