#pragma once
// The game's small picture windows, each a KSimplePicture with one extra
// behaviour and a plain text tip while the mouse is over it:
//   KCirclePicture  a pulse growing from the centre once a second for a set
//                   time, then hidden (its users set active, elapsed, duration);
//   KFlashPicture   its picture alternating with a second one every interval
//                   (0.3 s), hidden after 100 s unless it loops; a click sends
//                   (0x40001, command parameter) to the parent;
//   KSymbolPicture  drawn rotated; a press sends ((sub-command << 16) | 1,
//                   (y << 16) | (x & 0xFFFF)) to the parent.
// Times come from the frame time handed to TickWindow.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KPictureBase.h"

class KCirclePicture : public KSimplePicture {
    DECLARE_KRUNTIME_CLASS(KCirclePicture)
public:
    void class_PropertiesSetup() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void OnIntoWindow() override;
    void OnLeaveWindow() override;

    int32_t m_bActive = 0;
    int32_t m_nOffsetX = 0;
    int32_t m_nOffsetY = 0;
    float m_fScale = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fBrightness = 0.0f;
    float m_fDuration = 0.0f;
    KBasicString m_strTip;
};

class KFlashPicture : public KSimplePicture {
    DECLARE_KRUNTIME_CLASS(KFlashPicture)
public:
    // The shortest interval: the phase counts whole tenths of a second.
    static constexpr float kMinInterval = 0.1f;

    void class_PropertiesSetup() override;
    void StartFlash();
    // The first picture shows only for the rest of its first interval.
    void StartFlashHalfway();
    // Intervals below 0.1 s are taken as 0.1 s.
    void SetFlashInterval(float seconds);
    void SetSecondPicture(const KBasicString& name) { m_strSecondPic = name; }
    void TickWindow(KViewport* viewport, double elapsed) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    void OnIntoWindow() override;
    void OnLeaveWindow() override;

    int32_t m_bFlashing = 0;
    int32_t m_bLoop = 0;
    float m_fElapsed = 0.0f;
    float m_fInterval = 0.3f;
    int32_t m_nStepMark = 0;
    int32_t m_nCommandParam = -1;
    int32_t m_bAlwaysShow = 0;
    KBasicString m_strSecondPic;
    KBasicString m_strTip;
};

class KSymbolPicture : public KSimplePicture {
    DECLARE_KRUNTIME_CLASS(KSymbolPicture)
public:
    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    void OnIntoWindow() override;
    void OnLeaveWindow() override;

    int32_t m_nRotation = 0;  // 1/65536 of a turn
    KBasicString m_strTip;
    int32_t m_nSubCommand = 64;
};
