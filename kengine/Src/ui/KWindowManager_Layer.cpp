// KWindowManager: layouts, layers, locks and the placement of dialogs.
//
// Layer lists and group tables count in full 32-bit widths: the hidden
// layer of a big layout gathers more than 255 dialogs.
#include "core/KException.h"
#include "core/KMissingNames.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTextureAnim.h"
#include "scene/KViewport.h"
#include "resources/CommonResource.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {
// The full-screen dim picture under a locked layer.
constexpr const char16_t* kLayerDimPicture = u"SYS.007";
// The gap between queued dialogs and the left margin of the queue.
constexpr int32_t kLayoutQueueGap = 20;
constexpr int32_t kLayoutQueueLeft = 30;
constexpr int32_t kLayoutQueueTop = 150;
}  // namespace

// --- CLayer ------------------------------------------------------------------------

void KWindowManager::CLayer::MoveDlgToTop(uint16_t kind) {
    for (int32_t i = 0; i < m_vecKinds.Count(); ++i)
        if (m_vecKinds[i] == kind) {
            m_vecKinds.EraseAt(i);
            break;
        }
    m_vecKinds.PushBack(kind);
}

int KWindowManager::CLayer::FindWindow(uint16_t kind) const {
    for (uint16_t k : m_vecKinds)
        if (k == kind) return 1;
    return 0;
}

int KWindowManager::CLayer::TestHitWindow(const KPoint& point, uint16_t& kind) {
    if (!m_pOwner) return 0;
    for (int32_t i = m_vecKinds.Count() - 1; i >= 0; --i) {
        KDialogBase* dialog = m_pOwner->GetDialog(m_vecKinds[i]);
        if (dialog && !dialog->m_bHidden && dialog->MouseCursorInWindow(0, 0, point.x, point.y)) {
            kind = m_vecKinds[i];
            return 1;
        }
    }
    return 0;
}

KDialogBase* KWindowManager::CLayer::GetTopDialog() {
    if (!m_pOwner) return nullptr;
    for (int32_t i = m_vecKinds.Count() - 1; i >= 0; --i) {
        KDialogBase* dialog = m_pOwner->GetDialog(m_vecKinds[i]);
        if (dialog && !dialog->m_bHidden) return dialog;
    }
    return nullptr;
}

void KWindowManager::CLayer::Render() {
    K_GUARD_BEGIN
    if (m_bLocked && m_byDim > 0 && g_KRenderInterface && m_pOwner) {
        const int32_t w = m_pOwner->m_nScreenWidth;
        const int32_t h = m_pOwner->m_nScreenHeight;
        const KColor dim{m_byDim, 255, 255, 255};
        g_KRenderInterface->DrawTile(KBasicString(kLayerDimPicture), 0.0f, 0.0f, 0.0f, 0.0f, 64.0f, 64.0f,
                                     float(w) / 64.0f, float(h) / 64.0f, 0, &dim, 1, 0, 1);
    }
    if (!m_pOwner) return;
    // Drawing may hide a dialog (and so change this list): walk a copy.
    KVector<uint16_t> kinds = m_vecKinds;
    for (uint16_t kind : kinds) {
        KDialogBase* dialog = m_pOwner->GetDialog(kind);
        if (!dialog || dialog->m_bHidden) continue;
        // What the dialog draws and the tree lacks is reported with its class.
        KMissingNameAsker naming(dialog->GetRuntimeClass()->m_pszClassName);
        dialog->RenderWindow(KPoint{0, 0}, 0);
    }
    K_GUARD_END(u"KWindowManager::CLayer::Render")
}

void KWindowManager::CLayer::absoluteclear() {
    m_vecKinds.Resize(0);
    m_bLocked = 0;
}

// --- LayerManager ------------------------------------------------------------------

void KWindowManager::LayerManager::Init(KWindowManager* owner) {
    m_pOwner = owner;
    for (CLayer& layer : m_aLayer) layer.m_pOwner = owner;
    Reset();
}

void KWindowManager::LayerManager::Reset() {
    for (CLayer& layer : m_aLayer) layer.Reset();
    for (KVector<KDialogBase*>& group : m_avecGroup) group.Resize(0);
    m_byTopLayer = kBaseTopLayer;
}

