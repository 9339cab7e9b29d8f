/*
 * Runs the fitting room, where a doll copied from the main player is dressed in tried items.
 * DressUp checks an item, takes off tried pieces that clash, files it in m_adwTried and has
 * UpdatePlayerDoll rebuild the doll from that array; trying the same piece again usually takes it
 * off. LoadingPlayerDoll copies the player anew whenever m_bReloadDoll is set and the player's
 * model is loaded, which drops the tries. A mount is a second actor, a transformation a swapped
 * skeleton on the doll. RenderWindow draws the doll over a cached picture and closes the room when
 * certain other dialogs open or change.
 */
#include "character/KOrvanDressUpDlg.h"

#include <cmath>
#include <cstring>

#include "ui/DialogCacheDraw.h"
#include "actors/ActorManager.h"
#include "actors/KCloakMeshActor.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "base/WindowChildCursor.h"
#include "character/PlayerAttrManager.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "resources/KResourceProperity.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "base/CharacterItemHooks.h"
#include "base/CharacterPawnHooks.h"
#include "base/DollCameraHooks.h"
#include "base/ItemModelHooks.h"
#include "base/KPlayerFace.h"
#include "base/SkillItemHooks.h"
#include "base/TurnTryOnHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/LogManager.h"
#include "base/ItemRecords.h"
#include "character/CharacterMotionManager.h"
#include "particles/KEmitterActor.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanDressUpDlg, KDialogBase, 0)

namespace {

// Game messages of the try-on refusals.
constexpr uint32_t kMsgNoModelChange = 19151;
constexpr uint32_t kMsgClassNotAllowed = 19152;
constexpr uint32_t kMsgOtherRace = 19153;
constexpr uint32_t kMsgKindNeedsRide = 19154;

// Decides in UpdatePlayerDoll whether a weapon shows its grow glow or its merge effect.
constexpr uint32_t kGrowingWeaponFlag = 0x2000000;
// Without this bit DressUpMount adapts the mount's resource names to the character type.
constexpr uint32_t kRaceBoundUse = 0x20;
constexpr int32_t kMountClass = 501;

// System-function flags of head gear over the hair.
constexpr uint32_t kHairHiddenFlag = 0x800;
constexpr uint32_t kHairPressedFlag = 0x1000;

constexpr uint16_t kCareerBothHands = 20;  // may hold a class-1 or class-2 item beside a two-handed one

void DressUpLog(const char16_t* format, int32_t value) {
    K_GUARD_BEGIN
    CLogManager::Instance()->LogMessage(LOG_ERROR, 1, format, value);
    K_GUARD_END(u"DressUpLog")
}

// The item's row, or null with a log line for item 0 and unknown ids:
// item links from other players reach the fitting room, so a bad id is
// outside input, not a broken table.
const SITEMATTR* TriedItemRow(uint32_t itemId) {
    K_GUARD_BEGIN
    if (!itemId) {
        DressUpLog(u"KOrvanDressUpDlg: item id %d refused\n", 0);
        return nullptr;
    }
    const SITEMATTR* row = SItemModelHooks::ItemRow(itemId);
    if (!row) {
        DressUpLog(u"ItemID Error =%d\n", int32_t(itemId));
        return nullptr;
    }
    return row;
    K_GUARD_END(u"TriedItemRow")
}

// The reason is stored even when no message is shown, so a silent check can still read it from
// m_unRefusalMessage.
void TryOnMessage(int32_t show, uint32_t id, uint32_t& refusal) {
    K_GUARD_BEGIN
    refusal = id;
    if (show && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
    K_GUARD_END(u"TryOnMessage")
}

// Main-hand classes: 0 and 2 to 14. Class 1 is left out because DressUp files it in the off hand.
bool IsWeaponTryClass(int32_t c) { return c == 0 || (c >= 2 && c <= 14); }

}  // namespace

void KOrvanDressUpDlg::class_PropertiesSetup() {}

// One bit for each of the three head places a class covers; two pieces clash when their masks
// share a bit. 103 (mask 3) and 102 (mask 4) go together, while 103 and 104 (mask 6) share bit 2
// and exclude each other. 0 means the class is no head gear.
uint32_t KOrvanDressUpDlg::HeadGearMask(int32_t itemClass) {
    switch (itemClass) {
        case 100: return 1;
        case 101: return 2;
        case 102: return 4;
        case 103: return 3;
        case 104: return 6;
        case 105: return 7;
        default: return 0;
    }
}

// Trying one of these empties both hands first, and an off-hand piece of class 113 pushes one of
// them out.
bool KOrvanDressUpDlg::IsTwoHandedClass(int32_t c) {
    return c == 3 || c == 4 || c == 5 || c == 7 || c == 9 || c == 12 || c == 13;
}

// Forgets the tries and erases their glows. The transformation's pointer and skeleton are not
// touched here; EndDollTurn undoes those, and LoadingPlayerDoll calls it right after this.
void KOrvanDressUpDlg::ClearTried() {
    K_GUARD_BEGIN
    // The riding flag stays as it was: a reload keeps the doll seated.
    const uint32_t riding = m_adwTried[eTried_Riding];
    m_adwTried.fill(0);
    m_adwTried[eTried_Riding] = riding;
    m_wUpperMergeID = 0;
    m_dwTriedCapeColour = 0;
    m_aTriedGrow[0] = STriedGrow{};
    m_aTriedGrow[1] = STriedGrow{};
    for (int32_t position : {9, 4, 10})
        SCharacterPawnHooks::EraseDollDefenseEmitter(m_Preview.m_pDoll, position, m_apDollGlow);
    K_GUARD_END(u"KOrvanDressUpDlg::ClearTried")
}

// Returns 1 when the item may be tried, else 0 with the reason in m_unRefusalMessage. That stays 0
// for an unknown item and for a player model that is not loaded yet.
int32_t KOrvanDressUpDlg::CheckDressUp(uint32_t itemId, int32_t showMessages, KWindowBase*) {
    K_GUARD_BEGIN
    m_unRefusalMessage = 0;
    const SITEMATTR* row = TriedItemRow(itemId);
    if (!row) return 0;
    const int32_t itemClass = row->wClassify;
    // Lets transformation items past the class limits below, but only while their own switch is
    // on.
    const bool turnException =
        CSysFunctionManager::IsSwitchOn(FO_ENABLETURNEQUIPDRESSUP) && SCharacterItemHooks::IsTurnEquipItem(itemId);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLERIDEDRESSUP)) {
        // With mounts allowed, classes up to 116 and 501 pass: 200 is refused, and 209 passes only
        // through the transformation exception.
        if (itemClass > 116 && itemClass != 501 && !turnException) {
            TryOnMessage(showMessages, kMsgClassNotAllowed, m_unRefusalMessage);
            return 0;
        }
    } else if (itemClass <= 116) {
        // With mounts switched off, even an ordinary class is refused when its row has function 2;
        // classes above 116, mounts included, end in the last branch.
        if (row->byFunction == 2 && !turnException) {
            TryOnMessage(showMessages, kMsgKindNeedsRide, m_unRefusalMessage);
            return 0;
        }
    } else if (!turnException) {
        TryOnMessage(showMessages, kMsgClassNotAllowed, m_unRefusalMessage);
        return 0;
    }
    if (row->dwItemUseFlag & EIUF_Race) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        // Without a main player the race cannot be compared: refused.
        if (!player || row->byRace != player.GetRace()) {
            TryOnMessage(showMessages, kMsgOtherRace, m_unRefusalMessage);
            return 0;
        }
    }
    // Before the player's model is loaded there is no doll to dress: the
    // try-on is refused without a message (the class and race rules above
    // still give theirs).
    if (m_bReloadDoll && !LoadingPlayerDoll()) return 0;
    // By this point the check may have loaded the doll, and loading clears all earlier tries
    // except the riding flag. A call to CheckDressUp is therefore not a mere question.
    if (!SCharacterItemHooks::IsModelEquipPos(SSkillItemHooks::EquipSlotOf(uint16_t(itemClass)))) {
        TryOnMessage(showMessages, kMsgNoModelChange, m_unRefusalMessage);
        return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanDressUpDlg::CheckDressUp")
}

// The doll is updated before the window opens. PopupDialog does nothing for a room that is already
// visible, so a further try changes only the doll.
void KOrvanDressUpDlg::ShowFittingRoom(KWindowBase* caller) {
    K_GUARD_BEGIN
    UpdatePlayerDoll();
    PopupDialog(caller);
    K_GUARD_END(u"KOrvanDressUpDlg::ShowFittingRoom")
}

