// KOrvansWindowManager: Init and the layouts, the cached dialogs, the UI
// caption table and the drag words.
#include "ui/KOrvansWindowManager.h"
#include "base/OrvansDialogKinds_Npc_Bulletin.h"
#include "base/OrvansDialogKinds_Npc_SimpleBulletin.h"
#include "ui/MainLayoutHooks.h"

#include <tinyxml.h>

#include <string>
#include <vector>

#include "core/KException.h"
#include "core/KMissingNames.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "base/FunctionBarHooks.h"
#include "base/SysFunctionManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "PlatformText.h"
#include "scene/KViewport.h"
#include "ui/EffectUIManager.h"
#include "ui/KButton.h"
#include "ui/KButtonBase.h"
#include "ui/KDialogBase.h"
#include "ui/KKeyPad.h"
#include "ui/KLayoutReader.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "base/StringInfoManager.h"

REGISTER_KSINGLETON(KOrvansWindowManager);

// Borrowed pointers into the toolkit's windows, never deleted here. CacheDialogs fills them once a
// layout is built and ForgetCachedDialogs clears them. Being static they do not end with the
// manager instance, and any of them can be null, so check before use.
KDialogBase* KOrvansWindowManager::s_pFunctionDlg = nullptr;
KOrvanShortcutDlg* KOrvansWindowManager::s_pShortcutDlg = nullptr;
KOrvanChannelSetDlg* KOrvansWindowManager::s_pChannelSetDlg = nullptr;
KOrvanCenterInfoDlg* KOrvansWindowManager::s_pCenterInfoDlg = nullptr;
KOrvanGuideTipDlg* KOrvansWindowManager::s_pGuideTipDlg = nullptr;
KDialogBase* KOrvansWindowManager::s_pBulletinDlg = nullptr;
KDialogBase* KOrvansWindowManager::s_pSimpleBulletinDlg = nullptr;

namespace {

constexpr const char16_t* kWindowManagerSource = u"src\\KOrvansWindowManager";
// Line limit given to the reader of both caption tables; a longer line makes ReadLine return a
// negative code, which fails the load.
constexpr int kUIStringLine = 2048;

template <class... A>
void OrvansWindowLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, args...);
}

// Copies the counts in order from the first group on. The list must not hold more values than
// abyGroupSize has places, since the index is not checked; the calls in Init pass ten each.
SLayoutRecord OrvansLayout(std::initializer_list<uint8_t> counts) {
    SLayoutRecord record;
    int i = 0;
    for (uint8_t count : counts) record.abyGroupSize[i++] = count;
    return record;
}

// The whole file through the configured data source; false when it cannot
// be read.
bool OrvansReadLayoutFile(const KBasicString& path, std::string& out, bool& bufferFailed) {
    // There are three outcomes: false when the file does not open, true with bufferFailed set when
    // its size is negative, and true with the text in out. Callers have to test both the result
    // and the flag before using the text.
    bufferFailed = false;
    CBinaryFileIO file(CreateFileSource(EFileSource::DataTable));
    if (file.Open(path.c_str(), u"rb") != 0) return false;
    const int size = file.GetFileSize();
    if (size < 0) {
        bufferFailed = true;
        file.Close();
        return true;
    }
    out.assign(size_t(size), '\0');
    int read = 0;
    // A short read keeps the bytes that did arrive: with a size of 100 and 60 read, out shrinks to
    // 60 and the XML parser judges what is left. An empty file skips the read and gives an empty
    // text.
    if (size > 0 && (file.Read(out.data(), size, &read) != 0 || read != size)) out.resize(size_t(read > 0 ? read : 0));
    file.Close();
    return true;
}

KBasicString OrvansLayoutPath(const char16_t* fileName) {
    KBasicString path(KOrvansWindowManager::kLayoutFolder);
    path += fileName;
    return path;
}

}  // namespace

// ---- Init -------------------------------------------------------------------

