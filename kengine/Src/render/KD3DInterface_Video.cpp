// Video playback: a movie decoded into a texture and drawn into the window
// record's rectangle at every Present while it plays.
#include "render/KD3DInterface_Video.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "GfxDevice.h"
#include "render/KD3DInterface.h"
#include "KD3DInterfaceDetail.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "audio/KSoundInterface.h"
#include "core/EngineSettings.h"
#include "core/FrameTimer.h"
#include "PlatformPath.h"
#include "PlatformText.h"
#include "PlatformVideo.h"
#include "PlatformWindow.h"

using namespace Platform;
using KD3DDetail::Log;

namespace {

// The fields must stay in the order that XYZRHW with one texture coordinate pair asks for: a
// position already in screen pixels, then u and v. DrawFrame gives the device this struct's size
// as the stride.
struct SVideoVertex {
    float x, y, z, rhw;
    float u, v;
};

}  // namespace

CD3DVideo::CD3DVideo() = default;

CD3DVideo::~CD3DVideo() {
    // An exception that left a destructor would end the program.
    try {
        FreeShow();
    } catch (...) {
        // Reported where it was thrown; a destructor goes on.
    }
}

void CD3DVideo::Destroy() {
    K_GUARD_BEGIN
    FreeShow();
    K_GUARD_END(u"CD3DVideo::Destroy")
}

// Opens the movie and sets everything back to its start. After a failure m_bFinished is 1 and the
// state stays idle, so RenderFrame does nothing. The running state is set only once decoder,
// texture, frame memory and sound are in place.
int CD3DVideo::InitializeVideo(KWindowRecord* window, const KBasicString& fileName) {
    K_GUARD_BEGIN
    FreeShow();
    std::string why;
    // The decoder comes first because the texture and the frame memory take their sizes from it.
    m_pDecoder = VideoDecoder::Open(ResolveGamePath(fileName.View()), &why);
    if (!m_pDecoder) {
        // A movie that cannot be played is over at once: nobody waits for it.
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"CD3DVideo: can't play %s: %s\n", fileName.c_str(),
                          Utf8ToUtf16(why).c_str());
        m_bFinished = 1;
        return -1;
    }
    if (InitializeWindowlessVMR(window) == -1) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"InitializeWindowlessVMR() failed.\n");
        m_pDecoder.reset();
        m_bFinished = 1;
        return -1;
    }
    m_pWindow = window;
    // Without a window record the movie has no rectangle: it plays (and
    // completes) undrawn rather than into the last movie's place.
    m_DestRect = window ? *window : KWindowRecord{};
    m_vecEvents.clear();
    // Four bytes per pixel, multiplied in size_t so that a large picture does not overflow.
    // DecodeDue copies exactly this many bytes from the decoder, so the size must equal one
    // decoded frame.
    m_vecFrame.assign(size_t(m_pDecoder->Width()) * m_pDecoder->Height() * 4, 0);
    m_bPending = false;
    m_bAtEnd = false;
    m_bCompleted = false;
    // -1 means that no picture has been decoded yet. RenderFrame draws nothing until that changes,
    // which keeps the texture's unset contents off the screen.
    m_nShownFrame = -1;
    m_nDecodedFrames = 0;
    StartSound(fileName);
    // Position zero of the movie. Pictures and sound are both placed by the scene time that has
    // passed since this moment.
    m_dStartSeconds = GetSceneSeconds();
    m_nState = eState_Running;
    m_bFinished = 0;
    return 0;
    K_GUARD_END(u"CD3DVideo::InitializeVideo")
}

// Makes the texture that the frames are copied into, with one level and the movie's own size.
// Scaling to the window's rectangle is left to DrawFrame. The device and the decoder must both be
// set before the call.
int CD3DVideo::InitializeWindowlessVMR(KWindowRecord*) {
    K_GUARD_BEGIN
    if (!m_pDevice || !m_pDecoder) return -1;
    if (m_pTexture) {
        m_pTexture->Release();
        m_pTexture = nullptr;
    }
    if (GfxFailed(m_pDevice->CreateTexture(m_pDecoder->Width(), m_pDecoder->Height(), 1, 0, GfxFormat::A8R8G8B8,
                                           GfxPool::Managed, &m_pTexture)) ||
        !m_pTexture) {
        m_pTexture = nullptr;
        return -1;
    }
    return 0;
    K_GUARD_END(u"CD3DVideo::InitializeWindowlessVMR")
}

