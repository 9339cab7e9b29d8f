#pragma once
// KOrvanTutorialMapDlg: the minimap of the offline tutorial (dialog 1793,
// the game minimap's). It always shows the tutorial's map (record
// "S012R000", picture "NEWBORN2.NS012M000"), follows the tutorial player,
// can show a demonstration picture for the first lesson instead of the map,
// and starts with every button disabled: the lessons enable the map
// buttons (EnalbedDialogFunction). Zooming does nothing, commands are
// dropped, nothing goes to a server. Every pawn the mask shows gets a mark:
// the own player's and non-player characters' ones that the game minimap
// filters out too.
//
// Main thread only.
#include <cstdint>

#include "maps/KOrvanMapDlg.h"

class KOrvanTutorialMapDlg : public KOrvanMapDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialMapDlg)
public:
    static constexpr const char16_t* kMapRecord = u"S012R000";
    static constexpr const char16_t* kMapPicture = u"NEWBORN2.NS012M000";
    static constexpr const char16_t* kDemoPicture = u"NEWBORN2.NS012A";
    static constexpr const char16_t* kDemoPicture2 = u"NEWBORN2.NS012B";
    static constexpr int32_t kDemoWidth = 187, kDemoHeight = 201;
    // The large-map and world-map buttons' places on the tutorial frame.
    static constexpr int32_t kLargeMapButtonX = 152, kLargeMapButtonY = 142;
    static constexpr int32_t kWorldMapButtonX = 121, kWorldMapButtonY = 167;
    static constexpr int32_t kDemoShift = 9;  // the demonstration is drawn this far left
    static constexpr int32_t kDeadNameString = 16222;
    static constexpr uint32_t kShowKinds = 32u | 4u | 64u | 8u | 2048u | 128u | 256u | 512u | 4096u | 8192u | 16384u |
                                           32768u;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // The map manager's reload: the tutorial's map again, with the active
    // level's size.
    void UpdateMapData() override;
    using KOrvanMapDlg::UpdateMapData;
    int AddPawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, const KBasicString& name, int32_t kind,
                    int32_t npcId = -1) override;
    int UpdatePawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y) override;
    // No branch-change button: a further layout child stays the layout's.
    bool HasBranchButton() const override { return false; }
    // The map's kind leaves every button shown or hidden as it is (the load
    // disables them all).
    void ShowMapKindButtons(int32_t) override {}

    // On: the demonstration picture ("NEWBORN2.NS012B" with the picture
    // flag, else "NEWBORN2.NS012A", 187 x 201) in place of the map; off: the
    // normal frame (181 x 199).
    void SetShowDemoPic(int32_t on, int32_t second);
    int32_t IsShowDemoPic() const { return m_bShowDemoPic; }
    const KBasicString& GetShownPicture() const { return m_strShownPicture; }
    int32_t GetShownPictureWidth() const { return m_nShownWidth; }
    int32_t GetShownPictureHeight() const { return m_nShownHeight; }
    // Non-zero: large map, world map, zoom out, zoom in and raid normal;
    // zero: disabled. The other buttons stay disabled.
    void EnalbedDialogFunction(int32_t enable);
    // Loads the tutorial's map with a level size in world units (the
    // terrain's; tests hand their own). A missing record leaves the title
    // without a name.
    void LoadTutorialMap(int32_t levelWidth, int32_t levelHeight);

    int32_t m_bShowDemoPic = 0;

private:
    void LoadMapPicture();
    KBasicString m_strShownPicture{kFramePicture};
    int32_t m_nShownWidth = kDialogWidth, m_nShownHeight = kDialogHeight;
};
