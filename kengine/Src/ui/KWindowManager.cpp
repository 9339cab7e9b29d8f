/*
 * Keeps the registry of the game's dialogs and drives them: creation, layouts, ticking, drawing,
 * fades and destruction. SetDlgSize builds the layouts first, then CreateKDialog makes a dialog by
 * class name, enters it in one or more layouts and records it in the static lists. TickAllWindow
 * and RenderAllDialog carry each frame, the first also destroying the dialogs queued for deletion.
 * Destruction runs through DestroyKDialog, and ForgetWindow clears the pointers that the lists,
 * layouts, capture, focus and shared dialogs hold to a window. Since such calls change the lists,
 * loops that call into dialogs usually walk a copy. The last part writes the window tree as text
 * and finds a window by its place in that order.
 */
#include "ui/KWindowManager.h"


#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/EngineManagers.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "input/KControllerBase.h"
#include "scene/KViewport.h"
#include "ui/KDragDrop.h"
#include "ui/KDialogBase.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KKeyPad.h"
#include "ui/KListCtrl.h"
#include "ui/KRichEditor.h"
#include "ui/KTextButton.h"
#include "ui/KMessageBox.h"
#include "ui/KPopupMenu.h"
#include "ui/KTip.h"
#include "ui/KTreeCtrl.h"

// Holds the dialogs CreateKDialog finished, in creation order, until ForgetWindow takes them out.
// DestroyKDialog accepts only pointers found here.
KVector<KDialogBase*> KWindowManager::s_vecDialog;
// Windows that want a call each tick. They enter through RegisterTickDialog, which keeps each
// pointer at most once.
KVector<KWindowBase*> KWindowManager::s_vecTickDialog;
// Dialogs waiting to be destroyed. TickAllWindow empties this after the windows have ticked, so a
// dialog queued here during its own tick outlives that call.
KVector<KDialogBase*> KWindowManager::s_vecDeleteDialog;
// A copy of the records given to SetDlgSize. ClearLists leaves it alone; Destroy empties it.
KVector<SLayoutRecord> KWindowManager::s_vecLayoutTable;
int32_t KWindowManager::s_bRefreshingMouseOver = 0;

namespace {
constexpr const char16_t* kWindowManagerSource = u"KWindowManager";
constexpr int kWindowManagerLogCategory = 13;
// The Turkish key pad's width: its first letter row ends at 313 and keeps
// the 14-pixel margin it starts with.
constexpr int32_t kKeyPadTRWidth = 327;

// Stands in until a real lookup is set, so GetUIStringbyID has something to call. It leaves the
// output untouched and returns -1, the same answer as for a null callback.
int32_t WindowManagerNoUIString(int32_t, KBasicString*) { return -1; }

// Removes every occurrence of a pointer from a list.
template <class T, class U>
void WindowManagerErase(KVector<T*>& list, U* item) {
    // Walks from the end so that erasing an entry does not shift one that is still to be looked
    // at. The addresses are compared as void pointers because the list and the item may have
    // different types, which relies on a window base sharing its dialog's address.
    for (int32_t i = list.Count() - 1; i >= 0; --i)
        if (static_cast<void*>(list[i]) == static_cast<void*>(item)) list.EraseAt(i);
}
}  // namespace

// Starts with the placeholder lookup, so the callback is not null before the game supplies its
// own.
KWindowManager::KWindowManager() : m_pfnUIString(&WindowManagerNoUIString) {}

KWindowManager::~KWindowManager() {
    // Whoever deletes the manager takes the process-wide lists with it, so
    // that no list keeps a pointer into a past manager's dialogs.
    ClearLists();
    FreeLayouts();
}

// Only drops pointers: no dialog is destroyed here. Code that wants the dialogs gone must go
// through DestroyKDialog or CloseAllDialog first, as afterwards nothing here lists them.
void KWindowManager::ClearLists() {
    s_vecTickDialog.Resize(0);
    s_vecDialog.Resize(0);
    s_vecDeleteDialog.Resize(0);
    m_vecLayoutQueue.Resize(0);
    m_CreateMap.Clear();
}

// The manager owns its layouts, and this is where they are deleted. The current layout points into
// the same list, so it has to become null along with it.
void KWindowManager::FreeLayouts() {
    for (LayerManager* layout : m_vecLayout) {
        // A null entry is skipped, as in the other loops over the layouts.
        if (!layout) continue;
        layout->Clear();
        delete layout;
    }
    m_vecLayout.Resize(0);
    m_pCurrentLayout = nullptr;
}

// --- registry and lifecycle --------------------------------------------------------

int32_t KWindowManager::Init() {
    K_GUARD_BEGIN
    KVector<KDialogBase*> dialogs = s_vecDialog;
    // The loop runs over a copy because destroying a dialog erases it from s_vecDialog. If one
    // dialog takes another with it, the later call finds it unlisted and returns -1 without
    // touching it.
    for (KDialogBase* dialog : dialogs) DestroyKDialog(dialog);
    // The shared dialogs were in the list just destroyed, so their pointers are reset too. They
    // come back through the Init calls further down.
    m_pPopupMenu = nullptr;
    m_pTip = nullptr;
    m_pDragDrop = nullptr;
    m_pIME = nullptr;
    m_pMessageBox = nullptr;
    m_pKeyPad = nullptr;
    s_vecDialog.Resize(0);
    s_vecDeleteDialog.Resize(0);
    m_vecLayoutQueue.Resize(0);
    // 129 + 6.3 i up to 255 at step 20, then back down.
    for (int i = 0; i <= 20; ++i) m_afDisappearAlpha[i] = float(129.0L + 6.3L * (long double)i);
    // Mirrors steps 1 to 19 onto 39 to 21. Step 5 is 129 + 31.5 = 160.5 and so is step 35; step 39
    // is 135.3, so wrapping round to step 0 at 129 continues the curve without repeating a value.
    for (int i = 1; i <= 19; ++i) m_afDisappearAlpha[40 - i] = m_afDisappearAlpha[i];
    // Without an active viewport, or with an empty one, the screen size and scales keep their
    // earlier values, which also keeps a scale of zero out.
    if (g_pActiveViewport && g_pActiveViewport->GetWidth() > 0 && g_pActiveViewport->GetHeight() > 0) {
        m_nScreenWidth = g_pActiveViewport->GetWidth();
        m_nScreenHeight = g_pActiveViewport->GetHeight();
        // The interface is laid out for 1024 by 768, and the axes scale separately: a 1280 by 768
        // screen gives 1.25 across and 1.0 down.
        m_fUIScaleX = float(m_nScreenWidth) / 1024.0f;
        m_fUIScaleY = float(m_nScreenHeight) / 768.0f;
    }
    SetCapture(nullptr);
    return 0;
    K_GUARD_END(u"KWindowManager::Init")
}

