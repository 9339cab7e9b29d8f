/*
 * Passes popup data by address and byte size to the dialog's callback, if set.
 */
#include "base/PopupCallbackData.h"

#include "ui/KDialogBase.h"

void CallPopupCallback(KDialogBase* dialog, const SPopupCallbackData& data) {
    if (dialog && dialog->m_pCallbackOwner && dialog->m_pfnCallback)
        dialog->m_pfnCallback(dialog->m_pCallbackOwner, &data, int32_t(sizeof(data)));
}
