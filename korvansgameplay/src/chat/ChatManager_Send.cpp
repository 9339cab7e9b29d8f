// Sending chat lines (main type 20, the chat type as sub command) and the
// flood check in front of them.
#include <algorithm>
#include <vector>

#include <cmath>

#include "bridge/GameMessage.h"
#include "chat/BlacksManager.h"
#include "chat/ChatManager.h"
#include "chat/IgnoreWordManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "chat/PlayerChatState.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "ui/KOrvansWindowManager.h"
#include "core/KException.h"
#include "base/StringInfoManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/MotionManager.h"
#include "scene/KLevel.h"
#include "ui/KItemLinkText.h"
#include "world/MapManager.h"

namespace {
constexpr uint8_t kChatMainType = 20;
// The largest count that the single length byte of a message can carry.
constexpr int32_t kMaxChatUnits = 255;
// Tighter than the general limit: a text of 200 units passes C2SProcessChat, but the group and
// whisper builders refuse it without a message. The range builder does not apply this limit.
constexpr int32_t kMaxGroupUnits = 128;
constexpr int32_t kMaxTargetUnits = 16;
// 16 characters and at least one zero, the same width as the name field of a received line.
constexpr int32_t kTargetFieldUnits = 17;
constexpr size_t kMaxRangeRecipients = 25;
constexpr float kRangeHalfExtent = 150.0f;
// The square of kRangeHalfExtent, so distances can be compared without a root. The two must change
// together, or the search box no longer fits the circle.
constexpr float kRangeSquared = 22500.0f;
constexpr int32_t kMaxSendsPerWindow = 5;
constexpr float kFloodWindowSeconds = 5.0f;
constexpr int32_t kSkeletalClassKind = 2;
constexpr uint32_t kClosedChannelMessage = 5028;
constexpr uint32_t kWhisperSelfMessage = 5025;
constexpr uint32_t kFloodMessage = 5031;
constexpr uint32_t kBlockedTargetMessage = 5003;
constexpr uint32_t kBattleMessageLeaderMessage = 4705;
constexpr uint32_t kTimedBanString = 5057;
constexpr uint32_t kEndlessBanMessage = 5058;

template <class... A>
void ShowChatMessage(uint32_t id, const A&... args) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, args...);
}

// The maps of instance type 1 and 12 (the country war's).
bool OnWarLikeMap() {
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    // Without a player or map data the answer is no, so channels stay open and battle messages
    // unchecked.
    const SMapData* map = player ? player->m_pNowMapData : nullptr;
    return map && (map->m_eInstanceType == 1 || map->m_eInstanceType == 12);
}

// Map, whisper, trade and guild chat are closed there: the line is refused
// with a message.
bool ClosedOnThisMap(uint8_t chatType) {
    // The type is tested before the map, so the message is shown only for a line that is really
    // refused.
    if (chatType != eChannel_Map && chatType != eChannel_Private && chatType != eChannel_Trade &&
        chatType != eChannel_Guild)
        return false;
    if (!OnWarLikeMap()) return false;
    ShowChatMessage(kClosedChannelMessage);
    return true;
}

// The chat ban of the main player: true (with its message) when the line
// may not go out. Only the player's own channels are banned.
bool BannedFromChat(uint8_t chatType) {
    switch (chatType) {
    case eChannel_Range:
    case eChannel_Map:
    case eChannel_Team:
    case eChannel_Raid:
    case eChannel_Private:
    case eChannel_Trade:
    case eChannel_Guild: break;
    // Types outside the list pass without a look at the ban state.
    default: return false;
    }
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return false;
    // State 1 is the ban that runs out, with its remaining seconds in m_dChatBanTime; state 2 has
    // no end and ignores that time.
    if (player->ChatState().m_byChatBanState == 1) {
        const double t = player->ChatState().m_dChatBanTime;
        // The seconds are split for display: 3725.0 gives 62 minutes and 5 seconds, and the format
        // receives 1, 2 and 5.
        const int32_t minutes = int32_t(t / 60.0);
        const int32_t seconds = int32_t(std::llround(t) % 60);
        KBasicString format;
        if (CStringInfoManager::Exists() && CStringInfoManager::Instance()->GetStringInfoData(kTimedBanString, format, 1) == 0) {
            KBasicString line;
            line.sprintf(format.c_str(), minutes / 60, minutes % 60, seconds);
            CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
        }
        // The line is refused even when the text could not be fetched; only the message is lost.
        return true;
    }
    if (player->ChatState().m_byChatBanState == 2) {
        ShowChatMessage(kEndlessBanMessage);
        return true;
    }
    return false;
}

