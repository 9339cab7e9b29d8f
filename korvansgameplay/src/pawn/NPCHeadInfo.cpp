/*
 * Draws what hangs over an NPC's head: its name, its battle flag and the emitter that marks its
 * quest state. For the name, RenderTitle gets the fade from the camera distance and the colour
 * from NameColourWord, then lets PlaceClearOfOtherPlates lift the text off plates already placed.
 * That list of plates is shared by all objects of the class. Quest marks live in three emitter
 * slots, and UpdateQuestStatus_Emitter changes them when the pending state in SMissionHooks
 * differs from the state shown. Ghosts get neither quest marks nor a battle flag.
 */
#include "pawn/NPCHeadInfo.h"

#include <cmath>
#include <vector>

#include "core/EngineSettings.h"
#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "base/MissionHooks.h"
#include "base/TeamInfoHooks.h"
#include "particles/KEmitterActor.h"
#include "character/CharacterTables.h"
#include "character/HeadInfoRules.h"
#include "pawn/KNPCBase.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"
#include "world/InteractiveHeadInfo.h"
#include "world/KInteractiveActor.h"
#include "world/NPCManager.h"

namespace {

constexpr const char16_t* kNPCHeadInfoSource = u"src\\NPCHeadInfo";
constexpr uint8_t kHiddenNameKind = 63;

// A name plate on the screen, in pixels (y grows downward).
struct SPlacedPlate {
    // Used only to tell plates apart by address; the pawn is not read through this pointer.
    const KPawnBase* owner;
    float left, right, top, bottom;
};

// One list for all plates, built at the first call and kept between calls. It is emptied by
// ForgetPlacedPlates, or when an owner already in it is placed again.
std::vector<SPlacedPlate>& PlacedPlates() {
    static std::vector<SPlacedPlate> plates;
    return plates;
}

}  // namespace

void CNPCHeadInfo::ForgetPlacedPlates() { K_GUARD_BEGIN PlacedPlates().clear();  K_GUARD_END(u"CNPCHeadInfo::ForgetPlacedPlates") }

// Projects the plate to a box in pixels, lifts the box until it covers no earlier one, remembers
// it and returns the lifted place in world units. When no box can be worked out, the anchor comes
// back unchanged and nothing is remembered.
KVector3 CNPCHeadInfo::PlaceClearOfOtherPlates(KViewport* viewport, const KPawnBase* owner, const KVector3& anchor,
                                               float width, float height) {
    K_GUARD_BEGIN
    std::vector<SPlacedPlate>& plates = PlacedPlates();
    // An owner found in the list means that a new round of drawing has begun. After A, B and C, a
    // second A empties the list, so A is not pushed up by its own last place.
    for (const SPlacedPlate& plate : plates)
        if (plate.owner == owner) {
            plates.clear();
            break;
        }
    // Written as negated comparisons so that a NaN size is turned away too, which width <= 0 would
    // let through.
    if (!viewport || !(width > 0.0f) || !(height > 0.0f)) return anchor;
    const KVector3 up = CameraUp(viewport);
    float base[4] = {0, 0, 0, 0}, raised[4] = {0, 0, 0, 0};
    viewport->WorldToScreen(viewport, anchor, base);
    viewport->WorldToScreen(viewport, anchor + up * height, raised);
    // The raised point has the smaller y on screen: 300 for the base and 280 for the raised point
    // make the plate 20 pixels high.
    const float pixelsHigh = base[1] - raised[1];
    // Behind the camera, edge-on or not placeable: drawn where it is.
    constexpr float kFarOff = 1.0e6f;
    if (!(pixelsHigh > 0.01f) || !(pixelsHigh < kFarOff) || !(std::fabs(base[0]) < kFarOff) ||
        !(std::fabs(base[1]) < kFarOff))
        return anchor;
    // A plate 10 units high that covers 20 pixels gives 2 pixels per unit, so a width of 50 units
    // reaches 50 pixels to each side of the anchor.
    const float pixelsPerUnit = pixelsHigh / height;
    const float halfWide = 0.5f * width * pixelsPerUnit;
    SPlacedPlate mine{owner, base[0] - halfWide, base[0] + halfWide, base[1] - pixelsHigh, base[1]};
    float lift = 0.0f;
    // Each pass moves the plate above one plate it covers; a plate can be
    // moved past each of the others at most once.
    for (size_t pass = 0; pass <= plates.size(); ++pass) {
        const SPlacedPlate* covered = nullptr;
        // The comparisons are strict, so plates whose edges merely touch do not count as covering
        // each other.
        for (const SPlacedPlate& other : plates)
            if (mine.left < other.right && mine.right > other.left && mine.top < other.bottom &&
                mine.bottom > other.top) {
                covered = &other;
                break;
            }
        if (!covered) break;
        // Puts the lower edge one pixel above the covered plate. With mine.bottom at 300 and
        // covered->top at 290 the step is 11 and the new bottom is 289. The overlap test ensures
        // that the step is more than 0, so the plate can only move up.
        const float step = mine.bottom - covered->top + 1.0f;
        mine.top -= step;
        mine.bottom -= step;
        lift += step;
    }
    // The lifted box is stored, not the first one, so that later plates keep clear of where the
    // name is really drawn.
    plates.push_back(mine);
    // Turns pixels back into world units along the camera's up direction: 11 pixels at 2 per unit
    // are 5.5 units.
    return anchor + up * (lift / pixelsPerUnit);
    K_GUARD_END(u"CNPCHeadInfo::PlaceClearOfOtherPlates")
}

