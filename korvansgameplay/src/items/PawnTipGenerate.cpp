// The tips of pawns in the world: two common lines (name, level) in the
// pawn's colour, then a line by kind.
#include "core/KException.h"
#include "base/StringInfoManager.h"
#include "character/CareerManager.h"
#include "character/HeadInfoRules.h"
#include "character/PlayerAttrManager.h"
#include "ui/KOrvanTipReferenceData.h"
#include "base/PetAttrInfo.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPet.h"
#include "base/KPlayerFace.h"
#include "ui/KWindowManager.h"
#include "pawn/KGhostNPC.h"
#include "world/NPCManager.h"

namespace {

// Gives an empty text when the window manager is not there, so callers can join the result into a
// line without a check of their own.
KBasicString PawnUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

}  // namespace

// Picks the colour from facts gathered beforehand, and the first rule that fits wins: no main
// player, dead, out of fight mode, hostile, then team. A hostile pawn of level 50 seen by a main
// player of level 45 in fight mode gives GetLevelColor(5); with the levels swapped it gives
// GetLevelColor(-5).
uint32_t KOrvanTipReferenceData::GetPlayerTipColor(const SPlayerTipFacts& facts) {
    K_GUARD_BEGIN
    if (!facts.bMainPlayer) return TipColors::kPlayerYellow;
    // Death is tested ahead of camp, hostility and team, so a dead pawn is grey whatever else
    // holds.
    if (facts.bDead) return TipColors::kDeadGrey;
    // The mask is compared as a whole, not bit by bit: a value with both bits set (3) matches
    // neither line and falls to yellow.
    if (!facts.bMainFightMode) {
        if (facts.nCampMask == 1) return TipColors::kCampPink;
        if (facts.nCampMask == 2) return TipColors::kFriendBlue;
        return TipColors::kPlayerYellow;
    }
    // Hostility comes before the team test, so a team member who counts as hostile still gets the
    // level colour.
    if (facts.bHostile) return GetLevelColor(int32_t(facts.byLevel) - int32_t(facts.byMainLevel));
    return facts.bTeam ? TipColors::kFriendBlue : TipColors::kPlayerYellow;
    K_GUARD_END(u"KOrvanTipReferenceData::GetPlayerTipColor")
}

// Maps kinds 1-8 to the string ids 15600-15607; 0 stands for "no text" and the caller must test
// for it.
uint32_t KOrvanTipReferenceData::GetMonsterKindStringID(int32_t kind) {
    K_GUARD_BEGIN
    return kind >= 1 && kind <= 8 ? uint32_t(15599 + kind) : 0u;
    K_GUARD_END(u"KOrvanTipReferenceData::GetMonsterKindStringID")
}

// Resets the tip arguments, then hands the pawn to the method for its kind. The reset runs before
// the null check, so a null pawn goes through it too. The NPC, pet and ghost branches need both
// the actor kind and the runtime class to match, because the static_cast that follows checks
// nothing itself.
void KOrvanTipReferenceData::GeneratePawnTipData(KPawnBase* pawn) {
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    if (!pawn) return;
    const uint32_t kind = pawn->GetActorKind();
    if (kind == KPawnBase::kPlayerActorKind && KPlayerFace::Of(pawn)) {
        Tip_AddPlayerInfo(KPlayerFace::Of(pawn).Get());
    } else if (kind == KPawnBase::kNPCActorKind && pawn->IsKindOf(KRUNTIME_CLASS(KNPCBase))) {
        KNPCBase* npc = static_cast<KNPCBase*>(pawn);
        // An NPC that is both counts as a function NPC, and one that is neither adds no lines at
        // all.
        if (npc->IsFunctionNPC())
            Tip_AddNPCInfo(npc);
        else if (npc->IsMonster())
            Tip_AddMonsterInfo(npc);
    } else if (kind == KPawnBase::kPetActorKind && pawn->IsKindOf(KRUNTIME_CLASS(KNPCBase))) {
        // Pets share the monster's lines; the 1 turns on the pet form, which may swap the name for
        // the one in the pet's record.
        Tip_AddMonsterInfo(static_cast<KNPCBase*>(pawn), 1);
    } else if (kind == KGhostNPC::kGhostActorKind && pawn->IsKindOf(KRUNTIME_CLASS(KGhostNPC))) {
        Tip_AddGhostNPCInfo(static_cast<KGhostNPC*>(pawn));
    }
    K_GUARD_END(u"KOrvanTipReferenceData::GeneratePawnTipData")
}