int32_t KOrvansWindowManager::Init(int32_t layout) {
    // The order is toolkit, captions, the windows of the layout, the popup menu tables, and last
    // the fitting to the viewport. A toolkit or caption failure returns -1, while later failures
    // go through K_FATAL_ASSERT. A layout that matches no branch, such as the tutorial with its
    // switch off, builds no windows but still runs the common steps at the end.
    K_GUARD_BEGIN
    KWindowManager* toolkit = KWindowManager::Instance();
    if (toolkit->Init() != 0) return -1;
    // Taken before the captions are read, so that the log call on failure looks only at reads made
    // from here on.
    const uint64_t captionReads = FileReadSerial();
    // Captions load before any window is created, because this call also installs the callback
    // through which the toolkit asks for UI strings.
    if (InitUIStringData() != 0) {
        LogFileReadStopSince(captionReads, u"KOrvansWindowManager::InitUIStringData", kLogCategory);
        return -1;
    }

    if (layout == eWindowState_Main) {
        // The main layout hands over four records, the login and tutorial layouts one each. The
        // count given to SetDlgSize must match the number of records.
        const SLayoutRecord records[4] = {
            OrvansLayout({7, 32, 18, 52, 42, 12, 37, 17, 40, 0}), OrvansLayout({0, 0, 1, 0, 0, 0, 0, 0, 0, 0}),
            OrvansLayout({3, 32, 0, 52, 0, 0, 0, 1, 0, 0}), OrvansLayout({3, 0, 0, 0, 0, 0, 0, 0, 22, 0})};
        toolkit->SetDlgSize(4, records);
        InitEngineWinObjects(1);
        // The separated windows are created before those of the "Main" state, and both must exist
        // before CacheDialogs searches for them.
        if (CreateSeparatedDialog() == -1)
            K_FATAL_ASSERT(kWindowManagerSource, 154, u"KOrvansWindowManager::Init() CreateSeparatedDialog 建立對話視窗失敗\n");
        if (CreateStateDialog(u"Main") == -1) K_FATAL_ASSERT(kWindowManagerSource, 161, u"CreateStateDialog Main Error.");
        CacheDialogs(true);
        // Only these three dialogs are required. The shortcut, centre info and bulletin pointers
        // may remain null after a good start, so their users must test them.
        if (!s_pFunctionDlg || !s_pChannelSetDlg || !s_pGuideTipDlg) {
            OrvansWindowLog(LOG_ERROR,
                            u"KOrvansWindowManager::Init main layout lacks a dialog: function bar 0x202 %s, chat window 0x201 %s, "
                            u"guide tip 0x207 %s\n",
                            s_pFunctionDlg ? u"present" : u"missing", s_pChannelSetDlg ? u"present" : u"missing",
                            s_pGuideTipDlg ? u"present" : u"missing");
            K_FATAL_ASSERT(kWindowManagerSource, 173, u"KOrvansWindowManager::Init error!");
        }
        SMainLayoutHooks::PrepareMaps(*toolkit);
    } else if (layout == eWindowState_Login) {
        const SLayoutRecord record = OrvansLayout({13, 0, 18, 0, 0, 0, 0, 0, 40, 0});
        toolkit->SetDlgSize(1, &record);
        InitEngineWinObjects(2);
        if (CreateStateDialog(u"Login") == -1) K_FATAL_ASSERT(kWindowManagerSource, 215, u"CreateStateDialog Login Error.");
    } else if (layout == eWindowState_Tutorial && CSysFunctionManager::SwitchValue(FO_ENABLETUTORIAL)) {
        // Reached only when the tutorial switch is on. Its group sizes are those of the first main
        // record except for the last, which is 2 instead of 0.
        const SLayoutRecord record = OrvansLayout({7, 32, 18, 52, 42, 12, 37, 17, 40, 2});
        toolkit->SetDlgSize(1, &record);
        InitEngineWinObjects(3);
        if (CreateStateDialog(u"Tutorial") == -1)
            K_FATAL_ASSERT(kWindowManagerSource, 247, u"CreateStateDialog Tutorial Error.");
        // With false the guide tip and bulletin pointers are not looked up, which is why the check
        // below covers two dialogs and not three.
        CacheDialogs(false);
        if (!s_pFunctionDlg || !s_pChannelSetDlg) {
            OrvansWindowLog(LOG_ERROR,
                            u"KOrvansWindowManager::Init tutorial layout lacks a dialog: function bar 0x202 %s, chat window 0x201 %s\n",
                            s_pFunctionDlg ? u"present" : u"missing", s_pChannelSetDlg ? u"present" : u"missing");
            K_FATAL_ASSERT(kWindowManagerSource, 256, u"KOrvansWindowManager::Init error!");
        }
    }

    // A table that stops the start is named (missing, cut or where its
    // reading stopped) before the fatal line.
    uint64_t reads = FileReadSerial();
    if (InitPlayerPopupMenuTable() != 0) {
        LogFileReadStopSince(reads, u"KOrvansWindowManager::InitPlayerPopupMenuTable", kLogCategory);
        K_FATAL_ASSERT(kWindowManagerSource, 265, u"InitPlayerPopupMenuTable ERROR");
    }
    reads = FileReadSerial();
    if (InitItemPopupMenuTable() != 0) {
        LogFileReadStopSince(reads, u"KOrvansWindowManager::InitItemPopupMenuTable", kLogCategory);
        K_FATAL_ASSERT(kWindowManagerSource, 271, u"InitPlayerPopupMenuTable ERROR");
    }

    // Runs after every branch has created its windows, so that one pass fits them all to the
    // active viewport.
    toolkit->AdjustAllLayout(g_pActiveViewport);
    // Recorded only near the end, so a start that returned -1 leaves the previous layout type in
    // place.
    m_nLayoutType = layout;
    ApplyKeyPadPictures();
    return 0;
    K_GUARD_END(u"KOrvansWindowManager::Init")
}

