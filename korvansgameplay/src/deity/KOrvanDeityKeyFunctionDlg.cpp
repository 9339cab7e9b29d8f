/*
 * Lets the player join a function key to an element key, or take one out again, with diagrams,
 * beams, a cost and a confirmation box. A clicked line sets one of two selected ids, where -1
 * stands for no selection, and the refresh methods derive diagrams, clickable lines, buttons and
 * cost from those ids, the mode flag and the held keys. A button press checks gold and opens a
 * box, whose static callback finds the window again and sends the request. A reported result
 * starts a busy period that blocks input until TickWindow ends it with a refresh. The beams are
 * emitters placed from the window position, so the code has to end them on hiding and place them
 * again on moving.
 */
#include "deity/KOrvanDeityKeyFunctionDlg.h"

#include <algorithm>

#include "base/DeityKeyWindowHooks.h"
#include "base/KPlayerFace.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "deity/DeityKeyWindowSupport.h"
#include "deity/KDeityKeySubLine.h"
#include "deity/PlayerDeityState.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanDeityKeyDiagram, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanDeityKeyFunctionDlg, KDialogBase, 0)

namespace dkw = DeityKeyWindows;

namespace {

constexpr int32_t kFunctionLogCategory = 13;

// Beam start and end points, relative to the window's top-left corner.
constexpr int32_t kBeamPoints[KOrvanDeityKeyFunctionDlg::kBeams][4] = {
    {287, 355, 316, 311}, {287, 384, 316, 419}, {261, 384, 232, 419}, {261, 355, 232, 311}, {258, 157, 292, 157}};

// Only the upper bound is tested, so the index must not be negative. A layout with too few
// children gives null instead of reading past the list.
KWindowBase* ChildAt(KWindowBase* window, int32_t index) {
    return index < window->m_vecChild.Count() ? window->m_vecChild[index] : nullptr;
}

// dynamic_cast gives null both for a missing child and for a child of another class. Members
// filled through this helper can therefore be null, and their users test for that.
template <class T>
T* ChildAs(KWindowBase* window, int32_t index) {
    return dynamic_cast<T*>(ChildAt(window, index));
}

// The number of "\n" marks (backslash, n) in a description.
int32_t BreakMarks(const KBasicString& text) {
    const std::u16string_view view = text.View();
    int32_t count = 0;
    // The bound is written as i + 1 < size because size() - 1 would wrap round to a huge number on
    // an empty text.
    for (size_t i = 0; i + 1 < view.size(); ++i)
        if (view[i] == u'\\' && view[i + 1] == u'n') ++count;
    return count;
}

void SetLabel(KLabel* label, const KBasicString& text) {
    if (label) label->SetText(text);
}

// The longest 64-bit value, the most negative one, needs 20 characters and a terminator, so 32
// leaves room.
KBasicString Decimal(int64_t value) {
    char16_t out[32] = {};
    FormatWideString(out, u"%lld", static_cast<long long>(value));
    return KBasicString(out);
}

}  // namespace

// ---- the diagram -------------------------------------------------------------

void KOrvanDeityKeyDiagram::class_PropertiesSetup() {}

// The children are found by position, so the order in the window layout must stay picture,
// description, level.
void KOrvanDeityKeyDiagram::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    m_pPicture = ChildAs<KItemPicture>(this, 0);
    m_pDescription = ChildAt(this, 1);
    m_pLevel = ChildAs<KLabel>(this, 2);
    K_GUARD_END(u"KOrvanDeityKeyDiagram::InitWindow")
}

// The diagram is unhidden whatever the id is. With an id that is not held, such as the -1
// TickWindow passes, the diagram itself stays visible while its three children are hidden.
void KOrvanDeityKeyDiagram::SetKey(int32_t id) {
    K_GUARD_BEGIN
    m_nKeyID = id;
    UpdateDeityKeyDescribeUI(id);
    m_bHidden = 0;
    K_GUARD_END(u"KOrvanDeityKeyDiagram::SetKey")
}

void KOrvanDeityKeyDiagram::UpdateDeityKeyDescribeUI(int32_t id) {
    K_GUARD_BEGIN
    const SDeityKeyData* key = dkw::HeldKey(id);
    SDeityKeyAttr* attr = dkw::KeyAttr(id);
    // There are three cases: a held key with attributes shows the children, a key that is not held
    // hides them, and a held key without attributes leaves their visibility as it was. The level
    // text is refreshed in each case.
    if (key && attr) {
        if (m_pPicture) m_pPicture->SetItemPic(dkw::KeyPictureName(*attr), 0);
        dkw::Show(m_pPicture, true);
        dkw::Show(m_pDescription, true);
        dkw::Show(m_pLevel, true);
    } else if (!key) {
        dkw::Show(m_pPicture, false);
        dkw::Show(m_pDescription, false);
        dkw::Show(m_pLevel, false);
    }
    UpdateDeityKeyLev(id);
    K_GUARD_END(u"KOrvanDeityKeyDiagram::UpdateDeityKeyDescribeUI")
}

void KOrvanDeityKeyDiagram::UpdateDeityKeyLev(int32_t id) {
    K_GUARD_BEGIN
    const SDeityKeyData* key = dkw::HeldKey(id);
    KBasicString level;
    if (key) {
        level = dkw::Formatted(kLevelFormat, int32_t(key->byKeyLev));
        // The name is kept for QueryTipData, which has no key id of its own to look it up with. It
        // keeps its earlier value when the key is not held or has no attributes.
        if (SDeityKeyAttr* attr = dkw::KeyAttr(id)) m_strKeyName = attr->strName;
        // The text number is a base chosen by the kind of key plus the key id, so element key 3
        // uses kElementDescription + 3. The description texts must therefore be numbered in key id
        // order.
        const uint32_t description = uint32_t(dkw::IsFunctionKey(id) ? kFunctionDescription : kElementDescription) + uint32_t(id);
        const KBasicString text = dkw::UIText(description);
        if (m_pDescription) m_pDescription->SetStaticText(text, 0);
        // The level label sits below the description and moves down 15 for each break mark. A text
        // with two marks puts it at 71 + 15 * 2 = 101.
        if (m_pLevel) m_pLevel->MoveToY(71 + 15 * BreakMarks(text), 0);
    } else {
        level = dkw::Text(kNoLevel);
    }
    SetLabel(m_pLevel, level);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanDeityKeyDiagram::UpdateDeityKeyLev")
}

