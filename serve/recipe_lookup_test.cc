/*
 * These tests hold look_up_recipe to exact, byte for byte matches against a small fixed listing.
 * No file is touched, since the lookup works on the listing alone. One test asks for names that
 * are listed, the other for names that must give nothing.
 */
#include "serve/recipe_lookup.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kListing = {"A\\B.REC", "C:D.REC", "LEMONADE.REC", "My Pie.REC",
                                           "pie.rec"};

TEST(RecipeLookup, FindsListedNamesExactly) {
  EXPECT_EQ(look_up_recipe("LEMONADE.REC", kListing), "LEMONADE.REC");
  EXPECT_EQ(look_up_recipe("My Pie.REC", kListing), "My Pie.REC");
  EXPECT_EQ(look_up_recipe("pie.rec", kListing), "pie.rec");
  // A backslash and a colon are bytes of a name like any other here.
  EXPECT_EQ(look_up_recipe("A\\B.REC", kListing), "A\\B.REC");
  EXPECT_EQ(look_up_recipe("C:D.REC", kListing), "C:D.REC");
}

// The request paths a hostile page might try, after the URL's decoding.
TEST(RecipeLookup, HostileNamesAreNotFound) {
  // The length is spelled out to keep the NUL: 12 bytes of name, the NUL and 4 more make 17.
  const std::string nul_inside("LEMONADE.REC\0.txt", 17);
  // 304 bytes, past the limit of 255.
  const std::string long_name = std::string(300, 'A') + ".REC";
  for (const std::string& name :
       {std::string(""), std::string(".."), std::string("../LEMONADE.REC"),
        std::string("..%2fLEMONADE.REC"), std::string("sub/LEMONADE.REC"),
        std::string("sub\\LEMONADE.REC"), std::string("/etc/passwd"),
        std::string("/LEMONADE.REC"), std::string("C:LEMONADE.REC"), nul_inside,
        std::string("LEMONADE.REC\0", 13), long_name, std::string("BOOK.DAT"),
        std::string("BOOK.DEF"), std::string(".HIDDEN.REC"), std::string("lemonade.rec"),
        std::string("LEMONADE.REC "), std::string("PIE.REC"), std::string("LEMONADE.REC/")})
    EXPECT_EQ(look_up_recipe(name, kListing), std::nullopt) << name;
}

}  // namespace
