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
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace Platform {

namespace {

// Larger pictures are refused: a movie's size comes from the file.
constexpr int kMaxVideoEdge = 8192;

void QuietLibraries() {
    // The libraries' own console messages would only repeat what the
    // callers log with context; errors still come back as results.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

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
    double timeBase = 0.0;
    int64_t startTime = 0;
    std::string codecName;
    std::vector<uint8_t> pixels;
    bool inputEnded = false;   // no more packets: the decoder is being drained
    bool decoderEnded = false;

    ~VideoCodecDecoder() { Close(); }

    void Close() {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    bool Open(std::string* error) {
        QuietLibraries();
        const std::string name = path.string();
        int r = avformat_open_input(&format, name.c_str(), nullptr, nullptr);
        if (r < 0) {
            SetError(error, "cannot open the file: " + ErrorText(r));
            return false;
        }
        r = avformat_find_stream_info(format, nullptr);
        if (r < 0) {
            SetError(error, "cannot read the streams: " + ErrorText(r));
            return false;
        }
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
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
        if (width <= 0 || height <= 0 || width > kMaxVideoEdge || height > kMaxVideoEdge) {
            SetError(error, "unusable picture size " + std::to_string(width) + " x " + std::to_string(height));
            return false;
        }
        codecName = decoder->name;
        timeBase = av_q2d(s->time_base);
        startTime = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        const AVRational rate = s->avg_frame_rate.num ? s->avg_frame_rate : s->r_frame_rate;
        frameRate = rate.num && rate.den ? av_q2d(rate) : 0.0;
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
                // End of the file (or a read error, which ends it the same
                // way): drain what the decoder still holds.
                inputEnded = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) {
                r = avcodec_send_packet(codec, packet);
                // A damaged packet is skipped; the next one may decode.
                (void)r;
            }
            av_packet_unref(packet);
        }
    }

    bool Convert() {
        if (frame->width != width || frame->height != height) return false;
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), width,
                                      height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return false;
        uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
        int pitches[4] = {width * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches);
        return true;
    }
};

// What the platform holds: the decoder, replaced by a fresh one when a movie
// that cannot seek is rewound.
struct VideoModuleDecoder {
    std::unique_ptr<VideoCodecDecoder> d;
    VideoModuleInfo info;
};

namespace {

void FillVideoInfo(VideoModuleDecoder& h) {
    const VideoCodecDecoder& d = *h.d;
    h.info.width = uint32_t(d.width);
    h.info.height = uint32_t(d.height);
    h.info.frameRate = d.frameRate;
    h.info.duration = d.duration;
    h.info.codecName = d.codecName;
}

VideoModuleDecoder* VideoCodecOpen(const std::filesystem::path& path, std::string* error) {
    auto d = std::make_unique<VideoCodecDecoder>();
    d->path = path;
    if (!d->Open(error)) return nullptr;
    auto* h = new VideoModuleDecoder{std::move(d), {}};
    FillVideoInfo(*h);
    return h;
}

void VideoCodecClose(VideoModuleDecoder* h) { delete h; }

const VideoModuleInfo* VideoCodecInfo(const VideoModuleDecoder* h) { return &h->info; }

const uint8_t* VideoCodecPixels(const VideoModuleDecoder* h) { return h->d->pixels.data(); }

VideoDecoder::Result VideoCodecNextFrame(VideoModuleDecoder* h, double* time) {
    VideoCodecDecoder& d = *h->d;
    if (d.decoderEnded) return VideoDecoder::Result::End;
    const VideoDecoder::Result r = d.Decode();
    if (r != VideoDecoder::Result::Frame) return r;
    const int64_t stamp = d.frame->best_effort_timestamp != AV_NOPTS_VALUE ? d.frame->best_effort_timestamp
                                                                           : d.frame->pts;
    if (time) *time = stamp == AV_NOPTS_VALUE ? 0.0 : double(stamp - d.startTime) * d.timeBase;
    const bool converted = d.Convert();
    av_frame_unref(d.frame);
    return converted ? VideoDecoder::Result::Frame : VideoDecoder::Result::Error;
}

bool VideoCodecRewind(VideoModuleDecoder* h) {
    VideoCodecDecoder& d = *h->d;
    if (av_seek_frame(d.format, d.stream, d.startTime, AVSEEK_FLAG_BACKWARD) >= 0) {
        avcodec_flush_buffers(d.codec);
        d.inputEnded = d.decoderEnded = false;
        return true;
    }
    // Not seekable: open it again from the start.
    auto fresh = std::make_unique<VideoCodecDecoder>();
    fresh->path = d.path;
    std::string ignored;
    if (fresh->Open(&ignored)) {
        h->d = std::move(fresh);
        FillVideoInfo(*h);
    }
    return false;
}

bool VideoCodecWrite(const std::filesystem::path& path, const VideoWriteOptions& options, const VideoFrameFiller& fill,
                     std::string* error);

}  // namespace

