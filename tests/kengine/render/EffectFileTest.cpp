// The effect file format: what a file declares reaches the device's effect
// description, and a damaged file is refused with its line and the reason
// (outside input: nothing of it is half-built).
#include <gtest/gtest.h>

#include <string>

#include "GfxEffect.h"
#include "render/KD3DEffect.h"

using namespace Platform;

namespace {

// Hands effect texts held in memory to KD3DEffect::ParseEffectProgram, which either fills a
// description or returns false with a reason, so neither a file nor a device is needed. One sound
// text is followed into the description field by field; then a table of damaged ones is checked
// for the reason given and for a description left as it was. The text goes in as bytes with an
// explicit length, so a zero byte inside it reaches the parser instead of ending the text.
bool ParseEffectText(const std::string& text, GfxEffectDesc* desc, std::string* why) {
    return KD3DEffect::ParseEffectProgram(reinterpret_cast<const uint8_t*>(text.data()), text.size(), desc, why);
}

// Also carries what editors leave behind: a byte order mark, a carriage return, a blank line,
// double spaces and a last line without an end. The first comment has to begin with a character
// that is no hex digit, such as the slash here, or the escape before it would take that character
// in.
const char* const kEffectFileGood =
    "\xEF\xBB\xBF// a comment\r\n"
    "@parameter float fScale 0.5\n"
    "@parameter int nTaps -3\n"
    "@parameter bool bOn 1\n"
    "@parameter vector vColor 1 0.5 0.25 1\n"
    "@parameter matrix mWorld identity\n"
    "@parameter matrix mScale 2 0 0 0  0 2 0 0  0 0 2 0  0 0 0 1\n"
    "@parameter texture tSrc point wrap\n"
    "\n"
    "@technique First\n"
    "@pass P0\n"
    "@annotation fScaleX 0.5\n"
    "@state ZEnable 0\n"
    "@state CullMode ccw\n"
    "@vertex\n"
    "void main() { gl_Position = vec4(0.0); }\n"
    "@fragment\n"
    "// inside a block a comment is shader text\n"
    "void main() { gfxOutput(vec4(1.0)); }\n"
    "@pass P1\n"
    "@vertex\n"
    "void main() {}\n"
    "@fragment\n"
    "void main() {}\n"
    "@technique Second\n"
    "@pass Only\n"
    "@fragment\n"
    "void main() {}\n"
    "@vertex\n"
    "void main() {}";

TEST(EffectFile, EveryDirectiveReachesTheDescription) {
    GfxEffectDesc d;
    std::string why;
    ASSERT_TRUE(ParseEffectText(kEffectFileGood, &d, &why)) << why;
    // Seven declarations, kept in the order of the file, which the indexes below rely on.
    ASSERT_EQ(d.parameters.size(), 7u);
    EXPECT_EQ(d.parameters[0].name, "fScale");
    EXPECT_EQ(d.parameters[0].type, GfxEffectParamType::Float);
    EXPECT_FLOAT_EQ(d.parameters[0].value[0], 0.5f);
    EXPECT_EQ(d.parameters[1].type, GfxEffectParamType::Int);
    // Numbers of every type are kept as floats, so the int -3 is read back from the same array as
    // a float parameter.
    EXPECT_FLOAT_EQ(d.parameters[1].value[0], -3.0f);
    EXPECT_EQ(d.parameters[2].type, GfxEffectParamType::Bool);
    EXPECT_FLOAT_EQ(d.parameters[3].value[2], 0.25f);
    // The sixteen numbers lie row by row, so the diagonal is at 0, 5, 10 and 15. The word identity
    // must fill in ones there and zeros elsewhere, for which index 1 stands.
    EXPECT_FLOAT_EQ(d.parameters[4].value[0], 1.0f);
    EXPECT_FLOAT_EQ(d.parameters[4].value[5], 1.0f);
    EXPECT_FLOAT_EQ(d.parameters[4].value[1], 0.0f);
    EXPECT_FLOAT_EQ(d.parameters[5].value[10], 2.0f);
    EXPECT_EQ(d.parameters[6].type, GfxEffectParamType::Texture);
    EXPECT_EQ(d.parameters[6].sampler.filter, GfxFilter::Point);
    EXPECT_EQ(d.parameters[6].sampler.address, GfxAddress::Wrap);

    ASSERT_EQ(d.techniques.size(), 2u);
    const GfxEffectTechniqueDesc& first = d.techniques[0];
    EXPECT_EQ(first.name, "First");
    ASSERT_EQ(first.passes.size(), 2u);
    const GfxEffectPassDesc& p0 = first.passes[0];
    EXPECT_EQ(p0.name, "P0");
    ASSERT_EQ(p0.annotations.size(), 1u);
    EXPECT_EQ(p0.annotations[0].name, "fScaleX");
    EXPECT_FLOAT_EQ(p0.annotations[0].value, 0.5f);
    ASSERT_EQ(p0.renderStates.size(), 2u);
    EXPECT_EQ(p0.renderStates[0].state, GfxRenderState::ZEnable);
    EXPECT_EQ(p0.renderStates[0].value, 0u);
    EXPECT_EQ(p0.renderStates[1].state, GfxRenderState::CullMode);
    EXPECT_EQ(p0.renderStates[1].value, GfxCull::CCW);
    // A block runs up to the next directive and keeps its line ends. Comments inside it are kept
    // too, unlike those outside a block.
    EXPECT_EQ(p0.vertexShader, "void main() { gl_Position = vec4(0.0); }\n");
    EXPECT_EQ(p0.fragmentShader,
              "// inside a block a comment is shader text\nvoid main() { gfxOutput(vec4(1.0)); }\n");
    // This block ends the file without a line end, yet the shader text is expected with one.
    EXPECT_EQ(d.techniques[1].passes[0].vertexShader, "void main() {}\n");  // blocks in either order; no final line end

    // A file of parameters only (an effect nothing draws with) is whole too.
    ASSERT_TRUE(ParseEffectText("@parameter matrix mWorld identity\n", &d, &why)) << why;
    // The description still held two techniques from the text above, so a successful parse must
    // replace what was there and not add to it.
    EXPECT_TRUE(d.techniques.empty());
    EXPECT_EQ(d.parameters.size(), 1u);
}

TEST(EffectFile, DamagedFilesAreRefusedWithTheLineAndTheReason) {
    const std::string pass = "@technique T\n@pass P\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n";
    struct Case {
        // A std::string, so that a text can hold a zero byte when its length is given: 21
        // characters of directive and line end, the zero and one more line end make 23. The
        // largest text is 256 * 1024 + 1 = 262145 bytes, one over 256 KiB.
        std::string text;
        // A part of the message is enough. Faults known only once a pass, a technique or the whole
        // file is complete, such as a missing block, are named without a line number.
        const char* why;
    } cases[] = {
        {"void main() {}\n", "line 1: text outside a @vertex or @fragment block"},
        {"// fine\n@bogus\n", "line 2: unknown directive @bogus"},
        {"@\n", "line 1: an empty directive"},
        {"@parameter float\n", "line 1: @parameter takes a type, a name and its value"},
        {"@parameter float 9lives 1\n", "line 1: @parameter takes"},
        {"@parameter float f 1x\n", "line 1: a float parameter takes one number"},
        {"@parameter float f nan\n", "line 1: a float parameter takes one number"},
        {"@parameter float f 1e99\n", "line 1: a float parameter takes one number"},
        {"@parameter int n 1.5\n", "line 1: an int parameter takes one whole number"},
        {"@parameter bool b 2\n", "line 1: a bool parameter is 0 or 1"},
        {"@parameter vector v 1 2 3\n", "line 1: a vector parameter takes four numbers"},
        {"@parameter matrix m 1 2\n", "line 1: a matrix parameter is identity or sixteen numbers"},
        {"@parameter texture t point\n", "line 1: a texture parameter takes a filter and an address mode"},
        {"@parameter texture t nearest clamp\n", "line 1: a texture's filter is point or linear"},
        {"@parameter texture t point mirror\n", "line 1: a texture's address mode is clamp or wrap"},
        {"@parameter sampler s 1\n", "line 1: unknown parameter type sampler"},
        {"@parameter float f 1\n@parameter int f 2\n", "line 2: parameter f twice"},
        {"@pass P\n", "line 1: @pass before any @technique"},
        {"@technique\n", "line 1: @technique takes one name"},
        {pass + "@technique T\n", "line 7: technique T twice"},
        {"@annotation a 1\n", "line 1: @annotation outside a @pass"},
        {"@technique T\n@pass P\n@annotation a one\n", "line 3: @annotation takes a name and a number"},
        {"@technique T\n@pass P\n@state Lighting 0\n", "line 3: unknown state Lighting"},
        {"@technique T\n@pass P\n@state CullMode back\n", "line 3: CullMode is none, cw or ccw"},
        {"@technique T\n@pass P\n@state ZEnable 2\n", "line 3: ZEnable is 0 or 1"},
        {"@vertex\n", "line 1: @vertex outside a @pass"},
        {"@technique T\n@pass P\n@vertex now\n", "line 3: @vertex takes nothing after it"},
        {pass + "@vertex\n", "line 7: a second @vertex block in one pass"},
        {"@technique T\n@pass P\n@vertex\nvoid main() {}\n", "pass P of technique T has no @fragment block"},
        {"@technique T\n@pass P\n", "pass P of technique T has no @vertex block"},
        {pass + "@technique U\n", "technique U has no @pass"},
        {"", "nothing in it: no @parameter and no @technique"},
        {"\xEF\xBB\xBF// only a comment\r\n\n", "nothing in it: no @parameter and no @technique"},
        {std::string("@parameter float f 1\n\0\n", 23), "a zero byte: not a text file"},
        {std::string(256 * 1024 + 1, '\n'), "more than an effect file may hold"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters, or a failure in the largest case would print its quarter of a
        // million line breaks.
        SCOPED_TRACE(c.text.substr(0, 60));
        GfxEffectDesc d;
        // A mark the parser must not touch. With the empty parameter list below it shows that a
        // refused text leaves nothing behind, even when valid lines came before the fault.
        d.name = "untouched";
        std::string why;
        EXPECT_FALSE(ParseEffectText(c.text, &d, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(d.name, "untouched");
        EXPECT_TRUE(d.parameters.empty());
    }
    // Counts are bounded: a file cannot make the device hold without limit.
    std::string many;
    for (int i = 0; i < 65; ++i) many += "@parameter float f" + std::to_string(i) + " 0\n";
    GfxEffectDesc d;
    std::string why;
    EXPECT_FALSE(ParseEffectText(many, &d, &why));
    EXPECT_NE(why.find("line 65: too many parameters"), std::string::npos) << why;
}

}  // namespace