// Must run after the layout's windows are created, since it only searches the toolkit and creates
// nothing. A dialog that is not found leaves a null pointer, and Init decides which of those are
// fatal.
void KOrvansWindowManager::CacheDialogs(bool mainLayout) {
    K_GUARD_BEGIN
    KWindowManager* toolkit = KWindowManager::Instance();
    // The slot's type picks the dialog kind through T::kKind, so the pointer and the kind searched
    // for cannot drift apart.
    auto find = [toolkit]<class T>(T*& slot) { slot = toolkit->FindDialog<T>(T::kKind); };
    s_pFunctionDlg = SFunctionBarHooks::FunctionBar();
    // Cleared first because the finders below are optional hooks; with a hook unset, a pointer
    // from an earlier layout would otherwise survive.
    s_pShortcutDlg = nullptr;
    s_pChannelSetDlg = nullptr;
    s_pCenterInfoDlg = nullptr;
    if (s_pfnFindShortcutDialog) s_pfnFindShortcutDialog(*toolkit);
    // Nothing else here fills s_pChannelSetDlg, so without this hook the check in Init fails for
    // the main and tutorial layouts.
    if (s_pfnFindChatDialogs) s_pfnFindChatDialogs(*toolkit);
    if (mainLayout) {
        find(s_pGuideTipDlg);
        // Both bulletins are kept as plain KDialogBase pointers and looked up by an explicit kind,
        // as the base class cannot supply one of its own through the find helper.
        s_pBulletinDlg = toolkit->FindDialog<KDialogBase>(eDialog_BulletinDlg);
        s_pSimpleBulletinDlg = toolkit->FindDialog<KDialogBase>(eDialog_SimpleBulletinDlg);
    }
    K_GUARD_END(u"KOrvansWindowManager::CacheDialogs")
}

void KOrvansWindowManager::ApplyKeyPadPictures() {
    K_GUARD_BEGIN
    auto* keyPad = KWindowManager::Instance()->FindDialog<KKeyPadBase>(6);
    // The pictures are optional: without a key pad, a backspace key or the effect manager the
    // function leaves quietly and Init still succeeds.
    if (!keyPad) return;
    KButton* button = keyPad->m_pBackSpaceKey;
    if (!button || !CEffectUIManager::Exists()) return;
    // Maps a data entry to a button state. Entries 1, 2, 3 and 4 go to states 0, 2, 1 and 3, so
    // entries 2 and 3 swap places compared with a plain "entry minus one". Index 0 is a filler, as
    // the loop starts at 1.
    static constexpr int32_t kStateOfEntry[5] = {0, 0, 2, 1, 3};
    for (int32_t entry = 1; entry <= 4; ++entry) {
        KBasicString name;
        // An entry whose lookup does not return 0 is passed over, and that state keeps the picture
        // it had.
        if (CEffectUIManager::Instance()->GetEffectUIData(6, entry, name) == 0)
            button->SetPic(kStateOfEntry[entry], name);
    }
    K_GUARD_END(u"KOrvansWindowManager::ApplyKeyPadPictures")
}

// CreateWindowElement uses these words as XML attribute names, so their spelling,
// "EditGuildTerriorMode" included, has to agree with the layout files. A changed letter would make
// the attribute go unread and the window lose that mode.
const char16_t* KOrvansWindowManager::EModeGroupConvertToString(int32_t mode) {
    switch (mode) {
    case 0: return u"NormalMode";
    case 1: return u"MovieMode";
    case 2: return u"WorldMapMode";
    case 3: return u"EditGuildTerriorMode";
    default: return u"";
    }
}

bool KOrvansWindowManager::IsAcceptedDialogKind(uint16_t kind) {
    // Both ends of a range count as accepted. The gaps matter: 0x703 and 0x705 pass but 0x704 does
    // not, and 0x211 passes while 0x212 does not. A new dialog kind outside these ranges has to be
    // added here, or CreateStateDialog stops on it with a fatal assert.
    K_GUARD_BEGIN
    static constexpr uint16_t kRanges[][2] = {{0x007, 0x00c}, {0x100, 0x11f}, {0x200, 0x211}, {0x300, 0x313},
                                              {0x320, 0x333}, {0x400, 0x429}, {0x500, 0x50b}, {0x600, 0x624},
                                              {0x700, 0x703}, {0x705, 0x710}, {0x800, 0x827}, {0x900, 0x901}};
    for (const auto& range : kRanges)
        if (kind >= range[0] && kind <= range[1]) return true;
    return false;
    K_GUARD_END(u"KOrvansWindowManager::IsAcceptedDialogKind")
}

