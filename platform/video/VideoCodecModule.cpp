// The movie decoder module: movie decoding and writing over FFmpeg, built
// as a module of its own (libkorvans_video.so) that the platform opens with
// dlopen on the first movie (PlatformVideo.cpp). The program itself links
// none of FFmpeg's libraries, so their loading and linking cost nothing at
// start-up, and a machine without them only loses its movies.
#include "PlatformVideoModule.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace Platform {

namespace {

// Larger pictures are refused: a movie's size comes from the file.
constexpr int kMaxVideoEdge = 8192;
// Sound tracks are handed out at their own rate within this range (others
// are resampled to 48 kHz), in blocks of at least a fiftieth of a second.
constexpr int kMinAudioRate = 8000;
constexpr int kMaxAudioRate = 192000;
constexpr int kAudioBlocksPerSecond = 50;

// The log level belongs to the whole process, so it is set once, before the first open or write
// touches a file. Messages of fatal level and above still reach the console.
void QuietLibraries() {
    // The libraries' own console messages would only repeat what the
    // callers log with context; errors still come back as results.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

// av_strerror puts a generic text in the buffer even for a code it does not know, so the result is
// usable for any FFmpeg error code.
std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

// ---- decoding --------------------------------------------------------------------------

struct VideoCodecDecoder {
    using Result = VideoDecoder::Result;
    // Kept after opening: OpenAudio opens the same file a second time for the sound, and
    // VideoCodecRewind opens it again when seeking fails.
    std::filesystem::path path;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    int width = 0, height = 0;
    double frameRate = 0.0;
    double duration = 0.0;
    // Seconds per tick of the stream's time stamps.
    double timeBase = 0.0;
    // In ticks of the video stream, not seconds. VideoCodecNextFrame subtracts it from each stamp
    // so that the movie begins near 0 even when its stamps do not.
    int64_t startTime = 0;
    std::string codecName;
    // The last converted picture as B, G, R, A bytes, from the top row, width * 4 bytes a row
    // without padding. It is sized once in Open, so its address holds until this decoder is
    // destroyed.
    std::vector<uint8_t> pixels;
    bool inputEnded = false;   // no more packets: the decoder is being drained
    // Set once the codec has given up its last frame. VideoCodecNextFrame then answers End without
    // touching the codec, until a rewind clears it.
    bool decoderEnded = false;

    ~VideoCodecDecoder() { Close(); }

    // The FFmpeg calls here accept null, so this also cleans up after an Open that stopped
    // halfway. sws_freeContext takes the pointer by value, which is why the scaler is cleared by
    // hand; the others clear theirs through the address.
    void Close() {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // Each step needs the one before it: container, stream details, choice of stream, codec,
    // picture size, buffers. A failure just returns with a text; what was already allocated is
    // released by the destructor when the caller drops the object.
    bool Open(std::string* error) {
        QuietLibraries();
        const std::string name = path.string();
        int r = avformat_open_input(&format, name.c_str(), nullptr, nullptr);
        if (r < 0) {
            SetError(error, "cannot open the file: " + ErrorText(r));
            return false;
        }
        // Some containers say little in their header, so this reads ahead to fill in sizes, rates
        // and start times. The packets it reads are kept and still come out of av_read_frame
        // later.
        r = avformat_find_stream_info(format, nullptr);
        if (r < 0) {
            SetError(error, "cannot read the streams: " + ErrorText(r));
            return false;
        }
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        // This code means that a video stream exists but the linked FFmpeg cannot decode it, which
        // is a different message for the player than a file without pictures.
        if (stream == AVERROR_DECODER_NOT_FOUND) {
            // Report the codec the file names, so a missing decoder can be installed.
            for (unsigned i = 0; i < format->nb_streams; ++i)
                if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
                    SetError(error, std::string("no decoder for the video codec ") +
                                        avcodec_get_name(format->streams[i]->codecpar->codec_id));
                    return false;
                }
            SetError(error, "no decoder for the video stream");
            return false;
        }
        if (stream < 0 || !decoder) {
            SetError(error, "no video stream");
            return false;
        }
        AVStream* s = format->streams[stream];
        codec = avcodec_alloc_context3(decoder);
        // Copies the size, the pixel format and the codec's set-up data from the container; many
        // codecs cannot decode without that data, so it must happen before avcodec_open2.
        if (!codec || avcodec_parameters_to_context(codec, s->codecpar) < 0) {
            SetError(error, "cannot set up the decoder");
            return false;
        }
        r = avcodec_open2(codec, decoder, nullptr);
        if (r < 0) {
            SetError(error, std::string("cannot open the decoder ") + decoder->name + ": " + ErrorText(r));
            return false;
        }
        width = codec->width;
        height = codec->height;
        // Checked before the pixel buffer is allocated, since the file decides these numbers. The
        // largest accepted picture, 8192 x 8192, takes 268435456 bytes at four bytes a pixel.
        if (width <= 0 || height <= 0 || width > kMaxVideoEdge || height > kMaxVideoEdge) {
            SetError(error, "unusable picture size " + std::to_string(width) + " x " + std::to_string(height));
            return false;
        }
        codecName = decoder->name;
        timeBase = av_q2d(s->time_base);
        startTime = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        // The average rate is preferred, and the container's guessed base rate stands in when the
        // average is unknown. A rate such as 30000/1001 becomes about 29.97; 0.0 means that
        // neither was known.
        const AVRational rate = s->avg_frame_rate.num ? s->avg_frame_rate : s->r_frame_rate;
        frameRate = rate.num && rate.den ? av_q2d(rate) : 0.0;
        // The stream counts its length in its own ticks, the container in units of AV_TIME_BASE, a
        // millionth of a second. So 1500 ticks of 1/25 and a container length of 60000000 both
        // give 60 seconds. With neither, duration stays 0.0.
        if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
            duration = double(s->duration) * timeBase;
        else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
            duration = double(format->duration) / AV_TIME_BASE;
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (!frame || !packet) {
            SetError(error, "out of memory");
            return false;
        }
        pixels.assign(size_t(width) * size_t(height) * 4, 0);
        return true;
    }

    // One decoded frame into 'frame'; Frame, End or Error.
    Result Decode() {
        // The codec is asked for a frame first and fed only when it answers EAGAIN. One packet may
        // yield no frame or several, so packets and frames do not pair up, and asking first hands
        // out frames that are already waiting before more input goes in.
        for (;;) {
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0) return Result::Frame;
            if (r == AVERROR_EOF) {
                decoderEnded = true;
                return Result::End;
            }
            if (r != AVERROR(EAGAIN)) return Result::Error;
            // With the input over, a codec that still asks for more has nothing left to give;
            // without this test the loop would go on reading past the end.
            if (inputEnded) return Result::End;
            r = av_read_frame(format, packet);
            if (r < 0) {
                // End of the file (or a read error, which ends it the same
                // way): drain what the decoder still holds.
                inputEnded = true;
                // A null packet switches the codec to draining: the following receive calls return
                // the frames it held back for reordering, then AVERROR_EOF.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) {
                r = avcodec_send_packet(codec, packet);
                // A damaged packet is skipped; the next one may decode.
                (void)r;
            }
            // Runs for packets of other streams as well, because av_read_frame hands over a
            // reference that must be released before the packet is reused. The codec keeps its own
            // reference to the data it needs.
            av_packet_unref(packet);
        }
    }

    // The pixel buffer was sized for the picture size found in Open, so a frame of another size is
    // refused rather than written into it. VideoCodecNextFrame reports that as Error.
    bool Convert() {
        if (frame->width != width || frame->height != height) return false;
        // The cached call returns the same scaler while the frame's format stays the same and
        // builds a new one when it changes, so a change of pixel format within a movie is handled.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), width,
                                      height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return false;
        // BGRA is a packed format, so only the first plane is used. A picture 640 wide has rows
        // 2560 bytes apart.
        uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
        int pitches[4] = {width * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches);
        return true;
    }
};


// The sound track, read by a demuxer of its own over the same file, so the
// pictures and the sound are decoded each at their own pace without holding
// the other's packets.
struct AudioCodecDecoder {
    using Result = VideoDecoder::Result;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    int outChannels = 0;
    int outRate = 0;
    double timeBase = 0.0;
    int64_t startTime = 0;   // of the movie's video stream, in seconds x time base of this stream
    double movieStart = 0.0;  // the pictures' start, in seconds: the sound's times count from it
    std::string codecName;
    std::vector<uint8_t> samples;  // the block handed out
    // Scratch space for one converted frame; kept as a member so that its memory is reused from
    // frame to frame.
    std::vector<uint8_t> converted;
    bool inputEnded = false;
    bool decoderEnded = false;

