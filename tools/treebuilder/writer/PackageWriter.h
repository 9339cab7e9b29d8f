#pragma once
// Writers of the object blocks inside resource packages: material and sound
// records (".kwtx", ".kwsu"), static and animated meshes (".kwsm", ".kwam"),
// skeletal meshes and animations (".kwsk", ".kwan") and particle packages
// (".kwea"). Each builder writes one record field by field, in exactly the
// order the engine's record reader of its kind (the row's reader in
// resources/KResourceKind.h) reads it; GameTreeWriter::BuildArchivePackage
// puts blocks into a package.
//
// The records are plain descriptions so that tests can also write damaged
// data (counts, indices, sizes that do not fit). Particle packages are
// written from the engine's own emitter objects, which hold their hundred
// or so fields; the sample tree's come from readable sources in the data
// folder (ParticleSource.h).
//
// WriteSamplePackages writes the sample tree's packages: one package per
// material class and one mesh, animated mesh, skeletal mesh, skeletal
// animation, emitter and sound package, each at archive versions 4999 and
// 5000, plus SYS.kwtx with the system textures the engine names.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GameTreeWriter.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "actors/KSkeletalMesh.h"

class KEmitter;

namespace SkinWriter {
enum class ESkinRole : int32_t;
}

namespace PackageWriter {

using GameTreeWriter::Bytes;

// --- materials ---------------------------------------------------------------------

// The head every material record carries after its class code.
struct MaterialHead {
    std::u16string package;
    std::u16string object;
    uint32_t size = 0;  // the accounted size; 0 lets the builder choose the class's figure
    uint32_t acceptLight = 1;
    uint8_t acceptSkyColorBlend = 0;
};

// The fixed fields textures and cube maps share.
struct TextureStates {
    uint8_t format = 6;       // 3 DXT1, 7 DXT3, 8 DXT5, else 32-bit B,G,R,A
    int32_t width = 0;
    int32_t height = 0;
    int32_t dataSize = -1;    // -1: the byte count of texels
    uint32_t mask = 0;
    int32_t alphaRef = 127;
    int32_t blendingType = 0;
    uint32_t twoSide = 0;
    int32_t uAddressMode = 0;
    int32_t vAddressMode = 0;
    int32_t mipLevels = 1;
};

struct TextureRecord {
    MaterialHead head;
    TextureStates states;
    uint32_t useTex2Coord = 0;
    Bytes texels;  // written as they are (dataSize may say otherwise)
};

struct CubeMapRecord {
    MaterialHead head;
    TextureStates states;
    std::array<std::u16string, 6> faces;  // +X, -X, +Y, -Y, +Z, -Z
};

struct TextureFrameEntry {
    std::u16string texture;
    float keyTime = 0.1f;
};

struct TextureAnimRecord {
    MaterialHead head;
    uint32_t repeat = 0;
    int32_t rate = 10;
    std::vector<TextureFrameEntry> frames;
};

struct CombinerRecord {
    MaterialHead head;
    std::u16string input1;
    std::u16string input2;
    int32_t preStageOperation = 0;
    int32_t stageOperation = 0;
    uint32_t mod2XAddSig = 0;
    uint32_t mod4XAddSig2X = 0;
};

struct TextureMapRecord {
    MaterialHead head;
    std::u16string cubeMap;
    std::u16string baseTexture;
    std::u16string glossMap;
    int32_t mapType = 5;
};

struct ShiftSegment {
    float xAxisRate = 0.0f;
    float yAxisRate = 0.0f;
    double duration = 0.0;
};

struct ElasticityRecord {
    MaterialHead head;
    std::u16string input;
    int32_t typeMode = 0;
    float xAxisRate = 0.0f, yAxisRate = 0.0f, zAxisRate = 0.0f, uOffset = 0.0f, vOffset = 0.0f;
    std::vector<ShiftSegment> shifts;
};

struct RhythmRecord {
    MaterialHead head;
    std::u16string input;
    int32_t typeMode = 0;
    float cycleTime = 0.0f;
    KColor color{255, 0, 0, 0};  // stored red, green, blue, alpha
};

Bytes TextureBlock(const TextureRecord& r);
Bytes CubeMapBlock(const CubeMapRecord& r);
Bytes TextureAnimBlock(const TextureAnimRecord& r);
Bytes CombinerBlock(const CombinerRecord& r);
Bytes TextureMapBlock(const TextureMapRecord& r);
Bytes ElasticityBlock(const ElasticityRecord& r);
Bytes RhythmBlock(const RhythmRecord& r);

// --- sounds ---------------------------------------------------------------------------

struct SoundRecord {
    std::u16string package;
    std::u16string object;
    int64_t size = -1;  // -1: the sample byte count (the record's size is the sample count)
    float length = 0.0f;
    float gain = 1.0f, maxDistance = 1000.0f, minDistance = 100.0f;
    uint16_t formatTag = 1, channels = 1;
    uint32_t samplesPerSec = 22050, avgBytesPerSec = 44100;
    uint16_t blockAlign = 2, bitsPerSample = 16, extraSize = 0;
    Bytes samples;
};
Bytes SoundBlock(const SoundRecord& r);

// --- meshes ---------------------------------------------------------------------------

struct MeshWedgeEntry {
    uint16_t vertex = 0;
    uint32_t color = 0xFFFFFFFFu;
    float u = 0.0f, v = 0.0f, u2 = 0.0f, v2 = 0.0f;
};

struct MeshFaceEntry {
    uint16_t material = 0;
    uint16_t wedge[3] = {0, 0, 0};
    KVector3 normal{0.0f, 0.0f, 1.0f};
};

struct MeshKeyFrame {
    uint32_t time = 0;
    std::vector<KVector3> positions;
};

struct MeshRecord {
    std::u16string package;
    std::u16string object;
    uint32_t size = 0;  // 0: the mesh's own size figure
    std::vector<std::u16string> materials;
    std::vector<std::array<float, 6>> vertices;  // position, normal
    std::vector<MeshWedgeEntry> wedges;
    std::vector<MeshFaceEntry> faces;
    // Static meshes only.
    std::u16string emitter = u"NONE.NONE";
    KVector3 emitterOffset;
    KVector3 emitterScale{1.0f, 1.0f, 1.0f};
    uint32_t rotateEmitter = 0;
    // Both.
    KVector3 boxMin, boxMax;
    float boxExtra7 = 0.0f, boxExtra8 = 0.0f;
    KVector3 sphereCenter;
    float sphereRadius = 0.0f;
    // Animated meshes only.
    std::vector<MeshKeyFrame> keyFrames;
    int32_t positionsPerFrame = -1;  // -1: the first key frame's position count
};
Bytes StaticMeshBlock(const MeshRecord& r);
// The material names a static or animated mesh block draws with (its
// material list, in slot order); false for a block too short for them.
bool MeshMaterialNames(const Bytes& meshBlock, std::vector<std::u16string>& out);
Bytes AnimMeshBlock(const MeshRecord& r);

// --- skeletal meshes and animations -----------------------------------------------------

struct SkeletalBoneEntry {
    std::u16string name;
    uint32_t values[7] = {};
    int32_t parent = -1;
};

struct SkeletalLODEntry {
    std::vector<uint32_t> skinStream;
    std::vector<SSkelPoint> points;
    std::vector<SSkelBatch> batches;
    std::vector<uint16_t> indices;
    std::vector<SSkelInfluence> influences;  // written value, m_wSecond, m_wFirst
    std::vector<SSkelWedge> wedges;
    std::vector<SSkelFace> faces;
};

struct SkeletalParticleEntry {
    uint8_t unlinkBone = 0;
    int32_t boneIndex = 0;
    std::u16string emitter;
    KVector3 offset;
    float scale = 1.0f;
};

struct SkeletalMeshRecord {
    std::u16string package;
    std::u16string object;
    uint32_t size = 0;  // 0: the mesh's own size figure
    uint32_t meshValue = 0;
    std::vector<SkeletalBoneEntry> bones;
    std::vector<KCoords> bindFrames;
    std::vector<SkeletalLODEntry> lods;
    std::vector<SkeletalParticleEntry> particles;
};
// A skeletal mesh record with the sample skeleton (the character motions'
// bones "Bip01", "Bip01 Spine1", "Bip01 R Hand", "Link_RHand" and their
// bind frames) and no geometry yet.
SkeletalMeshRecord SampleSkeleton(const std::u16string& package, const std::u16string& object);
Bytes SkeletalMeshBlock(const SkeletalMeshRecord& r);

// Skinning-stream words: one influence word (bone index, 16-bit weight;
// control nibble given for a record's first word), a reuse record and the end.
uint32_t SkinInfluenceWord(uint32_t boneIndex, uint32_t weight, uint32_t control = 0);
uint32_t SkinReuseWord(uint32_t cacheIndex);
constexpr uint32_t kSkinEndWord = 0xFFFFFFFFu;
// A whole record: influences given as (bone, weight) pairs; store flag sets bit 31.
void AppendSkinRecord(std::vector<uint32_t>& stream, const std::vector<std::pair<uint32_t, uint32_t>>& influences,
                      bool store, float u, float v);
void AppendSkinReuse(std::vector<uint32_t>& stream, uint32_t cacheIndex, float u, float v);

struct TrackEntry {
    std::vector<KQuaternion> rotations;
    std::vector<KVector3> positions;
    std::vector<float> keyTimes;
};

struct HitFrameEntry {
    uint16_t frameIndex = 0;
    uint8_t enableSound = 0;
    std::u16string sound = u"NONE";
    uint8_t isFootStep = 0, enableUserDefineHit = 0, userDefineHitType = 0, enableParticle = 0, unlinkBone = 0;
    int32_t boneIndex = -1;
    std::u16string emitter = u"NONE.NONE";
    KVector3 offset;
    float scale = 1.0f;
};

struct RemainImageEntry {
    int32_t startFrame = 0, fadeFrame = 0, endFrame = 0;
    std::u16string bone;
    KVector3 boneOffset{-20.0f, 0.0f, 0.0f};
    float length = 20.0f;
    KColor color{255, 255, 255, 255};  // memory order
    std::u16string material = u"SYS.028";
    uint32_t parallel = 0;
    uint8_t fadeType = 0;
    float decayWeight = 0.5f;
};

struct MotionEntry {
    std::u16string name;
    uint16_t endFrame = 0;
    float totalFrame = 0.0f;
    float frameRate = 30.0f;
    std::vector<TrackEntry> tracks;
    std::vector<HitFrameEntry> hits;
    std::vector<RemainImageEntry> remainImages;
};

struct SkeletalAnimRecord {
    std::u16string package;
    std::u16string object;
    uint32_t size = 0;  // 0: a figure from the key counts
    std::vector<std::pair<std::u16string, int32_t>> bones;
    std::vector<MotionEntry> motions;
};
Bytes SkeletalAnimBlock(const SkeletalAnimRecord& r);

// --- particle packages ------------------------------------------------------------------

struct EmitterEntry {
    const KEmitter* emitter = nullptr;  // its fields and kind
    std::u16string tag;                 // empty: the kind's tag
};

struct ParticleRecord {
    std::u16string fullName;  // PACKAGE.OBJECT
    uint8_t autoDestroy = 1, acceptLight = 0, keepAttach = 1, delayFollow = 0;
    KVector3 emitterSize{2.0f, 2.0f, 2.0f};
    float delayFirst = 0.0f, delaySecond = 0.0f;  // stored second bound first
    std::vector<EmitterEntry> emitters;
};
Bytes ParticleBlock(const ParticleRecord& r);
// The tag of an emitter's kind ("SpriteEmitter Tag", ...).
std::u16string EmitterTag(const KEmitter& emitter);

// --- pictures ------------------------------------------------------------------------------

// A generated picture of 32-bit B,G,R,A texels: stripes and a checker whose
// colours come from the seed, so every picture is recognisable.
Bytes GeneratePicture(int32_t width, int32_t height, uint32_t seed);
// The colour GeneratePicture gives texel (x, y), as alpha, red, green, blue.
KColor GeneratedTexel(int32_t x, int32_t y, uint32_t seed);
// True when a material block is a texture of 32-bit texels whose colours
// are GeneratePicture's (for any seed, whatever their alpha): the generic
// noise, which a player reads as a broken picture. The engine's own
// fallback "SYS.005" is one.
bool IsGeneratedNoise(const Bytes& materialBlock);
// DXT1 blocks of one solid colour (565) for a picture of that size.
Bytes GenerateDxt1(int32_t width, int32_t height, uint16_t color565);

// --- the sample tree ----------------------------------------------------------------------

// NCOMPO.UIBUT, the common button picture, painted by the skin
// (SkinWriter.h): its size, its texels (B, G, R, A) and cut n with the
// colour its middle shows and its skin role (0 to 4 the button states
// normal, pressed, disabled, hover, locked; 5 to 8 check box off and on,
// radio button off and on).
constexpr int32_t kUiButtonPictureWidth = 256;
constexpr int32_t kUiButtonPictureHeight = 128;
constexpr int32_t kUiButtonCutCount = 9;
struct UiButtonCutRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    KColor color;
};
Bytes UiButtonTexels();
UiButtonCutRect UiButtonCut(int32_t index);
KColor UiButtonStateColor(int32_t index);
SkinWriter::ESkinRole UiButtonCutRole(int32_t index);
// The colour of the 26 by 26 highlights: 0 the one at (40, 61) (a slot's
// selection), 1 the one at (66, 61) (a slot's hover).
KColor UiButtonHighlightColor(int32_t index);

