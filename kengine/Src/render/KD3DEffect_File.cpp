// Effect files: the program text of an effect, read through the file layer
// (the data pack or a plain file, as the system configuration says) and
// turned into the device's effect description. The syntax and the maths of
// the game's effects are in docs/effects.md.
//
// Everything in a file is outside input: every directive is checked, every
// count is bounded, and a bad file is refused with the line and the reason,
// never half-built.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "GfxEffect.h"
#include "files/FileIO.h"
#include "render/KD3DEffect.h"

using namespace Platform;

namespace {

// Turns the text of an effect file into a GfxEffectDesc of parameters and techniques, whose passes
// hold shader text, states and annotations. LoadEffectProgram reads the bytes through the file
// layer and hands them to ParseEffectProgram, which checks them and runs a CEffectFileParser over
// a local description. The parser works line by line: a line starting with @ is a directive that
// adds to the newest technique or pass, and other lines go to the shader block that is open. Order
// therefore matters, with a technique before its passes and a pass before its contents.
constexpr size_t kEffectFileMaxBytes = 256 * 1024;
// The limits are tested before an element is added, so the 64th parameter is accepted and the 65th
// refused. Passes are counted per technique, annotations and states per pass.
constexpr size_t kEffectFileMaxParameters = 64;
constexpr size_t kEffectFileMaxTechniques = 8;
constexpr size_t kEffectFileMaxPasses = 8;
constexpr size_t kEffectFileMaxAnnotations = 16;
constexpr size_t kEffectFileMaxStates = 16;
constexpr size_t kEffectFileMaxName = 63;

// Splits on spaces and tabs. The words are views into the caller's text, so they are valid just as
// long as that buffer is.
std::vector<std::string_view> EffectFileWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Trailing blanks move i to the end without finding a word; start then equals i, and the
        // test keeps an empty view out of the list.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Takes ASCII letters and underscores, with digits from the second place on: Pass_1 is a name,
// 1Pass is not. The ranges are spelled out, so the locale has no say as it would with isalpha.
bool EffectFileName(std::string_view word) {
    if (word.empty() || word.size() > kEffectFileMaxName) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

// A finite decimal number that is the whole word.
bool EffectFileNumber(std::string_view word, float* out) {
    if (word.empty() || word.size() > 40) return false;
    // strtof needs a terminator, which a string_view does not promise, hence the copy.
    const std::string text(word);
    char* end = nullptr;
    // strtof sets errno on a range error but does not reset it on success, so an older value would
    // make a good number fail below.
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    // The end pointer must reach the end of the word, so 1.5x fails after 1.5. 1e99 fails through
    // errno, while inf and nan parse without an error and are caught by isfinite.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

struct SEffectFileState {
    const char* name;
    GfxRenderState state;
};
// The states a pass may set while it is active.
constexpr SEffectFileState kEffectFileStates[] = {
    {"ZEnable", GfxRenderState::ZEnable},
    {"ZWriteEnable", GfxRenderState::ZWriteEnable},
    {"CullMode", GfxRenderState::CullMode},
    {"AlphaBlendEnable", GfxRenderState::AlphaBlendEnable},
    {"AlphaTestEnable", GfxRenderState::AlphaTestEnable},
};

// Keeps the state between lines: the open block, the line count and the last reason. An instance
// serves one Parse, since none of this is reset, and it writes straight into its output, which
// stays part filled after a failure.
class CEffectFileParser {
public:
    explicit CEffectFileParser(GfxEffectDesc* out) : m_pOut(out) {}

    bool Parse(std::string_view text, std::string* why) {
        size_t lineStart = 0;
        // The <= lets an empty last line through: "a\n" has size 2, so the second round starts at
        // 2, finds no newline and reads an empty line before the break.
        while (lineStart <= text.size()) {
            size_t lineEnd = text.find('\n', lineStart);
            if (lineEnd == std::string_view::npos) lineEnd = text.size();
            std::string_view line = text.substr(lineStart, lineEnd - lineStart);
            // EffectFileWords does not split on '\r', so in a file with \r\n endings it would
            // stick to the last word and spoil names and numbers.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ++m_nLine;
            if (!Line(line)) {
                *why = "line " + std::to_string(m_nLine) + ": " + m_strError;
                return false;
            }
            if (lineEnd == text.size()) break;
            lineStart = lineEnd + 1;
        }
        // An empty file (or one of comments only) would make an effect with
        // nothing in it, which no caller can tell from a working one.
        if (m_pOut->techniques.empty() && m_pOut->parameters.empty()) {
            *why = "nothing in it: no @parameter and no @technique";
            return false;
        }
        // These checks wait for the end, because a technique is added before its passes and a pass
        // before its blocks. A file with parameters and no technique is accepted.
        for (const GfxEffectTechniqueDesc& t : m_pOut->techniques) {
            if (t.passes.empty()) {
                *why = "technique " + t.name + " has no @pass";
                return false;
            }
            for (const GfxEffectPassDesc& p : t.passes)
                if (p.vertexShader.empty() || p.fragmentShader.empty()) {
                    *why = "pass " + p.name + " of technique " + t.name + " has no " +
                           (p.vertexShader.empty() ? "@vertex" : "@fragment") + " block";
                    return false;
                }
        }
        return true;
    }

private:
    bool Fail(const std::string& what) {
        m_strError = what;
        return false;
    }
    // The newest pass of the newest technique. It is null between a @technique and its first
    // @pass, so contents cannot land in the pass before. The pointer reaches into a vector and
    // must not be kept across a push_back.
    GfxEffectPassDesc* Pass() {
        if (m_pOut->techniques.empty() || m_pOut->techniques.back().passes.empty()) return nullptr;
        return &m_pOut->techniques.back().passes.back();
    }

    bool Line(std::string_view line) {
        if (!line.empty() && line[0] == '@') {
            // The block closes before the directive runs. m_pBlock points at a string inside the
            // passes vector, and a following @pass may move those elements.
            m_pBlock = nullptr;
            return Directive(EffectFileWords(line.substr(1)));
        }
        // Block lines are kept unchanged, blank ones and // comments included; Parse cut the
        // newline off, so it is put back.
        if (m_pBlock) {
            m_pBlock->append(line);
            m_pBlock->push_back('\n');
            return true;
        }
        // An indented @ is no directive, since Line tests the first character; outside a block it
        // ends here as stray text.
        const std::vector<std::string_view> words = EffectFileWords(line);
        if (words.empty() || words[0].substr(0, 2) == "//") return true;
        return Fail("text outside a @vertex or @fragment block");
    }

    bool Directive(const std::vector<std::string_view>& w) {
        if (w.empty()) return Fail("an empty directive");
        const std::string_view d = w[0];
        if (d == "parameter") return Parameter(w);
        if (d == "technique") {
            if (w.size() != 2 || !EffectFileName(w[1])) return Fail("@technique takes one name");
            if (m_pOut->techniques.size() >= kEffectFileMaxTechniques) return Fail("too many techniques");
            for (const GfxEffectTechniqueDesc& t : m_pOut->techniques)
                if (t.name == w[1]) return Fail("technique " + std::string(w[1]) + " twice");
            m_pOut->techniques.push_back(GfxEffectTechniqueDesc{std::string(w[1]), {}});
            return true;
        }
        if (d == "pass") {
            if (w.size() != 2 || !EffectFileName(w[1])) return Fail("@pass takes one name");
            if (m_pOut->techniques.empty()) return Fail("@pass before any @technique");
            auto& passes = m_pOut->techniques.back().passes;
            if (passes.size() >= kEffectFileMaxPasses) return Fail("too many passes");
            GfxEffectPassDesc pass;
            pass.name = std::string(w[1]);
            passes.push_back(std::move(pass));
            return true;
        }
        // Null is not an error yet: the directives below test it themselves, and an unknown
        // directive outside a pass is still reported as unknown.
        GfxEffectPassDesc* pass = Pass();
        if (d == "annotation") {
            if (!pass) return Fail("@annotation outside a @pass");
            float v = 0.0f;
            if (w.size() != 3 || !EffectFileName(w[1]) || !EffectFileNumber(w[2], &v))
                return Fail("@annotation takes a name and a number");
            if (pass->annotations.size() >= kEffectFileMaxAnnotations) return Fail("too many annotations");
            pass->annotations.push_back(GfxEffectAnnotation{std::string(w[1]), v});
            return true;
        }
        if (d == "state") {
            if (!pass) return Fail("@state outside a @pass");
            if (w.size() != 3) return Fail("@state takes a state and a value");
            return State(pass, w[1], w[2]);
        }
        if (d == "vertex" || d == "fragment") {
            if (!pass) return Fail(std::string("@").append(d) + " outside a @pass");
            if (w.size() != 1) return Fail(std::string("@").append(d) + " takes nothing after it");
            std::string& block = d == "vertex" ? pass->vertexShader : pass->fragmentShader;
            if (!block.empty()) return Fail("a second @" + std::string(d) + " block in one pass");
            m_pBlock = &block;
            return true;
        }
        return Fail("unknown directive @" + std::string(d));
    }

    bool State(GfxEffectPassDesc* pass, std::string_view name, std::string_view value) {
        for (const SEffectFileState& s : kEffectFileStates) {
            if (name != s.name) continue;
            uint32_t v = 0;
            if (s.state == GfxRenderState::CullMode) {
                if (value == "none") v = GfxCull::None;
                else if (value == "cw") v = GfxCull::CW;
                else if (value == "ccw") v = GfxCull::CCW;
                else return Fail("CullMode is none, cw or ccw");
            } else if (value == "0" || value == "1") {
                v = value == "1" ? 1u : 0u;
            } else {
                return Fail(std::string(name) + " is 0 or 1");
            }
            if (pass->renderStates.size() >= kEffectFileMaxStates) return Fail("too many states");
            // A state given twice is not refused; both entries are kept in file order.
            pass->renderStates.push_back(GfxEffectRenderState{s.state, v});
            return true;
        }
        return Fail("unknown state " + std::string(name));
    }

    bool Parameter(const std::vector<std::string_view>& w) {
        if (w.size() < 3 || !EffectFileName(w[2])) return Fail("@parameter takes a type, a name and its value");
        if (m_pOut->parameters.size() >= kEffectFileMaxParameters) return Fail("too many parameters");
        for (const GfxEffectParamDesc& p : m_pOut->parameters)
            if (p.name == w[2]) return Fail("parameter " + std::string(w[2]) + " twice");
        GfxEffectParamDesc p;
        p.name = std::string(w[2]);
        const std::string_view type = w[1];
        // The words after the type and the name. The size test above keeps this from wrapping
        // below zero.
        const size_t values = w.size() - 3;
        // Compares the count first, so w[3 + i] stays in range. A failure can leave p half filled,
        // but p is local and is stored after the checks.
        auto numbers = [&](size_t n) {
            if (values != n) return false;
            for (size_t i = 0; i < n; ++i)
                if (!EffectFileNumber(w[3 + i], &p.value[i])) return false;
            return true;
        };
        if (type == "float") {
            p.type = GfxEffectParamType::Float;
            if (!numbers(1)) return Fail("a float parameter takes one number");
        } else if (type == "int") {
            p.type = GfxEffectParamType::Int;
            // 16777216 is 2^24, the limit up to which a float holds each whole number exactly;
            // above it neighbours can no longer be told apart. 2.5 fails the floor test.
            if (!numbers(1) || p.value[0] != std::floor(p.value[0]) || std::fabs(p.value[0]) > 16777216.0f)
                return Fail("an int parameter takes one whole number");
        } else if (type == "bool") {
            p.type = GfxEffectParamType::Bool;
            if (!numbers(1) || (p.value[0] != 0.0f && p.value[0] != 1.0f)) return Fail("a bool parameter is 0 or 1");
        } else if (type == "vector") {
            p.type = GfxEffectParamType::Vector;
            if (!numbers(4)) return Fail("a vector parameter takes four numbers");
        } else if (type == "matrix") {
            p.type = GfxEffectParamType::Matrix;
            if (values == 1 && w[3] == "identity") {
                // i * 5 walks the diagonal of a 4x4 matrix: 0, 5, 10, 15. The other twelve values
                // stay as a new GfxEffectParamDesc has them.
                for (int i = 0; i < 4; ++i) p.value[i * 5] = 1.0f;
            } else if (!numbers(16)) {
                return Fail("a matrix parameter is identity or sixteen numbers by rows");
            }
        } else if (type == "texture") {
            p.type = GfxEffectParamType::Texture;
            if (values != 2) return Fail("a texture parameter takes a filter and an address mode");
            if (w[3] == "point") p.sampler.filter = GfxFilter::Point;
            else if (w[3] == "linear") p.sampler.filter = GfxFilter::Linear;
            else return Fail("a texture's filter is point or linear");
            if (w[4] == "clamp") p.sampler.address = GfxAddress::Clamp;
            else if (w[4] == "wrap") p.sampler.address = GfxAddress::Wrap;
            else return Fail("a texture's address mode is clamp or wrap");
        } else {
            return Fail("unknown parameter type " + std::string(type));
        }
        m_pOut->parameters.push_back(std::move(p));
        return true;
    }

    GfxEffectDesc* m_pOut;
    std::string* m_pBlock = nullptr;  // the shader block lines go to
    int m_nLine = 0;
    std::string m_strError;
};

}  // namespace

// A null why is redirected to a local string, so the failures below write without a test. Null
// data with size 0 is let through and refused by Parse as having nothing in it.
bool KD3DEffect::ParseEffectProgram(const uint8_t* data, size_t size, GfxEffectDesc* out, std::string* why) {
    std::string ignored;
    if (!why) why = &ignored;
    if (!out || (!data && size > 0)) {
        *why = "nothing to read";
        return false;
    }
    if (size > kEffectFileMaxBytes) {
        *why = std::to_string(size) + " bytes, more than an effect file may hold (" +
               std::to_string(kEffectFileMaxBytes) + ")";
        return false;
    }
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string_view::npos) {
        *why = "a zero byte: not a text file";
        return false;
    }
    // A UTF-8 byte order mark would stand in front of the first @, and that line would not count
    // as a directive.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Parsing into a local leaves *out as it was when the text is refused.
    GfxEffectDesc desc;
    CEffectFileParser parser(&desc);
    if (!parser.Parse(text, why)) return false;
    *out = std::move(desc);
    return true;
}

bool KD3DEffect::LoadEffectProgram(const KBasicString& path, GfxEffectDesc* out, std::string* why) {
    std::string ignored;
    if (!why) why = &ignored;
    CBinaryFileIO file(CreateFileSource(EFileSource::DataTable));
    if (file.Open(path.c_str(), u"rb") != 0) {
        *why = "cannot be opened";
        return false;
    }
    const int size = file.GetFileSize();
    // Tested before the buffer is allocated, so a wrong size cannot ask for a huge block; it also
    // keeps the int casts below in range.
    if (size < 0 || size_t(size) > kEffectFileMaxBytes) {
        file.Close();
        *why = size < 0 ? "its size cannot be read"
                        : std::to_string(size) + " bytes, more than an effect file may hold (" +
                              std::to_string(kEffectFileMaxBytes) + ")";
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    size_t total = 0;
    // A read may bring fewer bytes than asked, so the next one goes on at total. Stopping at got
    // <= 0 matters when a read reports success without progress, which would otherwise loop
    // without end.
    while (total < bytes.size()) {
        int got = 0;
        if (file.Read(bytes.data() + total, int(bytes.size() - total), &got) != 0 || got <= 0) break;
        total += size_t(got);
    }
    file.Close();
    if (total != bytes.size()) {
        *why = "read " + std::to_string(total) + " of its " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    return ParseEffectProgram(bytes.data(), bytes.size(), out, why);
}