    ~AudioCodecDecoder() { Close(); }

    void Close() {
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // False when the file has no sound track that can be decoded here (the
    // pictures then play alone).
    bool Open(const std::filesystem::path& path, double pictureStart) {
        const std::string name = path.string();
        if (avformat_open_input(&format, name.c_str(), nullptr, nullptr) < 0) return false;
        if (avformat_find_stream_info(format, nullptr) < 0) return false;
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder) return false;
        AVStream* s = format->streams[stream];
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, s->codecpar) < 0) return false;
        if (avcodec_open2(codec, decoder, nullptr) < 0) return false;
        const int inChannels = codec->ch_layout.nb_channels;
        if (inChannels <= 0 || codec->sample_rate <= 0) return false;
        // Mono stays mono, and anything with more channels is mixed down to stereo: six channels
        // come out as two.
        outChannels = inChannels >= 2 ? 2 : 1;
        // A track at 44100 keeps its rate, while one at 4000 or 384000 falls outside the range and
        // is resampled to 48000.
        outRate = codec->sample_rate >= kMinAudioRate && codec->sample_rate <= kMaxAudioRate ? codec->sample_rate
                                                                                             : 48000;
        AVChannelLayout outLayout = {};
        av_channel_layout_default(&outLayout, outChannels);
        AVChannelLayout inLayout = {};
        // A track may give only a number of channels and not which speakers they are. The usual
        // layout for that number is then assumed, since the resampler has to know how to mix them.
        if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&inLayout, inChannels);
        else if (av_channel_layout_copy(&inLayout, &codec->ch_layout) < 0)
            return false;
        // The resampler is used even when the rate and the channels already match, because it also
        // turns the codec's sample format into interleaved 16-bit samples. It copies both layouts,
        // so they can be released right after, before the result is checked.
        const int r = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, outRate, &inLayout,
                                          codec->sample_fmt, codec->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_uninit(&outLayout);
        if (r < 0 || !resampler || swr_init(resampler) < 0) return false;
        codecName = decoder->name;
        timeBase = av_q2d(s->time_base);
        startTime = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        // Sound times are measured from the pictures' start so that both share one clock. With
        // pictures starting at 1.4 s, sound stamped 1.5 s is reported as 0.1 s.
        movieStart = pictureStart;
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        return frame && packet;
    }

    // One decoded frame into 'frame'; Frame, End or Error.
    Result Decode() {
        for (;;) {
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0) return Result::Frame;
            if (r == AVERROR_EOF) {
                decoderEnded = true;
                return Result::End;
            }
            if (r != AVERROR(EAGAIN)) return Result::Error;
            if (inputEnded) return Result::End;
            r = av_read_frame(format, packet);
            if (r < 0) {
                inputEnded = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) (void)avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    // Appends the frame's samples, converted; false on a conversion error.
    bool Append() {
        // This is an upper bound that includes samples the resampler held back from earlier
        // frames. The buffer is sized for it, and only the count that swr_convert really made is
        // appended.
        const int room = swr_get_out_samples(resampler, frame->nb_samples);
        if (room < 0) return false;
        const size_t frameBytes = size_t(outChannels) * 2;
        converted.resize(size_t(room) * frameBytes);
        uint8_t* out[1] = {converted.data()};
        // extended_data, unlike data, lists every channel of a planar frame even when there are
        // more than eight.
        const int made = swr_convert(resampler, out, room, const_cast<const uint8_t**>(frame->extended_data),
                                     frame->nb_samples);
        if (made < 0) return false;
        samples.insert(samples.end(), converted.begin(), converted.begin() + ptrdiff_t(size_t(made) * frameBytes));
        return true;
    }

    // The next block: decoded frames joined until a fiftieth of a second.
    Result Next(double* time) {
        // The previous block ends here: the pointer that VideoCodecNextAudio gave out must not be
        // used once the next block is asked for.
        samples.clear();
        const size_t frameBytes = size_t(outChannels) * 2;
        // For 48000 Hz stereo this is 960 sample frames of 4 bytes, 3840 bytes. Whole decoded
        // frames are joined, so a block can be longer: a codec with 1024 samples a frame gives
        // 4096 bytes. The lowest output rate, 8000, still gives 160 sample frames, so the target
        // is never zero.
        const size_t wanted = size_t(outRate / kAudioBlocksPerSecond) * frameBytes;
        bool timed = false;
        while (samples.size() < wanted) {
            if (decoderEnded) break;
            const Result r = Decode();
            if (r == Result::End) break;
            // Sound already gathered for this block is handed out rather than lost; Error is
            // returned only when the block is still empty.
            if (r == Result::Error) return samples.empty() ? Result::Error : Result::Frame;
            // A block carries the time of its first frame only. A frame without a stamp counts as
            // 0.0, and sound from before the pictures' start is clamped to 0.
            if (!timed) {
                const int64_t stamp = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp
                                                                                     : frame->pts;
                const double at = stamp == AV_NOPTS_VALUE ? 0.0 : double(stamp) * timeBase;
                if (time) *time = std::max(0.0, at - movieStart);
                timed = true;
            }
            const bool ok = Append();
            av_frame_unref(frame);
            if (!ok) return Result::Error;
        }
        // The last block may be shorter than wanted and still counts as Frame; the call after it
        // finds nothing more and returns End.
        return samples.empty() ? Result::End : Result::Frame;
    }

    // The backward flag lands on or before the start rather than after it. The codec is then
    // emptied and the resampler initialised again, so that sound from before the jump does not
    // leak into the first new block. On false the caller opens the track anew.
    bool Rewind() {
        if (av_seek_frame(format, stream, startTime, AVSEEK_FLAG_BACKWARD) < 0) return false;
        avcodec_flush_buffers(codec);
        swr_init(resampler);
        inputEnded = decoderEnded = false;
        return true;
    }
};

