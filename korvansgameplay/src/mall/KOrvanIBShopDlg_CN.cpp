// The region edition's mall window (811), its category tree and nodes.
#include <algorithm>
#include <string>

#include "PlatformProcess.h"
#include "base/FunctionBarHooks.h"
#include "base/OrvansDialogKinds_Hud.h"
#include "base/MainPlayerHooks.h"
#include "base/OrvansDialogKinds_Mall.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "mall/IBLuckyBarManager.h"
#include "mall/IBShopManager.h"
#include "mall/KIBBulletin.h"
#include "mall/KIBCartListPage.h"
#include "mall/KIBFruitMachine.h"
#include "mall/KIBHistoryPage.h"
#include "mall/KIBMyWalletPage.h"
#include "mall/KIBSpecialSalePage.h"
#include "mall/KIBStuffListPage.h"
#include "mall/KOrvanIBShopDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KSimpleLabel.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KIBItemKindTreeCtrl_CN, KTreeCtrl, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanIBShopDlg_CN, KOrvanIBShopDlg, 0)

const uint16_t KOrvanIBShopDlg_CN::kKind = eDialog_IBShopDlgCN;

namespace {

constexpr int32_t kRegionWalletFirst = 4;  // the region that binds child 11 and asks for the wallet
constexpr int32_t kRegionShortWallet = 5;  // the region whose wallet page is KIBMyWalletPage_R5
const KColor kWhiteCN{255, 255, 255, 255};

template <class... A>
void RegionLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// The number is one of the FO_ switch ids. LoadIBPageTableCreateTreeCtrl asks through here before
// it offers an optional category, and InitWindow before it shows the silver icon.
bool RegionSwitch(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

// Fetches a text by its string id. Without a string manager the result is an empty string, so
// callers can use it with no check of their own.
KBasicString RegionString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Takes a null window quietly. The page switches below rely on this, since a child that the layout
// lacks leaves its pointer null.
void RegionShow(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

void RegionTab(KButtonBase* tab, int32_t state) {
    if (tab) tab->SetButtonDefaultState(state);
}

// Climbs from a child control to its root dialog. The result is null when that dialog is not this
// edition's mall window, so callers must test it.
KOrvanIBShopDlg_CN* RegionWindowOf(KWindowBase* window) {
    return window ? dynamic_cast<KOrvanIBShopDlg_CN*>(window->GetRootParentDialog()) : nullptr;
}

}  // namespace

// ---- the tree nodes ------------------------------------------------------------------

// The icon and the caption stand at the node's own corner, whatever indent
// the tree passes; only the selection bar takes the indent.
void CIBItemKindTreeNode_CN::RenderCaption(const KColor& color) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    const int32_t x = m_rcNode.left, y = m_rcNode.top;
    // The icon is kept for nodes without children. It is 21 units wide, which is why a top-level
    // caption starts at x + 23: with the node at x = 10 the icon ends at 31 and the text begins at
    // 33.
    if (!m_pFirstChild && !m_strIcon.IsEmpty()) {
        const KColor faded{128, 255, 255, 255};
        g_KRenderInterface->DrawTile(m_strIcon, 0.0f, 0.0f, float(x), float(y), 21.0f, 21.0f, 1.0f, 1.0f, 0, &faded,
                                     0, 0, 1);
    }
    // Grey takes precedence over the colour passed in, so a greyed node looks the same in the
    // normal and the hover state. OnClickNode greys the special sale this way and TickWindow lifts
    // it again.
    const KColor grey{255, 200, 200, 200};
    const KColor& drawn = m_bGreyed ? grey : color;
    if (m_bTopLevel)
        g_KRenderInterface->DrawText(x + 23, y + 3, m_strCaption.c_str(), &drawn, 0, 0, m_nFontSize);
    else
        g_KRenderInterface->DrawText(x + 5, y + 4, m_strCaption.c_str(), &drawn, 0, 0, m_nFontSize);
    K_GUARD_END(u"CIBItemKindTreeNode_CN::RenderCaption")
}

void CIBItemKindTreeNode_CN::RenderNormal(int32_t) { K_GUARD_BEGIN RenderCaption(m_NormalColor);  K_GUARD_END(u"CIBItemKindTreeNode_CN::RenderNormal") }

void CIBItemKindTreeNode_CN::RenderHover(int32_t) { K_GUARD_BEGIN RenderCaption(m_HoverColor);  K_GUARD_END(u"CIBItemKindTreeNode_CN::RenderHover") }

// Draws the half-transparent bar but no caption. Its left edge uses the same 23 or 5 units as
// RenderCaption, so the two offsets must be changed together. For a shelf node at left = 10 and an
// indent of 0, the bar starts at 15.
void CIBItemKindTreeNode_CN::RenderSelected(int32_t xOffset) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    const KColor mark{128, 255, 255, 255};
    const float width = float(m_rcNode.right - m_rcNode.left - 8);
    const float height = float(m_rcNode.bottom - m_rcNode.top);
    const int32_t x = xOffset + m_rcNode.left + (m_bTopLevel ? 23 : 5);
    g_KRenderInterface->DrawTile(KBasicString(u"SHOPPAGE.MAL085"), 0.0f, 0.0f, float(x), float(m_rcNode.top + 4),
                                 width, height, 1.0f, 1.0f, 0, &mark, 0, 0, 1);
    K_GUARD_END(u"CIBItemKindTreeNode_CN::RenderSelected")
}

