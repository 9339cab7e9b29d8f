// The local test server from the command line:
//
//   testserver --keys FILE [--table-folder DIR] [--port N] [--scramble]
//              [--no-keepalive] [--identity-permutation] [--idle-timeout S]
//   testserver ... [--record FILE] [--world-sample [--world-gm-level N] [--world-loot-dice] [--world-storekeeper] [--world-battle-team] [--world-look-items] [--world-den-wolf] [--world-elite-wolf] [--world-turn-item] [--world-book-closed] [--world-wolf-fallen [--world-road-guide]] [--tutorial-spawn]] [--close-after MAIN:SUB[:N]] [--keypad-first N]
//              [--login-refuse TYPE:RESULT]
//   testserver --help
//
// FILE holds section [NETWORK] with DISPATCHDESKEY and
// TRANSPORTSCRAMBLETABLE, the same values the client's system configuration
// holds. Listens on 127.0.0.1 only, serves each client in a session of its
// own, performs the dispatch handshake and prints what the newest client
// sends (at most a few lines a second; the rest is counted), until
// interrupted.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoginService.h"
#include "PlatformFileMapping.h"
#include "SessionLockStep.h"
#include "SessionWorld.h"
#include "TestServer.h"

namespace {

// Written from the signal handler and read by the print loop in main, so it has the one type the
// language lets a handler store to plainly; volatile makes the loop read it afresh on each pass.
volatile std::sig_atomic_t g_stop = 0;
// Setting the flag is all that is done in signal context. Stopping the servers and closing the
// record file take locks and do I/O, so main does that after its loop has seen the flag.
void OnSignal(int) { g_stop = 1; }

// Goes to stdout for --help, and to stderr when an argument is unknown or --keys is missing. The
// argument loop in main does not read it, so an option added or changed there has to be changed
// here by hand, the limits and defaults named in the text included.
const char kUsage[] =
    "usage: testserver --keys FILE [--table-folder DIR] [--port N] [--scramble] [--no-keepalive]\n"
    "                  [--identity-permutation] [--idle-timeout S]\n"
    "                  [--login-port N --login-account NAME:PASSWORD [--login-world TEXT] [--login-sample]\n"
    "                   [--login-refuse TYPE:RESULT] [--login-character NAME:TYPE:FACE:HAIR:RRGGBB]]\n"
    "                  [--record FILE] [--world-sample [--world-gm-level N] [--world-loot-dice] [--world-storekeeper] [--world-battle-team] [--world-look-items] [--world-den-wolf] [--world-elite-wolf] [--world-turn-item] [--world-book-closed] [--world-wolf-fallen [--world-road-guide]] [--tutorial-spawn]] [--close-after MAIN:SUB[:N]] [--keypad-first N]\n"
    "                  [--session-sync FILE]\n"
    "       testserver --help\n"
    "\n"
    "  --keys FILE              key file: section [NETWORK] with DISPATCHDESKEY (48 hex digits)\n"
    "                           and TRANSPORTSCRAMBLETABLE (a file of 2048 little-endian words)\n"
    "  --table-folder DIR       folder the table file is relative to (default: the key file's)\n"
    "  --port N                 port on 127.0.0.1 (default: a free one, printed at start)\n"
    "  --scramble               switch block scrambling on in the session setup\n"
    "  --no-keepalive           switch keep-alives off in the session setup\n"
    "  --identity-permutation   hand over the identity main-type permutation\n"
    "  --idle-timeout S         close a session whose client sent nothing for S seconds\n"
    "                           (default 60; 0: never). 256 sessions are open at most: a client\n"
    "                           that comes while all are taken is closed at once\n"
    "  --login-port N           also run the login service on 127.0.0.1:N (0: a free port);\n"
    "                           needs LOGINDESKEY in the key file; its character selection names\n"
    "                           this server's port\n"
    "  --login-account N:P      an account of the login service (repeatable), with one character\n"
    "  --login-world TEXT       the world list text (default \"Sample,0,0,0,Line1\", its one\n"
    "                           branch open)\n"
    "  --login-sample           the sample worlds (every branch status) and characters (pending\n"
    "                           deletion, deletion restriction, rename flag) for every account\n"
    "  --login-character NAME:TYPE:FACE:HAIR:RRGGBB\n"
    "                           a second character of the last --login-account, as the creation\n"
    "                           screen makes it: the character type, the face and hair items and\n"
    "                           the hair colour (three bytes in hex); the first takes the id 100 of\n"
    "                           a first creation (a played session enters it without creating it)\n"
    "  --login-refuse TYPE:RES  refuse every login request of TYPE with result field RES\n"
    "                           (e.g. 4:7: character creation, the name is taken)\n"
    "  --session-sync FILE      a played session's lock step with its client (orvans --session-sync):\n"
    "                           the page both map; \"later\" answers fall due in the client's\n"
    "                           game time\n"
    "  --record FILE            append a line per message a client sends, as it arrives:\n"
    "                           \"game SESSION MAIN SUB HEX\" (the whole message, main type unmapped)\n"
    "                           or \"login SESSION TYPE 0 -\" (login bytes carry the password:\n"
    "                           not written)\n"
    "  --world-sample           enter the client into the sample map once its handshake is\n"
    "                           accepted: the main player (the character's id) on map 0 at\n"
    "                           server (106, 106), a wolf beside it that fights and dies when\n"
    "                           attacked, the sample warp point's map change, and the logout\n"
    "                           requests answered\n"
    "  --keypad-first N         the first key pad's digit order: one of ten (0-9), the later pads\n"
    "                           taking the next ones; without it a run starts at an order taken\n"
    "                           from the clock, so that the pad's digits change from run to run\n"
    "  --world-gm-level N       with --world-sample: the main player is a game master of level N\n"
    "                           (1-255; its game-master commands, such as \"!GameInfo\", act)\n"
    "  --world-loot-dice        with --world-sample: after the wolf's loot notice, a dice round\n"
    "                           for the loot (93/0, 93/1) that nobody wins\n"
    "  --world-storekeeper      with --world-sample: the storekeeper (NPC 32, the storage alone)\n"
    "                           comes with the ferry guide at the end of the elder's talk\n"
    "  --world-battle-team      with --world-sample: the score request (29/7) brings the\n"
    "                           battleground's team, flag and grab point; the lobby request ends it\n"
    "  --world-look-items       with --world-sample: the backpack's fourth page holds a hair dye\n"
    "                           and a pet salve, and a reduction scroll beside them\n"
    "  --world-den-wolf         with --world-sample: a second grey wolf comes out when the\n"
    "                           instance is declined; attacked, it strikes the player down (the revive\n"
    "                           choices), and any choice revives the player where it fell\n"
    "  --world-elite-wolf       with --world-sample: the alpha wolf (NPC 60, an elite monster whose\n"
    "                           target window wears the elite wings) stands beside the grey wolf\n"
    "  --world-turn-item        with --world-sample: the backpack's slot 5 holds the turn item\n"
    "                           \"Wolf Guise\" (1701, class 209)\n"
    "  --world-book-closed      with --world-sample: the monster book is not activated at the entry\n"
    "  --world-wolf-fallen      with --world-sample: a character enters the first time as after\n"
    "                           the grey wolf's fight (the wolf dead, its level's points; entered\n"
    "                           again, the elder by the spawn point): a later feature's start\n"
    "  --world-road-guide       with --world-wolf-fallen: the road guide's shop as after the fight\n"
    "                           (the next walk brings the guide, the one after opens his shop)\n"
    "  --tutorial-spawn         with --world-sample: the entered character plays the offline\n"
    "                           tutorial first (the tutorial player's spawn, 7/4); its completion\n"
    "                           report (7/4) brings the world's spawn (7/0)\n"
    "  --close-after M:S[:N]    close the client's session from the server's side after its\n"
    "                           N-th (default 1st) game message of main type M, sub command S\n";

// The usage text names this value as 60 seconds; --idle-timeout S puts S * 1000 in its place.
constexpr uint32_t kDefaultIdleTimeoutMs = 60000;
// The usage text names this number too, so the two change together.
constexpr size_t kDefaultMaxSessions = 256;

// Lines printed per round at most (a round lasts at least half a second
// once it is full); what is beyond is summed up in one line.
constexpr size_t kLinesPerRound = 40;
// With kLinesPerRound this caps the recv lines at 40 per half second, so 80 a second.
constexpr auto kRound = std::chrono::milliseconds(500);

}  // namespace

