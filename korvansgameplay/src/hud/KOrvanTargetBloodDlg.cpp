/*
 * Shows the main player's current target: its name, level, HP and MP bars, state icons, the
 * target's own target and an NPC's remaining time. UpdateSpecState fills and places the icons,
 * while RenderWindow reads the target anew, stores what it shows in members and hides the window
 * once there is no target. Name, level and bars go into a cached picture; elite pieces, side
 * boxes, percentages and debug lines are drawn live. The side boxes leave their screen rectangles
 * and shown flags behind for the mouse methods. QueryTipData reads a tip index as a position in
 * the target's state list, the number UpdateSpecState gave the icon.
 */
#include "hud/KOrvanTargetBloodDlg.h"

#include <algorithm>
#include <cstdint>

#include "ui/DialogCacheDraw.h"
#include "base/OrvansDialogKinds_Hud_TargetBlood.h"
#include "character/HeadInfoRules.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/StringInfoManager.h"
#include "input/InputManager.h"
#include "skills/PlayerSkillState.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/KStateBase.h"
#include "hud/KOrvanStateDlg.h"
#include "base/PetAttrInfo.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPet.h"
#include "pawn/KGhostNPC.h"
#include "pawn/KPlayerController.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "skills/StateManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTargetBloodDlg, KDialogBase, 0)

const uint16_t KOrvanTargetBloodDlg::kKind = eDialog_TargetBloodDlg;

namespace {

constexpr const char16_t* kTargetSource = u"src\\KOrvanTargetBloodDlg";
// Compared with the whole actor kind in TargetNameColour and ShownLevel. ShownLevel also checks
// the class before it casts, since the kind number alone does not prove the type.
constexpr uint32_t kGhostKind = 0x11400000u;

// Gives an empty string when there is no window manager, so callers can use the result without a
// check of their own.
KBasicString TargetUIString(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// Returns null for a missing child and also for one of another class, which keeps the cast valid
// when the layout holds something else at that position.
KAcceleratePicture* TargetIcon(KWindowBase* child) {
    return child && child->IsKindOf(KRUNTIME_CLASS(KAcceleratePicture)) ? static_cast<KAcceleratePicture*>(child)
                                                                       : nullptr;
}

void TargetDebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

bool IsDeadPlayer(KPawnBase* pawn) {
    return KPlayerFace::Of(pawn).IsDead();
}

// The target's MP as its own class keeps it: a player's, an NPC's or pet's
// (a percentage, like its HP), a ghost NPC's; 0 for any other pawn.
int32_t TargetMP(KPawnBase* target) {
    if (const KPlayerFace player = KPlayerFace::Of(target)) return player.GetMP();
    if (target->IsKindOf(KRUNTIME_CLASS(KNPCBase))) return static_cast<KNPCBase*>(target)->GetMP();
    if (target->IsKindOf(KRUNTIME_CLASS(KGhostNPC))) return static_cast<KGhostNPC*>(target)->GetMP();
    return 0;
}

}  // namespace

void KOrvanTargetBloodDlg::class_PropertiesSetup() {}

// The icon pointers are cleared here, ahead of InitWindow filling them; the loops over m_apIcon
// elsewhere test each entry for null.
void KOrvanTargetBloodDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    for (auto& icon : m_apIcon) icon = nullptr;
    K_GUARD_END(u"KOrvanTargetBloodDlg::Init")
}

void KOrvanTargetBloodDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The order of the children is a contract with the layout: first kIconCount icons, then the
    // bar picture, the target's-target frame, the timer frame and the name label. An index past
    // the end gives null, so a short layout leaves members empty, and a reordered one would bind
    // the wrong windows.
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    for (int32_t i = 0; i < kIconCount; ++i) {
        m_apIcon[i] = TargetIcon(child(i));
        // The icons' states are the target's: their owner is this window.
        if (m_apIcon[i]) m_apIcon[i]->m_nDialogKind = kKind;
    }
    m_pBarPic = child(kIconCount);
    m_pTargetTargetFrame = child(kIconCount + 1);
    m_pTimerFrame = child(kIconCount + 2);
    m_pNameLabel = child(kIconCount + 3);
    // The label draws its own lines; its static text stays out of the
    // window's generic static-text drawing and width fitting.
    if (m_pNameLabel && m_pNameLabel->m_vecStaticText.Count() > 0 && m_pNameLabel->m_vecStaticText[0])
        m_pNameLabel->m_vecStaticText[0]->m_bShow = 0;
    // Read once, when the window is set up; RenderWindow joins it with the level number on every
    // drawing.
    m_strLevelPrefix = TargetUIString(6402);
    K_GUARD_END(u"KOrvanTargetBloodDlg::InitWindow")
}

