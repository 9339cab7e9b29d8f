#pragma once
// KOrvanNPCTalkDlg: the NPC talk window (dialog kind 0x0400). It shows one
// talk reply at a time through its content view (KNPCTalkContent): on the
// talk page the NPC's words and its mission and chat lines, on the mission
// page one mission's objective, requirements and rewards, with up to two
// buttons (accept and decline, complete and quit, or continue). It keeps
// the replies it was given in a cache by talk code and owns them.
//
// With the switch ENABLENEWNPCMENU the NPC menu (KOrvanNpcMenuDlg) lists
// the missions and the talk window always shows the mission page.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/NpcTalkResponse.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KNPCTalkContent;
class KRichEditorBase;
struct SNpcTalkRequest;

class KOrvanNPCTalkDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNPCTalkDlg)
public:
    static const uint16_t kKind;        // eDialog_NPCTalkDlg, defined in its source
    static const int32_t kDialogKind;   // the same kind
    static constexpr int32_t kButtons = 5;
    // The buttons by role; 5 empties a slot.
    enum : int32_t {
        eBtn_Complete = 0,
        eBtn_Continue = 1,
        eBtn_Accept = 2,
        eBtn_Decline = 3,
        eBtn_Quit = 4,
        eBtn_None = 5,
    };
    // The pages.
    static constexpr int32_t kMissionPage = 0;
    static constexpr int32_t kTalkPage = 1;
    // The results of a reply walk (HandleMissionMsg_Parse).
    static constexpr int32_t kParseClosed = 201;
    // The message-box function codes of the bonus-quest question.
    static constexpr uint16_t kAcceptQueryCode = 31;
    static constexpr uint16_t kItemAcceptQueryCode = 32;

    KOrvanNPCTalkDlg();
    ~KOrvanNPCTalkDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;

    // The talk window of the current layout, or the one a test set.
    static KOrvanNPCTalkDlg* s_pTalkDlg;
    static KOrvanNPCTalkDlg* Find();

    // ---- replies ----
    void ResponseNpcTalk(uint16_t npcId, NpcTalkResponsePtr reply);
    // Stores a reply under its talk code (replacing one there).
    void SetMissionMsgData(NpcTalkResponsePtr reply);
    // The cached reply of a code (which becomes the talk code), or null.
    const SNpcTalkResponse* GetMissionMsgData(uint32_t code);
    void ClearMissionMsgData();
    size_t CachedReplyCount() const { return m_mapReply.size(); }
    int32_t HandleMissionMsg_RefreshUI(const SNpcTalkResponse& reply);
    int32_t HandleMissionMsg_Parse(const SNpcTalkResponse& reply);
    int32_t HandleMissionMsg_ParseCheckValid(const SNpcTalkResponse& reply);

    // Whether the content view's lines act when chosen (a form that fills
    // its pages itself answers no: its lines change nothing).
    virtual bool ActsOnContentLines() const { return true; }
    // A chosen mission or chat line (from the content view or the menu).
    void HandleCommandAction(uint16_t itemType, uint64_t param1, uint64_t param2, uint32_t pageKind);

    // ---- layout ----
    void SetButton(int32_t slot, int32_t button);
    void ResetUIComponent();
    void SwitchPage();
    void ShowClientWindows(int32_t show);
    void SetDescript(const KBasicString& text);
    // The content view's title line (the menu names the chosen line).
    void SetContentName(const KBasicString& name, const KBasicString& picture);

    // ---- the player's answers ----
    void AcceptMission_Normal(uint16_t questId);
    void AcceptMission_AfterQuery();
    void AcceptItemMission_Normal(uint16_t questId);
    void AcceptItemMission_AfterQuery();
    void OnAccept();
    void OnDecline();
    void OnComplete();
    void OnContinue();
    void OnQuit() { OnCancel(); }
    void execDo_close();

    // Refreshes the shown reply of a timed mission once a second.
    void UpdateTimer(uint16_t missionId);
    // The missions the NPC may take reports of (the content view's list).
    void AddCompletedQuestID(uint16_t missionId);
    void DelCompletedQuestID(uint16_t missionId);
    // 1 when the player's raid holds members of the player's guild only.
    int32_t IsGuildRaid();

    // ---- state ----
    int32_t m_nCurPage = kTalkPage;
    int32_t m_nRequestPage = kTalkPage;
    KWindowBase* m_pButton[kButtons] = {};
    int32_t m_nSlot[2] = {-1, -1};
    uint16_t m_wReplyNpcID = 0;
    KNPCTalkContent* m_pContent = nullptr;
    KRichEditorBase* m_pTalkText = nullptr;
    uint32_t m_dwSelectedRewardItem = 0;
    uint32_t m_dwSelectedRewardKey[2] = {0, 0};
    int32_t m_bItemTalk = 0;
    int32_t m_bTalkOpen = 0;
    uint32_t m_dwTalkCode = 0;
    uint16_t m_wQueryQuest = 0;
    // The talk-page text while there is no text window (a layout without
    // one) and for the tests.
    KBasicString m_strTalkPageText;
    // The missions the NPC may take reports of, and the timer refreshes
    // asked for (the last kTimerUpdatesKept, oldest first: a timed mission
    // asks once a second), kept whatever the content view shows.
    static constexpr size_t kTimerUpdatesKept = 64;
    std::vector<uint16_t> m_vecTimerUpdates;
    std::vector<uint16_t> m_vecCompletedQuest;

private:
    std::unordered_map<uint32_t, NpcTalkResponsePtr> m_mapReply;
    // The request of a kind for the talking NPC: false when there is none.
    bool SendTalk(SNpcTalkRequest& request, bool itemAccept = false);
    void ButtonHandler(int32_t button);
    static bool IsNewMenu();
    static bool IsClassicTalkPage(const KOrvanNPCTalkDlg& dialog);
    friend class KNPCTalkContent;
    friend struct TalkReplyParser;
};
