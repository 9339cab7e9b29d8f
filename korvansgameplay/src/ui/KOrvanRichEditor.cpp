/*
 * Lays chat-style text out as rows of coloured pieces and clickable link spans, then draws the
 * rows and answers the mouse from them. A paragraph is broken to the editor's width, its backslash
 * codes are replaced by their display texts, and each row is cut into pieces while its links are
 * placed with pixel positions. The base class holds the rows; the pieces and link records here run
 * parallel to them by row index, so adding, erasing and clearing must keep both sides in step.
 * Pieces point into the text of the base's rows and are given back before those rows go. Row
 * pieces and link records are recycled through spare lists, so a link pointer is good only until
 * its record is dropped or cleared.
 */
#include "ui/KOrvanRichEditor.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "base/ChatParseHooks.h"
#include "core/ClassPropertiesRiri.h"
#include "core/EngineFeatureSwitches.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanRichEditor, KRichEditor, 0)

namespace {

constexpr int32_t kOrvanRichEditorLogCategory = 13;

// Read afresh at each call. With no function manager or no option record the answer is false, so
// the links stay off rather than on.
bool OrvanRichEditorMissionLinks() {
    if (!CSysFunctionManager::Exists()) return false;
    const CFunctionOption* fo = CSysFunctionManager::Instance()->m_pFunctionOption;
    return fo && fo->m_bENABLEMISSIONSCENEHYPERLINK != 0;
}

// Starts from opaque black and replaces just the channels that are present: FontColorR of 200
// alone gives red 200, green 0, blue 0. Each number is narrowed to eight bits, so 256 becomes 0.
// FontColor is read last and replaces the whole colour, alpha included.
KColor OrvanRichEditorParagraphColor(const TiXmlElement* element) {
    KColor color{255, 0, 0, 0};
    int32_t v = 0;
    if (LayoutReadInt(element, "FontColorR", v)) color.r = uint8_t(v);
    if (LayoutReadInt(element, "FontColorG", v)) color.g = uint8_t(v);
    if (LayoutReadInt(element, "FontColorB", v)) color.b = uint8_t(v);
    KBasicString word;
    if (LayoutReadText(element, "FontColor", word)) color = StringConvertToColor(word);
    return color;
}

}  // namespace

void KOrvanRichEditor::class_PropertiesSetup() {}

KOrvanRichEditor::~KOrvanRichEditor() {
    // This moves the rows in use onto the spare list, so the loop after it deletes both kinds. In
    // the other order the rows in use would land on a list nobody empties. Link records need no
    // delete, as their blocks are owned by unique_ptr.
    FreePiecesAndLinks();
    for (SSEPARATEROWSTRING* row : m_vecpSpareRows) delete row;
    m_vecpSpareRows.clear();
}

void KOrvanRichEditor::FreePiecesAndLinks() {
    K_GUARD_BEGIN
    for (SSEPARATEROWSTRING* row : m_vecpRowPieces) DropRowPieces(row);
    // The row objects now belong to the spare list. Leaving the pointers here as well would give
    // each of them two holders.
    m_vecpRowPieces.clear();
    // Every record goes back at once: the blocks are handed out again from
    // the start, each record overwritten by the next link placed in it.
    m_vecpLinks.clear();
    // The spare list has to be emptied along with the counter: a record still listed here would be
    // handed out a second time when the count reaches its slot again.
    m_vecpSpareLinks.clear();
    // m_nLinkRecordsHeld is left alone on purpose, since it marks how many records have ever held
    // a link and their text buffers are still there.
    m_nLinkRecordsUsed = 0;
    K_GUARD_END(u"KOrvanRichEditor::FreePiecesAndLinks")
}

