// Pages extracted ahead, on a thread and without one, come as extracting
// them one by one gives them.
#include "view/extracted_pages.h"

#include <gtest/gtest.h>

#include "tests/support/book_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

// Pages of many sizes, among them one larger than all that may wait to be
// written, and one that no recipe gives.
std::vector<std::string> sample_pages() {
  std::vector<std::string> pages;
  for (int n = 0; n < 300; ++n) {
    const std::string title = "P" + std::to_string(n);
    std::string page = header_block(title, "DS", "A dish");
    page += std::string(static_cast<std::size_t>(n * 37 % 4000), 'x') + "\n";
    if (n == 120) page += std::string(3 * 1024 * 1024, 'y') + "\n";
    pages.push_back(n == 200 ? "loose\n" : page);
  }
  return pages;
}

void write_book(const std::vector<std::string>& pages, const std::string& tail = "") {
  write_file("BOOK.DAT", data_file(pages) + tail);
  write_file("BOOK.DEF", "name: Test Book\r\ncompressed: 0\r\n");
}

// Every page given, in order, then what ended the walk: "" for its end,
// else the message of the fault thrown.
struct Given {
  std::vector<ExtractedPage> pages;
  std::string end;
};

Given take_all(ExtractedPages& ahead) {
  Given given;
  std::vector<ExtractedPage> batch;
  try {
    while (ahead.next(batch))
      for (ExtractedPage& page : batch) given.pages.push_back(std::move(page));
  } catch (const ViewError& error) {
    given.end = error.what();
  }
  return given;
}

void expect_pages(const Given& given, const std::vector<std::string>& pages) {
  ASSERT_EQ(given.pages.size(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const ExtractedRecipe alone = extract_recipe(pages[i]);
    EXPECT_EQ(given.pages[i].number, i + 1);
    EXPECT_EQ(given.pages[i].recipe.source, alone.source);
    EXPECT_EQ(given.pages[i].recipe.title, alone.title);
    EXPECT_EQ(given.pages[i].recipe.problems, alone.problems);
  }
}

class Ahead : public testing::TestWithParam<bool> {};

TEST_P(Ahead, GivesEveryPageInOrderAsExtractingItAloneDoes) {
  TempWorkDir work;
  const std::vector<std::string> pages = sample_pages();
  write_book(pages);
  Book book("BOOK");
  ExtractedPages ahead(book, pages.size(), GetParam());
  const Given given = take_all(ahead);
  EXPECT_EQ(given.end, "");
  expect_pages(given, pages);
  std::vector<ExtractedPage> after;
  EXPECT_FALSE(ahead.next(after));
}

// A book found longer than counted, or cut short after its pages: every
// page before the fault is given, then the fault.
TEST_P(Ahead, AFaultComesAfterThePagesBeforeIt) {
  const std::vector<std::string> pages = sample_pages();
  const std::vector<std::string> first(pages.begin(), pages.begin() + 250);
  struct Case {
    std::size_t count;
    std::string tail;
    std::string fault;
  };
  for (const Case& c : {Case{first.size(), record("more\n"), "BOOK.DAT changed while it was read"},
                        Case{first.size() + 1, "", "BOOK.DAT changed while it was read"},
                        Case{first.size(), le32(9) + "cut",
                             "BOOK.DAT: record 251 at byte "}}) {
    SCOPED_TRACE(c.fault);
    TempWorkDir work;
    write_book(first, c.tail);
    Book book("BOOK");
    ExtractedPages ahead(book, c.count, GetParam());
    const Given given = take_all(ahead);
    EXPECT_EQ(given.end.substr(0, c.fault.size()), c.fault);
    expect_pages(given, first);
  }
}

// Left with pages still to give, and the thread waiting for room, it ends
// and waits for its thread.
TEST_P(Ahead, EndsWhenLeftPartWay) {
  TempWorkDir work;
  write_book(sample_pages());
  Book book("BOOK");
  ExtractedPages ahead(book, 300, GetParam());
  std::vector<ExtractedPage> batch;
  ASSERT_TRUE(ahead.next(batch));
  EXPECT_EQ(batch.front().number, 1u);
}

INSTANTIATE_TEST_SUITE_P(OnAThreadOrNot, Ahead, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "OnAThread" : "WhenAsked";
                         });

}  // namespace