// ---- rules ----------------------------------------------------------------------------------

int32_t KOrvanTargetBloodDlg::BarWidth(float fraction) {
    K_GUARD_BEGIN
    if (fraction <= 0.0f) return 0;
    if (fraction >= 1.0f) return kBarWidth;
    // The conversion drops the fraction, so a bar is never drawn wider than its share. The two
    // tests above keep the result between 0 and kBarWidth, also for a target whose value exceeds
    // its maximum.
    return int32_t(float(kBarWidth) * fraction);
    K_GUARD_END(u"KOrvanTargetBloodDlg::BarWidth")
}

// The figure is cut, not rounded: a fraction of 0.756 becomes 75.6 and prints as 75. The first
// test is written as a negated "less than" so that a NaN, for which every comparison is false,
// also ends at INT32_MAX instead of reaching the cast.
int32_t KOrvanTargetBloodDlg::WholePercent(float fraction) {
    K_GUARD_BEGIN
    const float percent = fraction * 100.0f;
    // 2147483648 is the first float past the 32-bit range; converting it
    // or anything above it would print a negative or arbitrary figure.
    if (!(percent < 2147483648.0f)) return INT32_MAX;
    if (percent <= -2147483648.0f) return INT32_MIN;
    return int32_t(percent);
    K_GUARD_END(u"KOrvanTargetBloodDlg::WholePercent")
}

// Splits whole seconds into minutes and seconds for the string kNPCTimerString: 125.7 is cut to
// 125 and passes 2 and 5. The negated comparison sends zero, negative times and NaN to 0.
KBasicString KOrvanTargetBloodDlg::FormatNPCTimer(float seconds) {
    K_GUARD_BEGIN
    // The time is the server's float: one at or past 2^31 seconds (or an
    // infinite one) is held at 2147483647 rather than converted out of range.
    const int32_t whole = !(seconds > 0.0f) ? 0 : seconds < 2147483648.0f ? int32_t(seconds) : INT32_MAX;
    KBasicString text;
    // The string is data: the checked formatter takes its arguments by type.
    text.sprintf(TargetUIString(kNPCTimerString).c_str(), whole / 60, whole % 60);
    return text;
    K_GUARD_END(u"KOrvanTargetBloodDlg::FormatNPCTimer")
}

// A null pawn is simply no monster. The class test has to come before the cast, because IsMonster
// is asked of KNPCBase.
bool KOrvanTargetBloodDlg::IsMonsterPawn(KPawnBase* pawn) {
    K_GUARD_BEGIN
    return pawn && pawn->IsKindOf(KRUNTIME_CLASS(KNPCBase)) && static_cast<KNPCBase*>(pawn)->IsMonster();
    K_GUARD_END(u"KOrvanTargetBloodDlg::IsMonsterPawn")
}

// Asked of the player about the target, as the tips and the damage numbers
// ask it: the target's fight mask, team mark and summoner decide.
bool KOrvanTargetBloodDlg::IsHostileToPlayer(KPawnBase* target, KPawnBase* player) {
    K_GUARD_BEGIN
    return target && player && player->IsHostile(target) != 0;
    K_GUARD_END(u"KOrvanTargetBloodDlg::IsHostileToPlayer")
}