namespace {

// Who asks while a layout's window is read and set up: the window and its
// layout file ("KOrvanVerIDDlg in WindowState.xml"), for the names the
// layout or the window's set-up ask for and the tree lacks.
KBasicString LayoutAsker(const KDialogBase* dialog) {
    KBasicString asker = dialog->GetRuntimeClass()->m_pszClassName;
    // The file name comes from the asker that the layout loaders set for the file being read.
    // Outside such a scope only the class name is given.
    if (const char16_t* file = CMissingNames::CurrentAsker()) {
        asker += u" in ";
        asker += file;
    }
    return asker;
}

// The asker text is declared before the naming scope that uses its characters, so it outlives that
// scope. The scope covers just InitWindow and ends with it.
void InitLayoutWindow(KDialogBase* dialog) {
    const KBasicString asker = LayoutAsker(dialog);
    KMissingNameAsker naming(asker.c_str());
    dialog->InitWindow();
}

}  // namespace

// Creates one window and applies its XML properties, but does not call InitWindow; the caller does
// that through InitLayoutWindow. Null means the element has no Kind or the toolkit could not
// create the class, and callers skip such an element.
KDialogBase* KOrvansWindowManager::CreateWindowElement(TiXmlElement* element) {
    K_GUARD_BEGIN
    const char* kindName = element->Attribute("Kind");
    if (!kindName) return nullptr;
    KVector<int32_t> modes;
    // Each mode whose attribute is present and not 0 is collected. With NormalMode="1" and
    // WorldMapMode="1" the list is {0, 2}; with none set, the fallback below puts the window in
    // mode 0, so that it belongs to at least one mode.
    for (int32_t mode = 0; mode < 4; ++mode) {
        const std::string attribute = Platform::Utf16ToUtf8(EModeGroupConvertToString(mode));
        int32_t value = 0;
        if (LayoutReadInt(element, attribute.c_str(), value) && value != 0) modes.PushBack(mode);
    }
    if (modes.Count() == 0) modes.PushBack(0);
    // Hidden starts as 1 and the layer as 2, so an element that says nothing about them gives a
    // hidden window on layer 2.
    int32_t hidden = 1;
    LayoutReadInt(element, "Hidden", hidden);
    uint8_t layer = 2;
    KBasicString layerWord;
    if (LayoutReadText(element, "Layer", layerWord)) layer = KWindowManager::GetLayerID(layerWord);
    const KBasicString className = LayoutTextFromUtf8(kindName, "Kind");
    // Position and size are zero at creation; XMLSetProperties is handed the element afterwards to
    // apply what the layout says.
    KDialogBase* dialog =
        KWindowManager::Instance()->CreateKDialog(className.c_str(), 0, 0, 0, 0, layer, hidden, 0, modes);
    if (!dialog) return nullptr;
    // The asker can be built only now, because it needs the class name of the finished dialog.
    const KBasicString asker = LayoutAsker(dialog);
    KMissingNameAsker naming(asker.c_str());
    dialog->XMLSetProperties(element);
    return dialog;
    K_GUARD_END(u"KOrvansWindowManager::CreateWindowElement")
}

// Tries up to three files and stops at the first that returns 0, so a state present in two files
// is built from the earlier one. A file that cannot be opened or parsed is treated like one that
// lacks the state: the search simply moves on.
int32_t KOrvansWindowManager::CreateStateDialog(const char16_t* section) {
    K_GUARD_BEGIN
    if (CreateStateDialog(section, u"WindowState.xml") == 0) return 0;
    // The switch swaps the second and third file for their renewed versions; WindowState.xml is
    // tried first in either case.
    const bool renew = CSysFunctionManager::SwitchValue(FO_ENABLERENEWXML) != 0;
    const char16_t* second = renew ? u"WindowState2_Renew.xml" : u"WindowState2.xml";
    const char16_t* third = renew ? u"WindowState3_Renew.xml" : u"WindowState3.xml";
    if (CreateStateDialog(section, second) == 0) return 0;
    if (CreateStateDialog(section, third) == 0) return 0;
    // A state lives in one of the three files: the others lacking it is
    // normal, none holding it stops the start.
    OrvansWindowLog(LOG_ERROR, u"KOrvansWindowManager::CreateStateDialog no <State Kind=\"%s\"> in %sWindowState.xml, %s or %s\n",
                    section ? section : u"", kLayoutFolder, second, third);
    return -1;
    K_GUARD_END(u"KOrvansWindowManager::CreateStateDialog")
}