// Returns 0 when a tip is offered and 1 when there is none; here only index 0 has one. The caller
// receives a pointer to the member m_Tip, whose content lasts until the next query clears it.
int KOrvanDeityKeyDiagram::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode,
                                        int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_Tip.Clear();
    if (index != 0) return 1;
    m_Tip.AddNewLineTipString(m_strKeyName, dkw::kTipLineWidth, 0, dkw::kWhite, 0, 0);
    if (data) *data = &m_Tip;
    return 0;
    K_GUARD_END(u"KOrvanDeityKeyDiagram::QueryTipData")
}

// ---- the window: building ------------------------------------------------------

KOrvanDeityKeyFunctionDlg::~KOrvanDeityKeyFunctionDlg() noexcept(false) = default;

void KOrvanDeityKeyFunctionDlg::class_PropertiesSetup() {}

// Gives null when no window of this kind is found, so callers test the result before using it.
KOrvanDeityKeyFunctionDlg* KOrvanDeityKeyFunctionDlg::Find() {
    return KWindowManager::Find<KOrvanDeityKeyFunctionDlg>(kKind);
}

void KOrvanDeityKeyFunctionDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    // The later loops rely on unset slots being null. This has to run before InitWindow, as it
    // would otherwise wipe the lines and captions found there.
    std::fill(std::begin(m_apElementLine), std::end(m_apElementLine), nullptr);
    std::fill(std::begin(m_apFunctionLine), std::end(m_apFunctionLine), nullptr);
    std::fill(std::begin(m_apCaption), std::end(m_apCaption), nullptr);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::Init")
}

void KOrvanDeityKeyFunctionDlg::Destroy() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kComposedDiagrams; ++i) {
        // The emitters are ended while the window still exists, before the base class tears it
        // down.
        m_aBeam[i].Effect.DestroyEmitter(true);
        m_aBeam[i].Effect = SEmitterInfo();
    }
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::Destroy")
}

// Binds members to children by fixed position, so a child added to or removed from the middle of
// the layout shifts the numbers that follow. The function lines start at child 4, the element
// lines at 14 and the diagrams at 23.
void KOrvanDeityKeyFunctionDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pCloseBtn = ChildAs<KButtonBase>(this, 0);
    m_pComposeBtn = ChildAs<KButtonBase>(this, 1);
    m_pDisComposeBtn = ChildAs<KButtonBase>(this, 2);
    m_pChild3 = ChildAt(this, 3);
    // The handlers capture the bare this pointer, so they may run only while this window exists.
    BindClick(m_pCloseBtn, [this] { OnCancel(); });
    BindClick(m_pComposeBtn, [this] { OnComposeDeityKey(); });
    BindClick(m_pDisComposeBtn, [this] { OnDisComposeDeityKey(); });
    for (int32_t i = 0; i < dkw::kFunctionKeys; ++i) {
        m_apFunctionLine[i] = ChildAs<KDeityKeySubLine>(this, 4 + i);
        // Line i stands for key kFirstFunctionKey + i, and FunctionLine and QueryTipData do the
        // same sum backwards. The three must agree.
        if (m_apFunctionLine[i]) m_apFunctionLine[i]->Init(dkw::KeyAttr(dkw::kFirstFunctionKey + i));
    }
    for (int32_t i = 0; i < dkw::kElementKeys; ++i) {
        m_apElementLine[i] = ChildAs<KDeityKeySubLine>(this, 14 + i);
        // Element key ids start at 1, so slot 0 is key 1. That leaves 0 free to mean "not
        // composed" in byComposeTo and "no line found" in QueryTipData.
        if (m_apElementLine[i]) m_apElementLine[i]->Init(dkw::KeyAttr(1 + i));
    }
    m_pCentrePicture = ChildAt(this, 22);
    for (int32_t i = 0; i < kDiagrams; ++i) m_apDiagram[i] = ChildAs<KOrvanDeityKeyDiagram>(this, 23 + i);
    m_pComposeModeChild = ChildAt(this, 30);
    m_pDisComposeModeChild = ChildAt(this, 31);
    m_pChild32 = ChildAt(this, 32);
    m_pChild33 = ChildAt(this, 33);
    m_pChild34 = ChildAt(this, 34);
    m_pRemainText = ChildAt(this, 35);
    m_pCostFrame = ChildAt(this, 36);
    m_pCostCaption = ChildAt(this, 37);
    m_pCostAmount = ChildAs<KLabel>(this, 38);
    m_pGoldAmount = ChildAs<KLabel>(this, 39);
    // The array holds element captions first and function captions after them, while the layout
    // has them the other way round, at children 50 and 40. Drawing and GetDrawnTexts follow the
    // array order.
    for (int32_t i = 0; i < dkw::kFunctionKeys; ++i) m_apCaption[dkw::kElementKeys + i] = ChildAt(this, 40 + i);
    for (int32_t i = 0; i < dkw::kElementKeys; ++i) m_apCaption[i] = ChildAt(this, 50 + i);
    for (int32_t i = 0; i < kBeams; ++i) {
        m_aBeam[i].nStartX = kBeamPoints[i][0];
        m_aBeam[i].nStartY = kBeamPoints[i][1];
        m_aBeam[i].nEndX = kBeamPoints[i][2];
        m_aBeam[i].nEndY = kBeamPoints[i][3];
    }
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::InitWindow")
}

// An id outside the element range, such as -1 or a function key, gives null. This lets callers
// pass the id of any held key and skip those of the other kind.
KDeityKeySubLine* KOrvanDeityKeyFunctionDlg::ElementLine(int32_t id) const {
    K_GUARD_BEGIN
    return dkw::IsElementKey(id) ? m_apElementLine[id - 1] : nullptr;
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::ElementLine")
}

KDeityKeySubLine* KOrvanDeityKeyFunctionDlg::FunctionLine(int32_t id) const {
    K_GUARD_BEGIN
    return dkw::IsFunctionKey(id) ? m_apFunctionLine[id - dkw::kFirstFunctionKey] : nullptr;
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::FunctionLine")
}

