/*
 * Runs an announcement line made of a sender prefix and single coloured cells that slide in from
 * the right. ShowBulletinRecord decodes a byte record, resets the panel and hands the result to
 * SetContent; TickWindow then advances the offset and blink phases, and RenderWindow places the
 * cells from them. A plain bulletin slides once, rests, can be clicked and clears itself after a
 * delay. A cycling one repeats its pass, and RenderWindow itself detects the end of each pass.
 */
#include "ui/KOrvanBulletin.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "base/BulletinLinkHooks.h"
#include "base/ChatParseHooks.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBulletin, KWindowBase, 0)

void KOrvanBulletin::class_PropertiesSetup() {}

void KOrvanBulletin::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    UpdateScrollSpeed();
    K_GUARD_END(u"KOrvanBulletin::InitWindow")
}

namespace {
// Accepts only finite times above zero; NaN fails the first test. On refusal the setters keep
// their former time.
bool BulletinTimeValid(double seconds, const char16_t* which) {
    if (std::isfinite(seconds) && seconds > 0.0) return true;
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanBulletin: %s time %f refused\n", which, seconds);
    return false;
}
}  // namespace

bool KOrvanBulletin::SetScrollTime(double seconds) {
    K_GUARD_BEGIN
    if (!BulletinTimeValid(seconds, u"scroll")) return false;
    m_dScrollTime = seconds;
    return true;
    K_GUARD_END(u"KOrvanBulletin::SetScrollTime")
}

bool KOrvanBulletin::SetShowTime(double seconds) {
    K_GUARD_BEGIN
    if (!BulletinTimeValid(seconds, u"show")) return false;
    m_dShowTime = seconds;
    return true;
    K_GUARD_END(u"KOrvanBulletin::SetShowTime")
}

// Empties the panel: with no cells and no prefix, nothing is left to draw. The configured times,
// cycle mode and link data are not touched.
int KOrvanBulletin::ResetData() {
    K_GUARD_BEGIN
    m_dElapsed = 0.0;
    m_bScrolling = 0;
    m_bFinished = 0;
    m_nOffset = 0;
    m_nCellCount = 0;
    // Starts at 1 because the pass about to run is already counted.
    m_nCycleCount = 1;
    m_strName.Empty();
    m_strPrefix.Empty();
    m_nPrefixWidth = 0;
    return 0;
    K_GUARD_END(u"KOrvanBulletin::ResetData")
}

// The phases are shared, so all cells with the same blink kind flash together. An unknown kind
// hides the cell. The index is not checked and has to lie within m_aCells.
bool KOrvanBulletin::IsCellShown(int32_t index) const {
    K_GUARD_BEGIN
    switch (m_aCells[index].m_byBlink) {
    case 0: return true;
    case 1: return m_bOneSecondPhase != 0;
    case 2: return m_bHalfSecondPhase != 0;
    default: return false;
    }
    K_GUARD_END(u"KOrvanBulletin::IsCellShown")
}

