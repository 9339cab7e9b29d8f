#include "core/FileReadStops.h"

#include <algorithm>
#include <mutex>

#include "core/LogManager.h"

namespace {

// The records left last, oldest first, numbered by the serial.
struct SFileReadRecord {
    static constexpr size_t kKept = 256;
    std::mutex lock;
    std::vector<SFileReadStop> kept;  // the last kKept records
    uint64_t serial = 0;              // the number of the newest
};

SFileReadRecord& FileReadRecord() {
    static SFileReadRecord* record = new SFileReadRecord();  // outlives every file closed at exit
    return *record;
}

}  // namespace

void LeaveFileReadStop(const SFileReadStop& stop) {
    SFileReadRecord& record = FileReadRecord();
    std::lock_guard<std::mutex> hold(record.lock);
    if (record.kept.size() == SFileReadRecord::kKept) record.kept.erase(record.kept.begin());
    record.kept.push_back(stop);
    ++record.serial;
}

uint64_t FileReadSerial() {
    SFileReadRecord& record = FileReadRecord();
    std::lock_guard<std::mutex> hold(record.lock);
    return record.serial;
}

bool LastFileReadStop(SFileReadStop& out) {
    SFileReadRecord& record = FileReadRecord();
    std::lock_guard<std::mutex> hold(record.lock);
    if (record.kept.empty()) return false;
    out = record.kept.back();
    return true;
}

std::vector<SFileReadStop> FileReadStopsSince(uint64_t serial) {
    SFileReadRecord& record = FileReadRecord();
    std::lock_guard<std::mutex> hold(record.lock);
    const uint64_t count = record.serial > serial ? record.serial - serial : 0;
    const size_t kept = size_t(std::min<uint64_t>(count, record.kept.size()));
    return std::vector<SFileReadStop>(record.kept.end() - std::ptrdiff_t(kept), record.kept.end());
}

KBasicString DescribeFileReadStop(const SFileReadStop& stop) {
    KBasicString text;
    const char16_t* unit = stop.bLines ? u"line" : u"byte";
    if (stop.bOpenFailed)
        text.sprintf(u"%s, which cannot be opened", stop.strPath);
    else if (stop.bAtEnd)
        text.sprintf(u"%s, read to its end (%s %lld)", stop.strPath, unit, static_cast<long long>(stop.nPosition));
    else
        text.sprintf(u"%s, reading stopped at %s %lld", stop.strPath, unit, static_cast<long long>(stop.nPosition));
    return text;
}

int LogFileReadStopSince(uint64_t serial, const char16_t* step, int category) {
    // The last record of each file, in reading order.
    std::vector<SFileReadStop> files;
    for (const SFileReadStop& stop : FileReadStopsSince(serial)) {
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].strPath == stop.strPath) {
                files.erase(files.begin() + std::ptrdiff_t(i));
                break;
            }
        files.push_back(stop);
    }
    // Every file the step could not open is named first (a missing table
    // is the likeliest cause), then every file it read, with where its
    // reading stopped (the step may refuse one file for what another
    // holds). A candidate tried before another one is named only when
    // nothing else is.
    std::vector<const SFileReadStop*> named;
    for (const SFileReadStop& stop : files)
        if (stop.bOpenFailed && !stop.bProbe) named.push_back(&stop);
    for (const SFileReadStop& stop : files)
        if (!stop.bOpenFailed) named.push_back(&stop);
    if (named.empty())
        for (const SFileReadStop& stop : files) named.push_back(&stop);
    for (const SFileReadStop* stop : named)
        CLogManager::Instance()->LogMessage(LOG_ERROR, category, u"%s failed after reading %s\n",
                                            step ? step : u"the step", DescribeFileReadStop(*stop));
    return int(named.size());
}
