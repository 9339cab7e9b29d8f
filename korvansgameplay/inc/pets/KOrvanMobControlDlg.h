#pragma once
// KOrvanMobControlDlg: the command bar (dialog kind 1039) of the mob the
// server hands the main player (65/2). Ten icon slots: seven commands
// (attack the target, two move modes, recall, three attack modes) and the
// mob's skills in the free slots. A click runs its slot's command at most
// once per half second (the last click of a burst waits for the rest of
// the half second); hot keys run at once. Skills are checked on the client
// before they go out, and a table of ten cool-downs shadows the server's.
//
// MobControlShortcut is one slot's command; MobControlShortcutStructor
// makes one from a type and a source kind (24 command, 25 skill).
//
// Main thread only.
#include <cstdint>

#include "base/CoolDownData.h"
#include "base/OrvansDialogKinds_Pets.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KAcceleratePicture;
class KOrvanTipReferenceData;
class KPawnBase;
class KPictureBase;
struct SDragData;
struct SSkillAttr;

class MobControlShortcut {
public:
    static constexpr uint16_t kCommandKind = 24;
    static constexpr uint16_t kSkillKind = 25;
    enum EType : uint32_t {
        eType_MoveFollow = 0,
        eType_MoveStay = 1,
        eType_AtkMode1 = 16,
        eType_AtkMode2 = 17,
        eType_AtkMode3 = 18,
        eType_Attack = 32,
        eType_Skill = 48,
        eType_Retrieve = 64,
    };
    // Source kind 24: the command class of the type (none for an unknown
    // type); 25: a skill shortcut whatever the type; other kinds: none.
    // The new shortcut has no icon, source kind 24 and the given type, and
    // has run Update once. Owned by the caller.
    static MobControlShortcut* MobControlShortcutStructor(uint32_t type, uint16_t sourceKind);

    virtual ~MobControlShortcut() = default;
    // The shortcut's code: each command class its own, the base (and so a
    // skill shortcut's record) the id it was made from.
    virtual uint32_t GetShortcutType() const { return m_dwType; }
    virtual void OnCommand() {}
    // Fills the tip: 0, or -1 when there is none. The base and the skill
    // shortcut give the skill's own tip for the shortcut's skill id and level
    // (-1 without the skill's record); the commands one line of their text.
    virtual int32_t RefreshShortcutTipData(KOrvanTipReferenceData& tip) const;
    // A drag record of the shortcut from the source window.
    virtual void ConvertToDragStruct(SDragData& out, KWindowBase* source) const;
    // Binds the shortcut to an icon from a drag record.
    virtual void SetShortcutData(const SDragData& record, KAcceleratePicture* icon);
    // The icon's selected mark (the base does nothing).
    virtual void Update() {}

    // The skill id of a skill shortcut.
    uint16_t SkillID() const { return uint16_t(m_dwValue); }

    uint32_t m_dwType = 0;
    KAcceleratePicture* m_pIcon = nullptr;
    uint16_t m_wSourceKind = kCommandKind;
    uint32_t m_dwValue = 0;
    uint16_t m_wSlotValue = 0;
    int32_t m_nShowFlags = 18;
    KBasicString m_strPicture;
};

struct SMobControlCoolDown {
    int32_t nID = 0;
    float fTotal = 0.0f;
    float fElapsed = 0.0f;
    int32_t bActive = 0;
    bool operator==(const SMobControlCoolDown&) const = default;
};

class KOrvanMobControlDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanMobControlDlg)
public:
    static constexpr uint16_t kKind = eDialog_MobControlDlg;
    static constexpr int32_t kSlots = 10;
    static constexpr int32_t kCoolDowns = 10;
    static constexpr double kClickGap = 0.5;
    static constexpr int32_t kTimerRunning = 100;
    static constexpr int32_t kTimerFree = 101;

    ~KOrvanMobControlDlg() noexcept(false) override;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    static KOrvanMobControlDlg* Find();

    // Children 0-9 the slot icons, 15 the background; ticks registered;
    // modes at their defaults and the seven command slots filled.
    void InitWindow() override;
    void Destroy() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    // Cached drawing with the bar's own rules: nothing without a main player
    // or while hidden, nor while the slots' item pages are missing and the
    // cache holds no picture; while the bar's alpha is 0 nothing is drawn and
    // the cache is left to be filled once the bar can be seen; a valid cache
    // is drawn, then the window once more over it (the cool-down sweeps).
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Invalidates the bar's own cache only (no parent is told).
    int OnDirtyNotify() override;
    // 0 while a slot stands for a backpack item whose page is not loaded
    // (asking for it when 'request' is set), else 1: the bar's slots hold
    // commands and skills only, so it answers 1.
    int32_t IsShortcutItemPageDataLoaded(int32_t request) const;
    // A click (event 1 or 3) on slot icon i (sub-command 7, parameter i).
    int OnCommand(uint32_t command, intptr_t param) override;
    // Drags stay inside the bar: a filled slot gives its record (source:
    // this bar); a drop of it on another slot's icon swaps the two slots.
    int AskDragData(int32_t element, SDragData* data) override;
    // Only a drag out of this bar docks on it: over a shown slot icon the
    // dragged picture sits at that icon's screen place (1), elsewhere 0.
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    // The two slots trade their shortcuts and icons (each icon takes the
    // other's x position and its new slot as its sub id).
    void SwapSlots(int32_t from, int32_t to);
    // The slot whose shown icon holds the screen point, or -1.
    int32_t SlotAt(int32_t x, int32_t y) const;
    // Tips: slots 0-9 their shortcut's line (an empty slot an empty tip, a
    // skill without its record none), the info areas 10-13 texts
    // 14360-14363, anything else text 14247; index -1 none (1).
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // The slot's shortcut from the record (kind, id, level, picture); false
    // when no shortcut is made.
    bool AddMobControlShortcut(int32_t slot, const SDragData& record, int32_t showFlags);
    // Into the lowest empty slot; false when none is free.
    bool AddMobControlShortcutToFree(const SDragData& record);
    void DeleteMobControlShortcutByIndex(int32_t slot);
    // Every skill shortcut (type with both bits 0x30) goes.
    void DeleteMobControlSkillShortcut();
    // Update on every shortcut, then the icons.
    void UpdateMobControlData();
    // Every slot from its shortcut: an empty slot's icon cleared and hidden,
    // a skill's icon its record's picture, level and usable look; then
    // UpdateShortcut(0).
    void RefreshShortcutPic();
    // Pages 0-5 refresh all ten slots (the bar has one page), a negative page
    // refreshes them once per page 0-5, a larger one nothing. Per slot: empty
    // -> icon cleared and hidden; else its update type, its state, a skill's
    // level, and the icon shown keeping its picture; then a redraw notice.
    void UpdateShortcut(int32_t page);
    // Page 0, slot 0-9: a command slot filled hidden gets the unusable look;
    // a skill slot, with a controlled mob and the skill's record, the look of
    // the client's check against the mob's target (or the player's).
    void RefreshShortcutState(int32_t page, int32_t slot);
    // A skill shortcut's icon follows its record's update flags (and 7).
    void SetShortcutUpdateType(const MobControlShortcut* record, int32_t slot);

    // The cool-down table: 0, or -1 when all ten run for other ids.
    int32_t SetAccelCountDown(int32_t id, float total, int32_t active);
    // 100 and the running entry of the id, else 101.
    int32_t GetCoolDownData(int32_t id, SMobControlCoolDown& out) const;
    void AdvanceCoolDowns(double dt);

    // The client's check of a skill of the caster on the target: 1, or the
    // first failing code (6 condition, 14 state, 2 target, 7 too far, 8 too
    // close).
    static int32_t CheckSkillUse(const SSkillAttr& skill, KPawnBase* target, KPawnBase* caster);
    // The target test alone (2 or 1; range 7 and 8, path 20).
    static int32_t CheckSkillTarget(const SSkillAttr& skill, KPawnBase* target, KPawnBase* caster);
    // The range (7 too far, 8 too near) and, by the skill's path kind (3 and
    // 10 a straight line, 26 the target's cell), the terrain (20) with the
    // walk level and mask of the line's or the cell's walker (null: the
    // caster); 1 when all pass.
    static int32_t CheckRangeAndPath(const SSkillAttr& skill, KPawnBase* target, KPawnBase* caster,
                                     KPawnBase* lineWalker, KPawnBase* cellWalker);

    // The slot icons' timer source (KAcceleratePicture::s_pfnMobControlTimer,
    // installed by InitWindow while no other is): 100 and the running
    // entry of the cool-down id in the bar's table, else 101.
    static int32_t IconTimer(int32_t key, SAccelCountDown& out);
    // A drag of a slot dropped outside the bar that no window took: the
    // source icon is hidden when its slot no longer holds a shortcut.
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    // A press on the background (not on a shown icon) moves the bar; a
    // move never takes its bottom below the screen height less the layout's
    // "BorderBottom" (the vertical part of such a move is dropped).
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;

    // Hot key index 0-9: runs the slot's command at once; false for an
    // empty slot or another index.
    bool OnHotKeyCmd(int32_t index);
    void OnHotKeyFnCallBackCommon(int32_t index);

    MobControlShortcut* Shortcut(int32_t slot) const {
        return slot >= 0 && slot < kSlots ? m_apShortcut[slot] : nullptr;
    }

    int32_t m_bMoveMode = 1;
    int32_t m_nAtkMode = 0;
    MobControlShortcut* m_apShortcut[kSlots] = {};
    SMobControlCoolDown m_aCoolDown[kCoolDowns] = {};
    KAcceleratePicture* m_apIcon[kSlots] = {};
    KWindowBase* m_pChild10 = nullptr;   // child 10: bound only
    KWindowBase* m_apInfo[4] = {};       // children 11-14: the info areas (tips only)
    KPictureBase* m_pBackground = nullptr;
    double m_dRefresh = 1.0;
    int32_t m_nDragSlot = -1;
    // Seconds since the last command run from a click; the first click runs
    // at once.
    double m_dClickTimer = kClickGap;
    MobControlShortcut* m_pPending = nullptr;
    KOrvanTipReferenceData m_Tip;
};
