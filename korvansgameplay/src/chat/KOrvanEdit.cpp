/*
 * Runs a chat input line whose stored text differs from its shown text. The stored entry carries
 * link codes between backslashes and item data; SeparateLine splits the item data off, and
 * ParseSpecialString acts on a leading slash command, then cuts the rest into coloured pieces with
 * a pixel position and a raw length. MoveEditCursor is the hub: it reparses the line, keeps the
 * cursor out of link codes, scrolls and clips the pieces, and leaves them in m_vecSeparateText for
 * RenderWindow and MoveEditCursorInPixel. Cursor positions count characters of the separated line,
 * without channel label or item data.
 */
#include "chat/KOrvanEdit.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "chat/ChatManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanEdit, KEdit, 0)

namespace {

constexpr int32_t kOrvanEditLogCategory = 13;

struct SOrvanEditCommand {
    int32_t m_nChatType;
    // Compared exactly, so "raid" and "RAID" match but "Raid" does not, unless it equals the
    // channel label. A null slot is skipped.
    const char16_t* m_szWords[2];
    // Index for GetChannelLabel; that label is accepted as a command word too.
    int32_t m_nChannelWord;
};
// In the order the commands are tried; 80 twice: whisper, then reply.
constexpr int32_t kOrvanEditReply = -80;
constexpr SOrvanEditCommand kOrvanEditCommands[] = {
    {16, {u"s", u"S"}, 0},        {80, {u"w", u"W"}, 1},          {kOrvanEditReply, {u"r", u"R"}, 2},
    {32, {u"l", u"L"}, 3},        {48, {u"p", u"P"}, 4},          {64, {u"raid", u"RAID"}, 5},
    {128, {u"g", u"G"}, 6},       {112, {u"t", u"T"}, 7},         {144, {u"war", nullptr}, 9},
    {224, {u"com", nullptr}, 10},
};

// Takes a pointer to member so one helper can read any int32_t switch. A missing manager or option
// table counts as switched off.
bool OrvanEditSwitch(int32_t CFunctionOption::*field) {
    if (!CSysFunctionManager::Exists()) return false;
    const CFunctionOption* fo = CSysFunctionManager::Instance()->m_pFunctionOption;
    return fo && fo->*field != 0;
}

KBasicString OrvanEditString(std::u16string_view text) {
    // The view is cut before the KBasicString is built; text past 4095 characters is dropped
    // without notice.
    return KBasicString(text.substr(0, std::min<size_t>(text.size(), 4095)));
}

}  // namespace

void KOrvanEdit::class_PropertiesSetup() {}

void KOrvanEdit::Destroy() {
    K_GUARD_BEGIN
    m_vecSeparateText.clear();
    KEdit::Destroy();
    K_GUARD_END(u"KOrvanEdit::Destroy")
}

KOrvanChannelSetDlg* KOrvanEdit::ChatWindow() { return KOrvansWindowManager::s_pChannelSetDlg; }

int32_t KOrvanEdit::CurrentChatType() {
    K_GUARD_BEGIN
    KOrvanChannelSetDlg* chat = ChatWindow();
    return chat ? chat->GetNowChatType() : kRangeChat;
    K_GUARD_END(u"KOrvanEdit::CurrentChatType")
}

// On an unknown type it returns false with label emptied and color untouched, so the caller must
// pick a fallback before using the colour. True with an empty label is a valid result: type 16 has
// a colour but no label.
bool KOrvanEdit::BuildChatLabel(int32_t chatType, KBasicString& label, KColor& color) {
    K_GUARD_BEGIN
    CChatManager* chat = CChatManager::Instance();
    auto bracket = [&](int32_t word) {
        label = KBasicString(u"[");
        label += chat->GetChannelLabel(word);
        label += u"]";
    };
    label.Empty();
    switch (chatType) {
    case 16:
        color = KColor{255, 255, 255, 255};
        return true;
    case 32: {
        color = KColor{255, 255, 204, 255};
        label = KBasicString(u"[");
        // Without map data the label is still built and reads "[]".
        if (const SMapData* map = KPlayerFace::MainPlayer().GetNowMapData()) label += map->m_strMapName;
        label += u"]";
        return true;
    }
    case 48: color = KColor{255, 255, 255, 0}; bracket(4); return true;
    case 64: color = KColor{255, 255, 153, 0}; bracket(5); return true;
    // Gives two bracket pairs, the channel word and then the whisper target; the second pair stays
    // empty when there is no channel window.
    case 80: {
        color = KColor{255, 204, 102, 255};
        bracket(1);
        label += u"[";
        if (KOrvanChannelSetDlg* window = ChatWindow()) label += window->GetWhisperTarget();
        label += u"]";
        return true;
    }
    case 112: color = KColor{255, 255, 128, 255}; bracket(7); return true;
    case 128: color = KColor{255, 0, 255, 0}; bracket(6); return true;
    case 144: color = KColor{255, 255, 255, 255}; bracket(9); return true;
    case 208: color = KColor{255, 255, 128, 255}; bracket(8); return true;
    case 224: color = KColor{255, 255, 204, 255}; bracket(10); return true;
    default:
        return false;
    }
    K_GUARD_END(u"KOrvanEdit::BuildChatLabel")
}

