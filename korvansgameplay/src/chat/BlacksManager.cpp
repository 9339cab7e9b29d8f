/*
 * Keeps the player's black list and moves it between chat commands, server answers and on-screen
 * messages. AddBlackAsk and DelBlackAsk check a name against the local list, then send a request
 * at once or ask through a message box; neither touches the list itself. The list changes when an
 * answer reaches ProcRecvBlackCommand, which passes it to the add, delete or full-list handler.
 * The full list is accepted only while the local one is empty, so it has to come before single
 * additions. The manager owns its entries, and hooks set at load answer lookups by id or name.
 */
#include "chat/BlacksManager.h"

#include <new>
#include <string_view>

#include "base/KPlayerFace.h"
#include "base/MainPlayerHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "ui/KOrvansWindowManager.h"

REGISTER_KSINGLETON(CBlacksManager);

// The black list for the areas below the player (base/MainPlayerHooks.h).
namespace {
// The comma expression stores both lookups and ends in true just to give the constant a value. The
// lambdas ask for the singleton on each call, so they can be set before it exists; until then
// nobody counts as blacklisted.
const bool g_bBlackListHooksSet = (SMainPlayerHooks::s_pfnBlackListedId = [](uint64_t id) {
    return CBlacksManager::Exists() && CBlacksManager::Instance()->FindBlack(id) >= 0;
}, SMainPlayerHooks::s_pfnBlackListedName = [](const KBasicString& name) {
    return CBlacksManager::Exists() && CBlacksManager::Instance()->FindBlackByName(name) >= 0;
}, true);

constexpr uint8_t kBlackMainType = 27;
constexpr uint32_t kBoxMessageType = 24;

template <class... A>
void BlackMessage(uint32_t id, const A&... args) {
    // Without the string manager the message is dropped and the caller carries on.
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, args...);
}

template <class... A>
void BlackLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// A name field of a payload: up to 'units' UTF-16 units that must hold a
// terminator. False (nothing read) when the field is cut or unterminated.
bool ReadNameField(CMessageReader& message, int32_t units, KBasicString& out) {
    // This covers the whole field up front, so the loop below can index its bytes without further
    // checks.
    if (!message.Has(size_t(units) * 2)) return false;
    const uint8_t* p = message.Current();
    std::u16string name;
    bool terminated = false;
    for (int32_t i = 0; i < units; ++i) {
        // Units are put together low byte first, so neither the buffer's alignment nor the host's
        // byte order matters: 0x41 0x00 gives u'A'.
        const char16_t c = char16_t(p[2 * i] | (p[2 * i + 1] << 8));
        if (c == 0) {
            terminated = true;
            break;
        }
        name += c;
    }
    if (!terminated) return false;
    // The full field is skipped, not just the characters before the terminator; otherwise the next
    // list entry would be read from the padding.
    message.Skip(size_t(units) * 2);
    out.Assign(name.data(), int32_t(name.size()));
    return true;
}

// The trailing name of 27/0 and 27/1: whatever the payload holds from the
// offset on, at most 17 units, terminated within it.
bool ReadTrailingName(CMessageReader& message, KBasicString& out) {
    // The division drops an odd last byte: 9 bytes left give 4 units, room for three characters
    // and the terminator.
    const int32_t units = int32_t(std::min<size_t>(message.Remaining() / 2, CBlacksManager::kNameFieldUnits));
    return units > 0 && ReadNameField(message, units, out);
}

bool IsOwnName(const KBasicString& name) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Without a main player no name counts as the player's own.
    return main && main.GetName() == name;
}
}  // namespace

CBlacksManager::~CBlacksManager() {
    // The vector holds plain pointers, so the entries have to be freed one by one.
    for (SBlackData* entry : m_vecBlacks) delete entry;
    m_vecBlacks.Resize(0);
}

// Linear search that returns the index or -1. On a miss *out keeps its old value, so test the
// index before using it. The entry stays owned by the list and its pointer dies with DelBlack.
int32_t CBlacksManager::FindBlack(uint64_t uid, SBlackData** out) const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecBlacks.Count(); ++i)
        if (m_vecBlacks[i] && m_vecBlacks[i]->m_qwUID == uid) {
            if (out) *out = m_vecBlacks[i];
            return i;
        }
    return -1;
    K_GUARD_END(u"CBlacksManager::FindBlack")
}

