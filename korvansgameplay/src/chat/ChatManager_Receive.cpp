// Receiving chat lines (main type 20): the payload check, the black list,
// the handlers of each chat type, speech bubbles and the chat window's
// prefixes and masking.
#include <string>

#include "audio/SystemSoundManager.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "chat/BlacksManager.h"
#include "chat/ChatManager.h"
#include "chat/IgnoreWordManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/KPawnBase.h"
#include "team/KOrvanBattleGroundFuncDlg.h"
#include "ui/KItemLinkText.h"
#include "ui/KOrvansWindowManager.h"
#include "world/MapManager.h"

namespace {
// The count includes the terminating zero, so a name holds at most 16 characters. The field takes
// 34 bytes, from offset 4 to 37, which is why the text starts at offset 38.
constexpr int32_t kNameUnits = 17;
// 4 + 34 + 2 bytes, everything but the text units. A line of 5 characters therefore makes a
// payload of exactly 50 bytes.
constexpr size_t kFixedBytes = 40;  // n, result, two flags, the name and the terminator
constexpr int32_t kChatSound = 42;
constexpr uint32_t kSeparatorString = 5014;
constexpr uint32_t kWhisperFromString = 5012;
constexpr uint32_t kWhisperToString = 5013;
constexpr uint32_t kNoticeString = 1260;
constexpr uint32_t kOfflineMessage = 5030;

void PlayChatSound() {
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(kChatSound);
}

// Wraps a name between backslashes with a leading N, so Bob becomes \NBob\. Without the closing
// backslash the code would run on into the text that follows it.
KBasicString NameCode(const KBasicString& name) {
    KBasicString code(u"\\N");
    code += name;
    code += u"\\";
    return code;
}

// Silent unless debug output is on and the string manager exists, so the error paths that call it
// still have to report failure through their return value.
void ShowDebugLine(const char16_t* text, int32_t value) {
    if (!IsDebugOutputOn() || !CStringInfoManager::Exists()) return;
    KBasicString line;
    line.sprintf(u"%s%d", text, value);
    CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
}
}  // namespace

// Without a string manager the result is an empty text, so a line loses its prefix or separator
// but is still built and shown.
KBasicString CChatManager::StringText(uint32_t id) const {
    K_GUARD_BEGIN
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
    K_GUARD_END(u"CChatManager::StringText")
}

// The lowest byte becomes the first argument of KColor and the highest the last: 0x0099FFFF gives
// 0xFF, 0xFF, 0x99, 0x00.
KColor CChatManager::ColourOfWord(uint32_t word) {
    K_GUARD_BEGIN
    return KColor(uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24));
    K_GUARD_END(u"CChatManager::ColourOfWord")
}

// Decodes one payload into a line. The result and the two flags are written before the name is
// checked, so after a false return the output may be half filled and must not be used.
bool CChatManager::ReadReceivedLine(CMessageReader& message, SReceivedLine& out) {
    K_GUARD_BEGIN
    const size_t size = message.Size();
    const uint8_t* p = message.Data();
    // Keeps p[0] from being read out of an empty payload; the exact size can only be tested once
    // that count is known.
    if (size < 4) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CChatManager::CS2CProcRecvChatCommand() payload of %d bytes\n",
                                            int32_t(size));
        return false;
    }
    // The count is a single byte, so a text has at most 255 units and a payload at most 550 bytes.
    const size_t n = p[0];
    // Every later read relies on this equality. The last text unit ends at offset 37 + 2n, inside
    // the 40 + 2n bytes; the closing terminator is counted in the size but not looked at.
    if (size != kFixedBytes + 2 * n) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"CChatManager::CS2CProcRecvChatCommand() %d bytes for %d characters\n",
                                            int32_t(size), int32_t(n));
        return false;
    }
    out.m_byResult = p[1];
    out.m_byAllBoards = p[2];
    out.m_byNotice = p[3];
    std::u16string name;
    bool terminated = false;
    for (int32_t i = 0; i < kNameUnits; ++i) {
        // Units are put together byte by byte, low byte first, so neither the alignment of the
        // buffer nor the byte order of the machine matters.
        const char16_t c = char16_t(p[4 + 2 * i] | (p[5 + 2 * i] << 8));
        if (c == 0) {
            terminated = true;
            break;
        }
        name += c;
    }
    // A name that fills all 17 units without a zero is refused rather than cut.
    if (!terminated) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CChatManager::CS2CProcRecvChatCommand() name not terminated\n");
        return false;
    }
    std::u16string text;
    text.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = char16_t(p[38 + 2 * i] | (p[39 + 2 * i] << 8));
        if (c == 0) break;  // the text ends at its first terminator
        text += c;
    }
    out.m_strName.Assign(name.data(), int32_t(name.size()));
    out.m_strText.Assign(text.data(), int32_t(text.size()));
    return true;
    K_GUARD_END(u"CChatManager::ReadReceivedLine")
}