// Returns 1 when the item was put on, 0 when it was refused, and the result of UnDressUp when a
// repeated try took it off. The class picks the entry of m_adwTried; the doll itself changes in
// ShowFittingRoom.
int32_t KOrvanDressUpDlg::DressUp(uint32_t itemId, KWindowBase* source, uint16_t mergeId, const CCompItemData* worn) {
    K_GUARD_BEGIN
    m_vecTries.push_back(STry{itemId, source, mergeId});
    // Both values describe this try alone. They are reset before the check, so a refused item
    // doesn't keep the changed places or the zoom of the try before it.
    m_vecChangedAttach.clear();
    // -1 leaves the camera where it is: UpdatePlayerDoll zooms only for 0 (body) or 1 (head).
    m_nZoomTarget = -1;
    if (!m_pParent && KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
    if (!CheckDressUp(itemId, 1, source)) return 0;
    const SITEMATTR* row = TriedItemRow(itemId);
    if (!row) return 0;
    const int32_t c = row->wClassify;
    // With mounts in the room, any piece of equipment first takes the doll
    // off its mount (idle motion, mount item and speed back to walking).
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLERIDEDRESSUP) && c <= 116) DisableRiding();
    // Only the main player's own record of this very item brings its grow
    // level and dyes.
    if (worn && SSkillItemHooks::ItemIdOf(worn) != itemId) worn = nullptr;
    // Used when the same piece is tried a second time. The room is refreshed and shown even if
    // UnDressUp refuses, as it does for body pieces without a bare-body record.
    auto takeOffAgain = [&]() {
        const int32_t result = UnDressUp(itemId);
        ShowFittingRoom(source);
        return result;
    };
    if (IsWeaponTryClass(c)) {
        m_nZoomTarget = 0;
        // The merge id is part of the comparison, so the same weapon with another merge id is a
        // new try and replaces the first. The test must come before CheckDeteachEquip, which can
        // clear the very entry it reads.
        if (m_adwTried[eTried_MainHand] == itemId && m_adwTried[eTried_MainMerge] == mergeId) return takeOffAgain();
        // Clashing pieces go before the new one is filed; the other way round, a two-handed weapon
        // would be taken off again by its own check.
        CheckDeteachEquip(*row);
        m_adwTried[eTried_MainHand] = itemId;
        m_adwTried[eTried_MainMerge] = mergeId;
        // Without a worn record this stores an empty grow entry, which also removes the one of the
        // previous weapon.
        m_aTriedGrow[0] = GrowEffectOf(worn);
        m_vecChangedAttach.push_back(7);
        // Class 9 has a model in each hand, at attachment places 7 and 6.
        if (c == 9) m_vecChangedAttach.push_back(6);
    } else if (c == 1 || c == 113) {
        m_nZoomTarget = 0;
        if (m_adwTried[eTried_OffHand] == itemId && m_adwTried[eTried_OffMerge] == mergeId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_OffHand] = itemId;
        m_adwTried[eTried_OffMerge] = mergeId;
        m_aTriedGrow[1] = GrowEffectOf(worn);
        m_vecChangedAttach.push_back(6);
    } else if (c == 100 || c == 103 || c == 105) {
        // The head place follows the lowest bit of the class's mask: 103 and 105 also cover
        // further places, yet they are filed only under the first.
        m_nZoomTarget = 1;
        if (m_adwTried[eTried_Head0] == itemId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Head0] = itemId;
        m_vecChangedAttach.push_back(0);
    } else if (c == 101 || c == 104) {
        m_nZoomTarget = 1;
        if (m_adwTried[eTried_Head0] == itemId || m_adwTried[eTried_Head1] == itemId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Head1] = itemId;
        m_vecChangedAttach.push_back(1);
    } else if (c == 102) {
        m_nZoomTarget = 1;
        if (m_adwTried[eTried_Head2] == itemId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Head2] = itemId;
        m_vecChangedAttach.push_back(2);
    } else if (c == 109) {
        m_nZoomTarget = 0;
        // For this piece the merge id sits in its own member instead of in m_adwTried.
        if (m_adwTried[eTried_Upper] == itemId && m_wUpperMergeID == mergeId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Upper] = itemId;
        // The glow of a merge level of 4 and more; the merge id is kept
        // only when the glow was made, so that a try whose glow failed is
        // not taken for a second try.
        const KPlayerFace player = KPlayerFace::MainPlayer();
        // The level is the last two decimal digits of the merge id: 1204 gives 4 and glows, 1203
        // gives 3 and only erases an older glow. A merge id of 0 takes the second path as well.
        if (mergeId && mergeId % 100 >= 4) {
            if (player && SCharacterPawnHooks::SpawnDollDefenseEmitter(m_Preview.m_pDoll, player.GetCharacterType(), 4,
                                                                       itemId, mergeId, m_apDollGlow))
                m_wUpperMergeID = mergeId;
        } else {
            SCharacterPawnHooks::EraseDollDefenseEmitter(m_Preview.m_pDoll, 4, m_apDollGlow);
            m_wUpperMergeID = mergeId;
        }
    } else if (c == 110) {
        m_nZoomTarget = 0;
        if (m_adwTried[eTried_Lower] == itemId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Lower] = itemId;
    } else if (c == 114) {
        // The cape clashes with nothing, so no other piece is taken off, and the camera keeps its
        // target.
        if (m_adwTried[eTried_Cape] == itemId) return takeOffAgain();
        m_adwTried[eTried_Cape] = itemId;
        // 0 stands for no dye, and UpdatePlayerDoll then leaves the cape's colour alone.
        m_dwTriedCapeColour = worn ? SCharacterPawnHooks::DyeColourOf(*worn) : 0;
        m_vecChangedAttach.push_back(3);
    } else if (c == 209 || c == 210) {
        m_nZoomTarget = 0;
        if (m_adwTried[eTried_Turn] == itemId) return takeOffAgain();
        // The old transformation must end first: ApplyDollTurn returns early for a doll that is
        // already turned, so a second one would never show.
        EndDollTurn();
        const KPlayerFace player = KPlayerFace::MainPlayer();
        // The same item can give different transformations, chosen by the player's race and
        // gender.
        m_pTriedTurn = player ? TurnOfItem(itemId, player.GetRace(), player.GetGender()) : nullptr;
        if (!m_pTriedTurn)
            CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"KOrvanDressUpDlg: item %d gives no transformation\n",
                                                int32_t(itemId));
        // The item is filed even when it gave no transformation, so trying it again counts as
        // taking it off.
        m_adwTried[eTried_Turn] = itemId;
    } else if (c == 501) {
        // A refused mount ends the try here, before the riding flag is set and before the room is
        // shown. The entry holds just a flag; the mount's id is kept through SetRideItemID.
        if (!DressUpMount(*row, worn)) return 0;
        m_adwTried[eTried_Riding] = 1;
    } else {
        return 0;
    }
    // A tried weapon changes the stance; pieces whose class has no weapon
    // set leave the idle motion as it is.
    SetIdleMotionFor(itemId);
    ShowFittingRoom(source);
    return 1;
    K_GUARD_END(u"KOrvanDressUpDlg::DressUp")
}

// Clears the entries of the item's class, whatever item is filed there. Attachments and body
// sections stay on the doll until the next UpdatePlayerDoll, but glow, transformation, hair and
// stance change at once. Returns 0 for an unknown item, an unhandled class or a body piece that
// has to stay on.
int32_t KOrvanDressUpDlg::UnDressUp(uint32_t itemId) {
    K_GUARD_BEGIN
    const SITEMATTR* row = TriedItemRow(itemId);
    if (!row) return 0;
    const int32_t c = row->wClassify;
    if (IsWeaponTryClass(c)) {
        // A class 9 weapon shows in both hands, so the off-hand entry goes with it.
        if (c == 9) {
            m_adwTried[eTried_OffHand] = 0;
            m_adwTried[eTried_OffMerge] = 0;
            m_aTriedGrow[1] = STriedGrow{};
        }
        m_adwTried[eTried_MainHand] = 0;
        m_adwTried[eTried_MainMerge] = 0;
        m_aTriedGrow[0] = STriedGrow{};
    } else if (c == 1 || c == 113) {
        m_adwTried[eTried_OffMerge] = 0;
        m_adwTried[eTried_OffHand] = 0;
        m_aTriedGrow[1] = STriedGrow{};
    } else if (c == 100 || c == 103 || c == 105) {
        m_adwTried[eTried_Head0] = 0;
    } else if (c == 101 || c == 104) {
        m_adwTried[eTried_Head1] = 0;
    } else if (c == 102) {
        m_adwTried[eTried_Head2] = 0;
    } else if ((c == 109 || c == 110) && !HasBareBodyRecord()) {
        // The bare body comes from the look record of the player's
        // character type: without one the piece stays on.
        return 0;
    } else if (c == 109) {
        m_adwTried[eTried_Upper] = 0;
        m_wUpperMergeID = 0;
        // The glow hangs on the doll's body, not on an attachment, so releasing the attachments
        // would not remove it.
        SCharacterPawnHooks::EraseDollDefenseEmitter(m_Preview.m_pDoll, 4, m_apDollGlow);
    } else if (c == 110) {
        m_adwTried[eTried_Lower] = 0;
    } else if (c == 114) {
        m_adwTried[eTried_Cape] = 0;
        m_dwTriedCapeColour = 0;
    } else if (c == 209 || c == 210) {
        EndDollTurn();
        m_adwTried[eTried_Turn] = 0;
    } else if (c == 106 || c == 107 || c == 108 || c == 116) {
    } else {
        // Mounts (501) have no branch above and would end up here; they are taken off by
        // DisableRiding instead.
        DressUpLog(u"DeteachEquip4Type() wClassify(=%d) out of range\n", c);
        return 0;
    }
    // Head gear taken off gives the hair back its form; a weapon (or an
    // off-hand dagger) taken off gives the bare hands' stance.
    if (c >= 100 && c <= 105) RefreshHairType(itemId);
    if (c <= 15) SetIdleMotionFor(0);
    return 1;
    K_GUARD_END(u"KOrvanDressUpDlg::UnDressUp")
}

// The record is read only to learn whether it exists; the query answers 0 on success. A missing
// player or attribute manager counts as no record.
bool KOrvanDressUpDlg::HasBareBodyRecord() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    SPCAttrData look;
    return player && CPlayerAttrManager::Exists() &&
           CPlayerAttrManager::Instance()->GetSkelMeshData(player.GetCharacterType(), look) == 0;
    K_GUARD_END(u"KOrvanDressUpDlg::HasBareBodyRecord")
}

// Decides by class which tried pieces have to make way. Classes without a branch, such as 0,
// remove nothing, and a class without an equip slot is ignored.
void KOrvanDressUpDlg::CheckDeteachEquip(const SITEMATTR& row) {
    K_GUARD_BEGIN
    const int32_t c = row.wClassify;
    if (SSkillItemHooks::EquipSlotOf(uint16_t(c)) == SCharacterItemHooks::kNoEquipPosition) return;
    if (IsTwoHandedClass(c)) {
        CheckDeteachTwoHead();
    } else if (c == 1 || c == 2) {
        // Career 20 may combine a class 1 or 2 item with what it holds; for the others, and
        // without a main player, both hands are emptied.
        const KPlayerFace player = KPlayerFace::MainPlayer();
        if (!player || player.GetCareer() != kCareerBothHands) CheckDeteachTwoHead();
    } else if (c == 113) {
        // Only a two-handed weapon gives way to this class; a one-handed one stays in the main
        // hand.
        CheckDeteachShield();
    } else if (HeadGearMask(c)) {
        CheckDeteachHeadEquip(row);
    }
    K_GUARD_END(u"KOrvanDressUpDlg::CheckDeteachEquip")
}