// Caps the count because callers use it to index both the beams and the diagrams from slot 3 on.
// More composed keys than diagrams are logged and the surplus is not drawn.
int32_t KOrvanDeityKeyFunctionDlg::ShownComposedCount(int32_t elementKey) const {
    K_GUARD_BEGIN
    const int32_t count = dkw::ComposedCount(elementKey);
    if (count > kComposedDiagrams)
        CLogManager::Instance()->LogMessage(LOG_WARNING, kFunctionLogCategory,
                                            u"KOrvanDeityKeyFunctionDlg: key %d holds %d composed keys, %d shown\n",
                                            elementKey, count, kComposedDiagrams);
    return std::min(count, kComposedDiagrams);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::ShownComposedCount")
}

// The cost grows with the key's level: level 5 gives (5 + 10) * 100 = 1500. A key that is not held
// costs 0, so a caller has to test for the key itself before treating the result as a price.
int64_t KOrvanDeityKeyFunctionDlg::ComposeCost(int32_t elementKey) {
    K_GUARD_BEGIN
    const SDeityKeyData* key = dkw::HeldKey(elementKey);
    return key ? (int64_t(key->byKeyLev) + 10) * 100 : 0;
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::ComposeCost")
}

// Uses the same formula, but on the level of the function key being taken out and not on that of
// the element key holding it.
int64_t KOrvanDeityKeyFunctionDlg::DiscomposeCost(int32_t functionKey) { K_GUARD_BEGIN return ComposeCost(functionKey);  K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::DiscomposeCost") }

// ---- mode and lines ------------------------------------------------------------

void KOrvanDeityKeyFunctionDlg::SetCompose(int32_t compose) {
    // Changes the title, captions and visible buttons only. The key lines and the selection are
    // not recomputed here; they follow the new mode at the next OnShowWindow or OnUpdate.
    K_GUARD_BEGIN
    m_bCompose = compose ? 1 : 0;
    dkw::Show(m_pComposeBtn, m_bCompose);
    dkw::Show(m_pDisComposeBtn, !m_bCompose);
    if (m_pCostCaption) m_pCostCaption->SetStaticText(dkw::Text(m_bCompose ? kComposeCostCaption : kDecomposeCostCaption), 0);
    dkw::Show(m_pRemainText, m_bCompose);
    SetStaticText(dkw::Text(m_bCompose ? kComposeTitle : kDecomposeTitle), 0);
    dkw::Show(m_pComposeModeChild, m_bCompose);
    dkw::Show(m_pDisComposeModeChild, !m_bCompose);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::SetCompose")
}

void KOrvanDeityKeyFunctionDlg::UpdateElementDeityKeyInfo() {
    K_GUARD_BEGIN
    const KPlayerFace player = dkw::MainPlayer();
    // A line whose key is no longer held is hidden: a key taken away by a
    // new key list does not stay in the window.
    for (int32_t id = 1; id <= dkw::kElementKeys; ++id)
        if (KDeityKeySubLine* line = ElementLine(id); line && !dkw::HeldKey(id) && !line->IsHidden()) line->ShowSubLine(0);
    // The hiding pass above has already run at this point, so without a player no line is shown
    // anew.
    if (!player) return;
    for (const SDeityKeyData& key : player.DeityState()->m_vecDeityKey) {
        KDeityKeySubLine* line = ElementLine(key.byKeyID);
        if (!line || !dkw::KeyAttr(key.byKeyID)) continue;
        line->ShowSubLine(1);
        // A key in state 1 is not usable. Composing accepts the other element keys, while
        // decomposing also needs something to take out: a key with 0 composed keys is usable in
        // compose mode and not in decompose mode.
        const bool usable = key.byState != 1 && (m_bCompose || dkw::ComposedCount(key.byKeyID) > 0);
        line->OnSetupDeityKey(usable);
        line->SetSelected(usable);
        // When the last composed key has been taken out, the element key can no longer be worked
        // on, so its selection is dropped. OnUpdate depends on this happening before it refreshes
        // the diagrams.
        if (!m_bCompose && m_nSelectedElementKey == key.byKeyID && !usable) m_nSelectedElementKey = -1;
    }
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::UpdateElementDeityKeyInfo")
}

// Shows the held function keys and sets them up by their state alone. Whether a line can be picked
// for the selected element key is decided later, in UpdateDeityKeyDescribeUI.
void KOrvanDeityKeyFunctionDlg::UpdateFunctionDeityKeyInfo() {
    K_GUARD_BEGIN
    const KPlayerFace player = dkw::MainPlayer();
    for (int32_t id = dkw::kFirstFunctionKey; id <= dkw::kLastFunctionKey; ++id)
        if (KDeityKeySubLine* line = FunctionLine(id); line && !dkw::HeldKey(id) && !line->IsHidden()) line->ShowSubLine(0);
    if (!player) return;
    for (const SDeityKeyData& key : player.DeityState()->m_vecDeityKey) {
        KDeityKeySubLine* line = FunctionLine(key.byKeyID);
        if (!line || !dkw::KeyAttr(key.byKeyID)) continue;
        line->ShowSubLine(1);
        line->OnSetupDeityKey(key.byState != 1);
    }
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::UpdateFunctionDeityKeyInfo")
}

// Clears the marks on the lines only. m_nSelectedElementKey keeps its value, and the caller sets
// it.
void KOrvanDeityKeyFunctionDlg::CleanSelectElementDeityKey() {
    K_GUARD_BEGIN
    for (KDeityKeySubLine* line : m_apElementLine)
        if (line) line->SetChosen(0);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::CleanSelectElementDeityKey")
}

// Besides the marks this takes away the picked key's diagram in slot 1 and the pending beam.
// m_nSelectedFunctionKey is left for the caller to change.
void KOrvanDeityKeyFunctionDlg::CleanSelectFunctionDeityKey() {
    K_GUARD_BEGIN
    HideDiagram(1);
    NewComposeKeyEffect(0);
    for (KDeityKeySubLine* line : m_apFunctionLine)
        if (line) line->SetChosen(0);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::CleanSelectFunctionDeityKey")
}

// Takes the id of either kind of key, despite the name. An id that is not held, or a key in state
// 1, leaves the selection as it is, but the diagrams and buttons are still refreshed for it.
void KOrvanDeityKeyFunctionDlg::OnSelectElementDeityKey(int32_t id) {
    K_GUARD_BEGIN
    const SDeityKeyData* key = dkw::HeldKey(id);
    if (key && key->byState != 1) {
        if (dkw::IsElementKey(id)) {
            // The picked function key belonged to the former element key, so its diagram and beam
            // go when the element key changes.
            if (id != m_nSelectedElementKey) CleanSelectFunctionDeityKey();
            m_nSelectedElementKey = id;
            CleanSelectElementDeityKey();
            m_nSelectedFunctionKey = -1;
            if (KDeityKeySubLine* line = ElementLine(id)) line->SetChosen(1);
            // The old beams must be ended first, because SpawnComposeKeyEffect skips a slot that
            // still has an emitter. Without this the former element key's beams would stay.
            CleanComposeKeyEffect();
            SpawnComposeKeyEffect();
        } else if (dkw::IsFunctionKey(id)) {
            CleanSelectFunctionDeityKey();
            m_nSelectedFunctionKey = id;
            if (KDeityKeySubLine* line = FunctionLine(id)) line->SetChosen(1);
        }
    }
    UpdateDeityKeyDescribeUI(id);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::OnSelectElementDeityKey")
}

// An index out of range or a diagram missing from the layout is skipped quietly. SetKey also makes
// the diagram visible.
void KOrvanDeityKeyFunctionDlg::ShowDiagram(int32_t index, int32_t id) {
    K_GUARD_BEGIN
    if (index >= 0 && index < kDiagrams && m_apDiagram[index]) m_apDiagram[index]->SetKey(id);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::ShowDiagram")
}

void KOrvanDeityKeyFunctionDlg::HideDiagram(int32_t index) {
    K_GUARD_BEGIN
    if (index >= 0 && index < kDiagrams && m_apDiagram[index]) dkw::Show(m_apDiagram[index], false);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::HideDiagram")
}

// Slots 0 and 2 show the selected element key, slot 1 the picked function key, and slots 3 onwards
// the keys already composed. The id is the key just clicked or refreshed, which need not be the
// selected element key. Each way out calls UpdateButtonState, so buttons and cost match what is
// shown.
void KOrvanDeityKeyFunctionDlg::UpdateDeityKeyDescribeUI(int32_t id) {
    K_GUARD_BEGIN
    const SDeityKeyData* key = dkw::HeldKey(id);
    if (!key) {
        for (int32_t i = 0; i < 3; ++i) HideDiagram(i);
        NewComposeKeyEffect(0);
        for (int32_t i = 3; i < kDiagrams; ++i) HideDiagram(i);
        for (KDeityKeySubLine* line : m_apFunctionLine)
            if (line) line->SetSelected(0);
        UpdateButtonState();
        return;
    }
    // A key in state 1 changes nothing in the diagrams, which go on showing the earlier selection.
    if (key->byState == 1) {
        UpdateButtonState();
        return;
    }
    // These are hidden first because the count may have dropped: going from three composed keys to
    // two would otherwise leave the third diagram standing.
    for (int32_t i = 3; i < kDiagrams; ++i) HideDiagram(i);
    if (id == m_nSelectedFunctionKey) {
        // The function key appears in slot 1 only if it suits the mode: free when composing, or
        // held by the selected element key when decomposing. In the second case the pending beam
        // is lit as well.
        if (m_bCompose && key->byComposeTo == 0) {
            ShowDiagram(1, id);
        } else if (!m_bCompose && key->byComposeTo == m_nSelectedElementKey) {
            ShowDiagram(1, id);
            NewComposeKeyEffect(1);
        }
    }
    const SComposeKeyInfo* info = dkw::ComposeInfo(m_nSelectedElementKey);
    if (!info) {
        UpdateButtonState();
        return;
    }
    ShowDiagram(0, m_nSelectedElementKey);
    ShowDiagram(2, m_nSelectedElementKey);
    const int32_t shown = ShownComposedCount(m_nSelectedElementKey);
    // Composed key n goes to slot 3 + n and shares its number with beam n, so the list order ties
    // each diagram to its beam.
    for (int32_t n = 0; n < shown; ++n) ShowDiagram(3 + n, info->vecKeys[size_t(n)].byKeyID);
    // Done before the two early returns below, so that a full or an empty element key leaves no
    // function line selectable.
    for (KDeityKeySubLine* line : m_apFunctionLine)
        if (line) line->SetSelected(0);
    const int32_t composed = int32_t(info->vecKeys.size());
    // With room for 3 and 3 composed, nothing more can be added. The message comes from the
    // refresh itself, so OnUpdate can raise it too, not just a click.
    if (m_bCompose && dkw::MaxComposeNum(m_nSelectedElementKey) <= composed) {
        dkw::ShowMessage(kFullMessage);
        UpdateButtonState();
        return;
    }
    if (!m_bCompose && composed == 0) {
        dkw::ShowMessage(kNoComposedMessage);
        UpdateButtonState();
        return;
    }
    for (int32_t fid = dkw::kFirstFunctionKey; fid <= dkw::kLastFunctionKey; ++fid) {
        KDeityKeySubLine* line = FunctionLine(fid);
        if (!line) continue;
        const SDeityKeyData* function = dkw::HeldKey(fid);
        // byComposeTo is 0 for a free key and otherwise the id of the element key holding it.
        // Composing offers the free keys; decomposing offers those held by the selected element
        // key.
        const bool clickable = function && (m_bCompose ? function->byComposeTo == 0
                                                      : function->byComposeTo == m_nSelectedElementKey);
        line->SetSelected(clickable ? 1 : 0);
    }
    UpdateButtonState();
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::UpdateDeityKeyDescribeUI")
}

// Gives the current mode's button state 0 when the selected pair can be worked on and state 2
// otherwise; the same result decides whether the cost is shown. Without a usable element key both
// buttons get state 2.
void KOrvanDeityKeyFunctionDlg::UpdateButtonState() {
    K_GUARD_BEGIN
    const SDeityKeyData* element = dkw::HeldKey(m_nSelectedElementKey);
    if (!element || element->byState == 1) {
        dkw::SetButton(m_pComposeBtn, 2);
        dkw::SetButton(m_pDisComposeBtn, 2);
        UpdateRenderString(0);
        return;
    }
    int32_t result = 2;
    const SDeityKeyData* function = dkw::HeldKey(m_nSelectedFunctionKey);
    const SComposeKeyInfo* info = dkw::ComposeInfo(m_nSelectedElementKey);
    if (m_bCompose) {
        // Composing needs a free, usable function key and a place left: a limit of 4 with 3
        // composed passes, with 4 it does not. Gold is not looked at here but when the button is
        // pressed.
        if (function && function->byState != 1 && function->byComposeTo == 0 && info &&
            dkw::MaxComposeNum(m_nSelectedElementKey) > int32_t(info->vecKeys.size()))
            result = 0;
        dkw::SetButton(m_pComposeBtn, result);
    } else {
        if (function && function->byState != 1 && function->byComposeTo == m_nSelectedElementKey &&
            dkw::ComposedCount(m_nSelectedElementKey) != 0) {
            const KPlayerFace player = dkw::MainPlayer();
            // In this mode gold is tested during the refresh, so the message can appear on picking
            // a key, before any press. OnDisComposeDeityKey tests it again.
            if (player && player.CheckSufficientGold(DiscomposeCost(m_nSelectedFunctionKey)))
                result = 0;
            else
                dkw::ShowMessage(kDecomposeGoldMessage);
        }
        dkw::SetButton(m_pDisComposeBtn, result);
    }
    UpdateRenderString(result == 0 ? 1 : 0);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::UpdateButtonState")
}

void KOrvanDeityKeyFunctionDlg::UpdateRenderString(int32_t showCost) {
    K_GUARD_BEGIN
    if (const SComposeKeyInfo* info = dkw::ComposeInfo(m_nSelectedElementKey)) {
        dkw::Show(m_pRemainText, m_bCompose);
        // A limit of 4 with 1 key composed shows 3 remaining.
        const int32_t remaining = dkw::MaxComposeNum(m_nSelectedElementKey) - int32_t(info->vecKeys.size());
        if (m_pRemainText) m_pRemainText->SetStaticText(dkw::Formatted(kRemainingFormat, remaining), 0);
    } else {
        dkw::Show(m_pRemainText, false);
    }
    dkw::Show(m_pCostFrame, showCost);
    dkw::Show(m_pCostCaption, showCost);
    dkw::Show(m_pCostAmount, showCost);
    if (showCost) {
        // Must name the same key as the button handlers use, or the price shown would differ from
        // the one in the box: the element key for composing, the function key for decomposing.
        const int32_t costKey = m_bCompose ? m_nSelectedElementKey : m_nSelectedFunctionKey;
        SetLabel(m_pCostAmount, dkw::HeldKey(costKey) ? Decimal(ComposeCost(costKey)) : KBasicString());
    }
    const KPlayerFace player = dkw::MainPlayer();
    // The gold label is refreshed on each call, whether or not a cost is shown, and reads 0
    // without a player.
    SetLabel(m_pGoldAmount, Decimal(player ? player.GetGold() : 0));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::UpdateRenderString")
}

// ---- the buttons, the box and the messages ---------------------------------------

bool KOrvanDeityKeyFunctionDlg::AskFirst(int64_t cost, uint16_t tag, MsgBoxCallBack callBack) {
    // Returns true only if a box was opened. The pending flag set here is cleared by the OnConfirm
    // callbacks, so a callback passed in must clear it for a refusal as well as for an OK.
    K_GUARD_BEGIN
    const KPlayerFace player = dkw::MainPlayer();
    if (!player) return false;
    // One box at a time: while another asks, the press is ignored.
    if (player.IsMessageBoxEngaged()) return false;
    player.SetMessageBoxPending(1);
    KOrvansWindowManager::MessageBox(kConfirmText, cost, nullptr, 0, kConfirmBoxKind, this, callBack, 4, 4, 1, 0, tag,
                                     0, nullptr, 0, 0.0f, 0, 1, 1);
    return true;
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::AskFirst")
}

void KOrvanDeityKeyFunctionDlg::OnComposeDeityKey() {
    K_GUARD_BEGIN
    const KPlayerFace player = dkw::MainPlayer();
    // ComposeCost gives 0 for a key that is not held, so without this test the gold check could
    // pass and a box would ask about a cost of 0.
    if (!player || !dkw::HeldKey(m_nSelectedElementKey)) return;
    const int64_t cost = ComposeCost(m_nSelectedElementKey);
    if (!player.CheckSufficientGold(cost)) {
        dkw::ShowMessage(kNoGoldMessage);
        return;
    }
    AskFirst(cost, kComposeBoxTag, &OnConfirmComposeDeityKey);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::OnComposeDeityKey")
}

void KOrvanDeityKeyFunctionDlg::OnDisComposeDeityKey() {
    K_GUARD_BEGIN
    const KPlayerFace player = dkw::MainPlayer();
    if (!player || !dkw::HeldKey(m_nSelectedFunctionKey)) return;
    // The price follows the function key's level, so that is the key which must be held here.
    const int64_t cost = DiscomposeCost(m_nSelectedFunctionKey);
    if (!player.CheckSufficientGold(cost)) {
        dkw::ShowMessage(kNoGoldMessage);
        return;
    }
    AskFirst(cost, kDiscomposeBoxTag, &OnConfirmDisComposeDeityKey);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::OnDisComposeDeityKey")
}

// The callback is static and looks the window up again, because the window may be gone by the time
// the box is answered. The pending flag is cleared before the answer is examined, so refusing also
// frees it. The ids sent are those selected at the time of the answer, not at the time of the
// press.
void KOrvanDeityKeyFunctionDlg::OnConfirmComposeDeityKey(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (const KPlayerFace player = dkw::MainPlayer()) player.SetMessageBoxPending(0);
    if (answer != kBoxOK) return;
    if (KOrvanDeityKeyFunctionDlg* window = Find()) window->ComposeDeityKey();
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::OnConfirmComposeDeityKey")
}

// Works like OnConfirmComposeDeityKey, but leads to DisComposeDeityKey, which refuses to send if
// the mode has changed since the box opened.
void KOrvanDeityKeyFunctionDlg::OnConfirmDisComposeDeityKey(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (const KPlayerFace player = dkw::MainPlayer()) player.SetMessageBoxPending(0);
    if (answer != kBoxOK) return;
    if (KOrvanDeityKeyFunctionDlg* window = Find()) window->DisComposeDeityKey();
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::OnConfirmDisComposeDeityKey")
}

// The two keys fill one half of a four-byte body and zeros fill the other. For keys 3 and 12 the
// body is 0 0 3 12 when inLowBytes is false, and 3 12 0 0 when it is true. Composing uses the
// first form and decomposing the second.
void KOrvanDeityKeyFunctionDlg::SendKeys(uint8_t sub, uint8_t first, uint8_t second, bool inLowBytes) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_DeityKey, sub);
    if (!inLowBytes) message.WriteZeros(2);
    message.WriteU8(first);
    message.WriteU8(second);
    if (inLowBytes) message.WriteZeros(2);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::SendKeys")
}

