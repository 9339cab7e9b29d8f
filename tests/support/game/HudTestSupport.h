#pragma once
// Support of the head-info and HUD suites: a renderer that also records the
// world texts and masked tiles, and pawns made the way the game makes them
// (not filed in the registry; the support deletes them).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "ResourceTestSupport.h"
#include "character/PlayerHeadInfo.h"
#include "pawn/KNPCBase.h"
#include "ui/KWindowManager.h"

class KPlayerBase;
class WindowTestScope;
#include "world/NPCManager.h"

class HudTestRenderer : public EngineTestRenderer {
public:
    HudTestRenderer() {
        m_fCharWidth = 7.0f;    // a 14-point character is 7 pixels wide
        m_fFontHeight = 14.0f;  // and 14 pixels high
    }
    // Recorded as "Draw3DText": x, y, z, colour (A8R8G8B8), centring, size, distance.
    int Draw3DText(void* camera, const KVector3& position, const char16_t* text, const KColor* color, int32_t effect,
                   float scale, float separation) override {
        Record("Draw3DText",
               {position.x, position.y, position.z, color ? double(color->ToARGB()) : 0.0, double(effect), scale,
                separation},
               text ? std::u16string(text) : std::u16string(), camera);
        return 0;
    }
    // Recorded as "DrawMaskTile": u0, v0, u1, v1, x, y, width, height, colour.
    void DrawMaskTile(KMaterial* material, float uLeft, float vTop, float uRight, float vBottom, float x, float y,
                      float width, float height, const KColor* color) override {
        Record("DrawMaskTile",
               {uLeft, vTop, uRight, vBottom, x, y, width, height, color ? double(color->ToARGB()) : 0.0}, {},
               material);
    }
    // Recorded as "Draw3DIcon": x, y, z, width, height; the material as the object.
    using EngineTestRenderer::Draw3DIcon;
    int Draw3DIcon(void* camera, float x, float y, float z, float width, float height, KMaterial* material) override {
        Record("Draw3DIcon", {x, y, z, width, height}, {}, material);
        (void)camera;
        return 0;
    }
    // Recorded as "SetAlphaLevel": alpha.
    void SetAlphaLevel(uint8_t alpha) override { Record("SetAlphaLevel", {double(alpha)}); }
    // The texts of every recorded world text, in order.
    std::vector<std::u16string> WorldTexts() const {
        std::vector<std::u16string> out;
        for (const Call& call : Calls("Draw3DText")) out.push_back(call.text);
        return out;
    }
    // The colour (A8R8G8B8) of the last world text with that text, 0 if none.
    uint32_t WorldTextColour(const std::u16string& text) const {
        uint32_t colour = 0;
        for (const Call& call : Calls("Draw3DText"))
            if (call.text == text) colour = uint32_t(call.args[3]);
        return colour;
    }
};

// What the state window's portrait reads besides the doll: a resource
// manager with the stand-in mask NUSERINFO.PUI20 registered, so that the
// window's combined portrait (HEADSHOT.002, which the window registers
// itself) and its mask are loaded and the portrait is drawn once the
// player's model is. A member of a game fixture, made before the window
// with the fixture's window manager scope, which holds the objects:
//
//     StatePortraitResources m_Portrait{UI()};
//
// At its end it ends the window manager first, so that the windows give
// their portrait resources back to the manager before the manager goes.
class StatePortraitResources {
public:
    explicit StatePortraitResources(WindowTestScope&) : m_pMask(m_Env.AddTexture(u"NUSERINFO", u"PUI20")) {}
    ~StatePortraitResources() { KWindowManager::Destroy(); }
    StatePortraitResources(const StatePortraitResources&) = delete;
    StatePortraitResources& operator=(const StatePortraitResources&) = delete;

    ResourceTestEnvironment& Env() { return m_Env; }
    KTexture* Mask() const { return m_pMask; }

private:
    ResourceTestEnvironment m_Env{false};
    KTexture* m_pMask = nullptr;
};

// Pawns the test owns: players with a controller, NPCs.
class HudPawns {
public:
    ~HudPawns() {
        for (KPawnBase* pawn : m_vecPawns) {
            pawn->Destroy();
            delete pawn;
        }
    }
    // A player named `name` of level `level` and object id `id`, with its
    // controller and head info.
    KPlayerBase* Player(const char16_t* name, uint8_t level, uint64_t id);
    // The same player marked as the main player (m_bMainPlayer); the test
    // still names it KPlayerBase::s_pMainPlayer through a MainPlayerScope.
    KPlayerBase* MainPlayer(const char16_t* name, uint8_t level, uint64_t id);
    KNPCBase* NPC(const char16_t* name, uint16_t level, uint64_t id, SNPCData* data) {
        auto* npc = new KNPCBase;
        npc->m_bDestroyed = 0;
        npc->SetupProperties();
        npc->InitProperties();
        npc->m_strNickName = name;
        data->m_wLevel = level;
        npc->m_pNPCData = data;
        npc->m_nObjectID = int64_t(id);
        const uint16_t box[4] = {200, 20, 20, 0};  // 20 units high
        npc->SetupCollectionData(box);
        m_vecPawns.push_back(npc);
        return npc;
    }

private:
    std::vector<KPawnBase*> m_vecPawns;
};