// Takes off a one-handed weapon too. Each entry is read just before its own UnDressUp, so if the
// first call clears both, the second is skipped.
void KOrvanDressUpDlg::CheckDeteachTwoHead() {
    K_GUARD_BEGIN
    if (m_adwTried[eTried_OffHand]) UnDressUp(m_adwTried[eTried_OffHand]);
    if (m_adwTried[eTried_MainHand]) UnDressUp(m_adwTried[eTried_MainHand]);
    K_GUARD_END(u"KOrvanDressUpDlg::CheckDeteachTwoHead")
}

void KOrvanDressUpDlg::CheckDeteachShield() {
    K_GUARD_BEGIN
    const uint32_t weapon = m_adwTried[eTried_MainHand];
    if (!weapon) return;
    const SITEMATTR* row = TriedItemRow(weapon);
    if (row && IsTwoHandedClass(row->wClassify)) UnDressUp(weapon);
    K_GUARD_END(u"KOrvanDressUpDlg::CheckDeteachShield")
}

// Compares what the pieces cover, not where they are filed. Trying 104 (mask 6) takes off a tried
// 103 (mask 3) from the first place because both cover the second, but leaves a 100 (mask 1) on.
void KOrvanDressUpDlg::CheckDeteachHeadEquip(const SITEMATTR& row) {
    K_GUARD_BEGIN
    const uint32_t mask = HeadGearMask(row.wClassify);
    for (int32_t slot = eTried_Head0; slot <= eTried_Head2; ++slot) {
        const uint32_t tried = m_adwTried[size_t(slot)];
        if (!tried) continue;
        const SITEMATTR* triedRow = TriedItemRow(tried);
        if (triedRow && (HeadGearMask(triedRow->wClassify) & mask)) UnDressUp(tried);
    }
    K_GUARD_END(u"KOrvanDressUpDlg::CheckDeteachHeadEquip")
}

// Returns 0 for hidden hair, B for pressed hair and A for hair as it falls. The item id only tells
// a bare head (0) from any other case; the answer comes from the pieces filed in the three head
// places.
char16_t KOrvanDressUpDlg::TriedHairForm(uint32_t itemId) const {
    K_GUARD_BEGIN
    if (!itemId) return u'A';
    bool pressed = false;
    for (int32_t slot = eTried_Head0; slot <= eTried_Head2; ++slot) {
        const uint32_t tried = m_adwTried[size_t(slot)];
        if (!tried) continue;
        const SITEMATTR* row = TriedItemRow(tried);
        if (!row) continue;
        // One piece that hides the hair settles it, even if an earlier place asked for the pressed
        // form.
        if (row->dwSystemFunctionFlag & kHairHiddenFlag) return 0;
        if (row->dwSystemFunctionFlag & kHairPressedFlag) pressed = true;
    }
    return pressed ? u'B' : u'A';
    K_GUARD_END(u"KOrvanDressUpDlg::TriedHairForm")
}

// Swaps only the last letter: HAIR01A in form B becomes HAIR01B. Form 0, an empty name and a name
// already in the wanted form come back unchanged.
KBasicString KOrvanDressUpDlg::HairObjectNameInForm(const KBasicString& objName, char16_t form) {
    K_GUARD_BEGIN
    const std::u16string_view name = objName.View();
    if (!form || name.empty() || name.back() == form) return objName;
    KBasicString out(name.data(), int32_t(name.size() - 1));
    out += form;
    return out;
    K_GUARD_END(u"KOrvanDressUpDlg::HairObjectNameInForm")
}

// Item 0 asks for the stance of bare hands. False means there is no doll or no such motion, and
// the doll then keeps the motion it had.
bool KOrvanDressUpDlg::SetIdleMotionFor(uint32_t itemId) {
    K_GUARD_BEGIN
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    KBasicString name;
    if (!doll || SCharacterPawnHooks::PlayerMotionName(name, itemId, 105, 0) != 1 || name.IsEmpty()) return false;
    doll->m_strDefaultMotion = name;
    doll->m_strPlayMotion = name;
    return true;
    K_GUARD_END(u"KOrvanDressUpDlg::SetIdleMotionFor")
}

// ---- the window ----------------------------------------------------------------------------

namespace {

constexpr int32_t kTextureWidth = 1024;
constexpr int32_t kTextureHeight = 768;
// A full turn is 65536 units, so this is a quarter turn.
constexpr int32_t kDollStartYaw = 16384;
constexpr uint32_t kClearWord = 0;
// The texture rectangle the window shows and where.
constexpr float kSourceX = 423.0f, kSourceY = 298.0f, kSourceWidth = 231.25f, kSourceHeight = 339.0f;
constexpr int32_t kDestX = 61, kDestY = 100;
constexpr uint16_t kMallKind = 768, kNewMallKind = 811;
// UpdatePlayerDoll rebuilds places 0 to 7 each time; these two come from the player and last until
// the next reload.
constexpr int32_t kFaceAttach = 8, kHairAttach = 9;
// The framing height of a doll without a collision box (no look record for
// the player's character type): the box half height of a grown figure.
constexpr float kNoBoxHeight = 10.0f;

bool PlayerModelLoaded(const KPlayerFace& player) {
    K_GUARD_BEGIN
    return player && IsSkelMeshModelShown(player.GetResourceState());
    K_GUARD_END(u"PlayerModelLoaded")
}

const KBasicString& FirstName(const std::vector<KBasicString>& names) {
    K_GUARD_BEGIN
    static const KBasicString none(u"NONE");
    return names.empty() ? none : names[0];
    K_GUARD_END(u"FirstName")
}

// Clears the slot even if the actor was already destroyed, so nothing later reaches a dead
// attachment through it.
void ReleaseDollAttachment(KSkeletalMeshActor* doll, int32_t slot) {
    K_GUARD_BEGIN
    KActor*& attachment = doll->m_apAttachment[slot];
    if (attachment && !attachment->IsDestroyed()) attachment->Destroy();
    attachment = nullptr;
    K_GUARD_END(u"ReleaseDollAttachment")
}

// A tried piece's attachment on the doll; a log line when it cannot be made.
KActor* AttachTried(KSkeletalMeshActor* doll, int32_t slot, const KBasicString& mesh, const KBasicString& material,
                    int32_t arg, uint32_t itemId) {
    K_GUARD_BEGIN
    ReleaseDollAttachment(doll, slot);
    // The old attachment is gone by now, so a piece without a mesh leaves its place empty instead
    // of showing the previous try.
    KActor* actor = mesh.IsEmpty() || mesh == u"NONE" ? nullptr : doll->CreatAttachment(mesh, material, slot, arg);
    if (!actor) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"KOrvanDressUpDlg: item %d has no attachment %d from %s\n",
                                            int32_t(itemId), slot, mesh.c_str());
        return nullptr;
    }
    doll->m_apAttachment[slot] = actor;
    doll->m_abAttachmentShow[slot] = 1;
    // The doll draws its pieces itself: no scene map draws them.
    doll->ClearAttachmentShowFlag(slot);
    actor->DirectQueryResource();
    return actor;
    K_GUARD_END(u"AttachTried")
}

// Puts a transformation's skeleton and sections on the doll (once; a
// turned doll stays turned). Transformations of another form (a mesh or
// equipment change) leave the doll's look as it is. False when the
// transformation has no resource to wear.
bool ApplyDollTurn(KSkeletalMeshActor* doll, const STurnData* turn) {
    K_GUARD_BEGIN
    if (!doll || !turn) return false;
    // The doll loses its own skeleton while turned, so this is the test for a transformation
    // already in place.
    if (!doll->m_bOwnSkeleton) return true;
    STurnTryOnHooks::STurnLook look;
    if (!STurnTryOnHooks::Look(turn, look)) return false;
    if (look.byTurnType != 1) return true;
    if (!look.pAnimProp || !look.pSections) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"KOrvanDressUpDlg: transformation %d has no model\n",
                                            int32_t(look.wTurnID));
        return false;
    }
    STurnSkel set;
    set.m_pAnimResName = look.pAnimProp;
    // These sections belong to the transformation. Code that writes to the doll's sections must
    // therefore run only while the doll has its own skeleton, as UpdatePlayerDoll makes sure.
    set.m_vecpMeshSection = *look.pSections;
    uint32_t tint = look.dwTint;
    doll->TurnSkel(&set, &tint);
    return true;
    K_GUARD_END(u"ApplyDollTurn")
}

// Only sets names on the section, its mesh and its first material; the caller has to run
// DirectQueryResource afterwards to fetch them. An index past the end or a null section is
// ignored, since models can have fewer sections.
void SetDollSection(KSkeletalMeshActor* doll, int32_t index, const KBasicString& mesh, const KBasicString& material) {
    K_GUARD_BEGIN
    if (index >= doll->m_vecpMeshSection.Count()) return;
    KSkeletalMeshSection* section = doll->m_vecpMeshSection[index];
    if (!section) return;
    section->m_strSkelMeshResname = mesh;
    if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(mesh);
    if (section->m_vecpSectionMaterialProp.Count() > 0 && section->m_vecpSectionMaterialProp[0])
        section->m_vecpSectionMaterialProp[0]->SetFullPkgName(material);
    K_GUARD_END(u"SetDollSection")
}

// The hair in the form the head gear asks for: hidden for form 0, else
// the mesh whose object name ends in the form's letter.
void SetDollHairForm(KSkeletalMeshActor* doll, char16_t form) {
    K_GUARD_BEGIN
    auto* hair = dynamic_cast<KMeshActor*>(doll->m_apAttachment[kHairAttach]);
    if (!hair || hair->IsDestroyed()) return;
    if (!form) {
        hair->SetHide(1);
        return;
    }
    // Undoes an earlier hiding; without it the hair would stay away after a covering helmet is
    // taken off.
    hair->SetHide(0);
    if (!hair->m_pMeshProp) return;
    const KBasicString object = hair->m_pMeshProp->GetObjName();
    const KBasicString wanted = KOrvanDressUpDlg::HairObjectNameInForm(object, form);
    // The mesh is already in the wanted form, so the reload below is spared.
    if (wanted == object) return;
    // Only the object part of the name changes; the package stays, so each form of a hair mesh has
    // to lie in the same package.
    hair->m_pMeshProp->SetFullPkgName(hair->m_pMeshProp->GetPkgName() + KBasicString(u".") + wanted);
    hair->m_pMeshProp->DirectGetResource();
    hair->RefMeshResourceMaterial();
    hair->DirectQueryResource();
    K_GUARD_END(u"SetDollHairForm")
}

}  // namespace

