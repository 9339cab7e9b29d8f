#include "CharacterWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "resources/KResource.h"

namespace CharacterWriter {

using GameTreeWriter::ArchiveObject;
using PackageWriter::Bytes;
using PackageWriter::MeshFaceEntry;
using PackageWriter::MeshRecord;
using PackageWriter::MeshWedgeEntry;
using PackageWriter::SamplePackage;
using PackageWriter::SkeletalAnimRecord;
using PackageWriter::SkeletalLODEntry;
using PackageWriter::SkeletalMeshRecord;
using PackageWriter::TextureRecord;

namespace {

// ---- colours -------------------------------------------------------------------------------

// The atlas cells by role; AtlasColor holds their colours.
enum Cell : int32_t {
    kWhite = 0,
    kBlack = 1,
    kSkin = 2,       // 2-6: the skin of races 0-4
    kMouth = 7,
    kShirt = 8,      // 8-17: the shirt of character types 0-9
    kTrousers = 18,  // 18-27: the trousers of character types 0-9
    kShoes = 28,
    kHair = 29,      // 29-33: the hair of races 0-4
    kEyes = 34,      // 34-41: the eyes of faces 0-7
    kSteel = 42,
    kGold = 43,
    kLeather = 44,
    kGuideRobe = 45,
    kGuideHat = 46,
    kElderRobe = 47,
    kBeard = 48,
    kWood = 49,
    kFur = 50,
    kBelly = 51,
    kSnout = 52,
    kWolfEye = 53,
    kTunic = 54,
    kHood = 55,
    kBelt = 56,
};

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kCellColors[] = {
    {245, 245, 240}, {20, 20, 25},                                                       // white, black
    {235, 195, 165}, {205, 160, 115}, {250, 215, 195}, {175, 175, 215}, {150, 205, 215},  // skins
    {170, 60, 60},                                                                       // mouth
    {40, 80, 190},   {190, 50, 60},   {40, 140, 60},  {220, 150, 40}, {150, 60, 180},     // shirts A-E
    {230, 120, 170}, {70, 70, 110},   {130, 40, 120}, {20, 140, 150}, {70, 170, 220},     // shirts F-K
    {95, 65, 40},    {60, 50, 95},    {85, 75, 50},   {115, 60, 40},  {60, 50, 85},       // trousers A-E
    {95, 60, 115},   {40, 40, 55},    {55, 40, 65},   {30, 75, 95},   {40, 60, 105},      // trousers F-K
    {60, 40, 25},                                                                        // shoes
    {120, 80, 40},   {35, 30, 30},    {225, 195, 110}, {230, 230, 235}, {175, 70, 40},    // hair
    {30, 30, 30},    {40, 90, 190},   {40, 145, 70},  {120, 80, 40},  {125, 60, 165},     // eyes 0-4
    {165, 40, 40},   {90, 90, 90},    {20, 155, 175},                                    // eyes 5-7
    {170, 180, 195}, {215, 175, 60},  {140, 95, 55},                                     // steel, gold, leather
    {235, 175, 40},  {200, 55, 40},                                                      // guide robe, hat
    {215, 215, 225}, {252, 252, 252}, {120, 80, 45},                                     // elder robe, beard, staff
    {115, 115, 125}, {175, 175, 180}, {65, 65, 70},   {235, 40, 30},                     // wolf
    {150, 120, 80},  {90, 115, 70},   {50, 35, 20},                                      // tunic, hood, belt
};
constexpr int32_t kCellCount = int32_t(sizeof(kCellColors) / sizeof(kCellColors[0]));
static_assert(kCellCount <= kAtlasCells * kAtlasCells, "the atlas holds every cell");

// The texture coordinates of a cell's centre.
std::array<float, 2> CellUV(int32_t cell) {
    return {(float(cell % kAtlasCells) + 0.5f) / float(kAtlasCells),
            (float(cell / kAtlasCells) + 0.5f) / float(kAtlasCells)};
}

TextureRecord AtlasPicture(const std::u16string& package, const std::u16string& object) {
    TextureRecord t;
    t.head.package = package;
    t.head.object = object;
    const int32_t side = kAtlasCells * kAtlasCellPixels;
    t.states.width = side;
    t.states.height = side;
    t.texels.reserve(size_t(side) * size_t(side) * 4);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const KColor c = AtlasColor((y / kAtlasCellPixels) * kAtlasCells + x / kAtlasCellPixels);
            t.texels.push_back(c.b);
            t.texels.push_back(c.g);
            t.texels.push_back(c.r);
            t.texels.push_back(255);
        }
    return t;
}

// ---- boxes ---------------------------------------------------------------------------------

// An axis-aligned box of one colour.
struct Box {
    float x0, x1, y0, y1, z0, z1;
    int32_t cell;
};

// One corner of a box side: a position, the side's outward normal and the
// colour's texture coordinates.
struct Corner {
    KVector3 p;
    KVector3 n;
    float u, v;
};

// The sides of the boxes as quads (four corners each, counter-clockwise
// seen from outside).
std::vector<std::array<Corner, 4>> Sides(const std::vector<Box>& boxes) {
    std::vector<std::array<Corner, 4>> out;
    for (const Box& b : boxes) {
        const auto uv = CellUV(b.cell);
        auto side = [&](KVector3 n, KVector3 a, KVector3 c1, KVector3 c2, KVector3 c3) {
            out.push_back({Corner{a, n, uv[0], uv[1]}, Corner{c1, n, uv[0], uv[1]}, Corner{c2, n, uv[0], uv[1]},
                           Corner{c3, n, uv[0], uv[1]}});
        };
        const float X0 = b.x0, X1 = b.x1, Y0 = b.y0, Y1 = b.y1, Z0 = b.z0, Z1 = b.z1;
        side({-1, 0, 0}, {X0, Y1, Z0}, {X0, Y0, Z0}, {X0, Y0, Z1}, {X0, Y1, Z1});
        side({1, 0, 0}, {X1, Y0, Z0}, {X1, Y1, Z0}, {X1, Y1, Z1}, {X1, Y0, Z1});
        side({0, -1, 0}, {X0, Y0, Z0}, {X1, Y0, Z0}, {X1, Y0, Z1}, {X0, Y0, Z1});
        side({0, 1, 0}, {X1, Y1, Z0}, {X0, Y1, Z0}, {X0, Y1, Z1}, {X1, Y1, Z1});
        side({0, 0, -1}, {X0, Y1, Z0}, {X1, Y1, Z0}, {X1, Y0, Z0}, {X0, Y0, Z0});
        side({0, 0, 1}, {X0, Y0, Z1}, {X1, Y0, Z1}, {X1, Y1, Z1}, {X0, Y1, Z1});
    }
    return out;
}

// The triangles of one quad, both windings: the figures draw whichever
// way the device culls.
constexpr uint16_t kQuadTriangles[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 2, 1}, {0, 3, 2}};

}  // namespace

