// The game-message half of CStringInfoManager: where a message goes, the
// queue of held chat lines, the region-6 percent turn and the loading tip.
// The chat window, the centre text and the chat parser are reached through
// the game messages' face (base/GameMessageHooks.h), so every area shows
// game messages through `base` alone.
#include <cstring>

#include "core/KException.h"

#include "base/GameMessageHooks.h"
#include "base/StringInfoManager.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "PlatformClock.h"
#include "render/KBoardTransition.h"
#include "render/KRenderInterface.h"
#include "ui/KWindowManager.h"

namespace {

// The tip offset is a remainder of kLoadingTipCount, so the tips are drawn from ids 65000 to
// 65200.
constexpr int32_t kLoadingTipTitleId = 16231;
constexpr int32_t kLoadingTipFirstId = 65000;
constexpr int32_t kLoadingTipCount = 201;

// A colour value (bytes from the lowest: alpha, red, green, blue) as a KColor.
KColor GameMessageColor(uint32_t value) {
    // The lowest byte is passed first: 0x00F2FFFF gives the arguments 255, 255, 242, 0, an opaque
    // yellow, and 0x000000FF gives opaque black.
    return KColor(uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24));
}

}  // namespace

// Returns 0 and sets kind when the id lies in one of the ranges; otherwise returns 1 and leaves
// kind as the caller set it. Ids 48000 to 48999 fall between the ranges and have no kind.
int32_t CStringInfoManager::GetMessageKind(uint32_t id, int32_t& kind) {
    K_GUARD_BEGIN
    if (id >= 50000 && id <= 59999) {
        const int32_t group = int32_t(id - 50000) / 200;
        // Each block of 200 ids shares a kind. Id 50000 gives group 0 and kind 1, 53199 gives
        // group 15 and kind 16, 53200 gives group 16 and again kind 16, and 59999 gives 49.
        kind = group < 16 ? group + 1 : group;
        return 0;
    }
    if ((id >= 30000 && id < 48000) || (id >= 49000 && id <= 49999)) {
        kind = 11;
        return 0;
    }
    return 1;
    K_GUARD_END(u"CStringInfoManager::GetMessageKind")
}

bool CStringInfoManager::PrepareForDisplay(KBasicString& text) { K_GUARD_BEGIN return SGameMessageHooks::PrepareForDisplay(text);  K_GUARD_END(u"CStringInfoManager::PrepareForDisplay") }

// Leaves its result in m_strMessage, which the next call overwrites, so a caller must finish with
// it or copy it before another table message is formatted. False means that there is nothing to
// show: no text for the id, or a raw text that does not fit the buffer.
bool CStringInfoManager::FormatTableMessage(uint32_t id, KWideFormatArgs args, const char16_t* tooLongLine,
                                            uint8_t& type, uint8_t& centerType) {
    K_GUARD_BEGIN
    const KBasicString* format = nullptr;
    type = centerType = 0;
    GetStringData_Info(id, format, type, centerType);
    if (!format) return false;
    // Tests the table text before its arguments are filled in; a text that outgrows the buffer
    // afterwards is cut, not refused.
    if (format->Length() >= kMessageBufferSize) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, tooLongLine, int32_t(id));
        return false;
    }
    // The formatted text goes into a string kept by the manager, whose
    // buffer is reused: a chat line costs no allocation.
    char16_t buffer[kMessageBufferSize];
    const int length = WideVsnprintf(buffer, kMessageBufferSize, format->c_str(), args);
    TurkeyPercentFormat(buffer);
    // A negative length gives an empty line, and a length of kMessageBufferSize or more is taken
    // as kMessageBufferSize - 1. The percent turn swaps characters in place, so the length
    // measured before it still holds.
    m_strMessage.Assign(buffer, length < 0 ? 0 : length < kMessageBufferSize ? length : kMessageBufferSize - 1);
    return true;
    K_GUARD_END(u"CStringInfoManager::FormatTableMessage")
}