// The checks run from the most specific to the most general and the first match wins: friendly
// NPCs and ghosts, dead players, camps outside fight mode, pawns that are not hostile, and last
// the level difference. Moving one changes the colours of pawns that fit several. The target must
// not be null. KColor takes alpha first, then red, green and blue.
KColor KOrvanTargetBloodDlg::TargetNameColour(KPawnBase* target, KPawnBase* player) {
    K_GUARD_BEGIN
    const uint32_t kind = target->GetActorKind();
    if ((KPawnBase::IsNPCKind(kind) && !IsMonsterPawn(target)) || kind == kGhostKind)
        return KColor{255, 0, 255, 102};
    if (IsDeadPlayer(target)) return KColor{255, 102, 102, 102};
    // The camp colours apply only while the target is out of fight mode and has a camp set; camps
    // other than 1 and 2 share the yellow also used for neutral pawns below.
    if (!target->m_bFightMode && target->m_nCampMask != 0) {
        if (target->m_nCampMask == 1) return KColor{255, 255, 153, 255};
        if (target->m_nCampMask == 2) return KColor{255, 0, 204, 255};
        return KColor{255, 255, 245, 0};
    }
    // A null player counts as not hostile, so this branch returns and the level comparison below
    // runs only with both pawns present.
    if (!IsHostileToPlayer(target, player)) {
        if (HeadInfoRules::IsInMainPlayersTeam(target)) return KColor{255, 0, 204, 255};
        return KColor{255, 255, 245, 0};
    }
    // The difference is target level minus player level, and the bands are tested from high to
    // low. A target of level 30 against a player of level 27 gives 3, which misses the first band
    // and takes the second; level 20 against 27 gives -7 and comes out white.
    const int32_t v = HeadInfoRules::PawnLevel(target) - HeadInfoRules::PawnLevel(player);
    if (v >= 5) return KColor{255, 255, 0, 0};
    if (v >= 1) return KColor{255, 255, 91, 34};
    if (v == 0) return KColor{255, 255, 135, 51};
    if (v >= -4) return KColor{255, 255, 175, 120};
    if (v >= -9) return KColor{255, 255, 255, 255};
    return KColor{255, 166, 166, 166};
    K_GUARD_END(u"KOrvanTargetBloodDlg::TargetNameColour")
}

// Null means either that the pawn is no pet or that GetPetAttr returned none, so callers must test
// the result before reading a name or level. Kind and class are both checked ahead of the cast.
const SPetAttrInfo* KOrvanTargetBloodDlg::PetRecordOf(KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (!pawn || pawn->GetActorKind() != KPawnBase::kPetActorKind || !pawn->IsKindOf(KRUNTIME_CLASS(KPet)))
        return nullptr;
    return static_cast<KPet*>(pawn)->GetPetAttr();
    K_GUARD_END(u"KOrvanTargetBloodDlg::PetRecordOf")
}

KBasicString KOrvanTargetBloodDlg::ShownName(KPawnBase* target) {
    K_GUARD_BEGIN
    if (target->GetActorKind() == KPawnBase::kPetActorKind) {
        // A pet's own name from its record when it has one, never cut.
        const SPetAttrInfo* record = PetRecordOf(target);
        // The length byte is limited to kNameUnits, so a record that claims a longer name cannot
        // make the view read beyond that many units. A length of 0 falls through to the nickname.
        if (record && record->byNameLen > 0)
            return KBasicString(std::u16string_view(record->szName,
                                                    std::min<size_t>(record->byNameLen, SPetAttrInfo::kNameUnits)));
        return target->m_strNickName;
    }
    // Players answer with their own name and other pawns with their nickname; either goes through
    // StringTooLongProcess1, which is given "..." as its ending.
    const KPlayerFace targetPlayer = KPlayerFace::Of(target);
    const KBasicString name = targetPlayer ? targetPlayer.GetName() : target->m_strNickName;
    int32_t shortened = 0;
    KBasicString cut;
    return StringTooLongProcess1(cut, 145, 14, shortened, KBasicString(u"..."), name);
    K_GUARD_END(u"KOrvanTargetBloodDlg::ShownName")
}

// -1 stands for "no level to show", which RenderWindow turns into an empty level line. It is
// returned for other kinds and for pets or ghosts whose record is missing; a real level of 0 is
// still shown.
int32_t KOrvanTargetBloodDlg::ShownLevel(KPawnBase* target) {
    K_GUARD_BEGIN
    const uint32_t kind = target->GetActorKind();
    if (kind == KPawnBase::kPlayerActorKind || kind == KPawnBase::kNPCActorKind) return HeadInfoRules::PawnLevel(target);
    if (kind == KPawnBase::kPetActorKind) {
        const SPetAttrInfo* record = PetRecordOf(target);
        return record ? int32_t(record->byLevel) : -1;
    }
    if (kind == kGhostKind && target->IsKindOf(KRUNTIME_CLASS(KGhostNPC))) {
        const SNPCData* data = static_cast<KGhostNPC*>(target)->m_pNPCData;
        return data ? int32_t(data->m_wLevel) : -1;
    }
    return -1;
    K_GUARD_END(u"KOrvanTargetBloodDlg::ShownLevel")
}

// -1 covers each case without an answer: no target, a kind other than NPC, no manager, or a table
// lookup that fails or leaves the row null. DrawEliteFrames then draws nothing and DebugLines
// leaves its line out.
int32_t KOrvanTargetBloodDlg::NewMobTypeOf(KPawnBase* target) {
    K_GUARD_BEGIN
    if (!target || target->GetActorKind() != KPawnBase::kNPCActorKind || !CNPCManager::Exists()) return -1;
    SNPCData* row = nullptr;
    if (CNPCManager::Instance()->GetNPCData(static_cast<KNPCBase*>(target)->m_nNPCID, row) != 0 || !row) return -1;
    return int32_t(row->m_byNewMobType);
    K_GUARD_END(u"KOrvanTargetBloodDlg::NewMobTypeOf")
}

