/*
 * Starts other programs with posix_spawn and hands web addresses to the desktop. An address is
 * checked first, then goes to an installed opener or, without one, to xdg-open by way of
 * StartProgram. The reason for a failure found here is kept in a string that each thread has for
 * itself, so it must be read on the thread that made the call.
 */
#include "PlatformProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace Platform {

namespace {

std::string& ProcessError() {
    static thread_local std::string error;
    return error;
}

}  // namespace

const std::string& ProcessLastError() { return ProcessError(); }

// True means that the program was started, not that it succeeded. With a null exitCode the call
// returns without waiting; otherwise it blocks until the child ends.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                  int* exitCode) {
    ProcessError().clear();
    if (program.empty()) {
        ProcessError() = "no program named";
        return false;
    }
    std::filesystem::path path(program);
    if (path.is_relative() && !folder.empty()) path = std::filesystem::path(folder) / path;
    const std::string file = path.string();
    std::vector<char*> argv;
    std::vector<std::string> storage;
    storage.reserve(arguments.size() + 1);
    storage.push_back(file);
    // All strings are in place before a pointer to one is taken: a vector that grew afterwards
    // would move them and leave argv dangling.
    for (const std::string& argument : arguments) storage.push_back(argument);
    for (std::string& text : storage) argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && ((__GLIBC__ > 2) || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
#endif
    pid_t child = 0;
    // A bare name is looked up on PATH; a path is taken as it is.
    const bool bare = program.find('/') == std::string::npos && folder.empty();
    const int result = bare ? posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ)
                            : posix_spawn(&child, file.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        // posix_spawn returns the error number itself, so the text comes from result and not from
        // errno.
        ProcessError() = "could not start " + file + ": " + std::strerror(result);
        return false;
    }
    int status = 0;
    if (exitCode) {
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }
    // Not waited for; reaped here when it has already ended.
    waitpid(child, &status, WNOHANG);
    return true;
}

bool IsOpenableUrl(const std::string& url) {
    const bool http = url.rfind("http://", 0) == 0 && url.size() > 7;
    const bool https = url.rfind("https://", 0) == 0 && url.size() > 8;
    if (!http && !https) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

namespace {
UrlOpener g_pfnUrlOpener = nullptr;
}  // namespace

UrlOpener SetUrlOpener(UrlOpener opener) {
    UrlOpener previous = g_pfnUrlOpener;
    g_pfnUrlOpener = opener;
    return previous;
}

bool OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        ProcessError() = "not an http or https address";
        return false;
    }
    if (g_pfnUrlOpener) return g_pfnUrlOpener(url);
    // The address is a single argv entry with no shell in between, so characters such as & and ;
    // have no special meaning.
    return StartProgram("xdg-open", {url});
}

}  // namespace Platform
