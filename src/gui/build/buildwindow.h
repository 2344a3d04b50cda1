#pragma once
// "Build Sound Bank": the window that collects one build's settings (bank name, engineer,
// comments, format, DLS level, file extension, destination, dismissal), stores them in the
// document, starts the SoundFont 2 or DLS build and shows it running until the writer's worker
// has finished. Cancel Build (Escape while a build runs) asks the worker to stop; the worker
// removes its own partial file, and the window is usable again only once it has reported.
#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/build/buildform.h"
#include "gui/app/menucommandtarget.h"

class BankBuildRelay;
class DLSThreadMulti;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class BuildHost;
class SoundFontThreadMulti;
namespace platform {
class FileChooser;
}

class BuildWindow : public QDialog, public MenuCommandTarget {
    Q_OBJECT
public:
    // `chooser` asks for the bank file; it must outlive the window.
    BuildWindow(std::shared_ptr<BuildHost> caller, platform::FileChooser* chooser);
    ~BuildWindow() override;

    // The most recently opened Build window, while it exists.
    static BuildWindow* latest();

    // The controls as a form's values, and back.
    BuildForm form() const;
    void fill(const BuildForm& form);

    // ---- methods
    void SetupWindow();
    void Init();
    void ReEnableControls();
    void DisableControls();
    bool IsSoundBankLittleEndian();
    bool BuildWindowChanged() const;
    void ConcludeBuild();
    void SetDocBuildPrefs();
    bool isBuilding() const;
    // Asks a running build to stop and waits until its worker has ended (its partial file gone).
    void cancelAndWait();

    // ---- handlers
    void BuildButton_Action();
    void DoneButton_Action();
    void CancelButton_Action();
    void OutputRadioButton_Action(int index);
    bool CommentsField_KeyDown(int key);
    void Timer1_Action();
    void Event_Open();
    // The File menu's Close while this window is in front: closes it without storing anything.
    bool _FileClose_Action();
    void Event_EnableMenuItems(Menu& bar);

    // ---- MenuCommandTarget
    bool runMenuHandler(const QString& itemName) override;
    void enableMenuItems(Menu& bar) override { Event_EnableMenuItems(bar); }

    std::shared_ptr<BuildHost> caller;
    // Told the "append file extension" choice when Build is pressed; none: nobody asks.
    std::function<void(bool)> appendFileExtension;
    int32_t max = 0;
    int32_t current = 0;
    bool canceled = false;
    std::shared_ptr<SoundFontThreadMulti> SFTM;
    std::shared_ptr<DLSThreadMulti> DLSTM;
    std::vector<std::string> openingValue;
    // Test seam: runs on the writer's worker with each progress report of the builds started
    // from now on, before the report reaches this window.
    std::function<void(int32_t value, const std::string& message)> workerProgressTap;

    QGroupBox* GroupBox5 = nullptr;
    QLabel* StaticText5 = nullptr;
    QLineEdit* FontBankField = nullptr;
    QLabel* StaticText3 = nullptr;
    QLineEdit* EngineerField = nullptr;
    QLabel* StaticText6 = nullptr;
    QPlainTextEdit* CommentsField = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    std::array<QRadioButton*, 2> OutputRadioButton{};
    QComboBox* DLSPopupMenu = nullptr;
    QCheckBox* fileextensioncheckbox = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QComboBox* PopupMenu1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* StaticText1 = nullptr;
    QProgressBar* PB = nullptr;
    QCheckBox* DismissCheckBox = nullptr;
    QPushButton* DoneButton = nullptr;
    QPushButton* BuildButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* Timer1 = nullptr;

    static constexpr int kWidth = 550, kHeight = 460;
    static constexpr int kCommentsLimit = 255;
    static constexpr int kFieldLimit = 19;

signals:
    // A started build ended (outcome is a BankBuildObserver::Outcome), after the window was
    // re-enabled and before it concluded.
    void buildEnded(int outcome, const QString& message, const QString& bank);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    // The two roads; each ends with the writer running or the window usable again.
    void CreateSoundFontForBuild();
    void CreateDLSThreaded(int32_t level);
    // After a start that left no writer running.
    void buildNotStarted();
    void transferFailed(const std::string& message);
    void buildFinished(int outcome, const QString& message, const QString& bank);
    void updateModifiedState();
    // The destination to hand the writers; shows the note when another folder is used.
    int32_t destinationIndex();
    void limitComments();

    platform::FileChooser* m_chooser;
    BankBuildRelay* m_relay = nullptr;
};