void KOrvanDeityKeyFunctionDlg::ComposeDeityKey() {
    // Mode and ids are checked again because they can change while the box is open; hiding the
    // window sets both ids to -1. The check also matters for the narrowing below, where -1 would
    // turn into 255.
    K_GUARD_BEGIN
    if (!m_bCompose || !dkw::IsElementKey(m_nSelectedElementKey) || !dkw::IsFunctionKey(m_nSelectedFunctionKey)) return;
    // The button leaves its pressable state before the request goes out and gets its next state
    // from UpdateButtonState.
    dkw::SetButton(m_pComposeBtn, 2);
    SendKeys(2, uint8_t(m_nSelectedElementKey), uint8_t(m_nSelectedFunctionKey), false);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::ComposeDeityKey")
}

void KOrvanDeityKeyFunctionDlg::DisComposeDeityKey() {
    K_GUARD_BEGIN
    if (m_bCompose || !dkw::IsElementKey(m_nSelectedElementKey) || !dkw::IsFunctionKey(m_nSelectedFunctionKey)) return;
    dkw::SetButton(m_pDisComposeBtn, 2);
    SendKeys(3, uint8_t(m_nSelectedElementKey), uint8_t(m_nSelectedFunctionKey), true);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::DisComposeDeityKey")
}

