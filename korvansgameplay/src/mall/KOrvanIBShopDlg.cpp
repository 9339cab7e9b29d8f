/*
 * Runs the item mall window: a category tree beside the goods or the lucky bar, the cart, the held
 * items with the purchase history, and the money amounts drawn over the layout. InitWindow binds
 * the layout's children by position and fills the tree from a page table. A category click or a
 * command then goes to RequestCategory, which asks CIBShopManager for the goods, or to
 * ShowLuckyBarPage. RefreshShowPage decides which pages show and what state the tabs have. A lucky
 * bar prize waits in CIBShopManager until UpdateLuckyBarCartTempData moves it to the held items.
 * Hiding the window clears the page data and marks the history for a new fetch.
 */
#include "mall/KOrvanIBShopDlg.h"

#include <algorithm>
#include <string>

#include "audio/KAudioManager.h"
#include "base/GuardKeyWindowHooks.h"
#include "base/ItemTableHooks.h"
#include "base/OrvansDialogKinds_Mall.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "mall/IBShopManager.h"
#include "mall/KIBCartListPage.h"
#include "mall/KIBCartTempPage.h"
#include "mall/KIBFruitMachine.h"
#include "mall/KIBHistoryPage.h"
#include "mall/KIBStuffListPage.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KLabel.h"
#include "ui/KSimpleLabel.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KIBItemKindTreeCtrl, KTreeCtrl, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanIBShopDlg, KDialogBase, 0)

const uint16_t KOrvanIBShopDlg::kKind = eDialog_IBShopDlg;

namespace {

// The dialog that OnShowWindow hides when the mall opens.
constexpr uint16_t kGuardKeyDialog = 267;
// DrawRightAligned measures and draws with this one size; if the two differed, the right edge of
// the amounts would drift.
constexpr int32_t kTextSize = 14;
// KColor takes alpha first, as the red and half-transparent colours further down show.
const KColor kWhite{255, 255, 255, 255};

template <class... A>
void ShopLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// A mall amount: 32 bits shown signed.
KBasicString SignedText(int32_t value) {
    // The longest value, -2147483648, takes 11 characters and a terminator, so 16 is enough.
    char16_t text[16] = {};
    IntToWideString(value, text, 10);
    return KBasicString(text);
}

// For amounts that may pass the signed range: 3000000000 prints as it is, where SignedText would
// show -1294967296.
KBasicString UnsignedText(uint32_t value) {
    char16_t text[16] = {};
    WideSnprintf(text, 16, u"%u", value);
    return KBasicString(text);
}

// Gives an empty text when the string manager does not exist, so callers can pass the result on
// without a test.
KBasicString StringText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Asks the manager on each call and keeps no copy, so callers that test while drawing follow a
// switch that changes.
bool Switch(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

// The money kind's switch (kinds above 2 have none).
bool KindAllowed(int32_t moneyKind) {
    switch (moneyKind) {
    case 0: return Switch(FO_ENABLEIBJEM);
    case 1: return Switch(FO_ENABLEIBCREDIT);
    case 2: return Switch(FO_ENABLEIBSILVER);
    default: return true;
    }
}

// Accepts null, so RefreshShowPage can pass pages that the layout does not have.
void Show(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

// Accepts null like Show. RefreshShowPage uses state 1 for the tab of the page in view, 0 for the
// other tabs and 2 for tabs that are blocked.
void SetTab(KButtonBase* tab, int32_t state) {
    if (tab) tab->SetButtonDefaultState(state);
}

// Takes the right edge, not the left: with right 597 and a measured width of 43.7 the text starts
// at 554, because the width is cut to a whole number first.
void DrawRightAligned(const KBasicString& text, int32_t right, int32_t y, const KColor& color) {
    if (!g_KRenderInterface || text.IsEmpty()) return;
    const float width = g_KRenderInterface->CalcTextWidth(text.c_str(), kTextSize, 0);
    g_KRenderInterface->DrawText(right - int32_t(width), y, text.c_str(), &color, 0, 0, kTextSize);
}

}  // namespace

// ---- the tree nodes ------------------------------------------------------------------

// The captions stand at the node's own corner: the tree's indent (the room
// it keeps for a parent's open/close button) is already inside the 23
// pixels of a top-level caption. Only the selection bar takes the indent.
void CIBItemKindTreeNode::RenderNormal(int32_t) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    const int32_t x = m_rcNode.left, y = m_rcNode.top;
    if (m_bTopLevel)
        g_KRenderInterface->DrawText(x + 23, y + 3, m_strCaption.c_str(), &m_NormalColor, 0, 0, 16);
    else
        g_KRenderInterface->DrawText(x + 5, y + 4, m_strCaption.c_str(), &m_NormalColor, 0, 0, m_nFontSize);
    K_GUARD_END(u"CIBItemKindTreeNode::RenderNormal")
}

// Must keep the same offsets and sizes as RenderNormal, or the caption would jump when the cursor
// enters the node.
void CIBItemKindTreeNode::RenderHover(int32_t) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    const int32_t x = m_rcNode.left, y = m_rcNode.top;
    if (m_bTopLevel)
        g_KRenderInterface->DrawText(x + 23, y + 3, m_strCaption.c_str(), &m_HoverColor, 0, 0, 16);
    else
        g_KRenderInterface->DrawText(x + 5, y + 4, m_strCaption.c_str(), &m_HoverColor, 0, 0, m_nFontSize);
    K_GUARD_END(u"CIBItemKindTreeNode::RenderHover")
}