// Works through the queued events. On completion it stops the movie, which is when IsVideoFinished
// starts to answer 1 for a movie that ran to its end.
void CD3DVideo::HandleGraphEvent() {
    K_GUARD_BEGIN
    if (!m_pDecoder) return;
    while (!m_vecEvents.empty()) {
        const uint32_t event = m_vecEvents.front();
        // Taken off the queue before it is acted on, so an event is handled once even if the
        // handling fails.
        m_vecEvents.erase(m_vecEvents.begin());
        if (event == kEventComplete) StopPlaying();
    }
    K_GUARD_END(u"CD3DVideo::HandleGraphEvent")
}

// Ends playback but keeps the decoder, the texture and the sound channel; FreeShow gives those up.
// As the state is no longer running, RenderFrame stops drawing the last picture too.
void CD3DVideo::StopPlaying() {
    K_GUARD_BEGIN
    m_bFinished = 1;
    if (!m_pDecoder) return;
    m_nState = eState_Paused;
    // The decoder is back at its first frame, so the pending flags, the end flags and the frame
    // counters below have to go back with it. A pending frame from before the rewind would
    // otherwise be shown at the wrong time.
    m_pDecoder->Rewind();
    ResetSound();
    m_bPending = false;
    m_bAtEnd = false;
    m_bCompleted = false;
    m_nShownFrame = -1;
    m_nDecodedFrames = 0;
    K_GUARD_END(u"CD3DVideo::StopPlaying")
}

// Gives up everything the movie holds and returns to idle. It can be called when nothing is open,
// which InitializeVideo relies on before each new movie. m_bFinished is left as it was.
void CD3DVideo::FreeShow() {
    K_GUARD_BEGIN
    m_nState = eState_Idle;
    m_pWindow = nullptr;
    m_vecEvents.clear();
    CloseSound();
    m_pDecoder.reset();
    if (m_pTexture) {
        m_pTexture->Release();
        m_pTexture = nullptr;
    }
    m_vecFrame.clear();
    m_bPending = false;
    m_bAtEnd = false;
    m_nShownFrame = -1;
    K_GUARD_END(u"CD3DVideo::FreeShow")
}

// Decodes up to the given position and keeps the latest frame that is due. With frames at 0, 0.04,
// 0.08 and 0.12 and a position of 0.10, the first three are copied in turn, 0.08 remains for the
// upload, and 0.12 stays pending in the decoder. Returns false once no frames are left. The
// decoder must be open.
bool CD3DVideo::DecodeDue(double position, bool* newFrame) {
    *newFrame = false;
    for (;;) {
        if (!m_bPending) {
            if (m_bAtEnd) return false;
            double time = 0.0;
            const VideoDecoder::Result r = m_pDecoder->NextFrame(&time);
            if (r != VideoDecoder::Result::Frame) {
                if (r == VideoDecoder::Result::Error)
                    Log()->LogMessage(LOG_WARNING, kLogCategory, u"CD3DVideo: the movie stops at a damaged frame.\n");
                // A damaged frame ends the movie just as its last frame does, so it still
                // completes and nobody waits for it.
                m_bAtEnd = true;
                return false;
            }
            m_bPending = true;
            m_dPendingTime = time;
        }
        // The frame is too early, so it stays in the decoder. m_bPending keeps the next call from
        // asking for another one and losing it.
        if (m_dPendingTime > position) return true;
        // Due: keep it for the upload; a later due frame replaces it.
        const uint8_t* pixels = m_pDecoder->Pixels();
        std::memcpy(m_vecFrame.data(), pixels, m_vecFrame.size());
        m_bPending = false;
        m_dShownTime = m_dPendingTime;
        // The index of the picture kept, counted from 0, while m_nDecodedFrames is how many there
        // have been.
        m_nShownFrame = m_nDecodedFrames++;
        *newFrame = true;
    }
}

