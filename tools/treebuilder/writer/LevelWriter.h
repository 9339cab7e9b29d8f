#pragma once
// The sample level: built in memory with the engine's own level (a flat
// terrain, the default weather and sky, placed actors and triggers) and
// written through its map saver, so the file is exactly what the client's
// map reader reads.
#include <filesystem>
#include <string>

class KLevelBase;

namespace LevelWriter {

// The sample map's scene name.
constexpr const char16_t* kSampleLevelName = u"S000R000";

// The sample level's contents, for the tree and the tests: a 512 x 512 flat
// terrain of tile size 16 painted "Grass", walkable everywhere; two plain
// actors and one more per trigger as targets; an area trigger, a 5-s
// count-down and a 6-o'clock hour timer, each with two targets; and the
// sound actor of AudioWriter::SampleAudioActor. The level must be the
// engine's active level and the terrain code book must know "Grass".
// 0, or -1 when the terrain cannot be made.
int FillSampleLevel(KLevelBase* level);

// Writes "Archives/Scenes/S000R000.kwsc" and its key file
// "ArchivesKeys/Scenes/S000R000.key" into the tree, whose code book
// ("RiriData/ClientSide1/MatCodeBook/TERRAIN.sav") must be written already.
// The object system is set up when it is not yet. False with the reason.
bool WriteSampleLevel(const std::filesystem::path& treeRoot, std::string* error);

}  // namespace LevelWriter
