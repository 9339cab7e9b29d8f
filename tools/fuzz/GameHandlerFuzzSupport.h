#pragma once
// The world of the game-handler fuzz target (fuzz_game_handlers.cpp), kept
// in a header so the tests run inputs through the same steps and read the
// same list of main types.
//
// An input is: the main type itself, the sub command, one byte whose low
// two bits name the payload's object (1 the main player, 2 another player,
// 3 an NPC; 0 leaves the id as it is), then the payload. Bit 3 of that byte
// sends the message in the wrong state: before the main player is in the
// world (on the character list, or after it left), no main player is set
// and id 1 names no pawn. A main type that
// is not in kMainTypes is not dispatched. Each input gets pawns of its own:
// a message that destroys or unbinds a fuzz pawn leaves the next input's
// world whole. The main player has what a spawned one has before its first
// message: its item areas (the backpack's pages, the storage) owned by it,
// and the item manager they ask.
//
// A fatal error raised while an input is handled is a finding: RunInput
// prints it (the fatal text and the handlers it passed) and aborts, so
// libFuzzer keeps the input and the corpus replay fails on it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "items/ItemManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace GameHandlerFuzz {

// The main types the target dispatches, in main-type order.
inline constexpr uint8_t kMainTypes[] = {3,  7,  8,  9,  20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                                         36, 37, 38, 39, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
                                         53, 54, 55, 56, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 73,
                                         74, 75, 76, 77, 78, 79, 81, 82, 83, 85, 86, 87, 90, 92, 93, 94, 95, 96};

inline bool Dispatched(uint8_t mainType) {
    for (uint8_t m : kMainTypes)
        if (m == mainType) return true;
    return false;
}

// The item mall (main type 28) has two editions: bit 2 of the object byte
// picks the region edition (ENABLENEWIBSHOPUI on) for the input.
inline constexpr uint8_t kMallMainType = 28;
inline constexpr uint8_t kRegionMallBit = 4;
// The pets (main type 82) run with their feature on; bit 2 of the object
// byte turns the fusion messages on too.
inline constexpr uint8_t kPetMainType = 82;
inline constexpr uint8_t kPetFuseBit = 4;
// Bit 3 of the object byte: no main player in the world.
inline constexpr uint8_t kNoMainPlayerBit = 8;

// The bytes before the payload.
inline constexpr size_t kHeadBytes = 3;

class NullSender : public IGameMessageSender {
public:
    bool IsOpen() const override { return true; }
    int Put(const uint8_t*, int32_t) override { return 0; }
    void Flush() override {}
};

// A player pawn outside the object system that counts as live.
class FuzzPlayer : public KPlayerBase {
public:
    explicit FuzzPlayer(bool main) {
        m_bDestroyed = 0;
        m_bMainPlayer = main ? 1 : 0;
        // The item areas, as the login record's first step makes them.
        if (main) InitItem();
    }
};

// An NPC pawn outside the object system that counts as live.
class FuzzNPC : public KNPCBase {
public:
    FuzzNPC() { m_bDestroyed = 0; }
};

