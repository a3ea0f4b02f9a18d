/*
 * Writes snapshot fields and packed blocks to memory and reads them back, which pins the stored
 * bytes and the refusal of blocks that exceed the capacity or whose length is wrong.
 */
#include "base/snapshot_stream.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

TEST(SnapshotStream, FieldsHaveTheirStoredLayout) {
    i32 number = -2;
    bool flag = true;
    std::string text = "abc";
    ByteWriter out;
    snapshotFields(out, number, flag, text);
    EXPECT_EQ(out.data(), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 'c', 0}));

    // The stored length 4 counts the NUL after "abc", so without the sixteenth byte the string is
    // incomplete.
    ByteReader cut(ByteSpan(out.data()).first(15));
    snapshotFields(cut, number, flag, text);
    EXPECT_FALSE(cut.ok());
}

TEST(SnapshotStream, APackedBlockMustFitAndMatchItsLength) {
    const Bytes data(1000, 7);
    ByteWriter out;
    snapshotWritePacked(out, data);
    const auto unpacks = [&](const Bytes& block, std::size_t capacity) {
        ByteReader in(block);
        return snapshotReadPacked(in, capacity) == data && in.ok();
    };

    EXPECT_TRUE(unpacks(out.data(), 1000));
    EXPECT_FALSE(unpacks(out.data(), 999));
    // With a capacity of 2000 only the length can be the reason for a refusal.
    for (const int lengthError : {-1, 1}) {
        Bytes block = out.data();
        block[0] = lowByte(block[0] + lengthError);
        EXPECT_FALSE(unpacks(block, 2000));
    }
}

} // namespace
} // namespace korvo
