#pragma once
// The manager of chat: its receiver of server messages (the messages
// themselves are applied once the feature is built), the channel words, and
// the one parser of the in-text codes that chat lines, bulletins, mission
// texts, tips and bubbles carry.
//
// A code is a backslash, a body and a backslash ("\N" + name + "\"); the
// first letter of the body chooses the kind (ui/KTextCodes.h names them).
// A renderer takes each stretch between two backslashes as a candidate and
// hands it to ParseSingleHyperLink; a refused candidate is text, and its
// closing backslash opens the next attempt.
//
//     CChatManager* chat = CChatManager::Instance();
//     chat->BeginTextParse();                          // a text starts
//     SHyperLinkData link;
//     if (chat->ParseSingleHyperLink(u"NBob", &link, KColor(255, 255, 255, 255)) == 1) ... link.m_strText
//     chat->EndTextParse();                            // and ends
//
// The colour override ("C") and the bracket switch ("X") are the parser's
// state inside one text only: BeginTextParse and EndTextParse close both, so
// a code one player left open never restyles another text.
//
// Item links ride in a text as "\T" + 116 packed units + optional forger and
// level fields + "\" (ui/KItemLinkText.h is the one split and join); a
// renderer separates the packed item into m_PendingItemPack, where the next
// "T" code takes it from.
//
// The item table is the items feature's: a "T" or "I" code asks it through
// the hooks of SItemLinkHooks, which the item manager installs (without
// them no item code is accepted).
//
// Main thread only: the parser's state lives in this singleton, so two
// texts are never parsed interleaved.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"
#include "base/HyperLinkData.h"
#include "ui/KTextCodes.h"

// SItemLinkInfo and SItemLinkHooks, what the item table answers for a link:
// base/HyperLinkData.h.

class KMenuItemData;
class KWindowBase;

// The chat types (the sub command of chat main type 20). 0x51, 0x60 and
// 0xD1 are received only.
enum EMESSAGECHANNEL : uint8_t {
    eChannel_Range = 0x10,
    eChannel_Map = 0x20,
    eChannel_Team = 0x30,
    eChannel_Raid = 0x40,
    eChannel_Private = 0x50,
    eChannel_PrivateEcho = 0x51,
    eChannel_Type96 = 0x60,
    eChannel_Trade = 0x70,
    eChannel_Guild = 0x80,
    eChannel_CountryWar = 0x90,
    eChannel_BattleLobby = 0xA3,
    eChannel_BattleTeam = 0xA4,
    eChannel_Type176 = 0xB0,
    eChannel_Type192 = 0xC0,
    eChannel_GMHelp = 0xD0,
    eChannel_GMHelpEcho = 0xD1,
    eChannel_CountryWarCom = 0xE0,
};

// The result byte of a received chat message.
enum ECHATMESSAGERESULT : uint8_t {
    eChatResult_Delivered = 0,
    eChatResult_Offline = 1,
};

class CChatManager : public CManagerBase, public KSingleton<CChatManager> {
    friend class KSingleton<CChatManager>;

public:
    static constexpr int32_t kChannelLabels = 11;
    // String ids of the channel labels 0..10.
    static constexpr uint32_t kChannelLabelIds[kChannelLabels] = {5017, 5018, 5019, 5020, 5021, 5022,
                                                                  5023, 5024, 5029, 84304, 84305};
    static constexpr uint32_t kColorFormatStringId = 5015;
    static constexpr uint32_t kUnknownCodeStringId = 5016;

    // Loads the channel labels from the string table (when it exists): 0.
    int Init() override;
    // Ticked from the game's start order: the flood window runs out.
    void Tick(double elapsedSeconds, int32_t elapsedMicroseconds) override;