// Every return of -1 lies before the first window is created. The caller can therefore go on to
// the next file without ending up with windows built twice.
int32_t KOrvansWindowManager::CreateStateDialog(const char16_t* section, const char16_t* fileName) {
    K_GUARD_BEGIN
    const KBasicString path = OrvansLayoutPath(fileName);
    // Names the file for the whole load. LayoutAsker reads it back to form texts such as "window
    // in file".
    KMissingNameAsker naming(fileName);
    std::string text;
    bool bufferFailed = false;
    if (!OrvansReadLayoutFile(path, text, bufferFailed)) {
        OrvansWindowLog(LOG_ERROR, u"CreateStateDialog 開檔失敗. szFileName=[%s]\n", path);
        return -1;
    }
    if (bufferFailed) {
        OrvansWindowLog(LOG_ERROR, u"CreateStateDialog pszXMLCodeBuff null. szFileName=[%s]\n", path);
        return -1;
    }
    TiXmlDocument document;
    if (!LayoutParseText(document, text.c_str(), path.c_str())) return -1;
    TiXmlElement* loader = document.FirstChildElement("WindowStateLoader");
    if (!loader) {
        OrvansWindowLog(LOG_ERROR, u"KOrvansWindowManager::CreateStateDialog %s: no <WindowStateLoader> element\n", path);
        return -1;
    }
    // TinyXML hands out attributes as char strings, so the wanted name is converted to UTF-8 once
    // and then compared byte by byte with each State.
    const std::string wanted = Platform::Utf16ToUtf8(section ? section : u"");
    TiXmlElement* state = nullptr;
    for (TiXmlElement* e = loader->FirstChildElement("State"); e; e = e->NextSiblingElement("State")) {
        const char* kind = e->Attribute("Kind");
        // The first State with the wanted Kind is taken, and later ones of the same name are not
        // looked at.
        if (kind && wanted == kind) {
            state = e;
            break;
        }
        // A state's name that is not UTF-8 can name no state: said, so the
        // missing state below is traced to its row.
        if (kind && !Platform::IsWellFormedUtf8(kind))
            OrvansWindowLog(LOG_ERROR, u"KOrvansWindowManager::CreateStateDialog %s row %d: State Kind is not valid UTF-8\n",
                            path, e->Row());
    }
    if (!state) {
        OrvansWindowLog(LOG_DEBUG, u"KOrvansWindowManager::CreateStateDialog %s: no <State Kind=\"%s\"> in the file\n", path,
                        section ? section : u"");
        return -1;
    }
    for (TiXmlElement* e = state->FirstChildElement("Window"); e; e = e->NextSiblingElement("Window")) {
        KDialogBase* dialog = CreateWindowElement(e);
        // A window that could not be created does not fail the state; the ones after it are still
        // built, and the function still returns 0.
        if (!dialog) continue;
        const uint16_t kind = dialog->GetDialogKind();
        if (!IsAcceptedDialogKind(kind)) {
            OrvansWindowLog(LOG_ERROR, u"KOrvansWindowManager::CreateStateDialog %s row %d: Window Kind=\"%s\" is dialog kind 0x%04X, not a game window\n",
                            path, e->Row(), LayoutTextFromUtf8(e->Attribute("Kind"), "Kind"), int32_t(kind));
            K_FATAL_ASSERT(kWindowManagerSource, 1005, u"DEBUGUIINIT UNDEFINE");
        }
        // Set up only after the kind has passed the check, and before the next window is created,
        // so windows come up in file order.
        InitLayoutWindow(dialog);
    }
    return 0;
    K_GUARD_END(u"KOrvansWindowManager::CreateStateDialog")
}

// All three files have to open: a missing one ends the function with -1, and windows from the
// files before it stay created. Unlike the state files, these have no loader or State element
// around their windows.
int32_t KOrvansWindowManager::CreateSeparatedDialog() {
    K_GUARD_BEGIN
    const char16_t* files[3] = {u"WindowSeparatedState1.xml", u"WindowSeparatedState2.xml",
                                CSysFunctionManager::SwitchValue(FO_ENABLERENEWXML) ? u"WindowState2_Renew_ItemArea.xml"
                                                                      : u"WindowState2_ItemArea.xml"};
    for (const char16_t* fileName : files) {
        if (!fileName || !*fileName) {
            OrvansWindowLog(LOG_ERROR, u"KOrvansWindowManager::CreateSeparatedDialog zstrPath為空字串\n");
            return -1;
        }
        const KBasicString path = OrvansLayoutPath(fileName);
        KMissingNameAsker naming(fileName);
        std::string text;
        bool bufferFailed = false;
        if (!OrvansReadLayoutFile(path, text, bufferFailed)) {
            OrvansWindowLog(LOG_ERROR, u"KOrvansWindowManager::CreateSeparatedDialog 開檔失敗. szFileName=[%s]\n", path);
            return -1;
        }
        if (bufferFailed) {
            OrvansWindowLog(LOG_ERROR, u"KOrvansWindowManager::CreateSeparatedDialog pszXMLCodeBuff為NULL. szFileName=[%s]\n",
                            path);
            return -1;
        }
        TiXmlDocument document;
        if (!LayoutParseText(document, text.c_str(), path.c_str())) continue;  // a broken file holds no window
        // The Window elements stand side by side at the top level of the document, so the walk
        // starts at the document itself rather than at a single root element.
        for (TiXmlElement* e = document.FirstChildElement("Window"); e; e = e->NextSiblingElement("Window"))
            if (KDialogBase* dialog = CreateWindowElement(e)) InitLayoutWindow(dialog);
    }
    return 0;
    K_GUARD_END(u"KOrvansWindowManager::CreateSeparatedDialog")
}

