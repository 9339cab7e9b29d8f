#pragma once
// CInputMapper: binds key combinations to numbered game commands and gives
// keys their display names. The game's own mapper derives from it: it
// registers the command names, binds the defaults, loads and saves the
// bindings and carries the commands out. The input manager owns one mapper
// and offers it every key event and every right-button release.
//
// A key combination is 16 bits: the DIK code in the low byte, the modifiers
// held in the high byte (0x20 Ctrl, 0x10 Alt, 0x40 Shift, combinable), as
// the input manager's state byte masked with 0xF0. Ctrl+F1 is 0x203B.
// Commands are 16-bit numbers of the game's; 59 to 62 are acted on at the
// release of their bare key whatever modifier is held then.
//
// Every table is a KHashMap of 193 buckets, and every insertion keeps an
// entry already there. Where a command has several combinations, the
// combination met first in the key-to-command table's own order (bucket by
// bucket, newest first in a bucket) is the one the derived tables keep.
//
//     class CGameMapper : public CInputMapper { ... ProcessCommand ... };
//     mapper.UpdateKeyMapping(7, 0x203B);   // Ctrl+F1 runs command 7
//     mapper.CreateCmdToStrMap();           // command 7 reads "CTRL+F1"
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "input/KControllerBase.h"  // SClientPoint

class CInputMapper {
public:
    // The kinds of the key-name table.
    enum : int32_t { KEYKIND_KEY = 1, KEYKIND_MODIFIER = 2 };
    struct SKeyMapData {
        int32_t nKind = 0;
        int32_t nCode = 0;  // DIK code (keys) or modifier bits (modifiers)
        // The mapping's key code: a key's code, a modifier's bits in the
        // high byte; 0 for any other kind.
        uint16_t GetKeyCode() const {
            if (nKind == KEYKIND_KEY) return uint16_t(nCode);
            if (nKind == KEYKIND_MODIFIER) return uint16_t(uint16_t(nCode) << 8);
            return 0;
        }
    };

    CInputMapper();
    virtual ~CInputMapper();
    CInputMapper(const CInputMapper&) = delete;
    CInputMapper& operator=(const CInputMapper&) = delete;

    // The game's mapper binds its defaults, reads and writes the bindings.
    virtual int ResetDefaultMapping() = 0;
    virtual int LoadMapping() = 0;
    virtual int SaveMapping() = 0;
    // Nonzero when the command was carried out (press / release).
    virtual int ProcessCommand(uint16_t command) { return 0; }
    virtual int ProcessKeyUpCommand(uint16_t command) { return 0; }
    // Release: the bare key bound to a command from 59 to 62 runs it (1);
    // otherwise the combination with the modifiers held now.
    virtual int OnKeyUp(int32_t key);
    // Press: the combination with the modifiers held now (keypad Enter
    // counts as Enter); ProcessCommand's answer, or 0 when unbound.
    virtual int OnKeyDown(int32_t key);
    // The mouse hooks, in the controller's order and with its names. The
    // input manager calls only OnRButtonUp, after every right-button
    // release (whoever took it); the others are there for a mapper of its
    // own to bind mouse input. All answer 0 here.
    virtual int UpdateCursorState(SClientPoint* point) { return 0; }
    virtual int OnLButtonDown(SClientPoint* point) { return 0; }
    virtual int OnRButtonDown(SClientPoint* point) { return 0; }
    virtual int OnLButtonUp(SClientPoint* point) { return 0; }
    virtual int OnRButtonUp(SClientPoint* point) { return 0; }
    virtual int OnLButtonClick(SClientPoint* point) { return 0; }
    virtual int OnRButtonClick(SClientPoint* point) { return 0; }
    virtual int OnLButtonDBClick(SClientPoint* point) { return 0; }
    virtual int OnRButtonDBClick(SClientPoint* point) { return 0; }
    virtual int OnMouseMove(SClientPoint* point, int32_t dx, int32_t dy) { return 0; }
    virtual int OnMouseWheel(SClientPoint* point, int32_t delta) { return 0; }
    // The commands that run before any window sees the key; nonzero when
    // consumed.
    virtual int PreProcessCommand(uint16_t command) { return 0; }

    // OnKeyDown's lookup, answered by PreProcessCommand.
    int PreOnKeyDown(int32_t key);
    // 1 and the command's combination, or 0.
    int GetKeyByCmd(uint16_t command, uint16_t& key);
    // 1 and the long name of a DIK code, or 0.
    int GetStrByKey(int32_t code, KBasicString& text);
    // 1 and the command's display text, or 0.
    int GetStrByCmd(uint16_t command, KBasicString& text);
    // Rebuilds the command-to-key table from the key-to-command table.
    void CreateCmdToKeyMap();
    // Rebuilds the display texts: "CTRL+", "ALT+", "SHIFT+" (those held, in
    // this order), then the key's long name.
    void CreateCmdToStrMap();
    // The key of a command name: "CTRL-", "ALT-" or "SHIFT-" when exactly
    // that one modifier is held (no prefix for several), then the long name.
    // 1, or 0 when the key has no name (the text holds the prefix alone).
    int GetKeyStrByCmdStr(const KBasicString& name, KBasicString& text);
    // The same with "C-", "A-", "S-" and the short name.
    int GetKeyShortStrByCmdStr(const KBasicString& name, KBasicString& text);
    // Binds the combination to the command; a command that had it is left
    // with combination 0. The display texts are the caller's to rebuild. 1.
    int UpdateKeyMapping(uint16_t command, uint16_t key);

    // The combination of a DIK code with the modifiers held now.
    static uint16_t MakeKeyCombination(int32_t key);

    KHashMap<uint16_t, uint16_t> m_mapKeyToCmd;
    KHashMap<uint16_t, uint16_t> m_mapCmdToKey;
    KHashMap<uint16_t, KBasicString> m_mapCmdToStr;
    KHashMap<KBasicString, SKeyMapData> m_mapKeyName;
    KHashMap<uint8_t, KBasicString> m_mapKeyText;
    KHashMap<uint8_t, KBasicString> m_mapKeyShortText;
    KHashMap<KBasicString, uint16_t> m_mapCmdName;  // filled by the game's mapper
    KHashMap<uint16_t, KBasicString> m_mapCmdId;    // filled by the game's mapper

private:
    int KeyStrByCmdStr(const KBasicString& name, KBasicString& text, bool shortForm);
};