// Reads the filed tries, so m_adwTried must be up to date before the call.
void KOrvanDressUpDlg::RefreshHairType(uint32_t itemId) {
    K_GUARD_BEGIN
    if (KSkeletalMeshActor* doll = m_Preview.m_pDoll) SetDollHairForm(doll, TriedHairForm(itemId));
    K_GUARD_END(u"KOrvanDressUpDlg::RefreshHairType")
}

void KOrvanDressUpDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The buttons are taken in the layout's child order, so the sequence of the Take calls must
    // match it.
    SWindowChildCursor children{this};
    m_pCloseButton = children.Take<KButtonBase>();
    m_pRecoverButton = children.Take<KButtonBase>();
    m_pTurnForward = children.Take<KButtonBase>();
    m_pTurnBackward = children.Take<KButtonBase>();
    BindClick(m_pCloseButton, [this] { OnCancel(); });
    BindClick(m_pRecoverButton, [this] { OnRecoverDoll(); });
    // The click only ends a turn. The turning itself happens in TickWindow for as long as a button
    // is held.
    BindClick(m_pTurnForward, [this] { m_Preview.ReleaseTurn(); });
    BindClick(m_pTurnBackward, [this] { m_Preview.ReleaseTurn(); });
    ClickOnEveryRelease(m_pTurnForward);
    ClickOnEveryRelease(m_pTurnBackward);
    CreatePlayerDoll();
    K_GUARD_END(u"KOrvanDressUpDlg::InitWindow")
}

void KOrvanDressUpDlg::CreatePlayerDoll() {
    K_GUARD_BEGIN
    m_Preview.Create(kTextureWidth, kTextureHeight, kDollStartYaw);
    // The preview gets a pointer to this dialog's glow array, so both work on the same entries and
    // the array must outlive its use there.
    m_Preview.m_ppGlow = m_apDollGlow;
    // Made once and then reused for each mount tried.
    if (!m_pRideActor) {
        m_pRideActor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        if (m_pRideActor) {
            // A quarter turn about the vertical, as the doll stands (the
            // yaw is the rotation's third field).
            m_pRideActor->SetPosition(KVector3{0.0f, 0.0f, 0.0f});
            m_pRideActor->SetRotation(KRotation{0, 0, kDollStartYaw});
            m_pRideActor->SetupProperties();
            m_pRideActor->InitProperties();
            // Stays hidden until DressUpMount has given it a model; drawing preparation and
            // ticking skip it while hidden.
            m_pRideActor->m_bHide = 1;
        }
    }
    K_GUARD_END(u"KOrvanDressUpDlg::CreatePlayerDoll")
}

void KOrvanDressUpDlg::Destroy() {
    K_GUARD_BEGIN
    EndDollTurn();
    for (int32_t position : {9, 4, 10})
        SCharacterPawnHooks::EraseDollDefenseEmitter(m_Preview.m_pDoll, position, m_apDollGlow);
    // The transformation and the glows are undone above because both steps still need the doll
    // that goes here.
    m_Preview.Destroy();
    if (m_pRideActor && !m_pRideActor->IsDestroyed()) m_pRideActor->Destroy();
    m_pRideActor = nullptr;
    // The lists only point at other dialogs, so they are emptied without destroying anything.
    m_vecListA.clear();
    m_vecListB.clear();
    m_vecListBHidden.clear();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanDressUpDlg::Destroy")
}

// Dialog kinds that close the room as soon as one of them is visible. Only the last entry depends
// on the region.
std::vector<uint16_t> KOrvanDressUpDlg::ClosingListA(bool englishRegion) {
    K_GUARD_BEGIN
    return {260, 1794, 2053, 2054, uint16_t(englishRegion ? 287 : 263)};
    K_GUARD_END(u"KOrvanDressUpDlg::ClosingListA")
}

// Kinds that close the room when their visibility differs from what it was at opening. Each flag
// swaps one kind for another, so the list has twelve entries in any combination.
std::vector<uint16_t> KOrvanDressUpDlg::ClosingListB(bool englishRegion, bool newMall, bool newMail, bool newMerge) {
    K_GUARD_BEGIN
    std::vector<uint16_t> kinds = {uint16_t(newMall ? kNewMallKind : kMallKind), uint16_t(englishRegion ? 2087 : 2052),
                                   1024, 1026, 1283};
    if (newMail) {
        kinds.push_back(1805);
        kinds.push_back(1806);
    } else {
        kinds.push_back(1797);
        kinds.push_back(1798);
    }
    kinds.push_back(uint16_t(englishRegion ? 818 : 770));
    kinds.push_back(1280);
    kinds.push_back(1281);
    // The region matters only with the new merge system: 819 or 815. Without it the kind is 769 in
    // both cases.
    kinds.push_back(uint16_t(newMerge ? (englishRegion ? 819 : 815) : 769));
    kinds.push_back(773);
    return kinds;
    K_GUARD_END(u"KOrvanDressUpDlg::ClosingListB")
}

void KOrvanDressUpDlg::InitWithOtherDialogShow() {
    K_GUARD_BEGIN
    m_vecListA.clear();
    m_vecListB.clear();
    m_vecListBHidden.clear();
    // The lists are already empty here, so without a window manager no closing rule can hold.
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    for (uint16_t kind : ClosingListA(english)) m_vecListA.push_back(windows->GetDialog(kind));
    for (uint16_t kind : ClosingListB(english, CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI),
                                      CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMAILUI),
                                      CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMERGESYSTEM)))
        m_vecListB.push_back(windows->GetDialog(kind));
    // Takes the starting state that ClosingRuleHolds compares with, one entry for each dialog in
    // list B. A dialog that doesn't exist gets 1 to keep both lists in step, and the comparison
    // skips it.
    for (KDialogBase* dialog : m_vecListB) m_vecListBHidden.push_back(dialog ? dialog->IsHidden() : 1);
    K_GUARD_END(u"KOrvanDressUpDlg::InitWithOtherDialogShow")
}

// For list A being open is enough; for list B it takes a change. A list B dialog that was open
// from the start is tolerated, and closes the room only when it is hidden later.
bool KOrvanDressUpDlg::ClosingRuleHolds() {
    K_GUARD_BEGIN
    for (KDialogBase* dialog : m_vecListA)
        if (dialog && !dialog->IsHidden()) return true;
    for (size_t i = 0; i < m_vecListB.size() && i < m_vecListBHidden.size(); ++i)
        if (m_vecListB[i] && int32_t(m_vecListB[i]->IsHidden()) != m_vecListBHidden[i]) return true;
    return false;
    K_GUARD_END(u"KOrvanDressUpDlg::ClosingRuleHolds")
}

int KOrvanDressUpDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    // The snapshot is taken anew at each showing, since other dialogs may have opened or closed
    // while the room was hidden. Hiding takes the doll off its mount, so the room never reopens
    // with a rider.
    if (shown)
        InitWithOtherDialogShow();
    else
        DisableRiding();
    return result;
    K_GUARD_END(u"KOrvanDressUpDlg::OnShowWindow")
}

void KOrvanDressUpDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseButton && m_pCloseButton->m_nButtonState == 2) return;
    if (m_pCloseButton) m_pCloseButton->OnLeaveWindow();
    // Hiding goes through the window manager when there is one; otherwise the window hides itself.
    if (KWindowManager::Exists())
        KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    else
        ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanDressUpDlg::OnCancel")
}

// Only requests the rebuild. The next LoadingPlayerDoll, which RenderPlayerDoll calls at each
// draw, drops the tries and copies the player again.
void KOrvanDressUpDlg::OnRecoverDoll() {
    K_GUARD_BEGIN
    if (m_pRideActor) m_pRideActor->SetHide(1);
    // Has to be cleared by hand, because ClearTried deliberately keeps this flag during a reload.
    m_adwTried[eTried_Riding] = 0;
    m_bReloadDoll = 1;
    m_Preview.m_nYaw = 0;
    K_GUARD_END(u"KOrvanDressUpDlg::OnRecoverDoll")
}

// Also runs when no mount is tried, as DressUp calls it for ordinary equipment, so each step has
// to work without one.
void KOrvanDressUpDlg::DisableRiding() {
    K_GUARD_BEGIN
    SetRideItemID(0);
    SetRideSpeed(0.0f);
    m_strRideMotion = KBasicString();
    // A doll that was never loaded has no animation to set.
    if (KSkeletalMeshActor* doll = m_Preview.m_pDoll; doll && !m_bReloadDoll && doll->m_vecpMeshSection.Count() > 0)
        doll->SetDefaultMotion(KBasicString(u"W0ID01"), 0.0);
    if (m_pRideActor) m_pRideActor->SetHide(1);
    m_adwTried[eTried_Riding] = 0;
    K_GUARD_END(u"KOrvanDressUpDlg::DisableRiding")
}

void KOrvanDressUpDlg::OnPlayerLookChanged() {
    K_GUARD_BEGIN
    DisableRiding();
    // Set after DisableRiding, which changes the doll's motion only while no reload is pending. If
    // the player's model is not loaded yet, the flag survives UpdatePlayerDoll and a later draw
    // does the reload.
    m_bReloadDoll = 1;
    UpdatePlayerDoll();
    K_GUARD_END(u"KOrvanDressUpDlg::OnPlayerLookChanged")
}

