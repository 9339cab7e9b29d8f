#pragma once
// The step list of a played session: a readable text file kept beside the
// test server (tools/session/*.session), read here into steps for the
// session driver (SessionDriver.h). The form is described in
// docs/played-session.md; in short, one step a line:
//
//     # a comment               blank lines and comments are skipped
//     stage login               a heading: the summary groups the steps under it
//     wait-window KOrvanVerIDDlg
//     click KOrvanVerIDDlg/KEdit#0
//     type "tester"
//     key Enter
//     wait-message login 0 timeout=90
//
// A line is a verb and its arguments, split at spaces; an argument in double
// quotes keeps its spaces (\" and \\ inside). Quotes inside a word (a path's
// "text" segment, Dlg/"Leave game") stay in the word, spaces included. Options "name=value" may
// follow the arguments: timeout=S (seconds of game time, counted in
// passes of the fixed step: this step's limit)
// and what the verb takes (match=... for wait-message). Reading is strict:
// an unknown verb, a wrong count of arguments, an unknown option or a bad
// number is an error that names its line, so a misspelt step never passes
// by doing nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct SSessionStep {
    int32_t nLine = 0;                  // 1-based line of the file
    std::string strStage;               // the stage heading above it ("" before any)
    std::string strVerb;
    std::vector<std::string> vecArgs;
    std::map<std::string, std::string> mapOptions;
    double dTimeoutSeconds = 0.0;       // 0: the driver's default
    std::string strText;                // the line as written (trimmed), for the summary
    std::string strFile;                // the included file it was read from ("" the step list's own)

    // "line 12", or "enter.steps line 12" for a step of an included file.
    std::string Where() const {
        return (strFile.empty() ? std::string("line ") : strFile + " line ") + std::to_string(nLine);
    }

    const std::string* Option(const std::string& name) const {
        auto it = mapOptions.find(name);
        return it == mapOptions.end() ? nullptr : &it->second;
    }
};

// The verbs and what they take (least and most arguments, options besides
// timeout).
struct SSessionVerb {
    const char* pszName;
    int32_t nLeastArgs;
    int32_t nMostArgs;
    const char* pszOptions;  // space-separated option names ("" for none)
    const char* pszHelp;
};
const std::vector<SSessionVerb>& SessionVerbs();

// Reads a step list; false with the reason ("line 12: ...") in *error.
// An "include FILE" line is refused here (the text has no folder): see
// ReadSessionScriptFile.
bool ParseSessionScript(const std::string& text, std::vector<SSessionStep>* steps, std::string* error);
// Reads the step list of a file. An "include FILE" line reads the lines of
// that file (a name beside the including file, letters, digits, '-', '_'
// and '.', no folder) in its place: their steps and the runner's lines, its
// stage headings going on below the include until the next heading. A
// missing file, an include inside itself (at any depth) or an error in the
// included lines stops the reading with the include's line and the
// included file's line ("line 3: enter.steps line 12: ..."). Each step of
// an included file keeps its file's name and line (SSessionStep::Where).
bool ReadSessionScriptFile(const std::string& path, std::vector<SSessionStep>* steps, std::string* error);
// The reading of a text whose includes come from the given reader (a name
// to the file's text; false: no such file): the file reader's and the
// tests' own.
using SessionIncludeReader = std::function<bool(const std::string& name, std::string* text)>;
bool ParseSessionScript(const std::string& text, const SessionIncludeReader& reader, std::vector<SSessionStep>* steps,
                        std::string* error);
// Splits one line into words (quotes kept together, escapes undone); false
// for an unclosed quote.
bool SplitSessionLine(const std::string& line, std::vector<std::string>* words);
// The game states' names that assert-state takes (ISessionClient::GameStateName).
bool IsSessionGameState(const std::string& name);
