/*
 * Checks the numbers that product_flag keeps, one for each product and one under PRODUCT_NONE, and
 * reads, writes or clears through a single call. They last as long as the process, so the fixture
 * clears them before its cases, while the first case goes without the fixture to see the starting
 * values.
 */
#include "common/product_flags.h"

#include <gtest/gtest.h>

namespace {

// Comes back with initial when the code has no flag. Passing 55 or 42 thus tells a flag that holds
// 0 from a read that wrote nothing.
int32_t read_flag(ProductCode code, int32_t initial)
{
    int32_t value = initial;
    product_flag(FLAG_READ, code, &value);
    return value;
}

void write_flag(ProductCode code, int32_t value)
{
    product_flag(FLAG_WRITE, code, &value);
}

class ProductFlags : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FLAGS_ALL clears even with FLAG_READ, and no value is needed for it.
        product_flag(FLAG_READ, FLAGS_ALL, nullptr);
    }
};

}  // namespace

// Before anything writes or clears them: a flag that started at 1 would
// give an unselected product its queues. ctest runs each case in a process
// of its own, and this one comes first when the program runs them all.
TEST(ProductFlagsAtStart, EveryFlagReadsZeroUntilWritten)
{
    for (const ProductEntry &product : ProductCatalogue) {
        SCOPED_TRACE(product.display_name);
        EXPECT_EQ(read_flag(product.code, 55), 0);
    }
    EXPECT_EQ(read_flag(PRODUCT_NONE, 55), 0);
}

TEST_F(ProductFlags, StartAtZeroAndHoldWhatIsWritten)
{
    EXPECT_EQ(read_flag(PRODUCT_CLASH, 55), 0);
    write_flag(PRODUCT_CLASH, 1);
    write_flag(PRODUCT_ZYN2D, 7);
    EXPECT_EQ(read_flag(PRODUCT_CLASH, 55), 1);
    EXPECT_EQ(read_flag(PRODUCT_ZYN2D, 55), 7);
    EXPECT_EQ(read_flag(PRODUCT_DATA, 55), 0);
}

TEST_F(ProductFlags, QuietModeLivesUnderProductNone)
{
    write_flag(PRODUCT_NONE, -1);
    EXPECT_EQ(read_flag(PRODUCT_NONE, 0), -1);
    write_flag(PRODUCT_NONE, 1);
    EXPECT_EQ(read_flag(PRODUCT_NONE, 0), 1);
    EXPECT_EQ(read_flag(PRODUCT_CLASH, 55), 0);
}

TEST_F(ProductFlags, CodesWithoutAFlagLeaveTheValueAlone)
{
    for (ProductCode code : {0, 7, 13, 18, 99, 101}) {
        EXPECT_EQ(read_flag(code, 42), 42) << code;
        write_flag(code, 1);
    }
    // The writes of 1 above must not have landed in a neighbouring product's flag.
    for (const ProductEntry &p : ProductCatalogue)
        EXPECT_EQ(read_flag(p.code, 42), 0) << p.display_name;
}

TEST_F(ProductFlags, FlagsAllClearsEverythingEvenWhenReading)
{
    for (const ProductEntry &p : ProductCatalogue)
        write_flag(p.code, 1);
    write_flag(PRODUCT_NONE, 1);
    int32_t untouched = 42;
    product_flag(FLAG_READ, FLAGS_ALL, &untouched);
    EXPECT_EQ(untouched, 42);
    for (const ProductEntry &p : ProductCatalogue)
        EXPECT_EQ(read_flag(p.code, 42), 0) << p.display_name;
    EXPECT_EQ(read_flag(PRODUCT_NONE, 42), 0);
}