// ---- results and the busy period ---------------------------------------------------

void KOrvanDeityKeyFunctionDlg::PlayFunctionResult(int32_t kind) {
    // Accepts kinds 0, 1 and 4; another kind neither plays an effect nor starts the busy period.
    K_GUARD_BEGIN
    if (kind != 0 && kind != 1 && kind != 4) return;
    // Kind 1 drops the element key, so the refresh at the end of the busy period finds nothing
    // selected and hides the diagrams.
    if (kind == 1) m_nSelectedElementKey = -1;
    const KPoint at = dkw::CentreOf(m_pCentrePicture);
    // While this is set, line clicks, mouse moves and closing are ignored. Only TickWindow clears
    // it, which is why the window is registered for ticks right after.
    m_bBusy = 1;
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    m_strLastResultEffect = CDeityKeyManager::Exists() ? CDeityKeyManager::Instance()->GetUIEmitterName(kind) : KBasicString();
    m_ptLastResultEffect = at;
    dkw::SpawnAt(m_strLastResultEffect, at.x, at.y);
    if (kind == 0 || kind == 1) NewComposeKeyEffect(1);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::PlayFunctionResult")
}

void KOrvanDeityKeyFunctionDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    if (!m_bBusy) return;
    // The timer keeps its final value when a busy period ends, so the first tick of the next one
    // resets it and adds nothing. With a limit of 3 and ticks of 1, a later period takes one tick
    // to reset and three to run out.
    if (m_dBusyTimer >= kBusySeconds) {
        m_dBusyTimer = 0.0;
        return;
    }
    m_dBusyTimer += elapsed;
    if (m_dBusyTimer < kBusySeconds) return;
    m_bBusy = 0;
    if (KWindowManager::Exists()) KWindowManager::Instance()->UnRegisterTickDialog(this);
    // After decomposing, the function key is no longer held by the element key, so its selection
    // and its diagram are cleared before the refresh. In compose mode the picked id is kept.
    if (!m_bCompose) {
        m_nSelectedFunctionKey = -1;
        if (m_apDiagram[1]) m_apDiagram[1]->SetKey(-1);
    }
    // 7 sets bits 1 and 2, so both groups of lines are rebuilt from the current keys.
    OnUpdate(7);
    NewComposeKeyEffect(0);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::TickWindow")
}

