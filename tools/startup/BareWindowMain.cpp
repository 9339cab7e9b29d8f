// The least OpenGL program: an SDL window with a GL 3.3 core context (the
// client's settings), one clear and present, then frames of clear and
// present until its time is up. scripts/startup-cpu measures its main
// thread's CPU from the process's start to the first sample inside
// BareWindowFrame, the same way it measures the client to its first frame
// of the main loop, so that the client's start-up is set against what any
// SDL + GL program pays on the same machine in the same run.
//
//   bare_window [seconds]    (default 1; the window is 1024 x 768)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);
constexpr unsigned kColorBufferBit = 0x00004000;

// One frame: clear and present. Its name is what the measuring script
// looks for on the main thread's stack.
__attribute__((noinline)) void BareWindowFrame(SDL_Window* window, ClearColorFn clearColor, ClearFn clear, int frame) {
    clearColor(0.0f, float(frame % 60) / 60.0f, 0.0f, 1.0f);
    clear(kColorBufferBit);
    SDL_GL_SwapWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare_window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                          SDL_WINDOW_OPENGL);
    if (!window) {
        std::fprintf(stderr, "bare_window: SDL_CreateWindow: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "bare_window: SDL_GL_CreateContext: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    if (!clearColor || !clear) {
        std::fprintf(stderr, "bare_window: no glClear\n");
        return 1;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    const double frequency = double(SDL_GetPerformanceFrequency());
    for (int frame = 0; frame == 0 || double(SDL_GetPerformanceCounter() - start) / frequency < seconds; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        BareWindowFrame(window, clearColor, clear, frame);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