// ---- the tree ------------------------------------------------------------------------

void KIBItemKindTreeCtrl_CN::class_PropertiesSetup() {}

// Hands keys 1 and 20 on to the root dialog and reports other keys as unhandled. Focus moves to
// the dialog before it gets the key, so that the tree no longer holds it while the dialog reacts.
int KIBItemKindTreeCtrl_CN::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != 1 && key != 20) return 0;
    KWindowBase* top = GetRootParentDialog();
    // Without the test for this, a tree that is its own root would call its own OnKey again
    // without end.
    if (!top || top == this) return 0;
    ReleaseFocus();
    top->ObtainFocus();
    return top->OnKey(key);
    K_GUARD_END(u"KIBItemKindTreeCtrl_CN::OnKey")
}

// Starts the action that belongs to a node's type, then lets KTreeCtrl do the ordinary click
// handling. An early return of 0 skips that handling, so such a click changes neither the
// selection nor the tree.
int KIBItemKindTreeCtrl_CN::OnClickNode(CTreeNode* node, const KPoint& point) {
    K_GUARD_BEGIN
    auto* kind = dynamic_cast<CIBItemKindTreeNode_CN*>(node);
    KOrvanIBShopDlg_CN* shop = RegionWindowOf(this);
    // A node with children is just a heading to open or close, so it goes straight to the base
    // class, as does a click when the tree has no parent or sits outside the mall window.
    if (!kind || kind->m_pFirstChild || !m_pParent || !shop) return KTreeCtrl::OnClickNode(node, point);
    CIBShopManager* mall = CIBShopManager::Instance();
    switch (kind->m_nType) {
    case CIBShopManager::kMustBuyShowcase:
    case CIBShopManager::kNewGoodsShowcase: mall->SetNewIBStuffPageData(kind->m_nType, -1, 0); break;
    case 2:
        // The special sale: once every 5 seconds; a click in between is
        // ignored entirely (the selection stays).
        if (shop->m_fSpecialSaleTimer < KOrvanIBShopDlg_CN::kSpecialSaleCoolDown) return 0;
        // The timer restarts and the node turns grey together. TickWindow counts the timer up
        // again and clears the grey once the wait is over.
        shop->m_fSpecialSaleTimer = 0.0f;
        kind->m_bGreyed = 1;
        mall->NewIBStuffPageReq(0, 200, 0);
        break;
    case 3: shop->ShowLuckyBarPageCN(); break;
    default: {
        SIBShelfData* shelf = nullptr;
        // The shelf is looked up first because the tree may hold an index that the manager no
        // longer knows. A childless showcase heading carries shelf index -1 and takes this path
        // too.
        if (mall->GetShelfByIndex(kind->m_nType, kind->m_nShelfIndex, shelf) != 0 || !shelf) return 0;
        mall->SetNewIBStuffPageData(kind->m_nType, kind->m_nShelfIndex, 0);
        break;
    }
    }
    // Any click that got this far stops a running lucky bar before the page changes. After case 3
    // this is a repeat, which the ready flag in UpdateLuckyBarCartTempData makes harmless.
    shop->UpdateLuckyBarCartTempData(1);
    return KTreeCtrl::OnClickNode(node, point);
    K_GUARD_END(u"KIBItemKindTreeCtrl_CN::OnClickNode")
}

// Searches depth first through children and following siblings for a shelf node with this type and
// index. The caller must set out to null beforehand, because it is left untouched when nothing
// matches; with several matches the last one visited stays.
void KIBItemKindTreeCtrl_CN::FindTreeNodeByType(CTreeNode* node, int32_t type, int32_t shelfIndex,
                                                CIBItemKindTreeNode_CN*& out) {
    K_GUARD_BEGIN
    if (!node) return;
    auto* kind = dynamic_cast<CIBItemKindTreeNode_CN*>(node);
    if (kind && kind->m_nType == type && kind->m_nShelfIndex == shelfIndex && !kind->m_bTopLevel) out = kind;
    FindTreeNodeByType(node->m_pFirstChild, type, shelfIndex, out);
    FindTreeNodeByType(node->m_pNextSibling, type, shelfIndex, out);
    K_GUARD_END(u"KIBItemKindTreeCtrl_CN::FindTreeNodeByType")
}

// Looks just at the direct children of the root and returns the first match. A shelf node shares
// its showcase's type number, so a deeper search could return a shelf in place of the heading.
CIBItemKindTreeNode_CN* KIBItemKindTreeCtrl_CN::FindTopNodeByType(int32_t type) {
    K_GUARD_BEGIN
    if (!m_pRootNode) return nullptr;
    for (CTreeNode* n = m_pRootNode->m_pFirstChild; n; n = n->m_pNextSibling) {
        auto* kind = dynamic_cast<CIBItemKindTreeNode_CN*>(n);
        if (kind && kind->m_nType == type) return kind;
    }
    return nullptr;
    K_GUARD_END(u"KIBItemKindTreeCtrl_CN::FindTopNodeByType")
}

