// Movies through the movie decoder module: the module (FFmpeg's libraries
// behind it) is opened with dlopen on the first movie, not at start-up.
// When it cannot be opened, every movie is one that cannot be played (the
// reason names the module), and the program goes on without movies.
#include "PlatformVideo.h"

#include <mutex>
#include <vector>

#include "PlatformModule.h"
#include "PlatformPath.h"
#include "PlatformVideoModule.h"

namespace Platform {

namespace {

std::mutex g_videoModuleMutex;
const VideoModuleApi* g_videoModule = nullptr;  // once loaded, kept for the life of the process

// Every module file opened as a movie decoder stays open to the end (its
// code is in use); the handles are kept here, so they are still held, not
// lost, when the process ends.
std::mutex g_openVideoModulesMutex;
std::vector<Module*>* g_openVideoModules = nullptr;

// Where the module is looked for: beside the program, in the lib folder
// beside the program's folder (the build's layout), in lib/korvans there
// (an installed tree's: <prefix>/bin and <prefix>/lib/korvans), then in the
// folder the build put it in.
std::vector<std::filesystem::path> VideoModuleCandidates() {
    const std::filesystem::path exe = ExecutableFolder();
    std::vector<std::filesystem::path> paths = {exe / kKorvansVideoModuleFileName,
                                                exe.parent_path() / "lib" / kKorvansVideoModuleFileName,
                                                exe.parent_path() / "lib" / "korvans" / kKorvansVideoModuleFileName};
#ifdef KORVANS_VIDEO_MODULE_DIR
    paths.push_back(std::filesystem::path(KORVANS_VIDEO_MODULE_DIR) / kKorvansVideoModuleFileName);
#endif
    return paths;
}

// The module, loaded on first use. A failure is not remembered: the next
// movie tries again.
const VideoModuleApi* VideoModule(std::string* error) {
    std::lock_guard<std::mutex> lock(g_videoModuleMutex);
    if (g_videoModule) return g_videoModule;
    std::string reasons;
    for (const std::filesystem::path& path : VideoModuleCandidates()) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        std::string why;
        if (const VideoModuleApi* api = LoadVideoModuleFile(path, &why)) {
            g_videoModule = api;
            return api;
        }
        reasons += (reasons.empty() ? "" : "; ") + why;
    }
    if (error)
        *error = "the movie decoder module cannot be loaded: " +
                 (reasons.empty() ? std::string(kKorvansVideoModuleFileName) + " not found" : reasons);
    return nullptr;
}

}  // namespace

const VideoModuleApi* LoadVideoModuleFile(const std::filesystem::path& path, std::string* error) {
    Module* module = LoadModule(path, error);
    if (!module) return nullptr;
    auto entry = reinterpret_cast<KorvansVideoModuleEntry>(FindModuleSymbol(module, kKorvansVideoModuleEntryName));
    const VideoModuleApi* api = entry ? entry() : nullptr;
    if (!api || api->version != kVideoModuleVersion) {
        if (error) *error = path.string() + (entry ? ": a module of another version" : ": not a movie decoder module");
        FreeModule(module);
        return nullptr;
    }
    // The module stays open: its code is in use from now on.
    std::lock_guard<std::mutex> lock(g_openVideoModulesMutex);
    if (!g_openVideoModules) g_openVideoModules = new std::vector<Module*>;
    g_openVideoModules->push_back(module);
    return api;
}

bool VideoModuleAvailable(std::string* error) { return VideoModule(error) != nullptr; }

struct VideoDecoder::Impl {
    const VideoModuleApi* api = nullptr;
    VideoModuleDecoder* decoder = nullptr;
    ~Impl() {
        if (decoder) api->close(decoder);
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& path, std::string* error) {
    const VideoModuleApi* api = VideoModule(error);
    if (!api) return nullptr;
    VideoModuleDecoder* decoder = api->open(path, error);
    if (!decoder) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->api = api;
    impl->decoder = decoder;
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

uint32_t VideoDecoder::Width() const { return m_impl->api->info(m_impl->decoder)->width; }
uint32_t VideoDecoder::Height() const { return m_impl->api->info(m_impl->decoder)->height; }
double VideoDecoder::FrameRate() const { return m_impl->api->info(m_impl->decoder)->frameRate; }
double VideoDecoder::Duration() const { return m_impl->api->info(m_impl->decoder)->duration; }
const std::string& VideoDecoder::CodecName() const { return m_impl->api->info(m_impl->decoder)->codecName; }
const uint8_t* VideoDecoder::Pixels() const { return m_impl->api->pixels(m_impl->decoder); }

VideoDecoder::Result VideoDecoder::NextFrame(double* time) { return m_impl->api->nextFrame(m_impl->decoder, time); }

bool VideoDecoder::Rewind() {
    m_pAudio = nullptr;
    m_nAudioBytes = 0;
    return m_impl->api->rewind(m_impl->decoder);
}

uint16_t VideoDecoder::AudioChannels() const { return m_impl->api->info(m_impl->decoder)->audioChannels; }
uint32_t VideoDecoder::AudioSampleRate() const { return m_impl->api->info(m_impl->decoder)->audioSampleRate; }
const std::string& VideoDecoder::AudioCodecName() const {
    return m_impl->api->info(m_impl->decoder)->audioCodecName;
}

VideoDecoder::Result VideoDecoder::NextAudio(double* time) {
    m_pAudio = nullptr;
    m_nAudioBytes = 0;
    const uint8_t* samples = nullptr;
    size_t bytes = 0;
    const Result r = m_impl->api->nextAudio(m_impl->decoder, time, &samples, &bytes);
    if (r == Result::Frame) {
        m_pAudio = samples;
        m_nAudioBytes = bytes;
    }
    return r;
}

bool WriteVideoFile(const std::filesystem::path& path, const VideoWriteOptions& options, const VideoFrameFiller& fill,
                    std::string* error, const VideoAudioFiller& audioFill) {
    const VideoModuleApi* api = VideoModule(error);
    return api && api->write(path, options, fill, audioFill, error);
}

}  // namespace Platform
