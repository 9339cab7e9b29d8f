#pragma once
// Every file object opened for reading leaves, when it closes, a record of
// where its reading stopped: the file's path and the line (text) or byte
// (raw blocks) it had read up to, and whether that was the file's end. A
// file that cannot be opened for reading leaves one too. A start-up step
// that fails after reading names the last record it left with its failure
// (LogFileReadStopSince), so a damaged file is always named. The records
// live here, below the file access (files/FileIO.h leaves them), so that
// the managers' registry can name them without reading files itself.
// Any thread.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"

struct SFileReadStop {
    KBasicString strPath;
    int64_t nPosition = 0;  // lines or bytes read
    bool bLines = false;    // nPosition counts lines
    bool bAtEnd = false;    // the whole file was read
    bool bOpenFailed = false;
    bool bProbe = false;    // a candidate another one followed (OpenFirst)
};

// Counts the records left so far (a step takes it before it starts).
uint64_t FileReadSerial();
// The last record left; false when none was left yet.
bool LastFileReadStop(SFileReadStop& out);
// The records left after 'serial', oldest first (at most the last 256).
std::vector<SFileReadStop> FileReadStopsSince(uint64_t serial);
// "<path>, reading stopped at line 12", "<path>, read to its end (byte
// 4096)", "<path>, which cannot be opened".
KBasicString DescribeFileReadStop(const SFileReadStop& stop);
// After a step that began at 'serial' failed: logs (as errors) "<step>
// failed after reading <description>" for every file it could not open,
// then for every file it read (the last record of each); a candidate that
// another followed (OpenFirst) only when there is nothing else. The number
// of lines written.
int LogFileReadStopSince(uint64_t serial, const char16_t* step, int category);
// Leaves one record (the file objects, as they close).
void LeaveFileReadStop(const SFileReadStop& stop);
