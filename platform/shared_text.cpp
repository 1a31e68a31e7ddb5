// Shared texts: one allocation holds the count, the length and the units; the last copy frees it.
#include "platform/shared_text.h"

#include <new>

namespace platform {

SharedText::SharedText(TextView text) {
  if (text.empty())
    return;
  void* room = ::operator new(sizeof(Block) + text.size() * sizeof(char16_t));
  block_ = new (room) Block{{1}, static_cast<uint32_t>(text.size())};
  text.copy(block_->units(), text.size());
}

void SharedText::release() {
  if (!block_ || block_->copies.fetch_sub(1, std::memory_order_acq_rel) != 1)
    return;
  block_->~Block();
  ::operator delete(block_);
}

SharedText SharedTexts::shared(TextView text) {
  const auto found = texts_.find(text);
  if (found != texts_.end())
    return found->second;
  SharedText kept(text);
  texts_.emplace(kept.view(), kept);
  return kept;
}

}  // namespace platform
