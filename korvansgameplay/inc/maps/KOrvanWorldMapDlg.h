#pragma once
// KOrvanWorldMapDlg: the full-screen world map (dialog kind 0x0700): one
// square picture of the world (1024 x 1024 map units) scaled to the screen
// height and centred across its width, in a world view (the regions, the
// hovered one lit) and a region view (the maps of one region, lit when
// visited), with marks for the main player and the team members and a tip
// naming the map and its foothold's owner. It also runs the automatic
// travel along a world-map path (KOrvanWorldMapDlg_PathRun.cpp).
#include <cstdint>
#include <vector>

#include "base/MapRecords.h"
#include "maps/KOrvanMapMarkDlg.h"
#include "maps/MapMarkIcons.h"
#include "ui/KFormattedTextData.h"

class KTextureAnim;
class KTexture;

class KOrvanWorldMapDlg : public KOrvanMapMarkDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanWorldMapDlg)
public:
    static const uint16_t kKind;  // eDialog_WorldMapDlg, defined in its source

    // The travel steps (EPathRunStep).
    enum EPathRunStep : uint8_t {
        ePathRunStep_FadeIn = 0,
        ePathRunStep_Run_O = 1,
        ePathRunStep_ShowTarget = 2,
        ePathRunStep_DrawRoute = 3,
        ePathRunStep_Sail = 4,
        ePathRunStep_Arrive = 5,
        ePathRunStep_Close = 6,
    };
    using FPathRunEnd = void (*)(void* argument);

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnShowWindow(int32_t shown) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    void OnCancel() override;

    // ---- view ----
    // The scale and offset of the map square for a screen size.
    void SetScreen(int32_t width, int32_t height);
    float GetMapScale() const { return m_fMapScale; }
    float GetMapOffsetX() const { return m_fMapOffsetX; }
    void InitMapInfo();
    int IsWorldView() const { return m_nShowL1MapID == 0 ? 1 : 0; }
    int IsInCloseButton(float x, float y) const;
    int32_t CheckRange_L1Map(int32_t x, int32_t y) const;
    void CheckRange_L2MapMulti(std::vector<int32_t>& out, int32_t x, int32_t y, int32_t region) const;
    void RefreshMapHoverData(int32_t region);
    void SwitchLevelMap(int32_t region);
    // The regions the dialog shows (the map manager's list by default).
    void SetRegions(const KVector<SWorldMapL1Data*>* regions);
    const std::vector<SWorldMapL1Data*>& GetRegions() const { return m_vecpL1MapData; }
    // The tip lines of the last mouse move.
    const KFormattedTextData& GetTipData() const { return m_oTipData; }
    KTexture* GetFootholdGuildIcon() const { return m_pFootholdGuildIcon; }
    const KBasicString& GetClosePicture() const { return m_strClosePic; }
    const KBasicString& GetHoverPicture() const { return m_strHoverPic; }
    const KBasicString& GetMapPicture() const { return m_strMapPic; }
    // The map square's picture: the world's in the world view, the shown
    // region's in the region view.
    void RenderMapInner(const KPoint& origin);
    void RenderObjectMark(const KPoint& origin);
    // The frame into the dialog's cache (once, while the cache is not
    // valid), then the cache and what is drawn over it each frame.
    void RenderCache(const KPoint& at);
    // While debug messages are on: one line per mark, "[i/count] UID=..".
    KBasicString MarkDebugText(size_t index) const;

    // ---- marks ----
    // A pawn came into the world: refused for the main player's own kind-2
    // id or a kind outside the show mode; placed at the centre of the main
    // player's region until an update gives it its own place.
    int AddPawnIcon(uint64_t uid, const KBasicString& name, int32_t kind);
    int AddPawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, const KBasicString& name, int32_t kind,
                    int32_t npcId = -1) override;
    int UpdatePawnIcon(uint32_t, uint32_t, float, float) override { return -1; }
    void UpdataMapData() { UpdateMapData(); }
    void UpdateMapData() override;
    void UpdateObject();
    void UpdateTeamState();
    // The place of a team member's mark around a rectangle's centre: 0 and
    // the point, or -1 for a place other than 0-3.
    int AdjustTeamMemberUIPos(SPAWNICON2::SPointF& out, int32_t place, int32_t left, int32_t top, int32_t right,
                              int32_t bottom) const;

    // ---- visited maps (the main player's flag group 1, bit scene - 1) ----
    void SetVisited(uint32_t mapId);
    void UpdateVisited(uint32_t mapId);
    void RefreshVisited();

    // ---- automatic travel (KOrvanWorldMapDlg_PathRun.cpp) ----
    void SetPathRunEndCallBack(void* argument, FPathRunEnd function);
    void StartPathRun(const SWorldMapPathData* route, int32_t reverse);
    void TickPathRun(double dt);
    void RenderPathRun();
    void PathRunEndCallBack();
    int IsPathRunning() const { return m_bPathRun; }
    uint8_t GetPathRunStep() const { return m_byPathRunStep; }
    double GetStepTime() const { return m_dStepTime; }
    // The route's length, the head's and the boat's distances this frame.
    double GetRouteLength() const;
    double GetHeadDistance() const { return m_dHeadDistance; }
    double GetBoatDistance() const { return m_dBoatDistance; }
    // The head's rotation for a backward vector (sprite angle units).
    static int32_t HeadRotation(float dx, float dy);
    KTextureAnim* m_pStartMarkAnim = nullptr;
    KTextureAnim* m_pEndMarkAnim = nullptr;
    int32_t m_nRunSoundChannel = -1;
    int32_t m_nRunSoundPlayID = -1;
    int32_t m_nRunSoundPlays = 0;
    int32_t m_nRunSoundStops = 0;