// Makes sure an entry exists and that m_byShowEntry points at one before dereferencing it. The
// result is the split status: callers go on with kLinkDone, where pack is filled, or kNoLink, and
// give up on anything else.
int KOrvanEdit::SeparateLine(KBasicString& separated, SChatItemPack& pack) {
    K_GUARD_BEGIN
    if (m_vecEntries.Count() == 0) m_vecEntries.PushBack(KBasicString());
    if (m_byShowEntry >= m_vecEntries.Count()) m_byShowEntry = 0;
    const KBasicString& line = *m_vecEntries[m_byShowEntry];
    return CChatManager::Instance()->SeparateItemPackdata4String(line, separated, pack);
    K_GUARD_END(u"KOrvanEdit::SeparateLine")
}

// ---- pieces ------------------------------------------------------------------------

void KOrvanEdit::ParseSpecialString(KBasicString& separated, const SChatItemPack* pack) {
    // The separated text is both input and output: when a command is taken off the front, the
    // caller gets the shortened line back and must measure cursor positions against that.
    K_GUARD_BEGIN
    m_vecSeparateText.clear();
    CChatManager* chat = CChatManager::Instance();
    KOrvanChannelSetDlg* window = ChatWindow();

    // A chat command at the start of the line.
    const std::u16string_view text = separated.View();
    const size_t blank = text.find(u' ');
    // A command counts once the blank after it is typed. With "/p hi", blank is 2, word is "p",
    // the chat type becomes 48 and cut is 2, which leaves "hi".
    if (!text.empty() && text[0] == u'/' && blank != std::u16string_view::npos) {
        const std::u16string_view word = text.substr(1, blank - 1);
        size_t cut = std::u16string_view::npos;
        for (const SOrvanEditCommand& command : kOrvanEditCommands) {
            bool match = false;
            for (const char16_t* fixed : command.m_szWords)
                if (fixed && word == fixed) match = true;
            const KBasicString& channelWord = chat->GetChannelLabel(command.m_nChannelWord);
            // The empty test matters for a line such as "/ hi": its word is empty and would
            // otherwise equal an empty channel label.
            if (!match && !channelWord.IsEmpty() && word == channelWord.View()) match = true;
            if (!match) continue;
            if (command.m_nChatType == 80) {
                // Whisper needs a second blank to end the name. With "/w Bob hi", blank is 2 and
                // second is 6, so the target is the three characters from 3, "Bob", and the rest
                // is "hi".
                const size_t second = text.find(u' ', blank + 1);
                if (second == std::u16string_view::npos) break;  // the name is still being typed
                if (window) {
                    window->SetNowChatType(80);
                    window->SetWhisperTarget(OrvanEditString(text.substr(blank + 1, second - blank - 1)));
                }
                cut = second;
            } else if (command.m_nChatType == kOrvanEditReply) {
                KBasicString name;
                if (window) window->GetPrevReplyTarget(name);
                // With no earlier partner to reply to, the channel and target stay as they are,
                // but the command is still removed from the line.
                if (!name.IsEmpty() && window) {
                    window->SetNowChatType(80);
                    window->SetWhisperTarget(name);
                }
                cut = blank;
            } else {
                if (window) window->SetNowChatType(command.m_nChatType);
                cut = blank;
            }
            break;
        }
        if (cut != std::u16string_view::npos) {
            // Must be copied out before separated is assigned below, because text is a view into
            // separated. If the blank is the last character, cut + 1 equals the size and the rest
            // is simply empty.
            const KBasicString rest = OrvanEditString(text.substr(cut + 1));
            // The stored line is the rest with the item link's data put back
            // (a link that stood inside the command is dropped whole).
            KBasicString stored = rest;
            KBasicString composed;
            if (pack && chat->ComposeItemPackdata2String(rest, composed, *pack) == KItemLinkText::kLinkDone)
                stored = composed;
            separated = rest;
            if (m_vecEntries.Count() == 0) m_vecEntries.PushBack(KBasicString());
            *m_vecEntries[0] = stored;
            // The shortened line was written to entry 0, so the shown entry has to follow; the
            // next SeparateLine then reads a line without the command instead of running it again.
            m_byShowEntry = 0;
        }
    }

    // The label.
    int32_t chatType = CurrentChatType();
    KBasicString label;
    KColor color;
    if (!BuildChatLabel(chatType, label, color)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kOrvanEditLogCategory,
                                            u"KOrvanEdit::ParseSpecialString Invalid Channel! chat type %d, range chat used\n",
                                            chatType);
        // The window is switched as well as the label, so later parses find a known channel and do
        // not log again.
        if (window) window->SetNowChatType(kRangeChat);
        BuildChatLabel(kRangeChat, label, color);
    }
    m_FontColor = color;
    int32_t w0 = 0;
    if (!label.IsEmpty()) {
        // Raw length 0 means the label takes up no cursor position, while w0 shifts all later
        // pieces to its right.
        m_vecSeparateText.push_back(SSeparateText{0, label, color, 0, 0});
        w0 = MeasureWidth(label);
    }

    // The special strings.
    chat->BeginTextParse();
    std::u16string copy(separated.View());
    size_t start = 0;
    int32_t lastEnd = 0;
    size_t b = copy.find(u'\\', start);
    while (b != std::u16string::npos) {
        const size_t c = copy.find(u'\\', b + 1);
        if (c == std::u16string::npos) break;
        SHyperLinkData link;
        const std::u16string_view body(copy.data() + b + 1, c - b - 1);
        if (chat->ParseSingleHyperLink(body, &link, m_FontColor) == 0) {
            // The closing backslash is tried next as an opening one. Since start does not move,
            // the skipped characters end up in the next plain piece.
            b = c;  // a lone backslash does not start a code
            continue;
        }
        const std::u16string shown(link.m_strText.View());
        const int32_t wB = MeasureWidth(OrvanEditString(std::u16string_view(copy).substr(0, b)));
        const int32_t wE = wB + MeasureWidth(link.m_strText);
        // The two backslashes count as well: a three character body has raw length 5, however long
        // its shown text is.
        const int32_t raw = int32_t(c - b - 1) + 2;
        if (start < b)
            m_vecSeparateText.push_back(SSeparateText{lastEnd + w0, OrvanEditString(std::u16string_view(copy).substr(start, b - start)),
                                                      m_FontColor, int32_t(b - start), 1});
        m_vecSeparateText.push_back(SSeparateText{wB + w0, link.m_strText, link.m_Color, raw, 0});
        copy.replace(b, c - b + 1, shown);
        // The search resumes behind the inserted text, so a backslash inside a link's shown text
        // is not read as a code.
        start = b + shown.size();
        lastEnd = wE;
        b = copy.find(u'\\', start);
    }
    chat->EndTextParse();
    if (start < copy.size())
        m_vecSeparateText.push_back(SSeparateText{lastEnd + w0, OrvanEditString(std::u16string_view(copy).substr(start)),
                                                  m_FontColor, int32_t(copy.size() - start), 1});
    K_GUARD_END(u"KOrvanEdit::ParseSpecialString")
}

