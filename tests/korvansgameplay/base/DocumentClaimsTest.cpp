// The documents do not call built code missing. A sentence of the README,
// of docs/ or of a header comment that says "not built", "least form" or
// "seam" and names a class of the libraries must name the methods it means
// (`Class::Method`), and at least one of them must still be missing: not
// defined, or defined as the seam of its own name. A sentence that names a
// seam the code no longer has is stale too. The sentence is then made true
// by the change that builds the method (docs/architecture.md, "Seams").
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SourceScan.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

// One sentence that claims something is missing, as ReadClaims finds it. It proves nothing by
// itself: ClaimFaults holds it against the code index and decides whether it is stale.
struct SClaim {
    std::string file;
    // Counted from 1, as editors do; it is the line where the sentence begins, not the one that
    // holds the claim words.
    int line = 0;
    std::string sentence;
    bool seam = false;  // it speaks of a seam
};

// The claim words, in a lower-case sentence.
bool ClaimWords(const std::string& lower, bool& seam) {
    // Cleared first, so a sentence without the word never inherits the flag of the one before it.
    seam = false;
    for (size_t at = lower.find("seam"); at != std::string::npos; at = lower.find("seam", at + 4)) {
        // Only the whole word counts, in the singular or plural. In "seamless" the character after
        // "seam" is the letter l, so the word is passed over; a backtick, a comma or the end of
        // the text on either side is accepted.
        const bool start = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
        const size_t end = at + 4 + (lower.compare(at + 4, 1, "s") == 0 ? 1 : 0);
        if (start && (end >= lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end])))) seam = true;
    }
    // These two phrases are searched as plain substrings. A phrase wrapped over two lines is still
    // found, because ReadClaims joins the lines of a block with one space.
    return seam || lower.find("not built") != std::string::npos || lower.find("least form") != std::string::npos;
}

// The sentences of a block of text (a paragraph, a list item, a table row or
// a run of comment lines) that make a claim; 'lines' gives each character's
// line.
void SplitClaims(const std::string& file, const std::string& block, const std::vector<int>& lines, bool underClaim,
                 std::vector<SClaim>& out) {
    // Start of the current sentence; it moves past each mark that ends one.
    size_t begin = 0;
    // The loop runs one step past the last character, so the final sentence is closed even without
    // a mark after it.
    for (size_t i = 0; i <= block.size(); ++i) {
        // A full stop or semicolon splits only before a space and then a capital or a backtick.
        // "README.md" and "e.g. a window" therefore stay whole, while "is built. `KFooDlg`" is cut
        // after "built". The test for the end of the block comes first and keeps the index in
        // range.
        const bool end = i == block.size() ||
                         ((block[i] == '.' || block[i] == ';') && i + 2 < block.size() && block[i + 1] == ' ' &&
                          (std::isupper(static_cast<unsigned char>(block[i + 2])) || block[i + 2] == '`'));
        if (!end) continue;
        // The closing mark is left out, but a later sentence keeps the space in front of it. That
        // space matters for the line number looked up below.
        std::string sentence = block.substr(begin, i - begin);
        std::string lower = sentence;
        // The cast to unsigned char is needed: tolower is undefined for a negative char, and UTF-8
        // text has bytes above 127.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        bool seam = false;
        // The sentence is stored in its own case, since names are matched by case later; the
        // lower-case copy serves the claim words alone. The look-up needs a non-empty 'lines',
        // which flush ensures by skipping empty blocks.
        if (ClaimWords(lower, seam) || underClaim) out.push_back({file, lines[std::min(begin, lines.size() - 1)], sentence, seam});
        begin = i + 1;
    }
}