// Takes a pawn of the NPC, pet or ghost kind, or any KNPCBase whatever its kind code. The quest
// index is set here only for a KNPCBase, since only that class has an NPC id to read.
CNPCHeadInfo::CNPCHeadInfo(KPawnBase* owner) : CHeadInfo(owner) {
    if (!owner) K_FATAL_ASSERT(kNPCHeadInfoSource, 22, u"CNPCHeadInfo::CNPCHeadInfo pOwner NULL!");
    const uint32_t kind = owner->GetActorKind();
    // Every NPC pawn class carries one: a monster master (its own kind code)
    // read from a level with its NPC id is an NPC pawn too.
    if (kind == KPawnBase::kNPCActorKind || kind == KPawnBase::kPetActorKind || owner->IsKindOf(KRUNTIME_CLASS(KNPCBase))) {
        // The quest index of the NPC is its NPC id until the missions give
        // it one of their own.
        if (owner->IsKindOf(KRUNTIME_CLASS(KNPCBase))) m_nQuestNpcIndex = static_cast<KNPCBase*>(owner)->m_nNPCID;
    } else if (kind != kGhostNPCKind) {
        K_FATAL_ASSERT(kNPCHeadInfoSource, 41, u"CNPCHeadInfo::CNPCHeadInfo EKACTORROLE_GAMEPLAY error!");
    }
    m_strName = owner->m_strNickName;
    m_bShowText = 1;
    m_strSecondLine = u"1";
}

// The plate owns its mark emitters. Empty slots need no test here, because EraseQuestEmitter
// returns at once on null.
CNPCHeadInfo::~CNPCHeadInfo() {
    EraseQuestEmitter(m_pExclEmitter);
    EraseQuestEmitter(m_pQueryEmitter);
    EraseQuestEmitter(m_pQueryEmitter2);
}

bool CNPCHeadInfo::IsGhost() const { K_GUARD_BEGIN return m_pOwner->GetActorKind() == kGhostNPCKind;  K_GUARD_END(u"CNPCHeadInfo::IsGhost") }

void CNPCHeadInfo::UpdateNPCName(const KBasicString& name) { m_strName = name; }

// ---- mission marks ----------------------------------------------------------------------

int32_t CNPCHeadInfo::MarkOfState(int32_t state) {
    if (state < 1 || state > 12) return -1;
    // States 1 to 12 run through the three marks in turn: 1, 4, 7 and 10 give 0, state 2 gives 1,
    // and 12 gives 2. State 0 and anything above 12 have no mark and give -1.
    return (state - 1) % 3;
}

