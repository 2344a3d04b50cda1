/*
 * Connects the application's two bank hooks to the bank import window. Both commands check the
 * chosen file's content, settle which document receives the bank and then go through openWindow,
 * which shows the window and loads the file. They differ in the target: opening wants a document
 * with nothing in it and makes one if needed, while importing takes the front document as it is,
 * or none. No state is kept here; the environment given to install() travels by copy into both
 * hooks.
 */
#include "gui/bankimport/sf2importcommands.h"

#include "engine/bankimport/vnimportglobals.h"
#include "engine/core/alerts.h"
#include "engine/document/document.h"
#include "gui/app/app.h"
#include "gui/app/documentwindow.h"
#include "gui/docwindow/bankimportwindowhost.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

namespace fs = std::filesystem;

namespace {

// dlsToo only widens the dialog's filter. Other files can still be picked under "All files", so
// the callers check the content themselves. A cancelled dialog gives no value, which both commands
// take as nothing to do.
std::optional<fs::path> chooseWith(const sf2importcommands::Environment& env, bool dlsToo)
{
    if (env.chooseBank)
        return env.chooseBank();
    const QString filter = dlsToo ? QObject::tr("Sound banks (*.sf2 *.SF2 *.dls *.DLS);;All files (*)")
                                  : QObject::tr("SoundFont banks (*.sf2 *.SF2);;All files (*)");
    const QString file = QFileDialog::getOpenFileName(QApplication::activeWindow(), QObject::tr("Open SoundFont Bank"),
                                                      QString(), filter);
    if (file.isEmpty())
        return std::nullopt;
    return fs::path(file.toStdString());
}

std::unique_ptr<BankImportHost> frontDocument(App& app)
{
    return app.FrontmostDocumentWindow ? BankImportWindowHost::forWindow(app.FrontmostDocumentWindow->widget())
                                       : nullptr;
}

std::unique_ptr<BankImportHost> newDocument(App& app)
{
    // The new document is then looked up as the front one, so CreateNewDocument has to leave its
    // window in front. The result can be null, and openBankAsDocument checks for that.
    app.CreateNewDocument();
    return frontDocument(app);
}

SF2MassImportWindow::Environment windowEnvironment(App& app, const sf2importcommands::Environment& env)
{
    SF2MassImportWindow::Environment w = env.window;
    // A newDocument function from the caller wins; only an empty one is filled in. The lambda
    // holds the App by reference, so the App must outlive the windows opened with it.
    if (!w.newDocument)
        w.newDocument = [&app] { return newDocument(app); };
    return w;
}

SF2MassImportWindow* openWindow(App& app, std::unique_ptr<BankImportHost> target, bool targetIsNew,
                                const fs::path& file, const sf2importcommands::Environment& env)
{
    auto* window = new SF2MassImportWindow(std::move(target), targetIsNew, windowEnvironment(app, env));
    window->show();
    // The window is handed out only after a successful load, so a caller never holds one whose
    // bank could not be read.
    return window->LoadSF2File(file) ? window : nullptr;
}

} // namespace

void sf2importcommands::install(App& app, const Environment& environment)
{
    // The environment is copied into the hook because the caller's may be a temporary, such as the
    // default argument.
    app.openBankAsDocument = [&app, environment] {
        openBankAsDocument(app, chooseWith(environment, true), environment);
    };
    app.importBankAsDocument = [&app, environment] {
        importBankAsDocument(app, chooseWith(environment, false), environment);
    };
}

SF2MassImportWindow* sf2importcommands::openBankAsDocument(App& app, const std::optional<fs::path>& file,
                                                           const Environment& env)
{
    if (!file)
        return nullptr;
    // A DLS bank needs no document, so it is sorted out before one is looked for or made. The
    // result is null because no SoundFont window was opened.
    if (VNImportGlobals::BSFIGValidDLS(*file)) {
        if (env.openDLSImport)
            env.openDLSImport(*file);
        return nullptr;
    }
    if (!VNImportGlobals::BSFIGValidSoundFont(*file)) {
        VNAlert("Stop", "The selected file does not appear to be a valid sound bank document.", "", "", "OK", "", true,
                false);
        return nullptr;
    }
    // The bank goes into an empty document: the front one when it is empty, unsaved and
    // unchanged (nothing of the user's is in it), else a new one.
    std::unique_ptr<BankImportHost> target = frontDocument(app);
    if (target) {
        const Document& doc = target->document();
        const bool empty = doc.sampleRowCount() == 0 && doc.instrumentCount() == 0;
        if (!empty || doc.dirty() || !doc.file().empty())
            target.reset();
    }
    // Set only when the document is made here. It has to be taken before the target is moved into
    // the import window, and it turns null by itself if the document window is deleted in the
    // meantime.
    QPointer<QWidget> made;
    if (!target) {
        target = newDocument(app);
        if (target)
            made = &target->window();
    }
    if (!target) {
        VNAlert("Stop", "No document could be made for the SoundFont bank.", "", "", "OK", "", true, false);
        return nullptr;
    }
    SF2MassImportWindow* window = openWindow(app, std::move(target), true, *file, env);
    // A bank that could not be read leaves no document made for it behind; an empty one that
    // was in front stays as it was.
    if (!window && made)
        made->close();
    return window;
}

SF2MassImportWindow* sf2importcommands::importBankAsDocument(App& app, const std::optional<fs::path>& file,
                                                             const Environment& env)
{
    std::error_code ec;
    if (!file || !fs::exists(*file, ec))
        return nullptr;
    if (!VNImportGlobals::BSFIGValidSoundFont(*file)) {
        VNAlert("Stop", "The selected file does not appear to be a valid SoundFont bank.", "", "", "OK", "", true,
                false);
        return nullptr;
    }
    // The bank's samples and instruments join the front document; with none, Import makes one.
    return openWindow(app, frontDocument(app), false, *file, env);
}
