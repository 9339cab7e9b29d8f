#pragma once
// Starting another program and opening a web page, without a shell: the
// program is started directly (posix_spawn) with its arguments as separate
// strings, so no text of a caller is ever read as shell syntax.
#include <string>
#include <vector>

namespace Platform {

// Starts the program (a bare name is looked up on PATH; a relative path is
// taken from `folder`, or from the working folder when `folder` is empty)
// with the arguments, in `folder`. Does not wait for it unless `exitCode` is
// given, which then receives its exit code. False when it could not be
// started (the reason in ProcessLastError()).
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& folder = std::string(), int* exitCode = nullptr);
// Opens an http or https address with the desktop's opener (xdg-open) as
// one argument. False for any other scheme, an address with a control
// character or space, or when the opener could not be started.
bool OpenUrl(const std::string& url);
// What OpenUrl hands an accepted address to: null for the desktop's opener.
// Returns the opener it replaces (tests install a recording one).
using UrlOpener = bool (*)(const std::string& url);
UrlOpener SetUrlOpener(UrlOpener opener);
// Whether OpenUrl would accept the address.
bool IsOpenableUrl(const std::string& url);
const std::string& ProcessLastError();

}  // namespace Platform