// The opened bridge the inputs go through, its messages to the server
// dropped, and the window manager with the NPC menu. It keeps nothing of one input for the next: every input binds
// pawns of its own (SPawns).
struct SBridge {
    SBridge() {
        bridge.Open();
        bridge.SetSender(&sender);
        // Every game layout holds the NPC menu (0x402), the holder of the
        // talking NPC that the NPC talk answers report to; without it they
        // stop the program on purpose (a layout fault). The run's world
        // holds it too, hidden, and the deity-key state window with its DNA
        // board page, which the DNA messages drive.
        // Windows are made by class name: the class table first.
        KObject::SystemStaticInit();
        // The item manager the backpack's look-ups ask (no tables: every
        // item id is unknown, as an id the server made up would be).
        CItemManager::Instance();
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        const SLayoutRecord layout{{8, 16, 24, 16, 16, 8, 8, 8, 8, 0}};
        windows->SetDlgSize(1, &layout);
        windows->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 330, 440, 2, 1, 1);
        MakeDeityKeyStateWindow(windows);
    }
    // The state window (263) with its key page, a DNA board page of the
    // full child list, the close button and both tabs.
    static void MakeDeityKeyStateWindow(KWindowManager* windows) {
        KDialogBase* dlg = windows->CreateKDialog(u"KOrvanDeityKeyStateDlg", 0, 0, 560, 528, 2, 0, 1);
        if (!dlg) return;
        dlg->AddClientWindow(u"KDeityKeyPage", 8, 60, 544, 460, 0, 1);
        KWindowBase* page = dlg->AddClientWindow(u"KDeityKeyDNAViewPage", 8, 60, 544, 460, 0, 0);
        if (page) {
            for (int32_t i = 0; i < 7; ++i) page->AddClientWindow(u"KButton", 330, 20 * i, 60, 24, 0, 1);
            page->AddClientWindow(u"KOrvanRichEditor", 332, 148, 186, 150, 0, 1);
            page->AddClientWindow(u"KScrollBar", 520, 148, 15, 150, 0, 1);
            page->AddClientWindow(u"KSimplePicture", 0, 0, 320, 330, 0, 1);
            for (int32_t i = 0; i < 10; ++i) page->AddClientWindow(u"KDNAOrbSubWin", 0, 0, 32, 32, 0, 1);
            for (int32_t i = 0; i < 17; ++i) page->AddClientWindow(u"KSimplePicture", 0, 0, 10, 10, 0, 1);
            page->AddClientWindow(u"KButton", 516, 4, 20, 20, 0, 1);
            page->InitWindow();
        }
        for (int32_t i = 0; i < 3; ++i) dlg->AddClientWindow(u"KButton", 10 + 50 * i, 30, 40, 20, 0, 1);
        dlg->InitWindow();
        dlg->ShowWindow(1, 0);
    }
    SBridge(const SBridge&) = delete;
    SBridge& operator=(const SBridge&) = delete;

    NullSender sender;
    GameClientBridge bridge;
};

// One input's world: the main player bound as id 1, another player as 2 and
// an NPC as 3, and nothing else bound. The main player pointer is the
// world's for its lifetime only.
struct SPawns {
    // Without the main player (withMain false) id 1 stays unbound and no
    // main player is set, as before the world is entered.
    explicit SPawns(GameClientBridge& b, bool withMain = true) : bridge(b) {
        bridge.UnBindAllKActor();
        KPlayerBase::s_pMainPlayer = withMain ? &main : nullptr;
        if (withMain) bridge.BindKActor(1, 0, &main);
        bridge.BindKActor(2, 0, &other);
        bridge.BindKActor(3, 0, &npc);
    }
    ~SPawns() {
        bridge.UnBindAllKActor();
        if (KPlayerBase::s_pMainPlayer == &main) KPlayerBase::s_pMainPlayer = nullptr;
    }
    SPawns(const SPawns&) = delete;
    SPawns& operator=(const SPawns&) = delete;

    GameClientBridge& bridge;
    FuzzPlayer main{true};
    FuzzPlayer other{false};
    FuzzNPC npc;
};

// The object registry's sweep period (KObject::RoutineWork: the destroyed
// objects are deleted once this much frame time has gathered).
inline constexpr double kSweepPeriodSeconds = 10.0;

// Deletes the objects destroyed so far (KObject::Destroy only marks them),
// as the game's sweep does between frames: just past a period is handed
// to the routine work, so the sweep runs once and its clock stays near 0.
inline void CollectDestroyed() {
    KObject::RoutineWork(kSweepPeriodSeconds + 0.001 - KObject::GetRoutineWorkClock());
}

