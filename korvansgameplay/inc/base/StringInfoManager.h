#pragma once
// CStringInfoManager: every text the game shows outside the window layouts,
// by number, and the game messages that show them.
//
// Five tables are loaded once by Init and kept until Destroy:
//   string id 0..89999        "..\RiriData\ClientSide2\StringInfo.KDat" (which ids
//                             must exist, their message and centre-message types)
//                             with the texts of the language files
//                             "MultiLangData_ClientSide\R%d\L%d\StringInfo_R%d_L%d.KDat"
//   account-service 1..1023   "..\RiriData\ClientSide1\BRXStringInfo.KDat" (a string id each)
//   script string 1..32766    "..\RiriData\ClientSide1\ScriptStringInfo.KDat" (+ ".tran")
//   mission key (text)        "MissionStringInfo.dat" -> "MissionStringTrans_R%d_L%d.dat"
// A line longer than its table's line buffer fails the load (logged by the
// table reader): a cut table is never taken for the whole one.
//
// Game messages: ShowGameMessage(id, args...) formats the id's text (a
// format from data) with typed arguments through the engine's checked
// formatter into 1024 units, and the id's entry sends it to a chat line
// (channel by the id's range), a centre text, a centre text that stays, or
// the shared message box. ShowGameMessage(text) shows a ready text as a
// system line exactly as given: texts from outside (other players' chat,
// window texts) are never used as formats. The form with a text and
// arguments formats the caller's own format with typed arguments.
//
// Main thread only.
#include <concepts>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KWideFormat.h"
#include "core/ManagerBase.h"

class KBoardTransition;

// The process-wide debug message level: 14 at start (debug texts off); the
// game-master command "!Debug" switches it between 14 and 13. Debug texts of
// the server-message handlers are shown only while it is not 14.
extern int32_t DebugMessageLevel;
constexpr int32_t kDebugMessageLevelOff = 14;
constexpr int32_t kDebugMessageLevelOn = 13;
inline bool IsDebugOutputOn() { return DebugMessageLevel != kDebugMessageLevelOff; }

// One text with where a game message of it goes.
struct SStringInfo {
    std::unique_ptr<KBasicString> m_pstrText;  // null: the id has no text
    uint8_t m_byMessageType = 0;               // 0 chat, 1 chat + centre, 2 kept centre, 3 chat + box
    uint8_t m_byCenterMessageType = 0;
};

// A row of the mission translation file.
struct SMissionTransString {
    uint64_t m_qwNumber = 0;
    KBasicString m_strText;
    uint8_t m_abyColor[4] = {255, 0, 0, 0};  // 255, then columns 3, 4, 5
};

// A chat line held back while a queueing level is open.
struct SQueuedGameMessage {
    KBasicString m_strText;
    int32_t m_nColor = 255;
    uint8_t m_byChannel = 0;
};

class CStringInfoManager : public CManagerBase, public KSingleton<CStringInfoManager> {
    friend class KSingleton<CStringInfoManager>;

public:
    static constexpr int32_t kStringCount = 90000;
    static constexpr int32_t kBRXCount = 1024;
    static constexpr int32_t kScriptCount = 32767;
    static constexpr int32_t kFirstFreeScriptStringID = 3;
    static constexpr int32_t kMessageBufferSize = 1024;  // units of a formatted game message
    static constexpr const char16_t* kBaseTablePath = u"..\\RiriData\\ClientSide2\\StringInfo.KDat";
    static constexpr const char16_t* kLangTableFormat =
        u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\R%d\\L%d\\StringInfo_R%d_L%d.KDat";
    static constexpr const char16_t* kBRXTablePath = u"..\\RiriData\\ClientSide1\\BRXStringInfo.KDat";
    static constexpr const char16_t* kScriptTablePath = u"..\\RiriData\\ClientSide1\\ScriptStringInfo.KDat";
    static constexpr const char16_t* kScriptTransPath = u"..\\RiriData\\ClientSide1\\OtherLang\\ScriptStringInfo.tran";
    static constexpr const char16_t* kMissionTransFormat =
        u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\R%d\\L%d\\MissionStringTrans_R%d_L%d.dat";
    static constexpr const char16_t* kMissionKeyPath = u"..\\RiriData\\ClientSide2\\Mission\\MissionStringInfo.dat";
    static constexpr const char16_t* kMissionKeyRegionFormat =
        u"..\\RiriData\\ClientSide2\\Mission_R%d\\MissionStringInfo.dat";

    // ---- lifecycle (a data manager without a tick) ----
    // Loads the five tables; 0, or -1 (logged) when any fails.
    int Init() override;
    // Frees everything and deletes the singleton.
    void Destroy() override;
    void Tick(double, int32_t) override {}
    // Shows an engine debug text on chat channel 16.
    virtual void ShowGameMessageForEngineDebug(const char16_t* text);

