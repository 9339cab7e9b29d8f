/*
 * Keeps the handlers of server messages by main type and receiver name, and gives them shared ways
 * to report a message they can't process. Registering records every request in one list and
 * attaches the first handler of each name in a second; lookups read only the second, while the
 * start-up check is meant for the first. Each attach raises a generation number, by which the
 * dispatcher knows that a handler it kept must be looked up again. The reporting functions write
 * their line and return -1 for the handler to pass on.
 */
#include "bridge/GameMessage.h"

#include "core/KException.h"

#include <string_view>

#include "core/KBasicString.h"
#include "core/LogManager.h"
#include "base/StringInfoManager.h"
#include "GameMessageDispatchState.h"

namespace game_message_dispatch {

const SGameMessageDispatch* g_pCurrent = nullptr;
// Starts above 0 because the dispatcher's entries start with generation 0, meaning nothing kept;
// the first message of a type thus always leads to a lookup.
uint64_t g_uAttachedGeneration = 1;

}  // namespace game_message_dispatch

namespace {

// Compares the characters, not the addresses, so equal names from different files match. Null
// equals the empty name.
bool SameReceiverName(const char16_t* a, const char16_t* b) {
    return std::u16string_view(a ? a : u"") == std::u16string_view(b ? b : u"");
}

}  // namespace

std::vector<GameMessageReceivers::SAttached>& GameMessageReceivers::List() {
    // Built on first use: registrars of other files may attach before this
    // file's own statics would have been built.
    static std::vector<SAttached> list;
    return list;
}

// Holds duplicates too: registering one name twice for a main type gives two entries here and one
// in List(), which is how CheckRoutes can tell.
std::vector<GameMessageReceivers::SAttached>& GameMessageReceivers::Registrations() {
    static std::vector<SAttached> registrations;
    return registrations;
}

const std::vector<GameMessageReceivers::SAttached>& GameMessageReceivers::Attached() { K_GUARD_BEGIN return List();  K_GUARD_END(u"GameMessageReceivers::Attached") }

const std::vector<GameMessageReceivers::SAttached>& GameMessageReceivers::Registered() { K_GUARD_BEGIN return Registrations();  K_GUARD_END(u"GameMessageReceivers::Registered") }

void GameMessageReceivers::Register(uint8_t mainType, const char16_t* receiver, GameMessageReceiverFn call) {
    K_GUARD_BEGIN
    Registrations().push_back({mainType, receiver, call});
    // A second registration of one name does not replace the first: the
    // start-up check reports it, and the first stays the handler.
    if (!Find(mainType, receiver)) Attach(mainType, receiver, call);
    K_GUARD_END(u"GameMessageReceivers::Register")
}

// Takes out the oldest matching registration only, and leaves the attached handler in place;
// detaching is done by Attach with a null call.
void GameMessageReceivers::Withdraw(uint8_t mainType, const char16_t* receiver) {
    K_GUARD_BEGIN
    std::vector<SAttached>& registrations = Registrations();
    for (auto it = registrations.begin(); it != registrations.end(); ++it) {
        if (it->mainType == mainType && SameReceiverName(it->receiver, receiver)) {
            registrations.erase(it);
            // The erase has invalidated the iterator, so the loop must not go on.
            return;
        }
    }
    K_GUARD_END(u"GameMessageReceivers::Withdraw")
}

uint64_t GameMessageReceivers::AttachedGeneration() { return game_message_dispatch::g_uAttachedGeneration; }

// Replaces, adds or, with a null call, removes the handler of a name, and returns the one that was
// attached before, so that a caller can put it back later. The name is kept as a pointer, so its
// text must outlive the entry.
GameMessageReceiverFn GameMessageReceivers::Attach(uint8_t mainType, const char16_t* receiver, GameMessageReceiverFn call) {
    K_GUARD_BEGIN
    ++game_message_dispatch::g_uAttachedGeneration;
    std::vector<SAttached>& list = List();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->mainType != mainType || !SameReceiverName(it->receiver, receiver)) continue;
        const GameMessageReceiverFn previous = it->call;
        if (call)
            it->call = call;
        else
            list.erase(it);
        return previous;
    }
    if (call) list.push_back({mainType, receiver, call});
    return nullptr;
    K_GUARD_END(u"GameMessageReceivers::Attach")
}

