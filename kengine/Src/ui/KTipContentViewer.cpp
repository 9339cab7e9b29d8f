/*
 * Lays formatted tip data out as child windows in lines: labels for text, pictures for images and
 * empty windows as spacing for alignment. UpdateViewerData measures the items first to fix the
 * width, then adds them in order, each to the line the previous one left off on. The two templates
 * carry an item's settings to the Add methods, so they must be filled before those are called. The
 * resulting width and height are what KTip sizes its frame from.
 */
#include "ui/KTipContentViewer.h"

#include <algorithm>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "ui/KFormattedTextData.h"
#include "ui/KPictureBase.h"
#include "ui/KSimpleLabel.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KTipContentViewer, KTextImageViewer, 0)

void KTipContentViewer::class_PropertiesSetup() {}

void KTipContentViewer::InitWindow() {
    KTextImageViewer::InitWindow();
    InitRenderTemp(kTextureWidth, kTextureHeight);
    m_nLineGap = 0;
}

// The flags say which template values count; the others fall back to defaults. Returns -1 for
// missing or empty text, or if no line or label could be made.
int KTipContentViewer::AddLabel(const STipLabelTemplate* label) {
    K_GUARD_BEGIN
    if (!label || !label->m_bText || label->m_Text.m_strText.IsEmpty()) return -1;
    SStaticText record;
    record.m_strText = label->m_Text.m_strText;
    record.m_strOriginal = label->m_Text.m_strText;
    if (label->m_bColor) record.m_Color = label->m_Text.m_Color;
    if (label->m_bStyle) record.m_byEffect = label->m_Text.m_byEffect;
    const int32_t size = label->m_bFontSize ? label->m_nFontSize : KSimpleLabel::kDefaultFontSize;
    int32_t h = label->m_nLineHeight;
    // Without a line height the font's own height is used, or 0 when there is no renderer.
    if (!label->m_bLineHeight) h = g_KRenderInterface ? int32_t(g_KRenderInterface->GetFontHeight(size, 0)) : 0;
    const int32_t w = KWindowManager::MeasureText(record.m_strText.c_str(), record.m_strText.Length(), size);
    KViewerLine* line = GetSubLine(w);
    if (!line) return -1;
    auto* text = static_cast<KSimpleLabel*>(line->AddClientWindow(u"KSimpleLabel", 0, 0, w, h, 0, 1));
    if (!text) return -1;
    text->SetText(record);
    text->SetTextSize(size);
    text->SetTextAlphaWrite(1);
    line->AddSubWindow(text);
    return 0;
    K_GUARD_END(u"KTipContentViewer::AddLabel")
}

// Splits text over lines, character by character. With 100 pixels of room and five characters 30
// wide, three go on the first line, as a fourth would make 120, and two on the next. Colour and
// size come from m_LabelTemplate, which the caller fills first.
int KTipContentViewer::AddLabel_AutoCutLine(const KBasicString& text) {
    K_GUARD_BEGIN
    const int32_t size = m_LabelTemplate.m_bFontSize ? m_LabelTemplate.m_nFontSize : KSimpleLabel::kDefaultFontSize;
    STipLabelTemplate piece = m_LabelTemplate;
    piece.m_bText = 1;
    const int32_t length = text.Length();
    int32_t s = 0;
    while (s < length) {
        // Room on the line in use, so text after other items starts with less. m_nWidth must
        // already be set.
        const int32_t room = m_nWidth - GetLastLineWidth() - m_nScrollBarWidth;
        const char16_t* rest = text.c_str() + s;
        if (KWindowManager::MeasureText(rest, length - s, size) <= room) {
            piece.m_Text.m_strText = text.Mid(s, length - s);
            AddLabel(&piece);
            return 0;
        }
        int32_t n = 0;
        int32_t sum = 0;
        while (s + n < length) {
            sum += KWindowManager::MeasureText(rest + n, 1, size);
            if (sum > room) break;
            ++n;
        }
        // Otherwise a viewer narrower than one character would never advance s, and the loop would
        // not end. On a line already in use n may stay 0: the text then starts on the next line.
        if (n == 0 && GetLastLineWidth() == 0) n = 1;  // a fresh line takes at least one character
        if (n > 0) {
            piece.m_Text.m_strText = text.Mid(s, n);
            AddLabel(&piece);
        }
        AddNewLine();
        s += n;
    }
    return 0;
    K_GUARD_END(u"KTipContentViewer::AddLabel_AutoCutLine")
}

