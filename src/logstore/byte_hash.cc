/*
 * Computes a 64-bit hash. An input of 32 bytes or more runs through four lanes, each folding in
 * one 8-byte word of every 32-byte stripe; the lanes are then rotated, added and merged into one
 * value, while a shorter input starts from the seed alone. The bytes left over are taken 8, then
 * 4, then 1 at a time, and a final series of shifts and multiplies spreads every input bit over
 * the result.
 */
#include "logstore/byte_hash.h"

#include <bit>
#include <cstring>

namespace tagwright::logstore {
namespace {

constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t P2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t P3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t P4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t P5 = 0x27D4EB2F165667C5ULL;

// memcpy reads without needing alignment, but in the host's byte order, so the same bytes can hash
// differently on little- and big-endian machines.
std::uint64_t load64(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint32_t load32(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint64_t round(std::uint64_t lane, std::uint64_t input) {
  lane += input * P2;
  return std::rotl(lane, 31) * P1;
}

std::uint64_t merge(std::uint64_t hash, std::uint64_t lane) {
  hash ^= round(0, lane);
  return hash * P1 + P4;
}

}  // namespace

std::uint64_t hash_bytes(std::string_view bytes, std::uint64_t seed) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  std::uint64_t hash;
  if (bytes.size() >= 32) {
    std::uint64_t lanes[4] = {seed + P1 + P2, seed + P2, seed, seed - P1};
    for (; end - p >= 32; p += 32) {
      for (int k = 0; k < 4; ++k) lanes[k] = round(lanes[k], load64(p + 8 * k));
    }
    hash = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) + std::rotl(lanes[3], 18);
    for (std::uint64_t lane : lanes) hash = merge(hash, lane);
  } else {
    hash = seed + P5;
  }
  hash += bytes.size();
  for (; end - p >= 8; p += 8) hash = std::rotl(hash ^ round(0, load64(p)), 27) * P1 + P4;
  if (end - p >= 4) {
    hash = std::rotl(hash ^ (std::uint64_t{load32(p)} * P1), 23) * P2 + P3;
    p += 4;
  }
  for (; p < end; ++p) hash = std::rotl(hash ^ (static_cast<unsigned char>(*p) * P5), 11) * P1;
  hash ^= hash >> 33;
  hash *= P2;
  hash ^= hash >> 29;
  hash *= P3;
  hash ^= hash >> 32;
  return hash;
}

}  // namespace tagwright::logstore