// Bit 1 of the mask rebuilds the element lines and bit 2 the function lines; diagrams and beams
// are renewed whatever the mask. The lines come first because UpdateElementDeityKeyInfo may drop
// the selected element key, which the next step reads.
void KOrvanDeityKeyFunctionDlg::OnUpdate(int32_t mask) {
    K_GUARD_BEGIN
    if (mask & 1) UpdateElementDeityKeyInfo();
    if (mask & 2) UpdateFunctionDeityKeyInfo();
    UpdateDeityKeyDescribeUI(m_nSelectedElementKey);
    CleanComposeKeyEffect();
    SpawnComposeKeyEffect();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::OnUpdate")
}

// ---- beams -----------------------------------------------------------------------

void KOrvanDeityKeyFunctionDlg::SpawnComposeKeyEffect() {
    K_GUARD_BEGIN
    SDeityKeyAttr* attr = dkw::KeyAttr(m_nSelectedElementKey);
    const SComposeKeyInfo* info = dkw::ComposeInfo(m_nSelectedElementKey);
    if (!dkw::HeldKey(m_nSelectedElementKey) || !attr || !info) return;
    const KPoint at = GetWindowPos();
    const int32_t shown = ShownComposedCount(m_nSelectedElementKey);
    for (int32_t n = 0; n < shown; ++n) {
        const SDeityKeyData* function = dkw::HeldKey(info->vecKeys[size_t(n)].byKeyID);
        SBeam& beam = m_aBeam[n];
        // A slot that already has an emitter is skipped, so a second call in a row, as in
        // OnShowWindow, adds no double beams. To replace beams, call CleanComposeKeyEffect first.
        if (!function || !dkw::IsElementKey(function->byComposeTo) || beam.Effect.GetEmitterActor()) continue;
        // The emitter stands at the beam's end point and is aimed back at its start. With the
        // window at (100, 50), beam 0 is placed at (416, 361) and aimed at (387, 405).
        beam.Effect = dkw::SpawnAt(dkw::KeyBeamPackage(*attr), at.x + beam.nEndX, at.y + beam.nEndY);
        dkw::AimBeam(beam.Effect.GetEmitterActor(), dkw::PostUIWorldPos(at.x + beam.nStartX, at.y + beam.nStartY));
    }
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::SpawnComposeKeyEffect")
}

