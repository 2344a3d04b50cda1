/*
 * Collects a format and a target path for the copy of one library file; nothing is exported here.
 * The constructor fills the popup and proposes a path, after which formatChanged and chooseTarget
 * rewrite the target field. Popup and field are the only store of the answer, so choice() reads
 * them afresh on each call. ask() takes the result while the dialog still exists, and only once
 * accept() has let it close.
 */
#include "gui/library/libraryexportdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "ui_libraryexportdialog.h"

LibraryExportDialog::LibraryExportDialog(const std::string& fileName, QWidget* parent)
    : QDialog(parent), m_stem(std::filesystem::path(fileName).stem().string())
{
    // The form holds plain pointers; setupUi makes this dialog the owner of the widgets, so the
    // pointers kept below outlive it.
    Ui::LibraryExportDialog form;
    form.setupUi(this);
    form.sourceName->setText(QString::fromStdString(fileName));
    formatPopup = form.formatPopup;
    for (const auto& f : audioexport::availableFormats())
        formatPopup->addItem(QString::fromStdString(f.name), int(f.format));
    targetField = form.targetField;
    QDialogButtonBox* buttons = form.buttons;
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Export"));
    QPushButton* choose = form.chooseButton;
    connect(buttons, &QDialogButtonBox::accepted, this, &LibraryExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(choose, &QPushButton::clicked, this, &LibraryExportDialog::chooseTarget);
    // Connected after the popup is filled: adding the first entry already changes the current
    // index, and formatChanged would run while targetField is still null.
    connect(formatPopup, &QComboBox::currentIndexChanged, this, &LibraryExportDialog::formatChanged);
    const auto first = audioexport::info(audioexport::Format::Wav);
    targetField->setText(QString::fromStdString((proposedFolder() / (m_stem + first.extension)).string()));
}

std::filesystem::path LibraryExportDialog::proposedFolder()
{
    for (auto location :
         {QStandardPaths::MusicLocation, QStandardPaths::DocumentsLocation, QStandardPaths::HomeLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        // writableLocation may return an empty string or a folder that was never created, so both
        // are checked.
        if (!folder.isEmpty() && QDir(folder).exists())
            return folder.toStdString();
    }
    return QDir::homePath().toStdString();
}

LibraryExportDialog::Choice LibraryExportDialog::choice() const
{
    Choice c;
    c.format = audioexport::Format(formatPopup->currentData().toInt());
    c.target = targetField->text().trimmed().toStdString();
    return c;
}

void LibraryExportDialog::formatChanged()
{
    // The proposed name follows the format; a name the user typed keeps its folder.
    std::filesystem::path target = targetField->text().trimmed().toStdString();
    const auto ext = audioexport::info(choice().format).extension;
    if (target.empty())
        target = proposedFolder() / m_stem;
    // Swaps just the last suffix: with the extension ".wav", "take.2.aif" becomes "take.2.wav".
    target.replace_extension(ext);
    targetField->setText(QString::fromStdString(target.string()));
}

void LibraryExportDialog::chooseTarget()
{
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Export Audio Sample"), targetField->text());
    if (!chosen.isEmpty())
        targetField->setText(chosen);
}

void LibraryExportDialog::accept()
{
    const Choice c = choice();
    // Returning without closing keeps the dialog open for a correction; a path ending in a slash
    // has no file name and stops here too.
    if (c.target.empty() || !c.target.is_absolute() || c.target.filename().empty())
        return;
    std::error_code ec;
    if (std::filesystem::exists(c.target, ec) &&
        QMessageBox::question(this, tr("Export Audio Sample"), tr("A file of that name already exists. Replace it?")) !=
            QMessageBox::Yes)
        return;
    QDialog::accept();
}

std::optional<LibraryExportDialog::Choice> LibraryExportDialog::ask(const std::string& fileName, QWidget* parent)
{
    LibraryExportDialog dialog(fileName, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}
