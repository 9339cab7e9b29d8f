#pragma once
// KOrvanStateDlg: the main player's state window, window 258 (docs/head-info.md).
//
// A live portrait of the main player (a doll rendered into the 164 x 164
// render texture HEADSHOT.001, masked by "NUSERINFO.PUI20" in the combiner
// HEADSHOT.002 and pulsed by a rhythm), name and level, HP and MP bars with
// optional numbers, the icons of the player's skill states (40 fixed and up
// to 50 in the side column), the DNA key digits and three DNA bulbs, three
// blinking beacons (mail, chat room, mentor), the deity-key and
// monster-collection buttons, the count-down boxes, and the self pop-up
// menu with the team's pick-up and allocation rules.
//
// Children are bound by position (the layout lists them in this order):
// 1-3 beacons, 4-43 fixed state icons, 44-45 held, 46 deity key, 47 DNA key
// frame, 48-49 DNA digits, 50-52 bulbs, 53-55 bulb tip areas, 56 bar, 57
// team sign, 58 DNA key tip area, 59 monster collection, 60 level badge.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KAcceleratePicture;
class KCountDownBox;
class KCombiner;
class KLight;
class KPawnBase;
class KPlayerBase;
class KRenderTexture;
class KRhythm;
class KSkeletalMeshActor;
class KTextureAnim;
struct SPlayerSkillState;
struct SPopupMenuData;

class KOrvanStateDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanStateDlg)
public:
    static const uint16_t kKind;  // eDialog_StateDlg, defined in its source
    static constexpr int32_t kBeaconCount = 3;
    static constexpr int32_t kFixedIconCount = 40;
    static constexpr int32_t kMaxSideIcons = 50;
    static constexpr int32_t kBarWidth = 139;
    static constexpr int32_t kPortraitSize = 164;
    static constexpr int32_t kCountDownTop = 22;
    static constexpr int32_t kCountDownStep = 37;
    // Tip sub ids of the bars, the DNA key and the bulbs.
    enum ETipSubId : int32_t {
        ESSTT_HP = 44,
        ESSTT_MP = 45,
        ESSTT_DNAKEY = 46,
        ESSTT_DNABULB1 = 47,
        ESSTT_DNABULB2 = 48,
        ESSTT_DNABULB3 = 49,
    };
    // The child roles, by position (0-based).
    enum EChildRole : int32_t {
        eChild_Beacon0 = 0,
        eChild_FixedIcon0 = 3,
        eChild_DeityKey = 45,
        eChild_DNAFrame = 46,
        eChild_DNADigit0 = 47,
        eChild_Bulb0 = 49,
        eChild_BulbTip0 = 52,
        eChild_Bar = 55,
        eChild_TeamSign = 56,
        eChild_DNATip = 57,
        eChild_MonsterCollection = 58,
        eChild_LevelBadge = 59,
    };

    KOrvanStateDlg();
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Init() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // What RenderWindow paints itself: the name and the level (the level in
    // the badge while FO_ENABLEMAINPLAYERLEVUI is on and the badge shows),
    // the new-mail note, and with the numbers on, HP (or the extra gauge)
    // and MP with their maxima. Nothing while hidden or without a main
    // player.
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    // While in a team: the self menu (the team's pick-up and allocation
    // rules) at the mouse.
    int OnRButtonUp(const KPoint& origin, const KPoint& cursor) override;
    // A chosen entry of the self menu (eCmd_MenuItem with its record) goes
    // to the common player-menu commands; 0 for anything else.
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnLeaveWindow() override;
    int MouseCursorInWindow(int32_t px, int32_t py) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // ---- texts, icons and portrait ----
    void UpdateRenderString();
    void UpdateSpecState(KPawnBase* pawn);
    // The doll camera of the main player's character type; the doll is
    // loaded again at the next tick.
    void UpdatePlayerDoll();
    // Once the main player's model is loaded: the doll takes the player's
    // body parts, skeleton and attachments (all but the cape and the two
    // hand slots, as copies of their mesh and material names), stands in
    // the idle motion W0ID01 and loads. Nothing while no reload is pending.
    void LoadingPlayerDoll();
    // Draws the doll into HEADSHOT.001 through its camera (field of view
    // 1.0471731, near 1, far 11000), then, once the portrait is ready
    // (PortraitLoaded), the rhythm's centre 82 x 82 at the window (alpha
    // 127 for a dead player). Skipped while the doll waits for the player's
    // model.
    void RenderPlayerDoll(const KPoint& at);
    // The portrait is ready when the combiner's mask (NUSERINFO.PUI20) and
    // the rhythm's material (the combined portrait, HEADSHOT.002) are
    // loaded; asking starts a load that has not begun.
    bool PortraitLoaded();
    // Before each portrait draw: the doll's head parts (attachments 0-2),
    // cape (3), face (8) and hair (9) take the section colour and the hide
    // flag of the player's attachment in the same slot; the hair then takes
    // the player's hair colour (colour mode 8); the blend colour of the head
    // parts, the face and the hair is switched off, so that a flash or tint
    // on the player in the world does not reach the portrait.
    static void CopyPortraitLook(KSkeletalMeshActor* doll, const KPlayerBase& player);
    // The bar numbers in drawing order: current life (or the extra gauge's
    // value while it is active), current mana, then their maxima.
    static KVector<KBasicString> BarNumbers(KPlayerBase* player);
    // One bar (life, mana, the extra gauge; the target window's too): the
    // bar child's own picture stretched to `width`, at its own height, when
    // the layout gives it one; else the shared bar picture "NUSERINFO.BAR",
    // 8 high. Nothing without a bar child.
    static void DrawBar(KWindowBase* bar, float x, float y, float width, const KColor& colour, int32_t mode);
    // The debug overlay's lines (drawn while debug output is on).
    static KVector<KBasicString> DebugLines(KPlayerBase* player);
    // While the new-mail note is set: "new mail" in a frame beside the mail
    // beacon (not in a cached pass, mode 1).
    void RenderNewMailTip(int32_t mode);
    // Whether the pawn's model is loaded (fading in or in use).
    static bool ModelLoaded(const KSkeletalMeshActor* actor);
    // While the animation plays: its current frame at the window position
    // + (226, 41), 42 x 34, with the window's alpha.
    void RenderAnimation(const KPoint& at);
    // colour: alpha, red, green, blue from the high byte (0xFF800000, the
    // window's own dark red).
    void SetFlashParam(uint32_t repeat, float duration, uint32_t colour);
    // A flash colour as the hits and skill states give it, red, green, blue
    // and alpha from the high byte (0x000080FF: blue 128, opaque; 0x1B5100FF:
    // the healing green), in SetFlashParam's order.
    static uint32_t FlashColourFromRgba(uint32_t rgba) { return (rgba << 24) | (rgba >> 8); }
    void SetRhythmTexturePlay(int32_t on);
    // The camera offsets of a character type (x, y, height); false for a
    // type outside 0-9 (the offsets stay).
    static bool DollCameraOffsets(int32_t characterType, float out[3]);
    // The height of figure the camera offsets frame: the doll's collision
    // box (extent 5, 10, 10 about its origin: half height 10).
    static constexpr float kDollFrameHeight = 20.0f;
    // How much farther and higher the camera stands for a player whose
    // unscaled height (the top of his collision box) is top: top over the
    // framed height for a taller figure, else 1 (the offsets as they are).
    static float DollFrameScale(float top) { return top > kDollFrameHeight ? top / kDollFrameHeight : 1.0f; }
    // The player's skill states as the pawn keeps them (null for pawns that
    // keep none yet).
    static const KVector<SPlayerSkillState>* SkillStatesOf(KPawnBase* pawn);
    // Whether a state id is one the state icons never show (5136-5716).
    static bool IsHiddenStateId(uint32_t id) { return id >= 5136 && id <= 5716; }
    // Whether a state id belongs in the side column (7 in its top four bits).
    static bool IsSideStateId(uint32_t id) { return (id & 0xF000) == 0x7000; }

    // ---- DNA ----
    void RefreshShowUI_DNAKeySign();
    // Digit cells of a key value 0-49; any other value changes nothing (0).
    int TransDNAKeyToSign(int32_t value);
    void SetShowSingleDNABuffBulb(int32_t on, uint16_t id);
    void SetShowTeamDNABuffBulb(int32_t on, uint16_t id);
    void SetShowGuildDNABuffBulb(int32_t on, uint16_t id);
    void PlayAnimation();
    void PlayKeyEffect();
    void SpawnDeityKeyEffect();
    void SpawnDNAViewEffect();
    void SpawnMobCollectEffect();

    // ---- beacons and buttons ----
    // The beacons start still, with their normal and blinking pictures.
    void InitBeaconData();
    void SetNewMailTip(int32_t flag);
    void RefreshGuideBtnState();
    void TickBeacon(double dt);
    void OnSysShortcutMailCallBack();
    void OnSysShortcutChatRoomCallBack();
    void OnSysShortcutGuildCallBack();
    void OnButtonDeityKey();
    void OnBtnMonsterCollection();

    // ---- self menu ----
    // Rebuilds the self menu (a player menu of UI kind 0 for the main
    // player) when forced or when the leader state changed.
    void UpdateMenuData(int32_t force);
    // The self menu's request: the main player's id and name, this window
    // as owner.
    SPopupMenuData SelfMenuRequest(KPlayerBase* player);
    // The team's new pick-up or allocation type: the menu is rebuilt (the
    // type itself is not kept here).
    void SetPickupType(int32_t type);
    void SetAllocateType(int32_t type);
    // Outside team and raid the change is logged and ignored (-1); 0 sent.
    int ChangePickupType(uint8_t type);
    int ChangeAllocateType(uint8_t type);
    // The team-to-raid confirmation: clears the pending flag; on 8 asks the
    // raid manager to turn the team into a raid.
    static void OnTransformRAIDCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    // ---- count-down boxes ----
    int32_t AddCountDown(float total, float remaining, const KBasicString* title);
    int DelCountDown(int32_t id);
    KCountDownBox* GetCountDownBox(int32_t id);
    int32_t GetCountDownBox();
    void TickCountDown(double dt);

    // ---- children ----
    KWindowBase* m_apBeacon[kBeaconCount] = {};
    KAcceleratePicture* m_apFixedIcon[kFixedIconCount] = {};
    KVector<KAcceleratePicture*> m_vecSideIcon;  // children of the window
    KWindowBase* m_apHeld[2] = {};
    KWindowBase* m_pDeityKeyBtn = nullptr;
    KWindowBase* m_pDNAFrame = nullptr;
    KWindowBase* m_apDNADigit[2] = {};
    KWindowBase* m_apBulb[3] = {};
    KWindowBase* m_apBulbTip[3] = {};
    KWindowBase* m_pBarPic = nullptr;
    KWindowBase* m_pTeamSignPic = nullptr;
    KWindowBase* m_pDNATip = nullptr;
    KWindowBase* m_pMonsterCollectionBtn = nullptr;
    KWindowBase* m_pLevelBadge = nullptr;

    // ---- beacons ----
    KBasicString m_astrBeaconPic[kBeaconCount];
    KBasicString m_astrBeaconBlinkPic[kBeaconCount];
    int32_t m_abBlinking[kBeaconCount] = {};
    int32_t m_abBeaconNormalSet[kBeaconCount] = {};
    int32_t m_bNewMailTip = 0;
    int32_t m_bNewChatRoomTip = 0;  // a chat-room line came while the room window was hidden
    static float s_afBlinkTime[kBeaconCount];
    static int32_t s_abBlinkDir[kBeaconCount];

    // ---- shown values ----
    KBasicString m_strLevelText;
    KBasicString m_strLevelPrefix;
    int32_t m_nHPBarWidth = 0;  // the last bars drawn
    int32_t m_nMPBarWidth = 0;
    int32_t m_nGaugeBarWidth = 0;  // the extra gauge over the life bar
    int32_t m_nFixedShown = 0;  // fixed states counted by the last UpdateSpecState
    int32_t m_nSideShown = 0;
    int32_t m_bPlayerDead = 0;
    int32_t m_bShowNumbers = 0;
    float m_fChatRoomDelay = 0.0f;
    int32_t m_nLeaderState = -1;
    // The tip builder QueryTipData fills and hands out (the tutorial form's
    // own tips are written into it as well).
    KOrvanTipReferenceData m_TipData;
    void* m_pMenuData = nullptr;  // the menu rows come with the pop-up menus

    // ---- DNA ----
    int32_t m_bDNAKeyShown = 0;
    float m_afDigitCutX[2] = {};
    int32_t m_bBulbShown[3] = {};
    uint16_t m_wPersonalBulbId = 0;
    uint16_t m_wGuildBulbId = 0;
    KVector<uint16_t> m_vecTeamDNAIds;
    int32_t m_bDNAKeyTipEnabled = 1;

    // ---- portrait ----
    KRenderTexture* m_pRenderTexture = nullptr;  // HEADSHOT.001
    KCombiner* m_pCombiner = nullptr;            // HEADSHOT.002
    KRhythm* m_pRhythm = nullptr;
    KSkeletalMeshActor* m_pDoll = nullptr;
    float m_afDollCamera[3] = {-8.8f, -0.5f, 16.65f};
    int32_t m_bDollReloadPending = 1;
    KVector<KLight*> m_vecpDollLight;  // one owned sun light
    KMatrix m_matDollProjection;
    int32_t m_bDollProjectionBuilt = 0;
    int32_t m_nDollRenders = 0;  // frames the doll was drawn into the texture
    int32_t m_bPortraitReady = 0;
    int32_t m_nPortraitDraws = 0;  // portraits drawn (the rhythm's centre)
    uint32_t m_dwFlashRepeat = 0;
    float m_fFlashDuration = 0.0f;
    uint32_t m_dwFlashColour = 0;
    int32_t m_bAnimationPlaying = 0;
    KTextureAnim* m_pAnimation = nullptr;

    // ---- count-down boxes ----
    KVector<KCountDownBox*> m_vecCountDown;
    KVector<int32_t> m_vecFreeCountDownId;


protected:
    // One of the window's own pictures (DNA key, bulbs, team sign) at its
    // place from `at`, its size, white with the alpha; drawn whatever the
    // picture window's own hidden flag says.
    static void DrawOwnPicture(KWindowBase* picture, const KPoint& at, uint8_t alpha);

private:
    void BindChildren();
    // A picture child's picture at `at` itself (not at its own place).
    static void DrawPictureAt(KWindowBase* picture, const KPoint& at, uint8_t alpha);
    // The children's pass without the level badge, which RenderWindow draws
    // itself at the window position.
    void RenderChildsWithoutBadge(const KPoint& origin, int32_t mode);
    // The render texture HEADSHOT.001, the doll (a quarter turn, its eleven
    // attachment bones, its collision box) and its sun light.
    void CreatePlayerDoll();
    // The combiner HEADSHOT.002 (the mask over the doll's texture) and the
    // rhythm that pulses and flashes it.
    void CreatePortraitMaterials();
    void DestroyPortrait();
    void PlaceSideIcon(KAcceleratePicture* icon, int32_t k, int32_t size, int32_t perColumn);
    void RestackCountDown();
    void RemoveCountDownAt(int32_t index);
    bool IsPersonalStateHeld(uint16_t id) const;
};
