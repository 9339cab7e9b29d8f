#pragma once
// KOrvanMapDlg: the minimap (dialog kind 0x0701) in the corner of the game
// screen: a circular cut-out of the current map's picture centred on the
// main player, the marks over it (pawn marks, flashing spots, circles, team
// members and the edge arrows toward them), the map's name and the ring of
// buttons (zoom, zone map, world map, raid, battle score, team search, the
// three beacons, help, branch) with the equipment damage icons.
//
// Coordinates (docs/maps.md): world x runs down the map picture and world
// y across it; a map position is a pixel of the picture, a window position
// a pixel of the dialog, whose circular view has its centre at (91, 107)
// and radius 80.
#include <cstdint>
#include <vector>

#include "core/KMath.h"
#include "core/KVector.h"
#include "maps/KOrvanMapMarkDlg.h"
#include "maps/MapMarkIcons.h"
#include "ui/KFormattedTextData.h"

class KCombiner;
class KEquipDamageIconSet;
class KResource;
class KResourceProperityBase;
struct SMapData;

class KOrvanMapDlg : public KOrvanMapMarkDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanMapDlg)
public:
    static const uint16_t kKind;  // eDialog_MapDlg, defined in its source
    static constexpr int32_t kMaxZoomLevel = 4;
    // The help book's entry of the help button.
    static constexpr int32_t kHelpEntry = 1010;
    static constexpr int32_t kViewCentreX = 91;
    static constexpr int32_t kViewCentreY = 107;
    static constexpr int32_t kViewRadius = 80;
    static constexpr int32_t kDialogWidth = 181;
    static constexpr int32_t kDialogHeight = 199;
    static constexpr const char16_t* kMaskPicture = u"NMINIMAP.MAPMASK2";
    static constexpr const char16_t* kFramePicture = u"NMINIMAP.MAPFRM03";
    static constexpr const char16_t* kZoomKey = u"MAPZOOMLEVEL";
    static constexpr const char16_t* kZoomSection = u"UIOPTIONSAVE";

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Init() override;
    void InitWindow() override;
    void Destroy() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnLeaveWindow() override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    // The dialog's rectangle, and the shown prompts and branch button below it.
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    using KDialogBase::MouseCursorInWindow;
    // The map's title (the played session reads it).
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // ---- map and coordinates ----
    // Loads the current map (the main player's record, else "S035R000")
    // with the active level's size.
    void UpdateMapData() override;
    // The same with a given level size in world units (tests, the tutorial).
    void UpdateMapData(const SMapData* map, int32_t levelWidth, int32_t levelHeight);
    // Whether the layout's child after the damage icons is the branch-change
    // button (the tutorial's minimap has none).
    virtual bool HasBranchButton() const { return true; }
    // A loaded map's kind shows the battle-score button on a battle map
    // (kinds 1 and 12) and the battleground button on the others (disabled
    // on kinds 7 to 9).
    virtual void ShowMapKindButtons(int32_t type);
    // Map pixels per world unit: 0.5 (64 cells), 0.25 (128), else 0.125.
    float GetMapScale() const { return m_fMapScale; }
    float GetMapScaleInverse() const { return m_fMapScale > 0.0f ? 1.0f / m_fMapScale : 0.0f; }
    // The map's size in cells (world units / 8).
    int32_t GetMapCells() const { return m_nMapCells; }
    // 1 when the level's size is one the minimap can show.
    int32_t IsMapUsable() const { return m_bMapUsable; }
    void TransWorldPosToMapPos(float wx, float wy, float& mx, float& my) const;
    void TransWorldPosToMapPos(float wx, float wy, int32_t& mx, int32_t& my) const;
    void MapPosToWindowPos(float mx, float my, float& wx, float& wy) const;
    void WindowPosToMapPos(float wx, float wy, float& mx, float& my) const;
    static int32_t CheckInsideRange(float x, float y);
    // The view follows the player and stops 10 map pixels past the edges.
    void CalcMapMarginOffset();
    void SetPlayerPos(float x, float y) {
        m_vPlayerPos[0] = x;
        m_vPlayerPos[1] = y;
    }
    float GetMarginX() const { return m_fMarginX; }
    float GetMarginY() const { return m_fMarginY; }

    // ---- zoom ----
    // Levels 0-4 (rates 4, 2, 1, 0.5, 0.25), clamped to the map's range:
    // 64-256 cells 0-2, 512 and 1024 cells 1-3.
    void ChangeZoomLevel(uint8_t level);
    void RefreshZoomBtn(int32_t atLowest, int32_t atHighest);
    int32_t GetZoomLevel() const { return m_nZoomLevel; }
    float GetZoomRate() const { return m_fZoomRate; }
    int32_t GetViewSize() const { return m_nViewSize; }
    void OnBtnZoomIn();
    void OnBtnZoomOut();
    // The zoom level read from Interface.ini (2 when absent or bad).
    uint8_t GetSavedZoomLevel() const { return m_byMapZoomLevelSave; }
    static uint8_t ReadSavedZoomLevel();

    // ---- buttons and beacons ----
    void OnBtnCallLargeMap();
    void OnBtnCallWorldMap();
    void OnBtnCallRaid();
    void OnBtnBattleScore();
    void OnBtnTeamSearch();
    void OnOpenHelpDlg();
    void OnChangeBranch();
    void OnSysShortcutPrepareStallCallBack();
    void OnSysShortcutAuctionBBCallCallBack();
    void OnSysShortcutBattleGroundCallBack();
    void EnableRaid(int32_t enable);
    void RefreshAuctionBBCallButton();
    // Set by the auction house's result 21 (a new notice waits); the notice
    // board clears it when it opens or is cleared.
    int32_t m_bNewAuctionNotice = 0;
    void ClearCommandTmp();
    void InitBeaconData();
    void SetBeaconOn(int32_t beacon, int32_t on);
    void TickBeacon(double seconds);
    // The team-search (66/0, route 2) and auction-board (58/0) requests.
    static int SendTeamSearchRequest();
    static int SendAuctionBoardRequest();
    void UpdateEquipDamage();

    // ---- level-up prompts ----
    // Shows (kind 0 the attribute-point prompt, 1 the skill-point prompt) or
    // hides one prompt, then restarts the flashing of the shown prompts and
    // of the guide-tip window.
    void UpdateLevelUpPrompt(int32_t kind, int32_t show);
    // Restarts the flashing of the shown prompts.
    void UpdateLevelUpPrompt();
    // The prompt of a kind (a KFlashPicture), or null.
    KWindowBase* GetLevelUpPrompt(int32_t kind) const { return kind == 0 || kind == 1 ? m_pLevelUpPrompt[kind] : nullptr; }

    // ---- footprints ----
    // The main player's run has a footprint trail (drawn with the switch
    // ENABLECHINAMAPFOOTPRINT).
    void SetShowFootPrint(int32_t show) { m_bShowFootPrint = show ? 1 : 0; }
    int32_t IsShowFootPrint() const { return m_bShowFootPrint; }
    // The window positions (dialog pixels, truncated) of the trail's points
    // inside the circular view.
    void CollectFootPrintPositions(std::vector<KPoint>& out) const;
    // The option file's SHOWOTHERNPC and SHOWMONSTER: the kinds 16 and 1
    // they turn on.
    static uint32_t ReadOptionShowKinds();

    void ShowSurviveInsInfo(int32_t first, int32_t second);
    void StartSurviveTimer(double seconds);
    const KBasicString& GetSurviveInfo() const { return m_strSurviveInfo; }
    // The countdown line (string 2910 with minutes and seconds).
    KBasicString SurviveCountdownText() const;

    // ---- marks (KOrvanMapDlg_Marks.cpp) ----
    int AddPawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, const KBasicString& name, int32_t kind,
                    int32_t npcId = -1) override;
    int UpdatePawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y) override;
    void SetShowWarpIcon(uint16_t warpId, int32_t show);
    // The warp marks (kind 512) of the level's carrier points that the
    // player may see; only when playing against servers, never in maps of
    // instance type 9.
    void PreLoadWarpIcon();
    int32_t m_nWarpIconLoads = 0;  // map loads that laid the warp marks down
    void UpdateMissionState();
    // An interactive actor's spot: the tags, its key, world position, name
    // and flash kind. A second spot with the same key is updated in place.
    void SetFlashIcon(uint32_t word1, uint32_t word2, int32_t id, float x, float y, const KBasicString& name,
                      int32_t flashType);
    // A spot tagged with an object id (a crystal's, a battleground's), with
    // the caption drawn beside its picture: the caption is copied into the
    // spot found or made, so an empty one clears an earlier caption.
    void SetFlashIcon(uint64_t objectId, int32_t id, float x, float y, const KBasicString& name, int32_t flashType,
                      const KBasicString& caption = KBasicString());
    // 1 when the key had a spot.
    int DelFlashIcon(int32_t id);
    const SFLASHICON2* FindFlashIcon(int32_t id) const;
    // A ping of a circle kind (1, 2 or 4) at a world position for the given
    // seconds.
    void AddCircleIcon(int32_t circleType, float x, float y, float seconds);
    const std::vector<SCIRCLEICON2>& GetCircleIcons() const { return m_vecCircleIcon; }
    void TickMarks(double seconds);
    void RenderObjectMark_Visible(const KPoint& origin);
    void RenderObjectMark_Invisible(const KPoint& origin);
    static float CalcRadianByACos(float x, float y);
    static void CalcCircleLineIntersection(float dx, float dy, float radius, int32_t cx, int32_t cy, float& ox,
                                           float& oy);
    // The edge arrow's window position for a direction from the view's
    // centre (radius 82 around (91, 109)).
    static void EdgeRenderPos(float dx, float dy, float& rx, float& ry);
    int32_t GetPlayerArrowYaw() const { return m_nPlayerArrowYaw; }
    // The tip lines of the marks the cursor at a window point hovers, in
    // list order: each label, and its debug line while debug messages are on.
    void CollectMarkLabels(const KPoint& local, std::vector<SMapMarkTipLine>& labels) const;

    // ---- team (KOrvanMapDlg_Team.cpp) ----
    void UpdateTeamState();

    // The children bound from the layout (null when the layout has fewer).
    KWindowBase* m_pBeacon[3] = {};
    KWindowBase* m_pBtnLargeMap = nullptr;
    KWindowBase* m_pBtnWorldMap = nullptr;
    KWindowBase* m_pBtnZoomIn = nullptr;
    KWindowBase* m_pBtnZoomOut = nullptr;
    KWindowBase* m_pBtnRaid = nullptr;
    KWindowBase* m_pBtnBattleScore = nullptr;
    KWindowBase* m_pBtnTeamSearch = nullptr;
    KWindowBase* m_pBtnHelp = nullptr;
    KEquipDamageIconSet* m_pEquipDamageIconSet = nullptr;
    KWindowBase* m_pBtnBranch = nullptr;
    // A button's state (0 normal, 2 disabled; -1 without the button).
    static int32_t ButtonState(KWindowBase* button);
    static void SetButtonState(KWindowBase* button, int32_t state);

    int32_t m_bBeaconOn[3] = {};
    int32_t m_nBeaconAlpha[3] = {-1, -1, -1};
    int32_t m_bBeaconDirection[3] = {1, 1, 1};
    double m_dBeaconTimer[3] = {0.6, 0.6, 0.6};
    KBasicString m_strBeaconPic[3];
    KBasicString m_strBeaconPicS[3];
    int32_t m_bZoomRestricted = 0;
    int32_t m_nZoomLevel = 2;
    float m_fZoomRate = 1.0f;
    int32_t m_nViewSize = 181;
    KBasicString m_strMapPicName;
    KBasicString m_strTitle;
    float m_fMapMaxX = 0.0f, m_fMapMinY = 0.0f, m_fMapMinX = 0.0f, m_fMapMaxY = 0.0f;
    float m_vPlayerPos[3] = {};
    float m_fMarginX = 0.0f, m_fMarginY = 0.0f;
    int32_t m_nPlayerArrowYaw = 0;
    KCombiner* m_pMapMaterial = nullptr;
    int32_t m_nMapPicWidth = 0, m_nMapPicHeight = 0;
    int32_t m_bMapPicLoaded = 0;
    KFormattedTextData m_TipData;
    KBasicString m_strSurviveLabel[4];
    KBasicString m_strSurviveInfo;
    double m_dSurviveTime = 0.0;
    int32_t m_bSurviveTimer = 0;
    int32_t m_eInstanceType = -1;
    KBasicString m_strMissionDone, m_strMissionNew;
    uint8_t m_byMapZoomLevelSave = 2;
    KWindowBase* m_pLevelUpPrompt[2] = {};
    int32_t m_bShowFootPrint = 0;
    KVector<KVector3> m_vecFootPrint;

