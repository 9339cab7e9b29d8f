#pragma once
// The social-network publishing window's doubles for the tests:
//
//     PublishJobsKept jobs;              // jobs are kept, not started on threads
//     ScratchHelperProgram helper("x");  // an executable file for the runtime check
//     publish->m_Helper = helper.Path();
//     jobs.RunAll();                      // the kept jobs, on this thread
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "ValueScope.h"
#include "activity/KOrvanFacebookLinkPublishDlg.h"

class PublishJobsKept {
public:
    PublishJobsKept() : m_Starter(KOrvanFacebookLinkPublishDlg::s_pfnStartJob, &Keep) { Jobs().clear(); }
    ~PublishJobsKept() { Jobs().clear(); }
    static std::vector<std::function<void()>>& Jobs() {
        static std::vector<std::function<void()>> jobs;
        return jobs;
    }
    void RunAll() {
        std::vector<std::function<void()>> jobs;
        jobs.swap(Jobs());
        for (auto& job : jobs) job();
    }

private:
    static void Keep(std::function<void()> job) { Jobs().push_back(std::move(job)); }
    ValueScope<KOrvanFacebookLinkPublishDlg::JobStarter> m_Starter;
};

// An executable file of its own in the temporary folder, removed at the end.
class ScratchHelperProgram {
public:
    explicit ScratchHelperProgram(const std::string& name)
        : m_Path(std::filesystem::temp_directory_path() / ("korvans-helper-" + name)) {
        std::ofstream(m_Path) << "#!/bin/sh\n";
        std::error_code error;
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all, error);
    }
    ~ScratchHelperProgram() {
        std::error_code error;
        std::filesystem::remove(m_Path, error);
    }
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};
