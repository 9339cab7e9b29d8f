// The sample tree's UI skin: every role's picture is in the tree, frames
// show an outline apart from their fill, the button states differ from each
// other and every key of the key pads carries its own caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "PackageWriter.h"
#include "SkinWriter.h"
#include "TerrainWriter.h"
#include "resources/KResourceKind.h"

namespace {

using SkinWriter::ESkinRole;

const PackageWriter::SamplePackage* FindPackage(const std::vector<PackageWriter::SamplePackage>& packages,
                                                const std::u16string& name) {
    for (const PackageWriter::SamplePackage& p : packages)
        if (p.name == name && p.kind == uint32_t(eResKind_Material)) return &p;
    return nullptr;
}

bool HasObject(const std::vector<PackageWriter::SamplePackage>& packages, const std::u16string& full) {
    const size_t dot = full.find(u'.');
    const PackageWriter::SamplePackage* p = FindPackage(packages, full.substr(0, dot));
    if (!p) return false;
    for (const auto& o : p->objects)
        if (o.name == full.substr(dot + 1)) return true;
    return false;
}

// Mean difference per channel of two pictures of one size.
double Difference(const GameTreeWriter::Bytes& a, const GameTreeWriter::Bytes& b) {
    if (a.size() != b.size() || a.empty()) return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / double(a.size());
}

KColor Texel(const GameTreeWriter::Bytes& texels, int32_t width, int32_t x, int32_t y) {
    const uint8_t* t = &texels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return KColor{t[3], t[2], t[1], t[0]};
}

}  // namespace

// Every picture the login road, the HUD and the common widgets name by
// their code is in the sample tree.
TEST(SkinWriter, ThePicturesTheWindowsNameAreInTheTree) {
    const std::vector<PackageWriter::SamplePackage> packages = PackageWriter::SamplePackages();
    std::vector<std::u16string> names = {
        u"NWINDOW.UIBACK",   u"NCOMPO.UIBUT",     u"NALLIANCE.ALS019", u"NALLIANCE.ALS0191", u"NALLIANCE.ALS016",
        u"NALLIANCE.ALS035", u"NALLIANCE.ALS040", u"NALLIANCE.ALS041", u"NALLIANCE.PICRTN",  u"NCHAT.CHB06",
        u"NUSERINFO.BAR",    u"NUSERINFO.PUI20",  u"NUSERINFO.PUI35S", u"NCREATE.CRE009",    u"NCREATE.CRE010L",
        u"NCREATE.CRE013",   u"NCREATE.CRE014",   u"NCREATE.CRE014TK", u"NCREATE.CRE051P",   u"NCREATE.CRE058",
        u"NCHOICE.ROL002",   u"NCHOICE.ROL003",   u"NCHOICE.ROL022",   u"NCSERVER.SER002",   u"NCSERVER.SER009",
        u"NLOGIN.LOGOR00",   u"HEADSHOT.001",     u"HEADSHOT.002",     u"USERINFO.000",      u"UIEM01.002",
        u"UIEM02.B004",      u"UIEM02.C006",      u"UIEM02.D005",      u"UIEM03.021",        u"BGLOGO.FRAME",
        u"NGUIDE.TIP",       u"NGUIDE.TIPL",      u"NGUIDE.TIPB",      u"NGUIDE.TIPBL",     u"TARGET.TARGET01",
        u"TARGET.TARGET02",  u"TARGET.TARGET03",  u"TARGET.TARGET04",
    };
    for (const char16_t* base : {u"NCHOICE.ROL008", u"NCHOICE.ROL011"})
        for (const char16_t* suffix : {u"", u"P", u"D", u"L"}) names.push_back(std::u16string(base) + suffix);
    for (int32_t n = 15; n <= 50; ++n) {
        const std::u16string name = u"NCREATE.CRE0" + std::u16string(1, char16_t(u'0' + n / 10)) +
                                    std::u16string(1, char16_t(u'0' + n % 10));
        names.push_back(name);
        names.push_back(name + u"P");
    }
    for (const std::u16string& name : names) EXPECT_TRUE(HasObject(packages, name)) << std::string(name.begin(), name.end());
}