// Entry point for received chat: decode the payload, sort out the result code, drop blacklisted
// names, then pick a handler by channel. Handlers return 0 when the line was taken and -1 when it
// was dropped.
int CChatManager::CS2CProcRecvChatCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    SReceivedLine line;
    if (!ReadReceivedLine(message, line)) return -1;
    // Set for each payload that decodes, before the result and the black list are looked at, so it
    // is also set for lines that are then dropped.
    m_bPlayBattleMessageSound = 1;
    // Answered before the black list test, so the offline message appears whatever name the
    // payload carries.
    if (line.m_byResult == eChatResult_Offline) return CS2CChannelMessage_OfflineSender(line);
    if (line.m_byResult != eChatResult_Delivered) {
        ShowDebugLine(u"DEBUG:CS2CProcRecvChatCommand() ERROR, ECHATMESSAGERESULT=", line.m_byResult);
        return -1;
    }
    // An index of 0 or more is a hit. As the test stands before the switch, it covers all the
    // channels below, echoes and GM help included.
    if (CBlacksManager::Exists() && CBlacksManager::Instance()->FindBlackByName(line.m_strName) >= 0) return -1;
    switch (byCmdType) {
    case eChannel_Range:
    // The last argument is the packed colour of the speech bubble, which ColourOfWord takes apart.
    // The channels with a bubble share one handler and differ in this value and the chat type.
    case eChannel_CountryWar: return CS2CChannelMessage_RangeAllPlayer(byCmdType, line, 0xFFFFFFFFu);
    case eChannel_Team: return CS2CChannelMessage_RangeAllPlayer(byCmdType, line, 0x00FFFFFFu);
    case eChannel_Raid: return CS2CChannelMessage_RangeAllPlayer(byCmdType, line, 0x0099FFFFu);
    case eChannel_Guild: return CS2CChannelMessage_RangeAllPlayer(byCmdType, line, 0x00FF00FFu);
    case eChannel_CountryWarCom: return CS2CChannelMessage_RangeAllPlayer(byCmdType, line, 0xFFCCFFFFu);
    case eChannel_Map:
    case eChannel_Type96:
    case eChannel_Trade:
    case eChannel_Type176:
    // These channels reach the chat window only; no bubble is set for them.
    case eChannel_Type192: return CS2CChannelMessage_OtherAllPlayer(byCmdType, line);
    case eChannel_Private: return CS2CChannelMessage_PrivateReceiver(byCmdType, line);
    case eChannel_PrivateEcho: return CS2CChannelMessage_PrivateSender(byCmdType, line);
    case eChannel_BattleLobby: return CS2CChannelMessage_BattleLobby(line);
    case eChannel_BattleTeam: return CS2CChannelMessage_BattleTeam(line);
    case eChannel_GMHelp: case eChannel_GMHelpEcho: return CS2CGMHelpMessage(byCmdType, line);
    default:
        ShowDebugLine(u"DEBUG:CS2CProcRecvChatCommand() ERROR, EMESSAGECHANNEL=", byCmdType);
        return -1;
    }
    K_GUARD_END(u"CChatManager::CS2CProcRecvChatCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Chat, CChatManager, CS2CProcRecvChatCommand);

// Masks forbidden words without touching a packed item link: the link is split off, the plain text
// masked, and the two joined again. Returns 0 when out may be used, and -1 when splitting or
// joining failed.
int CChatManager::MaskWithItemLink(const KBasicString& text, KBasicString& out) {
    K_GUARD_BEGIN
    const CIgnoreWordManager* words = CIgnoreWordManager::Exists() ? CIgnoreWordManager::Instance() : nullptr;
    KBasicString plain;
    SChatItemPack pack;
    switch (SeparateItemPackdata4String(text, plain, pack)) {
    case KItemLinkText::kLinkDone: {
        // Starts as a copy, so that without a word manager the text passes through unchanged.
        KBasicString masked = plain;
        if (words) words->ReplaceChatIgnoreWord(plain, masked);
        return ComposeItemPackdata2String(masked, out, pack) == KItemLinkText::kLinkDone ? 0 : -1;
    }
    case KItemLinkText::kNoLink:
        out = text;
        if (words) words->ReplaceChatIgnoreWord(text, out);
        return 0;
    // A split that neither found a link nor ruled one out refuses the whole line.
    default: return -1;
    }
    K_GUARD_END(u"CChatManager::MaskWithItemLink")
}

// Shows the line twice: the bare text as a bubble over the speaker, and the text with the name in
// front in the chat window. A speaker who is not found only costs the bubble.
int CChatManager::CS2CChannelMessage_RangeAllPlayer(uint8_t chatType, const SReceivedLine& line, uint32_t bubbleColour) {
    K_GUARD_BEGIN
    const KBasicString shown = SpeakerLine(line);
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    // The kind test has to come before the cast to KPawnBase below, since the lookup by name hands
    // back a plain KActor.
    if (bridge && bridge->FindKActor(line.m_strName, &actor) == 1 && actor &&
        actor->GetActorKind() == KPawnBase::kPlayerActorKind) {
        KBasicString bubble;
        // A text that cannot be masked ends the handling here, so the chat window does not get it
        // either.
        if (MaskWithItemLink(line.m_strText, bubble) != 0) return -1;
        static_cast<KPawnBase*>(actor)->SetBubbleMsg(bubble, 0, ColourOfWord(bubbleColour));
    }
    // Raised only around the call to ShowChannelMessage and lowered straight after, so the next
    // line does not inherit it.
    if (line.m_byAllBoards) m_bForceAllBoards = 1;
    const int shownResult = ShowChannelMessage(shown, chatType);
    m_bForceAllBoards = 0;
    return shownResult;
    K_GUARD_END(u"CChatManager::CS2CChannelMessage_RangeAllPlayer")
}

// The speaker's name is masked along with the text here. ShowChannelMessage then puts the channel
// prefix in front and runs the mask over the whole line.
int CChatManager::CS2CChannelMessage_OtherAllPlayer(uint8_t chatType, const SReceivedLine& line) {
    K_GUARD_BEGIN
    KBasicString masked;
    if (MaskWithItemLink(SpeakerLine(line), masked) != 0) return -1;
    return ShowChannelMessage(masked, chatType);
    K_GUARD_END(u"CChatManager::CS2CChannelMessage_OtherAllPlayer")
}

int CChatManager::CS2CChannelMessage_PrivateReceiver(uint8_t chatType, const SReceivedLine& line) {
    K_GUARD_BEGIN
    // Sound 42 is the chat window's (once, when a tab shows whispers).
    KBasicString shown = NameCode(line.m_strName);
    shown += StringText(kWhisperFromString);
    shown += StringText(kSeparatorString);
    shown += line.m_strText;
    // The sender is noted as a reply target before the line is shown, so the name is kept even if
    // masking then refuses the text.
    if (KOrvanChannelSetDlg* window = KOrvansWindowManager::s_pChannelSetDlg) window->AddReplyTarget(line.m_strName);
    return ShowChannelMessage(shown, chatType);
    K_GUARD_END(u"CChatManager::CS2CChannelMessage_PrivateReceiver")
}

// The echo of the player's own whisper. String 5013 stands before the name, while the received
// whisper has its string after it; the sound is played here even if no chat window is open.
int CChatManager::CS2CChannelMessage_PrivateSender(uint8_t chatType, const SReceivedLine& line) {
    K_GUARD_BEGIN
    PlayChatSound();
    KBasicString shown = StringText(kWhisperToString);
    shown += NameCode(line.m_strName);
    shown += StringText(kSeparatorString);
    shown += line.m_strText;
    return ShowChannelMessage(shown, chatType);
    K_GUARD_END(u"CChatManager::CS2CChannelMessage_PrivateSender")
}

int CChatManager::CS2CChannelMessage_OfflineSender(const SReceivedLine&) {
    K_GUARD_BEGIN
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kOfflineMessage);
    return 0;
    K_GUARD_END(u"CChatManager::CS2CChannelMessage_OfflineSender")
}