void AddHitBone(SkeletalMeshRecord& r) {
    // The point skill effects aim at: above the spine, no corner on it.
    r.bones.push_back({std::u16string(kHitBone), {}, 1});
    KCoords frame = r.bindFrames.empty() ? KCoords{} : r.bindFrames[0];
    frame.origin = {0.0f, 0.0f, -12.0f};
    r.bindFrames.push_back(frame);
}

void AddHitBone(SkeletalAnimRecord& motions) {
    motions.bones.push_back({std::u16string(kHitBone), 55});
    PackageWriter::TrackEntry still;
    still.rotations = {{0, 0, 0, 1}};
    still.positions = {{0, 0, 2}};
    still.keyTimes = {0.0f};
    for (PackageWriter::MotionEntry& m : motions.motions) m.tracks.push_back(still);
}

namespace {

// A skeletal mesh of boxes, every corner on the root bone "Bip01" (the
// bones are those of the character motions; only the root carries the
// figure), drawn as one batch of material slot 0.
SkeletalMeshRecord BoxSkeleton(const std::u16string& package, const std::u16string& object,
                               const std::vector<Box>& boxes) {
    SkeletalMeshRecord r = PackageWriter::SampleSkeleton(package, object);
    AddHitBone(r);
    SkeletalLODEntry l;
    for (const auto& quad : Sides(boxes)) {
        const uint16_t base = uint16_t(l.points.size());
        for (const Corner& c : quad) {
            SSkelPoint p;
            p.m_fX = c.p.x, p.m_fY = c.p.y, p.m_fZ = c.p.z;
            p.m_nNormalX = int32_t(c.n.x * 100.0f), p.m_nNormalY = int32_t(c.n.y * 100.0f),
            p.m_nNormalZ = int32_t(c.n.z * 100.0f);
            l.points.push_back(p);
            PackageWriter::AppendSkinRecord(l.skinStream, {{0, 65535}}, false, c.u, c.v);
            SSkelWedge w;
            w.m_wPointIndex = uint16_t(l.wedges.size());
            w.m_fU = c.u, w.m_fV = c.v;
            l.wedges.push_back(w);
        }
        for (const auto& t : kQuadTriangles) {
            SSkelFace f;
            for (int k = 0; k < 3; ++k) {
                l.indices.push_back(uint16_t(base + t[k]));
                f.m_wIndex[k] = uint16_t(base + t[k]);
            }
            f.m_fNormal[0] = quad[0].n.x, f.m_fNormal[1] = quad[0].n.y, f.m_fNormal[2] = quad[0].n.z;
            l.faces.push_back(f);
        }
    }
    l.skinStream.push_back(PackageWriter::kSkinEndWord);
    SSkelBatch batch;
    const uint32_t values[6] = {0, 0, 0, uint32_t(l.wedges.size()), 0, uint32_t(l.indices.size() / 3)};
    std::memcpy(batch.m_adwValues, values, sizeof(values));
    l.batches = {batch};
    l.influences = {{1, 2, 7}, {3, 4, 8}};
    r.lods = {l};
    return r;
}

// A static mesh of boxes over one material.
MeshRecord BoxMesh(const std::u16string& package, const std::u16string& object, const std::u16string& material,
                   const std::vector<Box>& boxes) {
    MeshRecord m;
    m.package = package;
    m.object = object;
    m.materials = {material};
    KVector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& quad : Sides(boxes)) {
        const uint16_t base = uint16_t(m.vertices.size());
        for (const Corner& c : quad) {
            m.vertices.push_back({c.p.x, c.p.y, c.p.z, c.n.x, c.n.y, c.n.z});
            MeshWedgeEntry w;
            w.vertex = uint16_t(m.wedges.size());
            w.color = 0xFFFFFFFFu;
            w.u = w.u2 = c.u;
            w.v = w.v2 = c.v;
            m.wedges.push_back(w);
            lo = {std::min(lo.x, c.p.x), std::min(lo.y, c.p.y), std::min(lo.z, c.p.z)};
            hi = {std::max(hi.x, c.p.x), std::max(hi.y, c.p.y), std::max(hi.z, c.p.z)};
        }
        for (const auto& t : kQuadTriangles) {
            MeshFaceEntry f;
            f.material = 0;
            for (int k = 0; k < 3; ++k) f.wedge[k] = uint16_t(base + t[k]);
            f.normal = quad[0].n;
            m.faces.push_back(f);
        }
    }
    m.boxMin = lo;
    m.boxMax = hi;
    m.sphereCenter = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    const float dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
    m.sphereRadius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
    return m;
}

