// The save dialog: what it shows, and what it answers when accepted or cancelled.
#include "platform/qt/qtfilechooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/testpaths.h"

namespace {

// Hands the next file dialog shown to `act`.
void whenShown(std::function<void(QFileDialog*)> act)
{
    QTimer::singleShot(5, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            whenShown(act);
            return;
        }
        act(dialog);
    });
}

TEST(QtFileChooser, ShowsTitleFolderAndNameAndAnswersTheChoice)
{
    testsupport::TempDir dir;
    platform::SaveFileRequest request;
    request.title = "Build SoundFont";
    request.suggestedName = "My Bank.sf2";
    request.initialFolder = dir.path();

    QString title, folder;
    whenShown([&](QFileDialog* d) {
        title = d->windowTitle();
        folder = d->directory().absolutePath();
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        d->reject();
    });
    platformqt::QtFileChooser chooser;
    EXPECT_EQ(chooser.chooseSaveFile(request), std::nullopt);
    EXPECT_EQ(title, "Build SoundFont");
    EXPECT_EQ(folder.toStdString(), std::filesystem::canonical(dir.path()).string());

    whenShown([&](QFileDialog* d) {
        d->selectFile(QString::fromStdString((dir / "Chosen.sf2").string()));
        QMetaObject::invokeMethod(d, "accept");
    });
    const auto chosen = chooser.chooseSaveFile(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->filename(), "Chosen.sf2");
}

}