// Type 1 is passed for the main layout, 2 for login and 3 for the tutorial. Login gets no popup
// menu and no drag and drop; the tips, input method, key pad and message box are made for all
// three.
int32_t KOrvansWindowManager::InitEngineWinObjects(int32_t type) {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return -1;
    KWindowManager* toolkit = KWindowManager::Instance();
    KVector<int32_t> layouts;
    // The list starts with 0 for every type. Types 1 and 3 extend it to {0, 2, 3}, while type 2
    // keeps {0}. The same list then goes to the tips, the second tips and the message box, so
    // these agree on their layouts.
    layouts.PushBack(0);
    if (type == 1 || type == 3) {
        toolkit->InitPopupMenu();
        toolkit->InitDragDrop();
        layouts.PushBack(2);
        layouts.PushBack(3);
    }
    toolkit->InitTip(layouts);
    CTipManager::Instance()->InitTip2(layouts);
    toolkit->InitIME();
    toolkit->InitKeyPad();
    toolkit->InitMessageBox(layouts);
    // Button numbers share captions: text 1296 goes to 8 and 2, 1297 to 16 and 32, 1298 to 1, and
    // 1299 to 4. One string is reused for all of them, so each lookup has to stay directly before
    // the buttons it serves.
    if (KMessageBox* box = toolkit->GetMessageBox()) {
        CStringInfoManager* strings = CStringInfoManager::Instance();
        KBasicString text;
        strings->GetStringInfoData(1296, text);
        box->SetButtonText(8, text);
        box->SetButtonText(2, text);
        strings->GetStringInfoData(1297, text);
        box->SetButtonText(16, text);
        box->SetButtonText(32, text);
        strings->GetStringInfoData(1298, text);
        box->SetButtonText(1, text);
        strings->GetStringInfoData(1299, text);
        box->SetButtonText(4, text);
        // Written straight into the box's own format string instead of passing through the shared
        // text.
        strings->GetStringInfoData(1199, box->m_strFormat);
    }
    return 0;
    K_GUARD_END(u"KOrvansWindowManager::InitEngineWinObjects")
}

namespace {
// The dialogs the manager keeps at hand belong to the window manager: they
// are forgotten whenever it closes them or the manager goes.
void ForgetCachedDialogs() {
    // A dialog pointer newly added to the cache needs a line here too, or it would still point at
    // a window the toolkit has closed.
    KOrvansWindowManager::s_pFunctionDlg = nullptr;
    KOrvansWindowManager::s_pShortcutDlg = nullptr;
    KOrvansWindowManager::s_pChannelSetDlg = nullptr;
    KOrvansWindowManager::s_pCenterInfoDlg = nullptr;
    KOrvansWindowManager::s_pGuideTipDlg = nullptr;
    KOrvansWindowManager::s_pBulletinDlg = nullptr;
    KOrvansWindowManager::s_pSimpleBulletinDlg = nullptr;
}
}  // namespace

// The pointers are cleared before the toolkit closes anything, so code that runs during the
// closing finds null rather than a dialog on its way out.
void KOrvansWindowManager::CloseAllDialog() {
    K_GUARD_BEGIN
    ForgetCachedDialogs();
    if (KWindowManager::Exists()) KWindowManager::Instance()->CloseAllDialog();
    K_GUARD_END(u"KOrvansWindowManager::CloseAllDialog")
}

void KOrvansWindowManager::Destroy() {
    // Calling it without an instance does nothing, so a second call is harmless. The instance is
    // destroyed last, because the steps before still work on it through self.
    K_GUARD_BEGIN
    if (!Exists()) return;
    KOrvansWindowManager* self = Instance();
    ForgetCachedDialogs();
    for (auto& text : self->m_apUIString) text.reset();
    self->m_bUIStringLoaded = 0;
    // The callback is taken back only if it is still this manager's own; one that somebody else
    // installed in the meantime stays in place.
    if (KWindowManager::Exists() && KWindowManager::Instance()->m_pfnUIString == &GetUIStringbyIDCallBack)
        KWindowManager::Instance()->SetUIStringCallback(nullptr);
    DestroyInstance();
    K_GUARD_END(u"KOrvansWindowManager::Destroy")
}