// The battleground window's lobby and team pages show these lines (the
// speaker's name code, the separator, the text with its forbidden words
// masked; an item link there is text like any other); without the window
// or its page the line is dropped.
namespace {

// The words of the forbidden list replaced, without the item-link split.
KBasicString MaskWordsOnly(const KBasicString& text) {
    KBasicString masked = text;
    if (CIgnoreWordManager::Exists()) CIgnoreWordManager::Instance()->ReplaceChatIgnoreWord(text, masked);
    return masked;
}

// The page is given as a pointer to a member function, so the lobby and the team share this code.
// The window is tested before the pointer is called through it.
template <class Page>
int ShowOnBattlePage(Page* (KOrvanBattleGroundFuncDlg::*page)() const, const KBasicString& line) {
    KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find();
    Page* shownOn = window ? (window->*page)() : nullptr;
    if (!shownOn) return -1;
    shownOn->ShowChannelMessage(MaskWordsOnly(line));
    return 0;
}

}  // namespace

// Joins name code, separator and text, all unmasked; masking is left to the callers, which need it
// at different points.
KBasicString CChatManager::SpeakerLine(const SReceivedLine& line) const {
    K_GUARD_BEGIN
    KBasicString shown = NameCode(line.m_strName);
    shown += StringText(kSeparatorString);
    shown += line.m_strText;
    return shown;
    K_GUARD_END(u"CChatManager::SpeakerLine")
}