void CIBItemKindTreeNode::RenderSelected(int32_t xOffset) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    // White at about half alpha, so the bar tints what lies behind it.
    const KColor mark{128, 255, 255, 255};
    // The bar starts 5 pixels inside the node and is 8 narrower, so without an indent it ends 3
    // pixels before the right edge: a node from 0 to 200 gets a bar from 5 to 197.
    const float width = float(m_rcNode.right - m_rcNode.left - 8);
    const float height = float(m_rcNode.bottom - m_rcNode.top);
    g_KRenderInterface->DrawTile(KBasicString(u"SHOPPAGE.MAL085"), 0.0f, 0.0f, float(xOffset + m_rcNode.left + 5),
                                 float(m_rcNode.top + 4), width, height, 1.0f, 1.0f, 0, &mark, 0, 0, 1);
    K_GUARD_END(u"CIBItemKindTreeNode::RenderSelected")
}

// ---- the tree ------------------------------------------------------------------------

void KIBItemKindTreeCtrl::class_PropertiesSetup() {}

// Passes keys 1 and 20 on to the root dialog, where KOrvanIBShopDlg::OnKey closes the mall;
// without this the keys would do nothing while the tree has the focus. Other keys return 0.
int KIBItemKindTreeCtrl::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != 1 && key != 20) return 0;
    KWindowBase* top = GetRootParentDialog();
    // If the tree were its own root, the call below would come back to this method without end.
    if (!top || top == this) return 0;
    ReleaseFocus();
    top->ObtainFocus();
    return top->OnKey(key);
    K_GUARD_END(u"KIBItemKindTreeCtrl::OnKey")
}

// Lets the base tree handle the click first and returns its result in each case; the mall's
// reaction is an addition to that.
int KIBItemKindTreeCtrl::OnClickNode(CTreeNode* node, const KPoint& point) {
    K_GUARD_BEGIN
    const int result = KTreeCtrl::OnClickNode(node, point);
    auto* kind = dynamic_cast<CIBItemKindTreeNode*>(node);
    // Only a category leaf leads to a request. Headings keep m_bTopLevel set, and a leaf needs a
    // money kind of 0 or more and a category above 0.
    if (!kind || kind->m_pFirstChild || !m_pParent || kind->m_nMoneyKind < 0 || kind->m_nCategoryID <= 0 ||
        kind->m_bTopLevel)
        return result;
    auto* shop = dynamic_cast<KOrvanIBShopDlg*>(GetRootParentDialog());
    if (!shop) return result;
    // The lucky bar entry sits among the categories of money kind 0 but has its own page, so no
    // goods are requested for it.
    if (kind->m_nMoneyKind == 0 && kind->m_nCategoryID == KOrvanIBShopDlg::kLuckyBarCategory)
        shop->ShowLuckyBarPage();
    else
        shop->RequestCategory(kind->m_nMoneyKind, kind->m_nCategoryID, kind->m_nMoneyKind <= 2);
    return result;
    K_GUARD_END(u"KIBItemKindTreeCtrl::OnClickNode")
}

// Returns the first category under the heading whose categories have this money kind. Testing one
// child is enough, since the loader gives the categories under a heading the same kind.
CIBItemKindTreeNode* KIBItemKindTreeCtrl::FindFirstNodeByType(int32_t moneyKind) {
    K_GUARD_BEGIN
    if (!m_pRootNode) return nullptr;
    for (CTreeNode* kindNode = m_pRootNode->m_pFirstChild; kindNode; kindNode = kindNode->m_pNextSibling) {
        auto* first = dynamic_cast<CIBItemKindTreeNode*>(kindNode->m_pFirstChild);
        // A heading without children ends the whole search, not just this step. A completed table
        // load deletes such headings, so they remain only when the load stopped early.
        if (!kindNode->m_pFirstChild) return nullptr;
        if (first && first->m_nMoneyKind == moneyKind) return first;
    }
    return nullptr;
    K_GUARD_END(u"KIBItemKindTreeCtrl::FindFirstNodeByType")
}

// Searches the node, its children and its later siblings, depth first. The out pointer is written
// on a match and otherwise left alone, so the caller must set it to null beforehand.
void KIBItemKindTreeCtrl::FindTreeNodeByType(CTreeNode* node, int32_t moneyKind, int32_t categoryId,
                                             CIBItemKindTreeNode*& out) {
    K_GUARD_BEGIN
    if (!node) return;
    auto* kind = dynamic_cast<CIBItemKindTreeNode*>(node);
    if (kind && kind->m_nMoneyKind == moneyKind && kind->m_nCategoryID == categoryId && !kind->m_bTopLevel) {
        out = kind;
        return;
    }
    FindTreeNodeByType(node->m_pFirstChild, moneyKind, categoryId, out);
    FindTreeNodeByType(node->m_pNextSibling, moneyKind, categoryId, out);
    K_GUARD_END(u"KIBItemKindTreeCtrl::FindTreeNodeByType")
}

// ---- the window ----------------------------------------------------------------------

void KOrvanIBShopDlg::class_PropertiesSetup() {}

// Looks a mall window up by its dialog kind; null when there is no window manager.
KOrvanIBShopDlg* KOrvanIBShopDlg::FindKind(uint16_t kind) {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanIBShopDlg>(kind);
    K_GUARD_END(u"KOrvanIBShopDlg::FindKind")
}

void KOrvanIBShopDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are taken strictly in layout order, and the bare Next calls step over those not
    // used here. Adding, removing or moving a child in the layout, or a call in this block, shifts
    // every member taken after it.
    SWindowChildCursor children{this};
    children.Next();
    children.Next();
    m_pCartTab = children.Take<KButtonBase>();
    m_pCartTempTab = children.Take<KButtonBase>();
    m_pStuffTab = children.Take<KButtonBase>();
    m_pResumeBtn = children.Take<KButtonBase>();
    m_pMustBuyName = children.Take<KLabel>();
    m_pMustBuyPic = children.Next();
    m_pStuffListPage = children.Next();
    m_pLuckyBarPage = children.Next();
    m_pCartPage = children.Next();
    m_pCartTempPage = children.Next();
    m_pHistoryPage = children.Next();
    m_pHelpBtn = children.Take<KButtonBase>();
    m_pTree = children.Take<KIBItemKindTreeCtrl>();
    children.Next();
    children.Next();
    m_pSilverIcon = children.Next();
    BindClick(m_pCartTab, [this] { OnShowCartList(); });
    BindClick(m_pCartTempTab, [this] { OnShowCartTemp(); });
    BindClick(m_pStuffTab, [this] { OnShowStuffList(); });
    BindClick(m_pResumeBtn, [this] { OnResumeGame(); });
    if (m_pMustBuyPic) m_pMustBuyPic->m_bCanDragDrop = 0;
    // The help button is shown for open versions 1 and 2. Without a system config the version
    // counts as 0, so the button stays hidden.
    if (m_pHelpBtn) {
        const int32_t open = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0;
        m_pHelpBtn->ShowWindow(open == 1 || open == 2 ? eShow_Show : eShow_Hide, 0);
        BindClick(m_pHelpBtn, [this] { OnOpenHelpDlg(); });
    }
    if (m_pTree) m_pTree->m_LineColor = KColor(255, 0, 0, 0);
    if (m_pSilverIcon) m_pSilverIcon->ShowWindow(Switch(FO_ENABLEIBSILVER) ? eShow_Show : eShow_Hide, 0);
    // The page table is read only while this edition serves the mall.
    if (!Switch(FO_ENABLENEWIBSHOPUI)) LoadIBPageTableCreateTreeCtrl();
    // Ticked from now on, also while hidden: the toggle timer runs always.
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    // Runs after the children are bound, because it sets pictures on the goods tab and the lucky
    // bar page.
    SetEffectPictures(eDialog_IBShopDlg);
    KBasicString held;
    if (s_pfnEffectPicture && m_pCartTempPage && m_pCartTempPage->m_pSpellTile &&
        s_pfnEffectPicture(eDialog_IBShopDlg, 9, held))
        m_pCartTempPage->m_pSpellTile->CutPicSetName(held.c_str());
    K_GUARD_END(u"KOrvanIBShopDlg::InitWindow")
}

// Replaces layout pictures with those that the hook s_pfnEffectPicture supplies; without the hook
// the layout's own stay. The window kind selects the entries for the lucky bar page and the window
// itself, while the goods tab reads from eDialog_IBShopDlgCN for each kind.
void KOrvanIBShopDlg::SetEffectPictures(uint16_t windowKind) {
    K_GUARD_BEGIN
    if (!s_pfnEffectPicture) return;
    if (m_pStuffTab) {
        // The goods tab's pictures for the states 0, 2, 1, 3; a missing
        // entry leaves that state's picture as the layout set it.
        const int32_t states[4] = {0, 2, 1, 3};
        // Entries 9 to 12 follow the order of the array, not the state number: entry 10 goes to
        // state 2 and entry 11 to state 1.
        for (int32_t i = 0; i < 4; ++i) {
            KBasicString picture;
            if (s_pfnEffectPicture(eDialog_IBShopDlgCN, 9 + i, picture)) m_pStuffTab->SetPic(states[i], picture);
        }
    }
    KBasicString picture;
    if (m_pLuckyBarPage && m_pLuckyBarPage->m_pSpellTile && s_pfnEffectPicture(windowKind, 2, picture))
        m_pLuckyBarPage->m_pSpellTile->CutPicSetName(picture.c_str());
    if (m_pSpellTile && s_pfnEffectPicture(windowKind, 1, picture)) m_pSpellTile->CutPicSetName(picture.c_str());
    K_GUARD_END(u"KOrvanIBShopDlg::SetEffectPictures")
}

// Undoes the tick registration made in InitWindow before the base tears the window down, so the
// manager does not go on ticking a destroyed dialog.
void KOrvanIBShopDlg::Destroy() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->UnRegisterTickDialog(this);
    KDialogBase::Destroy();
    m_vecKinds.clear();
    K_GUARD_END(u"KOrvanIBShopDlg::Destroy")
}