// The type from the table picks the place: 2 is centre text alone, 1 is chat and centre, 3 is chat
// and a message box, other values are chat alone. PrepareForDisplay gets a copy because it may
// change the string; when it returns false, that text is not shown.
void CStringInfoManager::ShowGameMessageArgs(uint32_t id, KWideFormatArgs args) {
    K_GUARD_BEGIN
    uint8_t type = 0, centerType = 0;
    if (!FormatTableMessage(id, args, u"CStringInfoManager::ShowGameMessage out of range 4 unStringInfoID=%d\n", type,
                            centerType))
        return;
    const KBasicString& formatted = m_strMessage;

    const bool center = SGameMessageHooks::HasCenterText();
    if (type == 2) {
        if (!center) return;
        KBasicString shown = formatted;
        if (PrepareForDisplay(shown)) SGameMessageHooks::ShowCenterKeepInfo(shown);
        return;
    }
    if (SGameMessageHooks::HasChatWindow()) {
        int32_t channel = 0;
        // The return value is not needed: an id without a kind keeps channel 0.
        GetMessageKind(id, channel);
        if (SGameMessageHooks::HasPendingItemLink()) {
            // The link goes into a copy, so the centre text or message box below still shows the
            // line without it.
            KBasicString line = formatted;
            SGameMessageHooks::ComposePendingItemLink(line);
            ShowChannelMessage(line, uint8_t(channel), -1);
        } else {
            ShowChannelMessage(formatted, uint8_t(channel), -1);
        }
    }
    if (type == 1) {
        if (!center) return;
        KBasicString shown = formatted;
        if (PrepareForDisplay(shown)) SGameMessageHooks::ShowCenterInfo(shown, centerType);
    } else if (type == 3) {
        KBasicString shown = formatted;
        if (!PrepareForDisplay(shown) || !KWindowManager::Exists()) return;
        KWindowManager::Instance()->MessageBox(&shown, 2, nullptr, nullptr, 6, 6, 1, 1, 0, 1, nullptr, 0, 0.0f, 0, 1, 1);
    }
    K_GUARD_END(u"CStringInfoManager::ShowGameMessageArgs")
}

// Gives up at once without a chat window, even for a centre text. The colour counts just where the
// id has no kind; otherwise the kind picks the channel and -1 is passed as the colour.
void CStringInfoManager::ShowColorGameMessageArgs(int32_t color, uint32_t id, KWideFormatArgs args) {
    K_GUARD_BEGIN
    if (!SGameMessageHooks::HasChatWindow()) return;
    uint8_t type = 0, centerType = 0;
    if (!FormatTableMessage(id, args, u"CStringInfoManager::ShowColorGameMessage out of range 2 unStringInfoID=%d\n",
                            type, centerType))
        return;
    const KBasicString& formatted = m_strMessage;

    const bool center = SGameMessageHooks::HasCenterText();
    if (type == 2) {
        if (center) SGameMessageHooks::ShowCenterKeepInfo(formatted);
        return;
    }
    int32_t channel = 0;
    const bool hasKind = GetMessageKind(id, channel) == 0;
    // A coloured line takes the pending item link as a plain one does: its
    // "\T\" becomes the item's chat link.
    KBasicString linked;
    const bool pending = SGameMessageHooks::HasPendingItemLink();
    if (pending) {
        linked = formatted;
        SGameMessageHooks::ComposePendingItemLink(linked);
    }
    // This refers to one of the two strings without a copy, so linked has to outlive the calls
    // below.
    const KBasicString& line = pending ? linked : formatted;
    if (hasKind)
        ShowChannelMessage(line, uint8_t(channel), -1);
    else
        ShowChannelMessage(line, 0, color);
    if (type == 1) {
        if (center) SGameMessageHooks::ShowCenterInfo(formatted, centerType);
    } else if (type == 3 && KWindowManager::Exists()) {
        KWindowManager::Instance()->MessageBox(&formatted, 2, nullptr, nullptr, 6, 6, 1, 1, 0, 1, nullptr, 0, 0.0f, 0, 1,
                                               1);
    }
    K_GUARD_END(u"CStringInfoManager::ShowColorGameMessageArgs")
}

