/*
 * Builds the folder path of an account, world and character below a fixed root, checking each name
 * before it joins the path and creating the levels from the root down on request.
 */
#include "login/AccountFolder.h"

#include "core/LogManager.h"
#include "PlatformPath.h"

namespace {

bool AccountFolderNameOk(const KBasicString& name, const char16_t* level) {
    const std::u16string_view view = name.View();
    if (view.size() <= size_t(kAccountFolderNameMax) && Platform::IsSafePathComponent(view)) return true;
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                        u"BuildAccountFolder: the %s name of %d units is not a folder name: no "
                                        u"folder\n",
                                        level, int32_t(view.size()));
    return false;
}

}  // namespace

bool BuildAccountFolder(const KBasicString& account, const KBasicString& world, const KBasicString& character,
                        bool create, KBasicString& out) {
    out.Empty();
    const KBasicString* levels[3] = {&account, &world, &character};
    const char16_t* names[3] = {u"account", u"world", u"character"};
    KBasicString path(kAccountFolderRoot);
    if (create) Platform::CreateGameDirectory(path.View());
    for (int i = 0; i < 3; ++i) {
        if (levels[i]->IsEmpty()) {
            if (i == 0) return AccountFolderNameOk(*levels[i], names[i]);
            // An empty world ends the path at the account, so a character name passed with it is
            // not used.
            break;
        }
        if (!AccountFolderNameOk(*levels[i], names[i])) return false;
        path += u"\\";
        path += *levels[i];
        if (create) Platform::CreateGameDirectory(path.View());
    }
    // Written only on success. After a refused name out stays empty, though folders of earlier
    // levels may already exist.
    out = path;
    return true;
}
