#pragma once
// The sample tree's visible characters: the bodies, heads, head gear and
// colours that the sample item tables and NPC table name, built of boxes
// so that a figure reads from every side.
//
// - "CHARSKIN.ATLAS": one picture of solid colour cells; every character
//   mesh takes its colours from it by the cell its corners point at.
// - "<L>BODY" (one per character-type letter, types 0-8 "A" to "I", type 9
//   "K"; the item tables name the "A" form and the client renames it by
//   type): skeletal body parts "U01" (torso, sleeves, hands), "L01" (hips,
//   legs, shoes) and "U02" (the armour's plated torso).
// - "<L>GEAR": static head gear in the pawn's space, "HOOD01", "COAT01",
//   "BOOT01" (the head-piece classes 100 to 102).
// - "CHARHEAD": static heads "F<r><g><n>" (race, 0 male or 1 female, face
//   0-7) and hair "H<r><g><n>A" (style 0-4; the hair items name it without
//   the "A").
// - "NPCMESH": the NPC figures "GUIDE" (a robed guide with a tall hat),
//   "ELDER" (a white-bearded elder with a staff), "GUARD" (in steel with a
//   crested helmet, a spear and a shield), "FOLK" (villagers in hood and tunic) and
//   "WOLF" (four-legged), their motions "<body>ANIM" and their colours
//   "<body>MAT".
//
// The figures face -x (the pawns' front), +y is their right and z is up; a
// person stands about 37 units tall with the feet at z 0.
#include <cstdint>
#include <string>
#include <vector>

#include "PackageWriter.h"

namespace CharacterWriter {

// The character types' letters, type 0 first.
const std::u16string& TypeLetters();

// The colour of an atlas cell (alpha, red, green, blue) and the number of
// cells a side.
constexpr int32_t kAtlasCells = 8;
constexpr int32_t kAtlasCellPixels = 8;
KColor AtlasColor(int32_t cell);

// The bone skill effects aim at ("Link Hit", above the spine): onto a
// character skeleton, and as a still track onto every motion of the
// character motions.
constexpr const char16_t* kHitBone = u"Link Hit";
void AddHitBone(PackageWriter::SkeletalMeshRecord& r);
void AddHitBone(PackageWriter::SkeletalAnimRecord& motions);

// The character packages above, appended to out; the NPC motions are the
// given character motions (stance, strike, idle and run) under the NPCs'
// names, their root kept still.
void AddCharacterPackages(std::vector<PackageWriter::SamplePackage>& out,
                          const PackageWriter::SkeletalAnimRecord& motions);

// The guild house's furniture meshes (TerritoryWriter.h names them):
// static "FURNMESH" OAK, STONE, CARPET, TABLE, LAMP, VASE, PAINTING over the
// atlas; the skeletal bench "FURNMESH.BENCH" with the seat bones POS_01 and
// POS_02, its motions "FURNMESH.BENCHANIM" (the given character motions,
// the root still, the seat bones' tracks added) and colours
// "FURNMESH.BENCHMAT".
void AddFurniturePackages(std::vector<PackageWriter::SamplePackage>& out,
                          const PackageWriter::SkeletalAnimRecord& motions);

// The room an NPC figure ("GUIDE", "ELDER", "GUARD", "FOLK", "WOLF") takes: its farthest
// reach from its upright axis along x and along y, and its height (the
// feet at z 0). False for a name that is no NPC figure. The NPC table's
// collision size of each body holds its figure, so that a click anywhere on
// the drawn figure meets the pawn's box.
struct SFigureExtent {
    float halfX = 0.0f, halfY = 0.0f, height = 0.0f;
};
bool NpcFigureExtent(const std::u16string& body, SFigureExtent* out);
// The same for a player of a character type (0 to 9) in the sample's plain
// look: its body, trousers, first face and first hair style. False for
// another type.
bool PlayerFigureExtent(int32_t type, SFigureExtent* out);

// Makes a character motion package stand: the root bone keeps its place
// and facing in every motion (the other bones move as before), so that a
// figure on the root bone never turns away or slides while it idles, runs
// or strikes.
void KeepRootStill(PackageWriter::SkeletalAnimRecord& motions);

}  // namespace CharacterWriter
