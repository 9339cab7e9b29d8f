#pragma once
// A fault injected through the engine log, for tests of the function guards:
// while it lives, a line whose message holds the given text (every line when
// the text is empty) throws a wide text out of the logging call, so the
// operation that logged it, and each guarded caller, is left in the exception
// history on the way out.
//
//     KThrowingLog fault(u"outside the table");
//     ExpectOperationRecorded({u"CManager::Lookup", [&] { manager->Lookup(99); }});
//
// (ExpectOperationRecorded: ExceptionHistoryCases.h.)
//
// It sets the log level to DEBUG for its lifetime and restores the previous
// level and line sink afterwards.
#include <string>
#include <string_view>

#include "core/LogManager.h"

class KThrowingLog {
public:
    explicit KThrowingLog(std::u16string text = {}) : m_strText(std::move(text)) {
        CLogManager* log = CLogManager::Instance();
        m_nPreviousLevel = log->GetLogLevel();
        m_PreviousSink = log->GetLineSink();
        log->SetLineSink([this](int, std::u16string_view, std::u16string_view message) {
            if (message.find(m_strText) != std::u16string_view::npos) throw u"log line failed";
        });
        log->SetLogLevel(LOG_DEBUG);
    }
    ~KThrowingLog() {
        CLogManager* log = CLogManager::Instance();
        log->SetLineSink(m_PreviousSink);
        log->SetLogLevel(m_nPreviousLevel);
    }
    KThrowingLog(const KThrowingLog&) = delete;
    KThrowingLog& operator=(const KThrowingLog&) = delete;

private:
    std::u16string m_strText;
    int m_nPreviousLevel;
    CLogManager::LineSink m_PreviousSink;
};