// ---- the person ------------------------------------------------------------------------------

// Heights of the person: feet at 0, hips 13-17, torso 17-29, head 29.5-37.
constexpr float kHeadBottom = 29.5f, kHeadTop = 37.0f, kHeadHalf = 3.6f;

std::vector<Box> UpperBody(int32_t type, bool armour) {
    const int32_t race = type / 2;
    const int32_t cloth = armour ? int32_t(kSteel) : kShirt + type;
    const int32_t skin = kSkin + race;
    // A female figure (odd types) is a little narrower at the shoulders.
    const float s = type % 2 ? 5.2f : 6.0f;
    std::vector<Box> b = {
        {-3.0f, 3.0f, -s, s, 17.0f, 29.0f, cloth},                          // torso
        {-1.4f, 1.4f, -1.4f, 1.4f, 29.0f, 30.0f, skin},                     // neck
        {-1.8f, 1.8f, s, s + 3.0f, 17.0f, 28.5f, cloth},                    // right sleeve
        {-1.8f, 1.8f, -s - 3.0f, -s, 17.0f, 28.5f, cloth},                  // left sleeve
        {-1.6f, 1.6f, s + 0.2f, s + 2.8f, 14.0f, 17.0f, skin},              // right hand
        {-1.6f, 1.6f, -s - 2.8f, -s - 0.2f, 14.0f, 17.0f, skin},            // left hand
        {-3.2f, 3.2f, -s - 0.1f, s + 0.1f, 17.0f, 18.2f, kBelt},            // belt
    };
    if (armour) {
        b.push_back({-3.6f, 3.6f, -s - 3.4f, -s + 0.6f, 26.5f, 29.5f, kGold});  // shoulder plates
        b.push_back({-3.6f, 3.6f, s - 0.6f, s + 3.4f, 26.5f, 29.5f, kGold});
        b.push_back({-3.3f, -3.0f, -2.0f, 2.0f, 20.0f, 27.0f, kGold});          // breast plate
    } else {
        b.push_back({-3.2f, -3.0f, -1.0f, 1.0f, 24.0f, 29.0f, kWhite});  // collar opening
    }
    return b;
}

std::vector<Box> LowerBody(int32_t type) {
    const int32_t cloth = kTrousers + type;
    std::vector<Box> b = {
        {-2.6f, 2.6f, -5.4f, 5.4f, 13.0f, 17.2f, cloth},  // hips
        {-2.0f, 2.0f, -5.0f, -0.6f, 2.5f, 13.5f, cloth},  // left leg
        {-2.0f, 2.0f, 0.6f, 5.0f, 2.5f, 13.5f, cloth},    // right leg
        {-4.0f, 2.2f, -5.2f, -0.4f, 0.0f, 2.6f, kShoes},  // left shoe, the toes forward
        {-4.0f, 2.2f, 0.4f, 5.2f, 0.0f, 2.6f, kShoes},    // right shoe
    };
    return b;
}

std::vector<Box> Head(int32_t race, int32_t gender, int32_t face) {
    const int32_t skin = kSkin + race;
    const float h = kHeadHalf;
    std::vector<Box> b = {
        {-h, h, -h, h, kHeadBottom, kHeadTop, skin},
        // The eyes (white with the face's colour), on the front (-x).
        {-h - 0.15f, -h, -2.4f, -0.7f, 33.0f, 34.4f, kWhite},
        {-h - 0.15f, -h, 0.7f, 2.4f, 33.0f, 34.4f, kWhite},
        {-h - 0.3f, -h, -1.9f, -1.0f, 33.1f, 34.2f, kEyes + face},
        {-h - 0.3f, -h, 1.0f, 1.9f, 33.1f, 34.2f, kEyes + face},
        // The mouth.
        {-h - 0.15f, -h, -1.2f, 1.2f, 30.8f, 31.5f, kMouth},
    };
    // Faces 1, 3, 5, 7: a nose; faces 2-3 and 6-7: brows; men's faces 4-7 a
    // beard, women's faces 4-7 rosy cheeks.
    if (face % 2) b.push_back({-h - 0.8f, -h, -0.5f, 0.5f, 31.8f, 33.4f, skin});
    if (face % 4 >= 2) {
        b.push_back({-h - 0.2f, -h, -2.6f, -0.6f, 34.8f, 35.3f, kHair + race});
        b.push_back({-h - 0.2f, -h, 0.6f, 2.6f, 34.8f, 35.3f, kHair + race});
    }
    if (face >= 4 && gender == 0) b.push_back({-h - 0.4f, -h + 1.0f, -h, h, kHeadBottom - 0.5f, 30.6f, kHair + race});
    if (face >= 4 && gender == 1) {
        b.push_back({-h - 0.2f, -h, -3.0f, -2.2f, 31.5f, 32.5f, kMouth});
        b.push_back({-h - 0.2f, -h, 2.2f, 3.0f, 31.5f, 32.5f, kMouth});
    }
    return b;
}