// The offsets count from the window's top left corner and may be negative, so the pieces reach
// beyond the window. With the window at x 100, type 1 puts its pieces at x 77 and 284. They are
// therefore drawn straight to the screen and not into the cached picture.
void KOrvanTargetBloodDlg::DrawEliteFrames(int32_t newMobType, const KPoint& at) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || (newMobType != 1 && newMobType != 2)) return;
    struct SFrame {
        const char16_t* name;
        int32_t dx, dy;
    };
    // Type 1: two narrow side pieces (39 x 74); type 2: two wide wings (88 x 56).
    static constexpr SFrame kNarrow[2] = {{u"TARGET.TARGET03", -23, 2}, {u"TARGET.TARGET04", 184, 2}};
    static constexpr SFrame kWide[2] = {{u"TARGET.TARGET01", -33, -19}, {u"TARGET.TARGET02", 145, -19}};
    const SFrame* frames = newMobType == 1 ? kNarrow : kWide;
    const float w = newMobType == 1 ? 39.0f : 88.0f;
    const float h = newMobType == 1 ? 74.0f : 56.0f;
    const KColor white{255, 255, 255, 255};
    for (int32_t i = 0; i < 2; ++i)
        renderer->DrawTile(KBasicString(frames[i].name), 0, 0, float(at.x + frames[i].dx), float(at.y + frames[i].dy),
                           w, h, 1, 1, 0, &white, 0, 0, 1);
    K_GUARD_END(u"KOrvanTargetBloodDlg::DrawEliteFrames")
}

// ---- icons ----------------------------------------------------------------------------------

void KOrvanTargetBloodDlg::UpdateSpecState(KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (!pawn) return;
    const KVector<SPlayerSkillState>* states = KOrvanStateDlg::SkillStatesOf(pawn);
    CStateManager* table = CStateManager::Exists() ? CStateManager::Instance() : nullptr;
    const bool pet = pawn->GetActorKind() == KPawnBase::kPetActorKind;
    int32_t i = 0;
    const int32_t count = states ? states->Count() : 0;
    // j walks the target's state list while i counts icons used, so skipped states leave no gaps.
    // If state 0 is hidden and state 1 is shown, icon 0 takes state 1. The loop stops when the
    // list or the icons run out.
    for (int32_t j = 0; j < count && i < kIconCount; ++j) {
        const uint16_t id = (*states)[j].wStateID;
        if (KOrvanStateDlg::IsHiddenStateId(id) || id == 0) continue;
        // Side states are left out for every target but a pet, whose icons include them.
        if (!pet && KOrvanStateDlg::IsSideStateId(id)) continue;
        const SStateData* record = table ? table->GetStateData(id) : nullptr;
        if (!record || !record->bCol109) continue;
        if (KAcceleratePicture* icon = m_apIcon[i]) {
            // The icon keeps the state's position in the list, j, not its own slot i. QueryTipData
            // indexes the same list, so storing i would describe the wrong state as soon as one
            // was skipped.
            icon->SetSubID(uint8_t(j));
            icon->SetPic(record->strIconName);
            icon->ShowWindow(eShow_Show, 0);
            icon->SetInitData(4, id, 0, uint8_t(j), record->strIconName);
        }
        // The slot counts as used even where the layout gave no icon, so the row's width and the
        // later slots do not depend on which icons exist.
        ++i;
    }
    // Icons left over from a longer list are hidden and emptied, so they keep no data of an
    // earlier state. Those already hidden are passed over.
    for (int32_t n = i; n < kIconCount; ++n)
        if (m_apIcon[n] && !m_apIcon[n]->IsHidden()) {
            m_apIcon[n]->ShowWindow(eShow_Hide, 0);
            m_apIcon[n]->ClearData();
        }
    // Up to five states use 32-pixel icons, five to a row; more use 16-pixel icons, ten to a row.
    // Three states start at (m_nWidth - 96) / 2, seven at (m_nWidth - 112) / 2. A second row
    // begins at the same x as the first instead of being centred by itself.
    const int32_t size = i <= 5 ? 32 : 16;
    const int32_t perRow = i <= 5 ? 5 : 10;
    const int32_t x0 = (m_nWidth - std::min(i, perRow) * size) / 2;
    // Remaining times only on the states of the main player's own pet on duty.
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const int32_t ownPet = pet && main && main.GetOnDutyPetActor(KPlayerFace::SPetPawnObject{uint64_t(pawn->GetObjectID())}) ? 1 : 0;
    // Unused icons are sized and placed as well, so each slot matches the current layout. The
    // stack scale follows the size: 32 gives 1.0 and 16 gives 0.5.
    for (int32_t n = 0; n < kIconCount; ++n)
        if (KAcceleratePicture* icon = m_apIcon[n]) {
            icon->m_nWidth = size;
            icon->m_nHeight = size;
            icon->m_fStackScale = float(size) / 32.0f;
            icon->SetRelativePos(x0 + (n % perRow) * size, 74 + (n / perRow) * size);
            icon->m_bShowRemainTime = ownPet;
        }
    m_nIconsShown = i;
    m_nIconSize = size;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTargetBloodDlg::UpdateSpecState")
}

