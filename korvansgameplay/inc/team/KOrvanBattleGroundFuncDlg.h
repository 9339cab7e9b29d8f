#pragma once
// The battleground window (dialog 1546) and its two pages.
//
// - KOrvanBattleGroundFuncDlg: close button, help button, then the (tab,
//   page) pairs of the lobby page and the team page. It tells the centre
//   server which page is shown (29/105), leaves the lobby when it hides
//   (29/75 with 0) and keeps the battle key of a fight that is ready
//   (29/106, 29/107), which the team page's go-to-battle request sends back.
// - KOrvanBattleGroundLobbyPage: the lobby's teams ten to a page, the
//   description and map of the hovered team's battleground, join (29/22)
//   and create (the create window, 1548), and the lobby chat.
// - KOrvanBattleGroundTeamPage: the player's battleground team: its members
//   ten to a page with their ready marks, match / cancel / ready / leave /
//   kick requests, the entry count-down with its announcements and the
//   go-to-battle request (29/76), the minimap beacon and the team chat.
//
// Children are taken by position (base/WindowChildCursor.h): a layout with
// fewer children leaves the rest null and nothing reads them. Every list
// from the server is read whole records only, capped where the page says.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "team/BattleGroundMessages.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KEdit;
class KListCtrl;
class KListItem;
class KRichEditorBase;
class KScrollBarBase;
struct SBattleGroundData;

// The lobby and team pages' shared parts: the chat view with its bar and
// new-line notice, the description view, the map picture.
class KOrvanBattleGroundPageBase : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBattleGroundPageBase)
public:
    void class_PropertiesSetup() override;
    static constexpr float kBlinkSeconds = 0.6f;
    static constexpr int32_t kDescriptionLines = 12;
    // Where the map picture is drawn, from the page's corner.
    static constexpr int32_t kMapPictureX = 588, kMapPictureY = 26;

    // Nothing while hidden. In the pass into the dialog's cache (mode 1) the
    // map picture, when it has one, at kMapPictureX, kMapPictureY from the
    // page's corner with the map's scales, in full colour, then the page's
    // own first-pass pictures (DrawFirstPassExtras); then the page and its
    // children, the new-line notice kept out of them; last the notice, when
    // it is shown, on top in full colour at scale 1.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    virtual void DrawFirstPassExtras(const KPoint& origin) {}

    // The chat line typed (Enter): trimmed; an empty one or one the flood
    // check stops is not sent and the input keeps its text.
    void SendChatLine(uint8_t channel);
    // A chat line to show: the view follows new lines only while it shows
    // its last one.
    void AddChatLine(const KBasicString& paragraph, int32_t rangeLessVisible);
    // The jump-to-newest button: the chat bar to its last position (the
    // line count less the bar's visible span), the view from there.
    void OnScrollBottomCallBack();
    // The blink of the new-line notice (frame time given).
    void TickNotice(double elapsed);
    // The battleground's description into a view and bar.
    static void FillDescription(uint32_t battleGroundId, KRichEditorBase* view, KScrollBarBase* bar, int32_t visible);
    // The map picture of a record into the window ("…A" first when it
    // loads), with its scales; false (and a debug line naming 'who') when
    // the scale or size is unknown.
    bool ShowMapPicture(const SBattleGroundData& record, const char16_t* who);
    void ClearMapPicture();
    static void DebugLine(const char16_t* text);
    static void ScrollBy(KScrollBarBase* bar, intptr_t param);

    KEdit* m_pChatInput = nullptr;
    KRichEditorBase* m_pChatView = nullptr;
    KScrollBarBase* m_pChatBar = nullptr;
    KWindowBase* m_pMapPicture = nullptr;
    KWindowBase* m_pNewLineNotice = nullptr;
    KButtonBase* m_pBtnScrollBottom = nullptr;
    float m_fMapScaleX = 1.0f, m_fMapScaleY = 1.0f;
    float m_fBlinkTime = kBlinkSeconds;
    int32_t m_bNewChatLine = 0;
    KBasicString m_strMapPicture;
};