// ---- the window ----------------------------------------------------------------------

void KOrvanIBShopDlg_CN::class_PropertiesSetup() {}

// Gives null while the new shop interface is switched off, even if a window of this kind exists,
// and also when the window found has another class.
KOrvanIBShopDlg_CN* KOrvanIBShopDlg_CN::Find() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI)) return nullptr;
    return dynamic_cast<KOrvanIBShopDlg_CN*>(FindKind(kKind));
    K_GUARD_END(u"KOrvanIBShopDlg_CN::Find")
}

void KOrvanIBShopDlg_CN::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are bound purely by position, so this sequence must match the order in the layout.
    // Each Take or Next uses up one child; the bare Next calls step over children that this class
    // does not keep. Adding or dropping a call shifts every binding after it.
    SWindowChildCursor children{this};
    children.Next();
    children.Next();
    m_pCartTab = children.Take<KButtonBase>();
    m_pWalletTab = children.Take<KButtonBase>();
    m_pStuffTab = children.Take<KButtonBase>();
    m_pResumeBtn = children.Take<KButtonBase>();
    m_pMustBuyName = children.Take<KLabel>();
    m_pMustBuyPic = children.Next();
    m_pStuffListPage = children.Next();
    m_pLuckyBarPage = children.Next();
    m_pCartPage = children.Next();
    // The wallet page: child 11 in region 4, child 12 elsewhere; region 5
    // has the short page there.
    m_pWalletPage = nullptr;
    // Each branch uses up exactly two children, 11 and 12, so the history page is child 13 in
    // every region. m_pWalletView is the pointer used for showing and hiding. m_pWalletPage stays
    // null in region 5, so code that needs the full page must test it.
    if (KSystemConfig::LoadedRegionNo() == kRegionWalletFirst) {
        m_pWalletPage = children.Take<KIBMyWalletPage_CN>();
        m_pWalletView = m_pWalletPage;
        children.Next();
    } else if (KSystemConfig::LoadedRegionNo() == kRegionShortWallet) {
        children.Next();
        m_pWalletView = children.Take<KIBMyWalletPage_R5>();
    } else {
        children.Next();
        m_pWalletPage = children.Take<KIBMyWalletPage_CN>();
        m_pWalletView = m_pWalletPage;
    }
    m_pHistoryPage = children.Next();
    m_pSpecialSalePage = children.Take<KIBSpecialSalePage_CN>();
    m_pHelpBtn = children.Take<KButtonBase>();
    m_pTreeCN = children.Take<KIBItemKindTreeCtrl_CN>();
    children.Next();
    children.Next();
    m_pSilverIcon = children.Next();
    m_pBulletin = children.Take<KIBBulletin_CN>();
    if (children.stop)
        RegionLog(LOG_WARNING, u"KOrvanIBShopDlg_CN::InitWindow: the layout has %d children of 21; the rest stay unbound\n",
                  m_vecChild.Count());
    BindClick(m_pCartTab, [this] { OnShowCartList(); });
    BindClick(m_pWalletTab, [this] { OnShowMyWallet_History(); });
    BindClick(m_pStuffTab, [this] { OnShowStuffList(); });
    BindClick(m_pResumeBtn, [this] { OnResumeGame(); });
    if (m_pMustBuyPic) m_pMustBuyPic->m_bCanDragDrop = 0;
    if (m_pHelpBtn) {
        // Without a system configuration the version counts as 0, which hides the help button.
        const int32_t open = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0;
        m_pHelpBtn->ShowWindow(open == 1 || open == 2 ? eShow_Show : eShow_Hide, 0);
        BindClick(m_pHelpBtn, [this] { OnOpenHelpDlg(); });
    }
    if (m_pTreeCN) m_pTreeCN->m_LineColor = KColor(255, 0, 0, 0);
    if (m_pSilverIcon) m_pSilverIcon->ShowWindow(RegionSwitch(FO_ENABLEIBSILVER) ? eShow_Show : eShow_Hide, 0);
    m_bBlinkOn = 0;
    m_nBlinkRestore = 0;
    // The normal picture has to be saved before the first blink, since TickWindow replaces picture
    // 0 of the tab and needs this name to put it back.
    if (m_pCartTab)
        if (SCutPicData* normal = m_pCartTab->GetPic(0)) m_strCartNormalPic = normal->m_strPicName;
    m_strCartBlinkPic = KBasicString(kBlinkPicture);
    CIBShopManager* mall = CIBShopManager::Instance();
    // Both marks live on the shared mall manager and not on the window, so a newly built window
    // has to reset them itself.
    mall->m_bTreeRebuildPending = 1;
    mall->m_qwBulletinDataVersion = 0;
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    SetEffectPictures(kKind);
    K_GUARD_END(u"KOrvanIBShopDlg_CN::InitWindow")
}

