#include "gui/librarywindows/libnameconflictdialog.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "engine/core/vnglobals.h"
#include "ui_libnameconflictdialog.h"

QPointer<LibNameConflictDialog> LibNameConflictDialog::s_open;

LibNameConflictDialog* LibNameConflictDialog::instance(QWidget* parent)
{
    if (!s_open)
        s_open = new LibNameConflictDialog(parent);
    return s_open;
}

LibNameConflictDialog::LibNameConflictDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    Ui::LibNameConflictDialog form;
    form.setupUi(this);
    FileNameField = form.FileNameField;
    RenamePBtn = form.RenamePBtn;
    CancelPBtn = form.CancelPBtn;
    FileNameField->setMaxLength(kTypingLimit);
    FileNameField->installEventFilter(this);

    connect(FileNameField, &QLineEdit::textChanged, this, [this] { FileNameField_TextChange(); });
    // A longer proposed name may be shortened but never lengthened, down to the typing limit.
    connect(FileNameField, &QLineEdit::textEdited, this, [this](const QString& text) {
        FileNameField->setMaxLength(std::max<int>(kTypingLimit, static_cast<int>(text.size())));
    });
    connect(RenamePBtn, &QPushButton::clicked, this, [this] { RenamePBtn_Action(); });
    connect(CancelPBtn, &QPushButton::clicked, this, [this] { CancelPBtn_Action(); });
}

LibNameConflictDialog::~LibNameConflictDialog() = default;

void LibNameConflictDialog::propose(const QString& proposed)
{
    theOriginalFileName = proposed;
    // The limit is on typing: a longer proposed name is shown whole (cutting it would turn the
    // taken name into a free one and offer Rename at once).
    FileNameField->setMaxLength(std::max<int>(kTypingLimit, static_cast<int>(proposed.size())));
    FileNameField->setText(proposed);
    FileNameField_TextChange(); // also when the text was already the same
    FileNameField->setSelection(0, static_cast<int>(FileNameField->text().size()));
    FileNameField->setFocus();
}

void LibNameConflictDialog::FileNameField_TextChange()
{
    VNLogAction("LibNameConflictDialog Control: FileNameField: TextChange");
    const std::string typed = FileNameField->text().toStdString();
    RenamePBtn->setEnabled(m_isTaken && !m_isTaken(typed));
}

bool LibNameConflictDialog::FileNameField_KeyDown(int key)
{
    VNLogAction("LibNameConflictDialog Control: FileNameField: KeyDown");
    if (key == Qt::Key_Tab)
        FileNameField->selectAll();
    return false;
}

void LibNameConflictDialog::RenamePBtn_Action()
{
    VNLogAction("LibNameConflictDialog Control: RenamePBtn: Action");
    if (!RenamePBtn->isEnabled())
        return;
    m_answer = FileNameField->text();
    accept();
}

void LibNameConflictDialog::CancelPBtn_Action()
{
    VNLogAction("LibNameConflictDialog Control: CancelPBtn: Action");
    m_answer.reset();
    reject();
}

bool LibNameConflictDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FileNameField && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Every key, Tab included, then takes its ordinary effect (Tab moves the focus on).
        if (FileNameField_KeyDown(key->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LibNameConflictDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        CancelPBtn->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
