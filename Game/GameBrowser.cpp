// The client's program entry. It grows into the full start-up and main loop;
// for now it runs the engine's core start-up.
#include <cstdio>

#include "KMemory.h"
#include "PlatformPath.h"

int main(int argc, char** argv) {
    // No leak report at exit, and the chunks stay: static destructors still
    // free their blocks after main.
    KMemory::SetShutdownOptions(false, false, "memoryLeak.log");
    Platform::SetGameFolder(Platform::ExecutableFolder());
    std::printf("orvans: engine core start-up\n");
    KMemory::Shutdown();
    return 0;
}