// The bulletin data goes first, while m_pBulletin can still be reset. The pointer is then cleared
// so that nothing run by the base class reaches the child through it.
void KOrvanIBShopDlg_CN::Destroy() {
    K_GUARD_BEGIN
    DelBulletinData();
    m_pBulletin = nullptr;
    KOrvanIBShopDlg::Destroy();
    K_GUARD_END(u"KOrvanIBShopDlg_CN::Destroy")
}

// Rebuilds the whole tree from the manager's current data: up to four fixed categories first, then
// one heading per showcase with its shelves beneath. Returns -1 if the layout had no tree,
// otherwise 0. The selection is lost and must be set again, for example by
// SelectIBItemTreeNodeAutoly.
int KOrvanIBShopDlg_CN::LoadIBPageTableCreateTreeCtrl() {
    K_GUARD_BEGIN
    if (!m_pTreeCN) return -1;
    if (m_pTreeCN->m_pRootNode) m_pTreeCN->DeleteNode(m_pTreeCN->m_pRootNode);
    // The selected node was part of the tree just deleted, so the pointer must not outlive it.
    m_pTreeCN->m_pSelectNode = nullptr;
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor normal{alpha, 0, 0, 0};
    const KColor hover{alpha, 0x60, 0x67, 0x20};
    CIBShopManager* mall = CIBShopManager::Instance();
    // Type, shelf index and level are filled in before AddNode, so the node is complete when it
    // joins the tree. AddNode takes just the normal colour; the hover colour is set on the node it
    // returns.
    const auto add = [&](CTreeNode* under, const KBasicString& caption, int32_t size, int32_t type, int32_t shelf,
                         int32_t top) -> CTreeNode* {
        auto* node = new CIBItemKindTreeNode_CN;
        node->m_nType = type;
        node->m_nShelfIndex = shelf;
        node->m_bTopLevel = top;
        CTreeNode* added = m_pTreeCN->AddNode(node, under, caption, size, &normal, eTreeAdd_LastChild);
        if (added) added->m_HoverColor = hover;
        return added;
    };
    // n serves both as the node type that OnClickNode switches on and as the offset of the
    // caption: n = 2 gives type 2 and string 18082. A category that is not shown leaves the
    // numbers of the others unchanged.
    for (int32_t n = 0; n < 4; ++n) {
        bool shown = true;
        if (n == 1) shown = RegionSwitch(FO_ENABLENEWIBSHOPNEWPRODUCT) && !mall->NewGoodsList().vecItems.empty();
        if (n == 2) shown = RegionSwitch(FO_ENABLENEWIBSHOPSPECIALSALE);
        if (n == 3)
            shown = RegionSwitch(FO_ENABLENEWIBSHOPFRUITMACHINE) && CIBLuckyBarManager::Exists() &&
                    CIBLuckyBarManager::Instance()->m_byOfferedBars != 0;
        if (!shown) continue;
        CTreeNode* node = add(nullptr, RegionString(18080u + uint32_t(n)), 16, n, -1, 1);
        if (n == 0 && node) static_cast<CIBItemKindTreeNode_CN*>(node)->m_strIcon = KBasicString(u"BOOK.BOOK018");
    }
    for (const auto& showcase : mall->Showcases()) {
        if (!showcase) continue;
        CTreeNode* top = add(nullptr, showcase->strName, 16, showcase->wShowcaseID, -1, 1);
        if (!top) continue;
        // Walks the shelves backwards while each node is appended as the last child, so shelves
        // stored as A, B, C appear as C, B, A.
        for (auto shelf = showcase->vecShelves.rbegin(); shelf != showcase->vecShelves.rend(); ++shelf)
            if (*shelf) add(top, (*shelf)->strName, 14, (*shelf)->wShowcaseID, (*shelf)->wShelfSortIndex, 0);
    }
    m_pTreeCN->UpdateTreeLayout();
    return 0;
    K_GUARD_END(u"KOrvanIBShopDlg_CN::LoadIBPageTableCreateTreeCtrl")
}

// Moves the selection to the category and shelf remembered by the manager. It sets the pointer
// directly instead of going through OnClickNode, so no page is requested and no cool-down starts.
void KOrvanIBShopDlg_CN::SelectIBItemTreeNodeAutoly() {
    K_GUARD_BEGIN
    if (!m_pTreeCN) return;
    m_pTreeCN->SetAllExpand(1);
    const CIBShopManager* mall = CIBShopManager::Instance();
    CIBItemKindTreeNode_CN* top = m_pTreeCN->FindTopNodeByType(mall->GetFirstSelector());
    if (!top) return;
    // The heading is the fallback. It stays chosen when it has no shelves or when the remembered
    // shelf is no longer in the tree.
    CIBItemKindTreeNode_CN* choice = top;
    if (top->m_pFirstChild) {
        CIBItemKindTreeNode_CN* found = nullptr;
        m_pTreeCN->FindTreeNodeByType(top, mall->GetFirstSelector(), mall->GetSecondSelector(), found);
        if (found) choice = found;
    }
    m_pTreeCN->m_pSelectNode = choice;
    for (CTreeNode* up = choice->m_pParent; up; up = up->m_pParent) up->m_bExpand = 1;
    m_pTreeCN->UpdateTreeLayout();
    K_GUARD_END(u"KOrvanIBShopDlg_CN::SelectIBItemTreeNodeAutoly")
}