// Writes one 16-bit value per unit and a closing zero. The length bytes in the message heads do
// not count that zero.
void WriteText(CMessageWriter& message, const KBasicString& text) {
    for (int32_t i = 0; i < text.Length(); ++i) message.WriteU16(uint16_t(text.c_str()[i]));
    message.WriteU16(0);
}
}  // namespace

// Returns 0 and counts the send, or 1 with a message when it is refused. C2SProcessChat does not
// call this, so whoever wants the limit must ask here first.
int CChatManager::CheckOverFrequency() {
    K_GUARD_BEGIN
    if (m_nSendCount <= kMaxSendsPerWindow) {
        ++m_nSendCount;
        return 0;
    }
    ShowChatMessage(kFloodMessage);
    // Each refusal starts the five seconds again, so someone who keeps trying at shorter intervals
    // stays refused.
    m_fFloodTimer = kFloodWindowSeconds;
    return 1;
    K_GUARD_END(u"CChatManager::CheckOverFrequency")
}

// Runs the flood window down and clears the count when it ends. The window is fixed, not sliding:
// it restarts by itself whether or not anything was sent, and time past its end is not carried
// over.
void CChatManager::Tick(double elapsedSeconds, int32_t) {
    K_GUARD_BEGIN
    m_fFloodTimer -= float(elapsedSeconds);
    if (m_fFloodTimer < 0.0f) {
        m_nSendCount = 0;
        m_fFloodTimer = kFloodWindowSeconds;
    }
    K_GUARD_END(u"CChatManager::Tick")
}

// The way out for a line: length check, masking, ban check, then a builder chosen by channel. Each
// failure gives -1, so a result of 0 means that the message was handed on.
int CChatManager::C2SProcessChat(const KBasicString& text, uint8_t chatType, const KBasicString& target) {
    K_GUARD_BEGIN
    if (text.IsEmpty() || text.Length() > kMaxChatUnits) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug: CChatManager::C2SProcessChat() Word>MAX");
        return -1;
    }
    // Forbidden words are masked; an item link leaves packed as it came and
    // the masked text around it is joined back to it.
    KBasicString outgoing;
    if (MaskWithItemLink(text, outgoing) != 0) return -1;
    if (BannedFromChat(chatType)) return -1;
    // A builder's refusal is the line's: the caller keeps the text.
    switch (chatType) {
    case eChannel_Range: return C2GSProcessChat_SendRange(chatType, outgoing);
    case eChannel_Map:
    // Map and trade lines go to the game server, while the group types below go to the center
    // server. The route also decides whether SendGroupLine checks battle messages.
    case eChannel_Trade: return C2GSProcessChat_SendGroup(chatType, outgoing);
    case eChannel_Private: return C2CSProcessChat_SendPrivate(chatType, outgoing, target);
    case eChannel_Team:
    case eChannel_Raid:
    case eChannel_Guild:
    case eChannel_CountryWar:
    case eChannel_BattleLobby:
    case eChannel_BattleTeam:
    case eChannel_Type176:
    case eChannel_Type192:
    case eChannel_GMHelp:
    case eChannel_CountryWarCom: return C2CSProcessChat_SendGroup(chatType, outgoing);
    // The receiver also knows eChannel_Type96 and the two echo types; they have no case here, so a
    // line sent with one of them is refused.
    default:
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG:C2SProcessChat ERROR, Type=%d", int32_t(chatType));
        return -1;
    }
    K_GUARD_END(u"CChatManager::C2SProcessChat")
}

// On the war-like maps a battle message needs a team leader or a raid, and
// a line carries at most one: false (4705) when the line may not go out,
// else true with the text to send.
bool CChatManager::BattleMessagesAllowed(const KBasicString& text, KBasicString& out) const {
    K_GUARD_BEGIN
    out = text;
    // Elsewhere the text goes out as it is, without a search for battle messages.
    if (!OnWarLikeMap()) return true;
    int32_t found = 0;
    KBasicString cut;
    // The two results differ: found tells that there is at least one battle message, which calls
    // for the leader or raid test, while limited tells that there was a second and cut holds the
    // shortened text.
    const int limited = LimitBattleMessages(text, cut, found);
    if (found) {
        const bool leader = CTeamManager::Exists() && CTeamManager::Instance()->IsLeader();
        const bool raid = CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid();
        if (!leader && !raid) {
            ShowChatMessage(kBattleMessageLeaderMessage);
            return false;
        }
    }
    if (limited) out = cut;
    return true;
    K_GUARD_END(u"CChatManager::BattleMessagesAllowed")
}

