#pragma once
// The per-account settings files, each a sectioned file of KConfigTokenBase
// in the account folder that the login manager checked and keeps
// (CLoginManager::m_strCharFolder, "..\Game\Account\<account>\<world>\<server>"):
//
//     KKbSetConfig      "KbSet.ini"      the key mapping (section KEYMAPPING)
//     KInterfaceConfig  "Interface.ini"  the windows' interface settings
//
// Both are process-wide objects, created empty on first use. A load empties
// nothing of the interface settings (the login resets them first) but the
// key settings; a file that cannot be read leaves the table empty (defaults
// apply) and is created empty. SetVarValue creates a missing section, so
// writers never create sections themselves.
//
// The folder must lie inside "..\Game\Account" and every part below it must
// be one plain path component (no separators, no "..", no drive): any other
// folder is refused with an ERROR line, the table stays empty and nothing is
// saved.
//
// A save that fails is not fatal: it is logged (the read-only notice and an
// ERROR line), the player is told with a game message, the game goes on and
// the file on disk stays as it was (the base writes under a temporary name
// and renames). A save before any load writes nothing and answers -1.
//
// Destroy saves and deletes the object; the engine calls it at shut-down and
// at logout, so every change made during a session reaches the disk.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "files/KConfigTokenBase.h"

// The file and texts of one settings file.
struct SAccountSettingsFile {
    const char16_t* szFileName;      // "KbSet.ini"
    const char16_t* szLoadLog;       // "Loading FILE KbSet.ini...%s\n"
    const char16_t* szSaveLog;       // "Saving FILE KbSet.ini...%s\n"
    const char16_t* szReadOnlyNote;  // "Please check if FILE 'KbSet.ini' is set read-only!!\n"
};

// The shared part of the two files: the path, the folder check, load and
// save. Not a class of its own in the files' sense: each settings object is
// one KConfigTokenBase and one of these.
class KAccountSettingsFileBase : public KConfigTokenBase {
public:
    // Creates the section when it is missing, then stores the value. 0.
    int SetVarValue(const KBasicString& section, const KBasicString& key, const KBasicString& value) override;

    // The full game path of the file; empty until a load took a folder.
    const KBasicString& GetFilePath() const { return m_strFilePath; }

    // Whether a folder is one this client may keep settings in: below
    // "..\Game\Account" (any case, either slash), one or more plain
    // components.
    static bool IsAccountFolder(const KBasicString& folder);

protected:
    explicit KAccountSettingsFileBase(const SAccountSettingsFile& file) : m_File(file) {}
    // Takes the login manager's folder and reads the file. 0.
    int LoadSettingsFile();
    // -1 before any load or after a failed save, else 0.
    int SaveSettingsFile();

    KBasicString m_strFilePath;

private:
    const SAccountSettingsFile& m_File;
};

class KKbSetConfig : public KAccountSettingsFileBase, public KSingleton<KKbSetConfig> {
    friend class KSingleton<KKbSetConfig>;

public:
    static const SAccountSettingsFile kFile;

    // Empties the table and reads "<folder>\KbSet.ini". 0.
    int LoadKbSetFile();
    // Writes every section. 0, or -1 (nothing loaded, or the write failed).
    int SaveKbSetFile();
    // Saves and deletes the object when it exists.
    static void Destroy();

private:
    KKbSetConfig() : KAccountSettingsFileBase(kFile) {}
};
