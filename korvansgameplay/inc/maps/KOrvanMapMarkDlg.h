#pragma once
// KOrvanMapMarkDlg: what the four map windows (world map, minimap, large
// map, raid map) share: the list of pawn marks CMapManager hands them from
// its tick, and the reload of the current map's picture.
//
// So far the least form: the marks are kept and moved, the map reloads
// are counted; drawing the map picture comes with the map windows' own
// work (docs/warps.md, "Map marks").
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KOrvanMapMarkDlg : public KDialogBase {
public:
    // One pawn's mark: its object id, index (NPC id, -1 for players, the
    // interactive-actor id), map position, name and icon type.
    struct SPawnIcon {
        uint64_t nObjectID = 0;
        int32_t nIndex = -1;
        float fX = 0.0f;
        float fY = 0.0f;
        KBasicString strName;
        int32_t nIconType = 0;
    };

    // A second mark for the same object replaces the first.
    void AddPawnIcon(uint64_t objectId, int32_t index, float x, float y, const KBasicString& name, int32_t iconType);
    // 1 when the object had a mark.
    int DelPawnIcon(uint64_t objectId);
    // 1 when the object has a mark (now at x, y).
    int UpdatePawnIcon(uint64_t objectId, float x, float y);
    const SPawnIcon* FindPawnIcon(uint64_t objectId) const;
    const std::vector<SPawnIcon>& GetPawnIcons() const { return m_vecPawnIcon; }
    // The current map changed: the marks of the old one go.
    virtual void UpdateMapData();
    int32_t m_nMapReloads = 0;

protected:
    std::vector<SPawnIcon> m_vecPawnIcon;
};
