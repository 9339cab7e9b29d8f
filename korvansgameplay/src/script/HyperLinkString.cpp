/*
 * Turns script text with inline backslash codes into per-character records and lines, then draws
 * them with a timed reveal, fade-in, hold and fade-out. SetString stores the text and marks it
 * stale; CalcStringWidth parses it through CalcString when needed, measures the characters and
 * places the lines. DrawString measures first if that is still due, then moves the reveal and the
 * character phases on by dt, so drawing is also what makes time pass. IsOver and IsWaitInput read
 * the state DrawString leaves behind. Font size, fade-in time and alignment are read while parsing
 * and measuring, so they must be set before that.
 */
#include "script/HyperLinkString.h"

#include <algorithm>

#include "core/KColor.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "ui/KWindowManager.h"

namespace {

constexpr char16_t kBackslash = u'\\';

// Letters whose code carries a number and a closing backslash, as in \R255\. The match is
// case-sensitive, unlike the line break, which CalcString takes as \n or \N.
bool IsNumberCode(char16_t c) {
    return c == u'F' || c == u'A' || c == u'R' || c == u'G' || c == u'B' || c == u'S';
}

// The S code's number is a size step above the base 14; a script cannot
// ask for a font of more than this many steps (a wild number would reach
// the renderer as a negative or giant size).
constexpr uint32_t kMaxSizeStep = 1000;

}  // namespace

CHyperLinkString::~CHyperLinkString() { ClearChars(); }

// The string owns its records through raw pointers. They are deleted first and the vector is then
// replaced, so no stale pointer stays behind for a reparse or the destructor.
void CHyperLinkString::ClearChars() {
    K_GUARD_BEGIN
    for (SHyperLinkChar* c : m_vChars) delete c;
    m_vChars = KVector<SHyperLinkChar*>();
    K_GUARD_END(u"CHyperLinkString::ClearChars")
}

void CHyperLinkString::GetBackBufferSize(int32_t& width, int32_t& height) {
    K_GUARD_BEGIN
    width = 0;
    height = 0;
    // The active window's size wins when both sides are positive; otherwise the window manager's
    // screen size is used, if there is a manager.
    if (g_pActiveWindowRecord && g_pActiveWindowRecord->nWidth > 0 && g_pActiveWindowRecord->nHeight > 0) {
        width = g_pActiveWindowRecord->nWidth;
        height = g_pActiveWindowRecord->nHeight;
    } else if (KWindowManager::Exists()) {
        width = KWindowManager::Instance()->m_nScreenWidth;
        height = KWindowManager::Instance()->m_nScreenHeight;
    }
    // With neither source the size is 1 by 1, so callers can divide by it or scale with it.
    width = std::max(width, 1);
    height = std::max(height, 1);
    K_GUARD_END(u"CHyperLinkString::GetBackBufferSize")
}

void CHyperLinkString::SetString(const KBasicString& text) {
    K_GUARD_BEGIN
    const std::u16string_view view = text.View();
    // Only plain spaces are trimmed from the two ends. A text made of spaces alone ends up empty.
    size_t first = 0, last = view.size();
    while (first < last && view[first] == u' ') ++first;
    while (last > first && view[last - 1] == u' ') --last;
    const KBasicString trimmed(std::u16string(view.substr(first, last - first)).c_str());
    // Setting the same text again keeps the parsed records and their phases, so a running
    // animation goes on undisturbed.
    if (trimmed == m_strText) return;
    m_strText = trimmed;
    // Parsing is put off until CalcStringWidth, which lets a caller set m_nFontSize after
    // SetString and still have it count.
    m_bParsed = 0;
    m_bMeasured = 0;
    m_bAllShown = 0;
    K_GUARD_END(u"CHyperLinkString::SetString")
}