void KWindowManager::LayerManager::Clear() {
    for (CLayer& layer : m_aLayer) layer.absoluteclear();
    m_byTopLayer = kBaseTopLayer;
}

void KWindowManager::LayerManager::SetDlgSize(const SLayoutRecord& record) {
    for (int g = 0; g < kGroupCount; ++g) {
        m_avecGroup[g].Resize(record.abyGroupSize[g]);
        for (KDialogBase*& slot : m_avecGroup[g]) slot = nullptr;
    }
}

bool KWindowManager::LayerManager::HasSlot(uint16_t kind) const {
    const int32_t group = kind >> 8;
    const int32_t index = kind & 0xFF;
    return group < kGroupCount && index < m_avecGroup[group].Count();
}

void KWindowManager::LayerManager::SetGroupSlot(uint16_t kind, KDialogBase* dialog) {
    if (!HasSlot(kind)) return;
    m_avecGroup[kind >> 8][kind & 0xFF] = dialog;
}

void KWindowManager::LayerManager::CloseAllDialog() {
    for (KVector<KDialogBase*>& group : m_avecGroup) {
        for (KDialogBase*& slot : group) slot = nullptr;
        group.Resize(0);
    }
}

KDialogBase* KWindowManager::LayerManager::GetDialog(uint16_t kind) {
    if (!HasSlot(kind)) return nullptr;
    KDialogBase* dialog = m_avecGroup[kind >> 8][kind & 0xFF];
    if (!dialog || dialog->IsDestroyed() || dialog->GetDialogKind() != kind) return nullptr;
    return dialog;
}

void KWindowManager::LayerManager::ForgetDialog(KDialogBase* dialog) {
    for (KVector<KDialogBase*>& group : m_avecGroup)
        for (KDialogBase*& slot : group)
            if (slot == dialog) slot = nullptr;
}

void KWindowManager::LayerManager::AddNewWindow(uint8_t layer, KDialogBase* dialog) {
    if (!dialog || layer >= kLayoutLayerCount) return;
    m_aLayer[layer].InsertWindow(dialog->GetDialogKind());
    dialog->m_byCurrentLayer = layer;
}

int KWindowManager::LayerManager::GetLayerDialogs(KDialogBase* dialog) {
    if (!dialog || dialog->m_byCurrentLayer >= kLayoutLayerCount) return 0;
    const KVector<uint16_t>& kinds = m_aLayer[dialog->m_byCurrentLayer].m_vecKinds;
    const uint16_t kind = dialog->GetDialogKind();
    for (int32_t i = kinds.Count() - 1; i >= 0; --i)
        if (kinds[i] == kind) return 1;
    return 0;
}

bool KWindowManager::LayerManager::IsLockActive() const {
    return m_byTopLayer > kBaseTopLayer && m_byTopLayer < kLayoutLayerCount && m_aLayer[m_byTopLayer].Count() > 0;
}

void KWindowManager::LayerManager::MoveWindow(KDialogBase* dialog, uint8_t to) {
    if (!dialog || to >= kLayoutLayerCount) return;
    const uint8_t from = dialog->m_byCurrentLayer;
    if (from == to || from >= kLayoutLayerCount) return;
    KVector<uint16_t>& source = m_aLayer[from].m_vecKinds;
    const uint16_t kind = dialog->GetDialogKind();
    int32_t at = -1;
    for (int32_t i = 0; i < source.Count() && at < 0; ++i)
        if (source[i] == kind) at = i;
    if (at < 0) return;
    source.EraseAt(at);
    m_aLayer[to].InsertWindow(kind);
    if (to > m_byTopLayer && to <= kLastLockLayer) ++m_byTopLayer;
    if (from > to)
        while (m_byTopLayer > kBaseTopLayer && m_aLayer[m_byTopLayer].Count() == 0) {
            m_aLayer[m_byTopLayer].Reset();
            --m_byTopLayer;
        }
    dialog->m_byCurrentLayer = to;
}

