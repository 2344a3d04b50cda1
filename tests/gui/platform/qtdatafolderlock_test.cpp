// One holder of the data folders' lock at a time; a released lock can be taken.
#include "gui/platform/qtdatafolderlock.h"

#include <gtest/gtest.h>

#include "support/testpaths.h"

using platformqt::QtDataFolderLock;

TEST(QtDataFolderLock, OnlyOneHolderUntilItLetsGo)
{
    testsupport::TempDir product;
    auto first = std::make_unique<QtDataFolderLock>();
    QtDataFolderLock second;
    EXPECT_TRUE(first->hold(product.path()));
    EXPECT_TRUE(first->hold(product.path())) << "asking again keeps it";
    EXPECT_FALSE(second.hold(product.path()));
    first.reset();
    EXPECT_TRUE(second.hold(product.path()));
}

TEST(QtDataFolderLock, AMissingFolderGivesNoLock)
{
    testsupport::TempDir dir;
    QtDataFolderLock lock;
    EXPECT_FALSE(lock.hold(dir / "gone"));
}
