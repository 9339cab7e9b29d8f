#pragma once
// KInterfaceConfig: the account's "Interface.ini", the interface settings
// of many game windows (sections UIOPTIONSAVE, QUESTTIPSAVE, SHORTCUTSAVE,
// MAILOPTIONSAVE and one per pet, named by its 64-bit id in decimal). The
// folder rules, loading and saving are those of options/KKbSetConfig.h.
//
// Main thread only.
#include <cstdint>

#include "options/KKbSetConfig.h"

class KInterfaceConfig : public KAccountSettingsFileBase, public KSingleton<KInterfaceConfig> {
    friend class KSingleton<KInterfaceConfig>;

public:
    static const SAccountSettingsFile kFile;

    // Reads "<folder>\Interface.ini" over what the table holds (the login
    // calls Reset right before). 0.
    int LoadInterfaceFile();
    // Writes every section. 0, or -1 (nothing loaded, or the write failed).
    int SaveInterfaceFile();
    // Saves and deletes the object when it exists.
    static void Destroy();

private:
    KInterfaceConfig() : KAccountSettingsFileBase(kFile) {}
};