KBasicString CNPCHeadInfo::MarkPackage(int32_t state) {
    K_GUARD_BEGIN
    const int32_t mark = MarkOfState(state);
    if (mark < 0) return KBasicString();
    static const char16_t* const kOff[3] = {u"SYSTEM.EXCL", u"SYSTEM.QUERY01", u"SYSTEM.QUERY"};
    static const char16_t* const kChina[3] = {u"SYSTEM.EXCLCN", u"SYSTEM.QUERY01CN", u"SYSTEM.QUERYCN"};
    static const char16_t* const kChinaLater[3] = {u"SYSTEM.EXCL4CN", u"SYSTEM.QUERY01CN", u"SYSTEM.QUERY4CN"};
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMISSIONMARK)) return KBasicString(kOff[mark]);
    // With both switches on, state 1 uses "SYSTEM.EXCLCN" and state 4 uses "SYSTEM.EXCL4CN". The
    // middle mark has the same name in both sets.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWNPCMENU) || state <= 3) return KBasicString(kChina[mark]);
    return KBasicString(kChinaLater[mark]);
    K_GUARD_END(u"CNPCHeadInfo::MarkPackage")
}

// Returns the address of the member rather than its value, so that callers can fill or clear the
// slot. Any mark outside 0 to 2, including the -1 of MarkOfState, gives null.
KEmitterActor** CNPCHeadInfo::MarkSlot(int32_t mark) {
    switch (mark) {
        case 0:
            return &m_pExclEmitter;
        case 1:
            return &m_pQueryEmitter;
        case 2:
            return &m_pQueryEmitter2;
        default:
            return nullptr;
    }
}

void CNPCHeadInfo::SpawnMark(int32_t state) {
    K_GUARD_BEGIN
    KEmitterActor** slot = MarkSlot(MarkOfState(state));
    // Leaves quietly when the state has no mark or its slot is already filled; spawning over a
    // filled slot would lose the pointer to the emitter in it.
    if (!slot || *slot) return;
    // The factors 2 and 0.5 cancel out, so the mark sits 8 units above the value of GetPawnHeight:
    // 98 for a height of 90.
    const KVector3 offset{0.0f, 0.0f, 2.0f * m_pOwner->GetPawnHeight() * 0.5f + 8.0f};
    *slot = m_pOwner->SpawnEffect(MarkPackage(state), offset);
    K_GUARD_END(u"CNPCHeadInfo::SpawnMark")
}

void CNPCHeadInfo::UpdateQuestStatus_Emitter() {
    K_GUARD_BEGIN
    if (IsGhost()) return;
    const int32_t shown = SMissionHooks::NpcQuestState(m_nQuestNpcIndex);
    const int32_t now = SMissionHooks::NpcQuestStateTmp(m_nQuestNpcIndex);
    // An invalid value on either side ends the call before an emitter or the stored state is
    // touched.
    if (shown == SMissionHooks::kNoQuestState || now >= SMissionHooks::kNoQuestState) {
        CharacterTables::ShowDebugText(u"Debug: CNPCHeadInfo::UpdateQuestStatus_Emitter() eStateTmp");
        return;
    }
    // State 0 means no mark. The slots are cleared only if another state was shown before.
    if (now == 0) {
        if (shown != 0) {
            EraseQuestEmitter(m_pExclEmitter);
            EraseQuestEmitter(m_pQueryEmitter);
            EraseQuestEmitter(m_pQueryEmitter2);
        }
    } else {
        const int32_t mark = MarkOfState(now);
        // An unchanged state is skipped only while its emitter is still there. If
        // ReleaseQuestEmitter has emptied the slot, the same state spawns its mark again.
        if (*MarkSlot(mark) && shown == now) return;
        for (int32_t other = 0; other < 3; ++other)
            if (other != mark) EraseQuestEmitter(*MarkSlot(other));
        SpawnMark(now);
    }
    // Records the pending state as the one shown. If the spawn gave no emitter, the empty slot
    // makes the next call try again.
    SMissionHooks::SetNpcQuestState(m_nQuestNpcIndex, uint8_t(now));
    K_GUARD_END(u"CNPCHeadInfo::UpdateQuestStatus_Emitter")
}