class KOrvanBattleGroundLobbyPage : public KOrvanBattleGroundPageBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBattleGroundLobbyPage)
public:
    static constexpr int32_t kChildren = 15;
    static constexpr int32_t kRowsPerPage = 10;
    static constexpr uint8_t kChatChannel = 163;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    // The lobby list's payload (29/105 from offset 4); whole entries only,
    // at most ten.
    void SetLobbyData(const uint8_t* payload, size_t size);
    void SetHaveBattleTeam(int32_t inTeam, uint32_t teamUid);
    void ShowChannelMessage(const KBasicString& paragraph);

    void OnBtnPageUp();
    void OnBtnPageDown();
    void OnBtnJoinTeam();
    void OnBtnCreateTeam();
    void UpdateBtnState();
    void PageUpTodo();
    void EnableJoinTeam();
    void SetSelectTeamUID(int32_t row);
    void UpdateUI(int32_t row);
    void ShowBattleGroundInfo(uint32_t battleGroundId);
    void ClearBattleGroundInfo();
    // The list's callbacks: plain functions that find the page through the
    // battleground window. A row's own click enables the join button
    // (EnableJoinTeam); the list's row click selects the row's team
    // (SetSelectTeamUID); its hover shows the hovered team (UpdateUI) or,
    // for row -1 (the cursor left the rows), ClearBattleGroundInfo.
    static int ListItem_ClickCallback(KListItem* row);
    static void ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row);
    static void ListCtrl_HoverCallback(KListCtrl* list, int32_t row);
    // The bracket of a row (limit mode, highest, lowest) by the rule of
    // the lobby's limit icons.
    static SBattleLevelLimit LevelLimitOf(const SBattleGroundData& record, int32_t level, int32_t limitMode);
    // The lobby page request (29/105, 8 bytes).
    static int C2CSLobbyPage(uint8_t pageIndex, uint8_t view);

    KButtonBase* m_pBtnPageUp = nullptr;
    KButtonBase* m_pBtnPageDown = nullptr;
    KButtonBase* m_pBtnJoin = nullptr;
    KButtonBase* m_pBtnCreate = nullptr;
    KWindowBase* m_pKept6 = nullptr;
    KRichEditorBase* m_pDescription = nullptr;
    KWindowBase* m_pKept9 = nullptr;
    KScrollBarBase* m_pDescriptionBar = nullptr;
    KListCtrl* m_pList = nullptr;

    std::vector<SBattleLobbyEntry> m_vecTeamList;
    std::vector<SBattleLevelLimit> m_vecLevelLimit;
    int32_t m_bHaveBattleTeam = 0;
    int32_t m_nCurPage = 1;
    int32_t m_nTotalTeam = 0;
    uint32_t m_dwSelectTeamUID = 0;

    // Tips. The jump-to-newest button answers with placement 3 (string
    // 14075 with the level limits off; with them on the move below has
    // built it); every other window has none.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // With the level limits on: over a row of the shown list the tip names
    // the row's limit mode (9241-9243) and shows at the cursor inside the
    // limit-icon column; over the shown jump-to-newest button it is 14075;
    // elsewhere it hides. Then the window default.
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    // The list row under a screen point (the page's origin given), or -1:
    // a row wholly in the list's view.
    int32_t ListRowAt(const KPoint& pageAbs, const KPoint& cursor) const;
    // The limit-icon column: 552-584 pixels right of the list's left edge,
    // from 25 below its top to its end.
    static constexpr int32_t kLimitIconLeft = 552, kLimitIconRight = 584, kLimitIconTop = 25;
    static constexpr uint32_t kScrollBottomTip = 14075;
    KOrvanTipReferenceData m_TipData;
};

