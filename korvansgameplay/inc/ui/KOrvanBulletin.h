#pragma once
// KOrvanBulletin: the one-line bulletin window (layout class
// "KOrvanBulletin"). A posted message shows as a row of coloured,
// optionally blinking characters that scroll in from the right behind the
// sender's name, rest for a while and disappear; in cycle mode
// ("CycleBulletin") the message runs through the window "MaxBulletinNum"
// times instead. Once the message rests, the sender's name and an item
// link in it can be clicked: the parent hears OnCommand with the name link
// (kind 11, events 1 and 2) or the item link (kind 27, event 1) and the
// address of the window's own link record, which lives as long as the
// window (the window is its one owner).
//
// Time comes only from TickWindow's elapsed seconds.
//
// Main thread only.
#include <cstdint>

#include "base/BulletinRecordLine.h"
#include "base/HyperLinkData.h"
#include "ui/KRichEditorInput.h"
#include "ui/KWindowBase.h"

// A message as the posting windows build it.
struct SBulletinContent {
    static constexpr int32_t kMaxCells = 513;
    static constexpr uint8_t kNoLink = 255;

    uint16_t m_wCount = 0;              // character cells used (at most 513)
    uint8_t m_byLinkIndex = kNoLink;    // the cell that stands for the item link
    KBasicString m_strName;             // the sender
    KBasicString m_strPackedItem;       // the item link's text (packed form)
    SColorTextChar m_aCells[kMaxCells];  // blink mode, character, width, colour
};

class KOrvanBulletin : public KWindowBase, public IBulletinRecordLine {
    DECLARE_KRUNTIME_CLASS(KOrvanBulletin)
public:
    // The times a new window starts with; the game master sets both
    // ("!SetBulletinTime" the scroll time, the server's answer the show time).
    static constexpr double kDefaultScrollTime = 9.0;
    static constexpr double kDefaultShowTime = 15.0;
    static constexpr double kClearDelay = 6.0;
    static constexpr int32_t kFontSize = 14;

    struct SCell {
        uint8_t m_byBlink = 0;
        float m_fWidth = 0.0f;
        KColor m_Color;
        KBasicString m_strText;
    };

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonDown(const KPoint& origin, const KPoint& cursor) override;

    virtual int ResetData();
    virtual void SetContent(const SBulletinContent& content, int32_t repack);
    // A received record (base/BulletinRecordLine.h) as content.
    int ShowBulletinRecord(const uint8_t* record, size_t size, int32_t repack) override;
    void UpdateScrollSpeed() { m_dScrollSpeed = double(m_nWidth) / m_dScrollTime; }
    // The seconds a message takes to scroll in (the speed follows at the
    // next UpdateScrollSpeed), and the seconds it scrolls in all. A time
    // that is not a positive number is refused (logged) and the old one kept.
    bool SetScrollTime(double seconds);
    bool SetShowTime(double seconds);
    double GetScrollTime() const { return m_dScrollTime; }
    double GetShowTime() const { return m_dShowTime; }

    int32_t GetCellCount() const { return m_nCellCount; }
    const SCell& GetCell(int32_t index) const { return m_aCells[index]; }
    bool IsCellShown(int32_t index) const;

    SCell m_aCells[SBulletinContent::kMaxCells];
    int32_t m_nCellCount = 0;
    KBasicString m_strName;
    KBasicString m_strPrefix;
    int32_t m_nPrefixWidth = 0;
    SHyperLinkData m_HyperLink;   // the message's item link
    SHyperLinkData m_NameLink;    // handed to the parent on a click on the name
    double m_dElapsed = 0.0;
    double m_dScrollTime = kDefaultScrollTime;
    double m_dShowTime = kDefaultShowTime;
    double m_dScrollSpeed = 0.0;  // pixels per second (double: 4.5 s of a 300-pixel window is 150 pixels exactly)
    int32_t m_nOffset = 0;
    int32_t m_bScrolling = 0;
    int32_t m_bFinished = 0;
    int32_t m_bOneSecondPhase = 0;
    int32_t m_bHalfSecondPhase = 0;
    double m_dHalfSecondTimer = 0.0;
    double m_dOneSecondTimer = 0.0;
    double m_dFinishedTimer = 0.0;
    int32_t m_bCycle = 0;
    int32_t m_nCycleCount = 1;
    int32_t m_nMaxCycle = 1;

private:
    void SendNameLink(uint32_t event);
};