// Names must match exactly, letter case included; the first match wins.
int32_t CBlacksManager::FindBlackByName(const KBasicString& name, SBlackData** out) const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecBlacks.Count(); ++i)
        if (m_vecBlacks[i] && m_vecBlacks[i]->m_strName.View() == name.View()) {
            if (out) *out = m_vecBlacks[i];
            return i;
        }
    return -1;
    K_GUARD_END(u"CBlacksManager::FindBlackByName")
}

// Returns 0, or -1 for an index outside the list, which is logged and leaves *out alone. The
// result is a status here, unlike in the two searches above, which return a position.
int CBlacksManager::GetBlack(int32_t index, SBlackData** out) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= m_vecBlacks.Count()) {
        BlackLog(LOG_ERROR, u"CPlayerBlacksInfo::GetBlack() Index=%d\n", index);
        return -1;
    }
    if (out) *out = m_vecBlacks[index];
    return 0;
    K_GUARD_END(u"CBlacksManager::GetBlack")
}

// Changes the local list without sending anything. Returns 0 when added, 1 when the uid is already
// listed and 8 when memory runs out. Duplicates are judged by uid alone, not by name.
int CBlacksManager::AddBlack(uint64_t uid, const KBasicString& name) {
    K_GUARD_BEGIN
    if (FindBlack(uid) >= 0) return 1;
    auto* entry = new (std::nothrow) SBlackData();
    if (!entry) {
        BlackLog(LOG_ERROR, u"CPlayerBlacksInfo::AddBlack() pBlackData=NULL\n");
        return 8;
    }
    entry->m_strName = name;
    entry->m_qwUID = uid;
    m_vecBlacks.PushBack(entry);
    // The version rises only after a real change, here and in DelBlack; the early returns leave it
    // as it was.
    ++m_nListVersion;
    return 0;
    K_GUARD_END(u"CBlacksManager::AddBlack")
}

int CBlacksManager::DelBlack(const KBasicString& name) {
    K_GUARD_BEGIN
    const int32_t at = FindBlackByName(name);
    // 6 is also the result code that S2CDelBlack reads as a name not on the list.
    if (at < 0) return 6;
    // The entry is freed while its index still points at it; after EraseAt the same index would
    // mean another entry or none.
    delete m_vecBlacks[at];
    m_vecBlacks.EraseAt(at);
    ++m_nListVersion;
    return 0;
    K_GUARD_END(u"CBlacksManager::DelBlack")
}

// Sends one add (sub 0) or delete (sub 1) request. A name that is empty or too long is refused
// with -1 before a message is built.
int CBlacksManager::SendRequest(uint8_t sub, const KBasicString& name) {
    K_GUARD_BEGIN
    const int32_t length = name.Length();
    if (length < 1 || length > kMaxNameUnits) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, kBlackMainType, sub);
    message.WriteU8(0);
    message.WriteU8(uint8_t(length));
    message.WriteU16(0);
    // The name field has a fixed width, so the rest is filled with zeros: "Ann" goes out with
    // length 3, its three characters and then zero units up to the end of the field.
    for (int32_t i = 0; i < kNameFieldUnits; ++i) message.WriteU16(i < length ? uint16_t(name.c_str()[i]) : 0);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CBlacksManager::SendRequest")
}

int CBlacksManager::C2SAddBlack(const KBasicString& name) { K_GUARD_BEGIN return SendRequest(0, name);  K_GUARD_END(u"CBlacksManager::C2SAddBlack") }
int CBlacksManager::C2SDelBlack(const KBasicString& name) { K_GUARD_BEGIN return SendRequest(1, name);  K_GUARD_END(u"CBlacksManager::C2SDelBlack") }

int CBlacksManager::AskBox(uint32_t stringId, uint16_t code, const KBasicString& name) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // A box that is already engaged keeps its question and its pending name. The result is 0 in
    // that case too, so 0 does not prove that a box was opened.
    if (!main || main.IsMessageBoxEngaged()) return 0;
    main.SetMessageBoxPending(1);
    // The name is kept in the manager because the box gets just a code that tells adding from
    // deleting.
    m_strPendingName = name;
    KOrvansWindowManager::MessageBox(stringId, name, nullptr, 0, kBoxMessageType, main.Get(),
                                     &KPlayerFace::MessageDlgCallBack, 1, 1, 1, 0, code, 0, nullptr, 0, 0.0f, 0, 0, 0);
    return 0;
    K_GUARD_END(u"CBlacksManager::AskBox")
}

