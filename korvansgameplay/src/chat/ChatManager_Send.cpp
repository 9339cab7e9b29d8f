// Sending chat lines (main type 20, the chat type as sub command) and the
// flood check in front of them.
#include <algorithm>
#include <vector>

#include "bridge/GameMessage.h"
#include "chat/ChatManager.h"
#include "core/KException.h"
#include "base/StringInfoManager.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "ui/KItemLinkText.h"
#include "world/MapManager.h"

namespace {
constexpr uint8_t kChatMainType = 20;
constexpr int32_t kMaxChatUnits = 255;
constexpr int32_t kMaxGroupUnits = 128;
constexpr int32_t kMaxTargetUnits = 16;
constexpr int32_t kTargetFieldUnits = 17;
constexpr size_t kMaxRangeRecipients = 25;
constexpr float kRangeHalfExtent = 150.0f;
constexpr float kRangeSquared = 22500.0f;
constexpr int32_t kMaxSendsPerWindow = 5;
constexpr float kFloodWindowSeconds = 5.0f;
constexpr int32_t kSkeletalClassKind = 2;
constexpr uint32_t kClosedChannelMessage = 5028;
constexpr uint32_t kWhisperSelfMessage = 5025;
constexpr uint32_t kFloodMessage = 5031;

enum : uint8_t {
    kRange = 0x10, kMap = 0x20, kTeam = 0x30, kRaid = 0x40, kPrivate = 0x50, kTrade = 0x70, kGuild = 0x80,
    kCountryWar = 0x90, kBattleLobby = 0xA3, kBattleTeam = 0xA4, kType176 = 0xB0, kType192 = 0xC0,
    kGMHelp = 0xD0, kCountryWarCom = 0xE0,
};

void ShowChatMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// Map, whisper, trade and guild chat are closed on the maps of instance
// type 1 and 12 (the country war's): the line is refused with a message.
bool ClosedOnThisMap(uint8_t chatType) {
    if (chatType != kMap && chatType != kPrivate && chatType != kTrade && chatType != kGuild) return false;
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const SMapData* map = player ? player->m_pNowMapData : nullptr;
    if (!map || (map->m_eInstanceType != 1 && map->m_eInstanceType != 12)) return false;
    ShowChatMessage(kClosedChannelMessage);
    return true;
}

void WriteText(CMessageWriter& message, const KBasicString& text) {
    for (int32_t i = 0; i < text.Length(); ++i) message.WriteU16(uint16_t(text.c_str()[i]));
    message.WriteU16(0);
}
}  // namespace

int CChatManager::CheckOverFrequency() {
    if (m_nSendCount <= kMaxSendsPerWindow) {
        ++m_nSendCount;
        return 0;
    }
    ShowChatMessage(kFloodMessage);
    m_fFloodTimer = kFloodWindowSeconds;
    return 1;
}

void CChatManager::Tick(double elapsedSeconds, int32_t) {
    m_fFloodTimer -= float(elapsedSeconds);
    if (m_fFloodTimer < 0.0f) {
        m_nSendCount = 0;
        m_fFloodTimer = kFloodWindowSeconds;
    }
}

int CChatManager::C2SProcessChat(const KBasicString& text, uint8_t chatType, const KBasicString& target) {
    K_GUARD_BEGIN
    if (text.IsEmpty() || text.Length() > kMaxChatUnits) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug: CChatManager::C2SProcessChat() Word>MAX");
        return -1;
    }
    // An item link leaves packed as it came; the text around it is joined
    // back to it. (Forbidden words are masked here once the ignore-word
    // table is read.)
    KBasicString plain;
    SChatItemPack pack;
    KBasicString outgoing;
    switch (SeparateItemPackdata4String(text, plain, pack)) {
    case KItemLinkText::kLinkDone:
        if (ComposeItemPackdata2String(plain, outgoing, pack) != KItemLinkText::kLinkDone) return -1;
        break;
    case KItemLinkText::kNoLink: outgoing = plain; break;
    default: return -1;
    }
    switch (chatType) {
    case kRange: C2GSProcessChat_SendRange(chatType, outgoing); return 0;
    case kMap:
    case kTrade: C2GSProcessChat_SendGroup(chatType, outgoing); return 0;
    case kPrivate: C2CSProcessChat_SendPrivate(chatType, outgoing, target); return 0;
    case kTeam: case kRaid: case kGuild: case kCountryWar: case kBattleLobby: case kBattleTeam:
    case kType176: case kType192: case kGMHelp: case kCountryWarCom:
        C2CSProcessChat_SendGroup(chatType, outgoing);
        return 0;
    default:
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG:C2SProcessChat ERROR, Type=%d", int32_t(chatType));
        return -1;
    }
    K_GUARD_END(u"CChatManager::C2SProcessChat")
}