// ---- drawing ----------------------------------------------------------------------------------

void KOrvanTargetBloodDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    KPawnBase* target = player ? player.GetTargetPawn() : nullptr;
    // Losing the target closes the window from within its own drawing; returning at once matters
    // because all that follows dereferences the target.
    if (!target) {
        ShowWindow(eShow_Hide, 0);
        OnDirtyNotify();
        return;
    }
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    const bool self = target == player.AsPawn();
    // The player's own values are amounts and are divided by the maximum, so 300 of 400 gives
    // 0.75. Other pawns' values are taken as percentages, so 75 gives 0.75 whatever their maximum.
    // Negative values count as 0.
    auto fraction = [self](int32_t value, int32_t max) {
        if (value < 0) return 0.0f;
        if (self) return max > 0 ? float(value) / float(max) : 0.0f;
        return float(value) / 100.0f;
    };
    // The stored maxima: a maximum of 0 gives the player's own bars no fill
    // (GetMaxHP would answer 1 for it and fill the bar with the value).
    m_fHPFraction = fraction(target->GetHP(), target->m_nMaxHP);
    const int32_t mp = TargetMP(target);
    m_fMPFraction = fraction(mp, target->m_nMaxMP);
    m_ShownNameColour = TargetNameColour(target, player.AsPawn());
    // TargetNameColour returns full alpha, so the window's alpha has to be put in afterwards for
    // the name to fade with the window.
    m_ShownNameColour.a = alpha;
    m_strShownName = ShownName(target);
    const int32_t level = ShownLevel(target);
    if (level >= 0)
        m_strShownLevel.sprintf(u"%s %d", m_strLevelPrefix.c_str(), level);
    else
        m_strShownLevel.Empty();
    // Only this block redraws the name, level and bars. The members above are refreshed on every
    // drawing, but their new values reach the picture when the cache is next built. Coordinates
    // here are relative to the window, which is why the children are drawn from 0, 0.
    if (!m_bCacheValid) {
        StartCache();
        // The back picture (the layout's cut picture), under the bars.
        DrawBackPicInCache(KColor{alpha, 255, 255, 255});
        if (renderer) {
            const KColor hp{255, 255, 55, 55}, mpColour{255, 26, 68, 255};
            KOrvanStateDlg::DrawBar(m_pBarPic, 18, 44, float(BarWidth(m_fHPFraction)), hp, 1);
            KOrvanStateDlg::DrawBar(m_pBarPic, 18, 54, float(BarWidth(m_fMPFraction)), mpColour, 1);
            // The level line is centred on y 15 (its top half a line above),
            // clear of the name label's line at y 29 and never above the
            // window's top edge.
            const int32_t w = int32_t(renderer->CalcTextWidth(m_strShownLevel.c_str(), 14, 0));
            const int32_t lineHeight = int32_t(renderer->GetFontHeight(14, 0));
            // Half the line's height is taken off the centre: a 16-pixel line starts at 15 - 8 =
            // 7. A font taller than twice the centre would start above the window and is held at
            // 0.
            const int32_t top = std::max(0, kLevelLineCentreY - lineHeight / 2);
            renderer->DrawText(m_nWidth / 2 - w / 2, top, m_strShownLevel.c_str(), &m_ShownNameColour, int32_t(0), 1,
                               14);
        }
        if (m_pNameLabel) {
            // The label draws the name in the colour of the target's relation.
            m_pNameLabel->SetStaticText(m_ShownNameColour, 0);
            m_pNameLabel->SetStaticText(m_strShownName, 0);
            m_pNameLabel->MoveTo(m_nWidth / 2, kNameLabelY, 0);
        }
        RenderChilds(KPoint{0, 0}, 1);
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        const KColor white{255, 255, 255, 255};
        DialogCache::DrawCachePicture(*this, abs);
        RenderChilds(abs, mode);
    }
    DrawEliteFrames(NewMobTypeOf(target), abs);
    // A box right of the window (the target's target, the NPC timer): its
    // frame picture sized to the text, then the text.
    auto showBox = [&](int32_t rect[4], KWindowBase* frame, const KBasicString& text, int32_t top) {
        // Both callers test the renderer first, because it is used here without a check. The
        // rectangle is stored as x, y, width and height in screen coordinates, for the mouse tests
        // to use; a text 60 pixels wide gives a width of 83.
        const int32_t w = int32_t(renderer->CalcTextWidth(text.c_str(), 14, 0));
        rect[0] = abs.x + m_nWidth - 10;
        rect[1] = abs.y + top;
        rect[2] = w + 23;
        rect[3] = 26;
        if (frame && frame->m_pSpellTile) {
            frame->m_nWidth = w + 23;
            frame->m_nHeight = 20;
            frame->m_pSpellTile->DrawSpellTile(float(abs.x + m_nWidth - 11), float(abs.y + top), float(w + 23), 20.0f,
                                               1.0f, 1.0f, 0, KColor{alpha, 255, 255, 255}, 0, 0, 1);
        }
        const KColor colour{uint8_t(alpha * 0.75f), 255, 255, 255};
        renderer->DrawText(abs.x + m_nWidth + 2, abs.y + top + 3, text.c_str(), &colour, int32_t(0), 1, 14);
    };
    // The target's own target.
    m_bTargetTargetShown = 0;
    if (m_bShowTargetTarget && renderer) {
        const KPlayerFace targetPlayer = KPlayerFace::Of(target);
        // A player's target comes from the player face, any other pawn's from its enemy. A pawn
        // that targets itself is treated as having no target, so its name is not repeated in the
        // box.
        KPawnBase* next = targetPlayer ? targetPlayer.GetTargetPawn() : target->GetEnemyPawn();
        if (next == target) next = nullptr;
        KBasicString nextName;
        if (next && next->GetActorKind() == KPawnBase::kPetActorKind) {
            // A pet without its record shows nothing.
            if (PetRecordOf(next)) nextName = ShownName(next);
        } else if (next) {
            const KPlayerFace nextPlayer = KPlayerFace::Of(next);
            nextName = nextPlayer ? nextPlayer.GetName() : next->m_strNickName;
        }
        if (!nextName.IsEmpty()) {
            showBox(m_anTargetTargetRect, m_pTargetTargetFrame, nextName, 17);
            m_bTargetTargetShown = 1;
        }
    }
    // The remaining time of a timed NPC.
    m_bTimerShown = 0;
    if (m_bTimerEnabled && renderer && target->GetActorKind() == KPawnBase::kNPCActorKind) {
        const float remain = static_cast<KNPCBase*>(target)->m_fRemainTime;
        if (remain > 0.0f) {
            showBox(m_anTimerRect, m_pTimerFrame, FormatNPCTimer(remain), 41);
            m_bTimerShown = 1;
        }
    }
    // Percentages of hostile monsters.
    if (m_bShowPercent && renderer && KPawnBase::IsNPCKind(target->GetActorKind()) &&
        IsMonsterPawn(target) && IsHostileToPlayer(target, player.AsPawn())) {
        const KColor white{alpha, 255, 255, 255};
        KBasicString text;
        text.sprintf(u"%d %%", WholePercent(m_fHPFraction));
        int32_t w = int32_t(renderer->CalcTextWidth(text.c_str(), 10, 0));
        // The text is centred over the bar: 18 is the bar's left edge inside the window, and half
        // the space left by the text is added. The y values 44 and 54 match the bars drawn into
        // the cache.
        renderer->DrawText(abs.x + 18 + (kBarWidth - w) / 2, abs.y + 44, text.c_str(), &white, int32_t(0), 1, 10);
        text.sprintf(u"%d %%", WholePercent(m_fMPFraction));
        w = int32_t(renderer->CalcTextWidth(text.c_str(), 10, 0));
        renderer->DrawText(abs.x + 18 + (kBarWidth - w) / 2, abs.y + 54, text.c_str(), &white, int32_t(0), 1, 10);
    }
    if (renderer && IsDebugOutputOn()) {
        const KVector<KBasicString> lines = DebugLines(target);
        const KColor white{alpha, 255, 255, 255};
        for (int32_t i = 0; i < lines.Count(); ++i)
            renderer->DrawText(abs.x + 157, abs.y + kDebugLineStep * i, lines[i].c_str(), &white, int32_t(0), 1, 14);
    }
    // Drawn: the next frame works the window's alpha out again.
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanTargetBloodDlg::RenderWindow")
}

