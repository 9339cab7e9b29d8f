// KPlayerBase: money (36/4 type 1, 64-bit gold and silver, the checks the
// shop, trade, merge, auction and mail windows use), key chips (32/9),
// battleground score, bonus and notices (29/72, 29/71, 29/68), the death
// report (type 14), the cloak colour (type 28), the actor mask (type 34),
// the PVP value, the chat ban (type 41), the sign-in flags and the look
// record's box and riding-camera queries.
#include <algorithm>

#include "MessageReader.h"
#include "PlayerProgressText.h"
#include "PlayerSteps.h"
#include "bridge/GameClientBridge.h"
#include "character/ModifyManager.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/KOrvanRaidMapDlg.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerBattle.h"
#include "base/CharacterPageHooks.h"
#include "base/PvpHooks.h"
#include "items/CompItemData.h"
#include "pawn/PlayerPawnState.h"
#include "render/KBoardTransition.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "team/PlayerTeamState.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

// Logs which handler got too few bytes and how many arrived. It doesn't stop anything itself, so
// each caller returns -1 right after it, before touching any state.
void DropMoneyShort(const char16_t* handler, const CMessageReader& payload) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                        u"%s: short message (%d bytes) dropped\n", handler, int32_t(payload.Size()));
}

// A change of a value told as a rise or a fall, with all 64 bits of the
// difference (a gold rise past 2^31 is shown whole).
void ShowChange(KPlayerBase& player, int64_t before, int64_t after, uint32_t riseText, uint32_t fallText) {
    // The smaller value is taken from the larger, so the amount shown is positive and the text id
    // alone carries the direction: 100 to 70 shows the fall text with 30. Equal values show
    // nothing, so a server resend of the same amount stays silent.
    if (after > before) PlayerProgress::Show(player, riseText, after - before);
    else if (after < before) PlayerProgress::Show(player, fallText, before - after);
}

}  // namespace

// ---------------------------------------------------------------- gold and silver

// 36/4 type 1: payload 9 the gold type (0 gold, 1 silver), 12 the new
// amount (i32, sign-extended).
int KPlayerBase::S2CSetGold(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t type = 0;
    int32_t amount = 0;
    // Both fields are read before anything is stored, so a short message leaves the old amount in
    // place.
    if (!payload.ReadAt(9, type) || !payload.ReadAt(12, amount)) {
        DropMoneyShort(u"KPlayerBase::S2CSetGold", payload);
        return -1;
    }
    // The choice below treats every non-zero type as silver, so without this check a type of 2 or
    // more would overwrite the silver.
    if (type > 1) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                            u"KPlayerBase::S2CSetGold: gold type %d refused\n", int32_t(type));
        return -1;
    }
    // A reference to the chosen member, so the store below writes the pawn's own gold or silver.
    // The old amount has to be copied out first, or the change shown would be zero.
    int64_t& money = type == 0 ? m_nGold : m_nSilver;
    const int64_t before = money;
    money = int64_t(amount);
    ShowChange(*this, before, money, type == 0 ? 50001 : 50063, type == 0 ? 50002 : 50064);
    // The refreshes come after the store because they are handed this pawn and may read the amount
    // from it. The mission step runs for gold alone, and the last call tells gold (14) from silver
    // (29).
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateBackpackUI(this);
    if (type == 0) UpdateMissionGoldState();
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, type == 0 ? 14 : 29);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetGold")
}

// Tells whether the pawn holds at least amount gold; the exact amount passes with remainder 0, and
// a negative amount is refused. With 500 held, 200 gives 1 and a remainder of 300, while 501 gives
// 0 and a remainder of 0. Both out pointers may be null. outSilver is filled whatever the result,
// from the main player and not from this pawn, with 0 when there is no main player.
int KPlayerBase::CheckSufficientGold(int64_t amount, int64_t* outRemainder, int64_t* outSilver) const {
    if (outSilver) *outSilver = s_pMainPlayer ? s_pMainPlayer->m_nSilver : 0;
    if (amount >= 0 && amount <= m_nGold) {
        if (outRemainder) *outRemainder = m_nGold - amount;
        return 1;
    }
    if (outRemainder) *outRemainder = 0;
    return 0;
}