void CNPCHeadInfo::ResetQuestEmitter() {
    K_GUARD_BEGIN
    if (IsGhost()) return;
    // The mark of the state shown: none for state 0, an invalid state or a
    // mark not spawned are debug lines.
    const int32_t shown = SMissionHooks::NpcQuestState(m_nQuestNpcIndex);
    if (shown == 0) return;
    if (shown >= SMissionHooks::kNoQuestState || MarkOfState(shown) < 0) {
        CharacterTables::ShowDebugText(u"Debug: CNPCHeadInfo::ResetQuestEmitter() eQuest_MAX");
        return;
    }
    // The test of MarkOfState above rules out a null slot address, so only the emitter in the slot
    // remains to be checked.
    KEmitterActor* mark = *MarkSlot(MarkOfState(shown));
    if (!mark) {
        CharacterTables::ShowDebugText(u"Debug: CNPCHeadInfo::ResetQuestEmitter()");
        return;
    }
    mark->ResetEmitter();
    K_GUARD_END(u"CNPCHeadInfo::ResetQuestEmitter")
}

// Destroys an emitter only if one of the three slots holds it, and clears that slot so that it is
// not destroyed twice. An emitter not found there is left alone and gives a debug line.
void CNPCHeadInfo::EraseQuestEmitter(KEmitterActor* emitter) {
    K_GUARD_BEGIN
    if (!emitter) return;
    for (int32_t mark = 0; mark < 3; ++mark) {
        KEmitterActor** slot = MarkSlot(mark);
        if (*slot == emitter) {
            emitter->DestroyEmitter(true);
            *slot = nullptr;
            return;
        }
    }
    CharacterTables::ShowDebugText(u"Debug: CNPCHeadInfo::EraseQuestEmitter()");
    K_GUARD_END(u"CNPCHeadInfo::EraseQuestEmitter")
}

// Lets go of an emitter without destroying it, so that neither the destructor nor a later state
// change touches it again. Returns 1 if a slot held it, otherwise 0.
int CNPCHeadInfo::ReleaseQuestEmitter(KEmitterActor* emitter) {
    K_GUARD_BEGIN
    if (!emitter) return 0;
    for (int32_t mark = 0; mark < 3; ++mark) {
        KEmitterActor** slot = MarkSlot(mark);
        if (*slot == emitter) {
            *slot = nullptr;
            return 1;
        }
    }
    return 0;
    K_GUARD_END(u"CNPCHeadInfo::ReleaseQuestEmitter")
}

// ---- name -----------------------------------------------------------------------------------

uint32_t CNPCHeadInfo::LevelGapColourWord(int32_t v) {
    // v is the pawn's level minus the player's, as NameColourWord passes it. The tests run from
    // the top down, so each one needs only its lower bound: level 30 against 27 gives 3 and the
    // second colour, while a gap of -5 falls to the fifth.
    if (v >= 5) return 0x0000FFu;
    if (v >= 1) return 0x225BFFu;
    if (v == 0) return 0x3387FFu;
    if (v >= -4) return 0x78AFFFu;
    if (v >= -9) return 0xFFFFFFu;
    return 0xA6A6A6u;
}

KColor CNPCHeadInfo::ColourOfWord(uint32_t word, uint8_t alpha) { K_GUARD_BEGIN return CInteractiveHeadInfo::ColourOfWord(word, alpha);  K_GUARD_END(u"CNPCHeadInfo::ColourOfWord") }