// Maps a raw position to a piece and an offset in its shown text. The return value is a correction
// to add to the position, nonzero when it falls inside a link code, so that the cursor lands on
// one of the link's ends. After a correction the caller has to look up the new position again.
int32_t KOrvanEdit::GetSeparateTextIndex(int32_t position, int32_t& piece, int32_t& offset) const {
    K_GUARD_BEGIN
    piece = 0;
    offset = 0;
    const int32_t count = int32_t(m_vecSeparateText.size());
    if (count == 0) return 0;
    // Starts at the raw length scrolled off to the left, because the pieces in front of the first
    // shown one have been erased.
    int32_t rawStart = m_nFirstVisibleRaw, index = 0;
    for (; index < count; ++index) {
        const int32_t raw = m_vecSeparateText[size_t(index)].m_nRawLength;
        // A position on a border belongs to the following piece. rawStart is not moved past the
        // last piece, so a position at the end of the line is still measured from that piece's
        // start.
        if (rawStart + raw > position) break;
        if (index + 1 < count) rawStart += raw;
    }
    if (index >= count) index = count - 1;
    piece = index;
    const SSeparateText& holder = m_vecSeparateText[size_t(index)];
    const int32_t rem = position - rawStart;
    if (holder.m_bPlain) {
        offset = std::clamp(rem, 0, holder.m_strText.Length());
        return 0;
    }
    const int32_t raw = holder.m_nRawLength;
    // One step into a link is taken as moving right and jumps to its end; deeper positions jump
    // back to its start. For raw length 5, position 1 gives +4 and position 4 gives -4.
    if (rem == 1 && raw > 1) {
        offset = holder.m_strText.Length();
        return raw - 1;
    }
    if (rem > 1 && rem < raw) return -rem;
    if (rem >= raw && raw > 0) offset = holder.m_strText.Length();
    return 0;
    K_GUARD_END(u"KOrvanEdit::GetSeparateTextIndex")
}

