#include "gui/librarywindows/libnameconflictdialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

#include "engine/core/vnglobals.h"

QPointer<LibNameConflictDialog> LibNameConflictDialog::s_open;

namespace {

// Draws the platform's information icon at its top left.
class IconCanvas : public QWidget {
public:
    explicit IconCanvas(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("IconCanvas"));
        setFocusPolicy(Qt::NoFocus);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        VNLogAction("LibNameConflictDialog Control: IconCanvas: Paint");
        QPainter p(this);
        QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this);
        p.drawPixmap(0, 0, icon.pixmap(32, 32));
    }
};

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    QFont f = l->font();
    f.setPointSize(12);
    f.setBold(false);
    l->setFont(f);
    return l;
}

}

LibNameConflictDialog* LibNameConflictDialog::instance(QWidget* parent)
{
    if (!s_open)
        s_open = new LibNameConflictDialog(parent);
    return s_open;
}

LibNameConflictDialog::LibNameConflictDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("LibNameConflictDialog"));
    setWindowTitle(QString());
    setFixedSize(372, 136);
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);

    (new IconCanvas(this))->setGeometry(12, 12, 32, 32);
    QLabel* message = label(this, "MessageSText",
                            QStringLiteral("The name of this sample is already in use by another file in your "
                                           "Library.  Would you like to rename the file for import or skip this file?"),
                            QRect(60, 12, 300, 48));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label(this, "NameSText", QStringLiteral("Name:"), QRect(60, 72, 38, 22));
    label(this, "WavSText", QStringLiteral(".wav"), QRect(334, 72, 28, 22));

    FileNameField = new QLineEdit(this);
    FileNameField->setObjectName(QStringLiteral("FileNameField"));
    FileNameField->setGeometry(108, 72, 224, 22);
    FileNameField->setAlignment(Qt::AlignLeft);
    FileNameField->setMaxLength(kTypingLimit);
    FileNameField->installEventFilter(this);

    CancelPBtn = new QPushButton(QStringLiteral("Skip"), this);
    CancelPBtn->setObjectName(QStringLiteral("CancelPBtn"));
    CancelPBtn->setGeometry(180, 104, 69, 20);
    CancelPBtn->setAutoDefault(false);

    RenamePBtn = new QPushButton(QStringLiteral("Rename"), this);
    RenamePBtn->setObjectName(QStringLiteral("RenamePBtn"));
    RenamePBtn->setGeometry(271, 104, 69, 20);
    RenamePBtn->setDefault(true);
    RenamePBtn->setEnabled(false);

    for (QPushButton* b : {CancelPBtn, RenamePBtn}) {
        QFont f = b->font();
        f.setPointSize(12);
        b->setFont(f);
    }
    QFont f = FileNameField->font();
    f.setPointSize(12);
    FileNameField->setFont(f);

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
