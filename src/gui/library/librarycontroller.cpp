/*
 * Runs the library panel of a document window: it fills the list of audio files, follows the
 * audit, and answers the list's mouse, key, drag, menu and button events. The widgets, folder,
 * document and importer are reached through the host `w`. Different events end in the same few
 * Button methods, which act on the rows selected at that moment. Handlers that return an answer
 * keep it in a local outside the guarded lambda, so a body that is left early still returns the
 * default.
 */
#include "gui/library/librarycontroller.h"

#include "engine/core/alerts.h"
#include "engine/core/handlerguard.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/vnglobals.h"
#include "engine/library/librarydragrecord.h"
#include "engine/library/librarylisting.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/resourcestore.h"
#include "engine/platform/services.h"
#include "gui/controls/drawerbutton.h"
#include "gui/controls/gradientheader.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/librarylistmodel.h"
#include "gui/docwindow/librarypreviewplayer.h"
#include "gui/docwindow/listdrag.h"
#include "gui/library/libraryauditservice.h"
#include "gui/platform/qtwindowhandle.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// The context menu is both built from these captions and recognised by them, so a caption must
// stay the same constant in both places. The ellipsis is not ASCII, which is why they are read
// with fromUtf8.
constexpr const char* kImport = "Import Audio File\u2026";
constexpr const char* kRemoveOne = "Remove Audio File";
constexpr const char* kRemoveMany = "Remove Audio Files";
constexpr const char* kPreview = "Preview Audio File";
constexpr const char* kAddOne = "Add Audio File to Samples";
constexpr const char* kAddMany = "Add Audio Files to Samples";
constexpr const char* kExportMany = "Export Audio Samples";
constexpr const char* kExportOne = "Export Audio Sample";

std::string label(const char* routine)
{
    return std::string("SFDocWindow Method: ") + routine;
}

std::string controlLabel(const char* event)
{
    return HandlerGuard::controlEventLabel("SFDocWindow", "LibraryListbox", event);
}