int KWindowManager::LayerManager::LockDialog(KDialogBase* dialog, int32_t shareLayer) {
    K_GUARD_BEGIN
    if (!dialog || dialog->m_byCurrentLayer > kBaseTopLayer) return 0;
    if (m_pOwner) m_pOwner->SetCapture(nullptr);
    uint8_t target = m_byTopLayer;
    if ((!shareLayer || m_byTopLayer == kBaseTopLayer) && m_byTopLayer < kLastLockLayer) target = m_byTopLayer + 1;
    MoveWindow(dialog, target);
    m_aLayer[target].m_bLocked = 1;
    if (CInputManager::Exists()) CInputManager::Instance()->HoldBackKeyPresses();
    return 1;
    K_GUARD_END(u"KWindowManager::LayerManager::LockDialog")
}

int KWindowManager::LayerManager::UnLockDialog(KDialogBase* dialog, int32_t toHidden) {
    K_GUARD_BEGIN
    if (!dialog || !IsLockActive()) return 0;
    const uint8_t layer = dialog->m_byCurrentLayer;
    if (layer <= kBaseTopLayer || layer == kMessageLayer || layer >= kLayoutLayerCount) return 0;
    if (!m_aLayer[layer].FindWindow(dialog->GetDialogKind())) return 0;
    m_aLayer[layer].m_bLocked = 0;
    KVector<uint16_t> kinds = m_aLayer[layer].m_vecKinds;
    for (uint16_t kind : kinds) {
        if (!m_pOwner || m_pOwner->GetDialog(kind) != dialog) continue;
        MoveWindow(dialog, toHidden ? kHiddenLayer : dialog->m_byHomeLayer);
        if (!m_pOwner->m_bUnlockKeepShown) {
            dialog->m_bHidden = 1;
            dialog->OnShowWindow(0);
        }
        return 1;
    }
    return 1;
    K_GUARD_END(u"KWindowManager::LayerManager::UnLockDialog")
}

KDialogBase* KWindowManager::LayerManager::GetLockDialog() {
    if (!IsLockActive()) return nullptr;
    return m_aLayer[m_byTopLayer].GetTopDialog();
}

uint16_t KWindowManager::LayerManager::TestHitWindow(const KPoint& point) {
    uint16_t kind = kNoKind;
    if (IsLockActive()) {
        if (m_aLayer[kMessageLayer].TestHitWindow(point, kind)) return kind;
        if (m_aLayer[m_byTopLayer].TestHitWindow(point, kind)) return kind;
        return kNoKind;
    }
    for (int n = kMessageLayer; n >= 1; --n)
        if (m_aLayer[n].TestHitWindow(point, kind)) return kind;
    return kNoKind;
}

void KWindowManager::LayerManager::Render() {
    K_GUARD_BEGIN
    for (m_byRenderCursor = 1; m_byRenderCursor <= m_byTopLayer && m_byRenderCursor < kMessageLayer;
         ++m_byRenderCursor)
        m_aLayer[m_byRenderCursor].Render();
    m_byRenderCursor = kMessageLayer;
    m_aLayer[kMessageLayer].Render();
    K_GUARD_END(u"KWindowManager::LayerManager::Render")
}

void KWindowManager::LayerManager::MoveDLGToLayerTop(KDialogBase* dialog) {
    if (!dialog || dialog->m_bHidden || dialog->m_byCurrentLayer >= kLayoutLayerCount) return;
    m_aLayer[dialog->m_byCurrentLayer].MoveDlgToTop(dialog->GetDialogKind());
}

KWindowManager::LayerManager* KWindowManager::LayerManager::TakePrevious(int32_t clear) {
    LayerManager* previous = m_pPrevious;
    if (clear) m_pPrevious = nullptr;
    return previous;
}

// --- placement ---------------------------------------------------------------------

