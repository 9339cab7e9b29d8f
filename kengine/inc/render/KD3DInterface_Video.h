#pragma once
// CD3DVideo: one movie playback into a rectangle of the game window. The
// renderer owns one (BuildResource creates it, ReleaseResource destroys it)
// and drives it through PlayVideo, NotifyVideoEvent and IsVideoFinished.
//
// The movie is decoded by the platform's movie decoder (PlatformVideo.h) in
// place of the DirectShow graph, into a texture of the movie's size. While
// it plays, every Present of the renderer decodes the frames that are due by
// the scene clock (GetSceneSeconds: the frame timer's total, so a movie moves
// by the frames' steps like the rest of the picture), uploads the newest and draws the texture into the window
// record's rectangle (x, y, x + width, y + height, client pixels) on top of
// the frame. At the end of the movie a completion event is queued and the
// window gets message 1037 (the game's video event); the window procedure
// calls NotifyVideoEvent, which handles the queued events: completion stops
// the playback (finished, paused, back at the start).
//
// The movie's sound track plays through the sound system's streamed
// channel (KSoundInterface::OpenStreamChannel), fed at every Present with
// the sound of the time the pictures have reached plus a short lead, so
// picture and sound stay in step by the same clock; sound that is already
// late (after a stall) is skipped. Without a track, a sound interface or a
// sound device the pictures play alone.
//
// A movie that cannot be played (missing file, no video stream, no decoder
// for its codec, no device) is logged and reported finished at once, so no
// caller waits for it (docs/video.md).
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "render/KRenderInterface.h"

namespace Platform {
class GfxDevice;
class GfxTexture;
class VideoDecoder;
}  // namespace Platform

class KSoundInterface;

class CD3DVideo {
public:
    // The completion event of a movie (EC_COMPLETE).
    static constexpr uint32_t kEventComplete = 1;
    // The sound channel's blocks (each a fiftieth of a second or more) and
    // how far the sound handed over runs ahead of the pictures.
    static constexpr int32_t kSoundBlocks = 32;
    static constexpr double kSoundLeadSeconds = 0.2;

    CD3DVideo();
    virtual ~CD3DVideo();
    CD3DVideo(const CD3DVideo&) = delete;
    CD3DVideo& operator=(const CD3DVideo&) = delete;

    // Called by the renderer right after construction; does nothing.
    virtual void Init() {}
    // FreeShow.
    virtual void Destroy();

    // The device the movie's texture is made on (the renderer's; not owned).
    void SetDevice(Platform::GfxDevice* device) { m_pDevice = device; }

    // Ends any playback, opens the movie (a game path) and starts it at the
    // engine clock's now. 0; -1 when it cannot be played (finished is then 1).
    int InitializeVideo(KWindowRecord* window, const KBasicString& fileName);
    // The movie's texture of the decoder's size: 0, -1 without a device or texture.
    int InitializeWindowlessVMR(KWindowRecord* window);
    // Takes every queued event; completion stops the playback.
    void HandleGraphEvent();
    // Finished, paused, back at the first frame.
    void StopPlaying();
    // Stops and releases the playback (decoder, texture, window); the
    // finished flag stays as it is.
    void FreeShow();

    // Once per presented frame (KD3DInterface::Present): decodes the frames
    // due by now, uploads the newest and draws it into the window's
    // rectangle. Nothing while not running.
    void RenderFrame();

    // Running (not paused or stopped, a movie open).
    bool IsRunning() const { return m_nState == eState_Running; }
    Platform::GfxTexture* GetTexture() const { return m_pTexture; }
    // The frame shown now: its index from the movie's start (-1 before the first).
    int32_t GetShownFrame() const { return m_nShownFrame; }
    uint32_t GetPendingEventCount() const { return uint32_t(m_vecEvents.size()); }
    // The sound track plays on the sound system's streamed channel.
    bool HasSound() const { return m_pSound != nullptr; }
    // Movie time up to which the sound was handed over (or skipped as late).
    double GetSoundQueuedTo() const { return m_dSoundQueuedTo; }

    uint32_t m_bFinished = 0;  // 1 once the movie reached its end or was stopped

private:
    enum EState { eState_Idle = 0, eState_Running = 1, eState_Paused = 2 };

    // Decodes frames until one lies past 'position' seconds; the last due one
    // is copied for upload. False at the end of the movie (or a decode error).
    bool DecodeDue(double position, bool* newFrame);
    void Complete();
    void UploadFrame();
    void DrawFrame();
    // Opens the sound system's streamed channel for the movie's track.
    void StartSound(const KBasicString& fileName);
    // Hands over the sound up to 'position' plus the lead; skips what is late.
    void FeedSound(double position);
    // Back to the track's start (the decoder rewinds it with the pictures).
    void ResetSound();
    void CloseSound();

    std::unique_ptr<Platform::VideoDecoder> m_pDecoder;  // the playback's "graph"
    Platform::GfxDevice* m_pDevice = nullptr;            // not owned
    Platform::GfxTexture* m_pTexture = nullptr;
    KWindowRecord* m_pWindow = nullptr;                  // notified of events; not owned
    KWindowRecord m_DestRect;                            // the rectangle drawn into
    std::vector<uint32_t> m_vecEvents;                   // queued events
    std::vector<uint8_t> m_vecFrame;                     // the newest due frame, waiting for upload
    EState m_nState = eState_Idle;
    double m_dStartSeconds = 0.0;  // scene clock (GetSceneSeconds) at the movie's start
    bool m_bPending = false;       // a decoded frame not yet due
    double m_dPendingTime = 0.0;
    bool m_bAtEnd = false;         // the decoder has no frame left
    bool m_bCompleted = false;     // the completion event was queued
    double m_dShownTime = 0.0;     // when the frame shown now is due
    double m_dEndTime = 0.0;       // when the last frame's time is over
    int32_t m_nShownFrame = -1;
    int32_t m_nDecodedFrames = 0;
    // The sound track.
    KSoundInterface* m_pSound = nullptr;  // the interface its channel is open on; null: silent
    uint32_t m_dwSoundBytesPerSec = 0;
    bool m_bSoundPending = false;         // a decoded block waiting (the decoder holds its samples)
    double m_dSoundPendingTime = 0.0;
    bool m_bSoundAtEnd = false;
    double m_dSoundQueuedTo = 0.0;
};
