/*
 * Turns key presses and releases into commands, and commands back into readable key names. A
 * binding is a 16-bit combination, modifier bits in the high byte and key code in the low byte,
 * and m_mapKeyToCmd holds combination to command. The key handlers look up that map directly,
 * while m_mapCmdToKey and m_mapCmdToStr are derived from it by the two Create functions. Those
 * must therefore run once the bindings are in place and before the lookups by command are used.
 * UpdateKeyMapping then changes both directions together, but leaves the prepared texts as they
 * were.
 */
#include "input/InputMapper.h"

#include <iterator>

#include "core/KException.h"
#include "input/InputManager.h"

namespace {

// For a modifier nCode is its bit in the input state; for a key it is the key code that arrives in
// the low byte of a combination.
struct SInputMapperKeyName {
    const char16_t* szName;
    int32_t nKind;
    int32_t nCode;
    const char16_t* szShort;  // null: the short name is the long one
};

// The key-name table: the three modifiers, then the 93 named keys, each
// with its short name where that differs. Keypad Enter (0x9C) has no name.
constexpr SInputMapperKeyName kInputMapperKeyNames[] = {
    {u"CTRL", CInputMapper::KEYKIND_MODIFIER, 0x20, nullptr},
    {u"ALT", CInputMapper::KEYKIND_MODIFIER, 0x10, nullptr},
    {u"SHIFT", CInputMapper::KEYKIND_MODIFIER, 0x40, nullptr},
    {u"F1", 1, 0x3B, nullptr},         {u"F2", 1, 0x3C, nullptr},          {u"F3", 1, 0x3D, nullptr},
    {u"F4", 1, 0x3E, nullptr},         {u"F5", 1, 0x3F, nullptr},          {u"F6", 1, 0x40, nullptr},
    {u"F7", 1, 0x41, nullptr},         {u"F8", 1, 0x42, nullptr},          {u"F9", 1, 0x43, nullptr},
    {u"F10", 1, 0x44, nullptr},        {u"F11", 1, 0x57, nullptr},         {u"F12", 1, 0x58, nullptr},
    {u"PRTSCR", 1, 0xB7, u"PRT.."},    {u"SCROLL", 1, 0x46, u"SCR.."},     {u"PAUSE", 1, 0xC5, u"PAU.."},
    {u"`", 1, 0x29, nullptr},          {u"1", 1, 0x02, nullptr},           {u"2", 1, 0x03, nullptr},
    {u"3", 1, 0x04, nullptr},          {u"4", 1, 0x05, nullptr},           {u"5", 1, 0x06, nullptr},
    {u"6", 1, 0x07, nullptr},          {u"7", 1, 0x08, nullptr},           {u"8", 1, 0x09, nullptr},
    {u"9", 1, 0x0A, nullptr},          {u"0", 1, 0x0B, nullptr},           {u"-", 1, 0x0C, nullptr},
    {u"=", 1, 0x0D, nullptr},          {u"\\", 1, 0x2B, nullptr},          {u"BACKSPACE", 1, 0x0E, u"BAC.."},
    {u"TAB", 1, 0x0F, nullptr},        {u"Q", 1, 0x10, nullptr},           {u"W", 1, 0x11, nullptr},
    {u"E", 1, 0x12, nullptr},          {u"R", 1, 0x13, nullptr},           {u"T", 1, 0x14, nullptr},
    {u"Y", 1, 0x15, nullptr},          {u"U", 1, 0x16, nullptr},           {u"I", 1, 0x17, nullptr},
    {u"O", 1, 0x18, nullptr},          {u"P", 1, 0x19, nullptr},           {u"[", 1, 0x1A, nullptr},
    {u"]", 1, 0x1B, nullptr},          {u"ENTER", 1, 0x1C, u"ENT.."},      {u"CAPSLOCK", 1, 0x3A, u"CAP.."},
    {u"A", 1, 0x1E, nullptr},          {u"S", 1, 0x1F, nullptr},           {u"D", 1, 0x20, nullptr},
    {u"F", 1, 0x21, nullptr},          {u"G", 1, 0x22, nullptr},           {u"H", 1, 0x23, nullptr},
    {u"J", 1, 0x24, nullptr},          {u"K", 1, 0x25, nullptr},           {u"L", 1, 0x26, nullptr},
    {u";", 1, 0x27, nullptr},          {u"'", 1, 0x28, nullptr},           {u"Z", 1, 0x2C, nullptr},
    {u"X", 1, 0x2D, nullptr},          {u"C", 1, 0x2E, nullptr},           {u"V", 1, 0x2F, nullptr},
    {u"B", 1, 0x30, nullptr},          {u"N", 1, 0x31, nullptr},           {u"M", 1, 0x32, nullptr},
    {u",", 1, 0x33, nullptr},          {u".", 1, 0x34, nullptr},           {u"/", 1, 0x35, nullptr},
    {u"SPACE", 1, 0x39, u"SPA.."},     {u"INSERT", 1, 0xD2, u"INS.."},     {u"DELETE", 1, 0xD3, u"DEL.."},
    {u"HOME", 1, 0xC7, nullptr},       {u"END", 1, 0xCF, nullptr},         {u"PGUP", 1, 0xC9, nullptr},
    {u"PGDN", 1, 0xD1, nullptr},       {u"UP", 1, 0xC8, nullptr},          {u"DOWN", 1, 0xD0, nullptr},
    {u"LEFT", 1, 0xCB, nullptr},       {u"RIGHT", 1, 0xCD, u"RIG.."},      {u"NUMLOC", 1, 0x45, u"NLO.."},
    {u"NUM1", 1, 0x4F, u"N1"},         {u"NUM2", 1, 0x50, u"N2"},          {u"NUM3", 1, 0x51, u"N3"},
    {u"NUM4", 1, 0x4B, u"N4"},         {u"NUM5", 1, 0x4C, u"N5"},          {u"NUM6", 1, 0x4D, u"N6"},
    {u"NUM7", 1, 0x47, u"N7"},         {u"NUM8", 1, 0x48, u"N8"},          {u"NUM9", 1, 0x49, u"N9"},
    {u"NUM0", 1, 0x52, u"N0"},         {u"NUMADD", 1, 0x4E, u"NAD.."},     {u"NUMSUB", 1, 0x4A, u"NSU.."},
    {u"NUMSTA", 1, 0x37, u"NST.."},    {u"NUMPER", 1, 0x53, u"NPE.."},     {u"NUMSLA", 1, 0xB5, u"NSL.."},
};
// Fails the build when a row is added or dropped without this count being adjusted.
static_assert(std::size(kInputMapperKeyNames) == 96, "three modifiers and 93 keys");

constexpr uint8_t kInputMapperEnter = 0x1C;
constexpr uint8_t kInputMapperKeypadEnter = 0x9C;
// Commands 59 to 62, both ends included, have their release matched by the bare key in OnKeyUp.
constexpr uint16_t kInputMapperFirstReleaseCommand = 59;
constexpr uint16_t kInputMapperLastReleaseCommand = 62;

// Moves the modifier bits of the current input state into the high byte: a state of 0x60 (Ctrl and
// Shift) gives 0x6000. The low four bits of the state are masked off so they cannot alter the
// lookup.
uint16_t InputMapperModifiers() {
    return uint16_t(uint16_t(CInputManager::Instance()->m_byInputState & 0xF0) << 8);
}

}  // namespace

