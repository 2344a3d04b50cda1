// Renders every control in its main states to build/test-artifacts/controls/ for a person to
// look at, and checks each picture was written and is not blank.
#include "gui/controls/bundlepictures.h"
#include "gui/controls/drawerbutton.h"
#include "gui/controls/envelopeview.h"
#include "gui/controls/gradientheader.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/overviewrenderer.h"
#include "gui/controls/progresswindow.h"
#include "gui/controls/segmentedview.h"
#include "gui/controls/superslider.h"
#include "gui/controls/triswitch.h"
#include "gui/controls/vnsampleeditfield.h"
#include "gui/controls/waveformdisplayclass.h"
#include "gui/controls/zlspecificglobals.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QTest>
#include <cmath>

namespace {

// One long test builds the controls block by block, drives each into a state and hands it to
// ArtifactWriter, which grabs it, writes a PNG, reads the file back and samples it. Pictures that
// need no widget go straight to the QImage overload, often several on one grey sheet. States
// follow one another on the same widget, so each block depends on its order: a mouse press is held
// during the grab and released after it. The envelope and waveform blocks share one rendered
// overview of a generated tone.
class ArtifactWriter {
public:
    ArtifactWriter() : m_dir(testsupport::artifactDir("controls")) {}

    // A widget already on screen is grabbed as it stands; a hidden one is shown and waited for
    // first. A failed ASSERT leaves only this function, so the test carries on with the next
    // picture.
    void save(QWidget& w, const std::string& name)
    {
        if (!w.isVisible()) {
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        }
        save(w.grab().toImage(), name);
    }