// Reads the options, loads the keys, opens the record file and the sync page, starts the game
// server and then the login service, and prints the newest session's messages until a signal
// comes. Returns 0 after --help or an interrupted run, 2 for a command line it can't use, and 1
// when a file, the sync page or a port fails. The locals the callbacks capture by reference are
// declared before the server that calls them.
int main(int argc, char** argv) {
    testserver::Config config;
    // Set before the options are read, so that --identity-permutation can replace it.
    config.permutation = testserver::ScrambledPermutation();
    config.idleTimeoutMs = kDefaultIdleTimeoutMs;
    // Room for many clients at once (a hundred that hold their sessions
    // leave room for a player), each session's record kept small: the
    // record file holds every message, the server's memory only the newest.
    config.maxSessions = kDefaultMaxSessions;
    // Messages beyond what is kept are gone for the print loop, which reports them as "not kept"
    // when it falls behind.
    config.recordMessages = 256;
    // 256 KiB for a session; 256 sessions of that size come to 64 MiB.
    config.recordBytes = size_t(256) << 10;
    std::string keys, tableFolder;
    // Only --login-port sets this. The other --login options fill loginConfig but start no service
    // by themselves.
    bool login = false;
    long loginPort = 0;
    testserver::LoginService::Config loginConfig;
    bool loginSample = false;
    // Remembers that --login-world gave the text, because the default branch state set further
    // down belongs to the default world alone.
    bool customWorld = false;
    std::string recordPath;
    std::string syncPath;
    testserver::SessionWorld::Options world;
    // The key pads' first digit order: from the clock unless given.
    uint32_t keyPadFirst = uint32_t(std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1) % 10);
    // N:M[:K] of whole numbers within their limits; false for anything else.
    auto numbers = [](const std::string& v, size_t least, std::vector<long>* out) {
        // "4:7" gives 4, then 7. The list may be partly filled when the result is false, so
        // callers test the result before they look at it.
        out->clear();
        size_t at = 0;
        // The test is <= so that a colon at the end still yields a part: "4:" comes round with at
        // == 2 == size, finds an empty part and is refused. An empty text is refused the same way
        // on the first pass.
        while (at <= v.size()) {
            const size_t colon = v.find(':', at);
            const std::string part = v.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
            char* end = nullptr;
            const long n = std::strtol(part.c_str(), &end, 10);
            // The empty test is needed because strtol reads nothing from "" and leaves end on the
            // terminator, which looks like success. The range lets through all signed and unsigned
            // 16-bit values; a number too big for long is clamped by strtol and fails here too.
            if (part.empty() || *end != '\0' || n < -32768 || n > 65535) return false;
            out->push_back(n);
            if (colon == std::string::npos) break;
            at = colon + 1;
        }
        // The upper limit is 3 for each caller, so one that wants exactly one or two numbers
        // checks the size itself.
        return out->size() >= least && out->size() <= 3;
    };
    // Left to right, and the first argument that can't be used ends the run. A repeated option
    // replaces its earlier value, except that --login-account and --login-character add an entry
    // each time and --login-refuse keeps one result per type.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves the loop's own index on, so the value is not read again as an option. At the end
        // of the command line it gives an empty string, which the options that need a value then
        // refuse.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--keys") {
            keys = next();
        } else if (a == "--table-folder") {
            tableFolder = next();
        } else if (a == "--port") {
            const std::string v = next();
            char* end = nullptr;
            const long port = std::strtol(v.c_str(), &end, 10);
            // A missing value arrives as "" and would pass the *end test as port 0, so it is
            // refused by itself. The range makes the cast to uint16_t exact.
            if (v.empty() || *end != '\0' || port < 0 || port > 65535) {
                std::fprintf(stderr, "testserver: --port needs a number from 0 to 65535, not '%s'\n", v.c_str());
                return 2;
            }
            config.port = uint16_t(port);
        } else if (a == "--scramble") {
            config.scramble = true;
        } else if (a == "--no-keepalive") {
            config.keepAlive = false;
        } else if (a == "--idle-timeout") {
            const std::string v = next();
            char* end = nullptr;
            const long seconds = std::strtol(v.c_str(), &end, 10);
            // The limit of one day also keeps the product below in range: 86400 * 1000 = 86400000
            // fits in 32 bits.
            if (v.empty() || *end != '\0' || seconds < 0 || seconds > 86400) {
                std::fprintf(stderr, "testserver: --idle-timeout needs seconds from 0 to 86400, not '%s'\n", v.c_str());
                return 2;
            }
            config.idleTimeoutMs = uint32_t(seconds) * 1000u;
        } else if (a == "--login-port") {
            const std::string v = next();
            char* end = nullptr;
            // Kept as a long until the login server's configuration is made; the range check below
            // makes the cast there exact.
            loginPort = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || loginPort < 0 || loginPort > 65535) {
                std::fprintf(stderr, "testserver: --login-port needs a number from 0 to 65535, not '%s'\n", v.c_str());
                return 2;
            }
            login = true;
        } else if (a == "--login-account") {
            const std::string v = next();
            const size_t colon = v.find(':');
            // The name has 1 to 12 characters. Only the first colon divides, so "test:a:b" is the
            // account "test" with the password "a:b". The npos test stands first because the
            // length arithmetic after it needs a real position.
            if (colon == std::string::npos || colon == 0 || colon > 12 || v.size() - colon - 1 > 16) {
                std::fprintf(stderr, "testserver: --login-account needs NAME:PASSWORD (12 and 16 characters at most)\n");
                return 2;
            }
            testserver::LoginAccount account;
            account.name = v.substr(0, colon);
            account.password = v.substr(colon + 1);
            // The id 1001 lies outside the 100-999 range that --login-character hands out, so the
            // two never collide.
            account.characters.push_back(testserver::LoginService::MakeCharacter(u"Hero", 1001, 0, 2));
            loginConfig.accounts.push_back(account);
        } else if (a == "--login-character") {
            // NAME:TYPE:FACE:HAIR:RRGGBB
            const std::string v = next();
            std::vector<std::string> parts;
            // Splits at each colon and keeps empty parts, so "A::1" gives three parts; the count
            // and the content are checked afterwards in one place.
            for (size_t at = 0;;) {
                const size_t colon = v.find(':', at);
                parts.push_back(v.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
                if (colon == std::string::npos) break;
                at = colon + 1;
            }
            // A whole number from 0 to most. The minus sign is refused by hand because strtoul
            // takes "-1" and wraps it round to a huge value instead of failing.
            auto whole = [](const std::string& t, unsigned long most, unsigned long* out) {
                char* end = nullptr;
                *out = std::strtoul(t.c_str(), &end, 10);
                return !t.empty() && *end == '\0' && t[0] != '-' && *out <= most;
            };
            unsigned long type = 0, face = 0, hair = 0;
            // The count is tested first, since the later terms index parts and && stops at the
            // first that fails. The colour must be exactly six hex digits, which the conversion
            // below relies on.
            bool ok = parts.size() == 5 && !parts[0].empty() && parts[0].size() <= 16 && whole(parts[1], 9, &type) &&
                      whole(parts[2], 0xFFFFFFFFul, &face) && whole(parts[3], 0xFFFFFFFFul, &hair) &&
                      parts[4].size() == 6 && parts[4].find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            // The character goes to the last account given, and back() on an empty list is
            // undefined, so an account has to come earlier on the command line.
            if (ok && loginConfig.accounts.empty()) ok = false;
            if (!ok) {
                std::fprintf(stderr, "testserver: --login-character needs NAME:TYPE:FACE:HAIR:RRGGBB (a name of 16 "
                                     "characters at most, the type 0-9, the colour in hex) after --login-account\n");
                return 2;
            }
            // A reference, so the push_back at the end changes the account held in loginConfig and
            // not a copy.
            testserver::LoginAccount& account = loginConfig.accounts.back();
            // The first free id after those already handed out, counted from 100 for each account
            // by itself: with the characters 1001, 100 and 101 the first is passed over and the
            // others raise id to 101 and then 102.
            uint32_t id = 100;
            for (const SLoginPlayerInfo& c : account.characters)
                if (c.dwIDHigh == 0 && c.dwIDLow >= id && c.dwIDLow < 1000) id = c.dwIDLow + 1;
            SLoginPlayerInfo character = testserver::LoginService::MakeCharacter(
                std::u16string(parts[0].begin(), parts[0].end()), id, 0, uint8_t(type));
            character.dwFaceID = uint32_t(face);
            character.dwHairID = uint32_t(hair);
            // Two digits a byte, in the order written: "80ff10" gives 0x80, 0xff, 0x10.
            for (size_t i = 0; i < 3; ++i)
                character.abyHairColor[i] = uint8_t(std::strtoul(parts[4].substr(2 * i, 2).c_str(), nullptr, 16));
            account.characters.push_back(character);
        } else if (a == "--login-sample") {
            // Only noted here and applied after all options are read, so accounts named later on
            // the command line get the sample characters too.
            loginSample = true;
        } else if (a == "--login-refuse") {
            std::vector<long> v;
            // Exactly two numbers. TYPE may not be negative, as it becomes an unsigned key; RESULT
            // may be, and is stored as a signed 16-bit value, so "4:-1" is accepted.
            if (!numbers(next(), 2, &v) || v.size() != 2 || v[0] < 0) {
                std::fprintf(stderr, "testserver: --login-refuse needs TYPE:RESULT (two numbers)\n");
                return 2;
            }
            loginConfig.refusals[uint32_t(v[0])] = int16_t(v[1]);
        } else if (a == "--record") {
            recordPath = next();
            if (recordPath.empty()) {
                std::fprintf(stderr, "testserver: --record needs a file\n");
                return 2;
            }
        } else if (a == "--session-sync") {
            syncPath = next();
            if (syncPath.empty()) {
                std::fprintf(stderr, "testserver: --session-sync needs a file\n");
                return 2;
            }
        } else if (a == "--world-sample") {
            // This and the other world options are only stored here. Their order doesn't matter,
            // and main does not check that those meant to go with --world-sample have it beside
            // them.
            world.spawnSample = true;
        } else if (a == "--world-loot-dice") {
            world.lootDiceRound = true;
        } else if (a == "--world-storekeeper") {
            world.storekeeper = true;
        } else if (a == "--world-battle-team") {
            world.battleTeam = true;
        } else if (a == "--world-look-items") {
            world.lookItems = true;
        } else if (a == "--world-wolf-fallen") {
            world.wolfFallen = true;
        } else if (a == "--world-road-guide") {
            world.roadGuide = true;
        } else if (a == "--world-den-wolf") {
            world.denWolf = true;
        } else if (a == "--world-elite-wolf") {
            world.eliteWolf = true;
        } else if (a == "--world-turn-item") {
            world.turnItem = true;
        } else if (a == "--world-book-closed") {
            world.bookClosed = true;
        } else if (a == "--tutorial-spawn") {
            world.tutorialSpawn = true;
        } else if (a == "--keypad-first") {
            std::vector<long> v;
            // One number only; the range check comes after the size check, so v[0] exists when it
            // is read.
            if (!numbers(next(), 1, &v) || v.size() != 1 || v[0] < 0 || v[0] > 9) {
                std::fprintf(stderr, "testserver: --keypad-first needs an order from 0 to 9\n");
                return 2;
            }
            keyPadFirst = uint32_t(v[0]);
        } else if (a == "--world-gm-level") {
            std::vector<long> v;
            if (!numbers(next(), 1, &v) || v.size() != 1 || v[0] < 1 || v[0] > 255) {
                std::fprintf(stderr, "testserver: --world-gm-level needs a level from 1 to 255\n");
                return 2;
            }
            world.gmLevel = int(v[0]);
        } else if (a == "--close-after") {
            std::vector<long> v;
            // Both forms pass: "7:4" leaves v with two numbers, "7:4:2" with three, and v[2] is
            // read only in the second case. N counts from 1, so 0 is refused.
            if (!numbers(next(), 2, &v) || v[0] < 0 || v[0] > 255 || v[1] < 0 || v[1] > 255 ||
                (v.size() == 3 && v[2] < 1)) {
                std::fprintf(stderr, "testserver: --close-after needs MAIN:SUB[:N] (0-255, N from 1)\n");
                return 2;
            }
            world.closeMain = int(v[0]);
            world.closeSub = int(v[1]);
            // "7:4" closes after the first such message, "7:4:2" after the second.
            world.closeAfter = v.size() == 3 ? int(v[2]) : 1;
        } else if (a == "--login-world") {
            const std::string v = next();
            loginConfig.worldText.assign(v.begin(), v.end());
            customWorld = true;
        } else if (a == "--identity-permutation") {
            config.permutation = testserver::IdentityPermutation();
        } else {
            std::fprintf(stderr, "testserver: unknown argument %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // Tested after the loop, so --help works without a key file.
    if (keys.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // "conf/keys.ini" gives "conf", and a bare "keys.ini" gives the current folder. An explicit
    // --table-folder is left as it is.
    if (tableFolder.empty()) {
        const size_t slash = keys.find_last_of('/');
        tableFolder = slash == std::string::npos ? "." : keys.substr(0, slash);
    }
    std::string error;
    // Writes into config, so it has to come before the server is built and before the login
    // service takes loginKeys from it.
    if (!testserver::LoadKeyFile(keys, tableFolder, &config, &error)) {
        std::fprintf(stderr, "testserver: %s\n", error.c_str());
        return 1;
    }
    // The record file: one line per message, written as it arrives (each
    // line flushed, so a reader can follow it while the server runs).
    std::FILE* record = nullptr;
    if (!recordPath.empty()) {
        // Append mode, so the lines of earlier runs stay and new ones follow them.
        record = std::fopen(recordPath.c_str(), "a");
        if (!record) {
            std::fprintf(stderr, "testserver: cannot write the record file %s\n", recordPath.c_str());
            return 1;
        }
    }
    // The lock step's page (SessionLockStep.h): made here, before the
    // client maps it; the game server is loop 0, the login service loop 1.
    SessionLockStep::SPage* syncPage = nullptr;
    std::shared_ptr<Platform::FileMapping> syncMapping;  // held until the server stops
    if (!syncPath.empty()) {
        // Zeroed: a page left by an earlier run starts empty.
        std::string mapError;
        syncMapping = Platform::FileMapping::MapShared(syncPath, SessionLockStep::kPageBytes, &mapError, true);
        if (!syncMapping) {
            std::fprintf(stderr, "testserver: cannot map the session sync file %s\n", syncPath.c_str());
            return 1;
        }
        // The pointer is good only while syncMapping lives. That is declared before both servers
        // and so is destroyed after them, on the early returns as well.
        syncPage = reinterpret_cast<SessionLockStep::SPage*>(syncMapping->Data());
        config.lockStepPage = syncPage;
        config.lockStepLoop = 0;
    }
    std::mutex recordMutex;
    // Both servers' observers come here and share one FILE. A message takes many separate prints,
    // so the lock is held for the whole line; without it two messages could mix their hex digits.
    // With bytes false the content is left out and only the request type is written.
    auto recordLine = [&](const char* server, uint64_t session, const testserver::Message& m, bool bytes) {
        if (!record) return;
        std::lock_guard<std::mutex> lock(recordMutex);
        if (bytes) {
            std::fprintf(record, "%s %llu %u %u ", server, static_cast<unsigned long long>(session), unsigned(m.mainType()),
                         unsigned(m.subCommand()));
            for (uint8_t b : m.bytes) std::fprintf(record, "%02x", unsigned(b));
            std::fputc('\n', record);
        } else {
            // The first four bytes, lowest first: 05 01 00 00 is 5 + 256 = 261. The top byte is
            // widened to unsigned before its shift, because a value from 0x80 up would run into
            // the sign bit of an int. A message shorter than four bytes is recorded as type 0.
            const uint32_t type = m.bytes.size() >= 4 ? uint32_t(m.bytes[0] | (m.bytes[1] << 8) | (m.bytes[2] << 16) |
                                                                 (uint32_t(m.bytes[3]) << 24))
                                                      : 0;
            std::fprintf(record, "%s %llu %u 0 -\n", server, static_cast<unsigned long long>(session), unsigned(type));
        }
        std::fflush(record);
    };
    config.observer = [&](uint64_t session, const testserver::Message& m) { recordLine("game", session, m, true); };
    // The spawn shows the entered character's look from the login service's
    // records; the service starts after the game server (it names its port).
    std::atomic<testserver::LoginService*> characters{nullptr};
    // Gives false and leaves out untouched while there is no login service, which is the whole run
    // without --login-port and the short time before the service is made. The pointer is atomic
    // because the game server is already running when it is set.
    world.character = [&](uint64_t id, SLoginPlayerInfo& out) {
        testserver::LoginService* service = characters.load();
        return service && service->CharacterById(id, out);
    };
    // Both services start from the same order, which the shared count below then moves on for
    // both.
    world.keyPadFirst = keyPadFirst;
    loginConfig.keyPadFirst = keyPadFirst;
    // One count of pads for both services: the change of password's pad
    // follows the entry's with another order.
    std::atomic<uint32_t> keyPadCount{0};
    world.keyPadCount = &keyPadCount;
    loginConfig.keyPadCount = &keyPadCount;
    // Takes the options as they are now, so everything in world has to be set above this line.
    testserver::SessionWorld sessionWorld(world);
    // Each session plays the character its own handshake entered.
    sessionWorld.Serve(config);
    testserver::Server server(config);
    // Started before the login service is made: with port 0 the real port is known only after
    // this, and the login service has to name it.
    if (!server.Start()) {
        std::fprintf(stderr, "testserver: cannot listen on 127.0.0.1:%u\n", unsigned(config.port));
        return 1;
    }
    // Asks the server for the port, since config.port may still be 0 for a free one.
    std::printf("testserver listening on 127.0.0.1:%u\n", unsigned(server.Port()));
    std::unique_ptr<testserver::LoginService> loginService;
    std::unique_ptr<testserver::Server> loginServer;
    if (login) {
        // The sample replaces the text of --login-world and the characters of every account, those
        // from --login-character included, wherever the options stood on the command line.
        if (loginSample) {
            loginConfig.worldText = testserver::LoginService::SampleWorldText();
            loginConfig.worldStates = testserver::LoginService::SampleWorldStates();
            for (testserver::LoginAccount& account : loginConfig.accounts)
                account.characters = testserver::LoginService::SampleCharacters();
        }
        // The default world's one branch is open: without a state entry the
        // world list shows the world with no branch to enter.
        if (!loginSample && loginConfig.worldStates.empty() && !customWorld)
            loginConfig.worldStates = {{0, 0, 1, 0, 0}};
        loginConfig.loginKeys = config.loginKeys;
        loginConfig.gamePort = server.Port();
        loginService = std::make_unique<testserver::LoginService>(loginConfig);
        // From here on the game server's sessions can look up characters.
        characters.store(loginService.get());
        // A copy, so keys, timeouts, limits and the lock step page are the game server's; what
        // differs is set below.
        testserver::Config loginServerConfig = config;
        loginServerConfig.port = uint16_t(loginPort);
        loginServerConfig.requestHandler = [&](const uint8_t* data, size_t size) { return loginService->Handle(data, size); };
        // Replaces the copied game observer, which would write the bytes of login messages into
        // the record.
        loginServerConfig.observer = [&](uint64_t session, const testserver::Message& m) {
            recordLine("login", session, m, false);
        };
        // config has been through sessionWorld.Serve by now, so the copy may carry the game
        // world's hooks. They are cleared so that login messages go to requestHandler and never
        // reach the world.
        loginServerConfig.reactor = nullptr;
        loginServerConfig.sessionReactor = nullptr;
        loginServerConfig.sessionClosed = nullptr;
        // The copy still says loop 0, which is the game server's place on the page.
        loginServerConfig.lockStepLoop = 1;
        loginServer = std::make_unique<testserver::Server>(loginServerConfig);
        if (!loginServer->Start()) {
            std::fprintf(stderr, "testserver: cannot listen on 127.0.0.1:%ld for the login service\n", loginPort);
            return 1;
        }
        std::printf("login service listening on 127.0.0.1:%u\n", unsigned(loginServer->Port()));
    }
    // The count has to match the loop numbers handed out above: 0 alone, or 0 and 1 with the login
    // service. Done after both servers have started, so a failed start never announces a loop.
    if (syncPage) {
        // The loops take part from here on; the magic last, so a client
        // that sees it sees the count.
        SessionLockStep::Store(syncPage->qwServerLoops, loginServer ? 2 : 1);
        SessionLockStep::Store(syncPage->qwMagic, SessionLockStep::kMagic);
    }
    // stdout is held back when it goes to a pipe or a file, so a reader there sees the port lines
    // now, when both services are up and the page is marked.
    std::fflush(stdout);
    // Until here the default action applies, and an interrupt during the setup simply ends the
    // process.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // 0 stands for no client yet; the first session with another number is announced.
    uint64_t session = 0;
    uint64_t shown = 0;  // sequence of the next message to print
    while (!g_stop) {
        const auto roundStart = std::chrono::steady_clock::now();
        // Wakes for a new session or for messages not yet printed. The time limit brings the loop
        // back to test g_stop even when no client sends anything.
        server.WaitUntil([&](const testserver::Stats& s, const auto&) { return s.session != session || s.messages > shown; },
                         500);
        // Read once and used for the whole round, so the session and the message count belong
        // together.
        const testserver::Stats stats = server.GetStats();
        // Message sequences are counted per session, so the place to print from goes back to 0.
        // Unprinted messages of the earlier session are dropped without a line.
        if (stats.session != session) {
            session = stats.session;
            shown = 0;
            std::printf("client connected: session %llu (%llu open)\n", static_cast<unsigned long long>(session),
                        static_cast<unsigned long long>(stats.openSessions));
        }
        // Only the messages printed are copied out of the server.
        uint64_t next = shown;
        const auto batch = server.ReceivedFrom(session, shown, kLinesPerRound, &next);
        // A gap at the front means the server has already let go of older messages: with shown at
        // 10 and a first sequence of 25, 15 are reported.
        if (!batch.empty() && batch.front().sequence > shown)
            std::printf("(%llu messages not kept)\n", static_cast<unsigned long long>(batch.front().sequence - shown));
        for (const auto& m : batch)
            std::printf("recv route %u main %u sub %u, %zu bytes\n", m.route(), m.mainType(), m.subCommand(), m.bytes.size());
        shown = next;
        // With 100 messages and none shown, the batch prints 0 to 39, "60 messages not shown"
        // follows and the next round starts at 100. Messages may have arrived after stats was
        // read, so shown can already be past stats.messages; the test keeps the unsigned
        // difference from wrapping.
        if (stats.messages > shown) {
            // More arrived than a round prints: skip to the newest.
            std::printf("(%llu messages not shown)\n", static_cast<unsigned long long>(stats.messages - shown));
            shown = stats.messages;
        }
        std::fflush(stdout);
        // Only a full batch waits out the rest of its round, so a quiet client's messages are
        // printed at once. The sleep is cut into 20 ms steps so that an interrupt is noticed
        // quickly.
        if (batch.size() >= kLinesPerRound)
            while (!g_stop && std::chrono::steady_clock::now() < roundStart + kRound)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Both servers stop before the record file is closed, because their observers print to it, and
    // before the locals their callbacks refer to go away at the end of main.
    if (loginServer) loginServer->Stop();
    server.Stop();
    if (record) std::fclose(record);
    return 0;
}
