/*
 * Turns the text of a window dump into a tree of nodes and finds the node a written path names.
 * Read goes line by line and hangs each node under the newest one a level above it, so parents
 * must come before their children. Find picks a top-level node with the first path segment and
 * then narrows down one segment at a time. The next Read frees all nodes, so a pointer from Find
 * must not be kept across it.
 */
#include "SessionWindowTree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

bool SSessionWindow::HasText(const std::string& text, bool part) const {
    for (const std::string& t : vecTexts)
        if (part ? t.find(text) != std::string::npos : t == text) return true;
    return false;
}

// The starting node's own bShown is not tested. A hidden child closes off its whole branch, even
// where nodes inside it have bShown set.
bool SSessionWindow::HasTextBelow(const std::string& text, bool part) const {
    if (HasText(text, part)) return true;
    for (const auto& child : vecChildren)
        if (child->bShown && child->HasTextBelow(text, part)) return true;
    return false;
}

int32_t SSessionWindow::RowCount() const {
    int32_t rows = 0;
    for (const auto& child : vecChildren)
        if (child->bRow) ++rows;
    return rows;
}

namespace {

// The quoted texts from 'at' on, undoing the dump's escapes. A rich
// editor's lines (the texts after the bare word "lines", up to "drawn")
// also count read together as one text, as a player reads a paragraph the
// editor broke at its width.
void ReadTexts(const std::string& line, size_t at, std::vector<std::string>* texts) {
    bool inLines = false;
    size_t lineCount = 0;
    std::string joined;
    while ((at = line.find('"', at)) != std::string::npos) {
        // The bare word just before this text (never one inside a text).
        auto wordBefore = [&](const char* word) {
            return at >= 6 && line.compare(at - 6, 6, word) == 0 && (at == 6 || line[at - 7] == ' ' || line[at - 7] == '"');
        };
        if (wordBefore("lines ")) inLines = true;
        if (wordBefore("drawn ")) inLines = false;
        std::string text;
        size_t i = at + 1;
        for (; i < line.size() && line[i] != '"'; ++i) {
            // A backslash takes the next character as it is, so an escaped quote does not end the
            // text; only n becomes a line break.
            if (line[i] == '\\' && i + 1 < line.size()) {
                ++i;
                text += line[i] == 'n' ? '\n' : line[i];
                continue;
            }
            text += line[i];
        }
        texts->push_back(text);
        if (inLines) {
            joined += text;
            ++lineCount;
        }
        at = i + 1;
        if (at >= line.size()) break;
    }
    // A single line would only repeat a text already pushed. The joined text goes last: lines
    // "Hello wor" "ld" drawn "x" gives Hello wor, ld, x and Hello world.
    if (lineCount > 1) texts->push_back(joined);
}

bool ReadPlace(const std::string& line, SSessionWindow* w) {
    const size_t pos = line.find(" pos=");
    if (pos == std::string::npos) return false;
    int x = 0, y = 0, width = 0, height = 0;
    // The node is written only once all four numbers are read; otherwise Read drops the line.
    if (std::sscanf(line.c_str() + pos, " pos=%d,%d size=%dx%d", &x, &y, &width, &height) != 4) return false;
    w->x = x;
    w->y = y;
    w->w = width;
    w->h = height;
    return true;
}

}  // namespace

void CSessionWindowTree::Read(const std::string& dump) {
    m_vecTop.clear();
    std::vector<SSessionWindow*> stack;  // the newest window of each depth
    int32_t windowLines = 0;
    size_t at = 0;
    while (at < dump.size()) {
        const size_t end = dump.find('\n', at);
        const std::string line = dump.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? dump.size() : end + 1;
        size_t indent = 0;
        while (indent < line.size() && line[indent] == ' ') ++indent;
        if (indent >= line.size() || indent % 2 != 0) continue;
        const size_t depth = indent / 2;
        // Every window line counts, read or not: the count is the window's
        // place in the window manager's walk (KWindowManager::DumpedWindow).
        const bool rowLine = line.compare(indent, 4, "row ") == 0;
        const int32_t dumpIndex = rowLine ? -1 : windowLines++;
        // The parent is looked up at stack[depth - 1], so a line with no node one level above it
        // is dropped, though its index is already used up.
        if (depth > stack.size()) continue;
        auto window = std::make_unique<SSessionWindow>();
        window->nDumpIndex = dumpIndex;
        // The part before the first quote holds the words; texts follow.
        const size_t firstQuote = line.find('"');
        const std::string head = line.substr(indent, firstQuote == std::string::npos ? std::string::npos : firstQuote - indent);
        const size_t space = head.find(' ');
        window->strClass = head.substr(0, space);
        if (!ReadPlace(" " + head.substr(space == std::string::npos ? head.size() : space), window.get())) continue;
        window->bFocus = head.find(" focus") != std::string::npos;
        window->bDisabled = head.find(" disabled") != std::string::npos;
        if (window->strClass == "row") {
            window->bRow = true;
            window->nRow = std::atoi(head.c_str() + 4);
            window->bShown = true;
            window->bSelected = head.find(" selected") != std::string::npos;
        } else {
            window->bShown = head.find(" shown ") != std::string::npos;
        }
        if (firstQuote != std::string::npos) ReadTexts(line, firstQuote, &window->vecTexts);
        SSessionWindow* parent = depth > 0 ? stack[depth - 1] : nullptr;
        window->pParent = parent;
        // The parent's line came earlier, so its bVisible is final and already covers everything
        // above it.
        window->bVisible = window->bShown && (!parent || parent->bVisible);
        // Taken before the move below empties the unique_ptr. It stays valid as the vectors grow,
        // since they move the owning pointers and not the nodes.
        SSessionWindow* raw = window.get();
        if (parent)
            parent->vecChildren.push_back(std::move(window));
        else
            m_vecTop.push_back(std::move(window));
        // Ends the branches at this depth and deeper: with depths 0, 1 and 2 on the stack, a line
        // of depth 1 keeps only the first and then becomes the second.
        stack.resize(depth);
        stack.push_back(raw);
    }
}

