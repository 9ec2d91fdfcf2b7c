// Extracting a book's pages a few batches ahead of their writer.
#include "view/extracted_pages.h"

#include <system_error>
#include <utility>

#include "platform/interrupts.h"

namespace {

// A batch is what the writer takes under one lock: enough pages that
// taking them costs nothing beside writing their files.
constexpr std::size_t kPagesABatch = 64;
constexpr std::size_t kBytesABatch = 256 * 1024;
// What may wait to be written before the thread waits in turn.
constexpr std::size_t kBytesAhead = 1024 * 1024;

}  // namespace

ExtractedPages::ExtractedPages(const Book& book, std::size_t count, bool on_a_thread)
    : book_(book), count_(count), walk_(book.records()) {
  if (!on_a_thread) return;
  // On POSIX a thread starts with its maker's signal mask: started while
  // interrupts are held, it holds them for good, and they go to the
  // writer. (On Windows the console's handler has a thread of its own.)
  InterruptsHeld held;
  try {
    thread_ = std::thread(&ExtractedPages::run, this);
  } catch (const std::system_error&) {
    // No thread to be had: next() extracts each batch itself.
  }
}

ExtractedPages::~ExtractedPages() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool ExtractedPages::next(std::vector<ExtractedPage>& pages) {
  pages.clear();
  std::unique_lock lock(mutex_);
  held_bytes_ -= given_bytes_;
  given_bytes_ = 0;
  if (thread_.joinable()) {
    changed_.notify_all();
    changed_.wait(lock, [&] { return !ready_.empty() || finished_; });
  } else if (ready_.empty() && !finished_) {
    lock.unlock();
    produce();
    lock.lock();
  }
  if (ready_.empty()) {
    if (fault_) std::rethrow_exception(fault_);
    return false;
  }
  pages = std::move(ready_.front());
  ready_.pop_front();
  given_bytes_ = bytes_of(pages);
  return true;
}

bool ExtractedPages::extract_batch(Batch& batch) {
  std::size_t bytes = 0;
  while (batch.size() < kPagesABatch && bytes < kBytesABatch) {
    const std::optional<RecordSpan> record = walk_.next();
    if (!record) {
      book_.require_sound(walk_);
      if (number_ != count_) book_.fail_changed();
      return false;
    }
    if (++number_ > count_) book_.fail_changed();
    batch.push_back({number_, extract_recipe(book_.page(number_, *record, ahead_))});
    bytes += batch.back().recipe.source.size();
  }
  return true;
}

bool ExtractedPages::produce() {
  Batch batch;
  std::exception_ptr fault;
  bool more = false;
  try {
    try {
      more = extract_batch(batch);
    } catch (...) {
      fault = std::current_exception();  // given after the pages before it
    }
    if (!batch.empty()) {
      const std::size_t bytes = bytes_of(batch);
      std::lock_guard lock(mutex_);
      ready_.push_back(std::move(batch));
      held_bytes_ += bytes;
    }
  } catch (...) {
    fault = std::current_exception();  // no room for the batch
  }
  std::lock_guard lock(mutex_);
  if (!more || fault) {
    fault_ = fault;
    finished_ = true;
  }
  changed_.notify_all();
  return !finished_;
}

void ExtractedPages::run() {
  while (produce()) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopping_ || held_bytes_ < kBytesAhead; });
    if (stopping_) return;
  }
}

std::size_t ExtractedPages::bytes_of(const Batch& batch) {
  std::size_t bytes = 0;
  for (const ExtractedPage& page : batch)
    bytes += sizeof page + page.recipe.source.size() + page.recipe.title.size();
  return bytes;
}