// Takes a dropped record first and otherwise the next unused slot in the blocks. The caller gets a
// pointer but not ownership, and must either list it in m_vecpLinks or give it back with
// DropLinkRecord.
SHyperLinkData* KOrvanRichEditor::TakeLinkRecord(SHyperLinkData&& from) {
    K_GUARD_BEGIN
    SHyperLinkData* link = nullptr;
    bool held = true;  // the record held a link before
    if (!m_vecpSpareLinks.empty()) {
        link = m_vecpSpareLinks.back();
        m_vecpSpareLinks.pop_back();
    } else {
        // The running count gives block and slot: a count equal to kLinkBlockRecords means block
        // 1, slot 0. Growing the outer vector moves just the block pointers, so records already
        // handed out keep their addresses.
        const size_t block = m_nLinkRecordsUsed / kLinkBlockRecords;
        if (block == m_vecLinkBlocks.size())
            m_vecLinkBlocks.push_back(std::make_unique<SHyperLinkData[]>(kLinkBlockRecords));
        link = &m_vecLinkBlocks[block][m_nLinkRecordsUsed % kLinkBlockRecords];
        ++m_nLinkRecordsUsed;
        // Held is the highest count reached so far. After 10 records, a clear and 3 new links,
        // used is 3 and held is still 10, so those three count as used before and are filled by
        // copying.
        if (m_nLinkRecordsUsed > m_nLinkRecordsHeld) {
            m_nLinkRecordsHeld = m_nLinkRecordsUsed;
            held = false;
        }
    }
    // A record that held a link before gets the texts copied into its own
    // buffers, which mostly fit, rather than swapped with the new ones: its
    // old buffers would be freed long after they were last touched.
    if (held)
        *link = from;
    else
        *link = std::move(from);
    return link;
    K_GUARD_END(u"KOrvanRichEditor::TakeLinkRecord")
}

// Puts the record up for reuse but does not take it out of m_vecpLinks; the caller must do that,
// or the next link placed would overwrite one still listed. Null is ignored.
void KOrvanRichEditor::DropLinkRecord(SHyperLinkData* link) {
    K_GUARD_BEGIN
    if (link) m_vecpSpareLinks.push_back(link);
    K_GUARD_END(u"KOrvanRichEditor::DropLinkRecord")
}

// A spare comes back already emptied by DropRowPieces, so the caller can fill it at once, just
// like a new one.
KOrvanRichEditor::SSEPARATEROWSTRING* KOrvanRichEditor::TakeRowPieces() {
    K_GUARD_BEGIN
    if (m_vecpSpareRows.empty()) return new SSEPARATEROWSTRING();
    SSEPARATEROWSTRING* pieces = m_vecpSpareRows.back();
    m_vecpSpareRows.pop_back();
    return pieces;
    K_GUARD_END(u"KOrvanRichEditor::TakeRowPieces")
}

void KOrvanRichEditor::DropRowPieces(SSEPARATEROWSTRING* pieces) {
    K_GUARD_BEGIN
    if (!pieces) return;
    // Emptied on the way in, so that no spare keeps pieces, or a pointer to a row text that may be
    // gone by the time it is reused.
    pieces->ClearData();
    pieces->m_pRowText = nullptr;
    m_vecpSpareRows.push_back(pieces);
    K_GUARD_END(u"KOrvanRichEditor::DropRowPieces")
}

void KOrvanRichEditor::Destroy() {
    K_GUARD_BEGIN
    ClearData(1);
    KRichEditor::Destroy();
    K_GUARD_END(u"KOrvanRichEditor::Destroy")
}

// The pieces go first because they point at the texts of the base's rows, which the base call is
// about to clear.
void KOrvanRichEditor::ClearData(int32_t all) {
    K_GUARD_BEGIN
    FreePiecesAndLinks();
    KRichEditor::ClearData(all);
    K_GUARD_END(u"KOrvanRichEditor::ClearData")
}

// ---- laying out ---------------------------------------------------------------

void KOrvanRichEditor::ParseSpecialString(KBasicString& text, std::vector<SHyperLinkData>& links, const KColor& color) {
    // Links are appended behind those already in the vector. The resize afterwards removes the
    // extra record that a refused last candidate leaves behind, so the caller sees accepted links
    // alone.
    K_GUARD_BEGIN
    size_t count = links.size();
    ParseSpecialStringInto(text, links, count, color);
    links.resize(count);
    K_GUARD_END(u"KOrvanRichEditor::ParseSpecialString")
}

