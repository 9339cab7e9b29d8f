/*
 * Answers video requests without showing a picture: starting a video marks it finished at once, so
 * a caller polling IsVideoFinished goes straight on. The renderer's methods forward to its video
 * object when there is one.
 */
#include "KD3DInterface_Video.h"

#include "KD3DInterface.h"
#include "KException.h"

void CD3DVideo::Destroy() { FreeShow(); }

int CD3DVideo::InitializeVideo(KWindowRecord* window, const KBasicString& fileName) {
    K_GUARD_BEGIN
    (void)window;
    (void)fileName;
    FreeShow();
    // No movie decoder is attached yet: the playback is over before it starts.
    m_bFinished = 1;
    return 0;
    K_GUARD_END(u"CD3DVideo::InitializeVideo")
}

void CD3DVideo::HandleGraphEvent() {}

void CD3DVideo::StopPlaying() { m_bFinished = 1; }

void CD3DVideo::FreeShow() { StopPlaying(); }

// ---- renderer operations of the video ----

int KD3DInterface::PlayVideo(KWindowRecord* window, const KBasicString& fileName) {
    K_GUARD_BEGIN
    if (!m_pVideo) return -1;
    return m_pVideo->InitializeVideo(window, fileName);
    K_GUARD_END(u"KD3DInterface::PlayVideo")
}

void KD3DInterface::NotifyVideoEvent() {
    K_GUARD_BEGIN
    if (m_pVideo) m_pVideo->HandleGraphEvent();
    K_GUARD_END(u"KD3DInterface::NotifyVideoEvent")
}

// With no video object the answer is 1, so waiting for the end cannot hang.
uint32_t KD3DInterface::IsVideoFinished() { return m_pVideo ? m_pVideo->m_bFinished : 1; }