// The claims of a Markdown file (every sentence under a heading that makes
// the claim, "## Not built yet"), or of a source file's '//' comments.
std::vector<SClaim> ReadClaims(const std::string& file, const std::string& text) {
    // The file's name alone picks the reader, so the tests can pass a made-up path with their
    // text.
    const bool markdown = file.size() > 3 && file.compare(file.size() - 3, 3, ".md") == 0;
    std::vector<SClaim> out;
    std::string block;
    std::vector<int> lines;
    // Stays set over all the blocks below a claiming heading until the next heading, of whatever
    // level, decides anew. Source files never set it.
    bool underClaim = false;
    // Splits the block gathered so far under the heading in force. It must run before underClaim
    // changes, or the last paragraph of a section would be judged by the heading that follows it.
    auto flush = [&] {
        if (!block.empty()) SplitClaims(file, block, lines, underClaim, out);
        block.clear();
        lines.clear();
    };
    size_t pos = 0;
    // A text that ends in a newline gives one more, empty line here, which does no harm. The
    // number advances for each line, blank ones and code too, so it stays the file's own count.
    for (int number = 1; pos <= text.size(); ++number) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        const size_t first = line.find_first_not_of(" \t");
        std::string body = first == std::string::npos ? "" : line.substr(first);
        if (markdown) {
            // Marks that begin a block of their own: list items, table rows, headings and numbered
            // items of up to three digits ("123. " has its dot at index 3). Any other line
            // continues the block above it.
            const bool item = body.rfind("- ", 0) == 0 || body.rfind("* ", 0) == 0 || body.rfind("|", 0) == 0 ||
                              body.rfind("#", 0) == 0 ||
                              (!body.empty() && std::isdigit(static_cast<unsigned char>(body[0])) &&
                               body.find(". ") != std::string::npos && body.find(". ") < 4);
            if (body.empty() || item) flush();
            // A heading is not a claim itself; it only sets how the text below is read. "## Not
            // built yet" makes every sentence under it a claim, and a following "## Built" ends
            // that.
            if (body.rfind("#", 0) == 0) {
                std::string lower = body;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return char(std::tolower(c)); });
                bool seam = false;
                underClaim = ClaimWords(lower, seam);
                continue;
            }
        } else {
            // Only lines that begin with the comment sign are read, so a comment behind code is
            // not a claim and a line of code closes the run.
            if (body.rfind("//", 0) != 0) {
                flush();
                continue;
            }
            // This 'text' is a position in the line and hides the parameter until the block ends.
            // Skipping slashes as well as spaces lets "///" read like "//".
            const size_t text = body.find_first_not_of("/ ");
            body = text == std::string::npos ? "" : body.substr(text);
            if (body.empty()) {
                flush();  // an empty comment line ends the paragraph
                continue;
            }
        }
        if (body.empty()) continue;
        if (!block.empty()) {
            // The joining space is given the number of the line that follows it. A sentence that
            // starts on that line begins at this space and so reports the right line.
            block += ' ';
            lines.push_back(number);
        }
        block += body;
        // One entry for each character: 'lines' must stay as long as 'block', because SplitClaims
        // indexes it by position in the block.
        lines.insert(lines.end(), body.size(), number);
        if (pos > text.size()) break;
    }
    // The last block has no blank line or code after it to close it.
    flush();
    return out;
}

// What the libraries define, for the claims to be held against.
struct SCodeIndex {
    std::set<std::string> classes;                          // class and struct definitions
    std::multimap<std::string, SSeamDefinition> methods;    // "Class::Method"
    std::set<std::string> seams;                            // the seams' names
    std::set<std::string> seamMethods;                      // their method parts
    // Pointers into the vector given to IndexCode, so that vector must outlive the index and must
    // not be resized meanwhile.
    std::vector<const SSeamSource*> headers;
};