// Uses the HP and MP fractions that RenderWindow has just stored, so it must run after they are
// set for this target. The list has five lines, or six when NewMobTypeOf finds a type.
KVector<KBasicString> KOrvanTargetBloodDlg::DebugLines(KPawnBase* target) {
    K_GUARD_BEGIN
    KVector<KBasicString> out;
    KBasicString line;
    line.sprintf(u"HP %d %%", WholePercent(m_fHPFraction));
    out.PushBack(line);
    line.sprintf(u"MP %d %%", WholePercent(m_fMPFraction));
    out.PushBack(line);
    line.sprintf(u"UID %llu", static_cast<unsigned long long>(target->GetObjectID()));
    out.PushBack(line);
    line.sprintf(u"Pos(%f, %f)", double(target->m_Pos.x), double(target->m_Pos.y));
    out.PushBack(line);
    const KVector3 dir = target->m_Rot.GetXAxis();
    line.sprintf(u"Dir(%f,%f,%f)", double(dir.x), double(dir.y), double(dir.z));
    out.PushBack(line);
    const int32_t newMobType = NewMobTypeOf(target);
    if (newMobType >= 0) {
        line.sprintf(u"NewMobType( %d )", newMobType);
        out.PushBack(line);
    }
    return out;
    K_GUARD_END(u"KOrvanTargetBloodDlg::DebugLines")
}