// Walks the text once, keeping a current style that is copied into each new record. Codes leave no
// record themselves; they change the style for the characters after them, across line breaks too.
void CHyperLinkString::CalcString() {
    K_GUARD_BEGIN
    if (m_bParsed) return;
    m_bParsed = 1;
    int32_t size = m_nFontSize;
    uint8_t alpha = 255, red = 255, green = 255, blue = 255;
    uint8_t effect = 0;
    int32_t lineStart = 0;
    m_vLines = KVector<SHyperLinkLine>();
    ClearChars();

    const std::u16string_view text = m_strText.View();
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char16_t c = text[i];
        if (c != kBackslash) {
            auto* record = new SHyperLinkChar;
            record->m_szText[0] = c;
            record->m_byAlpha = alpha;
            record->m_byRed = red;
            record->m_byGreen = green;
            record->m_byBlue = blue;
            record->m_nFontSize = size;
            record->m_byEffect = effect;
            m_vChars.PushBack(record);
            ++i;
            continue;
        }
        if (i + 1 >= n) break;  // a lone backslash at the end is dropped
        const char16_t code = text[i + 1];
        if (code == u'n' || code == u'N') {
            // Lines are half-open index ranges into m_vChars. "ab\ncd" gives 0 to 2 and 2 to 4,
            // and two breaks in a row give an empty line that still takes up height.
            SHyperLinkLine line;
            line.m_nFirst = lineStart;
            line.m_nEnd = m_vChars.Num();
            m_vLines.PushBack(line);
            lineStart = m_vChars.Num();
            i += 2;
            continue;
        }
        if (!IsNumberCode(code)) {
            i += 2;  // an unknown code: both characters vanish
            continue;
        }
        // Digits, then the closing backslash. The number wraps in 32 bits
        // (unsigned), which keeps the low byte the colour codes take.
        size_t j = i + 2;
        uint32_t number = 0;
        while (j < n && text[j] >= u'0' && text[j] <= u'9') {
            number = number * 10u + uint32_t(text[j] - u'0');
            ++j;
        }
        if (j >= n) {
            i = n;  // unclosed at the end: the rest of the text goes
            break;
        }
        if (text[j] != kBackslash) {
            i = j + 1;  // the code, its digits and the stray character vanish
            continue;
        }
        switch (code) {
            case u'F': effect = (number == 1u || number == 2u) ? uint8_t(number) : uint8_t(0); break;
            case u'A': alpha = uint8_t(number & 0xFFu); break;
            case u'R': red = uint8_t(number & 0xFFu); break;
            case u'G': green = uint8_t(number & 0xFFu); break;
            case u'B': blue = uint8_t(number & 0xFFu); break;
            case u'S': size = int32_t(std::min(number, kMaxSizeStep)) + 14; break;
            default: break;
        }
        i = j + 1;
    }
    // Closes the last line. Text that ends in a line break has nothing left here and gets no extra
    // empty line.
    if (m_vChars.Num() > lineStart) {
        SHyperLinkLine line;
        line.m_nFirst = lineStart;
        line.m_nEnd = m_vChars.Num();
        m_vLines.PushBack(line);
    }
    K_GUARD_END(u"CHyperLinkString::CalcString")
}

