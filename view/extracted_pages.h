// The recipes of a book's pages, extracted on a thread of their own a few
// pages ahead of the program that writes them out, so that translating one
// page overlaps with the system's work of making the last one's file.
//
// The thread only reads the book and works in memory. It never takes an
// interrupt: the files, and taking them back, stay with the thread that
// writes them, so an interrupt never races with a file being named. What
// waits to be written is bounded in bytes as well as in pages, so a very
// large page is held once, as it would be without the thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "pages/book.h"
#include "view/extract.h"

struct ExtractedPage {
  std::size_t number;  // counted from 1
  ExtractedRecipe recipe;
};

class ExtractedPages {
 public:
  // Starts extracting the `count` pages of `book`, which outlives this.
  // Without `on_a_thread`, or where no thread can be started, each batch
  // is extracted when it is asked for.
  ExtractedPages(const Book& book, std::size_t count, bool on_a_thread = true);
  // Stops the thread, at the end of the page it is on, and waits for it.
  ~ExtractedPages();
  ExtractedPages(const ExtractedPages&) = delete;
  ExtractedPages& operator=(const ExtractedPages&) = delete;

  // Gives the next pages, in order, in `pages`; false once every page has
  // been given. A fault met reading the book (as Book's readers throw it)
  // is thrown here, once the pages before it have been given. The pages of
  // the last call are taken to be written by now: they make room for more.
  bool next(std::vector<ExtractedPage>& pages);

 private:
  using Batch = std::vector<ExtractedPage>;
  // Reads and extracts the next few pages into `batch`; false once the
  // book has ended. A fault is thrown with the pages before it in `batch`.
  bool extract_batch(Batch& batch);
  // Puts the next batch in ready_, or notes the end or the fault met;
  // false once there is nothing more to do.
  bool produce();
  // The thread's work: batches, while there is room for them, until the
  // book ends, a fault, or a stop.
  void run();
  static std::size_t bytes_of(const Batch& batch);

  const Book& book_;
  const std::size_t count_;
  // Read by the thread alone once it runs.
  RecordWalker walk_;
  ReadAhead ahead_;
  std::size_t number_ = 0;  // of the last page extracted

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> ready_;
  std::size_t held_bytes_ = 0;  // of the batches ready and the one given last
  std::size_t given_bytes_ = 0;
  bool finished_ = false;
  bool stopping_ = false;
  std::exception_ptr fault_;
  std::thread thread_;  // last, so that it starts once the rest is set
};
