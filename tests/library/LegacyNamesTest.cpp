// A caller that defines OV_NO_LEGACY_NAMES gets no unprefixed MISSING_VALUE from the header, so a
// name of its own (the engine's constant, for one) no longer collides with it.
#define OV_NO_LEGACY_NAMES
#include "orvexdll.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#ifdef MISSING_VALUE
#error "orvexdll.h defines MISSING_VALUE although OV_NO_LEGACY_NAMES is defined"
#endif

namespace {

constexpr float MISSING_VALUE = 1.0f;

TEST(LegacyNames, CanBeLeftOut)
{
    EXPECT_EQ(MISSING_VALUE, 1.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(OV_MISSING_VALUE), 0x031F6A31u);
}

} // namespace
