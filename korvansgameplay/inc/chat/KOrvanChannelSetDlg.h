#pragma once
// KOrvanChannelSetDlg: the chat window (dialog kind 0x201). Five tabbed
// message boards (KChannelTab, KChannelBoard; tab 4 with board 4 is the
// bulletin board above the window), the input line with its chat-type
// button, and three small buttons: fold (also the handle of the window's
// height), input-focus mode and bulletin board on or off.
//
// Children by layout position: 0 the fold button; 1, 3, 5, 7, 9 the boards
// and 2, 4, 6, 8, 10 their tabs; 11 and 12 the two variants of the input
// frame (regions 3, 6 and 7 use the second, all others the first); 13 the
// input line; 14 the chat-type button; 15 the focus-mode button; 16 the
// bulletin button. The first missing or unfit child ends the assignment
// with one log line and leaves the features that need the rest inert. A
// layout without boards keeps the window's simple form: its first
// KOrvanChannelEdit is the input line and its first KOrvanRichEditor the one
// viewer (or, without one, the newest 8 lines are its static texts).
//
// Game messages arrive through ShowChannelMessage (text, message channel,
// colour; 0 a system line); finished chat lines through the chat-type form.
// Every line is also kept, by channel, in a ring of the last 200 (Lines(),
// LinesOfChannel()), whose slots keep their buffers. Each tab's option menu
// picks the message channels its board shows; the choices live in the
// account's "TalkSet.dat" (chat/KOrvanChannelSetDlg_Settings.cpp), and a
// second set, kept in memory only, applies on country-war maps.
//
// Colour words as callers pass them: 0x00RRGGBB in the low bytes, -1 white;
// LineColor is the one place they become a KColor (bytes alpha, red, green,
// blue).
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KDeque.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KDialogBase.h"

class KChannelBoard;
class KChannelTab;
class KMenuItemData;
class KOrvanChannelEdit;
class KOrvanRichEditor;
struct SHyperLinkData;
struct SMenuItem;

class KOrvanChannelSetDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanChannelSetDlg)
public:
    static constexpr int32_t kMaxLines = 200;  // kept lines; the oldest goes first
    static constexpr int32_t kShownLines = 8;  // newest lines shown as static texts (simple form)
    static constexpr int32_t kLineHeight = 16;
    static constexpr int32_t kBoardCount = 5;
    static constexpr int32_t kBulletinTab = 4;
    static constexpr int32_t kChannelSlots = 49;    // message channels 0..48
    static constexpr int32_t kMenuChannelBase = 0x10000;
    static constexpr int32_t kTabStripX = 28;
    static constexpr int32_t kTabStep = 77;
    static constexpr int32_t kTabY = 1;
    static constexpr int32_t kDockedBoardX = 0;
    static constexpr int32_t kDockedBoardY = 19;
    static constexpr double kFadeLineSeconds = 5.0;
    static constexpr int32_t kDragTypeChannel = 13;
    static constexpr uint32_t kWhisperSound = 42;
    static constexpr int kLogCategory = 13;
    // eDialog_ChannelSetDlg (base/OrvansDialogKinds_Chat.h), defined in the
    // source: most of the game includes this header, and an edited row then
    // recompiles the row's own users only.
    static const uint16_t kKind;

    struct SChatLine {
        KBasicString m_strText;
        uint8_t m_byChannel = 0;
        int32_t m_nColor = -1;
    };

    KOrvanChannelSetDlg();
    ~KOrvanChannelSetDlg() noexcept(false) override;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Init() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonClick(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnShowWindow(int32_t shown) override;
    int OnDirtyNotify() override;
    int OnCommand(uint32_t command, intptr_t param) override;
    using KDialogBase::MouseCursorInWindow;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    void HideHyperLinkTip() override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    void OnDock(SDragData* data, int32_t docked) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // ---- messages ----
    // A system or game message on its channel: 0 on boards 0 and 3, 9 and
    // 10 on board 0, any other on the boards whose menus show it; a channel
    // with a colour of its own (GetChannelColor) replaces the caller's.
    void ShowChannelMessage(const KBasicString& text, uint8_t channel, int32_t color);
    // The colour of a message channel (0x00RRGGBB) and 0, or 1 with the
    // colour left alone for a channel without one.
    static int32_t GetChannelColor(int32_t channel, int32_t& color);
    // A finished chat line of a chat type: the type gives its message
    // channel and colour (0x10 say 16 white, 0x50 and 0x51 whisper 17 in
    // (204, 102, 255), ...; 0x60, 0xB0 and 0xC0 have no channel and show on
    // boards 0 and 3). A whisper to the player (0x50) plays sound 42 once
    // when a tab shows channel 17. On a country-war map a line the chat
    // manager flags for every board shows on all five. An unknown type is
    // logged and dropped.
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
    // 1 when the tab's option menu has the item checked.
    int32_t IsGameMessageEnalbe(int32_t commandId, int32_t tab);
    // The kept lines, oldest first.
    std::vector<SChatLine> Lines() const;
    // The lines of one channel, oldest first.
    std::vector<KBasicString> LinesOfChannel(uint8_t channel) const;
    int32_t LineCount() const { return m_nCount; }
    // A line's colour word (0xRRGGBB in its low bytes; -1: white) as drawn.
    static KColor LineColor(int32_t color);

    // ---- chat type and menus ----
    // The chat type of the input line; a type outside the chat types is
    // logged and range chat (0x10) is used. The check mark of the chat-type
    // menu follows.
    void SetNowChatType(int32_t chatType);
    int32_t GetNowChatType() const { return m_nNowChatType; }
    static bool IsChatType(int32_t chatType);
    void RefreshChannelTypeMenu(int32_t countryWar, int32_t keepType);
    // Disables (block set) or enables the whisper, guild, map and trade
    // entries of the chat-type menu.
    void SetUIBlock(int32_t block);
    void InitMenuOption();
    void ToggleInputFocusMode();
    KMenuItemData* OptionMenu(int32_t tab) const {
        return tab >= 0 && tab < kBoardCount ? m_pOptionMenus[tab] : nullptr;
    }
    KMenuItemData* ChatTypeMenu() const { return m_pChatTypeMenu; }

    // ---- the settings file and the country-war set ----
    void SaveChannelSetting();
    void LoadChannelSetting();
    void SaveCountryWarChannelSetting();
    void SwitchCountryWarMode(int32_t on);
    int32_t m_bCountryWarMode = 0;  // the last switch
    // "TalkSet.dat" in the account folder, or empty without a usable one.
    static KBasicString ChannelSettingPath();
    // Whether the player stands on a country-war map (the chat manager).
    static bool OnCountryWarMap();

    // ---- the input line ----
    void SetWhisperTarget(const KBasicString& name) { m_strWhisperTarget = name; }
    const KBasicString& GetWhisperTarget() const { return m_strWhisperTarget; }
    // Gives the input line the key focus and refreshes its chat information.
    void SetFocusMessageInputBar();
    // Steps the reply-target index back by one (from -1 or 0 to the newest
    // partner) and gives that partner; empty without partners.
    void GetPrevReplyTarget(KBasicString& out);
    void ResetReplyTargetIndex() { m_nReplyIndex = -1; }
    // A whisper partner: moved to (or appended at) the newest end; at most
    // five, the oldest goes first.
    void AddReplyTarget(const KBasicString& name);
    // The name link last right-clicked on a board (its display text).
    void SetClickedName(const KBasicString& name) { m_strClickedName = name; }
    const KBasicString& GetClickedName() const { return m_strClickedName; }
    const std::vector<KBasicString>& ReplyTargets() const { return m_vecReplyTargets; }
    // Enter in the input line: 0 gives up the key focus, 1 keeps it.
    int32_t GetInputFocusMode() const { return m_bKeepInputFocus; }
    void SetInputFocusMode(int32_t mode) { m_bKeepInputFocus = mode; }
    KOrvanChannelEdit* GetInputEdit() const { return m_pInputEdit; }
    // The line viewer: board 0's viewer, or in the simple form the first
    // KOrvanRichEditor child.
    KOrvanRichEditor* GetViewer() const;
    // Enter in the input line: an empty line gives up the key focus; a line
    // that begins with "!" or "/" goes to the engine (KEngine::Command)
    // first and is emptied when taken ("/" also gives up the focus); any
    // other line, or one the engine leaves, is sent on the line's chat type
    // (SendInputLine).
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    // Sends a typed line after the flood check (refused: the line gives up
    // the focus and keeps the text): types 0x10, 0x20, 0x30, 0x40, 0x70,
    // 0x90, 0xB0, 0xC0, 0xD0 and 0xE0 as they are, a whisper (0x50) to the
    // whisper target without its brackets, guild chat (0x80) only with the
    // guild's chat authority (else string 3185); the line is emptied.
    void SendInputLine(const KBasicString& line);
    // "/!" text: the short message (60, 42 bytes) unless refused with its
    // message (talking, a closed map, over 16 display units); false when a
    // broken item link leaves the line as it is.
    bool SendShortMessage(const KBasicString& rest);
    // A "/" line offered to the emotions, friends, black list, guild and
    // the engine's commands in turn: whether one took it.
    bool OfferChannelCommand(const KBasicString& line);
    // The display length: ideographs count 2 (in region 2 the kana too).
    static int32_t CalculateLength(const KBasicString& text);
    // Replaces the link codes of the text by their display texts.
    static void ParseSpecialString(KBasicString& text);
    // The input line's text, the caret after it.
    void SetInputWindowText(const KBasicString& text);
    // The shared message text at the input line's caret; the line takes
    // the key focus.
    void InsertWindowText();
    // An item link code into the focused edit line of the chat window or
    // a bulletin writer: 1 when inserted into an edit line; one link a line.
    int32_t InsertHyperLink(const SHyperLinkData& link);
    static constexpr uint32_t kGuildChatAuthority = 32;
    static constexpr uint32_t kGuildChatRefusedString = 3185;

    // ---- layout (chat/KOrvanChannelSetDlg_Layout.cpp) ----
    int32_t GetDockedTabCount() const;
    void OnTabClick(int32_t index);
    int32_t CheckBoardReturn(KChannelTab* tab, int32_t index);
    void BoardReturn(int32_t index);
    void OnFoldingCallBack();
    void OnToggleSystemChannel();
    void OnChangeInputFocusMode() { ToggleInputFocusMode(); }
    void OnChatTypeCallBack();
    void ChangeHeight(int32_t d);
    void SetBulletinBoardToDlgUpSide();
    void ShowMessageOnlyBulletinChannel(const KBasicString& text, int32_t color);
    void ShowFadeInOutMessageToBulletinBoard(int32_t board, const KBasicString& text, int32_t color);
    // Clears the board under the cursor: a floating one itself, over any
    // docked one the current board (simple form: every kept line).
    void ClearHoverBoardMessage();
    // The queued fade lines, front first.
    std::vector<KBasicString> FadeLines() const;
    uint8_t FadeAlpha() const { return m_FadeColour.a; }
    KChannelBoard* Board(int32_t i) const { return i >= 0 && i < kBoardCount ? m_pBoards[i] : nullptr; }
    KChannelTab* Tab(int32_t i) const { return i >= 0 && i < kBoardCount ? m_pTabs[i] : nullptr; }
    // Whether the layout gave every child of the table.
    bool HasFullLayout() const { return m_pSystemChannelButton != nullptr; }
    // The height of the function bar (dialog 514), 0 without one.
    static int32_t FunctionBarHeight();
    // One log line for a window whose layout lacks children.
    static void LogLayoutFault(const char16_t* window, int32_t children, int32_t taken);
    // A debug line in the chat window while debug lines are on.
    static void ShowDebugLine(const char16_t* text);

    // ---- members ----
    KDeque<KBasicString> m_FadeQueue;  // owned strings
    KColor m_FadeColour{255, 255, 255, 255};
    double m_dFadeTimer = 0.0;
    KWindowBase* m_pFoldButton = nullptr;
    KWindowBase* m_pFocusModeButton = nullptr;
    KWindowBase* m_pSystemChannelButton = nullptr;
    KMenuItemData* m_pOptionMenus[kBoardCount] = {};
    int32_t m_anWarCheck[kBoardCount][kChannelSlots] = {};
    int32_t m_anWarEnable[kBoardCount][kChannelSlots] = {};
    KChannelBoard* m_pBoards[kBoardCount] = {};
    KChannelTab* m_pTabs[kBoardCount] = {};
    KOrvanChannelEdit* m_pInputEdit = nullptr;
    KWindowBase* m_pChatTypeButton = nullptr;
    KWindowBase* m_pInputFrame = nullptr;
    KMenuItemData* m_pChatTypeMenu = nullptr;
    int32_t m_nNowChatType = 0x10;
    KBasicString m_strWhisperTarget;
    std::vector<KBasicString> m_vecReplyTargets;  // oldest first
    int32_t m_nReplyIndex = -1;
    uint8_t m_byCurrentTab = 0;
    int32_t m_bFolded = 0;
    int32_t m_nPressY = 0;
    int32_t m_bResizing = 0;
    int32_t m_bBulletinHidden = 1;
    int32_t m_bKeepInputFocus = 0;
    KOrvanTipReferenceData m_ItemTip;
    KMenuItemData* m_pNamePopupMenu = nullptr;
    KBasicString m_strClickedName;
    KOrvanTipReferenceData m_TipData;
    int32_t m_nGrabOffset = 0;
    KOrvanRichEditor* m_pViewer = nullptr;  // the simple form's viewer

private:
    const SChatLine& LineAt(int32_t index) const { return m_aLines[(m_nFirst + index) % kMaxLines]; }
    void KeepLine(const KBasicString& text, uint8_t channel, int32_t color);
    void ShowInSimpleForm(const KBasicString& text, int32_t color);
    void TakeChildren();
    void SetFoldPictures(bool folded);
    void SetFocusPictures(bool alternate);
    void SetBulletinPictures(bool shown);
    void LayoutDockedTabs();
    static bool IsMenuOf(KMenuItemData* menu, const SMenuItem* item);
    // A press handed to the shown child under the cursor (not raised).
    int PressChild(const KPoint& at, const KPoint& cursor);
    // The link clicks of the boards (names, maps, items).
    int OnLinkCommand(uint32_t command, intptr_t param);

    SChatLine m_aLines[kMaxLines];
    int32_t m_nFirst = 0;
    int32_t m_nCount = 0;
};
