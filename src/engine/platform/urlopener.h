#pragma once
// Hands a URL (web page, mailto: link) to the desktop. Never builds a shell command.
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // The URL must already be encoded; false when the desktop refused it.
    virtual bool openUrl(const std::string& url) = 0;
};

// Opens nothing: used where no desktop is installed (headless runs).
class NullUrlOpener final : public UrlOpener {
public:
    bool openUrl(const std::string&) override { return false; }
};

class FakeUrlOpener final : public UrlOpener {
public:
    bool openUrl(const std::string& url) override
    {
        std::lock_guard lock(m_mutex);
        m_opened.push_back(url);
        return answer;
    }
    std::vector<std::string> opened() const
    {
        std::lock_guard lock(m_mutex);
        return m_opened;
    }
    bool answer = true;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_opened;
};

}
