#pragma once
// KOrvanChannelSetDlg: the chat window (dialog kind 0x201). Game messages and
// chat lines arrive through ShowChannelMessage with their channel (0 a
// system line) and colour (-1 the channel's own).
//
// So far it keeps the last 200 lines it was given, by channel, and shows
// them in its viewer (its first KOrvanRichEditor child, which turns codes
// and item links into the names they stand for, in their colours, and keeps
// the newest line in view); without a viewer it shows the newest 8 as its
// static texts, oldest first; its input bar sends typed
// lines (OnEditNotify); the channel tabs and the formatting of received
// chat come with the chat subsystem.
// Lines are kept in a ring whose slots keep their buffers, so a line costs
// no allocation once the ring is full.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KOrvanChannelEdit;
class KOrvanRichEditor;

class KOrvanChannelSetDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanChannelSetDlg)
public:
    static constexpr int32_t kMaxLines = 200;  // kept lines; the oldest goes first
    static constexpr int32_t kShownLines = 8;  // newest lines shown as static texts
    static constexpr int32_t kLineHeight = 16;
    static constexpr int32_t kWhisperSound = 42;
    // eDialog_ChannelSetDlg (base/OrvansDialogKinds_Chat.h), defined in the
    // source: most of the game includes this header, and an edited row then
    // recompiles the row's own users only.
    static const uint16_t kKind;

    struct SChatLine {
        KBasicString m_strText;
        uint8_t m_byChannel = 0;
        int32_t m_nColor = -1;
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void ShowChannelMessage(const KBasicString& text, uint8_t channel, int32_t color);
    // A finished chat line of a chat type: the type gives its message
    // channel and colour (0x10 say 16 white, 0x50 and 0x51 whisper 17 in
    // (204, 102, 255), ...; 0x60, 0xB0 and 0xC0 have no channel and show as
    // system lines). A whisper to the player (0x50) plays sound 42 once
    // when a tab shows channel 17. An unknown type is logged and dropped.
    void ShowChannelMessage(const KBasicString& text, uint8_t chatType);
    struct SChatTypeForm {
        uint8_t chatType;
        uint8_t channel;  // 0: none
        uint8_t r, g, b;
    };
    // The form of a chat type, or null for a type that is never shown.
    static const SChatTypeForm* ChatTypeForm(uint8_t chatType);
    // Whether tab 0..4 shows a message channel by the default choices
    // (the tabs' option menus start from them).
    static bool IsChannelShownByDefault(int32_t channel, int32_t tab);
    // The country-war channel set is on (the map change switches it).
    void SwitchCountryWarMode(int32_t on) { m_bCountryWarMode = on ? 1 : 0; }
    int32_t m_bCountryWarMode = 0;

    // The kept lines, oldest first.
    std::vector<SChatLine> Lines() const;
    // The lines of one channel, oldest first.
    std::vector<KBasicString> LinesOfChannel(uint8_t channel) const;
    int32_t LineCount() const { return m_nCount; }

    // ---- the input bar (least form) ----
    // The chat type of the input bar; a type outside the chat types (16,
    // 32, 48, 64, 80, 112, 128, 144, 208, 224) is logged and range chat (16)
    // is used.
    void SetNowChatType(int32_t chatType);
    int32_t GetNowChatType() const { return m_nNowChatType; }
    static bool IsChatType(int32_t chatType);
    void SetWhisperTarget(const KBasicString& name) { m_strWhisperTarget = name; }
    // Gives the input bar the key focus and refreshes its chat information.
    void SetFocusMessageInputBar();
    const KBasicString& GetWhisperTarget() const { return m_strWhisperTarget; }
    // Steps the reply-target index back by one (from -1 or 0 to the newest
    // partner) and gives that partner; empty without partners.
    void GetPrevReplyTarget(KBasicString& out);
    void ResetReplyTargetIndex() { m_nReplyTargetIndex = -1; }
    // A whisper partner, newest last (the whisper handling adds them).
    void AddWhisperPartner(const KBasicString& name);
    // A received whisper's speaker becomes the newest reply target.
    void AddReplyTarget(const KBasicString& name) { AddWhisperPartner(name); }
    // Clears the messages of the board under the mouse (the one board of
    // this least form: every kept line).
    void ClearHoverBoardMessage();
    // Enter in the input bar: 0 leaves the line, 1 keeps the focus there.
    int32_t GetInputFocusMode() const { return m_nInputFocusMode; }
    void SetInputFocusMode(int32_t mode) { m_nInputFocusMode = mode; }
    // The input bar: the first KOrvanChannelEdit child, found in InitWindow.
    KOrvanChannelEdit* GetInputEdit() const { return m_pInputEdit; }
    // The line viewer: the first KOrvanRichEditor child, found in InitWindow.
    KOrvanRichEditor* GetViewer() const { return m_pViewer; }
    // A line's colour word (0xRRGGBB in its low bytes; -1: white) as drawn.
    static KColor LineColor(int32_t color);
    void InitWindow() override;
    // Enter in the input bar: an empty line gives up the key focus; a line
    // that begins with "!" or "/" goes to the engine (KEngine::Command)
    // first and is emptied when taken ("/" also gives up the focus); any
    // other line, or one the engine leaves, is sent on the bar's chat type
    // (SendInputLine).
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    // Sends a typed line after the flood check (refused: the bar gives up
    // the focus and keeps the text): types 0x10, 0x20, 0x30, 0x40, 0x70,
    // 0x90, 0xB0, 0xC0, 0xD0 and 0xE0 as they are, a whisper (0x50) to the
    // whisper target without its brackets, guild chat (0x80) only with the
    // guild's chat authority (else string 3185); the bar is emptied.
    void SendInputLine(const KBasicString& line);
    static constexpr uint32_t kGuildChatAuthority = 32;
    static constexpr uint32_t kGuildChatRefusedString = 3185;

    int32_t m_nNowChatType = 16;
    KBasicString m_strWhisperTarget;
    int32_t m_nReplyTargetIndex = -1;
    std::vector<KBasicString> m_vecWhisperPartners;
    int32_t m_nInputFocusMode = 0;
    KOrvanChannelEdit* m_pInputEdit = nullptr;  // a child
    KOrvanRichEditor* m_pViewer = nullptr;      // a child

private:
    const SChatLine& LineAt(int32_t index) const { return m_aLines[(m_nFirst + index) % kMaxLines]; }

    SChatLine m_aLines[kMaxLines];
    int32_t m_nFirst = 0;
    int32_t m_nCount = 0;
};