// Returns 1 when the doll can be dressed and 0 while the player's model is not loaded. Without a
// pending reload it only reports that state; with one it rebuilds the bare doll and forgets the
// tries.
int32_t KOrvanDressUpDlg::LoadingPlayerDoll() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const bool loaded = PlayerModelLoaded(player);
    if (!m_bReloadDoll) return loaded ? 1 : 0;
    if (!loaded) return 0;
    ClearTried();
    m_bReloadDoll = 0;
    // The new look can have another size, so the camera must be worked out again even though its
    // target stays the same.
    m_bForceCamera = 1;
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    if (!doll) return 1;
    // A transformation try-on ends first: the copy below replaces the
    // doll's own sections, never the transformation's shared ones.
    EndDollTurn();
    // The bare build: the player's body, face and hair, nothing worn.
    uint32_t skipped = 0;
    // Sets a bit for each place that must not be copied, which leaves only bits 8 and 9 clear.
    for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot)
        if (slot != kFaceAttach && slot != kHairAttach) skipped |= 1u << slot;
    player.CopyLookInto(doll, skipped);
    // The hair is the player's hair mesh in the mesh's own materials
    // ("NONE"), whatever material the player's hair item gives it: the tint
    // below colours it.
    if (auto* copied = dynamic_cast<KMeshActor*>(doll->m_apAttachment[kHairAttach]); copied && !copied->IsDestroyed()) {
        // The name is copied out first, because it belongs to the actor destroyed on the next
        // line.
        const KBasicString mesh = copied->m_strMeshResProp;
        copied->Destroy();
        doll->m_apAttachment[kHairAttach] = doll->CreatAttachment(mesh, KBasicString(u"NONE"), kHairAttach, 0);
    }
    const uint8_t type = player.GetCharacterType();
    SPCAttrData look;
    // The query answers 0 when it found a record; the item ids in look are used only then.
    const bool haveLook = CPlayerAttrManager::Exists() && CPlayerAttrManager::Instance()->GetSkelMeshData(type, look) == 0;
    for (int32_t i = 0; i < 2; ++i) {
        // These names are what UpdatePlayerDoll puts back when no upper (0) or lower (1) piece is
        // tried.
        m_astrBareMesh[i] = KBasicString();
        m_astrBareMaterial[i] = KBasicString();
        if (i < doll->m_vecpMeshSection.Count() && doll->m_vecpMeshSection[i]) {
            KSkeletalMeshSection* section = doll->m_vecpMeshSection[i];
            // A fallback: the section as copied from the player stands in for the bare body when
            // the look record names no usable item.
            m_astrBareMesh[i] = section->m_strSkelMeshResname;
            if (section->m_vecpSectionMaterialProp.Count() > 0 && section->m_vecpSectionMaterialProp[0])
                m_astrBareMaterial[i] = section->m_vecpSectionMaterialProp[0]->GetFullName();
        }
        const uint32_t item = i == 0 ? look.m_unUpperBodyItemID : look.m_unLowBodyItemID;
        const SITEMATTR* row = haveLook && item ? SItemModelHooks::ItemRow(item) : nullptr;
        if (!row) continue;
        // The character type picks the variant of the item's mesh and material names for this
        // body.
        SItemModelHooks::ModelName(row, type, row->strResourceName1, m_astrBareMesh[i]);
        SItemModelHooks::MaterialName(row, type, row->strResourceName2, m_astrBareMaterial[i]);
        SetDollSection(doll, i, m_astrBareMesh[i], m_astrBareMaterial[i]);
        // Every section after the first two wears the lower body too.
        for (int32_t more = 2; i == 1 && more < doll->m_vecpMeshSection.Count(); ++more)
            SetDollSection(doll, more, m_astrBareMesh[1], m_astrBareMaterial[1]);
    }
    if (auto* hair = dynamic_cast<KMeshActor*>(doll->m_apAttachment[kHairAttach])) {
        const uint8_t* colour = player.GetHairColor();
        hair->m_bUseSectionColor = 1;
        hair->m_SectionColor = KColor(colour[0], colour[1], colour[2], colour[3]);
        hair->m_nSectionColorMode = 8;
    }
    // A bare head: the hair as it falls.
    RefreshHairType(0);
    doll->DirectQueryResource();
    doll->RefreshMeshSectionEffectAttachment();
    // The bare hands' stance (the player's motion 105 for no item); a
    // motion table without it leaves the plain stand.
    if (!SetIdleMotionFor(0)) {
        doll->m_strDefaultMotion = u"W0ID01";
        doll->m_strPlayMotion = u"W0ID01";
    }
    // Starts at the player's own key frame, so the doll's animation begins at the same point.
    m_Preview.RestartAnimation(player.GetCurKeyFrame());
    // Passes the current target, so only m_bForceCamera, set above, makes the call do its work.
    SetZoomInCamera(m_nCameraTarget);
    return 1;
    K_GUARD_END(u"KOrvanDressUpDlg::LoadingPlayerDoll")
}

// Returns 0 without a doll, a row, a merge id or a valid place; places run from 0 to 10.
int KOrvanDressUpDlg::EmitterUpdate(const SITEMATTR* row, uint16_t mergeId, int32_t attachment) {
    K_GUARD_BEGIN
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    if (!doll || !row || mergeId == 0 || attachment < 0 || attachment >= 11) return 0;
    return SCharacterPawnHooks::SpawnDollWeaponEffect(doll->m_apAttachment[attachment], row->unItemID, mergeId);
    K_GUARD_END(u"KOrvanDressUpDlg::EmitterUpdate")
}

// Builds the doll anew from m_adwTried instead of applying the last change, so it can be called at
// any time. It stops quietly without a doll, a main player or an item manager, or while the
// player's model is not loaded.
void KOrvanDressUpDlg::UpdatePlayerDoll() {
    K_GUARD_BEGIN
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!doll || !player || !SSkillItemHooks::ItemManagerExists()) return;
    CopyCollisionBox(player, *doll);
    if (!LoadingPlayerDoll()) return;
    const uint8_t type = player.GetCharacterType();
    auto row = [](uint32_t id) { return SItemModelHooks::ItemRow(id); };
    // The places of tried pieces are emptied first, so that an item taken off disappears. Face and
    // hair, at 8 and 9, stay.
    for (int32_t slot = 0; slot <= 7; ++slot) ReleaseDollAttachment(doll, slot);
    // Head gear: slot 0 (100, 103, 105), 1 (101, 104), 2 (102).
    for (int32_t slot = eTried_Head0; slot <= eTried_Head2; ++slot) {
        const SITEMATTR* attr = row(m_adwTried[size_t(slot)]);
        if (!attr) continue;
        KBasicString mesh, material;
        SItemModelHooks::ModelName(attr, type, FirstName(attr->vecstrStatMesh1PkName), mesh);
        SItemModelHooks::MaterialName(attr, type, FirstName(attr->strStatMeshMaterial1PkName), material);
        KActor* gear = AttachTried(doll, slot, mesh, material, 0, attr->unItemID);
        // Only head gear of the first place (100, 103, 105) shows its mesh's
        // emitter; the creation spawned one on the other places too (101,
        // 104 and 102), and it goes again.
        if (auto* gearMesh = dynamic_cast<KMeshActor*>(gear); gearMesh && slot != eTried_Head0)
            gearMesh->DestroyAllAttachEmitter();
    }
    if (const SITEMATTR* attr = row(m_adwTried[eTried_MainHand])) {
        if (attr->wClassify == 9)
            AttachTried(doll, 6, FirstName(attr->vecstrStatMesh2PkName), FirstName(attr->vecstrStatMeshMaterial2PkName), 0,
                        attr->unItemID);
        KActor* weapon = AttachTried(doll, 7, FirstName(attr->vecstrStatMesh1PkName),
                                     FirstName(attr->strStatMeshMaterial1PkName), 0, attr->unItemID);
        // A growing weapon shows its grow glow, any other its merge effect.
        const bool growing = attr->dwSystemFunctionFlag & kGrowingWeaponFlag;
        // Only a class 9 weapon has a second hand to treat. For the others the second value is -1,
        // which finds no attachment and is skipped.
        for (int32_t slot : {7, attr->wClassify == 9 ? 6 : -1}) {
            KActor* hand = slot == 7 ? weapon : slot == 6 ? doll->m_apAttachment[6] : nullptr;
            if (!hand) continue;
            if (growing)
                SpawnGrowEffect(hand, m_aTriedGrow[0]);
            else
                EmitterUpdate(attr, uint16_t(m_adwTried[eTried_MainMerge]), slot);
        }
    }
    // Uses the second mesh list, as the second half of a class 9 weapon does, and the same place
    // 6. AttachTried releases whatever stands there first.
    if (const SITEMATTR* attr = row(m_adwTried[eTried_OffHand])) {
        // A dagger and a shield alike: a growing one its grow glow, any
        // other its merge effect.
        KActor* offHand = AttachTried(doll, 6, FirstName(attr->vecstrStatMesh2PkName),
                                      FirstName(attr->vecstrStatMeshMaterial2PkName), 0, attr->unItemID);
        if (attr->dwSystemFunctionFlag & kGrowingWeaponFlag)
            SpawnGrowEffect(offHand, m_aTriedGrow[1]);
        else
            EmitterUpdate(attr, uint16_t(m_adwTried[eTried_OffMerge]), 6);
    }
    if (const SITEMATTR* attr = row(m_adwTried[eTried_Cape])) {
        KBasicString mesh;
        SItemModelHooks::ModelName(attr, type, FirstName(attr->vecstrStatMesh1PkName), mesh);
        KActor* cape = AttachTried(doll, 3, mesh, FirstName(attr->strStatMeshMaterial1PkName), type, attr->unItemID);
        if (auto* cloak = dynamic_cast<KCloakMeshActor*>(cape)) {
            // A guild cape (system flag 0x400000) carries the player's guild
            // emblem when the player is in a guild and has one.
            cloak->m_bReplaceMaterial = SITEMATTR::HasSystemFunctionFlag(attr, 0x400000);
            // Stays null without the guild flag, a guild or an emblem, and the call below is made
            // with that null.
            KTexture* icon =
                cloak->m_bReplaceMaterial && player.GetGuildID() != 0 ? player.GetGuildCapeIcon() : nullptr;
            cloak->SetReplaceMaterial(icon);
            cloak->EnablePhysics(0);
            // The cape shows as the player's own would: its fade and, with
            // the worn record, its dyes.
            SCharacterPawnHooks::SetCloakAlpha(cloak, player.GetAlphaLevel());
            if (m_dwTriedCapeColour) SCharacterPawnHooks::DyeCloak(cloak, m_dwTriedCapeColour);
        }
    }
    // A transformed doll wears the transformation's sections: the body
    // pieces wait until it ends.
    if (m_adwTried[eTried_Turn] && m_pTriedTurn && !ApplyDollTurn(doll, m_pTriedTurn)) m_pTriedTurn = nullptr;
    // Runs over the upper piece (0) and the lower piece (1). A transformed doll has no skeleton of
    // its own, so the loop is skipped and the transformation's sections are not overwritten.
    for (int32_t i = 0; i < 2 && doll->m_bOwnSkeleton; ++i) {
        const SITEMATTR* attr = row(m_adwTried[size_t(i == 0 ? eTried_Upper : eTried_Lower)]);
        if (!attr) {
            // The section may still carry the names of a piece tried earlier, so the bare names
            // must be written back.
            SetDollSection(doll, i, m_astrBareMesh[i], m_astrBareMaterial[i]);
            continue;
        }
        KBasicString mesh, material;
        SItemModelHooks::ModelName(attr, type, attr->strResourceName1, mesh);
        SItemModelHooks::MaterialName(attr, type, attr->strResourceName2, material);
        SetDollSection(doll, i, mesh, material);
    }
    // The hair follows the tried head gear (as it falls without any).
    uint32_t headGear = 0;
    // The first filed head piece will do, because TriedHairForm looks only at whether the id is 0.
    for (int32_t slot = eTried_Head0; slot <= eTried_Head2 && !headGear; ++slot) headGear = m_adwTried[size_t(slot)];
    RefreshHairType(headGear);
    // One query after all names are set covers the changed sections together.
    doll->DirectQueryResource();
    // The sections a try changed bring their own effects.
    doll->RefreshMeshSectionEffectAttachment();
    if (m_nZoomTarget >= 0) SetZoomInCamera(m_nZoomTarget);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanDressUpDlg::UpdatePlayerDoll")
}

