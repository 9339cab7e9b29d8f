#pragma once
// KOrvanPetBotDlg: the pet-bot window (dialog kind 1040), a bar docked above
// the shortcut bar through which the player commands the pet on duty: four
// fight-mode buttons, the attack-target button, three move-mode buttons,
// sit and put away, six pet-skill shortcuts (filled from the server's list,
// 82/11 code 9) with their automatic-use flags, the pact button and the
// cool-down table of pet skills that the icons and the backpack consult.
// While it is shown it checks the pets that are out every half second and
// queues their flagged skills when the pet-bot rules allow them; at most
// one queued command is carried out a tick.
//
// KOrvanPetBotDlg2: the second pet-bot window (dialog kind 1051), shown and
// hidden with the first: play and cuddle (once per 60 game minutes each),
// the familiarity icon, the HP, MP and hunger bars with their tips, the
// settings and lattice buttons.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/CoolDownData.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KDragDrop.h"
#include "ui/KOrvanTipReferenceData.h"

class KAcceleratePicture;
class KButtonBase;
class KItemPicture;
class KPawnBase;
class KPictureBase;
struct SConstSet;
struct SPetAttrInfo;
struct SSkillAttr;

// One queued automatic skill use.
struct SPetBotPendingCmd {
    int32_t nPetIndex = 0xFFFF;  // position in the list of pets out when queued
    float fDelay = 0.0f;         // seconds left before it is carried out
    int32_t bHold = 0;           // a held record is skipped
    uint32_t dwSkillID = 0;
    uint32_t dwSkillLev = 0;
    uint64_t qwPetID = 0;
    bool operator==(const SPetBotPendingCmd&) const = default;
};

// One cool-down entry of the pet skills.
struct SPetBotCoolDown {
    int32_t nID = 0;
    float fTotal = 0.0f;
    float fElapsed = 0.0f;
    int32_t bActive = 0;
    bool operator==(const SPetBotCoolDown&) const = default;
};

// One shortcut entry: a drag record of a skill.
struct SPetBotShortcut {
    uint8_t byFilled = 0;
    uint16_t wDragType = 0;  // 3 a skill
    uint32_t dwSkillID = 0;
    uint16_t wLevel = 0;     // only its low byte counts
    KWindowBase* pSource = nullptr;
    KBasicString strPicture;
    void Reset() { *this = SPetBotShortcut(); }
};

class KOrvanPetBotDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetBotDlg)
public:
    static const uint16_t kKind;  // eDialog_PetBotDlg, defined in its source
    static constexpr int32_t kShortcuts = 6;
    static constexpr int32_t kCoolDowns = 50;
    static constexpr int32_t kTimerRunning = 100;
    static constexpr int32_t kTimerFree = 101;
    static constexpr double kCheckInterval = 0.5;
    // Sub ids of the children's commands and tips.
    enum ESubId : int32_t {
        eSub_Attack = 10,
        eSub_Move0 = 11,
        eSub_Sit = 20,
        eSub_PutAway = 21,
        eSub_Fight0 = 30,
        eSub_Pact = 50,
        eSub_Hint = 51,
    };
    // Positions of the buttons in the layout's child list (and in the
    // selection table).
    enum EPosition : int32_t {
        ePos_Pact = 0,
        ePos_Fight0 = 1,
        ePos_Attack = 5,
        ePos_Move0 = 6,
        ePos_Sit = 9,
        ePos_PutAway = 10,
        ePos_Icon0 = 11,
        ePos_Hint0 = 17,
        ePos_Count = 23,
    };

    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    static KOrvanPetBotDlg* Find();

    void Init() override;
    void Destroy() override;
    // Children by position (a shorter list binds what it has; the hint
    // areas are always looked for); the icon timer source installed.
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    void OnGameUIEvent(int32_t event) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int OnRButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    using KDialogBase::MouseCursorInWindow;
    int AskDragData(int32_t element, SDragData* data) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Around a change of the pet on duty (82/36): the same clearing as a
    // hide before, the same filling as a show after.
    void PreExChangePet();
    void PostExChangePet();

    void RefreshUI();
    void RefreshBtnState();
    void RefreshShortcutStr();
    void RefreshShortcutPic();
    void UpDateShortcutTipWin();
    void RefreshPactButton();
    // The sit button is selected exactly while the pet's controller sits (5).
    void RefreshSitBtnState();
    // 82/11 code 9 from its pet id on (the bytes after the 4-byte header):
    // nothing without a pet on duty, for another pet than the window's, or
    // from a short record.
    void RefreshSkillShortCut(const uint8_t* record, size_t size);
    void ReCheckSkillShortCut();
    void AddPetBotShortcutByIndex(int32_t position, SDragData& record);
    void DeletePetBotShortcutByIndex(int32_t position);
    void ToggleAutoMode(int32_t position, int32_t flag);

    // The cool-down table: 0, or -1 when all 50 run for other ids.
    int32_t SetAccelCountDown(int32_t id, float seconds, int32_t active);
    // 100 and the first running entry of the id, else 101.
    int32_t GetCoolDownData(int32_t id, SPetBotCoolDown& out) const;
    void AdvanceCoolDowns(double dt);
    void ClearCoolDowns();
    // 1 usable, 10 cooling, 0 (with a pawn) not a pet or no record.
    int32_t CheckCoolDown(const SSkillAttr* skill, KPawnBase* pawn) const;
    // The icons' timer source (KAcceleratePicture::s_pfnPetBotTimer).
    static int32_t IconTimer(int32_t key, SAccelCountDown& out);

    // Every shown icon whose skill shares the skill's cool-down id gets
    // the state; hidden icons get 1.
    void SetShortcutButtonResult(const SSkillAttr* skill, int32_t state);
    void SetMoveBtnFocus(int32_t index);
    void SetAtkBtnFocus(int32_t index);
    // Docks over the shortcut bar: bar x + 12, bar y + 140 - 36 x shown bars.
    void AlwaysOnTop();

    void CheckAndUsePetSkill();
    // 0 when a skill use was sent, else -1.
    int32_t DoPetCmd(const SPetBotPendingCmd& record);
    void UseShortcut(int32_t position);

    void OnHotKeyCmd1(int32_t index);
    void OnHotKeyCmd3(int32_t index);
    void OnHotKeyCmd4(int32_t index);
    void OnHotKeyCmd5(int32_t index);
    void OnOpenPact(const KPoint& cursor);
    // The skill tip of shortcut position p into the tip data: 0, or -1
    // without a skill entry or skill record there.
    int32_t RefreshShortcutTipData(int32_t position);
    // The window binds no settings widget, so this does nothing.
    void LoadSetting() {}

    bool IsBtnSelected(int32_t position) const {
        return position >= 0 && position < ePos_Count && m_abSelected[position] != 0;
    }
    KAcceleratePicture* Icon(int32_t position) const {
        return position >= 0 && position < kShortcuts ? m_apIcon[position] : nullptr;
    }

    // ---- members ----
    KOrvanTipReferenceData m_Tip;
    int32_t m_nDragSource = -1;
    KButtonBase* m_pPactBtn = nullptr;
    KWindowBase* m_apButton[ePos_Icon0] = {};  // positions 1-10 (0 unused here)
    KAcceleratePicture* m_apIcon[kShortcuts] = {};
    KWindowBase* m_apHint[kShortcuts] = {};
    SPetBotShortcut m_aShortcut[kShortcuts];
    int32_t m_abAuto[kShortcuts] = {};
    int32_t m_bActive = 0;
    int32_t m_nFightMode = 0;
    int32_t m_nMoveBtn = 0;
    int32_t m_nCommandBtn = 0;
    int32_t m_nRotation = 0;
    std::vector<SPetBotPendingCmd> m_vecPending;
    double m_dCheckCountdown = kCheckInterval;
    // The pet id whose shortcuts the window shows (0 none).
    uint64_t m_qwShownPetID = 0;
    SPetBotCoolDown m_aCoolDown[kCoolDowns] = {};
    // The selected (pressed) state of the buttons by position; the bound
    // pictures mirror it.
    int32_t m_abSelected[ePos_Count] = {};
    // The icon states by shortcut position (1 usable, 10 not).
    int32_t m_anIconState[kShortcuts] = {1, 1, 1, 1, 1, 1};
    // The 16-bit number of the pet 65/8 shows (its kind) and whether the
    // window has been filled for it.
    uint16_t m_wPetNumber = 0;
    int32_t m_bFilled = 0;
    // The shortcut-lock interface option (a locked bar keeps its shortcuts
    // when one is dragged off): the shortcut bar's option by default
    // (KOrvanShortcutPage::IsLockedByOption); tests give their own.
    static int32_t ShortcutLockedByOption();
    static inline int32_t (*s_pfnShortcutLocked)() = &ShortcutLockedByOption;

