// The bridge's handler of server broadcasts (main type 64): a UI text with
// its arguments becomes a line of cells in the game-master broadcast window.
//
// Payload: [0] the word type, [2] u16 the text's string id (the format of
// the sub commands with arguments), [4] u32 the width mode (0 measured per
// character, 1 the font's widths), [8..] the sub command's arguments. Texts
// in the payload are read up to their terminator within the payload only.
#include <string>

#include "activity/ActivityManager.h"
#include "activity/KOrvanTopPanel.h"
#include "base/CountryWarHooks.h"
#include "base/ItemTableHooks.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "npc/KOrvanGMBroadcastDlg.h"
#include "render/KD3DInterface.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

namespace {
constexpr int32_t kBroadcastFontSize = 14;
constexpr uint32_t kItemNameText = 5050;

// Reads little-endian values at fixed payload offsets. U8, U16 and U32 do not check the size, so
// the handler must have called need() for the bytes first; Text checks its own bounds.
struct SBroadcastReader {
    const uint8_t* p;
    size_t size;
    bool Has(size_t at, size_t bytes) const { return at + bytes <= size; }
    uint8_t U8(size_t at) const { return p[at]; }
    // The low byte comes first: bytes 0x34, 0x12 give 0x1234.
    uint16_t U16(size_t at) const { return uint16_t(p[at] | (p[at + 1] << 8)); }
    uint32_t U32(size_t at) const {
        return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
    }
    // The text at an offset, bounded by the payload (an unterminated text
    // ends with it).
    KBasicString Text(size_t at) const {
        std::u16string out;
        // Both bytes of a character must lie inside the payload, so a lone last byte is ignored:
        // with size 13 and offset 10, bytes 10 and 11 are read and byte 12 is not. An offset at or
        // past the end gives an empty text, which is why the cases need not check for their texts.
        for (size_t i = at; i + 1 < size; i += 2) {
            const char16_t c = char16_t(p[i] | (p[i + 1] << 8));
            if (!c) break;
            out += c;
        }
        return KBasicString(std::u16string_view(out));
    }
};

// Returns false when the item table does not know the id, and leaves the output untouched; the
// callers then drop the broadcast.
bool ItemName(uint32_t id, KBasicString& out) {
    SItemTableHooks::SItemLook look;
    if (!SItemTableHooks::Look(id, look)) return false;
    out = look.strName;
    return true;
}
}  // namespace