// Collects what a claim can be checked against by scanning text, not by parsing C++. Bodies
// written inside a class are not gathered here; ClaimFaults looks them up when a claim needs them.
SCodeIndex IndexCode(const std::vector<SSeamSource>& sources) {
    SCodeIndex index;
    for (const SSeamSource& source : sources) {
        SeamCollectDefinitions(source, index.methods);
        if (source.path.size() > 2 && source.path.compare(source.path.size() - 2, 2, ".h") == 0)
            index.headers.push_back(&source);
        const std::string& code = source.code;
        for (const char* keyword : {"class ", "struct "}) {
            const std::string head(keyword);
            for (size_t at = code.find(head); at != std::string::npos; at = code.find(head, at + 1)) {
                // Skips words that merely end in the keyword, such as "subclass ".
                if (at > 0 && SeamIdentChar(code[at - 1])) continue;
                size_t a = at + head.size();
                while (a < code.size() && code[a] == ' ') ++a;
                size_t b = a;
                while (b < code.size() && SeamIdentChar(code[b])) ++b;
                const size_t next = code.find_first_not_of(" \t\n", b);
                // No name after the keyword, as in "struct {", or nothing after the name.
                if (b == a || next == std::string::npos) continue;
                const bool final = code.compare(next, 5, "final") == 0;
                const size_t after = final ? code.find_first_not_of(" \t\n", next + 5) : next;
                if (after == std::string::npos) continue;
                // An opening brace or a single colon (a base list) marks a definition. "class
                // KFoo;" and "KFoo* p" do not count, nor does "struct KFoo::SInner {", where the
                // double colon shows that KFoo is just the outer name.
                if (code[after] == '{' || (code[after] == ':' && code.compare(after, 2, "::") != 0))
                    index.classes.insert(code.substr(a, b - a));
            }
        }
    }
    for (const SSeam& seam : SeamCollect(sources)) {
        index.seams.insert(seam.name);
        const size_t colons = seam.name.find("::");
        // Kept apart so that a document may name a live seam by its method alone.
        if (colons != std::string::npos) index.seamMethods.insert(seam.name.substr(colons + 2));
    }
    return index;
}

// The mechanism's own names, which the documents of seams name freely.
bool MechanismName(const std::string& name) {
    // ClaimFaults skips these both as the class of a pair and as a bare word. Otherwise a sentence
    // that explains how a seam calls `GameClientBridge::PendingOperation` could be taken as
    // calling that method missing.
    return name == "GameClientBridge" || name == "CPendingOperationName" || name == "PendingOperation";
}

// "Class::Method" pairs and the bare identifiers of a sentence.
void SentenceNames(const std::string& s, std::vector<std::pair<std::string, std::string>>& pairs,
                   std::vector<std::string>& words) {
    for (size_t i = 0; i < s.size();) {
        if (!SeamIdentChar(s[i]) || (i > 0 && SeamIdentChar(s[i - 1]))) {
            ++i;
            continue;
        }
        size_t b = i;
        while (b < s.size() && SeamIdentChar(s[b])) ++b;
        std::string first = s.substr(i, b - i);
        // A qualified name yields one pair and its parts are not repeated as words. Of
        // "KFoo::Bar::Baz" the pair is KFoo and Bar, and Baz then follows as a bare word.
        if (s.compare(b, 2, "::") == 0) {
            size_t c = b + 2;
            // A destructor keeps its tilde in the method part: "KFoo::~KFoo" gives "~KFoo".
            if (c < s.size() && s[c] == '~') ++c;
            size_t d = c;
            while (d < s.size() && SeamIdentChar(s[d])) ++d;
            if (d > c) pairs.emplace_back(first, s.substr(b + 2, d - b - 2));
            i = d;
            continue;
        }
        words.push_back(first);
        i = b;
    }
}

std::string Where(const SClaim& claim) { return claim.file + ":" + std::to_string(claim.line) + ": "; }