// Ignores case, so "Kick.wav" and "kick.wav" count as one file. Only the check against other open
// documents uses it; the rows of this document are compared exactly.
bool sameText(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

LibraryController::LibraryController(std::unique_ptr<LibraryHost> host, Environment environment)
    : m_host(std::move(host)), w(*m_host), m_env(std::move(environment))
{
    // The chosen service is written back into the environment, so AuditLibrary can use the pointer
    // without testing it. Both connections end by themselves when this controller is destroyed.
    LibraryAuditService* audit = m_env.audit ? m_env.audit : &LibraryAuditService::shared();
    m_env.audit = audit;
    connect(audit, &LibraryAuditService::fileWritten, this, &LibraryController::fileAudited);
    connect(audit, &LibraryAuditService::progress, this, &LibraryController::auditProgress);
}

void LibraryController::install(Environment environment)
{
    // The maker keeps its own copy of the environment and hands a fresh copy to each controller,
    // so one window's controller cannot change another's settings.
    DocWindowCollaborators::makers().library = [environment =
                                                    std::move(environment)](std::unique_ptr<LibraryHost> host) {
        return std::make_unique<LibraryController>(std::move(host), environment);
    };
}

bool LibraryController::shift() const
{
    // Asks for the keys held down right now, not those of the last event handled. A function in
    // the environment takes its place when one is set.
    const Qt::KeyboardModifiers mods = m_env.modifiers ? m_env.modifiers() : QGuiApplication::queryKeyboardModifiers();
    return mods.testFlag(Qt::ShiftModifier);
}

void LibraryController::requestMenuPass()
{
    if (m_env.updateMenus)
        m_env.updateMenus();
}

QList<int> LibraryController::selectedRows() const
{
    return w.libraryList().selectedRows();
}

int LibraryController::currentRow() const
{
    // This is the first of the selected rows, not the view's current index, so a row that has the
    // focus but is not selected gives -1.
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.front();
}

QStringList LibraryController::rowNames() const
{
    QStringList names;
    for (int row = 0; row < w.libraryModel().rowCount(); ++row)
        names << w.libraryModel().fileName(row);
    return names;
}

std::optional<std::filesystem::path> LibraryController::libraryFile(const std::string& name) const
{
    // An empty folder throws instead of giving none. Callers that should do nothing in that case
    // must test the folder first, as ButtonPreview does; the others let the exception reach their
    // guard.
    if (w.libraryFolder().empty())
        throw NilObjectException("library folder");
    return LibraryFolder(w.libraryFolder()).child(name);
}

// ---------------------------------------------------------------------------------------------
// Listing

void LibraryController::PopulateSampleList(int kind)
{
    VNLogAction("LibraryWindow Method: PopulateSampleList");
    HandlerGuard::run(label("PopulateSampleList"), [&] {
        // Kept for fileAudited, which must judge files that arrive later by the same kind as this
        // listing.
        m_kind = kind;
        // The list is emptied before the folder is looked at, so a window with no library folder
        // does not keep showing old names.
        w.libraryModel().setFiles({});
        // The audit is asked for before the folder is read, so a file it finishes meanwhile can be
        // in the listing and also be announced. The contains test in fileAudited keeps such a file
        // from appearing twice.
        AuditLibrary();
        const std::filesystem::path folder = w.libraryFolder();
        if (folder.empty())
            return;
        QStringList names;
        for (const std::string& name : librarylisting::list(folder, kind))
            names << QString::fromStdString(name);
        w.libraryModel().setFiles(names);
    });
}

void LibraryController::AuditLibrary()
{
    HandlerGuard::run(label("AuditLibrary"), [&] {
        if (!w.libraryFolder().empty())
            m_env.audit->AuditLibrary(w.libraryFolder());
    });
}

void LibraryController::fileAudited(const QString& folder, const QString& name)
{
    // A file that got its metadata now carries the library codes: it joins the list at once.
    if (folder.toStdString() != w.libraryFolder().string() || w.libraryModel().contains(name))
        return;
    // The audit service can serve several windows, so only a message for this window's own folder
    // gets this far.
    const auto file = LibraryFolder(w.libraryFolder()).child(name.toStdString());
    if (!file)
        return;
    // The codes are read from the file itself, because the message carries only folder and name. A
    // file of a kind the list is not showing stays out.
    const auto info = platform::ResourceStore::finderInfo(*file);
    if (librarylisting::listed(info.type, info.creator, m_kind))
        w.libraryModel().appendFile(name);
}

void LibraryController::auditProgress(int done, int total)
{
    // A large library shows how far its audit has come in the panel's header.
    constexpr int kLargeLibrary = 200;
    QString text = QStringLiteral("Library");
    // With 150 of 600 files done this shows "Library (checking 25%)". The size test also rules out
    // a total of 0 before the division, and the plain title returns once done reaches total.
    if (total >= kLargeLibrary && done < total)
        text += QStringLiteral(" (checking %1%)").arg(done * 100 / total);
    // Many messages give the same percentage: in a library of 2000 files it changes once every 20
    // files. Comparing first saves a repaint for each of the others.
    if (w.libraryHeader().label != text) {
        w.libraryHeader().label = text;
        w.libraryHeader().update();
    }
}

bool LibraryController::LibraryListbox_CellBackgroundPaint(QPainter* g, int row, int)
{
    HandlerGuard::run(controlLabel("CellBackgroundPaint"), [&] {
        // Rows 0, 2, 4 and so on get the grey stripe. Selected rows are left out so that the
        // stripe does not cover their highlight.
        if (!g || row < 0 || row % 2 != 0 || selectedRows().contains(row))
            return;
        const QRect cell = w.libraryList().visualRect(w.libraryModel().index(row, 0));
        // The stripe takes its height from the cell but its width from the viewport, so it reaches
        // the right edge even when the column is narrower.
        if (cell.isValid())
            g->fillRect(QRect(0, cell.top(), w.libraryList().viewport()->width(), cell.height()),
                        QColor(245, 245, 245));
    });
    return false;
}

bool LibraryController::LibraryListbox_MouseDown(int, int)
{
    HandlerGuard::run(controlLabel("MouseDown"), [&] { requestMenuPass(); });
    return false;
}

void LibraryController::LibraryListbox_GotFocus()
{
    HandlerGuard::run(controlLabel("GotFocus"), [&] {
        // The focus is recorded before the menu pass, so menus that depend on the focused list are
        // worked out from the new state. LostFocus keeps the same order.
        w.markFocused(LibraryHost::List::Library);
        requestMenuPass();
        w.libraryHeader().SetFocused();
    });
}

void LibraryController::LibraryListbox_LostFocus()
{
    HandlerGuard::run(controlLabel("LostFocus"), [&] {
        w.markLibraryUnfocused();
        requestMenuPass();
        w.libraryHeader().SetUnfocused();
    });
}

void LibraryController::LibraryListbox_MouseEnter()
{
    VNLogAction("LibraryWindow Control: LibraryListbox: MouseEnter");
}

// ---------------------------------------------------------------------------------------------
// Drags and drops

bool LibraryController::LibraryListbox_DragRow(QMimeData* item, int)
{
    VNLogAction("LibraryWindow Control: LibraryListbox: DragRow");
    bool allowed = false;
    HandlerGuard::run(controlLabel("DragRow"), [&] {
        if (!item)
            throw NilObjectException("drag item");
        std::vector<std::pair<int, std::string>> rows;
        // Each row number travels with its file name, and librarydrag::text turns them and the
        // folder into the one string the drag carries.
        for (int row : selectedRows())
            rows.emplace_back(row, w.libraryModel().fileName(row).toStdString());
        item->setText(QString::fromStdString(librarydrag::text(rows, w.libraryFolder())));
        // Set only once the text is in place, so a drag that could not be filled is refused.
        allowed = true;
    });
    return allowed;
}

void LibraryController::LibraryListbox_DropObject(const QMimeData* item, int)
{
    VNLogAction("SFDocWindow.LibraryListbox.DropObject");
    HandlerGuard::run(controlLabel("DropObject"), [&] {
        // The first URL decides for the whole drop: if it is not a local file, nothing is
        // imported. Later URLs that are not local are skipped one by one.
        if (!item || !item->hasUrls() || item->urls().isEmpty() || !item->urls().front().isLocalFile())
            return;
        // Each dropped file keeps its own path: the list holds the files themselves, in order.
        std::vector<std::filesystem::path> files;
        for (const QUrl& url : item->urls()) {
            if (!url.isLocalFile())
                continue;
            std::filesystem::path file = url.toLocalFile().toStdString();
            std::error_code ec;
            // Dropped folders are filtered out here. The error_code form makes an unreadable path
            // count as no file instead of throwing and losing the rest of the drop.
            if (std::filesystem::is_regular_file(file, ec))
                files.push_back(std::move(file));
        }
        if (!files.empty())
            w.importer().ImportFilesIntoLibrary(files);
    });
}

// ---------------------------------------------------------------------------------------------
// Selection, double-click and keys

void LibraryController::LibraryListbox_Change()
{
    VNLogAction("LibraryWindow Control: LibraryListbox: Change");
    HandlerGuard::run(controlLabel("Change"), [&] {
        const int selected = int(selectedRows().size());
        const bool listsPage = w.listsPageShown();
        // A selection enables adding only while the lists page is shown, matching addSample, which
        // does nothing on other pages.
        if (selected > 0) {
            w.setAddSampleEnabled(listsPage);
        } else {
            w.setRemoveSampleEnabled(false);
            w.setAddSampleEnabled(false);
        }
        w.removeFileButton().setMode(selected > 0 ? 0 : 2);
        w.addFileButton().setMode(selected > 0 ? 0 : 2);
        // Preview works on one file, so it needs exactly one selected row. Moving to another
        // single row stops the sound of the previous one; a selection of several rows only
        // disables the button.
        if (selected == 1) {
            w.previewButton().setEnabled(true);
            if (w.previewPlayer().isPlaying())
                w.previewPlayer().stop();
        } else {
            w.previewButton().setEnabled(false);
        }
        requestMenuPass();
    });
}

void LibraryController::LibraryListboxChange()
{
    VNLogAction("SFDocWindow: LibraryListboxChange");
    HandlerGuard::run(label("LibraryListboxChange"), [&] {
        const bool listsPage = w.listsPageShown();
        w.setAddSampleEnabled(listsPage);
        // Editing needs both a selected sample and the lists page. If either is missing, removal
        // is switched off together with it.
        if (w.samplesSelected() && listsPage) {
            w.setEditSampleEnabled(true);
        } else {
            w.setEditSampleEnabled(false);
            w.setRemoveSampleEnabled(false);
        }
    });
}

void LibraryController::LibraryListbox_DoubleClick()
{
    VNLogAction("LibraryWindow Control: LibraryListbox: DoubleClick");
    HandlerGuard::run(controlLabel("DoubleClick"), [&] {
        // Nothing selected, nothing to add: the document stays as it is.
        const int row = currentRow();
        if (row < 0)
            return;
        // Adds one file even when several rows are selected, unlike the Add button and the menu,
        // which take the whole selection.
        ButtonAddSample(w.libraryModel().fileName(row).toStdString());
        w.document().setDirty(true);
    });
}

bool LibraryController::LibraryListbox_KeyDown(const QString& key)
{
    VNLogAction("SFDocWindow Control: LibraryListbox: KeyDown");
    bool handled = false;
    HandlerGuard::run(controlLabel("KeyDown"), [&] {
        if (key.isEmpty())
            return;
        const char16_t code = key.front().unicode();
        // Tab goes to the instruments, or to the samples with Shift. Codes 8 and 127, Backspace
        // and Delete, remove the selected files; 13 is Return, and 3 is treated the same way.
        if (code == 9) {
            if (shift()) {
                w.focusList(LibraryHost::List::Samples);
            } else {
                w.focusList(LibraryHost::List::Instruments);
            }
            requestMenuPass();
            handled = true;
        } else if (code == 8 || code == 127) {
            ButtonRemove();
            handled = true;
        } else if (code == 13 || code == 3) {
            // Shift leads to the automation sheet for the selected files instead of adding them
            // directly; the button and the context menu make the same choice.
            if (shift())
                ButtonAddSampleToSampleListAutomated();
            else
                ButtonAddSampleToSampleList();
            handled = true;
        } else {
            // Type-ahead: the first row whose name begins with the key.
            const QString first = key.left(1);
            // Only one character is compared and the search starts at the top each time, so
            // pressing the same key again lands on the same row. The key is still returned as not
            // handled.
            for (int row = 0; row < w.libraryModel().rowCount(); ++row) {
                if (w.libraryModel().fileName(row).left(1).compare(first, Qt::CaseInsensitive) == 0) {
                    const QModelIndex index = w.libraryModel().index(row, 0);
                    w.libraryList().setCurrentIndex(index);
                    w.libraryList().scrollTo(index, QAbstractItemView::PositionAtTop);
                    break;
                }
            }
        }
    });
    return handled;
}

// ---------------------------------------------------------------------------------------------
// Context menu

bool LibraryController::LibraryListbox_ConstructContextualMenu(QMenu* base, int, int)
{
    bool built = false;
    HandlerGuard::run(controlLabel("ConstructContextualMenu"), [&] {
        if (!base)
            throw NilObjectException("menu");
        base->addAction(QString::fromUtf8(kImport));
        const int count = int(selectedRows().size());
        // Import is offered even with nothing selected. The other entries need a selection, take
        // their singular or plural caption from its size, and include Preview only for a single
        // row.
        if (count > 0) {
            base->addAction(QString::fromUtf8(count > 1 ? kRemoveMany : kRemoveOne));
            if (count == 1)
                base->addAction(QString::fromUtf8(kPreview));
            base->addAction(QString::fromUtf8(count > 1 ? kAddMany : kAddOne));
            base->addSeparator();
            base->addAction(QString::fromUtf8(count > 1 ? kExportMany : kExportOne));
        }
        built = true;
    });
    return built;
}

bool LibraryController::LibraryListbox_ContextualMenuAction(QAction* item)
{
    bool done = false;
    HandlerGuard::run(controlLabel("ContextualMenuAction"), [&] {
        if (!item)
            throw NilObjectException("menu item");
        const QString text = item->text();
        const auto is = [&](const char* caption) {
            return text.compare(QString::fromUtf8(caption), Qt::CaseInsensitive) == 0;
        };
        if (is(kImport)) {
            ButtonInput();
        } else if (is(kRemoveOne) || is(kRemoveMany)) {
            ButtonRemove();
        } else if (is(kPreview)) {
            ButtonPreview();
        } else if (is(kAddOne) || is(kAddMany)) {
            if (shift())
                ButtonAddSampleToSampleListAutomated();
            else
                ButtonAddSampleToSampleList();
            w.document().setDirty(true);
        } else if (is(kExportMany) || is(kExportOne)) {
            ExportLibrarySamples();
        }
        // Reached for unknown captions too, so a true result means the item was looked at, not
        // that an action ran.
        done = true;
    });
    return done;
}

// ---------------------------------------------------------------------------------------------
// Panel buttons and preview

void LibraryController::PreviewBBtn_MouseUp()
{
    VNLogAction("LibraryWindow Control: PreviewBBtn: Action");
    ButtonPreview();
}

void LibraryController::ImportButton_MouseUp()
{
    VNLogAction("LibraryWindow Control: ImportButton: Action");
    ButtonInput();
}

void LibraryController::RemoveButton1_MouseUp()
{
    VNLogAction("LibraryWindow Control: RemoveButton: Action");
    ButtonRemove();
}

void LibraryController::AddButton1_MouseUp()
{
    HandlerGuard::run(HandlerGuard::controlEventLabel("SFDocWindow", "AddButton1", "MouseUp"), [&] {
        if (shift())
            ButtonAddSampleToSampleListAutomated();
        else
            ButtonAddSampleToSampleList();
        w.document().setDirty(true);
    });
}

void LibraryController::PreviewPlayer_Stop() {}

void LibraryController::ButtonInput()
{
    w.importer().ButtonInput();
}

void LibraryController::ButtonPreview()
{
    VNLogAction("LibraryWindow Method: ButtonPreview");
    HandlerGuard::run(label("ButtonPreview"), [&] {
        std::error_code ec;
        // Checked before libraryFile is called, because that throws on an empty folder, while a
        // preview without a library should simply do nothing.
        if (w.libraryFolder().empty() || !std::filesystem::is_directory(w.libraryFolder(), ec))
            return;
        const int row = currentRow();
        if (row < 0)
            return;
        const auto file = libraryFile(w.libraryModel().fileName(row).toStdString());
        // The list can be older than the folder, so a file deleted since the last listing is
        // caught here.
        if (!file || !std::filesystem::is_regular_file(*file, ec))
            return;
        // The previewing mark is set only when the player reports a start; deleteFile clears it
        // again after stopping the player.
        if (w.previewPlayer().play(*file))
            w.setLibraryPreviewing(true);
    });
}

// ---------------------------------------------------------------------------------------------
// Adding library files to the document

void LibraryController::addSample(const std::string& fileName,
                                  const std::optional<librarysample::Automation>& automation)
{
    // Only the lists page adds: an editor page open on the document leaves it alone.
    if (!w.listsPageShown())
        return;
    // The sample is built from the name and the library folder, plus the key range, base and loop
    // values when an automation is given.
    w.document().AddSampleToDoc(librarysample::newSample(fileName, w.libraryFolder(), automation));
    w.document().setDirty(true);
}

void LibraryController::ButtonAddSample(const std::string& fileName)
{
    VNLogAction("LibraryWindow Method: ButtonAddSample");
    HandlerGuard::run(label("ButtonAddSample"), [&] {
        if (w.libraryFolder().empty())
            throw NilObjectException("library folder");
        addSample(fileName, std::nullopt);
    });
}

void LibraryController::ButtonAddSample(const std::string& fileName, int low, int base, int high, bool loop,
                                        const std::string&)
{
    VNLogAction("LibraryWindow Method: ButtonAddSample");
    // The label ends in 2 so that a report tells this overload from the one that takes only a
    // name. The last parameter has no name because its value is not used.
    HandlerGuard::run(label("ButtonAddSample2"), [&] {
        if (w.libraryFolder().empty())
            throw NilObjectException("library folder");
        librarysample::Automation a;
        a.low = low;
        a.base = base;
        a.high = high;
        a.loop = loop;
        addSample(fileName, a);
    });
}

void LibraryController::ButtonAddSampleToSampleList()
{
    VNLogAction("LibraryWindow: ButtonAddSampleToSampleList");
    HandlerGuard::run(label("ButtonAddSampleToSampleList"), [&] {
        const QList<int> rows = selectedRows();
        // Goes through the selection from back to front: rows 1, 4 and 6 are added in the order 6,
        // 4, 1. Each file is added under its own guard inside ButtonAddSample.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            ButtonAddSample(w.libraryModel().fileName(*it).toStdString());
    });
}

void LibraryController::ButtonAddSampleToSampleListAutomated()
{
    HandlerGuard::run(label("ButtonAddSampleToSampleListAutomated"), [&] {
        // Cleared before the selection is looked at, so that files from an earlier drop or
        // selection cannot be left over when nothing is selected now.
        w.setDroppedSamples({}, {});
        const QList<int> rows = selectedRows();
        if (rows.isEmpty())
            return;
        std::vector<std::filesystem::path> files;
        std::vector<std::string> paths;
        for (int row : rows) {
            const auto file = libraryFile(w.libraryModel().fileName(row).toStdString());
            std::error_code ec;
            // A file that is gone is left out of both lists together, so their positions still
            // match.
            if (file && std::filesystem::is_regular_file(*file, ec)) {
                files.push_back(*file);
                paths.push_back(file->string());
            }
        }
        // The sheet pairs each file with its own path, so both lists keep the same order.
        w.setDroppedSamples(std::move(files), std::move(paths));
        w.importer().ShowSampleAutomationSheetForLibrary();
    });
}

// ---------------------------------------------------------------------------------------------
// Removal

bool LibraryController::usedByOtherDocuments(const std::vector<std::string>& names) const
{
    // When no list of open documents is supplied, there is nothing to compare with and the removal
    // goes ahead.
    if (!m_env.openDocuments)
        return false;
    for (const Document* other : m_env.openDocuments()) {
        // This window's document is skipped because ButtonRemove handles it separately, with a
        // question for each file instead of a refusal.
        if (!other || other == &w.document())
            continue;
        const Document& doc = *other;
        for (int row = 0; row < doc.sampleRowCount(); ++row) {
            const std::string sample(doc.sampleRow(row).cell(0));
            for (const std::string& name : names)
                if (sameText(sample, name))
                    return true;
        }
    }
    return false;
}

bool LibraryController::usedByThisDocument(const std::string& name) const
{
    const Document& doc = w.document();
    // Uses the same exact comparison as removeRowsOf, so the "in use" question appears just when
    // there are rows that would be removed. The two must be changed together.
    for (int row = 0; row < doc.sampleRowCount(); ++row)
        if (doc.sampleRow(row).cell(0) == name)
            return true;
    return false;
}

bool LibraryController::deleteFile(const std::filesystem::path& file)
{
    // Playback ends before the delete, so the file is not being played while it is removed.
    w.previewPlayer().stop();
    w.setLibraryPreviewing(false);
    // The result matters to ButtonRemove, which drops the document's sample rows only after the
    // file is really gone.
    if (platform::ResourceStore::removeFile(file))
        return true;
    const std::string name = file.filename().string();
    VNLogNotice("Library removal: " + name + " could not be deleted.");
    WarningBox("The file " + name +
                   " could not be deleted from the library. It stays in the library and in the document.",
               platformqt::windowHandle(&w.window()));
    return false;
}

void LibraryController::removeRowsOf(const std::string& name)
{
    Document& doc = w.document();
    // Runs from the last row up, since removing a row shifts those after it. If rows 2 and 3 both
    // match, going down would move row 3 to position 2 and step over it.
    for (int row = doc.sampleRowCount() - 1; row >= 0; --row) {
        if (doc.sampleRow(row).cell(0) != name)
            continue;
        // The window's sample list gets the first try; the row is taken straight out of the
        // document only when the list reports that it did not remove it.
        if (!w.sampleList().RemoveSampleNoWarning(row))
            doc.removeSample(row);
        doc.setDirty(true);
    }
}

int32_t LibraryController::RemovalWarning(const std::string& name)
{
    int32_t answer = 0;
    HandlerGuard::run(label("RemovalWarning"), [&] {
        platform::AlertRequest request;
        request.icon = platform::AlertIcon::Caution;
        request.message =
            "The " + name +
            " file is in use.  Deleting it from the library also removes its reference from the document. ";
        request.explanation = "This action cannot be undone. ";
        request.defaultCaption = "Delete";
        request.cancelCaption = "Don't Delete";
        request.parent = platformqt::windowHandle(&w.window());
        const auto shown = platform::alertPresenter()->showAlert(request);
        // 2 means Delete and 1 means Don't Delete. Any other answer is 0, as is a body left before
        // this line, so a caller that deletes only on 2 keeps the file whenever there is doubt.
        answer = shown == platform::AlertAnswer::Default ? 2 : shown == platform::AlertAnswer::Cancel ? 1 : 0;
    });
    return answer;
}

void LibraryController::ButtonRemove()
{
    VNLogAction("LibraryWindow Method: ButtonRemove");
    HandlerGuard::run(label("ButtonRemove"), [&] {
        // Bottom-most selected row first.
        std::vector<int> rows;
        std::vector<std::string> names;
        const QList<int> selected = selectedRows();
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
            rows.push_back(*it);
            // Names are copied now because PopulateSampleList refills the list during the loop
            // below, after which the row numbers may point at other files.
            names.push_back(w.libraryModel().fileName(*it).toStdString());
        }
        if (rows.empty())
            return;
        const auto parent = platformqt::windowHandle(&w.window());
        // One file in use elsewhere cancels the whole removal before anything is deleted, so no
        // part of the selection is lost.
        if (usedByOtherDocuments(names)) {
            const std::string message =
                names.size() > 1
                    ? "One or more library items selected for deletion are still in use in other open documents."
                    : "The library item selected for deletion is still in use in other open documents.";
            const std::string end = Delimiter();
            WarningBox("Alert" + end + end + message + end + end + "Library deletion canceled.", parent);
            QItemSelectionModel* selection = w.libraryList().selectionModel();
            // Selects the same rows again after the alert. Each is added to the selection, so one
            // row does not replace the one before.
            for (auto it = rows.rbegin(); it != rows.rend(); ++it)
                selection->select(w.libraryModel().index(*it, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
            return;
        }
        // Without a setting to ask, the warning counts as switched on.
        const bool removalWarning = !m_env.removalWarning || m_env.removalWarning();
        const bool single = names.size() == 1;
        bool confirmed = false;
        const std::string question =
            single ? "Do you want to delete the selected file?" : "Do you want to delete the selected files?";
        // The names were gathered back to front, so this second reversal handles the files in
        // selection order.
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            const auto file = libraryFile(*it);
            if (!file)
                throw NilObjectException("library file");
            std::error_code ec;
            // symlink_status looks at the link itself, so a link whose target is missing still
            // counts as present and can be removed. A file that is already gone is passed over
            // without a question.
            if (!std::filesystem::exists(std::filesystem::symlink_status(*file, ec)))
                continue;
            const std::string name = file->filename().string();
            if (usedByThisDocument(name)) {
                // This question is asked for each file in use, even when the general warning is
                // off or already answered, because the document changes too. If the delete fails,
                // the rows stay and still refer to an existing file.
                if (RemovalWarning(name) == 2 && deleteFile(*file)) {
                    PopulateSampleList(1);
                    removeRowsOf(name);
                }
                continue;
            }
            if (removalWarning && !confirmed) {
                const int32_t answer = VNAlert("Caution", question + Delimiter() + "This action cannot be undone.", "",
                                               "Don't Delete", "Delete", "", false, false, parent);
                // A refusal keeps only this file, and the question comes back for the next one.
                // With three files, No and then Yes keeps the first and deletes the other two
                // without asking again.
                if (answer != 2)
                    continue;
                confirmed = !single;
            }
            deleteFile(*file);
        }
        // Refills the list once for the files deleted without a refill of their own; it also
        // clears away names whose files had already vanished.
        PopulateSampleList(1);
    });
}

// ---------------------------------------------------------------------------------------------
// Export

void LibraryController::ExportLibrarySamples()
{
    VNLogAction("LibraryWindow Method: ExportLibrarySamples");
    HandlerGuard::run(label("ExportLibrarySamples"), [&] {
        for (int row : selectedRows()) {
            const std::string name = w.libraryModel().fileName(row).toStdString();
            const auto file = libraryFile(name);
            std::error_code ec;
            // A missing file is passed over before the dialog, so the user is not asked where to
            // put something that cannot be read.
            if (!file || !std::filesystem::is_regular_file(*file, ec))
                continue;
            // Target and format are asked for each file separately; the environment can supply the
            // answer in place of the dialog.
            const auto choice = m_env.askExport ? m_env.askExport(name) : LibraryExportDialog::ask(name, &w.window());
            if (!choice)
                return; // cancelled: the rest are not offered
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const auto result = audioexport::exportFile(*file, choice->target, choice->format);
            // Override cursors are stacked, so each set needs its restore. It comes before the
            // result is tested, so that a failure alert is not shown under the wait cursor.
            QApplication::restoreOverrideCursor();
            if (!result) {
                VNAlert("Stop", "The file " + name + " could not be exported.", "", "", "OK", "", true, false,
                        platformqt::windowHandle(&w.window()));
                VNLogNotice("Library export of " + name + " failed: " + result.message);
                // A failed file is no cancel: the next chosen file is still offered.
                continue;
            }
        }
    });
}
