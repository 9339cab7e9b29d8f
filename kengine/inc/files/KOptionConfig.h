#pragma once
// KOptionConfig: the player's own settings, kept in the plain UTF-16 file
// "../Game/Option.ini" in the sectioned format (KConfigTokenBase.h):
// graphics ([GRAPHICOPTIONSAVE]), audio ([AUDIOOPTIONSAVE]), the last login
// choices ([GAMELOGIN]) and map-window options ([UIOPTIONSAVE]).
//
// Writers change keys with SetVarValue (which creates a missing section)
// and then save the whole table with SaveOptionFile; readers use
// GetVarValue and apply their own default when a key is missing. A missing
// file is no error: an empty one is created.
//
//     KOptionConfig* options = KOptionConfig::Instance();
//     options->SetVarValue(u"GAMELOGIN", u"DEFAULTLOGINNAME", name);
//     options->SaveOptionFile();
#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "files/KConfigTokenBase.h"

class KOptionConfig : public KConfigTokenBase, public KSingleton<KOptionConfig> {
    friend class KSingleton<KOptionConfig>;

public:
    static void Destroy();

    // Names the file "../Game/Option.ini" and loads it. 0 (also when the
    // file was missing or unreadable).
    int Init();
    // Loads the file into the table (keys already in memory and not in the
    // file stay). Logs "Loading FILE Option.ini...SUCCESS" or "...FAILED";
    // when there is no file, an empty one is created. An existing file that
    // cannot be read is left as it is for the player to inspect; the next
    // save replaces it. Always 0.
    int LoadOptionFile();
    // Writes the whole table (under a temporary name, then renamed over the
    // old file, so a failed save keeps it). -1 without a message before
    // Init; otherwise 0, or -1 with the read-only hint logged.
    int SaveOptionFile();

    // Stores a key, creating its section first when needed.
    int SetVarValue(const KBasicString& section, const KBasicString& key, const KBasicString& value) override;

    KBasicString m_strFileName;

protected:
    KOptionConfig() = default;
    ~KOptionConfig() override = default;
};