// Switches the beam of the picked function key. Switching on does nothing if the beam is already
// there, so it must be switched off before a different element key can give it its own effect.
void KOrvanDeityKeyFunctionDlg::NewComposeKeyEffect(int32_t on) {
    K_GUARD_BEGIN
    SBeam& beam = m_aBeam[kPendingBeam];
    if (!on) {
        beam.Effect.DestroyEmitter(true);
        beam.Effect = SEmitterInfo();
        return;
    }
    SDeityKeyAttr* attr = dkw::KeyAttr(m_nSelectedElementKey);
    if (beam.Effect.GetEmitterActor() || !dkw::HeldKey(m_nSelectedElementKey) || !attr) return;
    const KPoint at = GetWindowPos();
    beam.Effect = dkw::SpawnAt(dkw::KeyBeamPackage(*attr), at.x + beam.nEndX, at.y + beam.nEndY);
    dkw::AimBeam(beam.Effect.GetEmitterActor(), dkw::PostUIWorldPos(at.x + beam.nStartX, at.y + beam.nStartY));
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::NewComposeKeyEffect")
}

void KOrvanDeityKeyFunctionDlg::CleanComposeKeyEffect() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kComposedDiagrams; ++i) {
        m_aBeam[i].Effect.DestroyEmitter(true);
        // An empty SEmitterInfo marks the slot as free for the emitter test in
        // SpawnComposeKeyEffect.
        m_aBeam[i].Effect = SEmitterInfo();
    }
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::CleanComposeKeyEffect")
}

// The beams do not follow the window by themselves, so each live one is placed and aimed again.
// The positions are worked out from the current window position and not from the movement passed
// in, so no error builds up over many moves.
void KOrvanDeityKeyFunctionDlg::OnMoved(int32_t, int32_t) {
    K_GUARD_BEGIN
    if (!dkw::HeldKey(m_nSelectedElementKey) || !dkw::ComposeInfo(m_nSelectedElementKey)) return;
    const KPoint at = GetWindowPos();
    for (SBeam& beam : m_aBeam) {
        KEmitterActor* emitter = beam.Effect.GetEmitterActor();
        if (!emitter) continue;
        emitter->SetPosition(dkw::PostUIWorldPos(at.x + beam.nEndX, at.y + beam.nEndY));
        dkw::AimBeam(emitter, dkw::PostUIWorldPos(at.x + beam.nStartX, at.y + beam.nStartY));
    }
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::OnMoved")
}

// ---- input, showing, closing ---------------------------------------------------------

int KOrvanDeityKeyFunctionDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != KDeityKeySubLine::kLineClickedCommand || m_bBusy) return 0;
    OnSelectElementDeityKey(int32_t(param));
    return 0;
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::OnCommand")
}

int KOrvanDeityKeyFunctionDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    if (m_bBusy) return 0;
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::OnMouseMove")
}

// On showing, the lines are set up before the selection, because selecting then decides which
// function lines can be picked. On hiding, both ids go back to -1, so the next showing starts
// without a selection.
int KOrvanDeityKeyFunctionDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        CleanSelectFunctionDeityKey();
        UpdateElementDeityKeyInfo();
        UpdateFunctionDeityKeyInfo();
        OnSelectElementDeityKey(m_nSelectedElementKey);
        UpdateButtonState();
        SpawnComposeKeyEffect();
    } else {
        dkw::HideTipOf(this);
        m_nSelectedElementKey = -1;
        m_nSelectedFunctionKey = -1;
        CleanSelectElementDeityKey();
        CleanSelectFunctionDeityKey();
        // The beams are emitters and not child windows, so they are ended here explicitly along
        // with the selection.
        CleanComposeKeyEffect();
        NewComposeKeyEffect(0);
        dkw::ReturnToStateWindow(kKind);
    }
    return result;
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::OnShowWindow")
}

void KOrvanDeityKeyFunctionDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_bBusy) return;
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    if (const KPlayerFace player = dkw::MainPlayer()) player.ToggleNpcFuncView(2, m_bCompose ? 25 : 26, 0);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::OnCancel")
}

// ---- tips ------------------------------------------------------------------------------

