#pragma once
// KOrvanMapMarkDlg: what the four map windows (world map, minimap, large
// map, raid map) share: the list of pawn marks (SPAWNICON2 records, owned)
// that CMapManager hands them from its tick, and the look-ups and removals
// on it. Each window places a new mark in its own way (AddPawnIcon); this
// base keeps the world position as the mark's position, which the large
// and the raid map use as they are today (docs/maps.md).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "maps/MapMarkIcons.h"
#include "ui/KDialogBase.h"

struct SMapData;

class KOrvanMapMarkDlg : public KDialogBase {
public:
    // A pawn came into sight: its id's halves, world position, name, mark
    // kind and NPC id (-1 for players and other objects). The answer is the
    // picture look-up's (0, or -1).
    virtual int AddPawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, const KBasicString& name,
                            int32_t kind, int32_t npcId = -1);
    // Moves the first mark of the id: 0 when one was found, -1 otherwise.
    virtual int UpdatePawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y);
    // The first mark of the id goes (the later ones move down); 1 when one
    // went.
    int DelPawnIcon(uint32_t uidLow, uint32_t uidHigh);
    int DelPawnIcon(uint64_t uid) { return DelPawnIcon(uint32_t(uid), uint32_t(uid >> 32)); }
    int DelPawnIconByNPCID(int32_t npcId);
    SPAWNICON2* FindPawnIcon(uint64_t uid) const;
    const std::vector<std::unique_ptr<SPAWNICON2>>& GetPawnIcons() const { return m_vecPawnIcon; }
    // The current map changed: the marks of the old one go.
    virtual void UpdateMapData();
    void SetShowMode(uint32_t kinds);
    void ClearShowMode(uint32_t kinds);
    uint32_t GetShowMode() const { return m_dwShowMode; }
    // Whether every bit of the kind is shown.
    bool IsShown(int32_t kind) const { return kind != 0 && (uint32_t(kind) & m_dwShowMode) == uint32_t(kind); }
    int32_t m_nMapReloads = 0;

protected:
    SPAWNICON2& AppendPawnIcon(std::unique_ptr<SPAWNICON2> icon);
    // The zone and raid maps' move: the first mark of the id goes to the
    // map position; the player's own mark (kind 32) turns the arrow yaw to
    // the player's facing, half a turn on. 0 when one was found, -1
    // otherwise.
    int MovePawnIconOnMap(uint32_t uidLow, uint32_t uidHigh, const KPoint& mapPos, int32_t& arrowYaw);
    // The zone and raid maps' pre-loaded NPC check: 1 and the index of the
    // mark of a pre-loaded NPC (several of one id with activity type 3 are
    // told apart by their map position, within 1), 0 otherwise.
    int FindPreLoadNPCMark(int32_t npcId, const KPoint& mapPos, int32_t& index) const;
    // The map the map windows show: the main player's (S035R000 without
    // one), with the active level's size (0 and 0 without a terrain).
    static const SMapData* CurrentMap(int32_t& levelWidth, int32_t& levelHeight);
    std::vector<std::unique_ptr<SPAWNICON2>> m_vecPawnIcon;
    uint32_t m_dwShowMode = 0xFFFFFFFFu;
};