// Works in three stages: the sub command builds one text, the text becomes cells with a width
// each, and the cells go to the broadcast window. A return of -1 before the last stage means
// nothing was shown.
int GameClientBridge::ProcessBroadcastCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    const SBroadcastReader r{message.Data(), message.Size()};
    // Tests the whole payload size, counted from offset 0 and not from the arguments, and reports
    // a short payload itself, so callers just return.
    auto need = [&](size_t bytes) {
        if (r.size >= bytes) return true;
        DropShortPayload(u"GameClientBridge::ProcessBroadcastCommand", byCmdType, int32_t(r.size), int32_t(bytes));
        return false;
    };
    // Eight bytes cover the common header, so the word type, text id and width mode can be read
    // later without another check.
    if (!need(8)) return -1;
    uint32_t textId = r.U16(2);
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    KBasicString format;
    // Takes textId by reference and reads it when called, so a case may change the id first, as
    // sub command 0 does. Without a string table the format stays empty.
    auto load = [&] {
        if (strings) strings->GetStringInfoData(textId, format);
    };
    KBasicString text;
    bool validSub = true;
    switch (byCmdType) {
    case 0:
        textId = CSysFunctionManager::BroadcastTextId(textId);
        load();
        text = format;
        break;
    case 1: {
        // Fifteen bytes are the instance id at 8 and 9 and the five single-byte numbers at 10 to
        // 14.
        if (!need(15)) return -1;
        SMapInstanceInfo* instance = nullptr;
        if (!CMapManager::Exists() || CMapManager::Instance()->GetInstanceInfoByInstanceID(r.U16(8), instance) != 0 ||
            !instance)
            return -1;
        KBasicString dna;
        // Zero bytes are skipped and the others joined with commas: 3, 0, 7, 0, 0 becomes "3,7".
        // Five zeros leave the text empty, and the fixed replacement below is used.
        for (size_t i = 10; i <= 14; ++i) {
            if (!r.U8(i)) continue;
            if (!dna.IsEmpty()) dna += u",";
            KBasicString number;
            number.sprintf(u"%d", int32_t(r.U8(i)));
            dna += number;
        }
        if (dna.IsEmpty()) dna = u"NONE DNA DATA";
        load();
        text.sprintf(format.c_str(), instance->m_strName, dna);
        break;
    }
    case 2: {
        if (!need(10)) return -1;
        // A career the table does not hold drops the broadcast.
        SCAREERATTR* career = CCareerManager::Exists() ? CCareerManager::Instance()->GetCareer(r.U16(8)) : nullptr;
        if (!career) return -1;
        load();
        text.sprintf(format.c_str(), r.Text(10), CCareerManager::Instance()->GetCareerName(r.U16(8)));
        break;
    }
    case 3:
        // The number sits at 8 and the text starts at 10; byte 9 is not read. Nine bytes are
        // therefore enough, with an empty text as the result.
        if (!need(9)) return -1;
        load();
        text.sprintf(format.c_str(), r.Text(10), int32_t(r.U8(8)));
        break;
    case 4: {
        if (!need(12)) return -1;
        KBasicString item;
        if (!ItemName(r.U32(8), item)) return -1;
        load();
        text.sprintf(format.c_str(), r.Text(12), item);
        break;
    }
    case 5:
        if (!need(9)) return -1;
        load();
        text.sprintf(format.c_str(), int32_t(r.U8(8)));
        break;
    case 6: {
        if (!need(10)) return -1;
        SActivityData* activity = nullptr;
        if (!CActivityManager::Exists() || CActivityManager::Instance()->GetActivityDataByID(r.U16(8), activity) != 0 ||
            !activity) {
            CLogManager::Instance()->LogMessage(LOG_NOTICE, 13,
                                                u"GameClientBridge::ProcessBroadcastCommand() sub 6: no activity %d\n",
                                                int32_t(r.U16(8)));
            return -1;
        }
        // The first broadcast for a new activity may stop the top panel's button from shining, but
        // only if the player has no prizes waiting, since the shine must stay for those. The new
        // flag is cleared either way, so a later broadcast skips this block.
        if (activity->m_bNewActivity && CSysFunctionManager::IsSwitchOn(FO_ENABLESHRINKACTIVITYBTN)) {
            auto* panel = KWindowManager::Exists()
                              ? KWindowManager::Instance()->FindDialog<KOrvanTopPanel>(KOrvanTopPanel::kKind)
                              : nullptr;
            const KPlayerFace player = KPlayerFace::MainPlayer();
            if (panel && panel->IsActivityBtnShining() && player && player.GetPrizeSize() == 0)
                panel->KOrvanTopPanelSetActivityBtnIsShining(0);
            activity->m_bNewActivity = 0;
        }
        KBasicString name;
        if (strings) strings->GetStringInfoData(activity->m_dwNameStringID, name);
        load();
        text.sprintf(format.c_str(), name);
        break;
    }
    case 8: {
        // The war's number is at 10. The two texts start at 12 and 46, which are 34 bytes or 17
        // UTF-16 units apart; sub command 7 uses the same two offsets.
        if (!need(11)) return -1;
        uint32_t warNameId = 0;
        if (!SCountryWarHooks::WarNameId(r.U8(10), warNameId)) {
            CLogManager::Instance()->LogMessage(LOG_NOTICE, 13,
                                                u"GameClientBridge::ProcessBroadcastCommand() sub 8: no war %d\n",
                                                int32_t(r.U8(10)));
            return -1;
        }
        KBasicString name;
        if (strings) strings->GetStringInfoData(warNameId, name);
        load();
        text.sprintf(format.c_str(), r.Text(12), r.Text(46), name);
        break;
    }
    case 7:
        if (!need(10)) return -1;
        load();
        text.sprintf(format.c_str(), r.Text(12), r.Text(46), int32_t(r.U8(8)), int32_t(r.U8(9)));
        break;
    case 9: {
        // Two numbers at 8 and 12 and the item id at 16 come before the text at 20. The arguments
        // are passed in the order the format takes them, not in payload order.
        if (!need(20)) return -1;
        KBasicString item;
        if (!ItemName(r.U32(16), item)) return -1;
        load();
        text.sprintf(format.c_str(), r.Text(20), item, int32_t(r.U32(8)), int32_t(r.U32(12)));
        break;
    }
    case 10:
        load();
        // Text 5050 is the one that takes an item name, so the four extra bytes are demanded for
        // it alone. Other texts are used as they stand and need no more than the header.
        if (textId == kItemNameText) {
            if (!need(12)) return -1;
            KBasicString item;
            if (!ItemName(r.U32(8), item)) return -1;
            text.sprintf(format.c_str(), item);
        } else {
            text = format;
        }
        break;
    default: validSub = false; break;
    }
    const uint8_t wordType = r.U8(0);
    // An unknown sub command is given mode 2, which neither branch below accepts, so it ends in
    // the -1 return whatever the payload's own mode says.
    const uint32_t widthMode = validSub ? r.U32(4) : 2;
    KVector<SGMTextCell> cells;
    // Every character gets a cell with the font's width and opaque white. Mode 1 keeps these
    // widths. Without a render interface the width is 0.
    for (int32_t i = 0; i < text.Length(); ++i) {
        SGMTextCell cell;
        cell.wChar = uint16_t(text.c_str()[i]);
        float width = 0.0f;
        if (g_KRenderInterface) g_KRenderInterface->GetCharWidth(text.c_str()[i], width, kBroadcastFontSize, 0);
        cell.fWidth = width;
        cell.dwColor = 0xFFFFFFFFu;
        cells.PushBack(cell);
    }
    if (widthMode == 0) {
        for (int32_t i = 0; i < cells.Count(); ++i) {
            // Mode 0 measures each character again as a terminated one-character string and
            // overwrites the first width.
            const char16_t one[2] = {char16_t(cells[i].wChar), 0};
            float width = 0.0f;
            if (g_KRenderInterface) g_KRenderInterface->CalcTextWidth(one, width, kBroadcastFontSize);
            cells[i].fWidth = width;
        }
    } else if (widthMode != 1) {
        if (IsDebugOutputOn() && strings)
            strings->ShowGameMessage(u"Debug: KPlayerBase::S2CGMCmd() EGMCMD_Broadcast EGMBROADCASTWORDTYPE");
        return -1;
    }
    // From here the broadcast counts as handled: a missing window manager or window gives 0, not
    // -1.
    if (!KWindowManager::Exists()) return 0;
    auto* window = KWindowManager::Instance()->FindDialog<KOrvanGMBroadcastDlg>(KOrvanGMBroadcastDlg::kKind);
    if (!window) return 0;
    window->ShowWindow(0x12, 0);
    window->AddMessage(cells, cells.Count(), 0, wordType);
    return 0;
    K_GUARD_END(u"GameClientBridge::ProcessBroadcastCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Broadcast, GameClientBridge, ProcessBroadcastCommand);
