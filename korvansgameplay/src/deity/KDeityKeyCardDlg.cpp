/*
 * Shared behaviour of the key card dialogs, written once as a template over the dialog's base
 * class. BindKeyCard turns children at fixed positions into typed pointers, OnUpdate redraws the
 * parts named by a bit mask, and the scroll and wheel handlers move the text view. Tips are built
 * in one member object that is handed out by pointer. Parts missing from a layout stay null, so
 * the binding has to run before the other handlers have anything to work on.
 */
#include "deity/KDeityKeyCardDlg.h"

#include "core/KException.h"
#include "deity/KDeityKeySubLine.h"
#include "deity/PlayerDeityState.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"

namespace dkw = DeityKeyWindows;

// An index past the last child gives null, which the dynamic_casts in BindKeyCard pass on as null.
// There is no lower bound check, so the index must not be negative.
template <class Base>
KWindowBase* KDeityKeyCardDlg<Base>::Child(int32_t index) const {
    K_GUARD_BEGIN
    return index < this->m_vecChild.Count() ? this->m_vecChild[index] : nullptr;
    K_GUARD_END(u"KDeityKeyCardDlg::Child")
}

template <class Base>
void KDeityKeyCardDlg<Base>::BindKeyCard(bool ownLinePictures) {
    K_GUARD_BEGIN
    m_pTextScroll = dynamic_cast<KScrollBarBase*>(Child(3));
    m_pKeyPicture = dynamic_cast<KItemPicture*>(Child(4));
    m_Lines.Bind(this, 5, 16, ownLinePictures);
    m_pTextView = dynamic_cast<KRichEditorBase*>(Child(15));
    m_pLevelLabel = dynamic_cast<KLabel*>(Child(24));
    m_pNameWindow = Child(25);
    m_pChild26 = Child(26);
    m_pMainBar = Child(27);
    K_GUARD_END(u"KDeityKeyCardDlg::BindKeyCard")
}

// The bits are independent: mask 3 refreshes the element and function lines but not the level.
// AfterKeyUpdate and the redraw request run for every mask, even 0.
template <class Base>
void KDeityKeyCardDlg<Base>::OnUpdate(int32_t mask) {
    K_GUARD_BEGIN
    if (mask & 1) UpdateElementDeityKeyInfo();
    if (mask & 2) UpdateFunctionDeityKeyInfo();
    if (mask & 4) UpdateDeityKeyLev();
    AfterKeyUpdate();
    this->OnDirtyNotify();
    K_GUARD_END(u"KDeityKeyCardDlg::OnUpdate")
}

template <class Base>
void KDeityKeyCardDlg<Base>::UpdateElementDeityKeyInfo() {
    K_GUARD_BEGIN
    m_Lines.Refresh(true);
    K_GUARD_END(u"KDeityKeyCardDlg::UpdateElementDeityKeyInfo")
}

template <class Base>
void KDeityKeyCardDlg<Base>::UpdateFunctionDeityKeyInfo() {
    K_GUARD_BEGIN
    m_Lines.Refresh(false);
    K_GUARD_END(u"KDeityKeyCardDlg::UpdateFunctionDeityKeyInfo")
}

template <class Base>
int KDeityKeyCardDlg<Base>::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (dkw::IsKeyChoice(command, param)) OnSelectMainDeityKey(int32_t(param));
    return 0;
    K_GUARD_END(u"KDeityKeyCardDlg::OnCommand")
}

template <class Base>
void KDeityKeyCardDlg<Base>::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nTextFirstLine = position;
    if (m_pTextView) m_pTextView->SetCurrentPos(position);
    K_GUARD_END(u"KDeityKeyCardDlg::OnScrollBarNotify")
}

// The scroll bar is read back only after WheelScroll reports a move, so the text view follows the
// bar's resulting position rather than the raw delta. The wheel counts as handled either way.
template <class Base>
int KDeityKeyCardDlg<Base>::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (dkw::WheelScroll(m_pTextScroll, delta)) OnScrollBarNotify(m_pTextScroll->GetPosition());
    return 1;
    K_GUARD_END(u"KDeityKeyCardDlg::OnMouseWheel")
}

template <class Base>
int KDeityKeyCardDlg<Base>::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = Base::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        OnKeyWindowShown();
    } else {
        dkw::HideTipOf(this);
        dkw::ReturnToStateWindow(this->GetDialogKind());
    }
    return result;
    K_GUARD_END(u"KDeityKeyCardDlg::OnShowWindow")
}

// Returns 0 when a tip was supplied and 1 when there is none. The caller gets a pointer to m_Tip,
// which the next query clears and refills, so it must not be kept.
template <class Base>
int KDeityKeyCardDlg<Base>::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                         int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_Tip.Clear();
    if (index == -1) {
        const int32_t id = m_Lines.HoveredKey(hovered);
        SDeityKeyAttr* attr = dkw::KeyAttr(id);
        const SDeityKeyData* key = LineTipShowsExp() ? dkw::HeldKey(id) : nullptr;
        // When the line tip shows experience the key must also be held; otherwise its attributes
        // alone are enough and the value after the name is left out.
        if (!attr || (LineTipShowsExp() && !key)) return 1;
        m_Tip.AddNewLineTipString(attr->strName, dkw::kTipLineWidth, 0, dkw::kNameColour, 0, 0);
        if (key)
            m_Tip.AddTipString(KBasicString(u" ") + dkw::ExpValue(*key), dkw::kTipLineWidth, 0, dkw::kValueColour, 0,
                               0);
        m_Tip.AddNewLineTipString(attr->strText, dkw::kTipLineWidth, 0, dkw::kWhite, 0, 0);
    } else if (index == kExpTipIndex) {
        const SDeityKeyData* key = dkw::HeldKey(m_nChosenKey);
        if (!key) return 1;
        dkw::AddExpTip(m_Tip, *key);
    } else {
        return OtherTipData(hovered, data, startMode, direction, index);
    }
    if (data) *data = &m_Tip;
    return 0;
    K_GUARD_END(u"KDeityKeyCardDlg::QueryTipData")
}

template <class Base>
void KDeityKeyCardDlg<Base>::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    Base::RenderWindow(origin, mode);
    K_GUARD_END(u"KDeityKeyCardDlg::RenderWindow")
}

// The member bodies live in this source file, so each base class in use needs its own
// instantiation here; another base without one would fail to link.
template class KDeityKeyCardDlg<KDialogBase>;
template class KDeityKeyCardDlg<KOrvanInputItemBaseDlg>;