int CChatManager::SendGroupLine(uint8_t route, uint8_t chatType, const KBasicString& text) {
    if (ClosedOnThisMap(chatType)) return -1;
    if (text.Length() > kMaxGroupUnits) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, route, kChatMainType, chatType);
    message.WriteU8(uint8_t(text.Length()));
    message.WriteU8(0);
    WriteText(message, text);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}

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

int CChatManager::C2CSProcessChat_SendPrivate(uint8_t chatType, const KBasicString& text, const KBasicString& target) {
    K_GUARD_BEGIN
    if (ClosedOnThisMap(chatType)) return -1;
    if (target.IsEmpty() || target.Length() > kMaxTargetUnits) return -1;
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (player && player->m_strName == target) {
        ShowChatMessage(kWhisperSelfMessage);
        return -1;
    }
    if (text.Length() > kMaxGroupUnits) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, kChatMainType, chatType);
    message.WriteU8(uint8_t(text.Length()));
    for (int i = 0; i < 3; ++i) message.WriteU8(0);
    for (int32_t i = 0; i < kTargetFieldUnits; ++i)
        message.WriteU16(i < target.Length() ? uint16_t(target.c_str()[i]) : 0);
    WriteText(message, text);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CChatManager::C2CSProcessChat_SendPrivate")
}

std::vector<uint64_t> CChatManager::RangeRecipients() {
    std::vector<uint64_t> ids;
    KPlayerBase* self = KPlayerBase::s_pMainPlayer;
    KLevelBase* level = self ? self->m_pLevel : nullptr;
    if (!level) return ids;
    KOBB box;
    box.m_vBoxCenter = box.m_vLocalCenter = box.m_vWorldCenter = self->m_Pos;
    box.m_vExtent = KVector3{kRangeHalfExtent, kRangeHalfExtent, kRangeHalfExtent};
    KVector<KActor*> found;
    level->m_Octree.GetActorByRegion(box, kSkeletalClassKind, 1, found);
    struct SCandidate {
        uint64_t id;
        float squared;
    };
    std::vector<SCandidate> candidates;
    for (int32_t i = 0; i < found.Count(); ++i) {
        KActor* actor = found[i];
        if (!actor || actor == self || actor->GetActorKind() != KPlayerBase::kPlayerActorKind) continue;
        const float dx = actor->m_Pos.x - self->m_Pos.x, dy = actor->m_Pos.y - self->m_Pos.y;
        const float squared = dx * dx + dy * dy;
        if (squared < kRangeSquared) candidates.push_back({static_cast<KPawnBase*>(actor)->GetObjectID(), squared});
    }
    if (candidates.size() > kMaxRangeRecipients) {
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const SCandidate& a, const SCandidate& b) { return a.squared < b.squared; });
        candidates.resize(kMaxRangeRecipients);
    }
    for (const SCandidate& c : candidates) ids.push_back(c.id);
    return ids;
}

int CChatManager::C2GSProcessChat_SendRange(uint8_t chatType, const KBasicString& text) {
    K_GUARD_BEGIN
    const std::vector<uint64_t> recipients = RangeRecipients();
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kChatMainType, chatType);
    message.WriteU8(uint8_t(text.Length()));
    message.WriteU8(uint8_t(recipients.size()));
    message.WriteU16(0);
    for (uint64_t id : recipients) message.WriteU64(id);
    WriteText(message, text);
    message.WriteU16(0);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CChatManager::C2GSProcessChat_SendRange")
}