// Rewrites the text in place and advances count by one for each accepted code. The positions
// stored in the links are characters of the rewritten text, both ends included, not of the input.
void KOrvanRichEditor::ParseSpecialStringInto(KBasicString& text, std::vector<SHyperLinkData>& links, size_t& count,
                                              const KColor& color) {
    K_GUARD_BEGIN
    SChatParseHooks::BeginTextParse();
    // One pass over the text: the stretches between accepted codes and the
    // codes' display texts are appended to the reused buffer, so the line is
    // copied once, not moved behind every code. A display text is never read
    // again as codes, and a refused code's closing backslash opens the next
    // candidate.
    const std::u16string_view in = text.View();
    // The view still looks into text while this is filled, so text may not be changed before the
    // scan is over.
    std::u16string& out = m_strParseWork;
    out.clear();
    size_t copied = 0;  // the input before this is in `out`
    size_t a = in.find(u'\\');
    // Each candidate is parsed straight into the record at `count`: a new
    // one, or one left there before, cleared as new (its texts keep their
    // buffers); a refused candidate leaves it to the next one.
    while (a != std::u16string_view::npos) {
        // A backslash with no partner ends the scan and stays in the text as an ordinary
        // character.
        const size_t b = in.find(u'\\', a + 1);
        if (b == std::u16string_view::npos) break;
        if (count == links.size()) {
            links.emplace_back();
        } else {
            SHyperLinkData& reused = links[count];
            reused.m_wKind = 0;
            reused.m_Color = KColor{255, 0, 0, 0};
            reused.m_wCount = 0;
            reused.m_nValue = 0;
            reused.m_abyItemPack.fill(0);
            reused.m_dwItemId = 0;
            reused.m_nLowerLevel = 0;
            reused.m_nX = reused.m_nY = 0;
            reused.nRow = reused.m_nStart = reused.m_nEnd = 0;
            if (!reused.m_strText.IsEmpty()) reused.m_strText.Empty();
            if (!reused.m_strForgeName.IsEmpty()) reused.m_strForgeName.Empty();
        }
        // Taken after the vector has grown, since growing may move the records. It must not be
        // kept into the next round for the same reason.
        SHyperLinkData& link = links[count];
        if (SChatParseHooks::ParseSingleHyperLink(in.substr(a + 1, b - a - 1), &link, color) != 0) {
            if (copied == 0 && out.capacity() < in.size()) out.reserve(in.size());
            out.append(in.data() + copied, a - copied);
            const std::u16string_view shown = link.m_strText.View();
            // For ab\X\cd where the code shows Hi, a is 2 and b is 4: out holds ab, the link gets
            // start 2 and end 3, and copied becomes 5, so the result is abHicd. A code that shows
            // nothing gets an end one below its start.
            link.m_nStart = int32_t(out.size());
            link.m_nEnd = int32_t(out.size() + shown.size()) - 1;
            out.append(shown);
            copied = b + 1;
            ++count;
            a = in.find(u'\\', b + 1);
        } else {
            a = b;
        }
    }
    SChatParseHooks::EndTextParse();
    constexpr size_t kMaxUnits = 4095;
    // An accepted code sets copied to at least 2, so zero here can only mean that none was
    // accepted.
    if (copied == 0) {
        // No code accepted: the text stays as it is, cut to the longest text kept.
        if (in.size() > kMaxUnits) text.Assign(in.data(), int32_t(kMaxUnits));
    } else {
        out.append(in.data() + copied, in.size() - copied);
        text.Assign(out.data(), int32_t(std::min(out.size(), kMaxUnits)));
    }
    K_GUARD_END(u"KOrvanRichEditor::ParseSpecialString")
}

// For callers that want just the display text: the links are collected in a local vector and
// thrown away.
void KOrvanRichEditor::ParseSpecialString(KBasicString& text) {
    K_GUARD_BEGIN
    std::vector<SHyperLinkData> links;
    ParseSpecialString(text, links, KColor{255, 255, 255, 255});
    K_GUARD_END(u"KOrvanRichEditor::ParseSpecialString")
}

// Form for a caller that keeps exactly its open links in the vector: those placed on this row are
// erased from the front, and the rest of a link cut at the row's end stays as the first one.
void KOrvanRichEditor::SeparateRowString(int32_t rowIndex, const KBasicString& row,
                                         std::vector<SHyperLinkData>& pending, int32_t rowLength) {
    K_GUARD_BEGIN
    size_t first = 0, end = pending.size();
    SeparateRowStringFrom(rowIndex, row, pending, first, end, rowLength);
    pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(first));
    K_GUARD_END(u"KOrvanRichEditor::SeparateRowString")
}