// The offline lessons' animated key pictures are in the tree with every
// frame they loop through, and so is the screen tour's strip.
TEST(SkinWriter, TheLessonsKeyPicturesHaveTheirFrames) {
    const std::vector<PackageWriter::SamplePackage> packages = PackageWriter::SamplePackages();
    const struct {
        const char16_t* name;
        int32_t frames;
    } pictures[] = {{u"NEWBORN.WAS", 4}, {u"NEWBORN.F1ANIME", 2}, {u"NEWBORN.QANIME", 2}, {u"NEWBORN.ATTACHAM", 2}};
    for (const auto& picture : pictures) {
        const std::u16string name(picture.name);
        EXPECT_TRUE(HasObject(packages, name)) << std::string(name.begin(), name.end());
        for (int32_t f = 0; f < picture.frames; ++f) {
            const std::u16string frame = name + std::u16string(1, char16_t(u'0' + f));
            EXPECT_TRUE(HasObject(packages, frame)) << std::string(frame.begin(), frame.end());
        }
    }
    EXPECT_TRUE(HasObject(packages, u"NCOMPO.EFFECT"));
    EXPECT_TRUE(HasObject(packages, u"NCOMPO.UIBUT")) << "the strip joins the package, it does not replace it";
}

// A framed role shows an outline apart from its fill, and the window frame
// a title band apart from both.
TEST(SkinWriter, FramesShowAnOutlineApartFromTheirFill) {
    const GameTreeWriter::Bytes back = SkinWriter::WindowBackTexels();
    ASSERT_EQ(back.size(), size_t(SkinWriter::kWindowBackWidth) * SkinWriter::kWindowBackHeight * 4);
    for (ESkinRole role : {ESkinRole::Window, ESkinRole::Panel, ESkinRole::Hud, ESkinRole::Inset, ESkinRole::Slot}) {
        const SkinWriter::SSkinStyle& style = SkinWriter::SkinStyle(role);
        SCOPED_TRACE(style.name);
        EXPECT_NE(style.border, style.fill);
        const SkinWriter::SSkinCut cut = SkinWriter::WindowBackCut(role);
        ASSERT_GT(cut.width, 2 * cut.jamb);
        ASSERT_LE(cut.y + cut.height, SkinWriter::kWindowBackHeight);
        const KColor corner = Texel(back, SkinWriter::kWindowBackWidth, cut.x, cut.y);
        const KColor middle =
            Texel(back, SkinWriter::kWindowBackWidth, cut.x + cut.width / 2, cut.y + cut.height - cut.jamb / 2 - 2);
        EXPECT_EQ(corner, style.border);
        EXPECT_EQ(middle, style.fill);
        // The middle column, which the painter repeats, is one colour in the
        // frame's middle row.
        const int32_t y = cut.y + cut.height / 2;
        for (int32_t x = cut.x + cut.jamb; x < cut.x + cut.width - cut.jamb; ++x)
            EXPECT_EQ(Texel(back, SkinWriter::kWindowBackWidth, x, y), style.fill) << x;
    }
    const SkinWriter::SSkinCut window = SkinWriter::WindowBackCut(ESkinRole::Window);
    EXPECT_EQ(Texel(back, SkinWriter::kWindowBackWidth, window.x + window.width / 2, window.y + 8),
              SkinWriter::SkinStyle(ESkinRole::Window).mark);
    EXPECT_LT(SkinWriter::kWindowTitleBand, window.jamb);  // the band stays in the top jamb, never repeated
    // The untitled frame (the message and count-down boxes cut it at y 24,
    // 64 by 64 with jambs 28) is the same frame without the band: a box
    // without a title draws no empty band over its text. Its fill stands
    // out from a window's (by more than a glance's 16 in a channel), so a
    // message box shows over the window that asked it.
    const SkinWriter::SSkinCut plain = SkinWriter::kUntitledWindowCut;
    EXPECT_EQ(plain.y, 24);
    EXPECT_EQ(plain.width, 64);
    EXPECT_EQ(plain.jamb, 28);
    for (int32_t y = plain.y + 3; y < plain.y + plain.height - 3; ++y)
        EXPECT_EQ(Texel(back, SkinWriter::kWindowBackWidth, plain.x + plain.width / 2, y), SkinWriter::kUntitledWindowFill)
            << "row " << y - plain.y << " of the untitled frame";
    const KColor windowFill = SkinWriter::SkinStyle(ESkinRole::Window).fill;
    const KColor boxFill = SkinWriter::kUntitledWindowFill;
    EXPECT_GT(std::max({std::abs(boxFill.r - windowFill.r), std::abs(boxFill.g - windowFill.g),
                        std::abs(boxFill.b - windowFill.b)}),
              16);
    EXPECT_EQ(Texel(back, SkinWriter::kWindowBackWidth, plain.x, plain.y), SkinWriter::SkinStyle(ESkinRole::Window).border);
}

