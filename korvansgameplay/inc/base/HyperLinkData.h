#pragma once
// The records of the in-text codes that chat lines, bulletins, edits and
// rich editors share: one parsed code (SHyperLinkData) and the cut-out item
// link (SChatItemPack). The chat manager's parser fills them
// (chat/ChatManager.h); the windows that keep or show them need only these
// records, so they include this header, not the manager.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/KItemLinkText.h"
#include "ui/KTextCodes.h"

// What the item table answers for a link (the items feature installs it).
struct SItemLinkInfo {
    KBasicString m_strName;
    KColor m_Color{255, 255, 255, 255};  // white, or the equipment rank's colour
};
// The hooks through which the chat parser asks the item table about links:
// the item manager installs them once its tables have loaded (Install), the
// parser reads them (Installed; both empty until then, and then no item code
// is accepted). CChatManager::SetItemLinkHooks and GetItemLinkHooks are the
// same two calls.
struct SItemLinkHooks {
    // True when the item exists with a non-zero link flag; fills its name
    // and link colour.
    bool (*LookUpItem)(uint32_t itemId, SItemLinkInfo& out) = nullptr;
    // True when the 232 bytes unpack into an item; gives its id.
    bool (*UnpackItem)(const uint8_t* packed, uint32_t& itemId) = nullptr;
    // The item the 232 bytes unpack into, packed again into buffer (at most
    // limit bytes, CCompItemData::PackInChat_New): its answer, below 0 when
    // the bytes hold no item or the packing does not fit.
    int32_t (*RepackItem)(const uint8_t* packed, uint8_t* buffer, int32_t limit) = nullptr;

    static void Install(const SItemLinkHooks& hooks) { s_Installed = hooks; }
    static const SItemLinkHooks& Installed() { return s_Installed; }

private:
    static SItemLinkHooks s_Installed;
};
inline SItemLinkHooks SItemLinkHooks::s_Installed{};

// The hook through which a head bubble's text is prepared by the chat
// parser: the item pack is cut out of the text and the in-text codes are
// replaced by their display text. The chat manager installs it when the
// program loads (chat/ChatManager.cpp); while it is empty, or while no chat
// manager runs, the bubble keeps its text as it is. PrepareText answers what
// CChatManager::SeparateItemPackdata4String answers for the text (0 or 101
// keep the bubble; any other answer refuses it, and the text is then left
// without its codes replaced).
struct SBubbleTextHook {
    int32_t (*PrepareText)(KBasicString& text) = nullptr;

    static void Install(const SBubbleTextHook& hook) { s_Installed = hook; }
    static const SBubbleTextHook& Installed() { return s_Installed; }

private:
    static SBubbleTextHook s_Installed;
};
inline SBubbleTextHook SBubbleTextHook::s_Installed{};

// The cut-out item link (copied whole between the chat manager and its
// callers): the packed item, its terminator, the forger's name and the
// lowered level. The same record as the toolkit's split record.
struct SChatItemPack : SItemLinkSplitRecord {
    bool IsEmpty() const { return m_awPackData[0] == 0; }
    void Clear() { *this = SChatItemPack{}; }
};
static_assert(sizeof(SChatItemPack) == 276, "SChatItemPack is 276 bytes");
static_assert(offsetof(SItemLinkSplitRecord, m_awPackData) == 0);
static_assert(offsetof(SItemLinkSplitRecord, m_wTerminator) == 232);
static_assert(offsetof(SItemLinkSplitRecord, m_awForgeName) == 234);
static_assert(offsetof(SItemLinkSplitRecord, m_nForgeNameLength) == 268);
static_assert(offsetof(SItemLinkSplitRecord, m_nLowerLevel) == 272);

// One parsed code.
struct SHyperLinkData {
    static constexpr int32_t kPackedBytes = 232;

    uint16_t m_wKind = 0;            // EHyperLinkKind; 0 as constructed
    KColor m_Color{255, 0, 0, 0};    // opaque black as constructed
    KBasicString m_strText;          // the display text
    uint16_t m_wCount = 0;           // item count of an "I" code
    int32_t m_nValue = 0;            // linked id, or the open flag of a "c" code
    // The item of a "T" code: its 232-byte chat packing and the item id the
    // item table unpacked from it.
    // (An array object, so that copying and moving a record copies the
    // pack as one block rather than a byte at a time.)
    std::array<uint8_t, kPackedBytes> m_abyItemPack = {};
    uint32_t m_dwItemId = 0;
    KBasicString m_strForgeName;     // forger of a "T" item
    int32_t m_nLowerLevel = 0;       // lowered level of a "T" item
    int32_t m_nX = 0;                // position of an "m" code
    int32_t m_nY = 0;
    // Free for the renderer that keeps the record: row, start and end.
    int32_t nRow = 0;
    int32_t m_nStart = 0;
    int32_t m_nEnd = 0;
};