// Returns the width of the widest line. Character measuring runs once per parse, while line
// widths, offsets and the total size are worked out again on each call.
float CHyperLinkString::CalcStringWidth() {
    float width = 0.0f;
    K_GUARD_BEGIN
    if (!m_bParsed) {
        CalcString();
        // Fresh records have no measured width or starting phase yet, so a parse forces a new
        // measuring.
        m_bMeasured = 0;
    }
    if (!m_bMeasured) {
        m_bMeasured = 1;
        const uint8_t start = m_fFadeInTime > 0.0f ? eHyperLinkChar_FadeIn : eHyperLinkChar_Shown;
        for (SHyperLinkChar* c : m_vChars) {
            if (g_KRenderInterface) {
                // The line height set by the caller is a minimum: it grows to the tallest font
                // used in the text and does not shrink again.
                m_nLineHeight = std::max(m_nLineHeight, int32_t(g_KRenderInterface->GetFontHeight(c->m_nFontSize, 0)));
                c->m_fWidth = g_KRenderInterface->CalcTextWidth(c->m_szText, c->m_nFontSize, 0);
            }
            c->m_byPhase = start;
        }
    }
    for (SHyperLinkLine& line : m_vLines) {
        float sum = 0.0f;
        for (int32_t j = line.m_nFirst; j < line.m_nEnd && j < m_vChars.Num(); ++j) sum += m_vChars[j]->m_fWidth;
        line.m_nWidth = int32_t(sum);
        width = std::max(width, float(line.m_nWidth));
    }
    for (SHyperLinkLine& line : m_vLines) {
        // With a widest line of 200 and this line at 120, alignment 1 gives an offset of 80
        // (right) and 4 gives 40 (centre).
        switch (m_nAlignment) {
            case 1: line.m_nX = int32_t(width - float(line.m_nWidth)); break;
            case 4: line.m_nX = int32_t((width - float(line.m_nWidth)) * 0.5f); break;
            default: line.m_nX = 0; break;
        }
    }
    m_nWidth = int32_t(width);
    m_nHeight = m_vLines.Num() * m_nLineHeight;
    K_GUARD_END(u"CHyperLinkString::CalcStringWidth")
    return width;
}

