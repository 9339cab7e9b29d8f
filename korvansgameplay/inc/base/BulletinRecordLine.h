#pragma once
// IBulletinRecordLine: what a window below the bulletin line asks of it
// without including it: show a received bulletin record (30/5). The top
// panel finds its bulletin line among its children through this face.
//
// The record is the bulletin content: [0] u16 n, the cells used; [2] u8
// the cell of the item link (255 none); [4] u32 value; [8] the sender (17
// units); [42] the packed item text (153 units); from [348] 513 cells of
// 12 bytes (u8 blink, u8 unused, u16 character, f32 width, colour bytes
// alpha, red, green, blue). 348 + 12n bytes at least.
//
// Main thread only.
#include <cstddef>
#include <cstdint>

class IBulletinRecordLine {
public:
    static constexpr size_t kCellsAt = 348;
    static constexpr size_t kCellBytes = 12;
    static constexpr size_t kNameAt = 8;
    static constexpr size_t kNameUnits = 17;
    static constexpr size_t kPackedAt = 42;
    static constexpr size_t kPackedUnits = 153;
    static constexpr int32_t kMaxCells = 513;

    // Shows the record: 0, or -1 (logged, the line unchanged) for a record
    // that is cut or counts past 513 cells.
    virtual int ShowBulletinRecord(const uint8_t* record, size_t size, int32_t repack) = 0;

protected:
    ~IBulletinRecordLine() = default;
};
