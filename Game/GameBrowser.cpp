// The client's program entry. It grows into the full start-up and main loop;
// for now it runs the engine's core start-up.
#include <cstdio>

#include "PlatformPath.h"

int main(int argc, char** argv) {
    Platform::SetGameFolder(Platform::ExecutableFolder());
    std::printf("orvans: engine core start-up\n");
    return 0;
}