void CStringInfoManager::ShowGameMessage(const char16_t* text) {
    K_GUARD_BEGIN
    if (!text) return;
    ShowTextMessage(-1, text, int32_t(std::char_traits<char16_t>::length(text)), false);
    K_GUARD_END(u"CStringInfoManager::ShowGameMessage")
}

void CStringInfoManager::ShowColorGameMessage(int32_t color, const char16_t* text) {
    K_GUARD_BEGIN
    if (!text) return;
    ShowTextMessage(color, text, int32_t(std::char_traits<char16_t>::length(text)), true);
    K_GUARD_END(u"CStringInfoManager::ShowColorGameMessage")
}

// A format that is too long, or one that comes before the chat window exists, is passed on
// unformatted, so the log shows its raw placeholders.
void CStringInfoManager::ShowTextMessageArgs(int32_t color, const char16_t* format, KWideFormatArgs args,
                                             bool colorForm) {
    K_GUARD_BEGIN
    if (!format) return;
    const int32_t length = int32_t(std::char_traits<char16_t>::length(format));
    if (length >= kMessageBufferSize || !SGameMessageHooks::HasChatWindow()) {
        ShowTextMessage(color, format, length, colorForm);  // logs or drops as the plain form does
        return;
    }
    char16_t buffer[kMessageBufferSize];
    WideVsnprintf(buffer, kMessageBufferSize, format, args);
    ShowTextMessage(color, buffer, int32_t(std::char_traits<char16_t>::length(buffer)), colorForm);
    K_GUARD_END(u"CStringInfoManager::ShowTextMessageArgs")
}

// The window test comes first, so without a window a text of any length is logged. With one, a
// text of kMessageBufferSize or more characters is logged as an error and not shown.
void CStringInfoManager::ShowTextMessage(int32_t color, const char16_t* text, int32_t length, bool colorForm) {
    K_GUARD_BEGIN
    if (!SGameMessageHooks::HasChatWindow()) {
        // No chat window yet (start-up, login): the line goes to the log so
        // that it is not lost.
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, u"ShowGameMessage %s\n", text);
        return;
    }
    if (length >= kMessageBufferSize) {
        if (colorForm)
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"CStringInfoManager::ShowColorGameMessage out of range 1 rstrMsg=[%s]\n",
                                                text);
        else
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"CStringInfoManager::ShowGameMessage out of range 3 strFormat=[%s]\n", text);
        return;
    }
    KBasicString line(text, length);
    TurkeyPercentFormat(line);
    ShowChannelMessage(line, 0, colorForm ? color : -1);
    K_GUARD_END(u"CStringInfoManager::ShowTextMessage")
}

// Goes straight to the hook: the queue, the chat window test and the percent turn do not apply
// here.
void CStringInfoManager::ShowGameMessageForEngineDebug(const char16_t* text) {
    K_GUARD_BEGIN
    if (!text) return;
    SGameMessageHooks::ShowEngineDebugLine(KBasicString(text));
    K_GUARD_END(u"CStringInfoManager::ShowGameMessageForEngineDebug")
}

// Shows the line or holds it. m_bShowAtOnce wins over an open queue, so such a line appears ahead
// of those already held.
void CStringInfoManager::ShowChannelMessage(const KBasicString& text, uint8_t channel, int32_t color) {
    K_GUARD_BEGIN
    if (m_nQueueDepth == 0 || m_bShowAtOnce) {
        SGameMessageHooks::ShowChatLine(text, channel, color);
        return;
    }
    auto queued = std::make_unique<SQueuedGameMessage>();
    // The text may be m_strMessage, which the next table message overwrites, so the held entry
    // needs its own.
    queued->m_strText = text;
    queued->m_nColor = color;
    queued->m_byChannel = channel;
    m_vecQueue.push_back(std::move(queued));
    K_GUARD_END(u"CStringInfoManager::ShowChannelMessage")
}