std::vector<Box> Hair(int32_t race, int32_t gender, int32_t style) {
    const int32_t c = kHair + race;
    const float h = kHeadHalf + 0.4f;
    std::vector<Box> b = {
        {-h, h, -h, h, kHeadTop - 1.2f, kHeadTop + 1.0f, c},      // the cap
        {kHeadHalf - 0.4f, h, -h, h, 31.0f, kHeadTop, c},          // the back of the head
        {-h, -kHeadHalf + 0.6f, -h, h, 35.4f, kHeadTop, c},        // the fringe
    };
    const bool longer = gender == 1;
    switch (style) {
        case 0:  // short; women's reaches the shoulders
            if (longer) b.push_back({kHeadHalf - 1.0f, h + 0.4f, -h, h, 27.0f, 31.5f, c});
            break;
        case 1:  // long, down the back
            b.push_back({kHeadHalf - 0.6f, h + 0.6f, -h, h, longer ? 20.0f : 24.0f, 31.5f, c});
            b.push_back({-h + 1.0f, kHeadHalf, -h - 0.4f, -h + 0.6f, 27.0f, 35.0f, c});
            b.push_back({-h + 1.0f, kHeadHalf, h - 0.6f, h + 0.4f, 27.0f, 35.0f, c});
            break;
        case 2:  // spiky: a tall crest
            b.push_back({-h + 1.0f, h - 1.0f, -1.5f, 1.5f, kHeadTop + 1.0f, kHeadTop + 4.0f, c});
            break;
        case 3:  // a tail behind
            b.push_back({h, h + 1.6f, -1.0f, 1.0f, longer ? 22.0f : 26.0f, 34.5f, c});
            break;
        default:  // buns at both sides
            b.push_back({-1.5f, 1.5f, -h - 2.2f, -h, 33.0f, 36.5f, c});
            b.push_back({-1.5f, 1.5f, h, h + 2.2f, 33.0f, 36.5f, c});
            break;
    }
    return b;
}

// ---- the NPCs ------------------------------------------------------------------------------------

std::vector<Box> Guide() {
    const int32_t skin = kSkin;
    return {
        {-4.5f, 4.5f, -6.5f, 6.5f, 0.0f, 20.0f, kGuideRobe},        // robe skirt, wide to the ground
        {-3.4f, 3.4f, -5.6f, 5.6f, 20.0f, 30.0f, kGuideRobe},       // chest
        {-3.6f, 3.6f, -5.8f, 5.8f, 19.0f, 20.6f, kGuideHat},        // sash
        {-2.0f, 2.0f, 5.6f, 9.0f, 18.0f, 29.5f, kGuideRobe},        // sleeves
        {-2.0f, 2.0f, -9.0f, -5.6f, 18.0f, 29.5f, kGuideRobe},
        {-1.6f, 1.6f, 5.9f, 8.7f, 15.0f, 18.0f, skin},              // hands
        {-1.6f, 1.6f, -8.7f, -5.9f, 15.0f, 18.0f, skin},
        {-3.4f, 3.4f, -3.4f, 3.4f, 30.0f, 37.0f, skin},             // head
        {-3.6f, -3.4f, -2.2f, -0.8f, 33.2f, 34.4f, kBlack},         // eyes
        {-3.6f, -3.4f, 0.8f, 2.2f, 33.2f, 34.4f, kBlack},
        {-5.5f, 5.5f, -5.5f, 5.5f, 36.5f, 38.0f, kGuideHat},        // hat brim
        {-3.0f, 3.0f, -3.0f, 3.0f, 38.0f, 42.0f, kGuideHat},        // hat crown
        {-1.6f, 1.6f, -1.6f, 1.6f, 42.0f, 45.0f, kGuideHat},        // hat point
    };
}

std::vector<Box> Elder() {
    const int32_t skin = kSkin + 1;
    return {
        {-4.0f, 4.0f, -5.8f, 5.8f, 0.0f, 28.0f, kElderRobe},        // robe
        {-2.0f, 2.0f, 5.8f, 8.8f, 16.0f, 27.5f, kElderRobe},        // sleeves
        {-2.0f, 2.0f, -8.8f, -5.8f, 16.0f, 27.5f, kElderRobe},
        {-1.5f, 1.5f, 6.0f, 8.6f, 13.5f, 16.0f, skin},              // hands
        {-1.5f, 1.5f, -8.6f, -6.0f, 13.5f, 16.0f, skin},
        {-1.0f, 1.0f, 9.0f, 11.0f, 0.0f, 40.0f, kWood},             // the staff in the right hand
        {-1.8f, 1.8f, 8.2f, 11.8f, 40.0f, 42.5f, kGold},            // its knob
        {-3.4f, 3.4f, -3.4f, 3.4f, 28.0f, 35.0f, skin},             // head
        {-3.6f, -3.4f, -2.2f, -0.8f, 31.8f, 32.8f, kBlack},         // eyes
        {-3.6f, -3.4f, 0.8f, 2.2f, 31.8f, 32.8f, kBlack},
        {-4.4f, -2.0f, -2.8f, 2.8f, 20.0f, 31.0f, kBeard},          // the long beard
        {-3.8f, 3.8f, -3.8f, 3.8f, 34.5f, 36.0f, kBeard},           // white hair
        {2.4f, 3.8f, -3.8f, 3.8f, 28.5f, 35.0f, kBeard},
    };
}

