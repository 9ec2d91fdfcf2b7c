// Names parameterized test cases after the `name` member of their parameter.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct CaseName {
  template <class Param>
  std::string operator()(const testing::TestParamInfo<Param>& case_info) const {
    return case_info.param.name;
  }
};