// MAPPIC.TITLE0 to TITLE3, the title boards of the sample maps (MAPPIC.TITLEn
// of the map table): a frame of each map's colour, open in the middle. The
// board stands a fifth of the screen down, in the middle, where the camera
// behind the player sees the player's head: an opaque picture there would
// hide it (a block of colour that reads as the player's hair).
constexpr int32_t kMapTitlePictureWidth = 128;
constexpr int32_t kMapTitlePictureHeight = 64;
constexpr int32_t kMapTitlePictureCount = 4;
// The drawn maps' sizes: the minimap's pictures (MAPPIC.MINI), the zone
// map's (MAPPIC.LARGE, the map's square and a band below), the world view (WORLDMAP.WORLD) and a region's view (W2M001-4).
constexpr int32_t kMapPictureSize = 256;
constexpr int32_t kZoneMapPictureSize = 512;
constexpr int32_t kZoneMapPictureHeight = 556;
constexpr int32_t kWorldMapPictureSize = 768;
constexpr int32_t kRegionMapPictureSize = 256;
constexpr int32_t kMapTitlePictureRim = 4;  // the opaque rim, in pixels
KColor MapTitlePictureColor(int32_t index);
// One pixel of title picture INDEX: the rim opaque in the map's colour, a thin
// half-strong line inside it, the rest fully transparent.
KColor MapTitlePicturePixel(int32_t index, int32_t x, int32_t y);