void KOrvanTipReferenceData::Tip_AddGhostNPCInfo(KGhostNPC* pawn) {
    K_GUARD_BEGIN
    if (!pawn) return;
    // Ghosts and function NPCs use a fixed green: no main player is needed here, unlike the
    // monster tip, whose colour depends on the level difference.
    const KColor colour = TipColor(TipColors::kNpcGreen);
    // The ghost's level is the record's full 16 bits.
    const uint16_t level = pawn->m_pNPCData ? pawn->m_pNPCData->m_wLevel : 0;
    AddNewLineTipString(pawn->m_strNickName, colour, 0, 0);
    AddNewLineTipString(PawnUIText(6402) + u" " + TipNumber(level), colour, 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddGhostNPCInfo")
}

// Collects the facts about the pawn and the main player first, lets GetPlayerTipColor choose one
// colour, and uses it for the name, the level and the race and career line.
void KOrvanTipReferenceData::Tip_AddPlayerInfo(KPlayerBase* player) {
    K_GUARD_BEGIN
    const KPlayerFace pawn(player);
    if (!pawn) return;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    SPlayerTipFacts facts;
    // Tells whether a main player exists, not whether this pawn is that player. When it is 0 the
    // other facts are not filled in, and GetPlayerTipColor returns before it reads them.
    facts.bMainPlayer = main ? 1 : 0;
    if (main) {
        facts.bDead = pawn.IsDead();
        facts.bMainFightMode = main.AsPawn()->m_bFightMode;
        facts.nCampMask = pawn.GetCampMask();
        facts.bHostile = main.AsPawn()->IsHostile(pawn.AsPawn());
        facts.bTeam = HeadInfoRules::IsInMainPlayersTeam(pawn.AsPawn()) ? 1 : 0;
        facts.byLevel = pawn.GetLev();
        facts.byMainLevel = main.GetLev();
    }
    const KColor colour = TipColor(GetPlayerTipColor(facts));
    AddNewLineTipString(pawn.GetName(), colour, 0, 0);
    AddNewLineTipString(PawnUIText(6402) + u" " + TipNumber(pawn.GetLev()), colour, 0, 0);
    // Race, the text 6560 and career joined in that order. A manager that does not exist leaves
    // its part out, but the line is added all the same.
    KBasicString line;
    if (CPlayerAttrManager::Exists()) line += CPlayerAttrManager::Instance()->GetStrRace(pawn.GetRace());
    line += PawnUIText(6560);
    if (CCareerManager::Exists()) line += CCareerManager::Instance()->GetCareerName(pawn.GetCareer());
    AddNewLineTipString(line, colour, 0, 0);
    if (IsDebugOutputOn())
        AddNewLineTipString(KBasicString(u"UID = ") + TipNumber(int64_t(pawn.GetObjectId())), 10 * CharWidth(), 0,
                            TipColor(TipColors::kDebugGrey), 1, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddPlayerInfo")
}

void KOrvanTipReferenceData::Tip_AddNPCInfo(KNPCBase* pawn) {
    K_GUARD_BEGIN
    if (!pawn) return;
    const KColor colour = TipColor(TipColors::kNpcGreen);
    // Keeps the low 8 bits of the level, where the ghost's tip shows 16.
    const uint8_t level = uint8_t(HeadInfoRules::PawnLevel(pawn));
    AddNewLineTipString(pawn->m_strNickName, colour, 0, 0);
    AddNewLineTipString(PawnUIText(6402) + u" " + TipNumber(level), colour, 0, 0);
    if (IsDebugOutputOn()) {
        const KColor grey = TipColor(TipColors::kDebugGrey);
        AddNewLineTipString(KBasicString(u"NpcID = ") + TipNumber(pawn->m_nNPCID), 10 * CharWidth(), 0, grey, 1, 0);
        AddNewLineTipString(KBasicString(u"UID = ") + TipNumber(int64_t(pawn->GetObjectID())), 10 * CharWidth(), 0,
                            grey, 1, 0);
    }
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddNPCInfo")
}

// Colours the tip by the pawn's level against the main player's, so without a main player nothing
// is added.
void KOrvanTipReferenceData::Tip_AddMonsterInfo(KNPCBase* pawn, int32_t petForm) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!pawn || !main) return;
    const int32_t level = HeadInfoRules::PawnLevel(pawn);
    // The difference is a signed 8-bit value: beyond 127 levels it wraps.
    const int32_t difference = int8_t(uint8_t(level - int32_t(main.GetLev())));
    // Pawn minus main player: a monster of level 60 seen at level 55 gives 5, one of level 50
    // gives -5.
    const KColor colour = TipColor(GetLevelColor(difference));
    // The pet form names a pet by its record's name when it has one.
    KBasicString name = pawn->m_strNickName;
    // The class test must come before the cast, and an empty record name leaves the nickname in
    // place.
    if (petForm && pawn->IsKindOf(KRUNTIME_CLASS(KPet)))
        if (const SPetAttrInfo* record = static_cast<KPet*>(pawn)->GetPetAttr())
            if (const KBasicString own = record->Name(); !own.IsEmpty()) name = own;
    AddNewLineTipString(name, colour, 0, 0);
    AddNewLineTipString(PawnUIText(6402) + u" " + TipNumber(level), colour, 0, 0);
    // A monster kind outside 1-8 names no text: no third line.
    const SNPCData* data = pawn->m_pNPCData;
    // A pawn without NPC data gets 0 as well, and so ends up without the kind line in the same
    // way.
    const uint32_t kindText = data ? GetMonsterKindStringID(data->m_nMonsterKind) : 0u;
    if (kindText != 0) AddNewLineTipString(kindText, colour, 0, 0);
    if (IsDebugOutputOn()) {
        const KColor grey = TipColor(TipColors::kDebugGrey);
        const int32_t width = 10 * CharWidth();
        AddNewLineTipString(KBasicString(u"MobID = ") + TipNumber(pawn->m_nNPCID), width, 0, grey, 1, 0);
        AddNewLineTipString(KBasicString(u"Lv = ") + TipNumber(level), width, 0, grey, 1, 0);
        AddNewLineTipString(KBasicString(u"UID = ") + TipNumber(int64_t(pawn->GetObjectID())), width, 0, grey, 1, 0);
    }
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddMonsterInfo")
}