// Replaces the whole set of layouts with one per record and makes the first current. Pointers to
// earlier layouts are invalid afterwards, and the new layouts hold no dialog made before the call.
// A refused call changes nothing; a count of zero leaves no current layout.
void KWindowManager::SetDlgSize(uint32_t count, const SLayoutRecord* records) {
    K_GUARD_BEGIN
    if (count > 0 && !records) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kWindowManagerLogCategory,
                                            u"KWindowManager::SetDlgSize: %d layouts without records\n",
                                            int32_t(count));
        return;
    }
    // A layout index is a signed 32-bit number.
    if (count > uint32_t(INT32_MAX / 16)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kWindowManagerLogCategory,
                                            u"KWindowManager::SetDlgSize: %u layouts refused\n", count);
        return;
    }
    s_vecLayoutTable.Resize(int32_t(count));
    for (uint32_t i = 0; i < count; ++i) s_vecLayoutTable[int32_t(i)] = records[i];
    FreeLayouts();
    for (uint32_t i = 0; i < count; ++i) {
        LayerManager* layout = new LayerManager();
        // The layout joins the list before it is set up, so FreeLayouts owns it from this point
        // on.
        m_vecLayout.PushBack(layout);
        layout->Reset();
        layout->Init(this);
        layout->SetDlgSize(records[i]);
    }
    m_pCurrentLayout = m_vecLayout.Count() > 0 ? m_vecLayout[0] : nullptr;
    K_GUARD_END(u"KWindowManager::SetDlgSize")
}

// Does nothing when there is no manager. The layouts and lists are emptied while the object is
// still alive.
void KWindowManager::Destroy() {
    K_GUARD_BEGIN
    if (!Exists()) return;
    KWindowManager* manager = Instance();
    manager->ClearLists();
    manager->FreeLayouts();
    // The manager pointer must not be used after this call. The layout table can still be emptied
    // because it is static.
    manager->DeleteSelf();
    s_vecLayoutTable.Resize(0);
    K_GUARD_END(u"KWindowManager::Destroy")
}

// Short form that enters the dialog in layout 0 only.
KDialogBase* KWindowManager::CreateKDialog(const char16_t* className, int32_t x, int32_t y, int32_t width,
                                           int32_t height, uint8_t layer, int32_t hidden, int32_t initialise) {
    KVector<int32_t> layouts;
    layouts.PushBack(0);
    return CreateKDialog(className, x, y, width, height, layer, hidden, initialise, layouts);
}

// Checks the class and layer, creates the object, refuses a kind that already exists, then enters
// the dialog in its layouts and the registry. A refusal is logged and returns null, so callers
// must check the result.
KDialogBase* KWindowManager::CreateKDialog(const char16_t* className, int32_t x, int32_t y, int32_t width,
                                           int32_t height, uint8_t layer, int32_t hidden, int32_t initialise,
                                           const KVector<int32_t>& layouts) {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    const char16_t* name = className ? className : u"";
    // The cast after CreateObject is unchecked, so the class name has to be proven a dialog class
    // here first.
    if (!className || KRuntimeClass::ISA(className, u"KDialogBase") != 200) {
        log->LogMessage(LOG_ERROR, kWindowManagerLogCategory,
                        u"KWindowManager::CreateKDialog: refused \"%s\": not a dialog class\n", name);
        return nullptr;
    }
    // The layer becomes an index into a layout's layers, so it must stay below their count.
    if (layer >= kLayoutLayerCount) {
        log->LogMessage(LOG_ERROR, kWindowManagerLogCategory,
                        u"KWindowManager::CreateKDialog: refused \"%s\": layer %d\n", name, int32_t(layer));
        return nullptr;
    }
    KDialogBase* dialog = static_cast<KDialogBase*>(KObject::CreateObject(className));
    if (!dialog) {
        log->LogMessage(LOG_ERROR, kWindowManagerLogCategory,
                        u"KWindowManager::CreateKDialog: refused \"%s\": creation failed\n", name);
        return nullptr;
    }
    const uint16_t kind = dialog->GetDialogKind();
    // The kind is only known from a live object, which is why this check follows the creation and
    // has to destroy the newcomer again. GetDialog searches every layout, so a kind found in one
    // blocks creation for all.
    if (GetDialog(kind)) {
        if (!dialog->IsDestroyed()) dialog->Destroy();
        log->LogMessage(LOG_ERROR, kWindowManagerLogCategory,
                        u"KWindowManager::CreateKDialog: refused \"%s\": kind 0x%04X exists\n", name,
                        int32_t(kind));
        return nullptr;
    }
    // Only the low byte of the counter is kept, so the order wraps: the dialog made at counter 258
    // gets 2.
    dialog->m_byOrder = uint8_t(m_wCreateCounter & 0xFF);
    dialog->m_nHeight = height;
    dialog->m_nWidth = width;
    // Records the layer asked for, even when a hidden dialog starts in another one below.
    dialog->m_byHomeLayer = layer;
    dialog->m_bHidden = hidden;
    dialog->m_pParent = nullptr;
    dialog->MoveTo(x, y, 0);

    // A hidden dialog waits in the hidden layer. Message layer dialogs are the exception and enter
    // their own layer even while hidden.
    const uint8_t startLayer = (hidden && layer != kMessageLayer) ? kHiddenLayer : layer;
    // Starting from the current layout means that a list whose first index is invalid still puts
    // the dialog somewhere, if any layout exists.
    LayerManager* chosen = m_pCurrentLayout;
    KVector<LayerManager*> entered;
    // With three layouts, the list {1, 9} enters layout 1, logs a warning for 9, finds layout 1
    // chosen again and skips it. The list {9} logs the warning and enters the current layout.
    for (int32_t index : layouts) {
        if (index >= 0 && index < m_vecLayout.Count())
            chosen = m_vecLayout[index];
        else
            log->LogMessage(LOG_WARNING, kWindowManagerLogCategory,
                            u"KWindowManager::CreateKDialog: \"%s\": layout %d does not exist\n", name, index);
        if (!chosen) continue;
        // An invalid index repeats the layout chosen last: enter it once.
        bool already = false;
        for (LayerManager* done : entered) already = already || done == chosen;
        if (already) continue;
        entered.PushBack(chosen);
        chosen->AddNewWindow(startLayer, dialog);
        // Not each layout has a slot for each kind, so the slot is set only where there is one.
        if (chosen->HasSlot(kind)) chosen->SetGroupSlot(kind, dialog);
    }
    // Runs once the layouts have the dialog but before it joins s_vecDialog. Until then
    // DestroyKDialog does not know it and returns -1.
    if (initialise) dialog->InitWindow();
    m_CreateMap.InsertUnique(m_wCreateCounter, dialog);
    ++m_wCreateCounter;
    s_vecDialog.PushBack(dialog);
    return dialog;
    K_GUARD_END(u"KWindowManager::CreateKDialog")
}