// Places the room beside another dialog, at that dialog's height. In a mall it sits inside
// instead, at the right edge and centred vertically: a mall at (100, 50) of 800 by 600 and a room
// of 300 by 400 give (600, 150).
KPoint KOrvanDressUpDlg::SetPosByDialog(const SRect& root, bool rootIsMall, const SRect* lastOpen, int32_t ownWidth,
                                     int32_t ownHeight, int32_t screenWidth) {
    K_GUARD_BEGIN
    if (rootIsMall) return KPoint{root.x + root.width - ownWidth, root.y + (root.height - ownHeight) / 2};
    SRect base = root;
    // The last opened dialog replaces the caller's only if the room fits to the right of it.
    if (lastOpen && lastOpen->x + lastOpen->width + ownWidth <= screenWidth) base = *lastOpen;
    // The right screen edge is the last resort. With a screen of 1024 and a room of 300, a base at
    // 400 with width 400 has no space on the right, so the room goes left to 100. A base at 200
    // with width 700 has none on either side and gives 724.
    int32_t x = screenWidth - ownWidth;
    if (base.x + base.width + ownWidth <= screenWidth)
        x = base.x + base.width;
    else if (base.x >= ownWidth)
        x = base.x - ownWidth;
    return KPoint{x, base.y};
    K_GUARD_END(u"KOrvanDressUpDlg::SetPosByDialog")
}

void KOrvanDressUpDlg::PopupDialog(KWindowBase* caller) {
    K_GUARD_BEGIN
    if (!IsHidden()) return;
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    // A try-on without a caller window (an item link handed on without its
    // window) shows the room where it stands.
    if (caller && windows) {
        KWindowBase* root = caller->GetRootParentDialog();
        // A caller without a parent dialog is taken as the root itself.
        if (!root) root = caller;
        const uint16_t rootKind = windows->DialogKindOf(root);
        const SRect rootRect{root->m_nX, root->m_nY, root->m_nWidth, root->m_nHeight};
        SRect last;
        const SRect* lastOpen = nullptr;
        // The last dialog the player opened (the manager's shown queue).
        for (int32_t i = windows->m_vecLayoutQueue.Count() - 1; i >= 0 && !lastOpen; --i) {
            KDialogBase* dialog = windows->m_vecLayoutQueue[i];
            if (!dialog || dialog == this || dialog->IsHidden()) continue;
            last = SRect{dialog->m_nX, dialog->m_nY, dialog->m_nWidth, dialog->m_nHeight};
            // Points at the local copy, so it may be used only inside this block. Setting it also
            // ends the loop.
            lastOpen = &last;
        }
        const KPoint at = SetPosByDialog(rootRect, rootKind == kMallKind || rootKind == kNewMallKind, lastOpen, m_nWidth,
                                      m_nHeight, windows->m_nScreenWidth);
        MoveTo(at.x, at.y, 0);
    }
    KWindowManager::LayerManager* layout = windows ? windows->GetCurrentLayout() : nullptr;
    if (layout && layout->IsLockActive())
        windows->LockDialog(kKind, 1, 1, 0);
    else if (windows && windows->GetDialog(kKind) == this)
        windows->ShowDialog(0x12, kKind, 0);
    else
        ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanDressUpDlg::PopupDialog")
}

bool KOrvanDressUpDlg::CopyCollisionBox(KPlayerFace player, KActor& doll) {
    K_GUARD_BEGIN
    uint32_t packed[2] = {};
    // A character type without a look record is logged by the query; the
    // doll keeps the box it had.
    if (player.GetDefaultBoundingBoxData(packed, 0, 0) != 0) return false;
    // Two 32-bit words carry four 16-bit numbers, low half first: 0x00280064 gives box[0] = 100
    // and box[1] = 40.
    const uint16_t box[4] = {uint16_t(packed[0]), uint16_t(packed[0] >> 16), uint16_t(packed[1]),
                             uint16_t(packed[1] >> 16)};
    if (!box[0]) return false;
    // Dividing by 20 takes half of a size given in tenths: 100 becomes 5.0 and 40 becomes 2.0.
    // With box[3] = 10 the last value is 1.0 + 5.0 = 6.0. A zero box[0] was refused above, so the
    // doll keeps the box it had.
    doll.SetupCollectionData(float(box[1]) / 20.0f, float(box[0]) / 20.0f, float(box[2]) / 20.0f, 0.0f, 0.0f,
                             float(box[3]) / 10.0f + float(box[0]) / 20.0f);
    return true;
    K_GUARD_END(u"KOrvanDressUpDlg::CopyCollisionBox")
}

// Character types run from 0 to 9. For others factor is left untouched, and the camera keeps its
// former head distance.
bool KOrvanDressUpDlg::HeadCameraFactor(int32_t characterType, float& factor) {
    K_GUARD_BEGIN
    static constexpr float kFactor[10] = {9.8f, 9.0f, 8.85f, 7.1f, 10.6f, 10.85f, 7.8f, 7.6f, 8.75f, 8.65f};
    if (characterType < 0 || characterType > 9) return false;
    factor = kFactor[characterType];
    return true;
    K_GUARD_END(u"KOrvanDressUpDlg::HeadCameraFactor")
}

// An unknown type gives an empty name, for which RenderPlayerDoll draws the doll without a
// background.
KBasicString KOrvanDressUpDlg::BackgroundPicture(int32_t characterType) {
    K_GUARD_BEGIN
    switch (characterType) {
        case 0: case 1: case 8: case 9: return KBasicString(u"FITROOM.FITBG000");
        case 2: case 3: return KBasicString(u"FITROOM.FITBG001");
        case 4: case 5: return KBasicString(u"FITROOM.FITBG002");
        case 6: case 7: return KBasicString(u"FITROOM.FITBG003");
        default: return KBasicString();
    }
    K_GUARD_END(u"KOrvanDressUpDlg::BackgroundPicture")
}

// Works out where the eye stands for the head (target 1) or the body (any other) and keeps both
// results in members, from which DynamicZoomInOut sets the eye at each draw. The same target again
// does nothing unless m_bForceCamera is set.
void KOrvanDressUpDlg::SetZoomInCamera(int32_t target) {
    K_GUARD_BEGIN
    if (target == m_nCameraTarget && !m_bForceCamera) return;
    m_nCameraTarget = target;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    // The doll stands in the player's collision box: the framing follows
    // the box's height and x extent (the pawn's height is a different
    // measure and frames the doll too low).
    if (doll && player) CopyCollisionBox(player, *doll);
    // Extents are divided by the doll's scale to get its unscaled size; a scale that is not
    // positive counts as 1.
    const float scale = doll && doll->m_vScaleSize.z > 0.0f ? doll->m_vScaleSize.z : 1.0f;
    const bool boxed = doll && doll->m_OBB.m_vExtent.z > 0.0f;
    const float h = boxed ? doll->m_OBB.m_vExtent.z / scale : kNoBoxHeight;
    const float xExtent = boxed ? doll->m_OBB.m_vExtent.x / scale : kNoBoxHeight / 2.0f;
    KVector3 bone = doll ? doll->GetBonePosition(8) : KVector3{0.0f, 0.0f, 0.0f};
    // A head bone at or below the ground can't be used, so the head is put at nine tenths of the
    // height: 9 for a height of 10.
    if (bone.z <= 0.0f) bone = KVector3{0.0f, 0.0f, h * 0.9f};
    float eyeX = m_fHeadEyeX, eyeHeight = m_fHeadEyeHeight;
    if (target != 1) {
        // For h = 10 the eye is 16 high and stands at about -63.5, from 8.66 times the 4:3 ratio
        // times 5.5.
        eyeHeight = 1.6f * h;
        eyeX = -0.866f * h * (float(kTextureWidth) / float(kTextureHeight)) * 5.5f;
        m_fBodyEyeX = eyeX;
        m_fBodyEyeHeight = eyeHeight;
    }
    // The head values depend on the doll, not on the target, so a forced call renews them even
    // when the body is framed. With an x extent of 5 and type 0 the head distance is -49.
    if (m_bForceCamera) {
        m_vEye = KVector3{eyeX, bone.y - 0.1f, eyeHeight};
        m_bForceCamera = 0;
        float factor = 0.0f;
        if (player && HeadCameraFactor(player.GetCharacterType(), factor)) m_fHeadEyeX = -xExtent * factor;
        m_fHeadEyeHeight = bone.z + 1.5f;
        m_fHeadEyeY = bone.y - 0.1f;
        // The eye values read at the top were the old head values, so they are replaced by the
        // fresh ones.
        if (target == 1) {
            eyeX = m_fHeadEyeX;
            eyeHeight = m_fHeadEyeHeight;
            m_vEye = KVector3{eyeX, m_fHeadEyeY, eyeHeight};
        }
    }
    // Only x and z follow the target; outside a forced call y is left to DynamicZoomInOut.
    m_vEye.x = eyeX;
    m_vEye.z = eyeHeight;
    K_GUARD_END(u"KOrvanDressUpDlg::SetZoomInCamera")
}