// ---- UI caption table --------------------------------------------------------

int32_t KOrvansWindowManager::InitUIStringData() {
    // Two tables are matched against each other. The language table supplies the texts and marks
    // its ids in presentA, and the base table lists the expected ids and marks them in presentB;
    // the base table's own text column is required but not used. Once loaded, further calls return
    // 0 without reading anything.
    K_GUARD_BEGIN
    if (m_bUIStringLoaded) return 0;
    std::vector<uint8_t> presentA(kUIStringCount, 0), presentB(kUIStringCount, 0);
    // Drops texts left by an earlier load that failed part way, which would otherwise pass for
    // texts of the current language.
    for (auto& text : m_apUIString) text.reset();
    // The result is not examined here. Texts lost to a failed read show up below as base ids
    // without a text.
    InitUIStringMultiLangData(presentA.data());

    CU16TableReader table(kUIStringLine);
    if (table.Open(kUIStringBasePath) != 0) {
        OrvansWindowLog(LOG_ERROR, u"KOrvansWindowManager::InitUIStringData() Open Error\n");
        return -1;
    }
    const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    const int32_t language = KSystemConfig::Instance()->m_nNowLanguage;
    int32_t previous = -1;
    KBasicString cols[2];
    int rc;
    // ReadLine gives 0 for each row. Any other value ends the loop, and the sign then tells a read
    // error, below zero, from the normal end.
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 2);
        const int32_t id = count > 0 ? KWtol(cols[0].c_str()) : 0;
        if (count < 2) {
            OrvansWindowLog(LOG_ERROR, u"KOrvansWindowManager::InitUIStringData() Error!! nTokenCount=%d, MAX=%d, ID=%d\n",
                            count, 2, id);
            return -1;
        }
        if (id < 0 || id >= kUIStringCount) {
            OrvansWindowLog(LOG_DEBUG, u"KOrvansWindowManager::InitUIStringData error nNowIndex=%d\n", id);
            return -1;
        }
        // Ids must rise strictly, which rules out duplicates as well as disorder: after 5, both
        // another 5 and a 4 stop the load. Starting previous at -1 lets id 0 be the first row.
        if (id <= previous) {
            OrvansWindowLog(LOG_ERROR, u"UIStringData Init error !! nNowIndex=%d Order\n", id);
            return -1;
        }
        previous = id;
        presentB[id] = 1;
        // An expected id without a text in the current language ends the load at once, whatever
        // the tolerance setting says.
        if (!m_apUIString[id]) {
            OrvansWindowLog(LOG_ERROR, u"NoUIStringData UIStringInfoID=%d , OpenRegion=%d , OpenLanguage=%d \n", id, region,
                            language);
            return -1;
        }
    }
    if (rc < 0) return -1;  // an over-long line, logged by the reader
    bool differ = false;
    // Every base id has a text by now, so a difference found here is an id that only the language
    // table has. The loop runs to the end in order to log all of them before the decision.
    for (int32_t id = 0; id < kUIStringCount; ++id) {
        if (presentA[id] == presentB[id]) continue;
        differ = true;
        OrvansWindowLog(LOG_ERROR, u"UIStringInfo arrbyCheckDataExist_A & arrbyCheckDataExist_B NOT THE SAME ID = %d\n", id);
    }
    // The tolerance setting excuses only such surplus ids, not the errors that returned earlier.
    if (differ && !KSystemConfig::Instance()->m_bTolerateLangMismatch) return -1;
    // The callback and the loaded flag are set after all checks have passed, so a failed load
    // installs nothing and the next call reads the tables again.
    KWindowManager::Instance()->SetUIStringCallback(&GetUIStringbyIDCallBack);
    m_bUIStringLoaded = 1;
    return 0;
    K_GUARD_END(u"KOrvansWindowManager::InitUIStringData")
}