    // ---- lookups ----
    // The text of a string id: 0 and the text; an id without text gives -1
    // (logged) with the log flag, else the open version's error text and 0.
    int32_t GetStringInfoData(uint32_t id, KBasicString& out, int32_t log = 0);
    // The stored text (no copy) with its types; text null when there is none
    // to show. Always 0.
    int32_t GetStringData_Info(uint32_t id, const KBasicString*& text, uint8_t& messageType,
                               uint8_t& centerMessageType);
    // The entry of an id below 90000 that has text: 0; else -1 and null.
    int32_t GetStringInfo(uint32_t id, const SStringInfo*& out) const;
    int32_t GetBRXStringInfoData(uint32_t index, KBasicString& out);
    int32_t GetScriptStringbyID(int32_t id, KBasicString& out);
    void SetScriptStringbyID(int32_t id, const char16_t* text);
    // Frees the text of an id (ids outside the table: nothing).
    void ClearScriptStringbyID(int32_t id);
    // The first unused script-string id from 3 up to 32766, or 0 when
    // every one holds a text.
    int32_t GetFreeScriptStringID() const;
    int32_t GetMissionStringInfoData(const KBasicString& key, KBasicString& out) const;
    int32_t GetMissionStringInfoDataColor(const KBasicString& key, uint32_t& out) const;
    // The message kind (the chat channel) of a string id: 50000 to 59999
    // (id - 50000) / 200, plus 1 below 16; 30000 to 47999 and 49000 to
    // 49999 give 11; 0 with the kind. Any other id: 1, the kind untouched.
    static int32_t GetMessageKind(uint32_t id, int32_t& kind);

    // ---- game messages ----
    template <std::integral I, class... A>
    void ShowGameMessage(I id, const A&... args) {
        ShowGameMessageArgs(uint32_t(id), KWideFormatPack<A...>(args...));
    }
    // A ready text as a system line, exactly as given.
    void ShowGameMessage(const char16_t* text);
    // The caller's own format with typed arguments.
    template <class A0, class... A>
    void ShowGameMessage(const char16_t* format, const A0& first, const A&... args) {
        ShowTextMessageArgs(-1, format, KWideFormatPack<A0, A...>(first, args...), false);
    }
    template <std::integral I, class... A>
    void ShowColorGameMessage(int32_t color, I id, const A&... args) {
        ShowColorGameMessageArgs(color, uint32_t(id), KWideFormatPack<A...>(args...));
    }
    void ShowColorGameMessage(int32_t color, const char16_t* text);
    template <class A0, class... A>
    void ShowColorGameMessage(int32_t color, const char16_t* format, const A0& first, const A&... args) {
        ShowTextMessageArgs(color, format, KWideFormatPack<A0, A...>(first, args...), true);
    }
    void ShowGameMessageArgs(uint32_t id, KWideFormatArgs args);
    void ShowColorGameMessageArgs(int32_t color, uint32_t id, KWideFormatArgs args);
    // Hands a finished line to the chat window, or to the queue.
    void ShowChannelMessage(const KBasicString& text, uint8_t channel, int32_t color);
    static void BeginQueueGameMessage();
    static void EndQueueGameMessage();
    // Region 6 only: every "%-" becomes "-%".
    static void TurkeyPercentFormat(KBasicString& text);
    static void TurkeyPercentFormat(char16_t* text);
    // Writes the loading tip (strings 16231 and 65000..65200) onto a board.
    // The loading tip's row: this share of the height down the screen (36 of
    // 768), its title at 2 % of the width from the left.
    static constexpr float kLoadingTipRowShare = 0.047f;
    void AddLoadingTipToBoard(KBasicString* unused, KBoardTransition* board);
    void AddLoadingTipToBoard(KBoardTransition* board) { AddLoadingTipToBoard(nullptr, board); }

    // True for a translated text that is one of the engine's two
    // "unconfirmed" markers ("(未確認)", "(未确认)"): not checked for its
    // placeholders.
    static bool IsUnconfirmedTranslation(const KBasicString& text);

    // ---- state (read by tests and the game-master tools) ----
    int32_t QueueDepth() const { return m_nQueueDepth; }
    int32_t QueuedCount() const { return int32_t(m_vecQueue.size()); }
    int32_t m_bShowAtOnce = 0;  // set by the skill-result code around lines that must not wait

private:
    CStringInfoManager();
    ~CStringInfoManager() override;

    int32_t LoadStringInfoMultiLangData(uint8_t* presence);
    int32_t ParserBRXString();
    int32_t InitScriptStringData();
    int32_t ParserMissionStringTrans();
    int32_t ParserMissionString();
    void FreeAll();
    void ShowTextMessageArgs(int32_t color, const char16_t* format, KWideFormatArgs args, bool colorForm);
    void ShowTextMessage(int32_t color, const char16_t* text, int32_t length, bool colorForm);
    void ShowFormatted(uint32_t id, const KBasicString& text, uint8_t type, uint8_t centerType);
    // The chat's preparation of a text for display; false drops the message.
    static bool PrepareForDisplay(KBasicString& text);
    // Formats a table text with typed arguments into m_strMessage (at most
    // kMessageBufferSize - 1 units, "%-" turned for region 6): false for an
    // id without text, or a text too long for the buffer (logged with
    // tooLongLine, whose one %d is the id).
    bool FormatTableMessage(uint32_t id, KWideFormatArgs args, const char16_t* tooLongLine, uint8_t& type,
                            uint8_t& centerType);

    SStringInfo m_aStringInfo[kStringCount];
    SStringInfo m_aBRXStringInfo[kBRXCount];
    std::unique_ptr<KBasicString> m_apScriptString[kScriptCount];
    std::vector<std::unique_ptr<SQueuedGameMessage>> m_vecQueue;
    int32_t m_nQueueDepth = 0;
    std::unordered_map<std::u16string, SMissionTransString*> m_MissionString;
    std::unordered_map<uint64_t, std::unique_ptr<SMissionTransString>> m_MissionTrans;
    std::unique_ptr<SStringInfo> m_pErrorString;
    KBasicString m_strMessage;  // the last formatted game message (its buffer is reused)
};
