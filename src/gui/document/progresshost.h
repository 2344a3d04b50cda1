#pragma once
// The GUI side of opening and saving before (or without) a document window: the one progress
// window and the alerts, shown over `parent` when one is given.
#include "engine/document/documenthost.h"

#include <QPointer>

class ProgressWindow;
class QWidget;

class ProgressHost : public DocumentHost {
public:
    explicit ProgressHost(QWidget* parent = nullptr) : m_parent(parent) {}
    ~ProgressHost() override { progressClose(); }
    ProgressHost(const ProgressHost&) = delete;
    ProgressHost& operator=(const ProgressHost&) = delete;

    void progressShow() override;
    void progressSetMaximum(int maximum) override;
    void progressSetValue(int value) override;
    void progressSetText(const std::string& text) override;
    void progressClose() override;
    void alert(platform::AlertIcon icon, const std::string& message, bool beep) override;

private:
    QPointer<QWidget> m_parent;
    QPointer<ProgressWindow> m_window;
};