// Runs before each draw of the doll. The stored eye values jump straight to the chosen target;
// only the sideways position varies with the doll's turn.
void KOrvanDressUpDlg::DynamicZoomInOut() {
    K_GUARD_BEGIN
    if (m_adwTried[eTried_Riding]) {
        // On a mount the camera stands where the player's riding camera
        // stands for it; in any other case the eye stays.
        const KPlayerFace player = KPlayerFace::MainPlayer();
        const SITEMATTR* mount = player && m_nRideItemID ? SItemModelHooks::ItemRow(uint32_t(m_nRideItemID)) : nullptr;
        if (player) RidingCameraEye(player, mount, SDollCameraHooks::CameraAdjustMode() ? 1 : 0, m_vEye);
        return;
    }
    const float bodyOrHeadX = m_nCameraTarget == 1 ? m_fHeadEyeX : m_fBodyEyeX;
    const float bodyOrHeadZ = m_nCameraTarget == 1 ? m_fHeadEyeHeight : m_fBodyEyeHeight;
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    KVector3 bone = doll ? doll->GetBonePosition(8) : KVector3{0.0f, 0.0f, 0.0f};
    m_vEye.x = bodyOrHeadX;
    m_vEye.z = bodyOrHeadZ;
    // The eye swings sideways as the doll turns: at yaw 0 it is 1 below the bone's y, and at
    // 16384, a quarter turn, 0.5 above it.
    m_vEye.y = bone.y + 1.5f * std::sin(float(m_Preview.m_nYaw) / 65536.0f * 2.0f * 3.1415193f) - 1.0f;
    K_GUARD_END(u"KOrvanDressUpDlg::DynamicZoomInOut")
}

void KOrvanDressUpDlg::RenderPlayerDoll(const KPoint& at) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The reload and the camera come first: they are the room's own work
    // whether or not a device draws.
    if (!player || !LoadingPlayerDoll() || !m_Preview.m_pDoll) return;
    // The eye must be set before RenderDoll uses it below, and after the reload above, which can
    // change the camera values.
    DynamicZoomInOut();
    // The mount copies the doll's placement for each draw, because the doll may have been turned
    // since the last one.
    if (m_adwTried[eTried_Riding] && m_pRideActor && !m_pRideActor->m_bHide)
        DressRideForDraw(*m_pRideActor, *m_Preview.m_pDoll, player.GetAlphaLevel());
    if (!renderer) return;
    // The doll fades with the player, while the background and the finished picture use the
    // window's own alpha.
    m_Preview.m_pDoll->m_byAlphaLevel = player.GetAlphaLevel();
    const KBasicString background = BackgroundPicture(player.GetCharacterType());
    const uint8_t alpha = GetAlphaLevel(0);
    // The doll is drawn even while the main camera is zoomed in on the
    // player (which hides the pawns): the zoom's flag is off for the draw.
    const int32_t zoomed = SCharacterPawnHooks::HideAllPawns();
    SCharacterPawnHooks::SetHideAllPawns(0);
    m_Preview.RenderDoll(renderer, m_vEye, KVector3{0.0f, 0.0f, 0.0f}, kClearWord,
                         m_adwTried[eTried_Riding] ? m_pRideActor : nullptr, background.IsEmpty() ? nullptr : &background,
                         alpha);
    // Puts back the value read before the draw; otherwise the pawns in the world would show up
    // during the zoom.
    SCharacterPawnHooks::SetHideAllPawns(zoomed);
    m_Preview.DrawTexture(renderer, kSourceX, kSourceY, kSourceWidth, kSourceHeight, float(at.x + kDestX),
                          float(at.y + kDestY), alpha);
    K_GUARD_END(u"KOrvanDressUpDlg::RenderPlayerDoll")
}

void KOrvanDressUpDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // Tested at each draw, before anything is painted, so the room closes without showing a last
    // picture.
    if (ClosingRuleHolds()) {
        OnCancel();
        return;
    }
    // Mode 1 is what RenderChilds gets below while a cached picture is built; such a call goes to
    // the base and draws no live doll.
    if (mode == 1) return KDialogBase::RenderWindow(origin, mode);
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    // The back picture and the children go into the cached picture (each
    // child marked as drawn there); the doll is drawn over it, and the
    // recover and turn-forward buttons, which lie over the doll, are drawn
    // again live on top of it.
    if (!m_bCacheValid) {
        StartCache();
        KColor white{255, 255, 255, 255};
        DrawBackPicInCache(white);
        // The origin is (0, 0) because the children are drawn into the window's own picture, not
        // onto the screen.
        RenderChilds(KPoint{0, 0}, 1);
        EndCache();
    }
    // Tested again, since building the cache above need not have succeeded.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
    }
    RenderPlayerDoll(abs);
    for (KButtonBase* live : {m_pRecoverButton, m_pTurnForward})
        if (live) live->m_bCached = 0;
    RenderChilds(abs, mode);
    K_GUARD_END(u"KOrvanDressUpDlg::RenderWindow")
}

void KOrvanDressUpDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // Without an input manager the cursor stays at (-1, -1).
    KPoint cursor{-1, -1};
    if (CInputManager::Exists())
        cursor = KPoint{int32_t(CInputManager::Instance()->m_ptCursor.x), int32_t(CInputManager::Instance()->m_ptCursor.y)};
    auto held = [&cursor](KButtonBase* button) { return button && button->IsHeldDownAt(cursor); };
    // The held state is read anew at each tick, which makes the doll turn steadily while a button
    // is down.
    m_Preview.TickTurn(held(m_pTurnForward), held(m_pTurnBackward));
    m_Preview.TickEffects(elapsed);
    // A hidden mount has nothing to show, so its effects stand still until it is used again.
    if (m_pRideActor && !m_pRideActor->m_bHide) {
        KPlayerDollPreview::TickAttachedEmitters(*m_pRideActor, elapsed);
        m_pRideActor->TickEmitter(elapsed);
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanDressUpDlg::TickWindow")
}

// ---- mount, transformation, glow and growing weapons ---------------------------------------

STurnData* KOrvanDressUpDlg::TurnOfItem(uint32_t itemId, int32_t race, int32_t gender) {
    K_GUARD_BEGIN
    const SITEMATTR* row = SItemModelHooks::ItemRow(itemId);
    if (!row) return nullptr;
    // The item's argument 0, cut to 16 bits, and argument 1, cut to 8, select the transformation;
    // race and gender pick the variant.
    return STurnTryOnHooks::SkillTurn(uint16_t(row->GetArgument(0)), uint8_t(row->GetArgument(1)), race, gender);
    K_GUARD_END(u"KOrvanDressUpDlg::TurnOfItem")
}

// Can be called without a transformation, when it only clears the pointer. The entry in m_adwTried
// is left to the caller.
void KOrvanDressUpDlg::EndDollTurn() {
    K_GUARD_BEGIN
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    if (doll && !doll->m_bOwnSkeleton) {
        // Only the lowest byte, the alpha, is set, so no tint remains on the doll's own skeleton.
        const uint32_t untinted = 0x000000FFu;
        doll->TurnSkel(nullptr, &untinted);
    }
    m_pTriedTurn = nullptr;
    K_GUARD_END(u"KOrvanDressUpDlg::EndDollTurn")
}

// An empty result, with a null pRow, means no glow; SpawnGrowEffect refuses it. That is the answer
// for no record, an empty grow record, missing upgrade data or too low a level.
KOrvanDressUpDlg::STriedGrow KOrvanDressUpDlg::GrowEffectOf(const CCompItemData* worn, bool aboveLowest) {
    K_GUARD_BEGIN
    STriedGrow grow;
    if (!worn || SCharacterItemHooks::IsGrowWeaponEmpty(*worn)) return grow;
    const SGrowWeaponTurn* row = nullptr;
    KBasicString name;
    if (SCharacterItemHooks::GetUpgrateInfo(worn, row, name) != 0 || !row) return grow;
    const int32_t level = int32_t(SCharacterItemHooks::GrowWeaponLev(*worn));
    const int32_t lowest = SCharacterItemHooks::GrowTurnLowestLevel(*row);
    // With a lowest level of 10, level 10 already glows when aboveLowest is false but needs to be
    // 11 when it is true.
    if (aboveLowest ? level <= lowest : level < lowest) return grow;
    grow.unItemID = SSkillItemHooks::ItemIdOf(worn);
    grow.pRow = row;
    grow.strEmitter = name;
    return grow;
    K_GUARD_END(u"KOrvanDressUpDlg::GrowEffectOf")
}

int KOrvanDressUpDlg::SpawnGrowEffect(KActor* attachment, const STriedGrow& grow) {
    K_GUARD_BEGIN
    auto* mesh = dynamic_cast<KMeshActor*>(attachment);
    if (!mesh || mesh->IsDestroyed() || !grow.pRow) return 0;
    if (grow.strEmitter.IsEmpty() || grow.strEmitter == u"NONE") {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 1, u"KOrvanDressUpDlg: growing weapon %d has no glow name\n",
                                            int32_t(grow.unItemID));
        return 0;
    }
    // Clears the mesh's emitters and starts again from its default one, so that repeated calls
    // don't pile up glows.
    mesh->DestroyAllAttachEmitter();
    mesh->SpawnMeshDefaultAttachEmitter(0);
    const KVector3 offset = SCharacterItemHooks::GrowTurnVector1(*grow.pRow);
    const KVector3 scale = SCharacterItemHooks::GrowTurnVector2(*grow.pRow);
    KEmitterActor* emitter = mesh->SpawnAttachEmitter(grow.strEmitter, offset, scale, 1, 0);
    if (!emitter) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 1, u"KOrvanDressUpDlg: no glow emitter %s\n",
                                            grow.strEmitter.c_str());
        return 0;
    }
    // A new emitter must follow the weapon's hidden state, or a glow would hang in the air without
    // its weapon.
    emitter->SetHide(mesh->m_bHide);
    return 1;
    K_GUARD_END(u"KOrvanDressUpDlg::SpawnGrowEffect")
}

