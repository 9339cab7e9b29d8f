#pragma once
// The main player with its item areas over a scratch item table, for the
// backpack suites:
//
//     class MyTest : public BackpackTestBase {
//     protected:
//         MyTest() : BackpackTestBase(kOwnerId, 200) {
//             Add(7, ESFF_Pushable, 20);  // id, system function flags, stack
//             StartMainPlayer();          // the areas built, with the owner id
//         }
//     };
//
// Items added with Add are of class 200 and usable by every career.
#include <cstdint>
#include <memory>
#include <vector>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "MessageWriter.h"
#include "base/StringInfoManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"

// A player the test owns (not filed with the object system).
class BackpackTestPlayer : public KPlayerBase {
public:
    BackpackTestPlayer() { m_bDestroyed = 0; }
    ~BackpackTestPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class BackpackTestBase : public GameTestFixture {
public:
    ~BackpackTestBase() noexcept override {}

protected:
    BackpackTestBase(uint64_t ownerId, size_t itemIds) : m_qwOwnerId(ownerId), m_MainScope(&m_Player) {
        m_pItems = Singletons().Fresh<CItemManager>();
        Singletons().Fresh<CStringInfoManager>();
        m_pItems->m_arrpItemAttr.resize(itemIds);
    }
    // The main player's areas, owned by the owner id.
    void StartMainPlayer() {
        m_Player.m_bMainPlayer = 1;
        m_Player.m_nObjectID = int64_t(m_qwOwnerId);
        m_Player.InitItem();
    }
    void Add(uint32_t id, uint32_t flags, uint8_t stack) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = 200;
        attr->pbCareer[0] = 1;
        attr->dwSystemFunctionFlag = flags;
        attr->byMaxStack = stack;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    }
    CItemAreaMain& Backpack() { return *m_Player.GetItemAreaMain(); }
    CCompItemData* Item(int slot) {
        CCompItemData* r = nullptr;
        return Backpack().GetItemByIdx(slot, r) == 0 ? r : nullptr;
    }
    // Dispatches the payload bytes as a server message.
    int Send(uint8_t main, uint8_t sub, const std::vector<uint8_t>& bytes) {
        CMessageWriter payload;
        payload.WriteBytes(bytes.data(), bytes.size());
        return Dispatch(main, sub, payload);
    }

    uint64_t m_qwOwnerId = 0;
    CItemManager* m_pItems = nullptr;
    BackpackTestPlayer m_Player;
    MainPlayerScope m_MainScope;
};
