/*
 * Lets the program go on with a launcher command line or a test scene line; otherwise
 * ApplyLauncherGate calls g_pfnStartLauncher, when set, and returns false.
 */
#include "engine/LauncherGate.h"

#include <cstdio>

#include "PlatformPath.h"
#include "PlatformProcess.h"

LauncherStarter g_pfnStartLauncher = &StartLauncher;

namespace {

bool LauncherLine(const KBasicString& commandLine) {
    if (commandLine.IsEmpty()) return false;
    KBasicString fields[3];
    return KParseWideStringToToken(commandLine.c_str(), fields, u' ', 3) == 3 || commandLine == u"OrvansLauncher";
}

}  // namespace

bool IsTestStartScene(const KBasicString& commandLine) {
    if (LauncherLine(commandLine)) return false;
    const std::u16string_view text = commandLine.View();
    // Matches by position: "S123R" passes, with S at 0 and R at 4, whatever stands between or
    // after. The size test must come first, since text[4] needs five characters.
    return text.size() >= 5 && text[0] == u'S' && text[4] == u'R';
}

bool LauncherGateAllows(const KBasicString& commandLine) {
    return LauncherLine(commandLine) || IsTestStartScene(commandLine);
}

bool StartLauncher() {
    const std::filesystem::path folder = Platform::ResolveGamePath(u"..\\Game");
    if (Platform::StartProgram("ZuLauncher.exe", {}, folder.string())) return true;
    std::fprintf(stderr, "orvans: %s\n", Platform::ProcessLastError().c_str());
    return false;
}

bool ApplyLauncherGate(const KBasicString& commandLine) {
    if (LauncherGateAllows(commandLine)) return true;
    if (g_pfnStartLauncher) g_pfnStartLauncher();
    return false;
}
