/*
 * Groups radio buttons so that one is chosen at a time, and can draw a frame round them. The
 * layout creates the buttons as child windows. A click arrives in OnCommand with the button's ID,
 * which is turned into an index, selected and reported to the parent. Drawing leaves a gap in the
 * frame where the title stands.
 */
#include "ui/KRadioButtonBox.h"

#include <tinyxml.h>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "render/KRenderInterface.h"
#include "ui/KCheckBox.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KRadioButtonBox, KWindowBase, 0)

namespace {
constexpr int kRadioBoxLogCategory = 13;
}  // namespace

void KRadioButtonBox::class_PropertiesSetup() {}

// Returns the first match or -1, so with repeated IDs the later button cannot be chosen by a
// click.
int32_t KRadioButtonBox::FindItemByID(uint16_t id) const {
    for (int32_t i = 0; i < m_vecItem.Count(); ++i)
        if (m_vecItem[i] && m_vecItem[i]->m_wID == id) return i;
    return -1;
}

// The strict form: an index out of range is logged and treated as fatal, whereas SetNowSelectIndex
// ignores it.
void KRadioButtonBox::SetSelectIndex(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= m_vecItem.Count()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kRadioBoxLogCategory,
                                            u"KRadioButtonBox::SetSelectIndex() nIndex out of range!! nIndex = %x\n",
                                            index);
        K_FATAL_ASSERT(u"KRadioButtonBox", 364, u"");
    }
    SetNowSelectIndex(index);
    K_GUARD_END(u"KRadioButtonBox::SetSelectIndex")
}

void KRadioButtonBox::SetNowSelectIndex(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= m_vecItem.Count()) return;
    // All buttons are unchecked first, so at most one stays checked whatever their states were
    // before.
    for (KRadioButton* item : m_vecItem)
        if (item) item->SetCheck(0);
    if (m_vecItem[index]) m_vecItem[index]->SetCheck(1);
    m_nSelectIndex = index;
    K_GUARD_END(u"KRadioButtonBox::SetNowSelectIndex")
}

int KRadioButtonBox::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != KRadioButton::kClickCommand) return 0;
    // The button's ID travels in the upper 16 bits of param: 0x00030000 means ID 3.
    const uint16_t id = uint16_t((uintptr_t(param) >> 16) & 0xFFFF);
    const int32_t index = FindItemByID(id);
    if (index < 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kRadioBoxLogCategory,
                                            u"KRadioButtonBox: no radio button carries ID %d; the click is ignored\n",
                                            int32_t(id));
        return 1;
    }
    SetSelectIndex(index);
    // The parent gets the box ID in the upper half and the index in the lower: box 7 with index 2
    // sends 0x00070002. The selection is already changed when it hears of it.
    if (m_pParent) m_pParent->OnCommand(kChoiceCommand, intptr_t((uint32_t(m_wBoxID) << 16) + uint32_t(index)));
    return 1;
    K_GUARD_END(u"KRadioButtonBox::OnCommand")
}

// Drops this box's own cached state, then passes the notice up so that the windows above can do
// the same.
int KRadioButtonBox::OnDirtyNotify() {
    m_bCached = 0;
    return m_pParent ? m_pParent->OnDirtyNotify() : 0;
}

void KRadioButtonBox::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KWindowBase::RenderWindow(origin, mode);
    // The frame is left out when drawing into a cache with mode 1, and comes after the base class
    // so that it lies on top.
    if (mode == 1 || !m_bShowOutLine || !g_KRenderInterface) return;
    // The points are built at each drawing because they hold screen positions, which change when
    // the window moves.
    m_vecOutLine.Resize(0);
    const float x = float(origin.x + m_nX), y = float(origin.y + m_nY);
    const float w = float(m_nWidth), h = float(m_nHeight);
    auto point = [&](float px, float py) { m_vecOutLine.PushBack(KVector3{px, py, 0.0f}); };
    const SStaticText* title = m_vecStaticText.Count() > 0 ? m_vecStaticText[0] : nullptr;
    if (title && !title->m_strText.IsEmpty()) {
        const float fontHeight = g_KRenderInterface->GetFontHeight(14, 0);
        const float titleWidth = g_KRenderInterface->CalcTextWidth(title->m_strText.c_str(), 14, 0);
        const float lineY = y + float(title->m_nY) + fontHeight * 0.5f;
        // The line starts at the title's left edge, runs round the box and ends at the title's
        // right edge. With x 100, a title offset of 10 and a title 40 wide, the top stays open
        // from 110 to 150.
        point(x + float(title->m_nX), lineY);
        point(x, lineY);
        point(x, y + h);
        point(x + w, y + h);
        point(x + w, lineY);
        point(x + float(title->m_nX) + titleWidth, lineY);
    } else {
        point(x, y);
        point(x + w, y);
        point(x + w, y + h);
        point(x, y + h);
        point(x, y);
    }
    g_KRenderInterface->Draw2DLine(&m_OutLineColor, m_vecOutLine, 3);
    K_GUARD_END(u"KRadioButtonBox::RenderWindow")
}

// Reads the keys itself and does not call the base class version. The box's size comes first,
// because the buttons' positions are checked against it.
int KRadioButtonBox::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    LayoutReadWindowSize(this, element);
    int32_t v = 0;
    XMLSetCutPicProperties(this, m_pSpellTile->m_nCurPic, element);
    LayoutReadWindowTitle(this, element);
    LayoutReadWindowParameters(this, element);
    for (TiXmlElement* child = element->FirstChildElement("Child"); child;
         child = child->NextSiblingElement("Child")) {
        KBasicString kind;
        if (!LayoutReadText(child, "Kind", kind) || !(kind == u"KRadioButton")) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kRadioBoxLogCategory,
                                                u"KRadioButtonBox: a \"Child\" of kind \"%s\" is not a radio button; "
                                                u"skipped\n",
                                                kind.c_str());
            continue;
        }
        auto* button = static_cast<KRadioButton*>(AddClientWindow(u"KRadioButton", 0));
        if (!button) continue;
        button->XMLSetProperties(child);
        button->InitWindow();
        const int32_t position = m_vecItem.Count();
        if (button->m_wID == KRadioButton::kNoID) {
            // A button without an ID gets its position, so the third button gets ID 2.
            button->m_wID = uint16_t(position);
        } else if (FindItemByID(button->m_wID) >= 0) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kRadioBoxLogCategory,
                                                u"KRadioButtonBox: radio button %d repeats ID %d; clicks choose the "
                                                u"first\n",
                                                position, int32_t(button->m_wID));
        }
        AddRadioButton(button);
        // Repeated after each button, so the first one stays selected even if a later button's
        // layout checks it.
        SetSelectIndex(0);
        // A button placed beyond the box's right or bottom edge would be out of sight, so it goes
        // to the top left corner.
        if (button->m_nX > m_nWidth || button->m_nY > m_nHeight) button->MoveTo(0, 0, 0);
    }
    LayoutReadWindowPlacement(this, element, true);
    if (LayoutReadInt(element, "IsShowOutLine", v)) m_bShowOutLine = v;
    // A missing colour key resets that part to 0, unlike IsShowOutLine, which keeps its value when
    // absent.
    m_OutLineColor.r = LayoutReadInt(element, "OutLineColorR", v) ? uint8_t(v) : 0;
    m_OutLineColor.g = LayoutReadInt(element, "OutLineColorG", v) ? uint8_t(v) : 0;
    m_OutLineColor.b = LayoutReadInt(element, "OutLineColorB", v) ? uint8_t(v) : 0;
    return 1;
    K_GUARD_END(u"KRadioButtonBox::XMLSetProperties")
}