// A guard: steel from the boots to the crested helmet, the blue tabard
// in front, the spear upright in the right hand and the shield on the left
// arm; a figure no one takes for the robed guide or the white-haired elder.
std::vector<Box> Guard() {
    const int32_t skin = kSkin;
    const int32_t tabard = kShirt;  // the blue of the first character type's shirt
    return {
        {-2.6f, 2.6f, -4.6f, -0.4f, 0.0f, 14.0f, kSteel},          // legs
        {-2.6f, 2.6f, 0.4f, 4.6f, 0.0f, 14.0f, kSteel},
        {-3.0f, 3.0f, -4.8f, -0.2f, 0.0f, 4.0f, kLeather},         // boots
        {-3.0f, 3.0f, 0.2f, 4.8f, 0.0f, 4.0f, kLeather},
        {-3.3f, 3.3f, -5.6f, 5.6f, 14.0f, 28.0f, kSteel},          // breastplate
        {-3.7f, -3.3f, -3.6f, 3.6f, 10.0f, 27.0f, tabard},         // the tabard in front
        {3.3f, 3.7f, -3.6f, 3.6f, 12.0f, 27.0f, tabard},           // and behind
        {-3.5f, 3.5f, -5.8f, 5.8f, 16.0f, 17.6f, kLeather},        // belt
        {-2.0f, 2.0f, 5.6f, 8.6f, 16.5f, 28.0f, kSteel},           // arms
        {-2.0f, 2.0f, -8.6f, -5.6f, 16.5f, 28.0f, kSteel},
        {-1.6f, 1.6f, 5.9f, 8.3f, 14.0f, 16.5f, skin},             // hands
        {-1.6f, 1.6f, -8.3f, -5.9f, 14.0f, 16.5f, skin},
        {-0.8f, 0.8f, 8.6f, 10.2f, 0.0f, 46.0f, kWood},            // the spear's shaft
        {-1.3f, 1.3f, 8.4f, 10.4f, 46.0f, 51.0f, kSteel},          // its head
        {-5.0f, 3.0f, -10.4f, -8.8f, 12.0f, 27.0f, kGold},         // the shield
        {-5.3f, -5.0f, -10.0f, -9.2f, 14.0f, 25.0f, kGuideHat},    // its red stripe
        {-3.4f, 3.4f, -3.4f, 3.4f, 28.0f, 35.0f, skin},            // head
        {-3.6f, -3.4f, -2.2f, -0.8f, 31.6f, 32.6f, kBlack},        // eyes
        {-3.6f, -3.4f, 0.8f, 2.2f, 31.6f, 32.6f, kBlack},
        {-3.9f, 3.9f, -3.9f, 3.9f, 33.4f, 37.2f, kSteel},          // helmet
        {-4.1f, -3.9f, -0.5f, 0.5f, 29.5f, 33.4f, kSteel},         // its nose guard
        {-2.8f, 3.2f, -0.7f, 0.7f, 37.2f, 40.5f, kGuideHat},       // the red crest
    };
}

// A villager (the band that walks the meadow, the fisher): a green hood
// and a brown tunic with a dark belt, plain trousers; no hat, no robe, no
// armour.
std::vector<Box> Villager() {
    const int32_t skin = kSkin + 2;
    const int32_t trousers = kTrousers;
    return {
        {-2.4f, 2.4f, -4.2f, -0.4f, 0.0f, 13.0f, trousers},        // legs
        {-2.4f, 2.4f, 0.4f, 4.2f, 0.0f, 13.0f, trousers},
        {-2.8f, 2.8f, -4.4f, -0.2f, 0.0f, 3.0f, kShoes},           // shoes
        {-2.8f, 2.8f, 0.2f, 4.4f, 0.0f, 3.0f, kShoes},
        {-3.2f, 3.2f, -5.2f, 5.2f, 11.0f, 27.0f, kTunic},          // tunic
        {-3.4f, 3.4f, -5.4f, 5.4f, 15.0f, 16.4f, kBelt},           // belt
        {-1.8f, 1.8f, 5.2f, 7.8f, 16.0f, 26.5f, kTunic},           // sleeves
        {-1.8f, 1.8f, -7.8f, -5.2f, 16.0f, 26.5f, kTunic},
        {-1.5f, 1.5f, 5.4f, 7.6f, 13.5f, 16.0f, skin},             // hands
        {-1.5f, 1.5f, -7.6f, -5.4f, 13.5f, 16.0f, skin},
        {-3.2f, 3.2f, -3.2f, 3.2f, 27.0f, 33.5f, skin},            // head
        {-3.4f, -3.2f, -2.0f, -0.7f, 30.2f, 31.2f, kBlack},        // eyes
        {-3.4f, -3.2f, 0.7f, 2.0f, 30.2f, 31.2f, kBlack},
        {-3.8f, 3.8f, -3.8f, 3.8f, 33.0f, 35.0f, kHood},           // the hood over the head
        {-1.8f, 3.8f, -3.8f, 3.8f, 26.0f, 33.0f, kHood},           // and down the back
        {-3.8f, -1.8f, -3.8f, -3.2f, 27.0f, 33.0f, kHood},         // its sides
        {-3.8f, -1.8f, 3.2f, 3.8f, 27.0f, 33.0f, kHood},
    };
}