// Expects pending to be sorted by start, as the loops stop at the first link beyond the row. On
// return first is the next link not yet placed, and end has grown by one if a link was split.
void KOrvanRichEditor::SeparateRowStringFrom(int32_t rowIndex, const KBasicString& row,
                                             std::vector<SHyperLinkData>& pending, size_t& first, size_t& end,
                                             int32_t rowLength) {
    K_GUARD_BEGIN
    const int32_t c = std::clamp(rowLength, 0, row.Length());
    SSEPARATEROWSTRING* pieces = TakeRowPieces();
    // The address is stored, not a copy, so the row string must outlive the pieces and stay where
    // it is.
    pieces->m_pRowText = &row;
    // Room for the row's own links (a piece each and the text before it)
    // and the text after the last, not for the paragraph's later rows.
    size_t onRow = 0;
    while (first + onRow < end && pending[first + onRow].m_nStart < c) ++onRow;
    pieces->m_vecPieces.reserve(2 * onRow + 1);
    // The width of the row's first `count` characters. A link's end and the
    // next link's start are mostly the same place (state and colour codes
    // show nothing, codes stand back to back), so the last place measured
    // is kept and not measured again.
    int32_t measuredCount = -1, measuredWidth = 0;
    // Without a renderer each width is 0, so all pieces and links of the row collapse to x 0.
    // Counts past the row's end are measured as the whole row.
    auto width = [&](int32_t count) {
        if (count <= 0 || !g_KRenderInterface) return 0;
        count = std::min(count, row.Length());
        if (count == measuredCount) return measuredWidth;
        m_strMeasure.assign(row.c_str(), size_t(count));
        measuredCount = count;
        measuredWidth = int32_t(g_KRenderInterface->CalcTextWidth(m_strMeasure.c_str(), m_nFontSize, 0));
        return measuredWidth;
    };
    auto plainColor = [&](const KColor& paragraph) { return m_bMarkerOn ? m_MarkerColor : paragraph; };
    // p is the first character not yet covered by a piece and px is its x in pixels; the plain
    // text between two links is cut from there.
    int32_t p = 0, px = 0;
    size_t handled = first;
    for (size_t i = first; i < end; ++i) {
        if (pending[i].m_nStart >= c) break;
        SHyperLinkData& link = pending[i];
        // The start can be negative after a line break was taken. With a row of 3 characters and 4
        // taken, a link over 2 to 5 leaves a rest from 3 to 5, which moves to -1 to 1 and has to
        // begin at 0.
        const int32_t start = std::max(link.m_nStart, 0);
        const int32_t x0 = width(start);
        if (link.m_nEnd >= c) {
            // The rest goes on in the next row: a record of its own after
            // this one, the first one left past `end` where there is one.
            const auto at = pending.begin() + std::ptrdiff_t(i) + 1;
            if (end < pending.size()) {
                // Brings the leftover record from end to the place after i and shifts the waiting
                // links up by one, so their order is kept and the leftover's text buffers are used
                // again.
                std::rotate(at, pending.begin() + std::ptrdiff_t(end), pending.begin() + std::ptrdiff_t(end) + 1);
                pending[i + 1] = pending[i];
            } else {
                SHyperLinkData rest = link;
                pending.insert(at, std::move(rest));
            }
            // In a row of 10 characters a link over 8 to 12 becomes 8 to 9 here and 10 to 12 in
            // the new record. That one starts at the row's end, so the loop stops at it and it is
            // placed with the next row.
            pending[i + 1].m_nStart = c;
            pending[i].m_nEnd = c - 1;
            ++end;
        }
        // Fetched again because the insert above may have moved the records, which leaves the
        // earlier reference dangling.
        SHyperLinkData& part = pending[i];
        const int32_t last = part.m_nEnd;
        const int32_t x1 = width(last + 1);
        if (p < start)
            pieces->m_vecPieces.push_back({px, p, start - p, plainColor(m_CurrentRowColor)});
        // The length is held at 0 for codes that show nothing, whose end lies before their start.
        // They still get a piece and a record.
        pieces->m_vecPieces.push_back({x0, start, std::max(last - start + 1, 0), part.m_Color});
        SHyperLinkData* placed = TakeLinkRecord(std::move(part));
        placed->nRow = rowIndex;
        // From here on start and end are pixels within the row, no longer characters; the hit test
        // compares them with the mouse.
        placed->m_nStart = x0;
        placed->m_nEnd = x1;
        m_vecpLinks.push_back(placed);
        // The maximum keeps p from stepping back, so no character is put into two plain pieces.
        p = std::max(p, last + 1);
        px = x1;
        // A colour code acts on the plain text behind it: a non-zero value turns its colour on,
        // zero goes back to the paragraph's colour. The state is kept in members so that it
        // carries over to the paragraph's next rows.
        if (placed->m_wKind == HyperLinkNormalColor) {
            m_bMarkerOn = placed->m_nValue;
            if (m_bMarkerOn) m_MarkerColor = placed->m_Color;
        }
        handled = i + 1;
    }
    if (p < c) pieces->m_vecPieces.push_back({px, p, c - p, plainColor(m_CurrentRowColor)});
    // Rows skipped so far get null entries, which the readers of this list have to allow for.
    // Pieces already stored for this row are recycled before the new ones take their place.
    if (rowIndex >= int32_t(m_vecpRowPieces.size()))
        m_vecpRowPieces.resize(size_t(rowIndex) + 1, nullptr);
    DropRowPieces(m_vecpRowPieces[size_t(rowIndex)]);
    m_vecpRowPieces[size_t(rowIndex)] = pieces;
    first = handled;
    K_GUARD_END(u"KOrvanRichEditor::SeparateRowString")
}

