#pragma once
// KRolePage: page 0 of the character window (KOrvanCharStateDlg). It shows
// the worn equipment in fourteen slot pictures in a fixed shown order
// (TransRegionView2Real), two header lines and eleven lines of paired
// attribute values (additive types 61-82, the total against the base), and
// the player's doll, turned by two held buttons; its camera follows the
// player's height, or the mount's riding camera while he rides. The player
// puts equipment on by dropping a backpack item on the page, takes it off
// by a double click, by dragging it out of the page or from the slot menu;
// every action goes through the main player (the page sends nothing
// itself). A worn slot opens its own tip, the page opens an empty slot's
// (its position's name); the two bar buttons open and close the
// turn-equipment and ring bars.
//
// Layout children, by position: 14 slot pictures, the two turn buttons, 22
// stat tip ranges (0-10 left values, 11-21 right values), the
// turn-equipment bar button, the ring bar button, one unused child, 11
// own-tip children. A missing child leaves its member null.
//
// The bars it opens and docks (274, 279) live above this area: it reaches
// them through SEquipWindowHooks and the window manager by dialog kind.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <span>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "core/KVector.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"

class KEmitterActor;

class KDialogBase;
class KItemPicture;
class KMenuItemData;
class KLight;
class KRenderTexture;
class KSkeletalMeshActor;
class KPlayerBase;
class KPlayerFace;

// One stat value as drawn: its text and its colour.
struct SRoleStatText {
    KBasicString strText;
    KColor color{255, 255, 255, 255};
};

