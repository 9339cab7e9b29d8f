/*
 * Turns the text of a step list into a vector of steps, stopping at the first line it cannot
 * accept with the reason in the error string. The public readers end in ParseTop, which clears the
 * output and hands the text to ParseLines; that trims each line, splits it into words, finds the
 * verb in the table, peels options off the end and checks what is left. An include runs ParseLines
 * again on the other file's text, sharing the step vector, the current stage and the stack of
 * names being read. On failure the steps read before the bad line stay in the vector, so go by the
 * return value.
 */
#include "SessionScript.h"

#include "SessionImage.h"

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <sstream>

// The table drives the general checks: least and most arguments, the space-separated options a
// verb accepts, and the help text quoted when the argument count is wrong. Limits on the values
// themselves are separate checks in ParseLines, so a new verb with a restricted argument needs an
// entry here and a check there; one that is not a step also needs a `continue` there.
const std::vector<SSessionVerb>& SessionVerbs() {
    // Built once on the first call and constant from then on, which is why FindVerb can hand out
    // pointers into it.
    static const std::vector<SSessionVerb> verbs = {
        {"stage", 1, 1, "", "stage NAME: a heading for the steps below it"},
        {"include", 1, 1, "", "include FILE: the lines of the step list FILE beside this one, here"},
        {"server", 1, 8, "", "server OPTION...: test server options the runner adds (not a step)"},
        {"launcher", 1, 1, "", "launcher LINE: the client's launcher line (not a step; default OrvansLauncher)"},
        {"allow-log", 1, 1, "", "allow-log TEXT: an ERROR line holding TEXT is expected (not a step)"},
        {"blank-picture", 1, 1, "",
         "blank-picture PACKAGE.OBJECT[,PACKAGE.OBJECT...]: the tree is written with those pictures fully transparent (not a step)"},
        {"tree", 1, 4, "", "tree OPTION...: tree builder options the runner adds, e.g. --region 6 (not a step)"},
        {"publish-helper", 1, 1, "",
         "publish-helper APPKEY: the runner puts the stand-in publishing helper into the tree with that application "
         "key (not a step)"},
        {"wait-window", 1, 2, "", "wait-window DIALOG [shown|hidden]: a dialog of the layout by its class"},
        {"click", 1, 2, "until", "click PATH [right|shift] [until=TEXT]: the centre of a shown control, as the mouse clicks it (shift: with the left Shift key held)"},
        {"double-click", 1, 1, "", "double-click PATH: two clicks, the second a double click"},
        {"click-at", 3, 4, "", "click-at PATH X Y [right]: a left (or right) click at X, Y from the shown control's top-left corner"},
        {"drag", 2, 2, "", "drag PATH PATH: the left button pressed on the first control, the mouse moved to the second, let go there"},
        {"hover", 1, 1, "", "hover PATH: the mouse moved onto the control's centre (from just outside it), until a tip shows"},
        {"wheel", 2, 2, "", "wheel PATH N: the mouse over a control, N wheel notches (negative: toward you)"},
        {"type", 1, 1, "", "type TEXT: typed text, to the window with the focus"},
        {"compose", 1, 1, "cursor",
         "compose TEXT [cursor=N]: the input method's composition (\"\" ends it), to the window with the focus"},
        {"key", 1, 8, "hold", "key NAME... [hold=N]: each key pressed and let go (Enter, Escape, Tab, Up, A, F1, LeftShift+G, ...); held N passes"},
        {"click-ground", 2, 3, "", "click-ground X Y [Z]: a left click on the world point (Z: the player's height)"},
        {"wait-message", 3, 3, "match", "wait-message game|login MAIN SUB [match=HEX]: the next such message"},
        {"screenshot", 1, 1, "", "screenshot NAME: the next drawn frame to Screenshots/session-NN-NAME.jpg"},
        {"assert-visible", 1, 1, "share tolerance", "assert-visible PATH [share=0.2] [tolerance=16]: the window changes at least that share of its pixels (by more than the tolerance) against the frame drawn without it"},
        {"assert-shot", 1, 1, "tolerance share mask", "assert-shot NAME [tolerance=48] [share=0.02] [mask=\"X,Y,W,H ...\"]: the next frame against the reference NAME.png beside the step list"},
        {"assert-text", 2, 2, "part", "assert-text PATH TEXT [part=1]: the control (or a row or child of it) shows the text (with part: a text that holds it)"},
        {"assert-no-text", 2, 2, "", "assert-no-text PATH TEXT: it does not (checked once)"},
        {"assert-rows", 2, 2, "", "assert-rows PATH N: the list holds N rows"},
        {"assert-focus", 1, 1, "", "assert-focus PATH: the control has the keyboard focus"},
        {"assert-button", 2, 2, "", "assert-button PATH enabled|disabled: the shown button is in that state (a start button that waits for a choice)"},
        {"frames", 1, 1, "", "frames N: let N frames pass"},
        {"pace", 1, 1, "", "pace on|off: whether each pass takes at least the fixed step of wall-clock time (default on)"},
        {"assert-state", 1, 1, "", "assert-state start|login|spawn|playing|logout|tutorial|shutdown: the game is in that state (waits for it)"},
        {"wait-player", 1, 1, "", "wait-player NAME: another player of that name is spawned within the say range of the main player"},
        {"close-window", 0, 0, "", "close-window: the window's close button"},
        {"end", 0, 0, "", "end: the client ends by itself"},
    };
    return verbs;
}

