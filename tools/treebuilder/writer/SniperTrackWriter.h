#pragma once
// The jewel sniper's track file (".smf"): four unused bytes, the name's
// length in UTF-16 units (int32) and the name, three unused bytes, two
// counted lists of 12-byte records the game skips, the counted points
// (x, y, z as float32) and the counted angles (float32, 65536 units a
// turn). All little-endian, without padding.
#include <cstdint>
#include <string>
#include <vector>

#include "GameTreeWriter.h"

namespace GameTreeWriter {

struct SniperTrackPoint {
    float x = 0, y = 0, z = 0;
};

struct SniperTrack {
    std::u16string name;
    std::vector<SniperTrackPoint> points;
    std::vector<float> angles;
    uint16_t firstRecords = 0, secondRecords = 0;  // filled with zeros
};

Bytes SniperTrackFile(const SniperTrack& track);

// A spiral of 'points' points about (cx, cy), from radius 'outer' inwards by
// 'turnGap' pixels a turn, 'step' pixels apart along the curve; one angle a
// segment (the direction of travel), so the last point repeats the last.
// The game finds a point 32 away only within 0.2, so points lie less than
// 0.4 apart, and turns more than 33 apart so that balls of two turns never
// touch.
SniperTrack SniperSpiral(int points, float cx = 393.0f, float cy = 320.0f, float outer = 215.0f, float turnGap = 40.0f,
                         float step = 0.35f);

}  // namespace GameTreeWriter
