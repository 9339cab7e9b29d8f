#pragma once
// The launcher gate of the program entry: the client may only be started by
// the launcher (its three space-separated fields, or "OrvansLauncher"), or,
// for development, with a scene name such as "S035R000". Anything else
// starts the launcher "ZuLauncher.exe" in "..\Game" instead and ends the
// program with exit code 0, before any window exists.
#include <string>

#include "core/KBasicString.h"

// Whether the command line lets the client run: at least two space
// characters (a split into three fields), exactly "OrvansLauncher", or at
// least five characters with 'S' first and 'R' fifth (upper case only).
bool LauncherGateAllows(const KBasicString& commandLine);
// Whether the command line is a scene name for a development start (not the
// launcher's fields or line): such a start ends by itself after a short scene.
bool IsTestStartScene(const KBasicString& commandLine);

// Starts the launcher: "ZuLauncher.exe" in the game tree's "..\Game", no
// arguments. False (logged to standard error by the caller) when it could
// not be started.
using LauncherStarter = bool (*)();
bool StartLauncher();
// The starter the program entry uses (tests install a counting one).
extern LauncherStarter g_pfnStartLauncher;

// The gate as the entry applies it: true to run; false after starting the
// launcher once through g_pfnStartLauncher.
bool ApplyLauncherGate(const KBasicString& commandLine);