    // ---- receiving (main type 20) ----
    // A received line: [0] n, [1] result (0 delivered, 1 offline), [2] the
    // every-board flag, [3] the notice flag, [4..37] the speaker's name (17
    // units, terminated; for the echoes the addressee's), [38..] n units of
    // text and a terminator; exactly 40 + 2n bytes. Lines of blocked
    // speakers are dropped. The handler's result; -1 for a dropped line.
    int CS2CProcRecvChatCommand(uint8_t byCmdType, CMessageReader& message);
    struct SReceivedLine {
        uint8_t m_byResult = 0;
        uint8_t m_byAllBoards = 0;
        uint8_t m_byNotice = 0;
        KBasicString m_strName;
        KBasicString m_strText;
    };
    // Reads a received line's payload: false (logged) when its length does
    // not fit its count or a field is not terminated.
    static bool ReadReceivedLine(CMessageReader& message, SReceivedLine& out);
    // The handlers (Part of the receiving road): 0 after showing a line.
    int CS2CChannelMessage_RangeAllPlayer(uint8_t chatType, const SReceivedLine& line, uint32_t bubbleColour);
    int CS2CChannelMessage_OtherAllPlayer(uint8_t chatType, const SReceivedLine& line);
    int CS2CChannelMessage_PrivateReceiver(uint8_t chatType, const SReceivedLine& line);
    int CS2CChannelMessage_PrivateSender(uint8_t chatType, const SReceivedLine& line);
    int CS2CChannelMessage_OfflineSender(const SReceivedLine& line);
    int CS2CChannelMessage_BattleLobby(const SReceivedLine& line);
    int CS2CChannelMessage_BattleTeam(const SReceivedLine& line);
    int CS2CGMHelpMessage(uint8_t chatType, const SReceivedLine& line);
    // The speech-bubble colour word of a range type (bytes in memory order
    // alpha, red, green, blue) and the colour it stands for.
    static KColor ColourOfWord(uint32_t word);
    // Masks the forbidden words of a text around its item link: 0 with out
    // filled, -1 for a malformed link.
    int MaskWithItemLink(const KBasicString& text, KBasicString& out);
    // The game-master help window's sink: appends a line and answers true,
    // false without the window (the window installs it).
    using FShowGMHelpLine = bool (*)(const KBasicString& line);
    static void SetGMHelpSink(FShowGMHelpLine sink) { s_pfnShowGMHelpLine = sink; }
    static inline FShowGMHelpLine s_pfnShowGMHelpLine = nullptr;

    // ---- sending ----
    // The flood check a window asks before it sends a typed line: 0 while
    // at most six lines went in the current five-second window, else 1
    // (game message 5031, and the window starts again).
    int CheckOverFrequency();
    // Sends one chat line of a chat type (the target name serves whispers):
    // 0 when it went out, -1 when it was refused (empty or over 255
    // characters, a malformed item link, a ban, a type that is never sent,
    // or the builder's own checks): a refused line stays with the caller. Range chat (0x10) goes to the game server
    // with the players around, map and trade chat (0x20, 0x70) to the game
    // server, whispers (0x50) and the other group types to the centre server.
    int C2SProcessChat(const KBasicString& text, uint8_t chatType, const KBasicString& target);
    // The builders: 0 when handed to the bridge, -1 when refused. Map,
    // whisper, trade and guild chat are closed on maps of instance type 1
    // and 12 (game message 5028); a group or whisper text over 128
    // characters is refused.
    // A group line: 8 + 2n bytes, route 3 (game server).
    int C2GSProcessChat_SendGroup(uint8_t chatType, const KBasicString& text);
    // A group line: 8 + 2n bytes, route 2 (centre server).
    int C2CSProcessChat_SendGroup(uint8_t chatType, const KBasicString& text);
    // A whisper: 44 + 2n bytes, route 2, the target (1 to 16 characters,
    // not the main player's own name: game message 5025) in 17 units.
    int C2CSProcessChat_SendPrivate(uint8_t chatType, const KBasicString& text, const KBasicString& target);
    // A range line: 12 + 8k + 2n bytes, route 3, with the object ids of up
    // to 25 players within 150 units of the main player (RangeRecipients).
    int C2GSProcessChat_SendRange(uint8_t chatType, const KBasicString& text);
    // The players around the main player a range line names: within 150
    // units over the ground (the speaker's own actor among them, at distance
    // 0: the server echoes the line through this list), in the octree's
    // order; of more than 25, the 25 nearest.
    static std::vector<uint64_t> RangeRecipients();
    // On the maps of instance type 1 and 12: finds the battle messages of a
    // text ("\S" + a battle row's name or code + "\"). With two or more in
    // a text of at most 255 characters the text is cut after the first one's
    // closing backslash (1); otherwise 0, the text unchanged. found tells
    // whether one was seen.
    int LimitBattleMessages(const KBasicString& text, KBasicString& out, int32_t& found) const;
    int32_t m_nSendCount = 0;
    float m_fFloodTimer = 5.0f;

    // ---- channel labels and maps ----
    // Label 0..10; any other position a spare empty text.
    const KBasicString& GetChannelLabel(int32_t position) const;
    void SetChannelLabel(int32_t position, const KBasicString& label);
    // 1 when the main player's current map is a country-war map (type 12).
    int IsCountryWarMap() const;
    // Turns the chat window's country-war channel set on or off (the map
    // change calls it); a debug line tells which.
    void SwitchCountryWarMode(int32_t on);