// What the platform holds: the decoders of the pictures and the sound,
// replaced by fresh ones when a movie that cannot seek is rewound.
struct VideoModuleDecoder {
    std::unique_ptr<VideoCodecDecoder> d;
    std::unique_ptr<AudioCodecDecoder> audio;  // null: no sound track
    // A copy of the decoders' values, not a live view: FillVideoInfo must run again whenever d or
    // audio is replaced. Its address stays the same as long as the handle lives.
    VideoModuleInfo info;
};

namespace {

// Zero channels and a zero rate tell the platform that the movie has no sound track.
void FillVideoInfo(VideoModuleDecoder& h) {
    const VideoCodecDecoder& d = *h.d;
    h.info.width = uint32_t(d.width);
    h.info.height = uint32_t(d.height);
    h.info.frameRate = d.frameRate;
    h.info.duration = d.duration;
    h.info.codecName = d.codecName;
    h.info.audioChannels = h.audio ? uint16_t(h.audio->outChannels) : 0;
    h.info.audioSampleRate = h.audio ? uint32_t(h.audio->outRate) : 0;
    h.info.audioCodecName = h.audio ? h.audio->codecName : std::string();
}

// The sound track of the movie whose pictures d decodes, or null.
std::unique_ptr<AudioCodecDecoder> OpenAudio(const VideoCodecDecoder& d) {
    auto audio = std::make_unique<AudioCodecDecoder>();
    // The start is turned into seconds because the sound stream may tick at another rate: 126000
    // ticks of 1/90000 make 1.4 s.
    if (!audio->Open(d.path, double(d.startTime) * d.timeBase)) return nullptr;
    return audio;
}

// Only the pictures can make opening fail. A sound track that does not open leaves audio null and
// puts no text into error. The caller owns the returned handle and gives it back through
// VideoCodecClose.
VideoModuleDecoder* VideoCodecOpen(const std::filesystem::path& path, std::string* error) {
    auto d = std::make_unique<VideoCodecDecoder>();
    d->path = path;
    if (!d->Open(error)) return nullptr;
    auto* h = new VideoModuleDecoder{std::move(d), nullptr, {}};
    h->audio = OpenAudio(*h->d);
    FillVideoInfo(*h);
    return h;
}

VideoDecoder::Result VideoCodecNextAudio(VideoModuleDecoder* h, double* time, const uint8_t** samples, size_t* bytes) {
    if (!h->audio) return VideoDecoder::Result::End;
    const VideoDecoder::Result r = h->audio->Next(time);
    // The output pointers are written only for Frame; on End or Error the caller's values stay as
    // they were. The samples belong to the handle.
    if (r == VideoDecoder::Result::Frame) {
        *samples = h->audio->samples.data();
        *bytes = h->audio->samples.size();
    }
    return r;
}

void VideoCodecClose(VideoModuleDecoder* h) { delete h; }

const VideoModuleInfo* VideoCodecInfo(const VideoModuleDecoder* h) { return &h->info; }

// The pointer stays put while the same decoder is in use, but each converted frame overwrites the
// picture behind it. A rewind that has to reopen the file replaces the buffer.
const uint8_t* VideoCodecPixels(const VideoModuleDecoder* h) { return h->d->pixels.data(); }

VideoDecoder::Result VideoCodecNextFrame(VideoModuleDecoder* h, double* time) {
    VideoCodecDecoder& d = *h->d;
    if (d.decoderEnded) return VideoDecoder::Result::End;
    const VideoDecoder::Result r = d.Decode();
    if (r != VideoDecoder::Result::Frame) return r;
    const int64_t stamp = d.frame->best_effort_timestamp != AV_NOPTS_VALUE ? d.frame->best_effort_timestamp
                                                                           : d.frame->pts;
    // Read before the frame is released, since av_frame_unref also resets the stamps. With a start
    // of 126000 and ticks of 1/90000, stamp 129600 gives 3600 ticks, 0.04 s.
    if (time) *time = stamp == AV_NOPTS_VALUE ? 0.0 : double(stamp - d.startTime) * d.timeBase;
    const bool converted = d.Convert();
    av_frame_unref(d.frame);
    return converted ? VideoDecoder::Result::Frame : VideoDecoder::Result::Error;
}

bool VideoCodecRewind(VideoModuleDecoder* h) {
    VideoCodecDecoder& d = *h->d;
    if (av_seek_frame(d.format, d.stream, d.startTime, AVSEEK_FLAG_BACKWARD) >= 0) {
        // Drops frames from before the jump and also takes a drained codec out of its ended state;
        // without it the codec would refuse new packets after the movie has played through.
        avcodec_flush_buffers(d.codec);
        d.inputEnded = d.decoderEnded = false;
        // The sound from its start too; a track that cannot seek is opened again.
        if (h->audio && !h->audio->Rewind()) {
            // The replacement may be null, or differ from the old track, so the info is filled in
            // again.
            h->audio = OpenAudio(d);
            FillVideoInfo(*h);
        }
        return true;
    }
    // Not seekable: open it again from the start.
    auto fresh = std::make_unique<VideoCodecDecoder>();
    fresh->path = d.path;
    std::string ignored;
    // The new decoder is opened completely before the old one is given up, so a file that can no
    // longer be opened leaves the handle with its old, still valid decoder.
    if (fresh->Open(&ignored)) {
        h->d = std::move(fresh);
        h->audio = OpenAudio(*h->d);
        FillVideoInfo(*h);
    }
    // False means that the file could not be sought, not that the handle is dead: after a
    // successful reopening it stands at the start, with a new pixel buffer.
    return false;
}

bool VideoCodecWrite(const std::filesystem::path& path, const VideoWriteOptions& options, const VideoFrameFiller& fill,
                     const VideoAudioFiller& audioFill, std::string* error);

}  // namespace