std::vector<Box> Wolf() {
    return {
        {-10.0f, 10.0f, -4.0f, 4.0f, 8.0f, 16.0f, kFur},           // body
        {-9.0f, 9.0f, -3.2f, 3.2f, 7.5f, 8.0f, kBelly},            // belly
        {-9.0f, -5.5f, -3.8f, -1.0f, 0.0f, 9.0f, kFur},            // front legs
        {-9.0f, -5.5f, 1.0f, 3.8f, 0.0f, 9.0f, kFur},
        {5.5f, 9.0f, -3.8f, -1.0f, 0.0f, 9.0f, kFur},              // hind legs
        {5.5f, 9.0f, 1.0f, 3.8f, 0.0f, 9.0f, kFur},
        {-16.0f, -9.0f, -3.3f, 3.3f, 12.0f, 19.0f, kFur},          // head
        {-20.5f, -16.0f, -1.8f, 1.8f, 12.0f, 15.5f, kSnout},       // snout
        {-21.0f, -20.5f, -0.8f, 0.8f, 14.0f, 15.5f, kBlack},       // nose
        {-16.2f, -16.0f, -2.6f, -1.0f, 16.0f, 17.2f, kWolfEye},    // eyes
        {-16.2f, -16.0f, 1.0f, 2.6f, 16.0f, 17.2f, kWolfEye},
        {-13.0f, -11.0f, -3.0f, -1.4f, 19.0f, 22.0f, kFur},        // ears
        {-13.0f, -11.0f, 1.4f, 3.0f, 19.0f, 22.0f, kFur},
        {10.0f, 18.0f, -1.2f, 1.2f, 12.5f, 15.0f, kFur},           // tail
        {18.0f, 20.0f, -1.2f, 1.2f, 12.5f, 15.0f, kBelly},         // its tip
    };
}

// The NPC motions: the character motions under the NPC's animation name.
SkeletalAnimRecord NpcMotions(const char16_t* body, const SkeletalAnimRecord& character) {
    SkeletalAnimRecord motions = character;
    motions.package = u"NPCMESH";
    motions.object = std::u16string(body) + u"ANIM";
    return motions;
}

void Add(std::vector<SamplePackage>& out, uint32_t kind, const std::u16string& name,
         std::vector<ArchiveObject> objects) {
    out.push_back({kind, name, 5000, std::move(objects)});
}

}  // namespace

namespace {
SFigureExtent FigureExtentOfBoxes(const std::vector<Box>& boxes) {
    SFigureExtent out;
    for (const Box& b : boxes) {
        out.halfX = std::max({out.halfX, std::fabs(b.x0), std::fabs(b.x1)});
        out.halfY = std::max({out.halfY, std::fabs(b.y0), std::fabs(b.y1)});
        out.height = std::max(out.height, b.z1);
    }
    return out;
}
}  // namespace

bool NpcFigureExtent(const std::u16string& body, SFigureExtent* out) {
    std::vector<Box> boxes;
    if (body == u"GUIDE") boxes = Guide();
    else if (body == u"ELDER") boxes = Elder();
    else if (body == u"GUARD") boxes = Guard();
    else if (body == u"FOLK") boxes = Villager();
    else if (body == u"WOLF") boxes = Wolf();
    else return false;
    *out = FigureExtentOfBoxes(boxes);
    return true;
}

bool PlayerFigureExtent(int32_t type, SFigureExtent* out) {
    if (type < 0 || type >= int32_t(TypeLetters().size())) return false;
    const int32_t race = type / 2, gender = type % 2;
    std::vector<Box> boxes = UpperBody(type, false);
    for (const std::vector<Box>& part : {LowerBody(type), Head(race, gender, 0), Hair(race, gender, 0)})
        boxes.insert(boxes.end(), part.begin(), part.end());
    *out = FigureExtentOfBoxes(boxes);
    return true;
}

const std::u16string& TypeLetters() {
    static const std::u16string letters = u"ABCDEFGHIK";
    return letters;
}

KColor AtlasColor(int32_t cell) {
    if (cell < 0 || cell >= kCellCount) return KColor(255, 255, 0, 255);  // unused cells: magenta
    const Rgb& c = kCellColors[cell];
    return KColor(255, c.r, c.g, c.b);
}

void KeepRootStill(SkeletalAnimRecord& motions) {
    for (PackageWriter::MotionEntry& m : motions.motions) {
        if (m.tracks.empty()) continue;
        PackageWriter::TrackEntry& root = m.tracks[0];
        root.rotations = {{0, 0, 0, 1}};
        root.positions = {{0, 0, 0}};
        root.keyTimes = {0.0f};
    }
}

