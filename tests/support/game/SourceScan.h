// A plain reader of the libraries' C++ sources, for the tests that hold the
// code and its documents to one another: the seam test (every seam names a
// method that is not built) and the document check (no document calls a
// built class missing). It knows comments, literals, bracket nesting and the
// shapes of a definition; it compiles nothing.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// One source file: 'text' without comments, 'code' also without the
// contents of literals; both keep every offset and line of the file.
struct SSeamSource {
    std::string path;
    std::string text;
    std::string code;
};

struct SSeamDefinition {
    std::string file;
    int line = 0;
    size_t bodyBegin = 0;  // the '{'
    size_t bodyEnd = 0;    // past the '}'
};

struct SSeam {
    std::string file;
    int line = 0;
    std::string name;  // as written; empty with 'problem' set when it cannot be read
    size_t offset = 0;
    std::string problem;
};

SSeamSource SeamSource(std::string path, const std::string& raw);
bool SeamIdentChar(char c);
int SeamLine(const std::string& s, size_t offset);
// Every "A::B(...) {" of a file: out-of-class definitions by their names.
void SeamCollectDefinitions(const SSeamSource& source, std::multimap<std::string, SSeamDefinition>& out);
// The methods a class defines inside its own body ("void F() { ... }").
void SeamCollectInlineDefinitions(const SSeamSource& source, const std::string& cls,
                                  std::multimap<std::string, SSeamDefinition>& out);
// The seams of the game library's sources.
std::vector<SSeam> SeamCollect(const std::vector<SSeamSource>& sources);
// Whether the definition is the seam's own stub: its body holds the seam's
// call and nothing else ("(void)argument;" aside).
bool SeamIsOwnStub(const SSeamSource& source, const SSeamDefinition& definition, size_t seamOffset);
// The faults of the seams in the game library's sources, against the
// definitions in every library's sources.
std::vector<std::string> SeamFaults(const std::vector<SSeamSource>& game, const std::vector<SSeamSource>& libraries,
                                    std::vector<SSeam>* listed = nullptr);
// A scanner test's case: no fault when 'fault' is null, else exactly one
// fault that holds the text 'fault' (the case's name and every fault in
// the message otherwise).
void ExpectOneFaultOrNone(const std::vector<std::string>& faults, const char* name, const char* fault);
// The .cpp and .h files under the folders of the source tree, by path.
std::vector<SSeamSource> SeamReadTree(const std::vector<std::string>& folders);
