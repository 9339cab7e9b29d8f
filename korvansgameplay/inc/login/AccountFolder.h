#pragma once
// The one builder of the per-account folders under "..\Game\Account":
// account, then world, then character, one folder level each. Every writer
// of per-account or per-character files takes its folder from here (the
// login manager keeps the character's in CLoginManager::m_strCharFolder).
//
// The names come from the player or the login server, so each one is checked
// before it becomes a path component (Platform::IsSafePathComponent: no
// separators, no "." or "..", no drive colon, no control characters) and
// must be at most kAccountFolderNameMax units long; a name that fails
// gives no folder at all, so nothing can be written outside
// "..\Game\Account".
#include <cstdint>

#include "core/KBasicString.h"

constexpr int32_t kAccountFolderNameMax = 64;
constexpr const char16_t* kAccountFolderRoot = u"..\\Game\\Account";

// "..\Game\Account\<account>[\<world>[\<character>]]" for the levels given
// (empty names end the path: an empty world gives the account's folder).
// Creates each level when `create` is set (failures to create are not
// errors: the path is still answered). False, with an ERROR line naming the
// level, when a name is refused; `out` is then empty.
bool BuildAccountFolder(const KBasicString& account, const KBasicString& world, const KBasicString& character,
                        bool create, KBasicString& out);
