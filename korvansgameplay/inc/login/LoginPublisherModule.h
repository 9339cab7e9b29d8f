#pragma once
// The glue to the publisher's login module, two libraries outside the
// program with the entry points "Init", "Release", "TFLogin",
// "TFLoginConfirm" and "TFInputUI". Its road is switched by the
// configuration's publisher switch (KSystemConfig::m_bAutoLogin), which is
// off in every edition, so it does not run with the tables as they stand.
//
// The libraries are opened only by the full paths the configuration names
// ([SYSTEMOPTION] NQSMODULE and NQSUIMODULE), through the platform's module
// loader; never from the working folder. Without them the glue reports that
// the module is not ready.
#include <cstdint>

#include "core/KBasicString.h"
#include "login/LoginMessages.h"

// 1 when the module is loaded and its "Init" answered ready; 0 otherwise.
uint8_t NQSInit();
// The member login: 1 with the member key in `ticket` (the login client's
// world ticket); otherwise the module's answer (-1 without a module) and the
// text to show in `refusal` (its number, then the BRX text of that number).
int32_t NQSLogin(const char* account, const char* password, uint8_t ticket[kWorldTicketBytes],
                       KBasicString& refusal);
void NQSRelease();