int32_t KOrvanDeityKeyFunctionDlg::GemDeityKeyTipData(int32_t id) {
    // Adds lines to m_Tip, which the caller must have cleared. Returns 0 when the tip is ready and
    // 1 when it is not to be used, even if lines were already added. A key that is not held still
    // gets its name and text.
    K_GUARD_BEGIN
    SDeityKeyAttr* attr = dkw::KeyAttr(id);
    if (!attr) return 1;
    m_Tip.AddNewLineTipString(attr->strName, dkw::kTipLineWidth, 0, dkw::kNameColour, 0, 0);
    m_Tip.AddNewLineTipString(attr->strText, dkw::kTipLineWidth, 0, dkw::kWhite, 0, 0);
    const SDeityKeyData* key = dkw::HeldKey(id);
    if (!key) return 0;
    const bool element = dkw::IsElementKey(id);
    // A key in state 1 gets one red line chosen by its kind and the mode, and the notes on
    // composing below are left out.
    if (key->byState == 1) {
        const uint32_t text = element ? (m_bCompose ? 18868 : 18878) : (m_bCompose ? 18869 : 18879);
        m_Tip.AddNewLineTipString(dkw::Text(text), dkw::kTipLineWidth, 0, dkw::kRed, 0, 0);
        return 0;
    }
    if (element) {
        const SComposeKeyInfo* info = dkw::ComposeInfo(id);
        if (!info) return 0;
        if (m_bCompose && dkw::MaxComposeNum(id) <= int32_t(info->vecKeys.size()))
            m_Tip.AddNewLineTipString(dkw::Text(kFullMessage), dkw::kTipLineWidth, 0, dkw::kGreen, 0, 0);
        else if (!m_bCompose && info->vecKeys.empty())
            m_Tip.AddNewLineTipString(dkw::Text(kNoComposedMessage), dkw::kTipLineWidth, 0, dkw::kGreen, 0, 0);
        return 0;
    }
    if (m_bCompose) {
        if (key->byComposeTo == 0) return 0;
        // A function key already in use is explained in two ways: one text if the selected element
        // key holds it, another naming the holder if it is a different one. A free key needs no
        // note.
        if (key->byComposeTo == m_nSelectedElementKey) {
            m_Tip.AddNewLineTipString(dkw::Text(18871), dkw::kTipLineWidth, 0, dkw::kGreen, 0, 0);
            return 0;
        }
        SDeityKeyAttr* into = dkw::KeyAttr(key->byComposeTo);
        if (!into) return 1;
        m_Tip.AddNewLineTipString(dkw::Formatted(18872, into->strName), dkw::kTipLineWidth, 0, dkw::kGreen, 0, 0);
        return 0;
    }
    // When decomposing, a function key which the selected element key does not hold gets a note
    // naming that element key. If the selection has no attributes, no tip is offered at all.
    if (key->byComposeTo != m_nSelectedElementKey || key->byComposeTo == 0) {
        SDeityKeyAttr* selected = dkw::KeyAttr(m_nSelectedElementKey);
        if (!selected) return 1;
        m_Tip.AddNewLineTipString(dkw::Formatted(18883, selected->strName), dkw::kTipLineWidth, 0, dkw::kGreen, 0, 0);
    }
    return 0;
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::GemDeityKeyTipData")
}

// Turns the hovered line back into its key id and builds that key's tip. Only index -1 is answered
// here, whereas the diagram answers index 0. An id of 0 means that no line matched.
int KOrvanDeityKeyFunctionDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                            int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_Tip.Clear();
    if (index != -1) return 1;
    int32_t id = 0;
    for (int32_t i = 0; i < dkw::kElementKeys && !id; ++i)
        if (hovered && m_apElementLine[i] == hovered) id = 1 + i;
    for (int32_t i = 0; i < dkw::kFunctionKeys && !id; ++i)
        if (hovered && m_apFunctionLine[i] == hovered) id = dkw::kFirstFunctionKey + i;
    if (!id || GemDeityKeyTipData(id) != 0) return 1;
    if (data) *data = &m_Tip;
    return 0;
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::QueryTipData")
}

// ---- drawing ------------------------------------------------------------------------------

void KOrvanDeityKeyFunctionDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::RenderWindow")
}

void KOrvanDeityKeyFunctionDlg::RenderChilds(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    // In the cache pass, after the back picture: the key captions and the
    // centre picture, under the children.
    if (mode == 1 && g_KRenderInterface) {
        KRenderInterface* renderer = g_KRenderInterface;
        renderer->SetTextColorOutline(&dkw::kOutlineBlack);
        // The caption windows supply the text and the position relative to the origin; the drawing
        // happens here. Missing or empty captions are skipped.
        for (KWindowBase* caption : m_apCaption) {
            if (!caption) continue;
            const KBasicString text = dkw::StaticText0(caption);
            if (text.IsEmpty()) continue;
            renderer->DrawText(origin.x + caption->m_nX, origin.y + caption->m_nY, text.c_str(), &dkw::kCaptionColour,
                               int32_t(2), 1, 14);
        }
        renderer->SetTextColorOutline(&dkw::kOutlineBlack);
        // Then the centre picture's back picture, in full white whatever the
        // window's alpha: the result effects play over it.
        if (KWindowBase* centre = m_pCentrePicture; centre && centre->m_pSpellTile)
            centre->m_pSpellTile->DrawSpellTile(float(origin.x + centre->m_nX), float(origin.y + centre->m_nY),
                                                float(centre->m_nWidth), float(centre->m_nHeight), 1.0f, 1.0f, 0,
                                                dkw::kWhite, 1, -1, 1);
    }
    KDialogBase::RenderChilds(origin, mode);
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::RenderChilds")
}

// Lists the caption texts that RenderChilds draws, in the same order and with the same empty ones
// left out. A change to the choice there has to be repeated here.
void KOrvanDeityKeyFunctionDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    for (KWindowBase* caption : m_apCaption)
        if (caption && !dkw::StaticText0(caption).IsEmpty()) out.PushBack(dkw::StaticText0(caption));
    K_GUARD_END(u"KOrvanDeityKeyFunctionDlg::GetDrawnTexts")
}

// ---- the face the player's handlers and the NPC functions use ---------------------------------

namespace {
// The variable exists so that its initialiser runs at program start and installs both hooks; the
// comma expression ends in true to give it a value. The lambdas capture nothing, so they can serve
// as plain function pointers, and they look the window up on each call.
const bool g_bDeityKeyFunctionHooksSet =
    (SDeityKeyWindowHooks::s_pfnSetCompose =
         [](int32_t compose) {
             if (KOrvanDeityKeyFunctionDlg* window = KOrvanDeityKeyFunctionDlg::Find()) window->SetCompose(compose);
         },
     SDeityKeyWindowHooks::s_pfnPlayFunctionResult =
         [](int32_t kind) {
             KOrvanDeityKeyFunctionDlg* window = KOrvanDeityKeyFunctionDlg::Find();
             // A result that arrives while the window is hidden is ignored, so no effect plays and
             // no busy period starts behind a closed window.
             if (window && !window->IsHidden()) window->PlayFunctionResult(kind);
         },
     true);
}  // namespace