// Returns 0 when the window is gone and -1 when the pointer is null or not a listed dialog. A
// child window is not listed, so it cannot be destroyed through here.
int32_t KWindowManager::DestroyKDialog(KWindowBase* window) {
    K_GUARD_BEGIN
    bool listed = false;
    for (KDialogBase* dialog : s_vecDialog) listed = listed || static_cast<KWindowBase*>(dialog) == window;
    // Comparing addresses before any use lets a caller pass a pointer whose dialog was destroyed
    // earlier: it is refused without being read.
    if (!listed || !window) return -1;
    // An already destroyed window must not be destroyed again, but pointers to it may remain, so
    // they are still cleared.
    if (window->IsDestroyed()) {
        ForgetWindow(window);
        return 0;
    }
    KVector<KWindowBase*> children;
    // The children move to a local list, so the loop is unaffected by whatever a child's Destroy
    // does to its parent's list.
    children.Swap(window->m_vecChild);
    for (KWindowBase* child : children)
        if (child && !child->IsDestroyed()) child->Destroy();
    // Comes before Destroy so that focus is given up by a window that is still alive.
    if (window->HasFocus()) window->ReleaseFocus();
    window->Destroy();  // forgets the window everywhere
    return 0;
    K_GUARD_END(u"KWindowManager::DestroyKDialog")
}

// Clears the references to a window that is going away and tells the other services to do the
// same. It destroys nothing, and any new member that stores a window pointer needs its own line
// here, or it would dangle.
void KWindowManager::ForgetWindow(KWindowBase* window) {
    if (!window) return;
    if (KDragDrop* drag = DragWindow()) drag->ForgetWindow(window);
    // The system's mouse capture has to go together with the pointer, or mouse input would stay
    // bound with no window to receive it.
    if (m_pCapture == window) {
        m_pCapture = nullptr;
        CInputManager::Instance()->SetWin32MouseCapture(0);
    }
    if (m_pFocus == window) m_pFocus = nullptr;
    if (CTipManager::Exists()) CTipManager::Instance()->ForgetWindow(window);
    // A menu or message box owner that goes away is told nothing more.
    if (m_pPopupMenu && m_pPopupMenu != window) m_pPopupMenu->ForgetOwner(window);
    if (KMessageBox* box = GetMessageBox(); box && box != window) box->ForgetOwner(window);
    // Every key pad (one per layout state) forgets an owner that goes away.
    for (KDialogBase* dialog : s_vecDialog)
        if (dialog && dialog != window && dialog->IsKindOf(KRUNTIME_CLASS(KKeyPadBase)))
            static_cast<KKeyPadBase*>(dialog)->ForgetWindow(window);
    WindowManagerErase(s_vecTickDialog, window);
    WindowManagerErase(s_vecDialog, window);
    WindowManagerErase(s_vecDeleteDialog, window);
    WindowManagerErase(m_vecLayoutQueue, window);
    // Taken by reference, so the assignment reaches the array itself and not a copy.
    for (KWindowBase*& slot : m_apLayer)
        if (slot == window) slot = nullptr;
    // Only top-level dialogs can be in layouts, shared pointers and the creation map, so child
    // windows and other kinds stop here. The test also makes the cast below valid.
    if (window->GetWindowKind() != eWindowKind_Dialog || window->m_pParent) return;
    KDialogBase* dialog = static_cast<KDialogBase*>(window);
    for (LayerManager* layout : m_vecLayout)
        if (layout) layout->ForgetDialog(dialog);
    if (static_cast<KDialogBase*>(m_pPopupMenu) == dialog) m_pPopupMenu = nullptr;
    // Holds the addresses of the members, so that the loop can null whichever one matches.
    KDialogBase** shared[] = {&m_pTip, &m_pDragDrop, &m_pIME, &m_pMessageBox, &m_pKeyPad};
    for (KDialogBase** slot : shared)
        if (*slot == dialog) *slot = nullptr;
    // The entry stays under its number with a null value, which avoids removing from the map
    // during the walk. Readers of the map must expect null.
    for (auto it = m_CreateMap.Begin(); !it.IsEnd(); it.Next())
        if (it.Value() == dialog) it.Value() = nullptr;
}

// Empties the interface but keeps the layouts themselves, so new dialogs can be created straight
// away. The layouts let go of their dialogs before these are destroyed.
void KWindowManager::CloseAllDialog() {
    K_GUARD_BEGIN
    s_vecDeleteDialog = s_vecDialog;
    for (LayerManager* layout : m_vecLayout)
        if (layout) layout->Reset();
    s_vecTickDialog.Resize(0);
    m_CreateMap.Clear();
    if (m_pCurrentLayout) m_pCurrentLayout->CloseAllDialog();
    // Creation numbers can restart at 0 because the map that uses them as keys was just cleared.
    m_wCreateCounter = 0;
    SetCapture(nullptr);
    SetFocus(nullptr);
    // A second copy is needed because ForgetWindow erases each destroyed dialog from
    // s_vecDeleteDialog while the loop runs.
    KVector<KDialogBase*> doomed = s_vecDeleteDialog;
    for (KDialogBase* dialog : doomed) DestroyKDialog(dialog);
    s_vecDeleteDialog.Resize(0);
    m_vecLayoutQueue.Resize(0);
    // The shared dialogs went with the others.
    m_pPopupMenu = nullptr;
    m_pTip = nullptr;
    m_pDragDrop = nullptr;
    m_pIME = nullptr;
    m_pMessageBox = nullptr;
    m_pKeyPad = nullptr;
    m_bModal = 0;
    K_GUARD_END(u"KWindowManager::CloseAllDialog")
}

// Asks the current layout first and then the others in order, so a dialog can be found even when
// its layout is not on screen. Returns null if none has the kind.
KDialogBase* KWindowManager::GetDialog(uint16_t kind) {
    if (m_pCurrentLayout)
        if (KDialogBase* found = m_pCurrentLayout->GetDialog(kind)) return found;
    for (LayerManager* layout : m_vecLayout) {
        if (!layout || layout == m_pCurrentLayout) continue;
        if (KDialogBase* found = layout->GetDialog(kind)) return found;
    }
    return nullptr;
}

KWindowBase* KWindowManager::GetDialogWindow(uint16_t kind) { return GetDialog(kind); }

// Logs a dialog whose class is not the wanted one, once per kind: the insert fails for a kind
// already reported, so a lookup repeated every frame does not flood the log.
void KWindowManager::ReportDialogClassMismatch(uint16_t kind, KWindowBase* dialog, const std::type_info& wanted) {
    if (!m_setMismatchedKinds.insert(kind).second) return;
    int status = 0;
    char* demangled = abi::__cxa_demangle(wanted.name(), nullptr, nullptr, &status);
    // The name is copied here because the demangled buffer is freed on the next line. If
    // demangling fails the raw type name is used.
    const std::string wantedName = status == 0 && demangled ? demangled : wanted.name();
    // The demangler allocates with malloc, so the buffer goes back through free; a null pointer is
    // allowed.
    std::free(demangled);
    KBasicString wantedText;
    // The step through unsigned char stops sign extension: byte 0xC3 becomes 0x00C3 and not
    // 0xFFC3.
    for (char c : wantedName) wantedText += char16_t(static_cast<unsigned char>(c));
    const KRuntimeClass* found = dialog->GetRuntimeClass();
    CLogManager::Instance()->LogMessage(LOG_ERROR, kWindowManagerLogCategory,
                                        u"KWindowManager::FindDialog dialog 0x%04X is a %s, not a %s\n", unsigned(kind),
                                        found && found->m_pszClassName ? found->m_pszClassName : u"?", wantedText.c_str());
}

