/*
 * Passes the auditor's callbacks on as Qt signals. Each callback copies its values into a lambda
 * queued on this object, so the signals come from the event loop of the object's own thread and
 * not from inside the callback.
 */
#include "gui/library/libraryauditservice.h"

#include <QCoreApplication>
#include <QPointer>

LibraryAuditService::LibraryAuditService(QObject* parent) : QObject(parent)
{
    QPointer<LibraryAuditService> self(this);
    LibraryAuditor::Listener listener;
    listener.fileWritten = [this](const std::filesystem::path& file) {
        const QString folder = QString::fromStdString(file.parent_path().string());
        const QString name = QString::fromStdString(file.filename().string());
        // The strings are made before queuing because the path is only a reference for the length
        // of the callback.
        QMetaObject::invokeMethod(
            this, [this, folder, name] { emit fileWritten(folder, name); }, Qt::QueuedConnection);
    };
    listener.progress = [this](int done, int total) {
        QMetaObject::invokeMethod(
            this, [this, done, total] { emit progress(done, total); }, Qt::QueuedConnection);
    };
    listener.runFinished = [this] {
        QMetaObject::invokeMethod(
            this, [this] { emit runFinished(); }, Qt::QueuedConnection);
    };
    m_auditor = std::make_unique<LibraryAuditor>(std::move(listener));
}

LibraryAuditService::~LibraryAuditService()
{
    // Stops and joins the worker while this object can still take (and drop) its messages.
    m_auditor.reset();
}

LibraryAuditService& LibraryAuditService::shared()
{
    // The QPointer turns null when the application object deletes its child, so a later call makes
    // a new service instead of using a dead one.
    static QPointer<LibraryAuditService> service;
    if (!service)
        service = new LibraryAuditService(QCoreApplication::instance());
    return *service;
}

void LibraryAuditService::AuditLibrary(const std::filesystem::path& folder)
{
    m_auditor->AuditLibrary(folder);
}