// A dialog a player reads hides the world behind it: every texel of the
// window frame, its outline, title band and fill, is opaque; the HUD's
// panel, which stays on the screen over the world, lets it show through.
TEST(SkinWriter, AWindowFrameIsOpaqueAndTheHudPanelTranslucent) {
    const GameTreeWriter::Bytes back = SkinWriter::WindowBackTexels();
    const SkinWriter::SSkinCut window = SkinWriter::WindowBackCut(ESkinRole::Window);
    int32_t seeThrough = 0;
    for (int32_t y = window.y; y < window.y + window.height; ++y)
        for (int32_t x = window.x; x < window.x + window.width; ++x)
            seeThrough += Texel(back, SkinWriter::kWindowBackWidth, x, y).a != 255 ? 1 : 0;
    EXPECT_EQ(seeThrough, 0) << "texels of the window frame that let the world through";
    const SkinWriter::SSkinCut hud = SkinWriter::WindowBackCut(ESkinRole::Hud);
    EXPECT_LT(Texel(back, SkinWriter::kWindowBackWidth, hud.x + hud.width / 2, hud.y + hud.height / 2).a, 255);
}

// The five button states differ visibly from each other: in their fill by
// more than a glance's worth, pair by pair.
TEST(SkinWriter, TheButtonStatesDifferVisibly) {
    const GameTreeWriter::Bytes sheet = PackageWriter::UiButtonTexels();
    std::vector<GameTreeWriter::Bytes> states;
    for (int32_t i = 0; i < 5; ++i) {
        const PackageWriter::UiButtonCutRect cut = PackageWriter::UiButtonCut(i);
        GameTreeWriter::Bytes part;
        for (int32_t y = cut.y; y < cut.y + cut.height; ++y)
            for (int32_t x = cut.x; x < cut.x + cut.width; ++x) {
                const uint8_t* t = &sheet[(size_t(y) * PackageWriter::kUiButtonPictureWidth + size_t(x)) * 4];
                part.insert(part.end(), t, t + 4);
            }
        states.push_back(part);
    }
    for (size_t a = 0; a < states.size(); ++a)
        for (size_t b = a + 1; b < states.size(); ++b)
            EXPECT_GT(Difference(states[a], states[b]), 12.0) << "states " << a << " and " << b;
    // The check box and the radio button show whether they are ticked.
    for (int32_t off : {5, 7}) EXPECT_NE(PackageWriter::UiButtonCut(off).color, PackageWriter::UiButtonCut(off + 1).color);
}