void AddCharacterPackages(std::vector<SamplePackage>& out, const SkeletalAnimRecord& motions) {
    const std::u16string atlas = u"CHARSKIN.ATLAS";
    Add(out, eResKind_Material, u"CHARSKIN", {{u"ATLAS", PackageWriter::TextureBlock(AtlasPicture(u"CHARSKIN", u"ATLAS"))}});

    // The body parts and head gear of each character type.
    for (int32_t type = 0; type < int32_t(TypeLetters().size()); ++type) {
        const std::u16string letter(1, TypeLetters()[size_t(type)]);
        const std::u16string body = letter + u"BODY";
        Add(out, eResKind_SkeletalMesh, body,
            {{u"U01", PackageWriter::SkeletalMeshBlock(BoxSkeleton(body, u"U01", UpperBody(type, false)))},
             {u"U02", PackageWriter::SkeletalMeshBlock(BoxSkeleton(body, u"U02", UpperBody(type, true)))},
             {u"L01", PackageWriter::SkeletalMeshBlock(BoxSkeleton(body, u"L01", LowerBody(type)))}});
        const std::u16string gear = letter + u"GEAR";
        const float s = type % 2 ? 5.2f : 6.0f;
        const float h = kHeadHalf + 0.6f;
        const std::vector<Box> hood = {{-h, h, -h, h, kHeadTop - 0.6f, kHeadTop + 1.6f, kHood},
                                       {kHeadHalf - 0.2f, h, -h, h, 28.0f, kHeadTop, kHood},
                                       {-h, h, -h, -kHeadHalf + 0.2f, 29.0f, kHeadTop, kHood},
                                       {-h, h, kHeadHalf - 0.2f, h, 29.0f, kHeadTop, kHood}};
        const std::vector<Box> coat = {{-3.3f, 3.3f, -s - 0.3f, s + 0.3f, 12.0f, 28.0f, kTunic},
                                       {-3.4f, 3.4f, -s - 0.4f, s + 0.4f, 17.2f, 18.4f, kLeather}};
        const std::vector<Box> boots = {{-4.3f, 2.5f, -5.5f, -0.2f, 0.0f, 6.5f, kLeather},
                                        {-4.3f, 2.5f, 0.2f, 5.5f, 0.0f, 6.5f, kLeather}};
        Add(out, eResKind_StaticMesh, gear,
            {{u"HOOD01", PackageWriter::StaticMeshBlock(BoxMesh(gear, u"HOOD01", atlas, hood))},
             {u"COAT01", PackageWriter::StaticMeshBlock(BoxMesh(gear, u"COAT01", atlas, coat))},
             {u"BOOT01", PackageWriter::StaticMeshBlock(BoxMesh(gear, u"BOOT01", atlas, boots))}});
    }

    // The heads and hair of every race and gender.
    std::vector<ArchiveObject> heads;
    for (int32_t race = 0; race < 5; ++race)
        for (int32_t gender = 0; gender < 2; ++gender) {
            const std::u16string tag = std::u16string(1, char16_t(u'0' + race)) + char16_t(u'0' + gender);
            for (int32_t face = 0; face < 8; ++face) {
                const std::u16string name = u"F" + tag + char16_t(u'0' + face);
                heads.push_back({name, PackageWriter::StaticMeshBlock(
                                           BoxMesh(u"CHARHEAD", name, atlas, Head(race, gender, face)))});
            }
            for (int32_t style = 0; style < 5; ++style) {
                const std::u16string name = u"H" + tag + char16_t(u'0' + style) + u"A";
                heads.push_back({name, PackageWriter::StaticMeshBlock(
                                           BoxMesh(u"CHARHEAD", name, atlas, Hair(race, gender, style)))});
            }
        }
    Add(out, eResKind_StaticMesh, u"CHARHEAD", std::move(heads));

    // The NPC bodies the NPC table names: each its own figure on the root
    // bone, the character motions under the body's animation name, and the
    // atlas under the body's material name (the table names one material a
    // body).
    std::vector<ArchiveObject> meshes, anims, skins;
    const struct {
        const char16_t* body;
        std::vector<Box> boxes;
    } npcs[] = {{u"GUIDE", Guide()},       {u"WOLF", Wolf()},   {u"ELDER", Elder()},
                {u"GUARD", Guard()},       {u"FOLK", Villager()}};
    for (const auto& npc : npcs) {
        meshes.push_back({npc.body, PackageWriter::SkeletalMeshBlock(BoxSkeleton(u"NPCMESH", npc.body, npc.boxes))});
        SkeletalAnimRecord npcMotions = NpcMotions(npc.body, motions);
        KeepRootStill(npcMotions);
        if (npc.body == std::u16string_view(u"WOLF") && !npcMotions.motions.empty()) {
            // The practice monsters' fall "DOWN": the figure tips over onto
            // its side in 20 frames and, held on its last frame, stays down.
            PackageWriter::MotionEntry down = npcMotions.motions[0];
            down.name = u"DOWN";
            down.endFrame = 20;
            down.totalFrame = 20.0f;
            down.hits.clear();
            down.remainImages.clear();
            if (!down.tracks.empty()) {
                PackageWriter::TrackEntry& root = down.tracks[0];
                root.rotations = {{0, 0, 0, 1}, {0, 0.7071f, 0, 0.7071f}};
                root.positions = {{0, 0, 0}};
                root.keyTimes = {0.0f, 20.0f};
            }
            npcMotions.motions.push_back(down);
        }
        anims.push_back({npcMotions.object, PackageWriter::SkeletalAnimBlock(npcMotions)});
        const std::u16string skin = std::u16string(npc.body) + u"MAT";
        skins.push_back({skin, PackageWriter::TextureBlock(AtlasPicture(u"NPCMESH", skin))});
    }
    Add(out, eResKind_SkeletalMesh, u"NPCMESH", std::move(meshes));
    Add(out, eResKind_SkeletalAnim, u"NPCMESH", std::move(anims));
    Add(out, eResKind_Material, u"NPCMESH", std::move(skins));

    // The monster book's placeholder doll (a monster not known well enough
    // to show its own model): the guide's figure in a package of its own.
    SkeletalAnimRecord placeholder = NpcMotions(u"GUIDE", motions);
    placeholder.package = u"NPCST01";
    placeholder.object = u"A12";
    KeepRootStill(placeholder);
    Add(out, eResKind_SkeletalMesh, u"NPCST01",
        {{u"M1201", PackageWriter::SkeletalMeshBlock(BoxSkeleton(u"NPCST01", u"M1201", Guide()))}});
    Add(out, eResKind_SkeletalAnim, u"NPCST01", {{u"A12", PackageWriter::SkeletalAnimBlock(placeholder)}});
    Add(out, eResKind_Material, u"NPCST01", {{u"T120101", PackageWriter::TextureBlock(AtlasPicture(u"NPCST01", u"T120101"))}});
}

