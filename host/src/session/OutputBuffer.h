// The bytes a sink writes, gathered in memory and handed to its stream in large pieces: the sinks write many small
// pieces per event, and a stream write per piece would cost more than the pieces.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

namespace host {

class OutputBuffer {
public:
  // A buffer of a stream; without one, scratch that keeps what is written until it is cleared.
  OutputBuffer()
      : data_(std::make_unique_for_overwrite<char[]>(kInitial)), end_(data_.get()), limit_(end_ + kInitial) {}
  explicit OutputBuffer(std::ostream& out) : OutputBuffer() { out_ = &out; }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;
  ~OutputBuffer() { Flush(); }

  std::string_view View() const noexcept { return {data_.get(), Size()}; }
  std::size_t Size() const noexcept { return static_cast<std::size_t>(end_ - data_.get()); }
  bool Empty() const noexcept { return end_ == data_.get(); }
  void Clear() noexcept { end_ = data_.get(); }

  void Append(std::string_view text) {
    if (text.empty()) return;
    std::memcpy(Extend(text.size()), text.data(), text.size());
  }
  void Char(char c) { *Extend(1) = c; }
  // Room for `n` more bytes, counted as written: the caller fills them.
  char* Extend(std::size_t n) {
    if (static_cast<std::size_t>(limit_ - end_) < n) Grow(n);
    char* at = end_;
    end_ += n;
    return at;
  }
  // Room for at most `n` more bytes, not yet counted: the caller fills some and hands back where they end.
  char* Reserve(std::size_t n) {
    if (static_cast<std::size_t>(limit_ - end_) < n) Grow(n);
    return end_;
  }
  void Commit(char* end) noexcept { end_ = end; }

  // A piece is complete: the bytes go to the stream once there are enough of them.
  void Spill() {
    if (Size() >= kFlushAt) Flush();
  }
  void Flush() {
    if (out_ == nullptr || Empty()) return;
    out_->write(data_.get(), static_cast<std::streamsize>(Size()));
    Clear();
  }

private:
  static constexpr std::size_t kInitial = 256;
  static constexpr std::size_t kFlushAt = 1 << 16;

  void Grow(std::size_t n) {
    const std::size_t size = Size();
    const std::size_t capacity = std::max(2 * static_cast<std::size_t>(limit_ - data_.get()), size + n);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(grown.get(), data_.get(), size);
    data_ = std::move(grown);
    end_ = data_.get() + size;
    limit_ = data_.get() + capacity;
  }

  std::ostream* out_ = nullptr;
  std::unique_ptr<char[]> data_;
  char* end_;
  char* limit_;
};

}  // namespace host
