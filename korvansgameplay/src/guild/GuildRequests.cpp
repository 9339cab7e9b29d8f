// CGuildManager: the member and territory requests of the context menus and
// the donation look-ups of the guild donation dialog.
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "base/MainPlayerHooks.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "guild/GuildManager.h"
#include "base/StringInfoManager.h"

namespace {

constexpr uint8_t kGuildRoute = 2, kGuildMainType = 26;
constexpr int32_t kGuildNameUnits = 16;

bool GuildSwitchOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLEGUILD); }

// The length byte, a spare byte, then 17 units of name (zero-filled).
// A player's name is refused when it is on the black list; a guild's name
// (playerName false) is not a player's.
bool GuildWriteNamed(CMessageWriter& message, uint8_t sub, const KBasicString& name, const char16_t* what,
                     bool playerName = true) {
    const int32_t length = name.Length();
    if (length < 1 || length > kGuildNameUnits) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s() name length (=%d) OUT OF RANGE\n", what,
                                            length);
        return false;
    }
    if (playerName && SMainPlayerHooks::IsBlackListedName(name)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(3039, name);
        return false;
    }
    WriteProtoHeader(message, kGuildRoute, kGuildMainType, sub);
    message.WriteU8(uint8_t(length));
    message.WriteU8(0);
    for (int32_t i = 0; i <= kGuildNameUnits; ++i) message.WriteU16(i < length ? uint16_t(name.c_str()[i]) : 0);
    return true;
}

}  // namespace

int CGuildManager::C2SCreateNewGuild(const KBasicString& name) {
    if (!GuildSwitchOn()) return -1;
    CMessageWriter message;
    if (!GuildWriteNamed(message, 0, name, u"C2SCreateNewGuild", false)) return -1;
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}

int CGuildManager::C2SAddGuildMember(const KBasicString& name) {
    if (!GuildSwitchOn()) return -1;
    CMessageWriter message;
    if (!GuildWriteNamed(message, 2, name, u"C2SAddGuildMember")) return -1;
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}

int CGuildManager::C2SDelGuildMember(uint64_t memberId) {
    CMessageWriter message;
    WriteProtoHeader(message, kGuildRoute, kGuildMainType, 8);
    message.WriteU64(memberId);
    message.WriteZeros(8);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}

int CGuildManager::ProcessChannelCmd(const KBasicString& text) {
    const std::u16string_view view = text.View();
    const size_t space = view.find(u' ');
    if (space == std::u16string_view::npos) return 0;
    const std::u16string_view command = view.substr(0, space);
    const std::u16string_view rest = view.substr(space + 1);
    KBasicString argument;
    argument.Assign(rest.data(), int32_t(rest.size()));
    if (command == u"/gdinvite") {
        C2SAddGuildMember(argument);
        return 1;
    }
    if (command == u"/gdfire") {
        GameClientBridge* bridge = GameClientBridge::OpenBridge();
        uint64_t id = 0;
        if (!bridge || bridge->FindObjectIdByName(argument, &id) != 1) return 0;
        C2SDelGuildMember(id);
        return 1;
    }
    return 0;
}

int CGuildManager::C2SGuildTerriorInvitation(const KBasicString& name) {
    if (!GuildSwitchOn()) return -1;
    CMessageWriter message;
    if (!GuildWriteNamed(message, 96, name, u"C2SGuildTerriorInvitation")) return -1;
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}

int CGuildManager::C2SKickOutGuildTerriorInvitee(uint64_t visitorId) {
    CMessageWriter message;
    WriteProtoHeader(message, kGuildRoute, kGuildMainType, 98);
    message.WriteU64(visitorId);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}

int32_t CGuildManager::CheckDonateItemID(uint32_t itemId) const {
    if (itemId == 0) return 0;
    for (const SDonateEntry& entry : m_aGuildDonate)
        if (entry.unItemID == itemId) return 1;
    return 0;
}

int64_t CGuildManager::GetGuildDonateRoom(uint32_t itemId) const {
    if (itemId == 0) return 0;
    for (const SDonateEntry& entry : m_aGuildDonate)
        if (entry.unItemID == itemId)
            return entry.unAmount > kGuildDonateCeiling - 1 ? 0 : int64_t(kGuildDonateCeiling) - entry.unAmount;
    return 0;
}

int64_t CGuildManager::GetMemberDonateAmount(uint32_t itemId) const {
    if (itemId == 0) return -1;
    for (const SDonateEntry& entry : m_aMemberDonate)
        if (entry.unItemID == itemId) return entry.unAmount;
    return -1;
}

int CGuildManager::C2SUseFurniture(int32_t furnitureId) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                        u"CGuildManager::C2SUseFurniture(%d): guild furniture is not built yet\n",
                                        furnitureId);
    return -1;
}

int CGuildManager::C2SAtkFurniture(int32_t furnitureId) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                        u"CGuildManager::C2SAtkFurniture(%d): guild furniture is not built yet\n",
                                        furnitureId);
    return -1;
}
