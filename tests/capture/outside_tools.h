#pragma once

#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace korvo {

/// What a shell command prints. The command must succeed and must not complain.
inline Bytes outputOf(const std::string& command) {
    EXPECT_EQ(std::system((command + " >output 2>errors").c_str()), 0) << command;
    EXPECT_EQ(fileText("errors"), "") << command;
    return fileBytes("output");
}

} // namespace korvo
