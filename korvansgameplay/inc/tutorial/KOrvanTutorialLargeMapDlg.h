#pragma once
// KOrvanTutorialLargeMapDlg: the zone map of the offline tutorial (dialog
// 1794, the game zone map's). It always shows the picture
// "NEWBORN2.NS012R000" in its frame with the object marks over it; it
// takes no pawn marks, shows no map name, footprints, team signs or
// first-use tips, is never ticked and drops every command.
//
// Main thread only.
#include <cstdint>

#include "maps/KOrvanLargeMapDlg.h"

class KOrvanTutorialLargeMapDlg : public KOrvanLargeMapDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialLargeMapDlg)
public:
    static constexpr const char16_t* kMapPicture = u"NEWBORN2.NS012R000";
    static constexpr uint32_t kShowKinds = 32u | 4u | 64u | 8u | 2048u | 128u | 256u | 1024u;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // The map manager's reload: the tutorial's map with the active level's
    // size, its picture kept.
    void UpdateMapData() override;
    using KOrvanLargeMapDlg::UpdateMapData;
    // Takes nothing: the tutorial's zone map has no pawn marks.
    int AddPawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, const KBasicString& name, int32_t kind,
                    int32_t npcId = -1) override;
    // The frame pieces at the frame's places, the map picture and the
    // children into the dialog's cache (rebuilt when it is stale); then the
    // cached picture at a place, the children and the object marks over
    // it. No map name.
    void RenderCache(const KPoint& at, int32_t mode);
    // The window draws no text of its own: no map name and no marks.
    void GetDrawnTexts(KVector<KBasicString>& out) override;
};