// Returns the number of rows added. The rows are appended to m_vecLines; an empty text still makes
// one empty row, because the loop tests at its end.
int32_t KOrvanRichEditor::FixStringToParagraph_ByWidth(const KBasicString& text, const KColor& color) {
    K_GUARD_BEGIN
    KBasicString work(text);
    // The paragraph's links: the records of pending from `first` to `count`
    // (those before `first` are placed; those from `count` on are left from
    // earlier paragraphs, kept for their texts' buffers).
    std::vector<SHyperLinkData>& pending = m_vecPendingLinks;
    size_t first = 0, count = 0;
    // The marker colour belongs to this paragraph alone.
    m_bMarkerOn = 0;
    m_MarkerColor = KColor{255, 0, 0, 0};
    m_CurrentRowColor = color;
    const bool parse = KOrvansWindowManager::GetRichTextParse() != 0;
    if (parse && KItemLinkText::FindMarker(text) >= 0) {
        KBasicString plain;
        SChatItemPack pack;
        // With kNoLink the text is used as it came. Any other failure returns 0 before a row is
        // made, so nothing has to be undone.
        const int result = SChatParseHooks::SeparateItemPack(text, plain, pack);
        if (result == KItemLinkText::kLinkDone) {
            work = plain;
            SChatParseHooks::SetPendingItemPack(pack);
        } else if (result != KItemLinkText::kNoLink) {
            return 0;
        }
    }
    // Break first, then parse: the positions of the links are taken in the
    // text the rows are cut from.
    if (EngineFeatureSwitches().bEnglishBreakLine) KWindowManager::BreakLine(work, m_nWidth, 0, m_nFontSize);
    if (parse && work.Find(u"\\") >= 0) ParseSpecialStringInto(work, pending, count, color);

    int32_t made = 0;
    do {
        auto* line = new SLine();
        line->m_Color = color;
        line->m_nParagraph = m_nParagraphCounter;
        int32_t next = 0;
        const int32_t c = FindLineEnd(work, m_nWidth, next);
        line->m_strText = work.Mid(0, c);
        // The count of lines is this row's index only because the line is pushed afterwards. The
        // text passed is the one inside the heap-allocated line, so the pointer kept by the pieces
        // stays good while m_vecLines grows.
        SeparateRowStringFrom(m_vecLines.Count(), line->m_strText, pending, first, count, c);
        m_vecLines.PushBack(line);
        ++made;
        // The links behind move with the characters this row took,
        // including a line break that ended it.
        const int32_t taken = std::clamp(next, 0, work.Length());
        // With 4 characters taken, a link at 6 to 8 moves to 2 to 4, which matches the shortened
        // text the next row is cut from.
        for (size_t k = first; k < count; ++k) {
            pending[k].m_nStart -= taken;
            pending[k].m_nEnd -= taken;
        }
        work = taken < work.Length() ? work.Mid(taken, work.Length() - taken) : KBasicString();
        if (next <= 0 && !work.IsEmpty()) break;  // no progress: stop rather than loop
    } while (!work.IsEmpty());
    m_bMarkerOn = 0;
    return made;
    K_GUARD_END(u"KOrvanRichEditor::FixStringToParagraph_ByWidth")
}