int32_t KWindowManager::CaculateDialogLayer(KDialogBase* dialog, int32_t flags, int32_t param) {
    K_GUARD_BEGIN
    if (!dialog) return flags;
    const uint16_t kind = dialog->GetDialogKind();
    LayerManager* layout = nullptr;
    if (m_pCurrentLayout && m_pCurrentLayout->GetDialog(kind) == dialog && m_pCurrentLayout->GetLayerDialogs(dialog))
        layout = m_pCurrentLayout;
    for (int32_t i = 0; !layout && i < m_vecLayout.Count(); ++i) {
        LayerManager* l = m_vecLayout[i];
        if (l && l != m_pCurrentLayout && l->GetDialog(kind) == dialog && l->GetLayerDialogs(dialog)) layout = l;
    }
    if (!layout) layout = m_vecLayout.Count() > 0 ? m_vecLayout[m_vecLayout.Count() - 1] : nullptr;
    if (!layout) return flags;

    if (flags & eShow_Lock) {
        if (!m_bModal && layout->LockDialog(dialog, param)) flags |= eShow_Display;
    } else if (flags & eShow_Unlock) {
        layout->UnLockDialog(dialog, 0);
    }
    if (flags & eShow_Display) {
        if (dialog->m_byCurrentLayer == kHiddenLayer) layout->MoveWindow(dialog, dialog->m_byHomeLayer);
    } else if (flags & eShow_Hide) {
        if (layout->IsLockActive() && IsLockedDialog(kind))
            layout->UnLockDialog(dialog, 1);
        else if (dialog->m_byCurrentLayer >= 1 && dialog->m_byCurrentLayer <= kBaseTopLayer)
            layout->MoveWindow(dialog, kHiddenLayer);
    }
    return flags;
    K_GUARD_END(u"KWindowManager::CaculateDialogLayer")
}

void KWindowManager::CalculateLayoutBlock(KDialogBase* dialog, int32_t layoutIndex) {
    K_GUARD_BEGIN
    if (!dialog) return;
    LayerManager* layout = GetLayout(layoutIndex);
    if (layout && !dialog->m_bHidden && dialog->m_byCurrentLayer == kNormalLayer) {
        const uint16_t kind = dialog->GetDialogKind();
        KVector<uint16_t> kinds = layout->m_aLayer[kNormalLayer].m_vecKinds;
        for (uint16_t k : kinds) {
            KDialogBase* other = GetDialog(k);
            if (!other || other == dialog || other->m_bHidden) continue;
            const bool mine = dialog->m_nShowAct != eShowAct_Exclusive || dialog->IsExceptDlg(k);
            const bool theirs = other->m_nShowAct != eShowAct_Exclusive || other->IsExceptDlg(kind);
            if (!(mine && theirs)) other->ShowWindow(eShow_Hide, 0);
        }
    }
    if (dialog->m_nHAlign != 5 && dialog->m_nVAlign != 5) return;
    int32_t at = -1;
    for (int32_t i = 0; i < m_vecLayoutQueue.Count(); ++i)
        if (m_vecLayoutQueue[i] == dialog) at = i;
    if (!dialog->m_bHidden && at < 0) {
        m_vecLayoutQueue.PushBack(dialog);
        AdjustLayoutQueue();
    } else if (dialog->m_bHidden && at >= 0) {
        m_vecLayoutQueue.EraseAt(at);
        AdjustLayoutQueue();
    }
    K_GUARD_END(u"KWindowManager::CalculateLayoutBlock")
}

void KWindowManager::AdjustLayout(KDialogBase* dialog) {
    K_GUARD_BEGIN
    if (!dialog) return;
    const int32_t W = m_nScreenWidth;
    const int32_t H = m_nScreenHeight;
    const int32_t w = dialog->m_nWidth;
    const int32_t h = dialog->m_nHeight;
    switch (dialog->m_nHAlign) {
    case 0:
        dialog->MoveToX(dialog->m_wBorderLeft, 0);
        break;
    case 1:
        dialog->MoveToX(W - dialog->m_wBorderRight - w, 0);
        break;
    case 4:
        dialog->MoveToX((W - w) / 2 - dialog->m_wBorderRight + dialog->m_wBorderLeft, 0);
        break;
    default:
        break;
    }
    switch (dialog->m_nVAlign) {
    case 2:
        dialog->MoveToY(dialog->m_wBorderTop, 0);
        break;
    case 3:
        dialog->MoveToY(H - dialog->m_wBorderBottom - h, 0);
        break;
    case 4:
        dialog->MoveToY((H - h) / 2 - dialog->m_wBorderBottom + dialog->m_wBorderTop, 0);
        break;
    default:
        break;
    }
    dialog->OnAdjustLayout(W, H);
    K_GUARD_END(u"KWindowManager::AdjustLayout")
}