// The comparison is exact, case included. The same names are spelled out in the assert-state help
// and in its error message in ParseLines, so the three lists change together.
bool IsSessionGameState(const std::string& name) {
    for (const char* state : {"start", "login", "spawn", "playing", "logout", "tutorial", "shutdown"})
        if (name == state) return true;
    return false;
}

bool SplitSessionLine(const std::string& line, std::vector<std::string>* words) {
    words->clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // '#' starts a comment just where a word would begin; inside a word it is an ordinary
        // character, so `KEdit#0` stays whole.
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        // A word that starts with a quote is a quoted text (its quotes go);
        // a quote inside a word is kept (the paths' "text" segments).
        bool quoted = line[i] == '"';
        // `Dlg/"Leave game" right` gives the two words `Dlg/"Leave game"` and `right`: the first
        // quote comes after other characters, so it turns 'inner' on, the space is kept, and the
        // second quote turns it off again.
        bool inner = false;  // inside a path's quoted segment (spaces kept)
        if (quoted) ++i;
        while (i < line.size()) {
            const char c = line[i];
            // The closing quote ends the word at once, so `""` yields an empty word that still
            // counts as an argument.
            if (quoted && c == '"') {
                quoted = false;
                ++i;
                break;
            }
            // In a quoted word a backslash passes the next character through as it is: `\"` gives
            // a quote and `\\` one backslash, while `\n` gives the letter n, not a line break. In
            // an unquoted word, quoted segments included, backslashes are ordinary characters.
            if (quoted && c == '\\' && i + 1 < line.size()) {
                word += line[i + 1];
                i += 2;
                continue;
            }
            if (!quoted && c == '"') inner = !inner;
            if (!quoted && !inner && (c == ' ' || c == '\t')) break;
            word += c;
            ++i;
        }
        // The line ran out inside a quoted segment or a quoted word. Words split before this point
        // are still in *words, so they mean nothing when the result is false.
        if (inner) return false;
        if (quoted) return false;
        // A quoted word must be followed by a blank or the end of the line; otherwise `"a"b` would
        // quietly turn into two words.
        if (i < line.size() && line[i] != ' ' && line[i] != '\t') return false;  // "text"more
        words->push_back(word);
    }
    return true;
}

