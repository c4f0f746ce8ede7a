// Names each row of a table of cases after its name field, so that a failing
// row reads as Suite/Test/RowName.
#pragma once

#include <string>

#include <gtest/gtest.h>

struct case_name {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};
