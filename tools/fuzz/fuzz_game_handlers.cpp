// The bridge's handlers of world objects, actors, items, trade, missions,
// DNA, deity keys, the monster book, mob control, PvP, guides, system and
// game-master messages take any payload: each answers with a result, never
// reads past what it was given and never ends the program.
//
// Input (GameHandlerFuzzSupport.h): the main type, the sub command, one byte
// naming the payload's object, then the payload; every input in a world of
// its own. The corpus has a seed for every sub command the handlers know
// (docs/network.md, "Fuzzing the handlers").
#include <cstdint>

#include "GameHandlerFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One opened bridge for the run (opening one starts a network thread);
    // the pawns are new for every input.
    static GameHandlerFuzz::SBridge* bridge = new GameHandlerFuzz::SBridge();
    GameHandlerFuzz::RunInput(bridge->bridge, data, size);
    return 0;
}