    // ---- the code parser ----
    // 1 when the body is a code (the record is filled; state codes give kind
    // and an empty text), 0 when it is not or the linked object does not
    // exist, -1 without a record.
    int ParseSingleHyperLink(const KBasicString& body, SHyperLinkData* link, const KColor& defaultColor);
    int ParseSingleHyperLink(std::u16string_view body, SHyperLinkData* link, const KColor& defaultColor);
    // A text starts or ends: the colour override and the bracket switch
    // close.
    void BeginTextParse();
    void EndTextParse() { BeginTextParse(); }
    // Replaces every code of a text by its display text, in place.
    void ReplaceHyperLinkString(KBasicString& text, int32_t withBrackets = 0);
    // Wraps a text so that its codes show without brackets.
    static void AddFormatTxt_AttachNoBrackets(KBasicString& text);
    // The text between the first "[" and the first "]"; unchanged when
    // either is missing.
    static void RemoveBrackets(KBasicString& text);
    // The player menu of a name link's player (its text in brackets) over
    // owner, filled into menu: the target's pawn and id when the world
    // knows the name.
    static void ShowNameLinkMenu(KWindowBase* owner, KMenuItemData* menu, const KBasicString& linkText);

    // ---- item links ----
    // 0 with plain and pack filled, 101 without "\T" (plain = text), -1 for a
    // malformed link.
    int SeparateItemPackdata4String(const KBasicString& text, KBasicString& plain, SChatItemPack& pack);
    // 0 with out filled, 101 without "\T" (out = plain), -1 for a pack that
    // is not a separated one or a marker at the end.
    int ComposeItemPackdata2String(const KBasicString& plain, KBasicString& out, const SChatItemPack& pack);
    // The game messages' form: separates the text in place into the
    // pending pack (0), or leaves it (101); other values refuse the text.
    int32_t SeparateItemPackdata4String(KBasicString& text);
    // Puts the pending pack back into a text that holds "\T".
    void ComposeItemPackdata2String(KBasicString& text);
    // An item link waiting to be put into the next shown line.
    bool HasPendingItemLink() const { return m_bPendingItemLink != 0; }
    void ClearPendingItemLink() { m_bPendingItemLink = 0; }
    // An item link that a game message (46/47) brings for its next line.
    void SetPendingItemLink(const SChatItemPack& pack) {
        m_PendingItemPack = pack;
        m_bPendingItemLink = 1;
    }

    // The item table's answers (null hooks: no item link is accepted).
    static void SetItemLinkHooks(const SItemLinkHooks& hooks);
    static const SItemLinkHooks& GetItemLinkHooks();

    // Shows a finished line of a chat type in the chat window: the type's
    // prefix ("\M" map code, or the team, raid, trade, guild and war texts)
    // before it, forbidden words masked around its item link. 0 when handed
    // on; -1 without the window or for a malformed link.
    int ShowChannelMessage(const KBasicString& text, uint8_t chatType);
    // Set while a received line that asks for every board is shown.
    int32_t m_bForceAllBoards = 0;

    // ---- parser state ----
    int32_t m_bColorOverride = 0;
    KColor m_dwOverrideColor{255, 0, 0, 0};
    int32_t m_bBracketMode = 0;
    // The digit of the "X" code that opened the bracket mode: links keep
    // their brackets in bracket mode unless it is 0.
    int32_t m_nBracketValue = 0;
    SChatItemPack m_PendingItemPack;
    int32_t m_bPlayBattleMessageSound = 0;
    // The name filter of the name input fields (a KEdit text filter): copies
    // only the characters a name may hold (digits and ASCII letters; the
    // region's national letters and ideographs) into out, cut to the
    // capacity less the terminator. 1.
    static int NameFilterCallback(const char16_t* typed, char16_t* out, int32_t capacity);

    int32_t m_bPendingItemLink = 0;

private:
    CChatManager() = default;
    int SendGroupLine(uint8_t route, uint8_t chatType, const KBasicString& text);
    bool BattleMessagesAllowed(const KBasicString& text, KBasicString& out) const;
    KBasicString StringText(uint32_t id) const;
    // The speaker's name code, the separator and the text of a received line.
    KBasicString SpeakerLine(const SReceivedLine& line) const;
    void ShowDebugString(uint32_t stringId);
    void ShowDebugText(const char16_t* text);
    bool ParseBattleMessage(std::u16string_view name, SHyperLinkData* link, bool brackets);

    KBasicString m_strChannelLabel[kChannelLabels];
    KBasicString m_strSpareLabel;
    std::u16string m_strScratch;  // display texts are built here
    SItemLinkInfo m_ItemScratch;  // the item table's answer, reused
};
