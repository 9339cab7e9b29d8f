#pragma once
// KOrvanDressUpDlg: the dress-up window (dialog kind 0x10D), where the
// player tries an item on a copy of the character.
//
// DressUp records every request (item id, the window it comes from, merge
// id) in m_vecTries, then runs the try-on rules: the check, the slot table
// of tried items, the take-off rules of covering head gear, two-handed
// weapons and shields, and a second try of the same item taking it off.
// The doll's model follows these slots; nothing is ever sent to a server.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "base/KPlayerDollPreview.h"
#include "ui/KDialogBase.h"

struct SITEMATTR;
struct SGrowWeaponTurn;
struct STurnData;
class CCompItemData;
class KEmitterActor;
class KActor;
class KButtonBase;
class KPlayerFace;
class KSkeletalMeshActor;

class KOrvanDressUpDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanDressUpDlg)
public:
    static constexpr uint16_t kKind = 0x10D;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    struct STry {
        uint32_t unItemID = 0;
        KWindowBase* pSource = nullptr;
        uint16_t wMergeID = 0;
        bool operator==(const STry&) const = default;
    };
    // Tries the item on: 1 when the tried slots changed (or the item came
    // off again on a second try) and the window was shown; 0 when refused
    // (with a game message) or the class has no try-on effect.
    // wornRecord is the main player's record of the item when the try-on
    // comes from a worn piece (its grow level and dye), else null.
    int32_t DressUp(uint32_t itemId, KWindowBase* source, uint16_t mergeId, const CCompItemData* wornRecord);

    // Whether the main player can try the item on; refusals show game
    // messages 19151-19154 when showMessages is not 0. Item id 0 and ids
    // missing from the item table give a log line and a refusal.
    int32_t CheckDressUp(uint32_t itemId, int32_t showMessages, KWindowBase* caller);

    // Takes a tried item off; 0 (with a log line) for item 0, an unknown id
    // or a class the fitting room does not handle, and 0 (the piece stays
    // on) for body armour while the player's character type has no look
    // record to give the bare body.
    int32_t UnDressUp(uint32_t itemId);

    // The slot table of tried items.
    enum ETriedSlot : int32_t {
        eTried_Head0 = 0,  // classes 100, 103, 105
        eTried_Head1,      // classes 101, 104
        eTried_Head2,      // class 102
        eTried_MainHand,
        eTried_OffHand,
        eTried_Upper,      // class 109
        eTried_Lower,      // class 110
        eTried_Cape,       // class 114
        eTried_MainMerge,
        eTried_OffMerge,
        eTried_Turn,       // classes 209, 210
        eTried_Riding,     // 1 while the doll sits on a tried mount
        eTried_Count
    };
    // Head parts a head gear class covers (bit mask); 0 for other classes.
    static uint32_t HeadGearMask(int32_t itemClass);
    static bool IsTwoHandedClass(int32_t itemClass);
    // The hair form the tried head gear asks for: 0 when one hides the hair
    // (system-function flag 0x800), u'B' when one presses it down (0x1000),
    // else u'A' (hair as it falls; also with no item given).
    char16_t TriedHairForm(uint32_t itemId) const;
    // A hair mesh object name in the wanted form: its last letter replaced
    // by form; unchanged when it already ends in it, is empty, or form is 0.
    static KBasicString HairObjectNameInForm(const KBasicString& objName, char16_t form);
    // Empties the slot table (a reload of the doll).
    void ClearTried();
    // Puts the doll's hair into the form the tried head gear asks for
    // (TriedHairForm): hidden, pressed down ("B") or as it falls ("A", also
    // with no item given, the bare head of a reload).
    void RefreshHairType(uint32_t itemId);
    // The doll's idle motion: the main player's motion 105 for the item,
    // the stance of its weapon set (item 0: the bare hands'). False, the
    // motion left as it is, when the motion table names none for it.
    bool SetIdleMotionFor(uint32_t itemId);

    std::vector<STry> m_vecTries;
    std::array<uint32_t, eTried_Count> m_adwTried{};
    uint16_t m_wUpperMergeID = 0;
    // The tint of the tried cape: the dyes of the worn record the try-on
    // came with (the player's DyeColourOf); 0 when it came without one.
    uint32_t m_dwTriedCapeColour = 0;
    // Zoom target of the last try-on: 0 whole body, 1 head, -1 unchanged.
    int32_t m_nZoomTarget = -1;
    // Game message of the last check's refusal (19151-19154), 0 when it
    // passed or was refused without one; kept whether or not it was shown.
    uint32_t m_unRefusalMessage = 0;
    // Doll attachments the last try-on changed, in change order.
    std::vector<int32_t> m_vecChangedAttach;

    // ---- the window ----
    // Children by position: close, recover, turn forward, turn backward.
    void InitWindow() override;
    void Destroy() override;
    // The closing rules, then the cached picture, the doll and the children.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Turning and the doll's effects; nothing at all while hidden.
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    int OnRButtonDown(const KPoint&, const KPoint&) override { return 1; }
    int OnRButtonUp(const KPoint&, const KPoint&) override { return 1; }
    void OnCancel() override;
    // The recover button: everything tried comes off at the next render.
    void OnRecoverDoll();
    void DisableRiding();
    // Copies the player's bare build onto the doll when a reload is due;
    // whether the doll is ready.
    int32_t LoadingPlayerDoll();
    // Puts the tried slots on the doll (after a try-on or a reload).
    void UpdatePlayerDoll();
    // The main player's look changed: dismount and reload the doll.
    void OnPlayerLookChanged();

    // The merge effect of a tried weapon on the doll's attachment (6 or 7):
    // none for merge id 0, attachment 11 and up, or without a row; 1 when an
    // effect was spawned.
    int EmitterUpdate(const struct SITEMATTR* row, uint16_t mergeId, int32_t attachment);

    // Places the window beside the one the try-on came from and shows it.
    void PopupDialog(KWindowBase* caller);
    struct SRect {
        int32_t x = 0, y = 0, width = 0, height = 0;
    };
    // Where the room goes: inside a mall's right edge, vertically centred;
    // else right of the root (or of the last open dialog when that leaves
    // room), left of it, or at the screen's right edge.
    static KPoint SetPosByDialog(const SRect& root, bool rootIsMall, const SRect* lastOpen, int32_t ownWidth,
                              int32_t ownHeight, int32_t screenWidth);

    // The dialogs whose showing (list A) or shown-state change (list B)
    // closes the room, taken on every show.
    void InitWithOtherDialogShow();
    // Whether a closing rule holds now.
    bool ClosingRuleHolds();
    static std::vector<uint16_t> ClosingListA(bool englishRegion);
    static std::vector<uint16_t> ClosingListB(bool englishRegion, bool newMall, bool newMail, bool newMerge);

    // ---- the camera ----
    void SetZoomInCamera(int32_t target);
    void DynamicZoomInOut();
    // Gives the doll the player's default collision box (half sizes width,
    // height and depth of the look record over 20, raised by its raise over
    // 10); false, with the doll's box kept, without a player, a look record
    // or a height.
    static bool CopyCollisionBox(KPlayerFace player, KActor& doll);
    // The head camera's distance factor by character type 0-9.
    static bool HeadCameraFactor(int32_t characterType, float& factor);
    // The background picture by character type; empty above 9.
    static KBasicString BackgroundPicture(int32_t characterType);

    KPlayerDollPreview m_Preview{0};
    KSkeletalMeshActor* m_pRideActor = nullptr;
    KButtonBase* m_pCloseButton = nullptr;
    KButtonBase* m_pRecoverButton = nullptr;
    KButtonBase* m_pTurnForward = nullptr;
    KButtonBase* m_pTurnBackward = nullptr;
    float m_fBodyEyeX = 0.0f, m_fBodyEyeHeight = 0.0f;
    float m_fHeadEyeX = 0.0f, m_fHeadEyeY = 0.0f, m_fHeadEyeHeight = 0.0f;
    KVector3 m_vEye{0.0f, 0.0f, 0.0f};
    int32_t m_nCameraTarget = 0;
    int32_t m_bForceCamera = 1;
    int32_t m_bReloadDoll = 1;
    std::vector<KDialogBase*> m_vecListA;
    std::vector<KDialogBase*> m_vecListB;
    std::vector<int32_t> m_vecListBHidden;

    // ---- mount, transformation, glow and growing weapons ----
    // The doll is a bare skeletal actor, not a pawn: the room keeps its
    // mount values (item id 0 and speed 0 when it walks).
    void SetRideItemID(int32_t itemId) { m_nRideItemID = itemId; }
    void SetRideSpeed(float speed) { m_fRideSpeed = speed; }
    int32_t GetRideItemID() const { return m_nRideItemID; }
    // Seats the doll on the mount item (class 501): its riding skill's
    // motion, the ride actor's skeleton, mesh and material (named for the
    // player's character type unless the item is race-bound) and colour.
    // False, with a log line and nothing changed, when the skill has fewer
    // than two states or a name is missing.
    bool DressUpMount(const SITEMATTR& row, const CCompItemData* worn);
    // The riding motion of a mount: the sixth motion of the first motion
    // set of the record its riding skill's second state names; empty (with
    // a log line) when a row is missing.
    static KBasicString RidingMotionOf(const SITEMATTR& row);
    // The riding eye: (P.x, -1.5, P.z + 4) with P the player's riding
    // camera point of the mount's argument 6; false (the eye unchanged)
    // for a missing or non-mount item, an argument outside 0-12, the
    // game-master camera switched on or no player.
    static bool RidingCameraEye(KPlayerFace player, const SITEMATTR* mount, int32_t gmCamera, KVector3& eye);
    // The mount's colour word: 255 and the worn record's three dyes when
    // one of them is set, else 255 and the item's arguments 2-4.
    static uint32_t MountColour(const SITEMATTR& row, const CCompItemData* worn);
    // Before the mount is drawn under the doll: it takes the doll's scale
    // (when it differs), the player's alpha level, the doll's frame, world
    // matrix and key-frame time. Its colour stays its section colour: the
    // doll has no mount of its own, so no horse colour to blend it with.
    static void DressRideForDraw(KSkeletalMeshActor& ride, const KSkeletalMeshActor& doll, uint8_t playerAlpha);
    // The transformation a transformation item gives a race and gender
    // (its skill's first state's turn row); null when there is none.
    static STurnData* TurnOfItem(uint32_t itemId, int32_t race, int32_t gender);
    // Ends a transformation try-on on the doll (its own skeleton back).
    void EndDollTurn();
    // The growing-weapon glow of a worn record: the glow row and emitter
    // name when the record's grow level reaches the row's lowest level.
    struct STriedGrow {
        uint32_t unItemID = 0;
        const SGrowWeaponTurn* pRow = nullptr;
        KBasicString strEmitter;
    };
    // The glow shows from the row's lowest level on; with aboveLowest, only
    // above it (the gender-change doll's off-hand).
    static STriedGrow GrowEffectOf(const CCompItemData* worn, bool aboveLowest = false);
    // Spawns a growing weapon's glow on a doll attachment: 1 when spawned,
    // 0 (its emitters untouched) without a row, a name or the attachment.
    static int SpawnGrowEffect(KActor* attachment, const STriedGrow& grow);

    int32_t m_nRideItemID = 0;
    float m_fRideSpeed = 0.0f;
    int32_t m_bRideRestriction = 0;
    KBasicString m_strRideMotion;
    // The armour glows on the doll (places of positions 9, 4 and 10).
    KEmitterActor* m_apDollGlow[5] = {};
    // The growing-weapon glows of the tried main hand (0) and off hand (1).
    STriedGrow m_aTriedGrow[2];
    STurnData* m_pTriedTurn = nullptr;

private:
    // Takes off what the new item pushes away.
    void CheckDeteachEquip(const SITEMATTR& row);
    void CheckDeteachTwoHead();
    void CheckDeteachShield();
    void CheckDeteachHeadEquip(const SITEMATTR& row);
    // Whether the main player's character type has the look record whose
    // default body a taken-off armour gives back.
    static bool HasBareBodyRecord();
    void ShowFittingRoom(KWindowBase* caller);
    void CreatePlayerDoll();
    void RenderPlayerDoll(const KPoint& at);
    // The bare build's body sections (mesh, material) for sections 0 and 1.
    KBasicString m_astrBareMesh[2];
    KBasicString m_astrBareMaterial[2];
};