void AddFurniturePackages(std::vector<SamplePackage>& out, const SkeletalAnimRecord& motions) {
    const std::u16string atlas = u"CHARSKIN.ATLAS";
    // The static pieces, each standing on its own origin (z 0 its floor).
    const struct {
        const char16_t* name;
        std::vector<Box> boxes;
    } pieces[] = {
        {u"OAK", {{-180.0f, 180.0f, -180.0f, 180.0f, 0.0f, 0.5f, kWood}}},
        {u"STONE", {{-180.0f, 180.0f, -180.0f, 180.0f, 0.0f, 0.5f, kSteel}}},
        {u"CARPET", {{-16.0f, 16.0f, -16.0f, 16.0f, 0.6f, 1.2f, kGuideHat}}},
        {u"TABLE",
         {{-14.0f, 14.0f, -10.0f, 10.0f, 12.0f, 14.0f, kWood},
          {-13.0f, -11.0f, -9.0f, -7.0f, 0.0f, 12.0f, kLeather},
          {11.0f, 13.0f, -9.0f, -7.0f, 0.0f, 12.0f, kLeather},
          {-13.0f, -11.0f, 7.0f, 9.0f, 0.0f, 12.0f, kLeather},
          {11.0f, 13.0f, 7.0f, 9.0f, 0.0f, 12.0f, kLeather}}},
        {u"LAMP",
         {{-3.0f, 3.0f, -3.0f, 3.0f, 0.0f, 1.0f, kSteel},
          {-0.6f, 0.6f, -0.6f, 0.6f, 1.0f, 26.0f, kSteel},
          {-4.0f, 4.0f, -4.0f, 4.0f, 26.0f, 32.0f, kGold}}},
        {u"VASE", {{-2.0f, 2.0f, -2.0f, 2.0f, 0.0f, 6.0f, kGuideRobe}}},
        {u"PAINTING", {{-0.5f, 0.5f, -8.0f, 8.0f, 14.0f, 26.0f, kShirt}}},
    };
    std::vector<ArchiveObject> meshes;
    for (const auto& piece : pieces)
        meshes.push_back({piece.name, PackageWriter::StaticMeshBlock(BoxMesh(u"FURNMESH", piece.name, atlas, piece.boxes))});
    Add(out, eResKind_StaticMesh, u"FURNMESH", std::move(meshes));

    // The bench: a seat and a back on the root bone, and its two seat bones
    // "POS_01" and "POS_02" above the seat, turned a quarter to face away
    // from the back.
    const std::vector<Box> bench = {{-4.0f, 4.0f, -10.0f, 10.0f, 6.0f, 8.0f, kWood},
                                    {3.0f, 4.0f, -10.0f, 10.0f, 8.0f, 16.0f, kWood},
                                    {-4.0f, -3.0f, -10.0f, -9.0f, 0.0f, 6.0f, kLeather},
                                    {-4.0f, -3.0f, 9.0f, 10.0f, 0.0f, 6.0f, kLeather},
                                    {3.0f, 4.0f, -10.0f, -9.0f, 0.0f, 6.0f, kLeather},
                                    {3.0f, 4.0f, 9.0f, 10.0f, 0.0f, 6.0f, kLeather}};
    SkeletalMeshRecord mesh = BoxSkeleton(u"FURNMESH", u"BENCH", bench);
    const KVector3 seats[2] = {{0.0f, -5.0f, 8.0f}, {0.0f, 5.0f, 8.0f}};
    for (int k = 0; k < 2; ++k) {
        mesh.bones.push_back({k == 0 ? u"POS_01" : u"POS_02", {}, 0});
        KCoords frame = mesh.bindFrames.empty() ? KCoords{} : mesh.bindFrames[0];
        frame.origin = {-seats[k].x, -seats[k].y, -seats[k].z};
        mesh.bindFrames.push_back(frame);
    }
    SkeletalAnimRecord anim = NpcMotions(u"BENCH", motions);
    anim.package = u"FURNMESH";
    KeepRootStill(anim);
    for (int k = 0; k < 2; ++k) {
        anim.bones.push_back({k == 0 ? u"POS_01" : u"POS_02", 60 + k});
        PackageWriter::TrackEntry seat;
        seat.rotations = {{0.0f, 0.0f, 0.7071f, 0.7071f}};
        seat.positions = {seats[k]};
        seat.keyTimes = {0.0f};
        for (PackageWriter::MotionEntry& m : anim.motions) m.tracks.push_back(seat);
    }
    Add(out, eResKind_SkeletalMesh, u"FURNMESH", {{u"BENCH", PackageWriter::SkeletalMeshBlock(mesh)}});
    Add(out, eResKind_SkeletalAnim, u"FURNMESH", {{anim.object, PackageWriter::SkeletalAnimBlock(anim)}});
    Add(out, eResKind_Material, u"FURNMESH", {{u"BENCHMAT", PackageWriter::TextureBlock(AtlasPicture(u"FURNMESH", u"BENCHMAT"))}});
}

}  // namespace CharacterWriter