void KOrvanEdit::MoveEditCursor(int32_t position) {
    K_GUARD_BEGIN
    KBasicString separated;
    SChatItemPack pack;
    const int split = SeparateLine(separated, pack);
    // A failed split leaves the pieces, the scroll state and the cursor from the last good layout.
    if (split != KItemLinkText::kLinkDone && split != KItemLinkText::kNoLink) return;
    CChatManager* chat = CChatManager::Instance();
    if (split == KItemLinkText::kLinkDone) chat->m_PendingItemPack = pack;
    ParseSpecialString(separated, split == KItemLinkText::kLinkDone ? &pack : nullptr);
    // The pieces now cover the whole line again, so the scroll offset must be zero before
    // GetSeparateTextIndex counts from it.
    m_nFirstVisibleRaw = 0;
    m_strDisplay.Empty();
    if (m_vecSeparateText.empty()) {
        m_wCursorPos = 0;
        m_wCursorPixelX = 0;
        return;
    }
    const int32_t visible = m_nWidth - kScrollMargin;
    // Clamped against the length after parsing, since a removed command may have shortened the
    // line.
    int32_t cursor = std::clamp(position, 0, separated.Length());
    int32_t cp = 0, co = 0;
    cursor += GetSeparateTextIndex(cursor, cp, co);
    cursor = std::clamp(cursor, 0, separated.Length());
    int32_t dummyPiece = 0, dummyOffset = 0;
    // The second lookup finds piece and offset for the corrected position. If a link covers 3 to 8
    // and the request is 4, the first call adds 4, and position 8 belongs to the piece behind the
    // link, if there is one.
    GetSeparateTextIndex(cursor, dummyPiece, dummyOffset);
    cp = dummyPiece;
    co = dummyOffset;

    // Scrolling: the first shown character moves right until the cursor fits.
    int32_t fp = 0, fo = 0;
    // Joins the text from the first shown character (fp, fo) up to the cursor (cp, co); its width
    // is the cursor's pixel position.
    auto shownTo = [&]() {
        KBasicString shown;
        for (int32_t i = fp; i <= cp; ++i) {
            const KBasicString& t = m_vecSeparateText[size_t(i)].m_strText;
            const int32_t from = i == fp ? fo : 0;
            const int32_t to = i == cp ? co : t.Length();
            if (to > from) shown += t.Mid(from, to - from);
        }
        return shown;
    };
    int32_t pixel = 0;
    // Drops one character per round from the left, the label's first, and measures again. A piece
    // of length 3 gives offsets 0, 1 and 2 before the next piece starts at 0.
    for (;;) {
        pixel = MeasureWidth(shownTo());
        if (pixel + int32_t(m_byCursorWidth) <= visible) break;
        const int32_t length = m_vecSeparateText[size_t(fp)].m_strText.Length();
        int32_t nfp = fp, nfo = fo;
        if (nfo + 1 < length) {
            ++nfo;
        } else {
            ++nfp;
            nfo = 0;
        }
        // The first shown character may reach the cursor but not pass it, which also ends the loop
        // when even the bare cursor is too wide.
        if (nfp > cp || (nfp == cp && nfo > co)) break;
        fp = nfp;
        fo = nfo;
    }

    // Clipping: the pieces in front of the first shown one go.
    for (int32_t i = 0; i < fp; ++i) m_nFirstVisibleRaw += m_vecSeparateText[size_t(i)].m_nRawLength;
    m_vecSeparateText.erase(m_vecSeparateText.begin(), m_vecSeparateText.begin() + fp);
    cp -= fp;
    if (fo > 0) {
        SSeparateText& first = m_vecSeparateText[0];
        // The width of the cut part has to be measured before the text is shortened on the next
        // line.
        first.m_nX += MeasureWidth(first.m_strText.Mid(0, fo));
        first.m_strText = first.m_strText.Mid(fo, first.m_strText.Length() - fo);
        // In plain text one shown character is one raw character, so both counts move by fo. A
        // link partly scrolled out keeps its full raw length, because its shown characters do not
        // map to raw ones.
        if (first.m_bPlain) {
            first.m_nRawLength -= fo;
            m_nFirstVisibleRaw += fo;
        }
    }
    // Shifts the pieces so that the first shown character sits at x 0, matching the cursor's pixel
    // position, which was measured from the same character.
    const int32_t base = m_vecSeparateText[0].m_nX;
    for (SSeparateText& piece : m_vecSeparateText) piece.m_nX -= base;
    // Starting at the cursor's piece keeps that piece from being erased; further pieces stay as
    // long as they begin within the visible width.
    int32_t last = std::clamp(cp, 0, int32_t(m_vecSeparateText.size()) - 1);
    while (last + 1 < int32_t(m_vecSeparateText.size()) && m_vecSeparateText[size_t(last) + 1].m_nX <= visible) ++last;
    m_vecSeparateText.erase(m_vecSeparateText.begin() + last + 1, m_vecSeparateText.end());
    // Trims the shown text alone; m_nRawLength keeps the count of the whole piece.
    SSeparateText& tail = m_vecSeparateText.back();
    while (!tail.m_strText.IsEmpty() && tail.m_nX + MeasureWidth(tail.m_strText) > visible)
        tail.m_strText = tail.m_strText.Mid(0, tail.m_strText.Length() - 1);
    // What the line shows, for everyone who reads an edit's shown text (the
    // window tree's dump): the pieces' texts in their order.
    for (const SSeparateText& piece : m_vecSeparateText) m_strDisplay += piece.m_strText;

    m_wCursorPos = uint16_t(cursor);
    m_wCursorPixelX = uint16_t(std::clamp(pixel, 0, 0xFFFF));
    K_GUARD_END(u"KOrvanEdit::MoveEditCursor")
}