class KOrvanBattleGroundTeamPage : public KOrvanBattleGroundPageBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBattleGroundTeamPage)
public:
    static constexpr int32_t kChildren = 27;
    static constexpr int32_t kRowsPerPage = 10;
    static constexpr uint8_t kChatChannel = 164;
    static constexpr int32_t kLeaderLines = 9;
    static constexpr int32_t kMemberLines = 11;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    void UpdateAllUIData(const SBattleTeamInfo& team, int32_t isLeader);
    void LeaveBattleTeam();
    void AddListMember(const SBattleTeamMember& member);
    void DelListMember(uint64_t objectId);
    // 0, or -1 when no member has the id (game message 9078); the text is
    // the member's name and 9076 (ready) or 9077.
    int32_t SetReadyToGo(uint64_t objectId, uint8_t state, KBasicString& text);
    void SetTeamMatch(int32_t matching);
    void SetBattleStart(int32_t started, float seconds);
    void ShowChannelMessage(const KBasicString& paragraph);

    void ClearUIData();
    void SwitchUI(int32_t isLeader);
    void SetUITeamInfo(const SBattleTeamInfo& team);
    void SetMapInfo(uint32_t battleGroundId, int32_t isLeader);
    void ShowBattleGroundInfo(uint32_t battleGroundId, KRichEditorBase* view, KScrollBarBase* bar, int32_t visibleLines);
    void SetListMember(const SBattleTeamMember& member, int32_t index);
    void UpdateAllListMember();
    // 0 and the index, or -1.
    int32_t FindTeamMemberByUID(uint64_t objectId, int32_t& index) const;
    // While matching, the two matching indicators in full colour.
    void DrawFirstPassExtras(const KPoint& origin) override;
    void UpdateBtnState();
    void SwitchReadyBtnPic(int32_t ready);
    void BattleBeaconProcess();
    void ResetShowGoToBattleLimitTime();
    // The game message that announces the seconds left to enter a
    // battleground of this type (9230 types 2 and 12, 9219 any other), 0
    // for the types that announce nothing (6, 7, 8).
    static uint32_t GoLimitMessage(uint8_t type);

    void OnBtnPageUp();
    void OnBtnPageDown();
    void OnBtnMatch();
    void OnBtnCancelMatch();
    void OnBtnReadyToGO();
    void OnBtnLeaveTeam();
    void OnBtnKickTeammate();
    void OnBtnGoToBattle();
    // The member list's row click: the clicked row becomes the selected one.
    static void ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row);

    // The team requests (route 2): match 31, cancel 32, ready 104 (8
    // bytes), leave 103 (12), kick 33 (16); go to battle 76 (route 3, 16).
    static int C2CSShort(uint8_t sub);
    static int C2CSLeave(uint32_t teamUid);
    static int C2CSKick(uint64_t objectId);
    static int C2SGoToBattle(uint16_t key16, uint64_t key64);

    KButtonBase* m_pBtnPageUp = nullptr;
    KButtonBase* m_pBtnPageDown = nullptr;
    KButtonBase* m_pBtnMatch = nullptr;
    KButtonBase* m_pBtnGoLeader = nullptr;
    KButtonBase* m_pBtnGoMember = nullptr;
    KButtonBase* m_pBtnCancelMatch = nullptr;
    KButtonBase* m_pBtnKick = nullptr;
    KButtonBase* m_pBtnReady = nullptr;
    KButtonBase* m_pBtnLeave = nullptr;
    KWindowBase* m_pKept10 = nullptr;
    KRichEditorBase* m_pLeaderView = nullptr;
    KWindowBase* m_pLeaderForm = nullptr;
    KScrollBarBase* m_pLeaderBar = nullptr;
    KRichEditorBase* m_pMemberView = nullptr;
    KWindowBase* m_pMemberForm = nullptr;
    KScrollBarBase* m_pMemberBar = nullptr;
    KListCtrl* m_pList = nullptr;
    KWindowBase* m_pMatching[2] = {};
    KWindowBase* m_pLimitLabel = nullptr;
    KWindowBase* m_pTeamInfoLabel = nullptr;

    std::vector<SBattleTeamMember> m_vecMember;
    std::vector<int32_t> m_vecGoLimitTime;
    uint32_t m_dwTeamUID = 0;
    int32_t m_nFirstRow = 0;
    uint32_t m_dwBattleGroundID = 0;
    int32_t m_bLeader = 1;
    int32_t m_bMatching = 0;
    int32_t m_bReady = 0;
    int32_t m_bBattleStart = 0;
    float m_fGoLimitTime = 0.0f;
    KBasicString m_strLevelBound;
    KBasicString m_strMemberMax;
    KBasicString m_strTeamName;
    int32_t m_nLimitMode = -1;
    KBasicString m_strTeamInfoFormat;

    // The jump-to-newest button's tip (string 14075, placement 3); every
    // other window has none.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    KOrvanTipReferenceData m_TipData;
};

class KOrvanBattleGroundFuncDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBattleGroundFuncDlg)
public:
    static const uint16_t kKind;  // eDialog_BattleGroundFuncDlg, defined in its source
    static constexpr int32_t kHelpTopic = 23001;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    uint16_t GetDialogKind() override { return kKind; }
    void OnCancel() override;

    static KOrvanBattleGroundFuncDlg* Find();
    KOrvanBattleGroundLobbyPage* LobbyPage() const { return m_pLobby; }
    KOrvanBattleGroundTeamPage* TeamPage() const { return m_pTeam; }

    void AddBattleTeam(const SBattleTeamInfo& team, int32_t isLeader);
    void LeaveBattleTeam();
    void SwitchToLobbyPage();
    void SwitchToTeamPage();
    static int C2CSSwitchToLobbyPage();
    static int C2CSSwitchToTeamPage();
    void RefreshSwitchBtnState();
    void OnOpenHelpDlg();

    KButtonBase* m_pBtnClose = nullptr;
    KButtonBase* m_pBtnTab[2] = {};
    KPropertyPageManager m_PageManager;
    KPropertyPageBase* m_pPage[2] = {};
    uint16_t m_awPageSlot[2] = {KPropertyPageManager::kNoPage, KPropertyPageManager::kNoPage};
    uint64_t m_qwBattleKey = 0;
    uint16_t m_wBattleKey = 0;
    KButtonBase* m_pBtnHelp = nullptr;

private:
    void SwitchToPage(int32_t which);
    KOrvanBattleGroundLobbyPage* m_pLobby = nullptr;
    KOrvanBattleGroundTeamPage* m_pTeam = nullptr;
};