// One input through the bridge in a world of its own: the handler's result,
// or kNoReceiver for an input too short to name a message or of a main type
// not dispatched. The objects the input destroyed (its pawns' head info and
// emitters among them) are collected after it, as a frame's end would have
// them collected in the game: nothing of one input piles up for the next.
// An exception the handler lets out (a fatal error) leaves through here.
inline int DispatchInput(GameClientBridge& bridge, const uint8_t* data, size_t size) {
    if (size < kHeadBytes || !Dispatched(data[0])) return kNoReceiver;
    const uint8_t mainType = data[0];
    const uint8_t sub = data[1];
    std::vector<uint8_t> payload(data + kHeadBytes, data + size);
    if ((data[2] & 3) && payload.size() >= 8) {
        payload[0] = uint8_t(data[2] & 3);
        for (size_t i = 1; i < 8; ++i) payload[i] = 0;
    }
    int result = kNoReceiver;
    {
        auto pawns = std::make_unique<SPawns>(bridge, !(data[2] & kNoMainPlayerBit));
        CMessageReader reader(payload.data(), payload.size());
        // The feature switches of the input's edition, put back however the
        // handler leaves.
        CSysFunctionManager* switches = CSysFunctionManager::Instance();
        CFunctionOption edition{};
        if (switches->m_pFunctionOption) edition = *switches->m_pFunctionOption;
        if (mainType == kPetMainType) {
            edition.SetValue(FO_ENABLEPETSYS, 1);
            edition.SetValue(FO_ENABLEPETFUSE, (data[2] & kPetFuseBit) ? 1 : 0);
        } else if (mainType == kMallMainType) {
            edition.SetValue(FO_ENABLENEWIBSHOPUI, (data[2] & kRegionMallBit) ? 1 : 0);
        }
        const bool ownSwitches = mainType == kPetMainType || mainType == kMallMainType;
        struct SSwitchScope {
            CSysFunctionManager* switches;
            CFunctionOption* previous;
            ~SSwitchScope() { switches->m_pFunctionOption = previous; }
        } scope{switches, switches->m_pFunctionOption};
        if (ownSwitches) switches->m_pFunctionOption = &edition;
        result = bridge.DispatchMessage(mainType, sub, reader);
    }
    CollectDestroyed();
    return result;
}

// What handling one input came to: the handler's result, and the report of
// a fatal error raised on the way (empty when none was).
struct SOutcome {
    int result = kNoReceiver;
    std::string fatal;
};

inline std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out.push_back(c < 0x80 ? char(c) : '?');
    return out;
}

// DispatchInput with the fatal errors caught: the exception history names
// the fatal text and every guarded function it passed on its way out.
inline SOutcome HandleInput(GameClientBridge& bridge, const uint8_t* data, size_t size) {
    SOutcome outcome;
    ResetExceptionHistory();
    try {
        outcome.result = DispatchInput(bridge, data, size);
    } catch (const char16_t* text) {
        outcome.fatal = Narrow(GetExceptionHistory());
        if (text) outcome.fatal += " / " + Narrow(text);
    } catch (...) {
        outcome.fatal = "an exception that is no wide text: " + Narrow(GetExceptionHistory());
    }
    if (!outcome.fatal.empty()) {
        CollectDestroyed();
        outcome.fatal = "main type " + std::to_string(data[0]) + " sub command " + std::to_string(data[1]) +
                        " raised a fatal error: " + outcome.fatal;
    }
    ResetExceptionHistory();
    return outcome;
}

// The target's step: a fatal error is a finding, printed, and the run aborts.
inline int RunInput(GameClientBridge& bridge, const uint8_t* data, size_t size) {
    const SOutcome outcome = HandleInput(bridge, data, size);
    if (!outcome.fatal.empty()) {
        std::fprintf(stderr, "fuzz_game_handlers: FINDING: %s\n", outcome.fatal.c_str());
        std::fflush(stderr);
        std::abort();
    }
    return outcome.result;
}

}  // namespace GameHandlerFuzz