// Takes x in the same coordinates as the pieces' m_nX, which start at 0 for the first shown
// character. It adds up raw lengths until it reaches the piece under x, then lets MoveEditCursor
// do the layout.
void KOrvanEdit::MoveEditCursorInPixel(int32_t x) {
    K_GUARD_BEGIN
    int32_t sum = m_nFirstVisibleRaw;
    const int32_t count = int32_t(m_vecSeparateText.size());
    for (int32_t i = 0; i < count; ++i) {
        const SSeparateText& piece = m_vecSeparateText[size_t(i)];
        const bool last = i + 1 == count || m_vecSeparateText[size_t(i) + 1].m_nX > x;
        if (!last) {
            sum += piece.m_nRawLength;
            continue;
        }
        if (piece.m_bPlain) {
            const int32_t length = piece.m_strText.Length();
            int32_t j = 1;
            // Finds the first character whose right edge lies beyond x and puts the cursor in
            // front of it. With characters 10 pixels wide and x at 25 in the piece, j stops at 3
            // and the cursor goes after two characters.
            for (; j <= length; ++j)
                if (x < piece.m_nX + MeasureWidth(piece.m_strText.Mid(0, j))) break;
            sum += j - 1;
        } else if (piece.m_nX + MeasureWidth(piece.m_strText) < x) {
            sum += piece.m_nRawLength;
        }
        break;
    }
    MoveEditCursor(sum);
    K_GUARD_END(u"KOrvanEdit::MoveEditCursorInPixel")
}

