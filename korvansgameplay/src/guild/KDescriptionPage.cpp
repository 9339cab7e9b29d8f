// KDescriptionPage: a country war's description text.
#include "guild/KDescriptionPage.h"

#include <algorithm>
#include <vector>

#include "guild/GuildSetupSupport.h"
#include "base/CountryWarHooks.h"
#include "core/KException.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"

// Shows the description text of one country war in a text box with a scroll bar. InitWindow picks
// the box and the bar out of the layout's children, and showing the page refills the box for the
// key in m_byDescriptionKey. A refill and a wheel step both end in OnScrollBarNotify, which moves
// the text and asks for a redraw. Scroll positions count lines, from 0 at the top to
// ScrollRange().
IMPLEMENT_KRUNTIME_CLASS(KDescriptionPage, KPropertyPageBase, 0)

using namespace social_wire;

void KDescriptionPage::class_PropertiesSetup() {}

void KDescriptionPage::Destroy() {
    K_GUARD_BEGIN
    m_pTextBox = nullptr;
    m_pKeptChild = nullptr;
    m_pScrollBar = nullptr;
    KPropertyPageBase::Destroy();
    K_GUARD_END(u"KDescriptionPage::Destroy")
}

void KDescriptionPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // Children are known by their place in the layout alone, so a reordered layout binds the wrong
    // windows. A missing child leaves a null pointer, which the methods below test for.
    m_pTextBox = count > 0 ? As<KRichEditorBase>(m_vecChild[0]) : nullptr;
    m_pKeptChild = count > 1 ? m_vecChild[1] : nullptr;
    m_pScrollBar = count > 2 ? As<KScrollBarBase>(m_vecChild[2]) : nullptr;
    if (count < 3) Log(LOG_WARNING, u"KDescriptionPage::InitWindow() the layout gives %d of 3 children\n", count);
    K_GUARD_END(u"KDescriptionPage::InitWindow")
}

int KDescriptionPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    if (shown) ShowCountryWarDescription(m_byDescriptionKey);
    return result;
    K_GUARD_END(u"KDescriptionPage::OnShowWindow")
}

// The number of lines that do not fit: three lines more than kShownLines give 3, and a text that
// fits gives 0.
int32_t KDescriptionPage::ScrollRange() const {
    K_GUARD_BEGIN
    return m_pTextBox ? std::max(m_pTextBox->GetLineCount() - kShownLines, 0) : 0;
    K_GUARD_END(u"KDescriptionPage::ScrollRange")
}

void KDescriptionPage::ShowCountryWarDescription(uint8_t key) {
    K_GUARD_BEGIN
    if (!m_pTextBox) return;
    m_pTextBox->ClearData(1);
    // The old text is already gone here, so a key without an entry shows an empty box and not the
    // preceding war's text.
    const std::vector<KBasicString>* lines = SCountryWarHooks::Comment(key);
    if (!lines) return;
    const KColor white{255, 255, 255, 255};
    for (const KBasicString& line : *lines) m_pTextBox->AddParagraph(line, white, 0, 0);
    if (m_pScrollBar) {
        // The range has to be taken after the paragraphs are added, because ScrollRange counts the
        // lines now in the box.
        m_pScrollBar->SetRange(ScrollRange());
        m_pScrollBar->SetPosition(0);
    }
    // Called even without a bar, so the new text still starts at its first line.
    OnScrollBarNotify(0);
    K_GUARD_END(u"KDescriptionPage::ShowCountryWarDescription")
}

void KDescriptionPage::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pTextBox) m_pTextBox->SetCurrentPos(position);
    OnDirtyNotify();
    K_GUARD_END(u"KDescriptionPage::OnScrollBarNotify")
}

int KDescriptionPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFFu) != 13 || param == 0 || !m_pScrollBar) return 0;
    const int32_t position = m_pScrollBar->GetPosition();
    // The wheel stops at the bar's own range, which a key without an entry
    // leaves as the last description set it.
    const int32_t range = std::max(m_pScrollBar->m_nRange, 0);
    // Just the sign of param counts, so each call moves one line. At position 5 of range 5 a
    // negative param stays at 5, and at position 0 a positive one stays at 0.
    const int32_t next = param < 0 ? std::min(position + 1, range) : std::max(position - 1, 0);
    m_pScrollBar->SetPosition(next);
    OnScrollBarNotify(next);
    return 0;
    K_GUARD_END(u"KDescriptionPage::OnCommand")
}

void KDescriptionPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The back picture over the castle-attack window, in the cache pass,
    // whether or not the page holds the key focus.
    if (mode == 1 && m_pSpellTile && m_pSpellTile->Count() > 0) {
        const int32_t width = m_pParent ? m_pParent->m_nWidth : m_nWidth;
        const int32_t height = m_pParent ? m_pParent->m_nHeight : m_nHeight;
        m_pSpellTile->DrawSpellTile(float(origin.x), float(origin.y), float(width), float(height), 1.0f, 1.0f, 0,
                                    KColor{GetAlphaLevel(0), 255, 255, 255}, 1, -1, 1);
    }
    // The base draws after the picture, so that the picture does not cover the text.
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KDescriptionPage::RenderWindow")
}