// ---- input ----------------------------------------------------------------------------------

int KOrvanTargetBloodDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (m_bGMInfoMode && player) player.C2SGMCmd(1009, KBasicString(), 3);
    // The rectangle is the one saved by the last drawing, in screen coordinates, and its edges
    // count as inside. The shown flag is tested first, since the numbers mean nothing while no box
    // was drawn.
    if (m_bTargetTargetShown && player && cursor.x >= m_anTargetTargetRect[0] &&
        cursor.x <= m_anTargetTargetRect[0] + m_anTargetTargetRect[2] && cursor.y >= m_anTargetTargetRect[1] &&
        cursor.y <= m_anTargetTargetRect[1] + m_anTargetTargetRect[3])
        if (KMainPlayerController* controller = player.GetMainController()) controller->TargetTarget();
    return 1;
    K_GUARD_END(u"KOrvanTargetBloodDlg::OnLButtonUp")
}

int KOrvanTargetBloodDlg::OnRButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnRButtonUp(origin, cursor);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    KPawnBase* target = player ? player.GetTargetPawn() : nullptr;
    if (!target) return 1;
    // Separates the three cases below: another player, the player himself, and everything else. A
    // player face alone would not do, since the player can be his own target.
    const bool otherPlayer = target != player.AsPawn() && KPlayerFace::Of(target);
    // Anyone but another player gets the team-sign menu, and only from a
    // leader, and only NPCs, pets and the player himself.
    if (!otherPlayer && target != player.AsPawn() &&
        !(player.CheckPlayerIsLeader() && KPawnBase::IsNPCKind(target->GetActorKind())))
        return 1;
    KMainPlayerController* controller = player.GetMainController();
    if (!controller) {
        TargetDebugLine(u"Debug：Channel eCmd_RClick pController NULL");
        return 1;
    }
    const SClientPoint at{cursor.x, cursor.y};
    if (otherPlayer) {
        if (!PlayerGetsMenu(target->GetObjectID())) return 1;
        controller->ShowPlayerMenu(target, at, 1, 1);
        return 1;
    }
    // An NPC target has passed the leader test already, so this condition really decides only for
    // the player himself, who gets the menu as a leader and nothing otherwise.
    if (target != player.AsPawn() || player.CheckPlayerIsLeader()) controller->ShowTeamSignMenu(target, at);
    return 1;
    K_GUARD_END(u"KOrvanTargetBloodDlg::OnRButtonUp")
}

int KOrvanTargetBloodDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    } else if (KPlayerFace::MainPlayer() && CModifyManager::Exists()) {
        CModifyManager::Instance()->RecvAllUpdateMessage(KPlayerFace::MainPlayer().AsPawn(), 7);
    }
    return result;
    K_GUARD_END(u"KOrvanTargetBloodDlg::OnShowWindow")
}

