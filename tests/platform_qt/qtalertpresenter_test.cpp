// Alerts through QMessageBox: which button answers what, captions, and calls from workers.
#include "platform/qt/qtalertpresenter.h"

#include <QAbstractButton>
#include <QApplication>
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
    QTimer::singleShot(5, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            clickWhenShown(caption, seen);
            return;
        }
        if (seen)
            for (auto* b : box->buttons())
                seen->append(b->text());
        for (auto* b : box->buttons())
            if (b->text() == caption) {
                b->click();
                return;
            }
        box->reject();
    });
}

AlertRequest saveRequest()
{
    AlertRequest r;
    r.message = "Save changes to the document Untitled before closing?";
    r.defaultCaption = "Save";
    r.cancelCaption = "Cancel";
    r.alternateCaption = "Don't Save";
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
    clickWhenShown("Save && Quit", &captions);
    EXPECT_EQ(presenter.showAlert(r), AlertAnswer::Default);
    EXPECT_EQ(captions, QStringList{"Save && Quit"});
}

TEST(QtAlertPresenter, WorkerThreadCallsAreShownOnTheGuiThread)
{
    platformqt::QtAlertPresenter presenter;
    AlertAnswer answer = AlertAnswer::None;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        AlertRequest r;
        r.icon = platform::AlertIcon::Stop;
        r.message = "The bank file could not be created.";
        r.defaultCaption = "OK";
        answer = presenter.showAlert(r);
        done = true;
    });
    clickWhenShown("OK");
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(answer, AlertAnswer::Default);
}
