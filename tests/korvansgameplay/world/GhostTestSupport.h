#pragma once
// The ghost suites' fixture: the script fixture (object system, scripts with
// every command, a scratch tree) plus an active level, an NPC table with the
// ghosts' kinds and a fresh ghost manager.
#include <memory>
#include <string>

#include "../script/ScriptTestSupport.h"
#include "EngineScopes.h"
#include "GameScopes.h"
#include "scene/KLevel.h"
#include "scene/KWeatherController.h"
#include "pawn/KGhostManager.h"
#include "pawn/KGhostNPC.h"
#include "world/NPCManager.h"

class GhostTestFixture : public ScriptTestFixture {
protected:
    GhostTestFixture() {
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_Active.Set(m_pLevel);
        m_pNPCs = Singletons().Fresh<CNPCManager>();
        m_pNPCs->m_vecNPCData.Resize(60000);
        for (int32_t i = 0; i < 60000; ++i) m_pNPCs->m_vecNPCData[i] = nullptr;
        for (int32_t id : {50001, 50002, 50003, 59999}) AddNPC(id, 1);
        m_pGhosts = Singletons().Fresh<KGhostManager>();
        KGhostNPC::s_nNextGhostUid = KGhostNPC::kFirstGhostUid;
    }
    ~GhostTestFixture() override {
        for (SNPCData*& npc : m_pNPCs->m_vecNPCData) {
            delete npc;
            npc = nullptr;
        }
        if (m_pLevel->m_pWeatherController == m_pWeather) m_pLevel->m_pWeatherController = nullptr;
    }

    void AddNPC(int32_t id, int32_t availability) {
        auto* npc = new SNPCData;
        npc->wNpcID = uint16_t(id);
        npc->m_strName = u"Ghost";
        npc->m_nAvailability = availability;
        m_pNPCs->m_vecNPCData[id] = npc;
    }
    // A ghost spawned, initialised and registered as the ghost file does it.
    KGhostNPC* MakeGhost(const std::u16string& name, const KVector3& at = KVector3{},
                         KRuntimeClass* cls = KRUNTIME_CLASS(KGhostNPC)) {
        auto* ghost = static_cast<KGhostNPC*>(m_pLevel->SpawnKActor(cls, at, KRotation{}, 0, 0, 0));
        ghost->SetActorName(KBasicString(name.c_str()));
        ghost->InitProperties();
        m_pLevel->RegKActor(ghost, 0);
        return ghost;
    }
    // The level's weather controller on the given hour.
    KWeatherController* Weather(float hour) {
        if (!m_pWeather) {
            m_pWeather = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
            m_pLevel->m_pWeatherController = m_pWeather;
        }
        m_pWeather->m_fHourOfDay = hour;
        return m_pWeather;
    }

    KLevel* m_pLevel = nullptr;
    ActiveLevelScope m_Active;
    CNPCManager* m_pNPCs = nullptr;
    KGhostManager* m_pGhosts = nullptr;
    KWeatherController* m_pWeather = nullptr;
    MainPlayerScope m_Main;
};
