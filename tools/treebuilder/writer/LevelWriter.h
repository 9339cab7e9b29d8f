#pragma once
// The sample level: built in memory with the engine's own level (a flat
// terrain, the default weather and sky, placed actors and triggers) and
// written through its map saver, so the file is exactly what the client's
// map reader reads.
#include <cstdint>
#include <filesystem>
#include <string>

class KLevelBase;

namespace LevelWriter {

// The sample map's scene name.
constexpr const char16_t* kSampleLevelName = u"S000R000";

// The sample map's hole cells: the 2 x 2 cells from (kSampleHoleFirst,
// kSampleHoleFirst), painted with the code book's "Hole" ("TERRAIN.000").
constexpr float kSampleHoleFirst = -64.0f;
constexpr const char16_t* kSampleHoleElement = u"Hole";
// Its mesh actors: the box, the post-render box and the water mirroring them.
constexpr const char16_t* kSampleBoxName = u"S000Box";
constexpr const char16_t* kSamplePostRenderName = u"S000LateBox";
constexpr const char16_t* kSampleWaterName = u"S000Water";
// The game's level-editing records (written when the writing program holds
// the game's classes): the patrol path kSamplePathName (id kSamplePathID,
// three nodes from (kSamplePathX, kSamplePathY) in steps of (20, 10)), the
// monster master kSampleMasterName at (kSampleMasterX, kSampleMasterY) and
// the NPC kSampleNPCName 20 units beyond it, both of NPC kSampleNPCID.
constexpr const char16_t* kSamplePathName = u"S000Patrol";
constexpr const char16_t* kSampleMasterName = u"S000Master";
constexpr const char16_t* kSampleNPCName = u"S000Guide";
constexpr int32_t kSamplePathID = 1;
constexpr int32_t kSampleNPCID = 10;
constexpr float kSamplePathX = 80.0f, kSamplePathY = 80.0f;
constexpr float kSampleMasterX = -80.0f, kSampleMasterY = 80.0f;
// The sample map's warp: carrier point 3 at (kSampleWarpX, kSampleWarpY),
// south-east of the spawn point, away from the walks around the wall,
// leading to point 201 of the next map (S002R000). It is on no world-map
// path, so touching it asks the server for the warp.
constexpr const char16_t* kSampleWarpPointName = u"3";
constexpr const char16_t* kSampleWarpTargetName = u"201";
constexpr float kSampleWarpX = -40.0f, kSampleWarpY = -240.0f;

// The sample level's contents, for the tree and the tests: a 512 x 512 flat
// terrain of tile size 16 painted "Grass" with the hole cells above (inside
// the grid's unwalkable block), with the walkable grid and safe
// area of GameTreeWriter::SampleWalkableGrid / SampleSafeGrid; two plain
// actors and one more per trigger as targets; an area trigger, a 5-s
// count-down and a 6-o'clock hour timer, each with two targets; the sound
// actor of AudioWriter::SampleAudioActor; and an emitter actor playing
// PackageWriter::SampleEmitterActorPackage(); the box "STATICMESH5000.BOX"
// (one material translucent) kSampleBoxName, the same box drawn after the
// others (m_bIsPostRender) kSamplePostRenderName, and the water surface
// "STATICMESH5000.SHINE" kSampleWaterName mirroring both. The level must be
// the engine's active level, the terrain code book must know "Grass" (and
// "Hole" for the holes) and the resource manager must read the sample
// packages (mesh actors whose meshes do not load are saved as placeholders).
// 0, or -1 when the terrain cannot be made.
int FillSampleLevel(KLevelBase* level);
// The sky of every level the builder writes: the star and atmosphere domes
// on with the tree's materials "SKY.STARS" and "SKY.ATMOSPHERE", the sun
// and moon on. Nothing without a level or sky.
void NameSampleSky(KLevelBase* level);

// Writes "Archives/Scenes/S000R000.kwsc", its key file
// "ArchivesKeys/Scenes/S000R000.key", its server walkable map
// "ServerData/Walkable/S000R000-map.dat" and its safe grid
// "RiriData/Common1/SafeGrid/S000R000-SafeGrid.dat" into the tree, and
// rewrites the tree's "RiriData/Common1/CarrierPointInfo.dat" (the map
// saver's; the sample has no carrier point actors). A tree with a data
// pack ("RiriData_pak") gets its pack written again, so that the client
// reading the pack finds them. The tree's code book
// ("RiriData/ClientSide1/MatCodeBook/TERRAIN.sav") must be written already.
// The object system is set up when it is not yet. False with the reason.
bool WriteSampleLevel(const std::filesystem::path& treeRoot, std::string* error);

// Writes one level into a tree through the engine's own map saver: the
// object system and the tree's code book set up (and a resource manager of
// its own while withResources asks for one and none runs), a fresh active
// level filled by `fill`, saved under `name` and destroyed; a packed tree
// is then packed again, since saving writes the map's grids and the
// carrier-point table into RiriData/. False, with the reason in *error.
bool WriteLevel(const std::filesystem::path& treeRoot, const char16_t* name, int (*fill)(KLevelBase*),
                bool withResources, std::string* error);

// ---- the second sample level, "T001" (LevelWriterT001.cpp) ----

// Its scene name.
constexpr const char16_t* kT001LevelName = u"T001";

// T001's contents: a 256 x 256 flat terrain of tile size 16 painted
// "Grass", the default weather and sky; the two-material cube
// "STATICMESH5000.BOX" (one material translucent) named "T001Cube"; a static
// mesh actor with no mesh name, "T001Placeholder" (saved, like every mesh
// actor whose mesh does not load, as the placeholder "SYSTEM.ERROR"); a water
// surface "T001Water" (the quad "STATICMESH5000.SHINE") mirroring the cube
// and the lamp; a night lamp with shine "T001Lamp"; a dynamic light
// "T001Dynamic" of range 128 with a rhythm, an on/off and a colour effector;
// a static light "T001Static"; a group of five waving quads
// "ANIMMESH5000.FLAG" "T001Grass" (radius 25, on the ground); a turning box
// "T001Mobile" on a three-node path; the warp point 4203 "T001Carrier" (the
// table's effect) and the door 4204 "T001Door" ("WARP.001"). The level must be the engine's active level,
// the code book must know "Grass" and the resource manager must read the
// sample packages (the mesh actors' records take their names and box from
// the loaded meshes). 0, or -1 when the terrain cannot be made.
int FillT001Level(KLevelBase* level);

// Writes "Archives/Scenes/T001.kwsc" and "ArchivesKeys/Scenes/T001.key" into
// the tree, whose code book and sample packages must be written already.
// Sets up the object system and a resource manager over the tree when there
// are none (and takes down the manager it made). False with the reason.
bool WriteT001Level(const std::filesystem::path& treeRoot, std::string* error);

// ---- the login scene, "S053R000" ----

// Its scene name: the level the login state loads.
constexpr const char16_t* kLoginLevelName = u"S053R000";
// A 256 x 256 flat terrain of tile size 16 painted "Grass" with the default
// weather and the sample sky (NameSampleSky): the stage behind the login
// windows.
int FillLoginLevel(KLevelBase* level);
// Writes it into the tree as WriteLevel does. False with the reason.
bool WriteLoginLevel(const std::filesystem::path& treeRoot, std::string* error);

// ---- the map windows' largest map, "S035R000" ----

// Its scene name: the level of the 4096-unit map S035R000, which the map
// windows show where no map record fits.
constexpr const char16_t* kLargeLevelName = u"S035R000";
constexpr int32_t kLargeLevelSize = 4096;
// A 4096 x 4096 flat terrain of tile size 64 painted "Grass" with the
// default weather and sky.
int FillLargeLevel(KLevelBase* level);
// Writes it into the tree as WriteLevel does. False with the reason.
bool WriteLargeLevel(const std::filesystem::path& treeRoot, std::string* error);

// ---- the tutorial's map, "S012R000" (map 120000) ----

// Its scene name: the level the tutorial player's spawn loads.
constexpr const char16_t* kTutorialLevelName = u"S012R000";
// Every cell of the tutorial map's walkable grid: open at the walk levels 0 to 2.
constexpr uint8_t kTutorialWalkableCell = 2;
// A 512 x 512 flat terrain of tile size 16 painted "Grass" with the default
// weather and sky: the ground from -256 to 256 on both axes, wider than the
// tutorial's places (x -250 to 170, y -140 to 190), open to walk everywhere.
int FillTutorialLevel(KLevelBase* level);
// Writes it into the tree as WriteLevel does. False with the reason.
bool WriteTutorialLevel(const std::filesystem::path& treeRoot, std::string* error);

}  // namespace LevelWriter