// Shared by both group routes. The closed channel test comes first, so such a line is refused
// before any battle message is looked for.
int CChatManager::SendGroupLine(uint8_t route, uint8_t chatType, const KBasicString& text) {
    K_GUARD_BEGIN
    if (ClosedOnThisMap(chatType)) return -1;
    // The copy is needed for the game route, where the condition below stops early and
    // BattleMessagesAllowed never fills the line.
    KBasicString line = text;
    if (route == eDestServerType_Center && !BattleMessagesAllowed(text, line)) return -1;
    // Measured after the cut, so a text of 200 units whose second battle message shortened it to
    // 60 may still go out.
    if (line.Length() > kMaxGroupUnits) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, route, kChatMainType, chatType);
    message.WriteU8(uint8_t(line.Length()));
    message.WriteU8(0);
    WriteText(message, line);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CChatManager::SendGroupLine")
}

// With the game route SendGroupLine skips the battle message check.
int CChatManager::C2GSProcessChat_SendGroup(uint8_t chatType, const KBasicString& text) {
    K_GUARD_BEGIN
    return SendGroupLine(eDestServerType_Game, chatType, text);
    K_GUARD_END(u"CChatManager::C2GSProcessChat_SendGroup")
}

int CChatManager::C2CSProcessChat_SendGroup(uint8_t chatType, const KBasicString& text) {
    K_GUARD_BEGIN
    return SendGroupLine(eDestServerType_Center, chatType, text);
    K_GUARD_END(u"CChatManager::C2CSProcessChat_SendGroup")
}

// Refuses, in this order, a closed channel, a bad target name, a blacklisted target, the player's
// own name and a text that is too long. Nothing is written until all of these have passed.
int CChatManager::C2CSProcessChat_SendPrivate(uint8_t chatType, const KBasicString& text, const KBasicString& target) {
    K_GUARD_BEGIN
    if (ClosedOnThisMap(chatType)) return -1;
    // A longer name would leave no room for the closing zero in the 17-unit field.
    if (target.IsEmpty() || target.Length() > kMaxTargetUnits) return -1;
    SBlackData* blocked = nullptr;
    if (CBlacksManager::Exists() && CBlacksManager::Instance()->FindBlackByName(target, &blocked) >= 0) {
        // The message names the entry as the black list holds it, and falls back to the typed name
        // if no entry was handed back.
        ShowChatMessage(kBlockedTargetMessage, blocked ? blocked->m_strName : target);
        return -1;
    }
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (player && player->m_strName == target) {
        ShowChatMessage(kWhisperSelfMessage);
        return -1;
    }
    if (text.Length() > kMaxGroupUnits) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, kChatMainType, chatType);
    message.WriteU8(uint8_t(text.Length()));
    // With the length byte these make four bytes before the target, so the field starts at offset
    // 4 like the name in a received payload. A text of 5 units gives 50 bytes after the header.
    for (int i = 0; i < 3; ++i) message.WriteU8(0);
    // The units after the terminator are zero too: nothing of memory leaves.
    for (int32_t i = 0; i < kTargetFieldUnits; ++i)
        message.WriteU16(i < target.Length() ? uint16_t(target.c_str()[i]) : 0);
    WriteText(message, text);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CChatManager::C2CSProcessChat_SendPrivate")
}

