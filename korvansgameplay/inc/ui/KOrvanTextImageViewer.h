#pragma once
// KOrvanTextImageViewer: the toolkit's text-image viewer filled from a help
// script, a page of text with "<BR>" line breaks and two tags:
//
//   <FONT_SIZE=16_COLOR=R255G0B0> ... </FONT>   size 12/14/16/18/20, colour
//   <IMG_SRC=PKG.OBJ_WIDTH=40_HEIGHT=20_LEFTSPACE=4>
//
// Text becomes game labels (KLabel), pictures KSimplePicture windows, side
// by side on viewer lines; a piece wider than the room left is wrapped by
// characters, or at words with ENABLEENGLISHBREAKLINE. A refused tag shows
// its reason as a debug game message (only while debug output is on) and
// the page goes on.
//
// A character wider than an empty line still takes a line of its own, so a
// page always ends.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/KTextImageViewer.h"

// The format of the text being placed.
struct STextViewerLabel {
    KBasicString m_strText;
    KColor m_Color{255, 255, 255, 255};
    int32_t m_nSize = 14;
    int32_t m_bTextSet = 0;
    int32_t m_bColorSet = 0;
    int32_t m_bSizeSet = 0;
    void Init() { *this = STextViewerLabel(); }
};

// The picture being described by an IMG tag.
struct STextViewerImage {
    KBasicString m_strName;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nLeftSpace = 0;
    int32_t m_bNameSet = 0;
    int32_t m_bSizeSet = 0;
    int32_t m_bLeftSpaceSet = 0;
    void Reset() { *this = STextViewerImage(); }
};

class KOrvanTextImageViewer : public KTextImageViewer {
    DECLARE_KRUNTIME_CLASS(KOrvanTextImageViewer)
public:
    static constexpr int32_t kMaxTokens = 10;
    static constexpr int32_t kDefaultSize = 14;
    static constexpr int32_t kRightMargin = 16;
    enum EScriptCmd { eScriptCmd_Font = 0, eScriptCmd_Img = 1 };

    void class_PropertiesSetup() override;

    // Appends the page of a script to the viewer (callers clear it first): 0.
    int32_t ParseHelpScript_AddWindow(const KBasicString& script);
    // Places a text in the current format, wrapping it over lines.
    void AddTextPiece(const KBasicString& text);
    // One tag (without "<" and ">"): 0, or -1 when refused.
    int32_t ParseScriptCmd(const KBasicString& tag);
    int32_t ParseScriptArgu(int32_t command, bool endTag);
    void AddLabel(STextViewerLabel& label);
    void PlaceImage(STextViewerImage& image);
    void AddImage(STextViewerImage& image);

    // The picture name shown for a name as written, by the dialog holding
    // the viewer and the region; false when no picture may be placed.
    bool ResolveImageName(const KBasicString& written, KBasicString& out);

    STextViewerLabel m_Label;
    STextViewerImage m_Image;
    KBasicString m_astrTokens[kMaxTokens];
    int32_t m_nTokenCount = 0;

private:
    int32_t FontSize() const { return m_Label.m_bSizeSet ? m_Label.m_nSize : kDefaultSize; }
    // How many characters of a text that is too wide go on this line.
    int32_t FitCount(const KBasicString& rest, int32_t available, int32_t size) const;
};