CInputMapper::CInputMapper() {
    K_GUARD_BEGIN
    for (const SInputMapperKeyName& row : kInputMapperKeyNames)
        m_mapKeyName.InsertUnique(KBasicString(row.szName), SKeyMapData{row.nKind, row.nCode});
    // Modifiers must stay out of the code-to-name maps, because their bits coincide with key
    // codes: 0x20 is also D, 0x10 is also Q and 0x40 is also F6.
    for (auto it = m_mapKeyName.Begin(); !it.IsEnd(); it.Next())
        if (it.Value().nKind == KEYKIND_KEY) m_mapKeyText.InsertUnique(uint8_t(it.Value().nCode), it.Key());
    // Built from the table and not from m_mapKeyName, which does not carry the short names.
    for (const SInputMapperKeyName& row : kInputMapperKeyNames)
        if (row.nKind == KEYKIND_KEY)
            m_mapKeyShortText.InsertUnique(uint8_t(row.nCode), KBasicString(row.szShort ? row.szShort : row.szName));
    K_GUARD_END(u"CInputMapper::CInputMapper")
}

CInputMapper::~CInputMapper() {
    // A destructor is noexcept by default, so an exception leaving it would end the program; the
    // outer try stands around the guard to stop whatever the guard passes on.
    try {
        K_GUARD_BEGIN
        m_mapCmdId.Clear();
        m_mapCmdName.Clear();
        m_mapKeyShortText.Clear();
        m_mapKeyText.Clear();
        m_mapKeyName.Clear();
        m_mapCmdToStr.Clear();
        m_mapCmdToKey.Clear();
        m_mapKeyToCmd.Clear();
        K_GUARD_END(u"CInputMapper::~CInputMapper")
    } catch (...) {
        // Recorded in the exception history; a destructor goes no further.
    }
}