// Checks run from the name itself to the list, and the first that fails shows its message and
// returns -1. A result of 0 means that the checks passed, not that the name is on the list: the
// entry appears once S2CAddBlack handles the server's answer.
int CBlacksManager::AddBlackAsk(const KBasicString& name, int32_t sendAtOnce) {
    K_GUARD_BEGIN
    if (name.IsEmpty()) return BlackMessage(50603), -1;
    if (name.Length() > kMaxNameUnits) return BlackMessage(50604), -1;
    if (IsOwnName(name)) return BlackMessage(50606), -1;
    if (FindBlackByName(name) >= 0) return BlackMessage(50605, name), -1;
    // The list may hold exactly kMaxBlackCount entries, so a full list already refuses the next
    // one.
    if (GetBlackListCount() >= kMaxBlackCount) return BlackMessage(50608, kMaxBlackCount), -1;
    if (sendAtOnce) {
        C2SAddBlack(name);
        return 0;
    }
    return AskBox(50602, kAddBoxCode, name);
    K_GUARD_END(u"CBlacksManager::AddBlackAsk")
}

int CBlacksManager::DelBlackAsk(const KBasicString& name, int32_t sendAtOnce) {
    K_GUARD_BEGIN
    if (name.IsEmpty()) return BlackMessage(50603), -1;
    if (name.Length() > kMaxNameUnits) return BlackMessage(50604), -1;
    // The opposite of the test in AddBlackAsk: a name must be listed to be deleted.
    if (FindBlackByName(name) < 0) return BlackMessage(50611, name), -1;
    if (sendAtOnce) {
        C2SDelBlack(name);
        return 0;
    }
    return AskBox(50612, kDelBoxCode, name);
    K_GUARD_END(u"CBlacksManager::DelBlackAsk")
}

// Returns 1 when the text was one of the two commands, even if its name was then refused, and 0
// when the caller should treat it as other text.
int CBlacksManager::ProcessChannelCmd(const KBasicString& text) {
    K_GUARD_BEGIN
    const std::u16string_view view = text.View();
    const size_t space = view.find(u' ');
    // A command word without a space after it is not taken as a command. With a space but no name
    // it is taken, and the empty name gets its message from the Ask method.
    if (space == std::u16string_view::npos) return 0;
    const std::u16string_view command = view.substr(0, space);
    // Only the first space splits the text, so "/AddBlackList Ann Lee" asks for the name "Ann
    // Lee".
    const std::u16string_view rest = view.substr(space + 1);
    KBasicString argument;
    argument.Assign(rest.data(), int32_t(rest.size()));
    if (command == u"/AddBlackList") {
        AddBlackAsk(argument, 1);
        return 1;
    }
    if (command == u"/DelBlackList") {
        DelBlackAsk(argument, 1);
        return 1;
    }
    return 0;
    K_GUARD_END(u"CBlacksManager::ProcessChannelCmd")
}

// ---- receiving ----------------------------------------------------------------