// Calls nest and must be paired with EndQueueGameMessage: after Begin, Begin, End the depth is 1
// and lines are still held; the second End shows them.
void CStringInfoManager::BeginQueueGameMessage() { K_GUARD_BEGIN ++Instance()->m_nQueueDepth;  K_GUARD_END(u"CStringInfoManager::BeginQueueGameMessage") }

void CStringInfoManager::EndQueueGameMessage() {
    K_GUARD_BEGIN
    CStringInfoManager* self = Instance();
    if (--self->m_nQueueDepth > 0) return;
    // Brings the depth back to 0 when an End without a Begin took it below.
    self->m_nQueueDepth = 0;
    std::vector<std::unique_ptr<SQueuedGameMessage>> queue;
    // The member is emptied before the first line is shown, so a message raised while showing
    // cannot change the list being walked.
    queue.swap(self->m_vecQueue);
    for (const auto& message : queue)
        SGameMessageHooks::ShowChatLine(message->m_strText, message->m_byChannel, message->m_nColor);
    K_GUARD_END(u"CStringInfoManager::EndQueueGameMessage")
}

// Turns "%-" into "-%" in place: "5%-10" becomes "5-%10". The moved percent sign is looked at
// again in the next step, so "%--" becomes "-%-" and then "--%".
void CStringInfoManager::TurkeyPercentFormat(char16_t* text) {
    K_GUARD_BEGIN
    if (!text || KSystemConfig::Instance()->m_nRegionNo != 6) return;
    for (int32_t i = 0; text[i] && text[i + 1]; ++i) {
        if (text[i] == u'%' && text[i + 1] == u'-') {
            text[i] = u'-';
            text[i + 1] = u'%';
        }
    }
    K_GUARD_END(u"CStringInfoManager::TurkeyPercentFormat")
}

void CStringInfoManager::TurkeyPercentFormat(KBasicString& text) {
    K_GUARD_BEGIN
    if (text.IsEmpty() || KSystemConfig::Instance()->m_nRegionNo != 6) return;
    TurkeyPercentFormat(text.GetBuffer());
    K_GUARD_END(u"CStringInfoManager::TurkeyPercentFormat")
}

// Lays out title, tip and picture in one row. At a width of 1024 x is 20; a title measured at 100
// gives w = 116, so the tip starts at 140 and is 868 wide.
void CStringInfoManager::AddLoadingTipToBoard(KBasicString*, KBoardTransition* board) {
    K_GUARD_BEGIN
    if (!board) return;
    KBasicString title, tip;
    GetStringInfoData(kLoadingTipTitleId, title);
    GetStringInfoData(uint32_t(kLoadingTipFirstId + Platform::Rand() % kLoadingTipCount), tip);
    int32_t width = 1024, height = 768;
    // Without a usable screen width the layout falls back to 1024 by 768.
    if (KWindowManager::Exists() && KWindowManager::Instance()->m_nScreenWidth > 0) {
        width = KWindowManager::Instance()->m_nScreenWidth;
        height = KWindowManager::Instance()->m_nScreenHeight;
    }
    // The row stands at the top left of the loading board.
    const int32_t x = int32_t(float(width) * 0.02f);
    const int32_t y = int32_t(float(height) * kLoadingTipRowShare);
    const float measured = g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(title.c_str(), 16, 0) : 0.0f;
    // Without a renderer the title measures 0 and w is 16, so the tip still gets a place.
    const int32_t w = int32_t(measured + 16.0f);
    board->AddTxt(title, x, y, 200, 16, GameMessageColor(0x00F2FFFFu), 0, GameMessageColor(0x000000FFu));
    board->AddTxt(tip, x + w + 4, y, width - 2 * x - w, 16, GameMessageColor(0xFFFFFFFFu), 0,
                  GameMessageColor(0x000000FFu));
    board->AddPic(KBasicString(u"BGLOGO.FRAME"), float(x - 7), float(y - 7), float(w), 32.0f, 24.0f, 32.0f, 8.0f, 0.0f,
                  0.0f, 0.0f);
    SGameMessageHooks::AddAdvertisements(board, width, height);
    K_GUARD_END(u"CStringInfoManager::AddLoadingTipToBoard")
}