// Creates a temporary object of the class, reads its kind and destroys it again. The object never
// enters the registry. Returns kNoKind if the class is no dialog or cannot be created.
uint16_t KWindowManager::GetDialogKindByClassName(const char16_t* className) {
    K_GUARD_BEGIN
    // Only dialog classes are made: a layout may name any class, and
    // creating an arbitrary one just to ask it is not safe.
    if (!className || KRuntimeClass::ISA(className, u"KDialogBase") != 200) return kNoKind;
    KObject* object = KObject::CreateObject(className);
    if (!object) return kNoKind;
    const uint16_t kind = static_cast<KDialogBase*>(object)->GetDialogKind();
    if (!object->IsDestroyed()) object->Destroy();
    return kind;
    K_GUARD_END(u"KWindowManager::GetDialogKindByClassName")
}

// Sends OnDirtyNotify to the living dialogs. A running fade calls it on every tick, so it should
// stay cheap.
void KWindowManager::ClearAllCache() {
    K_GUARD_BEGIN
    KVector<KDialogBase*> dialogs = s_vecDialog;
    for (KDialogBase* dialog : dialogs)
        if (dialog && !dialog->IsDestroyed()) dialog->OnDirtyNotify();
    K_GUARD_END(u"KWindowManager::ClearAllCache")
}

// The window kind is tested first, since only a dialog may be cast and asked. Null and other
// windows give kNoKind.
uint16_t KWindowManager::DialogKindOf(KWindowBase* window) {
    if (!window || window->GetWindowKind() != eWindowKind_Dialog) return kNoKind;
    return static_cast<KDialogBase*>(window)->GetDialogKind();
}

// --- showing and layouts -----------------------------------------------------------

int32_t KWindowManager::GetLayoutIndex(const LayerManager* layout) const {
    for (int32_t i = 0; i < m_vecLayout.Count(); ++i)
        if (m_vecLayout[i] == layout) return i;
    return -1;
}

// Shows or hides a dialog by kind, even when another layout holds it. If the current layout knows
// the dialog but has it in no layer, the layout that does is made current for the call only and
// the old one is put back afterwards.
KDialogBase* KWindowManager::ShowDialog(int32_t flags, uint16_t kind, int32_t param) {
    K_GUARD_BEGIN
    LayerManager* current = m_pCurrentLayout;
    if (!current) return nullptr;
    LayerManager* restore = nullptr;
    KDialogBase* dialog = current->GetDialog(kind);
    if (!(dialog && current->GetLayerDialogs(dialog))) {
        // A non-null restore marks the case where the switch is temporary.
        if (dialog) restore = current;
        for (int32_t i = 0; i < m_vecLayout.Count(); ++i) {
            LayerManager* layout = m_vecLayout[i];
            if (!layout || layout == current) continue;
            dialog = layout->GetDialog(kind);
            if (dialog && layout->GetLayerDialogs(dialog)) {
                // With flags 0x12 and the dialog in layout 2, the game switches to layout 2 and
                // stays there. A dialog in layout 0 is shown without switching, unless the current
                // layout is to be restored.
                if ((flags == 0x12 && i != 0) || restore) TrunMode(i);
                break;
            }
        }
        if (!dialog) return nullptr;
    }
    // Has to run while the switched layout is current and before the old one is put back.
    dialog->ShowWindow(flags, param);
    if (restore && m_pCurrentLayout) {
        // TrunMode linked the temporary layout back to the old one. The link is cut, or a later
        // return from that layout would follow it.
        m_pCurrentLayout->m_pPrevious = nullptr;
        m_pCurrentLayout = restore;
    }
    return dialog;
    K_GUARD_END(u"KWindowManager::ShowDialog")
}

// Finds the dialog as ShowDialog does, then shows it with the locking flags. Here a dialog in any
// layout but 0 causes a switch whatever the flags, and it is permanent unless restore is set.
KDialogBase* KWindowManager::LockDialog(uint16_t kind, int32_t shareLayer, int32_t focus, uint8_t dim) {
    K_GUARD_BEGIN
    LayerManager* current = m_pCurrentLayout;
    if (!current) return nullptr;
    LayerManager* restore = nullptr;
    KDialogBase* dialog = current->GetDialog(kind);
    if (!(dialog && current->GetLayerDialogs(dialog))) {
        if (dialog) restore = current;
        for (int32_t i = 0; i < m_vecLayout.Count(); ++i) {
            LayerManager* layout = m_vecLayout[i];
            if (!layout || layout == current) continue;
            dialog = layout->GetDialog(kind);
            if (dialog && layout->GetLayerDialogs(dialog)) {
                if (i != 0 || restore) TrunMode(i);
                break;
            }
        }
    }
    if (dialog) {
        // The two values differ only in bit 0x10, which is added when focus is wanted.
        dialog->ShowWindow(focus ? 0x32 : 0x22, shareLayer);
        // The layer is read after ShowWindow, which may have moved the dialog. Dimming applies
        // only to an unshared layer that really became locked.
        if (!shareLayer && m_pCurrentLayout && m_pCurrentLayout->IsLayerLocked(dialog->m_byCurrentLayer))
            m_pCurrentLayout->SetLayerDim(dialog->m_byCurrentLayer, dim);
        // The dialogs under the cursor may have changed without the mouse moving.
        RefreshMouseOver();
    }
    if (restore && m_pCurrentLayout) {
        m_pCurrentLayout->m_pPrevious = nullptr;
        m_pCurrentLayout = restore;
    }
    return dialog;
    K_GUARD_END(u"KWindowManager::LockDialog")
}

// Hidden dialogs are ignored, so the call cannot bring one into view.
void KWindowManager::MoveToTop(KDialogBase* dialog) {
    if (!dialog || dialog->m_bHidden || !m_pCurrentLayout) return;
    m_pCurrentLayout->MoveDLGToLayerTop(dialog);
}

// Makes a layout current and remembers the one it replaces, so that the overload without arguments
// can go back. An invalid index changes nothing.
void KWindowManager::TrunMode(int32_t layout) {
    if (layout < 0 || layout >= m_vecLayout.Count() || !m_vecLayout[layout]) return;
    LayerManager* next = m_vecLayout[layout];
    next->m_pPrevious = m_pCurrentLayout;
    m_pCurrentLayout = next;
}

