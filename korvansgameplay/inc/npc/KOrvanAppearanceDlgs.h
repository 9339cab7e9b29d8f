#pragma once
// The windows of the appearance tickets:
//   KOrvanCoiffureDlg     (261) the hair-style choice of a hair-style ticket,
//   KOrvanSexTransformDlg (271) the gender change of a gender-change ticket.
//
// Each keeps the ticket the server's opening message names, shows its
// choices on a preview doll of the player and sends the player's choice.
//
// Main thread only.
#include <cstdint>

#include "base/KPlayerDollPreview.h"
#include "ui/KDialogBase.h"

struct SITEMATTR;
class KActor;
class KButtonBase;
class KEdit;
class KEmitterActor;
class KPlayerBase;
class KSkeletalMeshActor;

class KOrvanCoiffureDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCoiffureDlg)
public:
    static constexpr uint16_t kKind = 261;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Loads the offer of the hair-style ticket: its styles are the item's
    // arguments 1 to count (argument 0); the current style starts at the
    // main player's own hair when it is among them, else at the first.
    void SetCoiffureItemID(uint32_t itemId, uint8_t backpackIndex);
    uint32_t GetCoiffureItemID() const { return m_unItemID; }
    uint8_t GetCoiffureItemIndex() const { return m_byItemIndex; }
    static KOrvanCoiffureDlg* Find();

    // Step the style backwards or forwards with wrap. Without a loaded
    // offer (unknown ticket or no styles) they do nothing.
    void OnChooseHairStyleL();
    void OnChooseHairStyleR();
    // Sends the choice (50/2: slot, style number from 1, ticket id) and
    // hides the window; without a loaded offer nothing is sent.
    void OnOK() override;
    // The hair item the current style shows: character type x 100 plus the
    // style's argument; 0 without an offer or a main player.
    uint32_t CurrentHairItemID() const;
    bool HasOffer() const { return m_pItemAttr && m_nStyleCount > 0; }
    int32_t GetStyleCount() const { return m_nStyleCount; }
    int32_t GetStyleIndex() const { return m_nStyleIndex; }

    // The portrait camera's eye (x, side y, height) by character type;
    // false for a type outside 0-5 (the eye is then left unchanged).
    static bool PortraitEye(int32_t characterType, float& eyeX, float& eyeY, float& eyeHeight);

    // ---- the window ----
    // Children by position: 1 the OK side, 3 previous, 4 the style name,
    // 5 next, 6 and 7 turn forward and backward (0 and 2 are kept only).
    void InitWindow() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    // The portrait wears the current style: the style's hair item in the
    // main player's hair form, colour and hidden state. An unknown hair
    // item, or a main player without a hair mesh, leaves the portrait's
    // hair as it is (a log line for the latter).
    void UpdateHairStyle();
    // The camera for the character type, then the portrait reloaded.
    void UpdatePlayerDoll();
    // Copies the main player's head gear, cape, face and hair onto the
    // portrait while a reload is due; whether the portrait is ready.
    int32_t LoadingPlayerDoll();
    // The name shown in the style-name box.
    KBasicString StyleName() const;

    KPlayerDollPreview m_Preview{0};
    KButtonBase* m_pOKButton = nullptr;
    KButtonBase* m_pPreviousButton = nullptr;
    KEdit* m_pStyleName = nullptr;
    KButtonBase* m_pNextButton = nullptr;
    KButtonBase* m_pTurnForward = nullptr;
    KButtonBase* m_pTurnBackward = nullptr;
    float m_fEyeX = 0.0f, m_fEyeY = 0.0f, m_fEyeHeight = 0.0f;
    int32_t m_bReloadDoll = 1;

private:
    void LoadOffer();
    void ShowStyleName(const KBasicString& name);

    uint32_t m_unItemID = 0;
    uint8_t m_byItemIndex = 0;
    const SITEMATTR* m_pItemAttr = nullptr;
    int32_t m_nStyleCount = 0;
    int32_t m_nStyleIndex = 0;
};

class KOrvanSexTransformDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSexTransformDlg)
public:
    static constexpr uint16_t kKind = 271;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Stores the ticket's slot and prepares the other gender's choices.
    void SetItemIndex(uint8_t backpackIndex);
    uint8_t GetItemIndex() const { return m_byItemIndex; }
    static KOrvanSexTransformDlg* Find();

    // ---- the window ----
    // Children by position: 1 confirm, 4 previous hair, 5 hair name, 6 next
    // hair, 7 previous face, 8 face name, 9 next face, 10 palette, 11
    // random, 12 zoom, 13 and 14 turn forward and backward (0, 2 and 3 are
    // kept only).
    void InitWindow() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;

    // The other gender's start hair and face: the player's items moved by
    // 100 (up for an even character type, down for an odd one), their
    // indexes the last digit less one and their bases the id less it.
    void SetFaceHairProperty();
    // Hair: five styles with wrap. Face: FaceCount with wrap. Each choice
    // zooms to the head.
    void OnChooseHairStyleL();
    void OnChooseHairStyleR();
    void OnChooseFaceTypeL();
    void OnChooseFaceTypeR();
    // Hair and face by Platform::Rand (no zoom).
    void OnRandomSelect();
    void OnZoomInOutDoll();
    // Opens or closes the palette on the player's hair colour.
    void OnPalette();
    // Sends 50/19 (16 bytes); the window stays until the server answers.
    void OnConfirmOK();
    static void OnPreviewHairColorCallBack(void* owner, uint32_t colour);
    static void OnDecideHairColorCallBack(void* owner, uint32_t colour);
    static void OnCancelHairColorCallBack(void* owner);
    // The main player's look changed: the choices start again.
    void UpdatePlayerDoll();
    void AfterSexTransformSetup();

    static int32_t FaceCount(int32_t characterType) { return characterType == 8 || characterType == 9 ? 5 : 8; }
    static uint32_t OtherGenderItem(uint32_t itemId, int32_t characterType) {
        return characterType & 1 ? itemId - 100 : itemId + 100;
    }
    // The zoom button's picture of a button state (0-3).
    static KBasicString ZoomPicture(bool zoomed, int32_t state);

    // The camera's glide: the wanted eye from the doll's bones, the current
    // eye moved toward it by at most a step a frame.
    struct SGlide {
        KVector3 eye{0.0f, 0.0f, 0.0f};
        KVector3 wanted{0.0f, 0.0f, 0.0f};
        float stepX = 0.0f, stepZ = 0.0f;
        int32_t first = 1;
    };
    // The eye's distance back from bone 5 by character type; 0 above 9.
    static float EyeDistance(int32_t characterType, bool zoomed);
    // One frame: wanted is the new wanted eye (the previous one is in glide).
    static void StepGlide(SGlide& glide, const KVector3& wanted);
    // The render pass's camera: the wanted eye from the doll's bones for the
    // doll's character type and the zoom, then one glide step toward it.
    void DynamicZoomInOutDoll(KSkeletalMeshActor& doll, int32_t type);
    // The main player's hair colour as one word (the start colour without
    // a main player).
    uint32_t GetRoleHairColor() const;

    KPlayerDollPreview m_Preview{0};
    KButtonBase* m_apButton[15] = {};
    KEdit* m_pHairName = nullptr;
    KEdit* m_pFaceName = nullptr;
    int32_t m_bZoom = 0;
    int32_t m_bReloadDoll = 1;
    SGlide m_Glide;
    uint32_t m_unStartHair = 0, m_unHairBase = 0, m_unStartFace = 0, m_unFaceBase = 0;
    int32_t m_nHairIndex = 0, m_nFaceIndex = 0;
    const SITEMATTR* m_pChosenHair = nullptr;
    const SITEMATTR* m_pChosenFace = nullptr;
    uint8_t m_abyColour[4] = {255, 0, 0, 0};
    uint8_t m_abyStartColour[4] = {255, 0, 0, 0};

    // ---- the other gender's pieces ----
    // The row of what the player wears at an equipment position and can
    // use now; null otherwise.
    static const SITEMATTR* WornUsableRow(KPlayerBase& player, int32_t position);
    // The doll attachment of a head gear class (0-2); -1 for other classes.
    static int32_t HeadGearSlot(int32_t itemClass);
    // A head gear's mesh and material named for the doll's character type.
    static void HeadGearNames(const SITEMATTR& row, uint8_t type, KBasicString& mesh, KBasicString& material);
    // On the copied doll: the worn head gear in the doll's type's models
    // (position 0 with its mesh emitter), the worn weapons' mesh emitters
    // and merge or grow effects, and the armour glows of gloves, armour and
    // boots for the doll's type. Unusable pieces come off.
    void DressOtherGender(KPlayerBase& player, KSkeletalMeshActor& doll, uint8_t type);
    // Each doll attachment the player also has takes its hidden state; the
    // cape and both hands always show.
    static void MirrorHiddenStates(const KPlayerBase& player, KSkeletalMeshActor& doll);
    // The doll's cape after a reload: its cloth simulation off and, when the
    // player has a cape and wears a cape item (position 12), that item's
    // dyes (255, dye 1, dye 2, dye 3).
    static void DressCape(KPlayerBase& player, KSkeletalMeshActor& doll);
    // The doll's cape (attachment 3) made from the player's worn cape item
    // (equipment position 12) in the models of the doll's character type:
    // the mesh and the cloth animation named for that type, the item's first
    // material, the guild emblem of a guild cape. None (with a log line when
    // the item names no cape that can be made) while the player shows no
    // cape or wears no cape item. The cape made, or null.
    static KActor* BuildCape(KPlayerBase& player, KSkeletalMeshActor& doll, uint8_t type);
    KEmitterActor* m_apGlow[5] = {};
    // The doll's idle motion: the player's motion 105 for its main-hand
    // weapon (position 6), "W0ID01" with nothing there or when the motion
    // table names none for that weapon (a log line).
    static KBasicString IdleMotionOf(KPlayerBase& player);

private:
    void UpdateHairStyle();
    void UpdateFaceType();
    void SetHairColour(uint32_t colour);
    void UpdateZoomButtonState();
    int32_t LoadingPlayerDoll();
    uint8_t m_byItemIndex = 0;
};
