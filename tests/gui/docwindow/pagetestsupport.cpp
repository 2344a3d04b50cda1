/*
 * Holds a page's live widgets against a table of designed controls, and saves a page as a picture.
 * checkControls finds each row's widget by object name, takes its place from windowRect and its
 * caption from textOf, and reports mismatches through gtest. The lookups leave the page as it is;
 * saveScreen shows it if it is not yet visible.
 */
#include "pagetestsupport.h"

#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

namespace pagetest {

QString textOf(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    // Any other kind gives an empty string, the same as an empty caption.
    return {};
}

void checkControls(const QWidget& page, std::span<const ControlRow> rows)
{
    for (const ControlRow& r : rows) {
        const QWidget* w = page.findChild<QWidget*>(r.name);
        // A missing control ends this function, so later rows go unchecked, yet the calling test
        // runs on.
        ASSERT_NE(w, nullptr) << r.name;
        EXPECT_STREQ(w->metaObject()->className(), r.kind) << r.name;
        // The designed place, or wider where the caption needed more room than designed.
        const QRect at = windowRect(w, &page);
        // A control designed 80 wide may be 90 if its size hint is above 80, but not 70.
        if (at != r.rect) {
            EXPECT_EQ(at.topLeft(), r.rect.topLeft()) << r.name;
            EXPECT_EQ(at.height(), r.rect.height()) << r.name;
            EXPECT_GT(at.width(), r.rect.width()) << r.name;
            EXPECT_GT(w->sizeHint().width(), r.rect.width()) << r.name << " grew without need";
        }
        // isHidden() reads the control's own flag; isVisible() would be false for every child of a
        // page not yet shown.
        EXPECT_EQ(!w->isHidden(), r.visible) << r.name;
        EXPECT_EQ(w->isEnabled(), r.enabled) << r.name;
        if (r.text) {
            EXPECT_EQ(textOf(w), QString::fromUtf8(r.text)) << r.name;
            EXPECT_EQ(w->font().pixelSize(), r.size) << r.name;
            EXPECT_EQ(w->font().bold(), r.bold) << r.name;
        }
    }
}

QRect windowRect(const QWidget* w, const QWidget* page)
{
    return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
}

int namedControls(const QWidget& page)
{
    int controls = 0;
    for (const QWidget* w : page.findChildren<QWidget*>())
        controls += !w->objectName().isEmpty() && !w->objectName().startsWith("qt_");
    return controls;
}

void saveScreen(QWidget& page, const std::string& name)
{
    if (!page.isVisible()) {
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    const auto path = testsupport::artifactDir("screens") / (name + ".png");
    const QString file = QString::fromStdString(path.string());
    ASSERT_TRUE(page.grab().toImage().save(file, "PNG")) << name;
    const QImage back(file);
    ASSERT_EQ(back.size(), page.size()) << name;
}

}