// Returns to the remembered layout, or to layout 0 when there is none.
void KWindowManager::TrunMode() {
    if (!m_pCurrentLayout) return;
    LayerManager* previous = m_pCurrentLayout->TakePrevious(1);
    m_pCurrentLayout = previous ? previous : (m_vecLayout.Count() > 0 ? m_vecLayout[0] : nullptr);
}

// Returns 1 when an exclusive dialog in the layout's normal layer keeps this one from opening.
// Dialogs with another home layer are not restricted.
int32_t KWindowManager::CheckWindowExclusive(KDialogBase* dialog, int32_t layout) {
    K_GUARD_BEGIN
    LayerManager* lm = GetLayout(layout);
    if (!lm || !dialog || dialog->m_byHomeLayer != kNormalLayer) return 0;
    const uint16_t kind = dialog->GetDialogKind();
    for (uint16_t k : lm->m_aLayer[kNormalLayer].m_vecKinds) {
        KDialogBase* other = GetDialog(k);
        if (!other || other == dialog || other->m_nShowAct != eShowAct_Exclusive) continue;
        // Suppose exclusive dialog A is open and lists B as an exception. An ordinary B may open
        // beside it, but if B is exclusive too, the exception does not help and the answer is 1.
        if (dialog->m_nShowAct == eShowAct_Exclusive || !other->IsExceptDlg(kind)) return 1;
    }
    return 0;
    K_GUARD_END(u"KWindowManager::CheckWindowExclusive")
}

// Looks for a shown exclusive dialog in the layers from 1 up; layer 0 is not searched.
int32_t KWindowManager::IsHaveExclusiveDialog(int32_t layout) {
    LayerManager* lm = GetLayout(layout);
    if (!lm) return 0;
    for (int n = 1; n < kLayoutLayerCount; ++n)
        for (uint16_t k : lm->m_aLayer[n].m_vecKinds) {
            KDialogBase* d = GetDialog(k);
            if (d && !d->m_bHidden && d->m_nShowAct == eShowAct_Exclusive) return 1;
        }
    return 0;
}

void KWindowManager::HideAllExclusiveDialog(int32_t layout) {
    K_GUARD_BEGIN
    LayerManager* lm = GetLayout(layout);
    if (!lm) return;
    bool hid = true;
    // Hiding one dialog may bring up another, so the passes repeat until no exclusive dialog is
    // shown.
    while (hid && IsHaveExclusiveDialog(layout)) {
        hid = false;
        for (int n = 1; n < kLayoutLayerCount; ++n) {
            // A copy, because hiding a dialog can move it out of the layer being walked.
            KVector<uint16_t> kinds = lm->m_aLayer[n].m_vecKinds;
            for (uint16_t k : kinds) {
                KDialogBase* d = GetDialog(k);
                if (d && !d->m_bHidden && d->m_nShowAct == eShowAct_Exclusive) {
                    d->ShowWindow(eShow_Hide, 0);
                    hid = true;
                }
            }
        }
    }
    K_GUARD_END(u"KWindowManager::HideAllExclusiveDialog")
}

// Only the layout's top layer counts, and only while a lock is active.
int32_t KWindowManager::IsLockedDialog(uint16_t kind) {
    if (!m_pCurrentLayout || !m_pCurrentLayout->IsLockActive()) return 0;
    return m_pCurrentLayout->m_aLayer[m_pCurrentLayout->m_byTopLayer].FindWindow(kind);
}

void KWindowManager::HideAllLockedDialog() {
    K_GUARD_BEGIN
    if (!m_pCurrentLayout || !m_pCurrentLayout->IsLockActive()) return;
    KVector<uint16_t> kinds = m_pCurrentLayout->m_aLayer[m_pCurrentLayout->m_byTopLayer].m_vecKinds;
    // Goes backwards, so the dialog listed last is hidden first. The kinds were copied because
    // hiding changes the layer.
    for (int32_t i = kinds.Count() - 1; i >= 0; --i) ShowDialog(eShow_Hide, kinds[i], 0);
    K_GUARD_END(u"KWindowManager::HideAllLockedDialog")
}

// --- frame -------------------------------------------------------------------------

void KWindowManager::TickAllWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    CEngineStats::SStatTimer timing(g_EngineStats.m_dUITickTime);
    // The stored cursor position is refreshed at most ten times a second. The surplus is dropped:
    // ticks of 0.016 reach 0.112 on the seventh, and counting starts again from 0.
    m_dCursorTimer += elapsed;
    if (m_dCursorTimer >= 0.1) {
        CInputManager* input = CInputManager::Instance();
        // While the mouse is locked the last position is kept, though the timer still restarts.
        if (!input->m_bMouseLock) m_ptCursor = input->m_ptCursor;
        m_dCursorTimer = 0.0;
    }
    // Without a viewport only the cursor part runs: windows do not tick, queued dialogs wait and
    // fades stand still.
    if (!viewport) return;
    // A tick may show or hide dialogs, which changes the list.
    KVector<KWindowBase*> ticking = s_vecTickDialog;
    for (KWindowBase* window : ticking) {
        bool still = false;
        for (KWindowBase* w : s_vecTickDialog) still = still || w == window;
        // A window ticked earlier in the loop may have unregistered or destroyed this one. The
        // live list is therefore searched first, and only a pointer still in it is used.
        if (still && !window->IsDestroyed()) window->TickWindow(viewport, elapsed);
    }
    KVector<KDialogBase*> doomed = s_vecDeleteDialog;
    // Deletion waits until the windows have ticked, so none is destroyed here while its own tick
    // is on the stack.
    for (KDialogBase* dialog : doomed) DestroyKDialog(dialog);
    s_vecDeleteDialog.Resize(0);
    // A tip that follows the cursor (the tip manager's switch) is centred
    // above it every frame.
    if (KTip* tip = GetTip(); tip && !tip->m_bHidden && CTipManager::Exists() && CTipManager::Instance()->m_bFollowCursor)
        tip->SetPosition(CInputManager::Instance()->m_ptCursor, eTipStart_AnchorCentre, eTipDir_Up, 0, 0);

    switch (m_byUIFadeMode) {
    case UIFADE_NONE:
        m_byUIAlpha = m_byMaxUIAlpha;
        break;
    case UIFADE_IN:
        ClearAllCache();
        m_fUIFadeRemain -= float(elapsed);
        // The end is tested before the division, so a fade of 0 seconds finishes on its first tick
        // with positive elapsed time.
        if (m_fUIFadeRemain < 0.0f) {
            m_byUIFadeMode = UIFADE_NONE;
            m_fUIFadeRemain = 0.0f;
            m_byUIAlpha = m_byMaxUIAlpha;
        } else {
            // With 0.5 of 2.0 seconds left and a maximum of 255, this gives 0.75 * 255 = 191.25,
            // cut to 191.
            m_byUIAlpha = uint8_t(int32_t((1.0f - m_fUIFadeRemain / m_fUIFadeTotal) * float(m_byMaxUIAlpha)));
        }
        break;
    case UIFADE_OUT:
        ClearAllCache();
        m_fUIFadeRemain -= float(elapsed);
        if (m_fUIFadeRemain < 0.0f) {
            m_byUIAlpha = 0;
            m_fUIFadeRemain = 0.0f;
            // The finished state falls to the default case, which leaves alpha at 0 until another
            // fade starts. UIFADE_NONE would set it back to the maximum on the next tick.
            m_byUIFadeMode = UIFADE_DONE;
        } else {
            // The same 0.5 of 2.0 seconds gives 0.25 * 255 = 63.75 here, cut to 63.
            m_byUIAlpha = uint8_t(int32_t(m_fUIFadeRemain / m_fUIFadeTotal * float(m_byMaxUIAlpha)));
        }
        break;
    default:
        break;
    }
    K_GUARD_END(u"KWindowManager::TickAllWindow")
}