// Returns false when the name is not to be drawn; word may already hold the default by then, so it
// counts only after true. The order of the cases matters: the hidden kind comes first, then the
// battle ground, then hostile pawns, then the rest.
bool CNPCHeadInfo::NameColourWord(uint32_t& word) {
    K_GUARD_BEGIN
    KPawnBase* owner = m_pOwner;
    const uint32_t kind = owner->GetActorKind();
    if (owner->IsKindOf(KRUNTIME_CLASS(KNPCBase)) && static_cast<KNPCBase*>(owner)->m_byNPCKind == kHiddenNameKind)
        return false;
    word = kDefaultColourWord;
    if (KPlayerFace::MainPlayer() && !KPlayerFace::MainPlayer().GetNowMapData())
        CharacterTables::ShowDebugText(u"Debug: CNPCHeadInfo::RenderTitle() pMapData ERROR");
    int32_t state = 0;
    // In these battle ground states the camp decides the colour, and a mask other than 1 or 2
    // keeps the default. Returning here passes over the SHOWMOBNAME and SHOWNPCNAME options, so
    // the name shows whatever they say.
    if (STeamInfoHooks::BattleGroundState(state) && (state == 3 || state == 13 || state == 8)) {
        if (owner->m_nCampMask == 1) word = 0xFF99FFu;
        if (owner->m_nCampMask == 2) word = 0xFFCC00u;
        return true;
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const bool npcOrPet = KPawnBase::IsNPCKind(kind);
    if (player && npcOrPet && owner->IsHostile(player.AsPawn())) {
        const bool monster = owner->IsKindOf(KRUNTIME_CLASS(KNPCBase)) && static_cast<KNPCBase*>(owner)->IsMonster();
        // A hostile pawn that is no monster gets no name at all; a hostile monster gets one only
        // with the option on.
        if (!monster || !IsUIOptionOn(u"SHOWMOBNAME")) return false;
        if (kind == KPawnBase::kPetActorKind) {
            word = m_dwPetNameColour;
            return true;
        }
        // The player's level is made signed before the subtraction, so that a weaker monster gives
        // a negative gap: level 5 against 8 is -3.
        word = LevelGapColourWord(HeadInfoRules::PawnLevel(owner) - int32_t(player.GetLev()));
        return true;
    }
    // Reached by pawns that are not hostile, by ghosts, and by every pawn while there is no main
    // player.
    if (!IsUIOptionOn(u"SHOWNPCNAME")) return false;
    if (kind == KPawnBase::kPetActorKind) word = m_dwPetNameColour;
    return true;
    K_GUARD_END(u"CNPCHeadInfo::NameColourWord")
}

// m_nLastNameAlpha is set to -1 first and gets the real value only once a colour is found, so
// after any early return it says that no name was drawn.
void CNPCHeadInfo::RenderTitle(KViewport* viewport) {
    K_GUARD_BEGIN
    m_nLastNameAlpha = -1;
    // Plates are drawn only while playing against the servers.
    if (!g_bConnectToServer || KPawnBase::s_bHideAllPawns) return;
    const float distance = CameraDistance(viewport);
    const int32_t alpha = FadeAlpha(distance, m_pOwner->m_byAlphaLevel);
    // A negative alpha means that the name is not drawn at this distance, so the colour and the
    // placing are skipped.
    if (alpha < 0) return;
    uint32_t word = 0;
    if (!NameColourWord(word)) return;
    m_LastNameColour = ColourOfWord(word, uint8_t(alpha));
    m_nLastNameAlpha = alpha;
    // NPCs that stand close together (a band, a guard by his post) have
    // their plates stacked rather than written over one another.
    KVector3 at = m_vAnchor;
    // The size is scaled by m_fScale like the text drawn below, so that the box matches what is
    // seen. An empty name stays at the anchor and takes up no room in the list.
    if (g_KRenderInterface && !m_strName.IsEmpty())
        at = PlaceClearOfOtherPlates(viewport, m_pOwner, m_vAnchor,
                                     g_KRenderInterface->CalcTextWidth(m_strName.c_str(), kFontSize, 1) * m_fScale,
                                     g_KRenderInterface->GetFontHeight(kFontSize, 1) * m_fScale);
    DrawWorldText(viewport, at, m_strName, m_LastNameColour, 1, m_fScale, distance);
    K_GUARD_END(u"CNPCHeadInfo::RenderTitle")
}

void CNPCHeadInfo::RenderBattleFlag(KViewport* viewport) {
    K_GUARD_BEGIN
    int32_t state = 0;
    // BattleGroundState fills in state, so it has to run before the comparisons, and the order of
    // the || operands ensures that. The flag's states 1, 11 and 7 are not those in which
    // NameColourWord colours by camp.
    if (IsGhost() || !STeamInfoHooks::BattleGroundState(state) || !(state == 1 || state == 11 || state == 7)) return;
    if (!KPawnBase::IsNPCKind(m_pOwner->GetActorKind())) return;
    if (m_pOwner->IsKindOf(KRUNTIME_CLASS(KNPCBase))) {
        const KNPCBase* npc = static_cast<KNPCBase*>(m_pOwner);
        // The record's column 105 keeps the flag hidden; a summoned NPC
        // (an owner's id from its spawn) shows none either.
        if ((npc->m_pNPCData && npc->m_pNPCData->m_bQ) || npc->m_qwOwnerID != 0) return;
    }
    CHeadInfo::RenderBattleFlag(viewport);
    K_GUARD_END(u"CNPCHeadInfo::RenderBattleFlag")
}