void KOrvanTargetBloodDlg::OnIntoWindow() {
    K_GUARD_BEGIN
    KDialogBase::OnIntoWindow();
    if (m_bGMInfoMode && CTipManager::Exists()) {
        // Without an input manager the cursor falls back to a default point. The tip is asked for
        // by kGMInfoTipIndex, which QueryTipData answers before it treats the index as a state.
        const SClientPoint cursor = CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : SClientPoint{};
        if (CTipManager::Instance()->ShowTip(KPoint{cursor.x, cursor.y}, this, kGMInfoTipIndex, 0, 0) == 0)
            TargetDebugLine(u"Debug: KOrvanTargetBloodDlg ShowTip");
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTargetBloodDlg::OnIntoWindow")
}

void KOrvanTargetBloodDlg::OnLeaveWindow() {
    K_GUARD_BEGIN
    KDialogBase::OnLeaveWindow();
    if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTargetBloodDlg::OnLeaveWindow")
}

// The side boxes extend past the window's right edge, so the base test alone would miss them.
// Hidden icons are skipped, and a box counts only while its shown flag is set.
int KOrvanTargetBloodDlg::MouseCursorInWindow(int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (KDialogBase::MouseCursorInWindow(px, py)) return 1;
    for (KAcceleratePicture* icon : m_apIcon)
        if (icon && !icon->IsHidden() && icon->MouseCursorInWindow(px, py)) return 1;
    auto inside = [px, py](const int32_t r[4]) {
        return px >= r[0] && px <= r[0] + r[2] && py >= r[1] && py <= r[1] + r[3];
    };
    if (m_bShowTargetTarget && m_bTargetTargetShown && inside(m_anTargetTargetRect)) return 1;
    if (m_bTimerShown && inside(m_anTimerRect)) return 1;
    return 0;
    K_GUARD_END(u"KOrvanTargetBloodDlg::MouseCursorInWindow")
}

int KOrvanTargetBloodDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                       int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)hovered;
    // The outputs get their defaults before any return, so a caller sees no stale pointer when
    // there is no tip. A result of 0 means that data was supplied, 1 that there is none.
    if (data) *data = nullptr;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (index == -1) return 1;
    // Handled ahead of the state lookup because this index is no list position; it would otherwise
    // go through the range check below. It also works without a target.
    if (index == kGMInfoTipIndex) {
        // The game-master info: the tip manager fills it below the cursor.
        if (startMode) *startMode = 1;
        if (direction) *direction = 7;
        if (data) *data = &m_TipData;
        return 0;
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    KPawnBase* target = player ? player.GetTargetPawn() : nullptr;
    const KVector<SPlayerSkillState>* states = KOrvanStateDlg::SkillStatesOf(target);
    // The list can have shrunk since the icon was given its index, so the position is checked
    // against the present count before use.
    if (!states || index < 0 || index >= states->Count()) return 1;
    const uint16_t id = (*states)[index].wStateID;
    const SStateData* record = CStateManager::Exists() ? CStateManager::Instance()->GetStateData(id) : nullptr;
    if (!record) {
        // A missing record behind a tip: no tip and the error line, never a
        // throw (docs/head-info.md).
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"(%s:%d) %s\n", kTargetSource, 968,
                                            u"KOrvanStateDlg::QueryTipData() pStateAttr = NULL!!");
        return 1;
    }
    if (KStateBase* entry = target->GetSkillStateCountDown(id, uint8_t(index))) {
        // The remaining time shows only on a pet's states.
        CTipManager* tips = CTipManager::Exists() ? CTipManager::Instance() : nullptr;
        // The switch belongs to the shared tip manager, so it is set just for this call and put
        // back to 1 right after the text is generated. Left at 0, it would carry over to later
        // state tips.
        if (tips) tips->m_bShowStateTime = target->GetActorKind() == KPawnBase::kPetActorKind ? 1 : 0;
        m_TipData.GenerateSkillStateTipData(record, entry->m_nRemainSec, 0, 0);
        if (tips) tips->m_bShowStateTime = 1;
        if (IsDebugOutputOn()) {
            KBasicString line;
            line.sprintf(u"StateIndex=%d", index);
            m_TipData.AddNewLineTipString(line, KOrvanTipReferenceData::kTipWidth, 0, TipColor(TipColors::kDebugGrey),
                                          1, 0);
        }
    }
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanTargetBloodDlg::QueryTipData")
}