void KWindowManager::RenderAllDialog(KViewport*) {
    K_GUARD_BEGIN
    CEngineStats::SStatTimer timing(g_EngineStats.m_dUIRenderTime);
    if (m_bUIEnable) {
        if (m_pCurrentLayout) m_pCurrentLayout->Render();
        return;
    }
    // With the interface switched off, only the window holding the mouse capture is drawn, and
    // only at alpha 0.
    if (m_byUIAlpha == 0 && m_pCapture) m_pCapture->RenderWindow(KPoint{0, 0}, 0);
    K_GUARD_END(u"KWindowManager::RenderAllDialog")
}

// Ignores null and windows already listed, so a window ticks once per frame however often it
// registers.
void KWindowManager::RegisterTickDialog(KWindowBase* window) {
    if (!window) return;
    for (KWindowBase* w : s_vecTickDialog)
        if (w == window) return;
    s_vecTickDialog.PushBack(window);
}

void KWindowManager::UnRegisterTickDialog(KWindowBase* window) {
    for (int32_t i = 0; i < s_vecTickDialog.Count(); ++i)
        if (s_vecTickDialog[i] == window) {
            s_vecTickDialog.EraseAt(i);
            // Stopping at the first match is enough because registration keeps the entries unique.
            return;
        }
}

// --- fade --------------------------------------------------------------------------

void KWindowManager::StartUIFade(uint8_t mode, float seconds, uint8_t layer) {
    KWindowManager* manager = Instance();
    manager->m_byUIFadeMode = mode;
    manager->m_fUIFadeRemain = seconds;
    manager->m_fUIFadeTotal = seconds;
    manager->m_byUIFadeLayer = layer;
}

// Returns the fade alpha if the fade covers all layers or the layer now being drawn, otherwise
// 255. For a single layer the answer depends on the layout's render cursor, so it is meaningful
// only while that layout renders.
uint8_t KWindowManager::GetUIAlpha() {
    if (!Exists()) return 255;
    KWindowManager* manager = Instance();
    if (manager->m_byUIFadeLayer == kAllLayers) return manager->m_byUIAlpha;
    if (manager->m_pCurrentLayout && manager->m_byUIFadeLayer == manager->m_pCurrentLayout->m_byRenderCursor)
        return manager->m_byUIAlpha;
    return 255;
}

float KWindowManager::GetDisappearAlpha(uint8_t step) {
    // The step indexes the table directly, so callers must wrap it themselves.
    if (step >= kDisappearSteps)
        K_FATAL_ASSERT(kWindowManagerSource, 2071, u"KWindowManager::GetDisappearAlpha() byStep out of range!!");
    return m_afDisappearAlpha[step];
}

// --- shared dialogs and services ---------------------------------------------------

void KWindowManager::InitTip(const KVector<int32_t>& layouts) {
    m_pTip = CreateKDialog(u"KTip", 0, 0, 1, 1, kMessageLayer, 1, 1, layouts);
}

void KWindowManager::InitMessageBox(const KVector<int32_t>& layouts) {
    // If creation is refused the pointer is null, hence the test before the alignment is set.
    m_pMessageBox = CreateKDialog(u"KMessageBox", 0, 0, 100, 100, 3, 1, 1, layouts);
    if (m_pMessageBox) {
        m_pMessageBox->m_nHAlign = 4;
        m_pMessageBox->m_nVAlign = 4;
    }
}

void KWindowManager::InitPopupMenu() {
    KDialogBase* menu = CreateKDialog(u"KPopupMenu", 100, 100, 100, 100, kMessageLayer, 1, 1);
    // The member has the derived type, so the class is checked before the cast. On failure it
    // stays null and ShowPopupMenu returns 0.
    m_pPopupMenu = menu && menu->IsKindOf(KRUNTIME_CLASS(KPopupMenu)) ? static_cast<KPopupMenu*>(menu) : nullptr;
}
// Unlike the tip, message box and menu, this dialog and the next are created with the hidden
// argument at 0.
void KWindowManager::InitDragDrop() { m_pDragDrop = CreateKDialog(u"KDragDrop", 0, 0, 1, 1, kMessageLayer, 0, 1); }
void KWindowManager::InitIME() { m_pIME = CreateKDialog(u"KIME", 0, 0, 1, 1, kMessageLayer, 0, 1); }
void KWindowManager::InitKeyPad() {
    // Region 6 types its national capitals: the Turkish pad, as wide as its
    // longest row of keys.
    if (KSystemConfig::Instance()->m_nRegionNo == 6)
        m_pKeyPad = CreateKDialog(u"KKeyPad_TR", 200, 200, kKeyPadTRWidth, 125, 3, 1, 1);
    else
        m_pKeyPad = CreateKDialog(u"KKeyPad", 200, 200, 280, 125, 3, 1, 1);
}

// Opens the shared menu for an owner, or closes it if that owner already has it open, so a second
// click on the same button works as a toggle. Returns 1 only when the menu ends up visible.
int32_t KWindowManager::ShowPopupMenu(int32_t menuKind, void* owner, const KPoint* point, KMenuItemData* data,
                                      float showParam) {
    K_GUARD_BEGIN
    KPopupMenu* menu = m_pPopupMenu;
    if (!menu) return 0;
    if (!menu->m_bHidden && menu->m_pOwner == owner) {
        menu->ShowWindow(eShow_Hide, 0);
        return 0;
    }
    // Owner, entries, place and parameter are set before ShowWindow, which displays the menu with
    // them.
    menu->SetMenuOwner(menuKind, owner);
    menu->SetMenuData(data);
    const KPoint at = point ? *point : KPoint{};
    menu->SetDockingRegion(at.x, at.y);
    menu->m_fShowParam = showParam;
    menu->ShowWindow(eShow_Show, 0);
    // ShowWindow may leave the menu hidden, so the result is read from the menu itself.
    return menu->m_bHidden ? 0 : 1;
    K_GUARD_END(u"KWindowManager::ShowPopupMenu")
}

int32_t KWindowManager::RefreshPopupMenu() { return m_pPopupMenu ? m_pPopupMenu->MenuItemDeployment() : 0; }