// Same bounds as the gold check: zero and the exact sum held pass, a negative amount fails.
int KPlayerBase::CheckSufficientSilver(int64_t amount) const { return amount >= 0 && amount <= m_nSilver ? 1 : 0; }

// Picks the purse by goldType: 1 checks silver, any other value checks gold. outRemainder isn't
// written on every path: the non-strict gold check and a failed silver check leave it as it was,
// so the caller should set it beforehand.
int KPlayerBase::CheckSufficientGoldByGoldType(int64_t amount, int64_t* outRemainder, int32_t strict,
                                               int32_t goldType) const {
    K_GUARD_BEGIN
    if (goldType != 1) {
        // The strict path hands over to CheckSufficientGold, which also writes the remainder, 0 on
        // failure. The null says that the silver amount isn't wanted.
        if (strict) return CheckSufficientGold(amount, outRemainder, nullptr);
        return amount <= m_nGold ? 1 : 0;
    }
    if (!CheckSufficientSilver(amount)) return 0;
    if (outRemainder) *outRemainder = m_nSilver - amount;
    return 1;
    K_GUARD_END(u"KPlayerBase::CheckSufficientGoldByGoldType")
}

namespace {
// held + amount <= the cap, without the sum overflowing for a huge amount.
int FitsUnderMoneyCap(int64_t held, int64_t amount) {
    // The order of the tests matters: once amount is known to lie between 0 and the cap, cap -
    // amount can't overflow, whereas held + amount could. Were the cap 1000 with 900 held, 100
    // would fit (900 <= 900) and 101 would not (900 <= 899 fails).
    return amount >= 0 && amount <= KPlayerBase::kMoneyCap && held <= KPlayerBase::kMoneyCap - amount ? 1 : 0;
}
}  // namespace

int KPlayerBase::CanAddGold(int64_t amount) const { K_GUARD_BEGIN return FitsUnderMoneyCap(m_nGold, amount);  K_GUARD_END(u"KPlayerBase::CanAddGold") }
int KPlayerBase::CanAddSilver(int64_t amount) const { K_GUARD_BEGIN return FitsUnderMoneyCap(m_nSilver, amount);  K_GUARD_END(u"KPlayerBase::CanAddSilver") }

// Any type but 1 reads the gold, and the result is 1 in every case, so it says nothing about
// whether the type was a known one.
int KPlayerBase::GetGoldByGoldType(int64_t& out, int32_t goldType) const {
    out = goldType == 1 ? m_nSilver : m_nGold;
    return 1;
}

// ---------------------------------------------------------------- chips, scores, notices

// 32/9: payload 8 the new key-chip count.
int KPlayerBase::S2CSetKeyChip(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t count = 0;
    if (!message.ReadAt(8, count)) {
        DropMoneyShort(u"KPlayerBase::S2CSetKeyChip", message);
        return -1;
    }
    const uint8_t before = m_byKeyChip;
    m_byKeyChip = count;
    // The byte counts widen to 64 bits here, so a fall from 5 to 3 is told as 2 and doesn't wrap
    // as a byte would.
    ShowChange(*this, before, count, 18820, 18821);
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, 16);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetKeyChip")
}

// 29/72: payload 8 the new battle score (unsigned).
int KPlayerBase::S2CSetBattleScore(CMessageReader& message) {
    K_GUARD_BEGIN
    uint32_t score = 0;
    if (!message.ReadAt(8, score)) {
        DropMoneyShort(u"KPlayerBase::S2CSetBattleScore", message);
        return -1;
    }
    // Kept unsigned until ShowChange widens it to 64 bits, so a score above 2^31, such as
    // 3000000000, is still compared as a positive number.
    const uint32_t before = TeamState().m_dwBattleScore;
    TeamState().m_dwBattleScore = score;
    ShowChange(*this, before, score, 59201, 59202);
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, 25);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetBattleScore")
}

// 29/71: payload 8 the new bonus.
int KPlayerBase::S2CSetBonus(CMessageReader& message) {
    K_GUARD_BEGIN
    int32_t bonus = 0;
    if (!message.ReadAt(8, bonus)) {
        DropMoneyShort(u"KPlayerBase::S2CSetBonus", message);
        return -1;
    }
    const int32_t before = m_nBonus;
    m_nBonus = bonus;
    // The character window's battle record reads the record's bonus: keep
    // it the value sent.
    m_CharRecord.dwBonusPoint = uint32_t(bonus);
    ShowChange(*this, before, bonus, 20314, 20313);
    // Runs after both copies of the bonus are stored, so a page redrawn here can find the new
    // value in either.
    SCharacterPageHooks::UpdateShownLifeSkillDetail();
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, 26);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetBonus")
}

