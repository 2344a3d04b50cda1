/*
 * Builds the instrument editor page from its form and keeps its layout in step with its size. The
 * constructor makes the controls, publishes them as members, gives the list its model, and records
 * the places for resizing once the texts have been fitted. Each resize then moves the controls and
 * shares out the list's columns anew. open() is a separate, later step that gives the controls
 * their opening values.
 */
#include "gui/docwindow/instrumenteditorpage.h"

#include "engine/core/numbertext.h"
#include "gui/docwindow/designvalues.h"
#include "gui/docwindow/edgelocks.h"
#include "gui/docwindow/eventtap.h"
#include "gui/docwindow/instrumentsamplesmodel.h"
#include "gui/platform/windowfit.h"
#include "ui_instrumenteditorpage.h"

#include <QHeaderView>

InstrumentEditorPage::InstrumentEditorPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::InstrumentEditorPage>())
{
    Ui::InstrumentEditorPage& ui = *m_ui;
    // This makes the controls, so it must come before the design values are applied and the
    // pointers below are copied. The pointers do not own the controls; those belong to the page's
    // widget tree.
    ui.setupUi(this);
    designvalues::apply(this);

    TheInstKeyboard = ui.TheInstKeyboard;
    InstKeyboardScroller = ui.InstKeyboardScroller;
    InstKeyboardGBox = ui.InstKeyboardGBox;
    InstVolSlider = ui.InstVolSlider;
    InstPreviewCheckBox = ui.InstPreviewCheckBox;
    InstVelDisplay = ui.InstVelDisplay;
    InstMidiButton = ui.InstMidiButton;
    InstSettingsGBox = ui.InstSettingsGBox;
    PreviewSampleListbox = ui.PreviewSampleListbox;
    GroupBox1 = ui.GroupBox1;
    InstNameLabel = ui.InstNameLabel;
    StaticText1 = ui.StaticText1;
    StaticText2 = ui.StaticText2;
    InstPreviewNameField = ui.InstPreviewNameField;
    InstPreviewBankField = ui.InstPreviewBankField;
    InstPreviewPresetField = ui.InstPreviewPresetField;
    GroupBox3 = ui.GroupBox3;
    StaticText71 = ui.StaticText71;
    InstSmplSizeLabel = ui.InstSmplSizeLabel;
    InstLowestKeyLabel = ui.InstLowestKeyLabel;
    InstHighestKeyLabel = ui.InstHighestKeyLabel;
    StaticText61 = ui.StaticText61;
    StaticText72 = ui.StaticText72;
    InstCancelPBtn = ui.InstCancelPBtn;
    InstDonePBtn = ui.InstDonePBtn;
    InstCancelPBtn1 = ui.InstCancelPBtn1;

    // The list: its headings from the form's initial value, no rows yet.
    const QStringList headings = PreviewSampleListbox->property("InitialValue").toString().split(QLatin1Char('\t'));
    // A view does not own its model, so the page is made the model's parent and deletes it.
    m_samples = new InstrumentSamplesModel(headings, this);
    PreviewSampleListbox->setModel(m_samples);
    PreviewSampleListbox->verticalHeader()->hide();
    // Fixed keeps the user from dragging the columns; applyColumnWidths can still set them from
    // code.
    PreviewSampleListbox->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    PreviewSampleListbox->horizontalHeader()->setSectionsClickable(false);
    PreviewSampleListbox->horizontalHeader()->setHighlightSections(false);
    PreviewSampleListbox->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The scroll bar's handler scrolls by the horizontal wheel movement alone.
    EventTap::of(InstKeyboardScroller)->wheelToHandlersOnly = true;

    // Fitted to the captions before the locks take the places as designed.
    windowfit::fitToText(this);
    m_locks = std::make_unique<EdgeLocks>(this);
    applyColumnWidths();
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full types.
InstrumentEditorPage::~InstrumentEditorPage() = default;

void InstrumentEditorPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The locks are made at the end of the constructor, so they are checked for null. They go
    // first because they may resize the list, whose width the columns are shares of.
    if (m_locks)
        m_locks->apply();
    applyColumnWidths();
}

void InstrumentEditorPage::applyColumnWidths()
{
    const QStringList widths = PreviewSampleListbox->property("ColumnWidths").toString().split(QLatin1Char(','));
    const int total = PreviewSampleListbox->viewport()->width();
    QHeaderView* header = PreviewSampleListbox->horizontalHeader();
    for (int c = 0; c < m_samples->columnCount(); ++c) {
        // The last character, the percent sign, is cut off before the conversion. In a list 400
        // wide, "25%" gives 400 * 25 / 100 = 100. A missing or unreadable entry gives 0, which
        // hides the column. Division drops fractions, so the columns may fall a few pixels short
        // of the full width.
        const int percent = c < widths.size() ? widths[c].trimmed().chopped(1).toInt() : 0;
        header->resizeSection(c, total * percent / 100);
        header->setSectionHidden(c, percent == 0);
    }
}

void InstrumentEditorPage::open()
{
    if (m_open)
        return;
    // Set before any control opens, so a handler of Open that calls open() again returns at once.
    m_open = true;

    InstVolSlider->open();
    // Read after the slider has opened, so the text shows the value it holds from then on.
    InstVelDisplay->setText(QString::fromStdString(Str(InstVolSlider->value)));
    {
        // The velocity slider and its readout follow the check box, and do so before its Open
        // reaches any handler.
        const bool on = InstPreviewCheckBox->isChecked();
        InstVolSlider->setEnabled(on);
        InstVelDisplay->setEnabled(on);
        EventTap::of(InstPreviewCheckBox)->open();
    }

    PreviewSampleListbox->verticalHeader()->setDefaultSectionSize(20);
    PreviewSampleListbox->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Column 0 is left out and keeps the alignment the model gives it.
    for (int c = 1; c <= 4; ++c)
        m_samples->setColumnAlignment(c, Qt::AlignCenter);
    EventTap::of(PreviewSampleListbox)->open();

    TheInstKeyboard->open();
    // These are written after the keyboard's own open(), so that they stand whatever its opening
    // sets.
    TheInstKeyboard->readonly = true;
    TheInstKeyboard->displayCKeys = false;
    TheInstKeyboard->displayFont = "System";
    TheInstKeyboard->displaySize = 9;
}