// Builds three money kind headings, then hangs one leaf per accepted table row under them. Returns
// 0 when the whole table was read and -1 when there is no tree, the table cannot be opened or a
// line is malformed; rows added before a bad line stay in the tree.
int KOrvanIBShopDlg::LoadIBPageTableCreateTreeCtrl() {
    K_GUARD_BEGIN
    if (!m_pTree) return -1;
    m_vecKinds.clear();
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor normal{alpha, 0, 0, 0};
    const KColor hover{alpha, 0x60, 0x67, 0x20};
    CIBItemKindTreeNode* kindNodes[3] = {};
    const uint32_t captions[3] = {18085, 18086, 18087};
    // The headings exist before a row is read, so their order is fixed as 1, 2, 3 whatever the
    // order of the table.
    for (int32_t k = 0; k < 3; ++k) {
        auto* node = new CIBItemKindTreeNode;
        node->m_bTopLevel = 1;
        node->m_HoverColor = hover;
        kindNodes[k] = static_cast<CIBItemKindTreeNode*>(
            m_pTree->AddNode(node, nullptr, StringText(captions[k]), 14, &normal, eTreeAdd_LastChild));
        if (kindNodes[k]) kindNodes[k]->m_HoverColor = hover;
    }
    // Laid out here already, so that a table that fails to open still leaves the headings in
    // place.
    m_pTree->UpdateTreeLayout();
    char16_t path[256] = {};
    WideSnprintf(path, 256, kPageTableFormat, KSystemConfig::LoadedRegionNo());
    CU16TableReader table(1024);
    if (table.Open(path) != 0) {
        ShopLog(LOG_ERROR, u"KOrvanIBShopDlg::LoadIBPageTableCreateTreeCtrl %s cannot be opened\n", path);
        return -1;
    }
    // Table kinds count from 1, money kinds from 0. A row with kind 2 and category 5 becomes a
    // leaf with m_nMoneyKind 1 and m_nCategoryID 5 under kindNodes[1]. The caller must make sure
    // that k lies in 1 to 3, as it indexes the array.
    auto addNode = [&](int32_t k, int32_t categoryId, const KBasicString& caption) {
        auto* node = new CIBItemKindTreeNode;
        node->m_nMoneyKind = k - 1;
        node->m_nCategoryID = categoryId;
        node->m_HoverColor = hover;
        if (CTreeNode* added = m_pTree->AddNode(node, kindNodes[k - 1], caption, 14, &normal, eTreeAdd_LastChild))
            added->m_HoverColor = hover;
    };
    for (;;) {
        const int rc = table.ReadLine();
        // ReadLine gives 0 for a line and 1 at the end of the table; other results stop the load.
        if (rc == 1) break;
        if (rc != 0) {
            ShopLog(LOG_ERROR, u"KOrvanIBShopDlg::LoadIBPageTableCreateTreeCtrl %s line %d is too long\n", path,
                    table.LineNumber());
            m_pTree->UpdateTreeLayout();
            return -1;
        }
        KBasicString cols[5];
        // A row needs exactly four columns: the first three are the money kind, the category and
        // the caption's string ID, and the fourth is not read here.
        if (table.Split(cols, 5) != 4) {
            ShopLog(LOG_ERROR, u"KOrvanIBShopDlg::LoadIBPageTableCreateTreeCtrl %s line %d does not have 4 columns\n",
                    path, table.LineNumber());
            m_pTree->UpdateTreeLayout();
            return -1;
        }
        const int32_t k = cols[0].ToInt();
        // The kinds are fixed: a row of another kind has nowhere to go.
        if (k < 1 || k > 3) {
            ShopLog(LOG_ERROR, u"KOrvanIBShopDlg::LoadIBPageTableCreateTreeCtrl %s line %d: money kind %d is not 1 to 3, skipped\n",
                    path, table.LineNumber(), k);
            continue;
        }
        // Looked up anew for each row, because push_back may move the records and make an earlier
        // pointer invalid.
        SKindRecord* record = nullptr;
        for (SKindRecord& r : m_vecKinds)
            if (r.nKind == k) record = &r;
        if (!record) {
            m_vecKinds.push_back({k, {}});
            record = &m_vecKinds.back();
        }
        const int32_t c = cols[1].ToInt();
        // A category listed twice under one kind gets a single leaf, the one from the first row.
        if (std::find(record->vecCategories.begin(), record->vecCategories.end(), c) != record->vecCategories.end())
            continue;
        // Rows of a switched-off money kind get no leaf. Their record stays with an empty category
        // list, and the heading is deleted after the loop because it has no children.
        if (!KindAllowed(k - 1)) continue;
        record->vecCategories.push_back(c);
        addNode(k, c, StringText(uint32_t(cols[2].ToInt())));
    }
    // One of the three machine switches is enough. The entry is added after the table's rows, so
    // it comes last under the first heading, and the record is created if the table had no row of
    // kind 1.
    if (Switch(FO_ENABLEFRUITMACHINE1) || Switch(FO_ENABLEFRUITMACHINE2) || Switch(FO_ENABLEFRUITMACHINE3)) {
        SKindRecord* first = nullptr;
        for (SKindRecord& r : m_vecKinds)
            if (r.nKind == 1) first = &r;
        if (!first) {
            m_vecKinds.push_back({1, {}});
            first = &m_vecKinds.back();
        }
        first->vecCategories.push_back(kLuckyBarCategory);
        addNode(1, kLuckyBarCategory, StringText(18059));
    }
    // Removes headings that got no category. FindFirstNodeByType depends on this, since it gives
    // up at the first empty heading.
    for (CIBItemKindTreeNode* node : kindNodes)
        if (node && !node->m_pFirstChild) m_pTree->DeleteNode(node);
    m_pTree->UpdateTreeLayout();
    return 0;
    K_GUARD_END(u"KOrvanIBShopDlg::LoadIBPageTableCreateTreeCtrl")
}

// Draws the amounts over the base window at fixed offsets from its corner. The texts were prepared
// by the setters, so nothing is formatted per frame, and an empty text draws nothing.
void KOrvanIBShopDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KDialogBase::RenderWindow(origin, mode);
    if (!g_KRenderInterface) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const KColor red{255, 255, 0, 0};
    if (!m_strMustBuyPrice.IsEmpty())
        g_KRenderInterface->DrawText(x + 915, y + 107, m_strMustBuyPrice.c_str(), &red, 0, 0, kTextSize);
    DrawRightAligned(m_strBRXMoney, x + 597, y + 179, kWhite);
    DrawRightAligned(m_strCredit, x + 762, y + 179, kWhite);
    // The silver plate is drawn before its amount so that the number lies on top. The switch is
    // tested per frame here, while InitWindow sets the silver icon just once.
    if (Switch(FO_ENABLEIBSILVER)) {
        g_KRenderInterface->DrawTile(KBasicString(u"SHOPMALL.MAL060"), 65.0f, 0.0f, float(x + 855), float(y + 171),
                                     124.0f, 27.0f, 1.0f, 1.0f, 0, &kWhite, 0, 0, 1);
        DrawRightAligned(m_strSilver, x + 975, y + 179, kWhite);
    }
    K_GUARD_END(u"KOrvanIBShopDlg::RenderWindow")
}