uint32_t KOrvanDressUpDlg::MountColour(const SITEMATTR& row, const CCompItemData* worn) {
    K_GUARD_BEGIN
    // The dye word holds the three dyes above its alpha byte.
    if (const uint32_t dyed = worn ? SCharacterPawnHooks::DyeColourOf(*worn) : 0; dyed & 0xFFFFFF00u) return dyed;
    // Arguments 2, 3 and 4 fill the bytes above a full alpha: 10, 20 and 30 give 0x1E140AFF.
    return 0xFFu | uint32_t(row.GetArgument(2) & 0xFF) << 8 | uint32_t(row.GetArgument(3) & 0xFF) << 16 |
           uint32_t(row.GetArgument(4) & 0xFF) << 24;
    K_GUARD_END(u"KOrvanDressUpDlg::MountColour")
}

// Gives the mount the doll's scale, position, rotation and matrices, so both stand as one. The
// shared key frame keeps rider and mount in step.
void KOrvanDressUpDlg::DressRideForDraw(KSkeletalMeshActor& ride, const KSkeletalMeshActor& doll, uint8_t playerAlpha) {
    K_GUARD_BEGIN
    if (!(ride.m_vScaleSize == doll.m_vScaleSize)) ride.SetScale(doll.m_vScaleSize);
    ride.m_byAlphaLevel = playerAlpha;
    ride.m_Pos = doll.m_Pos;
    ride.m_Rot = doll.m_Rot;
    ride.m_oActorCoords = doll.m_oActorCoords;
    ride.m_matWorld = doll.m_matWorld;
    ride.m_fCurKeyFrame = doll.m_fCurKeyFrame;
    K_GUARD_END(u"KOrvanDressUpDlg::DressRideForDraw")
}

// Follows a chain from the mount's argument 1 to a riding state, from there to a motion record,
// and takes motion 5 of its first weapon group. A break anywhere is logged and gives an empty
// name.
KBasicString KOrvanDressUpDlg::RidingMotionOf(const SITEMATTR& row) {
    K_GUARD_BEGIN
    auto missing = [&row](const char16_t* what) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"KOrvanDressUpDlg: mount %d has no riding %s\n",
                                            int32_t(row.unItemID), what);
        return KBasicString();
    };
    uint16_t ridingTurn = 0;
    const int32_t riding = STurnTryOnHooks::RidingTurn(uint16_t(row.GetArgument(1)), ridingTurn);
    if (riding == STurnTryOnHooks::eRiding_NoSkill) return missing(u"skill");
    if (riding == STurnTryOnHooks::eRiding_NoState) return missing(u"state");
    // The riding state names the rider's motion record in its turn column.
    SCHARACTERTYPE_MOTION_ATTR* motions = CCharacterMotionManager::Exists()
                                              ? CCharacterMotionManager::Instance()->GetCharacterTypeMotion(ridingTurn)
                                              : nullptr;
    // The count must be at least 6 before entry 5 can be read; the order of these tests keeps each
    // access behind its own check.
    if (!motions || motions->vecWeaponGroup.IsEmpty() || !motions->vecWeaponGroup[0] ||
        motions->vecWeaponGroup[0]->vecMotion.Count() < 6 || !motions->vecWeaponGroup[0]->vecMotion[5] ||
        motions->vecWeaponGroup[0]->vecMotion[5]->strAnimName.IsEmpty())
        return missing(u"motion");
    return motions->vecWeaponGroup[0]->vecMotion[5]->strAnimName;
    K_GUARD_END(u"KOrvanDressUpDlg::RidingMotionOf")
}

// Writes the eye only on success. Without a mount row, in the special camera mode, with an index
// outside 0 to 12 or without camera data it returns false, and the caller's eye stays.
bool KOrvanDressUpDlg::RidingCameraEye(KPlayerFace player, const SITEMATTR* mount, int32_t gmCamera, KVector3& eye) {
    K_GUARD_BEGIN
    if (!mount || mount->wClassify != kMountClass || gmCamera) return false;
    const int32_t index = mount->GetArgument(6);
    if (index < 0 || index > 12) return false;
    float point[3] = {};
    if (player.GetRidingCameraPosData(point, 1, index) != 0) return false;
    // Only the first and third values are used: (-60, 0, 12) gives an eye at (-60, -1.5, 16).
    eye = KVector3{point[0], -1.5f, point[2] + 4.0f};
    return true;
    K_GUARD_END(u"KOrvanDressUpDlg::RidingCameraEye")
}

// The skill and the model are checked before any member changes, so a refused mount leaves an
// earlier one in place. A missing riding state is no refusal here: the motion is then empty and
// the doll keeps its own.
bool KOrvanDressUpDlg::DressUpMount(const SITEMATTR& row, const CCompItemData* worn) {
    K_GUARD_BEGIN
    uint16_t ridingTurn = 0;
    if (STurnTryOnHooks::RidingTurn(uint16_t(row.GetArgument(1)), ridingTurn) == STurnTryOnHooks::eRiding_NoSkill) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"KOrvanDressUpDlg: mount %d has no riding skill\n",
                                            int32_t(row.unItemID));
        return false;
    }
    // Copies, because the renaming below changes them while the item's row is shared.
    KBasicString anim = row.strResourceName1, mesh = row.strResourceName2, material = row.strResourceName3;
    if (anim.IsEmpty() || anim == u"NONE" || mesh.IsEmpty() || mesh == u"NONE") {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"KOrvanDressUpDlg: mount %d has no model\n",
                                            int32_t(row.unItemID));
        return false;
    }
    if (!(row.dwItemUseFlag & kRaceBoundUse)) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        // A missing player or a type above 9 uses the names of type 0.
        const uint8_t type = player && player.GetCharacterType() <= 9 ? player.GetCharacterType() : 0;
        SCharacterItemHooks::AutoRenameItemResource(anim, type);
        SCharacterItemHooks::AutoRenameItemResource(mesh, type);
        SCharacterItemHooks::AutoRenameItemResource(material, type);
    }
    m_bRideRestriction = row.GetArgument(5) == 0 ? 1 : 0;
    m_strRideMotion = RidingMotionOf(row);
    SetRideItemID(int32_t(row.unItemID));
    // The mount's speed is its argument 0; DisableRiding sets it back to 0.
    SetRideSpeed(float(row.GetArgument(0)));
    if (KSkeletalMeshActor* doll = m_Preview.m_pDoll; doll && !m_strRideMotion.IsEmpty()) {
        doll->m_strDefaultMotion = m_strRideMotion;
        doll->m_strPlayMotion = m_strRideMotion;
    }
    // A window without its scene (no ride actor) keeps the values only.
    KSkeletalMeshActor* ride = m_pRideActor;
    if (!ride) return true;
    // One animation, one section with one material.
    if (!ride->m_pAnimResName)
        ride->m_pAnimResName = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    // Only the first mount adds a section. Later ones reuse it and just change the names.
    if (ride->m_vecpMeshSection.IsEmpty()) ride->AddSection(mesh, material);
    // Removes from the end, so the remaining indices don't shift and section 0 is the one that
    // stays.
    while (ride->m_vecpMeshSection.Count() > 1) {
        KSkeletalMeshSection* extra = ride->m_vecpMeshSection[ride->m_vecpMeshSection.Count() - 1];
        if (extra && !extra->IsDestroyed()) extra->Destroy();
        ride->m_vecpMeshSection.EraseAt(ride->m_vecpMeshSection.Count() - 1);
    }
    if (KSkeletalMeshSection* section = ride->m_vecpMeshSection[0]) {
        if (section->m_vecpSectionMaterialProp.IsEmpty())
            section->m_vecpSectionMaterialProp.PushBack(
                static_cast<KSkelMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity))));
        // The same trimming for materials, which leaves exactly one to rename.
        while (section->m_vecpSectionMaterialProp.Count() > 1) {
            KSkelMaterialProperity* extra = section->m_vecpSectionMaterialProp[section->m_vecpSectionMaterialProp.Count() - 1];
            if (extra && !extra->IsDestroyed()) extra->Destroy();
            section->m_vecpSectionMaterialProp.EraseAt(section->m_vecpSectionMaterialProp.Count() - 1);
        }
        section->m_strSkelMeshResname = mesh;
        if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(mesh);
        if (section->m_vecpSectionMaterialProp[0]) section->m_vecpSectionMaterialProp[0]->SetFullPkgName(material);
    }
    if (ride->m_pAnimResName) ride->m_pAnimResName->SetFullPkgName(anim);
    // Comes after the mesh, material and animation names are all set, since it fetches what they
    // name.
    ride->DirectQueryResource();
    ride->RefreshMeshSectionEffectAttachment();
    // The riding motion is the ride actor's idle motion too.
    if (!m_strRideMotion.IsEmpty()) {
        ride->m_strDefaultMotion = m_strRideMotion;
        ride->m_strPlayMotion = m_strRideMotion;
    }
    // It stands in no level: its animation is rebuilt here and its
    // resources marked held, so that it draws under the doll at once.
    ride->RestoreAnimation();
    ride->GetCurrentKeyFrame(0);
    ride->GetCurrentBonesCoords(0);
    ride->SetPossessResource(1);
    // The colour entry is made for the first mount and rewritten for each later one, so an old
    // mount's colour can't remain.
    if (ride->m_vecpMeshSectionColor.IsEmpty())
        ride->m_vecpMeshSectionColor.PushBack(
            static_cast<KSkelMeshSectionColor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMeshSectionColor))));
    if (KSkelMeshSectionColor* colour = ride->m_vecpMeshSectionColor[0]) {
        colour->m_bEnableMeshSectionColor = 1;
        colour->m_oMeshSectionColor = MountColour(row, worn);
    }
    // Shown only when model, motion and colour are complete; from here on the draw and the tick
    // include the mount.
    ride->m_bHide = 0;
    return true;
    K_GUARD_END(u"KOrvanDressUpDlg::DressUpMount")
}
