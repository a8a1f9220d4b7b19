#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>

#include "memory/malloc_bytes.h"

namespace tagwright::logstore {

// A growable run of bytes that, unlike std::string, does not zero the room it adds before it is
// filled (reading large blocks into it would otherwise write every byte twice). It grows with
// realloc, which moves a large run by remapping its pages: growing never holds it twice. The run
// can be handed over whole (release) to whoever keeps it from then on.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  ByteBuffer(const ByteBuffer& other) { append(other.view()); }
  ByteBuffer& operator=(const ByteBuffer& other) {
    if (this != &other) {
      size_ = 0;
      append(other.view());
    }
    return *this;
  }
  ByteBuffer(ByteBuffer&&) noexcept = default;
  ByteBuffer& operator=(ByteBuffer&&) noexcept = default;

  std::string_view view() const { return {data_.get(), size_}; }
  char* data() { return data_.get(); }
  std::size_t size() const { return size_; }

  void append(std::string_view bytes) {
    if (!bytes.empty()) std::memcpy(grow(bytes.size()), bytes.data(), bytes.size());
  }
  // Adds `size` bytes of unset content at the end; returns where they start.
  char* grow(std::size_t size) {
    if (size_ + size > capacity_) {
      const std::size_t capacity = std::max(size_ + size, capacity_ * 2);
      char* data = static_cast<char*>(std::realloc(data_.get(), capacity));
      if (data == nullptr) throw std::bad_alloc();
      (void)data_.release();
      data_.reset(data);
      capacity_ = capacity;
    }
    char* at = data_.get() + size_;
    size_ += size;
    return at;
  }
  void shrink_to(std::size_t size) { size_ = std::min(size, size_); }
  // Drops the first `count` bytes.
  void erase_front(std::size_t count) {
    count = std::min(count, size_);
    if (count != size_) std::memmove(data_.get(), data_.get() + count, size_ - count);
    size_ -= count;
  }
  // Hands over the bytes (size() of them), leaving this buffer empty.
  memory::MallocBytes release() {
    size_ = capacity_ = 0;
    return std::move(data_);
  }

 private:
  memory::MallocBytes data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace tagwright::logstore
