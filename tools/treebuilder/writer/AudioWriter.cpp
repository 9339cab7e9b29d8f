/*
 * Builds sound data in memory as byte vectors: sine tones encoded to Ogg Vorbis, RIFF WAVE files
 * around given samples, and the serialized record of a sound actor. A tone request is checked,
 * turned into a cache key and handed to the encoding cache together with a callback that runs the
 * real encoder. The music writer sends each track through that path, scrambles the one flagged for
 * it, and writes the result below the tree root, stopping at the first failure. An empty vector is
 * how the encoder reports refusal, so callers test for it before using the bytes.
 */
#include "AudioWriter.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "EncodingCache.h"
#include "GameTreeWriter.h"
#include "KByteOrder.h"
#include "files/FileScramble.h"

namespace AudioWriter {

namespace {

// libogg keeps a page's header and body in separate buffers that it reuses, so both are copied
// here before the next page is requested.
void AudioWriterAppend(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Lowest byte first whatever the host's byte order: 16 becomes 10 00 00 00 in hex.
void AudioWriterU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void AudioWriterU16(Bytes& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

Bytes EncodeOggToneNow(double seconds, uint32_t samplesPerSec, int channels, double frequency) {
    Bytes out;
    if (channels < 1 || channels > 2 || samplesPerSec < 8000 || seconds < 0) return out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, long(samplesPerSec), 0.1f) != 0) {
        // The info struct needs clearing even when the encoder setup fails.
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4B4F5256);  // a fixed serial: the same input gives the same bytes
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) AudioWriterAppend(out, page);