// 29/68: payload 10 the notice kind, 12 the actor's object id.
int KPlayerBase::S2CBattleGroundMessageNotify(CMessageReader& message) {
    K_GUARD_BEGIN
    uint16_t kind = 0;
    uint64_t actorId = 0;
    if (!message.ReadAt(10, kind) || !message.ReadAt(12, actorId)) {
        DropMoneyShort(u"KPlayerBase::S2CBattleGroundMessageNotify", message);
        return -1;
    }
    KActor* actor = nullptr;
    // The 64-bit id goes to the bridge as its low and high halves: 0x0000000200000005 is passed as
    // 5 and 2. Any result but 1 resets the pointer to null, so the cases below need to test for
    // null alone.
    if (GameClientBridge* bridge = KOrvansController::s_pBridge)
        if (bridge->FindKActor(uint32_t(actorId), uint32_t(actorId >> 32), &actor) != 1) actor = nullptr;
    // The board of kind 1 needs no actor and is shown even when the lookup failed; kinds 0 and 2
    // do nothing without one. An unknown kind is ignored and still returns 0, as the message
    // itself was well formed.
    switch (kind) {
        case 0:
            if (actor) {
                // Any pawn's name: a player's or a monster's.
                auto* pawn = dynamic_cast<KPawnBase*>(actor);
                const KBasicString name = pawn ? pawn->m_strNickName : KBasicString();
                // The current enemy pawn gets its own text, anyone else the general one. An actor
                // that isn't a pawn is still announced, with an empty name.
                PlayerProgress::Show(*this, actor == GetEnemyPawn() ? 58001 : 1207, name);
            }
            break;
        case 1: ShowBattleSideBoard(*this); break;
        case 2:
            // The actor's place pinged on the minimap and the raid map.
            if (actor && KWindowManager::Exists()) {
                // The position is cut to whole units before it becomes a float again, so 12.7 is
                // pinned at 12.
                const float x = float(int32_t(actor->m_Pos.x)), y = float(int32_t(actor->m_Pos.y));
                KWindowManager* windows = KWindowManager::Instance();
                // Each map is looked up on its own, so a map dialog that isn't found doesn't keep
                // the other from getting its icon.
                if (auto* map = windows->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind)) map->AddCircleIcon(2, x, y, 3.0f);
                if (auto* raid = windows->FindDialog<KOrvanRaidMapDlg>(KOrvanRaidMapDlg::kKind))
                    raid->AddCircleIcon(uint32_t(actorId), uint32_t(actorId >> 32), x, y, 2, 3.0f);
            }
            break;
        default: break;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBattleGroundMessageNotify")
}

// ---------------------------------------------------------------- small states

// 36/4 type 14: the pawn died.
int KPlayerBase::S2CDeadTime(CMessageReader& payload) {
    K_GUARD_BEGIN
    (void)payload;
    // Ends whatever runs in skill slots 0 to 4 before the death motion is set at the end, which is
    // reached for the main player and for other pawns alike.
    for (int32_t slot = 0; slot < 5; ++slot) SkillDirectFinish(slot);
    if (m_pController) m_pController->SetCurrentType(129, 255, 0.0f);
    // When another pawn dies, the main player stops following it if it was the follow target. The
    // test for id 0 keeps a pawn without an id from matching a follow target of 0, which would
    // stop an unrelated follow.
    if (!m_bMainPlayer) {
        if (s_pMainPlayer && s_pMainPlayer != this)
            if (KMainPlayerController* main = MainControllerOf(*s_pMainPlayer))
                if (main->GetFollowTargetUID() == m_qwObjectId && m_qwObjectId != 0) main->StopFollow();
    } else if (!GetGameFunctionFlag(0, 37)) {
        // The guide tip is for the main player's own death and is skipped once function flag 37 of
        // group 0 is set; the same 37 is passed to the tip. Without the string manager the tip
        // pops with an empty text.
        if (KOrvanGuideTipDlg* tips = KOrvansWindowManager::s_pGuideTipDlg) {
            KBasicString text;
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(14150, text);
            tips->PopTip(37, 65032, text, 0);
        }
    }
    SetMotion(4, 0.0, 1, 0.3f);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CDeadTime")
}

