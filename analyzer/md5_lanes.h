// The MD5 block function (RFC 1321) on one message or on several independent ones at once, one
// per lane of a vector register, with a kernel for each instruction set that has the lanes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brenn {

/// The kernels, by the instruction set they need; the scalar one is the reference of the others.
enum class Md5Kernel { Scalar, Sse2, Avx2, Avx512 };

/// Every kernel, the scalar one first and each with more lanes than the one before.
inline constexpr std::array<Md5Kernel, 4> kMd5Kernels = {Md5Kernel::Scalar, Md5Kernel::Sse2,
                                                         Md5Kernel::Avx2, Md5Kernel::Avx512};

/// The most lanes a kernel has.
inline constexpr size_t kMaxMd5Lanes = 16;

/// The four state words of one message.
using Md5State = std::array<uint32_t, 4>;

/// A = 0x67452301 and the other three initial words.
inline constexpr Md5State kMd5InitialState = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

/// The state of up to kMaxMd5Lanes messages, a row per state word and a column per lane, as the
/// vector kernels load it.
using Md5LaneState = std::array<std::array<uint32_t, kMaxMd5Lanes>, 4>;

/// How many messages the kernel takes at once: 1, 4, 8 or 16.
size_t md5Lanes(Md5Kernel kernel);

/// The time of one call of the kernel against one block of the scalar block function, and of
/// one call of md5BlockPair: estimates that steer the choice of stretches for the lanes.
double md5CallCost(Md5Kernel kernel);
inline constexpr double kMd5PairCost = 1.3;

/// "scalar", "sse2", "avx2" or "avx512", as the test and benchmark switch names them.
std::string_view md5KernelName(Md5Kernel kernel);

/// Whether this processor runs the kernel; the scalar one runs everywhere.
bool md5KernelOffered(Md5Kernel kernel);

/// The kernel digests use when none is asked for: the one of most lanes the processor offers, or
/// the one the environment variable BRENN_MD5_KERNEL names, when offered (the test and benchmark
/// switch). Chosen on the first call and never changed after.
Md5Kernel chosenMd5Kernel();

/// One 64-byte block of one message.
void md5Block(Md5State& state, const uint8_t* block);

/// One block of each of two messages, their steps interleaved: about 1.6 times the pace of the
/// two one after the other.
void md5BlockPair(Md5State& first, const uint8_t* firstBlock, Md5State& second,
                  const uint8_t* secondBlock);

/// One 64-byte block for each of the kernel's lanes, lane i reading blocks[i]; the columns of
/// `state` past the kernel's lanes are left as they are.
void md5Blocks(Md5Kernel kernel, Md5LaneState& state, const uint8_t* const* blocks);

}  // namespace brenn
