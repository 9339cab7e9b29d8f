#pragma once
// KOrvanRaidMapDlg: the raid map (dialog kind 0x0703), a small translucent
// overview of the whole current map under a title strip, used on
// battleground maps (docs/maps.md, "The raid map"). The whole map fits 256
// pixels of height (scale 2048 / level height); no zoom, no scrolling. It
// shows team members, NPCs, flash marks for the battleground's interactive
// actors by the side that holds them, circles and the team signs. Two
// buttons on the strip fold the map away and unfold it; hovering the strip
// shows the map opaque. A right click with Ctrl sends a team map sign (at
// most one each 3 s).
#include <cstdint>
#include <vector>

#include "base/ZoneMapHooks.h"
#include "maps/KOrvanMapMarkDlg.h"
#include "maps/MapMarkIcons.h"
#include "ui/KFormattedTextData.h"

struct SMapData;

class KOrvanRaidMapDlg : public KOrvanMapMarkDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanRaidMapDlg)
public:
    static const uint16_t kKind;  // eDialog_RaidMapDlg, defined in its source
    static constexpr double kTeamSignInterval = 3.0;
    static constexpr int32_t kTitleHeight = 28;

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
    int MouseCursorInWindow(int32_t px, int32_t py) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // ---- map and coordinates ----
    void UpdateMapData() override;
    void UpdateMapData(const SMapData* map, int32_t levelWidth, int32_t levelHeight);
    float GetPixelScale() const { return m_fPixelScale; }
    int32_t FrameY() const;
    void TransWorldPosToMapPos(int32_t wx, int32_t wy, KPoint& out) const;
    void TransMapPosToWorldPos(int32_t mx, int32_t my, KPoint& out) const;
    void TransMapPosToWindowPos(int32_t mx, int32_t my, KPoint& out, int32_t width, int32_t height) const;
    void TransWindowPosToMapPos(int32_t x, int32_t y, KPoint& out) const;

    // ---- folding ----
    void SetExpand(int32_t on);
    void OnReduction() { SetExpand(0); }
    void OnExpand() { SetExpand(1); }
    int32_t IsExpanded() const { return m_bExpanded; }
    // The tip text's string id for the fold buttons (9016 unfolded, 9017
    // folded).
    uint32_t FoldTipStringId() const { return m_bExpanded ? 9016u : 9017u; }

    // ---- marks ----
    int AddPawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, const KBasicString& name, int32_t kind,
                    int32_t npcId = -1) override;
    int UpdatePawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y) override;
    int DelPawnIcon(uint32_t uidLow, uint32_t uidHigh);
    int DelPawnIcon(uint64_t uid) { return DelPawnIcon(uint32_t(uid), uint32_t(uid >> 32)); }
    int CheckPreLoadNPC(int32_t npcId, float x, float y, int32_t& index) const;
    void PreLoadNPCIcon();
    void AddCircleIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, int32_t circleKind, float seconds);
    SFLASHICON2* AddFlashIcon(uint32_t tag1, uint32_t tag2, int32_t key, float x, float y, const KBasicString& name,
                              int32_t flashKind);
    // Updates the key's flash mark (null answer) or makes one (its answer).
    SFLASHICON2* SetFlashIcon(uint32_t tag1, uint32_t tag2, int32_t key, float x, float y, const KBasicString& name,
                              int32_t flashKind);
    // The same; the caption goes only into a mark it has just made.
    SFLASHICON2* SetFlashIcon(uint32_t tag1, uint32_t tag2, int32_t key, float x, float y, const KBasicString& name,
                              int32_t flashKind, const KBasicString& caption);
    const SFLASHICON2* FindFlashIcon(int32_t key) const;
    const std::vector<SFLASHICON2>& GetFlashIcons() const { return m_vecFlashIcon; }
    const std::vector<SCIRCLEICON2>& GetCircleIcons() const { return m_vecCircleIcon; }
    void UpdateTeamState();
    void RenderObjectMark(const KPoint& origin);
    // The right click's sign at a frame-clock time: nothing without Ctrl
    // (answer -1); 1 when a sign went out, else 0.
    int TeamSignAt(const KPoint& local, double now, int32_t ctrlHeld);

    KWindowBase* m_pReduceBtn = nullptr;
    KWindowBase* m_pExpandBtn = nullptr;
    KWindowBase* m_pMapFrame = nullptr;
    float m_fMapMaxX = 0.0f, m_fMapMinY = 0.0f, m_fMapMinX = 0.0f, m_fMapMaxY = 0.0f;
    int32_t m_nPlayerArrowYaw = 0;
    float m_fPixelScale = 0.0f;
    int32_t m_nMapWidth = 0, m_nMapHeight = 0;
    int32_t m_bExpanded = 1;
    int32_t m_bCursorOffTitle = 1;
    double m_dLastTeamSignTime = 0.0;
    KBasicString m_strMapPicName;
    KFormattedTextData m_oTipData;
    std::vector<SZoneMapHooks::SPreLoadEntry> m_vecPreLoadNPC;

private:
    std::vector<SCIRCLEICON2> m_vecCircleIcon;
    std::vector<SFLASHICON2> m_vecFlashIcon;
};
