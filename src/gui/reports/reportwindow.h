#pragma once
// The report options window "Report Export Options": the format, the sections and fields of
// each section, the HTML page's colour scheme and font size, and whether the written file is
// opened. There is at most one, reached through shared(). Every choice lives in its control;
// Export reads them into ReportOptions, has the reports layer build the report of the caller's
// document, asks for the file and writes it. The window closes after a written export, on
// Cancel, and when its caller's document window goes.
#include "engine/reports/reportoptions.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class ReportHost;
namespace platform {
class FileChooser;
}

class ReportWindow final : public QDialog {
    Q_OBJECT
public:
    struct Environment {
        // The save dialog; none: the platform's.
        std::shared_ptr<platform::FileChooser> fileChooser;
        // The address the HTML report's footer links to.
        std::string webSite;
    };
    // What every report window uses; main sets it once, tests swap in fakes.
    static Environment& environment();

    // The one report window, built (and shown) when none is open.
    static ReportWindow& shared();
    // The open report window, or null.
    static ReportWindow* existing();

    ~ReportWindow() override;

    // The document window whose document the next export reports. Setting it lets go of the
    // previous one; the report window closes when its caller's window is destroyed.
    void setCaller(std::shared_ptr<ReportHost> host);
    ReportHost* caller() const { return m_callerAlive ? m_caller.get() : nullptr; }

    // Every choice of the window as the writers read it (ticks, not enabled states).
    ReportOptions options() const;
    // The menu values of the two menu buttons.
    int colourMenuValue() const { return m_colourMenuValue; }
    int sizeMenuValue() const { return m_sizeMenuValue; }
    // The colour button's current swatch.
    QImage swatch() const;

    // ---- controls, named as designed
    QTabWidget* TabPanel1 = nullptr;
    QPushButton* PushButton1 = nullptr; // "Export"
    QPushButton* PushButton2 = nullptr; // "Cancel"
    std::array<QRadioButton*, 4> FormatRadio{};
    QToolButton* BevelButton1 = nullptr; // colour scheme
    QToolButton* BevelButton2 = nullptr; // font size
    QCheckBox* CheckBox1 = nullptr;      // "Open File on Export"
    std::array<QCheckBox*, ReportOptions::kSoundbankBoxes> SoundbankCheckBox{};
    std::array<QCheckBox*, ReportOptions::kInstrumentBoxes> InstrumentCheckBox{};
    std::array<QCheckBox*, ReportOptions::kSampleBoxes> SamplesCheckBox{};

    // ---- handlers
    void SoundbankCheckBox_Open(int index);
    void SoundbankCheckBox_Action(int index);
    void FormatRadio_Action(int index);
    void BevelButton1_Open();
    void BevelButton1_Action(int item);
    void BevelButton2_Open();
    void BevelButton2_Action(int item);
    void PushButton1_Action();
    void PushButton2_Action();

    // ---- methods
    // Members 1 to 3 of SoundbankCheckBox are enabled exactly while member 0 is ticked.
    void EnableSoundbankCheckboxes();
    void ExportToHTML();
    void ExportToTSV(char separator);
    void ExportToPlainText();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReportWindow();
    void buildControls();
    void runOpenHandlers();
    void placeOnPage(QWidget* page);
    void paintSwatch();
    void exportReport(ReportFormat format);

    struct Placed {
        QWidget* control;
        QRect windowRect;
    };
    std::vector<QWidget*> m_pages;
    std::vector<Placed> m_placed;
    QMenu* m_colourMenu = nullptr;
    QMenu* m_sizeMenu = nullptr;
    int m_colourMenuValue = 0;
    int m_sizeMenuValue = 0;
    std::shared_ptr<ReportHost> m_caller;
    QPointer<QObject> m_callerAlive; // the caller's window, while it lives
    QMetaObject::Connection m_callerGone;
};