// Reports the texts that RenderWindow draws by itself. Its conditions repeat those of
// RenderWindow, silver switch included, so the two must change together.
void KOrvanIBShopDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_strMustBuyPrice.IsEmpty()) out.PushBack(m_strMustBuyPrice);
    if (!m_strBRXMoney.IsEmpty()) out.PushBack(m_strBRXMoney);
    if (!m_strCredit.IsEmpty()) out.PushBack(m_strCredit);
    if (Switch(FO_ENABLEIBSILVER) && !m_strSilver.IsEmpty()) out.PushBack(m_strSilver);
    K_GUARD_END(u"KOrvanIBShopDlg::GetDrawnTexts")
}

// Adds up elapsed time while the request gate is closed and opens it at kToggleInterval. The timer
// goes back to 0 then, so time beyond the interval is not carried over.
void KOrvanIBShopDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (!m_bToggleReady) {
        m_dToggleTimer += elapsed;
        if (m_dToggleTimer >= kToggleInterval) {
            m_bToggleReady = 1;
            m_dToggleTimer = 0.0;
        }
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanIBShopDlg::TickWindow")
}

// Takes the one request that the gate allows: true closes it until TickWindow has counted a full
// interval, false means the caller came too early and leaves the timer untouched.
bool KOrvanIBShopDlg::TakeRequestAllowed() {
    if (!m_bToggleReady) return false;
    m_bToggleReady = 0;
    m_dToggleTimer = 0.0;
    return true;
}

// This and the mouse handlers after it let the base react but drop its result and return 1, so the
// caller gets the same answer whether or not a child took the event.
int KOrvanIBShopDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanIBShopDlg::OnLButtonDown")
}
int KOrvanIBShopDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonUp(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanIBShopDlg::OnLButtonUp")
}
int KOrvanIBShopDlg::OnRButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnRButtonUp(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanIBShopDlg::OnRButtonUp")
}
int KOrvanIBShopDlg::OnLButtonClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonClick(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanIBShopDlg::OnLButtonClick")
}
int KOrvanIBShopDlg::OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDBClick(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanIBShopDlg::OnLButtonDBClick")
}
int KOrvanIBShopDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    KDialogBase::OnMouseWheel(delta);
    return 1;
    K_GUARD_END(u"KOrvanIBShopDlg::OnMouseWheel")
}

// Sends the close message and moves a waiting prize to the held items. The window is not hidden
// here; the clean-up belongs to OnShowWindow.
int KOrvanIBShopDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != 1 && key != 20) return 0;
    CIBShopManager::SendIBShopClose();
    UpdateLuckyBarCartTempData(1);
    return 1;
    K_GUARD_END(u"KOrvanIBShopDlg::OnKey")
}

// The resume button takes the same two steps as the closing keys in OnKey; keep both in line.
void KOrvanIBShopDlg::OnResumeGame() {
    K_GUARD_BEGIN
    CIBShopManager::SendIBShopClose();
    UpdateLuckyBarCartTempData(1);
    K_GUARD_END(u"KOrvanIBShopDlg::OnResumeGame")
}

// Showing swaps the game's music for the mall's, hides the guard key window and selects the
// current category. Hiding stops that music, turns the music program on again, clears the page
// data and lets the guard key hooks decide about their window.
int KOrvanIBShopDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    KAudioManager* audio = KAudioManager::Exists() ? KAudioManager::Instance() : nullptr;
    KWindowManager* manager = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    KDialogBase* guardKey = manager ? manager->GetDialog(kGuardKeyDialog) : nullptr;
    if (shown) {
        if (audio) {
            audio->EnableMusicProgram(0);
            audio->StopMusic(kMusicChannel, 0.5f);
            audio->PlayMusic(KBasicString(kMusic), kMusicChannel, 1.5f, 3.0f, 1);
        }
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        KWindowManager::NotifyGameUIEvent(0);
        if (guardKey) guardKey->ShowWindow(eShow_Hide, 0);
        SelectIBItemTreeNodeAutoly();
    } else {
        if (audio) {
            audio->StopMusic(kMusicChannel, 0.5f);
            audio->EnableMusicProgram(1);
        }
        KWindowManager::NotifyGameUIEvent(1);
        ClearData();
        SGuardKeyWindowHooks::UpdateUI();
    }
    // The dialog's placement and cursor bookkeeping, without its tick
    // registration: the window stays ticked while hidden.
    if (manager && !m_pParent) manager->CalculateLayoutBlock(this, 0);
    if (manager && CInputManager::Exists()) {
        const KPoint cursor = CInputManager::Instance()->m_ptCursor;
        // Corrects the hover count by hand when the cursor already lies over the window, as no
        // mouse move needs to happen when it appears or goes.
        if (!m_bHidden && MouseCursorInWindow(cursor.x, cursor.y)) manager->m_nHoverCount = shown ? 1 : 0;
    }
    return KWindowBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanIBShopDlg::OnShowWindow")
}

// Handles commands whose low 16 bits are 1 and leaves the rest to the base. The high 16 bits carry
// the money kind and the parameter's low 16 bits the category: command 0x00020001 with parameter 5
// requests category 5 of money kind 2.
int KOrvanIBShopDlg::OnCommand(uint32_t command, intptr_t parameter) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != 1) return KDialogBase::OnCommand(command, parameter);
    const int32_t k = int32_t(command >> 16);
    const int32_t c = int32_t(uint32_t(parameter) & 0xFFFF);
    if (k == 0 && c == kLuckyBarCategory) {
        ShowLuckyBarPage();
    } else if (c == 0) {
        UpdateLuckyBarCartTempData(1);
    } else {
        RequestCategory(k, c, k <= 2);
    }
    return 1;
    K_GUARD_END(u"KOrvanIBShopDlg::OnCommand")
}