const SGameMessageDispatch* GameMessageReceivers::CurrentDispatch() { return game_message_dispatch::g_pCurrent; }

// The caller keeps the returned pointer and passes it back in when its handler is done, so that
// nested dispatches unwind in order. Only the pointer is stored: the dispatch must live until
// then.
const SGameMessageDispatch* GameMessageReceivers::EnterDispatch(const SGameMessageDispatch* dispatch) {
    const SGameMessageDispatch* previous = game_message_dispatch::g_pCurrent;
    game_message_dispatch::g_pCurrent = dispatch;
    return previous;
}

// Attach keeps one entry for each main type and name, so the first match is the only one. Null
// makes DispatchMessage drop the message.
GameMessageReceiverFn GameMessageReceivers::Find(uint8_t mainType, const char16_t* receiver) {
    K_GUARD_BEGIN
    for (const SAttached& a : List())
        if (a.mainType == mainType && SameReceiverName(a.receiver, receiver)) return a.call;
    return nullptr;
    K_GUARD_END(u"GameMessageReceivers::Find")
}

// With appendSubCommand, the text "Unknown " and sub-command 7 give "Unknown 7". The fatal report
// ignores that flag and logLevel, and is the only kind that uses line.
int GameMessageReceivers::ReportUnknownSubCommand(EUnknownSubCommand kind, const char16_t* text, uint8_t byCmdType,
                                              bool appendSubCommand, int logLevel, int line) {
    K_GUARD_BEGIN
    if (!text) text = u"";
    switch (kind) {
    case eUnknownSub_DebugLine:
        if (DebugMessageLevel != kDebugMessageLevelOff) {
            KBasicString shown;
            if (appendSubCommand)
                shown.sprintf(u"%s%d", text, int32_t(byCmdType));
            else
                shown = KBasicString(text);
            CStringInfoManager::Instance()->ShowGameMessage(shown.c_str());
        }
        break;
    case eUnknownSub_LogLine:
        if (appendSubCommand)
            CLogManager::Instance()->LogMessage(logLevel, kLogCategory, u"%s%d\n", text, int32_t(byCmdType));
        else
            CLogManager::Instance()->LogMessage(logLevel, kLogCategory, u"%s\n", text);
        break;
    case eUnknownSub_Silent:
        break;
    case eUnknownSub_FatalReport:
        // The server's word alone must not end the client: reported, and
        // the message is dropped.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"(%s:%d) %s byCmdType=%d, message dropped\n",
                                            u"src\\GameClientBridge", line, *text ? text : u"Fatal error!!", int32_t(byCmdType));
        break;
    }
    return -1;
    K_GUARD_END(u"GameMessageReceivers::ReportUnknownSubCommand")
}

// A handler that reads 8 bytes at offset 4 of a 10-byte payload gets here through PayloadHolds
// with length 10 and needed 12.
int GameMessageReceivers::DropShortPayload(const char16_t* receiver, uint8_t byCmdType, int32_t length, int32_t needed) {
    K_GUARD_BEGIN
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s byCmdType=%d payload of %d bytes, %d needed, message dropped\n",
                                        receiver ? receiver : u"", int32_t(byCmdType), length, needed);
    return -1;
    K_GUARD_END(u"GameMessageReceivers::DropShortPayload")
}

int GameMessageReceivers::DropUnbuiltReceiver(const char16_t* receiver, uint8_t mainType, uint8_t byCmdType, int32_t length) {
    K_GUARD_BEGIN
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, u"%s not built yet: yMainFuncType[%d] byCmdType[%d] %d bytes dropped\n",
                                        receiver ? receiver : u"", int32_t(mainType), int32_t(byCmdType), length);
    return -1;
    K_GUARD_END(u"GameMessageReceivers::DropUnbuiltReceiver")
}

// For use inside a handler: name and main type come from the running dispatch. Outside one, the
// line shows an empty name and main type 0.
int GameMessageReceivers::DropUnbuiltReceiver(uint8_t byCmdType, const CMessageReader& message) {
    K_GUARD_BEGIN
    const SGameMessageDispatch* dispatch = game_message_dispatch::g_pCurrent;
    return DropUnbuiltReceiver(dispatch ? dispatch->receiver : u"", dispatch ? dispatch->mainType : 0, byCmdType,
                               int32_t(message.Remaining()));
    K_GUARD_END(u"GameMessageReceivers::DropUnbuiltReceiver")
}
