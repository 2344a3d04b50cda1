#pragma once
// The program's one library audit, told to the GUI thread: every window's library list hears
// which file got its metadata (and so may now be listed) and how far a run has come.
#include "engine/library/libraryauditor.h"

#include <QObject>

#include <filesystem>
#include <memory>

class LibraryAuditService : public QObject {
    Q_OBJECT
public:
    explicit LibraryAuditService(QObject* parent = nullptr);
    ~LibraryAuditService() override;

    // The application's service, made on first use as a child of the application object.
    static LibraryAuditService& shared();

    // Asks for a run over the folder; merged with one that runs.
    void AuditLibrary(const std::filesystem::path& folder);
    LibraryAuditor& auditor() { return *m_auditor; }

signals:
    // On the GUI thread.
    void fileWritten(const QString& folder, const QString& name);
    void progress(int done, int total);
    void runFinished();

private:
    std::unique_ptr<LibraryAuditor> m_auditor;
};