// ---- writing -----------------------------------------------------------------------------

namespace {

// Pictures and sound are pulled from the two callbacks, encoded and interleaved into one file. The
// argument and encoder checks return before any file is touched; from the single-pass block on, a
// failure ends in the shared clean-up, which removes the file at path.
bool VideoCodecWrite(const std::filesystem::path& path, const VideoWriteOptions& options, const VideoFrameFiller& fill,
                     const VideoAudioFiller& audioFill, std::string* error) {
    QuietLibraries();
    const int w = int(options.width), h = int(options.height);
    // A width or height too large for int turns negative in the conversion and is caught by the
    // same test as zero. A rate of zero would later be a divisor.
    if (w <= 0 || h <= 0 || w > kMaxVideoEdge || h > kMaxVideoEdge || options.framesPerSecond == 0) {
        SetError(error, "unusable picture size or rate");
        return false;
    }
    const std::string name = path.string();
    const AVCodec* encoder = avcodec_find_encoder_by_name(options.codec.c_str());
    if (!encoder) {
        SetError(error, "no encoder " + options.codec);
        return false;
    }
    // A sound rate of zero asks for a silent movie; the sound codec and the channel count are then
    // not looked at.
    const bool withAudio = options.audioSampleRate > 0;
    const AVCodec* audioEncoder = nullptr;
    if (withAudio) {
        if (options.audioSampleRate < uint32_t(kMinAudioRate) || options.audioSampleRate > uint32_t(kMaxAudioRate) ||
            options.audioChannels < 1 || options.audioChannels > 2) {
            SetError(error, "unusable sound track rate or channels");
            return false;
        }
        audioEncoder = avcodec_find_encoder_by_name(options.audioCodec.c_str());
        if (!audioEncoder) {
            SetError(error, "no encoder " + options.audioCodec);
            return false;
        }
    }
    // Everything that needs releasing is declared here as null, before the block, so the clean-up
    // can run the same way wherever the block was left.
    AVFormatContext* out = nullptr;
    AVCodecContext* ctx = nullptr;
    AVCodecContext* actx = nullptr;
    AVFrame* pcm = nullptr;
    AVStream* audioStream = nullptr;
    uint64_t audioWritten = 0;  // sample frames
    AVFrame* yuv = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // opened says that the output file must be closed, and headerWritten that a trailer is still
    // owed.
    bool opened = false, headerWritten = false, ok = false;
    std::vector<uint8_t> bgra(size_t(w) * size_t(h) * 4);

    // Moves finished packets from one encoder to the file. EAGAIN (the encoder wants more input)
    // and EOF (it is drained) are both success. The packet is shared by pictures and sound, which
    // works because av_interleaved_write_frame takes its contents and leaves it blank.
    auto drainCodec = [&](AVCodecContext* codec, AVStream* stream) {
        for (;;) {
            const int r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // Each frame lasts one tick of the rate; without a duration some
            // containers cut the last frame off.
            if (packet->duration <= 0) packet->duration = 1;
            // The muxer may pick its own time base when the header is written, so the stream's
            // value is read per packet. If 1/25 became 1/12800, stamp 3 would turn into 1536.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
    };
    auto drain = [&](AVStream* stream) { return drainCodec(ctx, stream); };
    // The sound up to the given sample frame, in the encoder's frame size
    // (a fiftieth of a second where it takes any).
    auto writeAudioUpTo = [&](uint64_t target) {
        const int step = actx->frame_size > 0 ? actx->frame_size : int(options.audioSampleRate / 50);
        while (audioWritten < target) {
            // The encoder may still hold a reference to the last buffer; this gives the frame a
            // fresh one in that case, so that samples waiting to be encoded are not overwritten.
            if (av_frame_make_writable(pcm) < 0) return false;
            pcm->nb_samples = step;
            int16_t* samples = reinterpret_cast<int16_t*>(pcm->data[0]);
            // Starts from silence, so whatever the callback leaves out, or a missing callback, is
            // heard as silence instead of the previous block.
            std::fill(samples, samples + size_t(step) * options.audioChannels, int16_t(0));
            if (audioFill) audioFill(audioWritten, samples, uint32_t(step));
            pcm->pts = int64_t(audioWritten);
            audioWritten += uint64_t(step);
            if (avcodec_send_frame(actx, pcm) < 0 || !drainCodec(actx, audioStream)) return false;
        }
        return true;
    };

    // Runs once; the loop form only lets a failing step break out to the clean-up. Steps that
    // break without a text get the general one there.
    do {
        int r = avformat_alloc_output_context2(&out, nullptr, nullptr, name.c_str());
        if (r < 0 || !out) {
            SetError(error, "no container for " + name);
            break;
        }
        ctx = avcodec_alloc_context3(encoder);
        if (!ctx) break;
        ctx->width = w;
        ctx->height = h;
        // One tick is one picture, so the picture's index serves directly as its time stamp.
        ctx->time_base = AVRational{1, int(options.framesPerSecond)};
        ctx->framerate = AVRational{int(options.framesPerSecond), 1};
        ctx->gop_size = 12;
        ctx->bit_rate = 800000;
        ctx->pix_fmt = encoder->pix_fmts ? encoder->pix_fmts[0] : AV_PIX_FMT_YUV420P;
        // Such containers store the codec's set-up data once in their header, so the encoder must
        // be told before it is opened. The stream parameters are copied after opening, when that
        // data exists.
        if (out->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        r = avcodec_open2(ctx, encoder, nullptr);
        if (r < 0) {
            SetError(error, "cannot open the encoder: " + ErrorText(r));
            break;
        }
        AVStream* stream = avformat_new_stream(out, nullptr);
        if (!stream || avcodec_parameters_from_context(stream->codecpar, ctx) < 0) break;
        stream->time_base = ctx->time_base;
        if (withAudio) {
            actx = avcodec_alloc_context3(audioEncoder);
            if (!actx) break;
            actx->sample_rate = int(options.audioSampleRate);
            av_channel_layout_default(&actx->ch_layout, options.audioChannels);
            actx->sample_fmt = audioEncoder->sample_fmts ? audioEncoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
            // The callback fills interleaved 16-bit samples and they go to the encoder
            // unconverted, so an encoder whose first listed format is another one, such as
            // FFmpeg's own AAC encoder with planar floats, is refused.
            if (actx->sample_fmt != AV_SAMPLE_FMT_S16) {
                SetError(error, "the encoder " + options.audioCodec + " takes no interleaved 16-bit samples");
                break;
            }
            actx->time_base = AVRational{1, int(options.audioSampleRate)};
            if (out->oformat->flags & AVFMT_GLOBALHEADER) actx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            r = avcodec_open2(actx, audioEncoder, nullptr);
            if (r < 0) {
                SetError(error, "cannot open the sound encoder: " + ErrorText(r));
                break;
            }
            audioStream = avformat_new_stream(out, nullptr);
            if (!audioStream || avcodec_parameters_from_context(audioStream->codecpar, actx) < 0) break;
            audioStream->time_base = actx->time_base;
            pcm = av_frame_alloc();
            if (!pcm) break;
            pcm->format = AV_SAMPLE_FMT_S16;
            pcm->sample_rate = actx->sample_rate;
            if (av_channel_layout_copy(&pcm->ch_layout, &actx->ch_layout) < 0) break;
            // Must stay equal to the step in writeAudioUpTo, which fills that many sample frames
            // into the buffer allocated here.
            pcm->nb_samples = actx->frame_size > 0 ? actx->frame_size : int(options.audioSampleRate / 50);
            if (av_frame_get_buffer(pcm, 0) < 0) break;
        }
        if (!(out->oformat->flags & AVFMT_NOFILE)) {
            r = avio_open(&out->pb, name.c_str(), AVIO_FLAG_WRITE);
            if (r < 0) {
                SetError(error, "cannot write " + name + ": " + ErrorText(r));
                break;
            }
            opened = true;
        }
        r = avformat_write_header(out, nullptr);
        if (r < 0) {
            SetError(error, "cannot write the header: " + ErrorText(r));
            break;
        }
        headerWritten = true;
        yuv = av_frame_alloc();
        packet = av_packet_alloc();
        if (!yuv || !packet) break;
        yuv->format = ctx->pix_fmt;
        yuv->width = w;
        yuv->height = h;
        if (av_frame_get_buffer(yuv, 0) < 0) break;
        scaler = sws_getContext(w, h, AV_PIX_FMT_BGRA, w, h, ctx->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) break;
        bool failed = false;
        for (uint32_t i = 0; i < options.frameCount && !failed; ++i) {
            // Pixels the callback does not draw come out black rather than showing the previous
            // picture.
            std::fill(bgra.begin(), bgra.end(), uint8_t(0));
            if (fill) fill(i, bgra.data(), uint32_t(w) * 4);
            if (av_frame_make_writable(yuv) < 0) {
                failed = true;
                break;
            }
            const uint8_t* planes[1] = {bgra.data()};
            const int pitches[1] = {w * 4};
            sws_scale(scaler, planes, pitches, 0, h, yuv->data, yuv->linesize);
            yuv->pts = int64_t(i);
            failed = avcodec_send_frame(ctx, yuv) < 0 || !drain(stream);
            // The sound of this frame's time, interleaved with the pictures.
            if (!failed && withAudio)
                failed = !writeAudioUpTo(uint64_t(i + 1) * options.audioSampleRate / options.framesPerSecond);
        }
        if (failed) {
            SetError(error, "cannot encode the frames");
            break;
        }
        // A null frame makes the encoder release the pictures it held back; they have to be
        // written before the trailer.
        avcodec_send_frame(ctx, nullptr);
        if (!drain(stream)) {
            SetError(error, "cannot encode the last frames");
            break;
        }
        if (withAudio) {
            avcodec_send_frame(actx, nullptr);
            if (!drainCodec(actx, audioStream)) {
                SetError(error, "cannot encode the last sound");
                break;
            }
        }
        ok = av_write_trailer(out) >= 0;
        // The trailer has been attempted, whether it succeeded or not, so the clean-up must not
        // write it a second time.
        headerWritten = false;
        if (!ok) SetError(error, "cannot finish the file");
    } while (false);

    // Reached with the flag set only when encoding broke off after the header; it lets the muxer
    // finish what it began before its context is freed.
    if (headerWritten) av_write_trailer(out);
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&yuv);
    av_frame_free(&pcm);
    avcodec_free_context(&ctx);
    avcodec_free_context(&actx);
    if (out) {
        if (opened) avio_closep(&out->pb);
        avformat_free_context(out);
    }
    if (!ok) {
        // A more exact text set by the failing step is kept.
        if (error && error->empty()) *error = "cannot write " + name;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return ok;
}

}  // namespace

}  // namespace Platform

// The C linkage gives the function a plain name that can be looked up after dlopen, and the
// visibility attribute exports it even in a build that hides symbols by default. The table is
// static, so the returned pointer is good for as long as the module stays loaded.
extern "C" __attribute__((visibility("default"))) const Platform::VideoModuleApi* KorvansVideoModuleApi() {
    static const Platform::VideoModuleApi api = {
        Platform::kVideoModuleVersion, &Platform::VideoCodecOpen,   &Platform::VideoCodecClose,
        &Platform::VideoCodecInfo,     &Platform::VideoCodecNextFrame, &Platform::VideoCodecPixels,
        &Platform::VideoCodecRewind,   &Platform::VideoCodecNextAudio, &Platform::VideoCodecWrite,
    };
    return &api;
}