void KOrvanBulletin::SetContent(const SBulletinContent& content, int32_t repack) {
    K_GUARD_BEGIN
    m_strName = content.m_strName;
    m_strPrefix = content.m_strName;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    // U+FF1A is the full-width colon, which needs no space after it.
    m_strPrefix += english ? u": " : u"\xFF1A";
    m_HyperLink = SHyperLinkData{};
    if (content.m_byLinkIndex != SBulletinContent::kNoLink) {
        KBasicString plain;
        SChatItemPack pack;
        const int split = SChatParseHooks::SeparateItemPack(content.m_strPackedItem, plain, pack);
        // The pack goes to the pending slot before the parse, which receives only the text "T" and
        // not the pack itself.
        if (split == KItemLinkText::kLinkDone)
            SChatParseHooks::SetPendingItemPack(pack);
        else if (split != KItemLinkText::kNoLink)
            return;  // a malformed item: the previous message stays
        // Begin and End form a pair around the parse, so no return may be put between them.
        SChatParseHooks::BeginTextParse();
        const int parsed = SChatParseHooks::ParseSingleHyperLink(u"T", &m_HyperLink, KColor{255, 255, 255, 255});
        SChatParseHooks::EndTextParse();
        if (repack && parsed == 1) {
            // The link's item is packed again (CCompItemData::PackInChat_New
            // through the item hooks) and that packing goes to the pending slot.
            const SItemLinkHooks& hooks = SItemLinkHooks::Installed();
            uint8_t packed[SHyperLinkData::kPackedBytes] = {};
            if (hooks.RepackItem &&
                hooks.RepackItem(m_HyperLink.m_abyItemPack.data(), packed, SHyperLinkData::kPackedBytes) >= 0) {
                // Starts from the first pack so that its other fields are kept; only the data
                // units are replaced. Two bytes make one unit, low byte first: 0x34, 0x12 becomes
                // 0x1234.
                SChatItemPack again = pack;
                for (int32_t i = 0; i < SItemLinkSplitRecord::kPackedUnits; ++i)
                    again.m_awPackData[i] = char16_t(packed[2 * i] | (packed[2 * i + 1] << 8));
                if (!again.IsEmpty()) SChatParseHooks::SetPendingItemPack(again);
            }
        }
    }
    // Kept outside this object; OnLButtonDown reads it back to tell whether the clicked cell is
    // the link.
    SBulletinLinkHooks::SetLinkCellIndex(content.m_byLinkIndex);
    m_nPrefixWidth = g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(m_strPrefix.c_str(), kFontSize, 0)) : 0;
    // Capped to the content's cell limit, whatever count the caller passes.
    m_nCellCount = std::min<int32_t>(content.m_wCount, SBulletinContent::kMaxCells);
    for (int32_t i = 0; i < m_nCellCount; ++i) {
        const SColorTextChar& in = content.m_aCells[i];
        SCell& cell = m_aCells[i];
        cell.m_byBlink = in.m_byBlink;
        cell.m_fWidth = in.m_fWidth;
        cell.m_Color = in.m_Color;
        // The link cell holds the item's whole link text instead of one character. Its width still
        // comes from the content, so that value must already allow for the full text.
        if (i == content.m_byLinkIndex) {
            cell.m_strText = m_HyperLink.m_strText;
        } else {
            const char16_t one[2] = {in.m_wChar, 0};
            cell.m_strText = KBasicString(one);
        }
    }
    m_bScrolling = 1;
    m_dElapsed = 0.0;
    m_bFinished = 0;
    K_GUARD_END(u"KOrvanBulletin::SetContent")
}

namespace {
// A text field of the record: up to its terminator, never past its units.
KBasicString BulletinRecordText(const uint8_t* at, size_t units) {
    std::u16string out;
    for (size_t i = 0; i < units; ++i) {
        // Put together from single bytes, low byte first, so the record needs no alignment.
        const char16_t c = char16_t(at[2 * i] | (at[2 * i + 1] << 8));
        if (!c) break;
        out += c;
    }
    return KBasicString(std::u16string_view(out));
}
}  // namespace