// Switches to the lucky bar without a request to the mall. The goods list is cleared, and a prize
// still waiting is settled before the page refreshes, so the refresh does not run ahead of it.
void KOrvanIBShopDlg::ShowLuckyBarPage() {
    K_GUARD_BEGIN
    if (auto* goods = dynamic_cast<KIBStuffListPage*>(m_pStuffListPage)) goods->ClearData();
    // Passing the lucky bar category keeps RefreshButtonState from hiding the page that is about
    // to be shown.
    RefreshButtonState(0, kLuckyBarCategory);
    UpdateLuckyBarCartTempData(1);
    if (auto* lucky = dynamic_cast<KIBFruitMachinePage*>(m_pLuckyBarPage)) lucky->RefreshShowPage();
    m_bLuckyBarReady = 1;
    if (m_pLuckyBarPage) m_pLuckyBarPage->ShowWindow(eShow_Show, 0);
    if (m_pStuffListPage) m_pStuffListPage->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanIBShopDlg::ShowLuckyBarPage")
}

// With testSwitch set, a switched-off money kind gets message 18003 and nothing else: no request
// goes out and a waiting prize stays where it is. Callers set it for kinds up to 2, the ones
// KindAllowed has switches for.
void KOrvanIBShopDlg::RequestCategory(int32_t moneyKind, int32_t categoryId, bool testSwitch) {
    K_GUARD_BEGIN
    if (testSwitch && !KindAllowed(moneyKind)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18003);
        return;
    }
    CIBShopManager::Instance()->IBStuffPageReq(moneyKind, categoryId, 0);
    UpdateLuckyBarCartTempData(1);
    K_GUARD_END(u"KOrvanIBShopDlg::RequestCategory")
}

// Returns 0 when data points to a tip and 1 when there is none. Index 0 and 1 give fixed texts,
// the second just while silver is on; index -1 asks for the must-buy item, and then the hovered
// window has to be its picture.
int KOrvanIBShopDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                  int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    const auto plain = [&](uint32_t id) {
        m_TipData.Clear();
        m_TipData.AddNewLineString(StringText(id), 290, 290, kWhite, 1, 0);
        if (data) *data = &m_TipData;
        return 0;
    };
    if (startMode) *startMode = 3;
    if (index == 0) return plain(18105);
    if (index == 1) return Switch(FO_ENABLEIBSILVER) ? plain(18106) : 1;
    if (index != -1 || !hovered || hovered != m_pMustBuyPic || !m_unMustBuyItemID || !s_pfnItemTip) return 1;
    // The second tip of a comparison gets its own buffer, so filling it does not overwrite the
    // first one, which may still be on display.
    const bool compare = CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2();
    KFormattedTextData* tip = s_pfnItemTip(m_unMustBuyItemID, compare);
    if (!tip) return 1;
    KFormattedTextData& buffer = compare ? m_CompareTipData : m_TipData;
    // Copied into a member, so the pointer handed out refers to the dialog's buffer and not to the
    // hook's. It holds until the next query that fills the same buffer.
    buffer = *tip;
    if (data) *data = &buffer;
    return 0;
    K_GUARD_END(u"KOrvanIBShopDlg::QueryTipData")
}

// Like the credit and silver setters, formats the amount once and asks for a redraw; RenderWindow
// then uses the stored text.
void KOrvanIBShopDlg::SetBRXMoney(int32_t amount) {
    K_GUARD_BEGIN
    m_strBRXMoney = SignedText(amount);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanIBShopDlg::SetBRXMoney")
}

void KOrvanIBShopDlg::SetCurrCredit(int32_t amount) {
    K_GUARD_BEGIN
    m_strCredit = SignedText(amount);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanIBShopDlg::SetCurrCredit")
}

void KOrvanIBShopDlg::SetCurrSilver(int32_t amount) {
    K_GUARD_BEGIN
    m_strSilver = SignedText(amount);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanIBShopDlg::SetCurrSilver")
}

// Fills the must-buy corner. An item ID of 0, or one that MallLook does not find, empties the
// price and the name and hides the picture.
void KOrvanIBShopDlg::SetMustBuyItemData(int32_t moneyKind, uint32_t itemId, uint32_t price, uint8_t bundleCount) {
    K_GUARD_BEGIN
    SItemTableHooks::SItemMallLook look;
    if (itemId && SItemTableHooks::MallLook(itemId, look)) {
        m_unMustBuyItemID = itemId;
        m_nMustBuyMoneyKind = moneyKind;
        // The price is unsigned, unlike the three balances, so it goes through UnsignedText.
        m_strMustBuyPrice = UnsignedText(price);
        m_strMustBuyName = look.strName;
        if (m_pMustBuyName) m_pMustBuyName->SetText(m_strMustBuyName);
        if (m_pMustBuyPic) {
            if (s_pfnSetItemPicture) s_pfnSetItemPicture(m_pMustBuyPic, look.strIcon, bundleCount);
            m_pMustBuyPic->m_bHidden = 0;
        }
    } else {
        m_strMustBuyPrice = KBasicString();
        m_strMustBuyName = KBasicString();
        if (m_pMustBuyName) m_pMustBuyName->SetText(m_strMustBuyName);
        if (m_pMustBuyPic) m_pMustBuyPic->m_bHidden = 1;
    }
    K_GUARD_END(u"KOrvanIBShopDlg::SetMustBuyItemData")
}