class KRolePage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KRolePage)
public:
    static constexpr int32_t kSlots = 14;
    static constexpr int32_t kStatRanges = 22;
    static constexpr int32_t kOwnTips = 11;
    static constexpr int32_t kStatRecords = 24;
    static constexpr uint8_t kNoPosition = 255;
    static constexpr int32_t kTurnStep = 1024;
    static constexpr double kTurnBarRefreshDelay = 0.5;

    void class_PropertiesSetup() override;
    // After the window's own: no slot picture, stat tip range or own-tip
    // child bound.
    void Init() override;
    void InitWindow() override;
    // Takes the 22 children from `next` on as the stat tip ranges (a missing
    // child leaves its range null) and moves `next` past them.
    void InitTipRange(int32_t& next);
    void TickWindow(KViewport* viewport, double elapsed) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    // A slot's tip (index 0-16, the shown slot): the worn item's tooltip,
    // or the position's name over an empty slot; slot 13 only while the
    // debug output is on, which adds the worn item's id and position in
    // grey. The stat ranges and the buttons: StatAndButtonTip. 1: no tip.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void Destroy() override;
    // Docks the turn-equipment bar, refreshes its button and opens the tip
    // of an empty slot under the cursor (ShowTipInRange).
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;

    // What a role page's empty-slot tip looks at (the own and the observed
    // page lay out the same children).
    struct STipRange {
        std::span<KItemPicture* const> slots;
        std::span<KWindowBase* const> statRanges;
        std::span<KWindowBase* const> ownTips;
        KWindowBase* const* turnButtons;  // two
        KWindowBase* turnBarButton;
    };
    // The tip of an empty slot: nothing while an own-tip child, a stat
    // range, a turn button or the turn-equipment bar button holds the
    // cursor (they open their own); over a slot picture (edges included)
    // tipSlot becomes that slot, and a hidden picture of a slot not already
    // shown asks the tip manager for the page's tip of that slot (32 x 32 at
    // the picture); off every slot the page's tip is hidden and tipSlot is
    // 255. at: the page's screen origin.
    static void ShowTipInRange(KWindowBase* page, const KPoint& at, const KPoint& cursor, const STipRange& range,
                               uint8_t& tipSlot);
    // The buttons of a role page that answer tips of their own (index -1).
    struct SButtonTips {
        KWindowBase* const* turnButtons;  // two
        KWindowBase* turnBarButton;
        KWindowBase* ringBarButton;
    };
    // The tips both role pages give besides their slots: a stat range
    // (index 17-27 the left value of stat line index - 17, 28-38 the right
    // value of line index - 28) names its stat in light blue with the value
    // in its colour, then what the value means (the left or right lead, the
    // line's text, the tail); a button (index -1) its use: the turn buttons
    // 14043 and 14044, the turn-equipment bar's 19091 and 19092 in green
    // (placed beside it), the ring bar's the name of position 11. 1: none.
    static int StatAndButtonTip(KOrvanTipReferenceData& tip, KWindowBase* hovered, int32_t index,
                                std::span<const SRoleStatText> stats, const SButtonTips& buttons, int32_t* startMode,
                                int32_t* direction);
    // While the debug output is on: string 14171 as the format of the worn
    // item's id and its position, in grey.
    static void AddWornDebugLine(KOrvanTipReferenceData& tip, uint32_t itemId, int32_t position);

    // The equipment position of a shown slot: the table of shown slots 0-13,
    // 14-16 to themselves, anything else 255 (with the debug line).
    static uint8_t TransRegionView2Real(int32_t shownSlot);
    // The y of a moved slot picture in the old ring layout, or -1 (kept).
    static int32_t OldRingLayoutY(int32_t shownSlot);
    // The stat text of a total against its base: value / 10 truncated
    // toward zero; green above the base, yellow equal, red below.
    static SRoleStatText MakeStatText(int32_t total, int32_t base);
    // The additive type of stat record r (0-21): 61, 62, 65, 66, 67, 68, 63,
    // 64, then 69-82.
    static int32_t StatRecordType(int32_t record);

    // Header line 0: string 14253, the level and the race's name; line 1:
    // string 14273, the job level and the career's name (blank-separated).
    static void MakeHeaderLines(int32_t level, int32_t jobLevel, int32_t race, int32_t career, KBasicString out[2]);
    // The two header lines centred on x at.x + centreX, the first at
    // at.y + firstY, the second 20 below, white at that alpha (size 14).
    static void DrawHeaderLines(const KPoint& at, int32_t centreX, int32_t firstY, const KBasicString headers[2],
                                uint8_t alpha);
    // The eleven rows of paired values: the left value right-aligned to the
    // right edge of range k, a white "/" there, the right value to the right
    // edge of range k + 11, at the ranges' y (at: the ranges' origin).
    static void DrawStatRows(const KPoint& at, std::span<KWindowBase* const> ranges,
                             std::span<const SRoleStatText> stats, uint8_t alpha);

    // The slot pictures from the player's worn equipment.
    virtual void UpdateActiveEquipment();
    // The slot pictures of either role page from a player's worn records,
    // shown slots 0-13: an empty position hides its picture, clears its item
    // id and merge id and gives it the picture "NONE"; a worn one takes the
    // item's icon, id and merge id (the picture's source index), is shown
    // unless the page is hidden, and takes the record's icon state (broken
    // or worn-down equipment). False when an item is not in the item table:
    // the refresh ends there (the later pictures keep what they showed).
    static bool ShowWornPieces(KPlayerFace player, std::span<KItemPicture* const> slots, bool pageHidden);
    // The header and stat texts from the player (offline: level 0, career 1).
    void UpdateRenderString();
    // Takes off what is worn in a shown slot (slots above 16 ignored).
    void OnUsingEquip4Show(int32_t shownSlot);
    void OnUsingEquip4Real(int32_t position);
    // Turning the doll, 1024 units a step, wrapping within 0-65535.
    void IncreaseDollYaw() { m_nDollYaw = (m_nDollYaw + kTurnStep) & 0xFFFF; }
    void DecreaseDollYaw() { m_nDollYaw = (m_nDollYaw - kTurnStep) & 0xFFFF; }
    void OnDollTurnButtonUp() { m_byTurning = 0; }
    // One tick's turning: idle takes the held button (the first increases,
    // the second decreases) while the cursor is inside it; the doll then
    // turns a step by IncreaseDollYaw or DecreaseDollYaw.
    void TickDollTurning(bool firstHeld, bool secondHeld);
    // The turning state of one tick: idle takes the held button (1 for the
    // first, 2 for the second), any other state stays until the release.
    static void PickDollTurning(uint8_t& turning, bool firstHeld, bool secondHeld);
    // The same tick for any doll with a turning state and a yaw (the
    // observed player's role page turns its doll by this rule too).
    static void TurnDoll(uint8_t& turning, int32_t& yaw, bool firstHeld, bool secondHeld);
    // The doll is copied again from the player on the next tick, and the
    // camera placed (DollCamera); nothing while the player wears a foreign
    // model that does not show on the doll.
    virtual void UpdatePlayerDoll(int32_t unused);
    // The camera again from the adjustable riding camera, while the player
    // rides a mount (class 501) and the character-state camera switch
    // ("!SetCSCameraPos") is on; else it stays.
    void UpdateCameraPosByGMCmd();
    // The doll camera's eye (x, z) for a player: standing, from the
    // unscaled height h and the texture's aspect a (z = 1.2 h, x = -0.79672
    // h a 8; 1.1 and 7 for character types 8 and 9). Riding a mount of
    // class 501: the adjustable riding camera while the switch is on, else
    // the look table's riding camera of the mount's argument 6 (0-12), else
    // z = 1.2 h, x = -0.866 h a 8. false (camera kept) while riding
    // anything else or an unknown item.
    static bool DollCamera(KPlayerFace player, float& cameraX, float& cameraZ);
    static constexpr uint16_t kMountClass = 501;
    // Whether a doll attachment slot is shown (the doll's cloak follows it
    // while drawn): always while the player is not transformed, or is
    // transformed into a record without a model of its own while the last
    // doll copy showed none; otherwise only a slot the player has and shows.
    bool ExtraShowRule(int32_t slot) const;
    int32_t m_bTurnShowsModel = 0;  // the player's turn record had a model at the last doll copy
    // The doll's attachments for one draw (while the player holds his
    // model): each takes the player's show flag and hide state, its blend
    // switch is kept and switched off; then 0-2 are hidden while the player
    // wears a model of its own without its body, 6 and 7 exactly while he
    // rides (shown on ride item 5121), 3 follows ExtraShowRule, and 9 and 0
    // are hidden while a skeletal transformation that keeps the body is the
    // one the current turn state (the assigned one, else the last) gives.
    // EndDollDraw gives each attachment back its blend switch and the
    // player's hide state. False (nothing changed) without the model.
    bool BeginDollDraw();
    void EndDollDraw();
    // The doll's effects, which nothing else ticks or draws outside a
    // level. Each tick ends the emitters the doll's motion frames spawned
    // (its attached emitters other than the armour glows, which stay
    // until the next load) and advances the glows, every attachment's
    // emitters, the mount doll's attached emitters, the attached emitters'
    // places on their bones (the doll's and the mount's) and the cloak.
    void TickDollEffects(double elapsed);
    // The same for any doll, its mount doll (may be null) and its five
    // armour glows; the observed player's window ticks its doll with it.
    static void TickDollEffects(KSkeletalMeshActor& doll, KSkeletalMeshActor* mount, KEmitterActor* const glows[5],
                                double elapsed);
    // After the doll's draw: every attachment's emitters (a hidden one is
    // shown for its draw and hidden again; while the player rides a
    // hidden one stays undrawn), the armour glows, the doll's other
    // attached emitters (not while the player wears a turn record) and,
    // under a rider, the mount doll (not hidden) at the doll's transform
    // and key frame, then its attached emitters, each shown.
    void DrawDollEffects();
    // The same for any doll: 'riding' and 'turned' are the shown player's
    // (on a mount; wearing a turn record).
    static void DrawDollEffects(KSkeletalMeshActor& doll, KSkeletalMeshActor* mount, KEmitterActor* const glows[5],
                                KVector<KLight*>& lights, bool riding, bool turned);
    // Ends the emitters of a doll's own attached-emitter list except its
    // five armour glows (which share that list and stay until its next
    // load). The observed player's window ends its doll's the same way.
    static void EndDollFrameEmitters(KSkeletalMeshActor& doll, KEmitterActor* const glows[5]);
    static constexpr int32_t kWeaponsShownRideItem = 5121;
    // The player controller's gathering state (KPlayerFace::GetCurrentStateID):
    // the doll shows no weapon effect meanwhile.
    static constexpr int32_t kGatherState = 10;
    std::array<int32_t, 11> m_anSavedHide{};   // the player's attachments' hide states, per draw
    std::array<int32_t, 11> m_anSavedBlend{};  // the doll attachments' blend switches, per draw
    int32_t m_bDollDrawBegun = 0;
    // The doll drawn into its 1024 x 768 texture and the texture's region
    // (369, 276, 293 x 262) at the page's (41, 27).
    virtual void RenderPlayerDoll(const KPoint& at);
    static constexpr int32_t kDollTextureWidth = 1024;
    static constexpr int32_t kDollTextureHeight = 768;
    // The turn-equipment bar's button is refreshed 0.5 s after a request.
    void RequestTurnEquipBarBtnUpdate() {
        m_bTurnBarRefreshPending = 1;
        m_dTurnBarRefreshTime = 0.0;
    }
    void UpdateTurnEquipBarBtn();
    // The bars beside their buttons (274 and 279).
    void OnBtnShowTurnEquipBar();
    void OnBtnRingBar();
    void RefreshTurnEquipBarPos();
    void RefreshRingBarPos();
    // Both role pages' bars: docked at x = button x + button width +
    // origin x + 5, y = button y + origin y - 8 (origin: the page's place on
    // the screen), raised to the top of their layer when asked. Toggling
    // shows a hidden bar docked, or hides a shown one.
    static void DockBarBeside(uint16_t kind, KWindowBase* button, const KPoint& origin, bool raise);
    static void ToggleDockedBar(uint16_t kind, KWindowBase* button, const KPoint& origin);
    // Shift and click: the worn item's link (with its forger and lowered
    // level by the switches) into the focused input of the chat window or a
    // bulletin window; a plain edit takes one link.
    int InsertHyperLink(int32_t shownSlot);

    KItemPicture* GetSlotPicture(int32_t shownSlot) const {
        return shownSlot >= 0 && shownSlot < kSlots ? m_apSlot[size_t(shownSlot)] : nullptr;
    }
    const SRoleStatText& GetStatText(int32_t record) const { return m_aStat[size_t(record)]; }
    const KBasicString& GetHeader(int32_t line) const { return m_astrHeader[size_t(line & 1)]; }

    std::array<KItemPicture*, kSlots> m_apSlot{};
    KWindowBase* m_apTurnButton[2] = {};
    std::array<KWindowBase*, kStatRanges> m_apStatRange{};
    KWindowBase* m_pTurnBarButton = nullptr;
    KWindowBase* m_pRingBarButton = nullptr;
    std::array<KWindowBase*, kOwnTips> m_apOwnTip{};
    KBasicString m_astrHeader[2];
    std::array<SRoleStatText, kStatRecords> m_aStat{};
    int32_t m_nMenuSlot = -1;
    KOrvanTipReferenceData m_TipData;
    // The right-click menu's entries of the slot last right-clicked (item
    // menu kind 5), owned.
    KMenuItemData* m_pMenuData = nullptr;
    // Fills the menu data for a worn position (the common item menu, kind 5).
    void UpdateMenuData(int32_t position);
    // A left click on a slot in the manual-repair select mode: the worn item
    // at the position becomes the backpack's picked target and the repair
    // box (code 49) asks with the tool's target endurance. 1 when the box
    // opened, else 0 (see the source for the cases).
    int OnSelectManualRepairItem(int32_t position);
    // The text of the manual-repair box.
    static KBasicString ManualRepairText(const KBasicString& name, int32_t current, int32_t ceiling, int32_t target);
    uint8_t m_byTipSlot = kNoPosition;
    uint8_t m_byTurning = 0;
    int32_t m_nDollYaw = 0;
    int32_t m_bDollNeedsLoading = 1;
    int32_t m_nDollLoads = 0;  // complete copies of the player's look (tests and benchmarks read it)
    int32_t m_bTurnBarRefreshPending = 0;
    double m_dTurnBarRefreshTime = 0.0;
    int32_t m_nTurnBarRefreshes = 0;
    KBasicString m_strTurnBarPicture;  // the turn-equipment button's picture, last set
    // The doll: a copy of the player's look, its light, texture and camera.
    KSkeletalMeshActor* m_pDoll = nullptr;
    KSkeletalMeshActor* m_pMountDoll = nullptr;  // the player's mount while he rides
    int32_t m_nDollWeaponEffects = 0;             // effects the last copy spawned
    // The doll's armour glows (one per glow place: KPlayerFace::kDefenseEmitters).
    KEmitterActor* m_apDollGlow[5] = {};
    KRenderTexture* m_pRenderTexture = nullptr;
    KVector<KLight*> m_vecpDollLight;
    KMatrix m_matProjection;
    int32_t m_bProjectionBuilt = 0;
    float m_fCameraX = -80.0f;
    float m_fCameraZ = 12.0f;
    int32_t m_nDollRenders = 0;

    // The part of the doll texture a page shows, and where on the page.
    struct SDollTile {
        float fSourceX, fSourceY;
        int32_t nPageX, nPageY;
        float fWidth, fHeight;
    };
    static constexpr SDollTile kDollTile{369.0f, 276.0f, 41, 27, 293.0f, 262.0f};

