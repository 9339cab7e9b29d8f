#pragma once
// KTipContentViewer: the text-image viewer inside the tips. It turns a
// KFormattedTextData into lines of labels, pictures and spacers, sizes
// itself to the widest line plus 1 and the sum of the line heights (so the
// tip knows how large to be) and draws into a 1024 x 768 render texture.
// Its labels and pictures write alpha, since they go into that texture.
//
// Main thread only.
#include <cstdint>

#include "ui/KTextImageViewer.h"

struct KFormattedTextData;

// What the next label is made of; the flags say which fields are given.
struct STipLabelTemplate {
    SStaticText m_Text;
    int32_t m_nFontSize = 14;
    int32_t m_nLineHeight = 0;
    int32_t m_bText = 0;
    int32_t m_bColor = 0;
    int32_t m_bStyle = 0;
    int32_t m_bFontSize = 0;
    int32_t m_bLineHeight = 0;
};

struct STipImageTemplate {
    KBasicString m_strName;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nShowWidth = 0;
    int32_t m_nShowHeight = 0;
    int32_t m_bPicture = 0;
    int32_t m_bSize = 0;
    int32_t m_bShowSize = 0;
};

class KTipContentViewer : public KTextImageViewer {
    DECLARE_KRUNTIME_CLASS(KTipContentViewer)
public:
    static constexpr int32_t kTextureWidth = 1024;
    static constexpr int32_t kTextureHeight = 768;

    void class_PropertiesSetup() override;
    void InitWindow() override;

    int32_t GetViewerWidth() const { return m_nWidth; }
    // -1 without a template or text; else one label on the fitting line.
    int AddLabel(const STipLabelTemplate* label);
    // The text over as many lines as it needs; at least one character a
    // line, so a viewer narrower than a character still ends. 0.
    int AddLabel_AutoCutLine(const KBasicString& text);
    void AddImage(const STipImageTemplate* image);
    // Rebuilds the content: -1 for no data, a missing item or a type or
    // alignment outside 0-2 (what was built stays), else 0.
    int UpdateViewerData(const KFormattedTextData* data);

    STipLabelTemplate m_LabelTemplate;
    STipImageTemplate m_ImageTemplate;
};