private:
    static KTextureAnim* CopyMarkerAnim(const char16_t* name);
    void SetPathRunStep(uint8_t step);
    void EndPathRun();
    void RenderMapFrame(const KPoint& origin);
    bool MarkShown(const SPAWNICON2& icon) const;
    void PlaceMember(SPAWNICON2* icon, uint64_t uid, int32_t kind, const SWorldMapL1Data* area,
                     const int32_t* rect, const KBasicString& name);
    SWorldMapL1Data* Region(int32_t index) const {
        return index >= 0 && size_t(index) < m_vecpL1MapData.size() ? m_vecpL1MapData[size_t(index)] : nullptr;
    }

    std::vector<SWorldMapL1Data*> m_vecpL1MapData;
    float m_fMapScale = 0.0f;
    int32_t m_nL1MapID = 0;
    float m_fHoverPicX = 0.0f;
    float m_fHoverPicY = 0.0f;
    float m_fMapOffsetX = 0.0f;
    int32_t m_nShowL1MapID = 0;
    float m_fMarkUpdateTime = 0.0f;
    KWindowBase* m_pMapPic = nullptr;
    KWindowBase* m_pHoverPic = nullptr;
    KWindowBase* m_pCloseBtnPic = nullptr;
    KWindowBase* m_pFramePic = nullptr;
    KBasicString m_strMapPic;
    KBasicString m_strHoverPic{u"NONE"};
    KBasicString m_strClosePic{u"WORLDMAP.W2M005"};
    KFormattedTextData m_oTipData;
    int32_t m_bPathRun = 0;
    double m_dStepStartTime = 0.0;
    double m_dStepTime = 0.0;
    double m_dNow = 0.0;  // the travel's clock: the ticks' seconds added up
    const SWorldMapPathData* m_pNowPathData = nullptr;
    int32_t m_bPathReverse = 0;
    uint8_t m_byPathRunStep = 0;
    void* m_pEndCallBackArg = nullptr;
    FPathRunEnd m_pfnEndCallBack = nullptr;
    double m_dHeadDistance = -1.0;
    double m_dBoatDistance = -1.0;
    KTexture* m_pFootholdGuildIcon = nullptr;
    // The foothold holder's badge, 24 x 24, centred above the shown tip.
    void RenderFootholdGuildIcon();
    void RenderMarkDebugLines();
};