// ---- erasing ----------------------------------------------------------------------

void KOrvanRichEditor::EraseParagraph(int32_t number) {
    // Finds the paragraph's record and, by adding up the line counts before it, the index of its
    // first row.
    K_GUARD_BEGIN
    int32_t record = -1, firstRow = 0;
    for (int32_t i = 0; i < m_vecParagraphs.Count(); ++i) {
        if (m_vecParagraphs[i].m_nNumber == number) {
            record = i;
            break;
        }
        firstRow += m_vecParagraphs[i].m_nLineCount;
    }
    if (record < 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kOrvanRichEditorLogCategory,
                                            u"KOrvanRichEditor::EraseParagraph Invalid Paragraph! id=%d, kept\n", number);
        return;
    }
    const int32_t rows = m_vecLines.Count();
    // Runs while the base still has its rows, since a link's paragraph is looked up through its
    // row. Going backwards means an erase moves only links that were already visited.
    for (int32_t k = int32_t(m_vecpLinks.size()) - 1; k >= 0; --k) {
        SHyperLinkData* link = m_vecpLinks[size_t(k)];
        if (link->nRow < 0 || link->nRow >= rows) {
            CLogManager::Instance()->LogMessage(
                LOG_WARNING, kOrvanRichEditorLogCategory,
                u"KOrvanRichEditor::EraseParagraph() m_vecpLinks[nLink]->nRow=%d,  m_vecpText.size()=%d  ERROR\n",
                link->nRow, rows);
            continue;
        }
        if (m_vecLines[link->nRow]->m_nParagraph == number) {
            DropLinkRecord(link);
            m_vecpLinks.erase(m_vecpLinks.begin() + k);
        }
    }
    for (int32_t r = std::min<int32_t>(rows, int32_t(m_vecpRowPieces.size())) - 1; r >= 0; --r) {
        if (m_vecLines[r]->m_nParagraph == number) {
            DropRowPieces(m_vecpRowPieces[size_t(r)]);
            m_vecpRowPieces.erase(m_vecpRowPieces.begin() + r);
        }
    }
    // Links behind the erased rows move up. With paragraphs of 2, 3 and 1 rows, erasing the second
    // gives firstRow 2 and count 3, so a link on row 5 goes to row 2. The count is read before the
    // base call removes the record.
    const int32_t count = m_vecParagraphs[record].m_nLineCount;
    for (SHyperLinkData* link : m_vecpLinks)
        if (link->nRow >= firstRow) link->nRow -= count;
    KRichEditor::EraseParagraph(number);
    K_GUARD_END(u"KOrvanRichEditor::EraseParagraph")
}

// ---- hit test and mouse -------------------------------------------------------------

SHyperLinkData* KOrvanRichEditor::MouseCursorInLink(const KPoint& point) {
    K_GUARD_BEGIN
    const int32_t shown = GetRowAtPoint(point);
    if (shown == kNoRow) return nullptr;
    // The point gives a row among those shown; adding the scroll position makes it an index into
    // all rows, which is what nRow holds.
    const int32_t r = int32_t(m_wCurrentPos) + shown;
    for (int32_t k = int32_t(m_vecpLinks.size()) - 1; k >= 0; --k) {
        SHyperLinkData* link = m_vecpLinks[size_t(k)];
        // Links are appended row by row and erasing keeps their order, so once a lower row turns
        // up no link of the wanted row can follow.
        if (link->nRow < r) return nullptr;
        if (link->nRow != r) continue;
        // Both edges count as inside. Where two links touch, the shared pixel goes to the later
        // one, as the search runs from the back.
        if (point.x < link->m_nStart || point.x > link->m_nEnd) continue;
        return link;
    }
    return nullptr;
    K_GUARD_END(u"KOrvanRichEditor::MouseCursorInLink")
}