private:
    void ClearShortcuts();
    void SelectButton(int32_t position, bool selected);
    void SendShortcutUpdate(uint8_t code, uint8_t level, uint8_t position, uint8_t flag, uint32_t skillId);
    void ClearPosition(int32_t position);
    void RunCommandButton(int32_t command);
    void RunMoveButton(int32_t index);
    void RunFightButton(int32_t mode);
    int32_t SubIdOf(KWindowBase* child, int32_t fallback) const;
    int32_t IconAtCursor() const;
};

class KPetAutoSetWin;

// One pet's saved automatic-use settings ("Interface.ini", a section per
// pet named by its id in decimal), as saving reads and writes them.
struct SPetBotSavedSetting {
    uint64_t qwPetID = 0;
    int32_t nHpItemID = 0;
    int32_t nHpPercent = 0;  // 0 to 100
    int32_t nMpItemID = 0;
    int32_t nMpPercent = 0;
    int32_t nFoodItemID = 0;
    int32_t nFoodPercent = 0;
    bool operator==(const SPetBotSavedSetting&) const = default;
};

class KOrvanPetBotDlg2 : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetBotDlg2)
public:
    static const uint16_t kKind;  // eDialog_PetBotDlg2, defined in its source
    static constexpr int32_t kPlayLockMinutes = 60;

    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    static KOrvanPetBotDlg2* Find();

    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnShowWindow(int32_t shown) override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    using KDialogBase::MouseCursorInWindow;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void PreExChangePet();
    void PostExChangePet();
    void OnBtnPlay();
    void OnBtnPacify();
    void OnHotKeyCmd2(int32_t index);
    void RefreshBtnState();
    void RefreshIconCount();
    void RefreshUI();
    void RefreshBtnToggleSettingWin();
    void OnBtnToggleSettingWin();
    void GetCallPet(std::vector<SPetAttrInfo*>& out) const;
    static void SetBtnPetIcon(KButtonBase* button, int32_t mainType);
    void UpdataBtnSpecifyPetIcon();
    void RefreshPetBotExLattice();
    void ShowHidePetBotExLattice();
    // The HP, MP and hunger bars of the pet at (x, y), each placed by its own
    // layout position from there (DrawCacheBackPic): in regions 1 and 2 first
    // the empty bar of the whole length, then the fill (value / maximum with
    // the state bonus, hunger / 10000, times the length, truncated) in its
    // colour.
    void RenderWindow_Bar(const SPetAttrInfo& pet, const SConstSet& bonus, int32_t length, int32_t x, int32_t y,
                          const uint32_t colours[3]);

    // The familiarity icon of a familiarity value.
    // The settings widget (position 9), when the layout gives one.
    KPetAutoSetWin* AutoSetWin() const;
    // Writes the saved settings of every pet the player has, the settings
    // pet's from the widget, then saves the file once. Nothing without a
    // settings pet.
    void SaveSetting();
    // The settings pet's saved settings into the widget, then the other
    // callable pets' (LoadOtherPetAutoWinInfo).
    void LoadSetting();
    // The saved settings of the player's first ten pets (empty without a
    // settings pet).
    void LoadSetting(std::vector<SPetBotSavedSetting>& out);
    void LoadOtherPetAutoWinInfo();

    static const char16_t* FamiliarityIcon(int32_t familiarity);
    // The truncated fill of a bar of length L: value / whole x L within
    // 0..L; a whole of 0 or less draws an empty bar.
    static int32_t BarFill(double value, double whole, int32_t length);
    // Minutes since the last play (or cuddle) minute, as the button and
    // the tip read them.
    static int64_t MinutesSince(int32_t lastMinute);

    KOrvanTipReferenceData m_Tip;
    KButtonBase* m_pPlayBtn = nullptr;
    KButtonBase* m_pPacifyBtn = nullptr;
    KButtonBase* m_pFamiliarBtn = nullptr;
    KButtonBase* m_pLatticeBtn = nullptr;
    KWindowBase* m_pLattice = nullptr;
    KWindowBase* m_pHPBar = nullptr;
    KWindowBase* m_pMPBar = nullptr;
    KWindowBase* m_pHungerBar = nullptr;
    KButtonBase* m_pSettingBtn = nullptr;
    KWindowBase* m_pSettingWin = nullptr;
    uint64_t m_qwSettingPetID = 0;
    KWindowBase* m_pHPArea = nullptr;
    KWindowBase* m_pMPArea = nullptr;
    KWindowBase* m_pHungerArea = nullptr;
    // The familiarity picture last set (for the icon table and tests).
    KBasicString m_strFamiliarPic;
    // The fill lengths the last drawing used (HP, MP, hunger) and L.
    int32_t m_anBarFill[3] = {};
    int32_t m_nBarLength = 0;
};
