// Raw inflation with zlib into a buffer that grows by doubling.
#include "reader/inflate_buffer.h"

#include <zlib.h>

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
  const bool inputLeft = stream.avail_in != 0;
  if (inflateEnd(&stream) != Z_OK)
    return Attempt::Failed;
  // Only a stream that reached its final block and used all its bytes is whole; one whose
  // input ran out first is truncated, whatever it produced so far.
  if (result == Z_STREAM_END)
    return inputLeft ? Attempt::Failed : Attempt::Done;
  if ((result == Z_OK || result == Z_BUF_ERROR) && outputFull)
    return Attempt::OutputFull;
  return Attempt::Failed;
}

bool InflateBuffer::inflateInto(const uint8_t* input, size_t length) {
  if (capacity_ == 0) {
    capacity_ = kFirstCapacity;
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
      if (capacity_ > 2 * kLimit)
        return false;
      capacity_ *= 2;
      data_ = {};
      data_.resize(capacity_);
      break;
    }
  }
}

}  // namespace tarvik