// Measures the line as shown, label included and links replaced by their text, into
// m_nCountedLength. The early returns leave the previous count in place. The replacement loop
// follows the one in ParseSpecialString, and the two must treat backslashes alike for the count to
// match the display.
void KOrvanEdit::CalculateAllLength() {
    K_GUARD_BEGIN
    KBasicString label;
    KColor color;
    const bool known = BuildChatLabel(CurrentChatType(), label, color);
    KBasicString separated;
    SChatItemPack pack;
    const int split = SeparateLine(separated, pack);
    if (split != KItemLinkText::kLinkDone && split != KItemLinkText::kNoLink) return;
    CChatManager* chat = CChatManager::Instance();
    if (split == KItemLinkText::kLinkDone) chat->m_PendingItemPack = pack;
    if (!known) return;
    chat->BeginTextParse();
    std::u16string copy(separated.View());
    size_t b = copy.find(u'\\');
    while (b != std::u16string::npos) {
        const size_t c = copy.find(u'\\', b + 1);
        if (c == std::u16string::npos) break;
        SHyperLinkData link;
        if (chat->ParseSingleHyperLink(std::u16string_view(copy.data() + b + 1, c - b - 1), &link, m_FontColor) == 0) {
            b = c;
            continue;
        }
        const std::u16string shown(link.m_strText.View());
        copy.replace(b, c - b + 1, shown);
        b = copy.find(u'\\', b + shown.size());
    }
    chat->EndTextParse();
    KBasicString counted = label;
    counted += OrvanEditString(copy);
    m_nCountedLength = CalculateLength(counted);
    K_GUARD_END(u"KOrvanEdit::CalculateAllLength")
}

// ---- editing ---------------------------------------------------------------------------

int KOrvanEdit::OnBackspace() {
    K_GUARD_BEGIN
    if (m_vecEntries.Count() == 0) m_vecEntries.PushBack(KBasicString());
    // If another entry is on show, its text is copied to entry 0 and edited there, so the entry it
    // came from stays unchanged.
    if (m_byShowEntry != 0 && m_byShowEntry < m_vecEntries.Count() && !m_vecEntries[m_byShowEntry]->IsEmpty()) {
        *m_vecEntries[0] = *m_vecEntries[m_byShowEntry];
        m_byShowEntry = 0;
    }
    m_byShowEntry = 0;
    KOrvanChannelSetDlg* window = ChatWindow();
    // Backspace on an already empty line leaves the current channel for range chat, if the option
    // is on and the map is not a country war map.
    if (window && OrvanEditSwitch(&CFunctionOption::m_bENABLEBACKSPACECLEARCHATCHANNEL) &&
        !CChatManager::Instance()->IsCountryWarMap() && m_vecEntries[0]->IsEmpty() && window->GetNowChatType() != kRangeChat) {
        window->SetNowChatType(kRangeChat);
        UpdateChatInfo();
    }
    const int32_t old = m_wCursorPos;
    // Moving one step left finds the start of what to delete, because MoveEditCursor jumps over
    // links. With a link at 3 to 8 and the cursor at 8, the request for 7 lands on 3, and the
    // whole code from 3 to 8 goes.
    MoveEditCursor(std::max(old - 1, 0));
    KBasicString separated;
    SChatItemPack pack;
    // Split only now, since the cursor move may have taken a command off the stored line.
    const int split = SeparateLine(separated, pack);
    if (split != KItemLinkText::kLinkDone && split != KItemLinkText::kNoLink) return 1;
    if (!CheckEscapeCodeInput(u"\b", separated.c_str())) return 1;
    const int32_t from = std::min<int32_t>(m_wCursorPos, separated.Length());
    // The lower bound from keeps the range from turning negative; with the cursor already at 0 the
    // range is empty.
    const int32_t to = std::clamp<int32_t>(old, from, separated.Length());
    KBasicString rest = separated.Mid(0, from);
    rest += separated.Mid(to, separated.Length() - to);
    KBasicString result = rest;
    if (split == KItemLinkText::kLinkDone) {
        const int composed = CChatManager::Instance()->ComposeItemPackdata2String(rest, result, pack);
        // kNoLink is accepted here as well, because the deleted range may have been the link
        // itself.
        if (composed != KItemLinkText::kLinkDone && composed != KItemLinkText::kNoLink) return 1;
    }
    SetWindowText(result, from);
    return 1;
    K_GUARD_END(u"KOrvanEdit::OnBackspace")
}