// Opens a sound channel when the movie has sound. Without one m_pSound stays null, FeedSound does
// nothing and the pictures play on in silence.
void CD3DVideo::StartSound(const KBasicString& fileName) {
    CloseSound();
    if (!m_pDecoder || !m_pDecoder->HasAudio()) return;
    KSoundInterface* sound = g_pKSoundInterface;
    const SWaveFormat format = MakePcmWaveFormat(m_pDecoder->AudioChannels(), m_pDecoder->AudioSampleRate(), 16);
    if (!sound || sound->OpenStreamChannel(format, kSoundBlocks) != 0) {
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"CD3DVideo: %s plays without its sound: no sound device\n",
                          fileName.c_str());
        return;
    }
    // Set only after the channel is open, so a non-null m_pSound means there is a channel to stop
    // and close.
    m_pSound = sound;
    // Turns a block's size into its playing time. 16-bit stereo at 44100 samples per second makes
    // 176400 bytes per second, so a block of 17640 bytes lasts 0.1 seconds.
    m_dwSoundBytesPerSec = format.m_dwAvgBytesPerSec;
    ResetSound();
}

// Silences the channel and forgets the queue position but leaves the channel open.
void CD3DVideo::ResetSound() {
    if (m_pSound && m_pSound == g_pKSoundInterface) m_pSound->StopStreamChannel();
    m_bSoundPending = false;
    m_bSoundAtEnd = false;
    m_dSoundQueuedTo = 0.0;
}

void CD3DVideo::CloseSound() {
    // Only on the interface the channel was opened on, while it is the
    // engine's (a sound system that went first took its channel with it).
    if (m_pSound && m_pSound == g_pKSoundInterface) m_pSound->CloseStreamChannel();
    // With the pointer cleared, a second call closes nothing, so callers need not check whether
    // sound was playing.
    m_pSound = nullptr;
    m_bSoundPending = false;
    m_bSoundAtEnd = false;
    m_dSoundQueuedTo = 0.0;
}

// Queues sound from the movie until it reaches a set lead beyond the pictures' position. That lead
// is what plays on if the next frame comes late.
void CD3DVideo::FeedSound(double position) {
    if (!m_pSound || !m_pDecoder) return;
    if (m_pSound != g_pKSoundInterface) {  // the sound system went away
        m_pSound = nullptr;
        return;
    }
    const double until = position + kSoundLeadSeconds;
    // m_dSoundQueuedTo is the movie time at which the last block queued or skipped ends. The loop
    // stops when that passes the lead, when the sound ends or when the channel has no room.
    while (!m_bSoundAtEnd && m_dSoundQueuedTo < until) {
        if (!m_bSoundPending) {
            double time = 0.0;
            const VideoDecoder::Result r = m_pDecoder->NextAudio(&time);
            if (r != VideoDecoder::Result::Frame) {
                if (r == VideoDecoder::Result::Error)
                    Log()->LogMessage(LOG_WARNING, kLogCategory,
                                      u"CD3DVideo: the movie's sound stops at a damaged block.\n");
                m_bSoundAtEnd = true;
                break;
            }
            // The block stays pending until it has been queued or skipped. If the channel is full,
            // the next frame offers the same block again and no sound is lost.
            m_bSoundPending = true;
            m_dSoundPendingTime = time;
        }
        const double end = m_dSoundPendingTime + double(m_pDecoder->AudioBytes()) / double(m_dwSoundBytesPerSec);
        if (end <= position) {
            // Late (the pictures went on while nothing was fed): skipped, so
            // the sound that follows is the pictures' own.
            m_bSoundPending = false;
            m_dSoundQueuedTo = end;
            continue;
        }
        const int queued = m_pSound->QueueStreamBlock(m_pDecoder->AudioSamples(), uint32_t(m_pDecoder->AudioBytes()));
        if (queued == 1) break;  // every block is still queued: the next frame goes on
        if (queued < 0) {
            Log()->LogMessage(LOG_WARNING, kLogCategory, u"CD3DVideo: the sound device refused the movie's sound.\n");
            // Clears m_pSound as well, so the refusal is logged once and the rest of the movie
            // plays without sound.
            CloseSound();
            return;
        }
        m_bSoundPending = false;
        m_dSoundQueuedTo = end;
    }
}

