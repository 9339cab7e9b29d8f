#pragma once
// KOrvanTargetBloodDlg: the panel of the main player's current target,
// window 259 (docs/head-info.md).
//
// The target's level and name in a colour that tells how it relates to the
// player, its HP and MP bars (163 px), up to twenty state icons (32 px up
// to five, then 16), elite frames, the target's own target, the remaining
// time of a timed NPC, the HP/MP percentages and the right-click menus. It
// hides itself whenever there is no target.
//
// Children by position: 1-20 state icons, then the bar picture, the
// target's-target frame, the NPC timer frame and the name label.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KAcceleratePicture;
class KPawnBase;
struct SPetAttrInfo;

class KOrvanTargetBloodDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTargetBloodDlg)
public:
    static const uint16_t kKind;  // eDialog_TargetBloodDlg, defined in its source
    static constexpr int32_t kIconCount = 20;
    static constexpr int32_t kBarWidth = 163;
    // The level line's middle and the name label's place (window-relative).
    static constexpr int32_t kLevelLineCentreY = 15;
    static constexpr int32_t kNameLabelY = 29;
    static constexpr int32_t kNPCTimerString = 8417;
    // The object id no player carries: such a player gets no menu.
    static constexpr uint64_t kNoMenuPlayerId = 4294000000ull;
    // The sub id of the game-master info tip (asked while the GM info mode is on).
    static constexpr int32_t kGMInfoTipIndex = 99;
    static constexpr int32_t kDebugLineStep = 15;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnShowWindow(int32_t shown) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    int MouseCursorInWindow(int32_t px, int32_t py) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Rebuilds the state icons from the pawn's skill-state list.
    void UpdateSpecState(KPawnBase* pawn);
    // The name colour of a target for the main player (alpha 255).
    static KColor TargetNameColour(KPawnBase* target, KPawnBase* player);
    // An NPC or pet whose kind byte makes it a monster (KNPCBase::IsMonster).
    static bool IsMonsterPawn(KPawnBase* pawn);
    // Whether the player fights the target (KPawnBase::IsHostile).
    static bool IsHostileToPlayer(KPawnBase* target, KPawnBase* player);
    // A bar's width for a fraction: 163 at or above 1.
    static int32_t BarWidth(float fraction);
    // A fraction as the whole percentage the window prints: fraction x 100
    // cut to an integer, held at 2147483647 (a value from the server whose
    // share is past the 32-bit range).
    static int32_t WholePercent(float fraction);
    // The NPC timer text of UI string 8417 (checked formatter) for seconds.
    static KBasicString FormatNPCTimer(float seconds);
    // Whether a player target gets the player menu (4294000000 does not).
    static bool PlayerGetsMenu(uint64_t objectId) { return objectId != kNoMenuPlayerId; }
    // The name shown for a target: a pet's record name (else its own name),
    // uncut; any other target's name cut to 145 pixels with "...".
    static KBasicString ShownName(KPawnBase* target);
    // The level of the level line: players' and NPCs' own, a pet's record's,
    // a ghost NPC's table row's; -1 (an empty line) for anything else.
    static int32_t ShownLevel(KPawnBase* target);
    static const SPetAttrInfo* PetRecordOf(KPawnBase* pawn);
    // The new-mob-type byte of an NPC target's table row (by its NPC id);
    // -1 for any other target or an NPC id the table lacks.
    static int32_t NewMobTypeOf(KPawnBase* target);
    // The elite frames of new-mob types 1 and 2 around the window at its
    // screen position (nothing for any other type).
    static void DrawEliteFrames(int32_t newMobType, const KPoint& at);
    // The debug overlay's lines for the target (drawn while debug output is on).
    KVector<KBasicString> DebugLines(KPawnBase* target);

    KAcceleratePicture* m_apIcon[kIconCount] = {};
    KWindowBase* m_pBarPic = nullptr;
    KWindowBase* m_pTargetTargetFrame = nullptr;
    KWindowBase* m_pTimerFrame = nullptr;
    KWindowBase* m_pNameLabel = nullptr;
    KBasicString m_strLevelPrefix;
    float m_fHPFraction = 0.0f;
    float m_fMPFraction = 0.0f;
    int32_t m_bGMInfoMode = 0;
    int32_t m_bShowTargetTarget = 1;
    int32_t m_bTargetTargetShown = 0;
    int32_t m_anTargetTargetRect[4] = {};
    int32_t m_bTimerEnabled = 1;
    int32_t m_bTimerShown = 0;
    int32_t m_anTimerRect[4] = {};
    int32_t m_bShowPercent = 0;
    // What the last drawing showed.
    KBasicString m_strShownName;
    KBasicString m_strShownLevel;
    KColor m_ShownNameColour;
    int32_t m_nIconsShown = 0;
    int32_t m_nIconSize = 32;
    // The tip builder QueryTipData fills and hands out.
    KOrvanTipReferenceData m_TipData;
};