// Quotes stay in the segments, as Find tells texts from classes by them: KDlg/"a/b" gives KDlg and
// "a/b". A leading, doubled or trailing slash fails, and segments may then hold part of the path.
bool SplitSessionPath(const std::string& path, std::vector<std::string>* segments) {
    segments->clear();
    std::string segment;
    bool quoted = false;
    for (char c : path) {
        if (c == '"') quoted = !quoted;
        if (c == '/' && !quoted) {
            if (segment.empty()) return false;
            segments->push_back(segment);
            segment.clear();
            continue;
        }
        segment += c;
    }
    if (quoted || segment.empty()) return false;
    segments->push_back(segment);
    return true;
}

namespace {

// "Class#n" into its class and number (0 when none); false for a bad number.
bool ClassAndIndex(const std::string& segment, std::string* cls, int32_t* index) {
    const size_t hash = segment.find('#');
    *cls = segment.substr(0, hash);
    *index = 0;
    if (hash == std::string::npos) return !cls->empty();
    const std::string number = segment.substr(hash + 1);
    // At most four digits, so atoi cannot overflow.
    if (number.empty() || number.size() > 4) return false;
    for (char c : number)
        if (c < '0' || c > '9') return false;
    *index = std::atoi(number.c_str());
    return !cls->empty();
}

// The quoted text of a segment ("OK" or row"Sample"), without its quotes.
bool QuotedText(const std::string& s, size_t from, std::string* text) {
    // The length test keeps a lone quote from serving as both ends. For row"Sample" from 3, 11 - 3
    // - 2 leaves the 6 characters of Sample.
    if (s.size() < from + 2 || s[from] != '"' || s.back() != '"') return false;
    *text = s.substr(from + 1, s.size() - from - 2);
    return true;
}

// Goes depth first: a match deep under the first child wins over the second child itself. Rows are
// never returned, and bShown is not looked at.
const SSessionWindow* FirstBelowWithText(const SSessionWindow& w, const std::string& text) {
    for (const auto& child : w.vecChildren) {
        if (!child->bRow && child->HasText(text)) return child.get();
        if (const SSessionWindow* found = FirstBelowWithText(*child, text)) return found;
    }
    return nullptr;
}

}  // namespace

const SSessionWindow* CSessionWindowTree::Find(const std::string& path, std::string* why, bool hiddenToo) const {
    std::vector<std::string> segments;
    auto fail = [&](const std::string& reason) -> const SSessionWindow* {
        if (why) *why = reason;
        return nullptr;
    };
    if (!SplitSessionPath(path, &segments)) return fail("'" + path + "' is no path");
    std::string cls;
    int32_t index = 0;
    if (!ClassAndIndex(segments[0], &cls, &index)) return fail("'" + segments[0] + "' is no dialog");
    const SSessionWindow* at = nullptr;
    int32_t seen = 0;
    // seen moves on only when the class matches, so for Class#1 the second match is taken. Hidden
    // dialogs count here, in dump order.
    for (const auto& top : m_vecTop)
        if (top->strClass == cls && seen++ == index) {
            at = top.get();
            break;
        }
    if (!at) return fail("no dialog " + segments[0] + " in the layout");
    for (size_t s = 1; s < segments.size(); ++s) {
        const std::string& seg = segments[s];
        const SSessionWindow* next = nullptr;
        std::string text;
        // The quoted forms are tried first, since ClassAndIndex would accept row"Sample" as a
        // class name.
        if (QuotedText(seg, 0, &text)) {
            next = FirstBelowWithText(*at, text);
        } else if (seg.rfind("row", 0) == 0 && QuotedText(seg, 3, &text)) {
            for (const auto& child : at->vecChildren)
                if (child->bRow && child->HasText(text)) {
                    next = child.get();
                    break;
                }
        } else if (ClassAndIndex(seg, &cls, &index)) {
            // Reading order, top to bottom and then left to right: the
            // children's own order changes as windows come to the front.
            std::vector<const SSessionWindow*> same;
            // Only the shown ones count: the player sees no other.
            for (const auto& child : at->vecChildren)
                if (child->strClass == cls && (child->bShown || hiddenToo)) same.push_back(child.get());
            // Equal places keep their dump order. Children at (200,10), (5,30) and (20,10) sort to
            // (20,10), (200,10), (5,30), so #1 is the one at x 200. For rows the index is a
            // position, not nRow: if the dump lists rows 5, 6 and 7, row#2 is row 7.
            std::stable_sort(same.begin(), same.end(), [cls](const SSessionWindow* a, const SSessionWindow* b) {
                if (cls == "row") return a->nRow < b->nRow;
                return a->y != b->y ? a->y < b->y : a->x < b->x;
            });
            if (index < int32_t(same.size())) next = same[size_t(index)];
        } else {
            return fail("'" + seg + "' is no path segment");
        }
        if (!next) return fail("nothing matches '" + seg + "' below " + at->strClass);
        at = next;
    }
    return at;
}