void CD3DVideo::Complete() {
    // The event is queued before the message is posted, so it is there when the window procedure
    // asks for it.
    m_vecEvents.push_back(kEventComplete);
    // The window procedure answers the game's video message with NotifyVideoEvent.
    if (m_pWindow && m_pWindow->hWnd) PostWindowMessage(m_pWindow->hWnd, WindowMsg::VideoEvent);
}

void CD3DVideo::RenderFrame() {
    K_GUARD_BEGIN
    if (m_nState != eState_Running || !m_pDecoder) return;
    // The movie plays on the scene clock: by the frames' steps, as the rest
    // of the picture (its sound is fed to the same position). The clock
    // counts whole milliseconds: the difference is rounded to them, so that
    // a frame due at 0.16 s is shown when 160 ms have gone by.
    const double position = std::max(0.0, std::round((GetSceneSeconds() - m_dStartSeconds) * 1000.0) / 1000.0);
    // Noted before decoding, so the end time below is worked out only once, in the call where the
    // last frame was passed.
    const bool wasAtEnd = m_bAtEnd;
    bool newFrame = false;
    DecodeDue(position, &newFrame);
    // Uploads at most once per call, even when several frames were due, because only the latest is
    // kept.
    if (newFrame) UploadFrame();
    FeedSound(position);
    if (m_bAtEnd && !wasAtEnd) {
        // The last frame stays for one frame's time (or to the stated end).
        const double rate = m_pDecoder->FrameRate();
        // When the movie states no frame rate, its last frame is held for 0.04 seconds.
        const double step = rate > 0.0 ? 1.0 / rate : 0.04;
        // At 25 frames per second a last frame at 3.96 ends at 4.00. If the stated duration is
        // 4.2, the movie waits until then. Without any shown frame only the duration counts.
        m_dEndTime = std::max(m_nShownFrame >= 0 ? m_dShownTime + step : 0.0, m_pDecoder->Duration());
    }
    if (m_bAtEnd && !m_bCompleted && position >= m_dEndTime) {
        // Keeps the completion from being reported again in the calls that follow before the event
        // has been handled.
        m_bCompleted = true;
        Complete();
    }
    // Drawn at every call and not only for new frames, since the picture has to be on each
    // presented frame. The last one stays until StopPlaying has run.
    if (m_nShownFrame >= 0) DrawFrame();
    K_GUARD_END(u"CD3DVideo::RenderFrame")
}

// Copies row by row, because the locked rows may be longer than the picture's. If the lock fails,
// the texture keeps the picture before.
void CD3DVideo::UploadFrame() {
    if (!m_pTexture || !m_pDecoder) return;
    GfxLockedRect locked;
    if (GfxFailed(m_pTexture->LockRect(0, &locked, nullptr, 0)) || !locked.pBits) return;
    const uint32_t rowBytes = m_pDecoder->Width() * 4;
    for (uint32_t y = 0; y < m_pDecoder->Height(); ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * uint32_t(locked.Pitch),
                    m_vecFrame.data() + size_t(y) * rowBytes, rowBytes);
    m_pTexture->UnlockRect(0);
}