// Each key of the key pads carries its caption: every key picture differs
// from every other, and its pressed form from its normal one.
TEST(SkinWriter, EveryKeyPadKeyCarriesItsOwnCaption) {
    EXPECT_EQ(SkinWriter::KeyCaption(15), "1");
    EXPECT_EQ(SkinWriter::KeyCaption(23), "9");
    EXPECT_EQ(SkinWriter::KeyCaption(24), "0");
    EXPECT_EQ(SkinWriter::KeyCaption(25), "Q");
    EXPECT_EQ(SkinWriter::KeyCaption(50), "M");
    EXPECT_EQ(SkinWriter::KeyCaption(51), "<-");
    EXPECT_EQ(SkinWriter::KeyCaption(14), "");
    std::set<GameTreeWriter::Bytes> seen;
    for (int32_t n = 15; n <= 50; ++n) {
        const std::string caption = SkinWriter::KeyCaption(n);
        const GameTreeWriter::Bytes normal = SkinWriter::KeyTexels(24, 24, caption, false);
        const GameTreeWriter::Bytes pressed = SkinWriter::KeyTexels(24, 24, caption, true);
        EXPECT_TRUE(seen.insert(normal).second) << "key " << n << " looks like another";
        EXPECT_TRUE(seen.insert(pressed).second) << "pressed key " << n << " looks like another";
        // The caption is drawn: the key is not its bare box.
        EXPECT_GT(Difference(normal, SkinWriter::KeyTexels(24, 24, "", false)), 1.0) << n;
    }
    // The tree holds exactly these pictures for the keys.
    const std::vector<PackageWriter::SamplePackage> packages = PackageWriter::SamplePackages();
    const PackageWriter::SamplePackage* create = FindPackage(packages, u"NCREATE");
    ASSERT_NE(create, nullptr);
    std::set<GameTreeWriter::Bytes> blocks;
    for (const auto& o : create->objects)
        if (o.name.size() >= 6 && o.name.substr(0, 3) == u"CRE" && o.name.find(u"TK") == std::u16string::npos) {
            const int32_t n = (o.name[3] - u'0') * 100 + (o.name[4] - u'0') * 10 + (o.name[5] - u'0');
            if (n >= 15 && n <= 51) EXPECT_TRUE(blocks.insert(o.block).second) << std::string(o.name.begin(), o.name.end());
        }
    EXPECT_EQ(blocks.size(), size_t(2 * 37));
}

// A blank picture keeps its block's size and head but draws nothing: its
// texels are transparent black (the played sessions' negative check); a
// compressed picture and every other picture keep their texels.
TEST(SkinWriter, ABlankPictureKeepsItsSizeAndDrawsNothing) {
    PackageWriter::TextureRecord picture;
    picture.head.package = u"NWINDOW";
    picture.head.object = u"UIBACK";
    picture.states.width = 2;
    picture.states.height = 2;
    picture.texels = GameTreeWriter::Bytes(16, 200);
    PackageWriter::TextureRecord other = picture;
    other.head.object = u"OTHER";
    const GameTreeWriter::Bytes plain = PackageWriter::TextureBlock(picture);
    PackageWriter::SetBlankPictures({u"NWINDOW.UIBACK"});
    const GameTreeWriter::Bytes blank = PackageWriter::TextureBlock(picture);
    const GameTreeWriter::Bytes untouched = PackageWriter::TextureBlock(other);
    PackageWriter::SetBlankPictures({});
    ASSERT_EQ(blank.size(), plain.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end() - 16, blank.begin())) << "the head is the same";
    EXPECT_TRUE(std::all_of(blank.end() - 16, blank.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(untouched.end() - 16, untouched.end(), [](uint8_t b) { return b == 200; }));
    EXPECT_EQ(PackageWriter::TextureBlock(picture), plain) << "cleared again, the picture is itself";
}