void KOrvanEdit::InsertWindowText(const KBasicString& text) {
    K_GUARD_BEGIN
    if (m_vecEntries.Count() == 0) {
        SetWindowText(text, 0);
        return;
    }
    const KBasicString inserted = text;  // the argument may be a shared scratch text
    CalculateAllLength();
    // A line that is too long refuses the whole insertion; nothing is inserted in part.
    if (m_nCountedLength + kInsertMargin >= int32_t(nMaxLength)) return;
    if (m_byShowEntry != 0 && m_byShowEntry < m_vecEntries.Count() && !m_vecEntries[m_byShowEntry]->IsEmpty())
        *m_vecEntries[0] = *m_vecEntries[m_byShowEntry];
    m_byShowEntry = 0;
    // The whole new line must fit, or the edit's cut would split packed data.
    if (m_vecEntries[0]->Length() + inserted.Length() > int32_t(nMaxLength)) return;
    CChatManager* chat = CChatManager::Instance();
    KBasicString separated;
    SChatItemPack pack;
    const int split = SeparateLine(separated, pack);
    if (split != KItemLinkText::kLinkDone && split != KItemLinkText::kNoLink) return;
    KBasicString insertedPlain;
    SChatItemPack insertedPack;
    // The inserted text is split to learn whether it brings a link and how long it is without item
    // data.
    const int insertedSplit = chat->SeparateItemPackdata4String(inserted, insertedPlain, insertedPack);
    if (insertedSplit != KItemLinkText::kLinkDone && insertedSplit != KItemLinkText::kNoLink) return;
    if (split == KItemLinkText::kLinkDone && insertedSplit == KItemLinkText::kLinkDone) return;  // one link per line
    const int32_t cursor = std::min<int32_t>(m_wCursorPos, separated.Length());
    KBasicString joined = separated.Mid(0, cursor);
    // Joins the text with its item data still in it, so a link being inserted keeps its data; the
    // data of a link already in the line is put back below.
    joined += inserted;
    joined += separated.Mid(cursor, separated.Length() - cursor);
    KBasicString result = joined;
    if (split == KItemLinkText::kLinkDone && chat->ComposeItemPackdata2String(joined, result, pack) != KItemLinkText::kLinkDone)
        return;
    // The cursor moves by the plain length, as positions do not count item data: from 3, with five
    // plain characters inserted, it goes to 8.
    SetWindowText(result, cursor + insertedPlain.Length());
    K_GUARD_END(u"KOrvanEdit::InsertWindowText")
}

void KOrvanEdit::OnEsc() {
    K_GUARD_BEGIN
    if (KOrvanChannelSetDlg* window = ChatWindow()) window->ResetReplyTargetIndex();
    KEdit::OnEsc();
    K_GUARD_END(u"KOrvanEdit::OnEsc")
}

void KOrvanEdit::UpdateChatInfo() {
    K_GUARD_BEGIN
    m_bCached = 0;
    MoveEditCursor(m_wCursorPos);
    K_GUARD_END(u"KOrvanEdit::UpdateChatInfo")
}

// ---- drawing ------------------------------------------------------------------------------

void KOrvanEdit::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const uint8_t alpha = GetAlphaLevel(0);
    // The cursor is drawn outside the cache test below, so it can blink while the text itself is
    // cached.
    if (renderer && mode != 1 && m_bCursorPhase && HasFocus() && !m_bLockInput) {
        KColor cursor = m_CursorColor;
        cursor.a = alpha;
        renderer->DrawText(x + m_wCursorPixelX, y, u"_", &cursor, int32_t(0), 0, kFontSize);
    }
    // With a cached picture, mode 0 skips both the pieces and the base class drawing; other modes
    // go through regardless of the cache.
    if (mode != 0 || !m_bCached) {
        if (renderer)
            for (const SSeparateText& piece : m_vecSeparateText) {
                if (piece.m_strText.IsEmpty()) continue;
                KColor color = piece.m_Color;
                // The window's alpha level replaces the alpha of the piece's own colour, in a
                // copy, so the stored piece stays unchanged.
                color.a = alpha;
                renderer->DrawText(x + piece.m_nX, y, piece.m_strText.c_str(), &color, m_nTextEffect, mode == 1 ? 1 : 0,
                                   kFontSize);
            }
        KWindowBase::RenderWindow(origin, mode);
    }
    K_GUARD_END(u"KOrvanEdit::RenderWindow")
}