// Decodes a record: cell count in bytes 0 and 1, link cell in byte 2, then name, packed item and
// cells at fixed offsets. Both size checks come before any change, so a refused record returns -1
// and leaves the current bulletin running.
int KOrvanBulletin::ShowBulletinRecord(const uint8_t* record, size_t size, int32_t repack) {
    K_GUARD_BEGIN
    if (!record || size < kCellsAt) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanBulletin::ShowBulletinRecord() record of %d bytes\n",
                                            int32_t(size));
        return -1;
    }
    const int32_t n = record[0] | (record[1] << 8);
    if (n > kMaxCells || size < kCellsAt + kCellBytes * size_t(n)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KOrvanBulletin::ShowBulletinRecord() %d cells in a record of %d bytes\n", n,
                                            int32_t(size));
        return -1;
    }
    auto content = std::make_unique<SBulletinContent>();
    content->m_wCount = uint16_t(n);
    content->m_byLinkIndex = record[2];
    content->m_strName = BulletinRecordText(record + kNameAt, kNameUnits);
    content->m_strPackedItem = BulletinRecordText(record + kPackedAt, kPackedUnits);
    for (int32_t i = 0; i < n; ++i) {
        // Byte 0 is the blink kind, 2 and 3 the character, 4 to 7 the width, 8 to 11 the colour;
        // byte 1 is not read.
        const uint8_t* c = record + kCellsAt + kCellBytes * size_t(i);
        SColorTextChar& cell = content->m_aCells[i];
        cell.m_byBlink = c[0];
        cell.m_wChar = char16_t(c[2] | (c[3] << 8));
        // The width is a float stored low byte first. Bytes 00 00 40 41 make 0x41400000, which is
        // 12.0; memcpy carries the bits over without a pointer cast.
        uint32_t bits = uint32_t(c[4]) | uint32_t(c[5]) << 8 | uint32_t(c[6]) << 16 | uint32_t(c[7]) << 24;
        std::memcpy(&cell.m_fWidth, &bits, sizeof(float));
        cell.m_Color = KColor(c[8], c[9], c[10], c[11]);
    }
    // The panel's new bulletin starts afresh (scroll place, cycles, name),
    // then takes the record's content.
    ResetData();
    SetContent(*content, repack);
    return 0;
    K_GUARD_END(u"KOrvanBulletin::ShowBulletinRecord")
}

void KOrvanBulletin::TickWindow(KViewport* viewport, double dt) {
    K_GUARD_BEGIN
    KWindowBase::TickWindow(viewport, dt);
    if (m_bScrolling) {
        m_dElapsed += dt;
        // Computed from the total time instead of being summed per tick, so rounding does not
        // build up: 1.5 seconds at speed 50 gives 75.
        m_nOffset = int32_t(m_dElapsed * m_dScrollSpeed);
        if (!m_bCycle) {
            // The text has arrived: the offset stops at the window width, and m_bFinished opens
            // the line for clicks and starts the clearing delay.
            if (m_nOffset >= m_nWidth) {
                m_nOffset = m_nWidth;
                m_bFinished = 1;
            }
            // Ends the movement after the show time. RenderWindow then draws the cells directly
            // after the prefix.
            if (m_dElapsed >= m_dShowTime) {
                m_bScrolling = 0;
                m_dElapsed = 0.0;
            }
        }
    }
    m_dHalfSecondTimer += dt;
    m_dOneSecondTimer += dt;
    // The timer restarts from zero, so even a very long tick flips the phase only once.
    if (m_dHalfSecondTimer >= 0.5) {
        m_bHalfSecondPhase = !m_bHalfSecondPhase;
        m_dHalfSecondTimer = 0.0;
    }
    if (m_dOneSecondTimer >= 1.0) {
        m_bOneSecondPhase = !m_bOneSecondPhase;
        m_dOneSecondTimer = 0.0;
    }
    if (m_bFinished) {
        m_dFinishedTimer += dt;
        if (m_dFinishedTimer >= kClearDelay) {
            // Also clears m_bFinished, so this block does not run again until another bulletin has
            // arrived. The tip is hidden because the text it may belong to is gone.
            ResetData();
            if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
            m_dFinishedTimer = 0.0;
        }
    }
    K_GUARD_END(u"KOrvanBulletin::TickWindow")
}