// The presence array must have room for kUIStringCount entries, because ids up to that limit are
// written to it. Rows stored before an error stay in m_apUIString and stay marked, so the two keep
// in step even when the result is -1.
int32_t KOrvansWindowManager::InitUIStringMultiLangData(uint8_t* presence) {
    K_GUARD_BEGIN
    const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    const int32_t language = KSystemConfig::Instance()->m_nNowLanguage;
    if (region < 0)
        K_FATAL_ASSERT(kWindowManagerSource, 4663, u"KOrvansWindowManager::InitUIStringMultiLangData() COLUMN NUMBER ERROR");
    char16_t path[260];
    // Region and language are each passed twice, since the path format has four places for them.
    WideSnprintf(path, 260, kUIStringLangFormat, region, language, region, language);
    CU16TableReader table(kUIStringLine);
    if (table.Open(path) != 0) {
        OrvansWindowLog(LOG_ERROR, u"KOrvansWindowManager::InitUIStringData() 2\n");
        return -1;
    }
    int32_t previous = -1;
    KBasicString cols[2];
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 2);
        if (count < 2) {
            OrvansWindowLog(LOG_ERROR,
                            u"KOrvansWindowManager::InitUIStringMultiLangData() Error!! nTokenCount=%d, TALENTCOLSIZE=%d\n", count,
                            2);
            return -1;
        }
        const int32_t id = KWtol(cols[0].c_str());
        if (id < 0 || id >= kUIStringCount) {
            OrvansWindowLog(LOG_DEBUG, u"KOrvansWindowManager::InitUIStringMultiLangData error nNowIndex=%d\n", id);
            return -1;
        }
        if (id <= previous) {
            OrvansWindowLog(LOG_ERROR, u"InitUIStringMultiLangData Init error !! nNowIndex=%d Order\n", id);
            return -1;
        }
        previous = id;
        // The table owns a copy of the text, as cols is reused for the next row. From here on, a
        // non-null entry is what marks an id as having a text.
        m_apUIString[id] = std::make_unique<KBasicString>(cols[1]);
        presence[id] = 1;
    }
    // A negative code from the reader is a failure; any other non-zero code is the ordinary end of
    // the table.
    return rc < 0 ? -1 : 0;
    K_GUARD_END(u"KOrvansWindowManager::InitUIStringMultiLangData")
}

// Returns 0 for every id within range, even one without a text, in which case out receives the
// "[ERRORSTRING]" marker. Only an id out of range gives -1, and out is then left untouched. A null
// out is allowed and skips the copy.
int32_t KOrvansWindowManager::GetUIStringbyID(int32_t id, KBasicString* out) {
    K_GUARD_BEGIN
    if (id >= 0 && id < kUIStringCount) {
        if (!m_apUIString[id]) {
            CMissingNames::ReportId(eMissingName_UIText, id);
            if (out) *out = u"[ERRORSTRING]";
            return 0;
        }
        if (out) *out = *m_apUIString[id];
        // The marker can also be the stored text itself. The caller receives it like any other
        // text, and a chat line names the id while debug output is on.
        if (*m_apUIString[id] == u"[ERRORSTRING]" && IsDebugOutputOn()) {
            KBasicString line;
            line.sprintf(u"Debug: KOrvansWindowManager::GetUIStringbyID() StringID=%d[ERRORSTRING]", id);
            CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
        }
        return 0;
    }
    // Negative ids are not reported as missing names, though the debug line still appears for
    // them. It prints the id unsigned, so -1 reads as 4294967295.
    if (id >= 0) CMissingNames::ReportId(eMissingName_UIText, id);
    if (IsDebugOutputOn()) {
        KBasicString line;
        line.sprintf(u"Debug: KOrvansWindowManager::GetUIStringbyID() StringID=%u NotFound!!", uint32_t(id));
        CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
    }
    return -1;
    K_GUARD_END(u"KOrvansWindowManager::GetUIStringbyID")
}

// A static function, so its address fits the toolkit's callback; Destroy compares against that
// same address. Without an instance it answers -1, like an id out of range.
int32_t KOrvansWindowManager::GetUIStringbyIDCallBack(int32_t id, KBasicString* out) {
    K_GUARD_BEGIN
    if (!Exists()) return -1;
    return Instance()->GetUIStringbyID(id, out);
    K_GUARD_END(u"KOrvansWindowManager::GetUIStringbyIDCallBack")
}

// ---- drag words ----------------------------------------------------------------

int32_t GetDragType(const KBasicString& word) {
    // Looks the word up in a short list and returns its code, or 0 when it is unknown; for that
    // reason no entry may use 0.
    struct SDragWord {
        const char16_t* m_pszWord;
        int32_t m_nCode;
    };
    // The codes are written out because they do not follow the position: after 18 come 22 and 29.
    // Words such as "Stroage" and "EquipedItem" are matched exactly as spelled here, so correcting
    // one would make the old spelling return 0.
    static constexpr SDragWord kWords[] = {
        {u"PackItem", 1},       {u"EquipedItem", 2},    {u"Skill", 3},        {u"SkillState", 4},
        {u"EmotSymbol", 5},     {u"EmotAnimat", 6},     {u"Stroage", 7},      {u"Mission", 8},
        {u"MailItem", 9},       {u"StallItem", 10},     {u"P2PTradeItem", 11}, {u"MergeItem", 12},
        {u"Channel", 13},       {u"NPCSellItem", 14},   {u"Macro", 15},       {u"BackpackPage", 16},
        {u"RepairItem", 17},    {u"StoragePage", 18},   {u"EBattleMessage", 22}, {u"PortableTradeItem", 29},
    };
    for (const SDragWord& entry : kWords)
        if (word == entry.m_pszWord) return entry.m_nCode;
    return 0;
}