namespace {

// Case counts: `Click` is not `click`. Null for an unknown verb, which ParseLines reports with its
// line.
const SSessionVerb* FindVerb(const std::string& name) {
    for (const SSessionVerb& v : SessionVerbs())
        if (name == v.pszName) return &v;
    return nullptr;
}

bool OptionAllowed(const SSessionVerb& verb, const std::string& name) {
    // timeout is taken by every verb and so is not listed in the table.
    if (name == "timeout") return true;
    // Both the list and the name are padded with spaces so that whole names match: `tol` is not
    // found in ` tolerance share mask `. An empty name would match the two spaces of an empty
    // list; the caller's `eq == 0` test keeps one from getting here.
    const std::string list = std::string(" ") + verb.pszOptions + " ";
    return list.find(" " + name + " ") != std::string::npos;
}

// Both limits are inclusive, and *out is written only on success, so a refused value leaves the
// caller's number as it was.
bool ReadNumber(const std::string& text, double least, double most, double* out) {
    // Without this an empty text would pass as 0, since strtod returns 0 and leaves 'end' on the
    // terminating null.
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Anything after the number refuses it, so `12x` fails. The range test is written as a negated
    // "inside" because a NaN compares false with both limits: this form refuses it, where `value <
    // least || value > most` would let it through.
    if (*end != '\0' || !(value >= least && value <= most)) return false;
    *out = value;
    return true;
}

// The '\r' goes from the end as well: files are opened in binary mode, so a CRLF line arrives with
// it and the last word would otherwise carry it. A line of blanks gives "".
std::string Trimmed(const std::string& line) {
    size_t b = 0, e = line.size();
    while (b < e && (line[b] == ' ' || line[b] == '\t')) ++b;
    while (e > b && (line[e - 1] == ' ' || line[e - 1] == '\t' || line[e - 1] == '\r')) --e;
    return line.substr(b, e - b);
}

}  // namespace