// Uses the modifiers held at the moment of the call, not those held when the key went down. With
// Ctrl held, key 0x1E becomes 0x201E.
uint16_t CInputMapper::MakeKeyCombination(int32_t key) { return uint16_t(InputMapperModifiers() | uint8_t(key)); }

// The match is exact: with Shift held, a key bound only without modifiers finds nothing and 0 is
// returned. Keypad Enter is folded into Enter first, so both trigger the same binding.
int CInputMapper::OnKeyDown(int32_t key) {
    K_GUARD_BEGIN
    if (uint8_t(key) == kInputMapperKeypadEnter) key = kInputMapperEnter;
    if (uint16_t* command = m_mapKeyToCmd.FindValue(MakeKeyCombination(key))) return ProcessCommand(*command);
    return 0;
    K_GUARD_END(u"CInputMapper::OnKeyDown")
}

// Same lookup as OnKeyDown, but the command goes to PreProcessCommand.
int CInputMapper::PreOnKeyDown(int32_t key) {
    K_GUARD_BEGIN
    if (uint8_t(key) == kInputMapperKeypadEnter) key = kInputMapperEnter;
    if (uint16_t* command = m_mapKeyToCmd.FindValue(MakeKeyCombination(key))) return PreProcessCommand(*command);
    return 0;
    K_GUARD_END(u"CInputMapper::PreOnKeyDown")
}

// The bare key is tried first so that a release command still ends if a modifier was pressed while
// its key was down. For key 0x1E bound to 59, releasing it with Shift held would otherwise look up
// 0x401E and miss. That path returns 1 whatever the handler returns; other commands need the exact
// combination.
int CInputMapper::OnKeyUp(int32_t key) {
    K_GUARD_BEGIN
    if (uint16_t* bare = m_mapKeyToCmd.FindValue(uint16_t(uint8_t(key)))) {
        if (*bare >= kInputMapperFirstReleaseCommand && *bare <= kInputMapperLastReleaseCommand) {
            ProcessKeyUpCommand(*bare);
            return 1;
        }
    }
    if (uint16_t* command = m_mapKeyToCmd.FindValue(MakeKeyCombination(key))) return ProcessKeyUpCommand(*command);
    return 0;
    K_GUARD_END(u"CInputMapper::OnKeyUp")
}

// Returns 0 and leaves key untouched for a command with no entry. A command whose key was taken
// over by another still returns 1, with key set to 0.
int CInputMapper::GetKeyByCmd(uint16_t command, uint16_t& key) {
    K_GUARD_BEGIN
    const uint16_t* found = m_mapCmdToKey.FindValue(command);
    if (!found) return 0;
    key = *found;
    return 1;
    K_GUARD_END(u"CInputMapper::GetKeyByCmd")
}

// The range is checked before narrowing, or a code such as 0x11E would wrap to 0x1E and be
// reported as A.
int CInputMapper::GetStrByKey(int32_t code, KBasicString& text) {
    K_GUARD_BEGIN
    if (code < 0 || code > 255) return 0;
    const KBasicString* found = m_mapKeyText.FindValue(uint8_t(code));
    if (!found) return 0;
    text = *found;
    return 1;
    K_GUARD_END(u"CInputMapper::GetStrByKey")
}

// Gives the text as of the last CreateCmdToStrMap; after UpdateKeyMapping that must run again for
// the new key to show.
int CInputMapper::GetStrByCmd(uint16_t command, KBasicString& text) {
    K_GUARD_BEGIN
    const KBasicString* found = m_mapCmdToStr.FindValue(command);
    if (!found) return 0;
    text = *found;
    return 1;
    K_GUARD_END(u"CInputMapper::GetStrByCmd")
}

void CInputMapper::CreateCmdToKeyMap() {
    K_GUARD_BEGIN
    m_mapCmdToKey.Clear();
    for (auto it = m_mapKeyToCmd.Begin(); !it.IsEnd(); it.Next()) m_mapCmdToKey.InsertUnique(it.Value(), it.Key());
    K_GUARD_END(u"CInputMapper::CreateCmdToKeyMap")
}

