#pragma once
// KOrvanBulletinHistoryDlg (dialog kind 0x070A): the last ten bulletins
// received, oldest first, one paragraph each ("sender: text" with the
// sender as a name link). A click on a name link whispers to the sender
// (with Shift: the name goes into the focused input); the wheel and the
// scroll bar move the text by lines; the close button hides the window.
//
// Children: 0 the background part, 1 the text (KOrvanRichEditor), 2 its
// scroll bar, 3 close.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Npc.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KMenuItemData;
struct SHyperLinkData;
class KRichEditorBase;
class KScrollBarBase;

class KOrvanBulletinHistoryDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBulletinHistoryDlg)
public:
    static constexpr uint16_t kKind = eDialog_BulletinHistoryDlg;
    static constexpr int32_t kShownLines = 10;
    static constexpr uint16_t kNameLink = 11;
    static constexpr uint16_t kItemLink = 27;

    ~KOrvanBulletinHistoryDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    int OnShowWindow(int32_t shown) override;
    int OnMouseWheel(int32_t delta) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void TickWindow(KViewport*, double) override {}
    // Into the dialog's cache: its back picture, the frame strip
    // (DialogCache::DrawFrameStrip) and child 0's back picture; then the
    // cache and the children.
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    static KOrvanBulletinHistoryDlg* Find();
    // Puts the item link into the focused input of the chat or a bulletin
    // writing window: 1 when an edit took it, else 0 (an edit that already
    // holds a link refuses it).
    int32_t InsertHyperLink(const SHyperLinkData& link);
    void OnClose();
    // The sender of a name link's text (its brackets dropped); empty for a
    // text of two characters or fewer.
    static KBasicString NameOfLink(const KBasicString& linkText);

    KWindowBase* m_pBack = nullptr;
    KRichEditorBase* m_pText = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    KButtonBase* m_pClose = nullptr;
    KOrvanTipReferenceData m_ItemTip;
    KMenuItemData* m_pMenuData = nullptr;  // the sender's pop-up menu

private:
    int OnNameLink(uint16_t event, const SHyperLinkData& link);
    int OnItemLink(const SHyperLinkData& link);
};