namespace {

// The nearest kMaxRangeRecipients of the players offered, as a stable sort
// of all of them by distance would give: while no more are offered, they
// stay in the order offered; past that, the nearest come first, the order
// offered breaking ties. Only the current nearest are kept (a heap whose
// top is the farthest of them), so a crowd costs no list of its own.
class CNearestPlayers {
public:
    // Works in two phases: the first 25 offers are stored in arrival order, and from the 26th on
    // the array is a heap in which a nearer player replaces the farthest.
    void Offer(uint64_t id, float squared) {
        const SCandidate c{id, squared, m_nOffered++};
        if (c.order < int32_t(kMaxRangeRecipients)) {
            m_aKept[c.order] = c;
            return;
        }
        // True once only, at the 26th offer, when the array is full and still in arrival order.
        // The heap calls below depend on it.
        if (c.order == int32_t(kMaxRangeRecipients)) std::make_heap(m_aKept, m_aKept + kMaxRangeRecipients, Before);
        // The top is the farthest one kept. At equal distance the newcomer has the higher order
        // and loses, so the earlier player stays.
        if (!Before(c, m_aKept[0])) return;
        // Moves the farthest into the last slot, which the newcomer then overwrites before the
        // heap is restored. All heap calls must use the same Before.
        std::pop_heap(m_aKept, m_aKept + kMaxRangeRecipients, Before);
        m_aKept[kMaxRangeRecipients - 1] = c;
        std::push_heap(m_aKept, m_aKept + kMaxRangeRecipients, Before);
    }
    void Take(std::vector<uint64_t>& ids) {
        const size_t kept = std::min(size_t(m_nOffered), kMaxRangeRecipients);
        // With 25 offers or fewer the array never became a heap, so sorting is skipped and arrival
        // order stays. After a sort it is no longer a heap, so Offer must not follow.
        if (size_t(m_nOffered) > kMaxRangeRecipients) std::sort_heap(m_aKept, m_aKept + kept, Before);
        ids.reserve(kept);
        for (size_t k = 0; k < kept; ++k) ids.push_back(m_aKept[k].id);
    }

private:
    struct SCandidate {
        uint64_t id;
        float squared;
        int32_t order;
    };
    // The arrival number breaks ties, so no two candidates rank equal: distance 100 with order 3
    // comes before distance 100 with order 7.
    static bool Before(const SCandidate& a, const SCandidate& b) {
        return a.squared < b.squared || (!(b.squared < a.squared) && a.order < b.order);
    }
    // Not initialised; only the first m_nOffered entries, up to 25, hold values.
    SCandidate m_aKept[kMaxRangeRecipients];
    int32_t m_nOffered = 0;
};

}  // namespace

std::vector<uint64_t> CChatManager::RangeRecipients() {
    K_GUARD_BEGIN
    std::vector<uint64_t> ids;
    KPlayerBase* self = KPlayerBase::s_pMainPlayer;
    KLevelBase* level = self ? self->m_pLevel : nullptr;
    // Without a player or level the list is empty, and C2GSProcessChat_SendRange still sends the
    // line with a recipient count of 0.
    if (!level) return ids;
    KOBB box;
    box.m_vBoxCenter = box.m_vLocalCenter = box.m_vWorldCenter = self->m_Pos;
    // Half extents, so the box is 300 on each side. It also bounds the height, which the distance
    // test below leaves out.
    box.m_vExtent = KVector3{kRangeHalfExtent, kRangeHalfExtent, kRangeHalfExtent};
    // The players among the skeletal actors over the box, on the ground
    // within the range, read once each as the octree walks them (no list of
    // the box's actors is made). The speaker's own actor is one of them
    // (distance 0): the server echoes the line to the speaker through it.
    const KVector3 at = self->m_Pos;
    CNearestPlayers nearest;
    level->m_Octree.VisitActorsByRegion(box, 1, [&](KActor* actor) {
        // Both kinds are tested before the cast to KPawnBase further down, because the octree
        // hands over plain actors.
        if (actor->GetClassKind() != kSkeletalClassKind || actor->GetActorKind() != KPlayerBase::kPlayerActorKind)
            return;
        const float dx = actor->m_Pos.x - at.x, dy = actor->m_Pos.y - at.y;
        const float squared = dx * dx + dy * dy;
        // Trims the corners of the box: an actor 120 away on both axes gives 28800 and is left
        // out. An actor at exactly 150 is out as well.
        if (squared < kRangeSquared) nearest.Offer(static_cast<KPawnBase*>(actor)->GetObjectID(), squared);
    });
    nearest.Take(ids);
    return ids;
    K_GUARD_END(u"CChatManager::RangeRecipients")
}

// Unlike the other builders, this one puts the receivers' ids into the message itself.
int CChatManager::C2GSProcessChat_SendRange(uint8_t chatType, const KBasicString& text) {
    K_GUARD_BEGIN
    KBasicString line;
    if (!BattleMessagesAllowed(text, line)) return -1;
    const std::vector<uint64_t> recipients = RangeRecipients();
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kChatMainType, chatType);
    message.WriteU8(uint8_t(line.Length()));
    // Fits a byte because RangeRecipients returns at most 25 ids.
    message.WriteU8(uint8_t(recipients.size()));
    // Fills the head up to four bytes before the ids. Three recipients and 5 characters give 4 +
    // 24 + 12 bytes, then two zero units, 44 bytes after the header.
    message.WriteU16(0);
    for (uint64_t id : recipients) message.WriteU64(id);
    WriteText(message, line);
    // A second zero unit after the one WriteText has written; the other builders do not add it.
    message.WriteU16(0);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CChatManager::C2GSProcessChat_SendRange")
}

