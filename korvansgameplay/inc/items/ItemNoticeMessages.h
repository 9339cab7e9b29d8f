#pragma once
// The record of the item notice (46/47): a gained or lost item shown as a
// link in the chat. Header-only: the local test server writes it too.
#include <cstdint>

#include "bridge/GameMessage.h"
#include "items/ItemMessages.h"

// 46/47 (16 bytes, then the item): the notice's kind (0 gained, 1 lost, 2
// either by the count's sign), whether a lowered level and a forge name
// go with it, the count, then from kItemAt the item in its wire form with
// its head (at most kItemBytes) and from kForgeNameAt the forge name's
// units.
struct SItemNoticeRecord {
    static constexpr int32_t kItemAt = 16;
    static constexpr int32_t kItemBytes = 240;
    static constexpr int32_t kForgeNameAt = kItemAt + kItemBytes;
    uint8_t byKind = 0;
    uint8_t byHasLowerLevel = 0;
    uint8_t byLowerLevel = 0;
    uint8_t byHasForgeName = 0;
    uint8_t byForgeNameLength = 0;
    int32_t nCount = 0;
    GAME_RECORD(SItemNoticeRecord, KPad{4}, byKind, byHasLowerLevel, byLowerLevel, byHasForgeName, byForgeNameLength,
        KAt{12}, nCount)
};
GAME_MESSAGE_RECORD(SItemNoticeRecord);

// 46/47 whole for an item without tagged fields: the notice, then the item's
// head and a field count of 0.
struct SItemNoticeMessage {
    SItemNoticeRecord notice;
    SItemBareForm item;
    GAME_RECORD(SItemNoticeMessage, notice, item)
};
GAME_MESSAGE_RECORD(SItemNoticeMessage);