void KTipContentViewer::AddImage(const STipImageTemplate* image) {
    K_GUARD_BEGIN
    if (!image || !image->m_bPicture || image->m_strName.IsEmpty() || !image->m_bSize) return;
    const int32_t w = image->m_nWidth, h = image->m_nHeight;
    // Without a separate show size the picture is shown at its own size.
    const int32_t sw = image->m_bShowSize ? image->m_nShowWidth : w;
    const int32_t sh = image->m_bShowSize ? image->m_nShowHeight : h;
    KViewerLine* line = GetSubLine(w);
    if (!line) return;
    auto* picture = static_cast<KPictureBase*>(line->AddClientWindow(u"KSimplePicture", 0, 0, w, h, 0, 1));
    if (!picture) return;
    picture->SetPic(image->m_strName, 0.0f, 0.0f, float(w), float(h), 0.0f, 0.0f);
    picture->SetTextAlphaWrite(1);
    // Changed after SetPic, so the source area stays w by h and only the window takes the shown
    // size.
    picture->m_nWidth = sw;
    picture->m_nHeight = sh;
    line->AddSubWindow(picture);
    K_GUARD_END(u"KTipContentViewer::AddImage")
}

// Clears the old content first, so null data or an item refused by the first pass leaves the
// viewer empty, not showing an earlier tip.
int KTipContentViewer::UpdateViewerData(const KFormattedTextData* data) {
    K_GUARD_BEGIN
    ClearSubWindow();
    if (!data) return -1;
    if (data->IsEmpty()) {
        m_nHeight = 0;
        return 0;
    }
    int32_t current = 0, widest = 0;
    for (const SFormattedTextItem* item : data->m_vecItems) {
        if (!item) return -1;
        switch (item->m_nType) {
        case SFormattedTextItem::eText: {
            const int32_t w = KWindowManager::MeasureText(item->m_strText.c_str(), item->m_strText.Length(),
                                                          item->m_nFontSize);
            if (item->m_bCutLine && w > item->m_nCutWidth)
                current = item->m_nCutWidth;
            else
                current += w;
            break;
        }
        case SFormattedTextItem::ePicture:
            current = item->m_nShowWidth;
            break;
        case SFormattedTextItem::eNewLine:
            current = 0;
            break;
        default:
            return -1;
        }
        widest = std::max(widest, current);
    }
    m_nWidth = widest + 1;
    for (const SFormattedTextItem* item : data->m_vecItems) {
        switch (item->m_nType) {
        case SFormattedTextItem::eText: {
            STipLabelTemplate& label = m_LabelTemplate;
            label.m_Text.m_strText = item->m_strText;
            label.m_Text.m_Color = item->m_Color;
            label.m_Text.m_byEffect = uint8_t(item->m_nFontType & 0xFF);
            label.m_nFontSize = item->m_nFontSize;
            label.m_nLineHeight = item->m_nLineHeight;
            // With every flag set, AddLabel uses the item's values and no defaults.
            label.m_bText = label.m_bColor = label.m_bStyle = label.m_bFontSize = label.m_bLineHeight = 1;
            const int32_t w = KWindowManager::MeasureText(item->m_strText.c_str(), item->m_strText.Length(),
                                                          item->m_nFontSize);
            // Must stay the same test as in the measuring pass, or the width would not match the
            // lines built here. Wrapped text takes no alignment.
            if (item->m_bCutLine && w > item->m_nCutWidth) {
                AddLabel_AutoCutLine(item->m_strText);
                break;
            }
            switch (item->m_nAlign) {
            case 0:
                break;
            case 1:
                // Right alignment by a spacer: in a viewer of 201 with 50 in use, a text of 40 and
                // no cut width get 201 - 50 - 40 - 1 = 110, so the text ends at 200. A cut width
                // stays free at the right edge.
                AddEmptyWindow(std::max(0, m_nWidth - item->m_nCutWidth - GetLastLineWidth() - w - 1), 1);
                break;
            case 2:
                // Centred: a text of 41 in a viewer of 201 gets a spacer of 80.
                AddEmptyWindow((m_nWidth - w) / 2, 1);
                break;
            default:
                return -1;
            }
            AddLabel(&label);
            break;
        }
        case SFormattedTextItem::ePicture: {
            STipImageTemplate& image = m_ImageTemplate;
            image.m_strName = item->m_strPicName;
            image.m_nWidth = item->m_nPicWidth;
            image.m_nHeight = item->m_nPicHeight;
            image.m_nShowWidth = item->m_nShowWidth;
            image.m_nShowHeight = item->m_nShowHeight;
            image.m_bPicture = image.m_bSize = image.m_bShowSize = 1;
            switch (item->m_nAlign) {
            case 0:
                break;
            case 1:
                AddEmptyWindow(std::max(0, m_nWidth - item->m_nShowWidth - GetLastLineWidth() - 1), 1);
                break;
            case 2:
                AddEmptyWindow((m_nWidth - item->m_nShowWidth) / 2, 1);
                break;
            default:
                return -1;
            }
            AddImage(&image);
            break;
        }
        // Only eNewLine gets here, since the first pass refused unknown types.
        default:
            AddNewLine();
            break;
        }
    }
    // Read after the last item, when the lines are complete; KTip::RecalcSize adds its border to
    // it.
    m_nHeight = GetTotalHeight();
    return 0;
    K_GUARD_END(u"KTipContentViewer::UpdateViewerData")
}
