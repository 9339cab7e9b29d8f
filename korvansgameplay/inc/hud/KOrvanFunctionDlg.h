#pragma once
// KOrvanFunctionDlg: the function bar at the bottom of the screen (dialog
// kind 0x0202, 514).
//
// Its buttons open the main game windows; it carries the experience bar,
// the backpack and mission counters, gold and silver, the latency icon,
// the hide-players button, the battleground clock and the mission tips'
// outer panel. It owns the ordered list of tracked mission tips (the tips
// themselves are the outer panel's children) and tells the server of every
// change (56/22) or, with ENABLENEWMISSIONTIP off, saves the order in the
// interface settings (QUESTTIPSAVE). docs/hud-strip.md holds the choices.
//
// Children are bound by their order in the layout, feature switches
// dropping roles (see BindChildren); a missing child leaves its role empty.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KOrvanTipReferenceData.h"
#include "pawn/MissionRequire.h"
#include "ui/KDialogBase.h"

class KBattleGroundStatus;
class KMissionTip;
class KSubExpBar;
class KTotalMissionTipControlPanel;
struct SMapData;

class KOrvanFunctionDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanFunctionDlg)
public:
    static const uint16_t kKind;  // eDialog_FunctionDlg, defined in its source
    static constexpr double kSendAllTipsDelay = 5.0;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Init() override;
    void Destroy() override;
    void InitWindow() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    using KDialogBase::MouseCursorInWindow;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    virtual void OnSysShortcutCallBack_HidePlayer();

    // Binds the layout's children by their order (InitWindow runs it).
    void BindChildren();

    // ---- texts ----
    // The experience bar's values, gold, silver, the backpack and mission
    // counters; counted, so callers' refreshes can be seen.
    void UpdateRenderString();
    void SetBRXMoney(int32_t amount);
    // The key text bound to a command name; the text is left as it was when
    // nothing is bound.
    static void GetShortCutKey(const KBasicString& command, KBasicString& text);

    // ---- buttons ----
    void OnOpenRecordDlg();
    void OnOpenItemDlg();
    void OnOpenRandomMissionDlg();
    void OnOpenCharStateDlg();
    void OnOpenSkillDlg();
    void OnOpenPetDlg();
    void OnOpenGuildDlg();
    void OnOpenSocialDlg();
    void OnOpenEmotionDlg();
    void OnOpenZuStoreDlg();
    void OnOpenHelpDlg();
    void OnOpenSystemDlg();
    void OnOpenStorageWeb();
    // 0 when hiding players is refused on the map (the flag is then 0).
    int32_t UpdateSysShortcutBtn_HidePlayer(const SMapData* map);
    void UpdateSysShortcutBtn_HidePlayer(const KBasicString& picture);
    // The guild window request (26/62).
    static int SendGuildWindowRequest();

    // ---- battleground clock ----
    void ShowBattleGroundStatus(int32_t show);
    int32_t IsBattleGroundStatusShown() const;

    // ---- mission tips ----
    void SetMissionTipData(int32_t missionId, const KBasicString& questName, int32_t save, int32_t front);
    int32_t AddMissionTipData(int32_t missionId, const KBasicString& questName, int32_t save, int32_t front);
    void DelMissionTipData(int32_t missionId, int32_t save);
    void MoveMissionTipIndexTo(int32_t from, int32_t to);
    void RefreshMissionTipPos();
    void RefreshMissionTipComplete();
    void AddMissionTipRequire(int32_t missionId, const SMissionRequireEntry& changed);
    void SaveOpenedTipQuestID();
    int32_t UpdateOpenedTipQuestID(const KVector<int32_t>& ids);
    void SendAllMissionTip();
    void EnableSendAllMissionTipTimer();
    int32_t IsMissionTip(int32_t missionId) const;
    int32_t GetMissionTipCount() const;
    int32_t GetMissionTipIndex(const KWindowBase* tip) const;
    const KVector<KMissionTip*>& MissionTips() const { return m_vecMissionTip; }
    // Shows the outer panel again (its hidden flag cleared); the panel, or
    // null without one.
    KTotalMissionTipControlPanel* ResetMissionTipPanel();
    // The outer panel's position in the bar, or the bar's own without a panel.
    KPoint GetMissionTipPanelPos() const;
    KTotalMissionTipControlPanel* MissionTipPanel() const { return m_pMissionTipPanel; }
    int32_t IsMissionTipPanelOpen() const;
    void SetRemainTimeTip(KMissionTip* tip) { m_pRemainTimeTip = tip; }
    KMissionTip* RemainTimeTip() const { return m_pRemainTimeTip; }

    // The bar of the current layout (null without one).
    static KOrvanFunctionDlg* Find();
    // The process-wide hide-players flag (SGamePlaySettings) is set through
    // the input mapper's SetHideOtherPlayers, which also applies it to the
    // level's players and pets (later spawns follow it); options/ sets it.
    static inline void (*s_pfnSetHideOtherPlayers)(int32_t hide) = nullptr;
    // The input mapper's key text of a command (0: none); tests give their own.
    static int InputMapperKeyStr(const KBasicString& command, KBasicString& text);
    static inline int (*s_pfnKeyStrByCmdStr)(const KBasicString& command, KBasicString& text) = &InputMapperKeyStr;

    // ---- state ----
    int32_t m_nWidthOffset = 0;
    KBasicString m_strEmpty;
    KOrvanTipReferenceData m_TipData;
    KWindowBase* m_pHidePlayerBtn = nullptr;
    KWindowBase* m_pRandomMissionBtn = nullptr;
    KWindowBase* m_pCharacterBtn = nullptr;
    KWindowBase* m_pItemBtn = nullptr;
    KWindowBase* m_pSkillBtn = nullptr;
    KWindowBase* m_pPetBtn = nullptr;
    KWindowBase* m_pGuildBtn = nullptr;
    KWindowBase* m_pSocialBtn = nullptr;
    KWindowBase* m_pRecordBtn = nullptr;
    KWindowBase* m_pEmotionBtn = nullptr;
    KWindowBase* m_pZuStoreBtn = nullptr;
    KWindowBase* m_pHelpBtn = nullptr;
    KWindowBase* m_pSystemBtn = nullptr;
    KWindowBase* m_pStorageWebBtn = nullptr;
    KSubExpBar* m_pExpBar = nullptr;
    KWindowBase* m_pBackpackLabel = nullptr;
    KWindowBase* m_pMissionLabel = nullptr;
    KWindowBase* m_pGoldLabel = nullptr;
    KWindowBase* m_pSilverLabel = nullptr;
    KWindowBase* m_pBRXMoneyLabel = nullptr;
    KWindowBase* m_pLatencyIcon = nullptr;
    KTotalMissionTipControlPanel* m_pMissionTipPanel = nullptr;
    KMissionTip* m_pRemainTimeTip = nullptr;
    KVector<KMissionTip*> m_vecMissionTip;
    double m_dSendAllTipsTimer = 0.0;
    KBattleGroundStatus* m_pBattleGroundStatus = nullptr;

    int32_t m_nRenderStringUpdates = 0;
    int32_t m_nMissionTipRefreshes = 0;
    int32_t m_nMissionTipPanelResets = 0;

private:
    // Sends one change of the tip list unless the send-all timer runs.
    void SendMissionTipChange(uint8_t kind, int32_t missionId);
    void ToggleDialog(uint16_t kind);
};
