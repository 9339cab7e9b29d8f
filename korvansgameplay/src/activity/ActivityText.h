#pragma once
// The string-table helpers the activity sources share: a text shown as a
// game message (with its arguments), and a text looked up by id. Both do
// nothing (or give an empty text) before the string tables exist.
#include <cstdint>

#include "base/StringInfoManager.h"
#include "core/KBasicString.h"

namespace activity_text {

template <class... A>
void ShowText(uint32_t id, const A&... args) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, args...);
}

inline KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

}  // namespace activity_text