// Here y is the row of the last line, and earlier lines are stacked above it. Empty text returns
// early, which is why IsOver and IsWaitInput treat it separately.
void CHyperLinkString::DrawString(float dt, int32_t x, int32_t y) {
    K_GUARD_BEGIN
    if (!m_bParsed || !m_bMeasured) CalcStringWidth();
    const int32_t count = m_vChars.Num();
    if (count == 0) return;

    // Reveal.
    if (m_fShowInterval > 0.0f) {
        const float interval = m_bFast ? m_fShowInterval / 5.0f : m_fShowInterval;
        // Time left over from whole steps is carried to the next frame, so the pace does not
        // depend on the frame rate. With an interval of 0.1 and a dt of 0.25, two characters
        // appear and 0.05 is kept.
        m_fRevealRemainder += dt;
        int32_t k = int32_t(m_fRevealRemainder / interval);
        k = std::clamp(k, 0, std::max(count - m_nShown, 0));
        m_nShown += k;
        m_fRevealRemainder -= interval * float(k);
    } else {
        m_nShown = count;
    }

    int32_t screenW = 0, screenH = 0;
    GetBackBufferSize(screenW, screenH);
    // Lines wider than this wrap on the screen; never below one pixel.
    const int32_t wrapWidth = std::max(screenW - 200, 1);
    const int32_t lineCount = m_vLines.Num();
    for (int32_t i = 0; i < lineCount; ++i) {
        const SHyperLinkLine& line = m_vLines[i];
        // Line ranges ascend, so once one line has nothing revealed, the lines after it have
        // nothing either.
        if (line.m_nFirst >= m_nShown) break;
        float penX = line.m_nWidth > screenW - 200 ? 100.0f : float(line.m_nX + x);
        int32_t lineY = y - (lineCount - i - 1) * m_nLineHeight;
        // Room is made for the extra rows that this line and the later ones wrap into. On a screen
        // 1000 wide wrapWidth is 800, so a line of 1700 moves the start up by two rows.
        for (int32_t m = i; m < lineCount; ++m) lineY -= (m_vLines[m].m_nWidth / wrapWidth) * m_nLineHeight;

        for (int32_t j = line.m_nFirst; j < line.m_nEnd && j < m_nShown && j < count; ++j) {
            SHyperLinkChar* c = m_vChars[j];
            if (c->m_byPhase == eHyperLinkChar_Gone) {
                c->m_byDrawAlpha = 0;
            } else {
                c->m_fAge += dt;
                float factor = 1.0f;
                switch (c->m_byPhase) {
                    case eHyperLinkChar_FadeIn:
                        factor = m_fFadeInTime > 0.0f ? c->m_fAge / m_fFadeInTime : 1.0f;
                        if (factor >= 1.0f) {
                            factor = 1.0f;
                            c->m_byPhase = eHyperLinkChar_Shown;
                        }
                        break;
                    case eHyperLinkChar_Shown:
                        if (m_bAllShown) {
                            if (c->m_fAge >= m_fKeepTime) {
                                // Taking dt back freezes the age just short of m_fKeepTime. If it
                                // ran on during the wait, the fade-out below would start part-way
                                // through or already finished after the release.
                                if (m_bWaitInput && !m_bReleased) {
                                    c->m_fAge -= dt;  // held until the player clicks
                                } else {
                                    c->m_byPhase = m_fFadeOutTime > 0.0f ? eHyperLinkChar_FadeOut : eHyperLinkChar_Gone;
                                }
                            }
                        } else if (j == count - 1) {
                            // The last character has finished appearing, so the ages restart to
                            // time the hold. Character k starts at minus k times the stagger: with
                            // a stagger of 0.05 and a keep time of 2, character 10 leaves after
                            // 2.5 seconds.
                            m_bAllShown = 1;
                            for (int32_t k = 0; k < count; ++k) m_vChars[k]->m_fAge = -float(k) * m_fHideStagger;
                        }
                        break;
                    case eHyperLinkChar_FadeOut:
                        // The age still includes the hold, so m_fKeepTime is subtracted. With a
                        // keep time of 2 and a fade of 1, age 2.25 gives a factor of 0.75.
                        factor = m_fFadeOutTime > 0.0f ? 1.0f - (c->m_fAge - m_fKeepTime) / m_fFadeOutTime : 0.0f;
                        if (factor <= 0.0f) {
                            factor = 0.0f;
                            c->m_byPhase = eHyperLinkChar_Gone;
                        }
                        break;
                    default: break;
                }
                factor = std::clamp(factor, 0.0f, 1.0f);  // a restarted (negative) age never makes a wild alpha
                c->m_byDrawAlpha = uint8_t(int32_t(float(c->m_byAlpha) * factor));
            }
            if (g_KRenderInterface) {
                const KColor colour(c->m_byDrawAlpha, c->m_byRed, c->m_byGreen, c->m_byBlue);
                // Smaller fonts are pushed down by the difference in height, so mixed sizes on one
                // row share a bottom edge.
                const int32_t top =
                    m_nLineHeight - int32_t(g_KRenderInterface->GetFontHeight(c->m_nFontSize, 0)) + lineY;
                g_KRenderInterface->DrawText(int32_t(penX), top, c->m_szText, &colour, int32_t(c->m_byEffect), 0,
                                             c->m_nFontSize);
            }
            // Characters that are gone still advance the pen, so the remaining ones do not shift
            // while the text disappears.
            penX += c->m_fWidth;
            if (penX > float(screenW - 100)) {
                penX = 100.0f;
                lineY += m_nLineHeight;
            }
        }
    }
    K_GUARD_END(u"CHyperLinkString::DrawString")
}

// Checks only the last character, which goes last when the stagger is positive. A string with no
// records, whether empty or not yet parsed, counts as over.
int CHyperLinkString::IsOver() const {
    K_GUARD_BEGIN
    const int32_t count = m_vChars.Num();
    if (count == 0) return 1;
    return m_nShown >= count && m_vChars[count - 1]->m_byPhase == eHyperLinkChar_Gone ? 1 : 0;
    K_GUARD_END(u"CHyperLinkString::IsOver")
}

// True from the moment the last character is fully shown until the release. Empty text that is set
// to wait also waits for its click.
int CHyperLinkString::IsWaitInput() const {
    K_GUARD_BEGIN
    return m_bWaitInput && !m_bReleased && (m_bAllShown || m_vChars.Num() == 0) ? 1 : 0;
    K_GUARD_END(u"CHyperLinkString::IsWaitInput")
}