// The result is relative to the editor's own corner, like the x positions of the links: cursor
// 150, origin 100 and m_nX 20 give 30.
KPoint KOrvanRichEditor::LocalPoint(const KPoint& origin, const KPoint& cursor) const {
    return KPoint{cursor.x - origin.x - m_nX, cursor.y - origin.y - m_nY};
}

// The command carries the link's kind in the upper 16 bits and the event in the lower ones. The
// pointer sent along is the editor's own record and may be overwritten after a clear or erase. A
// press on a link returns 1 even when no command goes out, as for a map position with mission
// links off.
int KOrvanRichEditor::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    SHyperLinkData* link = MouseCursorInLink(LocalPoint(origin, cursor));
    if (!link) return 0;
    if ((OrvanRichEditorMissionLinks() || link->m_wKind != HyperLinkMapPosition) && m_pParent)
        m_pParent->OnCommand((uint32_t(link->m_wKind) << 16) | kEventLClick, reinterpret_cast<intptr_t>(link));
    return 1;
    K_GUARD_END(u"KOrvanRichEditor::OnLButtonDown")
}

// Unlike the left button, this reports map positions whether or not mission links are on.
int KOrvanRichEditor::OnRButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    SHyperLinkData* link = MouseCursorInLink(LocalPoint(origin, cursor));
    if (!link) return 0;
    if (m_pParent)
        m_pParent->OnCommand((uint32_t(link->m_wKind) << 16) | kEventRClick, reinterpret_cast<intptr_t>(link));
    return 1;
    K_GUARD_END(u"KOrvanRichEditor::OnRButtonDown")
}

// The hover command goes out on each move over a link, not just on entering it, so the receiver
// has to cope with repeats. The cursor changes even when mission links are off.
int KOrvanRichEditor::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t, int32_t) {
    K_GUARD_BEGIN
    SHyperLinkData* link = MouseCursorInLink(LocalPoint(origin, cursor));
    const bool missionLinks = OrvanRichEditorMissionLinks();
    if (link) {
        if (g_pActiveViewport) g_pActiveViewport->SetCursorType(kLinkCursor);
        if (missionLinks && m_pParent)
            m_pParent->OnCommand((uint32_t(link->m_wKind) << 16) | kEventHover, reinterpret_cast<intptr_t>(link));
    } else {
        if (g_pActiveViewport && KWindowManager::Exists())
            g_pActiveViewport->SetCursorType(KWindowManager::Instance()->m_byUICursor);
        if (missionLinks && m_pParent) m_pParent->HideHyperLinkTip();
    }
    return 1;
    K_GUARD_END(u"KOrvanRichEditor::OnMouseMove")
}

// The tip is hidden here because no further move over this window will come to do it.
void KOrvanRichEditor::OnLeaveWindow() {
    K_GUARD_BEGIN
    KRichEditor::OnLeaveWindow();
    if (m_pParent) m_pParent->HideHyperLinkTip();
    K_GUARD_END(u"KOrvanRichEditor::OnLeaveWindow")
}

// ---- drawing -----------------------------------------------------------------------

void KOrvanRichEditor::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (mode != 1 && m_bCached) return;
    // The limits are in the parent's coordinates, like rowY, so the origin is added only when
    // drawing.
    int32_t top = m_nY, bottom = m_nY + m_nHeight;
    if (m_pParent) {
        top = std::max(top, 0);
        bottom = std::min(bottom, m_pParent->m_nHeight);
    }
    KRenderInterface* renderer = g_KRenderInterface;
    const uint8_t alpha = GetAlphaLevel(0);
    for (int32_t i = 0; i < int32_t(m_byShowRows); ++i) {
        const int32_t index = int32_t(m_wCurrentPos) + i;
        if (index >= m_vecLines.Count()) break;
        const int32_t rowY = i * int32_t(m_byRowHeight) + m_nOffsetY + m_nY;
        // Rows are drawn whole or not at all: with bottom at 100 and a row height of 16, a row at
        // 90 would end at 106 and is left out.
        if (rowY < top || rowY + int32_t(m_byRowHeight) > bottom) continue;
        const SSEPARATEROWSTRING* pieces = GetRowPieces(index);
        if (!pieces || !renderer) continue;
        for (const SSEPARATEROWSTRING::SPiece& piece : pieces->m_vecPieces) {
            const std::u16string_view text = pieces->Text(piece);
            if (text.empty()) continue;
            // A piece's text is a view into the row and need not end in a zero, which the draw
            // call's plain pointer needs; hence the copy into a reused buffer.
            m_strDraw.assign(text);
            KColor color = piece.m_Color;
            color.a = alpha;
            // Into a dialog's cache (pass 1) text writes alpha, as the toolkit's widgets do.
            renderer->DrawText(origin.x + m_nX + piece.m_nX, origin.y + rowY, m_strDraw.c_str(), &color,
                               m_nFontType, mode == 1 ? 1 : 0, m_nFontSize);
        }
    }
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanRichEditor::RenderWindow")
}

