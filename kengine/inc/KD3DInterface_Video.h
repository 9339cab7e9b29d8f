#pragma once
// CD3DVideo: one movie playback into a rectangle of the game window. The
// renderer owns one (BuildResource creates it, ReleaseResource destroys it)
// and drives it through PlayVideo, NotifyVideoEvent and IsVideoFinished.
//
// This is the part the renderer's device life needs: the object, its
// initialisation hook, Destroy and the finished flag. Decoding and showing
// the movie are filled in with the video work; until then a playback ends at
// once (finished), so nothing waits on a movie that cannot be shown.
//
// Main thread only.
#include <cstdint>

#include "KBasicString.h"
#include "KRenderInterface.h"

class CD3DVideo {
public:
    CD3DVideo() = default;
    virtual ~CD3DVideo() = default;
    CD3DVideo(const CD3DVideo&) = delete;
    CD3DVideo& operator=(const CD3DVideo&) = delete;

    // Called by the renderer right after construction; does nothing.
    virtual void Init() {}
    virtual void Destroy();

    int InitializeVideo(KWindowRecord* window, const KBasicString& fileName);
    void HandleGraphEvent();
    void StopPlaying();
    void FreeShow();

    uint32_t m_bFinished = 0;
};