void KWindowManager::AdjustLayoutQueue() {
    K_GUARD_BEGIN
    const int32_t n = m_vecLayoutQueue.Count();
    if (n == 0) return;
    int64_t budget = m_nScreenWidth;
    for (int32_t i = n - 1; i >= 0; --i) {
        KDialogBase* dialog = m_vecLayoutQueue[i];
        if (budget < dialog->m_nWidth) {
            // Hiding takes the oldest out of the queue and places the rest.
            m_vecLayoutQueue[0]->ShowWindow(eShow_Hide, 0);
            return;
        }
        budget -= int64_t(dialog->m_nWidth) + kLayoutQueueGap;
    }
    const int32_t H = m_nScreenHeight;
    KDialogBase* first = m_vecLayoutQueue[0];
    int32_t y = first->m_nY;
    if (first->m_nVAlign == 4)
        y = (H - first->m_nHeight) / 2;
    else if (first->m_nVAlign == 5 || first->m_nVAlign == 6)
        y = kLayoutQueueTop;
    first->MoveTo(kLayoutQueueLeft, y, 0);
    for (int32_t i = 1; i < n && i < m_vecLayoutQueue.Count(); ++i) {
        KDialogBase* previous = m_vecLayoutQueue[i - 1];
        KDialogBase* dialog = m_vecLayoutQueue[i];
        const int32_t x = previous->m_nX + previous->m_nWidth + kLayoutQueueGap;
        const int32_t qy = dialog->m_nVAlign == 4 ? (H - dialog->m_nHeight) / 2 : previous->m_nY;
        dialog->MoveTo(x, qy, 0);
    }
    K_GUARD_END(u"KWindowManager::AdjustLayoutQueue")
}

KBasicString KWindowManager::GetBackgroundPictureName(int32_t width, int32_t height, int32_t region) {
    KBasicString package;
    if (region < 0)
        package = u"BGR00";
    else
        package.sprintf(u"BGR%02d", region);
    const float ratio = height != 0 ? float(width) / float(height) : 0.0f;
    const float to54 = ratio > 1.25f ? ratio - 1.25f : 1.25f - ratio;
    const float to1610 = ratio > 1.6f ? ratio - 1.6f : 1.6f - ratio;
    KBasicString name;
    if (to54 < to1610)
        name.sprintf(u"%s.R54", package.c_str());
    else
        name.sprintf(u"%s.R1610", package.c_str());
    return name;
}

void KWindowManager::AdjustAllLayout(KViewport* viewport) {
    K_GUARD_BEGIN
    if (viewport) {
        m_nScreenWidth = viewport->GetWidth();
        m_nScreenHeight = viewport->GetHeight();
    }
    KVector<KDialogBase*> dialogs = s_vecDialog;
    for (KDialogBase* dialog : dialogs)
        if (dialog && !dialog->IsDestroyed()) AdjustLayout(dialog);
    AdjustLayoutQueue();
    const KBasicString name =
        GetBackgroundPictureName(m_nScreenWidth, m_nScreenHeight, KSystemConfig::Instance()->m_nRegionNo);
    KMaterialProperity*& background = CCommonResource::s_pLoadingBackgroundMaterial;
    if (!background || background->IsDestroyed()) background = CreateMaterialProperity();
    if (background) {
        background->SetFullPkgName(name);
        KMaterial* resource = background->DirectGetResource();
        if (resource && resource->IsKindOf(KRUNTIME_CLASS(KTextureAnim)))
            static_cast<KTextureAnim*>(resource)->PlayAnimation(0);
    }
    K_GUARD_END(u"KWindowManager::AdjustAllLayout")
}

uint8_t KWindowManager::GetLayerID(const KBasicString& word) {
    if (word == u"Normal") return 2;
    if (word == u"Foreground") return 3;
    if (word == u"Message") return 15;
    if (word == u"Background") return 1;
    return 0;
}

int32_t KWindowManager::GetAlignEnum(const KBasicString& word) {
    static const char16_t* const kWords[] = {u"left", u"right", u"top", u"bottom", u"center", u"queue"};
    for (int32_t i = 0; i < 6; ++i)
        if (word == kWords[i]) return i;
    return 6;
}

int32_t KWindowManager::GetShowActEnum(const KBasicString& word) {
    if (word == u"exclusive") return 0;
    if (word == u"top") return 1;
    return 2;
}