// Sets the three tab states in one step. RefreshShowPage passes 1 for the tab in front and 0 for
// the others, or 2 for all three when no page is shown.
void KOrvanIBShopDlg_CN::Tabs(int32_t cart, int32_t goods, int32_t wallet) {
    K_GUARD_BEGIN
    RegionTab(m_pCartTab, cart);
    RegionTab(m_pStuffTab, goods);
    RegionTab(m_pWalletTab, wallet);
    K_GUARD_END(u"KOrvanIBShopDlg_CN::Tabs")
}

// Picks the page on the goods side from the selected node: type 2 shows the special sale, type 3
// the lucky bar, the rest the goods list. With nothing selected the pages stay as they are, so the
// selection has to be set before this call.
void KOrvanIBShopDlg_CN::ShowContentPage() {
    K_GUARD_BEGIN
    auto* selected = m_pTreeCN ? dynamic_cast<CIBItemKindTreeNode_CN*>(m_pTreeCN->m_pSelectNode) : nullptr;
    if (!selected) return;
    KWindowBase* sale = static_cast<KWindowBase*>(m_pSpecialSalePage);
    RegionShow(sale, selected->m_nType == 2);
    RegionShow(m_pLuckyBarPage, selected->m_nType == 3);
    RegionShow(m_pStuffListPage, selected->m_nType != 2 && selected->m_nType != 3);
    K_GUARD_END(u"KOrvanIBShopDlg_CN::ShowContentPage")
}