private:
    void MakeLevelUpPrompts();
    void RenderFootPrints(const KPoint& at);
    SFLASHICON2& PutFlashIcon(int32_t id, int32_t flashType, const KBasicString& name, float x, float y);
    void BindChildren();
    void SetBounds(int32_t levelWidth, int32_t levelHeight);
    void SaveZoomLevel();
    // Loads the map part (title, bounds, picture, zoom, buttons) of a map
    // record, the marks left as they are.
    void LoadMap(const SMapData* map, int32_t levelWidth, int32_t levelHeight);
    // A map the minimap could not show at its load (the player's record or
    // the level not there yet) is loaded once they are.
    void RefreshMapIfChanged();
    // The pictures of the last maps shown (the newest last) keep a count of
    // their own: a level load lets the picture's reference go and sweeps the
    // unheld resources, and going back to one of these maps then finds its
    // picture instead of reading and decoding its block again. The id is
    // checked against the resource manager before a kept picture is let go,
    // so one the manager has ended since (the release of everything at
    // shutdown) is not touched.
    struct SKeptMapPicture {
        uint32_t nId = 0;
        uint32_t nKind = 0;
        KResource* pPicture = nullptr;
    };
    static constexpr size_t kKeptMapPictures = 2;
    void KeepMapPicture(KResourceProperityBase* property);
    static void LetGoMapPicture(const SKeptMapPicture& kept);
    void LetGoKeptMapPictures();
    std::vector<SKeptMapPicture> m_vecKeptMapPicture;
    const SMapData* m_pLoadedMap = nullptr;
    float m_fMapScale = 0.125f;
    int32_t m_nMapCells = 0;
    int32_t m_bMapUsable = 0;
    int32_t m_nLayoutY = 0;
    int32_t m_bLayoutYKept = 0;
    int32_t m_nAllowMin = 0, m_nAllowMax = 2;
    std::vector<SFLASHICON2> m_vecFlashIcon;
    std::vector<SCIRCLEICON2> m_vecCircleIcon;
};
