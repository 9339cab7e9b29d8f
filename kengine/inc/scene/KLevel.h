#pragma once
// Levels: a loaded map with its actors, terrain, weather and lights.
//
// Built so far: what the engine object and its console use of a level: the
// name and map number, the light and specular settings, the terrain and
// weather records the console and overlay touch, the actor list, the frame
// tick and render, the map load and the command hook. Map reading, the scene
// map, lights, sky and weather behaviour come with the levels subsystem.
//
// Main thread only.
#include <cstdint>

#include <functional>

#include "actors/KActor.h"
#include "audio/KAudio.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KObject.h"
#include "core/KVector.h"
#include "scene/KOctree.h"
#include "scene/KTerrain.h"

// The weather and time-of-day controller of a level.
class KWeatherController {
public:
    // Game seconds advance by real seconds times the time-speed factor.
    void SetGameTime(double realSeconds);
    // The hour of day, 0 to 24, of the flowing time.
    float GetTime() const;
    // The hour of day of the static time (when the time does not flow).
    float GetStaticTime() const { return m_fStaticTime; }

    // The current sun direction (the way its light travels); the water and
    // bump passes read it.
    void GetSunDir(KVector3& out) const { out = m_vSunDir; }

    int32_t m_nTimeSpeed = 1;
    double m_dGameSeconds = 12.0 * 3600.0;
    uint8_t m_bFlowTime = 1;       // GetTime applies, else GetStaticTime
    float m_fStaticTime = 12.0f;   // hour of the static time
    KVector3 m_vSunDir{0.0f, 0.0f, -1.0f};
};

// A camera or object path of a level, run by scripts and "!RUNPATH".
class KScenePath : public KActor {
    DECLARE_KRUNTIME_CLASS(KScenePath)
public:
    void class_PropertiesSetup() override;
    // Clears the running flag and the time fields.
    void Stop();

    int32_t m_bRunning = 0;
    float m_fTime = 0.0f;
    float m_fElapsed = 0.0f;
};

class KViewport;

class KLevelBase : public KObject {
    DECLARE_KRUNTIME_CLASS(KLevelBase)
public:
    KLevelBase() = default;
    ~KLevelBase() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Destroys the terrain and weather records with the level.
    void Destroy() override;

    // The frame tick (frame seconds) and render of the level.
    virtual void Tick(double seconds);
    virtual void Render();
    // Loads the named map and then lets the object sweep run (KObject::
    // RoutineWork with 60 s). 0 on success.
    virtual int LoadMap(const KBasicString& name);
    // The console's last resort: a command line the engine did not take.
    // 1 consumed, 0 not.
    virtual int Command(const KBasicString& line);

    void DelAllCarrierPointInfo();
    void DigestWeatherData();
    // Switches the lights of every light actor on or off.
    void SetLevelActorLightEnable(uint8_t enable);
    // The first actor of the current list with that name, or null.
    KActor* FindKActorByName(const KBasicString& name);
    // Drops destroyed actors from the actor lists.
    void ReOrganizeRemainKActor();
    KBasicString GetLevelName() const { return m_strName; }
    // A copy of the current actor list.
    KVector<KActor*> GetActorList() const;
    // Adds an actor to the current list (null is ignored).
    void AddActor(KActor* actor);
    // With the flag: into the octree. Always: the actor's level becomes
    // this one.
    virtual void RegKActor(KActor* actor, uint8_t reg);
    // Out of the octree when it is filed there; the actor's level is
    // cleared. -1 for null.
    virtual int UnRegKActor(KActor* actor);
    // Moves the actor and keeps its octree cell right; the actor's m_Pos.
    virtual KVector3* MoveKActorPos(KActor* actor, const KVector3& position);
    // The height of the collision map cell under the position into its z:
    // 1, or 0 (position unchanged) outside the stored heights.
    int GetCollisionMapZValue(KVector3& position);
    // Ray query into the level (origin, direction; t counts direction
    // lengths): 1 with the nearest hit actor (null for the terrain), its
    // distance, point and normal. Nothing is hit until the level's scene
    // tests are built.
    virtual int CheckLevelIntersection(KActor** outActor, const KVector3& origin, const KVector3& direction,
                                       float& outDistance, KVector3& outPoint, float maxDistance, int32_t mode,
                                       KVector3& outNormal);

    static constexpr int kActorListCount = 2;

    KBasicString m_strName;
    int32_t m_nMapNo = 0;
    uint8_t m_bLightsEnabled = 0;
    uint8_t m_bSpecularLight = 0;
    float m_fSpecularPower = 0.0f;
    KTerrain* m_pTerrain = nullptr;                // destroyed with the level; null when the map has none
    KWeatherController* m_pWeatherController = nullptr;  // owned
    int32_t m_nSceneVersion = 0;
    KVector<KActor*> m_vecActors[kActorListCount];
    int32_t m_nCurrentActorList = 0;
    int32_t m_nLoadCount = 0;  // maps loaded into this level
    KOctree m_Octree;          // built from the terrain's sizes
    KVector<int32_t> m_vecnCollisionHeight;  // one height per 4 x 4 cell, row by row
    KAudio m_Audio;            // constructed and destroyed with the level; unused
};

class KLevel : public KLevelBase {
    DECLARE_KRUNTIME_CLASS(KLevel)
public:
    void class_PropertiesSetup() override;
    // Creates the weather controller.
    void Init() override;
    // One frame through the shown viewport: begin, clear, the scene, the
    // viewport's user-interface pass, end and present. This is the scene
    // map's frame until the scene map draws.
    void Render() override;

    // What the frame clears to and draws as its scene until the scene map
    // draws (the client's start-up sets them).
    using SceneRenderer = std::function<void(KViewport*)>;
    static KColor s_oClearColor;
    static SceneRenderer s_SceneRenderer;
};

// The shown level (set when the engine activates a level).
extern KLevel* g_pActiveLevel;