// 36/4 type 28: payload 9-11 the colour bytes, 12 the position (only the
// cloak's, 12, is handled).
int KPlayerBase::S2CUpdateColorInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t colour[3] = {}, position = 0;
    if (!payload.ReadAt(9, colour[0]) || !payload.ReadAt(10, colour[1]) || !payload.ReadAt(11, colour[2]) ||
        !payload.ReadAt(12, position)) {
        DropMoneyShort(u"KPlayerBase::S2CUpdateColorInfo", payload);
        return -1;
    }
    constexpr int32_t kCloakPosition = 12;
    // Another position isn't an error: the message is accepted with 0 and changes nothing.
    if (position != kCloakPosition) return 0;
    CCompItemData* record = nullptr;
    // 100 is the result taken as an item found in the cloak's place. Its record is dyed as well,
    // so the item and the pawn agree; with no such item the pawn's cloak colour is still set
    // below.
    if (GetDollEquip(kCloakPosition, record) == 100 && record) record->SetDyeColor(colour[0], colour[1], colour[2]);
    // The low byte is fixed at 0xFF and the three colour bytes follow upward: 0x11, 0x22, 0x33
    // become 0x332211FF.
    SetCloakColor(0xFFu | uint32_t(colour[0]) << 8 | uint32_t(colour[1]) << 16 | uint32_t(colour[2]) << 24);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateColorInfo")
}

// 36/4 type 34: payload 9 the flag.
int KPlayerBase::S2CSetActorMask(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t flag = 0;
    if (!payload.ReadAt(9, flag)) {
        DropMoneyShort(u"KPlayerBase::S2CSetActorMask", payload);
        return -1;
    }
    // Any non-zero flag selects 0x8080; zero restores the full mask 0xFFFF.
    PawnState().m_wActorMask = flag ? 0x8080 : 0xFFFF;
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetActorMask")
}

// Clamps the value to plus or minus kPVPLimit, recolours the pawn if the switch is on, then stores
// the value in both places whether the switch is on or not.
void KPlayerBase::SetPVPInfo(int32_t value) {
    K_GUARD_BEGIN
    const int32_t v = std::clamp(value, -kPVPLimit, kPVPLimit);
    // Taken before the stores at the end, since the recolouring depends on crossing from negative
    // to non-negative. Going from -5 to 3 clears the villain tint; going from 3 to 8 leaves the
    // colour alone.
    const int32_t before = GetPVPInfo();
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPVPBLENDCOLOR)) {
        if (before < 0 && v >= 0) {
            SetPVPColor(0, 255);
            PawnState().m_bEvilTint = 0;
        }
        // Runs for every negative value, not just on the crossing, because a further fall can
        // change the title. A negative value without a title gets the same colour call as the
        // reset above.
        if (v < 0) {
            // The villain title record (its id and level) is the tint's value.
            uint8_t record[4] = {};
            const bool title = SPvpHooks::EvilTitle(v, record) != 0;
            // The four bytes are joined lowest first, so a record of 1, 2, 0, 0 gives 0x0201, or
            // 513.
            const uint32_t colour = uint32_t(record[0]) | uint32_t(record[1]) << 8 | uint32_t(record[2]) << 16 |
                                    uint32_t(record[3]) << 24;
            SetPVPColor(title ? 1 : 0, title ? colour : 255);
            PawnState().m_bEvilTint = title ? 1 : 0;
        }
    }
    // One prestige: the name plate and the state page read it as the spawn
    // left it in the character record.
    m_wPVPInfo = uint16_t(int16_t(v));
    m_CharRecord.nPVPValue = v;
    K_GUARD_END(u"KPlayerBase::SetPVPInfo")
}