// Central page switch. Kind 0 shows the cart, 3 the goods side, 2 and 4 the wallet with the
// history, or the goods side if goodsTab is set; other kinds hide every page. Kind 2 differs from
// 4 in that it may also request the history.
void KOrvanIBShopDlg_CN::RefreshShowPage(int32_t pageKind, int32_t stopFlag, int32_t goodsTab) {
    K_GUARD_BEGIN
    KWindowBase* wallet = m_pWalletView;
    // The loops below use braced lists, which need one common pointer type. These locals turn the
    // derived pages into KWindowBase pointers for that purpose.
    KWindowBase* sale = static_cast<KWindowBase*>(m_pSpecialSalePage);
    KWindowBase* tree = m_pTreeCN;
    const auto goodsSide = [&] {
        Tabs(0, 1, 0);
        for (KWindowBase* page : {m_pCartPage, wallet, m_pHistoryPage}) RegionShow(page, false);
        RegionShow(tree, true);
        ShowContentPage();
    };
    if (pageKind == 0) {
        Tabs(1, 0, 0);
        RegionShow(m_pCartPage, true);
        for (KWindowBase* page : {wallet, m_pHistoryPage, tree, m_pStuffListPage, m_pLuckyBarPage, sale})
            RegionShow(page, false);
    } else if (pageKind == 2 || pageKind == 4) {
        // stopFlag matters just here: a lucky bar that is not ready is brought to rest before its
        // page is hidden, unless the flag is 0.
        if (!LuckyBarReady()) UpdateLuckyBarCartTempData(stopFlag);
        if (goodsTab) {
            goodsSide();
        } else {
            Tabs(0, 0, 1);
            RegionShow(m_pCartPage, false);
            RegionShow(wallet, true);
            RegionShow(m_pHistoryPage, true);
            for (KWindowBase* page : {tree, m_pStuffListPage, m_pLuckyBarPage, sale}) RegionShow(page, false);
        }
        KIBHistoryPage* history = KIBHistoryPage::Find(this);
        // The history page's own flag decides when the page exists, the window's flag otherwise.
        // Both are lowered before the request goes out, so switching tabs back and forth does not
        // ask again until ClearData raises them.
        if (pageKind == 2 && (history ? history->m_bNeedsFetch : m_bHistoryNeedsFetch)) {
            m_bHistoryNeedsFetch = 0;
            if (history) {
                history->SetUpdateData(0);
                history->ClearData();
            }
            CIBShopManager::Instance()->IBHistoryReq(0);
        }
    } else if (pageKind == 3) {
        goodsSide();
    } else {
        Tabs(2, 2, 2);
        for (KWindowBase* page : {m_pCartPage, wallet, m_pHistoryPage, tree, m_pStuffListPage, m_pLuckyBarPage, sale})
            RegionShow(page, false);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanIBShopDlg_CN::RefreshShowPage")
}

// Hides the lucky bar and special sale pages unless kind names them (3 and 2), and passes the
// purchase block on to the cart: 0 while purchases are blocked, 1 otherwise. It shows no page;
// that is left to the caller.
void KOrvanIBShopDlg_CN::RefreshButtonState(int32_t kind, int32_t) {
    K_GUARD_BEGIN
    if (m_pLuckyBarPage && kind != 3) m_pLuckyBarPage->m_bHidden = 1;
    if (m_pSpecialSalePage && kind != 2) static_cast<KWindowBase*>(m_pSpecialSalePage)->m_bHidden = 1;
    if (auto* cart = dynamic_cast<KIBCartListPage_CN*>(m_pCartPage)) cart->RefreshButtonState(m_bPurchasesBlocked ? 0 : 1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanIBShopDlg_CN::RefreshButtonState")
}

// Closes the item board and brings a running lucky bar to rest. A flag of 0 makes the call do
// nothing, as does a page without a current machine.
void KOrvanIBShopDlg_CN::UpdateLuckyBarCartTempData(int32_t flag) {
    K_GUARD_BEGIN
    if (!flag) return;
    auto* lucky = dynamic_cast<KIBFruitMachinePage*>(m_pLuckyBarPage);
    if (!lucky || !lucky->m_pCurrent) return;
    lucky->m_pCurrent->ShowItemBoard(0);
    // m_bReady guards the stop: the first call raises it and stops the machine, and further calls
    // skip this part until something clears it.
    if (!lucky->m_bReady) {
        lucky->m_bReady = 1;
        lucky->m_pCurrent->RefreshButtonState(1);
        lucky->StopFruitMachine();
    }
    K_GUARD_END(u"KOrvanIBShopDlg_CN::UpdateLuckyBarCartTempData")
}

// Order matters here: the old goods are cleared, the special sale is hidden and the machine is
// stopped before the page refreshes its content and becomes visible.
void KOrvanIBShopDlg_CN::ShowLuckyBarPageCN() {
    K_GUARD_BEGIN
    if (auto* goods = dynamic_cast<KIBStuffListPage*>(m_pStuffListPage)) goods->ClearData();
    RefreshButtonState(3, kLuckyBarCategory);
    UpdateLuckyBarCartTempData(1);
    if (auto* lucky = dynamic_cast<KIBFruitMachinePage*>(m_pLuckyBarPage)) lucky->RefreshShowPage();
    RegionShow(m_pLuckyBarPage, true);
    K_GUARD_END(u"KOrvanIBShopDlg_CN::ShowLuckyBarPageCN")
}

void KOrvanIBShopDlg_CN::ClearData() {
    K_GUARD_BEGIN
    // The cart keeps its entries until a purchase answer empties it.
    if (auto* goods = dynamic_cast<KIBStuffListPage*>(m_pStuffListPage)) goods->ClearData();
    // Both flags are raised because RefreshShowPage reads the page's flag if there is a history
    // page and this one if there is none.
    m_bHistoryNeedsFetch = 1;
    if (KIBHistoryPage* history = KIBHistoryPage::Find(this)) history->SetUpdateData(1);
    K_GUARD_END(u"KOrvanIBShopDlg_CN::ClearData")
}

// The base class takes the amount first; then it is mirrored to the function bar. The bar is
// reached through a hook that may be unset, and its dialog may not be open, so each is tested.
void KOrvanIBShopDlg_CN::SetBRXMoney(int32_t amount) {
    K_GUARD_BEGIN
    KOrvanIBShopDlg::SetBRXMoney(amount);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI) && KWindowManager::Exists() &&
        SFunctionBarHooks::s_pfnSetBRXMoney)
        if (KDialogBase* bar = KWindowManager::Instance()->GetDialog(eDialog_FunctionDlg))
            SFunctionBarHooks::s_pfnSetBRXMoney(bar, amount);
    K_GUARD_END(u"KOrvanIBShopDlg_CN::SetBRXMoney")
}

void KOrvanIBShopDlg_CN::OnShowMyWallet_History() {
    K_GUARD_BEGIN
    if (KSystemConfig::LoadedRegionNo() == kRegionWalletFirst) {
        CIBShopManager* mall = CIBShopManager::Instance();
        SIBKeyRequest request;
        request.SetSessionKey(mall->SessionKey);
        SendRecord(eDestServerType_Game, eMainFuncType_IBShop, eIBShopCmd_NewIB_WalletReq, request);
        // The balance from before the request is replaced by -1, so the old amount does not stay
        // on the page as if it were current.
        if (m_pWalletPage) m_pWalletPage->m_nBalance = -1;
    }
    // Kind 4 brings the wallet side to the front; kind 2 shows the same pages and adds the history
    // request if one is due.
    RefreshShowPage(4, 1, 0);
    RefreshShowPage(2, 1, 0);
    K_GUARD_END(u"KOrvanIBShopDlg_CN::OnShowMyWallet_History")
}

// The pending mark is cleared for every answer, before the test for 8. If it were cleared after
// the test, a declined box would leave it set.
void KOrvanIBShopDlg_CN::OnConfirmRecharge(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    SMainPlayerHooks::SetMessageBoxPending(0);
    if (answer != 8) return;
    // The shop is looked up afresh because it may have gone while the message box was open; then
    // nothing is refreshed.
    if (KOrvanIBShopDlg_CN* shop = Find()) {
        shop->RefreshShowPage(4, 1, 0);
        shop->RefreshShowPage(2, 1, 0);
    }
    K_GUARD_END(u"KOrvanIBShopDlg_CN::OnConfirmRecharge")
}