// NCHAT.CHB06, the grid control's hover bar (a generated picture).
constexpr int32_t kGridHoverBarWidth = 58;
constexpr int32_t kGridHoverBarHeight = 15;
// NUSERINFO.BAR, the life and mana bars of the state and target windows
// (drawn from its top-left corner, tinted, up to 163 by 8): opaque white.
// Its package also holds the state window's portrait mask and beacons.
constexpr int32_t kStateBarWidth = 256;
constexpr int32_t kStateBarHeight = 16;


// The system textures the engine names, in SYS.kwtx.
const std::vector<std::u16string>& SystemTextureNames();

// One package of the sample tree: its resource kind (as the resource
// manager numbers them), name, archive version and objects.
struct SamplePackage {
    uint32_t kind = 0;
    std::u16string name;
    int32_t version = 5000;
    std::vector<GameTreeWriter::ArchiveObject> objects;
};
// The sample packages; the particle packages come from the sources of the
// data folder. False with a reason in *error when a source cannot be read.
bool SamplePackages(const std::filesystem::path& dataFolder, std::vector<SamplePackage>& out, std::string* error);
// The same from the source tree's data folder (the build's own), with a
// failure reported on the standard error and the particle packages left out.
std::vector<SamplePackage> SamplePackages();
// The source tree's data folder.
std::filesystem::path DefaultDataFolder();

// The file of a package of a kind below a tree's root, in the folder and
// with the extension of the kind's row ("Archives/Textures/SYS.kwtx");
// empty for eResKind_None and above.
std::filesystem::path PackagePath(const std::filesystem::path& treeRoot, uint32_t kind, const std::u16string& package);

// Writes every sample package under treeRoot/Archives/... . False, with a
// reason in *error, when a source cannot be read or a file cannot be
// written. The one-argument form reads the source tree's data folder and
// reports a failure on the standard error.
bool WriteSamplePackages(const std::filesystem::path& treeRoot, const std::filesystem::path& dataFolder,
                         std::string* error);
bool WriteSamplePackages(const std::filesystem::path& treeRoot);

// Pictures ("PACKAGE.OBJECT") that TextureBlock writes fully transparent
// (their size and cut rectangles kept): a tree in which a window's
// pictures draw nothing, for the played sessions that must notice it.
void SetBlankPictures(std::vector<std::u16string> names);

// The emitter actor's part of its level record (after the actor's own
// part): the package name. The sample level places one playing
// "EMITTER5000.FOUNTAIN".
Bytes EmitterActorBlock(const std::u16string& packageName);
std::u16string SampleEmitterActorPackage();

}  // namespace PackageWriter
