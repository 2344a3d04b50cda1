#pragma once
// Settles a library name clash: the user renames the imported file or skips it. Rename is
// possible only while the typed name is free (the check is the caller's). Closing the window
// counts as Skip.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class LibNameConflictDialog : public QDialog {
    Q_OBJECT
public:
    // The open dialog, or a new one when none is open.
    static LibNameConflictDialog* instance(QWidget* parent = nullptr);

    // Typing cannot make the name longer than this many characters.
    static constexpr int kTypingLimit = 20;

    explicit LibNameConflictDialog(QWidget* parent = nullptr);
    ~LibNameConflictDialog() override;

    void setIsTaken(std::function<bool(const std::string&)> isTaken) { m_isTaken = std::move(isTaken); }
    // Puts `proposed` into the field, all of it selected.
    void propose(const QString& proposed);
    // The typed name on Rename; none after Skip or a close.
    const std::optional<QString>& answer() const { return m_answer; }

    QString theOriginalFileName;

    QLineEdit* FileNameField;
    QPushButton* RenamePBtn;
    QPushButton* CancelPBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FileNameField_TextChange();
    bool FileNameField_KeyDown(int key);
    void RenamePBtn_Action();
    void CancelPBtn_Action();

    std::function<bool(const std::string&)> m_isTaken;
    std::optional<QString> m_answer;
    static QPointer<LibNameConflictDialog> s_open;
};
