#pragma once
// CCommonResource: the manager that loads, once at engine start, the
// pictures many unrelated parts of the program draw, and keeps them in
// program-wide slots that their users read directly.
//
// Init creates the 23 material slots in a fixed order, names and loads
// them, makes the name board drawn over characters and makes the character
// resources resident through eight skeletal actors it does not keep. The
// loading background has no name until the window manager names it for
// the screen's shape.
//
// Main thread only (but the fallback picture's log, below, any thread).
#include <cstdint>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KMaterialProperity;
class KMaterial;
class KBasicString;
class KStaticMeshActor;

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
    // The sprite's fallback picture "SYS.005" (null until it has arrived),
    // drawn in place of the picture `asked` that did not load. The first
    // fallback for a name logs one WARNING line naming it and who draws it:
    //   Drawn with the fallback picture SYS.005: TEXTURE5000.NOSUCH (drawn by KD3DSprite)
    // later ones for the same name log nothing. Any thread.
    static KMaterial* FallbackPicture(const KBasicString& asked, const char16_t* drawer);
    // Only the line (and the once-per-name memory), for a caller that puts
    // "SYS.005" in place of the name itself. True when the line was written.
    static bool NoteFallbackPicture(const KBasicString& asked, const char16_t* drawer);
    // The fallback picture without noting a name, for a caller that noted
    // its name already in the same FallbackEpoch() (a sprite drawing the
    // same missing picture every frame). Any thread.
    static KMaterial* FallbackPictureNoted();
    // Changes with every fresh start (ForgetFallenBackPictures): a name
    // noted while it stays the same is still known. Any thread.
    static uint32_t FallbackEpoch();
    // The names that have fallen back so far, in order (tests), and a fresh start.
    static std::vector<KBasicString> FallenBackPictures();
    static void ForgetFallenBackPictures();
    // The picture the loading screen shows: a random frame of the loading
    // background when it is a texture animation, else its own name. out
    // is left unchanged when the background is not available, and when an
    // animation has no frames (logged).
    void GetLoadingBackGroundPic(KBasicString& out);

    static constexpr int kReservedMaterialCount = 7;

    static KMaterialProperity* s_pLineMaterial;            // "SYS.008": lines, points, default and show-white material
    static KMaterialProperity* s_pTerrainOverlayMaterial;  // "SYS.021": show-wire material
    static KMaterialProperity* s_pEditorMarkerMaterial;    // "SYS.002": furniture walkable overlay
    static KMaterialProperity* s_pSpriteMaterial;          // "SYS.005": the sprite's fallback picture
    static KMaterialProperity* s_pEditorMarkerMaterial2;   // "SYS.001": furniture walkable overlay, highlighted
    static KMaterialProperity* s_pEmitterIconMaterial;     // "SYS.017": emitter and door icon
    static KMaterialProperity* s_pLightIconMaterial;       // "SYS.030": light and carrier icon
    static KMaterialProperity* s_pTriggerIconMaterial;     // "SYS.048": trigger icon
    static KMaterialProperity* s_pTransitionMaterial;      // "SYS.007": the common loading picture
    static KMaterialProperity* s_pWalkableMaterial;        // "SYS.022": terrain walkable overlay
    static KMaterialProperity* s_pSafeGridMaterial;        // "SYS.025": terrain safe-grid overlay
    static KMaterialProperity* s_pAudioIconMaterial;       // "SYS.032": audio actor icon
    static KMaterialProperity* s_pMobileMeshMaterial;      // "SYS.033": mobile static meshes
    static KMaterialProperity* s_pPathMaterial;            // "SYS.037": scene paths
    // "SYS.004", "SYS.010", "SYS.011", "SYS.012", "SYS.013", "SYS.026", "SYS.047"
    static KMaterialProperity* s_apReservedMaterial[kReservedMaterialCount];
    static KMaterialProperity* s_pGuildEmblemMaterial;     // "NSOCIAL.SOC050": guild emblem sheet
    // Mesh "SYSTEM.BOARD" with material "SYS.042", a quarter turn in pitch.
    static KStaticMeshActor* s_pNameBoard;
    // The loading screen's full-screen background: no name at start; the
    // window manager names it for the screen's shape ("BGRnn.R54" or
    // "BGRnn.R1610") and creates it when it is missing.
    static KMaterialProperity* s_pLoadingBackgroundMaterial;

private:
    CCommonResource() = default;
    ~CCommonResource() override = default;
    // Init's actors, made with the actors (actors/CommonResourceActors.cpp):
    // the name board, and the eight characters whose resources stay resident.
    static void MakeNameBoard();
    static void PreloadCharacters();
};