// A category other than the lucky bar hides the lucky bar page. The cart's buttons are switched
// off while purchases are blocked and on otherwise.
void KOrvanIBShopDlg::RefreshButtonState(int32_t, int32_t second) {
    K_GUARD_BEGIN
    if (m_pLuckyBarPage && second != kLuckyBarCategory) m_pLuckyBarPage->m_bHidden = 1;
    if (auto* cart = dynamic_cast<KIBCartListPage*>(m_pCartPage)) cart->RefreshButtonState(m_bPurchasesBlocked ? 0 : 1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanIBShopDlg::RefreshButtonState")
}

// Sets tabs and pages together for one view: 0 the cart, 1 and 2 the held items with the history,
// 3 the goods. Other values hide the pages and give the tabs state 2. A non-zero goodsTab with
// kind 1 or 2 refreshes the held items but leaves the goods side in view.
void KOrvanIBShopDlg::RefreshShowPage(int32_t pageKind, int32_t stopFlag, int32_t goodsTab) {
    K_GUARD_BEGIN
    const auto contentChoice = [this] {
        auto* selected = m_pTree ? dynamic_cast<CIBItemKindTreeNode*>(m_pTree->m_pSelectNode) : nullptr;
        const bool lucky = selected && selected->m_nCategoryID == kLuckyBarCategory;
        Show(m_pLuckyBarPage, lucky);
        Show(m_pStuffListPage, !lucky);
    };
    const auto goodsSide = [&](int32_t cart, int32_t goods, int32_t holding) {
        SetTab(m_pCartTab, cart);
        SetTab(m_pStuffTab, goods);
        SetTab(m_pCartTempTab, holding);
        Show(m_pCartPage, false);
        Show(m_pCartTempPage, false);
        Show(m_pHistoryPage, false);
        Show(m_pTree, true);
        contentChoice();
    };
    // Blocked purchases override the page asked for: the goods side shows, and the cart and
    // held-items tabs get state 2.
    if (m_bPurchasesBlocked) {
        goodsSide(2, 1, 2);
        return;
    }
    if (pageKind == 0) {
        SetTab(m_pCartTab, 1);
        SetTab(m_pStuffTab, 0);
        SetTab(m_pCartTempTab, 0);
        Show(m_pCartPage, true);
        Show(m_pCartTempPage, false);
        Show(m_pHistoryPage, false);
        Show(m_pTree, false);
        Show(m_pStuffListPage, false);
        Show(m_pLuckyBarPage, false);
        return;
    }
    if (pageKind == 1 || pageKind == 2) {
        // While the lucky bar is not ready a prize may still be waiting; it has to reach the held
        // items before ShowData displays them.
        if (!LuckyBarReady()) UpdateLuckyBarCartTempData(stopFlag);
        if (auto* held = dynamic_cast<KIBCartTempPage*>(m_pCartTempPage)) held->ShowData(1);
        if (goodsTab) {
            goodsSide(0, 1, 0);
        } else {
            SetTab(m_pCartTab, 0);
            SetTab(m_pStuffTab, 0);
            SetTab(m_pCartTempTab, 1);
            Show(m_pCartPage, false);
            Show(m_pCartTempPage, true);
            Show(m_pHistoryPage, true);
            Show(m_pTree, false);
            Show(m_pStuffListPage, false);
            Show(m_pLuckyBarPage, false);
        }
        KIBHistoryPage* history = KIBHistoryPage::Find(this);
        // Only kind 2 loads the history, and only when it is marked out of date. The page's own
        // flag counts if the page exists, the dialog's flag if not.
        if (pageKind == 2 && (history ? history->m_bNeedsFetch : m_bHistoryNeedsFetch)) {
            // The marks are cleared before the request goes out, so switching tabs again does not
            // repeat it. ClearData sets them again when the mall is hidden.
            m_bHistoryNeedsFetch = 0;
            if (history) {
                history->SetUpdateData(0);
                history->ClearData();
            }
            CIBShopManager::Instance()->IBHistoryReq(0);
        }
        return;
    }
    if (pageKind == 3) {
        goodsSide(0, 1, 0);
        return;
    }
    SetTab(m_pCartTab, 2);
    SetTab(m_pStuffTab, 2);
    SetTab(m_pCartTempTab, 2);
    for (KWindowBase* page : {m_pCartPage, m_pCartTempPage, m_pHistoryPage, static_cast<KWindowBase*>(m_pTree),
                              m_pStuffListPage, m_pLuckyBarPage})
        Show(page, false);
    K_GUARD_END(u"KOrvanIBShopDlg::RefreshShowPage")
}

// Moves a prize waiting in CIBShopManager to the held items, marks it as taken, makes the lucky
// bar ready and stops the machine. Without a waiting prize that part is skipped. A non-zero flag
// also calls ShowItemBoard(0) on the current machine, prize or not.
void KOrvanIBShopDlg::UpdateLuckyBarCartTempData(int32_t flag) {
    K_GUARD_BEGIN
    CIBShopManager* mall = CIBShopManager::Instance();
    if (mall->bNoLuckyPrize == 0) {
        if (auto* held = dynamic_cast<KIBCartTempPage*>(m_pCartTempPage)) {
            held->UpdateCartTempData(mall->m_LuckyPrize);
            held->RefreshCartTempData();
        }
        // Set to 1 so that the next call does not add the same prize a second time.
        mall->bNoLuckyPrize = 1;
        SetLuckyBarReady();
        if (auto* lucky = dynamic_cast<KIBFruitMachinePage*>(m_pLuckyBarPage)) lucky->StopFruitMachine();
    }
    if (flag)
        if (auto* lucky = dynamic_cast<KIBFruitMachinePage*>(m_pLuckyBarPage))
            if (lucky->m_pCurrent) lucky->m_pCurrent->ShowItemBoard(0);
    K_GUARD_END(u"KOrvanIBShopDlg::UpdateLuckyBarCartTempData")
}

// Writes both the dialog's flag and the page's, then refreshes the buttons of the current machine
// if there is one.
void KOrvanIBShopDlg::SetLuckyBarReady() {
    K_GUARD_BEGIN
    m_bLuckyBarReady = 1;
    if (auto* lucky = dynamic_cast<KIBFruitMachinePage*>(m_pLuckyBarPage)) {
        lucky->m_bReady = 1;
        if (lucky->m_pCurrent) lucky->m_pCurrent->RefreshButtonState(1);
    }
    K_GUARD_END(u"KOrvanIBShopDlg::SetLuckyBarReady")
}

// The page's flag decides when the lucky bar page exists; the dialog's own copy is the answer for
// a layout without it.
int32_t KOrvanIBShopDlg::LuckyBarReady() const {
    if (auto* lucky = dynamic_cast<KIBFruitMachinePage*>(m_pLuckyBarPage)) return lucky->m_bReady;
    return m_bLuckyBarReady;
}

// Runs when the window is hidden, so the next visit starts with empty pages. The history is not
// emptied here but marked, and RefreshShowPage clears and requests it when it is next shown.
void KOrvanIBShopDlg::ClearData() {
    K_GUARD_BEGIN
    if (auto* goods = dynamic_cast<KIBStuffListPage*>(m_pStuffListPage)) goods->ClearData();
    ClearCart();
    if (auto* held = dynamic_cast<KIBCartTempPage*>(m_pCartTempPage)) held->ClearData();
    m_bHistoryNeedsFetch = 1;
    if (KIBHistoryPage* history = KIBHistoryPage::Find(this)) history->SetUpdateData(1);
    K_GUARD_END(u"KOrvanIBShopDlg::ClearData")
}

// Collapses the tree, then selects the category that CIBShopManager names and opens its parents.
// If that category is not in the tree, the tree stays collapsed and the earlier selection is kept.
void KOrvanIBShopDlg::SelectIBItemTreeNodeAutoly() {
    K_GUARD_BEGIN
    if (!m_pTree) return;
    m_pTree->SetAllExpand(0);
    const CIBShopManager* mall = CIBShopManager::Instance();
    CIBItemKindTreeNode* start = m_pTree->FindFirstNodeByType(mall->GetFirstSelector());
    if (!start) return;
    CIBItemKindTreeNode* found = nullptr;
    // Starting at the heading's first category covers the others too, because the search also
    // follows the later siblings.
    m_pTree->FindTreeNodeByType(start, mall->GetFirstSelector(), mall->GetSecondSelector(), found);
    if (!found) return;
    // Set directly rather than through OnClickNode, so selecting the node sends no request.
    m_pTree->m_pSelectNode = found;
    for (CTreeNode* up = found->m_pParent; up; up = up->m_pParent) up->m_bExpand = 1;
    m_pTree->UpdateTreeLayout();
    K_GUARD_END(u"KOrvanIBShopDlg::SelectIBItemTreeNodeAutoly")
}

// Returns -1 without a cart page; that cannot be mistaken for a money kind, as those start at 0.
int32_t KOrvanIBShopDlg::CartMoneyKind() const {
    const auto* cart = dynamic_cast<const KIBCartListPage*>(m_pCartPage);
    return cart ? cart->m_nMoneyKind : -1;
}

void KOrvanIBShopDlg::AddToCart(const SIBStuffData& record) {
    K_GUARD_BEGIN
    if (auto* cart = dynamic_cast<KIBCartListPage*>(m_pCartPage)) cart->AddToCart(record);
    K_GUARD_END(u"KOrvanIBShopDlg::AddToCart")
}

void KOrvanIBShopDlg::ClearCart() {
    K_GUARD_BEGIN
    if (auto* cart = dynamic_cast<KIBCartListPage*>(m_pCartPage)) cart->ClearData();
    K_GUARD_END(u"KOrvanIBShopDlg::ClearCart")
}

void KOrvanIBShopDlg::OnShowCartList() { K_GUARD_BEGIN RefreshShowPage(0, 1, 0);  K_GUARD_END(u"KOrvanIBShopDlg::OnShowCartList") }

// Both calls bring up the same pages; the second, with kind 2, also requests the history if it is
// out of date.
void KOrvanIBShopDlg::OnShowCartTemp() {
    K_GUARD_BEGIN
    RefreshShowPage(1, 1, 0);
    RefreshShowPage(2, 1, 0);
    K_GUARD_END(u"KOrvanIBShopDlg::OnShowCartTemp")
}

void KOrvanIBShopDlg::OnShowHistory() { K_GUARD_BEGIN RefreshShowPage(2, 1, 0);  K_GUARD_END(u"KOrvanIBShopDlg::OnShowHistory") }

void KOrvanIBShopDlg::OnShowStuffList() { K_GUARD_BEGIN RefreshShowPage(3, 1, 0);  K_GUARD_END(u"KOrvanIBShopDlg::OnShowStuffList") }

// Opens the help window at entry 1007. The region decides which of two dialogs is used, 2085 for
// English and 2055 otherwise, and nothing happens if that dialog cannot be found.
void KOrvanIBShopDlg::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    const uint16_t kind = KSystemConfig::IsEnglishRegionLoaded() ? uint16_t(2085) : uint16_t(2055);
    KWindowManager* manager = KWindowManager::Instance();
    KDialogBase* help = manager->GetDialog(kind);
    if (!help) return;
    manager->LockDialog(kind, 1, 1, 0);
    manager->ShowDialog(eShow_Show, kind, 0);
    if (s_pfnShowHelpEntry) s_pfnShowHelpEntry(help, 1007);
    K_GUARD_END(u"KOrvanIBShopDlg::OnOpenHelpDlg")
}