// Passes a chosen command to the menu's owner. The owner arrives as an untyped pointer, so
// menuKind must match its real type: 0 for a window, 1 for a controller.
int32_t KWindowManager::PopupMenuCallBack(int32_t menuKind, void* owner, uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (!m_pPopupMenu || !owner) return 0;
    switch (menuKind) {
    case 0:
        return static_cast<KWindowBase*>(owner)->OnCommand(command, param);
    case 1:
        return static_cast<KControllerBase*>(owner)->OnCommand(int32_t(command), param);
    default:
        K_FATAL_ASSERT(kWindowManagerSource, 1727, u"Fatal error!!");
    }
    K_GUARD_END(u"KWindowManager::PopupMenuCallBack")
}

// Returns -1 without a callback, and otherwise whatever the callback returns.
int32_t KWindowManager::GetUIStringbyID(int32_t id, KBasicString* out) {
    if (!m_pfnUIString) return -1;
    return m_pfnUIString(id, out);
}

void KWindowManager::NotifyGameUIEvent(int32_t event) {
    K_GUARD_BEGIN
    KWindowManager* manager = Instance();
    if (!manager->m_bUIEnable) return;
    // Events 0 and 2 clear the overlay in any layout. Other events set it to 255 only while layout
    // 0 is current, so event 3 in layout 1 leaves it as it was.
    if (event == 0 || event == 2)
        g_bySceneOverlayAlpha = 0;
    else if (manager->m_pCurrentLayout && manager->GetLayoutIndex(manager->m_pCurrentLayout) == 0)
        g_bySceneOverlayAlpha = 255;
    // Only events 2 and 3 reach the dialogs, and only the shown ones. The copy allows a handler to
    // open or close dialogs.
    if (event == 2 || event == 3) {
        KVector<KDialogBase*> dialogs = s_vecDialog;
        for (KDialogBase* dialog : dialogs)
            if (dialog && !dialog->IsDestroyed() && !dialog->m_bHidden) dialog->OnGameUIEvent(event);
    }
    K_GUARD_END(u"KWindowManager::NotifyGameUIEvent")
}

int32_t KWindowManager::IsTipShown() {
    if (!Exists()) return 0;
    KDialogBase* tip = Instance()->m_pTip;
    return tip && !tip->m_bHidden ? 1 : 0;
}

// The member has the base type, so the class is confirmed before the cast. A destroyed drag window
// counts as none.
KDragDrop* KWindowManager::DragWindow() const {
    KDialogBase* drag = m_pDragDrop;
    return drag && !drag->IsDestroyed() && drag->IsKindOf(KRUNTIME_CLASS(KDragDrop)) ? static_cast<KDragDrop*>(drag)
                                                                                     : nullptr;
}

int32_t KWindowManager::IsDragging() {
    if (!Exists()) return 0;
    KDragDrop* drag = Instance()->DragWindow();
    return drag ? drag->IsDragging() : 0;
}

// --- the window tree dump ----------------------------------------------------------