    // Counts samples per channel, with fractions cut off: 5.0 s at 44100 gives 220500, fed as 53
    // chunks of 4096 and one of 3412. Zero seconds goes straight to the end-of-stream step.
    const long total = long(seconds * samplesPerSec);
    const long chunk = 4096;
    long done = 0;
    bool eos = false;
    while (!eos) {
        const long n = std::min(chunk, total - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (long i = 0; i < n; ++i) {
                // Time comes from the absolute sample index, not the index in the chunk, so the
                // sine runs on without a jump at chunk borders.
                const double t = double(done + i) / samplesPerSec;
                const float v = frequency > 0 ? float(0.25 * std::sin(2.0 * 3.14159265358979 * frequency * t)) : 0.0f;
                for (int c = 0; c < channels; ++c) buffer[c][i] = v;
            }
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        } else {
            // Writing zero samples tells libvorbis that the input has ended; it then pads the last
            // block and marks the final packet as end of stream.
            vorbis_analysis_wrote(&vd, 0);
        }
        // One write can yield no block or several, so blocks, packets and pages are each drained
        // before more samples go in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    AudioWriterAppend(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // Pageout holds back a partly filled page, so the rest is flushed once input has ended.
        // Setting eos afterwards ends the loop even if no page carried the end mark.
        if (n <= 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) {
                AudioWriterAppend(out, page);
                if (ogg_page_eos(&page)) eos = true;
            }
            eos = true;
        }
    }
    // Torn down in reverse order of setup; the info struct goes last because the dsp state points
    // to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace

// The encoding is kept between processes (EncodingCache.h); the encoder's
// version is part of the key.
Bytes EncodeOggTone(double seconds, uint32_t samplesPerSec, int channels, double frequency) {
    // Refuses the same arguments as EncodeOggToneNow, before a key is built, so the two conditions
    // must stay in step.
    if (channels < 1 || channels > 2 || samplesPerSec < 8000 || seconds < 0) return {};
    const std::string_view version = vorbis_version_string();
    GameTreeWriter::EncodingCache::Key key("ogg tone");
    // A new parameter that changes the output must be added here too. The quality, amplitude and
    // serial are constants outside the key, so editing them leaves it unchanged.
    key.Add(version.data(), version.size()).Value(seconds).Value(samplesPerSec).Value(channels).Value(frequency);
    return GameTreeWriter::EncodingCache::Encoded(
        key, [&] { return EncodeOggToneNow(seconds, samplesPerSec, channels, frequency); });
}

Bytes ScrambleTrack(Bytes plain) {
    // The size is divided down to whole words: of 10 bytes, two words are transformed and the last
    // 2 bytes stay as they are.
    TransformLeWords(plain.data(), plain.size() / 4, [](uint32_t word, size_t index) {
        ScrambleXorWord(&word, uint32_t(index));
        return word;
    });
    return plain;
}

Bytes BuildWaveFile(uint16_t formatTag, uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample,
                    const Bytes& samples) {
    Bytes out;
    const uint16_t blockAlign = uint16_t(channels * bitsPerSample / 8);
    const uint32_t dataBytes = uint32_t(samples.size());
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header but counts the pad byte: 5 data bytes give 42
    // in a file of 50 bytes.
    AudioWriterU32(out, 4 + 8 + 16 + 8 + dataBytes + (dataBytes & 1u));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    AudioWriterU32(out, 16);
    AudioWriterU16(out, formatTag);
    AudioWriterU16(out, channels);
    AudioWriterU32(out, samplesPerSec);
    AudioWriterU32(out, samplesPerSec * blockAlign);
    AudioWriterU16(out, blockAlign);
    AudioWriterU16(out, bitsPerSample);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    AudioWriterU32(out, dataBytes);
    out.insert(out.end(), samples.begin(), samples.end());
    // RIFF chunks are aligned to two bytes; the pad is not counted in the data chunk's own size.
    if (dataBytes & 1u) out.push_back(0);
    return out;
}

// The order of the calls is the record's layout. The reserved word and the six floats form the
// 28-byte sound block, in which maxDistance comes before minDistance.
Bytes AudioActorBlock(const AudioActorRecord& r) {
    GameTreeWriter::ArchiveBlock b;
    for (const std::u16string& list : r.lists) b.String(list);
    b.I32(r.looping).Raw(&r.duration, 8).U8(r.enabled).I32(r.interval).I32(r.tolerance).U32(r.reserved);
    b.F32(r.velocity[0]).F32(r.velocity[1]).F32(r.velocity[2]).F32(r.gain).F32(r.maxDistance).F32(r.minDistance);
    return b.bytes();
}

AudioActorRecord SampleAudioActor() {
    AudioActorRecord r;
    // Birds by day, the chime at dusk and dawn, silence at night.
    r.lists[1] = u"SYSSOUND.CHIME";
    r.lists[2] = u"SYSSOUND.CLICK;SYSSOUND.CHIME";
    r.lists[3] = u"SYSSOUND.CLICK;SYSSOUND.CHIME";
    r.lists[4] = u"SYSSOUND.CHIME";
    r.maxDistance = 800.0f;
    r.minDistance = 80.0f;
    return r;
}

bool WriteSampleMusic(const std::filesystem::path& treeRoot, std::string* error) {
    const std::filesystem::path folder = treeRoot / kSampleMusicFolder;
    struct Track {
        const char* name;
        double frequency;
        bool scrambled;
    } const tracks[] = {{"Sample01.ogg", 440.0, false},
                        {"Sample02.ogg", 330.0, false},
                        {"T200_JP.ogg", 262.0, true},
                        // the wedding's music (played by name, outside any program)
                        {"T080.ogg", 392.0, false},
                        // the item mall's music while its window is shown
                        {"S013.ogg", 294.0, false},
                        // the closing music of a won and of a lost battle
                        {"S011.ogg", 349.0, false},
                        {"S012.ogg", 247.0, false}};
    for (const Track& t : tracks) {
        Bytes ogg = EncodeOggTone(5.0, 44100, 2, t.frequency);
        // The error pointer may be null; the return value alone reports failure. Tracks written
        // before a failure stay on disk.
        if (ogg.empty()) {
            if (error) *error = std::string("cannot encode ") + t.name;
            return false;
        }
        // Scrambling follows the cached encoding, so the cache is given the plain Ogg bytes.
        if (t.scrambled) ogg = ScrambleTrack(std::move(ogg));
        if (!GameTreeWriter::WriteFileBytes(folder / t.name, ogg)) {
            if (error) *error = std::string("cannot write ") + (folder / t.name).string();
            return false;
        }
    }
    return true;
}

}  // namespace AudioWriter
