#include "engine/LauncherGate.h"

#include <cstdio>

#include "PlatformPath.h"
#include "PlatformProcess.h"

LauncherStarter g_pfnStartLauncher = &StartLauncher;

bool LauncherGateAllows(const KBasicString& commandLine) {
    if (commandLine.IsEmpty()) return false;
    KBasicString fields[3];
    if (KParseWideStringToToken(commandLine.c_str(), fields, u' ', 3) == 3) return true;
    if (commandLine == u"OrvansLauncher") return true;
    const std::u16string_view text = commandLine.View();
    return text.size() >= 5 && text[0] == u'S' && text[4] == u'R';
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
