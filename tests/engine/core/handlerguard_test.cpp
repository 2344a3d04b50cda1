// The handler guard records "<label> <ExceptionName>" for our three failures and lets others pass;
// checked access throws those failures instead of misbehaving.
#include "engine/core/handlerguard.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "engine/core/checkedaccess.h"
#include "engine/core/checkedvector.h"

namespace {

// Returns the newest entry up to its first " | ". Dropping the final character, the line break,
// lets rfind find the break before the last entry; with a single entry npos + 1 wraps to 0 and the
// whole text is used. The list must not be empty.
std::string lastAction()
{
    std::string list = VNGlobals::instance().actionList();
    list.pop_back();
    std::string line = list.substr(list.rfind('\n') + 1);
    return line.substr(0, line.find(" | "));
}

// The virtual destructor makes the type polymorphic, which a checked cast at run time needs.
// Derived and Other are siblings, so a cast from one to the other must fail.
struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};
struct Other : Base {};

}

TEST(HandlerGuard, RecordsTheLabelAndTheFailuresName)
{
    struct Case {
        std::function<void()> body;
        const char* name;
    } cases[] = {
        {[] { throw NilObjectException(); }, "NilObjectException"},
        {[] { throw OutOfBoundsException(); }, "OutOfBoundsException"},
        {[] { throw TypeMismatchException(); }, "TypeMismatchException"},
    };
    for (auto& c : cases) {
        // False tells the caller that the body was cut short by one of the three failures; true
        // means it ran to its end.
        EXPECT_FALSE(HandlerGuard::run("SFDocWindow Method: LoadTheInstPlayer", c.body));
        EXPECT_EQ(lastAction(), std::string("Action: SFDocWindow Method: LoadTheInstPlayer ") + c.name);
    }
    int ran = 0;
    EXPECT_TRUE(HandlerGuard::run("x", [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}

// Even a plain RuntimeException passes through, and nothing is recorded for a failure that isn't
// caught.
TEST(HandlerGuard, OtherFailuresPassToTheCaller)
{
    const int before = VNGlobals::instance().actionCount();
    EXPECT_THROW(HandlerGuard::run("x", [] { throw std::runtime_error("io"); }), std::runtime_error);
    EXPECT_THROW(HandlerGuard::run("x", [] { throw RuntimeException(); }), RuntimeException);
    EXPECT_EQ(VNGlobals::instance().actionCount(), before);
}

TEST(HandlerGuard, Labels)
{
    EXPECT_EQ(HandlerGuard::menuHandlerLabel("SFDocWindow", "FileClose"), "SFDocWindow MenuHandler: FileClose");
    EXPECT_EQ(HandlerGuard::eventHandlerLabel("SFDocWindow", "Resized"), "SFDocWindow EventHandler: Resized");
    EXPECT_EQ(HandlerGuard::controlEventLabel("SFDocWindow", "SamplesLBox", "CellClick"),
              "SFDocWindow Control: SamplesLBox:CellClick");
}

TEST(CheckedAccess, IndexesPointersAndCasts)
{
    std::array<int, 3> a{1, 2, 3};
    EXPECT_EQ(checkedAt(a, 2), 3);
    EXPECT_THROW(checkedAt(a, 3), OutOfBoundsException);
    // A negative index must be caught before it turns into a huge unsigned one.
    EXPECT_THROW(checkedAt(a, -1), OutOfBoundsException);
    std::string empty;
    EXPECT_THROW(checkedAt(empty, 0u), OutOfBoundsException);

    std::shared_ptr<int> none;
    EXPECT_THROW(checkedDeref(none), NilObjectException);
    EXPECT_EQ(checkedDeref(std::make_shared<int>(7)), 7);

    std::shared_ptr<Base> d = std::make_shared<Derived>();
    EXPECT_TRUE(checkedCast<Derived>(d));
    EXPECT_THROW(checkedCast<Other>(d), TypeMismatchException);
    // A null pointer is reported as nil and not as a wrong type, so the null check comes before
    // the cast.
    EXPECT_THROW(checkedCast<Derived>(std::shared_ptr<Base>()), NilObjectException);
    Derived obj;
    Base& ref = obj;
    EXPECT_THROW(checkedCast<Other>(ref), TypeMismatchException);
}

TEST(CheckedVector, EveryAccessIsChecked)
{
    CheckedVector<int> v{10, 20};
    EXPECT_EQ(v[1], 20);
    EXPECT_EQ(v.back(), 20);
    EXPECT_THROW(v[2], OutOfBoundsException);
    EXPECT_THROW(v[-1], OutOfBoundsException);
    // Inserting at the size, here 2, appends. With three elements, position 5 lies beyond that and
    // throws.
    v.insert(2, 30);
    EXPECT_EQ(v.back(), 30);
    EXPECT_THROW(v.insert(5, 0), OutOfBoundsException);
    // Removes the 10, so 20 moves to the front.
    v.erase(0);
    EXPECT_EQ(v.front(), 20);
    v.clear();
    EXPECT_THROW(v.front(), OutOfBoundsException);
    EXPECT_THROW(v.pop_back(), OutOfBoundsException);
}

// Joins the two halves: the vector is empty, so rows[0] throws inside the body before anything is
// written, and the guard turns that into a log entry and a false result.
TEST(HandlerGuard, CheckedAccessInsideAGuardIsRecorded)
{
    CheckedVector<int> rows;
    EXPECT_FALSE(HandlerGuard::run(HandlerGuard::menuHandlerLabel("SFDocWindow", "EditKopy"), [&] { rows[0] = 1; }));
    EXPECT_EQ(lastAction(), "Action: SFDocWindow MenuHandler: EditKopy OutOfBoundsException");
}
