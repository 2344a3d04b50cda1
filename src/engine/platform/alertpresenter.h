#pragma once
// Shows modal alerts and plain warning boxes. The Qt implementation uses QMessageBox (window-modal
// over `parent` when one is given) and may be called from any thread; the fake records every
// request and answers from a script.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/windowhandle.h"

namespace platform {

enum class AlertIcon { Stop, Note, Caution };

enum class AlertAnswer { Default, Cancel, Alternate, None };

struct AlertRequest {
    AlertIcon icon = AlertIcon::Caution;
    std::string message;
    std::string explanation;        // smaller text under the message; empty for none
    std::string defaultCaption;     // the action button (answers Return)
    std::string cancelCaption;      // empty: no cancel button (otherwise answers Escape)
    std::string alternateCaption;   // empty: no alternate button
    bool alternateMnemonic = false; // underline the alternate caption's first letter as its key
    WindowHandle parent;            // none: application-modal
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual AlertAnswer showAlert(const AlertRequest& request) = 0;
    // A message box with the platform's single acknowledging button.
    virtual void showWarning(const std::string& text, WindowHandle parent = {}) = 0;
    virtual void beep() = 0;
};

// For runs without a display: shows nothing, answers None.
class NullAlertPresenter final : public AlertPresenter {
public:
    AlertAnswer showAlert(const AlertRequest&) override { return AlertAnswer::None; }
    void showWarning(const std::string&, WindowHandle) override {}
    void beep() override {}
};

class FakeAlertPresenter final : public AlertPresenter {
public:
    // One event per call, in order: "beep", "alert", "warning".
    struct Event {
        std::string kind;
        AlertRequest request; // for "alert"
        std::string text;     // for "warning"
    };

    AlertAnswer showAlert(const AlertRequest& request) override
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back({"alert", request, {}});
        if (m_script.empty())
            return defaultAnswer;
        AlertAnswer a = m_script.front();
        m_script.pop_front();
        return a;
    }
    void showWarning(const std::string& text, WindowHandle) override
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back({"warning", {}, text});
    }
    void beep() override
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back({"beep", {}, {}});
    }

    // Answers for the next alerts, first one first; defaultAnswer once they are used up.
    void script(std::initializer_list<AlertAnswer> answers)
    {
        std::lock_guard lock(m_mutex);
        m_script.insert(m_script.end(), answers);
    }
    std::vector<Event> events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    std::vector<AlertRequest> alerts() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<AlertRequest> out;
        for (const auto& e : m_events)
            if (e.kind == "alert")
                out.push_back(e.request);
        return out;
    }
    AlertAnswer defaultAnswer = AlertAnswer::Default;

private:
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
    std::deque<AlertAnswer> m_script;
};

}