// Goes past ShowChannelMessage, so the line gets no channel prefix and does not depend on the chat
// window.
int CChatManager::CS2CChannelMessage_BattleLobby(const SReceivedLine& line) {
    K_GUARD_BEGIN
    return ShowOnBattlePage(&KOrvanBattleGroundFuncDlg::LobbyPage, SpeakerLine(line));
    K_GUARD_END(u"CChatManager::CS2CChannelMessage_BattleLobby")
}

int CChatManager::CS2CChannelMessage_BattleTeam(const SReceivedLine& line) {
    K_GUARD_BEGIN
    return ShowOnBattlePage(&KOrvanBattleGroundFuncDlg::TeamPage, SpeakerLine(line));
    K_GUARD_END(u"CChatManager::CS2CChannelMessage_BattleTeam")
}

// Hands the line to a function pointer instead of a window, and sets the name in square brackets
// instead of a name code.
int CChatManager::CS2CGMHelpMessage(uint8_t chatType, const SReceivedLine& line) {
    K_GUARD_BEGIN
    PlayChatSound();
    // The pointer may be unset; the line is then dropped, though the sound has already played.
    if (!s_pfnShowGMHelpLine) return -1;
    KBasicString shown;
    // 0xD0 puts the name before string 5012; the other type puts string 5013 before the name.
    if (chatType == 0xD0) {
        shown = u"[";
        shown += line.m_strName;
        shown += u"]";
        shown += StringText(kWhisperFromString);
    } else {
        shown = StringText(kWhisperToString);
        shown += u"[";
        shown += line.m_strName;
        shown += u"]";
    }
    shown += StringText(kSeparatorString);
    shown += line.m_strText;
    if (!s_pfnShowGMHelpLine(MaskWordsOnly(shown))) return -1;
    // The extra notice needs both type 0xD1 and a flag of exactly 1, and comes only after the line
    // itself was accepted. Its own outcome does not change the return value.
    if (chatType == 0xD1 && line.m_byNotice == 1) {
        KBasicString notice = StringText(kNoticeString);
        notice += u"[";
        notice += line.m_strName;
        notice += u"]";
        notice += StringText(kSeparatorString);
        notice += StringText(kNoticeString);
        s_pfnShowGMHelpLine(notice);
    }
    return 0;
    K_GUARD_END(u"CChatManager::CS2CGMHelpMessage")
}

// Last step on the way to the chat window: prefix by channel, mask, hand over. Without a window
// nothing is built and -1 is returned.
int CChatManager::ShowChannelMessage(const KBasicString& text, uint8_t chatType) {
    K_GUARD_BEGIN
    KOrvanChannelSetDlg* window = KOrvansWindowManager::s_pChannelSetDlg;
    if (!window) return -1;
    KBasicString line;
    // Only the high half of the type picks the prefix, so 0x31 would get the same one as 0x30.
    // Types without a case go out with no prefix.
    switch (chatType & 0xF0) {
    // The name is that of the map the main player is on now. Without map data the code stays
    // closed but empty, as \M\.
    case 0x20: {
        line = u"\\M";
        if (const SMapData* map = KPlayerFace::MainPlayer().GetNowMapData()) line += map->m_strMapName;
        line += u"\\";
        break;
    }
    case 0x30: line = StringText(5008); break;
    case 0x40: line = StringText(5009); break;
    case 0x70: line = StringText(5010); break;
    case 0x80: line = StringText(5011); break;
    case 0x90: line = StringText(84306); break;
    case 0xE0: line = StringText(84307); break;
    default: break;
    }
    line += text;
    KBasicString masked;
    if (MaskWithItemLink(line, masked) != 0) return -1;
    // The window gets the full chat type, not just the half used for the prefix.
    window->ShowChannelMessage(masked, chatType);
    return 0;
    K_GUARD_END(u"CChatManager::ShowChannelMessage")
}
