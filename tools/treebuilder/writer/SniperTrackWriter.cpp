/*
 * Lays out the jewel sniper's track and serialises it. SniperSpiral steps along a shrinking spiral
 * and fills a SniperTrack with points and directions; SniperTrackFile turns any such track into
 * bytes, appending through Put. Nothing is padded or seeked, so the order of the appends is itself
 * the file format. The bytes go back to the caller.
 */
#include "SniperTrackWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace GameTreeWriter {

namespace {
template <class T>
void Put(Bytes& out, T value) {
    // Callers name T explicitly, so a field's width comes from the format and not from the
    // argument's own type.
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    // The tree is written on little-endian machines only; the bytes go out
    // in the file's order.
    out.insert(out.end(), raw, raw + sizeof(T));
}
}  // namespace

Bytes SniperTrackFile(const SniperTrack& track) {
    Bytes out;
    Put<uint32_t>(out, 0);
    Put<int32_t>(out, int32_t(track.name.size()));
    for (char16_t unit : track.name) Put<uint16_t>(out, uint16_t(unit));
    out.insert(out.end(), 3, 0);
    Put<uint16_t>(out, track.firstRecords);
    out.insert(out.end(), size_t(track.firstRecords) * 12, 0);
    Put<uint16_t>(out, track.secondRecords);
    out.insert(out.end(), size_t(track.secondRecords) * 12, 0);
    // Counts are 16 bits wide, so a track may hold at most 65535 points and as many angles.
    Put<uint16_t>(out, uint16_t(track.points.size()));
    for (const SniperTrackPoint& p : track.points) {
        Put<float>(out, p.x);
        Put<float>(out, p.y);
        Put<float>(out, p.z);
    }
    Put<uint16_t>(out, uint16_t(track.angles.size()));
    for (float a : track.angles) Put<float>(out, a);
    return out;
}

SniperTrack SniperSpiral(int points, float cx, float cy, float outer, float turnGap, float step) {
    SniperTrack track;
    track.name = u"Spiral";
    const double pi = 3.14159265358979323846;
    // With a gap of 40 this is about 6.37 per radian, so a radius of 215 is 175 one turn later.
    const double shrink = double(turnGap) / (2.0 * pi);  // radius lost per radian
    double theta = 0.0;
    for (int i = 0; i < points; ++i) {
        // The floor of 1 keeps the division by r below finite when a long spiral reaches its
        // centre.
        const double r = std::max(1.0, double(outer) - shrink * theta);
        track.points.push_back({float(cx + r * std::cos(theta)), float(cy + r * std::sin(theta)), 0.0f});
        theta += double(step) / r;  // about 'step' pixels along the curve
    }
    for (size_t i = 0; i + 1 < track.points.size(); ++i) {
        const double dx = track.points[i + 1].x - track.points[i].x, dy = track.points[i + 1].y - track.points[i].y;
        double turn = std::atan2(dy, dx) / (2.0 * pi);
        // atan2 gives negative angles for half the directions; straight towards negative y is
        // -0.25, which becomes 0.75 and is stored as 49152.
        if (turn < 0) turn += 1.0;
        track.angles.push_back(float(std::fmod(turn * 65536.0, 65536.0)));
    }
    return track;
}

}  // namespace GameTreeWriter
