#pragma once
// The export settings of one library file: the format (those this system can write) and where
// the copy goes, proposed in the user's own music or documents folder under the file's name.
#include "engine/library/audioexport.h"

#include <QDialog>

#include <filesystem>
#include <optional>

class QComboBox;
class QLineEdit;

class LibraryExportDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        audioexport::Format format = audioexport::Format::Wav;
        std::filesystem::path target;
    };

    LibraryExportDialog(const std::string& fileName, QWidget* parent = nullptr);

    // The folder a copy is proposed in: Music, else Documents, else home.
    static std::filesystem::path proposedFolder();
    // Shows the dialog; none when cancelled.
    static std::optional<Choice> ask(const std::string& fileName, QWidget* parent);

    QComboBox* formatPopup = nullptr;
    QLineEdit* targetField = nullptr;
    Choice choice() const;

private:
    void formatChanged();
    void chooseTarget();
    void accept() override;

    std::string m_stem;
};