void CD3DVideo::DrawFrame() {
    GfxDevice* d = m_pDevice;
    // A movie started without a window has an empty rectangle and ends here, while its decoding
    // and its timing go on as usual.
    if (!d || !m_pTexture || m_DestRect.nWidth <= 0 || m_DestRect.nHeight <= 0) return;

    // What the draw changes, to be put back afterwards: the frame's own
    // drawing sets up its states from its render-state record, but not all
    // of them on every draw.
    const GfxRenderState renderStates[] = {
        GfxRenderState::ZEnable,        GfxRenderState::ZWriteEnable,    GfxRenderState::Lighting,
        GfxRenderState::AlphaBlendEnable, GfxRenderState::AlphaTestEnable, GfxRenderState::CullMode,
        GfxRenderState::FogEnable,      GfxRenderState::FillMode,        GfxRenderState::ColorWriteEnable,
        GfxRenderState::SpecularEnable, GfxRenderState::ClipPlaneEnable};
    const GfxStageState stageStates[] = {GfxStageState::ColorOp,      GfxStageState::ColorArg1,
                                         GfxStageState::AlphaOp,      GfxStageState::AlphaArg1,
                                         GfxStageState::TexCoordIndex, GfxStageState::TextureTransformFlags};
    const GfxSamplerState samplerStates[] = {GfxSamplerState::MinFilter, GfxSamplerState::MagFilter,
                                             GfxSamplerState::MipFilter, GfxSamplerState::AddressU,
                                             GfxSamplerState::AddressV};
    // Each array runs in step with the list it is sized from. A state that the draw newly changes
    // has to be added to its list, and is then saved and put back by the loops.
    uint32_t savedRender[std::size(renderStates)];
    uint32_t savedStage[std::size(stageStates)];
    uint32_t savedSampler[std::size(samplerStates)];
    for (size_t i = 0; i < std::size(renderStates); ++i) savedRender[i] = d->GetRenderState(renderStates[i]);
    for (size_t i = 0; i < std::size(stageStates); ++i) savedStage[i] = d->GetTextureStageState(0, stageStates[i]);
    for (size_t i = 0; i < std::size(samplerStates); ++i) savedSampler[i] = d->GetSamplerState(0, samplerStates[i]);
    const uint32_t savedStage1 = d->GetTextureStageState(1, GfxStageState::ColorOp);
    const uint32_t savedStage1Alpha = d->GetTextureStageState(1, GfxStageState::AlphaOp);
    GfxRef<GfxBaseTexture> savedTexture(d->GetTexture(0));
    GfxRef<GfxVertexDeclaration> savedDecl(d->GetVertexDeclaration());
    const uint32_t savedFvf = d->GetFVF();
    // Saved because, as in Direct3D, a draw from user memory can leave stream 0 without its
    // buffer.
    GfxVertexBuffer* stream = nullptr;
    uint32_t streamOffset = 0, streamStride = 0;
    d->GetStreamSource(0, &stream, &streamOffset, &streamStride);
    GfxRef<GfxVertexBuffer> savedStream(stream, false);
    GfxViewport savedViewport;
    d->GetViewport(&savedViewport);

    // Scenes do not nest, so one is begun, and later ended, only if the caller has none open.
    const bool ownScene = !d->InScene();
    if (ownScene) d->BeginScene();
    // The rectangle is in back buffer pixels. A smaller viewport left over from the frame would
    // cut the movie off.
    GfxViewport whole;
    whole.Width = d->GetPresentParameters().BackBufferWidth;
    whole.Height = d->GetPresentParameters().BackBufferHeight;
    d->SetViewport(whole);
    d->SetRenderState(GfxRenderState::ZEnable, GfxZBuffer::False);
    d->SetRenderState(GfxRenderState::ZWriteEnable, 0);
    d->SetRenderState(GfxRenderState::Lighting, 0);
    d->SetRenderState(GfxRenderState::AlphaBlendEnable, 0);
    d->SetRenderState(GfxRenderState::AlphaTestEnable, 0);
    d->SetRenderState(GfxRenderState::CullMode, GfxCull::None);
    d->SetRenderState(GfxRenderState::FogEnable, 0);
    d->SetRenderState(GfxRenderState::FillMode, GfxFill::Solid);
    d->SetRenderState(GfxRenderState::ColorWriteEnable, GfxColorWrite::All);
    d->SetRenderState(GfxRenderState::SpecularEnable, 0);
    d->SetRenderState(GfxRenderState::ClipPlaneEnable, 0);
    d->SetTexture(0, m_pTexture);
    d->SetTextureStageState(0, GfxStageState::ColorOp, GfxTop::SelectArg1);
    d->SetTextureStageState(0, GfxStageState::ColorArg1, GfxTa::Texture);
    d->SetTextureStageState(0, GfxStageState::AlphaOp, GfxTop::SelectArg1);
    d->SetTextureStageState(0, GfxStageState::AlphaArg1, GfxTa::Texture);
    d->SetTextureStageState(0, GfxStageState::TexCoordIndex, 0);
    d->SetTextureStageState(0, GfxStageState::TextureTransformFlags, GfxTtf::Disable);
    // Keeps a second stage left on by the frame's drawing from blending its texture over the
    // movie.
    d->SetTextureStageState(1, GfxStageState::ColorOp, GfxTop::Disable);
    d->SetTextureStageState(1, GfxStageState::AlphaOp, GfxTop::Disable);
    d->SetSamplerState(0, GfxSamplerState::MinFilter, GfxFilter::Linear);
    d->SetSamplerState(0, GfxSamplerState::MagFilter, GfxFilter::Linear);
    d->SetSamplerState(0, GfxSamplerState::MipFilter, GfxFilter::None);
    d->SetSamplerState(0, GfxSamplerState::AddressU, GfxAddress::Clamp);
    d->SetSamplerState(0, GfxSamplerState::AddressV, GfxAddress::Clamp);
    d->SetVertexDeclaration(nullptr);
    // The format is set after the declaration has been cleared, so that the quad is read by this
    // layout.
    d->SetFVF(GfxFvf::XYZRHW | GfxFvf::Tex1);
    // Pixel edges sit half a pixel before the pixel centres.
    const float left = float(m_DestRect.nX) - 0.5f, top = float(m_DestRect.nY) - 0.5f;
    // A rectangle at 100 with a width of 320 runs from 99.5 to 419.5, so it covers the centres of
    // pixels 100 to 419 exactly. At matching size each texel then lands on one pixel without blur.
    const float right = left + float(m_DestRect.nWidth), bottom = top + float(m_DestRect.nHeight);
    // Top left, top right, bottom left, bottom right: the order in which a strip forms two
    // triangles that fill the rectangle. The depth is 0 and rhw is 1, as the corners are already
    // in screen space.
    const SVideoVertex quad[4] = {{left, top, 0.0f, 1.0f, 0.0f, 0.0f},
                                  {right, top, 0.0f, 1.0f, 1.0f, 0.0f},
                                  {left, bottom, 0.0f, 1.0f, 0.0f, 1.0f},
                                  {right, bottom, 0.0f, 1.0f, 1.0f, 1.0f}};
    d->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, quad, sizeof(SVideoVertex));
    if (ownScene) d->EndScene();

    for (size_t i = 0; i < std::size(renderStates); ++i) d->SetRenderState(renderStates[i], savedRender[i]);
    for (size_t i = 0; i < std::size(stageStates); ++i) d->SetTextureStageState(0, stageStates[i], savedStage[i]);
    for (size_t i = 0; i < std::size(samplerStates); ++i) d->SetSamplerState(0, samplerStates[i], savedSampler[i]);
    d->SetTextureStageState(1, GfxStageState::ColorOp, savedStage1);
    d->SetTextureStageState(1, GfxStageState::AlphaOp, savedStage1Alpha);
    d->SetTexture(0, savedTexture.Get());
    d->SetFVF(savedFvf);
    // Put back after the format, so that a declaration the frame was using is the one in force
    // again.
    d->SetVertexDeclaration(savedDecl.Get());
    d->SetStreamSource(0, savedStream.Get(), streamOffset, streamStride);
    d->SetViewport(savedViewport);
}

// ---- renderer operations of the video ----

int KD3DInterface::PlayVideo(KWindowRecord* window, const KBasicString& fileName) {
    K_GUARD_BEGIN
    if (!m_pVideo) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"CD3DVideo: can't play %s: no renderer resources\n",
                          fileName.c_str());
        return -1;
    }
    // Handed over at each start, because the video creates its texture on this device and fails
    // without one.
    m_pVideo->SetDevice(m_pd3dDevice);
    return m_pVideo->InitializeVideo(window, fileName);
    K_GUARD_END(u"KD3DInterface::PlayVideo")
}

// Called when the window has received the video message. It acts on the event that Complete
// queued, and does nothing if the video is already gone.
void KD3DInterface::NotifyVideoEvent() {
    K_GUARD_BEGIN
    if (m_pVideo) m_pVideo->HandleGraphEvent();
    K_GUARD_END(u"KD3DInterface::NotifyVideoEvent")
}

// Without a video object the answer is 1, so a caller that waits for the end goes on at once.
uint32_t KD3DInterface::IsVideoFinished() { return m_pVideo ? m_pVideo->m_bFinished : 1; }