protected:
    // The player the page shows (the main player here).
    virtual KPlayerBase* Player() const;
    // The debug note of a drag from a cell whose slot holds nothing.
    virtual const char16_t* EmptyDragNote() const { return u"DEBUG.KRolePage::AskDragData()"; }
    // The doll copied from the player's look once a reload is pending: the
    // full copy (KPlayerBase::CopyDollLook) once the player holds its
    // resources (PlayerHoldsResources), or at once the short copy while he wears a transformation that
    // drops the body; its idle from KPlayerBase::DollIdleMotion; set up,
    // its animation restored at the player's key frame.
    virtual void LoadingPlayerDoll();
    // While the player wears a foreign model whose record does not show on
    // the doll, the doll keeps what it has.
    static bool DollWaitsForModel(KPlayerFace player);
    // The player's PossessResource query: true from the end of its build
    // until its resources are released (also while its model fades out).
    static bool PlayerHoldsResources(KPlayerFace player);
    // The doll drawn into the texture (once the copy is done) and the tile
    // drawn at the page's origin at.
    void RenderDollTile(const KPoint& at, const SDollTile& tile);
    // The two header lines centred on x centreX of the page, the first at
    // y firstY, the second 20 below.
    void RenderHeaderLines(const KPoint& at, int32_t centreX, int32_t firstY);
    // The eleven rows of paired values right-aligned to their ranges, "/"
    // between.
    void RenderStatRows(const KPoint& at);
    // While the debug output is on and a main player exists: the worn
    // item of every position at the page's left, and at its right edge
    // the turn-equipment states, the cursor modes, the engaged message box
    // and, in the character-state camera mode, the riding doll's camera.
    void RenderDebugOverlay(const KPoint& at);

private:
    void CreatePlayerDoll();
    KDialogBase* CharacterWindow() const;
    // This page's place on the screen, or false without the character window.
    bool PageOrigin(KPoint& origin) const;
};