// ---- read-backs ------------------------------------------------------------------------

void KOrvanRichEditor::GetTextParsedContent(KBasicString& out) {
    K_GUARD_BEGIN
    KBasicString result = out;
    for (const KBasicString* stored : m_vecTexts) {
        KBasicString plain;
        SChatItemPack pack;
        const int separated = SChatParseHooks::SeparateItemPack(*stored, plain, pack);
        if (separated == KItemLinkText::kLinkDone)
            SChatParseHooks::SetPendingItemPack(pack);
        else if (separated != KItemLinkText::kNoLink)
            return;
        ParseSpecialString(plain);
        result += plain;
        result += u"\r\n";
    }
    out = result;
    K_GUARD_END(u"KOrvanRichEditor::GetTextParsedContent")
}

// Walks back to the first row of the last paragraph, joins the pieces of its rows and breaks the
// result again at the present width. Each row is appended with a newline before it; with no rows
// out is left untouched.
void KOrvanRichEditor::GetLastSeperateRowString(KBasicString& out) {
    K_GUARD_BEGIN
    const int32_t rows = std::min<int32_t>(m_vecLines.Count(), int32_t(m_vecpRowPieces.size()));
    if (rows == 0) return;
    int32_t first = rows - 1;
    while (first > 0 && m_vecLines[first - 1]->m_nParagraph == m_vecLines[rows - 1]->m_nParagraph) --first;
    KBasicString joined;
    for (int32_t r = first; r < rows; ++r)
        if (m_vecpRowPieces[size_t(r)])
            for (const SSEPARATEROWSTRING::SPiece& piece : m_vecpRowPieces[size_t(r)]->m_vecPieces) {
                const std::u16string_view text = m_vecpRowPieces[size_t(r)]->Text(piece);
                joined.Append(text.data(), int32_t(text.size()));
            }
    while (!joined.IsEmpty()) {
        int32_t next = 0;
        const int32_t end = FindLineEnd(joined, m_nWidth, next);
        out += u"\n";
        out += joined.Mid(0, end);
        // Tested after the row was appended, so text on which no progress is made comes out once
        // instead of looping forever.
        if (next <= 0) break;
        joined = next < joined.Length() ? joined.Mid(next, joined.Length() - next) : KBasicString();
    }
    K_GUARD_END(u"KOrvanRichEditor::GetLastSeperateRowString")
}

// Runs all pieces together with nothing between rows or paragraphs; null rows are skipped.
void KOrvanRichEditor::DebugGetVecSeparateText(KBasicString& out) const {
    K_GUARD_BEGIN
    for (const SSEPARATEROWSTRING* row : m_vecpRowPieces)
        if (row)
            for (const SSEPARATEROWSTRING::SPiece& piece : row->m_vecPieces) {
                const std::u16string_view text = row->Text(piece);
                out.Append(text.data(), int32_t(text.size()));
            }
    K_GUARD_END(u"KOrvanRichEditor::DebugGetVecSeparateText")
}

// ---- layout -----------------------------------------------------------------------------

int KOrvanRichEditor::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    const int result = KRichEditor::XMLSetProperties(element);
    for (TiXmlElement* p = element->FirstChildElement("EditParagraph"); p; p = p->NextSiblingElement("EditParagraph")) {
        int32_t id = 0;
        if (!LayoutReadInt(p, "StringInfoID", id)) continue;
        int32_t value = 0;
        LayoutReadInt(p, "ReturnData", value);
        KBasicString text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
        AddParagraph(text, OrvanRichEditorParagraphColor(p), value, 0);
    }
    return result;
    K_GUARD_END(u"KOrvanRichEditor::XMLSetProperties")
}