int CBlacksManager::ProcRecvBlackCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() == 0) return -1;
    switch (byCmdType) {
    case 0: return S2CAddBlack(message);
    case 1: return S2CDelBlack(message);
    case 2: return S2CUpdateAllBlack(message);
    default:
        BlackLog(LOG_ERROR, u"CBlacksManager::ProcRecvBlackCommand() byFunType=%d\n", int32_t(byCmdType));
        return -1;
    }
    K_GUARD_END(u"CBlacksManager::ProcRecvBlackCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Blacks, CBlacksManager, ProcRecvBlackCommand);

// 27/0: [1] result, [4..11] uid, [12..] the name (payload offsets).
int CBlacksManager::S2CAddBlack(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t result = 0;
    uint64_t uid = 0;
    KBasicString name;
    // The reads stop at the first one that fails. The name is required for every result code,
    // refusals included, as several messages show it. A payload of 20 bytes leaves 8 after the
    // uid, so a name of up to three characters.
    if (!message.Seek(1) || !message.ReadU8(result) || !message.Seek(4) || !message.ReadU64(uid) ||
        !ReadTrailingName(message, name)) {
        BlackLog(LOG_ERROR, u"CBlacksManager::S2CAddBlack() payload of %d bytes without its name\n",
                 int32_t(message.Size()));
        return -1;
    }
    switch (result) {
    case 0:
        // The server's yes can still fail locally, on a listed uid or lack of memory; the player
        // then sees the failure message instead of the success one.
        if (AddBlack(uid, name) != 0) {
            BlackMessage(50609);
        } else {
            BlackMessage(50610, name);
        }
        return 0;
    case 1: BlackMessage(50605, name); return 0;
    case 2: BlackMessage(50608, kMaxBlackCount); return 0;
    case 3: BlackMessage(50606); return 0;
    case 4: BlackMessage(50607, name); return 0;
    case 5: BlackMessage(50615); return 0;
    case 8: BlackMessage(50609); return 0;
    default:
        BlackLog(LOG_ERROR, u"CBlacksManager::S2CAddBlack() result=%d\n", int32_t(result));
        BlackMessage(50609);
        return 0;
    }
    K_GUARD_END(u"CBlacksManager::S2CAddBlack")
}

// 27/1: [1] result, [4..] the name.
int CBlacksManager::S2CDelBlack(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t result = 0;
    KBasicString name;
    // A delete answer carries no uid, so the name starts at offset 4 and is the key for the
    // removal.
    if (!message.Seek(1) || !message.ReadU8(result) || !message.Seek(4) || !ReadTrailingName(message, name)) {
        BlackLog(LOG_ERROR, u"CBlacksManager::S2CDelBlack() payload of %d bytes without its name\n",
                 int32_t(message.Size()));
        return -1;
    }
    switch (result) {
    case 0:
        // The name may be missing from the local list although the server agreed; that counts as a
        // failure.
        if (DelBlack(name) == 0)
            BlackMessage(50614, name);
        else
            BlackMessage(50613);
        return 0;
    case 6: BlackMessage(50611, name); return 0;
    case 8: BlackMessage(50613); return 0;
    default:
        BlackLog(LOG_ERROR, u"CBlacksManager::S2CDelBlack() result=%d\n", int32_t(result));
        BlackMessage(50613);
        return 0;
    }
    K_GUARD_END(u"CBlacksManager::S2CDelBlack")
}

// 27/2: [2] n, n entries of 42 bytes from [4]. The whole payload is checked
// before any entry is taken: 4 + 42n bytes at least, every name terminated.
int CBlacksManager::S2CUpdateAllBlack(CMessageReader& message) {
    K_GUARD_BEGIN
    if (GetBlackListCount() != 0) {
        // The handler fills a list and does not merge, so entries already present make it refuse
        // the whole message.
        BlackLog(LOG_ERROR, u"CBlacksManager::S2CUpdateAllBlack() Init not EMPTY, size=%d\n", GetBlackListCount());
        return -1;
    }
    uint8_t n = 0;
    if (!message.Seek(2) || !message.ReadU8(n)) {
        BlackLog(LOG_ERROR, u"CBlacksManager::S2CUpdateAllBlack() payload of %d bytes\n", int32_t(message.Size()));
        return -1;
    }
    if (n == 0 || n > kMaxBlackCount) {
        BlackLog(LOG_DEBUG, u"CBlacksManager::S2CUpdateAllBlack() update size=%d\n", int32_t(n));
        return -1;
    }
    // An entry is 8 bytes of uid and 17 units of name, 42 bytes. Three entries need 4 + 126 = 130
    // bytes; a longer payload is accepted and its tail ignored.
    if (message.Size() < 4 + size_t(n) * kListEntryBytes) {
        BlackLog(LOG_ERROR, u"CBlacksManager::S2CUpdateAllBlack() %d entries need %d bytes, %d came\n", int32_t(n),
                 int32_t(4 + n * kListEntryBytes), int32_t(message.Size()));
        return -1;
    }
    struct SEntry {
        uint64_t uid;
        KBasicString name;
    };
    // Entries are decoded into a local list first, so a bad name in the last one still leaves the
    // black list empty.
    KVector<SEntry> entries;
    message.Seek(4);
    for (int32_t i = 0; i < n; ++i) {
        SEntry* entry = entries.PushBackEmpty();
        if (!message.ReadU64(entry->uid) || !ReadNameField(message, kNameFieldUnits, entry->name)) {
            BlackLog(LOG_ERROR, u"CBlacksManager::S2CUpdateAllBlack() entry %d has no terminated name\n", i);
            return -1;
        }
    }
    // AddBlack refuses a uid that came twice; the loop then ends with -1 and the entries before it
    // stay in the list.
    for (const SEntry& entry : entries)
        if (AddBlack(entry.uid, entry.name) != 0) return -1;
    return 0;
    K_GUARD_END(u"CBlacksManager::S2CUpdateAllBlack")
}