namespace {
// Encodes each 16-bit unit by its size in one to three bytes: 0x00E9 becomes C3 A9 and 0x20AC
// becomes E2 82 AC.
std::string WindowManagerUtf8(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A text as the dump quotes it: one line, a quote or backslash escaped.
std::string WindowManagerQuoted(std::u16string_view text) {
    std::string out;
    for (char c : WindowManagerUtf8(text)) {
        // Testing single bytes is enough because the bytes of a longer UTF-8 sequence are all 0x80
        // or above and cannot look like a quote or backslash.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        // Carriage returns are dropped, so a CR LF pair yields one escaped line break.
        if (c == '\r') continue;
        out += c;
    }
    return out;
}

// Writes one line for the window, then the rows it draws itself, then its children one level
// deeper. Each level is indented by two spaces.
void WindowManagerDumpWindow(std::string& out, KWindowBase* window, int depth, KWindowManager* manager) {
    if (!window) return;
    // Only short formatted parts pass through this buffer. Captions and texts go straight to the
    // string, so they are not cut at 256.
    char line[256];
    const KPoint pos = window->GetWindowPos();
    out.append(size_t(depth) * 2, ' ');
    out += WindowManagerUtf8(window->GetRuntimeClass()->m_pszClassName);
    // Child windows get no kind and layer, even if they are dialogs, since layouts hold only
    // top-level ones.
    if (window->GetWindowKind() == eWindowKind_Dialog && !window->m_pParent) {
        auto* dialog = static_cast<KDialogBase*>(window);
        std::snprintf(line, sizeof line, " kind=0x%04X layer=%d", unsigned(dialog->GetDialogKind()),
                      int(dialog->m_byCurrentLayer));
        out += line;
    }
    std::snprintf(line, sizeof line, " %s pos=%d,%d size=%dx%d", window->m_bHidden ? "hidden" : "shown",
                  int(pos.x), int(pos.y), int(window->m_nWidth), int(window->m_nHeight));
    out += line;
    if (window == manager->m_pFocus) out += " focus";
    if (window->IsKindOf(KRUNTIME_CLASS(KButtonBase)) &&
        static_cast<KButtonBase*>(window)->m_nDisplayState == eButtonState_Disabled)
        out += " disabled";
    // An edit's shown text (stars for a password: the text never appears).
    if (window->IsKindOf(KRUNTIME_CLASS(KEdit)))
        out += " edit=\"" + WindowManagerQuoted(static_cast<KEdit*>(window)->GetDisplayText().View()) + "\"";
    for (int32_t i = 0; i < window->GetStaticTextCount(); ++i) {
        SStaticText* text = window->m_vecStaticText[i];
        if (text) out += " \"" + WindowManagerQuoted(text->m_strText.View()) + "\"";
    }
    // A text button's caption (a check box's "Glow").
    if (window->IsKindOf(KRUNTIME_CLASS(KTextButton)))
        if (const KBasicString& caption = static_cast<KTextButton*>(window)->m_Caption.m_strText; !caption.IsEmpty())
            out += " \"" + WindowManagerQuoted(caption.View()) + "\"";
    // A rich editor's texts as they were added (a message box's message).
    // Then its lines as laid out and drawn (codes and links replaced by what
    // they show, a line's tail after a space), after the word "lines".
    if (window->IsKindOf(KRUNTIME_CLASS(KRichEditorBase))) {
        auto* editor = static_cast<KRichEditorBase*>(window);
        for (KBasicString* text : editor->m_vecTexts)
            if (text) out += " \"" + WindowManagerQuoted(text->View()) + "\"";
        if (editor->m_vecLines.Count() > 0) out += " lines";
        for (KRichEditorBase::SLine* row : editor->m_vecLines) {
            if (!row) continue;
            // A copy, because the tail is joined to it and the editor's own line must stay
            // unchanged.
            KBasicString shown = row->m_strText;
            if (!row->m_strTail.IsEmpty()) {
                if (!shown.IsEmpty()) shown += u" ";
                shown += row->m_strTail;
            }
            out += " \"" + WindowManagerQuoted(shown.View()) + "\"";
        }
    }
    // What the window draws itself (a level on its picture), after "drawn".
    KVector<KBasicString> drawn;
    window->GetDrawnTexts(drawn);
    if (drawn.Count() > 0) out += " drawn";
    for (const KBasicString& text : drawn) out += " \"" + WindowManagerQuoted(text.View()) + "\"";
    out += '\n';
    // A list's rows are no windows: each gets a line of its own under the
    // list, with its screen place (scrolled) and its label and text cells,
    // so that a tool can find and click a row as the player would.
    if (window->IsKindOf(KRUNTIME_CLASS(KListCtrl))) {
        auto* list = static_cast<KListCtrl*>(window);
        for (int32_t i = 0; i < list->m_vecItems.Count(); ++i) {
            KListCtrl::ListItemPack* row = list->m_vecItems[i];
            if (!row) continue;
            out.append(size_t(depth + 1) * 2, ' ');
            // A row's place is relative to its list, so the window position is added and the
            // scroll offset taken off: a list at y 100 with a row at 60, scrolled by 40, gives
            // 120.
            std::snprintf(line, sizeof line, "row %d pos=%d,%d size=%dx%d%s", int(i), int(pos.x + row->m_nX),
                          int(pos.y + row->m_nY - list->m_nScrollOffset), int(row->GetWidth()), int(row->GetHeight()),
                          row->m_nSelected ? " selected" : "");
            out += line;
            if (!row->m_Label.m_strText.IsEmpty()) out += " \"" + WindowManagerQuoted(row->m_Label.m_strText.View()) + "\"";
            for (int32_t c = 0; c < row->m_vecContents.Count(); ++c)
                for (KListItemContent* cell = row->m_vecContents[c]; cell; cell = cell->m_pNext) {
                    KBasicString text;
                    // A text cell's stored string is read directly; other cells are asked for
                    // theirs.
                    if (auto* textCell = dynamic_cast<KListItemTextCell*>(cell))
                        text = textCell->m_strText;
                    else
                        cell->GetString(text);
                    if (!text.IsEmpty()) out += " \"" + WindowManagerQuoted(text.View()) + "\"";
                }
            out += '\n';
        }
    }
    // A tree's shown nodes are no windows either: each caption is a row at
    // the place it was last drawn (where a click selects or opens it).
    if (window->IsKindOf(KRUNTIME_CLASS(KTreeCtrl))) {
        auto* tree = static_cast<KTreeCtrl*>(window);
        int32_t r = 0;
        std::vector<CTreeNode*> stack;
        // The root node itself is not listed; the walk starts at its first child.
        if (tree->m_pRootNode && tree->m_pRootNode->m_pFirstChild) stack.push_back(tree->m_pRootNode->m_pFirstChild);
        while (!stack.empty()) {
            CTreeNode* node = stack.back();
            stack.pop_back();
            // The sibling goes on the stack before the child, so the child comes off first: A with
            // children A1 and A2, followed by B, is listed A, A1, A2, B. Pushing it before the
            // test below also lets a skipped node still lead to its siblings.
            if (node->m_pNextSibling) stack.push_back(node->m_pNextSibling);
            // Skipping the node here leaves out its whole subtree as well.
            if (node->m_bHidden || tree->GetNodeRow(node) < 0) continue;
            if (node->m_pFirstChild && node->m_bExpand) stack.push_back(node->m_pFirstChild);
            out.append(size_t(depth + 1) * 2, ' ');
            // Numbers count only the nodes listed, so they run without gaps.
            std::snprintf(line, sizeof line, "row %d pos=%d,%d size=%dx%d%s", int(r++), int(node->m_rcNode.left),
                          int(node->m_rcNode.top), int(node->m_rcNode.right - node->m_rcNode.left),
                          int(node->m_rcNode.bottom - node->m_rcNode.top),
                          node == tree->m_pSelectNode ? " selected" : "");
            out += line;
            out += " \"" + WindowManagerQuoted(node->m_strCaption.View()) + "\"\n";
        }
    }
    // A pop-up menu's entries are no windows either: each caption is a row
    // at its screen place (the place its click and highlight use); a picture
    // entry is listed by its caption.
    if (window->IsKindOf(KRUNTIME_CLASS(KPopupMenu))) {
        auto* menu = static_cast<KPopupMenu*>(window);
        int32_t r = 0;
        for (const KPopupMenu::SRenderItem* item : menu->m_vecRenderItems) {
            if (!item || !item->m_pItem) continue;
            // Text pieces that differ from the entry's caption are passed over, so an entry gets a
            // row for its caption and not for its other drawn texts.
            if (!item->m_bPicture && !(item->m_strText == item->m_pItem->m_strCaption)) continue;
            out.append(size_t(depth + 1) * 2, ' ');
            std::snprintf(line, sizeof line, "row %d pos=%d,%d size=%dx%d", int(r++), int(item->m_nX),
                          int(item->m_nY - 2), int(item->m_nWidth), int(item->m_nHeight));
            out += line;
            out += " \"" + WindowManagerQuoted(item->m_pItem->m_strCaption.View()) + "\"\n";
        }
    }
    for (KWindowBase* child : window->m_vecChild) WindowManagerDumpWindow(out, child, depth + 1, manager);
}
}  // namespace

// Dumps the dialogs of the current layout, layer by layer from 0 up, hidden ones included if a
// layer lists them. Returns an empty string when there is no layout.
std::string KWindowManager::DumpWindowTree() {
    std::string out;
    if (!m_pCurrentLayout) return out;
    for (int n = 0; n < kLayoutLayerCount; ++n)
        for (uint16_t kind : m_pCurrentLayout->m_aLayer[n].m_vecKinds)
            WindowManagerDumpWindow(out, GetDialog(kind), 0, this);
    return out;
}

namespace {
// The dump's order: each window, then its children.
KWindowBase* WindowManagerNthWindow(KWindowBase* window, int32_t* left) {
    // A null window uses up no number, just as the dump writes no line for it.
    if (!window) return nullptr;
    if ((*left)-- == 0) return window;
    for (KWindowBase* child : window->m_vecChild)
        if (KWindowBase* found = WindowManagerNthWindow(child, left)) return found;
    return nullptr;
}
}  // namespace

// Finds a window by its position in the dump. Layers, kinds and children must be walked exactly as
// DumpWindowTree walks them. Only windows count: the row lines under lists, trees and menus have
// no index. Returns null for a negative index or one past the end.
KWindowBase* KWindowManager::DumpedWindow(int32_t index) {
    if (!m_pCurrentLayout || index < 0) return nullptr;
    int32_t left = index;
    for (int n = 0; n < kLayoutLayerCount; ++n)
        for (uint16_t kind : m_pCurrentLayout->m_aLayer[n].m_vecKinds)
            if (KWindowBase* found = WindowManagerNthWindow(GetDialog(kind), &left)) return found;
    return nullptr;
}

