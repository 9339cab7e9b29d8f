/*
 * Collects text, pictures and line breaks as a list of items in the order they are to be laid out.
 * The Add methods append heap items that the list owns until Clear deletes them. With the
 * line-break switch on, AddString splits a text and sends the remainder through AddNewLineString,
 * which comes back to AddString.
 */
#include "ui/KFormattedTextData.h"

#include <memory>

#include "core/EngineFeatureSwitches.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "ui/KWindowManager.h"

namespace {
bool FormattedTextBreakLineOn() { return EngineFeatureSwitches().bEnglishBreakLine; }
}  // namespace

KFormattedTextData::~KFormattedTextData() { Clear(); }

KFormattedTextData& KFormattedTextData::operator=(const KFormattedTextData& other) {
    // Assigning to itself must stop here, because Clear would delete the items about to be copied.
    if (this == &other) return *this;
    Clear();
    // Each list owns its items, so they are copied one by one; sharing the pointers would delete
    // them twice.
    for (const SFormattedTextItem* item : other.m_vecItems)
        if (item) m_vecItems.PushBack(new SFormattedTextItem(*item));
    m_DefaultItem = other.m_DefaultItem;
    return *this;
}

void KFormattedTextData::Clear() {
    for (SFormattedTextItem* item : m_vecItems) delete item;
    m_vecItems.Resize(0);
}

void KFormattedTextData::AddString(const KBasicString& text, int32_t cutWidth, int32_t param, const KColor& color,
                                   int32_t cutLine, int32_t align) {
    K_GUARD_BEGIN
    // Owned here until appended, so a failed line break does not leak the item.
    auto item = std::make_unique<SFormattedTextItem>();
    item->m_nType = SFormattedTextItem::eText;
    item->m_strText = text;
    item->m_nCutWidth = cutWidth;
    item->m_nParam = param;
    item->m_Color = color;
    item->m_bCutLine = cutLine;
    item->m_nAlign = align;
    item->m_nFontSize = m_nFontSize;
    item->m_nLineHeight = m_nLineHeight;
    item->m_nFontType = m_nFontType;
    // With the switch off the text stays one item, and its width and cut flag are passed on as
    // given.
    if (!FormattedTextBreakLineOn()) {
        m_vecItems.PushBack(item.release());
        return;
    }
    const bool english = KSystemConfig::Instance()->IsEnglishRegion();
    if (english) item->m_bCutLine = 0;
    KBasicString first(text);
    KWindowManager::BreakLine(first, cutWidth, 2, item->m_nFontSize);
    // The length of the first part serves as a position in `text`, so it has to be taken before
    // the two spaces are added below.
    int32_t restStart = first.Length();
    // One space at the break is dropped: "red potion" broken after "red" gives position 3, then 4,
    // and the rest is "potion".
    if (restStart < text.Length() && text[restStart] == u' ') ++restStart;
    const KBasicString rest = restStart < text.Length() ? text.Mid(restStart, kMaxRest) : KBasicString();
    if (english) first += u"  ";
    item->m_strText = first;
    m_vecItems.PushBack(item.release());
    // The first part is already in the list, so the new line and the rest follow it in order. The
    // rest is added with width and parameter 0.
    if (!rest.IsEmpty()) AddNewLineString(rest, 0, 0, color, cutLine, align);
    K_GUARD_END(u"KFormattedTextData::AddString")
}

void KFormattedTextData::AddImage(const KBasicString& picName, int32_t picWidth, int32_t picHeight, int32_t align,
                                  int32_t showWidth, int32_t showHeight) {
    auto* item = new SFormattedTextItem();
    item->m_nType = SFormattedTextItem::ePicture;
    item->m_nAlign = align;
    item->m_strPicName = picName;
    item->m_nPicWidth = picWidth;
    item->m_nPicHeight = picHeight;
    // A show size counts only if both values are set: 64 by 0 for a picture of 32 by 32 shows it
    // at 32 by 32.
    const bool shown = showWidth != 0 && showHeight != 0;
    item->m_nShowWidth = shown ? showWidth : picWidth;
    item->m_nShowHeight = shown ? showHeight : picHeight;
    m_vecItems.PushBack(item);
}

void KFormattedTextData::AddNewLine() {
    auto* item = new SFormattedTextItem();
    item->m_nType = SFormattedTextItem::eNewLine;
    m_vecItems.PushBack(item);
}

void KFormattedTextData::AddNewLineString(const KBasicString& text, int32_t cutWidth, int32_t param,
                                          const KColor& color, int32_t cutLine, int32_t align) {
    AddNewLine();
    AddString(text, cutWidth, param, color, cutLine, align);
}

void KFormattedTextData::AddNewLineImage(const KBasicString& picName, int32_t picWidth, int32_t picHeight,
                                         int32_t align, int32_t showWidth, int32_t showHeight) {
    AddNewLine();
    AddImage(picName, picWidth, picHeight, align, showWidth, showHeight);
}
