// The handle rule checked on fixed addresses rather than on objects the allocator happens to place:
// a 32-bit address with its top bit set is where a sign extension into the jlong would show, and a
// heap on a 32-bit device may well live up there. On 64-bit ARM, Android 11 and later tag every
// heap pointer in its top byte, so there the jlong of an ordinary object is negative.
#include "jni_handle.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Probe {};

// Addresses that fit the word of this build, as the unsigned value the handle must carry.
std::vector<std::uint64_t> addressesOfThisWordSize() {
  std::vector<std::uint64_t> addresses = {0x00001000u, 0x7FFFF000u, 0x80000000u, 0xF0001000u,
                                          0xFFFFFFF0u};
  if (sizeof(void*) == 8) {
    addresses.insert(addresses.end(),
                     {0x00007FFF12345000u, 0x00007FFFF0001000u, 0x0000000100000000u,
                      0xFFFF800000001000u, 0xB400007A12345678u, 0xFFFFFFFFFFFFF000u});
  }
  return addresses;
}

Probe* probeAt(std::uint64_t address) {
  return reinterpret_cast<Probe*>(static_cast<std::uintptr_t>(address));
}

TEST(JniHandleTest, AddressSurvivesTheRoundTrip) {
  for (std::uint64_t address : addressesOfThisWordSize()) {
    SCOPED_TRACE(testing::Message() << std::hex << "address 0x" << address);
    Probe* object = probeAt(address);
    EXPECT_EQ(vistaloom::handleToPointer<Probe>(vistaloom::pointerToHandle(object)), object);
  }
}

// The handle is the address zero-extended to 64 bits: on a 32-bit build its high half is 0, so
// Java sees a positive number even for an address with the top bit set.
TEST(JniHandleTest, HandleIsTheAddressZeroExtended) {
  for (std::uint64_t address : addressesOfThisWordSize()) {
    SCOPED_TRACE(testing::Message() << std::hex << "address 0x" << address);
    const jlong handle = vistaloom::pointerToHandle(probeAt(address));
    EXPECT_EQ(static_cast<std::uint64_t>(handle), address);
    if (sizeof(void*) == 4) {
      EXPECT_EQ(static_cast<std::uint64_t>(handle) >> 32, 0u);
      EXPECT_GT(handle, 0);
    }
  }
}

TEST(JniHandleTest, HighHalfIsIgnoredOnA32BitBuild) {
  if (sizeof(void*) != 4) GTEST_SKIP() << "a 64-bit handle carries the whole address";
  struct Case {
    std::uint64_t handle;
    std::uint64_t address;
  };
  const Case cases[] = {
      {0x00000000F0001000u, 0xF0001000u},
      {0xFFFFFFFFF0001000u, 0xF0001000u},  // what a sign extension would have produced
      {0xDEADBEEF00001000u, 0x00001000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "handle 0x" << c.handle);
    EXPECT_EQ(vistaloom::handleToPointer<Probe>(static_cast<jlong>(c.handle)), probeAt(c.address));
  }
}

// A tagged heap pointer (tag 0xB4 in the top byte, as Android's allocator hands it out on arm64)
// and other addresses with the top bit set reach Java as negative handles. They are objects like
// any other: only 0 means "no object".
TEST(JniHandleTest, NegativeHandleOfA64BitBuildIsAnObject) {
  if (sizeof(void*) != 8) GTEST_SKIP() << "a 32-bit address never makes a negative handle";
  for (std::uint64_t address : {0xB400007A12345678u, 0xFFFF800000001000u, 0x8000000000000000u}) {
    SCOPED_TRACE(testing::Message() << std::hex << "address 0x" << address);
    const jlong handle = vistaloom::pointerToHandle(probeAt(address));
    EXPECT_LT(handle, 0);
    EXPECT_EQ(vistaloom::handleToPointer<Probe>(handle), probeAt(address));
    // Only the address is taken of the reference; nothing is read through it.
    Probe* object = nullptr;
    EXPECT_NO_THROW(object = &vistaloom::objectFromHandle<Probe>(handle, "Probe"));
    EXPECT_EQ(object, probeAt(address));
  }
}

TEST(JniHandleTest, ZeroHandleIsTheNullPointer) {
  EXPECT_EQ(vistaloom::pointerToHandle(nullptr), 0);
  EXPECT_EQ(vistaloom::handleToPointer<Probe>(0), nullptr);
  EXPECT_THROW(vistaloom::objectFromHandle<Probe>(0, "Probe"), vistaloom::NullArgumentError);
}

}  // namespace