    void save(const QImage& img, const std::string& name)
    {
        // The name becomes the file name, so two saves under one name would leave only the later
        // picture.
        const auto path = m_dir / (name + ".png");
        ASSERT_TRUE(img.save(QString::fromStdString(path.string()), "PNG")) << name;
        // The file is read back from disk, so the checks cover what was written and not just the
        // image in memory.
        QImage back(QString::fromStdString(path.string()));
        ASSERT_FALSE(back.isNull()) << name;
        // Something is drawn: more than one colour.
        const QRgb first = back.pixel(0, 0);
        bool varied = false;
        // Every second pixel in both directions is compared with the top left one, stopping at the
        // first difference. Detail lying only on odd rows or columns does not count.
        for (int y = 0; y < back.height() && !varied; y += 2)
            for (int x = 0; x < back.width() && !varied; x += 2)
                varied = back.pixel(x, y) != first;
        EXPECT_TRUE(varied) << name << " is blank";
    }

private:
    std::filesystem::path m_dir;
};

// Lays the pictures out from left to right, aligned at the top, with 4 pixels after each, the last
// included: widths 16 and 8 give a sheet of 20 + 12 = 32. Each pointer is dereferenced, so none
// may be null. An empty list gives a null image.
QImage sideBySide(const std::vector<Picture>& pictures)
{
    int w = 0, h = 0;
    for (const auto& p : pictures) {
        w += p->width() + 4;
        h = std::max(h, p->height());
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. The grey fills the gaps, the space under shorter
    // pictures and whatever shows through transparent ones.
    out.fill(QColor(200, 200, 200));
    QPainter painter(&out);
    int x = 0;
    for (const auto& p : pictures) {
        painter.drawImage(x, 0, *p);
        x += p->width() + 4;
    }
    return out;
}

}

TEST(ControlArtifacts, RenderEveryControlInItsMainStates)
{
    ArtifactWriter out;
    namespace G = ZLSpecificGlobals;
    // This call makes the tinted key pictures, so it must come before the sheet below reads them.
    G::InitKeyPictures(G::defaultBlackKeySelColor(), G::defaultWhiteKeySelColor(), G::defaultBaseKeyColor());
    out.save(sideBySide({WhiteKey(), WhiteKeyPress(), G::whiteKeySelectedPicture, G::whiteKeyBasePicture,
                         G::whiteKeyBasePressedPicture, G::whiteKeyBaseSelectedPicture, BlackKey(), BlackKeyPress(),
                         G::blackKeySelectedPicture, G::blackKeyBasePicture, G::blackKeyBasePressedPicture,
                         G::blackKeyBaseSelectedPicture}),
             "key-pictures");
    // bundlePicture gives null for a name it does not know and sideBySide dereferences each entry,
    // so each name listed must be one it can draw.
    std::vector<Picture> art;
    for (const char* name : {"tri1.pct",        "tri2.pct",          "tri4.pct",           "sampleDragPic.pct",
                             "instPic.pct",     "unusedInstPic.pct", "InstDropHiLite.pct", "hdl_orange_dn.png",
                             "hdl_blue_dn.png", "hdl_pink_dn.png",   "hdl_green_dn.png",   "hdl_purple_dn.png",
                             "tooladdinst.png", "tooleditinst.png",  "toolremoveinst.png", "toolremoveinstsmpl.png",
                             "opensmpl.png",    "opensmplauto.png",  "editsound.png",      "addsmpltoinst.png",
                             "delsmpl.png"})
        art.push_back(bundlePicture(name));
    out.save(sideBySide(art), "artwork");
    std::vector<Picture> drawer;
    for (const char* name : {"libBtnPlay.png", "libBtnPlayDown.png", "libBtnPlayDim.png", "libBtnAddDocNormal.png",
                             "libBtnAddDocDown.png", "libBtnAddDocDim.png", "libBtnAdd.png", "libBtnAddDown.png",
                             "libBtnAddDim.png", "libBtnRemove.png", "libBtnRemoveDown.png", "libBtnRemoveDim.png"})
        drawer.push_back(bundlePicture(name));
    out.save(sideBySide(drawer), "drawer-button-pictures");
    out.save(*ZelvarachordSplash(), "splash");
    out.save(SelStartMCursor()->pixmap().toImage(), "cursor-loop-start");
    out.save(SelEndMCursor()->pixmap().toImage(), "cursor-loop-end");

    // Piano keyboard: plain, a selection with base key and labels, a pressed key, scrolled.
    {
        // The first save shows the keyboard and the later ones only grab it, so each picture
        // carries on from the state before.
        KeyboardCanvas kb;
        kb.resize(800, 88);
        out.save(kb, "keyboard-plain");
        kb.displayCKeys = true;
        kb.displaySize = 9;
        // Keys 60 to 67 with base key 64 among them, so one picture shows the base key inside a
        // selection.
        kb.loSelectedKey = 60;
        kb.hiSelectedKey = 67;
        kb.SetBaseKey(64);
        kb.DoSelection();
        out.save(kb, "keyboard-selection-base-labels");
        kb.previewMode = true;
        // Key 57 is a white key outside the selection. The point is 4 pixels in from its left
        // edge, and y 80 lies below the black keys, whose picture is only 52 pixels high. The
        // button stays down while the picture is taken.
        QTest::mousePress(&kb, Qt::LeftButton, {}, QPoint(PianoKeyboardModel::keyLeftOf(57) + 4, 80));
        out.save(kb, "keyboard-pressed");
        // Released at the same point, so the scrolled picture does not start with a key held down.
        QTest::mouseRelease(&kb, Qt::LeftButton, {}, QPoint(PianoKeyboardModel::keyLeftOf(57) + 4, 80));
        kb.scrollPosition = -400;
        kb.Draw();
        out.save(kb, "keyboard-scrolled");
    }

    // Envelope editor: volume with a waveform backdrop, attack-only mode, pitch.
    testsupport::TempDir dir;
    // A decaying sine of 44100 frames, one second at the rate written below. One period is 9 times
    // 2 pi, about 56.5 frames, or roughly 780 Hz. The amplitude falls from 20000 to about 1060 at
    // the end, so it stays inside 16 bits. Going through int16_t to uint16_t keeps the bit pattern
    // of negative samples.
    std::string samples;
    for (int i = 0; i < 44100; ++i)
        samples +=
            testsupport::le16(uint16_t(int16_t(std::lround(20000 * std::exp(-i / 15000.0) * std::sin(i / 9.0)))));
    const auto wav = dir / "tone.wav";
    testsupport::writeFile(wav, testsupport::wavFile(1, 44100, 16, samples));
    const auto overview = OverviewRenderer::render(wav, QSize(264, 77), Qt::black);
    // Both blocks that follow use this picture, so a failure here ends the test.
    ASSERT_TRUE(overview.ok);
    {
        // The view keeps a raw pointer to the slider. Locals are destroyed in reverse order, so
        // declaring the slider first makes it outlive the view.
        QWidget owner;
        SuperSlider resolution(&owner);
        resolution.value = 4000;
        EnvelopeView env;
        env.resize(264, 77);
        env.myResolutionSlider = &resolution;
        env.resolution = 4.0;
        env.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&env));
        // In the order of the handles below: delay, attack, hold, decay, sustain, release.
        const std::array<double, 6> values{0.1, 0.3, 0.2, 0.6, 60, 0.8};
        EnvelopeHandle* handles[6] = {&env.handleDelay, &env.handleAttack,  &env.handleHold,
                                      &env.handleDecay, &env.handleSustain, &env.handleRelease};
        for (int i = 0; i < 6; ++i) {
            handles[i]->value = values[i];
            // Sustain, index 4, is set to 60 and so is on another scale; its own rangeMax is left
            // alone.
            if (i != 4)
                handles[i]->rangeMax = 1.0;
        }
        // A separate pass, so no SetPosition call runs while some of the values and ranges are
        // still unset.
        for (int i = 0; i <= 5; ++i)
            env.SetPosition(i);
        out.save(env, "envelope-volume");
        env.wavePicture = std::make_shared<QImage>(overview.picture);
        env.numSampleFrames = 44100;
        env.sampleRate = 44100;
        out.save(env, "envelope-volume-waveform");
        env.setAdsrOnly(true);
        out.save(env, "envelope-adsr-only");
        // Switched back, so the pitch picture is not taken in the attack-only mode.
        env.setAdsrOnly(false);
        env.type = 1;
        out.save(env, "envelope-pitch");
    }

    // Waveform display: caption, progress, waveform with its loop band.
    {
        waveformDisplayClass display;
        display.resize(264, 77);
        display.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
        display.waveformPic = std::make_shared<QImage>(overview.picture);
        // Of 44100 frames the loop takes 8000 to 30000, which leaves waveform on both sides of the
        // band.
        display.SetSelectionExternal(44100, 8000, 30000);
        display.DrawMe();
        out.save(display, "waveform-loop");
        display.caption = "Creating waveform...";
        // The field is written first and its matching Draw call made after it; the same pattern
        // serves for the progress picture.
        display.DrawCaption();
        out.save(display, "waveform-caption");
        display.loaded = 50;
        display.DrawLoading();
        out.save(display, "waveform-progress");
        out.save(overview.picture, "waveform-overview-picture");
    }

    // Sliders: plain, pressed, disabled, round, tick marks, vertical reversed.
    {
        QWidget panel;
        panel.resize(360, 200);
        panel.setAutoFillBackground(true);
        // Gives each slider the same range and value, so differences in the picture come from the
        // flag or size set afterwards. The panel is the parent and deletes the sliders.
        auto make = [&](int x, int y, int w, int h) {
            auto* s = new SuperSlider(&panel);
            s->setGeometry(x, y, w, h);
            s->Minimum = 0;
            s->Maximum = 127;
            s->value = 90;
            return s;
        };
        make(10, 10, 148, 22);
        SuperSlider* pressed = make(10, 40, 148, 22);
        SuperSlider* disabled = make(10, 70, 148, 22);
        disabled->setEnabled(false);
        SuperSlider* round = make(10, 100, 148, 22);
        round->Round = true;
        SuperSlider* ticks = make(10, 130, 148, 26);
        ticks->TickMarks = true;
        ticks->NumTickMarks = 9;
        SuperSlider* small = make(180, 10, 148, 18);
        small->small = true;
        SuperSlider* vertical = make(200, 40, 24, 150);
        vertical->reverseDirection = true;
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // The press also moves this slider's value. With a 14 pixel thumb the range spans x 7 to
        // 141, so x 40 gives about 33 / 134 * 127, near 31, while the others stay at 90.
        QTest::mousePress(pressed, Qt::LeftButton, {}, QPoint(40, 10));
        out.save(panel, "sliders");
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, QPoint(40, 10));
    }

    // Loop field, segmented control, switch, drawer buttons, list headers.
    {
        QWidget panel;
        panel.resize(420, 220);
        panel.setAutoFillBackground(true);
        auto* field = new VNSampleEditField(&panel);
        field->setGeometry(10, 10, 110, 22);
        auto* segments = new SegmentedView(&panel);
        segments->move(10, 45);
        segments->setSegmentCount(3);
        // Set before the panel is shown, because the view turns this text into labels when it
        // opens. Tabs separate the labels.
        segments->InitialValue = "Preview\tSelect\tMIDI";
        auto* disabledSegments = new SegmentedView(&panel);
        disabledSegments->move(10, 75);
        disabledSegments->setSegmentCount(3);
        disabledSegments->InitialValue = "Preview\tSelect\tMIDI";
        disabledSegments->setEnabled(false);
        std::array<TriSwitch*, 3> switches{};
        for (int i = 0; i < 3; ++i) {
            switches[i] = new TriSwitch(&panel);
            switches[i]->move(260 + i * 30, 10);
        }
        std::array<DrawerButton*, 4> buttons{};
        // Each row holds the normal, pressed and dimmed picture of one button, in the order they
        // are assigned below.
        const char* glyphs[4][3] = {{"libBtnPlay.png", "libBtnPlayDown.png", "libBtnPlayDim.png"},
                                    {"libBtnAddDocNormal.png", "libBtnAddDocDown.png", "libBtnAddDocDim.png"},
                                    {"libBtnAdd.png", "libBtnAddDown.png", "libBtnAddDim.png"},
                                    {"libBtnRemove.png", "libBtnRemoveDown.png", "libBtnRemoveDim.png"}};
        for (int i = 0; i < 4; ++i) {
            buttons[i] = new DrawerButton(&panel);
            buttons[i]->move(260 + i * 36, 45);
            buttons[i]->normalpic = bundlePicture(glyphs[i][0]);
            buttons[i]->downpic = bundlePicture(glyphs[i][1]);
            buttons[i]->dimpic = bundlePicture(glyphs[i][2]);
        }
        auto* focused = new GradientHeader(&panel);
        focused->setGeometry(10, 120, 250, 16);
        focused->label = QStringLiteral("Instruments");
        auto* unfocused = new GradientHeader(&panel);
        unfocused->setGeometry(10, 150, 250, 16);
        unfocused->label = QStringLiteral("Library");
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // From here on the panel is on screen, which the field needs to take the focus.
        field->SetValue(44100);
        field->setFocus();
        for (int s = 1; s <= 3; ++s)
            segments->setBehavior(s, SegmentedModel::Radio);
        segments->setValue(2, true);
        // The first switch keeps its starting state 1, so the three show the states 1, 2 and 3.
        switches[1]->selected = 2;
        switches[2]->selected = 3;
        // With this button disabled and the second one held down, one grab shows normal, pressed
        // and dimmed buttons together.
        buttons[2]->setEnabled(false);
        QTest::mousePress(buttons[1], Qt::LeftButton, {}, QPoint(5, 5));
        focused->SetFocused();
        out.save(panel, "fields-switches-buttons-headers");
        QTest::mouseRelease(buttons[1], Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Progress window.
    {
        // This window is shared through current(), not owned by the test. Closing it at the end
        // lets a later caller start with a fresh one.
        ProgressWindow* progress = ProgressWindow::current();
        progress->StaticText1->setText(QStringLiteral("Reading Piano.zsb: Samples"));
        progress->ProgressBar1->setValue(40);
        out.save(*progress, "progress-window");
        progress->close();
    }
}