void KOrvanIBShopDlg_CN::OpenStorageWebCallBack(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (answer == 8) OpenStorageWeb();
    K_GUARD_END(u"KOrvanIBShopDlg_CN::OpenStorageWebCallBack")
}

// Opens the address held in string 18064 and returns true just when the platform accepted it. Both
// failures are logged and return false. The text is converted to UTF-8 because the platform
// functions work on a std::string.
bool KOrvanIBShopDlg_CN::OpenStorageWeb() {
    K_GUARD_BEGIN
    const KBasicString address = RegionString(18064);
    const std::string url = KBasicStringToUtf8(address);
    // Only an http or https address is opened, never through a shell.
    if (!Platform::IsOpenableUrl(url)) {
        RegionLog(LOG_WARNING, u"KOrvanIBShopDlg_CN::OpenStorageWeb: \"%s\" is no http(s) address; not opened\n",
                  address.c_str());
        return false;
    }
    if (!Platform::OpenUrl(url)) {
        RegionLog(LOG_WARNING, u"KOrvanIBShopDlg_CN::OpenStorageWeb: the address could not be opened\n");
        return false;
    }
    return true;
    K_GUARD_END(u"KOrvanIBShopDlg_CN::OpenStorageWeb")
}

void KOrvanIBShopDlg_CN::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (!m_bToggleReady) {
        // This timer runs even while the window is hidden, unlike the blink, bulletin and sale
        // work below.
        m_dToggleTimer += elapsed;
        if (m_dToggleTimer >= kToggleInterval) {
            m_bToggleReady = 1;
            m_dToggleTimer = 0.0;
        }
    }
    if (!m_bHidden) {
        // While blinking is on, the phase falls from 1 to below 0 in about one second, then the
        // cart tab swaps its picture. Setting m_nBlinkRestore to 0 on each tick prepares the
        // restore for when blinking stops.
        if (m_bBlinkOn) {
            m_nBlinkRestore = 0;
            s_fBlinkPhase -= float(elapsed);
            if (s_fBlinkPhase < 0.0f) {
                s_fBlinkPhase = 1.0f;
                s_bBlinkDirection = s_bBlinkDirection ? 0 : 1;
                if (m_pCartTab) {
                    m_pCartTab->SetPic(0, s_bBlinkDirection ? m_strCartNormalPic : m_strCartBlinkPic);
                    m_pCartTab->OnDirtyNotify();
                }
            }
        } else if (m_nBlinkRestore >= 0) {
            // Runs once after blinking ends, because the swap may have stopped on the blink
            // picture. The -1 set afterwards keeps later ticks from redrawing the tab.
            if (m_pCartTab) {
                m_pCartTab->SetPic(0, m_strCartNormalPic);
                m_pCartTab->OnDirtyNotify();
            }
            m_nBlinkRestore = -1;
        }
        if (m_pBulletin && !m_pBulletin->IsShowing() && !m_vecBulletin.empty()) {
            // The cursor may point past the end, after the last entry or after a shorter list has
            // arrived. With three entries it runs 0, 1, 2, reaches 3 and is taken back to 0 here.
            if (m_nBulletinCursor < 0 || m_nBulletinCursor >= int32_t(m_vecBulletin.size())) m_nBulletinCursor = 0;
            m_pBulletin->ResetData();
            m_pBulletin->SetContent(*m_vecBulletin[size_t(m_nBulletinCursor)], 0);
            ++m_nBulletinCursor;
        }
        // Counts while the window is visible and stops once the limit is passed. With a limit of
        // 5, a timer at 4.98 and a tick of 0.05 give 5.03: the node loses its grey, later ticks
        // skip this block, and OnClickNode accepts the next click.
        if (m_fSpecialSaleTimer <= kSpecialSaleCoolDown) {
            m_fSpecialSaleTimer += float(elapsed);
            if (m_fSpecialSaleTimer > kSpecialSaleCoolDown && m_pTreeCN)
                if (CIBItemKindTreeNode_CN* sale = m_pTreeCN->FindTopNodeByType(2)) sale->m_bGreyed = 0;
        }
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanIBShopDlg_CN::TickWindow")
}

void KOrvanIBShopDlg_CN::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KOrvanIBShopDlg::RenderWindow(origin, mode);
    if (m_bHidden || !IsDebugOutputOn() || !g_KRenderInterface) return;
    const std::vector<KBasicString> lines = BulletinDebugLines();
    const int32_t x = origin.x + m_nX + 50, y = origin.y + m_nY + 500;
    const KColor countColor{255, 130, 130, 140}, white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i)
        g_KRenderInterface->DrawText(x, y + 14 * int32_t(i), lines[i].c_str(), i == 0 ? &countColor : &white, 0, 0,
                                     i == 0 ? 12 : 14);
    K_GUARD_END(u"KOrvanIBShopDlg_CN::RenderWindow")
}