// Prefixes come in the fixed order Ctrl, Alt, Shift, so 0x601E reads "CTRL+SHIFT+A". A key code
// without a name contributes nothing after the prefixes.
void CInputMapper::CreateCmdToStrMap() {
    K_GUARD_BEGIN
    m_mapCmdToStr.Clear();
    for (auto it = m_mapKeyToCmd.Begin(); !it.IsEnd(); it.Next()) {
        const uint16_t key = it.Key();
        KBasicString text;
        if (key & 0x2000) text += u"CTRL+";
        if (key & 0x1000) text += u"ALT+";
        if (key & 0x4000) text += u"SHIFT+";
        if (const KBasicString* name = m_mapKeyText.FindValue(uint8_t(key))) text += *name;
        m_mapCmdToStr.InsertUnique(it.Value(), text);
    }
    K_GUARD_END(u"CInputMapper::CreateCmdToStrMap")
}

// Goes from name to command to combination by scanning m_mapKeyToCmd, so it works without the
// derived maps and follows a rebinding at once. Combination 0x4047 gives "SHIFT-NUM7", or "S-N7"
// in short form. With no binding found the key stays 0, which has no name: text is left empty and
// 0 is returned.
int CInputMapper::KeyStrByCmdStr(const KBasicString& name, KBasicString& text, bool shortForm) {
    const uint16_t* registered = m_mapCmdName.FindValue(name);
    const uint16_t command = registered ? *registered : 0;
    uint16_t key = 0;
    for (auto it = m_mapKeyToCmd.Begin(); !it.IsEnd(); it.Next())
        if (it.Value() == command) {
            key = it.Key();
            break;
        }
    switch (key >> 8) {
        case 0x20: text = shortForm ? u"C-" : u"CTRL-"; break;
        case 0x10: text = shortForm ? u"A-" : u"ALT-"; break;
        case 0x40: text = shortForm ? u"S-" : u"SHIFT-"; break;
        default: text.Empty(); break;
    }
    KHashMap<uint8_t, KBasicString>& names = shortForm ? m_mapKeyShortText : m_mapKeyText;
    const KBasicString* keyName = names.FindValue(uint8_t(key));
    if (!keyName) return 0;
    text += *keyName;
    return 1;
}

int CInputMapper::GetKeyStrByCmdStr(const KBasicString& name, KBasicString& text) {
    K_GUARD_BEGIN
    return KeyStrByCmdStr(name, text, false);
    K_GUARD_END(u"CInputMapper::GetKeyStrByCmdStr")
}

int CInputMapper::GetKeyShortStrByCmdStr(const KBasicString& name, KBasicString& text) {
    K_GUARD_BEGIN
    return KeyStrByCmdStr(name, text, true);
    K_GUARD_END(u"CInputMapper::GetKeyShortStrByCmdStr")
}

// Binds command to key and releases both the command's old key and the key's old command. The old
// key is read from m_mapCmdToKey, so CreateCmdToKeyMap must have run, or the old binding would
// survive in m_mapKeyToCmd. Example: command 5 on 0x1E and 7 on 0x1F; moving 5 to 0x1F leaves 7
// with key 0 and 0x1E unbound.
int CInputMapper::UpdateKeyMapping(uint16_t command, uint16_t key) {
    K_GUARD_BEGIN
    bool hadPrevious = false;
    uint16_t previous = 0;
    if (uint16_t* found = m_mapCmdToKey.FindValue(command)) {
        hadPrevious = true;
        previous = *found;
        m_mapCmdToKey.Erase(command);
    }
    m_mapCmdToKey.InsertUnique(command, key);
    // Stopping at the first match relies on a combination belonging to at most one other command.
    for (auto it = m_mapCmdToKey.Begin(); !it.IsEnd(); it.Next())
        if (it.Key() != command && it.Value() == key) {
            it.Value() = 0;  // that command is left without a key
            break;
        }
    // Both stale entries go before the insert, so the combination is free when its new command is
    // entered. This also covers rebinding a command to the key it already has.
    m_mapKeyToCmd.Erase(key);
    if (hadPrevious) m_mapKeyToCmd.Erase(previous);
    m_mapKeyToCmd.InsertUnique(key, command);
    return 1;
    K_GUARD_END(u"CInputMapper::UpdateKeyMapping")
}
