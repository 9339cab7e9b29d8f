#include "SanitizerReports.h"

#include "TestPaths.h"

std::string LeakRecordsOfOurs(const std::string& output) {
    // Frames of ours always carry a file name (every target keeps line
    // tables). A frame without one is not counted even when it names a
    // program of ours: the address of a library that has been unloaded by
    // then (a graphics driver is) is named after whatever mapping lies near
    // it, the client's among them.
    static const char* const kOurSources[] = {"kengine/",          "korvansgameplay/", "platform/src/",
                                              "platform/inc/",     "platform/mapping/", "transport/src/",
                                              "transport/inc/",    "Game/GameBrowser", "tools/treebuilder/",
                                              "tools/testserver/", "tools/session/"};
    std::string ours;
    size_t at = output.find("leak of ");
    while (at != std::string::npos) {
        size_t next = output.find("leak of ", at + 1);
        const size_t summary = output.find("SUMMARY: ", at);
        const size_t end = next < summary ? next : summary;
        const std::string record = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        for (const char* mark : kOurSources)
            if (record.find(mark) != std::string::npos) {
                ours += record;
                break;
            }
        at = next;
    }
    return ours;
}

std::string SanitizerProgramEnvironment() {
#ifdef KORVANS_TEST_TSAN
    // The sanitizer's option parser takes a quoted value, so the file's
    // path may hold spaces (not a quote).
    return "TSAN_OPTIONS=\"${TSAN_OPTIONS:+$TSAN_OPTIONS }suppressions='" +
           (KorvansSourceDir() / "tools" / "sanitize" / "tsan.supp").string() + "'\" ";
#else
    return std::string();
#endif
}

std::string SanitizerErrors(const std::string& output) {
    std::string found;
    // A report from its first line to the end of its summary line (or of
    // the output, when it was cut short).
    for (const char* head : {"ERROR: AddressSanitizer", "WARNING: ThreadSanitizer"})
        for (size_t at = output.find(head); at != std::string::npos; at = output.find(head, at + 1)) {
            const size_t summary = output.find("SUMMARY: ", at);
            const size_t end = summary == std::string::npos ? std::string::npos : output.find('\n', summary);
            found += output.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        }
    for (size_t at = output.find("runtime error:"); at != std::string::npos; at = output.find("runtime error:", at + 1)) {
        const size_t begin = output.rfind('\n', at);
        const size_t end = output.find('\n', at);
        found += output.substr(begin == std::string::npos ? 0 : begin + 1,
                               end == std::string::npos ? std::string::npos : end + 1 - (begin == std::string::npos ? 0 : begin + 1));
    }
    return found;
}