namespace {

// An included file's name: letters, digits, '-', '_' and '.', not starting
// with a dot (no folder, no way up).
bool PlainFileName(const std::string& name) {
    // The leading-dot test also rules out "..", and with no slash among the accepted characters
    // the name cannot leave the folder it is joined to.
    if (name.empty() || name[0] == '.' || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.'))
            return false;
    return true;
}

// The includes being read, outermost first: an include of one of them is a loop.
bool ParseLines(const std::string& text, const std::string& file, const SessionIncludeReader& reader,
                std::vector<std::string>& reading, std::string& stage, std::vector<SSessionStep>* steps,
                std::string* error) {
    // Counts lines of this text alone; an include starts its own count at 1 in the nested call.
    int32_t lineNumber = 0;
    size_t at = 0;
    // Returns false so that callers can write `return fail(...)`. It reads lineNumber by
    // reference, so the message names the line being read at that moment.
    auto fail = [&](const std::string& why) {
        *error = (file.empty() ? "line " : file + " line ") + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    // `<=` lets the last line be read when no newline ends the text; `at` is then set to size + 1,
    // which stops the loop. A text that ends in a newline gets one more, empty line, which is
    // skipped like a blank one.
    while (at <= text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = Trimmed(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() + 1 : end + 1;
        ++lineNumber;
        std::vector<std::string> words;
        if (!SplitSessionLine(line, &words)) return fail("a quote is not closed");
        // Blank and comment lines end here, after they were counted, so the numbers in messages
        // match those of an editor.
        if (words.empty()) continue;
        const SSessionVerb* verb = FindVerb(words[0]);
        if (!verb) return fail("unknown step '" + words[0] + "'");
        SSessionStep step;
        step.nLine = lineNumber;
        step.strFile = file;
        step.strVerb = words[0];
        step.strText = line;
        // Options are the trailing name=value words (a quoted argument that
        // holds '=' stays an argument only before them, so texts with '='
        // are written in quotes and come before any option).
        size_t last = words.size();
        // Works from the last word back to the first that is no option; `last > 1` keeps the verb
        // out of it. For `click Dlg/"Leave game" until="Main menu"` the word `until="Main menu"`
        // becomes the option until with the value `Main menu`, last drops from 3 to 2, and the
        // path, having no '=', ends the loop and is the one argument.
        while (last > 1) {
            const std::string& w = words[last - 1];
            const size_t eq = w.find('=');
            if (eq == std::string::npos || eq == 0) break;
            const std::string name = w.substr(0, eq);
            bool plainName = true;
            for (char c : name)
                if (!((c >= 'a' && c <= 'z') || c == '-')) plainName = false;
            // A name with anything but lowercase letters and '-' ends the options, so `A=1` stays
            // an argument.
            if (!plainName) break;
            if (!OptionAllowed(*verb, name)) return fail("'" + step.strVerb + "' takes no option '" + name + "'");
            if (step.mapOptions.count(name)) return fail("option '" + name + "' twice");
            std::string value = w.substr(eq + 1);
            // name="a value with spaces": the quotes are the writing's, not the value's.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            step.mapOptions[name] = value;
            --last;
        }
        // The words between the verb and the first option. The count test below is what makes the
        // fixed vecArgs indexes further down valid.
        step.vecArgs.assign(words.begin() + 1, words.begin() + std::ptrdiff_t(last));
        const int32_t count = int32_t(step.vecArgs.size());
        if (count < verb->nLeastArgs || count > verb->nMostArgs)
            return fail("'" + step.strVerb + "' takes " +
                        (verb->nLeastArgs == verb->nMostArgs ? std::to_string(verb->nLeastArgs)
                                                             : std::to_string(verb->nLeastArgs) + " to " +
                                                                   std::to_string(verb->nMostArgs)) +
                        " arguments, not " + std::to_string(count) + " (" + verb->pszHelp + ")");
        // The one number stored in the step itself; without the option it stays 0, the driver's
        // default.
        if (const std::string* t = step.Option("timeout"))
            if (!ReadNumber(*t, 0.1, 3600.0, &step.dTimeoutSeconds))
                return fail("timeout needs seconds from 0.1 to 3600, not '" + *t + "'");
        // Scratch for the range checks below. The values checked with it are not kept: the step
        // goes on with its arguments and options as text, and whoever runs it converts them again.
        double number = 0.0;
        // A heading makes no step; it changes the shared stage, which is copied into the steps
        // that follow.
        if (step.strVerb == "stage") {
            stage = step.vecArgs[0];
            continue;
        }
        if (step.strVerb == "include") {
            const std::string& name = step.vecArgs[0];
            if (!PlainFileName(name))
                return fail("include takes a file beside the step list (letters, digits, '-', '_', '.'), not '" + name +
                            "'");
            // An empty std::function tests false; this is the case of the overload that takes no
            // reader.
            if (!reader) return fail("include needs the step list's file (ReadSessionScriptFile)");
            // 'reading' holds the files still open, not those already done, so including the same
            // file twice in a row is allowed while a includes b includes a is refused. As no name
            // can be open twice, the recursion ends.
            for (const std::string& open : reading)
                if (open == name) return fail("include " + name + " inside itself");
            std::string included;
            if (!reader(name, &included)) return fail("include: no step list " + name + " beside this one");
            reading.push_back(name);
            std::string why;
            // The included steps go straight into the same vector, in place of the include line.
            // Passing 'stage' by reference is what lets a heading in the included file go on below
            // the include.
            const bool read = ParseLines(included, name, reader, reading, stage, steps, &why);
            // Taken off before the result is looked at, so the stack is back to this file's own on
            // either outcome.
            reading.pop_back();
            // Puts this line in front of the inner message; each level of nesting adds one more
            // prefix.
            if (!read) return fail(why);
            continue;
        }
        // The runner's lines (tools/session/run-session reads them).
        if (step.strVerb == "server" || step.strVerb == "launcher" || step.strVerb == "allow-log" ||
            step.strVerb == "blank-picture" || step.strVerb == "tree" || step.strVerb == "publish-helper")
            continue;
        // The runner's lines have left the loop by now, with verb, argument count and option names
        // checked. What remains becomes a step unless a check below refuses it. Where the second
        // argument is optional, `count == 2` must come before vecArgs[1] is read.
        if (step.strVerb == "wait-window" && count == 2 && step.vecArgs[1] != "shown" && step.vecArgs[1] != "hidden")
            return fail("wait-window takes shown or hidden, not '" + step.vecArgs[1] + "'");
        if (step.strVerb == "pace" && step.vecArgs[0] != "on" && step.vecArgs[0] != "off")
            return fail("pace takes on or off, not '" + step.vecArgs[0] + "'");
        if (step.strVerb == "assert-button" && step.vecArgs[1] != "enabled" && step.vecArgs[1] != "disabled")
            return fail("assert-button takes enabled or disabled, not '" + step.vecArgs[1] + "'");
        if (step.strVerb == "click" && count == 2 && step.vecArgs[1] != "right" && step.vecArgs[1] != "shift")
            return fail("click takes 'right', 'shift' or nothing after the path, not '" + step.vecArgs[1] + "'");
        if (step.strVerb == "click" && count == 2 && step.vecArgs[1] == "shift" && step.Option("until"))
            return fail("a shift click takes no until=");
        if (step.strVerb == "wait-message") {
            if (step.vecArgs[0] != "game" && step.vecArgs[0] != "login")
                return fail("wait-message names the game or the login server, not '" + step.vecArgs[0] + "'");
            if (!ReadNumber(step.vecArgs[1], 0, 255, &number) || !ReadNumber(step.vecArgs[2], 0, 255, &number))
                return fail("wait-message needs a main type and a sub command from 0 to 255");
            // Spaces and underscores are dropped as separators, then the rest is read in pairs:
            // `0A .. ff` becomes `0A..ff`, which is a byte, a wildcard and a byte. A half wildcard
            // such as `0.` is refused. The stripped text serves this check alone; the option keeps
            // what was written.
            if (const std::string* m = step.Option("match")) {
                std::string hex;
                for (char c : *m)
                    if (c != ' ' && c != '_') hex += c;
                // The even length is also what makes hex[i + 1] valid in the loop below.
                if (hex.empty() || hex.size() % 2 != 0) return fail("match needs whole bytes: two hex digits or '..' each");
                for (size_t i = 0; i < hex.size(); i += 2) {
                    const bool wild = hex[i] == '.' && hex[i + 1] == '.';
                    auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
                    if (!wild && !(isHex(hex[i]) && isHex(hex[i + 1])))
                        return fail("match needs whole bytes: two hex digits or '..' each");
                }
            }
        }
        if (step.strVerb == "assert-state" && !IsSessionGameState(step.vecArgs[0]))
            return fail("assert-state takes start, login, spawn, playing, logout, tutorial or shutdown, not '" +
                        step.vecArgs[0] + "'");
        if (step.strVerb == "assert-text")
            if (const std::string* p = step.Option("part"))
                if (*p != "1") return fail("part takes 1, not '" + *p + "'");
        if (step.strVerb == "key")
            if (const std::string* h = step.Option("hold"))
                if (!ReadNumber(*h, 1, 10000, &number)) return fail("hold needs a count of passes from 1 to 10000, not '" + *h + "'");
        if (step.strVerb == "click-at" && count == 4 && step.vecArgs[3] != "right")
            return fail("click-at takes 'right' or nothing after the point, not '" + step.vecArgs[3] + "'");
        // Arguments 1 and 2 are X and Y; argument 0 is the path. Negative offsets are refused
        // here, but whether the point lies within the control depends on its size, which is not
        // known while reading.
        if (step.strVerb == "click-at")
            for (size_t a = 1; a < 3; ++a)
                if (!ReadNumber(step.vecArgs[a], 0, 10000, &number)) return fail("click-at needs a point inside the control, not '" + step.vecArgs[a] + "'");
        if (step.strVerb == "click-ground")
            for (const std::string& a : step.vecArgs)
                if (!ReadNumber(a, -1e6, 1e6, &number)) return fail("click-ground needs numbers, not '" + a + "'");
        // 0 lies inside the range and so needs its own test.
        if (step.strVerb == "wheel" && (!ReadNumber(step.vecArgs[1], -1000, 1000, &number) || number == 0))
            return fail("wheel needs a count of notches from -1000 to 1000, not 0");
        if (step.strVerb == "frames" && !ReadNumber(step.vecArgs[0], 1, 100000, &number))
            return fail("frames needs a count from 1 to 100000");
        if (step.strVerb == "assert-rows" && !ReadNumber(step.vecArgs[1], 0, 100000, &number))
            return fail("assert-rows needs a count of rows");
        if (step.strVerb == "assert-visible" || step.strVerb == "assert-shot") {
            // assert-visible asks for at least this share of changed pixels, so 0 would hold even
            // for a window that changes nothing; hence its lower limit of 0.001.
            if (const std::string* v = step.Option("share"))
                if (!ReadNumber(*v, step.strVerb == "assert-shot" ? 0.0 : 0.001, 1.0, &number))
                    return fail("share needs a share of the pixels from " +
                                std::string(step.strVerb == "assert-shot" ? "0" : "0.001") + " to 1, not '" + *v + "'");
            if (const std::string* v = step.Option("tolerance"))
                if (!ReadNumber(*v, 0, 254, &number) || number != double(int32_t(number)))
                    return fail("tolerance needs a whole difference of a colour channel from 0 to 254, not '" + *v + "'");
            // Read just to find a malformed mask now instead of in the middle of a run; the
            // rectangles are dropped and the option keeps its text.
            std::vector<SSessionRect> rects;
            if (const std::string* v = step.Option("mask"))
                if (!ReadSessionRects(*v, &rects))
                    return fail("mask needs rectangles \"X,Y,W,H X,Y,W,H\" in the frame's pixels, not '" + *v + "'");
        }
        // The name becomes part of a file name, so dots and slashes are refused.
        if (step.strVerb == "screenshot" || step.strVerb == "assert-shot") {
            for (char c : step.vecArgs[0])
                if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
                    return fail("a screenshot's name is letters, digits, '-' and '_' only");
            // An empty name passes the loop above, which has no characters to look at, so it is
            // caught here.
            if (step.vecArgs[0].empty() || step.vecArgs[0].size() > 40) return fail("a screenshot's name is 1 to 40 characters");
        }
        // The stage as it stands at this line, be the heading in this file, in the file that
        // includes it or in one included earlier.
        step.strStage = stage;
        steps->push_back(std::move(step));
    }
    return true;
}

// The whole reading; the outermost file's own name (if any) counts as
// being read, so an include of it is a loop too.
bool ParseTop(const std::string& text, const std::string& ownName, const SessionIncludeReader& reader,
              std::vector<SSessionStep>* steps, std::string* error) {
    steps->clear();
    std::vector<std::string> reading;
    if (!ownName.empty()) reading.push_back(ownName);
    std::string stage;
    if (!ParseLines(text, "", reader, reading, stage, steps, error)) return false;
    // Tested once for the whole reading, so an included file may hold headings or runner's lines
    // alone, while a list made up of nothing else is refused.
    if (steps->empty()) {
        *error = "the step list has no steps";
        return false;
    }
    return true;
}

}  // namespace

// The text has no name of its own here, so if the reader can supply that same list by name, it is
// read once more before the loop is noticed.
bool ParseSessionScript(const std::string& text, const SessionIncludeReader& reader, std::vector<SSessionStep>* steps,
                        std::string* error) {
    return ParseTop(text, "", reader, steps, error);
}

bool ParseSessionScript(const std::string& text, std::vector<SSessionStep>* steps, std::string* error) {
    return ParseSessionScript(text, SessionIncludeReader(), steps, error);
}

// A file that cannot be opened gives an error without a line number, unlike the errors from its
// lines.
bool ReadSessionScriptFile(const std::string& path, std::vector<SSessionStep>* steps, std::string* error) {
    auto readFile = [](const std::string& file, std::string* text) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return false;
        std::ostringstream all;
        // Streaming an empty file sets the fail bit of 'all', but str() still gives "" and the
        // file counts as read; the top list then fails for having no steps, while an empty include
        // adds none.
        all << in.rdbuf();
        *text = all.str();
        return true;
    };
    std::string text;
    if (!readFile(path, &text)) {
        *error = "cannot read " + path;
        return false;
    }
    // `lists/enter.session` gives the folder `lists/`, slash kept, and the name `enter.session`. A
    // path without a slash gives an empty folder, so includes are looked for in the working
    // directory.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // The same folder serves includes at every depth, which fits because an include's name cannot
    // hold a folder. The reader captures locals by reference, which holds since ParseTop is done
    // with it before returning.
    return ParseTop(
        text, path.substr(slash == std::string::npos ? 0 : slash + 1),
        [&](const std::string& name, std::string* included) { return readFile(folder + name, included); }, steps,
        error);
}
