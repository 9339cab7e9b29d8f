#pragma once
// KOrvanMapDlg: the minimap (dialog kind 0x0701). Beside the pawn marks it
// keeps the flashing spots (interactive actors and crystals) and the
// circles (pings), ticks them on the frame clock and draws them; its zoom
// level (0-3) scales the flashing spots.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Maps.h"
#include "maps/KOrvanMapMarkDlg.h"
#include "maps/MapMarkIcons.h"

class KOrvanMapDlg : public KOrvanMapMarkDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanMapDlg)
public:
    static constexpr uint16_t kKind = eDialog_MapDlg;
    static constexpr int32_t kMaxZoomLevel = 3;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    int32_t GetZoomLevel() const { return m_nZoomLevel; }
    // Clamped to 0-3.
    void SetZoomLevel(int32_t level);

    // An interactive actor's spot: the window's words, its id, position,
    // name and flash type (pictures and blink mode by type). A second spot
    // with the same id replaces the first.
    void SetFlashIcon(uint32_t word1, uint32_t word2, int32_t id, float x, float y, const KBasicString& name,
                      int32_t flashType);
    // A crystal's spot, found later by its object id.
    void SetFlashIcon(uint64_t objectId, int32_t id, float x, float y, const KBasicString& name, int32_t flashType);
    // 1 when the id had a spot.
    int DelFlashIcon(int32_t id);
    const SFLASHICON2* FindFlashIcon(int32_t id) const;
    // A ping of a circle type (1, 2 or 4) at x, y for the given seconds.
    void AddCircleIcon(int32_t circleType, float x, float y, float seconds);
    const std::vector<SCIRCLEICON2>& GetCircleIcons() const { return m_vecCircleIcon; }
    void PreLoadWarpIcon() { ++m_nWarpIconLoads; }
    int32_t m_nWarpIconLoads = 0;

    void UpdateMapData() override;
    // Circles and spots follow the frame clock; stopped circles go.
    void TickWindow(KViewport* viewport, double elapsed) override;
    // Circles, then spots, at their map positions from the window's corner.
    void RenderWindow(const KPoint& origin, int32_t mode) override;

private:
    SFLASHICON2& PutFlashIcon(int32_t id, int32_t flashType, const KBasicString& name, float x, float y);
    int32_t m_nZoomLevel = 0;
    std::vector<SFLASHICON2> m_vecFlashIcon;
    std::vector<SCIRCLEICON2> m_vecCircleIcon;
};
