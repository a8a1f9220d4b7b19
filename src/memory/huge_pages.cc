#include "memory/huge_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace tagwright::memory {
namespace {

std::size_t round_up(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

std::size_t page_size() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

std::size_t mapped_size(std::size_t bytes) {
  return bytes >= HUGE_PAGE_SIZE ? round_up(bytes, HUGE_PAGE_SIZE) : round_up(bytes, page_size());
}

void* map_region(std::size_t bytes) {
  const std::size_t size = mapped_size(bytes);
  const bool huge = size >= HUGE_PAGE_SIZE;
  // An aligned stretch is cut from a mapping one huge page longer. NORESERVE: only the
  // pages touched count against the system's memory, like any untouched allocation.
  const std::size_t span = huge ? size + HUGE_PAGE_SIZE : size;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  if (!huge) return mapped;
  auto start = reinterpret_cast<std::uintptr_t>(mapped);
  auto aligned = round_up(start, HUGE_PAGE_SIZE);
  if (aligned != start) munmap(mapped, aligned - start);
  if (std::size_t tail = start + span - (aligned + size); tail != 0) {
    munmap(reinterpret_cast<void*>(aligned + size), tail);
  }
  void* region = reinterpret_cast<void*>(aligned);
  madvise(region, size, MADV_HUGEPAGE);  // advice: where it is not taken, pages are simply small
  return region;
}

void unmap_region(void* data, std::size_t bytes) noexcept { munmap(data, mapped_size(bytes)); }

void advise_huge_pages(void* data, std::size_t bytes) noexcept {
  auto start = reinterpret_cast<std::uintptr_t>(data);
  auto first = round_up(start, HUGE_PAGE_SIZE);
  auto end = (start + bytes) / HUGE_PAGE_SIZE * HUGE_PAGE_SIZE;
  if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace tagwright::memory