std::vector<KBasicString> KOrvanIBShopDlg_CN::BulletinDebugLines() const {
    K_GUARD_BEGIN
    std::vector<KBasicString> lines;
    KBasicString count;
    count.sprintf(u"(DEBUG)Count=%d", int32_t(m_vecBulletin.size()));
    lines.push_back(count);
    for (size_t i = 0; i < m_vecBulletin.size(); ++i) {
        const SBulletinContent* entry = m_vecBulletin[i].get();
        if (!entry) continue;
        // The stored count is capped to the array size before it is used as a bound. The text may
        // be shorter still, as it ends at the first zero character, while the number printed in
        // brackets is the capped count.
        const int32_t cells = std::min<int32_t>(entry->m_wCount, SBulletinContent::kMaxCells);
        std::u16string text;
        for (int32_t c = 0; c < cells && entry->m_aCells[c].m_wChar; ++c) text.push_back(entry->m_aCells[c].m_wChar);
        KBasicString line;
        line.sprintf(u"(DEBUG)Bulletin%d= (%d)", int32_t(i), cells);
        lines.push_back(line + KBasicString(text.c_str()));
    }
    return lines;
    K_GUARD_END(u"KOrvanIBShopDlg_CN::BulletinDebugLines")
}

// Handles commands whose low word is 1 and leaves the rest to the base class. The high word is the
// kind and the low word of the parameter the category: command 0x00030001 with parameter 5 becomes
// RequestCategory(3, 5, false). The lucky bar pair is tested first; category 0 merely brings the
// lucky bar to rest.
int KOrvanIBShopDlg_CN::OnCommand(uint32_t command, intptr_t parameter) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != 1) return KDialogBase::OnCommand(command, parameter);
    const int32_t k = int32_t(command >> 16);
    const int32_t c = int32_t(uint32_t(parameter) & 0xFFFF);
    if (k == 0 && c == kLuckyBarCategory)
        ShowLuckyBarPageCN();
    else if (c == 0)
        UpdateLuckyBarCartTempData(1);
    else
        RequestCategory(k, c, k <= 2);
    return 1;
    K_GUARD_END(u"KOrvanIBShopDlg_CN::OnCommand")
}

// Returns 0 when a tip was supplied and 1 when there is none. The text is built in the member
// m_TipData because the caller receives a pointer that must stay valid after the return; the next
// tip overwrites it.
int KOrvanIBShopDlg_CN::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                     int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    const auto plain = [&](uint32_t id) {
        m_TipData.Clear();
        m_TipData.AddNewLineString(RegionString(id), 290, 290, kWhiteCN, 1, 0);
        if (data) *data = &m_TipData;
        if (startMode) *startMode = 3;
        return 0;
    };
    if (startMode) *startMode = 3;
    if (index == 0) return plain(18105);
    if (index == 1) return plain(18106);
    // Indexes 0 and 1 were answered above whatever is hovered. From here on, -1 means that the tip
    // depends on the hovered child, and other indexes have no tip.
    if (index != -1 || !hovered) return 1;
    if (hovered == m_pStuffTab) return plain(18072);
    if (hovered == m_pCartTab) return plain(18073);
    if (hovered == m_pWalletTab) return plain(18074);
    return KOrvanIBShopDlg::QueryTipData(hovered, data, startMode, direction, index);
    K_GUARD_END(u"KOrvanIBShopDlg_CN::QueryTipData")
}

// ---- the bulletin list ---------------------------------------------------------------

void KOrvanIBShopDlg_CN::AddBulletinData(const SBulletinContent& cells) {
    K_GUARD_BEGIN
    if (cells.m_wCount > kMaxBulletinCells) return;
    // The window keeps its own copy of the entry, so the caller's cells may go away afterwards.
    // Lists with too many cells were dropped above, which keeps the copy loop inside the array.
    auto entry = std::make_unique<SBulletinContent>();
    // Each cell gets opaque black first, so the ones beyond m_wCount, which the copy loop does not
    // reach, also have a defined colour.
    for (SColorTextChar& cell : entry->m_aCells) cell.m_Color = KColor{255, 0, 0, 0};
    entry->m_wCount = cells.m_wCount;
    entry->m_byLinkIndex = SBulletinContent::kNoLink;
    for (int32_t i = 0; i < cells.m_wCount; ++i) entry->m_aCells[i] = cells.m_aCells[i];
    m_vecBulletin.push_back(std::move(entry));
    K_GUARD_END(u"KOrvanIBShopDlg_CN::AddBulletinData")
}

void KOrvanIBShopDlg_CN::DelBulletinData() {
    K_GUARD_BEGIN
    // The cursor stays: a new list goes on from the place the old one had
    // reached (the feed takes it back to 0 when it lies past the new end).
    m_vecBulletin.clear();
    if (m_pBulletin) m_pBulletin->ResetData();
    K_GUARD_END(u"KOrvanIBShopDlg_CN::DelBulletinData")
}
