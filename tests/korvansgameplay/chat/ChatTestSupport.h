#pragma once
// What the chat and game-widget suites share: a main player on a map, an
// NPC, a map and a battle message in fresh managers, and a stand-in for the
// item table behind the chat's item-link hooks (item 7001 "Sword" links in
// yellow, 7002 exists without its link flag; a packing's first unit is its
// item id).
#include <memory>
#include <string>

#include "chat/ChatManager.h"
#include "GameTestFixture.h"
#include "pawn/KPlayerBase.h"
#include "pawn/MotionManager.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

class ChatWorldFixture : public GameTestFixture {
protected:
    static constexpr uint32_t kSwordId = 7001;
    static constexpr uint32_t kUnlinkedId = 7002;
    static constexpr int32_t kGuardNpc = 12;
    static constexpr uint32_t kMapId = 10010;
    static constexpr KColor kSwordColor{255, 255, 255, 0};

    ChatWorldFixture() : m_pPlayer(new KPlayerBase()), m_Player(*m_pPlayer), m_MainPlayer(m_pPlayer.get()) {
        m_Player.m_strName = KBasicString(u"Hero");
        m_pNpcs = Singletons().Fresh<CNPCManager>();
        while (m_pNpcs->m_vecNPCData.Count() <= kGuardNpc) m_pNpcs->m_vecNPCData.PushBack(nullptr);
        auto* guard = new SNPCData();
        guard->m_strName = KBasicString(u"Guard");
        m_pNpcs->m_vecNPCData[kGuardNpc] = guard;
        m_pMaps = Singletons().Fresh<CMapManager>();
        auto* map = new SMapData();
        map->m_dwMapID = kMapId;
        map->m_strMapName = KBasicString(u"Harbour");
        map->m_eInstanceType = 12;
        m_pMaps->m_vecMapData.PushBack(map);
        m_pMap = map;
        m_Player.m_pNowMapData = map;
        m_pMotions = Singletons().Fresh<CMotionManager>();
        SMotionData battle;
        battle.m_unMotionID = 40;
        battle.m_strName = KBasicString(u"Charge");
        battle.m_strCode = KBasicString(u"charge");
        battle.m_byKind = eMotionKind_BattleMessage;
        battle.m_strSound = KBasicString(u"VOICE.CHARGE");
        m_pMotions->AddMotionData(battle);
        m_pChat = Singletons().Fresh<CChatManager>();
        m_SavedHooks = CChatManager::GetItemLinkHooks();
        SItemLinkHooks hooks;
        hooks.LookUpItem = [](uint32_t id, SItemLinkInfo& out) {
            if (id != kSwordId) return false;
            out.m_strName = KBasicString(u"Sword");
            out.m_Color = kSwordColor;
            return true;
        };
        hooks.UnpackItem = [](const uint8_t* packed, uint32_t& id) {
            id = uint32_t(packed[0] | (packed[1] << 8));
            return id != 0;
        };
        CChatManager::SetItemLinkHooks(hooks);
    }
    ~ChatWorldFixture() override { CChatManager::SetItemLinkHooks(m_SavedHooks); }

    // 116 packed units of an item (first unit its id, none zero).
    static std::u16string PackOf(uint32_t itemId = kSwordId) {
        std::u16string units(1, char16_t(itemId));
        for (int i = 1; i < 116; ++i) units += char16_t(0x0100 + i);
        return units;
    }
    static KBasicString S(const std::u16string& text) { return KBasicString(std::u16string_view(text)); }
    static std::u16string U(const KBasicString& text) { return std::u16string(text.View()); }

    std::unique_ptr<KPlayerBase> m_pPlayer;
    KPlayerBase& m_Player;
    MainPlayerScope m_MainPlayer;
    CNPCManager* m_pNpcs = nullptr;
    CMapManager* m_pMaps = nullptr;
    SMapData* m_pMap = nullptr;
    CMotionManager* m_pMotions = nullptr;
    CChatManager* m_pChat = nullptr;
    SItemLinkHooks m_SavedHooks;
};