// The claims that the code makes false, one line each.
std::vector<std::string> ClaimFaults(const std::vector<SClaim>& claims, const SCodeIndex& index) {
    std::vector<std::string> faults;
    // Shared by all claims of one call, with inlineDone: the headers are searched at most once for
    // each class.
    std::multimap<std::string, SSeamDefinition> inlineMethods;
    std::set<std::string> inlineDone;
    // Looks first in the definitions IndexCode gathered, then among the bodies written inside the
    // class, for which the headers are searched the first time the class is asked about.
    auto defined = [&](const std::string& cls, const std::string& method) {
        const std::string name = cls + "::" + method;
        if (index.methods.count(name)) return true;
        if (inlineDone.insert(cls).second)
            for (const SSeamSource* header : index.headers) SeamCollectInlineDefinitions(*header, cls, inlineMethods);
        return inlineMethods.count(name) > 0;
    };
    for (const SClaim& claim : claims) {
        std::vector<std::pair<std::string, std::string>> pairs;
        std::vector<std::string> words;
        SentenceNames(claim.sentence, pairs, words);
        std::vector<std::string> built, missing;
        for (const auto& [cls, method] : pairs) {
            // Pairs of classes the libraries don't define, such as those of the standard library,
            // count neither as built nor as missing.
            if (!index.classes.count(cls) || MechanismName(cls)) continue;
            const std::string name = cls + "::" + method;
            // A method whose body is the seam of its own name counts as missing, though it is
            // defined.
            if (defined(cls, method) && !index.seams.count(name)) built.push_back(name);
            else missing.push_back(name);
        }
        // One missing name is enough to make the sentence true, so a built method may stand beside
        // it as context. The fault needs a built name and no missing one.
        if (!built.empty() && missing.empty()) {
            std::string list;
            for (const std::string& name : built) list += (list.empty() ? "" : ", ") + name;
            faults.push_back(Where(claim) + "calls " + list + " missing, but the code defines it: \"" + claim.sentence + "\"");
            continue;
        }
        if (!missing.empty()) continue;
        // Reached when the sentence names no method of a known class. A bare word is suspect when
        // it stands in backticks, begins with a capital, is no class and no live seam's method,
        // and yet is a method some class defines.
        if (claim.seam) {
            // A seam named by its method alone (`LoadStorageItem2Pack`).
            for (const std::string& word : words)
                if (word.size() > 3 && std::isupper(static_cast<unsigned char>(word[0])) && !MechanismName(word) &&
                    claim.sentence.find("`" + word + "`") != std::string::npos && !index.classes.count(word) &&
                    !index.seamMethods.count(word) && index.methods.end() != std::find_if(index.methods.begin(), index.methods.end(), [&](const auto& m) {
                        // Compares the tail with the double colon included: "Drop" matches
                        // "KFooDlg::Drop" but not "KFooDlg::DoDrop". The length test asks for a
                        // class name in front.
                        return m.first.size() > word.size() + 2 &&
                               m.first.compare(m.first.size() - word.size() - 2, word.size() + 2, "::" + word) == 0;
                    })) {
                    faults.push_back(Where(claim) + "names the seam " + word + ", which the code no longer has: \"" +
                                     claim.sentence + "\"");
                    break;
                }
        }
        // The second letter must be a capital too, as in KFooDlg, so an ordinary word that is also
        // a class name does not raise a fault.
        for (const std::string& word : words)
            if (index.classes.count(word) && !MechanismName(word) && word.size() > 3 &&
                std::isupper(static_cast<unsigned char>(word[1]))) {
                faults.push_back(Where(claim) + "calls the class " + word +
                                 " missing in part, but names none of its methods: name the missing ones (" + word +
                                 "::Method) or drop the claim: \"" + claim.sentence + "\"");
                // One fault for the sentence is enough, however many classes it names.
                break;
            }
    }
    return faults;
}

