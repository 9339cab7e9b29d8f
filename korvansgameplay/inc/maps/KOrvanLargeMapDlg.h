#pragma once
// KOrvanLargeMapDlg: the zone map (dialog kind 0x0702), a 600 x 600 window
// that shows the whole current map in a 512 x 512 area framed by a 44-pixel
// border (docs/maps.md, "The zone map"). Over the map picture: the pawn
// marks it keeps (pre-loaded NPCs and warp points laid down at each map
// load, spawned actors, bosses, team members and border marks toward
// members on other maps), one circle at a time, the team signs, the
// footprints of the player's mouse run, the map's name and, with
// ENABLESHOWPLAYERCOORDINATE, the player's coordinates. A left click walks
// the player to the clicked place, a right click sends a team map sign
// (at most one each 3 s), check boxes 100 and 101 switch the monster and
// NPC marks and save the choice.
//
// Coordinates: one map pixel is 8 world units; map x follows world y and
// map y runs against world x. Every conversion works on integers and
// truncates toward zero; the marks' oPosition holds whole map pixels.
#include <cstdint>
#include <vector>

#include "base/ZoneMapHooks.h"
#include "maps/KOrvanMapMarkDlg.h"
#include "maps/MapMarkIcons.h"
#include "ui/KFormattedTextData.h"

struct SMapData;

class KOrvanLargeMapDlg : public KOrvanMapMarkDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanLargeMapDlg)
public:
    static const uint16_t kKind;  // eDialog_LargeMapDlg, defined in its source
    static constexpr int32_t kDialogSize = 600;
    static constexpr int32_t kAreaMin = 44;
    static constexpr int32_t kAreaMax = 556;
    static constexpr int32_t kAreaSize = 512;
    static constexpr int32_t kMonsterCheckId = 100;
    static constexpr int32_t kNpcCheckId = 101;
    static constexpr double kTeamSignInterval = 3.0;
    static constexpr int32_t kBorderRadius = 365;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // The close button's tip (string 16223, tip index -1): 0; 1 (no tip)
    // for any other window. Placement 2 and value 0 either way.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;
    // The map's name and the names of the marks it draws (the played
    // session reads them).
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // ---- map and coordinates ----
    // A rate <= 0 keeps the current one (logged).
    void ChangeZoomRate(float rate);
    float GetZoomRate() const { return m_fZoomRate; }
    int32_t GetViewSpan() const { return m_nViewSpan; }
    void CalcMapMarginOffset();
    void TransWorldPosToMapPos(int32_t wx, int32_t wy, KPoint& out) const;
    void TransMapPosToWorldPos(int32_t mx, int32_t my, KPoint& out) const;
    void TransMapPosToWindowPos(int32_t mx, int32_t my, KPoint& out, int32_t width, int32_t height) const;
    void TransWindowPosToMapPos(int32_t x, int32_t y, KPoint& out, int32_t width, int32_t height) const;
    static int32_t CheckInsideRange(int32_t x, int32_t y);
    static void ClampToMapArea(KPoint& p);
    static float CalcRadianByACos(float x, float y);
    // Loads the main player's map (else "S035R000") with the active level's
    // size.
    void UpdateMapData() override;
    // The same with a given record and level size (tests, the tutorial).
    void UpdateMapData(const SMapData* map, int32_t levelWidth, int32_t levelHeight);
    void DisableShowInfo();
    void SetPlayerPos(float x, float y) {
        m_vPlayerPos[0] = x;
        m_vPlayerPos[1] = y;
    }
    float GetMarginX() const { return m_fMarginX; }
    float GetMarginY() const { return m_fMarginY; }
    // 1 while the loaded level has a usable size.
    int32_t IsMapUsable() const { return m_bMapUsable; }

    // ---- marks (KOrvanLargeMapDlg_Marks.cpp) ----
    int ShowBoss(int32_t npcId) const;
    int AddPawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, const KBasicString& name, int32_t kind,
                    int32_t npcId = -1) override;
    int UpdatePawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y) override;
    int DelPawnIcon(uint32_t uidLow, uint32_t uidHigh);
    int DelPawnIcon(uint64_t uid) { return DelPawnIcon(uint32_t(uid), uint32_t(uid >> 32)); }
    int DelPawnIconByNPCID(int32_t npcId);
    int CheckPreLoadNPC(int32_t npcId, float x, float y, int32_t& index) const;
    void PreLoadNPCPawnIcon();
    void PreLoadWarpIcon();
    void AddCircleIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, int32_t circleKind, float seconds);
    const std::vector<SCIRCLEICON2>& GetCircleIcons() const { return m_vecCircleIcon; }
    void UpdateMissionState();
    void UpdateTeamState();
    void TickCircles(double seconds);
    // The tip lines of the shown marks within 5 map pixels of a dialog
    // point: each label, then its place (coordinates on) or, while debug
    // messages are on, its debug line.
    void CollectMarkLabels(const KPoint& local, std::vector<SMapMarkTipLine>& labels) const;
    void RenderObjectMark(const KPoint& origin);
    // The frame: each of the seven pieces draws its back picture at its
    // place around the map area (the pieces are drawn so, not as children).
    void RenderMapTitle(const KPoint& origin);
    // The right click's team map sign at a frame-clock time (seconds): 1
    // when a sign went out.
    int TeamSignAt(const KPoint& local, double now);
    // The walk toward a dialog point (clamped into the map area): 1 when the
    // controller took it.
    int WalkToWindowPoint(const KPoint& local);

    KWindowBase* m_pCloseBtn = nullptr;
    KWindowBase* m_pMonsterLabel = nullptr;
    KWindowBase* m_pMonsterCheck = nullptr;
    KWindowBase* m_pNpcLabel = nullptr;
    KWindowBase* m_pNpcCheck = nullptr;
    KWindowBase* m_pCoordTitle = nullptr;
    KWindowBase* m_pCoordLabel = nullptr;
    KWindowBase* m_pTitlePiece[7] = {};

    float m_fZoomRate = 1.0f;
    int32_t m_nViewSpan = 512;
    KBasicString m_strMapPicName;
    KBasicString m_strMapName, m_strMapSubName;
    int32_t m_nMapRegion = 0;
    int32_t m_nMapSizeValue = 0;
    float m_fMapMaxX = 0.0f, m_fMapMinY = 0.0f, m_fMapMinX = 0.0f, m_fMapMaxY = 0.0f;
    float m_fMarginX = 0.0f, m_fMarginY = 0.0f;
    float m_vPlayerPos[3] = {};
    int32_t m_nPlayerArrowYaw = 0;
    double m_dLastTeamSignTime = 0.0;
    KBasicString m_strMissionSuffix[2];
    int32_t m_bShowFootPrint = 0;
    std::vector<float> m_vecFootPrint;
    std::vector<SZoneMapHooks::SPreLoadEntry> m_vecPreLoadNPC;
    KFormattedTextData m_oTipData;

private:
    void BindChildren();
    // A map the zone map could not load at the map manager's reload (the
    // player's record or the level not there yet) is loaded, with its
    // pre-loaded and warp marks, once they are.
    void RefreshMapIfChanged();
    const SMapData* m_pLoadedMap = nullptr;
    int32_t m_nLoadedWidth = 0, m_nLoadedHeight = 0;
    int32_t m_bMapUsable = 0;
    std::vector<SCIRCLEICON2> m_vecCircleIcon;
};
