// Raw inflation with zlib into a buffer that grows by doubling.
#include "reader/inflate_buffer.h"

#include <zlib.h>

#include <algorithm>

namespace tarvik {

InflateBuffer::Attempt InflateBuffer::inflateOnce(const uint8_t* input, size_t length) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
    return Attempt::Failed;
  stream.next_in = const_cast<Bytef*>(input);
  stream.avail_in = static_cast<uInt>(length);
  stream.next_out = data_.data();
  stream.avail_out = capacity_;
  const int result = inflate(&stream, Z_NO_FLUSH);
  length_ = static_cast<uint32_t>(stream.total_out);
  const bool outputFull = stream.avail_out == 0;
  const uInt inputLeft = stream.avail_in;
  if (inflateEnd(&stream) != Z_OK)
    return Attempt::Failed;
  // Only a stream that reached its final block is whole; one whose input ran out first is
  // truncated, whatever it produced so far. Up to three bytes may follow the final block:
  // containers have always been read as zlib streams whose four-byte trailer is missing, so
  // such bytes passed as the start of that trailer and stored files may hold them.
  if (result == Z_STREAM_END)
    return inputLeft <= kTrailerSlack ? Attempt::Done : Attempt::Failed;
  if ((result == Z_OK || result == Z_BUF_ERROR) && outputFull)
    return Attempt::OutputFull;
  return Attempt::Failed;
}

bool InflateBuffer::inflateInto(const uint8_t* input, size_t length) {
  overLimit_ = false;
  if (capacity_ == 0) {
    capacity_ = std::min(kFirstCapacity, limit_);
    data_.resize(capacity_);
  }
  // An empty data block stands for an empty text.
  if (length == 0) {
    length_ = 0;
    return true;
  }
  for (;;) {
    switch (inflateOnce(input, length)) {
    case Attempt::Done:
      return true;
    case Attempt::Failed:
      return false;
    case Attempt::OutputFull:
      if (capacity_ >= limit_) {
        overLimit_ = true;
        return false;
      }
      // The stream is inflated again from its start into the larger buffer, and the smaller
      // one is freed first: a text near a large limit never needs room for two buffers.
      capacity_ = static_cast<uint32_t>(std::min<uint64_t>(2 * uint64_t{capacity_}, limit_));
      data_ = std::vector<uint8_t>();
      data_.resize(capacity_);
      break;
    }
  }
}

}  // namespace tarvik
