// Alerts through QMessageBox: which button answers what, captions, and calls from workers.
#include "gui/platform/qtalertpresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using platform::AlertAnswer;
using platform::AlertRequest;

namespace {

// Clicks the button whose text is `caption` on the next message box shown.
void clickWhenShown(const QString& caption, QStringList* seen = nullptr)
{
    // Call this before `showAlert`, which blocks: the timer then fires in the message box's own
    // event loop. If no box is up yet, the helper arms itself again and keeps trying every 5 ms.
    // `seen` is written later, so it must outlive the box.
    QTimer::singleShot(5, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            clickWhenShown(caption, seen);
            return;
        }
        // The captions are collected before the click, as the click ends the box.
        if (seen)
            for (auto* b : box->buttons())
                seen->append(b->text());
        for (auto* b : box->buttons())
            if (b->text() == caption) {
                b->click();
                return;
            }
        // With no such button the box is closed anyway, so that the test fails on its answer
        // instead of hanging.
        box->reject();
    });
}

// Sums up all labels of one box: a flag stays set once a single label has raised it.
struct LabelsSeen {
    QStringList texts;
    bool anyRich = false;
    bool anyLinks = false;
};

// Records the texts of the next message box's labels, then closes it with its first button.
void inspectWhenShown(LabelsSeen* seen)
{
    QTimer::singleShot(5, [seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            inspectWhenShown(seen);
            return;
        }
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // Labels without text, such as one that shows only the icon, would upset the count of
            // texts.
            if (label->text().isEmpty())
                continue;
            seen->texts << label->text();
            seen->anyRich = seen->anyRich || label->textFormat() != Qt::PlainText;
            seen->anyLinks = seen->anyLinks || label->openExternalLinks();
        }
        box->buttons().first()->click();
    });
}

AlertRequest saveRequest()
{
    AlertRequest r;
    r.message = "Save changes to the document Untitled before closing?";
    r.defaultCaption = "Save";
    r.cancelCaption = "Cancel";
    r.alternateCaption = "Don't Save";
    // Puts the "&" before the caption, so the button's text becomes "&Don't Save".
    r.alternateMnemonic = true;
    return r;
}

}

TEST(QtAlertPresenter, EachButtonGivesItsAnswer)
{
    platformqt::QtAlertPresenter presenter;
    QStringList captions;
    clickWhenShown("Save", &captions);
    EXPECT_EQ(presenter.showAlert(saveRequest()), AlertAnswer::Default);
    EXPECT_TRUE(captions.contains("&Don't Save")) << "the alternate caption carries its mnemonic";
    clickWhenShown("Cancel");
    EXPECT_EQ(presenter.showAlert(saveRequest()), AlertAnswer::Cancel);
    clickWhenShown("&Don't Save");
    EXPECT_EQ(presenter.showAlert(saveRequest()), AlertAnswer::Alternate);
}

TEST(QtAlertPresenter, AmpersandsInCaptionsAreShownAsText)
{
    platformqt::QtAlertPresenter presenter;
    AlertRequest r;
    r.message = "m";
    r.defaultCaption = "Save & Quit";
    QStringList captions;
    // Qt takes a single "&" in a button text as the mark of a mnemonic and "&&" as a literal
    // ampersand, so the caption has to arrive doubled.
    clickWhenShown("Save && Quit", &captions);
    EXPECT_EQ(presenter.showAlert(r), AlertAnswer::Default);
    EXPECT_EQ(captions, QStringList{"Save && Quit"});
}

// A file named like markup stays a name: no link, no formatting, in the message, the
// explanation and the plain warning box alike.
TEST(QtAlertPresenter, TextsArePlainTextNeverRichText)
{
    platformqt::QtAlertPresenter presenter;
    const std::string hostile = "<a href=\"https://evil.example\">click</a> <b>x</b>.wav";
    LabelsSeen alert, warning;
    AlertRequest r;
    r.message = "The file " + hostile + " could not be opened.";
    r.explanation = hostile;
    r.defaultCaption = "OK";
    inspectWhenShown(&alert);
    presenter.showAlert(r);
    inspectWhenShown(&warning);
    presenter.showWarning(hostile, {});
    for (const LabelsSeen* seen : {&alert, &warning}) {
        EXPECT_FALSE(seen->anyRich) << seen->texts.join(" | ").toStdString();
        EXPECT_FALSE(seen->anyLinks);
    }
    // Exactly the message and the explanation. The warning, given an empty second text, shows one
    // label whose text is the name unchanged, tags included.
    EXPECT_EQ(alert.texts.size(), 2) << alert.texts.join(" | ").toStdString();
    EXPECT_EQ(warning.texts, QStringList{QString::fromStdString(hostile)});
}

TEST(QtAlertPresenter, WorkerThreadCallsAreShownOnTheGuiThread)
{
    platformqt::QtAlertPresenter presenter;
    AlertAnswer answer = AlertAnswer::None;
    std::atomic<bool> done{false};
    // `showAlert` blocks the worker until the box is answered on the GUI thread. `answer` needs no
    // lock, as it is read only after the join.
    std::thread worker([&] {
        AlertRequest r;
        r.icon = platform::AlertIcon::Stop;
        r.message = "The bank file could not be created.";
        r.defaultCaption = "OK";
        answer = presenter.showAlert(r);
        done = true;
    });
    // Armed on the main thread, whose event loop runs the timer.
    clickWhenShown("OK");
    // Joining at once would deadlock: the worker waits for the box, and the box needs this thread
    // to process events.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(answer, AlertAnswer::Default);
}