// ---- writing -----------------------------------------------------------------------------

namespace {

bool VideoCodecWrite(const std::filesystem::path& path, const VideoWriteOptions& options, const VideoFrameFiller& fill,
                     std::string* error) {
    QuietLibraries();
    const int w = int(options.width), h = int(options.height);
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
    AVFormatContext* out = nullptr;
    AVCodecContext* ctx = nullptr;
    AVFrame* yuv = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    bool opened = false, headerWritten = false, ok = false;
    std::vector<uint8_t> bgra(size_t(w) * size_t(h) * 4);

    auto drain = [&](AVStream* stream) {
        for (;;) {
            const int r = avcodec_receive_packet(ctx, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // Each frame lasts one tick of the rate; without a duration some
            // containers cut the last frame off.
            if (packet->duration <= 0) packet->duration = 1;
            av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
    };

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
        ctx->time_base = AVRational{1, int(options.framesPerSecond)};
        ctx->framerate = AVRational{int(options.framesPerSecond), 1};
        ctx->gop_size = 12;
        ctx->bit_rate = 800000;
        ctx->pix_fmt = encoder->pix_fmts ? encoder->pix_fmts[0] : AV_PIX_FMT_YUV420P;
        if (out->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        r = avcodec_open2(ctx, encoder, nullptr);
        if (r < 0) {
            SetError(error, "cannot open the encoder: " + ErrorText(r));
            break;
        }
        AVStream* stream = avformat_new_stream(out, nullptr);
        if (!stream || avcodec_parameters_from_context(stream->codecpar, ctx) < 0) break;
        stream->time_base = ctx->time_base;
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
        }
        if (failed) {
            SetError(error, "cannot encode the frames");
            break;
        }
        avcodec_send_frame(ctx, nullptr);
        if (!drain(stream)) {
            SetError(error, "cannot encode the last frames");
            break;
        }
        ok = av_write_trailer(out) >= 0;
        headerWritten = false;
        if (!ok) SetError(error, "cannot finish the file");
    } while (false);

    if (headerWritten) av_write_trailer(out);
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&yuv);
    avcodec_free_context(&ctx);
    if (out) {
        if (opened) avio_closep(&out->pb);
        avformat_free_context(out);
    }
    if (!ok) {
        if (error && error->empty()) *error = "cannot write " + name;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return ok;
}

}  // namespace

}  // namespace Platform

extern "C" __attribute__((visibility("default"))) const Platform::VideoModuleApi* KorvansVideoModuleApi() {
    static const Platform::VideoModuleApi api = {
        Platform::kVideoModuleVersion, &Platform::VideoCodecOpen,   &Platform::VideoCodecClose,
        &Platform::VideoCodecInfo,     &Platform::VideoCodecNextFrame, &Platform::VideoCodecPixels,
        &Platform::VideoCodecRewind,   &Platform::VideoCodecWrite,
    };
    return &api;
}
