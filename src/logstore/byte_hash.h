#pragma once

// A 64-bit hash of bytes that runs at memory speed over large buffers (four lanes of multiply and
// rotate, as XXH64 does): a checksum that tells a damaged file from a sound one, and a short name
// for a long one. Not a defence against someone who crafts collisions on purpose.

#include <cstdint>
#include <string_view>

namespace tagwright::logstore {

// The hash of `bytes`. Hashing pieces in turn, each with the last one's hash as `seed`, gives a
// hash of the whole that depends on where it was cut: write and read in the same pieces.
std::uint64_t hash_bytes(std::string_view bytes, std::uint64_t seed = 0);

}  // namespace tagwright::logstore