// Looks for battle messages, written as \S, a name or code, and a backslash. Returns 1 only when a
// second one made it cut the text; found is set from the first one on.
int CChatManager::LimitBattleMessages(const KBasicString& text, KBasicString& out, int32_t& found) const {
    K_GUARD_BEGIN
    out = text;
    found = 0;
    const std::u16string_view view = text.View();
    size_t open = view.find(u'\\');
    size_t firstClose = std::u16string_view::npos;
    const CMotionManager* motions = CMotionManager::Exists() ? CMotionManager::Instance() : nullptr;
    // Takes what stands between two backslashes, without them. Without a motion manager nothing
    // matches, so no text is ever limited.
    auto isBattleMessage = [&](std::u16string_view candidate) {
        if (!motions || candidate.size() < 2 || candidate[0] != u'S') return false;
        const std::u16string_view rest = candidate.substr(1);
        for (int32_t i = 0; i < motions->GetMotionCount(); ++i) {
            const SMotionData* row = motions->GetMotionDataByIndex(i);
            if (!row || row->m_byKind != eMotionKind_BattleMessage) continue;
            // Either the name or the code of a battle message row will do, but it has to match
            // everything after the S.
            if (rest == row->m_strName.View() || rest == row->m_strCode.View()) return true;
        }
        return false;
    };
    while (open != std::u16string_view::npos) {
        const size_t close = view.find(u'\\', open + 1);
        if (close == std::u16string_view::npos) break;
        if (isBattleMessage(view.substr(open + 1, close - open - 1))) {
            if (!found) {
                found = 1;
                firstClose = close;
            } else {
                if (view.size() > size_t(kMaxChatUnits)) return 0;
                // Keeps the text through the closing backslash of the first battle message and
                // drops all that follows. If x and y are battle messages, a\Sx\b\Sy\c becomes
                // a\Sx\, so the b goes too.
                out.Assign(view.data(), int32_t(firstClose + 1));
                return 1;
            }
        }
        // A closing backslash also serves as the next opening one, so the text between two codes
        // is tested as well and simply fails to match.
        open = close;
    }
    return 0;
    K_GUARD_END(u"CChatManager::LimitBattleMessages")
}

// Passes the mode to the chat window if there is one; nothing is remembered here, so without a
// window the switch has no effect.
void CChatManager::SwitchCountryWarMode(int32_t on) {
    K_GUARD_BEGIN
    if (KOrvanChannelSetDlg* window = KOrvansWindowManager::s_pChannelSetDlg) window->SwitchCountryWarMode(on);
    if (IsDebugOutputOn() && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(on ? u"Debug: CChatManager::SwitchCountryWarMode() TRUE"
                                                           : u"Debug: CChatManager::SwitchCountryWarMode() FALSE");
    K_GUARD_END(u"CChatManager::SwitchCountryWarMode")
}

// ---------------------------------------------------------------- the player's chat ban (chat/PlayerChatState.h)

void KPlayerBase::SetChatBan(uint8_t state, double seconds) {
    K_GUARD_BEGIN
    ChatState().m_byChatBanState = state;
    ChatState().m_dChatBanTime = seconds;
    K_GUARD_END(u"KPlayerBase::SetChatBan")
}

// Takes dt in seconds, the unit BannedFromChat splits for display. Only state 1 runs down; state 2
// stays until SetChatBan changes it.
void KPlayerBase::TickChatBanTime(double dt) {
    K_GUARD_BEGIN
    if (ChatState().m_byChatBanState != 1) return;
    ChatState().m_dChatBanTime -= dt;
    // Ends the ban by going back to state 0, and clears the time so that no negative rest is left
    // behind.
    if (ChatState().m_dChatBanTime <= 0.0) {
        ChatState().m_byChatBanState = 0;
        ChatState().m_dChatBanTime = 0.0;
    }
    K_GUARD_END(u"KPlayerBase::TickChatBanTime")
}
