#pragma once
// KOrvanUIOptionDlg: the interface options (dialog kind 525): names and
// bars over characters, log-in notices, guide tips, the shortcut-bar lock,
// tips at the cursor, the NPC click modifier, automatic dismounting,
// scene-branch choice, free PvP, refusals of trade, team invitations and
// friend requests, and whether the camera follows the player's direction.
// The values live per account in "Interface.ini", section UIOPTIONSAVE
// (KInterfaceConfig); the window keeps a copy, shows it, and on OK applies
// the changed values and saves the file. ApplySettings pushes the whole
// copy into the game once the main player has spawned.
//
// Rows that depend on a feature (ENABLESHOWMOBHPMPPERCENT,
// ENABLEAUTOREMOVERIDE, ENABLEBRANCHBTN, region 4 for free PvP) are hidden,
// never read, written or applied while it is off; the three lower optional
// rows move up to y 256, 286, 316 as present.
//
// Engine switches go to KGamePlayEngine::m_aInterfaceOptions (its
// EInterfaceOption slots). The target, state, team and quest-record
// windows' switches and the map marks reach those windows when they exist
// and answer them; until then only the copy and the file keep them.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Options.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KCheckBox;

class KOrvanUIOptionDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanUIOptionDlg)
public:
    static constexpr uint16_t kKind = eDialog_UIOptionDlg;
    static constexpr int32_t kChildCount = 52;
    static constexpr const char16_t* kSection = u"UIOPTIONSAVE";
    // The options in the order of the key table (reading, applying, writing).
    enum EOption {
        eShowNpcName = 0, eShowMobName, eShowPlayerName, eShowMainPlayerName, eShowTargetTarget, eShowHpMp,
        eShowMissionTip, eShowBubble, eShowMobHpMpPercent, eShowGuildMemberLogin, eShowFriendLogin, eCloseGuideTip,
        eLockShortcut, eShowTipOnCursor, eCtrlRButtonClickNpc, eAutoRemoveRide, eChooseSceneBranch, eFreePvpMode,
        eNoP2PTrade, eNoTeamInvite, eNoAddFriend, eCameraFollowPlayerDirection, eOptionCount
    };
    static constexpr int32_t kMapMarkKinds = 7;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    void OnOK() override;
    void OnCancel() override;

    void OnDefault();
    // Map-mark kinds 0-6 (bits 4, 64, 16, 1, 8192, 16384, 32768) on or off
    // in the small and the large map; the large map's answer, 0 without it
    // or for another kind.
    int32_t SetMapShow(int32_t kind, int32_t on);
    // The map-mark bit of a kind 0-6; 0 for any other kind.
    static uint32_t MapMarkBit(int32_t kind);
    // The whole copy into the game, without comparing.
    void ApplySettings();
    // 0: the check boxes from the copy; 1: apply the changed boxes and save.
    void SaveSetting(int32_t apply);
    // The guide-tip window's own close box: kept, applied and written into
    // the interface table (saved with the next OK or at shut-down).
    void SetCloseGuideTip(int32_t value);

    // Whether an option's row exists with the current features and region.
    static bool OptionPresent(int32_t option);
    // The key of an option ("SHOWNPCNAME" ...).
    static const char16_t* OptionKey(int32_t option);
    // The interface options window of the current layout, or null.
    static KOrvanUIOptionDlg* Find();

    KButtonBase* m_pDefaultButton = nullptr;
    KButtonBase* m_pOKButton = nullptr;
    KButtonBase* m_pCancelButton = nullptr;
    KCheckBox* m_apCheck[eOptionCount] = {};
    // The copy, each whatever integer the file holds (0 off, else on).
    int32_t m_anOption[eOptionCount] = {};
    int32_t m_bMapMark = 1;  // set at construction, never changed

private:
    void ApplyOption(int32_t option, int32_t value, bool changedByOK);
};
