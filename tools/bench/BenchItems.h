#pragma once
// The item table the backpack benchmarks fill their areas from: ids 1 to
// lastId stack to 99 (class 200). Logging is turned off, so a refused
// command costs its time and not a log line's. Filled once per process.
#include <cstdint>
#include <memory>

#include "core/LogManager.h"
#include "items/ItemManager.h"

inline void SetUpStackableBenchItems(uint32_t lastId) {
    CItemManager* items = CItemManager::Instance();
    if (!items->m_arrpItemAttr.empty()) return;
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    items->m_arrpItemAttr.resize(100);
    for (uint32_t id = 1; id <= lastId && id < 100; ++id) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = 200;
        attr->dwSystemFunctionFlag = ESFF_Pushable;
        attr->byMaxStack = 99;
        items->m_arrpItemAttr[id] = std::move(attr);
    }
}
