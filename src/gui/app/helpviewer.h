#pragma once
// Opens the user guide, "zl help files/index.html" in the application's resources folder: in the
// first help viewer found (yelp, then khelpcenter, standing in for the two system help viewers),
// else in the desktop's application for HTML pages. Programs run with an argument list, never
// through a shell.
#include <QString>
#include <QStringList>

#include <filesystem>

class HelpViewer {
public:
    // What opening the guide needs of the system; tests give a fake.
    class Launcher {
    public:
        virtual ~Launcher() = default;
        // Full path of an installed program, or empty.
        virtual QString findProgram(const QString& name) = 0;
        virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
        virtual bool openUrl(const QString& url) = 0;
    };

    // The desktop's: QStandardPaths, QProcess and QDesktopServices.
    class SystemLauncher final : public Launcher {
    public:
        QString findProgram(const QString& name) override;
        bool startDetached(const QString& program, const QStringList& arguments) override;
        bool openUrl(const QString& url) override;
    };

    static constexpr const char* kHelpFolder = "zl help files";
    static constexpr const char* kFirstViewer = "yelp";
    static constexpr const char* kSecondViewer = "khelpcenter";

    // The guide's first page under a resources folder.
    static std::filesystem::path helpPage(const std::filesystem::path& resourcesFolder);
    // Nothing happens when the page is missing.
    static void OpenHelp(const std::filesystem::path& resourcesFolder, Launcher& launcher);
};
