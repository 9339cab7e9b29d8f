#pragma once
// CCommonResource: the manager that loads, once at engine start, the
// pictures many unrelated parts of the program draw, and keeps them in
// program-wide slots that their users read directly.
//
// Built so far: the material slots the renderer, the terrain overlays, the
// sprite and the screen transitions read. The editor icons, the guild emblem
// sheet, the name board and the loading background are filled in with the
// UI toolkit.
//
// Main thread only.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KMaterialProperity;
class KMaterial;

class CCommonResource : public CManagerBase, public KSingleton<CCommonResource> {
    friend class KSingleton<CCommonResource>;

public:
    // Creates the slots' material references, names them and loads each at
    // once. Always 0 (a material that does not load stays empty).
    int Init() override;
    // Deletes the singleton; the materials stay with the object registry.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // The loaded material of a slot, or null.
    static KMaterial* GetMaterial(KMaterialProperity* slot);

    static KMaterialProperity* s_pLineMaterial;            // "SYS.008": lines, points, default and show-white material
    static KMaterialProperity* s_pTerrainOverlayMaterial;  // "SYS.021": show-wire material
    static KMaterialProperity* s_pEditorMarkerMaterial;    // "SYS.002": furniture walkable overlay
    static KMaterialProperity* s_pSpriteMaterial;          // "SYS.005": the sprite's fallback picture
    static KMaterialProperity* s_pEditorMarkerMaterial2;   // "SYS.001": furniture walkable overlay, highlighted
    static KMaterialProperity* s_pTransitionMaterial;      // "SYS.007": the common loading picture
    static KMaterialProperity* s_pWalkableMaterial;        // "SYS.022": terrain walkable overlay
    static KMaterialProperity* s_pSafeGridMaterial;        // "SYS.025": terrain safe-grid overlay
    // The loading screen's full-screen background: no name at start; the
    // window manager names it for the screen's shape ("BGRnn.R54" or
    // "BGRnn.R1610") and creates it when it is missing.
    static KMaterialProperity* s_pLoadingBackgroundMaterial;

private:
    CCommonResource() = default;
    ~CCommonResource() override = default;
};