// Returns pairs of path and text for the README and the Markdown files directly in docs;
// subfolders are not entered. Paths are relative with forward slashes, so messages read alike on
// each platform.
std::vector<std::pair<std::string, std::string>> ReadDocuments() {
    std::vector<std::pair<std::string, std::string>> out;
    const fs::path root = KorvansSourceDir();
    auto add = [&](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        out.emplace_back(fs::relative(path, root).generic_string(),
                         std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    };
    add(root / "README.md");
    for (const auto& entry : fs::directory_iterator(root / "docs"))
        if (entry.path().extension() == ".md") add(entry.path());
    // The order of a directory listing is unspecified; sorting keeps the reports in the same order
    // from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Runs the whole path from text to fault on a small made-up class: Inline and Drop are built,
// Pending is its own seam, and Drag is defined nowhere.
TEST(DocumentClaimsTest, TheCheckFlagsBuiltCodeCalledMissingAndLeavesTrueClaims) {
    const std::vector<SSeamSource> code = {
        SeamSource("inc/KFooDlg.h", "class KFooDlg : public KWindowBase {\npublic:\n    int Inline() { return 1; }\n    int Drop();\n};\n"),
        SeamSource("src/KFooDlg.cpp",
                   "int KFooDlg::Drop() {\n    return 0;\n}\n"
                   "int KFooDlg::Pending(int n) {\n    return GameClientBridge::PendingOperation(u\"KFooDlg::Pending\", n);\n}\n"),
    };
    const SCodeIndex index = IndexCode(code);
    const struct {
        const char* name;
        const char* text;
        const char* fault;  // a part of the one fault, or null for none
    } cases[] = {
        {"a built method called not built", "Its drop (`KFooDlg::Drop`) is not built yet.", "KFooDlg::Drop missing"},
        {"an inline method called a least form", "- `KFooDlg::Inline` is a least form.", "KFooDlg::Inline missing"},
        {"a class called a least form", "The window `KFooDlg` is a least form.", "names none of its methods"},
        {"a method that is missing", "`KFooDlg::Drag` is not built yet.", nullptr},
        {"a missing method beside a built one", "`KFooDlg::Drop` calls `KFooDlg::Drag`, which is not built.", nullptr},
        {"a method that is its own seam", "`KFooDlg::Pending` is a seam.", nullptr},
        {"a seam the code no longer has", "The drop names `Drop` as a seam.", "no longer has"},
        {"a class the code does not have", "`KBarDlg` is not built.", nullptr},
        {"a claim that names nothing", "Its refresh on closing is not built.", nullptr},
        {"the mechanism itself", "A seam calls `GameClientBridge::PendingOperation(u\"Class::Method\", n)`.", nullptr},
        {"a list under a claiming heading", "## Not built yet\n\n- The drop (`KFooDlg::Drop`).\n\n## Built\n\n- `KFooDlg::Inline`.\n",
         "KFooDlg::Drop missing"},
        {"a header comment", "// The drop, KFooDlg::Drop, is not built.\nint x;\n", "KFooDlg::Drop missing"},
    };
    for (const auto& c : cases) {
        // The form of the text picks the made-up path, and with it the comment reader or the
        // Markdown reader.
        const bool header = std::string(c.text).rfind("//", 0) == 0;
        const std::vector<std::string> faults = ClaimFaults(ReadClaims(header ? "inc/x.h" : "docs/x.md", c.text), index);
        ExpectOneFaultOrNone(faults, c.name, c.fault);
    }
    // A sentence of a paragraph is found on its own line.
    const std::vector<SClaim> claims = ReadClaims("docs/x.md", "# Title\n\nA first sentence.\nThe window `KFooDlg::Drop`\nis not built.\n");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].line, 4);
}

TEST(DocumentClaimsTest, NoDocumentOrHeaderCallsBuiltCodeMissing) {
    const std::vector<SSeamSource> sources =
        SeamReadTree({"platform", "kengine", "transport", "korvansgameplay", "tools"});
    // Without this an empty scan would pass, with no class to hold a claim against.
    ASSERT_FALSE(sources.empty()) << "no sources under " << KorvansSourceDir();
    const SCodeIndex index = IndexCode(sources);
    std::vector<SClaim> claims;
    for (const auto& [file, text] : ReadDocuments()) {
        const std::vector<SClaim> found = ReadClaims(file, text);
        claims.insert(claims.end(), found.begin(), found.end());
    }
    for (const SSeamSource& source : sources)
        if (source.path.size() > 2 && source.path.compare(source.path.size() - 2, 2, ".h") == 0) {
            // Read again from disk as plain bytes, so the comments and line numbers are the file's
            // own.
            std::ifstream in(KorvansSourceDir() / source.path, std::ios::binary);
            const std::vector<SClaim> found =
                ReadClaims(source.path, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
            claims.insert(claims.end(), found.begin(), found.end());
        }
    // Each stale sentence is a failure of its own, so one run lists them all.
    for (const std::string& fault : ClaimFaults(claims, index)) ADD_FAILURE() << fault;
}

}  // namespace