void KOrvanBulletin::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (mode == 1) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const int32_t x0 = origin.x + m_nX, y = origin.y + m_nY, w = m_nWidth;
    const uint8_t alpha = GetAlphaLevel(0);
    auto draw = [&](int32_t x, const KBasicString& text, KColor color) {
        // The window's alpha replaces that of the cell colour.
        color.a = alpha;
        if (renderer) renderer->DrawText(x, y, text.c_str(), &color, int32_t(0), 0, kFontSize);
    };
    if (!m_bCycle) {
        if (m_nCellCount > 0 || !m_strPrefix.IsEmpty()) draw(x0, m_strPrefix, KColor{255, 255, 255, 255});
        const int32_t s = w - m_nOffset;
        int32_t a = 0;
        for (int32_t i = 0; i < m_nCellCount; ++i) {
            // Such a cell has not entered yet. Because a does not grow when skipping, all later
            // cells are skipped too. With width 300 and offset 100, s is 200, so cells beyond a =
            // 100 wait.
            if (x0 + s + a > x0 + w) continue;
            if (IsCellShown(i))
                draw(m_bScrolling ? x0 + m_nPrefixWidth + s + a : x0 + m_nPrefixWidth + a, m_aCells[i].m_strText,
                     m_aCells[i].m_Color);
            a += int32_t(m_aCells[i].m_fWidth);
        }
    } else if (m_bScrolling) {
        float a = 0.0f;
        for (int32_t i = 0; i < m_nCellCount; ++i) {
            // Uses the sum before this cell's width is added, so x is the cell's left edge, and a
            // cell disappears once that edge passes the window's left side.
            const int32_t x = x0 + (w - m_nOffset) + int32_t(a);
            a += m_aCells[i].m_fWidth;
            if (x > x0 + w) continue;
            if (x < x0) {
                if (i + 1 < m_nCellCount) continue;
                // The last cell left the window: the pass is over.
                if (m_nCycleCount >= m_nMaxCycle) {
                    // With m_nMaxCycle 3 the counter reads 1, 2 and 3 at the end of the passes, so
                    // three are shown; 0 or 1 gives a single pass.
                    ResetData();
                    break;
                }
                ++m_nCycleCount;
                // With the time back at zero, the next tick puts the text at the right edge again.
                m_dElapsed = 0.0;
                break;
            }
            if (IsCellShown(i)) draw(x, m_aCells[i].m_strText, m_aCells[i].m_Color);
        }
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanBulletin::RenderWindow")
}

// The parent receives a pointer to m_NameLink, hence a member and not a local; its content lasts
// until the next name click. The event is 1 for the left button and 2 for the right.
void KOrvanBulletin::SendNameLink(uint32_t event) {
    K_GUARD_BEGIN
    if (!m_pParent) return;
    m_NameLink = SHyperLinkData{};
    m_NameLink.m_wKind = HyperLinkName;
    m_NameLink.m_strText = m_strName;
    m_pParent->OnCommand((uint32_t(HyperLinkName) << 16) | event, reinterpret_cast<intptr_t>(&m_NameLink));
    K_GUARD_END(u"KOrvanBulletin::SendNameLink")
}

// Clicks count only once the text has arrived, since the positions below assume cells at rest
// behind the prefix. Only a click on the name returns 1; one on the link cell informs the parent
// but returns 0.
int KOrvanBulletin::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (!m_bFinished) return 0;
    const int32_t x = cursor.x - origin.x - m_nX;
    if (x <= m_nPrefixWidth) {
        SendNameLink(1);
        return 1;
    }
    // Adds up right edges until one reaches the cursor. With a prefix of 60 and cells 12 wide, x =
    // 80 passes 72 and stops at 84, which is cell 1.
    float right = float(m_nPrefixWidth);
    for (int32_t i = 0; i < m_nCellCount; ++i) {
        right += m_aCells[i].m_fWidth;
        if (right >= float(x)) {
            if (i == SBulletinLinkHooks::LinkCellIndex() && m_pParent)
                m_pParent->OnCommand((uint32_t(HyperLinkPackedItem) << 16) | 1, reinterpret_cast<intptr_t>(&m_HyperLink));
            break;
        }
    }
    return 0;
    K_GUARD_END(u"KOrvanBulletin::OnLButtonDown")
}

int KOrvanBulletin::OnRButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_bFinished && cursor.x - origin.x - m_nX <= m_nPrefixWidth) SendNameLink(2);
    return 1;
    K_GUARD_END(u"KOrvanBulletin::OnRButtonDown")
}

int KOrvanBulletin::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    int32_t v = 0;
    if (LayoutReadInt(element, "CycleBulletin", v)) m_bCycle = v ? 1 : 0;
    // Limits the passes of one cycling bulletin, not the number of bulletins.
    if (LayoutReadInt(element, "MaxBulletinNum", v)) m_nMaxCycle = v;
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KOrvanBulletin::XMLSetProperties")
}