// 36/4 type 41: payload 9 the ban state, 12 the seconds left (unsigned).
int KPlayerBase::S2CSetChatBan(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t state = 0;
    uint32_t seconds = 0;
    if (!payload.ReadAt(9, state) || !payload.ReadAt(12, seconds)) {
        DropMoneyShort(u"KPlayerBase::S2CSetChatBan", payload);
        return -1;
    }
    // The message is checked for length first, so a short one is logged and refused for any pawn,
    // but the ban itself applies to the main player alone.
    if (!m_bMainPlayer) return 0;
    SetChatBan(state, double(seconds));
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetChatBan")
}

// ---------------------------------------------------------------- look-record queries

namespace {

// The look record of the pawn's character type, or false (logged) when the
// table has none: a server's character type is outside input.
bool LookRecord(KPlayerBase& player, SPCAttrData& look, const char16_t* query) {
    // A negative result means no record. A missing manager ends in the same log line and the same
    // false, so callers have one failure to handle.
    if (CPlayerAttrManager::Exists() && CPlayerAttrManager::Instance()->GetSkelMeshData(player.GetCharacterType(), look) >= 0)
        return true;
    CLogManager::Instance()->LogMessage(LOG_ERROR, PlayerProgress::kLogCategory,
                                        u"KPlayerBase::%s: no look record of character type %d\n", query,
                                        int32_t(player.GetCharacterType()));
    return false;
}

}  // namespace

// Gives the box packed in two words, for the pawn on foot or for the mount it rides. The output is
// zeroed first, so after a -1 the caller holds an empty box and not stale numbers.
int KPlayerBase::GetDefaultBoundingBoxData(uint32_t out[2], int32_t riding, int32_t mountIndex) {
    K_GUARD_BEGIN
    out[0] = out[1] = 0;
    SPCAttrData look;
    if (!LookRecord(*this, look, u"GetDefaultBoundingBoxData")) return -1;
    // On foot mountIndex is ignored. When riding, an index outside 0 to 12 falls back to entry 0,
    // which keeps the array access in range.
    const SBoundingBoxData& box =
        !riding ? look.m_oBoxData : look.m_aRideBox[mountIndex >= 0 && mountIndex <= 12 ? mountIndex : 0];
    // Height goes in the low half and width in the high half: height 20 and width 10 pack to
    // 0x000A0014. The overload below unpacks in this same order, so the two must change together.
    out[0] = uint32_t(box.wHeight) | uint32_t(box.wWidth) << 16;
    out[1] = uint32_t(box.wValue3) | uint32_t(box.wValue4) << 16;
    return 0;
    K_GUARD_END(u"KPlayerBase::GetDefaultBoundingBoxData")
}

// Splits the packed form into height, width and the two remaining values. When the pawn has no
// look record it falls back to the base pawn's box, so unlike the packed form it reports no
// failure.
void KPlayerBase::GetDefaultBoundingBoxData(uint16_t out[4], int32_t riding, int32_t mountIndex) {
    K_GUARD_BEGIN
    uint32_t packed[2] = {};
    if (GetDefaultBoundingBoxData(packed, riding, mountIndex) != 0) {
        KPawnBase::GetDefaultBoundingBoxData(out, riding, mountIndex);
        return;
    }
    out[0] = uint16_t(packed[0]);
    out[1] = uint16_t(packed[0] >> 16);
    out[2] = uint16_t(packed[1]);
    out[3] = uint16_t(packed[1] >> 16);
    K_GUARD_END(u"KPlayerBase::GetDefaultBoundingBoxData")
}

// Copies the camera offset for the mount, or zeros with -1 when there is no look record.
int KPlayerBase::GetRidingCameraPosData(float out[3], int32_t riding, int32_t mountIndex) {
    K_GUARD_BEGIN
    out[0] = out[1] = out[2] = 0.0f;
    SPCAttrData look;
    if (!LookRecord(*this, look, u"GetRidingCameraPosData")) return -1;
    // There is no separate camera for a pawn on foot: not riding uses entry 0, the same one that
    // an index outside 0 to 12 falls back to.
    const int32_t index = riding && mountIndex >= 0 && mountIndex <= 12 ? mountIndex : 0;
    const SRideCameraPos& camera = look.m_aRideCamera[index];
    out[0] = camera.x;
    out[1] = camera.y;
    out[2] = camera.z;
    return 0;
    K_GUARD_END(u"KPlayerBase::GetRidingCameraPosData")
}


