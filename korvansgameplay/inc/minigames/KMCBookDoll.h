#pragma once
// The turnable monster doll of the monster book's panels (the monster panel
// and the title information panel): a skeletal actor with one section of two
// materials, lit by one sun light, drawn into a 265 x 168 render texture with
// its own camera and a perspective projection, then drawn on the panel.
//
// The doll reads the model of an NPC record (mesh, animation, materials, the
// two doll offsets, the alpha and the model size) or the placeholder model,
// and adds the NPC's linked static meshes for a real model. Turning: while
// one of the panel's two turn buttons is held down with the cursor inside
// it, each tick adds (first button) or takes (second) 1024 of the 65536
// units of a turn.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KLight;
class KRenderTexture;
class KSkeletalMeshActor;
class KViewport;
struct SNPCData;

class KMCBookDoll {
public:
    static constexpr int32_t kTargetWidth = 265;
    static constexpr int32_t kTargetHeight = 168;
    static constexpr int32_t kDrawX = 36;
    static constexpr int32_t kDrawY = 78;
    static constexpr float kFieldOfView = 1.0471731f;
    static constexpr int32_t kQuarterTurn = 16384;
    static constexpr int32_t kTurnStep = 1024;
    static constexpr int32_t kFullTurn = 65536;

    // The model the doll wears.
    struct SModel {
        KBasicString strMesh, strAnimation, strMaterial, strMaterial2{u"NONE"};
        float fOffsetX = 0.0f, fOffsetZ = 0.0f;
        uint8_t byAlpha = 255;
        uint16_t wSize = 0;
    };
    // The placeholder model of a monster not known well enough.
    static SModel PlaceholderModel();
    // The doll model of an NPC record (the collision box's height is its size).
    static SModel ModelOf(const SNPCData& npc);

    // Makes the render texture, the actor (a quarter turn at the origin, one
    // section with m_nMaterials materials), the sun light and the viewport,
    // each once.
    void Create();
    // Frees what Create made.
    void Destroy();
    // Puts the model on the doll: resources, the idle motion "W0ID01", the
    // camera from the model size and offsets; the NPC's linked static meshes
    // when linkNpc is not 0.
    void Wear(const SModel& model, uint16_t npcId, int32_t linkNpc);
    // The turning rule and the actor's tick: UpdateRotateMode, one step of
    // the mode (TurnedYaw), TickActor.
    void Tick(double elapsed, KButtonBase* first, KButtonBase* second, const KPoint& cursor);
    // While the doll is not turning: a held first button sets mode 1, else a
    // held second button mode 2.
    void UpdateRotateMode(KButtonBase* first, KButtonBase* second, const KPoint& cursor);
    // The actor, its attachments, its static meshes and its emitters tick.
    void TickActor(double elapsed);
    // Draws the doll into its texture and the texture at origin + (36, 78).
    // False when nothing could be drawn (no renderer, doll or texture).
    bool Render(const KPoint& origin, uint8_t alpha);
    // Only the finished texture at origin + (36, 78).
    void DrawTexture(const KPoint& origin, uint8_t alpha);
    // Yaw after one tick of the mode: 1 adds 1024, 2 takes it, modulo 65536.
    static int32_t TurnedYaw(int32_t yaw, uint8_t mode);

    KSkeletalMeshActor* m_pDoll = nullptr;
    KVector<KLight*> m_vecpOwned;  // the sun light
    KRenderTexture* m_pRenderTexture = nullptr;
    KViewport* m_pViewport = nullptr;
    KMatrix m_matProjection;
    int32_t m_bProjectionBuilt = 0;
    uint16_t m_wNpcID = 0;
    float m_fCameraX = 0.0f, m_fCameraHeight = 0.0f;
    float m_fModelX = 0.0f, m_fModelZ = 0.0f;
    uint8_t m_byAlpha = 255;
    uint8_t m_byRotateMode = 0;  // 0 none, 1 yaw increasing, 2 yaw decreasing
    int32_t m_nYaw = 0;          // 0-65535
    int32_t m_nRenders = 0;      // texture passes drawn
    // The texture's size and where it is drawn on the window (the monster
    // book's by default; the pet page draws a smaller one). Set before
    // Create.
    int32_t m_nTargetWidth = kTargetWidth;
    int32_t m_nTargetHeight = kTargetHeight;
    int32_t m_nDrawX = kDrawX;
    int32_t m_nDrawY = kDrawY;
    // The turn each drawing adds to the yaw: the monster book's dolls face
    // the camera a quarter turn on; the pet windows draw the yaw alone. Set
    // before the first drawing.
    int32_t m_nDrawnTurn = kQuarterTurn;
    // The materials of the doll's section (the monster book's two; the pet
    // windows' one, the model's first). Set before Create.
    int32_t m_nMaterials = 2;
};