namespace {

// The sample map's picture is its walkable ground as the map windows lay a
// level out (world y across, world x down from the top): the block in the
// middle and the wall near the top are rock, the wall's one-cell gate and
// the open meadow grass, the safe square paved. A picture turned or
// mirrored would put the player's mark on rock.
TEST(SkinWriter, TheSampleMapIsDrawnFromItsWalkableGround) {
    const int32_t size = PackageWriter::kMapPictureSize;
    const GameTreeWriter::Bytes texels =
        SkinWriter::WalkableMapTexels(GameTreeWriter::SampleWalkableGrid(), GameTreeWriter::SampleSafeGrid(),
                                      GameTreeWriter::kSampleWalkColumns, size);
    ASSERT_EQ(texels.size(), size_t(size) * size * 4);
    // The texel of a world point: 512 units over 256 texels.
    auto at = [&](float worldX, float worldY) {
        const int32_t x = int32_t((worldY + 256.0f) / 2.0f), y = int32_t((256.0f - worldX) / 2.0f);
        const uint8_t* t = &texels[(size_t(y) * size_t(size) + size_t(x)) * 4];
        return KColor{t[3], t[2], t[1], t[0]};
    };
    auto grass = [](const KColor& c) { return c.g > c.r + 20 && c.g > c.b + 20; };
    const struct {
        const char* where;
        float x, y;
        bool walkable;
    } cases[] = {
        {"the block's middle", 0.0f, 0.0f, false},
        {"the block's corner", -90.0f, 90.0f, false},
        {"the wall", 140.0f, -200.0f, false},
        {"the wall's gate", 140.0f, 234.0f, true},
        {"the meadow south of the block", -150.0f, 0.0f, true},
        {"the meadow east of the block", 0.0f, 150.0f, true},
        {"beyond the wall", 200.0f, 0.0f, true},
    };
    for (const auto& c : cases) EXPECT_EQ(grass(at(c.x, c.y)), c.walkable) << c.where;
    // The safe square (cells 4 to 19 both ways) is paved, not grass.
    const KColor safe = at(-210.0f, -210.0f);
    EXPECT_FALSE(grass(safe));
    EXPECT_GT(safe.r, 150);
}

}  // namespace

// The spark dot the effects draw (SYS.021, and SYS.009 the mesh emitters'
// default) is added to the scene by the effects' default draw style, which
// takes the texel's colour and not its alpha: its colour fades out with its
// alpha, black where it is transparent, so a spark is a soft dot and never
// a white square.
TEST(SkinWriter, TheSparkDotsColourFadesWithItsAlpha) {
    for (const char16_t* name : {u"021", u"009"}) {
        SCOPED_TRACE(std::string(name, name + 3));
        const GameTreeWriter::Bytes dot = SkinWriter::SystemPictureTexels(name, 32);
        ASSERT_EQ(dot.size(), size_t(32 * 32 * 4));
        int32_t brighter = 0;
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                const KColor t = Texel(dot, 32, x, y);
                brighter += std::max({t.r, t.g, t.b}) > t.a ? 1 : 0;
            }
        EXPECT_EQ(brighter, 0) << "texels brighter than they are opaque";
        EXPECT_EQ(Texel(dot, 32, 0, 0), KColor(0, 0, 0, 0)) << "the corner adds nothing";
        EXPECT_GT(Texel(dot, 32, 16, 16).r, 200) << "the middle glows";
    }
}

// The NPC talk window names NMISSION.MIS001 (talk page) or MIS002 (mission
// page) as its back picture and keeps its layout's cut of the window sheet,
// the titled frame at (0, 24), 64 by 64: each is that sheet, so the talk
// window is as opaque as every other window (a 64 by 64 panel cut there
// drew a lighter, see-through fill that showed the figures behind the text).
TEST(SkinWriter, TheTalkWindowsPageBackgroundsAreTheOpaqueWindowSheet) {
    const std::vector<PackageWriter::SamplePackage> packages = PackageWriter::SamplePackages();
    const PackageWriter::SamplePackage* mission = FindPackage(packages, u"NMISSION");
    ASSERT_NE(mission, nullptr);
    const GameTreeWriter::Bytes sheet = SkinWriter::WindowBackTexels();
    ASSERT_EQ(sheet.size(), size_t(SkinWriter::kWindowBackWidth) * size_t(SkinWriter::kWindowBackHeight) * 4);
    int found = 0;
    for (const auto& o : mission->objects) {
        if (o.name != u"MIS001" && o.name != u"MIS002") continue;
        ++found;
        ASSERT_GE(o.block.size(), sheet.size());
        EXPECT_TRUE(std::equal(sheet.begin(), sheet.end(), o.block.end() - std::ptrdiff_t(sheet.size())))
            << std::string(o.name.begin(), o.name.end());
    }
    EXPECT_EQ(found, 2);
    for (int32_t y = 24; y < 24 + 64; ++y)
        for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(Texel(sheet, SkinWriter::kWindowBackWidth, x, y).a, 255) << x << "," << y;
}
